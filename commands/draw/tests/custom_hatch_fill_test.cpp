#include "commands/draw/custom_hatch_fill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "commands/draw/tests/draw_test_support.h"
#include "document/orvane_doc.h"

namespace commands::draw::testing {
namespace {

using geometry::PrimitiveRecord;
namespace line_f = geometry::fields::line;
namespace circle_f = geometry::fields::circle;

PrimitiveRecord LineRec(double x1, double y1, double x2, double y2) {
  PrimitiveRecord r{};
  r.set_type(geometry::OBJ_LINE);
  r.set_nrec(1);
  Set(&r, line_f::x1, x1);
  Set(&r, line_f::y1, y1);
  Set(&r, line_f::x2, x2);
  Set(&r, line_f::y2, y2);
  return r;
}

std::vector<PrimitiveRecord> CurveRec(int type, double cx, double cy, double r, double s = 0, double e = 0) {
  std::vector<PrimitiveRecord> rec(2);
  rec[0].set_type(static_cast<std::uint8_t>(type));
  rec[0].set_nrec(2);
  rec[1].set_type(geometry::CMARK);
  Set(&rec[0], circle_f::x, cx);
  Set(&rec[0], circle_f::y, cy);
  Set(&rec[0], circle_f::r, r);
  Set(&rec[0], circle_f::sdeg, s);
  Set(&rec[0], circle_f::edeg, e);
  return rec;
}

ClipPolygon Square(double x0, double y0, double x1, double y1) {
  return {{x0, x1, x1, x0, x0}, {y0, y0, y1, y1, y0}};
}

struct Piece {
  int type;
  double a, b, c, d;  // line ends, or arc start and end angles (c, d unused)
};

std::vector<Piece> Pieces(const std::vector<PrimitiveRecord>& out) {
  std::vector<Piece> p;
  for (std::size_t i = 0; i < out.size(); i += std::max<int>(1, out[i].nrec())) {
    const PrimitiveRecord* r = &out[i];
    if (r->type() == geometry::OBJ_LINE)
      p.push_back({r->type(), Get(r, line_f::x1), Get(r, line_f::y1), Get(r, line_f::x2), Get(r, line_f::y2)});
    else
      p.push_back({r->type(), Get(r, circle_f::sdeg), Get(r, circle_f::edeg), 0, 0});
  }
  return p;
}

void ExpectPieces(const std::vector<PrimitiveRecord>& out, const std::vector<Piece>& expected) {
  const std::vector<Piece> got = Pieces(out);
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].type, expected[i].type) << i;
    EXPECT_NEAR(got[i].a, expected[i].a, 1e-9) << i;
    EXPECT_NEAR(got[i].b, expected[i].b, 1e-9) << i;
    EXPECT_NEAR(got[i].c, expected[i].c, 1e-9) << i;
    EXPECT_NEAR(got[i].d, expected[i].d, 1e-9) << i;
  }
}

TEST(CustomHatchClipTest, InsidePolygon) {
  const ClipPolygon square = Square(0, 0, 100, 100);
  struct Case {
    double x, y;
    int inside;
  } cases[] = {{50, 50, 1}, {1, 99, 1}, {-1, 50, 0}, {150, 50, 0}, {50, 101, 0}, {200, 200, 0}};
  for (const Case& c : cases) EXPECT_EQ(IsInsidePolygon(c.x, c.y, square), c.inside) << c.x << "," << c.y;
  // An L shape: the notch is outside.
  const ClipPolygon l{{0, 100, 100, 50, 50, 0, 0}, {0, 0, 50, 50, 100, 100, 0}};
  EXPECT_EQ(IsInsidePolygon(75, 75, l), 0);
  EXPECT_EQ(IsInsidePolygon(25, 75, l), 1);
}

