// Walking the menus of the main window as a user does: the items read from
// the opened menus, and the way back to the idle program after an item
// (its dialogs, popups, commands and the windows it opened closed).
#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <set>
#include <vector>

#include "journeys/journey_harness.h"

class QWidget;

namespace journeys {

struct ReadMenuItem {
  QStringList path;  // from the menu bar, as read
  int id = 0;
  bool enabled = true;
};

// The items of the menu bar's menu `top_text` and its submenus, with their
// enabled states as the opened menu shows them: each submenu is opened
// with the mouse (its states are set as it opens), then everything is
// closed with Escape.
std::vector<ReadMenuItem> MenuItemsOf(Journey& journey, const QString& top_text);

// The prompts of the idle program (after Escape, after the right button,
// before the first command).
bool ProgramIdle(const Journey& journey);

int DrawingWindowCount(const Journey& journey);

// The shown top-level windows other than the main window, dialogs and
// popups (a file browser, a tool window).
std::set<QWidget*> ToolWindows(const Journey& journey);

// Back to the idle program on its drawing: popups and dialogs closed (a
// dialog that Escape leaves is closed with its own button), the command
// ended with Escape or the right button, windows that the item opened
// closed with ファイル/閉じる, tool windows it opened closed as their
// close box closes them.
void BackToIdle(Journey& journey, int windows_before, const std::set<QWidget*>& tools_before);

}  // namespace journeys
