// MOVE3D through the harness: start modes, the offset rule by projection,
// typed offsets, the drag preview and its Ctrl turns, moves into a drawing
// of another scale factor, and the failures that leave both drawings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "commands/draw/tests/draw_test_support.h"
#include "commands/model3d/model3d_commands.h"
#include "commands/model3d/move3d_command.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"

namespace commands::model3d {
namespace {

using command::Point3d;
using geometry::PrimitiveRecord;
namespace line3d = geometry::fields::line3d;

constexpr int kMove3D = 33146;

// The pointers lead into the document's own record store, in walk order. Take the list again after
// a step that changes the drawing, as the tests do, instead of keeping an old one.
std::vector<const PrimitiveRecord*> Lines3D(const document::COrvaneDoc& doc) {
  std::vector<const PrimitiveRecord*> v;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count()))
    if (doc.records()[p.index].type() == geometry::OBJ_3DLINE) v.push_back(doc.records() + p.index);
  return v;
}

Point3d Start(const PrimitiveRecord* r) {
  return {Get(r, line3d::x1), Get(r, line3d::y1), Get(r, line3d::z1)};
}
Point3d End(const PrimitiveRecord* r) {
  return {Get(r, line3d::x2), Get(r, line3d::y2), Get(r, line3d::z2)};
}

// GoogleTest builds this fixture afresh for each TEST_F, so a test starts with its own harness,
// drawings and profile. Rounds of a loop inside one test share them, which is why the looping
// tests that move lines call InitDrawingData and write their profile values again in every round.
class Move3DTest : public ::testing::Test {
 protected:
  // The commands are registered before CreateCommands, so that MOVE3D is among those created. The
  // second drawing is set up here too, because the tests that move across windows read its records
  // and undo count at once.
  Move3DTest() {
    RegisterModel3dCommands();
    h.app().CreateCommands();
    h.app().settings.nUse3d = 2;
    h.other_doc().InitDrawingData(2000);
  }
  // The cast gives null when no command runs or when another one does, so tests assert on the
  // result before they use it.
  CMove3D* Command() { return dynamic_cast<CMove3D*>(h.app().current_command()); }
  // The flag is written straight onto the record, so CountSelected follows to bring the document's
  // count into line before the command starts on the selection.
  int SelectedLine(Point3d a, Point3d b) {
    const int i = h.doc().Add3DLine(a.x, a.y, a.z, b.x, b.y, b.z);
    h.doc().SetPrimitiveFlags(i, geometry::kFlagSelected, 1);
    h.doc().CountSelected();
    return i;
  }
  // The click itself carries x and y alone. The z reaches the command through the snap answer,
  // which has to be queued before the click that uses it.
  void ClickAt3D(Point3d p, unsigned flags = 0) {
    h.view().snap_answers.push_back(p);
    h.ClickAt(p.x, p.y, 1, flags);
  }
  void ClickIn(command::testing::FakeView& view, Point3d p) {
    view.snap_answers.push_back(p);
    h.ClickAtIn(view, p.x, p.y);
  }
  // Typed input goes to the active view, so the given view is made active for the typing. The
  // first view is put back afterwards, so that later steps reach the first drawing again.
  void TypeIn(command::testing::FakeView& view, const char* point) {
    h.app().SetActiveCommandView(&view);
    h.Type(point);
    h.app().SetActiveCommandView(&h.view());
  }
  // Offset 0 has to be in the profile before the start, since the dialog is confirmed as it opens;
  // with 0 the command asks for a base point and a destination. A failed ASSERT_TRUE leaves this
  // helper alone, and the calling test runs on.
  void ByPoints() {
    h.profile().WriteInt("Move3D", "Offset", 0);
    ASSERT_TRUE(h.StartMenu(kMove3D));
    h.DialogOk();
  }
  draw::testing::DrawHarness h;
};

