// Dr. Halo, Photo CD, PC Paint, CompuServe RLE and WordPerfect 6.0 files:
// what the peers write opens to the pixels they read, what our encoders
// write they read back, and files put together from each format's layout
// open to the pixels the layout gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "imageeditor/dib.h"
#include "imageeditor/formats/dib_ops.h"
#include "imageeditor/formats/format_library.h"
#include "imageeditor/image_window_dialogs.h"
#include "imageeditor/open_image.h"
#include "imageeditor/pcd_size_dialog.h"
#include "imageeditor/save_image.h"
#include "imageeditor/tests/peer_tools.h"
#include "ui/command_dialog.h"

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

std::string Words(std::initializer_list<std::uint32_t> values) {
  std::string out;
  for (std::uint32_t v : values) platform::AppendU16(out, static_cast<std::uint16_t>(v));
  return out;
}

// Rows of '0'..'9' and 'a'..'f': the palette index of each pixel.
std::vector<std::string> Indices(const HDIB& image) {
  const DibLayout layout = LayoutOf(image);
  std::vector<std::string> rows;
  for (std::uint32_t y = 0; y < layout.height; ++y) {
    rows.emplace_back();
    for (std::uint32_t x = 0; x < layout.width; ++x) {
      int index = -1;
      GetDIBPixelColor(x, y, image, &index);
      rows.back() += "0123456789abcdef"[index & 15];
    }
  }
  return rows;
}

class OldFormats : public ::testing::Test {
 protected:
  void SetUp() override {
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
    ASSERT_EQ(OrderedDither2(source_.image, &palette_, 2), kOk);
    ASSERT_EQ(OrderedDither2(source_.image, &sixteen_, 1), kOk);
    ASSERT_EQ(OrderedDither2(source_.image, &bilevel_, 0), kOk);
  }
  bool Peer(const std::string& command) {
    int status = 0;
    RunCommand("cd " + folder_.path().string() + " && " + command + " 2>/dev/null", &status);
    return status == 0;
  }
  PeerPixels MagickRead(const std::string& path) {
    return ReadPnm(RunCommand("/usr/bin/convert " + path + " -depth 8 ppm:- 2>/dev/null"));
  }
  OpenedImage Open(const std::string& path, Status* status) { return testing::OpenWith(profile_, path, status); }
  Status Save(const std::string& path, const HDIB& image, int format, int sub_type) {
    return testing::SaveWith(profile_, path, image, format, sub_type);
  }
  static bool HasMagick() { return HasProgram("/usr/bin/convert"); }

  ScratchFolder folder_;
  platform::SettingsStore store_;
  platform::Profile profile_{store_, "Software\\Test\\QRX"};
  OpenedImage source_;
  HDIB palette_, sixteen_, bilevel_;
};

// --- Dr. Halo

TEST_F(OldFormats, DrHaloPicturesGoOutWithTheirPaletteFileAndImageMagickReadsThem) {
  if (!HasMagick()) GTEST_SKIP() << "ImageMagick is needed";
  ASSERT_EQ(Save(folder_ / "p.cut", palette_, 3, 0), kOk);
  ASSERT_TRUE(std::filesystem::exists(folder_ / "p.pal"));
  EXPECT_EQ(Differences(palette_, MagickRead(folder_ / "p.cut")), 0);
  Status status;
  const OpenedImage back = Open(folder_ / "p.cut", &status);
  ASSERT_EQ(status, kOk);
  EXPECT_EQ(back.code, kCodeCut);
  EXPECT_EQ(back.sub_type, 0);
  EXPECT_EQ(back.info.compression, 1);
  EXPECT_EQ(back.info.bits_per_plane, 8);
  EXPECT_EQ(Differences(back.image, MagickRead(folder_ / "p.cut")), 0);
  // Upper-case names get an upper-case palette file.
  ASSERT_EQ(Save(folder_ / "Q.CUT", palette_, 3, 0), kOk);
  EXPECT_TRUE(std::filesystem::exists(folder_ / "Q.PAL"));
}

