// HOLE through the command harness: the direction by two points, the
// outline picked, faces turned into faces with holes and closed solids
// joined by tube walls (checked as closed shells facing outwards).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "command/testing/command_harness.h"
#include "commands/draw/tests/draw_test_support.h"
#include "commands/model3d/hole_command.h"
#include "commands/model3d/hole_drill.h"
#include "commands/model3d/model3d_commands.h"
#include "commands/model3d/solid_geometry.h"
#include "commands/model3d/solid_kit.h"
#include "commands/model3d/tests/solid_checks.h"
#include "document/orvane_doc.h"
#include "geometry/polygon_normals.h"
#include "geometry/record_walk.h"

namespace commands::model3d {
namespace {

using geometry::PrimitiveRecord;
namespace f = geometry::fields;
namespace l3 = geometry::fields::line3d;

constexpr int kHole = 33157;

// Five points, the last repeating the first. With x0 < x1 and y0 < y1 the loop runs
// counter-clockwise seen from above, so its normal points to +z.
Loop Square(double x0, double y0, double x1, double y1, double z) {
  return {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}, {x0, y0, z}};
}

// Every loop of the primitive at `head` (faces, loops of faces with
// holes, members of packages).
std::vector<Loop> LoopsOf(const document::COrvaneDoc& doc, int head) {
  std::vector<Loop> loops;
  const int end = head + doc.RecordAt(head)->nrec();
  // Steps through every record of the span instead of member by member, which is how the loops
  // inside a face with holes are reached too. Edge records are passed over by the type test.
  for (int i = head; i < end; ++i) {
    const PrimitiveRecord* r = doc.RecordAt(i);
    if (r->type() != geometry::OBJ_3DPOLY) continue;
    loops.push_back(testing::FaceAt(doc, i));
  }
  return loops;
}

// Sums signed tetrahedra between the origin and a fan of triangles from each loop's first point.
// Five points give two triangles, as the repeated last one is left out. Outward faces of a closed
// shell add up to a positive volume, and a hole's loop, running the other way, subtracts. For a
// cube from the origin to (100, 100, 100), the three faces through the origin give 0 and the
// others a third of 1000000 each.
double Volume(const std::vector<Loop>& faces) {
  double v = 0;
  for (const Loop& f : faces)
    for (std::size_t i = 1; i + 2 < f.size(); ++i) {
      const Point3d a = f[0], b = f[i], c = f[i + 1];
      v += (a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) +
            a.z * (b.x * c.y - b.y * c.x)) / 6;
    }
  return v;
}

class HoleTest : public ::testing::Test {
 protected:
  HoleTest() { Reset(); }
  void Reset() {
    // The old harness is destroyed before the new one is built. Assigning alone would construct
    // the second while the first still lives.
    h.reset();
    h = std::make_unique<draw::testing::DrawHarness>();
    RegisterModel3dCommands();
    h->app().CreateCommands();
    h->app().settings.nUse3d = 2;
  }
  // The loop must already repeat its first point. With `closed` false the points still return to
  // the start and just the closed mark is missing, which is what the open outline case needs.
  int AddFace(const Loop& loop, bool closed = true) {
    std::vector<double> xs, ys, zs;
    for (const Point3d& p : loop) {
      xs.push_back(p.x);
      ys.push_back(p.y);
      zs.push_back(p.z);
    }
    return h->doc().Add3DPolyline(static_cast<int>(xs.size()), xs.data(), ys.data(), zs.data(),
                                  closed ? 1 : 0);
  }
  void Select(int i) {
    h->doc().SetPrimitiveFlags(i, geometry::kFlagSelected, 1);
    h->doc().CountSelected();
  }
  int AddCube() {
    EXPECT_TRUE(PlaceSolid(&h->doc(), GroupOptions{},
                           CuboidFaces({50, 50, 50}, 50, 50, 50, {0, 0, 0}, 0)));
    // PlaceSolid is asked only whether it succeeded, so the new package is looked up as the last
    // live one.
    const int at = Live(geometry::OBJ_PACKAGE).back();
    Select(at);
    return at;
  }
  // Indices of top-level primitives: the faces within a package are not listed, so the polygons
  // found are loose faces and outlines.
  std::vector<int> Live(std::uint8_t type) {
    std::vector<int> found;
    for (const PrimitiveRecord* r : h->Live())
      if (r->type() == type) found.push_back(static_cast<int>(r - h->doc().records()));
    return found;
  }
  // The direction from `base` to `target`, then the outline at `outline`
  // picked at (px, py).
  void Drill(const std::string& base, const std::string& target, int outline, double px,
             double py) {
    // A failed assertion returns from Drill alone; the calling test goes on.
    ASSERT_TRUE(h->StartMenu(kHole));
    h->Type("*" + base);
    h->Type("*" + target);
    // The answer is stored under the very point clicked below, so the two must stay equal.
    h->view().picks_script.nearest[command::testing::FakePicks::At({px, py})] = {
        0xFFFFFFFF, {{outline, 0.5}}};
    h->ClickAt(px, py, 1);
  }
  // The live unselected 3D polygon starting at (x, y): a drilling run
  // compacts the drawing, so indices taken before it are stale.
  int OutlineAt(double x, double y) {
    for (int i : Live(geometry::OBJ_3DPOLY)) {
      // The record after the head is the first edge, and its start is the loop's first point.
      // Exact comparison works because the tests use whole coordinates that are stored unchanged.
      // Without a match the result is -1.
      const PrimitiveRecord* e = h->doc().RecordAt(i + 1);
      if (Get(e, l3::x1) == x && Get(e, l3::y1) == y) return i;
    }
    return -1;
  }
  // Gives a further outline to the command still running, with the direction it already has. The
  // index is looked up just before the click, as the previous outline may have moved it.
  void PickOutline(double x, double y) {
    h->view().picks_script.nearest[command::testing::FakePicks::At({x, y})] = {
        0xFFFFFFFF, {{OutlineAt(x, y), 0.5}}};
    h->ClickAt(x, y, 1);
  }
  std::unique_ptr<draw::testing::DrawHarness> h;
};

