/*
 * Tests how an option dialog treats the application and main frame around it, when run modally and
 * when shown modeless. Fakes registered as the dialog host record each call and keep the state the
 * dialog reads back. Modal runs go through a runner function set by the test, which opens the
 * dialog, presses buttons and returns the result. Modeless ones go through Create, ShowWindow and
 * a button press, after which the result reaches either the current command or a notify window.
 * The host and the runner are global, so each test has to leave them cleared.
 */
#include "ui/command_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "platform/messages.h"
#include "platform/user_services.h"
#include "ui/modal_dialog.h"
#include "ui/spin.h"

namespace ui {
namespace {

// The application and main frame as the dialog sees them, recording calls.
class FakeApp : public CommandDialogApp {
 public:
  CCommandDialog* CurrentOptionDialog() const override { return current; }
  void SetCurrentOptionDialog(CCommandDialog* dialog) override { current = dialog; }
  OptionDialogOwner* CurrentCommand() const override { return command; }
  // Passes on to the real closing function, so a button press in these tests runs the actual path
  // to the command or notify window.
  void CloseOptionDialog(int result) override { CloseCommandDialog(*this, result); }
  // Duplicates are kept on purpose of the size checks: a dialog that registered itself twice would
  // show as two entries. Removal takes out every equal entry and does nothing if there is none.
  void AddFloatingWindow(const void* window) override { floating.push_back(window); }
  void RemoveFloatingWindow(const void* window) override {
    floating.erase(std::remove(floating.begin(), floating.end(), window), floating.end());
  }
  int ViewMode() const override { return view_mode; }
  void SetViewMode(int mode) override { view_mode = mode; }
  bool DialogModal() const override { return dialog_modal; }

  CCommandDialog* current = nullptr;
  OptionDialogOwner* command = nullptr;
  std::vector<const void*> floating;
  int view_mode = 0;
  bool dialog_modal = false;
};

class FakeFrame : public CommandDialogFrame {
 public:
  bool HasMenu() const override { return has_menu; }
  // The flag holds the last state and the counter the number of calls, which tells a menu never
  // touched from one disabled and enabled again.
  void EnableTopLevelMenu(bool enable) override { menu_enabled = enable; ++menu_changes; }
  void EnableBars(bool enable) override { bars.push_back(enable ? 1 : 0); }
  void EnableFrame(bool enable) override { frame_enabled = enable; ++frame_changes; }

