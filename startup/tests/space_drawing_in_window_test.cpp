// 3DPLINE through the real window in an axonometric view: the menu item,
// points typed in space over the view, the popup menu of the right button
// and undo. ROTATE3D about a free axis typed in the same kind of view.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>

#include <string>

#include "app/orvane_app.h"
#include "startup/qt/drawing_views.h"
#include "app/qt/main_window.h"
#include "startup/tests/qt/window_test_support.h"
#include "command/testing/command_harness.h"
#include "commands/model3d/model3d_commands.h"
#include "commands/model3d/rotate3d_command.h"
#include "commands/model3d/space_polyline_command.h"
#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "geometry/record_walk.h"
#include "platform/settings_store.h"
#include "ui/qt/dialog_widget.h"
#include "view/qt/drawing_view.h"
#include "view/qt/drawing_view_input.h"

namespace {

namespace line3d = geometry::fields::line3d;

class SpaceDrawingInWindowTest : public ::testing::Test {
 protected:
  SpaceDrawingInWindowTest() {
    platform::SetAppProfile(&harness.profile());
    InstallDrawingViews(harness.app());
    commands::model3d::RegisterModel3dCommands();
    harness.app().CreateCommands();
    harness.app().settings.SnapMode = 0;
    harness.app().settings.nUse3d = 2;
  }
  ~SpaceDrawingInWindowTest() override {
    RemoveDrawingViews();
    platform::SetAppProfile(nullptr);
  }
  static void Key(QWidget* w, int key, const QString& text) { KeyInWidget(w, key, text); }
  // An absolute point ("*" and digits and commas) typed over the view, then Enter.
  static void TypePoint(QWidget* w, const std::string& text) {
    for (char c : text) {
      const int key = c == ',' ? Qt::Key_Comma : c == '*' ? Qt::Key_Asterisk : Qt::Key_0 + (c - '0');
      Key(w, key, QString(QChar(c)));
    }
    Key(w, Qt::Key_Return, QStringLiteral("\r"));
  }
  static std::vector<const geometry::PrimitiveRecord*> Live(document::COrvaneDoc& doc, int type) {
    std::vector<const geometry::PrimitiveRecord*> found;
    for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count()))
      if (doc.records()[p.index].type() == type) found.push_back(doc.records() + p.index);
    return found;
  }
  command::testing::CommandHarness harness;
};

TEST_F(SpaceDrawingInWindowTest, Polyline3DInAnAxonometricViewTypedPointsAndThePopupMenu) {
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenNewDrawingWindow(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  view->transform().m_nProjection = 6;
  view->transform().BuildProjectionMatrix();
  frame.OnTimer();

  QAction* item = frame.ActionForId(commands::model3d::CPolyline3D::kCommandId);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().toStdString(), "3Dポリライン(&P)");
  item->trigger();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  auto* cmd = dynamic_cast<commands::model3d::CPolyline3D*>(harness.app().current_command());
  ASSERT_NE(cmd, nullptr);

  frame.activateWindow();
  view->setFocus();
  QCoreApplication::processEvents();
  TypePoint(view, "*0,0,0");
  TypePoint(view, "*1000,0,500");
  TypePoint(view, "*1000,1000,500");
  EXPECT_EQ(cmd->used(), 3);
  EXPECT_TRUE(Live(doc, geometry::OBJ_3DPOLY).empty()) << "nothing is stored while it is open";
  // A repaint draws the open figure again over the drawing.
  view->update();
  QCoreApplication::processEvents();

  frame.set_list_menu_answer(commands::model3d::CPolyline3D::kMenuFinish);
  ClickInWidget(view, QPoint(300, 300), Qt::RightButton);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  const auto polys = Live(doc, geometry::OBJ_3DPOLY);
  ASSERT_EQ(polys.size(), 1u);
  EXPECT_EQ(polys[0]->nrec(), 3);
  // The last vertex in space, in the drawing's units for typed lengths.
  const double x2 = Get(polys[0] + 2, line3d::x2);
  EXPECT_GT(x2, 0.0);
  EXPECT_DOUBLE_EQ(Get(polys[0] + 2, line3d::y2), x2);
  EXPECT_DOUBLE_EQ(Get(polys[0] + 2, line3d::z2), x2 / 2);
  EXPECT_DOUBLE_EQ(Get(polys[0] + 1, line3d::z2), x2 / 2);
  EXPECT_EQ(view->transform().m_nProjection, 6);
  frame.DispatchCommand(57643);  // Undo
  QCoreApplication::processEvents();
  EXPECT_TRUE(Live(doc, geometry::OBJ_3DPOLY).empty());
}

// ROTATE3D from "回転：3D(&R)..." in an axonometric view: a third of a turn
// typed in dialog 30834 about the free axis through two typed points on
// the diagonal carries x to y, y to z and z to x, as one undo step.
TEST_F(SpaceDrawingInWindowTest, Rotate3DAboutAFreeAxisInAnAxonometricView) {
  ui::InstallQtDialogs();
  harness.profile().WriteInt("Rotate3D", "nRotateAxis", commands::model3d::kRotateFree);
  harness.profile().WriteInt("Rotate3D", "Rotation", 1);
  harness.profile().WriteString("Rotate3D", "RotationAngle", "120");
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenNewDrawingWindow(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  view->transform().m_nProjection = 6;
  view->transform().BuildProjectionMatrix();
  frame.OnTimer();
  const int line = doc.Add3DLine(10, 0, 0, 10, 0, 20);
  doc.SetPrimitiveFlags(line, geometry::kFlagSelected, 1);
  doc.CountSelected();

  QAction* item = frame.ActionForId(33148);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().toStdString(), "回転：3D(&R)...");
  item->trigger();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  ui::DialogWidget* dialog = ShownDialog(commands::model3d::CRotate3DDlg::kTemplateId);
  ASSERT_NE(dialog, nullptr);
  PressDialogButton(dialog, 1);

  frame.activateWindow();
  view->setFocus();
  QCoreApplication::processEvents();
  TypePoint(view, "*0,0,0");
  TypePoint(view, "*1000,1000,1000");
  const auto lines = Live(doc, geometry::OBJ_3DLINE);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(Get(lines[0], line3d::x1), 0, 1e-9);
  EXPECT_NEAR(Get(lines[0], line3d::y1), 10, 1e-9);
  EXPECT_NEAR(Get(lines[0], line3d::z1), 0, 1e-9);
  EXPECT_NEAR(Get(lines[0], line3d::x2), 20, 1e-9);
  EXPECT_NEAR(Get(lines[0], line3d::y2), 10, 1e-9);
  EXPECT_NEAR(Get(lines[0], line3d::z2), 0, 1e-9);
  EXPECT_EQ(doc.undo_count(), 1);
  frame.DispatchCommand(57643);  // Undo
  QCoreApplication::processEvents();
  const auto back = Live(doc, geometry::OBJ_3DLINE);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_DOUBLE_EQ(Get(back[0], line3d::z2), 20);
  const QString escape(QChar(27));
  for (int i = 0; i < 3 && harness.app().CurrentCommand() != nullptr; ++i)
    Key(view, Qt::Key_Escape, escape);
}

}  // namespace
