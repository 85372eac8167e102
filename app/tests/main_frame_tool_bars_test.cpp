#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QToolButton>

#include "app/orvane_app.h"
#include "app/qt/main_window.h"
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
  emit frame.command_tool_bar(2)->combo()->activated(6);
  EXPECT_EQ(harness.app().settings.SelectOption, 6);
}

}  // namespace
