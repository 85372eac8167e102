// Render mode 2 drawn for real on the test X server (ORV_GL_DISPLAY): the
// OpenGL picture against the ray-traced one, textures, the passes, fog and
// stopping. Each test is skipped where no context can be had.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "display3d/gl_context.h"
#include "display3d/qt/qt_gl_context.h"
#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "exchange/raster/dib_image.h"
#include "render/engine/render_engine.h"
#include "render/engine/tests/scene_fixtures.h"
#include "render/engine/tests/stopping_window.h"

namespace render::engine {
namespace {

using namespace scene_fixtures;

// Picture size in pixels, small enough that whole pictures can be compared quickly.
constexpr int kW = 48, kH = 36;

// Stops the rendering at the `polls_after`-th poll once a status has been
// posted.
class StatusStopWindow : public StoppingWindow {
 public:
  // 0 leaves the window unarmed, so it behaves as its base class does.
  int stop_on_status = 0;
  // The number of polls let through once armed: with 0 the first poll stops the rendering, with 4
  // the fifth.
  int polls_after = 0;
  // Polls are counted only after arming. Once the limit is passed the answer stays true, so later
  // polls of the same run stop as well.
  bool StopRequested() const override {
    if (armed_ && ++since_ > polls_after) return true;
    return StoppingWindow::StopRequested();
  }
  // The base class records the status first, so the one that arms the stop still appears in
  // `statuses`.
  void PostStatus(int code) override {
    StoppingWindow::PostStatus(code);
    if (stop_on_status != 0 && code == stop_on_status) armed_ = true;
  }

