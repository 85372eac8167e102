#include "view/new_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "geometry/primitive_record.h"

namespace view {
namespace {

constexpr Box3 kBox{0, 0, 0, 1000, 1000, 1000};
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A saved drawing's header: version 4, the given revision, a window, a
// projection kind with its camera, and both on-flags set.
std::vector<std::uint8_t> Header(int revision, int projection,
                                 std::array<double, 10> camera = {50, 1, 2, 3, 4, 5, 6, 0.1,
                                                                  0.2, 0.3}) {
  std::vector<std::uint8_t> h(kHeaderBlockBytes);
  namespace le = geometry::le;
  le::Store<std::uint16_t>(h.data() + 34, 4);
  le::Store<std::int32_t>(h.data() + 84, revision);
  const double window[4] = {100, 200, 900, 800};
  for (int i = 0; i < 4; ++i) le::Store<double>(h.data() + 288 + 8 * i, window[i]);
  le::Store<std::int32_t>(h.data() + 540, projection);
  for (int i = 0; i < 10; ++i) le::Store<double>(h.data() + 544 + 8 * i, camera[i]);
  le::Store<std::int32_t>(h.data() + 624, 1);
  le::Store<std::int32_t>(h.data() + 628, 1);
  return h;
}

DrawingViewValues Drawing() {
  DrawingViewValues d;
  d.grid.spacing_x = 910;
  d.grid.spacing_y = 455;
  d.grid.spacing_z = 0;  // damaged: the view keeps a usable spacing
  d.grid.origin_x = 5;
  d.grid.kind = 3;
  d.grid.color = 0x123456;
  d.grid.on = 1;  // the header decides, not this
  d.drafter_angle = 30;
  d.drafter_mode = 1;
  return d;
}

ViewTransform NewView(const std::vector<std::uint8_t>& header, int nUse3d,
                      const std::string& path = "a.jww") {
  const HeaderViewFields fields = ReadHeaderViewFields(header.data(), header.size());
  NewViewSettings settings;
  settings.nUse3d = nUse3d;
  settings.light_dir = {0, 0, 1};
  const InitialWindowInput in =
      MakeInitialWindowInput(fields, settings, path, 0, 297, 420, 297, 1.0);
  ViewTransform t;
  t.SetScreenRect(0, 0, 600, 600);
  SetUpNewView(ChooseInitialWindow(in), fields, Drawing(), settings, kBox, &t);
  return t;
}

TEST(NewView, ReadsTheViewFieldsOfTheHeaderBlock) {
  const auto h = Header(2, 7);
  const HeaderViewFields f = ReadHeaderViewFields(h.data(), h.size());
  EXPECT_EQ(f.version, 4);
  EXPECT_EQ(f.revision, 2);
  EXPECT_EQ(f.window, (std::array<double, 4>{100, 200, 900, 800}));
  EXPECT_EQ(f.projection, 7);
  EXPECT_EQ(f.camera, (std::array<double, 10>{50, 1, 2, 3, 4, 5, 6, 0.1, 0.2, 0.3}));
  EXPECT_EQ(f.grid_on, 1);
  EXPECT_EQ(f.drafter_on, 1);
  // No block, or one too short to be a header, reads as a new drawing's.
  for (std::size_t size : {std::size_t{0}, kHeaderBlockBytes - 1}) {
    const HeaderViewFields none = ReadHeaderViewFields(size ? h.data() : nullptr, size);
    EXPECT_EQ(none.version, 0);
    EXPECT_EQ(none.projection, 0);
    EXPECT_EQ(none.grid_on, 0);
  }
}

TEST(NewView, CopiesGridDrafterAndLightWithTheHeadersFlags) {
  struct Case {
    int revision;
    int grid_on, drafter_on;
  } cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 1, 1}};
  for (const Case& c : cases) {
    const ViewTransform t = NewView(Header(c.revision, 0), 2);
    SCOPED_TRACE(c.revision);
    EXPECT_EQ(t.grid.on, c.grid_on);
    EXPECT_EQ(t.m_bDrafter, c.drafter_on);
    EXPECT_DOUBLE_EQ(t.grid.spacing_x, 910);
    EXPECT_DOUBLE_EQ(t.grid.spacing_y, 455);
    EXPECT_DOUBLE_EQ(t.grid.spacing_z, 1000);
    EXPECT_DOUBLE_EQ(t.grid.origin_x, 5);
    EXPECT_EQ(t.grid.kind, 3);
    EXPECT_EQ(t.grid.color, 0x123456u);
    EXPECT_EQ(t.m_nDraftMode, 1);
    EXPECT_DOUBLE_EQ(t.m_DraftAngle, 30);
    EXPECT_NEAR(t.m_DraftCos, std::sqrt(3.0) / 2, 1e-15);
    EXPECT_NEAR(t.m_DraftSin, 0.5, 1e-15);
    EXPECT_EQ(t.m_LightDir, (std::array<double, 3>{0, 0, 1}));
    // A 2D header starts on its own saved window.
    EXPECT_EQ(t.m_nProjection, 0);
    EXPECT_DOUBLE_EQ(t.m_WinXMin, 100);
    EXPECT_DOUBLE_EQ(t.m_WinXMax, 900);
  }
}

