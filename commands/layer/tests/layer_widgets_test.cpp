/*
 * Drives the Qt widgets of the layer dialogs with made-up mouse events and reads the result from
 * the dialog objects behind them. A test fills the dialog's table or marks, opens the dialog,
 * wraps it in a DialogWidget, finds the child widget and clicks in it. Since the expectations look
 * at the dialog's state, they show that the widget turned a pixel position into the right row,
 * mark or pattern element. The fixture sets the profile and registers the widgets before a test
 * builds its first DialogWidget.
 */
#include "commands/layer/qt/layer_widgets.h"

#include <gtest/gtest.h>

#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

#include "platform/settings_store.h"
#include "ui/qt/dialog_widget.h"

namespace commands::layer {
namespace {

// sendEvent delivers at once and does not take the event over, so it can live on the stack and a
// test can check the outcome on the next line. `buttons` is what is still held after the event,
// which is why a release passes Qt::NoButton.
void Mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons = Qt::LeftButton) {
  QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

class LayerWidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetAppProfile(&profile);
    RegisterLayerDialogWidgets();
  }
  void TearDown() override { platform::SetAppProfile(nullptr); }
  // The profile is built on the store, so the store must be declared first; it is then also
  // destroyed last.
  platform::SettingsStore store;
  platform::Profile profile{store, "test"};
};

TEST_F(LayerWidgetsTest, PatternEditorDrags) {
  CLineTypeDlg dialog;
  document::ResetLineTypeTable(dialog.table.data());
  dialog.current = 2;
  dialog.Open();
  ui::DialogWidget widget(dialog);
  widget.show();
  DashPatternWidget* editor = widget.findChild<DashPatternWidget*>();
  ASSERT_NE(editor, nullptr);
  editor->resize(400, 36);
  // Positions computed by the dialog's editor are used as widget coordinates below, so both must
  // have the same size.
  dialog.editor.Resize(400, 36);
  const std::vector<int> b = dialog.editor.Boundaries();
  ASSERT_EQ(b.size(), 6u);  // 1, 2, 2, 2, 1
  const int base = dialog.editor.baseline();
  Mouse(editor, QEvent::MouseButtonPress, {b[1], base});
  EXPECT_TRUE(dialog.editor.dragging());
  // Far beyond the limit: a dragged length stops at 32760 hundredths, shown as 327.6.
  Mouse(editor, QEvent::MouseMove, {b[1] + 20000, base});
  EXPECT_EQ(EntryPattern(dialog.table[2])[0], 32760);
  Mouse(editor, QEvent::MouseButtonRelease, {b[1] + 20000, base}, Qt::NoButton);
  EXPECT_FALSE(dialog.editor.dragging());
  EXPECT_EQ(dialog.Text(kLineTypePatternText), "327.6,2,2,2,1");

  // A press on a label opens the value edit; its text goes in when it closes.
  const std::vector<int> c = dialog.editor.Boundaries();
  Mouse(editor, QEvent::MouseButtonPress, {(c[1] + c[2]) / 2, 12 + 5});
  ASSERT_NE(editor->value_edit(), nullptr);
  EXPECT_EQ(editor->value_edit()->text(), "2");
  // A zero ends the pattern at element 1, so the elements after it go too and only 327.6 is left.
  editor->value_edit()->setText("0");
  editor->CloseValueEdit();
  EXPECT_EQ(dialog.Text(kLineTypePatternText), "327.6");
  widget.Detach();
}

TEST_F(LayerWidgetsTest, LayerRowClicks) {
  CLayerSettingDlg dialog;
  document::ResetLayerTable(dialog.table.data(), kLayerTableCopySize);
  dialog.current = 1;
  dialog.Open();
  ui::DialogWidget widget(dialog);
  widget.show();
  auto* list = qobject_cast<LayerList*>(widget.ControlWidget(kLayerList));
  ASSERT_NE(list, nullptr);
  // Rows count from 0 and layers from 1: row 3 is layer 4. A press 35 pixels into the row hides
  // the layer, one at 95 makes it current, while selected() gives the row.
  const QRect row = list->visualRect(list->model()->index(3, 0));
  Mouse(list->viewport(), QEvent::MouseButtonPress, {row.left() + 35, row.center().y()});
  EXPECT_TRUE(dialog.Hidden(4));
  EXPECT_EQ(dialog.selected(), 3);
  Mouse(list->viewport(), QEvent::MouseButtonPress, {row.left() + 95, row.center().y()});
  EXPECT_EQ(dialog.current, 4);
  // The width is fixed; the height may grow.
  EXPECT_EQ(widget.minimumWidth(), widget.maximumWidth());
  widget.Detach();
}

TEST_F(LayerWidgetsTest, WidthListChecksAndEdit) {
  CLineWidthTableDlg dialog;
  document::ResetWidthTable(dialog.table.data());
  dialog.current = 2;
  dialog.Open();
  ui::DialogWidget widget(dialog);
  widget.show();
  auto* list = qobject_cast<WidthCheckList*>(widget.ControlWidget(kLineWidthList));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 16);
  const QRect row = list->visualRect(list->model()->index(4, 0));
  Mouse(list->viewport(), QEvent::MouseButtonPress, WidthCheckList::CheckRect(row).center());
  EXPECT_EQ(dialog.current, 5);
  EXPECT_EQ(dialog.edited(), 5);  // the click selects the line too
  EXPECT_EQ(dialog.Text(kLineWidthEdit), "0.2");
  widget.Detach();
}

TEST_F(LayerWidgetsTest, PickerGridClicksAndStatus) {
  CLayerPickDlg dialog;
  // Layer 37 starts marked, so the left click below must clear it to 0.
  dialog.marks[37] = 1;
  dialog.Open();
  ui::DialogWidget widget(dialog);
  widget.show();
  auto* grid = widget.findChild<LayerPickGridWidget*>();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->size(), QSize(191, 447));
  const ui::Rect cell = LayerPickGrid::CellRect(37);
  const QPoint at(cell.left + 8, cell.top + 8);
  QMouseEvent move(QEvent::MouseMove, at, grid->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(grid, &move);
  EXPECT_EQ(dialog.Text(kLayerPickStatus), "37 : ");
  Mouse(grid, QEvent::MouseButtonPress, at);
  EXPECT_EQ(dialog.marks[37], 0);
  // Mouse() sends just the plain left button, so the right and the Ctrl press are built by hand.
  QMouseEvent right(QEvent::MouseButtonPress, QPoint(5, 5), grid->mapToGlobal(QPoint(5, 5)), Qt::RightButton,
                    Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(grid, &right);  // the corner: every layer hidden
  QMouseEvent ctrl(QEvent::MouseButtonPress, QPoint(5, 5), grid->mapToGlobal(QPoint(5, 5)), Qt::LeftButton,
                   Qt::LeftButton, Qt::ControlModifier);
  QApplication::sendEvent(grid, &ctrl);  // Ctrl: inverted, so every layer shown
  // All ones after an inversion means all marks were zero before it, so this one loop checks both
  // presses. Marks are indexed by layer number, from 1.
  for (int layer = 1; layer <= 255; ++layer) EXPECT_EQ(dialog.marks[layer], 1) << layer;
  widget.Detach();
}

}  // namespace
}  // namespace commands::layer
