// WordPerfect graphics files of the 5.x form: a 16-byte header ("\xFFWPC",
// the data offset, product 1, type 0x16, version 1.0), then records of a
// type byte and a length (one byte, or 0xFF and a 16-bit word, whose top bit
// adds a second word above it). The picture is the first bitmap record
// (type 0x0B of 5.0, 0x14 of 5.1) with the colour map before it; a file of
// vector records only is status 539. Files of the 6.0 form go to its own
// reader and writer.
// Bitmap rows are packed: a byte with the top bit set and a count repeats
// the next byte, 0x80 alone repeats 0xFF the next byte's count of times; a
// byte without it and a count is that many bytes as they are, 0 alone
// repeats the previous row the next byte's count of times.
#include <algorithm>
#include <cstring>
#include <vector>

#include "imageeditor/formats/dib_ops.h"
#include "imageeditor/formats/format_library.h"
#include "imageeditor/formats/wpg6.h"

namespace imageeditor {

namespace {

constexpr std::size_t kHeaderSize = 16;
constexpr std::uint8_t kStart = 0x0F, kColourMap = 0x0E, kBitmap50 = 0x0B, kBitmap51 = 0x14, kEnd = 0x10;

struct WpgBitmap {
  int version = 0;  // 50, 51 or 60
  std::uint32_t width = 0, height = 0, depth = 0, dpi = 0;
  std::vector<RgbColour> map;
  std::string_view data;
  bool vector_only = false;
  std::size_t row_bytes() const { return (static_cast<std::size_t>(width) * depth + 7) / 8; }
};

Status ReadRecords(std::string_view bytes, WpgBitmap* b) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (bytes.size() < 4 || bytes.substr(0, 4) != "\xFFWPC") return kWrongKind;
  if (bytes.size() < kHeaderSize) return kReadError;
  if (p[9] != 0x16) return kWrongKind;
  if (p[10] == 2) {
    b->version = 60;
    return kNoDecoder;  // the 6.0 form
  }
  if (p[10] != 1) return kWrongKind;
  std::size_t at = ReadLe32(p + 4);
  if (at < kHeaderSize || at > bytes.size()) return kReadError;
  b->map.assign(256, RgbColour{});
  bool vectors = false;
  while (at < bytes.size()) {
    const std::uint8_t type = p[at++];
    if (at >= bytes.size()) return kReadError;
    std::size_t length = p[at++];
    if (length == 0xFF) {
      if (bytes.size() - at < 2) return kReadError;
      length = ReadLe16(p + at);
      at += 2;
      if (length & 0x8000) {
        if (bytes.size() - at < 2) return kReadError;
        length = (length & 0x7FFF) << 16 | ReadLe16(p + at);
        at += 2;
      }
    }
    if (bytes.size() - at < length) return kReadError;
    const std::uint8_t* r = p + at;
    if (type == kColourMap && length >= 4) {
      const std::size_t first = ReadLe16(r), count = ReadLe16(r + 2);
      for (std::size_t i = 0; i < count && 4 + 3 * i + 2 < length && first + i < 256; ++i)
        b->map[first + i] = {r[4 + 3 * i], r[5 + 3 * i], r[6 + 3 * i]};
    } else if (type == kBitmap50 || type == kBitmap51) {
      // 5.1 bitmaps lead with their angle and corners.
      const std::size_t head = type == kBitmap51 ? 20 : 10;
      if (length < head) return kReadError;
      const std::uint8_t* f = r + head - 10;
      b->version = type == kBitmap51 ? 51 : 50;
      b->width = ReadLe16(f);
      b->height = ReadLe16(f + 2);
      b->depth = ReadLe16(f + 4);
      b->dpi = ReadLe16(f + 6);
      if (b->depth != 1 && b->depth != 2 && b->depth != 4 && b->depth != 8) return kWrongKind;
      if (b->width == 0 || b->height == 0) return kReadError;
      b->data = bytes.substr(at + head, length - head);
      return kOk;
    } else if (type == kEnd) {
      break;
    } else if (type != kStart && type != 0x11 && type != 0x12) {
      vectors = true;  // lines, polygons, text...
    }
    at += length;
  }
  b->vector_only = vectors;
  return vectors ? kWordPerfectVector : kWrongKind;
}

}  // namespace

