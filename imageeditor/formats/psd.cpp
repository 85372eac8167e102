// Photoshop files: the merged picture after the colour table, the image
// resources and the layers, channel after channel, plain or packed with
// PackBits row by row. Bitmap, grey, duotone (read as grey), indexed, RGB
// and CMYK pictures of 1, 8 or 16 bits a channel; big-endian fields.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "imageeditor/formats/dib_ops.h"
#include "imageeditor/formats/format_library.h"
#include "imageeditor/formats/packbits.h"

namespace imageeditor {

namespace {

constexpr std::size_t kHeaderSize = 26;
enum Mode { kBitmap = 0, kGrey = 1, kIndexed = 2, kRgb = 3, kCmyk = 4, kDuotone = 8 };

using platform::LoadBe16;
using platform::LoadBe32;

struct PsdHeader {
  std::uint32_t channels = 0, width = 0, height = 0, depth = 0, mode = 0;
  std::size_t colours_at = 0, colours_size = 0;
  std::size_t data_at = 0;  // the compression field of the merged picture
  std::size_t row_bytes() const { return (static_cast<std::size_t>(width) * depth + 7) / 8; }
  // The channels the picture is made of (an extra one is transparency).
  std::uint32_t colour_channels() const { return mode == kRgb ? 3 : mode == kCmyk ? 4 : 1; }
};

Status ReadHeader(std::string_view bytes, PsdHeader* h) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (bytes.size() < 4 || bytes.substr(0, 4) != "8BPS") return kWrongKind;
  if (bytes.size() < kHeaderSize + 4) return kReadError;
  if (LoadBe16(p + 4) != 1) return kWrongKind;  // version 2 is the large document form
  h->channels = LoadBe16(p + 12);
  h->height = LoadBe32(p + 14);
  h->width = LoadBe32(p + 18);
  h->depth = LoadBe16(p + 22);
  h->mode = LoadBe16(p + 24);
  const bool known_mode = h->mode == kBitmap || h->mode == kGrey || h->mode == kIndexed || h->mode == kRgb ||
                          h->mode == kCmyk || h->mode == kDuotone;
  if (!known_mode || h->channels < 1 || h->channels > 56) return kWrongKind;
  if (h->mode == kBitmap ? h->depth != 1 : (h->depth != 8 && (h->depth != 16 || h->mode == kIndexed)))
    return kWrongKind;
  if (h->channels < h->colour_channels()) return kWrongKind;
  if (h->width == 0 || h->height == 0) return kReadError;
  if (h->width > kMaxDibSide || h->height > kMaxDibSide) return kBadArgument;
  // Three sections, each after its length: colours, resources, layers.
  std::size_t at = kHeaderSize;
  for (int section = 0; section < 3; ++section) {
    if (bytes.size() - at < 4) return kReadError;
    const std::uint32_t length = LoadBe32(p + at);
    at += 4;
    if (bytes.size() - at < length) return kReadError;
    if (section == 0) {
      h->colours_at = at;
      h->colours_size = length;
    }
    at += length;
  }
  if (h->mode == kIndexed && h->colours_size < 768) return kReadError;
  if (bytes.size() - at < 2) return kReadError;
  h->data_at = at;
  return kOk;
}

// The planes of the channels used, unpacked, each row_bytes x height.
Status ReadPlanes(std::string_view bytes, const PsdHeader& h, std::uint32_t planes, std::vector<std::uint8_t>* out) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::uint32_t compression = LoadBe16(p + h.data_at);
  const std::size_t plane = h.row_bytes() * h.height;
  std::size_t at = h.data_at + 2;
  if (compression == 0) {
    if ((bytes.size() - at) / planes < plane) return kReadError;
    out->assign(p + at, p + at + plane * planes);
    return kOk;
  }
  if (compression != 1) return kWrongKind;
  // A table of the packed length of every row of every channel, then the
  // rows; a packed row holds at most 128 bytes per two.
  const std::size_t rows = static_cast<std::size_t>(h.height) * h.channels;
  if ((bytes.size() - at) / 2 < rows) return kReadError;
  const std::size_t table_at = at;
  at += rows * 2;
  std::uint64_t packed = 0;
  for (std::size_t r = 0; r < static_cast<std::size_t>(h.height) * planes; ++r) packed += LoadBe16(p + table_at + 2 * r);
  if (packed > bytes.size() - at) return kReadError;
  // Two packed bytes stand for at most 128: a picture the rows cannot hold
  // is refused before it is made.
  if (plane * planes > (packed / 2 + static_cast<std::uint64_t>(h.height) * planes) * 128) return kReadError;
  out->resize(plane * planes);
  for (std::size_t r = 0; r < static_cast<std::size_t>(h.height) * planes; ++r) {
    const std::size_t length = LoadBe16(p + table_at + 2 * r);
    std::size_t from = at;
    if (!UnpackBits(bytes.substr(0, at + length), &from, out->data() + r * h.row_bytes(), h.row_bytes()))
      return kReadError;
    at += length;
  }
  return kOk;
}

}  // namespace