  bool has_menu = true;
  bool menu_enabled = true;
  int menu_changes = 0;
  std::vector<int> bars;  // wParam of each 0x6E the frame received
  bool frame_enabled = true;
  int frame_changes = 0;
};

class FakeCommand : public OptionDialogOwner {
 public:
  int OptionDialogClosed(int result) override {
    results.push_back(result);
    return 0;
  }
  std::vector<int> results;
};

class FakeNotify : public NotifyWindow {
 public:
  void SendNotify(unsigned message, long wparam, long lparam) override {
    // The lparam is not recorded, so no test can check it.
    sent.push_back({message, wparam});
  }
  std::vector<std::pair<unsigned, long>> sent;
};

class CommandDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { SetCommandDialogHost(&app, &frame); }
  void TearDown() override {
    // The host pointers refer to members of this fixture and the runner captures locals of the
    // test body by reference, so neither may outlive the test.
    SetCommandDialogHost(nullptr, nullptr);
    SetModalRunner(nullptr);
  }
  FakeApp app;
  FakeFrame frame;
  FakeCommand command;
  // Must stay above the scoped member: members are built in this order and destroyed in reverse,
  // so the services exist for as long as they are installed.
  platform::RecordingUserServices services;
  platform::ScopedUserServices scoped{&services};
};

TEST_F(CommandDialogTest, ModalRunNeverFencesTheFrame) {
  // A value unlike the initial 0, so that a view mode reset or overwritten during the run is
  // noticed.
  app.view_mode = 7;
  CCommandDialog dialog(kSpinStepDialog);
  bool ran = false;
  // Takes the role of the modal loop: its return value is what DoModal hands back. The modal flag
  // is set while it runs and cleared afterwards.
  SetModalRunner([&](DialogModel& model) {
    ran = true;
    model.Open();
    EXPECT_TRUE(static_cast<CCommandDialog&>(model).modal());
    EXPECT_TRUE(app.floating.empty());
    model.PressButton(1);
    return model.result();
  });
  EXPECT_EQ(dialog.DoModal(), 1);
  EXPECT_TRUE(ran);
  EXPECT_FALSE(dialog.modal());
  EXPECT_EQ(app.view_mode, 7);
  // The counters matter more than the flags here: a modal run may not even disable and re-enable
  // the frame or menu.
  EXPECT_EQ(frame.menu_changes, 0);
  EXPECT_EQ(frame.frame_changes, 0);
  EXPECT_TRUE(app.floating.empty());
  EXPECT_EQ(app.current, nullptr);
}

// A dialog handed to RunModalDialog directly (not through DoModal) is
// modal too: OK, Cancel and Escape end it with their result.
TEST_F(CommandDialogTest, DirectModalRunEndsOnEveryButton) {
  struct Case {
    int button;
    int result;
  };
  for (const Case c : {Case{1, 1}, Case{2, 2}}) {
    CCommandDialog dialog(kSpinStepDialog);
    SetModalRunner([&](DialogModel& model) {
      model.Open();
      model.PressButton(c.button);
      // Without DoModal the dialog must still close itself on the button. Handled as modeless, it
      // would go looking for a command, and none is set here.
      EXPECT_FALSE(model.is_open()) << c.button;
      return model.result();
    });
    EXPECT_EQ(RunModalDialog(dialog), c.result);
    EXPECT_EQ(app.current, nullptr);
    EXPECT_TRUE(app.floating.empty());
  }
}

// With nobody to answer (a call from another program) no dialog is shown:
// a dialog that sets how a file is read or written is taken as it starts,
// as OK pressed at once takes it; any other is cancelled.
TEST_F(CommandDialogTest, WithNobodyToAnswerNoDialogIsShown) {
  struct Case {
    bool person;
    bool settings;
    bool shown;
    int result;
  };
  // With a person, both ways run the dialog and OK gives 1. With nobody, DoModal gives 2 as Cancel
  // does and DoModalSettings gives 1 as OK does, and the runner is not called.
  for (const Case c : {Case{true, false, true, 1}, Case{true, true, true, 1}, Case{false, false, false, 2},
                       Case{false, true, false, 1}}) {
    SCOPED_TRACE(testing::Message() << "person " << c.person << " settings " << c.settings);
    bool shown = false;
    SetModalRunner([&](DialogModel& model) {
      shown = true;
      model.Open();
      model.PressButton(1);
      return model.result();
    });
    {
      // The optional allows the scope object to be made conditionally yet live to the end of the
      // block; declared inside the if, it would end at once.
      std::optional<NobodyToAnswer> nobody;
      if (!c.person) nobody.emplace();
      EXPECT_EQ(PersonToAnswer(), c.person);
      CCommandDialog dialog(kSpinStepDialog);
      EXPECT_EQ(c.settings ? dialog.DoModalSettings() : dialog.DoModal(), c.result);
      EXPECT_FALSE(dialog.modal());
      EXPECT_FALSE(dialog.is_open());
      {
        // Nested stretches put back what was before them.
        NobodyToAnswer inner;
        EXPECT_FALSE(PersonToAnswer());
      }
      // The inner scope restores the earlier state instead of simply setting true, so in the cases
      // with nobody the answer here is still false.
      EXPECT_EQ(PersonToAnswer(), c.person);
    }
    // The outer scope has ended too, and the state must not leak into the next case.
    EXPECT_TRUE(PersonToAnswer());
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(app.current, nullptr);
    EXPECT_TRUE(app.floating.empty());
  }
}

TEST_F(CommandDialogTest, ModelessShowGreysMenuAndHideRestores) {
  app.view_mode = 0x7FFF;
  CCommandDialog dialog(kSpinStepDialog);
  ASSERT_TRUE(dialog.Create(&command));
  EXPECT_EQ(app.current, &dialog);
  ASSERT_EQ(app.floating.size(), 1u);
  dialog.ShowWindow(true);
  EXPECT_FALSE(frame.menu_enabled);
  // One 0 has been sent to the bars. Hiding adds a 1, so the list shows the order as well as the
  // number of notices.
  EXPECT_EQ(frame.bars, std::vector<int>{0});
  EXPECT_TRUE(frame.frame_enabled);
  EXPECT_EQ(app.view_mode, kViewModeOptionDialog);
  dialog.ShowWindow(false);
  EXPECT_TRUE(frame.menu_enabled);
  EXPECT_EQ(frame.bars, (std::vector<int>{0, 1}));
  // Hiding puts back the mode found at showing, not a fixed default.
  EXPECT_EQ(app.view_mode, 0x7FFF);
  // Creating again before the window was destroyed does not list it twice.
  dialog.Create(&command);
  EXPECT_EQ(app.floating.size(), 1u);
  dialog.DestroyWindow();
  EXPECT_TRUE(app.floating.empty());
}

TEST_F(CommandDialogTest, DialogModalDisablesTheWholeFrameOnly) {
  app.dialog_modal = true;
  CCommandDialog dialog(kSpinStepDialog);
  dialog.Create(&command);
  dialog.ShowWindow(true);
  EXPECT_FALSE(frame.frame_enabled);
  // Disabling the frame replaces the greying of menu and bars, so those must see no call in either
  // direction.
  EXPECT_EQ(frame.menu_changes, 0);
  EXPECT_TRUE(frame.bars.empty());
  dialog.ShowWindow(false);
  EXPECT_TRUE(frame.frame_enabled);
  EXPECT_EQ(frame.menu_changes, 0);
}

TEST_F(CommandDialogTest, FrameWithoutMenuIsLeftAlone) {
  frame.has_menu = false;
  CCommandDialog dialog(kSpinStepDialog);
  dialog.Create(&command);
  dialog.ShowWindow(true);
  EXPECT_EQ(frame.menu_changes, 0);
  EXPECT_TRUE(frame.bars.empty());
  // The view mode does not depend on a menu and changes all the same, while the bars are left out
  // together with the menu.
  EXPECT_EQ(app.view_mode, kViewModeOptionDialog);
}

TEST_F(CommandDialogTest, OkAndCancelGoToTheCommand) {
  app.command = &command;
  // Each round uses a new dialog, and the view mode is back at its initial 0 after it. The results
  // pile up in the one command, giving 1 for OK and then 2 for Cancel.
  for (int button : {1, 2}) {
    CCommandDialog dialog(kSpinStepDialog);
    dialog.Create(&command);
    dialog.ShowWindow(true);
    dialog.PressButton(button);
    EXPECT_FALSE(dialog.window_exists());
    EXPECT_EQ(app.view_mode, 0);
    EXPECT_TRUE(app.floating.empty());
  }
  EXPECT_EQ(command.results, (std::vector<int>{1, 2}));
  // A second close after the window is gone is harmless.
  app.CloseOptionDialog(1);
  EXPECT_EQ(command.results.size(), 2u);
}

TEST_F(CommandDialogTest, NotifyWindowGetsTheResultAndNoCommandIsCalled) {
  // A command is set as well, to show that the notify window takes precedence and the result is
  // not delivered twice.
  app.command = &command;
  FakeNotify notify;
  CCommandDialog dialog(kSpinStepDialog);
  dialog.notify_window = &notify;
  dialog.notify_message = 0x40D;
  dialog.Create(&command);
  dialog.ShowWindow(true);
  dialog.PressButton(1);
  ASSERT_EQ(notify.sent.size(), 1u);
  EXPECT_EQ(notify.sent[0], (std::pair<unsigned, long>{0x40D, 1}));
  EXPECT_TRUE(command.results.empty());
  EXPECT_EQ(app.current, nullptr);
}

TEST_F(CommandDialogTest, RefusedValueKeepsTheOptionDialogOpen) {
  app.command = &command;
  SpinStepDialog dialog(kSpinInteger);
  dialog.Create(&command);
  dialog.ShowWindow(true);
  dialog.UserSetText(105, "x");
  dialog.PressButton(1);
  // The check of the value comes before the closing, so a refused text leaves the window in place
  // and the command hears nothing yet.
  EXPECT_TRUE(dialog.window_exists());
  EXPECT_TRUE(command.results.empty());
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0].text, "整数を入力してください。");
}

