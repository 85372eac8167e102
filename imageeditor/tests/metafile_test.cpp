// Vector pictures drawn into images: the frame placed by each mapping mode,
// the size question, and CGM and Lotus PIC files written here from their
// byte layouts (no program on the system writes either) read to the
// pictures they describe; damaged files refused with their status.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include "imageeditor/formats/metafile.h"
#include "imageeditor/image_window_dialogs.h"
#include "imageeditor/open_image.h"
#include "imageeditor/tests/peer_tools.h"
#include "platform/byte_order.h"
#include "platform/image/metafile_player.h"
#include "ui/command_dialog.h"
#include "ui/modal_dialog.h"

namespace imageeditor {
namespace {

constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// GetDIBPixelColor answers 0x00BBGGRR; the elements carry 0x00RRGGBB.
std::uint32_t Rgb(const HDIB& dib, int x, int y) {
  const std::uint32_t c = GetDIBPixelColor(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), dib);
  return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}

Metafile SquareIn40() {
  Metafile meta;
  MetaElement square;
  square.kind = MetaElement::Kind::kPolygon;
  square.paths = {{{10, 10}, {20, 10}, {20, 20}, {10, 20}}};
  square.filled = true;
  square.colour = kRed;
  meta.elements.push_back(square);
  return meta;
}

TEST(MetaToDibTest, MappingModesPlaceTheFrame) {
  struct Case {
    const char* name;
    int mapping, left, top, right, bottom, width, height;
    int inside_x, inside_y, outside_x, outside_y;
  };
  const Case cases[] = {
      // Stretched: x twice, y once.
      {"anisotropic", kMapAnisotropic, 0, 0, 40, 40, 80, 40, 39, 19, 19, 15},
      // Fitted: one scale, centred across.
      {"isotropic", kMapIsotropic, 0, 0, 40, 40, 80, 40, 39, 19, 25, 15},
      {"text", kMapText, 5, 5, 0, 0, 40, 40, 5, 5, 15, 15},
      // 0.01 inch a unit, y upwards from the frame's top at 40.
      {"lo-english", kMapLoEnglish, 0, 40, 0, 0, 40, 40, 14, 24, 14, 12},
      {"flipped frame", kMapAnisotropic, 0, 40, 40, 0, 40, 40, 15, 25, 15, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HDIB out;
    ASSERT_EQ(MetaToDIB(SquareIn40(), &out, c.mapping, c.left, c.top, c.right, c.bottom, c.width, c.height, nullptr),
              kOk);
    const DibLayout layout = LayoutOf(out);
    EXPECT_EQ(layout.width, static_cast<std::uint32_t>(c.width));
    EXPECT_EQ(layout.height, static_cast<std::uint32_t>(c.height));
    EXPECT_EQ(layout.bits, 24u);
    EXPECT_EQ(Rgb(out, c.inside_x, c.inside_y), kRed);
    EXPECT_EQ(Rgb(out, c.outside_x, c.outside_y), kWhite);
  }
}

TEST(MetaToDibTest, RefusesSizesMappingsAndEmptyFrames) {
  HDIB out;
  EXPECT_EQ(MetaToDIB(SquareIn40(), &out, kMapAnisotropic, 0, 0, 40, 40, 0, 40, nullptr), kBadArgument);
  EXPECT_EQ(MetaToDIB(SquareIn40(), &out, kMapAnisotropic, 0, 0, 40, 40, 40, 65536, nullptr), kBadArgument);
  EXPECT_EQ(MetaToDIB(SquareIn40(), &out, 9, 0, 0, 40, 40, 40, 40, nullptr), kBadArgument);
  EXPECT_EQ(MetaToDIB(SquareIn40(), &out, kMapAnisotropic, 0, 0, 40, 0, 40, 40, nullptr), kBadArgument);
  EXPECT_FALSE(out);
}

class FixedSize : public MetafileSizePrompt {
 public:
  bool Ask(int* width, int* height) override {
    asked_width = *width;
    asked_height = *height;
    if (cancel) return false;
    *width = 20;
    *height = 10;
    return true;
  }
  int asked_width = 0, asked_height = 0;
  bool cancel = false;
};

TEST(MetaToDibTest, PromptChoosesTheSizeOrCancels) {
  FixedSize prompt;
  HDIB out;
  ASSERT_EQ(MetaToDIB(SquareIn40(), &out, kMapAnisotropic, 0, 0, 40, 40, 40, 40, &prompt), kOk);
  EXPECT_EQ(prompt.asked_width, 40);
  EXPECT_EQ(LayoutOf(out).width, 20u);
  EXPECT_EQ(LayoutOf(out).height, 10u);
  EXPECT_EQ(Rgb(out, 7, 3), kRed);  // the square at a quarter across
  prompt.cancel = true;
  EXPECT_EQ(MetaToDIB(SquareIn40(), &out, kMapAnisotropic, 0, 0, 40, 40, 40, 40, &prompt), kCancelled);
  EXPECT_FALSE(out);
}

TEST(MetaToDibTest, LinesHolesAndFarPoints) {
  Metafile meta;
  MetaElement line;
  line.paths = {{{0, 5}, {39, 5}}, {{-1e9, -1e9}, {1e9, 1e9}}};  // across, and a diagonal from afar
  line.colour = kBlue;
  meta.elements.push_back(line);
  // Lines whose ends are so far away that cutting them to the picture loses
  // all precision, or overflows: they must cost nothing and draw nothing wild.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<std::vector<MetaPoint>> wild_paths = {
      {{-6.771875260666147e+38, -9.827781232565411e+38}, {6.244393580725787e+38, 9.062265868637991e+38}},
      {{-1.7e308, 0}, {1.7e308, 0}},
      {{nan, 1}, {3, 4}}};
  for (const std::vector<MetaPoint>& path : wild_paths) {
    MetaElement wild = line;
    wild.paths = {path};
    meta.elements.push_back(wild);
  }
  MetaElement ring;
  ring.kind = MetaElement::Kind::kPolygon;
  ring.paths = {{{20, 20}, {40, 20}, {40, 40}, {20, 40}}, {{25, 25}, {35, 25}, {35, 35}, {25, 35}}};
  ring.filled = true;
  ring.colour = kRed;
  meta.elements.push_back(ring);
  MetaElement above = ring;  // far outside: nothing drawn
  above.paths = {{{0, -3e41}, {40, -3e41}, {20, -1e41}}};
  meta.elements.push_back(above);
  above.paths = {{{0, 3e41}, {40, 3e41}, {20, 1e41}}};
  meta.elements.push_back(above);
  MetaElement wide;
  wide.paths = {{{2, 30}, {12, 30}}};
  wide.line_width = 4;
  wide.colour = kBlue;
  meta.elements.push_back(wide);
  HDIB out;
  ASSERT_EQ(MetaToDIB(meta, &out, kMapText, 0, 0, 0, 0, 40, 40, nullptr), kOk);
  for (int x = 0; x < 40; ++x) EXPECT_EQ(Rgb(out, x, 5), kBlue) << x;
  EXPECT_EQ(Rgb(out, 0, 0), kBlue);
  EXPECT_EQ(Rgb(out, 17, 17), kBlue);
  EXPECT_EQ(Rgb(out, 22, 30), kRed);
  EXPECT_EQ(Rgb(out, 30, 30), kBlue);   // the hole shows the diagonal only
  EXPECT_EQ(Rgb(out, 31, 30), kWhite);  // and nothing else
  EXPECT_EQ(Rgb(out, 7, 28), kBlue);    // four pixels wide
  EXPECT_EQ(Rgb(out, 7, 26), kWhite);
}

// A bitmap record of a Windows metafile whose bitmap header names 40 bytes
// while the record, the file's last, holds only 12 of them: the check of the
// records refuses it without reading past the file.
TEST(WindowsMetafileTest, BitmapHeaderCutShortByTheFileIsRefused) {
  std::vector<unsigned char> file(18 + 40, 0);
  auto put16 = [&](std::size_t at, unsigned v) { platform::StoreU16(&file[at], static_cast<std::uint16_t>(v)); };
  auto put32 = [&](std::size_t at, unsigned v) { platform::StoreU32(&file[at], v); };
  put16(0, 1);                                         // in memory
  put16(2, 9);                                         // header words
  put16(4, 0x0300);                                    // version
  put32(6, static_cast<unsigned>(file.size() / 2));    // file words
  put32(12, 20);                                       // the largest record, in words
  put32(18, 20);  // StretchDIB of 40 bytes: 6 of head, 22 before the bitmap, 12 of it
  put16(22, 0x0F43);
  put32(18 + 6 + 22, 40);      // a header of 40 bytes
  put32(18 + 6 + 22 + 4, 4);   // width
  put32(18 + 6 + 22 + 8, 4);   // height
  // The vector's block ends where the file does, so a read past it is caught.
  platform::image::Raster raster;
  const std::string_view bytes(reinterpret_cast<const char*>(file.data()), file.size());
  EXPECT_EQ(platform::image::PlayMetafile(bytes, 16, 16, &raster), platform::image::CodecResult::kDamaged);
}

// --- CGM --------------------------------------------------------------------

std::string Be16(int v) {
  std::string s;
  platform::AppendBe16(s, static_cast<std::uint16_t>(v));
  return s;
}
std::string Be32(std::uint32_t v) {
  std::string s;
  platform::AppendBe32(s, v);
  return s;
}

// Elements in the binary encoding: the short header for up to 30 bytes,
// else the long form, split into partitions of `partition` bytes.
class CgmWriter {
 public:
  CgmWriter& Element(int cls, int id, const std::string& params, std::size_t partition = 0x7FFF) {
    if (params.size() < 31 && partition == 0x7FFF) {
      out_ += Be16(cls << 12 | id << 5 | static_cast<int>(params.size()));
      out_ += params;
    } else {
      out_ += Be16(cls << 12 | id << 5 | 31);
      for (std::size_t at = 0;;) {
        const std::size_t n = std::min(partition, params.size() - at);
        const bool more = at + n < params.size();
        out_ += Be16(static_cast<int>(n) | (more ? 0x8000 : 0));
        out_ += params.substr(at, n);
        if (n % 2) out_.push_back('\0');
        at += n;
        if (!more) return *this;
      }
    }
    if (params.size() % 2) out_.push_back('\0');
    return *this;
  }
  std::string bytes() const { return out_; }

