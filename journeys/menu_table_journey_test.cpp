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
#include "journeys/journey_steps.h"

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

namespace {
namespace aliases {

using journeys::Esc;
using journeys::Right;

// The two aliases a user gave each row in the key-assignment dialog, as the
// settings file keeps them (by the row's number).
std::string Alias(const CommandIdRow& row, char which) { return "Q" + std::to_string(row.number) + which; }

const CommandIdRow* RowNamed(const char* typed_name) {
  for (const CommandIdRow* row = CommandIdTable() + 1; row->id != -1; ++row)
    if (std::string(row->typed_name) == typed_name) return row;
  return nullptr;
}

struct TypedAliasCase {
  const char* typed_name;  // the row whose alias is typed
  // What the program shows then: the running command's name, or the
  // dialog's title, or a beep when the item does nothing here.
  const char* running;
  const char* dialog;
  bool beeps;
  // How the user leaves it again (after Cancel in the dialog, when one
  // came up).
  std::vector<journeys::Step> leave;
};

// The idle state draws lines ("IdleSel" 0), so LINE only beeps; the others
// start as from their menu items.
const std::vector<TypedAliasCase> kTypedAliases = {
    {"LINE", "", "", true, {}},
    {"POINT", "POINT", "", false, {Right()}},
    {"CIRCLE1", "CIRCLE1", "", false, {Esc()}},
    {"PLINE", "PLINE", "", false, {Right()}},
    {"BREAK", "BREAK", "", false, {Right()}},
    {"DEL", "DEL", "", false, {Right()}},
    {"DIST", "DIST", "測定", false, {}},
    {"MOVE", "MOVE", "移動", false, {}},
};

TEST(MenuTableJourney, EveryAliasResolvesToItsRowAndTypedAliasesStartTheirCommands) {
  journeys::Journey journey;
  journey.SetSetting("General", "SnapMode", 0u);
  for (const CommandIdRow* row = CommandIdTable() + 1; row->id != -1; ++row)
    journey.SetSetting("CommandName", std::to_string(row->number), Alias(*row, 'A') + "," + Alias(*row, 'B'));
  journey.Start(journey.WriteDrawing("PLAN.MPX"));

  COrvaneApp& app = journey.app();
  for (const CommandIdRow* row = CommandIdTable() + 1; row->id != -1; ++row) {
    // Rows that share an id resolve to the first of them; their aliases
    // still reach that id.
    EXPECT_EQ(app.ResolveTypedWord(Alias(*row, 'A')), row->id) << row->typed_name;
    std::string lower = Alias(*row, 'B');
    lower[0] = 'q';
    EXPECT_EQ(app.ResolveTypedWord(lower), row->id) << row->typed_name << " (its second alias in lower case)";
  }

  for (const TypedAliasCase& c : kTypedAliases) {
    SCOPED_TRACE(c.typed_name);
    const CommandIdRow* row = RowNamed(c.typed_name);
    ASSERT_NE(row, nullptr);
    const int beeps = journey.beeps();
    journey.TypeLine(QString::fromStdString(Alias(*row, 'A')));
    journey.Settle(50);
    EXPECT_EQ(journey.running_command(), QString::fromUtf8(c.running));
    EXPECT_EQ(journey.ActiveDialogTitle(), QString::fromUtf8(c.dialog));
    EXPECT_EQ(journey.beeps() > beeps, c.beeps);
    if (journey.ActiveDialog()) journey.ClickDialogButton(QStringLiteral("キャンセル"));
    journeys::RunSteps(journey, c.leave);
    EXPECT_TRUE(journey.running_command().isEmpty()) << "the command did not end";
    EXPECT_EQ(journey.ActiveDialogTitle(), QString());
  }
}

}  // namespace aliases
}  // namespace
