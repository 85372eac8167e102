#include "view/print/qt/print_commands.h"

#include <QtGui/QPageSize>
#include <QtPrintSupport/QPageSetupDialog>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrintPreviewWidget>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <memory>

#include "document/orvane_doc.h"
#include "platform/messages.h"
#include "platform/qt/screen_fit.h"
#include "platform/user_services.h"

namespace view::print {
namespace {

PrintDialogs* g_dialogs = nullptr;

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

void Tell(int message, int value = -1) {
  std::string text(platform::MessageText(message));
  if (value >= 0) {
    const std::size_t at = text.find("%d");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(value));
  }
  platform::UserServices().MessageBox(text, "", platform::kMbOk | platform::kMbIconExclamation);
}

// The drawing's own print settings turn the print by 90 degrees.
bool PrintsTurned(const DrawingToPrint& d) {
  return d.sources.settings != nullptr && d.sources.settings->print.rotate90 != 0;
}

PrintOptions OptionsOf(const DrawingToPrint& d, bool preview) {
  PrintOptions o;
  o.preview = preview;
  o.raster = d.raster_wanted;
  o.raster_settings = d.raster;
  return o;
}

// The cell side of a Z-buffer print when the memory budget made its cells
// coarser than the setting asks; 0 when it took the setting.
int GrownZBufferCell(const DrawingToPrint& d, const PrintJobInput& input, QPrinter& printer) {
  const PrintSources& s = d.sources;
  if (d.raster_wanted || !s.display3d.zbuffer || !s.display3d.print_zbuffer ||
      d.view.m_nProjection == kPlan2D)
    return 0;
  const PrintJob job = PlanPrintJob(input, PageDeviceOf(printer));
  if (!job.ok) return 0;
  const int cell = ZBufferPrintCell(s.zbuffer_cell, static_cast<int>(job.transform.m_ScrWidth),
                                    static_cast<int>(job.transform.m_ScrHeight), s.zbuffer_budget);
  return cell > std::max(s.zbuffer_cell, 1) ? cell : 0;
}

}  // namespace