TEST_F(Move3DTest, StartModesSetOffsetAndRotation) {
  // With both values stored as 1, mode 0 keeps both, mode 1 turns Offset off and mode 2 turns
  // Rotation off.
  const struct {
    int mode, offset, rotation;
  } cases[] = {{0, 1, 1}, {1, 0, 1}, {2, 1, 0}};
  for (const auto& c : cases) {
    // Both values are stored as 1 again in every round, so a 0 read back below comes from the
    // start mode and not from the round before.
    h.profile().WriteInt("Move3D", "Offset", 1);
    h.profile().WriteInt("Move3D", "Rotation", 1);
    ASSERT_TRUE(h.app().StartCommand(kMove3D, "MOVE3D", c.mode, false));
    h.RunUntilIdle();
    ASSERT_NE(Command(), nullptr);
    EXPECT_EQ(Command()->settings().Offset, c.offset) << c.mode;
    EXPECT_EQ(Command()->settings().Rotation, c.rotation) << c.mode;
    EXPECT_EQ(Command()->settings().bZCheck, 1);
    h.DialogCancel();
  }
}

TEST_F(Move3DTest, TheOffsetFollowsTheProjectionUnlessTyped) {
  // Projections 0 and 1 hold z still, 2 and 4 hold x, 3 and 5 hold y, and 6 and 7 let all three
  // change. The clicks span (10, 20, 30) in every case, so projection 2 leaves (0, 20, 30).
  const struct {
    int projection;
    Point3d moved;
  } cases[] = {{0, {10, 20, 0}}, {1, {10, 20, 0}}, {2, {0, 20, 30}}, {4, {0, 20, 30}},
               {3, {10, 0, 30}}, {5, {10, 0, 30}}, {6, {10, 20, 30}}, {7, {10, 20, 30}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.projection);
    h.doc().InitDrawingData(2000);
    h.view().projection = c.projection;
    // The line starts at the origin, so its start after the move is the offset itself.
    SelectedLine({0, 0, 0}, {1, 0, 0});
    ByPoints();
    EXPECT_EQ(h.last_prompt(), "移動の基点を指示");
    ClickAt3D({0, 0, 0});
    EXPECT_EQ(h.last_prompt(), "移動の目的点を指示");
    ClickAt3D({10, 20, 30});
    auto lines = Lines3D(h.doc());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(Start(lines[0]).x, c.moved.x);
    EXPECT_DOUBLE_EQ(Start(lines[0]).y, c.moved.y);
    EXPECT_DOUBLE_EQ(Start(lines[0]).z, c.moved.z);
    h.ClickAt(500, 500, 2);  // back to the dialog, which ends the command
    h.DialogCancel();
    ASSERT_FALSE(h.Running());
    // Typed coordinates are taken as they are.
    h.doc().SetPrimitiveFlags(h.doc().used_count() - 1, geometry::kFlagSelected, 0);
    // The second start again works on a selection made beforehand, so the moved line is selected
    // and counted before ByPoints.
    h.doc().SelectAll(1, 0, 1);
    h.doc().CountSelected();
    ByPoints();
    ClickAt3D({0, 0, 0});
    h.Type("*1,1,1");
    lines = Lines3D(h.doc());
    ASSERT_EQ(lines.size(), 1u);
    // The base is the origin, so the typed point adds 1 on every axis, including the one the
    // projection held for the clicks: under projection 2 the start goes from (0, 20, 30) to (1,
    // 21, 31).
    EXPECT_DOUBLE_EQ(Start(lines[0]).x, c.moved.x + 1);
    EXPECT_DOUBLE_EQ(Start(lines[0]).y, c.moved.y + 1);
    EXPECT_DOUBLE_EQ(Start(lines[0]).z, c.moved.z + 1);
    h.ClickAt(500, 500, 2);  // back to the dialog, which ends the command
    h.DialogCancel();
    ASSERT_FALSE(h.Running());
  }
}

TEST_F(Move3DTest, TypedOffsetsTimesTheUnitFactorWithoutPoints) {
  h.doc().page_settings().unit_ratio = 2;
  SelectedLine({0, 0, 0}, {1, 0, 0});
  h.profile().WriteInt("Move3D", "Offset", 1);
  h.profile().WriteInt("Move3D", "bYCheck", 0);
  h.app().WriteProfileDouble("Move3D", "OffsetX", 5);
  h.app().WriteProfileDouble("Move3D", "OffsetY", 7);
  h.app().WriteProfileDouble("Move3D", "OffsetZ", 0);
  const int steps = h.undo_steps();
  ASSERT_TRUE(h.StartMenu(kMove3D));
  h.DialogOk();
  const auto lines = Lines3D(h.doc());
  ASSERT_EQ(lines.size(), 1u);
  // The typed 5 times the unit ratio 2 gives 10. The 7 typed for Y has no effect because bYCheck
  // is 0.
  EXPECT_DOUBLE_EQ(Start(lines[0]).x, 10);
  EXPECT_DOUBLE_EQ(Start(lines[0]).y, 0);
  EXPECT_DOUBLE_EQ(Start(lines[0]).z, 0);
  EXPECT_EQ(h.undo_steps(), steps + 1);
}

