/*
 * Checks the property records of a drawing, from their binary layout up to the property set a user
 * edits. A property is a head record with owner, kind and sizes, followed by continuation records
 * whose payload holds the name, a zero byte and the value. The tests build such records, search
 * and read them, damage them on purpose, and replace them with and without undo. The last ones
 * cover the drawing's property set, whose order is kept in a separate list property under the
 * system owner, and the copying of property items.
 */
#include "document/property_records.h"

#include <gtest/gtest.h>

#include "document/orvane_doc.h"
#include "document/tests/doc_fakes.h"
#include "geometry/record_walk.h"
#include "platform/cp932.h"
#include "platform/user_services.h"

namespace document {
namespace {

using namespace geometry;

// The fakes are installed before the document is created and, as members are destroyed in reverse
// order, outlive it. Each scoped member needs the object it points to declared ahead of it.
class PropertyTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(doc.InitDrawingData(), 1); }

  static PropertySetItem Item(std::string_view owner, std::string_view name,
                              std::string_view value, std::uint8_t kind = kPropertyString) {
    PropertySetItem item;
    item.owner = std::string(owner);
    item.name = std::string(name);
    item.value = std::string(value);
    item.kind = kind;
    // The stored length of a string counts its terminator, so "Old" has a length of 4.
    item.data_length = static_cast<std::uint32_t>(value.size() + 1);
    return item;
  }

  // The live properties of the drawing as "owner/name=value".
  std::vector<std::string> LiveProperties() const {
    std::vector<std::string> out;
    // The walk visits live primitives, so properties that were replaced or undone drop out of the
    // list although their records may still be in the array.
    for (PrimitiveSpan p : WalkLivePrimitives(doc.records(), doc.used_count())) {
      PropertySetItem item;
      // Other primitives make ReadProperty return 0 and are passed over.
      if (doc.ReadProperty(p.index, &item)) out.push_back(item.owner + "/" + item.name + "=" + item.value);
    }
    return out;
  }

  static std::vector<std::string> Names(const PropertySetItemArray& items) {
    std::vector<std::string> names;
    for (const PropertySetItem& item : items) names.push_back(item.name);
    return names;
  }

  FakeApplication app;
  ScopedDocumentApplication scoped_app{&app};
  platform::RecordingUserServices services;
  platform::ScopedUserServices scoped_services{&services};
  COrvaneDoc doc;
};

TEST_F(PropertyTest, RecordCountsAndLayout) {
  PrimitiveRecord attributes = ZeroRecord();
  attributes.set_color(7);
  struct Case {
    std::size_t name_length;
    std::string value;
    std::uint8_t kind;
    std::size_t records;
  };
  // A continuation record has 48 payload bytes, the 64 of a record less its first 16. A name of
  // 30, its terminator and 18 value bytes make 49, so two are needed beside the head; a name of 29
  // makes exactly 48 and needs one. The formula's division by 48 rounds down.
  const Case cases[] = {
      {0, "", kPropertyString, 2},                       // (0 + 1) / 48 + 2
      {30, std::string(17, 'v'), kPropertyString, 3},    // (30 + 18) / 48 + 2
      {29, std::string(17, 'v'), kPropertyString, 2},    // 47 bytes fit in one
      {10, std::string(100, 'b'), kPropertyBytes, 4},    // (10 + 100) / 48 + 2
      {0, std::string(96, 'b'), kPropertyBytes, 4},
  };
  for (const Case& c : cases) {
    const std::string name(c.name_length, 'n');
    // A string passes its length plus one for the terminator, raw bytes just their length.
    const auto records = MakePropertyRecords(attributes, "OWNER", c.kind, 5, name, c.value,
                                             static_cast<std::uint16_t>(c.value.size() + (c.kind == kPropertyBytes ? 0 : 1)), 9);
    ASSERT_EQ(records.size(), c.records) << c.name_length << "/" << c.value.size();
    const PrimitiveRecord& head = records[0];
    EXPECT_EQ(head.type(), OBJ_PROPERTY);
    EXPECT_EQ(head.nrec(), c.records);
    EXPECT_EQ(head.color(), 7);
    EXPECT_EQ(Get(&head, property_fields::propertyid), c.kind);
    EXPECT_EQ(Get(&head, property_fields::propertyflag), 5);
    EXPECT_EQ(Get(&head, property_fields::refno), 9);
    EXPECT_EQ(GetText(&head, property_fields::owner), "OWNER");
    for (std::size_t i = 1; i < records.size(); ++i) {
      EXPECT_EQ(records[i].type(), CMARK);
      for (int b = 1; b < 16; ++b) EXPECT_EQ(records[i].bytes[b], 0);
    }
  }
  // An empty name and value: the payload starts with two zero bytes.
  const auto empty = MakePropertyRecords(attributes, "O", kPropertyString, 0, "", "", 1, 0);
  // One zero byte ends the empty name and the next ends the empty value.
  EXPECT_EQ(empty[1].bytes[16], 0);
  EXPECT_EQ(empty[1].bytes[17], 0);
  // Refused: an owner too long for its field, too few raw bytes.
  EXPECT_TRUE(MakePropertyRecords(attributes, std::string(32, 'o'), 0, 0, "n", "v", 2, 0).empty());
  // An owner of 31 characters is the longest accepted.
  EXPECT_FALSE(MakePropertyRecords(attributes, std::string(31, 'o'), 0, 0, "n", "v", 2, 0).empty());
  // Four raw bytes are announced but three supplied. Strings differ, as their terminator may be
  // counted.
  EXPECT_TRUE(MakePropertyRecords(attributes, "o", kPropertyBytes, 0, "n", "abc", 4, 0).empty());
}

