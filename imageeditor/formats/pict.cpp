// Macintosh PICT files (version 1 and 2): after the 512-byte file header,
// the picture's size and frame, the opcodes are walked to the first bitmap
// (BitsRect, PackBitsRect, DirectBitsRect and their region forms), which is
// the image; drawing opcodes before it are stepped over by their lengths.
// Bitmaps of 1, 2, 4 and 8 bits with their colour table, and direct pixels
// of 16 and 32 bits, plain or packed (PackBits by row, by component for 32
// bits). Big-endian fields.
#include <algorithm>
#include <cstring>
#include <vector>

#include "imageeditor/formats/dib_ops.h"
#include "imageeditor/formats/format_library.h"
#include "imageeditor/formats/packbits.h"

namespace imageeditor {

namespace {

using platform::LoadBe16;
using platform::LoadBe32;

constexpr std::size_t kFileHeader = 512;

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes), p_(reinterpret_cast<const std::uint8_t*>(bytes.data())) {}
  bool Has(std::size_t n) const { return bytes_.size() - at_ >= n && at_ <= bytes_.size(); }
  std::uint32_t U8() { return p_[at_++]; }
  std::uint32_t U16() {
    const std::uint32_t v = LoadBe16(p_ + at_);
    at_ += 2;
    return v;
  }
  std::uint32_t U32() {
    const std::uint32_t v = LoadBe32(p_ + at_);
    at_ += 4;
    return v;
  }
  bool Skip(std::size_t n) {
    if (!Has(n)) return false;
    at_ += n;
    return true;
  }
  std::size_t at() const { return at_; }
  void set_at(std::size_t at) { at_ = at; }
  std::string_view bytes() const { return bytes_; }
  const std::uint8_t* here() const { return p_ + at_; }

 private:
  std::string_view bytes_;
  const std::uint8_t* p_;
  std::size_t at_ = 0;
};

// How the unpacked rows of direct pixels hold them.
enum class DirectRow { kNone, kWords, kWholePixels, kTriples, kComponents };

struct Bitmap {
  std::uint32_t row_bytes = 0, width = 0, height = 0, pixel_size = 1, pack_type = 0, components = 1;
  std::vector<RgbColour> table;
  bool direct = false;
  bool packed = false;  // rows packed with PackBits
  int version = 0;      // of the picture, 1 or 2
  DirectRow form = DirectRow::kNone;
  // The bytes of one unpacked row.
  std::size_t line() const {
    switch (form) {
      case DirectRow::kTriples: return static_cast<std::size_t>(width) * 3;
      case DirectRow::kComponents: return static_cast<std::size_t>(width) * std::max<std::uint32_t>(components, 3);
      case DirectRow::kWholePixels: return std::max<std::size_t>(row_bytes, static_cast<std::size_t>(width) * 4);
      default: return std::max<std::size_t>(row_bytes, (static_cast<std::size_t>(width) * pixel_size + 7) / 8);
    }
  }
};

