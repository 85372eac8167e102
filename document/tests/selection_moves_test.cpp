/*
 * Checks how a document gathers, copies, moves and transforms its selected primitives inside one
 * flat record array. A primitive is a header whose nrec() also covers its members, and an EMARK
 * record follows the used part, so the tests compare indexes, order and record counts. The fixture
 * writes a number into the x1 field of what it adds, and reading the numbers back shows which
 * primitive went where. Some moves run with a full array or little scratch memory, and cloning
 * runs inside an undo step.
 */
#include <gtest/gtest.h>

#include <vector>

#include "document/orvane_doc.h"
#include "document/tests/doc_fakes.h"
#include "geometry/record_walk.h"
#include "platform/messages.h"
#include "platform/user_services.h"

namespace document {
namespace {

using namespace geometry;

class SelectionMovesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(doc.InitDrawingData(), 1); }

  // A primitive of n records tagged by its x; selected when asked.
  int Add(int n, double tag, bool selected) {
    // With n == 1 the result is a lone line. Otherwise record 0 is a polyline header that counts
    // itself, so Add(4, ...) gives three segments. The header gets the tag too, since Tags() reads
    // headers and not members.
    std::vector<PrimitiveRecord> r(n);
    doc.GetCurrentAttributes(r.data());
    r[0].set_type(n == 1 ? OBJ_LINE : OBJ_POLYLINE);
    r[0].set_nrec(static_cast<std::uint16_t>(n));
    for (int i = 1; i < n; ++i) {
      r[i].set_type(OBJ_LINE);
      r[i].set_nrec(1);
      Set(&r[i], fields::line::x1, tag);
    }
    Set(&r[0], fields::line::x1, tag);
    if (selected) r[0].set_flag(kFlagSelected);
    return doc.AddPrimitive(n, r.data());
  }
  // The tags of the top-level primitives in array order.
  std::vector<double> Tags() const {
    std::vector<double> tags;
    // Stepping by nrec() skips the members. Deleted primitives are listed too until Compact()
    // drops them, and a header with nrec 0 would keep the loop from advancing.
    for (int i = 0; i < doc.used_count(); i += doc.RecordAt(i)->nrec())
      tags.push_back(Get(doc.RecordAt(i), fields::line::x1));
    return tags;
  }

  // The declaration order matters: members are destroyed in reverse, so the document goes first
  // and each scoped object goes before the fake it points to.
  FakeApplication app;
  ScopedDocumentApplication scoped{&app};
  platform::RecordingUserServices user;
  platform::ScopedUserServices scoped_user{&user};
  COrvaneDoc doc;
};

TEST_F(SelectionMovesTest, CountsAndCopies) {
  Add(4, 1, true);
  Add(2, 2, false);
  Add(4, 3, true);
  Add(3, 4, true);
  EXPECT_EQ(doc.CountSelected(), 3);
  EXPECT_EQ(doc.CountSelectedRecords(), 11);
  PrimitiveRecord buffer[10];
  bool complete = true;
  // Primitives are copied whole: 4 + 4 = 8 records fit into ten slots, but the next 3 would need
  // 11. An end mark follows the copied records.
  EXPECT_EQ(doc.CopySelectedRecords(buffer, 10, &complete), 8);
  EXPECT_FALSE(complete);
  EXPECT_EQ(buffer[8].type(), EMARK);
  EXPECT_EQ(Get(&buffer[4], fields::line::x1), 3);
  PrimitiveRecord big[20];
  EXPECT_EQ(doc.CopySelectedRecords(big, 20, &complete), 11);
  EXPECT_TRUE(complete);
  EXPECT_EQ(doc.CopySelectedRecords(nullptr, 20, &complete), 0);

  const int live = doc.live_count();
  // Removal starts at the given index, so the selected primitive at 0 survives while the ones at 6
  // and 10 free 4 + 3 = 7 records.
  doc.RemoveSelection(4);
  EXPECT_EQ(doc.live_count(), live - 7);
  EXPECT_EQ(doc.RecordAt(0)->type(), OBJ_POLYLINE);
  EXPECT_EQ(doc.RecordAt(6)->type(), OBJ_FREE);
  EXPECT_EQ(doc.RecordAt(6)->flag() & kFlagSelected, 0);
}

