// The menus and typed names of the assembled program against its command
// tables: no menu item leads nowhere, and every typed name and keyword
// finds its row and its command object.
#include <gtest/gtest.h>

#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <set>
#include <string>

#include "app/command_id_table.h"
#include "app/command_starts.h"
#include "app/orvane_app.h"
#include "app/qt/main_window.h"
#include "journeys/journey_harness.h"

namespace {

void CollectItems(QMenu* menu, const QString& path, std::vector<std::pair<int, QString>>* items) {
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    const QString here = path + QStringLiteral(" > ") + action->text();
    if (action->menu()) CollectItems(action->menu(), here, items);
    else if (action->data().toInt() > 0) items->push_back({action->data().toInt(), here});
  }
}

TEST(MenuTableJourney, EveryMenuItemAndTypedNameReachesItsCommand) {
  journeys::Journey journey;
  journey.Start(journey.WriteDrawing("PLAN.MPX"));
  COrvaneApp& app = journey.app();

  std::set<int> table_ids;
  for (const CommandIdRow* row = CommandIdTable() + 1; row->id != -1; ++row) {
    table_ids.insert(row->id);
    if (row->typed_name[0] != '\0')
      EXPECT_EQ(app.ResolveTypedWord(row->typed_name), row->id) << "typed name " << row->typed_name;
    if (row->keyword[0] != '\0')
      EXPECT_GE(app.FindCommand(row->keyword), 0)
          << "no command object " << row->keyword << " for " << row->typed_name;
  }

  // Items the main window handles itself, outside the tables: the
  // attribute palette and the popup menu editor; and the printer setup,
  // which the drawing windows answer.
  for (int frame_id : {33050, 33129, 57606}) table_ids.insert(frame_id);
  std::vector<std::pair<int, QString>> items;
  for (QAction* top : journey.frame().menuBar()->actions())
    if (top->menu()) CollectItems(top->menu(), top->text(), &items);
  ASSERT_FALSE(items.empty());
  for (const auto& [id, path] : items) {
    const CommandStart* start = FindCommandStart(id);
    EXPECT_TRUE(start || table_ids.count(id)) << "menu item " << path.toStdString() << " (" << id
                                              << ") is in no command table";
    if (start && start->keyword[0] != '\0')
      EXPECT_GE(app.FindCommand(start->keyword), 0)
          << "menu item " << path.toStdString() << ": no command object " << start->keyword;
  }
}

}  // namespace
