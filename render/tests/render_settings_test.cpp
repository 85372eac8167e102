/*
 * Checks how the render settings are read from a profile: absent keys give defaults, stored values
 * are brought into their range, and the scene grid is scaled down to a budget of cells. It also
 * covers the values derived from settings, namely the rehearsal divisor and the library folders.
 * Each test starts with an empty store.
 */
#include "render/render_settings.h"

#include <gtest/gtest.h>

#include "platform/settings_store.h"

namespace render {
namespace {

class RenderSettingsTest : public ::testing::Test {
 protected:
  RenderSettingsTest() : profile(store, "Software\\TeskSystem\\VEL-MOR4") {}
  platform::SettingsStore store;
  platform::Profile profile;
};

TEST_F(RenderSettingsTest, DefaultsOfAbsentKeys) {
  const RenderSettings s = ReadRenderSettings(profile);
  EXPECT_EQ(s.screen_width, 640);
  EXPECT_EQ(s.screen_height, 480);
  EXPECT_EQ(s.anti_width, 3);
  EXPECT_EQ(s.palette, 1);
  EXPECT_EQ(s.draw_back, 1);
  EXPECT_EQ(s.list_y, 50);
  EXPECT_EQ(s.setting, 1);
  EXPECT_EQ(s.auto_light_angle, 30);
  EXPECT_EQ(s.ambient_blue, 255);
  // The rehearsal divisor: 64 in the sheet, 4 in the rehearsal command,
  // which renders at 1/√4, half the size.
  EXPECT_EQ(s.rehearsal, 64);
  const RenderSettings command = ReadRenderSettings(profile, kCommandRehearsalDefault);
  EXPECT_EQ(command.rehearsal, 4);
  // Single keys use defaults too: a spin step is 1, and a key that is not known reads as 0.
  EXPECT_EQ(ReadRenderSetting(profile, kRaytraceSection, "incRehearsal"), 1);
  EXPECT_EQ(ReadRenderSetting(profile, kRaytraceSection, "NoSuchKey"), 0);
}

TEST_F(RenderSettingsTest, ValuesFromOutsideAreClamped) {
  struct Case {
    const char* key;
    int stored;
    int (*read)(const RenderSettings&);
    int expected;
  };
  // Numbers go to the nearer limit, as Anti 7 becomes 2 and AntiWidth 100000 becomes 64. Render is
  // different: 2 is accepted, but 5 falls back to 0.
  const Case cases[] = {
      {"ScreenWidth", 0, [](const RenderSettings& s) { return s.screen_width; }, 1},
      {"ScreenHeight", -5, [](const RenderSettings& s) { return s.screen_height; }, 1},
      {"ScreenWidth", 1 << 30, [](const RenderSettings& s) { return s.screen_width; }, 16384},
      {"Rehearsal", 0, [](const RenderSettings& s) { return s.rehearsal; }, 1},
      {"Rehearsal", -9, [](const RenderSettings& s) { return s.rehearsal; }, 1},
      {"AntiWidth", 100000, [](const RenderSettings& s) { return s.anti_width; }, 64},
      {"Anti", 7, [](const RenderSettings& s) { return s.anti; }, 2},
      {"Render", 5, [](const RenderSettings& s) { return s.render; }, 0},
      {"Render", 2, [](const RenderSettings& s) { return s.render; }, 2},
      {"Reflexive", -1, [](const RenderSettings& s) { return s.reflexive; }, 0},
  };
  for (const Case& c : cases) {
    // A new store for each row, so that a value from an earlier row cannot affect this one.
    platform::SettingsStore fresh;
    platform::Profile p(fresh, "Software\\TeskSystem\\VEL-MOR4");
    p.WriteInt(kRaytraceSection, c.key, c.stored);
    EXPECT_EQ(c.read(ReadRenderSettings(p)), c.expected) << c.key << " " << c.stored;
  }
}

TEST_F(RenderSettingsTest, TheSceneGridStaysWithinItsBudget) {
  // Asks for 1000 x 1000 x 1000, a thousand million cells, which is far over the budget.
  for (const char* key : {"ListX", "ListY", "ListZ"}) profile.WriteInt(kRaytraceSection, key, 1000);
  const RenderSettings s = ReadRenderSettings(profile);
  EXPECT_LE(s.GridCells(), kMaxGridCells);
  // The tenth below the budget leaves room for rounding the sizes to whole numbers.
  EXPECT_GE(s.GridCells(), kMaxGridCells * 9 / 10) << "scaled, not collapsed";
  // The sizes shrink together, so equal ones stay equal.
  EXPECT_EQ(s.list_x, s.list_y);

  int x = 1000, y = 1000, z = 1;  // within the budget already
  FitGridToBudget(&x, &y, &z);
  EXPECT_EQ(x * y * z, 1000000);
  // The product is now 0 and within the budget, yet a size is still raised to at least 1, so the
  // grid is never empty.
  x = 0;
  FitGridToBudget(&x, &y, &z);
  EXPECT_EQ(x, 1);
}

TEST_F(RenderSettingsTest, RehearsalDivisorByTheChoice) {
  RenderSettings s;
  s.rehearsal = 9;
  // Choices 0 and 1 are the fixed divisors 4 and 16, and choice 2 takes the user's number, here 9.
  // At 1/√9 the picture has a third of its size.
  const int expected[] = {4, 16, 9};
  for (int radio = 0; radio < 3; ++radio) {
    s.rehearsal_radio = radio;
    EXPECT_EQ(s.RehearsalDivisor(), expected[radio]);
  }
}

TEST_F(RenderSettingsTest, LibraryRoots) {
  EXPECT_EQ(LibraryRoot(profile, kMaterialLibrarySection, "/opt/orvane"),
            "/opt/orvane/Library/Material");
  EXPECT_EQ(LibraryRoot(profile, kLightLibrarySection, "/opt/orvane"), "/opt/orvane/Library/Light");
  // A stored Root is used as it stands, and the program folder no longer matters.
  profile.WriteString(kLightLibrarySection, "Root", "C:\\lib");
  EXPECT_EQ(LibraryRoot(profile, kLightLibrarySection, "/opt/orvane"), "C:\\lib");
}

}  // namespace
}  // namespace render
