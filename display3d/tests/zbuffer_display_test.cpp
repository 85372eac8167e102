#include "display3d/zbuffer_display.h"

#include <gtest/gtest.h>

#include "app/app_settings.h"
#include "display3d/display_services.h"
#include "document/orvane_doc.h"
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
