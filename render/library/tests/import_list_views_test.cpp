// The import dialogs offscreen: the lists show records 1-200 with their
// pictures, a drag of the source selection onto a target item imports it,
// and a drop that did not leave this dialog's source list is refused.
#include "render/library/qt/import_list_views.h"

#include <gtest/gtest.h>

#include <QtCore/QMimeData>
#include <QtGui/QDropEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListWidget>

#include "render/library/import_dialog.h"
#include "render/preview/tests/editor_test_support.h"
#include "ui/qt/dialog_widget.h"

namespace render::library {
namespace {

using ImportWindows = render::testing::EditorTest;

// The list widgets of a dialog window: source first.
std::pair<QListWidget*, QListWidget*> Lists(QWidget& window) {
  // The order of the children says nothing about their role, so the source is recognised by its
  // extended selection mode. Anything but exactly two lists gives null pointers, which callers
  // assert against.
  const auto lists = window.findChildren<QListWidget*>();
  if (lists.size() != 2) return {nullptr, nullptr};
  const bool first_is_source = lists[0]->selectionMode() == QAbstractItemView::ExtendedSelection;
  return first_is_source ? std::pair{lists[0], lists[1]} : std::pair{lists[1], lists[0]};
}

// Drag `data` over target row `row` and drop it there; whether it was taken.
bool DropOn(QListWidget& target, const QMimeData& data, int row) {
  // The row must be scrolled into view and laid out first, or its rectangle could lie outside the
  // viewport and the drop would miss it.
  target.scrollToItem(target.item(row), QAbstractItemView::PositionAtTop);
  QApplication::processEvents();
  const QPoint at = target.visualItemRect(target.item(row)).center();
  // Neither the enter nor the move is checked for acceptance; only the flag of the final drop
  // counts.
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target.viewport(), &enter);
  QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target.viewport(), &move);
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target.viewport(), &drop);
  return drop.isAccepted();
}

// Rows count from 0 while the lists begin at record 1, so row r shows record r + 1: source[4]
// appears in row 3 as "4  spot".
TEST_F(ImportWindows, ADragOfTheSourceSelectionImportsIt) {
  // The widgets are registered before the window is built, so that the window can create the
  // lists.
  InstallImportDialogWidgets();
  CLightImportDlg dialog;
  // Only the light table is prepared; the null pointer and zero count stand for the material
  // table. It has 256 entries, though the lists show 200.
  InitTables(dialog.records.target, 256, nullptr, 0);
  dialog.records.source[4].Kind = 4;
  SetFieldText(dialog.records.source[4].Name, "spot");
  dialog.records.source[5].Kind = 0;
  dialog.Open();
  ui::DialogWidget window(dialog);
  window.resize(700, 600);
  window.show();
  QApplication::processEvents();
  auto [source, target] = Lists(window);
  ASSERT_NE(source, nullptr);
  ASSERT_EQ(source->count(), 200);
  EXPECT_EQ(source->item(3)->text().toStdString(), "4  spot");
  EXPECT_FALSE(source->item(3)->icon().isNull());
  EXPECT_FALSE(source->item(4)->icon().isNull()) << "kind 0 shows the not-used picture";

  source->item(3)->setSelected(true);
  source->item(6)->setSelected(true);
  // Positions are rows, not record numbers: 3 and 6 mean records 4 and 7.
  EXPECT_EQ(dialog.SelectedPositions(), (std::vector<int>{3, 6}));

  // What a drag of the selection carries, taken only by this dialog.
  QMimeData data;
  data.setData("application/x-orvane-light-import",
               QByteArray::fromStdString(MakeSelectionBlock(dialog.SelectedPositions())));
  EXPECT_FALSE(DropOn(*target, data, 9)) << "no owner: from another dialog";
  // Record 20 is never a drop target, so equal kinds show that record 10 still has its initial
  // value.
  EXPECT_EQ(dialog.records.target[10].Kind, dialog.records.target[20].Kind);
  // The owner is the dialog's address as hexadecimal text, which ties the drag to this one
  // instance.
  data.setData("application/x-orvane-import-owner",
               QByteArray::number(reinterpret_cast<quintptr>(&dialog), 16));
  ASSERT_TRUE(DropOn(*target, data, 9));
  // Row 9 is record 10. It receives the first selected record, source[4], with kind 4.
  EXPECT_EQ(dialog.records.target[10].Kind, 4);
  EXPECT_EQ(target->item(9)->text().toStdString(), "10  spot");
  EXPECT_TRUE(dialog.Enabled(kImportUndo));
  dialog.PressButton(kImportUndo);
  // Undo brings back the empty name, so only the number and its two spaces remain.
  EXPECT_EQ(target->item(9)->text().toStdString(), "10  ");

  dialog.PressButton(kImportSelectAll);
  EXPECT_EQ(source->selectedItems().size(), 200);
  dialog.PressButton(kImportDeselectAll);
  EXPECT_TRUE(source->selectedItems().isEmpty());
  // Called while window and dialog both exist; the window, declared later, is then destroyed
  // first.
  window.Detach();
}

TEST_F(ImportWindows, MaterialThumbnailsAreThreeByTwo) {
  InstallImportDialogWidgets();
  CMaterialImportDlg dialog;
  // The reverse of the light case: here the light table is the one passed as null.
  InitTables(nullptr, 0, dialog.records.target, 256);
  // The last three values come back below as red, green and blue.
  dialog.records.source[1].Diffuse = {2, 200, 10, 10};
  dialog.Open();
  ui::DialogWidget window(dialog);
  window.show();
  QApplication::processEvents();
  auto [source, target] = Lists(window);
  ASSERT_NE(source, nullptr);
  const QSize size = source->item(0)->icon().availableSizes().value(0);
  EXPECT_EQ(size, QSize(54, 36));
  // Pixel (27, 18) is the middle of the 54 x 36 picture, and row 0 shows source[1].
  EXPECT_EQ(source->item(0)->icon().pixmap(size).toImage().pixelColor(27, 18), QColor(200, 10, 10));
  EXPECT_EQ(target->count(), 200);
  window.Detach();
}

}  // namespace
}  // namespace render::library
