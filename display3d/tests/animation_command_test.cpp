/*
 * Drives the ANIMATE command through a command harness, from the dialog over clicked eye and
 * target points to playback. A right click with at least two keys stores the path and hands its
 * frames to FakePlayer, which keeps the command's stop callback. The tests then call Stop on the
 * fake with a reason and check whether the command ended or reopened its dialog.
 */
#include "display3d/animation_command.h"

#include <gtest/gtest.h>

#include "app/command_dispatch.h"
#include "command/testing/command_harness.h"
#include "display3d/perspective_command.h"
#include "platform/settings_store.h"
#include "view/navigation/navigation_target.h"

namespace display3d {
namespace {

using command::testing::CommandHarness;

// Scans the slots in order and gives the first match, or -1 when no slot has the keyword.
int SlotOf(std::string_view keyword) {
  for (int slot = 0; slot < kCommandSlots; ++slot)
    if (CommandSlotKeyword(slot) == keyword) return slot;
  return -1;
}

class FakeNavigation : public view::navigation::NavigationTarget {
 public:
  view::ViewTransform& Transform() override { return transform; }
  view::ViewHistory& History() override { return history; }
  void InvalidateView() override { ++invalidations; }
  view::Box3 DrawingExtent() override { return {0, 0, 0, 10000, 8000, 3000}; }
  view::ViewTransform transform;
  view::ViewHistory history;
  int invalidations = 0;
};

// Records what it is asked to play; the test stops it as a click would.
class FakePlayer : public WalkThroughPlayer {
 public:
  bool Play(command::CommandView*, std::vector<CameraKey> f, const AnimationOptions&,
            std::function<void(int)> s) override {
    ++plays;
    frames = std::move(f);
    stopped = std::move(s);
    // A refused call is still counted and its arguments kept, so a test can see that Play was
    // asked even when can_play is false.
    return can_play;
  }
  void Stop(int reason) override {
    stops.push_back(reason);
    // The callback is emptied before it is called, so a Stop made from inside it, or a later one,
    // is recorded in stops but calls nothing twice.
    if (auto s = std::exchange(stopped, nullptr)) s(reason);
  }
  bool can_play = true;
  int plays = 0;
  std::vector<CameraKey> frames;
  std::function<void(int)> stopped;
  std::vector<int> stops;
};

class AnimationCommandTest : public ::testing::Test {
 protected:
  AnimationCommandTest() {
    platform::SetAppProfile(&h.profile());
    SetWalkThroughPlayer(&player);
    h.Put<CAnimate>(SlotOf("ANIMATE"));
    // The walk-through starts in a 3D view only.
    h.view().projection = view::kAxonometric;
    nav.transform.m_nProjection = view::kAxonometric;
  }
  // Both setters hold plain pointers to members of this fixture; they are reset here, before the
  // members are destroyed, so that the next test does not meet a dead player or profile.
  ~AnimationCommandTest() override {
    SetWalkThroughPlayer(nullptr);
    platform::SetAppProfile(nullptr);
  }
  // Null when the menu command is refused or when the current command is not a CAnimate, hence the
  // ASSERT_NE after each call.
  CAnimate* Open() {
    if (!h.app().OnMenuCommand(CAnimate::kCommandId)) return nullptr;
    h.RunUntilIdle();
    return dynamic_cast<CAnimate*>(h.app().current_command());
  }
  // A path of keys clicked as eye/target pairs, then the right button.
  void ClickPath(const std::vector<std::array<double, 4>>& pairs) {
    for (const auto& p : pairs) {
      h.ClickAt(p[0], p[1]);
      h.ClickAt(p[2], p[3]);
    }
  }

