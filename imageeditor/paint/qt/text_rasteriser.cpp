/*
 * Measures and draws text with Qt fonts and hands the drawing back as an 8-bit image with glyphs
 * at 255 on 0. Measure and Draw build the font and the alignment flags with the same two helpers,
 * so that the measured box and the drawn text agree.
 */
#include "imageeditor/paint/qt/text_rasteriser.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include "imageeditor/view/qt/draw_text_dialog.h"
#include "platform/qt/program_main.h"

namespace imageeditor::paint {
namespace {

QFont FontOf(const TextFont& font) {
  QFont f(platform::FontFamilyFor(QString::fromStdString(font.face_name)));
  // The sign of the height is dropped, so -16 and 16 both give 16 pixels; 0 becomes 1, as Qt needs
  // a size above 0.
  f.setPixelSize(std::max(1, std::abs(font.height)));
  f.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight, 1, 1000)));
  f.setItalic(font.italic);
  f.setUnderline(font.underline);
  f.setStyleStrategy(QFont::NoAntialias);
  return f;
}

int AlignmentFlags(int alignment) {
  switch (alignment) {
    case 1: return Qt::AlignHCenter | Qt::AlignTop;
    case 2: return Qt::AlignRight | Qt::AlignTop;
    default: return Qt::AlignLeft | Qt::AlignTop;
  }
}

}  // namespace

bool QtTextRasteriser::Measure(const TextFont& font, const std::string& text, int alignment,
                               int* width, int* height, int* overhang) {
  const QFontMetrics metrics(FontOf(font));
  // The empty rectangle sets no limit, so the box grows to the text's own size.
  const QRect box = metrics.boundingRect(QRect(0, 0, 0, 0),
                                         AlignmentFlags(alignment) | Qt::TextExpandTabs,
                                         QString::fromStdString(text));
  *width = box.width();
  *height = box.height();
  *overhang = metrics.maxWidth() / 2;
  return box.width() > 0 && box.height() > 0;
}

Status QtTextRasteriser::Draw(const TextFont& font, const std::string& text, int alignment,
                              int box_width, int box_height, int surface_width,
                              int surface_height, HDIB* mask) {
  QImage surface(surface_width, surface_height, QImage::Format_Grayscale8);
  if (surface.isNull()) return kBadArgument;
  surface.fill(0);
  {
    // The painter has to be gone before the pixels are read, hence the block.
    QPainter painter(&surface);
    painter.setFont(FontOf(font));
    painter.setPen(Qt::white);
    // Text is aligned within the box, but glyphs that reach past it are still drawn as far as the
    // surface goes.
    painter.drawText(QRect(0, 0, box_width, box_height),
                     AlignmentFlags(alignment) | Qt::TextExpandTabs | Qt::TextDontClip,
                     QString::fromStdString(text));
  }
  HDIB grey;
  const Status status = CreateDIB(&grey, surface_width, surface_height, 8, true, 0, 0, 0);
  if (Failed(status)) return status;
  DibAccess out(grey);
  // Copied row by row, since the two images may pad their rows differently.
  for (int y = 0; y < surface_height; ++y)
    std::memcpy(out.row(y), surface.constScanLine(y), surface_width);
  *mask = std::move(grey);
  return kOk;
}

bool QtTextToolHost::AskText(DrawTextSettings* settings) {
  return AskDrawText(parent_, profile_, settings);
}

}  // namespace imageeditor::paint
