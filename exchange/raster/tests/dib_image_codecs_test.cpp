/*
 * Checks the TIFF and JPEG reading and writing of CDibImage, and the loader that chooses a reader
 * by format. Pictures are made in memory, encoded, read back and compared by pixels, rows or
 * complete BMP bytes, while stored fixture files and command-line tools give an outside opinion.
 * Refusals are tested too, with a recording service installed to see which of them put a message
 * before the user. Tests that write files use a directory of their own under the test temp
 * directory and remove it at the end.
 */
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "exchange/raster/dib_image.h"
#include "exchange/raster/raster_image_loader.h"
#include "platform/atomic_file.h"
#include "platform/image/jpeg_codec.h"
#include "platform/image/tiff_codec.h"
#include "platform/user_services.h"

namespace exchange::raster {
namespace {

namespace fs = std::filesystem;
namespace image = platform::image;

// A header that cannot be read is reported through EXPECT, since ASSERT cannot be used in a
// function that returns a value; the caller then goes on with whatever info holds.
image::TiffInfo InfoOf(const std::string& bytes) {
  image::TiffInfo info;
  EXPECT_EQ(image::ReadTiffInfo(bytes, &info), image::CodecResult::kOk);
  return info;
}

// Sets the value of a short tag of a little-endian file's first directory.
void PatchShortTag(std::string* tiff, std::uint16_t tag, std::uint16_t value) {
  // The pattern is a directory entry's first eight bytes: tag, type 3 (short) and a count of 1.
  // Tag 262 is searched for as 06 01 03 00 01 00 00 00, and the value follows at offset 8.
  const std::string entry{static_cast<char>(tag & 0xFF), static_cast<char>(tag >> 8), 3, 0, 1, 0, 0, 0};
  const std::size_t at = tiff->find(entry);
  // A failed ASSERT leaves this helper only; the calling test carries on.
  ASSERT_NE(at, std::string::npos);
  (*tiff)[at + 8] = static_cast<char>(value & 0xFF);
  (*tiff)[at + 9] = static_cast<char>(value >> 8);
}

// A little-endian bilevel fax (G4) file of one strip of 16 bytes whose
// header declares 65287 x 63235 pixels.
std::string HugePictureTiff() {
  // The byte order mark "II", the number 42 and the offset of the first directory, which follows
  // directly at byte 8.
  std::string t = {'I', 'I', 42, 0, 8, 0, 0, 0};
  auto u16 = [&t](unsigned v) {
    t += static_cast<char>(v & 0xFF);
    t += static_cast<char>(v >> 8);
  };
  auto u32 = [&](std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  // The strip starts after the header (8), the entry count (2), nine entries of 12 bytes and the
  // next-directory offset (4), at byte 122. The entry count must match the number of tag calls
  // below, or both the directory and this offset go wrong.
  const std::uint32_t entries = 9, data_at = 8 + 2 + entries * 12 + 4;
  u16(entries);
  auto tag = [&](unsigned id, unsigned type, std::uint32_t value) {
    u16(id);
    u16(type);
    u32(1);
    // The value field is four bytes wide. A short occupies the first two and is padded with zeros,
    // so an entry comes to 12 bytes with either type.
    if (type == 3) {
      u16(value);
      u16(0);
    } else {
      u32(value);
    }
  };
  // TIFF wants directory entries in ascending tag order, so a new one has to be inserted at its
  // place.
  tag(256, 4, 65287);    // width
  tag(257, 4, 63235);    // height
  tag(258, 3, 1);        // bits per sample
  tag(259, 3, 4);        // CCITT group 4
  tag(262, 3, 0);        // white is zero
  tag(273, 4, data_at);  // strip offset
  tag(277, 3, 1);        // samples per pixel
  tag(278, 4, 63235);    // rows per strip
  tag(279, 4, 16);       // strip bytes
  // A next-directory offset of zero ends the chain: the file holds one picture.
  u32(0);
  t.append(16, '\0');
  return t;
}

// A gentle gradient that makes a pixel's position readable from its colour. Red wraps from x = 128
// and green from y = 86; the sizes used in these tests stay below both.
CDibImage Colourful(int width, int height) {
  CDibImage image;
  EXPECT_TRUE(image.Create(width, height, 24));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.SetPixel(x, y, {static_cast<std::uint8_t>(x * 2), static_cast<std::uint8_t>(y * 3), 128, 0});
  return image;
}

TEST(DibImageTiff, TrueColourRoundTripWithResolution) {
  CDibImage image = Colourful(5, 3);
  std::string bytes;
  ASSERT_TRUE(image.TiffBytes(-1, &bytes));
  const image::TiffInfo info = InfoOf(bytes);
  // In TIFF terms, compression 1 is uncompressed and photometric 2 is RGB.
  EXPECT_EQ(info.compression, 1);
  EXPECT_EQ(info.photometric, 2);
  EXPECT_EQ(info.x_dpi, 72);  // 2834 per metre written as 72 per inch
  CDibImage loaded;
  ASSERT_TRUE(loaded.ReadTiff(bytes));
  EXPECT_EQ(loaded.bit_count(), 24);
  EXPECT_EQ(loaded.x_pixels_per_metre(), 2834);  // 72 x 39.37 = 2834.6, truncated
  // A row of five pixels takes 15 bytes and is padded to 16, so this compares the three stored
  // rows including their padding.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(loaded.bits()), 3 * 16),
            std::string(reinterpret_cast<const char*>(image.bits()), 3 * 16));
}

TEST(DibImageTiff, BilevelKeepsWhichColourIsBlack) {
  struct Case {
    PaletteColor zero, one;
    int photometric;
  } cases[] = {
      {{0, 0, 0}, {255, 255, 255}, 1},  // a loaded picture: 0 dark, min-is-black
      {{255, 255, 255}, {0, 0, 0}, 0},  // drawn 1 on white 0: min-is-white
  };
  for (const Case& c : cases) {
    CDibImage image;
    // 11811 pixels per metre is 300 per inch (300 x 39.37), the resolution expected in the file
    // below.
    ASSERT_TRUE(image.Create(10, 2, 1, 11811, 11811));
    image.set_table_color(0, c.zero);
    image.set_table_color(1, c.one);
    // Rows are stored bottom first, so row 1 of two is the top one; 0xC0 sets its two leftmost
    // bits.
    image.stored_row(1)[0] = 0xC0;  // two pixels of colour 1 at the top left
    std::string bytes;
    ASSERT_TRUE(image.TiffBytes(-1, &bytes));
    const image::TiffInfo info = InfoOf(bytes);
    EXPECT_EQ(info.compression, 4);
    EXPECT_EQ(info.photometric, c.photometric);
    EXPECT_EQ(info.x_dpi, 300);
    CDibImage loaded;
    ASSERT_TRUE(loaded.ReadTiff(bytes));
    ASSERT_EQ(loaded.bit_count(), 1);
    // The loaded table has black first in both cases, even when the picture was saved with white
    // first. The stored indices may thus differ from the original's, which is why the check below
    // compares colours obtained through GetPixel and not raw rows.
    EXPECT_EQ(loaded.table_color(0), (PaletteColor{0, 0, 0}));
    EXPECT_EQ(loaded.table_color(1), (PaletteColor{255, 255, 255}));
    // The same picture: the top-left pixel keeps its colour.
    PixelColor before, after;
    image.GetPixel(0, 0, &before);
    loaded.GetPixel(0, 0, &after);
    EXPECT_EQ(before, after);
    // A pixel of colour 0 in the bottom row, to check the background as well as the drawn part.
    image.GetPixel(5, 1, &before);
    loaded.GetPixel(5, 1, &after);
    EXPECT_EQ(before, after);
    // Saved again it comes out as the same file.
    std::string again;
    ASSERT_TRUE(loaded.TiffBytes(-1, &again));
    CDibImage reloaded;
    ASSERT_TRUE(reloaded.ReadTiff(again));
    // Comparing BMP bytes covers the colour table and the rows in one step.
    EXPECT_EQ(reloaded.BmpBytes(), loaded.BmpBytes());
  }
}

TEST(DibImageTiff, PaletteRoundTrip) {
  CDibImage image;
  ASSERT_TRUE(image.Create(3, 2, 8));
  // All 256 entries differ, so an entry that is lost or moved shows up in the comparison. Index
  // 200, used below, is (200, 0, 55).
  for (int i = 0; i < 256; ++i) image.set_table_color(i, {static_cast<std::uint8_t>(i), 0, static_cast<std::uint8_t>(255 - i)});
  image.stored_row(0)[1] = 200;
  std::string bytes;
  ASSERT_TRUE(image.TiffBytes(-1, &bytes));
  // Photometric 3 is a palette picture.
  EXPECT_EQ(InfoOf(bytes).photometric, 3);
  CDibImage loaded;
  ASSERT_TRUE(loaded.ReadTiff(bytes));
  EXPECT_EQ(loaded.BmpBytes(), image.BmpBytes());
  EXPECT_EQ(loaded.palette().size(), 256u);
}

TEST(DibImageTiff, RefusedFiles) {
  // The recorder is declared before the scope that installs it, so it is destroyed after that
  // scope has ended.
  platform::RecordingUserServices services;
  platform::ScopedUserServices scoped(&services);
  image::Raster raster;
  ASSERT_EQ(image::AllocateRaster(&raster, 4, 4, image::PixelLayout::kRgb), image::CodecResult::kOk);
  image::TiffEncodeOptions lzw;
  // TIFF compression 5 is LZW.
  lzw.compression = 5;
  std::string bytes;
  ASSERT_EQ(image::EncodeTiff(raster, lzw, &bytes), image::CodecResult::kOk);
  CDibImage image;
  EXPECT_FALSE(image.ReadTiff(bytes));
  EXPECT_TRUE(services.messages.empty());  // LZW fails without a message

  ASSERT_EQ(image::EncodeTiff(raster, {}, &bytes), image::CodecResult::kOk);
  // The encoder wrote a valid file; changing just the photometric tag leaves the interpretation as
  // the one reason to refuse it.
  PatchShortTag(&bytes, 262, 4);
  EXPECT_FALSE(image.ReadTiff(bytes));
  // Exactly one message also shows that the LZW refusal above added none.
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0].text, "Can't display photometric interpretation type 4");

