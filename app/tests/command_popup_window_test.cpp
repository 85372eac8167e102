/*
 * Tests the popup as a real window inside the main frame: paging by mouse and by command, starting
 * commands from its buttons, its place on the screen and its hidden state. The fixture points the
 * application profile at the harness, so settings are written there before the frame that reads
 * them is made. Mouse and key events are sent straight to the widgets, and Drain lets the queued
 * work finish. Results are read from the window, from the frame's popup_menu model and from the
 * stored settings, which have to agree.
 */
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QToolButton>

#include "app/command_popup.h"
#include "app/orvane_app.h"
#include "app/qt/command_popup_window.h"
#include "app/qt/main_window.h"
#include "app/toolbars.h"
#include "command/testing/command_harness.h"
#include "platform/settings_store.h"

namespace {

// Notes the tool-bar button code each start sees.
class CodeRecorder : public command::CCommand {
 public:
  std::vector<int> codes;
  int Start(command::CommandView*, document::COrvaneDoc*, int) override {
    // The code has to be read while the command starts, because it is back at 0 once the press is
    // over. -1 would mean that no reader was set.
    codes.push_back(app_code ? app_code() : -1);
    // Ending at once leaves no command running that could take the next press.
    End();
    return 1;
  }
  std::function<int()> app_code;
};

int SlotOf(std::string_view keyword) {
  for (int slot = 0; slot < kCommandSlots; ++slot) {
    if (CommandSlotKeyword(slot) == keyword) return slot;
  }
  return -1;
}

void Drain() {
  // Handling one event may post others, so the queue is worked through several times.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

void Click(QWidget* widget, QEvent::Type type, Qt::MouseButton button, QPoint local = {4, 4}) {
  const QPointF at(local);
  // Qt reports the buttons still held after the event, so a release carries none and a press
  // carries its own.
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
  QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

class CommandPopupWindowTest : public ::testing::Test {
 protected:
  CommandPopupWindowTest() { platform::SetAppProfile(&harness.profile()); }
  // This body runs before the harness member is destroyed, so the application never keeps a
  // pointer to a profile that is gone.
  ~CommandPopupWindowTest() override { platform::SetAppProfile(nullptr); }
  std::unique_ptr<CMainFrame> ShownFrame() {
    auto frame = std::make_unique<CMainFrame>(&harness.app());
    frame->show();
    Drain();
    return frame;
  }
  command::testing::CommandHarness harness;
};

TEST_F(CommandPopupWindowTest, FreshProfileShowsPageOneAndTheTurnCellPages) {
  auto frame = ShownFrame();
  CCommandPopupWindow* popup = frame->popup_window();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->isVisible());
  EXPECT_EQ(popup->windowTitle(), QStringLiteral("Page:1"));
  ASSERT_EQ(popup->button_count(), 20);
  // Empty cells are grey and run nothing.
  QToolButton* empty = popup->ButtonAt(3);  // page 1, cell 3 is 300
  ASSERT_NE(empty, nullptr);
  EXPECT_FALSE(empty->isEnabled());
  const QImage grey = empty->icon().pixmap(16, 16).toImage();
  // The middle pixel stands for the icon: an empty cell is drawn in mid grey.
  EXPECT_EQ(grey.pixelColor(8, 8), QColor(128, 128, 128));
  EXPECT_TRUE(popup->ButtonAt(1)->isEnabled());

  QToolButton* turn = popup->ButtonAt(0);
  // The right button turns pages backwards and the left one forwards, both on the press.
  Click(turn, QEvent::MouseButtonPress, Qt::RightButton);
  EXPECT_EQ(frame->popup_menu()->current_page(), 15);  // wraps to the last shown page
  EXPECT_EQ(popup->windowTitle(), QStringLiteral("Page:16"));
  Click(turn, QEvent::MouseButtonPress, Qt::LeftButton);
  EXPECT_EQ(frame->popup_menu()->current_page(), 0);
  // Qt sends the second of two quick presses as a double click. It has to turn a page as well, or
  // fast clicking would lose every other turn.
  Click(turn, QEvent::MouseButtonDblClick, Qt::LeftButton);
  EXPECT_EQ(frame->popup_menu()->current_page(), 1);
  // In the 3D state page 3 is skipped.
  harness.app().settings.nUse3d = 3;
  Click(turn, QEvent::MouseButtonPress, Qt::LeftButton);
  // The step goes from index 1 to 3, as index 2 is page 3.
  EXPECT_EQ(frame->popup_menu()->current_page(), 3);

  // The page commands, the typed GOTO and the page turn from a menu.
  frame->DispatchCommand(32950);
  // GOTO1 is 32935, so 32950 lies fifteen further on and opens index 15.
  EXPECT_EQ(frame->popup_menu()->current_page(), 15);
  EXPECT_TRUE(harness.app().ExecuteTypedCommand("GOTO40"));
  // Page 40 is not among the shown pages, yet going to it by name works: the flags only limit
  // stepping.
  EXPECT_EQ(frame->popup_menu()->current_page(), 39);
  EXPECT_EQ(popup->windowTitle(), QStringLiteral("Page:40"));
  frame->DispatchCommand(app::kPageTurnId);
  EXPECT_EQ(frame->popup_menu()->current_page(), 0);  // 40-64 are not shown

  // Closing keeps the page and the place.
  frame->StorePlacement();
  EXPECT_EQ(harness.profile().GetInt("PopupMenu", "nLastPage", -1), 0);
  EXPECT_EQ(harness.app().popup_x, popup->frameGeometry().x());
}

// The frame is made before the settings are read; the window then goes to
// the stored place, not the screen's corner, where it covered the menu. A
// place kept on a screen that is gone since (or past the edge of the
// screen there is) brings the window back whole on the screen.
TEST_F(CommandPopupWindowTest, TakesTheStoredPlaceOnceTheSettingsAreRead) {
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  for (const char* kept : {"300,200", "5000,4000", "-3000,-2000", "1270,1010"}) {
    SCOPED_TRACE(kept);
    // A new frame for each place, made before the load, keeps the order in which the window has to
    // find its position.
    auto frame = std::make_unique<CMainFrame>(&harness.app());
    harness.profile().WriteString("General", "PopupPos", kept);
    harness.app().LoadSettings();
    frame->PlacePopupWindow();
    frame->show();
    Drain();
    CCommandPopupWindow* popup = frame->popup_window();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->isVisible());
    const QRect shown = popup->frameGeometry();
    // Only the first place can be kept as it is; the others just have to end up wholly inside the
    // work area.
    if (QByteArray(kept) == "300,200") EXPECT_EQ(shown.topLeft(), QPoint(300, 200));
    EXPECT_TRUE(work.contains(shown)) << shown.x() << ", " << shown.y() << " " << shown.width() << " x "
                                      << shown.height();
  }
}

TEST_F(CommandPopupWindowTest, PressesRunByTheExecuteOnPressSetting) {
  const int slot = SlotOf("LINE");
  ASSERT_GE(slot, 0);
  auto* recorder = harness.Put<CodeRecorder>(slot);
  recorder->app_code = [this] { return harness.app().ToolBarButtonCode(); };
  harness.app().settings.IdleSel = 1;
  // The fifth field is cell 4, and 224 reads back as 32785, the id checked below. It has to be
  // stored before the frame is made.
  harness.profile().WriteString("PopupMenu", "0", "1,0,0,0,224");  // cell 4: LINE by number
  struct Case {
    int exec_down;
    Qt::MouseButton button;
    bool release_inside;
    std::vector<int> codes;
  } cases[] = {
      {1, Qt::LeftButton, false, {1}},
      {1, Qt::RightButton, false, {2}},
      {0, Qt::LeftButton, true, {0}},
      {0, Qt::LeftButton, false, {}},  // released outside: nothing runs
      {0, Qt::RightButton, true, {}},
  };
  for (const Case& c : cases) {
    harness.app().settings.bExecDown = c.exec_down;
    // One recorder serves all the cases, so codes left from the previous one would spoil the
    // comparison.
    recorder->codes.clear();
    auto frame = ShownFrame();
    ASSERT_EQ(frame->popup_menu()->pages[0][4], 32785);
    QToolButton* button = frame->popup_window()->ButtonAt(4);
    Click(button, QEvent::MouseButtonPress, c.button);
    Click(button, QEvent::MouseButtonRelease, c.button, c.release_inside ? QPoint(4, 4) : QPoint(-50, -50));
    Drain();
    EXPECT_EQ(recorder->codes, c.codes) << c.exec_down << " " << c.button << " " << c.release_inside;
    // The code holds only for the start itself. Left set, it would make a later start look like a
    // button press.
    EXPECT_EQ(harness.app().ToolBarButtonCode(), 0);
  }
}

TEST_F(CommandPopupWindowTest, ExtensionColumnsToggleAndPlacement) {
  harness.profile().WriteInt("PopupMenu", "nExtColumns", 2);
  harness.profile().WriteInt("PopupMenu", "ExtCurrentPage", 4);
  harness.app().settings.bPopupInDisplay = 1;
  auto frame = ShownFrame();
  CCommandPopupWindow* popup = frame->popup_window();
  // Separators count as places, so index 4 exists but has no button and the extension cells begin
  // at 5.
  ASSERT_EQ(popup->button_count(), 5 * 7);
  EXPECT_EQ(popup->ButtonAt(4), nullptr);  // the separator
  EXPECT_FALSE(popup->ButtonAt(5)->isEnabled());  // the extension's page turn
  EXPECT_TRUE(popup->ButtonAt(6)->isEnabled());
  // Clicking the extension's turn cell pages nothing.
  Click(popup->ButtonAt(5), QEvent::MouseButtonPress, Qt::LeftButton);
  EXPECT_EQ(frame->popup_menu()->current_page(), 0);

  // Brought to a point; kept on the screen.
  frame->ShowPopupMenu(100, 120);
  EXPECT_EQ(popup->frameGeometry().topLeft(), QPoint(100, 120));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  frame->ShowPopupMenu(screen.right() + 500, -40);
  // The point is too far right and 40 above the screen, so each axis is corrected on its own:
  // right edge to right edge, top to 0.
  EXPECT_EQ(popup->frameGeometry().right(), screen.right());
  EXPECT_EQ(popup->frameGeometry().top(), 0);
  // Tab: to the other half of the frame.
  frame->ShowPopupMenu(100, frame->frameGeometry().top() + 5);
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
  // The key goes to the MDI area and not to the popup, which must follow from there.
  QApplication::sendEvent(frame->mdi_area(), &tab);
  // A frame reaching below the screen does not pull the popup with it: the higher of the two
  // bottoms counts.
  EXPECT_EQ(popup->frameGeometry().bottom(), std::min(frame->frameGeometry().bottom(), screen.bottom()));

  // 32783 hides it and keeps "NoPopup"; a hidden window does not move.
  frame->DispatchCommand(32783);
  EXPECT_FALSE(popup->isVisible());
  EXPECT_EQ(frame->tool_bar_set()->options().no_popup, 1);
  const QPoint before = popup->frameGeometry().topLeft();
  // Asking for the popup at a point does not override the hidden state; only the toggle brings it
  // back.
  frame->ShowPopupMenu(300, 300);
  EXPECT_EQ(popup->frameGeometry().topLeft(), before);
  frame->DispatchCommand(32783);
  EXPECT_TRUE(popup->isVisible());
  EXPECT_EQ(frame->tool_bar_set()->options().no_popup, 0);
}

TEST_F(CommandPopupWindowTest, CheckedButtonsStayCheckedAcrossPages) {
  auto frame = ShownFrame();
  CCommandPopupWindow* popup = frame->popup_window();
  // The check belongs to the command id and not to the button. Cell 4 of page 2 is unchecked, and
  // turning back to page 1 restores the mark.
  frame->CheckToolButton(32853, true);  // page 1, cell 4
  EXPECT_TRUE(popup->ButtonAt(4)->isChecked());
  frame->ShowPopupPage(1);
  EXPECT_FALSE(popup->ButtonAt(4)->isChecked());
  frame->ShowPopupPage(0);
  EXPECT_TRUE(popup->ButtonAt(4)->isChecked());
  frame->CheckToolButton(32853, false);
  EXPECT_FALSE(popup->ButtonAt(4)->isChecked());
}

TEST_F(CommandPopupWindowTest, NoPopupKeepsTheWindowHiddenAtStart) {
  // Written before the frame is made, since the state is taken up at start. The window is still
  // created, only not shown, so popup_window() can be used.
  harness.profile().WriteInt("ToolBar", "NoPopup", 1);
  auto frame = ShownFrame();
  EXPECT_FALSE(frame->popup_window()->isVisible());
}

}  // namespace
