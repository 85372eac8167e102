/*
 * Checks the line width table: the text of its list lines, the parsing of typed widths, and the
 * dialog that edits entries 1 to 16. Widths are stored in hundredths. Typing alters just the list
 * line; the value reaches the table when the field is left or OK calls UpdateData(true). The last
 * two tests compare the table with a copy taken beforehand, so that a stray write to another entry
 * or byte is caught.
 */
#include "commands/layer/line_width_table.h"

#include <gtest/gtest.h>

#include <cstring>

#include "command/testing/command_harness.h"

namespace commands::layer {
namespace {

namespace we = document::width_entry;

TEST(WidthText, LinesAndTypedValues) {
  EXPECT_EQ(WidthLineText(1, 5), "  1 :  0.05");
  EXPECT_EQ(WidthLineText(16, 32000), " 16 : 320.00");
  // -1 means refused: negative, not finite, or above 320. Text without a number gives 0 and is
  // accepted. 0.29 gives 28 because 0.29 * 100 is slightly below 29 in a double and the fraction
  // is cut.
  const std::pair<const char*, int> cases[] = {
      {"320", 32000}, {"320.01", -1}, {"1.234", 123}, {"0.29", 28}, {"0", 0},   {"abc", 0},
      {"", 0},        {"-0.5", -1},   {"nan", -1},    {"inf", -1},  {"2.5x", 250}};
  for (const auto& [text, hundredths] : cases) EXPECT_EQ(ParseWidthText(text), hundredths) << text;
}

class WidthTableTest : public ::testing::Test {
 protected:
  WidthTableTest() {
    for (int n = 0; n < document::kAttributeTableSize; ++n) {
      // Entry n gets the width n * 10, so entry 3 reads 0.30. The other values differ between
      // entries too, which lets the tests tell a mixed-up entry.
      dialog.table[n].Set<std::uint16_t>(we::kPenWidth, static_cast<std::uint16_t>(n * 10));
      dialog.table[n].Set<std::uint16_t>(we::kValue, static_cast<std::uint16_t>(n + 1000));
      dialog.table[n].bytes[0] = static_cast<std::uint8_t>(n);
    }
    dialog.current = 2;
    dialog.Open();
  }
  // Takes the width number, from 1; the list items count from 0.
  std::string Line(int number) const { return dialog.Control(kLineWidthList).items[number - 1]; }

