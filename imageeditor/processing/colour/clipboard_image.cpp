/*
 * Turns clipboard contents into a packed image. Bitmap bytes are tried first and the source's
 * other picture second. Once Open succeeds, control runs without an early return to Close.
 */
#include "imageeditor/processing/colour/clipboard_image.h"

#include <new>
#include <vector>

#include "imageeditor/formats/dib_ops.h"

namespace imageeditor {

Status DibFromClipboardBytes(std::string_view bytes, HDIB* result) {
  if (!result) return kBadArgument;
  // A file's 14-byte header before the packed image.
  if (bytes.size() >= 14 && bytes[0] == 'B' && bytes[1] == 'M') bytes.remove_prefix(14);
  const Status status = DibFromPackedBytes(bytes, result);
  // Reporting a refused header as 804 lets GetDIBFromClipboard try another picture, while other
  // failures end its search.
  return status == kWrongKind ? kClipboardCannotRead : status;
}

Status GetDIBFromClipboard(ClipboardSource& clipboard, HDIB* result) {
  if (!result) return kBadArgument;
  *result = HDIB();
  if (!clipboard.Open()) return kClipboardCannotOpen;
  Status status = kClipboardNoPicture;
  bool done = false;
  if (clipboard.HasFormat("image/bmp")) {
    const std::optional<std::string> bytes = clipboard.Data("image/bmp");
    // Unreadable bytes end the search at once, unlike a refused header.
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
