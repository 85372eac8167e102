#include "view/qt/drawing_view.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QFocusEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>

#include <functional>
#include <limits>
#include <memory>

#include "document/attribute_tables.h"
#include "document/expanded_copy.h"
#include "document/paper.h"
#include "fileio/native_drawing.h"
#include "view/input/view_host.h"
#include "view/qt/drawing_view_input.h"
#include "view/qt/drawing_view_picking.h"
#include "view/render/view_furniture.h"
#include "view/tests/app_view_fixture.h"

namespace view {
namespace {

class DrawingViewTest : public AppViewFixture {
 protected:
  void SetUp() override {
    view = std::make_unique<DrawingView>(app, doc);
    view->resize(400, 300);
    view->show();
    Drain();
    view->transform().SetScreenRect(0, 0, 400, 300);
    view->transform().SetWorldWindow(0, 0, 400, 300, 0);
  }
  void TearDown() override { view.reset(); }
  bool Dark(int x, int y) const { return qRed(view->backing_image().pixel(x, y)) < 128; }
  void Drain() {
    for (int i = 0; i < 10000 && view->IsPassRunning(); ++i) QCoreApplication::processEvents();
  }
  std::unique_ptr<DrawingView> view;
};

TEST_F(DrawingViewTest, FullRepaintPaintsTheDrawingIntoTheBackingImage) {
  doc.AddLine(10, 150, 300, 150, 0, 0);  // pixel row 150
  view->InvalidateView();
  EXPECT_TRUE(view->IsPassRunning());
  Drain();
  EXPECT_FALSE(view->IsPassRunning());
  EXPECT_TRUE(Dark(100, 150));
  EXPECT_FALSE(Dark(100, 151));
  EXPECT_FALSE(Dark(5, 150));
  // Value 2 of the update settings reloads first and is kept.
  int reloads = 0;
  view->reload_images = [&] {
    EXPECT_EQ(app.settings.nImageUpdate, 0);
    ++reloads;
  };
  view->InvalidateView();
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(app.settings.nImageUpdate, 2);
  Drain();
}

// A host of its own: the application's answers, with a background colour
// that the application's settings do not hold.
class TintedHost : public ViewHost {
 public:
  explicit TintedHost(COrvaneApp& app) : app_(app) {}
  ColorValue back = MakePaletteColor(Rgb(0, 0, 255));
  int mode3d_set = -1;

  WindowSettings ViewWindowSettings() const override {
    WindowSettings s = app_.ViewWindowSettings();
    s.BackColor = back;
    return s;
  }
  void SetMode3D(int mode) override { mode3d_set = mode; }
  void ReloadChangedReferences(const std::function<void()>& overlays,
                               const std::function<void()>& symbols,
                               const std::function<void()>& images) override {
    app_.ReloadChangedReferences(overlays, symbols, images);
  }
  void RemakeColorPens() override { app_.RemakeColorPens(); }
  document::LinkedFileCaches* LinkedFiles() override { return app_.LinkedFiles(); }
  GridSources GridSourcesOf(const document::COrvaneDoc& doc) const override {
    return app_.GridSourcesOf(doc);
  }
  std::unique_ptr<PrimitivePainter> MakePainter(const ViewTransform& transform,
                                                const DrawingTables& tables) override {
    return app_.MakePainter(transform, tables);
  }
  void PaintPreview(const FilePreview& preview, Canvas& canvas, int width, int height) override {
    app_.PaintPreview(preview, canvas, width, height);
  }
  std::unique_ptr<input::ViewInputApp> MakeInputApp() override { return app_.MakeInputApp(); }
  std::unique_ptr<input::ViewInputFrame> MakeInputFrame() override {
    return app_.MakeInputFrame();
  }
  command::CommandFrame* ViewFrame() override { return app_.ViewFrame(); }
  command::CCommand* RunningCommand() const override { return app_.RunningCommand(); }

