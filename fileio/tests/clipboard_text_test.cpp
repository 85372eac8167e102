/*
 * Checks the path from drawing records to clipboard text. CollectClipboardTexts picks the text
 * items out of a record run, JoinClipboardTexts sorts them into rows and columns and joins them
 * with tabs and CR LF, and ClipboardTextTolerance supplies the y distance within which items share
 * a row. The tests feed each step directly, so a failure points at one of the three.
 */
#include "fileio/clipboard_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fileio::ClipboardTextItem;

TEST(ClipboardText, ReadingOrderAndSeparators) {
  // The near-miss cases offset y by eps / 2 and 2 * eps, so they stay on either side of the limit
  // if the tolerance formula changes.
  const double eps = fileio::ClipboardTextTolerance(10.0);
  struct Case {
    const char* name;
    std::vector<ClipboardTextItem> items;
    double epsilon;
    std::string expected;
  } cases[] = {
      {"rows from the top, tab within a row",
       {{0, 10, "A"}, {5, 10, "B"}, {0, 0, "C"}}, eps, "A\tB\r\nC"},
      {"given in any order", {{0, 0, "C"}, {5, 10, "B"}, {0, 10, "A"}}, eps, "A\tB\r\nC"},
      {"y within the tolerance is one row, x decides",
       {{7, 10, "R"}, {1, 10 + eps / 2, "L"}}, eps, "L\tR"},
      {"y just beyond the tolerance starts a row",
       {{1, 10, "low"}, {7, 10 + 2 * eps, "high"}}, eps, "high\r\nlow"},
      {"no tolerance: one height is one row", {{5, 10, "B"}, {0, 10, "A"}, {0, 0, "C"}}, 0.0,
       "A\tB\r\nC"},
      {"a single text", {{3, 3, "only"}}, eps, "only"},
      {"nothing", {}, eps, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fileio::JoinClipboardTexts(c.items, c.epsilon), c.expected) << c.name;
}

// CR alone makes a break and LF is discarded: in "a\nb\r\nc" the first LF vanishes, joining a and
// b, the CR becomes CR LF and the LF after it is dropped, giving "ab\r\nc".
TEST(ClipboardText, LineBreaksInsideTexts) {
  const double eps = 1e-4;
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  } cases[] = {
      {"inner break becomes CR LF", "ab\rcd", "ab\r\ncd"},
      {"break ending the text is dropped", "ab\r", "ab"},
      {"line feeds dropped", "a\nb\r\nc", "ab\r\nc"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fileio::JoinClipboardTexts({{0, 0, c.text}}, eps), c.expected) << c.name;
    // The dropped trailing break gives no empty row before the next text.
    EXPECT_EQ(fileio::JoinClipboardTexts({{0, 10, c.text}, {0, 0, "Z"}}, eps),
              c.expected + "\r\nZ")
        << c.name;
  }
}

TEST(ClipboardText, ToleranceFollowsTheDrawingExtent) {
  EXPECT_DOUBLE_EQ(fileio::ClipboardTextTolerance(64000.0), 1.0);
  // A drawing entirely below the axis still groups rows.
  EXPECT_DOUBLE_EQ(fileio::ClipboardTextTolerance(-64000.0), 1.0);
  // The heights differ by 0.5, inside the tolerance of 1.0, so x alone orders the items and A
  // comes first although it lies lower.
  EXPECT_EQ(fileio::JoinClipboardTexts({{5, -10, "B"}, {0, -10.5, "A"}},
                                       fileio::ClipboardTextTolerance(-64000.0)),
            "A\tB");
}

TEST(ClipboardText, CollectsOnlyTextsFromARun) {
  std::vector<geometry::PrimitiveRecord> run;
  geometry::PrimitiveRecord line{};
  line.set_type(geometry::OBJ_LINE);
  line.set_nrec(1);
  run.push_back(line);
  // A text fills several consecutive records, so the whole block has to go into the run, not just
  // its head.
  std::vector<geometry::PrimitiveRecord> text(geometry::TextRecordCount(5));
  text[0].set_type(geometry::OBJ_TEXT);
  // Offsets 16 and 24 of the head record hold the x and y expected below.
  text[0].Set<double>(16, 4.0);
  text[0].Set<double>(24, 9.0);
  ASSERT_EQ(geometry::StoreTextString(text.data(), "Hello"), 0);
  run.insert(run.end(), text.begin(), text.end());
  run.push_back(geometry::EndMarkerRecord());
  const auto items =
      fileio::CollectClipboardTexts(run.data(), static_cast<int>(run.size()), nullptr);
  // Stops here on a wrong count, since items[0] would be out of range on an empty result.
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].text, "Hello");
  EXPECT_EQ(items[0].x, 4.0);
  EXPECT_EQ(items[0].y, 9.0);
}

}  // namespace
