#include <cmath>
#include <limits>

#include "geometry/record_buffer.h"
#include "view/tests/view_test_support.h"

namespace view {
namespace {

namespace f = geometry::fields;
using Names = std::vector<std::string>;

using LinePainter = ViewFixture;

TEST_F(LinePainter, DrawsBetweenTruncatedPixelsWithTheTablePen) {
  doc.current_attributes().color = 5;
  doc.current_attributes().ltype = 3;  // dotted
  const int i = doc.AddLine(10.7, 20.2, 100.5, 300.9, 0, 0);
  Draw(i);
  ASSERT_EQ(canvas.Names(), (Names{"MoveTo", "LineTo"}));
  EXPECT_EQ(canvas.calls[0].args, (std::vector<int>{10, 379}));
  EXPECT_EQ(canvas.calls[1].args, (std::vector<int>{100, 99}));
  EXPECT_EQ(canvas.calls[1].pen.color, ColorOf(5));
  EXPECT_EQ(canvas.calls[1].pen.style, 2);
  // Not in a pass: the pen is put back afterwards.
  EXPECT_EQ(canvas.pen().color, 0u);
}

TEST_F(LinePainter, OutsideOrBrokenLinesDrawNothingAndSelectNoPen) {
  doc.AddLine(-50, -50, -10, -10, 0, 0);
  const int nan = doc.AddLine(0, 0, 10, 10, 0, 0);
  geometry::Set(doc.RecordAt(nan), f::line::x2, std::numeric_limits<double>::quiet_NaN());
  Draw(0);
  Draw(nan);
  EXPECT_TRUE(canvas.calls.empty());
  EXPECT_EQ(canvas.pen_changes, 0);
}

TEST_F(LinePainter, ModesPickTheirColours) {
  doc.current_attributes().color = 3;
  const int i = doc.AddLine(0, 0, 10, 10, 0, 0);
  struct Case {
    int mode;
    ColorValue lock;
    ColorValue expected;
  } cases[] = {
      {kModeErase, 0, MakePaletteColor(app.settings.BackColor)},
      {kModeSelected, 0, MakePaletteColor(app.settings.HighlightColor)},
      {kModeLocked, MakePaletteColor(Rgb(1, 2, 3)), MakePaletteColor(Rgb(1, 2, 3))},
      {kModeLocked, 0xFFFFFFFFu, 0},  // own colour
  };
  for (const Case& c : cases) {
    app.settings.LockColor = c.lock;
    DeleteColorPens();
    app.CreateColorPens();
    canvas.calls.clear();
    Draw(i, c.mode);
    ASSERT_EQ(canvas.calls.size(), 2u);
    EXPECT_EQ(canvas.calls[1].pen.color, c.expected ? c.expected : ColorOf(3)) << c.mode;
  }
  // Mode 6 takes the RGB argument on a pen of its own.
  canvas.calls.clear();
  DrawArgs a = PlainArgs(kModeRgb);
  a.color_arg = Rgb(9, 8, 7);
  painter->DrawPrimitive(canvas, Record(i), 1, a);
  EXPECT_EQ(canvas.calls[1].pen.color, Rgb(9, 8, 7));
}

TEST_F(LinePainter, PenCacheSelectsOncePerColourDuringAPass) {
  for (int k = 0; k < 5; ++k) doc.AddLine(k, 0, k, 100, 0, 0);
  doc.current_attributes().color = 3;
  doc.AddLine(0, 5, 100, 5, 0, 0);
  painter->BeginPass();
  for (int k = 0; k < 6; ++k) Draw(k);
  painter->EndPass(canvas);
  EXPECT_EQ(painter->pen_selections(), 2);
  EXPECT_EQ(canvas.Count("LineTo"), 6);
}

TEST_F(LinePainter, PerspectiveDropsWhatIsOutsideTheViewVolume) {
  transform.m_nProjection = kPerspective;
  transform.m_EyeX = 0; transform.m_EyeY = -1000; transform.m_EyeZ = 0;
  transform.m_TargetX = 0; transform.m_TargetY = 0; transform.m_TargetZ = 0;
  transform.SetupProjection({-100, -100, -100, 100, 100, 100});
  transform.ZoomExtents3D({-100, -100, -100, 100, 100, 100});
  const int behind = doc.AddLine(-10, -2000, 10, -1500, 0, 0);
  const int through = doc.AddLine(0, -2000, 0, 0, 0, 0);  // passes through the eye
  const int inside = doc.AddLine(-10, 0, 10, 0, 0, 0);
  const int point_behind = doc.AddPoint(0, -3000, 0, 0);
  Draw(behind);
  Draw(point_behind);
  EXPECT_TRUE(canvas.calls.empty());
  Draw(inside);
  ASSERT_EQ(canvas.Count("LineTo"), 1);
  canvas.calls.clear();
  Draw(through);
  for (const auto& c : canvas.calls)
    for (int v : c.args) EXPECT_LT(std::abs(v), 100000);
}

using PointPainter = ViewFixture;

TEST_F(PointPainter, MarkerKinds) {
  app.settings.PointDrawLength = 4;  // d = 4, m = 3, k = 2, e = 2
  const int i = doc.AddPoint(100, 300, 0, 0);  // pixel (100, 100)
  using V = std::vector<std::vector<int>>;
  struct Case {
    int kind;
    Names names;
    V args;
  } cases[] = {
      {1, {"MoveTo", "LineTo", "LineTo", "LineTo", "LineTo"},
       {{100, 100}, {101, 100}, {101, 101}, {100, 101}, {100, 100}}},
      {2, {"MoveTo", "LineTo", "MoveTo", "LineTo"}, {{96, 100}, {105, 100}, {100, 96}, {100, 105}}},
      {3, {"MoveTo", "LineTo", "MoveTo", "LineTo"}, {{96, 96}, {105, 105}, {96, 104}, {105, 95}}},
      {4, {"Arc"}, {{96, 96, 104, 104, 104, 100, 104, 100}}},
      {5, {"MoveTo", "LineTo", "LineTo", "LineTo", "LineTo"},
       {{96, 96}, {104, 96}, {104, 104}, {96, 104}, {96, 96}}},
      {6, {"MoveTo", "LineTo", "MoveTo", "LineTo", "Arc"},
       {{96, 100}, {105, 100}, {100, 96}, {100, 105}, {98, 98, 102, 102, 102, 100, 102, 100}}},
      {8, {"MoveTo", "LineTo", "MoveTo", "LineTo", "MoveTo", "LineTo"},
       {{100, 96}, {100, 104}, {97, 98}, {103, 102}, {97, 102}, {103, 98}}},
      {9, {"MoveTo", "LineTo", "LineTo", "LineTo"}, {{100, 96}, {97, 102}, {103, 102}, {100, 96}}},
      {12, {}, {}},
  };
  for (const Case& c : cases) {
    doc.RecordAt(i)->bytes[32] = static_cast<std::uint8_t>(c.kind);
    canvas.calls.clear();
    Draw(i);
    ASSERT_EQ(canvas.Names(), c.names) << c.kind;
    for (std::size_t k = 0; k < c.args.size(); ++k) EXPECT_EQ(canvas.calls[k].args, c.args[k]) << c.kind;
  }
  // Kind 0 takes "nPrintPointType"; the marker is filled in the pen colour.
  app.settings.nPrintPointType = 5;
  doc.RecordAt(i)->bytes[32] = 0;
  canvas.calls.clear();
  Draw(i);
  EXPECT_EQ(canvas.Count("LineTo"), 4);
  EXPECT_EQ(canvas.calls[0].brush.color, canvas.calls[0].pen.color);
}

TEST_F(PointPainter, PrintedHalfSizeOfZeroGivesTheDot) {
  RecordingCanvas printer;
  printer.printer = true;
  app.settings.bPrintPoint = 0;
  const int i = doc.AddPoint(100, 300, 0, 5);
  painter->DrawPrimitive(printer, Record(i), 1, PlainArgs(1));
  EXPECT_TRUE(printer.calls.empty());  // points are not printed
  app.settings.bPrintPoint = 1;
  app.settings.PrintPointSize = 0.001;  // far below a pixel
  painter->DrawPrimitive(printer, Record(i), 1, PlainArgs(1));
  EXPECT_EQ(printer.Names(), (Names{"MoveTo", "LineTo", "LineTo", "LineTo", "LineTo"}));
}

using CirclePainter = ViewFixture;

TEST_F(CirclePainter, RadiusZeroIsAThreePixelCircle) {
  const int i = AddCircle(100, 300, 0);
  Draw(i);
  ASSERT_EQ(canvas.Names(), (Names{"Ellipse"}));
  EXPECT_EQ(canvas.calls[0].args, (std::vector<int>{99, 99, 102, 102}));
  EXPECT_FALSE(canvas.calls[0].brush.exists);
}

TEST_F(CirclePainter, HugeCircleFallsBackToTheVisibleArcs) {
  // Radius of 10^7 pixels whose edge crosses the view.
  const double r = 1e7;
  const int i = AddCircle(320, 200 - r + 50, r);
  Draw(i);
  EXPECT_EQ(canvas.Count("Ellipse"), 0);
  ASSERT_GE(canvas.Count("MoveTo"), 1);
  // Chords of about 10 pixels across a 640-pixel view.
  EXPECT_GT(canvas.Count("LineTo"), 40);
  EXPECT_LT(canvas.Count("LineTo"), 200);
  for (const auto& c : canvas.calls) {
    EXPECT_GE(c.args[0], -2);
    EXPECT_LE(c.args[0], 642);
  }
}

TEST_F(CirclePainter, ArcsByBoxAndRadialPoints) {
  const int i = doc.AddArc(100, 300, 50, 0, 90, 0, 0);
  Draw(i);
  ASSERT_EQ(canvas.Names(), (Names{"Arc"}));
  EXPECT_EQ(canvas.calls[0].args, (std::vector<int>{50, 50, 151, 151, 150, 100, 100, 50}));
  // Start equal to end: the whole circle.
  canvas.calls.clear();
  const int whole = doc.AddArc(100, 300, 50, 30, 30, 0, 0);
  Draw(whole);
  ASSERT_EQ(canvas.Names(), (Names{"Arc"}));
  EXPECT_EQ(canvas.calls[0].args[4], canvas.calls[0].args[6]);
  // End points on the same pixel with a sweep under 180: nothing.
  canvas.calls.clear();
  const int tiny = doc.AddArc(100, 300, 50, 10.00001, 10.00002, 0, 0);
  Draw(tiny);
  EXPECT_TRUE(canvas.calls.empty()) << testing::PrintToString(canvas.calls[0].args);
  // The drafter turns the angles with the display.
  canvas.calls.clear();
  transform.m_bDrafter = 1;
  transform.SetDraftAngle(90);
  transform.SetWorldWindow(-320, -200, 320, 200, 0);
  const int turned = doc.AddArc(0, 50, 50, 90, 180, 0, 0);  // centre turns to (50, 0)
  Draw(turned);
  ASSERT_EQ(canvas.Names(), (Names{"Arc"}));
  EXPECT_EQ(canvas.calls[0].args[4], 420);  // start at 0 degrees: (100, 0)
}

TEST_F(CirclePainter, ClippedArcPolylineStepsAndWholeCircle) {
  transform.SetWorldWindow(0, 0, 640, 400, 0);
  // Arc of a big circle crossing the view twice.
  painter->DrawClippedArcPolyline(canvas, 320, -800, 1000, 0, 180);
  const int lines = canvas.Count("LineTo");
  EXPECT_GT(lines, 20);
  EXPECT_LT(lines, 120);
  EXPECT_EQ(canvas.Count("MoveTo"), 1);
  canvas.calls.clear();
  painter->DrawClippedArcPolyline(canvas, 320, 200, 50, 45, 45);  // whole circle
  EXPECT_GT(canvas.Count("LineTo"), 24);
}

TEST_F(CirclePainter, FillComesFirstInItsOwnColour) {
  const int i = AddCircle(100, 300, 20, 253, Rgb(10, 20, 30));
  Draw(i);
  ASSERT_EQ(canvas.Names(), (Names{"Ellipse", "Ellipse"}));
  EXPECT_EQ(canvas.calls[0].brush.color, Rgb(10, 20, 30));
  EXPECT_EQ(canvas.calls[0].pen.style, kPenNull);
  EXPECT_EQ(canvas.calls[0].args, (std::vector<int>{79, 79, 122, 122}));
  EXPECT_FALSE(canvas.calls[1].brush.exists);
  // Erase fills with the background by a plain copy, even when transparent.
  const int t = AddCircle(100, 300, 20, 253, Rgb(10, 20, 30), 128);
  canvas.raster = true;
  canvas.image.Allocate(640, 400);
  canvas.calls.clear();
  Draw(t, kModeErase);
  EXPECT_EQ(canvas.calls[0].name, "Ellipse");
  EXPECT_EQ(canvas.calls[0].brush.color, app.settings.BackColor);
  EXPECT_EQ(canvas.calls[0].rop, 13);
  // In XOR the fill keeps the XOR operation.
  canvas.calls.clear();
  canvas.SetRop(7);
  Draw(i);
  EXPECT_EQ(canvas.calls[0].rop, 7);
  canvas.SetRop(13);
  // "bPaintOR" merges on the screen.
  app.settings.bPaintOR = 1;
  canvas.calls.clear();
  Draw(i);
  EXPECT_EQ(canvas.calls[0].rop, 15);
}

TEST_F(CirclePainter, TransparentFillBlendsOverTheBackground) {
  canvas.raster = true;
  canvas.image.Allocate(640, 400);
  canvas.image.Fill(Rgb(255, 255, 255));
  const int i = AddCircle(100, 300, 20, 253, Rgb(0, 0, 200), 128);
  Draw(i);
  ASSERT_EQ(canvas.Count("WritePixels"), 1);
  const std::uint8_t* centre = canvas.image.At(100, 100);
  EXPECT_NEAR(centre[0], 128, 2);  // white shows through at about half weight
  EXPECT_NEAR(centre[2], 228, 2);
  const std::uint8_t* outside = canvas.image.At(100, 70);
  EXPECT_EQ(outside[0], 255);
  // A black fill keys on white.
  const int black = AddCircle(300, 300, 20, 253, Rgb(0, 0, 0), 1);
  Draw(black);
  EXPECT_LE(canvas.image.At(300, 100)[0], 2);
}

TEST_F(CirclePainter, HugeFillBuildsOnlyTheVisiblePart) {
  // A circle of radius 10^8 pixels covering the view: the old polygon
  // would need about 6 x 10^7 points.
  transform.SetWorldWindow(0, 0, 640, 400, 0);
  const int covering = AddCircle(320, 200, 1e6, 5);  // r = 10^6 px
  Draw(covering);
  ASSERT_EQ(canvas.Count("Polygon"), 1);
  const auto& poly = canvas.calls[0];
  EXPECT_EQ(poly.args.size(), 8u);  // the view's four corners
  canvas.calls.clear();
  const int edge = AddCircle(320, 200 - 1e6 + 100, 1e6, 5);  // edge crosses the view
  Draw(edge);
  ASSERT_EQ(canvas.Count("Polygon"), 1);
  EXPECT_LT(canvas.calls[0].args.size(), 600u);
  EXPECT_GT(canvas.calls[0].args.size(), 20u);
}

using Dispatcher = ViewFixture;

TEST_F(Dispatcher, BlocksShowOnlyWithBlockRect) {
  int frames = 0;
  painter->draw_block_frame = [&](Canvas&, const PrimitiveRecord*, int, const DrawArgs&) { ++frames; };
  PrimitiveRecord block{};
  block.set_type(geometry::OBJ_BLOCK);
  block.set_nrec(1);
  painter->DrawPrimitive(canvas, &block, 1, PlainArgs(1));
  EXPECT_EQ(frames, 0);
  app.settings.BlockRect = 1;
  painter->DrawPrimitive(canvas, &block, 1, PlainArgs(1));
  EXPECT_EQ(frames, 1);
  RecordingCanvas printer;
  printer.printer = true;
  painter->DrawPrimitive(printer, &block, 1, PlainArgs(1));
  EXPECT_EQ(frames, 1);
}

// Pictures obey the print gates on paper and, with "bCopyByPrint", for a
// container; on screen they are always drawn.
TEST_F(Dispatcher, PicturesFollowThePrintGates) {
  int pictures = 0;
  painter->draw_image = [&](Canvas&, const PrimitiveRecord*, int, const DrawArgs&) { ++pictures; };
  PrimitiveRecord image[3]{};
  image[0].set_type(geometry::OBJ_IMAGE);
  image[0].set_nrec(3);
  image[0].set_color(5);
  image[0].set_width(2);
  RecordingCanvas printer;
  printer.printer = true;
  struct Case {
    const char* what;
    int no_white, no_width0, attrib, by_colour;
    std::uint32_t print_colour;
    std::uint16_t colour_width, device_width;
    bool on_paper, for_container, drawn;
  } cases[] = {
      {"gates off", 0, 0, 0, 0, 0xFFFFFF, 0, 0, true, false, true},
      {"white on paper", 1, 0, 0, 0, 0xFFFFFF, 30, 1, true, false, false},
      {"white on screen", 1, 1, 1, 0, 0xFFFFFF, 0, 0, false, false, true},
      {"black on paper", 1, 0, 0, 0, 0x000000, 30, 1, true, false, true},
      {"width 0 by colour", 0, 1, 0, 1, 0, 0, 1, true, false, false},
      {"width by colour", 0, 1, 0, 1, 0, 30, 0, true, false, true},
      {"width 0 by attribute", 0, 1, 1, 0, 0, 30, 0, true, false, false},
      {"width 0, attribute not asked", 0, 1, 0, 0, 0, 30, 0, true, false, true},
      {"container with print colours", 1, 0, 0, 0, 0xFFFFFF, 30, 1, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app.settings.bPrintNoWhite = c.no_white;
    app.settings.bPrintNoWidth0 = c.no_width0;
    app.settings.bPrintNoWidth0Attrib = c.attrib;
    app.settings.bCopyByPrint = c.for_container ? 1 : 0;
    painter->container_draw = c.for_container ? 1 : 0;
    painter->tables().pen_width_by_color = c.by_colour;
    painter->tables().colors[5].print = c.print_colour;
    painter->tables().color_pen_width[5] = c.colour_width;
    painter->tables().width_device[2] = c.device_width;
    pictures = 0;
    painter->DrawPrimitive(c.on_paper ? printer : static_cast<Canvas&>(canvas), image, 3,
                           PlainArgs(1));
    EXPECT_EQ(pictures, c.drawn ? 1 : 0);
  }
}

// A closed, filled polyline on paper and on the screen: filled by the fill
// setting of its target, its marks on the screen only and not over a fill
// there, and left off paper when its print colour is white and the drawing
// says so.
TEST_F(Dispatcher, PolylinesFollowThePrintGatesAndTheirTargetsFill) {
  doc.current_attributes().color = 5;
  const double xs[] = {10, 90, 90, 10, 10}, ys[] = {10, 10, 60, 60, 10};
  PrimitiveRecord square[6];
  const int n = doc.MakePolyline(square, 5, xs, ys, 0, geometry::fields::polyline::kClosed, 3,
                                 0, 0);
  ASSERT_GT(n, 0);
  RecordingCanvas printer;
  printer.printer = true;
  app.settings.PolylineBoxDraw = 1;
  struct Case {
    const char* what;
    bool on_paper;
    int fill_poly, fill_poly_pr, no_white;
    bool filled, stroked, marked;
  } cases[] = {
      {"screen fills", false, 1, 0, 0, true, true, false},
      {"paper fills", false, 0, 1, 0, false, true, true},
      {"on paper, paper fills", true, 0, 1, 0, true, true, false},
      {"on paper, screen fills", true, 1, 0, 0, false, true, false},
      {"white on paper", true, 0, 1, 1, false, false, false},
      {"white on screen", false, 0, 1, 1, false, true, true},
  };
  painter->tables().colors[5].print = 0xFFFFFF;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app.settings.bFillPoly = c.fill_poly;
    app.settings.bFillPolyPr = c.fill_poly_pr;
    app.settings.bPrintNoWhite = c.no_white;
    RecordingCanvas& target = c.on_paper ? printer : canvas;
    target.calls.clear();
    painter->DrawPrimitive(target, square, n, PlainArgs(kModeNormal));
    EXPECT_EQ(target.Count("Polygon") > 0, c.filled);
    EXPECT_EQ(target.Count("LineTo") > 0, c.stroked);
    EXPECT_EQ(target.Count("FillRect") > 0, c.marked);
  }
}

// A package of two lines on layers 1 and 3, drawn in layer order when
// fills are on; the member records are never written.
TEST_F(Dispatcher, PackageWalkUsesLayerOrderAndLeavesRecordsAlone) {
  PrimitiveRecord pkg[3]{};
  pkg[0].set_type(geometry::OBJ_PACKAGE);
  pkg[0].set_nrec(3);
  pkg[0].set_attr(7);
  pkg[0].set_group(9);
  doc.MakeLine(&pkg[1], 0, 10, 10, 10, 0, 0);
  pkg[1].set_attr(1);
  doc.MakeLine(&pkg[2], 0, 20, 10, 20, 0, 0);
  pkg[2].set_attr(3);
  PrimitiveRecord copy[3];
  std::memcpy(copy, pkg, sizeof pkg);
  app.settings.bFillPoly = 1;
  painter->DrawPrimitive(canvas, pkg, 3, PlainArgs(1));
  ASSERT_EQ(canvas.Count("MoveTo"), 2);
  EXPECT_EQ(canvas.calls[0].args[1], 380);  // layer 3 first
  EXPECT_EQ(std::memcmp(copy, pkg, sizeof pkg), 0);
  canvas.calls.clear();
  app.settings.bFillPoly = 0;
  painter->DrawPrimitive(canvas, pkg, 3, PlainArgs(1));
  EXPECT_EQ(canvas.calls[0].args[1], 390);  // record order
  // A count running past what can be read stops at the bound.
  pkg[0].set_nrec(50);
  canvas.calls.clear();
  painter->DrawPrimitive(canvas, pkg, 3, PlainArgs(1));
  EXPECT_EQ(canvas.Count("MoveTo"), 2);
  // Members of a flat package are locked when 2D is not editable.
  painter->kinds.edit3d = 0;
  PrimitiveRecord solid[2]{};
  solid[0].set_type(geometry::OBJ_PACKAGE);
  solid[0].set_nrec(2);
  doc.Make3DLine(&solid[1], 0, 10, 0, 10, 10, 0);
  canvas.calls.clear();
  painter->DrawPrimitive(canvas, solid, 2, PlainArgs(1));
  ASSERT_EQ(canvas.Count("LineTo"), 1);
  EXPECT_EQ(canvas.calls[1].pen.color, MakePaletteColor(app.settings.LockColor));
}

TEST_F(Dispatcher, SelectedDrawsMarksAndEraseLeavesAGap) {
  app.settings.DrawCtrlBoxAll = 1;
  app.settings.CtrlBoxSize = 2;
  const int i = doc.AddLine(10, 10, 50, 10, 0, 0);
  painter->DrawSelected(canvas, Record(i), 1, true);
  EXPECT_EQ(canvas.calls[1].pen.color, MakePaletteColor(app.settings.HighlightColor));
  EXPECT_EQ(canvas.Count("FillRect"), 4 + 4 + 1);  // two hollow squares and a filled one
  canvas.calls.clear();
  painter->DrawSelected(canvas, Record(i), 1, false);
  EXPECT_EQ(canvas.calls.front().name, "FillRect");  // marks first
  EXPECT_EQ(canvas.calls.back().pen.color, MakePaletteColor(app.settings.BackColor));
}

TEST_F(Dispatcher, APlainPolylineMarksItsLineEndsAndArcPoints) {
  app.settings.CtrlBoxSize = 2;
  // A line from (10, 10) to (50, 10), then an arc about (50, 30) of radius
  // 20 from 270 to 90 degrees.
  PrimitiveRecord run[4]{};
  run[0].set_type(geometry::OBJ_POLYLINE);
  run[0].set_nrec(4);
  run[1].set_type(geometry::OBJ_LINE);
  run[1].set_flag(geometry::kFlagMember);
  run[1].set_nrec(1);
  geometry::Set(&run[1], geometry::fields::line::x1, 10.0);
  geometry::Set(&run[1], geometry::fields::line::y1, 10.0);
  geometry::Set(&run[1], geometry::fields::line::x2, 50.0);
  geometry::Set(&run[1], geometry::fields::line::y2, 10.0);
  run[2].set_type(geometry::OBJ_ARC);
  run[2].set_flag(geometry::kFlagMember);
  run[2].set_nrec(2);
  run[3].set_type(geometry::CMARK);
  geometry::Set(&run[2], geometry::fields::circle::x, 50.0);
  geometry::Set(&run[2], geometry::fields::circle::y, 30.0);
  geometry::Set(&run[2], geometry::fields::circle::r, 20.0);
  geometry::Set(&run[2], geometry::fields::circle::sdeg, 270.0);
  geometry::Set(&run[2], geometry::fields::circle::edeg, 90.0);
  const int i = doc.AddPrimitive(4, run);
  ASSERT_GE(i, 0);
  auto filled = [&](int marks) {
    app.settings.DrawCtrlBoxAll = marks;
    canvas.calls.clear();
    painter->DrawSelected(canvas, Record(i), 4, true);
    return canvas.Count("FillRect");
  };
  // Five hollow squares: the line's two ends, the arc's start, end and
  // middle.
  EXPECT_EQ(filled(1) - filled(0), 5 * 4);
}

TEST_F(Dispatcher, EllipsesMarkTheirCentreAndAxisEndsOrArcPoints) {
  app.settings.CtrlBoxSize = 2;
  const int ellipse = doc.AddEllipse(100, 100, 40, 20, 30, 0, 0);
  const int arc = doc.AddEllipticArc(100, 100, 40, 20, 30, 0, 90, 0, 0);
  ASSERT_GE(ellipse, 0);
  ASSERT_GE(arc, 0);
  for (const auto& [index, hollow] : {std::pair{ellipse, 4}, std::pair{arc, 3}}) {
    // A named copy: clang 14 lets no lambda capture a structured binding.
    const int figure = index;
    auto filled = [&](int marks) {
      app.settings.DrawCtrlBoxAll = marks;
      canvas.calls.clear();
      painter->DrawSelected(canvas, Record(figure), 2, true);
      return canvas.Count("FillRect");
    };
    // The filled centre is one rectangle, each hollow mark four.
    EXPECT_EQ(filled(1) - filled(0), 1 + hollow * 4) << hollow;
  }
}

TEST_F(Dispatcher, DrawOrEraseMergesAndUndoRecordsLookLocked) {
  doc.current_attributes().color = 3;
  const int i = doc.AddLine(0, 0, 10, 10, 0, 0);
  app.settings.bDrawOR = 1;
  painter->DrawOrErase(canvas, Record(i), 1, true);
  EXPECT_EQ(canvas.calls[1].rop, 15);
  EXPECT_EQ(canvas.rop(), 13);
  canvas.calls.clear();
  painter->DrawOrErase(canvas, Record(i), 1, false);
  EXPECT_EQ(canvas.calls[1].rop, 13);
  EXPECT_EQ(canvas.calls[1].pen.color, MakePaletteColor(app.settings.BackColor));
  canvas.calls.clear();
  painter->DrawUndoRecord(canvas, Record(i), 1);
  EXPECT_EQ(canvas.calls[1].pen.color, MakePaletteColor(app.settings.LockColor));
}

TEST_F(Dispatcher, ThreeDimensionalPath) {
  transform.m_nProjection = kAxonometric;
  transform.m_EyeX = 0; transform.m_EyeY = 0; transform.m_EyeZ = 1000;  // looking down
  transform.SetupProjection({0, 0, 0, 640, 400, 0});
  transform.SetWorldWindow(0, 0, 640, 400, 0);
  const int point = doc.AddPoint(100, 300, 0, 0);
  const int circle = AddCircle(100, 300, 10);
  const int line = doc.AddLine(0, 10, 100, 10, 0, 0);
  Draw(point);
  EXPECT_EQ(canvas.Count("LineTo"), 4);  // the dot, projected like a plan
  canvas.calls.clear();
  Draw(circle);
  EXPECT_GT(canvas.Count("LineTo"), 4);  // the circle's outline, through its 3D form
  canvas.calls.clear();
  int converted = 0;
  painter->convert_to_3d = [&](const PrimitiveRecord*, int, geometry::RecordBuffer*) {
    ++converted;
    return false;
  };
  Draw(circle);
  EXPECT_EQ(converted, 1);
  EXPECT_TRUE(canvas.calls.empty());  // no 3D form, nothing drawn
  painter->convert_to_3d = nullptr;
  Draw(line);
  EXPECT_EQ(canvas.Count("LineTo"), 1);
  painter->hidden_line = 1;
  canvas.calls.clear();
  Draw(point);
  Draw(line);
  EXPECT_TRUE(canvas.calls.empty());  // the hidden-line display draws everything
}

// In a 3D projection plan primitives are drawn as their 3D form without
// any hook set by the caller: a line with a thickness as the four edges of
// its wall face, one without as a single edge; a polyline with a
// thickness as its walls and its top and bottom.
TEST_F(Dispatcher, PlanPrimitivesShowTheir3DFormInAProjection) {
  transform.m_nProjection = kAxonometric;
  transform.m_EyeX = 1000; transform.m_EyeY = -1000; transform.m_EyeZ = 1000;
  transform.SetupProjection({0, 0, 0, 640, 400, 300});
  transform.SetWorldWindow(0, 0, 640, 400, 0);
  const double xs[] = {0, 100, 100, 0, 0}, ys[] = {0, 0, 100, 100, 0};
  geometry::PrimitiveRecord square[6];
  const int n = doc.MakePolyline(square, 5, xs, ys, 0, geometry::fields::polyline::kClosed, 0, 0, 50);
  ASSERT_GT(n, 0);
  const struct {
    const char* name;
    int index;
    int edges;
  } cases[] = {
      {"a flat line", doc.AddLine(0, 10, 100, 10, 0, 0), 1},
      {"a line 300 thick", doc.AddLine(0, 10, 100, 10, 0, 300), 4},
      {"a closed square 50 thick", doc.AddPrimitive(n, square), 4 * 4 + 4 + 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GE(c.index, 0);
    canvas.calls.clear();
    Draw(c.index);
    EXPECT_EQ(canvas.Count("LineTo"), c.edges);
  }
}

TEST_F(Dispatcher, MarkBehindThePerspectiveEyeIsNotDrawn) {
  transform.m_nProjection = kPerspective;
  transform.m_EyeX = 0; transform.m_EyeY = -1000; transform.m_EyeZ = 0;
  transform.SetupProjection({-100, -100, -100, 100, 100, 100});
  transform.ZoomExtents3D({-100, -100, -100, 100, 100, 100});
  painter->DrawMarkAt(canvas, 0, -2000, 0, true, 1);
  EXPECT_TRUE(canvas.calls.empty());
  painter->DrawMarkAt(canvas, 0, 0, 0, true, 1);
  EXPECT_EQ(canvas.Count("FillRect"), 1);
}

}  // namespace
}  // namespace view