  // A 200-byte file declaring a picture of 65287 x 63235 pixels is refused
  // by its size, at once (it kept the decoder busy for minutes).
  const std::string huge = HugePictureTiff();
  // The header itself is readable, so the refusal below comes from ReadTiff and not from a
  // malformed directory.
  EXPECT_EQ(InfoOf(huge).width, 65287u);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(image.ReadTiff(huge));
  // The declared size is about 4.1 billion pixels. The bound is generous so that a slow machine
  // passes, yet decoding the whole picture should not fit in it.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

  CDibImage empty;
  EXPECT_FALSE(empty.TiffBytes(-1, &bytes));
  EXPECT_FALSE(image.ReadTiff("II*\0garbage"));
  // A failed read leaves the picture empty.
  EXPECT_TRUE(image.empty());
}

// Files written by ImageMagick and libtiff's tools (remade by
// tests/data/tiff/make_fixtures.sh), one for each photometric
// interpretation and storage the reader takes: every pixel must be what
// ImageMagick reads from the same file (its .rgb beside it).
TEST(DibImageTiff, PeerMadeFilesGiveThePeersPixels) {
  struct Case {
    const char* name;
    int bit_count;
  };
  const Case cases[] = {
      {"bilevel_min_is_white", 1}, {"bilevel_min_is_black", 1}, {"bilevel_group4", 1},
      {"grey4", 4},                {"grey8", 8},                {"grey8_min_is_white", 8},
      {"palette4", 4},             {"rgb_packbits", 24},        {"rgb_planar", 24},
      {"rgb_tiled", 24},           {"rgba", 32},
      // Tiles keep a grey, palette or bilevel file's bit count.
      {"grey8_tiled", 8},          {"palette4_tiled", 4},       {"bilevel_tiled", 1},
      // Two bits a pixel are held in four, with the file's four colours.
      {"grey2", 4},                {"palette2", 4},
  };
  const fs::path dir = fs::path(ORV_TEST_DATA_DIR) / "tiff";
  for (const Case& c : cases) {
    // Adds the fixture's name to any failure reported inside the loop.
    SCOPED_TRACE(c.name);
    CDibImage image;
    ASSERT_TRUE(image.LoadTiff(dir / (std::string(c.name) + ".tif")));
    EXPECT_EQ(image.bit_count(), c.bit_count);
    // Seven pixels do not fill whole bytes at 1 or 4 bits, so the fixtures also exercise the
    // unused bits at a row's end.
    ASSERT_EQ(image.width(), 7);
    ASSERT_EQ(image.height(), 5);
    std::string expected;
    ASSERT_TRUE(platform::ReadWholeFile(dir / (std::string(c.name) + ".rgb"), &expected));
    ASSERT_EQ(expected.size(), 7u * 5u * 3u);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) {
        PixelColor got;
        ASSERT_TRUE(image.GetPixel(x, y, &got));
        // The .rgb file is three bytes a pixel, top row first, without padding: pixel (2, 1)
        // starts at byte (7 + 2) x 3 = 27.
        const auto* want = reinterpret_cast<const std::uint8_t*>(expected.data()) + (y * 7 + x) * 3;
        // The channels are compared as ints so that a failure prints numbers instead of
        // characters.
        EXPECT_EQ((std::array<int, 3>{got.red, got.green, got.blue}),
                  (std::array<int, 3>{want[0], want[1], want[2]}))
            << "at " << x << ", " << y;
      }
  }
}