 private:
  bool armed_ = false;
  // Mutable because StopRequested is const yet has to count its calls.
  mutable int since_ = 0;
};

// The fixture's camera, with the view axes the OpenGL path reads.
void LookAtWithAxes(RenderEngine* e, CRtVector eye, CRtVector target) {
  // Must come first: the axes below are read from the rotation rows that it sets.
  LookAt(e, eye, target);
  const CRtVector r(e->rotation_a.x, -e->rotation_b.x, e->rotation_c.x);
  const CRtVector u(-e->rotation_a.y, e->rotation_b.y, e->rotation_c.y);
  // The two sign changes cancel. axis_u ends up as the x parts of the three rotation rows, axis_v
  // as their y parts and axis_w as their z parts.
  e->axis_u = {r.x, -r.y, r.z};
  e->axis_v = {-u.x, u.y, u.z};
  e->axis_w = {e->rotation_a.z, e->rotation_b.z, e->rotation_c.z};
}

// A document with three materials, a camera and a small picture, ready for both renderers. Tests
// add faces and lights, then call Render, or make a context themselves and call single steps of
// the engine.
class GLRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before the trial context, which is dropped at once: it only tells whether this machine
    // can run the test. A skip leaves SetUp here, so nothing below is set up.
    display3d::InstallQtGLContexts();
    if (display3d::MakeQtGLContext({16, 16, 24, 24}) == nullptr)
      GTEST_SKIP() << "no OpenGL context on this machine";
    ASSERT_EQ(doc.InitDrawingData(1000), 1);
    // Three minima, then three maxima: a box of 10 × 10 × 4.
    double* x = doc.extents();
    x[0] = x[1] = x[2] = 0;
    x[3] = x[4] = 10, x[5] = 4;
    engine.document = &doc;
    engine.list_x = engine.list_y = engine.list_z = 6;
    auto& tables = doc.reference_expansion().tables;
    // Red, blue and grey for materials 1, 2 and 3, far enough apart to tell in a pixel which face
    // is seen.
    const int colours[3][3] = {{220, 40, 30}, {30, 60, 220}, {150, 150, 150}};
    for (int i = 0; i < 3; ++i) {
      MaterialRecord m;
      InitMaterial(&m);
      m.Diffuse = {0, static_cast<std::uint8_t>(colours[i][0]),
                   static_cast<std::uint8_t>(colours[i][1]),
                   static_cast<std::uint8_t>(colours[i][2])};
      // No highlights. They depend on where the lighting is worked out, which is at the vertices
      // in OpenGL and would spoil a comparison with the ray tracer.
      m.Specular = {0, 0, 0, 0};
      m.Ambient = 0.2;
      RecordToBytes(m, tables.material(i + 1));
    }
    BackgroundRecord back = RecordFromBytes<BackgroundRecord>(tables.background.data());
    // The colour 10, 20, 30 is what several tests look for to recognise a pixel that no face
    // covers.
    back.BackColor = {0, 10, 20, 30};
    RecordToBytes(back, tables.background.data());
    engine.ambient_red = engine.ambient_green = engine.ambient_blue = 100;
    LookAtWithAxes(&engine, {5, -9, 14}, {5, 5, 1});
    engine.focal_distance = 35;
    engine.pixel_width = engine.pixel_height = 0.7;
    ASSERT_EQ(engine.CreatePicture(&window, &doc, kW, kH, 24), 1);
    engine.window = &window;
    // The right and bottom limits are inclusive, hence the − 1.
    engine.render_right = kW - 1;
    engine.render_bottom = kH - 1;
  }
  // A level square at height h. The corners run counter-clockwise seen from above, so it faces up.
  // The material number is stored in one byte of the first record.
  static std::vector<PrimitiveRecord> Square(double x0, double y0, double x1, double y1, double h,
                                             int material) {
    auto r = Contour({{x0, y0, h}, {x1, y0, h}, {x1, y1, h}, {x0, y1, h}});
    r[0].set_material(static_cast<std::uint8_t>(material));
    return r;
  }
  // Returns the index of the first record added, which is the used count before the call.
  int Add(const std::vector<PrimitiveRecord>& records) {
    const int at = doc.used_count();
    doc.AddPrimitive(static_cast<int>(records.size()), records.data());
    return at;
  }
  // A parallel light from (dx, dy, dz) towards the origin, unshadowed.
  void AddParallelLight(CRtVector from) {
    LightRecord light;
    InitLight(&light);
    light.Kind = 1;
    light.Enabled = 1;
    // OpenGL's lighting casts no shadows, so the ray tracer must not cast them either if the two
    // pictures are to agree.
    light.CastsShadow = 0;
    light.Diffuse = {0, 255, 255, 255};
    light.Specular = {0, 0, 0, 0};
    light.Intensity = 1;
    // The table entry says what light 1 is like; the entity added next says where it stands and
    // refers to it by number.
    RecordToBytes(light, doc.reference_expansion().tables.light(1));
    AddLightEntity(1, from, {0, 0, 0});
  }
  // A light entity of light `number` at P aimed at T.
  void AddLightEntity(int number, CRtVector p, CRtVector t) {
    // Two records: a header with the light's number at byte 20, and an edge whose two ends are the
    // position and the target.
    std::vector<PrimitiveRecord> records(2);
    records[0].set_type(geometry::OBJ_LIGHT);
    records[0].set_nrec(2);
    records[0].Set<std::uint16_t>(20, static_cast<std::uint16_t>(number));
    records[1] = Edge({p.x, p.y, p.z}, {t.x, t.y, t.z});
    Add(records);
  }
  // Column i and row j count from the top left, but the rows are stored bottom up and the channels
  // as blue, green, red. Row 0 is thus the last in memory, and the result is turned to red, green,
  // blue.
  std::array<int, 3> PixelAt(const std::vector<std::uint8_t>& bytes, int i, int j) const {
    const std::uint8_t* p = bytes.data() + (kH - 1 - j) * engine.picture.row_bytes() + 3 * i;
    return {p[2], p[1], p[0]};
  }
  // A copy, so it stays valid when the picture is created anew for the next rendering. It includes
  // the padding at the row ends.
  std::vector<std::uint8_t> Bytes() const {
    return {engine.picture.bits(),
            engine.picture.bits() + engine.picture.row_bytes() * engine.picture.height()};
  }
  // Renders into a new picture with a new window, so neither statuses nor pixels of an earlier run
  // are left. Afterwards `window` holds what the latest rendering posted.
  std::vector<std::uint8_t> Render(int mode) {
    engine.mode = mode;
    window = StatusStopWindow();
    engine.picture.Create(kW, kH, 24);
    if (mode == kModeOpenGL)
      EXPECT_EQ(engine.RenderOpenGL(), 1);
    else
      EXPECT_EQ(engine.RayTrace(), 1);
    return Bytes();
  }
  // Pixels whose 3 × 3 neighbourhood in the picture is of one colour
  // (within 6): away from the edges of faces.
  bool Inside(const std::vector<std::uint8_t>& bytes, int i, int j) const {
    // Border pixels lack a full neighbourhood, and reading it would go outside the picture.
    if (i < 1 || j < 1 || i >= kW - 1 || j >= kH - 1) return false;
    const auto c = PixelAt(bytes, i, j);
    for (int dj = -1; dj <= 1; ++dj)
      for (int di = -1; di <= 1; ++di) {
        const auto n = PixelAt(bytes, i + di, j + dj);
        for (int ch = 0; ch < 3; ++ch)
          if (std::abs(n[ch] - c[ch]) > 6) return false;
      }
    return true;
  }
  document::COrvaneDoc doc;
  // Holds plain pointers to `doc` and `window`. Tests therefore assign a new value to `window`
  // instead of making another object.
  RenderEngine engine;
  StatusStopWindow window;
};

