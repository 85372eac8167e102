#include <cmath>
#include <vector>

#include "view/tests/view_test_support.h"

namespace view {
namespace {

namespace f = geometry::fields;

// The strokes of a recording as (x1, y1, x2, y2) per MoveTo and LineTo.
std::vector<std::vector<int>> Strokes(const RecordingCanvas& c) {
  std::vector<std::vector<int>> out;
  int x = 0, y = 0;
  for (const auto& call : c.calls) {
    if (call.name == "MoveTo") {
      x = call.args[0];
      y = call.args[1];
    } else if (call.name == "LineTo") {
      out.push_back({x, y, call.args[0], call.args[1]});
      x = call.args[0];
      y = call.args[1];
    }
  }
  return out;
}

class PatternStroke : public ViewFixture {
 protected:
  PatternStroke() {
    // 0.01 mm on paper at 1:1000 of a millimetre: a length of 10 is 10
    // world units, 10 pixels.
    painter->tables().drawing_scale = 0.01;
    app.settings.bLTypeFit = 0;
    app.settings.bLTypeExtend = 0;
  }
};

TEST_F(PatternStroke, SegmentsDrawTheirPiecesInTurn) {
  struct Case {
    std::vector<std::uint16_t> pattern;
    double length;
    int fit, extend;
    std::vector<std::vector<int>> strokes;  // x1, x2 of each stroke at y 300
  } cases[] = {
      // (10, 5, 10): drawn 10, gap 5, drawn 10, then at once drawn 10 again.
      {{10, 5, 10, 0}, 60, 0, 0, {{0, 10}, {15, 25}, {25, 35}, {40, 50}, {50, 60}}},
      // Unusable patterns draw solid.
      {{10, 0}, 60, 0, 0, {{0, 60}}},
      {{0, 10, 5, 0}, 60, 0, 0, {{0, 60}}},
      {{10, 0, 5, 0}, 60, 0, 0, {{0, 60}}},
      // Half a period with fit: the whole pattern at half size.
      {{10, 10, 0}, 10, 1, 0, {{0, 5}}},
      {{10, 10, 0}, 10, 0, 0, {{0, 10}}},
      // Ending inside a gap: extended to the end point.
      {{10, 10, 0}, 15, 0, 1, {{0, 10}, {10, 15}}},
      {{10, 10, 0}, 15, 0, 0, {{0, 10}}},
  };
  for (const Case& c : cases) {
    app.settings.bLTypeFit = c.fit;
    app.settings.bLTypeExtend = c.extend;
    canvas.calls.clear();
    painter->DrawPatternSegment(canvas, 0, 100, c.length, 100, c.pattern.data());
    std::vector<std::vector<int>> expected;
    for (const auto& s : c.strokes) expected.push_back({s[0], 300, s[1], 300});
    EXPECT_EQ(Strokes(canvas), expected) << c.pattern[0] << " " << c.length;
  }
}

TEST_F(PatternStroke, PolylinesCarryThePhaseAcrossCorners) {
  std::vector<PrimitiveRecord> poly(3, PrimitiveRecord{});
  poly[0].set_type(geometry::OBJ_POLYLINE);
  poly[0].set_nrec(3);
  const double ends[2][4] = {{0, 100, 12, 100}, {12, 100, 12, 130}};
  for (int i = 0; i < 2; ++i) {
    poly[i + 1].set_type(geometry::OBJ_LINE);
    poly[i + 1].set_nrec(1);
    Set(&poly[i + 1], f::line::x1, ends[i][0]);
    Set(&poly[i + 1], f::line::y1, ends[i][1]);
    Set(&poly[i + 1], f::line::x2, ends[i][2]);
    Set(&poly[i + 1], f::line::y2, ends[i][3]);
  }
  const std::uint16_t pattern[] = {10, 5, 0};
  painter->DrawPatternPolyline(canvas, poly.data(), 3, pattern);
  // 10 drawn, the gap's 2 + 3 across the corner, then 10 drawn, 5 gap ...
  EXPECT_EQ(Strokes(canvas), (std::vector<std::vector<int>>{
                                 {0, 300, 10, 300}, {12, 297, 12, 287}, {12, 282, 12, 272}}));
  // A count beyond the records given reads nothing past them.
  poly[0].set_nrec(400);
  canvas.calls.clear();
  painter->DrawPatternPolyline(canvas, poly.data(), 3, pattern);
  EXPECT_EQ(Strokes(canvas).size(), 3u);
}

TEST_F(PatternStroke, TrueWidthsMakeAPenOfTheirWidthAndEnds) {
  app.settings.bExtCreatePen = 1;
  const int i = doc.AddLine(0, 100, 60, 100, 0, 0);
  const std::uint16_t pattern[] = {10, 5, 0};
  DrawArgs a;
  a.ltype_source = 4;
  a.pattern = pattern;
  a.width_source = 4;
  a.width_arg = 50;  // 0.5 mm: 50 pixels here
  painter->DrawPrimitive(canvas, Record(i), 1, a);
  ASSERT_GE(canvas.Count("LineTo"), 4);
  for (const auto& call : canvas.calls) {
    EXPECT_EQ(call.pen.width, 50);
    EXPECT_EQ(call.end_cap, app.settings.nExtCreatePenEndCap);
    EXPECT_EQ(call.join, app.settings.nExtCreatePenLineJoin);
  }
  EXPECT_EQ(canvas.pen().width, 0);  // put back afterwards
}

TEST_F(PatternStroke, HugeDashedCirclesWalkOnlyWhatIsOnScreen) {
  // A radius of a million pixels whose left edge crosses the view.
  const std::uint16_t pattern[] = {10, 5, 0};
  painter->DrawPatternCircle(canvas, 1000300, 200, 1000000, pattern);
  const int strokes = canvas.Count("LineTo") + canvas.Count("Arc");
  EXPECT_GT(strokes, 20);
  EXPECT_LT(strokes, 5000);
  for (const auto& call : canvas.calls)
    if (call.name == "LineTo") {
      EXPECT_GE(call.args[0], -20);
      EXPECT_LE(call.args[0], 660);
    }
  // A period under one pixel draws the circle solid.
  canvas.calls.clear();
  painter->tables().drawing_scale = 100;
  painter->DrawPatternCircle(canvas, 320, 200, 50, pattern);
  EXPECT_EQ(canvas.Count("Ellipse"), 1);
}

TEST_F(PatternStroke, DashesOnEllipsesAreMeasuredOnTheLargerCircle) {
  // xr 100, yr 50: a dash of 10 along the major axis's ends is shorter on
  // screen than one where the ellipse runs along it.
  const std::uint16_t pattern[] = {10, 10, 0};
  painter->DrawPatternEllipse(canvas, 320, 200, 100, 50, 0, pattern);
  const auto strokes = Strokes(canvas);
  ASSERT_FALSE(strokes.empty());
  // The walk starts at parameter 0, the end of the major axis (420, 200):
  // its first dash spans 0.1 radians, about 5 pixels up.
  EXPECT_EQ(strokes.front()[0], 420);
  EXPECT_EQ(strokes.front()[1], 200);
  for (const auto& s : strokes) {
    const double u = (s[2] - 320) / 100.0, v = (s[3] - 200) / 50.0;
    EXPECT_NEAR(u * u + v * v, 1.0, 0.06);
  }
}

TEST_F(PatternStroke, RubberCirclesUseTheirOwnPenAndPutEverythingBack) {
  canvas.SetPen({true, 0, 0, Rgb(1, 2, 3)});
  painter->DrawRubberCircle(canvas, 320, 200, 50, Rgb(255, 0, 0), 2, 7);
  ASSERT_EQ(canvas.Count("Ellipse"), 1);
  const auto& call = canvas.calls.back();
  EXPECT_EQ(call.rop, 7);
  EXPECT_EQ(call.pen.style, 2);
  EXPECT_EQ(call.pen.color, XorPaletteColor(Rgb(255, 0, 0), app.settings.BackColor));
  EXPECT_FALSE(call.brush.exists);
  EXPECT_EQ(canvas.rop(), 13);
  EXPECT_EQ(canvas.pen(), (PenDescription{true, 0, 0, Rgb(1, 2, 3)}));
}

}  // namespace
}  // namespace view