// Peer files the picture does not hold: only the photometric
// interpretations above 3 say why.
TEST(DibImageTiff, PeerMadeFilesRefused) {
  struct Case {
    const char* name;
    const char* message;  // empty: refused without one
  };
  const Case cases[] = {
      {"rgb16", ""},
      {"rgb_lzw", ""},
      {"cmyk", "Can't display photometric interpretation type 5"},
      {"ycbcr", "Can't display photometric interpretation type 6"},
  };
  const fs::path dir = fs::path(ORV_TEST_DATA_DIR) / "tiff";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new recorder for each case keeps the message counts apart.
    platform::RecordingUserServices services;
    platform::ScopedUserServices scoped(&services);
    CDibImage image;
    EXPECT_FALSE(image.LoadTiff(dir / (std::string(c.name) + ".tif")));
    EXPECT_TRUE(image.empty());
    if (*c.message == 0) {
      EXPECT_TRUE(services.messages.empty());
    } else {
      ASSERT_EQ(services.messages.size(), 1u);
      EXPECT_EQ(services.messages[0].text, c.message);
    }
  }
}

TEST(DibImageJpeg, LoadsAsTwentyFourBitsWithPaddedRows) {
  // 100 pixels take 300 bytes, already a multiple of four; 101 take 303 and are padded to 304. The
  // pair covers rows with and without padding.
  for (int width : {100, 101}) {
    CDibImage image = Colourful(width, 75);
    std::string bytes;
    ASSERT_TRUE(image.JpegBytes(&bytes));
    CDibImage loaded;
    ASSERT_TRUE(loaded.ReadJpeg(bytes));
    EXPECT_EQ(loaded.width(), width);
    EXPECT_EQ(loaded.height(), 75);
    EXPECT_EQ(loaded.bit_count(), 24);
    EXPECT_EQ(loaded.row_bytes(), width == 100 ? 300 : 304);
    PixelColor want, got;
    image.GetPixel(40, 10, &want);
    loaded.GetPixel(40, 10, &got);
    // JPEG is lossy, so the channels are compared with a tolerance. The original pixel at (40, 10)
    // is (80, 30, 128).
    EXPECT_NEAR(got.red, want.red, 6);
    EXPECT_NEAR(got.green, want.green, 6);
    EXPECT_NEAR(got.blue, want.blue, 6);
  }
}

