/*
 * Drives the perspective camera command through its option dialog inside a command harness and
 * checks the view transform it leaves behind. Each test opens the command from the menu, works the
 * dialog by typed text, button presses or picks, and reads results from the dialog, the marker and
 * the fake navigation target bound to the harness view. A perspective camera set on that target
 * beforehand supplies the opening values. While the dialog is up the view stands in the camera
 * plan; OK turns it to perspective, cancel leaves it in the camera plan.
 */
#include "display3d/perspective_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "app/command_dispatch.h"
#include "command/testing/command_harness.h"
#include "document/recording_view.h"
#include "platform/settings_store.h"
#include "view/navigation/navigation_target.h"

namespace display3d {
namespace {

using command::testing::CommandHarness;

// Searches by keyword, so the tests do not depend on where the command sits in the slot table. The
// result is -1 for a keyword that no slot carries; the first test asserts that PERSS is found.
int SlotOf(std::string_view keyword) {
  for (int slot = 0; slot < kCommandSlots; ++slot)
    if (CommandSlotKeyword(slot) == keyword) return slot;
  return -1;
}

// The 3D side of a drawing view over a drawing of extents (0, 0, 0) to
// (10000, 8000, 3000).
class FakeNavigation : public view::navigation::NavigationTarget {
 public:
  view::ViewTransform& Transform() override { return transform; }
  view::ViewHistory& History() override { return history; }
  void InvalidateView() override { ++invalidations; }
  // Counts the call and still passes it on, so counting does not replace what the base class does.
  void PushViewHistory() override {
    ++pushes;
    NavigationTarget::PushViewHistory();
  }
  view::Box3 DrawingExtent() override { return {0, 0, 0, 10000, 8000, 3000}; }
  // Keeps the kinds in order of arrival, so a test can tell both how often the projection changed
  // and what it was before.
  void ProjectionChanged(int old_kind) override { old_kinds.push_back(old_kind); }

  view::ViewTransform transform;
  view::ViewHistory history;
  int invalidations = 0, pushes = 0;
  std::vector<int> old_kinds;
};

class PerspectiveCommandTest : public ::testing::Test {
 protected:
  // The profile belongs to h. The destructor body runs while h still exists, so the platform is
  // not left pointing into a dead harness.
  PerspectiveCommandTest() {
    platform::SetAppProfile(&h.profile());
    h.Put<CViewPers>(SlotOf("PERSS"));
  }
  ~PerspectiveCommandTest() override { platform::SetAppProfile(nullptr); }

  // Gives null when the menu command is refused or when the command current after the idle run is
  // not a CViewPers, so callers assert on the result first.
  CViewPers* Open() {
    if (!h.app().OnMenuCommand(CViewPers::kCommandId)) return nullptr;
    h.RunUntilIdle();
    auto* cmd = dynamic_cast<CViewPers*>(h.app().current_command());
    if (cmd) {
      EXPECT_EQ(h.app().CurrentOptionDialog(), &cmd->dialog());
    }
    return cmd;
  }
  void Press(CViewPers* cmd, int id) {
    cmd->dialog().PressButton(id);
    h.RunUntilIdle();
  }
  // std::stod throws on text that does not start with a number, so use this only on fields known
  // to hold one.
  double Value(CViewPers* cmd, int id) { return std::stod(cmd->dialog().Text(id)); }

