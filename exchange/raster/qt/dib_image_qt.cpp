/*
 * Bridges CDibImage and Qt in both directions. Going out, RowsImage wraps the bottom-first rows in
 * a QImage, and ToQImage and Draw each undo the upside-down order in their own way; the clipboard
 * copy builds on the first and fitted drawing on the second. Coming in, CaptureWidget grabs a
 * widget's image and hands it to CaptureImage, which writes the rows bottom first again. Failure
 * is reported by a null image or false.
 */
#include "exchange/raster/qt/dib_image_qt.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

namespace exchange::raster {

namespace {

QList<QRgb> ColorTable(const CDibImage& image) {
  QList<QRgb> table;
  for (int i = 0; i < image.color_table_entries(); ++i) {
    const PaletteColor c = image.table_color(i);
    table.append(qRgb(c.red, c.green, c.blue));
  }
  return table;
}

}  // namespace

QImage RowsImage(const CDibImage& image) {
  if (image.empty()) return {};
  const int w = image.width(), h = image.height(), stride = image.row_bytes();
  const uchar* rows = image.bits();
  QImage out;
  switch (image.bit_count()) {
    // The stride is passed explicitly because the picture's row length may include padding that
    // QImage could not work out from the width.
    case 1: out = QImage(rows, w, h, stride, QImage::Format_Mono); break;
    case 8: out = QImage(rows, w, h, stride, QImage::Format_Indexed8); break;
    case 16: out = QImage(rows, w, h, stride, QImage::Format_RGB555); break;
    // The 24- and 32-bit formats carry their colours in the pixels, so they return without the
    // colour table step below.
    case 24: return QImage(rows, w, h, stride, QImage::Format_BGR888);
    case 32: return QImage(rows, w, h, stride, QImage::Format_RGB32);
    case 4: {
      out = QImage(w, h, QImage::Format_Indexed8);
      if (out.isNull()) return {};
      for (int y = 0; y < h; ++y) {
        const uchar* src = image.stored_row(y);
        uchar* dst = out.scanLine(y);
        // The left pixel of a pair sits in the high half of the byte: 0x3A unpacks to indices 3
        // and 10. Rows keep their stored order, so this copy is upside down like the shared
        // images.
        for (int x = 0; x < w; ++x) dst[x] = (x & 1) ? (src[x / 2] & 0x0F) : (src[x / 2] >> 4);
      }
      break;
    }
    default: return {};
  }
  if (image.color_table_entries() > 0) out.setColorTable(ColorTable(image));
  return out;
}

QImage ToQImage(const CDibImage& image) {
  const QImage rows = RowsImage(image);
  if (rows.isNull()) return {};
  // The flip is vertical only; it moves the last stored row, the picture's top, to the first scan
  // line.
  return rows.convertToFormat(QImage::Format_RGB32).mirrored(false, true);
}

bool Draw(const CDibImage& image, QPainter& painter, const QRect& destination,
          const QRect& source) {
  const QImage rows = RowsImage(image);
  if (rows.isNull() || destination.isEmpty() || source.isEmpty()) return false;
  // The rows run from the bottom: draw them through a vertical flip of the
  // destination, taking the source rectangle counted from the bottom.
  const QRectF from(source.x(), image.height() - source.y() - source.height(), source.width(),
                    source.height());
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  // The origin moves to the destination's bottom edge before the y axis is turned over, so stored
  // row 0 lands at the bottom and later rows go upwards. Swapping the two calls would negate the y
  // offset.
  painter.translate(destination.x(), destination.y() + destination.height());
  painter.scale(1, -1);
  painter.drawImage(QRectF(0, 0, destination.width(), destination.height()), rows, from);
  painter.restore();
  return true;
}

bool DrawFitted(const CDibImage& image, QPainter& painter, const QRect& destination) {
  // The right and bottom edges are exclusive here, while QRect::right() and bottom() are one less
  // than left plus width and top plus height; hence the sums.
  view::PixelRect r{destination.left(), destination.top(), destination.left() + destination.width(),
                    destination.top() + destination.height()};
  image.FitRect(&r);
  return Draw(image, painter, QRect(r.left, r.top, r.right - r.left, r.bottom - r.top),
              QRect(0, 0, image.width(), image.height()));
}

bool CopyToClipboard(const CDibImage& image) {
  QImage upright = ToQImage(image);
  if (upright.isNull()) return false;
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return false;
  clipboard->setImage(upright);
  return true;
}

bool CaptureImage(CDibImage* out, const QImage& source, QRect area, int bit_count,
                  int x_pixels_per_metre, int y_pixels_per_metre) {
  if (out == nullptr) return false;
  // Clearing first means a refused area or bit count leaves an empty picture, not the previous
  // one.
  out->Clear();
  area = area.intersected(source.rect());
  if (area.isEmpty() || (bit_count != 1 && bit_count != 24 && bit_count != 32)) return false;
  // Converting to RGB32 lets the loop below read one QRgb per pixel whatever format the source
  // has.
  const QImage part = source.copy(area).convertToFormat(QImage::Format_RGB32);
  if (part.isNull() ||
      !out->Create(part.width(), part.height(), bit_count, x_pixels_per_metre, y_pixels_per_metre))
    return false;
  if (bit_count == 1) {
    out->set_table_color(0, {0, 0, 0});
    out->set_table_color(1, {255, 255, 255});
  }
  for (int y = 0; y < part.height(); ++y) {
    const QRgb* src = reinterpret_cast<const QRgb*>(part.constScanLine(y));
    std::uint8_t* row = out->stored_row(part.height() - 1 - y);
    for (int x = 0; x < part.width(); ++x) {
      const QRgb c = src[x];
      if (bit_count == 1) {
        // Light pixels are the background (1), dark ones what is drawn (0).
        if (qRed(c) + qGreen(c) + qBlue(c) >= 3 * 128) row[x / 8] |= 0x80 >> (x % 8);
      } else {
        std::uint8_t* p = row + x * (bit_count / 8);
        p[0] = qBlue(c), p[1] = qGreen(c), p[2] = qRed(c);
      }
    }
  }
  out->MakeColorTablePalette();
  return true;
}

bool CaptureWidget(CDibImage* out, QWidget* widget, QRect area, int bit_count,
                   int x_pixels_per_metre, int y_pixels_per_metre) {
  if (out == nullptr || widget == nullptr) return false;
  const QImage shown = widget->grab().toImage();
  // A null rectangle stands for the whole grab. Any other area counts in pixels of the grabbed
  // image, and an empty one is refused by CaptureImage.
  if (area.isNull()) area = shown.rect();
  return CaptureImage(out, shown, area, bit_count, x_pixels_per_metre, y_pixels_per_metre);
}

}  // namespace exchange::raster
