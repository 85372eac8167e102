/*
 * Exercises the ray trace window with a fake engine that can be held at a chosen pixel and a host
 * that logs its notifications. The engine runs on the view's thread; its statuses and finished
 * rows become queued calls, which the test runs in order on its own thread. Most rendering tests
 * therefore start, join and then pump, and those that need a rendering in progress set the hold
 * first, wait for `held`, and let go through `go_on` or Stop. Status texts, scroll bars and greyed
 * commands are checked as plain functions.
 */
#include "render/raytrace/raytrace_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "document/orvane_doc.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace render {
namespace {

using namespace std::chrono_literals;

// A window that runs the queued calls when the test pumps it.
class TestHost : public RayTraceHost {
 public:
  void Post(std::function<void()> call) override {
    std::lock_guard lock(mutex);
    queue.push_back(std::move(call));
  }
  // Runs the calls queued so far, as the event loop would.
  void Pump() {
    // Goes on until the queue is empty, so calls posted by the calls it runs are run too.
    for (;;) {
      std::function<void()> call;
      {
        std::lock_guard lock(mutex);
        if (queue.empty()) return;
        call = std::move(queue.front());
        queue.pop_front();
      }
      // Outside the lock, because the call may post again.
      call();
    }
  }
  // Reads the text when the call is run, not when the engine posted the status. `view` must be set
  // before a status is pumped.
  void StatusChanged() override { statuses.push_back(view->status_text()); }
  void RowsChanged(int top, int) override { rows.push_back(top); }
  void EnableOtherViews(bool enable) override { enables.push_back(enable); }
  void RenderingEnded() override { ++ended; }
  int ShowErrorLog(const std::string& log, int) override {
    logs.push_back(log);
    return 1;
  }
  int ShowMessageBox(std::string_view, int) override { return 1; }