  command::testing::CommandHarness harness;  // records the beeps
  CLineWidthTableDlg dialog;
};

TEST_F(WidthTableTest, OpensOnTheCurrentWidth) {
  EXPECT_EQ(dialog.Control(kLineWidthList).items.size(), 16u);
  EXPECT_EQ(Line(3), "  3 :  0.30");
  EXPECT_EQ(dialog.Selection(kLineWidthList), 1);
  EXPECT_EQ(dialog.Text(kLineWidthEdit), "0.2");
  EXPECT_TRUE(dialog.LineChecked(1));
  EXPECT_FALSE(dialog.LineChecked(0));
}

TEST_F(WidthTableTest, TypingShowsTheRawTextAndLeavingStores) {
  dialog.UserSelect(kLineWidthList, 4);
  EXPECT_EQ(dialog.edited(), 5);
  EXPECT_EQ(dialog.Text(kLineWidthEdit), "0.5");
  dialog.UserSetText(kLineWidthEdit, "1.234");
  // The raw text stands in the line until the field is left. Then 1.234 is cut to 123 and shown as
  // 1.23.
  EXPECT_EQ(Line(5), "  5 : 1.234");
  EXPECT_EQ(dialog.Width(5), 50);  // nothing stored while typing
  dialog.UserLeaveControl(kLineWidthEdit);
  EXPECT_EQ(dialog.Width(5), 123);
  EXPECT_EQ(Line(5), "  5 :  1.23");
  EXPECT_EQ(dialog.Selection(kLineWidthList), 4);
}

TEST_F(WidthTableTest, RefusedWidthBeepsAndShowsTheOldOne) {
  dialog.UserSetText(kLineWidthEdit, "320.01");
  dialog.UserLeaveControl(kLineWidthEdit);
  EXPECT_EQ(harness.beeps(), 1);
  EXPECT_EQ(dialog.Width(2), 20);
  // After a refusal the field gets the padded form of the list, with a leading space, and not the
  // short 0.2 it opened with.
  EXPECT_EQ(dialog.Text(kLineWidthEdit), " 0.20");
  EXPECT_EQ(Line(2), "  2 :  0.20");
  dialog.UserSetText(kLineWidthEdit, "320");
  dialog.UserLeaveControl(kLineWidthEdit);
  EXPECT_EQ(dialog.Width(2), 32000);
  EXPECT_EQ(harness.beeps(), 1);
}

TEST_F(WidthTableTest, ChecksMoveTheCurrentWidth) {
  dialog.ToggleCheck(4);
  EXPECT_EQ(dialog.current, 5);
  EXPECT_TRUE(dialog.LineChecked(4));
  EXPECT_FALSE(dialog.LineChecked(1));
  // The check goes away but the current width stays 5, so having no check does not mean having no
  // current width.
  dialog.ToggleCheck(4);  // clearing the only check
  EXPECT_EQ(dialog.current, 5);
  for (int i = 0; i < kWidthCount; ++i) EXPECT_FALSE(dialog.LineChecked(i)) << i;
}

TEST_F(WidthTableTest, OkCommitsAPendingValueAndKeepsTheOtherBytes) {
  const auto before = dialog.table;
  dialog.UserSetText(kLineWidthEdit, "0.29");
  // The field is never left here, so UpdateData itself has to store the pending text.
  ASSERT_TRUE(dialog.UpdateData(true));
  EXPECT_EQ(dialog.Width(2), 28);
  for (int n = 0; n < document::kAttributeTableSize; ++n) {
    if (n == 2) {
      EXPECT_EQ(dialog.table[n].Get<std::uint16_t>(we::kValue), before[n].Get<std::uint16_t>(we::kValue));
      EXPECT_EQ(dialog.table[n].bytes[0], before[n].bytes[0]);
      continue;
    }
    EXPECT_EQ(std::memcmp(dialog.table[n].bytes, before[n].bytes, document::kAttributeEntrySize), 0) << n;
  }
}

TEST_F(WidthTableTest, EveryWidthEditedChangesOnlyTheWidthsOfEntriesOneToSixteen) {
  const auto before = dialog.table;
  for (int line = 0; line < kWidthCount; ++line) {
    dialog.UserSelect(kLineWidthList, line);
    dialog.UserSetText(kLineWidthEdit, "300");
    dialog.UserLeaveControl(kLineWidthEdit);
  }
  ASSERT_TRUE(dialog.UpdateData(true));
  for (int n = 0; n < document::kAttributeTableSize; ++n) {
    // Entry 0 and the entries above 16 have no line in the list and must stay as they were.
    const bool shown = n >= 1 && n <= kWidthCount;
    EXPECT_EQ(dialog.table[n].Get<std::uint16_t>(we::kPenWidth),
              shown ? 30000 : before[n].Get<std::uint16_t>(we::kPenWidth))
        << n;
    for (int offset = 0; offset < document::kAttributeEntrySize; ++offset) {
      // The width takes two bytes; all other bytes must match the copy.
      if (shown && (offset == we::kPenWidth || offset == we::kPenWidth + 1)) continue;
      ASSERT_EQ(dialog.table[n].bytes[offset], before[n].bytes[offset]) << n << " byte " << offset;
    }
  }
  // 300 is below the limit of 320, so no edit was refused.
  EXPECT_EQ(harness.beeps(), 0);
}

}  // namespace
}  // namespace commands::layer
