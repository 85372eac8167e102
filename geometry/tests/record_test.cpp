#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <limits>
#include <vector>

#include "geometry/attribute_word.h"
#include "geometry/primitive_record.h"
#include "geometry/record_buffer.h"
#include "geometry/record_walk.h"
#include "geometry/utilities.h"
#include "platform/fresh_memory.h"

namespace geometry {
namespace {

PrimitiveRecord Head(std::uint8_t type, int nrec, int delundo = 0, int creundo = 0) {
  PrimitiveRecord r{};
  r.set_type(type);
  r.set_nrec(static_cast<std::uint16_t>(nrec));
  r.set_delundo(static_cast<std::int8_t>(delundo));
  r.set_creundo(static_cast<std::int8_t>(creundo));
  return r;
}

TEST(PrimitiveRecord, HeaderFieldsAreLittleEndianAtTheirOffsets) {
  PrimitiveRecord r{};
  r.set_type(OBJ_ARC);
  r.set_flag(kFlagReversed);
  r.set_attr(0x3105);
  r.set_color(7);
  r.set_ltype(2);
  r.set_width(3);
  r.set_material(9);
  r.set_nrec(0x0102);
  r.set_group(0xBEEF);
  r.set_delundo(-1);
  r.set_creundo(5);
  r.set_linkno(0x1234);
  const std::uint8_t expected[16] = {4,    0x10, 0x05, 0x31, 7, 2, 3,    9,
                                     0x02, 0x01, 0xEF, 0xBE, 0xFF, 5, 0x34, 0x12};
  EXPECT_EQ(std::memcmp(r.bytes, expected, 16), 0);
  EXPECT_EQ(r.layer(), 0x105);
  EXPECT_EQ(r.svalue(), 3);
  EXPECT_EQ(r.delundo(), -1);
}

TEST(PrimitiveRecord, FieldsOfMultiRecordLayouts) {
  PrimitiveRecord arc[2] = {};
  Set(arc, fields::circle::x, 1.5);
  Set(arc, fields::circle::r, 2.0);
  Set(arc, fields::circle::edeg, 90.0);
  Set(arc, fields::circle::fillrgb, 0x020000FFu);
  EXPECT_EQ(Get(arc, fields::circle::r), 2.0);
  EXPECT_EQ(arc[1].Get<double>(16), 2.0);
  EXPECT_EQ(arc[1].Get<double>(32), 90.0);
  EXPECT_EQ(arc[1].bytes[52], 0xFF);
  EXPECT_EQ(arc[1].bytes[55], 0x02);
  const std::uint8_t one_and_half[8] = {0, 0, 0, 0, 0, 0, 0xF8, 0x3F};
  EXPECT_EQ(std::memcmp(arc[0].bytes + 16, one_and_half, 8), 0);

  PrimitiveRecord camera[3] = {};
  SetText(camera, fields::camera::Name, std::string(40, 'c'));
  EXPECT_EQ(GetText(camera, fields::camera::Name), std::string(31, 'c'));
  EXPECT_EQ(camera[0].bytes[63], 0);
  Set(camera, fields::camera::ba, -4.0);
  EXPECT_EQ(camera[2].Get<double>(56), -4.0);

  PrimitiveRecord text[4] = {};
  Set(text, fields::text::style, -1);
  EXPECT_EQ(text[1].bytes[14], 255);
  EXPECT_EQ(Get(text, fields::text::style), -1);
  Set(text, fields::text::value, 12.5);
  EXPECT_EQ(text[3].Get<double>(8), 12.5);
  // A face name without a terminator is read only up to its field's end.
  std::memset(text[2].bytes + 32, 'A', 32);
  EXPECT_EQ(GetText(text, fields::text::facename), std::string(32, 'A'));
}

TEST(PrimitiveRecord, TextStringLayout) {
  struct Case {
    std::size_t length;
    int records;
  };
  const Case cases[] = {{0, 4}, {1, 4}, {47, 4}, {48, 5}, {95, 5}, {96, 6}, {200, 8}};
  for (const Case& c : cases) {
    std::string text;
    for (std::size_t i = 0; i < c.length; ++i) text += static_cast<char>('a' + i % 26);
    std::vector<PrimitiveRecord> records(c.records + 1);
    records[c.records].set_type(EMARK);  // must survive
    std::memset(records[c.records - 1].bytes, 0x77, 64);
    ASSERT_EQ(StoreTextString(records.data(), text), 0);
    EXPECT_EQ(records[0].nrec(), c.records) << c.length;
    EXPECT_EQ(Get(records.data(), fields::text::nmoji), c.length);
    for (int i = 1; i < c.records; ++i) EXPECT_EQ(records[i].type(), CMARK);
    EXPECT_EQ(records[c.records].type(), EMARK);
    // The terminator follows the last byte, opening a record when one is full.
    const std::size_t end = 3 * 64 + 16 + (c.length / 48) * 64 + c.length % 48;
    EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(records.data())[end], 0) << c.length;
    EXPECT_EQ(ReadTextString(records.data(), c.records), text);
  }
  EXPECT_EQ(StoreTextString(nullptr, "x"), -1);
}

TEST(PrimitiveRecord, TextStringReadsStayInsideThePrimitive) {
  PrimitiveRecord text[6] = {};
  ASSERT_EQ(StoreTextString(text, std::string(60, 'x')), 0);  // 5 records
  // A count from a damaged file claims more bytes than the records hold.
  Set(text, fields::text::nmoji, 5000);
  text[4].bytes[16 + 12] = 'y';  // overwrite the terminator
  std::memset(text[4].bytes + 16, 'z', 48);
  EXPECT_EQ(ReadTextString(text, 5).size(), 96u);
  EXPECT_EQ(ReadTextString(text, 4), std::string(48, 'x'));  // cut by the caller's bound
  text[0].set_nrec(3);
  EXPECT_EQ(ReadTextString(text, 6), "");
  text[0].set_nrec(5);
  Set(text, fields::text::nmoji, 10);
  EXPECT_EQ(ReadTextString(text, 5), std::string(10, 'x'));
}

TEST(RecordWalk, LiveTest) {
  struct Case {
    std::uint8_t type;
    int delundo, creundo;
    bool live;
  };
  const Case cases[] = {
      {OBJ_LINE, 0, 0, true},  {OBJ_LINE, -1, 0, true},   {OBJ_LINE, 1, 0, false},
      {OBJ_LINE, 0, -1, false}, {OBJ_LINE, 0, 3, true},   {OBJ_FREE, 0, 0, false},
      {63, 0, 0, true},        {OBJ2_DIML, 0, 0, false}, {CMARK, 0, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsLive(Head(c.type, 1, c.delundo, c.creundo)), c.live)
        << int(c.type) << " " << c.delundo << " " << c.creundo;
}

std::vector<std::pair<int, int>> Visit(PrimitiveWalk walk) {
  std::vector<std::pair<int, int>> visited;
  for (PrimitiveSpan p : walk) visited.push_back({p.index, p.count});
  return visited;
}

using Visits = std::vector<std::pair<int, int>>;

TEST(RecordWalk, StepsOverFreedCountsZeroAndSystemRecords) {
  std::vector<PrimitiveRecord> run = {
      Head(OBJ_LINE, 1),
      Head(OBJ_FREE, 5), Head(CMARK, 0), Head(CMARK, 0), Head(CMARK, 0), Head(CMARK, 0),
      Head(OBJ_POINT, 0),     // count 0 steps by one
      Head(OBJ2_DIML, 7),     // system record at the top level steps by one
      Head(OBJ_ARC, 2), Head(CMARK, 0),
      Head(OBJ_LINE, 1, 1),   // deleted
      Head(EMARK, 0),
      Head(OBJ_LINE, 1),      // behind the end marker
  };
  // The end marker stands at the used count, 11; a stray record follows it.
  EXPECT_EQ(Visit(WalkPrimitives(run.data(), 11)),
            (Visits{{0, 1}, {1, 5}, {6, 1}, {7, 1}, {8, 2}, {10, 1}}));
  EXPECT_EQ(Visit(WalkLivePrimitives(run.data(), 11)), (Visits{{0, 1}, {6, 1}, {8, 2}}));
  EXPECT_EQ(Visit(WalkLivePrimitives(run.data(), 11, 2)), (Visits{{6, 1}, {8, 2}}));
  // The end marker stops a walk whose bound lies behind it.
  EXPECT_EQ(Visit(WalkPrimitives(run.data(), 13, 8)), (Visits{{8, 2}, {10, 1}}));
  EXPECT_TRUE(Visit(WalkPrimitives(run.data(), 11, 12)).empty());  // starts beyond the end
  EXPECT_TRUE(Visit(WalkPrimitives(nullptr, 13)).empty());
}

TEST(RecordWalk, CountsRunningPastTheBoundAreCut) {
  std::vector<PrimitiveRecord> run = {Head(OBJ_LINE, 1), Head(OBJ_TEXT, 60000), Head(CMARK, 0)};
  EXPECT_EQ(Visit(WalkPrimitives(run.data(), 3)), (Visits{{0, 1}, {1, 2}}));
  // An unassigned type code is live and stepped over by its count.
  std::vector<PrimitiveRecord> unknown = {Head(11, 2), Head(CMARK, 0), Head(OBJ_LINE, 1)};
  EXPECT_EQ(Visit(WalkLivePrimitives(unknown.data(), 3)), (Visits{{0, 2}, {2, 1}}));
}

TEST(RecordWalk, MembersOfCompoundsStayInsideTheirHead) {
  // A package of a line, a nested package (an arc) and a polyline with two
  // segments; the outer count claims one record too many.
  std::vector<PrimitiveRecord> run = {
      Head(OBJ_PACKAGE, 10),
      Head(OBJ_LINE, 1),
      Head(OBJ_PACKAGE, 3), Head(OBJ_ARC, 2), Head(CMARK, 0),
      Head(OBJ_POLYLINE, 3), Head(OBJ_LINE, 1), Head(OBJ_LINE, 1),
      Head(EMARK, 0),
  };
  EXPECT_EQ(Visit(WalkMembers(run.data(), 0, 8)), (Visits{{1, 1}, {2, 3}, {5, 3}}));
  EXPECT_EQ(Visit(WalkMembers(run.data(), 2, 5)), (Visits{{3, 2}}));
  EXPECT_EQ(Visit(WalkMembers(run.data(), 5, 8)), (Visits{{6, 1}, {7, 1}}));
  // An inner count running past its enclosing compound is cut there.
  run[2].set_nrec(40);
  EXPECT_EQ(Visit(WalkMembers(run.data(), 2, 5)), (Visits{{3, 2}}));
  EXPECT_TRUE(Visit(WalkMembers(run.data(), 9, 8)).empty());
}

TEST(AttributeWord, LayerAndSValueBits) {
  std::uint16_t attr = 0xA005;
  EXPECT_EQ(SetLayerBits(0x1234, &attr), 0);
  EXPECT_EQ(attr, 0xA234);
  attr = 0x0105;
  SetAttributeHighBits(3, &attr);
  EXPECT_EQ(attr, 0x3105);
  SetAttributeHighBits(0x1F, &attr);
  EXPECT_EQ(attr, 0xF105);
  PrimitiveRecord r{};
  r.set_attr(0x5FFF);
  SetPrimitiveLayer(7, &r);
  EXPECT_EQ(r.attr(), 0x5007);
}

TEST(Utilities, ParseDoubleList) {
  struct Case {
    const char* text;
    int count;
    int written;
    std::vector<double> values;
  };
  const Case cases[] = {
      {"1.5,2,3", 3, 3, {1.5, 2, 3}},
      {"1.5,2,3", 2, 2, {1.5, 2}},
      {"4", 3, 1, {4}},
      {",x, 7.25e1", 3, 3, {0, 0, 72.5}},
      {"1,2,", 5, 3, {1, 2, 0}},
      {"", 2, 1, {0}},
      {"1,2", 0, 0, {}},  // nothing written for a count below 1
      {"1,2", -3, 0, {}},
  };
  const char* found = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
    if ((found = std::setlocale(LC_ALL, name))) break;
  EXPECT_STREQ(std::localeconv()->decimal_point, ",");
  for (const Case& c : cases) {
    double values[8];
    std::fill(std::begin(values), std::end(values), -99.0);
    EXPECT_EQ(ParseDoubleList(c.text, values, c.count), c.written) << c.text;
    for (int i = 0; i < c.written; ++i) EXPECT_EQ(values[i], c.values[i]) << c.text;
    EXPECT_EQ(values[c.written], -99.0) << c.text;
  }
  std::setlocale(LC_ALL, "C");
}

TEST(Utilities, VectorsAndSwaps) {
  double x = 3, y = 0, z = 4;
  NormalizeVector3(&x, &y, &z);
  EXPECT_DOUBLE_EQ(x, 0.6);
  EXPECT_DOUBLE_EQ(z, 0.8);
  x = y = z = 0;
  NormalizeVector3(&x, &y, &z);
  EXPECT_EQ(x, 0);
  PrimitiveRecord a = Head(OBJ_LINE, 1), b = Head(OBJ_ARC, 2);
  SwapPrimitiveRecords(&a, &b);
  EXPECT_EQ(a.type(), OBJ_ARC);
  EXPECT_EQ(b.nrec(), 1);
  double d1 = 1, d2 = 2;
  SwapDouble(&d1, &d2);
  std::int16_t s1 = 1, s2 = 2;
  SwapShort(&s1, &s2);
  std::int32_t i1 = 1, i2 = 2;
  SwapInt(&i1, &i2);
  EXPECT_EQ(d1 + s1 + i1, 6);
}

TEST(RecordBuffer, OwnsGrowsAndHandsOver) {
  RecordBuffer buffer;
  EXPECT_EQ(buffer.capacity(), 0);
  PrimitiveRecord line = Head(OBJ_LINE, 1);
  ASSERT_TRUE(buffer.Append(line));
  EXPECT_EQ(buffer.capacity(), RecordBuffer::kGrowthStep);
  std::vector<PrimitiveRecord> many(RecordBuffer::kGrowthStep, line);
  ASSERT_TRUE(buffer.Append(many.data(), static_cast<int>(many.size())));
  EXPECT_EQ(buffer.count(), 1025);
  EXPECT_EQ(buffer.capacity(), 2048);
  EXPECT_EQ(buffer[2047], PrimitiveRecord{});  // zero-filled
  // Appending its own records survives the reallocation they cause.
  ASSERT_TRUE(buffer.Append(buffer.data(), 1025));
  EXPECT_EQ(buffer.count(), 2050);
  EXPECT_EQ(buffer[2049].type(), OBJ_LINE);
  EXPECT_EQ(buffer.capacity(), 3072);  // 2,050 reached 2,048: one step
  ASSERT_TRUE(buffer.AppendEndMarker());
  EXPECT_EQ(buffer[2050].type(), EMARK);
  EXPECT_EQ(buffer.count(), 2050);

  ASSERT_TRUE(buffer.Reallocate(10));
  EXPECT_EQ(buffer.capacity(), 10);
  EXPECT_EQ(buffer.count(), 10);
  EXPECT_FALSE(buffer.Reallocate(-1));
  RecordBuffer taken = std::move(buffer);
  EXPECT_EQ(buffer.capacity(), 0);
  EXPECT_EQ(taken.count(), 10);
  RecordBuffer copy = RecordBuffer::CopyOf(taken.data(), 3);
  EXPECT_EQ(copy.capacity(), 3);
  EXPECT_EQ(copy[2].type(), OBJ_LINE);
  taken.Release();
  EXPECT_EQ(taken.count(), 0);
}

// Growth by megabytes (advised onto large pages) keeps the records held
// and zero-fills the new ones, also where a shrink left old bytes behind,
// whether the new pages are made present at once or left untouched.
TEST(RecordBuffer, LargeGrowthKeepsRecordsAndZeroFillsTheRest) {
  struct Case {
    int held, shrunk, grown;
  };
  const Case cases[] = {{10, 10, 100000},          {40000, 40000, 200000}, {150000, 30, 150000},
                        // a shrink inside the last page of a large block
                        {100000, 99990, 100000}, {100000, 60000, 300000},
                        // a shrink that keeps most of a large page mapped
                        {100000, 70000, 100000}};
  for (const bool untouched : {false, true})
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.grown << (untouched ? " untouched" : ""));
    RecordBuffer buffer;
    ASSERT_TRUE(buffer.Reallocate(c.held));
    EXPECT_EQ(buffer[c.held - 1], PrimitiveRecord{});
    PrimitiveRecord stale;
    std::memset(&stale, 0xA5, sizeof stale);
    for (int i = 0; i < c.held; ++i) buffer[i] = stale;
    buffer[0] = Head(OBJ_LINE, 1);
    ASSERT_TRUE(buffer.Reallocate(c.shrunk));
    ASSERT_TRUE(untouched ? buffer.GrowUntouched(c.grown) : buffer.Reallocate(c.grown));
    EXPECT_EQ(buffer.capacity(), c.grown);
    EXPECT_EQ(buffer[0], Head(OBJ_LINE, 1));
    EXPECT_EQ(buffer[c.shrunk - 1], c.shrunk > 1 ? stale : Head(OBJ_LINE, 1));
    int dirty = 0;
    for (int i = c.shrunk; i < c.grown; ++i) dirty += !(buffer[i] == PrimitiveRecord{});
    EXPECT_EQ(dirty, 0);
    if (untouched) {  // never lowers the capacity
      ASSERT_TRUE(buffer.GrowUntouched(c.grown / 2));
      EXPECT_EQ(buffer.capacity(), c.grown);
    }
  }
}