TEST_F(SelectionMovesTest, MoveSelectionToEndKeepsOrder) {
  struct Case {
    std::vector<std::pair<int, bool>> primitives;  // records, selected
    std::vector<double> order;
    // first is where the gathered block starts: in the first case the unselected 1 + 1 records put
    // it at 2. With nothing selected it equals the used count, 3, and count and result are 0.
    int first, count, result;
  } cases[] = {
      {{{1, false}, {2, true}, {1, false}, {3, true}}, {0, 2, 1, 3}, 2, 2, 1},
      {{{1, false}, {2, true}, {3, true}}, {0, 1, 2}, 1, 2, 1},
      {{{1, false}, {2, false}}, {0, 1}, 3, 0, 0},
      {{{2, true}, {1, false}, {1, true}, {1, false}}, {1, 3, 0, 2}, 2, 2, 1},
      // Everything selected: already gathered from the first record.
      {{{2, true}, {1, true}}, {0, 1}, 0, 2, 1},
  };
  for (bool roomy : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (roomy ? "room behind" : "full array") << " case "
                                      << (&c - cases));
      ASSERT_EQ(doc.InitDrawingData(), 1);
      for (std::size_t i = 0; i < c.primitives.size(); ++i)
        Add(c.primitives[i].first, static_cast<double>(i), c.primitives[i].second);
      if (!roomy) {
        // The one slot beyond the used records is taken by the end mark, so the move cannot park
        // records behind the block.
        ASSERT_EQ(doc.ResizePrimitiveArray(doc.used_count() + 1), 1);
      }
      int first = -1, count = -1;
      EXPECT_EQ(doc.MoveSelectionToEnd(&first, &count), c.result);
      EXPECT_EQ(first, c.first);
      EXPECT_EQ(count, c.count);
      EXPECT_EQ(Tags(), c.order);
      EXPECT_EQ(doc.RecordAt(doc.used_count())->type(), EMARK);
    }
  }
}

TEST_F(SelectionMovesTest, PackingWithoutRoomUsesShrinkingScratchBlocks) {
  for (int i = 0; i < 6; ++i) Add(3, i, i == 1 || i == 2);
  ASSERT_EQ(doc.ResizePrimitiveArray(doc.used_count() + 1), 1);
  // The primitives fill 0 to 17 and the selected ones 3 to 8. first goes in as the index where the
  // block is to end and comes out as its new start, 18 - 6 = 12. With the limit of 4 the 6 records
  // cannot pass through the scratch block at once.
  int first = 18;
  doc.SetScratchLimitForTesting(4);
  EXPECT_EQ(doc.PackSelectedBlock(3, 9, &first, EndMarkerRecord()), 1);
  EXPECT_EQ(doc.last_scratch_records(), 4);
  EXPECT_EQ(first, 12);
  EXPECT_EQ(Tags(), (std::vector<double>{0, 3, 4, 5, 1, 2}));
  EXPECT_TRUE(user.messages.empty());
  // Without any scratch memory the move fails with its message, and
  // nothing is lost.
  doc.SetScratchLimitForTesting(-1);
  const std::vector<double> before = Tags();
  first = 18;
  EXPECT_EQ(doc.PackSelectedBlock(0, 3, &first, EndMarkerRecord()), 0);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text, platform::MessageText(51321));
  EXPECT_EQ(Tags(), before);
  EXPECT_EQ(first, 18);
  // A limit of 0 does not forbid scratch memory as -1 does: the block has 256 records, far more
  // than the 3 to move.
  doc.SetScratchLimitForTesting(0);
  first = 18;
  EXPECT_EQ(doc.PackSelectedEach(0, 3, &first, EndMarkerRecord()), 1);
  EXPECT_EQ(doc.last_scratch_records(), 256);
}

// The four overrides share one list, so a duplicate that starts at 3 must leave four entries of 3.
class CountingRenumbering : public RecordRenumbering {
 public:
  std::vector<int> starts;
  void RenumberCurves(COrvaneDoc&, int start) override { starts.push_back(start); }
  void RenumberBlockReferences(COrvaneDoc&, int start) override { starts.push_back(start); }
  void RenumberDimensions(COrvaneDoc&, int start) override { starts.push_back(start); }
  void RenumberLeaders(COrvaneDoc&, int start) override { starts.push_back(start); }
};