TEST_F(PropertyTest, FindsByOwnerAndNameWithoutRegardToCase) {
  // The line takes index 0, so a search has to step over a primitive that is not a property.
  doc.AddLine(0, 0, 1, 1, 0, 0);
  const int first = doc.AddPropertyRecords(kDrawingPropertyOwner, 0, 0, "Title", "A", 2, 0);
  const int second = doc.AddPropertyRecords(kSystemPropertyOwner, 0, 0, "PSET_LIST", "Title", 6, 0);
  const int third = doc.AddPropertyRecords(kDrawingPropertyOwner, 0, 0, "Author", "B", 2, 0);
  ASSERT_GE(first, 0);
  EXPECT_EQ(doc.FindProperty("velmor_system_drawing_pset", 0), first);
  // The search begins at the given index and passes the system property in between, whose owner
  // differs.
  EXPECT_EQ(doc.FindProperty(kDrawingPropertyOwner, first + 1), third);
  EXPECT_EQ(doc.FindProperty("VELMOR_SYSTEM", 0), second);
  // The second argument is compared with the property's name, here "Author", and not with its
  // value "B".
  EXPECT_EQ(doc.FindPropertyWithValue(kDrawingPropertyOwner, "AUTHOR", 0), third);
  EXPECT_EQ(doc.FindPropertyWithValue(kDrawingPropertyOwner, "Nobody", 0), -1);
  EXPECT_EQ(FindPropertyRecord(nullptr, 5, "x", 0), -1);
  EXPECT_EQ(doc.AddPropertyRecords(std::string(40, 'o'), 0, 0, "n", "v", 2, 0), -1);
}

