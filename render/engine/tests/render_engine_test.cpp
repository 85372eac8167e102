/*
 * Drives a RenderEngine through picture creation, the choice of rendering path, the check for
 * missing picture files and the colour of rays that miss the scene. Fakes record what the engine
 * asks of its window and which rendering method it calls. The fixtures edit records in the
 * document's reference tables by copying them out, changing the copy and writing the bytes back.
 * Background settings go through PrepareBackground before BackgroundColor is asked for a colour.
 * The last test runs the file check on a second thread, whose dialog is answered by the test
 * thread pumping a queue.
 */
#include "render/engine/render_engine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "platform/settings_store.h"
#include "render/engine/ui_call_queue.h"
#include "render/tests/render_test_support.h"

namespace render::engine {
namespace {

namespace fs = std::filesystem;

// Each error dialog adds one entry to logs and one to flags, so the tests can count the dialogs as
// well as read their text.
class FakeWindow : public RenderWindow {
 public:
  bool StopRequested() const override { return false; }
  int ResumeColumn() const override { return 0; }
  int ResumeRow() const override { return 0; }
  void SetResumePosition(int, int) override {}
  void InvalidateAll() override {}
  void PostStatus(int code) override { statuses.push_back(code); }
  void InvalidateRow(int) override {}
  int ShowErrorLog(const std::string& log, int continue_flag) override {
    logs.push_back(log);
    flags.push_back(continue_flag);
    return answer;
  }
  int ShowMessageBox(std::string_view, int) override { return 1; }

