/*
 * Checks line types from the text form up to the dialog. A pattern is a list of 16-bit lengths in
 * hundredths, at most thirteen, in which a zero ends the list. The first tests turn such lists
 * into text and back and store them in a table entry. The editor tests then use pixel positions
 * worked out by hand for a fixed size, and the dialog tests call the handlers directly, without a
 * Qt widget, and compare the table, the fields and the editor.
 */
#include "commands/layer/line_types.h"

#include <gtest/gtest.h>

#include "command/testing/command_harness.h"

namespace commands::layer {
namespace {

using Pattern = std::vector<std::uint16_t>;

TEST(DashText, FormatLength) {
  const std::pair<std::uint16_t, const char*> cases[] = {
      {150, "1.5"}, {200, "2"}, {5, "0.05"}, {0, "0"}, {10, "0.1"}, {32760, "327.6"}, {65535, "655.35"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(FormatDashLength(value), text) << value;
  EXPECT_EQ(FormatDashPattern({100, 200, 5}), "1,2,0.05");
  // The zero ends the pattern, so the 5 after it is not written.
  EXPECT_EQ(FormatDashPattern({100, 0, 5}), "1");
  EXPECT_EQ(FormatDashPattern({}), "");
}

// Digits past the second decimal are cut, so 1.234 gives 123. Text without a number and negative
// values give 0, and anything above 655.35 is held at 65535, the largest 16-bit value.
TEST(DashText, ParseLength) {
  const std::pair<const char*, int> cases[] = {
      {"1.5", 150}, {"0.05", 5},   {"12", 1200}, {".5", 50},    {"1.234", 123}, {"", 0},
      {"abc", 0},   {" 0.5", 50},  {"1000", 65535}, {"655.35", 65535}, {"-1.5", 0}, {"-0.5", 0},
      {"99999999999", 65535}};
  for (const auto& [text, value] : cases) EXPECT_EQ(ParseDashLength(text), value) << text;
}

TEST(DashText, ParsePattern) {
  // A part that reads as 0, here abc, ends the pattern and the 2 is lost. An empty part between
  // commas is merely skipped, so the next case keeps both numbers.
  EXPECT_EQ(ParseDashPattern("1.5, 0.5,abc,2"), (Pattern{150, 50}));
  EXPECT_EQ(ParseDashPattern("1,,2"), (Pattern{100, 200}));
  EXPECT_EQ(ParseDashPattern(",,,"), Pattern{});
  EXPECT_EQ(ParseDashPattern("x,y"), Pattern{});
  // At most thirteen elements fit the record.
  EXPECT_EQ(ParseDashPattern("1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1").size(), 13u);
}

TEST(DashText, EntryKeepsThirteenElementsAndItsName) {
  document::AttributeEntry entry{};
  entry.set_name("name");
  // Twenty elements are offered and thirteen stored; the name still being whole shows that the
  // surplus did not run over it.
  SetEntryPattern(&entry, Pattern(20, 100));
  EXPECT_EQ(EntryPattern(entry).size(), 13u);
  EXPECT_EQ(entry.name(), "name");
}

// A 400 x 36 editor: margin 18, baseline 24.
class DashEditorTest : public ::testing::Test {
 protected:
  void Take(Pattern pattern) { editor.SetPattern(std::move(pattern), 400, 36); }
  DashPatternEditor editor;
};

TEST_F(DashEditorTest, BoundariesAndHits) {
  Take({100, 200, 100});  // 4 units over 300 pixels: 75 per unit
  EXPECT_DOUBLE_EQ(editor.scale(), 75.0);
  // From the margin at 18: 18 + 75 = 93, 93 + 150 = 243, 243 + 75 = 318.
  EXPECT_EQ(editor.Boundaries(), (std::vector<int>{18, 93, 243, 318}));
  using H = DashPatternEditor;
  // Appending starts 16 pixels past the last boundary, 318 + 16 = 334, even at y 0. At 333 there
  // is no hit, even on the baseline.
  EXPECT_EQ(editor.HitTest(334, 0).kind, H::kHitBoundary);
  EXPECT_EQ(editor.HitTest(334, 0).index, 4);  // append
  EXPECT_EQ(editor.HitTest(333, 24).kind, H::kHitNone);
  // Boundary 1 is at (93, 24). A point 4 pixels right and 5 below still hits it; 6 below misses.
  EXPECT_EQ(editor.HitTest(97, 29).index, 1);
  EXPECT_EQ(editor.HitTest(97, 30).kind, H::kHitNone);
  // x 150 lies between 93 and 243, so the label is that of element 1; y 5 is within the label band
  // and y 20 is below it.
  EXPECT_EQ(editor.HitTest(150, 5).kind, H::kHitLabel);
  EXPECT_EQ(editor.HitTest(150, 5).index, 1);
  EXPECT_EQ(editor.HitTest(150, 20).kind, H::kHitNone);
}

TEST_F(DashEditorTest, DragsAreHeldAndCut) {
  Take({100, 200, 100});
  ASSERT_TRUE(editor.Press(93, 24));  // the end of element 0
  EXPECT_EQ(editor.dragged_index(), 0);
  editor.Move(93 + 38);  // half a unit right: 1.5066 -> 150
  EXPECT_EQ(editor.pattern[0], 150);
  editor.Move(100000);
  EXPECT_EQ(editor.pattern[0], 32760);
  editor.Release(100000);
  EXPECT_EQ(editor.pattern, (Pattern{32760, 200, 100}));

  Take({100, 200, 100});
  editor.Press(243, 24);  // the end of element 1, dragged left past its start
  editor.Release(50);
  // An element pulled back past its own start is taken out and the later ones stay. Typing 0 for
  // it would drop the later ones as well.
  EXPECT_EQ(editor.pattern, (Pattern{100, 100}));
}

TEST_F(DashEditorTest, AppendingAndItsLimit) {
  Take({100, 200, 100});
  ASSERT_TRUE(editor.Press(318 + 20, 10));  // 20 pixels: 26.66 hundredths
  EXPECT_EQ(editor.pattern.size(), 4u);
  EXPECT_EQ(editor.pattern[3], 26);
  editor.Release(318 + 20);
  EXPECT_EQ(editor.pattern[3], 20);  // cut to tenths

  command::testing::CommandHarness harness;  // records the beep
  // Thirteen elements fill the record, so the press is refused with a beep and starts no drag.
  Take(Pattern(13, 10));
  const int last = editor.Boundaries().back();
  EXPECT_FALSE(editor.Press(last + 30, 10));
  EXPECT_EQ(editor.pattern.size(), 13u);
  EXPECT_EQ(harness.user().beeps.size(), 1u);
}

TEST_F(DashEditorTest, ValueEdit) {
  Take({100, 200, 100});
  // Press returns true when a drag starts. On a label it opens the value edit instead and returns
  // false.
  EXPECT_FALSE(editor.Press(150, 5));
  EXPECT_EQ(editor.value_edit_index(), 1);
  EXPECT_EQ(editor.value_edit_text(), "2");
  // A typed length is cut to hundredths, 3.456 to 345, and not to tenths as a released drag is.
  EXPECT_TRUE(editor.CommitValueEdit("3.456"));
  EXPECT_EQ(editor.pattern, (Pattern{100, 345, 100}));
  editor.Press(150, 5);
  EXPECT_FALSE(editor.CommitValueEdit(""));
  editor.Press(150, 5);
  EXPECT_TRUE(editor.CommitValueEdit("1000"));  // held to 16 bits
  // Typed values may go past the drag limit of 32760.
  EXPECT_EQ(editor.pattern[1], 65535);
  Take({100, 200, 100});
  editor.Press(150, 5);
  EXPECT_TRUE(editor.CommitValueEdit("0"));  // ends the pattern there
  EXPECT_EQ(editor.pattern, (Pattern{100}));
}

class LineTypeDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    document::ResetLineTypeTable(dialog.table.data());
    dialog.current = 2;
    dialog.Create(nullptr);
  }
  // Declared before the dialog, so the harness is there when the dialog is made and outlives it.
  command::testing::CommandHarness harness;
  CLineTypeDlg dialog;
};

TEST_F(LineTypeDialogTest, OpensOnTheCurrentType) {
  EXPECT_EQ(dialog.selected(), 2);
  // List rows count from 0 and types from 1, so type 2 is row 1 and row 6 reads 007.
  EXPECT_EQ(dialog.Selection(kLineTypeList), 1);
  EXPECT_EQ(dialog.Text(kLineTypePatternText), "1,2,2,2,1");
  EXPECT_EQ(dialog.Selection(kLineTypeStyle), 1);
  EXPECT_EQ(dialog.Control(kLineTypeStyle).items,
            (std::vector<std::string>{"実線", "破線", "点線", "一点鎖線", "二点鎖線"}));
  EXPECT_EQ(dialog.Control(kLineTypeList).items[6], "007");
}

TEST_F(LineTypeDialogTest, ListClicks) {
  const int width = 300, height = 16;  // style pictures from x 252
  dialog.ListClick(4, 260, width, height);  // another item's style: only selects it
  EXPECT_EQ(dialog.selected(), 5);
  EXPECT_EQ(EntryStyle(dialog.table[5]), 4);
  // The first click left the style at 4. Now that the item is selected, each click moves its style
  // on by one, and 4 wraps to 0.
  for (int expected : {0, 1, 2, 3, 4, 0}) {
    dialog.ListClick(4, 260, width, height);
    EXPECT_EQ(EntryStyle(dialog.table[5]), expected);
  }
  EXPECT_EQ(dialog.Selection(kLineTypeStyle), 0);
  // x 55 moves the current mark to type 10. x 100 leaves it where it is, but a double click on row
  // 3 makes type 4 current.
  dialog.ListClick(9, 55, width, height);
  EXPECT_EQ(dialog.current, 10);
  dialog.ListClick(3, 100, width, height);
  EXPECT_EQ(dialog.current, 10);
  dialog.ListDoubleClick(3);
  EXPECT_EQ(dialog.current, 4);
}

TEST_F(LineTypeDialogTest, FieldsWriteTheSelectedType) {
  dialog.UserSetText(kLineTypePatternText, "1.5, 0.5,abc,2");
  dialog.UserLeaveControl(kLineTypePatternText);
  EXPECT_EQ(EntryPattern(dialog.table[2]), (Pattern{150, 50}));
  EXPECT_EQ(dialog.Text(kLineTypePatternText), "1.5,0.5");
  // Leaving the field empty keeps the stored pattern.
  dialog.UserSetText(kLineTypePatternText, "");
  dialog.UserLeaveControl(kLineTypePatternText);
  EXPECT_EQ(EntryPattern(dialog.table[2]), (Pattern{150, 50}));
  dialog.UserSelect(kLineTypeStyle, 3);
  EXPECT_EQ(EntryStyle(dialog.table[2]), 3);
  dialog.UserSetText(kLineTypeName, std::string(40, 'n'));
  // The name is stored as it is typed, without leaving the field, and cut to 31 characters.
  EXPECT_EQ(dialog.table[2].name(), std::string(31, 'n'));
  dialog.EditorPress(dialog.editor.Boundaries()[1], dialog.editor.baseline());
  // The end of element 0 is released left of its start, so the 150 goes and {50} remains.
  dialog.EditorRelease(0);
  EXPECT_EQ(EntryPattern(dialog.table[2]), (Pattern{50}));
  EXPECT_EQ(dialog.Text(kLineTypePatternText), "0.5");
}

}  // namespace
}  // namespace commands::layer
