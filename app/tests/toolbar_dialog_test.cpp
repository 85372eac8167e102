/*
 * Drives the tool bar dialog through its control calls, with a fake host in place of the frame.
 * Showing, hiding and resetting bars go to the host at once; the other edits stay on the page
 * until OK moves them into values(), and Cancel puts the opening values back there. The tab, bar,
 * category and command last selected are kept in the profile, so the next dialog opens at the same
 * place, provided that the stored numbers are in range.
 */
#include "app/toolbar_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/command_id_table.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace {

namespace tc = toolbar_control;

// Records the calls in order, so a test can tell what acts at once from what waits for OK. The
// text returned by ResetBar becomes the bar's name on the page.
class FakeHost : public ToolBarDialogHost {
 public:
  void ShowBar(int bar, bool show) override { shown.emplace_back(bar, show); }
  std::string ResetBar(int bar) override {
    resets.push_back(bar);
    return "初期" + std::to_string(bar);
  }
  void BeginCommandDrag(int id) override { drags.push_back(id); }
  void ToolBarDialogClosed(int result) override { closed.push_back(result); }
  std::vector<std::pair<int, bool>> shown;
  std::vector<int> resets, drags, closed;
};

class ToolBarDialogTest : public ::testing::Test {
 protected:
  ToolBarDialogTest() : scoped(&user) {
    platform::SetAppProfile(&profile);
    for (int i = 0; i < app::kToolBarCount; ++i) {
      values.names[i] = "バー" + std::to_string(i);
      // Bars 0 to 4 start visible, so bars 7 and 12 used below start hidden.
      values.visible[i] = i < 5 ? 1 : 0;
    }
    values.extension_page = 1;
  }
  // The destructor body runs before the members are destroyed, so the global pointer is cleared
  // while the profile still exists.
  ~ToolBarDialogTest() override { platform::SetAppProfile(nullptr); }
  std::unique_ptr<CToolBarDlg> OpenDialog() {
    auto dialog = std::make_unique<CToolBarDlg>(values, &host);
    dialog->set_options(options, 2);
    dialog->Open();
    return dialog;
  }
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\TeskSystem\\VEL-MOR4"};
  platform::RecordingUserServices user;
  // Must stay below user: members are built in this order and destroyed in reverse, and this one
  // is given the address of user.
  platform::ScopedUserServices scoped;
  OptionCommandRecord options[2];
  ToolBarDialogValues values;
  FakeHost host;
};

TEST_F(ToolBarDialogTest, CheckMarksShowAtOnceAndCancelKeepsTheOpeningFlags) {
  auto dialog = OpenDialog();
  CToolBarDisplayPage& page = dialog->display_page();
  EXPECT_EQ(page.Control(tc::kBars).items[12], "バー12");
  EXPECT_EQ(page.Selection(tc::kBars), -1);
  EXPECT_FALSE(page.Enabled(tc::kReset));
  EXPECT_EQ(page.Text(tc::kName), "");
  page.UserCheckBar(12, true);
  EXPECT_EQ(host.shown, (std::vector<std::pair<int, bool>>{{12, true}}));
  // Ticking a bar also selects it, which fills the name field and enables the reset button.
  EXPECT_EQ(page.Selection(tc::kBars), 12);
  EXPECT_EQ(page.Text(tc::kName), "バー12");
  EXPECT_TRUE(page.Enabled(tc::kReset));
  // Selecting an unchecked bar hides it at once.
  page.UserSelect(tc::kBars, 7);
  EXPECT_EQ(host.shown.back(), std::make_pair(7, false));
  // Renamed, then Cancel without switching pages: the opening values go back.
  page.UserSetText(tc::kName, "新しい名前");
  page.UserLeaveControl(tc::kName);
  EXPECT_EQ(page.Control(tc::kBars).items[7], "新しい名前");
  dialog->PressButton(2);
  EXPECT_EQ(host.closed, std::vector<int>{2});
  EXPECT_EQ(dialog->values().visible[12], 0);
  EXPECT_EQ(dialog->values().names[7], "バー7");
  // The selected bar is remembered on Cancel too. The default of -5 would show up if nothing had
  // been written.
  EXPECT_EQ(profile.GetInt("ToolBar", "iCurSel", -5), 7);
}

TEST_F(ToolBarDialogTest, OkTakesThePageValuesAsTyped) {
  auto dialog = OpenDialog();
  CToolBarDisplayPage& page = dialog->display_page();
  page.UserCheckBar(12, true);
  page.UserSetText(tc::kName, "私のバー");
  page.UserSetText(tc::kExtColumns, "7");
  page.UserSetText(tc::kExtPage, "0");
  page.UserSetChecked(tc::kLarge, true);
  page.UserSetChecked(tc::kNoPopup, true);
  // The name field was never left, so OK itself has to read the fields as they stand.
  dialog->PressButton(1);
  ASSERT_EQ(host.closed, std::vector<int>{1});
  const ToolBarDialogValues& v = dialog->values();
  EXPECT_EQ(v.visible[12], 1);
  EXPECT_EQ(v.names[12], "私のバー");
  EXPECT_EQ(v.extension_columns, 7);  // the frame clamps when it applies
  EXPECT_EQ(v.extension_page, 0);
  EXPECT_EQ(v.icon_size, 2);
  EXPECT_EQ(v.no_popup, 1);
  // Large and small exclude each other: checking the one cleared the other.
  EXPECT_FALSE(page.Checked(tc::kSmall));
}

