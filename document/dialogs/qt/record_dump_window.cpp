/*
 * Connects the record dump dialog to Qt by installing a clipboard writer and a factory for its
 * list control. A double-click on the list calls the dialog's OnCopyAll.
 */
#include "document/dialogs/qt/record_dump_window.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QListWidget>

#include "document/dialogs/dialog_templates.h"
#include "document/dialogs/record_dump_dialog.h"
#include "platform/cp932.h"
#include "ui/qt/dialog_widget.h"

namespace document {
namespace {

// A double-click anywhere in the list, on a line or not, copies the listing.
class DumpListWidget : public QListWidget {
 public:
  DumpListWidget(CRecordDumpDlg& dialog, QWidget* parent) : QListWidget(parent), dialog_(dialog) {}

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    QListWidget::mouseDoubleClickEvent(event);
    dialog_.OnCopyAll();
  }

 private:
  CRecordDumpDlg& dialog_;
};

}  // namespace

void InstallQtRecordDump() {
  SetDefaultClipboardWriter([](const std::string& cp932) {
    // The clipboard is looked up at each copy, not at installation. If there is none, the caller
    // gets kCannotOpen and nothing is written.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) return ClipboardResult::kCannotOpen;
    // The listing arrives in CP932 while QString::fromStdString expects UTF-8, so skipping the
    // conversion would garble Japanese text.
    clipboard->setText(QString::fromStdString(platform::Cp932ToUtf8(cp932)));
    return ClipboardResult::kOk;
  });
  ui::DialogWidget::SetPictureFactory(
      kRecordDumpDialog,
      [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        if (control.id != kDumpList) return nullptr;
        return new DumpListWidget(static_cast<CRecordDumpDlg&>(model), parent);
      });
}

}  // namespace document
