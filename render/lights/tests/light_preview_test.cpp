/*
 * Checks the light preview by its numbers: where the square is laid out, what colour a floor point
 * gets, and how the settings are edited and kept. UpdateLayout turns a client size into a square
 * and a scale in floor units per pixel, which the shading then uses, so a test lays out again
 * after changing the area size or the window. The expected colours follow from the angle at the
 * light, the cones and the attenuation, with each channel held to 0..255.
 */
#include "render/lights/light_preview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "render/preview/tests/editor_test_support.h"

namespace render::lights {
namespace {

// Everything not set here stays zero, including Kl and Kq, so with Kc at 1 the attenuation divides
// by 1 and the distance does not dim the light.
LightRecord WhiteLight(int kind) {
  LightRecord light{};
  light.Kind = kind;
  light.Diffuse = {2, 255, 255, 255};
  light.Intensity = 1;
  light.Kc = 1;
  light.ConeA = 45;
  light.ConeB = 60;
  return light;
}

// The pixel whose floor point lies `sideways` units to the right of the
// light, on the row under it; the layout gives one floor unit per pixel.
ui::Rgb Sideways(const LightPreview& preview, int sideways) {
  const ui::Rect& r = preview.draw_rect();
  const int x = r.left + sideways + 251;
  const int y = r.top + 251;
  // The start value is a colour no case expects, so a call that leaves it unset fails the
  // comparison as well.
  ui::Rgb color = 0xDEAD;
  EXPECT_TRUE(preview.FloorColor(x, y, &color));
  return color;
}

TEST(LightPreviewLayout, SquareCentredTenPixelsIn) {
  struct Case {
    int w, h;
    ui::Rect expected;
  };
  // The side is the shorter edge less 10 pixels at both ends: 120 by 80 gives 80 - 20 = 60,
  // centred from (120 - 60) / 2 = 30 to 90. The scale divides by one more than the width, here 500
  // / 61.
  for (const Case& c : {Case{120, 80, {30, 10, 90, 70}}, Case{80, 120, {10, 30, 70, 90}},
                        Case{100, 100, {10, 10, 90, 90}}}) {
    LightPreview preview;
    preview.UpdateLayout(c.w, c.h);
    EXPECT_EQ(preview.draw_rect(), c.expected) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(preview.scale(), 500.0 / (c.expected.width() + 1));
  }
  LightPreview preview;
  preview.UpdateLayout(0, 50);
  EXPECT_TRUE(preview.draw_rect().IsEmpty()) << "an empty client area is no layout";
}

TEST(LightPreviewShade, TheFloorValuesOfEachLightKind) {
  struct Case {
    int kind;
    int sideways;
    int expected;
  };
  // Height 100, attenuation (1, 0, 0), white, intensity 1, cones 45 and 60.
  const Case cases[] = {
      {2, 0, 255},   // straight under the light
      {2, 100, 180}, // c = 0.7071
      {4, 80, 199},  // inside (a): full Lambert
      {4, 150, 37},  // on the ramp between (a) and (b)
      {4, 200, 0},   // outside (b)
  };
  // With height 100, a point 80 aside has cosine 0.7809, and 255 times that is 199. At 150 the
  // angle is 56.3 degrees and full Lambert would be 141.4; a ramp linear in the cosine gives
  // (0.5547 - 0.5) / (0.7071 - 0.5) = 0.264 of it, or 37. At 200 the angle is 63.4, past the 60 of
  // (b).
  for (const Case& c : cases) {
    LightPreview preview;
    preview.light = WhiteLight(c.kind);
    // A 521-pixel window leaves a square 501 wide, and 502 / (501 + 1) is exactly 1.
    preview.settings.area_size = 502;  // one floor unit per pixel on a 521-pixel window
    preview.UpdateLayout(521, 521);
    ASSERT_DOUBLE_EQ(preview.scale(), 1.0);
    EXPECT_EQ(Sideways(preview, c.sideways), ui::MakeRgb(c.expected, c.expected, c.expected))
        << "kind " << c.kind << " at " << c.sideways;
  }
}

TEST(LightPreviewShade, ParallelFillsEvenlyAndOtherKindsPaintNothing) {
  LightPreview preview;
  preview.UpdateLayout(120, 80);
  preview.light = WhiteLight(1);
  preview.light.Intensity = 2.0;
  preview.light.Diffuse = {2, 200, 100, 50};
  ui::Picture p = preview.Paint();
  // Doubling 200, 100 and 50 gives 400, 200 and 100, and the 400 is held at 255.
  EXPECT_EQ(p.At(30, 10), ui::MakeRgb(255, 200, 100));
  EXPECT_EQ(p.At(89, 69), ui::MakeRgb(255, 200, 100));
  EXPECT_EQ(p.At(90, 70), ui::kWhite) << "a fill stops before right and bottom";
  EXPECT_EQ(p.At(29, 40), ui::kWhite);

  for (int kind : {0, 3, 5, -1}) {
    preview.light.Kind = kind;
    p = preview.Paint();
    EXPECT_EQ(p.At(60, 40), ui::kWhite) << kind;
  }
  // Kind 2 would paint here, and its blue could not pass 50 * 2 = 100, so white shows that the
  // switch stopped the painting.
  preview.light.Kind = 2;
  preview.enabled = false;
  EXPECT_EQ(preview.Paint().At(60, 40), ui::kWhite) << "disabled";
  preview.enabled = true;
  preview.settings.show_preview = 0;
  EXPECT_EQ(preview.Paint().At(60, 40), ui::kWhite) << "preview off";
}

TEST(LightPreviewShade, ConeAAboveBHasNoRamp) {
  LightPreview preview;
  preview.light = WhiteLight(4);
  preview.light.ConeA = 70;
  preview.settings.area_size = 502;
  preview.UpdateLayout(521, 521);
  // At 56.3 degrees the point is inside both cones and gets 255 * 0.5547 = 141. At 200 aside it is
  // still inside (a) at 70 but beyond (b) at 60, so (b) is the limit that counts.
  EXPECT_EQ(Sideways(preview, 150), ui::MakeRgb(141, 141, 141)) << "full Lambert inside (b)";
  EXPECT_EQ(Sideways(preview, 200), ui::MakeRgb(0, 0, 0));
}

TEST(LightPreviewShade, ClearedAttenuationAndWildValuesStayInRange) {
  // Three zero coefficients (what clearing a grid row writes) divide by
  // zero: the shade is infinite, full channels are 255 and black ones 0.
  LightPreview preview;
  preview.light = WhiteLight(2);
  preview.light.Kc = 0;
  preview.light.Diffuse = {2, 255, 0, 10};
  preview.UpdateLayout(120, 80);
  const ui::Picture p = preview.Paint();
  // Any positive channel times infinity is held at 255, even the 10. Zero times infinity is not a
  // number, and that is painted as 0, as is a coefficient that is not a number.
  EXPECT_EQ(p.At(60, 40), ui::MakeRgb(255, 0, 255));

  preview.light.Kc = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(preview.Paint().At(60, 40), ui::MakeRgb(0, 0, 0));

  // A height of 0 is black; the point right under the light keeps white.
  preview.light.Kc = 1;
  preview.settings.light_height = 0;
  // An area of 0 makes the scale 0, so each pixel falls on the point right under the light. The
  // light's green is 0, so white there is the background left unpainted, not a shade.
  preview.settings.area_size = 0;
  preview.UpdateLayout(120, 80);
  EXPECT_EQ(preview.Paint().At(60, 40), ui::kWhite);
  preview.settings.area_size = 500;
  preview.UpdateLayout(120, 80);
  // Away from that point the cosine is 0 over the distance, hence black.
  EXPECT_EQ(preview.Paint().At(35, 40), ui::MakeRgb(0, 0, 0));
}

using LightPreviewSettingsDialog = testing::EditorTest;

TEST_F(LightPreviewSettingsDialog, OpensAtTheCursorAndTakesLeadingIntegers) {
  LightPreview preview;
  preview.UpdateLayout(120, 80);
  ui::SetModalRunner([](ui::DialogModel& model) {
    EXPECT_EQ(model.place_at_cursor, 0);
    model.Open();
    EXPECT_EQ(model.Text(kPreviewAreaEdit), "500");
    EXPECT_EQ(model.Text(kPreviewHeightEdit), "100");
    EXPECT_TRUE(model.Checked(kPreviewShowCheck));
    // The digits at the front count and the rest is dropped, so this reads as 1000, and abc as 0.
    model.UserSetText(kPreviewAreaEdit, "1000mm");
    model.UserSetText(kPreviewHeightEdit, "abc");
    model.UserSetChecked(kPreviewShowCheck, false);
    model.PressButton(1);
    return model.result();
  });
  EXPECT_TRUE(EditLightPreviewSettings(preview));
  EXPECT_EQ(preview.settings.area_size, 1000);
  EXPECT_EQ(preview.settings.light_height, 0);
  EXPECT_EQ(preview.settings.show_preview, 0);
  // The square is still 60 wide and the test does not call UpdateLayout, so the new scale comes
  // from the edit itself.
  EXPECT_DOUBLE_EQ(preview.scale(), 1000.0 / 61) << "laid out again";

  ui::SetModalRunner([](ui::DialogModel& model) {
    model.Open();
    model.UserSetText(kPreviewAreaEdit, "5");
    model.PressButton(2);
    return model.result();
  });
  // Button 2 gives false and the typed 5 is thrown away.
  EXPECT_FALSE(EditLightPreviewSettings(preview));
  EXPECT_EQ(preview.settings.area_size, 1000);
}

TEST_F(LightPreviewSettingsDialog, HostsKeepTheSettingsInTheirSection) {
  LightPreviewSettings settings;
  // With no keys stored yet, reading leaves the defaults in place. The last checks show that a
  // stored 0 wins over the default of shown, and that the untouched height comes back as 100.
  settings.Read("Light");
  EXPECT_EQ(settings.area_size, 500);
  settings.area_size = 800;
  settings.show_preview = 0;
  settings.Write("Light");
  EXPECT_EQ(profile.GetInt("Light", "PreviewDis", 0), 800);
  LightPreviewSettings again;
  again.Read("Light");
  EXPECT_EQ(again.area_size, 800);
  EXPECT_EQ(again.light_height, 100);
  EXPECT_EQ(again.show_preview, 0);
}

}  // namespace
}  // namespace render::lights