TEST(CustomHatchClipTest, PrimitivesCutAtAPolygon) {
  const ClipPolygon square = Square(0, 0, 100, 100);
  constexpr int L = geometry::OBJ_LINE, A = geometry::OBJ_ARC;
  struct Case {
    const char* name;
    std::vector<PrimitiveRecord> primitive;
    std::vector<Piece> expected;
  };
  const std::vector<Case> cases = {
      {"line across", {LineRec(-50, 50, 150, 50)}, {{L, 0, 50, 100, 50}}},
      {"line inside", {LineRec(10, 10, 20, 20)}, {{L, 10, 10, 20, 20}}},
      {"line outside", {LineRec(-50, -50, -10, -10)}, {}},
      // Through two corners: each corner found on both its edges is listed once.
      {"diagonal through the corners", {LineRec(-50, -50, 150, 150)}, {{L, 0, 0, 100, 100}}},
      {"circle inside", CurveRec(geometry::OBJ_CIRCLE, 50, 50, 10), {{geometry::OBJ_CIRCLE, 0, 0, 0, 0}}},
      {"circle over the right side", CurveRec(geometry::OBJ_CIRCLE, 100, 50, 10), {{A, 90, 270, 0, 0}}},
      // Without crossings a circle is judged by its centre, also one that
      // encloses the whole region.
      {"circle around the square", CurveRec(geometry::OBJ_CIRCLE, 50, 50, 100), {{geometry::OBJ_CIRCLE, 0, 0, 0, 0}}},
      {"circle beside the square", CurveRec(geometry::OBJ_CIRCLE, 150, 50, 10), {}},
      {"arc leaving through the top", CurveRec(geometry::OBJ_ARC, 50, 100, 10, 0, 180), {}},
      {"arc crossing the top", CurveRec(geometry::OBJ_ARC, 50, 100, 10, 180, 360), {{A, 180, 360, 0, 0}}},
      {"arc across the right side", CurveRec(geometry::OBJ_ARC, 100, 50, 10, 0, 180), {{A, 90, 180, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<PrimitiveRecord> out;
    ClipPrimitiveToPolygon(c.primitive.data(), square, &out);
    ExpectPieces(out, c.expected);
  }
}

TEST(CustomHatchClipTest, PrimitivesCutAtACircle) {
  constexpr int L = geometry::OBJ_LINE, A = geometry::OBJ_ARC;
  struct Case {
    const char* name;
    std::vector<PrimitiveRecord> primitive;
    std::vector<Piece> expected;
  };
  const std::vector<Case> cases = {
      {"chord", {LineRec(-20, 0, 20, 0)}, {{L, -10, 0, 10, 0}}},
      {"line leaving", {LineRec(0, 0, 20, 0)}, {{L, 0, 0, 10, 0}}},
      {"line entering", {LineRec(20, 0, 0, 0)}, {{L, 10, 0, 0, 0}}},
      {"line inside", {LineRec(-5, 0, 5, 0)}, {{L, -5, 0, 5, 0}}},
      {"line outside in the box", {LineRec(9, 9, 10, 8)}, {}},
      {"circle over the edge", CurveRec(geometry::OBJ_CIRCLE, 10, 0, 10), {{A, 120, 240, 0, 0}}},
      {"arc entering and leaving", CurveRec(geometry::OBJ_ARC, 10, 0, 10, 90, 270), {{A, 120, 240, 0, 0}}},
      // An arc that leaves the region circle and comes back: its two inside parts.
      {"arc leaving and re-entering", CurveRec(geometry::OBJ_ARC, 10, 0, 10, 200, 160), {{A, 200, 240, 0, 0}, {A, 120, 160, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<PrimitiveRecord> out;
    ClipPrimitiveToCircle(c.primitive.data(), 0, 0, 10, &out);
    ExpectPieces(out, c.expected);
  }
}

class CustomHatchFillTest : public ::testing::Test {
 protected:
  void AddSquare(double x0, double y0, double x1, double y1) {
    h.doc().AddLine(x0, y0, x1, y0, 0, 0);
    h.doc().AddLine(x1, y0, x1, y1, 0, 0);
    h.doc().AddLine(x1, y1, x0, y1, 0, 0);
    h.doc().AddLine(x0, y1, x0, y0, 0, 0);
  }
  static HatchPattern PatternOf(std::vector<PrimitiveRecord> records) {
    HatchPattern p;
    p.records = std::move(records);
    p.records.push_back(geometry::EndMarkerRecord());
    return p;
  }
  CustomHatchResult Compute(const HatchPattern& pattern, const CustomHatchOptions& options,
                            std::vector<PrimitiveRecord>* pieces) {
    return ComputeCustomHatch(h.doc(), &h.view(), h.doc().records(), h.doc().used_count(), pattern,
                              options, pieces);
  }
  DrawHarness h;
};

// A 10 x 10 cell with its diagonal tiles a 30 x 30 square nine times.
TEST_F(CustomHatchFillTest, TilesCoverTheRegion) {
  AddSquare(0, 0, 30, 30);
  std::vector<PrimitiveRecord> pieces;
  ASSERT_EQ(Compute(PatternOf({LineRec(0, 0, 10, 10)}), {}, &pieces), CustomHatchResult::kDone);
  std::vector<Piece> expected;
  for (int x = 0; x < 30; x += 10)
    for (int y = 0; y < 30; y += 10) expected.push_back({geometry::OBJ_LINE, double(x), double(y), x + 10.0, y + 10.0});
  ExpectPieces(pieces, expected);
}

// With a base point the grid passes through it: each short diagonal (a
// 1 x 1 pattern widened to a 10 x 10 cell by the right and upper spacing)
// starts a whole number of cells from the base point.
TEST_F(CustomHatchFillTest, BasePointAlignsTheGrid) {
  AddSquare(-50, -50, 50, 50);
  CustomHatchOptions o;
  o.right_on = o.upper_on = 1;
  o.right = o.upper = 9;
  o.base_point_on = 1;
  o.base_x = 3;
  o.base_y = 4;
  std::vector<PrimitiveRecord> pieces;
  ASSERT_EQ(Compute(PatternOf({LineRec(0, 0, 1, 1)}), o, &pieces), CustomHatchResult::kDone);
  int whole = 0;
  for (const Piece& p : Pieces(pieces)) {
    if (std::fabs(p.c - p.a - 1) > 1e-9) continue;  // cut at the edge
    ++whole;
    EXPECT_NEAR(std::remainder(p.a - 3, 10), 0, 1e-9);
    EXPECT_NEAR(std::remainder(p.b - 4, 10), 0, 1e-9);
  }
  EXPECT_EQ(whole, 100);
}

// Refusals: a cell of no height, a pattern of points only, an arc side;
// a region narrower than one tile still gets the tile's inside part.
TEST_F(CustomHatchFillTest, RefusalsAndNarrowRegions) {
  std::vector<PrimitiveRecord> pieces;
  AddSquare(45, 45, 55, 55);
  EXPECT_EQ(Compute(PatternOf({LineRec(0, 0, 10, 0)}), {}, &pieces), CustomHatchResult::kBadPattern);
  PrimitiveRecord point{};
  point.set_type(geometry::OBJ_POINT);
  point.set_nrec(1);
  EXPECT_EQ(Compute(PatternOf({point}), {}, &pieces), CustomHatchResult::kBadPattern);

  ASSERT_EQ(Compute(PatternOf({LineRec(0, 0, 100, 100)}), {}, &pieces), CustomHatchResult::kDone);
  ExpectPieces(pieces, {{geometry::OBJ_LINE, 45, 45, 55, 55}});

  h.doc().InitDrawingData(2000);
  h.doc().AddArc(0, 0, 50, 0, 180, 0, 0);
  h.doc().AddLine(-50, 0, 50, 0, 0, 0);
  EXPECT_EQ(Compute(PatternOf({LineRec(0, 0, 10, 10)}), {}, &pieces), CustomHatchResult::kArcInRegion);
  EXPECT_TRUE(pieces.empty());
}

// A circle region: the pieces lie within it; a selection without any
// closed region fills nothing and succeeds.
TEST_F(CustomHatchFillTest, CircleRegionAndOpenBoundary) {
  h.doc().AddCircle(0, 0, 15, 0, 0);
  std::vector<PrimitiveRecord> pieces;
  ASSERT_EQ(Compute(PatternOf({LineRec(0, 0, 10, 10)}), {}, &pieces), CustomHatchResult::kDone);
  ASSERT_FALSE(pieces.empty());
  for (const Piece& p : Pieces(pieces)) {
    EXPECT_LE(std::hypot(p.a, p.b), 15 + 1e-9);
    EXPECT_LE(std::hypot(p.c, p.d), 15 + 1e-9);
  }
  h.doc().InitDrawingData(2000);
  h.doc().AddLine(0, 0, 100, 0, 0, 0);
  EXPECT_EQ(Compute(PatternOf({LineRec(0, 0, 10, 10)}), {}, &pieces), CustomHatchResult::kDone);
  EXPECT_TRUE(pieces.empty());
}

// A selected circle (two records) behind an unselected line bounds the
// fill whole: pieces fill the disc, each of them inside it.
TEST_F(CustomHatchFillTest, SelectedCircleIsTheWholeBoundary) {
  h.doc().AddCircle(0, 0, 30, 0, 0);
  h.doc().records()[0].set_flag(geometry::kFlagSelected);
  h.doc().AddLine(-500, -500, -400, -500, 0, 0);  // not selected
  const int end = h.doc().used_count();
  CustomHatchOptions o;
  ASSERT_EQ(FillCustomHatch(h.doc(), &h.view(), 0, 0, PatternOf({LineRec(0, 0, 10, 10)}), o),
            CustomHatchResult::kDone);
  int pieces = 0;
  for (int i = end; i < h.doc().used_count(); i += std::max<int>(1, h.doc().records()[i].nrec())) {
    const PrimitiveRecord* r = h.doc().records() + i;
    if (r->type() != geometry::OBJ_LINE) continue;
    ++pieces;
    EXPECT_LE(std::hypot((Get(r, line_f::x1) + Get(r, line_f::x2)) / 2, (Get(r, line_f::y1) + Get(r, line_f::y2)) / 2),
              30 + 1e-6);
  }
  EXPECT_GT(pieces, 10);
}

// A turned fill adds one undo step and leaves the boundary bit for bit as
// it was; Escape during the tiling adds nothing.
TEST_F(CustomHatchFillTest, FillIsOneStepAndKeepsTheBoundary) {
  AddSquare(0, 0, 30, 30);
  const std::vector<PrimitiveRecord> before(h.doc().records(), h.doc().records() + 4);
  CustomHatchOptions o;
  o.rotate_on = 1;
  o.rotate = 30;
  const HatchPattern pattern = PatternOf({LineRec(0, 0, 10, 10)});
  const int steps = h.undo_steps();
  ASSERT_EQ(FillCustomHatch(h.doc(), &h.view(), 0, 4, pattern, o), CustomHatchResult::kDone);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  EXPECT_GT(h.records(), 4);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(std::memcmp(before[i].bytes, h.doc().records()[i].bytes, sizeof before[i].bytes), 0);

  const int records = h.records();
  h.view().cancel_at_check = h.view().cancel_checks + 2;
  EXPECT_EQ(FillCustomHatch(h.doc(), &h.view(), 0, 4, pattern, o), CustomHatchResult::kCancelled);
  EXPECT_EQ(h.records(), records);
}

// The pattern of a drawing: its lines and circles, members of polylines
// as their own primitives; points only or nothing: refused.
TEST_F(CustomHatchFillTest, ReadsThePatternOfADrawing) {
  document::COrvaneDoc& d = h.other_doc();
  d.InitDrawingData(1000);
  d.AddLine(0, 0, 10, 0, 0, 0);
  d.AddCircle(5, 5, 2, 0, 0);
  HatchPattern p;
  ASSERT_TRUE(ReadHatchPattern(d, &p));
  ASSERT_EQ(p.records.size(), 4u);
  EXPECT_EQ(p.records[0].type(), geometry::OBJ_LINE);
  EXPECT_EQ(p.records[1].type(), geometry::OBJ_CIRCLE);
  EXPECT_EQ(p.records[3].type(), geometry::EMARK);

  d.InitDrawingData(1000);
  d.AddPoint(1, 1, 0, 0);
  EXPECT_FALSE(ReadHatchPattern(d, &p));
  EXPECT_TRUE(p.records.empty());
}

}  // namespace
}  // namespace commands::draw::testing
