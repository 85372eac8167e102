/*
 * Exercises the storage side of COrvaneDoc: the primitive array with its growth and end marker,
 * the change stamp, the current attributes, text style slots, the block table and the conversion
 * tables. Tests start from InitDrawingData, which sets up the array, and then use public calls to
 * change and read it. The used count and the end marker behind the last used record move together
 * on each addition. Bounds are probed on both sides, since out-of-range requests are answered with
 * null, 0 or a negative value.
 */
#include "document/orvane_doc.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "geometry/record_walk.h"

namespace document {
namespace {

using geometry::EMARK;

// Makes a line of one record with zeroed attributes; x serves as a tag by which a test recognises
// the record later.
PrimitiveRecord Line(double x) {
  PrimitiveRecord r{};
  r.set_type(geometry::OBJ_LINE);
  r.set_nrec(1);
  geometry::Set(&r, geometry::fields::line::x1, x);
  return r;
}

// A document whose array has `capacity` records and `used` of them in use.
void Prepare(COrvaneDoc* doc, int capacity, int used) {
  ASSERT_EQ(doc->InitDrawingData(capacity), 1);
  // The counts are raised without storing primitives, so the records in between stay zeroed.
  // Clearing record 0 removes the end marker of the empty drawing, and the new marker goes to
  // `used`. That order matters when `used` is 0, where the marker must win. `used` has to be below
  // the capacity, as RecordAt gives null beyond it.
  doc->set_used_count(used);
  doc->set_live_count(used);
  *doc->RecordAt(0) = PrimitiveRecord{};
  *doc->RecordAt(used) = geometry::EndMarkerRecord();
}

TEST(OrvaneDoc, NewDrawingStore) {
  COrvaneDoc doc;
  ASSERT_EQ(doc.InitDrawingData(), 1);
  EXPECT_EQ(doc.capacity(), 30000);
  EXPECT_EQ(doc.used_count(), 0);
  EXPECT_EQ(doc.live_count(), 0);
  // An empty drawing already has its end marker, at index 0.
  EXPECT_EQ(*doc.RecordAt(0), geometry::EndMarkerRecord());
  EXPECT_EQ(*doc.RecordAt(29999), PrimitiveRecord{});
  EXPECT_EQ(doc.RecordAt(30000), nullptr);
  EXPECT_EQ(doc.block_table().capacity(), 100);
  EXPECT_EQ(doc.block_table().count(), 0);
  ASSERT_NE(doc.header_block(), nullptr);
  EXPECT_EQ(doc.header_block()[kHeaderBlockSize - 1], 0);
  const CurrentAttributes& a = doc.current_attributes();
  EXPECT_EQ(a.layer, 1);
  EXPECT_EQ(a.color, 1);
  EXPECT_EQ(a.ltype, 1);
  EXPECT_EQ(a.width, 1);
  EXPECT_EQ(a.group, 1);
  EXPECT_EQ(a.svalue, 0);
  EXPECT_EQ(a.material, 0);

  // An unusable capacity fails cleanly.
  EXPECT_EQ(doc.InitDrawingData(0), 0);
  // The failed call leaves no array at all, not the 30,000 records from before, so even a valid
  // line is refused below.
  EXPECT_EQ(doc.capacity(), 0);
  EXPECT_EQ(doc.AddPrimitive(1, nullptr), -1);
  PrimitiveRecord line = Line(1);
  EXPECT_EQ(doc.AddPrimitive(1, &line), -1);
}

TEST(OrvaneDoc, AddPrimitiveGrowthRule) {
  struct Case {
    int capacity, used, count, grown;
  };
  // The array grows when used + count + 1,000 reaches the capacity, and then by the larger of half
  // the capacity and count + 5,000. In the last row 11,000 + 1 + 1,000 equals 12,001, and half of
  // that, 6,000, beats 5,001, giving 18,001.
  const Case cases[] = {
      {30000, 28999, 2, 45000},  // 28,999 + 2 + 1,000 reaches the capacity
      {30000, 28997, 2, 30000},  // 29,999 stays below
      {30000, 28998, 2, 45000},  // equal counts as reaching
      {1000, 0, 500, 6500},      // max(500, 5,500)
      {10000, 9000, 1, 15001},   // max(5,000, 5,001): the count's side
      {12001, 11000, 1, 18001},  // capacity / 2 rounded down
  };
  for (const Case& c : cases) {
    COrvaneDoc doc;
    Prepare(&doc, c.capacity, c.used);
    std::vector<PrimitiveRecord> primitive(c.count, Line(7));
    // The head's record count covers the whole run, which makes the records one primitive and not
    // several lines.
    primitive[0].set_nrec(static_cast<std::uint16_t>(c.count));
    EXPECT_EQ(doc.AddPrimitive(c.count, primitive.data()), c.used) << c.capacity << " " << c.used;
    EXPECT_EQ(doc.capacity(), c.grown) << c.capacity << " " << c.used;
    EXPECT_EQ(doc.used_count(), c.used + c.count);
    EXPECT_EQ(doc.live_count(), c.used + c.count);
    EXPECT_EQ(*doc.RecordAt(c.used), primitive[0]);
    EXPECT_EQ(doc.RecordAt(c.used + c.count)->type(), EMARK);  // right behind the primitive
    EXPECT_EQ(*doc.RecordAt(doc.capacity() - 1), PrimitiveRecord{});  // new records zeroed
  }
}

TEST(OrvaneDoc, AddedPrimitivesAreWalkedInOrder) {
  COrvaneDoc doc;
  // The tiny start forces growth during the loop, which must keep the records already stored. The
  // first addition grows 16 to 5,017; at i = 4016 the sum 4,016 + 1 + 1,000 reaches that, and
  // 5,001 more are added.
  ASSERT_EQ(doc.InitDrawingData(16), 1);
  for (int i = 0; i < 5000; ++i) {
    PrimitiveRecord line = Line(i);
    ASSERT_EQ(doc.AddPrimitive(1, &line), i);
  }
  int expected = 0;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count())) {
    EXPECT_EQ(geometry::Get(doc.RecordAt(p.index), geometry::fields::line::x1), expected);
    ++expected;
  }
  EXPECT_EQ(expected, 5000);
}

