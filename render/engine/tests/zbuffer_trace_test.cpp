#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "render/engine/item_buffer.h"
#include "render/engine/render_engine.h"
#include "render/engine/testing/povray_scenes.h"
#include "render/engine/tests/scene_fixtures.h"
#include "render/engine/tests/stopping_window.h"

namespace render::engine {
namespace {

using namespace scene_fixtures;

// An engine whose Z-buffer pass is scripted, or the real one watched: it
// keeps the cameras and culling it was given and every item read.
class WatchedEngine : public RenderEngine {
 public:
  // The reads are kept in the order one thread makes them.
  WatchedEngine() { threads = 1; }
  std::function<int(int, int)> script;  // empty: the real renderer
  bool fail = false;
  std::vector<view::ViewTransform> cameras;
  std::vector<bool> culls;
  std::vector<std::pair<int, int>> reads;  // (column, row) of the first pass
  std::vector<int> read_items;

  // Forgets what the last rendering was given.
  void Forget() { cameras.clear(), culls.clear(), reads.clear(), read_items.clear(); }

  std::unique_ptr<ItemBufferPass> MakeItemBufferPass() override {
    return std::make_unique<Pass>(this, static_cast<int>(cameras.size()));
  }

 private:
  class Pass : public ItemBufferPass {
   public:
    Pass(WatchedEngine* owner, int index) : owner_(owner), index_(index) {}
    bool Render(const view::ViewTransform& camera, bool cull,
                const document::COrvaneDoc& doc) override {
      owner_->cameras.push_back(camera);
      owner_->culls.push_back(cull);
      if (owner_->fail) return false;
      if (owner_->script) return true;
      real_ = MakeZBufferItemPass();
      return real_->Render(camera, cull, doc);
    }
    int Item(int column, int row) const override {
      const int item = owner_->script ? owner_->script(column, row) : real_->Item(column, row);
      if (index_ == 0) {
        owner_->reads.emplace_back(column, row);
        owner_->read_items.push_back(item);
      }
      return item;
    }

