// Amiga IFF pictures: "ILBM" forms of 1 to 8 bit planes with a colour map
// (extra half-bright and hold-and-modify included) or 24 planes of red,
// green and blue, and the chunky "PBM " form of Deluxe Paint; rows plain or
// packed with ByteRun1 (PackBits), a mask plane skipped. Big-endian chunks.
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

// Flag bits of the CAMG chunk's value; each counts only together with a plane count that fits it,
// as ham() and half_bright() test.
constexpr std::uint32_t kCamgHam = 0x800, kCamgHalfBright = 0x80;

// What ReadChunks learns from a file. The two views point into the caller's bytes, so those must
// outlive the struct. EncodeIFF fills in only the size and planes, to share the row arithmetic.
struct IffPicture {
  bool chunky = false;  // "PBM "
  std::uint32_t width = 0, height = 0, planes = 0, masking = 0, compression = 0, camg = 0;
  std::string_view map, body;
  // The plane test also guards the arithmetic of DecodeIFF, which takes two control bits off the
  // plane count: 4 or 6 value bits remain. With the flag set at another depth, the pixels are
  // plain indices.
  bool ham() const { return (camg & kCamgHam) != 0 && (planes == 6 || planes == 8); }
  bool half_bright() const { return (camg & kCamgHalfBright) != 0 && planes == 6; }
  // Bytes of one plane's row (whole 16-bit words), or of a chunky row.
  std::size_t plane_row() const { return chunky ? (width + 1) / 2 * 2 : (width + 15) / 16 * 2; }
  // A mask plane follows the colour planes of each row, so it must be counted for the next row to
  // start in the right place. A width of 20 gives 4 bytes a plane; 4 planes and a mask make 20
  // bytes.
  std::size_t row_bytes() const { return chunky ? plane_row() : plane_row() * (planes + (masking == 1 ? 1 : 0)); }
};

// Walks the chunks up to the first BODY and then checks the header. Anything behind the BODY is
// not looked at, so a colour map there has no effect.
Status ReadChunks(std::string_view bytes, IffPicture* pic) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (bytes.size() < 12 || bytes.substr(0, 4) != "FORM") return kWrongKind;
  const std::string_view kind = bytes.substr(8, 4);
  if (kind != "ILBM" && kind != "PBM ") return kWrongKind;
  pic->chunky = kind == "PBM ";
  // The FORM length counts from byte 8. Clipping it to the bytes present lets a file with too
  // large a length still be walked.
  const std::size_t end = std::min<std::size_t>(bytes.size(), 8 + static_cast<std::size_t>(LoadBe32(p + 4)));
  bool header = false;
  // Requiring 8 bytes before `end` makes the id and length readable and keeps `data` at or below
  // `end`, so `end - data` cannot wrap.
  for (std::size_t at = 12; at + 8 <= end;) {
    const std::string_view id = bytes.substr(at, 4);
    const std::size_t length = LoadBe32(p + at + 4);
    const std::size_t data = at + 8;
    // The body may be cut short; every other chunk must be whole.
    const std::size_t present = std::min(length, end - data);
    if (id == "BMHD") {
      if (present < 20) return kReadError;
      pic->width = LoadBe16(p + data);
      pic->height = LoadBe16(p + data + 2);
      pic->planes = p[data + 8];
      pic->masking = p[data + 9];
      pic->compression = p[data + 10];
      header = true;
    } else if (id == "CMAP") {
      pic->map = bytes.substr(data, present);
    } else if (id == "CAMG" && present >= 4) {
      pic->camg = LoadBe32(p + data);
    } else if (id == "BODY") {
      pic->body = bytes.substr(data, present);
      break;
    }
    // Tested before advancing, so that a huge length cannot carry `at` out of the form.
    if (length > end - data) break;
    // Chunks start at even offsets: a chunk of 5 bytes is followed by one pad byte that its length
    // does not count.
    at = data + length + (length & 1);
  }
  if (!header) return kReadError;
  const bool planes_ok = pic->chunky ? pic->planes == 8 : (pic->planes >= 1 && pic->planes <= 8) || pic->planes == 24;
  if (!planes_ok || pic->compression > 1) return kWrongKind;
  if (pic->width == 0 || pic->height == 0) return kReadError;
  return kOk;
}