  CommandHarness h;
  FakeNavigation nav;
  // Declared after h and nav, so it is destroyed before the view and the target it points to.
  view::navigation::ScopedNavigationBinding binding{&h.view(), &nav};
  FakePlayer player;
};

TEST_F(AnimationCommandTest, ClickedPathIsStoredAsOnePackageAndFlownUntilTheLeftButton) {
  CAnimate* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  h.DialogOk({{kAnimHeight, "1200"}, {kAnimFrames, "10"}});
  EXPECT_EQ(nav.transform.m_nProjection, view::kPlanCamera);
  AnimationOptions saved;
  LoadAnimationOptions(h.profile(), &saved);
  EXPECT_EQ(saved.height, 1200);
  EXPECT_EQ(h.last_prompt(), "視点位置を指示");
  h.ClickAt(0, 0);
  EXPECT_EQ(h.last_prompt(), "注視点位置を指示");
  h.ClickAt(0, 1000);
  // The first key is shown while the next is clicked: its camera.
  EXPECT_EQ(cmd->request().rubber_count, 3);
  ClickPath({{1000, 0, 1000, 1000}, {2000, 0, 2000, 1000}});
  ASSERT_EQ(cmd->keys().size(), 3u);
  // Three cameras and the two lines between their eyes.
  EXPECT_EQ(cmd->request().rubber_count, 11);
  // One camera takes 3 records, so three cameras and two lines fill 3 * 3 + 2 = 11, indices 0 to
  // 10; the end mark stands at index 11, outside the count.
  EXPECT_EQ(cmd->request().rubber_records[11].type(), geometry::EMARK);
  // Eye and target stand at the height of the dialog.
  EXPECT_EQ(cmd->keys()[1].eye, (std::array<double, 3>{1000, 0, 1200}));
  EXPECT_EQ(cmd->keys()[1].target, (std::array<double, 3>{1000, 1000, 1200}));
  const int records = h.records(), steps = h.undo_steps();
  h.ClickAt(0, 0, 2);
  // The 11 records of the rubber figure and one for the package make 12, all taken back by a
  // single undo step.
  EXPECT_EQ(h.records(), records + 12);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  ASSERT_EQ(player.plays, 1);
  // Three keys make two segments of 10 frames, and the last key closes the path: 2 * 10 + 1 = 21.
  EXPECT_EQ(player.frames.size(), 21u);
  EXPECT_EQ(player.frames.back(), cmd->keys().back());
  EXPECT_EQ(h.last_prompt(), "ボタンクリックで終了");
  // Reason 1 ends the command; reason 2, used in other tests, brings the dialog back with the
  // command still running.
  player.Stop(1);
  EXPECT_EQ(h.app().current_command(), nullptr);
}

TEST_F(AnimationCommandTest, RightButtonDuringPlaybackReopensTheDialogAndShortPathsStoreNothing) {
  CAnimate* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  h.DialogOk();
  // One key and the right button: the dialog again, nothing stored.
  ClickPath({{0, 0, 0, 1000}});
  const int records = h.records();
  h.ClickAt(0, 0, 2);
  EXPECT_EQ(h.records(), records);
  EXPECT_EQ(player.plays, 0);
  EXPECT_EQ(h.app().CurrentOptionDialog(), &cmd->dialog());
  h.DialogOk();
  // OK after the reopened dialog starts a new path: the single key clicked before is gone and does
  // not count towards the next two.
  EXPECT_TRUE(cmd->keys().empty());
  ClickPath({{0, 0, 0, 1000}, {500, 0, 500, 1000}});
  h.ClickAt(0, 0, 2);
  ASSERT_EQ(player.plays, 1);
  EXPECT_EQ(player.frames.size(), 11u);  // two keys: frames per segment + 1
  player.Stop(2);
  EXPECT_EQ(h.app().current_command(), cmd);
  EXPECT_EQ(h.app().CurrentOptionDialog(), &cmd->dialog());
  h.DialogCancel();
  EXPECT_EQ(h.app().current_command(), nullptr);
}

TEST_F(AnimationCommandTest, EndingTheCommandWhilePlayingStopsThePlayerOnce) {
  CAnimate* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  h.DialogOk();
  ClickPath({{0, 0, 0, 1000}, {500, 0, 500, 1000}});
  h.ClickAt(0, 0, 2);
  ASSERT_EQ(player.plays, 1);
  cmd->End();
  // Comparing the whole list shows that End sent reason 3 once, and that the callback run from
  // within Stop did not ask for another stop.
  EXPECT_EQ(player.stops, std::vector<int>{3});
  EXPECT_EQ(h.app().current_command(), nullptr);
}

TEST_F(AnimationCommandTest, NoPlaybackEndsTheCommandAfterStoringThePath) {
  player.can_play = false;
  CAnimate* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  h.DialogOk();
  ClickPath({{0, 0, 0, 1000}, {500, 0, 500, 1000}});
  const int records = h.records();
  h.ClickAt(0, 0, 2);
  // Two keys give 2 * 3 + 1 = 7 figure records and the package, 8 in all; they stay although Play
  // returned false.
  EXPECT_EQ(h.records(), records + 8);
  EXPECT_EQ(h.app().current_command(), nullptr);
}

TEST_F(AnimationCommandTest, ReplayRefusesAClickBesideAStoredPathWithABeep) {
  CAnimate* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  h.DialogOk({{kAnimFrames, "0"}});
  EXPECT_EQ(cmd->options().frames, 0);
  // Replay mode through the dialog.
  h.ClickAt(0, 0, 2);
  ASSERT_EQ(h.app().CurrentOptionDialog(), &cmd->dialog());
  cmd->dialog().UserSetChecked(kAnimNew, false);
  cmd->dialog().UserSetChecked(kAnimReplay, true);
  h.DialogOk();
  EXPECT_EQ(cmd->step(), 2);
  EXPECT_EQ(h.last_prompt(), "アニメーション用カメラを指示");
  const int beeps = h.beeps();
  h.ClickAt(5000, 5000);
  // A miss costs one beep and leaves the command at step 2, still waiting for a pick.
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(cmd->step(), 2);
  EXPECT_EQ(player.plays, 0);
  h.ClickAt(0, 0, 2);
  EXPECT_EQ(h.app().CurrentOptionDialog(), &cmd->dialog());
}

TEST_F(AnimationCommandTest, AStoredPathPickedInReplayIsFlownAgain) {
  CAnimate* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  h.DialogOk();
  ClickPath({{0, 0, 0, 1000}, {1000, 0, 1000, 1000}, {2000, 0, 2000, 1000}});
  // The record count before storing is the index of the first record added, which is the package;
  // its first camera record follows at package + 1.
  const int package = h.records();
  h.ClickAt(0, 0, 2);
  ASSERT_EQ(player.plays, 1);
  // The view finds the package on its first line, and a camera of it
  // (not a package) at the first eye.
  auto& nearest = h.view().picks_script.nearest;
  // (500, 0) lies halfway between the first two eyes, (0, 0) and (1000, 0), so it is on the line
  // joining them.
  nearest[command::testing::FakePicks::At({500, 0})] = {0xFFFFFFFF, {{package, 0}}};
  nearest[command::testing::FakePicks::At({0, 0})] = {0xFFFFFFFF, {{package + 1, 0}}};
  // Copied now, because the second Play overwrites player.frames.
  const std::vector<CameraKey> first = player.frames;
  player.Stop(2);
  ASSERT_EQ(h.app().CurrentOptionDialog(), &cmd->dialog());
  cmd->dialog().UserSetChecked(kAnimNew, false);
  cmd->dialog().UserSetChecked(kAnimReplay, true);
  h.DialogOk();
  ASSERT_EQ(cmd->step(), 2);
  const int beeps = h.beeps();
  // This pick finds package + 1, a camera record and not the package, so it is refused like a
  // miss.
  h.ClickAt(0, 0);
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(player.plays, 1);
  h.ClickAt(500, 0);
  EXPECT_EQ(h.view().picks_script.masks_asked.back(), CAnimate::kPackageMask);
  ASSERT_EQ(player.plays, 2);
  // The frames rebuilt from the stored records must equal those flown from the clicked keys.
  EXPECT_EQ(player.frames, first);
  player.Stop(1);
  EXPECT_EQ(h.app().current_command(), nullptr);
}

}  // namespace
}  // namespace display3d
