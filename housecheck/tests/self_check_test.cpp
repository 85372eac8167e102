/*
 * Checks a questionnaire of six groups: button names become a Selection, the factors of the chosen
 * options multiply to a score, and the score yields a label text and a verdict band. SelectionOf
 * looks names up in QuestionGroups(), the same table the scoring tests rely on, so a renamed or
 * regrouped button fails here as well. The tests share no state; each builds its own selection.
 */
#include "housecheck/self_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <set>

namespace housecheck {
namespace {

// A selection written as the names of the six chosen option buttons.
Selection SelectionOf(std::initializer_list<std::string_view> buttons) {
  Selection selection;
  // A group that no name reaches keeps kNoChoice, so a list of one button gives a selection with
  // just that group set.
  selection.fill(kNoChoice);
  for (std::string_view button : buttons) {
    bool found = false;
    for (int group = 0; group < kGroupCount; ++group) {
      const auto choices = QuestionGroups()[group].choices;
      for (int i = 0; i < static_cast<int>(choices.size()); ++i) {
        if (choices[i].button != button) continue;
        // EXPECT_EQ reports and carries on, so a second button of the same group still replaces
        // the first after the failure is logged.
        EXPECT_EQ(selection[group], kNoChoice) << "two choices in one group: " << button;
        selection[group] = i;
        found = true;
      }
    }
    // Without this a misspelt name would leave its group unset and show up only as an unexpected
    // score of 0.
    EXPECT_TRUE(found) << "no such button " << button;
  }
  return selection;
}

TEST(SelfCheck, ScoresBandsAndLabelTexts) {
  struct Case {
    std::initializer_list<std::string_view> buttons;
    const char* label;
    int beeps;
    std::string_view title;
  };
  // Labels are the products of the factors: the 0.5103 row is 0.6 * 1.0 * 0.9 * 1.5 * 0.7 * 0.9.
  // Multiplying by 1.0 changes no bits, so the 0.7 rows land exactly on the band edge.
  const Case cases[] = {
      // The start-up selection: every least favourable choice.
      {{"Option25", "Option9", "Option12", "Option14", "Option20", "Option23"}, "0.0672", 1,
       "非常に危険です。"},
      // One factor of exactly 0.7 and every other 1.0: not below 0.7.
      {{"Option2", "Option7", "Option10", "Option14", "Option16", "Option21"}, "0.7", 2,
       "危険です。"},
      {{"Option1", "Option7", "Option10", "Option14", "Option18", "Option21"}, "0.7", 2,
       "危険です。"},
      {{"Option1", "Option7", "Option12", "Option14", "Option17", "Option21"}, "0.7", 2,
       "危険です。"},
      // Just above 0.7.
      {{"Option3", "Option8", "Option10", "Option14", "Option16", "Option21"}, "0.72", 2,
       "危険です。"},
      {{"Option5", "Option7", "Option11", "Option13", "Option18", "Option22"}, "0.5103", 1,
       "非常に危険です。"},
      // Every factor 1.0.
      {{"Option1", "Option7", "Option10", "Option14", "Option16", "Option21"}, "1", 3,
       "不安があります。"},
      {{"Option1", "Option8", "Option10", "Option14", "Option16", "Option21"}, "0.9", 2,
       "危険です。"},
      // Exactly 1.5 by braces, or by many walls in a one-storey house.
      {{"Option1", "Option7", "Option10", "Option13", "Option16", "Option21"}, "1.5", 4,
       "安全です。"},
      {{"Option1", "Option7", "Option10", "Option14", "Option15", "Option21"}, "1.5", 4,
       "安全です。"},
      {{"Option1", "Option7", "Option11", "Option13", "Option15", "Option22"}, "1.8225", 4,
       "安全です。"},
      {{"Option1", "Option7", "Option10", "Option13", "Option17", "Option22"}, "1.35", 3,
       "不安があります。"},
      // The highest score.
      {{"Option1", "Option7", "Option10", "Option13", "Option15", "Option21"}, "2.25", 4,
       "安全です。"},
  };
  for (const Case& c : cases) {
    const Selection selection = SelectionOf(c.buttons);
    const double score = Score(selection);
    SCOPED_TRACE(c.label);
    EXPECT_EQ(FormatScore(score), c.label);
    const VerdictBand& band = BandForScore(score);
    EXPECT_EQ(band.beeps, c.beeps);
    EXPECT_EQ(band.title, c.title);
  }
}

// Each choice alone, every other group at a factor of 1.0, shows its own
// factor as the score.
TEST(SelfCheck, EveryChoiceAloneScoresItsFactor) {
  // Indexed by group, so the order must follow QuestionGroups(); a button from another group would
  // leave its slot at kNoChoice.
  const std::string_view neutral[kGroupCount] = {"Option1", "Option7", "Option10", "Option14", "Option16", "Option21"};
  struct Case {
    std::string_view button;
    int group;
    const char* label;
  };
  const Case cases[] = {
      {"Option1", 0, "1"},    {"Option2", 0, "0.7"},  {"Option3", 0, "0.8"},  {"Option4", 0, "0.5"},
      {"Option5", 0, "0.6"},  {"Option6", 0, "0.4"},  {"Option24", 0, "0.5"}, {"Option25", 0, "0.3"},
      {"Option7", 1, "1"},    {"Option8", 1, "0.9"},  {"Option9", 1, "0.8"},  {"Option10", 2, "1"},
      {"Option11", 2, "0.9"}, {"Option12", 2, "0.7"}, {"Option13", 3, "1.5"}, {"Option14", 3, "1"},
      {"Option15", 4, "1.5"}, {"Option16", 4, "1"},   {"Option17", 4, "1"},   {"Option18", 4, "0.7"},
      {"Option19", 4, "0.7"}, {"Option20", 4, "0.5"}, {"Option21", 5, "1"},   {"Option22", 5, "0.9"},
      {"Option23", 5, "0.8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Selection selection;
    selection.fill(kNoChoice);
    for (int group = 0; group < kGroupCount; ++group) {
      // Only the slot of this group is copied from the one-button selection. If the table gives a
      // wrong group number, that slot is kNoChoice and the score no longer matches, so the
      // grouping is tested too.
      const Selection one = SelectionOf({group == c.group ? c.button : neutral[group]});
      selection[group] = one[group];
    }
    EXPECT_EQ(FormatScore(Score(selection)), c.label);
  }
}

TEST(SelfCheck, StartsWithTheLeastFavourableChoiceOfEveryGroup) {
  const Selection initial = InitialSelection();
  EXPECT_EQ(initial, SelectionOf({"Option25", "Option9", "Option12", "Option14", "Option20",
                                  "Option23"}));
  // Compared bit for bit, with the factors written in group order, because another order of
  // multiplication may round the last digit differently.
  EXPECT_EQ(Score(initial), 0.3 * 0.8 * 0.7 * 1.0 * 0.5 * 0.8);
  for (int group = 0; group < kGroupCount; ++group) {
    const auto choices = QuestionGroups()[group].choices;
    // Factors are compared instead of indexes, so a tie for the lowest would still pass. In group
    // 3 the lowest is 1.0, the other choice being 1.5.
    const auto lowest = std::min_element(choices.begin(), choices.end(),
                                         [](const Choice& a, const Choice& b) {
                                           return a.factor < b.factor;
                                         });
    EXPECT_EQ(GroupFactor(group, initial[group]), lowest->factor) << "group " << group + 1;
  }
}

TEST(SelfCheck, GridGroupsPairEveryRowWithBothColumns) {
  std::set<std::string_view> buttons;
  for (const QuestionGroup& group : QuestionGroups()) {
    for (const Choice& choice : group.choices) {
      // SelectionOf searches every group for a name, so a name used twice would set two choices at
      // once; insert reports a repeat through second.
      EXPECT_TRUE(buttons.insert(choice.button).second) << choice.button;
      EXPECT_LT(choice.column, group.columns);
    }
    if (!group.IsGrid()) continue;
    // ASSERT leaves the test here, since the loop below reads choices[i + 1] and an odd count
    // would run past the end.
    ASSERT_EQ(group.choices.size() % 2, 0u) << group.caption;
    for (std::size_t i = 0; i < group.choices.size(); i += 2) {
      EXPECT_EQ(group.choices[i].text, group.choices[i + 1].text);
      EXPECT_EQ(group.choices[i].column, 0);
      EXPECT_EQ(group.choices[i + 1].column, 1);
    }
  }
  // The groups hold 8 + 3 + 3 + 2 + 6 + 3 choices.
  EXPECT_EQ(buttons.size(), 25u);
  EXPECT_EQ(QuestionGroups()[0].choices.size(), 8u);
  EXPECT_EQ(QuestionGroups()[4].choices.size(), 6u);
}

TEST(SelfCheck, AGroupWithoutAChoiceCountsAsZero) {
  Selection selection = InitialSelection();
  selection[3] = kNoChoice;
  EXPECT_EQ(Score(selection), 0.0);
  // Group 0 has choices 0 to 7, so 8 is the first index past the end; group 6 below is likewise
  // one past the last group.
  EXPECT_EQ(GroupFactor(0, 8), 0.0);
  EXPECT_EQ(GroupFactor(6, 0), 0.0);
  EXPECT_EQ(BandForScore(0.0).verdict, Verdict::kVeryDangerous);
}

TEST(SelfCheck, BandEdgesSitExactlyOnTheThresholds) {
  struct Case {
    double score;
    Verdict verdict;
  };
  // Each pair holds the closest double below a threshold and the threshold itself, which shows
  // that a band includes its lower edge.
  const Case cases[] = {
      {0.6999999999999999, Verdict::kVeryDangerous}, {0.7, Verdict::kDangerous},
      {0.9999999999999999, Verdict::kDangerous},     {1.0, Verdict::kUneasy},
      {1.4999999999999998, Verdict::kUneasy},        {1.5, Verdict::kSafe},
  };
  for (const Case& c : cases) EXPECT_EQ(BandForScore(c.score).verdict, c.verdict) << c.score;
  for (Verdict verdict : {Verdict::kVeryDangerous, Verdict::kDangerous, Verdict::kUneasy,
                          Verdict::kSafe})
    EXPECT_EQ(BandOf(verdict).verdict, verdict);
}

TEST(SelfCheck, ScoreTextUsesTheGivenDecimalSeparator) {
  EXPECT_EQ(FormatScore(0.0672, ","), "0,0672");
  EXPECT_EQ(FormatScore(2.0, ","), "2");
  // The sum is stored as 0.30000000000000004, so the text must be rounded to fewer digits than a
  // double carries.
  EXPECT_EQ(FormatScore(0.1 + 0.2), "0.3");
  EXPECT_EQ(kClearedResultText, std::string(17, ' '));
}

}  // namespace
}  // namespace housecheck
