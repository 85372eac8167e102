/*
 * Rebuilds the one entry in the image menu that stands for the plug-ins. The previous entry is
 * found by a property set on its action and removed, then a disabled loading item, a popup of
 * categories or nothing goes in its place. Each filter's action carries its command id and passes
 * it to the callback.
 */
#include "imageeditor/processing/plugins/qt/plugin_menu.h"

#include <QtWidgets/QMenu>

#include "imageeditor/processing/plugins/plugin_list.h"

namespace imageeditor {

namespace {

constexpr const char* kPlaceProperty = "qrxPluginPlace";

}  // namespace

QAction* UpdatePluginMenu(QMenu* image_menu, int position, const PluginList* list, bool scanning,
                          std::function<void(int command_id)> choose) {
  for (QAction* old : image_menu->actions())
    if (old->property(kPlaceProperty).toBool()) {
      // deleteLater only acts once control is back in the event loop, so the entry is taken out of
      // the menu now. Otherwise it would still count in the positions below.
      image_menu->removeAction(old);
      if (QMenu* popup = old->menu())
        popup->deleteLater();  // takes its action with it
      else
        old->deleteLater();
    }
  // Read again after the removal, so the position counts only the other entries. A position out of
  // range leaves a null action, and insertAction then appends.
  const QList<QAction*> actions = image_menu->actions();
  QAction* before = position >= 0 && position < actions.size() ? actions[position] : nullptr;
  QAction* placed = nullptr;
  if (scanning) {
    placed = new QAction(QString::fromUtf8(kPluginLoadingText), image_menu);
    placed->setData(kPluginLoadingCommand);
    placed->setEnabled(false);
  } else if (list && !list->menu.empty()) {
    auto* popup = new QMenu(QString::fromUtf8(kPluginMenuText), image_menu);
    for (const PluginCategoryMenu& category : list->menu) {
      QMenu* sub = popup->addMenu(QString::fromStdString(category.category));
      for (const PluginMenuItem& item : category.items) {
        QAction* action = sub->addAction(QString::fromStdString(item.name));
        action->setData(item.command_id);
        const int id = item.command_id;
        QObject::connect(action, &QAction::triggered, image_menu, [choose, id] {
          if (choose) choose(id);
        });
      }
    }
    placed = popup->menuAction();
  }
  if (!placed) return nullptr;
  // The mark is what lets the next call find this entry and replace it.
  placed->setProperty(kPlaceProperty, true);
  image_menu->insertAction(before, placed);
  return placed;
}

}  // namespace imageeditor