 private:
  std::string out_;
};

// Parameters of one encoding: integer VDC of 16 or 32 bits, or real VDC in
// fixed or floating point.
enum class Vdc { kInt16, kInt32, kFixed, kFloat };

std::string VdcValue(Vdc form, double v) {
  switch (form) {
    case Vdc::kInt16: return Be16(static_cast<int>(v));
    case Vdc::kInt32: return Be32(static_cast<std::uint32_t>(static_cast<std::int32_t>(v)));
    case Vdc::kFixed: {
      const double whole = std::floor(v);
      return Be16(static_cast<int>(whole)) + Be16(static_cast<int>((v - whole) * 65536));
    }
    case Vdc::kFloat: {
      const float f = static_cast<float>(v);
      std::uint32_t bits;
      std::memcpy(&bits, &f, 4);
      return Be32(bits);
    }
  }
  return {};
}

std::string Points(Vdc form, std::initializer_list<double> values) {
  std::string s;
  for (double v : values) s += VdcValue(form, v);
  return s;
}

// A 100 x 50 picture: a red line across at y 25 and a solid blue square
// from (10, 10) to (20, 20), y upwards.
std::string LineAndSquare(Vdc form, bool indexed, std::size_t partition) {
  CgmWriter w;
  w.Element(0, 1, std::string("\x04test", 5));
  w.Element(1, 1, Be16(1));
  if (form == Vdc::kFixed || form == Vdc::kFloat) w.Element(1, 3, Be16(1));
  // The VDC precision as a replaced default, read before the extent.
  if (form == Vdc::kInt32) w.Element(1, 12, CgmWriter().Element(3, 1, Be16(32)).bytes());
  if (form == Vdc::kFloat) w.Element(1, 12, CgmWriter().Element(3, 2, Be16(0) + Be16(9) + Be16(23)).bytes());
  w.Element(0, 3, std::string("\x01p", 2));
  if (!indexed) w.Element(2, 2, Be16(1));
  w.Element(2, 6, Points(form, {0, 0, 100, 50}));
  w.Element(0, 4, "");
  if (indexed) {
    w.Element(5, 34, std::string("\x05\xFF\x00\x00\x00\x00\xFF", 7));  // entries 5 red, 6 blue
    w.Element(5, 4, std::string("\x05", 1));
    w.Element(5, 23, std::string("\x06", 1));
  } else {
    w.Element(5, 4, std::string("\xFF\x00\x00", 3));
    w.Element(5, 23, std::string("\x00\x00\xFF", 3));
  }
  w.Element(4, 1, Points(form, {0, 25, 20, 25, 40, 25, 60, 25, 80, 25, 100, 25}), partition);
  w.Element(5, 22, Be16(1));
  w.Element(4, 11, Points(form, {10, 10, 20, 20}));
  w.Element(0, 5, "");
  w.Element(0, 2, "");
  return w.bytes();
}

HDIB DrawCgm(const std::string& bytes, Status* status, std::uint16_t* width = nullptr, std::uint16_t* height = nullptr) {
  Metafile meta;
  std::uint16_t w = 0, h = 0;
  *status = DecodeCGM(bytes, &meta, &w, &h);
  if (width) *width = w;
  if (height) *height = h;
  HDIB out;
  if (*status == kOk) *status = MetaToDIB(meta, &out, kMapAnisotropic, 0, 0, w, h, w, h, nullptr);
  return out;
}

TEST(CgmTest, EncodingsDrawTheSamePicture) {
  struct Case {
    const char* name;
    Vdc form;
    bool indexed;
    std::size_t partition;
  };
  const Case cases[] = {
      {"integer 16", Vdc::kInt16, false, 0x7FFF}, {"integer 32", Vdc::kInt32, false, 0x7FFF},
      {"fixed real", Vdc::kFixed, false, 0x7FFF}, {"float real", Vdc::kFloat, false, 0x7FFF},
      {"colour table", Vdc::kInt16, true, 0x7FFF}, {"partitioned", Vdc::kInt16, false, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Status status;
    std::uint16_t w = 0, h = 0;
    const HDIB out = DrawCgm(LineAndSquare(c.form, c.indexed, c.partition), &status, &w, &h);
    ASSERT_EQ(status, kOk);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 50);
    EXPECT_EQ(Rgb(out, 50, 25), kRed);
    EXPECT_EQ(Rgb(out, 99, 25), kRed);
    EXPECT_EQ(Rgb(out, 50, 24), kWhite);
    EXPECT_EQ(Rgb(out, 15, 35), kBlue);  // y 15 upwards is row 35
    EXPECT_EQ(Rgb(out, 15, 15), kWhite);
  }
}

TEST(CgmTest, CirclesArcsAndMetricSize) {
  CgmWriter w;
  w.Element(0, 1, std::string("\x00", 1));
  w.Element(0, 3, std::string("\x00", 1));
  w.Element(2, 1, Be16(1) + Be32(0x3E820C4A));  // metric, 0.254 mm a unit
  w.Element(2, 6, Points(Vdc::kInt16, {0, 0, 1000, 500}));
  w.Element(0, 4, "");
  w.Element(5, 22, Be16(1));
  w.Element(4, 12, Points(Vdc::kInt16, {500, 250, 100}));  // a solid disc, fill index 1 (black)
  // Edge visible half circle from (800, 250): centre arc, counter-clockwise
  // from the +x vector to the -x vector over the top, closed as a chord.
  w.Element(5, 22, Be16(4));
  w.Element(5, 30, Be16(1));
  w.Element(4, 16, Points(Vdc::kInt16, {850, 250, 1, 0, -1, 0, 50}) + Be16(1));
  w.Element(0, 5, "");
  Status status;
  std::uint16_t width = 0, height = 0;
  const HDIB out = DrawCgm(w.bytes(), &status, &width, &height);
  ASSERT_EQ(status, kOk);
  EXPECT_EQ(width, 960);  // 254 mm at 96 an inch
  EXPECT_EQ(height, 480);
  EXPECT_EQ(Rgb(out, 480, 240), 0u);
  EXPECT_EQ(Rgb(out, 480, 240 - 110), kWhite);
  // The arc's top (850, 300) is row 192, its chord lies on row 240.
  EXPECT_EQ(Rgb(out, 816, 192), 0u);
  EXPECT_EQ(Rgb(out, 816, 240), 0u);
  EXPECT_EQ(Rgb(out, 816, 250), kWhite);  // nothing below the chord
  EXPECT_EQ(Rgb(out, 816, 220), kWhite);  // empty inside
}

// A 100 x 50 picture covered by a 2 x 2 grid from the top left corner:
// the first row along the top.
std::string CellGrid(bool direct, const std::string& cell_parameters) {
  CgmWriter w;
  w.Element(0, 1, "");
  w.Element(0, 3, "");
  if (direct) w.Element(2, 2, Be16(1));
  w.Element(2, 6, Points(Vdc::kInt16, {0, 0, 100, 50}));
  w.Element(0, 4, "");
  w.Element(4, 9, Points(Vdc::kInt16, {0, 50, 100, 0, 100, 50}) + cell_parameters);
  w.Element(0, 5, "");
  return w.bytes();
}

TEST(CgmTest, CellArraysPaintTheirGrid) {
  constexpr std::uint32_t kGreen = 0x00FF00, kBlack = 0;
  struct Case {
    const char* name;
    std::string bytes;
    std::uint32_t top_left, top_right, bottom_left, bottom_right;
  };
  const Case cases[] = {
      // Table entries 2 red, 4 blue, 3 green, 1 black.
      {"packed indices", CellGrid(false, Be16(2) + Be16(2) + Be16(0) + Be16(1) + std::string("\x02\x04\x03\x01", 4)),
       kRed, kBlue, kGreen, kBlack},
      // One bit a cell (1 black, 0 white), each row on its own word.
      {"packed bits", CellGrid(false, Be16(2) + Be16(2) + Be16(1) + Be16(1) + std::string("\x80\x00\x40\x00", 4)),
       kBlack, kWhite, kWhite, kBlack},
      {"run-length colours",
       CellGrid(true, Be16(2) + Be16(2) + Be16(0) + Be16(0) + Be16(2) + std::string("\xFF\x00\x00\x00", 4) + Be16(1) +
                          std::string("\x00\xFF\x00", 3) + Be16(1) + std::string("\x00\x00\xFF\x00", 4)),
       kRed, kRed, kGreen, kBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Status status;
    const HDIB out = DrawCgm(c.bytes, &status);
    ASSERT_EQ(status, kOk);
    EXPECT_EQ(Rgb(out, 25, 12), c.top_left);
    EXPECT_EQ(Rgb(out, 75, 12), c.top_right);
    EXPECT_EQ(Rgb(out, 25, 37), c.bottom_left);
    EXPECT_EQ(Rgb(out, 75, 37), c.bottom_right);
  }
  Status status;
  // A run beyond its row, cells missing, and a grid too large to hold.
  EXPECT_FALSE(DrawCgm(CellGrid(true, Be16(2) + Be16(1) + Be16(0) + Be16(0) + Be16(3) + std::string("\xFF\x00\x00\x00", 4)),
                       &status));
  EXPECT_EQ(status, kReadError);
  EXPECT_FALSE(DrawCgm(CellGrid(false, Be16(2) + Be16(2) + Be16(0) + Be16(1) + std::string("\x02\x04", 2)), &status));
  EXPECT_EQ(status, kReadError);
  EXPECT_FALSE(DrawCgm(CellGrid(false, Be16(8192) + Be16(8192) + Be16(0) + Be16(1)), &status));
  EXPECT_EQ(status, kBadArgument);
}

TEST(CgmTest, DamagedFilesAreRefused) {
  const std::string good = LineAndSquare(Vdc::kInt16, false, 0x7FFF);
  Status status;
  // Cut anywhere before the picture's end; what follows it is not read.
  for (std::size_t keep = 0; keep < good.size() - 2; ++keep) {
    const HDIB out = DrawCgm(good.substr(0, keep), &status);
    EXPECT_EQ(status, kReadError) << keep;
    EXPECT_FALSE(out);
  }
  struct Case {
    const char* name;
    std::string bytes;
    Status status;
  };
  const std::string begin = CgmWriter().Element(0, 1, "").bytes();
  const Case cases[] = {
      {"not a metafile", CgmWriter().Element(0, 3, "").Element(0, 2, "").bytes(), kWrongKind},
      {"text", "%PDF-1.4 something else", kWrongKind},
      {"integer precision 12", CgmWriter().Element(0, 1, "").Element(1, 4, Be16(12)).Element(0, 2, "").bytes(),
       kReadError},
      {"real precision 7/7", CgmWriter().Element(0, 1, "").Element(1, 5, Be16(0) + Be16(7) + Be16(7)).Element(0, 2, "").bytes(),
       kReadError},
      {"extent cut short", CgmWriter().Element(0, 1, "").Element(2, 6, Be16(0) + Be16(0)).Element(0, 2, "").bytes(),
       kReadError},
      {"empty extent", CgmWriter().Element(0, 1, "").Element(2, 6, Points(Vdc::kInt16, {5, 5, 5, 9})).Element(0, 2, "").bytes(),
       kBadArgument},
      {"long form beyond the file", begin + Be16(4 << 12 | 1 << 5 | 31) + Be16(0x7FFF) + "ab", kReadError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HDIB out = DrawCgm(c.bytes, &status);
    EXPECT_EQ(status, c.status);
    EXPECT_FALSE(out);
  }
}

// Where a picture puts its green box and its red line, measured from its
// blue square: centres in the square's side lengths, y downwards.
struct Placed {
  double green_x = 0, green_y = 0, red_y = 0;
};
template <typename Pixel>
bool Measure(int width, int height, Pixel pixel, Placed* out) {
  struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    void Add(int x, int y) { x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y); }
    double cx() const { return (x0 + x1) / 2.0; }
    double cy() const { return (y0 + y1) / 2.0; }
  } blue, green, red;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint32_t c = pixel(x, y);
      const int r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
      if (b > 200 && r < 60 && g < 60) blue.Add(x, y);
      if (g > 200 && r < 60 && b < 60) green.Add(x, y);
      if (r > 200 && g < 60 && b < 60) red.Add(x, y);
    }
  if (blue.x1 < 0 || green.x1 < 0 || red.x1 < 0) return false;
  const double side = blue.x1 - blue.x0 + 1;
  *out = {(green.cx() - blue.cx()) / side, (green.cy() - blue.cy()) / side, (red.cy() - blue.cy()) / side};
  return true;
}

