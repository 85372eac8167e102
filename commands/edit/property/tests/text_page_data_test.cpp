/*
 * Checks how text properties are loaded, stored and rewritten in the record array. A text spans
 * several consecutive records, so a string of another length shifts everything behind it, and the
 * counts and the end marker have to follow. Some tests call the rewrite directly on a drawing; the
 * others go through selection, Load, a changed value with its state, and Store. Indices taken
 * before a rewrite hold only up to the text that was rewritten.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "commands/edit/property/page_data_io.h"
#include "commands/edit/property/tests/property_test_support.h"
#include "commands/edit/property/text_records.h"
#include "geometry/record_walk.h"
#include "text/text_string.h"

namespace commands::edit::property::testing {
namespace {

namespace f = geometry::fields;
namespace t = geometry::fields::text;

class TextPageDataTest : public ::testing::Test {
 protected:
  void Load() { LoadPageData(h.doc(), 0, &p); }
  void Store() { StorePageData(&h.doc(), p, {}); }
  document::COrvaneDoc& doc() { return h.doc(); }
  PrimitiveRecord* At(int index) { return doc().records() + index; }
  // The second argument is the number of records from the text to the end of the used part, which
  // bounds the read.
  std::string StringOf(int index) {
    std::string s;
    text::GetTextStringRaw(At(index), doc().used_count() - index, &s);
    return s;
  }
  PropertyHarness h;
  PropertyPages p;
};

// The codes leave gaps that the indices close. The pairs fit code = 4 * row + column and index = 3
// * row + column: code 6 is row 1, column 2, so index 5. Both directions are checked.
TEST_F(TextPageDataTest, OriginCodesAndIndices) {
  const struct {
    int code, index;
  } cases[] = {{0, 0}, {2, 2}, {4, 3}, {5, 4}, {6, 5}, {8, 6}, {10, 8}};
  for (const auto& c : cases) {
    EXPECT_EQ(OriginIndexOfCode(c.code), c.index) << c.code;
    EXPECT_EQ(OriginCodeOfIndex(c.index), c.code) << c.index;
  }
}

TEST_F(TextPageDataTest, StringRewriteGrowsAndShrinksTheRecordsBehind) {
  // A text of 10 characters between two lines; its string replaced by one of
  // each length: the text's records and the line behind it follow.
  const struct {
    std::size_t length;
    // The count is 4 + length / 48, rounded down. Each string record holds 48 bytes and at least
    // one zero must follow the string, so 47 characters still fit in 4 records but 48 need a
    // fifth. An empty string keeps the minimum of 4.
    int records;
  } cases[] = {{10, 4}, {47, 4}, {48, 5}, {60, 5}, {96, 6}, {0, 4}};
  for (const auto& c : cases) {
    // A new drawing for each length, so that the counts and indices start out the same.
    PropertyHarness fresh;
    document::COrvaneDoc& d = fresh.doc();
    d.AddLine(0, 0, 1, 1, 0, 0);
    const int text = d.AddText("0123456789", 0, 0, 3);
    ASSERT_GE(text, 0);
    ASSERT_EQ(d.records()[text].nrec(), 4);
    const int line = d.AddLine(5, 5, 6, 6, 0, 0);
    const int used = d.used_count(), live = d.live_count();
    const std::string string(c.length, 'a');
    ASSERT_EQ(RewriteTextRecords(&d, text, string), TextRewrite::kDone);
    const PrimitiveRecord* head = d.records() + text;
    EXPECT_EQ(head->nrec(), c.records) << c.length;
    EXPECT_EQ(Get(head, t::nmoji), c.length);
    EXPECT_EQ(d.used_count(), used + c.records - 4);
    EXPECT_EQ(d.live_count(), live + c.records - 4);
    // The end marker sits just past the used records and must move with them.
    EXPECT_EQ(d.records()[d.used_count()].type(), geometry::EMARK);
    const PrimitiveRecord* moved = d.records() + line + c.records - 4;
    EXPECT_EQ(moved->type(), geometry::OBJ_LINE) << c.length;
    EXPECT_EQ(Get(moved, f::line::x1), 5);
    std::string read;
    text::GetTextStringRaw(head, d.used_count() - text, &read);
    EXPECT_EQ(read, string);
    // Records added for a longer string continue the fourth one: they carry its bytes 2 to 5 and a
    // flag of 0.
    for (int i = 4; i < c.records; ++i) {
      EXPECT_EQ(head[i].type(), geometry::CMARK);
      EXPECT_EQ(head[i].flag(), 0);
      EXPECT_EQ(0, std::memcmp(head[i].bytes + 2, head[3].bytes + 2, 4));
    }
    // The last record's bytes after the string are zero.
    const PrimitiveRecord& last = head[c.records - 1];
    // For 60 characters this is 60 - 48 = 12, so the string ends at byte 27 and bytes 28 to 63
    // must be zero. For 48 characters it is 0 and the whole string area of the added record is
    // zero.
    const std::size_t in_last = c.length - (c.records - 4) * 48;
    for (std::size_t b = 16 + in_last; b < 64; ++b) EXPECT_EQ(last.bytes[b], 0) << c.length;
  }
}

TEST_F(TextPageDataTest, RewriteGrowsAFullArray) {
  // The array grows first instead of refusing a longer string.
  document::COrvaneDoc& d = doc();
  const int text = d.AddText("x", 0, 0, 3);
  ASSERT_GE(d.AddLine(0, 0, 1, 1, 0, 0), 0);
  ASSERT_EQ(d.ResizePrimitiveArray(d.used_count() + 1), 1);  // just the end marker's room
  const int capacity = d.capacity();
  ASSERT_EQ(RewriteTextRecords(&d, text, std::string(200, 'b')), TextRewrite::kDone);
  EXPECT_GT(d.capacity(), capacity);
  // 200 characters fill four records of 48 and leave 8 for another, so 4 + 200 / 48 = 8 records in
  // all.
  EXPECT_EQ(d.records()[text].nrec(), 8);
  EXPECT_EQ(d.records()[d.used_count()].type(), geometry::EMARK);
}

// The rewrite refuses a character count too large for the records, a record count below the
// minimum of 4, and a primitive that is not a text.
TEST_F(TextPageDataTest, DamagedTextsAreLeftAlone) {
  document::COrvaneDoc& d = doc();
  const int text = d.AddText("abc", 0, 0, 3);
  const int used = d.used_count();
  Set(At(text), t::nmoji, 500);  // more characters than its records hold
  EXPECT_EQ(RewriteTextRecords(&d, text, "new"), TextRewrite::kDamaged);
  // The count is put right again so that the next refusal can come only from the record count.
  Set(At(text), t::nmoji, 3);
  At(text)->set_nrec(3);
  EXPECT_EQ(RewriteTextRecords(&d, text, "new"), TextRewrite::kDamaged);
  EXPECT_EQ(d.used_count(), used);
  const int line = d.AddLine(0, 0, 1, 1, 0, 0);
  EXPECT_EQ(RewriteTextRecords(&d, line, "new"), TextRewrite::kDamaged);
}

TEST_F(TextPageDataTest, LoadShowsSharedValuesAndCaseBlindStrings) {
  const int a = doc().AddText("Wall", 0, 0, 3);
  const int b = doc().AddText("WALL", 5, 0, 3);
  Set(At(a), t::genten, 5);
  Set(At(b), t::genten, 5);
  h.Select(a);
  h.Select(b);
  Load();
  using T = TextPageData;
  EXPECT_EQ(p.texts.count, 2);
  EXPECT_EQ(p.texts.state[T::kX], kFieldMixed);
  EXPECT_EQ(p.texts.state[T::kY], kFieldSame);
  // The page holds the index, not the stored code: code 5 is index 4.
  EXPECT_EQ(p.texts.origin, 4);
  EXPECT_EQ(p.texts.state[T::kOrigin], kFieldSame);
  EXPECT_EQ(p.texts.state[T::kText], kFieldSame);
  EXPECT_EQ(p.text_string, "Wall");
  EXPECT_STREQ(p.texts.face_name, kBuiltInFontName);
  // Another field changed: both strings stay as they were.
  p.texts.height = 7;
  p.texts.state[T::kHeight] = kFieldChanged;
  EXPECT_TRUE(p.HasChanges());
  // The page shows "Wall" for both texts. As the string is not marked as changed, writing it here
  // would wrongly overwrite "WALL".
  Store();
  EXPECT_EQ(StringOf(a), "Wall");
  EXPECT_EQ(StringOf(b), "WALL");
  EXPECT_EQ(Get(At(a), t::takasa), 7);
  EXPECT_EQ(Get(At(b), t::takasa), 7);
}

TEST_F(TextPageDataTest, StoreRewritesEveryTextAndMovesWhatFollows) {
  const int a = doc().AddText("short", 0, 0, 3);
  const int b = doc().AddText("also short", 0, 5, 3);
  const int line = doc().AddLine(0, 0, 9, 9, 0, 0);
  h.Select(a);
  h.Select(b);
  Load();
  using T = TextPageData;
  p.text_string = std::string(60, 'z');
  p.texts.state[T::kText] = kFieldChanged;
  p.texts.origin = 8;
  p.texts.state[T::kOrigin] = kFieldChanged;
  p.texts.op[T::kOpX] = kOperatorAdd;
  p.texts.x = 2;
  p.texts.state[T::kX] = kFieldChanged;
  Store();
  // Each text grew by one record; b and the line moved behind a.
  EXPECT_EQ(At(a)->nrec(), 5);
  // The first text grew from 4 to 5 records, which moves the second by one. The line behind both
  // moves by two.
  const int b_now = b + 1;
  ASSERT_EQ(At(b_now)->type(), geometry::OBJ_TEXT);
  EXPECT_EQ(At(b_now)->nrec(), 5);
  EXPECT_EQ(At(line + 2)->type(), geometry::OBJ_LINE);
  for (int i : {a, b_now}) {
    EXPECT_EQ(StringOf(i), std::string(60, 'z'));
    // Index 8 from the page is stored as code 10.
    EXPECT_EQ(Get(At(i), t::genten), 10);
    EXPECT_EQ(Get(At(i), t::x), 2);
  }
}

// The face name decides the font kind: vel-mor gives 0, the other names 1. The same text is used
// throughout, so the kind is switched from 1 to 0 and back.
TEST_F(TextPageDataTest, FaceNameSwitchesTheFontKind) {
  const int a = doc().AddText("abc", 0, 0, 3);
  h.Select(a);
  using T = TextPageData;
  const struct {
    const char* face;
    int kind;
    const char* stored;
  } cases[] = {
      {"MS Gothic", 1, "MS Gothic"},
      {"vel-mor", 0, "vel-mor"},
      // A name longer than the record's field is cut to 31 bytes at a whole
      // character (the double-byte one at bytes 30-31 would not fit).
      {"012345678901234567890123456789\x82\xa0xyz", 1, "012345678901234567890123456789"},
  };
  for (const auto& c : cases) {
    // Loading again in each pass resets the states and brings in what the previous pass stored.
    Load();
    // The copy below stops one byte short of the field, so this zero fill is what ends a name that
    // fills it.
    std::memset(p.texts.face_name, 0, sizeof p.texts.face_name);
    std::strncpy(p.texts.face_name, c.face, sizeof p.texts.face_name - 1);
    p.texts.charset = 128;
    p.texts.pitch_family = 49;
    p.texts.state[T::kFaceName] = kFieldChanged;
    Store();
    EXPECT_EQ(Get(At(a), t::fonttype), c.kind) << c.face;
    EXPECT_EQ(geometry::GetText(At(a), t::facename), c.stored);
    EXPECT_EQ(At(a)[3].type(), geometry::CMARK);
    if (c.kind == 1) {
      EXPECT_EQ(Get(At(a), t::charset), 128);
      EXPECT_EQ(Get(At(a), t::family), 49);
    }
  }
}

}  // namespace
}  // namespace commands::edit::property::testing
