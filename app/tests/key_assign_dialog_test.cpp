/*
 * Checks the way from a key press to a stored key binding. KeyCapture turns key events into a key
 * and a state, where 0 is the plain key, 1 is Shift and 2 is Ctrl. The dialog stores the chosen
 * command or string under that key and state in its own tables, and the command copies these to
 * the application and the profile only on OK. The dialog is first tested alone with recorded
 * message boxes, then through the command in a harness.
 */
#include "app/key_assign_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_dispatch.h"
#include "app/command_texts.h"
#include "command/testing/command_harness.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace {

namespace kc = key_assign_control;
using Answer = KeyCapture::Answer;

// The first three are Windows virtual-key codes, which index the key tables directly; the last is
// the id of the copy command.
constexpr int kShift = 16, kCtrl = 17, kF2 = 113, kCopy = 57634;

int SlotOf(std::string_view keyword) {
  for (int slot = 0; slot < kCommandSlots; ++slot)
    if (CommandSlotKeyword(slot) == keyword) return slot;
  return -1;
}

TEST(KeyNames, ByVirtualKey) {
  struct Case {
    // A name does not identify a key: 220, 223 and 226 all read as a backslash. Tests that look
    // into the tables therefore use the code.
    int key;
    const char* name;
  } cases[] = {
      {33, "RollDown(PageUp)"}, {34, "RollUp(PageDown)"}, {35, "Help(End)"}, {37, "←"},
      {40, "↓"}, {47, "Help"}, {48, "0"}, {57, "9"}, {65, "A"}, {90, "Z"}, {96, "Num 0"},
      {105, "Num 9"}, {106, "Num *"}, {108, "Num ,"}, {111, "Num /"}, {112, "F1"}, {126, "F15"},
      {146, "Num ="}, {186, ":"}, {187, ";"}, {192, "@"}, {219, "["}, {222, "^"},
      {220, "\\"}, {223, "\\"}, {226, "\\"},
      // Keys without a name are never captured.
      {13, ""}, {27, ""}, {32, ""}, {8, ""}, {16, ""}, {127, ""}, {0, ""}, {255, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyName(c.key), c.name) << c.key;
  EXPECT_EQ(KeyDisplayName(kF2, kKeyShiftBit), "Shift+F2");
  EXPECT_EQ(KeyDisplayName(65, kKeyCtrlBit), "Ctrl+A");
  // Key 0 means that only modifiers are held. Their names come in the fixed order Shift, Ctrl, Alt
  // with nothing after the last plus.
  EXPECT_EQ(KeyDisplayName(0, kKeyShiftBit | kKeyCtrlBit | kKeyAltBit), "Shift+Ctrl+Alt+");
}

TEST(KeyCaptureField, KeySequences) {
  struct Step {
    bool down;
    int key;
  };
  // Ctrl takes precedence over Shift, so holding both gives state 2 and not a combined one. While
  // no key is captured the text shows just the held modifier and goes empty on its release.
  struct Case {
    std::vector<Step> steps;
    const char* text;
    int key;
    int state;
  } cases[] = {
      {{{true, kShift}, {true, kF2}}, "Shift+F2", kF2, 1},
      {{{true, kShift}, {true, kCtrl}, {true, kF2}}, "Ctrl+F2", kF2, 2},  // Ctrl while Shift held
      {{{true, kShift}, {true, kCtrl}}, "Ctrl+", 0, 2},
      {{{true, kShift}, {false, kShift}}, "", 0, 0},
      {{{true, kShift}, {true, kF2}, {false, kShift}}, "Shift+F2", kF2, 1},  // captured: stays
      {{{true, 13}, {true, 27}, {true, 32}}, "", 0, 0},  // Enter, Escape, space ignored
      {{{true, kShift}, {true, kF2}, {true, 8}}, "", 0, 0},  // Backspace clears
      {{{true, 108}}, "Num ,", 108, 0},
      {{{true, 65}, {true, 66}}, "B", 66, 0},  // the last key counts
  };
  for (const Case& c : cases) {
    KeyCapture capture;
    for (const Step& s : c.steps) s.down ? capture.KeyDown(s.key) : capture.KeyUp(s.key);
    EXPECT_EQ(capture.Text(), c.text);
    EXPECT_EQ(capture.key, c.key) << c.text;
    EXPECT_EQ(capture.State(), c.state) << c.text;
  }
  KeyCapture capture;
  // Tab is kept for moving the focus and is never captured; a held Shift turns the direction
  // round.
  EXPECT_EQ(capture.KeyDown(9), Answer::kFocusNext);
  capture.KeyDown(kShift);
  EXPECT_EQ(capture.KeyDown(9), Answer::kFocusPrevious);
  // Losing the focus also forgets the held Shift, whose release may go to another window.
  EXPECT_EQ(capture.LoseFocus(), Answer::kRepaint);
  EXPECT_EQ(capture.Text(), "");
  // F10 comes as a system key; other system keys are left alone.
  EXPECT_EQ(capture.SysKeyDown(115), Answer::kIgnored);
  EXPECT_EQ(capture.SysKeyDown(121), Answer::kCaptured);
  EXPECT_EQ(capture.Text(), "F10");
}

class KeyAssignDialogTest : public ::testing::Test {
 protected:
  KeyAssignDialogTest() : scoped(&user) {
    // Only the first of the three records is filled. The other two stay blank and must add no rows
    // to the command list.
    options[0].ProgID = "Sample.VelOptCmd300";
    options[0].Name = "試しのコマンド";
    options[0].Caption = "試しに登録したコマンド";
    dialog.options = options;
    dialog.option_count = 3;
    dialog.Open();
  }
  // Picks the command at `position` of kind `kind`.
  void Pick(int kind, int position) {
    // The kind comes first, because choosing it refills the command list and leaves no command
    // selected.
    dialog.UserSelect(kc::kKinds, kind);
    dialog.UserSelect(kc::kCommands, position);
  }
  // Modifiers have to come first in `keys`, since all keys go down in order before any is
  // released.
  void Capture(std::vector<int> keys) {
    for (int key : keys) dialog.CaptureKeyDown(key);
    for (int key : keys) dialog.CaptureKeyUp(key);
  }
  platform::RecordingUserServices user;
  // Declared after `user`, so it is built once `user` exists and is destroyed before it.
  platform::ScopedUserServices scoped;
  OptionCommandRecord options[3];
  CKeyAssignDlg dialog;
};

TEST_F(KeyAssignDialogTest, KindsAndCommandRows) {
  ASSERT_EQ(dialog.Control(kc::kKinds).items.size(), 18u);
  EXPECT_EQ(dialog.Control(kc::kKinds).items[2], "編集");
  EXPECT_EQ(dialog.Control(kc::kKinds).items[17], "オプションコマンド");
  EXPECT_EQ(dialog.Selection(kc::kCommands), -1);
  // Kind 0: the whole table, then the registered option command.
  const int rows = static_cast<int>(dialog.Control(kc::kCommands).items.size());
  EXPECT_EQ(rows, static_cast<int>(kCommandIdRowCount) + 1);
  EXPECT_EQ(dialog.CommandIdAt(0), 57600);
  // Table positions count from 1 while rows count from 0. -1 stands for a row without a table
  // entry, such as the option command in the last row.
  EXPECT_EQ(dialog.TableIndexAt(0), 1);
  EXPECT_EQ(dialog.CommandIdAt(rows - 1), 34100);
  EXPECT_EQ(dialog.TableIndexAt(rows - 1), -1);
  // One past the last row is answered with 0 and -1 instead of failing.
  EXPECT_EQ(dialog.CommandIdAt(rows), 0);
  EXPECT_EQ(dialog.TableIndexAt(rows), -1);
  // Kind 2: the edit commands in table order.
  dialog.UserSelect(kc::kKinds, 2);
  EXPECT_EQ(dialog.Control(kc::kCommands).items.size(), 10u);
  EXPECT_EQ(dialog.CommandIdAt(3), kCopy);
  EXPECT_EQ(dialog.Selection(kc::kCommands), -1);
  // Kind 17: the option commands alone.
  dialog.UserSelect(kc::kKinds, 17);
  EXPECT_EQ(dialog.Control(kc::kCommands).items, std::vector<std::string>{"試しのコマンド"});
}

TEST_F(KeyAssignDialogTest, AssignShiftF2ToCopyThenSeeItsUse) {
  Pick(2, 3);
  EXPECT_EQ(dialog.Text(kc::kKeyword), "OCOPY");
  EXPECT_EQ(dialog.image_id(), kCopy);
  EXPECT_TRUE(dialog.Enabled(kc::kName));
  dialog.CaptureKeyDown(kShift);
  dialog.CaptureKeyDown(kF2);
  EXPECT_EQ(dialog.Text(kc::kCapture), "Shift+F2");
  // By default Shift+F2 selects by points.
  EXPECT_EQ(dialog.Text(kc::kCurrentUse), "現在の用途：ｺﾏﾝﾄﾞ\n[" + CommandShortName(32864) + "]");
  // Replaces what Shift+F2 did before: only the cell for this key and state changes.
  dialog.PressButton(kc::kAssign);
  EXPECT_EQ(dialog.table.ids[kF2][1], kCopy);
  EXPECT_EQ(dialog.table.ids[kF2][0], 32854);  // the plain key keeps its snap mode
  EXPECT_EQ(dialog.Text(kc::kCapture), "");
  // The defaults bind copy to Ctrl+Insert and Ctrl+C already.
  EXPECT_EQ(dialog.Control(kc::kKeys).items,
            (std::vector<std::string>{"Ctrl+Insert", "Ctrl+C", "Shift+F2"}));
  // Shift is still down from the first capture and is let go here, so that the next capture starts
  // afresh.
  dialog.CaptureKeyUp(kShift);
  Capture({kShift, kF2});
  EXPECT_EQ(dialog.Text(kc::kCurrentUse), "現在の用途：ｺﾏﾝﾄﾞ\n[" + CommandShortName(kCopy) + "]");
  // Delete the row: the binding goes.
  dialog.UserSelect(kc::kKeys, 2);
  dialog.PressButton(kc::kDelete);
  // Deleting leaves the cell empty; the default command that was there before the assignment does
  // not come back.
  EXPECT_EQ(dialog.table.ids[kF2][1], 0);
  EXPECT_EQ(dialog.Control(kc::kKeys).items, (std::vector<std::string>{"Ctrl+Insert", "Ctrl+C"}));
}

TEST_F(KeyAssignDialogTest, StringsInCapitalsAndCurrentUseTexts) {
  Pick(2, 3);
  // A string and a command exclude each other. Typing one drops the selected command and its
  // keyword, and the key list now shows the keys bound to the string.
  dialog.UserSetText(kc::kString, "l*");
  EXPECT_EQ(dialog.Text(kc::kString), "L*");
  EXPECT_EQ(dialog.Selection(kc::kCommands), -1);
  EXPECT_EQ(dialog.entry(), -1);
  EXPECT_EQ(dialog.Text(kc::kKeyword), "");
  EXPECT_EQ(dialog.Control(kc::kKeys).items, std::vector<std::string>{"F9"});  // the default
  Capture({81});  // Q
  dialog.PressButton(kc::kAssign);
  // A string binding has id 0 and its text in the same cell, which is how the two sorts are told
  // apart.
  EXPECT_EQ(dialog.table.ids[81][0], 0);
  EXPECT_EQ(dialog.table.texts[81][0], "L*");
  // Rows follow the key codes and not the order of assignment: Q is 81 and F9 is 120.
  EXPECT_EQ(dialog.Control(kc::kKeys).items, (std::vector<std::string>{"Q", "F9"}));

  struct Case {
    int id, flag;
    const char* keyword;
    std::string text;
  } cases[] = {
      {0, 0, "", "現在の用途：\n[割付なし]"},
      {0, 0, "G*", "現在の用途：文字列\n[G*]"},
      {kCopy, 1, "", "現在の用途：ｺﾏﾝﾄﾞ\n[" + CommandShortName(kCopy) + "](非表示)"},
      {kCopy, 0, "G*", "現在の用途：ｺﾏﾝﾄﾞ\n[" + CommandShortName(kCopy) + "]"},  // the id wins
      {34100, 0, "", "現在の用途：ｺﾏﾝﾄﾞ\n[試しのコマンド]"},
  };
  for (const Case& c : cases) {
    // Writes the cell for Ctrl+W directly, then has the dialog describe it.
    dialog.table.ids[87][2] = c.id;
    dialog.table.flags[87][2] = static_cast<std::uint8_t>(c.flag);
    dialog.table.texts[87][2] = c.keyword;
    dialog.ShowKeyUse(87, 0, kKeyCtrlBit);
    EXPECT_EQ(dialog.Text(kc::kCurrentUse), c.text);
  }
  // Assign with neither command nor string: nothing, the capture goes.
  dialog.UserSetText(kc::kString, "");
  Capture({87});
  dialog.PressButton(kc::kAssign);
  EXPECT_EQ(dialog.table.ids[87][0], 0);
  EXPECT_EQ(dialog.Text(kc::kCapture), "");
}

TEST_F(KeyAssignDialogTest, NoDialogFlagFollowsTheRowsOfAllThreeStates) {
  Pick(2, 3);
  // Empties the tables so that no default binding for copy adds a row.
  dialog.table = KeyAssignTables();
  for (int state = 0; state < 3; ++state) {
    // Puts one binding into each state: 65 plain is A, 66 with Shift is Shift+B, and 67 with Ctrl
    // is Ctrl+C.
    dialog.table.ids[65 + state][state] = kCopy;
    dialog.table.flags[65 + state][state] = 1;
  }
  // The tables were changed behind the dialog's back, so another command is selected and then copy
  // again to have the key rows rebuilt.
  dialog.UserSelect(kc::kCommands, 2);
  dialog.UserSelect(kc::kCommands, 3);
  ASSERT_EQ(dialog.Control(kc::kKeys).items, (std::vector<std::string>{"A", "Shift+B", "Ctrl+C"}));
  for (int row = 0; row < 3; ++row) {
    // Cleared before each row is selected; otherwise the tick left by the row before would let the
    // check pass.
    dialog.SetChecked(kc::kNoDialog, false);
    dialog.UserSelect(kc::kKeys, row);
    EXPECT_TRUE(dialog.Checked(kc::kNoDialog)) << row;
  }
  // Clearing the box clears the selected row's flag.
  dialog.UserSetChecked(kc::kNoDialog, false);
  // Row 2, Ctrl+C, is still selected from the loop, so its flag goes while that of Shift+B stays.
  EXPECT_EQ(dialog.table.flags[67][2], 0);
  EXPECT_EQ(dialog.table.flags[66][1], 1);
}

TEST_F(KeyAssignDialogTest, NamesAndResetAnswers) {
  Pick(2, 3);
  dialog.UserSetText(kc::kName, "コピー,複写だけをするとても長いコマンドの名前");
  // Names are stored from 0 while entry() counts from 1.
  const std::string& name = dialog.names1[dialog.entry() - 1];
  EXPECT_LE(name.size(), 45u);  // 30 bytes of CP932, at most 15 of these characters
  EXPECT_EQ(name.find(','), std::string::npos);
  EXPECT_EQ(name.rfind("コピー複写", 0), 0u);
  // Option commands keep their registered names.
  dialog.UserSelect(kc::kKinds, 17);
  dialog.UserSelect(kc::kCommands, 0);
  EXPECT_FALSE(dialog.Enabled(kc::kName));
  EXPECT_EQ(dialog.Text(kc::kDescription), "試しに登録したコマンド");
  // 34739 is the last id of the option command range.
  EXPECT_TRUE(IsOptionCommandId(34739));
  EXPECT_FALSE(IsOptionCommandId(34740));

  // Changes a default first, so that the two answers can be told apart: Cancel leaves this value,
  // OK brings back 32854.
  dialog.table.ids[kF2][0] = kCopy;
  user.QueueReply(platform::kIdCancel);
  dialog.PressButton(kc::kReset);
  EXPECT_EQ(dialog.table.ids[kF2][0], kCopy);
  user.QueueReply(platform::kIdOk);
  dialog.PressButton(kc::kReset);
  EXPECT_EQ(dialog.table.ids[kF2][0], 32854);
  EXPECT_EQ(dialog.names1[0], "");
  ASSERT_EQ(user.messages.size(), 2u);
  EXPECT_EQ(user.messages[0].text, "ｷｰ割付を初期値に戻しても良いですか？");
}

class KeyAssignCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetAppProfile(&h.profile());
    command = h.Put<CKeyAssign>(SlotOf("KEYASSIGN"));
    ASSERT_NE(command, nullptr);
  }
  void TearDown() override { platform::SetAppProfile(nullptr); }
  // Uses EXPECT because the ASSERT macros cannot be used in a function that returns a value.
  // Queued work must run before the dialog can be checked.
  CKeyAssignDlg& Open() {
    EXPECT_TRUE(h.app().OnMenuCommand(CKeyAssign::kCommandId));
    h.RunUntilIdle();
    EXPECT_EQ(h.app().CurrentOptionDialog(), command->dialog());
    return *command->dialog();
  }
  command::testing::CommandHarness h;
  CKeyAssign* command = nullptr;
};

