#include "ui/qt/page_tabs.h"

#include <QtWidgets/QTabWidget>

#include <algorithm>

#include "ui/page_switcher.h"
#include "ui/qt/dialog_widget.h"

namespace ui {

QWidget* MakePageTabs(DialogModel& dialog, PagedDialog& paged, QWidget* parent) {
  auto* tabs = new QTabWidget(parent);
  PageSwitcher& pages = paged.page_switcher();
  const std::vector<std::string>& texts = dialog.Control(pages.tab_id()).items;
  for (int i = 0; i < pages.count(); ++i) {
    DialogModel* model = paged.PageModel(i);
    if (!model) continue;
    // Made on the tab control, it is a page that its sheet scrolls.
    auto* page = new DialogWidget(*model, tabs);
    page->setWindowFlags(Qt::Widget);
    tabs->addTab(page, QString::fromStdString(i < static_cast<int>(texts.size()) ? texts[i] : ""));
  }
  tabs->setCurrentIndex(std::max(0, pages.current()));
  QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [tabs, &dialog, &pages](int index) {
    if (index < 0 || index == pages.current()) return;
    dialog.UserSelect(pages.tab_id(), index);
    if (pages.current() != index) {
      const QSignalBlocker block(tabs);
      tabs->setCurrentIndex(pages.current());
    }
  });
  return tabs;
}

}  // namespace ui
