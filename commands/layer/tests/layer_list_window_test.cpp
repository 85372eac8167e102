/*
 * Runs the layer list window and the dialogs around it as real Qt widgets, sending them mouse and
 * wheel events and reading the results from the session's working table or the document. Most
 * tests build a LayerPreviewSession over the harness document and show a LayerListWindow on it, so
 * that a click in a cell changes the session's model. Modal windows are handled by a zero timer
 * queued before they open. Pictures are judged by counting pixels that differ from the white
 * background the fixture sets.
 */
#include "commands/layer/qt/layer_list_window.h"

#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QLineEdit>

#include "commands/layer/layer_move_dialog.h"
#include "commands/layer/layer_states.h"
#include "commands/layer/qt/layer_info_window.h"
#include "commands/layer/qt/layer_widgets.h"
#include "platform/cp932.h"
#include "commands/layer/tests/attribute_command_fixture.h"
#include "ui/qt/dialog_widget.h"

namespace commands::layer {
namespace {

namespace le = document::layer_entry;

// Sends a press and a release at the same point, given in the widget's own coordinates. The
// release reports no button still held, as Qt does for a real one. sendEvent delivers directly, so
// the handlers have run when this returns.
void Click(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), button, button,
                    modifiers);
  QApplication::sendEvent(widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), button,
                      Qt::NoButton, modifiers);
  QApplication::sendEvent(widget, &release);
}

class LayerListWindowTest : public AttributeCommandTest {
 protected:
  LayerListWindowTest() {
    RegisterLayerDialogWidgets();
    // Inked compares pixels with white, so the drawing background must be white for its counts to
    // mean drawn lines.
    harness.app().settings.BackColor = Rgb(255, 255, 255);
  }
  // The runner is set through a free function and would outlast the fixture, so it is emptied for
  // the tests that follow.
  ~LayerListWindowTest() override { SetLayerPreviewWindowRunner({}); }
  document::COrvaneDoc& doc() { return harness.doc(); }
  void LinesOn(std::initializer_list<int> layers) {
    for (int layer : layers) {
      current().layer = static_cast<std::uint16_t>(layer);
      // Each layer gets its own height, layer 3 at y 30 for example, so lines of different layers
      // do not cover each other. A layer listed twice gets two lines in the same place.
      doc().AddLine(0, layer * 10.0, 100, layer * 10.0, 0, 0);
    }
    current().layer = 1;
  }
  // Pixels of an image that are not the background.
  static int Inked(const QImage& image) {
    // The outermost pixels are skipped, so a one pixel frame is not taken for drawing.
    int n = 0;
    for (int y = 1; y < image.height() - 1; ++y)
      for (int x = 1; x < image.width() - 1; ++x)
        if (image.pixelColor(x, y) != QColor(Qt::white)) ++n;
    return n;
  }
};

TEST_F(LayerListWindowTest, TheVisibilityButtonOfLayerTwoHidesItWhenTheWindowCloses) {
  LinesOn({1, 2, 3});
  bool clicked = false;
  // Start does not return while the modal window is open, so the steps are queued first and run
  // inside the window's event loop. The clicked flag shows afterwards that they ran to the click
  // and did not stop at an assertion.
  QTimer::singleShot(0, [&] {
    auto* window = qobject_cast<LayerListWindow*>(QApplication::activeModalWidget());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("レイヤ一覧"));
    LayerCellWidget* cell = window->CellOf(2);
    ASSERT_NE(cell, nullptr);
    Click(cell, cell->VisibilityButton().center());
    clicked = true;
    // The close box keeps the change as OK would.
    window->reject();
  });
  EXPECT_TRUE(Start(kLayerPreviewId));
  EXPECT_TRUE(clicked);
  EXPECT_TRUE(doc().layer_table()[2].bytes[le::kFlags] & le::kHidden);
  EXPECT_FALSE(doc().layer_table()[1].bytes[le::kFlags] & le::kHidden);
  EXPECT_TRUE(doc().IsModified());
}

TEST_F(LayerListWindowTest, CellsDrawTheirLayerAloneAndAHiddenLayerStill) {
  LinesOn({1, 2, 3});
  doc().layer_table()[2].bytes[le::kFlags] |= le::kHidden;
  LayerPreviewSession session(doc(), &harness.view());
  LayerListWindow window(session);
  window.show();
  // The default grid is 4 columns by 3 rows, with cells for all 12 places though only three layers
  // have lines.
  ASSERT_EQ(window.cells().size(), 12u);
  EXPECT_EQ(window.tool_bar()->actions().size(), 18);  // 13 buttons, 5 separators
  for (int layer : {1, 2, 3}) {
    LayerCellWidget* cell = window.CellOf(layer);
    ASSERT_NE(cell, nullptr) << layer;
    const QRect r = cell->PictureRect();
    // Picture must come before the PictureValid check, as drawing is what fills the cache, and the
    // check uses the same size. Layer 2 is hidden in the document and still has to show ink.
    const QImage picture = window.Picture(layer, r.width(), r.height());
    EXPECT_GT(Inked(picture), 0) << layer;
    // Cached: the same picture comes back until the lock changes.
    EXPECT_TRUE(session.model().PictureValid(layer, false, false, r.width(), r.height()));
  }
  Click(window.CellOf(3), window.CellOf(3)->LockButton().center());
  EXPECT_TRUE(session.model().table()[3].bytes[le::kFlags] & le::kLocked);
  const QRect r = window.CellOf(3)->PictureRect();
  EXPECT_FALSE(session.model().PictureValid(3, false, false, r.width(), r.height()));
  // Visibility never drops a picture.
  Click(window.CellOf(1), window.CellOf(1)->VisibilityButton().center());
  EXPECT_TRUE(session.model().PictureValid(1, false, false, r.width(), r.height()));
  Click(window.CellOf(3), window.CellOf(3)->CurrentButton().center());
  EXPECT_EQ(session.model().current_layer(), 3);
}