// A large array grown step by step, as the drawing and the undo buffer grow,
// keeps every record at every step (each step moves pages, never fails
// for a block advised onto large pages) and ends where it was asked.
TEST(RecordBuffer, StepwiseGrowthOfALargeArrayKeepsEveryRecord) {
  RecordBuffer buffer;
  for (int i = 0; i < 250000; ++i) {
    PrimitiveRecord line = Head(OBJ_LINE, 1);
    line.Set<std::int32_t>(16, i);
    ASSERT_TRUE(buffer.Append(line)) << i;
  }
  EXPECT_GE(buffer.capacity(), 250001);
  int wrong = 0;
  for (int i = 0; i < 250000; ++i) wrong += buffer[i].Get<std::int32_t>(16) != i;
  EXPECT_EQ(wrong, 0);
  // Back down below the large size, and up again.
  ASSERT_TRUE(buffer.Reallocate(1000));
  EXPECT_EQ(buffer[999].Get<std::int32_t>(16), 999);
  ASSERT_TRUE(buffer.Reallocate(90000));
  EXPECT_EQ(buffer[999].Get<std::int32_t>(16), 999);
  EXPECT_EQ(buffer[89999], PrimitiveRecord{});
}

// A large block freed is taken again by a small buffer growing large for
// appends: the records up to the count and the one at it are kept, and
// whatever grows the buffer later still reads zeros, also where the reused
// block's last large page held stale bytes behind the capacity.
TEST(RecordBuffer, GrowingForAppendsReusesAFreedBlockAndLaterGrowthStillZeroFills) {
  struct Case {
    int freed, reused;  // records of the freed block and of the growth
    bool same_block;    // the freed block fits the growth
    int later;          // the capacity set afterwards
    bool untouched;     // ... by GrowUntouched instead of Reallocate
  };
  // 65,536 records are 4 MB, two large pages; 40,000 end inside the second.
  const Case cases[] = {{65536, 40000, true, 60000, false},   // inside the stale page
                        {65536, 40000, true, 65536, true},    // to its end, untouched
                        {65536, 40000, true, 120000, false},  // past it into fresh pages
                        {65536, 40000, true, 30000, false},   // a shrink to the small kind
                        {65536, 35000, true, 34000, false},   // a shrink inside the block
                        {163840, 131072, true, 163840, false}, // a quarter over, trimmed
                        {163840, 60000, false, 80000, false}}; // too large to be taken
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.freed << " -> " << c.reused << " -> " << c.later);
    platform::ReleaseKeptArrayBlocks();
    PrimitiveRecord stale;
    std::memset(&stale, 0xA5, sizeof stale);
    const PrimitiveRecord* freed_block = nullptr;
    {
      RecordBuffer old;
      ASSERT_TRUE(old.GrowReusing(c.freed));
      for (int i = 0; i < c.freed; ++i) old[i] = stale;
      freed_block = old.data();
    }
    RecordBuffer buffer;
    ASSERT_TRUE(buffer.Reallocate(100));
    for (int i = 0; i < 3; ++i) buffer[i] = Head(OBJ_LINE, 1, 0, i + 1);
    buffer.set_count(3);
    ASSERT_TRUE(buffer.AppendEndMarker());
    ASSERT_TRUE(buffer.GrowReusing(c.reused));
    EXPECT_EQ(buffer.capacity(), c.reused);
    EXPECT_EQ(buffer.data() == freed_block, c.same_block);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(buffer[i], Head(OBJ_LINE, 1, 0, i + 1));
    EXPECT_EQ(buffer[3].type(), EMARK);
    EXPECT_EQ(buffer.count(), 3);
    if (!c.same_block) EXPECT_EQ(buffer[c.reused - 1], PrimitiveRecord{});
    // Appends write the room behind the count.
    for (int i = 3; i < c.reused; ++i) buffer[i] = Head(OBJ_ARC, 1);
    ASSERT_TRUE(c.untouched ? buffer.GrowUntouched(c.later) : buffer.Reallocate(c.later));
    EXPECT_EQ(buffer.capacity(), c.later);
    EXPECT_EQ(buffer[0], Head(OBJ_LINE, 1, 0, 1));
    const int kept = std::min(c.reused, c.later);
    EXPECT_EQ(buffer[kept - 1], Head(OBJ_ARC, 1));
    int dirty = 0;
    for (int i = kept; i < c.later; ++i) dirty += !(buffer[i] == PrimitiveRecord{});
    EXPECT_EQ(dirty, 0);
    // A shrink and a growth again: the shrink leaves nothing stale behind.
    ASSERT_TRUE(buffer.Reallocate(kept - 10));
    ASSERT_TRUE(buffer.Reallocate(c.later + 5000));
    dirty = 0;
    for (int i = kept - 10; i < c.later + 5000; ++i) dirty += !(buffer[i] == PrimitiveRecord{});
    EXPECT_EQ(dirty, 0);
  }
  platform::ReleaseKeptArrayBlocks();
}

