#include "app/qt/print_lists.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>

#include "app/orvane_app.h"
#include "app/qt/drawing_pictures.h"
#include "app/qt/main_window.h"
#include "app/qt/printer_setup.h"
#include "document/orvane_doc.h"
#include "fileio/document_file.h"
#include "fileio/drawing_documents.h"
#include "fileio/page_fields.h"
#include "platform/atomic_file.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "view/print/print_list.h"
#include "view/print/qt/print_commands.h"
#include "view/qt/drawing_view.h"

namespace {

constexpr int kMsgListFilter = 40540, kMsgListOpenFailed = 40541, kMsgStop = 40542,
              kMsgClose = 40543, kMsgNotTxtOrJlk = 40549;

QString Message(int id) { return QString::fromUtf8(std::string(platform::MessageText(id)).c_str()); }

view::DrawingView* FirstViewOf(QWidget* root, const document::COrvaneDoc* doc) {
  for (view::DrawingView* v : root->findChildren<view::DrawingView*>())
    if (&v->document() == doc) return v;
  return nullptr;
}

// The progress window: the log and the stop button, which reads
// "閉じる" once the list is done.
class PrintListWindow : public QDialog {
 public:
  explicit PrintListWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8("連続印刷情報"));
    auto* layout = new QVBoxLayout(this);
    log_ = new QPlainTextEdit(this);
    log_->setReadOnly(true);
    layout->addWidget(log_);
    button_ = new QPushButton(this);
    layout->addWidget(button_);
    connect(button_, &QPushButton::clicked, this, [this] {
      stop = true;
      hide();
    });
  }
  void Begin() {
    stop = false;
    log_->clear();
    button_->setText(Message(kMsgStop));
    show();
  }
  void End() { button_->setText(Message(kMsgClose)); }
  void SetLog(const std::string& text) {
    log_->setPlainText(QString::fromStdString(text));
    log_->verticalScrollBar()->setValue(log_->verticalScrollBar()->maximum());
  }
  bool stop = false;

 private:
  QPlainTextEdit* log_;
  QPushButton* button_;
};

// A batch printed to a PDF file writes one file per drawing, named after
// the file chosen and the drawing ("plans-kitchen.pdf"), so that no
// drawing's pages replace another's; a printer is left as it is. Drawings
// of one name from other folders in the same batch are numbered
// ("plans-kitchen-2.pdf"): `taken` holds the names the batch wrote.
class BatchOutputFile {
 public:
  BatchOutputFile(QPrinter& printer, const fileio::DrawingFileState& state, std::set<QString>* taken)
      : printer_(printer), chosen_(printer.outputFileName()) {
    if (printer.outputFormat() != QPrinter::PdfFormat || chosen_.isEmpty()) return;
    const QFileInfo chosen(chosen_);
    const QString drawing = state.path.empty()
                                ? QString::fromStdString(state.title)
                                : QFileInfo(QString::fromStdString(state.path)).completeBaseName();
    const QString stem =
        chosen.dir().filePath(chosen.completeBaseName() + QLatin1Char('-') + drawing);
    QString name = stem + ".pdf";
    for (int n = 2; !taken->insert(name).second; ++n)
      name = stem + QLatin1Char('-') + QString::number(n) + ".pdf";
    printer.setOutputFileName(name);
  }
  ~BatchOutputFile() { printer_.setOutputFileName(chosen_); }
  BatchOutputFile(const BatchOutputFile&) = delete;
  BatchOutputFile& operator=(const BatchOutputFile&) = delete;

 private:
  QPrinter& printer_;
  QString chosen_;
};

class AppListHost : public view::print::PrintListHost {
 public:
  AppListHost(COrvaneApp& app, QWidget* root, PrintListWindow& window)
      : app_(app), root_(root), window_(window) {}
  std::string FullPath(const std::string& path) override {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    return ec ? path : full.string();
  }
  bool FileExists(const std::string& path) override {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
  }
  bool IsOpen(const std::string& path) override { return app_.IsDocumentOpen(path) != 0; }
  bool Open(const std::string& path) override {
    held_ = app_.drawing_documents().FindUserDrawing(path);
    if (!held_) held_ = app_.OpenDocumentByPath(path, false, false, false, 0);
    return held_ != nullptr;
  }
  bool PrintDirect(const std::string&) override {
    if (!held_) return false;
    view::DrawingView* view = FirstViewOf(root_, held_->doc.get());
    QPrinter& printer = AppPrinter(app_);
    const BatchOutputFile file(printer, *held_->state, &written_);
    const view::print::PrintResult r = view::print::PrintDrawing(
        DrawingToPrintOf(app_, *held_->doc, *held_->state, view), printer, false);
    return r.ok;
  }
  void Close(const std::string&) override {
    if (held_) app_.drawing_documents().CloseDrawing(held_->doc.get());
    held_ = nullptr;
  }
  void SetLog(const std::string& text) override { window_.SetLog(text); }
  bool StopRequested() override {
    QCoreApplication::processEvents();
    return window_.stop;
  }

