/*
 * Checks the Qt side of the attribute dialogs by sending key and mouse events to the real widgets
 * and then looking at the dialog model behind them. Each test opens the dialog, builds a
 * DialogWidget on it and fetches the controls by their ids. The helpers deliver events with
 * sendEvent, which returns after the event has been handled, so results can be checked on the next
 * line without an event loop.
 */
#include "commands/layer/qt/attribute_widgets.h"

#include <gtest/gtest.h>

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QScrollBar>

#include "commands/layer/attribute_dialogs.h"
#include "platform/settings_store.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/small_controls.h"

namespace commands::layer {
namespace {

void Key(QWidget* widget, int key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(widget, &press);
}

// The key code is 0 because the character travels in the event's text, one event for each
// character.
void Type(QWidget* widget, const QString& text) {
  for (const QChar c : text) Key(widget, 0, QString(c));
}

// The row is scrolled into view first, since the centre of a hidden row would lie outside the
// viewport. The press goes to the viewport because its coordinates are the ones visualRect
// returns.
void ClickCell(AttributeListTable* table, int row, int column, Qt::MouseButton button = Qt::LeftButton) {
  table->scrollTo(table->model()->index(row, column));
  const QPoint at = table->visualRect(table->model()->index(row, column)).center();
  QMouseEvent press(QEvent::MouseButtonPress, at, table->viewport()->mapToGlobal(at), button, button,
                    Qt::NoModifier);
  QApplication::sendEvent(table->viewport(), &press);
}

// The widget classes are registered before a test builds its DialogWidget, which is what lets
// ControlWidget deliver the special table and combo boxes. The store is declared ahead of the
// profile because the profile is constructed from it.
class AttributeWidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetAppProfile(&profile);
    RegisterAttributeDialogWidgets();
  }
  void TearDown() override { platform::SetAppProfile(nullptr); }
  platform::SettingsStore store;
  platform::Profile profile{store, "test"};
};

TEST_F(AttributeWidgetsTest, CellEditorCommitsMovesAndEscapes) {
  CAttribListDlg dialog;
  dialog.Open();
  ui::DialogWidget widget(dialog);
  widget.resize(700, 500);
  widget.show();
  widget.activateWindow();
  auto* table = qobject_cast<AttributeListTable*>(widget.ControlWidget(kAttributeListCtrl));
  ASSERT_NE(table, nullptr);
  // Seven columns, because the group column is off by default.
  EXPECT_EQ(table->columnCount(), 7);
  EXPECT_EQ(table->rowCount(), 255);

  ClickCell(table, 2, kColLayer);
  ASSERT_TRUE(table->editor()->isVisible());
  EXPECT_EQ(table->editor()->text(), "3");
  // Typing inserts at the cursor, so the loaded "3" is selected first and replaced by "40".
  table->editor()->selectAll();
  Type(table->editor(), "40");
  // The key has to pass from the line edit to the model: layer 40 is committed in row 2 and the
  // same editor reappears on row 3 with "4".
  Key(table->editor(), Qt::Key_Down);
  EXPECT_EQ(dialog.list.table[2].layer, 40);
  EXPECT_EQ(dialog.list.editor_row(), 3);
  EXPECT_TRUE(table->editor()->isVisible());
  EXPECT_EQ(table->editor()->text(), "4");

  table->editor()->selectAll();
  Type(table->editor(), "99");
  Key(table->editor(), Qt::Key_Up);
  EXPECT_EQ(dialog.list.table[3].layer, 99);
  EXPECT_EQ(dialog.list.editor_row(), 2);

  table->editor()->selectAll();
  Type(table->editor(), "7");
  Key(table->editor(), Qt::Key_Escape);
  EXPECT_FALSE(table->editor()->isVisible());
  EXPECT_EQ(dialog.list.table[2].layer, 40);
  EXPECT_TRUE(widget.isVisible());  // Escape closed the editor, not the dialog

  // Steps and the chosen row by clicks.
  ClickCell(table, 0, kColLineType, Qt::RightButton);
  EXPECT_EQ(dialog.list.table[0].line_type, 32);
  ClickCell(table, 5, kColNumber);
  EXPECT_EQ(dialog.list.chosen_row, 5);
  widget.Detach();
}

TEST_F(AttributeWidgetsTest, AttributeBoxesAreOwnerDrawn) {
  CAttribSetDlg dialog;
  // Each colour number gets its own grey, which makes a shifted index visible: colour 4 sits at
  // index 3 with 0x040404.
  for (int n = 1; n <= 252; ++n) dialog.boxes.tables.colors[n] = 0x010101u * static_cast<unsigned>(n);
  dialog.boxes.values.color = 4;
  dialog.Open();
  ui::DialogWidget widget(dialog);
  auto* colors = qobject_cast<ui::AttributeCombo*>(widget.ControlWidget(kAtrColorBox));
  ASSERT_NE(colors, nullptr);
  EXPECT_EQ(colors->count(), 252);
  EXPECT_EQ(colors->values[3], 0x040404u);
  EXPECT_EQ(colors->currentIndex(), 3);
  auto* fill = qobject_cast<ui::AttributeCombo*>(widget.ControlWidget(kAtrFillBox));
  ASSERT_NE(fill, nullptr);
  // Two entries more than the colour box has.
  EXPECT_EQ(fill->count(), 254);
  EXPECT_NE(qobject_cast<ui::AttributeCombo*>(widget.ControlWidget(kAtrLineTypeBox)), nullptr);
  // A typed layer goes to the model and is read when the box is left.
  auto* layer = qobject_cast<QComboBox*>(widget.ControlWidget(kAtrLayerBox));
  ASSERT_NE(layer, nullptr);
  layer->lineEdit()->selectAll();
  Type(layer->lineEdit(), "300");
  // Key events sent by hand do not move the focus, so the signal for leaving the box is emitted
  // directly. The typed 300 is then clamped to 255 and the text rewritten, with nothing after the
  // colon as that layer has no name.
  emit layer->lineEdit()->editingFinished();
  EXPECT_EQ(dialog.values().layer, 255);
  EXPECT_EQ(layer->currentText().toStdString(), "255:");
  widget.Detach();
}

}  // namespace
}  // namespace commands::layer
