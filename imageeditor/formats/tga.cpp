// Truevision Targa files: colour-mapped (types 1 and 9), true-colour (2 and
// 10) and grey (3 and 11) pictures, plain or run-length packed, rows stored
// from the bottom or the top, left or right first.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "imageeditor/formats/dib_ops.h"
#include "imageeditor/formats/format_library.h"

namespace imageeditor {

namespace {

// Turns the bytes of a Targa file into a DIB and back. ReadHeader validates the fixed header and
// works out where the colour map and the pixels begin; Plausible and Unpack rely on its bounds
// check when they subtract data_at from the file size. DecodeTGA calls these in that order, then
// places the pixels by the descriptor's direction bits, giving an 8-bit picture with a table or a
// 24-bit one, plus a separate 8-bit mask when alpha is declared. InfoTGA stops after the header.
// EncodeTGA builds the whole file in memory and hands it over only when it is complete.
constexpr std::size_t kHeaderSize = 18;

// The header fields as stored, plus two offsets from the start of the file, map_at and data_at,
// that ReadHeader derives from them.
struct TgaHeader {
  std::uint8_t id_length = 0;
  std::uint8_t map_type = 0;
  std::uint8_t image_type = 0;
  std::uint16_t map_first = 0, map_length = 0;
  std::uint8_t map_entry_bits = 0;
  std::uint16_t width = 0, height = 0;
  std::uint8_t pixel_bits = 0;
  std::uint8_t descriptor = 0;
  std::size_t map_at = 0, data_at = 0;