TEST_F(GLRenderTest, DiffuseSceneAgreesWithTheRayTracedPicture) {
  Add(Square(0, 0, 5, 10, 0, 1));
  Add(Square(5, 0, 10, 10, 0, 2));
  // Lies 4 above the seam between the two floor squares, so the comparison also covers one face
  // hiding others.
  Add(Square(3, 3, 6, 6, 4, 3));
  AddParallelLight({3, -4, 10});
  // Runs the same scene twice, first in perspective and then in parallel projection, where the
  // camera values are set again.
  for (int parallel = 0; parallel < 2; ++parallel) {
    engine.perspective = parallel ? 0 : 1;
    if (parallel) {
      engine.eye = {5, -9, 14};
      engine.focal_distance = 1;
      engine.pixel_width = engine.pixel_height = 0.4;
    }
    const auto traced = Render(kModeRayTrace);
    const auto drawn = Render(kModeOpenGL);
    // The statuses of a full run with OpenGL, which was the later of the two renderings. Stopped
    // or extended runs in the tests below differ from this list.
    EXPECT_EQ(window.statuses, (std::vector<int>{8, 9, 10, 11, 12, 13, 14, 15, -1}));
    int compared = 0;
    for (int j = 0; j < kH; ++j)
      for (int i = 0; i < kW; ++i) {
        // The two renderers may give an edge pixel to different faces. Only pixels within an even
        // area of the traced picture are compared, and those to 4 steps per channel.
        if (!Inside(traced, i, j)) continue;
        ++compared;
        const auto a = PixelAt(traced, i, j), b = PixelAt(drawn, i, j);
        for (int ch = 0; ch < 3; ++ch)
          ASSERT_NEAR(b[ch], a[ch], 4) << parallel << " at " << i << "," << j << " ch " << ch;
      }
    // Guards against a comparison that passes because nearly all pixels were skipped: at least 865
    // of 1728 must have been checked.
    EXPECT_GT(compared, kW * kH / 2);
  }
}

TEST_F(GLRenderTest, ConcaveFacesAndFacesWithHolesAreTessellated) {
  // Drawn as one convex polygon, the hole would be filled and the L's
  // notch covered: both must show the background as in the ray-traced
  // picture.
  Add(HoleFace({{0, 0, 0}, {8, 0, 0}, {8, 8, 0}, {0, 8, 0}},
               {{2, 2, 0}, {6, 2, 0}, {6, 6, 0}, {2, 6, 0}}));
  // An L whose notch reaches from x 13 to 16 and from y 3 to 8.
  auto l_shape = Contour({{10, 0, 0}, {16, 0, 0}, {16, 3, 0}, {13, 3, 0}, {13, 8, 0}, {10, 8, 0}});
  l_shape[0].set_material(2);
  Add(l_shape);
  AddParallelLight({0, 0, 10});
  // The eye is 0.001 off the vertical. Looking exactly straight down would leave no horizontal
  // direction; this way the view heads for +y, which is up on screen.
  LookAtWithAxes(&engine, {8, 3.999, 30}, {8, 4, 0});
  engine.draw_back = 1;
  const auto traced = Render(kModeRayTrace);
  const auto drawn = Render(kModeOpenGL);
  int compared = 0, background = 0;
  for (int j = 0; j < kH; ++j)
    for (int i = 0; i < kW; ++i) {
      if (!Inside(traced, i, j)) continue;
      ++compared;
      const auto a = PixelAt(traced, i, j), b = PixelAt(drawn, i, j);
      // Counts the compared pixels where the traced picture shows the back colour; at those the
      // OpenGL picture must show it too, within the same tolerance.
      if (a == std::array<int, 3>{10, 20, 30}) ++background;
      for (int ch = 0; ch < 3; ++ch) ASSERT_NEAR(b[ch], a[ch], 4) << i << "," << j << " ch " << ch;
    }
  EXPECT_GT(compared, kW * kH / 2);
  EXPECT_GT(background, 0);
}

TEST_F(GLRenderTest, DrawnOnAWorkerThreadAsOnTheMainThread) {
  // The ray-trace window renders on a thread of its own: the context is
  // made, used and freed there.
  Add(Square(0, 0, 5, 10, 0, 1));
  Add(Square(5, 0, 10, 10, 0, 2));
  AddParallelLight({3, -4, 10});
  const auto here = Render(kModeOpenGL);
  // A new picture, so the equality at the end can only come from what the worker drew.
  engine.picture.Create(kW, kH, 24);
  window = StatusStopWindow();
  int result = -1;
  std::thread worker([&] { result = engine.RenderOpenGL(); });
  // The result and the window are read only after the join, so the two threads never use them at
  // the same time.
  worker.join();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(window.statuses.back(), -1);
  // Equal byte for byte, without tolerance, since the same renderer drew the same scene.
  EXPECT_EQ(Bytes(), here);
}

