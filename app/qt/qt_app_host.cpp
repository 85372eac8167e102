/*
 * Answers the application core's questions about its surroundings from Qt and the main window.
 * Drawings reach the core through small adapters that hold a borrowed document pointer: one for
 * the active drawing, and a pool that OpenDocuments fills again on each call. Both kinds are
 * pointed at a document just before they are handed out, so what a caller received earlier may
 * speak for another drawing after the next call. Without a CMainFrame as main window there is no
 * active drawing and the list is empty.
 */
#include "app/qt/qt_app_host.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <QtGui/QScreen>
#include <QtPrintSupport/QPrinterInfo>
#include <QtWidgets/QWidget>

#include "app/printer_blocks.h"
#include "app/qt/main_window.h"
#include "document/orvane_doc.h"
#include "document/view_redraw.h"
#include "fileio/document_file.h"
#include "fileio/drawing_documents.h"
#include "platform/cp932.h"

// A drawing as the application core sees it: its current attributes (in
// the order of the document's record of them) and its own style table.
class QtAppHost::DrawingOfWindow : public AppDocument {
 public:
  // Borrowed from the drawing. The methods below use it unchecked, so it has to be set before the
  // adapter is handed out.
  document::COrvaneDoc* doc = nullptr;

  int CurrentAttribute(int which) const override {
    const document::CurrentAttributes& a = doc->current_attributes();
    // The position in this array is the attribute's number and must agree with the cases of
    // SetCurrentAttribute: 2 reads color here and writes color there. A number outside the array
    // reads as 0.
    const int values[kRememberedAttributeCount] = {a.layer, a.svalue,   a.color,     a.ltype,
                                                   a.width, a.group,    a.material,  a.fillcolor,
                                                   static_cast<int>(a.fillrgb)};
    return which >= 0 && which < kRememberedAttributeCount ? values[which] : 0;
  }
  // Values are cut to the width of their field: 300 written to the 8-bit color becomes 44. An
  // unknown number changes nothing.
  void SetCurrentAttribute(int which, int value) override {
    document::CurrentAttributes& a = doc->current_attributes();
    switch (which) {
      case 0: a.layer = static_cast<std::uint16_t>(value); break;
      case 1: a.svalue = static_cast<std::uint8_t>(value); break;
      case 2: a.color = static_cast<std::uint8_t>(value); break;
      case 3: a.ltype = static_cast<std::uint8_t>(value); break;
      case 4: a.width = static_cast<std::uint8_t>(value); break;
      case 5: a.group = static_cast<std::uint16_t>(value); break;
      case 6: a.material = static_cast<std::uint8_t>(value); break;
      case 7: a.fillcolor = static_cast<std::uint8_t>(value); break;
      case 8: a.fillrgb = static_cast<std::uint32_t>(value); break;
      default: break;
    }
  }
  int AddTextStyle(const TextStyle& style) override { return doc->AddTextStyle(style); }
  int FindTextStyle(std::string_view cp932_name) const override { return doc->FindTextStyle(cp932_name); }
  TextStyle* TextStyleSlot(int slot) override { return doc->GetTextStyle(slot); }
  int DetachTextStyle(std::string_view cp932_name) override { return doc->DetachTextStyle(cp932_name); }
  // The rewritten texts show at once in the drawing's windows, the active
  // one's and any other's.
  int ApplyTextStyle(const TextStyle& style) override {
    const int result = doc->ApplyTextStyle(style);
    document::RedrawViewsOf(*doc);
    return result;
  }
};

QtAppHost::QtAppHost() : active_drawing_(std::make_unique<DrawingOfWindow>()) {}
QtAppHost::~QtAppHost() = default;

AppDocument* QtAppHost::ActiveChildDocument() const {
  auto* frame = qobject_cast<CMainFrame*>(main_window_);
  document::COrvaneDoc* doc = frame ? frame->ActiveDocument() : nullptr;
  if (!doc) return nullptr;
  // The same adapter serves every call, so a second call redirects the pointer the first one
  // returned.
  active_drawing_->doc = doc;
  return active_drawing_.get();
}

std::vector<AppDocument*> QtAppHost::OpenDocuments() const {
  // The user's drawings the windows show; drawings read only for their
  // data (references, previews) are not among them.
  std::vector<AppDocument*> out;
  auto* frame = qobject_cast<CMainFrame*>(main_window_);
  if (!frame) return out;
  const auto& held = frame->documents().drawings();
  while (open_drawings_.size() < held.size()) open_drawings_.push_back(std::make_unique<DrawingOfWindow>());
  // Counts the adapters in use, which lags behind the position in the held list when drawings are
  // skipped: of three drawings with the second not visible, adapters 0 and 1 stand for the first
  // and third. The pool grows but does not shrink, and since it holds pointers, growing it does
  // not move the adapters.
  std::size_t used = 0;
  for (const auto& drawing : held) {
    if (!drawing->doc || !drawing->state || drawing->state->reference_mode != 0 || !drawing->visible)
      continue;
    open_drawings_[used]->doc = drawing->doc.get();
    out.push_back(open_drawings_[used++].get());
  }
  return out;
}

ColorValue QtAppHost::SystemWindowColor() const {
  QColor color = QGuiApplication::palette().color(QPalette::Base);
  return Rgb(color.red(), color.green(), color.blue());
}

ScreenMetrics QtAppHost::Screen() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  // Qt gives the size in device-independent pixels; the ratio turns it into physical ones, so 1280
  // x 720 at 1.5 becomes 1920 x 1080.
  QSize size = screen->size() * screen->devicePixelRatio();
  return {size.width(), size.height(), screen->depth()};
}

ScreenRect QtAppHost::WorkArea() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return AppHost::WorkArea();
  QRect area = screen->availableGeometry();
  // The far edges lie one past the last pixel. QRect::right() would give 1919 for an area 1920
  // wide starting at 0, where this gives 1920.
  return {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
}

std::string QtAppHost::ProgramFilePath() const {
  return QCoreApplication::applicationFilePath().toStdString();
}

// The version the program's start sets, which --version prints too.
std::string QtAppHost::ProgramVersion() const { return QCoreApplication::applicationVersion().toStdString(); }

void QtAppHost::RepaintMainFrame() {
  if (auto* frame = qobject_cast<CMainFrame*>(main_window_)) frame->UpdateSettingButtons();
  if (main_window_) main_window_->update();
}

std::optional<PrinterBlocks> QtAppHost::DefaultPrinter() const {
  const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
  if (printer.isNull() || printer.printerName().isEmpty()) return std::nullopt;
  const QPageSize paper = printer.defaultPageSize();
  // Paper 0 stands for a printer without a valid default size; the orientation is given as
  // portrait.
  return MakePrinterBlocks(platform::Utf8ToCp932(printer.printerName().toStdString()),
                           paper.isValid() ? paper.windowsId() : 0, false);
}
