#include "display3d/zbuffer_part_command.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "app/orvane_app.h"
#include "command/testing/command_harness.h"
#include "display3d/zbuffer_display.h"
#include "document/orvane_doc.h"
#include "view/navigation/navigation_target.h"
#include "view/paint_pass.h"
#include "view/recording_canvas.h"

namespace display3d {
namespace {

constexpr int kW = 40, kH = 30;

// The harness view as a plan of world 0..40 x 0..30 on 40 x 30 pixels,
// keeping its picture in an image.
class FakePictureView : public view::navigation::NavigationTarget {
 public:
  FakePictureView() {
    transform.SetScreenRect(0, 0, kW, kH);
    transform.SetWorldWindow(0, 0, kW, kH, 0);
    transform.m_nProjection = view::kPlan2D;
    picture.raster = true;
    picture.image.Allocate(kW, kH);
    picture.image.Fill(Rgb(255, 255, 255));
  }
  view::ViewTransform& Transform() override { return transform; }
  view::ViewHistory& History() override { return history; }
  void InvalidateView() override {}
  bool DrawIntoPicture(
      const std::function<void(view::Canvas&, view::CancelSource*)>& draw) override {
    ++draws;
    draw(picture, &stop);
    return true;
  }
  // Stops the drawing at its `stop_at`th poll (never at 0).
  class CountingStop : public view::CancelSource {
   public:
    bool StopRequested() override {
      // What the events let through at a poll of the real view.
      if (on_poll) on_poll();
      return ++polls >= stop_at && stop_at > 0;
    }
    int polls = 0, stop_at = 0;
    std::function<void()> on_poll;
  } stop;
  view::ViewTransform transform;
  view::ViewHistory history;
  view::RecordingCanvas picture{{0, 0, kW, kH}};
  int draws = 0;
};

class ZbufPartTest : public ::testing::Test {
 protected:
  ZbufPartTest() {
    RegisterDisplay3DCommands();
    h.app().CreateCommands();
    h.app().settings.bZbufFirst = 0;
    h.app().settings.bZbufShadow = 0;
    // A red face over the whole view and a 3D line across it at mid height.
    h.doc().current_attributes().color = 1;
    const double xs[] = {0, 40, 40, 0, 0}, ys[] = {0, 0, 30, 30, 0}, zs[] = {0, 0, 0, 0, 0};
    face = h.doc().Add3DPolyline(5, xs, ys, zs, 1);
    line = h.doc().Add3DLine(2, 14.5, 1, 38, 14.5, 1);
  }
  bool Run() {
    const bool started = h.app().OnMenuCommand(CZbufPart::kCommandId);
    h.RunUntilIdle();
    return started;
  }
  CZbufPart* running() { return dynamic_cast<CZbufPart*>(h.app().current_command()); }
  // Pixels of the picture that are no longer the white background.
  int Painted(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const std::uint8_t* p = nav.picture.image.At(x, y);
        n += !(p[0] == 255 && p[1] == 255 && p[2] == 255);
      }
    return n;
  }

  std::vector<geometry::PrimitiveRecord> Records() {
    const document::COrvaneDoc& doc = h.doc();
    const geometry::PrimitiveRecord* r = doc.RecordAt(0);
    return {r, r + doc.used_count()};
  }

