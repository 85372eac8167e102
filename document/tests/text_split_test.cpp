/*
 * Splits texts with SplitTextIntoLines and checks the one-line texts it leaves in block. The
 * fixture sets height 10 and line spacing 2, so neighbouring lines are expected 12 apart. Each
 * test adds a text through Text, may change fields on the returned record, splits it and reads the
 * result through Lines. Wrapping is checked with widths taken from the record as well as from a
 * font measurer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "text/text_services.h"
#include "text/style_record.h"
#include "text/text_measure.h"

namespace document {
namespace {

using namespace geometry;
namespace sf = text::style_field;
namespace tf = fields::text;

const std::string kKanji = "\x8a\xbf";

class TextSplitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(doc.InitDrawingData(1000), 1);
    text::SetStyleDouble(&styles.CurrentSetting().style, sf::kHeight, 10.0);
    text::SetStyleDouble(&styles.CurrentSetting().style, sf::kLineSpacing, 2.0);
  }

  // A text at (100, 200) in the current setting, added to the drawing.
  PrimitiveRecord* Text(const std::string& s, int genten = 8) {
    // The alignment goes into the shared setting before AddText, so it has to be set first to
    // reach the new text.
    styles.CurrentSetting().alignment = genten;
    const int index = doc.AddText(s, 100, 200, 0);
    EXPECT_GE(index, 0);
    return doc.RecordAt(index);
  }

  // Heads of the lines of a block.
  std::vector<const PrimitiveRecord*> Lines() const {
    std::vector<const PrimitiveRecord*> heads;
    // A line takes several records, so the walk moves by RecordStep from head to head. The
    // pointers lead into block; take them again after every split.
    for (std::size_t i = 0; i < block.size(); i += RecordStep(block[i])) heads.push_back(&block[i]);
    return heads;
  }

  COrvaneDoc doc;
  BasicTextStyles styles;
  // Declared after styles, because it holds a pointer to it and must be destroyed first.
  ScopedTextStyles scoped{&styles};
  std::vector<PrimitiveRecord> block;
  int count = 0;
};

TEST_F(TextSplitTest, NothingToSplit) {
  EXPECT_EQ(doc.SplitTextIntoLines(Text("one line"), &count, &block), 0);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(block.empty());
  // A single line with a final break is no split either.
  EXPECT_EQ(doc.SplitTextIntoLines(Text("one line\r"), &count, &block), 0);
}

TEST_F(TextSplitTest, BreaksMakeOneLineTexts) {
  const std::string long_line(100, 'x');
  // The 100 characters need 6 records and "b" needs 4; the return value and count both give the
  // sum of 10.
  ASSERT_EQ(doc.SplitTextIntoLines(Text(long_line + "\rb\r"), &count, &block), 6 + 4);
  EXPECT_EQ(count, 10);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]->nrec(), 6);
  EXPECT_EQ(ReadTextString(lines[0], 6), long_line);
  EXPECT_EQ(Get(lines[1], tf::nmoji), 1);
  EXPECT_EQ(ReadTextString(lines[1], 4), "b");
  EXPECT_EQ(lines[1][1].type(), CMARK);
}

TEST_F(TextSplitTest, VerticalAlignmentAndRotation) {
  struct Case {
    int genten;
    double first_y, last_y;
  } cases[] = {{0, 224, 200}, {4, 212, 188}, {8, 200, 176}};
  // Three lines span 24. Alignment 0 keeps the last line at 200, 4 the middle one and 8 the first,
  // so the first line lies at 224, 212 or 200.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.genten);
    ASSERT_GT(doc.SplitTextIntoLines(Text("a\rb\rc", c.genten), &count, &block), 0);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_DOUBLE_EQ(Get(lines[0], tf::y), c.first_y);
    EXPECT_DOUBLE_EQ(Get(lines[2], tf::y), c.last_y);
    EXPECT_DOUBLE_EQ(Get(lines[2], tf::x), 100.0);
  }
  // Turned by 90 degrees, the step of 12 down becomes 12 to the right: (100, 200) moves to (112,
  // 200). The comparison has a tolerance because the cosine of 90 degrees is not exactly 0 in
  // floating point.
  styles.CurrentSetting().angle = 90;
  ASSERT_GT(doc.SplitTextIntoLines(Text("a\rb"), &count, &block), 0);
  auto lines = Lines();
  EXPECT_NEAR(Get(lines[1], tf::x), 112.0, 1e-9);
  EXPECT_NEAR(Get(lines[1], tf::y), 200.0, 1e-9);
}

TEST_F(TextSplitTest, FittedLinesAreRefitted) {
  PrimitiveRecord* t = Text("ab\rabcd");
  Set(t, tf::fitflag, 2);
  // The fit width of 100 is shared out anew in each line: 100 / 2 characters = 50, 100 / 4 = 25.
  Set(t, tf::x1, 100.0);
  ASSERT_GT(doc.SplitTextIntoLines(t, &count, &block), 0);
  auto lines = Lines();
  EXPECT_DOUBLE_EQ(Get(lines[0], tf::haba), 50.0);
  EXPECT_DOUBLE_EQ(Get(lines[1], tf::haba), 25.0);
}

TEST_F(TextSplitTest, FramedTextWrapsWithFixedWidths) {
  std::string eight;
  for (int i = 0; i < 8; ++i) eight += kKanji;
  PrimitiveRecord* t = Text(eight);
  Set(t, tf::haba, 10.0);
  Set(t, tf::rectflag, 1);
  // Three characters of width 10 take 30 of the 35, and a fourth would need 40, so eight wrap as
  // 3, 3, 2. nmoji counts bytes, hence the factor 2 below.
  Set(t, tf::x1, 35.0);
  ASSERT_GT(doc.SplitTextIntoLines(t, &count, &block), 0);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  const int expected[] = {3, 3, 2};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Get(lines[i], tf::nmoji), 2 * expected[i]);
    EXPECT_EQ(Get(lines[i], tf::genten), 8);
    EXPECT_EQ(Get(lines[i], tf::rectflag), 0);
    EXPECT_DOUBLE_EQ(Get(lines[i], tf::y), 200.0 - 12.0 * i);
  }

  // Single-byte characters count the drawing's ratio of the width; a break
  // always ends a line.
  PrimitiveRecord* mixed = Text("abcdefgh\rij");
  Set(mixed, tf::haba, 10.0);
  Set(mixed, tf::rectflag, 1);
  // Four single-byte characters at half of width 10 fill the 20 exactly and still fit. The break
  // after "efgh" falls on a full line and adds no empty one.
  Set(mixed, tf::x1, 20.0);
  ASSERT_GT(doc.SplitTextIntoLines(mixed, &count, &block), 0);
  lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(ReadTextString(lines[0], 4), "abcd");
  EXPECT_EQ(ReadTextString(lines[1], 4), "efgh");
  EXPECT_EQ(ReadTextString(lines[2], 4), "ij");
}

TEST_F(TextSplitTest, EveryWrappedLineTakesACharacter) {
  // A frame narrower than any character (or of width 0) still ends.
  for (double frame : {0.0, 5.0}) {
    PrimitiveRecord* t = Text(kKanji + kKanji + kKanji);
    Set(t, tf::haba, 10.0);
    Set(t, tf::rectflag, 1);
    Set(t, tf::x1, frame);
    ASSERT_GT(doc.SplitTextIntoLines(t, &count, &block), 0);
    // No character of width 10 fits, yet each gets a line of its own; otherwise the wrapping could
    // not advance.
    EXPECT_EQ(Lines().size(), 3u);
  }
}

TEST_F(TextSplitTest, FramedTextWrapsByItsFont) {
  // The measurer is declared before the scope object that points to it, so it outlives the
  // registration.
  text::FixedMetricMeasurer measurer({"Gothic"});
  text::ScopedTextMeasurer scoped_measurer(&measurer);
  PrimitiveRecord* t = Text("abcd");
  Set(t, tf::fonttype, 1);
  Set(t, tf::rectflag, 1);
  // At height 10 a single-byte character of the font is 5 wide.
  Set(t, tf::x1, 15.0);
  // Three characters fill 15 exactly, and "d" starts the next line. This test leaves haba alone:
  // the widths come from the measurer.
  ASSERT_GT(doc.SplitTextIntoLines(t, &count, &block), 0);
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(ReadTextString(lines[0], 4), "abc");
  EXPECT_EQ(ReadTextString(lines[1], 4), "d");
}

}  // namespace
}  // namespace document
