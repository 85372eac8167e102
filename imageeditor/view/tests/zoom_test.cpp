/*
 * Checks the zoom arithmetic, the frame titles and the sequence SetZoom runs on its target.
 * Positive steps enlarge and negative ones reduce, so 2 is 2:1 and -2 is 1:2. The fake target
 * stores the new step in its geometry and logs most calls by name, which lets a test compare their
 * order as well as the final scroll point.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imageeditor/view/zoom.h"

namespace imageeditor {
namespace {

TEST(ViewZoomTest, KeysCommandsAndThumbSnapping) {
  // Stepping goes straight between -2 and 1 in both directions, and it stops at 16 and -16 instead
  // of wrapping.
  EXPECT_EQ(ZoomStepIn(-2), 1);
  EXPECT_EQ(ZoomStepIn(1), 2);
  EXPECT_EQ(ZoomStepIn(16), 16);
  EXPECT_EQ(ZoomStepIn(-16), -15);
  EXPECT_EQ(ZoomStepOut(1), -2);
  EXPECT_EQ(ZoomStepOut(-16), -16);
  EXPECT_EQ(ZoomStepOut(2), 1);
  // When enlarged, a thumb position goes up to the next multiple of the step: 9 becomes 12, while
  // 8 already fits. Steps of 1 and below leave it alone.
  EXPECT_EQ(SnapThumbPosition(4, 9), 12);
  EXPECT_EQ(SnapThumbPosition(4, 8), 8);
  EXPECT_EQ(SnapThumbPosition(1, 9), 9);
  EXPECT_EQ(SnapThumbPosition(-4, 9), 9);
  EXPECT_EQ(ZoomStepOfCommand(32771), 1);
  EXPECT_EQ(ZoomStepOfCommand(32772), 2);
  EXPECT_EQ(ZoomStepOfCommand(32775), 3);
  EXPECT_EQ(ZoomStepOfCommand(32788), 16);
  EXPECT_EQ(ZoomStepOfCommand(32789), -2);
  EXPECT_EQ(ZoomStepOfCommand(32803), -16);
  // An id just past the last zoom command gives 0, which is not a zoom step.
  EXPECT_EQ(ZoomStepOfCommand(32804), 0);
}

TEST(ViewZoomTest, UpdateHintsGrowByOnePixelWhenZoomed) {
  ViewGeometry g;
  g.step = 1, g.scroll_x = 2, g.scroll_y = 1;
  EXPECT_EQ(UpdateHintToClient(g, {5, 5, 10, 10}), (DibRect{3, 4, 8, 9}));
  g.step = 4;
  // The left edge is (5 - 2) * 4 = 12, less one pixel; the right edge is (10 - 2) * 4 = 32, plus
  // one.
  EXPECT_EQ(UpdateHintToClient(g, {5, 5, 10, 10}), (DibRect{11, 15, 33, 37}));
  g.step = -2, g.scroll_x = 0, g.scroll_y = 0;
  // The hint arrives with left and right swapped. Sorted and halved it is {2, 2, 5, 4}, and then
  // it grows by one on each side.
  EXPECT_EQ(UpdateHintToClient(g, {10, 4, 5, 8}), (DibRect{1, 1, 6, 5}));
}

TEST(ViewZoomTest, FrameTitlesShowTheZoomRatio) {
  EXPECT_EQ(FrameTitle("name", 2, true, -3), "name:2* [1:3]");
  EXPECT_EQ(FrameTitle("photo.bmp", 0, false, 2), "photo.bmp [2:1]");
  EXPECT_EQ(FrameTitle("photo.bmp", 0, false, 1), "photo.bmp [1:1]");
}

class FakeView : public ZoomTarget {
 public:
  int step = 1;
  ViewGeometry g{1, 0, 0, 400, 300, 100, 80};
  bool selection = true, fits = false;
  std::vector<std::string> calls;
  ViewPoint scrolled_to{-1, -1};

  int zoom_step() const override { return step; }
  ViewGeometry Geometry() const override { return g; }
  bool HasSelection() const override { return selection; }
  void MarkMarqueeStale() override { calls.push_back("stale"); }
  void SetMarqueeEnabled(bool on) override { calls.push_back(on ? "marquee on" : "marquee off"); }
  // Updates both copies of the step, so that Geometry() reports the new zoom for whatever runs
  // after the store.
  void StoreZoomStep(int s) override {
    step = s;
    g.step = s;
    calls.push_back("store " + std::to_string(s));
  }
  bool FitFrameToContent() override {
    calls.push_back("fit");
    return fits;
  }
  void UpdateScrollBars() override { calls.push_back("bars"); }
  void ScrollToImagePoint(int x, int y) override { scrolled_to = {x, y}; }
  void ZoomShown() override { calls.push_back("shown"); }
};

TEST(ViewZoomTest, SetZoomKeepsTheAnchorInTheMiddle) {
  FakeView view;
  view.g.scroll_x = 10, view.g.scroll_y = 20;
  EXPECT_TRUE(SetZoom(view, 2, nullptr, {}));
  // Centre (50, 40) of the client is image (60, 60); at step 2 the client
  // shows 50 x 40 image pixels.
  EXPECT_EQ(view.scrolled_to, (ViewPoint{35, 40}));
  // The marquee goes off before the step changes and comes back only after the scroll bars are
  // updated.
  EXPECT_EQ(view.calls, (std::vector<std::string>{"stale", "marquee off", "store 2", "fit",
                                                  "bars", "marquee on", "shown"}));

  view.calls.clear();
  view.fits = true;
  const ViewPoint anchor{100, 100};
  EXPECT_TRUE(SetZoom(view, -2, &anchor, {true, true}));
  // The anchor is centred: 100 - 200 / 2 = 0 and 100 - 160 / 2 = 20. As the frame was fitted, the
  // scroll bars are not updated separately.
  EXPECT_EQ(view.scrolled_to, (ViewPoint{0, 20}));  // 200 x 160 visible
  EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "bars"), 0);

  view.calls.clear();
  EXPECT_TRUE(SetZoom(view, 0, nullptr, {false, false}));  // 0 counts as 1
  EXPECT_EQ(view.step, 1);
  EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "fit"), 0);
  // Asking for the current step is refused, as are steps beyond 16 either way, and the stored step
  // stays as it was.
  EXPECT_FALSE(SetZoom(view, 1, nullptr, {}));
  EXPECT_FALSE(SetZoom(view, 17, nullptr, {}));
  EXPECT_FALSE(SetZoom(view, -17, nullptr, {}));
  EXPECT_EQ(view.step, 1);
}

}  // namespace
}  // namespace imageeditor
