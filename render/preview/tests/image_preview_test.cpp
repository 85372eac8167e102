/*
 * Pins the preview's arithmetic without a window: first the checker, the ball's picture
 * coordinates and the shading of single points, then the picture cache, then whole pictures from
 * ImagePreview::Paint. Expected numbers are worked out by hand, and many depend on truncation
 * rather than rounding. UpdateLayout comes before painting or asking for a fitted picture, since
 * it sets the rectangle and scale these use. Picture tests write real files into a temporary
 * folder, or use a counting loader where only the size or the number of loads matters.
 */
#include "render/preview/image_preview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include <unistd.h>

namespace render::preview {
namespace {

using exchange::raster::CDibImage;
using exchange::raster::PixelColor;

// Each coordinate times 4 is truncated to a cell number, and an odd sum of the two lightens by 95
// x amount. (0.3, 0.1) gives cells 1 and 0, so 95, and at amount 0.5 the 47.5 becomes 47.
// Truncation puts -0.1 in cell 0 just like 0.1, so the pattern is inverted when the signs differ:
// (-0.1, 0.1) gives 95, and (-0.1, -0.1) stays 0. Infinite or NaN coordinates add nothing.
TEST(Checker, CellsOfAQuarterUnitInvertedAcrossTheAxes) {
  struct Case {
    double u, v, amount;
    int expected;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {0.1, 0.1, 1, 0},    {0.3, 0.1, 1, 95},   {0.3, 0.3, 1, 0},   {0.1, 0.3, 1, 95},
      {-0.1, 0.1, 1, 95},  {-0.3, 0.1, 1, 0},   {-0.1, -0.1, 1, 0}, {0.3, 0.1, 0.5, 47},
      {0.3, 0.1, -1, -95}, {inf, 0.1, 1, 0},    {0.3, std::nan(""), 1, 0},
      {1e300, 0.3, 1, 95},  // even beyond any integer the cells go on
  };
  for (const Case& c : cases) {
    int channels[3] = {0, 0, 0};
    LightenChecker(c.u, c.v, c.amount, channels);
    EXPECT_EQ(channels[0], c.expected) << c.u << ", " << c.v << " x " << c.amount;
  }
}

// The ball's y points up while the picture's v runs down, so the top of the ball (0, 1) reads v =
// 0 and the bottom reads v = 1.
TEST(BallUV, EdgesAndCentre) {
  struct Case {
    double x, y, u, v;
  };
  for (const Case& c : {Case{0, 0, 0.5, 0.5}, Case{-1, 0, 0, 0.5}, Case{1, 0, 1, 0.5},
                        Case{0, 1, 0.5, 0}, Case{0, -1, 0.5, 1}}) {
    double u, v;
    BallToPictureUV(c.x, c.y, &u, &v);
    EXPECT_NEAR(u, c.u, 1e-12) << c.x << ", " << c.y;
    EXPECT_NEAR(v, c.v, 1e-12) << c.x << ", " << c.y;
  }
}

// Fields not set here are zero, so each case below changes only what it is about.
MaterialRecord White() {
  MaterialRecord m{};
  m.Diffuse = {2, 255, 255, 255};
  m.RefractiveIndex = 1;
  return m;
}

// Results are truncated. At the centre 255 / sqrt(3) = 147.2 gives 147; ambient 0.2 adds to the
// diffuse share, 255 x 0.777 = 198.2, giving 198; the highlight alone is 200 / 3 = 66.7, giving
// 66. A point turned from the light gets 0, not a negative channel.
TEST(BallShade, LitUnlitAndTransparentPoints) {
  struct Case {
    const char* what;
    MaterialRecord m;
    double x, y;
    int expected;
  };
  MaterialRecord unlit = White();
  unlit.Flags = 1;
  MaterialRecord ambient = White();
  ambient.Ambient = 0.2;
  MaterialRecord shiny = White();
  shiny.Diffuse = {2, 0, 0, 0};
  shiny.Specular = {2, 200, 200, 200};
  shiny.SpecularExponent = 2;  // b = 1/sqrt(3) at the centre: p = 1/3
  MaterialRecord glass_no_index = White();
  glass_no_index.Transparency = 1;
  glass_no_index.RefractiveIndex = 0;  // the base material's zero: no checker
  const Case cases[] = {
      {"centre, d = 1/sqrt(3)", White(), 0, 0, 147},
      {"no shading", unlit, 0, 0, 255},
      {"ambient on top", ambient, 0, 0, 198},
      {"specular only", shiny, 0, 0, 66},
      {"facing away from the light", White(), -0.7, -0.7, 0},
      {"refractive index 0", glass_no_index, 0, 0, 147},
  };
  for (const Case& c : cases) {
    int channels[3] = {-1, -1, -1};
    ASSERT_TRUE(ShadeBallPoint(c.m, {}, c.x, c.y, channels)) << c.what;
    EXPECT_EQ(channels[0], c.expected) << c.what;
  }
  // Converting a NaN or an out-of-range double to int is undefined in C++, so such values must be
  // caught before the conversion. The point still counts as part of the ball, hence the
  // ASSERT_TRUE.
  MaterialRecord wild = White();
  wild.SpecularExponent = -400;
  wild.Specular = {2, 255, 0, 0};
  wild.Ambient = std::nan("");
  int channels[3];
  ASSERT_TRUE(ShadeBallPoint(wild, {}, 0.1, 0.1, channels));
  EXPECT_EQ(channels[0], 0) << "NaN is 0";
}

// Counts the loads; paths ending in "bad" fail, others give a 640 x 480
// picture.
class CountingLoader : public PictureLoader {
 public:
  bool Load(const std::filesystem::path& path, CDibImage* image) override {
    // Counted before the outcome is known, so failed loads show up in the count too.
    ++loads;
    if (path.string().ends_with("bad")) return false;
    return image->Create(640, 480, 24);
  }
  int loads = 0;
};

TEST(PictureCacheTest, LoadsOncePerPathAndKeepsFailuresFailed) {
  CountingLoader loader;
  PictureCache cache(loader);
  // An empty path, or a zero in the third or fourth argument, is turned down before the loader is
  // asked.
  EXPECT_FALSE(cache.Get(0, "", 1, 1, 1));
  EXPECT_FALSE(cache.Get(0, "C:\\a.bmp", 0, 1, 1));
  EXPECT_FALSE(cache.Get(0, "C:\\a.bmp", 1, 0, 1));
  EXPECT_EQ(loader.loads, 0);
  ASSERT_TRUE(cache.Get(0, "C:\\Pics\\a.bmp", 1, 1, 1));
  ASSERT_TRUE(cache.Get(0, "c:\\PICS\\A.BMP", 1, 1, 1));
  EXPECT_EQ(loader.loads, 1) << "compared without case";
  EXPECT_TRUE(cache.Get(1, "C:\\Pics\\a.bmp", 1, 1, 1)) << "each slot has its own";
  EXPECT_EQ(loader.loads, 2);

  EXPECT_FALSE(cache.Get(0, "C:\\bad", 1, 1, 1));
  EXPECT_FALSE(cache.Get(0, "C:\\BAD", 1, 1, 1));
  EXPECT_EQ(loader.loads, 3) << "a failed path is not read again";
  // A slot remembers one path only. The failed one replaced a.bmp, so going back costs a fourth
  // load.
  EXPECT_TRUE(cache.Get(0, "C:\\Pics\\a.bmp", 1, 1, 1));
  EXPECT_EQ(loader.loads, 4) << "the slot held the failed path: read again";

  // Double-byte characters compare whole: "ｱ" (0xB1) and "ア" (0x83 0x41)
  // differ although a byte-wise folding would fold 0x41 to 'a'.
  EXPECT_TRUE(cache.Get(2, "C:\\\x83\x41.bmp", 1, 1, 1));
  EXPECT_TRUE(cache.Get(2, "C:\\\x83\x61.bmp", 1, 1, 1));
  // Four loads before plus one for each spelling. Taking 0x41 and 0x61 for the same letter would
  // leave the count at 5.
  EXPECT_EQ(loader.loads, 6);
}

TEST(ImagePreviewTest, LayoutSquareAndBallScale) {
  ImagePreview preview;
  preview.UpdateLayout(100, 100, 6);
  EXPECT_EQ(preview.picture_rect(), (ui::Rect{15, 10, 85, 79}));
  // The square is 85 - 15 = 70 pixels wide and the ball's radius is one unit, so a pixel is 1/35
  // unit.
  EXPECT_DOUBLE_EQ(preview.scale(), 1.0 / 35);
  ImagePreview tall;
  tall.UpdateLayout(100, 200, 6);
  EXPECT_EQ(tall.picture_rect(), (ui::Rect{10, 54, 90, 135}));
}

// Pixels are measured from the window's middle (50, 50), with y growing upwards. (95, 40) lies 10
// / 35 = 0.286 above it: cells 5 and 1, an even sum, so black. (95, 60) has cells 5 and -1, also
// even, but the signs differ and the inversion makes it 95.
TEST(ImagePreviewTest, FreshWindowShowsABlackBallOnTheChecker) {
  ImagePreview preview;
  preview.UpdateLayout(100, 100, 6);
  const ui::Picture p = preview.Paint();
  EXPECT_EQ(p.At(50, 50), 0u) << "the ball";
  EXPECT_EQ(p.At(50, 20), 0u) << "the ball, 30 pixels up";
  // Outside the ball (radius 35 pixels): cells of 0.25 units = 8.75 pixels.
  EXPECT_EQ(p.At(0, 0), ui::MakeRgb(95, 95, 95));    // (-1.43, 1.43)
  EXPECT_EQ(p.At(92, 50), ui::MakeRgb(0, 0, 0));      // (1.2, 0): 4u truncates to 4
  EXPECT_EQ(p.At(95, 50), ui::MakeRgb(95, 95, 95));   // (1.257, 0): 5
  EXPECT_EQ(p.At(95, 40), ui::MakeRgb(0, 0, 0));      // (1.257, 0.286): 5 and 1
  EXPECT_EQ(p.At(95, 60), ui::MakeRgb(95, 95, 95));   // (1.257, -0.286): inverted below
}

TEST(ImagePreviewTest, SwatchDisabledAndOtherModes) {
  ImagePreview preview;
  preview.UpdateLayout(100, 100, 6);
  preview.material.Diffuse = {2, 10, 20, 30};
  preview.mode = kPreviewSwatch;
  ui::Picture p = preview.Paint();
  // The rectangle (15, 10)-(85, 79) leaves out its right and bottom edges: (84, 78) is the last
  // swatch pixel and column 85 is already background.
  EXPECT_EQ(p.At(15, 10), ui::MakeRgb(10, 20, 30));
  EXPECT_EQ(p.At(84, 78), ui::MakeRgb(10, 20, 30));
  EXPECT_EQ(p.At(85, 50), ui::kWhite);
  // Mode numbers without a drawing of their own, and a picture mode with an empty path, leave the
  // window white instead of failing.
  for (int mode : {3, 32, -1, static_cast<int>(kPreviewTexture)}) {
    preview.mode = mode;
    EXPECT_EQ(preview.Paint().At(50, 50), ui::kWhite) << mode;
    EXPECT_FALSE(preview.ShownPicture()) << mode << ": no picture path";
  }
  preview.mode = kPreviewBall;
  preview.enabled = false;
  EXPECT_EQ(preview.Paint().At(50, 50), ui::kWhite);
}

// The process id in the folder name keeps test processes running side by side from deleting each
// other's files.
class PictureFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("orv_image_preview_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  // A picture file of `width` x 1: red on the left half, blue on the right.
  std::string WriteHalves(const std::string& name, int width) {
    CDibImage image;
    EXPECT_TRUE(image.Create(width, 1, 24));
    for (int x = 0; x < width; ++x)
      image.SetPixel(x, 0, x < width / 2 ? PixelColor{255, 0, 0, 0} : PixelColor{0, 0, 255, 0});
    const std::filesystem::path path = folder_ / name;
    EXPECT_TRUE(image.Save(path));
    return path.string();
  }
  std::string WriteBytes(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = folder_ / name;
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // its path is handed out.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  std::filesystem::path folder_;
};

TEST_F(PictureFiles, PictureModesFitTheShapeAndLabelTheSize) {
  ImagePreview preview;
  preview.UpdateLayout(200, 200, 6);
  preview.mode = kPreviewTexture;
  SetFieldText(preview.material.Texture.Path, WriteHalves("wide.BMP", 8));
  const std::optional<ImagePreview::PictureView> shown = preview.ShownPicture();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->label, "8 * 1");
  EXPECT_EQ(preview.picture_rect(), (ui::Rect{15, 10, 185, 179}));
  EXPECT_EQ(shown->fitted.width(), 170);
  // 170 / 8 = 21.25 high leaves (169 - 21.25) / 2 = 73.875 above, truncated to 73, and 10 + 73 =
  // 83.
  EXPECT_EQ(shown->fitted.top, 83);  // 169 high shrunk to 1/8 of the width, centred
  // A label 40 wide is centred on x = 100, so it starts at 80, and sits 5 pixels below the
  // square's bottom at 179.
  EXPECT_EQ(preview.LabelPosition(40), (ui::Point{80, 184}));
  ASSERT_TRUE(preview.FileToOpen());
  EXPECT_EQ(preview.FileToOpen()->filename(), "wide.BMP");

  // This loader answers 640 x 480 without touching the disk, so the path need not exist.
  CountingLoader loader;
  ImagePreview camera(loader);
  camera.UpdateLayout(200, 200, 6);
  camera.mode = kPreviewBump;
  SetFieldText(camera.material.Bump.Path, "C:\\photo.jpg");
  const std::optional<ImagePreview::PictureView> photo = camera.ShownPicture();
  ASSERT_TRUE(photo);
  // The margin (169 - 127.5) / 2 = 20.75 becomes 20 at both ends: top 10 + 20 = 30, bottom 179 -
  // 20 = 159.
  EXPECT_EQ(photo->label, "640 * 480");
  // 4:3 in the square (15, 10)-(185, 179): 127.5 high, the margins truncated.
  EXPECT_EQ(photo->fitted, (ui::Rect{15, 30, 185, 159}));
}

TEST_F(PictureFiles, UnreadablePicturesShowNothingAndOpenNothing) {
  ImagePreview preview;
  preview.UpdateLayout(200, 200, 6);
  preview.mode = kPreviewAlpha;
  SetFieldText(preview.material.Alpha.Path, WriteHalves("good.bmp", 4));
  // Loading a good picture first matters: the paths below go through the same field, and none of
  // them may leave this picture showing.
  ASSERT_TRUE(preview.ShownPicture());
  for (const std::string& path :
       {WriteBytes("damaged.bmp", "BM\x10\0\0\0garbage"), WriteBytes("other.png", "\x89PNG"),
        (folder_ / "missing.bmp").string(), std::string("C:\\nowhere\\x.jpg")}) {
    SetFieldText(preview.material.Alpha.Path, path);
    EXPECT_FALSE(preview.ShownPicture()) << path;
    EXPECT_FALSE(preview.FileToOpen()) << path;
  }
  preview.mode = kPreviewBall;
  EXPECT_FALSE(preview.FileToOpen()) << "the ball opens nothing";
  preview.mode = kPreviewAlpha;
  // After the failures the good path must show again, so a failure does not stick to the field.
  SetFieldText(preview.material.Alpha.Path, WriteHalves("good.bmp", 4));
  EXPECT_TRUE(preview.ShownPicture());
  preview.enabled = false;
  EXPECT_FALSE(preview.FileToOpen());
}

// The two-pixel picture is red then blue and covers the ball once with tiles of 1. Columns 35 and
// 65 lie 15 pixels left and right of the middle, so each falls clearly in one half.
TEST_F(PictureFiles, TheBallWearsItsTexture) {
  ImagePreview preview;
  preview.UpdateLayout(100, 100, 6);
  MaterialRecord& m = preview.material;
  m.Flags = 1;  // unlit: the texture's own colours
  m.Texture.On = 1;
  m.Texture.TileWidth = m.Texture.TileHeight = 1;
  SetFieldText(m.Texture.Path, WriteHalves("halves.bmp", 2));
  const ui::Picture p = preview.Paint();
  EXPECT_EQ(p.At(35, 50), ui::MakeRgb(255, 0, 0));
  EXPECT_EQ(p.At(65, 50), ui::MakeRgb(0, 0, 255));
  // The path stays set, so the switch alone must take the texture off.
  m.Texture.On = 0;
  m.Diffuse = {2, 0, 200, 0};
  EXPECT_EQ(preview.Paint().At(35, 50), ui::MakeRgb(0, 200, 0)) << "off: the diffuse colour";
}

}  // namespace
}  // namespace render::preview
