// Lotus PIC charts read into vector elements. After the 17-byte header
// (whose last two big-endian words are the frame's largest x and y) come
// commands of one byte with big-endian word arguments:
//   A0 x y     move            A2 x y     line to
//   30 n pts   filled polygon of n + 1 points (x y words)
//   D0 n pts   the same, outlined
//   Bc         colour c        A7 f       font
//   AC w h     character size  A8 p text  a label: position byte, NUL-ended text
//   6x         end of the picture
// y grows upwards from the frame's bottom edge.
#include <algorithm>

#include "imageeditor/formats/metafile.h"
#include "platform/byte_order.h"

namespace imageeditor {

namespace {

constexpr std::string_view kLeadBytes("\x01\x00\x00\x00\x01\x00\x08\x00\x44\x00\x00\x00\x00", 13);
constexpr std::size_t kHeaderSize = 17;

// The chart colours by their number; the pen starts on colour 0.
constexpr std::uint32_t kColours[16] = {0x000000, 0x000000, 0xFF0000, 0x00A000, 0x0000FF, 0xA000A0,
                                        0x00A0A0, 0xA0A000, 0x808080, 0xFF8000, 0x80FF00, 0x0080FF,
                                        0xFF0080, 0x8000FF, 0x00FF80, 0x404040};

}  // namespace

bool IsLotusPic(std::string_view bytes) { return bytes.substr(0, kLeadBytes.size()) == kLeadBytes; }

Status DecodeLPIC(std::string_view bytes, Metafile* out, std::uint16_t* width, std::uint16_t* height) {
  if (!out || !width || !height) return kBadArgument;
  *out = Metafile();
  if (!IsLotusPic(bytes)) return kWrongKind;
  if (bytes.size() < kHeaderSize) return kReadError;
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::size_t n = bytes.size();
  const int max_x = static_cast<std::int16_t>(platform::LoadBe16(p + 13));
  const int max_y = static_cast<std::int16_t>(platform::LoadBe16(p + 15));
  if (max_x <= 0 || max_y <= 0) return kReadError;
  const auto point = [&](std::size_t at) {
    return MetaPoint{static_cast<double>(static_cast<std::int16_t>(platform::LoadBe16(p + at))),
                     static_cast<double>(max_y - static_cast<std::int16_t>(platform::LoadBe16(p + at + 2)))};
  };
  std::vector<MetaElement> elements;
  std::uint32_t colour = kColours[0];
  MetaPoint pen;
  std::size_t pos = kHeaderSize;
  for (;;) {
    if (pos >= n) return kReadError;  // no end command
    const std::uint8_t command = p[pos++];
    if ((command & 0xF0) == 0x60) break;
    if ((command & 0xF0) == 0xB0) {
      colour = kColours[command & 0x0F];
      continue;
    }
    switch (command) {
      case 0xA0:
      case 0xA2: {
        if (n - pos < 4) return kReadError;
        const MetaPoint to = point(pos);
        pos += 4;
        if (command == 0xA2) {
          MetaElement e;
          e.paths = {{pen, to}};
          e.colour = colour;
          elements.push_back(std::move(e));
        }
        pen = to;
        break;
      }
      case 0x30:
      case 0xD0: {
        if (pos >= n) return kReadError;
        const std::size_t count = std::size_t{p[pos++]} + 1;
        if ((n - pos) / 4 < count) return kReadError;
        MetaElement e;
        e.kind = MetaElement::Kind::kPolygon;
        e.paths.emplace_back();
        for (std::size_t i = 0; i < count; ++i, pos += 4) e.paths.back().push_back(point(pos));
        e.filled = true;
        e.colour = colour;
        // An outlined polygon shows its edge in black.
        e.edged = command == 0xD0;
        e.edge_colour = 0x000000;
        elements.push_back(std::move(e));
        break;
      }
      case 0xA7:
        if (pos >= n) return kReadError;
        ++pos;
        break;
      case 0xAC:
        if (n - pos < 4) return kReadError;
        pos += 4;
        break;
      case 0xA8: {
        if (pos >= n) return kReadError;
        const std::size_t end = bytes.find('\0', pos + 1);
        if (end == std::string_view::npos) return kReadError;
        pos = end + 1;
        break;
      }
      default: return kReadError;
    }
  }
  out->elements = std::move(elements);
  *width = static_cast<std::uint16_t>(max_x + 1);
  *height = static_cast<std::uint16_t>(max_y + 1);
  return kOk;
}

}  // namespace imageeditor
