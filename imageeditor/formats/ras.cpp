// Sun raster files: 1, 8, 24 and 32 bits, plain (types 0 and 1), run-length
// packed (type 2) or in RGB order (type 3), with or without a colour map;
// big-endian header, rows padded to 16 bits.
#include <algorithm>
#include <cstring>
#include <vector>

#include "imageeditor/formats/dib_ops.h"
#include "imageeditor/formats/format_library.h"

namespace imageeditor {

namespace {

constexpr std::size_t kHeaderSize = 32;
constexpr std::uint32_t kMagic = 0x59A66A95;

using platform::AppendBe32;
using platform::LoadBe32;

struct RasHeader {
  std::uint32_t width = 0, height = 0, depth = 0, length = 0, type = 0, map_type = 0, map_length = 0;
  std::size_t map_at = kHeaderSize, data_at = kHeaderSize;
  std::size_t stride() const { return (static_cast<std::size_t>(width) * depth + 15) / 16 * 2; }
};

Status ReadHeader(std::string_view bytes, RasHeader* h) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (bytes.size() < 4 || LoadBe32(p) != kMagic) return kWrongKind;
  if (bytes.size() < kHeaderSize) return kReadError;
  h->width = LoadBe32(p + 4);
  h->height = LoadBe32(p + 8);
  h->depth = LoadBe32(p + 12);
  h->length = LoadBe32(p + 16);
  h->type = LoadBe32(p + 20);
  h->map_type = LoadBe32(p + 24);
  h->map_length = LoadBe32(p + 28);
  if (h->depth != 1 && h->depth != 8 && h->depth != 24 && h->depth != 32) return kWrongKind;
  if (h->type > 3 || h->map_type > 1) return kWrongKind;
  if (h->width == 0 || h->height == 0) return kReadError;
  if (h->width > kMaxDibSide || h->height > kMaxDibSide) return kBadArgument;
  // A map holds its red, green and blue planes of equal length.
  if (h->map_type == 1 && (h->map_length % 3 != 0 || h->map_length > 3 * 256)) return kWrongKind;
  h->data_at = kHeaderSize + (h->map_type == 1 ? h->map_length : 0);
  if (h->data_at > bytes.size()) return kReadError;
  return kOk;
}

// The rows, unpacked: 202 when the data end early. The caller checked that
// so many rows are plausible for the data present.
Status Unpack(std::string_view bytes, const RasHeader& h, std::vector<std::uint8_t>* out) {
  const std::size_t total = h.stride() * h.height;
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  std::size_t at = h.data_at;
  if (h.type != 2) {
    if (bytes.size() - at < total) return kReadError;
    out->assign(p + at, p + at + total);
    return kOk;
  }
  out->resize(total);
  std::size_t filled = 0;
  while (filled < total) {
    if (at >= bytes.size()) return kReadError;
    const std::uint8_t b = p[at++];
    if (b != 0x80) {
      (*out)[filled++] = b;
      continue;
    }
    if (at >= bytes.size()) return kReadError;
    const std::uint8_t count = p[at++];
    if (count == 0) {
      (*out)[filled++] = 0x80;
      continue;
    }
    if (at >= bytes.size()) return kReadError;
    const std::size_t n = std::min<std::size_t>(count + 1u, total - filled);
    std::memset(out->data() + filled, p[at++], n);
    filled += n;
  }
  return kOk;
}

// Packs with the 0x80 escape: runs of three or more (or any 0x80) as
// 0x80, count - 1, value; a single 0x80 as 0x80 0.
void Pack(const std::uint8_t* data, std::size_t size, std::string* out) {
  std::size_t x = 0;
  while (x < size) {
    std::size_t run = 1;
    while (x + run < size && run < 256 && data[x + run] == data[x]) ++run;
    if (run >= 3 || (data[x] == 0x80 && run >= 2)) {
      out->push_back('\x80');
      out->push_back(static_cast<char>(run - 1));
      out->push_back(static_cast<char>(data[x]));
      x += run;
    } else if (data[x] == 0x80) {
      out->push_back('\x80');
      out->push_back('\0');
      ++x;
    } else {
      out->push_back(static_cast<char>(data[x]));
      ++x;
    }
  }
}

}  // namespace

Status InfoRAS(std::string_view bytes, ImageFileInfoRecord* info) {
  if (!info) return kBadArgument;
  RasHeader h;
  const Status status = ReadHeader(bytes, &h);
  if (Failed(status)) return status;
  info->sub_type = static_cast<std::uint16_t>(h.type);
  info->compression = h.type == 2 ? 1 : 0;
  FillImageSize(info, h.width, h.height, static_cast<int>(h.depth == 32 ? 24 : h.depth), bytes.size());
  return kOk;
}