  RayTraceView* view = nullptr;
  std::mutex mutex;
  std::deque<std::function<void()>> queue;
  std::vector<std::string> statuses, logs;
  std::vector<int> rows;
  std::vector<bool> enables;
  int ended = 0;
};

// An engine that fills the render rectangle row by row with the pixel's
// column, and holds still at one pixel until it is told to stop or to go on.
class FakeEngine : public engine::RenderEngine {
 public:
  int RayTrace() override {
    // Noted at the start for the test to compare later. The extents are copied out because the
    // drawing rendered here is gone once the rendering has been handled.
    seen_document = document;
    seen_used = document ? document->used_count() : -1;
    if (document) std::copy(document->extents(), document->extents() + 6, seen_extents);
    window->PostStatus(2);
    window->PostStatus(3);
    first_pixel = {window->ResumeColumn(), window->ResumeRow()};
    for (int r = window->ResumeRow(); r <= render_bottom; ++r) {
      // Only the first row starts at the resume column; later rows start at the left edge.
      // Resuming at (7, 4) paints row 4 from column 7 and row 5 from column 0.
      for (int c = r == first_pixel.second ? first_pixel.first : render_left; c <= render_right;
           ++c) {
        // Stands before the stop check and the painting, so a stop during the hold leaves exactly
        // this pixel as the resume position, still unpainted.
        if (r == hold_row && c == hold_column) {
          held = true;
          const auto until = std::chrono::steady_clock::now() + 10s;
          while (!window->StopRequested() && !go_on && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(1ms);
          // A hold works once; otherwise a resumed rendering would be caught again at the same
          // pixel.
          hold_row = -1;
        }
        // A stopped rendering returns before `runs` and `traced_modes` are updated, so those count
        // completed ones only.
        if (window->StopRequested()) {
          window->SetResumePosition(c, r);
          window->PostStatus(5);
          window->PostStatus(0);
          return 1;
        }
        picture.SetPixel(c, r, {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(r),
                                static_cast<std::uint8_t>(runs)});
      }
      window->InvalidateRow(r);
    }
    // Back at the origin there is nothing to resume, and the view's resume command goes off.
    window->SetResumePosition(0, 0);
    window->PostStatus(5);
    window->PostStatus(0);
    ++runs;
    traced_modes.push_back(mode);
    return 1;
  }
  int RenderOpenGL() override {
    ++opengl_runs;
    // -1 is a finished status like 0, so this one post ends the rendering.
    window->PostStatus(-1);
    return 1;
  }
  std::vector<int> traced_modes;
  int opengl_runs = 0;
  // Atomic because the render thread clears it; `hold_column` is plain and must be set before
  // Start.
  std::atomic<int> hold_row{-1};
  int hold_column = -1;
  std::atomic<bool> held{false};
  // Never cleared by the engine: once it is set, later holds in the same test let go at once.
  std::atomic<bool> go_on{false};
  std::pair<int, int> first_pixel{-1, -1};
  int runs = 0;
  // What the last rendering read.
  const document::COrvaneDoc* seen_document = nullptr;
  int seen_used = -1;
  double seen_extents[6] = {};
};

class RayTraceViewTest : public ::testing::Test {
 protected:
  RayTraceViewTest() : profile(store, "test") {
    EXPECT_EQ(doc.InitDrawingData(1000), 1);
    auto fake_engine = std::make_unique<FakeEngine>();
    fake = fake_engine.get();
    view = std::make_unique<RayTraceView>(&host, &doc, std::move(fake_engine));
    host.view = view.get();
  }
  // A 40 × 30 client area of a plan.
  bool Open(double reduction = 1.0) {
    view::ViewTransform t;
    t.SetScreenRect(0, 0, 40, 30);
    t.SetWorldWindow(0, 0, 40, 30, 0);
    // Set before opening, since the picture's size is laid out there.
    view->reduction = reduction;
    return view->OpenFromView(t, 40, 30, profile);
  }
  void RunToEnd() {
    // In this order the thread has queued everything, its end included, before the queue is
    // emptied. Pumping first could leave the end unhandled and the view busy.
    view->Join();
    host.Pump();
  }
  // Members are destroyed in reverse order, so `view` goes first, while the host, drawing and
  // settings it uses still exist.
  platform::RecordingUserServices services;
  platform::ScopedUserServices scoped{&services};
  platform::SettingsStore store;
  platform::Profile profile;
  document::COrvaneDoc doc;
  TestHost host;
  FakeEngine* fake = nullptr;
  std::unique_ptr<RayTraceView> view;
};

TEST(RayTraceStatus, TextsOfTheRenderStates) {
  EXPECT_EQ(StatusText(1), "Zバッファ生成中...");
  EXPECT_EQ(StatusText(3), "レイトレース中...");
  EXPECT_EQ(StatusText(15), "終了中...");
  for (int finished : {0, -1, 16}) {
    EXPECT_TRUE(IsFinishedStatus(finished));
    EXPECT_EQ(StatusText(finished), "");
  }
  for (int code = 1; code <= 15; ++code) EXPECT_FALSE(StatusText(code).empty()) << code;
  EXPECT_EQ(ThreadPriorityFor(5), 0);
  EXPECT_EQ(ThreadPriorityFor(2), 2);
}

TEST_F(RayTraceViewTest, RendersOnItsThreadAndReportsInOrder) {
  ASSERT_TRUE(Open());
  // One more than the client area each way: the picture covers columns 0 to 40 and rows 0 to 30,
  // both ends included.
  EXPECT_EQ(fake->picture.width(), 41);
  EXPECT_EQ(fake->picture.height(), 31);
  // Held at its first pixel while the commands are asked about: a small
  // picture is done before Start returns on a fast machine.
  fake->hold_row = 0;
  fake->hold_column = 0;
  view->Start(profile);
  while (!fake->held) std::this_thread::sleep_for(1ms);
  EXPECT_TRUE(view->busy());
  EXPECT_EQ(view->CommandEnabled(kCmdSaveAs), false);
  EXPECT_EQ(view->CommandEnabled(kCmdRenderStart), false);
  fake->go_on = true;
  RunToEnd();
  EXPECT_FALSE(view->busy());
  const std::vector<std::string> expected = {"レイトレース準備中...", "レイトレース中...",
                                             "レイトレース終了中...", ""};
  // All four texts arrive although pumping began after the thread had ended, so each queued call
  // carries its own status instead of the latest one.
  EXPECT_EQ(host.statuses, expected);
  ASSERT_EQ(host.rows.size(), 31u);
  for (int r = 0; r < 31; ++r) EXPECT_EQ(host.rows[r], r);
  EXPECT_EQ(host.enables, (std::vector<bool>{false, true}));
  EXPECT_EQ(host.ended, 1);
  EXPECT_TRUE(view->unsaved());
  EXPECT_EQ(view->CommandEnabled(kCmdSaveAs), true);
  EXPECT_EQ(view->CommandEnabled(kCmdRenderResume), false);
}

TEST_F(RayTraceViewTest, TheRenderSettingChoosesTheWayOfRendering) {
  // "Raytrace"/"Render": 1 ray traces with a Z-buffer pass, 2 draws with
  // OpenGL, 0 ray traces plainly.
  ASSERT_TRUE(Open());
  for (int render : {1, 2, 0}) {
    profile.WriteInt("Raytrace", "Render", render);
    view->Start(profile);
    RunToEnd();
  }
  // The OpenGL run in the middle leaves no entry here, as it never enters RayTrace.
  EXPECT_EQ(fake->traced_modes, (std::vector<int>{1, 0}));
  EXPECT_EQ(fake->opengl_runs, 1);
}

TEST_F(RayTraceViewTest, StopKeepsThePixelAndResumeGoesOnFromIt) {
  ASSERT_TRUE(Open());
  // Esc while not busy does nothing.
  view->Stop();
  EXPECT_FALSE(view->stop_requested());
  fake->hold_column = 7;
  fake->hold_row = 4;
  view->Start(profile);
  while (!fake->held) std::this_thread::sleep_for(1ms);
  EXPECT_EQ(view->CommandEnabled(kCmdRenderStop), true);
  view->Stop();
  RunToEnd();
  EXPECT_EQ(view->ResumeColumn(), 7);
  EXPECT_EQ(view->ResumeRow(), 4);
  EXPECT_EQ(view->CommandEnabled(kCmdRenderResume), true);
  exchange::raster::PixelColor before;
  ASSERT_TRUE(fake->picture.GetPixel(6, 4, &before));
  // The pixel just before the held one; its red value is its column.
  EXPECT_EQ(before.red, 6);

  // The grid of the resumed rows is the one the start laid out, though the
  // drawing's extents changed since.
  const view::Box3 started = view->render_extents();
  // Changed between stop and resume. Were the extents read afresh, the rows still to come would be
  // traced on another grid than those already painted.
  doc.extents()[3] = 12345;
  view->Resume(profile);
  RunToEnd();
  EXPECT_EQ(fake->first_pixel, (std::pair{7, 4}));
  EXPECT_DOUBLE_EQ(fake->seen_extents[3], started[3]);
  EXPECT_DOUBLE_EQ(doc.extents()[3], 12345) << "the drawing's own extents are its own";
  exchange::raster::PixelColor after;
  ASSERT_TRUE(fake->picture.GetPixel(40, 30, &after));
  EXPECT_EQ(after.red, 40);
  // The resumed run reached the last pixel, so the position is cleared again.
  EXPECT_EQ(view->ResumeColumn(), 0);

  // Start renders everything anew.
  view->Start(profile);
  RunToEnd();
  EXPECT_EQ(fake->first_pixel, (std::pair{0, 0}));
}

TEST_F(RayTraceViewTest, TheThreadRendersACopyWhileTheDrawingGoesOn) {
  doc.Add3DLine(0, 0, 0, 40, 30, 5);
  doc.AddText("TEXT", 1, 1, 0);  // no 3D meaning: not in the copy
  ASSERT_TRUE(Open());
  fake->hold_column = 5;
  fake->hold_row = 10;
  view->Start(profile);
  while (!fake->held) std::this_thread::sleep_for(1ms);
  // Meanwhile the user (or a client) draws into the drawing.
  const int used = doc.used_count();
  // Three times the 1000 the drawing was set up with, added while the engine is held in
  // mid-picture; a rendering that shared the drawing would be reading it during these changes.
  for (int i = 0; i < 3000; ++i) ASSERT_GE(doc.Add3DLine(0, i, 0, 10, i, 1), 0);
  EXPECT_NE(fake->seen_document, &doc);
  EXPECT_EQ(fake->seen_used, 1) << "the 3D line alone";
  view->Stop();
  RunToEnd();
  EXPECT_EQ(view->engine().document, &doc) << "the copy goes when its thread has";
  EXPECT_EQ(doc.used_count(), used + 3000);
  EXPECT_EQ(host.ended, 1);

  // Every start copies the drawing as it is then.
  view->Start(profile);
  RunToEnd();
  // The first line and the 3000 new ones; the text is left out again.
  EXPECT_EQ(fake->seen_used, 1 + 3000);
  EXPECT_EQ(view->engine().document, &doc);
}

TEST_F(RayTraceViewTest, ClosingWhileBusyStopsAndWaits) {
  ASSERT_TRUE(Open());
  fake->hold_column = 3;
  fake->hold_row = 3;
  view->Start(profile);
  while (!fake->held) std::this_thread::sleep_for(1ms);
  // The engine would hold for up to ten seconds; closing has to request the stop, which ends the
  // hold, and then wait for the thread.
  view.reset();  // must not hang or touch the host afterwards
  // Calls queued before the closing may still be here, and running them must not reach the view
  // that is gone.
  host.Pump();
  SUCCEED();
}

TEST_F(RayTraceViewTest, APictureTooLargeIsReportedAndNothingRenders) {
  // With the check on, the size comes from these settings and not from the 40 × 30 area: 3.6
  // billion pixels. They must be written before Open, which does the layout.
  profile.WriteInt("Raytrace", "ScreenCheck", 1);
  profile.WriteInt("Raytrace", "ScreenWidth", 60000);
  profile.WriteInt("Raytrace", "ScreenHeight", 60000);
  EXPECT_FALSE(Open());
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0].text, platform::MessageText(kMsgNoMemory));
  view->Start(profile);
  EXPECT_FALSE(view->busy());
}