// A picture of two rows (a run, literal bytes, the closing 0) and a palette
// file of 100 entries, of which entry 78 starts a new 512-byte block.
TEST(DrHaloFiles, RowsAndPaletteBlocksFromTheLayout) {
  const std::string picture = Words({5, 2, 0}) + Words({3}) + std::string("\x85\x03\x00", 3) + Words({6}) +
                              std::string("\x03\x01\x02\x04\x82\x63", 6);
  std::string palette = std::string("AH", 2) + Words({0, 0}) + std::string("\x0A\x00", 2) + Words({0, 0, 99, 63, 63, 63}) +
                        std::string(20, '\0');
  for (int i = 0; i < 100; ++i) {
    if (palette.size() % 512 + 6 > 512) palette.resize((palette.size() / 512 + 1) * 512, '\xEE');
    palette += Words({static_cast<std::uint32_t>(i % 64), 63, static_cast<std::uint32_t>(63 - i % 64)});
  }
  DecodedImage decoded;
  ASSERT_EQ(DecodeCUT(picture, palette, &decoded), kOk);
  ASSERT_EQ(LayoutOf(decoded.image).width, 5u);
  std::vector<int> indices;
  for (std::uint32_t y = 0; y < 2; ++y)
    for (std::uint32_t x = 0; x < 5; ++x) {
      int index = 0;
      GetDIBPixelColor(x, y, decoded.image, &index);
      indices.push_back(index);
    }
  EXPECT_EQ(indices, (std::vector<int>{3, 3, 3, 3, 3, 1, 2, 4, 99, 99}));
  auto level = [](std::uint32_t v) { return (v * 255 + 31) / 63; };
  const std::uint32_t expected = level(99 % 64) | 255u << 8 | level(63 - 99 % 64) << 16;
  EXPECT_EQ(GetDIBPixelColor(3, 1, decoded.image), expected);  // entry 99, past the block's end
  // Without its palette file the indices are grey levels; a file that is
  // not a palette file is refused.
  ASSERT_EQ(DecodeCUT(picture, {}, &decoded), kOk);
  EXPECT_EQ(GetDIBPixelColor(0, 0, decoded.image), 0x030303u);
  EXPECT_EQ(DecodeCUT(picture, "not a palette file at all, no header here", &decoded), kNotAPalette);
  EXPECT_TRUE(decoded.image.empty());
}

// --- Photo CD

// A pack of the three base pictures: luma rising with the row pair, the
// chroma constant in each band of eight pairs.
std::string MakePhotoCd(int turn) {
  std::string pcd(96 * 0x800 + 768 * 512 * 3 / 2, '\0');
  pcd.replace(0x800, 7, "PCD_IPI");
  pcd[0xE02] = static_cast<char>(turn);
  const struct { std::uint32_t width, height; std::size_t offset; } bases[] = {
      {192, 128, 4 * 0x800}, {384, 256, 23 * 0x800}, {768, 512, 96 * 0x800}};
  for (const auto& b : bases)
    for (std::uint32_t pair = 0; pair < b.height / 2; ++pair) {
      char* row = pcd.data() + b.offset + pair * b.width * 3;
      const std::uint32_t band = pair / (b.height / 16);  // eight bands down the picture
      for (std::uint32_t x = 0; x < 2 * b.width; ++x)
        row[x] = static_cast<char>(40 + (x % b.width) * 150 / b.width + (pair * 128 / b.height) % 8);
      for (std::uint32_t x = 0; x < b.width / 2; ++x) {
        row[2 * b.width + x] = static_cast<char>(156 + (band % 4) * 12 - 18);
        row[2 * b.width + b.width / 2 + x] = static_cast<char>(137 + (band / 4) * 12 - 6);
      }
    }
  return pcd;
}

