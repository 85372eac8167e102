// Whole ray-traced pictures against checksums of the pictures this
// renderer made before its cell loops were reworked for speed: a face met
// in several cells, shadow rays through stacks of transparent faces (some
// lying on cell boundaries, where one crossing falls in two cells), faces
// with holes, alpha pictures, mirrors, refraction, point, spot and parallel
// lights, the Z-buffer mode, supersampling, a parallel camera and several
// grid sizes must all keep every byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "exchange/raster/dib_image.h"
#include "render/engine/render_engine.h"
#include "render/engine/testing/povray_scenes.h"
#include "render/engine/tests/scene_fixtures.h"
#include "render/engine/tests/stopping_window.h"
#include "render/tests/render_test_support.h"

namespace render::engine {
namespace picture_checksums {
namespace {

using namespace scene_fixtures;
using exchange::raster::CDibImage;
using exchange::raster::PixelColor;
using render::testing::TempFolder;

constexpr int kW = 64, kH = 48;

std::uint64_t Fnv1a(const std::uint8_t* bytes, std::size_t size) {
  std::uint64_t h = 1469598103934665603ull;
  for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  return h;
}

std::string Hex(std::uint64_t v) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(v));
  return text;
}

std::vector<PrimitiveRecord> Quad(Point a, Point b, Point c, Point d, int material) {
  auto records = Contour({a, b, c, d});
  records[0].set_material(static_cast<std::uint8_t>(material));
  return records;
}

std::vector<std::vector<PrimitiveRecord>> Box(Point lo, Point hi, int material) {
  const double x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
  return {Quad({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, material),
          Quad({x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, material),
          Quad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, material),
          Quad({x1, y1, z0}, {x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, material),
          Quad({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, material),
          Quad({x0, y1, z0}, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, material)};
}

// A light of the kind at `at` (aimed at `to`), casting shadows.
void AddShadowLight(document::COrvaneDoc* doc, int slot, int kind, Point at, Point to,
                    double cone_a = 0, double cone_b = 0) {
  LightRecord light;
  InitLight(&light);
  light.Kind = kind;
  light.Enabled = 1;
  light.CastsShadow = 1;
  light.ShadowCoefficient = 0.8;
  light.Diffuse = {0, 200, 200, 200};
  light.Specular = {0, 255, 255, 255};
  light.Intensity = 0.5;
  light.ConeA = cone_a, light.ConeB = cone_b;
  light.Kc = 1, light.Kl = 0, light.Kq = 0;
  RecordToBytes(light, doc->reference_expansion().tables.light(slot));
  std::vector<PrimitiveRecord> records(3);
  records[0].set_type(geometry::OBJ_LIGHT);
  records[0].set_nrec(3);
  records[0].Set<std::uint16_t>(20, static_cast<std::uint16_t>(slot));
  records[1] = Edge(at, to);
  records[2] = Edge(at, to);
  doc->AddPrimitive(3, records.data());
}

// A rendering of the drawing, 120 × 90 from one eye, and the checksum of
// its picture.
struct Case {
  const char* name;
  int grid;
  int mode = kModeRayTrace;
  int anti = 0;
  bool parallel = false;
  int reflexive = 3;
  int draw_back = 1;
  std::uint64_t checksum = 0;
};

std::uint64_t RenderChecksum(document::COrvaneDoc* doc, const Case& c, int threads) {
  RenderEngine engine;
  StoppingWindow window;
  EXPECT_EQ(engine.CreatePicture(&window, doc, kW, kH, 24), 1);
  engine.window = &window;
  engine.threads = threads;
  engine.list_x = engine.list_y = engine.list_z = c.grid;
  LookAt(&engine, {30, -260, 150}, {0, 0, 10});
  engine.screen_width = kW;
  engine.screen_height = kH;
  engine.focal_distance = 35;
  engine.pixel_width = engine.pixel_height = 0.75;
  engine.perspective = c.parallel ? 0 : 1;
  if (c.parallel) {
    engine.focal_distance = 1;
    engine.pixel_width = engine.pixel_height = 3.8;
  }
  engine.mode = c.mode;
  engine.anti = c.anti;
  engine.reflexive = c.reflexive;
  engine.draw_back = c.draw_back;
  engine.render_right = kW - 1;
  engine.render_bottom = kH - 1;
  EXPECT_EQ(engine.RayTrace(), 1) << c.name;
  const CDibImage& p = engine.picture;
  return Fnv1a(p.bits(), static_cast<std::size_t>(p.row_bytes()) * p.height());
}

// Whether a rendering's scene build lays its tables over the records of
// its copy of the drawing.
bool TablesLieOverTheCopy(document::COrvaneDoc* doc) {
  RenderEngine engine;
  engine.document = doc;
  engine.list_x = engine.list_y = engine.list_z = 8;
  LookAt(&engine, {30, -260, 150}, {0, 0, 10});
  EXPECT_TRUE(engine.UseDrawingCopy());
  EXPECT_EQ(engine.BuildScene(), 1);
  return engine.copied_records_released();
}

// Each case's picture on one thread has its checksum, and on three the
// same bytes.
void ExpectEveryByteKept(document::COrvaneDoc* doc, std::span<const Case> cases) {
  for (const Case& c : cases) {
    const std::uint64_t one = RenderChecksum(doc, c, 1);
    EXPECT_EQ(Hex(one), Hex(c.checksum)) << c.name;
    EXPECT_EQ(Hex(RenderChecksum(doc, c, 3)), Hex(one)) << c.name << " on three threads";
  }
}

// A textured floor, boxes opaque, mirrored and refracting, a stack of
// transparent panes over the floor (their heights on the boundaries of the
// 4- and 8-cell grids' z cells), a face with a hole, an alpha-pictured
// pane, a fan of triangles, and lights of every kind casting shadows.
class PictureChecksumsTest : public ::testing::Test {
 protected:
  PictureChecksumsTest() {
    EXPECT_EQ(doc.InitDrawingData(4000), 1);
    auto& tables = doc.reference_expansion().tables;
    CDibImage checks;
    EXPECT_TRUE(checks.Create(4, 4, 24));
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        checks.SetPixel(x, y, (x + y) % 2 ? PixelColor{230, 40, 40} : PixelColor{30, 200, 60});
    const auto texture = folder.path() / "checks.bmp";
    EXPECT_TRUE(checks.Save(texture));
    CDibImage stripes;
    EXPECT_TRUE(stripes.Create(4, 4, 24));
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        stripes.SetPixel(x, y, x % 2 ? PixelColor{255, 255, 255} : PixelColor{0, 0, 0});
    const auto alpha = folder.path() / "stripes.bmp";
    EXPECT_TRUE(stripes.Save(alpha));

    auto material = [&](int index, int r, int g, int b, auto&& adjust) {
      MaterialRecord m;
      InitMaterial(&m);
      m.Diffuse = {0, std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)};
      m.Specular = {0, 255, 255, 255};
      m.SpecularExponent = 12;
      m.Ambient = 0.15;
      adjust(m);
      RecordToBytes(m, tables.material(index));
    };
    material(1, 200, 200, 200, [&](MaterialRecord& m) {
      m.Texture.On = 1;
      m.Texture.TileWidth = 37;
      m.Texture.TileHeight = 29;
      SetFieldText(m.Texture.Path, texture.string());
    });
    material(2, 60, 90, 220, [](MaterialRecord&) {});
    material(3, 240, 240, 240, [](MaterialRecord& m) { m.Reflectivity = 0.7; });
    material(4, 250, 220, 90, [](MaterialRecord& m) {
      m.Transparency = 0.5;
      m.RefractiveIndex = 1.3;
    });
    material(5, 120, 220, 250, [](MaterialRecord& m) { m.Transparency = 0.8; });
    material(6, 250, 120, 200, [&](MaterialRecord& m) {
      m.Alpha.On = 1;
      m.Alpha.TileWidth = 20;
      m.Alpha.TileHeight = 20;
      SetFieldText(m.Alpha.Path, alpha.string());
    });
    material(7, 180, 250, 120, [](MaterialRecord& m) {
      m.Transparency = 0.6;
      m.CastsShadow = 0;
    });

    Add(Quad({-100, -100, 0}, {100, -100, 0}, {100, 100, 0}, {-100, 100, 0}, 1));
    for (const auto& face : Box({-40, -30, 0}, {-10, 0, 35}, 2)) Add(face);
    for (const auto& face : Box({5, -10, 0}, {35, 20, 45}, 3)) Add(face);
    for (const auto& face : Box({-20, 20, 0}, {10, 45, 25}, 4)) Add(face);
    // Coplanar overlapping squares: hits at equal distances.
    Add(Quad({40, -60, 1}, {70, -60, 1}, {70, -30, 1}, {40, -30, 1}, 2));
    Add(Quad({50, -50, 1}, {80, -50, 1}, {80, -20, 1}, {50, -20, 1}, 4));
    // Transparent panes on z boundaries of the 8-cell grid (-1 ... 161 in
    // cells of 20.25), two of them on the 4-cell grid's too.
    const double pane_heights[] = {19.25, 39.5, 59.75, 80};
    for (const double z : pane_heights)
      Add(Quad({-80, -80, z}, {-45, -80, z}, {-45, -45, z}, {-80, -45, z}, 5));
    Add(Quad({-80, 50, 30}, {-45, 50, 30}, {-45, 85, 30}, {-80, 85, 30}, 6));
    Add(Quad({45, 50, 20}, {85, 50, 20}, {85, 85, 60}, {45, 85, 60}, 7));
    Add(HoleFace({{20, -90, 15}, {60, -90, 15}, {60, -70, 50}, {20, -70, 50}},
                 {{30, -85, 22.5}, {50, -85, 22.5}, {50, -75, 40}, {30, -75, 40}}));
    // A fan of thin triangles sharing their edges and a vertex.
    for (int i = 0; i < 24; ++i) {
      const double a0 = i * 0.26, a1 = (i + 1) * 0.26;
      auto records = Contour({{60, 60, 70},
                              {60 + 30 * std::cos(a0), 60 + 30 * std::sin(a0), 55},
                              {60 + 30 * std::cos(a1), 60 + 30 * std::sin(a1), 55}});
      records[0].set_material(2);
      Add(records);
    }

    AddLight(1, 2, {-80, -120, 160}, {0, 0, 0});
    AddLight(2, 2, {-62, -62, 150}, {0, 0, 0});  // straight over the panes
    AddLight(3, 1, {0, -50, 100}, {10, 0, 0});
    AddLight(4, 4, {60, -40, 140}, {20, 0, 0}, 25, 40);

    double* e = doc.extents();
    e[0] = -100, e[1] = -100, e[2] = 0, e[3] = 100, e[4] = 100, e[5] = 160;
  }

  void Add(const std::vector<PrimitiveRecord>& records) {
    doc.AddPrimitive(static_cast<int>(records.size()), records.data());
  }
  void AddLight(int slot, int kind, Point at, Point to, double cone_a = 0, double cone_b = 0) {
    AddShadowLight(&doc, slot, kind, at, to, cone_a, cone_b);
  }

  TempFolder folder;
  document::COrvaneDoc doc;
};

TEST_F(PictureChecksumsTest, PicturesKeepEveryByte) {
  const Case cases[] = {
      // Every face in one cell, or a few: the crowded cells' own level.
      {"grid 1", 1, kModeRayTrace, 0, false, 3, 1, 0x6fcf20a292fdd344ull},
      {"grid 2", 2, kModeRayTrace, 0, false, 3, 1, 0xbf1aeb771a988887ull},
      {"grid 2, supersampled", 2, kModeRayTrace, 1, false, 3, 1, 0x57462422391adf6bull},
      {"grid 1, parallel camera", 1, kModeRayTrace, 0, true, 3, 1, 0x9b68f1c658f51ea1ull},
      {"grid 1, no back faces", 1, kModeRayTrace, 0, false, 3, 0, 0x02a218d59743f6e7ull},
      {"grid 1, Z buffer", 1, kModeZBuffer, 0, false, 3, 1, 0xa2cbb7f167162d99ull},
      {"grid 4", 4, kModeRayTrace, 0, false, 3, 1, 0xaa62f4d4aa34cc9bull},
      {"grid 8", 8, kModeRayTrace, 0, false, 3, 1, 0x451a88ace836275dull},
      {"grid 50", 50, kModeRayTrace, 0, false, 3, 1, 0xbf1aeb771a988887ull},
      {"grid 13, no back faces", 13, kModeRayTrace, 0, false, 3, 0, 0x69783d2c77c649edull},
      {"grid 8, no mirrors", 8, kModeRayTrace, 0, false, 0, 1, 0x58c865d12a46a245ull},
      {"grid 8, parallel camera", 8, kModeRayTrace, 0, true, 3, 1, 0x007411864a2e8321ull},
      {"grid 8, supersampled", 8, kModeRayTrace, 1, false, 3, 1, 0xf91fb1da426d170cull},
      {"grid 8, Z buffer", 8, kModeZBuffer, 0, false, 3, 1, 0x1c8f3c038b6d249dull},
      {"grid 50, Z buffer supersampled", 50, kModeZBuffer, 1, false, 3, 1, 0x2ac635c8fdf4ad78ull},
  };
  ExpectEveryByteKept(&doc, cases);
}

// The same drawing with extents that hold every face and light: the grid
// is laid once and never grown, and the scene's tables take their place in
// the block of the rendering's copy of the drawing as the build walks past
// its records.
TEST_F(PictureChecksumsTest, PicturesKeepEveryByteInAGridThatHoldsEverything) {
  double* e = doc.extents();
  e[0] = -200, e[1] = -200, e[2] = -10, e[3] = 200, e[4] = 200, e[5] = 300;
  const Case cases[] = {
      {"grid 1", 1, kModeRayTrace, 0, false, 3, 1, 0x6fcf20a292fdd344ull},
      {"grid 8", 8, kModeRayTrace, 0, false, 3, 1, 0x6fcf20a292fdd344ull},
      {"grid 13, no back faces", 13, kModeRayTrace, 0, false, 3, 0, 0x69783d2c77c649edull},
      {"grid 8, parallel camera", 8, kModeRayTrace, 0, true, 3, 1, 0x9b68f1c658f51ea1ull},
      {"grid 8, supersampled", 8, kModeRayTrace, 1, false, 3, 1, 0x51af016f3174c58dull},
      {"grid 8, Z buffer", 8, kModeZBuffer, 0, false, 3, 1, 0xa2cbb7f167162d99ull},
      {"grid 50, Z buffer supersampled", 50, kModeZBuffer, 1, false, 3, 1, 0xc065c289922d1c0dull},
  };
  ExpectEveryByteKept(&doc, cases);
}

// Ray by ray, the walks over the packed grid against the walks over the
// cell lists the grid is packed from: the face hit, the point, its place
// in the face, the distance and the walk's cell, and every light's share
// through the shadow rays from each hit, bit for bit. The rays come from
// several points, aimed at the faces' vertices and edge midpoints (where
// neighbouring faces meet), along the axes and at random.
TEST_F(PictureChecksumsTest, PackedGridWalksAsTheCellLists) {
  for (const int grid : {1, 2, 4, 8, 50}) {
    RenderEngine engine;
    engine.document = &doc;
    engine.list_x = engine.list_y = engine.list_z = grid;
    LookAt(&engine, {30, -260, 150}, {0, 0, 10});
    // Both walks read the scene alone, as a rendering's do once its copy of
    // the drawing has given its records back.
    ASSERT_TRUE(engine.UseDrawingCopy());
    ASSERT_EQ(engine.BuildScene(), 1);
    engine.ReleaseCopiedRecords();
    ASSERT_EQ(engine.document->used_count(), 0);
    ASSERT_FALSE(engine.CellsPacked());

    std::vector<CRtVector> targets;
    const geometry::PrimitiveRecord* r = doc.records();
    for (int i = 0; i < doc.used_count(); ++i)
      if (r[i].type() == geometry::OBJ_3DLINE) {
        const CRtVector a(r[i].Get<double>(16), r[i].Get<double>(24), r[i].Get<double>(32));
        const CRtVector b(r[i].Get<double>(40), r[i].Get<double>(48), r[i].Get<double>(56));
        targets.push_back(a);
        targets.push_back((a + b).Scaled(0.5));
      }
    std::uint64_t state = 12345;
    auto random = [&state](double lo, double hi) {
      state = state * 6364136223846793005ull + 1442695040888963407ull;
      return lo + (hi - lo) * static_cast<double>(state >> 11) / 9007199254740992.0;
    };
    for (int i = 0; i < 400; ++i)
      targets.push_back({random(-100, 100), random(-100, 100), random(0, 90)});
    struct Ray {
      CRtVector o, d;
    };
    std::vector<Ray> rays;
    for (const CRtVector& eye : {CRtVector(30, -260, 150), CRtVector(-62, -62, 150),
                                 CRtVector(0, 0, 5), CRtVector(150, 150, 40)})
      for (const CRtVector& t : targets) rays.push_back({eye, t - eye});
    for (const CRtVector& d : {CRtVector(0, 0, -1), CRtVector(0, 1, 0), CRtVector(1, 0, 0),
                               CRtVector(1, 1, 0), CRtVector(1, 1, -1)})
      for (int i = 0; i < 60; ++i)
        rays.push_back({{random(-90, 90), random(-90, 90), random(1, 150)}, d});
    // Rays that graze faces: along every edge (from before its first point),
    // and lying in the planes of the floor and of the boxes' sides, where
    // every face of that plane stands edge-on to the ray and a face's
    // bounds touch the ray's line.
    for (int i = 0; i < doc.used_count(); ++i)
      if (r[i].type() == geometry::OBJ_3DLINE) {
        const CRtVector a(r[i].Get<double>(16), r[i].Get<double>(24), r[i].Get<double>(32));
        const CRtVector b(r[i].Get<double>(40), r[i].Get<double>(48), r[i].Get<double>(56));
        rays.push_back({a - (b - a).Scaled(0.5), b - a});
      }
    for (int i = 0; i < 40; ++i) {
      rays.push_back({{random(-120, 120), -120, 0}, {random(-1, 1), 1, 0}});
      rays.push_back({{-40, random(-60, 30), random(0, 40)}, {0, random(-1, 1), random(-1, 1)}});
      rays.push_back({{random(-60, 60), -30, random(0, 40)}, {random(-1, 1), 0, random(-1, 1)}});
      rays.push_back({{random(-60, 60), random(-60, 30), 35}, {random(-1, 1), random(-1, 1), 0}});
    }

    // Rays at points just off every edge's midpoint along each axis, by
    // less than the inside test's band and by more: where the offset lies
    // in the face's plane the face takes the point within the band. And
    // rays from eyes a thousand grids' reach away along some axes, whose
    // points the walks work out to a larger rounding.
    std::vector<CRtVector> off_edges;
    for (int i = 0; i < doc.used_count(); ++i)
      if (r[i].type() == geometry::OBJ_3DLINE) {
        const CRtVector a(r[i].Get<double>(16), r[i].Get<double>(24), r[i].Get<double>(32));
        const CRtVector b(r[i].Get<double>(40), r[i].Get<double>(48), r[i].Get<double>(56));
        const CRtVector m = (a + b).Scaled(0.5);
        for (const double offset : {0.9e-6, -0.9e-6, 1.5e-6})
          for (const CRtVector& axis : {CRtVector(1, 0, 0), CRtVector(0, 1, 0), CRtVector(0, 0, 1)})
            off_edges.push_back(m + axis.Scaled(offset));
      }
    for (const CRtVector& eye : {CRtVector(30, -260, 150), CRtVector(150, 150, 40)})
      for (const CRtVector& t : off_edges) rays.push_back({eye, t - eye});
    for (const CRtVector& eye : {CRtVector(1.2e5, -1.5e5, 9e4), CRtVector(-3e4, 1.1e5, 2e3)})
      for (std::size_t i = 0; i < targets.size(); i += 3) rays.push_back({eye, targets[i] - eye});

    // Rays from far away and rays of a tiny direction, which the faces'
    // own tests take one by one.
    for (std::size_t i = 0; i < 40; ++i) {
      const CRtVector& t = targets[i * 7 % targets.size()];
      const CRtVector far(3e61, -2e61, 1e61);
      rays.push_back({far, t - far});
      rays.push_back({{30, -260, 150}, (t - CRtVector(30, -260, 150)).Scaled(1e-62)});
    }
    struct Seen {
      int face = -1;
      CRtVector hit, local;
      double distance = 0;
      GridWalk walk;
      std::vector<double> shares;
    };
    auto trace = [&](const Ray& ray) {
      Seen seen;
      int inside = 0;
      if (!engine.EnterGrid(ray.o, ray.d, &seen.walk, &inside)) return seen;
      seen.face = engine.FindNearestFace(&seen.hit, &seen.local, ray.o, ray.d, ray.d.Dot(ray.d),
                                         ray.o.Dot(ray.o), &seen.walk, &seen.distance, -1);
      if (seen.face < 0) return seen;
      const CRtVector& p = seen.hit;
      const int cx = seen.walk.cell[0], cy = seen.walk.cell[1], cz = seen.walk.cell[2];
      CRtVector v = ray.d.Scaled(-1);
      v.Normalize();
      for (std::size_t k = 0; k < engine.lights.size(); ++k) {
        const CRtLight& light = engine.lights[k];
        if (light.kind == 1) {
          double colour[3] = {1, 1, 1}, second[3] = {1, 1, 1};
          seen.shares.push_back(engine.ParallelLightTransmission(
              cx, cy, cz, static_cast<int>(k), seen.face, v, p, p.Dot(p), colour, second));
          seen.shares.insert(seen.shares.end(), colour, colour + 3);
        } else {
          CRtVector l = p - CRtVector(light.position[0], light.position[1], light.position[2]);
          l.Scale(1 / l.Length());
          seen.shares.push_back(engine.PointLightTransmission(cx, cy, cz, static_cast<int>(k),
                                                              seen.face, l, p, p.Dot(p)));
        }
      }
      return seen;
    };
    // Packed again after the lists changed their order, the grid numbers
    // its faces anew: no number the first packing kept with a face may
    // stand in the second.
    std::vector<Seen> from_lists;
    for (const bool reordered : {false, true}) {
      if (reordered) {
        for (std::vector<int> &list : engine.cells)
          std::reverse(list.begin(), list.end());
        engine.IndexOccupiedCells();
        ASSERT_FALSE(engine.CellsPacked());
      }
      from_lists.clear();
      for (const Ray &ray : rays)
        from_lists.push_back(trace(ray));
      engine.PackCells();
      ASSERT_TRUE(engine.CellsPacked());
      int hits = 0, dimmed = 0;
      for (std::size_t i = 0; i < rays.size(); ++i) {
        const Seen want = from_lists[i], got = trace(rays[i]);
        const std::string at = "grid " + std::to_string(grid) +
                               (reordered ? ", lists reversed" : "") +
                               ", ray " + std::to_string(i);
        ASSERT_EQ(got.face, want.face) << at;
        hits += want.face >= 0;
        if (want.face < 0)
          continue;
        EXPECT_EQ(std::memcmp(&got.hit, &want.hit, sizeof got.hit), 0) << at;
        EXPECT_EQ(std::memcmp(&got.local, &want.local, sizeof got.local), 0)
            << at;
        EXPECT_EQ(
            std::memcmp(&got.distance, &want.distance, sizeof got.distance), 0)
            << at;
        EXPECT_EQ(
            std::memcmp(got.walk.cell, want.walk.cell, sizeof got.walk.cell), 0)
            << at;
        EXPECT_EQ(
            std::memcmp(got.walk.next, want.walk.next, sizeof got.walk.next), 0)
            << at;
        ASSERT_EQ(got.shares.size(), want.shares.size()) << at;
        EXPECT_EQ(std::memcmp(got.shares.data(), want.shares.data(),
                              got.shares.size() * sizeof(double)),
                  0)
            << at;
        for (const double share : want.shares)
          dimmed += share > 0 && share < 1;
      }
      // The rays meet faces, and some shadow rays pass transparent ones.
      EXPECT_GT(hits, static_cast<int>(rays.size()) / 3) << "grid " << grid;
      EXPECT_GT(dimmed, 10) << "grid " << grid;
    }

    // As a band traces them: each shadow ray first tries the face that
    // stopped the last one toward its light. Each ray twice (its own
    // blocker tried again, in the hit cell, the light's or one between),
    // and the rays in turn, where the last ray's blocker may lie off the
    // next ray, in a cell it does not reach, or behind a transparent face.
    int stopped = 0;
    engine.TraceAsBand([&] {
      for (std::size_t i = 0; i < rays.size(); ++i) {
        const Seen& want = from_lists[i];
        if (want.face < 0) continue;
        for (int pass = 0; pass < 2; ++pass) {
          const Seen got = trace(rays[i]);
          const std::string at = "grid " + std::to_string(grid) + ", ray " + std::to_string(i) +
                                 " in a band, pass " + std::to_string(pass);
          ASSERT_EQ(got.face, want.face) << at;
          ASSERT_EQ(got.shares.size(), want.shares.size()) << at;
          EXPECT_EQ(std::memcmp(got.shares.data(), want.shares.data(),
                                got.shares.size() * sizeof(double)),
                    0)
              << at;
        }
        for (std::size_t k = 0, share = 0; k < engine.lights.size(); ++k) {
          stopped += want.shares[share] == engine.lights[k].shadow_share;
          share += engine.lights[k].kind == 1 ? 4 : 1;
        }
      }
    });
    EXPECT_GT(stopped, 50) << "grid " << grid;
  }
}

// What a hit reads of its face beyond the plane and the contour: a bump
// picture on a plain face and on a face with holes (the tangent frame from
// the first edge), pictures mapped in a package's frame (each frame kind,
// and spherical about the package's centre), and faces of material 0 in
// the drawing's colours.
class SurfacePictureChecksumsTest : public ::testing::Test {
 protected:
  SurfacePictureChecksumsTest() {
    EXPECT_EQ(doc.InitDrawingData(4000), 1);
    auto& tables = doc.reference_expansion().tables;
    CDibImage bumps;
    EXPECT_TRUE(bumps.Create(5, 3, 24));
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) {
        const auto grey = static_cast<std::uint8_t>(40 * x + 70 * y);
        bumps.SetPixel(x, y, PixelColor{grey, grey, grey});
      }
    const auto bump = folder.path() / "bumps.bmp";
    EXPECT_TRUE(bumps.Save(bump));
    CDibImage checks;
    EXPECT_TRUE(checks.Create(4, 3, 24));
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x)
        checks.SetPixel(x, y, PixelColor{std::uint8_t(60 * x), std::uint8_t(250 - 80 * y), 90});
    const auto texture = folder.path() / "checks.bmp";
    EXPECT_TRUE(checks.Save(texture));

    auto material = [&](int index, auto&& adjust) {
      MaterialRecord m;
      InitMaterial(&m);
      m.Diffuse = {0, 210, 190, 170};
      m.Specular = {0, 255, 255, 255};
      m.SpecularExponent = 9;
      m.Ambient = 0.2;
      adjust(m);
      RecordToBytes(m, tables.material(index));
    };
    material(1, [&](MaterialRecord& m) {
      m.Bump.On = 1;
      m.Bump.TileWidth = 23;
      m.Bump.TileHeight = 17;
      SetFieldText(m.Bump.Path, bump.string());
    });
    auto mapped = [&](int flags) {
      return [&, flags](MaterialRecord& m) {
        m.Texture.On = 1;
        m.Texture.TileWidth = 19;
        m.Texture.TileHeight = 13;
        m.Texture.RepeatsAcross = 2;
        m.Texture.RepeatsDown = 3;
        m.Texture.MapFlags = flags;
        SetFieldText(m.Texture.Path, texture.string());
      };
    };
    material(2, mapped(kMapFrameXZ));
    material(3, mapped(kMapFrameXY | kMapMirrorVertical));
    material(4, mapped(kMapFrameZY | kMapSwapAxes));
    material(5, mapped(kMapSpherical));
    doc.color_table()[5].Set<std::uint32_t>(document::color_entry::kColor, 0x0030A0E0);
    doc.color_table()[9].Set<std::uint32_t>(document::color_entry::kColor, 0x00E06010);

    Add(Quad({-100, -100, 0}, {100, -100, 0}, {100, 100, 0}, {-100, 100, 0}, 1));
    auto holes = HoleFace({{-70, -60, 5}, {-20, -60, 5}, {-20, -60, 60}, {-70, -60, 60}},
                          {{-55, -60, 20}, {-35, -60, 20}, {-35, -60, 45}, {-55, -60, 45}});
    holes[0].set_material(1);
    Add(holes);
    // A package of boxes whose faces map their pictures in the frame of
    // the package's first face.
    AddPackage(Box({0, -40, 0}, {40, -5, 30}, 2));
    int colour = 5;
    for (const auto& face : Box({-30, 15, 0}, {0, 45, 40}, 0)) {
      auto records = face;
      records[0].set_color(static_cast<std::uint8_t>(colour));
      colour = colour == 5 ? 9 : 5;
      Add(records);
    }
    AddShadowLight(&doc, 1, 2, {-80, -120, 160}, {0, 0, 0});
    AddShadowLight(&doc, 2, 1, {40, -60, 120}, {0, 0, 0});
    double* e = doc.extents();
    e[0] = -100, e[1] = -100, e[2] = 0, e[3] = 100, e[4] = 100, e[5] = 160;
  }
  void Add(const std::vector<PrimitiveRecord>& records) {
    doc.AddPrimitive(static_cast<int>(records.size()), records.data());
  }
  // A package of the faces, their materials taking the mapping kinds in
  // turn (2 to 5).
  void AddPackage(const std::vector<std::vector<PrimitiveRecord>>& faces) {
    std::vector<PrimitiveRecord> package(1);
    package[0].set_type(geometry::OBJ_PACKAGE);
    int box_material = 2;
    for (auto records : faces) {
      records[0].set_material(static_cast<std::uint8_t>(box_material));
      box_material = box_material == 5 ? 2 : box_material + 1;
      package.insert(package.end(), records.begin(), records.end());
    }
    package[0].set_nrec(static_cast<std::uint16_t>(package.size()));
    Add(package);
  }

  TempFolder folder;
  document::COrvaneDoc doc;
};

TEST_F(SurfacePictureChecksumsTest, PicturesKeepEveryByte) {
  const Case cases[] = {
      {"grid 1", 1, kModeRayTrace, 0, false, 3, 1, 0x68b4edeedb727cd3ull},
      {"grid 8", 8, kModeRayTrace, 0, false, 3, 1, 0x68b4edeedb727cd3ull},
      {"grid 8, supersampled", 8, kModeRayTrace, 1, false, 3, 1, 0x82f147352efb2a48ull},
      {"grid 8, parallel camera", 8, kModeRayTrace, 0, true, 3, 1, 0xad8a762263c05a73ull},
      {"grid 8, Z buffer", 8, kModeZBuffer, 0, false, 3, 1, 0x2c3dc0ee07f54680ull},
  };
  ExpectEveryByteKept(&doc, cases);
}

// The same drawing with a second package, whose first face (the frame its
// members map their pictures in) turns its back to the eye, and extents
// that hold everything: the scene's tables lie over the records of the
// rendering's copy of the drawing. Without back faces that first face is
// left out of the grid, and its members map in the frame it leaves.
TEST_F(SurfacePictureChecksumsTest, PicturesKeepEveryByteInAGridThatHoldsEverything) {
  auto faces = Box({-85, -50, 2}, {-55, -20, 38}, 0);
  std::swap(faces[0], faces[1]);  // the bottom first
  AddPackage(faces);
  double* e = doc.extents();
  e[0] = -200, e[1] = -200, e[2] = -10, e[3] = 200, e[4] = 200, e[5] = 300;
  const Case cases[] = {
      {"grid 1", 1, kModeRayTrace, 0, false, 3, 1, 0xbd0632460fa15b2eull},
      {"grid 8", 8, kModeRayTrace, 0, false, 3, 1, 0xbd0632460fa15b2eull},
      {"grid 8, no back faces", 8, kModeRayTrace, 0, false, 3, 0, 0x488a8ac21e4e6f30ull},
      {"grid 8, supersampled", 8, kModeRayTrace, 1, false, 3, 1, 0x6b96c9e07e53a128ull},
      {"grid 8, parallel camera", 8, kModeRayTrace, 0, true, 3, 1, 0xe52880eef7742d13ull},
      {"grid 8, Z buffer", 8, kModeZBuffer, 0, false, 3, 1, 0x5a953c4c726835a1ull},
      {"grid 50, Z buffer, no back faces", 50, kModeZBuffer, 0, false, 3, 0, 0x4d6acccb215c2db7ull},
  };
  EXPECT_TRUE(TablesLieOverTheCopy(&doc));
  ExpectEveryByteKept(&doc, cases);
}

// Faces of many records: a floor of 72 sides first (its entries, laid over
// the copy's records, would cover records of its own not yet read), a
// tilted disk of 150 sides, a star of 40 points, a face of 60 sides with
// two holes of 24 and 5 sides, a hole face whose outer contour is a
// triangle, and triangles; in extents that hold them all and in stale
// extents, where the grid grows and the tables stay in the heap.
class LongFacePictureChecksumsTest : public ::testing::Test {
 protected:
  LongFacePictureChecksumsTest() {
    EXPECT_EQ(doc.InitDrawingData(4000), 1);
    auto& tables = doc.reference_expansion().tables;
    auto material = [&](int index, int r, int g, int b, double transparency) {
      MaterialRecord m;
      InitMaterial(&m);
      m.Diffuse = {0, std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)};
      m.Specular = {0, 255, 255, 255};
      m.SpecularExponent = 7;
      m.Ambient = 0.25;
      m.Transparency = transparency;
      RecordToBytes(m, tables.material(index));
    };
    material(1, 200, 190, 150, 0);
    material(2, 70, 120, 230, 0);
    material(3, 230, 90, 60, 0.4);
    auto ring = [](int count, double cx, double cy, double radius, double z, double tilt,
                   double turn = 0) {
      std::vector<Point> points;
      for (int i = 0; i < count; ++i) {
        const double a = turn + 2 * 3.141592653589793 * i / count;
        const double x = radius * std::cos(a), y = radius * std::sin(a);
        points.push_back({cx + x, cy + y, z + tilt * y});
      }
      return points;
    };
    auto face = [&](std::vector<PrimitiveRecord> records, int material_index) {
      records[0].set_material(static_cast<std::uint8_t>(material_index));
      Add(records);
    };
    face(Contour(ring(72, 0, 0, 110, 0, 0)), 1);
    auto disk = ring(150, -30, 10, 28, 30, 0.6);
    std::reverse(disk.begin(), disk.end());  // turned away from the eye
    face(Contour(disk), 2);
    std::vector<Point> star;
    for (int i = 0; i < 80; ++i) {
      const double a = 2 * 3.141592653589793 * i / 80, radius = i % 2 ? 12 : 30;
      star.push_back({40 + radius * std::cos(a), 30, 35 + radius * std::sin(a)});
    }
    face(Contour(star), 3);
    auto holes = HoleFace(ring(60, 35, -45, 30, 12, 0.2), ring(24, 25, -45, 8, 12, 0.2, 0.1));
    const auto second = Contour(ring(5, 48, -40, 6, 13, 0.2, 0.3));
    holes.insert(holes.end(), second.begin(), second.end());
    holes[0].set_nrec(static_cast<std::uint16_t>(holes.size()));
    face(holes, 2);
    face(HoleFace({{-70, -70, 8}, {-30, -75, 8}, {-50, -40, 30}},
                  {{-55, -65, 10}, {-45, -65, 10}, {-50, -58, 15}}),
         3);
    for (int i = 0; i < 12; ++i)
      face(Contour({{-90.0 + 8 * i, 60, 2}, {-84.0 + 8 * i, 60, 2}, {-87.0 + 8 * i, 75, 18}}),
           1 + i % 3);
    AddShadowLight(&doc, 1, 2, {-60, -110, 140}, {0, 0, 0});
    AddShadowLight(&doc, 2, 4, {50, -70, 120}, {20, 0, 0}, 30, 45);
  }
  void Add(const std::vector<PrimitiveRecord>& records) {
    doc.AddPrimitive(static_cast<int>(records.size()), records.data());
  }
  void SetExtents(double x0, double y0, double z0, double x1, double y1, double z1) {
    double* e = doc.extents();
    e[0] = x0, e[1] = y0, e[2] = z0, e[3] = x1, e[4] = y1, e[5] = z1;
  }
  document::COrvaneDoc doc;
};

