// PC Paint / Pictor pictures: a header of little-endian words (0x1234, the
// width and height, the screen position), a byte of plane information (bits
// per pixel of a plane in the low nibble, planes less one in the high), the
// byte 0xFF of the newer header with the video mode and the palette's type
// and size (0 none, 1 CGA, 2 PCjr, 3 EGA: a colour byte an entry, 4 VGA:
// three six-bit levels), then the palette, then a count of packed blocks (0:
// the pixels follow as they are). A block is its packed size (with its 5-byte
// head), its unpacked size and a run marker; the marker is followed by a
// count (0: a 16-bit count follows) and the byte repeated, any other byte is
// itself. The rows run from the bottom of the picture up; separate planes
// each hold all their rows, one plane after another. Files of the older
// 11-byte header have no palette.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "imageeditor/formats/dib_ops.h"
#include "imageeditor/formats/format_library.h"

namespace imageeditor {

namespace {

constexpr std::size_t kHeaderSize = 17, kOldHeaderSize = 11;

struct PicHeader {
  std::uint32_t width = 0, height = 0;
  std::uint32_t bits = 1, planes = 1;
  int palette_type = 0;
  std::string_view palette;
  std::size_t data = 0;  // the block count's offset
  std::uint32_t depth() const { return bits * planes; }
  std::size_t plane_row() const { return (static_cast<std::size_t>(width) * bits + 7) / 8; }
};

// The EGA's colours: bits 0-2 blue, green, red at two thirds, bits 3-5 a
// third more.
RgbColour EgaColour(std::uint8_t v) {
  auto level = [&](int primary, int secondary) {
    return static_cast<std::uint8_t>((v >> primary & 1) * 0xAA + (v >> secondary & 1) * 0x55);
  };
  return {level(2, 5), level(1, 4), level(0, 3)};
}

// The sixteen colours of the CGA and EGA in their own order.
RgbColour PcColour(int i) {
  static constexpr std::uint8_t kEga[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  return EgaColour(kEga[i & 15]);
}

Status ReadHeader(std::string_view bytes, PicHeader* h) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (bytes.size() < 2 || ReadLe16(p) != 0x1234) return kNotPcPaint;
  if (bytes.size() < kOldHeaderSize + 2) return kReadError;
  h->width = ReadLe16(p + 2);
  h->height = ReadLe16(p + 4);
  h->bits = p[10] & 0x0F;
  h->planes = (p[10] >> 4) + 1u;
  if (h->width == 0 || h->height == 0) return kReadError;
  if (p[11] == 0xFF) {
    if (bytes.size() < kHeaderSize + 2) return kReadError;
    h->palette_type = ReadLe16(p + 13);
    const std::size_t size = ReadLe16(p + 15);
    if (bytes.size() - kHeaderSize - 2 < size) return kReadError;
    h->palette = bytes.substr(kHeaderSize, size);
    h->data = kHeaderSize + size;
  } else {
    h->data = kOldHeaderSize;
  }
  const bool packed_planes = h->planes == 1 && (h->bits == 1 || h->bits == 2 || h->bits == 4 || h->bits == 8);
  const bool bit_planes = h->bits == 1 && h->planes <= 4;
  if (!packed_planes && !bit_planes) return kWrongKind;
  return kOk;
}

}  // namespace

Status InfoPIC(std::string_view bytes, ImageFileInfoRecord* info) {
  if (!info) return kBadArgument;
  PicHeader h;
  const Status status = ReadHeader(bytes, &h);
  if (Failed(status)) return status;
  info->sub_type = 0;
  info->compression = ReadLe16(reinterpret_cast<const std::uint8_t*>(bytes.data()) + h.data) != 0 ? 1 : 0;
  FillImageSize(info, h.width, h.height, static_cast<int>(h.depth()), bytes.size());
  info->bits_per_plane = static_cast<std::uint16_t>(h.bits);
  info->planes = static_cast<std::uint16_t>(h.planes);
  return kOk;
}

Status DecodePIC(std::string_view bytes, DecodedImage* out) {
  if (!out) return kBadArgument;
  *out = DecodedImage();
  PicHeader h;
  Status status = ReadHeader(bytes, &h);
  if (Failed(status)) return status;
  // The image is refused beyond the one limit before anything is unpacked.
  if (!DibWithinLimit(h.width, h.height, h.depth())) return kBadArgument;
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::size_t blocks = ReadLe16(p + h.data);
  std::size_t at = h.data + 2;
  const std::size_t total = h.plane_row() * h.height * h.planes;
  // A packed run of four bytes stands for at most 65,535 bytes.
  const std::size_t available = bytes.size() - at;
  if (blocks == 0 ? available < total : total / 65535 > available / 4) return kReadError;
  std::vector<std::uint8_t> data;
  if (blocks == 0) {
    data.assign(p + at, p + at + total);
  } else {
    data.reserve(total);
    for (std::size_t b = 0; b < blocks && data.size() < total; ++b) {
      if (bytes.size() - at < 5) return kReadError;
      const std::size_t packed = ReadLe16(p + at);
      const std::uint8_t marker = p[at + 4];
      if (packed < 5 || bytes.size() - at < packed) return kReadError;
      const std::uint8_t* s = p + at + 5;
      const std::size_t n = packed - 5;
      std::size_t i = 0;
      while (i < n && data.size() < total) {
        const std::uint8_t c = s[i++];
        if (c != marker) {
          data.push_back(c);
          continue;
        }
        if (i >= n) return kReadError;
        std::size_t count = s[i++];
        if (count == 0) {
          if (n - i < 2) return kReadError;
          count = ReadLe16(s + i);
          i += 2;
        }
        if (i >= n) return kReadError;
        data.insert(data.end(), std::min(count, total - data.size()), s[i++]);
      }
      at += packed;
    }
    if (data.size() < total) return kReadError;
  }
  const std::uint32_t depth = h.depth();
  const std::uint32_t bits = depth == 1 ? 1 : depth <= 4 ? 4 : 8;
  HDIB image;
  if (const Status allocated = AllocateDib(&image, h.width, h.height, bits, 1u << bits);
      Failed(allocated))
    return allocated;
  DibAccess access(image);
  // The colours: the file's palette, else those of the screen mode.
  std::array<RgbColour, 256> map{};
  const std::size_t colours = std::size_t{1} << depth;
  for (std::size_t i = 0; i < colours; ++i) {
    if (depth == 1) map[i] = i ? RgbColour{255, 255, 255} : RgbColour{};
    else if (depth == 2) map[i] = PcColour(static_cast<int>(std::array<int, 4>{0, 11, 13, 15}[i]));
    else if (depth <= 4) map[i] = PcColour(static_cast<int>(i));
    else map[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i)};
  }
  const auto* pal = reinterpret_cast<const std::uint8_t*>(h.palette.data());
  if (h.palette_type == 4) {
    for (std::size_t i = 0; i < colours && 3 * i + 2 < h.palette.size(); ++i)
      map[i] = {static_cast<std::uint8_t>(std::min(pal[3 * i], std::uint8_t{63}) * 255 / 63),
                static_cast<std::uint8_t>(std::min(pal[3 * i + 1], std::uint8_t{63}) * 255 / 63),
                static_cast<std::uint8_t>(std::min(pal[3 * i + 2], std::uint8_t{63}) * 255 / 63)};
  } else if (h.palette_type == 3 || h.palette_type == 2) {
    for (std::size_t i = 0; i < colours && i < h.palette.size(); ++i)
      map[i] = h.palette_type == 3 ? EgaColour(pal[i]) : PcColour(pal[i]);
  }
  for (std::size_t i = 0; i < (std::size_t{1} << bits) && i < colours; ++i) {
    std::uint8_t* t = access.table() + i * 4;
    t[0] = map[i].blue;
    t[1] = map[i].green;
    t[2] = map[i].red;
  }
  const std::size_t plane_row = h.plane_row();
  const std::size_t plane_size = plane_row * h.height;
  for (std::uint32_t y = 0; y < h.height; ++y) {
    const std::size_t stored = (h.height - 1 - y) * plane_row;  // bottom row first
    std::uint8_t* row = access.row(y);
    for (std::uint32_t x = 0; x < h.width; ++x) {
      std::uint32_t index = 0;
      if (h.planes == 1) {
        // Pixels of 1, 2, 4 or 8 bits, the leftmost in the high bits.
        const std::size_t bit = static_cast<std::size_t>(x) * h.bits;
        index = data[stored + bit / 8] >> (8 - h.bits - bit % 8) & ((1u << h.bits) - 1);
      } else {
        for (std::uint32_t k = 0; k < h.planes; ++k)
          index |= (data[k * plane_size + stored + x / 8] >> (7 - x % 8) & 1u) << k;
      }
      SetRowIndex(row, x, bits, index);
    }
  }
  out->image = std::move(image);
  return kOk;
}