// The packed image's depth, rounded up to a form the editor has: 3 planes give 4 bits, 5 planes
// give 8. Hold-and-modify needs 24, since its pixels are not limited to the map's colours.
int DibBitsOf(const IffPicture& pic) {
  if (pic.planes == 24 || pic.ham()) return 24;
  if (pic.planes == 1) return 1;
  return pic.planes <= 4 && !pic.half_bright() ? 4 : 8;
}

}  // namespace

Status InfoIFF(std::string_view bytes, ImageFileInfoRecord* info) {
  if (!info) return kBadArgument;
  IffPicture pic;
  const Status status = ReadChunks(bytes, &pic);
  if (Failed(status)) return status;
  info->sub_type = pic.chunky ? 1 : 0;
  info->compression = static_cast<std::uint16_t>(pic.compression);
  // Sized by the decoded depth, so the colour count and unpacked size describe the image DecodeIFF
  // makes. The plane fields are set afterwards because this call fills them for a single plane.
  FillImageSize(info, pic.width, pic.height, DibBitsOf(pic), bytes.size());
  info->bits_per_plane = 1;
  info->planes = static_cast<std::uint16_t>(pic.planes);
  return kOk;
}

Status DecodeIFF(std::string_view bytes, DecodedImage* out) {
  if (!out) return kBadArgument;
  *out = DecodedImage();
  IffPicture pic;
  Status status = ReadChunks(bytes, &pic);
  if (Failed(status)) return status;
  // The image is refused beyond the one limit before anything is unpacked.
  if (!DibWithinLimit(pic.width, pic.height, pic.ham() ? 24 : pic.planes)) return kBadArgument;
  // A packed pair of bytes stands for at most 128: a picture the body cannot
  // hold is refused before it is made.
  const std::uint64_t total = static_cast<std::uint64_t>(pic.row_bytes()) * pic.height;
  // The division drops an odd last byte, and the extra 128 makes up for it: 11 bytes allow 5 * 128
  // + 128 = 768. A plain body must hold every row in full.
  if (total > (pic.compression == 1 ? pic.body.size() / 2 * 128 + 128 : pic.body.size())) return kReadError;
  const int bits = DibBitsOf(pic);
  HDIB image;
  if (const Status allocated = AllocateDib(&image, pic.width, pic.height, static_cast<std::uint32_t>(bits), bits == 24 ? 0 : 1u << bits);
      Failed(allocated))
    return allocated;
  DibAccess access(image);

  // The colour map, and its darker half for extra half-bright pictures.
  std::vector<RgbColour> colours(256);
  const auto* map = reinterpret_cast<const std::uint8_t*>(pic.map.data());
  const std::size_t entries = std::min<std::size_t>(pic.map.size() / 3, 256);
  // The vector keeps 256 entries however short the map is, so every index up to 8 bits stays
  // inside it. One or two bytes after the last whole triple are ignored.
  for (std::size_t i = 0; i < entries; ++i) colours[i] = {map[3 * i], map[3 * i + 1], map[3 * i + 2]};
  if (entries == 0 && pic.planes <= 8)
    for (std::size_t i = 0; i < (std::size_t{1} << pic.planes); ++i) {
      // Spreads the indices evenly from black to white: 2 planes give 0, 85, 170 and 255.
      const auto v = static_cast<std::uint8_t>(i * 255 / ((1u << pic.planes) - 1));
      colours[i] = {v, v, v};  // without a map, grey
    }
  // The sixth plane selects the half-bright copy, so index 32 + i is colour i halved (255 becomes
  // 127). This replaces whatever the map held at 32 to 63.
  if (pic.half_bright())
    for (int i = 0; i < 32; ++i)
      colours[32 + i] = {static_cast<std::uint8_t>(colours[i].red / 2), static_cast<std::uint8_t>(colours[i].green / 2),
                         static_cast<std::uint8_t>(colours[i].blue / 2)};
  if (bits <= 8)
    for (std::uint32_t i = 0; i < (1u << bits); ++i) {
      // Table entries are stored blue, green, red; 24-bit results have no table to fill.
      std::uint8_t* t = access.table() + i * 4;
      t[0] = colours[i].blue;
      t[1] = colours[i].green;
      t[2] = colours[i].red;
    }

  std::vector<std::uint8_t> row(pic.row_bytes());
  const std::size_t plane_row = pic.plane_row();
  // Position in the body, carried from row to row.
  std::size_t at = 0;
  for (std::uint32_t y = 0; y < pic.height; ++y) {
    if (pic.compression == 1) {
      // One call unpacks all planes of the row, the mask included.
      if (!UnpackBits(pic.body, &at, row.data(), row.size())) return kReadError;
    } else {
      // Here `at` never passes the body's size, so the subtraction cannot wrap.
      if (pic.body.size() - at < row.size()) return kReadError;
      std::memcpy(row.data(), pic.body.data() + at, row.size());
      at += row.size();
    }
    std::uint8_t* target = access.row(y);
    // The leftmost pixel is the high bit of its byte. With 4-byte plane rows, plane 2 at x = 10
    // reads byte 9, shifted right by 5.
    auto bit = [&](std::uint32_t plane, std::uint32_t x) {
      return static_cast<std::uint32_t>(row[plane * plane_row + x / 8] >> (7 - x % 8) & 1);
    };
    RgbColour held = colours[0];  // hold-and-modify starts each row from colour 0
    for (std::uint32_t x = 0; x < pic.width; ++x) {
      if (pic.chunky) {
        // Stopping at the width leaves out the pad byte of an odd-width row.
        target[x] = row[x];
        continue;
      }
      if (pic.planes == 24) {
        std::uint8_t* t = target + 3 * x;
        for (std::uint32_t c = 0; c < 3; ++c) {
          std::uint32_t v = 0;
          // Eight planes make one component, lowest bit first: planes 0 to 7 red, 8 to 15 green,
          // 16 to 23 blue. Index 2 - c turns that into the stored blue, green, red.
          for (std::uint32_t k = 0; k < 8; ++k) v |= bit(8 * c + k, x) << k;
          t[2 - c] = static_cast<std::uint8_t>(v);
        }
        continue;
      }
      std::uint32_t index = 0;
      // Plane 0 is the lowest bit: a pixel set in planes 0 and 2 only has index 5.
      for (std::uint32_t k = 0; k < pic.planes; ++k) index |= bit(k, x) << k;
      if (!pic.ham()) {
        SetRowIndex(target, x, static_cast<std::uint32_t>(bits), index);
        continue;
      }
      // Two control bits over four (HAM6) or six (HAM8) bits of value.
      const std::uint32_t value_bits = pic.planes - 2;
      const std::uint32_t value = index & ((1u << value_bits) - 1);
      const std::uint32_t most = (1u << value_bits) - 1;
      // Scales to 0..255 with rounding, so the largest value reaches full intensity: for HAM6, 7
      // gives 1792 / 15 = 119 and 15 gives 255.
      const auto level = static_cast<std::uint8_t>((value * 255 + most / 2) / most);
      // Control 0 takes a map colour; the others change one component of the pixel to the left. In
      // HAM6, index 0x2F has control 2 and value 15: red becomes 255, green and blue stay.
      switch (index >> value_bits) {
        case 0: held = colours[value]; break;
        case 1: held.blue = level; break;
        case 2: held.red = level; break;
        default: held.green = level; break;
      }
      std::uint8_t* t = target + 3 * x;
      t[0] = held.blue;
      t[1] = held.green;
      t[2] = held.red;
    }
  }
  // Handed over only after the last row, so a failure part way leaves `out` without an image.
  out->image = std::move(image);
  return kOk;
}