TEST_F(LongFacePictureChecksumsTest, PicturesKeepEveryByteInAGridThatHoldsEverything) {
  SetExtents(-150, -150, -10, 150, 150, 200);
  const Case cases[] = {
      {"grid 1", 1, kModeRayTrace, 0, false, 3, 1, 0x80726cf4a0d77eabull},
      {"grid 8", 8, kModeRayTrace, 0, false, 3, 1, 0x80726cf4a0d77eabull},
      {"grid 13, no back faces", 13, kModeRayTrace, 0, false, 3, 0, 0x7e1abd7bfbdae7d7ull},
      {"grid 8, supersampled", 8, kModeRayTrace, 1, false, 3, 1, 0xa7e7f0793660f34aull},
      {"grid 50, parallel camera", 50, kModeRayTrace, 0, true, 3, 1, 0x5ea95c9105e3e431ull},
      {"grid 8, Z buffer", 8, kModeZBuffer, 0, false, 3, 1, 0xc4ff564b14b00653ull},
  };
  EXPECT_TRUE(TablesLieOverTheCopy(&doc));
  ExpectEveryByteKept(&doc, cases);
}

TEST_F(LongFacePictureChecksumsTest, PicturesKeepEveryByteInAGridGrownFromStaleExtents) {
  SetExtents(0, 0, 0, 10, 10, 10);
  const Case cases[] = {
      {"grid 1", 1, kModeRayTrace, 0, false, 3, 1, 0x80726cf4a0d77eabull},
      {"grid 8", 8, kModeRayTrace, 0, false, 3, 1, 0x80726cf4a0d77eabull},
      {"grid 13, no back faces", 13, kModeRayTrace, 0, false, 3, 0, 0x7e1abd7bfbdae7d7ull},
      {"grid 8, Z buffer", 8, kModeZBuffer, 0, false, 3, 1, 0xc4ff564b14b00653ull},
  };
  EXPECT_FALSE(TablesLieOverTheCopy(&doc));
  ExpectEveryByteKept(&doc, cases);
}

