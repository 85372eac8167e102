/*
 * Checks how the style number stored in each text is translated between the registry's indexes and
 * the drawing's own style slots. CollectTextStylesForSave turns registry indexes into slot numbers
 * from 1 and fills the slots; MergeTextStyles goes the other way, matching, adding or dropping the
 * slots' styles. On saving, a number without a slot becomes 0; on loading, one without a style
 * becomes 255. The fixture's registry answers its dialogs from preset fields, so the conflict
 * cases run unattended. Detaching and applying a style by name are checked last.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/orvane_doc.h"
#include "text/style_record.h"
#include "text/text_services.h"

namespace document {
namespace {

using namespace geometry;
namespace sf = text::style_field;
namespace tf = fields::text;

// A registry whose dialogs answer from a script.
class ScriptedStyles : public BasicTextStyles {
 public:
  bool AskStyleLoadOptions(std::string_view name, int* type, bool* ask) override {
    // Copied into a string, since the view need not outlive the call. AskStyleRename records
    // nothing, so asked counts this question alone.
    asked.emplace_back(name);
    *type = answer_type;
    *ask = answer_ask;
    return true;
  }
  std::string AskStyleRename(std::string_view name) override { return rename_to; }

  std::vector<std::string> asked;
  int answer_type = 2;
  bool answer_ask = false;
  std::string rename_to = "Renamed";
};

TextStyle Style(const std::string& name, double height) {
  TextStyle style{};
  style.set_name(name);
  text::SetStyleDouble(&style, sf::kHeight, height);
  text::SetStyleFaceName(&style, text::kVectorFontFace);
  return style;
}

class TextStylesIoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(doc.InitDrawingData(2000), 1);
    // Style Si sits at index i with height i + 1, which the tests use to build equal or differing
    // styles. The loop appends, so a test that calls SetUp again must cut the list back to 40.
    for (int i = 0; i < 40; ++i) styles.styles.push_back(Style("S" + std::to_string(i), 1 + i));
  }

  int AddTextWithNumber(int number) {
    const int index = doc.AddText("t", 0, 0, 0);
    // The style number is one byte in the record after the text's head, so 255 is the largest
    // value it can hold.
    doc.RecordAt(index)[1].bytes[14] = static_cast<std::uint8_t>(number);
    return index;
  }
  int Number(int index) { return doc.RecordAt(index)[1].bytes[14]; }

  COrvaneDoc doc;
  ScriptedStyles styles;
  ScopedTextStyles scoped{&styles};
};

TEST_F(TextStylesIoTest, SaveGathersAtMost31StylesAndLoadGivesTheIndexesBack) {
  std::vector<int> texts;
  // The 32 texts carry the numbers 39 down to 8. The first 31 take slots 1 to 31 in the order met;
  // number 8 finds no slot left.
  for (int i = 0; i < 32; ++i) texts.push_back(AddTextWithNumber(39 - i));
  const int unknown = AddTextWithNumber(200);
  // Uses style 39 again, so it shares slot 1 with the first text instead of taking another.
  const int repeated = AddTextWithNumber(39);
  ASSERT_EQ(doc.CollectTextStylesForSave(), 0);
  for (int i = 0; i < 31; ++i) {
    EXPECT_EQ(Number(texts[i]), i + 1);
    EXPECT_EQ(doc.GetTextStyle(i + 1)->name(), "S" + std::to_string(39 - i));
  }
  EXPECT_EQ(Number(texts[31]), 0);
  EXPECT_EQ(Number(unknown), 0);
  EXPECT_EQ(Number(repeated), 1);

  // Loading finds each slot's style in the registry again: slot 1 holds "S39", so its texts return
  // to 39. The 0 left by the save becomes 255, as the original number is lost.
  ASSERT_EQ(doc.MergeTextStyles(1), 0);
  for (int i = 0; i < 31; ++i) EXPECT_EQ(Number(texts[i]), 39 - i);
  EXPECT_EQ(Number(texts[31]), 255);
  EXPECT_EQ(Number(unknown), 255);
  EXPECT_EQ(styles.styles.size(), 40u);
}

TEST_F(TextStylesIoTest, NextFreeSlotAfterASave) {
  AddTextWithNumber(3);
  AddTextWithNumber(4);
  doc.CollectTextStylesForSave();
  // Two styles in use fill slots 1 and 2.
  EXPECT_EQ(doc.next_text_style_slot(), 3);
}

TEST_F(TextStylesIoTest, LoadMatchesAddsAndDropsStyles) {
  *doc.GetTextStyle(1) = Style("S5", 6);  // equal to the system style 5
  *doc.GetTextStyle(2) = Style("  New  ", 7);
  *doc.GetTextStyle(3) = Style(IndividualStyleName(), 8);  // the individual name
  const int equal = AddTextWithNumber(1);
  const int added = AddTextWithNumber(2);
  const int individual = AddTextWithNumber(3);
  // One past the last slot, 31.
  const int beyond = AddTextWithNumber(32);
  const int empty_slot = AddTextWithNumber(9);
  ASSERT_EQ(doc.MergeTextStyles(0), 0);
  EXPECT_EQ(Number(equal), 5);
  EXPECT_EQ(Number(added), styles.FindTextStyleIndex("New"));
  // The name is trimmed before it is registered, and the new style lands behind indexes 0 to 39.
  EXPECT_EQ(Number(added), 40);
  EXPECT_EQ(Number(individual), 255);
  EXPECT_EQ(doc.GetTextStyle(3)->name(), "");
  EXPECT_EQ(Number(beyond), 255);
  EXPECT_EQ(Number(empty_slot), 255);
}

// A reader that knows the drawing holds no text leaves the walks for the
// texts' numbers out; the slots are matched, added and dropped all the same.
TEST_F(TextStylesIoTest, LoadWithoutTextsStillMergesTheSlots) {
  for (int match_only : {0, 1}) {
    SCOPED_TRACE(match_only);
    SetUp();
    // Drops the second set of 40 that SetUp appended, and the "New" registered by the previous
    // round.
    styles.styles.resize(40);
    *doc.GetTextStyle(1) = Style("S5", 6);
    *doc.GetTextStyle(2) = Style("  New  ", 7);
    *doc.GetTextStyle(3) = Style(IndividualStyleName(), 8);
    const int line = doc.AddLine(0, 0, 10, 0, 0, 0);
    // A copy of the line's bytes, to show that the merge leaves a record that is no text
    // unchanged.
    const std::vector<std::uint8_t> before(doc.RecordAt(line)->bytes,
                                           doc.RecordAt(line)->bytes + kRecordSize);
    ASSERT_EQ(doc.MergeTextStyles(match_only, /*texts_held=*/false), 0);
    EXPECT_EQ(doc.GetTextStyle(1)->name(), "S5");
    EXPECT_EQ(doc.GetTextStyle(2)->name(), "New");
    EXPECT_EQ(doc.GetTextStyle(3)->name(), "");
    // With match_only set the style is not registered, though its name in the slot is trimmed all
    // the same.
    EXPECT_EQ(styles.FindTextStyleIndex("New"), match_only ? -1 : 40);
    EXPECT_EQ(std::vector<std::uint8_t>(doc.RecordAt(line)->bytes,
                                        doc.RecordAt(line)->bytes + kRecordSize),
              before);
  }
}

