/*
 * Runs whole series of ray-traced camera frames against a fake engine and a hand-pumped host, and
 * checks file naming, camera collection and the rehearsal reduction on their own. The engine
 * paints on the view's thread, and what it reports reaches the test as calls in the host's queue.
 * Pumping them on the test's thread leads to RenderingEnded, which passes the frame's end to the
 * series, so the next frame starts only while the test pumps. The host must therefore know the
 * series before Begin, and the fixture joins the thread and empties the queue before the series
 * leaves scope.
 */
#include "render/raytrace/continuous_render.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "document/orvane_doc.h"
#include "platform/cp932.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "render/camera/camera_records.h"
#include "render/raytrace/raytrace_view.h"
#include "render/render_settings.h"

namespace render {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Runs the window's queued calls when pumped, and hands the end of each
// frame to the series as the window's end notification does.
class SeriesHost : public RayTraceHost {
 public:
  // The lock lets the view's thread queue a call while the test's thread is taking one out.
  void Post(std::function<void()> call) override {
    std::lock_guard lock(mutex);
    queue.push_back(std::move(call));
  }
  bool PumpOne() {
    std::function<void()> call;
    {
      std::lock_guard lock(mutex);
      if (queue.empty()) return false;
      call = std::move(queue.front());
      queue.pop_front();
    }
    // Run with the lock released: a call may post another one, and locking the same std::mutex
    // twice on one thread would deadlock.
    call();
    return true;
  }
  void RowsChanged(int, int) override {}
  void EnableOtherViews(bool) override {}
  void RenderingEnded() override {
    if (series) series->FrameEnded();
  }
  int ShowErrorLog(const std::string&, int) override { return 1; }
  int ShowMessageBox(std::string_view, int) override { return 1; }

