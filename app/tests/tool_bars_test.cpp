/*
 * Tests the button pictures and the command tool bars built from a ToolBarSet. The set holds the
 * ids of each bar; Rebuild turns one bar's ids into actions with buttons and, where the combo id
 * stands, into the selection combo. Commands leave the bar through the callback given to set_run.
 * Two switches change what a press does: run the command at once, or start a drag while
 * customising.
 */
#include <gtest/gtest.h>

#include <QtGui/QContextMenuEvent>
#include <QtGui/QMouseEvent>
#include <tuple>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QToolButton>
#include <filesystem>
#include <fstream>

#include "app/qt/tool_bars.h"

namespace {

// Sends a press without a release, so no click follows and a command that runs was started by the
// press itself.
void Press(QWidget* widget, Qt::MouseButton button) {
  const QPointF at(4, 4);
  QMouseEvent event(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), button, button,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

TEST(ButtonPictures, EveryDefaultButtonHasAVisiblePicture) {
  app::ToolBarSet set;
  for (int bar = 0; bar < 12; ++bar) {
    for (int j = 0; j < set.bar(bar).count; ++j) {
      const int id = set.bar(bar).ids[j];
      // Id 0 and the combo's place have no button picture to check.
      if (id == 0 || id == app::kComboPlaceId) continue;
      EXPECT_TRUE(HasOwnButtonPicture(id)) << "bar " << bar << " id " << id;
      for (int size : {16, 24, 32}) {
        QImage image = ButtonPixmap(id, size, {}).toImage();
        ASSERT_EQ(image.size(), QSize(size, size)) << id;
        // Never blank: more than one colour is drawn.
        bool varied = false;
        for (int y = 0; y < size && !varied; ++y) {
          for (int x = 0; x < size && !varied; ++x) varied = image.pixel(x, y) != image.pixel(0, 0);
        }
        EXPECT_TRUE(varied) << id << " at " << size;
      }
    }
  }
  EXPECT_FALSE(HasOwnButtonPicture(123456));
  EXPECT_FALSE(ButtonPixmap(123456, 16, {}).isNull());
}

TEST(ButtonPictures, UserBitmapOverridesTheImage) {
  const auto folder = std::filesystem::temp_directory_path() / "orv_tool_bar_icons";
  std::filesystem::create_directories(folder / "ICON");
  QImage red(8, 8, QImage::Format_RGB32);
  red.fill(Qt::red);
  // The file name carries the image number in seven digits, not the command id: command 32853 uses
  // image 13.
  ASSERT_TRUE(red.save(QString::fromStdString((folder / "ICON" / "B0000013.BMP").string()), "BMP"));
  QImage image = ButtonPixmap(32853, 32, folder).toImage();  // ID_SNAP_FREE
  EXPECT_EQ(image.size(), QSize(32, 32));
  EXPECT_EQ(QColor(image.pixel(16, 16)), QColor(Qt::red));
  // The folder has no file for this command's image, so it keeps its own picture.
  EXPECT_NE(QColor(ButtonPixmap(32854, 32, folder).toImage().pixel(16, 16)), QColor(Qt::red));
  std::filesystem::remove_all(folder);
}

TEST(CommandToolBar, ButtonsComboAndPressExecution) {
  app::ToolBarSet set;
  CCommandToolBar bar(&set, 2);
  // Set before Rebuild, which fills the combo and selects entry 11, the last of its 12.
  bar.set_select_option(11);
  bar.Rebuild(2);
  EXPECT_EQ(bar.windowTitle(), QStringLiteral("選択"));
  EXPECT_EQ(bar.iconSize(), QSize(32, 32));
  ASSERT_NE(bar.combo(), nullptr);
  EXPECT_EQ(bar.combo()->count(), 12);
  EXPECT_EQ(bar.combo()->currentText(), QStringLiteral("材質"));
  EXPECT_EQ(bar.combo()->width(), 120);
  int chosen = -1;
  bar.set_on_select_option([&](int option) { chosen = option; });
  // Qt sends activated when the user picks an entry, not when code changes the index, so this
  // stands for a real choice.
  emit bar.combo()->activated(3);
  EXPECT_EQ(chosen, 3);

  std::vector<std::pair<int, int>> runs;
  bar.set_run([&](int id, int code) { runs.emplace_back(id, code); });
  QToolButton* first = nullptr;
  for (QAction* action : bar.actions()) {
    if (action->data().toInt() == 32863) first = qobject_cast<QToolButton*>(bar.widgetForAction(action));
  }
  ASSERT_NE(first, nullptr);
  bar.show();
  first->click();
  EXPECT_EQ(runs, (std::vector<std::pair<int, int>>{{32863, 0}}));
  runs.clear();
  bar.set_exec_on_press(true);
  Press(first, Qt::RightButton);
  Press(first, Qt::LeftButton);
  // The second number tells how the command was started: 0 for a click, 1 for a left press, 2 for
  // a right press.
  EXPECT_EQ(runs, (std::vector<std::pair<int, int>>{{32863, 2}, {32863, 1}}));
  runs.clear();
  bar.set_customising(true);  // presses start drags instead
  Press(first, Qt::RightButton);
  EXPECT_TRUE(runs.empty());

  // The combo follows its button to another bar; a bad option leaves it.
  set.Drop(2, 15, 13, 0, app::kComboPlaceId, false);
  // Drop changes the set; the bar takes up its new contents in Rebuild.
  bar.Rebuild(0);
  EXPECT_EQ(bar.combo(), nullptr);
  CCommandToolBar user(&set, 13);
  // 99 lies outside 0 to 11, so the combo stays on its first entry.
  user.set_select_option(99);
  user.Rebuild(0);
  ASSERT_NE(user.combo(), nullptr);
  EXPECT_EQ(user.combo()->currentIndex(), 0);
}

TEST(CommandToolBar, RightPressThatRunsOpensNoMenu) {
  app::ToolBarSet set;
  CCommandToolBar bar(&set, 0);
  bar.Rebuild(0);
  bar.show();
  QWidget* button = bar.widgetForAction(bar.ActionAt(0));
  ASSERT_NE(button, nullptr);
  // Consumed by the bar only when a press runs commands or picks buttons up.
  for (auto [exec, customising, consumed] : {std::tuple{false, false, false},
                                             std::tuple{true, false, true},
                                             std::tuple{false, true, true}}) {
    bar.set_exec_on_press(exec);
    bar.set_customising(customising);
    // Qt passes a menu event that stays unaccepted on to the parent widgets, which may then open a
    // menu; accepting it on the bar ends that.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(3, 3), button->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(button, &menu);
    EXPECT_EQ(menu.isAccepted(), consumed) << exec << customising;
  }
}

}  // namespace
