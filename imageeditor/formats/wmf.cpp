// Windows metafiles as the editor writes them: a placeable header (the
// picture's frame at 72 units an inch), the metafile header, the window,
// for palette pictures a logical palette of the colour table, the picture
// as one StretchDIB record of its packed image, and the end record.
#include <algorithm>
#include <string>

#include "imageeditor/formats/format_library.h"

namespace imageeditor {

namespace {

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::uint16_t kSetWindowOrg = 0x020B, kSetWindowExt = 0x020C, kCreatePalette = 0x00F7,
                        kSelectPalette = 0x0234, kRealizePalette = 0x0035, kStretchDib = 0x0F43;
constexpr std::uint32_t kSourceCopy = 0x00CC0020;

void Record(std::string* out, std::uint16_t function, const std::string& parameters, std::uint32_t* largest) {
  const std::uint32_t words = static_cast<std::uint32_t>(3 + (parameters.size() + 1) / 2);
  platform::AppendU32(*out, words);
  platform::AppendU16(*out, function);
  out->append(parameters);
  if (parameters.size() % 2) out->push_back('\0');
  *largest = std::max(*largest, words);
}

}  // namespace

Status EncodeWMF(const HDIB& dib, std::string* out) {
  if (!out) return kBadArgument;
  const DibLayout layout = LayoutOf(dib);
  if (!layout.valid || layout.width > 0x7FFF || layout.height > 0x7FFF) return kBadArgument;
  const auto w = static_cast<std::uint16_t>(layout.width), h = static_cast<std::uint16_t>(layout.height);
  std::string records;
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
  for (std::size_t i = 0; i < 20; i += 2) checksum ^= platform::LoadU16At(bytes, i);
  platform::AppendU16(bytes, checksum);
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
