#include "view/render/view_furniture.h"

#include <cmath>
#include <limits>

#include "document/paper.h"
#include "fileio/native_drawing.h"
#include "view/tests/view_test_support.h"

namespace view {
namespace {

using Ints = std::vector<int>;
using Names = std::vector<std::string>;

constexpr ColorValue kDot = Rgb(10, 20, 30);

// A 640 x 400 client showing world 0..640 x 0..400, one pixel per unit.
ViewTransform PlanView() {
  ViewTransform t;
  t.SetScreenRect(0, 0, 640, 400);
  t.SetWorldWindow(0, 0, 640, 400, 0);
  return t;
}

std::vector<RecordingCanvas::Call> Dots(const RecordingCanvas& c) {
  std::vector<RecordingCanvas::Call> out;
  for (const auto& call : c.calls)
    if (call.name == "FillRect") out.push_back(call);
  return out;
}

// --- Plan grid.

TEST(PlanGrid, DrawsOnlyStepsOfMoreThanFourPixels) {
  struct Case {
    double spacing;
    bool drawn;
  } cases[] = {{4.0, false}, {4.01, true}, {3.0, false}, {10.0, true}};
  for (const Case& k : cases) {
    ViewTransform t = PlanView();
    t.grid.spacing_x = t.grid.spacing_y = k.spacing;
    RecordingCanvas c;
    DrawGrid2D(c, nullptr, t, 1.0, kDot);
    EXPECT_EQ(!c.calls.empty(), k.drawn) << k.spacing;
  }
  // The unit factor multiplies the spacing: 2 x 2.5 = 5 pixels.
  ViewTransform t = PlanView();
  t.grid.spacing_x = t.grid.spacing_y = 2.5;
  RecordingCanvas c;
  DrawGrid2D(c, nullptr, t, 2.0, kDot);
  EXPECT_FALSE(c.calls.empty());
}

TEST(PlanGrid, DotsStartAtTheOriginsStepAndStopBeforeTheRightAndTopEdges) {
  ViewTransform t = PlanView();
  t.grid.spacing_x = t.grid.spacing_y = 10;
  RecordingCanvas window, backing;
  DrawGrid2D(window, &backing, t, 1.0, kDot);
  // x 0..630 and y 0..390: the dots on x = 640 and y = 400 are left out.
  const auto dots = Dots(window);
  ASSERT_EQ(dots.size(), 64u * 40u);
  EXPECT_EQ(dots.front().args, (Ints{0, 400, 1, 401, static_cast<int>(kDot)}));
  EXPECT_EQ(dots.back().args, (Ints{630, 10, 631, 11, static_cast<int>(kDot)}));
  EXPECT_EQ(Dots(backing).size(), dots.size());

  // First dot = floor((min - origin) / step) x step + origin: with the
  // origin at (3, 7) the first column is x = 3 (-7 lies outside).
  t.grid.origin_x = 3;
  t.grid.origin_y = 7;
  RecordingCanvas shifted;
  DrawGrid2D(shifted, nullptr, t, 1.0, kDot);
  const auto moved = Dots(shifted);
  ASSERT_FALSE(moved.empty());
  EXPECT_EQ(moved.front().args[0], 3);
  EXPECT_EQ(moved.front().args[1], 400 - 7);
}

TEST(PlanGrid, DamagedSpacingsAndOriginsDrawNothingAndEnd) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (double bad : {0.0, -10.0, nan, inf}) {
    ViewTransform t = PlanView();
    t.grid.spacing_x = bad;
    RecordingCanvas c;
    DrawGrid2D(c, nullptr, t, 1.0, kDot);
    EXPECT_TRUE(c.calls.empty()) << bad;
    t.grid.spacing_x = 10;
    DrawGrid2D(c, nullptr, t, bad, kDot);
    EXPECT_TRUE(c.calls.empty()) << bad;
  }
  // An origin so far away that adding a step does not move a coordinate.
  ViewTransform t = PlanView();
  t.grid.spacing_x = t.grid.spacing_y = 10;
  t.grid.origin_x = 1e300;
  RecordingCanvas c;
  DrawGrid2D(c, nullptr, t, 1.0, kDot);
  EXPECT_LE(Dots(c).size(), 64u * 41u);
}

TEST(PlanGrid, DrafterThatKeepsTheDisplayLaysDotsInItsOwnFrame) {
  ViewTransform t = PlanView();
  t.grid.spacing_x = t.grid.spacing_y = 20;
  t.m_bDrafter = 1;
  t.m_nDraftMode = 1;
  t.SetDraftAngle(30);
  RecordingCanvas c;
  DrawGrid2D(c, nullptr, t, 1.0, kDot);
  const auto dots = Dots(c);
  ASSERT_FALSE(dots.empty());
  // The dot at drafter-frame (20, 0) lies at world (20 cos 30, 20 sin 30).
  int px, py;
  t.WorldToScreen(20 * std::cos(M_PI / 6), 20 * std::sin(M_PI / 6), &px, &py, 0);
  bool found = false;
  for (const auto& d : dots) found |= d.args[0] == px && d.args[1] == py;
  EXPECT_TRUE(found);
  for (const auto& d : dots) {
    EXPECT_GE(d.args[0], 0);
    EXPECT_LE(d.args[0], 640);
  }
}

// --- Work-plane grid.

// A south elevation (x to the right, z up) of world -320..320 x -200..200.
ViewTransform SouthView(int grid_kind, double spacing) {
  ViewTransform t;
  t.SetScreenRect(0, 0, 640, 400);
  t.m_nProjection = kSouth;
  t.SetWorldWindow(-320, -200, 320, 200, 0);
  t.grid.kind = grid_kind;
  t.grid.spacing_x = t.grid.spacing_y = t.grid.spacing_z = spacing;
  return t;
}

GridSources Sources() {
  GridSources g;
  g.extent = {0, 0, 0, 100, 100, 100};
  return g;
}

TEST(WorkPlaneGrid, CellsUnderSixteenSquarePixelsOrSeenEdgeOnDrawNothing) {
  struct Case {
    int kind;
    double spacing;
    bool drawn;
  } cases[] = {
      {3, 4.0, true},    // 4 x 4 pixels
      {3, 3.9, false},   // 15.2 square pixels
      {1, 50.0, false},  // the horizontal plane seen from the south
  };
  for (const Case& k : cases) {
    RecordingCanvas c;
    DrawGrid3D(c, nullptr, SouthView(k.kind, k.spacing), Sources(), kDot);
    EXPECT_EQ(!c.calls.empty(), k.drawn) << k.kind << " " << k.spacing;
  }
}

TEST(WorkPlaneGrid, DotsCoverTheWindowAndTheAxesAreSolid) {
  ViewTransform t = SouthView(3, 50);
  RecordingCanvas window, backing;
  DrawGrid3D(window, &backing, t, Sources(), kDot);
  // Dots at every 50 units over the window: x -300..300, z -200..200.
  const auto dots = Dots(window);
  EXPECT_EQ(dots.size(), 13u * 9u);
  EXPECT_EQ(Dots(backing).size(), dots.size());
  int px, py;
  t.WorldToScreen(50, 100, &px, &py, 0);
  bool found = false;
  for (const auto& d : dots) found |= d.args[0] == px && d.args[1] == py;
  EXPECT_TRUE(found);
  // Two axes on the window only, in a solid pen; their far ends lie
  // beyond the window, so no arrow heads.
  EXPECT_EQ(window.Count("LineTo"), 2);
  EXPECT_EQ(backing.Count("LineTo"), 0);
  for (const auto& call : window.calls)
    if (call.name == "LineTo") {
      EXPECT_EQ(call.pen.style, 0);
      EXPECT_EQ(call.pen.color, kDot);
    }
  EXPECT_EQ(window.pen(), (PenDescription{true, 0, 0, 0}));
}

TEST(WorkPlaneGrid, DottedLinesInsteadOfDots) {
  ViewTransform t = SouthView(3, 50);
  GridSources g = Sources();
  g.draw_lines = true;
  RecordingCanvas window, backing;
  DrawGrid3D(window, &backing, t, g, kDot);
  EXPECT_TRUE(Dots(window).empty());
  int dotted = 0;
  for (const auto& call : window.calls)
    if (call.name == "LineTo" && call.pen.style == 2) ++dotted;
  // The range runs past the window; only the lines that cross it are left:
  // x -300..300 and z -200..200.
  EXPECT_EQ(dotted, 13 + 9);
  EXPECT_EQ(backing.Count("LineTo"), dotted);
}

TEST(WorkPlaneGrid, ElevationStepsFollowThePlaneKind) {
  // The plane of constant x seen from the east: u along y takes the X
  // spacing, v along z the Y spacing.
  ViewTransform t;
  t.SetScreenRect(0, 0, 640, 400);
  t.m_nProjection = kEast;
  t.SetWorldWindow(-320, -200, 320, 200, 0);
  t.grid.kind = 2;
  t.grid.spacing_x = 100;
  t.grid.spacing_y = 50;
  t.grid.spacing_z = 7;  // would be too fine
  RecordingCanvas c;
  DrawGrid3D(c, nullptr, t, Sources(), kDot);
  EXPECT_EQ(Dots(c).size(), 7u * 9u);
}

TEST(WorkPlaneGrid, ThreeHundredStepsOrMoreLeaveOnlyTheAxes) {
  // Perspective along +z from z = -1000: the plane y = 0 is seen edge-on,
  // so the drawing's box sets the range, far beyond 300 steps.
  ViewTransform t;
  t.SetScreenRect(0, 0, 640, 400);
  t.m_nProjection = kPerspective;
  t.SetWorldWindow(-320, -200, 320, 200, 0);
  t.m_EyeX = t.m_EyeY = 0;
  t.m_EyeZ = -1000;
  t.grid.kind = 3;
  t.grid.spacing_x = t.grid.spacing_y = t.grid.spacing_z = 10;
  GridSources g = Sources();
  g.extent = {0, 0, 0, 100000, 0, 100};
  for (bool lines : {false, true}) {
    g.draw_lines = lines;
    RecordingCanvas c;
    DrawGrid3D(c, nullptr, t, g, kDot);
    EXPECT_TRUE(Dots(c).empty());
    ASSERT_GE(c.Count("LineTo"), 1);
    // Only the two axes, solid, and no arrow heads in perspective.
    EXPECT_LE(c.Count("LineTo"), 2);
    for (const auto& call : c.calls) EXPECT_EQ(call.pen.style, 0);
  }
}

TEST(WorkPlaneGrid, BeyondTheWindowsStepBoundTheReachGrowsByTheExtentTimesTheRatio) {
  // A grazing view of the horizontal plane: u = x, v = 0.01 y + z, depth
  // y. The window's corners lie on the plane 800 steps apart in y, so the
  // drawing's box, grown by its largest extent x the ratio, sets the range.
  ViewTransform t;
  t.SetScreenRect(0, 0, 640, 400);
  t.m_nProjection = kAxonometric;
  t.SetWorldWindow(-320, -200, 320, 200, 0);
  t.m_ViewMatrix = {1, 0, 0, 0, 0.01, 1, 0, 1, 0};
  t.m_InvViewMatrix = {1, 0, 0, 0, 0, 1, 0, 1, -0.01};
  t.grid.kind = 1;
  t.grid.spacing_x = t.grid.spacing_y = t.grid.spacing_z = 50;  // 50 x 0.5 pixels
  struct Case {
    double ratio;
    std::size_t dots;
  } cases[] = {
      {0, 8u * 23u},    // x -50..1050 (-50..300 in the window), y -50..1050
      {1, 13u * 63u},   // x -1050..2050 (-300..300 in the window), y -1050..2050
      {10, 0u},         // 422 steps: the axes alone
  };
  for (const Case& k : cases) {
    GridSources g;
    g.extent = {0, 0, 0, 1000, 1000, 1000};
    g.ratio = k.ratio;
    RecordingCanvas c;
    DrawGrid3D(c, nullptr, t, g, kDot);
    EXPECT_EQ(Dots(c).size(), k.dots) << k.ratio;
    EXPECT_GE(c.Count("LineTo"), 1) << k.ratio;
  }
}

TEST(WorkPlaneGrid, DamagedSpacingDrawsNothing) {
  for (double bad : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
    RecordingCanvas c;
    DrawGrid3D(c, nullptr, SouthView(3, bad), Sources(), kDot);
    EXPECT_TRUE(c.calls.empty()) << bad;
  }
}

// --- Marks and the axis icon.

TEST(PointMark, TwoRingsAndTwoDiagonalsAroundThePixel) {
  ViewTransform t = PlanView();
  RecordingCanvas c;
  c.SetRop(7);
  const ColorValue cross = Rgb(1, 2, 3);
  DrawPointMark(c, t, 100, 100, 0, kGridOriginRingColor, cross);
  ASSERT_EQ(c.Names(), (Names{"Ellipse", "Ellipse", "MoveTo", "LineTo", "MoveTo", "LineTo"}));
  EXPECT_EQ(c.calls[0].args, (Ints{92, 292, 109, 309}));
  EXPECT_EQ(c.calls[1].args, (Ints{94, 294, 107, 307}));
  EXPECT_EQ(c.calls[2].args, (Ints{92, 292}));
  EXPECT_EQ(c.calls[3].args, (Ints{109, 309}));
  EXPECT_EQ(c.calls[4].args, (Ints{92, 308}));
  EXPECT_EQ(c.calls[5].args, (Ints{109, 291}));
  EXPECT_EQ(c.calls[0].pen.color, kGridOriginRingColor);
  EXPECT_EQ(c.calls[0].rop, 13);
  EXPECT_FALSE(c.calls[0].brush.exists);
  EXPECT_EQ(c.calls[3].pen.color, cross);
  // Raster operation and pen are put back.
  EXPECT_EQ(c.rop(), 7);
  EXPECT_EQ(c.pen(), (PenDescription{true, 0, 0, 0}));

  RecordingCanvas outside;
  DrawPointMark(outside, t, -5, 100, 0, kGridOriginRingColor, cross);
  DrawPointMark(outside, t, std::nan(""), 100, 0, kGridOriginRingColor, cross);
  EXPECT_TRUE(outside.calls.empty());
}

TEST(AxisArrowHead, TwoStrokesThirtyDegreesEitherSideOfTheAxisAndNoneInPerspective) {
  // Looking straight down (plan camera, u = x, v = y) at an axis along +x.
  ViewTransform t = PlanView();
  t.m_nProjection = kPlanCamera;
  RecordingCanvas c;
  DrawAxisArrowHead(c, t, 15, 100, 100, 1, 0, 0);
  ASSERT_EQ(c.Names(), (Names{"MoveTo", "LineTo", "MoveTo", "LineTo"}));
  // Ends at (100 - 15 cos 30, 100 +- 15 sin 30): pixels truncated.
  EXPECT_EQ(c.calls[0].args, (Ints{100, 300}));
  EXPECT_EQ(c.calls[1].args, (Ints{87, 292}));
  EXPECT_EQ(c.calls[2].args, (Ints{100, 300}));
  EXPECT_EQ(c.calls[3].args, (Ints{87, 307}));

  t.m_nProjection = kPerspective;
  RecordingCanvas none;
  DrawAxisArrowHead(none, t, 15, 100, 100, 1, 0, 0);
  DrawAxisArrowHead(none, PlanView(), 15, 100, 100, 0, 0, 0);  // no direction
  EXPECT_TRUE(none.calls.empty());
}

TEST(AxisIcon, AxesByProjectionKind) {
  struct Case {
    int kind;
    std::string letters;
  } cases[] = {{kPlan2D, ""},    {kPlanCamera, "XY"}, {kEast, "YZ"}, {kSouth, "XZ"},
               {kWest, "YZ"},    {kNorth, "XZ"},      {kAxonometric, "XYZ"},
               {kPerspective, ""}};
  for (const Case& k : cases) {
    ViewTransform t = PlanView();
    t.m_nProjection = k.kind;
    RecordingCanvas c;
    DrawAxisIcon(c, t, Rgb(0, 0, 0));
    std::string letters;
    for (const auto& call : c.calls)
      if (call.name == "DrawText") letters += call.text;
    EXPECT_EQ(letters, k.letters) << k.kind;
  }
}

TEST(AxisIcon, CentredThreeQuartersOfItsLengthFromTheCornerWithTheNearerHalfRed) {
  ViewTransform t = PlanView();
  t.m_nProjection = kAxonometric;
  // u = x, v = z, depth = y.
  t.m_ViewMatrix = {1, 0, 0, 0, 0, 1, 0, 1, 0};
  const ColorValue cursor = MakePaletteColor(Rgb(5, 6, 7));
  RecordingCanvas c;
  DrawAxisIcon(c, t, cursor);
  // Centre (36, 364); the X half-axes end 24 pixels either side.
  ASSERT_GE(c.calls.size(), 4u);
  EXPECT_EQ(c.calls[0].args, (Ints{36, 364}));
  EXPECT_EQ(c.calls[1].args, (Ints{12, 364}));
  EXPECT_EQ(c.calls[3].args, (Ints{60, 364}));
  EXPECT_EQ(c.calls[1].pen.color, cursor);
  EXPECT_EQ(c.calls[3].pen.color, cursor);
  // The Y axis points away from the eye: its negative half is the nearer.
  bool red_half = false;
  for (std::size_t i = 1; i < c.calls.size(); ++i)
    if (c.calls[i].name == "LineTo" && c.calls[i].pen.color == Rgb(255, 0, 0)) red_half = true;
  EXPECT_TRUE(red_half);
  // Each positive end gets a two-stroke arrow head and its letter.
  EXPECT_EQ(c.Count("DrawText"), 3);
  EXPECT_EQ(c.Count("LineTo"), 3 * 2 + 3 * 2);
}

// --- Paper frame.

using PaperFrameTest = ViewFixture;

TEST_F(PaperFrameTest, FramePrimitivesInTheFrameStyleOrDottedUnderAPrintRange) {
  doc.page_settings().drawing_scale = 1;
  doc.page_settings().paper_width = 400;
  doc.page_settings().paper_height = 300;
  doc.page_settings().paper_origin_x = 100;
  doc.page_settings().paper_origin_y = 350;
  document::UpdatePaperFrame(doc);
  PaperFrame frame;
  frame.records = doc.page_settings().paper_frame.data();
  frame.record_count = static_cast<int>(doc.page_settings().paper_frame.size());
  frame.line_style = 1;
  app.settings.WakuColor = Rgb(0, 128, 0);

  DrawPaperFrame(canvas, *painter, frame, false);
  ASSERT_EQ(canvas.Count("LineTo"), 4);
  for (const auto& call : canvas.calls) {
    EXPECT_EQ(call.pen.style, 1);
    EXPECT_EQ(call.pen.color & 0xFFFFFF, Rgb(0, 128, 0));
  }

  // With a print range: its four solid edges, then the frame dotted.
  frame.print_range_set = true;
  frame.range[0] = 10; frame.range[1] = 20; frame.range[2] = 210; frame.range[3] = 120;
  canvas.calls.clear();
  DrawPaperFrame(canvas, *painter, frame, false);
  ASSERT_EQ(canvas.Count("LineTo"), 8);
  EXPECT_EQ(canvas.calls[0].args, (Ints{10, 380}));
  EXPECT_EQ(canvas.calls[1].args, (Ints{210, 380}));
  EXPECT_EQ(canvas.calls[1].pen.style, 0);
  EXPECT_EQ(canvas.calls[1].rop, 13);
  EXPECT_EQ(canvas.calls[9].pen.style, 2);

  // The drawing's own frame colour, and erasing in the background colour.
  app.settings.bUseDocWakuColor = 1;
  frame.document_color = Rgb(1, 1, 1);
  EXPECT_EQ(PaperFrameColor(app.settings, frame, false), Rgb(1, 1, 1));
  canvas.calls.clear();
  DrawPaperFrame(canvas, *painter, frame, true);
  for (const auto& call : canvas.calls)
    EXPECT_EQ(call.pen.color & 0xFFFFFF, app.settings.BackColor & 0xFFFFFF);
  EXPECT_EQ(canvas.calls.back().pen.style, 0);
}

// The list-priority display leaves 3D primitives to its tree; the paper
// frame is still drawn (first, as lines) and the mode stays as it was.
TEST_F(PaperFrameTest, FrameIsDrawnUnderTheListPriorityDisplay) {
  doc.page_settings().drawing_scale = 1;
  doc.page_settings().paper_width = 400;
  doc.page_settings().paper_height = 300;
  doc.page_settings().paper_origin_x = 100;
  doc.page_settings().paper_origin_y = 350;
  document::UpdatePaperFrame(doc);
  PaperFrame frame;
  frame.records = doc.page_settings().paper_frame.data();
  frame.record_count = static_cast<int>(doc.page_settings().paper_frame.size());
  transform.m_nProjection = kPlanCamera;
  painter->hidden_line = 1;
  DrawPaperFrame(canvas, *painter, frame, false);
  EXPECT_EQ(canvas.Count("LineTo"), 4);
  EXPECT_EQ(painter->hidden_line, 1);
}

TEST_F(PaperFrameTest, DrawingSettingsGiveTheFrameItsStyleWidthColourAndRange) {
  doc.page_settings().drawing_scale = 1;
  doc.page_settings().paper_width = 400;
  doc.page_settings().paper_height = 300;
  doc.page_settings().paper_origin_x = 100;
  doc.page_settings().paper_origin_y = 350;
  document::UpdatePaperFrame(doc);
  fileio::DrawingSettings s;
  s.frame_color = static_cast<std::int32_t>(Rgb(9, 8, 7));
  s.frame_line_style = 3;
  s.frame_line_width = 4;
  app.settings.bUseDocWakuColor = 1;
  struct Case {
    int range_on;
    int edges;       // solid print-range edges drawn first
    int frame_style;
  } cases[] = {{0, 0, 3}, {1, 4, 2}};
  for (const Case& k : cases) {
    s.print_range_on = k.range_on;
    const double range[4] = {10, 20, 210, 120};
    std::copy(range, range + 4, s.print_range);
    const PaperFrame frame = MakePaperFrame(doc, s);
    RecordingCanvas c;
    DrawPaperFrame(c, *painter, frame, false);
    ASSERT_EQ(c.Count("LineTo"), k.edges + 4) << k.range_on;
    int seen = 0;
    for (const auto& call : c.calls) {
      if (call.name != "LineTo") continue;
      EXPECT_EQ(call.pen.color & 0xFFFFFF, Rgb(9, 8, 7));
      EXPECT_EQ(call.pen.style, seen < k.edges ? 0 : k.frame_style) << k.range_on << " " << seen;
      if (seen >= k.edges) {
        EXPECT_EQ(call.pen.width, 4);
      }
      ++seen;
    }
  }
}

TEST_F(PaperFrameTest, FrameWalkStopsAtTheEndMarkerAndTheRunsEnd) {
  geometry::PrimitiveRecord run[3]{};
  doc.MakeLine(&run[0], 0, 0, 100, 100, 0, 0);
  run[1].set_type(geometry::EMARK);
  doc.MakeLine(&run[2], 0, 0, 50, 50, 0, 0);
  PaperFrame frame;
  frame.records = run;
  frame.record_count = 3;
  DrawPaperFrame(canvas, *painter, frame, false);
  EXPECT_EQ(canvas.Count("LineTo"), 1);
  // A run without its end marker is read only as far as it goes.
  canvas.calls.clear();
  frame.record_count = 1;
  DrawPaperFrame(canvas, *painter, frame, false);
  EXPECT_EQ(canvas.Count("LineTo"), 1);
}

}  // namespace
}  // namespace view
