/*
 * Checks the line width table model: a raw byte table goes in, list rows and an edit text come
 * out, and a typed value reaches the bytes through SelectLine, EditChanged and CommitEdit, in that
 * order. The tests compare rows, stored widths and untouched bytes against a fresh Fixture.
 */
#include <gtest/gtest.h>

#include "app/line_width_table.h"

namespace {

using app::LineWidthTableModel;

// A table whose every byte is its index pattern, with widths of entries
// 1-16 set to n * 10 hundredths.
LineWidthTableModel::Table Fixture() {
  LineWidthTableModel::Table table;
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<std::uint8_t>(i * 7 + 3);
  for (int n = 1; n <= 16; ++n) {
    // Entry n starts at byte n * 64 and keeps its width at offsets 2 and 3, low byte first. The
    // largest value here, 16 * 10 = 160, fits the low byte.
    table[n * 64 + 2] = static_cast<std::uint8_t>(n * 10);
    table[n * 64 + 3] = 0;
  }
  return table;
}

TEST(LineWidthTable, SetUpShowsSixteenLinesAndTheCurrentEntry) {
  LineWidthTableModel model(Fixture(), 3);
  EXPECT_EQ(model.lines()[0], "  1 :  0.10");
  EXPECT_EQ(model.lines()[15], " 16 :  1.60");
  // Rows count from 0 and entries from 1, so entry 3 is row 2.
  EXPECT_EQ(model.checked_line(), 2);
  EXPECT_EQ(model.edited_number(), 3);
  EXPECT_EQ(model.edit_text(), "0.3");
}

TEST(LineWidthTable, CommittedValuesFollowTheRangeAndTruncation) {
  struct Case {
    const char* text;
    bool accepted;
    std::uint16_t stored;
    const char* line;
  } cases[] = {
      {"320", true, 32000, "  2 : 320.00"},
      {"320.01", false, 20, "  2 :  0.20"},
      {"-0.01", false, 20, "  2 :  0.20"},
      {"1.234", true, 123, "  2 :  1.23"},
      {"0.29", true, 28, "  2 :  0.28"},  // 0.29 * 100 lies just below 29
      {"abc", true, 0, "  2 :  0.00"},    // not a number reads as 0
  };
  for (const Case& c : cases) {
    LineWidthTableModel model(Fixture(), 1);
    model.SelectLine(1);
    model.EditChanged(c.text);
    // Until the commit the row echoes the typed text unformatted.
    EXPECT_EQ(model.lines()[1], std::string("  2 : ") + c.text) << c.text;
    EXPECT_EQ(model.table()[2 * 64 + 2], Fixture()[2 * 64 + 2]) << "nothing stored while typing";
    EXPECT_EQ(model.CommitEdit(), c.accepted) << c.text;
    EXPECT_EQ(model.WidthOf(2), c.stored) << c.text;
    EXPECT_EQ(model.lines()[1], c.line) << c.text;
    // A refused value puts the stored width back in the edit text.
    if (!c.accepted) EXPECT_EQ(model.edit_text(), " 0.20");
  }
}

TEST(LineWidthTable, OnlyTheWidthBytesOfEntriesOneToSixteenChange) {
  LineWidthTableModel model(Fixture(), 1);
  for (int line = 0; line < 16; ++line) {
    model.SelectLine(line);
    model.EditChanged("300");
    ASSERT_TRUE(model.CommitEdit());
  }
  const auto before = Fixture();
  for (std::size_t i = 0; i < before.size(); ++i) {
    const std::size_t entry = i / 64, offset = i % 64;
    if (entry >= 1 && entry <= 16 && (offset == 2 || offset == 3)) continue;
    ASSERT_EQ(model.table()[i], before[i]) << i;
  }
  // 300 * 100 = 30000 is above 255, so both width bytes had to be written.
  EXPECT_EQ(model.WidthOf(16), 30000);
}

TEST(LineWidthTable, TheCheckMovesAndClearingLeavesTheNumber) {
  LineWidthTableModel model(Fixture(), 2);
  model.SetCheck(4, true);
  EXPECT_EQ(model.current_number(), 5);
  EXPECT_EQ(model.checked_line(), 4);
  model.SetCheck(4, false);
  EXPECT_EQ(model.checked_line(), -1);
  EXPECT_EQ(model.current_number(), 5);
}

}  // namespace
