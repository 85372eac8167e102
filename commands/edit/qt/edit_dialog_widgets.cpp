/*
 * Supplies the Qt side of the copy, copy/paste and chamfer dialogs. InstallEditDialogWidgets
 * registers a factory per template id; a factory gets a control declaration and returns a widget
 * for the controls it serves, or nullptr for the rest. The tab controls become page tabs, the
 * preview placeholder a file preview and the chamfer figures drawn buttons. It also installs the
 * object through which the copy/paste dialog asks for folders, files and colours.
 */
#include "commands/edit/qt/edit_dialog_widgets.h"

#include <QtCore/QPointer>
#include <QtWidgets/QFileDialog>

#include <string>

#include "commands/edit/chamfer_dialog.h"
#include "commands/edit/copy_dialog.h"
#include "commands/edit/copy_paste_dialog.h"
#include "platform/messages.h"
#include "ui/qt/color_dialogs.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/page_tabs.h"
#include "ui/qt/picture_button_widget.h"
#include "view/qt/file_preview_widget.h"

namespace commands::edit {

namespace {

// The filter of the file dialogs: a message whose bars separate a name and
// its pattern, turned into Qt's "name (pattern);;..." form.
QString FilterOf(int message) {
  // Skipping empty parts drops the bars that end such a message. "All|*.*|Text|*.txt|" becomes
  // "All (*.*);;Text (*.txt)".
  const QStringList parts =
      QString::fromUtf8(std::string(platform::MessageText(message))).split('|', Qt::SkipEmptyParts);
  QStringList filters;
  // Takes the parts in pairs; a last name without a pattern is left out.
  for (int i = 0; i + 1 < parts.size(); i += 2) filters << parts[i] + " (" + parts[i + 1] + ")";
  return filters.join(";;");
}

// The methods share one contract: false means the user cancelled and *chosen is untouched. Paths
// and names pass as UTF-8 strings.
class QtCopyPasteChoosers : public CopyPasteChoosers {
 public:
  bool ChooseFolder(const std::string& folder, const std::string& name, bool save,
                    std::string* chosen) override {
    QFileDialog dialog(nullptr, QString::fromUtf8(std::string(platform::MessageText(
                                    CCopyPasteDlg::kFolderTitle))),
                       QString::fromStdString(folder), FilterOf(CCopyPasteDlg::kFilter));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile accepts a name that does not exist yet, which a wildcard or a new file needs.
    dialog.setFileMode(QFileDialog::AnyFile);
    // Choosing only yields a path and writes nothing, so Qt's overwrite question is switched off.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.selectFile(QString::fromStdString(name));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    QString path = dialog.selectedFiles().front();
    // An empty or wildcard name stands for the folder alone.
    const QString file = QFileInfo(path).fileName();
    if (file.isEmpty() || file.contains('?') || file.contains('*'))
      path = QFileInfo(path).path() + "/" + QString::fromStdString(name);
    *chosen = path.toStdString();
    return true;
  }
  bool ChooseFile(const std::string& folder, const std::string& name, int file_type, bool save,
                  std::string* chosen) override {
    const QString title =
        QString::fromUtf8(std::string(platform::MessageText(CCopyPasteDlg::kFileTitle)));
    // A file type outside 0..3 falls back to the first extension, which keeps the table index in
    // range.
    const QString start =
        QString::fromStdString(folder) + "/" + QString::fromStdString(name) + "." +
        kCopyPasteExtensions[file_type < 0 || file_type > 3 ? 0 : file_type];
    const QString filter = FilterOf(CCopyPasteDlg::kFilter);
    // Both calls return an empty string on cancel. Unlike ChooseFolder, the save dialog here asks
    // before an existing file is picked.
    const QString path = save ? QFileDialog::getSaveFileName(nullptr, title, start, filter)
                              : QFileDialog::getOpenFileName(nullptr, title, start, filter);
    if (path.isEmpty()) return false;
    *chosen = path.toStdString();
    return true;
  }
  bool ChooseColor(int rgb, int* chosen) override {
    const auto color = ui::ChooseSystemColor(static_cast<ui::Rgb>(rgb));
    if (!color) return false;
    *chosen = static_cast<int>(*color);
    return true;
  }
  bool ChooseListColor(int rgb, int* chosen) override {
    const auto entry = ui::ChooseFromColorList(static_cast<ui::Rgb>(rgb));
    // The list returns a pair, of which only the colour goes back to the caller.
    if (!entry) return false;
    *chosen = static_cast<int>(entry->first);
    return true;
  }
};

// The preview over the page's placeholder, following the file it names.
QWidget* MakePagePreview(const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) {
  if (control.id != CCopyPasteDlg::kPreviewFrame) return nullptr;
  // The factory receives a plain DialogModel, so a page that offers no preview path simply gets no
  // widget.
  auto* source = dynamic_cast<CopyPastePreviewSource*>(&model);
  if (source == nullptr) return nullptr;
  auto* widget = new view::FilePreviewWidget(parent);
  // Shows the current file at once, because the callback below reports only later changes.
  widget->SetPath(source->preview_path());
  // The model keeps the callback and may outlive the widget, which its Qt parent deletes. QPointer
  // turns null at that moment, where a raw pointer would dangle.
  QPointer<view::FilePreviewWidget> guarded(widget);
  source->on_preview_changed = [guarded](const std::filesystem::path& path) {
    if (guarded) guarded->SetPath(path);
  };
  return widget;
}

}  // namespace

void InstallEditDialogWidgets() {
  static bool installed = false;
  // Repeated calls return here, so callers need not track whether the factories are registered.
  if (installed) return;
  installed = true;
  ui::DialogWidget::SetPictureFactory(
      CCopyDlg::kTemplateId,
      [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        if (control.id != CCopyDlg::kTabs) return nullptr;
        // The cast rests on the registration: this factory is bound to CCopyDlg's own template id,
        // so the model must be that dialog.
        auto& dialog = static_cast<CCopyDlg&>(model);
        return ui::MakePageTabs(dialog, dialog, parent);
      });
  ui::DialogWidget::SetPictureFactory(
      CCopyPasteDlg::kTemplateId,
      [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        if (control.id != CCopyPasteDlg::kTabs) return nullptr;
        auto& dialog = static_cast<CCopyPasteDlg&>(model);
        return ui::MakePageTabs(dialog, dialog, parent);
      });
  // Both pages use the same placeholder id, so one function serves them.
  ui::DialogWidget::SetPictureFactory(CCopyPasteDlg::kCopyPage, MakePagePreview);
  ui::DialogWidget::SetPictureFactory(CCopyPasteDlg::kPastePage, MakePagePreview);
  // The corner figures of CHAMFER: held down while chosen.
  ui::DialogWidget::SetPictureFactory(
      CChamferDlg::kTemplateId,
      [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        auto& dialog = static_cast<CChamferDlg&>(model);
        for (int figure = 0; figure < CChamferDlg::kFigures; ++figure) {
          if (control.id != dialog.figure_button(figure)) continue;
          // The button keeps a reference to the dialog for drawing and clicking, so the dialog
          // must outlive it. The figure number is captured by value, since the loop variable
          // changes.
          auto* button = new ui::CanvasButton(
              [&dialog, figure](ui::Canvas& canvas, const ui::Rect& item, bool pressed) {
                dialog.figure_picture(figure).DrawItem(canvas, item, pressed);
              },
              QSize(36, 28), parent);
          const int id = control.id;
          // Passing the button as context ends the connection with it. The parent is updated, not
          // just this button, because choosing one figure can release another.
          QObject::connect(button, &QAbstractButton::clicked, button, [&dialog, id, parent] {
            dialog.PressButton(id);
            parent->update();
          });
          return button;
        }
        return nullptr;
      });
  // Static because only its address is handed over, and it must remain valid after this function
  // returns.
  static QtCopyPasteChoosers choosers;
  SetCopyPasteChoosers(&choosers);
}

}  // namespace commands::edit