TEST_F(OldFormats, PhotoCdBasePicturesOpenAsImageMagickReadsThem) {
  if (!HasMagick()) GTEST_SKIP() << "ImageMagick is needed";
  const struct {
    int turn, load_size;
    std::uint32_t width, height;
    const char* magick_size;
  } cases[] = {
      {0, 0, 192, 128, "192x128"}, {0, 1, 384, 256, "384x256"}, {0, 2, 768, 512, "768x512"},
      {1, 0, 128, 192, "192x128"}, {3, 1, 256, 384, "384x256"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.load_size);
    SCOPED_TRACE(c.turn);
    const std::string path = folder_ / ("t" + std::to_string(c.turn) + ".pcd");
    ASSERT_TRUE(platform::WriteFileAtomically(path, MakePhotoCd(c.turn)));
    profile_.WriteInt("Format", "PCD_LoadSize", c.load_size);
    Status status;
    const OpenedImage opened = Open(path, &status);
    ASSERT_EQ(status, kOk);
    EXPECT_EQ(opened.code, kCodePcd);
    EXPECT_EQ(LayoutOf(opened.image).width, c.width);
    EXPECT_EQ(LayoutOf(opened.image).height, c.height);
    const PeerPixels peer =
        ReadPnm(RunCommand(std::string("/usr/bin/convert -size ") + c.magick_size + " " + path + " -depth 8 ppm:-"));
    // ImageMagick maps the levels through a table of its own, which keeps
    // within two levels of the straight scale used here, and interpolates
    // the chroma between the bands, whose edges are left out.
    int largest = 0;
    for (std::uint32_t y = 0; y < c.height; ++y)
      for (std::uint32_t x = 0; x < c.width; ++x) {
        const std::uint32_t stored_y = c.turn == 0 ? y : c.turn == 1 ? x : c.width - 1 - x;
        const std::uint32_t base_height = c.turn == 0 ? c.height : c.width;
        const std::uint32_t pairs = base_height / 16, pair = stored_y / 2 % pairs;
        if (pair == 0 || pair == pairs - 1) continue;
        const std::uint32_t ours = GetDIBPixelColor(x, y, opened.image);
        const auto* p = reinterpret_cast<const std::uint8_t*>(peer.data.data()) + (y * c.width + x) * 3;
        for (int k = 0; k < 3; ++k) largest = std::max(largest, std::abs(static_cast<int>(ours >> (8 * k) & 0xFF) - p[k]));
      }
    ASSERT_EQ(peer.width, c.width);
    EXPECT_LE(largest, 3);
  }
  // The two larger sizes are the base picture enlarged; "ask" opens the base.
  const std::string path = folder_ / "t0.pcd";
  ASSERT_TRUE(platform::WriteFileAtomically(path, MakePhotoCd(0)));
  for (const auto& [load_size, width] : {std::pair{3, 1536u}, std::pair{5, 768u}}) {
    profile_.WriteInt("Format", "PCD_LoadSize", load_size);
    Status status;
    const OpenedImage opened = Open(path, &status);
    ASSERT_EQ(status, kOk);
    EXPECT_EQ(LayoutOf(opened.image).width, width);
  }
}

TEST_F(OldFormats, PhotoCdPacksImageMagickWritesOpenAtTheirSizeAndTurn) {
  if (!HasMagick()) GTEST_SKIP() << "ImageMagick is needed";
  ASSERT_TRUE(Peer("convert -size 40x60 xc:gray50 tall.pcd && convert -size 60x40 xc:gray50 wide.pcd"));
  for (const auto& [file, width, height] : {std::tuple{"tall.pcd", 512u, 768u}, std::tuple{"wide.pcd", 768u, 512u}}) {
    SCOPED_TRACE(file);
    ImageFileInfoRecord info;
    ASSERT_EQ(GetImageFileInfo(FormatRegistry::BuiltIn(), folder_ / file, &info, 0), kOk);
    EXPECT_EQ(info.width, width);
    EXPECT_EQ(info.height, height);
    EXPECT_EQ(info.bits_per_plane, 24);
    profile_.WriteInt("Format", "PCD_LoadSize", 2);
    Status status;
    const OpenedImage opened = Open(folder_ / file, &status);
    ASSERT_EQ(status, kOk);
    const PeerPixels peer = MagickRead(folder_ / file);
    EXPECT_EQ(peer.width, width);
    const int largest = LargestDifference(opened.image, peer);
    EXPECT_GE(largest, 0);
    EXPECT_LE(largest, 3);
  }
}