TEST(NewView, TakesTheHeadersProjectionAndCameraOnlyWhenTheyCanBeShown) {
  // A perspective header in a 3D-capable application: kind and camera.
  const ViewTransform p = NewView(Header(2, 7), 2);
  EXPECT_EQ(p.m_nProjection, 7);
  EXPECT_DOUBLE_EQ(p.m_FocalLength, 50);
  EXPECT_DOUBLE_EQ(p.m_EyeZ, 3);
  EXPECT_DOUBLE_EQ(p.m_TargetX, 4);
  // Head and pitch follow from eye and target when the projection is
  // built; the bank is the header's.
  EXPECT_DOUBLE_EQ(p.m_CameraExtra[2], 0.3);

  // 2D only: the paper window, enlarged.
  const ViewTransform flat = NewView(Header(2, 7), 0);
  EXPECT_EQ(flat.m_nProjection, 0);
  EXPECT_NEAR(flat.m_WinXMax - flat.m_WinXMin, 420 * 1.1, 1e-9);

  // A camera that is not a number, or a kind outside 0-8, starts in 2D on
  // the saved window; the camera keeps its defaults.
  const std::array<double, 10> bad{kNaN, 1, 2, 3, 4, 5, 6, 0, 0, 0};
  for (const auto& h : {Header(2, 7, bad), Header(2, 42)}) {
    const ViewTransform t = NewView(h, 2);
    EXPECT_EQ(t.m_nProjection, 0);
    EXPECT_DOUBLE_EQ(t.m_FocalLength, 35);
    EXPECT_DOUBLE_EQ(t.m_WinXMin, 100);
    EXPECT_TRUE(std::isfinite(t.m_ScaleX));
  }
}

TEST(NewView, ANewModelStartsFittedInAxonometry) {
  std::vector<std::uint8_t> none(kHeaderBlockBytes);
  const ViewTransform t = NewView(none, 1, "house.mdl");
  EXPECT_EQ(t.m_nProjection, kAxonometric);
  EXPECT_EQ(t.m_nAxonometricKind, 1);
  EXPECT_TRUE(std::isfinite(t.m_ScaleX) && t.m_ScaleX > 0);
}

TEST(NewView, CollectLinePointFillsOnlyTheArraysGiven) {
  int xs[3] = {}, ys[3] = {};
  LinePointCollector both{0, xs, ys};
  CollectLinePoint(4, 5, &both);
  CollectLinePoint(-6, 7, &both);
  EXPECT_EQ(both.count, 2);
  EXPECT_EQ(xs[1], -6);
  EXPECT_EQ(ys[0], 5);
  LinePointCollector only_y{1, nullptr, ys};
  CollectLinePoint(9, 8, &only_y);
  EXPECT_EQ(only_y.count, 2);
  EXPECT_EQ(ys[1], 8);
  EXPECT_EQ(xs[1], -6);
  LinePointCollector counting{};
  CollectLinePoint(1, 1, &counting);
  EXPECT_EQ(counting.count, 1);
}

}  // namespace
}  // namespace view