Status EncodePIC(const HDIB& dib, std::string* out) {
  if (!out) return kBadArgument;
  const DibLayout layout = LayoutOf(dib);
  if (!layout.valid || layout.bits > 8 || layout.width > 65535 || layout.height > 65535) return kBadArgument;
  const std::size_t row_bytes = (static_cast<std::size_t>(layout.width) * layout.bits + 7) / 8;
  std::string bytes;
  for (std::uint32_t v : {0x1234u, layout.width, layout.height, 0u, 0u}) platform::AppendU16(bytes, static_cast<std::uint16_t>(v));
  bytes.push_back(static_cast<char>(layout.bits));  // one plane
  bytes.push_back('\xFF');
  bytes.push_back(layout.bits == 8 ? 'L' : layout.bits == 4 ? 'D' : 'C');
  platform::AppendU16(bytes, 4);  // VGA levels
  platform::AppendU16(bytes, static_cast<std::uint16_t>(3 * layout.colours));
  const std::uint8_t* table = dib.data() + layout.table_offset;
  for (std::uint32_t i = 0; i < layout.colours; ++i)
    for (int k : {2, 1, 0}) bytes.push_back(static_cast<char>((table[i * 4 + k] * 63 + 127) / 255));
  // The rows bottom first, packed in blocks of 16 kilobytes.
  std::string raw;
  raw.reserve(row_bytes * layout.height);
  for (std::uint32_t y = 0; y < layout.height; ++y)
    raw.append(reinterpret_cast<const char*>(dib.data() + layout.pixel_offset + y * layout.stride), row_bytes);
  constexpr std::size_t block = 16384;
  std::string blocks;
  std::uint16_t count = 0;
  for (std::size_t from = 0; from < raw.size(); from += block) {
    const std::string_view part = std::string_view(raw).substr(from, block);
    // The marker is the byte the block uses least.
    std::size_t uses[256] = {};
    for (char c : part) ++uses[static_cast<std::uint8_t>(c)];
    const auto marker = static_cast<std::uint8_t>(std::min_element(uses, uses + 256) - uses);
    std::string packed;
    std::size_t i = 0;
    while (i < part.size()) {
      const auto c = static_cast<std::uint8_t>(part[i]);
      std::size_t run = 1;
      while (i + run < part.size() && run < 255 && static_cast<std::uint8_t>(part[i + run]) == c) ++run;
      if (run >= 4 || c == marker) {
        packed.push_back(static_cast<char>(marker));
        packed.push_back(static_cast<char>(run));
        packed.push_back(static_cast<char>(c));
      } else {
        packed.append(run, static_cast<char>(c));
      }
      i += run;
    }
    if (packed.size() + 5 > 0xFFFF) return kBadArgument;
    platform::AppendU16(blocks, static_cast<std::uint16_t>(packed.size() + 5));
    platform::AppendU16(blocks, static_cast<std::uint16_t>(part.size()));
    blocks.push_back(static_cast<char>(marker));
    blocks += packed;
    ++count;
  }
  platform::AppendU16(bytes, count);
  *out = bytes + blocks;
  return kOk;
}

}  // namespace imageeditor