TEST_F(PropertyTest, ReadsStringsAndRawBytesWithinThePayload) {
  // The length is given explicitly because the zero byte inside would otherwise end the string
  // early.
  const std::string bytes = std::string("\x01\x00\x02\xff", 4);
  ASSERT_GE(doc.AddPropertyRecords("TAKEOFF", kPropertyBytes, 3, "blob", bytes, 4, 12), 0);
  PropertySetItem item;
  ASSERT_EQ(doc.ReadProperty(0, &item), 1);
  EXPECT_EQ(item.kind, kPropertyBytes);
  EXPECT_EQ(item.flag, 3);
  EXPECT_EQ(item.refno, 12);
  EXPECT_EQ(item.name, "blob");
  // Raw bytes are delivered through data() and data_length, and the text value stays empty.
  EXPECT_EQ(item.value, "");
  ASSERT_EQ(item.data_length, 4u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(item.data()), 4), bytes);
  for (int i = 4; i < 20; ++i) EXPECT_EQ(item.data()[i], 0) << i;  // 16 spare zero bytes

  // A string value is cut at nbytes.
  ASSERT_GE(doc.AddPropertyRecords("O", kPropertyString, 0, "name", "abcdef", 3, 0), 0);
  const int cut = doc.FindProperty("O", 0);
  ASSERT_EQ(doc.ReadProperty(cut, &item), 1);
  EXPECT_EQ(item.value, "abc");

  // Damaged: nbytes far beyond the payload, and a name without terminator
  // that fills the payload. Neither reads past the record's own payload.
  PrimitiveRecord attributes = ZeroRecord();
  auto records = MakePropertyRecords(attributes, "D", kPropertyBytes, 0, "x", "yy", 2, 0);
  Set(records.data(), property_fields::nbytes, 60000);
  // The name now takes up the whole payload and has no terminator. Reading stops after 48
  // characters, and with nothing left for a value the data length becomes 0 in spite of the 60,000
  // announced.
  std::memset(records[1].bytes + 16, 'N', 48);
  ASSERT_EQ(ReadPropertyRecord(records.data(), static_cast<int>(records.size()), &item), 1);
  EXPECT_EQ(item.name, std::string(48, 'N'));
  EXPECT_EQ(item.data_length, 0u);
  records[0].set_nrec(500);  // a count that runs past what can be read
  // The head claims 500 records, but the caller passes 2, and the smaller count limits the read.
  ASSERT_EQ(ReadPropertyRecord(records.data(), 2, &item), 1);
  EXPECT_EQ(item.name.size(), 48u);
  std::uint8_t payload[200];
  // Returns 0 here, yet the 48 available bytes are copied and the byte after them is zeroed,
  // though the buffer was not initialised.
  EXPECT_EQ(ReadPropertyPayload(records.data(), 2, payload, sizeof payload), 0);
  EXPECT_EQ(payload[47], 'N');
  EXPECT_EQ(payload[48], 0);
  EXPECT_EQ(ReadPropertyPayload(records.data(), 2, nullptr, 10), -1);
  PrimitiveRecord line = ZeroRecord();
  line.set_type(OBJ_LINE);
  line.set_nrec(1);
  EXPECT_EQ(ReadPropertyRecord(&line, 1, &item), 0);
}

TEST_F(PropertyTest, StoreReplacesAndUndoBringsTheOldValueBack) {
  // Each store gets its own undo step, so one undo takes back just the second store.
  doc.BeginUndoStep();
  ASSERT_GE(doc.StoreProperty(Item(kDrawingPropertyOwner, "Title", "Old"), true), 0);
  doc.BeginUndoStep();
  // The name matches without regard to case, so this replaces the property, and the new spelling
  // "title" is kept with the new value.
  ASSERT_GE(doc.StoreProperty(Item(kDrawingPropertyOwner, "title", "New"), true), 0);
  EXPECT_EQ(LiveProperties(),
            std::vector<std::string>{"VELMOR_SYSTEM_DRAWING_PSET/title=New"});
  doc.OnEditUndo();
  EXPECT_EQ(LiveProperties(),
            std::vector<std::string>{"VELMOR_SYSTEM_DRAWING_PSET/Title=Old"});
  doc.OnEditRedo();
  EXPECT_EQ(LiveProperties(),
            std::vector<std::string>{"VELMOR_SYSTEM_DRAWING_PSET/title=New"});

  // Without the undoable flag the replaced records are simply freed.
  ASSERT_GE(doc.StoreProperty(Item(kDrawingPropertyOwner, "Title", "Plain"), false), 0);
  EXPECT_EQ(LiveProperties(),
            std::vector<std::string>{"VELMOR_SYSTEM_DRAWING_PSET/Title=Plain"});
}

TEST_F(PropertyTest, LoadsTheSetInListOrder) {
  doc.AddProperty(Item(kDrawingPropertyOwner, "B", "2"));
  doc.AddProperty(Item(kDrawingPropertyOwner, "Unlisted", "x"));
  doc.AddProperty(Item(kDrawingPropertyOwner, "A", "1"));
  doc.AddPropertyRecords(kDrawingPropertyOwner, kPropertyBytes, 0, "Raw", "zz", 2, 0);
  // The list gives the order. "Gone" has no property and is skipped, "Unlisted" is missing from
  // the list and comes last, and the raw property is left out of the set.
  doc.AddProperty(Item(kSystemPropertyOwner, "PSET_LIST", "A,Gone,B"));
  EXPECT_EQ(Names(LoadDrawingPropertySet(doc)),
            (std::vector<std::string>{"A", "B", "Unlisted"}));
}