TEST_F(Move3DTest, TypedTurnGoesAboutTheMiddleOfTheSelection) {
  SelectedLine({0, 0, 0}, {2, 0, 0});
  h.profile().WriteInt("Move3D", "Offset", 1);
  h.profile().WriteInt("Move3D", "Rotation", 1);
  h.app().WriteProfileDouble("Move3D", "RotationAngle", 90);
  h.app().WriteProfileDouble("Move3D", "OffsetX", 0);
  h.app().WriteProfileDouble("Move3D", "OffsetY", 0);
  ASSERT_TRUE(h.StartMenu(kMove3D));
  h.DialogOk();
  const auto lines = Lines3D(h.doc());
  ASSERT_EQ(lines.size(), 1u);
  // The middle is (1, 0). The start lies at (-1, 0) from it, and a quarter turn takes that to (0,
  // -1), so the start lands on (1, -1) and the end on (1, 1).
  EXPECT_NEAR(Start(lines[0]).x, 1, 1e-12);
  EXPECT_NEAR(Start(lines[0]).y, -1, 1e-12);
  EXPECT_NEAR(End(lines[0]).y, 1, 1e-12);
}

// A move by typed offsets that would lose a figure (1e25 along a level 3D
// line rounds its ends into one point, which the save drops; a coordinate
// past the largest number) is refused with the beep and the dialog again:
// nothing moves and no undo step is made. A far move the numbers take goes
// with the line's ends, turned or not.
TEST_F(Move3DTest, ATypedMoveThatWouldLoseAFigureIsRefused) {
  // Near 1e25 neighbouring doubles lie about 2e9 apart, so ends 10000.25 apart along the move
  // round to the same number. Moved across its own direction the line survives, because the
  // coordinate in which its ends differ is not touched.
  const struct {
    const char* what;
    Point3d offset;
    int rotation;
    bool refused;
  } cases[] = {
      {"along the line, far", {1e25, 0, 0}, 0, true},
      {"up, far", {0, 0, 1e25}, 0, false},
      {"across, far", {0, 8e306, 0}, 0, false},
      // Turned a quarter about the middle the line runs along Y.
      {"turned, then far along the turned line", {0, 1e25, 0}, 1, true},
      {"turned, then far across it", {1e25, 0, 0}, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    h.doc().InitDrawingData(2000);
    SelectedLine({5000.5, 10000.25, 300.75}, {15000.75, 10000.25, 300.75});
    h.profile().WriteInt("Move3D", "Offset", 1);
    h.profile().WriteInt("Move3D", "Rotation", c.rotation);
    h.profile().WriteInt("Move3D", "nAxis", 2);
    h.app().WriteProfileDouble("Move3D", "RotationAngle", 90);
    h.app().WriteProfileDouble("Move3D", "OffsetX", c.offset.x);
    h.app().WriteProfileDouble("Move3D", "OffsetY", c.offset.y);
    h.app().WriteProfileDouble("Move3D", "OffsetZ", c.offset.z);
    // Both counts are read after the line is added, so the differences below belong to the command
    // alone.
    const int steps = h.undo_steps(), beeps = h.beeps();
    ASSERT_TRUE(h.StartMenu(kMove3D));
    h.DialogOk();
    EXPECT_EQ(h.beeps(), beeps + (c.refused ? 1 : 0));
    EXPECT_EQ(h.undo_steps(), steps + (c.refused ? 0 : 1));
    const auto lines = Lines3D(h.doc());
    ASSERT_EQ(lines.size(), 1u);
    if (c.refused) {
      EXPECT_EQ(Start(lines[0]).x, 5000.5);
      EXPECT_EQ(End(lines[0]).x, 15000.75);
      EXPECT_EQ(End(lines[0]).z, 300.75);
      EXPECT_TRUE(h.Running());
      EXPECT_NE(h.app().CurrentOptionDialog(), nullptr) << "the dialog is not back";
      h.DialogCancel();
    } else {
      const Point3d a = Start(lines[0]), b = End(lines[0]);
      // The turned case runs along Y and the others along X, so the length is compared instead of
      // single coordinates: 15000.75 - 5000.5 = 10000.25.
      EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y, b.z - a.z), 10000.25, 1e-6)
          << "the moved line lost its length";
      // A line left in place would pass the length check as well. One coordinate of at least 5e24
      // shows that it really moved.
      EXPECT_GE(std::max({std::abs(a.x), std::abs(a.y), std::abs(a.z)}), 1e25 / 2);
      h.ClickAt(500, 500, 2);  // back to the dialog, which ends the command
      if (h.app().CurrentOptionDialog()) h.DialogCancel();
    }
    ASSERT_FALSE(h.Running());
  }
}

