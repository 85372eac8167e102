#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QToolButton>

#include "app/orvane_app.h"
#include "app/qt/main_window.h"
#include "app/qt/tool_bar_drag.h"
#include "app/qt/tool_bars.h"
#include "app/toolbars.h"
#include "command/testing/command_harness.h"
#include "platform/settings_store.h"

namespace {

// Notes the tool-bar button code its start sees.
class CodeRecorder : public command::CCommand {
 public:
  std::vector<int> codes;
  int Start(command::CommandView*, document::COrvaneDoc*, int) override {
    codes.push_back(app_code ? app_code() : -1);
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
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

class MainFrameToolBarsTest : public ::testing::Test {
 protected:
  MainFrameToolBarsTest() { platform::SetAppProfile(&harness.profile()); }
  ~MainFrameToolBarsTest() override { platform::SetAppProfile(nullptr); }
  command::testing::CommandHarness harness;
};

TEST_F(MainFrameToolBarsTest, DefaultBarsAndStoredUserBar) {
  // User bar 1 holds the line command (0x8011 = 32785), stored and shown.
  harness.profile().WriteInt("ToolBar12", "nButton", 1);
  harness.profile().WriteInt("ToolBar12", "bVisible", 1);
  harness.profile().WriteBinary("ToolBar12", "ButtonID", {0x11, 0x80, 0, 0});
  // A damaged count keeps bar 1's buttons.
  harness.profile().WriteInt("ToolBar1", "nButton", -7);
  harness.profile().WriteBinary("ToolBar1", "ButtonID", {1, 2, 3, 4});
  harness.app().settings.IconSize = 1;
  CMainFrame frame(&harness.app());
  frame.show();
  for (int i = 0; i < app::kToolBarCount; ++i) {
    CCommandToolBar* bar = frame.command_tool_bar(i);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->isVisible(), i < 5 || i == 12) << i;
    EXPECT_EQ(bar->iconSize(), QSize(24, 24));
  }
  EXPECT_EQ(frame.tool_bar_set()->bar(1).count, 18);
  ASSERT_NE(frame.command_tool_bar(2)->combo(), nullptr);
  EXPECT_EQ(frame.command_tool_bar(12)->windowTitle(), QStringLiteral("ユーザー01"));
  // Tool tips name the command as its menu item does.
  const QAction* line = frame.command_tool_bar(12)->actions().value(0);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->data().toInt(), 32785);
  EXPECT_TRUE(line->toolTip().startsWith(QStringLiteral("線分"))) << line->toolTip().toStdString();