TEST_F(PropertyTest, StoringTheSetRewritesItAndKeepsRawBytes) {
  doc.AddProperty(Item(kDrawingPropertyOwner, "Keep", "1"));
  doc.AddProperty(Item(kDrawingPropertyOwner, "Drop", "2"));
  doc.AddPropertyRecords(kDrawingPropertyOwner, kPropertyBytes, 0, "Raw", "zz", 2, 0);
  PropertySetItemArray edited;
  // The items carry no owner; they are stored under the drawing's property owner, where the load
  // below finds them.
  edited.push_back(Item("", "New", "3"));
  edited.push_back(Item("", "keep", "4"));
  StoreDrawingPropertySet(doc, edited);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(Names(LoadDrawingPropertySet(doc)), (std::vector<std::string>{"New", "keep"}));
  // Storing the set removes string properties that are no longer in it, such as "Drop", but raw
  // ones are kept, since the loaded set never showed them to be edited.
  EXPECT_GE(doc.FindPropertyWithValue(kDrawingPropertyOwner, "Raw", 0), 0);
  EXPECT_EQ(doc.FindPropertyWithValue(kDrawingPropertyOwner, "Drop", 0), -1);
  PropertySetItem list;
  ASSERT_EQ(doc.ReadProperty(doc.FindPropertyWithValue(kSystemPropertyOwner, "PSET_LIST", 0),
                             &list), 1);
  EXPECT_EQ(list.value, "New,keep");
  // "New,keep" has eight characters, and the terminator makes nine.
  EXPECT_EQ(list.data_length, 9u);

  StoreDrawingPropertySet(doc, {});
  EXPECT_TRUE(LoadDrawingPropertySet(doc).empty());
  // An empty set removes the list property as well, instead of leaving an empty one.
  EXPECT_EQ(doc.FindPropertyWithValue(kSystemPropertyOwner, "PSET_LIST", 0), -1);
  EXPECT_GE(doc.FindPropertyWithValue(kDrawingPropertyOwner, "Raw", 0), 0);
}

TEST_F(PropertyTest, OfferedNames) {
  // The names are held in code page 932, so they are converted before being compared with the
  // UTF-8 literal.
  EXPECT_EQ(platform::Cp932ToUtf8([&] {
              std::string joined;
              for (const std::string& name : OfferedPropertyNames(doc))
                joined += (joined.empty() ? "" : ",") + name;
              return joined;
            }()),
            "図面名称,図面番号,工事名称,作成者,管理者,会社名,分類,キーワード");
  // A DEF_PSET property replaces the eight built-in names and does not add to them.
  doc.AddProperty(Item(kSystemPropertyOwner, "DEF_PSET", "X,Y"));
  EXPECT_EQ(OfferedPropertyNames(doc), (std::vector<std::string>{"X", "Y"}));
}

TEST(PropertySetItem, CopiesDuplicateTheData) {
  PropertySetItem item;
  const std::uint8_t bytes[] = {1, 2, 3};
  item.SetData(bytes, 3);
  PropertySetItem copy;
  copy.Copy(item);
  // The copy must have its own buffer; otherwise clearing the source below would take the copy's
  // bytes away.
  ASSERT_NE(copy.data(), item.data());
  EXPECT_EQ(copy.data()[2], 3);
  item.Clear();
  EXPECT_EQ(item.data(), nullptr);
  EXPECT_EQ(item.data_length, 0u);
  EXPECT_EQ(copy.data_length, 3u);
  // A null pointer drops the previous data, and the length becomes 0 whatever length was passed.
  copy.SetData(nullptr, 7);
  EXPECT_EQ(copy.data(), nullptr);
  EXPECT_EQ(copy.data_length, 0u);
}

}  // namespace
}  // namespace document
