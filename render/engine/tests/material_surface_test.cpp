/*
 * Checks how the material values at a surface point come about: a point is wrapped into picture
 * coordinates, the picture comes from a cache kept per use, and its pixel replaces a colour, the
 * transparency or the reflectivity, or bends the normal. The coordinate and tangent-frame tests
 * call the engine's functions directly on a bare engine. The fixture tests write small pictures to
 * a temporary folder, edit one material record and evaluate points on a single face. The record is
 * a working copy, so an edit reaches the engine only through the next Build, which must come
 * before the evaluation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "document/attribute_tables.h"
#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "render/engine/render_engine.h"
#include "render/engine/tests/scene_fixtures.h"
#include "render/tests/render_test_support.h"

namespace render::engine {
namespace {

using namespace scene_fixtures;
using exchange::raster::CDibImage;
using exchange::raster::PixelColor;
using render::testing::TempFolder;

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  // The search resumes one byte after the last match, so overlapping matches count separately.
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++n;
  return n;
}

// A 24-bit picture of rows given top first, one colour per pixel.
std::string WritePicture(const TempFolder& folder, const std::string& name,
                         const std::vector<std::vector<PixelColor>>& rows) {
  // The first row sets the width, so rows must not be empty and no row may be longer than the
  // first. The checks are EXPECT because ASSERT cannot be used in a function that returns a value.
  CDibImage picture;
  EXPECT_TRUE(picture.Create(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), 24));
  for (std::size_t y = 0; y < rows.size(); ++y)
    for (std::size_t x = 0; x < rows[y].size(); ++x)
      picture.SetPixel(static_cast<int>(x), static_cast<int>(y), rows[y][x]);
  const auto path = folder.path() / name;
  EXPECT_TRUE(picture.Save(path));
  return path.string();
}

// Grey 128 is the zero of the bump heights, which run from −128 for black to 127 for white, so a
// picture filled with it leaves the normal straight.
constexpr PixelColor kWhite{255, 255, 255}, kBlack{0, 0, 0}, kRed{255, 0, 0},
    kBlue{0, 0, 255}, kGrey{128, 128, 128};

// One face 500 wide and 300 high in the plane z = 0 (its frame: u along
// +x, v along +y from the corner at the origin), material 1.
class MaterialTest : public SceneTest {
 protected:
  MaterialTest() {
    SetExtents({0, 0, 0}, {500, 300, 10});
    engine.eye = {250, 150, 1000};
    auto records = Contour({{0, 0, 0}, {500, 0, 0}, {500, 300, 0}, {0, 300, 0}});
    records[0].set_material(1);
    records[0].set_color(5);
    // The low byte of the entry is red: a face with material 0 gets 255, 0, 0 from it. While the
    // face has material 1, the record's own diffuse colour is used instead.
    doc.color_table()[5].Set<std::uint32_t>(document::color_entry::kColor, 0x020000FF);
    face = Add(records);
    InitMaterial(&material);
  }
  // Copies the working record into slot 1 of the document's table, then rebuilds the scene. A
  // failed ASSERT leaves only this helper, so the calling test runs on after it.
  void Build() {
    RecordToBytes(material, doc.reference_expansion().tables.material(1));
    ASSERT_EQ(engine.BuildScene(), 1);
  }
  // The point is passed twice: in space as (x, y, 0), and in the face's frame with u in the x
  // place and v in the z place. The face lies in z = 0 with its corner at the origin, so both hold
  // the same two numbers.
  CRtSurface At(double x, double y) {
    return engine.EvaluateSurface(face, face + 2, engine.MaterialOf(face), {x, y, 0}, {x, 0, y});
  }
  int face = -1;
  MaterialRecord material;
  TempFolder folder;
};

// Swapping comes before the division by the tile size: with flag 0x04, (250, 25) becomes (25,
// 250), so u = 25 / 200 = 0.125 and v = 250 / 100 = 2.5, whose fraction 0.5 turned over is again
// 0.5. Negative input wraps upward: −50 / 200 = −0.25 gives u = 0.75. A v on a tile boundary gives
// 1.0 and not 0, because the fraction 0 is taken from 1.
TEST(PictureCoordsTest, WrapTilesMirrorsAndSwaps) {
  struct Case {
    double u, v;
    int flags;
    double want_u, want_v;
  };
  // Tiles of 200 × 100: a face 500 wide and 300 high shows the picture
  // 2.5 times across and 3 times down; v grows toward the picture's top.
  for (const Case& c : {Case{500, 300, 0, 0.5, 1.0}, Case{250, 50, 0, 0.25, 0.5},
                        Case{250, 25, 0, 0.25, 0.75}, Case{250, 25, 0x02, 0.75, 0.75},
                        Case{250, 25, 0x01, 0.25, 0.25}, Case{250, 25, 0x04, 0.125, 0.5},
                        Case{-50, -25, 0, 0.75, 0.25}}) {
    double u = c.u, v = c.v;
    RenderEngine::WrapPictureCoords(&u, &v, 200, 100, c.flags);
    EXPECT_NEAR(u, c.want_u, 1e-12) << c.u << " " << c.v << " " << c.flags;
    EXPECT_NEAR(v, c.want_v, 1e-12) << c.u << " " << c.v << " " << c.flags;
  }
}

// u is the turn about z from +y toward −x as a part of a full circle, and v the elevation divided
// by 180°, so it runs from −0.5 to 0.5: (0, 1, −1) points 45° down and gives −0.25. The length of
// the vector does not matter until it is nearly zero, where both results are 0.
TEST(PictureCoordsTest, SphericalCoords) {
  struct Case {
    CRtVector d;
    double u, v;
  };
  for (const Case& c : {Case{{0, 1, 0}, 0, 0}, Case{{-1, 0, 0}, 0.25, 0}, Case{{0, -2, 0}, 0.5, 0},
                        Case{{1, 0, 0}, 0.75, 0}, Case{{0, 0, 3}, 0, 0.5},
                        Case{{0, 1, -1}, 0, -0.25}, Case{{1e-7, 0, 0}, 0, 0}}) {
    // Starting from −1, which no case expects, shows up a result that was not written.
    double u = -1, v = -1;
    RenderEngine::SphericalCoords(c.d, &u, &v);
    EXPECT_NEAR(u, c.u, 1e-12) << c.d.x << " " << c.d.y << " " << c.d.z;
    EXPECT_NEAR(v, c.v, 1e-12) << c.d.x << " " << c.d.y << " " << c.d.z;
  }
}

TEST(PictureCoordsTest, SphericalMappingWrapsByTheRepeats) {
  RenderEngine engine;
  // A package's head at 0 and its member, the face at 1, whose mapping
  // entry is 3.
  engine.scene_table.resize(5);
  RenderEngine::FaceHead head;
  // The offset counts back from the member to its package: head 1 minus 1 is entry 0, whose
  // projected point serves as the centre of the sphere.
  head.package_offset = 1;
  FaceShares::SetHeadBits(engine.scene_table.data() + 1, head.Bits());
  engine.projected[0] = {10, 10, 10};  // the package's centre
  // The tile sizes are 0 here, which would refuse a flat mapping; the spherical kind goes by the
  // repeats, 2 across and 1 down.
  PictureMapping sphere{0, 0, 2, 1, kMapSpherical};
  int x = -1, y = -1;
  // A quarter turn is half a picture with two copies around.
  ASSERT_TRUE(engine.PicturePixelAt(3, {9, 10, 10}, 0, 0, 8, 4, sphere, &x, &y));
  // Seen from the centre the point lies at (−1, 0, 0), so u = 0.25. Two repeats make it 0.5, and
  // 0.5 × 8 columns is column 4.
  EXPECT_EQ(x, 4);
  EXPECT_EQ(y, 3) << "the equator is the picture's bottom edge: its last row";
  // The opposite side has u = 0.75; times 2 is 1.5, which wraps to 0.5 and so to the same column.
  ASSERT_TRUE(engine.PicturePixelAt(3, {11, 10, 10}, 0, 0, 8, 4, sphere, &x, &y));
  EXPECT_EQ(x, 4);
  ASSERT_TRUE(engine.PicturePixelAt(3, {10, 10 - 1, 10}, 0, 0, 8, 4, sphere, &x, &y));
  EXPECT_EQ(x, 0) << "half a turn is a whole copy";

  sphere.repeats_across = 0;
  EXPECT_FALSE(engine.PicturePixelAt(3, {9, 10, 10}, 0, 0, 8, 4, sphere, &x, &y));
  // The repeats are put back first, so that only the head without a package can cause the next
  // refusal.
  sphere.repeats_across = 2;
  FaceShares::SetHeadBits(engine.scene_table.data() + 1, RenderEngine::FaceHead().Bits());
  EXPECT_FALSE(engine.PicturePixelAt(3, {9, 10, 10}, 0, 0, 8, 4, sphere, &x, &y))
      << "no mapping frame";
}

TEST(PictureCoordsTest, TileEdgesTakeTheLastRowAndColumn) {
  RenderEngine engine;
  // Flat tiling needs no mapping entry and no point in space, hence the −1 and the empty vector in
  // the calls below.
  const PictureMapping tile{200, 100, 0, 0, 0};
  int x = -1, y = -1;
  // v = 0 wraps to 1: one past the last row would read black.
  ASSERT_TRUE(engine.PicturePixelAt(-1, {}, 100, 0, 4, 2, tile, &x, &y));
  // 100 / 200 × 4 columns is 2. The row would be 1 × 2 = 2, one past the end, and is held at 1.
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 1);
  // Mirrored left to right, u = 0 becomes 1.
  ASSERT_TRUE(engine.PicturePixelAt(-1, {}, 0, 50, 4, 2, {200, 100, 0, 0, 0x02}, &x, &y));
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 1);
  // Snapped to 0 within 1e-6.
  ASSERT_TRUE(engine.PicturePixelAt(-1, {}, -1e-7, 25, 4, 2, tile, &x, &y));
  // Without the snap, −1e-7 / 200 would wrap to just under 1 and pick column 3, at the far side of
  // the picture.
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 1);
  EXPECT_FALSE(engine.PicturePixelAt(-1, {}, 10, 10, 4, 2, {0, 100, 0, 0, 0}, &x, &y));
  EXPECT_FALSE(engine.PicturePixelAt(-1, {}, 10, 10, 0, 0, tile, &x, &y))
      << "a picture of 0 × 0 pixels maps nothing";
}

// Borrows the fixture for its folder and engine; the caches work without a built scene.
class PictureCacheTest : public MaterialTest {};

TEST_F(PictureCacheTest, KeepsTheMostRecentAndLogsAMissingFileOnce) {
  auto missing = [&](int i) { return (folder.path() / ("p" + std::to_string(i) + ".bmp")).string(); };
  for (int i = 0; i <= 100; ++i) {
    const CRtTexture* entry = engine.GetPicture(kTextureCache, missing(i));
    ASSERT_NE(entry, nullptr);
    // A file that cannot be loaded still gets an entry, with a null picture. That entry takes up a
    // place in the cache and is what keeps the load from being tried again.
    EXPECT_EQ(entry->picture, nullptr);
  }
  // The 101st path pushed out p0, the one asked for longest ago.
  EXPECT_EQ(engine.picture_caches[kTextureCache].size(), 100u);
  EXPECT_EQ(Count(engine.error_log, "が不正です"), 101);
  for (int pixel = 0; pixel < 5; ++pixel) engine.GetPicture(kTextureCache, missing(50));
  EXPECT_EQ(Count(engine.error_log, missing(50)), 1) << "never retried";
  // The front of the list is the most recent request: a hit moves the entry there, so p50 is now
  // the last to fall out.
  EXPECT_EQ(engine.picture_caches[kTextureCache].front().path, missing(50));
  // The first path fell out and is loaded (and reported) again.
  engine.GetPicture(kTextureCache, missing(0));
  EXPECT_EQ(Count(engine.error_log, missing(0) + " "), 2);
  EXPECT_EQ(engine.picture_caches[kTextureCache].size(), 100u);
  EXPECT_TRUE(engine.picture_caches[kAlphaCache].empty()) << "each cache is its own";
}

TEST_F(PictureCacheTest, PathsDifferingInCaseShareOneEntry) {
  const std::string path = WritePicture(folder, "Tex.bmp", {{kRed, kBlue}});
  std::string lower = path, upper = path;
  lower.replace(lower.size() - 7, 7, "tex.bmp");
  upper.replace(upper.size() - 7, 7, "TEX.BMP");
  // The picture is first asked for under a spelling that differs from the one it was saved with,
  // so the load itself must find it whatever the case.
  const CRtTexture* a = engine.GetPicture(kTextureCache, lower);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(a->picture, nullptr);
  EXPECT_EQ(a->picture->width(), 2);
  const CRtTexture* b = engine.GetPicture(kTextureCache, upper);
  EXPECT_EQ(a, b);
  EXPECT_EQ(engine.picture_caches[kTextureCache].size(), 1u);
  EXPECT_TRUE(engine.error_log.empty());
}

// Runs out of memory on every picture whose name holds "huge".
class ShortOfMemoryEngine : public RenderEngine {
 public:
  bool LoadPicture(const std::filesystem::path& path, CDibImage* image) override {
    // Only the file name is tested, so the name of the temporary folder cannot set this off. Other
    // pictures load as usual.
    if (path.filename().string().find("huge") != std::string::npos) throw std::bad_alloc();
    return RenderEngine::LoadPicture(path, image);
  }
};

TEST_F(PictureCacheTest, OutOfMemoryEvictsEverythingThenGivesUpWithoutCaching) {
  ShortOfMemoryEngine short_engine;
  const std::string a = WritePicture(folder, "a.bmp", {{kRed}});
  const std::string b = WritePicture(folder, "b.bmp", {{kBlue}});
  const std::string huge = WritePicture(folder, "huge.bmp", {{kGrey}});
  ASSERT_NE(short_engine.GetPicture(kBumpCache, a), nullptr);
  ASSERT_NE(short_engine.GetPicture(kBumpCache, b), nullptr);
  // Out of memory returns no entry at all, unlike a missing file, which returns an entry without a
  // picture. Callers have to allow for both.
  EXPECT_EQ(short_engine.GetPicture(kBumpCache, huge), nullptr);
  // The two pictures loaded before were given up to make room, and the failed one left no entry,
  // which is why the next request tries it again.
  EXPECT_TRUE(short_engine.picture_caches[kBumpCache].empty());
  EXPECT_EQ(short_engine.error_log, "メモリ不足で " + huge + " が読み込めませんでした。\r\n");
  EXPECT_EQ(short_engine.GetPicture(kBumpCache, huge), nullptr);
  EXPECT_EQ(Count(short_engine.error_log, "メモリ不足"), 2) << "tried again, logged again";
}

TEST(BumpTest, TangentFrameOfANormalAlongY) {
  RenderEngine engine;
  engine.scene_table.resize(4);
  FaceShares::SetPlane(engine.scene_table.data(), {0, 1, 0, 0});
  double m[3][3];
  engine.FaceTangentFrame(0, {}, m);
  // n × t = (0, 1, 0) × (1, 0, 0) = (0, 0, −1), the middle column read downward. The last column
  // is n, so the matrix takes a vector (0, 0, 1) of the face's frame to the face normal.
  const double want[3][3] = {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}};  // columns t, n × t, n
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(m[r][c], want[r][c], 1e-12) << r << " " << c;
}

TEST_F(MaterialTest, BumpVectorOfUniformGreyAndOfAnEdge) {
  material.Bump.TileWidth = 100;
  material.Bump.TileHeight = 100;
  CRtTexture grey("grey", std::make_unique<CDibImage>());
  grey.picture->Create(4, 4, 24);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) grey.picture->SetPixel(x, y, kGrey);
  const CRtVector flat = engine.BumpVector(0.3, 0.7, *grey.picture, material);
  EXPECT_EQ(flat.x, 0);
  EXPECT_EQ(flat.y, 0);
  // A tile of 100 over 4 pixels makes 25 units a pixel. z is the area of one pixel, so the vector
  // is not of unit length.
  EXPECT_DOUBLE_EQ(flat.z, 25 * 25);

  // Black left, white right; 50 units a pixel; heights −128 and 127 times
  // 100 / 25600.
  CRtTexture edge("edge", std::make_unique<CDibImage>());
  edge.picture->Create(2, 2, 24);
  for (int y = 0; y < 2; ++y) {
    edge.picture->SetPixel(0, y, kBlack);
    edge.picture->SetPixel(1, y, kWhite);
  }
  const CRtVector b = engine.BumpVector(0.25, 0.25, *edge.picture, material);
  // x is the height of the pixel less that of its right neighbour, times the pixel's size of 50:
  // −128 × 100 / 25600 = −0.5 and 127 × 100 / 25600 = 0.49609375. The two rows are alike, so y
  // stays 0.
  EXPECT_DOUBLE_EQ(b.x, (-0.5 - 0.49609375) * 50);
  EXPECT_DOUBLE_EQ(b.y, 0);
  EXPECT_DOUBLE_EQ(b.z, 2500);
  EXPECT_DOUBLE_EQ(RenderEngine::BumpHeight(5, 5, 1, *edge.picture), -128) << "outside reads black";
}

TEST_F(MaterialTest, ShadingNormalFollowsTheBumpPicture) {
  const std::string grey = WritePicture(folder, "grey.bmp", {{kGrey, kGrey}, {kGrey, kGrey}});
  const std::string edge = WritePicture(folder, "edge.bmp", {{kBlack, kWhite}, {kBlack, kWhite}});
  material.Bump.On = 1;
  material.Bump.TileWidth = 100;
  material.Bump.TileHeight = 100;
  SetFieldText(material.Bump.Path, grey);
  Build();
  const int m = engine.MaterialOf(face);
  CRtVector n = engine.ShadingNormal(face, face + 2, {30, 40, 0}, m, {30, 0, 40});
  EXPECT_NEAR(n.x, 0, 1e-12);
  EXPECT_NEAR(n.y, 0, 1e-12);
  EXPECT_NEAR(n.z, 1, 1e-12);

  SetFieldText(material.Bump.Path, edge);
  Build();
  // u = 30 / 100 falls in the black left column with white beside it, so the heights differ. The
  // material number from before the rebuild still holds, since the face keeps material 1.
  n = engine.ShadingNormal(face, face + 2, {30, 40, 0}, m, {30, 0, 40});
  EXPECT_GT(std::fabs(n.x), 0.001) << "bent across the edge";
  EXPECT_NEAR(n.Length(), 1, 1e-12);

  material.Bump.TileWidth = 0;  // a tile size of 0 turns the picture off
  Build();
  n = engine.ShadingNormal(face, face + 2, {30, 40, 0}, m, {30, 0, 40});
  EXPECT_NEAR(n.z, 1, 1e-12);

  // The spherical kind is wrapped into the picture too (never read outside).
  material.Bump.TileWidth = 100;
  material.Bump.MapFlags = kMapSpherical;
  material.Bump.RepeatsAcross = 1;
  material.Bump.RepeatsDown = 1;
  Build();
  // The edge picture is still set, so a mapping that did apply could tilt the normal; the face
  // belongs to no package and has no centre to map from.
  n = engine.ShadingNormal(face, face + 2, {30, 40, 0}, m, {30, 0, 40});
  EXPECT_NEAR(n.z, 1, 1e-12) << "no mapping frame: the face normal";
}

TEST_F(MaterialTest, MaterialZeroTakesTheDrawingColourAndTheBaseMaterial) {
  doc.RecordAt(face)->set_material(0);
  Build();
  const CRtSurface s = At(10, 10);
  EXPECT_EQ(s.diffuse, CRtColor(255, 0, 0));
  // 51 is a fifth of 255; the test leaves the ambient light as it finds it.
  EXPECT_EQ(s.ambient, CRtColor(51, 0, 0));
  EXPECT_EQ(s.specular, CRtColor());
  EXPECT_EQ(s.emission, CRtColor());
  EXPECT_EQ(s.transparency, 0);
  EXPECT_EQ(s.refractive_index, 1.0);
  EXPECT_EQ(s.casts_shadow, 1);
}

TEST_F(MaterialTest, AmbientColourIsTruncatedAndLimitedToAByte) {
  engine.ambient_red = engine.ambient_green = engine.ambient_blue = 128;
  // 200 × 0.5 × 128 / 255 = 50.2 is cut to 50. In the next call 200 × 2 = 400 is held at 255, and
  // the negative factor after it gives black.
  EXPECT_EQ(engine.AmbientColor({200, 100, 0}, 0.5), CRtColor(50, 25, 0));
  engine.ambient_red = engine.ambient_green = engine.ambient_blue = 255;
  EXPECT_EQ(engine.AmbientColor({200, 100, 0}, 2.0), CRtColor(255, 200, 0)) << "never wraps";
  EXPECT_EQ(engine.AmbientColor({200, 100, 0}, -1), CRtColor());
}

TEST_F(MaterialTest, RecordValuesScaledByTransparencyAndClamped) {
  struct Case {
    double transparency, reflectivity;
    CRtColor diffuse, ambient, emission;
    double want_t, want_r;
  };
  // The first element is not part of the colour: red, green and blue follow it, here 200, 100, 0.
  material.Diffuse = {0, 200, 100, 0};
  material.Emission = {0, 9, 9, 9};
  material.Ambient = 0.5;
  engine.ambient_red = engine.ambient_green = engine.ambient_blue = 128;
  for (const Case& c : {Case{0.25, 0.5, {150, 75, 0}, {37, 18, 0}, {9, 9, 9}, 0.25, 0.5},
                        Case{1.0, 0, {}, {}, {}, 1.0, 0},
                        Case{1.5, 2.0, {}, {}, {}, 1.0, 1.0},
                        Case{-0.5, -1, {200, 100, 0}, {50, 25, 0}, {9, 9, 9}, 0, 0}}) {
    material.Transparency = c.transparency;
    material.Reflectivity = c.reflectivity;
    Build();
    const CRtSurface s = At(10, 10);
    EXPECT_EQ(s.diffuse, c.diffuse) << c.transparency;
    // Ambient is worked out from the diffuse colour already reduced: at transparency 0.25, 200
    // becomes 150, and 150 × 0.5 × 128 / 255 = 37.6 is cut to 37. Emission is not scaled that way,
    // 9 stays 9, but it vanishes at full transparency.
    EXPECT_EQ(s.ambient, c.ambient) << c.transparency;
    EXPECT_EQ(s.emission, c.emission) << c.transparency;
    EXPECT_EQ(s.transparency, c.want_t);
    EXPECT_EQ(s.reflectivity, c.want_r);
  }
}

TEST_F(MaterialTest, TexturePixelsReplaceTheDiffuseColourAndTintTheAmbient) {
  // Two pixels across, one tile 200 wide: red on the left half, blue on
  // the right, repeated 2.5 times across the face.
  const std::string path = WritePicture(folder, "tex.bmp", {{kRed, kBlue}});
  material.Diffuse = {0, 1, 2, 3};
  material.Ambient = 0.2;
  material.Texture.On = 1;
  material.Texture.TileWidth = 200;
  material.Texture.TileHeight = 100;
  SetFieldText(material.Texture.Path, path);
  Build();
  struct Case {
    double x;
    CRtColor diffuse;
  };
  for (const Case& c : {Case{50, {255, 0, 0}}, Case{150, {0, 0, 255}}, Case{250, {255, 0, 0}},
                        Case{450, {255, 0, 0}}, Case{350, {0, 0, 255}}}) {
    // 450 / 200 = 2.25 leaves 0.25 and the left, red pixel; 350 / 200 = 1.75 leaves 0.75 and the
    // blue one. The picture has a single row, so the y of 120 has no influence.
    const CRtSurface s = At(c.x, 120);
    EXPECT_EQ(s.diffuse, c.diffuse) << c.x;
    // The ambient colour starts from the picture's pixel, not from the record's diffuse colour.
    EXPECT_EQ(s.ambient, engine.AmbientColor(c.diffuse, 0.2)) << c.x;
  }
  material.Texture.MapFlags = kMapMirrorHorizontal;
  Build();
  EXPECT_EQ(At(50, 120).diffuse, CRtColor(0, 0, 255)) << "mirrored left to right";

  // On with an empty path: as off, and nothing logged.
  material.Texture.MapFlags = 0;
  SetFieldText(material.Texture.Path, "");
  Build();
  EXPECT_EQ(At(50, 120).diffuse, CRtColor(1, 2, 3));
  // A missing picture: the material's own colour, logged once.
  SetFieldText(material.Texture.Path, (folder.path() / "gone.bmp").string());
  Build();
  // Cleared after Build, yet the message is still counted once below: the picture is first loaded
  // when a point is evaluated, not while the scene is built.
  engine.error_log.clear();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(At(50, 120).diffuse, CRtColor(1, 2, 3));
  EXPECT_EQ(Count(engine.error_log, "gone.bmp"), 1);
}

TEST_F(MaterialTest, AlphaPictureReplacesTheTransparency) {
  // White (clear) on the left half of the face, black on the right.
  const std::string path = WritePicture(folder, "alpha.bmp", {{kWhite, kBlack}});
  material.Transparency = 0.5;
  material.Alpha.On = 1;
  material.Alpha.TileWidth = 500;
  material.Alpha.TileHeight = 300;
  SetFieldText(material.Alpha.Path, path);
  Build();
  const int m = engine.MaterialOf(face);
  const MaterialRecord& record = engine.Material(m);
  // 100 / 500 = 0.2 lies in the white half and 400 / 500 = 0.8 in the black one. The pixel takes
  // the place of the record's 0.5 and is not multiplied with it.
  EXPECT_EQ(engine.TransparencyAt(record, face + 2, {100, 100, 0}, {100, 0, 100}), 1.0);
  EXPECT_EQ(engine.TransparencyAt(record, face + 2, {400, 100, 0}, {400, 0, 100}), 0.0);
  EXPECT_EQ(At(100, 100).diffuse, CRtColor()) << "clear: no diffuse light";

  material.Reflectivity = 0.7;
  material.Reflection.On = 1;
  material.Reflection.TileWidth = 500;
  material.Reflection.TileHeight = 300;
  SetFieldText(material.Reflection.Path, path);
  Build();
  // The same picture now drives the reflectivity: white is 1 and black 0, whatever the record's
  // 0.7 says.
  EXPECT_EQ(At(100, 100).reflectivity, 1.0);
  EXPECT_EQ(At(400, 100).reflectivity, 0.0);
}

TEST_F(MaterialTest, MaterialByLayerAndNumbersBeyondTheTable) {
  doc.RecordAt(face)->set_attr(7);
  Build();
  EXPECT_EQ(engine.MaterialOf(face), 1);
  doc.set_material_by_layer(1);
  // The face's layer number 7 is now taken as its material number. The setting is read at the
  // call, so no rebuild is needed in between.
  EXPECT_EQ(engine.MaterialOf(face), 7);
  doc.RecordAt(face)->set_attr(300);
  EXPECT_EQ(engine.MaterialOf(face), 0) << "beyond the table: material 0";
  // Comparing addresses shows that a number out of range yields the base record itself, not a
  // copy.
  EXPECT_EQ(&engine.Material(999), &engine.Material(0));
}

}  // namespace
}  // namespace render::engine