TEST_F(LayerListWindowTest, WheelAndScrollBarMoveByRows) {
  for (int layer = 1; layer <= 13; ++layer) LinesOn({layer});
  LayerPreviewSession session(doc(), &harness.view());
  LayerListWindow window(session);
  window.show();
  EXPECT_TRUE(window.scroll_bar()->isEnabled());
  // 13 layers in 4 columns take 4 rows, and 3 are in view, so one row is left to scroll.
  EXPECT_EQ(window.scroll_bar()->maximum(), 1);
  // An angle of -120 is one wheel notch towards the user. It moves one row, so the first cell goes
  // from layer 1 to layer 5.
  QWheelEvent down(QPointF(10, 10), window.mapToGlobal(QPointF(10, 10)), QPoint(),
                   QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&window, &down);
  EXPECT_EQ(session.model().scroll(), 1);
  EXPECT_EQ(window.cells()[0]->layer(), 5);
  QApplication::sendEvent(&window, &down);  // already at the last row
  EXPECT_EQ(session.model().scroll(), 1);
  window.scroll_bar()->setValue(0);
  EXPECT_EQ(window.cells()[0]->layer(), 1);
}

TEST_F(LayerListWindowTest, ResizingChangesTheGridAndKeepsTheFirstLayerInView) {
  for (int layer = 1; layer <= 30; ++layer) LinesOn({layer});
  LayerPreviewSession session(doc(), &harness.view());
  LayerListWindow window(session);
  window.show();
  const LayerPreviewSettings& s = session.settings();
  // One cell width more makes room for a fifth column, with 5 pixels to spare; 5 columns by 3 rows
  // give 15 cells.
  window.resize(window.width() + s.CellWidth() + 5, window.height());
  EXPECT_EQ(session.model().columns(), 5);
  EXPECT_EQ(window.cells().size(), 15u);
  // 30 layers in 5 columns make 6 rows, so 2 is the largest scroll that still fills the 4 rows
  // shown after the next resize.
  session.model().ScrollTo(2);
  window.resize(window.width(), window.height() + s.CellHeight() + 5);
  EXPECT_EQ(session.model().rows(), 4);
  EXPECT_EQ(window.cells()[0]->layer(), session.model().LayerInCell(0));
  // A width short of another column snaps back to whole cells.
  const int whole = window.width();
  window.resize(whole + s.CellWidth() / 2, window.height());
  // The width is read only after pending events have run, so that a snap back posted to the event
  // loop has taken effect.
  QApplication::processEvents();
  EXPECT_EQ(session.model().columns(), 5);
  EXPECT_EQ(window.width(), whole);
}

TEST_F(LayerListWindowTest, NameEditsWriteTheWorkingNameAndToolBarFlags) {
  LinesOn({1, 2});
  LayerPreviewSession session(doc(), &harness.view());
  LayerListWindow window(session);
  window.show();
  window.ToolAction(33054)->trigger();
  ASSERT_NE(window.CellOf(2)->name_edit(), nullptr);
  window.CellOf(2)->name_edit()->setText(QStringLiteral("x"));
  // setText does not emit textEdited, which Qt keeps for user edits, so the signal is sent by
  // hand. The working name comes from the signal's text, not from the "x" in the field.
  emit window.CellOf(2)->name_edit()->textEdited(QStringLiteral("通り芯"));
  EXPECT_EQ(session.model().table()[2].name(), platform::Utf8ToCp932("通り芯"));
  window.ToolAction(32772)->trigger();  // hide all
  EXPECT_TRUE(session.model().table()[1].bytes[le::kFlags] & le::kHidden);
  window.ToolAction(33063)->trigger();  // list all layers
  // Only two layers have lines, yet the list now holds all of 1 to 255.
  EXPECT_EQ(session.model().ListedLayers().size(), 255u);
  EXPECT_TRUE(session.settings().list_all);
}

