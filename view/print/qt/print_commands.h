// File > Print (with and without the print dialog), the print preview and
// the printer setup, on the application's printer. The dialogs sit behind
// an interface so that tests and unattended runs never wait on one.
#pragma once

#include <QtWidgets/QDialog>

#include <functional>
#include <string>

#include "view/print/print_pages.h"
#include "view/print/qt/print_output.h"

class QPrinter;
class QPrintPreviewWidget;

namespace document {
struct PageSettings;
}
class QPushButton;

namespace view::print {

class PrintDialogs {
 public:
  virtual ~PrintDialogs() = default;
  // The print dialog before printing; false when cancelled.
  virtual bool AskPrint(QPrinter* printer, QWidget* parent) = 0;
  // The printer setup (57606); false when cancelled.
  virtual bool AskPrinterSetup(QPrinter* printer, QWidget* parent) = 0;
};

// Qt's print dialogs.
class QtPrintDialogs : public PrintDialogs {
 public:
  bool AskPrint(QPrinter* printer, QWidget* parent) override;
  bool AskPrinterSetup(QPrinter* printer, QWidget* parent) override;
};

// The dialogs in use (Qt's unless set); null puts Qt's back.
PrintDialogs& GetPrintDialogs();
void SetPrintDialogs(PrintDialogs* dialogs);
// The application's printer, one for the whole run.
QPrinter& ApplicationPrinter();

// A drawing as one of its views prints it.
struct DrawingToPrint {
  PrintSources sources;
  ViewTransform view;
  RasterSettings raster;
  bool raster_wanted = false;
};

// Messages of printing.
inline constexpr int kMsgRasterImageFailed = 40290;
inline constexpr int kMsgRasterMagnified = 40292;
inline constexpr int kMsgCommandFailed = 61705;
inline constexpr int kMsgPrintNotStarted = 61702;

// A printer that writes a PDF file takes the drawing's paper as its page
// (size and orientation; its margins stay) until the user chooses a page in
// the printer setup; a real printer keeps the paper chosen for it. A print
// `turned` by 90 degrees takes the paper turned: upright for a wide sheet.
void FitPdfPageToPaper(const document::PageSettings& paper, bool turned, QPrinter* printer);
// The printer setup was answered with OK: its page holds from now on
// (false forgets that, for tests).
void NotePrinterPageChosen(bool chosen = true);

// Prints on `printer`, after its dialog when `ask` (57607) or straight away
// (57608). A cancelled dialog prints nothing and is no error (ok false,
// error empty). A job that cannot start or be written (no page, a PDF file
// that cannot be written) shows message 61702 and reports nothing printed.
// Raster images that cannot be made print directly with message 40290; a
// coarser image than asked is reported by 40292.
PrintResult PrintDrawing(const DrawingToPrint& drawing, QPrinter& printer, bool ask,
                         QWidget* parent = nullptr);

// What a preview shows: `paint` paints the pages on the preview's printer
// and answers their number; `print` prints them after the print dialog;
// `fit_page` (when set) gives the printer the page the pages are printed on
// again when the settings changed, before they are painted again.
struct PreviewPages {
  std::function<int(QPrinter* printer)> paint;
  std::function<void(QPrinter& printer, QWidget* parent)> print;
  std::function<void(QPrinter* printer)> fit_page;
};

// The print preview: the pages on the printer's paper with the bar of
// "印刷(&P)...", "設定(&S)...", "次ﾍﾟｰｼﾞ(&N)", "前ﾍﾟｰｼﾞ(&V)", "ｽﾞｰﾑｲﾝ(&I)",
// "ｽﾞｰﾑｱｳﾄ(&O)" and "閉じる(&C)". The settings button runs `settings` and
// shows the pages again when it returns true; without `settings` it is
// greyed.
class PrintPreviewDialog : public QDialog {
  Q_OBJECT

 public:
  // A drawing's pages.
  PrintPreviewDialog(DrawingToPrint drawing, QPrinter* printer, std::function<bool()> settings,
                     QWidget* parent = nullptr);
  // Pages of any other kind (a rendered picture).
  PrintPreviewDialog(PreviewPages pages, QPrinter* printer, std::function<bool()> settings,
                     QWidget* parent = nullptr);

  QPrintPreviewWidget* preview() const { return preview_; }
  QPushButton* button(int id) const;
  int page_count() const { return page_count_; }
  // Plans the job again from the drawing (after its settings changed).
  void Restart();

  // Command ids of the bar's buttons.
  static constexpr int kPrint = 58116, kSettings = 32967, kNext = 58114, kPrevious = 58115,
                       kZoomIn = 58117, kZoomOut = 58118, kClose = 58112;

 private:
  void PaintPages(QPrinter* printer);
  void Pressed(int id);
  PreviewPages pages_;
  QPrinter* printer_;
  std::function<bool()> settings_;
  QPrintPreviewWidget* preview_ = nullptr;
  std::vector<std::pair<int, QPushButton*>> buttons_;
  int page_count_ = 0;
};

// Runs the preview until it is closed. When the job cannot start on the
// printer's page (nothing to print, no room inside the margins) message
// 61705 is shown instead and the result is false.
bool RunPrintPreview(const DrawingToPrint& drawing, QPrinter* printer,
                     std::function<bool()> settings, QWidget* parent = nullptr);

}  // namespace view::print
