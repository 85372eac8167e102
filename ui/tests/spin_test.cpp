/*
 * Checks the spin control's logic by calling its functions directly, with no window on screen.
 * Three groups cover stepping a text or combo selection, evaluating a typed expression on Enter,
 * and keeping the files of template values. The stepping tests work on values alone, while the
 * other two read and write settings through the fixture's fresh profile. The template tests also
 * share a folder on disk that is emptied before each of them, and they write a file there before
 * the call that should find it.
 */
#include "ui/spin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/atomic_file.h"
#include "platform/expression.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/tests/ui_test_support.h"

namespace ui {
namespace {

using ProfileFixture = ProfileTest;

TEST(SpinStepping, EditTextStepsAndClamps) {
  struct Case {
    int type;
    int int_step;
    double real_step;
    double minimum, maximum;
    const char* text;
    int code;
    const char* expected;
  };
  // The step is applied first and the range after it: "5" up gives 6, cut to the maximum 3, and
  // "2" down by 5 gives -3, raised to 0. Only a leading number counts, so "12mm" becomes 7 without
  // its unit and "abc" counts as 0. An empty text stays empty, and a code that is neither line up
  // nor line down changes nothing. In character mode the last character moves, so "xB" becomes
  // "xA". Digits too long for an int stop at its limits even where the range is wider.
  const Case cases[] = {
      {kSpinInteger, 1, 1, -1e9, 3, "5", kLineUp, "3"},
      {kSpinInteger, 1, 1, -1e9, 3, "abc", kLineUp, "1"},
      {kSpinInteger, 5, 1, 0, 100, "12mm", kLineDown, "7"},
      {kSpinInteger, 5, 1, 0, 100, "2", kLineDown, "0"},
      {kSpinInteger, 1, 1, -1e9, 1e9, "7", 5, "7"},
      {kSpinReal, 1, 0.25, -1e9, 1e9, "1.5", kLineUp, "1.75"},
      {kSpinReal, 1, 0.25, 0, 1e9, "0.1", kLineDown, "0."},
      {kSpinReal, 1, 1, -1e9, 1e9, "99", kLineUp, "100."},
      {kSpinReal, 1, 0.001, -1e9, 1e9, "0", kLineUp, "0.001"},
      {kSpinCharacter, 1, 1, 0, 0, "A", kLineUp, "B"},
      {kSpinCharacter, 1, 1, 0, 0, "xB", kLineDown, "xA"},
      {kSpinInteger, 1, 1, -1e9, 1e9, "", kLineUp, ""},
      {kSpinInteger, 1, 1, -1e18, 1e18, "99999999999999999999", kLineUp, "2147483647"},
      {kSpinInteger, 1, 1, -1e18, 1e18, "-99999999999999999999", kLineDown, "-2147483648"},
  };
  for (const Case& c : cases) {
    SpinEditState state;
    // Setting the type also sets the range, so it has to come before the case's own SetRange.
    state.SetValueType(c.type);
    state.int_step = c.int_step;
    state.real_step = c.real_step;
    if (c.type != kSpinCharacter) state.SetRange(c.minimum, c.maximum);
    EXPECT_EQ(StepSpinEditText(state, c.text, c.code), c.expected) << c.text;
  }
}

// Each change of type replaces the range the previous one left. The last check relies on this: had
// the character type's maximum of 0 stayed, the text could not come back as 2147483647.
TEST(SpinStepping, TypeSetsItsRange) {
  SpinEditState state;
  EXPECT_EQ(state.maximum, DBL_MAX);
  state.SetValueType(kSpinInteger);
  EXPECT_EQ(state.minimum, -2147483648.0);
  EXPECT_EQ(state.maximum, 2147483647.0);
  state.SetValueType(kSpinCharacter);
  EXPECT_EQ(state.maximum, 0.0);
  // An integer at the top of the range does not wrap.
  state.SetValueType(kSpinInteger);
  EXPECT_EQ(StepSpinEditText(state, "2147483647", kLineUp), "2147483647");
}

TEST(SpinStepping, ButtonDirectionAndFormatting) {
  EXPECT_EQ(SpinButtonScrollCode(-1, false), kLineUp);
  // A negative movement is line up and a positive one line down; the flag turns the positive one
  // round.
  EXPECT_EQ(SpinButtonScrollCode(1, false), kLineDown);
  EXPECT_EQ(SpinButtonScrollCode(1, true), kLineUp);
  struct Case {
    double value;
    const char* text;
  };
  // Trailing zeros go but the decimal point stays, so a whole value reads "1." and zero "0.".
  // Large values are written out in digits, without an exponent.
  const Case cases[] = {{1.0, "1."},        {0.25, "0.25"},      {-2.5, "-2.5"},
                        {0.0, "0."},        {1234.5, "1234.5"},  {0.001, "0.001"},
                        {1.0 / 3, "0.33333333333333"}, {1e13, "10000000000000."}};
  for (const Case& c : cases) EXPECT_EQ(FormatDoubleStripped(c.value), c.text) << c.value;
}

TEST(SpinStepping, ComboStyles) {
  // A list combo at its last item does not move and does not notify.
  ComboStepOutcome at_end =
      StepSpinCombo(ComboStyle::DropDownList, 0, 1, 1, 4, 5, "", kLineUp);
  EXPECT_EQ(at_end.selection, 4);
  EXPECT_FALSE(at_end.notify_selchange);
  // With nothing selected (-1) a step down lands on the first item and counts as a change.
  ComboStepOutcome none = StepSpinCombo(ComboStyle::DropDownList, 0, 1, 1, -1, 5, "", kLineDown);
  EXPECT_EQ(none.selection, 0);
  EXPECT_TRUE(none.notify_selchange);
  // Line down lowers the index here: 2 - 3 = -1 is held at item 0.
  ComboStepOutcome down = StepSpinCombo(ComboStyle::DropDownList, 0, 3, 1, 2, 5, "", kLineDown);
  EXPECT_EQ(down.selection, 0);
  EXPECT_EQ(StepSpinCombo(ComboStyle::DropDown, kSpinInteger, 2, 1, -1, 0, "10", kLineUp).text, "12");
  EXPECT_EQ(StepSpinCombo(ComboStyle::DropDown, kSpinReal, 1, 0.5, -1, 0, "1", kLineDown).text, "0.5");
  // An empty text is not taken as 0, so there is no number to step and no change to report.
  EXPECT_FALSE(StepSpinCombo(ComboStyle::DropDown, kSpinInteger, 2, 1, -1, 0, "", kLineUp).text_changed);
  EXPECT_EQ(StepSpinCombo(ComboStyle::DropDown, kSpinInteger, 1, 1, -1, 0, "9999999999999999999", kLineUp).text,
            "2147483647");
  // Unlike the list combo above, index stepping notifies even when the selection stays on the last
  // item.
  ComboStepOutcome index = StepSpinCombo(ComboStyle::DropDown, kSpinIndex, 1, 1, 4, 5, "x", kLineUp);
  EXPECT_EQ(index.selection, 4);
  EXPECT_TRUE(index.notify_selchange);
  // Item 1 of 5 has room to move, yet the Simple style reports no selection change.
  EXPECT_FALSE(StepSpinCombo(ComboStyle::Simple, 0, 1, 1, 1, 5, "", kLineUp).notify_selchange);
}

using SpinEnter = ProfileFixture;

TEST_F(SpinEnter, EvaluatesFormatsAndSwallows) {
  SpinEditState real;
  real.SetValueType(kSpinReal);
  SpinEditState integer;
  integer.SetValueType(kSpinInteger);
  struct Case {
    const SpinEditState* state;
    const char* text;
    bool ctrl;
    const char* result;
    bool swallowed;
  };
  // Ctrl evaluates without the closing "=". The two integer rows belong together: 12.5 giving 12
  // rules out rounding halves up, and 13.5 giving 14 rules out cutting off the fraction.
  const Case cases[] = {
      {&real, "10+2.5=", false, "12.5", true},
      {&real, "10+2.5", true, "12.5", true},
      {&integer, "10+2.5=", false, "12", true},  // "%.0f": 12.5 rounds to even
      {&integer, "10+3.5=", false, "14", true},
      {&real, "10+2.5", false, "10+2.5", false},  // no "=": untouched
      {&real, "1+=", false, "1+=", false},        // failure: beep, key goes on
      {&real, "", false, "", true},               // empty: swallowed, nothing else
  };
  for (const Case& c : cases) {
    services.Clear();
    const SpinEnterOutcome outcome = SpinEditEnter(*c.state, c.text, c.ctrl);
    EXPECT_EQ(outcome.text, c.result) << c.text;
    EXPECT_EQ(outcome.swallow_key, c.swallowed) << c.text;
  }
  // The table compares only the text and the key, so the beep and the unchanged flag of a failed
  // expression are checked here.
  SpinEnterOutcome failed = SpinEditEnter(real, "1+=", false);
  EXPECT_TRUE(failed.beeped);
  EXPECT_FALSE(failed.text_changed);
}

// ReadParseDigit holds the setting within -15 to 15 and stores the result, so merely reading it
// can change the profile.
TEST_F(SpinEnter, ParseDigitIsClampedAndWrittenBack) {
  const struct {
    int stored;
    int used;
  } cases[] = {{20, 15}, {-20, -15}, {3, 3}};
  SpinEditState real;
  real.SetValueType(kSpinReal);
  for (const auto& c : cases) {
    profile.WriteInt("General", "nParseDigit", c.stored);
    EXPECT_EQ(ReadParseDigit(), c.used);
    // No expected value is 0, so the default passed here cannot pass for a stored one.
    EXPECT_EQ(profile.GetInt("General", "nParseDigit", 0), c.used);
  }
  profile.WriteInt("General", "nParseDigit", 3);
  EXPECT_EQ(SpinEditEnter(real, "1/3=", false).text, "0.333");
  // -20 is first held at -15. A negative precision counts as none given, hence six decimals.
  profile.WriteInt("General", "nParseDigit", -20);  // C rules: default precision 6
  EXPECT_EQ(SpinEditEnter(real, "1/3=", false).text, "0.333333");
  // The evaluate button on a plain edit writes six decimals.
  EXPECT_EQ(FormatEvaluatedValue(2.5, false, kSpinInteger), "2.500000");
  // With the flag set the value type decides the format, and an integer loses its decimals;
  // without it the same type is ignored, as 2.500000 shows.
  EXPECT_EQ(FormatEvaluatedValue(2.4, true, kSpinInteger), "2");
}

class SpinTemplates : public ProfileFixture {
 protected:
  // The base fixture sets up its profile in its constructor, so this override has nothing to call
  // first.
  void SetUp() override {
    folder = std::filesystem::path(::testing::TempDir()) / "spin_templates";
    // Every test uses the same path, so files left by an earlier test or run would otherwise be
    // found by the lookup.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    SetProgramFolder(folder);
  }
  std::string Read(const std::filesystem::path& path) {
    std::string bytes;
    platform::ReadWholeFile(path, &bytes);
    return bytes;
  }
  std::filesystem::path folder;
};

TEST_F(SpinTemplates, AddingPutsTheValueFirstWithCrLf) {
  const auto path = folder / "spinleng.txt";
  ASSERT_TRUE(platform::WriteFileAtomically(path, "10\r\n20 30\t40"));
  std::vector<std::string> items;
  ASSERT_TRUE(ReadSpinTemplateItems(1, "", &items));
  // Line ends, spaces and tabs all separate items, but adding rewrites the file with one item a
  // line and no line end after the last.
  EXPECT_EQ(items, (std::vector<std::string>{"10", "20", "30", "40"}));
  ASSERT_TRUE(AddSpinTemplate(1, "", "5"));
  EXPECT_EQ(Read(path), "5\r\n10\r\n20\r\n30\r\n40");
  // After the add, the setting for this kind holds the path of the file used.
  EXPECT_EQ(profile.GetString("General", "SpinTemplateLength"), path.string());
  // The menu shows the items first, then menu 382.
  const std::vector<MenuItem> menu = SpinEditMenu({"5", "10"});
  // Two items and eight fixed entries. This is an assert because the checks below index up to
  // entry 9.
  ASSERT_EQ(menu.size(), 10u);
  EXPECT_EQ(menu[0].id, 1024);
  EXPECT_EQ(menu[1].id, 1025);
  EXPECT_EQ(menu[3].id, kMenuAddTemplate);
  EXPECT_EQ(menu[9].text, "貼り付け(&P)");
}

TEST_F(SpinTemplates, SeventeenthItemFallsAwayAndOddFilesAreSafe) {
  std::string many;
  for (int i = 1; i <= 20; ++i) many += std::to_string(i) + "\n";
  const auto path = folder / "spinlist.txt";
  ASSERT_TRUE(platform::WriteFileAtomically(path, many));
  std::vector<std::string> items;
  ReadSpinTemplateItems(0, "", &items);
  // Items past the sixteenth are not read, so 17 to 20 are already gone before the add.
  EXPECT_EQ(items.size(), 16u);
  ASSERT_TRUE(AddSpinTemplate(0, "", "0"));
  // The vector is refilled rather than extended, or its front would still be "1". The new "0"
  // pushes out 16, leaving 0 to 15.
  ReadSpinTemplateItems(0, "", &items);
  EXPECT_EQ(items.front(), "0");
  EXPECT_EQ(items.back(), "15");
  // Only separators, or no file at all: no items, and adding still works.
  ASSERT_TRUE(platform::WriteFileAtomically(folder / "spinangl.txt", " \r\n\t "));
  EXPECT_TRUE(ReadSpinTemplateItems(2, "", &items));
  EXPECT_TRUE(items.empty());
  // A missing file returns false, whereas the file of separators returned true with no items.
  EXPECT_FALSE(ReadSpinTemplateItems(4, "", &items));
  ASSERT_TRUE(AddSpinTemplate(4, "", "1.5"));
  EXPECT_EQ(Read(folder / "spinrate.txt"), "1.5");
}

TEST_F(SpinTemplates, SettingPathAndCustomPathAreUsedWhenUsable) {
  const auto elsewhere = folder / "mine.txt";
  ASSERT_TRUE(platform::WriteFileAtomically(elsewhere, "7"));
  profile.WriteString("General", "SpinTemplateCount", elsewhere.string());
  EXPECT_EQ(FindSpinTemplateFile(5, ""), elsewhere);
  profile.WriteString("General", "SpinTemplateCount", (folder / "gone.txt").string());
  // The setting names a file that does not exist, so the kind's own name in the program folder is
  // used, though that file does not exist either.
  EXPECT_EQ(FindSpinTemplateFile(5, ""), folder / "spincoun.txt");
  EXPECT_EQ(FindSpinTemplateFile(-1, elsewhere.string()), elsewhere);
  // An unusable custom path falls back to the general list file.
  EXPECT_EQ(FindSpinTemplateFile(-1, (folder / "none.txt").string()), folder / "spinlist.txt");
  ASSERT_TRUE(AddSpinTemplate(-1, elsewhere.string(), "8"));
  EXPECT_EQ(Read(elsewhere), "8\r\n7");
  EXPECT_EQ(profile.GetString("General", "SpinTemplateCustom"), elsewhere.string());
}

TEST_F(SpinTemplates, TemplateDialogAddsTheValueAndSetsTheText) {
  const auto path = folder / "spinangl.txt";
  ASSERT_TRUE(platform::WriteFileAtomically(path, "90 180"));
  SpinEditState state;
  state.template_kind = 2;
  // The runner stands in for the user: it opens the dialog, types into field 1565 and presses
  // button 1, which is OK.
  SetModalRunner([](DialogModel& model) {
    model.Open();
    EXPECT_EQ(model.Text(1565), "");
    model.UserSetText(1565, "45");
    model.PressButton(1);
    return model.result();
  });
  std::string text;
  EXPECT_TRUE(EditSpinTemplates(state, &text));
  EXPECT_EQ(text, "45");
  EXPECT_EQ(Read(path), "45\r\n90\r\n180");
  // Cancel, or OK with nothing typed, adds nothing.
  SetModalRunner([](DialogModel& model) {
    model.Open();
    model.PressButton(1);
    return model.result();
  });
  // The field was left empty, so the call returns false and the file keeps its three items.
  EXPECT_FALSE(EditSpinTemplates(state, &text));
  EXPECT_EQ(Read(path), "45\r\n90\r\n180");
  // The runner is not tied to this test's lifetime, so it is taken out before other tests run.
  SetModalRunner(nullptr);
}

}  // namespace
}  // namespace ui
