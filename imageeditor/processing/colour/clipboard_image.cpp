#include "imageeditor/processing/colour/clipboard_image.h"

#include <new>
#include <vector>

#include "imageeditor/formats/dib_ops.h"

namespace imageeditor {

Status DibFromClipboardBytes(std::string_view bytes, HDIB* result) {
  if (!result) return kBadArgument;
  *result = HDIB();
  // A file's 14-byte header before the packed image.
  if (bytes.size() >= 14 && bytes[0] == 'B' && bytes[1] == 'M') bytes.remove_prefix(14);
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (bytes.size() < kDibHeaderSize || ReadLe32(p) != kDibHeaderSize || ReadLe16(p + 12) != 1)
    return kClipboardCannotRead;
  HDIB copy;
  try {
    copy = HDIB(std::vector<std::uint8_t>(p, p + bytes.size()));
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
  const std::uint32_t compression = ReadLe32(p + 16);
  if (compression == 1 || compression == 2) {
    HDIB expanded;
    const Status status = RLEtoRGB(copy, &expanded);
    if (Failed(status)) return status;
    copy = std::move(expanded);
  }
  return FixDIB(copy, result);
}

Status GetDIBFromClipboard(ClipboardSource& clipboard, HDIB* result) {
  if (!result) return kBadArgument;
  *result = HDIB();
  if (!clipboard.Open()) return kClipboardCannotOpen;
  Status status = kClipboardNoPicture;
  bool done = false;
  if (clipboard.HasFormat("image/bmp")) {
    const std::optional<std::string> bytes = clipboard.Data("image/bmp");
    if (!bytes) {
      status = kClipboardCannotRead;
      done = true;
    } else {
      status = DibFromClipboardBytes(*bytes, result);
      // Another header is dropped and the other pictures are tried.
      done = status != kClipboardCannotRead;
    }
  }
  if (!done) status = clipboard.OtherPicture(result);
  clipboard.Close();
  if (Failed(status)) *result = HDIB();
  return status;
}

}  // namespace imageeditor
