// Targa, PCX, Sun raster, MacPaint, Photoshop, IFF, GEM, PICT and clipboard
// files written by ImageMagick and netpbm open to the pixels those programs
// read from them, with the sub-type the save list names; what our encoders
// (WordPerfect graphics and Microsoft Paint included) write those programs
// read back to the same pixels.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>

#include "imageeditor/dib.h"
#include "imageeditor/dib_routines.h"
#include "imageeditor/formats/dib_ops.h"
#include "imageeditor/formats/format_library.h"
#include "imageeditor/open_image.h"
#include "imageeditor/save_image.h"
#include "imageeditor/tests/peer_tools.h"

namespace imageeditor {
namespace {

using testing::Differences;
using testing::HasProgram;
using testing::LargestDifference;
using testing::PeerPixels;
using testing::ReadFile;
using testing::ReadPnm;
using testing::RunCommand;
using testing::ScratchFolder;

constexpr std::uint32_t kWidth = 37, kHeight = 23;

class RareFormatPeers : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HasProgram("/usr/bin/convert") || !HasProgram("/usr/bin/pcxtoppm")) GTEST_SKIP() << "ImageMagick and netpbm are needed";
    std::string ppm = "P6\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n255\n";
    for (std::uint32_t y = 0; y < kHeight; ++y)
      for (std::uint32_t x = 0; x < kWidth; ++x) {
        ppm.push_back(static_cast<char>(x * 7 % 256));
        ppm.push_back(static_cast<char>(y * 11 % 256));
        ppm.push_back(static_cast<char>(x * y % 256));
      }
    ASSERT_TRUE(platform::WriteFileAtomically(folder_ / "rgb.ppm", ppm));
    Status status;
    source_ = Open(folder_ / "rgb.ppm", &status);
    ASSERT_EQ(status, kOk);
  }
  // Runs a peer's command in the scratch folder; false when it failed.
  bool Peer(const std::string& command) {
    int status = 0;
    RunCommand("cd " + folder_.path().string() + " && " + command + " 2>/dev/null", &status);
    return status == 0;
  }
  // ImageMagick reads a Targa file in its stored row order and only notes
  // where its origin lies: -auto-orient turns it the way the file says.
  PeerPixels PeerRead(const std::string& path) { return ReadPnm(RunCommand("/usr/bin/convert " + path + " -auto-orient -depth 8 ppm:-")); }
  // ImageMagick reads a 1-bit PCX file with its two colours exchanged;
  // netpbm takes them from the file's palette, as the file says.
  PeerPixels NetpbmRead(const std::string& path) { return ReadPnm(RunCommand("/usr/bin/pcxtoppm " + path)); }
  // The peer that reads a file as it says: ImageMagick, but netpbm for 1-bit
  // PCX files and for IFF and GEM files (which ImageMagick does not read), Python's
  // imaging library for indexed Photoshop files, which this ImageMagick
  // refuses (its own among them).
  PeerPixels Peer(std::string_view file, std::uint32_t bits, const std::string& path) {
    if (bits == 1 && file.ends_with(".pcx")) return NetpbmRead(path);
    if (bits == 8 && file.ends_with(".psd") && file.starts_with("p")) return testing::PilRead(path);
    if (file.ends_with(".iff") || file.ends_with(".lbm")) return ReadPnm(RunCommand("/usr/bin/ilbmtoppm " + path));
    if (file.ends_with(".img")) return ReadPnm(RunCommand("/usr/bin/gemtopnm " + path + " | /usr/bin/ppmtoppm"));
    return PeerRead(path);
  }
  OpenedImage Open(const std::string& path, Status* status) { return testing::OpenWith(profile_, path, status); }
  Status Save(const std::string& path, const HDIB& image, int format, int sub_type) {
    return testing::SaveWith(profile_, path, image, format, sub_type);
  }

  ScratchFolder folder_;
  platform::SettingsStore store_;
  platform::Profile profile_{store_, "Software\\Test\\QRX"};
  OpenedImage source_;  // rgb.ppm as opened
};

