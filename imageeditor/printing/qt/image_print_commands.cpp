/*
 * Runs the four print commands of the image window on a document. A command first has to pass the
 * checks for an idle document with an image, for a printer and for a picture Qt can read; page
 * setup and preview then return directly. The two print commands mark the document busy, report
 * through the caller's callbacks and hand PrintImage a cancel test that polls the event loop for
 * Esc.
 */
#include "imageeditor/printing/qt/image_print_commands.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>

#include "imageeditor/printing/qt/image_printing.h"
#include "imageeditor/qrx_doc.h"
#include "platform/settings_store.h"
#include "ui/qt/qt_canvas.h"

namespace imageeditor {

namespace {

// Notes an Esc pressed anywhere in the program while a print job runs.
class EscWatch : public QObject {
 public:
  EscWatch() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
  }
  ~EscWatch() override {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
  }
  // Runs waiting events first, because the job holds up the event loop and a key press would
  // otherwise stay queued. Once set, the flag stays set for the life of the watch.
  bool pressed() {
    QCoreApplication::processEvents();
    return pressed_;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      pressed_ = true;
      // Swallowed, so the Esc that stops the job doesn't also close a dialog or window.
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool pressed_ = false;
};

QImage DocumentPicture(const CQRXDoc& doc) { return ui::DibToImage(doc.image.data(), doc.image.size()); }

bool PrinterReady(const ImagePrintCommands& services) {
  return services.check_printer ? services.check_printer() : CheckDefaultPrinter();
}

}  // namespace

QPrinter& ApplicationPrinter() {
  // Kept by pointer and not deleted, so no QPrinter destructor runs among the static objects after
  // the application object has gone.
  static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
  return *printer;
}

bool IsImagePrintCommand(int id) {
  return id == kCmdImagePageSetup || id == kCmdImagePrint || id == kCmdImagePrintDirect ||
         id == kCmdImagePrintPreview;
}

bool ImagePrintCommandEnabled(int id, const CQRXDoc& doc) {
  return IsImagePrintCommand(id) && !doc.image.empty() && !doc.IsBusy();
}

bool RunImagePrintCommand(int id, CQRXDoc& doc, platform::Profile& settings, QPrinter& printer,
                          const ImagePrintCommands& services) {
  if (!ImagePrintCommandEnabled(id, doc) || !PrinterReady(services)) return false;
  const QImage picture = DocumentPicture(doc);
  if (picture.isNull()) return false;
  switch (id) {
    case kCmdImagePageSetup:
      return RunImagePageSetup(services.parent, settings, printer, picture);
    case kCmdImagePrintPreview:
      PreviewImage(services.parent, printer, picture, settings);
      return true;
    default:
      break;
  }
  if (id == kCmdImagePrint) {
    if (services.print_dialog) {
      if (!services.print_dialog(printer)) return false;
    } else {
      // One image on one page: no page range to choose.
      QPrintDialog dialog(&printer, services.parent);
      dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
      if (dialog.exec() != QDialog::Accepted) return false;
    }
  }
  // The document stays with its window while the job runs.
  doc.RaiseBusy();
  EscWatch esc;
  ImagePrintJob job;
  job.title = doc.title;
  job.cancelled = [&esc] { return esc.pressed(); };
  job.progress = services.progress;
  if (services.status_text) services.status_text("印刷しています - " + doc.title);
  const Status status = PrintImage(printer, picture, settings, job);
  if (services.status_text) services.status_text(std::string());
  doc.LowerBusy();
  // A cancelled job gives false without a message; a printer that did not start is reported as
  // well.
  if (StatusCodeOf(status) == kPrintNotStarted) ReportError(status);
  return status == kOk;
}

}  // namespace imageeditor
