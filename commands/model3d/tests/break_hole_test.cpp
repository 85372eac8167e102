// BREAKHOLE through the command harness: faces with holes broken into plain
// faces after the confirming click, in one undo step.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "commands/draw/tests/draw_test_support.h"
#include "commands/model3d/break_hole_command.h"
#include "commands/model3d/model3d_commands.h"
#include "commands/model3d/tests/solid_checks.h"
#include "document/orvane_doc.h"
#include "geometry/polygon_normals.h"

namespace commands::model3d {
namespace {

using geometry::PrimitiveRecord;

constexpr int kBreakHole = 33153;

// Compares exactly, without a tolerance, and point by point from index 0, so a loop that is
// reversed or starts at another corner counts as different. The size check comes first because the
// loop indexes b up to a's size.
bool Same(const Loop& a, const Loop& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].z != b[i].z) return false;
  return true;
}

// Each test gets its own harness and drawing. The constructor registers and creates the commands,
// so StartMenu in Run has something to start.
class BreakHoleTest : public ::testing::Test {
 protected:
  BreakHoleTest() {
    RegisterModel3dCommands();
    h.app().CreateCommands();
    h.app().settings.nUse3d = 2;
  }
  void Select(int i) {
    h.doc().SetPrimitiveFlags(i, geometry::kFlagSelected, 1);
    h.doc().CountSelected();
  }
  // Returns record indices, not pointers: subtracting the start of the store turns each live
  // record into the number that RecordAt takes. The order is that of h.Live(), which the first
  // test relies on to find the outline before the holes.
  std::vector<int> LiveOf(std::uint8_t type) {
    std::vector<int> found;
    for (const PrimitiveRecord* r : h.Live())
      if (r->type() == type) found.push_back(static_cast<int>(r - h.doc().records()));
    return found;
  }
  // A square face 0..300 with two square holes, all at z.
  int AddFaceWithTwoHoles(double z) {
    // Each loop repeats its first point as the fifth. The outline runs counter-clockwise, (0,0) to
    // (300,0) to (300,300), while the holes run clockwise, (50,50) to (50,100) to (100,100). That
    // difference is why broken-out holes are expected reversed.
    const std::vector<std::vector<double>> loops[3] = {
        {{0, 300, 300, 0, 0}, {0, 0, 300, 300, 0}},
        {{50, 50, 100, 100, 50}, {50, 100, 100, 50, 50}},
        {{200, 200, 250, 250, 200}, {50, 100, 100, 50, 50}},
    };
    std::vector<PrimitiveRecord> face(1, geometry::ZeroRecord());
    h.doc().GetCurrentAttributes(face.data());
    face[0].set_type(geometry::OBJ_3DHOLE);
    Set(face.data(), geometry::fields::hole3d::nHole, std::uint16_t{2});
    const double zs[5] = {z, z, z, z, z};
    for (const auto& loop : loops) {
      // There is room for six records but only the n that were made are appended, as the spare
      // ones would otherwise be counted into the face.
      std::vector<PrimitiveRecord> run(6);
      const int n = h.doc().Make3DPolyline(run.data(), 5, loop[0].data(), loop[1].data(), zs, 1);
      face.insert(face.end(), run.begin(), run.begin() + n);
    }
    // The head's count can be set only once the loops are in. It includes the head itself: 1 + 3 *
    // 5 = 16 records.
    face[0].set_nrec(static_cast<std::uint16_t>(face.size()));
    return h.doc().AddPrimitive(static_cast<int>(face.size()), face.data());
  }
  // Starts the command on the selection; the click answers the question.
  void Run(int button) {
    // The click has to be queued first, because the command asks its question and takes the answer
    // inside StartMenu. The ASSERT leaves only Run, not the calling test.
    h.QueueClickAt(500, 500, button);
    ASSERT_TRUE(h.StartMenu(kBreakHole));
  }
  draw::testing::DrawHarness h;
};

