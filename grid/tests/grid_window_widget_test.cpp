#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>

#include "grid/qt/grid_window_widget.h"
#include "grid/testing/store_grid_window.h"

namespace grid {
namespace {

void Key(QWidget* target, int key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(target, &release);
}

void Click(QWidget* target, QPoint at) {
  QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &press);
}

class GridWindowWidgetTest : public ::testing::Test {
 protected:
  GridWindowWidgetTest() {
    widget.resize(500, 300);
    widget.SetGridWindow(&owner);
    owner.SetFont(ui::CanvasFont{"Sans", 12});
    for (int page = 1; page <= 3; ++page)
      owner.AddSheet(page, 1, "ページ" + std::to_string(page), "", true);
    for (int page = 1; page <= 3; ++page) {
      owner.SelectSheet(page, 1);
      owner.SetupSheet(0, 5, 20, 0, 0, 1, 1, 0, 1);
      for (int c = 1; c <= 5; ++c) owner.SetColumnWidth(c, 60);
      owner.SetLabelHeight(20);
      owner.SetCellHeight(20);
      owner.RecalcLayout();
    }
    owner.SelectSheet(1, 1);
    owner.SetStyle(kStyleTabStrip);
    owner.Initialize();
    widget.FollowCurrentSheet();
    widget.show();
  }
  testing::StoreGridWindow owner;
  GridWindowWidget widget;
};

TEST_F(GridWindowWidgetTest, TabClicksSelectPages) {
  ASSERT_GT(owner.strip().strip_height(), 0);
  const std::vector<int>& ends = owner.strip().tab_ends();
  ASSERT_EQ(ends.size(), 3u);
  const int y = owner.strip().strip_height() - 2;
  Click(&widget, QPoint((ends[0] + ends[1]) / 2, y));
  EXPECT_EQ(owner.current_page(), 2);
  EXPECT_EQ(widget.sheet(), owner.GetSheet(2, 1));
  Click(&widget, QPoint((ends[1] + ends[2]) / 2, y));
  EXPECT_EQ(owner.current_page(), 3);
  EXPECT_GE(owner.current()->cell_area().top, owner.strip().strip_height());
  EXPECT_FALSE(widget.grab().toImage().isNull());
  EXPECT_NE(widget.scroll_bar(kLowerBar), nullptr);
}

TEST_F(GridWindowWidgetTest, TypingOpensTheEditAndEnterWritesIt) {
  widget.setFocus();
  owner.SetCurrentCell(2, 2);
  Key(&widget, Qt::Key_7, "7");
  ASSERT_TRUE(widget.edit()->isVisible());
  EXPECT_EQ(widget.edit()->text(), "7");
  Key(widget.edit(), Qt::Key_F3);
  EXPECT_EQ(widget.edit()->text(), "7.000000");
  Key(widget.edit(), Qt::Key_Return);
  EXPECT_FALSE(widget.edit()->isVisible());
  ASSERT_EQ(owner.store.writes.size(), 3u);
  EXPECT_EQ(owner.store.writes[1], (testing::CellWrite{0x10, 2, 2, 0, 0, "7.000000", -1, 0}));
  EXPECT_EQ(owner.GetCurrentCell(), (GridCell{3, 2}));
}

TEST_F(GridWindowWidgetTest, EscapeClosesTheListWithoutWriting) {
  owner.store.choices[{1, 1}] = "赤\n青";
  owner.SetCurrentCell(1, 1);
  Key(&widget, Qt::Key_F2);
  ASSERT_TRUE(widget.list()->isVisible());
  EXPECT_EQ(widget.list()->count(), 2);
  Key(widget.list(), Qt::Key_Escape);
  QCoreApplication::processEvents();
  EXPECT_FALSE(widget.list()->isVisible());
  EXPECT_TRUE(owner.store.writes.empty());
}

TEST_F(GridWindowWidgetTest, TabStaysInTheGrid) {
  owner.SetCurrentCell(1, 1);
  Key(&widget, Qt::Key_Tab);
  EXPECT_EQ(owner.GetCurrentCell(), (GridCell{1, 2}));  // Enter-moves-right: Tab goes down
}

}  // namespace
}  // namespace grid