// "PCD_LoadSize" 5 asks for the size with the "PCDSIZE" dialog, which
// shows the base size ticked; its Cancel opens nothing.
TEST(PhotoCdFiles, TheSizeDialogChoosesTheSizeAndCancels) {
  const std::string pcd = MakePhotoCd(0);
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\Test\\QRX");
  profile.WriteInt("Format", "PCD_LoadSize", 5);
  DialogRawOptionsPrompt prompt;
  bool base_ticked = false;
  for (const auto& [button, width] : {std::pair{CPcdSizeDlg::kBase4, 384u}, std::pair{CPcdSizeDlg::kBase16, 192u}}) {
    ui::SetModalRunner([&, button = button](ui::DialogModel& model) {
      auto& dialog = static_cast<CPcdSizeDlg&>(model);
      dialog.Open();
      EXPECT_EQ(dialog.Template().caption, "ﾌｫﾄCD のｻｲｽﾞ");
      base_ticked = dialog.Checked(CPcdSizeDlg::kBase);
      dialog.UserSetChecked(button, true);
      EXPECT_FALSE(dialog.Checked(CPcdSizeDlg::kBase));
      dialog.PressButton(1);
      return dialog.result();
    });
    OpenedImage opened;
    ASSERT_EQ(DecodeImageBytes(FormatRegistry::BuiltIn(), profile, &prompt, "a.pcd", pcd, 0, &opened), kOk);
    EXPECT_TRUE(base_ticked);
    EXPECT_EQ(LayoutOf(opened.image).width, width);
  }
  ui::SetModalRunner([](ui::DialogModel& dialog) {
    dialog.Open();
    dialog.PressButton(2);
    return dialog.result();
  });
  OpenedImage opened;
  EXPECT_EQ(DecodeImageBytes(FormatRegistry::BuiltIn(), profile, &prompt, "a.pcd", pcd, 0, &opened), kCancelled);
  EXPECT_TRUE(opened.image.empty());
  ui::SetModalRunner(nullptr);
}

// --- PC Paint

TEST_F(OldFormats, PcPaintPicturesOfEachDepthGoOutAndComeBack) {
  for (const HDIB* image : {&palette_, &sixteen_, &bilevel_}) {
    const DibLayout layout = LayoutOf(*image);
    SCOPED_TRACE(layout.bits);
    const std::string path = folder_ / "p.pic";
    ASSERT_EQ(Save(path, *image, 18, 0), kOk);
    Status status;
    const OpenedImage back = Open(path, &status);
    ASSERT_EQ(status, kOk);
    EXPECT_EQ(back.code, kCodePic);
    EXPECT_EQ(back.info.compression, 1);
    EXPECT_EQ(LayoutOf(back.image).bits, layout.bits);
    // The palette keeps six bits a level.
    for (std::uint32_t y = 0; y < kHeight; ++y)
      for (std::uint32_t x = 0; x < kWidth; ++x) {
        const std::uint32_t a = GetDIBPixelColor(x, y, *image), b = GetDIBPixelColor(x, y, back.image);
        for (int k = 0; k < 3; ++k) ASSERT_LE(std::abs(static_cast<int>(a >> (8 * k) & 0xFF) - static_cast<int>(b >> (8 * k) & 0xFF)), 2);
      }
  }
  // Long runs and runs of the marker byte itself.
  HDIB flat;
  ASSERT_EQ(CreateDIB(&flat, 700, 40, 8, false, 0, 0, 0), kOk);
  for (std::uint32_t y = 0; y < 40; ++y) DibAccess(flat).row(y)[y * 7] = static_cast<std::uint8_t>(y);
  std::string bytes;
  ASSERT_EQ(EncodePIC(flat, &bytes), kOk);
  DecodedImage decoded;
  ASSERT_EQ(DecodePIC(bytes, &decoded), kOk);
  EXPECT_EQ(Indices(decoded.image), Indices(flat));
}