  std::vector<std::string> logs;
  std::vector<int> flags;
  std::vector<int> statuses;
  // CheckPictureFiles hands this answer back as its own result when a file is missing. An answer
  // of 1 looks the same as nothing missing, so a test must also look at logs to tell the two
  // apart.
  int answer = 2;
};

// Records which path a rendering took.
class RecordingEngine : public RenderEngine {
 public:
  // Neither override needs a scene, so Render can be called on an engine that was given no
  // document and no window.
  int RayTrace() override {
    paths.push_back("raytrace");
    return 1;
  }
  int RenderOpenGL() override {
    paths.push_back("opengl");
    return 1;
  }
  std::vector<std::string> paths;
};

using render::testing::TempFolder;

TEST(RenderEngineTest, ConstructionValues) {
  RenderEngine engine;
  EXPECT_EQ(engine.render_left, 0);
  EXPECT_EQ(engine.render_top, 0);
  // The right and bottom edges are inclusive: 640 columns end at 639 and 480 rows at 479.
  EXPECT_EQ(engine.render_right, 639);
  EXPECT_EQ(engine.render_bottom, 479);
  EXPECT_EQ(engine.screen_width, 640);
  EXPECT_EQ(engine.screen_height, 480);
  EXPECT_EQ(engine.focal_distance, 35.0);
  EXPECT_EQ(engine.list_x * engine.list_y * engine.list_z, 125000);
  EXPECT_EQ(engine.layer_stride, 2500);
  EXPECT_EQ(engine.cell_count, 125000);
  EXPECT_EQ(engine.anti_width, 3);
  EXPECT_EQ(engine.anti_height, 3);
  EXPECT_EQ(engine.reflexive, 3);
  EXPECT_EQ(engine.perspective, 1);
  EXPECT_EQ(engine.draw_back, 1);
  EXPECT_EQ(engine.palette, 1);
  EXPECT_EQ(engine.ambient_red, 255);
  EXPECT_EQ(engine.ambient_green, 255);
  EXPECT_EQ(engine.ambient_blue, 255);
  EXPECT_EQ(engine.document, nullptr);
  EXPECT_TRUE(engine.picture.empty());
  // Freeing a scene that was never built, twice, is harmless.
  engine.FreeScene();
  engine.FreeScene();
  EXPECT_TRUE(engine.lights.empty());
}

TEST(RenderEngineTest, CreatePictureNeedsAWindow) {
  RenderEngine engine;
  document::COrvaneDoc doc;
  // A refused call must leave the engine as it was, so the document may not be stored before the
  // window has been tested.
  EXPECT_EQ(engine.CreatePicture(nullptr, &doc, 64, 48, 24), 0);
  EXPECT_TRUE(engine.picture.empty());
  EXPECT_EQ(engine.document, nullptr);

  FakeWindow window;
  ASSERT_EQ(engine.CreatePicture(&window, &doc, 64, 48, 24), 1);
  EXPECT_EQ(engine.document, &doc);
  EXPECT_EQ(engine.screen_width, 64);
  EXPECT_EQ(engine.screen_height, 48);
  EXPECT_EQ(engine.picture.bit_count(), 24);
  // The arguments are byte offsets into the bitmap info header, 24 for the horizontal and 28 for
  // the vertical resolution. 2834 pixels per metre times 0.0254 is about 72 per inch.
  EXPECT_EQ(engine.picture.header_field(24), 2834);  // horizontal pixels per metre
  EXPECT_EQ(engine.picture.header_field(28), 2834);
  // Rows bottom-up, blue first: the top-left pixel is the last row's first.
  engine.picture.SetPixel(0, 0, {1, 2, 3});
  // With 48 rows stored bottom-up, screen row 0 is stored row 47. The pixel's red is 1 and its
  // blue 3, so byte 0 holds 3 and byte 2 holds 1.
  const std::uint8_t* top = engine.picture.stored_row(47);
  EXPECT_EQ(top[0], 3);
  EXPECT_EQ(top[2], 1);
  int painted = 0;
  // The callback writes a local by reference and the value is read on the next line, so
  // DrawPicture has to call it before returning.
  engine.DrawPicture([&](const exchange::raster::CDibImage& p) { painted = p.width(); });
  EXPECT_EQ(painted, 64);
}

TEST(RenderEngineTest, RenderReadsAmbientLowBytesAndDispatchesByMode) {
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\Test");
  // Only the low byte is kept: 300 is 0x12C, and 0x2C is 44.
  profile.WriteInt("Render", "AmbientLightRed", 300);
  profile.WriteInt("Render", "AmbientLightGreen", 17);
  RecordingEngine engine;
  engine.ambient_blue = 99;  // absent: the current value stays
  engine.Render(profile);
  EXPECT_EQ(engine.ambient_red, 44);
  EXPECT_EQ(engine.ambient_green, 17);
  EXPECT_EQ(engine.ambient_blue, 99);

  struct Case {
    int mode;
    const char* path;
  };
  // The way of rendering comes from "Raytrace"/"Render"; other values ray
  // trace.
  for (const Case& c : {Case{0, "raytrace"}, Case{1, "raytrace"}, Case{2, "opengl"},
                        Case{3, "raytrace"}}) {
    // One engine serves all the cases, so the path left by the case before must go first.
    engine.paths.clear();
    profile.WriteInt("Raytrace", "Render", c.mode);
    engine.Render(profile);
    EXPECT_EQ(engine.paths, std::vector<std::string>{c.path}) << c.mode;
    // Mode 3 is stored as 0, while mode 1 stays 1 although it takes the same path as 0.
    EXPECT_EQ(engine.mode, c.mode == 3 ? 0 : c.mode);
  }
}

class PictureCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.document = &doc;
    engine.window = &window;
    // A single "x" is no bitmap, yet the check accepts this file: it looks for the file's presence
    // and does not judge its content.
    existing = (folder.path() / "here.bmp").string();
    std::ofstream(existing) << "x";
  }
  document::RenderTables& tables() { return doc.reference_expansion().tables; }
  // Returns a copy, so a change to it reaches the engine only once SetMaterial has written it
  // back.
  MaterialRecord Material(int i) { return RecordFromBytes<MaterialRecord>(tables().material(i)); }
  void SetMaterial(int i, const MaterialRecord& m) { RecordToBytes(m, tables().material(i)); }
  BackgroundRecord Background() {
    return RecordFromBytes<BackgroundRecord>(tables().background.data());
  }
  void SetBackground(const BackgroundRecord& b) { RecordToBytes(b, tables().background.data()); }
  std::string Missing(const char* name) { return (folder.path() / name).string(); }