// A destination typed so far off that the line would lose itself is
// answered with the beep and asked again; nothing moves. A far destination
// up keeps the line's ends.
TEST_F(Move3DTest, ADestinationThatWouldLoseAFigureIsAskedAgain) {
  SelectedLine({5000.5, 10000.25, 300.75}, {15000.75, 10000.25, 300.75});
  ByPoints();
  ClickAt3D({0, 0, 0});
  const int beeps = h.beeps(), steps = h.undo_steps();
  h.Type("*1e25,0,0");
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(h.undo_steps(), steps);
  EXPECT_EQ(h.last_prompt(), "移動の目的点を指示");
  auto lines = Lines3D(h.doc());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Start(lines[0]).x, 5000.5);
  EXPECT_EQ(End(lines[0]).x, 15000.75);
  // The base point from before the refusal still holds, so this destination is again measured from
  // the origin.
  h.Type("*0,0,1e25");
  EXPECT_EQ(h.undo_steps(), steps + 1);
  lines = Lines3D(h.doc());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Start(lines[0]).x, 5000.5);
  EXPECT_EQ(End(lines[0]).x, 15000.75);
  // 300.75 vanishes in the rounding beside 1e25. The expected value is the same sum in doubles, so
  // it can be compared exactly.
  EXPECT_EQ(End(lines[0]).z, 300.75 + 1e25);
}

// The same holds for a destination in another drawing's window: the line
// would lose itself there (and that drawing's save would drop it) while
// this drawing had already given it up. Both drawings stay, the step asks
// again; a far destination up goes across with the line's length.
TEST_F(Move3DTest, ADestinationInAnotherDrawingThatWouldLoseAFigureIsAskedAgain) {
  SelectedLine({5000.5, 10000.25, 300.75}, {15000.75, 10000.25, 300.75});
  ByPoints();
  ClickAt3D({0, 0, 0});
  const int beeps = h.beeps(), steps = h.undo_steps(), target_steps = h.other_doc().undo_count();
  TypeIn(h.other_view(), "*1e25,0,0");
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(h.undo_steps(), steps);
  // A refused move must not leave an empty undo step in the target either.
  EXPECT_EQ(h.other_doc().undo_count(), target_steps);
  EXPECT_TRUE(Lines3D(h.other_doc()).empty());
  EXPECT_EQ(h.last_prompt(), "移動の目的点を指示");
  auto lines = Lines3D(h.doc());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Start(lines[0]).x, 5000.5);
  EXPECT_EQ(End(lines[0]).x, 15000.75);
  TypeIn(h.other_view(), "*0,0,1e25");
  EXPECT_TRUE(Lines3D(h.doc()).empty());
  lines = Lines3D(h.other_doc());
  ASSERT_EQ(lines.size(), 1u);
  // This test leaves the scale of both drawings alone, so x crosses over unchanged, unlike in the
  // scale-two test below.
  EXPECT_EQ(Start(lines[0]).x, 5000.5);
  EXPECT_EQ(End(lines[0]).x, 15000.75);
  EXPECT_EQ(End(lines[0]).z, 300.75 + 1e25);
}