// LibreOffice's own CGM reader draws the picture we read with its shapes
// where we draw them: the same y direction, corners and extent.
TEST(CgmPeerTest, ShapesLieWhereAnotherReaderDrawsThem) {
  if (!testing::HasProgram("/usr/bin/soffice") || !testing::HasProgram("/usr/bin/convert"))
    GTEST_SKIP() << "LibreOffice Impress and ImageMagick are needed";
  CgmWriter w;
  w.Element(0, 1, std::string("\x04peer", 5));
  w.Element(1, 1, Be16(1));
  w.Element(0, 3, std::string("\x01p", 2));
  w.Element(2, 2, Be16(1));
  w.Element(2, 7, std::string("\xFF\xFF\xFF", 3));
  w.Element(2, 6, Points(Vdc::kInt16, {0, 0, 100, 50}));
  w.Element(0, 4, "");
  w.Element(5, 3, Be16(3) + Be16(0));  // scaled width 3
  w.Element(5, 4, std::string("\xFF\x00\x00", 3));
  w.Element(4, 1, Points(Vdc::kInt16, {5, 25, 95, 25}));
  w.Element(5, 22, Be16(1));
  w.Element(5, 23, std::string("\x00\x00\xFF", 3));
  w.Element(4, 11, Points(Vdc::kInt16, {10, 10, 20, 20}));
  w.Element(5, 23, std::string("\x00\xFF\x00", 3));
  w.Element(4, 11, Points(Vdc::kInt16, {90, 40, 70, 30}));  // corners given the other way round
  w.Element(0, 5, "");
  w.Element(0, 2, "");
  testing::ScratchFolder folder;
  ASSERT_TRUE(platform::WriteFileAtomically(folder / "peer.cgm", w.bytes()));
  int exit_status = 0;
  testing::RunCommand("cd " + folder.path().string() + " && timeout 120 /usr/bin/soffice -env:UserInstallation=file://" +
                          folder.path().string() + "/profile --headless --convert-to png peer.cgm >/dev/null 2>&1",
                      &exit_status);
  ASSERT_EQ(exit_status, 0);
  const testing::PeerPixels peer =
      testing::ReadPnm(testing::RunCommand("/usr/bin/convert " + (folder / "peer.png") + " -depth 8 ppm:-"));
  ASSERT_GT(peer.width, 0u);
  Placed theirs, ours;
  ASSERT_TRUE(Measure(static_cast<int>(peer.width), static_cast<int>(peer.height), [&](int x, int y) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(peer.data.data()) + (std::size_t{peer.width} * y + x) * 3;
    return std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
  }, &theirs));
  Status status;
  const HDIB drawn = DrawCgm(w.bytes(), &status);
  ASSERT_EQ(status, kOk);
  const DibLayout layout = LayoutOf(drawn);
  ASSERT_TRUE(Measure(static_cast<int>(layout.width), static_cast<int>(layout.height),
                      [&](int x, int y) { return Rgb(drawn, x, y); }, &ours));
  // The green box six and a half sides right and two up, the line one up.
  EXPECT_NEAR(ours.green_x, 6.5, 0.15);
  EXPECT_NEAR(ours.green_y, -2, 0.15);
  EXPECT_NEAR(ours.red_y, -1, 0.15);
  EXPECT_NEAR(theirs.green_x, ours.green_x, 0.15);
  EXPECT_NEAR(theirs.green_y, ours.green_y, 0.15);
  EXPECT_NEAR(theirs.red_y, ours.red_y, 0.15);
}