TEST(OrvaneDoc, RecordCopiesStayInsideTheArray) {
  COrvaneDoc doc;
  ASSERT_EQ(doc.InitDrawingData(100), 1);
  const PrimitiveRecord lines[3] = {Line(1), Line(2), Line(3)};
  // The return value counts bytes, at 64 a record, not records.
  EXPECT_EQ(doc.SetRecords(10, 3, lines), 3 * 64);
  PrimitiveRecord out[3] = {};
  EXPECT_EQ(doc.GetRecords(10, 3, out), 3 * 64);
  EXPECT_EQ(out[2], lines[2]);
  // Records 98 to 100 would end one past the array. The request is refused as a whole, not clipped
  // to the two records that exist.
  EXPECT_EQ(doc.GetRecords(98, 3, out), 0);
  EXPECT_EQ(doc.SetRecords(-1, 1, lines), 0);
  EXPECT_EQ(doc.SetRecords(99, 1, lines), 64);

  // Owned runs handed out and taken back.
  geometry::RecordBuffer copy = doc.CopyRecords(10, 3);
  ASSERT_EQ(copy.count(), 3);
  EXPECT_EQ(copy[1], lines[1]);
  EXPECT_EQ(doc.CopyRecords(99, 2).count(), 0);
  EXPECT_EQ(doc.CopyRecords(-1, 2).count(), 0);
  copy[0].set_nrec(3);
  // SetRecords above wrote to indexes 10 and 99 without raising the used count, so this first
  // addition still goes to index 0.
  EXPECT_EQ(doc.AddPrimitive(copy), 0);
  EXPECT_EQ(doc.used_count(), 3);
  EXPECT_EQ(doc.RecordAt(3)->type(), EMARK);
  EXPECT_EQ(doc.capacity(), 5103);  // 3 + 1,000 reached 100: grown by 3 + 5,000
  EXPECT_EQ(doc.AddPrimitive(geometry::RecordBuffer()), -1);

  // The array never shrinks below its used records and end marker.
  doc.set_used_count(50);
  // Fifty used records need a fifty-first place for the end marker, so 50 is refused and 51 is the
  // smallest size accepted.
  EXPECT_EQ(doc.ResizePrimitiveArray(50), 0);
  EXPECT_EQ(doc.capacity(), 5103);
  EXPECT_EQ(doc.ResizePrimitiveArray(51), 1);
  EXPECT_EQ(doc.capacity(), 51);
  EXPECT_EQ(doc.FreePrimitiveArray(), 1);
  EXPECT_EQ(doc.capacity(), 0);
  // Freeing the array releases the header block with it.
  EXPECT_EQ(doc.header_block(), nullptr);
}