TEST_F(GLRenderTest, ATexturedQuadShowsItsTextureTheRightWayRound) {
  // A picture of four quadrants seen from straight above, the quad one
  // tile: red top left, green top right, blue bottom left, white bottom
  // right; the ray tracer is the reference for the orientation.
  const auto folder = std::filesystem::temp_directory_path() /
                      ("gl_render_test_" + std::to_string(::getpid()));
  // The process id in the name keeps test runs going on at the same time out of each other's
  // files.
  std::filesystem::create_directories(folder);
  const auto path = folder / "quadrants.bmp";
  exchange::raster::CDibImage picture;
  ASSERT_TRUE(picture.Create(8, 8, 24));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      exchange::raster::PixelColor c;
      if (y < 4) c = x < 4 ? exchange::raster::PixelColor{255, 0, 0} : exchange::raster::PixelColor{0, 255, 0};
      else c = x < 4 ? exchange::raster::PixelColor{0, 0, 255} : exchange::raster::PixelColor{255, 255, 255};
      picture.SetPixel(x, y, c);
    }
  ASSERT_TRUE(picture.SaveBmp(path));
  auto& tables = doc.reference_expansion().tables;
  MaterialRecord m = RecordFromBytes<MaterialRecord>(tables.material(1));
  m.Flags |= 0x01;  // unlit: the texture's own colours
  // With white, full ambient and the ambient light at 255 below, the texture's colours are not
  // dimmed.
  m.Diffuse = {0, 255, 255, 255};
  m.Ambient = 1;
  m.Texture.On = 1;
  std::strncpy(m.Texture.Path, path.string().c_str(), sizeof m.Texture.Path - 1);
  // As large as the square drawn below, so the texture appears exactly once on it.
  m.Texture.TileWidth = m.Texture.TileHeight = 10;
  RecordToBytes(m, tables.material(1));
  Add(Square(0, 0, 10, 10, 0, 1));
  AddParallelLight({0, 0, 10});
  engine.ambient_red = engine.ambient_green = engine.ambient_blue = 255;
  LookAtWithAxes(&engine, {5, 4.999, 30}, {5, 5, 0});
  engine.pixel_width = engine.pixel_height = 0.4;
  const auto traced = Render(kModeRayTrace);
  const auto drawn = Render(kModeOpenGL);

  // A material numbered above 200 (as the referenced drawings' materials
  // are while their references are expanded) gets its texture too: the
  // names follow the materials in use.
  MaterialRecord high = m;
  RecordToBytes(high, tables.material(230));
  // A texture name is made only for a material that a face uses. The square is added after both
  // pictures were taken, so it does not appear in them.
  Add(Square(20, 20, 21, 21, 0, 230));
  {
    // UploadGLTextures makes OpenGL calls directly and needs a current context, which RenderOpenGL
    // would otherwise provide.
    auto context = display3d::MakeQtGLContext({16, 16, 24, 24});
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(context->MakeCurrent());
    std::vector<unsigned> names;
    engine.FreeScene();
    window = StatusStopWindow();
    ASSERT_EQ(engine.UploadGLTextures(&names), 1);
    // The list is indexed by material number, and entry 0 counts too: the highest number in use is
    // 230, hence 231 entries.
    ASSERT_EQ(names.size(), 231u);
    EXPECT_NE(names[1], 0u);
    EXPECT_NE(names[230], 0u);
    EXPECT_EQ(names[2], 0u) << "not in use";
    // A picture that does not load leaves its material without texture.
    std::filesystem::remove(path);
    engine.FreeScene();
    // A missing picture is no failure of the upload: it still returns 1, and the name 0 marks the
    // material as untextured.
    ASSERT_EQ(engine.UploadGLTextures(&names), 1);
    EXPECT_EQ(names[1], 0u);
    // Released before the context is destroyed at the end of this block.
    context->DoneCurrent();
  }
  std::filesystem::remove_all(folder);
  // The middle of each quadrant of the quad on screen.
  for (const auto& [i, j] : std::vector<std::pair<int, int>>{{18, 12}, {30, 12}, {18, 24}, {30, 24}}) {
    const auto a = PixelAt(traced, i, j), b = PixelAt(drawn, i, j);
    for (int ch = 0; ch < 3; ++ch) {
      // The quadrants have channels of 0 or 255 only, so it is enough that both pictures lie on
      // the same side of 128. Filtering and rounding do not disturb this.
      EXPECT_EQ(a[ch] > 128, b[ch] > 128) << i << "," << j << " ch " << ch;
    }
  }
  // Without this check, two pictures of one even colour would pass the loop above.
  const auto a = PixelAt(traced, 18, 12), b = PixelAt(traced, 30, 24);
  EXPECT_NE(a, b) << "the quadrants differ";
}

