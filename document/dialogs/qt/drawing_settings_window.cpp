#include "document/dialogs/qt/drawing_settings_window.h"

#include <QtWidgets/QListWidget>
#include <QtWidgets/QTabWidget>

#include "document/dialogs/drawing_settings.h"
#include "document/dialogs/property_page.h"
#include "ui/qt/dialog_widget.h"

namespace document {
namespace {

constexpr int kPageCount = 4;

// The tab control: each page is the widget of its own model. A page change
// the sheet refuses (a denominator that is not a number) leaves the tab
// where it was.
QWidget* MakePageTabs(DrawingSettingsSheet& sheet, QWidget* parent) {
  auto* tabs = new QTabWidget(parent);
  const std::vector<std::string>& texts = sheet.Control(kSheetTabs).items;
  for (int i = 0; i < kPageCount; ++i) {
    auto* page = new ui::DialogWidget(sheet.page(i));
    page->setWindowFlags(Qt::Widget);
    tabs->addTab(page, QString::fromStdString(i < static_cast<int>(texts.size()) ? texts[i] : ""));
  }
  tabs->setCurrentIndex(sheet.current_page());
  QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [tabs, &sheet](int index) {
    if (index < 0 || index == sheet.current_page()) return;
    sheet.UserSelect(kSheetTabs, index);
    if (sheet.current_page() != index) {
      const QSignalBlocker block(tabs);
      tabs->setCurrentIndex(sheet.current_page());
    }
  });
  return tabs;
}

}  // namespace

void InstallQtDrawingSettings() {
  ui::DialogWidget::SetPictureFactory(
      kDrawingSettingsSheet,
      [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        if (control.id != kSheetTabs) return nullptr;
        return MakePageTabs(static_cast<DrawingSettingsSheet&>(model), parent);
      });
  ui::DialogWidget::SetPictureFactory(
      kPropertyPageDialog,
      [](const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) -> QWidget* {
        if (control.id != kPropList) return nullptr;
        auto* list = new QListWidget(parent);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        auto& page = static_cast<PropertyListPage&>(model);
        QObject::connect(list, &QListWidget::itemSelectionChanged, list, [list, &page] {
          std::vector<int> rows;
          for (const QListWidgetItem* item : list->selectedItems()) rows.push_back(list->row(item));
          page.UserSelectRows(rows);
        });
        return list;
      });
}

}  // namespace document