// Steps over the data of a drawing opcode; false for one whose length is
// not known (the picture cannot be read past it).
bool SkipOpcode(Reader& in, std::uint32_t op, int version) {
  auto sized = [&](int bytes) {
    if (!in.Has(bytes)) return false;
    const std::uint32_t n = bytes == 2 ? in.U16() : in.U32();
    return in.Skip(n);
  };
  auto region = [&]() {  // its size counts its own word
    if (!in.Has(2)) return false;
    const std::uint32_t n = in.U16();
    return n >= 2 && in.Skip(n - 2);
  };
  auto text = [&](int before) {
    if (!in.Skip(before) || !in.Has(1)) return false;
    return in.Skip(in.U8());
  };
  switch (op) {
    case 0x00: case 0x17: case 0x18: case 0x19: case 0x1C: case 0x1E: return true;
    case 0x01: return region();
    case 0x02: case 0x09: case 0x0A: case 0x10: case 0x20: return in.Skip(8);
    case 0x03: case 0x05: case 0x08: case 0x0D: case 0x15: case 0x16: case 0x23: case 0xA0: return in.Skip(2);
    case 0x04: return in.Skip(1);
    case 0x06: case 0x07: case 0x0B: case 0x0C: case 0x0E: case 0x0F: case 0x21: return in.Skip(4);
    case 0x11: return in.Skip(version == 1 ? 1 : 2);
    case 0x1A: case 0x1B: case 0x1D: case 0x1F: case 0x22: return in.Skip(6);
    case 0x28: return text(4);
    case 0x29: case 0x2A: return text(1);
    case 0x2B: return text(2);
    case 0xA1: return in.Skip(2) && sized(2);
    case 0x0C00: return in.Skip(24);
    default: break;
  }
  if (op >= 0x30 && op <= 0x8F) {
    const std::uint32_t shape = op & 0xF8, same = op & 0x08;
    if (shape == 0x70 || shape == 0x80) return same ? true : region();  // polygons and regions
    if (same) return op >= 0x60 && op <= 0x6F ? in.Skip(4) : true;
    return in.Skip(op >= 0x60 && op <= 0x67 ? 12 : 8);
  }
  if ((op >= 0x24 && op <= 0x27) || (op >= 0x2C && op <= 0x2F) || (op >= 0x92 && op <= 0x97) ||
      (op >= 0x9C && op <= 0x9F) || (op >= 0xA2 && op <= 0xAF))
    return sized(2);
  if (op >= 0xB0 && op <= 0xCF) return true;
  if (op >= 0xD0 && op <= 0xFE) return sized(4);
  if (op >= 0x100 && op <= 0x7FFF) return in.Skip((op >> 8) * 2);
  if (op >= 0x8000 && op <= 0x80FF) return true;
  if (op >= 0x8100) return sized(4);
  return false;
}

// The pixmap or bitmap head of a bits opcode, its colour table and the
// source and destination rectangles and mode after it.
Status ReadBitmapHead(Reader& in, std::uint32_t op, Bitmap* b) {
  b->direct = op == 0x9A || op == 0x9B;
  if (b->direct && !in.Skip(4)) return kReadError;  // base address
  if (!in.Has(10)) return kReadError;
  const std::uint32_t row_bytes = in.U16();
  const bool pixmap = (row_bytes & 0x8000) != 0 || b->direct;
  b->row_bytes = row_bytes & 0x3FFF;
  // Fourteen bits hold the rows of a colour picture up to 4095 pixels wide;
  // wider ones (ours, and those other writers make) carry the fifteenth,
  // which is taken when the fourteen fall short of the width below.
  const std::uint32_t long_row_bytes = pixmap ? row_bytes & 0x7FFF : b->row_bytes;
  const std::uint32_t top = in.U16(), left = in.U16(), bottom = in.U16(), right = in.U16();
  if (bottom <= top || right <= left || (bottom - top) > 0x7FFF || (right - left) > 0x7FFF) return kReadError;
  b->height = bottom - top;
  b->width = right - left;
  if (pixmap) {
    if (!in.Has(36)) return kReadError;
    in.U16();  // version
    b->pack_type = in.U16();
    in.Skip(12);  // pack size, resolutions
    in.U16();     // pixel type
    b->pixel_size = in.U16();
    // The image is refused beyond the one limit before its rows are read.
    if (!DibWithinLimit(b->width, b->height, b->direct ? 24 : b->pixel_size)) return kBadArgument;
    b->components = in.U16();
    in.Skip(14);  // component size, plane bytes, table, reserved
    if (!b->direct) {
      if (!in.Has(8)) return kReadError;
      in.Skip(6);
      const std::uint32_t entries = in.U16() + 1;
      if (entries > 256 || !in.Has(8 * entries)) return kReadError;
      b->table.assign(256, RgbColour{});
      for (std::uint32_t i = 0; i < entries; ++i) {
        const std::uint32_t value = in.U16();
        // Sixteen bits a colour scaled to eight, fractions dropped, as the
        // file's other readers (ImageMagick among them) take them.
        auto level = [&] { return static_cast<std::uint8_t>(in.U16() / 257); };
        const std::uint8_t r = level(), g = level(), bl = level();
        // The value is the index, unless the table lists its entries in order.
        b->table[(value < 256 ? value : i) & 0xFF] = {r, g, bl};
      }
    }
  } else {
    b->pixel_size = 1;
    b->table = {{255, 255, 255}, {0, 0, 0}};  // a set bit is black
  }
  const bool known = b->direct ? (b->pixel_size == 16 || b->pixel_size == 32)
                               : (b->pixel_size == 1 || b->pixel_size == 2 || b->pixel_size == 4 || b->pixel_size == 8);
  if (!known || b->row_bytes == 0) return kWrongKind;
  if (b->row_bytes < (static_cast<std::size_t>(b->width) * b->pixel_size + 7) / 8) b->row_bytes = long_row_bytes;
  if (b->row_bytes < (static_cast<std::size_t>(b->width) * b->pixel_size + 7) / 8 && !(b->direct && b->pack_type == 2))
    return kReadError;
  const bool packed_op = op != 0x90 && op != 0x91;
  b->packed = packed_op && b->row_bytes >= 8 && b->pack_type != 1 && !(b->direct && b->pack_type == 2);
  // Packed 16-bit pixels are packed by words, which is not read here.
  if (b->direct && b->pixel_size == 16 && b->packed) return kWrongKind;
  if (b->direct)
    b->form = b->pixel_size == 16 ? DirectRow::kWords
              : b->pack_type == 2 ? DirectRow::kTriples
              : b->packed         ? DirectRow::kComponents
                                  : DirectRow::kWholePixels;
  if (!in.Skip(18)) return kReadError;  // source, destination, mode
  if (op == 0x91 || op == 0x99 || op == 0x9B) {
    if (!in.Has(2)) return kReadError;
    const std::uint32_t n = in.U16();
    if (n < 2 || !in.Skip(n - 2)) return kReadError;
  }
  return kOk;
}

