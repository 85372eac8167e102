// A stored thumbnail (8-bit rows, bottom-up or top-down, in the browser
// palette) as an image for the view and the contact sheet.
#pragma once

#include <QtGui/QImage>

namespace imageeditor {
class CThumbnailImage;

// Null when the thumbnail's header is out of range.
QImage ThumbnailQImage(const CThumbnailImage& thumbnail);

}  // namespace imageeditor
