// Taking the clipboard's picture as an image: "image/bmp" bytes (a packed
// image, with or without the 14-byte file header) first, then any other
// picture the clipboard holds.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "imageeditor/dib.h"

namespace imageeditor {

constexpr Status kClipboardCannotOpen = 803;
constexpr Status kClipboardCannotRead = 804;
constexpr Status kClipboardNoPicture = 805;

// What GetDIBFromClipboard needs of the system clipboard.
class ClipboardSource {
 public:
  virtual ~ClipboardSource() = default;
  virtual bool Open() = 0;
  virtual void Close() = 0;
  virtual bool HasFormat(const std::string& mime_type) const = 0;
  // The bytes of a format; none when they cannot be read.
  virtual std::optional<std::string> Data(const std::string& mime_type) = 0;
  // Another picture (any image the clipboard can give), as a packed image
  // (8-bit indexed pictures stay 8-bit): 805 when there is none, 804 when
  // it cannot be read.
  virtual Status OtherPicture(HDIB* result) = 0;
};

// A packed image from "image/bmp" bytes: a 40-byte header with one plane,
// RLE rows expanded, then normalised. 804 for another header; statuses of
// the normalising otherwise (202 for data that end early).
Status DibFromClipboardBytes(std::string_view bytes, HDIB* result);

// 803 when the clipboard cannot be opened, 804 when its data cannot be
// read, 805 when it holds no picture. The clipboard is always closed again.
Status GetDIBFromClipboard(ClipboardSource& clipboard, HDIB* result);

}  // namespace imageeditor
