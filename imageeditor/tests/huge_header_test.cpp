// A small file (a kilobyte or so, a few hundred for uncompressed rows) whose header claims a picture of 65000 x 65000
// pixels (gigabytes of pixels) is refused by every reader as too large
// (101), before it allocates or decodes anything, and with no image: the one
// limit of the shared codecs holds for every format. The files are small
// pictures our encoders wrote, their sizes in the header changed.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <array>
#include <functional>
#include <string>

#include "imageeditor/dib.h"
#include "imageeditor/formats/format_library.h"
#include "imageeditor/formats/wpg6.h"

namespace imageeditor {
namespace huge_header_test {

// The size the encoders write (distinct numbers, found in the headers) and
// the size the changed headers claim.
constexpr std::uint32_t kWidth = 467, kHeight = 353, kClaimed = 65000;

std::string Le16(std::uint32_t v) { return {static_cast<char>(v), static_cast<char>(v >> 8)}; }
std::string Be16(std::uint32_t v) { return {static_cast<char>(v >> 8), static_cast<char>(v)}; }
std::string Le32(std::uint32_t v) { return Le16(v) + Le16(v >> 16); }
std::string Be32(std::uint32_t v) { return Be16(v >> 16) + Be16(v); }

// Every `from` that starts in the first `header` bytes becomes `to`.
void ReplaceInHeader(std::string& bytes, const std::string& from, const std::string& to, std::size_t header) {
  ASSERT_EQ(from.size(), to.size());
  bool found = false;
  for (std::size_t at = bytes.find(from); at != std::string::npos && at < header; at = bytes.find(from, at + 1)) {
    bytes.replace(at, from.size(), to);
    found = true;
  }
  ASSERT_TRUE(found) << "the header holds no size to change";
}

// The header's sides, written by `encode` with `bits` per pixel, claimed as
// 65000 each in the byte order and width of `field`.
std::string Claiming(const std::function<Status(const HDIB&, std::string*)>& encode, std::uint32_t bits,
                     const std::function<std::string(std::uint32_t)>& field, std::size_t header = 128,
                     std::uint32_t less = 0, bool grey = false, std::uint32_t claimed = kClaimed) {
  HDIB image;
  EXPECT_EQ(CreateDIB(&image, kWidth, kHeight, bits, grey, 0, 0, 0), kOk);
  std::string bytes;
  EXPECT_EQ(encode(image, &bytes), kOk);
  ReplaceInHeader(bytes, field(kWidth - less), field(claimed - less), header);
  ReplaceInHeader(bytes, field(kHeight - less), field(claimed - less), header);
  return bytes;
}

std::uint32_t Crc32(const std::string& bytes, std::size_t from, std::size_t to) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = from; i < to; ++i) {
    crc ^= static_cast<std::uint8_t>(bytes[i]);
    for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  return ~crc;
}

// The most memory the process has held so far.
long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

struct Case {
  const char* name;
  std::function<std::string()> file;
  std::function<Status(std::string_view, DecodedImage*)> decode;
};

TEST(HugeHeaderTest, EveryReaderRefusesAPictureBeyondTheLimitBeforeDecoding) {
  const Case cases[] = {
      {"BMP", [] { return Claiming([](const HDIB& d, std::string* o) { return EncodeBMP(d, 0, o); }, 24, Le32); },
       DecodeBMP},
      {"BMP RLE",
       [] { return Claiming([](const HDIB& d, std::string* o) { return EncodeBMP(d, 2, o); }, 8, Le32); }, DecodeBMP},
      {"JPEG",
       [] { return Claiming([](const HDIB& d, std::string* o) { return EncodeJPG(d, 75, 72, 0, o); }, 24, Be16, 1024); },
       [](std::string_view b, DecodedImage* o) { return DecodeJPG(b, 0, o); }},
      {"PNG",
       [] {
         std::string png = Claiming(
             [](const HDIB& d, std::string* o) { return EncodePNG(d, nullptr, false, false, 0xFFFF, o); }, 24, Be32, 24);
         // The header chunk's check sum, after its type and data.
         png.replace(29, 4, Be32(Crc32(png, 12, 29)));
         return png;
       },
       DecodePNG},
      {"GIF",
       [] {
         return Claiming([](const HDIB& d, std::string* o) { return EncodeGIF(d, true, false, 0xFFFF, o); }, 8, Le16,
                         13 + 768 + 32);
       },
       DecodeGIF},
      {"TIFF",
       [] {
         return Claiming([](const HDIB& d, std::string* o) { return EncodeTIF(d, nullptr, 1, false, 72, o); }, 24,
                         Le16, 1 << 20);
       },
       DecodeTIF},
      {"PPM", [] { return std::string("P6\n65000 65000\n255\n") + std::string(1024, '\x40'); }, DecodePXM},
      {"TGA",
       [] {
         return Claiming([](const HDIB& d, std::string* o) { return EncodeTGA(d, nullptr, 24, true, o); }, 24, Le16, 18);
       },
       DecodeTGA},
      {"PCX",
       [] {
         // The corners hold the last column and row; the line's bytes follow.
         std::string pcx =
             Claiming([](const HDIB& d, std::string* o) { return EncodePCX(d, 5, 72, o); }, 8, Le16, 12, 1);
         pcx.replace(66, 2, Le16(kClaimed));
         return pcx;
       },
       DecodePCX},
      {"Sun raster",
       [] { return Claiming([](const HDIB& d, std::string* o) { return EncodeRAS(d, true, o); }, 24, Be32, 16); },
       DecodeRAS},
      {"Photoshop",
       [] { return Claiming([](const HDIB& d, std::string* o) { return EncodePSD(d, false, o); }, 24, Be32, 26); },
       DecodePSD},
      {"IFF",
       [] { return Claiming([](const HDIB& d, std::string* o) { return EncodeIFF(d, true, o); }, 8, Be16, 64); },
       DecodeIFF},
      // Microsoft Paint pictures are of one bit a pixel, whose largest
      // header (65535 x 65535, 512 MB) stays within the limit, as do the
      // fixed sizes of MacPaint, Photo CD and CompuServe RLE.
      {"GEM",
       [] { return Claiming([](const HDIB& d, std::string* o) { return EncodeIMG(d, o); }, 8, Be16, 16, 0, true); }, DecodeIMG},
      // The corners of a PICT bitmap say at most 32767 a side: 3 GB of
      // 24-bit rows.
      {"PICT",
       [] {
         return Claiming([](const HDIB& d, std::string* o) { return EncodePICT(d, o); }, 24, Be16, 2048, 0, false,
                         32767);
       },
       DecodePICT},
      {"WordPerfect",
       [] {
         return Claiming([](const HDIB& d, std::string* o) { return EncodeWPG(d, 51, 72, o); }, 8, Le16, 2048);
       },
       DecodeWPG},
      {"WordPerfect 6",
       [] { return Claiming([](const HDIB& d, std::string* o) { return EncodeWPG6(d, 72, o); }, 8, Le16, 2048); },
       DecodeWPG6},
      {"Dr. Halo",
       [] {
         return Claiming([](const HDIB& d, std::string* o) {
           std::string palette;
           return EncodeCUT(d, o, &palette);
         }, 8, Le16, 4);
       },
       [](std::string_view b, DecodedImage* o) { return DecodeCUT(b, {}, o); }},
      {"PC Paint",
       [] { return Claiming([](const HDIB& d, std::string* o) { return EncodePIC(d, o); }, 8, Le16, 6); }, DecodePIC},
      {"clipboard",
       [] { return Claiming([](const HDIB& d, std::string* o) { return EncodeCLP(d, o); }, 8, Le32, 256); },
       DecodeCLP},
      {"raw, sized by its options", [] { return std::string(1300, '\x40'); },
       [](std::string_view b, DecodedImage* o) {
         RawLayout layout;
         layout.width = layout.height = kClaimed;
         return DecodeRAW(b, layout, o);
       }},
      {"metafile, drawn at the size asked",
       [] {
         HDIB image;
         CreateDIB(&image, 8, 8, 24, false, 0, 0, 0);
         std::string wmf;
         EncodeWMF(image, &wmf);
         return wmf;
       },
       [](std::string_view b, DecodedImage* o) {
         return DecodeWMF(b, static_cast<int>(kClaimed), static_cast<int>(kClaimed), o);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = c.file();
    ASSERT_LT(file.size(), 1u << 20);
    const long peak_before = PeakKilobytes();
    DecodedImage decoded;
    EXPECT_EQ(c.decode(file, &decoded), kBadArgument);
    EXPECT_FALSE(decoded.image);
    EXPECT_FALSE(decoded.alpha);
    // Nothing of the claimed size was allocated on the way to the refusal.
    EXPECT_LT(PeakKilobytes() - peak_before, 64 * 1024);
  }
}

// Within the limit the same readers still open a picture of that header's
// kind: the limit counts the bytes of rows, not the pixels alone.
TEST(HugeHeaderTest, TheLimitCountsTheBytesOfTheRows) {
  struct Size {
    std::uint32_t width, height, bits;
    bool within;
  } sizes[] = {
      {65535, 16384, 8, true},     // 1 GiB of 8-bit rows, exactly the limit
      {65535, 16385, 8, false},    // a row more
      {65000, 65000, 1, true},     // 528 MB of 1-bit rows
      {65000, 65000, 4, false},    // 2.1 GB
      {20000, 17895, 24, true},    // just under 1 GiB of 24-bit rows
      {20000, 17896, 24, false},   // just over
      {20000, 17896, 32, false},   // 32-bit rows become 24-bit ones
      {65536, 1, 1, false},        // a side beyond the sides' limit
      {0, 10, 8, false},
  };
  for (const Size& s : sizes)
    EXPECT_EQ(DibWithinLimit(s.width, s.height, s.bits), s.within) << s.width << " x " << s.height << " x " << s.bits;
  HDIB image;
  EXPECT_EQ(CreateDIB(&image, 20000, 17896, 24, false, 0, 0, 0), kBadArgument);
  EXPECT_FALSE(image);
}

}  // namespace huge_header_test
}  // namespace imageeditor