TEST(DibImageJpeg, GreyFilesWidenToThreeChannels) {
  image::Raster raster;
  ASSERT_EQ(image::AllocateRaster(&raster, 9, 2, image::PixelLayout::kGrey), image::CodecResult::kOk);
  // The first nine samples are the top row, dark; the other nine are the bottom row, light. Mixing
  // up the row order would therefore fail the checks below.
  for (std::size_t i = 0; i < raster.pixels.size(); ++i) raster.pixels[i] = i < 9 ? 30 : 220;
  std::string bytes;
  ASSERT_EQ(image::EncodeJpeg(raster, {}, &bytes), image::CodecResult::kOk);
  CDibImage loaded;
  ASSERT_TRUE(loaded.ReadJpeg(bytes));
  PixelColor top, bottom;
  loaded.GetPixel(8, 0, &top);
  loaded.GetPixel(0, 1, &bottom);
  EXPECT_NEAR(top.red, 30, 8);
  // The grey level may drift in coding, but the channels widened from one sample must agree
  // exactly.
  EXPECT_EQ(top.red, top.blue);
  EXPECT_NEAR(bottom.green, 220, 8);
}

TEST(DibImageJpeg, OnlyTrueColourIsWrittenAndFilesGoByEnding) {
  const fs::path dir = fs::path(::testing::TempDir()) / "dib_image_jpeg";
  fs::create_directories(dir);
  CDibImage indexed;
  ASSERT_TRUE(indexed.Create(4, 4, 8));
  EXPECT_FALSE(indexed.SaveJpeg(dir / "a.jpg"));
  // The refusal must not leave a file behind.
  EXPECT_FALSE(fs::exists(dir / "a.jpg"));
  CDibImage image = Colourful(8, 8);
  // The upper-case ending checks that the format is chosen without regard to case, on saving here
  // and on loading below.
  ASSERT_TRUE(image.Save(dir / "b.JPEG"));
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(dir / "b.JPEG", &bytes));
  ASSERT_GT(bytes.size(), 2u);
  // A JPEG file begins with 0xFF. The cast matters because a plain char may be signed and would
  // then compare as -1.
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
  CDibImage loaded;
  ASSERT_TRUE(loaded.Load(dir / "b.JPEG"));
  EXPECT_EQ(loaded.width(), 8);
  EXPECT_FALSE(loaded.ReadJpeg("\xFF\xD8 not a picture"));
  // The picture held the 8 x 8 image before this read, so being empty shows that a failure drops
  // the old content.
  EXPECT_TRUE(loaded.empty());
  fs::remove_all(dir);
}

