// BMP and DIB files: Windows (40-byte and later headers) and OS/2 (12- and
// 64-byte headers), uncompressed or RLE8/RLE4.
#include <algorithm>
#include <cstring>

#include "imageeditor/formats/dib_ops.h"
#include "imageeditor/formats/format_library.h"

namespace imageeditor {

namespace {

constexpr std::size_t kFileHeaderSize = 14;

// One form for both header families. A negative height marks rows stored from the top down. The
// 12-byte header leaves compression, colours_used and the resolution at 0.
struct BmpHeader {
  std::uint32_t info_size = 0;
  std::int32_t width = 0, height = 0;
  std::uint32_t bits = 0, compression = 0, colours_used = 0;
  std::uint32_t x_ppm = 0, y_ppm = 0;
  std::uint32_t pixel_offset = 0;
  bool os2 = false;
};

// Checks the length before each group of reads. kWrongKind means that the signature or header size
// does not fit; kReadError means that the file is too short.
Status ReadHeader(std::string_view bytes, BmpHeader* h) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (bytes.size() < 2 || p[0] != 'B' || p[1] != 'M') return kWrongKind;
  // The four extra bytes are the info header's own size field, read before its length is known.
  if (bytes.size() < kFileHeaderSize + 4) return kReadError;
  h->pixel_offset = ReadLe32(p + 10);
  h->info_size = ReadLe32(p + 14);
  const std::uint8_t* info = p + kFileHeaderSize;
  if (h->info_size == 12) {
    if (bytes.size() < kFileHeaderSize + 12) return kReadError;
    h->os2 = true;
    // These fields are unsigned 16-bit, so this header cannot give a negative height.
    h->width = ReadLe16(info + 4);
    h->height = ReadLe16(info + 6);
    h->bits = ReadLe16(info + 10);
    return kOk;
  }
  if (h->info_size < 40 || h->info_size > 1024) return kWrongKind;
  if (bytes.size() < kFileHeaderSize + h->info_size) return kReadError;
  h->os2 = h->info_size == 64;
  h->width = static_cast<std::int32_t>(ReadLe32(info + 4));
  h->height = static_cast<std::int32_t>(ReadLe32(info + 8));
  h->bits = ReadLe16(info + 14);
  h->compression = ReadLe32(info + 16);
  h->x_ppm = ReadLe32(info + 24);
  h->y_ppm = ReadLe32(info + 28);
  h->colours_used = ReadLe32(info + 32);
  return kOk;
}

// The headers, with the picture's size checked: 202 for none, 101 above
// 65,535 a side.
Status ReadCheckedHeader(std::string_view bytes, BmpHeader* header) {
  const Status status = ReadHeader(bytes, header);
  if (Failed(status)) return status;
  const BmpHeader& h = *header;
  // INT32_MIN has no positive counterpart, so refusing it here lets DecodeBMP negate the height in
  // 32 bits.
  if (h.width <= 0 || h.height == 0 || h.height == INT32_MIN) return kReadError;
  const std::int64_t height = h.height < 0 ? -static_cast<std::int64_t>(h.height) : h.height;
  if (h.width > static_cast<std::int32_t>(kMaxDibSide) || height > kMaxDibSide) return kBadArgument;
  return kOk;
}

}  // namespace

// Writes to info only after the header has passed its checks. The depth is not checked here, so a
// file may be described that DecodeBMP refuses.
Status InfoBMP(std::string_view bytes, ImageFileInfoRecord* info) {
  if (!info) return kBadArgument;
  BmpHeader h;
  Status status = ReadCheckedHeader(bytes, &h);
  if (Failed(status)) return status;
  info->sub_type = h.os2 ? 1 : 0;
  info->compression = static_cast<std::uint16_t>(h.compression);
  FillImageSize(info, static_cast<std::uint32_t>(h.width),
                static_cast<std::uint32_t>(h.height < 0 ? -static_cast<std::int64_t>(h.height) : h.height),
                static_cast<int>(h.bits), bytes.size());
  return kOk;
}