 private:
  COrvaneApp& app_;
};

TEST_F(AppViewFixture, TheViewPaintsWithTheSettingsOfItsOwnHost) {
  TintedHost host(app);
  app.settings.BackColor = MakePaletteColor(Rgb(255, 255, 255));
  DrawingView view(host, doc);
  view.resize(200, 100);
  view.show();
  auto repaint = [&] {
    view.InvalidateView();
    for (int i = 0; i < 10000 && view.IsPassRunning(); ++i) QCoreApplication::processEvents();
  };
  repaint();
  EXPECT_EQ(view.backing_image().pixel(5, 5), qRgb(0, 0, 255));
  // A setting changed in the host is seen by the next repaint.
  host.back = MakePaletteColor(Rgb(0, 128, 0));
  repaint();
  EXPECT_EQ(view.backing_image().pixel(5, 5), qRgb(0, 128, 0));
  // The "3D Mode" a new plan drawing's view chooses goes to its host.
  app.settings.Mode3D = 1;
  InitialWindowInput input;
  input.path = "plan.mpz";
  view.InitialUpdate(input);
  EXPECT_EQ(host.mode3d_set, 0);
  EXPECT_EQ(app.settings.Mode3D, 1);
}

TEST_F(DrawingViewTest, MousePressStopsTheRedrawAndIsConsumed) {
  app.settings.HighLight = 1;
  app.settings.nESCCheck = 1;
  for (int k = 0; k < 200; ++k) doc.AddLine(0, k, 400, k, 0, 0);
  const int sel = doc.AddLine(0, 299, 400, 299, 0, 0);
  doc.RecordAt(sel)->set_flag(geometry::kFlagSelected);
  doc.set_selected_count(1);
  view->slice_records = 5;
  view->slice_milliseconds = 0;
  view->InvalidateView();
  QCoreApplication::processEvents();
  ASSERT_TRUE(view->IsPassRunning());
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(view.get(), &press);
  EXPECT_TRUE(press.isAccepted());
  EXPECT_FALSE(view->IsPassRunning());
  EXPECT_FALSE(Dark(100, 1));     // the selection is not drawn after a stop
  EXPECT_FALSE(Dark(100, 250));   // nor the rest
  // Another key goes on; Escape stops.
  view->InvalidateView();
  QCoreApplication::processEvents();
  QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  QCoreApplication::sendEvent(view.get(), &other);
  EXPECT_TRUE(view->IsPassRunning());
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(view.get(), &escape);
  EXPECT_FALSE(view->IsPassRunning());
  // Left alone, the pass ends with the selection on top.
  view->slice_records = 2000;
  view->RedrawNow();
  EXPECT_TRUE(Dark(100, 1));
}

TEST_F(DrawingViewTest, ResizeKeepsTopLeftAndScale) {
  ViewTransform& t = view->transform();
  t.SetWorldWindow(100, 100, 500, 400, 0);
  double x0, y0;
  t.ScreenToWorld(0, 0, &x0, &y0, 0);
  const double scale = t.m_ScaleX;
  view->resize(600, 200);
  double x1, y1;
  t.ScreenToWorld(0, 0, &x1, &y1, 0);
  EXPECT_NEAR(x1, x0, 1e-9);
  EXPECT_NEAR(y1, y0, 1e-9);
  EXPECT_NEAR(t.m_ScaleX, scale, 1e-12);
  EXPECT_EQ(view->backing_image().width(), 600);
  Drain();
}

TEST_F(DrawingViewTest, InitialWindowFallsBackToThePaper) {
  InitialWindowInput in;
  in.header_version = 1;
  in.nUse3d = 0;
  in.header_window = {0, 0, std::numeric_limits<double>::quiet_NaN(), 10};
  in.paper_origin_x = 0;
  in.paper_origin_y = 300;
  in.paper_width = 4;
  in.paper_height = 3;
  in.drawing_scale = 0.01;  // paper of 400 x 300
  view->InitialUpdate(in);
  const ViewTransform& t = view->transform();
  EXPECT_NEAR(t.m_WinWidth, 440, 1e-9);  // enlarged by 1.1
  EXPECT_NEAR(t.m_WinCenterX, 200, 1e-9);
  EXPECT_NEAR(t.m_WinCenterY, 150, 1e-9);
  EXPECT_EQ(view->history().next, 1);
  EXPECT_NEAR(view->history().ring[0].x1(), t.m_WinXMin, 1e-9);
  Drain();
}

TEST_F(DrawingViewTest, EachDrawingPaintsInItsOwnColours) {
  // Two drawings whose colour 1 differs; the pens of the first must not
  // paint the second.
  document::COrvaneDoc other;
  other.InitDrawingData(100);
  auto set_colour = [](document::COrvaneDoc& d, ColorValue rgb) {
    d.color_table()[1].Set<std::uint32_t>(document::color_entry::kColor, rgb);
  };
  set_colour(doc, Rgb(255, 0, 0));
  set_colour(other, Rgb(0, 0, 255));
  doc.current_attributes().color = 1;
  other.current_attributes().color = 1;
  doc.AddLine(10, 150, 300, 150, 0, 0);
  other.AddLine(10, 150, 300, 150, 0, 0);
  DrawingView second(app, other);
  second.resize(400, 300);
  second.transform().SetScreenRect(0, 0, 400, 300);
  second.transform().SetWorldWindow(0, 0, 400, 300, 0);
  view->RedrawNow();
  second.RedrawNow();
  EXPECT_EQ(view->backing_image().pixel(100, 150), qRgb(255, 0, 0));
  EXPECT_EQ(second.backing_image().pixel(100, 150), qRgb(0, 0, 255));
  // A single drawing after the other view painted, once this one has the
  // focus again.
  QFocusEvent focus(QEvent::FocusIn);
  QCoreApplication::sendEvent(view.get(), &focus);
  view->DrawOrErase(doc.records() + doc.used_count() - 1, true);
  EXPECT_EQ(view->backing_image().pixel(100, 150), qRgb(255, 0, 0));
}

TEST_F(DrawingViewTest, NewViewReadsTheDrawingsHeaderBlock) {
  std::uint8_t* header = doc.header_block();
  ASSERT_NE(header, nullptr);
  namespace le = geometry::le;
  le::Store<std::uint16_t>(header + 34, 4);
  le::Store<std::int32_t>(header + 84, 1);
  const double window[4] = {100, 50, 500, 350};
  for (int i = 0; i < 4; ++i) le::Store<double>(header + 288 + 8 * i, window[i]);
  le::Store<std::int32_t>(header + 624, 1);  // grid on
  app.settings.nUse3d = 0;
  app.settings.DefLightVz = 0.5;
  DrawingViewValues drawing;
  drawing.grid.spacing_x = 300;
  view->InitialUpdate(drawing, "plan.jww");
  const ViewTransform& t = view->transform();
  EXPECT_NEAR(t.m_WinXMin, 100, 1e-9);
  EXPECT_NEAR(t.m_WinYMax, 350, 1e-9);
  EXPECT_EQ(t.grid.on, 1);
  EXPECT_EQ(t.m_bDrafter, 0);
  EXPECT_DOUBLE_EQ(t.grid.spacing_x, 300);
  EXPECT_DOUBLE_EQ(t.m_LightDir[2], 0.5);
  EXPECT_EQ(view->history().next, 1);
  Drain();
}

TEST_F(DrawingViewTest, XorFeedbackAroundPaints) {
  int erased = 0, restored = 0;
  view->erase_feedback = [&](Canvas&) { ++erased; };
  view->restore_feedback = [&] { ++restored; };
  struct Case {
    bool shown, clear;
    int erased;
  } cases[] = {{true, false, 1}, {true, true, 0}, {false, false, 0}};
  for (const Case& c : cases) {
    erased = restored = 0;
    view->xor_shown = c.shown;
    view->RedrawNow(0, c.clear);
    EXPECT_EQ(erased, c.erased) << c.shown << c.clear;
    EXPECT_EQ(restored, 1);
    EXPECT_FALSE(view->xor_shown);
  }
}

TEST_F(DrawingViewTest, TheDocumentDrawsThroughTheView) {
  const int i = doc.AddLine(10, 100, 300, 100, 0, 0);
  view->DrawOrEraseAt(i, true);
  EXPECT_TRUE(Dark(50, 200));
  view->DrawOrEraseAt(i, false);
  EXPECT_FALSE(Dark(50, 200));
  view->DrawBoxMarker(50, 50, 0, 150, 120, 0, 1);
  bool any = false;
  for (int x = 50; x < 150; ++x) any = any || Dark(x, 250);
  EXPECT_TRUE(any);  // the dotted frame's bottom edge
}


// The view's input reaches the picking with the application's settings as
// they are at the moment of the click.
TEST_F(DrawingViewTest, ClicksSnapAndRectanglesSelectThroughThePicking) {
  const int line = doc.AddLine(100, 100, 200, 100, 0, 0);
  DrawingViewPicking& picking = view->picking();
  command::Point3d out;
  int kind = -1;
  app.settings.SnapMode = 1;  // end points
  ASSERT_TRUE(picking.SnapPoint({195, 104, 0}, &out, &kind));
  EXPECT_DOUBLE_EQ(out.x, 200);
  EXPECT_DOUBLE_EQ(out.y, 100);
  app.settings.SnapMode = 5;  // mid points, taken at the next click
  ASSERT_TRUE(picking.SnapPoint({140, 102, 0}, &out, &kind));
  EXPECT_DOUBLE_EQ(out.x, 150);
  // The pick radius follows "SearchDot": 30 pixels reach the line, 2 do not.
  int member = 0;
  EXPECT_EQ(picking.PickEntityAt(150, 110, &member), line);
  app.settings.SearchDot = 2;
  EXPECT_EQ(picking.PickEntityAt(150, 110, &member), -1);
  // A window around the line selects it.
  EXPECT_EQ(picking.Select(input::Selector::kWindow, {90, 90}, {210, 110}, 0, 0), 1);
  EXPECT_TRUE(doc.RecordAt(line)->flag() & geometry::kFlagSelected);
  // The view's input uses the same services.
  EXPECT_EQ(view->input().PickEntityAt(150, 100, &member), line);
}


// Commands that take a value from the figure under the cursor (a height, a
// text size) read the member of a package that was hit, which the view's
// fuller pick reports beside the package.
TEST_F(DrawingViewTest, PickInAPackageReportsTheMemberHit) {
  std::vector<geometry::PrimitiveRecord> package(3);
  package[0].set_type(geometry::OBJ_PACKAGE);
  package[0].set_nrec(3);
  doc.MakeLine(&package[1], 100, 100, 200, 100, 10, 0);
  doc.MakeLine(&package[2], 100, 300, 200, 300, 70, 0);
  const int head = doc.AddPrimitive(3, package.data());
  ASSERT_GE(head, 0);
  command::CommandPicks& picks = view->picking();
  int member = -1;
  EXPECT_EQ(picks.PickEntity({150, 302}, &member), head);
  EXPECT_EQ(member, head + 2);
  EXPECT_EQ(picks.PickEntity({150, 98}, &member), head);
  EXPECT_EQ(member, head + 1);
  const int line = doc.AddLine(500, 500, 600, 500, 0, 0);
  EXPECT_EQ(picks.PickEntity({550, 502}, &member), line);
  EXPECT_EQ(member, -1);
}

TEST_F(DrawingViewTest, ShownGridIsPaintedAtItsSpacing) {
  // One drawing unit a pixel: dots every 50 pixels, none between.
  doc.page_settings().length_unit_factor = 1.0;
  view->transform().grid.on = 1;
  view->transform().grid.color = 0x000000;
  view->transform().grid.spacing_x = view->transform().grid.spacing_y = 50;
  view->InvalidateView();
  Drain();
  const QImage& image = view->backing_image();
  int dots = 0, between = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qRed(image.pixel(x, y)) < 128) ++(x % 50 == 0 ? dots : between);
  EXPECT_GT(dots, 20);
  EXPECT_EQ(between, 0);
}

TEST_F(DrawingViewTest, OriginMarkIsPaintedWhenTheDrawingShowsIt) {
  doc.page_settings().origin_x = 200;
  doc.page_settings().origin_y = 150;
  auto dark_near_origin = [&] {
    const QImage& image = view->backing_image();
    int dark = 0;
    for (int y = 130; y < 170; ++y)
      for (int x = 180; x < 220; ++x) dark += qRed(image.pixel(x, y)) < 128;
    return dark;
  };
  view->InvalidateView();
  Drain();
  EXPECT_EQ(dark_near_origin(), 0);
  doc.page_settings().origin_mark = 1;
  view->InvalidateView();
  Drain();
  EXPECT_GT(dark_near_origin(), 10);
}

// The paper frame, the print range and the axis icon follow the drawing's
// own settings.
class DrawingViewFurnitureTest : public DrawingViewTest {
 protected:
  void SetUp() override {
    DrawingViewTest::SetUp();
    // A sheet from (50, 50) to (350, 250) at one pixel a unit.
    document::PageSettings& page = doc.page_settings();
    page.drawing_scale = 1;
    page.paper_width = 300;
    page.paper_height = 200;
    page.paper_origin_x = 50;
    page.paper_origin_y = 250;
    document::UpdatePaperFrame(doc);
    app.settings.WakuColor = Rgb(0, 160, 0);
    view->drawing_settings = [this] { return &settings; };
  }
  bool Green(int x, int y) const {
    const QRgb p = view->backing_image().pixel(x, y);
    return qGreen(p) > 120 && qRed(p) < 60 && qBlue(p) < 60;
  }
  // Frame-coloured pixels in a pixel column from y0 to y1.
  int GreenInColumn(int x, int y0, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y) n += Green(x, y);
    return n;
  }
  int InkInCorner() const {
    const QImage& image = view->backing_image();
    int n = 0;
    for (int y = image.height() - 80; y < image.height(); ++y)
      for (int x = 0; x < 80; ++x) n += image.pixel(x, y) != qRgb(255, 255, 255);
    return n;
  }
  fileio::DrawingSettings settings;
};

