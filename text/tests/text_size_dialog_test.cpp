/*
 * Drives the dialog core with no window: tests write into its control values, call its handlers
 * directly and read back the controls, the style and the return codes. A fake host keeps
 * registered styles in a map and records the message and question ids it is sent. Open must run
 * before the handlers, because it hands style, options and index to OnInitDialog. Dialog, host and
 * settings store live for one test, so a second Open meets what the first left behind.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/cp932.h"
#include "platform/settings_store.h"
#include "text/font_list.h"
#include "text/text_size_dialog.h"

namespace text {
namespace {

namespace sf = style_field;
using C = TextSizeDialogCore::Controls;

class FakeHost : public TextSizeDialogHost {
 public:
  void GetDefaultTextStyle(TextStyle* style) const override { *style = TextStyle{}; }
  int GetTextStyle(int index, TextStyle* style) const override {
    auto found = registered.find(index);
    if (found == registered.end()) return -1;
    *style = found->second;
    return index;
  }
  int AddTextStyle(const TextStyle& style) override {
    // Indices are 10 plus the current count: with one style at 0 the next gets 11, which leaves a
    // gap. The return value is a success flag, not the index.
    const int index = static_cast<int>(registered.size()) + 10;
    registered[index] = style;
    return 1;
  }
  int UpdateTextStyle(const TextStyle& style) override {
    // The lookup ignores case, so "TITLE" replaces the entry "Title" in place. The name must be
    // registered already, since -1 would otherwise become a key.
    registered[FindTextStyle(style.name())] = style;
    return 1;
  }
  bool AskYesNo(int id) override {
    questions.push_back(id);
    return answer_yes;
  }
  int FindTextStyle(std::string_view name) const override {
    for (const auto& [index, style] : registered)
      if (platform::EqualsCp932NoCase(style.name(), name)) return index;
    return -1;
  }
  bool ActivePaperScale(double* scale) const override {
    *scale = paper_scale;
    // The scale is filled in even without a drawing; the result alone says whether it counts.
    return has_drawing;
  }
  void ShowMessage(int id) override { messages.push_back(id); }
  int TextStyleCount() const override {
    // One past the highest index, not the number of entries: a lone style at 3 gives 4, so a loop
    // up to the count reaches it across the empty slots.
    return registered.empty() ? 0 : registered.rbegin()->first + 1;
  }

  std::map<int, TextStyle> registered;
  bool has_drawing = true;
  double paper_scale = 0.01;
  std::vector<int> messages;
  std::vector<int> questions;
  bool answer_yes = false;
};

TextStyle SizedStyle(double height, double width, std::string_view face = kVectorFontFace) {
  TextStyle style{};
  SetStyleDouble(&style, sf::kHeight, height);
  SetStyleDouble(&style, sf::kWidth, width);
  SetStyleFaceName(&style, face);
  return style;
}

class TextSizeDialogTest : public ::testing::Test {
 protected:
  void Open(const TextStyle& style, int options = TSD_NUMERIC_TEXT, int index = -1) {
    dialog.Style = style;
    dialog.Options = options;
    dialog.StyleIndex = index;
    dialog.OnInitDialog(host, profile);
  }
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test"};
  ScopedFontList fonts{{{"Gothic", kTrueTypeFontType, 128, 1}, {"@Gothic", kTrueTypeFontType, 128, 1}}};
  FakeHost host;
  TextSizeDialogCore dialog;
};

TEST_F(TextSizeDialogTest, PointsShowFifteenDigitsAndComeBackThroughTheWrittenConstants) {
  TextStyle style = SizedStyle(2.5, 2.5);
  style.bytes[sf::kPointUnit] = 1;
  Open(style);
  // 2.5 mm is 2.5 * 72 / 25.4 = 7.0866141732283464 points; fifteen digits round it up slightly.
  EXPECT_EQ(dialog.controls().values[C::kHeight], "7.08661417322835");
  ASSERT_EQ(dialog.OnOK(host, profile), 1);
  // That rounding of about 3.6e-15 points returns as about 1.3e-15 mm, so the exact comparison
  // fails if the digits or the conversion change.
  EXPECT_EQ(StyleDouble(dialog.Style, sf::kHeight), 2.5000000000000013);
}

TEST_F(TextSizeDialogTest, SwitchingThePointUnitOnAndOffRestoresTheMillimetres) {
  Open(SizedStyle(2.5, 2.5));
  EXPECT_EQ(dialog.controls().values[C::kHeight], "2.5");
  dialog.OnPointUnit(true);
  // The switch shows ten significant digits, not fifteen. Converted back, this text gives about
  // 2.49999999992, which ten digits show as 2.5 again.
  EXPECT_EQ(dialog.controls().values[C::kHeight], "7.086614173");
  dialog.OnPointUnit(false);
  EXPECT_EQ(dialog.controls().values[C::kHeight], "2.5");
}

TEST_F(TextSizeDialogTest, StepsOfEachUnitSurviveAReopenAndFineStepsBecomeZero) {
  Open(SizedStyle(2.5, 2.5));
  dialog.steps().millimetres[TextSizeSteps::kHeight] = 0.5;
  dialog.steps().points[TextSizeSteps::kHeight] = 2;
  dialog.steps().slant = 0.0004;
  ASSERT_EQ(dialog.OnOK(host, profile), 1);
  // A second dialog shares just the profile with the first, so the steps it shows must have been
  // saved by OnOK.
  TextSizeDialogCore again;
  again.Style = SizedStyle(1, 1);
  again.OnInitDialog(host, profile);
  EXPECT_EQ(again.steps().millimetres[TextSizeSteps::kHeight], 0.5);
  EXPECT_EQ(again.steps().points[TextSizeSteps::kHeight], 2);
  EXPECT_EQ(again.steps().slant, 0);
  EXPECT_EQ(again.steps().points[TextSizeSteps::kWidth], 1);
}

TEST_F(TextSizeDialogTest, OkChecksHeightWidthAndTheVectorFontsSlantInThisOrder) {
  struct Case {
    double height, width, slant;
    const char* face;
    int message;
  };
  // The first rows break several rules at once, so the message reveals which check ran first. A
  // slant of 75 passes and 80 fails, yet 360 passes, so the check is not a plain upper limit.
  // Message 0 means OK accepts.
  const Case cases[] = {
      {0, -1, 80, "VEL-MOR", kHeightNotPositiveMessage},
      {1, -1, 80, "VEL-MOR", kWidthNegativeMessage},
      {1, 1, 80, "VEL-MOR", kSlantOutOfRangeMessage},
      {1, 1, 100, "VEL-MOR", kSlantOutOfRangeMessage},
      {1, 1, -80, "VEL-MOR", kSlantOutOfRangeMessage},
      {1, 1, 75, "VEL-MOR", 0},
      {1, 1, -75, "VEL-MOR", 0},
      {1, 1, 360, "VEL-MOR", 0},
      {1, 1, 100, "Gothic", 0},  // a system font's slant is not checked
  };
  for (const Case& c : cases) {
    TextStyle style = SizedStyle(c.height, c.width, c.face);
    SetStyleDouble(&style, sf::kSlant, c.slant);
    Open(style);
    // The host outlives the loop pass; without this the exact comparison below would also see
    // earlier messages.
    host.messages.clear();
    EXPECT_EQ(dialog.OnOK(host, profile), c.message ? 0 : 1) << c.height << " " << c.slant;
    EXPECT_EQ(host.messages, c.message ? std::vector<int>{c.message} : std::vector<int>{});
  }
}

TEST_F(TextSizeDialogTest, APickClosesWithoutChecksAndNonNumbersReadAsZero) {
  Open(SizedStyle(1, 1));
  dialog.controls().values[C::kHeight] = "abc";
  // The height now reads as 0, which OnOK would refuse with kHeightNotPositiveMessage; a pick
  // accepts it and stores the 0.
  EXPECT_EQ(dialog.OnPick(host, profile, kPickHeight), 1);
  EXPECT_EQ(dialog.PickRequest, kPickHeight);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(StyleDouble(dialog.Style, sf::kHeight), 0);
  Open(dialog.Style);
  EXPECT_EQ(dialog.PickRequest, kPickNone) << "every showing clears the request";
}

TEST_F(TextSizeDialogTest, OutputSizeConvertsByThePaperScaleOnlyWithADrawing) {
  Open(SizedStyle(300, 300));
  dialog.OnOutputSize(host, true);
  // 300 times the host's paper scale of 0.01 is 3.
  EXPECT_EQ(dialog.controls().values[C::kHeight], "3");
  dialog.OnOutputSize(host, false);
  EXPECT_EQ(dialog.controls().values[C::kHeight], "300");
  host.has_drawing = false;
  dialog.OnOutputSize(host, true);
  EXPECT_EQ(dialog.controls().values[C::kHeight], "300");
}

TEST_F(TextSizeDialogTest, FitModesAndTheDrawingRangeExcludeEachOther) {
  Open(SizedStyle(1, 1));
  // Set on the control itself, without its handler, so that OnFitWidth alone has to clear it.
  dialog.controls().drawing_range = true;
  dialog.OnFitWidth(true);
  EXPECT_FALSE(dialog.controls().fit_spacing);
  EXPECT_FALSE(dialog.controls().drawing_range);
  EXPECT_TRUE(dialog.controls().width_group_enabled);
  EXPECT_FALSE(dialog.controls().spacing_group_enabled);
  dialog.OnDrawingRange(true);
  EXPECT_FALSE(dialog.controls().fit_width);
  EXPECT_TRUE(dialog.controls().spacing_group_enabled);
  dialog.OnFitSpacing(true);
  EXPECT_FALSE(dialog.controls().width_group_enabled);
  ASSERT_EQ(dialog.OnOK(host, profile), 1);
  EXPECT_EQ(dialog.Style.bytes[sf::kFitKind], 2);
}

TEST_F(TextSizeDialogTest, TheFontDecidesBetweenSlantAndDecorationsAndVerticalAddsTheAt) {
  Open(SizedStyle(1, 1));
  EXPECT_TRUE(dialog.controls().slant_enabled);
  EXPECT_FALSE(dialog.controls().decorations_enabled);
  dialog.OnFontChosen("Gothic");
  EXPECT_FALSE(dialog.controls().slant_enabled);
  EXPECT_TRUE(dialog.controls().decorations_enabled);
  EXPECT_EQ(dialog.Style.bytes[sf::kFontKind], 1);
  EXPECT_EQ(dialog.Style.bytes[sf::kCharset], 128);
  dialog.OnVertical(true);
  EXPECT_EQ(dialog.controls().face, "@Gothic");
  dialog.OnVertical(false);
  EXPECT_EQ(dialog.controls().face, "Gothic");
  // A name missing from the list falls back to the vector font, and the font kind returns to 0
  // with it.
  dialog.OnFontChosen("gothic");  // not listed in that spelling
  EXPECT_EQ(dialog.controls().face, "VEL-MOR");
  EXPECT_EQ(dialog.Style.bytes[sf::kFontKind], 0);
}

TEST_F(TextSizeDialogTest, ARegisteredStyleIsShownReadOnlyAndReturnedWithItsIndex) {
  TextStyle registered = SizedStyle(7, 7);
  registered.set_name("Title");
  host.registered[3] = registered;
  Open(SizedStyle(1, 1), TSD_STYLE_CHOICE, 3);
  EXPECT_TRUE(dialog.controls().values_locked);
  // The face is the vector font, which otherwise enables the slant; the lock overrides that.
  EXPECT_FALSE(dialog.controls().slant_enabled);
  EXPECT_EQ(dialog.controls().values[C::kHeight], "7");
  ASSERT_EQ(dialog.OnOK(host, profile), 1);
  EXPECT_EQ(dialog.StyleIndex, 3);
  EXPECT_EQ(StyleDouble(dialog.Style, sf::kHeight), 7);

  // Without the style choice the list only shows: the caller's values stay.
  Open(SizedStyle(1, 1), TSD_NUMERIC_TEXT | TSD_HIDE_PICKS | TSD_NO_FROM_DRAWING, 3);
  EXPECT_FALSE(dialog.controls().values_locked);
  EXPECT_FALSE(dialog.controls().style_list_enabled);
  EXPECT_FALSE(dialog.controls().picks_visible);
  EXPECT_FALSE(dialog.controls().from_drawing_enabled);
  EXPECT_TRUE(dialog.controls().numeric_text_visible);
  EXPECT_EQ(dialog.controls().values[C::kHeight], "1");
}

TEST_F(TextSizeDialogTest, RegisteringAnExistingNameInOtherCaseAsksBeforeOverwriting) {
  TextStyle title = SizedStyle(7, 7);
  title.set_name("Title");
  host.registered[0] = title;
  Open(SizedStyle(2, 2), TSD_STYLE_CHOICE);

  EXPECT_EQ(dialog.OnRegister(host, "TITLE"), 0) << "No keeps the table";
  EXPECT_EQ(host.questions, std::vector<int>{kOverwriteStyleQuestion});
  EXPECT_EQ(StyleDouble(host.registered[0], sf::kHeight), 7);

  host.answer_yes = true;
  EXPECT_EQ(dialog.OnRegister(host, "TITLE"), 1);
  EXPECT_EQ(StyleDouble(host.registered[0], sf::kHeight), 2);
  EXPECT_EQ(host.registered.size(), 1u);

  // A new name is added without a question and never stored longer than
  // 31 bytes, cut before a double-byte character rather than through it.
  const std::string long_name = std::string(30, 'a') + platform::Utf8ToCp932("漢");
  // 30 + 2 bytes make 32, one over the limit. Cutting at 31 would keep a lone lead byte, so the
  // whole character goes and 30 bytes remain.
  EXPECT_EQ(dialog.OnRegister(host, long_name), 1);
  EXPECT_EQ(host.questions.size(), 2u);
  EXPECT_EQ(host.registered.size(), 2u);
  // The new style got index 1 + 10 = 11, so it is the last entry of the map.
  EXPECT_EQ(host.registered.rbegin()->second.name(), std::string(30, 'a'));
}

}  // namespace
}  // namespace text