   private:
    WatchedEngine* owner_;
    int index_;
    std::unique_ptr<ItemBufferPass> real_;
  };
};

constexpr int kW = 40, kH = 30;
constexpr int kBack[3] = {10, 20, 30};

// A red and a blue square side by side on the floor, a grey one floating
// above them (shadows, edges) and a reflective wall behind, seen at a
// slant under one point light: 40 × 30 pixels.
class ZBufferTraceTest : public ::testing::Test {
 protected:
  ZBufferTraceTest() {
    EXPECT_EQ(doc.InitDrawingData(1000), 1);
    double* x = doc.extents();
    x[0] = x[1] = x[2] = 0;
    x[3] = x[4] = x[5] = 10;
    engine.document = &doc;
    engine.list_x = engine.list_y = engine.list_z = 6;
    auto& tables = doc.reference_expansion().tables;
    const int colours[3][3] = {{220, 30, 30}, {30, 30, 220}, {150, 150, 150}};
    for (int i = 0; i < 3; ++i) {
      MaterialRecord m;
      InitMaterial(&m);
      m.Diffuse = {0, static_cast<std::uint8_t>(colours[i][0]),
                   static_cast<std::uint8_t>(colours[i][1]),
                   static_cast<std::uint8_t>(colours[i][2])};
      if (i == 1) m.Reflectivity = 0.3;
      RecordToBytes(m, tables.material(i + 1));
    }
    BackgroundRecord back = RecordFromBytes<BackgroundRecord>(tables.background.data());
    back.BackColor = {0, kBack[0], kBack[1], kBack[2]};
    RecordToBytes(back, tables.background.data());
    red = Add(Square(0, 0, 5, 10, 0, 1));
    blue = Add(Square(5, 0, 10, 10, 0, 2));
    grey = Add(Square(3, 3, 6, 6, 4, 3));
    LookAt(&engine, {5, -9, 14}, {5, 5, 1});
    engine.focal_distance = 35;
    engine.pixel_width = engine.pixel_height = 0.8;
    EXPECT_EQ(engine.CreatePicture(&window, &doc, kW, kH, 24), 1);
    engine.window = &window;
    engine.render_right = kW - 1;
    engine.render_bottom = kH - 1;
    engine.mode = kModeZBuffer;
  }
  static std::vector<PrimitiveRecord> Square(double x0, double y0, double x1, double y1, double h,
                                             int material) {
    auto r = Contour({{x0, y0, h}, {x1, y0, h}, {x1, y1, h}, {x0, y1, h}});
    r[0].set_material(static_cast<std::uint8_t>(material));
    return r;
  }
  int Add(const std::vector<PrimitiveRecord>& records) {
    const int at = doc.used_count();
    doc.AddPrimitive(static_cast<int>(records.size()), records.data());
    return at;
  }
  std::vector<std::uint8_t> Bytes() const {
    return {engine.picture.bits(),
            engine.picture.bits() + engine.picture.row_bytes() * engine.picture.height()};
  }
  std::array<int, 3> PixelAt(int i, int j) const {
    const std::uint8_t* p = engine.picture.bits() +
                            (engine.picture.height() - 1 - j) * engine.picture.row_bytes() + 3 * i;
    return {p[2], p[1], p[0]};
  }
  // A mode-0 picture of the same scene.
  std::vector<std::uint8_t> ModeZeroBytes() {
    engine.mode = kModeRayTrace;
    window = StoppingWindow();
    EXPECT_EQ(engine.RayTrace(), 1);
    engine.mode = kModeZBuffer;
    auto bytes = Bytes();
    engine.picture.Create(kW, kH, 24);
    window = StoppingWindow();
    return bytes;
  }
  // The face each pixel's ray really meets first, by item cell (-1 for
  // none), as the scripted passes name them.
  std::vector<int> NearestFaces() {
    engine.BuildScene();
    const ItemGrid g = PixelItemGrid(engine, kW / 2, kH / 2);
    std::vector<int> nearest(static_cast<std::size_t>(kW) * (kH + 1), -1);
    for (int r = 1; r <= kH; ++r) {
      for (int c = 0; c < kW; ++c) {
        const CRtVector d = engine.CameraToWorld({g.x0 + c * g.dx, g.y0 - r * g.dy, 35});
        GridWalk walk;
        int inside = 0;
        if (!engine.EnterGrid(engine.eye, d, &walk, &inside)) continue;
        CRtVector p, local;
        double distance;
        nearest[r * kW + c] = engine.FindNearestFace(&p, &local, engine.eye, d, d.Dot(d),
                                                     engine.eye.Dot(engine.eye), &walk,
                                                     &distance, -1);
      }
    }
    engine.FreeScene();
    return nearest;
  }
  document::COrvaneDoc doc;
  WatchedEngine engine;
  StoppingWindow window;
  int red = 0, blue = 0, grey = 0;
};

TEST_F(ZBufferTraceTest, TheCameraPutsEveryGridPointIntoItsCell) {
  // Perspective and parallel, a pixel grid and a supersampling lattice:
  // a world point on the ray of grid point (c, r) is drawn in cell (c, r).
  for (int parallel = 0; parallel < 2; ++parallel) {
    for (int anti : {0, 1}) {
      engine.perspective = parallel ? 0 : 1;
      engine.anti = anti;
      engine.anti_width = engine.anti_height = 3;
      engine.offset_x = 1.25, engine.offset_y = -2.5;
      engine.render_left = 3, engine.render_top = 2;
      const ItemGrid g = anti ? SampleItemGrid(engine, kW / 2, kH / 2)
                              : PixelItemGrid(engine, kW / 2, kH / 2);
      view::ViewTransform t;
      ASSERT_TRUE(ItemBufferCamera(engine, g, &t));
      EXPECT_EQ(t.m_nProjection, parallel ? 6 : 7);
      EXPECT_EQ(t.m_ScrWidth, g.width);
      EXPECT_EQ(t.m_ScrHeight, g.height);
      EXPECT_EQ(t.m_EyeY, -9);
      EXPECT_EQ(t.m_TargetZ, 1);
      for (int c : {0, 1, g.width / 2, g.width - 1}) {
        for (int r : {0, 2, g.height - 1}) {
          const double px = g.x0 + c * g.dx, py = g.y0 - r * g.dy;
          CRtVector p;
          if (parallel)
            p = engine.eye + engine.CameraToWorld({px, py, 0}) +
                engine.CameraToWorld({0, 0, engine.focal_distance}).Scaled(0.4);
          else
            p = engine.eye + engine.CameraToWorld({px, py, engine.focal_distance}).Scaled(0.4);
          double u, v, d;
          t.ProjectToView(p.x, p.y, p.z, &u, &v, &d);
          if (!parallel) t.PerspectiveDivide(&u, &v, &d);
          int sx, sy;
          t.WorldToScreen(u, v, &sx, &sy, 0);
          EXPECT_EQ(sx, c) << parallel << anti << " " << c << "," << r;
          EXPECT_EQ(sy, r) << parallel << anti << " " << c << "," << r;
        }
      }
    }
  }
}

TEST_F(ZBufferTraceTest, GridSizesAndThePixelsItemCell) {
  struct Case {
    int anti, aw, ah, width, height;
  };
  const int w = 30, h = 20;
  engine.render_left = 5, engine.render_top = 4;
  engine.render_right = 5 + w - 1, engine.render_bottom = 4 + h - 1;
  for (const Case& c : {Case{0, 3, 3, w, h + 1}, Case{1, 3, 3, 1 + w * 2, (h + 1) + (h + 2)},
                        Case{1, 5, 5, 2 + w * 3, (h + 1) + 2 * (h + 2)},
                        Case{1, 5, 3, 2 + w * 3, (h + 1) + (h + 2)},
                        // Even: the lattice of the samples alone.
                        Case{1, 4, 4, (w - 1) * 2 + 4, (h - 1) * 2 + 4 + 2}}) {
    engine.anti = c.anti, engine.anti_width = c.aw, engine.anti_height = c.ah;
    const ItemGrid g = c.anti ? SampleItemGrid(engine, kW / 2, kH / 2)
                              : PixelItemGrid(engine, kW / 2, kH / 2);
    EXPECT_EQ(g.width, c.width) << c.aw << "x" << c.ah;
    EXPECT_EQ(g.height, c.height) << c.aw << "x" << c.ah;
  }
  // Without supersampling pixel (x, y) reads item (x − left, y − top + 1).
  // (A resume position outside the rectangle starts at its first pixel.)
  engine.anti = 0;
  engine.script = [](int, int) { return -1; };
  window.column = 0, window.row = 0;
  ASSERT_EQ(engine.RayTrace(), 1);
  ASSERT_EQ(engine.reads.size(), static_cast<std::size_t>(w * h));
  EXPECT_EQ(engine.reads.front(), std::make_pair(0, 1));
  EXPECT_EQ(engine.reads[w + 3], std::make_pair(3, 2));
  EXPECT_EQ(engine.reads.back(), std::make_pair(w - 1, h));
  ASSERT_EQ(engine.cameras.size(), 1u);
  EXPECT_EQ(engine.cameras[0].m_ScrWidth, w);
  EXPECT_EQ(engine.cameras[0].m_ScrHeight, h + 1);
}

TEST_F(ZBufferTraceTest, NoItemIsBackgroundAndStatusesOfTheZBufferPass) {
  // Every ray would hit a face, yet the item buffer says none.
  engine.script = [](int, int) { return -1; };
  ASSERT_EQ(engine.RayTrace(), 1);
  EXPECT_EQ(window.statuses, (std::vector<int>{1, 2, 3, 5, 0}));
  for (int j = 0; j < kH; ++j)
    for (int i = 0; i < kW; ++i)
      ASSERT_EQ(PixelAt(i, j), (std::array<int, 3>{kBack[0], kBack[1], kBack[2]}));
  EXPECT_EQ(window.TracePolls(), kW * kH) << "one poll per pixel";
  EXPECT_EQ(window.column, 0);
  EXPECT_EQ(window.row, 0);
  ASSERT_EQ(engine.cameras.size(), 1u);
  EXPECT_EQ(engine.cameras[0].m_nProjection, 7);
}

TEST_F(ZBufferTraceTest, BackFacesAreCulledExactlyWhenDrawBackIsOff) {
  engine.script = [](int, int) { return -1; };
  for (int draw_back : {0, 1}) {
    engine.draw_back = draw_back;
    engine.Forget();
    window = StoppingWindow();
    ASSERT_EQ(engine.RayTrace(), 1);
    ASSERT_EQ(engine.culls.size(), 1u);
    EXPECT_EQ(engine.culls[0], draw_back == 0);
  }
  // Real renderer, seen from below: the floor squares turn away. Culled,
  // their samples are background or the grey square's underside… which
  // also turns away: the picture is background.
  engine.script = nullptr;
  LookAt(&engine, {5, -9, -14}, {5, 5, 1});
  engine.draw_back = 0;
  engine.Forget();
  window = StoppingWindow();
  ASSERT_EQ(engine.RayTrace(), 1);
  ASSERT_EQ(engine.read_items.size(), static_cast<std::size_t>(kW * kH));
  for (int item : engine.read_items) ASSERT_EQ(item, -1);
  engine.draw_back = 1;
  engine.Forget();
  window = StoppingWindow();
  ASSERT_EQ(engine.RayTrace(), 1);
  int faces = 0;
  for (int item : engine.read_items) faces += item >= 0;
  EXPECT_GT(faces, kW * kH / 4);
}

TEST_F(ZBufferTraceTest, KnownNearestFacesGiveTheModeZeroPicture) {
  const auto mode_zero = ModeZeroBytes();
  // Scripted with the face each pixel's ray really hits first.
  const std::vector<int> nearest = NearestFaces();
  engine.script = [&](int c, int r) { return nearest[r * kW + c]; };
  ASSERT_EQ(engine.RayTrace(), 1);
  const auto known = Bytes();
  ASSERT_EQ(known.size(), mode_zero.size());
  for (std::size_t i = 0; i < known.size(); ++i)
    ASSERT_LE(std::abs(known[i] - mode_zero[i]), 1) << "byte " << i;

  // Items naming no face of the scene (out of range, an edge record, a
  // face's own record count) fall back to the full search: mode 0 exactly.
  for (int item : {100000, red + 1, doc.used_count()}) {
    engine.picture.Create(kW, kH, 24);
    window = StoppingWindow();
    engine.script = [&](int c, int r) { return nearest[r * kW + c] < 0 ? -1 : item; };
    ASSERT_EQ(engine.RayTrace(), 1);
    const auto searched = Bytes();
    for (std::size_t i = 0; i < searched.size(); ++i)
      ASSERT_LE(std::abs(searched[i] - mode_zero[i]), 1) << item << " byte " << i;
  }
}

TEST_F(ZBufferTraceTest, AnItemBesideItsFaceIsSearchedAsInModeZero) {
  // The Z buffer's faces reach a cell or so past their edges: there an
  // item names a face beside the one the ray meets. Shaded on that face's
  // plane, beside the face, the red square's pixels would turn blue, and
  // the blue square's would take the grey square's colour in the air
  // above the floor. (No ray runs along the squares' shared edge, where
  // either square is the surface hit.)
  engine.offset_x = 0.25;
  const auto mode_zero = ModeZeroBytes();
  std::vector<int> items = NearestFaces();
  int moved = 0;
  for (int& item : items) {
    if (item == red || item == blue) {
      item = item == red ? blue : grey;
      ++moved;
    }
  }
  ASSERT_GT(moved, kW * kH / 4);
  engine.script = [&](int c, int r) { return items[r * kW + c]; };
  ASSERT_EQ(engine.RayTrace(), 1);
  const auto searched = Bytes();
  ASSERT_EQ(searched.size(), mode_zero.size());
  for (std::size_t i = 0; i < searched.size(); ++i)
    ASSERT_LE(std::abs(searched[i] - mode_zero[i]), 1) << "byte " << i;
}

// The benchmarks' terrain of 20,000 triangles, small: most of its pixels
// lie near an edge of a face, where the real Z buffer's items spill over
// to the neighbouring faces. The picture is the plain ray tracer's but
// for the outlines of the hills, where the Z buffer decides which face is
// in front.
TEST(ZBufferTerrainTest, ModeOneGivesThePlainPictureButAtOutlines) {
  using namespace render::engine::testing;
  constexpr int kTerrainWidth = 160, kTerrainHeight = 120;
  const ComparisonScene terrain = SceneB();
  const Rgb plain = RenderOurs(terrain, kModeRayTrace, 1, kTerrainWidth, kTerrainHeight).picture;
  const Rgb zbuffer = RenderOurs(terrain, kModeZBuffer, 1, kTerrainWidth, kTerrainHeight).picture;
  ASSERT_EQ(zbuffer.size(), plain.size());
  int differing = 0;
  for (std::size_t pixel = 0; pixel < plain.size() / 3; ++pixel) {
    int d = 0;
    for (std::size_t ch = 0; ch < 3; ++ch)
      d = std::max(d, std::abs(zbuffer[3 * pixel + ch] - plain[3 * pixel + ch]));
    differing += d > 2;
  }
  EXPECT_LE(differing, kTerrainWidth * kTerrainHeight * 3 / 100);
  EXPECT_GE(ComparePictures(zbuffer, plain, kTerrainWidth, kTerrainHeight).psnr_db, 20);
}

TEST_F(ZBufferTraceTest, ShadeKnownFaceRefusesParallelRaysAndHitsOutsideTheGrid) {
  ASSERT_EQ(engine.BuildScene(), 1);
  int r = 0, g = 0, b = 0;
  // Along the floor: parallel to the red square's plane.
  EXPECT_EQ(engine.ShadeKnownFace(red, 0, 0, &r, &g, &b, {-3, 5, 0}, {1, 0, 0}), 0);
  // The red square's plane far outside the grid.
  EXPECT_EQ(engine.ShadeKnownFace(red, 0, 0, &r, &g, &b, {500, 5, 10}, {0, 0, -1}), 0);
  EXPECT_EQ(engine.ShadeKnownFace(red, 0, 0, &r, &g, &b, {2, 5, 10}, {0, 0, -1}), 1);
  EXPECT_GT(r, b);
  // Not a face: the grey square's second record is an edge.
  EXPECT_EQ(engine.ShadeKnownFace(grey + 1, 0, 0, &r, &g, &b, {2, 5, 10}, {0, 0, -1}), 0);
  engine.FreeScene();
}

TEST_F(ZBufferTraceTest, ThreeByThreeWeighsThePixelPointHalf) {
  // The face (drawn unlit in a flat colour) is seen only at the pixel
  // points; the eight border samples show the background.
  auto& tables = doc.reference_expansion().tables;
  MaterialRecord flat = RecordFromBytes<MaterialRecord>(tables.material(1));
  flat.Flags |= 0x01;  // drawn in its diffuse colour, unlit
  flat.Diffuse = {0, 200, 100, 50};
  RecordToBytes(flat, tables.material(1));
  engine.anti = 1;
  engine.anti_width = engine.anti_height = 3;
  // The pixel points: lattice column 2i + 1 and row 2j + 1 (item row
  // 2j + 2).
  const int face = red;
  engine.script = [face](int c, int r) { return c % 2 == 1 && r % 2 == 0 ? face : -1; };
  engine.render_left = 0, engine.render_right = 7;
  engine.render_top = 0, engine.render_bottom = 5;
  // Looking straight down onto the red square.
  LookAt(&engine, {2.5, 4.999, 30}, {2.5, 5, 0});
  engine.pixel_width = engine.pixel_height = 0.05;
  ASSERT_EQ(engine.RayTrace(), 1);
  ASSERT_EQ(engine.cameras.size(), 1u);
  EXPECT_EQ(engine.cameras[0].m_ScrWidth, 1 + 8 * 2);
  EXPECT_EQ(engine.cameras[0].m_ScrHeight, 7 + 8);
  // Every lattice sample once: 17 × 13 samples.
  EXPECT_EQ(window.TracePolls(), 17 * 13);
  const std::array<int, 3> mixed = {static_cast<int>(0.5 * 200 + 0.5 * kBack[0]),
                                    static_cast<int>(0.5 * 100 + 0.5 * kBack[1]),
                                    static_cast<int>(0.5 * 50 + 0.5 * kBack[2])};
  for (int j = 0; j <= 5; ++j)
    for (int i = 0; i <= 7; ++i) {
      const auto got = PixelAt(i, j);
      for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(got[ch], mixed[ch], 1) << i << "," << j;
    }
}

TEST_F(ZBufferTraceTest, UnequalWindowsDoNotOverflow) {
  // A 1 × 3 window's weights sum to 1.5 before normalising: white faces
  // everywhere must stay white, not wrap.
  auto& tables = doc.reference_expansion().tables;
  MaterialRecord flat = RecordFromBytes<MaterialRecord>(tables.material(1));
  flat.Flags |= 0x01;  // drawn in its diffuse colour, unlit
  flat.Diffuse = {0, 255, 255, 255};
  RecordToBytes(flat, tables.material(1));
  engine.anti = 1;
  engine.anti_width = 1, engine.anti_height = 3;
  const int face = red;
  engine.script = [face](int, int) { return face; };
  LookAt(&engine, {2.5, 4.999, 30}, {2.5, 5, 0});
  engine.pixel_width = engine.pixel_height = 0.05;
  ASSERT_EQ(engine.RayTrace(), 1);
  for (int j = 0; j < kH; ++j)
    for (int i = 0; i < kW; ++i) ASSERT_GE(PixelAt(i, j)[0], 250) << i << "," << j;
}

TEST_F(ZBufferTraceTest, AFailedPassEndsTheRenderingAndKeepsThePicture) {
  engine.fail = true;
  engine.picture.bits()[7] = 99;
  const auto before = Bytes();
  engine.anti = 2;  // the post filter must not run either
  ASSERT_EQ(engine.RayTrace(), 1);
  EXPECT_EQ(window.statuses, (std::vector<int>{1, 5, 0}));
  EXPECT_EQ(Bytes(), before);
  EXPECT_EQ(engine.RayTraceWithZBuffer(kW / 2, kH / 2), -1);
}

TEST_F(ZBufferTraceTest, AZeroCellSizeRendersNothing) {
  // Far from the origin a cell vanishes against the coordinates: a drawing
  // of one line there has a grid without size.
  document::COrvaneDoc far;
  ASSERT_EQ(far.InitDrawingData(100), 1);
  const auto line = Edge({1e20, 1e20, 1e20}, {1e20, 1e20, 1e20});
  far.AddPrimitive(1, &line);
  double* x = far.extents();
  x[0] = x[1] = x[2] = x[3] = x[4] = x[5] = 1e20;
  engine.document = &far;
  engine.script = [](int, int) { return -1; };
  engine.picture.bits()[7] = 99;
  const auto before = Bytes();
  EXPECT_EQ(engine.RayTraceWithZBuffer(kW / 2, kH / 2), -1);
  EXPECT_EQ(engine.cell_size.x, 0);
  EXPECT_EQ(Bytes(), before);
  engine.FreeScene();
  engine.document = &doc;
}

TEST_F(ZBufferTraceTest, RealRendererAgreesWithModeZeroWhereItsItemsAgree) {
  const auto mode_zero = ModeZeroBytes();
  engine.Forget();
  ASSERT_EQ(engine.RayTrace(), 1);
  ASSERT_EQ(engine.reads.size(), static_cast<std::size_t>(kW * kH));
  // The face each ray really hits first.
  engine.BuildScene();
  const ItemGrid g = PixelItemGrid(engine, kW / 2, kH / 2);
  int agree = 0;
  for (std::size_t k = 0; k < engine.reads.size(); ++k) {
    const auto [c, r] = engine.reads[k];
    const CRtVector d = engine.CameraToWorld({g.x0 + c * g.dx, g.y0 - r * g.dy, 35});
    GridWalk walk;
    int inside = 0, nearest = -1;
    if (engine.EnterGrid(engine.eye, d, &walk, &inside)) {
      CRtVector p, local;
      double distance;
      nearest = engine.FindNearestFace(&p, &local, engine.eye, d, d.Dot(d),
                                       engine.eye.Dot(engine.eye), &walk, &distance, -1);
    }
    if (nearest != engine.read_items[k]) continue;
    ++agree;
    const int i = c, j = r - 1;
    const auto got = PixelAt(i, j);
    const std::uint8_t* p = mode_zero.data() +
                            (kH - 1 - j) * engine.picture.row_bytes() + 3 * i;
    const int want[3] = {p[2], p[1], p[0]};
    for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(got[ch], want[ch], 1) << i << "," << j;
  }
  engine.FreeScene();
  // Disagreement only along the edges of the faces.
  EXPECT_GT(agree, kW * kH * 9 / 10);
}

TEST_F(ZBufferTraceTest, StoppedAndResumedEqualsUninterrupted) {
  struct Case {
    int anti, w, h, stop_at;
  };
  for (const Case& c : {Case{0, 3, 3, 333}, Case{1, 3, 3, 1000}, Case{1, 4, 4, 1500},
                        Case{1, 2, 3, 777}, Case{3, 3, 3, 700}}) {
    engine.anti = c.anti;
    engine.anti_width = c.w;
    engine.anti_height = c.h;
    engine.picture.Create(kW, kH, 24);
    window = StoppingWindow();
    ASSERT_EQ(engine.RayTrace(), 1);
    const auto whole = Bytes();

    engine.picture.Create(kW, kH, 24);
    window = StoppingWindow();
    window.stop_at = c.stop_at;
    ASSERT_EQ(engine.RayTrace(), 1);
    EXPECT_EQ(window.statuses, (std::vector<int>{1, 2, 3, 5, 0}));
    EXPECT_NE(window.column, 0) << "stopped mid-row";
    EXPECT_NE(Bytes(), whole);
    window.stop_at = 0;
    engine.resume_filter = 1;
    ASSERT_EQ(engine.RayTrace(), 1);
    EXPECT_EQ(Bytes(), whole) << c.anti << " " << c.w << "x" << c.h;
    EXPECT_EQ(window.column, 0);
    EXPECT_EQ(window.row, 0);
  }
}

}  // namespace
}  // namespace render::engine