TEST_F(RayTraceViewTest, SavingClearsTheUnsavedFlagOnlyWhenWritten) {
  ASSERT_TRUE(Open());
  view->Start(profile);
  RunToEnd();
  const auto folder = std::filesystem::temp_directory_path() / "raytrace_view_test";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);

  EXPECT_FALSE(view->SavePicture(24, folder / "missing" / "a.bmp", 0));
  EXPECT_TRUE(view->unsaved());
  // The folder exists this time; it is the depth of 16 bits that is refused.
  EXPECT_FALSE(view->SavePicture(16, folder / "b.bmp", 0));
  EXPECT_TRUE(view->unsaved());

  struct Case {
    int bits, palette;
    const char* name;
  } cases[] = {{24, 0, "p24.bmp"}, {24, 0, "p24.jpg"}, {8, 0, "halftone.bmp"}, {8, 1, "octree.bmp"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Raised anew for each case, since the save before has cleared it.
    view->set_unsaved(true);
    ASSERT_TRUE(view->SavePicture(c.bits, folder / c.name, c.palette));
    EXPECT_FALSE(view->unsaved());
    exchange::raster::CDibImage back;
    ASSERT_TRUE(back.Load(folder / c.name));
    EXPECT_EQ(back.width(), 41);
    EXPECT_EQ(back.bit_count(), c.bits);
  }
  std::filesystem::remove_all(folder);
  // Everything from the first dot on is dropped, not just the last extension.
  EXPECT_EQ(RayTraceView::DefaultPictureName("house.plan.orv"), "house.bmp");
  EXPECT_EQ(RayTraceView::DefaultPictureName("Plan1"), "Plan1.bmp");
}