  // Closing stores the lists; the damaged count is written back sound.
  frame.StorePlacement();
  EXPECT_EQ(harness.profile().GetInt("ToolBar1", "nButton", -1), 18);
  EXPECT_EQ(harness.profile().GetBinary("ToolBar1", "ButtonID")->size(), 18u * 4);
  EXPECT_EQ(harness.profile().GetBinary("ToolBar12", "ButtonID"),
            (std::vector<std::uint8_t>{0x11, 0x80, 0, 0}));
}

TEST_F(MainFrameToolBarsTest, PressRunsWithButtonCodeThenZero) {
  const int slot = SlotOf("LINE");
  ASSERT_GE(slot, 0);
  auto* recorder = harness.Put<CodeRecorder>(slot);
  recorder->app_code = [this] { return harness.app().ToolBarButtonCode(); };
  harness.app().settings.IdleSel = 1;
  harness.app().settings.bExecDown = 1;
  harness.profile().WriteInt("ToolBar12", "nButton", 1);
  harness.profile().WriteInt("ToolBar12", "bVisible", 1);
  harness.profile().WriteBinary("ToolBar12", "ButtonID", {0x11, 0x80, 0, 0});
  CMainFrame frame(&harness.app());
  frame.show();
  CCommandToolBar* bar = frame.command_tool_bar(12);
  auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(bar->actions().value(0)));
  ASSERT_NE(button, nullptr);
  const QPointF at(4, 4);
  QMouseEvent press(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::RightButton,
                    Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(button, &press);
  Drain();
  ASSERT_FALSE(recorder->codes.empty());
  EXPECT_EQ(recorder->codes.front(), 2);
  EXPECT_EQ(harness.app().ToolBarButtonCode(), 0);

  // A combo choice is stored as the selection option.
  QComboBox* combo = frame.command_tool_bar(2)->combo();
  emit combo->activated(6);
  EXPECT_EQ(harness.app().settings.SelectOption, 6);
  // A changed setting reaches the box; one out of range leaves it.
  harness.app().settings.SelectOption = 9;
  frame.SyncSelectionCombo();
  EXPECT_EQ(combo->currentIndex(), 9);
  for (int bad : {12, -1, 99}) {
    harness.app().settings.SelectOption = bad;
    frame.SyncSelectionCombo();
    EXPECT_EQ(combo->currentIndex(), 9) << bad;
  }
  frame.EnableSelectionCombo(false);
  EXPECT_FALSE(combo->isEnabled());
  frame.EnableSelectionCombo(true);
  EXPECT_TRUE(combo->isEnabled());
}

TEST_F(MainFrameToolBarsTest, ShownBarsWrapIntoRowsSoNoButtonIsHidden) {
  for (int icon_size : {0, 1, 2}) {
    harness.app().settings.IconSize = icon_size;
    CMainFrame frame(&harness.app());
    frame.resize(1024, 768);
    frame.show();
    Drain();
    int rows_top = -1, rows = 0;
    for (int i = 0; i < 5; ++i) {
      CCommandToolBar* bar = frame.command_tool_bar(i);
      ASSERT_TRUE(bar->isVisible());
      EXPECT_LE(bar->geometry().right(), frame.width()) << i;
      if (bar->y() != rows_top) {
        rows_top = bar->y();
        ++rows;
      }
      // Every button and the combo box are on the bar, none in an overflow.
      for (QAction* action : bar->actions()) {
        if (action->isSeparator()) continue;
        QWidget* widget = bar->widgetForAction(action);
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(widget->isVisible()) << "bar " << i << " id " << action->data().toInt()
                                         << " icon size " << icon_size;
      }
    }
    // The bars share rows where they fit (the 32-pixel bars are too wide).
    if (icon_size < 2) {
      EXPECT_LT(rows, 5) << icon_size;
    }
  }
}

// Mouse events as the user makes them: a press on a button, then moves
// and the release wherever the cursor goes.
void MouseAt(QWidget* widget, QEvent::Type type, QPoint local, Qt::KeyboardModifiers keys = {}) {
  const QPointF at(local);
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, keys);
  QApplication::sendEvent(widget, &event);
}

class ToolBarDragTest : public MainFrameToolBarsTest {
 protected:
  void SetUp() override {
    // User bar 1 (bar 12) holds the line command alone and is shown.
    harness.profile().WriteInt("ToolBar12", "nButton", 1);
    harness.profile().WriteInt("ToolBar12", "bVisible", 1);
    harness.profile().WriteBinary("ToolBar12", "ButtonID", {0x11, 0x80, 0, 0});
    frame = std::make_unique<CMainFrame>(&harness.app());
    // Wide enough for every shown bar to lay out all its buttons.
    frame->resize(3000, 600);
    frame->show();
    Drain();
  }
  std::vector<int> Ids(int bar) const {
    const app::ToolBar& b = frame->tool_bar_set()->bar(bar);
    return std::vector<int>(b.ids.begin(), b.ids.begin() + app::TrimmedCount(b));
  }
  QWidget* Button(int bar, int position) const {
    CCommandToolBar* b = frame->command_tool_bar(bar);
    return b->widgetForAction(b->ActionAt(position));
  }
  // A point in the left or right half of a button, in the bar's coordinates.
  QPoint Half(int bar, int position, bool right) const {
    const QRect r = Button(bar, position)->geometry();
    return QPoint(right ? r.right() - 2 : r.left() + 2, r.center().y());
  }
  void Drag(int from_bar, int from_position, int to_bar, QPoint to_local,
            Qt::KeyboardModifiers keys = {}) {
    MouseAt(Button(from_bar, from_position), QEvent::MouseButtonPress, QPoint(3, 3));
    ASSERT_TRUE(frame->tool_bar_dragger()->dragging());
    QWidget* target = to_bar >= 0 ? static_cast<QWidget*>(frame->command_tool_bar(to_bar))
                                  : static_cast<QWidget*>(frame->mdi_area());
    MouseAt(target, QEvent::MouseMove, to_local, keys);
    MouseAt(target, QEvent::MouseButtonRelease, to_local, keys);
    ASSERT_FALSE(frame->tool_bar_dragger()->dragging());
    Drain();  // the rebuilt bars lay out their buttons
  }
  std::unique_ptr<CMainFrame> frame;
};