// The change stamp moves with every way the records can change in more than
// their flags, and stays for reads and for selection flags.
TEST(OrvaneDoc, ChangeStampFollowsWritesButNotReadsOrFlags) {
  COrvaneDoc doc;
  ASSERT_EQ(doc.InitDrawingData(100), 1);
  const PrimitiveRecord line = Line(1);
  doc.AddPrimitive(1, &line);
  doc.AddPrimitive(1, &line);
  // Through the const reference the const accessors are chosen. The non-const ones hand out a
  // writable pointer, so calling them counts as a change even if nothing is written.
  const COrvaneDoc& reader = doc;
  struct Step {
    const char* what;
    std::function<void()> act;
    bool moves;
  };
  // The steps share one document and depend on their order. The first Compact finds no gap; then
  // record 1 is freed, and the second Compact has one to close, taking the used count from 2 to 1.
  // The steps after that touch record 0, the one still in use.
  const std::vector<Step> steps = {
      {"const read", [&] { (void)reader.records(), (void)reader.RecordAt(1); }, false},
      {"selection flag", [&] { doc.SetPrimitiveFlags(1, geometry::kFlagSelected, 1); }, false},
      {"select all", [&] { doc.SelectAll(1, 0, 1); }, false},
      {"layers in use marked", [&] { doc.MarkUsedLayers(1); }, false},
      {"a free layer found", [&] { (void)doc.GetFreeLayer(2); }, false},
      {"compacted without gaps", [&] { doc.Compact(); }, false},
      {"a primitive freed",
       [&] {
         PrimitiveRecord freed = line;
         // Type 0 marks the record as free; it stays in the array as a gap until Compact.
         freed.set_type(0);
         doc.SetRecords(1, 1, &freed);
       },
       true},
      {"compacted over its gap",
       [&] {
         const int used = doc.used_count();
         doc.Compact();
         EXPECT_EQ(doc.used_count(), used - 1);
       },
       true},
      {"writable array", [&] { (void)doc.records(); }, true},
      {"writable record", [&] { (void)doc.RecordAt(0); }, true},
      {"store", [&] { doc.SetRecords(0, 1, &line); }, true},
      {"addition", [&] { doc.AddPrimitive(1, &line); }, true},
      {"count", [&] { doc.set_used_count(doc.used_count()); }, true},
      {"announced", [&] { doc.NoteRecordsChanged(); }, true},
      {"resize", [&] { doc.ResizePrimitiveArray(500); }, true},
  };
  for (const Step& step : steps) {
    const std::uint64_t before = doc.records_stamp();
    step.act();
    // Tests whether the stamp moved, not by how much, so a step may advance it several times.
    EXPECT_EQ(doc.records_stamp() != before, step.moves) << step.what;
  }
}