TEST(RayTraceScroll, BarsOnlyWhereThePictureDoesNotFit) {
  // The first two arguments are the last pixel's coordinates, so 299 stands for a width of 300.
  ScrollLayout l = LayoutScrollBars(299, 199, 200, 100, 16, 16);
  EXPECT_FALSE(l.horizontal);
  EXPECT_FALSE(l.vertical);
  EXPECT_EQ(l.area_width, 300);

  // 1000 pixels wider than the area: a page is 100 pixels.
  l = LayoutScrollBars(499, 299, 1500, 200, 16, 16);
  EXPECT_TRUE(l.horizontal);
  EXPECT_FALSE(l.vertical);
  EXPECT_EQ(l.range_x, 1000);
  EXPECT_EQ(ScrollTo(0, l.range_x, kPageDown), 100);
  // Clamped at both ends: 950 + 100 stops at 1000, and 50 - 100 below stops at 0.
  EXPECT_EQ(ScrollTo(950, l.range_x, kPageDown), 1000);
  EXPECT_EQ(ScrollTo(50, l.range_x, kPageUp), 0);
  EXPECT_EQ(ScrollTo(5, l.range_x, kLineDown), 6);
  EXPECT_EQ(ScrollTo(5, l.range_x, kThumbTrack, 700), 700);

  // The horizontal bar takes height the picture then lacks: both bars.
  l = LayoutScrollBars(499, 299, 600, 295, 16, 16);
  EXPECT_TRUE(l.horizontal);
  EXPECT_TRUE(l.vertical);
  EXPECT_EQ(l.area_width, 484);
  EXPECT_EQ(l.range_y, 295 - 284);
}

TEST(RayTraceCommands, StatesWhileActive) {
  int greyed = 0;
  for (int id = 32700; id < 58000; ++id) greyed += IsGreyedInRayTraceWindow(id) ? 1 : 0;
  // Pins the size of the whole set, so a command added or lost anywhere in this range of ids shows
  // up.
  EXPECT_EQ(greyed, 167);
  EXPECT_TRUE(IsGreyedInRayTraceWindow(33228));
  EXPECT_FALSE(IsGreyedInRayTraceWindow(33193));
}

}  // namespace
}  // namespace render