// The rows of the bitmap unpacked, each `line` bytes.
Status ReadRows(Reader& in, const Bitmap& b, std::size_t line, std::vector<std::uint8_t>* rows) {
  const bool plain = !b.packed;
  const std::size_t stored = b.form == DirectRow::kTriples ? static_cast<std::size_t>(b.width) * 3 : b.row_bytes;
  // A packed row takes its count and two bytes for every 128 at least.
  const std::uint64_t present = in.bytes().size() - in.at();
  const std::uint64_t most = plain ? present / stored : present / (1 + 2 * ((line + 127) / 128)) + 1;
  if (b.height > most) return kReadError;
  rows->resize(line * b.height);
  for (std::uint32_t y = 0; y < b.height; ++y) {
    std::uint8_t* row = rows->data() + y * line;
    if (plain) {
      if (!in.Has(stored)) return kReadError;
      std::memcpy(row, in.here(), std::min(stored, line));
      in.Skip(stored);
      continue;
    }
    const std::size_t count_bytes = b.row_bytes > 250 ? 2 : 1;
    if (!in.Has(count_bytes)) return kReadError;
    const std::size_t count = count_bytes == 2 ? in.U16() : in.U8();
    if (!in.Has(count)) return kReadError;
    std::size_t from = in.at();
    if (!UnpackBits(in.bytes().substr(0, in.at() + count), &from, row, line)) return kReadError;
    in.Skip(count);
  }
  return kOk;
}

Status ReadPict(std::string_view bytes, Bitmap* bitmap, std::vector<std::uint8_t>* rows, std::size_t* line) {
  Reader in(bytes);
  if (!in.Skip(kFileHeader) || !in.Has(12)) return bytes.size() < kFileHeader + 12 ? kReadError : kWrongKind;
  in.Skip(10);  // size and frame
  // Version 1: opcode bytes 0x11 0x01; version 2: 0x0011 0x02FF.
  int version = 0;
  if (in.here()[0] == 0x11 && in.here()[1] == 0x01) {
    version = 1;
    in.Skip(2);
  } else if (LoadBe16(in.here()) == 0x0011 && in.Has(4) && LoadBe16(in.here() + 2) == 0x02FF) {
    version = 2;
    in.Skip(4);
  } else {
    return kWrongKind;
  }
  bitmap->version = version;
  while (true) {
    if (version == 2 && in.at() % 2) in.Skip(1);
    if (!in.Has(version == 1 ? 1 : 2)) return kReadError;
    const std::uint32_t op = version == 1 ? in.U8() : in.U16();
    if (op == 0xFF) return kWrongKind;  // the end, and no bitmap
    if ((op >= 0x90 && op <= 0x91) || (op >= 0x98 && op <= 0x9B)) {
      Status status = ReadBitmapHead(in, op, bitmap);
      if (Failed(status)) return status;
      *line = bitmap->line();
      return ReadRows(in, *bitmap, *line, rows);
    }
    if (!SkipOpcode(in, op, version)) return kWrongKind;
  }
}

}  // namespace

