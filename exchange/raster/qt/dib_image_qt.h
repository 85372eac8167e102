// The raster picture on Qt: painted by QPainter from a QImage laid over its
// rows, put on the clipboard, and filled from what a widget shows.
#pragma once

#include <QtCore/QRect>
#include <QtGui/QImage>

#include "exchange/raster/dib_image.h"

class QPainter;
class QWidget;

namespace exchange::raster {

// A QImage over the picture's rows without a copy, so it shows the picture
// upside down (rows are stored bottom first). 1-, 8-, 16- (5-5-5), 24- and
// 32-bit rows are shared; 4-bit rows have no QImage format and come as an
// 8-bit copy. A null image for an empty picture. The image is valid while
// the picture keeps its rows.
QImage RowsImage(const CDibImage& image);

// An upright copy of the picture in 32 bits (RGB32; a fourth byte is
// dropped).
QImage ToQImage(const CDibImage& image);

// Copies the source rectangle (y from the top) of the picture into the
// destination rectangle, stretched without smoothing. False for an empty
// picture or an empty rectangle.
bool Draw(const CDibImage& image, QPainter& painter, const QRect& destination,
          const QRect& source);
// The whole picture into the destination rectangle shrunk to its aspect.
bool DrawFitted(const CDibImage& image, QPainter& painter, const QRect& destination);

// Puts an upright copy on the system clipboard; false when empty.
bool CopyToClipboard(const CDibImage& image);

// Makes the picture a copy of an area of an image (a view's backing image or
// any painted image) in the given bit count (1, 24 or 32; 1 bit by
// threshold, dark 0). The area is cut to the image; false when nothing is
// left or the picture cannot be made.
bool CaptureImage(CDibImage* out, const QImage& source, QRect area, int bit_count = 24,
                  int x_pixels_per_metre = kDefaultPixelsPerMetre,
                  int y_pixels_per_metre = kDefaultPixelsPerMetre);
// The same on what a widget shows (its whole area when `area` is null).
bool CaptureWidget(CDibImage* out, QWidget* widget, QRect area = QRect(), int bit_count = 24,
                   int x_pixels_per_metre = kDefaultPixelsPerMetre,
                   int y_pixels_per_metre = kDefaultPixelsPerMetre);

}  // namespace exchange::raster