 private:
  COrvaneApp& app_;
  QWidget* root_;
  PrintListWindow& window_;
  fileio::OpenedDrawing* held_ = nullptr;
  std::set<QString> written_;  // the PDF files of this list
};

}  // namespace

view::print::DrawingToPrint DrawingToPrintOf(COrvaneApp& app, document::COrvaneDoc& doc,
                                             fileio::DrawingFileState& state,
                                             view::DrawingView* view) {
  view::print::DrawingToPrint d;
  d.sources.app = &app;
  d.sources.doc = &doc;
  d.sources.settings = &state.settings;
  d.sources.screen_painter = view ? &view->painter() : nullptr;
  d.sources.install_renderers = InstallPictureRenderer;
  d.sources.fields.path = state.path;
  d.sources.fields.title = state.title;
  d.sources.fields.comment = fileio::CommentOf(state);
  d.sources.fields.file_modified = fileio::FileModifiedTime(state.path);
  const std::time_t now = std::time(nullptr);
  if (const std::tm* local = std::localtime(&now)) d.sources.fields.now = *local;
  if (view) {
    d.view = view->transform();
    d.sources.display3d = view->display3d;
  }
  // Semi-transparent fills and blended pictures print through page images
  // (packages' members and hidden layers counted too).
  d.raster_wanted = doc.CountShownFilledPrimitives(0, 1, 1) > 0;
  const AppSettings& s = app.settings;
  d.raster = view::print::RasterSettingsOf(s.nPrintRasMagnify, s.nPrintRasBitCount,
                                           s.nPrintRasMemRatio, s.bPrintRasDibAutoSize,
                                           s.bPrintRasDivide, s.nPrintRasSizeX, s.nPrintRasSizeY);
  // The Z buffer's cells of a print take a share of the memory as a page
  // image does; a page too large for it prints in coarser cells.
  d.sources.zbuffer_cell = s.nZbufPrintPixel;
  d.sources.zbuffer_budget = view::print::RasterBudget(s.nPrintRasMemRatio, view::print::kPrintFreeBytes);
  return d;
}

void PrintAllOpenDrawings(COrvaneApp& app, QWidget* parent) {
  if (!RunPrinterSetup(app, parent)) return;
  QPrinter& printer = AppPrinter(app);
  auto* frame = dynamic_cast<CMainFrame*>(app.Frame());
  if (!frame) return;
  // One print per drawing, through its first window.
  std::set<const document::COrvaneDoc*> done;
  std::set<QString> written;
  for (view::DrawingView* v : frame->findChildren<view::DrawingView*>()) {
    if (!done.insert(&v->document()).second) continue;
    fileio::DrawingFileState* state = frame->FileStateOf(&v->document());
    if (!state) continue;
    const BatchOutputFile file(printer, *state, &written);
    view::print::PrintDrawing(DrawingToPrintOf(app, v->document(), *state, v), printer, false,
                              parent);
  }
}

void PrintDrawingsFromList(COrvaneApp& app, QWidget* parent) {
  namespace vp = view::print;
  // The window is reused by every job; it goes with the window it was
  // made for (its parent), and the next job makes a new one. It is made
  // for the program's window, not for the drawing's view the job was asked
  // from: the events the job lets run between its drawings may close that
  // drawing, which would take the window and its log from under the job.
  static QPointer<PrintListWindow> window;
  QString file;
  vp::ListKind kind = vp::ListKind::kText;
  for (;;) {
    // The filter's descriptions name their patterns, as Qt reads them.
    const QStringList parts = Message(kMsgListFilter).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList filters;
    for (int i = 0; i < parts.size(); i += 2) filters << parts[i].trimmed();
    // The dialog opens in the program's drawing folder.
    const QString folder =
        QString::fromStdString(platform::AppProfile().GetString("General", "FilePath", ""));
    file = QFileDialog::getOpenFileName(parent, QString(), folder, filters.join(";;"));
    if (file.isEmpty()) return;
    kind = vp::ListKindOfPath(file.toStdString());
    if (kind != vp::ListKind::kAsk) break;
    if (platform::ShowMessage(kMsgNotTxtOrJlk, platform::kMbOkCancel | platform::kMbIconExclamation) ==
        platform::kIdOk) {
      kind = vp::ListKind::kText;
      break;
    }
  }
  if (!RunPrinterSetup(app, parent)) return;
  std::string bytes;
  if (!platform::ReadWholeFile(file.toStdString(), &bytes)) {
    platform::ShowMessage(kMsgListOpenFailed);
    return;
  }
  if (!window) window = new PrintListWindow(parent ? parent->window() : nullptr);
  window->Begin();
  auto* frame = dynamic_cast<CMainFrame*>(app.Frame());
  AppListHost host(app, frame ? static_cast<QWidget*>(frame) : parent, *window);
  vp::PrintFromList(vp::ReadPrintList(bytes, kind), host);
  window->stop = false;
  window->End();
}