Status InfoPICT(std::string_view bytes, ImageFileInfoRecord* info) {
  if (!info) return kBadArgument;
  Bitmap b;
  std::vector<std::uint8_t> rows;
  std::size_t line = 0;
  const Status status = ReadPict(bytes, &b, &rows, &line);
  if (Failed(status)) return status;
  info->sub_type = static_cast<std::uint16_t>(b.version);
  info->compression = static_cast<std::uint16_t>(b.pack_type);
  FillImageSize(info, b.width, b.height, b.direct ? 24 : static_cast<int>(b.pixel_size), bytes.size());
  return kOk;
}

Status DecodePICT(std::string_view bytes, DecodedImage* out) {
  if (!out) return kBadArgument;
  *out = DecodedImage();
  Bitmap b;
  std::vector<std::uint8_t> rows;
  std::size_t line = 0;
  Status status = ReadPict(bytes, &b, &rows, &line);
  if (Failed(status)) return status;
  const std::uint32_t bits = b.direct ? 24 : b.pixel_size == 2 ? 4 : b.pixel_size;
  HDIB image;
  if (const Status allocated = AllocateDib(&image, b.width, b.height, bits, bits == 24 ? 0 : 1u << bits);
      Failed(allocated))
    return allocated;
  DibAccess access(image);
  for (std::uint32_t i = 0; i < b.table.size() && bits <= 8 && i < (1u << bits); ++i) {
    std::uint8_t* t = access.table() + i * 4;
    t[0] = b.table[i].blue;
    t[1] = b.table[i].green;
    t[2] = b.table[i].red;
  }
  for (std::uint32_t y = 0; y < b.height; ++y) {
    const std::uint8_t* row = rows.data() + y * line;
    std::uint8_t* target = access.row(y);
    if (!b.direct) {
      if (b.pixel_size == 2) {
        for (std::uint32_t x = 0; x < b.width; ++x) SetRowIndex(target, x, 4, row[x / 4] >> (6 - 2 * (x % 4)) & 3);
      } else {
        std::memcpy(target, row, (static_cast<std::size_t>(b.width) * bits + 7) / 8);
      }
      continue;
    }
    for (std::uint32_t x = 0; x < b.width; ++x) {
      std::uint8_t* t = target + 3 * x;
      if (b.form == DirectRow::kWords) {
        // 1-5-5-5, scaled as the file's other readers scale five bits.
        const std::uint32_t v = LoadBe16(row + 2 * x);
        t[0] = static_cast<std::uint8_t>((v & 31) * 255 / 31);
        t[1] = static_cast<std::uint8_t>((v >> 5 & 31) * 255 / 31);
        t[2] = static_cast<std::uint8_t>((v >> 10 & 31) * 255 / 31);
      } else if (b.form != DirectRow::kComponents) {
        // Whole pixels: x R G B, or R G B (packing type 2).
        const std::uint8_t* s = b.form == DirectRow::kTriples ? row + 3 * x : row + 4 * x + 1;
        t[0] = s[2];
        t[1] = s[1];
        t[2] = s[0];
      } else {
        // By component: the rows of red, green and blue (after alpha when
        // there are four).
        const std::size_t skip = b.components >= 4 ? b.width : 0;
        t[0] = row[skip + 2 * b.width + x];
        t[1] = row[skip + b.width + x];
        t[2] = row[skip + x];
      }
    }
  }
  out->image = std::move(image);
  return kOk;
}

