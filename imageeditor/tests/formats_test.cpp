// Image files made by peers decode as the peers decode them, and what the
// encoders write the peers read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <vector>

#include "imageeditor/dib.h"
#include "imageeditor/formats/dib_ops.h"
#include "imageeditor/formats/format_library.h"
#include "imageeditor/open_image.h"
#include "imageeditor/save_image.h"
#include "imageeditor/tests/peer_tools.h"
#include "platform/image/jpeg_codec.h"

namespace imageeditor {
namespace {

using testing::Differences;
using testing::HasProgram;
using testing::LargestDifference;
using testing::PeerPixels;
using testing::ReadPnm;
using testing::ReadFile;
using testing::RunCommand;
using testing::ScratchFolder;

constexpr char kPython[] = "/usr/bin/python3";

// Writes the fixtures with Python's imaging library, and beside each its
// pixels as that library reads them back (".rgb", and ".alpha" for the
// files with alpha).
const char* kFixtureScript = R"PY(
import sys
from PIL import Image
folder = sys.argv[1]
w, h = 37, 23
rgb = Image.new('RGB', (w, h))
rgb.putdata([((x * 7) % 256, (y * 11) % 256, (x * y) % 256) for y in range(h) for x in range(w)])
grey = rgb.convert('L')
pal = rgb.quantize(16)
pal256 = rgb.quantize(200)
bw = grey.point(lambda v: 255 if v > 100 else 0).convert('1')
rgba = rgb.copy(); rgba.putalpha(grey)
def save(image, name, **options):
    path = folder + '/' + name
    image.save(path, **options)
    back = Image.open(path)
    back.convert('RGB').save(path + '.rgb', 'PPM')
    if back.mode in ('RGBA', 'LA'):
        back.getchannel('A').save(path + '.alpha', 'PPM')
save(rgb, 'rgb.png'); save(rgb, 'rgb.bmp'); save(rgb, 'rgb.ppm')
from PIL import PngImagePlugin
notes = PngImagePlugin.PngInfo()
notes.add_text('Comment', 'plan'); notes.add_text('Title', 'x' * 3000, zip=True); notes.add_itxt('Author', '設計')
save(rgb, 'rgb_texts.png', pnginfo=notes)
save(rgb, 'rgb_lzw.tif', compression='tiff_lzw'); save(rgb, 'rgb_packbits.tif', compression='packbits')
save(rgb, 'rgb_none.tif'); save(grey, 'grey.png'); save(grey, 'grey.pgm'); save(grey, 'grey.tif')
save(pal, 'pal16.png'); save(pal256, 'pal.gif'); save(pal256, 'pal.bmp'); save(pal256, 'pal.tif')
save(pal256, 'pal.png'); save(bw, 'bw.png'); save(bw, 'bw.pbm'); save(bw, 'bw.bmp')
save(bw, 'bw_g3.tif', compression='group3'); save(rgba, 'rgba.png'); save(rgba, 'rgba.tif')
rgb.save(folder + '/rgb.jpg', quality=90)
rgb.save(folder + '/rgb_prog.jpg', quality=90, progressive=True, dpi=(150, 150))
grey.save(folder + '/grey.jpg', quality=90)
# As other programs write them: interlaced, grey with alpha, a palette with
# a clear entry, two bits a pixel; TIFF with a predictor, Deflate, two pages.
la = grey.convert('LA'); la.putalpha(rgb.getchannel('R'))
save(la, 'grey_alpha.png'); save(grey, 'grey_adam7.png', interlace=1); save(rgb, 'rgb_adam7.png', interlace=1)
save(pal, 'pal_clear.png', transparency=3); save(rgb.quantize(4), 'pal2.png', bits=2)
save(rgb, 'rgb_lzw_predictor.tif', compression='tiff_lzw', tiffinfo={317: 2})
save(rgb, 'rgb_deflate.tif', compression='tiff_adobe_deflate')
save(rgb, 'two_pages.tif', save_all=True, append_images=[grey.convert('RGB')])
# BMP layouts written byte by byte: the pixels after a gap behind the
# table, rows from the top, RLE8, 16-bit 5-6-5 bit fields and plain 5-5-5,
# and the 12-byte OS/2 header.
import struct
def raw(name, info, table, pixels, gap=b''):
    at = 14 + len(info) + len(table) + len(gap)
    with open(folder + '/' + name, 'wb') as f:
        f.write(b'BM' + struct.pack('<IHHI', at + len(pixels), 0, 0, at) + info + table + gap + pixels)
    Image.open(folder + '/' + name).convert('RGB').save(folder + '/' + name + '.rgb', 'PPM')
def info(height, bits, compression=0, used=0, size=0):
    return struct.pack('<IiiHHIIiiII', 40, w, height, 1, bits, compression, size, 2835, 2835, used, 0)
def padded(row):
    return row + bytes(-len(row) % 4)
four = b''.join(bytes([b, g, r, 0]) for r, g, b in [(10, 20, 30), (200, 100, 50), (0, 255, 0), (255, 255, 250)])
indices = b''.join(padded(bytes((x + 2 * y) % 4 for x in range(w))) for y in range(h))
raw('gap.bmp', info(h, 8, used=4), four, indices, gap=b'\xee' * 20)
raw('top_down.bmp', info(-h, 8, used=4), four, indices)
runs = b''.join(bytes([20, y % 4, w - 20, (y + 1) % 4, 0, 0]) for y in range(h)) + b'\0\1'
raw('rle8.bmp', info(h, 8, 1, 4, len(runs)), four, runs)
raw('bitfields565.bmp', info(h, 16, 3), struct.pack('<III', 0xF800, 0x07E0, 0x001F),
    b''.join(padded(b''.join(struct.pack('<H', (x % 32) << 11 | (y * 2) << 5 | (x + y) % 32) for x in range(w))) for y in range(h)))
raw('plain555.bmp', info(h, 16), b'',
    b''.join(padded(b''.join(struct.pack('<H', (x % 32) << 10 | y << 5 | (x * y) % 32) for x in range(w))) for y in range(h)))
raw('os2.bmp', struct.pack('<IHHHH', 12, w, h, 1, 8), b''.join(bytes([i, 255 - i, i // 2]) for i in range(256)),
    b''.join(padded(bytes((x * 7 + y) % 256 for x in range(w))) for y in range(h)))
)PY";

// The fixtures are made once for the whole suite and shared by its tests through the static
// folder_. Tests also write their own files there, so a new file name must not match one the
// script makes or another test reads.
class PeerFixtures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new ScratchFolder();
    // Leaving here keeps ready_ false, and SetUp then skips the tests one by one. The folder
    // already exists at this point, so TearDownTestSuite has the same work to do either way.
    if (!HasProgram(kPython)) return;
    int status = 0;
    const std::string script = *folder_ / "fixtures.py";
    platform::WriteFileAtomically(script, kFixtureScript);
    RunCommand(std::string(kPython) + " " + script + " " + folder_->path().string(), &status);
    // A script that stops halfway also leaves ready_ false, so no test runs against an incomplete
    // set of files.
    ready_ = status == 0;
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  void SetUp() override {
    if (!ready_) GTEST_SKIP() << "python3-pil is needed for the fixtures";
  }
  static std::string Path(const std::string& name) { return *folder_ / name; }

  static ScratchFolder* folder_;
  static bool ready_;
};
ScratchFolder* PeerFixtures::folder_ = nullptr;
bool PeerFixtures::ready_ = false;

// Opens with an empty settings store, so the decoders work with their defaults. Settings a test
// has written to its own profile have no effect here; a test of a decoder setting has to call
// DecodeImageFile with that profile.
OpenedImage Open(const std::string& path, Status* status) {
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\Test\\QRX");
  return testing::OpenWith(profile, path, status);
}

TEST_F(PeerFixtures, LosslessFilesDecodeExactlyAsThePeerDecodesThem) {
  // The bits are those of the opened picture, not of the file: two-bit pal2.png opens with 4, the
  // 16-bit bitmaps open with 24, and rgba.png opens with 24 plus a separate mask. The sub_type
  // tells the variants of a format apart, as with 2 for LZW, 3 for PackBits and 4 for uncompressed
  // TIFF.
  struct Case {
    const char* file;
    std::uint32_t bits;
    std::uint16_t sub_type;
  };
  const Case cases[] = {
      {"rgb.png", 24, 0},         {"rgb.bmp", 24, 1},         {"rgb.ppm", 24, 1},
      {"rgb_texts.png", 24, 0},
      {"rgb_lzw.tif", 24, 2},     {"rgb_packbits.tif", 24, 3}, {"rgb_none.tif", 24, 4},
      {"grey.png", 8, 0},         {"grey.pgm", 8, 1},         {"grey.tif", 8, 4},
      {"pal16.png", 4, 0},        {"pal.gif", 8, 0},          {"pal.bmp", 8, 1},
      {"pal.tif", 8, 4},          {"pal.png", 8, 0},          {"bw.png", 1, 0},
      {"bw.pbm", 1, 1},           {"bw.bmp", 1, 1},           {"bw_g3.tif", 1, 0},
      {"rgba.png", 24, 0},        {"rgba.tif", 24, 4},
      {"grey_alpha.png", 8, 0},   {"grey_adam7.png", 8, 0},   {"rgb_adam7.png", 24, 0},
      {"pal_clear.png", 4, 0},    {"pal2.png", 4, 0},
      {"rgb_lzw_predictor.tif", 24, 2}, {"rgb_deflate.tif", 24, 4}, {"two_pages.tif", 24, 4},
      {"gap.bmp", 8, 1},          {"top_down.bmp", 8, 1},     {"rle8.bmp", 8, 2},
      {"bitfields565.bmp", 24, 1}, {"plain555.bmp", 24, 1},   {"os2.bmp", 8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Status status;
    const OpenedImage opened = Open(Path(c.file), &status);
    // Nothing below makes sense without a picture, so a refused file ends the test at once and the
    // later rows are not tried.
    ASSERT_EQ(status, kOk);
    EXPECT_EQ(LayoutOf(opened.image).bits, c.bits);
    EXPECT_EQ(opened.sub_type, c.sub_type);
    EXPECT_EQ(Differences(opened.image, ReadPnm(ReadFile(Path(std::string(c.file) + ".rgb")))), 0);
    // The script writes an alpha file just for pictures the library reads back with an alpha
    // channel. ReadFile's empty result therefore means there is no mask to compare. pal_clear.png
    // belongs to these, since its clear entry does not turn the palette picture into one with
    // alpha.
    const std::string alpha = ReadFile(Path(std::string(c.file) + ".alpha"));
    if (!alpha.empty()) {
      ASSERT_TRUE(opened.alpha);
      EXPECT_EQ(Differences(opened.alpha, ReadPnm(alpha)), 0);
    }
  }
}

// Grey, palette and black-and-white TIFFs kept in tiles, as scanners and
// map programs write them, open as the same kind of picture as when kept
// in strips (not as 24-bit colour), with the peer's pixels; tiles wider
// and taller than the picture, and a last column and row of tiles cut.
// Two bits a pixel, grey or a palette, open as four-bit pictures of the
// file's four colours.
TEST_F(PeerFixtures, OneSampleTiffsKeepTheirKind) {
  if (!HasProgram("/usr/bin/tiffcp") || !HasProgram("/usr/bin/convert"))
    GTEST_SKIP() << "libtiff-tools and ImageMagick are needed for the fixtures";
  // The last field is what IsDIBGreyScaled should answer for the opened picture. It is false for
  // the two-bit grey file too, which opens as a four-bit palette picture.
  struct Case {
    const char* from;
    const char* make;  // the command, given the file it is made from and the file it makes
    std::uint32_t bits;
    bool grey;
  };
  // Tiles of 16 x 16 over the 37 x 23 picture make three columns and two rows, of which the last
  // hold 5 pixels across and 7 down. Tiles of 64 x 48 cover the whole picture with one tile that
  // is partly filled.
  const Case cases[] = {
      {"grey.tif", "/usr/bin/tiffcp -t -w 16 -l 16", 8, true},
      {"grey.tif", "/usr/bin/tiffcp -t -w 64 -l 48 -c zip", 8, true},
      {"pal.tif", "/usr/bin/tiffcp -t -w 16 -l 32 -c lzw", 8, false},
      {"bw_g3.tif", "/usr/bin/tiffcp -t -w 32 -l 16 -c none", 1, false},
      {"grey.tif", "/usr/bin/convert -depth 2 -compress none", 4, false},
      {"rgb.png", "/usr/bin/convert -colors 4 -type palette -depth 2 -compress none", 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.make) + " " + c.from);
    const std::string made = Path("one_sample.tif");
    // All rows write the same file name. Removing the file first means that a command which makes
    // nothing cannot pass with the picture of the row before.
    std::filesystem::remove(made);
    int status = 0;
    RunCommand(std::string(c.make) + " " + Path(c.from) + " " + made, &status);
    ASSERT_EQ(status, 0);
    Status opened_status;
    const OpenedImage opened = Open(made, &opened_status);
    ASSERT_EQ(opened_status, kOk);
    EXPECT_EQ(LayoutOf(opened.image).bits, c.bits);
    EXPECT_EQ(IsDIBGreyScaled(opened.image), c.grey);
    EXPECT_EQ(Differences(opened.image, testing::PilRead(made)), 0);
  }
}

// Grey TIFFs of 16 bits a sample, as scanners and measuring instruments
// write them, open as 8-bit grey pictures (not 24-bit colour) of the high
// bytes, as the 8-bit file they were made from: in strips and in tiles,
// min-is-white (the same samples read inverted), and with an alpha sample,
// which opens as the mask channel.
TEST_F(PeerFixtures, SixteenBitGreyTiffsOpenAsGrey) {
  if (!HasProgram("/usr/bin/tiffcp") || !HasProgram("/usr/bin/convert") || !HasProgram("/usr/bin/tiffset"))
    GTEST_SKIP() << "libtiff-tools and ImageMagick are needed for the fixtures";
  const std::string deep = Path("deep.tif"), grey_white = Path("grey_min_is_white.tif");
  struct Case {
    const char* name;
    std::string make;  // the shell command that makes `deep`
    std::string peer;  // an 8-bit file of the same picture
    bool alpha;
  };
  const std::string to_deep = "/usr/bin/convert " + Path("grey.tif") + " -depth 16 -compress none " + deep;
  // Tag 262 tells how grey samples are meant, and 0 is min-is-white. tiffset changes the tag and
  // leaves the samples alone, so the same bytes now read inverted.
  const std::string white = "/usr/bin/tiffset -s 262 0 ";
  // The tiled case writes to a second name and moves it back, because tiffcp cannot read and write
  // one file at once. The min-is-white case sets the tag on a copy of the 8-bit file too, so that
  // both sides of the comparison are inverted and grey.tif stays unchanged for the other tests.
  const Case cases[] = {
      {"strips", to_deep, Path("grey.tif"), false},
      {"tiles", to_deep + " && /usr/bin/tiffcp -t -w 16 -l 16 -c zip " + deep + " " + deep + ".t && mv " + deep +
                    ".t " + deep,
       Path("grey.tif"), false},
      {"min-is-white", to_deep + " && " + white + deep + " && cp " + Path("grey.tif") + " " + grey_white + " && " +
                           white + grey_white,
       grey_white, false},
      {"alpha", "/usr/bin/convert " + Path("grey_alpha.png") + " -depth 16 -compress none " + deep,
       Path("grey_alpha.png"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(deep);
    int status = 0;
    RunCommand(c.make, &status);
    ASSERT_EQ(status, 0);
    // Makes sure the fixture really has 16 bits a sample. If the tool had written 8, the rest of
    // the test would pass without reaching the code it is meant for.
    ASSERT_NE(RunCommand("/usr/bin/tiffinfo " + deep).find("Bits/Sample: 16"), std::string::npos);
    Status opened_status;
    const OpenedImage opened = Open(deep, &opened_status);
    ASSERT_EQ(opened_status, kOk);
    EXPECT_EQ(LayoutOf(opened.image).bits, 8u);
    EXPECT_TRUE(IsDIBGreyScaled(opened.image));
    EXPECT_EQ(Differences(opened.image, testing::PilRead(c.peer)), 0);
    // Compares in both directions: a mask must appear for the file with an alpha sample and must
    // not appear for the other three.
    ASSERT_EQ(static_cast<bool>(opened.alpha), c.alpha);
    if (c.alpha) EXPECT_EQ(Differences(opened.alpha, ReadPnm(ReadFile(c.peer + ".alpha"))), 0);
  }
}

TEST_F(PeerFixtures, JpegDecodesAsDjpegWithTheSameDct) {
  if (!HasProgram("/usr/bin/djpeg")) GTEST_SKIP();
  // Open's empty settings select the integer transform, so djpeg is asked for the same one. Equal
  // pixels can be demanded because both sides round alike; another transform would differ slightly
  // in places.
  for (const char* file : {"rgb.jpg", "rgb_prog.jpg", "grey.jpg"}) {
    SCOPED_TRACE(file);
    Status status;
    const OpenedImage opened = Open(Path(file), &status);
    ASSERT_EQ(status, kOk);
    const PeerPixels peer = ReadPnm(RunCommand("/usr/bin/djpeg -dct int -pnm " + Path(file)));
    EXPECT_EQ(Differences(opened.image, peer), 0);
  }
  // The DCT method of the settings decodes as djpeg's of the same name.
  for (auto [type, name] : {std::pair{1, "fast"}, std::pair{2, "float"}}) {
    platform::SettingsStore store;
    platform::Profile profile(store, "Software\\Test\\QRX");
    profile.WriteInt("Format", "JpegDCTType", type);
    OpenedImage opened;
    ASSERT_EQ(DecodeImageFile(FormatRegistry::BuiltIn(), profile, nullptr, Path("rgb.jpg"), 0, &opened), kOk);
    const PeerPixels peer = ReadPnm(RunCommand(std::string("/usr/bin/djpeg -dct ") + name + " -pnm " + Path("rgb.jpg")));
    EXPECT_EQ(Differences(opened.image, peer), 0) << name;
  }
  Status status;
  const OpenedImage progressive = Open(Path("rgb_prog.jpg"), &status);
  EXPECT_EQ(progressive.sub_type, 1);
  EXPECT_EQ(progressive.info.sub_type, 1);
  // Offset 24 of the bitmap header holds the horizontal resolution in pixels per metre: 150 /
  // 0.0254 = 5905.5, rounded up to 5906. The script gave just this file a resolution of its own.
  EXPECT_EQ(ReadLe32(progressive.image.data() + 24), 5906u);  // 150 dpi in pixels per metre
}

// A photo whose camera marked it as turned or mirrored (Exif Orientation
// 2 to 8) opens as the camera was held: the pixels djpeg gives, turned as
// Pillow's exif_transpose turns them, the sides and the resolution swapped
// by a quarter turn, in colour and in grey; the file's description gives
// the sides it opens with. 1 leaves the photo as stored.
TEST_F(PeerFixtures, JpegOpensAsTheCameraWasHeld) {
  if (!HasProgram("/usr/bin/djpeg")) GTEST_SKIP();
  // Pillow's method for each orientation, as exif_transpose applies it.
  const char* const kTurns[] = {"", "", "FLIP_LEFT_RIGHT", "ROTATE_180", "FLIP_TOP_BOTTOM",
                                "TRANSPOSE", "ROTATE_270", "TRANSVERSE", "ROTATE_90"};
  for (const char* kind : {"rgb", "grey"}) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
      SCOPED_TRACE(std::string(kind) + " " + std::to_string(orientation));
      const std::string photo = Path("turned.jpg"), stored = Path("turned.ppm"), wanted = Path("wanted.ppm");
      int status = 0;
      // Writes the photo with the orientation in Exif tag 274 and with different resolutions
      // across and down, 300 and 150, so that a quarter turn that failed to swap them would show.
      RunCommand(std::string(kPython) + " -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
                     "exif = Image.Exif(); exif[274] = int(sys.argv[3]); "
                     "im.save(sys.argv[2], quality=90, dpi=(300, 150), exif=exif)\" " +
                     Path(std::string(kind) + ".png") + " " + photo + " " +
                     std::to_string(orientation),
                 &status);
      ASSERT_EQ(status, 0);
      // Confirms that the tag reached the file. Without it the cases 2 to 8 would fail later for a
      // reason that has nothing to do with turning.
      ASSERT_EQ(platform::image::JpegExifOrientation(ReadFile(photo)), orientation);
      // djpeg does not look at the orientation, so this gives the pixels as stored. The turn is
      // applied to these decoded pixels rather than to the source picture, which keeps JPEG's
      // losses the same on both sides.
      RunCommand("/usr/bin/djpeg -dct int -pnm " + photo + " > " + stored, &status);
      ASSERT_EQ(status, 0);
      const std::string turn = kTurns[orientation];
      RunCommand(std::string(kPython) + " -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]); " +
                     (turn.empty() ? "" : "im = im.transpose(Image.Transpose." + turn + "); ") +
                     "im.convert('RGB').save(sys.argv[2], 'PPM')\" " + stored + " " + wanted,
                 &status);
      ASSERT_EQ(status, 0);
      Status opened_status;
      const OpenedImage opened = Open(photo, &opened_status);
      ASSERT_EQ(opened_status, kOk);
      // Orientations 5 to 8 include a quarter turn, so the 37 x 23 picture opens as 23 x 37. 2 to
      // 4 mirror or turn it by half and keep the sides.
      const bool quarter = orientation >= 5;
      EXPECT_EQ(LayoutOf(opened.image).width, quarter ? 23u : 37u);
      EXPECT_EQ(LayoutOf(opened.image).bits, std::string(kind) == "rgb" ? 24u : 8u);
      EXPECT_EQ(IsDIBGreyScaled(opened.image), std::string(kind) == "grey");
      EXPECT_EQ(Differences(opened.image, ReadPnm(ReadFile(wanted))), 0);
      // Offsets 24 and 28 hold the horizontal and the vertical resolution. 300 dots an inch are
      // 11811 per metre and 150 are 5906, and they change places with the sides.
      EXPECT_EQ(ReadLe32(opened.image.data() + 24), quarter ? 5906u : 11811u);
      EXPECT_EQ(ReadLe32(opened.image.data() + 28), quarter ? 11811u : 5906u);
      ImageFileInfoRecord record;
      // The description is read without opening the picture, so it has to apply the swap of sides
      // on its own account to agree with what opening gives.
      ASSERT_EQ(GetImageFileInfo(FormatRegistry::BuiltIn(), photo, &record, 0), kOk);
      EXPECT_EQ(record.width, quarter ? 23u : 37u);
      EXPECT_EQ(record.height, quarter ? 37u : 23u);
    }
  }
}

// The orientation is read from either byte order and from the first Exif
// block behind other blocks; a block cut short, a value of another type
// or beyond 8, and no block at all give 1.
TEST(JpegExifOrientationTest, ReadsTheTagOrOne) {
  // Wraps TIFF data as an APP1 block. The length is big-endian whatever the byte order inside, and
  // counts its own two bytes but not the marker: 2 + 6 + 22 = 30 for the full samples below.
  const auto block = [](const std::string& tiff) {
    const std::size_t length = 2 + 6 + tiff.size();
    return std::string("\xFF\xE1", 2) + static_cast<char>(length >> 8) + static_cast<char>(length & 0xFF) +
           std::string("Exif\0\0", 6) + tiff;
  };
  // One directory at offset 8 with one entry: tag 0x0112, type 3 (a 16-bit value), count 1, value
  // 6. That is 8 + 2 + 12 = 22 bytes. The explicit lengths are needed because the text contains
  // zero bytes, at which a plain literal would end.
  const std::string little("II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0", 22);
  // In big-endian order the 16-bit value sits in the first two bytes of the four-byte value field,
  // so the 8 comes before the padding and not after it.
  const std::string big("MM\0*\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x08\0\0", 22);
  const std::string long_type("II*\0\x08\0\0\0\x01\0\x12\x01\x04\0\x01\0\0\0\x06\0\0\0", 22);
  const std::string nine("II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x09\0\0\0", 22);
  const std::string soi("\xFF\xD8", 2), app0 = std::string("\xFF\xE0\0\x04\0\0", 6);
  // An APP1 block that is not Exif. It has the same marker as the wanted one, so a reader must
  // look at the block's name and pass on when it does not match.
  const std::string xmp = std::string("\xFF\xE1\0\x06", 4) + "http";
  const struct {
    const char* name;
    std::string bytes;
    int orientation;
  } cases[] = {
      {"little-endian", soi + block(little), 6},
      {"big-endian", soi + block(big), 8},
      {"behind other blocks", soi + app0 + xmp + block(little), 6},
      {"cut short", soi + block(little).substr(0, 20), 1},
      {"directory cut short", soi + block(little.substr(0, 14)), 1},
      {"another type", soi + block(long_type), 1},
      {"beyond 8", soi + block(nine), 1},
      {"none", soi + app0 + std::string("\xFF\xDA\0\x02", 4), 1},
      {"not a JPEG", block(little), 1},
  };
  // The two shortened cases differ. In "cut short" the block still claims 30 bytes while the data
  // end after 18 of them. In "directory cut short" the block length is right, but the directory
  // announces a 12-byte entry and holds 4 bytes of it.
  for (const auto& c : cases) EXPECT_EQ(platform::image::JpegExifOrientation(c.bytes), c.orientation) << c.name;
}

TEST_F(PeerFixtures, InfoRecordDescribesTheFile) {
  ImageFileInfoRecord record;
  ASSERT_EQ(GetImageFileInfo(FormatRegistry::BuiltIn(), Path("rgb.jpg"), &record, 0), kOk);
  EXPECT_EQ(record.width, 37u);
  EXPECT_EQ(record.height, 23u);
  EXPECT_EQ(record.max_colours, 16777216u);
  EXPECT_EQ(record.file_size, ReadFile(Path("rgb.jpg")).size());
  EXPECT_EQ(std::string(record.path), Path("rgb.jpg"));
  // Reads the record as raw bytes to pin its layout: the compression at 258, the width at 260, the
  // file size at 280. Adding, resizing or moving a field before these breaks the test. The pointer
  // stays good for the second call, which refills the same record.
  const auto* raw = reinterpret_cast<const std::uint8_t*>(&record);
  EXPECT_EQ(ReadLe32(raw + 260), 37u);
  EXPECT_EQ(ReadLe32(raw + 280), record.file_size);
  ASSERT_EQ(GetImageFileInfo(FormatRegistry::BuiltIn(), Path("rgb_lzw.tif"), &record, 0), kOk);
  EXPECT_EQ(ReadLe16(raw + 258), 5);
}

TEST_F(PeerFixtures, FourLetterExtensionIsFoundByContent) {
  std::filesystem::copy_file(Path("rgb.jpg"), Path("photo.jpeg"));
  std::filesystem::copy_file(Path("rgb.png"), Path("picture.bmp"));
  const FormatRegistry& registry = FormatRegistry::BuiltIn();
  // The registry knows no four-letter extension, so the format of photo.jpeg can come just from
  // its bytes.
  EXPECT_EQ(registry.TypeFromExtension("PHOTO.JPEG"), kCodeNone);
  Status status;
  const OpenedImage jpeg = Open(Path("photo.jpeg"), &status);
  EXPECT_EQ(status, kOk);
  EXPECT_EQ(jpeg.code, kCodeJpg);
  // A known extension wins over the content: a PNG named .bmp is a bad BMP.
  Open(Path("picture.bmp"), &status);
  EXPECT_EQ(status, kWrongKind);
}

TEST_F(PeerFixtures, AChosenEntryDecodesAsThatFormat) {
  const FormatRegistry& registry = FormatRegistry::BuiltIn();
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\Test\\QRX");
  // Entry numbers start at 1, which leaves 0 to mean that the format is to be detected. A given
  // entry overrules both the extension and the content, so rgb.png read as a BMP is of the wrong
  // kind.
  const int bmp_entry = registry.EntryFromExtension("BMP");
  const int png_entry = registry.EntryFromExtension("PNG");
  OpenedImage opened;
  EXPECT_EQ(DecodeImageFile(registry, profile, nullptr, Path("rgb.png"), bmp_entry, &opened), kWrongKind);
  // The code is filled in although decoding failed, so a caller can still name the format that was
  // tried.
  EXPECT_EQ(opened.code, kCodeBmp);
  EXPECT_EQ(DecodeImageFile(registry, profile, nullptr, Path("rgb.png"), png_entry, &opened), kOk);
  EXPECT_EQ(DecodeImageFile(registry, profile, nullptr, Path("missing.png"), 0, &opened), kCannotOpen);
}

TEST(FormatRegistryTest, SortedEntriesAndLookups) {
  const FormatRegistry& registry = FormatRegistry::BuiltIn();
  ASSERT_EQ(registry.count(), 30);
  // Filter 0 stands for all files and comes ahead of the formats, which is why the prompts' filter
  // numbers run one ahead of the entry numbers.
  const auto filters = registry.FilterList();
  EXPECT_EQ(filters[0], (std::pair<std::string, std::string>{"すべてのﾌｧｲﾙ", "*.*"}));
  // Neighbouring keys may be equal, as with the two PIC entries, so the order is checked with
  // less-or-equal.
  for (int i = 1; i < registry.count(); ++i)
    EXPECT_LE(registry.entries()[i - 1].key, registry.entries()[i].key);
  // The two PIC entries keep their order: PC Paint, then Lotus.
  const int pic = registry.EntryFromExtension("pic");
  // EntryFromExtension counts from 1 and entries() from 0. Index pic - 1 is thus the entry that
  // was found, and index pic the one after it.
  EXPECT_EQ(registry.entries()[pic - 1].code, kCodePic);
  EXPECT_EQ(registry.entries()[pic].code, kCodeLotusPic);
  EXPECT_EQ(registry.TypeFromExtension("C:\\IMAGES\\SCAN.TIF"), kCodeTif);
  EXPECT_EQ(registry.TypeFromExtension("jpg"), kCodeJpg);
  EXPECT_EQ(registry.TypeFromExtension("PHOTO.TIFF"), kCodeNone);
  EXPECT_EQ(registry.TypeFromExtension("scan.raw"), kCodeRaw);
  std::string extension;
  // With 30 entries the valid numbers are 1 to 30, so 0 and 31 are the first ones outside at
  // either end.
  EXPECT_EQ(registry.GetEntryExtension(0, &extension), kNoDecoder);
  EXPECT_EQ(registry.GetEntryExtension(31, &extension), kNoDecoder);
  ASSERT_EQ(registry.GetEntryExtension(1, &extension), kOk);
  EXPECT_EQ(extension, "BMP");
  std::string description, pattern;
  ASSERT_EQ(registry.GetFormatFilterText(kCodeRaw, &description, &pattern), kOk);
  EXPECT_EQ(description, "RAW - Raw File Format");
  EXPECT_EQ(pattern, "*.*  ");
  EXPECT_EQ(registry.GetFormatFilterText(kCodeNone, &description, &pattern), kNoDecoder);
  // A damaged file gives its status and still names its format.
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\Test\\QRX");
  OpenedImage opened;
  // Two bytes are too few for a picture, but the extension already settles the format. The next
  // name has an unknown extension and content that matches no format, which gives a different
  // status.
  EXPECT_EQ(DecodeImageBytes(registry, profile, nullptr, "a.cut", "\x0a\x05", 0, &opened), kReadError);
  EXPECT_EQ(opened.code, kCodeCut);
  EXPECT_EQ(DecodeImageBytes(registry, profile, nullptr, "a.xyz", "nothing", 0, &opened), kUnknownFormat);
}

// The RAW options come from the prompt, and go back to the settings.
class FixedRawPrompt : public RawOptionsPrompt {
 public:
  // Plays the user. It records the options it was offered before it decides anything, so a test
  // can see the starting values even when the prompt is cancelled, and a cancelled prompt leaves
  // the options unchanged.
  bool Ask(RawOpenOptions* options) override {
    seen = *options;
    if (cancel) return false;
    *options = answer;
    return true;
  }
  RawOpenOptions seen, answer;
  bool cancel = false;
};

TEST(RawOpenTest, PromptedLayoutDecodesAndIsRemembered) {
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\Test\\QRX");
  FixedRawPrompt prompt;
  prompt.answer.width = 2;
  prompt.answer.height = 1;
  prompt.answer.channel = 1;       // RGB
  prompt.answer.planar_mode = 1;   // interleaved
  prompt.answer.colour_order = 1;  // BGR
  prompt.answer.header_size = 3;
  OpenedImage opened;
  // Three header bytes and then two pixels of three bytes: header_size 3 has to skip exactly "hdr"
  // for the first pixel to come out right.
  const std::string bytes = std::string("hdr") + "\x01\x02\x03\x04\x05\x06";
  ASSERT_EQ(DecodeImageBytes(FormatRegistry::BuiltIn(), profile, &prompt, "a.raw", bytes, 0, &opened), kOk);
  // The settings are still empty here, so 100 is the default width. After the first decode the
  // answer has been stored, which is why the second prompt starts from 2.
  EXPECT_EQ(prompt.seen.width, 100);
  EXPECT_EQ(GetDIBPixelColor(0, 0, opened.image), 0x010203u);  // B G R stored: red 3
  EXPECT_EQ(profile.GetInt("Format", "RAW_Width", 0), 2);
  EXPECT_EQ(profile.GetInt("Format", "RAW_PlanarMode", 0), 1);
  prompt.cancel = true;
  EXPECT_EQ(DecodeImageBytes(FormatRegistry::BuiltIn(), profile, &prompt, "a.raw", bytes, 0, &opened), kCancelled);
  EXPECT_EQ(prompt.seen.width, 2);
}

// --- Encoders read back by the peers.

class EncoderPeers : public ::testing::Test {
 protected:
  // GoogleTest builds a new object of this class for each test, so the folder, the settings and
  // the picture are made anew, and options written to profile_ do not carry over to the next test.
  void SetUp() override {
    if (!HasProgram(kPython)) GTEST_SKIP() << "python3-pil is needed";
    image_ = Gradient();
  }
  // Rows of 29 pixels take 87 bytes and need one byte of padding, which shows up an encoder that
  // mistakes the padding for pixels. The product in the third channel wraps at 256, as 28 x 16 =
  // 448 becomes 192, so neighbouring pixels also make sharp jumps.
  static HDIB Gradient() {
    HDIB dib;
    CreateDIB(&dib, 29, 17, 24, false, 0, 0, 0);
    DibAccess a(dib);
    for (std::uint32_t y = 0; y < 17; ++y)
      for (std::uint32_t x = 0; x < 29; ++x) {
        std::uint8_t* p = a.row(y) + 3 * x;
        p[0] = static_cast<std::uint8_t>(x * 9);
        p[1] = static_cast<std::uint8_t>(y * 15);
        p[2] = static_cast<std::uint8_t>(x * y);
      }
    return dib;
  }
  // Saves with the test's own settings. index goes in as the caller's transparent index and comes
  // back as the one the encoder used.
  Status Save(const std::string& path, const HDIB& image, int format, int sub_type,
              bool grey = false, std::uint16_t* index = nullptr, const HDIB* alpha = nullptr) {
    return testing::SaveWith(profile_, path, image, format, sub_type, grey, index, alpha);
  }
  // The picture as Python's imaging library reads the file.
  PeerPixels PeerRead(const std::string& path) { return testing::PilRead(path); }

  ScratchFolder folder_;
  platform::SettingsStore store_;
  // Built from store_, so it has to stay declared after it: members are constructed in the order
  // of their declaration.
  platform::Profile profile_{store_, "Software\\Test\\QRX"};
  HDIB image_;
};

TEST_F(EncoderPeers, LosslessEncodersRoundTripThroughThePeer) {
  HDIB grey;
  CreateDIB(&grey, 13, 7, 8, true, 0, 0, 0);
  for (std::uint32_t y = 0; y < 7; ++y)
    for (std::uint32_t x = 0; x < 13; ++x) DibAccess(grey).row(y)[x] = static_cast<std::uint8_t>(x * 19 + y);
  HDIB palette;
  CreateDIB(&palette, 13, 7, 4, false, 0, 0, 0);
  // At 4 bits, 13 pixels fill six and a half bytes. One byte a row is set, a place further along
  // each time, with two indexes at once: 0x1F in row 0, 0x40 in row 1, 0xE5 in row 6. The low half
  // of the last one falls behind the 13th pixel and is not part of the picture.
  for (std::uint32_t y = 0; y < 7; ++y) DibAccess(palette).row(y)[y % 7] = static_cast<std::uint8_t>(0x1F + y * 0x21);
  HDIB bilevel;
  CreateDIB(&bilevel, 19, 5, 1, false, 0, 0, 0);
  for (std::uint32_t y = 0; y < 5; ++y) DibAccess(bilevel).row(y)[0] = static_cast<std::uint8_t>(0xA5 >> y);
  // Rows longer than one run can hold (255 pixels): runs of 600, of 256
  // and of 255 and 1, each an index that differs from its neighbours'.
  HDIB wide8, wide4;
  CreateDIB(&wide8, 600, 3, 8, false, 0, 0, 0);
  CreateDIB(&wide4, 600, 3, 4, false, 0, 0, 0);
  for (HDIB* wide : {&wide8, &wide4}) {
    const std::uint32_t bits = LayoutOf(*wide).bits;
    for (std::uint32_t x = 0; x < 600; ++x) {
      // A run of 600 has to be written as 255 + 255 + 90. In the next row 256 pixels need 255 + 1,
      // and in the third a full run of 255 is followed by a single pixel of another index.
      // SetRowIndex takes the depth, so the same loop fills both pictures.
      SetRowIndex(DibAccess(*wide).row(0), x, bits, 9);
      SetRowIndex(DibAccess(*wide).row(1), x, bits, x < 256 ? 3 : 12);
      SetRowIndex(DibAccess(*wide).row(2), x, bits, x < 255 ? 5 : x == 255 ? 1 : 10);
    }
  }
  struct Case {
    const char* name;
    const HDIB* image;
    int format, sub_type;
    bool grey;
  };
  const Case cases[] = {
      {"w.bmp", &image_, 1, 1, false},  {"o.bmp", &image_, 1, 0, false},   {"p.bmp", &palette, 1, 2, false},
      {"g.bmp", &grey, 4, 2, false},    {"r.rle", &grey, 24, 1, false},    {"a.png", &image_, 19, 0, false},
      {"i.png", &image_, 19, 1, false}, {"g.png", &grey, 19, 0, true},     {"p.png", &palette, 19, 0, false},
      {"b.png", &bilevel, 19, 1, false}, {"p.gif", &palette, 6, 0, false}, {"g.gif", &grey, 6, 3, false},
      {"n.tif", &image_, 26, 4, false}, {"l.tif", &image_, 26, 2, false},  {"k.tif", &image_, 26, 3, false},
      {"g.tif", &grey, 26, 2, true},    {"p.tif", &palette, 26, 3, false}, {"f.tif", &bilevel, 26, 0, false},
      {"h.tif", &bilevel, 26, 1, false}, {"a.ppm", &image_, 20, 0, false}, {"b.ppm", &image_, 20, 1, false},
      {"a.pgm", &grey, 17, 0, true},    {"b.pgm", &grey, 17, 1, true},     {"a.pbm", &bilevel, 14, 0, false},
      {"b.pbm", &bilevel, 14, 1, false}, {"o4.bmp", &palette, 1, 0, false}, {"w8.bmp", &wide8, 1, 2, false},
      {"w4.bmp", &wide4, 1, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder_ / c.name;
    ASSERT_EQ(Save(path, *c.image, c.format, c.sub_type, c.grey), kOk);
    // The source picture is compared with what another program reads, so an error made alike by
    // our encoder and our decoder cannot cancel out. Our own decoder comes after it and is held
    // against the same reading.
    EXPECT_EQ(Differences(*c.image, PeerRead(path)), 0);
    // And our own decoder reads what we wrote.
    Status status;
    const OpenedImage back = Open(path, &status);
    ASSERT_EQ(status, kOk);
    // PNG files open as sub-type 0 whether interlaced or not.
    EXPECT_EQ(back.sub_type, c.format == 19 ? 0 : c.sub_type);
    EXPECT_EQ(Differences(back.image, PeerRead(path)), 0);
  }
}

TEST_F(EncoderPeers, TiffCompressionsAsTiffdumpReportsThem) {
  if (!HasProgram("/usr/bin/tiffdump")) GTEST_SKIP();
  HDIB bilevel;
  CreateDIB(&bilevel, 8, 8, 1, false, 255, 255, 255);
  // Maps our sub types to the values of the TIFF compression tag: CCITT Group 3, CCITT run
  // lengths, LZW, PackBits and none. The picture is black and white because the two CCITT methods
  // work on one-bit pixels.
  const std::map<int, int> compression_of_sub_type = {{0, 3}, {1, 2}, {2, 5}, {3, 32773}, {4, 1}};
  for (auto [sub_type, compression] : compression_of_sub_type) {
    const std::string path = folder_ / ("c" + std::to_string(sub_type) + ".tif");
    ASSERT_EQ(Save(path, bilevel, 26, sub_type), kOk);
    const std::string dump = RunCommand("/usr/bin/tiffdump " + path);
    // The value is matched with its closing bracket, so that compression 3 is not found in
    // 1<32773>.
    EXPECT_NE(dump.find("Compression (259) SHORT (3) 1<" + std::to_string(compression) + ">"), std::string::npos)
        << dump;
  }
}

TEST_F(EncoderPeers, GifTransparencyFollowsTheSettings) {
  if (!HasProgram("/usr/bin/giftext")) GTEST_SKIP();
  HDIB palette;
  CreateDIB(&palette, 8, 8, 8, false, 0, 0, 0);
  profile_.WriteInt("Format", "GIFTransMode", 3);
  profile_.WriteInt("Format", "GIFTransIndex", 5);
  // The index starts as 0xFFFF, the value for none, so the 5 checked after saving must have come
  // from the settings.
  std::uint16_t index = 0xFFFF;
  const std::string gif89 = folder_ / "t89.gif";
  ASSERT_EQ(Save(gif89, palette, 6, 3, false, &index), kOk);
  EXPECT_EQ(index, 5);
  const std::string text = RunCommand("/usr/bin/giftext " + gif89);
  EXPECT_NE(text.find("GIF file terminated normally"), std::string::npos) << text;
  EXPECT_NE(text.find("Image is Non Interlaced"), std::string::npos) << text;
  EXPECT_EQ(ReadFile(gif89).substr(0, 6), "GIF89a");
  EXPECT_EQ(RunCommand(std::string(kPython) +
                       " -c \"import sys; from PIL import Image; print(Image.open(sys.argv[1]).info.get('transparency'))\" " +
                       gif89),
            "5\n");
  const std::string gif87 = folder_ / "t87.gif";
  index = 5;
  // GIF87a has no place for a transparent index, so sub type 1 must write none although both the
  // settings and the caller ask for 5. Python's None shows that nothing slipped into the file.
  ASSERT_EQ(Save(gif87, palette, 6, 1, false, &index), kOk);
  EXPECT_EQ(ReadFile(gif87).substr(0, 6), "GIF87a");
  EXPECT_EQ(RunCommand(std::string(kPython) +
                       " -c \"import sys; from PIL import Image; print(Image.open(sys.argv[1]).info.get('transparency'))\" " +
                       gif87),
            "None\n");
  Status status;
  EXPECT_EQ(Open(gif89, &status).transparent_index, 5);
}

TEST_F(EncoderPeers, PngTransparentIndexOnlyForPaletteImages) {
  if (!HasProgram("/usr/bin/pngcheck")) GTEST_SKIP();
  profile_.WriteInt("Format", "PNGTransMode", 3);
  profile_.WriteInt("Format", "PNGTransIndex", 5);
  HDIB grey;
  CreateDIB(&grey, 8, 8, 8, true, 0, 0, 0);
  // Starts with a real index on purpose: saving a grey picture has to replace the 7 by 0xFFFF and
  // leave the tRNS chunk out, although the settings ask for index 5.
  std::uint16_t index = 7;
  const std::string grey_path = folder_ / "grey.png";
  ASSERT_EQ(Save(grey_path, grey, 19, 0, true, &index), kOk);
  EXPECT_EQ(index, 0xFFFF);
  std::string check = RunCommand("/usr/bin/pngcheck -v " + grey_path);
  EXPECT_NE(check.find("No errors"), std::string::npos) << check;
  EXPECT_EQ(check.find("tRNS"), std::string::npos) << check;
  HDIB palette;
  CreateDIB(&palette, 8, 8, 8, false, 0, 0, 0);
  const std::string palette_path = folder_ / "palette.png";
  // index still holds the 0xFFFF from the grey picture, so the 5 afterwards is again taken from
  // the settings.
  ASSERT_EQ(Save(palette_path, palette, 19, 0, false, &index), kOk);
  EXPECT_EQ(index, 5);
  check = RunCommand("/usr/bin/pngcheck -v " + palette_path);
  EXPECT_NE(check.find("tRNS"), std::string::npos) << check;
  Status status;
  EXPECT_EQ(Open(palette_path, &status).transparent_index, 5);
  // The mask channel becomes the alpha of a 24-bit image.
  HDIB mask;
  CreateDIB(&mask, 29, 17, 8, true, 0, 0, 0);
  DibAccess(mask).row(3)[4] = 200;
  const std::string rgba = folder_ / "rgba.png";
  // The mask has the sides of image_, 29 x 17, and one pixel that differs from the rest. A mask
  // stored upside down or shifted would therefore not come back equal.
  ASSERT_EQ(Save(rgba, image_, 19, 0, false, &index, &mask), kOk);
  const OpenedImage back = Open(rgba, &status);
  ASSERT_TRUE(back.alpha);
  EXPECT_EQ(back.alpha, mask);
}

TEST_F(EncoderPeers, JpegOptionsReachTheFile) {
  if (!HasProgram("/usr/bin/djpeg")) GTEST_SKIP();
  profile_.WriteInt("Format", "JpegDPI", 200);
  profile_.WriteInt("Format", "JpegCompression", 5);
  const std::string path = folder_ / "p.jpg";
  ASSERT_EQ(Save(path, image_, 10, 1), kOk);
  const std::string info = RunCommand(std::string(kPython) +
                               " -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
                               "print(im.info.get('progressive', 0), im.info.get('dpi'))\" " + path);
  // The progressive flag comes from sub type 1 and the resolution from the settings, so the line
  // shows that both ways of passing an option reach the encoder.
  EXPECT_EQ(info, "1 (200, 200)\n");
  Status status;
  const OpenedImage back = Open(path, &status);
  ASSERT_EQ(status, kOk);
  EXPECT_EQ(Differences(back.image, ReadPnm(RunCommand("/usr/bin/djpeg -dct int -pnm " + path))), 0);
  EXPECT_EQ(back.sub_type, 1);
}

// The JPEG encoder reads the packed image's rows as they are stored: its
// files must be the very bytes of encoding a whole top-down copy of the
// picture in red, green, blue order, for colour and grey pictures, odd
// widths and every quality, progression and transform choice.
TEST(JpegEncoderTest, SameBytesAsEncodingAWholeCopy) {
  struct Size {
    std::uint32_t w, h;
  };
  // Most of the widths are odd, so that rows carry padding. 17 x 9 leaves partly filled blocks at
  // the right and the bottom, while 16 x 16 fills its blocks exactly.
  const Size sizes[] = {{1, 1}, {7, 3}, {17, 9}, {16, 16}, {333, 97}, {1001, 61}};
  struct Choice {
    int quality, flags;
  };
  // flags: 1 progressive, 8 the fast integer transform, 16 the float one.
  const Choice choices[] = {{85, 0}, {1, 0}, {100, 0}, {60, 1}, {85, 8}, {85, 16}, {95, 9}};
  for (const Size& size : sizes) {
    for (const bool grey : {false, true}) {
      HDIB dib;
      ASSERT_EQ(CreateDIB(&dib, size.w, size.h, grey ? 8 : 24, grey, 0, 0, 0), kOk);
      // The seed depends on the size and the kind, so a failing case gives the same picture when
      // it is run again.
      std::mt19937 random(size.w * 31 + size.h + grey);
      DibAccess access(dib);
      // Counts the pixels' bytes and not the padding behind them, so the padding stays as
      // CreateDIB left it.
      const std::size_t row_bytes = static_cast<std::size_t>(size.w) * (grey ? 1 : 3);
      // Smooth ramps with noise: blocks that neither vanish at low quality
      // nor all look alike.
      for (std::uint32_t y = 0; y < size.h; ++y)
        for (std::size_t i = 0; i < row_bytes; ++i)
          access.row(y)[i] = static_cast<std::uint8_t>((i * 3 + y * 5) % 256 / 2 + random() % 64);
      for (const Choice& choice : choices) {
        const std::string what = std::to_string(size.w) + "x" + std::to_string(size.h) + (grey ? " grey" : " colour") +
                                 " quality " + std::to_string(choice.quality) + " flags " +
                                 std::to_string(choice.flags);
        platform::image::Raster raster;
        // The reference path: a separate copy of the picture is made and given to the library's
        // encoder. EncodeJPG must reach the same bytes directly from the bitmap.
        ASSERT_EQ(DibToRaster(dib, nullptr, grey, &raster), kOk) << what;
        platform::image::JpegEncodeOptions options;
        options.quality = choice.quality;
        options.progressive = choice.flags & 1;
        // Flags can be combined: 9 is 8 + 1, the fast transform in a progressive file. Without 8
        // or 16 the slow integer transform is used, and if both were set, 8 would win here.
        options.dct = choice.flags & 8    ? platform::image::JpegDct::kIntegerFast
                      : choice.flags & 16 ? platform::image::JpegDct::kFloat
                                          : platform::image::JpegDct::kIntegerSlow;
        options.dpi = 300;
        std::string expected;
        ASSERT_EQ(platform::image::EncodeJpeg(raster, options, &expected), platform::image::CodecResult::kOk) << what;
        std::string ours;
        ASSERT_EQ(EncodeJPG(dib, choice.quality, 300, choice.flags, &ours), kOk) << what;
        // Compares inside EXPECT_TRUE so that a failure prints the case and the two sizes rather
        // than two binary files.
        EXPECT_TRUE(ours == expected) << what << ": " << ours.size() << " bytes against " << expected.size();
      }
    }
  }
}

// Whether the picture holds the peer's pixels, row by row (Differences
// counts them one at a time, too slowly for pictures of megapixels).
bool SamePixels(const HDIB& dib, const PeerPixels& peer) {
  const DibLayout layout = LayoutOf(dib);
  if (!layout.valid || layout.width != peer.width || layout.height != peer.height) return false;
  const bool grey = layout.bits == 8;
  // Also refuses a peer file whose data are shorter than its header says, because the loop below
  // reads the rows without checking again.
  if (peer.channels != (grey ? 1 : 3) || peer.data.size() < std::size_t{peer.width} * peer.height * peer.channels)
    return false;
  // DibAccess takes a picture it may change, hence the cast; this function just reads through it.
  DibAccess view(const_cast<HDIB&>(dib));
  // One row in the bitmap's own byte order, without padding. Comparing that many bytes leaves the
  // padding out, which has no counterpart in the peer's data.
  std::vector<std::uint8_t> expected(std::size_t{peer.width} * peer.channels);
  for (std::uint32_t y = 0; y < peer.height; ++y) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(peer.data.data()) + expected.size() * y;
    if (grey) {
      std::copy(p, p + expected.size(), expected.begin());
    } else {
      for (std::uint32_t x = 0; x < peer.width; ++x) {
        // The peer stores red, green, blue and the bitmap blue, green, red, so the outer two bytes
        // change places.
        expected[3 * x] = p[3 * x + 2];
        expected[3 * x + 1] = p[3 * x + 1];
        expected[3 * x + 2] = p[3 * x];
      }
    }
    if (std::memcmp(view.row(y), expected.data(), expected.size()) != 0) return false;
  }
  return true;
}

// Opening a JPEG gives, pixel for pixel, what djpeg decodes with the same
// transform: every chroma sampling, grey, restart markers, progressive,
// arithmetic and optimised coding, pictures large enough to be worth
// decoding in parts and small ones, odd sizes, and a file damaged in the
// middle of its data. A file cut short is refused, however far in it ends.
TEST(JpegDecoderTest, OpensAsDjpegDecodesEveryKindOfFile) {
  if (!HasProgram("/usr/bin/cjpeg") || !HasProgram("/usr/bin/djpeg")) GTEST_SKIP() << "libjpeg-turbo-progs is needed";
  ScratchFolder folder;
  struct Size {
    std::uint32_t w, h;
  };
  // One large picture of nearly equal sides, one that is narrow and tall, and one small enough to
  // stay below any worthwhile split. 33 x 17 is one pixel more than whole 16-pixel blocks in both
  // directions.
  const Size sizes[] = {{1201, 1003}, {523, 2100}, {33, 17}};
  struct Kind {
    const char* options;
    int dct;  // the setting: 0 the exact integer transform, 1 the fast one, 2 the float one
  };
  const Kind kinds[] = {{"-quality 90 -sample 2x2", 0}, {"-quality 90 -sample 2x1", 0}, {"-quality 40 -sample 1x1", 0},
                        {"-quality 90 -sample 1x2", 0}, {"-quality 75 -sample 4x1", 0}, {"-quality 90 -grayscale", 0},
                        {"-quality 90 -restart 1", 0},  {"-quality 90 -restart 7B", 0}, {"-quality 90 -progressive", 0},
                        {"-quality 90 -arithmetic", 0}, {"-quality 95 -optimize", 0},   {"-quality 90", 1},
                        {"-quality 90", 2}};
  const char* const kDctNames[] = {"int", "fast", "float"};
  for (const Size& size : sizes) {
    // Smooth ramps with noise, so that no block is flat.
    std::string ppm = "P6\n" + std::to_string(size.w) + " " + std::to_string(size.h) + "\n255\n";
    std::mt19937 random(size.w * 13 + size.h);
    for (std::uint32_t y = 0; y < size.h; ++y)
      for (std::uint32_t x = 0; x < size.w; ++x) {
        // Half of a ramp plus up to 47 of noise stays below 256, at most 127 + 47 = 174, so the
        // noise itself does not wrap around.
        ppm += static_cast<char>((x / 4 + y / 3) % 256 / 2 + random() % 48);
        ppm += static_cast<char>((y / 5) % 256 / 2 + random() % 48);
        ppm += static_cast<char>((x * y / 64) % 256 / 2 + random() % 48);
      }
    const std::string source = folder / "source.ppm";
    platform::WriteFileAtomically(source, ppm);
    for (const Kind& kind : kinds) {
      const std::string what = std::to_string(size.w) + "x" + std::to_string(size.h) + " " + kind.options + " dct " +
                               kDctNames[kind.dct];
      SCOPED_TRACE(what);
      const std::string file = folder / "photo.jpg";
      int status = 0;
      // The same name is written for each kind, and the status check stops the test if cjpeg
      // refuses an option, before the file of the previous kind could be read.
      RunCommand(std::string("/usr/bin/cjpeg ") + kind.options + " -outfile " + file + " " + source, &status);
      ASSERT_EQ(status, 0);
      platform::SettingsStore store;
      platform::Profile profile(store, "Software\\Test\\QRX");
      profile.WriteInt("Format", "JpegDCTType", kind.dct);
      OpenedImage opened;
      ASSERT_EQ(DecodeImageFile(FormatRegistry::BuiltIn(), profile, nullptr, file, 0, &opened), kOk);
      const PeerPixels peer =
          ReadPnm(RunCommand(std::string("/usr/bin/djpeg -dct ") + kDctNames[kind.dct] + " -pnm " + file));
      EXPECT_TRUE(SamePixels(opened.image, peer));
      // Cutting and damaging concern the compressed data and not the transform, so they are tried
      // with the default transform and the large pictures alone.
      if (kind.dct != 0 || size.w < 100) continue;

      const std::string bytes = ReadFile(file);
      // The last length leaves out just the two bytes of the end marker. All picture data are
      // there, yet the file counts as cut short and gives no picture.
      for (const std::size_t keep : {bytes.size() / 5, bytes.size() * 3 / 5, bytes.size() - 2}) {
        OpenedImage cut;
        const Status cut_status =
            DecodeImageBytes(FormatRegistry::BuiltIn(), profile, nullptr, "cut.jpg", bytes.substr(0, keep), 0, &cut);
        EXPECT_EQ(cut_status, kReadError) << "cut at " << keep;
        EXPECT_TRUE(cut.image.empty());
      }
      // Noise over a stretch of the data: the decoder warns, goes on, and
      // gives what djpeg gives.
      std::string damaged = bytes;
      // The noise stays below 0x80, so none of the forty bytes is 0xFF, the byte that begins a
      // marker. The header and the end of the file remain as they were.
      for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 40; ++i) damaged[i] = static_cast<char>(random() & 0x7F);
      const std::string damaged_file = folder / "damaged.jpg";
      platform::WriteFileAtomically(damaged_file, damaged);
      OpenedImage noisy;
      ASSERT_EQ(DecodeImageFile(FormatRegistry::BuiltIn(), profile, nullptr, damaged_file, 0, &noisy), kOk);
      // djpeg's warnings about the damage go to the error stream and are dropped, so that just the
      // picture is parsed.
      EXPECT_TRUE(SamePixels(noisy.image, ReadPnm(RunCommand("/usr/bin/djpeg -dct int -pnm " + damaged_file + " 2>/dev/null"))));
    }
  }
}

// A photo-like picture of 64 x 48: smooth ramps with a pattern.
HDIB RampPicture() {
  // The values stay within a byte: at most 63 x 4 = 252, 47 x 5 = 235 and 185 + 6 = 191. Without
  // jumps from 255 to 0, scaled and converted colours can be held to a tolerance of 1. The 6 added
  // in odd columns gives the averaging something to do.
  HDIB photo;
  CreateDIB(&photo, 64, 48, 24, false, 0, 0, 0);
  for (std::uint32_t y = 0; y < 48; ++y)
    for (std::uint32_t x = 0; x < 64; ++x) {
      std::uint8_t* p = DibAccess(photo).row(y) + 3 * x;
      p[0] = static_cast<std::uint8_t>(x * 4);
      p[1] = static_cast<std::uint8_t>(y * 5);
      p[2] = static_cast<std::uint8_t>(x * y / 16 + (x % 2) * 6);
    }
  return photo;
}

TEST_F(EncoderPeers, InvertIsExactAndHalfSizeFollowsTheLinearPeers) {
  HDIB photo = RampPicture();
  const std::string in = folder_ / "photo.ppm";
  ASSERT_EQ(Save(in, photo, 20, 1), kOk);
  HDIB inverted;
  ASSERT_EQ(InvertDIB(photo, &inverted), kOk);
  // The peers are optional here: each comparison runs if its program is installed, and the
  // inversion itself is checked for its status in any case.
  if (HasProgram("/usr/bin/convert")) {
    const PeerPixels negated = ReadPnm(RunCommand("/usr/bin/convert " + in + " -negate ppm:-"));
    EXPECT_EQ(Differences(inverted, negated), 0);
  }
  if (HasProgram("/usr/bin/vips")) {
    const std::string out = folder_ / "inverted.ppm";
    RunCommand("/usr/bin/vips invert " + in + " " + out);
    EXPECT_EQ(Differences(inverted, ReadPnm(ReadFile(out))), 0);
  }
  // Half size: linear interpolation of pixel centres averages each 2 x 2
  // block, as vips's linear kernel does; away from the border every
  // channel is within 1 of it.
  if (!HasProgram("/usr/bin/vips")) return;
  HDIB half;
  ASSERT_EQ(ResizeDIB(photo, &half, 32, 24), kOk);
  const std::string out = folder_ / "half.ppm";
  RunCommand("/usr/bin/vips resize " + in + " " + out + " 0.5 --kernel linear");
  const PeerPixels peer = ReadPnm(ReadFile(out));
  // The pixel offsets below are worked out for rows of 32, so a peer picture of another width must
  // end the test before they are used.
  ASSERT_EQ(peer.width, 32u);
  int worst = 0;
  // Leaves out the outermost rows and columns, where the two programs may treat the pixels beyond
  // the edge differently.
  for (std::uint32_t y = 1; y + 1 < 24; ++y)
    for (std::uint32_t x = 1; x + 1 < 32; ++x) {
      const std::uint32_t c = GetDIBPixelColor(x, y, half);
      const auto* p = reinterpret_cast<const std::uint8_t*>(peer.data.data()) + (y * 32 + x) * 3;
      // GetDIBPixelColor has red in its lowest byte, so shifting by 0, 8 and 16 gives red, green
      // and blue, in the order of the peer's bytes.
      for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(static_cast<int>(c >> (8 * k) & 0xFF) - p[k]));
    }
  EXPECT_LE(worst, 1);
}

// CMYK TIFF files of 8 and 16 bits a sample, as ImageMagick writes them for
// print, open with the colours it shows for them (its conversion is exact,
// ours rounds 8-bit samples down as libtiff does). A variant libtiff has no
// conversion for is refused as of the wrong kind, not as damaged.
TEST_F(EncoderPeers, CmykTiffsOpenWithThePeersColours) {
  if (!HasProgram("/usr/bin/convert")) GTEST_SKIP() << "ImageMagick is needed for the fixtures";
  HDIB photo = RampPicture();
  const std::string in = folder_ / "photo.ppm";
  ASSERT_EQ(Save(in, photo, 20, 1), kOk);
  struct Case {
    const char* file;
    const char* options;
    Status status;
  };
  const Case cases[] = {
      {"cmyk8.tif", "-colorspace CMYK -depth 8", kOk},
      {"cmyk16.tif", "-colorspace CMYK -depth 16", kOk},
      {"cmyk16_lzw.tif", "-colorspace CMYK -depth 16 -compress LZW", kOk},
      {"cmyk16_alpha.tif", "-colorspace CMYK -depth 16 -alpha on", kOk},
      {"cmyk16_tiles.tif", "-colorspace CMYK -depth 16 -define tiff:tile-geometry=16x16", kWrongKind},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = folder_ / c.file;
    // The result of the command is not checked here; a file that was not written shows as a wrong
    // status from Open.
    RunCommand("/usr/bin/convert " + in + " " + c.options + " " + path);
    Status status;
    const OpenedImage opened = Open(path, &status);
    ASSERT_EQ(status, c.status);
    // The refused variant has no picture to compare, so its row ends with the status.
    if (c.status != kOk) continue;
    EXPECT_EQ(LayoutOf(opened.image).bits, 24u);
    // The peer converts the same file to RGB itself. Its conversion is exact and ours rounds down,
    // which is what the allowed difference of 1 covers.
    EXPECT_LE(LargestDifference(opened.image, ReadPnm(RunCommand("/usr/bin/convert " + path + " -depth 8 ppm:-"))), 1);
  }
}

// --- Damaged input

TEST(DamagedFilesTest, TruncationsAndHugeSidesGiveStatusesNotCrashes) {
  HDIB image;
  CreateDIB(&image, 40, 30, 24, false, 10, 200, 30);
  // One pixel that differs, so that the picture is not a single flat colour for the compressing
  // encoders.
  DibAccess(image).row(5)[7] = 99;
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\Test\\QRX");
  struct Case {
    int format, sub_type;
    const char* name;
  };
  // The two PPM rows share a name but not a sub type, so both the binary and the text form are
  // cut.
  for (const Case& c : {Case{1, 1, "x.bmp"}, Case{19, 1, "x.png"}, Case{26, 2, "x.tif"}, Case{10, 0, "x.jpg"},
                        Case{20, 1, "x.ppm"}, Case{20, 0, "x.ppm"}}) {
    SCOPED_TRACE(c.name);
    EncodeRequest request;
    request.image = &image;
    request.save_format = c.format;
    request.sub_type = c.sub_type;
    std::uint16_t index = 0xFFFF;
    std::string bytes;
    ASSERT_EQ(EncodeImageBytes(request, profile, &index, &bytes), kOk);
    // The three bytes missing from the long cut are exactly the last pixel of the uncompressed
    // forms, whose rows of 120 bytes need no padding. Twenty bytes end within or shortly after a
    // header.
    for (std::size_t keep : {bytes.size() / 2, bytes.size() - 3, std::size_t{20}}) {
      OpenedImage opened;
      const Status status =
          DecodeImageBytes(FormatRegistry::BuiltIn(), profile, nullptr, c.name, bytes.substr(0, keep), 0, &opened);
      // Either status will do, because a short cut can remove what identifies the format before
      // any data are missed.
      EXPECT_TRUE(status == kReadError || status == kWrongKind) << keep << ": " << status;
      EXPECT_TRUE(opened.image.empty());
    }
  }
  // Sides above 65,535.
  std::string pbm = "P4\n70000 1\n" + std::string(8750, '\0');
  OpenedImage opened;
  // One row of 70000 one-bit pixels is 8750 bytes, so the data are complete and the width alone is
  // the reason for the refusal.
  EXPECT_EQ(DecodeImageBytes(FormatRegistry::BuiltIn(), profile, nullptr, "a.pbm", pbm, 0, &opened), kBadArgument);
  std::string bmp(54, '\0');
  bmp[0] = 'B';
  bmp[1] = 'M';
  auto* b = reinterpret_cast<std::uint8_t*>(bmp.data());
  // The info header begins at 14, with the width at 18, the height at 22 and the depth at 28. No
  // pixels follow it; the status must still be the one for a bad size, so the sides are checked
  // before the data are found short.
  WriteLe32(b + 14, 40);
  WriteLe32(b + 18, 70000);
  WriteLe32(b + 22, 1);
  WriteLe16(b + 28, 24);
  EXPECT_EQ(DecodeImageBytes(FormatRegistry::BuiltIn(), profile, nullptr, "a.bmp", bmp, 0, &opened), kBadArgument);
  // A few bytes of RLE that claim a picture of 21,249 x 39,168 but end
  // early are refused before the picture is allocated.
  std::string rle_bomb(118 + 20, '\0');
  auto* r = reinterpret_cast<std::uint8_t*>(rle_bomb.data());
  r[0] = 'B';
  r[1] = 'M';
  // The pixels start at 118 = 14 + 40 + 64, behind a table of 16 colours. Uncompressed, rows of
  // 10,628 bytes times 39,168 would take about 416 MB, while just 20 bytes of run data follow.
  WriteLe32(r + 10, 118);
  WriteLe32(r + 14, 40);
  WriteLe32(r + 18, 0x5301);
  WriteLe32(r + 22, 0x9900);
  WriteLe16(r + 26, 1);
  WriteLe16(r + 28, 4);
  WriteLe32(r + 30, 2);
  EXPECT_EQ(DecodeImageBytes(FormatRegistry::BuiltIn(), profile, nullptr, "a.bmp", rle_bomb, 0, &opened), kReadError);
  // Headers that declare scanlines or screens far beyond their data, or bit
  // masks a header of their size cannot hold (found by fuzzing), are
  // refused without reading or allocating beyond the data.
  for (const char* name : {"huge_scanline.tif", "huge_screen.gif", "bitfields_44_byte_header.bmp"}) {
    const std::string bytes = testing::ReadFile(std::string(ORV_TEST_DATA_DIR) + "/" + name);
    // An empty result would be refused as well, so a data file that could not be read would
    // otherwise look like a pass.
    ASSERT_FALSE(bytes.empty());
    EXPECT_NE(DecodeImageBytes(FormatRegistry::BuiltIn(), profile, nullptr, name, bytes, 0, &opened), kOk) << name;
    EXPECT_TRUE(opened.image.empty());
  }
  // A BMP whose RLE runs leave the picture, and whose data end early.
  HDIB grey;
  CreateDIB(&grey, 4, 2, 8, true, 0, 0, 0);
  std::string rle;
  // Encodes a small grey picture as RLE8 and then drops the last 8 bytes, so that the runs stop
  // before the picture is complete.
  ASSERT_EQ(EncodeBMP(grey, 2, &rle), kOk);
  EXPECT_EQ(DecodeImageBytes(FormatRegistry::BuiltIn(), profile, nullptr, "a.bmp", rle.substr(0, rle.size() - 8), 0,
                             &opened),
            kReadError);
}

}  // namespace
}  // namespace imageeditor