Status InfoWPG(std::string_view bytes, ImageFileInfoRecord* info) {
  if (!info) return kBadArgument;
  WpgBitmap b;
  const Status status = ReadRecords(bytes, &b);
  if (b.version == 60) return InfoWPG6(bytes, info);
  if (Failed(status)) return status;
  info->sub_type = static_cast<std::uint16_t>(b.version);
  info->compression = 1;
  if (!Failed(status)) FillImageSize(info, b.width, b.height, static_cast<int>(b.depth), bytes.size());
  return kOk;
}

Status DecodeWPG(std::string_view bytes, DecodedImage* out) {
  if (!out) return kBadArgument;
  *out = DecodedImage();
  WpgBitmap b;
  Status status = ReadRecords(bytes, &b);
  if (b.version == 60) return DecodeWPG6(bytes, out);
  if (Failed(status)) return status;
  const std::size_t row_bytes = b.row_bytes();
  // Two bytes stand for at most 255 bytes (a run) or 255 rows (a repeat):
  // a picture the data cannot hold is refused before it is made.
  const std::uint64_t most_per_pair = 255 * std::max<std::uint64_t>(row_bytes, 1);
  if (static_cast<std::uint64_t>(row_bytes) * b.height > (b.data.size() / 2 + 1) * most_per_pair) return kReadError;
  const std::uint32_t bits = b.depth == 2 ? 4 : b.depth;
  HDIB image;
  if (const Status allocated = AllocateDib(&image, b.width, b.height, bits, 1u << bits);
      Failed(allocated))
    return allocated;
  DibAccess access(image);
  // Without a map, two colours are black and white, more a grey ramp.
  bool mapped = false;
  for (std::size_t i = 0; i < (1u << b.depth); ++i) mapped |= !(b.map[i] == RgbColour{});
  for (std::uint32_t i = 0; i < (1u << b.depth); ++i) {
    RgbColour c = b.map[i];
    if (!mapped) {
      const auto v = static_cast<std::uint8_t>(i * 255 / ((1u << b.depth) - 1));
      c = {v, v, v};
    }
    std::uint8_t* t = access.table() + i * 4;
    t[0] = c.blue;
    t[1] = c.green;
    t[2] = c.red;
  }
  const auto* d = reinterpret_cast<const std::uint8_t*>(b.data.data());
  const std::size_t size = b.data.size();
  std::vector<std::uint8_t> rows(row_bytes * b.height);
  std::size_t filled = 0, at = 0;
  const std::size_t total = rows.size();
  while (filled < total) {
    if (at >= size) return kReadError;
    const std::uint8_t c = d[at++];
    const std::size_t count = c & 0x7F;
    if (c & 0x80) {
      if (at >= size) return kReadError;
      const std::uint8_t value = count == 0 ? 0xFF : d[at];
      const std::size_t n = std::min<std::size_t>(count == 0 ? d[at] : count, total - filled);
      ++at;
      std::memset(rows.data() + filled, value, n);
      filled += n;
    } else if (count == 0) {
      // The row before, again: only at the start of a row.
      if (at >= size || filled % row_bytes != 0 || filled == 0) return kReadError;
      const std::size_t times = d[at++];
      for (std::size_t t = 0; t < times && filled < total; ++t) {
        std::memcpy(rows.data() + filled, rows.data() + filled - row_bytes, row_bytes);
        filled += row_bytes;
      }
    } else {
      if (size - at < count) return kReadError;
      const std::size_t n = std::min(count, total - filled);
      std::memcpy(rows.data() + filled, d + at, n);
      at += count;
      filled += n;
    }
  }
  for (std::uint32_t y = 0; y < b.height; ++y) {
    const std::uint8_t* row = rows.data() + y * row_bytes;
    std::uint8_t* target = access.row(y);
    if (b.depth == 2) {
      for (std::uint32_t x = 0; x < b.width; ++x) SetRowIndex(target, x, 4, row[x / 4] >> (6 - 2 * (x % 4)) & 3);
    } else {
      std::memcpy(target, row, row_bytes);
    }
  }
  SetDibDpi(image, b.dpi, b.dpi);
  out->image = std::move(image);
  return kOk;
}