// The pattern for every dialog test: set texts, press buttons, check the
// recorded message, whether the dialog is open and the members.
TEST_F(CommandDialogTest, StepDialogRefusesZeroAndTakes250) {
  SpinStepDialog dialog(kSpinInteger);
  dialog.int_step = 10;
  SetModalRunner([&](DialogModel& model) {
    model.Open();
    EXPECT_EQ(model.Text(105), "10");
    model.UserSetText(105, "0");
    model.PressButton(1);
    EXPECT_EQ(services.messages.size(), 1u);
    // Uses at() because the size check above does not stop the test, and a fatal ASSERT cannot be
    // used in a lambda that returns a value. A missing message then throws instead of reading past
    // the end.
    EXPECT_EQ(services.messages.at(0).text, FormatMessage(kMsgIntegerRange, "1", "64000"));
    EXPECT_EQ(services.messages.at(0).text, "1 から 64000 までの整数を入力してください。");
    EXPECT_TRUE(model.is_open());
    EXPECT_EQ(model.focus_request(), 105);
    // The member keeps its old value after a refusal; it takes the new one when 250 is accepted.
    EXPECT_EQ(dialog.int_step, 10);
    model.UserSetText(105, "250");
    model.PressButton(1);
    EXPECT_FALSE(model.is_open());
    return model.result();
  });
  EXPECT_EQ(dialog.DoModal(), 1);
  EXPECT_EQ(dialog.int_step, 250);
}

TEST_F(CommandDialogTest, StepDialogThroughTheFieldDisablesTheFrame) {
  SpinEditState state;
  state.SetValueType(kSpinReal);
  SetModalRunner([&](DialogModel& model) {
    // Unlike a plain DoModal, this way disables the frame, and does so before the runner starts.
    // It is enabled again by the time the call returns.
    EXPECT_FALSE(frame.frame_enabled);
    model.Open();
    EXPECT_EQ(model.Text(105), "1");
    model.UserSetText(105, "0.25");
    model.PressButton(1);
    return model.result();
  });
  ShowSpinStepDialog(&state);
  EXPECT_TRUE(frame.frame_enabled);
  EXPECT_DOUBLE_EQ(state.real_step, 0.25);
  // Character fields have no step dialog.
  state.SetValueType(kSpinCharacter);
  // Reaching this runner is itself the failure. It returns 2, the Cancel result, only because a
  // value is required.
  SetModalRunner([](DialogModel&) -> int { ADD_FAILURE() << "no dialog expected"; return 2; });
  ShowSpinStepDialog(&state);
}

}  // namespace
}  // namespace ui