TEST_F(GLRenderTest, BackFacesByDrawBackAndTransparentFacesDoNotHideLaterOnes) {
  // A floor square wound clockwise seen from above: turned away.
  Add(Contour({{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}}));
  AddParallelLight({0, 0, 10});
  LookAtWithAxes(&engine, {5, 4.999, 30}, {5, 5, 0});
  engine.pixel_width = engine.pixel_height = 0.4;
  // With 0 the face is left out and the middle pixel keeps the back colour; with 1 the same face
  // is drawn.
  engine.draw_back = 0;
  auto bytes = Render(kModeOpenGL);
  EXPECT_EQ(PixelAt(bytes, kW / 2, kH / 2), (std::array<int, 3>{10, 20, 30}));
  engine.draw_back = 1;
  bytes = Render(kModeOpenGL);
  EXPECT_NE(PixelAt(bytes, kW / 2, kH / 2), (std::array<int, 3>{10, 20, 30}));

  // Two see-through squares: the nearer drawn first must not hide the
  // farther one.
  auto& tables = doc.reference_expansion().tables;
  for (int i = 1; i <= 2; ++i) {
    MaterialRecord m = RecordFromBytes<MaterialRecord>(tables.material(i));
    // Half transparent, which moves both materials to the pass for transparent faces.
    m.Transparency = 0.5;
    RecordToBytes(m, tables.material(i));
  }
  Add(Square(2, 2, 8, 8, 3, 1));  // near, red
  Add(Square(2, 2, 8, 8, 1, 2));  // far, blue
  bytes = Render(kModeOpenGL);
  const auto c = PixelAt(bytes, kW / 2, kH / 2);
  // The near square's own blue is 30, about 15 at half strength, so more than 40 has to come from
  // behind it. If transparent faces wrote depth, the farther square, drawn second, would be
  // rejected.
  EXPECT_GT(c[2], 40) << "the far blue square shows through";
  EXPECT_GT(c[0], 40) << "the near red square is blended in";
}

TEST_F(GLRenderTest, FogWithAPictureBackgroundIsThePlainFogColour) {
  auto& tables = doc.reference_expansion().tables;
  BackgroundRecord back = RecordFromBytes<BackgroundRecord>(tables.background.data());
  back.BackKind = 0x80;
  // The file does not exist, so a picture could not be shown here in any case.
  std::strcpy(back.BackPath, "/no/such/picture.bmp");
  RecordToBytes(back, tables.background.data());
  FogRecord fog = RecordFromBytes<FogRecord>(tables.fog.data());
  fog.On = 1;
  fog.Mode = 1;
  fog.Color = {0, 200, 180, 160};
  // A range this long leaves fog at the scene's distance practically without effect. The exact fog
  // colour in the corners must therefore come from the background and not from blending.
  fog.Start = 0, fog.End = 1e6;
  RecordToBytes(fog, tables.fog.data());
  // Small and near the middle of the view, so the corners of the picture stay uncovered.
  Add(Square(4, 4, 6, 6, 0, 1));
  const auto bytes = Render(kModeOpenGL);
  EXPECT_EQ(PixelAt(bytes, 0, 0), (std::array<int, 3>{200, 180, 160}));
  EXPECT_EQ(PixelAt(bytes, kW - 1, kH - 1), (std::array<int, 3>{200, 180, 160}));
}

TEST_F(GLRenderTest, APictureBackgroundIsDrawnAsTheRayTracerSeesIt) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("gl_back_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto path = folder / "back.bmp";
  exchange::raster::CDibImage picture;
  ASSERT_TRUE(picture.Create(16, 12, 24));
  // Red grows with the column and green with the row, so a picture that is mirrored, turned or
  // shifted would not compare equal.
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x)
      picture.SetPixel(x, y, {static_cast<std::uint8_t>(x * 15), static_cast<std::uint8_t>(y * 20),
                              static_cast<std::uint8_t>((x * y) % 200)});
  ASSERT_TRUE(picture.SaveBmp(path));
  auto& tables = doc.reference_expansion().tables;
  BackgroundRecord back = RecordFromBytes<BackgroundRecord>(tables.background.data());
  back.BackKind = 0x80;
  std::strncpy(back.BackPath, path.string().c_str(), sizeof back.BackPath - 1);
  // One tile each way spreads the picture once over the whole background.
  back.BackTilesX = back.BackTilesY = 1;
  RecordToBytes(back, tables.background.data());
  Add(Square(4, 4, 4.5, 4.5, 0, 1));  // a face out of sight
  LookAtWithAxes(&engine, {5, -9, 14}, {50, 50, 30});
  const auto traced = Render(kModeRayTrace);
  const auto drawn = Render(kModeOpenGL);
  std::filesystem::remove_all(folder);
  // Compared exactly, with no tolerance: no lit face is in view, so both renderers show nothing
  // but the background picture.
  EXPECT_EQ(drawn, traced);
  EXPECT_NE(PixelAt(drawn, 0, 0), PixelAt(drawn, kW - 1, kH - 1)) << "a picture, not a colour";
}