TEST_F(ToolBarDialogTest, AValueThatDoesNotParseKeepsTheDialogOpen) {
  auto dialog = OpenDialog();
  dialog->display_page().UserSetText(tc::kExtColumns, "abc");
  dialog->PressButton(1);
  EXPECT_TRUE(host.closed.empty());
  EXPECT_EQ(user.messages.size(), 1u);
  // Switching tabs has to take over the page's fields as well, so the text that does not parse
  // holds the dialog on tab 0.
  dialog->UserSelect(tc::kTabs, 1);
  EXPECT_EQ(dialog->Selection(tc::kTabs), 0);
}

TEST_F(ToolBarDialogTest, ResetAsksAndActsAtOnce) {
  auto dialog = OpenDialog();
  CToolBarDisplayPage& page = dialog->display_page();
  page.PressButton(tc::kReset);  // no bar selected: nothing
  EXPECT_TRUE(user.messages.empty());
  page.UserSelect(tc::kBars, 3);
  // The reply is queued first because the question is asked and answered inside PressButton.
  user.QueueReply(platform::kIdCancel);
  page.PressButton(tc::kReset);
  EXPECT_TRUE(host.resets.empty());
  user.QueueReply(platform::kIdOk);
  page.PressButton(tc::kReset);
  EXPECT_EQ(host.resets, std::vector<int>{3});
  EXPECT_EQ(page.Text(tc::kName), "初期3");
  EXPECT_EQ(user.messages[0].text,
            "このツールバーの設定は初期値に戻ります。\n変更を元に戻せませんが、実行しますか？");
  user.QueueReply(platform::kIdOk);
  page.PressButton(tc::kResetAll);
  // One reset from before plus one for each bar: a single OK covers them all, and bar 3 stays
  // selected.
  EXPECT_EQ(host.resets.size(), 1u + app::kToolBarCount);
  EXPECT_EQ(page.Control(tc::kBars).items[19], "初期19");
  EXPECT_EQ(page.Selection(tc::kBars), 3);
}

TEST_F(ToolBarDialogTest, CommandPageListsAndPressesStartTheDrag) {
  auto dialog = OpenDialog();
  dialog->UserSelect(tc::kTabs, 1);
  CToolBarCommandPage& page = dialog->command_page();
  ASSERT_EQ(page.Control(tc::kCategories).items.size(), 18u);
  EXPECT_EQ(page.Selection(tc::kCategories), 0);
  EXPECT_EQ(page.Selection(tc::kCommands), 0);
  page.UserSelect(tc::kCategories, 17);  // no option command registered
  EXPECT_TRUE(page.Control(tc::kCommands).items.empty());
  page.UserSelect(tc::kCategories, 15);
  // Changing the category leaves no command selected, while the newly opened page above starts on
  // the first one.
  EXPECT_EQ(page.Selection(tc::kCommands), -1);
  EXPECT_EQ(page.CommandIdAt(0), 38000);
  // One press selects the row, shows its description and starts the drag; the host gets the
  // command id, not the row.
  page.PressCommand(0);
  EXPECT_EQ(host.drags, std::vector<int>{38000});
  EXPECT_EQ(page.Selection(tc::kCommands), 0);
  EXPECT_EQ(page.Text(tc::kDescription), "ポップアップメニューを改ページ(左:次ページ 右:前ページ)");
  page.UserSelect(tc::kCommands, 6);
  EXPECT_EQ(page.CommandIdAt(6), 32935);
  // Closed on this tab, category and command; it reopens there.
  dialog->PressButton(2);
  // The first dialog still exists but is closed; its place reaches the second one through the
  // profile.
  auto again = OpenDialog();
  EXPECT_EQ(again->Selection(tc::kTabs), 1);
  EXPECT_EQ(again->command_page().Selection(tc::kCategories), 15);
  EXPECT_EQ(again->command_page().Selection(tc::kCommands), 6);
}

// 全て lists the command table after its head, in table order, and no
// more: the numeric text command (33001), on no menu and not in the table,
// is not offered; a tool bar that the settings give it keeps it.
TEST_F(ToolBarDialogTest, AllCommandsAreTheCommandTableAfterItsHead) {
  auto dialog = OpenDialog();
  dialog->UserSelect(tc::kTabs, 1);
  CToolBarCommandPage& page = dialog->command_page();
  page.UserSelect(tc::kCategories, 0);
  ASSERT_EQ(page.Control(tc::kCommands).items.size(), kCommandIdRowCount);
  const CommandIdRow* rows = CommandIdTable();
  for (std::size_t row = 0; row < kCommandIdRowCount; ++row) {
    // The head row is not part of kCommandIdRowCount, so the last step reads
    // rows[kCommandIdRowCount], and the table must hold one row more than the count.
    EXPECT_EQ(page.CommandIdAt(static_cast<int>(row)), rows[row + 1].id) << "row " << row;
    EXPECT_NE(page.CommandIdAt(static_cast<int>(row)), 33001) << "row " << row;
  }
}

TEST_F(ToolBarDialogTest, DamagedRememberedValuesFallBack) {
  profile.WriteInt("ToolBar", "ToolBarDialogPage", 5);
  profile.WriteInt("ToolBar", "iCurSel", 40);
  profile.WriteInt("ToolBar", "nCategory", 99);
  profile.WriteInt("ToolBar", "nCommand", 9999);
  auto dialog = OpenDialog();
  EXPECT_EQ(dialog->Selection(tc::kTabs), 0);
  // A bar number out of range falls back to no selection, the other three to their first entry.
  EXPECT_EQ(dialog->display_page().Selection(tc::kBars), -1);
  EXPECT_EQ(dialog->command_page().Selection(tc::kCategories), 0);
  EXPECT_EQ(dialog->command_page().Selection(tc::kCommands), 0);
}

}  // namespace