// Files of the layout our writer does not use: a 16-bit run count, four
// separate bit planes with an EGA palette, two bits a pixel, and the older
// header without a palette.
TEST(PcPaintFiles, PackedRunsBitPlanesAndTheOlderHeader) {
  auto header = [](std::uint32_t width, std::uint32_t height, std::uint8_t planes, std::string palette_part) {
    return Words({0x1234, width, height, 0, 0}) + std::string(1, static_cast<char>(planes)) + palette_part;
  };
  // 4 bits, one plane, bottom row first: "0123" then "ffff" above it, then
  // a 16-bit run of 300 bytes 0x11 that the picture only uses 2 of.
  const std::string packed = header(4, 3, 0x04, std::string("\xFF\x44", 2) + Words({0, 0})) + Words({1}) +
                             Words({5 + 10, 6}) + "\x99" + std::string("\x01\x23\x99\x02\xFF\x99\x00\x2C\x01\x11", 10) ;
  DecodedImage decoded;
  ASSERT_EQ(DecodePIC(packed, &decoded), kOk);
  EXPECT_EQ(Indices(decoded.image), (std::vector<std::string>{"1111", "ffff", "0123"}));
  EXPECT_EQ(GetDIBPixelColor(0, 1, decoded.image), 0xFFFFFFu);  // EGA white
  // Four planes: plane k gives bit k; EGA palette entry i the colour byte 4i.
  std::string planes = header(8, 1, 0x31, std::string("\xFF\x44", 2) + Words({3, 16}));
  for (int i = 0; i < 16; ++i) planes.push_back(static_cast<char>(i * 4));
  planes += Words({0}) + std::string("\xF0\xCC\xAA\x01", 4);
  ASSERT_EQ(DecodePIC(planes, &decoded), kOk);
  EXPECT_EQ(Indices(decoded.image), (std::vector<std::string>{"73516248"}));
  // Entry 7 is colour byte 28: red at two thirds, green and blue a third.
  EXPECT_EQ(GetDIBPixelColor(0, 0, decoded.image), 0xAA | 0x55u << 8 | 0x55u << 16);
  // Two bits a pixel (found by fuzzing), in the CGA's colours.
  const std::string cga = header(4, 1, 0x02, std::string("\xFF\x41", 2) + Words({0, 0})) + Words({0}) + "\x1B";
  ASSERT_EQ(DecodePIC(cga, &decoded), kOk);
  EXPECT_EQ(Indices(decoded.image), (std::vector<std::string>{"0123"}));
  EXPECT_EQ(GetDIBPixelColor(3, 0, decoded.image), 0xFFFFFFu);
  const std::string older = header(8, 2, 0x01, "") + Words({0}) + std::string("\x0F\xF0", 2);
  ASSERT_EQ(DecodePIC(older, &decoded), kOk);
  EXPECT_EQ(Indices(decoded.image), (std::vector<std::string>{"11110000", "00001111"}));
  EXPECT_EQ(DecodePIC("\x12\x34 upside down", &decoded), kNotPcPaint);
  EXPECT_TRUE(decoded.image.empty());
}

// --- CompuServe RLE

TEST_F(OldFormats, CompuServePicturesOfNetpbmOpenAndOursReadBack) {
  if (!HasProgram("/usr/bin/pbmtocis") || !HasProgram("/usr/bin/cistopbm")) GTEST_SKIP() << "netpbm is needed";
  auto netpbm_read = [&](const std::string& path) {
    return ReadPnm(RunCommand("/usr/bin/cistopbm " + path + " | /usr/bin/ppmtoppm"));
  };
  ASSERT_TRUE(Peer("convert rgb.ppm -resize 256x192! -monochrome pbm:- | pbmtocis > h.rle"));
  ASSERT_TRUE(Peer("convert rgb.ppm -resize 128x96! -monochrome pbm:- | pbmtocis > m.rle"));
  for (const char* file : {"h.rle", "m.rle"}) {
    SCOPED_TRACE(file);
    Status status;
    const OpenedImage opened = Open(folder_ / file, &status);
    ASSERT_EQ(status, kOk);
    EXPECT_EQ(opened.code, kCodeRle);
    EXPECT_EQ(opened.sub_type, 0);
    EXPECT_EQ(opened.info.sub_type, 10);
    const PeerPixels peer = netpbm_read(folder_ / file);
    EXPECT_EQ(Differences(opened.image, peer), 0);
    // Saved again as CompuServe RLE, netpbm reads the same pixels.
    ASSERT_EQ(Save(folder_ / "back.rle", opened.image, 24, 0), kOk);
    EXPECT_EQ(Differences(opened.image, netpbm_read(folder_ / "back.rle")), 0);
  }
  // A picture of the other colour order (a set bit black) and long runs.
  HDIB screen;
  ASSERT_EQ(CreateDIB(&screen, 256, 192, 1, false, 0, 0, 0), kOk);
  std::memcpy(DibAccess(screen).table(), "\xFF\xFF\xFF\0\0\0\0\0", 8);
  for (std::uint32_t y = 40; y < 60; ++y) std::memset(DibAccess(screen).row(y), 0xFF, 32);
  ASSERT_EQ(Save(folder_ / "s.rle", screen, 24, 0), kOk);
  EXPECT_EQ(Differences(screen, netpbm_read(folder_ / "s.rle")), 0);
}

