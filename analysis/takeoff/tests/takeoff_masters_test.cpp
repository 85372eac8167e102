/*
 * Checks how the list of take-off masters is stored and exchanged. SaveMasters writes the items
 * and the current category into the drawing as properties, and LoadMasters builds the list again
 * from them; the fixture's Properties shows the raw state in between. The exchange tests need no
 * drawing: they pass items through text lines, the clipboard, the attribute table and an HTML
 * page. An item with an empty name counts as deleted throughout, though each route treats it in
 * its own way.
 */
#include "analysis/takeoff/takeoff_masters.h"

#include <gtest/gtest.h>

#include "analysis/takeoff/tests/takeoff_test_support.h"
#include "document/orvane_doc.h"
#include "document/property_records.h"
#include "document/tests/doc_fakes.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"

namespace analysis::takeoff {
namespace {

using namespace analysis::takeoff::testing;

class TakeOffMastersTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(doc.InitDrawingData(), 1); }

  // The drawing's live properties as "owner/name=value".
  std::vector<std::string> Properties() const {
    std::vector<std::string> out;
    // Properties are stored among the drawing's primitives. The walk passes over deleted ones, and
    // a primitive that ReadProperty cannot read as a property is skipped.
    for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count())) {
      document::PropertySetItem item;
      if (doc.ReadProperty(p.index, &item)) out.push_back(item.owner + "/" + item.name + "=" + item.value);
    }
    return out;
  }

  document::FakeApplication app;
  document::ScopedDocumentApplication scoped_app{&app};
  platform::RecordingUserServices services;
  platform::ScopedUserServices scoped_services{&services};
  document::COrvaneDoc doc;
};

TEST_F(TakeOffMastersTest, SavedItemsAreKeyedPropertiesAndReadBack) {
  TakeOffMasters masters;
  masters.items = {Item("/", "A", "2"), Item("/Walls", "Brick", "1")};
  masters.category = "/Walls";
  ASSERT_TRUE(SaveMasters(doc, masters));
  const auto properties = Properties();
  // Two items and the current category make three properties, with the category last.
  ASSERT_EQ(properties.size(), 3u);
  // One slash is the separator put in by Properties; the other two belong to the key //A of an
  // item in the root category.
  EXPECT_EQ(properties[0].substr(0, properties[0].find('=')), "VELMOR_SYSTEM_ADDING///A");
  // The value is the item's tab line without its key: format version 2, then the ID, which is also
  // 2 here.
  EXPECT_EQ(properties[0].substr(properties[0].find('=') + 1, 4), "2\t2\t");
  EXPECT_EQ(properties[2], "VELMOR_SYSTEM_ADDING_MASTER/CUR_CATEGORY=/Walls");

  TakeOffMasters read = LoadMasters(doc);
  ASSERT_EQ(read.items.size(), 2u);
  EXPECT_EQ(read.items[0].category, "/");
  EXPECT_EQ(read.items[0].name, "A");
  EXPECT_EQ(read.category, "/Walls");
  // The count lists them by ID.
  TakeOffMasters by_id = LoadMasters(doc, MasterOrder::ById);
  // Brick has ID 1 and A has ID 2, so sorting by ID turns round the order of the plain load.
  EXPECT_EQ(by_id.items[0].name, "Brick");
}

TEST_F(TakeOffMastersTest, SavingReplacesRenamedAndDropsDeletedItems) {
  document::PropertySetItem other;
  other.owner = "VELMOR_SYSTEM_DRAWING_PSET";
  other.name = "keep";
  other.value = "me";
  // One more than the two characters of the value, which leaves room for a terminating zero.
  other.data_length = 3;
  ASSERT_GE(doc.AddProperty(other), 0);

  TakeOffMasters masters;
  masters.items = {Item("/", "wall"), Item("/", "gone")};
  SaveMasters(doc, masters);
  // A lookup that ignored case would take both names for the same key; the list read back must
  // hold the new spelling.
  masters.items[0].name = "Wall";  // only the case changes
  masters.items[1].name.clear();   // deleted in the list
  SaveMasters(doc, masters);
  const auto properties = Properties();
  // What stays is the property of the other owner, the renamed item and the current category.
  // Saving again must leave no property behind for the old name or the deleted item.
  ASSERT_EQ(properties.size(), 3u) << ::testing::PrintToString(properties);
  EXPECT_EQ(properties[0], "VELMOR_SYSTEM_DRAWING_PSET/keep=me");
  TakeOffMasters read = LoadMasters(doc);
  ASSERT_EQ(read.items.size(), 1u);
  EXPECT_EQ(read.items[0].name, "Wall");
}

TEST_F(TakeOffMastersTest, DrawingWithoutMastersHasAnEmptyList) {
  TakeOffMasters read = LoadMasters(doc);
  EXPECT_TRUE(read.items.empty());
  EXPECT_EQ(read.category, "");
}

TEST(TakeOffExchange, TextFilesRoundTripAndSkipWhatIsNoItem) {
  TakeOffMasterItemArray items = {Item("/", "A", "1"), Item("/B", "C"), Item("/", "")};
  for (int kind : {kTabLine, kCommaLine}) {
    const std::string text = MastersToText(items, kind);
    EXPECT_NE(text.find("\r\n\r\n"), std::string::npos);  // the deleted item's empty line
    TakeOffMasterItemArray read;
    // None of the added lines is an item: a key of slashes only, an empty line, and a name with a
    // quote inside it. The result counts the items appended, so it stays 2.
    EXPECT_EQ(AppendItemsFromText(text + "\"///\"\t2\t\r\n\n/x/a\"b\t2\t\r\n", kind, &read), 2);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].category, "/B");
  }
}