TEST_F(DrawingViewFurnitureTest, PaperFrameInTheFrameColourWhileTheDrawingShowsIt) {
  view->RedrawNow();
  int px, py;
  view->transform().WorldToScreen(50, 150, &px, &py, 0);
  EXPECT_TRUE(Green(px, py));
  EXPECT_GT(GreenInColumn(px, 60, 240), 170);  // the left edge, solid
  settings.frame_shown = 0;
  view->RedrawNow();
  EXPECT_EQ(GreenInColumn(px, 60, 240), 0);
  // Without the drawing's settings (a window of no file) nothing is drawn.
  settings.frame_shown = 1;
  view->drawing_settings = nullptr;
  view->RedrawNow();
  EXPECT_EQ(GreenInColumn(px, 60, 240), 0);
}

TEST_F(DrawingViewFurnitureTest, PrintRangeEdgesSolidAndTheFrameDotted) {
  settings.print_range_on = 1;
  const double range[4] = {100, 100, 200, 200};
  std::copy(range, range + 4, settings.print_range);
  view->RedrawNow();
  int fx, rx, py;
  view->transform().WorldToScreen(50, 150, &fx, &py, 0);
  view->transform().WorldToScreen(100, 150, &rx, &py, 0);
  EXPECT_GT(GreenInColumn(rx, 110, 190), 75);  // the range's left edge
  const int dotted = GreenInColumn(fx, 60, 240);
  EXPECT_GT(dotted, 20);
  EXPECT_LT(dotted, 150);
  // The drawing's own frame colour when the application says so; erasing
  // leaves the background.
  app.settings.bUseDocWakuColor = 1;
  settings.frame_color = Rgb(200, 0, 0);
  view->RedrawNow();
  EXPECT_EQ(GreenInColumn(rx, 110, 190), 0);
  EXPECT_EQ(qRed(view->backing_image().pixel(rx, py)), 200);
  view->DrawPaperFrame(true);
  EXPECT_EQ(view->backing_image().pixel(rx, py), qRgb(255, 255, 255));
}

