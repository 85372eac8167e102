// The light and material table dialogs offscreen: the grid and the preview
// in the dialog, an edit typed into a cell, its undo, a row paste and a
// dropped row text.
#include "render/library/qt/table_dialog_widgets.h"
#include "render/library/qt/table_wizards.h"

#include <gtest/gtest.h>

#include <QtCore/QMimeData>
#include <QtGui/QDropEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QWizard>

#include <cstring>
#include <memory>

#include "grid/qt/grid_window_widget.h"
#include "platform/cp932.h"
#include "platform/testing/memory_clipboard_text.h"
#include "render/library/record_text.h"
#include "render/lights/light_table.h"
#include "render/lights/qt/light_editor_widgets.h"
#include "render/materials/material_table.h"
#include "render/preview/qt/image_preview_widget.h"
#include "render/preview/tests/editor_test_support.h"
#include "ui/qt/dialog_widget.h"

namespace render::library {
namespace {

using TableWindows = render::testing::EditorTest;

// Press and release go through sendEvent, which returns only after the widget has handled them, so
// a check on the next line already sees the result. A printable key needs its `text`, since an
// edit inserts the text and not the key code; Return is sent without one.
void Key(QWidget* target, int key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(target, &release);
}

// Plays the whole sequence of a drag, enter, move and drop, because a drop target accepts or
// refuses in the earlier steps. The mime data may live on the stack as each event is handled
// before sendEvent returns. `at` is in the target widget's own coordinates.
void Drop(QWidget* target, const QString& text, QPoint at) {
  QMimeData data;
  data.setText(text);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &enter);
  QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &move);
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &drop);
}