render::engine::testing::ComparisonScene WithGrid(render::engine::testing::ComparisonScene scene,
                                                 int grid) {
  scene.grid = grid;
  return scene;
}

// The scenes the benchmarks compare with POV-Ray, small, and in coarse
// grids whose cells hold hundreds of faces.
TEST(ComparisonSceneChecksumsTest, PicturesKeepEveryByte) {
  using namespace render::engine::testing;
  struct SceneCase {
    const char* name;
    ComparisonScene scene;
    std::uint64_t ray_trace, z_buffer;
  };
  const SceneCase cases[] = {
      {"cube on a floor", SceneA(), 0x354c1bb2c162c575ull, 0xcad9c046271e4b11ull},
      {"terrain", SceneB(), 0xa5c2ac78b2689272ull, 0x0134b2ddcb92e81full},
      {"spheres under two lights", SceneC(3000), 0xab281167d965a642ull,
       0xe733a2e8668fd54bull},
      {"spheres in a grid of 3", WithGrid(SceneC(3000), 3), 0xab281167d965a642ull,
       0xe733a2e8668fd54bull},
      {"spheres in a grid of 1", WithGrid(SceneC(3000), 1), 0xab281167d965a642ull,
       0xe733a2e8668fd54bull},
      {"terrain under two lights", SceneD(20000), 0xa5250e1f88f8b0b3ull,
       0x00bbdd48aec52d76ull},
      // Hundreds of faces a cell, as a grid of 50 holds a terrain of
      // millions of faces.
      {"terrain in a grid of 6", WithGrid(SceneD(20000), 6), 0xa5250e1f88f8b0b3ull,
       0x00bbdd48aec52d76ull},
      {"terrain in a grid of 1", WithGrid(SceneD(5000), 1), 0x07a22983498017dcull,
       0x7470b3b8db39e55bull},
  };
  for (const SceneCase& c : cases) {
    const SceneRendering traced = RenderOurs(c.scene, kModeRayTrace, 2, 120, 90);
    EXPECT_EQ(Hex(Fnv1a(traced.picture.data(), traced.picture.size())), Hex(c.ray_trace))
        << c.name;
    const SceneRendering zbuffer = RenderOurs(c.scene, kModeZBuffer, 2, 120, 90);
    EXPECT_EQ(Hex(Fnv1a(zbuffer.picture.data(), zbuffer.picture.size())), Hex(c.z_buffer))
        << c.name << ", Z buffer";
  }
}

}  // namespace
}  // namespace picture_checksums
}  // namespace render::engine