TEST_F(RareFormatPeers, PeerFilesOpenToThePeersPixelsWithTheirSubType) {
  struct Case {
    const char* file;
    const char* command;  // makes the file from rgb.ppm
    int sub_type;
    std::uint32_t bits;
    int tolerance = 0;  // a channel's level may differ by this much
  };
  const Case cases[] = {
      {"c24.tga", "convert rgb.ppm -compress RLE c24.tga", 4, 24},
      {"u24.tga", "convert rgb.ppm -compress None u24.tga", 5, 24},
      {"c8.tga", "convert rgb.ppm -colors 50 -type Palette -compress RLE c8.tga", 0, 8},
      {"u8.tga", "convert rgb.ppm -colors 50 -type Palette -compress None u8.tga", 1, 8},
      {"g8.tga", "convert rgb.ppm -colorspace Gray -compress None g8.tga", 1, 8},
      {"cg8.tga", "convert rgb.ppm -colorspace Gray -compress RLE cg8.tga", 0, 8},
      {"n24.tga", "ppmtotga -rgb rgb.ppm > n24.tga", 4, 24},
      {"nu24.tga", "ppmtotga -rgb -norle rgb.ppm > nu24.tga", 5, 24},
      {"rgb.pcx", "convert rgb.ppm rgb.pcx", 2, 24},
      {"p8.pcx", "convert rgb.ppm -colors 50 -type Palette p8.pcx", 2, 8},
      {"n24.pcx", "ppmtopcx rgb.ppm > n24.pcx", 2, 24},
      {"n4.pcx", "pnmquant 16 rgb.ppm | ppmtopcx -planes 4 > n4.pcx", 2, 4},
      {"n2.pcx", "pnmquant 4 rgb.ppm | ppmtopcx -packed > n2.pcx", 2, 4},
      {"n1.pcx", "convert rgb.ppm -monochrome pbm:- | ppmtopcx > n1.pcx", 2, 1},
      {"r24.ras", "convert rgb.ppm r24.ras", 0, 24},
      {"c24.ras", "convert rgb.ppm -compress RLE c24.ras", 0, 24},
      {"p8.ras", "convert rgb.ppm -colors 50 -type Palette p8.ras", 0, 8},
      {"g8.ras", "convert rgb.ppm -colorspace Gray g8.ras", 0, 24},  // grey, as RGB in type 3
      {"n24.ras", "pnmtorast -standard rgb.ppm > n24.ras", 0, 24},
      {"nc24.ras", "pnmtorast -rle rgb.ppm > nc24.ras", 0, 24},
      {"n1.ras", "convert rgb.ppm -monochrome pbm:- | pnmtorast > n1.ras", 0, 1},
      {"r.psd", "convert rgb.ppm r.psd", 0, 24},
      {"u.psd", "convert rgb.ppm -compress None u.psd", 0, 24},
      {"w.psd", "convert rgb.ppm -depth 16 w.psd", 0, 24},
      {"p.psd", "convert rgb.ppm -colors 50 -type Palette p.psd", 0, 8},
      {"g.psd", "convert rgb.ppm -colorspace Gray g.psd", 0, 8},
      {"b.psd", "convert rgb.ppm -monochrome -type bilevel b.psd", 0, 8},  // grey
      {"k.psd", "convert rgb.ppm -colorspace CMYK k.psd", 0, 24},
      {"a.iff", "ppmtoilbm rgb.ppm > a.iff", 0, 24},
      {"u.iff", "ppmtoilbm -nocompress rgb.ppm > u.iff", 1, 24},
      {"p4.iff", "pnmquant 16 rgb.ppm | ppmtoilbm > p4.iff", 0, 4},
      {"p8.iff", "pnmquant 200 rgb.ppm | ppmtoilbm -maxplanes 8 > p8.iff", 0, 8},
      // Hold-and-modify: netpbm scales a modified level v of n bits as
      // v << (8 - n), we as the colour map does, to 255 at the top.
      {"h6.iff", "ppmtoilbm -hamforce -hamplanes 6 rgb.ppm > h6.iff", 0, 24, 15},
      {"h8.lbm", "ppmtoilbm -hamforce -hamplanes 8 rgb.ppm > h8.lbm", 0, 24, 3},
      {"m1.lbm", "convert rgb.ppm -monochrome pbm:- | ppmtoilbm > m1.lbm", 0, 1},
      {"m.img", "convert rgb.ppm -monochrome pbm:- | pbmtogem > m.img", 0, 1},
      {"r.pct", "convert rgb.ppm pict:r.pct", 0, 24},
      {"p.pct", "convert rgb.ppm -colors 50 -type Palette pict:p.pct", 0, 8},
      {"b.pct", "convert rgb.ppm -monochrome pict:b.pct", 0, 8},  // 8 bits of two colours
      {"n.pct", "pnmquant 200 rgb.ppm | ppmtopict > n.pct", 0, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    if (!Peer(c.command)) {
      ADD_FAILURE() << "the peer did not write the file: " << c.command;
      continue;
    }
    const std::string path = folder_ / c.file;
    Status status;
    const OpenedImage opened = Open(path, &status);
    ASSERT_EQ(status, kOk);
    EXPECT_EQ(opened.sub_type, c.sub_type);
    EXPECT_EQ(LayoutOf(opened.image).bits, c.bits);
    const PeerPixels peer = Peer(c.file, c.bits, path);
    if (c.tolerance == 0) {
      EXPECT_EQ(Differences(opened.image, peer), 0);
    } else {
      const int largest = LargestDifference(opened.image, peer);
      EXPECT_GE(largest, 0);
      EXPECT_LE(largest, c.tolerance);
    }
  }
}

TEST_F(RareFormatPeers, TheAlphaOfA32BitTargaBecomesTheMask) {
  ASSERT_TRUE(Peer("convert rgb.ppm -alpha set -channel A -fx 'i/w' +channel -compress RLE a32.tga"));
  Status status;
  const OpenedImage opened = Open(folder_ / "a32.tga", &status);
  ASSERT_EQ(status, kOk);
  ASSERT_TRUE(opened.alpha);
  EXPECT_EQ(Differences(opened.alpha, ReadPnm(RunCommand("/usr/bin/convert " + folder_ / "a32.tga" +
                                                         " -auto-orient -alpha extract -depth 8 pgm:-"))),
            0);
  EXPECT_EQ(Differences(opened.image, PeerRead(folder_ / "a32.tga")), 0);
}

TEST_F(RareFormatPeers, WhatOurEncodersWriteThePeersReadBack) {
  Status status;
  const OpenedImage& source = source_;
  const HDIB& rgb = source.image;
  HDIB palette, sixteen, bilevel;
  ASSERT_EQ(OrderedDither2(rgb, &palette, 2), kOk);
  ASSERT_EQ(OrderedDither2(rgb, &sixteen, 1), kOk);
  ASSERT_EQ(OrderedDither2(rgb, &bilevel, 0), kOk);
  HDIB grey;
  ASSERT_EQ(CreateDIB(&grey, kWidth, kHeight, 8, true, 0, 0, 0), kOk);
  for (std::uint32_t y = 0; y < kHeight; ++y)
    for (std::uint32_t x = 0; x < kWidth; ++x) DibAccess(grey).row(y)[x] = static_cast<std::uint8_t>(x * 7 + y);
  struct Case {
    const char* file;
    const HDIB* image;
    int format, sub_type;
    bool exact;  // 16-bit Targa files keep five bits a channel
  };
  const Case cases[] = {
      {"s0.tga", &palette, 25, 0, true}, {"s1.tga", &palette, 25, 1, true}, {"s2.tga", &rgb, 25, 2, false},
      {"s3.tga", &rgb, 25, 3, false},    {"s4.tga", &rgb, 25, 4, true},     {"s5.tga", &rgb, 25, 5, true},
      {"v0.pcx", &bilevel, 16, 0, true}, {"v2.pcx", &sixteen, 16, 1, true}, {"v2b.pcx", &bilevel, 16, 1, true},
      {"v5.pcx", &rgb, 16, 2, true},     {"v5p.pcx", &palette, 16, 2, true}, {"v5s.pcx", &sixteen, 16, 2, true},
      {"a.ras", &rgb, 22, 0, true},      {"p.ras", &palette, 22, 0, true},  {"b.ras", &bilevel, 22, 0, true},
      {"a.psd", &rgb, 21, 0, true},      {"p.psd", &palette, 21, 0, true},  {"b.psd", &bilevel, 21, 0, true},
      {"g.psd", &grey, 21, 0, true},
      {"c.iff", &palette, 7, 0, true},   {"u.iff", &sixteen, 7, 1, true},   {"b.lbm", &bilevel, 11, 0, true},
      {"b.img", &bilevel, 8, 0, true},
      {"a.pct", &rgb, 15, 0, true},      {"p.pct", &palette, 15, 0, true},  {"s.pct", &sixteen, 15, 0, true},
      {"b.pct", &bilevel, 15, 0, true},
      {"p.wpg", &palette, 28, 0, true},  {"s.wpg", &sixteen, 28, 1, true},  {"b.wpg", &bilevel, 28, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = folder_ / c.file;
    ASSERT_EQ(Save(path, *c.image, c.format, c.sub_type), kOk);
    const PeerPixels peer = Peer(c.file, LayoutOf(*c.image).bits, path);
    const OpenedImage back = Open(path, &status);
    ASSERT_EQ(status, kOk);
    EXPECT_EQ(back.sub_type, c.sub_type);
    EXPECT_EQ(Differences(back.image, peer), 0);
    if (c.exact) EXPECT_EQ(Differences(*c.image, peer), 0);
  }
  // Five bits a channel: each level within 5 of the picture's as the peer
  // reads it (the nearest of 32 levels, read back without the fraction).
  const int largest = LargestDifference(rgb, PeerRead(folder_ / "s3.tga"));
  EXPECT_GE(largest, 0);
  EXPECT_LE(largest, 5);
}

// Rows of fewer than eight bytes are stored unpacked, and unpacked direct
// pixels are whole pixels (x R G B): a one-pixel-wide colour picture.
// ImageMagick reads such rows as rows of components, and misreads even its
// own two-pixel-wide colour pictures, so for colour it is the peer from
// three pixels on.
TEST_F(RareFormatPeers, NarrowPictPicturesKeepEveryPixel) {
  const HDIB& rgb = source_.image;
  HDIB palette, sixteen, bilevel;
  ASSERT_EQ(OrderedDither2(rgb, &palette, 2), kOk);
  ASSERT_EQ(OrderedDither2(rgb, &sixteen, 1), kOk);
  ASSERT_EQ(OrderedDither2(rgb, &bilevel, 0), kOk);
  const HDIB* const pictures[] = {&rgb, &palette, &sixteen, &bilevel};
  for (const HDIB* whole : pictures)
    for (int width : {1, 2, 3}) {
      const std::uint32_t bits = LayoutOf(*whole).bits;
      SCOPED_TRACE(::testing::Message() << bits << " bits, " << width << " wide");
      HDIB narrow;
      ASSERT_EQ(CopyDIBArea(*whole, &narrow, 5, 0, width, kHeight), kOk);
      const std::string path = folder_ / ("n" + std::to_string(bits) + "_" + std::to_string(width) + ".pct");
      ASSERT_EQ(Save(path, narrow, 15, 0), kOk);
      Status status;
      const OpenedImage back = Open(path, &status);
      ASSERT_EQ(status, kOk);
      std::string ppm = "P6\n" + std::to_string(width) + " " + std::to_string(kHeight) + "\n255\n";
      for (std::uint32_t y = 0; y < kHeight; ++y)
        for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(width); ++x) {
          const std::uint32_t c = GetDIBPixelColor(x, y, narrow);
          for (int k = 0; k < 3; ++k) ppm.push_back(static_cast<char>(c >> (8 * k) & 0xFF));
        }
      EXPECT_EQ(Differences(back.image, ReadPnm(ppm)), 0);
      if (bits < 24 || width > 2) EXPECT_EQ(Differences(narrow, PeerRead(path)), 0);
    }
}

// A colour picture over 4095 pixels wide has more row bytes than the 14
// bits a pixel map's row bytes field keeps beside its two flags: saved as
// PICT it opens again pixel for pixel, as ImageMagick reads it, and so do
// ImageMagick's own. Their row bytes were read without the fifteenth bit,
// too short for the width, and the picture QRX had just saved would not open
// (a read error).
TEST_F(RareFormatPeers, WidePictPicturesOpenAgain) {
  for (const std::uint32_t width : {4095u, 4097u, 5000u}) {
    SCOPED_TRACE(width);
    HDIB wide;
    ASSERT_EQ(CreateDIB(&wide, width, 3, 24, false, 0, 0, 0), kOk);
    DibAccess access(wide);
    for (std::uint32_t y = 0; y < 3; ++y)
      for (std::uint32_t x = 0; x < width * 3; ++x) access.row(y)[x] = static_cast<std::uint8_t>(x * 7 + y * 31 + x / 300);
    const std::string path = folder_ / ("w" + std::to_string(width) + ".pct");
    ASSERT_EQ(Save(path, wide, 15, 0), kOk);
    Status status;
    const OpenedImage back = Open(path, &status);
    ASSERT_EQ(status, kOk);
    EXPECT_EQ(Differences(wide, PeerRead(path)), 0);
    EXPECT_EQ(back.image, wide);
  }
  // ImageMagick writes its wide pictures so too.
  const std::string theirs = folder_ / "theirs.pct";
  RunCommand("/usr/bin/convert -size 4097x2 gradient:red-blue pict:" + theirs);
  Status status;
  const OpenedImage back = Open(theirs, &status);
  ASSERT_EQ(status, kOk);
  EXPECT_EQ(LayoutOf(back.image).width, 4097u);
  EXPECT_EQ(Differences(back.image, PeerRead(theirs)), 0);
}

TEST_F(RareFormatPeers, PcxFilesCarryTheStoredResolution) {
  const OpenedImage& source = source_;
  HDIB bilevel;
  ASSERT_EQ(OrderedDither2(source.image, &bilevel, 0), kOk);
  // Without the key, 150 dpi.
  ASSERT_EQ(Save(folder_ / "d.pcx", bilevel, 16, 0), kOk);
  EXPECT_EQ(RunCommand("/usr/bin/identify -format '%x' " + folder_ / "d.pcx"), "150");
  profile_.WriteInt("Format", "PCXDPI", 300);
  for (int sub_type : {0, 1, 2}) {
    const std::string path = folder_ / ("d" + std::to_string(sub_type) + ".pcx");
    ASSERT_EQ(Save(path, bilevel, 16, sub_type), kOk);
    EXPECT_EQ(RunCommand("/usr/bin/identify -format '%x' " + path), "300") << sub_type;
    const std::string bytes = ReadFile(path);
    ASSERT_GT(bytes.size(), 2u);
    EXPECT_EQ(bytes[1], "\x00\x02\x05"[sub_type]);  // the version byte
  }
}

// netpbm's MacPaint reader is the peer here: ImageMagick's reads the rows
// of pbmtomacp's centred picture out of place.
TEST_F(RareFormatPeers, MacPaintPagesWithAndWithoutTheirMacBinaryHeader) {
  auto netpbm_read = [&](const std::string& path, bool mac_binary) {
    return ReadPnm(RunCommand(std::string("/usr/bin/macptopbm ") + (mac_binary ? "-extraskip 128 " : "") + path +
                              " | /usr/bin/ppmtoppm"));
  };
  ASSERT_TRUE(Peer("convert rgb.ppm -monochrome pbm:- | pbmtomacp > n.mac"));
  Status status;
  const OpenedImage page = Open(folder_ / "n.mac", &status);
  ASSERT_EQ(status, kOk);
  EXPECT_EQ(page.sub_type, 0);
  EXPECT_EQ(LayoutOf(page.image).bits, 1u);
  const PeerPixels peer = netpbm_read(folder_ / "n.mac", false);
  EXPECT_EQ(Differences(page.image, peer), 0);
  for (int sub_type : {0, 1}) {
    SCOPED_TRACE(sub_type);
    const std::string path = folder_ / ("s" + std::to_string(sub_type) + ".mac");
    ASSERT_EQ(Save(path, page.image, 12, sub_type), kOk);
    EXPECT_EQ(Differences(page.image, netpbm_read(path, sub_type == 1)), 0);
    const OpenedImage back = Open(path, &status);
    ASSERT_EQ(status, kOk);
    EXPECT_EQ(back.sub_type, sub_type);
    EXPECT_EQ(Differences(back.image, peer), 0);
  }
}

// No program of ours reads or writes clipboard files: the files are put
// together here from their layout around a picture ImageMagick wrote.
TEST_F(RareFormatPeers, ClipboardFilesOfBothLayoutsGiveTheirPackedImage) {
  for (const char* type : {"Palette", "TrueColor"}) {
    SCOPED_TRACE(type);
    ASSERT_TRUE(Peer(std::string("convert rgb.ppm -colors 40 -type ") + type + " bmp3:x.bmp"));
    const std::string bmp = ReadFile(folder_ / "x.bmp");
    ASSERT_GT(bmp.size(), 54u);
    const std::string dib = bmp.substr(14);
    const std::string text = "words";
    auto le = [](std::uint32_t v, int bytes) {
      std::string out;
      for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
      return out;
    };
    // Windows 3.x: a CF_TEXT entry, then CF_DIB; entries of 89 bytes.
    std::string old_file = le(0xC350, 2) + le(2, 2);
    const std::size_t old_data = 4 + 2 * 89;
    old_file += le(1, 2) + le(text.size(), 4) + le(old_data, 4) + std::string(79, '\0');
    old_file += le(8, 2) + le(dib.size(), 4) + le(old_data + text.size(), 4) + std::string(79, '\0');
    old_file += text + dib;
    // Windows NT: 32-bit format numbers and wide names, 170 bytes.
    std::string nt_file = le(0xC351, 2) + le(2, 2);
    const std::size_t nt_data = 4 + 2 * 170;
    nt_file += le(1, 4) + le(text.size(), 4) + le(nt_data, 4) + std::string(158, '\0');
    nt_file += le(8, 4) + le(dib.size(), 4) + le(nt_data + text.size(), 4) + std::string(158, '\0');
    nt_file += text + dib;
    const PeerPixels peer = PeerRead(folder_ / "x.bmp");
    for (const std::string* file : {&old_file, &nt_file}) {
      const std::string path = folder_ / "x.clp";
      ASSERT_TRUE(platform::WriteFileAtomically(path, *file));
      Status status;
      const OpenedImage opened = Open(path, &status);
      ASSERT_EQ(status, kOk);
      EXPECT_EQ(opened.code, kCodeClp);
      EXPECT_EQ(opened.info.width, kWidth);
      EXPECT_EQ(opened.info.sub_type, 1);  // a DIB
      EXPECT_EQ(Differences(opened.image, peer), 0);
      // Saved again: one CF_DIB entry holding the picture as it is.
      ASSERT_EQ(Save(folder_ / "y.clp", opened.image, 2, 0), kOk);
      const std::string saved = ReadFile(folder_ / "y.clp");
      EXPECT_EQ(saved.substr(0, 6), le(0xC350, 2) + le(1, 2) + le(8, 2));
      EXPECT_EQ(saved.substr(4 + 89), std::string(reinterpret_cast<const char*>(opened.image.data()), opened.image.size()));
    }
  }
}

// No program we can run reads or writes Microsoft Paint files: both
// versions are put together here from their layout.
TEST(MicrosoftPaintFiles, BothVersionsReadBitByBitAndSavesReadBack) {
  auto words = [](std::initializer_list<std::uint16_t> values) {
    std::string out;
    for (std::uint16_t v : values) platform::AppendU16(out, v);
    return out;
  };
  auto header = [&](std::uint16_t k1, std::uint16_t k2, std::uint16_t width, std::uint16_t height) {
    const std::uint16_t check = k1 ^ k2 ^ width ^ height ^ 1 ^ 1 ^ 1 ^ 1 ^ 1 ^ 1;
    return words({k1, k2, width, height, 1, 1, 1, 1, 0, 0, 1, 1, check, 0, 0, 0});
  };
  struct Case {
    std::string bytes;
    std::uint32_t width, height;
    std::vector<std::string> rows;  // '1' white, '0' black
  };
  const Case cases[] = {
      {header(0x6144, 0x4D6E, 10, 3) + std::string("\xFF\xC0\x00\x00\xAA\x80", 6), 10, 3,
       {"1111111111", "0000000000", "1010101010"}},
      {header(0x694C, 0x536E, 20, 2) + words({3, 4}) + std::string("\x00\x03\xF0\x03\x12\x34\x56", 7), 20, 2,
       {"11110000111100001111", "00010010001101000101"}},
  };
  for (const Case& c : cases) {
    DecodedImage decoded;
    ASSERT_EQ(DecodeMSP(c.bytes, &decoded), kOk);
    ASSERT_EQ(LayoutOf(decoded.image).width, c.width);
    ASSERT_EQ(LayoutOf(decoded.image).height, c.height);
    auto pixels = [&](const HDIB& image) {
      std::vector<std::string> rows;
      for (std::uint32_t y = 0; y < c.height; ++y) {
        rows.emplace_back();
        for (std::uint32_t x = 0; x < c.width; ++x) rows.back() += GetDIBPixelColor(x, y, image) == 0xFFFFFF ? '1' : '0';
      }
      return rows;
    };
    EXPECT_EQ(pixels(decoded.image), c.rows);
    std::string saved;
    ASSERT_EQ(EncodeMSP(decoded.image, &saved), kOk);
    EXPECT_EQ(saved.substr(0, 4), "LinS");
    std::uint16_t check = 0;
    for (int i = 0; i < 13; ++i) check ^= ReadLe16(reinterpret_cast<const std::uint8_t*>(saved.data()) + 2 * i);
    EXPECT_EQ(check, 0);
    DecodedImage back;
    ASSERT_EQ(DecodeMSP(saved, &back), kOk);
    EXPECT_EQ(pixels(back.image), c.rows);
  }
}

// Grey and colour GEM images no peer here writes: eight planes of grey
// levels go out and come back, and a four-plane file with its "XIMG"
// palette, put together from the layout, takes the palette's colours.
TEST(GemImages, GreyPlanesAndTheExtendedPalette) {
  HDIB grey;
  ASSERT_EQ(CreateDIB(&grey, 21, 5, 8, true, 0, 0, 0), kOk);
  for (std::uint32_t y = 0; y < 5; ++y)
    for (std::uint32_t x = 0; x < 21; ++x) DibAccess(grey).row(y)[x] = static_cast<std::uint8_t>(x * 12 + y);
  std::string bytes;
  ASSERT_EQ(EncodeIMG(grey, &bytes), kOk);
  DecodedImage back;
  ASSERT_EQ(DecodeIMG(bytes, &back), kOk);
  for (std::uint32_t y = 0; y < 5; ++y)
    for (std::uint32_t x = 0; x < 21; ++x) ASSERT_EQ(GetDIBPixelColor(x, y, back.image), GetDIBPixelColor(x, y, grey));

  std::string ximg;
  auto word = [&](std::uint16_t v) { platform::AppendBe16(ximg, v); };
  for (std::uint16_t v : {1, 11 + 3 * 16, 4, 2, 353, 353, 8, 2}) word(v);
  ximg += "XIMG";
  word(0);  // RGB
  for (int i = 0; i < 16; ++i) {
    word(static_cast<std::uint16_t>(i * 1000 / 15));
    word(static_cast<std::uint16_t>(1000 - i * 1000 / 15));
    word(500);
  }
  // One scanline repeated twice; plane k gives bit k of each pixel's index.
  ximg += std::string("\x00\x00\xFF\x02", 4);
  ximg += std::string("\x80\x01\xF0", 3);  // plane 0: 1111 0000
  ximg += std::string("\x80\x01\xCC", 3);  // plane 1: 1100 1100
  ximg += std::string("\x01", 1);            // plane 2: clear
  ximg += std::string("\x81", 1);            // plane 3: set
  DecodedImage colour;
  ASSERT_EQ(DecodeIMG(ximg, &colour), kOk);
  ASSERT_EQ(LayoutOf(colour.image).height, 2u);
  const int expected[8] = {8 + 3, 8 + 3, 8 + 1, 8 + 1, 8 + 2, 8 + 2, 8, 8};
  for (std::uint32_t y = 0; y < 2; ++y)
    for (std::uint32_t x = 0; x < 8; ++x) {
      const int i = expected[x];
      const std::uint32_t r = i * 1000 / 15 * 255 / 1000, g = (1000 - i * 1000 / 15) * 255 / 1000, b = 500 * 255 / 1000;
      EXPECT_EQ(GetDIBPixelColor(x, y, colour.image), r | g << 8 | b << 16) << x;
    }
}

// The packing codes our writer does not use, a file of vectors only and an
// empty one of the 6.0 form, put together from the layout.
TEST(WordPerfectGraphics, PackingCodesVectorsAndTheNewerForm) {
  auto header = [](char major) { return std::string("\xFFWPC\x10\0\0\0\x01\x16", 10) + major + std::string(5, '\0'); };
  // 16 x 3 pixels of 1 bit: row 0 is 0x80 0x02 (two bytes of 0xFF), rows 1
  // and 2 a literal row 0x0F 0xF0 and the row again (0 0x01).
  const std::string bitmap = std::string("\x10\0\x03\0\x01\0\x4B\0\x4B\0", 10) +
                             std::string("\x80\x02\x02\x0F\xF0\x00\x01", 7);
  const std::string map = std::string("\0\0\x02\0", 4) + std::string("\0\0\0\xFF\xFF\xFF", 6);
  const std::string file = header(1) + std::string("\x0F\x06\x01\0\0\0\0\0", 8) + "\x0E" +
                           static_cast<char>(map.size()) + map + "\x0B" + static_cast<char>(bitmap.size()) + bitmap +
                           std::string("\x10\0", 2);
  DecodedImage decoded;
  ASSERT_EQ(DecodeWPG(file, &decoded), kOk);
  const char* rows[] = {"1111111111111111", "0000111111110000", "0000111111110000"};
  for (std::uint32_t y = 0; y < 3; ++y)
    for (std::uint32_t x = 0; x < 16; ++x)
      EXPECT_EQ(GetDIBPixelColor(x, y, decoded.image), rows[y][x] == '1' ? 0xFFFFFFu : 0u) << x << "," << y;
  ImageFileInfoRecord info;
  ASSERT_EQ(InfoWPG(file, &info), kOk);
  EXPECT_EQ(info.sub_type, 50);
  // A line and nothing else.
  const std::string vectors = header(1) + std::string("\x05\x08", 2) + std::string(8, '\0') + std::string("\x10\0", 2);
  EXPECT_EQ(DecodeWPG(vectors, &decoded), kWordPerfectVector);
  EXPECT_TRUE(decoded.image.empty());
  // One of the 6.0 form without a picture or vectors is not a picture file.
  const std::string newer = header(2) + std::string(16, '\0');
  EXPECT_EQ(DecodeWPG(newer, &decoded), kWrongKind);
  EXPECT_EQ(InfoWPG(newer, &info), kWrongKind);
}

// Ghostscript renders each EPS sub-type at 72 dots per inch, a sample a
// pixel: the same pixels, grey for the black-and-white sub-types.
TEST_F(RareFormatPeers, EpsPicturesRenderToTheirPixels) {
  if (!HasProgram("/usr/bin/gs")) GTEST_SKIP() << "ghostscript is needed";
  const OpenedImage& source = source_;
  HDIB bilevel;
  ASSERT_EQ(OrderedDither2(source.image, &bilevel, 0), kOk);
  auto render = [&](const std::string& path) {
    return ReadPnm(RunCommand("/usr/bin/gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r72 -dEPSCrop "
                              "-sOutputFile=- " + path));
  };
  for (int sub_type : {0, 1, 2, 3}) {
    SCOPED_TRACE(sub_type);
    const std::string path = folder_ / ("p" + std::to_string(sub_type) + ".eps");
    ASSERT_EQ(Save(path, source.image, 5, sub_type), kOk);
    const PeerPixels peer = render(path);
    if (sub_type >= 2) {
      EXPECT_EQ(Differences(source.image, peer), 0);
    } else {
      HDIB grey;
      ASSERT_EQ(CreateDIB(&grey, kWidth, kHeight, 8, true, 0, 0, 0), kOk);
      for (std::uint32_t y = 0; y < kHeight; ++y)
        for (std::uint32_t x = 0; x < kWidth; ++x) {
          const std::uint32_t c = GetDIBPixelColor(x, y, source.image);
          DibAccess(grey).row(y)[x] = GreyLevel(c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF);
        }
      EXPECT_EQ(Differences(grey, peer), 0);
    }
    // With a preview, the binary header and a TIFF picture of the image.
    const std::string bytes = ReadFile(path);
    EXPECT_EQ(bytes.substr(0, 4) == "\xC5\xD0\xD3\xC6", sub_type % 2 == 1);
  }
  const std::string path = folder_ / "b.eps";
  ASSERT_EQ(Save(path, bilevel, 5, 0), kOk);
  EXPECT_EQ(Differences(bilevel, render(path)), 0);
}

// libwmf draws the metafiles we write, a unit a pixel, to the picture: it
// resamples the bitmap onto a grid a pixel narrower, so each pixel it draws
// lies within the levels of the picture's pixels around the same place.
TEST_F(RareFormatPeers, MetafilesDrawTheirPicture) {
  if (!HasProgram("/usr/bin/wmf2gd")) GTEST_SKIP() << "libwmf-bin is needed";
  const OpenedImage& source = source_;
  HDIB palette;
  ASSERT_EQ(OrderedDither2(source.image, &palette, 2), kOk);
  for (const HDIB* image : {static_cast<const HDIB*>(&source.image), static_cast<const HDIB*>(&palette)}) {
    const std::string path = folder_ / "p.wmf";
    ASSERT_EQ(Save(path, *image, 27, 0), kOk);
    ASSERT_TRUE(Peer("wmf2gd -t png -o p.png p.wmf"));
    const PeerPixels peer = PeerRead(folder_ / "p.png");
    ASSERT_EQ(peer.width, kWidth);
    ASSERT_EQ(peer.height, kHeight);
    int outside = 0;
    for (std::uint32_t y = 0; y < kHeight; ++y)
      for (std::uint32_t x = 0; x < kWidth; ++x) {
        const auto* drawn = reinterpret_cast<const std::uint8_t*>(peer.data.data()) + (y * kWidth + x) * 3;
        for (int k = 0; k < 3; ++k) {
          int low = 255, high = 0;
          for (std::uint32_t v = y ? y - 1 : 0; v <= std::min(y + 1, kHeight - 1); ++v)
            for (std::uint32_t u = x ? x - 1 : 0; u <= std::min(x + 1, kWidth - 1); ++u) {
              const int level = GetDIBPixelColor(u, v, *image) >> (8 * k) & 0xFF;
              low = std::min(low, level);
              high = std::max(high, level);
            }
          outside += drawn[k] < low - 1 || drawn[k] > high + 1;
        }
      }
    EXPECT_EQ(outside, 0);
  }
}

// A metafile of a red line, written from the layout, opens at the size the
// settings ask for and draws its line where libwmf's own renderer draws it.
TEST_F(RareFormatPeers, MetafilesOpenAtTheAskedSize) {
  if (!HasProgram("/usr/bin/wmf2gd")) GTEST_SKIP() << "libwmf-bin is needed";
  std::string records;
  auto record = [&](std::uint16_t function, std::initializer_list<std::uint16_t> words) {
    platform::AppendU32(records, static_cast<std::uint32_t>(3 + words.size()));
    platform::AppendU16(records, function);
    for (std::uint16_t w : words) platform::AppendU16(records, w);
  };
  record(0x020B, {0, 0});                  // window origin
  record(0x020C, {100, 100});              // window extent
  record(0x02FA, {0, 1, 0, 0x00FF, 0});    // a solid red pen of width 1
  record(0x012D, {0});                     // selected
  record(0x0214, {10, 10});                // move to (10, 10)
  record(0x0213, {50, 90});                // line to (90, 50)
  record(0x0000, {});
  std::string file;
  platform::AppendU32(file, 0x9AC6CDD7);
  for (std::uint16_t v : {0, 0, 0, 100, 100, 72}) platform::AppendU16(file, v);
  platform::AppendU32(file, 0);
  std::uint16_t checksum = 0;
  for (std::size_t i = 0; i < 20; i += 2) checksum ^= platform::LoadU16At(file, i);
  platform::AppendU16(file, checksum);
  for (std::uint16_t v : {1, 9, 0x0300}) platform::AppendU16(file, v);
  platform::AppendU32(file, static_cast<std::uint32_t>(9 + records.size() / 2));
  platform::AppendU16(file, 1);
  platform::AppendU32(file, 8);
  platform::AppendU16(file, 0);
  file += records;
  ASSERT_TRUE(platform::WriteFileAtomically(folder_ / "line.wmf", file));
  profile_.WriteInt("Format", "WMF_Width", 100);
  profile_.WriteInt("Format", "WMF_Height", 100);
  Status status;
  const OpenedImage opened = Open(folder_ / "line.wmf", &status);
  ASSERT_EQ(status, kOk);
  EXPECT_EQ(opened.info.sub_type, 1);  // placeable
  ASSERT_TRUE(Peer("wmf2gd -t png -o line.png line.wmf"));
  const PeerPixels peer = PeerRead(folder_ / "line.png");
  ASSERT_EQ(peer.width, 100u);
  ASSERT_EQ(peer.height, 100u);
  // Every red pixel of one has a red pixel of the other within a pixel.
  auto red_in_peer = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= 100 || y >= 100) return false;
    const auto* p = reinterpret_cast<const std::uint8_t*>(peer.data.data()) + (y * 100 + x) * 3;
    return p[0] > 128 && p[1] < 128 && p[2] < 128;
  };
  auto red_in_ours = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= 100 || y >= 100) return false;
    const std::uint32_t c = GetDIBPixelColor(x, y, opened.image);
    return (c & 0xFF) > 128 && (c >> 8 & 0xFF) < 128 && (c >> 16 & 0xFF) < 128;
  };
  int ours = 0, strays = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      auto near = [&](auto red) {
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if (red(x + dx, y + dy)) return true;
        return false;
      };
      if (red_in_ours(x, y)) {
        ++ours;
        strays += !near(red_in_peer);
      }
      if (red_in_peer(x, y)) strays += !near(red_in_ours);
    }
  EXPECT_GE(ours, 70);  // the line is drawn, about 80 pixels long
  EXPECT_EQ(strays, 0);
  EXPECT_EQ(GetDIBPixelColor(90, 10, opened.image), 0xFFFFFFu);  // the page is white
}