// --- Lotus PIC --------------------------------------------------------------

const std::string kLotusHeader("\x01\x00\x00\x00\x01\x00\x08\x00\x44\x00\x00\x00\x00\x0C\x7F\x09\x06", 17);

std::string LotusPoint(int x, int y) { return Be16(x) + Be16(y); }

// A line along y 100 from x 100 to 3100, then a red square (1000, 1000) to
// (2000, 2000), a label and the end.
std::string LotusChart() {
  return kLotusHeader + std::string("\xA7\x01\xAC", 3) + Be16(140) + Be16(120) + "\xA0" + LotusPoint(100, 100) +
         "\xA2" + LotusPoint(3100, 100) + "\xB2" + std::string("\x30\x03", 2) + LotusPoint(1000, 1000) +
         LotusPoint(2000, 1000) + LotusPoint(2000, 2000) + LotusPoint(1000, 2000) + "\xA0" +
         LotusPoint(1599, 2310) + std::string("\xA8\x02" "BUDGET\0", 9) + "\x60";
}

TEST(LotusPicTest, ChartDrawsItsLinesAndAreas) {
  Metafile meta;
  std::uint16_t w = 0, h = 0;
  ASSERT_EQ(DecodeLPIC(LotusChart(), &meta, &w, &h), kOk);
  EXPECT_EQ(w, 3200);
  EXPECT_EQ(h, 2311);
  HDIB out;
  // A tenth of the size: the line on row 221 (2210 / 10), the square
  // between rows 31 and 131.
  ASSERT_EQ(MetaToDIB(meta, &out, kMapAnisotropic, 0, 0, w, h, 320, 231, nullptr), kOk);
  EXPECT_EQ(Rgb(out, 160, 220), 0u);
  EXPECT_EQ(Rgb(out, 5, 220), kWhite);
  EXPECT_EQ(Rgb(out, 150, 80), kRed);
  EXPECT_EQ(Rgb(out, 150, 20), kWhite);
  EXPECT_EQ(ImageType(LotusChart()), kTypeLotusPic);
}

