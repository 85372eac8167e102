#include "exchange/jwc/qt/jwc_sheets_window.h"

#include <QtWidgets/QFileDialog>

#include "platform/messages.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/file_filters.h"
#include "ui/qt/page_tabs.h"

namespace exchange::jwc {
namespace {

constexpr int kIniFilterMessage = 40252;

template <typename Sheet>
void InstallTabs(int sheet_template) {
  ui::DialogWidget::SetPictureFactory(
      sheet_template, [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        if (control.id != kJwcTabs) return nullptr;
        auto& sheet = static_cast<Sheet&>(model);
        return ui::MakePageTabs(sheet, sheet, parent);
      });
}

}  // namespace

void InstallQtJwcSheets() {
  InstallTabs<CJwcReadSheet>(kJwcReadSheet);
  InstallTabs<CJwcWriteSheet>(kJwcWriteSheet);
}

bool QtJwcSettingFileChooser::ChooseSettingFile(bool for_saving, std::filesystem::path* path) {
  QFileDialog dialog(parent_);
  dialog.setNameFilters(ui::QtNameFilters(std::string(platform::MessageText(kIniFilterMessage))));
  dialog.setDefaultSuffix("ini");
  dialog.selectFile("*.ini");
  dialog.setAcceptMode(for_saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(for_saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  *path = std::filesystem::path(dialog.selectedFiles().first().toStdString());
  return true;
}

}  // namespace exchange::jwc
