#include <gtest/gtest.h>

#include "imageeditor/processing/plugins/plugin_host.h"
#include "platform/user_services.h"

namespace imageeditor {
namespace {

TEST(PluginHostTest, PropertiesOfTheDocument) {
  EXPECT_EQ(PluginPropertyValue("nuch", 8, true), 2);
  EXPECT_EQ(PluginPropertyValue("nuch", 24, false), 3);
  EXPECT_EQ(PluginPropertyValue("mode", 24, false), 3);
  EXPECT_EQ(PluginPropertyValue("mode", 8, false), 1);
  EXPECT_EQ(PluginPropertyValue("bndH", 8, false), 10);
  EXPECT_EQ(PluginPropertyValue("intp", 8, false), 2);
  EXPECT_EQ(PluginPropertyValue("xxxx", 8, false), 0);
}

TEST(PluginHostTest, ColourConversions) {
  struct Case {
    int from;
    std::int16_t in[4];
    int to;
    std::int16_t out[4];
  };
  const Case cases[] = {
      {kSpaceCmyk, {0, 0, 0, 255}, kSpaceRgb, {0, 0, 0, 0}},
      {kSpaceCmyk, {255, 255, 255, 255}, kSpaceRgb, {255, 255, 255, 0}},
      {kSpaceRgb, {255, 128, 0, 0}, kSpaceGrey, {152, 0, 0, 0}},
      {kSpaceRgb, {200, 100, 50, 0}, kSpaceCmyk, {150, 50, 0, 205}},
      {kSpaceGrey, {77, 0, 0, 0}, kSpaceChosen, {77, 77, 77, 0}},
  };
  for (const Case& c : cases) {
    std::int16_t out[4] = {};
    ASSERT_EQ(ConvertPluginColour(c.from, c.in, c.to, out), 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], c.out[i]) << c.from << " " << i;
  }
  std::int16_t out[4] = {};
  const std::int16_t in[4] = {1, 2, 3, 4};
  EXPECT_EQ(ConvertPluginColour(kSpaceLab, in, kSpaceRgb, out), -30100);
  EXPECT_EQ(ConvertPluginColour(kSpaceRgb, in, kSpaceHsl, out), -30100);
}

TEST(PluginHostTest, ProgressAndAbort) {
  EXPECT_EQ(PluginProgressPercent(5, 0), 0);
  EXPECT_EQ(PluginProgressPercent(1, 3), 33);
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope(&user);
  PluginAbort abort;
  EXPECT_FALSE(abort.ShouldStop());
  abort.RequestStop();
  EXPECT_TRUE(abort.ShouldStop());
  EXPECT_TRUE(abort.ShouldStop());
  EXPECT_EQ(user.beeps.size(), 1u);
}

TEST(PluginHostTest, Interpolation) {
  std::uint8_t src[2][3] = {{0, 100, 200}, {50, 150, 250}};
  PluginPlane source{&src[0][0], 0, 0, 2, 3, 3, 1};
  std::uint8_t dst[2][2] = {{9, 9}, {9, 9}};
  PluginPlane destination{&dst[0][0], 0, 0, 2, 2, 2, 1};
  const PluginArea area{0, 0, 2, 2};
  // 1D: column 0.5 copies column 1 (halves up) or blends 0 and 100.
  const std::int32_t columns[] = {0x8000, 0x10000, 0x8000, 0x20000};
  ASSERT_EQ(PluginInterpolate1D(source, destination, area, columns, 4, 0), 0);
  EXPECT_EQ(dst[0][0], 100);
  EXPECT_EQ(dst[1][1], 250);
  ASSERT_EQ(PluginInterpolate1D(source, destination, area, columns, 4, 1), 0);
  EXPECT_EQ(dst[0][0], 50);  // (0 x 32767 + 100 x 32768) / 65535
  // 2D: a point on the right bound leaves its pixel.
  dst[0][0] = dst[0][1] = 9;
  const std::int32_t points[] = {0x8000, 0x8000, 0, 0x30000, 0x10000, 0, 0, 0x18000};
  ASSERT_EQ(PluginInterpolate2D(source, destination, area, points, 8, 1), 0);
  EXPECT_EQ(dst[0][1], 9);
  EXPECT_EQ(dst[1][0], 50);
  EXPECT_EQ(dst[1][1], 149);  // halfway between 100 and 200, truncated twice
  EXPECT_EQ(dst[0][0], 73);  // each weighted term truncated: 0 + 24 + 12 + 37
}

}  // namespace
}  // namespace imageeditor
