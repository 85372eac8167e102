/*
 * Drives the 3D line, polyline and polygon commands the way a user would, with typed points, mouse
 * clicks, menu picks and dialog buttons, and checks what reaches the drawing. A shared fixture
 * owns the harness. The polyline fixture starts its command before the test body, while the
 * polygon tests open theirs after writing settings to the profile. Checks read the command's
 * request, the prompts and beeps, the stored records and the undo count. Counts such as undo
 * steps, beeps and records are taken just before the action under test and compared afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "commands/draw/tests/draw_test_support.h"
#include "commands/model3d/model3d_commands.h"
#include "commands/model3d/space_line_command.h"
#include "commands/model3d/space_polygon_command.h"
#include "commands/model3d/space_polyline_command.h"
#include "commands/model3d/tests/solid_checks.h"

namespace commands::model3d {
namespace {

using geometry::PrimitiveRecord;
using testing::FaceAt;
namespace line3d = geometry::fields::line3d;
namespace poly3d = geometry::fields::poly3d;

// GoogleTest builds a new fixture for every test, so settings, profile entries and records set in
// one test don't leak into the next.
class SpaceDrawingTest : public ::testing::Test {
 protected:
  SpaceDrawingTest() {
    RegisterModel3dCommands();
    h.app().CreateCommands();
    h.app().settings.nUse3d = 2;
  }
  template <typename T>
  T* Command() {
    // Gives null when no command is current or when the current one has another type, so callers
    // assert on the result before using it.
    return dynamic_cast<T*>(h.app().current_command());
  }
  // A typed point in space.
  void At(double x, double y, double z) {
    // std::to_string writes six decimals, so a finer coordinate would be rounded before the
    // command sees it. Whole numbers, as used here, survive exactly and can be compared to 1e-9.
    h.Type("*" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z));
  }
  // The menu starts LINE3 only while the idle state selects rather than
  // drawing lines itself.
  bool StartLine3D() {
    h.app().settings.IdleSel = 1;
    return h.StartMenu(CLine3D::kCommandId);
  }
  // The popup menu on the right button, then one of its items.
  void Choose(int item) {
    // Button 2 is the right button. With a figure open it brings up the menu, which must exist
    // before an item can be picked.
    h.ClickAt(500, 500, 2);
    h.PickListItem(item);
  }
  static Point3d Start(const PrimitiveRecord* e) {
    return {Get(e, line3d::x1), Get(e, line3d::y1), Get(e, line3d::z1)};
  }
  static Point3d End(const PrimitiveRecord* e) {
    return {Get(e, line3d::x2), Get(e, line3d::y2), Get(e, line3d::z2)};
  }
  static void ExpectPoint(Point3d p, double x, double y, double z) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
  }
  draw::testing::DrawHarness h;
};

// ----- LINE3

TEST_F(SpaceDrawingTest, Line3DAsksForSpacePointsAndStoresEachLineAsAnUndoStep) {
  h.app().settings.PolylineMode = 0;
  h.doc().current_attributes().color = 3;
  ASSERT_TRUE(StartLine3D());
  CLine3D* cmd = Command<CLine3D>();
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(h.last_prompt(), "線分の始点");
  EXPECT_EQ(cmd->request().input_kind, command::kKindPoint3D);
  // Taken after the command has started, so the later comparison counts just the stored line.
  const int steps = h.undo_steps();
  At(1, 2, 3);
  EXPECT_EQ(h.last_prompt(), "線分の中点");
  EXPECT_EQ(cmd->request().shape, command::kShapeLine3D);
  EXPECT_EQ(cmd->request().document, &h.doc());
  ExpectPoint(cmd->request().anchor3d, 1, 2, 3);
  EXPECT_EQ(cmd->request().pen2.color, draw::CurrentBandPen(h.doc()).color);
  At(4, 5, 6);
  ASSERT_EQ(h.Live().size(), 1u);
  const PrimitiveRecord* line = h.Live()[0];
  EXPECT_EQ(line->type(), geometry::OBJ_3DLINE);
  EXPECT_EQ(line->color(), 3);
  ExpectPoint(Start(line), 1, 2, 3);
  ExpectPoint(End(line), 4, 5, 6);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  // Single-line mode: back to the start point.
  EXPECT_EQ(cmd->step(), 0);
  // Two clicks on one point: a line of length 0.
  At(7, 7, 7);
  // Coinciding ends are accepted: the line is stored with both ends at 7,7,7 and is not dropped.
  At(7, 7, 7);
  ASSERT_EQ(h.Live().size(), 2u);
  ExpectPoint(End(h.Live()[1]), 7, 7, 7);
  // Takes back the zero-length line alone, since the two lines are separate undo steps.
  h.doc().OnEditUndo();
  EXPECT_EQ(h.Live().size(), 1u);
}

TEST_F(SpaceDrawingTest, Line3DContinuousModeChainsUntilTheRightButton) {
  h.app().settings.PolylineMode = 1;
  ASSERT_TRUE(StartLine3D());
  CLine3D* cmd = Command<CLine3D>();
  At(0, 0, 0);
  At(10, 0, 0);
  At(10, 10, 5);
  // Three points make two lines, the second starting where the first ended.
  ASSERT_EQ(h.Live().size(), 2u);
  ExpectPoint(Start(h.Live()[1]), 10, 0, 0);
  EXPECT_EQ(cmd->step(), 1);
  // The band follows the current colour.
  h.doc().current_attributes().color = 5;
  // The colour was changed between two points, so the pen is checked after a mouse move, without
  // giving a new point.
  h.MoveTo(3, 3);
  EXPECT_EQ(cmd->request().pen2.color, draw::CurrentBandPen(h.doc()).color);
  h.ClickAt(0, 0, 2);  // a new, separate chain
  EXPECT_EQ(cmd->step(), 0);
  EXPECT_EQ(h.last_prompt(), "線分の始点");
  // The chain is already ended and the command waits for a start point, so this second right click
  // ends the command itself.
  h.ClickAt(0, 0, 2);
  EXPECT_EQ(h.app().current_command(), nullptr);
}

TEST_F(SpaceDrawingTest, Line3DFullDrawingShowsItsMessageAndEnds) {
  // Room for one record: the line to 1,0,0 fits and the line to 2,0,0 is refused.
  h.LimitStore(1);
  h.app().settings.PolylineMode = 1;
  ASSERT_TRUE(StartLine3D());
  At(0, 0, 0);
  At(1, 0, 0);
  At(2, 0, 0);
  EXPECT_EQ(h.last_message(), "データがいっぱいです。線分コマンドを中断します。");
  EXPECT_EQ(h.app().current_command(), nullptr);
  EXPECT_EQ(h.Live().size(), 1u);  // the first line stays
}

// ----- 3DPLINE

class Polyline3DTest : public SpaceDrawingTest {
 protected:
  // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests can use cmd
  // without checking it again.
  void SetUp() override {
    ASSERT_TRUE(h.StartMenu(CPolyline3D::kCommandId));
    cmd = Command<CPolyline3D>();
    ASSERT_NE(cmd, nullptr);
    steps_before = h.undo_steps();
  }
  CPolyline3D* cmd = nullptr;
  int steps_before = 0;
};

TEST_F(Polyline3DTest, EdgesBecomeOneOpenPolylineOnFinish) {
  EXPECT_EQ(h.last_prompt(), "ポリラインの始点");
  EXPECT_EQ(cmd->request().input_kind, command::kKindPoint3D);
  h.doc().current_attributes().color = 2;
  At(0, 0, 0);
  At(10, 0, 5);
  At(10, 10, 5);
  EXPECT_EQ(h.last_prompt(), "ポリラインの中点");
  EXPECT_EQ(cmd->request().shape, command::kShapeLine3D);
  ExpectPoint(cmd->request().anchor3d, 10, 10, 5);
  ExpectPoint(h.view().last_point, 10, 10, 5);
  // The open figure lives in the command's own buffer, so the record count of the drawing stays 0
  // until Finish.
  EXPECT_EQ(h.records(), 0);  // nothing in the drawing while the figure is open
  EXPECT_EQ(cmd->buffer_capacity(), CPolyline3D::kBufferStart);
  // Three points give a head at index 0 and edges at 1 and 2. The end mark sits right behind them,
  // at index 3.
  EXPECT_EQ(cmd->figure()[3].type(), geometry::EMARK);

  // The figure is drawn over every repaint of its drawing's views.
  h.view().records_drawn.clear();
  cmd->DrawOver(nullptr, &h.view());
  ASSERT_EQ(h.view().records_drawn.size(), 1u);
  // The head and its two edges are passed to the view together.
  EXPECT_EQ(h.view().records_drawn[0].size(), 3u);
  cmd->DrawOver(nullptr, &h.other_view());
  EXPECT_EQ(h.view().records_drawn.size(), 1u);

  h.ClickAt(500, 500, 2);
  ASSERT_FALSE(h.frame().list_menus.empty());
  EXPECT_EQ(h.frame().list_menus.back().items,
            "継続\n一つ戻る\n-\nやり直し\n-\n図形を閉じる\n作図終了\n");
  h.PickListItem(CPolyline3D::kMenuFinish);
  ASSERT_EQ(h.Live().size(), 1u);
  const PrimitiveRecord* p = h.Live()[0];
  EXPECT_EQ(p->type(), geometry::OBJ_3DPOLY);
  // The head counts itself: 1 head + 2 edges = 3. The edges follow it directly in memory, which is
  // why p[1] and p + 2 reach them.
  EXPECT_EQ(p->nrec(), 3);
  EXPECT_EQ(p->color(), 2);
  EXPECT_EQ(Get(p, poly3d::polyflag), 0);
  EXPECT_EQ(p[1].type(), geometry::OBJ_3DLINE);
  EXPECT_EQ(p[1].flag(), geometry::kFlagMember);
  EXPECT_EQ(p[1].nrec(), 1);
  ExpectPoint(End(p + 2), 10, 10, 5);
  // The whole polyline is one undo step, however many edges it has.
  EXPECT_EQ(h.undo_steps(), steps_before + 1);
  EXPECT_GE(h.frame().refreshes, 1);
  EXPECT_EQ(cmd->step(), 0);
  EXPECT_EQ(h.last_prompt(), "ポリラインの始点");
}

TEST_F(Polyline3DTest, CloseAddsTheClosingEdgeOnlyWhenNeeded) {
  h.doc().current_attributes().fillcolor = 7;
  At(0, 0, 0);
  At(10, 0, 0);
  At(10, 10, 0);
  Choose(CPolyline3D::kMenuClose);
  ASSERT_EQ(h.Live().size(), 1u);
  const PrimitiveRecord* p = h.Live()[0];
  // 1 head + 2 drawn edges + 1 closing edge = 4. The closing edge is the last record and ends on
  // the first point.
  EXPECT_EQ(p->nrec(), 4);
  EXPECT_EQ(Get(p, poly3d::polyflag) & 1, 1);
  EXPECT_EQ(Get(p, poly3d::fillcolor), 7);
  ExpectPoint(End(p + 3), 0, 0, 0);

  // The last point on the first: no extra edge, still closed.
  At(0, 0, 1);
  At(5, 0, 1);
  At(5, 5, 1);
  At(0, 0, 1);
  Choose(CPolyline3D::kMenuClose);
  ASSERT_EQ(h.Live().size(), 2u);
  // Also 4 records, but here they are the head and three drawn edges; closing merely sets bit 1 of
  // polyflag.
  EXPECT_EQ(h.Live()[1]->nrec(), 4);
  EXPECT_EQ(Get(h.Live()[1], poly3d::polyflag) & 1, 1);

  // Fewer than three records: only the beep.
  At(0, 0, 2);
  At(5, 0, 2);
  // Two points give a head and one edge, so used() is 2. Close is refused and the figure stays
  // open for more points.
  const int beeps = h.beeps();
  Choose(CPolyline3D::kMenuClose);
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(cmd->used(), 2);
  EXPECT_EQ(cmd->step(), 1);
}

TEST_F(Polyline3DTest, FinishRightAfterTheStartAddsNothing) {
  At(1, 1, 1);
  // The buffer holds a head without edges here. Finish drops it, stores no record and adds no undo
  // step.
  Choose(CPolyline3D::kMenuFinish);
  EXPECT_TRUE(h.Live().empty());
  EXPECT_EQ(h.undo_steps(), steps_before);
  EXPECT_EQ(cmd->step(), 0);
  EXPECT_EQ(h.last_prompt(), "ポリラインの始点");
}

TEST_F(Polyline3DTest, UndoTakesBackEdgesAndRedoIsRefusedWhileTheFigureIsOpen) {
  // Two stored figures, one of them undone: the drawing can undo and redo.
  for (double y : {100.0, 200.0}) {
    At(0, y, 0);
    At(10, y, 0);
    Choose(CPolyline3D::kMenuFinish);
  }
  h.doc().OnEditUndo();
  ASSERT_EQ(h.Live().size(), 1u);
  // Replaces the value from SetUp, which is out of date after two stored figures and one undo.
  steps_before = h.undo_steps();
  At(0, 0, 0);
  At(10, 0, 0);
  At(10, 10, 10);
  const int beeps = h.beeps();
  // The drawing does have a step to redo, yet the open figure blocks it with a beep.
  h.doc().OnEditRedo();
  EXPECT_EQ(h.beeps(), beeps + 1);
  // While a figure is open, the drawing's undo acts on that figure: used() goes from 3 to 2, the
  // head's nrec follows, the end mark moves down to index 2 and the rubber band starts again from
  // 10,0,0.
  h.doc().OnEditUndo();
  EXPECT_EQ(cmd->used(), 2);
  EXPECT_EQ(cmd->figure()[0].nrec(), 2);
  EXPECT_EQ(cmd->figure()[2].type(), geometry::EMARK);
  ExpectPoint(cmd->request().anchor3d, 10, 0, 0);
  h.doc().OnEditUndo();
  EXPECT_EQ(cmd->used(), 1);
  ExpectPoint(cmd->request().anchor3d, 0, 0, 0);
  EXPECT_EQ(cmd->step(), 1);
  h.doc().OnEditUndo();  // the head alone: back to the start point
  EXPECT_EQ(cmd->step(), 0);
  EXPECT_EQ(h.last_prompt(), "ポリラインの始点");
  // Three undos emptied the open figure without using up a step of the drawing.
  EXPECT_EQ(h.undo_steps(), steps_before);

  // Back one and start over from the menu.
  At(0, 0, 0);
  At(1, 0, 0);
  At(2, 0, 0);
  Choose(CPolyline3D::kMenuBack);
  EXPECT_EQ(cmd->used(), 2);
  Choose(CPolyline3D::kMenuStartOver);
  EXPECT_EQ(cmd->step(), 0);
  EXPECT_EQ(cmd->used(), 0);
  // Without an open figure the drawing undoes as usual.
  h.doc().OnEditUndo();
  EXPECT_TRUE(h.Live().empty());
  h.ClickAt(0, 0, 2);  // the right button at the start ends it
  EXPECT_EQ(h.app().current_command(), nullptr);
}

TEST_F(Polyline3DTest, BufferGrowsByTheRuleAndABufferThatCannotGrowRefusesThePoint) {
  At(0, 0, 0);
  // 189 edges leave 10 records free: room enough.
  for (int k = 1; k <= 189; ++k) At(k, 0, 0);
  EXPECT_EQ(cmd->used(), 190);
  EXPECT_EQ(cmd->buffer_capacity(), 200);
  At(190, 0, 0);  // 10 free for 1 wanted + 10: grows to 200 + 1 + 200
  EXPECT_EQ(cmd->used(), 191);
  EXPECT_EQ(cmd->buffer_capacity(), 401);

  // The limit equals the present capacity, so the next attempt to grow must fail.
  cmd->set_buffer_limit_for_testing(401);
  // 200 more points bring used() from 191 to 391. The last one still finds 401 - 390 = 11 free
  // records, which is just enough; the point after it finds 10 and would need a larger buffer.
  for (int k = 191; k <= 390; ++k) At(k, 0, 0);
  EXPECT_EQ(cmd->used(), 391);
  const int beeps = h.beeps();
  At(500, 0, 0);
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(cmd->used(), 391);  // the figure is kept
  ExpectPoint(cmd->request().anchor3d, 390, 0, 0);
  // The refused point leaves the figure usable: it can still be finished, with 1 head + 390 edges.
  Choose(CPolyline3D::kMenuFinish);
  ASSERT_EQ(h.Live().size(), 1u);
  EXPECT_EQ(h.Live()[0]->nrec(), 391);
}

TEST_F(Polyline3DTest, FullDrawingShowsItsMessageAndEnds) {
  // The points themselves are accepted because they go to the command's buffer. The limit is met
  // at Finish, when 3 records don't fit into room for 1, and no part of the figure is stored.
  h.LimitStore(1);
  At(0, 0, 0);
  At(1, 0, 0);
  At(1, 1, 0);
  Choose(CPolyline3D::kMenuFinish);
  EXPECT_EQ(h.last_message(), "データがいっぱいです。ポリラインコマンドを中断します。");
  EXPECT_EQ(h.app().current_command(), nullptr);
  EXPECT_TRUE(h.Live().empty());
}

// ----- POLYGON3D

class Polygon3DTest : public SpaceDrawingTest {
 protected:
  CRPolygon3D* Open() {
    if (!h.StartMenu(CRPolygon3D::kCommandId)) return nullptr;
    return Command<CRPolygon3D>();
  }
  // Null while the dialog is closed, for example during a pick in the drawing.
  ui::CCommandDialog* Dialog() { return h.app().CurrentOptionDialog(); }
};

TEST_F(Polygon3DTest, FixedRadiusSquareLiesInTheWorkPlaneAsOneClosedFace) {
  // Profile entries are written before Open so that the dialog starts with them; DialogOk then
  // accepts them unchanged.
  h.profile().WriteInt("RPolygon", "RPolygonNum", 4);
  h.profile().WriteString("RPolygon", "RadiusA", "100");
  h.profile().WriteInt("RPolygon", "Plan", 1);
  // A view from the south: u = x, v = z.
  h.view().view_plane_axes = {1, 0, 0, 0, 0, 1, 0, -1, 0};
  CRPolygon3D* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->template_id(), CRPolygon3DDlg::kTemplateId);
  EXPECT_FALSE(Dialog()->Visible(CRPolygon3DDlg::kSideMiddle));
  h.DialogOk();
  // The entry was 1 before the dialog opened and is 0 after OK.
  EXPECT_EQ(h.profile().GetInt("RPolygon", "Plan", -1), 0);
  EXPECT_EQ(h.last_prompt(), "多角形の中心位置を指示");
  EXPECT_EQ(cmd->request().input_kind, command::kKindPoint3D);
  const int steps = h.undo_steps();
  At(0, 50, 0);
  EXPECT_EQ(h.last_prompt(), "多角形の通加点位置を指示");
  EXPECT_EQ(cmd->request().rubber_count, 4);
  // The preview follows the cursor as the polygon would be built.
  h.MoveTo(10, 50);
  // The cursor is 10 away from the centre, but the vertex lies 100 away: with a fixed radius the
  // second point gives the direction alone.
  ExpectPoint(Start(&cmd->request().rubber_records[0]), 100, 50, 0);
  At(10, 50, 0);
  ASSERT_EQ(h.Live().size(), 1u);
  const PrimitiveRecord* p = h.Live()[0];
  EXPECT_EQ(p->type(), geometry::OBJ_3DPOLY);
  // 1 head + 4 sides = 5 records. The vertices turn by 90 degrees from u towards v, so y stays 50
  // throughout.
  EXPECT_EQ(p->nrec(), 5);
  EXPECT_EQ(Get(p, poly3d::polyflag), 1);
  const Loop face = FaceAt(h.doc(), 0);
  ASSERT_EQ(face.size(), 5u);
  ExpectPoint(face[0], 100, 50, 0);
  ExpectPoint(face[1], 0, 50, 100);
  ExpectPoint(face[2], -100, 50, 0);
  ExpectPoint(face[4], 100, 50, 0);  // the fourth side ends on the first vertex
  EXPECT_EQ(p[4].flag(), geometry::kFlagMember);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  EXPECT_EQ(cmd->step(), 0);
}

TEST_F(Polygon3DTest, SizesOfTheThreeMethods) {
  struct Case {
    int type;
    const char* radius;
    const char* side;
    double scale;
    double expected_radius;
  };
  // With six sides and a scale of 2: a radius of 100 becomes 100 * 2 = 200; the picked distance of
  // 30 is taken as it is, unscaled; a side of 60 gives 60 / sin(30°) / 2 = 60, times 2 = 120. The
  // length a method doesn't use is set to 1, so reading the wrong entry would show.
  const Case cases[] = {
      {0, "100", "1", 2, 200},
      {1, "1", "1", 2, 30},  // the distance to the second point
      {2, "1", "60", 2, 60.0 / std::sin(M_PI / 6) / 2 * 2},
  };
  for (const Case& c : cases) {
    h.profile().WriteInt("RPolygon", "RPolygonNum", 6);
    h.profile().WriteInt("RPolygon", "Type", c.type);
    h.profile().WriteString("RPolygon", "RadiusA", c.radius);
    h.profile().WriteString("RPolygon", "Side", c.side);
    h.doc().page_settings().unit_ratio = c.scale;
    ASSERT_NE(Open(), nullptr);
    h.DialogOk();
    // Figures from earlier cases stay in the drawing, so the new one is found by the record count
    // before it.
    const int at = h.records();
    At(0, 0, 0);
    At(30, 0, 0);
    const Loop face = FaceAt(h.doc(), at);
    EXPECT_NEAR(std::hypot(face[0].x, face[0].y), c.expected_radius, 1e-9) << c.type;
    // After a finished polygon the right button brings the dialog back; cancelling it lets the
    // next case open the command afresh.
    h.ClickAt(0, 0, 2);
    h.DialogCancel();
  }
}

TEST_F(Polygon3DTest, SecondPointOnTheCentreDependsOnTheMethodAndTheDrafter) {
  h.profile().WriteInt("RPolygon", "Type", 1);
  ASSERT_NE(Open(), nullptr);
  h.DialogOk();
  At(5, 5, 0);
  const int beeps = h.beeps();
  // This method takes the radius from the second point, so a point on the centre would mean radius
  // 0 and is refused.
  At(5, 5, 0);
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_TRUE(h.Live().empty());
  // Two right clicks are needed here: the first gives up the centre, the second returns to the
  // dialog.
  h.ClickAt(0, 0, 2);
  h.ClickAt(0, 0, 2);
  h.DialogCancel();

  h.profile().WriteInt("RPolygon", "Type", 0);
  h.profile().WriteString("RPolygon", "RadiusA", "10");
  // The radius is fixed at 10, so a second point on the centre lacks just a direction. The drafter
  // angle of 30 degrees supplies it, putting the first vertex at about 8.66, 5.
  h.view().drafter = true;
  h.view().drafter_angle = 30;
  ASSERT_NE(Open(), nullptr);
  h.DialogOk();
  At(0, 0, 0);
  At(0, 0, 0);
  ASSERT_EQ(h.Live().size(), 1u);
  const Loop face = FaceAt(h.doc(), 0);
  EXPECT_NEAR(face[0].x, 10 * std::cos(M_PI / 6), 1e-9);
  EXPECT_NEAR(face[0].y, 10 * std::sin(M_PI / 6), 1e-9);
}

TEST_F(Polygon3DTest, DialogRefusesBadCountsAndLengthsAndKeepsOpen) {
  ASSERT_NE(Open(), nullptr);
  ui::CCommandDialog* d = Dialog();
  ASSERT_NE(d, nullptr);
  // Too few sides gives a message and resets the field to 3. Too many, below, is cut to 10000
  // silently, but the dialog stays open as well, so OK has to be pressed again.
  d->SetText(CRPolygon3DDlg::kSides, "2");
  d->PressButton(1);
  EXPECT_TRUE(d->is_open());
  EXPECT_EQ(h.last_message(), "辺数には３以上の整数値をセットしてください。");
  EXPECT_EQ(d->Text(CRPolygon3DDlg::kSides), "3");
  const std::size_t messages = h.user().messages.size();
  d->SetText(CRPolygon3DDlg::kSides, "10001");
  d->PressButton(1);
  EXPECT_TRUE(d->is_open());
  EXPECT_EQ(d->Text(CRPolygon3DDlg::kSides), "10000");
  EXPECT_EQ(h.user().messages.size(), messages);  // no message
  d->SetChecked(CRPolygon3DDlg::kFixedRadius, true);
  d->SetText(CRPolygon3DDlg::kRadius, "0");
  d->PressButton(1);
  EXPECT_TRUE(d->is_open());
  EXPECT_EQ(h.last_message(), "半径の数値が無効です。");
  d->SetText(CRPolygon3DDlg::kRadius, "5");
  d->SetChecked(CRPolygon3DDlg::kGroupCheck, true);
  // One more than the largest 16-bit group number, 65535.
  d->SetText(CRPolygon3DDlg::kGroupNo, "65536");
  d->PressButton(1);
  EXPECT_TRUE(d->is_open());
  EXPECT_EQ(h.last_message(), "グループ番号の数値が無効です。");
  d->SetText(CRPolygon3DDlg::kGroupNo, "3");
  d->PressButton(1);
  // The corrected count from the earlier refusal is what the command and the profile receive.
  EXPECT_EQ(Command<CRPolygon3D>()->sides(), 10000);
  EXPECT_EQ(h.profile().GetInt("RPolygon", "RPolygonNum", 0), 10000);
}

TEST_F(Polygon3DTest, ContinuousGroupTakesTheFirstFreeNumberAndKeepsIt) {
  // Groups 5 and 6 are occupied, so the search that starts at 5 ends at 7. Head and sides both
  // carry that number.
  for (int g : {5, 6}) {
    const int i = h.doc().AddLine(0, 0, 1, 1, 0, 0);
    h.doc().RecordAt(i)->set_group(static_cast<std::uint16_t>(g));
  }
  h.profile().WriteInt("RPolygon", "Group", 1);
  h.profile().WriteInt("RPolygon", "GroupNo", 5);
  h.profile().WriteInt("RPolygon", "GroupCont", 1);
  CRPolygon3D* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  h.DialogOk();
  const int at = h.records();
  At(0, 0, 0);
  At(10, 0, 0);
  EXPECT_EQ(h.doc().RecordAt(at)->group(), 7);
  EXPECT_EQ(h.doc().RecordAt(at + 1)->group(), 7);
  EXPECT_EQ(cmd->group_no(), 7);
  h.ClickAt(0, 0, 2);
  // Accepting the reopened dialog writes the number found, 7, over the 5 in the profile.
  h.DialogOk();
  EXPECT_EQ(h.profile().GetInt("RPolygon", "GroupNo", 0), 7);
}

TEST_F(Polygon3DTest, PickedRadiusIsMeasuredInSpaceAndTheDialogComesBack) {
  h.doc().page_settings().unit_ratio = 2;
  ASSERT_NE(Open(), nullptr);
  Dialog()->PressButton(CRPolygon3DDlg::kRadiusPick);
  h.RunUntilIdle();
  EXPECT_EQ(h.Live().size(), 0u);
  EXPECT_EQ(h.last_prompt(), "参照する一点目を指示");
  h.ClickAt(0, 0);
  EXPECT_EQ(h.last_prompt(), "参照する二点目を指示");
  // The distance is 50 for a 30-40 offset; divided by the unit ratio of 2, the field shows 25.
  h.ClickAt(30, 40);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->Text(CRPolygon3DDlg::kRadius), "25");
}

TEST_F(Polygon3DTest, PickedGroupComesFromTheFigureUnderThePoint) {
  const int line = h.doc().AddLine(0, 0, 100, 0, 0, 0);
  h.doc().RecordAt(line)->set_group(12);
  ASSERT_NE(Open(), nullptr);
  Dialog()->PressButton(CRPolygon3DDlg::kGroupPick);
  h.RunUntilIdle();
  // Nothing in reach: the beep, and the point is asked again.
  const int beeps = h.beeps();
  h.ClickAt(500, 500);
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(Dialog(), nullptr);
  // The fake view looks up picks by screen position, so the world point is converted first. The
  // entry makes a click there find the line with group 12.
  const command::Point2i at = command::testing::FakeView::WorldToScreen(50, 0);
  h.view().picks[{at.x, at.y}] = line;
  h.ClickAt(50, 0);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->Text(CRPolygon3DDlg::kGroupNo), "12");
  // The pick ticks the group box too, as well as filling in the number.
  EXPECT_TRUE(Dialog()->Checked(CRPolygon3DDlg::kGroupCheck));
}

TEST_F(Polygon3DTest, FullDrawingShowsItsMessageAndEnds) {
  // A polygon needs at least 1 head + 3 sides, so room for one record can't hold it and nothing is
  // stored.
  h.LimitStore(1);
  ASSERT_NE(Open(), nullptr);
  h.DialogOk();
  At(0, 0, 0);
  At(10, 0, 0);
  EXPECT_EQ(h.last_message(), "データがいっぱいです。多角形コマンドを中断します。");
  EXPECT_EQ(h.app().current_command(), nullptr);
  EXPECT_TRUE(h.Live().empty());
}

}  // namespace
}  // namespace commands::model3d
