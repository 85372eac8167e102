/*
 * Turns a stored thumbnail into an indexed QImage: the header's sizes are checked against the size
 * limit and the bytes at hand, then the rows are copied top row first.
 */
#include "imageeditor/browser/qt/thumbnail_qimage.h"

#include <cstring>

#include "imageeditor/browser/browser_geometry.h"
#include "imageeditor/dib.h"
#include "imageeditor/processing/colour/browser_palette.h"
#include "imageeditor/thumbnail_image.h"

namespace imageeditor {

QImage ThumbnailQImage(const CThumbnailImage& thumbnail) {
  const auto& bytes = thumbnail.bytes();
  const auto width = static_cast<std::int32_t>(ReadLe32(bytes.data() + 4));
  const auto height = static_cast<std::int32_t>(ReadLe32(bytes.data() + 8));
  const bool top_down = height < 0;
  const int rows = top_down ? -height : height;
  if (width < 1 || width > kStoredThumbnailSize || rows < 1 || rows > kStoredThumbnailSize)
    return {};
  // Stored rows are padded to 4 bytes: a width of 10 takes 12.
  const int stride = (width + 3) & ~3;
  if (CThumbnailImage::kHeaderBytes + static_cast<std::size_t>(stride) * rows > bytes.size()) return {};
  QImage image(width, rows, QImage::Format_Indexed8);
  QList<QRgb> colours;
  const RgbColour* palette = BrowserPaletteColours();
  for (int i = 0; i < 256; ++i) colours.append(qRgb(palette[i].red, palette[i].green, palette[i].blue));
  image.setColorTable(colours);
  for (int y = 0; y < rows; ++y) {
    // In a bottom-up thumbnail of 60 rows, image row 0 is stored row 59.
    const int source = top_down ? y : rows - 1 - y;
    // Copied row by row, without the padding, because QImage lays out its own scan lines.
    std::memcpy(image.scanLine(y), bytes.data() + CThumbnailImage::kHeaderBytes + source * stride,
                static_cast<std::size_t>(width));
  }
  return image;
}

}  // namespace imageeditor
