// GEM bit images: a header of big-endian words (version, header length in
// words, planes, pattern length, pixel size in micrometres, width, height),
// optionally the "XIMG" extension with an RGB palette in tenths of a
// percent, then each scanline plane by plane, packed: 0 0 0xFF n repeats
// the next scanline n times, 0 n puts the pattern n times, 0x80 n is n bytes
// as they are, any other byte a run of (b & 0x7F) bytes, all set when its
// top bit is. One plane is black on white (a set bit black); eight planes
// without a palette are grey levels.
#include <algorithm>
#include <cstring>
#include <vector>

#include "imageeditor/formats/dib_ops.h"
#include "imageeditor/formats/format_library.h"

namespace imageeditor {

namespace {

using platform::LoadBe16;

struct ImgHeader {
  std::uint32_t header_words = 0, planes = 0, pattern = 0, width = 0, height = 0;
  std::uint32_t pixel_width = 0, pixel_height = 0;
  std::vector<RgbColour> palette;  // from "XIMG"
  std::size_t row_bytes() const { return (static_cast<std::size_t>(width) + 7) / 8; }
};

// The first colours of the system's default palette, for planes 2 to 7
// without one of their own: white, black, then the bright and the dark
// primaries.
RgbColour DefaultColour(std::uint32_t index) {
  static const RgbColour kColours[16] = {
      {255, 255, 255}, {0, 0, 0},     {255, 0, 0},   {0, 255, 0},   {0, 0, 255},   {0, 255, 255},
      {255, 255, 0},   {255, 0, 255}, {192, 192, 192}, {128, 128, 128}, {128, 0, 0}, {0, 128, 0},
      {0, 0, 128},     {0, 128, 128}, {128, 128, 0}, {128, 0, 128}};
  if (index < 16) return kColours[index];
  const auto v = static_cast<std::uint8_t>(index);
  return {v, v, v};
}

Status ReadHeader(std::string_view bytes, ImgHeader* h) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (bytes.size() < 4) return kWrongKind;
  h->header_words = LoadBe16(p + 2);
  // No mark of its own: the version is 1 (or 2), the header 8 words or more.
  if (LoadBe16(p) > 2 || h->header_words < 8 || h->header_words > 1024) return kWrongKind;
  if (bytes.size() < 2 * h->header_words) return kReadError;
  h->planes = LoadBe16(p + 4);
  h->pattern = LoadBe16(p + 6);
  h->pixel_width = LoadBe16(p + 8);
  h->pixel_height = LoadBe16(p + 10);
  h->width = LoadBe16(p + 12);
  h->height = LoadBe16(p + 14);
  if (h->planes < 1 || h->planes > 8 || h->pattern < 1 || h->pattern > 8) return kWrongKind;
  if (h->width == 0 || h->height == 0) return kReadError;
  const std::size_t colours = std::size_t{1} << h->planes;
  if (h->header_words >= 11 + 3 * colours && bytes.substr(16, 4) == "XIMG" && LoadBe16(p + 20) == 0) {
    for (std::size_t i = 0; i < colours; ++i) {
      const std::uint8_t* c = p + 22 + 6 * i;
      auto level = [](std::uint32_t v) { return static_cast<std::uint8_t>(std::min<std::uint32_t>(v, 1000) * 255 / 1000); };
      h->palette.push_back({level(LoadBe16(c)), level(LoadBe16(c + 2)), level(LoadBe16(c + 4))});
    }
  }
  return kOk;
}

}  // namespace

Status InfoIMG(std::string_view bytes, ImageFileInfoRecord* info) {
  if (!info) return kBadArgument;
  ImgHeader h;
  const Status status = ReadHeader(bytes, &h);
  if (Failed(status)) return status;
  info->sub_type = static_cast<std::uint16_t>(h.header_words);
  info->compression = 0;
  FillImageSize(info, h.width, h.height, static_cast<int>(h.planes), bytes.size());
  info->bits_per_plane = 1;
  info->planes = static_cast<std::uint16_t>(h.planes);
  return kOk;
}

