#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <regex>
#include <string>
#include <vector>

#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "platform/sound.h"
#include "render/engine/render_engine.h"
#include "render/engine/tests/scene_fixtures.h"
#include "render/engine/tests/stopping_window.h"

namespace render::engine {
namespace {

using namespace scene_fixtures;

std::vector<PrimitiveRecord> Square(double x0, double y0, double x1, double y1, double h,
                                    int material) {
  auto r = Contour({{x0, y0, h}, {x1, y0, h}, {x1, y1, h}, {x0, y1, h}});
  r[0].set_material(static_cast<std::uint8_t>(material));
  return r;
}

// A red and a blue square side by side, a grey one floating above them
// (shadows, edges), and background around, seen from above through a
// pinhole camera looking down −z: 16 × 12 pixels.
class RayCastTest : public SceneTest {
 protected:
  RayCastTest() {
    engine.list_x = engine.list_y = engine.list_z = 6;
    auto& tables = doc.reference_expansion().tables;
    const Rgb colours[3] = {{220, 30, 30}, {30, 30, 220}, {150, 150, 150}};
    for (int i = 0; i < 3; ++i) {
      MaterialRecord m;
      InitMaterial(&m);
      m.Diffuse = {0, colours[i].r, colours[i].g, colours[i].b};
      if (i == 1) m.Reflectivity = 0.3;
      RecordToBytes(m, tables.material(i + 1));
    }
    BackgroundRecord back = RecordFromBytes<BackgroundRecord>(tables.background.data());
    back.BackColor = {0, 10, 20, 30};
    RecordToBytes(back, tables.background.data());
    Add(Square(0, 0, 5, 10, 0, 1));
    Add(Square(5, 0, 10, 10, 0, 2));
    Add(Square(3, 3, 6, 6, 4, 3));
    engine.eye = {5, 5, 20};
    engine.target = {5, 5, 0};
    engine.rotation_a = {1, 0, 0};
    engine.rotation_b = {0, 1, 0};
    engine.rotation_c = {0, 0, -1};
    engine.focal_distance = 35;
    engine.pixel_width = engine.pixel_height = 1.2;
    EXPECT_EQ(engine.CreatePicture(&window, &doc, 16, 12, 24), 1);
    engine.window = &window;
    engine.render_right = 15;
    engine.render_bottom = 11;
  }
  struct Rgb {
    std::uint8_t r, g, b;
  };
  std::vector<std::uint8_t> Bytes() const {
    return {engine.picture.bits(),
            engine.picture.bits() + engine.picture.row_bytes() * engine.picture.height()};
  }
  // Pixel (i, j) read straight from the rows: bottom-up, blue first.
  Rgb PixelAt(int i, int j) const {
    const std::uint8_t* p = engine.picture.bits() +
                            (engine.picture.height() - 1 - j) * engine.picture.row_bytes() + 3 * i;
    return {p[2], p[1], p[0]};
  }
  StoppingWindow window;
};

TEST_F(RayCastTest, OneRayPerPixelFillsTheRectangleRowByRow) {
  ASSERT_EQ(engine.RayTrace(), 1);
  EXPECT_EQ(window.statuses, (std::vector<int>{2, 3, 5, 0}));
  std::vector<int> rows;
  for (int r = 0; r < 12; ++r) rows.push_back(r);
  // Each row once, as its thread finishes it.
  std::vector<int> shown = window.rows;
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, rows);
  EXPECT_EQ(window.TracePolls(), 16 * 12) << "one poll per pixel";
  // Camera x to the right: the left columns see the red square, the
  // right ones the blue; the corners miss everything.
  const Rgb left = PixelAt(1, 6), right = PixelAt(14, 6), corner = PixelAt(0, 0);
  EXPECT_GT(left.r, left.b);
  EXPECT_GT(right.b, right.r);
  EXPECT_EQ(corner.r, 10);
  EXPECT_EQ(corner.g, 20);
  EXPECT_EQ(corner.b, 30);
  EXPECT_EQ(window.column, 0);
  EXPECT_EQ(window.row, 0);
  EXPECT_TRUE(engine.cells.empty()) << "the scene is freed";
}

TEST_F(RayCastTest, StoppedAndResumedEqualsUninterrupted) {
  struct Case {
    int anti, w, h, stop_at;
  };
  // Stops in the one-ray loop, in the supersampling loop (mid-row) and in
  // the post filter, on one thread, so that the stop falls on the poll's
  // own pixel (many threads: ParallelTraceTest).
  engine.threads = 1;
  for (const Case& c : {Case{0, 3, 3, 70}, Case{1, 3, 3, 150}, Case{1, 4, 4, 400},
                        Case{1, 2, 3, 333}, Case{2, 3, 3, 250}, Case{3, 3, 3, 900}}) {
    engine.anti = c.anti;
    engine.anti_width = c.w;
    engine.anti_height = c.h;
    window = StoppingWindow();
    ASSERT_EQ(engine.RayTrace(), 1);
    const auto whole = Bytes();

    engine.picture.Create(16, 12, 24);
    window = StoppingWindow();
    window.stop_at = c.stop_at;
    ASSERT_EQ(engine.RayTrace(), 1);
    EXPECT_TRUE(window.column != 0 || window.row != 0) << c.anti << " stopped at " << c.stop_at;
    EXPECT_NE(Bytes(), whole);
    window.stop_at = 0;
    window.statuses.clear();
    engine.resume_filter = 1;  // the view's resume command
    ASSERT_EQ(engine.RayTrace(), 1);
    EXPECT_EQ(Bytes(), whole) << c.anti << " " << c.w << "x" << c.h;
    EXPECT_EQ(window.row, 0);
    EXPECT_EQ(engine.filter_copy, nullptr);
    if (c.anti == 2)
      EXPECT_EQ(window.statuses, (std::vector<int>{4, 5, 0})) << "only the filter continues";
  }
}

TEST_F(RayCastTest, AntiWithAOneByOneWindowCastsOneRayPerPixel) {
  engine.anti = 1;
  engine.anti_width = engine.anti_height = 1;
  ASSERT_EQ(engine.RayTrace(), 1);
  EXPECT_EQ(window.TracePolls(), 16 * 12);
  engine.anti_width = engine.anti_height = 3;
  window = StoppingWindow();
  // On one thread every lattice sample is traced once: 33 × 25 samples.
  engine.threads = 1;
  ASSERT_EQ(engine.RayTrace(), 1);
  EXPECT_EQ(window.TracePolls(), (16 * 2 + 1) * (12 * 2 + 1));
}

TEST(WeightTest, SampleAndFilterTables) {
  auto near = [](const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-12) << i;
  };
  const double a = 1.0 / 16;
  near(RenderEngine::BuildSampleWeights(3, 3), {a, a, a, a, 0.5, a, a, a, a});
  const double o = 1.0 / 36, i = 1.0 / 12;
  near(RenderEngine::BuildSampleWeights(4, 4),
       {o, o, o, o, o, i, i, o, 1.0 / 3, o, i, i, o, o, o, o, o});
  const double s = 1.0 / 6;
  near(RenderEngine::BuildFilterWeights(2, 2), {s, s, s, 0.5});
  const double n = 1.0 / 9;
  near(RenderEngine::BuildFilterWeights(4, 4),
       {o, o, o, o, o, n, n, o, o, n, 1.0 / 3, o, o, o, o, o});
  // Unequal sizes would sum to 1.5: scaled to 1.
  for (const auto& table : {RenderEngine::BuildSampleWeights(1, 3),
                            RenderEngine::BuildFilterWeights(1, 3),
                            RenderEngine::BuildSampleWeights(2, 5)}) {
    double sum = 0;
    for (double w : table) sum += w;
    EXPECT_LE(sum, 1 + 1e-12);
  }
}

