// Microsoft Paint files: one black-and-white picture, a set bit white, after
// a 32-byte header of little-endian words whose thirteenth makes the XOR of
// all of them zero. Version 1 ("DanM") holds the rows as they are; version 2
// ("LinS") a table of each row's packed length, then the rows packed: a 0
// byte is followed by a count and the byte repeated, any other byte n by n
// bytes as they are.
#include <algorithm>
#include <cstring>
#include <vector>

#include "imageeditor/formats/dib_ops.h"
#include "imageeditor/formats/format_library.h"

namespace imageeditor {

namespace {

constexpr std::size_t kHeaderSize = 32;
constexpr std::uint16_t kVersion1[2] = {0x6144, 0x4D6E}, kVersion2[2] = {0x694C, 0x536E};

struct MspHeader {
  int version = 0;
  std::uint32_t width = 0, height = 0;
  std::size_t row_bytes() const { return (static_cast<std::size_t>(width) + 7) / 8; }
};

Status ReadHeader(std::string_view bytes, MspHeader* h) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (bytes.size() < 4) return kWrongKind;
  const std::uint16_t k1 = ReadLe16(p), k2 = ReadLe16(p + 2);
  h->version = k1 == kVersion1[0] && k2 == kVersion1[1] ? 1 : k1 == kVersion2[0] && k2 == kVersion2[1] ? 2 : 0;
  if (h->version == 0) return kWrongKind;
  if (bytes.size() < kHeaderSize) return kReadError;
  h->width = ReadLe16(p + 4);
  h->height = ReadLe16(p + 6);
  if (h->width == 0 || h->height == 0) return kReadError;
  return kOk;
}

}  // namespace

Status InfoMSP(std::string_view bytes, ImageFileInfoRecord* info) {
  if (!info) return kBadArgument;
  MspHeader h;
  const Status status = ReadHeader(bytes, &h);
  if (Failed(status)) return status;
  info->sub_type = static_cast<std::uint16_t>(h.version);
  info->compression = h.version == 2 ? 1 : 0;
  FillImageSize(info, h.width, h.height, 1, bytes.size());
  return kOk;
}

Status DecodeMSP(std::string_view bytes, DecodedImage* out) {
  if (!out) return kBadArgument;
  *out = DecodedImage();
  MspHeader h;
  Status status = ReadHeader(bytes, &h);
  if (Failed(status)) return status;
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::size_t row_bytes = h.row_bytes();
  std::size_t at = kHeaderSize;
  // The rows must be there (version 1), or their lengths and enough packed
  // data for them (version 2: three bytes stand for at most 255), before the
  // picture is made.
  if (h.version == 1 && (bytes.size() - at) / row_bytes < h.height) return kReadError;
  if (h.version == 2) {
    if ((bytes.size() - at) / 2 < h.height) return kReadError;
    const std::uint64_t packed = bytes.size() - at - 2 * static_cast<std::size_t>(h.height);
    if (static_cast<std::uint64_t>(row_bytes) * h.height > (packed / 3 + h.height) * 255) return kReadError;
  }
  HDIB image;
  if (const Status allocated = AllocateDib(&image, h.width, h.height, 1, 2);
      Failed(allocated))
    return allocated;
  DibAccess access(image);
  std::memset(access.table() + 4, 255, 3);  // index 0 black, 1 white
  std::size_t data = at + (h.version == 2 ? 2 * static_cast<std::size_t>(h.height) : 0);
  std::vector<std::uint8_t> row(row_bytes);
  for (std::uint32_t y = 0; y < h.height; ++y) {
    if (h.version == 1) {
      std::memcpy(access.row(y), p + at + y * row_bytes, row_bytes);
      continue;
    }
    const std::size_t length = ReadLe16(p + at + 2 * y);
    if (data > bytes.size() || length > bytes.size() - data) return kReadError;
    const std::uint8_t* s = p + data;
    std::size_t i = 0, filled = 0;
    while (filled < row_bytes) {
      if (i >= length) return kReadError;
      const std::uint8_t type = s[i++];
      if (type == 0) {
        if (length - i < 2) return kReadError;
        const std::size_t n = std::min<std::size_t>(s[i], row_bytes - filled);
        std::memset(row.data() + filled, s[i + 1], n);
        i += 2;
        filled += n;
      } else {
        if (length - i < type) return kReadError;
        const std::size_t n = std::min<std::size_t>(type, row_bytes - filled);
        std::memcpy(row.data() + filled, s + i, n);
        i += type;
        filled += n;
      }
    }
    std::memcpy(access.row(y), row.data(), row_bytes);
    data += length;
  }
  out->image = std::move(image);
  return kOk;
}

Status EncodeMSP(const HDIB& dib, std::string* out) {
  if (!out) return kBadArgument;
  const DibLayout layout = LayoutOf(dib);
  if (!layout.valid || layout.bits != 1 || layout.width > 65535 || layout.height > 65535) return kBadArgument;
  const bool invert = DarkerOfTwoColours(dib) == 1;  // a set bit is the lighter colour
  const std::size_t row_bytes = (static_cast<std::size_t>(layout.width) + 7) / 8;

  std::string lengths, rows;
  std::vector<std::uint8_t> row(row_bytes);
  for (std::uint32_t y = 0; y < layout.height; ++y) {
    std::memcpy(row.data(), dib.data() + layout.pixel_offset + (layout.height - 1 - y) * layout.stride, row_bytes);
    if (invert)
      for (std::uint8_t& b : row) b = static_cast<std::uint8_t>(~b);
    // Bits past the right edge are white.
    if (layout.width % 8) row.back() |= static_cast<std::uint8_t>(0xFF >> (layout.width % 8));
    const std::size_t before = rows.size();
    std::size_t x = 0;
    while (x < row_bytes) {
      std::size_t run = 1;
      while (x + run < row_bytes && run < 255 && row[x + run] == row[x]) ++run;
      if (run >= 3) {
        rows.push_back('\0');
        rows.push_back(static_cast<char>(run));
        rows.push_back(static_cast<char>(row[x]));
        x += run;
        continue;
      }
      std::size_t literal = 1;
      while (x + literal < row_bytes && literal < 255 &&
             !(x + literal + 2 < row_bytes && row[x + literal] == row[x + literal + 1] &&
               row[x + literal] == row[x + literal + 2]))
        ++literal;
      rows.push_back(static_cast<char>(literal));
      rows.append(reinterpret_cast<const char*>(row.data() + x), literal);
      x += literal;
    }
    if (rows.size() - before > 0xFFFF) return kBadArgument;
    platform::AppendU16(lengths, static_cast<std::uint16_t>(rows.size() - before));
  }
  std::uint16_t words[16] = {kVersion2[0], kVersion2[1], static_cast<std::uint16_t>(layout.width),
                             static_cast<std::uint16_t>(layout.height), 1, 1, 1, 1, 0, 0, 1, 1};
  for (int i = 0; i < 12; ++i) words[12] ^= words[i];
  std::string bytes;
  for (std::uint16_t w : words) platform::AppendU16(bytes, w);
  *out = bytes + lengths + rows;
  return kOk;
}

}  // namespace imageeditor
