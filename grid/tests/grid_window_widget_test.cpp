/*
 * Drives the grid through its Qt widgets with synthetic keys, mouse presses, input method events
 * and drops, then checks the owner's stored writes, current cell or page. Key, Click and Mouse
 * send events synchronously, so results can be read at once, except where a close or a focus
 * change waits for the event loop. The fixture builds three pages, then has the widget follow the
 * current sheet. The remaining tests cover the progress bar, drops, a host dialog and a grid
 * window that is destroyed before its widget.
 */
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>

#include <QtCore/QMimeData>
#include <QtGui/QDropEvent>
#include <QtGui/QInputMethodEvent>

#include "grid/qt/grid_qt_dialogs.h"
#include "grid/qt/grid_window_widget.h"
#include "grid/testing/scripted_grid_dialogs.h"
#include "grid/testing/store_grid_window.h"
#include "grid/window/paged_grid.h"

namespace grid {
namespace {

// Sends a full press and release to the given widget itself, whether or not it has the focus.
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

// The buttons still held are a separate argument in Qt: on a release the released button is no
// longer among them, hence NoButton there.
void Mouse(QWidget* target, QEvent::Type type, QPoint at,
           Qt::MouseButton button = Qt::LeftButton) {
  QMouseEvent event(type, at, target->mapToGlobal(at), button,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &event);
}

class GridWindowWidgetTest : public ::testing::Test {
 protected:
  GridWindowWidgetTest() {
    widget.resize(500, 300);
    // The window is connected before it has any sheets, so the font and the layout that follow are
    // set with the widget already attached.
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
    // Sheets were added and selected after the connection, so the widget is told to pick up the
    // current one before it is shown.
    widget.FollowCurrentSheet();
    widget.show();
  }
  // Declared before the widget, so the widget is destroyed first and the grid window outlives it.
  // GridWindowWidgetLifetime tests the opposite order.
  testing::StoreGridWindow owner;
  GridWindowWidget widget;
};

TEST_F(GridWindowWidgetTest, TabClicksSelectPages) {
  ASSERT_GT(owner.strip().strip_height(), 0);
  const std::vector<int>& ends = owner.strip().tab_ends();
  ASSERT_EQ(ends.size(), 3u);
  // Close to the bottom of the strip, where the slanted tab sides leave the least doubt about
  // which tab is hit.
  const int y = owner.strip().strip_height() - 2;
  // tab_ends holds right edges, so the middle of tab 2 lies halfway between the first and second
  // ends.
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
  // F3 in the open edit rewrites the number with six decimals; nothing is stored until Enter.
  Key(widget.edit(), Qt::Key_F3);
  EXPECT_EQ(widget.edit()->text(), "7.000000");
  Key(widget.edit(), Qt::Key_Return);
  EXPECT_FALSE(widget.edit()->isVisible());
  // One cell gives three writes, with the text at index 1 between an opening and a closing write.
  // Enter then moves the current cell right, from column 2 to 3.
  ASSERT_EQ(owner.store.writes.size(), 3u);
  EXPECT_EQ(owner.store.writes[1], (testing::CellWrite{0x10, 2, 2, 0, 0, "7.000000", -1, 0}));
  EXPECT_EQ(owner.GetCurrentCell(), (GridCell{3, 2}));
}

TEST_F(GridWindowWidgetTest, EscapeClosesTheListWithoutWriting) {
  // The choices are separated by line feeds, so this cell offers two.
  owner.store.choices[{1, 1}] = "赤\n青";
  owner.SetCurrentCell(1, 1);
  Key(&widget, Qt::Key_F2);
  ASSERT_TRUE(widget.list()->isVisible());
  EXPECT_EQ(widget.list()->count(), 2);
  Key(widget.list(), Qt::Key_Escape);
  // Lets any work the list put off until the event loop runs finish before its visibility is
  // checked.
  QCoreApplication::processEvents();
  EXPECT_FALSE(widget.list()->isVisible());
  EXPECT_TRUE(owner.store.writes.empty());
}

TEST_F(GridWindowWidgetTest, TabStaysInTheGrid) {
  owner.SetCurrentCell(1, 1);
  Key(&widget, Qt::Key_Tab);
  EXPECT_EQ(owner.GetCurrentCell(), (GridCell{1, 2}));  // Enter-moves-right: Tab goes down
}

TEST_F(GridWindowWidgetTest, ADragOverCellsSelectsThem) {
  const ui::Rect a = owner.current()->CurrentCellRect(3);
  const QPoint from(a.left + 5, a.top + 5);
  Mouse(&widget, QEvent::MouseButtonPress, from);
  // The press is 5 pixels inside cell (1, 1). With columns 60 wide and rows 20 high, x = 5 + 130 =
  // 135 falls in column 3 (120 to 180) and y = 5 + 45 = 50 in row 3 (40 to 60).
  Mouse(&widget, QEvent::MouseMove, from + QPoint(130, 45));
  Mouse(&widget, QEvent::MouseButtonRelease, from + QPoint(130, 45));
  EXPECT_EQ(owner.current()->GetSelectionRect(), (ui::Rect{1, 1, 3, 3}));
  EXPECT_EQ(owner.drag_kind(), 0);
}

TEST_F(GridWindowWidgetTest, TheRightButtonRunsTheChosenCommand) {
  testing::ScriptedGridDialogs dialogs;
  // The scripted menu returns this command at once, so the press runs the whole path from menu to
  // write.
  dialogs.menu_choice = kCmdClear;
  owner.SetDialogs(&dialogs);
  const ui::Rect a = owner.current()->CurrentCellRect(3);
  Mouse(&widget, QEvent::MouseButtonPress, QPoint(a.left + 5, a.top + 5), Qt::RightButton);
  ASSERT_FALSE(dialogs.menu.empty());
  EXPECT_EQ(dialogs.menu.front().id, kCmdUndo);
  ASSERT_EQ(owner.store.writes.size(), 3u);
  // 0x21 is the clear of plain cells, sent between the opening and closing writes.
  EXPECT_EQ(owner.store.writes[1].flags, 0x21);
  // The dialogs are local and die before the fixture's owner, so the pointer is taken back here.
  owner.SetDialogs(nullptr);
}

TEST_F(GridWindowWidgetTest, TheInputMethodOpensTheEditorFirst) {
  owner.SetCurrentCell(2, 2);
  QInputMethodEvent composing(QStringLiteral("か"), {});
  QCoreApplication::sendEvent(&widget, &composing);
  EXPECT_TRUE(widget.edit()->isVisible());
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("漢"));
  // The commit goes to the edit, which the composition opened; it must hold only the committed
  // text.
  QCoreApplication::sendEvent(widget.edit(), &commit);
  EXPECT_EQ(widget.edit()->text(), QStringLiteral("漢"));
}

TEST(GridProgressBarWidget, PaintsHalfFilled) {
  GridProgressBarWidget bar;
  bar.resize(240, 20);
  bar.SetRange(1, 11);
  bar.SetPos(6);
  const QImage picture = bar.grab().toImage();
  // (6 - 1) / (11 - 1) is one half, so of 240 pixels the left end is filled and the right end is
  // still background.
  EXPECT_EQ(picture.pixelColor(2, 2), QColor(0, 0, 255));
  EXPECT_EQ(picture.pixelColor(237, 2), QColor(255, 255, 255));
}

// A paged grid whose owner takes drops of text.
class DropGrid : public CPagedGridWnd {
 public:
  int OnGridDragEnter(const GridDragData&, int, int) override { return 1; }
  int OnGridDragOver(const GridDragData&, int, int) override { return 1; }
  // Reports success only if the dragged data can be read as plain text.
  bool OnGridDrop(const GridDragData& data, int, int) override {
    return data.Read("text/plain", &dropped);
  }
  std::string dropped;
};

TEST(PagedGridWidget, DropsReachTheOwner) {
  DropGrid grid;
  GridWindowWidget widget;
  widget.resize(300, 200);
  widget.SetGridWindow(&grid);
  for (int page = 1; page <= 2; ++page) {
    grid.AddSheet(page, 1, "p", "", page == 1);
    grid.SelectSheet(page, 1);
    grid.SetupSheet(0, 3, 5, 0, 0, 1, 1, 0, 1);
  }
  grid.SelectSheet(1, 1);
  grid.Initialize();
  widget.FollowCurrentSheet();
  EXPECT_TRUE(widget.acceptDrops());
  QMimeData data;
  data.setText(QStringLiteral("record"));
  QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&widget, &enter);
  // Entering starts the tracking and the drop must end it, so the two events are sent in this
  // order.
  EXPECT_TRUE(grid.drop_tracking());
  QDropEvent drop(QPointF(60, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&widget, &drop);
  EXPECT_EQ(grid.dropped, "record");
  EXPECT_FALSE(grid.drop_tracking());
}

TEST(PagedGridWidget, TheHostDialogEndsLaterAndFocusesTheGrid) {
  DropGrid grid;  // outlives the dialog and the grid widget in it
  QDialog dialog;
  // The dialog is the parent and deletes the widget, hence the plain new.
  auto* widget = new GridWindowWidget(&dialog);
  widget->resize(300, 200);
  QtGridHostDialog host(&dialog, widget);
  grid.SetOwnerDialog(&host);
  widget->SetGridWindow(&grid);
  grid.AddSheet(1, 1, "p", "", true);
  grid.SelectSheet(1, 1);
  grid.SetupSheet(0, 3, 5, 0, 0, 1, 1, 0, 1);
  grid.Initialize();
  widget->FollowCurrentSheet();
  dialog.show();
  // Showing and focusing are finished by the event loop, so the focus is only checked after it has
  // run.
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), widget);
  grid.OnCommand(kCmdCancelAndEnd);
  EXPECT_TRUE(dialog.isVisible());  // posted, not yet done
  QCoreApplication::processEvents();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace grid

