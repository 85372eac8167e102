/*
 * Checks the floor slab at two levels: the faces SlabFromPolygon returns, and the records the
 * floor command leaves in the drawing. The geometry tests hand over a closed polygon and look at
 * the face list directly. The command tests drive a harness of their own through menu, dialog OK,
 * corner clicks and the Finish item, then read the live primitives, undo count, prompts and beeps.
 * Profile values and the store limit are set before Begin, and Begin comes before the first click.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "commands/arch/arch_commands.h"
#include "commands/arch/floor_command.h"
#include "commands/arch/solid_faces.h"
#include "commands/arch/tests/solid_test_support.h"
#include "commands/draw/tests/draw_test_support.h"
#include "platform/messages.h"

namespace commands::arch {
namespace {

using command::Point3d;
using geometry::PrimitiveRecord;
using testing_support::ExpectFacesOutward;
using testing_support::NewellNormal;

constexpr int kMenuId = 33094;

// Repeats the first corner at the end, the closed form SlabFromPolygon is given here. The list
// must not be empty, since front() needs an element.
std::vector<Point3d> Closed(std::vector<Point3d> points) {
  points.push_back(points.front());
  return points;
}

// Reversing the polygon and negating the thickness each flip the winding, so the four cases cover
// neither flip, each one alone and both together.
TEST(SlabGeometry, OutwardFacesForBothTurningSensesAndBothSignsOfTheThickness) {
  const std::vector<Point3d> ccw = {{0, 0, 0}, {1000, 0, 0}, {1000, 500, 0}, {200, 800, 0}};
  const std::vector<Point3d> cw(ccw.rbegin(), ccw.rend());
  const struct {
    const char* what;
    const std::vector<Point3d>* polygon;
    double t;
  } cases[] = {{"counter-clockwise up", &ccw, 150},
               {"clockwise up", &cw, 150},
               {"counter-clockwise down", &ccw, -150},
               {"clockwise down", &cw, -150}};
  for (const auto& c : cases) {
    const std::vector<SolidFace> faces = SlabFromPolygon(nullptr, Closed(*c.polygon), c.t);
    // Four corners give four sides, then the bottom at index 4 and the top at index 5.
    ASSERT_EQ(faces.size(), 6u) << c.what;
    ExpectFacesOutward(faces, c.what);
    // The bottom is the polygon's level, the top its level plus t; the top
    // face looks up for a slab going up.
    EXPECT_EQ(faces[4][0].z, 0) << c.what;
    EXPECT_EQ(faces[5][0].z, c.t) << c.what;
    EXPECT_EQ(NewellNormal(faces[5]).z > 0, c.t > 0) << c.what;
  }
}

TEST(SlabGeometry, FlatAndDegeneratePolygons) {
  const std::vector<Point3d> triangle = Closed({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}});
  const std::vector<SolidFace> flat = SlabFromPolygon(nullptr, triangle, 0);
  ASSERT_EQ(flat.size(), 1u);
  // Three corners plus the repeated first one: a zero thickness leaves just the polygon, without
  // sides or a second face.
  EXPECT_EQ(flat[0].size(), 4u);
  EXPECT_EQ(flat[0][1].x, 10) << "the polygon as it runs";
  // All points on one line: a zero normal, never turned into NaN.
  const std::vector<SolidFace> line =
      SlabFromPolygon(nullptr, Closed({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}), 100);
  // The face count does not depend on the area: three corners still give three sides, a bottom and
  // a top.
  ASSERT_EQ(line.size(), 5u);
  for (const SolidFace& f : line)
    for (const Point3d& p : f)
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

struct FloorHarness : draw::testing::DrawHarness {
  FloorHarness() {
    RegisterArchCommands();
    app().CreateCommands();
  }
  // Null when no command runs or another kind does; the full-drawing test relies on this to see
  // that the command ended.
  CFloor* Command() { return dynamic_cast<CFloor*>(app().current_command()); }
  CFloorDlg* Dialog() { return dynamic_cast<CFloorDlg*>(app().CurrentOptionDialog()); }
  // The click itself carries only x and y, so the point with its z is queued as the snap answer
  // first.
  void Click3D(Point3d p) {
    view().snap_answers.push_back(p);
    ClickAt(p.x, p.y);
  }
  // A failed ASSERT here leaves only Begin; the calling test carries on.
  void Begin() {
    ASSERT_TRUE(StartMenu(kMenuId));
    ASSERT_NE(Dialog(), nullptr);
    DialogOk();
  }
  void Menu(int item) {
    ClickAt(0, 0, 2);
    PickListItem(item);
  }
};

TEST(FloorCommand, ThreeCornersAndFinishBuildATriangularSlabOf24Records) {
  FloorHarness h;
  h.Begin();
  EXPECT_EQ(h.last_prompt(), platform::MessageText(CFloor::kPromptFirst));
  h.Click3D({0, 0, 0});
  EXPECT_EQ(h.last_prompt(), platform::MessageText(CFloor::kPromptNext));
  h.Click3D({1000, 0, 0});
  h.Click3D({0, 1000, 0});
  // The closing edge is not counted yet: three points give two edges below, two above and three
  // verticals, 7 in all.
  EXPECT_EQ(h.Command()->outline().size(), 2u + 2 + 3) << "edges, top edges and verticals";
  // Counted after the corner clicks, so the later steps + 1 belongs to Finish alone.
  const int steps = h.undo_steps();
  h.ClickAt(0, 0, 2);
  ASSERT_FALSE(h.frame().list_menus.empty());
  EXPECT_EQ(h.frame().list_menus.back().items, platform::MessageText(CFloor::kMenu));
  h.PickListItem(CFloor::kMenuFinish);
  auto live = h.Live();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0]->type(), geometry::OBJ_PACKAGE);
  // One package record, three sides of 5 (a header and four edges) and two triangles of 4 (a
  // header and three edges): 1 + 15 + 8 = 24.
  EXPECT_EQ(live[0]->nrec(), 24);
  EXPECT_EQ(live[0]->bytes[17], 3);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  EXPECT_EQ(h.Command()->step(), 0);
  EXPECT_EQ(h.Command()->point_count(), 0);
  EXPECT_TRUE(h.Command()->outline().empty());
  EXPECT_EQ(h.last_prompt(), platform::MessageText(CFloor::kPromptFirst));
}

TEST(FloorCommand, FinishingWithTooFewPoints) {
  FloorHarness h;
  h.Begin();
  h.Click3D({0, 0, 0});
  h.Menu(CFloor::kMenuFinish);
  EXPECT_EQ(h.Command()->step(), 0) << "one point: started again";
  EXPECT_EQ(h.beeps(), 0);
  EXPECT_TRUE(h.user().messages.empty());
  h.Click3D({0, 0, 0});
  h.Click3D({10, 0, 0});
  h.Menu(CFloor::kMenuFinish);
  EXPECT_EQ(h.beeps(), 1) << "two points: the beep";
  EXPECT_EQ(h.Command()->point_count(), 2);
  EXPECT_TRUE(h.Live().empty());
  h.Menu(CFloor::kMenuRestart);
  EXPECT_EQ(h.Command()->point_count(), 0);
  EXPECT_EQ(h.Command()->step(), 0);
}

TEST(FloorCommand, UndoTakesBackTheLastPointThenTheDrawingsLastEdit) {
  FloorHarness h;
  // Gives the drawing an edit of its own, so the last check can tell that taking back points left
  // that line alone.
  h.doc().AddLine(0, 0, 10, 10, 0, 0);
  h.doc().BeginUndoStep();
  h.doc().MarkPrimitiveCreated(0);
  h.Begin();
  h.Click3D({0, 0, 0});
  h.Click3D({100, 0, 0});
  CFloor* floor = h.Command();
  // A result of 1 means the command dealt with the undo itself, 0 that it leaves it to the
  // drawing.
  EXPECT_EQ(floor->OnUndo(0), 1);
  EXPECT_EQ(floor->point_count(), 1);
  EXPECT_EQ(floor->step(), 1);
  EXPECT_EQ(floor->OnRedo(0), 1) << "redo is refused with the beep";
  EXPECT_EQ(h.beeps(), 1);
  EXPECT_EQ(floor->OnUndo(0), 1);
  EXPECT_EQ(floor->step(), 0);
  EXPECT_EQ(floor->OnUndo(0), 0) << "no point in progress: the drawing's own undo";
  EXPECT_EQ(floor->OnRedo(0), 0);
  EXPECT_EQ(h.Live().size(), 1u);
}

TEST(FloorCommand, PointArraysGrowByAHundred) {
  FloorHarness h;
  h.Begin();
  // 80 points still fit the first 100 places; the 81st already takes the capacity to 200, well
  // before the array is full.
  for (int i = 0; i < 80; ++i) h.Click3D({i * 10.0, (i % 2) * 10.0, 0});
  EXPECT_EQ(h.Command()->capacity(), 100);
  h.Click3D({0, 500, 0});
  EXPECT_EQ(h.Command()->point_count(), 81);
  EXPECT_EQ(h.Command()->capacity(), 200);
}

TEST(FloorCommand, ClockwisePolygonWithThicknessFromATopPoint) {
  FloorHarness h;
  // With bHeightCheck at 0, Finish builds nothing yet: the command goes to step 2 and waits for a
  // point whose level gives the thickness, here 200.
  h.profile().WriteInt("Floor", "bHeightCheck", 0);
  h.Begin();
  EXPECT_EQ(h.last_prompt(), platform::MessageText(CFloor::kPromptFirst));
  // Clockwise seen from above.
  h.Click3D({0, 0, 0});
  h.Click3D({0, 1000, 0});
  h.Click3D({1000, 1000, 0});
  h.Click3D({1000, 0, 0});
  h.Menu(CFloor::kMenuFinish);
  EXPECT_EQ(h.Command()->step(), 2);
  EXPECT_EQ(h.last_prompt(), platform::MessageText(CFloor::kPromptTop));
  EXPECT_EQ(h.Command()->request().shape, command::kShapeLine3D);
  h.Click3D({0, 0, 200});
  auto live = h.Live();
  ASSERT_EQ(live.size(), 1u);
  // 1 + 20 + 10 = 31 records. The top face starts at offset 26, past the package, the four sides
  // and the bottom face.
  ASSERT_EQ(live[0]->nrec(), 1 + 5 * 4 + 2 * 5);
  // The top face (the last one) looks up: read its points back.
  const PrimitiveRecord* top = live[0] + 1 + 20 + 5;
  ASSERT_EQ(top->type(), geometry::OBJ_3DPOLY);
  SolidFace face;
  // Record 0 is the face's header, so the edges start at 1; the start point of each edge gives one
  // corner.
  for (int e = 1; e < top->nrec(); ++e) {
    namespace l3 = geometry::fields::line3d;
    face.push_back({Get(top + e, l3::x1), Get(top + e, l3::y1), Get(top + e, l3::z1)});
  }
  face.push_back(face.front());
  EXPECT_EQ(face[0].z, 200);
  EXPECT_GT(NewellNormal(face).z, 0);
}

TEST(FloorCommand, TopPointAtTheFirstLevelAddsOneFace) {
  FloorHarness h;
  h.profile().WriteInt("Floor", "bHeightCheck", 0);
  h.Begin();
  h.Click3D({0, 0, 0});
  h.Click3D({1000, 0, 0});
  h.Click3D({0, 1000, 0});
  h.Menu(CFloor::kMenuFinish);
  // Only the level counts: z = 0 makes the thickness zero although x and y lie away from the
  // corners. The result is a bare polygon of a header and three edges, with no package around it.
  h.Click3D({500, 500, 0});
  auto live = h.Live();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0]->type(), geometry::OBJ_3DPOLY);
  EXPECT_EQ(live[0]->nrec(), 4);
}

TEST(FloorCommand, FullDrawingLeavesItAsItWasAndEnds) {
  FloorHarness h;
  // Too little for the 24 records of a triangular slab, so building fails at Finish; neither a
  // partial slab nor an extra undo step may remain.
  h.LimitStore(5);
  h.Begin();
  const int records = h.records(), steps = h.undo_steps();
  h.Click3D({0, 0, 0});
  h.Click3D({1000, 0, 0});
  h.Click3D({0, 1000, 0});
  h.Menu(CFloor::kMenuFinish);
  EXPECT_EQ(h.last_message(), platform::MessageText(CFloor::kMessageMemory));
  EXPECT_EQ(h.Command(), nullptr);
  EXPECT_EQ(h.records(), records);
  EXPECT_EQ(h.undo_steps(), steps);
}

TEST(FloorCommand, StarFillsInTheNextFreeGroup) {
  FloorHarness h;
  h.doc().AddLine(0, 0, 1, 1, 0, 0);
  // Makes group 1 taken, so the next free one is 2.
  h.doc().RecordAt(0)->set_group(1);
  // Begin is not used here because it would press OK before the group could be edited.
  ASSERT_TRUE(h.StartMenu(kMenuId));
  ASSERT_NE(h.Dialog(), nullptr);
  EXPECT_EQ(h.Dialog()->caption(), "床(3D)");
  h.Dialog()->UserSetText(CSolidDlg::kGroup, "1");
  h.Dialog()->PressButton(CSolidDlg::kGroupFree);
  EXPECT_EQ(h.Dialog()->Text(CSolidDlg::kGroup), "2");
  h.DialogOk();
  EXPECT_EQ(h.profile().GetInt("Floor", "Group", 0), 2);
  EXPECT_EQ(h.profile().GetInt("Floor", "bGroupChange", 0), 1) << "ticked by bEditCheck";
}

}  // namespace
}  // namespace commands::arch
