#include "imageeditor/browser/qt/browser_window.h"

#include <QtCore/QPointer>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include "imageeditor/browser/qt/brws_view.h"

using namespace imageeditor;

CBrwsView* FindBrowserView(QMdiArea* area) {
  for (QMdiSubWindow* sub : area->subWindowList())
    if (auto* view = qobject_cast<CBrwsView*>(sub->widget())) return view;
  return nullptr;
}

namespace {

// The main window's own file menu (object name "file"), if any.
QAction* MainFileMenu(QMenuBar* bar) {
  for (QAction* action : bar->actions())
    if (action->menu() && action->menu()->objectName() == QLatin1String("file")) return action;
  return nullptr;
}

// The browser's menus go in front of the menu bar; they show while the
// browser window is active and the main file menu shows otherwise.
void InstallBrowserMenus(QMdiArea* area, CBrwsView* view) {
  auto* main = qobject_cast<QMainWindow*>(area->window());
  if (!main) return;
  QMenuBar* bar = main->menuBar();
  QAction* first = bar->actions().value(0);
  for (QMenu* menu : view->menus()) bar->insertMenu(first, menu);
  QPointer<CBrwsView> guarded(view);
  // The browser's file menu also offers the main file menu's items (open,
  // settings ...), which it hides, ahead of its own.
  QMenu* browser_file = view->menus().front();
  QAction* own_first = browser_file->actions().value(0);
  QAction* divider = browser_file->insertSeparator(own_first);
  QObject::connect(browser_file, &QMenu::aboutToShow, browser_file, [bar, browser_file, divider] {
    const QList<QAction*> current = browser_file->actions();
    for (QAction* action : current) {
      if (action == divider) break;
      browser_file->removeAction(action);
    }
    if (QAction* file = MainFileMenu(bar)) browser_file->insertActions(divider, file->menu()->actions());
    divider->setVisible(browser_file->actions().first() != divider);
  });
  const auto follow = [bar, area, guarded] {
    if (!guarded) return;
    QMdiSubWindow* active = area->activeSubWindow();
    const bool browser = active && active->widget() == guarded.data();
    for (QMenu* menu : guarded->menus()) menu->menuAction()->setVisible(browser);
    if (QAction* file = MainFileMenu(bar)) file->setVisible(!browser);
  };
  QObject::connect(area, &QMdiArea::subWindowActivated, view, follow);
  QObject::connect(view, &QObject::destroyed, bar, [bar] {
    if (QAction* file = MainFileMenu(bar)) file->setVisible(true);
  });
  follow();
}

}  // namespace

CBrwsView* ShowFolderInBrowser(QMdiArea* area, const FormatRegistry& registry,
                               platform::Profile& settings, const std::string& folder,
                               const BrowserWindowServices& services) {
  CBrwsView* view = FindBrowserView(area);
  if (view && view->document().IsBusy()) return nullptr;
  QMdiSubWindow* sub = nullptr;
  if (view) {
    sub = qobject_cast<QMdiSubWindow*>(view->parentWidget());
  } else {
    view = new CBrwsView(std::make_unique<CBrwsDoc>(registry, settings), settings);
    QObject::connect(view, &CBrwsView::openImages, area, [open = services.open_image](const QStringList& paths) {
      if (!open) return;
      for (const QString& path : paths) open(path.toStdString());
    });
    QObject::connect(view, &CBrwsView::statusText, area, [status = services.status_text](const QString& text) {
      if (status) status(text.toStdString());
    });
    QObject::connect(view, &CBrwsView::progressChanged, area, [progress = services.progress](int percent) {
      if (progress) progress(percent);
    });
    QObject::connect(view, &CBrwsView::preferencesRequested, area, [prefs = services.preferences](int page) {
      if (prefs) prefs(page);
    });
    sub = area->addSubWindow(view);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->resize(5 * view->grid().pitch_x() + 40, 3 * view->grid().pitch_y() + 40);
    sub->show();
    InstallBrowserMenus(area, view);
  }
  // Brought to the top without moving or resizing it.
  if (sub) area->setActiveSubWindow(sub);
  view->OpenFolder(QString::fromStdString(folder));
  if (sub) sub->setWindowTitle(view->windowTitle());
  return view;
}
