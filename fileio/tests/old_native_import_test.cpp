/*
 * Feeds hand-made entries to the importers of the two old layouts and checks the records they add
 * to an empty drawing. An entry's first word holds the kind in its high byte and the layer in its
 * low byte; circles and texts continue in following entries marked 0xFE00. The importers return
 * the number of figures added, and the tests then read the records back through the field
 * accessors. Options cover point conversion, widening of single-byte texts and the font rows.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "document/orvane_doc.h"
#include "fileio/old_native_formats.h"
#include "fileio/old_native_import.h"
#include "geometry/primitive_record.h"
#include "platform/cp932.h"

namespace fileio {
namespace {

namespace f = geometry::fields;
using geometry::PrimitiveRecord;

// A converter holding the given entries (seven words each), scale 1 and
// origin 0 unless changed.
CMppConverter Entries(std::initializer_list<std::vector<std::uint16_t>> entries) {
  // EXPECT rather than ASSERT is used here and in EmptyDoc, since a fatal assertion returns
  // without a value and cannot stand in a function that returns one or in a constructor.
  CMppConverter mpp;
  EXPECT_TRUE(mpp.Allocate(static_cast<int>(entries.size())));
  int i = 0;
  for (const auto& entry : entries) {
    for (int column = 0; column < 7; ++column) mpp.SetWord(i, column, entry[column]);
    ++i;
  }
  // The importer goes by count, not by the allocated capacity, so it is set once the words are in.
  mpp.count = i;
  return mpp;
}

// An empty drawing ready for records.
struct EmptyDoc : document::COrvaneDoc {
  EmptyDoc() { EXPECT_EQ(InitDrawingData(), 1); }
};

// Steps from head to head by each figure's record count, so continuation records are not taken for
// figures. A count of 0 steps by one, or the loop would never end. The pointers refer to the
// drawing's own records and must not outlive it.
std::vector<const PrimitiveRecord*> Heads(const document::COrvaneDoc& doc) {
  std::vector<const PrimitiveRecord*> heads;
  for (int i = 0; i < doc.used_count();) {
    const PrimitiveRecord* r = doc.RecordAt(i);
    heads.push_back(r);
    i += r->nrec() > 0 ? r->nrec() : 1;
  }
  return heads;
}

TEST(OldNativeImport, LinesCirclesAndArcsInDrawingUnits) {
  // In the line, 0x0203 is kind 2 on layer 3 and 0x0201 is colour 2 with line type 1. Coordinates
  // are signed 16-bit values, hence the cast of -40.
  CMppConverter mpp = Entries({
      {0x0203, 7, 0x0201, 10, 20, 30, static_cast<std::uint16_t>(-40)},
      {0x0301, 0, 0x0300, 100, 100, 50, 0},
      {0xFE00, 0, 0, 0, 0, 9000, 18000},
      {0x0301, 0, 0x0300, 0, 0, 5, 0x0102},  // filled, marker 3
      {0xFE00, 0, 0, 0, 0, 0, 0},
      {0x0700, 0, 0, 0, 0, 0, 0},  // unknown kind: passed over
      {0x0301, 0, 0, 0, 0, 5, 0},  // continuation missing: left out
  });
  // X becomes (x - 10) * 2 and Y becomes (20 - y) * 2, as Y runs the other way in the file. The
  // line's end (30, -40) therefore lands at (40, 120), and the radius 50 becomes 100.
  mpp.scale = 2.0;
  mpp.origin_x = 10.0;
  mpp.origin_y = 20.0;
  EmptyDoc doc;
  EXPECT_EQ(ImportMppEntries(mpp, {}, &doc), 3);
  const auto heads = Heads(doc);
  ASSERT_EQ(heads.size(), 3u);
  const PrimitiveRecord* line = heads[0];
  EXPECT_EQ(line->type(), geometry::OBJ_LINE);
  EXPECT_EQ(line->layer(), 3);
  EXPECT_EQ(line->group(), 7);
  EXPECT_EQ(line->color(), 2);
  EXPECT_EQ(line->ltype(), 1);
  EXPECT_DOUBLE_EQ(Get(line, f::line::x1), 0.0);
  EXPECT_DOUBLE_EQ(Get(line, f::line::y1), 0.0);
  EXPECT_DOUBLE_EQ(Get(line, f::line::x2), 40.0);
  EXPECT_DOUBLE_EQ(Get(line, f::line::y2), 120.0);
  EXPECT_EQ(heads[1]->type(), geometry::OBJ_ARC);
  EXPECT_DOUBLE_EQ(Get(heads[1], f::circle::r), 100.0);
  // Angles are stored in hundredths of a degree, so 9000 is 90. Equal angles 0 and 0 mean a full
  // turn, which makes the third figure a circle ending at 360.
  EXPECT_DOUBLE_EQ(Get(heads[1], f::circle::sdeg), 90.0);
  EXPECT_DOUBLE_EQ(Get(heads[1], f::circle::edeg), 180.0);
  EXPECT_EQ(heads[2]->type(), geometry::OBJ_CIRCLE);
  EXPECT_EQ(Get(heads[2], f::circle::paintmarker), 3);
  EXPECT_DOUBLE_EQ(Get(heads[2], f::circle::edeg), 360.0);
}

// The same full circle of radius 1 is read twice: the option turns it into a point, and the
// default options keep it a circle.
TEST(OldNativeImport, PointConversionReadsUnitCirclesAsPoints) {
  CMppConverter mpp = Entries({{0x0301, 0, 0, 4, 5, 1, 0}, {0xFE00, 0, 0, 0, 0, 0, 36000}});
  EmptyDoc doc;
  OldImportOptions options;
  options.point_conversion = 1;
  EXPECT_EQ(ImportMppEntries(mpp, options, &doc), 1);
  EXPECT_EQ(doc.RecordAt(0)->type(), geometry::OBJ_POINT);
  EmptyDoc plain;
  EXPECT_EQ(ImportMppEntries(mpp, {}, &plain), 1);
  EXPECT_EQ(plain.RecordAt(0)->type(), geometry::OBJ_CIRCLE);
}

TEST(OldNativeImport, TextsTakeTheirCountOfCharacters) {
  // The head's sixth word is the character count, and each text entry carries six characters.
  // Count 7 takes only G from the second entry, count 20 stops at the 12 characters present before
  // the 0xFFFF entry, and count 0 adds no figure.
  struct Case {
    int count;
    const char* text;
  } cases[] = {{0, nullptr}, {3, "ABC"}, {7, "ABCDEFG"}, {20, "ABCDEFGHIJKL"}};
  for (const Case& c : cases) {
    CMppConverter mpp = Entries({
        {0x0501, 0, 0x0200, 0, 0, static_cast<std::uint16_t>(c.count), 0},
        {0xFE00, 10, 20, 1, 9000, 0, 2},
        {0xFE00, 'A', 'B', 'C', 'D', 'E', 'F'},
        {0xFE00, 'G', 'H', 'I', 'J', 'K', 'L'},
        {0xFFFF, 0, 0, 0, 0, 0, 0},
    });
    EmptyDoc doc;
    const int added = ImportMppEntries(mpp, {}, &doc);
    if (!c.text) {
      EXPECT_EQ(added, 0);
      continue;
    }
    ASSERT_EQ(added, 1) << c.count;
    const PrimitiveRecord* text = doc.RecordAt(0);
    EXPECT_EQ(text->type(), geometry::OBJ_TEXT);
    EXPECT_EQ(geometry::ReadTextString(text, text->nrec()), c.text);
    // The first continuation gives the height 20, the angle 9000 / 100 = 90 and, in its last word,
    // the origin 2.
    EXPECT_DOUBLE_EQ(Get(text, f::text::takasa), 20.0);
    EXPECT_DOUBLE_EQ(Get(text, f::text::kaiten), 90.0);
    EXPECT_EQ(Get(text, f::text::genten), 2);
  }
}

TEST(OldNativeImport, FullWidthAndJisTexts) {
  CMppConverter single = Entries({
      {0x0501, 0, 0x0200, 0, 0, 3, 0},
      {0xFE00, 10, 20, 1, 0, 0, 0},
      {0xFE00, 'A', 'B', 'C', 0, 0, 0},
  });
  EmptyDoc doc;
  OldImportOptions options;
  // Each single-byte character becomes one double-byte character, so three letters make six bytes.
  options.ank_kanji = 1;
  ASSERT_EQ(ImportMppEntries(single, options, &doc), 1);
  const std::string wide = geometry::ReadTextString(doc.RecordAt(0), doc.RecordAt(0)->nrec());
  EXPECT_EQ(wide.size(), 6u);
  EXPECT_EQ(platform::Cp932ToUtf8(wide), "ＡＢＣ");

  // 0 and 0x9999 are no JIS codes. They turn into full-width spaces instead of being dropped, so
  // the text keeps its three characters.
  CMppConverter kanji = Entries({
      {0x0601, 0, 0x0100, 0, 0, 3, 0},
      {0xFE00, 10, 20, 1, 0, 0, 0},
      {0xFE00, 0x3021, 0, 0x9999, 0, 0, 0},
  });
  EmptyDoc kanji_doc;
  ASSERT_EQ(ImportMppEntries(kanji, {}, &kanji_doc), 1);
  const PrimitiveRecord* text = kanji_doc.RecordAt(0);
  EXPECT_EQ(platform::Cp932ToUtf8(geometry::ReadTextString(text, text->nrec())), "亜　　");
  EXPECT_DOUBLE_EQ(Get(text, f::text::haba), 10.0);
}

// The font row of a read text follows its colour: single-byte rows first,
// double-byte rows behind them; the full-width option moves single-byte
// texts to the double-byte rows. A row's own face makes a TrueType text.
TEST(OldNativeImport, TextsTakeTheFontRowOfTheirColour) {
  // The row is colour - 1, plus 7 for double-byte texts in MPP or 9 in MPW. Colour 2 widened gives
  // 1 + 7 = 8 in MPP and 1 + 9 = 10 in MPW. Colour 9 is valid in MPW, where it gives rows 8 and
  // 17, but falls back to colour 1 in MPP.
  const struct {
    int kind, color, ank_kanji;
    bool mpw;
    int row;
  } cases[] = {
      {5, 2, 0, false, 1},  {5, 2, 1, false, 8},  {6, 2, 0, false, 8},
      {5, 0, 0, false, 0},  {6, 9, 0, false, 7},  // colours 0 and above 7 count as 1
      {5, 9, 0, true, 8},   {6, 9, 0, true, 17},  {5, 2, 1, true, 10},
  };
  for (const auto& c : cases) {
    OldImportOptions options;
    options.ank_kanji = c.ank_kanji;
    // Only the expected row is changed, so a lookup that lands on any other row misses the face
    // and fails the checks below.
    OldFontRow& row = options.fonts[c.row];
    row.builtin = 0;
    row.face = "ＭＳ 明朝";
    row.charset = 128;
    row.bold = 1;
    row.width0 = 1;
    const std::uint16_t head = static_cast<std::uint16_t>(c.kind << 8 | 1);
    const std::uint16_t attributes = static_cast<std::uint16_t>(c.color << 8);
    EmptyDoc doc;
    if (c.mpw) {
      CMpwConverter mpw;
      ASSERT_TRUE(mpw.Allocate(3));
      // The u suffix on 0x2422 makes the conditional unsigned; as a signed int it would be a
      // narrowing conversion, which braces do not allow. The MPP branch casts for the same reason.
      const std::uint32_t words[3][7] = {{head, 0, attributes, 0, 0, 1, 0},
                                          {0xFE00, 10, 20, 1, 0, 0, 0},
                                          {0xFE00, c.kind == 5 ? 'A' : 0x2422u, 0, 0, 0, 0, 0}};
      for (int e = 0; e < 3; ++e)
        for (int k = 0; k < 7; ++k) mpw.SetWord(e, k, words[e][k]);
      mpw.count = 3;
      ASSERT_EQ(ImportMpwEntries(mpw, options, &doc), 1);
    } else {
      CMppConverter mpp = Entries({{head, 0, attributes, 0, 0, 1, 0},
                                   {0xFE00, 10, 20, 1, 0, 0, 0},
                                   {0xFE00, static_cast<std::uint16_t>(c.kind == 5 ? 'A' : 0x2422),
                                    0, 0, 0, 0, 0}});
      ASSERT_EQ(ImportMppEntries(mpp, options, &doc), 1);
    }
    const PrimitiveRecord* text = doc.RecordAt(0);
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " colour " << c.color << " row "
                                    << c.row << (c.mpw ? " MPW" : " MPP"));
    EXPECT_EQ(Get(text, f::text::fonttype), 1);
    EXPECT_EQ(platform::Cp932ToUtf8(geometry::GetText(text, f::text::facename)), "ＭＳ 明朝");
    EXPECT_EQ(Get(text, f::text::charset), 128);
    EXPECT_EQ(Get(text, f::text::bold), 1);
    EXPECT_EQ(Get(text, f::text::italic), 0);
    EXPECT_DOUBLE_EQ(Get(text, f::text::haba), 0.0);  // the row's width-0 flag
    EXPECT_DOUBLE_EQ(Get(text, f::text::takasa), 20.0);
  }
  // A row on the built-in font leaves the text on it with its width.
  CMppConverter plain = Entries({{0x0501, 0, 0x0200, 0, 0, 1, 0},
                                 {0xFE00, 10, 20, 1, 0, 0, 0},
                                 {0xFE00, 'A', 0, 0, 0, 0, 0}});
  EmptyDoc doc;
  ASSERT_EQ(ImportMppEntries(plain, {}, &doc), 1);
  EXPECT_EQ(Get(doc.RecordAt(0), f::text::fonttype), 0);
  EXPECT_GT(Get(doc.RecordAt(0), f::text::haba), 0.0);
}

}  // namespace
}  // namespace fileio
