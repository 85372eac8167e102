/*
 * Prints and previews one image by way of the stored page setup. SilentImagePageSetup reads the
 * "PageSetup" keys, fits them to the printer's current paper and writes them back; ImagePrintRect
 * later reads the same keys and turns them into pixels for DrawImagePage. The settings carry the
 * placement from one to the other, so the fit has to come before a page is painted.
 * RunImagePageSetup changes both the keys and the printer's paper, but only after OK.
 */
#include "imageeditor/printing/qt/image_printing.h"

#include <algorithm>

#include <QtGui/QPainter>
#include <QtPrintSupport/QPrintPreviewDialog>
#include <QtPrintSupport/QPrinter>
#include <QtPrintSupport/QPrinterInfo>
#include <QtWidgets/QToolBar>

#include "imageeditor/printing/qt/printer_page.h"
#include "imageeditor/printing/qt/page_setup_dialog.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace imageeditor {

bool HasPdfOutput() {
#if QT_CONFIG(pdf)
  return true;
#else
  return false;
#endif
}

bool CheckDefaultPrinter(bool pdf_output) {
  const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
  if (!printer.isNull() && !printer.printerName().isEmpty()) return true;
  // The print dialog then offers the PDF file, and the preview and the page
  // setup show its paper.
  if (pdf_output) return true;
  platform::UserServices().MessageBox(kMsgNoDefaultPrinter, "", platform::kMbOk | platform::kMbIconInformation);
  return false;
}

PagePlacement SilentImagePageSetup(platform::Profile& settings, const QPrinter& printer, std::uint32_t width,
                                   std::uint32_t height) {
  PagePlacement p;
  // The paper comes first: ReadPageSetup raises the left and top margins to the minimums that this
  // call puts in `p`.
  PaperOfLayout(printer.pageLayout(), LocaleUsesInches(), &p);
  ReadPageSetup(settings, p);
  // As the dialog does on opening: the stored size as if typed, then placed.
  const double unit = p.us_units ? 1000.0 : 100.0;
  const double typed_width = p.width / unit, typed_height = p.height / unit;
  UpdateImagePlacement(p, width, height, true, true, true, &typed_width, &typed_height);
  WritePageSetup(settings, p);
  return p;
}

bool RunImagePageSetup(QWidget* parent, platform::Profile& settings, QPrinter& printer, const QImage& image) {
  PagePlacement p;
  PaperOfLayout(printer.pageLayout(), LocaleUsesInches(), &p);
  ReadPageSetup(settings, p);
  std::uint32_t w = 0, h = 0;
  PageSampleSize(static_cast<std::uint32_t>(std::max(image.width(), 1)),
                 static_cast<std::uint32_t>(std::max(image.height(), 1)), &w, &h);
  const QImage sample = image.isNull() ? QImage()
                                       : image.scaled(static_cast<int>(w), static_cast<int>(h), Qt::IgnoreAspectRatio,
                                                      Qt::SmoothTransformation);
  CPageSetupDlg dialog(printer.pageLayout(), p, sample, static_cast<std::uint32_t>(image.width()),
                       static_cast<std::uint32_t>(image.height()), p.us_units, parent);
  const bool ok = dialog.exec() == QDialog::Accepted;
  if (!ok) return false;
  // Starts from the printer's own layout and replaces just the paper size and the orientation, so
  // the rest of it is not taken from the dialog.
  QPageLayout layout = printer.pageLayout();
  layout.setPageSize(dialog.page_layout().pageSize());
  layout.setOrientation(dialog.page_layout().orientation());
  printer.setPageLayout(layout);
  WritePageSetup(settings, dialog.placement());
  return true;
}