TEST_F(RayCastTest, PostFilterOfAWhitePictureDarkensTheCorner) {
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) engine.picture.SetPixel(x, y, {255, 255, 255});
  engine.anti_width = engine.anti_height = 3;
  ASSERT_EQ(engine.PostFilter(), 1);
  EXPECT_EQ(PixelAt(0, 0).r, 175);
  EXPECT_EQ(PixelAt(5, 0).r, 207) << "an edge: 0.5 + 5/16";
  EXPECT_EQ(PixelAt(5, 5).r, 255);
  engine.anti_width = engine.anti_height = 1;
  EXPECT_EQ(engine.PostFilter(), 0);
}

TEST_F(RayCastTest, NothingToRenderDrawsNothing) {
  const auto blank = Bytes();
  // Other 3D work has its expanded copy in the drawing's place: no copy of
  // the drawing can be made from it.
  ASSERT_NE(doc.BeginReferenceExpansion(0, 1, 0, 0), 0);
  EXPECT_EQ(engine.RayTrace(), 0);
  doc.EndReferenceExpansion(1);
  EXPECT_TRUE(window.statuses.empty());
  EXPECT_EQ(Bytes(), blank);
  // A screen one pixel wide: nothing traced, still finished.
  engine.screen_width = 1;
  EXPECT_EQ(engine.RayTrace(), 1);
  EXPECT_EQ(window.statuses, (std::vector<int>{5, 0}));
  EXPECT_EQ(Bytes(), blank);
  // A zero grid or screen size.
  engine.screen_width = 16;
  engine.list_x = 0;
  window.statuses.clear();
  EXPECT_EQ(engine.RayTrace(), 0);
  EXPECT_TRUE(window.statuses.empty());
  // An empty drawing.
  document::COrvaneDoc empty;
  ASSERT_EQ(empty.InitDrawingData(100), 1);
  engine.list_x = 6;
  engine.document = &empty;
  EXPECT_EQ(engine.RayTrace(), 0);
  EXPECT_EQ(Bytes(), blank);
}