Status DecodeBMP(std::string_view bytes, DecodedImage* out) {
  if (!out) return kBadArgument;
  *out = DecodedImage();
  BmpHeader h;
  Status status = ReadCheckedHeader(bytes, &h);
  if (Failed(status)) return status;
  if (h.bits != 1 && h.bits != 4 && h.bits != 8 && h.bits != 16 && h.bits != 24 && h.bits != 32)
    return kReadError;
  // The image the rows become, refused before any is unpacked.
  if (!DibWithinLimit(static_cast<std::uint32_t>(h.width),
                      static_cast<std::uint32_t>(h.height < 0 ? -static_cast<std::int64_t>(h.height) : h.height),
                      h.bits))
    return kBadArgument;
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::size_t table_at = kFileHeaderSize + h.info_size;
  // The 12-byte header comes with three-byte colour entries, the others with four-byte ones.
  const std::size_t entry_size = h.info_size == 12 ? 3 : 4;
  std::uint32_t entries = 0;
  // The cap stops a large stored count from making the table longer than the depth can index: 4
  // bits allow at most 16 entries.
  if (h.bits <= 8) entries = std::min<std::uint32_t>(ColourTableEntries(h.bits, h.colours_used), 1u << h.bits);
  // Bit-field masks follow a 40-byte header; later headers hold them.
  std::size_t masks_size = 0;
  if (h.compression == 3 && h.info_size == 40) masks_size = 12;
  // Later headers hold the masks themselves: from 52 bytes on.
  if (h.compression == 3 && h.info_size != 40 && h.info_size < 52) return kReadError;
  // masks_size counts mask bytes between header and table in the file, block_masks those in the
  // block built below. With a 56-byte header they are 0 and 12.
  const std::size_t block_masks = h.compression == 3 ? 12 : 0;
  if (table_at + masks_size + entries * entry_size > bytes.size()) return kReadError;
  // The pixels start where the file header says, but never inside the
  // headers and table.
  std::size_t pixels_at = h.pixel_offset;
  // An offset of 0 in a 256-colour file with a 40-byte header becomes 14 + 40 + 1024 = 1078.
  if (pixels_at < table_at + masks_size + entries * entry_size) pixels_at = table_at + masks_size + entries * entry_size;
  if (pixels_at > bytes.size()) return kReadError;
  const std::size_t pixel_bytes = bytes.size() - pixels_at;
  if (h.compression == 0 || h.compression == 3) {
    // Only unpacked rows have a size known in advance; for RLE data the length cannot be checked
    // this way.
    const std::size_t need = DibStride(h.width, h.bits) * static_cast<std::size_t>(h.height < 0 ? -h.height : h.height);
    if (pixel_bytes < need) return kReadError;
  } else if (h.compression != 1 && h.compression != 2) {
    return kReadError;
  }
  // A packed block in the stored form, then FixDIB makes it the editor's.
  DibBytes block;
  try {
    // Laid out as header, masks, table, pixels. The zero fill also supplies the fields not written
    // below, such as the image size and the fourth byte of each colour.
    block.assign(kDibHeaderSize + block_masks + 4 * static_cast<std::size_t>(entries) + pixel_bytes, 0);
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
  std::uint8_t* b = block.data();
  WriteLe32(b, kDibHeaderSize);
  WriteLe32(b + 4, static_cast<std::uint32_t>(h.width));
  // The sign is kept, so FixDIB can still tell the row order.
  WriteLe32(b + 8, static_cast<std::uint32_t>(h.height));
  WriteLe16(b + 12, 1);
  WriteLe16(b + 14, h.bits);
  WriteLe32(b + 16, h.compression);
  WriteLe32(b + 24, h.x_ppm);
  WriteLe32(b + 28, h.y_ppm);
  WriteLe32(b + 32, entries);
  WriteLe32(b + 36, entries);
  std::size_t at = kDibHeaderSize;
  if (h.compression == 3) {
    // After a 40-byte header the masks follow it; in longer headers they sit at offset 40 inside,
    // which is why at least 52 bytes were required.
    if (h.info_size == 40)
      std::memcpy(b + at, p + table_at, 12);
    else
      std::memcpy(b + at, p + kFileHeaderSize + 40, 12);
    at += 12;
  }
  // Widens three-byte entries to the four bytes the block uses, keeping the blue, green, red
  // order.
  for (std::uint32_t i = 0; i < entries; ++i) {
    const std::uint8_t* e = p + table_at + masks_size + i * entry_size;
    b[at + 4 * i] = e[0];
    b[at + 4 * i + 1] = e[1];
    b[at + 4 * i + 2] = e[2];
  }
  at += 4 * static_cast<std::size_t>(entries);
  std::memcpy(b + at, p + pixels_at, pixel_bytes);
  HDIB stored(std::move(block));
  HDIB fixed;
  status = FixDIB(stored, &fixed);
  if (Failed(status)) return status;
  // Reached only on success; on every failure the image stays as reset at the start.
  out->image = std::move(fixed);
  return kOk;
}

namespace {

// Runs of one index, at most 255 long, end-of-line after each row and
// end-of-bitmap at the end: every reader of RLE bitmaps takes them.
std::string EncodeRle(DibAccess& dib) {
  std::string data;
  const std::uint32_t bits = dib.bits();
  for (std::uint32_t stored = 0; stored < dib.height(); ++stored) {
    // RLE bitmaps are stored from the bottom up, so the last row goes out first.
    const std::uint8_t* row = dib.row(dib.height() - 1 - stored);
    auto index = [&](std::uint32_t x) -> std::uint8_t {
      return bits == 8 ? row[x] : (x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F);
    };
    std::uint32_t x = 0;
    while (x < dib.width()) {
      // A run of 300 pixels of index 5 becomes 255,5 and 45,5. The count starts at 1, which keeps
      // the loop moving and never writes 0, the escape value.
      const std::uint8_t v = index(x);
      std::uint32_t n = 1;
      while (x + n < dib.width() && n < 255 && index(x + n) == v) ++n;
      data.push_back(static_cast<char>(n));
      // In RLE4 the two halves of the byte alternate, so both carry the index: 5 becomes 0x55.
      data.push_back(static_cast<char>(bits == 8 ? v : (v << 4 | v)));
      x += n;
    }
    data.push_back(0);
    data.push_back(0);
  }
  data.push_back(0);
  data.push_back(1);
  return data;
}

}  // namespace

// Kind 0 writes an uncompressed Windows file, 1 an OS/2 file with the 12-byte header, 2 a Windows
// RLE file. The output string is replaced only at the end, so a refused call leaves it alone.
Status EncodeBMP(const HDIB& dib, int kind, std::string* out) {
  if (!out) return kBadArgument;
  HDIB& source = const_cast<HDIB&>(dib);
  DibAccess access(source);
  if (!access.valid() || kind < 0 || kind > 2) return kBadArgument;
  const DibLayout& layout = access.layout();
  // RLE exists only for indexed pixels of 4 or 8 bits.
  if (kind == 2 && layout.bits != 4 && layout.bits != 8) return kBadArgument;
  const bool os2 = kind == 1;
  const std::size_t entry_size = os2 ? 3 : 4;
  // The 12-byte header has no colour count: its readers expect the full table.
  const std::uint32_t entries = layout.bits > 8 ? 0 : os2 ? 1u << layout.bits : layout.colours;
  const std::size_t info_size = os2 ? 12 : 40;
  // An 8-bit OS/2 file has its pixels at 14 + 12 + 256 * 3 = 794.
  const std::size_t offset = kFileHeaderSize + info_size + entries * entry_size;
  std::string pixels;
  if (kind == 2) {
    pixels = EncodeRle(access);
  } else {
    const std::uint8_t* rows = dib.data() + layout.pixel_offset;
    pixels.assign(reinterpret_cast<const char*>(rows), layout.stride * layout.height);
  }
  std::string file(offset, '\0');
  auto* p = reinterpret_cast<std::uint8_t*>(file.data());
  p[0] = 'B';
  p[1] = 'M';
  WriteLe32(p + 2, static_cast<std::uint32_t>(offset + pixels.size()));
  WriteLe32(p + 10, static_cast<std::uint32_t>(offset));
  std::uint8_t* info = p + kFileHeaderSize;
  WriteLe32(info, static_cast<std::uint32_t>(info_size));
  if (os2) {
    WriteLe16(info + 4, layout.width);
    WriteLe16(info + 6, layout.height);
    WriteLe16(info + 8, 1);
    WriteLe16(info + 10, layout.bits);
  } else {
    // Copies size, depth and resolution in one go; the fields that depend on the kind are then
    // overwritten, so this must come first.
    std::memcpy(info, dib.data(), kDibHeaderSize);
    WriteLe32(info + 16, kind == 2 ? (layout.bits == 8 ? 1 : 2) : 0);
    WriteLe32(info + 20, static_cast<std::uint32_t>(pixels.size()));
    WriteLe32(info + 32, entries);
    WriteLe32(info + 36, entries);
  }
  const std::uint8_t* table = dib.data() + layout.table_offset;
  // Both limits are needed: an 8-bit image with 100 colours saved as OS/2 has 256 entries, of
  // which 100 are copied and the rest stay black from the zero fill.
  for (std::uint32_t i = 0; i < entries && i < layout.colours; ++i) {
    std::uint8_t* e = info + info_size + i * entry_size;
    e[0] = table[4 * i];
    e[1] = table[4 * i + 1];
    e[2] = table[4 * i + 2];
    if (!os2) e[3] = 0;
  }
  file += pixels;
  *out = std::move(file);
  return kOk;
}

}  // namespace imageeditor
