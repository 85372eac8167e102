/*
 * Builds, checks and reads the packed block that an HDIB owns. LayoutOf is the gate: it parses the
 * header, refuses what is not a whole uncompressed image, and yields the offsets through which
 * DibAccess reaches the table and rows. New blocks start zeroed in AllocateDib once DibWithinLimit
 * has passed their size; CreateDIB then adds a colour table and fills the rows, choosing the
 * palette index with FindNearestPaletteIndex.
 */
#include "imageeditor/dib.h"

#include <cstring>
#include <new>

namespace imageeditor {

// A 4-bit header with 0 in the field has 16 entries; a 24-bit one with 0 has none.
std::uint32_t ColourTableEntries(std::uint32_t bits, std::uint32_t colours_used) {
  if (bits > 8) return colours_used;
  return colours_used != 0 ? colours_used : 1u << bits;
}

DibLayout LayoutOf(const HDIB& dib) {
  DibLayout layout;
  if (dib.size() < kDibHeaderSize) return layout;
  const std::uint8_t* h = dib.data();
  if (ReadLe32(h) != kDibHeaderSize) return layout;
  const auto width = static_cast<std::int32_t>(ReadLe32(h + 4));
  // Read as signed, so a negative height, which marks rows stored top first, is refused below; row
  // access relies on the bottom row being first.
  const auto height = static_cast<std::int32_t>(ReadLe32(h + 8));
  const std::uint32_t bits = ReadLe16(h + 14);
  if (width <= 0 || height <= 0 || static_cast<std::uint32_t>(width) > kMaxDibSide ||
      static_cast<std::uint32_t>(height) > kMaxDibSide)
    return layout;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return layout;
  if (ReadLe32(h + 16) != 0) return layout;  // compressed rows are not a packed image
  const std::uint32_t colours = ColourTableEntries(bits, ReadLe32(h + 32));
  if (colours > 256 && bits <= 8) return layout;
  if (bits == 24 && colours > 256) return layout;
  // These fields are filled in before the size check, so a block that is too short returns with
  // sizes set but `valid` false. Callers must test `valid` and not a width.
  layout.width = static_cast<std::uint32_t>(width);
  layout.height = static_cast<std::uint32_t>(height);
  layout.bits = bits;
  layout.colours = colours;
  layout.stride = DibStride(layout.width, bits);
  layout.pixel_offset = kDibHeaderSize + 4 * static_cast<std::size_t>(colours);
  // A 24-bit image of 3 x 2 has a stride of 12 and no table, so it needs 40 + 24 = 64 bytes. A
  // longer block is accepted, with the extra bytes after the rows.
  const std::size_t need = layout.pixel_offset + layout.stride * layout.height;
  if (dib.size() < need) return layout;
  layout.valid = true;
  return layout;
}

bool DibWithinLimit(std::uint32_t width, std::uint32_t height, std::uint32_t bits) {
  if (width == 0 || height == 0 || width > kMaxDibSide || height > kMaxDibSide) return false;
  // The depth of the image the rows become.
  const std::uint32_t packed = bits <= 1 ? 1 : bits <= 4 ? 4 : bits <= 8 ? 8 : 24;
  // A width of 10 at 5 bits is counted as 8 bits deep, thus 12 bytes a row.
  return DibStride(width, packed) * height <= kMaxDibPixelBytes;
}

Status AllocateDib(HDIB* out, std::uint32_t width, std::uint32_t height, std::uint32_t bits,
                   std::uint32_t colours) {
  *out = HDIB();
  if (!DibWithinLimit(width, height, bits)) return kBadArgument;
  *out = AllocateDib(width, height, bits, colours);
  // The limit was tested just before, so an empty block can only mean that memory ran out.
  return *out ? kOk : kOutOfMemory;
}

HDIB AllocateDib(std::uint32_t width, std::uint32_t height, std::uint32_t bits,
                 std::uint32_t colours) {
  if (!DibWithinLimit(width, height, bits)) return {};
  const std::size_t stride = DibStride(width, bits);
  const std::size_t size = kDibHeaderSize + 4 * static_cast<std::size_t>(colours) + stride * height;
  DibBytes block;
  try {
    // Zeroing the whole block also sets the compression field at offset 16 to 0, which LayoutOf
    // requires.
    block.assign(size, 0);
  } catch (const std::bad_alloc&) {
    return {};
  }
  std::uint8_t* h = block.data();
  WriteLe32(h, kDibHeaderSize);
  WriteLe32(h + 4, width);
  WriteLe32(h + 8, height);
  WriteLe16(h + 12, 1);
  WriteLe16(h + 14, bits);
  WriteLe32(h + 20, static_cast<std::uint32_t>(stride * height));
  WriteLe32(h + 32, colours);
  WriteLe32(h + 36, colours);
  return HDIB(std::move(block));
}

const RgbColour* StandardSixteenColours() {
  static const RgbColour kColours[16] = {
      {0, 0, 0},       {128, 0, 0},     {0, 128, 0},   {128, 128, 0},
      {0, 0, 128},     {128, 0, 128},   {0, 128, 128}, {192, 192, 192},
      {128, 128, 128}, {255, 0, 0},     {0, 255, 0},   {255, 255, 0},
      {0, 0, 255},     {255, 0, 255},   {0, 255, 255}, {255, 255, 255}};
  return kColours;
}

namespace {

void SetEntry(std::uint8_t* table, std::uint32_t i, std::uint8_t r, std::uint8_t g,
              std::uint8_t b, std::uint8_t reserved = 0) {
  table[4 * i] = b;
  table[4 * i + 1] = g;
  table[4 * i + 2] = r;
  table[4 * i + 3] = reserved;
}

}  // namespace

// The image is built in a local block and moved out last, so `*result` stays empty on each
// failure.
Status CreateDIB(HDIB* result, std::uint32_t width, std::uint32_t height, std::uint32_t bits,
                 bool grey, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  if (!result) return kBadArgument;
  *result = HDIB();
  if (!DibWithinLimit(width, height, bits)) return kBadArgument;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return kBadArgument;
  if (grey && bits != 8) return kBadArgument;
  const std::uint32_t colours = bits == 24 ? 0 : 1u << bits;
  HDIB dib = AllocateDib(width, height, bits, colours);
  if (!dib) return kOutOfMemory;
  DibAccess access(dib);
  std::uint8_t* table = access.table();
  if (bits == 1) {
    SetEntry(table, 0, 0, 0, 0);
    SetEntry(table, 1, 255, 255, 255, 255);
  } else if (bits == 4) {
    for (std::uint32_t i = 0; i < 16; ++i) {
      const RgbColour& c = StandardSixteenColours()[i];
      SetEntry(table, i, c.red, c.green, c.blue);
    }
  } else if (bits == 8 && grey) {
    for (std::uint32_t i = 0; i < 256; ++i)
      SetEntry(table, i, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
               static_cast<std::uint8_t>(i));
  } else if (bits == 8) {
    // Green is the slowest digit of the index and blue the fastest, with levels 51 apart so that 5
    // * 51 reaches 255. Pure red is r = 5, index 30. The cube takes entries 0 to 215; the other 40
    // stay black.
    for (std::uint32_t g = 0; g < 6; ++g)
      for (std::uint32_t r = 0; r < 6; ++r)
        for (std::uint32_t b = 0; b < 6; ++b)
          SetEntry(table, g * 36 + r * 6 + b, static_cast<std::uint8_t>(r * 51),
                   static_cast<std::uint8_t>(g * 51), static_cast<std::uint8_t>(b * 51));
  }
  std::vector<std::uint8_t> row(access.layout().stride, 0);
  bool zero = true;
  if (bits == 24) {
    for (std::uint32_t x = 0; x < width; ++x) {
      row[3 * x] = blue;
      row[3 * x + 1] = green;
      row[3 * x + 2] = red;
    }
    zero = red == 0 && green == 0 && blue == 0;
  } else {
    // The search takes its colour by reference and may write to it, so it gets copies.
    std::uint8_t r = red, g = green, b = blue;
    const auto index = static_cast<std::uint8_t>(FindNearestPaletteIndex(dib, r, g, b, false));
    zero = index == 0;
    std::uint8_t fill = index;
    // An index of 0 skips the fill below, so at 1 bit this value is used for index 1 alone. At 4
    // bits the index goes into both nibbles: 9 becomes 0x99.
    if (bits == 1) fill = 0xFF;
    if (bits == 4) fill = static_cast<std::uint8_t>(index << 4 | index);
    std::memset(row.data(), fill, row.size());
  }
  // The new block is zeroed already, so a row of zeros need not be written.
  if (!zero)
    for (std::uint32_t y = 0; y < height; ++y) std::memcpy(access.row(y), row.data(), row.size());
  *result = std::move(dib);
  return kOk;
}

// The bytes are copied without looking at the layout, so a block that is not a valid image is
// copied too. If memory runs out, `*copy` keeps what it held.
Status DuplicateGlobalBlock(const HDIB& source, HDIB* copy) {
  if (!source || !copy) return kBadArgument;
  try {
    *copy = HDIB(source.bytes());
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
  return kOk;
}

// The error value 101 is also a possible index, so a caller has to check the image before relying
// on the result. For (100, 0, 0) in a black and white table the distances are 10000 and 154075, so
// index 0 wins.
std::uint32_t FindNearestPaletteIndex(const HDIB& dib, std::uint8_t& red, std::uint8_t& green,
                                      std::uint8_t& blue, bool replace) {
  const DibLayout layout = LayoutOf(dib);
  if (!layout.valid) return kBadArgument;
  if (layout.bits == 24) return 0xFFFF;
  // The search runs over the entries the header's colours-used field names.
  const std::uint32_t used = ReadLe32(dib.data() + 32);
  const std::uint32_t count = used < layout.colours ? used : layout.colours;
  const std::uint8_t* table = dib.data() + layout.table_offset;
  std::uint32_t best = 0;
  long best_distance = -1;
  for (std::uint32_t i = 0; i < count; ++i) {
    const long db = table[4 * i] - blue;
    const long dg = table[4 * i + 1] - green;
    const long dr = table[4 * i + 2] - red;
    const long distance = db * db + dg * dg + dr * dr;
    if (distance == 0) {
      best = i;
      best_distance = 0;
      break;
    }
    if (best_distance < 0 || distance < best_distance) {
      best = i;
      best_distance = distance;
    }
  }
  best &= 0xFF;
  // With no entries to search, the table must not be read: the colour stays as given and the
  // result is 0.
  if ((replace || best_distance == 0) && count > 0) {
    blue = table[4 * best];
    green = table[4 * best + 1];
    red = table[4 * best + 2];
  }
  return best;
}

// The cast only serves to reuse DibAccess; nothing is written. Outside the image `index` receives
// -1, as it does at 24 bits.
std::uint32_t GetDIBPixelColor(std::uint32_t x, std::uint32_t y, const HDIB& dib, int* index) {
  HDIB& mutable_dib = const_cast<HDIB&>(dib);
  DibAccess access(mutable_dib);
  if (index) *index = -1;
  if (!access.valid() || x >= access.width() || y >= access.height()) return 0;
  const std::uint8_t* row = access.row(y);
  if (access.bits() == 24) {
    const std::uint8_t* p = row + 3 * x;
    return p[2] | p[1] << 8 | p[0] << 16;
  }
  const std::uint32_t i = RowIndex(row, x, access.bits());
  if (index) *index = static_cast<int>(i);
  // A table may be shorter than the depth allows: with 16 entries at 8 bits, a pixel of 20 reports
  // index 20 but colour 0, since no entry exists to read.
  if (i >= access.layout().colours) return 0;
  const std::uint8_t* e = access.table() + 4 * i;
  return e[2] | e[1] << 8 | e[0] << 16;
}

}  // namespace imageeditor
