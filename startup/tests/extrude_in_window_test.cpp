// EXTRUDE through the real window with the 3D menus on: the menu item, the
// dialog's widgets, the result in the drawing and Undo from the Edit menu.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>

#include "app/command_dispatch.h"
#include "app/orvane_app.h"
#include "startup/qt/drawing_views.h"
#include "app/qt/main_window.h"
#include "startup/tests/qt/window_test_support.h"
#include "command/testing/command_harness.h"
#include "commands/draw/draw_commands.h"
#include "commands/draw/qt/draw_dialog_widgets.h"
#include "commands/model3d/extrude_command.h"
#include "commands/model3d/model3d_commands.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/settings_store.h"
#include "ui/qt/dialog_widget.h"
#include "view/qt/drawing_view.h"
#include "view/qt/drawing_view_input.h"

namespace {

using commands::model3d::CExtrudeDlg;

// The pointers lead into the document's own records, so they hold only until those records change;
// the test below calls this again after Undo. The walk yields one span for each live primitive and
// the type is read from the record at the span's index, so a face of five records gives one entry.
std::vector<const geometry::PrimitiveRecord*> Live(document::COrvaneDoc& doc, int type) {
  std::vector<const geometry::PrimitiveRecord*> found;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count()))
    if (doc.records()[p.index].type() == type) found.push_back(doc.records() + p.index);
  return found;
}

class ExtrudeInWindowTest : public ::testing::Test {
 protected:
  ExtrudeInWindowTest() {
    // The profile is global and belongs to the harness. It is installed before views and commands
    // are set up, and the destructor clears it again.
    platform::SetAppProfile(&harness.profile());
    InstallDrawingViews(harness.app());
    commands::draw::RegisterDrawCommands();
    commands::model3d::RegisterModel3dCommands();
    // Both registrations come first, so that the draw and 3D commands are known when the commands
    // are created.
    harness.app().CreateCommands();
    harness.app().settings.SnapMode = 0;
  }
  // This body runs before the harness member is destroyed, so the views are removed and the global
  // profile pointer is cleared while what they refer to still exists.
  ~ExtrudeInWindowTest() override {
    RemoveDrawingViews();
    platform::SetAppProfile(nullptr);
  }
  command::testing::CommandHarness harness;
};

// A line selected, "３次元化(&3)/引き伸ばし(&E)...", the length ticked,
// "Z軸", OK: one face of five records; Undo gives the line back.
TEST_F(ExtrudeInWindowTest, ALineBecomesOneFaceAndUndoBringsItBack) {
  ui::InstallQtDialogs();
  commands::draw::InstallDrawDialogWidgets();
  // Set before the frame is built, so that its menus are made with this value.
  harness.app().settings.nUse3d = 2;
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenNewDrawingWindow(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  const int line = doc.AddLine(0, 0, 1000, 0, 0, 0);
  // The flag is written straight to the primitive, so the selected ones are counted again before
  // the command is started.
  doc.SetPrimitiveFlags(line, geometry::kFlagSelected, 1);
  doc.CountSelected();

  QAction* item = frame.ActionForId(33096);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().toStdString(), "引き伸ばし(&E)...");
  item->trigger();
  // The dialog is shown through the event loop; a few rounds let it appear before it is looked up.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* dialog = ShownDialog(CExtrudeDlg::kTemplateId);
  ASSERT_NE(dialog, nullptr);
  auto* length = qobject_cast<QCheckBox*>(dialog->ControlWidget(CExtrudeDlg::kDistanceCheck));
  ASSERT_NE(length, nullptr);
  // A click toggles, so a box that is already ticked is left alone. Unlike setChecked, a click
  // also sends the signal a user's click would.
  if (!length->isChecked()) length->click();
  auto* direction = qobject_cast<QComboBox*>(dialog->ControlWidget(CExtrudeDlg::kDirection));
  ASSERT_NE(direction, nullptr);
  ASSERT_EQ(direction->count(), 5);
  EXPECT_EQ(direction->itemText(2).toStdString(), "Z軸");
  direction->setCurrentIndex(2);
  QCoreApplication::processEvents();
  PressDialogButton(dialog, 1);

  // This holds pointers into the records, so it is not used again once Undo has been dispatched.
  const auto faces = Live(doc, geometry::OBJ_3DPOLY);
  ASSERT_EQ(faces.size(), 1u);
  EXPECT_EQ(faces[0]->nrec(), 5);
  EXPECT_TRUE(Live(doc, geometry::OBJ_LINE).empty());
  frame.DispatchCommand(57643);  // Undo
  QCoreApplication::processEvents();
  EXPECT_TRUE(Live(doc, geometry::OBJ_3DPOLY).empty());
  EXPECT_EQ(Live(doc, geometry::OBJ_LINE).size(), 1u);
}

}  // namespace
