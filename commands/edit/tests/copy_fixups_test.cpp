/*
 * Checks the repairs that records need once they have been appended to a drawing: free group
 * numbers, own OLE items, block definitions, unit scaling and selection. The fixup tests share one
 * order: note the index at which the copies will start, append them, then run the fixup from that
 * index so that older records stay untouched. Tests on the fixture mostly treat doc as the source
 * and other as the target. Table-driven tests build a new drawing or map per case, so no case sees
 * the numbers taken by another.
 */
#include "commands/edit/copy_fixups.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "commands/edit/drag_kit.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"

namespace commands::edit {
namespace {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace text = geometry::fields::text;

// The vector gets its full size first, because GetUsedGroups receives only a raw pointer and
// cannot grow it.
std::vector<std::uint8_t> UsedGroups(const document::COrvaneDoc& doc) {
  std::vector<std::uint8_t> map(kGroupMapBytes);
  doc.GetUsedGroups(map.data(), 1);
  return map;
}

// Returns the record index. The group is stored as 16 bits, so it must lie in 0 to 65535.
int AddLineInGroup(document::COrvaneDoc& doc, int group, double y) {
  const int i = doc.AddLine(0, y, 10, y, 0, 0);
  doc.RecordAt(i)->set_group(static_cast<std::uint16_t>(group));
  return i;
}

class FixupTest : public ::testing::Test {
 protected:
  // GoogleTest constructs a new fixture for each test, so both drawings start without records from
  // an earlier one.
  void SetUp() override {
    doc.InitDrawingData(2000);
    other.InitDrawingData(2000);
  }
  document::COrvaneDoc doc, other;
};

// Groups of the copies: the two of one group stay together under the next
// free number, the third gets the one after.
TEST_F(FixupTest, CopiedGroupsTakeTheNextFreeNumbers) {
  struct Case {
    const char* name;
    std::vector<int> in_use, copied, expected;
  } cases[] = {
      {"5 5 7 with 5-7 in use", {5, 6, 7}, {5, 5, 7}, {8, 8, 9}},
      {"free numbers stay", {1, 2}, {5, 7}, {5, 7}},
      {"ungrouped get one common number", {0, 1}, {0, 0, 0}, {2, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    document::COrvaneDoc d;
    d.InitDrawingData(2000);
    for (int g : c.in_use) AddLineInGroup(d, g, 100);
    // The map has to be read before the copies go in. Otherwise their own numbers would count as
    // in use, and 5 and 7 in the second case could not stay.
    const std::vector<std::uint8_t> map = UsedGroups(d);
    const int first = d.used_count();
    for (std::size_t k = 0; k < c.copied.size(); ++k) AddLineInGroup(d, c.copied[k], double(k));
    // The result is 1 in each case, whether two groups change or none, so it is not a count of
    // renumbered groups.
    EXPECT_EQ(RenumberGroupsAfterCopy(d, map.data(), first), 1);
    for (std::size_t k = 0; k < c.expected.size(); ++k) {
      const PrimitiveRecord* r = d.RecordAt(first + static_cast<int>(k));
      EXPECT_EQ(r->group(), c.expected[k]) << "copy " << k;
      EXPECT_EQ(r->flag() & geometry::kFlagSelected, 0);
    }
  }
}

// The search runs upward from the wanted number and goes on at 0 after 65534. With 100 to 65534
// taken, a search from 65534 yields 0 although 65535 is free.
TEST(NextFreeGroupTest, WrapsOnceAndNeverHandsOut65535) {
  struct Case {
    const char* name;
    int taken_from, taken_to;  // inclusive range marked taken
    int from, expected;
  } cases[] = {
      {"first free above", 5, 7, 5, 8},
      {"wraps from 65534 to 0", 10, 65535, 10, 0},
      {"65535 is skipped", 100, 65534, 65534, 0},
      {"all taken: the group stays", 0, 65535, 300, 300},
      {"all taken from 65535: no endless search", 0, 65535, 65535, 65535},
      {"free number stays", 1, 2, 9, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One byte per group number, indexed directly, so 65535 must be a valid index too.
    std::vector<std::uint8_t> taken(kGroupCount, 0);
    for (int g = c.taken_from; g <= c.taken_to; ++g) taken[static_cast<std::size_t>(g)] = 1;
    EXPECT_EQ(NextFreeGroup(taken.data(), c.from), c.expected);
    // The number handed out is marked as taken by the call itself; in the first case 8 was free
    // before. Without the mark the next copied group would get the same number.
    EXPECT_EQ(taken[static_cast<std::size_t>(c.expected)], 1);
  }
}

TEST_F(FixupTest, OleItemsAreClonedUnderTheTargetsNextNumber) {
  document::RectItem* item = doc.CreateRectItem();
  item->number = 3;
  item->data = {1, 2, 3, 4};
  // The target holds 1, 2 and 4, so the clone becomes 5: the gap at 3 is not filled.
  for (std::uint32_t n : {1u, 2u, 4u}) other.CreateRectItem()->number = n;
  const int placement = doc.AddRectItem(0, 10, 5, 5, 3);
  // No item in doc has number 77, so there is nothing to clone for this record.
  const int stranger = doc.AddRectItem(0, 10, 5, 5, 77);
  const int first = other.AddPrimitive(1, doc.RecordAt(placement));
  other.AddPrimitive(1, doc.RecordAt(stranger));
  CloneOleItems(doc, other, first);
  EXPECT_EQ(Get(other.RecordAt(first), geometry::fields::rectitem::no), 5u);
  const document::RectItem* clone = other.FindRectItem(5);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->data, item->data);
  // A number the source does not know stays as it was.
  EXPECT_EQ(Get(other.RecordAt(first + 1), geometry::fields::rectitem::no), 77u);
  // Within one drawing the clone gets a number of its own too.
  const int again = doc.AddPrimitive(1, doc.RecordAt(placement));
  // Source and target are the same drawing here, and starting at the new record leaves the first
  // placement on item 3.
  CloneOleItems(doc, doc, again);
  EXPECT_EQ(Get(doc.RecordAt(again), geometry::fields::rectitem::no), 4u);
  EXPECT_EQ(doc.rect_items().size(), 2u);
}

TEST_F(FixupTest, MissingBlockDefinitionsComeAlongAndExistingOnesStay) {
  const int start = doc.AddLine(0, 0, 10, 0, 0, 0);
  ASSERT_EQ(doc.DefineBlock(start, "DOOR", 0, 0, 0, 0), 1);
  doc.AddLine(0, 0, 1, 0, 0, 0);
  ASSERT_EQ(doc.DefineBlock(doc.used_count() - 1, "WIN", 0, 0, 0, 0), 1);
  const int oa = other.AddLine(0, 0, 99, 0, 0, 0);
  // The lower-case name makes the lookup of WIN depend on a comparison that ignores case.
  ASSERT_EQ(other.DefineBlock(oa, "win", 0, 0, 0, 0), 1);
  const int door = doc.AddBlockReference("DOOR", 5, 5, 0, 1, 1, 0);
  const int win = doc.AddBlockReference("WIN", 5, 5, 0, 1, 1, 0);
  ASSERT_GE(door, 0);
  ASSERT_GE(win, 0);
  const int first = other.used_count();
  other.AddPrimitive(doc.RecordAt(door)->nrec(), doc.RecordAt(door));
  other.AddPrimitive(doc.RecordAt(win)->nrec(), doc.RecordAt(win));
  // Only DOOR is brought over, hence 1; WIN is already met by the target's win.
  EXPECT_EQ(ImportBlockDefinitions(doc, other, first), 1);
  EXPECT_TRUE(other.HasBlock("DOOR"));
  // The target's own block of that name (in another case) is kept.
  const document::BlockDefinition* kept = other.FindBlock("WIN");
  ASSERT_NE(kept, nullptr);
  // The two are win and DOOR. A third would mean that WIN had been imported beside win.
  EXPECT_EQ(other.block_table().count(), 2);
}

// NaN needs its own case, since it compares false with everything and would slip past a plain test
// for values of zero or less.
TEST(EntryScaleRatioTest, UnusableRatiosCountAsOne) {
  const struct {
    double stored, expected;
  } cases[] = {{2.0, 2.0},
               {0.0, 1.0},
               {-3.0, 1.0},
               {std::numeric_limits<double>::quiet_NaN(), 1.0},
               {std::numeric_limits<double>::infinity(), 1.0}};
  for (const auto& c : cases) {
    document::COrvaneDoc d;
    d.page_settings().annotation_ratio = c.stored;
    EXPECT_EQ(EntryScaleRatio(&d), c.expected) << c.stored;
  }
  EXPECT_EQ(EntryScaleRatio(nullptr), 1.0);
}

// The one scaling of copy and move between drawings: figures scale about
// the base point; texts in paper units keep their sizes and only move.
TEST_F(FixupTest, UnitScalingKeepsPaperUnitTexts) {
  const int l = doc.AddLine(1, 0, 2, 0, 0, 0);
  const int paper = doc.AddText("A", 1, 1, 0);
  const int drawing = doc.AddText("B", 1, 1, 0);
  Set(doc.RecordAt(paper), text::scaleflag, 1);
  Set(doc.RecordAt(drawing), text::scaleflag, 0);
  // These sizes also serve as the baseline for the drawing-unit text, which was added with the
  // same arguments.
  const double haba = Get(doc.RecordAt(paper), text::haba);
  const double takasa = Get(doc.RecordAt(paper), text::takasa);
  // With a height of 0 the scaled and unscaled values would be equal and the checks below would
  // prove nothing.
  ASSERT_GT(takasa, 0);
  for (int i : {l, paper, drawing}) ScaleRecordForUnits(doc.RecordAt(i), 0, 0, 1000, 1000);
  EXPECT_EQ(Get(doc.RecordAt(l), line::x1), 1000.0);
  EXPECT_EQ(Get(doc.RecordAt(l), line::x2), 2000.0);
  EXPECT_EQ(Get(doc.RecordAt(paper), text::x), 1000.0);
  EXPECT_EQ(Get(doc.RecordAt(paper), text::takasa), takasa);
  EXPECT_EQ(Get(doc.RecordAt(paper), text::haba), haba);
  EXPECT_EQ(Get(doc.RecordAt(drawing), text::takasa), takasa * 1000);
}

TEST_F(FixupTest, AppendWithFixupsSelectsTheCopiesInTheTarget) {
  const int a = doc.AddLine(0, 0, 10, 0, 0, 0);
  doc.AddLine(0, 5, 10, 5, 0, 0);
  other.AddLine(0, 50, 10, 50, 0, 0);
  // Copies two consecutive records starting at a. The target already holds one line at index 0, so
  // the first copy lands at 1.
  const int first = AppendWithFixups(doc, doc.RecordAt(a), 2, other);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(other.selected_count(), 2);
  EXPECT_EQ(other.RecordAt(first)->creundo(), 0);
  EXPECT_EQ(AppendWithFixups(doc, doc.RecordAt(a), 0, other), -1);
  // A target that cannot grow takes nothing.
  document::COrvaneDoc full;
  full.InitDrawingData(10);
  full.SetRecordLimitForTesting(10);
  EXPECT_EQ(AppendWithFixups(doc, doc.RecordAt(a), 2, full), -1);
  // A refused append is all or nothing: no part of the two records is left behind.
  EXPECT_EQ(full.used_count(), 0);
}

// Copies are made only from a gathered selection: without one there is
// nothing to copy from, and the caller ends with its data-full message.
TEST_F(FixupTest, GatheringNeedsASelection) {
  doc.AddLine(0, 0, 1, 0, 0, 0);
  const int second = doc.AddLine(0, 5, 1, 5, 0, 0);
  doc.AddLine(0, 9, 1, 9, 0, 0);
  EXPECT_EQ(GatherSelection(&doc), -1);
  doc.SetPrimitiveFlags(second, geometry::kFlagSelected, 1);
  // The flag is set directly on the record, so the selection is counted again before gathering.
  doc.CountSelected();
  // Gathering moves the selected line behind the others and returns where it now starts: the line
  // at y 5 goes from index 1 to 2.
  EXPECT_EQ(GatherSelection(&doc), 2);
  EXPECT_EQ(Get(doc.RecordAt(2), line::y1), 5.0);
}

}  // namespace
}  // namespace commands::edit