// Growing for appends never lowers the capacity, and a growth the system
// refuses is reported and leaves the buffer as it was.
TEST(RecordBuffer, GrowingForAppendsReportsRefusalAndKeepsTheBuffer) {
  RecordBuffer buffer;
  ASSERT_TRUE(buffer.Append(Head(OBJ_LINE, 1)));
  const PrimitiveRecord* block = buffer.data();
  EXPECT_TRUE(buffer.GrowReusing(10));
  EXPECT_TRUE(buffer.GrowReusing(-5));
  EXPECT_EQ(buffer.capacity(), RecordBuffer::kGrowthStep);
  // 137 GB: more than this machine's memory and swap.
  EXPECT_FALSE(buffer.GrowReusing(std::numeric_limits<int>::max()));
  EXPECT_EQ(buffer.capacity(), RecordBuffer::kGrowthStep);
  EXPECT_EQ(buffer.count(), 1);
  EXPECT_EQ(buffer.data(), block);
  EXPECT_EQ(buffer[0], Head(OBJ_LINE, 1));
  // A fresh buffer grows into zeroed room when no freed block fits; the
  // block of a buffer not grown for appends is not kept for it.
  platform::ReleaseKeptArrayBlocks();
  {
    RecordBuffer plain;
    ASSERT_TRUE(plain.Reallocate(50000));
    std::memset(static_cast<void*>(plain.data()), 0xA5, 50000 * sizeof(PrimitiveRecord));
  }
  RecordBuffer fresh;
  ASSERT_TRUE(fresh.GrowReusing(50000));
  EXPECT_EQ(fresh.count(), 0);
  EXPECT_EQ(fresh[0], PrimitiveRecord{});
  EXPECT_EQ(fresh[49999], PrimitiveRecord{});
}

}  // namespace
}  // namespace geometry
