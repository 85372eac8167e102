/*
 * Checks the 3D arc and circle commands that draw with straight sides: the chain builder called
 * directly, the commands driven through choosers, dialogs and points, and the measuring functions
 * behind the pick buttons. Points are given in the work plane as u, v and height, turned into
 * world coordinates through a PlaneMap and typed in; the stored chain is mapped back for checking,
 * so the same expectations hold in a plan and in a view from the south. A rule behind most cases
 * is that the first point fixes the height of the figure, while the others count by their position
 * in the plane.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <sstream>
#include <map>
#include <string>

#include "commands/draw/tests/draw_test_support.h"
#include "commands/model3d/model3d_commands.h"
#include "commands/model3d/space_arc_command.h"
#include "commands/model3d/space_arc_dialogs.h"
#include "commands/model3d/space_circle_command.h"
#include "commands/model3d/tests/solid_checks.h"
#include "geometry/angles.h"

namespace commands::model3d {
namespace {

using draw::CPolygonalOptionDlg;
using geometry::PrimitiveRecord;
using testing::FaceAt;
namespace line3d = geometry::fields::line3d;
namespace poly3d = geometry::fields::poly3d;

constexpr unsigned kCtrl = 8;
// A view from the south: u = x, v = z, and the height above the work plane
// is -y.
constexpr std::array<double, 9> kSouthPlane = {1, 0, 0, 0, 0, 1, 0, -1, 0};

// A test has to write its profile values before the command starts, and has to leave the running
// command before it starts another one.
class SpaceArcTest : public ::testing::Test {
 protected:
  SpaceArcTest() {
    RegisterModel3dCommands();
    h.app().CreateCommands();
    h.app().settings.nUse3d = 2;
  }
  // Built anew over the current view on each call, so a test may change the view's axes first and
  // the conversions below follow.
  PlaneMap Plane() { return PlaneMap{&h.view(), true}; }
  // A point given in the work plane's u, v and height.
  Point3d InPlane(double u, double v, double height) { return Plane().ToWorld({u, v, height}); }
  // Seventeen significant digits bring a double through text unchanged. The stream's default of
  // six would move points such as cos(100 degrees) by more than the 1e-9 allowed in the checks.
  void At(Point3d p) {
    std::ostringstream text;
    text << std::setprecision(17) << "*" << p.x << "," << p.y << "," << p.z;
    h.Type(text.str());
  }
  void AtPlane(double u, double v, double height) { At(InPlane(u, v, height)); }
  void Arc(const char* key, double v) { h.app().WriteProfileDouble("PArc", key, v); }
  void Circle(const char* key, double v) { h.app().WriteProfileDouble("PCircle", key, v); }
  // The start's result is kept before the pending work is run, since that work may already change
  // which dialog or command is current.
  bool StartWithMode(int id, const char* keyword, int mode) {
    const bool started = h.app().StartCommand(id, keyword, mode, false);
    h.RunUntilIdle();
    return started;
  }
  // Null when no dialog is open and also when the open one is of another type, as the chooser is.
  // Tests use this to tell the two stages apart.
  CPolygonalOptionDlg* Dialog() {
    return dynamic_cast<CPolygonalOptionDlg*>(h.app().CurrentOptionDialog());
  }
  // Out of the running command: back to its dialog, and Cancel.
  void Leave() {
    // A right click takes the command back one step, and at the first step it opens the dialog or
    // ends the command. The bound of four keeps a command that does not react from hanging the
    // test; the final ASSERT then reports it.
    for (int k = 0; k < 4 && h.app().current_command() && !h.app().CurrentOptionDialog(); ++k)
      h.ClickAt(0, 0, 2);
    if (h.app().CurrentOptionDialog()) h.DialogCancel();
    ASSERT_EQ(h.app().current_command(), nullptr);
  }
  template <typename T>
  T* Command() {
    return dynamic_cast<T*>(h.app().current_command());
  }
  // The chain of the primitive at `index` in the work plane's coordinates.
  std::vector<Point3d> ChainInPlane(int index) {
    // After the mapping x and y are u and v, and z is the height above the work plane, so callers
    // compare with the same numbers whatever the view.
    std::vector<Point3d> chain;
    for (const Point3d& p : FaceAt(h.doc(), index)) chain.push_back(Plane().ToPlane(p));
    return chain;
  }
  // Direction from c to p with the height ignored. NormalizeAngleDeg changes its argument as well
  // as returning it, hence the local variable.
  static double AngleOf(Point3d p, Point3d c = {}) {
    double a = geometry::CalcAngleDeg(p.x - c.x, p.y - c.y);
    return geometry::NormalizeAngleDeg(&a);
  }
  draw::testing::DrawHarness h;
};

// ----- The chain builder

// The arcs of the division rules in the plane of a view from the south:
// every vertex at the first point's height, the chain cut on the end
// direction (inside the circle by angle, on it by count).
TEST_F(SpaceArcTest, ArcChainsOfTheDivisionRulesLieInAPlaneParallelToTheWorkPlane) {
  // Has to come before the first use of InPlane, which reads the view's axes as they are at that
  // moment.
  h.view().view_plane_axes = kSouthPlane;
  // The points mean different things by type. For 0 (fixed radius) and 1 (radius by point) they
  // are centre, start and end; for 2 (three points) they are start, end and a point in between.
  struct Case {
    const char* name;
    int type;
    int plan;
    double angle;
    int side_count;
    Point3d first, second, third;  // u, v, height
    int segments;                  // 0: no chain
    double last_direction;
    double last_radius;            // of the last vertex from the centre (-1: not checked)
  };
  const double c45 = std::sqrt(0.5) * 10;
  // In the first case the side from 90 to 120 degrees lies 10 * cos(15) = 9.66 from the centre at
  // its middle, the 105 degree direction. The cut at 100 degrees is 5 degrees off that middle, so
  // the last vertex is 9.66 / cos(5) = 9.70 from the centre, short of the radius of 10.
  const Case cases[] = {
      // 100 degrees counter-clockwise by 30: the fourth side is cut on the
      // 100 degree direction, inside the circle.
      {"angle 30", 0, 0, 30, 3, {0, 0, 7}, {1, 0, 2}, {std::cos(100 * M_PI / 180),
                                                        std::sin(100 * M_PI / 180), 0},
       4, 100, 10 * std::cos(15 * M_PI / 180) / std::cos(5 * M_PI / 180)},
      // 25 divides 100: the fourth side ends on the arc.
      {"angle 25", 0, 0, 25, 3, {0, 0, 7}, {1, 0, 2}, {std::cos(100 * M_PI / 180),
                                                        std::sin(100 * M_PI / 180), 0},
       4, 100, 10},
      // Three points over 90 degrees in 4 sides of 22.5, from the start point.
      {"sides 4", 2, 2, 30, 4, {10, 0, 7}, {0, 10, 3}, {c45, c45, -5}, 4, 90, 10},
      // One side reaches the end at once: no chain.
      {"sides 1", 2, 2, 30, 1, {10, 0, 7}, {0, 10, 3}, {c45, c45, -5}, 0, 0, -1},
      // The start point 3 from the centre in the plane and 4 above it: radius 5.
      {"radius by point", 1, 2, 30, 2, {0, 0, 7}, {3, 0, 11}, {0, 1, 0}, 2, 90, 5},
  };
  for (const Case& c : cases) {
    SpaceArcInput input;
    input.type = c.type;
    input.first = InPlane(c.first.x, c.first.y, c.first.z);
    input.second = InPlane(c.second.x, c.second.y, c.second.z);
    input.third = InPlane(c.third.x, c.third.y, c.third.z);
    input.fixed_radius = 10;
    draw::PolygonalPlan plan;
    plan.plan = c.plan;
    plan.angle = c.angle;
    plan.side_count = c.side_count;
    // The tracker keeps the turning direction between calls, so one object has to serve both the
    // crossing and the final build.
    draw::ArcDirectionTracker tracker = BeginSpaceArcTracker(Plane(), input.first, input.second);
    // The pointer crosses the start direction counter-clockwise first.
    if (c.type != 2) {
      // The pointer passes at 0.2 radians, about 11 degrees after the start direction. Without
      // this call the end at 100 degrees would not tell whether the arc runs 100 degrees one way
      // or 260 the other. Three points settle that by themselves.
      SpaceArcInput crossing = input;
      crossing.third = InPlane(std::cos(0.2), std::sin(0.2), 0);
      BuildSpaceArc(Plane(), crossing, plan, &tracker);
    }
    const SpaceArc arc = BuildSpaceArc(Plane(), input, plan, &tracker);
    if (c.segments == 0) {
      EXPECT_TRUE(arc.vertices.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(static_cast<int>(arc.vertices.size()), c.segments + 1) << c.name;
    // In the three-point case the centre is not among the inputs; the points are chosen on a
    // circle of 10 about the origin.
    const Point3d centre = c.type == 2 ? Point3d{0, 0, 0} : c.first;
    std::vector<Point3d> plane;
    for (const Point3d& p : arc.vertices) plane.push_back(Plane().ToPlane(p));
    for (const Point3d& p : plane) EXPECT_NEAR(p.z, c.first.z, 1e-9) << c.name;
    // The first vertex: the start point itself for types 1 and 2.
    if (c.type != 0) {
      // For a radius by point the chain begins at the clicked position, 3 from the centre in the
      // plane, while the later vertices are at the full radius of 5. That is why the radius check
      // further down starts at vertex 1.
      EXPECT_NEAR(plane[0].x, c.type == 1 ? c.second.x : c.first.x, 1e-12) << c.name;
      EXPECT_NEAR(plane[0].y, c.type == 1 ? c.second.y : c.first.y, 1e-12) << c.name;
    }
    const Point3d last = plane.back();
    EXPECT_NEAR(AngleOf(last, centre), c.last_direction, 1e-9) << c.name;
    if (c.last_radius >= 0)
      EXPECT_NEAR(std::hypot(last.x - centre.x, last.y - centre.y), c.last_radius, 1e-9)
          << c.name;
    if (c.plan == 2) {
      // Equal steps from the start direction (0 in every case).
      for (std::size_t k = 1; k + 1 < plane.size(); ++k) {
        EXPECT_NEAR(AngleOf(plane[k], centre), c.last_direction * k / c.segments, 1e-9)
            << c.name << " vertex " << k;
        if (c.type == 1) EXPECT_NEAR(std::hypot(plane[k].x, plane[k].y), 5, 1e-9) << c.name;
      }
    }
  }
}

TEST_F(SpaceArcTest, ChainRecordsOfOpenAndClosedFigures) {
  h.doc().current_attributes().color = 4;
  h.doc().current_attributes().fillcolor = 253;
  h.doc().current_attributes().fillrgb = 0x123456;
  const std::vector<Point3d> v = {{0, 0, 1}, {1, 0, 2}, {1, 1, 3}};
  for (bool closed : {false, true}) {
    const std::vector<PrimitiveRecord> r = SpaceChainRecords(&h.doc(), v, closed);
    // A head, two sides for three points, and an end marker. The head's count of 3 leaves the
    // marker out.
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].type(), geometry::OBJ_3DPOLY);
    EXPECT_EQ(r[0].nrec(), 3);
    EXPECT_EQ(r[0].color(), 4);
    EXPECT_EQ(Get(&r[0], poly3d::polyid), 0);
    // Closing a figure sets the flag and passes on the fill, but adds no side: the size stays at
    // 4. A caller that wants a closed outline has to repeat the first point at the end itself.
    EXPECT_EQ(Get(&r[0], poly3d::polyflag), closed ? 1 : 0);
    EXPECT_EQ(Get(&r[0], poly3d::fillcolor), closed ? 253 : 0);
    EXPECT_EQ(Get(&r[0], geometry::fields::polyline::fillrgb), closed ? 0x123456u : 0u);
    EXPECT_EQ(r[2].type(), geometry::OBJ_3DLINE);
    EXPECT_EQ(r[2].flag(), geometry::kFlagMember);
    EXPECT_EQ(r[2].nrec(), 1);
    // The second side runs from the second vertex (1,0,2) to the third (1,1,3), with the heights
    // kept per vertex.
    EXPECT_EQ(Get(&r[2], line3d::x1), 1);
    EXPECT_EQ(Get(&r[2], line3d::z1), 2);
    EXPECT_EQ(Get(&r[2], line3d::y2), 1);
    EXPECT_EQ(Get(&r[2], line3d::z2), 3);
    EXPECT_EQ(r[3].type(), geometry::EMARK);
  }
}

// ----- ARCP3D

TEST_F(SpaceArcTest, ArcThroughTheChoosersIntoOneOpenPolygonPerUndoStep) {
  Arc("Radius", 5);
  Arc("Angle", 30);
  // Both are set to 1 so that the check after the dialog can tell a value that is reset from one
  // that is left alone.
  h.profile().WriteInt("PArc", "Plan2", 1);
  h.profile().WriteInt("PArc", "Polyline", 1);
  h.doc().page_settings().unit_ratio = 2;
  h.doc().current_attributes().fillcolor = 7;
  ASSERT_TRUE(h.StartMenu(CPArc3D::kCommandId));
  auto* chooser = dynamic_cast<draw::CPArcDlg*>(h.app().CurrentOptionDialog());
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(chooser->caption(), "3D線分円弧");
  // The chooser comes first and the option dialog after it, so the dialog has to be fetched again
  // once the button's work has run.
  chooser->PressButton(draw::CPArcDlg::kFixed);
  h.RunUntilIdle();
  CPolygonalOptionDlg* d = Dialog();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->template_id(), CPArc3DDlg::kTemplateId);
  EXPECT_EQ(d->caption(), "3D線分円弧(半径固定)");
  EXPECT_FALSE(d->HasControl(CPolygonalOptionDlg::kPolyline));
  EXPECT_FALSE(d->Visible(CPolygonalOptionDlg::kCircumscribe));
  EXPECT_TRUE(d->Visible(CPolygonalOptionDlg::kRadius));
  h.DialogOk();
  // "Plan2" does not carry over a start; "Polyline" is the plane arc's.
  EXPECT_EQ(h.profile().GetInt("PArc", "Plan2", -1), 0);
  EXPECT_EQ(h.profile().GetInt("PArc", "Polyline", -1), 1);
  CPArc3D* cmd = Command<CPArc3D>();
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(h.last_prompt(), "線分円弧の中心を指示");
  EXPECT_EQ(cmd->request().input_kind, command::kKindPoint3D);
  const int steps = h.undo_steps();
  // The three points are typed at heights 4, 0 and 9. The finished chain has to lie at 4, the
  // height of the centre.
  AtPlane(0, 0, 4);
  EXPECT_EQ(h.last_prompt(), "線分円弧の開始点を指示");
  EXPECT_EQ(cmd->request().shape, command::kShapeLine3D);
  EXPECT_EQ(cmd->request().document, &h.doc());
  // With a fixed radius the start point gives a direction only: it is 3 from the centre, yet the
  // arc begins at 10.
  AtPlane(3, 0, 0);
  EXPECT_EQ(h.last_prompt(), "線分円弧の終了点を指示");
  // The preview follows the pointer: crossing the start direction
  // counter-clockwise turns the arc that way.
  h.MoveAt(10, 2);
  h.MoveAt(-1, 10);
  EXPECT_TRUE(cmd->tracker().counter_clockwise);
  EXPECT_GT(cmd->request().rubber_count, 1);
  AtPlane(std::cos(100 * M_PI / 180), std::sin(100 * M_PI / 180), 9);
  ASSERT_EQ(h.Live().size(), 1u);
  const PrimitiveRecord* head = h.Live()[0];
  EXPECT_EQ(head->type(), geometry::OBJ_3DPOLY);
  // 100 degrees in steps of 30 make three full sides and a cut one.
  EXPECT_EQ(head->nrec(), 5);  // head and 4 sides
  EXPECT_EQ(Get(head, poly3d::polyflag), 0);
  EXPECT_EQ(Get(head, poly3d::fillcolor), 0);
  const std::vector<Point3d> chain = ChainInPlane(0);
  // Radius 5 paper units at a scale of 2, at the centre's height.
  EXPECT_NEAR(chain[0].x, 10, 1e-9);
  EXPECT_NEAR(chain[1].x, 10 * std::cos(M_PI / 6), 1e-9);
  for (const Point3d& p : chain) EXPECT_NEAR(p.z, 4, 1e-9);
  EXPECT_NEAR(AngleOf(chain.back()), 100, 1e-9);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  // The next arc starts over in the same mode.
  EXPECT_EQ(cmd->step(), 0);
  EXPECT_EQ(h.last_prompt(), "線分円弧の中心を指示");
}

TEST_F(SpaceArcTest, StartModesPreselectTheTypes) {
  // Start modes and dialog types are numbered differently. For the arc, mode 1 gives type 2 (three
  // points) and mode 2 gives type 1 (radius by point); for the circle, modes 1, 2 and 3 give types
  // 0, 2 and 1.
  const struct {
    const char* keyword;
    int id;
    int mode;
    int type;  // -1: the chooser comes first
  } cases[] = {
      {"ARCP3D", CPArc3D::kCommandId, 0, -1},   {"ARCP3D", CPArc3D::kCommandId, 1, 2},
      {"ARCP3D", CPArc3D::kCommandId, 2, 1},    {"CIRCLEP3D", CPCircle3D::kCommandId, 1, 0},
      {"CIRCLEP3D", CPCircle3D::kCommandId, 2, 2}, {"CIRCLEP3D", CPCircle3D::kCommandId, 3, 1},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(StartWithMode(c.id, c.keyword, c.mode)) << c.keyword << c.mode;
    if (c.type < 0) {
      EXPECT_NE(dynamic_cast<draw::CModeChooserDlg*>(h.app().CurrentOptionDialog()), nullptr);
    } else {
      ASSERT_NE(Dialog(), nullptr) << c.keyword << c.mode;
      EXPECT_EQ(Dialog()->values.type, c.type) << c.keyword << c.mode;
    }
    // Cancelling leaves no command behind, so the next row starts from the same state.
    h.DialogCancel();
    EXPECT_EQ(h.app().current_command(), nullptr);
  }
}

// Started without the dialog the steps begin at once with the stored
// options, and the right button at the first step ends the command.
TEST_F(SpaceArcTest, WithoutTheDialogInputBeginsAtOnce) {
  const struct {
    int id;
    const char* prompt;
  } cases[] = {{CPArc3D::kCommandId, "線分円弧の中心を指示"},
               {CPCircle3D::kCommandId, "線分円の中心を指示"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(h.StartMenuWithoutDialog(c.id)) << c.prompt;
    EXPECT_EQ(h.app().CurrentOptionDialog(), nullptr) << c.prompt;
    EXPECT_EQ(h.last_prompt(), c.prompt);
    h.ClickAt(0, 0, 2);
    EXPECT_EQ(h.app().current_command(), nullptr) << c.prompt;
  }
}

TEST_F(SpaceArcTest, ArcRefusesPointsThatGiveNoArc) {
  struct Case {
    const char* name;
    int mode;  // start mode: 2 radius by point, 1 three points
    std::vector<Point3d> points;
    const char* message;  // of the last point; empty: accepted
    int step_after;
  };
  // The tests for equal points differ by step. A start point is compared with the centre in space,
  // so one straight above it passes; an end point is compared by its place or direction in the
  // plane. So (9,0,1) is refused after a start at (5,0,0), and (5,0,3) counts as lying on the line
  // through (1,0,0) and (2,0,0).
  const Case cases[] = {
      {"start on the centre", 2, {{0, 0, 0}, {0, 0, 0}}, "中心と円周上の点が同じです", 1},
      // Straight above the centre: accepted, the radius is the height.
      {"start above the centre", 2, {{0, 0, 0}, {0, 0, 5}}, "", 2},
      {"end on the centre in the plane", 2, {{0, 0, 0}, {5, 0, 0}, {0, 0, 3}},
       "中心と円周上の点が同じです", 2},
      {"end in the start direction", 2, {{0, 0, 0}, {5, 0, 0}, {9, 0, 1}},
       "開始点と終了点が同じです", 2},
      {"three points: same ends", 1, {{0, 0, 0}, {0, 0, 0}}, "開始点と終了点が同じです", 1},
      {"three points on one line", 1, {{1, 0, 0}, {2, 0, 0}, {5, 0, 3}},
       "３点目で円弧が決まりません", 2},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(StartWithMode(CPArc3D::kCommandId, "ARCP3D", c.mode)) << c.name;
    h.DialogOk();
    // Counted after the dialog has closed, so that an accepted row can show that its points raised
    // no message.
    const std::size_t messages = h.user().messages.size();
    for (const Point3d& p : c.points) At(p);
    if (*c.message) {
      EXPECT_EQ(h.last_message(), c.message) << c.name;
    } else {
      EXPECT_EQ(h.user().messages.size(), messages) << c.name;
    }
    EXPECT_EQ(Command<CPArc3D>()->step(), c.step_after) << c.name;
    EXPECT_TRUE(h.Live().empty()) << c.name;
    // One right click goes back one step, and one more at step 0 opens the dialog. From step 1
    // that makes two clicks, from step 2 three.
    h.ClickAt(0, 0, 2);
    h.ClickAt(0, 0, 2);
    if (c.step_after == 2) h.ClickAt(0, 0, 2);
    h.DialogCancel();
    EXPECT_EQ(h.app().current_command(), nullptr) << c.name;
  }
}

TEST_F(SpaceArcTest, ArcOfTooManySidesAddsNothingAndAFullDrawingEndsTheCommand) {
  h.profile().WriteInt("PArc", "Plan", 1);
  // A quarter of a circle of radius 100 is about 157 long, so sides of 0.001 would number over
  // 150,000.
  Arc("Length", 0.001);
  ASSERT_TRUE(StartWithMode(CPArc3D::kCommandId, "ARCP3D", 1));
  h.DialogOk();
  const double c45 = std::sqrt(0.5) * 100;
  At({100, 0, 0});
  At({0, 100, 0});
  At({c45, c45, 0});
  EXPECT_EQ(h.last_message(), "線分円弧の線本数.が大きすぎます。");
  EXPECT_TRUE(h.Live().empty());
  // Too many sides is a matter of the options, so the command stays and waits for a new first
  // point. A full drawing, tested next, ends it.
  EXPECT_EQ(Command<CPArc3D>()->step(), 0);
  h.ClickAt(0, 0, 2);
  h.DialogCancel();

  // Room for one arc of 4 sides only: the second ends the command and the
  // first stays.
  h.LimitStore(5);
  h.profile().WriteInt("PArc", "Plan", 2);
  h.profile().WriteInt("PArc", "SideNum", 4);
  ASSERT_TRUE(StartWithMode(CPArc3D::kCommandId, "ARCP3D", 1));
  h.DialogOk();
  // The two arcs have the same outline at heights 0 and 1. The first uses the five records
  // allowed, so the second finds no room.
  for (int k = 0; k < 2; ++k) {
    At({100, 0, double(k)});
    At({0, 100, double(k)});
    At({c45, c45, double(k)});
  }
  EXPECT_EQ(h.last_message(), "データがいっぱいです。線分円弧コマンドを中断します。");
  EXPECT_EQ(h.app().current_command(), nullptr);
  ASSERT_EQ(h.Live().size(), 1u);
  // The arc already in the drawing has to stay complete, with its head and four sides, when the
  // next one fails.
  EXPECT_EQ(h.Live()[0]->nrec(), 5);
}

TEST_F(SpaceArcTest, ContinuedGroupsTakeTheFirstFreeNumberAndKeepIt) {
  // Occupies groups 5 and 6, so the search that starts at 5 has to end at 7.
  for (int g : {5, 6}) {
    const int i = h.doc().AddLine(0, 0, 1, 1, 0, 0);
    h.doc().RecordAt(i)->set_group(static_cast<std::uint16_t>(g));
  }
  h.profile().WriteInt("PArc", "Group", 1);
  h.profile().WriteInt("PArc", "GroupNo", 5);
  h.profile().WriteInt("PArc", "GroupCont", 1);
  h.profile().WriteInt("PArc", "Plan", 2);
  ASSERT_TRUE(StartWithMode(CPArc3D::kCommandId, "ARCP3D", 1));
  h.DialogOk();
  const int at = h.records();
  At({10, 0, 0});
  At({0, 10, 0});
  At({7, 7, 0});
  ASSERT_GT(h.records(), at);
  EXPECT_EQ(h.doc().RecordAt(at)->group(), 7);
  // The sides carry the group number as well as the head, so a search that looks at single records
  // finds the number in use.
  EXPECT_EQ(h.doc().RecordAt(at + 1)->group(), 7);
  h.ClickAt(0, 0, 2);
  h.DialogOk();
  // The number found goes back into the settings and is stored when the dialog is confirmed again,
  // in place of the 5 that was written at the start.
  EXPECT_EQ(h.profile().GetInt("PArc", "GroupNo", 0), 7);
}

// The "図面" buttons measure in space: a radius as the distance between two
// points in space over the scale, an angle in the work plane of a plan view
// folded into 0..180.
TEST_F(SpaceArcTest, PicksMeasureInSpaceAndReopenTheDialog) {
  h.doc().page_settings().unit_ratio = 2;
  ASSERT_TRUE(StartWithMode(CPArc3D::kCommandId, "ARCP3D", 1));
  ASSERT_NE(Dialog(), nullptr);
  Dialog()->PressButton(CPolygonalOptionDlg::kAnglePick);
  h.RunUntilIdle();
  EXPECT_EQ(Dialog(), nullptr);
  At({0, 0, 0});
  At({1, 0, 0});
  // Counter-clockwise from (1,0) to (0,-1) is 270 degrees; folded into 0..180 the dialog shows 90.
  At({0, -1, 0});
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->Text(CPolygonalOptionDlg::kAngle), "90");
  Dialog()->PressButton(CPolygonalOptionDlg::kLengthPick);
  h.RunUntilIdle();
  At({0, 0, 0});
  // The distance counts all three axes: the root of 4 + 16 + 16 is 6, and divided by the unit
  // ratio of 2 that is 3.
  At({2, 4, 4});
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->Text(CPolygonalOptionDlg::kLength), "3");
  // The picked values reached the settings when the dialog closed.
  EXPECT_DOUBLE_EQ(h.app().GetProfileDouble("PArc", "Angle", 0), 90);
  EXPECT_TRUE(h.Live().empty());
}

// ----- The option dialogs

TEST_F(SpaceArcTest, OptionDialogsRefuseWithTheirMessages) {
  // The fields are keyed by control number: 124, 125 and 126 choose the division by angle, length
  // or count, whose values are in 111, 113 and 114. 1034 holds the radius, 1042 switches the group
  // on and 1043 holds its number. A refusal that corrects a field writes a replacement into it,
  // such as 10000 for 20000 sides.
  const struct {
    const char* name;
    const char* keyword;
    int id;
    int mode;
    std::map<int, std::string> fields;
    const char* message;            // empty: accepted
    int corrected = 0;              // a field the refusal resets
    // A side of 1000 is the diameter at a radius of 500 and is refused, while a radius of 501 just
    // passes. On the circle an angle of 0.03 would mean 12000 sides, and sides of 0.001 on a
    // radius of 10 over 60,000.
    const char* corrected_to = "";
  } cases[] = {
      {"arc radius 500 by 1000", "ARCP3D", CPArc3D::kCommandId, 0,
       {{125, "1"}, {113, "1000"}, {1034, "500"}}, "半径と辺の長さの関係が無効です。"},
      {"arc radius 501 by 1000", "ARCP3D", CPArc3D::kCommandId, 0,
       {{125, "1"}, {113, "1000"}, {1034, "501"}}, ""},
      {"arc 1 side", "ARCP3D", CPArc3D::kCommandId, 1, {{126, "1"}, {114, "1"}},
       "辺数には2以上の整数値をセットしてください。", 114, "2"},
      {"arc 20000 sides", "ARCP3D", CPArc3D::kCommandId, 1,
       {{126, "1"}, {114, "20000"}}, "線分円弧の線本数.が大きすぎます。", 114, "10000"},
      {"arc angle 360", "ARCP3D", CPArc3D::kCommandId, 1, {{124, "1"}, {111, "360"}},
       "角度には０より大きく３６０より小さい値をセットしてください。", 111, "0"},
      {"arc group 65536", "ARCP3D", CPArc3D::kCommandId, 1,
       {{124, "1"}, {111, "30"}, {1042, "1"}, {1043, "65536"}},
       "グループ番号の数値が無効です。"},
      {"circle angle 180", "CIRCLEP3D", CPCircle3D::kCommandId, 2, {{124, "1"}, {111, "180"}},
       "角度には０より大きく１８０より小さい値をセットしてください。", 111, "180"},
      {"circle angle 0.03", "CIRCLEP3D", CPCircle3D::kCommandId, 2, {{124, "1"}, {111, "0.03"}},
       "線分円の線本数.が大きすぎます。"},
      {"circle radius 10 by 0.001", "CIRCLEP3D", CPCircle3D::kCommandId, 1,
       {{125, "1"}, {113, "0.001"}, {1034, "10"}}, "線分円の線本数.が大きすぎます。"},
      {"circle 2 sides", "CIRCLEP3D", CPCircle3D::kCommandId, 2,
       {{126, "1"}, {114, "2"}}, "辺数には３以上の整数値をセットしてください。", 114,
       "3"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(StartWithMode(c.id, c.keyword, c.mode)) << c.name;
    // A start with mode 0 stops at the chooser, so the fixed radius is picked to reach the option
    // dialog.
    if (auto* chooser = dynamic_cast<draw::CModeChooserDlg*>(h.app().CurrentOptionDialog())) {
      chooser->PressButton(draw::CPArcDlg::kFixed);
      h.RunUntilIdle();
    }
    CPolygonalOptionDlg* d = Dialog();
    ASSERT_NE(d, nullptr) << c.name;
    for (const auto& [id, text] : c.fields) {
      if (id == 124 || id == 125 || id == 126) {
        // Sets the chosen button and clears the other two, because the stored settings may have
        // left a different one checked.
        for (int radio : {124, 125, 126}) d->SetChecked(radio, radio == id);
      } else if (id == 1042) {
        d->SetChecked(id, text == "1");
      } else {
        d->SetText(id, text);
      }
    }
    // Counted just before the confirmation. A refusal adds one message, and the total must still
    // be one higher after the pick button has closed the dialog with the bad values in it.
    const std::size_t messages = h.user().messages.size();
    d->PressButton(1);
    h.RunUntilIdle();
    if (*c.message) {
      // Compares the pointer, so a dialog that was closed and opened again does not pass as one
      // that stayed open.
      EXPECT_EQ(Dialog(), d) << c.name;
      EXPECT_EQ(h.last_message(), c.message) << c.name;
      if (c.corrected) EXPECT_EQ(d->Text(c.corrected), c.corrected_to) << c.name;
      // A pick button closes the dialog without the checks.
      d->PressButton(CPolygonalOptionDlg::kLengthPick);
      h.RunUntilIdle();
      EXPECT_EQ(Dialog(), nullptr) << c.name;
      EXPECT_EQ(h.user().messages.size(), messages + 1) << c.name;
    } else {
      EXPECT_EQ(Dialog(), nullptr) << c.name;
      EXPECT_EQ(h.user().messages.size(), messages) << c.name;
    }
    Leave();
  }
}

TEST_F(SpaceArcTest, CircleDialogShowsTheStandardPartOnly) {
  // Switches on everything the plane circle's extended part offers, to show that the 3D dialog
  // neither displays it nor lets it take effect.
  for (const char* key : {"Detail", "Magnify", "Rotate", "Plan2"})
    h.profile().WriteInt("PCircle", key, 1);
  Circle("MagnifyA", 2);
  ASSERT_TRUE(StartWithMode(CPCircle3D::kCommandId, "CIRCLEP3D", 2));
  CPolygonalOptionDlg* d = Dialog();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->template_id(), CPCircle3DDlg::kTemplateId);
  EXPECT_EQ(d->caption(), "3D線分円(３点指定)");
  EXPECT_FALSE(d->HasControl(CPolygonalOptionDlg::kPolyline));
  for (int id : {draw::CPCircleOptionDlg::kDetail, draw::CPCircleOptionDlg::kSqueeze,
                 draw::CPCircleOptionDlg::kRatio, draw::CPCircleOptionDlg::kRotate,
                 CPolygonalOptionDlg::kCircumscribe, CPolygonalOptionDlg::kRadius})
    EXPECT_FALSE(d->Visible(id)) << id;
  // The button that unfolds the extended part is itself hidden; pressing it anyway must not reveal
  // the controls behind it.
  d->PressButton(draw::CPCircleOptionDlg::kDetail);
  EXPECT_FALSE(d->Visible(draw::CPCircleOptionDlg::kSqueeze));
  h.DialogOk();
  // The switches of the hidden part are off again after a start.
  for (const char* key : {"Detail", "Magnify", "Rotate", "Plan2"})
    EXPECT_EQ(h.profile().GetInt("PCircle", key, -1), 0) << key;
  // Only the switches are cleared. The ratio stored with them stays at 2.
  EXPECT_DOUBLE_EQ(h.app().GetProfileDouble("PCircle", "MagnifyA", 0), 2);
}

TEST_F(SpaceArcTest, CircleChooserIn3D) {
  draw::CPCircleDlg chooser(true);
  // The earlier choice decides which button gets the focus, so Enter repeats it.
  chooser.choice = 2;
  chooser.Open();
  EXPECT_EQ(chooser.caption(), "3D線分円");
  EXPECT_EQ(chooser.focus_request(), draw::CPCircleDlg::kThreePoints);
  chooser.PressButton(1);  // Enter on the focused button
  EXPECT_EQ(chooser.choice, 2);
  draw::CPCircleDlg plane;
  plane.Open();
  EXPECT_EQ(plane.caption(), "線分円");
}

// ----- CIRCLEP3D

TEST_F(SpaceArcTest, CirclesOfTheDivisionRules) {
  h.view().view_plane_axes = kSouthPlane;
  // Steps of 50 degrees go into 360 seven times with 10 left over, which gives eight sides, the
  // last spanning 10. For the square the turned drafter moves the first vertex to 30 degrees and
  // leaves the sides equal.
  const struct {
    const char* name;
    int plan;
    double angle;
    int sides;
    bool drafter;
    int expected_sides;
    double last_side_angle;
    double first_direction;
    double height;  // of the centre (typed points turn with the drafter about the origin)
  } cases[] = {
      {"by 50 degrees", 0, 50, 3, false, 8, 10, 0, 3},
      {"square", 2, 30, 4, false, 4, 90, 0, 3},
      {"square with the drafter", 2, 30, 4, true, 4, 90, 30, 0},
  };
  for (const auto& c : cases) {
    h.profile().WriteInt("PCircle", "Plan", c.plan);
    Circle("Angle", c.angle);
    Circle("Radius", 10);
    h.profile().WriteInt("PCircle", "SideNum", c.sides);
    // The angle is set in every row but matters only where the drafter is on; the second row would
    // otherwise start at 30 degrees too.
    h.view().drafter = c.drafter;
    h.view().drafter_angle = 30;
    ASSERT_TRUE(StartWithMode(CPCircle3D::kCommandId, "CIRCLEP3D", 1)) << c.name;
    h.DialogOk();
    EXPECT_EQ(h.last_prompt(), "線分円の中心を指示");
    const int at = h.records();
    const int steps = h.undo_steps();
    AtPlane(0, 0, c.height);
    ASSERT_GT(h.records(), at) << c.name;
    const PrimitiveRecord* head = h.doc().RecordAt(at);
    EXPECT_EQ(head->nrec(), c.expected_sides + 1) << c.name;
    EXPECT_EQ(Get(head, poly3d::polyflag), 1) << c.name;
    const std::vector<Point3d> chain = ChainInPlane(at);
    // A closed chain of n sides has n + 1 points, the last repeating the first, so the last side
    // starts at the second to last point.
    ASSERT_EQ(static_cast<int>(chain.size()), c.expected_sides + 1) << c.name;
    EXPECT_NEAR(AngleOf(chain[0]), c.first_direction, 1e-9) << c.name;
    EXPECT_NEAR(std::hypot(chain[0].x, chain[0].y), 10, 1e-9) << c.name;
    // The last side ends on the first vertex.
    EXPECT_NEAR(chain.back().x, chain[0].x, 1e-12) << c.name;
    EXPECT_NEAR(chain.back().y, chain[0].y, 1e-12) << c.name;
    // The difference comes out negative and is wrapped: for the first row 0 - 350 = -350 becomes
    // 10, for the square 0 - 270 becomes 90.
    double last = AngleOf(chain[0]) - AngleOf(chain[chain.size() - 2]);
    EXPECT_NEAR(geometry::NormalizeAngleDeg(&last), c.last_side_angle, 1e-9) << c.name;
    for (const Point3d& p : chain) EXPECT_NEAR(p.z, c.height, 1e-9) << c.name;
    EXPECT_EQ(h.undo_steps(), steps + 1) << c.name;
    h.ClickAt(0, 0, 2);
    h.DialogCancel();
  }
}

TEST_F(SpaceArcTest, CtrlClicksTurnTheNextCircleAndAStartResetsTheTurn) {
  h.app().settings.CtrlRAngle = 15;
  h.profile().WriteInt("PCircle", "Plan", 2);
  h.profile().WriteInt("PCircle", "SideNum", 4);
  Circle("Radius", 10);
  ASSERT_TRUE(StartWithMode(CPCircle3D::kCommandId, "CIRCLEP3D", 1));
  h.DialogOk();
  CPCircle3D* cmd = Command<CPCircle3D>();
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(cmd->request().accept_ctrl, 1);
  // Ctrl clicks turn the next circle by the angle in the settings and place nothing, hence the
  // record count of 0 after them.
  h.ClickAt(0, 0, 1, kCtrl);
  h.ClickAt(0, 0, 1, kCtrl);
  EXPECT_EQ(h.records(), 0);
  EXPECT_NEAR(cmd->ctrl_turn(), 30, 1e-12);
  // One click back and one forward, 30 - 15 + 15, so the circle is placed with the turn of 30 that
  // was read before.
  h.ClickAt(0, 0, 2, kCtrl);
  h.ClickAt(0, 0, 1, kCtrl);
  At({0, 0, 0});
  ASSERT_EQ(h.Live().size(), 1u);
  EXPECT_NEAR(AngleOf(ChainInPlane(0)[0]), 30, 1e-9);
  h.ClickAt(0, 0, 2);
  h.DialogCancel();
  ASSERT_TRUE(StartWithMode(CPCircle3D::kCommandId, "CIRCLEP3D", 1));
  h.DialogOk();
  // The turn belongs to one run of the command: a new start begins at 0, although the options are
  // taken up again.
  EXPECT_EQ(Command<CPCircle3D>()->ctrl_turn(), 0);
}

// The fixed-radius circle's preview follows the pointer into a view of
// another drawing, sized by that drawing's scale, and the click places the
// circle there.
TEST_F(SpaceArcTest, FixedRadiusCircleFollowsThePointerIntoAnotherDrawing) {
  h.profile().WriteInt("PCircle", "Plan", 2);
  h.profile().WriteInt("PCircle", "SideNum", 4);
  Circle("Radius", 10);
  h.other_doc().page_settings().unit_ratio = 3;
  ASSERT_TRUE(StartWithMode(CPCircle3D::kCommandId, "CIRCLEP3D", 1));
  h.DialogOk();
  CPCircle3D* cmd = Command<CPCircle3D>();
  h.MoveAt(0, 0);
  // Four sides and the end marker.
  ASSERT_EQ(cmd->request().rubber_count, 5);
  EXPECT_NEAR(Get(&cmd->request().rubber_records[0], line3d::x1), 10, 1e-9);
  h.MoveAtIn(h.other_view(), 0, 0);
  ASSERT_EQ(cmd->request().rubber_count, 5);
  // The radius of 10 is multiplied by the scale of the drawing under the pointer: 10 * 1 in the
  // first view and 10 * 3 = 30 here. The scale therefore cannot be fixed when the command starts.
  EXPECT_NEAR(Get(&cmd->request().rubber_records[0], line3d::x1), 30, 1e-9);
  h.ClickAtIn(h.other_view(), 0, 0);
  EXPECT_TRUE(h.Live().empty());
  // The head and four sides go into the drawing that was clicked, and the one in which the command
  // was started stays empty.
  ASSERT_EQ(h.other_doc().used_count(), 5);
  EXPECT_EQ(h.other_doc().RecordAt(0)->type(), geometry::OBJ_3DPOLY);
}

TEST_F(SpaceArcTest, CircleRefusalsAndDegenerateCircles) {
  struct Case {
    const char* name;
    int mode;  // 3 centre and point, 2 three points
    int plan;
    std::vector<Point3d> points;
    const char* message;  // empty: none
    bool beep;
    int step_after;
  };
  // A point straight above the centre gives a radius of 0 in the plane. Divided by angle this is
  // accepted without a result and the command returns to step 0; divided by length no side fits on
  // such a circle, so the point is refused with a beep and step 1 stays.
  const Case cases[] = {
      {"point on the centre", 3, 0, {{0, 0, 0}, {0, 0, 0}}, "中心と円周上の点が同じです", true, 1},
      // Straight above the centre: radius 0, nothing to add.
      {"point above the centre", 3, 0, {{0, 0, 0}, {0, 0, 5}}, "", false, 0},
      {"above the centre by length", 3, 1, {{0, 0, 0}, {0, 0, 5}}, "", true, 1},
      {"second on the first", 2, 0, {{0, 0, 0}, {0, 0, 0}}, "１点目と２点目の点が同じです", true,
       1},
      {"three on one line", 2, 0, {{1, 0, 0}, {2, 0, 0}, {5, 0, 0}}, "３点目で円が決まりません",
       true, 2},
      // On one line in the plane, though not in space.
      {"one line in the plane", 2, 0, {{1, 0, 0}, {2, 0, 1}, {5, 0, 9}},
       "３点目で円が決まりません", true, 2},
  };
  for (const Case& c : cases) {
    h.profile().WriteInt("PCircle", "Plan", c.plan);
    ASSERT_TRUE(StartWithMode(CPCircle3D::kCommandId, "CIRCLEP3D", c.mode)) << c.name;
    h.DialogOk();
    const std::size_t messages = h.user().messages.size();
    const int beeps = h.beeps();
    for (const Point3d& p : c.points) At(p);
    if (*c.message)
      EXPECT_EQ(h.last_message(), c.message) << c.name;
    else
      EXPECT_EQ(h.user().messages.size(), messages) << c.name;
    // Compared as a truth value in both directions, so a beep on a row that should be silent fails
    // as well.
    EXPECT_EQ(h.beeps() > beeps, c.beep) << c.name;
    EXPECT_EQ(Command<CPCircle3D>()->step(), c.step_after) << c.name;
    EXPECT_TRUE(h.Live().empty()) << c.name;
    Leave();
  }
}

TEST_F(SpaceArcTest, CircleThroughThreePointsFollowsThePointerAndAFullDrawingEnds) {
  h.profile().WriteInt("PCircle", "Plan", 2);
  h.profile().WriteInt("PCircle", "SideNum", 6);
  h.doc().current_attributes().fillcolor = 9;
  ASSERT_TRUE(StartWithMode(CPCircle3D::kCommandId, "CIRCLEP3D", 2));
  h.DialogOk();
  CPCircle3D* cmd = Command<CPCircle3D>();
  EXPECT_EQ(h.last_prompt(), "１点目を指示");
  At({10, 0, 2});
  EXPECT_EQ(h.last_prompt(), "２点目を指示");
  At({0, 10, 2});
  EXPECT_EQ(h.last_prompt(), "３点目を指示");
  // Two points are fixed by now, so the pointer is tied to both. The second anchor has to hold the
  // second point.
  EXPECT_EQ(cmd->request().shape, kShapeTwoLines3D);
  EXPECT_EQ(cmd->request().second_anchor3d.y, 10);
  h.MoveAt(-10, 0);
  EXPECT_EQ(cmd->request().rubber_count, 7);  // six sides and the end marker
  // The three points lie on a circle of 10 about the origin. The last is typed at height 7, but
  // the vertices checked below are at 2, the height of the first point.
  At({-10, 0, 7});
  ASSERT_EQ(h.Live().size(), 1u);
  // The circle is a closed figure and takes the current fill colour, which the open arc leaves at
  // 0.
  EXPECT_EQ(Get(h.Live()[0], poly3d::fillcolor), 9);
  const Loop face = FaceAt(h.doc(), 0);
  ASSERT_EQ(face.size(), 7u);
  EXPECT_NEAR(face[0].x, 10, 1e-9);  // the first vertex at parameter 0
  for (const Point3d& p : face) {
    EXPECT_NEAR(std::hypot(p.x, p.y), 10, 1e-9);
    EXPECT_EQ(p.z, 2);
  }
  EXPECT_EQ(cmd->step(), 0);

  Leave();
  // Six sides and a head need seven records, so three are too few and nothing of the circle may
  // remain.
  h.LimitStore(3);
  ASSERT_TRUE(StartWithMode(CPCircle3D::kCommandId, "CIRCLEP3D", 2));
  h.DialogOk();
  At({10, 0, 2});
  At({0, 10, 2});
  At({-10, 0, 2});
  EXPECT_EQ(h.last_message(), "データがいっぱいです。線分円コマンドを中断します。");
  EXPECT_EQ(h.app().current_command(), nullptr);
  EXPECT_TRUE(h.Live().empty());
}

// The picked angles and turns: in the work plane of plan and elevation
// views, in the plane through the three points in axonometric ones; the
// angle folded into 0..180, the turn counter-clockwise from the first
// direction to the second.
TEST_F(SpaceArcTest, PickedAnglesAndTurnsInTheirPlanes) {
  // In the first row the second direction lies 270 degrees counter-clockwise from the first. The
  // turn keeps that value, while the angle is folded to 90. In the view from the south (1,0,1) has
  // u = 1 and v = 1, hence 45 for both.
  const struct {
    const char* name;
    int projection;
    std::array<double, 9> axes;
    Point3d c, a, b;
    double angle, turn;
  } cases[] = {
      {"plan", 0, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, -1, 0}, 90, 270},
      {"plan, points at heights", 0, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}, {1, 0, 5}, {0, 1, -2},
       90, 90},
      {"from the south", 1, {1, 0, 0, 0, 0, 1, 0, -1, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 1}, 45, 45},
      // Axonometric: the angle in the plane of the three points, whatever
      // the work plane.
      {"axonometric", 6, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, 0, 2}, 90, -1},
  };
  for (const auto& c : cases) {
    h.view().projection = c.projection;
    h.view().view_plane_axes = c.axes;
    EXPECT_NEAR(PlaneAngle(c.c, c.a, c.b, &h.view()), c.angle, 1e-9) << c.name;
    // A turn of -1 marks a row in which only the angle is checked.
    if (c.turn >= 0) EXPECT_NEAR(PlaneTurn(c.c, c.a, c.b, &h.view()), c.turn, 1e-9) << c.name;
  }
}

}  // namespace
}  // namespace commands::model3d