TEST_F(HoleTest, CuboidDrilledThroughTopAndBottomGetsFourWallsAndUndoRestoresIt) {
  AddCube();
  const int outline = AddFace(Square(40, 40, 60, 60, 150));
  const int steps = h->undo_steps();
  Drill("50,50,200", "50,50,-100", outline, 40, 50);
  EXPECT_EQ(h->last_prompt(), "穴をあけるポリゴンを指示");  // a further outline may follow
  EXPECT_EQ(h->undo_steps(), steps + 1);
  // Still one package: the drilled solid takes the place of the old one.
  const std::vector<int> packages = Live(geometry::OBJ_PACKAGE);
  ASSERT_EQ(packages.size(), 1u);
  int hole_faces = 0, plain = 0;
  // Walks whole members, so a face with a hole counts once and its inner loops are not taken for
  // plain faces.
  for (geometry::PrimitiveSpan m :
       geometry::WalkMembers(h->doc().records(), packages[0], h->doc().used_count())) {
    const int type = h->doc().records()[m.index].type();
    if (type == geometry::OBJ_3DHOLE) ++hole_faces;
    if (type == geometry::OBJ_3DPOLY) ++plain;
  }
  EXPECT_EQ(hole_faces, 2);
  EXPECT_EQ(plain, 4 + 4);  // the sides and the walls
  const std::vector<Loop> loops = LoopsOf(h->doc(), packages[0]);
  // The volume alone could come out right with a wall missing or turned, so the shell is checked
  // for closure and orientation as well. The hole takes 20 * 20 * 100 = 40000 off, leaving 960000.
  EXPECT_EQ(testing::SolidFault(loops), "");
  EXPECT_NEAR(Volume(loops), 1000000 - 20 * 20 * 100, 1e-6);
  // The outline itself stays where it was.
  EXPECT_EQ(Live(geometry::OBJ_3DPOLY).size(), 1u);
  // Escape ends the command, which was waiting for another outline; one undo then restores the
  // full volume.
  h->Key(27);
  h->doc().OnEditUndo();
  const std::vector<int> back = Live(geometry::OBJ_PACKAGE);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_NEAR(Volume(LoopsOf(h->doc(), back[0])), 1000000, 1e-6);
}

// On a plan the drafter turns, the outline drilled is the one the display
// shows under the click.
TEST_F(HoleTest, AnOutlineClickedOnATurnedScreenIsDrilled) {
  AddCube();
  const int outline = AddFace(Square(40, 40, 60, 60, 150));
  ASSERT_TRUE(h->StartMenu(kHole));
  h->Type("*50,50,200");
  h->Type("*50,50,-100");
  // The plan is turned after the direction has been typed, so only the pick of the outline is
  // affected.
  h->view().drafter = true;
  h->view().drafter_angle = 30.5;
  h->view().drafter_mode = 0;
  // Scripted at the point as clicked. If the command turned the point by 30.5 degrees before
  // asking, it would not meet this answer.
  h->view().picks_script.nearest[command::testing::FakePicks::At({40.5, 50.25})] = {
      0xFFFFFFFF, {{outline, 0.5}}};
  const int beeps = h->beeps();
  h->ClickAt(40.5, 50.25, 1);
  EXPECT_EQ(h->beeps(), beeps);
  const std::vector<int> packages = Live(geometry::OBJ_PACKAGE);
  ASSERT_EQ(packages.size(), 1u);
  EXPECT_NEAR(Volume(LoopsOf(h->doc(), packages[0])), 1000000 - 20 * 20 * 100, 1e-6);
}