  // The engine keeps plain pointers to doc and window. Members are destroyed in reverse order, so
  // declaring those two before the engine makes them outlive it.
  TempFolder folder;
  document::COrvaneDoc doc;
  FakeWindow window;
  RenderEngine engine;
  std::string existing;
};

TEST_F(PictureCheckTest, NothingMissingAsksNothing) {
  MaterialRecord m = Material(3);
  m.Texture.On = 1;
  SetFieldText(m.Texture.Path, existing);
  SetMaterial(3, m);
  EXPECT_EQ(engine.CheckPictureFiles(), 1);
  EXPECT_TRUE(window.logs.empty());
}

TEST_F(PictureCheckTest, MaterialLinesInOrderBeforeTheBackground) {
  MaterialRecord m = Material(5);
  m.Texture.On = 1;
  SetFieldText(m.Texture.Path, Missing("five.bmp"));
  m.Bump.On = 1;
  SetFieldText(m.Bump.Path, Missing("bump.bmp"));
  m.Alpha.On = 0;  // an alpha block that is off is not looked at
  SetFieldText(m.Alpha.Path, Missing("alpha.bmp"));
  m.Reflection.On = 1;  // the reflection picture is never checked
  SetFieldText(m.Reflection.Path, Missing("reflection.bmp"));
  SetMaterial(5, m);
  // Material 2 is written after material 5 but reported before it, because the lines follow the
  // material number and not the order of writing.
  MaterialRecord two = Material(2);
  two.Texture.On = 1;
  SetFieldText(two.Texture.Path, Missing("two.bmp"));
  SetMaterial(2, two);
  MaterialRecord base = Material(0);  // the base material is not tested
  base.Texture.On = 1;
  SetFieldText(base.Texture.Path, Missing("base.bmp"));
  SetMaterial(0, base);
  BackgroundRecord b = Background();
  // Kind 128 makes the background a picture, which is what brings BackPath into the check.
  b.BackKind = 128;
  SetFieldText(b.BackPath, Missing("back.bmp"));
  SetBackground(b);

  window.answer = 2;
  EXPECT_EQ(engine.CheckPictureFiles(), 2);
  ASSERT_EQ(window.logs.size(), 1u);
  EXPECT_EQ(window.flags, std::vector<int>{1});
  // All the findings arrive in one dialog. Within a material the texture comes before the bump,
  // and only the background line has a full stop before its line break.
  EXPECT_EQ(window.logs[0], "Texture\tパス " + Missing("two.bmp") + " が不正です\r\n" +
                                "Texture\tパス " + Missing("five.bmp") + " が不正です\r\n" +
                                "Bump\tパス " + Missing("bump.bmp") + " が不正です\r\n" +
                                "Background\t背景画像のパス " + Missing("back.bmp") +
                                " が不正です.\r\n");
  EXPECT_EQ(engine.error_log, window.logs[0]);
  window.answer = 1;
  EXPECT_EQ(engine.CheckPictureFiles(), 1);
}

TEST_F(PictureCheckTest, EnvironmentPicturesOnlyWhenTheMapIsOn) {
  BackgroundRecord b = Background();
  // Upper kind 2 uses two pictures, so its lines are numbered (1) and (2). Lower kind 1 uses one,
  // so its line has no number and the second path is ignored.
  b.UpperKind = 2;
  SetFieldText(b.UpperPath[0], Missing("u1.bmp"));
  SetFieldText(b.UpperPath[1], Missing("u2.bmp"));
  b.LowerKind = 1;
  SetFieldText(b.LowerPath[0], Missing("l1.bmp"));
  SetFieldText(b.LowerPath[1], Missing("l2.bmp"));  // a sphere has one picture
  b.BackKind = 128;
  SetFieldText(b.BackPath, Missing("back.bmp"));
  // With the map on, BackPath goes unreported although BackKind is still 128. Clearing this flag
  // alone swaps the two sets of lines.
  b.EnvMapOn = 1;
  SetBackground(b);
  engine.CheckPictureFiles();
  ASSERT_EQ(window.logs.size(), 1u);
  EXPECT_EQ(window.logs[0], "Upper(1)\t背景画像のパス " + Missing("u1.bmp") + " が不正です.\r\n" +
                                "Upper(2)\t背景画像のパス " + Missing("u2.bmp") +
                                " が不正です.\r\n" + "Lower\t背景画像のパス " +
                                Missing("l1.bmp") + " が不正です.\r\n");

  b.EnvMapOn = 0;
  SetBackground(b);
  engine.CheckPictureFiles();
  ASSERT_EQ(window.logs.size(), 2u);
  EXPECT_EQ(window.logs[1], "Background\t背景画像のパス " + Missing("back.bmp") + " が不正です.\r\n");
}

