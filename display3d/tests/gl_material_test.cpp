#include "display3d/gl_material.h"

#include <gtest/gtest.h>

#include <cstring>

#include "exchange/raster/dib_image.h"

namespace display3d {
namespace {

void ExpectVec(const Vec3& got, const Vec3& want) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 1e-12) << k;
}

TEST(GLTextureAxes, AlongTheFirstEdgeAndAcrossIt) {
  struct Case {
    const char* name;
    Vec3 s, e, n, u, v;
  } cases[] = {
      {"horizontal face up", {0, 0, 0}, {500, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {"horizontal face down", {0, 0, 0}, {500, 0, 0}, {0, 0, -1}, {1, 0, 0}, {0, -1, 0}},
      // A wall facing south, first edge eastwards: u east, v up the wall.
      {"wall facing south", {0, 0, 0}, {500, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      // The same wall with its first edge going up: u up, v westwards.
      {"wall, edge upwards", {0, 0, 0}, {0, 0, 300}, {0, -1, 0}, {0, 0, 1}, {-1, 0, 0}},
      {"zero normal", {0, 0, 0}, {500, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TextureAxes t = CalcTextureAxes(c.s, c.e, c.n);
    ExpectVec(t.u, c.u);
    ExpectVec(t.v, c.v);
  }
}

TEST(GLTextureAxes, CoordinatesRepeatThePictureByItsSizeInDrawingUnits) {
  const TextureAxes axes{{1, 0, 0}, {0, 1, 0}};
  const Vec3 origin{100, 100, 0}, p{600, 400, 0};  // 500 along, 300 across
  struct Case {
    double w, h;
    int flags;
    double s, t;
  } cases[] = {
      {200, 100, 0, 2.5, 3},   // 2.5 copies across 500 units, 3 across 300
      {200, 100, 4, 1.5, -5},  // turned: s = b / W, t = -a / H
      {200, 100, 2, -2.5, 3},  // horizontal flip
      {200, 100, 1, 2.5, -3},  // vertical flip
      {200, 100, 7, -1.5, 5},
      {0, 100, 0, 0, 0},  // no size: every vertex at (0, 0)
      {200, 0, 4, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    const auto st = CalcTexCoord(p, origin, axes, c.w, c.h, c.flags);
    EXPECT_DOUBLE_EQ(st[0], c.s);
    EXPECT_DOUBLE_EQ(st[1], c.t);
  }
}

TEST(GLTextureScale, LargestPowersOfTwoByAreaAveraging) {
  EXPECT_EQ(PowerOfTwoAtMost(300), 256);
  EXPECT_EQ(PowerOfTwoAtMost(200), 128);
  EXPECT_EQ(PowerOfTwoAtMost(256), 256);
  EXPECT_EQ(PowerOfTwoAtMost(1), 1);
  EXPECT_EQ(PowerOfTwoAtMost(0), 0);

  // One row of 3 grey levels into 2: columns {0, 1} and {2}.
  TexturePixels three{3, 1, 3, {10, 10, 10, 20, 20, 20, 90, 90, 90}};
  ASSERT_TRUE(ScaleTextureToPowerOfTwo(&three));
  EXPECT_EQ(three.width, 2);
  EXPECT_EQ(three.bytes, (std::vector<std::uint8_t>{15, 15, 15, 90, 90, 90}));

  // 5 into 4 with steps of 1.25: the columns 0, 1, 3, 4 (column 2 falls
  // between the rounded bounds).
  TexturePixels five{5, 1, 4, {}};
  for (int x = 0; x < 5; ++x)
    for (int k = 0; k < 4; ++k) five.bytes.push_back(static_cast<std::uint8_t>(x * 10 + k));
  ASSERT_TRUE(ScaleTextureToPowerOfTwo(&five));
  ASSERT_EQ(five.width, 4);
  for (int i = 0; int x : {0, 1, 3, 4}) {
    EXPECT_EQ(five.bytes[i * 4], x * 10) << i;
    EXPECT_EQ(five.bytes[i * 4 + 3], x * 10 + 3) << i;
    ++i;
  }

  // A 300 × 200 picture becomes 256 × 128; a plain colour stays plain.
  TexturePixels big{300, 200, 3, std::vector<std::uint8_t>(300 * 200 * 3, 77)};
  ASSERT_TRUE(ScaleTextureToPowerOfTwo(&big));
  EXPECT_EQ(big.width, 256);
  EXPECT_EQ(big.height, 128);
  EXPECT_EQ(big.bytes, std::vector<std::uint8_t>(256 * 128 * 3, 77));

  TexturePixels same{4, 2, 3, std::vector<std::uint8_t>(24, 5)};
  EXPECT_TRUE(ScaleTextureToPowerOfTwo(&same));
  EXPECT_EQ(same.width, 4);
  TexturePixels broken{3, 3, 3, std::vector<std::uint8_t>(5)};
  EXPECT_FALSE(ScaleTextureToPowerOfTwo(&broken));
  TexturePixels empty;
  EXPECT_FALSE(ScaleTextureToPowerOfTwo(&empty));
}

exchange::raster::CDibImage Picture(int w, int h, exchange::raster::PixelColor c) {
  exchange::raster::CDibImage p;
  EXPECT_TRUE(p.Create(w, h, 24));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.SetPixel(x, y, c);
  return p;
}

TEST(GLTextureScale, AlphaMapDarknessIsOpacity) {
  auto texture = Picture(2, 1, {10, 20, 30});
  auto alpha = Picture(2, 1, {255, 255, 255});
  alpha.SetPixel(1, 0, {100, 150, 200});  // g = 29.9 + 88.05 + 22.8 = 140.75
  TexturePixels out;
  ASSERT_TRUE(TextureWithAlpha(texture, alpha, &out));
  EXPECT_EQ(out.channels, 4);
  EXPECT_EQ(out.bytes, (std::vector<std::uint8_t>{10, 20, 30, 0, 10, 20, 30, 115}));

  // Black is opaque; pictures of another size give no block.
  auto black = Picture(2, 1, {0, 0, 0});
  ASSERT_TRUE(TextureWithAlpha(texture, black, &out));
  EXPECT_EQ(out.bytes[3], 255);
  EXPECT_FALSE(TextureWithAlpha(texture, Picture(4, 1, {0, 0, 0}), &out));

  // The RGB block is in stored row order: the bottom row first.
  auto two_rows = Picture(1, 2, {0, 0, 0});
  two_rows.SetPixel(0, 1, {200, 0, 0});  // the bottom row
  TexturePixels rgb;
  ASSERT_TRUE(TextureFromPicture(two_rows, &rgb));
  EXPECT_EQ(rgb.bytes, (std::vector<std::uint8_t>{200, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(TextureFromPicture(exchange::raster::CDibImage(), &rgb));
}

render::MaterialRecord Material() {
  render::MaterialRecord m;
  render::InitMaterial(&m);
  m.Diffuse = {0, 102, 153, 204};
  m.Specular = {0, 255, 255, 255};
  m.Ambient = 0.5;
  m.SpecularExponent = 20;
  m.Transparency = 0;
  return m;
}

TEST(GLMaterial, FaceValuesFromTheMaterialOrTheColour) {
  // No material: the colour, half of it as ambient, no specular.
  FaceMaterial plain = MaterialFor(nullptr, 0x0000FF);
  EXPECT_EQ(plain.diffuse, (std::array<float, 4>{1, 0, 0, 1}));
  EXPECT_EQ(plain.ambient, (std::array<float, 4>{0.5f, 0, 0, 1}));
  EXPECT_FALSE(plain.set_specular);
  EXPECT_FALSE(plain.textured);

  render::MaterialRecord m = Material();
  m.Transparency = 0.3;
  m.SpecularExponent = 300;
  FaceMaterial f = MaterialFor(&m, 0);
  EXPECT_FLOAT_EQ(f.diffuse[0], 0.4f);
  EXPECT_FLOAT_EQ(f.diffuse[3], 0.7f);  // transmittance 0.3 gives alpha 0.7
  EXPECT_FLOAT_EQ(f.ambient[2], 0.8f * 0.5f);
  EXPECT_EQ(f.shininess, 128);
  EXPECT_TRUE(f.set_specular);
  EXPECT_TRUE(IsSeeThrough(m));
  EXPECT_FALSE(HasTexture(m));

  render::MaterialRecord t = Material();
  t.Texture.On = 1;
  std::strcpy(t.Texture.Path, "wood.bmp");
  FaceMaterial tf = MaterialFor(&t, 0);
  EXPECT_TRUE(tf.textured);
  EXPECT_EQ(tf.diffuse, (std::array<float, 4>{1, 1, 1, 1}));
  EXPECT_EQ(tf.ambient, (std::array<float, 4>{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_FALSE(IsSeeThrough(t));

  // An alpha map makes a material see-through only with a path.
  t.Alpha.On = 1;
  EXPECT_FALSE(IsSeeThrough(t));
  std::strcpy(t.Alpha.Path, "mask.bmp");
  EXPECT_TRUE(IsSeeThrough(t));
  t.Texture.Path[0] = '\0';
  EXPECT_FALSE(HasTexture(t));
}

}  // namespace
}  // namespace display3d