namespace grid {
namespace {

// The grid window may go before the widget that shows it (a table dialog
// whose window is deleted once the event loop runs again): the widget lets
// go of it and closes without touching it.
TEST(GridWindowWidgetLifetime, GridWindowGoingFirstLeavesTheWidgetSafe) {
  // Held by pointers so that the grid window can be destroyed first, the reverse of the fixture's
  // order.
  auto owner = std::make_unique<testing::StoreGridWindow>();
  auto widget = std::make_unique<GridWindowWidget>();
  widget->resize(300, 200);
  widget->SetGridWindow(owner.get());
  owner->SetFont(ui::CanvasFont{"Sans", 12});
  owner->AddSheet(1, 1, "1", "", true);
  owner->SelectSheet(1, 1);
  owner->SetupSheet(0, 3, 5, 0, 0, 1, 1, 0, 1);
  owner->Initialize();
  widget->FollowCurrentSheet();
  widget->show();
  bool told = false;
  QObject::connect(widget.get(), &GridWindowWidget::gridWindowGone, [&told] { told = true; });
  owner.reset();
  EXPECT_TRUE(told);
  EXPECT_EQ(widget->grid_window(), nullptr);
  EXPECT_EQ(widget->sheet(), nullptr);
  // Paint, mouse and key each take their own path through the widget; with the window gone, none
  // of them may reach for it.
  widget->repaint();
  Mouse(widget.get(), QEvent::MouseButtonPress, QPoint(20, 20));
  Key(widget.get(), Qt::Key_Down);
  widget.reset();
}

}  // namespace
}  // namespace grid