TEST(RasterImageLoader, ReadsEachFormatWithItsSizeAndResolution) {
  const fs::path dir = fs::path(::testing::TempDir()) / "raster_loader";
  fs::create_directories(dir);
  CDibImage image = Colourful(6, 4);
  ASSERT_TRUE(image.SaveBmp(dir / "p.bmp"));
  ASSERT_TRUE(image.SaveJpeg(dir / "p.jpg"));
  ASSERT_TRUE(image.SaveTiff(dir / "p.tif"));
  RasterImageLoader loader;
  struct Case {
    document::ImageFormat format;
    const char* name;
    double pixels_per_metre;
  } cases[] = {
      {document::ImageFormat::Bmp, "p.bmp", 2834},
      {document::ImageFormat::Jpeg, "p.jpg", 0},  // JPEG pictures carry none
      {document::ImageFormat::Tiff, "p.tif", 2834},
  };
  for (const Case& c : cases) {
    std::unique_ptr<document::RasterImage> loaded = loader.Load(c.format, dir / c.name);
    ASSERT_NE(loaded, nullptr) << c.name;
    EXPECT_EQ(loaded->pixel_width(), 6);
    EXPECT_EQ(loaded->pixel_height(), 4);
    EXPECT_EQ(loaded->x_pixels_per_metre(), c.pixels_per_metre) << c.name;
  }
  // The loader goes by the format it is given, not by the file's ending or content: a sound BMP
  // requested as TIFF gives null.
  EXPECT_EQ(loader.Load(document::ImageFormat::Tiff, dir / "p.bmp"), nullptr);
  EXPECT_EQ(loader.Load(document::ImageFormat::Bmp, dir / "missing.bmp"), nullptr);
  fs::remove_all(dir);
}

// The files read by other programs: libtiff's own dump and ImageMagick.
std::string RunCommand(const std::string& command) {
  // Returns the command's standard output, or an empty string when it cannot be started. The exit
  // status is not passed on, so callers judge by the text and add 2>&1 where error output matters.
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
  pclose(pipe);
  return out;
}

TEST(DibImagePeers, OtherReadersSeeTheFiles) {
  // The shell returns zero only when both tools are found; otherwise the test is skipped and not
  // failed.
  if (std::system("command -v tiffinfo >/dev/null 2>&1 && command -v identify >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "tiffinfo or identify missing";
  const fs::path dir = fs::path(::testing::TempDir()) / "dib_image_peers";
  fs::create_directories(dir);
  CDibImage bilevel;
  ASSERT_TRUE(bilevel.Create(33, 5, 1, 11811, 11811));
  // With white as colour 0 the file is expected to be written min-is-white, which the tool's dump
  // must confirm.
  bilevel.set_table_color(0, {255, 255, 255});
  bilevel.stored_row(0)[0] = 0xFF;
  ASSERT_TRUE(bilevel.SaveTiff(dir / "bw.tif"));
  const std::string info = RunCommand("tiffinfo " + (dir / "bw.tif").string() + " 2>&1");
  EXPECT_NE(info.find("CCITT Group 4"), std::string::npos) << info;
  EXPECT_NE(info.find("min-is-white"), std::string::npos) << info;
  EXPECT_NE(info.find("300"), std::string::npos) << info;
  CDibImage colour = Colourful(7, 3);
  ASSERT_TRUE(colour.SaveTiff(dir / "c.tif"));
  ASSERT_TRUE(colour.Save(dir / "c.bmp"));
  ASSERT_TRUE(colour.Save(dir / "c.jpg"));
  // The format string ends without a newline, so the output can be compared exactly.
  for (const char* name : {"c.tif", "c.bmp", "c.jpg"})
    EXPECT_EQ(RunCommand("identify -format '%w %h' " + (dir / name).string() + " 2>&1"), "7 3") << name;
  // ImageMagick sees the same pixels in the BMP and the TIFF.
  EXPECT_EQ(RunCommand("compare -metric AE " + (dir / "c.bmp").string() + " " + (dir / "c.tif").string() +
                " null: 2>&1"),
            "0");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace exchange::raster
