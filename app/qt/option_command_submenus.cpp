/*
 * Rebuilds the option-command part of a menu in two passes: it strips the marked submenus and the
 * items whose id lies in the option-command range, then appends one fresh submenu per entry, wired
 * to the two callbacks. The property set on a submenu's action is what lets the next call find and
 * remove it.
 */
#include "app/qt/option_command_submenus.h"

#include <QtWidgets/QMenu>

namespace {

constexpr const char* kOwnEntry = "orv_option_submenu";

}  // namespace

void RebuildOptionCommandSubmenus(QMenu* menu, const app::CommandPopupMenu& popup,
                                  const app::OptionCommandRecords& records, int registered_count,
                                  const std::function<void(int)>& run,
                                  const std::function<void(QMenu*)>& opening) {
  // The last first, so the positions of the others stay as they are.
  const QList<QAction*> actions = menu->actions();
  for (qsizetype i = actions.size() - 1; i >= 0; --i) {
    QAction* action = actions[i];
    const int id = action->data().toInt();
    const bool option_item = id >= OptionCommandRecord::kFirstId && id <= app::kLastMenuOptionCommandId;
    if (!action->property(kOwnEntry).toBool() && !option_item) continue;
    menu->removeAction(action);
    if (QMenu* submenu = action->menu()) submenu->deleteLater();
    // deleteLater waits for the event loop, so an action is not destroyed while a signal it sent
    // may still be on the stack.
    action->deleteLater();
  }
  for (const app::OptionCommandSubmenu& entry : app::BuildOptionCommandSubmenus(popup, records, registered_count)) {
    QMenu* submenu = menu->addMenu(QString::fromStdString(entry.title));
    submenu->menuAction()->setProperty(kOwnEntry, true);
    for (const app::OptionCommandMenuItem& item : entry.items) {
      QAction* action = submenu->addAction(QString::fromStdString(item.text));
      action->setData(item.id);
      const int id = item.id;
      // Both are captured by value: the parameter and the loop variable are gone by the time the
      // user clicks.
      QObject::connect(action, &QAction::triggered, submenu, [run, id] { run(id); });
    }
    QObject::connect(submenu, &QMenu::aboutToShow, submenu, [opening, submenu] { opening(submenu); });
  }
}