  CommandHarness h;
  FakeNavigation nav;
  // Declared last because it takes the addresses of h's view and of nav. Members are destroyed in
  // reverse order, so the binding goes before either of them.
  view::navigation::ScopedNavigationBinding binding{&h.view(), &nav};
};

TEST_F(PerspectiveCommandTest, PlainPlanStartsInFrontOfTheDrawingAndCancelKeepsThePlanOfTheModel) {
  ASSERT_GE(SlotOf("PERSS"), 0);
  CViewPers* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  // The target is the middle of the extents: 10000 / 2, 8000 / 2, 3000 / 2. The eye shares its x
  // and height and stands 15000 before it in y: 4000 - 15000 = -11000.
  EXPECT_EQ(Value(cmd, kPersEyeX), 5000);
  EXPECT_EQ(Value(cmd, kPersEyeY), -11000);
  EXPECT_EQ(Value(cmd, kPersEyeZ), 1500);
  EXPECT_EQ(Value(cmd, kPersTargetX), 5000);
  EXPECT_EQ(Value(cmd, kPersTargetY), 4000);
  EXPECT_EQ(Value(cmd, kPersTargetZ), 1500);
  EXPECT_EQ(Value(cmd, kPersLens), 35);
  EXPECT_EQ(nav.transform.m_nProjection, view::kPlanCamera);
  EXPECT_EQ(nav.old_kinds, std::vector<int>{view::kPlan2D});
  // The plan triangle of the camera.
  EXPECT_EQ(cmd->marker_count(), 3);
  // The lines take indexes 0 to 2; the EMARK record after them is not part of marker_count().
  EXPECT_EQ(cmd->marker()[3].type(), geometry::EMARK);
  h.DialogCancel();
  EXPECT_EQ(h.app().current_command(), nullptr);
  EXPECT_EQ(nav.transform.m_nProjection, view::kPlanCamera);
  EXPECT_EQ(nav.pushes, 0);
}

TEST_F(PerspectiveCommandTest, OkAppliesThePerspectiveCameraWithAHistoryEntry) {
  nav.transform.m_nProjection = view::kPerspective;
  nav.transform.m_EyeX = 100, nav.transform.m_EyeY = -5000, nav.transform.m_EyeZ = 1500;
  nav.transform.m_TargetX = 100, nav.transform.m_TargetY = 0, nav.transform.m_TargetZ = 800;
  nav.transform.m_FocalLength = 0;  // an unusable lens starts as 35
  CViewPers* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(Value(cmd, kPersEyeY), -5000);
  EXPECT_EQ(Value(cmd, kPersTargetZ), 800);
  EXPECT_EQ(Value(cmd, kPersLens), 35);
  // The camera is placed in the plan of the model.
  EXPECT_EQ(nav.transform.m_nProjection, view::kPlanCamera);
  // Only three fields are typed over; eye y and target z must come through from the opening
  // values.
  h.DialogOk({{kPersLens, "50"}, {kPersBank, "90"}, {kPersEyeX, "200"}});
  EXPECT_EQ(h.app().current_command(), nullptr);
  const view::ViewTransform& t = nav.transform;
  EXPECT_EQ(t.m_nProjection, view::kPerspective);
  EXPECT_EQ(t.m_FocalLength, 50);
  EXPECT_EQ(t.m_EyeX, 200);
  EXPECT_EQ(t.m_EyeY, -5000);
  EXPECT_EQ(t.m_TargetZ, 800);
  // The bank is typed in degrees and kept in radians.
  EXPECT_NEAR(t.m_CameraExtra[2], std::numbers::pi / 2, 1e-12);
  EXPECT_EQ(nav.pushes, 1);
  EXPECT_GE(nav.invalidations, 1);
}

TEST_F(PerspectiveCommandTest, TypedLensOfZeroOrBelowIsAppliedAs35AndANonNumberKeepsTheDialog) {
  CViewPers* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  h.DialogOk({{kPersEyeZ, "abc"}});
  EXPECT_EQ(h.app().current_command(), cmd);
  EXPECT_TRUE(cmd->dialog().is_open());
  EXPECT_EQ(nav.transform.m_nProjection, view::kPlanCamera);
  // The same dialog is still open, so this second OK types over the bad text. A lens of -20 is a
  // number and is replaced, not refused.
  h.DialogOk({{kPersEyeZ, "1600"}, {kPersLens, "-20"}});
  EXPECT_EQ(h.app().current_command(), nullptr);
  EXPECT_EQ(nav.transform.m_nProjection, view::kPerspective);
  EXPECT_EQ(nav.transform.m_FocalLength, 35);
  EXPECT_EQ(nav.transform.m_EyeZ, 1600);
}

TEST_F(PerspectiveCommandTest, PickedEyeInThePlanOfTheModelKeepsItsHeight) {
  CViewPers* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  Press(cmd, kPersPickEye);
  EXPECT_EQ(cmd->step(), 1);
  EXPECT_EQ(h.last_prompt(), "視点位置を指示");
  // The marker follows the cursor: straight below the target no lines.
  h.MoveAt(5000, 4000);
  EXPECT_EQ(cmd->marker_count(), 0);
  h.MoveAt(1000, 2000);
  EXPECT_EQ(cmd->marker_count(), 3);
  // The click supplies x and y only, so the height stays at the opening 1500.
  h.ClickAt(1000, 2000);
  EXPECT_EQ(h.app().CurrentOptionDialog(), &cmd->dialog());
  EXPECT_EQ(Value(cmd, kPersEyeX), 1000);
  EXPECT_EQ(Value(cmd, kPersEyeY), 2000);
  EXPECT_EQ(Value(cmd, kPersEyeZ), 1500);
  // The target pick, cancelled by the right button: the values before it.
  Press(cmd, kPersPickTarget);
  EXPECT_EQ(cmd->step(), 2);
  EXPECT_EQ(h.last_prompt(), "注視点を指示");
  // The point differs from the target's (5000, 4000), so a pick that was taken after all would
  // show in the values below.
  h.ClickAt(7000, 7000, 2);
  EXPECT_EQ(h.app().CurrentOptionDialog(), &cmd->dialog());
  EXPECT_EQ(Value(cmd, kPersTargetX), 5000);
  EXPECT_EQ(Value(cmd, kPersTargetY), 4000);
  h.DialogOk();
  EXPECT_EQ(nav.transform.m_EyeX, 1000);
  EXPECT_EQ(nav.transform.m_EyeZ, 1500);
  EXPECT_EQ(nav.transform.m_TargetX, 5000);
}

TEST_F(PerspectiveCommandTest, AnEditLosingTheFocusRebuildsTheMarker) {
  CViewPers* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(cmd->marker_count(), 3);
  // The eye straight above the target in plan: no lines.
  cmd->dialog().UserSetText(kPersEyeY, "4000");
  // Eye x is already 5000, the target's x, so y 4000 makes the two points equal in plan.
  cmd->dialog().UserLeaveControl(kPersEyeY);
  EXPECT_EQ(cmd->marker_count(), 0);
  // A text that is no number leaves the marker as it was.
  cmd->dialog().UserSetText(kPersEyeX, "x");
  cmd->dialog().UserLeaveControl(kPersEyeX);
  EXPECT_EQ(cmd->marker_count(), 0);
  h.DialogCancel();
}

// The marker is drawn in the drawing's views while the dialog shows, and
// whatever was drawn is erased again: when an edit changes it, when a pick
// takes over (the rubber band shows it then) and when the dialog closes.
TEST_F(PerspectiveCommandTest, TheMarkerIsDrawnWhileTheDialogShowsAndErasedAsDrawn) {
  document::RecordingDocumentView views;
  h.doc().AddView(&views);
  // The log is never cleared, so these are running totals over the whole test, and drawn(1) minus
  // drawn(0) is the number of marker lines still showing.
  auto drawn = [&](int on) {
    int n = 0;
    for (const auto& c : views.calls) n += c.name == "DrawOrErase" && c.on == on;
    return n;
  };
  CViewPers* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  EXPECT_TRUE(cmd->marker_shown());
  EXPECT_EQ(drawn(1), 3);  // the plan triangle
  EXPECT_EQ(drawn(0), 0);

  cmd->dialog().UserSetText(kPersEyeX, "2000");
  cmd->dialog().UserLeaveControl(kPersEyeX);
  EXPECT_EQ(drawn(0), 3);
  EXPECT_EQ(drawn(1), 6);

  // The eye above the target: the old lines go, no new ones come.
  cmd->dialog().UserSetText(kPersEyeX, "5000");
  cmd->dialog().UserLeaveControl(kPersEyeX);
  cmd->dialog().UserSetText(kPersEyeY, "4000");
  cmd->dialog().UserLeaveControl(kPersEyeY);
  // Two edits count here. Moving x to 5000 erases 3 and draws 3, giving 6 and 9; moving y to 4000
  // erases 3 more and draws none, giving 9 and 9.
  EXPECT_EQ(drawn(0), 9);
  EXPECT_EQ(drawn(1), 9);
  cmd->dialog().UserSetText(kPersEyeY, "-11000");
  cmd->dialog().UserLeaveControl(kPersEyeY);
  // No lines were showing, so nothing is erased and only the draw total rises.
  EXPECT_EQ(drawn(0), 9);
  EXPECT_EQ(drawn(1), 12);

  Press(cmd, kPersPickEye);
  EXPECT_FALSE(cmd->marker_shown());
  EXPECT_EQ(drawn(0), 12);
  h.ClickAt(1000, 2000);
  EXPECT_TRUE(cmd->marker_shown());
  EXPECT_EQ(drawn(1), 15);

  h.DialogOk();
  EXPECT_EQ(h.app().current_command(), nullptr);
  EXPECT_EQ(drawn(0), drawn(1));
  // The view is a local that dies before h, so the document must let go of its pointer here.
  h.doc().RemoveView(&views);
}

}  // namespace
}  // namespace display3d
