/*
 * Drives the palette grid with mouse events through a real Qt window and checks that the dialog
 * model behind it follows. The model is opened without a modal loop, so the test can send events
 * and inspect the state in between.
 */
#include "imageeditor/tools/qt/palette_grid.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include "imageeditor/qrx_doc.h"
#include "imageeditor/tools/palette_edit_dialog.h"
#include "platform/settings_store.h"
#include "ui/qt/dialog_widget.h"

namespace imageeditor {
namespace {

TEST(QtPaletteGrid, CellsAreClickedAndDoubleClickedThroughTheWindow) {
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\TARQ\\Pixmere");
  QrxAppState app(profile);
  CQRXDoc doc(app);
  // Four bits give 16 palette entries, hence a single row of cells.
  ASSERT_EQ(CreateDIB(&doc.image, 4, 4, 4, false, 0, 0, 0), kOk);
  doc.UpdateImageState();
  // Done before the window is built, since that is when the grid control gets its widget.
  RegisterPaletteEditWidgets();
  CPaletteEditDlg dialog(doc);
  dialog.choose_colour = [](RgbColour) { return RgbColour{7, 8, 9}; };
  dialog.Open();
  ui::DialogWidget window(dialog);
  QWidget* grid = window.ControlWidget(CPaletteEditDlg::kGrid);
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->objectName(), QStringLiteral("palette_grid"));
  // x = 2 + 90 + 8 = 100, well inside column 5 of the first row.
  const QPointF cell5(2 + 18 * 5 + 8, 10);
  // A release alone is sent, as it is what selects the cell.
  QMouseEvent release(QEvent::MouseButtonRelease, cell5, cell5, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(grid, &release);
  EXPECT_EQ(dialog.current_cell(), 5);
  QMouseEvent twice(QEvent::MouseButtonDblClick, cell5, cell5, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(grid, &twice);
  EXPECT_EQ(dialog.CellColour(5), (RgbColour{7, 8, 9}));
  EXPECT_TRUE(dialog.changed());
  grid->grab();  // paints the 16 cells of one row
  // Parts the window from the dialog model while both still exist.
  window.Detach();
}

}  // namespace
}  // namespace imageeditor