TEST_F(Move3DTest, PreviewCtrlTurnsAndUndoRefusedWhileTheDestinationIsAwaited) {
  h.app().settings.CtrlRAngle = 15;
  SelectedLine({1, 0, 0}, {2, 0, 0});
  ByPoints();
  ClickAt3D({0, 0, 0});
  ASSERT_NE(Command(), nullptr);
  const int k = h.doc().CountSelectedRecords();
  EXPECT_EQ(Command()->preview().capacity(), k + CMove3D::kPreviewSpare);
  // Read before the Ctrl turns, so the single step expected at the end covers the turns and the
  // move together.
  const int steps = h.undo_steps();
  EXPECT_EQ(Command()->OnUndo(0), 1);
  EXPECT_EQ(Command()->OnRedo(0), 1);
  ClickAt3D({0, 0, 0}, command::kFlagCtrl);
  ClickAt3D({0, 0, 0}, command::kFlagCtrl);
  EXPECT_DOUBLE_EQ(Command()->drag_angle(), 30);
  h.ClickAt(0, 0, 2, command::kFlagCtrl);  // a Ctrl right click turns back
  EXPECT_DOUBLE_EQ(Command()->drag_angle(), 15);
  ClickAt3D({0, 0, 0});
  const auto lines = Lines3D(h.doc());
  ASSERT_EQ(lines.size(), 1u);
  // The last click falls on the base point, so the offset is zero and just the turn is left: 15 +
  // 15 - 15 = 15 degrees. It goes about the base point, not the middle of the selection as a typed
  // turn does, so (1, 0) goes to about (0.966, 0.259).
  EXPECT_NEAR(Start(lines[0]).x, std::cos(15 * M_PI / 180), 1e-9);
  EXPECT_NEAR(Start(lines[0]).y, std::sin(15 * M_PI / 180), 1e-9);
  EXPECT_EQ(h.undo_steps(), steps + 1);
}

TEST_F(Move3DTest, IntoADrawingOfScaleTwoDoublesAboutTheBaseWithOneStepEach) {
  h.other_doc().page_settings().annotation_ratio = 2;
  SelectedLine({1, 0, 1}, {2, 0, 1});
  ByPoints();
  ClickAt3D({0, 0, 0});
  // The preview takes the size of the drawing under the cursor.
  h.app().SetActiveCommandView(&h.other_view());
  h.MoveAtIn(h.other_view(), 5, 0);
  h.app().SetActiveCommandView(&h.view());
  ASSERT_NE(Command(), nullptr);
  ASSERT_GT(Command()->preview().count(), 0);
  // The cursor stands 5 from the base and the line's end at x = 2 is doubled to 4, which gives 9.
  EXPECT_DOUBLE_EQ(Get(Command()->preview().data(), line3d::x2), 5 + 4);
  const int source_steps = h.undo_steps(), target_steps = h.other_doc().undo_count();
  ClickIn(h.other_view(), {5, 0, 0});
  EXPECT_TRUE(Lines3D(h.doc()).empty());
  auto moved = Lines3D(h.other_doc());
  ASSERT_EQ(moved.size(), 1u);
  // Distances from the base are doubled, z included, and then the offset is added: 5 + 1 * 2 = 7,
  // 5 + 2 * 2 = 9, and z becomes 1 * 2 = 2.
  EXPECT_DOUBLE_EQ(Start(moved[0]).x, 7);
  EXPECT_DOUBLE_EQ(End(moved[0]).x, 9);
  EXPECT_DOUBLE_EQ(End(moved[0]).z, 2);
  EXPECT_EQ(h.undo_steps(), source_steps + 1);
  EXPECT_EQ(h.other_doc().undo_count(), target_steps + 1);
  EXPECT_TRUE(h.Running());  // the next selection is asked for
  // The source's own step brings its line back without an undo in the other drawing, which holds a
  // separate step.
  h.doc().OnEditUndo();
  EXPECT_EQ(Lines3D(h.doc()).size(), 1u);
}

