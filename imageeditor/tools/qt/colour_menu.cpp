/*
 * Builds the colour menu from the command table and passes each chosen item to the active image
 * view. No view is stored: active_view is called at each opening and each trigger, so one menu
 * serves whichever view is active then, and without a view the items are disabled.
 */
#include "imageeditor/tools/qt/colour_menu.h"

#include <map>
#include <vector>

#include <QtGui/QAction>
#include <QtWidgets/QMenu>

#include "imageeditor/tools/colour_commands.h"
#include "imageeditor/view/qt/image_view.h"

namespace imageeditor {

QMenu* BuildColourMenu(QWidget* parent, std::function<CQRXView*()> active_view) {
  auto* menu = new QMenu(QString::fromUtf8("ｶﾗｰ(&C)"), parent);
  menu->setObjectName(QStringLiteral("colour_menu"));
  std::map<QString, QMenu*> submenus;
  std::vector<QAction*> actions;
  for (const ColourCommandRow& row : ColourCommandTable()) {
    QString path = QString::fromUtf8(row.menu);
    QMenu* target = menu;
    // A submenu's own name may hold a '/' of its item ("明るさ/ｺﾝﾄﾗｽﾄ"): only
    // the known submenus split.
    for (const char* sub : {"色調補正(&A)/", "ﾋｽﾄｸﾞﾗﾑ機能(&T)/", "減色(&D)/", "増色(&I)/"}) {
      const QString prefix = QString::fromUtf8(sub);
      if (!path.startsWith(prefix)) continue;
      // A reference into the map: the submenu made for the first matching row is kept there and
      // reused by later rows, so it stands where its first row is in the table.
      QMenu*& submenu = submenus[prefix];
      if (!submenu) submenu = menu->addMenu(prefix.chopped(1));
      target = submenu;
      path = path.mid(prefix.size());
    }
    const QString key = QString::fromUtf8(row.key);
    const bool shortcut = key.startsWith(QStringLiteral("Shift+"));
    // Qt shows text after a tab in the shortcut column without binding the key. Only the Shift+
    // keys become real shortcuts.
    QAction* action = target->addAction(shortcut || key.isEmpty() ? path : path + '\t' + key);
    if (shortcut) action->setShortcut(QKeySequence(key));
    action->setData(static_cast<int>(row.id));
    actions.push_back(action);
    if (row.separator_after) target->addSeparator();
  }
  const auto refresh = [actions, active_view] {
    CQRXView* view = active_view();
    for (QAction* action : actions)
      action->setEnabled(view && view->IsCommandEnabled(action->data().toInt()));
  };
  QObject::connect(menu, &QMenu::aboutToShow, menu, refresh);
  for (const auto& [name, sub] : submenus) QObject::connect(sub, &QMenu::aboutToShow, sub, refresh);
  for (QAction* action : actions)
    QObject::connect(action, &QAction::triggered, menu, [active_view, action] {
      CQRXView* view = active_view();
      const int id = action->data().toInt();
      // A shortcut can trigger the action without the menu having been opened, so the enabled
      // state may be out of date and is asked again.
      if (view && view->IsCommandEnabled(id)) view->OnCommand(id);
    });
  return menu;
}

}  // namespace imageeditor
