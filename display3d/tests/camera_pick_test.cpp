// The application's eye and target pick that the 3D display sheet asks
// for: a transparent point input that gives the click to the sheet and
// lets the input that ran before it go on.
#include <gtest/gtest.h>

#include <vector>

#include "app/command_dispatch.h"
#include "command/testing/command_harness.h"
#include "display3d/perspective_command.h"
#include "platform/settings_store.h"
#include "view/navigation/navigation_target.h"

namespace display3d {
namespace {

using command::testing::CommandHarness;

// One call of the pick's callback: the mouse button and the world point that came with it.
struct Answer {
  int button;
  command::Point3d world;
};

// Collects the answers of camera picks made in the harness's application. The answers add up over
// a test, so a test with two picks expects two entries.
class CameraPickTest : public ::testing::Test {
 protected:
  CameraPickTest() { platform::SetAppProfile(&h.profile()); }
  // The profile belongs to the harness, which is destroyed after this body has run; clearing the
  // global pointer first keeps it from dangling.
  ~CameraPickTest() override { platform::SetAppProfile(nullptr); }

  // Starts a pick, 0 for the eye and 1 for the target, and runs the pending work so that prompt
  // and request are in place on return. The result tells whether the pick was accepted, not
  // whether a click has come.
  bool Pick(int which, command::Point3d anchor) {
    const bool started = h.app().PickEyeOrTarget(
        &h.doc(), which, anchor,
        [this](int button, command::CommandView*, command::Point3d p) {
          answers.push_back({button, p});
        });
    h.RunUntilIdle();
    return started;
  }

  CommandHarness h;
  std::vector<Answer> answers;
};

TEST_F(CameraPickTest, TheClickGoesToTheSheetAndTheIdleInputComesBack) {
  ASSERT_TRUE(Pick(0, {5000, 4000, 1500}));
  EXPECT_EQ(h.last_prompt(), "視点位置を指示");
  EXPECT_TRUE(h.app().camera_pick_running());
  const command::InputRequest* r = h.app().current_request();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->input_kind, command::kKindPoint3D);
  EXPECT_EQ(r->shape, command::kShapeLine3D);
  EXPECT_EQ(r->anchor3d.x, 5000);
  EXPECT_EQ(r->document, &h.doc());

  // A second pick meanwhile, or another kind of pick, is refused.
  const int beeps = h.beeps();
  // The refusal is heard as exactly one beep and leaves the first pick running.
  EXPECT_FALSE(Pick(1, {0, 0, 0}));
  EXPECT_EQ(h.beeps(), beeps + 1);

  // A key asks again; the click answers.
  h.Key(65);
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(h.app().camera_pick_running());
  h.ClickAt(1000, 2000);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].button, 1);
  EXPECT_EQ(answers[0].world.x, 1000);
  EXPECT_EQ(answers[0].world.y, 2000);
  EXPECT_FALSE(h.app().camera_pick_running());
  // Depth 0 means that the input state set aside for the pick has been taken back.
  EXPECT_EQ(h.app().input_state_depth(), 0);
  EXPECT_EQ(h.app().view_mode(), kViewModeIdle);

  ASSERT_TRUE(Pick(1, {0, 0, 0}));
  EXPECT_EQ(h.last_prompt(), "注視点を指示");
  // Button 2 also ends the pick and is handed on, so the receiver has to look at the button.
  h.ClickAt(10, 10, 2);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1].button, 2);

  EXPECT_FALSE(h.app().PickEyeOrTarget(&h.doc(), 2, {}, nullptr));
}

// Finds a command's slot by its keyword, so that the test does not depend on slot numbers; -1 when
// no slot has it.
int SlotOf(std::string_view keyword) {
  for (int slot = 0; slot < kCommandSlots; ++slot)
    if (CommandSlotKeyword(slot) == keyword) return slot;
  return -1;
}

// The least a command needs to navigate in a view. It hands out references to its own members, so
// it has to outlive the binding made to it.
class PlanNavigation : public view::navigation::NavigationTarget {
 public:
  view::ViewTransform& Transform() override { return transform; }
  view::ViewHistory& History() override { return history; }
  void InvalidateView() override {}
  view::Box3 DrawingExtent() override { return {0, 0, 0, 10000, 8000, 3000}; }
  view::ViewTransform transform;
  view::ViewHistory history;
};

TEST_F(CameraPickTest, ARunningCommandsInputGoesOnAfterThePick) {
  PlanNavigation nav;
  view::navigation::ScopedNavigationBinding binding{&h.view(), &nav};
  h.Put<CViewPers>(SlotOf("PERSS"));
  ASSERT_TRUE(h.app().OnMenuCommand(CViewPers::kCommandId));
  h.RunUntilIdle();
  auto* cmd = dynamic_cast<CViewPers*>(h.app().current_command());
  ASSERT_NE(cmd, nullptr);
  cmd->dialog().PressButton(kPersPickEye);
  h.RunUntilIdle();
  // The pointer is kept to show later that the very same request returns, not a new one like it.
  const command::InputRequest* commands_request = h.app().current_request();
  ASSERT_EQ(h.app().input_owner(), cmd);

  ASSERT_TRUE(Pick(1, {0, 0, 0}));
  // While the pick runs no command owns the input, so the click goes to the callback.
  EXPECT_EQ(h.app().input_owner(), nullptr);
  h.ClickAt(300, 400);
  ASSERT_EQ(answers.size(), 1u);
  // The command's request is the view's again, and its click is the command's.
  EXPECT_EQ(h.app().current_request(), commands_request);
  EXPECT_EQ(h.app().input_owner(), cmd);
  EXPECT_EQ(h.app().view_mode(), kViewModeRequest);
  // A click after the pick must leave the answers at one and land in the command's eye field
  // instead.
  h.ClickAt(1000, 2000);
  EXPECT_EQ(answers.size(), 1u);
  EXPECT_EQ(std::stod(cmd->dialog().Text(kPersEyeX)), 1000);
}

}  // namespace
}  // namespace display3d
