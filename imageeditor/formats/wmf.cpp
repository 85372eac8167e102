// Windows metafiles: read by drawing them with libwmf at the size asked;
// written as a placeable header (the picture's frame at 72 units an inch),
// the metafile header, the window, for palette pictures a logical palette
// of the colour table, the picture as one StretchDIB record of its packed
// image, and the end record.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "imageeditor/formats/dib_ops.h"
#include "imageeditor/formats/format_library.h"
#include "imageeditor/formats/metafile.h"

namespace imageeditor {

namespace {

// Reports, draws and writes Windows metafiles. InfoWMF parses only the headers and derives a size
// when the placeable one is present, while DecodeWMF leaves the drawing to MetaToDIB. EncodeWMF
// collects its records first, through Record, which also tracks the longest one, because the
// header in front of them states both the total length and that maximum.
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::uint16_t kSetWindowOrg = 0x020B, kSetWindowExt = 0x020C, kCreatePalette = 0x00F7,
                        kSelectPalette = 0x0234, kRealizePalette = 0x0035, kStretchDib = 0x0F43;
constexpr std::uint32_t kSourceCopy = 0x00CC0020;

// The length counts 16-bit words and includes itself: two for the length, one for the function,
// then the parameters rounded up. Five parameter bytes give 3 + 3 = 6 words with one zero byte of
// padding, which keeps the next record on a word boundary.
void Record(std::string* out, std::uint16_t function, const std::string& parameters, std::uint32_t* largest) {
  const std::uint32_t words = static_cast<std::uint32_t>(3 + (parameters.size() + 1) / 2);
  platform::AppendU32(*out, words);
  platform::AppendU16(*out, function);
  out->append(parameters);
  if (parameters.size() % 2) out->push_back('\0');
  *largest = std::max(*largest, words);
}

}  // namespace

Status InfoWMF(std::string_view bytes, ImageFileInfoRecord* info) {
  if (!info) return kBadArgument;
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const bool placeable = bytes.size() >= 22 && ReadLe32(p) == kPlaceableKey;
  const std::size_t header = placeable ? 22 : 0;
  // A short file that begins with the placeable key, or has under four bytes, counts as cut off;
  // other short files are taken for another kind.
  if (bytes.size() < header + 18) return placeable || bytes.size() < 4 ? kReadError : kWrongKind;
  const std::uint16_t type = ReadLe16(p + header), words = ReadLe16(p + header + 2);
  if ((type != 1 && type != 2) || words != 9) return kWrongKind;
  info->sub_type = placeable ? 1 : 0;
  info->compression = 0;
  if (placeable) {
    // The frame in screen pixels (96 an inch).
    const auto left = static_cast<std::int16_t>(ReadLe16(p + 6)), top = static_cast<std::int16_t>(ReadLe16(p + 8));
    const auto right = static_cast<std::int16_t>(ReadLe16(p + 10)), bottom = static_cast<std::int16_t>(ReadLe16(p + 12));
    // The minimum of 1 keeps a stored zero from dividing by zero. A side of 720 units at 72 an
    // inch comes out as 720 * 96 / 72 = 960 pixels.
    const std::uint32_t inch = std::max<std::uint32_t>(ReadLe16(p + 14), 1);
    const auto side = [&](int a, int b) { return static_cast<std::uint32_t>(std::abs(b - a)) * 96 / inch; };
    FillImageSize(info, side(left, right), side(top, bottom), 24, bytes.size());
  } else {
    // Without the placeable header there is no frame to measure, so only the colour fields are
    // set.
    info->bits_per_plane = 24;
    info->planes = 1;
    info->max_colours = 1u << 24;
  }
  return kOk;
}

Status DecodeWMF(std::string_view bytes, int width, int height, DecodedImage* out) {
  if (!out) return kBadArgument;
  *out = DecodedImage();
  Metafile meta;
  meta.wmf.assign(bytes);
  // The size is the caller's choice; the frame stored in the file is not consulted here.
  return MetaToDIB(meta, &out->image, kMapAnisotropic, 0, 0, width, height, width, height, nullptr);
}

Status EncodeWMF(const HDIB& dib, std::string* out) {
  if (!out) return kBadArgument;
  const DibLayout layout = LayoutOf(dib);
  // Frame coordinates are signed 16-bit values, as InfoWMF reads them, so 32767 is the longest
  // side.
  if (!layout.valid || layout.width > 0x7FFF || layout.height > 0x7FFF) return kBadArgument;
  const auto w = static_cast<std::uint16_t>(layout.width), h = static_cast<std::uint16_t>(layout.height);
  std::string records;
  // Three words is the shortest record, one without parameters.
  std::uint32_t largest = 3;
  std::string p;
  platform::AppendU16(p, 0);  // y, x
  platform::AppendU16(p, 0);
  Record(&records, kSetWindowOrg, p, &largest);
  p.clear();
  platform::AppendU16(p, h);
  platform::AppendU16(p, w);
  Record(&records, kSetWindowExt, p, &largest);
  const bool palette = layout.bits <= 8;
  if (palette) {
    // The colour table as a logical palette, selected and realised before
    // the picture is drawn.
    p.clear();
    platform::AppendU16(p, 0x0300);
    platform::AppendU16(p, static_cast<std::uint16_t>(layout.colours));
    const std::uint8_t* table = dib.data() + layout.table_offset;
    for (std::uint32_t i = 0; i < layout.colours; ++i) {
      // The colour table is blue first and the logical palette red first, so the bytes are
      // swapped; the fourth holds the entry's flags.
      p.push_back(static_cast<char>(table[i * 4 + 2]));
      p.push_back(static_cast<char>(table[i * 4 + 1]));
      p.push_back(static_cast<char>(table[i * 4]));
      p.push_back('\0');
    }
    Record(&records, kCreatePalette, p, &largest);
    p.clear();
    platform::AppendU16(p, 0);  // the object just made
    Record(&records, kSelectPalette, p, &largest);
    Record(&records, kRealizePalette, {}, &largest);
  }
  p.clear();
  platform::AppendU32(p, kSourceCopy);
  platform::AppendU16(p, 0);  // colours as RGB values
  // Metafile parameters run in the reverse of the call's order: source height, width, y and x,
  // then the same for the target. Equal sizes mean no scaling.
  for (std::uint16_t v : {h, w, std::uint16_t{0}, std::uint16_t{0}, h, w, std::uint16_t{0}, std::uint16_t{0}})
    platform::AppendU16(p, v);
  p.append(reinterpret_cast<const char*>(dib.data()), dib.size());
  Record(&records, kStretchDib, p, &largest);
  Record(&records, 0, {}, &largest);  // end

  std::string bytes;
  platform::AppendU32(bytes, kPlaceableKey);
  for (std::uint16_t v : {std::uint16_t{0}, std::uint16_t{0}, std::uint16_t{0}, w, h, std::uint16_t{72}})
    platform::AppendU16(bytes, v);
  platform::AppendU32(bytes, 0);
  std::uint16_t checksum = 0;
  // The checksum is the exclusive or of the ten words before it, so it is taken once the reserved
  // field is in and before anything else is appended.
  for (std::size_t i = 0; i < 20; i += 2) checksum ^= platform::LoadU16At(bytes, i);
  platform::AppendU16(bytes, checksum);
  // Record pads to whole words, so the halving is exact. The nine words are the metafile header;
  // the 22 placeable bytes are not counted.
  const std::uint32_t total_words = static_cast<std::uint32_t>(9 + records.size() / 2);
  for (std::uint16_t v : {std::uint16_t{1}, std::uint16_t{9}, std::uint16_t{0x0300}}) platform::AppendU16(bytes, v);
  platform::AppendU32(bytes, total_words);
  platform::AppendU16(bytes, palette ? 1 : 0);  // objects
  platform::AppendU32(bytes, largest);
  platform::AppendU16(bytes, 0);
  bytes += records;
  *out = std::move(bytes);
  return kOk;
}

}  // namespace imageeditor