// Splits the palette indices into bit planes, then wraps header, map and body as chunks. 24-bit
// pictures are refused, as are sides that do not fit the header's 16-bit fields.
Status EncodeIFF(const HDIB& dib, bool compressed, std::string* out) {
  if (!out) return kBadArgument;
  const DibLayout layout = LayoutOf(dib);
  if (!layout.valid || layout.bits > 8 || layout.width > 65535 || layout.height > 65535) return kBadArgument;
  IffPicture pic;
  pic.width = layout.width;
  pic.height = layout.height;
  pic.planes = layout.bits;
  const std::size_t plane_row = pic.plane_row();

  std::string body;
  std::vector<std::uint8_t> plane(plane_row);
  for (std::uint32_t y = 0; y < layout.height; ++y) {
    // Packed images store the bottom row first while the body runs from the top, so y = 0 reads
    // the last stored row.
    const std::uint8_t* source = dib.data() + layout.pixel_offset + (layout.height - 1 - y) * layout.stride;
    for (std::uint32_t k = 0; k < pic.planes; ++k) {
      // The buffer is reused and bits are only ORed in, so it must be cleared; this also keeps the
      // padding bits zero.
      std::fill(plane.begin(), plane.end(), 0);
      for (std::uint32_t x = 0; x < layout.width; ++x)
        if (RowIndex(source, x, layout.bits) >> k & 1) plane[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      // Each plane's row is packed by itself, so no run crosses into the next plane.
      if (compressed) {
        PackBits(plane.data(), plane.size(), &body);
      } else {
        body.append(reinterpret_cast<const char*>(plane.data()), plane.size());
      }
    }
  }
  // The length field holds the size without the pad byte, which is what ReadChunks expects when it
  // skips ahead.
  auto chunk = [](std::string* to, std::string_view id, const std::string& data) {
    to->append(id);
    platform::AppendBe32(*to, static_cast<std::uint32_t>(data.size()));
    to->append(data);
    if (data.size() % 2) to->push_back('\0');
  };
  // Builds the 20 bytes ReadChunks requires, with planes, masking and compression at offsets 8, 9
  // and 10.
  std::string header;
  platform::AppendBe16(header, static_cast<std::uint16_t>(layout.width));
  platform::AppendBe16(header, static_cast<std::uint16_t>(layout.height));
  header.append(4, '\0');  // position
  header.push_back(static_cast<char>(pic.planes));
  header.push_back('\0');  // no mask
  header.push_back(compressed ? '\1' : '\0');
  header.push_back('\0');
  header.append(2, '\0');  // no transparent colour
  header.push_back('\x0A');  // square pixels (10 : 10)
  header.push_back('\x0A');
  platform::AppendBe16(header, static_cast<std::uint16_t>(layout.width));
  platform::AppendBe16(header, static_cast<std::uint16_t>(layout.height));
  std::string map;
  const std::uint8_t* table = dib.data() + layout.table_offset;
  for (std::uint32_t i = 0; i < layout.colours; ++i) {
    // The map wants red, green, blue, the reverse of the table's order.
    map.push_back(static_cast<char>(table[i * 4 + 2]));
    map.push_back(static_cast<char>(table[i * 4 + 1]));
    map.push_back(static_cast<char>(table[i * 4]));
  }
  std::string form = "ILBM";
  chunk(&form, "BMHD", header);
  chunk(&form, "CMAP", map);
  // The body goes last because ReadChunks stops there.
  chunk(&form, "BODY", body);
  std::string bytes = "FORM";
  // `form` already begins with its 4-byte kind, so this length covers everything after the first 8
  // bytes.
  platform::AppendBe32(bytes, static_cast<std::uint32_t>(form.size()));
  bytes += form;
  *out = std::move(bytes);
  return kOk;
}

}  // namespace imageeditor