TEST_F(KeyAssignCommandTest, OkCopiesBackAndSavesCancelChangesNothing) {
  CKeyAssignDlg& first = Open();
  first.UserSelect(kc::kKinds, 2);
  first.UserSelect(kc::kCommands, 3);
  first.UserSetText(kc::kName, "複写");
  first.CaptureKeyDown(kShift);
  first.CaptureKeyDown(kF2);
  // OK assigns the captured key before closing.
  first.PressButton(1);
  h.RunUntilIdle();
  EXPECT_EQ(h.app().current_command(), nullptr);
  EXPECT_EQ(h.app().key_assignments.ids[kF2][1], kCopy);
  // The profile entry is named after the key code, 113 for F2, and lists the plain key's id before
  // the one for Shift. The first 12 characters cover these two with their commas.
  EXPECT_EQ(h.profile().GetString("KeyAssign", "113").substr(0, 12), "32854,57634,");
  EXPECT_EQ(h.app().command_alias1[first.entry() - 1], "複写");

  // Reset in the dialog, then Cancel: the application's table stays.
  CKeyAssignDlg& second = Open();
  h.user().QueueReply(platform::kIdOk);
  second.PressButton(kc::kReset);
  // Only the dialog's own copy has gone back to the default so far, which is what the Cancel below
  // throws away.
  EXPECT_EQ(second.table.ids[kF2][1], 32864);  // the default
  second.PressButton(2);
  h.RunUntilIdle();
  EXPECT_EQ(h.app().key_assignments.ids[kF2][1], kCopy);
}

}  // namespace