Status InfoPSD(std::string_view bytes, ImageFileInfoRecord* info) {
  if (!info) return kBadArgument;
  PsdHeader h;
  const Status status = ReadHeader(bytes, &h);
  if (Failed(status)) return status;
  info->sub_type = static_cast<std::uint16_t>(h.mode);
  info->compression = static_cast<std::uint16_t>(LoadBe16(reinterpret_cast<const std::uint8_t*>(bytes.data()) + h.data_at));
  const int bits = h.mode == kBitmap ? 1 : h.mode == kRgb || h.mode == kCmyk ? 24 : 8;
  FillImageSize(info, h.width, h.height, bits, bytes.size());
  info->bits_per_plane = static_cast<std::uint16_t>(h.depth);
  info->planes = static_cast<std::uint16_t>(h.channels);
  return kOk;
}

Status DecodePSD(std::string_view bytes, DecodedImage* out) {
  if (!out) return kBadArgument;
  *out = DecodedImage();
  PsdHeader h;
  Status status = ReadHeader(bytes, &h);
  if (Failed(status)) return status;
  const std::uint32_t colours = h.colour_channels();
  // The image is refused beyond the one limit before anything is unpacked.
  if (!DibWithinLimit(h.width, h.height, colours == 1 ? 8 : 24)) return kBadArgument;
  const bool with_alpha = (h.mode == kRgb || h.mode == kGrey) && h.channels > colours;
  const std::uint32_t planes = colours + (with_alpha ? 1 : 0);
  std::vector<std::uint8_t> data;
  status = ReadPlanes(bytes, h, planes, &data);
  if (Failed(status)) return status;

  const std::uint32_t bits = h.mode == kBitmap ? 1 : colours >= 3 ? 24 : 8;
  HDIB image;
  if (const Status allocated = AllocateDib(&image, h.width, h.height, bits, bits == 24 ? 0 : 1u << bits);
      Failed(allocated))
    return allocated;
  HDIB alpha;
  if (with_alpha) {
    status = CreateDIB(&alpha, h.width, h.height, 8, true, 0, 0, 0);
    if (Failed(status)) return status;
  }
  DibAccess access(image);
  const auto* table = reinterpret_cast<const std::uint8_t*>(bytes.data()) + h.colours_at;
  for (std::uint32_t i = 0; bits <= 8 && i < (1u << bits); ++i) {
    std::uint8_t* t = access.table() + i * 4;
    if (h.mode == kBitmap) {
      std::memset(t, i == 0 ? 255 : 0, 3);  // a set bit is black
    } else if (h.mode == kIndexed) {
      t[0] = table[512 + i];
      t[1] = table[256 + i];
      t[2] = table[i];
    } else {
      std::memset(t, static_cast<int>(i), 3);
    }
  }
  const std::size_t plane = h.row_bytes() * h.height;
  // A channel's level at (x, y): 16-bit values rounded to 8 bits.
  auto level = [&](std::uint32_t channel, std::uint32_t x, std::uint32_t y) -> std::uint8_t {
    const std::uint8_t* row = data.data() + channel * plane + static_cast<std::size_t>(y) * h.row_bytes();
    if (h.depth == 16) return static_cast<std::uint8_t>((LoadBe16(row + 2 * x) + 128u) / 257);
    return row[x];
  };
  std::unique_ptr<DibAccess> mask = with_alpha ? std::make_unique<DibAccess>(alpha) : nullptr;
  for (std::uint32_t y = 0; y < h.height; ++y) {
    std::uint8_t* target = access.row(y);
    if (h.mode == kBitmap) {
      std::memcpy(target, data.data() + static_cast<std::size_t>(y) * h.row_bytes(), h.row_bytes());
      continue;
    }
    for (std::uint32_t x = 0; x < h.width; ++x) {
      if (bits == 8) {
        target[x] = level(0, x, y);
      } else if (h.mode == kRgb) {
        target[3 * x] = level(2, x, y);
        target[3 * x + 1] = level(1, x, y);
        target[3 * x + 2] = level(0, x, y);
      } else {
        // CMYK is stored as the paper left (255 no ink): each colour is its
        // channel's part of what the black leaves.
        const int k = level(3, x, y);
        for (int c = 0; c < 3; ++c) target[3 * x + 2 - c] = static_cast<std::uint8_t>((level(c, x, y) * k + 127) / 255);
      }
      if (mask) mask->row(y)[x] = level(colours, x, y);
    }
  }
  out->image = std::move(image);
  out->alpha = std::move(alpha);
  return kOk;
}

