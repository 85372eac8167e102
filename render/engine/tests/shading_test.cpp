#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "render/engine/render_engine.h"
#include "render/engine/tests/scene_fixtures.h"
#include "render/tests/render_test_support.h"

namespace render::engine {
namespace {

using namespace scene_fixtures;
using Rgb = std::array<int, 3>;

// A square in the plane z = h, wound so that its normal points up.
std::vector<PrimitiveRecord> Square(double h, double x0, double y0, double x1, double y1,
                                    int material) {
  auto records = Contour({{x0, y0, h}, {x1, y0, h}, {x1, y1, h}, {x0, y1, h}});
  records[0].set_material(static_cast<std::uint8_t>(material));
  return records;
}

// A grid over 0 … 10 on every axis with materials, lights and fog set by
// hand; one ray at a time is shaded.
class ShadeTest : public SceneTest {
 protected:
  ShadeTest() {
    engine.list_x = engine.list_y = engine.list_z = 5;
    engine.eye = {5, 5, 40};
    InitFog(&fog);
  }
  MaterialRecord Plain(Rgb diffuse, double ambient = 0) {
    MaterialRecord m;
    InitMaterial(&m);
    m.Diffuse = {0, std::uint8_t(diffuse[0]), std::uint8_t(diffuse[1]), std::uint8_t(diffuse[2])};
    m.Ambient = ambient;
    return m;
  }
  void SetMaterial(int i, const MaterialRecord& m) {
    RecordToBytes(m, doc.reference_expansion().tables.material(i));
  }
  void Build() {
    RecordToBytes(fog, doc.reference_expansion().tables.fog.data());
    ASSERT_EQ(engine.BuildScene(), 1);
    engine.lights.clear();
  }
  // A white parallel light of intensity 1 travelling along `travel`.
  void Parallel(CRtVector travel, bool shadow = true) {
    travel.Normalize();
    CRtLight l;
    l.kind = 1;
    l.shadow = shadow;
    l.shadow_share = 0;
    l.position[0] = travel.x, l.position[1] = travel.y, l.position[2] = travel.z;
    l.direction[0] = -travel.x, l.direction[1] = -travel.y, l.direction[2] = -travel.z;
    l.direction_length2 = 1;
    for (int i = 0; i < 3; ++i) l.color[i] = l.specular[i] = 1;
    engine.lights.push_back(l);
  }
  CRtLight& PointLight(CRtVector at, bool shadow = true, double kc = 1, double kl = 0, double kq = 0) {
    CRtLight l;
    l.kind = 2;
    l.shadow = shadow;
    l.position[0] = at.x, l.position[1] = at.y, l.position[2] = at.z;
    l.kc = kc, l.kl = kl, l.kq = kq;
    for (int i = 0; i < 3; ++i) l.color[i] = l.specular[i] = 1;
    engine.PlaceLightInGrid(&l);
    engine.lights.push_back(l);
    return engine.lights.back();
  }
  Rgb Trace(CRtVector o, CRtVector d, double weight = 1) {
    int rgb[3] = {0, 0, 0};
    GridWalk walk;
    int inside = 0;
    if (engine.EnterGrid(o, d, &walk, &inside))
      engine.Shade(0, 0, &rgb[0], &rgb[1], &rgb[2], o, d, d.Dot(d), o.Dot(o), walk, weight, 0,
                   -1);
    return {rgb[0], rgb[1], rgb[2]};
  }
  // The floor at z = 0 seen from straight above the point (x, y).
  Rgb Floor(double x, double y) { return Trace({x, y, 9.9}, {0, 0, -1}); }
  FogRecord fog;
};

TEST_F(ShadeTest, ParallelLightStraightOntoADiffuseSurface) {
  SetMaterial(1, Plain({200, 100, 50}));
  SetMaterial(2, Plain({200, 100, 50}, 0.2));  // ambient (40, 20, 10)
  Add(Square(0, 0, 0, 5, 10, 1));
  Add(Square(0, 5, 0, 10, 10, 2));
  Build();
  Parallel({0, 0, -1});
  EXPECT_EQ(Floor(2, 5), (Rgb{200, 100, 50}));
  EXPECT_EQ(Floor(7, 5), (Rgb{240, 120, 60}));
  EXPECT_EQ(Trace({7, 5, 9.9}, {0, 0, -1}, 0.5), (Rgb{120, 60, 30}));
  // A light behind the surface adds nothing but still casts its shadow ray.
  engine.lights.clear();
  Parallel({0, 0, 1});
  const auto before = engine.shadow_rays;
  EXPECT_EQ(Floor(2, 5), (Rgb{0, 0, 0}));
  EXPECT_EQ(engine.shadow_rays, before + 1);
  // Many bright lights saturate at 255 per channel.
  engine.lights.clear();
  for (int i = 0; i < 3; ++i) Parallel({0, 0, -1});
  EXPECT_EQ(Floor(7, 5), (Rgb{255, 255, 160}));
}

TEST_F(ShadeTest, PointAndSpotLightShares) {
  SetExtents({0, 0, 0}, {40, 40, 20});
  SetMaterial(1, Plain({200, 100, 50}));
  Add(Square(0, 0, 0, 40, 40, 1));
  Build();
  PointLight({5, 5, 10}, false, 1, 0, 0.01);  // attenuation 0.5 at distance 10
  EXPECT_EQ(Trace({5, 5, 19}, {0, 0, -1}), (Rgb{100, 50, 25}));

  // A spot straight down, inner 45° and outer 60°: 52.5° off the axis
  // gets 0.5251 of the light (and cos 52.5° of it on the floor).
  engine.lights.clear();
  CRtLight& spot = PointLight({5, 5, 10}, false);
  spot.kind = 4;
  spot.direction[2] = -1;
  spot.cone_a = std::cos(std::numbers::pi / 4);
  spot.cone_b = 0.5;
  const double at = 10 * std::tan(52.5 * std::numbers::pi / 180);
  EXPECT_EQ(Trace({5 + at, 5, 19}, {0, 0, -1}), (Rgb{63, 31, 15}));
  const double beyond = 10 * std::tan(61 * std::numbers::pi / 180);
  EXPECT_EQ(Trace({5 + beyond, 5, 19}, {0, 0, -1}), (Rgb{0, 0, 0}));
  EXPECT_EQ(Trace({5.5, 5, 19}, {0, 0, -1})[0], 199) << "inside the inner cone: all of it";

  // A light with a NaN position adds nothing.
  engine.lights.clear();
  PointLight({std::nan(""), 5, 10}, false);
  EXPECT_EQ(Trace({5, 5, 19}, {0, 0, -1}), (Rgb{0, 0, 0}));
}

TEST_F(ShadeTest, FogByEyeDistance) {
  SetExtents({0, 0, 0}, {10, 10, 110});
  SetMaterial(1, Plain({200, 100, 50}, 0.2));
  Add(Square(0, 0, 0, 10, 10, 1));
  fog.On = 1;
  fog.Color = {0, 100, 100, 100};
  struct Case {
    int mode;
    double start, end, density, eye;
    Rgb want;
  };
  for (const Case& c : {Case{1, 20, 100, 0, 40, {205, 115, 70}},
                        Case{1, 20, 100, 0, 100, {100, 100, 100}},
                        Case{1, 20, 100, 0, 105, {100, 100, 100}},
                        Case{1, 20, 100, 0, 10, {240, 120, 60}},
                        Case{1, 50, 50, 0, 40, {240, 120, 60}},
                        Case{1, 50, 50, 0, 50, {100, 100, 100}},
                        Case{2, 0, 0, 0.5, 2, {151, 107, 85}},
                        Case{4, 0, 0, 0.5, 2, {185, 112, 75}},
                        Case{3, 0, 0, 0.5, 2, {240, 120, 60}}}) {
    fog.Mode = c.mode;
    fog.Start = c.start;
    fog.End = c.end;
    fog.Density = c.density;
    Build();
    Parallel({0, 0, -1});
    engine.eye = {5, 5, c.eye};
    EXPECT_EQ(Trace({5, 5, c.eye}, {0, 0, -1}), c.want) << c.mode << " at " << c.eye;
  }
  // A fully transparent surface is never fogged: only its specular light.
  CRtSurface clear;
  clear.diffuse = clear.ambient = {};
  clear.specular = {100, 100, 100};
  clear.transparency = 1.0;
  int rgb[3] = {0, 0, 0};
  engine.eye = {5, 5, 105};
  engine.ShadeDirect(-1, 1, {0, 0, 1}, {5, 5, 0}, 105, clear, {0, 0, 1}, 1, 0, 0, 0, &rgb[0],
                     &rgb[1], &rgb[2]);
  EXPECT_EQ((Rgb{rgb[0], rgb[1], rgb[2]}), (Rgb{100, 100, 100}));
}

TEST_F(ShadeTest, OpaqueBlockerBetweenAPointLightAndTheFloor) {
  SetMaterial(1, Plain({200, 200, 200}));
  MaterialRecord no_shadow = Plain({200, 200, 200});
  no_shadow.CastsShadow = 0;
  SetMaterial(2, no_shadow);
  Add(Square(0, 0, 0, 10, 10, 1));
  Add(Square(5, 4, 4, 6, 6, 1));        // the blocker
  Add(Square(9.5, 0, 0, 10, 10, 1));    // beyond the light: no shadow
  Add(Square(3, 7, 7, 9, 9, 2));        // casts no shadow
  Build();
  CRtLight& lamp = PointLight({5, 5, 9});
  lamp.shadow_share = 0.25;  // ShadowCoefficient 0.75
  const Rgb lit = Trace({1, 5, 0.5}, {0, 0, -1});
  EXPECT_GT(lit[0], 0);
  EXPECT_EQ(Trace({5, 5, 0.5}, {0, 0, -1}), (Rgb{50, 50, 50})) << "the shadow share";
  engine.lights[0].shadow_share = 0;
  EXPECT_EQ(Trace({5, 5, 0.5}, {0, 0, -1}), (Rgb{0, 0, 0}));
  const Rgb under_no_shadow = Trace({8, 8, 0.5}, {0, 0, -1});
  EXPECT_GT(under_no_shadow[0], 0) << "CastsShadow 0 casts none";
  // The shaded face itself, lit from above, is not its own blocker.
  EXPECT_GT(Trace({4.5, 4.5, 8}, {0, 0, -1})[0], 0);
  // A light whose shadow flag is off lights the floor behind the blocker.
  engine.lights[0].shadow = 0;
  EXPECT_GT(Trace({5, 5, 0.5}, {0, 0, -1})[0], 0);
}

TEST_F(ShadeTest, TransparentPanesAndAnAlphaLeafDimAParallelLight) {
  render::testing::TempFolder folder;
  SetMaterial(1, Plain({200, 200, 200}));
  MaterialRecord pane = Plain({0, 0, 0});
  pane.Transparency = 0.6;
  SetMaterial(2, pane);
  MaterialRecord leaf = Plain({0, 0, 0});
  exchange::raster::CDibImage picture;
  picture.Create(2, 1, 24);
  picture.SetPixel(0, 0, {0, 0, 0});        // the leaf
  picture.SetPixel(1, 0, {255, 255, 255});  // clear around it
  ASSERT_TRUE(picture.Save(folder.path() / "leaf.bmp"));
  leaf.Alpha.On = 1;
  leaf.Alpha.TileWidth = 4;
  leaf.Alpha.TileHeight = 4;
  SetFieldText(leaf.Alpha.Path, (folder.path() / "leaf.bmp").string());
  SetMaterial(3, leaf);
  Add(Square(0, 0, 0, 10, 10, 1));
  Add(Square(4, 0, 0, 2, 10, 2));  // one pane over x < 2
  Add(Square(4, 2, 0, 4, 10, 2));  // two panes over 2 … 4
  Add(Square(6, 2, 0, 4, 10, 2));
  Add(Square(4, 6, 0, 10, 4, 3));  // the leaf over 6 … 10
  Build();
  Parallel({0, 0, -1});
  // Rays from below the panes, so that only the light passes them.
  auto at = [&](double x, double y) { return Trace({x, y, 0.5}, {0, 0, -1})[0]; };
  EXPECT_EQ(at(1, 5), 120);
  EXPECT_EQ(at(3, 5), 72);
  EXPECT_EQ(at(5, 5), 200);
  EXPECT_EQ(at(7, 1), 0) << "under the leaf";
  EXPECT_EQ(at(9, 1), 200) << "beside the leaf";
  EXPECT_EQ(at(7, 5), 200) << "beyond the leaf's pane";
}

TEST_F(ShadeTest, MirrorsReflectUpToReflexiveTimes) {
  MaterialRecord mirror = Plain({100, 100, 100});
  mirror.Flags = 1;  // no shading: each hit adds its diffuse colour
  mirror.Reflectivity = 0.5;
  SetMaterial(1, mirror);
  Add(Square(2, 0, 0, 10, 10, 1));
  Add(Square(8, 0, 0, 10, 10, 1));
  for (const auto& [reflexive, want] :
       std::vector<std::pair<int, int>>{{0, 100}, {1, 150}, {3, 187}}) {
    engine.reflexive = reflexive;
    Build();
    EXPECT_EQ(Trace({1, 5, 5}, {0.1, 0, -1})[0], want) << reflexive;
  }
  // Transparency halves the colour itself; a mirror shows half of that.
  mirror.Reflectivity = 0;
  mirror.Transparency = 0.5;
  SetMaterial(2, mirror);
  MaterialRecord half = mirror;
  half.Transparency = 0;
  half.Reflectivity = 0.5;
  SetMaterial(1, half);
  engine.reflexive = 3;
  Add(Square(5, 0, 0, 1, 1, 2));
  Build();
  // Down through the pane (50 of weight 1, 100 × 0.5 from the mirror
  // below), back up through it (12 and 12), down again (3 and 3); the
  // rest truncates to 0.
  EXPECT_EQ(Trace({0.5, 0.5, 7}, {0, 0, -1})[0], 50 + 50 + 12 + 12 + 3 + 3);
}

TEST(TransmissionTest, DirectionsThroughAFace) {
  const CRtVector up(0, 0, 1);
  const double s60 = std::sqrt(3) / 2;
  struct Case {
    CRtVector d;
    double index;
    CRtVector want;
  };
  for (const Case& c : {Case{{0.6, 0, -0.8}, 1.0, {0.6, 0, -0.8}},  // index 1: along D
                        Case{{0, 0, -1}, 1.5, {0, 0, -1}},         // head-on: −N
                        Case{{s60, 0, 0.5}, 1.5, {s60, 0, -0.5}},  // mirrored inside
                        Case{{1, 0, 0}, 1.5, {1, 0, 0}}}) {        // grazing
    const CRtVector t = RenderEngine::TransmittedDirection(c.d, up, c.index);
    EXPECT_NEAR(t.x, c.want.x, 1e-12) << c.d.x << " " << c.d.z << " " << c.index;
    EXPECT_NEAR(t.y, c.want.y, 1e-12);
    EXPECT_NEAR(t.z, c.want.z, 1e-12) << c.d.x << " " << c.d.z << " " << c.index;
  }
  // Entering at 30° into index 1.5: sin 30° / 1.5 along the face.
  const CRtVector t = RenderEngine::TransmittedDirection({0.5, 0, -s60}, up, 1.5);
  EXPECT_NEAR(t.x, 0.5 / 1.5, 1e-12);
  EXPECT_NEAR(t.Length(), 1, 1e-12);
}

TEST_F(ShadeTest, ClosedGlassBoxEndsSeenFromOutsideAndInside) {
  MaterialRecord glass = Plain({0, 0, 0});
  glass.Transparency = 1;
  glass.RefractiveIndex = 1.5;
  glass.Specular = {0, 10, 10, 10};
  SetMaterial(1, glass);
  const double a = 3, b = 7;
  auto quad = [&](std::vector<Point> p) {
    auto r = Contour(p);
    r[0].set_material(1);
    Add(r);
  };
  quad({{a, a, a}, {a, b, a}, {b, b, a}, {b, a, a}});
  quad({{a, a, b}, {b, a, b}, {b, b, b}, {a, b, b}});
  quad({{a, a, a}, {b, a, a}, {b, a, b}, {a, a, b}});
  quad({{a, b, a}, {a, b, b}, {b, b, b}, {b, b, a}});
  quad({{a, a, a}, {a, a, b}, {a, b, b}, {a, b, a}});
  quad({{b, a, a}, {b, b, a}, {b, b, b}, {b, a, b}});
  // With the eye inside, every normal faces inward; at index 0.5 a ray
  // from inside meeting a face more than 30° off its normal is totally
  // reflected, so the ray below never leaves and its weight never falls.
  engine.eye = {5, 5, 5};
  for (double index : {1.5, 0.5}) {
    glass.RefractiveIndex = index;
    SetMaterial(1, glass);
    Build();
    Parallel({0.3, 0.2, -1});
    for (const CRtVector& o : {CRtVector(5, 5, 9.5), CRtVector(5, 5, 5)}) {
      const auto before = engine.shadow_rays;
      const Rgb seen = Trace(o, {0.45, 0.31, -0.83});
      for (int v : seen) EXPECT_GE(v, 0);
      if (index == 0.5 && o.z == 5)
        EXPECT_EQ(engine.shadow_rays - before, RenderEngine::kMaxTransmissions + 1)
            << "the chain ends at its bound";
    }
  }
}

TEST_F(ShadeTest, AZeroDirectionAddsNothing) {
  SetMaterial(1, Plain({200, 100, 50}, 0.5));
  Add(Square(0, 0, 0, 10, 10, 1));
  Build();
  int rgb[3] = {0, 0, 0};
  GridWalk walk;
  engine.StartInsideGrid({5, 5, 5}, {0, 0, 0}, &walk);
  engine.Shade(0, 0, &rgb[0], &rgb[1], &rgb[2], {5, 5, 5}, {0, 0, 0}, 0, 75, walk, 1, 0, -1);
  EXPECT_EQ((Rgb{rgb[0], rgb[1], rgb[2]}), (Rgb{0, 0, 0}));
}

TEST_F(ShadeTest, AHitCellOfManyFacesKeepsTheBlockersJustOverThePoint) {
  // A floor of 36 squares, several in each cell (so that the packed walk
  // tests its groups' boxes), with faces a hair over it, a hair under it
  // and one through it, under a lamp off every axis: the packed grid
  // shades every point as the lists do.
  SetMaterial(1, Plain({200, 200, 200}));
  std::vector<int> floor;
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 6; ++i)
      floor.push_back(Add(Square(0, 3.5 + 0.5 * i, 3.5 + 0.5 * j, 4 + 0.5 * i, 4 + 0.5 * j, 1)));
  Add(Square(0.002, 4.0, 4.0, 4.5, 4.5, 1));    // just over the floor: a shadow
  Add(Square(0.01, 5.0, 4.0, 5.5, 4.5, 1));     // over it: a shadow
  Add(Square(-0.002, 4.0, 5.0, 5.5, 5.5, 1));   // under it, past the lit point
  // Through it: over the floor for x above 5.25 only.
  auto through = Contour({{5, 5.6, -0.05}, {5.5, 5.6, 0.05}, {5.5, 6.0, 0.05}, {5, 6.0, -0.05}});
  through[0].set_material(1);
  Add(through);
  Build();
  PointLight({5.3, 4.6, 9.2}).shadow_share = 0.25;
  const CRtLight& lamp = engine.lights[0];
  const CRtVector x(lamp.position[0], lamp.position[1], lamp.position[2]);
  auto shares = [&] {
    std::vector<double> got;
    for (int j = 0; j < 24; ++j)
      for (int i = 0; i < 24; ++i) {
        const CRtVector p(3.837 + 0.1 * i, 3.841 + 0.1 * j, 0);
        const int face = floor[static_cast<std::size_t>(static_cast<int>((p.y - 3.5) / 0.5) * 6 +
                                                        static_cast<int>((p.x - 3.5) / 0.5))];
        CRtVector l = p - x;
        l.Scale(1 / l.Length());
        GridWalk walk;
        engine.StartInsideGrid(p, l, &walk);
        got.push_back(engine.PointLightTransmission(walk.cell[0], walk.cell[1], walk.cell[2], 0,
                                                    face, l, p, p.Dot(p)));
      }
    return got;
  };
  const std::vector<double> by_lists = shares();
  engine.PackCells();
  ASSERT_TRUE(engine.CellsPacked());
  EXPECT_EQ(shares(), by_lists);
  // The cases themselves, by the lists: under the two blockers (by the
  // lamp's slant, a little off their squares), beside the face through
  // the floor on either side, and over the face under it.
  auto share_at = [&](int i, int j) { return by_lists[static_cast<std::size_t>(j * 24 + i)]; };
  EXPECT_EQ(share_at(3, 3), 0.25) << "(4.137, 4.141) under the face 0.002 over the floor";
  EXPECT_EQ(share_at(13, 3), 0.25) << "(5.137, 4.141) under the face 0.01 over it";
  EXPECT_EQ(share_at(3, 13), 1) << "(4.137, 5.141) over the face under the floor";
  EXPECT_EQ(share_at(15, 19), 0.25) << "(5.337, 5.741) where the face through it is over it";
  EXPECT_EQ(share_at(12, 19), 1) << "(5.037, 5.741) where it is under it";
}

// In a band each shadow ray first tries the face that stopped the last ray
// toward its light. That face counts only where the whole walk would have
// found it: not behind the shaded point in the hit cell, not beyond the
// light in the light's cell, not in a cell the ray does not reach. Each
// point's shares in a band, after each of the others, match those the walk
// alone gives.
TEST_F(ShadeTest, ABandTriesTheLastBlockerOnlyWhereTheWalkFindsIt) {
  // Cells of 2.4 from -1: A and B share the z cell 1.4 … 3.8, C the light's
  // cell 8.6 … 11 (above the light), D above C.
  SetMaterial(1, Plain({200, 100, 50}));
  Add(Square(0, 0, 0, 10, 10, 1));        // the floor
  Add(Square(1.6, 2, 2, 7, 8, 1));        // A
  Add(Square(2.2, 5, 2, 6, 8, 1));        // B, just over A
  Add(Square(10, 2, 2, 8, 8, 1));         // C, over the light
  Add(Square(10.6, 4, 4, 6, 8, 1));       // D, over C
  Build();
  engine.PackCells();
  ASSERT_TRUE(engine.CellsPacked());
  PointLight({5, 5, 9.2}).shadow_share = 0.25;
  Parallel({-1, 0, -1});  // toward the light: (1, 0, 1), past C's edge
  engine.lights.back().shadow_share = 0.5;

  struct Spot {
    const char* name;
    CRtVector from, to;
    std::vector<double> want;  // the shares of the point and the parallel light
  };
  const std::vector<Spot> spots = {
      {"floor under A", {4.5, -0.9, 0.3}, {4.5, 5, 0}, {0.25, 0.5}},
      {"B's top over A", {5.5, -0.9, 2.5}, {5.5, 5, 2.2}, {1, 1}},
      {"A's top under B", {4.5, -0.9, 1.9}, {4.5, 5, 1.6}, {1, 0.5}},
      {"D's underside over C", {5, 5, 10.3}, {5, 5, 10.6}, {0.25}},
      {"floor past A", {9, -0.9, 0.3}, {9, 5, 0}, {1, 1}},
  };
  struct Seen {
    int face = -1;
    CRtVector p;
    GridWalk walk;
  };
  std::vector<Seen> seen;
  for (const Spot& spot : spots) {
    Seen s;
    const CRtVector d = spot.to - spot.from;
    int inside = 0;
    ASSERT_TRUE(engine.EnterGrid(spot.from, d, &s.walk, &inside)) << spot.name;
    CRtVector local;
    double distance = 0;
    s.face = engine.FindNearestFace(&s.p, &local, spot.from, d, d.Dot(d),
                                    spot.from.Dot(spot.from), &s.walk, &distance, -1);
    ASSERT_GE(s.face, 0) << spot.name;
    seen.push_back(s);
  }
  auto shares = [&](std::size_t i) {
    const Seen& s = seen[i];
    const int cx = s.walk.cell[0], cy = s.walk.cell[1], cz = s.walk.cell[2];
    const CRtLight& lamp = engine.lights[0];
    CRtVector l = s.p - CRtVector(lamp.position[0], lamp.position[1], lamp.position[2]);
    l.Scale(1 / l.Length());
    std::vector<double> got = {
        engine.PointLightTransmission(cx, cy, cz, 0, s.face, l, s.p, s.p.Dot(s.p))};
    if (spots[i].want.size() > 1) {
      double colour[3] = {1, 1, 1}, second[3] = {1, 1, 1};
      got.push_back(engine.ParallelLightTransmission(cx, cy, cz, 1, s.face, {0, 0, 1}, s.p,
                                                     s.p.Dot(s.p), colour, second));
    }
    return got;
  };
  for (std::size_t i = 0; i < spots.size(); ++i)
    EXPECT_EQ(shares(i), spots[i].want) << spots[i].name;
  for (std::size_t first = 0; first < spots.size(); ++first)
    for (std::size_t then = 0; then < spots.size(); ++then)
      engine.TraceAsBand([&] {
        shares(first);
        EXPECT_EQ(shares(then), spots[then].want)
            << spots[then].name << " after " << spots[first].name;
      });
}

}  // namespace
}  // namespace render::engine
