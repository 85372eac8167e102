// MacPaint files: one black-and-white page of 576 x 720 pixels, a set bit
// black, each row of 72 bytes packed with PackBits after a 512-byte header
// of fill patterns; a file copied from a Macintosh may lead with the
// 128-byte MacBinary header of its file system entry.
#include <algorithm>
#include <cstring>
#include <vector>

#include "imageeditor/formats/dib_ops.h"
#include "imageeditor/formats/format_library.h"
#include "imageeditor/formats/packbits.h"

namespace imageeditor {

namespace {

constexpr std::uint32_t kWidth = 576, kHeight = 720;
constexpr std::size_t kRowBytes = kWidth / 8;
constexpr std::size_t kMacBinarySize = 128, kPaintHeaderSize = 512;

// A MacBinary header: zero version byte, a name of 1 to 63 bytes, the file
// type "PNTG" and the zero byte at 74.
bool HasMacBinaryHeader(std::string_view bytes) {
  if (bytes.size() < kMacBinarySize + kPaintHeaderSize) return false;
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  return p[0] == 0 && p[1] >= 1 && p[1] <= 63 && p[74] == 0 && bytes.substr(65, 4) == "PNTG";
}

// The MacPaint header's version field is 0, 2 or 3.
Status DataStart(std::string_view bytes, std::size_t* at, bool* mac_binary) {
  *mac_binary = HasMacBinaryHeader(bytes);
  const std::size_t header = *mac_binary ? kMacBinarySize : 0;
  if (bytes.size() < header + kPaintHeaderSize) return kReadError;
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data()) + header;
  if (p[0] != 0 || p[1] != 0 || p[2] != 0 || p[3] > 3) return kWrongKind;
  *at = header + kPaintHeaderSize;
  return kOk;
}

}  // namespace

Status InfoMAC(std::string_view bytes, ImageFileInfoRecord* info) {
  if (!info) return kBadArgument;
  std::size_t at = 0;
  bool mac_binary = false;
  const Status status = DataStart(bytes, &at, &mac_binary);
  if (Failed(status)) return status;
  info->sub_type = 0;
  info->compression = mac_binary ? 1 : 0;
  FillImageSize(info, kWidth, kHeight, 1, bytes.size());
  return kOk;
}

Status DecodeMAC(std::string_view bytes, DecodedImage* out) {
  if (!out) return kBadArgument;
  *out = DecodedImage();
  std::size_t at = 0;
  bool mac_binary = false;
  Status status = DataStart(bytes, &at, &mac_binary);
  if (Failed(status)) return status;
  HDIB image;
  if (const Status allocated = AllocateDib(&image, kWidth, kHeight, 1, 2);
      Failed(allocated))
    return allocated;
  DibAccess access(image);
  std::memset(access.table(), 255, 3);  // index 0 white, 1 black
  // Rows are packed one by one, but a run may reach into the next row.
  std::vector<std::uint8_t> pixels(kRowBytes * kHeight);
  if (!UnpackBits(bytes, &at, pixels.data(), pixels.size())) return kReadError;
  for (std::uint32_t y = 0; y < kHeight; ++y) std::memcpy(access.row(y), pixels.data() + y * kRowBytes, kRowBytes);
  out->image = std::move(image);
  return kOk;
}

Status EncodeMAC(const HDIB& dib, bool headerless, std::string* out) {
  if (!out) return kBadArgument;
  const DibLayout layout = LayoutOf(dib);
  if (!layout.valid || layout.bits != 1 || layout.width != kWidth || layout.height != kHeight) return kBadArgument;
  const bool invert = DarkerOfTwoColours(dib) == 0;  // a set bit is the darker colour

  std::string data(kPaintHeaderSize, '\0');
  data[3] = 2;  // version 2: the patterns follow
  // The 38 fill patterns stay empty.
  std::uint8_t row[kRowBytes];
  for (std::uint32_t y = 0; y < kHeight; ++y) {
    std::memcpy(row, dib.data() + layout.pixel_offset + (kHeight - 1 - y) * layout.stride, kRowBytes);
    if (invert)
      for (std::uint8_t& b : row) b = static_cast<std::uint8_t>(~b);
    PackBits(row, kRowBytes, &data);
  }
  std::string bytes;
  if (!headerless) {
    // MacBinary: the entry's name, type "PNTG", creator "MPNT" and the
    // length of the data fork.
    std::string header(kMacBinarySize, '\0');
    constexpr std::string_view kName = "Picture";
    header[1] = static_cast<char>(kName.size());
    std::memcpy(header.data() + 2, kName.data(), kName.size());
    std::memcpy(header.data() + 65, "PNTGMPNT", 8);
    const std::uint32_t length = static_cast<std::uint32_t>(data.size());
    for (int i = 0; i < 4; ++i) header[83 + i] = static_cast<char>(length >> (24 - 8 * i) & 0xFF);
    bytes = header;
    // The data fork is padded to whole blocks of 128 bytes.
    data.resize((data.size() + 127) / 128 * 128, '\0');
  }
  bytes += data;
  *out = std::move(bytes);
  return kOk;
}

}  // namespace imageeditor