// A window that looks at the user's drawing from the render thread when the
// tracing starts.
class WatchingWindow : public StoppingWindow {
 public:
  void PostStatus(int code) override {
    StoppingWindow::PostStatus(code);
    if (code == 3 && at_tracing) at_tracing();
  }
  std::function<void()> at_tracing;
};

TEST_F(RayCastTest, TheRenderingReadsACopyOfItsOwn) {
  doc.AddText("TEXT", 0, 0, 0);  // no 3D meaning: left out of the copy
  const document::COrvaneDoc& drawing = doc;  // read without counting as a change
  const int used = doc.used_count();
  const std::uint64_t stamp = doc.records_stamp();
  const std::vector<PrimitiveRecord> before(drawing.records(), drawing.records() + used + 1);
  WatchingWindow watching;
  engine.window = &watching;
  bool reads_other = false;
  int used_meanwhile = -1, copy_records_meanwhile = -1;
  std::uint64_t stamp_meanwhile = 0;
  watching.at_tracing = [&] {
    reads_other = engine.document != &doc && engine.document != nullptr;
    used_meanwhile = doc.used_count();
    stamp_meanwhile = doc.records_stamp();
    if (reads_other) copy_records_meanwhile = engine.document->used_count();
  };
  // A rendering that makes its copy itself: the drawing never changes.
  ASSERT_EQ(engine.RayTrace(), 1);
  EXPECT_TRUE(reads_other);
  EXPECT_EQ(copy_records_meanwhile, 0) << "the copy's records go once the scene is built";
  EXPECT_EQ(used_meanwhile, used);
  EXPECT_EQ(stamp_meanwhile, stamp);
  EXPECT_EQ(doc.records_stamp(), stamp);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), drawing.records()));
  EXPECT_FALSE(doc.IsReferenceExpansionActive());
  EXPECT_EQ(engine.document, &doc);
  const auto plain = Bytes();

  // A copy made beforehand: the rendering shows the drawing as it was then.
  ASSERT_TRUE(engine.UseDrawingCopy());
  Add(Square(0, 0, 10, 10, 8, 3));  // a roof over everything, drawn since
  copy_records_meanwhile = -1;
  ASSERT_EQ(engine.RayTrace(), 1);
  EXPECT_EQ(Bytes(), plain);
  EXPECT_EQ(copy_records_meanwhile, 0);
  EXPECT_TRUE(engine.reads_own_copy()) << "the copy stays until it is dropped";
  EXPECT_TRUE(engine.copied_records_released());
  // Its records spent, the next rendering makes a copy for its own length,
  // as one started without a copy does.
  ASSERT_EQ(engine.RayTrace(), 1);
  EXPECT_NE(Bytes(), plain) << "the roof is in the copy made anew";
  EXPECT_EQ(engine.document, &doc);
  engine.DropDrawingCopy();
  EXPECT_EQ(engine.document, &doc);
  EXPECT_EQ(doc.used_count(), used + 5) << "the roof stays in the drawing";
  ASSERT_EQ(engine.RayTrace(), 1);
  EXPECT_NE(Bytes(), plain) << "the roof is rendered now";

  // With first hits from a Z-buffer pass, the records go once the passes
  // are drawn and the scene is built.
  engine.mode = kModeZBuffer;
  copy_records_meanwhile = -1;
  ASSERT_EQ(engine.RayTrace(), 1);
  EXPECT_EQ(copy_records_meanwhile, 0);
  EXPECT_EQ(engine.document, &doc);
}

TEST_F(RayCastTest, RaysThatMissTheGridSeeTheBackground) {
  ASSERT_EQ(engine.BuildScene(), 1);
  int r = -1, g = -1, b = -1;
  // A parallel ray whose line passes beside the grid.
  engine.TraceParallelPixel(0, 0, 100, 0, {0, 0, -1}, 1, &r, &g, &b);
  EXPECT_EQ(r, 10);
  EXPECT_EQ(b, 30);
  // A perspective ray from outside pointing away: its line crosses the
  // grid only behind the eye.
  engine.eye = {5, 5, 30};
  engine.rotation_c = {0, 0, 1};
  engine.TracePerspectivePixel(0, 0, 0, 0, engine.eye.Dot(engine.eye), &r, &g, &b);
  EXPECT_EQ(r, 10);
  EXPECT_EQ(g, 20);
}

