// The environment sheet, user management and the jump list as windows of
// the running frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <filesystem>
#include <string>

#include "app/environment_commands.h"
#include "app/environment_sheet.h"
#include "app/jump_command.h"
#include "app/jump_dialogs.h"
#include "app/orvane_app.h"
#include "startup/qt/drawing_views.h"
#include "app/qt/jump_services.h"
#include "app/qt/main_window.h"
#include "app/qt/user_profile_widgets.h"
#include "startup/tests/qt/window_test_support.h"
#include "app/user_profile_dialog.h"
#include "command/testing/command_harness.h"
#include "platform/atomic_file.h"
#include "platform/settings_store.h"
#include "ui/qt/dialog_widget.h"

namespace {

// Opens shell dialogs from commands of a running frame and works them through their Qt widgets.
// The fixture installs the widgets and commands and gives the tests a private profile and scratch
// folder. A test prepares settings or files first, dispatches the command, settles the event queue
// and finds the dialog by its template. The command stays current while its dialog is open, and
// closing the dialog must leave no current command.
void Settle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// sendEvent delivers at once to the given widget, whichever has the focus, and does not take
// ownership, so both events can live on the stack. Settle then runs whatever the key set in
// motion.
void KeyIn(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  QCoreApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers);
  QCoreApplication::sendEvent(w, &release);
  Settle();
}

class ShellDialogsInWindowTest : public ::testing::Test {
 protected:
  ShellDialogsInWindowTest() {
    platform::SetAppProfile(&harness.profile());
    InstallDrawingViews(harness.app());
    ui::InstallQtDialogs();
    InstallUserProfileWidgets();
    InstallQtJumpServices();
    app::RegisterEnvironmentCommand();
    app::RegisterUserProfileCommand();
    app::RegisterJumpCommand();
    // The commands are registered above before this call, so that they are among those it creates.
    harness.app().CreateCommands();
    folder = std::filesystem::temp_directory_path() /
             ("orv_shell_dialogs_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  // This body runs before the members are destroyed, so the global profile pointer is cleared
  // while the harness still exists. The frame is local to each test and is already gone by then.
  ~ShellDialogsInWindowTest() override {
    app::SetJumpServices(nullptr);
    RemoveDrawingViews();
    platform::SetAppProfile(nullptr);
    std::filesystem::remove_all(folder);
  }
  command::testing::CommandHarness harness;
  std::filesystem::path folder;
};

TEST_F(ShellDialogsInWindowTest, TheEnvironmentSheetIsAModelessWindow) {
  CMainFrame frame(&harness.app());
  ASSERT_NE(OpenNewDrawingWindow(frame), nullptr);
  harness.app().settings.nUndoMax = 20;
  frame.DispatchCommand(app::CSetEnv::kCommandId);
  Settle();
  ui::DialogWidget* sheet = ShownDialog(app::kEnvironmentSheetTemplate);
  ASSERT_NE(sheet, nullptr);
  EXPECT_FALSE(sheet->isModal());
  // A modeless sheet lets the dispatch return while it is still open, so the command can be seen
  // as the current one here.
  ASSERT_NE(harness.app().current_command(), nullptr);
  EXPECT_STREQ(harness.app().current_command()->GetRuntimeClass(), "CSetEnv");
  PressDialogButton(sheet, 1);
  Settle();
  EXPECT_EQ(ShownDialog(app::kEnvironmentSheetTemplate), nullptr);
  EXPECT_EQ(harness.app().current_command(), nullptr);
}

TEST_F(ShellDialogsInWindowTest, TheUserListTakesItsKeys) {
  // The list must look in the scratch folder, so the path is written before the command is
  // dispatched.
  harness.profile().WriteString("General", "UserProfilePath", folder.string());
  platform::WriteFileAtomically(folder / "taro.usr", "REGEDIT4\r\n");
  CMainFrame frame(&harness.app());
  ASSERT_NE(OpenNewDrawingWindow(frame), nullptr);
  frame.DispatchCommand(app::CUserProfile::kCommandId);
  Settle();
  ui::DialogWidget* dialog = ShownDialog(app::kUserProfileDialog);
  ASSERT_NE(dialog, nullptr);
  auto* list = qobject_cast<QListWidget*>(dialog->ControlWidget(app::user_profile_control::kList));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 1);
  // Current row and selection are separate states in Qt, so both are set before the copy.
  list->setCurrentRow(0);
  list->item(0)->setSelected(true);
  Settle();
  // Copy and paste land in the same folder, where taro.usr already exists; the copy is therefore
  // expected as taro~1.usr and the list grows from 1 to 2.
  KeyIn(list, Qt::Key_C, Qt::ControlModifier);
  KeyIn(list, Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(std::filesystem::exists(folder / "taro~1.usr"));
  EXPECT_EQ(list->count(), 2);
  PressDialogButton(dialog, 1);
  Settle();
  EXPECT_EQ(harness.app().current_command(), nullptr);
}

TEST_F(ShellDialogsInWindowTest, TheJumpListLocksAnEntryAtItsMark) {
  const auto drawing = folder / "a.mpz";
  // The content is no real drawing; the test lists and pins the entry without opening it.
  platform::WriteFileAtomically(drawing, "x");
  harness.app().AddJumpEntry(drawing.string(), 0);
  harness.app().settings.RClickMenu = 1;
  CMainFrame frame(&harness.app());
  ASSERT_NE(OpenNewDrawingWindow(frame), nullptr);
  frame.DispatchCommand(app::CJump::kCommandId);
  Settle();
  ui::DialogWidget* dialog = ShownDialog(app::kJumpListDialog);
  ASSERT_NE(dialog, nullptr);
  auto* list = qobject_cast<QListWidget*>(dialog->ControlWidget(app::jump_control::kList));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 1);
  // The item's rectangle is in viewport coordinates, so the click goes to the viewport and not to
  // the list. For a row at the left edge, 0 to 19 high, the point is (2, 9), inside the mark.
  const QRect row = list->visualItemRect(list->item(0));
  ClickInWidget(list->viewport(), QPoint(row.left() + 2, row.center().y()));
  Settle();
  // Checked before the dialog is closed: the click itself pins the entry, with no OK needed.
  EXPECT_EQ(harness.app().jump_list().value(0), JumpList::kPinned);
  PressDialogButton(dialog, 2);
  Settle();
  EXPECT_EQ(harness.app().current_command(), nullptr);
}

}  // namespace