bool QtPrintDialogs::AskPrint(QPrinter* printer, QWidget* parent) {
  QPrintDialog dialog(printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

bool QtPrintDialogs::AskPrinterSetup(QPrinter* printer, QWidget* parent) {
  QPageSetupDialog dialog(printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

PrintDialogs& GetPrintDialogs() {
  static QtPrintDialogs qt_dialogs;
  return g_dialogs != nullptr ? *g_dialogs : qt_dialogs;
}

void SetPrintDialogs(PrintDialogs* dialogs) { g_dialogs = dialogs; }

QPrinter& ApplicationPrinter() {
  static QPrinter printer(QPrinter::HighResolution);
  return printer;
}

namespace {
bool g_page_chosen = false;
}  // namespace

void NotePrinterPageChosen(bool chosen) { g_page_chosen = chosen; }

void FitPdfPageToPaper(const document::PageSettings& paper, bool turned, QPrinter* printer) {
  if (g_page_chosen || printer->outputFormat() != QPrinter::PdfFormat) return;
  const QPageLayout current = printer->pageLayout();
  const double across = turned ? paper.paper_height : paper.paper_width;
  const double down = turned ? paper.paper_width : paper.paper_height;
  const QPageLayout fitted =
      PageLayoutOfPaper(across, down, current.margins(QPageLayout::Millimeter));
  printer->setPageSize(fitted.pageSize());
  printer->setPageOrientation(fitted.orientation());
}

namespace {

// Qt's print dialog lists only the standard pages of a PDF file: a page of
// a size of its own (a free paper, B0 of 1456 x 1028 mm) comes back from it
// as a standard page nobody chose, and the print would be cut to it. The
// page given to the dialog is put back.
void KeepPageTheDialogCannotList(const QPageLayout& offered, QPrinter* printer) {
  if (printer->outputFormat() != QPrinter::PdfFormat || offered.pageSize().id() != QPageSize::Custom)
    return;
  if (printer->pageLayout().pageSize().isEquivalentTo(offered.pageSize())) return;
  printer->setPageSize(offered.pageSize());
  printer->setPageOrientation(offered.orientation());
}

}  // namespace

PrintResult PrintDrawing(const DrawingToPrint& drawing, QPrinter& printer, bool ask,
                         QWidget* parent) {
  const document::PageSettings& paper = drawing.sources.doc->page_settings();
  const bool turned = PrintsTurned(drawing);
  const bool was_pdf = printer.outputFormat() == QPrinter::PdfFormat;
  FitPdfPageToPaper(paper, turned, &printer);
  const QPageLayout offered = printer.pageLayout();
  if (ask && !GetPrintDialogs().AskPrint(&printer, parent)) return {};
  // A PDF file chosen in the dialog instead of a printer: its page has not
  // been shown yet, so it is the drawing's paper.
  if (!was_pdf) FitPdfPageToPaper(paper, turned, &printer);
  else if (ask) KeepPageTheDialogCannotList(offered, &printer);
  const PrintJobInput input =
      MakePrintJobInput(*drawing.sources.doc, *drawing.sources.settings, drawing.view);
  RasterReport report;
  PrintResult result;
  PrintOptions options = OptionsOf(drawing, false);
  // The printer leaves the choice of pages to the program: only the pages
  // (tiles) the dialog's range names are printed. A print without the
  // dialog (a list of drawings) prints every page, whatever range the last
  // dialog left on the printer.
  if (ask && printer.printRange() == QPrinter::PageRange) options.pages = printer.pageRanges();
  if (printer.outputFormat() == QPrinter::PdfFormat) {
    // A PDF file is made whole in memory first: a file that cannot be
    // written is told, and a good file is never replaced by half a page.
    // Nothing after the program orders the pages of a file it writes
    // itself: the dialog's reverse order is honoured here (a printer's
    // spooler is handed the order by the printer instead).
    options.last_page_first = ask && printer.pageOrder() == QPrinter::LastPageFirst;
    const std::string path = printer.outputFileName().toStdString();
    if (path.empty()) result.error = "no file to print to";
    else
      result = PrintToPdf(path, printer.pageLayout(), printer.resolution(), input,
                          drawing.sources, options, &report);
  } else {
    result = PrintToDevice(&printer, PlanPrintJob(input, PageDeviceOf(printer)), drawing.sources,
                           options, &report);
  }
  if (!result.ok) {
    Tell(kMsgPrintNotStarted);
    return result;
  }
  if (report.failed) Tell(kMsgRasterImageFailed);
  else if (report.magnify_grew) Tell(kMsgRasterMagnified, report.magnify * report.magnify);
  // Z-buffer cells made coarser by the memory budget are told as a coarser
  // page image is.
  if (const int cell = GrownZBufferCell(drawing, input, printer)) Tell(kMsgRasterMagnified, cell * cell);
  return result;
}

namespace {

PreviewPages PagesOf(DrawingToPrint drawing) {
  PreviewPages pages;
  pages.paint = [drawing](QPrinter* printer) {
    const PrintJob job = PlanPrintJob(
        MakePrintJobInput(*drawing.sources.doc, *drawing.sources.settings, drawing.view),
        PageDeviceOf(*printer));
    // An image that cannot be made is told in the preview too; a coarser
    // image than asked is not.
    RasterReport report;
    const PrintResult r =
        PrintToDevice(printer, job, drawing.sources, OptionsOf(drawing, true), &report);
    if (report.failed) Tell(kMsgRasterImageFailed);
    return r.pages;
  };
  pages.print = [drawing](QPrinter& printer, QWidget* parent) {
    PrintDrawing(drawing, printer, true, parent);
  };
  // A print turned by the settings is on the paper turned.
  pages.fit_page = [drawing](QPrinter* printer) {
    FitPdfPageToPaper(drawing.sources.doc->page_settings(), PrintsTurned(drawing), printer);
  };
  return pages;
}

}  // namespace

PrintPreviewDialog::PrintPreviewDialog(DrawingToPrint drawing, QPrinter* printer,
                                       std::function<bool()> settings, QWidget* parent)
    : PrintPreviewDialog(PagesOf(std::move(drawing)), printer, std::move(settings), parent) {}

PrintPreviewDialog::PrintPreviewDialog(PreviewPages pages, QPrinter* printer,
                                       std::function<bool()> settings, QWidget* parent)
    : QDialog(parent), pages_(std::move(pages)), printer_(printer),
      settings_(std::move(settings)) {
  setWindowTitle(Text("印刷プレビュー"));
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  const std::pair<int, const char*> captions[] = {
      {kPrint, "印刷(&P)..."},  {kSettings, "設定(&S)..."}, {kNext, "次ﾍﾟｰｼﾞ(&N)"},
      {kPrevious, "前ﾍﾟｰｼﾞ(&V)"}, {kZoomIn, "ｽﾞｰﾑｲﾝ(&I)"},  {kZoomOut, "ｽﾞｰﾑｱｳﾄ(&O)"},
      {kClose, "閉じる(&C)"},
  };
  for (const auto& [id, caption] : captions) {
    auto* b = new QPushButton(Text(caption), this);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, id = id] { Pressed(id); });
    bar->addWidget(b);
    buttons_.emplace_back(id, b);
  }
  button(kSettings)->setEnabled(static_cast<bool>(settings_));
  bar->addStretch();
  layout->addLayout(bar);
  preview_ = new QPrintPreviewWidget(printer_, this);
  connect(preview_, &QPrintPreviewWidget::paintRequested, this, &PrintPreviewDialog::PaintPages);
  layout->addWidget(preview_, 1);
  platform::ResizeWithinScreen(this, QSize(900, 700));
}

QPushButton* PrintPreviewDialog::button(int id) const {
  for (const auto& [i, b] : buttons_)
    if (i == id) return b;
  return nullptr;
}

void PrintPreviewDialog::Restart() {
  if (pages_.fit_page) pages_.fit_page(printer_);
  preview_->updatePreview();
}

void PrintPreviewDialog::PaintPages(QPrinter* printer) {
  page_count_ = pages_.paint ? pages_.paint(printer) : 0;
}

bool RunPrintPreview(const DrawingToPrint& drawing, QPrinter* printer,
                     std::function<bool()> settings, QWidget* parent) {
  FitPdfPageToPaper(drawing.sources.doc->page_settings(), PrintsTurned(drawing), printer);
  const PrintJob job = PlanPrintJob(
      MakePrintJobInput(*drawing.sources.doc, *drawing.sources.settings, drawing.view),
      PageDeviceOf(*printer));
  if (!job.ok) {
    Tell(kMsgCommandFailed);
    return false;
  }
  PrintPreviewDialog preview(drawing, printer, std::move(settings), parent);
  preview.exec();
  return true;
}

void PrintPreviewDialog::Pressed(int id) {
  switch (id) {
    case kPrint:
      if (pages_.print) pages_.print(*printer_, this);
      return;
    case kSettings:
      if (settings_ && settings_()) Restart();
      return;
    case kNext:
      preview_->setCurrentPage(preview_->currentPage() + 1);
      return;
    case kPrevious:
      preview_->setCurrentPage(preview_->currentPage() - 1);
      return;
    case kZoomIn:
      preview_->zoomIn();
      return;
    case kZoomOut:
      preview_->zoomOut();
      return;
    default:
      accept();
  }
}

}  // namespace view::print
