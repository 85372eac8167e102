/*
 * Checks the stored views without any window: choosing the opening slot, storing, recalling,
 * refusing damaged records and picking by click. Window builds the transforms that are stored or
 * shown, and one on the full 640 x 400 area also serves as the thumbnail, so there one drawing
 * unit covers one pixel.
 */
#include <gtest/gtest.h>

#include <limits>

#include "view/navigation/stored_views.h"

namespace view::navigation {
namespace {

ViewTransform Window(double x1, double y1, double x2, double y2) {
  ViewTransform t;
  t.SetScreenRect(0, 0, 640, 400);
  t.SetWorldWindow(x1, y1, x2, y2, 0);
  return t;
}

const Box3 kExtent{0, 0, 0, 1000, 1000, 0};

TEST(StoredViews, OpensOnTheFirstUnusedSlotOrTheLastSelected) {
  StoredViews views{};
  EXPECT_EQ(InitialSlot(views, 5), 0);
  const ViewTransform t = Window(0, 0, 640, 400);
  // Leaves slot 2 as the first gap, which wins over the remembered 5.
  for (int i : {0, 1, 3}) StoreView(t, i, &views);
  EXPECT_EQ(InitialSlot(views, 5), 2);
  for (int i = 0; i < kStoredViewSlots; ++i) StoreView(t, i, &views);
  EXPECT_EQ(InitialSlot(views, 5), 5);
  // Index 6 carries the name 7 because names count from 1.
  EXPECT_EQ(views[6].name(), "7");
}

TEST(StoredViews, SlotColoursRunFromBlueToDarkRed) {
  EXPECT_EQ(kStoredViewColors.front(), 0xFF0000u);  // (0, 0, 255)
  EXPECT_EQ(kStoredViewColors[7], 0x0080FFu);       // (255, 128, 0)
  EXPECT_EQ(kStoredViewColors.back(), 0x000080u);   // (128, 0, 0)
}

TEST(StoredViews, StoreAndRecall) {
  StoredViews views{};
  // 320 x 200 has the client's proportions of 1.6, so the recalled width is expected unchanged.
  StoreView(Window(100, 100, 420, 300), 2, &views);
  ViewTransform shown = Window(0, 0, 640, 400);
  ASSERT_EQ(RecallView(views, 2, kExtent, &shown), RecallResult::kRecalled);
  EXPECT_NEAR(shown.m_WinCenterX, 260, 1e-9);
  EXPECT_NEAR(shown.m_WinCenterY, 200, 1e-9);
  EXPECT_NEAR(shown.m_WinWidth, 320, 1e-9);
  // An unused slot changes nothing.
  const double before = shown.m_WinCenterX;
  EXPECT_EQ(RecallView(views, 4, kExtent, &shown), RecallResult::kEmpty);
  EXPECT_EQ(shown.m_WinCenterX, before);
}

TEST(StoredViews, DamagedRecordsAreRefusedAndTheViewStays) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Values put over single doubles of a good record; the last row makes 48 equal to 32, a window
  // without width.
  const struct {
    int offset;
    double value;
  } damage[] = {{32, nan}, {48, inf}, {56, -inf}, {104, nan}, {48, 0.0}};
  for (const auto& d : damage) {
    StoredViews views{};
    StoreView(Window(0, 0, 100, 100), 0, &views);
    views[0].Put(d.offset, d.value);
    if (d.value == 0.0) views[0].Put(32, 0.0);  // no width
    // Differs from the stored window, so a recall that went through would show.
    ViewTransform shown = Window(5, 5, 50, 50);
    const ViewTransform before = shown;
    EXPECT_EQ(RecallView(views, 0, kExtent, &shown), RecallResult::kDamaged) << d.offset;
    EXPECT_EQ(shown.m_WinCenterX, before.m_WinCenterX);
    EXPECT_EQ(shown.m_WinWidth, before.m_WinWidth);
  }
}

TEST(StoredViews, AClickSelectsTheFirstOtherSlotStrictlyContainingIt) {
  StoredViews views{};
  StoreView(Window(0, 0, 640, 400), 0, &views);      // the whole thumbnail
  StoreView(Window(100, 100, 420, 300), 1, &views);  // inside slot 1
  StoreView(Window(100, 100, 420, 300), 4, &views);  // the same as slot 2
  const ViewTransform thumb = Window(0, 0, 640, 400);
  int px, py;
  thumb.WorldToScreen(200, 200, &px, &py, 0);
  EXPECT_EQ(SlotAtPixel(views, 0, thumb, px, py), 1);  // lowest other slot wins
  EXPECT_EQ(SlotAtPixel(views, 1, thumb, px, py), 0);
  // Inside only the selected slot: nothing.
  thumb.WorldToScreen(20, 20, &px, &py, 0);
  // The point lies in slot 0 alone, which is selected and therefore skipped.
  EXPECT_EQ(SlotAtPixel(views, 0, thumb, px, py), -1);
  // On an edge is not strictly inside.
  const PixelRect r = SlotRectangle(views[1], thumb);
  EXPECT_EQ(SlotAtPixel(views, 0, thumb, r.left, (r.top + r.bottom) / 2), -1);
  // One pixel further in, slots 1 and 4 both contain the point and the lower index is returned.
  EXPECT_EQ(SlotAtPixel(views, 0, thumb, r.left + 1, (r.top + r.bottom) / 2), 1);
}

}  // namespace
}  // namespace view::navigation
