#include "imageeditor/browser/qt/browser_window.h"

#include <QtCore/QPointer>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStyle>
#include <QtGui/QScreen>

#include "imageeditor/browser/browser_geometry.h"
#include "imageeditor/browser/qt/brws_view.h"
#include "imageeditor/qt/main_frame.h"
#include "imageeditor/qrx_menu_table.h"
#include "imageeditor/qrx_toolbar.h"
#include "imageeditor/settings/settings_commands.h"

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

// In the main frame's two full-screen modes the browser's child window may
// grow past the screen, so that its caption and borders lie outside it;
// otherwise it keeps the ordinary limits. Follows the frame's window state.
class FullScreenSizeRule : public QObject {
 public:
  FullScreenSizeRule(QMdiSubWindow* sub, QWidget* main) : QObject(sub), sub_(sub), main_(main) {
    main->installEventFilter(this);
    Apply();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == main_ && event->type() == QEvent::WindowStateChange) Apply();
    return QObject::eventFilter(watched, event);
  }

 private:
  void Apply() {
    auto* frame = qobject_cast<CQRXMainFrame*>(main_);
    FullScreenMode mode = FullScreenMode::kNone;
    if (frame && frame->full_screen_edit()) mode = FullScreenMode::kEdit;
    else if (frame && frame->full_screen_view()) mode = FullScreenMode::kView;
    FrameMetrics metrics;
    const QScreen* screen = main_->screen();
    const QRect desktop = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    metrics.desktop_width = desktop.width();
    metrics.desktop_height = desktop.height();
    if (frame) metrics.menu_height = frame->menuBar()->sizeHint().height();
    metrics.caption_height = sub_->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub_);
    metrics.border_width = metrics.border_height =
        sub_->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub_);
    int width = 0, height = 0;
    if (FullScreenFrameSize(mode, metrics, &width, &height)) sub_->setMaximumSize(width, height);
    else sub_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }

  QMdiSubWindow* sub_;
  QWidget* main_;
};

// The browser's menus go in front of the menu bar; they show while the
// browser window is active and the main file menu shows otherwise.
void InstallBrowserMenus(QMdiArea* area, CBrwsView* view) {
  auto* main = qobject_cast<QMainWindow*>(area->window());
  if (!main) return;
  QMenuBar* bar = main->menuBar();
  QAction* first = bar->actions().value(0);
  for (QMenu* menu : view->menus()) bar->insertMenu(first, menu);
  QPointer<CBrwsView> guarded(view);
  // The browser's file menu is its own: the application's items that need
  // no image window (new, open ahead of the browser's items; batch
  // conversion, format settings, acquire, the recent files and exit after
  // them), never the image's close, save, delete or printing, which the
  // browser has in its own forms.
  QMenu* browser_file = view->menus().front();
  QAction* leading = browser_file->insertSeparator(browser_file->actions().value(0));
  QAction* trailing = browser_file->addSeparator();
  auto* before_exit = new QAction(browser_file);
  before_exit->setSeparator(true);
  QObject::connect(browser_file, &QMenu::aboutToShow, browser_file,
                   [bar, browser_file, leading, trailing, before_exit] {
    const QList<QAction*> current = browser_file->actions();
    bool own = false;
    for (QAction* action : current) {
      if (action == leading) own = true;
      if (action == trailing) own = false;
      if (!own && action != trailing) browser_file->removeAction(action);
    }
    QAction* file = MainFileMenu(bar);
    if (!file) return;
    // The main file menu fills in its recent files as it opens.
    emit file->menu()->aboutToShow();
    // The settings submenu's items count as the menu's own.
    QList<QAction*> offered;
    for (QAction* action : file->menu()->actions())
      offered += action->menu() ? action->menu()->actions() : QList<QAction*>{action};
    for (QAction* action : offered) {
      const int id = action->data().toInt();
      if (id == kCmdFileNew || id == kCmdFileOpen) {
        browser_file->insertAction(leading, action);
      } else if (id == kCmdBatchConversion || id == kCmdFormatSettings || id == kCmdAcquire ||
                 id == kCmdAppExit ||
                 (id >= kCmdFirstRecentFile && id < kCmdFirstRecentFile + 16 && action->isVisible())) {
        // Exit is the menu's last item, set apart as in the main menu.
        if (id == kCmdAppExit) browser_file->addAction(before_exit);
        browser_file->addAction(action);
      }
    }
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
    new FullScreenSizeRule(sub, area->window());
  }
  // Brought to the top without moving or resizing it.
  if (sub) area->setActiveSubWindow(sub);
  view->OpenFolder(QString::fromStdString(folder));
  if (sub) sub->setWindowTitle(view->windowTitle());
  return view;
}