TEST_F(Move3DTest, ATargetThatCannotTakeTheRecordsLeavesBothDrawings) {
  SelectedLine({1, 0, 0}, {2, 0, 0});
  // Full enough that one more record needs a larger store than it may have.
  document::COrvaneDoc& target = h.other_doc();
  while (target.used_count() + 1001 < target.capacity()) target.AddLine(0, 0, 1, 0, 0, 0);
  // The limit is set to the present capacity, so the store cannot grow when the moved line
  // arrives.
  h.other_doc().SetRecordLimitForTesting(h.other_doc().capacity());
  const int target_live = h.other_doc().live_count();
  ByPoints();
  ClickAt3D({0, 0, 0});
  ClickIn(h.other_view(), {5, 0, 0});
  EXPECT_EQ(h.last_message(), "メモリが足りません。コマンドを終了します。");
  // A full target ends the command, while a destination too far off is asked for again. The source
  // line must still be there, so it may not be given up before the target has taken the records.
  EXPECT_FALSE(h.Running());
  ASSERT_EQ(Lines3D(h.doc()).size(), 1u);
  EXPECT_DOUBLE_EQ(Start(Lines3D(h.doc())[0]).x, 1);
  EXPECT_EQ(h.other_doc().live_count(), target_live);
  EXPECT_TRUE(Lines3D(h.other_doc()).empty());
}

TEST_F(Move3DTest, MeasuredDistanceAndAngleGoIntoTheDialog) {
  SelectedLine({1, 0, 0}, {2, 0, 0});
  h.profile().WriteInt("Move3D", "Rotation", 1);
  ASSERT_TRUE(h.StartMenu(kMove3D));
  ASSERT_NE(Command(), nullptr);
  Command()->dialog().PressButton(CMove3DDlg::kXPick);
  h.RunUntilIdle();
  ClickAt3D({0, 0, 0});
  ClickAt3D({3, 4, 0});
  // The picked points are 3 and 4 apart in x and y. The field takes their distance, 5, and not the
  // difference in x.
  EXPECT_DOUBLE_EQ(Command()->settings().OffsetX, 5);
  EXPECT_EQ(Command()->settings().Offset, 1);
  EXPECT_EQ(Command()->settings().bXCheck, 1);
  // Rotation was stored as 1 before the start, so this 0 shows that measuring a distance switches
  // the dialog over to Offset.
  EXPECT_EQ(Command()->settings().Rotation, 0);
  // The rays at 10 and 280 degrees around the centre: 90.
  Command()->dialog().PressButton(CMove3DDlg::kAnglePick);
  h.RunUntilIdle();
  const double k = M_PI / 180;
  ClickAt3D({0, 0, 0});
  ClickAt3D({10 * std::cos(10 * k), 10 * std::sin(10 * k), 0});
  ClickAt3D({10 * std::cos(280 * k), 10 * std::sin(280 * k), 0});
  // From 10 to 280 degrees is 270 one way round and 90 the other; the smaller angle is taken.
  EXPECT_NEAR(Command()->settings().RotationAngle, 90, 1e-6);
  EXPECT_EQ(Command()->settings().Rotation, 1);
  EXPECT_EQ(Command()->settings().Offset, 0);
  h.DialogCancel();
}

TEST_F(Move3DTest, DialogTicksOffsetOrRotationAsValuesAreTyped) {
  SelectedLine({1, 0, 0}, {2, 0, 0});
  ASSERT_TRUE(h.StartMenu(kMove3D));
  ASSERT_NE(Command(), nullptr);
  CMove3DDlg& d = Command()->dialog();
  // Typing a value ticks its own group and clears the other, although a start from the profile can
  // hold Offset and Rotation both at 1.
  d.UserSetText(CMove3DDlg::kAngle, "30");
  EXPECT_TRUE(d.Checked(CMove3DDlg::kRotation));
  EXPECT_FALSE(d.Checked(CMove3DDlg::kOffset));
  // Z is unticked first, so that the tick found below can come from typing the Z offset.
  d.SetChecked(CMove3DDlg::kZCheck, false);
  d.UserSetText(CMove3DDlg::kOffsetZ, "4");
  EXPECT_TRUE(d.Checked(CMove3DDlg::kZCheck));
  EXPECT_TRUE(d.Checked(CMove3DDlg::kOffset));
  EXPECT_FALSE(d.Checked(CMove3DDlg::kRotation));
  d.PressButton(CMove3DDlg::kZCopy);  // "=" beside Z copies X
  EXPECT_EQ(d.Text(CMove3DDlg::kOffsetZ), d.Text(CMove3DDlg::kOffsetX));
  d.UserSelect(CMove3DDlg::kAxis, 3);
  d.PressButton(2);
  h.RunUntilIdle();
  EXPECT_FALSE(h.Running());
}

}  // namespace
}  // namespace commands::model3d
