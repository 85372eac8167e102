/*
 * Exercises a camera flight from its keys to its playback. Keys become frames through BuildFrames,
 * or become drawing records through PathRecords and come back through PathKeys. The playback tests
 * feed built frames to AnimationPlayback, which draws through a renderer in a fixed order: Start
 * prepares, each Tick draws one frame, and Stop or destruction finishes. ThreeKeys supplies the
 * path that most expected counts here are worked out from.
 */
#include "display3d/camera_path.h"

#include <gtest/gtest.h>

#include <cmath>

#include "display3d/animation_playback.h"
#include "platform/settings_store.h"

namespace display3d {
namespace {

// KeyAt takes lens, height, eye x, eye y, target x, target y. The middle key differs in lens and
// in y from its neighbours, so a mix-up of keys or fields shows in the results.
std::vector<CameraKey> ThreeKeys() {
  return {KeyAt(35, 1500, 0, 0, 1000, 0), KeyAt(50, 1500, 5000, 2000, 6000, 2500),
          KeyAt(35, 1500, 9000, 0, 9000, 1000)};
}

TEST(CameraPath, KeysStandAtTheGivenHeight) {
  const CameraKey k = KeyAt(28, 1500, 10, 20, 30, 40);
  EXPECT_EQ(k.eye, (std::array<double, 3>{10, 20, 1500}));
  EXPECT_EQ(k.target, (std::array<double, 3>{30, 40, 1500}));
  EXPECT_EQ(k.lens, 28);
}

// The refused key must leave the list as it was: the last eye x stays 49, from the fiftieth key,
// and not 99.
TEST(CameraPath, AFiftyFirstEnteredKeyIsRefused) {
  std::vector<CameraKey> keys;
  for (int i = 0; i < 50; ++i) EXPECT_TRUE(AddEnteredKey(&keys, KeyAt(35, 1500, i, 0, i, 1)));
  EXPECT_FALSE(AddEnteredKey(&keys, KeyAt(35, 1500, 99, 0, 99, 1)));
  EXPECT_EQ(keys.size(), 50u);
  EXPECT_EQ(keys.back().eye[0], 49);
}

TEST(CameraPath, OptionsUnderAnimationWithDecimalTexts) {
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\Test");
  AnimationOptions o;
  // The store is still empty, so the three values checked next are the defaults.
  LoadAnimationOptions(profile, &o);
  EXPECT_EQ(o.lens, 35);
  EXPECT_EQ(o.height, 1500);
  EXPECT_EQ(o.frames, 10);
  o.lens = 28.5;
  o.frames = 0;
  o.wire_frame = 1;
  SaveAnimationOptions(profile, o);
  EXPECT_EQ(profile.GetString("Animation", "defFV"), "28.5");
  // A whole number keeps its decimal point in the stored text, so 1500 is written as "1500.".
  EXPECT_EQ(profile.GetString("Animation", "defZ"), "1500.");
  AnimationOptions back;
  LoadAnimationOptions(profile, &back);
  EXPECT_EQ(back.lens, 28.5);
  EXPECT_EQ(back.frames, 0);
  EXPECT_EQ(back.wire_frame, 1);
}

TEST(CameraPath, FramesPassThroughEveryKey) {
  const auto keys = ThreeKeys();
  const auto frames = BuildFrames(keys, 10);
  // Three keys make two segments, and 2 x 10 frames plus the closing key give 21. Key i therefore
  // stands at frame i * 10.
  ASSERT_EQ(frames.size(), 21u);
  EXPECT_EQ(frames.back(), keys.back());  // exactly
  // The last key is left out because it was compared exactly above; the others come out of the
  // interpolation and need a tolerance.
  for (int i : {0, 1}) {
    const CameraKey& f = frames[static_cast<std::size_t>(i * 10)];
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(f.eye[k], keys[i].eye[k], 1e-3) << i;
      EXPECT_NEAR(f.target[k], keys[i].target[k], 1e-3) << i;
    }
    EXPECT_NEAR(f.lens, keys[i].lens, 1e-4);
  }
  // Heights all equal: the flight stays level.
  for (const CameraKey& f : frames) EXPECT_NEAR(f.eye[2], 1500, 1e-6);
}

TEST(CameraPath, TwoKeysFlyStraightAndNoFramesPerSegmentShowTheLastKey) {
  const std::vector<CameraKey> keys{KeyAt(35, 1500, 0, 0, 0, 100), KeyAt(35, 1500, 1000, 0, 1000, 100)};
  const auto frames = BuildFrames(keys, 4);
  ASSERT_EQ(frames.size(), 5u);
  for (const CameraKey& f : frames) {
    EXPECT_NEAR(f.eye[1], 0, 1e-9);
    EXPECT_NEAR(f.lens, 35, 1e-9);
  }
  // Strictly growing x means that no frame repeats or runs backwards.
  for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_GT(frames[i].eye[0], frames[i - 1].eye[0]);
  // With 0 frames per segment the count is 2 x 0 + 1, and the single frame is the end of the path.
  const auto one = BuildFrames(ThreeKeys(), 0);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0], ThreeKeys().back());
  EXPECT_TRUE(BuildFrames({}, 10).empty());
}

geometry::PrimitiveRecord Attributes() {
  geometry::PrimitiveRecord a{};
  a.set_attr(7);
  a.set_color(3);
  a.set_group(12);
  return a;
}