TEST(OrvaneDoc, CurrentAttributesIntoAHeader) {
  COrvaneDoc doc;
  ASSERT_EQ(doc.InitDrawingData(10), 1);
  CurrentAttributes& a = doc.current_attributes();
  a.layer = 0x234;
  a.svalue = 5;
  a.color = 7;
  a.ltype = 3;
  a.width = 4;
  a.group = 0x0102;
  a.material = 9;
  PrimitiveRecord r;
  // The filler makes an untouched byte recognisable, and the attribute word is set to all ones so
  // that old bits left standing would show. The result must be 5 in the top four bits and layer
  // 0x234 below, that is 0x5234.
  std::memset(r.bytes, 0xEE, sizeof r.bytes);
  r.set_attr(0xFFFF);
  doc.GetCurrentAttributes(&r);
  EXPECT_EQ(r.attr(), 0x5234);
  EXPECT_EQ(r.color(), 7);
  EXPECT_EQ(r.ltype(), 3);
  EXPECT_EQ(r.width(), 4);
  EXPECT_EQ(r.material(), 9);
  EXPECT_EQ(r.group(), 0x0102);
  EXPECT_EQ(r.bytes[0], 0xEE);   // everything else kept
  EXPECT_EQ(r.bytes[8], 0xEE);
  EXPECT_EQ(r.bytes[12], 0xEE);
  EXPECT_EQ(r.bytes[63], 0xEE);
}

TextStyle Style(const char* name) {
  TextStyle s{};
  s.set_name(name);
  // A mark outside the name, to prove that the style's other bytes travel with it.
  s.bytes[100] = 42;
  return s;
}

TEST(OrvaneDoc, TextStyleSlots) {
  COrvaneDoc doc;
  ASSERT_EQ(doc.InitDrawingData(10), 1);
  // An empty name matches an empty slot, and slot 1 is also the one the first addition takes.
  EXPECT_EQ(doc.FindTextStyle(""), 1);  // the first empty slot
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.AddTextStyle(Style("abc")), 1);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.AddTextStyle(Style("\x95\x57\x8f\x80")), 2);  // a Shift-JIS name
  EXPECT_EQ(doc.FindTextStyle("ABC"), 1);
  EXPECT_EQ(doc.FindTextStyle("\x95\x57\x8f\x80"), 2);
  EXPECT_EQ(doc.FindTextStyle("abd"), -1);
  TextStyle out{};
  EXPECT_EQ(doc.GetTextStyleByName("Abc", &out), 1);
  EXPECT_EQ(out.bytes[100], 42);
  EXPECT_EQ(doc.GetTextStyleByName("none", &out), -1);
  EXPECT_EQ(doc.CopyTextStyle(2, &out), 2);
  EXPECT_EQ(out.name(), "\x95\x57\x8f\x80");
  // Slots run from 1 to 31, so these are the values just outside the range and a negative one.
  for (int slot : {0, 32, -1}) {
    EXPECT_EQ(doc.CopyTextStyle(slot, &out), -1) << slot;
    EXPECT_EQ(doc.GetTextStyle(slot), nullptr) << slot;
  }
  ASSERT_NE(doc.GetTextStyle(31), nullptr);

  // With slots 1 and 2 taken, 29 more styles fill the table.
  for (int i = 3; i <= 31; ++i) EXPECT_EQ(doc.AddTextStyle(Style(("s" + std::to_string(i)).c_str())), i);
  doc.SetModifiedFlag(false);
  // A full table gives -2, apart from the -1 of a failed lookup, and does not mark the document as
  // modified.
  EXPECT_EQ(doc.AddTextStyle(Style("full")), -2);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.FindTextStyle("full"), -1);
}