TEST_F(GLRenderTest, StoppingAtTheTexturesLeavesThePictureAndReportsTheTime) {
  Add(Square(0, 0, 10, 10, 0, 1));
  engine.time_report = 1;
  engine.mode = kModeOpenGL;
  window = StatusStopWindow();
  // With polls_after left at 0, the first poll after status 11 stops the run.
  window.stop_on_status = 11;
  engine.picture.Create(kW, kH, 24);
  // Marks a byte, so that a picture overwritten with an even background would be noticed.
  engine.picture.bits()[10] = 123;
  const auto before = Bytes();
  ASSERT_EQ(engine.RenderOpenGL(), 1);
  // Statuses 12 to 14 are passed over, but 15 and −1 still follow: a stopped run ends in the same
  // way as a full one.
  EXPECT_EQ(window.statuses, (std::vector<int>{8, 9, 10, 11, 15, -1}));
  EXPECT_EQ(Bytes(), before);
  EXPECT_EQ(window.boxes.size(), 1u) << "the time report";
}

TEST_F(GLRenderTest, SupersamplingDownsamplesAndFacePushesPair) {
  Add(Square(0, 0, 5, 10, 0, 1));
  Add(Square(5, 0, 10, 10, 0, 2));
  // A face turned away with DrawBack 0 and one without a normal: skipped,
  // their attribute pushes popped.
  Add(Contour({{0, 0, 2}, {0, 10, 2}, {10, 10, 2}, {10, 0, 2}}));
  // Three points on one line span no plane, so the face has no normal.
  Add(Contour({{1, 1, 1}, {2, 2, 1}, {3, 3, 1}}));
  AddParallelLight({3, -4, 10});
  engine.draw_back = 0;
  const auto plain = Render(kModeOpenGL);
  engine.anti = 1;
  engine.anti_width = engine.anti_height = 4;
  const auto smooth = Render(kModeOpenGL);
  // Like the list of a full run, with status 4 for the downsampling put in between 14 and 15.
  EXPECT_EQ(window.statuses, (std::vector<int>{8, 9, 10, 11, 12, 13, 14, 4, 15, -1}));
  int compared = 0;
  for (int j = 0; j < kH; ++j)
    for (int i = 0; i < kW; ++i) {
      if (!Inside(plain, i, j)) continue;
      ++compared;
      const auto a = PixelAt(plain, i, j), b = PixelAt(smooth, i, j);
      // Within an even area the weighted mean of the samples must equal the plain colour, up to
      // rounding. This fails if the weights do not fit the samples.
      for (int ch = 0; ch < 3; ++ch) ASSERT_NEAR(b[ch], a[ch], 3) << i << "," << j;
    }
  EXPECT_GT(compared, kW * kH / 2);

  // Stopped in the middle of the downsampling: the rows done stay, and the
  // next rendering draws again and goes on from the stored pixel.
  engine.picture.Create(kW, kH, 24);
  window = StatusStopWindow();
  window.stop_on_status = 4;
  // The downsampling polls once per pixel, row by row. With 48 · 10 + 7 = 487 polls let through,
  // the stop comes at column 7 of row 10, and that position is stored in the window.
  window.polls_after = kW * 10 + 7;
  engine.mode = kModeOpenGL;
  ASSERT_EQ(engine.RenderOpenGL(), 1);
  EXPECT_EQ(window.row, 10);
  EXPECT_EQ(window.column, 7);
  EXPECT_NE(Bytes(), smooth);
  const int column = window.column, row = window.row;
  window = StatusStopWindow();
  // The new window would start at its default position; handing over the stored one makes the
  // rendering go on from there. The picture is not created anew, because it holds the rows already
  // done.
  window.column = column, window.row = row;
  ASSERT_EQ(engine.RenderOpenGL(), 1);
  // Stopped and continued, the picture must be the same to the byte as one made in a single run.
  EXPECT_EQ(Bytes(), smooth);

  // The faces alone in a context of our own: pushes and pops pair.
  auto context = display3d::MakeQtGLContext({kW, kH, 24, 24});
  ASSERT_NE(context, nullptr);
  ASSERT_TRUE(context->MakeCurrent());
  // Left empty: the faces are drawn without any texture names.
  std::vector<unsigned> names;
  ASSERT_EQ(engine.DrawGLFaces(names), 1);
  GLint depth = -1;
  glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth);
  // An attribute push left without its pop would show here as a depth above 0, including one from
  // the two skipped faces. The start value −1 shows that the query itself worked.
  EXPECT_EQ(depth, 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  context->DoneCurrent();
}

