#include "commands/draw/hatch_fill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <tuple>
#include <vector>

#include "commands/draw/arc_directions.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/tests/draw_test_support.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/attribute_word.h"
#include "geometry/intersections.h"
#include "geometry/primitive_record.h"

namespace commands::draw::testing {
namespace {

using geometry::PrimitiveRecord;
namespace line_f = geometry::fields::line;
namespace poly_f = geometry::fields::polyline;

struct Seg {
  double x1, y1, x2, y2;
};

// A segment with its ends in a fixed order and rounded, so that fills can
// be compared line by line.
std::tuple<double, double, double, double> Key(Seg s) {
  auto r = [](double v) { return std::round(v * 1e6) / 1e6 + 0.0; };
  if (std::make_pair(s.x1, s.y1) > std::make_pair(s.x2, s.y2)) {
    std::swap(s.x1, s.x2);
    std::swap(s.y1, s.y2);
  }
  return {r(s.x1), r(s.y1), r(s.x2), r(s.y2)};
}

std::vector<std::tuple<double, double, double, double>> Keys(const std::vector<Seg>& segs) {
  std::vector<std::tuple<double, double, double, double>> keys;
  for (const Seg& s : segs) keys.push_back(Key(s));
  std::sort(keys.begin(), keys.end());
  return keys;
}

std::vector<Seg> LinesFrom(DrawHarness& h, int first) {
  std::vector<Seg> lines;
  for (const PrimitiveRecord* r : h.Live()) {
    if (r - h.doc().records() < first || r->type() != geometry::OBJ_LINE) continue;
    lines.push_back({Get(r, line_f::x1), Get(r, line_f::y1), Get(r, line_f::x2),
                     Get(r, line_f::y2)});
  }
  return lines;
}

// A closed or open polyline of lines through the points.
int AddPolyline(document::COrvaneDoc& doc, const std::vector<std::pair<double, double>>& pts,
                bool closed) {
  std::vector<PrimitiveRecord> run(1);
  run[0].Clear();
  run[0].set_type(geometry::OBJ_POLYLINE);
  Set(&run[0], poly_f::polyflag, closed ? poly_f::kClosed : 0);
  const std::size_t n = closed ? pts.size() : pts.size() - 1;
  for (std::size_t i = 0; i < n; ++i) {
    const auto a = pts[i], b = pts[(i + 1) % pts.size()];
    run.push_back(LineRecord({a.first, a.second}, {b.first, b.second}, geometry::kFlagMember));
  }
  run[0].set_nrec(static_cast<std::uint16_t>(run.size()));
  return doc.AddPrimitive(static_cast<int>(run.size()), run.data());
}

void AddLines(document::COrvaneDoc& doc, const std::vector<std::pair<double, double>>& pts,
              bool closed) {
  const std::size_t n = closed ? pts.size() : pts.size() - 1;
  for (std::size_t i = 0; i < n; ++i) {
    const auto a = pts[i], b = pts[(i + 1) % pts.size()];
    doc.AddLine(a.first, a.second, b.first, b.second, 0, 0);
  }
}

const std::vector<std::pair<double, double>> kRect400x300 = {{0, 0}, {400, 0}, {400, 300}, {0, 300}};

struct FillCase {
  const char* name;
  std::function<void(document::COrvaneDoc&)> boundary;
  std::function<void(HatchOptions&)> options;
  std::vector<Seg> expected;
};

// Fills of small boundaries compared line by line.
TEST(HatchFill, FillsSmallBoundariesLineByLine) {
  const double r50 = std::sqrt(100.0 * 100.0 - 50.0 * 50.0);
  const FillCase cases[] = {
      // The lower edge lies on the first row and gets no line.
      {"rectangle of lines", [](auto& d) { AddLines(d, kRect400x300, true); }, [](auto&) {},
       {{0, 100, 400, 100}, {0, 200, 400, 200}}},
      // With a base point the upper edge falls on a row and gets none either.
      {"rectangle with base point", [](auto& d) { AddLines(d, kRect400x300, true); },
       [](auto& o) {
         o.base_point_on = 1;
         o.base_x = 50;
         o.base_y = 0;
       },
       {{0, 100, 400, 100}, {0, 200, 400, 200}}},
      {"closed polyline", [](auto& d) { AddPolyline(d, kRect400x300, true); }, [](auto&) {},
       {{0, 100, 400, 100}, {0, 200, 400, 200}}},
      // The row through the lowest point is a tangent: no line.
      {"circle", [](auto& d) { d.AddCircle(0, 0, 100, 0, 0); }, [](auto& o) { o.pitch_y = 50; },
       {{-r50, -50, r50, -50}, {-100, 0, 100, 0}, {-r50, 50, r50, 50}}},
      {"half disc of an arc and a line",
       [](auto& d) {
         d.AddArc(0, 0, 100, 0, 180, 0, 0);
         d.AddLine(-100, 0, 100, 0, 0, 0);
       },
       [](auto& o) { o.pitch_y = 50; }, {{-r50, 50, r50, 50}}},
      // The walk steps over the hole.
      {"square with a square hole",
       [](auto& d) {
         AddPolyline(d, {{0, 0}, {300, 0}, {300, 300}, {0, 300}}, true);
         AddPolyline(d, {{100, 100}, {200, 100}, {200, 200}, {100, 200}}, true);
       },
       [](auto&) {},
       {{0, 100, 100, 100}, {200, 100, 300, 100}, {0, 200, 100, 200}, {200, 200, 300, 200}}},
      // Closed by a line across the opening.
      {"open U", [](auto& d) { AddLines(d, {{0, 300}, {0, 0}, {400, 0}, {400, 300}}, false); },
       [](auto&) {}, {{0, 100, 400, 100}, {0, 200, 400, 200}}},
      // Rows through vertices: the lowest vertex merges into one crossing,
      // the side vertices split the middle row correctly.
      {"diamond", [](auto& d) { AddLines(d, {{0, -100}, {100, 0}, {0, 100}, {-100, 0}}, true); },
       [](auto& o) { o.pitch_y = 50; },
       {{-50, -50, 50, -50}, {-100, 0, 100, 0}, {-50, 50, 50, 50}}},
      {"ellipses only", [](auto& d) { d.AddEllipse(0, 0, 100, 50, 0, 0, 0); }, [](auto&) {}, {}},
      {"grid", [](auto& d) { AddLines(d, kRect400x300, true); }, [](auto& o) { o.figure = 1; },
       {{0, 100, 400, 100}, {0, 200, 400, 200}, {100, 0, 100, 300}, {200, 0, 200, 300},
        {300, 0, 300, 300}}},
      // The columns keep their own pitch, the rows theirs.
      {"grid of unequal pitches", [](auto& d) { AddLines(d, kRect400x300, true); },
       [](auto& o) {
         o.figure = 1;
         o.pitch_x = 150;
       },
       {{0, 100, 400, 100}, {0, 200, 400, 200}, {150, 0, 150, 300}, {300, 0, 300, 300}}},
      // Courses 100 apart; joints every 200 within a course, shifted by 100
      // from one course to the next.
      {"brick bond", [](auto& d) { AddLines(d, {{0, 0}, {400, 0}, {400, 200}, {0, 200}}, true); },
       [](auto& o) {
         o.figure = 2;
         o.pitch_x = 200;
       },
       {{0, 100, 400, 100}, {100, 100, 100, 200}, {200, 0, 200, 100}, {300, 100, 300, 200}}},
      // Two rows drawn, one left out; the row through the base point starts
      // a drawn run.
      {"pattern with base point",
       [](auto& d) { AddLines(d, {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, true); },
       [](auto& o) {
         o.pattern_on = 1;
         o.pattern_drawn = 2;
         o.pattern_skipped = 1;
         o.base_point_on = 1;
         o.base_x = 0;
         o.base_y = 300;
       },
       {{0, 100, 1000, 100}, {0, 300, 1000, 300}, {0, 400, 1000, 400}, {0, 600, 1000, 600},
        {0, 700, 1000, 700}, {0, 900, 1000, 900}}},
      // Figure 2 draws every row whatever the pattern says.
      {"brick bond ignores the pattern",
       [](auto& d) { AddLines(d, {{0, 0}, {400, 0}, {400, 300}, {0, 300}}, true); },
       [](auto& o) {
         o.figure = 2;
         o.pitch_x = 800;
         o.pattern_on = 1;
         o.pattern_drawn = 1;
         o.pattern_skipped = 1;
       },
       {{0, 100, 400, 100}, {0, 200, 400, 200}}},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    DrawHarness h;
    c.boundary(h.doc());
    const int end = h.doc().used_count();
    HatchOptions o;
    c.options(o);
    std::string message;
    EXPECT_EQ(FillHatch(h.doc(), &h.view(), 0, end, o, &message), HatchResult::kDone);
    EXPECT_EQ(Keys(LinesFrom(h, end)), Keys(c.expected));
  }
}

// The total length of the rows a fill draws is the sum of the region's
// widths at the rows' heights, worked out by hand: regions bounded by arcs
// and circles, polylines with arc members walked either way, islands apart
// from and touching the outer boundary, fractional values far from the
// origin.
TEST(HatchFill, RowsCoverTheRegionsWidthAtEachHeight) {
  const double kX = 1e6 + 0.375, kY = -2e6 + 0.625;  // far off, fractional
  auto half_chord = [](double r, double d) { return d < r ? std::sqrt(r * r - d * d) : 0.0; };
  // A 200 x 100 rectangle whose corners are rounded with a radius of 20.
  auto rounded_width = [&](double y) {
    const double d = y < 20 ? 20 - y : (y > 80 ? y - 80 : 0);
    return 160 + 2 * half_chord(20, d);
  };
  struct Case {
    const char* name;
    std::function<void(document::COrvaneDoc&)> boundary;
    double pitch;
    std::function<double(double)> width;  // at a height relative to the bounds' bottom
    double height;                         // of the bounds
  };
  const std::vector<Case> cases = {
      {"circle island in a rectangle",
       [](auto& d) {
         AddLines(d, {{0, 0}, {300, 0}, {300, 200}, {0, 200}}, true);
         d.AddCircle(150, 100, 50.5, 0, 0);
       },
       25, [&](double y) { return 300 - 2 * half_chord(50.5, std::fabs(y - 100)); }, 200},
      {"circle island touching the bottom",
       [](auto& d) {
         AddLines(d, {{0, 0}, {300, 0}, {300, 200}, {0, 200}}, true);
         d.AddCircle(150, 50, 50, 0, 0);
       },
       30, [&](double y) { return 300 - 2 * half_chord(50, std::fabs(y - 50)); }, 200},
      {"island of three lines standing on the bottom side",
       [](auto& d) {
         AddLines(d, {{0, 0}, {300, 0}, {300, 200}, {0, 200}}, true);
         AddLines(d, {{100, 0}, {100, 100.5}, {200, 100.5}, {200, 0}}, false);
       },
       25, [&](double y) { return y < 100.5 ? 200.0 : 300.0; }, 200},
      {"two islands",
       [](auto& d) {
         AddPolyline(d, {{0, 0}, {400, 0}, {400, 200}, {0, 200}}, true);
         d.AddCircle(100, 100, 40, 0, 0);
         AddPolyline(d, {{250, 45}, {350, 45}, {350, 145}, {250, 145}}, true);
       },
       30,
       [&](double y) {
         return 400 - 2 * half_chord(40, std::fabs(y - 100)) - (y > 45 && y < 145 ? 100 : 0);
       },
       200},
      {"rounded rectangle, arcs counter-clockwise",
       [](auto& d) {
         AddMixedPolyline(d, {{false, 20, 0, 180, 0},
                              {true, 0, 0, 0, 0, 180, 20, 20, 270, 360},
                              {false, 200, 20, 200, 80},
                              {true, 0, 0, 0, 0, 180, 80, 20, 0, 90},
                              {false, 180, 100, 20, 100},
                              {true, 0, 0, 0, 0, 20, 80, 20, 90, 180},
                              {false, 0, 80, 0, 20},
                              {true, 0, 0, 0, 0, 20, 20, 20, 180, 270}});
       },
       7.5, rounded_width, 100},
      {"rounded rectangle drawn clockwise, far off",
       [kX, kY](auto& d) {
         AddMixedPolyline(d, {{false, kX + 0, kY + 20, kX + 0, kY + 80},
                              {true, 0, 0, 0, 0, kX + 20, kY + 80, 20, 90, 180, true},
                              {false, kX + 20, kY + 100, kX + 180, kY + 100},
                              {true, 0, 0, 0, 0, kX + 180, kY + 80, 20, 0, 90, true},
                              {false, kX + 200, kY + 80, kX + 200, kY + 20},
                              {true, 0, 0, 0, 0, kX + 180, kY + 20, 20, 270, 360, true},
                              {false, kX + 180, kY + 0, kX + 20, kY + 0},
                              {true, 0, 0, 0, 0, kX + 20, kY + 20, 20, 180, 270, true}});
       },
       7.5, rounded_width, 100},
      {"D of an arc member across 0 degrees",
       [](auto& d) {
         AddMixedPolyline(d, {{true, 0, 0, 0, 0, 0, 0, 50, 270, 90}, {false, 0, 50, 0, -50}});
       },
       12.5, [&](double y) { return half_chord(50, std::fabs(y - 50)); }, 100},
      {"D drawn clockwise",
       [](auto& d) {
         AddMixedPolyline(d, {{false, 0, -50, 0, 50}, {true, 0, 0, 0, 0, 0, 0, 50, 270, 90, true}});
       },
       12.5, [&](double y) { return half_chord(50, std::fabs(y - 50)); }, 100},
      {"lens of two arcs",
       [](auto& d) {
         // Two arcs of radius 50 whose centres lie 60 apart: the lens
         // between (30, -40) and (30, 40).
         const double a = std::atan2(40.0, 30.0) * 180 / 3.14159265358979323846;
         d.AddArc(0, 0, 50, 360 - a, a, 0, 0);
         d.AddArc(60, 0, 50, 180 - a, 180 + a, 0, 0);
       },
       10, [&](double y) { return 2 * (half_chord(50, std::fabs(y - 40)) - 30); }, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawHarness h;
    c.boundary(h.doc());
    const int end = h.doc().used_count();
    HatchOptions o;
    o.pitch_y = c.pitch;
    std::string message;
    ASSERT_EQ(FillHatch(h.doc(), &h.view(), 0, end, o, &message), HatchResult::kDone);
    double total = 0;
    for (const Seg& s : LinesFrom(h, end)) total += std::hypot(s.x2 - s.x1, s.y2 - s.y1);
    double expected = 0;
    for (double y = c.pitch; y < c.height - 1e-9; y += c.pitch) expected += c.width(y);
    EXPECT_NEAR(total, expected, 1e-6 * expected);
  }
}

// The angle turns the lines; the drawing's boundary stays bit for bit.
TEST(HatchFill, AngleAddsTheDrafterAndLeavesTheBoundaryExact) {
  DrawHarness h;
  AddLines(h.doc(), {{0, 0}, {1000, 0}, {1000, 700}, {0, 700}}, true);
  const int end = h.doc().used_count();
  const std::vector<PrimitiveRecord> before(h.doc().records(), h.doc().records() + end);
  h.view().drafter = true;
  h.view().drafter_angle = 10;
  HatchOptions o;
  o.rotate_on = 1;
  o.rotate = 45;
  ASSERT_EQ(FillHatch(h.doc(), &h.view(), 0, end, o, nullptr), HatchResult::kDone);
  const std::vector<Seg> lines = LinesFrom(h, end);
  ASSERT_FALSE(lines.empty());
  for (const Seg& s : lines) {
    double a = std::atan2(s.y2 - s.y1, s.x2 - s.x1) * 180 / M_PI;
    if (a < 0) a += 180;
    EXPECT_NEAR(a, 55.0, 1e-9);
    for (double v : {s.x1, s.x2}) EXPECT_TRUE(v > -1e-6 && v < 1000 + 1e-6);
    for (double v : {s.y1, s.y2}) EXPECT_TRUE(v > -1e-6 && v < 700 + 1e-6);
  }
  EXPECT_TRUE(std::equal(before.begin(), before.end(), h.doc().records()));
}

// Rows alternate between the two attribute sets; the group number is
// advanced to a free one and stored back; the current group comes back.
TEST(HatchFill, AttributeSetsAndGroup) {
  DrawHarness h;
  AddLines(h.doc(), {{0, 0}, {400, 0}, {400, 400}, {0, 400}}, true);
  for (int i = 0; i < 4; ++i) h.doc().records()[i].set_group(5);
  const int end = h.doc().used_count();
  const auto saved_group = h.doc().current_attributes().group;
  HatchOptions o;
  o.attributes_on = 1;
  o.layer1 = 2;
  o.color1 = 3;
  o.layer2 = 4;
  o.color2 = 6;
  o.group_on = 1;
  o.group = 5;
  o.group_advance = 1;
  ASSERT_EQ(FillHatch(h.doc(), &h.view(), 0, end, o, nullptr), HatchResult::kDone);
  std::vector<std::tuple<double, int, int, int>> rows;
  for (const PrimitiveRecord* r : h.Live())
    if (r - h.doc().records() >= end)
      rows.emplace_back(Get(r, line_f::y1), r->layer(), r->color(), r->group());
  std::sort(rows.begin(), rows.end());
  const std::vector<std::tuple<double, int, int, int>> expected = {
      {100, 2, 3, 6}, {200, 4, 6, 6}, {300, 2, 3, 6}};
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(o.group, 6);
  EXPECT_EQ(h.doc().current_attributes().group, saved_group);
}

// Failures leave the drawing as it was.
TEST(HatchFill, FailuresAddNothing) {
  struct Case {
    const char* name;
    std::function<void(DrawHarness&, HatchOptions&)> setup;
    HatchResult result;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"pitch 0", [](auto&, auto& o) { o.pitch_y = 0; }, HatchResult::kBadValues},
      {"pitch not a number", [&](auto&, auto& o) { o.pitch_y = nan; }, HatchResult::kBadValues},
      {"grid pitch negative",
       [](auto&, auto& o) {
         o.figure = 1;
         o.pitch_x = -1;
       },
       HatchResult::kBadValues},
      {"pattern without drawn rows",
       [](auto&, auto& o) {
         o.pattern_on = 1;
         o.pattern_drawn = 0;
       },
       HatchResult::kBadValues},
      {"escape during the rows", [](auto& h, auto&) { h.view().cancel_at_check = 10; },
       HatchResult::kCancelled},
      // Rows are counted, so even a tiny pitch reaches the Escape poll.
      {"tiny pitch, escape",
       [](auto& h, auto& o) {
         o.pitch_y = 1e-9;
         h.view().cancel_at_check = 5000;
       },
       HatchResult::kCancelled},
      {"full drawing", [](auto&, auto&) {}, HatchResult::kFull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawHarness h;
    // Room for the boundary and two more lines: the nine rows do not fit.
    if (c.result == HatchResult::kFull) h.LimitStore(6);
    AddLines(h.doc(), {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, true);
    const int end = h.doc().used_count();
    const std::vector<PrimitiveRecord> before(h.doc().records(), h.doc().records() + end + 1);
    HatchOptions o;
    c.setup(h, o);
    std::string message;
    EXPECT_EQ(FillHatch(h.doc(), &h.view(), 0, end, o, &message), c.result);
    EXPECT_EQ(h.Live().size(), 4u);
    EXPECT_TRUE(std::equal(before.begin(), before.end() - 1, h.doc().records()));
    if (c.result == HatchResult::kFull) {
      EXPECT_EQ(message, "データがいっぱいです。ハッチングコマンドを終了します。");
    }
  }
}

// Without a run the selection bounds the fill; nothing selected: no boundary.
TEST(HatchFill, SelectionIsTheBoundary) {
  DrawHarness h;
  HatchOptions o;
  EXPECT_EQ(FillHatch(h.doc(), &h.view(), 0, 0, o, nullptr), HatchResult::kNoBoundary);
  AddLines(h.doc(), kRect400x300, true);
  h.doc().AddLine(-500, -500, -400, -500, 0, 0);  // not selected
  for (int i = 0; i < 4; ++i) h.doc().records()[i].set_flag(geometry::kFlagSelected);
  const int end = h.doc().used_count();
  ASSERT_EQ(FillHatch(h.doc(), &h.view(), 0, 0, o, nullptr), HatchResult::kDone);
  EXPECT_EQ(Keys(LinesFrom(h, end)), Keys({{0, 100, 400, 100}, {0, 200, 400, 200}}));
  // One undo step takes the whole fill back.
  h.doc().UndoStep();
  EXPECT_EQ(h.Live().size(), 5u);
}

// A selected boundary of primitives of more than one record each (a
// circle, a polyline) is filled whole, after unselected figures.
TEST(HatchFill, SelectedBoundaryOfSeveralRecordsIsFilledWhole) {
  const double r50 = std::sqrt(100.0 * 100.0 - 50.0 * 50.0);
  const FillCase cases[] = {
      {"circle", [](auto& d) { d.AddCircle(0, 0, 100, 0, 0); }, [](auto& o) { o.pitch_y = 50; },
       {{-r50, -50, r50, -50}, {-100, 0, 100, 0}, {-r50, 50, r50, 50}}},
      {"closed polyline", [](auto& d) { AddPolyline(d, kRect400x300, true); }, [](auto&) {},
       {{0, 100, 400, 100}, {0, 200, 400, 200}}},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    DrawHarness h;
    c.boundary(h.doc());
    h.doc().records()[0].set_flag(geometry::kFlagSelected);
    h.doc().AddLine(-500, -500, -400, -500, 0, 0);  // not selected, moved in front
    const int end = h.doc().used_count();
    HatchOptions o;
    c.options(o);
    ASSERT_EQ(FillHatch(h.doc(), &h.view(), 0, 0, o, nullptr), HatchResult::kDone);
    EXPECT_EQ(Keys(LinesFrom(h, end)), Keys(c.expected));
  }
}

// The loops of a boundary and the two questions a piece asks of them.
TEST(HatchRegion, LoopsAndPieceTests) {
  DrawHarness h;
  auto build = [&](HatchRegion& region) {
    return region.Build(h.doc().records(), h.doc().used_count(), 0.004);
  };
  {
    HatchRegion region;
    h.doc().AddLine(0, 0, 100, 0, 0, 0);
    ASSERT_TRUE(build(region));
    EXPECT_EQ(region.loop_count(), 0);  // a single line makes no region
  }
  // A square of loose lines whose corners miss by less than Err.
  h.doc().AddLine(100.003, 0, 100, 100, 0, 0);
  h.doc().AddLine(100, 100, 0, 100.002, 0, 0);
  h.doc().AddLine(0, 100, 0, 0, 0, 0);
  h.doc().AddCircle(500, 0, 50, 0, 0);
  HatchRegion region;
  ASSERT_TRUE(build(region));
  EXPECT_EQ(region.loop_count(), 2);
  EXPECT_TRUE(region.IsInside(0, 50, 100, 50));
  EXPECT_TRUE(region.IsInside(480, 0, 520, 0));
  EXPECT_FALSE(region.IsInside(200, 50, 300, 50));
  // The test point lies Err below the middle: a piece along the lower edge
  // is outside, along the upper edge inside.
  EXPECT_FALSE(region.IsInside(0, 0, 100, 0));
  EXPECT_TRUE(region.IsInside(0, 100, 100, 100));
  EXPECT_TRUE(region.IsOnBoundaryLine(0.001, 100, 99.999, 100));
  EXPECT_TRUE(region.IsOnBoundaryLine(0, 20, 0, 30));  // within a line
  EXPECT_FALSE(region.IsOnBoundaryLine(0, 50, 100, 50));
  EXPECT_FALSE(region.IsOnBoundaryLine(450, 0, 550, 0));  // circles never count
}

// With the layer filter, lines of another layer do not join the chain.
TEST(HatchRegion, LayerFilterKeepsOtherLayersOutOfTheChain) {
  DrawHarness h;
  AddLines(h.doc(), {{0, 300}, {0, 0}, {400, 0}, {400, 300}}, false);
  const int end = h.doc().used_count();
  geometry::SetPrimitiveLayer(7, &h.doc().records()[2]);  // the right arm
  HatchOptions o;
  o.filter_layer = 1;
  HatchLines lines;
  ASSERT_EQ(ComputeHatchLines(h.doc(), &h.view(), h.doc().records(), end, o, &lines),
            HatchResult::kDone);
  // Without the right arm the two others close as a triangle, below
  // the middle of the upper row.
  EXPECT_EQ(lines.size(), 1u);
  o.filter_layer = 0;
  ASSERT_EQ(ComputeHatchLines(h.doc(), &h.view(), h.doc().records(), end, o, &lines),
            HatchResult::kDone);
  EXPECT_EQ(lines.size(), 2u);
}

// The scan-line answers equal the piece-by-piece ones, for rows and
// columns, over boundaries of lines, arcs, circles and polylines (test
// points off the boundary: on an edge the two tests may differ).
TEST(HatchRegion, ScanLineAnswersEqualThePieceTests) {
  const std::function<void(document::COrvaneDoc&)> boundaries[] = {
      [](auto& d) {
        AddPolyline(d, {{0, 0}, {300, 0}, {300, 300}, {0, 300}}, true);
        AddPolyline(d, {{100, 100}, {200, 100}, {200, 200}, {100, 200}}, true);
      },
      [](auto& d) {
        d.AddArc(150, 150, 100, 0, 180, 0, 0);
        d.AddLine(50, 150, 250, 150, 0, 0);
        d.AddCircle(150, 60, 40, 0, 0);
      },
      [](auto& d) { AddLines(d, {{0, 300}, {0, 0}, {300, 0}, {300, 300}}, false); },
      [](auto& d) { AddLines(d, {{150, 0}, {300, 150}, {150, 300}, {0, 150}}, true); },
  };
  for (const auto& boundary : boundaries) {
    DrawHarness h;
    boundary(h.doc());
    HatchRegion region;
    ASSERT_TRUE(region.Build(h.doc().records(), h.doc().used_count(), 0.004));
    for (bool rows : {true, false}) {
      region.PrepareScans(rows);
      for (double v = -9.3; v <= 310; v += 12.5) {
        region.BeginScanLine(v);
        for (double a = -20.7; a <= 320; a += 17) {
          for (double b = a + 3; b <= 330; b += 41) {
            SCOPED_TRACE(::testing::Message() << rows << " " << v << " " << a << " " << b);
            const double x1 = rows ? a : v, y1 = rows ? v : a, x2 = rows ? b : v, y2 = rows ? v : b;
            EXPECT_EQ(region.IsInsideOnScan(a, b), region.IsInside(x1, y1, x2, y2));
            EXPECT_EQ(region.IsOnBoundaryOnScan(a, b), region.IsOnBoundaryLine(x1, y1, x2, y2));
          }
        }
      }
      // Pieces right along the boundary's lines.
      for (double v : {0.0, 100.0, 150.0, 300.0}) {
        region.BeginScanLine(v);
        for (auto [a, b] : {std::pair{0.0, 300.0}, {100.0, 200.0}, {50.0, 250.0}, {120.0, 180.0}}) {
          const double x1 = rows ? a : v, y1 = rows ? v : a, x2 = rows ? b : v, y2 = rows ? v : b;
          EXPECT_EQ(region.IsOnBoundaryOnScan(a, b), region.IsOnBoundaryLine(x1, y1, x2, y2));
        }
      }
    }
  }
}

TEST(HatchRegion, ScanLinesJustInsideAnArcsReachFindIt) {
  DrawHarness h;
  h.doc().AddArc(150, 150, 100, 0, 180, 0, 0);
  h.doc().AddLine(50, 150, 250, 150, 0, 0);
  HatchRegion region;
  ASSERT_TRUE(region.Build(h.doc().records(), h.doc().used_count(), 0.004));
  // Just below the top of the arc and just inside its left and right ends;
  // the test points lie Err before the scan line.
  const struct {
    bool rows;
    double v, a, b;
  } cases[] = {{true, 250 + 0.004 - 0.05, 149, 151},   {true, 250 + 0.004 - 1e-6, 149.99, 150.01},
               {false, 50 + 0.004 + 0.05, 151, 152}, {false, 250 + 0.004 - 0.05, 151, 152},
               {false, 50 + 0.004 + 1e-5, 150.01, 150.03}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.rows << " " << c.v);
    region.PrepareScans(c.rows);
    region.BeginScanLine(c.v);
    const double x1 = c.rows ? c.a : c.v, y1 = c.rows ? c.v : c.a;
    const double x2 = c.rows ? c.b : c.v, y2 = c.rows ? c.v : c.b;
    EXPECT_TRUE(region.IsInside(x1, y1, x2, y2));
    EXPECT_TRUE(region.IsInsideOnScan(c.a, c.b));
  }
}

// Arcs through 0 and 360, widened past them, tiny, full and degenerate.
constexpr double kArcs[][2] = {{0, 90},     {90, 0},    {180, 360}, {360, 180},  {350, 10},
                               {-0.03, 90}, {10, 360.04}, {-400, 30}, {30, 765},  {45, 45.05},
                               {0, 0},      {360, 0},   {0, 360},   {123.4, 123.4}};

TEST(ArcDirections, EstimateAgreesWithTheExactAngleWhereItDecides) {
  std::vector<double> angles;
  for (double a = 0; a < 360; a += 0.37) angles.push_back(a);
  for (const auto& arc : kArcs) {
    // Right at the ends, the zero direction and a hair to either side.
    for (double end : {arc[0], arc[1], 0.0, 360.0})
      for (double off : {0.0, 1e-12, 1e-7, 0.009, 0.011, 0.5})
        for (double sign : {-1.0, 1.0}) angles.push_back(end + sign * off);
  }
  for (const auto& arc : kArcs) {
    const ArcDirections directions(arc[0], arc[1]);
    for (double angle : angles) {
      for (double r : {1e-6, 0.5, 1e4}) {
        const double dx = r * std::cos(angle * geometry::kDegToRad);
        const double dy = r * std::sin(angle * geometry::kDegToRad);
        SCOPED_TRACE(::testing::Message() << arc[0] << ".." << arc[1] << " at " << angle);
        const int quick = directions.Quick(dx, dy);
        const int exact = geometry::IsAngleOnArc(arc[0], arc[1], geometry::CalcAngleDeg(dx, dy));
        if (quick >= 0) EXPECT_EQ(quick, exact);
      }
    }
  }
  // Plainly clear directions are decided.
  EXPECT_EQ(ArcDirections(180, 360).Quick(1, 1), 0);
  EXPECT_EQ(ArcDirections(180, 360).Quick(-1, -1), 1);
  EXPECT_EQ(ArcDirections(350, 10).Quick(-1, 0.5), 0);
  EXPECT_EQ(ArcDirections(0, 0).Quick(-1, -3), 1);
  EXPECT_EQ(ArcDirections(0, 90).Quick(1, 0), -1);  // the zero direction
  EXPECT_EQ(ArcDirections(0, 90).Quick(0, 0), -1);
}

// The scan crossings of an arc equal the plain segment-arc intersection
// tried again widened and narrowed by the angle of a chord of eps.
TEST(HatchFill, ArcScanCrossingsEqualTheWidenedTries) {
  const double eps = 1e-6;
  const auto reference = [&](double cx, double cy, double r, double s, double e, double x1,
                             double y1, double x2, double y2, bool row) {
    double xa = 0, ya = 0, xb = 0, yb = 0;
    int found = geometry::IntersectSegmentArc(cx, cy, r, s, e, x1, y1, x2, y2, &xa, &ya, &xb, &yb);
    if (found == 0) {
      const double half_chord = std::sqrt(std::max(0.0, r * r - eps * eps / 4));
      const double d = 2 * std::atan2(eps / 2, half_chord) * geometry::kRadToDeg;
      const double tries[3][2] = {{s - d, e + d}, {s + d, e - d}, {s + d, e + d}};
      for (const auto& t : tries) {
        found = geometry::IntersectSegmentArc(cx, cy, r, t[0], t[1], x1, y1, x2, y2, &xa, &ya,
                                              &xb, &yb);
        if (found) break;
      }
    }
    std::vector<double> out;
    if (found >= 2) {
      out = {row ? xa : ya, row ? xb : yb};
    } else if (found == 1) {
      double lxa, lya, lxb, lyb;
      if (geometry::IntersectLineCircle(cx, cy, r, x1, y1, x2, y2, &lxa, &lya, &lxb, &lyb) == 2)
        out = {row ? xa : ya};
    }
    return out;
  };
  for (const auto& arc : kArcs) {
    for (double r : {0.5, 2e-4, 1e-7}) {
      DrawHarness h;
      const double cx = 3, cy = -2;
      h.doc().AddArc(cx, cy, r, arc[0], arc[1], 0, 0);
      // Scan lines across the whole circle, through the ends of the arc and
      // a hair beside them.
      std::vector<double> offsets;
      for (double f = -1.05; f <= 1.05; f += 0.0625) offsets.push_back(f * r);
      for (double end : {arc[0], arc[1]})
        for (double hair : {0.0, 1e-9, -1e-9, 4e-7, -4e-7}) {
          offsets.push_back(r * std::sin(end * geometry::kDegToRad) + hair);
          offsets.push_back(r * std::cos(end * geometry::kDegToRad) + hair);
        }
      std::sort(offsets.begin(), offsets.end());
      for (bool row : {true, false}) {
        // The sweep, which leaves out arcs whose reach a scan line passes,
        // answers as the plain collection does.
        ScanSweep sweep;
        sweep.Reset(h.doc().records(), h.doc().used_count(), row, eps);
        for (double off : offsets) {
          const double v = (row ? cy : cx) + off;
          const double x1 = row ? cx - 2 : v, y1 = row ? v : cy - 2;
          const double x2 = row ? cx + 2 : v, y2 = row ? v : cy + 2;
          SCOPED_TRACE(::testing::Message() << arc[0] << ".." << arc[1] << " r " << r << " row "
                                            << row << " at " << off);
          std::vector<double> got, swept;
          ASSERT_TRUE(CollectScanCrossings(h.doc().records(), h.doc().used_count(), x1, y1, x2,
                                           y2, eps, row, nullptr, &got));
          EXPECT_EQ(got, reference(cx, cy, r, arc[0], arc[1], x1, y1, x2, y2, row));
          ASSERT_TRUE(sweep.Collect(v, x1, y1, x2, y2, eps, row, nullptr, &swept));
          EXPECT_EQ(swept, got);
        }
      }
    }
  }
}

TEST(HatchFill, SortCrossingsMergesWithin1e7) {
  std::vector<double> v = {5, 1, 3, 1 + 5e-8, 3 + 2e-7, 5};
  SortCrossings(&v);
  EXPECT_EQ(v, (std::vector<double>{1, 3, 3 + 2e-7, 5}));
}

}  // namespace
}  // namespace commands::draw::testing
