/*
 * Checks the colour a ray that leaves the scene takes from the background, against expected values
 * worked out by hand. Each fixture test fills a background record, and pictures where the kind
 * needs them, then asks for the colour along a ray or at a screen position. The test pictures
 * encode their own pixel coordinates, so a wrong column, row or picture shows in the failing
 * value. Black is the common answer for whatever cannot be drawn: a missed surface, an absent
 * picture, an unlisted kind or a coordinate that is not finite. The last test compares the two
 * dome rules directly, without a record.
 */
#include "render/engine/background.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace render::engine {
namespace {

using exchange::raster::CDibImage;
using exchange::raster::PixelColor;

constexpr double kPi = std::numbers::pi;

// A picture whose every pixel tells where it is: (10 + 40x, 10 + 40y, tag).
void MakePicture(CDibImage* picture, int width, int height, std::uint8_t tag) {
  // ASSERT_TRUE leaves only this function, which must therefore return void; the calling test runs
  // on after a failure here.
  ASSERT_TRUE(picture->Create(width, height, 24));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture->SetPixel(x, y,
                        {static_cast<std::uint8_t>(10 + 40 * x),
                         static_cast<std::uint8_t>(10 + 40 * y), tag});
}
// The colour MakePicture wrote at (x, y); the two formulas must change together. A byte holds them
// up to index 6 (250); index 7 would wrap to 34 and no longer be unique in an obvious way.
CRtColor At(int x, int y, std::uint8_t tag) {
  return {static_cast<std::uint8_t>(10 + 40 * x), static_cast<std::uint8_t>(10 + 40 * y), tag};
}

// Unit vector with azimuth counted from +x towards +y and elevation from the xy plane, negative
// below it.
CRtVector Elevated(double azimuth_degrees, double elevation_degrees) {
  const double a = azimuth_degrees * kPi / 180, e = elevation_degrees * kPi / 180;
  return {std::cos(e) * std::cos(a), std::cos(e) * std::sin(a), std::sin(e)};
}

class BackgroundTest : public ::testing::Test {
 protected:
  BackgroundTest() {
    InitBackground(&record);
    // Turns on the hemisphere surfaces, which most tests need; the tests of the plain background
    // set it back to 0.
    record.EnvMapOn = 1;
  }
  CRtColor Colour(const CRtVector& o, const CRtVector& d, bool plain = true, int column = 0,
                  int row = 0) {
    // Preparing before every query lets a test change the record or a picture between two calls
    // and see the change at once. The 640 x 480 screen fixes the tile sizes expected below.
    evaluator.Prepare(record, &pictures, 640, 480);
    return evaluator.Colour(o, d, plain, column, row);
  }
  BackgroundRecord record;
  BackgroundPictures pictures;
  BackgroundEvaluator evaluator{DomeRule::kElevation};
  const CRtVector origin;
};

TEST_F(BackgroundTest, PlainColourOnlyForPlainRequestsAndWeighted) {
  record.EnvMapOn = 0;
  EXPECT_EQ(Colour(origin, {1, 0, 0}), CRtColor()) << "the default background is black";
  record.BackColor = {0, 10, 21, 200};
  EXPECT_EQ(Colour(origin, {1, 0, 0}), CRtColor(10, 21, 200));
  EXPECT_EQ(Colour(origin, {1, 0, 0}, false), CRtColor());
  int r = 1, g = 1, b = 1;
  // Sample adds to the sums it is given instead of replacing them, and drops fractions: half of 21
  // is 10.5 and adds 10.
  evaluator.Sample(origin, {1, 0, 0}, &r, &g, &b, 0.5, true, 0, 0);
  EXPECT_EQ(r, 1 + 5);
  EXPECT_EQ(g, 1 + 10);
  EXPECT_EQ(b, 1 + 100);
  // A weight that is not a number must add nothing, so r keeps the 6 of the call before.
  evaluator.Sample(origin, {1, 0, 0}, &r, &g, &b, std::nan(""), true, 0, 0);
  EXPECT_EQ(r, 6);
}

TEST_F(BackgroundTest, PlainPictureTilesInScreenSpace) {
  record.EnvMapOn = 0;
  record.BackKind = kBackPlainPicture;
  record.BackTilesX = 2;
  record.BackTilesY = 1;
  MakePicture(&pictures.upper[0], 2, 3, 7);  // its own size does not matter
  struct Case {
    int column, row;
    CRtColor expected;
  };
  for (const Case& c : {Case{0, 0, At(0, 0, 7)}, Case{159, 0, At(0, 0, 7)},
                        Case{160, 0, At(1, 0, 7)}, Case{319, 0, At(1, 0, 7)},
                        Case{320, 0, At(0, 0, 7)}, Case{639, 479, At(1, 2, 7)},
                        Case{480, 160, At(1, 1, 7)}})
    EXPECT_EQ(Colour(origin, {1, 0, 0}, true, c.column, c.row), c.expected)
        << c.column << "," << c.row;
  EXPECT_EQ(evaluator.tile_x(), 320);

  // No tiles, or tiles so small that the tile size overflows: nothing shown.
  for (double tiles : {0.0, 1e-320}) {
    // 1e-320 is above zero, so a test for zero alone would let it through, yet 640 divided by it
    // is infinite.
    record.BackTilesX = tiles;
    EXPECT_EQ(Colour(origin, {1, 0, 0}, true, 100, 100), CRtColor()) << tiles;
  }
}

TEST_F(BackgroundTest, HemisphereChoiceAndKindsOutsideTheTable) {
  record.UpperKind = kBackColor;
  record.LowerKind = kBackColor;
  record.UpperColor[0] = {0, 1, 2, 3};
  record.LowerColor[0] = {0, 4, 5, 6};
  const CRtColor up(1, 2, 3), down(4, 5, 6);
  struct Case {
    CRtVector o, d;
    CRtColor expected;
  };
  // The sign of the ray's z decides first: from height 5 a ray going down still gets the lower
  // side. Only a level ray falls back on the eye's height, and a height of 0 counts as lower.
  for (const Case& c : {Case{{0, 0, 0}, {0, 0, 1}, up}, Case{{0, 0, 1}, {1, 0, 0}, up},
                        Case{{0, 0, -1}, {1, 0, 0}, down}, Case{{0, 0, 0}, {1, 0, 0}, down},
                        Case{{0, 0, 5}, {0, 0, -1}, down}})
    EXPECT_EQ(Colour(c.o, c.d), c.expected) << c.o.z << " " << c.d.z;

  // The upper colour is still set, so black here means the kind was refused, not that a colour was
  // lacking.
  record.UpperKind = 3;
  EXPECT_EQ(Colour(origin, {0, 0, 1}), CRtColor());
  record.UpperKind = 0;
  EXPECT_EQ(Colour(origin, {0, 0, 1}), CRtColor());
}

TEST_F(BackgroundTest, GradientRunsFromHorizonToZenith) {
  record.UpperKind = kBackGradient;
  record.UpperPosition[0] = 1000;
  record.UpperHeight[0] = 1;
  record.UpperColor[0] = {0, 0, 0, 255};
  record.UpperColor[1] = {0, 255, 255, 255};
  struct Case {
    CRtVector d;
    CRtColor expected;
  };
  // The horizon shows the second colour and the zenith the first. At 45 degrees the blend is one
  // half, and 127.5 comes out as 128. The 1e-20 gives the near-vertical ray an azimuth, which the
  // exactly vertical one lacks.
  for (const Case& c : {Case{{1, 0, 1e-9}, {255, 255, 255}}, Case{{1, 0, 1}, {128, 128, 255}},
                        Case{{1e-20, 0, 1}, {0, 0, 255}},
                        // On the z axis the dome point has no azimuth: black.
                        Case{{0, 0, 1}, {0, 0, 0}}})
    EXPECT_EQ(Colour(origin, c.d), c.expected) << c.d.x << " " << c.d.z;

  // A dome of radius 0 around the origin is missed from anywhere else.
  record.UpperPosition[0] = 0;
  EXPECT_EQ(Colour({5, 0, 0}, {0, 0, 1}), CRtColor());
}

TEST_F(BackgroundTest, LowerGradientAndTheDomeBehindTheEye) {
  record.LowerKind = kBackGradient;
  record.LowerPosition[0] = 1000;
  record.LowerHeight[0] = 2;  // the ground reaches colour 1 half way down
  record.LowerColor[0] = {0, 0, 0, 0};
  record.LowerColor[1] = {0, 200, 200, 200};
  EXPECT_EQ(Colour(origin, {1, 0, -1e-9}), CRtColor(200, 200, 200));
  // 22.5 degrees is a quarter of the way down; the height of 2 doubles that to one half, hence
  // 100. At 60 degrees the doubled value passes 1 and the first colour stays.
  EXPECT_EQ(Colour(origin, Elevated(0, -22.5)), CRtColor(100, 100, 100));
  EXPECT_EQ(Colour(origin, Elevated(0, -60)), CRtColor(0, 0, 0));
  // Eye below the dome looking further down: the dome lies behind it and
  // its near point (above the ground) gives colour 2.
  EXPECT_EQ(Colour({0, 0, -2000}, {0.01, 0, -1}), CRtColor(200, 200, 200));
}

TEST_F(BackgroundTest, SphereRepeatsByAzimuthAndBandsByElevation) {
  record.UpperKind = kBackSphere;
  record.UpperPosition[0] = 1000;
  record.UpperWidth[0] = 4;
  record.UpperHeight[0] = 1;
  MakePicture(&pictures.upper[0], 4, 2, 1);
  struct Case {
    double azimuth, elevation;
    CRtColor expected;
  };
  // Mirrored across: the first quarter of each 90° runs from column 3 down.
  for (const Case& c : {Case{10, 10, At(3, 1, 1)}, Case{30, 10, At(2, 1, 1)},
                        Case{100, 10, At(3, 1, 1)}, Case{80, 10, At(0, 1, 1)},
                        Case{10, 60, At(3, 0, 1)}})
    EXPECT_EQ(Colour(origin, Elevated(c.azimuth, c.elevation)), c.expected)
        << c.azimuth << " " << c.elevation;
  EXPECT_EQ(Colour(origin, {0, 0, 1}), CRtColor());
  // Without its picture the sphere is black.
  pictures.upper[0].Clear();
  EXPECT_EQ(Colour(origin, Elevated(10, 10)), CRtColor());
}

TEST_F(BackgroundTest, CylinderWallAndCap) {
  record.UpperKind = kBackCylinder;
  record.UpperPosition[0] = 10;  // radius
  record.UpperPosition[1] = 5;   // cap height
  record.UpperWidth[0] = 4;
  record.UpperHeight[0] = 2;  // wall tiles 5 units high
  record.UpperWidth[1] = 1;
  record.UpperHeight[1] = 1;  // cap tiles 10 × 10
  MakePicture(&pictures.upper[0], 4, 2, 2);
  MakePicture(&pictures.upper[1], 2, 2, 3);
  // This ray meets radius 10 at height 2, below the cap at 5, so the wall is seen. The next two
  // reach height 5 at (1.5, 1) and (-6, -1), inside the radius, and see the cap. The negative
  // point reads as (6, 1) would: column 1, row 0.
  EXPECT_EQ(Colour(origin, {1, 0, 0.2}), At(3, 1, 2));
  EXPECT_EQ(Colour(origin, {0.3, 0.2, 1}), At(0, 0, 3));
  EXPECT_EQ(Colour(origin, {-1.2, -0.2, 1}), At(1, 0, 3));
  // A cap height of 0 divides nothing: the wall height is still p1 / h1.
  record.UpperHeight[0] = 0;
  EXPECT_EQ(Colour(origin, {1, 0, 0.2}), CRtColor());
}

TEST_F(BackgroundTest, PlaneTilesAndParallelRays) {
  record.UpperKind = kBackPlane;
  record.UpperPosition[0] = 10;
  record.UpperWidth[0] = 2;
  record.UpperHeight[0] = 2;
  MakePicture(&pictures.upper[0], 2, 2, 4);
  // This ray and the next meet the plane at (5, 5) and (-5, 5) and must read the same pixel.
  EXPECT_EQ(Colour(origin, {0.5, 0.5, 1}), At(1, 0, 4));
  EXPECT_EQ(Colour(origin, {-0.5, 0.5, 1}), At(1, 0, 4));
  EXPECT_EQ(Colour({0, 0, 10}, {1, 0, 0}), At(0, 1, 4)) << "the eye lies in the plane";
  // A level ray from a height above 0 still belongs to the upper side, so the black comes from
  // missing the plane, not from the lower hemisphere.
  EXPECT_EQ(Colour({0, 0, 3}, {1, 0, 0}), CRtColor()) << "parallel to the plane";
  record.UpperWidth[0] = 0;
  EXPECT_EQ(Colour(origin, {0.5, 0.5, 1}), CRtColor()) << "a tile width of 0";
}

TEST_F(BackgroundTest, CubeWallsInOrderThenTop) {
  record.UpperKind = kBackCube;
  record.UpperPosition[0] = 10;
  record.UpperPosition[1] = 10;
  record.UpperWidth[0] = 2;
  record.UpperHeight[0] = 2;  // wall tiles 5 × 5
  record.UpperWidth[1] = 1;
  record.UpperHeight[1] = 1;  // top tiles 10 × 10
  MakePicture(&pictures.upper[0], 4, 4, 5);
  MakePicture(&pictures.upper[1], 2, 2, 6);
  struct Case {
    CRtVector d;
    CRtColor expected;
  };
  // The first ray meets y = 10 at x = 1, z = 2. Of a 5-unit tile that is 0.2 across, column 0 of
  // 4, and 0.6 from the top, row 2. The last ray would reach a wall only at height 100, far over
  // the top at 10.
  for (const Case& c : {Case{{0.1, 1, 0.2}, At(0, 2, 5)},   // y = +p1
                        Case{{0.1, -1, 0.2}, At(3, 2, 5)},  // y = −p1, mirrored
                        Case{{1, 0.1, 0.2}, At(3, 2, 5)},   // x = +p1, mirrored
                        Case{{-1, 0.1, 0.2}, At(0, 2, 5)},  // x = −p1
                        Case{{0.1, 0.1, 1}, At(0, 0, 6)}})  // every wall missed: the top
    EXPECT_EQ(Colour(origin, c.d), c.expected) << c.d.x << " " << c.d.y << " " << c.d.z;
  // Walls of width 0 are off; the top still shows.
  record.UpperWidth[0] = 0;
  // With the walls off this ray reaches height 10 at y = 50, outside the cube, so the top must not
  // show there.
  EXPECT_EQ(Colour(origin, {0.1, 1, 0.2}), CRtColor());
  EXPECT_EQ(Colour(origin, {0.1, 0.1, 1}), At(0, 0, 6));
}

TEST_F(BackgroundTest, CoordinatesThatAreNotFiniteReadBlack) {
  MakePicture(&pictures.upper[0], 2, 2, 8);
  MakePicture(&pictures.upper[1], 2, 2, 9);
  const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
  for (int kind : {kBackSphere, kBackCylinder, kBackPlane, kBackCube, kBackGradient}) {
    record.UpperKind = kind;
    record.UpperPosition[0] = 10;
    record.UpperPosition[1] = 5;
    for (const CRtVector& d : {CRtVector(nan, 0, 1), CRtVector(inf, 1, 1)})
      EXPECT_EQ(Colour(origin, d), CRtColor()) << kind << " " << d.x;
    EXPECT_EQ(Colour({inf, 0, 1}, {0, 0, 1}), CRtColor()) << kind;
    // Overflowing products on the way: whatever they show, no position that
    // is not finite reaches an integer (the sanitizer checks the casts).
    Colour(origin, {1e308, 1e308, 1e308});
    record.UpperPosition[0] = 1e300;  // a dome radius whose square is infinite
    Colour(origin, {1, 1, 1});
    Colour({1e300, 0, 0}, {-1, 0, 1e-300});
  }
}

TEST(DomeCoordsTest, PreviewAndRendererRules) {
  const BackgroundEvaluator preview(DomeRule::kCosineRatio), renderer(DomeRule::kElevation);
  struct Case {
    CRtVector p;
    double u, v_preview, v_renderer;
  };
  // For a point 45 degrees up the preview takes the cosine, 0.707, and the renderer 1 - 45/90.
  // Below the horizon both values are turned round: at 60 degrees down, 1 - 0.5 and 60/90. Height
  // 0 counts as above and gives 1. The azimuth u runs through the full circle without negative
  // values.
  for (const Case& c : {Case{{1, 0, 1}, 0, std::sqrt(0.5), 0.5},
                        Case{{1, 0, -1}, 0, 1 - std::sqrt(0.5), 0.5},
                        Case{{-1, -1, 0}, 1.25 * kPi, 1, 1},
                        Case{{0, -1, 0}, 1.5 * kPi, 1, 1},
                        Case{{-1, 1, 0}, 0.75 * kPi, 1, 1},
                        Case{{0, 2, -2 * std::sqrt(3.0)}, 0.5 * kPi, 0.5, 2.0 / 3}}) {
    double u = -1, v = -1;
    ASSERT_TRUE(preview.DomeCoords(c.p, &u, &v));
    EXPECT_NEAR(u, c.u, 1e-12);
    EXPECT_NEAR(v, c.v_preview, 1e-12);
    ASSERT_TRUE(renderer.DomeCoords(c.p, &u, &v));
    EXPECT_NEAR(u, c.u, 1e-12);
    EXPECT_NEAR(v, c.v_renderer, 1e-12);
  }
  double u, v;
  // A point on the z axis has no azimuth, so both rules must report failure; the outputs are not
  // read after it.
  EXPECT_FALSE(renderer.DomeCoords({0, 0, 5}, &u, &v));
  EXPECT_FALSE(preview.DomeCoords({0, 0, -5}, &u, &v));
  EXPECT_FALSE(renderer.DomeCoords({std::nan(""), 1, 0}, &u, &v));
}

}  // namespace
}  // namespace render::engine