  bool packed() const { return image_type >= 9; }
  // Packed types are the plain ones plus 8, so 10 gives 2. Types 4 to 8 pass through unchanged and
  // ReadHeader refuses them.
  int base_type() const { return packed() ? image_type - 8 : image_type; }
  int alpha_bits() const { return descriptor & 0x0F; }
  bool top_first() const { return (descriptor & 0x20) != 0; }
  bool right_first() const { return (descriptor & 0x10) != 0; }
};

// Rounds up to whole bytes, so 15 bits take 2 and 24 bits take 3.
std::size_t EntryBytes(int bits) { return (static_cast<std::size_t>(bits) + 7) / 8; }

// Returns kWrongKind when the fields do not describe a supported picture, and kReadError when the
// file is too short or a side is zero. On failure h may be partly filled.
Status ReadHeader(std::string_view bytes, TgaHeader* h) {
  if (bytes.size() < kHeaderSize) return kReadError;
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  h->id_length = p[0];
  h->map_type = p[1];
  h->image_type = p[2];
  h->map_first = ReadLe16(p + 3);
  h->map_length = ReadLe16(p + 5);
  h->map_entry_bits = p[7];
  h->width = ReadLe16(p + 12);
  h->height = ReadLe16(p + 14);
  h->pixel_bits = p[16];
  h->descriptor = p[17];
  const int type = h->base_type();
  if (h->map_type > 1 || (type != 1 && type != 2 && type != 3) || (h->image_type > 3 && h->image_type < 9) ||
      h->image_type > 11)
    return kWrongKind;
  switch (type) {
    case 1:
      if (h->map_type != 1 || h->pixel_bits != 8) return kWrongKind;
      break;
    case 2:
      if (h->pixel_bits != 15 && h->pixel_bits != 16 && h->pixel_bits != 24 && h->pixel_bits != 32)
        return kWrongKind;
      break;
    default:
      if (h->pixel_bits != 8) return kWrongKind;
      break;
  }
  // True-colour and grey files may carry a map too. Its entry size is still checked, because the
  // map has to be measured and skipped to reach the pixels.
  if (h->map_type == 1 && h->map_entry_bits != 15 && h->map_entry_bits != 16 && h->map_entry_bits != 24 &&
      h->map_entry_bits != 32)
    return kWrongKind;
  if (h->width == 0 || h->height == 0) return kReadError;
  // With a 5-byte id and 256 entries of 24 bits, the map is at 18 + 5 = 23 and the pixels at 23 +
  // 768 = 791.
  h->map_at = kHeaderSize + h->id_length;
  const std::size_t map_size = h->map_type == 1 ? h->map_length * EntryBytes(h->map_entry_bits) : 0;
  h->data_at = h->map_at + map_size;
  if (h->data_at > bytes.size()) return kReadError;
  return kOk;
}

// One colour of 15, 16, 24 or 32 bits as stored (blue first; 5-5-5 with
// the top bit the attribute).
RgbColour ColourAt(const std::uint8_t* p, int bits, std::uint8_t* alpha) {
  if (bits <= 16) {
    const std::uint16_t v = ReadLe16(p);
    // Five bits scaled to eight as other readers of these files scale them
    // (ImageMagick's among them): 31 is 255, fractions dropped.
    auto expand = [](int five) { return static_cast<std::uint8_t>(five * 255 / 31); };
    // The attribute bit is not used as alpha; these depths report full opacity. A stored 16
    // becomes 16 * 255 / 31 = 131.
    if (alpha) *alpha = 255;
    return {expand(v >> 10 & 31), expand(v >> 5 & 31), expand(v & 31)};
  }
  // Only a 32-bit colour has a fourth byte. For 24 bits p[3] would belong to the next colour or
  // lie past the data.
  if (alpha) *alpha = bits == 32 ? p[3] : 255;
  return {p[2], p[1], p[0]};
}

// The pixel stream of width x height pixels, unpacked; 202 when the data
// end early. The caller checked that a full stream is plausible.
Status Unpack(std::string_view bytes, const TgaHeader& h, std::size_t pixel_bytes, std::vector<std::uint8_t>* out) {
  const std::size_t total = static_cast<std::size_t>(h.width) * h.height * pixel_bytes;
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  std::size_t at = h.data_at;
  if (!h.packed()) {
    // ReadHeader made sure data_at is not past the end, so the difference cannot wrap.
    if (bytes.size() - at < total) return kReadError;
    out->assign(p + at, p + at + total);
    return kOk;
  }
  out->resize(total);
  std::size_t filled = 0;
  while (filled < total) {
    if (at >= bytes.size()) return kReadError;
    const std::uint8_t packet = p[at++];
    // The low seven bits hold the count less one: 0x83 repeats one pixel four times, 0x03 is
    // followed by four raw pixels. A last packet longer than the picture needs is cut to the room
    // left, which keeps the copies inside out. Packets may cross row ends, as filled takes no
    // notice of rows.
    const std::size_t count = std::min<std::size_t>((packet & 0x7F) + 1, (total - filled) / pixel_bytes);
    if (packet & 0x80) {
      if (bytes.size() - at < pixel_bytes) return kReadError;
      for (std::size_t i = 0; i < count; ++i) std::memcpy(out->data() + filled + i * pixel_bytes, p + at, pixel_bytes);
      at += pixel_bytes;
    } else {
      // The whole run has to be present and is stepped over, even where count was cut.
      const std::size_t run = ((packet & 0x7F) + 1) * pixel_bytes;
      if (bytes.size() - at < run) return kReadError;
      std::memcpy(out->data() + filled, p + at, count * pixel_bytes);
      at += run;
    }
    filled += count * pixel_bytes;
  }
  return kOk;
}

// A packet of run-length data covers at most 128 pixels with one header byte
// and one pixel; a picture the data cannot hold is refused before it is made.
bool Plausible(std::string_view bytes, const TgaHeader& h, std::size_t pixel_bytes) {
  const std::uint64_t pixels = static_cast<std::uint64_t>(h.width) * h.height;
  const std::uint64_t present = bytes.size() - h.data_at;
  if (!h.packed()) return pixels * pixel_bytes <= present;
  // With 3-byte pixels, 400 bytes hold at most 100 repeat packets, so up to 100 * 128 + 128 =
  // 12928 pixels pass. The extra 128 makes up for the remainder the division drops; Unpack still
  // detects data that end early.
  return pixels <= present / (1 + pixel_bytes) * 128 + 128;
}

}  // namespace

// The pixel data are not examined, so a file cut off after its header and map still reports its
// size.
Status InfoTGA(std::string_view bytes, ImageFileInfoRecord* info) {
  if (!info) return kBadArgument;
  TgaHeader h;
  const Status status = ReadHeader(bytes, &h);
  if (Failed(status)) return status;
  info->sub_type = h.image_type;
  info->compression = h.packed() ? 1 : 0;
  FillImageSize(info, h.width, h.height, h.pixel_bits, bytes.size());
  return kOk;
}

Status DecodeTGA(std::string_view bytes, DecodedImage* out) {
  if (!out) return kBadArgument;
  *out = DecodedImage();
  TgaHeader h;
  Status status = ReadHeader(bytes, &h);
  if (Failed(status)) return status;
  // The image is refused beyond the one limit before anything is unpacked.
  if (!DibWithinLimit(h.width, h.height, h.pixel_bits)) return kBadArgument;
  const std::size_t pixel_bytes = EntryBytes(h.pixel_bits);
  if (!Plausible(bytes, h, pixel_bytes)) return kReadError;
  std::vector<std::uint8_t> pixels;
  status = Unpack(bytes, h, pixel_bytes, &pixels);
  if (Failed(status)) return status;

  const int type = h.base_type();
  const bool palette = type == 1 || type == 3;
  // The fourth byte counts as alpha only if the descriptor declares alpha bits; otherwise it is
  // dropped and out->alpha stays empty.
  const bool with_alpha = type == 2 && h.pixel_bits == 32 && h.alpha_bits() > 0;
  HDIB image;
  if (const Status allocated = AllocateDib(&image, h.width, h.height, palette ? 8 : 24, palette ? 256 : 0);
      Failed(allocated))
    return allocated;
  HDIB alpha;
  if (with_alpha) {
    status = CreateDIB(&alpha, h.width, h.height, 8, true, 0, 0, 0);
    if (Failed(status)) return status;
  }
  DibAccess access(image);
  if (type == 3) {
    // Grey samples are stored as indexes, so entry i has to be the grey with all three channels at
    // i.
    for (int i = 0; i < 256; ++i) std::memset(access.table() + i * 4, i, 3);
  } else if (type == 1) {
    // Entries before the map's first index, or past its end, stay black.
    const auto* map = reinterpret_cast<const std::uint8_t*>(bytes.data()) + h.map_at;
    const std::size_t entry = EntryBytes(h.map_entry_bits);
    // With map_first 250 and 20 entries, only i from 0 to 5 are stored, at 250 to 255. A larger
    // index would write past the 256-entry table.
    for (std::size_t i = 0; i < h.map_length && h.map_first + i < 256; ++i) {
      const RgbColour c = ColourAt(map + i * entry, h.map_entry_bits, nullptr);
      std::uint8_t* t = access.table() + (h.map_first + i) * 4;
      t[0] = c.blue;
      t[1] = c.green;
      t[2] = c.red;
    }
  }
  std::unique_ptr<DibAccess> alpha_access = with_alpha ? std::make_unique<DibAccess>(alpha) : nullptr;
  for (std::uint32_t row = 0; row < h.height; ++row) {
    // In a picture 100 rows high stored from the bottom, the first row of the file goes to y = 99.
    const std::uint32_t y = h.top_first() ? row : h.height - 1 - row;
    std::uint8_t* target = access.row(y);
    std::uint8_t* mask = alpha_access ? alpha_access->row(y) : nullptr;
    const std::uint8_t* source = pixels.data() + static_cast<std::size_t>(row) * h.width * pixel_bytes;
    for (std::uint32_t column = 0; column < h.width; ++column) {
      const std::uint32_t x = h.right_first() ? h.width - 1 - column : column;
      const std::uint8_t* p = source + static_cast<std::size_t>(column) * pixel_bytes;
      if (palette) {
        target[x] = p[0];
        continue;
      }
      std::uint8_t a = 255;
      const RgbColour c = ColourAt(p, h.pixel_bits, &a);
      target[x * 3] = c.blue;
      target[x * 3 + 1] = c.green;
      target[x * 3 + 2] = c.red;
      if (mask) mask[x] = a;
    }
  }
  // The results are handed over only here, so a failure above leaves out in its reset state.
  out->image = std::move(image);
  out->alpha = std::move(alpha);
  return kOk;
}

Status EncodeTGA(const HDIB& dib, const HDIB* alpha, int depth, bool compressed, std::string* out) {
  if (!out) return kBadArgument;
  const DibLayout layout = LayoutOf(dib);
  if (!layout.valid || (depth != 8 && depth != 16 && depth != 24)) return kBadArgument;
  // 8 bits write the colour table and the indexes; 16 and 24 bits write
  // colours, so they take a 24-bit picture.
  if ((depth == 8) != (layout.bits == 8) || (depth != 8 && layout.bits != 24)) return kBadArgument;
  DibLayout mask_layout;
  // A mask is optional, but one that is given must match the picture's size, even at depths that
  // then leave it out.
  if (alpha && *alpha) {
    mask_layout = LayoutOf(*alpha);
    if (!mask_layout.valid || mask_layout.bits != 8 || mask_layout.width != layout.width ||
        mask_layout.height != layout.height)
      return kBadArgument;
  }
  const bool with_alpha = depth == 24 && mask_layout.valid;
  const int pixel_bits = depth == 8 ? 8 : depth == 16 ? 16 : with_alpha ? 32 : 24;
  const std::size_t pixel_bytes = EntryBytes(pixel_bits);
  if (layout.width > 65535 || layout.height > 65535) return kBadArgument;

  std::string bytes(kHeaderSize, '\0');
  auto* h = reinterpret_cast<std::uint8_t*>(bytes.data());
  h[1] = depth == 8 ? 1 : 0;
  // Adding 8 marks the packed form, giving types 9 and 10.
  h[2] = static_cast<std::uint8_t>((depth == 8 ? 1 : 2) + (compressed ? 8 : 0));
  if (depth == 8) {
    WriteLe16(h + 5, layout.colours);
    h[7] = 24;
  }
  WriteLe16(h + 12, layout.width);
  WriteLe16(h + 14, layout.height);
  h[16] = static_cast<std::uint8_t>(pixel_bits);
  // The 8 is the count of alpha bits, without which DecodeTGA would drop the fourth byte.
  h[17] = with_alpha ? 8 : 0;  // rows from the bottom, left first
  const std::uint8_t* table = dib.data() + layout.table_offset;
  // Table entries are four bytes apart, blue first; the file takes just the three colour bytes.
  for (std::uint32_t i = 0; i < layout.colours; ++i) bytes.append(reinterpret_cast<const char*>(table + i * 4), 3);

  std::vector<std::uint8_t> line(layout.width * pixel_bytes);
  // Rows go out bottom first, as the picture holds them.
  for (std::uint32_t row = 0; row < layout.height; ++row) {
    const std::uint8_t* source = dib.data() + layout.pixel_offset + static_cast<std::size_t>(row) * layout.stride;
    const std::uint8_t* mask =
        with_alpha ? alpha->data() + mask_layout.pixel_offset + static_cast<std::size_t>(row) * mask_layout.stride
                   : nullptr;
    for (std::uint32_t x = 0; x < layout.width; ++x) {
      std::uint8_t* p = line.data() + x * pixel_bytes;
      if (depth == 8) {
        p[0] = source[x];
      } else if (depth == 16) {
        const std::uint8_t* s = source + x * 3;
        // Each channel to the nearest of 32 levels.
        auto five = [](std::uint8_t v) { return (v * 31u + 127) / 255; };
        // Adding 127 before the division rounds: 128 gives (3968 + 127) / 255 = 16. The attribute
        // bit is set on every pixel.
        WriteLe16(p, 0x8000u | five(s[2]) << 10 | five(s[1]) << 5 | five(s[0]));
      } else {
        std::memcpy(p, source + x * 3, 3);
        if (mask) p[3] = mask[x];
      }
    }
    if (!compressed) {
      bytes.append(reinterpret_cast<const char*>(line.data()), line.size());
      continue;
    }
    // Packets stay within a row: a run of two or more equal pixels is one
    // repeated packet, everything between runs goes out as raw packets.
    std::uint32_t x = 0;
    while (x < layout.width) {
      // Whole pixels are compared, so with a mask two pixels of equal colour but different alpha
      // do not form a run.
      auto same = [&](std::uint32_t a, std::uint32_t b) {
        return std::memcmp(line.data() + a * pixel_bytes, line.data() + b * pixel_bytes, pixel_bytes) == 0;
      };
      std::uint32_t run = 1;
      while (x + run < layout.width && run < 128 && same(x, x + run)) ++run;
      if (run >= 2) {
        // The count less one must fit seven bits, hence the limit of 128: a run of 5 is written as
        // 0x84, one of 128 as 0xFF.
        bytes.push_back(static_cast<char>(0x80 | (run - 1)));
        bytes.append(reinterpret_cast<const char*>(line.data() + x * pixel_bytes), pixel_bytes);
        x += run;
        continue;
      }
      std::uint32_t raw = 1;
      // A raw packet stops before a pixel that equals its successor, leaving that pair to a repeat
      // packet. For the pixels A B C C it takes A and B, and C then goes out once behind 0x81. The
      // last pixel of a row has no successor and is taken in.
      while (x + raw < layout.width && raw < 128 && !(x + raw + 1 < layout.width && same(x + raw, x + raw + 1)))
        ++raw;
      bytes.push_back(static_cast<char>(raw - 1));
      bytes.append(reinterpret_cast<const char*>(line.data() + x * pixel_bytes), raw * pixel_bytes);
      x += raw;
    }
  }
  // The footer of version 2 files, without extension or developer areas.
  bytes.append(8, '\0');
  // With the eight zero bytes before and the one after, the footer is 8 + 17 + 1 = 26 bytes long.
  bytes.append("TRUEVISION-XFILE.", 17);
  bytes.push_back('\0');
  *out = std::move(bytes);
  return kOk;
}

}  // namespace imageeditor
