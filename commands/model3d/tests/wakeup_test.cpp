/*
 * Checks the command that stands selected figures upright about a base point, from the bare point
 * mapping up to whole runs through the command harness. Options go into the profile and figures
 * are selected first; Open() then counts the selection and starts the command. Typed points drive
 * it through its steps: the base point, a destination if a move is wanted, and two reference
 * points for a turn when the direction is free. Results are read back from the live records, and
 * an undo has to restore the drawing as it was before the raise.
 */
#include <gtest/gtest.h>

#include <string>

#include "commands/draw/tests/draw_test_support.h"
#include "commands/model3d/model3d_commands.h"
#include "commands/model3d/wakeup_command.h"
#include "commands/model3d/tests/solid_checks.h"

namespace commands::model3d {
namespace {

using geometry::PrimitiveRecord;
namespace line3d = geometry::fields::line3d;

TEST(RaiseUprightPointTest, EachDirectionTakesThePointWhereItsSideReadsAsThePlan) {
  struct Case {
    int direction;
    Point3d expected;
  };
  // In offsets from the base, south gives (x, -z, y), east (z, x, y), west (-z, -x, y) and north
  // (-x, z, y), so the plan's y becomes the height in these four. Down gives (-x, y, -z), a half
  // turn about the y axis. The free direction and the unknown numbers 7 and -1 act as south.
  // Coordinates are only swapped and negated, hence the exact comparisons.
  const Case cases[] = {
      {kWakeupFree, {1, -3, 2}},  {kWakeupEast, {3, 1, 2}},  {kWakeupSouth, {1, -3, 2}},
      {kWakeupWest, {-3, -1, 2}}, {kWakeupNorth, {-1, 3, 2}}, {kWakeupDown, {-1, 2, -3}},
      {7, {1, -3, 2}},            {-1, {1, -3, 2}},
  };
  for (const Case& c : cases) {
    const Point3d p = RaiseUprightPoint({1, 2, 3}, {0, 0, 0}, c.direction);
    EXPECT_EQ(p.x, c.expected.x) << c.direction;
    EXPECT_EQ(p.y, c.expected.y) << c.direction;
    EXPECT_EQ(p.z, c.expected.z) << c.direction;
  }
  // The mapping applies to the offset from the base: (11, 2, 3) about (10, 0, 0) is (1, 2, 3),
  // which becomes (1, -3, 2) and lands at (11, -3, 2). The base itself stays put.
  const Point3d q = RaiseUprightPoint({11, 2, 3}, {10, 0, 0}, kWakeupSouth);
  EXPECT_EQ(q.x, 11);
  EXPECT_EQ(q.y, -3);
  EXPECT_EQ(q.z, 2);
  const Point3d b = RaiseUprightPoint({10, 0, 0}, {10, 0, 0}, kWakeupEast);
  EXPECT_EQ(b.x, 10);
  EXPECT_EQ(b.y, 0);
  EXPECT_EQ(b.z, 0);
}

// KeepSel is switched on here, so the command ends after its last step with the result selected. A
// test that needs the command to stay has to switch it off before the run.
class WakeupTest : public ::testing::Test {
 protected:
  WakeupTest() {
    RegisterModel3dCommands();
    h.app().CreateCommands();
    h.app().settings.nUse3d = 2;
    h.app().settings.KeepSel = 1;
  }
  void Options(int direction, int move, int remain, int drag = 0) {
    h.profile().WriteInt("Wakeup", "nDirection", direction);
    h.profile().WriteInt("Wakeup", "bMove", move);
    h.profile().WriteInt("Wakeup", "bRemain", remain);
    h.profile().WriteInt("Wakeup", "bDrag", drag);
  }
  int Add3DLine(Point3d a, Point3d b) {
    const int i = h.doc().Add3DLine(a.x, a.y, a.z, b.x, b.y, b.z);
    h.doc().SetPrimitiveFlags(i, geometry::kFlagSelected, 1);
    return i;
  }
  CWakeup* Open() {
    // Add3DLine() only sets flags, so the selection is counted here, before the menu starts. A
    // null result means that the start failed or that another command is current.
    h.doc().CountSelected();
    if (!h.StartMenu(CWakeup::kCommandId)) return nullptr;
    return dynamic_cast<CWakeup*>(h.app().current_command());
  }
  void At(double x, double y, double z) {
    // The star makes the point absolute; without it a later point would count from the one before.
    h.Type("*" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z));
  }
  int CountLive(std::uint8_t type) {
    int n = 0;
    for (const PrimitiveRecord* r : h.Live()) n += r->type() == type;
    return n;
  }
  // Raised copies are stored behind their sources, so the last live record is the raised one.
  const PrimitiveRecord* LastLive() { return h.Live().empty() ? nullptr : h.Live().back(); }
  static Point3d End(const PrimitiveRecord* e) {
    return {Get(e, line3d::x2), Get(e, line3d::y2), Get(e, line3d::z2)};
  }
  draw::testing::DrawHarness h;
};

TEST_F(WakeupTest, EastElevationWithoutMoveReplacesTheLineInOneUndoStep) {
  Options(kWakeupEast, 0, 0);
  Add3DLine({0, 0, 0}, {1, 2, 3});
  CWakeup* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  ASSERT_NE(h.app().CurrentOptionDialog(), nullptr);
  EXPECT_EQ(h.app().CurrentOptionDialog()->template_id(), CWakeupDlg::kTemplateId);
  EXPECT_EQ(h.app().CurrentOptionDialog()->Selection(CWakeupDlg::kDirection), kWakeupEast);
  h.DialogOk();
  EXPECT_EQ(h.last_prompt(), "立て起こす基点を指示");
  EXPECT_EQ(cmd->request().input_kind, command::kKindPoint3D);
  const int steps = h.undo_steps();
  At(0, 0, 0);
  ASSERT_EQ(CountLive(geometry::OBJ_3DLINE), 1);
  const PrimitiveRecord* raised = LastLive();
  const Point3d e = End(raised);
  EXPECT_EQ(e.x, 3);
  EXPECT_EQ(e.y, 1);
  EXPECT_EQ(e.z, 2);
  EXPECT_TRUE(raised->flag() & geometry::kFlagSelected);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  // KeepSel: the command ends with the raised line selected.
  EXPECT_EQ(h.app().current_command(), nullptr);
  h.doc().OnEditUndo();
  ASSERT_EQ(h.Live().size(), 1u);
  EXPECT_EQ(End(h.Live()[0]).z, 3);
}

TEST_F(WakeupTest, MoveAndTurnBelongToTheRaiseAndUndoIsRefusedMeanwhile) {
  Options(kWakeupFree, 1, 0, 1);
  Add3DLine({0, 0, 0}, {10, 5, 0});
  CWakeup* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  h.DialogOk();
  const int steps = h.undo_steps();
  At(0, 0, 0);
  // South: the plan's y now points up.
  Point3d e = End(LastLive());
  EXPECT_EQ(e.x, 10);
  EXPECT_EQ(e.y, 0);
  EXPECT_EQ(e.z, 5);
  EXPECT_EQ(h.last_prompt(), "移動先を指示");
  EXPECT_EQ(cmd->step(), 1);
  EXPECT_EQ(cmd->request().rubber_count, 1);  // the drag preview
  h.MoveTo(100, 0);
  // The raised end lies at x = 10 and the cursor is 100 from the base, so the preview shows 110
  // before the drawing itself is changed.
  EXPECT_EQ(Get(&cmd->request().rubber_records[0], line3d::x2), 110);

  // Undo would take the raise away under the move: refused.
  const int beeps = h.beeps();
  h.doc().OnEditUndo();
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(CountLive(geometry::OBJ_3DLINE), 1);

  At(100, 0, 0);
  e = End(LastLive());
  EXPECT_EQ(e.x, 110);
  EXPECT_EQ(h.last_prompt(), "回転の参照点の１点目を指示");
  At(110, 0, 0);
  EXPECT_EQ(h.last_prompt(), "回転の参照点の２点目を指示");
  // The turn pivots on the destination (100, 0): the first reference (110, 0) lies at 0 degrees
  // and this one at 90, so the end goes from (110, 0, 5) to (100, 10, 5).
  At(100, 10, 99);  // a quarter turn; only x and y count
  e = End(LastLive());
  EXPECT_NEAR(e.x, 100, 1e-9);
  EXPECT_NEAR(e.y, 10, 1e-9);
  EXPECT_NEAR(e.z, 5, 1e-9);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  EXPECT_EQ(h.app().current_command(), nullptr);
  h.doc().OnEditUndo();
  ASSERT_EQ(h.Live().size(), 1u);
  EXPECT_EQ(End(h.Live()[0]).y, 5);
}

TEST_F(WakeupTest, OutOfRangeDirectionRaisesSouthAndSkipsTheTurn) {
  Options(9, 0, 0);
  Add3DLine({0, 0, 0}, {1, 2, 3});
  h.profile().WriteInt("Wakeup", "nDirection", 9);
  h.app().settings.bNoDialogExec = 1;
  h.app().settings.nNoDialogExecButton = 2;
  // The button matches nNoDialogExecButton, which starts the command without its dialog, so the
  // stored 9 reaches the raise directly. It is set back right after the start.
  h.app().set_tool_bar_button(2);
  h.doc().CountSelected();
  ASSERT_TRUE(h.StartMenu(CWakeup::kCommandId));
  h.app().set_tool_bar_button(0);
  At(0, 0, 0);
  const Point3d e = End(LastLive());
  EXPECT_EQ(e.x, 1);
  EXPECT_EQ(e.y, -3);
  EXPECT_EQ(e.z, 2);
  // The free direction raises the same way but goes on to ask for a turn; here the command ends
  // after the base point.
  EXPECT_EQ(h.app().current_command(), nullptr);
}

TEST_F(WakeupTest, TwoDFiguresGoThroughTheir3DFormsAndTextsStay) {
  Options(kWakeupSouth, 0, 0);
  const int line = h.doc().AddLine(0, 0, 10, 0, 0, 0);
  h.doc().SetPrimitiveFlags(line, geometry::kFlagSelected, 1);
  const int text = h.doc().AddText("A", 0, 0, 100);
  ASSERT_GE(text, 0);
  h.doc().SetPrimitiveFlags(text, geometry::kFlagSelected, 1);
  ASSERT_NE(Open(), nullptr);
  h.DialogOk();
  At(0, 0, 0);
  EXPECT_EQ(CountLive(geometry::OBJ_LINE), 0);
  EXPECT_EQ(CountLive(geometry::OBJ_3DLINE), 1);
  ASSERT_EQ(CountLive(geometry::OBJ_TEXT), 1);
  const PrimitiveRecord* t = h.doc().RecordAt(text);
  EXPECT_TRUE(geometry::IsLive(*t));
  EXPECT_FALSE(t->flag() & geometry::kFlagSelected);
}

// A plain package of a line and a text: the line is raised into a new
// package, the text is copied out unraised and the old package goes; with
// the sources kept the old package stays and nothing is copied out.
TEST_F(WakeupTest, PlainPackageIsRebuiltFromItsRaisedMembers) {
  for (int remain : {0, 1}) {
    h.doc().InitDrawingData(2000);
    Options(kWakeupSouth, 0, remain);
    std::vector<PrimitiveRecord> pkg(1);
    pkg[0].set_type(geometry::OBJ_PACKAGE);
    PrimitiveRecord l[1];
    h.doc().Make3DLine(l, 0, 0, 0, 10, 5, 0);
    pkg.push_back(l[0]);
    PrimitiveRecord text[8];
    const int tn = h.doc().MakeText(text, "A", 0, 0, 100);
    ASSERT_GT(tn, 0);
    pkg.insert(pkg.end(), text, text + tn);
    // Taken before the end marker is added: the head counts itself and its members but not the
    // marker, and AddPrimitive() is given the same count.
    pkg[0].set_nrec(static_cast<std::uint16_t>(pkg.size()));
    pkg.push_back(geometry::EndMarkerRecord());
    const int at = h.doc().AddPrimitive(static_cast<int>(pkg.size()) - 1, pkg.data());
    ASSERT_GE(at, 0);
    h.doc().SetPrimitiveFlags(at, geometry::kFlagSelected, 1);
    ASSERT_NE(Open(), nullptr);
    h.DialogOk();
    At(0, 0, 0);
    const auto live = h.Live();
    int packages = 0, texts = 0;
    const PrimitiveRecord* rebuilt = nullptr;
    for (const PrimitiveRecord* r : live) {
      if (r->type() == geometry::OBJ_PACKAGE) {
        ++packages;
        // The old package is told apart by its place in the record array; with remain at 0 it is
        // no longer live.
        if (r != h.doc().RecordAt(at)) rebuilt = r;
      }
      texts += r->type() == geometry::OBJ_TEXT;
    }
    ASSERT_NE(rebuilt, nullptr) << remain;
    EXPECT_EQ(rebuilt->nrec(), 2) << remain;
    const Point3d e = End(rebuilt + 1);
    EXPECT_EQ(e.y, 0);
    EXPECT_EQ(e.z, 5);
    EXPECT_EQ(packages, remain ? 2 : 1) << remain;
    // Live() lists top-level records, so with the sources kept the text inside the old package is
    // not counted.
    EXPECT_EQ(texts, remain ? 0 : 1) << remain;
  }
}

// A drawing that cannot take the raised copies: the message, the command
// ends, and what was raised stays inside the raise's undo step.
TEST_F(WakeupTest, FullDrawingStopsTheRaiseWithTheMemoryMessage) {
  h.LimitStore(3);
  Options(kWakeupSouth, 0, 0);
  // The ends have y = 0, 1, 2, which a raise to the south turns into z. After the undo z = 3
  // therefore marks a source, and no raised copy can pass for one.
  for (int k = 0; k < 3; ++k) Add3DLine({0, 0, 0}, {1, double(k), 3});
  ASSERT_NE(Open(), nullptr);
  h.DialogOk();
  const int steps = h.undo_steps();
  At(0, 0, 0);
  EXPECT_EQ(h.last_message(), "メモリが足りません。コマンドを終了します。");
  EXPECT_EQ(h.app().current_command(), nullptr);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  h.doc().OnEditUndo();
  EXPECT_EQ(CountLive(geometry::OBJ_3DLINE), 3);
  for (const PrimitiveRecord* r : h.Live()) EXPECT_EQ(End(r).z, 3);
}

// A polyline of no members has no 3D form: the raise stops there without a
// message and the command ends; what was raised before it stays in the
// raise's undo step, the polyline stays as it was, and undo brings back the
// drawing as it was before.
TEST_F(WakeupTest, FigureWithoutA3DFormStopsTheRaiseSilently) {
  Options(kWakeupSouth, 1, 0);
  // Added first, so that it is already raised when the polyline stops the run.
  Add3DLine({0, 0, 0}, {1, 2, 3});
  PrimitiveRecord empty_polyline;
  empty_polyline.Clear();
  empty_polyline.set_type(geometry::OBJ_POLYLINE);
  empty_polyline.set_nrec(1);
  const int polyline = h.doc().AddPrimitive(1, &empty_polyline);
  ASSERT_GE(polyline, 0);
  h.doc().SetPrimitiveFlags(polyline, geometry::kFlagSelected, 1);
  ASSERT_NE(Open(), nullptr);
  h.DialogOk();
  const int steps = h.undo_steps();
  // The number of messages is compared because it shows that none was added, whatever the last one
  // says.
  const std::size_t messages = h.user().messages.size();
  At(0, 0, 0);
  EXPECT_EQ(h.user().messages.size(), messages);
  // bMove was on, yet no destination is asked: the command has ended.
  EXPECT_EQ(h.app().current_command(), nullptr);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  const PrimitiveRecord* raised = nullptr;
  for (const PrimitiveRecord* r : h.Live())
    if (r->type() == geometry::OBJ_3DLINE) raised = r;
  ASSERT_EQ(CountLive(geometry::OBJ_3DLINE), 1);
  EXPECT_EQ(End(raised).z, 2);  // raised to the south
  ASSERT_EQ(CountLive(geometry::OBJ_POLYLINE), 1);
  EXPECT_EQ(h.doc().RecordAt(polyline)->nrec(), 1);
  h.doc().OnEditUndo();
  ASSERT_EQ(CountLive(geometry::OBJ_3DLINE), 1);
  for (const PrimitiveRecord* r : h.Live())
    if (r->type() == geometry::OBJ_3DLINE) EXPECT_EQ(End(r).z, 3);
}

TEST_F(WakeupTest, RightButtonStepsBackThroughTheTurnAndMoveSteps) {
  Options(kWakeupFree, 0, 0);
  Add3DLine({0, 0, 0}, {1, 2, 3});
  h.app().settings.KeepSel = 0;
  CWakeup* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  h.DialogOk();
  At(0, 0, 0);
  EXPECT_EQ(cmd->step(), 2);  // no move: straight to the turn
  At(5, 0, 0);
  EXPECT_EQ(cmd->step(), 3);
  // The steps are 0 for the base point, 1 for the destination, 2 and 3 for the turn's reference
  // points. With bMove off step 1 is left out both ways: the right button goes from 3 to 2 and
  // then straight to 0.
  h.ClickAt(0, 0, 2);
  EXPECT_EQ(cmd->step(), 2);
  h.ClickAt(0, 0, 2);
  EXPECT_EQ(cmd->step(), 0);
  h.ClickAt(0, 0, 2);
  // KeepSel off: the selection is cleared and a new one asked for.
  EXPECT_EQ(h.doc().CountSelected(), 0);
  EXPECT_EQ(h.app().current_command(), cmd);
}

}  // namespace
}  // namespace commands::model3d