TEST(RareFormatDamage, DamagedFilesGiveStatusesAndNoPicture) {
  HDIB rgb;
  ASSERT_EQ(CreateDIB(&rgb, 40, 30, 24, false, 10, 200, 30), kOk);
  DibAccess(rgb).row(5)[7] = 99;
  HDIB palette;
  ASSERT_EQ(CreateDIB(&palette, 40, 30, 8, false, 0, 0, 0), kOk);
  DibAccess(palette).row(3)[4] = 77;
  using Decoder = Status (*)(std::string_view, DecodedImage*);
  struct Encoded {
    const char* name;
    Decoder decode;
    std::string bytes;
    std::size_t trailer;  // bytes after the data, cut first
  };
  std::vector<Encoded> files;
  std::string bytes;
  for (bool packed : {true, false}) {
    ASSERT_EQ(EncodeTGA(rgb, nullptr, 24, packed, &bytes), kOk);
    files.push_back({"a.tga", DecodeTGA, bytes, 26});
    ASSERT_EQ(EncodeTGA(palette, nullptr, 8, packed, &bytes), kOk);
    files.push_back({"b.tga", DecodeTGA, bytes, 26});
    ASSERT_EQ(EncodeRAS(rgb, packed, &bytes), kOk);
    files.push_back({"a.ras", DecodeRAS, bytes, 0});
    ASSERT_EQ(EncodeRAS(palette, packed, &bytes), kOk);
    files.push_back({"b.ras", DecodeRAS, bytes, 0});
  }
  HDIB page;
  ASSERT_EQ(CreateDIB(&page, 576, 720, 1, false, 0, 0, 0), kOk);
  DibAccess(page).row(100)[3] = 0x5A;
  for (bool headerless : {true, false}) {
    ASSERT_EQ(EncodeMAC(page, headerless, &bytes), kOk);
    files.push_back({"a.mac", DecodeMAC, bytes, headerless ? 0u : 128u});
  }
  for (bool packed : {true, false}) {
    ASSERT_EQ(EncodeIFF(palette, packed, &bytes), kOk);
    files.push_back({"b.iff", DecodeIFF, bytes, 0});
  }
  ASSERT_EQ(EncodePSD(rgb, false, &bytes), kOk);
  files.push_back({"a.psd", DecodePSD, bytes, 0});
  ASSERT_EQ(EncodePSD(palette, false, &bytes), kOk);
  files.push_back({"b.psd", DecodePSD, bytes, 0});
  HDIB bilevel;
  ASSERT_EQ(OrderedDither2(rgb, &bilevel, 0), kOk);
  ASSERT_EQ(EncodeMSP(bilevel, &bytes), kOk);
  files.push_back({"a.msp", DecodeMSP, bytes, 0});
  ASSERT_EQ(EncodeIMG(bilevel, &bytes), kOk);
  files.push_back({"a.img", DecodeIMG, bytes, 0});
  ASSERT_EQ(EncodePICT(rgb, &bytes), kOk);
  files.push_back({"a.pct", DecodePICT, bytes, 0});
  ASSERT_EQ(EncodePICT(palette, &bytes), kOk);
  files.push_back({"b.pct", DecodePICT, bytes, 0});
  for (int version : {50, 51}) {
    ASSERT_EQ(EncodeWPG(palette, version, 75, &bytes), kOk);
    files.push_back({"a.wpg", DecodeWPG, bytes, 2});  // the end record goes first
  }
  ASSERT_EQ(EncodeCLP(rgb, &bytes), kOk);
  files.push_back({"a.clp", DecodeCLP, bytes, 0});
  ASSERT_EQ(EncodePCX(rgb, 5, 150, &bytes), kOk);
  files.push_back({"a.pcx", DecodePCX, bytes, 0});
  ASSERT_EQ(EncodePCX(palette, 5, 150, &bytes), kOk);
  files.push_back({"b.pcx", DecodePCX, bytes, 0});
  for (const Encoded& f : files) {
    SCOPED_TRACE(f.name);
    for (std::size_t keep : {f.bytes.size() / 2, std::size_t{20}, std::size_t{5}}) {
      DecodedImage decoded;
      const Status status = f.decode(std::string_view(f.bytes).substr(0, std::min(keep, f.bytes.size() - f.trailer)), &decoded);
      EXPECT_TRUE(status == kReadError || status == kWrongKind) << keep << ": " << status;
      EXPECT_TRUE(decoded.image.empty());
    }
  }
  // Headers of 65,535 x 65,535 pixels over a few bytes are refused before
  // the picture is made: as too large, beyond the one limit of every reader
  // (the Microsoft Paint picture of one bit a pixel stays within it, and is
  // damaged).
  std::string tga(18 + 40, '\0');
  tga[2] = 10;
  tga[12] = tga[13] = tga[14] = tga[15] = '\xFF';
  tga[16] = 24;
  DecodedImage decoded;
  EXPECT_EQ(DecodeTGA(tga, &decoded), kBadArgument);
  std::string big(128 + 40, '\xFF');
  big[0] = 0x0A;
  big[1] = 5;
  big[2] = 1;
  big[3] = 8;
  big[4] = big[5] = big[6] = big[7] = 0;
  big[8] = big[10] = '\xFE';  // 65,535 a side
  big[65] = 3;
  EXPECT_EQ(DecodePCX(big, &decoded), kBadArgument);
  EXPECT_TRUE(decoded.image.empty());
  std::string ras(32 + 40, '\x80');
  const unsigned char ras_header[32] = {0x59, 0xA6, 0x6A, 0x95, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF,
                                        0, 0, 0, 24,   0, 0, 0, 0,       0, 0, 0, 2,       0, 0, 0, 0};
  std::memcpy(ras.data(), ras_header, 32);
  EXPECT_EQ(DecodeRAS(ras, &decoded), kBadArgument);
  EXPECT_TRUE(decoded.image.empty());
  std::string psd = std::string("8BPS\0\1", 6) + std::string(6, '\0') + std::string("\0\3\0\0\xFF\xFF\0\0\xFF\xFF\0\x08\0\3", 14) +
                    std::string(12, '\0');
  for (char compression : {'\0', '\1'}) {
    EXPECT_EQ(DecodePSD(psd + '\0' + compression + std::string(40, '\x81'), &decoded), kBadArgument);
    EXPECT_TRUE(decoded.image.empty());
  }
  std::string iff = std::string("FORM\0\0\1\0ILBMBMHD\0\0\0\x14\xFF\xFF\xFF\xFF", 24) + std::string(4, '\0') +
                    std::string("\x08\0\1\0", 4) + std::string(8, '\0') + std::string("BODY\0\0\0\x40", 8) +
                    std::string(64, '\x81');
  EXPECT_EQ(DecodeIFF(iff, &decoded), kBadArgument);
  EXPECT_TRUE(decoded.image.empty());
  std::string msp = std::string("LinS\xFF\xFF\xFF\xFF", 8) + std::string(24, '\0') + std::string(40, '\0');
  EXPECT_EQ(DecodeMSP(msp, &decoded), kReadError);
  EXPECT_TRUE(decoded.image.empty());
  // A metafile's bitmap whose header claims billions of colours is refused
  // before the player would allocate them (found by fuzzing).
  std::string wmf;
  ASSERT_EQ(EncodeWMF(rgb, &wmf), kOk);
  const std::size_t dib_at = 22 + 18 + 10 + 10 + 6 + 22;
  ASSERT_EQ(ReadLe32(reinterpret_cast<const std::uint8_t*>(wmf.data()) + dib_at), 40u);
  EXPECT_EQ(DecodeWMF(wmf, 64, 48, &decoded), kOk);
  std::string huge_table = wmf;
  WriteLe32(reinterpret_cast<std::uint8_t*>(huge_table.data()) + dib_at + 32, 0xC890F0A0);
  EXPECT_EQ(DecodeWMF(huge_table, 64, 48, &decoded), kReadError);
  EXPECT_TRUE(decoded.image.empty());
  // And one whose header gives no size of its own.
  std::string no_size = wmf;
  WriteLe32(reinterpret_cast<std::uint8_t*>(no_size.data()) + dib_at, 0);
  EXPECT_EQ(DecodeWMF(no_size, 64, 48, &decoded), kReadError);
  // Also behind a record of no function that is not the end.
  std::string behind = huge_table.substr(0, 22 + 18) + std::string("\x05\0\0\0\0\0\0\0\0\0", 10) +
                       huge_table.substr(22 + 18);
  EXPECT_EQ(DecodeWMF(behind, 64, 48, &decoded), kReadError);
  // So is a header naming a largest record of gigabytes.
  WriteLe32(reinterpret_cast<std::uint8_t*>(wmf.data()) + 22 + 12, 0x4200005E);
  EXPECT_EQ(DecodeWMF(wmf, 64, 48, &decoded), kReadError);
  // Kinds none of the formats has.
  tga[2] = 4;
  EXPECT_EQ(DecodeTGA(tga, &decoded), kWrongKind);
  big[3] = 3;
  EXPECT_EQ(DecodePCX(big, &decoded), kWrongKind);
  ras[15] = 4;
  EXPECT_EQ(DecodeRAS(ras, &decoded), kWrongKind);
}

}  // namespace
}  // namespace imageeditor