class EngineBackgroundTest : public ::testing::Test {
 protected:
  void SetUp() override { engine.document = &doc; }
  document::RenderTables& tables() { return doc.reference_expansion().tables; }
  void Set(const BackgroundRecord& b) { RecordToBytes(b, tables().background.data()); }
  void Set(const FogRecord& f) { RecordToBytes(f, tables().fog.data()); }
  // Asks for the colour of a ray from the origin that hits nothing; the call must report 1 even
  // where the colour is black. The check is an EXPECT because a gtest ASSERT cannot be used in a
  // function that returns a value.
  CRtColor Missed(const CRtVector& d, double weight, bool primary, int column = 0, int row = 0) {
    int r = 0, g = 0, b = 0;
    EXPECT_EQ(engine.BackgroundColor({0, 0, 0}, d, &r, &g, &b, weight, primary, column, row), 1);
    return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
            static_cast<std::uint8_t>(b)};
  }
  document::COrvaneDoc doc;
  RenderEngine engine;
  TempFolder folder;
};

TEST_F(EngineBackgroundTest, FogColoursEveryMissedRay) {
  BackgroundRecord b;
  InitBackground(&b);
  b.BackColor = {0, 90, 90, 90};
  Set(b);
  FogRecord fog;
  InitFog(&fog);
  fog.On = 1;
  fog.Color = {0, 200, 100, 51};
  Set(fog);
  engine.PrepareBackground();
  EXPECT_EQ(Missed({1, 0, 0}, 1.0, true), CRtColor(200, 100, 51));
  // Fog ignores the primary flag, unlike the plain colour. The weighted result is cut, not
  // rounded: 51 * 0.5 = 25.5 gives 25.
  EXPECT_EQ(Missed({0, 0, 1}, 0.5, false), CRtColor(100, 50, 25)) << "a reflected ray too";
}

TEST_F(EngineBackgroundTest, PlainColourOnlyForPrimaryRays) {
  BackgroundRecord b;
  InitBackground(&b);
  b.BackColor = {0, 90, 60, 30};
  Set(b);
  engine.PrepareBackground();
  EXPECT_EQ(Missed({1, 0, 0}, 1.0, false), CRtColor()) << "a mirror shows black";
  // The weight scales each channel: 90, 60, 30 at 0.5 become 45, 30, 15.
  EXPECT_EQ(Missed({1, 0, 0}, 0.5, true), CRtColor(45, 30, 15)) << "through a window";
}

TEST_F(EngineBackgroundTest, PlainPictureLoadedFromItsPathShowsTwoCopies) {
  exchange::raster::CDibImage source;
  ASSERT_TRUE(source.Create(2, 1, 24));
  source.SetPixel(0, 0, {255, 0, 0});
  source.SetPixel(1, 0, {0, 255, 0});
  const fs::path file = folder.path() / "back.bmp";
  ASSERT_TRUE(source.Save(file));
  BackgroundRecord b;
  InitBackground(&b);
  b.BackKind = 128;
  b.BackTilesX = 2;
  b.BackTilesY = 1;
  SetFieldText(b.BackPath, file.string());
  Set(b);
  engine.PrepareBackground();
  const CRtColor red(255, 0, 0), green(0, 255, 0);
  struct Case {
    int column;
    CRtColor expected;
  };
  // Two copies share the default 640 columns, 320 each, so each of the two source pixels covers
  // 160. Column 159 is still red and 160 is green; 320 starts the second copy, whose green begins
  // at 320 + 160 = 480.
  for (const Case& c : {Case{0, red}, Case{159, red}, Case{160, green}, Case{319, green},
                        Case{320, red}, Case{480, green}})
    EXPECT_EQ(Missed({1, 0, 0}, 1.0, true, c.column, 200), c.expected) << c.column;

  // A picture that is gone reads black.
  fs::remove(file);
  // Column 0 was red before, so preparing again must also let go of the picture loaded earlier.
  engine.PrepareBackground();
  EXPECT_EQ(Missed({1, 0, 0}, 1.0, true, 0, 0), CRtColor());
}