Status EncodePICT(const HDIB& dib, std::string* out) {
  if (!out) return kBadArgument;
  const DibLayout layout = LayoutOf(dib);
  if (!layout.valid || layout.width > 0x7FFF || layout.height > 0x7FFF) return kBadArgument;
  const bool direct = layout.bits == 24;
  std::string bytes(kFileHeader, '\0');
  auto u16 = [&](std::uint32_t v) { platform::AppendBe16(bytes, static_cast<std::uint16_t>(v)); };
  auto u32 = [&](std::uint32_t v) { platform::AppendBe32(bytes, v); };
  auto rect = [&]() {
    u16(0);
    u16(0);
    u16(layout.height);
    u16(layout.width);
  };
  u16(0);  // picture size, set at the end
  rect();
  u16(0x0011);
  u16(0x02FF);
  u16(0x0C00);
  u32(0xFFFE0000);  // extended version 2 header, 72 dpi
  u32(0x00480000);
  u32(0x00480000);
  rect();
  u32(0);
  u16(0x001E);  // default highlight
  u16(0x0001);  // clip to the frame
  u16(10);
  rect();
  const std::uint32_t pixel_size = direct ? 32 : layout.bits;
  const std::uint32_t row_bytes =
      direct ? layout.width * 4 : static_cast<std::uint32_t>((static_cast<std::size_t>(layout.width) * layout.bits + 15) / 16 * 2);
  u16(direct ? 0x009A : 0x0098);
  if (direct) u32(0x000000FF);
  u16(0x8000 | row_bytes);
  rect();
  u16(0);                       // version
  u16(direct ? 4 : 0);          // packing: by component, or by row
  u32(0);                       // pack size
  u32(0x00480000);              // resolutions
  u32(0x00480000);
  u16(direct ? 16 : 0);         // direct or indexed pixels
  u16(pixel_size);
  u16(direct ? 3 : 1);          // components
  u16(direct ? 8 : layout.bits);
  u32(0);
  u32(0);
  u32(0);
  if (!direct) {
    const std::uint8_t* table = dib.data() + layout.table_offset;
    u32(0);
    u16(0);
    u16(layout.colours - 1);
    for (std::uint32_t i = 0; i < layout.colours; ++i) {
      u16(i);
      for (int c = 2; c >= 0; --c) u16(table[i * 4 + c] * 0x101u);
    }
  }
  rect();
  rect();
  u16(0);  // copy
  const std::size_t line = direct ? static_cast<std::size_t>(layout.width) * 3 : row_bytes;
  std::vector<std::uint8_t> row(line);
  std::string packed;
  for (std::uint32_t y = 0; y < layout.height; ++y) {
    const std::uint8_t* source = dib.data() + layout.pixel_offset + (layout.height - 1 - y) * layout.stride;
    std::fill(row.begin(), row.end(), 0);
    if (direct) {
      for (std::uint32_t x = 0; x < layout.width; ++x)
        for (std::uint32_t c = 0; c < 3; ++c) row[c * layout.width + x] = source[3 * x + 2 - c];
    } else {
      std::memcpy(row.data(), source, (static_cast<std::size_t>(layout.width) * layout.bits + 7) / 8);
    }
    if (row_bytes < 8) {
      // Rows this short are stored unpacked, and unpacked direct pixels are
      // whole pixels (x R G B), not the rows of components packing uses.
      if (direct) {
        for (std::uint32_t x = 0; x < layout.width; ++x) {
          bytes.push_back('\0');
          for (int c = 2; c >= 0; --c) bytes.push_back(static_cast<char>(source[3 * x + c]));
        }
      } else {
        bytes.append(reinterpret_cast<const char*>(row.data()), row_bytes);
      }
      continue;
    }
    packed.clear();
    PackBits(row.data(), row.size(), &packed);
    if (row_bytes > 250) {
      u16(static_cast<std::uint32_t>(packed.size()));
    } else {
      bytes.push_back(static_cast<char>(packed.size()));
    }
    bytes += packed;
  }
  if (bytes.size() % 2) bytes.push_back('\0');
  u16(0x00FF);
  // The size field holds the low 16 bits of the picture's length.
  const std::size_t size = bytes.size() - kFileHeader;
  bytes[kFileHeader] = static_cast<char>(size >> 8 & 0xFF);
  bytes[kFileHeader + 1] = static_cast<char>(size & 0xFF);
  *out = std::move(bytes);
  return kOk;
}

}  // namespace imageeditor