TEST_F(RayCastTest, EndSoundTimeReportAndPalette) {
  platform::RecordingSound sound;
  platform::SetSound(&sound);
  engine.alarm = 1;
  engine.time_report = 1;
  ASSERT_EQ(engine.RayTrace(), 1);
  EXPECT_EQ(sound.beeps, 1);
  ASSERT_EQ(window.boxes.size(), 1u);
  EXPECT_TRUE(std::regex_match(window.boxes[0],
                               std::regex("レンダリング時間レポート +\n\n開始時刻\t\\d\\d : \\d\\d : "
                                          "\\d\\d\n終了時刻\t\\d\\d : \\d\\d : \\d\\d\n\n計算時間\t"
                                          "00 : 00 : 0\\d")))
      << window.boxes[0];
  EXPECT_EQ(window.box_flags, 0x40);

  engine.alarm = 2;
  engine.alarm_wav = "/sounds/done.wav";
  engine.time_report = 0;
  window.depth = 8;
  window.statuses.clear();
  ASSERT_EQ(engine.RayTrace(), 1);
  EXPECT_EQ(sound.played, (std::vector<std::string>{"async:/sounds/done.wav"}));
  EXPECT_EQ(window.statuses, (std::vector<int>{2, 3, 5, 6, 0}));
  EXPECT_FALSE(engine.picture.palette().empty());
  platform::SetSound(nullptr);
}

// A terrain of quads whose corners leave their planes, as imported
// terrains and twisted skins have them: such a face is hit across its
// outline as its 2D frame takes it to the plane, which reaches past its
// corners' box into cells the box does not. Every grid division shows the
// terrain as the grid of one cell, which holds every face, shows it;
// without the wider box, rays through those cells missed the face and saw
// the floor or the background through the terrain.
TEST(RayCastTwistedFaces, EveryGridDivisionShowsWhatOneCellShows) {
  document::COrvaneDoc doc;
  ASSERT_EQ(doc.InitDrawingData(4000), 1);
  auto& tables = doc.reference_expansion().tables;
  for (int i = 1; i <= 2; ++i) {
    MaterialRecord m;
    InitMaterial(&m);
    m.Diffuse = {0, static_cast<std::uint8_t>(i == 1 ? 200 : 40), 90, static_cast<std::uint8_t>(i == 1 ? 40 : 200)};
    RecordToBytes(m, tables.material(i));
  }
  auto floor = Contour({{-1, -1, -3}, {11, -1, -3}, {11, 11, -3}, {-1, 11, -3}});
  floor[0].set_material(1);
  ASSERT_GE(doc.AddPrimitive(static_cast<int>(floor.size()), floor.data()), 0);
  const auto height = [](double x, double y) { return 1.7 * std::sin(1.3 * x) * std::cos(0.9 * y); };
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) {
      const double x0 = 1.6 * i, y0 = 1.6 * j, x1 = x0 + 1.6, y1 = y0 + 1.6;
      auto quad = Contour({{x0, y0, height(x0, y0)}, {x1, y0, height(x1, y0)},
                           {x1, y1, height(x1, y1)}, {x0, y1, height(x0, y1)}});
      quad[0].set_material(2);
      ASSERT_GE(doc.AddPrimitive(static_cast<int>(quad.size()), quad.data()), 0);
    }
  doc.CalcExtents(0);
  const auto render = [&](int division, int mode) {
    RenderEngine engine;
    engine.document = &doc;
    engine.list_x = engine.list_y = engine.list_z = division;
    LookAt(&engine, {-6, -9, 16}, {5, 5, 0});
    engine.focal_distance = 35;
    engine.pixel_width = engine.pixel_height = 0.45;
    StoppingWindow window;
    EXPECT_EQ(engine.CreatePicture(&window, &doc, 48, 36, 24), 1);
    engine.window = &window;
    engine.render_right = 47;
    engine.render_bottom = 35;
    engine.mode = mode;
    EXPECT_EQ(engine.RayTrace(), 1);
    return std::vector<std::uint8_t>(engine.picture.bits(),
                                     engine.picture.bits() + engine.picture.row_bytes() * engine.picture.height());
  };
  for (int mode : {0, 1}) {
    const auto whole = render(1, mode);
    for (int division = 2; division <= 9; ++division) {
      SCOPED_TRACE("mode " + std::to_string(mode) + ", " + std::to_string(division) + " cells a side");
      const auto divided = render(division, mode);
      ASSERT_EQ(divided.size(), whole.size());
      int differing = 0;
      for (std::size_t i = 0; i < whole.size(); ++i) differing += std::abs(divided[i] - whole[i]) > 1;
      EXPECT_EQ(differing, 0);
    }
  }
}

}  // namespace
}  // namespace render::engine