TEST_F(SelectionMovesTest, AppendDuplicateAndClone) {
  CountingRenumbering renumbering;
  doc.set_renumbering(&renumbering);
  Add(1, 0, false);
  Add(2, 1, true);
  const int live = doc.live_count();
  const int copy = doc.DuplicateFrom(1);
  EXPECT_EQ(copy, 3);
  EXPECT_EQ(doc.used_count(), 5);
  EXPECT_EQ(doc.live_count(), live + 2);
  EXPECT_EQ(doc.RecordAt(1)->flag() & kFlagSelected, 0);
  EXPECT_NE(doc.RecordAt(3)->flag() & kFlagSelected, 0);
  EXPECT_EQ(renumbering.starts, std::vector<int>(4, 3));

  // Clone: the selected source goes to the undo buffer, its copy is marked
  // created, and after compaction the copies follow the others.
  Add(1, 2, false);
  doc.BeginUndoStep();
  const int live_before = doc.live_count();
  const int clone = doc.CloneSelectionForEdit();
  ASSERT_GT(clone, 0);
  EXPECT_EQ(doc.live_count(), live_before);
  EXPECT_EQ(doc.RecordAt(clone)->creundo(), 1);
  // Before compaction the deleted source would still show up in Tags(). Afterwards the headers are
  // at 0, 1, 3 and 4, the last being the clone.
  doc.Compact();
  EXPECT_EQ(Tags(), (std::vector<double>{0, 1, 2, 1}));
  EXPECT_NE(doc.RecordAt(4)->flag() & kFlagSelected, 0);
  // Undo brings the source back and takes the copy's creation back.
  doc.UndoStep();
  doc.Compact();
  EXPECT_EQ(doc.live_count(), 6);
  // The two expected are the first source of the duplicate and the duplicate itself, which the
  // clone had replaced.
  int restored = 0;
  for (int i = 0; i < doc.used_count(); i += doc.RecordAt(i)->nrec())
    if (IsLive(*doc.RecordAt(i)) && doc.RecordAt(i)->nrec() == 2) ++restored;
  EXPECT_EQ(restored, 2);
}

TEST_F(SelectionMovesTest, DocumentTransformsAndTextRescale) {
  const int a = Add(2, 1, true);
  const int b = Add(1, 1, false);
  doc.MoveSelection(10, 0, 0, 0);
  EXPECT_EQ(Get(doc.RecordAt(a + 1), fields::line::x1), 11);
  EXPECT_EQ(Get(doc.RecordAt(b), fields::line::x1), 1);
  doc.ScalePrimitive(b, 0, 0, 0, 3, 3, 1, 0);
  EXPECT_EQ(Get(doc.RecordAt(b), fields::line::x1), 3);
  doc.RotateSelection(0, 0, 0, 180, -1, 0, 0);
  EXPECT_EQ(Get(doc.RecordAt(a + 1), fields::line::x1), -11);

  // A mirrored polyline stays a continuous chain: the arc's direction flag
  // is what orienting the chain afresh gives.
  PrimitiveRecord p[5]{};
  p[0].set_type(OBJ_POLYLINE);
  p[0].set_nrec(5);
  doc.MakeLine(p + 1, 0, 0, 1, 0, 0, 0);
  // The quarter arc of radius 1 round (1, 1) runs from (1, 0) to (2, 1) and so joins the two
  // lines. It takes two records, which is why the last line goes to p + 4.
  doc.MakeArc(p + 2, 1, 1, 1, 270, 360, 0, 0);
  doc.MakeLine(p + 4, 2, 1, 2, 3, 0, 0);
  const int poly = doc.AddPrimitive(5, p);
  for (double sx : {-1.0, 1.0}) {
    doc.ScalePrimitive(poly, 0, 0, 0, sx, -sx, 1, 0);
    const std::uint8_t flag = doc.RecordAt(poly + 2)->flag();
    doc.OrientPolylineArcs(poly);
    EXPECT_EQ(doc.RecordAt(poly + 2)->flag(), flag);
  }

  PrimitiveRecord t[4]{};
  t[0].set_type(OBJ_TEXT);
  StoreTextString(t, "A");
  t[0].set_flag(kFlagSelected);
  Set(t, fields::text::scaleflag, 1);
  Set(t, fields::text::fitflag, 2);
  Set(t, fields::text::haba, 2.0);
  const int text = doc.AddPrimitive(4, t);
  // The sign of the factor drops out: 2.0 * 1.5 = 3.
  EXPECT_EQ(RescaleSelectedTexts(doc, -1.5), 1);
  EXPECT_EQ(Get(doc.RecordAt(text), fields::text::haba), 3);
}

}  // namespace
}  // namespace document