// To be drilled, a face must contain the outline wholly inside its edges. Touching an edge already
// rules it out: the last case has its side at x 100, on the border of the top face.
TEST_F(HoleTest, FacesTheOutlineDoesNotPassThroughStayUnchanged) {
  const struct {
    const char* name;
    Loop outline;
  } cases[] = {
      {"larger than the face", Square(-10, -10, 110, 110, 150)},
      {"across its edge", Square(80, 40, 120, 60, 150)},
      {"beside it", Square(140, 40, 160, 60, 150)},
      {"touching its edge", Square(60, 40, 100, 60, 150)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    AddCube();
    const int outline = AddFace(c.outline);
    Drill("50,50,200", "50,50,-100", outline, c.outline[0].x, c.outline[0].y);
    const std::vector<int> packages = Live(geometry::OBJ_PACKAGE);
    ASSERT_EQ(packages.size(), 1u);
    // The package's head and six plain faces of five records each, a head and four edges: 31 in
    // all, as before the command.
    EXPECT_EQ(h->doc().RecordAt(packages[0])->nrec(), 1 + 6 * 5);
    EXPECT_NEAR(Volume(LoopsOf(h->doc(), packages[0])), 1000000, 1e-6);
  }
}

// A single face instead of a solid: it becomes a face with a hole and gets no walls.
TEST_F(HoleTest, OutlineMovesAlongTheDirectionOntoTheFaceAndRunsAgainstIt) {
  const struct {
    const char* name;
    std::string target;
    double shift;  // of x on the face at z 0, from the outline at z 150
  } cases[] = {
      {"straight down", "50,50,-100", 0},
      // Along (0.1, 0, -1): 150 down moves 15 along x.
      {"slanting", "80,50,-100", 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Select(AddFace(Square(0, 0, 200, 200, 0)));
    const int outline = AddFace(Square(40, 40, 60, 60, 150));
    Drill("50,50,200", c.target, outline, 40, 50);
    const std::vector<int> faces = Live(geometry::OBJ_3DHOLE);
    ASSERT_EQ(faces.size(), 1u);
    const PrimitiveRecord* head = h->doc().RecordAt(faces[0]);
    EXPECT_EQ(Get(head, f::hole3d::nHole), 1);
    // The face's own head, then the outline and the hole with a head and four edges each: 11
    // records.
    EXPECT_EQ(head->nrec(), 1 + 5 + 5);
    // Skips the face's head and the five records of its outline to reach the head of the hole.
    const Loop hole = testing::FaceAt(h->doc(), faces[0] + 6);
    for (const Point3d& p : hole) EXPECT_NEAR(p.z, 0, 1e-9);
    double xmin = 1e9;
    for (const Point3d& p : hole) xmin = std::min(xmin, p.x);
    // In the slanting case the hole's left side is at 40 + 15 = 55.
    EXPECT_NEAR(xmin, 40 + c.shift, 1e-9);
    double nx = 0, ny = 0, nz = 0;
    geometry::CalcPolylineNormal(h->doc().RecordAt(faces[0] + 6), 5, &nx, &ny, &nz);
    // Face and outline were both drawn counter-clockwise from above, so a negative nz shows that
    // the outline was reversed on its way into the face.
    EXPECT_LT(nz, 0);  // the hole runs against the face
    EXPECT_NE(head->flag() & geometry::kFlagSelected, 0);
  }
}

// The first hole covers 20 to 60 in x and y. The outline from 40 to 80 overlaps it and is left
// out; the one from 120 to 160 joins the same face as a second hole, so there is still one face.
TEST_F(HoleTest, ASecondHoleOnlyWhereItIsApartFromTheFirst) {
  Select(AddFace(Square(0, 0, 200, 200, 0)));
  const int first = AddFace(Square(20, 20, 60, 60, 150));
  AddFace(Square(120, 120, 160, 160, 150));
  AddFace(Square(40, 40, 80, 80, 150));
  Drill("50,50,200", "50,50,-100", first, 20, 20);
  PickOutline(40, 40);  // overlapping the first hole
  ASSERT_EQ(Live(geometry::OBJ_3DHOLE).size(), 1u);
  EXPECT_EQ(Get(h->doc().RecordAt(Live(geometry::OBJ_3DHOLE)[0]), f::hole3d::nHole), 1);
  PickOutline(120, 120);  // apart from it
  ASSERT_EQ(Live(geometry::OBJ_3DHOLE).size(), 1u);
  EXPECT_EQ(Get(h->doc().RecordAt(Live(geometry::OBJ_3DHOLE)[0]), f::hole3d::nHole), 2);
}

TEST_F(HoleTest, AnOddLastPlaneGetsNoWall) {
  // A package marked closed holding three floors: walls join the first two.
  std::vector<Loop> floors = {Square(0, 0, 100, 100, 0), Square(0, 0, 100, 100, 50),
                              Square(0, 0, 100, 100, 100)};
  ASSERT_TRUE(PlaceSolid(&h->doc(), GroupOptions{}, floors));
  const int package = Live(geometry::OBJ_PACKAGE).back();
  Select(package);
  const int outline = AddFace(Square(40, 40, 60, 60, 150));
  Drill("50,50,200", "50,50,-100", outline, 40, 50);
  // Looked up again, as the index taken before drilling may no longer hold.
  const int head = Live(geometry::OBJ_PACKAGE).back();
  int holes = 0, walls = 0;
  for (geometry::PrimitiveSpan m :
       geometry::WalkMembers(h->doc().records(), head, h->doc().used_count())) {
    const int type = h->doc().records()[m.index].type();
    // All three floors become faces with holes, so any plain polygon left in the package is a
    // wall.
    holes += type == geometry::OBJ_3DHOLE;
    walls += type == geometry::OBJ_3DPOLY;
  }
  EXPECT_EQ(holes, 3);
  // One wall for each side of the square, between one pair of floors. The third floor is pierced
  // but has no partner to be joined to.
  EXPECT_EQ(walls, 4);
}

TEST_F(HoleTest, RefusedInput) {
  const struct {
    const char* name;
    std::string target;
    bool open;
    bool vertical;  // the outline stands in a plane along the direction
    const char* message;
  } cases[] = {
      {"equal points", "50,50,200", false, false, "基点と目的点が同じです。"},
      {"open outline", "50,50,-100", true, false, "このポリラインは閉じていません。"},
      {"outline along the direction", "50,50,-100", false, true,
       "穴あけ方向と同じ向きのポリゴンは選べません。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    Select(AddFace(Square(0, 0, 200, 200, 0)));
    // The upright loop lies in the plane y = 50, which contains the drilling direction. Seen along
    // that direction it shrinks to a line and encloses nothing to cut out.
    const Loop loop = c.vertical
                          ? Loop{{40, 50, 100}, {60, 50, 100}, {60, 50, 150}, {40, 50, 150}, {40, 50, 100}}
                          : Square(40, 40, 60, 60, 150);
    const int outline = AddFace(loop, !c.open);
    Drill("50,50,200", c.target, outline, 40, 50);
    // Drill types both points and clicks in every case, so for equal points the message must still
    // be the last one after the click.
    EXPECT_EQ(h->last_message(), c.message);
    EXPECT_TRUE(Live(geometry::OBJ_3DHOLE).empty());
  }
}

}  // namespace
}  // namespace commands::model3d

namespace commands::model3d {
namespace {

TEST_F(HoleTest, AFullDrawingEndsTheCommandAndLeavesTheSolidWhole) {
  // Room for the solid and the outline, not for the drilled solid beside.
  h->LimitStore(45);
  // The cube takes 31 records and the outline 5, together 36. Drilled, the solid would need 63:
  // its head, two faces of 11, four sides and four walls of 5 each.
  AddCube();
  const int outline = AddFace(Square(40, 40, 60, 60, 150));
  Drill("50,50,200", "50,50,-100", outline, 40, 50);
  EXPECT_EQ(h->last_message(), "メモリが足りません。コマンドを終了します。");
  EXPECT_EQ(h->app().current_command(), nullptr);
  const std::vector<int> packages = Live(geometry::OBJ_PACKAGE);
  ASSERT_EQ(packages.size(), 1u);
  // The solid must be neither half drilled nor removed: its shell is still closed and the volume
  // is the full 1000000.
  const std::vector<Loop> loops = LoopsOf(h->doc(), packages[0]);
  EXPECT_EQ(testing::SolidFault(loops), "");
  EXPECT_NEAR(Volume(loops), 1000000, 1e-6);
}

}  // namespace
}  // namespace commands::model3d
