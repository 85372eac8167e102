#include "imageeditor/paint/brush_tip.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace imageeditor::paint {
namespace {

std::vector<std::uint8_t> Tip(int shape, int size, int opacity, int hardness, int holes = 0,
                              int count = 1, std::uint32_t seed = 1) {
  std::vector<std::uint8_t> tip(static_cast<std::size_t>(size) * size * count, 0);
  PaintRandom random;
  random.Seed(seed);
  BuildBrushTip(shape, size, opacity, hardness, holes, tip.data(), count, random);
  return tip;
}

std::string Rows(const std::vector<std::uint8_t>& tip, int size) {
  std::string text;
  for (int y = 0; y < size; ++y) {
    if (y) text += " / ";
    for (int x = 0; x < size; ++x) text += (x ? " " : "") + std::to_string(tip[y * size + x]);
  }
  return text;
}

TEST(BrushTip, ShapesGiveTheTabledCoverage) {
  struct Case {
    int shape, size, opacity, hardness;
    const char* rows;
  } cases[] = {
      // The paintbrush's standard type at size 5.
      {1, 5, 128, 50,
       "39 85 103 85 39 / 85 124 128 124 85 / 103 128 128 128 103 / 85 124 128 124 85 / "
       "39 85 103 85 39"},
      {0, 4, 128, 50, "128 128 128 128 / 128 128 128 128 / 128 128 128 128 / 128 128 128 128"},
      // Sizes 1 and 2 are the opacity whatever the shape.
      {1, 1, 77, 0, "77"},
      {5, 2, 90, 0, "90 90 / 90 90"},
      // Size 3 lines: three pixels, no smoothing.
      {2, 3, 100, 50, "100 0 0 / 0 100 0 / 0 0 100"},
      {3, 3, 100, 50, "0 0 100 / 0 100 0 / 100 0 0"},
      {4, 3, 100, 50, "0 0 0 / 100 100 100 / 0 0 0"},
      {5, 3, 100, 50, "0 100 0 / 0 100 0 / 0 100 0"},
      // A diagonal of 128 at size 5 smoothed with 1 5 1 / 5 12 5 / 1 5 1 over 36:
      // on the line 12 + 1 (+ 1), beside it 5 + 5 (+ 1), two away 1.
      {2, 5, 128, 50,
       "46 35 3 0 0 / 35 49 35 3 0 / 3 35 49 35 3 / 0 3 35 49 35 / 0 0 3 35 46"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Rows(Tip(c.shape, c.size, c.opacity, c.hardness), c.size), c.rows)
        << "shape " << c.shape << " size " << c.size;
}

TEST(BrushTip, SoftTipsFallOffOutsideTheHardRadius) {
  // Size 9, hardness 0: r = 4, h = 0, step 128 / 4 = 32; the profile is
  // 128 128 96 64 32 before smoothing, so the square's rings fall outwards.
  const auto tip = Tip(0, 9, 128, 0);
  EXPECT_EQ(tip[4 * 9 + 4], 128);
  EXPECT_GT(tip[4 * 9 + 2], tip[4 * 9 + 1]);
  EXPECT_GT(tip[4 * 9 + 1], tip[4 * 9 + 0]);
  EXPECT_GT(tip[4 * 9 + 0], 0);
  // Symmetric about both axes.
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) {
      EXPECT_EQ(tip[y * 9 + x], tip[y * 9 + (8 - x)]);
      EXPECT_EQ(tip[y * 9 + x], tip[(8 - y) * 9 + x]);
    }
}

TEST(BrushTip, HolesAreDrawnPerTipFromTheSeededGenerator) {
  const auto solid = Tip(1, 12, 128, 90);
  const auto holed = Tip(1, 12, 128, 90, 155, 10, 42);
  ASSERT_EQ(holed.size(), solid.size() * 10);
  int holes = 0;
  for (std::size_t i = 0; i < holed.size(); ++i) {
    // Every byte is the solid tip's or a hole.
    ASSERT_TRUE(holed[i] == 0 || holed[i] == solid[i % solid.size()]) << i;
    holes += holed[i] == 0 && solid[i % solid.size()] != 0;
  }
  EXPECT_GT(holes, 0);
  // Each tip has holes of its own.
  EXPECT_FALSE(std::equal(holed.begin(), holed.begin() + 144, holed.begin() + 144));
  // The same seed makes the same tips; another seed others.
  EXPECT_EQ(Tip(1, 12, 128, 90, 155, 10, 42), holed);
  EXPECT_NE(Tip(1, 12, 128, 90, 155, 10, 43), holed);
}

class PrepareTest : public ::testing::Test {
 protected:
  PrepareTest() : profile_(store_, "Software\\Test\\Paint") {
    state_.seed_clock = [this] { return seed_; };
  }
  platform::SettingsStore store_;
  platform::Profile profile_;
  PaintState state_;
  std::uint32_t seed_ = 7;
};

TEST_F(PrepareTest, SettingsAndPresetsMakeTheParameters) {
  struct Case {
    int tool;
    int type;
    BrushTipParameters expected;
  } cases[] = {
      {kToolPaintbrush, 0, {0, 10, 1, 128, 50, 255, 1}},
      {kToolPaintbrush, 4, {4, 10, 1, 64, 100, 30, 10}},  // ｸﾚﾖﾝ
      {kToolPaintbrush, 6, {6, 10, 0, 128, 90, 70, 10}},  // 木炭: square
      {kToolAirbrush, 0, {0, 10, 1, 128, 10, 255, 1}},
      {kToolColourReplacer, 0, {0, 10, 1, 128, 100, 255, 1}},
      {kToolEraser, 0, {0, 10, 1, 128, 50, 255, 1}},
  };
  for (const Case& c : cases) {
    profile_.WriteInt("Brushes", "Type", c.type);
    ASSERT_EQ(PrepareBrushTip(c.tool, false, profile_, state_), kOk);
    EXPECT_EQ(state_.tip, c.expected) << c.tool << " type " << c.type;
    EXPECT_EQ(state_.tip_image.size(), 100u * c.expected.tip_count);
  }
  // Out-of-range settings are limited.
  profile_.WriteInt("Brushes", "EraserSize", 900);
  profile_.WriteInt("Brushes", "EraserOpacity", 0);
  profile_.WriteInt("Brushes", "EraserShape", 9);
  ASSERT_EQ(PrepareBrushTip(kToolEraser, false, profile_, state_), kOk);
  EXPECT_EQ(state_.tip.size, 200);
  EXPECT_EQ(state_.tip.opacity, 1);
  EXPECT_EQ(state_.tip.shape, 5);
  profile_.WriteInt("Brushes", "EraserSize", -3);
  ASSERT_EQ(PrepareBrushTip(kToolEraser, false, profile_, state_), kOk);
  EXPECT_EQ(state_.tip.size, 1);
}

TEST_F(PrepareTest, RebuildsOnlyWhenTheParametersChangeOrForced) {
  profile_.WriteInt("Brushes", "Size", 6);
  ASSERT_EQ(PrepareBrushTip(kToolPaintbrush, false, profile_, state_), kOk);
  state_.tip_image[0] = 222;  // a mark a rebuild would wipe
  ASSERT_EQ(PrepareBrushTip(kToolPaintbrush, false, profile_, state_), kOk);
  EXPECT_EQ(state_.tip_image[0], 222);
  // Another tool id with the same parameters (the eraser's defaults at size 6
  // match the standard paintbrush) keeps the tip too.
  profile_.WriteInt("Brushes", "EraserSize", 6);
  ASSERT_EQ(PrepareBrushTip(kToolEraser, false, profile_, state_), kOk);
  EXPECT_EQ(state_.tip_image[0], 222);
  // Unknown ids keep the stored set.
  ASSERT_EQ(PrepareBrushTip(12345, true, profile_, state_), kOk);
  EXPECT_EQ(state_.tip_image[0], 222);
  ASSERT_EQ(PrepareBrushTip(kToolPaintbrush, true, profile_, state_), kOk);
  EXPECT_NE(state_.tip_image[0], 222);
  state_.last_point_set = true;
  state_.last_point = {3, 4};
  profile_.WriteInt("Brushes", "Size", 7);
  ASSERT_EQ(PrepareBrushTip(kToolPaintbrush, false, profile_, state_), kOk);
  EXPECT_EQ(state_.tip.size, 7);
  EXPECT_EQ(state_.tip_image.size(), 49u);
  EXPECT_TRUE(state_.last_point_set);
  EXPECT_EQ(state_.last_point, (ImagePoint{3, 4}));
}

TEST_F(PrepareTest, EveryCallSeedsTheGeneratorFromTheClock) {
  profile_.WriteInt("Brushes", "Type", 2);  // 鉛筆: holes
  ASSERT_EQ(PrepareBrushTip(kToolPaintbrush, false, profile_, state_), kOk);
  const auto first = state_.tip_image;
  const int next_draw = state_.random.Next();
  ASSERT_EQ(PrepareBrushTip(kToolPaintbrush, true, profile_, state_), kOk);
  EXPECT_EQ(state_.tip_image, first);
  // Nothing rebuilt, but seeded again.
  ASSERT_EQ(PrepareBrushTip(kToolPaintbrush, false, profile_, state_), kOk);
  PaintRandom replay;
  replay.Seed(seed_);
  EXPECT_EQ(state_.random.Next(), replay.Next());
  seed_ = 8;
  ASSERT_EQ(PrepareBrushTip(kToolPaintbrush, true, profile_, state_), kOk);
  EXPECT_NE(state_.tip_image, first);
  (void)next_draw;
}

}  // namespace
}  // namespace imageeditor::paint
