// CUT3D and HOLE through the real window with the 3D menus on: the menu
// items, the points typed, the clicks in the view, the result in the
// drawing and Undo from the Edit menu.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>

#include "app/command_dispatch.h"
#include "app/orvane_app.h"
#include "startup/qt/drawing_views.h"
#include "app/qt/main_window.h"
#include "startup/tests/qt/window_test_support.h"
#include "command/testing/command_harness.h"
#include "commands/draw/draw_commands.h"
#include "commands/draw/qt/draw_dialog_widgets.h"
#include "commands/model3d/cut3d_command.h"
#include "commands/model3d/model3d_commands.h"
#include "commands/model3d/solid_geometry.h"
#include "commands/model3d/solid_kit.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/settings_store.h"
#include "ui/qt/dialog_widget.h"
#include "view/qt/drawing_view.h"
#include "view/qt/drawing_view_input.h"

namespace {

using commands::model3d::CCut3DDlg;
using geometry::PrimitiveRecord;

std::vector<int> Live(document::COrvaneDoc& doc, int type) {
  std::vector<int> found;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count()))
    if (doc.records()[p.index].type() == type) found.push_back(p.index);
  return found;
}

// The members of the package at `head` by type.
int MembersOf(document::COrvaneDoc& doc, int head, int type) {
  int n = 0;
  for (geometry::PrimitiveSpan m : geometry::WalkMembers(doc.records(), head, doc.used_count()))
    n += doc.records()[m.index].type() == type;
  return n;
}

void Settle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

class CutAndHoleInWindowTest : public ::testing::Test {
 protected:
  CutAndHoleInWindowTest() {
    platform::SetAppProfile(&harness.profile());
    // New drawings at 1:1: the typed points are the drawing's coordinates.
    harness.profile().WriteString("General", "PlotScale", "1");
    InstallDrawingViews(harness.app());
    commands::draw::RegisterDrawCommands();
    commands::model3d::RegisterModel3dCommands();
    harness.app().CreateCommands();
    harness.app().settings.SnapMode = 0;
    ui::InstallQtDialogs();
    commands::draw::InstallDrawDialogWidgets();
    harness.app().settings.nUse3d = 2;
  }
  ~CutAndHoleInWindowTest() override {
    RemoveDrawingViews();
    platform::SetAppProfile(nullptr);
  }
  // A selected 100 cube from the origin, closed solid.
  int AddCube(document::COrvaneDoc& doc) {
    EXPECT_TRUE(commands::model3d::PlaceSolid(
        &doc, commands::model3d::GroupOptions{},
        commands::model3d::CuboidFaces({50, 50, 50}, 50, 50, 50, {0, 0, 0}, 0)));
    const int cube = Live(doc, geometry::OBJ_PACKAGE).back();
    doc.SetPrimitiveFlags(cube, geometry::kFlagSelected, 1);
    doc.CountSelected();
    return cube;
  }
  void TypePoint(const char* text) {
    harness.app().DeliverTypedInput(13, text);
    Settle();
  }
  command::testing::CommandHarness harness;
};

// A cuboid selected, "３次元化(&3)/切断(&A)...", OK, three points of the plane
// z = 50 and a click: one closed half with a cap; Undo gives the cuboid back.
TEST_F(CutAndHoleInWindowTest, CuboidCutInHalf) {
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenNewDrawingWindow(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  const int cube = AddCube(doc);
  const int records = doc.RecordAt(cube)->nrec();

  QAction* item = frame.ActionForId(33158);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().toStdString(), "切断(&A)...");
  item->trigger();
  Settle();
  ui::DialogWidget* dialog = ShownDialog(CCut3DDlg::kTemplateId);
  ASSERT_NE(dialog, nullptr);
  PressDialogButton(dialog, 1);
  TypePoint("*0,0,50");
  TypePoint("*100,0,50");
  TypePoint("*0,100,50");
  auto* cut = dynamic_cast<commands::model3d::CCut3D*>(harness.app().current_command());
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->step(), 3);
  // The typed points left the focus in the command line: back to the view.
  frame.activateWindow();
  view->setFocus();
  Settle();
  ClickInWidget(view, QPoint(300, 300));
  Settle();

  const std::vector<int> packages = Live(doc, geometry::OBJ_PACKAGE);
  ASSERT_EQ(packages.size(), 1u);
  EXPECT_EQ(MembersOf(doc, packages[0], geometry::OBJ_3DPOLY), 6);  // 4 halved sides, bottom, cap
  double top = -1;
  for (int i = packages[0]; i < packages[0] + doc.RecordAt(packages[0])->nrec(); ++i)
    if (doc.RecordAt(i)->type() == geometry::OBJ_3DLINE)
      top = std::max({top, Get(doc.RecordAt(i), geometry::fields::line3d::z1),
                      Get(doc.RecordAt(i), geometry::fields::line3d::z2)});
  EXPECT_DOUBLE_EQ(top, 50);
  frame.DispatchCommand(57643);  // Undo
  Settle();
  const std::vector<int> back = Live(doc, geometry::OBJ_PACKAGE);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(doc.RecordAt(back[0])->nrec(), records);
}

// A cuboid selected, "３次元化(&3)/穴あけ(&M)", two points along z and a
// smaller unselected square face above it picked: two faces with holes and
// four walls; Undo gives the cuboid back.
TEST_F(CutAndHoleInWindowTest, CuboidDrilledThrough) {
  CMainFrame frame(&harness.app());
  view::DrawingView* view = OpenNewDrawingWindow(frame);
  ASSERT_NE(view, nullptr);
  document::COrvaneDoc& doc = *view->input().Document();
  AddCube(doc);
  const double xs[] = {40, 60, 60, 40, 40}, ys[] = {40, 40, 60, 60, 40}, zs[] = {150, 150, 150, 150, 150};
  doc.Add3DPolyline(5, xs, ys, zs, 1);

  QAction* item = frame.ActionForId(33157);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text().toStdString(), "穴あけ(&M)");
  item->trigger();
  Settle();
  TypePoint("*50,50,200");
  TypePoint("*50,50,-100");
  // A click on the outline's left edge.
  int px = 0, py = 0;
  view->transform().WorldToScreen(40, 50, &px, &py, 0);
  ClickInWidget(view, QPoint(px, py));
  Settle();

  const std::vector<int> packages = Live(doc, geometry::OBJ_PACKAGE);
  ASSERT_EQ(packages.size(), 1u);
  EXPECT_EQ(MembersOf(doc, packages[0], geometry::OBJ_3DHOLE), 2);
  EXPECT_EQ(MembersOf(doc, packages[0], geometry::OBJ_3DPOLY), 4 + 4);
  frame.DispatchCommand(57643);  // Undo
  Settle();
  const std::vector<int> back = Live(doc, geometry::OBJ_PACKAGE);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(MembersOf(doc, back[0], geometry::OBJ_3DHOLE), 0);
}

}  // namespace