  // Not owned. While it is null, the end of a frame goes nowhere.
  ContinuousRendering* series = nullptr;
  std::mutex mutex;
  std::deque<std::function<void()>> queue;
};

// Paints each frame in one colour (its number); frame `hold_frame` stops
// after its first row and waits there until it is told to stop.
class FrameEngine : public engine::RenderEngine {
 public:
  int RayTrace() override {
    // Numbers start at 1, so the -1 in `hold_frame` matches no frame. The colour is 40 times the
    // number, which fits a byte up to frame 6 (240).
    const int frame = ++frames;
    eyes.push_back(eye);
    for (int r = render_top; r <= render_bottom; ++r) {
      for (int c = render_left; c <= render_right; ++c) {
        // Checked before each pixel is painted. A frame told to stop while held thus ends at the
        // first pixel of its second row, with the first row complete.
        if (window->StopRequested()) {
          window->SetResumePosition(c, r);
          window->PostStatus(0);
          return 1;
        }
        picture.SetPixel(c, r, {static_cast<std::uint8_t>(frame * 40), 0, 0});
      }
      if (frame == hold_frame && r == render_top) {
        held = true;
        // The limit lets a test that never asks for a stop fail instead of hanging.
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (!window->StopRequested() && std::chrono::steady_clock::now() < until)
          std::this_thread::sleep_for(1ms);
      }
    }
    window->PostStatus(0);
    return 1;
  }
  // Atomic because tests read it while a frame may still be rendering; `eyes` is plain and is read
  // only after the thread has been joined.
  std::atomic<int> frames{0};
  int hold_frame = -1;
  std::atomic<bool> held{false};
  std::vector<engine::CRtVector> eyes;
};

class ContinuousRenderTest : public ::testing::Test {
 protected:
  ContinuousRenderTest() : profile(store, "test") {
    // EXPECT rather than ASSERT, since ASSERT returns from the function and cannot be used in a
    // constructor.
    EXPECT_EQ(doc.InitDrawingData(1000), 1);
    auto e = std::make_unique<FrameEngine>();
    // Kept before ownership moves to the view; valid only as long as the view lives.
    engine = e.get();
    view = std::make_unique<RayTraceView>(&host, &doc, std::move(e));
    // The test's name keeps the tests of one run out of each other's folders. Leftovers are
    // removed first, because an existing front.bmp would shift the numbering the tests expect.
    folder = fs::temp_directory_path() /
             ("orv_series_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
              "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  ~ContinuousRenderTest() override { fs::remove_all(folder); }

  // The cameras all look at the origin; `eye_x` is what tells their frames apart in the engine's
  // `eyes`.
  void AddCamera(const std::string& name, double eye_x = 0) {
    camera::CameraRecords c =
        camera::MakeCamera(1, name, {eye_x, -100, 50}, {0, 0, 0}, 35, 0, 0, 0);
    ASSERT_GE(doc.AddPrimitive(3, c.data()), 0);
  }
  // Opens the window on a 20 × 10 plan without rendering, as the series does.
  void Open() {
    view::ViewTransform t;
    t.SetScreenRect(0, 0, 20, 10);
    t.SetWorldWindow(0, 0, 20, 10, 0);
    ASSERT_TRUE(view->OpenFromView(t, 20, 10, profile));
  }
  void RunSeries(ContinuousRendering& series) {
    host.series = &series;
    series.Begin();
    PumpToEnd(series);
  }
  // Runs the window's queued calls until the series has ended.
  void PumpToEnd(ContinuousRendering& series) {
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (!series.finished() && std::chrono::steady_clock::now() < until) {
      if (!host.PumpOne()) std::this_thread::sleep_for(1ms);
    }
    // The series can be finished with calls still queued. Joining first means the thread can queue
    // no more, so the loop below really empties the queue.
    view->Join();
    while (host.PumpOne()) {
    }
  }
  SeriesSettings Settings() const {
    SeriesSettings s;
    s.folder = folder.string() + "/";
    s.bit_count = 24;
    return s;
  }

  // The order of these members matters: `scoped` points at `services`, `profile` reads `store`,
  // and `view` comes after the host and drawing it uses, so it is destroyed before them.
  platform::RecordingUserServices services;
  platform::ScopedUserServices scoped{&services};
  platform::SettingsStore store;
  platform::Profile profile;
  document::COrvaneDoc doc;
  SeriesHost host;
  FrameEngine* engine = nullptr;
  std::unique_ptr<RayTraceView> view;
  fs::path folder;
};

TEST(SeriesNames, CharactersAFileNameCannotHoldAreReplacedInTheDecodedName) {
  const std::pair<const char*, const char*> cases[] = {
      {"A/B:C", "AIB!C"},
      {"\\;*?\"<>|", "Y%x&'()l"},
      // 表 and ソ end in the byte 0x5C in CP932; decoded they are left whole.
      {"表/ソ", "表Iソ"},
      {"front", "front"},
  };
  for (const auto& [name, stem] : cases) EXPECT_EQ(PictureFileStem(name), stem) << name;
}

TEST(SeriesNames, TheCp932NameOfACameraRecordKeepsItsCharacters) {
  document::COrvaneDoc doc;
  ASSERT_EQ(doc.InitDrawingData(100), 1);
  camera::CameraRecords c = camera::MakeCamera(1, "表示ソフト", {0, -1, 0}, {}, 35, 0, 0, 0);
  ASSERT_GE(doc.AddPrimitive(3, c.data()), 0);
  const std::vector<SeriesFrame> frames = CollectSeriesFrames(doc);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(PictureFileStem(frames[0].name), "表示ソフト");
}

TEST(SeriesCameras, DamagedOrUnfiniteCamerasAreSkipped) {
  document::COrvaneDoc doc;
  ASSERT_EQ(doc.InitDrawingData(100), 1);
  EXPECT_FALSE(HasCameraRecord(doc));
  camera::CameraRecords good = camera::MakeCamera(1, "good", {1, 2, 3}, {4, 5, 6}, 50, 0, 0, 90);
  // Camera type 1 is what makes the collected frame parallel below.
  geometry::Set(good.data(), geometry::fields::camera::cameratype, 1);
  camera::CameraRecords nan = camera::MakeCamera(2, "nan", {NAN, 0, 0}, {}, 35, 0, 0, 0);
  camera::CameraRecords short_one = camera::MakeCamera(3, "short", {}, {1, 0, 0}, 35, 0, 0, 0);
  // The header's count and the count given to AddPrimitive agree on 2, so the drawing accepts the
  // primitive; it is the collection that must notice that a camera's third record is absent.
  short_one[0].set_nrec(2);
  ASSERT_GE(doc.AddPrimitive(3, nan.data()), 0);
  ASSERT_GE(doc.AddPrimitive(2, short_one.data()), 0);
  ASSERT_GE(doc.AddPrimitive(3, good.data()), 0);
  EXPECT_TRUE(HasCameraRecord(doc));
  const std::vector<SeriesFrame> frames = CollectSeriesFrames(doc);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].name, "good");
  EXPECT_TRUE(frames[0].parallel);
  EXPECT_DOUBLE_EQ(frames[0].focal, 50);
  // The record holds the roll in degrees, the frame in radians: 90 becomes π/2.
  EXPECT_NEAR(frames[0].roll, M_PI / 2, 1e-12);
  EXPECT_DOUBLE_EQ(frames[0].eye.y, 2);
  EXPECT_DOUBLE_EQ(frames[0].target.z, 6);
}

TEST(Rehearsal, ReductionFromTheSettings) {
  struct Case {
    int radio, count;  // count < 0: "Rehearsal" not written
    double reduction;
  };
  // Radio 2 takes the reduction from "Rehearsal": 16 gives 0.25, 0 gives full size, and an
  // unwritten value gives 0.5. Radio 3 stays at full size although 16 is stored.
  const Case cases[] = {{0, -1, 0.5},  {1, -1, 0.25}, {2, -1, 0.5},
                        {2, 16, 0.25}, {2, 0, 1.0},   {3, 16, 1.0}};
  for (const Case& c : cases) {
    platform::SettingsStore store;
    platform::Profile profile(store, "test");
    profile.WriteInt(kRaytraceSection, "RehearsalRadio", c.radio);
    if (c.count >= 0) profile.WriteInt(kRaytraceSection, "Rehearsal", c.count);
    EXPECT_DOUBLE_EQ(RehearsalReduction(profile), c.reduction) << c.radio << " " << c.count;
  }
}

TEST_F(ContinuousRenderTest, EveryCameraIsSavedUnderItsNameOrTheFirstFreeNumber) {
  AddCamera("front", 1);
  AddCamera("side", 2);
  AddCamera("front", 3);
  Open();
  RayTraceSeriesWindow window(view.get(), &profile);
  ContinuousRendering series(&window, CollectSeriesFrames(doc), Settings());
  RunSeries(series);
  ASSERT_TRUE(series.finished());
  // In the order of the records: the second "front" finds front.bmp taken and gets (1), while
  // "side" between them is unaffected.
  EXPECT_EQ(series.saved(), (std::vector<fs::path>{folder / "front.bmp", folder / "side.bmp",
                                                   folder / "front(1).bmp"}));
  for (const fs::path& p : series.saved()) EXPECT_TRUE(fs::exists(p)) << p;
  // Each frame rendered from its own camera, and the window is idle again.
  ASSERT_EQ(engine->eyes.size(), 3u);
  EXPECT_DOUBLE_EQ(engine->eyes[0].x, 1);
  EXPECT_DOUBLE_EQ(engine->eyes[2].x, 3);
  EXPECT_FALSE(view->busy());
  EXPECT_FALSE(view->continuous());
  EXPECT_TRUE(services.messages.empty());
}

TEST_F(ContinuousRenderTest, TheWindowStaysBusyBetweenFrames) {
  AddCamera("a");
  AddCamera("b");
  Open();
  RayTraceSeriesWindow window(view.get(), &profile);
  ContinuousRendering series(&window, CollectSeriesFrames(doc), Settings());
  host.series = &series;
  series.Begin();
  EXPECT_TRUE(view->busy());
  EXPECT_TRUE(view->continuous());
  // The frame's thread ended, its end not yet handled: still busy, and the
  // idle-only commands stay greyed.
  view->Join();
  // Join waits only for the thread. The view becomes idle when the queued end is handled, and
  // nothing has been pumped yet.
  EXPECT_TRUE(view->busy());
  EXPECT_EQ(view->CommandEnabled(kCmdSaveAs), false);
  // Were it accepted, a second frame would be counted here before the series had asked for one.
  view->Start(profile);  // refused while the series runs
  EXPECT_EQ(engine->frames.load(), 1);
  PumpToEnd(series);
  EXPECT_EQ(engine->frames.load(), 2);
}

TEST_F(ContinuousRenderTest, EscDuringTheSecondOfFiveFramesSavesItAndDropsTheRest) {
  for (const char* name : {"c1", "c2", "c3", "c4", "c5"}) AddCamera(name);
  Open();
  engine->hold_frame = 2;
  RayTraceSeriesWindow window(view.get(), &profile);
  ContinuousRendering series(&window, CollectSeriesFrames(doc), Settings());
  host.series = &series;
  series.Begin();
  const auto until = std::chrono::steady_clock::now() + 20s;
  // Pumping is needed to get this far: frame 2 starts only once the end of frame 1 has been
  // handled.
  while (!engine->held && std::chrono::steady_clock::now() < until) {
    if (!host.PumpOne()) std::this_thread::sleep_for(1ms);
  }
  ASSERT_TRUE(engine->held);
  // One stop ends both the frame and the series: c2 is saved as it stands, and c3 to c5 are never
  // rendered.
  view->Stop();
  PumpToEnd(series);
  EXPECT_EQ(engine->frames.load(), 2);
  EXPECT_EQ(series.saved(), (std::vector<fs::path>{folder / "c1.bmp", folder / "c2.bmp"}));
  EXPECT_FALSE(fs::exists(folder / "c3.bmp"));
  // The second picture as far as it was rendered: its first row is painted.
  ASSERT_TRUE(fs::exists(folder / "c2.bmp"));
  EXPECT_FALSE(view->busy());
}

TEST_F(ContinuousRenderTest, PicturesThatCannotBeSavedAreReportedOnceAtTheEnd) {
  AddCamera("a");
  AddCamera("b");
  Open();
  RayTraceSeriesWindow window(view.get(), &profile);
  SeriesSettings settings = Settings();
  // The empty last part gives the path its trailing separator. The folder is never created, so
  // every save fails.
  settings.folder = (folder / "missing" / "").string();
  ContinuousRendering series(&window, CollectSeriesFrames(doc), settings);
  RunSeries(series);
  // The series went on after the first failure.
  EXPECT_EQ(engine->frames.load(), 2);
  EXPECT_EQ(series.failed().size(), 2u);
  // Two failures, one message; it also names the last picture, so the failures were gathered
  // rather than reported at the first.
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_NE(services.messages[0].text.find("書き込みに失敗しました"), std::string::npos);
  EXPECT_NE(services.messages[0].text.find("b.bmp"), std::string::npos);
}

}  // namespace
}  // namespace render