TEST(OrvaneDoc, BlockTableStorage) {
  COrvaneDoc doc;
  ASSERT_EQ(doc.InitDrawingData(10), 1);
  BlockTable& blocks = doc.block_table();
  ASSERT_NE(blocks.entry(99), nullptr);
  EXPECT_EQ(blocks.entry(100), nullptr);
  blocks.entry(0)->bytes[0] = 'B';
  blocks.entry(0)->bytes[175] = 7;
  PrimitiveRecord line = Line(3);
  ASSERT_TRUE(blocks.records(0)->Append(line));
  blocks.set_count(1);
  // Growing must carry over both the entry's bytes and the records that belong to it.
  EXPECT_EQ(doc.ResizeBlockTable(150), 1);
  EXPECT_EQ(blocks.capacity(), 150);
  EXPECT_EQ(blocks.entry(0)->bytes[175], 7);
  EXPECT_EQ((*blocks.records(0))[0], line);
  EXPECT_EQ(blocks.entry(149)->bytes[0], 0);
  EXPECT_EQ(doc.ResizeBlockTable(0), 0);  // would drop the used entry
  EXPECT_EQ(doc.FreeBlockTable(), 1);
  EXPECT_EQ(blocks.count(), 0);
  EXPECT_EQ(blocks.capacity(), 0);
  // Freeing an already empty table succeeds too.
  EXPECT_EQ(doc.FreeBlockTable(), 1);
  EXPECT_EQ(doc.AllocBlockTable(100), 1);
  // The line appended to entry 0 earlier must not reappear after freeing and allocating again.
  EXPECT_EQ(blocks.records(0)->count(), 0);
}

TEST(OrvaneDoc, ConversionTablesAndReservedEntries) {
  COrvaneDoc doc;
  doc.SetBackgroundColor(0x00FFFFFF);
  // The entry is filled before InitDrawingData so that its partial clearing can be seen: some
  // stretches become zero and others keep 0xAB.
  std::memset(doc.reserved_entry(3), 0xAB, kReservedEntrySize);
  ASSERT_EQ(doc.InitDrawingData(10), 1);
  const std::uint8_t* reserved = doc.reserved_entry(3);
  EXPECT_EQ(reserved[0], 0);
  EXPECT_EQ(reserved[4], 0xAB);  // kept
  EXPECT_EQ(reserved[8], 0);
  EXPECT_EQ(reserved[263], 0);
  EXPECT_EQ(reserved[264], 0xAB);
  EXPECT_EQ(reserved[1032], 0);
  EXPECT_EQ(reserved[1036], 0xAB);
  EXPECT_EQ(doc.reserved_entry(32), nullptr);

  ConversionTables& c = doc.conversion_tables();
  // The maps start as identity up to 255; entries past that start at zero.
  EXPECT_EQ(c.layer_map[255], 255u);
  EXPECT_EQ(c.layer_map[256], 0u);
  EXPECT_EQ(c.color_map[17], 17u);
  EXPECT_EQ(c.width_map[255], 255u);
  EXPECT_EQ(c.layers[37].Get<std::uint16_t>(layer_entry::kNumber), 37);
  EXPECT_EQ(c.layers[300].Get<std::uint16_t>(layer_entry::kNumber), 0);
  EXPECT_EQ(c.ltypes[3].Get<std::int16_t>(ltype_entry::kClass), 2);

  // The drawing's current colours go to offset 8 of the target colours.
  doc.color_table()[5].Set<std::uint32_t>(color_entry::kColor, 0x02123456);
  // A stray character that the reset has to clear.
  c.layer_names[10] = 'x';
  doc.ResetConversionTables();
  EXPECT_EQ(c.colors[5].Get<std::uint32_t>(color_entry::kColorCopy), 0x02123456u);
  // The reset puts the default colour back into the main field, while the copy next to it receives
  // the drawing's own colour.
  EXPECT_EQ(c.colors[5].Get<std::uint32_t>(color_entry::kColor), DefaultColorValue(5));
  EXPECT_EQ(c.layer_names[10], 0);
}

}  // namespace
}  // namespace document