TEST_F(TextStylesIoTest, DifferingStylesFollowTheConvertType) {
  struct Case {
    const char* name;
    int type;
    bool dialog;
    int expected_index;  // -1: the style registered under `registered`
    const char* registered;
  } cases[] = {
      {"take the system style", 2, false, 7, nullptr},
      {"keep both", 1, false, -1, "S7~1"},
      {"ask for a name", 0, false, -1, "Renamed"},
      {"dialog chooses the system style", 1, true, 7, nullptr},
  };
  // Slot 1 holds "S7" with height 99 while the registry's has 8, so each case is a conflict. In
  // the last one the dialog's answer 2 replaces type 1, and the text takes index 7.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    styles.styles.resize(40);
    styles.convert_type = c.type;
    styles.conv_dialog = c.dialog;
    styles.asked.clear();
    *doc.GetTextStyle(1) = Style("S7", 99);
    const int t = AddTextWithNumber(1);
    ASSERT_EQ(doc.MergeTextStyles(0), 0);
    if (c.expected_index >= 0) {
      EXPECT_EQ(Number(t), c.expected_index);
      EXPECT_EQ(styles.styles.size(), 40u);
    } else {
      EXPECT_EQ(Number(t), styles.FindTextStyleIndex(c.registered));
      EXPECT_EQ(Number(t), 40);
    }
    EXPECT_EQ(styles.asked.size(), c.dialog ? 1u : 0u);
    if (c.dialog) {
      EXPECT_EQ(styles.convert_type, 2);
    }
  }
}

TEST_F(TextStylesIoTest, WithoutSystemStylesNumbersAreOnlyChecked) {
  styles.use_system_styles = false;
  const int inside = AddTextWithNumber(31);
  const int outside = AddTextWithNumber(0);
  // Without system styles a number only has to lie in the slot range: 31 stays although its slot
  // is empty, 0 becomes 255.
  ASSERT_EQ(doc.MergeTextStyles(0), 0);
  EXPECT_EQ(Number(inside), 31);
  EXPECT_EQ(Number(outside), 255);
  // The save keeps numbers of the drawing's own styles only.
  *doc.GetTextStyle(2) = Style("Own", 3);
  const int own = AddTextWithNumber(2);
  // Saving is stricter than loading: slot 2 is filled and its number stays, while 31 points to an
  // empty slot and becomes 0.
  doc.CollectTextStylesForSave();
  EXPECT_EQ(Number(own), 2);
  EXPECT_EQ(Number(inside), 0);
}

TEST_F(TextStylesIoTest, DetachAndApply) {
  const int a = AddTextWithNumber(4);
  const int b = AddTextWithNumber(5);
  EXPECT_EQ(doc.DetachTextStyle("nothing"), 1);
  // The name matches "S4" regardless of case; a return of 1 means it was not found.
  EXPECT_EQ(doc.DetachTextStyle("s4"), 0);
  EXPECT_EQ(Number(a), 255);
  EXPECT_EQ(Number(b), 5);
  EXPECT_TRUE(doc.IsModified());

  // A blank name and one the registry lacks both give 1, the individual style's name gives 2.
  EXPECT_EQ(doc.ApplyTextStyle(Style("   ", 1)), 1);
  EXPECT_EQ(doc.ApplyTextStyle(Style(IndividualStyleName(), 1)), 2);
  EXPECT_EQ(doc.ApplyTextStyle(Style("Absent", 1)), 1);
  // Texts of any undo state follow the changed style.
  doc.RecordAt(b)->set_delundo(2);
  doc.text_values().annotation_factor = 2;
  // The name is matched without its surrounding blanks, and the height 7 is multiplied by the
  // annotation factor 2 to give 14.
  EXPECT_EQ(doc.ApplyTextStyle(Style(" S5 ", 7)), 0);
  EXPECT_DOUBLE_EQ(Get(doc.RecordAt(b), tf::takasa), 14.0);
  EXPECT_EQ(ReadTextString(doc.RecordAt(b), 4), "t");
}

}  // namespace
}  // namespace document
