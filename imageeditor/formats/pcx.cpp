// ZSoft PCX files: versions 0 to 5, run-length packed rows of one to four
// planes: 1 bit (black and white, or two colours of the header palette),
// 2 bits (four colours), 4 bits (four 1-bit planes or one 4-bit plane),
// 8 bits (with the 256-colour palette after the data) and 24 bits (three
// 8-bit planes).
#include <algorithm>
#include <cstring>
#include <vector>

#include "imageeditor/formats/dib_ops.h"
#include "imageeditor/formats/format_library.h"

namespace imageeditor {

namespace {

constexpr std::size_t kHeaderSize = 128;
constexpr std::size_t kPaletteSize = 769;  // 0x0C and 256 x RGB

struct PcxHeader {
  std::uint8_t version = 0;
  std::uint8_t encoding = 0;
  std::uint8_t bits = 0;  // per pixel and plane
  std::uint8_t planes = 0;
  std::uint32_t width = 0, height = 0;
  std::uint16_t bytes_per_line = 0;
  std::uint16_t x_dpi = 0, y_dpi = 0;

  // The depth of the picture made: 1, 4, 8 or 24 bits.
  int dib_bits() const {
    const int depth = bits * planes;
    if (depth == 1) return 1;
    if (depth <= 4) return 4;
    if (depth == 8) return 8;
    return 24;
  }
};

Status ReadHeader(std::string_view bytes, PcxHeader* h) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (bytes.size() < 4 || p[0] != 0x0A) return kWrongKind;
  if (bytes.size() < kHeaderSize) return kReadError;
  h->version = p[1];
  h->encoding = p[2];
  h->bits = p[3];
  const std::uint16_t x_min = ReadLe16(p + 4), y_min = ReadLe16(p + 6);
  const std::uint16_t x_max = ReadLe16(p + 8), y_max = ReadLe16(p + 10);
  h->x_dpi = ReadLe16(p + 12);
  h->y_dpi = ReadLe16(p + 14);
  h->planes = p[65];
  h->bytes_per_line = ReadLe16(p + 66);
  if (h->version > 5 || h->version == 1 || h->encoding > 1) return kWrongKind;
  const int depth = h->bits * h->planes;
  const bool known = (h->planes == 1 && (h->bits == 1 || h->bits == 2 || h->bits == 4 || h->bits == 8)) ||
                     (h->bits == 1 && (h->planes == 2 || h->planes == 3 || h->planes == 4)) ||
                     (h->bits == 8 && (h->planes == 3 || h->planes == 4));
  if (!known || depth == 0) return kWrongKind;
  if (x_max < x_min || y_max < y_min) return kReadError;
  h->width = static_cast<std::uint32_t>(x_max - x_min) + 1;
  h->height = static_cast<std::uint32_t>(y_max - y_min) + 1;
  if (h->width > kMaxDibSide || h->height > kMaxDibSide) return kBadArgument;
  if (h->bytes_per_line < (h->width * h->bits + 7) / 8) return kReadError;
  return kOk;
}

// Reads the run-length packed (or plain) rows: each row holds its planes one
// after another, each plane bytes_per_line bytes. Runs may not cross rows in
// a well-formed file; crossing runs are accepted and carried over.
class RowReader {
 public:
  RowReader(std::string_view bytes, const PcxHeader& h) : bytes_(bytes), h_(h), at_(kHeaderSize) {}
  Status Next(std::uint8_t* row, std::size_t size) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes_.data());
    std::size_t filled = 0;
    while (filled < size) {
      if (run_ > 0) {
        const std::size_t n = std::min<std::size_t>(run_, size - filled);
        std::memset(row + filled, value_, n);
        run_ -= n;
        filled += n;
        continue;
      }
      if (at_ >= bytes_.size()) return kReadError;
      const std::uint8_t b = p[at_++];
      if (h_.encoding == 1 && (b & 0xC0) == 0xC0) {
        if (at_ >= bytes_.size()) return kReadError;
        run_ = b & 0x3F;
        value_ = p[at_++];
      } else {
        row[filled++] = b;
      }
    }
    return kOk;
  }
  std::size_t at() const { return at_; }

 private:
  std::string_view bytes_;
  const PcxHeader& h_;
  std::size_t at_;
  std::size_t run_ = 0;
  std::uint8_t value_ = 0;
};

// Colours of the header's 16-entry palette; a file of version 3 has none and
// takes the 16 standard colours.
void HeaderPalette(const std::uint8_t* header, int version, RgbColour* colours) {
  for (int i = 0; i < 16; ++i) {
    if (version == 3) {
      colours[i] = StandardSixteenColours()[i];
    } else {
      colours[i] = {header[16 + i * 3], header[17 + i * 3], header[18 + i * 3]};
    }
  }
}

