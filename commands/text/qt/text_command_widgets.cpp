/*
 * Gives the text commands' dialogs their Qt parts. Widget factories go to ui::DialogWidget under a
 * dialog's template id, and the two choosers go into the slots that InstalledTextFileChooser and
 * InstalledPopupMenuChooser return. The choosers run a modal Qt dialog or menu and hand back plain
 * values, a UTF-8 path or an item id, so their callers need no Qt types.
 */
#include "commands/text/qt/text_command_widgets.h"

#include <QtGui/QAction>
#include <QtGui/QCursor>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>

#include "commands/draw/qt/figure_origin_control.h"
#include "commands/text/numeric_text_dialog.h"
#include "commands/text/text_change_dialog.h"
#include "commands/text/text_editor_dialog.h"
#include "commands/text/text_entry_dialog.h"
#include "platform/messages.h"
#include "text/dialogs/qt/text_dialog_widgets.h"
#include "text/dialogs/qt/text_template_dialog.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/file_filters.h"
#include "ui/qt/page_tabs.h"

namespace commands::text {
namespace {

QWidget* ChangeTabs(const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) {
  // The factory is registered for the whole template, so every control but the tabs is answered
  // with null.
  if (control.id != kTcTabs) return nullptr;
  // The cast holds because this factory is registered only under CTextAtrDlg's template id.
  auto& dialog = static_cast<CTextAtrDlg&>(model);
  return ui::MakePageTabs(dialog, dialog, parent);
}

// The open or save dialog of the text dialogs' menus.
bool ChooseFile(const FileQuestion& question, std::string* path) {
  const QString filter = ui::QtFilter(std::string(platform::MessageText(question.filter)));
  QString chosen;
  // Saving needs a dialog object: the static Qt call takes no default suffix, which completes a
  // name typed without an extension.
  if (question.save) {
    QFileDialog dialog(QApplication::activeWindow(), QString(), QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QString::fromStdString(question.default_ext));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      chosen = dialog.selectedFiles().front();
  } else {
    chosen = QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), QString(),
                                          filter);
  }
  // Cancel leaves the string empty in both branches; *path is then not touched.
  if (chosen.isEmpty()) return false;
  *path = chosen.toStdString();
  return true;
}

// A popup menu at the mouse cursor.
int ChooseMenuItem(const PopupMenuItems& items) {
  QMenu menu;
  for (const auto& [id, text] : items) {
    // Id 0 marks a separator, which leaves 0 free to mean "nothing chosen" in the return value.
    if (id == 0) {
      menu.addSeparator();
      continue;
    }
    QAction* action = menu.addAction(QString::fromStdString(text));
    action->setData(id);
  }
  QAction* chosen = menu.exec(QCursor::pos());
  return chosen ? chosen->data().toInt() : 0;
}

}  // namespace

void InstallQtTextCommandDialogs() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  ui::DialogWidget::SetPictureFactory(CTextAtrDlg::kTemplateId, ChangeTabs);
  ui::DialogWidget::SetPictureFactory(CTextAtrLayoutPage::kTemplateId,
                                      draw::MakeOriginControl<CTextAtrLayoutPage>);
  // The entry dialog shows the size dialog's font sample.
  ui::DialogWidget::SetPictureFactory(CTextEntryDlg::kTemplateId, ::text::MakeFontSample);
  ui::DialogWidget::SetPictureFactory(CTextNumDlg::kTemplateId,
                                      draw::MakeOriginControl<CTextNumDlg>);
  InstalledTextFileChooser() = ChooseFile;
  InstalledPopupMenuChooser() = ChooseMenuItem;
  ::text::InstallQtTemplatePicker();
}

}  // namespace commands::text