TEST_F(GLRenderTest, LightSlotsSkipUnusableLightsAndEndAtTheMaximum) {
  auto& tables = doc.reference_expansion().tables;
  LightRecord parallel;
  InitLight(&parallel);
  parallel.Kind = 1;
  parallel.Diffuse = {0, 255, 255, 255};
  RecordToBytes(parallel, tables.light(1));
  // Its two points coincide: no light, and the next entity takes GL_LIGHT0.
  AddLightEntity(1, {3, 3, 3}, {3, 3, 3});
  AddLightEntity(1, {0, 0, 10}, {0, 0, 0});
  // Twelve lights along the x axis. With the usable one before them there are 13, more than the
  // slots available.
  for (int i = 0; i < 12; ++i) AddLightEntity(1, {1.0 + i, 0, 0}, {0, 0, 0});

  auto context = display3d::MakeQtGLContext({16, 16, 24, 24});
  ASSERT_NE(context, nullptr);
  ASSERT_TRUE(context->MakeCurrent());
  glMatrixMode(GL_MODELVIEW);
  // OpenGL transforms a light's position by the modelview matrix at the moment it is set. With the
  // identity, the values read back below are the ones that were passed in.
  glLoadIdentity();
  ASSERT_EQ(engine.SetupGLLights(), 1);
  GLint most = 0;
  glGetIntegerv(GL_MAX_LIGHTS, &most);
  ASSERT_GE(most, 8);
  ASSERT_LT(most, 13) << "the drawing must hold more lights than OpenGL has";
  float position[4] = {};
  glGetLightfv(GL_LIGHT0, GL_POSITION, position);
  EXPECT_FLOAT_EQ(position[0], 0);
  EXPECT_FLOAT_EQ(position[1], 0);
  // The light at (0, 0, 10), made a unit direction with w = 0. Finding it in the first slot shows
  // that the unusable light before it took none.
  EXPECT_FLOAT_EQ(position[2], 1);
  EXPECT_FLOAT_EQ(position[3], 0);
  glGetLightfv(GL_LIGHT1, GL_POSITION, position);
  EXPECT_FLOAT_EQ(position[0], 1) << "the first light of the row of twelve";
  // The slots are filled without a gap, and the lights beyond the maximum are left out without an
  // OpenGL error.
  for (int i = 0; i < most; ++i) EXPECT_TRUE(glIsEnabled(GL_LIGHT0 + i)) << i;
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  context->DoneCurrent();
}

TEST_F(GLRenderTest, TexturesAreSizedAndCombinedWithTheirAlphaPictures) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("gl_texture_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // Writes a bitmap of one colour and returns its path; only the sizes matter to this test.
  auto save = [&](const char* name, int w, int h, exchange::raster::PixelColor c) {
    exchange::raster::CDibImage picture;
    EXPECT_TRUE(picture.Create(w, h, 24));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) picture.SetPixel(x, y, c);
    const auto path = folder / name;
    EXPECT_TRUE(picture.SaveBmp(path));
    return path.string();
  };
  // The height of 300 is no power of two and has to come out as 256. The other sizes are powers of
  // two already and must stay as they are.
  const std::string tall = save("tall.bmp", 256, 300, {200, 100, 50});
  const std::string wide = save("wide.bmp", 256, 128, {200, 100, 50});
  const std::string dot = save("dot.bmp", 1, 1, {200, 100, 50});
  const std::string alpha = save("alpha.bmp", 256, 128, {0, 0, 0});
  const std::string small_alpha = save("small_alpha.bmp", 16, 16, {0, 0, 0});
  auto& tables = doc.reference_expansion().tables;
  struct Case {
    std::string texture, alpha;
    int alpha_tile_width;
    int width, height;
    bool has_alpha;
  };
  // Texture and alpha combine only with equal tiles and equal sizes; else
  // the texture goes alone as RGB. An alpha picture alone gives RGBA.
  const std::vector<Case> cases = {
      {tall, "", 10, 256, 256, false},     {wide, "", 10, 256, 128, false},
      {dot, "", 10, 1, 1, false},          {wide, alpha, 10, 256, 128, true},
      {wide, alpha, 20, 256, 128, false},  {wide, small_alpha, 10, 256, 128, false},
      {"", alpha, 10, 256, 128, true},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    // Case i uses material i + 1, so its texture is found at names[i + 1]; entry 0 belongs to no
    // case.
    const int material = static_cast<int>(i) + 1;
    MaterialRecord m;
    InitMaterial(&m);
    m.Texture.On = c.texture.empty() ? 0 : 1;
    std::strncpy(m.Texture.Path, c.texture.c_str(), sizeof m.Texture.Path - 1);
    m.Texture.TileWidth = m.Texture.TileHeight = 10;
    m.Alpha.On = c.alpha.empty() ? 0 : 1;
    std::strncpy(m.Alpha.Path, c.alpha.c_str(), sizeof m.Alpha.Path - 1);
    // Only the width of the alpha tile varies. With 20 against the texture's 10 the tiles differ,
    // and the alpha picture must be left out.
    m.Alpha.TileWidth = c.alpha_tile_width;
    m.Alpha.TileHeight = 10;
    RecordToBytes(m, tables.material(material));
    // Puts the material in use; without a face it would get no texture.
    Add(Square(static_cast<double>(i), 0, i + 1.0, 1, 0, material));
  }
  auto context = display3d::MakeQtGLContext({16, 16, 24, 24});
  ASSERT_NE(context, nullptr);
  ASSERT_TRUE(context->MakeCurrent());
  std::vector<unsigned> names;
  ASSERT_EQ(engine.UploadGLTextures(&names), 1);
  ASSERT_EQ(names.size(), cases.size() + 1);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    ASSERT_NE(names[i + 1], 0u) << i;
    glBindTexture(GL_TEXTURE_2D, names[i + 1]);
    GLint w = 0, h = 0, alpha_bits = -1;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    // The number of alpha bits OpenGL keeps for the texture: 0 for one uploaded as RGB, above 0
    // for RGBA.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &alpha_bits);
    EXPECT_EQ(w, cases[i].width) << i;
    EXPECT_EQ(h, cases[i].height) << i;
    EXPECT_EQ(alpha_bits > 0, cases[i].has_alpha) << i;
  }
  for (unsigned name : names)
    if (name != 0) glDeleteTextures(1, &name);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  context->DoneCurrent();
  std::filesystem::remove_all(folder);
}

