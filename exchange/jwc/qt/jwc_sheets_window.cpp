#include "exchange/jwc/qt/jwc_sheets_window.h"

#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QTabWidget>

#include "platform/messages.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/file_filters.h"
#include "ui/qt/page_tabs.h"

namespace exchange::jwc {
namespace {

constexpr int kIniFilterMessage = 40252;

// The JWC colour pickers show each display colour as a swatch beside its
// name.
void PaintDisplayColors(QWidget* tabs_widget, int page, int first_id, int count) {
  auto* tabs = qobject_cast<QTabWidget*>(tabs_widget);
  auto* widget = tabs ? qobject_cast<ui::DialogWidget*>(tabs->widget(page)) : nullptr;
  if (!widget) return;
  for (int id = first_id; id < first_id + count; ++id) {
    auto* combo = qobject_cast<QComboBox*>(widget->ControlWidget(id));
    if (!combo) continue;
    for (int i = 0; i < combo->count() && i < static_cast<int>(kJwcDisplayColors.size()); ++i) {
      QPixmap swatch(16, 12);
      const unsigned rgb = kJwcDisplayColors[static_cast<std::size_t>(i)];
      swatch.fill(QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
      combo->setItemIcon(i, QIcon(swatch));
    }
  }
}

template <typename Sheet>
void InstallTabs(int sheet_template, int color_page, int first_picker, int pickers) {
  ui::DialogWidget::SetPictureFactory(
      sheet_template, [=](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        if (control.id != kJwcTabs) return nullptr;
        auto& sheet = static_cast<Sheet&>(model);
        QWidget* tabs = ui::MakePageTabs(sheet, sheet, parent);
        PaintDisplayColors(tabs, color_page, first_picker, pickers);
        return tabs;
      });
}

}  // namespace

void InstallQtJwcSheets() {
  InstallTabs<CJwcReadSheet>(kJwcReadSheet, kReadColorTab, kJwcReadPenColor1, 7);
  InstallTabs<CJwcWriteSheet>(kJwcWriteSheet, kWriteColorTab, kJwcWritePen1, 6);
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