Status EncodePSD(const HDIB& dib, bool grey, std::string* out) {
  if (!out) return kBadArgument;
  const DibLayout layout = LayoutOf(dib);
  if (!layout.valid || layout.bits == 4) return kBadArgument;
  const bool as_grey = layout.bits == 8 && (grey || IsDIBGreyScaled(dib));
  const std::uint32_t mode = layout.bits == 1 ? kBitmap : layout.bits == 24 ? kRgb : as_grey ? kGrey : kIndexed;
  const std::uint32_t channels = mode == kRgb ? 3 : 1;
  const std::uint32_t depth = layout.bits == 1 ? 1 : 8;
  const std::uint8_t* table = dib.data() + layout.table_offset;

  std::string bytes = "8BPS";
  platform::AppendBe16(bytes, static_cast<std::uint16_t>(1));
  bytes.append(6, '\0');
  platform::AppendBe16(bytes, static_cast<std::uint16_t>(channels));
  platform::AppendBe32(bytes, layout.height);
  platform::AppendBe32(bytes, layout.width);
  platform::AppendBe16(bytes, static_cast<std::uint16_t>(depth));
  platform::AppendBe16(bytes, static_cast<std::uint16_t>(mode));
  if (mode == kIndexed) {
    platform::AppendBe32(bytes, 768);
    for (int channel = 2; channel >= 0; --channel)
      for (std::uint32_t i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i < layout.colours ? table[i * 4 + channel] : 0));
  } else {
    platform::AppendBe32(bytes, 0);
  }
  platform::AppendBe32(bytes, 0);  // no image resources
  platform::AppendBe32(bytes, 0);  // no layers: the merged picture is all
  platform::AppendBe16(bytes, static_cast<std::uint16_t>(1));  // packed

  // Black is a set bit of a bitmap picture.
  const bool invert = DarkerOfTwoColours(dib) == 0;  // a set bit is the darker colour
  const std::size_t row_bytes = (static_cast<std::size_t>(layout.width) * depth + 7) / 8;
  std::vector<std::uint8_t> row(row_bytes);
  std::vector<std::uint32_t> lengths;
  std::string packed;
  for (std::uint32_t channel = 0; channel < channels; ++channel)
    for (std::uint32_t y = 0; y < layout.height; ++y) {
      const std::uint8_t* source = dib.data() + layout.pixel_offset + (layout.height - 1 - y) * layout.stride;
      if (mode == kRgb) {
        for (std::uint32_t x = 0; x < layout.width; ++x) row[x] = source[3 * x + 2 - channel];
      } else {
        std::memcpy(row.data(), source, row_bytes);
        if (invert)
          for (std::uint8_t& b : row) b = static_cast<std::uint8_t>(~b);
        if (layout.bits == 1 && layout.width % 8) row.back() &= static_cast<std::uint8_t>(0xFF00 >> (layout.width % 8));
      }
      const std::size_t before = packed.size();
      PackBits(row.data(), row.size(), &packed);
      lengths.push_back(static_cast<std::uint32_t>(packed.size() - before));
    }
  for (std::uint32_t length : lengths) {
    if (length > 0xFFFF) return kBadArgument;
    platform::AppendBe16(bytes, static_cast<std::uint16_t>(length));
  }
  bytes += packed;
  *out = std::move(bytes);
  return kOk;
}

}  // namespace imageeditor
