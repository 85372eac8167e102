/*
 * Tests the 3D wall at two levels: first the pure geometry that turns a base line into pieces of
 * faces, then the command that collects the points and writes the records. The geometry tests call
 * the functions directly and examine the faces for closed solids and exact corners. The command
 * tests store profile values, start the command through its menu and dialog, click points, and
 * then finish or close from the list menu. Profile values have to be written before the start,
 * because the settings under test are in place by the time the dialog is accepted.
 */
#include "commands/arch/wall3d_command.h"

#include <gtest/gtest.h>

#include <cmath>

#include "commands/arch/arch_commands.h"
#include "commands/draw/tests/draw_test_support.h"
#include "commands/model3d/tests/solid_checks.h"

namespace commands::arch {
namespace {

using model3d::testing::FaceAt;
using model3d::testing::PackageFaces;
using model3d::testing::SolidFault;

constexpr int kWall3D = 33093;

// Compares each coordinate within 1e-9, because mitre corners are calculated and may differ from
// the round numbers in the last digits.
bool Has(const Loop& face, Point3d p) {
  for (const Point3d& q : face)
    if (std::fabs(q.x - p.x) < 1e-9 && std::fabs(q.y - p.y) < 1e-9 && std::fabs(q.z - p.z) < 1e-9)
      return true;
  return false;
}

// Joins the faces of all pieces into one list, so that a wall can be examined as a single body.
std::vector<Loop> AllFaces(const std::vector<Piece>& pieces) {
  std::vector<Loop> faces;
  for (const Piece& p : pieces) faces.insert(faces.end(), p.faces.begin(), p.faces.end());
  return faces;
}

// Two legs of 1000 meeting at a right angle, turning left. The geometry and command tests share
// it.
const std::vector<Point3d> kCorner = {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}};

TEST(Wall3DGeometry, MitreAtTheInnerCorner) {
  Point2d right, left;
  ASSERT_TRUE(CalcMitreCorners(200, {0, 0}, {1000, 0}, {1000, 1000}, &right, &left));
  // With width 200 each side lies 100 from the base line. The left sides y = 100 and x = 900 meet
  // at (900, 100), the right sides y = -100 and x = 1100 at (1100, -100).
  EXPECT_NEAR(left.x, 900, 1e-9);
  EXPECT_NEAR(left.y, 100, 1e-9);
  EXPECT_NEAR(right.x, 1100, 1e-9);
  EXPECT_NEAR(right.y, -100, 1e-9);
  // The first two points coincide, so the first segment has no direction and no mitre can be
  // formed.
  EXPECT_FALSE(CalcMitreCorners(200, {0, 0}, {0, 0}, {1, 1}, &right, &left));
}

TEST(Wall3DGeometry, BoxesCloseAndFaceOutwards) {
  struct Case {
    bool closed, each;
    double h;
    std::size_t pieces, faces;
  };
  // A box on its own has six faces, so separate packages give 2 * 6 = 12 and 3 * 6 = 18. In one
  // package the faces at the joints are dropped: four per segment remain, plus two caps on an open
  // wall, giving 8 + 2 = 10 and 3 * 4 = 12.
  const Case cases[] = {
      {false, false, 1000, 1, 10},   // two boxes, a start and an end cap
      {false, true, 1000, 2, 12},
      {false, false, -1000, 1, 10},  // below the base line
      {true, false, 1000, 1, 12},    // three boxes without caps
      {true, true, -500, 3, 18},
  };
  for (const Case& c : cases) {
    const auto pieces = WallPieces(kCorner, {c.h, 200, c.closed, c.each});
    ASSERT_TRUE(pieces.has_value());
    EXPECT_EQ(pieces->size(), c.pieces);
    const std::vector<Loop> faces = AllFaces(*pieces);
    EXPECT_EQ(faces.size(), c.faces);
    for (const Piece& p : *pieces) EXPECT_EQ(p.package, model3d::kSolidPackage);
    // Separate pieces must each be a closed solid. In a single package the segments have no faces
    // between them, so only the whole list can close.
    if (c.each) {
      for (const Piece& p : *pieces) EXPECT_EQ(SolidFault(p.faces), "") << c.closed << c.h;
    } else if (c.closed) {
      // A closed wall of one package is a ring: every edge pairs up.
      EXPECT_EQ(SolidFault(faces), "");
    } else {
      EXPECT_EQ(SolidFault(faces), "") << c.h;
    }
  }
  // The mitre corners are on the faces.
  const auto open = WallPieces(kCorner, {1000, 200, false, false});
  bool left = false, right = false;
  for (const Loop& f : AllFaces(*open)) {
    left = left || Has(f, {900, 100, 0});
    right = right || Has(f, {1100, -100, 0});
  }
  EXPECT_TRUE(left);
  EXPECT_TRUE(right);
}

TEST(Wall3DGeometry, ThinFlatAndPlainWalls) {
  // Width 0 leaves one upright face per segment, kept together in a face package. With a package
  // per segment requested, a lone face gets package 0 instead.
  const auto thin = WallPieces(kCorner, {1000, 0, false, false});
  ASSERT_EQ(thin->size(), 1u);
  EXPECT_EQ((*thin)[0].package, model3d::kFacePackage);
  EXPECT_EQ((*thin)[0].faces.size(), 2u);
  const auto thin_each = WallPieces(kCorner, {1000, 0, false, true});
  EXPECT_EQ((*thin_each)[0].package, 0);
  // Height 0 leaves one flat face per segment, again without a package.
  const auto flat = WallPieces(kCorner, {0, 200, false, true});
  ASSERT_EQ(flat->size(), 2u);
  EXPECT_EQ((*flat)[0].package, 0);
  EXPECT_EQ((*flat)[0].faces.size(), 1u);
  // With neither height nor width just the path remains: one piece holding the three points, even
  // though separate packages were asked for.
  const auto plain = WallPieces(kCorner, {0, 0, false, true});
  ASSERT_EQ(plain->size(), 1u);
  EXPECT_EQ((*plain)[0].face_flag, 0);
  EXPECT_EQ((*plain)[0].faces[0].size(), 3u);
  // A segment of no length in the plane fails; a closing one is left out.
  EXPECT_FALSE(WallPieces({{0, 0, 0}, {0, 0, 500}, {1000, 0, 0}}, {1000, 200, false, true}));
  // The last point lies 300 above the first, so the closing segment would have no length in plan.
  // The three other segments still give three pieces.
  const auto closing =
      WallPieces({{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 0, 300}}, {1000, 200, true, true});
  ASSERT_TRUE(closing.has_value());
  EXPECT_EQ(closing->size(), 3u);
}

class Wall3DCommandTest : public ::testing::Test {
 protected:
  Wall3DCommandTest() {
    RegisterArchCommands();
    h.app().CreateCommands();
    h.app().settings.nUse3d = 2;
  }
  // Null when no command runs or a different one does, so it also serves to test that the start
  // succeeded.
  CWall3D* Command() { return dynamic_cast<CWall3D*>(h.app().current_command()); }
  // Returns nothing because the ASSERT macros need a void function. Such a failure leaves only
  // this helper, so the calling test goes on.
  void Start(int each_package) {
    h.profile().WriteInt("Wall3D", "bEachPackage", each_package);
    ASSERT_TRUE(h.StartMenu(kWall3D));
    h.DialogOk();
    ASSERT_NE(Command(), nullptr);
  }
  void Corner() {
    for (const Point3d& p : kCorner) h.ClickAt(p.x, p.y);
  }
  draw::testing::DrawHarness h;
};

TEST_F(Wall3DCommandTest, FinishFromTheMenuBuildsOnePackage) {
  Start(0);
  // The record count before drawing is also the index of the first new record.
  const int at = h.records();
  Corner();
  EXPECT_EQ(Command()->points().size(), 3u);
  EXPECT_FALSE(Command()->outline().empty());
  h.ClickAt(0, 0, 2);
  ASSERT_FALSE(h.frame().list_menus.empty());
  EXPECT_EQ(h.frame().list_menus.back().items,
            "継続\n一つ戻る\n-\nやり直し\n-\n図形を閉じる\n作図終了\n");
  h.PickListItem(CWall3D::kMenuFinish);
  ASSERT_GT(h.records(), at);
  EXPECT_EQ(h.doc().RecordAt(at)->type(), geometry::OBJ_PACKAGE);
  EXPECT_EQ(h.doc().RecordAt(at)->bytes[17], model3d::kSolidPackage);
  // The package's record count spans everything added, which shows that one package holds the
  // whole wall.
  EXPECT_EQ(h.doc().RecordAt(at)->nrec(), h.records() - at);
  EXPECT_EQ(SolidFault(PackageFaces(h.doc(), at)), "");
  EXPECT_EQ(Command()->step(), 0);
  EXPECT_TRUE(Command()->points().empty());
}

TEST_F(Wall3DCommandTest, ClosingNeedsThreePointsAndUndoStepsBack) {
  Start(1);
  h.ClickAt(0, 0);
  h.ClickAt(1000, 0);
  const int beeps = h.beeps();
  h.ClickAt(0, 0, 2);
  h.PickListItem(CWall3D::kMenuClose);
  // With two points the close is refused by a beep and the points stay, so the same wall can be
  // continued below.
  EXPECT_GT(h.beeps(), beeps);
  EXPECT_EQ(Command()->points().size(), 2u);
  EXPECT_EQ(Command()->OnUndo(0), 1);
  EXPECT_EQ(Command()->points().size(), 1u);
  h.ClickAt(1000, 0);
  h.ClickAt(1000, 1000);
  const int at = h.records();
  h.ClickAt(0, 0, 2);
  h.PickListItem(CWall3D::kMenuClose);
  // Three boxes, one package each.
  int packages = 0;
  // Adding nrec() jumps over the records belonging to a package and lands on the next one.
  for (int i = at; i < h.records(); i += h.doc().RecordAt(i)->nrec()) {
    EXPECT_EQ(h.doc().RecordAt(i)->type(), geometry::OBJ_PACKAGE);
    EXPECT_EQ(SolidFault(PackageFaces(h.doc(), i)), "");
    ++packages;
  }
  EXPECT_EQ(packages, 3);
}

TEST_F(Wall3DCommandTest, TopPointGivesTheHeightAndUndoThereBeeps) {
  h.profile().WriteInt("Wall3D", "bHeightCheck", 0);
  Start(0);
  Corner();
  h.ClickAt(0, 0, 2);
  h.PickListItem(CWall3D::kMenuFinish);
  // With bHeightCheck off, finishing does not build yet: the command waits at step 2 for a point
  // that sets the height.
  EXPECT_EQ(Command()->step(), 2);
  const int beeps = h.beeps();
  // Undo returns 1 here just as it does when it removes a point; only the beep tells the two
  // apart.
  EXPECT_EQ(Command()->OnUndo(0), 1);
  EXPECT_GT(h.beeps(), beeps);
  const int at = h.records();
  // The base lies at z = 0, so a typed z of 1500 puts the top of the wall at 1500.
  h.Type("0,0,1500");
  ASSERT_GT(h.records(), at);
  double top = 0;
  for (const Loop& f : PackageFaces(h.doc(), at))
    for (const Point3d& p : f) top = std::max(top, p.z);
  EXPECT_EQ(top, 1500);
}

TEST_F(Wall3DCommandTest, RubberBandShowsTheHeightOnlyWhenTheViewSeesIt) {
  Start(1);
  h.ClickAt(0, 0);
  h.MoveTo(500, 0);
  EXPECT_EQ(Command()->request().rubber_count, 1);  // the plan looks along the normal
  // Moving the eye off the vertical makes the height visible, so the band grows from one line to
  // four. For the second segment it has three.
  h.view().eye = {-1000, -2000, 1500};
  h.MoveTo(600, 0);
  EXPECT_EQ(Command()->request().rubber_count, 4);
  h.ClickAt(600, 0);
  h.MoveTo(600, 400);
  EXPECT_EQ(Command()->request().rubber_count, 3);
}

TEST_F(Wall3DCommandTest, PointOnTheLastInThePlaneIsRefused) {
  Start(1);
  h.ClickAt(0, 0);
  const int beeps = h.beeps();
  // Differs from the last point in z only, so the segment would have no length in plan.
  h.Type("0,0,500");
  EXPECT_GT(h.beeps(), beeps);
  EXPECT_EQ(Command()->points().size(), 1u);
}

TEST_F(Wall3DCommandTest, WidthZeroHeightZeroGivesA3DPolyline) {
  h.profile().WriteString("Wall3D", "Width", "0");
  h.profile().WriteString("Wall3D", "Height", "0");
  Start(1);
  const int at = h.records();
  Corner();
  h.ClickAt(0, 0, 2);
  h.PickListItem(CWall3D::kMenuFinish);
  // One record for each of the three points and no package around them.
  ASSERT_EQ(h.records() - at, 3);
  EXPECT_EQ(h.doc().RecordAt(at)->type(), geometry::OBJ_3DPOLY);
  EXPECT_EQ(h.doc().RecordAt(at)->bytes[17], 0);
}

TEST_F(Wall3DCommandTest, FullDrawingLeavesNoTrace) {
  h.LimitStore(40);
  Start(0);
  const int at = h.records();
  // Both counts are compared afterwards: the record count would show leftover storage, the live
  // count figures that were added or removed.
  const int live = h.doc().live_count();
  Corner();
  h.ClickAt(0, 0, 2);
  h.PickListItem(CWall3D::kMenuFinish);
  EXPECT_EQ(h.records(), at);
  EXPECT_EQ(h.doc().live_count(), live);
  EXPECT_EQ(h.last_message(), "メモリが足りません。コマンドを終了します。");
  EXPECT_EQ(h.app().current_command(), nullptr);
}

}  // namespace
}  // namespace commands::arch
