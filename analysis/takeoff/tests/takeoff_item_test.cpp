#include "analysis/takeoff/takeoff_item.h"

#include <gtest/gtest.h>

#include "analysis/takeoff/takeoff_masters.h"
#include "analysis/takeoff/tests/takeoff_test_support.h"

namespace analysis::takeoff {
namespace {

using namespace analysis::takeoff::testing;

TakeOffMasterItem Brick() {
  TakeOffMasterItem item;
  item.category = "/Walls/Outer";
  item.name = "Brick";
  item.id = "0012";
  item.match_flags = kMatchLayer | kMatchFill;
  item.layer = 3;
  item.color = 4;
  item.line_type = 5;
  item.width = 6;
  item.material = 7;
  item.group = 8;
  item.fill_color = 253;
  item.fill_rgb = 0x123456;
  item.classify = kMatchColor;
  item.count_kind = kCountArea;
  item.unit_code = 33;
  item.unit = "m2[#,##0.00]";
  item.draw_command = 32785;
  item.reserved_text1 = "r1";
  item.reserved_text2 = "r2";
  return item;
}

void ExpectSameFields(const TakeOffMasterItem& a, const TakeOffMasterItem& b) {
  EXPECT_EQ(a.category, b.category);
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.id, b.id);
  EXPECT_EQ(a.match_flags, b.match_flags);
  EXPECT_EQ(a.layer, b.layer);
  EXPECT_EQ(a.color, b.color);
  EXPECT_EQ(a.line_type, b.line_type);
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.material, b.material);
  EXPECT_EQ(a.group, b.group);
  EXPECT_EQ(a.fill_color, b.fill_color);
  EXPECT_EQ(a.fill_rgb, b.fill_rgb);
  EXPECT_EQ(a.classify, b.classify);
  EXPECT_EQ(a.count_kind, b.count_kind);
  EXPECT_EQ(a.unit_code, b.unit_code);
  EXPECT_EQ(a.unit, b.unit);
  EXPECT_EQ(a.draw_command, b.draw_command);
  EXPECT_EQ(a.reserved_text1, b.reserved_text1);
  EXPECT_EQ(a.reserved_text2, b.reserved_text2);
}

TEST(TakeOffItem, TabLineLayout) {
  EXPECT_EQ(Brick().ToTextLine(kTabLine),
            "\"/Walls/Outer/Brick\"\t2\t0012\t130\t0\t3\t0\t4\t5\t6\t7\t8\t253\t1193046\t3\t33\t"
            "\"m2[#,##0.00]\"\t32785\t\"r1\"\t\"r2\"\t4\t");
  TakeOffMasterItem root;
  root.category = "/";
  root.name = "A";
  EXPECT_EQ(root.ToTextLine(kCommaLine).substr(0, 10), "\"//A\",2,,0");
}

TEST(TakeOffItem, LinesReadBackWhole) {
  for (int kind : {kTabLine, kCommaLine}) {
    TakeOffMasterItem original = Brick();
    for (const std::string& id : {std::string("0012"), std::string()}) {
      original.id = id;
      TakeOffMasterItem read;
      ASSERT_EQ(read.FromTextLine(original.ToTextLine(kind), kind), 0) << kind;
      ExpectSameFields(read, original);
    }
  }
}

// A comma in a name or a category label lies inside the quoted key of the
// comma line; the item reads back whole from either line.
TEST(TakeOffItem, CommasInTheKeyReadBackWhole) {
  for (const char* category : {"/Walls/Outer", "/RC,t150"}) {
    for (const char* name : {"Brick,red", ",", "a,b,c"}) {
      TakeOffMasterItem original = Brick();
      original.category = category;
      original.name = name;
      for (int kind : {kTabLine, kCommaLine}) {
        TakeOffMasterItem read;
        ASSERT_EQ(read.FromTextLine(original.ToTextLine(kind), kind), 0) << category << " " << name;
        ExpectSameFields(read, original);
      }
    }
  }
}