  command::testing::CommandHarness h;
  FakePictureView nav;
  view::navigation::ScopedNavigationBinding binding{&h.view(), &nav};
  int face = -1, line = -1;
};

TEST_F(ZbufPartTest, PromptsRightButtonsAndTheSamePixelTwice) {
  ASSERT_TRUE(Run());
  CZbufPart* part = running();
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(h.last_prompt(), "部分隠面除去の１点目");
  EXPECT_EQ(part->request().input_kind, 8);
  h.Click(10, 10);
  EXPECT_EQ(part->step(), 1);
  EXPECT_EQ(h.last_prompt(), "部分隠面除去の２点目");
  EXPECT_EQ(part->request().shape, 8);
  EXPECT_EQ(part->request().input_kind, 0);
  // The same pixel again beeps and asks again.
  h.Click(10, 10);
  EXPECT_EQ(h.beeps(), 1);
  EXPECT_EQ(running(), part);
  EXPECT_EQ(part->step(), 1);
  // The right button goes back to the first corner, a second one ends.
  h.Click(20, 20, 2);
  EXPECT_EQ(part->step(), 0);
  EXPECT_EQ(h.last_prompt(), "部分隠面除去の１点目");
  h.Click(20, 20, 2);
  EXPECT_EQ(running(), nullptr);
  EXPECT_EQ(nav.draws, 0);
}

// Corners in either order draw the same patch; faces are cut to the
// rectangle while the 3D line runs on across the view's window; the
// drawing is left as it was.
TEST_F(ZbufPartTest, CornersInEitherOrderGiveOnePicture) {
  const std::vector<geometry::PrimitiveRecord> records = Records();
  std::vector<std::uint8_t> pictures[2];
  const int corners[2][4] = {{10, 8, 25, 20}, {25, 20, 10, 8}};
  for (int i = 0; i < 2; ++i) {
    nav.picture.image.Fill(Rgb(255, 255, 255));
    ASSERT_TRUE(Run());
    h.Click(corners[i][0], corners[i][1]);
    h.Click(corners[i][2], corners[i][3]);
    EXPECT_EQ(running(), nullptr);
    EXPECT_EQ(nav.draws, i + 1);
    pictures[i] = nav.picture.image.pixels;
  }
  EXPECT_EQ(pictures[0], pictures[1]);
  // Face cells only inside the rectangle (its far edges included or not as
  // the spans round), the line beyond it on its row.
  EXPECT_GT(Painted(11, 9, 24, 19), 13 * 10 - 1);
  EXPECT_EQ(Painted(0, 0, kW, 7), 0);
  EXPECT_EQ(Painted(0, 22, kW, kH), 0);
  EXPECT_GT(Painted(0, 0, 9, kH), 0);  // the line's run left of the patch
  EXPECT_EQ(Painted(0, 0, 9, 14) + Painted(0, 17, 9, kH), 0);
  EXPECT_TRUE(Records() == records);
  EXPECT_FALSE(h.doc().IsReferenceExpansionActive());
}

// The view's stop source (a click, Escape or Space) stops the drawing: the
// patch is left as far as it came, the command ends and the drawing is as
// it was, with its references put back.
TEST_F(ZbufPartTest, StopSourceStopsTheDrawing) {
  const std::vector<geometry::PrimitiveRecord> records = Records();
  ASSERT_TRUE(Run());
  h.Click(10, 8);
  h.Click(25, 20);
  const int full = Painted(0, 0, kW, kH);
  const int polls = nav.stop.polls;
  ASSERT_GT(polls, 2) << "the drawing looks at its stop source as it goes";
  nav.picture.image.Fill(Rgb(255, 255, 255));
  nav.stop.polls = 0;
  nav.stop.stop_at = 1;
  ASSERT_TRUE(Run());
  h.Click(10, 8);
  h.Click(25, 20);
  EXPECT_EQ(nav.draws, 2);
  EXPECT_EQ(nav.stop.polls, 1) << "no poll after the stop";
  EXPECT_LT(Painted(0, 0, kW, kH), full);
  EXPECT_EQ(running(), nullptr);
  EXPECT_TRUE(Records() == records);
  EXPECT_FALSE(h.doc().IsReferenceExpansionActive());
}

// The view lets events through while the part is drawn: a line an
// automation client draws meanwhile stays in the drawing, and the part is
// drawn as an undisturbed run draws it.
TEST_F(ZbufPartTest, AnEditWhileThePartIsDrawnStaysInTheDrawing) {
  ASSERT_TRUE(Run());
  h.Click(10, 8);
  h.Click(25, 20);
  const std::vector<std::uint8_t> undisturbed = nav.picture.image.pixels;
  ASSERT_GT(Painted(0, 0, kW, kH), 0);

  nav.picture.image.Fill(Rgb(255, 255, 255));
  const int used = h.doc().used_count();
  h.doc().current_attributes().layer = 6;
  h.doc().current_attributes().color = 4;
  int drawn = -1;
  nav.stop.on_poll = [&] {
    if (drawn < 0) drawn = h.doc().AddLine(3.5, 27.25, 36.75, 27.25, 0, 0);
  };
  ASSERT_TRUE(Run());
  h.Click(10, 8);
  h.Click(25, 20);
  nav.stop.on_poll = nullptr;
  EXPECT_EQ(running(), nullptr);
  EXPECT_FALSE(h.doc().IsReferenceExpansionActive());
  ASSERT_GE(drawn, 0) << "the drawing never looked at its stop source";
  EXPECT_EQ(h.doc().used_count(), used + 1);
  const geometry::PrimitiveRecord& added = *h.doc().RecordAt(drawn);
  EXPECT_EQ(added.type(), geometry::OBJ_LINE);
  EXPECT_EQ(added.layer(), 6);
  EXPECT_EQ(added.color(), 4);
  EXPECT_TRUE(nav.picture.image.pixels == undisturbed);
}

// A drawing whose references cannot be expanded is not drawn; the command
// still ends.
TEST_F(ZbufPartTest, DrawingThatCannotBePreparedIsNotDrawn) {
  ASSERT_EQ(h.doc().BeginReferenceExpansion(0, 0, 0, 0), 1);
  ASSERT_TRUE(Run());
  h.Click(10, 8);
  h.Click(25, 20);
  EXPECT_EQ(running(), nullptr);
  EXPECT_EQ(nav.draws, 0);
  EXPECT_EQ(Painted(0, 0, kW, kH), 0);
  h.doc().EndReferenceExpansion(0);
}

}  // namespace
}  // namespace display3d
