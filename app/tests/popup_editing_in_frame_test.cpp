/*
 * Sends the popup editor's commands through a real main frame, with a callback standing in for the
 * editor dialog, and checks what remains in the application, the profile and the menus. The
 * fixture makes the harness's profile the application-wide one; the callback then gets the popup
 * pages and plug-in records by reference and edits them in place. Its return value decides whether
 * the edit is renumbered and saved: 1 for OK, 2 for Cancel.
 */
#include <gtest/gtest.h>

#include <QtWidgets/QMenu>

#include "app/command_dispatch.h"
#include "app/option_command_menus.h"
#include "app/orvane_app.h"
#include "app/qt/main_window.h"
#include "command/testing/command_harness.h"
#include "platform/settings_store.h"

namespace {

// An action can sit in toolbars as well as menus, so the first associated object that is a QMenu
// is taken; null when there is none.
QMenu* MenuHolding(QAction* action) {
  for (QObject* object : action->associatedObjects())
    if (auto* menu = qobject_cast<QMenu*>(object)) return menu;
  return nullptr;
}

class PopupEditingInFrame : public ::testing::Test {
 protected:
  PopupEditingInFrame() { platform::SetAppProfile(&harness.profile()); }
  ~PopupEditingInFrame() override {
    // The test's callback holds references to its own locals, so it is replaced by an empty one
    // once they are gone. The harness is a member and outlives this body, so its profile is still
    // alive when the pointer to it is cleared.
    app::RegisterPopupEditorDialog({});
    platform::SetAppProfile(nullptr);
  }
  command::testing::CommandHarness harness;
};

TEST_F(PopupEditingInFrame, OkRenumbersTheRecordsSavesBothAndTheMenuGetsThePageSubmenu) {
  CMainFrame frame(&harness.app());
  COrvaneApp& app = harness.app();
  int answer = 1, runs = 0;
  app::RegisterPopupEditorDialog([&](app::CommandPopupMenu& popup, app::OptionCommandRecords& records, int, int) {
    ++runs;
    // What an editor leaves after OK: one placed and registered plug-in,
    // and a dropped file that never got a ProgID.
    popup.pages[2][3] = 34101;
    popup.page_names[2] = "Tools";
    records[1].Path = "/plugins/tool.so";
    records[1].ProgID = "Maker.ToolVelOptCmd300";
    records[1].Name = "Tool";
    records[5].Path = "/plugins/dropped.so";
    records[5].nID = 34105;
    return answer;
  });
  for (int id : {32932, 32933, 33129}) {
    frame.DispatchCommand(id);
    EXPECT_EQ(app.current_command_id(), 33129) << id << " is recorded as 33129";
  }
  EXPECT_EQ(runs, 3);
  EXPECT_EQ(app.option_command_count, 1);
  EXPECT_EQ(app.option_commands[1].nID, 34101);
  // Record 5 came in with nID 34105 but no ProgID, so renumbering sets it to 0 and leaves it out
  // of the count.
  EXPECT_EQ(app.option_commands[5].nID, 0);
  EXPECT_EQ(app.option_commands[5].nType, 1);
  platform::Profile& profile = app.profile();
  EXPECT_EQ(profile.GetInt("OptionCommand", "nOptionCommand", -1), 1);
  EXPECT_EQ(profile.GetString("PopupMenu", "PageName2", ""), "Tools");

  QAction* end = frame.ActionForId(34099);
  ASSERT_NE(end, nullptr);
  QMenu* options = MenuHolding(end);
  ASSERT_NE(options, nullptr);
  ASSERT_NE(frame.ActionForId(33129), nullptr);
  EXPECT_EQ(MenuHolding(frame.ActionForId(33129)), options) << "the editor's item sits beside it";
  for (int open = 0; open < 2; ++open) emit options->aboutToShow();  // rebuilt, not added twice
  QMenu* submenu = nullptr;
  int submenus = 0;
  for (QAction* action : options->actions())
    if (action->menu()) {
      submenu = action->menu();
      ++submenus;
      // The label counts pages from one: page index 2 shows the accelerator 3.
      EXPECT_EQ(action->text(), QStringLiteral("Tools(&3) "));
    }
  ASSERT_EQ(submenus, 1);
  ASSERT_EQ(submenu->actions().size(), 1);
  EXPECT_EQ(submenu->actions()[0]->text(), QStringLiteral("&1 Tool"));
  EXPECT_EQ(submenu->actions()[0]->data().toInt(), 34101);

  // Cancel: nothing is renumbered or saved.
  answer = 2;
  // Record 7 now has the ProgID that record 5 lacked, so an nID still 0 and a count still 1 show
  // that the cancelled run left the records alone.
  app.option_commands[7].ProgID = "Late.OneVelOptCmd300";
  frame.DispatchCommand(32933);
  EXPECT_EQ(app.option_commands[7].nID, 0);
  EXPECT_EQ(app.option_command_count, 1);
}

}  // namespace