TEST(TakeOffExchange, ClipboardTextAndPaste) {
  TakeOffMasterItemArray items = {Item("/", "A"), Item("/", "B")};
  const std::string text = ItemsToClipboardText(items);
  // The marker line has 27 characters and its line end 2, so the first item starts at offset 29.
  EXPECT_EQ(text.substr(0, 29), "VELMOR_SYSTEM_ADDING_MASTER\r\n");
  EXPECT_EQ(text.substr(29, 6), "\"//A\"\t");
  TakeOffMasterItemArray pasted;
  EXPECT_EQ(PasteItems(text, "/Other", &pasted), 2);
  ASSERT_EQ(pasted.size(), 2u);
  // Pasted items move to the category given by the caller; the one in their text is dropped.
  EXPECT_EQ(pasted[0].category, "/Other");
  EXPECT_EQ(pasted[1].name, "B");
  // A plain list of names: one item per line in the current category.
  TakeOffMasterItemArray names;
  // Without the marker line the text is read as names. Both kinds of line end work, the empty line
  // is skipped, and the last line is refused because a name cannot hold a slash.
  EXPECT_EQ(PasteItems(Sj("壁\r\n床\n\n天井/梁\r\n"), "/", &names), 2);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[1].name, Sj("床"));
  EXPECT_EQ(names[1].category, "/");
  EXPECT_EQ(names[1].count_kind, 0);
}

TEST(TakeOffExchange, AttributeListBothWays) {
  AttributeSetTable table{};
  table[0].name = "Zero";
  table[0].layer = 3;
  table[0].group = 9;
  table[12].name = "壁";
  TakeOffMasterItemArray items;
  EXPECT_EQ(ReadFromAttributeList(table, false, "/C", &items), 2);
  ASSERT_EQ(items.size(), 2u);
  // The ID is the slot number in three digits, so slot 12 gives 012. Slots without a name are
  // passed over.
  EXPECT_EQ(items[0].id, "000");
  EXPECT_EQ(items[1].id, "012");
  EXPECT_EQ(items[1].name, Sj("壁"));
  EXPECT_EQ(items[0].match_flags, 94u);
  EXPECT_EQ(items[0].unit, "m2");
  EXPECT_EQ(items[0].unit_code, 33);
  // The table holds group 9, but the group is taken over only when the second argument is true.
  EXPECT_EQ(items[0].group, 0);
  items.clear();
  ReadFromAttributeList(table, true, "/C", &items);
  EXPECT_EQ(items[0].group, 9);

  AttributeSetTable out{};
  out[1].name = "taken";
  TakeOffMasterItemArray write = {Item("/", "five", "5"), Item("/", "zero", "0"),
                                  Item("/", "big", "300"), Item("/", "", "7")};
  write[0].match_flags = kMatchLayer;
  write[0].layer = 44;
  // IDs 5 and 0 pick their slots. ID 300 does not, so that item goes to the first slot without a
  // name: 0 and 1 are in use, which leaves 2. The unnamed item is not written, and slot 7 stays
  // empty.
  EXPECT_EQ(WriteToAttributeList(write, &out), 3);
  EXPECT_EQ(out[5].name, "five");
  EXPECT_EQ(out[5].layer, 44);
  // The item sets no flag for colour or material, so the slot gets colour 1 and material 0.
  EXPECT_EQ(out[5].color, 1);
  EXPECT_EQ(out[5].material, 0);
  EXPECT_EQ(out[0].name, "zero");
  EXPECT_EQ(out[2].name, "big");
  EXPECT_TRUE(out[7].name.empty());
}

TEST(TakeOffExchange, MasterHtmlEscapesTextsAndShowsAttributeCells) {
  TakeOffMasterItem item = Item("/<b>", "x&y", "<1>");
  item.classify = kMatchLayer;
  item.match_flags = kMatchFill;
  item.fill_color = 253;
  item.fill_rgb = 255;
  const std::string page = BuildMasterHtml({item}, "<script>");
  EXPECT_EQ(page.find("<script>"), std::string::npos);
  EXPECT_NE(page.find("&lt;script&gt;"), std::string::npos);
  EXPECT_NE(page.find("summary=\"&lt;script&gt;\""), std::string::npos);
  EXPECT_NE(page.find("<td>x&amp;y</td>"), std::string::npos);
  // The attribute the item is classified by shows this word in place of a value; one that is
  // neither matched nor classified by shows dashes.
  EXPECT_NE(page.find("<td>" + Sj("仕分け") + "</td><td>---</td>"), std::string::npos);
  EXPECT_NE(page.find("<td>253(255)</td><td>---</td></tr>"), std::string::npos);
  const std::string untitled = BuildMasterHtml({}, "");
  EXPECT_NE(untitled.find(Sj("マスター表</h1>")), std::string::npos);
  EXPECT_NE(untitled.find("summary=\"\""), std::string::npos);
}

TEST(TakeOffExchange, AutoIdFormats) {
  const struct {
    const char* format;
    int number;
    const char* id;
  } cases[] = {
      {"%04d", 42, "0042"}, {"A-%03d", 7, "A-007"}, {"%d%%", 5, "5%"},
      {"%s", 1, "0001"},    {"%d%d", 1, "0001"},    {"none", 3, "0003"},
      {"%999d", 1, "0001"}, {"%n", 1, "0001"},      {"%", 2, "0002"},
  };
  // A format is used when it holds exactly one %d, with a modest width at most; %% stands for a
  // percent sign. The rest fall back to four digits, since printf would look for arguments that
  // are not passed or have another type.
  for (const auto& c : cases) EXPECT_EQ(FormatAutoId(c.format, c.number), c.id) << c.format;
}

}  // namespace
}  // namespace analysis::takeoff
