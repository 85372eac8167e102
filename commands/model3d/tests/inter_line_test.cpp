// MINTER through the command harness: the lines where selected faces cut
// each other, after the confirming click, in one undo step.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "commands/draw/tests/draw_test_support.h"
#include "commands/model3d/inter_line_command.h"
#include "commands/model3d/model3d_commands.h"
#include "commands/model3d/solid_kit.h"
#include "document/orvane_doc.h"

namespace commands::model3d {
namespace {

using geometry::PrimitiveRecord;
namespace l3 = geometry::fields::line3d;

constexpr int kMakeInterLine = 33273;

class InterLineTest : public ::testing::Test {
 protected:
  InterLineTest() {
    RegisterModel3dCommands();
    h.app().CreateCommands();
    h.app().settings.nUse3d = 2;
  }
  int AddFace(const Loop& corners) {
    std::vector<double> xs, ys, zs;
    for (const Point3d& p : corners) xs.push_back(p.x), ys.push_back(p.y), zs.push_back(p.z);
    xs.push_back(xs[0]), ys.push_back(ys[0]), zs.push_back(zs[0]);
    return h.doc().Add3DPolyline(static_cast<int>(xs.size()), xs.data(), ys.data(), zs.data(), 1);
  }
  // The unit square around the origin at z = 0, and one upright in y = y0
  // turned about z by `turn` degrees.
  int Flat() { return AddFace({{-0.5, -0.5, 0}, {0.5, -0.5, 0}, {0.5, 0.5, 0}, {-0.5, 0.5, 0}}); }
  Loop UprightLoop(double x0, double x1, double y) {
    return {{x0, y, -0.5}, {x1, y, -0.5}, {x1, y, 0.5}, {x0, y, 0.5}};
  }
  int Upright(double y = 0) { return AddFace(UprightLoop(-0.5, 0.5, y)); }
  void Select(int i) {
    h.doc().SetPrimitiveFlags(i, geometry::kFlagSelected, 1);
    h.doc().CountSelected();
  }
  std::vector<const PrimitiveRecord*> Lines() {
    std::vector<const PrimitiveRecord*> found;
    for (const PrimitiveRecord* r : h.Live())
      if (r->type() == geometry::OBJ_3DLINE && !(r->flag() & geometry::kFlagMember))
        found.push_back(r);
    return found;
  }
  static double Length(const PrimitiveRecord* r) {
    return std::hypot(Get(r, l3::x2) - Get(r, l3::x1), Get(r, l3::y2) - Get(r, l3::y1),
                      Get(r, l3::z2) - Get(r, l3::z1));
  }
  // MINTER on the selection, its question answered by a click of that
  // button in the view.
  void Run(int button) {
    ASSERT_TRUE(h.StartMenu(kMakeInterLine));
    EXPECT_EQ(h.frame().prompts.back(), "相貫線を作成します。");
    h.ClickAt(500, 500, button);
  }
  draw::testing::DrawHarness h;
};

TEST_F(InterLineTest, CrossingSquaresGiveOneLineAndUndoTakesItBack) {
  Select(Flat());
  Select(Upright());
  const int steps = h.undo_steps();
  Run(1);
  EXPECT_EQ(h.frame().prompts.front(), "相貫線を作成します。");
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(Length(lines[0]), 1, 1e-12);
  EXPECT_NEAR(Get(lines[0], l3::z1), 0, 1e-12);
  EXPECT_NEAR(Get(lines[0], l3::y1), 0, 1e-12);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  // Without KeepSel the selection is cleared and a new one is asked for.
  EXPECT_EQ(h.doc().selected_count(), 0);
  EXPECT_TRUE(h.Running());
  h.doc().OnEditUndo();
  EXPECT_TRUE(Lines().empty());
}

TEST_F(InterLineTest, TheRightButtonChangesNothing) {
  Select(Flat());
  Select(Upright());
  const int steps = h.undo_steps();
  Run(2);
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(h.undo_steps(), steps);
}

TEST_F(InterLineTest, FacesOfOneBodyAreNeverCutWithEachOther) {
  // Two crossing squares in one body give nothing; a third face outside
  // the body crossing both gives a line with each. With KeepSel each run
  // ends the command and leaves the selection.
  h.app().settings.KeepSel = 1;
  const Loop flat = {{-0.5, -0.5, 0}, {0.5, -0.5, 0}, {0.5, 0.5, 0}, {-0.5, 0.5, 0}};
  const Loop upright = UprightLoop(-0.5, 0.5, 0);
  Piece body;
  body.package = kFacePackage;
  body.faces = {flat, upright};
  for (Loop& f : body.faces) f.push_back(f.front());
  ASSERT_TRUE(PlacePieces(&h.doc(), GroupOptions{}, std::span<const Piece>(&body, 1)));
  int package = -1;
  for (const PrimitiveRecord* r : h.Live())
    if (r->type() == geometry::OBJ_PACKAGE) package = static_cast<int>(r - h.doc().records());
  ASSERT_GE(package, 0);
  Select(package);
  Run(1);
  EXPECT_TRUE(Lines().empty());
  EXPECT_FALSE(h.Running());
  // A face crossing the body's two faces: upright in x = 0.2.
  Select(AddFace({{0.2, -1, -1}, {0.2, 1, -1}, {0.2, 1, 1}, {0.2, -1, 1}}));
  Run(1);
  EXPECT_EQ(Lines().size(), 2u);
}

TEST_F(InterLineTest, ContactComesFromTheSettings) {
  const int floor = AddFace({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
  const int wall = AddFace({{-0.5, 0, 0}, {0.5, 0, 0}, {0.5, 0, 1}, {-0.5, 0, 1}});
  h.app().settings.KeepSel = 1;
  Select(floor);
  Select(wall);
  Run(1);
  EXPECT_TRUE(Lines().empty());
  h.profile().WriteInt("MakeInterLine", "bContact", 1);
  Run(1);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(Length(lines[0]), 1, 1e-12);
  // With KeepSel the faces stay selected and the command ends; the
  // settings are written back.
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(h.doc().selected_count(), 2);
  EXPECT_EQ(h.profile().GetInt("MakeInterLine", "bContact", 0), 1);
  EXPECT_EQ(h.app().GetProfileDouble("MakeInterLine", "Roff", 0), 1e-06);
}

TEST_F(InterLineTest, NothingUsableChangesNothing) {
  // (The line lies away from the click that answers the question.)
  Select(h.doc().AddLine(2000, 2000, 2100, 2000, 0, 0));
  Select(Flat());
  const int steps = h.undo_steps();
  Run(1);
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(h.undo_steps(), steps);
  EXPECT_EQ(h.doc().selected_count(), 0);
}

// When the drawing fills up, the lines added so far belong to the step,
// the memory message is shown and undo takes them back.
TEST_F(InterLineTest, AFullDrawingKeepsItsLinesUndoableAndSaysSo) {
  h.LimitStore(400);
  Select(Flat());
  for (int k = 0; k < 12; ++k) Select(Upright(-0.45 + 0.08 * k));
  // Room for five more records.
  while (h.doc().used_count() + 1006 < h.doc().capacity()) h.doc().AddLine(0, 0, 1, 0, 0, 0);
  Run(1);
  const std::size_t made = Lines().size();
  EXPECT_GT(made, 0u);
  EXPECT_LT(made, 12u);
  EXPECT_EQ(h.last_message(), "メモリが足りません。コマンドを終了します。");
  EXPECT_FALSE(h.Running());
  h.doc().OnEditUndo();
  EXPECT_TRUE(Lines().empty());
}

}  // namespace
}  // namespace commands::model3d

