// Dr. Halo pictures: a 6-byte header (width, height, a reserved word), then
// per row a word counting the row's packed bytes (the closing 0 among them)
// and the packed row: a byte with the top bit set repeats the next byte its
// low seven bits' count of times, another byte n > 0 is followed by n bytes
// as they are, and 0 ends the row. Pixels are 8-bit indices into the colour
// map of the palette file beside the picture: a 40-byte header ("AH", the
// file type 0x0A, the largest index and the largest level of each channel)
// and 16-bit red, green and blue levels, six bytes an entry, that never
// straddle a 512-byte block.
#include <algorithm>
#include <cstring>
#include <vector>

#include "imageeditor/formats/dib_ops.h"
#include "imageeditor/formats/format_library.h"

namespace imageeditor {

namespace {

constexpr std::size_t kHeaderSize = 6, kPaletteHeaderSize = 40, kPaletteBlock = 512;

Status ReadHeader(std::string_view bytes, std::uint32_t* width, std::uint32_t* height) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (bytes.size() < kHeaderSize) return kReadError;
  *width = ReadLe16(p);
  *height = ReadLe16(p + 2);
  if (*width == 0 || *height == 0) return kWrongKind;
  // The image is refused beyond the one limit before anything is unpacked.
  if (!DibWithinLimit(*width, *height, 8)) return kBadArgument;
  // Each row takes at least its count word and its closing byte, and a
  // packed byte pair stands for at most 127 pixels.
  const std::size_t data = bytes.size() - kHeaderSize;
  if (data / 3 < *height) return kReadError;
  if (static_cast<std::uint64_t>(*width) * *height > static_cast<std::uint64_t>(data) * 64) return kReadError;
  return kOk;
}

// The colour map of a palette file; false when the bytes are not one.
bool ReadPalette(std::string_view bytes, std::vector<RgbColour>* map) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (bytes.size() < kPaletteHeaderSize || bytes.substr(0, 2) != "AH" || p[6] != 0x0A) return false;
  const std::size_t count = std::min<std::size_t>(ReadLe16(p + 12) + 1u, 256);
  const std::uint32_t most[3] = {ReadLe16(p + 14), ReadLe16(p + 16), ReadLe16(p + 18)};
  map->assign(256, RgbColour{});
  std::size_t at = kPaletteHeaderSize;
  for (std::size_t i = 0; i < count; ++i) {
    if (at % kPaletteBlock + 6 > kPaletteBlock) at = (at / kPaletteBlock + 1) * kPaletteBlock;
    if (bytes.size() - std::min(at, bytes.size()) < 6) return false;
    std::uint8_t level[3];
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t v = ReadLe16(p + at + 2 * k);
      level[k] = most[k] == 0 ? static_cast<std::uint8_t>(std::min<std::uint32_t>(v, 255))
                              : static_cast<std::uint8_t>((std::min(v, most[k]) * 255 + most[k] / 2) / most[k]);
    }
    (*map)[i] = {level[0], level[1], level[2]};
    at += 6;
  }
  return true;
}

}  // namespace

std::string CutPalettePath(const std::string& path) {
  const std::size_t separator = path.find_last_of("/\\");
  const std::size_t dot = path.rfind('.');
  std::string base = dot != std::string::npos && (separator == std::string::npos || dot > separator) ? path.substr(0, dot) : path;
  // The palette's extension takes the case of the picture's.
  const bool lower = dot != std::string::npos && dot + 1 < path.size() && std::islower(static_cast<unsigned char>(path[dot + 1]));
  return base + (lower ? ".pal" : ".PAL");
}

Status InfoCUT(std::string_view bytes, ImageFileInfoRecord* info) {
  if (!info) return kBadArgument;
  std::uint32_t width = 0, height = 0;
  const Status status = ReadHeader(bytes, &width, &height);
  if (Failed(status)) return status;
  info->sub_type = 0;
  info->compression = 1;
  FillImageSize(info, width, height, 8, bytes.size());
  return kOk;
}