TEST_F(ToolBarDragTest, CustomisingStartsOnceAndPressesPickButtonsUp) {
  EXPECT_TRUE(frame->BeginToolBarCustomise());
  EXPECT_FALSE(frame->mdi_area()->isEnabled());
  EXPECT_FALSE(frame->BeginToolBarCustomise());
  EXPECT_EQ(harness.user().beeps.size(), 1u);
  // A press picks the button up; nothing runs.
  ToolBarDragger* drag = frame->tool_bar_dragger();
  MouseAt(Button(2, 0), QEvent::MouseButtonPress, QPoint(3, 3));
  ASSERT_TRUE(drag->dragging());
  EXPECT_EQ(drag->cursor(), ToolBarDragger::DragCursor::Move);
  // Over a bar: a 4-pixel mark on the edge the drop lands on; Ctrl copies.
  CCommandToolBar* bar3 = frame->command_tool_bar(3);
  const QRect button = Button(3, 2)->geometry();
  MouseAt(bar3, QEvent::MouseMove, Half(3, 2, false), Qt::ControlModifier);
  EXPECT_EQ(drag->cursor(), ToolBarDragger::DragCursor::Copy);
  EXPECT_EQ(drag->mark_bar(), 3);
  EXPECT_EQ(drag->mark_rect(), QRect(button.left() - 2, button.top(), 4, button.height()));
  MouseAt(bar3, QEvent::MouseMove, Half(3, 2, true));
  EXPECT_EQ(drag->cursor(), ToolBarDragger::DragCursor::Move);
  EXPECT_EQ(drag->mark_rect().left(), button.right() + 1 - 2);
  // Off the bars: no mark, no drop.
  MouseAt(frame->mdi_area(), QEvent::MouseMove, QPoint(50, 50));
  EXPECT_EQ(drag->cursor(), ToolBarDragger::DragCursor::NoDrop);
  EXPECT_EQ(drag->mark_bar(), -1);
  // Ending customisation while dragging drops nothing.
  frame->EndToolBarCustomise(false);
  EXPECT_FALSE(drag->dragging());
  EXPECT_EQ(drag->cursor(), ToolBarDragger::DragCursor::None);
  EXPECT_EQ(Ids(2).front(), 32863);
  EXPECT_TRUE(frame->mdi_area()->isEnabled());
}

TEST_F(ToolBarDragTest, DropOnItselfAddsAndRemovesTheSeparatorBefore) {
  ASSERT_TRUE(frame->BeginToolBarCustomise());
  const std::vector<int> before = Ids(2);
  Drag(2, 1, 2, Half(2, 1, true));
  std::vector<int> expected = before;
  expected.insert(expected.begin() + 1, 0);
  EXPECT_EQ(Ids(2), expected);
  // This time the release goes where the press went, as the window system
  // delivers it: to the button itself, which the drop replaces.
  QWidget* pressed = Button(2, 2);
  const QPoint left_half = pressed->mapFromGlobal(
      frame->command_tool_bar(2)->mapToGlobal(Half(2, 2, false)));
  MouseAt(pressed, QEvent::MouseButtonPress, QPoint(3, 3));
  MouseAt(pressed, QEvent::MouseMove, left_half);
  MouseAt(pressed, QEvent::MouseButtonRelease, left_half);
  Drain();
  EXPECT_EQ(Ids(2), before);
}

TEST_F(ToolBarDragTest, MovesCopiesAndRemovals) {
  ASSERT_TRUE(frame->BeginToolBarCustomise());
  // Ctrl copies bar 0's first button to the end of bar 12; the source keeps it.
  Drag(0, 0, 12, Half(12, 0, true), Qt::ControlModifier);
  EXPECT_EQ(Ids(12), (std::vector<int>{32785, 57600}));
  EXPECT_EQ(Ids(0).front(), 57600);
  // A plain drag to another bar moves: inserted before the line button.
  Drag(0, 1, 12, Half(12, 0, false));
  EXPECT_EQ(Ids(12), (std::vector<int>{57601, 32785, 57600}));
  EXPECT_EQ(Ids(0)[1], 57603);
  // A button dropped off the bars goes.
  Drag(12, 2, -1, QPoint(40, 40));
  EXPECT_EQ(Ids(12), (std::vector<int>{57601, 32785}));
  // The selection-mode box follows its button to another bar.
  CCommandToolBar* bar2 = frame->command_tool_bar(2);
  ASSERT_NE(bar2->combo(), nullptr);
  MouseAt(bar2->combo(), QEvent::MouseButtonPress, QPoint(5, 5));
  MouseAt(frame->command_tool_bar(12), QEvent::MouseButtonRelease, Half(12, 1, true));
  Drain();
  EXPECT_EQ(bar2->combo(), nullptr);
  ASSERT_NE(frame->command_tool_bar(12)->combo(), nullptr);
  EXPECT_EQ(Ids(12).back(), app::kComboPlaceId);
}