TEST_F(DrawingViewFurnitureTest, AxisIconInThreeDViewsWhenTheDrawingShowsIt) {
  struct Case {
    int projection;
    int shown;
    bool ink;
  } cases[] = {
      {kSouth, 1, true}, {kSouth, 0, false}, {kPlan2D, 1, false}, {kEast, 1, true}};
  settings.frame_shown = 0;
  for (const Case& k : cases) {
    view->transform().m_nProjection = k.projection;
    settings.axis_icon_shown = k.shown;
    view->RedrawNow();
    EXPECT_EQ(InkInCorner() > 20, k.ink) << k.projection << " " << k.shown;
  }
  // The letters stand on the positive ends: "Z" above the upper end of the
  // upright axis, at 36 pixels from the left and 60 from the bottom.
  view->transform().m_nProjection = kSouth;
  settings.axis_icon_shown = 1;
  view->RedrawNow();
  const QImage& image = view->backing_image();
  int letter = 0;
  for (int y = image.height() - 74; y < image.height() - 62; ++y)
    for (int x = 30; x < 43; ++x) letter += image.pixel(x, y) != qRgb(255, 255, 255);
  EXPECT_GT(letter, 3);
}

TEST_F(DrawingViewFurnitureTest, LightsDrawByTheDrawingsLightTable) {
  settings.frame_shown = 0;
  doc.AddLight(100, 150, 0, 300, 150, 0, 3);
  // Slot 3 a point light: its green dot without the blue line.
  doc.reference_expansion().tables.light(3)[36] = 2;
  view->RedrawNow();
  EXPECT_TRUE(Green(100, 150));
  EXPECT_EQ(view->backing_image().pixel(200, 150), qRgb(255, 255, 255));
  // A spot light: the line to its target.
  doc.reference_expansion().tables.light(3)[36] = 4;
  view->RedrawNow();
  EXPECT_EQ(view->backing_image().pixel(200, 150), qRgb(0, 0, 255));
}

TEST_F(DrawingViewFurnitureTest, TheFrameSnapsOnlyWhileShown) {
  app.settings.SnapMode = 1;  // end points
  command::Point3d out;
  int kind = -1;
  ASSERT_TRUE(view->picking().SnapPoint({346, 246, 0}, &out, &kind));
  EXPECT_DOUBLE_EQ(out.x, 350);
  EXPECT_DOUBLE_EQ(out.y, 250);
  settings.frame_shown = 0;
  EXPECT_FALSE(view->picking().SnapPoint({346, 246, 0}, &out, &kind));
}

}  // namespace
}  // namespace view
