/*
 * Draws hand-built ellipse and polyline records through the painter and judges the result by the
 * calls a recording canvas kept. One builder makes a full ellipse, the other a polyline header
 * followed by its members. Many checks count calls by name, so a test that draws again empties the
 * list or takes a new canvas first. The fill tests also set pass_fill_poly on the painter before
 * they draw.
 */
#include <cmath>
#include <vector>

#include "view/tests/view_test_support.h"

namespace view {
namespace {

namespace f = geometry::fields;

std::vector<PrimitiveRecord> Ellipse(double cx, double cy, double xr, double yr, double rot,
                                     std::uint8_t fill = 0) {
  std::vector<PrimitiveRecord> r(2, PrimitiveRecord{});
  r[0].set_type(geometry::OBJ_ELLIPSE);
  r[0].set_nrec(2);
  r[0].set_color(1);
  Set(r.data(), f::ellipse::x, cx);
  Set(r.data(), f::ellipse::y, cy);
  Set(r.data(), f::ellipse::xr, xr);
  Set(r.data(), f::ellipse::yr, yr);
  Set(r.data(), f::ellipse::rotate, rot);
  Set(r.data(), f::ellipse::edeg, 360.0);
  Set(r.data(), f::ellipse::fillcolor, fill);
  return r;
}

// A polyline of members: 'L' a line to the next point, 'A' a half circle.
std::vector<PrimitiveRecord> Polyline(const std::string& kinds, std::uint8_t flag,
                                      std::uint8_t fill, std::uint8_t polyid = 0) {
  std::vector<PrimitiveRecord> r(1, PrimitiveRecord{});
  r[0].set_type(geometry::OBJ_POLYLINE);
  r[0].set_color(2);
  Set(r.data(), f::polyline::polyid, polyid);
  Set(r.data(), f::polyline::polyflag, flag);
  Set(r.data(), f::polyline::fillcolor, fill);
  // Corners of a square of side 100, used in turn: the fifth line starts at (100, 100) again, so
  // long polylines retrace the square.
  const double pts[][2] = {{100, 100}, {200, 100}, {200, 200}, {100, 200}};
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    PrimitiveRecord m{};
    m.set_color(2);
    if (kinds[i] == 'L') {
      m.set_type(geometry::OBJ_LINE);
      m.set_nrec(1);
      Set(&m, f::line::x1, pts[i % 4][0]);
      Set(&m, f::line::y1, pts[i % 4][1]);
      Set(&m, f::line::x2, pts[(i + 1) % 4][0]);
      Set(&m, f::line::y2, pts[(i + 1) % 4][1]);
      r.push_back(m);
    } else {
      m.set_type(geometry::OBJ_ARC);
      m.set_nrec(2);
      PrimitiveRecord second{};
      second.set_type(geometry::CMARK);
      r.push_back(m);
      r.push_back(second);
      // The pointer is taken after both records are in the vector, because a push_back may
      // reallocate and leave an earlier pointer dangling.
      PrimitiveRecord* arc = &r[r.size() - 2];
      Set(arc, f::circle::x, 150.0);
      Set(arc, f::circle::y, 150.0);
      Set(arc, f::circle::r, 50.0);
      // The first member takes 0 to 180 degrees and a later one 180 to 360, so "AA" makes a full
      // circle. The arc does not use pts; in "LA" it does not touch the line.
      Set(arc, f::circle::sdeg, i == 0 ? 0.0 : 180.0);
      Set(arc, f::circle::edeg, i == 0 ? 180.0 : 360.0);
    }
  }
  // The count includes the header and both records of an arc: "LA" gives 1 + 1 + 2 = 4.
  r[0].set_nrec(static_cast<std::uint16_t>(r.size()));
  return r;
}

using ShapePainter = ViewFixture;

TEST_F(ShapePainter, EllipsesAreClippedPolylinesNeverDeviceEllipses) {
  auto e = Ellipse(320, 200, 50, 50, 0);
  painter->DrawPrimitive(canvas, e.data(), 2, PlainArgs(kModeNormal));
  EXPECT_EQ(canvas.Count("Ellipse"), 0);
  EXPECT_EQ(canvas.Count("MoveTo"), 1);
  EXPECT_GE(canvas.Count("LineTo"), 24);
  for (const auto& c : canvas.calls)
    EXPECT_NEAR(std::hypot(c.args[0] - 320, c.args[1] - 200), 50, 1.5);
  // Centred on the view's corner: only the quarter inside is drawn.
  canvas.calls.clear();
  auto corner = Ellipse(0, 0, 100, 60, 30);
  painter->DrawPrimitive(canvas, corner.data(), 2, PlainArgs(kModeNormal));
  ASSERT_GT(canvas.Count("LineTo"), 0);
  for (const auto& c : canvas.calls) {
    // World (0, 0) is pixel (0, 400), so the clip is checked at the left and bottom edges, with
    // one pixel to spare.
    EXPECT_GE(c.args[0], -1);
    EXPECT_LE(c.args[1], 401);
  }
}

TEST_F(ShapePainter, EllipticArcsRunThroughZeroWhenTheEndIsBelowTheStart) {
  auto arc = Ellipse(320, 200, 100, 50, 0);
  arc[0].set_type(geometry::OBJ_EARC);
  // From 350 to 10 degrees the arc sweeps 20 degrees through 0, and x stays above 320 + 100 cos 10
  // = 418. Drawn the other way round it would reach x 220 and fail the check below.
  Set(arc.data(), f::ellipse::sdeg, 350.0);
  Set(arc.data(), f::ellipse::edeg, 10.0);
  painter->DrawPrimitive(canvas, arc.data(), 2, PlainArgs(kModeNormal));
  ASSERT_GT(canvas.Count("LineTo"), 0);
  for (const auto& c : canvas.calls) EXPECT_GE(c.args[0], 410);  // near (420, 200) only
}

TEST_F(ShapePainter, HugeEllipseFillsOnlyTheirVisiblePart) {
  painter->pass_fill_poly = 1;
  // The ellipse's left end lies at 1000300 - 1000000 = 300, so the window shows x 300 to 640 of a
  // shape two million units wide.
  auto e = Ellipse(1000300, 200, 1000000, 600000, 0, 5);
  painter->DrawPrimitive(canvas, e.data(), 2, PlainArgs(kModeNormal));
  ASSERT_EQ(canvas.Count("Polygon"), 1);
  for (const auto& c : canvas.calls)
    if (c.name == "Polygon") {
      // The arguments are x, y pairs, so this allows fewer than 2000 points; the loop steps by two
      // and reads the x values.
      EXPECT_LT(c.args.size(), 4000u);
      for (std::size_t i = 0; i < c.args.size(); i += 2) {
        EXPECT_GE(c.args[i], -10);
        EXPECT_LE(c.args[i], 650);
      }
    }
}

TEST_F(ShapePainter, PolylineFillsNeedEnoughMembers) {
  painter->pass_fill_poly = 1;
  // Three lines are enough for a fill, and so are two members when one is an arc; two lines or a
  // single arc are not. Flag 0 leaves even three lines unfilled.
  struct Case {
    std::string kinds;
    std::uint8_t flag;
    bool filled;
    bool outline;
  } cases[] = {
      {"LLL", 1, true, true},   {"LLLL", 3, true, false},  // fill only
      {"LA", 1, true, true},    {"AA", 1, true, true},
      {"A", 1, false, true},    {"LL", 1, false, true},
      {"LLL", 0, false, true},  // open
  };
  for (const Case& c : cases) {
    canvas.calls.clear();
    auto p = Polyline(c.kinds, c.flag, 7);
    painter->DrawPrimitive(canvas, p.data(), static_cast<int>(p.size()), PlainArgs(kModeNormal));
    EXPECT_EQ(canvas.Count("Polygon"), c.filled ? 1 : 0) << c.kinds << int(c.flag);
    const bool outline = canvas.Count("LineTo") + canvas.Count("Arc") > 0;
    EXPECT_EQ(outline, c.outline) << c.kinds << int(c.flag);
  }
}

TEST_F(ShapePainter, VertexMarksOnlyOnPlainPolylinesOnTheScreen) {
  app.settings.PolylineBoxDraw = 1;
  // Two members, three vertices: one mark each (the shared vertex is not
  // filled twice).
  struct Case {
    std::uint8_t polyid;
    bool printer;
    int rop;
    int marks;
  } cases[] = {{0, false, 13, 3}, {0, true, 13, 0}, {0, false, 7, 0}, {1, false, 13, 0}};
  for (const Case& c : cases) {
    RecordingCanvas target;
    target.printer = c.printer;
    target.SetRop(c.rop);
    auto p = Polyline("LL", 0, 0, c.polyid);
    painter->DrawPrimitive(target, p.data(), static_cast<int>(p.size()), PlainArgs(kModeNormal));
    EXPECT_EQ(target.Count("FillRect"), c.marks) << int(c.polyid) << c.printer << c.rop;
  }
}

TEST_F(ShapePainter, LongPolylinesDrawLikeShortOnes) {
  // 300 records of line members and 30: every member drawn.
  for (int members : {29, 299}) {
    canvas.calls.clear();
    std::string kinds(static_cast<std::size_t>(members), 'L');
    auto p = Polyline(kinds, 0, 0);
    painter->DrawPrimitive(canvas, p.data(), static_cast<int>(p.size()), PlainArgs(kModeNormal));
    EXPECT_EQ(canvas.Count("LineTo"), members);
  }
  // A count beyond the drawing: only what is there is read.
  auto p = Polyline("LL", 0, 0);
  // Three records are passed, so the size argument has to limit the walk; following the header's
  // count would read past the end of the vector.
  p[0].set_nrec(5000);
  canvas.calls.clear();
  painter->DrawPrimitive(canvas, p.data(), static_cast<int>(p.size()), PlainArgs(kModeNormal));
  EXPECT_EQ(canvas.Count("LineTo"), 2);
}

TEST_F(ShapePainter, ControlPolygonsDrawTheirCurve) {
  int made = 0;
  painter->make_curve_polyline = [&](const PrimitiveRecord*, int, geometry::RecordBuffer* out) {
    ++made;
    // The curve has one line and the control polygon three, so the LineTo count tells what was
    // drawn: 1 for the curve alone, 1 + 3 = 4 for both.
    auto curve = Polyline("L", 0, 0, 1);
    return out->Append(curve.data(), static_cast<int>(curve.size()));
  };
  auto control = Polyline("LLL", 0, 0, 2);
  app.settings.bSplineMasterDraw = 0;
  painter->DrawPrimitive(canvas, control.data(), static_cast<int>(control.size()),
                         PlainArgs(kModeNormal));
  EXPECT_EQ(made, 1);
  EXPECT_EQ(canvas.Count("LineTo"), 1);  // the curve only
  app.settings.bSplineMasterDraw = 1;
  canvas.calls.clear();
  painter->DrawPrimitive(canvas, control.data(), static_cast<int>(control.size()),
                         PlainArgs(kModeNormal));
  EXPECT_EQ(canvas.Count("LineTo"), 4);  // the curve and the polygon
  // Two records or fewer: no curve.
  auto tiny = Polyline("L", 0, 0, 2);
  painter->DrawPrimitive(canvas, tiny.data(), static_cast<int>(tiny.size()),
                         PlainArgs(kModeNormal));
  // Still 2 from the two draws of the longer polygon: the hook was not called for a header and one
  // line.
  EXPECT_EQ(made, 2);
}

}  // namespace
}  // namespace view