Status DecodeIMG(std::string_view bytes, DecodedImage* out) {
  if (!out) return kBadArgument;
  *out = DecodedImage();
  ImgHeader h;
  Status status = ReadHeader(bytes, &h);
  if (Failed(status)) return status;
  // The image is refused beyond the one limit before anything is unpacked.
  if (!DibWithinLimit(h.width, h.height, h.planes)) return kBadArgument;
  const std::size_t row_bytes = h.row_bytes();
  // A byte stands for at most 127 (a run) and a scanline for at most 255
  // (repeated): a picture the data cannot hold is refused before it is made.
  std::size_t at = 2 * h.header_words;
  const std::uint64_t present = bytes.size() - at;
  if (static_cast<std::uint64_t>(row_bytes) * h.planes * h.height > (present + 4) * 127 * 255) return kReadError;
  const std::uint32_t bits = h.planes == 1 ? 1 : h.planes <= 4 ? 4 : 8;
  HDIB image;
  if (const Status allocated = AllocateDib(&image, h.width, h.height, bits, 1u << bits);
      Failed(allocated))
    return allocated;
  DibAccess access(image);
  for (std::uint32_t i = 0; i < (1u << bits); ++i) {
    RgbColour c;
    if (i < h.palette.size()) {
      c = h.palette[i];
    } else if (h.planes == 1) {
      c = i == 0 ? RgbColour{255, 255, 255} : RgbColour{0, 0, 0};
    } else if (h.planes == 8) {
      c = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i)};
    } else {
      c = DefaultColour(i);
    }
    std::uint8_t* t = access.table() + i * 4;
    t[0] = c.blue;
    t[1] = c.green;
    t[2] = c.red;
  }
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  std::vector<std::uint8_t> planes(row_bytes * h.planes);
  std::uint32_t y = 0;
  while (y < h.height) {
    std::uint32_t repeat = 1;
    if (bytes.size() - at >= 4 && p[at] == 0 && p[at + 1] == 0 && p[at + 2] == 0xFF) {
      repeat = std::max<std::uint32_t>(p[at + 3], 1);
      at += 4;
    }
    for (std::uint32_t k = 0; k < h.planes; ++k) {
      std::uint8_t* row = planes.data() + k * row_bytes;
      std::size_t filled = 0;
      while (filled < row_bytes) {
        if (at >= bytes.size()) return kReadError;
        const std::uint8_t b = p[at++];
        if (b == 0) {
          if (bytes.size() - at < 1 + h.pattern) return kReadError;
          const std::uint32_t n = p[at++];
          for (std::uint32_t r = 0; r < n; ++r)
            for (std::uint32_t i = 0; i < h.pattern && filled < row_bytes; ++i) row[filled++] = p[at + i];
          at += h.pattern;
        } else if (b == 0x80) {
          if (at >= bytes.size()) return kReadError;
          const std::size_t n = p[at++];
          if (bytes.size() - at < n) return kReadError;
          const std::size_t take = std::min(n, row_bytes - filled);
          std::memcpy(row + filled, p + at, take);
          at += n;
          filled += take;
        } else {
          const std::size_t n = std::min<std::size_t>(b & 0x7F, row_bytes - filled);
          std::memset(row + filled, b & 0x80 ? 0xFF : 0, n);
          filled += n;
        }
      }
    }
    for (std::uint32_t r = 0; r < repeat && y < h.height; ++r, ++y) {
      std::uint8_t* target = access.row(y);
      if (h.planes == 1) {
        std::memcpy(target, planes.data(), row_bytes);
        continue;
      }
      for (std::uint32_t x = 0; x < h.width; ++x) {
        std::uint32_t index = 0;
        for (std::uint32_t k = 0; k < h.planes; ++k)
          index |= static_cast<std::uint32_t>(planes[k * row_bytes + x / 8] >> (7 - x % 8) & 1) << k;
        SetRowIndex(target, x, bits, index);
      }
    }
  }
  out->image = std::move(image);
  return kOk;
}

Status EncodeIMG(const HDIB& dib, std::string* out) {
  if (!out) return kBadArgument;
  const DibLayout layout = LayoutOf(dib);
  // One plane, or eight planes of grey levels.
  const bool grey = layout.bits == 8 && IsDIBGreyScaled(dib);
  if (!layout.valid || (layout.bits != 1 && !grey) || layout.width > 65535 || layout.height > 65535) return kBadArgument;
  const std::uint32_t planes = layout.bits;
  const std::size_t row_bytes = (static_cast<std::size_t>(layout.width) + 7) / 8;
  const bool invert = DarkerOfTwoColours(dib) == 0;  // a set bit is the darker colour
  std::string bytes;
  for (std::uint32_t w : {1u, 8u, planes, 1u, 353u, 353u, layout.width, layout.height})  // 72 dpi pixels
    platform::AppendBe16(bytes, static_cast<std::uint16_t>(w));
  std::vector<std::uint8_t> plane(row_bytes);
  for (std::uint32_t y = 0; y < layout.height; ++y) {
    const std::uint8_t* source = dib.data() + layout.pixel_offset + (layout.height - 1 - y) * layout.stride;
    for (std::uint32_t k = 0; k < planes; ++k) {
      std::fill(plane.begin(), plane.end(), 0);
      for (std::uint32_t x = 0; x < layout.width; ++x) {
        const std::uint32_t value = RowIndex(source, x, layout.bits);
        const bool set = layout.bits == 1 ? (value != 0) != invert : (value >> k & 1) != 0;
        if (set) plane[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      }
      // Runs of all-clear or all-set bytes, and the rest as they are.
      std::size_t x = 0;
      while (x < row_bytes) {
        if (plane[x] == 0 || plane[x] == 0xFF) {
          std::size_t run = 1;
          while (x + run < row_bytes && run < 127 && plane[x + run] == plane[x]) ++run;
          bytes.push_back(static_cast<char>((plane[x] ? 0x80 : 0) | run));
          x += run;
          continue;
        }
        std::size_t literal = 1;
        while (x + literal < row_bytes && literal < 255 && plane[x + literal] != 0 && plane[x + literal] != 0xFF)
          ++literal;
        bytes.push_back('\x80');
        bytes.push_back(static_cast<char>(literal));
        bytes.append(reinterpret_cast<const char*>(plane.data() + x), literal);
        x += literal;
      }
    }
  }
  *out = std::move(bytes);
  return kOk;
}

}  // namespace imageeditor