void SetTable(DibAccess& access, int index, RgbColour c) {
  std::uint8_t* t = access.table() + index * 4;
  t[0] = c.blue;
  t[1] = c.green;
  t[2] = c.red;
}

// A packed run of one value: at most 63 bytes a code; single bytes below
// 0xC0 go out as they are.
void PackPlane(const std::uint8_t* data, std::size_t size, std::string* out) {
  std::size_t x = 0;
  while (x < size) {
    std::size_t run = 1;
    while (x + run < size && run < 63 && data[x + run] == data[x]) ++run;
    if (run > 1 || data[x] >= 0xC0) out->push_back(static_cast<char>(0xC0 | run));
    out->push_back(static_cast<char>(data[x]));
    x += run;
  }
}

}  // namespace

Status InfoPCX(std::string_view bytes, ImageFileInfoRecord* info) {
  if (!info) return kBadArgument;
  PcxHeader h;
  const Status status = ReadHeader(bytes, &h);
  if (Failed(status)) return status;
  info->sub_type = h.version;
  info->compression = h.encoding;
  FillImageSize(info, h.width, h.height, h.bits * h.planes, bytes.size());
  info->bits_per_plane = h.bits;
  info->planes = h.planes;
  return kOk;
}

Status DecodePCX(std::string_view bytes, DecodedImage* out) {
  if (!out) return kBadArgument;
  *out = DecodedImage();
  PcxHeader h;
  Status status = ReadHeader(bytes, &h);
  if (Failed(status)) return status;
  // The image is refused beyond the one limit before anything is unpacked.
  if (!DibWithinLimit(h.width, h.height, static_cast<std::uint32_t>(h.bits) * h.planes)) return kBadArgument;
  // Each packed code stands for at most 63 bytes: a picture the data cannot
  // hold is refused before it is made.
  const std::uint64_t line = static_cast<std::uint64_t>(h.bytes_per_line) * h.planes;
  const std::uint64_t present = bytes.size() - kHeaderSize;
  const std::uint64_t most = h.encoding == 1 ? present / 2 * 63 + 63 : present;
  if (line * h.height > most) return kReadError;

  const int bits = h.dib_bits();
  const std::uint32_t colours = bits == 24 ? 0 : 1u << bits;
  HDIB image;
  if (const Status allocated = AllocateDib(&image, h.width, h.height, static_cast<std::uint32_t>(bits), colours);
      Failed(allocated))
    return allocated;
  DibAccess access(image);
  const auto* header = reinterpret_cast<const std::uint8_t*>(bytes.data());
  RgbColour sixteen[16];
  HeaderPalette(header, h.version, sixteen);
  if (bits == 1) {
    // Version 0 files, and files whose two colours are the same, are black
    // and white.
    const bool plain = h.version == 0 || sixteen[0] == sixteen[1];
    SetTable(access, 0, plain ? RgbColour{0, 0, 0} : sixteen[0]);
    SetTable(access, 1, plain ? RgbColour{255, 255, 255} : sixteen[1]);
  } else if (bits == 4) {
    for (int i = 0; i < 16; ++i) SetTable(access, i, sixteen[i]);
  }

  std::vector<std::uint8_t> row(static_cast<std::size_t>(line));
  RowReader reader(bytes, h);
  for (std::uint32_t y = 0; y < h.height; ++y) {
    status = reader.Next(row.data(), row.size());
    if (Failed(status)) return status;
    std::uint8_t* target = access.row(y);
    const std::uint8_t* plane = row.data();
    const std::size_t bpl = h.bytes_per_line;
    if (bits == 1 || (bits == 8 && h.planes == 1)) {
      std::memcpy(target, plane, (static_cast<std::size_t>(h.width) * bits + 7) / 8);
    } else if (bits == 24) {
      for (std::uint32_t x = 0; x < h.width; ++x) {
        target[x * 3] = plane[2 * bpl + x];
        target[x * 3 + 1] = plane[bpl + x];
        target[x * 3 + 2] = plane[x];
      }
    } else {
      // Four-colour and sixteen-colour forms: one plane of 2 or 4 bits, or
      // up to four planes of 1 bit, the first plane the lowest bit.
      for (std::uint32_t x = 0; x < h.width; ++x) {
        std::uint32_t index = 0;
        if (h.planes == 1) {
          index = h.bits == 4 ? RowIndex(plane, x, 4) : plane[x / 4] >> (6 - 2 * (x % 4)) & 3;
        } else {
          for (int k = 0; k < h.planes; ++k) index |= (plane[k * bpl + x / 8] >> (7 - x % 8) & 1) << k;
        }
        SetRowIndex(target, x, 4, index);
      }
    }
  }
  if (bits == 8) {
    // The 256-colour palette of version 5 follows the data after a 0x0C: a
    // file cut inside it is damaged. Earlier versions have none and are grey.
    const std::size_t at = bytes.size() >= kPaletteSize ? bytes.size() - kPaletteSize : 0;
    const bool has = h.version >= 5 && at >= reader.at() && header[at] == 0x0C;
    if (h.version >= 5 && !has) return kReadError;
    for (int i = 0; i < 256; ++i) {
      const std::uint8_t* c = header + at + 1 + i * 3;
      SetTable(access, i, has ? RgbColour{c[0], c[1], c[2]} : RgbColour{static_cast<std::uint8_t>(i),
                                                                         static_cast<std::uint8_t>(i),
                                                                         static_cast<std::uint8_t>(i)});
    }
  }
  SetDibDpi(image, h.x_dpi, h.y_dpi);
  out->image = std::move(image);
  return kOk;
}

