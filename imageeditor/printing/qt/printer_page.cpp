/*
 * Reads a printer's paper and printable rectangles once, in device pixels rounded to whole
 * numbers, and keeps the gap between their top-left corners as the offsets; at 300 dpi a 5 mm left
 * margin gives offset_x 59.
 */
#include "imageeditor/printing/qt/printer_page.h"

#include <QtCore/QLocale>
#include <QtPrintSupport/QPrinter>

namespace imageeditor {

bool LocaleUsesInches() { return QLocale().measurementSystem() == QLocale::ImperialUSSystem; }

PrinterPage PrinterPageOf(const QPrinter& printer) {
  const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
  const QRect page = printer.pageRect(QPrinter::DevicePixel).toRect();
  PrinterPage p;
  p.printable_width = page.width();
  p.printable_height = page.height();
  p.dpi_x = printer.logicalDpiX();
  p.dpi_y = printer.logicalDpiY();
  p.physical_width = paper.width();
  p.physical_height = paper.height();
  p.offset_x = page.left() - paper.left();
  p.offset_y = page.top() - paper.top();
  return p;
}

}  // namespace imageeditor