// One dialog is carried through all the steps, and later ones build on earlier ones: the strength
// typed into light 3 is undone before that row is copied, and the drop needs row 1 scrolled back
// into view.
TEST_F(TableWindows, TheLightTableEditsUndoesPastesAndTakesDrops) {
  // Comes before the DialogWidget is built, since the grid and preview widgets are looked up among
  // that window's children.
  InstallTableDialogWidgets();
  platform::testing::MemoryClipboardText clipboard;
  lights::CLightDlg dialog;
  // Rows and records are both numbered from 1, so light n is row n and index 0 is left alone. Kind
  // 4 is given to every light so that the Kind 2 dropped later can be told from it.
  for (int n = 1; n <= 200; ++n) {
    InitLight(&dialog.lights[n]);
    dialog.lights[n].Kind = 4;
  }
  // The dialog is opened before the window that is built on it, and the end of the test takes them
  // down the other way round.
  dialog.Open();
  auto window = std::make_unique<ui::DialogWidget>(dialog);
  window->resize(900, 500);
  window->show();
  QApplication::processEvents();
  auto* grid_widget = window->findChild<grid::GridWindowWidget*>();
  ASSERT_NE(grid_widget, nullptr);
  ASSERT_NE(window->findChild<lights::LightPreviewWidget*>(), nullptr);
  lights::CLightGridWnd& grid = *dialog.grid();

  // Menu 473: no reading or writing of grid files, never page 2.
  auto* bar = window->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  std::vector<std::string> titles;
  for (QAction* menu : bar->actions()) titles.push_back(menu->text().toStdString());
  EXPECT_EQ(titles, (std::vector<std::string>{"ファイル(&F)", "グリッド(&G)", "ページ(&P)"}));
  QMenu* pages = bar->actions()[2]->menu();
  // The signal is sent by hand because the menu is never really popped up. The items are read only
  // after it, as their texts and enabled states depend on the current page.
  emit pages->aboutToShow();
  std::vector<std::string> page_items;
  for (QAction* item : pages->actions())
    if (!item->isSeparator()) page_items.push_back(item->text().toStdString());
  EXPECT_EQ(page_items, (std::vector<std::string>{"次ページ(&N)", "前ページ(&P)", "種類と色(&1)", "スポットと減衰(&3)",
                                                  "全て表示(&A)"}));
  // Chosen from the menu: the all page.
  pages->actions().back()->trigger();
  EXPECT_EQ(grid.current_page(), 4);
  // Sent again after the page change: the last item now offers the split view in place of the all
  // page, and the first item, the next page, is disabled.
  emit pages->aboutToShow();
  EXPECT_EQ(pages->actions().back()->text().toStdString(), "分割して表示(&D)");
  EXPECT_FALSE(pages->actions().front()->isEnabled());
  pages->actions().back()->trigger();
  EXPECT_EQ(grid.current_page(), 1);

  // "強度" of light 3 typed.
  grid_widget->setFocus();
  // The column comes first, then the row: column 8 of row 3 is the strength of light 3.
  grid.SetCurrentCell(8, 3);
  // The first digit goes to the grid, which opens its edit over the cell with that digit in it.
  // From then on keys must be sent to the edit, and Return there stores the value in the record.
  Key(grid_widget, Qt::Key_4, "4");
  ASSERT_TRUE(grid_widget->edit()->isVisible());
  Key(grid_widget->edit(), Qt::Key_Return);
  EXPECT_DOUBLE_EQ(dialog.lights[3].Intensity, 4);
  // Row 3 is made current once more, so the check does not depend on where Return left the current
  // cell.
  grid.SetCurrentCell(8, 3);
  // update() only asks for a paint; processEvents() delivers it, and the preview's light is
  // compared after that.
  grid_widget->update();
  QApplication::processEvents();
  EXPECT_DOUBLE_EQ(dialog.preview().light.Intensity, 4) << "the preview follows the current row after a paint";
  // One undo takes back the whole typed entry: the strength goes from 4 to the 1 it had after
  // InitLight.
  grid.OnCommand(grid::kCmdUndo);
  EXPECT_DOUBLE_EQ(dialog.lights[3].Intensity, 1);

  // Row 3 copied onto row 9 through the clipboard.
  std::strcpy(dialog.lights[3].Name, "desk");
  // The name was written straight into the record, without the grid, to make row 3 differ from row
  // 9. A row command works on the row of the current cell, so the cell is moved before the copy
  // and again before the paste.
  grid.current()->MoveCurrentCell(1, 3, false, false);
  grid.OnCommand(grid::kCmdCopyRows);
  grid.current()->MoveCurrentCell(1, 9, false, false);
  grid.OnCommand(grid::kCmdPasteRows);
  EXPECT_STREQ(dialog.lights[9].Name, "desk");

  // A light text dropped on the first row.
  LightRecord lamp;
  InitLight(&lamp);
  std::strcpy(lamp.Name, "lamp");
  lamp.Kind = 2;
  // The record text is in code page 932, while QString::fromStdString expects UTF-8, hence the
  // conversion in between.
  const QString text = QString::fromStdString(platform::Cp932ToUtf8(LightRecordText(lamp)));
  grid.current()->MoveCurrentCell(1, 1, false, false);
  // The drop is aimed by pixel, so the cell has to be on screen before its rectangle is asked for.
  grid.current()->ScrollToCurrentCell();
  ui::Rect cell;
  ASSERT_TRUE(grid.current()->GetCellRect(grid.GetActivePane(), 1, 1, &cell));
  // The middle of the cell is used, so that no border or neighbouring row can catch the drop.
  Drop(grid_widget, text, QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
  EXPECT_STREQ(dialog.lights[1].Name, "lamp");
  // The kind has changed from 4 to 2, which shows that more of the record than its name was taken.
  EXPECT_EQ(dialog.lights[1].Kind, 2);
  // The window goes first, as when the dialog is closed.
  window.reset();
  dialog.DestroyWindow();
}

// The same order of set-up and teardown as for the lights, with a value that is limited when it is
// stored.
TEST_F(TableWindows, TheMaterialTableShowsItsGridAndPreview) {
  InstallTableDialogWidgets();
  materials::CMaterialDlg dialog;
  for (int n = 1; n <= 200; ++n) InitMaterial(&dialog.materials[n]);
  dialog.Open();
  auto window = std::make_unique<ui::DialogWidget>(dialog);
  window->resize(900, 500);
  window->show();
  QApplication::processEvents();
  auto* grid_widget = window->findChild<grid::GridWindowWidget*>();
  ASSERT_NE(grid_widget, nullptr);
  ASSERT_NE(window->findChild<preview::ImagePreviewWidget*>(), nullptr);
  materials::CMaterialGridWnd& grid = *dialog.grid();
  grid_widget->setFocus();
  // Column 3 of row 2 holds the ambient share of material 2.
  grid.SetCurrentCell(3, 2);
  // "1" opens the edit, then the period and "5" are sent to the edit itself, making "1.5". Return
  // stores it as 1.0, the upper limit.
  Key(grid_widget, Qt::Key_1, "1");
  ASSERT_TRUE(grid_widget->edit()->isVisible());
  Key(grid_widget->edit(), Qt::Key_Period, ".");
  Key(grid_widget->edit(), Qt::Key_5, "5");
  Key(grid_widget->edit(), Qt::Key_Return);
  EXPECT_DOUBLE_EQ(dialog.materials[2].Ambient, 1.0) << "ambient held to 0..1";
  // Undo brings back the 0.2 from before the entry.
  grid.OnCommand(grid::kCmdUndo);
  EXPECT_DOUBLE_EQ(dialog.materials[2].Ambient, 0.2);
  // The window goes first, as when the dialog is closed.
  window.reset();
  dialog.DestroyWindow();
}

// The wizards on screen: the model follows Next, Back and Finish, and a
// material wizard's "図面" ends it with the measure's result.
TEST_F(TableWindows, TheWizardsFollowTheirModels) {
  // The wizard model keeps pointers to the data and the preview, and the window works on the
  // model. Declared in this order, they are destroyed in reverse, the window first.
  lights::LightWizardData light_data;
  lights::LightPreview light_preview;
  lights::LightWizard light(&light_data, &light_preview);
  std::unique_ptr<QWizard> window = MakeLightWizard(light, light_preview);
  window->show();
  QApplication::processEvents();
  // QLineEdit::setText does not emit textEdited, the signal of typing, so the model's name is set
  // by hand on the next line.
  window->currentPage()->findChild<QLineEdit*>()->setText("sun");
  light.name = "sun";
  window->next();
  EXPECT_EQ(light.page(), lights::LightWizard::kKindPage);
  EXPECT_EQ(light_data.name, "sun");
  window->next();
  EXPECT_EQ(light.page(), lights::LightWizard::kColorPage);
  // QWizard takes -1 as "no further page", which makes this the page where Finish ends the wizard.
  EXPECT_EQ(window->currentPage()->nextId(), -1) << "a parallel light ends on the colour page";
  auto* red = window->currentPage()->findChildren<QLineEdit*>().front();
  red->setText("300");
  // Emitted by hand for the same reason as above. The typed 300 is held to 255 for the slider.
  emit red->textEdited("300");
  EXPECT_EQ(light.slider[0], 255);
  window->accept();
  EXPECT_TRUE(light.finished());
  // The colour keeps the low byte of the typed number, 300 - 256 = 44, and not the slider's 255.
  EXPECT_EQ(light_data.diffuseColor.R, 44);

  materials::MaterialWizardData data;
  preview::ImagePreview shown;
  // Started on the texture page instead of the first one, so the window must open directly on the
  // page with id 4.
  materials::MaterialWizard material(&data, &shown, materials::MaterialWizard::kTexturePage);
  std::unique_ptr<QWizard> sheet = MakeMaterialWizard(material, shown);
  sheet->show();
  QApplication::processEvents();
  EXPECT_EQ(sheet->currentId(), 4);
  QPushButton* pick = nullptr;
  // The button is found by its caption; without a match `pick` stays null and the assertion ends
  // the test before the click.
  for (QPushButton* button : sheet->currentPage()->findChildren<QPushButton*>())
    if (button->text() == QStringLiteral("図面(&X)")) pick = button;
  ASSERT_NE(pick, nullptr);
  pick->click();
  // The click sets both the wizard's result and the restart code in the data.
  EXPECT_EQ(material.result(), materials::MaterialWizard::kPickWidth);
  EXPECT_EQ(data.restartCode, materials::kPickTextureWidth);
}

}  // namespace
}  // namespace render::library
