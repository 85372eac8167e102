// Looking at printed PDF pages with poppler's tools: the page box as
// pdfinfo reports it, the page rasterised by pdftoppm, and where the ink
// lies on it; and the paper of the drawings printed. A missing tool gives
// an empty answer, so the tests that need it fail.
#pragma once

#include <QtCore/QProcess>
#include <QtCore/QRect>
#include <QtCore/QRectF>
#include <QtCore/QRegularExpression>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>

#include <algorithm>

#include "document/page_settings.h"

namespace view::print::pdfcheck {

// Gives a drawing a paper of `width` x `height` mm at `scale` (paper
// millimetres per drawing unit) whose top-left corner is the drawing's
// (0, height / scale).
inline void PlacePaper(document::PageSettings* p, double width, double height, double scale) {
  p->drawing_scale = scale;
  p->paper_width = width;
  p->paper_height = height;
  p->paper_origin_x = 0;
  p->paper_origin_y = height / scale;
}

inline QString RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Page `page` (from 1) of `pdf` at `dpi` without anti-aliasing (every pixel
// of ink has its colour), written next to `base` (a path without an
// extension); null when pdftoppm is missing or fails.
inline QImage RasterisePage(const QString& pdf, const QString& base, int dpi, int page = 1) {
  const QString n = QString::number(page);
  RunTool("pdftoppm", {"-r", QString::number(dpi), "-aa", "no", "-aaVector", "no", "-png", "-f",
                       n, "-l", n, "-singlefile", pdf, base});
  return QImage(base + ".png");
}

// The page box of page 1 in points (width, height); empty without pdfinfo.
inline QSizeF PageSizePoints(const QString& pdf) {
  const QString info = RunTool("pdfinfo", {pdf});
  const QRegularExpressionMatch m =
      QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+) pts").match(info);
  if (!m.hasMatch()) return {};
  return QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
}

inline int PageCount(const QString& pdf) {
  const QRegularExpressionMatch m =
      QRegularExpression("Pages:\\s+(\\d+)\\n").match(RunTool("pdfinfo", {pdf}));
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The extent of the pixels darker than `threshold` inside `within` (the
// whole image when empty): left, top, right, bottom inclusive; empty when
// there are none.
inline QRect DarkBox(const QImage& image, QRect within = {}, int threshold = 128) {
  if (within.isEmpty()) within = image.rect();
  within &= image.rect();
  int l = within.right() + 1, t = within.bottom() + 1, r = -1, b = -1;
  for (int y = within.top(); y <= within.bottom(); ++y)
    for (int x = within.left(); x <= within.right(); ++x)
      if (qGray(image.pixel(x, y)) < threshold) {
        l = std::min(l, x), r = std::max(r, x);
        t = std::min(t, y), b = std::max(b, y);
      }
  return r < 0 ? QRect() : QRect(QPoint(l, t), QPoint(r, b));
}

// A print preview's picture read as a sheet: the sheet is its white area,
// the ink what is darker inside it more than `inset_mm` from its edges
// (past the dotted margin lines the preview draws); millimetres from the
// sheet's top-left corner for a sheet `sheet_width_mm` wide.
struct PreviewSheet {
  QRect sheet;                 // pixels of the picture; empty: no sheet
  double px_per_mm = 0;
  double height_mm = 0;
  QRectF ink_mm;               // empty: no ink
  double tolerance_mm = 0;     // half a millimetre, or a pixel and a half
};

inline PreviewSheet ReadPreviewSheet(const QImage& picture, double sheet_width_mm,
                                     double inset_mm = 15) {
  PreviewSheet out;
  int l = picture.width(), t = picture.height(), r = -1, b = -1;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixel(x, y) == qRgb(255, 255, 255)) {
        l = std::min(l, x), r = std::max(r, x);
        t = std::min(t, y), b = std::max(b, y);
      }
  if (r <= l) return out;
  out.sheet = QRect(QPoint(l, t), QPoint(r, b));
  out.px_per_mm = out.sheet.width() / sheet_width_mm;
  out.height_mm = out.sheet.height() / out.px_per_mm;
  out.tolerance_mm = std::max(0.5, 1.5 / out.px_per_mm);
  const int inset = static_cast<int>(inset_mm * out.px_per_mm);
  const QRect ink = DarkBox(picture, out.sheet.adjusted(inset, inset, -inset, -inset));
  if (ink.isEmpty()) return out;
  out.ink_mm = QRectF(QPointF((ink.left() - l) / out.px_per_mm, (ink.top() - t) / out.px_per_mm),
                      QPointF((ink.right() - l) / out.px_per_mm, (ink.bottom() - t) / out.px_per_mm));
  return out;
}

}  // namespace view::print::pdfcheck