TEST(CameraPath, StoredAsOnePackageOfCamerasAndLines) {
  const auto keys = ThreeKeys();
  const auto r = PathRecords(keys, Attributes());
  // One package header, three cameras of three records each and two joining lines: 1 + 9 + 2 = 12.
  ASSERT_EQ(r.size(), 12u);  // 4 x n
  EXPECT_EQ(r[0].type(), geometry::OBJ_PACKAGE);
  EXPECT_EQ(r[0].nrec(), 12);
  EXPECT_EQ(r[0].bytes[17], 5);
  EXPECT_EQ(geometry::GetText(&r[0], geometry::fields::camera::Name), "TeskAnimation");
  EXPECT_TRUE(IsAnimationPackage(r.data()));
  // After the header, each camera is a 49 with two 254 records behind it, and a 19 joins it to the
  // next camera.
  const int types[] = {48, 49, 254, 254, 19, 49, 254, 254, 19, 49, 254, 254};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(r[i].type(), types[i]) << i;
  EXPECT_EQ(r[1].color(), 3);
  EXPECT_EQ(r[4].layer(), 7);
  EXPECT_EQ(r[1].nrec(), 3);
  // The camera's eye at byte 80, target at 104, lens at 160: bytes 16 and
  // 40 of its second record, byte 32 of its third.
  EXPECT_EQ(r[6].Get<double>(16), 5000);
  EXPECT_EQ(r[6].Get<double>(40), 6000);
  EXPECT_EQ(r[7].Get<double>(32), 50);
  // The line at index 4 runs on to the second key's eye, hence x 5000.
  EXPECT_EQ(geometry::Get(&r[4], geometry::fields::line3d::x2), 5000);

  // The record count passed in bounds the read. With 7 records the second camera has only two of
  // its three, so just the first key comes back.
  EXPECT_EQ(PathKeys(r.data(), static_cast<int>(r.size())), keys);
  // A package of another name, or another primitive, is no path.
  auto other = r;
  // The rename is done on a copy, because r is read again below.
  geometry::SetText(&other[0], geometry::fields::camera::Name, "TeskAnimation2");
  EXPECT_FALSE(IsAnimationPackage(other.data()));
  EXPECT_TRUE(PathKeys(other.data(), 12).empty());
  EXPECT_FALSE(IsAnimationPackage(&r[1]));
  // Cut short, only whole cameras are read.
  EXPECT_EQ(PathKeys(r.data(), 7).size(), 1u);
}

// A stored path may hold more cameras than can be entered: all are read.
TEST(CameraPath, StoredPathOfMoreThanFiftyCamerasIsReadWhole) {
  // The keys are pushed directly because AddEnteredKey stops at 50.
  std::vector<CameraKey> keys;
  for (int i = 0; i < 80; ++i) keys.push_back(KeyAt(35, 1500, i * 100, 0, i * 100, 500));
  const auto r = PathRecords(keys, Attributes());
  const auto back = PathKeys(r.data(), static_cast<int>(r.size()));
  ASSERT_EQ(back.size(), 80u);
  EXPECT_EQ(back.back(), keys.back());
  // 79 segments of 2 frames plus the last key give 159.
  EXPECT_EQ(BuildFrames(back, 2).size(), 159u);
}

// A renderer that records what it is asked to draw.
class FakeRenderer : public FrameRenderer {
 public:
  // The result stands for a renderer that can or cannot draw; the call is recorded either way.
  bool Prepare(const CameraKey& first) override {
    prepared.push_back(first);
    return can_prepare;
  }
  void DrawFrame(const CameraKey& f) override { drawn.push_back(f); }
  void Finish() override { ++finished; }
  bool can_prepare = true;
  std::vector<CameraKey> prepared, drawn;
  int finished = 0;
};

TEST(AnimationPlaybackLoop, RepeatsUntilAClickAndFreesOnce) {
  const auto frames = BuildFrames(ThreeKeys(), 2);  // 5 frames
  FakeRenderer r;
  AnimationPlayback play(frames, &r);
  ASSERT_TRUE(play.Start());
  EXPECT_EQ(r.prepared.size(), 1u);
  // Seven ticks over five frames draw 0 to 4, then 0 and 1. Start itself draws nothing, or the
  // count below would be 8.
  for (int i = 0; i < 7; ++i) play.Tick();
  ASSERT_EQ(r.drawn.size(), 7u);
  EXPECT_EQ(r.drawn[5], frames[0]);  // from the first again after the last
  EXPECT_EQ(r.drawn[4], frames[4]);
  play.Stop(StopReason::kLeftButton);  // the scripted click
  play.Tick();
  EXPECT_EQ(r.drawn.size(), 7u);
  EXPECT_EQ(play.stop_reason(), StopReason::kLeftButton);
  // A second Stop neither replaces the first reason nor calls Finish again.
  play.Stop(StopReason::kClosed);
  EXPECT_EQ(play.stop_reason(), StopReason::kLeftButton);
  EXPECT_EQ(r.finished, 1);
}

TEST(AnimationPlaybackLoop, NothingPlaysWhenTheRendererCannotDraw) {
  FakeRenderer r;
  r.can_prepare = false;
  AnimationPlayback play(BuildFrames(ThreeKeys(), 2), &r);
  EXPECT_FALSE(play.Start());
  play.Tick();
  EXPECT_TRUE(r.drawn.empty());
  EXPECT_EQ(play.stop_reason(), StopReason::kNone);
  AnimationPlayback none({}, &r);
  EXPECT_FALSE(none.Start());
}

// Dropping the playback (its view closed) stops it and frees the renderer.
TEST(AnimationPlaybackLoop, DestroyedWhilePlayingFreesTheRenderer) {
  // The renderer is declared outside the inner block so that it outlives the playback, whose
  // destructor still calls it.
  FakeRenderer r;
  {
    AnimationPlayback play(BuildFrames(ThreeKeys(), 2), &r);
    ASSERT_TRUE(play.Start());
    play.Tick();
  }
  EXPECT_EQ(r.finished, 1);
}

}  // namespace
}  // namespace display3d