Status DecodeCUT(std::string_view bytes, std::string_view palette, DecodedImage* out) {
  if (!out) return kBadArgument;
  *out = DecodedImage();
  std::uint32_t width = 0, height = 0;
  Status status = ReadHeader(bytes, &width, &height);
  if (Failed(status)) return status;
  std::vector<RgbColour> map;
  if (!palette.empty() && !ReadPalette(palette, &map)) return kNotAPalette;
  HDIB image;
  if (const Status allocated = AllocateDib(&image, width, height, 8, 256);
      Failed(allocated))
    return allocated;
  DibAccess access(image);
  for (std::uint32_t i = 0; i < 256; ++i) {
    // Without its palette file the picture is shown in grey levels.
    const RgbColour c = map.empty() ? RgbColour{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                                                static_cast<std::uint8_t>(i)}
                                    : map[i];
    std::uint8_t* t = access.table() + i * 4;
    t[0] = c.blue;
    t[1] = c.green;
    t[2] = c.red;
  }
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  std::size_t at = kHeaderSize;
  for (std::uint32_t y = 0; y < height; ++y) {
    if (bytes.size() - at < 2) return kReadError;
    const std::size_t length = ReadLe16(p + at);
    at += 2;
    if (bytes.size() - at < length) return kReadError;
    const std::uint8_t* s = p + at;
    std::uint8_t* row = access.row(y);
    std::size_t i = 0, x = 0;
    while (i < length) {
      const std::uint8_t c = s[i++];
      if (c == 0) break;
      const std::size_t n = c & 0x7F;
      if (c & 0x80) {
        if (i >= length) return kReadError;
        const std::size_t fill = std::min<std::size_t>(n, width - std::min<std::size_t>(x, width));
        std::memset(row + x, s[i++], fill);
        x += fill;
      } else {
        if (length - i < n) return kReadError;
        const std::size_t copy = std::min<std::size_t>(n, width - std::min<std::size_t>(x, width));
        std::memcpy(row + x, s + i, copy);
        i += n;
        x += copy;
      }
    }
    at += length;
  }
  out->image = std::move(image);
  return kOk;
}

Status EncodeCUT(const HDIB& dib, std::string* out, std::string* palette) {
  if (!out || !palette) return kBadArgument;
  const DibLayout layout = LayoutOf(dib);
  if (!layout.valid || layout.bits != 8 || layout.width > 65535 || layout.height > 65535) return kBadArgument;
  std::string bytes;
  platform::AppendU16(bytes, static_cast<std::uint16_t>(layout.width));
  platform::AppendU16(bytes, static_cast<std::uint16_t>(layout.height));
  platform::AppendU16(bytes, 0);
  std::string row_bytes;
  for (std::uint32_t y = 0; y < layout.height; ++y) {
    const std::uint8_t* row = dib.data() + layout.pixel_offset + (layout.height - 1 - y) * layout.stride;
    row_bytes.clear();
    std::size_t x = 0;
    while (x < layout.width) {
      std::size_t run = 1;
      while (x + run < layout.width && run < 127 && row[x + run] == row[x]) ++run;
      if (run >= 3) {
        row_bytes.push_back(static_cast<char>(0x80 | run));
        row_bytes.push_back(static_cast<char>(row[x]));
        x += run;
        continue;
      }
      std::size_t literal = 1;
      while (x + literal < layout.width && literal < 127 &&
             !(x + literal + 2 < layout.width && row[x + literal] == row[x + literal + 1] &&
               row[x + literal] == row[x + literal + 2]))
        ++literal;
      row_bytes.push_back(static_cast<char>(literal));
      row_bytes.append(reinterpret_cast<const char*>(row + x), literal);
      x += literal;
    }
    row_bytes.push_back('\0');
    if (row_bytes.size() > 0xFFFF) return kBadArgument;
    platform::AppendU16(bytes, static_cast<std::uint16_t>(row_bytes.size()));
    bytes += row_bytes;
  }
  std::string pal("AH", 2);
  platform::AppendU16(pal, 0);  // version
  platform::AppendU16(pal, 0);  // size, set below
  pal.push_back('\x0A');
  pal.push_back('\0');
  platform::AppendU16(pal, 0);  // board
  platform::AppendU16(pal, 0);  // graphics mode
  platform::AppendU16(pal, static_cast<std::uint16_t>(std::max<std::uint32_t>(layout.colours, 1) - 1));
  for (int k = 0; k < 3; ++k) platform::AppendU16(pal, 255);
  pal += std::string("Dr. Halo", 8) + std::string(12, '\0');
  const std::uint8_t* table = dib.data() + layout.table_offset;
  for (std::uint32_t i = 0; i < layout.colours; ++i) {
    if (pal.size() % kPaletteBlock + 6 > kPaletteBlock) pal.resize((pal.size() / kPaletteBlock + 1) * kPaletteBlock, '\0');
    for (int k : {2, 1, 0}) platform::AppendU16(pal, table[i * 4 + k]);
  }
  WriteLe16(reinterpret_cast<std::uint8_t*>(pal.data()) + 4, static_cast<std::uint32_t>(pal.size() - kPaletteHeaderSize));
  *out = std::move(bytes);
  *palette = std::move(pal);
  return kOk;
}

}  // namespace imageeditor
