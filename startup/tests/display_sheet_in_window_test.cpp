// The 3D display sheet through the real frame: the view menu opens it over
// a drawing window, and its "図面" button picks the eye with a click in the
// drawing through the application's pick.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include "app/command_dispatch.h"
#include "app/orvane_app.h"
#include "startup/qt/drawing_views.h"
#include "app/qt/main_window.h"
#include "startup/tests/qt/window_test_support.h"
#include "command/testing/command_harness.h"
#include "display3d/display_sheet.h"
#include "display3d/qt/display_sheet_window.h"
#include "platform/settings_store.h"
#include "ui/qt/dialog_widget.h"
#include "view/navigation/view_menu.h"
#include "view/qt/drawing_view.h"

namespace {

// Holds the harness whose application and profile the test shares. The constructor publishes that
// profile globally; the destructor withdraws it in its body, which runs before the harness member
// is destroyed, so no global pointer to a dead profile stays behind.
class DisplaySheetInWindowTest : public ::testing::Test {
 protected:
  DisplaySheetInWindowTest() {
    platform::SetAppProfile(&harness.profile());
    InstallDrawingViews(harness.app());
    harness.app().CreateCommands();
    harness.app().settings.SnapMode = 0;
    ui::InstallQtDialogs();
  }
  ~DisplaySheetInWindowTest() override {
    RemoveDrawingViews();
    platform::SetAppProfile(nullptr);
  }
  // Ten passes of the event loop, so that work which one handled event posts for a later pass is
  // also done before the test looks at the result.
  static void Settle() {
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
  }
  command::testing::CommandHarness harness;
};

TEST_F(DisplaySheetInWindowTest, TheEyePickTakesAClickInTheDrawing) {
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenNewDrawingWindow(frame);
  ASSERT_NE(view, nullptr);
  frame.DispatchCommand(view::navigation::kView3D);
  Settle();
  ui::DialogWidget* sheet_widget = ShownDialog(display3d::kDisplaySheetTemplate);
  ASSERT_NE(sheet_widget, nullptr);
  EXPECT_TRUE(sheet_widget->windowTitle().startsWith(QStringLiteral("３次元表示 : ")));
  EXPECT_FALSE(sheet_widget->windowTitle().contains(QStringLiteral(" - [")));
  display3d::C3DDisplaySheet* sheet = display3d::DisplaySheetOf(*view);
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(sheet->current_page(), 1);

  auto* tabs = sheet_widget->findChild<QTabWidget*>();
  ASSERT_NE(tabs, nullptr);
  // Tab 1 is the page asserted as current above. The cast is unchecked and relies on the tab
  // control holding DialogWidget pages.
  auto* page = static_cast<ui::DialogWidget*>(tabs->widget(1));
  auto* pick = qobject_cast<QPushButton*>(page->ControlWidget(display3d::kPosPickEye));
  ASSERT_NE(pick, nullptr);
  // Copied before the pick, so that the inequality further down shows that the click changed the
  // camera.
  const display3d::Point3 eye_before = sheet->camera().eye;
  pick->click();
  Settle();
  EXPECT_TRUE(harness.app().camera_pick_running());

  // The button click left the sheet in front. The frame is activated and the view focused again,
  // so that the next click counts as the picked point and not as an activation.
  frame.activateWindow();
  view->setFocus();
  Settle();
  ClickInWidget(view, QPoint(120, 90));
  Settle();
  EXPECT_FALSE(harness.app().camera_pick_running());
  EXPECT_EQ(harness.app().input_state_depth(), 0);
  EXPECT_NE(sheet->camera().eye, eye_before);
  auto* eye_x = qobject_cast<QLineEdit*>(page->ControlWidget(display3d::kPosEyeX));
  ASSERT_NE(eye_x, nullptr);
  // The field holds formatted text, which can drop digits, hence a tolerance; the transform below
  // is compared exactly.
  EXPECT_NEAR(eye_x->text().toDouble(), sheet->camera().eye[0], 1e-6);
  // Applied, the view looks from the picked eye.
  auto* apply = qobject_cast<QPushButton*>(page->ControlWidget(display3d::kPosApply));
  ASSERT_NE(apply, nullptr);
  apply->click();
  Settle();
  EXPECT_EQ(view->transform().m_EyeX, sheet->camera().eye[0]);

  // The view menu's 3D display again: back to the plain plan, the sheet gone.
  frame.DispatchCommand(view::navigation::kView3D);
  Settle();
  EXPECT_EQ(display3d::DisplaySheetOf(*view), nullptr);
  EXPECT_EQ(ShownDialog(display3d::kDisplaySheetTemplate), nullptr);
  EXPECT_EQ(view->transform().m_nProjection, view::kPlan2D);
}

}  // namespace