Status EncodeWPG(const HDIB& dib, int version, int dpi, std::string* out) {
  if (!out) return kBadArgument;
  if (version == 60) return EncodeWPG6(dib, dpi, out);
  const DibLayout layout = LayoutOf(dib);
  if (!layout.valid || layout.bits > 8 || layout.width > 65535 || layout.height > 65535) return kBadArgument;
  if (version != 50 && version != 51) return kBadArgument;
  auto record = [](std::string* to, std::uint8_t type, const std::string& data) {
    to->push_back(static_cast<char>(type));
    AppendWpgNumber(to, data.size());
    to->append(data);
  };
  std::string bytes("\xFFWPC", 4);
  platform::AppendU32(bytes, kHeaderSize);
  bytes += std::string("\x01\x16\x01\x00\x00\x00\x00\x00", 8);
  // Start: version and flags, then the picture's size in 1200ths of an inch.
  const int stored_dpi = std::clamp(dpi, 1, 65535);
  auto in_units = [&](std::uint32_t pixels) {
    return static_cast<std::uint16_t>(std::min<std::uint64_t>(pixels * 1200ull / stored_dpi, 65535));
  };
  std::string start("\x01\x00", 2);
  platform::AppendU16(start, in_units(layout.width));
  platform::AppendU16(start, in_units(layout.height));
  record(&bytes, kStart, start);
  record(&bytes, kColourMap, WpgColourMap(dib, false));
  std::string bitmap;
  if (version == 51) {
    platform::AppendU16(bitmap, 0);  // angle
    platform::AppendU16(bitmap, 0);  // lower left and upper right corners
    platform::AppendU16(bitmap, 0);
    platform::AppendU16(bitmap, in_units(layout.width));
    platform::AppendU16(bitmap, in_units(layout.height));
  }
  for (std::uint32_t v : {layout.width, layout.height, layout.bits, static_cast<std::uint32_t>(stored_dpi),
                          static_cast<std::uint32_t>(stored_dpi)})
    platform::AppendU16(bitmap, static_cast<std::uint16_t>(v));
  const std::size_t row_bytes = (static_cast<std::size_t>(layout.width) * layout.bits + 7) / 8;
  for (std::uint32_t y = 0; y < layout.height; ++y) {
    const std::uint8_t* row = dib.data() + layout.pixel_offset + (layout.height - 1 - y) * layout.stride;
    std::size_t x = 0;
    while (x < row_bytes) {
      std::size_t run = 1;
      while (x + run < row_bytes && run < 127 && row[x + run] == row[x]) ++run;
      if (run >= 2) {
        bitmap.push_back(static_cast<char>(0x80 | run));
        bitmap.push_back(static_cast<char>(row[x]));
        x += run;
        continue;
      }
      std::size_t literal = 1;
      while (x + literal < row_bytes && literal < 127 && !(x + literal + 1 < row_bytes && row[x + literal] == row[x + literal + 1]))
        ++literal;
      bitmap.push_back(static_cast<char>(literal));
      bitmap.append(reinterpret_cast<const char*>(row + x), literal);
      x += literal;
    }
  }
  record(&bytes, version == 51 ? kBitmap51 : kBitmap50, bitmap);
  record(&bytes, kEnd, {});
  *out = std::move(bytes);
  return kOk;
}

}  // namespace imageeditor