// Control bytes are skipped, and a picture without its end mark ends with
// its last pixel; one cut short before both is damaged.
TEST(CompuServeFiles, ControlBytesAndTheEndMark) {
  std::string file = "\x1BGM";
  file += "\"\r\n&";                                    // 2 black, 6 white
  for (int i = 0; i < 140; ++i) file += "~ ";           // black to the end
  DecodedImage decoded;
  ASSERT_EQ(DecodeCISRLE(file, &decoded), kOk);
  EXPECT_EQ(Indices(decoded.image)[0].substr(0, 10), "0011111100");
  EXPECT_EQ(DecodeCISRLE(file.substr(0, 40), &decoded), kReadError);
  EXPECT_TRUE(decoded.image.empty());
  ASSERT_EQ(DecodeCISRLE(file.substr(0, 40) + "\x1BGN", &decoded), kOk);
}

// --- WordPerfect 6.0

TEST_F(OldFormats, WordPerfect6PicturesImageMagickReadsBack) {
  if (!HasMagick()) GTEST_SKIP() << "ImageMagick is needed";
  profile_.WriteInt("Format", "WPGDPI", 150);
  const struct {
    const char* file;
    const HDIB* image;
  } cases[] = {{"rgb.wpg", &source_.image}, {"p.wpg", &palette_}, {"s.wpg", &sixteen_}, {"b.wpg", &bilevel_}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = folder_ / c.file;
    ASSERT_EQ(Save(path, *c.image, 28, 2), kOk);
    EXPECT_EQ(ReadFile(path)[10], 2);  // the 6.0 form
    EXPECT_EQ(Differences(*c.image, MagickRead(path)), 0);
    Status status;
    const OpenedImage back = Open(path, &status);
    ASSERT_EQ(status, kOk);
    EXPECT_EQ(back.sub_type, 2);
    EXPECT_EQ(back.info.sub_type, 60);
    EXPECT_EQ(LayoutOf(back.image).bits, LayoutOf(*c.image).bits);
    EXPECT_EQ(Differences(back.image, MagickRead(path)), 0);
    // 150 dots an inch, as pixels a metre.
    EXPECT_EQ(ReadLe32(back.image.data() + 24), 5906u);
  }
}