TEST_F(GLRenderTest, StopsAreSeenPerMaterialAndPerRecord) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("gl_stop_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  exchange::raster::CDibImage picture;
  ASSERT_TRUE(picture.Create(4, 4, 24));
  const auto path = (folder / "plain.bmp").string();
  ASSERT_TRUE(picture.SaveBmp(path));
  auto& tables = doc.reference_expansion().tables;
  // Both materials need a texture so that the loading has a second material at which to stop.
  for (int material = 1; material <= 2; ++material) {
    MaterialRecord m = RecordFromBytes<MaterialRecord>(tables.material(material));
    m.Texture.On = 1;
    std::strncpy(m.Texture.Path, path.c_str(), sizeof m.Texture.Path - 1);
    m.Texture.TileWidth = m.Texture.TileHeight = 10;
    RecordToBytes(m, tables.material(material));
  }
  Add(Square(0, 0, 5, 10, 0, 1));
  Add(Square(5, 0, 10, 10, 0, 2));
  AddParallelLight({0, 0, 10});
  struct Case {
    // The status that arms the stop, the polls let through after it, and the statuses expected
    // from the whole run.
    int status, polls_after;
    std::vector<int> statuses;
  };
  // After status 11 the three entities are walked to find the materials in
  // use, then each material polls: a stop at the fifth poll is the second
  // material's. In the face pass the second face's record stops it.
  const std::vector<Case> cases = {
      {11, 4, {8, 9, 10, 11, 15, -1}},
      {12, 1, {8, 9, 10, 11, 12, 15, -1}},
  };
  for (const Case& c : cases) {
    engine.mode = kModeOpenGL;
    engine.picture.Create(kW, kH, 24);
    // Marked anew for each case, since the picture has just been created again.
    engine.picture.bits()[10] = 123;
    const auto before = Bytes();
    window = StatusStopWindow();
    window.stop_on_status = c.status;
    window.polls_after = c.polls_after;
    ASSERT_EQ(engine.RenderOpenGL(), 1);
    EXPECT_EQ(window.statuses, c.statuses) << c.status;
    // Both stops come before anything is copied out of the context, so the picture must be
    // unchanged, mark included.
    EXPECT_EQ(Bytes(), before) << c.status;
  }
  std::filesystem::remove_all(folder);
}

TEST_F(GLRenderTest, OnAScreenOfEightBitsThePaletteIsMadeLast) {
  Add(Square(0, 0, 10, 10, 0, 1));
  engine.palette = 1;
  engine.mode = kModeOpenGL;
  engine.picture.Create(kW, kH, 24);
  window = StatusStopWindow();
  // The window reports a screen of 8 bits; together with `palette` this asks for a colour table
  // although the picture itself has 24 bits.
  window.depth = 8;
  ASSERT_EQ(engine.RenderOpenGL(), 1);
  // Status 6 comes after 15, when the picture is finished, because the palette is made from its
  // colours; −1 still closes the run.
  EXPECT_EQ(window.statuses, (std::vector<int>{8, 9, 10, 11, 12, 13, 14, 15, 6, -1}));
  EXPECT_FALSE(engine.picture.palette().empty());
}

}  // namespace
}  // namespace render::engine