TEST_F(EngineBackgroundTest, EnvironmentPicturesAreLoadedByHemisphere) {
  exchange::raster::CDibImage source;
  ASSERT_TRUE(source.Create(1, 1, 24));
  // With a single pixel the expected colour does not depend on where the ray meets the plane.
  source.SetPixel(0, 0, {7, 8, 9});
  const fs::path file = folder.path() / "plane.bmp";
  ASSERT_TRUE(source.Save(file));
  BackgroundRecord b;
  InitBackground(&b);
  b.EnvMapOn = 1;
  b.LowerKind = 4;  // a floor plane below the eye
  b.LowerPosition[0] = -10;
  SetFieldText(b.LowerPath[0], file.string());
  SetFieldText(b.UpperPath[0], (folder.path() / "none.bmp").string());
  b.UpperKind = 4;
  b.UpperPosition[0] = 10;
  Set(b);
  engine.PrepareBackground();
  // The sign of z picks the hemisphere: -1 reads the lower picture, +1 the upper. These rays are
  // not primary, yet the environment map still colours them.
  EXPECT_EQ(Missed({0.3, 0.1, -1}, 1.0, false), CRtColor(7, 8, 9));
  EXPECT_EQ(Missed({0.3, 0.1, 1}, 1.0, false), CRtColor()) << "its picture is missing";
}

}  // namespace
}  // namespace render::engine

namespace render::engine {
namespace {

// A window whose dialogs go through the user-interface queue, as the real
// one's do: the engine's render thread waits for the answer while the test
// thread, playing the user-interface thread, only pumps the queue.
class QueuedWindow : public FakeWindow {
 public:
  // Call runs the lambda on the thread that pumps the queue and waits for its result; 2 is the
  // answer given once the queue is closed. Naming FakeWindow explicitly keeps the lambda from
  // calling this override again.
  int ShowErrorLog(const std::string& log, int continue_flag) override {
    return queue.Call([=, this] { return FakeWindow::ShowErrorLog(log, continue_flag); }, 2);
  }
  UiCallQueue queue;
};

TEST(RenderEngineThreadTest, ErrorLogIsAnsweredOnTheUiThread) {
  document::COrvaneDoc doc;
  TempFolder folder;
  // Material 1 is the lowest that can be used here, since the check passes over material 0.
  MaterialRecord m = RecordFromBytes<MaterialRecord>(doc.reference_expansion().tables.material(1));
  m.Texture.On = 1;
  SetFieldText(m.Texture.Path, (folder.path() / "gone.bmp").string());
  RecordToBytes(m, doc.reference_expansion().tables.material(1));

  QueuedWindow window;
  window.answer = 1;
  RenderEngine engine;
  engine.document = &doc;
  engine.window = &window;
  // -1 is neither of the answers 1 and 2, so it marks the check as still running. It is atomic
  // because one thread writes it while the other polls.
  std::atomic<int> result = -1;
  std::thread render_thread([&] { result = engine.CheckPictureFiles(); });
  // Joining before pumping would hang, as the render thread is waiting for an answer that only
  // RunPending can supply.
  while (result == -1) {
    window.queue.RunPending();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  render_thread.join();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(window.logs.size(), 1u);

  // A window closing meanwhile frees the render thread: the rendering stops.
  window.queue.Close();
  // This call runs on the test thread with nobody pumping, so it returns only because a closed
  // queue does not wait. The window would still answer 1; the 2 comes from the queue.
  EXPECT_EQ(engine.CheckPictureFiles(), 2);
}

}  // namespace
}  // namespace render::engine
