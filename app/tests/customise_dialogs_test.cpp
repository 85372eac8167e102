/*
 * Drives the key assignment dialog and the tool bar dialog through real Qt widgets, and checks
 * what reaches the dialog models, the frame and the profile. A fixture holds the command harness,
 * installs its profile for the whole process and builds a shown frame on request. The tests act
 * partly by synthetic Qt events and partly by calls on the dialog models, and drain the event
 * queue where a widget has to catch up. The tool bar tests then compare the frame's tool bars, the
 * popup window and the stored profile values after OK or Cancel.
 */
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>

#include "app/command_popup.h"
#include "app/key_assign_dialog.h"
#include "app/orvane_app.h"
#include "app/qt/command_popup_window.h"
#include "app/qt/customise_widgets.h"
#include "app/qt/main_window.h"
#include "app/qt/tool_bar_drag.h"
#include "app/qt/tool_bars.h"
#include "app/toolbar_dialog.h"
#include "app/toolbars.h"
#include "command/testing/command_harness.h"
#include "platform/settings_store.h"
#include "ui/qt/dialog_widget.h"

namespace {

namespace tc = toolbar_control;

// One round is not enough, because handling an event can post further ones. The fixed count also
// keeps a widget that posts without end from hanging the test.
void Drain() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// sendEvent delivers before it returns, so the caller can check the widget on its next line, and
// it does not take ownership, so the event may live on the stack.
void Key(QWidget* widget, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
         const QString& text = {}) {
  QKeyEvent event(type, key, modifiers, text);
  QApplication::sendEvent(widget, &event);
}

class CustomiseDialogsTest : public ::testing::Test {
 protected:
  CustomiseDialogsTest() {
    platform::SetAppProfile(&harness.profile());
    RegisterCustomiseWidgets();
  }
  // The destructor body runs before the members are destroyed, so the process-wide pointer is
  // cleared while the harness's profile still exists.
  ~CustomiseDialogsTest() override { platform::SetAppProfile(nullptr); }
  std::unique_ptr<CMainFrame> ShownFrame() {
    auto frame = std::make_unique<CMainFrame>(&harness.app());
    frame->resize(3000, 600);
    frame->show();
    Drain();
    return frame;
  }
  command::testing::CommandHarness harness;
};

TEST_F(CustomiseDialogsTest, KeyCaptureFieldTakesShiftF2AndAssigns) {
  CKeyAssignDlg dialog;
  dialog.Open();
  ui::DialogWidget widget(dialog);
  widget.show();
  Drain();
  auto* field = widget.findChild<KeyCaptureField*>();
  ASSERT_NE(field, nullptr);
  field->setFocus();
  Key(field, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
  EXPECT_EQ(field->text(), QStringLiteral("Shift+"));
  Key(field, QEvent::KeyPress, Qt::Key_F2, Qt::ShiftModifier);
  EXPECT_EQ(field->text(), QStringLiteral("Shift+F2"));
  // Enter is no key to capture.
  Key(field, QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier, QStringLiteral("\r"));
  // 113 is 0x71, the Windows virtual key code of F2 and not Qt's key value. The Return sent just
  // before has not replaced it.
  EXPECT_EQ(dialog.capture().key, 113);
  // Releasing Shift after a complete combination must not strip the prefix from the field.
  Key(field, QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
  EXPECT_EQ(field->text(), QStringLiteral("Shift+F2"));

  dialog.UserSelect(key_assign_control::kKinds, 2);
  dialog.UserSelect(key_assign_control::kCommands, 3);
  dialog.PressButton(key_assign_control::kAssign);
  // The row is the captured key, 113 for F2, and the column 1 stands for the Shift that was held
  // with it.
  EXPECT_EQ(dialog.table.ids[113][1], 57634);
  EXPECT_EQ(field->text(), QString());
  widget.Detach();
}

TEST_F(CustomiseDialogsTest, ToolBarDialogPressOnACommandStartsTheDrag) {
  auto frame = ShownFrame();
  frame->DispatchCommand(kToolBarDialogCommand);
  CToolBarDlg* dialog = frame->tool_bar_dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(frame->tool_bar_customising());
  // A second opening beeps.
  frame->DispatchCommand(kToolBarDialogCommand);
  EXPECT_EQ(harness.user().beeps.size(), 1u);

  // The user picks the "編集" tab.
  auto* tabs = frame->findChild<QTabWidget*>();
  ASSERT_NE(tabs, nullptr);
  // The tab is changed on the Qt widget, so the model's selection below proves that the change
  // travels from widget to model.
  tabs->setCurrentIndex(1);
  Drain();
  EXPECT_EQ(dialog->Selection(tc::kTabs), 1);
  CommandPictureList* list = nullptr;
  for (CommandPictureList* candidate : frame->findChildren<CommandPictureList*>()) {
    // More than one page may hold a list of this class, so visibility picks the one on the chosen
    // tab.
    if (candidate->isVisible()) list = candidate;
  }
  ASSERT_NE(list, nullptr);
  ASSERT_GT(list->count(), 3);
  // Item views take mouse input on their viewport, so both the position and the event's target are
  // the viewport's and not the list's.
  const QPoint at = list->visualItemRect(list->item(2)).center();
  QMouseEvent press(QEvent::MouseButtonPress, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(list->viewport(), &press);
  EXPECT_EQ(dialog->command_page().Selection(tc::kCommands), 2);
  // The press alone starts the drag, without any mouse movement. It is cancelled below before the
  // dialog is closed.
  ASSERT_TRUE(frame->tool_bar_dragger()->dragging());
  EXPECT_EQ(frame->tool_bar_dragger()->cursor(), ToolBarDragger::DragCursor::NoDrop);
  frame->tool_bar_dragger()->Cancel();

  dialog->PressButton(2);
  Drain();
  EXPECT_EQ(frame->tool_bar_dialog(), nullptr);
  EXPECT_FALSE(frame->tool_bar_customising());
  // The page is remembered even though the dialog was left by button 2, Cancel. The default of -1
  // would show a value that was never written.
  EXPECT_EQ(harness.profile().GetInt("ToolBar", "ToolBarDialogPage", -1), 1);
}

TEST_F(CustomiseDialogsTest, ToolBarDialogClosingAppliesByOkOrCancel) {
  auto frame = ShownFrame();
  // Copied by value, because the title in the set changes while the dialog is open.
  const std::string old_title = frame->tool_bar_set()->bar(12).title;
  // Shown by its check mark, renamed, then Cancel: hidden again, old name.
  frame->DispatchCommand(kToolBarDialogCommand);
  CToolBarDisplayPage& page = frame->tool_bar_dialog()->display_page();
  page.UserCheckBar(12, true);
  EXPECT_TRUE(frame->command_tool_bar(12)->isVisible());  // at once, with the placeholder
  EXPECT_EQ(frame->tool_bar_set()->bar(12).ids.front(), app::kPlaceholderId);
  page.UserSetText(tc::kName, "新しい名前");
  page.UserLeaveControl(tc::kName);
  frame->tool_bar_dialog()->PressButton(2);
  Drain();
  EXPECT_FALSE(frame->command_tool_bar(12)->isVisible());
  EXPECT_EQ(frame->tool_bar_set()->bar(12).title, old_title);
  EXPECT_EQ(frame->tool_bar_set()->bar(12).count, 0);

  // OK: 7 extension columns and page 0 come out as 4 and index 0; the
  // popup window shows the separator and four extension cells.
  frame->DispatchCommand(kToolBarDialogCommand);
  // The earlier page belonged to the dialog that was closed, so the reference has to be taken
  // again from the new one.
  CToolBarDisplayPage& again = frame->tool_bar_dialog()->display_page();
  again.UserSelect(tc::kBars, 1);
  again.UserSetText(tc::kName, "スナップ改");
  again.UserSetText(tc::kExtColumns, "7");
  again.UserSetText(tc::kExtPage, "0");
  // No field is left before OK, unlike in the Cancel case, so OK itself has to take up the typed
  // values.
  frame->tool_bar_dialog()->PressButton(1);
  Drain();
  EXPECT_EQ(frame->popup_menu()->extension_columns, 4);
  EXPECT_EQ(frame->popup_menu()->extension_page, 0);
  EXPECT_EQ(frame->tool_bar_set()->bar(1).title, "スナップ改");
  EXPECT_EQ(frame->command_tool_bar(1)->windowTitle(), QStringLiteral("スナップ改"));
  EXPECT_EQ(harness.profile().GetInt("PopupMenu", "nExtColumns", -1), 4);
  EXPECT_EQ(frame->popup_window()->button_count(), 5 * 9);
}

}  // namespace