Status DecodeRAS(std::string_view bytes, DecodedImage* out) {
  if (!out) return kBadArgument;
  *out = DecodedImage();
  RasHeader h;
  Status status = ReadHeader(bytes, &h);
  if (Failed(status)) return status;
  // The image is refused beyond the one limit before anything is unpacked.
  if (!DibWithinLimit(h.width, h.height, h.depth)) return kBadArgument;
  // An escape of three bytes stands for at most 256 bytes.
  const std::uint64_t total = static_cast<std::uint64_t>(h.stride()) * h.height;
  const std::uint64_t present = bytes.size() - h.data_at;
  if (total > (h.type == 2 ? present / 3 * 256 + 256 : present)) return kReadError;
  std::vector<std::uint8_t> rows;
  status = Unpack(bytes, h, &rows);
  if (Failed(status)) return status;

  const std::uint32_t bits = h.depth >= 24 ? 24 : h.depth;
  HDIB image;
  if (const Status allocated = AllocateDib(&image, h.width, h.height, bits, bits == 24 ? 0 : 1u << bits);
      Failed(allocated))
    return allocated;
  DibAccess access(image);
  const auto* map = reinterpret_cast<const std::uint8_t*>(bytes.data()) + h.map_at;
  const std::uint32_t entries = h.map_type == 1 ? h.map_length / 3 : 0;
  if (bits <= 8) {
    for (std::uint32_t i = 0; i < (1u << bits); ++i) {
      std::uint8_t* t = access.table() + i * 4;
      if (i < entries) {
        t[0] = map[2 * entries + i];
        t[1] = map[entries + i];
        t[2] = map[i];
      } else if (bits == 1) {
        // Without a map a set bit is black.
        std::memset(t, i == 0 ? 255 : 0, 3);
      } else if (entries == 0) {
        std::memset(t, static_cast<int>(i), 3);  // grey
      }
    }
  }
  const bool rgb_order = h.type == 3;
  const std::size_t pixel = h.depth / 8;
  for (std::uint32_t y = 0; y < h.height; ++y) {
    const std::uint8_t* source = rows.data() + y * h.stride();
    std::uint8_t* target = access.row(y);
    if (bits <= 8) {
      std::memcpy(target, source, (static_cast<std::size_t>(h.width) * bits + 7) / 8);
      continue;
    }
    // 32-bit pixels lead with a pad byte.
    const std::size_t skip = h.depth == 32 ? 1 : 0;
    for (std::uint32_t x = 0; x < h.width; ++x) {
      const std::uint8_t* s = source + x * pixel + skip;
      std::uint8_t* t = target + x * 3;
      t[0] = rgb_order ? s[2] : s[0];
      t[1] = s[1];
      t[2] = rgb_order ? s[0] : s[2];
    }
  }
  out->image = std::move(image);
  return kOk;
}

Status EncodeRAS(const HDIB& dib, bool packed, std::string* out) {
  if (!out) return kBadArgument;
  const DibLayout layout = LayoutOf(dib);
  if (!layout.valid || layout.bits == 4) return kBadArgument;
  RasHeader h;
  h.width = layout.width;
  h.height = layout.height;
  h.depth = layout.bits;
  const std::uint8_t* table = dib.data() + layout.table_offset;
  std::string map;
  if (layout.bits == 8) {
    // The colour table goes out whole, as three planes.
    for (int channel = 2; channel >= 0; --channel)
      for (std::uint32_t i = 0; i < layout.colours; ++i) map.push_back(static_cast<char>(table[i * 4 + channel]));
  }
  // Two colours go out without a map, a set bit the darker one, as readers
  // of monochrome files take them.
  const bool invert = DarkerOfTwoColours(dib) == 0;  // a set bit is the darker colour
  std::string data;
  std::vector<std::uint8_t> row(h.stride());
  std::string plain;
  for (std::uint32_t y = 0; y < layout.height; ++y) {
    const std::uint8_t* source = dib.data() + layout.pixel_offset + (layout.height - 1 - y) * layout.stride;
    std::fill(row.begin(), row.end(), 0);
    const std::size_t used = (static_cast<std::size_t>(layout.width) * layout.bits + 7) / 8;
    std::memcpy(row.data(), source, used);
    if (invert) {
      for (std::size_t i = 0; i < used; ++i) row[i] = static_cast<std::uint8_t>(~row[i]);
      if (layout.width % 8) row[used - 1] &= static_cast<std::uint8_t>(0xFF00 >> (layout.width % 8));
    }
    plain.append(reinterpret_cast<const char*>(row.data()), row.size());
  }
  if (packed) {
    Pack(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size(), &data);
  } else {
    data = std::move(plain);
  }
  std::string bytes;
  AppendBe32(bytes, kMagic);
  AppendBe32(bytes, h.width);
  AppendBe32(bytes, h.height);
  AppendBe32(bytes, h.depth);
  AppendBe32(bytes, static_cast<std::uint32_t>(data.size()));
  AppendBe32(bytes, packed ? 2 : 1);
  AppendBe32(bytes, map.empty() ? 0 : 1);
  AppendBe32(bytes, static_cast<std::uint32_t>(map.size()));
  bytes += map;
  bytes += data;
  *out = std::move(bytes);
  return kOk;
}

}  // namespace imageeditor
