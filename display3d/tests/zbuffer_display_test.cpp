#include "display3d/zbuffer_display.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "app/app_settings.h"
#include "display3d/display_services.h"
#include "display3d/tests/face_records.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"
#include "view/recording_canvas.h"

namespace display3d {
namespace {

TEST(ZBufferDisplay, SettingsAndLightReachTheRenderer) {
  AppSettings s;
  s.bHSColor = 0;
  s.bHSBackface = 0;
  s.bZbufShadow = 1;
  s.ZbufShadowRatio = 0.25;
  s.bZbufFirst = 0;
  s.nZbufPrintPixel = 6;
  s.nView2D = 0;
  s.nView3D = 1;
  view::ViewTransform v;
  v.m_LightDir = {0, 0.6, 0.8};
  CZBufferRenderer z;
  ConfigureForView(z, s, v);
  EXPECT_EQ(z.colour_on, 0);
  EXPECT_EQ(z.back_faces_hidden, 0);
  EXPECT_EQ(z.shadows_on, 1);
  EXPECT_EQ(z.shadow_ratio, 0.25);
  EXPECT_EQ(z.prepass_on, 0);
  EXPECT_EQ(z.printer_cell_size, 6);
  EXPECT_EQ(z.view_2d, 0);
  EXPECT_EQ(z.view_3d, 1);
  EXPECT_EQ(z.light, v.m_LightDir);
  // A cell size of nothing would make no picture: one pixel per cell.
  s.nZbufPrintPixel = 0;
  ConfigureForView(z, s, v);
  EXPECT_EQ(z.printer_cell_size, 1);
}

// A picture too large for its buffers shows the failure box with OK only,
// draws nothing and leaves the drawing as it was.
TEST(ZBufferDisplay, BufferFailureShowsTheBoxAndDrawsNothing) {
  platform::RecordingUserServices user;
  platform::SetUserServices(&user);
  document::COrvaneDoc doc;
  ASSERT_EQ(doc.InitDrawingData(), 1);
  const double xs[] = {0, 10, 10, 0}, ys[] = {0, 0, 10, 0}, zs[] = {0, 0, 0, 0};
  ASSERT_GE(doc.Add3DPolyline(4, xs, ys, zs, 1), 0);
  const int used = doc.used_count();
  view::ViewTransform v;
  v.SetScreenRect(0, 0, 3000000, 3000000);
  v.m_nProjection = view::kAxonometric;
  view::RecordingCanvas canvas;
  canvas.raster = true;
  EXPECT_EQ(DrawZBufferView(doc, v, canvas, AppSettings{}, nullptr),
            RenderResult::kNoDepthBuffer);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text, "Failed to Initialize Z Buffer !!\nQuit to display image.");
  EXPECT_EQ(user.messages[0].style, platform::kMbOk);
  EXPECT_TRUE(canvas.calls.empty());
  EXPECT_FALSE(doc.IsReferenceExpansionActive());
  EXPECT_EQ(doc.used_count(), used);
  platform::SetUserServices(nullptr);
}

// The stop probe lets events through while the picture is drawn: a line
// an automation client draws meanwhile goes into the drawing itself, not
// into a copy thrown away at the end, and the picture is the one an
// undisturbed paint of the drawing gives.
TEST(ZBufferDisplay, AnEditDuringThePaintStaysInTheDrawing) {
  document::COrvaneDoc doc;
  ASSERT_EQ(doc.InitDrawingData(), 1);
  doc.color_table()[3].Set<std::uint32_t>(document::color_entry::kColor, 0x0000C8u);
  doc.current_attributes().color = 3;
  const std::vector<geometry::PrimitiveRecord> face =
      Face(doc, {{0, 0, 0}, {20, 0, 0}, {20, 20, 0}, {0, 20, 0}});
  ASSERT_GE(doc.AddPrimitive(static_cast<int>(face.size()), face.data()), 0);
  view::ViewTransform v;
  v.SetScreenRect(0, 0, 20, 20);
  v.SetWorldWindow(0, 0, 20, 20, 0);
  v.m_nProjection = view::kPlan2D;
  AppSettings settings;
  settings.bZbufFirst = 0;
  const auto paint = [&](std::function<bool()> probe) {
    view::RecordingCanvas canvas({0, 0, 20, 20});
    canvas.raster = true;
    canvas.image.Allocate(20, 20);
    canvas.image.Fill(0x123456u);
    EXPECT_EQ(DrawZBufferView(doc, v, canvas, settings, std::move(probe)), RenderResult::kDrawn);
    return canvas.image.pixels;
  };
  const std::vector<std::uint8_t> undisturbed = paint(nullptr);
  // The face is in the picture: its middle is not the background.
  view::RgbImage background;
  background.Allocate(1, 1);
  background.Fill(0x123456u);
  const std::size_t middle = (10 * 20 + 10) * 3;
  ASSERT_EQ(undisturbed.size(), 20u * 20u * 3u);
  ASSERT_NE(std::vector<std::uint8_t>(undisturbed.begin() + middle, undisturbed.begin() + middle + 3),
            background.pixels);

  const int used = doc.used_count();
  doc.current_attributes().layer = 6;
  doc.current_attributes().color = 4;
  int drawn = -1;
  const std::vector<std::uint8_t> disturbed = paint([&] {
    if (drawn < 0) {
      doc.BeginUndoStep();
      drawn = doc.AddLine(2.5, 3.25, 17.75, 3.25, 0, 0);
      doc.MarkPrimitiveCreated(drawn);
    }
    return false;
  });
  EXPECT_FALSE(doc.IsReferenceExpansionActive());
  ASSERT_GE(drawn, 0) << "the probe was never asked";
  EXPECT_EQ(doc.used_count(), used + 1);
  const geometry::PrimitiveRecord& line = *doc.RecordAt(drawn);
  EXPECT_TRUE(geometry::IsLive(line));
  EXPECT_EQ(line.type(), geometry::OBJ_LINE);
  EXPECT_EQ(line.layer(), 6);
  EXPECT_EQ(line.color(), 4);
  EXPECT_EQ(disturbed, undisturbed);
  // The line is the user's to undo, as any other.
  doc.OnEditUndo();
  EXPECT_FALSE(geometry::IsLive(*doc.RecordAt(drawn)));
}

// A printed page: every cell of the picture is a square of the cell size
// on the page, in the colour the print gives the drawing's colour (here
// face-on to the light, so unshaded), not in the drawing's own.
TEST(ZBufferDisplay, APrintedPageTakesItsCellsAndItsColours) {
  document::COrvaneDoc doc;
  ASSERT_EQ(doc.InitDrawingData(), 1);
  doc.color_table()[3].Set<std::uint32_t>(document::color_entry::kColor, 0x0000C8u);
  doc.current_attributes().color = 3;
  const std::vector<geometry::PrimitiveRecord> face =
      Face(doc, {{-5, -5, 0}, {25, -5, 0}, {25, 25, 0}, {-5, 25, 0}});
  ASSERT_GE(doc.AddPrimitive(static_cast<int>(face.size()), face.data()), 0);
  std::vector<std::uint32_t> colours(256, 0);
  colours[3] = 0x336699u;
  constexpr int kCell = 3;
  // The page's transform in cells: 10 x 10 cells (11 x 11 in the picture,
  // whose last row and column lie outside the window).
  view::ViewTransform cells;
  cells.SetScreenRect(0, 0, 10, 10);
  cells.SetWorldWindow(0, 0, 20, 20, 0);
  cells.m_nProjection = view::kPlan2D;
  cells.m_LightDir = {0, 0, 1};
  view::RecordingCanvas page({0, 0, 11 * kCell, 11 * kCell});
  page.printer = true;
  page.raster = true;
  page.image.Allocate(11 * kCell, 11 * kCell);
  page.image.Fill(0xFFFFFFu);
  EXPECT_EQ(DrawZBufferPrint(doc, cells, page, AppSettings{}, kCell, colours.data()), RenderResult::kDrawn);
  // The cells inside the window's edges, each 3 x 3 pixels.
  for (int y = kCell; y < 10 * kCell; ++y)
    for (int x = 0; x < 10 * kCell; ++x) {
      const std::uint8_t* p = page.image.At(x, y);
      ASSERT_EQ((std::vector<int>{p[0], p[1], p[2]}), (std::vector<int>{0x99, 0x66, 0x33})) << x << ", " << y;
    }
}

TEST(ZBufferDisplay, ServicesReportTheirSwitches) {
  DisplayServices d;
  std::vector<std::pair<view::navigation::HiddenSurfaceMethod, bool>> told;
  d.on_switched = [&](view::navigation::HiddenSurfaceMethod m, bool on) { told.emplace_back(m, on); };
  using M = view::navigation::HiddenSurfaceMethod;
  d.SetMethodOn(M::kZBuffer, true);
  EXPECT_TRUE(d.MethodOn(M::kZBuffer));
  EXPECT_FALSE(d.MethodOn(M::kBsp));
  d.SetMethodOn(M::kZBuffer, false);
  EXPECT_FALSE(d.MethodOn(M::kZBuffer));
  ASSERT_EQ(told.size(), 2u);
  EXPECT_TRUE(told[0].second);
  EXPECT_FALSE(told[1].second);
  // Without a drawing there is no tree to build.
  EXPECT_FALSE(d.BuildHiddenSurfaceTree());
}

}  // namespace
}  // namespace display3d