TEST(LotusPicTest, DamagedChartsAreRefused) {
  const std::string good = LotusChart();
  Metafile meta;
  std::uint16_t w = 0, h = 0;
  for (std::size_t keep = kLotusHeader.size() - 4; keep < good.size(); ++keep)
    EXPECT_EQ(DecodeLPIC(good.substr(0, keep), &meta, &w, &h), kReadError) << keep;
  EXPECT_EQ(DecodeLPIC("\x0A\x05\x01\x08", &meta, &w, &h), kWrongKind);
  EXPECT_EQ(DecodeLPIC(kLotusHeader + "\x42\x60", &meta, &w, &h), kReadError);  // no such command
  EXPECT_EQ(DecodeLPIC(kLotusHeader + std::string("\xA8\x02" "NO END", 8), &meta, &w, &h), kReadError);
}

// --- The open path ----------------------------------------------------------

class FixedPrompts : public RawOptionsPrompt {
 public:
  bool Ask(RawOpenOptions*) override { return false; }
  MetafileSizePrompt* metafile_size() override { return &size; }
  FixedSize size;
};

TEST(MetafileOpenTest, VectorFilesOpenAndThePromptFollowsTheSetting) {
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\Test\\QRX");
  FixedPrompts prompts;
  const FormatRegistry& registry = FormatRegistry::BuiltIn();
  OpenedImage opened;
  ASSERT_EQ(DecodeImageBytes(registry, profile, &prompts, "plan.cgm", LineAndSquare(Vdc::kInt16, false, 0x7FFF), 0,
                             &opened),
            kOk);
  EXPECT_EQ(opened.code, kCodeCgm);
  EXPECT_EQ(LayoutOf(opened.image).width, 100u);
  EXPECT_EQ(prompts.size.asked_width, 0);  // "WMF_Prompt" 1: nobody is asked
  ASSERT_EQ(DecodeImageBytes(registry, profile, &prompts, "chart.pic", LotusChart(), 0, &opened), kOk);
  EXPECT_EQ(opened.code, kCodePic);
  EXPECT_EQ(opened.sub_type, 1);
  EXPECT_EQ(LayoutOf(opened.image).width, 3200u);
  // Without a suffix the content names the chart.
  ASSERT_EQ(DecodeImageBytes(registry, profile, &prompts, "chart", LotusChart(), 0, &opened), kOk);
  EXPECT_EQ(opened.code, kCodeLotusPic);

  profile.WriteInt("Format", "WMF_Prompt", 0);
  ASSERT_EQ(DecodeImageBytes(registry, profile, &prompts, "plan.cgm", LineAndSquare(Vdc::kInt16, false, 0x7FFF), 0,
                             &opened),
            kOk);
  EXPECT_EQ(prompts.size.asked_width, 100);
  EXPECT_EQ(LayoutOf(opened.image).width, 20u);
  prompts.size.cancel = true;
  EXPECT_EQ(DecodeImageBytes(registry, profile, &prompts, "chart.pic", LotusChart(), 0, &opened), kCancelled);
  EXPECT_FALSE(opened.image);
  // Windows metafiles ask the same question.
  HDIB grey = AllocateDib(8, 8, 8, 256);
  std::string wmf;
  ASSERT_EQ(EncodeWMF(grey, &wmf), kOk);
  prompts.size.cancel = false;
  ASSERT_EQ(DecodeImageBytes(registry, profile, &prompts, "logo.wmf", wmf, 0, &opened), kOk);
  EXPECT_EQ(prompts.size.asked_width, 100);  // "WMF_Width" by default
  EXPECT_EQ(LayoutOf(opened.image).width, 20u);
  // Runs without a person have no prompt and keep the size.
  ASSERT_EQ(DecodeImageBytes(registry, profile, nullptr, "plan.cgm", LineAndSquare(Vdc::kInt16, false, 0x7FFF), 0,
                             &opened),
            kOk);
  EXPECT_EQ(LayoutOf(opened.image).width, 100u);
}