TEST_F(BreakHoleTest, TwoHolesGiveThreeFacesAndUndoBringsTheFaceBack) {
  const int face = AddFaceWithTwoHoles(10);
  // The loops are read before the command runs, since it replaces the face. Behind the head each
  // loop takes five records, so they begin at offsets 1, 6 and 11.
  const Loop outline = testing::FaceAt(h.doc(), face + 1);
  const Loop hole1 = testing::FaceAt(h.doc(), face + 6);
  const Loop hole2 = testing::FaceAt(h.doc(), face + 11);
  Select(face);
  const int steps = h.undo_steps();
  Run(1);
  EXPECT_NE(std::find(h.frame().prompts.begin(), h.frame().prompts.end(),
                      "穴ポリゴンを通常のポリゴンに分解します。"),
            h.frame().prompts.end());
  EXPECT_EQ(h.undo_steps(), steps + 1);
  EXPECT_TRUE(LiveOf(geometry::OBJ_3DHOLE).empty());
  const std::vector<int> faces = LiveOf(geometry::OBJ_3DPOLY);
  ASSERT_EQ(faces.size(), 3u);
  EXPECT_TRUE(Same(testing::FaceAt(h.doc(), faces[0]), outline));
  // A hole's points must come back in the opposite order, beginning with its last one, which turns
  // the clockwise hole into a counter-clockwise face.
  const Loop reversed1(hole1.rbegin(), hole1.rend()), reversed2(hole2.rbegin(), hole2.rend());
  EXPECT_TRUE(Same(testing::FaceAt(h.doc(), faces[1]), reversed1));
  EXPECT_TRUE(Same(testing::FaceAt(h.doc(), faces[2]), reversed2));
  // Every face now runs counter-clockwise seen from above.
  for (int f : faces) {
    double nx = 0, ny = 0, nz = 0;
    // A hole face left in its clockwise order would give a negative nz here.
    geometry::CalcPolylineNormal(h.doc().RecordAt(f), 5, &nx, &ny, &nz);
    EXPECT_GT(nz, 0);
    EXPECT_EQ(h.doc().RecordAt(f)->flag() & geometry::kFlagSelected, 0);
  }
  h.doc().OnEditUndo();
  EXPECT_EQ(LiveOf(geometry::OBJ_3DHOLE).size(), 1u);
  EXPECT_TRUE(LiveOf(geometry::OBJ_3DPOLY).empty());
}

TEST_F(BreakHoleTest, OnlyFacesWithHolesChangeAndTheRestLeavesTheSelection) {
  const int line = h.doc().AddLine(0, 0, 100, 0, 0, 0);
  Select(line);
  // Select adds to the selection, so the plain line and the face are both selected when the
  // command starts.
  Select(AddFaceWithTwoHoles(0));
  Run(1);
  EXPECT_EQ(LiveOf(geometry::OBJ_3DPOLY).size(), 3u);
  const std::vector<int> lines = LiveOf(geometry::OBJ_LINE);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(h.doc().RecordAt(lines[0])->flag() & geometry::kFlagSelected, 0);
  EXPECT_EQ(h.doc().selected_count(), 0);
}

TEST_F(BreakHoleTest, TheRightButtonChangesNothing) {
  Select(AddFaceWithTwoHoles(0));
  // An equal count afterwards shows that not even an empty undo step was opened.
  const int steps = h.undo_steps();
  Run(2);
  EXPECT_EQ(h.undo_steps(), steps);
  EXPECT_EQ(LiveOf(geometry::OBJ_3DHOLE).size(), 1u);
  EXPECT_TRUE(LiveOf(geometry::OBJ_3DPOLY).empty());
}

TEST_F(BreakHoleTest, KeepSelLeavesTheNewFacesSelectedAndEnds) {
  h.app().settings.KeepSel = 1;
  Select(AddFaceWithTwoHoles(0));
  Run(1);
  // With KeepSel the command ends here instead of waiting for another selection.
  EXPECT_EQ(h.app().current_command(), nullptr);
  const std::vector<int> faces = LiveOf(geometry::OBJ_3DPOLY);
  ASSERT_EQ(faces.size(), 3u);
  for (int f : faces) EXPECT_NE(h.doc().RecordAt(f)->flag() & geometry::kFlagSelected, 0);
  // The count is checked apart from the flags because setting a flag does not refresh it: Select
  // has to call CountSelected for that.
  EXPECT_EQ(h.doc().selected_count(), 3);
}

TEST_F(BreakHoleTest, NoFaceWithHolesChangesNothing) {
  Select(h.doc().AddLine(0, 0, 100, 0, 0, 0));
  const int steps = h.undo_steps();
  // Even with the confirming button queued no undo step may appear, yet the unsuitable line still
  // leaves the selection.
  Run(1);
  EXPECT_EQ(h.undo_steps(), steps);
  EXPECT_EQ(LiveOf(geometry::OBJ_LINE).size(), 1u);
  EXPECT_EQ(h.doc().selected_count(), 0);
}

}  // namespace
}  // namespace commands::model3d
