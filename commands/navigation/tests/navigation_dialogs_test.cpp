/*
 * Drives the grid and view store dialogs through real Qt widgets and checks that the dialog model
 * and its widget stay in step. Each test installs the navigation widgets first, opens the model,
 * builds a DialogWidget on it, works one side, reads the other, and detaches the widget at the
 * end.
 */
#include "commands/navigation/qt/navigation_dialogs.h"

#include <gtest/gtest.h>

#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>

#include "ui/qt/dialog_widget.h"
#include "commands/navigation/grid_commands.h"
#include "commands/navigation/view_store_command.h"

namespace view {
namespace {

using navigation::CViewStoreDlg;
using navigation::GridDialogBase;

// Uses sendEvent, which delivers before it returns, so a test can check the effect of the click on
// the next line.
void ClickAt(QWidget* widget, QPoint p) {
  const QPointF local(p), global(widget->mapToGlobal(p));
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  // The held-buttons argument is empty because Qt reports the state after the event, when the left
  // button is already up.
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
}

TEST(NavigationDialogWidgets, GridColourListFollowsTheModelBothWays) {
  InstallNavigationDialogWidgets();
  for (int template_id : {navigation::CGrid2DDlg::kTemplateId, navigation::CGrid3DDlg::kTemplateId}) {
    std::unique_ptr<GridDialogBase> dialog;
    if (template_id == navigation::CGrid2DDlg::kTemplateId)
      dialog = std::make_unique<navigation::CGrid2DDlg>();
    else
      dialog = std::make_unique<navigation::CGrid3DDlg>();
    dialog->color = navigation::kGridColors[3];
    dialog->Open();
    ui::DialogWidget widget(*dialog);
    auto* combo = qobject_cast<QComboBox*>(widget.ControlWidget(GridDialogBase::kColor));
    ASSERT_NE(combo, nullptr) << template_id;
    EXPECT_EQ(combo->count(), 16);
    EXPECT_EQ(combo->currentIndex(), 3);
    // From widget to model; the SetSelection below goes the other way.
    combo->setCurrentIndex(11);
    EXPECT_EQ(dialog->Selection(GridDialogBase::kColor), 11);
    dialog->SetSelection(GridDialogBase::kColor, 0);
    EXPECT_EQ(combo->currentIndex(), 0);
    widget.Detach();
  }
}

TEST(NavigationDialogWidgets, SlotButtonsSelectAndTheThumbnailPaints) {
  InstallNavigationDialogWidgets();
  CViewStoreDlg dialog;
  dialog.Open();
  ui::DialogWidget widget(dialog);
  widget.resize(600, 400);
  // Slot buttons have consecutive ids, so offset 4 is the fifth button and gives selected = 4.
  QWidget* slot5 = widget.ControlWidget(CViewStoreDlg::kFirstSlotButton + 4);
  ASSERT_NE(slot5, nullptr);
  ClickAt(slot5, QPoint(5, 5));
  EXPECT_EQ(dialog.selected, 4);
  EXPECT_TRUE(dialog.Checked(CViewStoreDlg::kFirstSlotButton + 4));
  QWidget* thumbnail = widget.ControlWidget(CViewStoreDlg::kThumbnail);
  ASSERT_NE(thumbnail, nullptr);
  const QImage shot = thumbnail->grab().toImage();
  EXPECT_GE(shot.width(), 240);
  widget.Detach();
}

}  // namespace
}  // namespace view