// Works in 64 bits so that large stored lengths times the resolution don't overflow. With 1000
// units to the inch at 600 dpi, a Left of 500 gives 300 pixels; a physical offset of 100 leaves x
// = 200, and an offset of 400 gives 0.
QRect ImagePrintRect(const platform::Profile& settings, const QPrinter& printer) {
  const PrinterPage page = PrinterPageOf(printer);
  const std::int64_t u = MarginUnitsPerInch(LocaleUsesInches());
  const std::int64_t left = settings.GetInt("PageSetup", "Left", 0);
  const std::int64_t top = settings.GetInt("PageSetup", "Top", 0);
  const std::int64_t width = settings.GetInt("PageSetup", "Width", 3000);
  const std::int64_t height = settings.GetInt("PageSetup", "Height", 3000);
  const int x = std::max<std::int64_t>(0, left * page.dpi_x / u - page.offset_x);
  const int y = std::max<std::int64_t>(0, top * page.dpi_y / u - page.offset_y);
  return QRect(x, y, static_cast<int>(width * page.dpi_x / u), static_cast<int>(height * page.dpi_y / u));
}

void DrawImagePage(QPainter& painter, const QPrinter& printer, const QImage& image,
                   const platform::Profile& settings) {
  if (image.isNull()) return;
  painter.drawImage(ImagePrintRect(settings, printer), image);
}

Status PrintImage(QPrinter& printer, const QImage& image, platform::Profile& settings,
                  const ImagePrintJob& job) {
  SilentImagePageSetup(settings, printer, static_cast<std::uint32_t>(image.width()),
                       static_cast<std::uint32_t>(image.height()));
  printer.setDocName(QString::fromStdString(PrintJobTitle(job.title)));
  QPainter painter;
  if (!painter.begin(&printer)) return kPrintNotStarted;
  if (job.progress) job.progress(25);
  if (job.cancelled && job.cancelled()) {
    // The job is aborted while the painter is still active, because ending the painter first would
    // finish the page and let the job go out.
    printer.abort();
    painter.end();
    return kCancelled;
  }
  DrawImagePage(painter, printer, image, settings);
  if (job.progress) job.progress(75);
  if (job.cancelled && job.cancelled()) {
    printer.abort();
    painter.end();
    return kCancelled;
  }
  painter.end();
  if (job.progress) job.progress(100);
  return kOk;
}

void RunPrintPreview(QWidget* parent, QPrinter& printer, const std::function<void(QPrinter&)>& paint,
                     const std::function<void()>& page_setup) {
  for (bool again = true; again;) {
    again = false;
    // A new dialog for each round, so the preview is laid out afresh with the paper and placement
    // that the page setup left.
    QPrintPreviewDialog preview(&printer, parent);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&paint](QPrinter* target) { paint(*target); });
    if (page_setup) {
      if (auto* bar = preview.findChild<QToolBar*>()) {
        QAction* setup = bar->addAction(QStringLiteral("設定(&S)..."));
        setup->setObjectName(QStringLiteral("page_setup"));
        // Closes the preview and notes the wish; the page setup runs after exec() returns, so the
        // two modal dialogs don't stand on top of each other.
        QObject::connect(setup, &QAction::triggered, &preview, [&preview, &again] {
          again = true;
          preview.reject();
        });
      }
    }
    preview.exec();
    if (again) page_setup();
  }
}

void PreviewImage(QWidget* parent, QPrinter& printer, const QImage& image, platform::Profile& settings) {
  const auto fit = [&] {
    SilentImagePageSetup(settings, printer, static_cast<std::uint32_t>(image.width()),
                         static_cast<std::uint32_t>(image.height()));
  };
  fit();
  RunPrintPreview(
      parent, printer,
      [&](QPrinter& target) {
        QPainter painter(&target);
        DrawImagePage(painter, target, image, settings);
      },
      [&] {
        RunImagePageSetup(parent, settings, printer, image);
        // After OK the new placement is fitted and stored again for the paper now in the printer;
        // after Cancel the fit repeats on the keys as they were.
        fit();
      });
}

}  // namespace imageeditor
