// MAKEHOLE through the command harness: coplanar closed loops joined into
// one face with holes after the confirming click, in one undo step.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "commands/draw/tests/draw_test_support.h"
#include "commands/model3d/make_hole_command.h"
#include "commands/model3d/model3d_commands.h"
#include "commands/model3d/tests/solid_checks.h"
#include "document/orvane_doc.h"
#include "geometry/polygon_normals.h"

namespace commands::model3d {
namespace {

using geometry::PrimitiveRecord;

// Adds closed loops to a drawing, selects them, starts the command and reads the resulting face
// back from the live records. The confirming click is queued before the menu command is started,
// so Run returns with the question already answered. Loops drawn as 3D polylines disappear into
// the face when used and stay as polygons when dropped, so a test can count both sides. Direction
// is judged by the sign of Nz, which must be opposite for the outer loop and its hole.
constexpr int kMakeHole = 33152;

// A square from (x, y) of side s at height z, counter-clockwise seen from
// above (or clockwise with `reversed`).
Loop Square(double x, double y, double s, double z = 0, bool reversed = false) {
  // The first corner is not repeated at the end; AddLoop closes the loop. Reversing changes the
  // direction and also the corner the loop starts from, here (x, y + s).
  Loop l = {{x, y, z}, {x + s, y, z}, {x + s, y + s, z}, {x, y + s, z}};
  if (reversed) std::reverse(l.begin(), l.end());
  return l;
}

class MakeHoleTest : public ::testing::Test {
 protected:
  MakeHoleTest() {
    RegisterModel3dCommands();
    h.app().CreateCommands();
    h.app().settings.nUse3d = 2;
  }
  // Adds the first corner again as last point, so a square goes in with 5 points, and returns the
  // index of the new polygon.
  int AddLoop(const Loop& corners) {
    std::vector<double> xs, ys, zs;
    for (const Point3d& p : corners) xs.push_back(p.x), ys.push_back(p.y), zs.push_back(p.z);
    xs.push_back(xs[0]), ys.push_back(ys[0]), zs.push_back(zs[0]);
    return h.doc().Add3DPolyline(static_cast<int>(xs.size()), xs.data(), ys.data(), zs.data(), 1);
  }
  void Select(int i) {
    h.doc().SetPrimitiveFlags(i, geometry::kFlagSelected, 1);
    h.doc().CountSelected();
  }
  std::vector<int> LiveOf(std::uint8_t type) {
    std::vector<int> found;
    for (const PrimitiveRecord* r : h.Live())
      if (r->type() == type) found.push_back(static_cast<int>(r - h.doc().records()));
    return found;
  }
  void Run(int button) {
    // Queued first, because the question comes up while StartMenu is running.
    h.QueueClickAt(500, 500, button);
    ASSERT_TRUE(h.StartMenu(kMakeHole));
  }
  // The loops of the one face with holes, its hole count in `holes`.
  std::vector<Loop> FaceLoops(int* holes) {
    // Without exactly one face this returns no loops and leaves `holes` alone, so a caller that
    // set it to -1 sees that nothing was read.
    const std::vector<int> faces = LiveOf(geometry::OBJ_3DHOLE);
    EXPECT_EQ(faces.size(), 1u);
    if (faces.size() != 1) return {};
    const PrimitiveRecord* head = h.doc().RecordAt(faces[0]);
    *holes = Get(head, geometry::fields::hole3d::nHole);
    // The range starts after the head and ends one past the last record of the face.
    return testing::ShellLoops(h.doc(), faces[0] + 1, faces[0] + head->nrec());
  }
  // Twice the signed area in plan, positive for counter-clockwise. It takes the edges between
  // neighbouring points and adds no closing edge, so the loop has to repeat its first point.
  static double Nz(const Loop& l) {
    double nz = 0;
    for (std::size_t i = 0; i + 1 < l.size(); ++i) nz += l[i].x * l[i + 1].y - l[i + 1].x * l[i].y;
    return nz;
  }
  draw::testing::DrawHarness h;
};

TEST_F(MakeHoleTest, ConcentricSquaresGiveAFaceWithItsHoleTurnedAgainstIt) {
  // The inner square is added and selected first: which loop is the outer one must not follow from
  // the order of the drawing.
  const int inner = AddLoop(Square(1, 1, 1));
  const int outer = AddLoop(Square(0, 0, 3));
  Select(inner);
  Select(outer);
  const int steps = h.undo_steps();
  Run(1);
  EXPECT_EQ(h.frame().prompts.front(), "穴ポリゴンに変換します。");
  EXPECT_EQ(h.undo_steps(), steps + 1);
  int holes = -1;
  const std::vector<Loop> loops = FaceLoops(&holes);
  EXPECT_EQ(holes, 1);
  ASSERT_EQ(loops.size(), 2u);
  // Nz doubles the area: 2 x 3 x 3 = 18 for the outer square and 2 x 1 x 1 = 2 for the inner one,
  // negative because its direction is turned.
  EXPECT_NEAR(Nz(loops[0]), 18, 1e-9);   // the outer loop first, as drawn
  EXPECT_NEAR(Nz(loops[1]), -2, 1e-9);   // the hole reversed
  EXPECT_TRUE(LiveOf(geometry::OBJ_3DPOLY).empty());
  // One undo has to take away the face and return both loops together.
  h.doc().OnEditUndo();
  EXPECT_TRUE(LiveOf(geometry::OBJ_3DHOLE).empty());
  EXPECT_EQ(LiveOf(geometry::OBJ_3DPOLY).size(), 2u);
}

TEST_F(MakeHoleTest, AFlatCircleInsideAFlatPolylineBecomesTheHole) {
  const double xs[5] = {0, 10, 10, 0, 0}, ys[5] = {0, 0, 10, 10, 0};
  PrimitiveRecord poly[5];
  const int n = h.doc().MakePolyline(poly, 5, xs, ys, 0, 1, 0, 0, 0);
  Select(h.doc().AddPrimitive(n, poly));
  Select(h.doc().AddCircle(5, 5, 2, 0, 0));
  // The text is selected as well but has no outline; it must neither stop the conversion nor be
  // used up by it.
  Select(h.doc().AddText("x", 20, 20, 0));
  Run(1);
  int holes = -1;
  const std::vector<Loop> loops = FaceLoops(&holes);
  EXPECT_EQ(holes, 1);
  ASSERT_EQ(loops.size(), 2u);
  EXPECT_NEAR(Nz(loops[0]), 200, 1e-9);
  EXPECT_LT(Nz(loops[1]), 0);
  // The circle turns into a polygon whose corners lie on it, at distance 2 from its centre (5, 5).
  for (const Point3d& p : loops[1]) EXPECT_NEAR(std::hypot(p.x - 5, p.y - 5), 2, 1e-9);
  // The outlines are gone; the text stays.
  EXPECT_TRUE(LiveOf(geometry::OBJ_POLYLINE).empty());
  EXPECT_TRUE(LiveOf(geometry::OBJ_CIRCLE).empty());
  EXPECT_EQ(LiveOf(geometry::OBJ_TEXT).size(), 1u);
}

// Which candidate loops become holes: the outer loop is the 10 x 10 square
// at z = 0; the others are tried in the order given.
TEST_F(MakeHoleTest, CandidateLoopsAreKeptOrDropped) {
  // A dropped candidate stays in the drawing as a polygon. With two crossing squares, 1 to 4 and 2
  // to 5, the first becomes the hole and the second is left, hence 1 and 1. The touching triangle
  // has its corner (0, 5) on the edge x = 0 of the outer square, and the one partly outside
  // reaches from 8 to 12. A hole count of -1 stands for no face at all.
  struct Case {
    const char* name;
    std::vector<Loop> candidates;
    int holes;
    int loops_left;  // 3D polygons left standing
  } cases[] = {
      {"same plane", {Square(1, 1, 2)}, 1, 0},
      {"same plane, drawn the other way", {Square(1, 1, 2, 0, true)}, 1, 0},
      {"parallel plane at another height", {Square(1, 1, 2, 5)}, 0, 1},
      {"not parallel", {{{1, 1, 0}, {3, 1, 0}, {3, 1, 2}, {1, 1, 2}}}, 0, 1},
      {"touching the outer loop at a point", {{{0, 5, 0}, {2, 4, 0}, {2, 6, 0}}}, 0, 1},
      {"partly outside", {Square(8, 8, 4)}, 0, 1},
      {"two crossing: the later goes", {Square(1, 1, 3), Square(2, 2, 3)}, 1, 1},
      {"two apart", {Square(1, 1, 2), Square(5, 5, 2)}, 2, 0},
      // Too few loops are left: nothing is built.
      {"fewer than three vertices", {{{1, 1, 0}, {2, 2, 0}}}, -1, 2},
  };
  h.app().settings.KeepSel = 1;  // each run ends the command
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the drawing between cases, or loops left by one case would be counted in the next.
    h.doc().InitDrawingData(2000);
    Select(AddLoop(Square(0, 0, 10)));
    for (const Loop& l : c.candidates) Select(AddLoop(l));
    Run(1);
    // FaceLoops expects one face, so the case without a face has to be kept away from it.
    if (c.holes < 0) {
      EXPECT_TRUE(LiveOf(geometry::OBJ_3DHOLE).empty());
    } else {
      int holes = -1;
      FaceLoops(&holes);
      EXPECT_EQ(holes, c.holes);
    }
    EXPECT_EQ(static_cast<int>(LiveOf(geometry::OBJ_3DPOLY).size()), c.loops_left);
  }
}

TEST_F(MakeHoleTest, TheRightButtonChangesNothing) {
  Select(AddLoop(Square(1, 1, 1)));
  Select(AddLoop(Square(0, 0, 3)));
  const int steps = h.undo_steps();
  Run(2);
  EXPECT_EQ(h.undo_steps(), steps);
  EXPECT_TRUE(LiveOf(geometry::OBJ_3DHOLE).empty());
  EXPECT_EQ(LiveOf(geometry::OBJ_3DPOLY).size(), 2u);
}

TEST_F(MakeHoleTest, AFaceTheDrawingCannotTakeLeavesTheLoopsAsTheyWere) {
  // A small store, filled up with lines after the loops are in. The face would take 11 records, a
  // head and two loops of 5, and the filling goes on until that no longer fits.
  h.LimitStore(40);
  Select(AddLoop(Square(1, 1, 1)));
  Select(AddLoop(Square(0, 0, 3)));
  while (h.doc().used_count() + 1011 < h.doc().capacity()) h.doc().AddLine(0, 0, 1, 0, 0, 0);
  Run(1);
  EXPECT_EQ(h.last_message(), "メモリが足りません。コマンドを終了します。");
  EXPECT_FALSE(h.Running());
  // The loops may be removed only once the face has found its place; here both are still there.
  EXPECT_TRUE(LiveOf(geometry::OBJ_3DHOLE).empty());
  EXPECT_EQ(LiveOf(geometry::OBJ_3DPOLY).size(), 2u);
}

TEST_F(MakeHoleTest, KeepSelLeavesTheFaceSelectedAndEnds) {
  h.app().settings.KeepSel = 1;
  Select(AddLoop(Square(1, 1, 1)));
  Select(AddLoop(Square(0, 0, 3)));
  Run(1);
  EXPECT_FALSE(h.Running());
  const std::vector<int> faces = LiveOf(geometry::OBJ_3DHOLE);
  ASSERT_EQ(faces.size(), 1u);
  EXPECT_NE(h.doc().RecordAt(faces[0])->flag() & geometry::kFlagSelected, 0);
  // The count is 1, not 3: the two selected loops are gone and the face has taken over the
  // selection.
  EXPECT_EQ(h.doc().selected_count(), 1);
}

}  // namespace
}  // namespace commands::model3d
