#include "imageeditor/browser/qt/browser_window.h"

#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

#include "imageeditor/browser/qt/brws_view.h"

using namespace imageeditor;

CBrwsView* FindBrowserView(QMdiArea* area) {
  for (QMdiSubWindow* sub : area->subWindowList())
    if (auto* view = qobject_cast<CBrwsView*>(sub->widget())) return view;
  return nullptr;
}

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
    sub = area->addSubWindow(view);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->resize(5 * view->grid().pitch_x() + 40, 3 * view->grid().pitch_y() + 40);
    sub->show();
  }
  // Brought to the top without moving or resizing it.
  if (sub) area->setActiveSubWindow(sub);
  view->OpenFolder(QString::fromStdString(folder));
  if (sub) sub->setWindowTitle(view->windowTitle());
  return view;
}
