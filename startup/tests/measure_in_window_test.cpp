// DIST through the real window: the menu item, the dialog's widgets, clicks
// in the drawing view, the result in the dialog's list, and undo taking
// back the last point of an area.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMenuBar>

#include <cmath>

#include "analysis/measure/measure_command.h"
#include "analysis/measure/measure_commands.h"
#include "app/command_dispatch.h"
#include "app/orvane_app.h"
#include "startup/qt/drawing_views.h"
#include "app/qt/main_window.h"
#include "startup/tests/qt/window_test_support.h"
#include "command/testing/command_harness.h"
#include "document/orvane_doc.h"
#include "platform/settings_store.h"
#include "ui/qt/dialog_widget.h"
#include "view/qt/drawing_view.h"
#include "view/qt/drawing_view_input.h"

namespace {

using analysis::measure::CMeasure;
using analysis::measure::CMeasureDlg;

class MeasureInWindowTest : public ::testing::Test {
 protected:
  // The profile is installed and its scale written before the views and commands are set up, so
  // that new drawings find the scale there. Snapping is off so that a click keeps its own
  // position.
  MeasureInWindowTest() {
    platform::SetAppProfile(&harness.profile());
    // New drawings at 1:1, so that what is measured is what was clicked.
    harness.profile().WriteString("General", "PlotScale", "1");
    InstallDrawingViews(harness.app());
    analysis::measure::RegisterMeasureCommands();
    harness.app().CreateCommands();
    harness.app().settings.SnapMode = 0;
    ui::InstallQtDialogs();
  }
  // The views go and the global profile pointer is cleared while the harness, a member, is still
  // alive.
  ~MeasureInWindowTest() override {
    RemoveDrawingViews();
    platform::SetAppProfile(nullptr);
  }
  static void Settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
  // The menu bar's item of a text, searched through its menus.
  static QAction* MenuItem(CMainFrame& frame, const QString& menu, const QString& item) {
    // Only the items directly in a top menu are searched, not those of submenus. Texts must match
    // exactly, the "&" of the access key included, and null means that nothing matched.
    for (QAction* top : frame.menuBar()->actions()) {
      if (top->text() != menu || !top->menu()) continue;
      for (QAction* a : top->menu()->actions())
        if (a->text() == item) return a;
    }
    return nullptr;
  }
  // A failed assertion leaves only this helper, not the test that called it. The events run after
  // the click let the dialog take in the change before the next step.
  static void Check(ui::DialogWidget* dialog, int id) {
    auto* button = qobject_cast<QAbstractButton*>(dialog->ControlWidget(id));
    ASSERT_NE(button, nullptr) << id;
    button->click();
    Settle();
  }
  // Null when the command is not registered or is of another class; the tests assert on it before
  // they read results.
  CMeasure* Command() {
    return dynamic_cast<CMeasure*>(harness.app().GetCommandById(CMeasure::kCommandId));
  }

  command::testing::CommandHarness harness;
};

TEST_F(MeasureInWindowTest, DistanceFromTheMenuShowsItsLineInTheDialog) {
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenNewDrawingWindow(frame);
  ASSERT_NE(view, nullptr);
  QAction* item = MenuItem(frame, QStringLiteral("補助(&P)"), QStringLiteral("距離測定(&D)..."));
  ASSERT_NE(item, nullptr);
  item->trigger();
  Settle();
  ui::DialogWidget* dialog = ShownDialog(CMeasureDlg::kTemplateId);
  ASSERT_NE(dialog, nullptr);
  // The kinds' buttons have consecutive ids, so the kind's number is added to the first one.
  Check(dialog, CMeasureDlg::kKindFirst + analysis::measure::kDistance);
  PressDialogButton(dialog, 1);
  EXPECT_EQ(ShownDialog(CMeasureDlg::kTemplateId), nullptr);

  // The dialog had the focus; the view gets it back before clicks are sent.
  frame.activateWindow();
  view->setFocus();
  Settle();
  // The points are 160 pixels apart across and 120 down, 200 in a straight line, so a result that
  // took only one direction would be wrong.
  const QPoint a(100, 150), b(260, 270);
  ClickInWidget(view, a);
  ClickInWidget(view, b);
  // The view's own transform turns the clicks into world points, so the expected distance does not
  // depend on the zoom.
  const command::Point2d wa = view->input().ScreenToWorld(a.x(), a.y());
  const command::Point2d wb = view->input().ScreenToWorld(b.x(), b.y());
  ASSERT_NE(Command(), nullptr);
  EXPECT_NEAR(Command()->result_value(), std::hypot(wb.x - wa.x, wb.y - wa.y), 1e-6);
  // Copied now, because the right clicks below end the measurement; the same text is then looked
  // for in the dialog's list.
  const std::string line = Command()->result_line();
  ASSERT_FALSE(line.empty());
  // Right button twice: the path, then the measurement, and the dialog.
  ClickInWidget(view, b, Qt::RightButton);
  ClickInWidget(view, b, Qt::RightButton);
  dialog = ShownDialog(CMeasureDlg::kTemplateId);
  ASSERT_NE(dialog, nullptr);
  EXPECT_NE(dialog->model().Text(CMeasureDlg::kList).find(line + "\r\n"), std::string::npos);
  PressDialogButton(dialog, 2);
}

TEST_F(MeasureInWindowTest, UndoTakesBackTheLastPointOfAnArea) {
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenNewDrawingWindow(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  // Started by its id here, since the way through the menu is covered by the test above.
  frame.DispatchCommand(CMeasure::kCommandId);
  Settle();
  ui::DialogWidget* dialog = ShownDialog(CMeasureDlg::kTemplateId);
  ASSERT_NE(dialog, nullptr);
  Check(dialog, CMeasureDlg::kKindFirst + analysis::measure::kArea);
  PressDialogButton(dialog, 1);
  frame.activateWindow();
  view->setFocus();
  Settle();
  // Three clicks give a count of three, and Undo must bring it to two.
  ClickInWidget(view, QPoint(100, 100));
  ClickInWidget(view, QPoint(200, 100));
  ClickInWidget(view, QPoint(200, 200));
  ASSERT_NE(Command(), nullptr);
  EXPECT_EQ(Command()->segment_count(), 3);
  // With one step on the drawing's own undo list, an Undo that passed the command by would use
  // that step up. The count still being 1 at the end shows that the command took the Undo itself.
  doc.set_undo_count(1);  // the drawing's undo asks the command first
  frame.DispatchCommand(57643);
  Settle();
  EXPECT_EQ(Command()->segment_count(), 2);
  EXPECT_EQ(doc.undo_count(), 1);
}

}  // namespace