// The tokens our writer does not use, put together from the layout: a
// sample size of 3, runs of black and white samples, the last sample again,
// a row repeated; and a file of vector records only.
TEST(WordPerfect6Files, PackingTokensAndVectorOnlyFiles) {
  auto record = [](std::uint8_t type, const std::string& body) {
    return std::string("\x01", 1) + static_cast<char>(type) + '\0' + static_cast<char>(body.size()) + body;
  };
  const std::string header = std::string("\xFFWPC\x10\0\0\0\x01\x16\x02\0\0\0\0\0", 16);
  // 4 x 3 pixels of 24 bits.
  const std::string tokens = std::string("\x7D\x03", 2) + std::string("\x7F\x00", 2) +  // one black sample
                             std::string("\x80\x10\x20\x30", 4) +                      // one sample 10 20 30
                             std::string("\xFD\x00", 2) +                              // again
                             std::string("\xFF\x00", 2) +                              // one white sample
                             std::string("\xFE\x01", 2);                               // the row twice more
  const std::string bitmap = Words({4, 3}) + std::string("\x08\x01", 2) + tokens;
  const std::string file = header + record(0x01, Words({100, 100}) + std::string(1, '\0') + Words({0, 0, 4, 3})) +
                           record(0x0E, bitmap) + record(0x02, {});
  DecodedImage decoded;
  ASSERT_EQ(DecodeWPG(file, &decoded), kOk);
  for (std::uint32_t y = 0; y < 3; ++y) {
    EXPECT_EQ(GetDIBPixelColor(0, y, decoded.image), 0u);
    EXPECT_EQ(GetDIBPixelColor(1, y, decoded.image), 0x302010u);
    EXPECT_EQ(GetDIBPixelColor(2, y, decoded.image), 0x302010u);
    EXPECT_EQ(GetDIBPixelColor(3, y, decoded.image), 0xFFFFFFu);
  }
  ImageFileInfoRecord info;
  ASSERT_EQ(InfoWPG(file, &info), kOk);
  EXPECT_EQ(info.sub_type, 60);
  EXPECT_EQ(info.bits_per_plane, 24);
  // A polyline and nothing else.
  const std::string vectors = header + record(0x11, std::string(12, '\0')) + record(0x02, {});
  EXPECT_EQ(DecodeWPG(vectors, &decoded), kWordPerfectVector);
  EXPECT_TRUE(decoded.image.empty());
}

// --- Damage

TEST_F(OldFormats, DamagedFilesGiveStatusesAndNoPicture) {
  using Decoder = std::function<Status(std::string_view, DecodedImage*)>;
  struct Encoded {
    const char* name;
    Decoder decode;
    std::string bytes;
  };
  std::vector<Encoded> files;
  std::string bytes, palette;
  ASSERT_EQ(EncodeCUT(palette_, &bytes, &palette), kOk);
  files.push_back({"a.cut", [&](std::string_view b, DecodedImage* o) { return DecodeCUT(b, palette, o); }, bytes});
  for (const HDIB* image : {&palette_, &sixteen_, &bilevel_}) {
    ASSERT_EQ(EncodePIC(*image, &bytes), kOk);
    files.push_back({"a.pic", DecodePIC, bytes});
  }
  for (const HDIB* image : {&source_.image, &palette_}) {
    ASSERT_EQ(EncodeWPG(*image, 60, 75, &bytes), kOk);
    files.push_back({"a.wpg", DecodeWPG, bytes.substr(0, bytes.size() - 4)});  // the end record goes first
  }
  files.push_back({"a.pcd", [](std::string_view b, DecodedImage* o) { return DecodePCD(b, 3, o); }, MakePhotoCd(0)});
  for (const Encoded& f : files) {
    SCOPED_TRACE(f.name);
    for (std::size_t keep : {f.bytes.size() - 1, f.bytes.size() / 2, std::size_t{20}, std::size_t{5}}) {
      DecodedImage decoded;
      const Status status = f.decode(std::string_view(f.bytes).substr(0, keep), &decoded);
      EXPECT_TRUE(status == kReadError || status == kWrongKind) << keep << ": " << status;
      EXPECT_TRUE(decoded.image.empty());
    }
  }
  // Headers of 65,535 x 65,535 pixels over a few bytes are refused before
  // the picture is made: as too large where the picture would pass the one
  // limit of every reader, else as damaged.
  DecodedImage decoded;
  EXPECT_EQ(DecodeCUT(Words({65535, 65535, 0}) + std::string(60, '\x81'), {}, &decoded), kBadArgument);
  EXPECT_EQ(DecodePIC(Words({0x1234, 65535, 65535, 0, 0}) + std::string("\x08\xFF\x4C\0\0\0\0\x01\0", 9) +
                          Words({60, 65535}) + "\x99" + std::string(55, '\x99'),
                      &decoded),
            kBadArgument);
  const std::string wpg = std::string("\xFFWPC\x10\0\0\0\x01\x16\x02\0\0\0\0\0", 16) + "\x01\x0E\x00\x2E" +
                          Words({65535, 65535}) + std::string("\x08\x01", 2) + std::string(40, '\xFE');
  EXPECT_EQ(DecodeWPG(wpg, &decoded), kReadError);
  EXPECT_TRUE(decoded.image.empty());
}

}  // namespace
}  // namespace imageeditor
