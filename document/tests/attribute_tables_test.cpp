/*
 * Checks the layer, colour, line type and width tables a new document starts with, once as raw
 * bytes against a fixture file and once through single known values. The byte comparison turns
 * each entry into hex text, so a mismatch shows the whole entry. The last test covers how names
 * are cut and read in their fixed field.
 */
#include "document/attribute_tables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "document/orvane_doc.h"

namespace document {
namespace {

// An arbitrary background that both default tests pass in; it shows up again as colour entry 0.
constexpr std::uint32_t kBackground = 0x00C0C0C0;

// Two lowercase digits per byte, high half first, so 0x4C gives "4c" as the fixture has to spell
// it.
std::string Hex(const AttributeEntry& e) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (std::uint8_t b : e.bytes) {
    text += digits[b >> 4];
    text += digits[b & 15];
  }
  return text;
}

// Every byte of the four default tables against the fixture.
TEST(AttributeTables, DefaultsMatchTheFixtureByteForByte) {
  COrvaneDoc doc;
  doc.SetBackgroundColor(kBackground);
  ASSERT_EQ(doc.InitDrawingData(), 1);
  std::ifstream in(ORV_TEST_DATA_DIR "/default_attribute_tables.hex");
  ASSERT_TRUE(in) << "fixture missing";
  const std::map<std::string, const AttributeEntry*> tables = {
      {"layer", doc.layer_table()},
      {"color", doc.color_table()},
      {"ltype", doc.ltype_table()},
      {"width", doc.width_table()}};
  std::string line;
  int compared = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string table, hex;
    // A line that ends after the table name leaves this at -1, which the range check below
    // rejects.
    int entry = -1;
    fields >> table >> entry >> hex;
    ASSERT_TRUE(tables.count(table)) << line;
    ASSERT_TRUE(entry >= 0 && entry < kAttributeTableSize) << line;
    EXPECT_EQ(Hex(tables.at(table)[entry]), hex) << table << " " << entry;
    ++compared;
  }
  // Without this total a fixture cut short would still pass.
  EXPECT_EQ(compared, 4 * kAttributeTableSize);
}

TEST(AttributeTables, NamedDefaults) {
  AttributeEntry colors[kAttributeTableSize], ltypes[kAttributeTableSize];
  ResetColorTable(colors, kBackground);
  ResetLineTypeTable(ltypes);
  EXPECT_EQ(colors[33].Get<std::uint32_t>(color_entry::kColor), 0x0200004Cu);  // red 76
  EXPECT_EQ(colors[2].Get<std::uint32_t>(color_entry::kColor), PaletteRgb(255, 0, 0));
  EXPECT_EQ(colors[24].Get<std::uint32_t>(color_entry::kColor), PaletteRgb(192, 192, 192));
  EXPECT_EQ(colors[252].Get<std::uint32_t>(color_entry::kColor), PaletteRgb(168, 168, 168));
  EXPECT_EQ(colors[253].Get<std::uint32_t>(color_entry::kColor), 0u);
  EXPECT_EQ(colors[0].Get<std::uint32_t>(color_entry::kColor), kBackground);
  EXPECT_EQ(colors[9].Get<std::uint16_t>(color_entry::kPenWidth), 50);
  EXPECT_EQ(ltypes[2].Get<std::int16_t>(ltype_entry::kClass), 1);
  const std::uint16_t pattern[6] = {100, 200, 200, 200, 100, 0};
  // The pattern elements are 16 bits wide, hence the byte offset of 2 * i.
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(ltypes[2].Get<std::uint16_t>(ltype_entry::kPattern + 2 * i), pattern[i]);
}

TEST(AttributeTables, NamesAreCutWithinTheirField) {
  AttributeEntry e{};
  e.set_name(std::string(40, 'n'));
  EXPECT_EQ(e.name(), std::string(31, 'n'));
  EXPECT_EQ(e.bytes[63], 0);
  // A double-byte character is not split at the cut.
  e.set_name(std::string(30, 'a') + "\x82\xa0");
  // 30 bytes plus a two-byte character make 32, one more than the 31 the field can hold, so the
  // character goes as a whole.
  EXPECT_EQ(e.name(), std::string(30, 'a'));
  std::memset(e.bytes + 32, 'x', 32);  // no terminator, as from a damaged file
  EXPECT_EQ(e.name(), std::string(32, 'x'));
}

}  // namespace
}  // namespace document