Status EncodePCX(const HDIB& dib, int version, int dpi, std::string* out) {
  if (!out) return kBadArgument;
  const DibLayout layout = LayoutOf(dib);
  if (!layout.valid || (version != 0 && version != 2 && version != 5)) return kBadArgument;
  // Version 0 holds black and white, version 2 up to 16 colours, version 5
  // every depth.
  if ((version == 0 && layout.bits != 1) || (version == 2 && layout.bits > 4)) return kBadArgument;
  if (layout.width > 65535 || layout.height > 65535) return kBadArgument;
  const int planes = layout.bits == 4 ? 4 : layout.bits == 24 ? 3 : 1;
  const int bits = layout.bits == 8 || layout.bits == 24 ? 8 : 1;
  std::size_t bpl = (static_cast<std::size_t>(layout.width) * bits + 7) / 8;
  bpl += bpl % 2;

  std::string bytes(kHeaderSize, '\0');
  auto* h = reinterpret_cast<std::uint8_t*>(bytes.data());
  h[0] = 0x0A;
  h[1] = static_cast<std::uint8_t>(version);
  h[2] = 1;
  h[3] = static_cast<std::uint8_t>(bits);
  WriteLe16(h + 8, layout.width - 1);
  WriteLe16(h + 10, layout.height - 1);
  const int stored_dpi = std::clamp(dpi, 0, 65535);
  WriteLe16(h + 12, stored_dpi);
  WriteLe16(h + 14, stored_dpi);
  const std::uint8_t* table = dib.data() + layout.table_offset;
  if (layout.bits <= 4) {
    for (std::uint32_t i = 0; i < layout.colours && i < 16; ++i) {
      h[16 + i * 3] = table[i * 4 + 2];
      h[17 + i * 3] = table[i * 4 + 1];
      h[18 + i * 3] = table[i * 4];
    }
  }
  h[65] = static_cast<std::uint8_t>(planes);
  WriteLe16(h + 66, static_cast<std::uint32_t>(bpl));
  h[68] = 1;  // colour, not grey

  std::vector<std::uint8_t> plane(bpl);
  for (std::uint32_t y = 0; y < layout.height; ++y) {
    const std::uint8_t* source = dib.data() + layout.pixel_offset + (layout.height - 1 - y) * layout.stride;
    for (int k = 0; k < planes; ++k) {
      std::fill(plane.begin(), plane.end(), 0);
      if (layout.bits == 1 || layout.bits == 8) {
        std::memcpy(plane.data(), source, (layout.width * layout.bits + 7) / 8);
      } else if (layout.bits == 24) {
        for (std::uint32_t x = 0; x < layout.width; ++x) plane[x] = source[x * 3 + 2 - k];
      } else {
        for (std::uint32_t x = 0; x < layout.width; ++x)
          if (RowIndex(source, x, 4) >> k & 1) plane[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      }
      PackPlane(plane.data(), plane.size(), &bytes);
    }
  }
  if (layout.bits == 8) {
    bytes.push_back('\x0C');
    for (std::uint32_t i = 0; i < 256; ++i) {
      const bool present = i < layout.colours;
      bytes.push_back(static_cast<char>(present ? table[i * 4 + 2] : 0));
      bytes.push_back(static_cast<char>(present ? table[i * 4 + 1] : 0));
      bytes.push_back(static_cast<char>(present ? table[i * 4] : 0));
    }
  }
  *out = std::move(bytes);
  return kOk;
}

}  // namespace imageeditor
