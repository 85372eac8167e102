// Windows clipboard files: a list of the clipboard's formats, each with its
// length and offset; the picture is the packed image of the CF_DIB entry
// (or CF_DIBV5's). Files of Windows 3.x (0xC350, entries of 89 bytes) and of
// Windows NT (0xC351 and 0xC352, entries of 170 bytes with wide names).
#include "imageeditor/formats/dib_ops.h"
#include "imageeditor/formats/format_library.h"

namespace imageeditor {

namespace {

constexpr std::uint16_t kCfDib = 8, kCfDibV5 = 17;
constexpr std::size_t kOldEntrySize = 89, kNtEntrySize = 170;

// The bytes of the packed image: 300 when the file holds none.
Status FindDib(std::string_view bytes, std::string_view* dib) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (bytes.size() < 4) return bytes.size() >= 2 && p[1] == 0xC3 ? kReadError : kWrongKind;
  const std::uint16_t id = ReadLe16(p);
  if (id != 0xC350 && id != 0xC351 && id != 0xC352) return kWrongKind;
  const std::size_t entry_size = id == 0xC350 ? kOldEntrySize : kNtEntrySize;
  const std::size_t count = ReadLe16(p + 2);
  if ((bytes.size() - 4) / entry_size < count) return kReadError;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* e = p + 4 + i * entry_size;
    const std::uint32_t format = id == 0xC350 ? ReadLe16(e) : ReadLe32(e);
    const std::size_t field = id == 0xC350 ? 2 : 4;
    const std::uint32_t length = ReadLe32(e + field), offset = ReadLe32(e + field + 4);
    if (format != kCfDib && format != kCfDibV5) continue;
    if (offset > bytes.size() || length > bytes.size() - offset) return kReadError;
    *dib = bytes.substr(offset, length);
    return kOk;
  }
  return kWrongKind;
}

}  // namespace

Status InfoCLP(std::string_view bytes, ImageFileInfoRecord* info) {
  if (!info) return kBadArgument;
  std::string_view dib;
  const Status status = FindDib(bytes, &dib);
  if (Failed(status)) return status;
  const auto* p = reinterpret_cast<const std::uint8_t*>(dib.data());
  if (dib.size() < kDibHeaderSize || ReadLe32(p) < kDibHeaderSize) return kReadError;
  const auto height = static_cast<std::int32_t>(ReadLe32(p + 8));
  info->sub_type = 1;  // a DIB
  info->compression = static_cast<std::uint16_t>(ReadLe32(p + 16));
  FillImageSize(info, ReadLe32(p + 4), static_cast<std::uint32_t>(height < 0 ? -static_cast<std::int64_t>(height) : height),
                ReadLe16(p + 14), bytes.size());
  return kOk;
}

Status DecodeCLP(std::string_view bytes, DecodedImage* out) {
  if (!out) return kBadArgument;
  *out = DecodedImage();
  std::string_view dib;
  const Status status = FindDib(bytes, &dib);
  if (Failed(status)) return status;
  const Status made = DibFromPackedBytes(dib, &out->image);
  return made == kWrongKind ? kReadError : made;
}

Status EncodeCLP(const HDIB& dib, std::string* out) {
  if (!out) return kBadArgument;
  if (!LayoutOf(dib).valid) return kBadArgument;
  // One entry, CF_DIB, the packed image as the picture holds it.
  std::string bytes(4 + kOldEntrySize, '\0');
  auto* p = reinterpret_cast<std::uint8_t*>(bytes.data());
  WriteLe16(p, 0xC350);
  WriteLe16(p + 2, 1);
  WriteLe16(p + 4, kCfDib);
  WriteLe32(p + 6, static_cast<std::uint32_t>(dib.size()));
  WriteLe32(p + 10, static_cast<std::uint32_t>(bytes.size()));
  bytes.append(reinterpret_cast<const char*>(dib.data()), dib.size());
  *out = std::move(bytes);
  return kOk;
}

}  // namespace imageeditor
