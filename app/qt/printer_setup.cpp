/*
 * Keeps the one Qt printer and the application's printer blocks in agreement. AppPrinter copies
 * stored blocks into the printer once; RunPrinterSetup goes the other way, turning the printer's
 * state after an accepted dialog back into blocks. Printer names are CP932 in the blocks and UTF-8
 * in Qt, so each direction converts them.
 */
#include "app/qt/printer_setup.h"

#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>

#include "app/orvane_app.h"
#include "app/printer_blocks.h"
#include "platform/cp932.h"
#include "text/qt/qt_font_list.h"
#include "view/print/qt/print_commands.h"

namespace {

void ApplySelection(const PrinterBlocks& blocks, QPrinter* printer) {
  const QString name = QString::fromStdString(platform::Cp932ToUtf8(PrinterDeviceName(blocks)));
  // A printer that is not installed here is left to Qt's default.
  if (!name.isEmpty() && !QPrinterInfo::printerInfo(name).isNull()) printer->setPrinterName(name);
  // A paper id of 0 or less, or one Qt has no size for, leaves the printer's page size as it was.
  if (const int paper = PrinterPaperId(blocks); paper > 0) {
    const QPageSize size(QPageSize::id(paper));
    if (size.isValid()) printer->setPageSize(size);
  }
  printer->setPageOrientation(PrinterLandscape(blocks) ? QPageLayout::Landscape
                                                       : QPageLayout::Portrait);
}

PrinterBlocks SelectionOf(const QPrinter& printer) {
  const QPageLayout layout = printer.pageLayout();
  // An invalid page size is stored as paper 0, which ApplySelection later takes as no paper
  // choice.
  return MakePrinterBlocks(platform::Utf8ToCp932(printer.printerName().toStdString()),
                           layout.pageSize().isValid() ? layout.pageSize().windowsId() : 0,
                           layout.orientation() == QPageLayout::Landscape);
}

}  // namespace

QPrinter& AppPrinter(COrvaneApp& app) {
  QPrinter& printer = view::print::ApplicationPrinter();
  static bool selection_applied = false;
  // The flag is set only once a selection exists, so an earlier call does not use up the single
  // chance to apply it. Afterwards the printer's own state stands and the blocks no longer
  // overwrite it.
  if (!selection_applied && app.printer()) {
    ApplySelection(*app.printer(), &printer);
    selection_applied = true;
  }
  return printer;
}

bool RunPrinterSetup(COrvaneApp& app, QWidget* parent) {
  QPrinter& printer = AppPrinter(app);
  if (!view::print::GetPrintDialogs().AskPrinterSetup(&printer, parent)) return false;
  view::print::NotePrinterPageChosen();
  // The faces offered follow the printer.
  text::BuildFontList();
  app.set_printer(SelectionOf(printer));
  if (app.settings.bLoadSavePrinter) app.SavePrinterSettings();
  return true;
}