TEST_F(ToolBarDragTest, EmptiedUserBarKeepsPlaceholderThenHidesAndStoresZero) {
  ASSERT_TRUE(frame->BeginToolBarCustomise());
  Drag(12, 0, -1, QPoint(40, 40));
  EXPECT_EQ(Ids(12), (std::vector<int>{app::kPlaceholderId}));
  CCommandToolBar* user = frame->command_tool_bar(12);
  EXPECT_TRUE(user->isVisible());
  // A button dropped on the placeholder takes its place.
  Drag(1, 0, 12, Half(12, 0, false), Qt::ControlModifier);
  EXPECT_EQ(Ids(12), (std::vector<int>{32853}));
  Drag(12, 0, -1, QPoint(40, 40));
  EXPECT_EQ(Ids(12), (std::vector<int>{app::kPlaceholderId}));
  frame->EndToolBarCustomise(true);
  EXPECT_FALSE(user->isVisible());
  EXPECT_EQ(harness.profile().GetInt("ToolBar12", "nButton", -1), 0);
  EXPECT_EQ(harness.profile().GetInt("ToolBar12", "bVisible", -1), 0);
  // Presses run commands again once customising has ended.
  EXPECT_FALSE(frame->command_tool_bar(2)->customising());
}

TEST_F(ToolBarDragTest, CheckStateReachesVisibleBarsOnly) {
  // The grid button sits on bar 3 (shown) and bar 9 (hidden).
  auto grid_action = [&](int bar) {
    for (QAction* action : frame->command_tool_bar(bar)->actions()) {
      if (action->data().toInt() == 32781) return action;
    }
    return static_cast<QAction*>(nullptr);
  };
  ASSERT_NE(grid_action(3), nullptr);
  ASSERT_NE(grid_action(9), nullptr);
  frame->CheckToolButton(32781, true);
  EXPECT_TRUE(grid_action(3)->isChecked());
  EXPECT_FALSE(grid_action(9)->isChecked());
  frame->CheckToolButton(32781, false);
  EXPECT_FALSE(grid_action(3)->isChecked());
  // The frame is reached through the commands' interface too.
  static_cast<command::CommandFrame*>(frame.get())->CheckToolButton(32781, true);
  EXPECT_TRUE(grid_action(3)->isChecked());
}

TEST_F(ToolBarDragTest, HideAndShowAllBarsKeepTheSavedState) {
  auto shown = [&] {
    std::vector<int> bars;
    for (int i = 0; i < app::kToolBarCount; ++i) {
      if (frame->command_tool_bar(i)->isVisible()) bars.push_back(i);
    }
    return bars;
  };
  const std::vector<int> initial = {0, 1, 2, 3, 4, 12};
  ASSERT_EQ(shown(), initial);
  // Restoring without a save changes nothing.
  frame->command_tool_bar(1)->hide();
  frame->RestoreBarVisibility();
  EXPECT_FALSE(frame->command_tool_bar(1)->isVisible());
  frame->command_tool_bar(1)->show();

  frame->HideAllBars();
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(frame->tool_bar_set()->options().no_popup, 1);
  // A second hide keeps the first saved state.
  frame->HideAllBars();
  frame->ShowAllBars();
  EXPECT_EQ(shown(), initial);
  EXPECT_EQ(frame->tool_bar_set()->options().no_popup, 0);

  // A bar the user hid after the save comes back with the restore.
  EXPECT_TRUE(frame->SaveBarVisibility());
  frame->command_tool_bar(3)->hide();
  frame->RestoreBarVisibility();
  EXPECT_EQ(shown(), initial);
}

}  // namespace
