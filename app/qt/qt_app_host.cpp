#include "app/qt/qt_app_host.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <QtGui/QScreen>
#include <QtPrintSupport/QPrinterInfo>
#include <QtWidgets/QWidget>

#include "app/printer_blocks.h"
#include "platform/cp932.h"

ColorValue QtAppHost::SystemWindowColor() const {
  QColor color = QGuiApplication::palette().color(QPalette::Base);
  return Rgb(color.red(), color.green(), color.blue());
}

ScreenMetrics QtAppHost::Screen() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  QSize size = screen->size() * screen->devicePixelRatio();
  return {size.width(), size.height(), screen->depth()};
}

ScreenRect QtAppHost::WorkArea() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return AppHost::WorkArea();
  QRect area = screen->availableGeometry();
  return {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
}

std::string QtAppHost::ProgramFilePath() const {
  return QCoreApplication::applicationFilePath().toStdString();
}

void QtAppHost::RepaintMainFrame() {
  if (main_window_) main_window_->update();
}

std::optional<PrinterBlocks> QtAppHost::DefaultPrinter() const {
  const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
  if (printer.isNull() || printer.printerName().isEmpty()) return std::nullopt;
  const QPageSize paper = printer.defaultPageSize();
  return MakePrinterBlocks(platform::Utf8ToCp932(printer.printerName().toStdString()),
                           paper.isValid() ? paper.windowsId() : 0, false);
}