TEST(MetafileOpenTest, SizeDialogAsksBothSides) {
  DialogRawOptionsPrompt prompts;
  ASSERT_NE(prompts.metafile_size(), nullptr);
  ui::SetModalRunner([](ui::DialogModel& model) {
    auto& dialog = static_cast<CMetafileSizeDlg&>(model);
    dialog.Open();
    EXPECT_EQ(dialog.Text(CMetafileSizeDlg::kWidth), "100");
    dialog.UserSetText(CMetafileSizeDlg::kWidth, "0");
    dialog.PressButton(1);  // refused: the dialog stays
    EXPECT_TRUE(dialog.is_open());
    dialog.UserSetText(CMetafileSizeDlg::kWidth, "320");
    dialog.UserSetText(CMetafileSizeDlg::kHeight, "200");
    dialog.PressButton(1);
    return dialog.result();
  });
  int width = 100, height = 50;
  ASSERT_TRUE(prompts.metafile_size()->Ask(&width, &height));
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 200);
  ui::SetModalRunner([](ui::DialogModel& dialog) {
    dialog.Open();
    dialog.PressButton(2);
    return dialog.result();
  });
  EXPECT_FALSE(prompts.metafile_size()->Ask(&width, &height));
  EXPECT_EQ(width, 320);
  ui::SetModalRunner({});
}

}  // namespace
}  // namespace imageeditor