TEST_F(LayerListWindowTest, TheMoveDialogShowsFourPictures) {
  LinesOn({1, 2});
  LayerSelection selected{};
  selected[1] = true;
  CLayerMoveDlg dialog(doc(), doc().layer_table(), selected, 2);
  dialog.picture_base = PictureBaseOf(&harness.view(), doc());
  dialog.Open();
  ui::DialogWidget widget(dialog);
  widget.show();
  const QList<LayerPictureWidget*> pictures = widget.findChildren<LayerPictureWidget*>();
  EXPECT_EQ(pictures.size(), 4);
  // grab paints the widget into a pixmap, so the drawing code of each picture runs without a look
  // at the screen.
  for (LayerPictureWidget* picture : pictures) EXPECT_FALSE(picture->grab().isNull());
  widget.Detach();
}

TEST_F(LayerListWindowTest, ADoubleClickOpensTheInformationDialogOverTheList) {
  LinesOn({1, 2, 3});
  // With the flag at 0 the information window opens at its own 500 by 330 instead of taking over
  // the rectangle of the list.
  platform::AppProfile().WriteInt("LAYERPREVIEW", "DlgSizeFlag", 0);
  LayerPreviewSession session(doc(), &harness.view());
  LayerListWindow window(session);
  window.show();
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* info = qobject_cast<LayerInfoWindow*>(QApplication::activeModalWidget());
    ASSERT_NE(info, nullptr);
    seen = true;
    EXPECT_EQ(info->windowTitle(), QStringLiteral("レイヤ情報"));
    EXPECT_EQ(info->size(), QSize(500, 330));
    EXPECT_EQ(info->model().layer(), 2);
    // Steps on before editing, so the name and the lock below must land on layer 3 and not on
    // layer 2, which was double-clicked.
    info->Step(true);
    EXPECT_EQ(info->model().layer(), 3);
    info->name_edit()->setText(QStringLiteral("屋根"));
    QMouseEvent press(QEvent::MouseButtonPress, info->FlagButton(1).center(),
                      info->mapToGlobal(info->FlagButton(1).center()), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(info, &press);
    EXPECT_FALSE(info->picture()->grab().isNull());
    // Closing with accept stores the name still standing in the edit; no further step is made that
    // would store it. It also ends the modal loop, letting the sendEvent of the double click
    // return.
    info->accept();
  });
  LayerCellWidget* cell = window.CellOf(2);
  const QPoint at = cell->PictureRect().center();
  QMouseEvent twice(QEvent::MouseButtonDblClick, at, cell->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(cell, &twice);
  EXPECT_TRUE(seen);
  EXPECT_EQ(session.model().table()[3].name(), platform::Utf8ToCp932("屋根"));
  EXPECT_TRUE(session.model().table()[3].bytes[le::kFlags] & le::kLocked);
}

TEST_F(LayerListWindowTest, ThePropertySheetCountsTheLayer) {
  LinesOn({2, 2, 3});
  LayerPropertySheet sheet(doc(), 2, QStringLiteral("レイヤ番号2のプロパティ"));
  ASSERT_EQ(sheet.tabs()->count(), 4);
  EXPECT_EQ(sheet.tabs()->tabText(3), QStringLiteral("カラー"));
  ASSERT_EQ(sheet.Page(0)->count(), 1);
  // Only the start and the end of the text are compared, which leaves the padding between label
  // and count open. The count is 2 because the line on layer 3 is left out.
  EXPECT_TRUE(sheet.Page(0)->item(0)->text().startsWith(QStringLiteral("線")));
  EXPECT_TRUE(sheet.Page(0)->item(0)->text().endsWith(QStringLiteral("    2")));
  EXPECT_EQ(sheet.Page(1)->count(), 1);
  EXPECT_EQ(sheet.Page(3)->count(), 1);
  sheet.show();
  EXPECT_FALSE(sheet.grab().isNull());
}

TEST_F(LayerListWindowTest, TheLayerStatePreviewDrawsTheSelectedStatesLayers) {
  LinesOn({1, 2});
  ASSERT_TRUE(Start(32852));  // LSTORE
  auto* dialog = DialogAs<CLayerStateDlg>();
  ASSERT_NE(dialog, nullptr);
  ui::DialogWidget widget(*dialog);
  widget.show();
  auto* preview = widget.findChild<LayerPictureWidget*>();
  ASSERT_NE(preview, nullptr);
  // The size is fixed before the first grab, so both ink counts come from pictures of the same
  // size.
  preview->resize(120, 90);
  // Taken before any state is selected, this count is the baseline for the comparison at the end.
  const int all = Inked(preview->grab().toImage());
  EXPECT_GT(all, 0);
  // A state with every layer hidden shows nothing of the drawing.
  doc().ShowAllLayers(0, 0);
  // Every layer is hidden first because saving records the layers as they are at that moment. The
  // saved state is then picked as entry 0 of the list, and its picture must show less ink than the
  // baseline; zero is not required.
  dialog->UserSetText(kStateTitle, "none");
  dialog->PressButton(kStateSave);
  dialog->UserSelect(kStateList, 0);
  EXPECT_LT(Inked(preview->grab().toImage()), all);
  widget.Detach();
  Cancel();
}

}  // namespace
}  // namespace commands::layer
