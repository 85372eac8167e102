/*
 * Checks that a view survives being saved to bytes and read back, that unusable records leave the
 * target alone, that the history ring wraps, and that the starting window follows the header,
 * settings and path. Each test sets the screen rectangle before the world window, because the
 * window is fitted to the screen's aspect and is not taken while the screen has no size. Records
 * are examined both through accessors and by raw byte offset, so a moved field fails here even if
 * save and restore still agree with each other.
 */
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace view {
namespace {

// Matters to RestoreViewState only for a nonzero projection, where it is handed to
// SetupProjection.
constexpr Box3 kBox{0, 0, 0, 100, 100, 100};

// The 400 x 300 window has the aspect of the 400 x 300 screen, so the fit does not widen it and
// the saved corners are exactly 10, 20, 410 and 320.
ViewTransform Sample() {
  ViewTransform t;
  t.SetScreenRect(0, 0, 400, 300);
  t.SetWorldWindow(10, 20, 410, 320, 0);
  t.m_FocalLength = 50;
  t.m_EyeX = 1; t.m_EyeY = 2; t.m_EyeZ = 3;
  t.m_TargetX = 4; t.m_TargetY = 5; t.m_TargetZ = 6;
  t.m_CameraExtra = {0.1, 0.2, 0.3};
  t.m_nProjection = -2;
  t.m_nDisplayFlags = 0xAB;
  return t;
}

TEST(ViewState, ByteLayout) {
  ViewState s;
  // Bytes 178 and 180-183 are filled before saving, because SaveViewState must leave them as it
  // finds them.
  s.bytes[178] = 0x5A;
  for (int i = 180; i < 184; ++i) s.bytes[i] = static_cast<std::uint8_t>(i);
  s.set_name("plan");
  SaveViewState(Sample(), &s);
  // Eighteen doubles, eight bytes apart: the last starts at 168 and ends just before the
  // projection at 176.
  struct Field {
    int offset;
    double value;
  } fields[] = {{32, 10}, {40, 20}, {48, 410}, {56, 320}, {64, 0}, {72, 0}, {80, 400},
                {88, 300}, {96, 50}, {104, 1}, {112, 2}, {120, 3}, {128, 4}, {136, 5},
                {144, 6}, {152, 0.1}, {160, 0.2}, {168, 0.3}};
  for (const Field& f : fields) EXPECT_DOUBLE_EQ(s.Get(f.offset), f.value) << f.offset;
  // Little-endian double at 32: 10.0 is 0x4024000000000000.
  EXPECT_EQ(s.bytes[39], 0x40);
  EXPECT_EQ(s.bytes[38], 0x24);
  EXPECT_EQ(s.bytes[176], 0xFE);  // -2 as signed 16-bit
  EXPECT_EQ(s.bytes[177], 0xFF);
  // The accessor has to sign-extend: without its 16-bit cast, 0xFFFE would read as 65534.
  EXPECT_EQ(s.projection(), -2);
  EXPECT_EQ(s.bytes[179], 0xAB);
  EXPECT_EQ(s.bytes[178], 0x5A);
  for (int i = 180; i < 184; ++i) EXPECT_EQ(s.bytes[i], i);
  EXPECT_EQ(s.name(), "plan");
}

// The record holds an unturned centre. Here the centre (50, 50) at 30 degrees is stored as about
// (18.3, 68.3), and restoring turns it back.
TEST(ViewState, RoundTripWithTheDrafterTurningTheDisplay) {
  ViewTransform t;
  t.SetScreenRect(0, 0, 400, 400);
  t.m_bDrafter = 1;
  t.SetDraftAngle(30);
  t.SetWorldWindow(-50, -50, 150, 150, 0);
  ViewState s;
  SaveViewState(t, &s);
  ViewTransform u;
  u.SetScreenRect(0, 0, 400, 400);
  // The drafter's flag and angle are not in the record, so the receiving view needs the same ones
  // to get the same window.
  u.m_bDrafter = 1;
  u.SetDraftAngle(30);
  ASSERT_TRUE(RestoreViewState(s, kBox, &u));
  EXPECT_NEAR(u.m_WinXMin, t.m_WinXMin, 1e-9);
  EXPECT_NEAR(u.m_WinYMax, t.m_WinYMax, 1e-9);
  EXPECT_NEAR(u.m_ScaleX, t.m_ScaleX, 1e-12);
}

TEST(ViewState, RefusesUnusableWindows) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double windows[][4] = {{nan, 0, 1, 1}, {0, 0, inf, 1}, {5, 5, 5, 5}};
  for (const auto& w : windows) {
    ViewState s;
    // The rest of the record stays zero, which is finite, so the refusal can come only from the
    // window.
    s.Put(32, w[0]); s.Put(40, w[1]); s.Put(48, w[2]); s.Put(56, w[3]);
    s.Put(96, 35);
    ViewTransform t = Sample();
    const ViewTransform before = t;
    EXPECT_FALSE(RestoreViewState(s, kBox, &t));
    EXPECT_EQ(t.m_WinXMin, before.m_WinXMin);
    EXPECT_EQ(t.m_ScaleX, before.m_ScaleX);
  }
}

TEST(ViewHistory, SeventeenthPushOverwritesSlotZero) {
  ViewHistory h;
  ViewTransform t;
  t.SetScreenRect(0, 0, 100, 100);
  for (int i = 0; i < 17; ++i) {
    // A 10 x 10 window on a square screen is not widened, so x1 equals i and tells which push
    // filled a slot. The push with i = 16 lands in slot 16 % 16 = 0.
    t.SetWorldWindow(i, 0, i + 10, 10, 0);
    h.Push(t);
  }
  EXPECT_EQ(h.next, 1);
  EXPECT_DOUBLE_EQ(h.ring[0].x1(), 16);
  EXPECT_DOUBLE_EQ(h.ring[1].x1(), 1);
  EXPECT_DOUBLE_EQ(h.ring[15].x1(), 15);
}

TEST(InitialWindow, ChosenFromHeaderSettingsAndPath) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  InitialWindowInput base;
  // The origin is the top-left corner: 594 / 0.01 = 59400 across and 420 / 0.01 = 42000 down from
  // y = 42000 give the `paper` window below.
  base.paper_origin_x = 0;
  base.paper_origin_y = 42000;
  base.paper_width = 594;
  base.paper_height = 420;
  base.drawing_scale = 0.01;
  base.header_window = {1, 2, 3, 4};
  const std::array<double, 4> paper{0, 0, 59400, 42000};
  const std::array<double, 4> saved{1, 2, 3, 4};
  // Rows with version 1 exercise the header branch, rows with version 0 the new drawing. A
  // new_mode of -1 means the 3D mode is left as it was.
  struct Case {
    int version, header_kind, use3d, mode3d;
    const char* path;
    int projection;
    bool camera, model;
    std::array<double, 4> window;
    int enlarge, new_mode;
    bool bad_header = false;
  } cases[] = {
      {1, 0, 0, 0, "a.mps", 0, false, false, saved, 0, -1},
      {1, 6, 0, 0, "a.mps", 0, false, false, paper, 1, -1},
      {1, 6, 1, 0, "a.mps", 6, true, false, saved, 0, 1},
      {1, 0, 1, 1, "a.mps", 0, false, false, saved, 0, 0},
      {1, 6, 2, 0, "a.mps", 6, true, false, saved, 0, -1},
      {1, 0, 0, 0, "a.mps", 0, false, false, paper, 1, -1, true},
      {0, 0, 1, 0, "x.mdl", 6, false, true, {}, 0, -1},
      {0, 0, 3, 0, "x.mps", 6, false, true, {}, 0, -1},
      {0, 0, 1, 1, "", 6, false, true, {}, 0, -1},
      {0, 0, 1, 0, "", 0, false, false, paper, 1, 0},
      {0, 0, 2, 0, "x.MDL", 6, false, true, {}, 0, -1},
      {0, 0, 2, 0, "x.mps", 0, false, false, paper, 1, -1},
  };
  for (const Case& c : cases) {
    InitialWindowInput in = base;
    in.header_version = c.version;
    in.header_projection = c.header_kind;
    in.nUse3d = c.use3d;
    in.mode3d = c.mode3d;
    in.path = c.path;
    // One NaN is enough to reject the saved window, and the paper with its enlargement takes its
    // place.
    if (c.bad_header) in.header_window = {0, 0, nan, 1};
    const InitialWindow w = ChooseInitialWindow(in);
    SCOPED_TRACE(testing::Message() << c.version << " " << c.header_kind << " " << c.use3d << " " << c.path);
    EXPECT_EQ(w.projection, c.projection);
    EXPECT_EQ(w.take_header_camera, c.camera);
    EXPECT_EQ(w.fit_3d_model, c.model);
    // A fitted model leaves the window and enlargement at their defaults, so they carry no meaning
    // there.
    if (!c.model) {
      EXPECT_EQ(w.window, c.window);
      EXPECT_EQ(w.enlarge, c.enlarge);
    }
    EXPECT_EQ(w.new_mode3d, c.new_mode);
  }
  EXPECT_STREQ(ProjectionName(7), "パース");
  EXPECT_STREQ(ProjectionName(9), "");
}

}  // namespace
}  // namespace view