TEST(TakeOffItem, KeysGivePathAndName) {
  const struct {
    const char* key;
    int result;
    const char* category;
    const char* name;
  } cases[] = {
      {"\"//A\"", 0, "/", "A"},
      {"\"/Walls/Outer/Brick\"", 0, "/Walls/Outer", "Brick"},
      {"//A", 0, "/", "A"},            // stored keys carry no quotes
      {"\"///\"", 1, "", ""},          // slashes only
      {"\"\"", 1, "", ""},
      {"x\"/a/b", 0, "/x\"/a", "b"},  // one quote: the key stays as it was
  };
  for (const auto& c : cases) {
    TakeOffMasterItem item;
    const int result = item.FromTextLine(std::string(c.key) + "\t2\t", kTabLine);
    EXPECT_EQ(result, c.result) << c.key;
    if (result != 0) continue;
    EXPECT_EQ(item.category, c.category) << c.key;
    EXPECT_EQ(item.name, c.name) << c.key;
  }
}

TEST(TakeOffItem, BareAndEmptyLines) {
  TakeOffMasterItem item;
  EXPECT_EQ(item.FromTextLine("", kTabLine), -1);
  ASSERT_EQ(item.FromTextLine(Sj("壁 仕上げ"), kTabLine), 0);
  EXPECT_EQ(item.name, Sj("壁 仕上げ"));
  EXPECT_EQ(item.category, "");
  EXPECT_EQ(item.count_kind, 0);
  EXPECT_EQ(item.ToTextLine(kTabLine), "");  // never stored
}

TEST(TakeOffItem, VersionsDecideWhatIsRead) {
  const std::string fields20 = "\tid\t2\t0\t3\t0\t4\t5\t6\t7\t8\t9\t10\t1\t0\t\"m\"\t0\t\"\"\t\"\"\t";
  TakeOffMasterItem item;
  // Version 1 with a 21st field ignores it.
  ASSERT_EQ(item.FromTextLine("\"/C/N\"\t1" + fields20 + "64\t", kTabLine), 0);
  EXPECT_EQ(item.classify, 0);
  EXPECT_EQ(item.layer, 3);
  EXPECT_EQ(item.unit, "m");
  // Version 2 ending after field 20 keeps classify 0.
  ASSERT_EQ(item.FromTextLine("\"/C/N\"\t2" + fields20, kTabLine), 0);
  EXPECT_EQ(item.classify, 0);
  EXPECT_EQ(item.fill_rgb, 10);
  // Version 0 or not a number: path and name only.
  for (const char* version : {"0", "x"}) {
    ASSERT_EQ(item.FromTextLine("\"/C/N\"\t" + std::string(version) + fields20 + "64\t", kTabLine), 0);
    EXPECT_EQ(item.name, "N");
    EXPECT_EQ(item.id, "");
    EXPECT_EQ(item.layer, 0);
  }
}

TEST(TakeOffItem, DamagedFieldsStayInRange) {
  TakeOffMasterItem item;
  ASSERT_EQ(item.FromTextLine("\"/C/N\"\t2\tid\t99999999999999999999\t-x\t\t\t\t\"open", kTabLine), 0);
  EXPECT_EQ(static_cast<std::int32_t>(item.match_flags), INT32_MAX);
  EXPECT_EQ(item.reserved1, 0);
  EXPECT_EQ(item.name, "N");
  // A comma inside the quoted unit belongs to it in a comma line.
  TakeOffMasterItem unit = Brick();
  unit.unit = "m2[#,##0.00]";
  ASSERT_EQ(item.FromTextLine(unit.ToTextLine(kCommaLine), kCommaLine), 0);
  EXPECT_EQ(item.unit, "m2[#,##0.00]");
  EXPECT_EQ(item.draw_command, 32785);
}

