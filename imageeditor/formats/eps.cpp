// Encapsulated PostScript pictures: one sample per point of the bounding
// box, the samples in hexadecimal after the image operator, grey (or black
// and white) or RGB; with a preview, a DOS binary header puts a TIFF picture
// beside the PostScript.
#include <cstdio>
#include <string>
#include <vector>

#include "imageeditor/formats/dib_ops.h"
#include "imageeditor/formats/format_library.h"

namespace imageeditor {

namespace {

constexpr std::size_t kBinaryHeader = 30;

void AppendHex(const std::vector<std::uint8_t>& bytes, std::string* out, std::size_t* column) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (std::uint8_t b : bytes) {
    out->push_back(kDigits[b >> 4]);
    out->push_back(kDigits[b & 15]);
    // Lines of 64 samples' bytes stay well below PostScript's 255.
    if (++*column == 64) {
      out->push_back('\n');
      *column = 0;
    }
  }
}

}  // namespace

Status EncodeEPS(const HDIB& dib, bool grey, bool monochrome, bool preview, std::string* out) {
  if (!out) return kBadArgument;
  const DibLayout layout = LayoutOf(dib);
  if (!layout.valid) return kBadArgument;
  const std::uint32_t w = layout.width, h = layout.height;
  // Black and white stays one bit a sample; other pictures go out grey when
  // asked (or grey already), else in colour.
  const bool bilevel = layout.bits == 1 && monochrome;
  const bool as_grey = !bilevel && (monochrome || (layout.bits == 8 && (grey || IsDIBGreyScaled(dib))));
  const int bits = bilevel ? 1 : 8;
  const std::size_t line = bilevel ? (w + 7) / 8 : as_grey ? w : 3 * static_cast<std::size_t>(w);

  std::string ps = "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: QRX\n";
  char text[256];
  std::snprintf(text, sizeof text, "%%%%BoundingBox: 0 0 %u %u\n", w, h);
  ps += text;
  ps += "%%Pages: 1\n%%EndComments\n%%Page: 1 1\ngsave\n";
  std::snprintf(text, sizeof text, "/line %zu string def\n%u %u scale\n%u %u %d [%u 0 0 -%u 0 %u]\n", line, w, h, w,
                h, bits, w, h, h);
  ps += text;
  ps += as_grey || bilevel ? "{currentfile line readhexstring pop} image\n"
                           : "{currentfile line readhexstring pop} false 3 colorimage\n";
  // A set bit of the samples is white.
  const bool invert = bilevel && DarkerOfTwoColours(dib) == 1;
  std::vector<std::uint8_t> row(line);
  std::size_t column = 0;
  for (std::uint32_t y = 0; y < h; ++y) {
    if (bilevel) {
      const std::uint8_t* source = dib.data() + layout.pixel_offset + (h - 1 - y) * layout.stride;
      for (std::size_t i = 0; i < line; ++i) row[i] = invert ? static_cast<std::uint8_t>(~source[i]) : source[i];
    } else {
      for (std::uint32_t x = 0; x < w; ++x) {
        const std::uint32_t c = GetDIBPixelColor(x, y, dib);
        const int r = c & 0xFF, g = c >> 8 & 0xFF, b = c >> 16 & 0xFF;
        if (as_grey) {
          row[x] = r == g && g == b ? static_cast<std::uint8_t>(r) : GreyLevel(r, g, b);
        } else {
          row[3 * x] = static_cast<std::uint8_t>(r);
          row[3 * x + 1] = static_cast<std::uint8_t>(g);
          row[3 * x + 2] = static_cast<std::uint8_t>(b);
        }
      }
    }
    AppendHex(row, &ps, &column);
  }
  if (column) ps += '\n';
  ps += "grestore\nshowpage\n%%EOF\n";
  if (!preview) {
    *out = std::move(ps);
    return kOk;
  }
  std::string tiff;
  const Status status = EncodeTIF(dib, nullptr, 1, grey, 72, &tiff);
  if (Failed(status)) return status;
  std::string bytes(kBinaryHeader, '\0');
  auto* p = reinterpret_cast<std::uint8_t*>(bytes.data());
  WriteLe32(p, 0xC6D3D0C5);
  WriteLe32(p + 4, kBinaryHeader);
  WriteLe32(p + 8, static_cast<std::uint32_t>(ps.size()));
  WriteLe32(p + 20, static_cast<std::uint32_t>(kBinaryHeader + ps.size()));
  WriteLe32(p + 24, static_cast<std::uint32_t>(tiff.size()));
  WriteLe16(p + 28, 0xFFFF);  // no checksum
  *out = bytes + ps + tiff;
  return kOk;
}

}  // namespace imageeditor