TEST(TakeOffItem, UnitTextAndQuantity) {
  EXPECT_EQ(SplitUnitText("m2[##.00]").shown, "m2");
  EXPECT_EQ(SplitUnitText("m2[##.00]").picture, "##.00");
  EXPECT_EQ(SplitUnitText("m2[##.0").picture, "##.0");
  EXPECT_EQ(SplitUnitText("m").picture, "");
  // Units typed in Japanese: "ー" (81 5B) and "‐" (81 5D) end in the bytes
  // of "[" and "]", which only a character of their own opens or closes.
  const struct {
    const char* unit;
    const char* shown;
    const char* picture;
  } japanese[] = {
      {"ケース[##.00]", "ケース", "##.00"},
      {"メートル", "メートル", ""},
      {"ｍ[#‐##]", "ｍ", "#‐##"},
      {"シート[#]ー", "シート", "#"},
  };
  for (const auto& c : japanese) {
    const UnitParts parts = SplitUnitText(Sj(c.unit));
    EXPECT_EQ(parts.shown, Sj(c.shown)) << c.unit;
    EXPECT_EQ(parts.picture, Sj(c.picture)) << c.unit;
  }
  TakeOffMasterItem length;
  length.count_kind = kCountLength;
  length.unit = "m";
  length.unit_code = 17;
  length.amount = 2500.0;
  EXPECT_EQ(FormatQuantity(length), "2.5");
  TakeOffMasterItem pieces;
  pieces.count_kind = kCountPieces;
  pieces.count = 7;
  EXPECT_EQ(FormatQuantity(pieces), "7");
  pieces.unit = Sj("ケース[##.00]");
  EXPECT_EQ(FormatQuantity(pieces), "7.00");
  EXPECT_EQ(CountKindName(7), "");
  EXPECT_EQ(CountKindName(2), Sj("長さ"));
}

TEST(TakeOffItem, TypedTextsTheLineCannotCarryAreRefused) {
  const struct {
    const char* text;
    TextRole role;
    bool ok;
  } cases[] = {
      {"Wall", TextRole::Name, true},       {"a/b", TextRole::Name, false},
      {"a\"b", TextRole::Name, false},      {"a/b", TextRole::CategoryLabel, false},
      {"a/b", TextRole::Id, true},          {"1,2", TextRole::Id, false},
      {"m2[#,##0]", TextRole::Unit, true},  {"m\"", TextRole::Unit, false},
      {"a\tb", TextRole::Name, false},      {"", TextRole::Name, true},
      // A lead byte before a refused byte is a broken pair, not a character
      // that hides it.
      {"\x81\"", TextRole::Name, false},    {"\x81/", TextRole::CategoryLabel, false},
      {"\x81,", TextRole::Id, false},        {"\x81\x09", TextRole::Unit, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsStorableText(c.text, c.role), c.ok) << c.text;
  // Double-byte characters whose second byte is not ASCII pass.
  EXPECT_TRUE(IsStorableText(Sj("外壁"), TextRole::Name));
  EXPECT_FALSE(RefusedTextMessage(TextRole::Name).empty());
}

TEST(TakeOffItem, ReadLinesWithBrokenPairsAreSkippedSoEveryKeptItemReadsBack) {
  // A name ending in a lead byte before a quote read as one that held the
  // quote, and its written line read back as another name.
  for (int kind : {kTabLine, kCommaLine}) {
    const std::string sep = kind == kTabLine ? "\t" : ",";
    const std::string text = "/A/x\x81\"" + sep + "2" + sep + "7\r\n" + "\"/A/ok\"" + sep + "2" + sep + "8\r\n";
    TakeOffMasterItemArray items;
    AppendItemsFromText(text, kind, &items);
    for (const TakeOffMasterItem& item : items) {
      TakeOffMasterItem again;
      ASSERT_EQ(again.FromTextLine(item.ToTextLine(kind), kind), 0);
      EXPECT_EQ(again.name, item.name);
      EXPECT_EQ(again.id, item.id);
    }
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].name, "ok");
  }
}

}  // namespace
}  // namespace analysis::takeoff
