/*
 * Tests clipping a drawing's records to a window through ClipRecordsToRect, for copies and for
 * moves, and the renumbering of links in the result. A test fills the fixture's drawing, clips
 * through a fake view and inspects the returned buffer; moves are also checked against the live
 * records and the undo history. Primitives refer to each other by plain numbers inside the
 * records, so much of the checking is about which partner came along and which number both sides
 * got.
 */
#include "document/window_copy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "document/link_lookup.h"
#include "document/recording_view.h"
#include "document/tests/clip_fakes.h"
#include "document/tests/doc_fakes.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"

namespace document {
namespace {

using namespace geometry;

// Members are built in declaration order and destroyed in reverse, so the scoped application and
// user services are in place before the drawing exists and outlast it. The view takes the
// drawing's address and must stay declared after it.
class WindowCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(doc.InitDrawingData(), 1);
    doc.AddView(&drawn);
  }

  int AddText(std::uint8_t type, double x, double y, std::uint16_t link) {
    PrimitiveRecord t[4] = {};
    doc.GetCurrentAttributes(t);
    t[0].set_type(type);
    t[0].set_nrec(4);
    t[0].set_linkno(link);
    for (int k = 1; k < 4; ++k) t[k].set_type(CMARK);
    Set(t, fields::text::x, x);
    Set(t, fields::text::y, y);
    return doc.AddPrimitive(4, t);
  }

  // The record count of 2 includes the head, so the one line from x to x + 1 on y = 0 is the
  // package's only member and places it inside or outside a window.
  int AddPackage(std::uint8_t kind, std::uint16_t refno, double x) {
    PrimitiveRecord p[2] = {};
    doc.GetCurrentAttributes(p);
    p[0].set_type(OBJ_PACKAGE);
    p[0].set_nrec(2);
    p[0].bytes[16] = kind;
    p[0].Set<std::uint16_t>(20, refno);
    doc.MakeLine(p + 1, x, 0, x + 1, 0, 0, 0);
    return doc.AddPrimitive(2, p);
  }

  // The offset is a parameter because a block keeps its reference number at 20, a dimension or
  // leader at 24.
  int AddOwner(std::uint8_t type, int offset, std::uint16_t refno) {
    PrimitiveRecord r{};
    doc.GetCurrentAttributes(&r);
    r.set_type(type);
    r.set_nrec(1);
    r.Set<std::uint16_t>(offset, refno);
    return doc.AddPrimitive(1, &r);
  }

  int AddPolyline(std::uint8_t kind, std::uint16_t refno, double x) {
    double xs[] = {x, x + 1}, ys[] = {0, 0};
    PrimitiveRecord p[2];
    doc.MakePolyline(p, 2, xs, ys, 0, 0, 0, 0, 0);
    p[0].bytes[16] = kind;
    p[0].Set<std::uint16_t>(20, refno);
    return doc.AddPrimitive(2, p);
  }

  std::vector<int> Heads(const RecordBuffer& b) const {
    std::vector<int> heads;
    for (PrimitiveSpan p : WalkPrimitives(b.data(), b.count())) heads.push_back(p.index);
    return heads;
  }

  FakeApplication app;
  ScopedDocumentApplication scoped_app{&app};
  platform::RecordingUserServices services;
  platform::ScopedUserServices scoped_services{&services};
  COrvaneDoc doc;
  RecordingDocumentView drawn;
  FakeClipView view{&doc};
};

TEST_F(WindowCopyTest, EmptyWindowAndMissingView) {
  doc.AddLine(50, 50, 60, 60, 0, 0);
  auto out = ClipRecordsToRect(&view, 0, 0, 10, 10, 0, 0);
  ASSERT_TRUE(out.has_value());
  // A window that catches nothing is a success with zero records; the null view below gives no
  // value at all.
  EXPECT_EQ(out->count(), 0);
  EXPECT_GE(out->capacity(), 1024);
  EXPECT_FALSE(ClipRecordsToRect(nullptr, 0, 0, 10, 10, 0, 0).has_value());
}

TEST_F(WindowCopyTest, LayersSelectionAndClipping) {
  const int whole = doc.AddLine(1, 1, 2, 2, 0, 0);
  const int hidden = doc.AddLine(1, 3, 2, 3, 0, 0);
  doc.RecordAt(hidden)->set_attr(7);
  doc.layer_table()[7].bytes[layer_entry::kFlags] |= layer_entry::kHidden;
  const int locked = doc.AddLine(1, 4, 2, 4, 0, 0);
  doc.RecordAt(locked)->set_attr(8);
  doc.layer_table()[8].bytes[layer_entry::kFlags] |= layer_entry::kLocked;
  const int crossing = doc.AddLine(5, 5, 15, 5, 0, 0);
  ASSERT_TRUE(doc.IsLayerHidden(7));
  ASSERT_TRUE(doc.IsLayerLocked(8));

  auto out = ClipRecordsToRect(&view, 10, 10, 0, 0, 0, 0);  // corners in any order
  ASSERT_TRUE(out.has_value());
  // Of the four lines in reach, the hidden and the locked one are left out. The crossing line, 5
  // to 15, is cut at the window's edge, so its x2 becomes 10.
  ASSERT_EQ(out->count(), 2);
  EXPECT_EQ(Get(out->data(), fields::line::x1), 1);
  EXPECT_EQ(Get(out->data() + 1, fields::line::x2), 10);

  doc.RecordAt(crossing)->set_flag(kFlagSelected);
  out = ClipRecordsToRect(&view, 0, 0, 10, 10, 1, 0);
  // With the selection argument at 1 just the selected line is copied, and the copy loses the
  // selected bit.
  ASSERT_EQ(out->count(), 1);
  EXPECT_EQ(Get(out->data(), fields::line::x1), 5);
  EXPECT_EQ((*out)[0].flag() & kFlagSelected, 0);
  (void)whole;
}

TEST_F(WindowCopyTest, LinkedTextsGetNewNumbers) {
  // A line with its length text, both inside; another pair across the edge.
  const int line = doc.AddLine(1, 1, 3, 1, 0, 0);
  doc.RecordAt(line)->set_linkno(5);
  AddText(OBJ_NUMTEXT, 1, 2, 5);
  const int outside_line = doc.AddLine(1, 20, 3, 20, 0, 0);
  doc.RecordAt(outside_line)->set_linkno(12);
  AddText(OBJ_NUMTEXT, 1, 5, 12);
  // A plain text linked to a line outside the window.
  const int far_line = doc.AddLine(30, 30, 31, 30, 0, 0);
  doc.RecordAt(far_line)->set_linkno(20);
  AddText(OBJ_TEXT, 4, 4, 20);

  auto out = ClipRecordsToRect(&view, 0, 0, 10, 10, 0, 0);
  ASSERT_TRUE(out.has_value());
  const auto heads = Heads(*out);
  // The line numbered 5 and its text, plus two texts whose lines lie outside, make four
  // primitives. Numbers 5, 12 and 20 are in use, so the surviving pair gets 20 + 1 = 21.
  ASSERT_EQ(heads.size(), 4u);
  EXPECT_EQ((*out)[heads[0]].linkno(), 21);  // above every link number of the drawing
  EXPECT_EQ((*out)[heads[1]].linkno(), 21);
  EXPECT_EQ((*out)[heads[2]].type(), OBJ_NUMTEXT);
  EXPECT_EQ((*out)[heads[2]].linkno(), 0);  // its line stayed outside
  EXPECT_EQ((*out)[heads[3]].type(), OBJ_TEXT);
  EXPECT_EQ((*out)[heads[3]].linkno(), 0);
  // The plain text does not partner itself.
  out = ClipRecordsToRect(&view, 3.5, 3.5, 10, 10, 0, 0);
  // The count is in records: four is the one plain text at 4, 4. The numeric text at 1, 5 falls
  // left of 3.5.
  ASSERT_EQ(out->count(), 4);
  EXPECT_EQ((*out)[0].type(), OBJ_TEXT);
  EXPECT_EQ((*out)[0].linkno(), 0);
  // The drawing keeps its numbers.
  EXPECT_EQ(doc.RecordAt(line)->linkno(), 5);
}

TEST_F(WindowCopyTest, PackagesBringTheirOwners) {
  // The owners are bare heads without members; they reach the result through the reference number
  // of a package inside the window.
  AddOwner(OBJ_BLOCK, 20, 7);
  AddPackage(kBlockPackage, 7, 1);
  AddOwner(OBJ_DIM, 24, 3);
  AddPackage(kDimensionPackage, 3, 3);
  AddOwner(OBJ_LEADER, 24, 9);
  AddPackage(kLeaderPackage, 9, 5);
  AddOwner(OBJ_BLOCK, 20, 40);  // the highest block number of the drawing
  const int curve = AddPolyline(2, 6, 50);
  AddPolyline(kGeneratedPolyline, 6, 7);
  AddPackage(kBlockPackage, 77, 20);  // an orphan outside the window

  auto out = ClipRecordsToRect(&view, 0, -1, 10, 1, 0, 0);
  ASSERT_TRUE(out.has_value());
  const auto heads = Heads(*out);
  // Three packages with their owners and the polyline with its curve make eight, each partner
  // directly behind the one that brought it. New numbers are one above the owners' highest: 40
  // gives 41, 3 gives 4, 9 gives 10 and 6 gives 7. The orphan package's 77 does not raise the
  // block number.
  ASSERT_EQ(heads.size(), 8u);
  auto at = [&](int k) -> const PrimitiveRecord& { return (*out)[heads[k]]; };
  EXPECT_EQ(at(0).type(), OBJ_PACKAGE);
  EXPECT_EQ(at(1).type(), OBJ_BLOCK);
  EXPECT_EQ(at(0).Get<std::uint16_t>(20), 41);
  EXPECT_EQ(at(1).Get<std::uint16_t>(20), 41);
  EXPECT_EQ(at(3).type(), OBJ_DIM);
  EXPECT_EQ(at(2).Get<std::uint16_t>(20), 4);
  EXPECT_EQ(at(3).Get<std::uint16_t>(24), 4);
  EXPECT_EQ(at(5).type(), OBJ_LEADER);
  EXPECT_EQ(at(5).Get<std::uint16_t>(24), 10);
  EXPECT_EQ(at(4).Get<std::uint16_t>(20), 10);
  // The generated polyline brings its curve; both get a new common number.
  EXPECT_EQ(at(6).bytes[16], kGeneratedPolyline);
  EXPECT_EQ(at(7).bytes[16], 2);
  EXPECT_EQ(at(6).Get<std::uint16_t>(20), 7);
  EXPECT_EQ(at(7).Get<std::uint16_t>(20), 7);
  EXPECT_EQ(doc.RecordAt(curve)->Get<std::uint16_t>(20), 6);
}

// No record in this buffer shares its number with a partner, so the numbers must all end at 0, and
// the package and the polyline also fall back to their plain kinds.
TEST_F(WindowCopyTest, RenumberingUnlinksHalfPairs) {
  RecordBuffer buffer;
  ASSERT_TRUE(buffer.Reallocate(16));
  PrimitiveRecord r[4] = {};
  r[0].set_type(OBJ_PACKAGE);
  r[0].set_nrec(1);
  r[0].bytes[16] = kBlockPackage;
  r[0].Set<std::uint16_t>(20, 5);
  r[1].set_type(OBJ_POLYLINE);
  r[1].set_nrec(1);
  r[1].bytes[16] = 3;
  r[1].Set<std::uint16_t>(20, 2);
  r[2].set_type(OBJ_DIM);
  r[2].set_nrec(1);
  r[2].Set<std::uint16_t>(24, 8);
  r[3].set_type(OBJ_LINE);
  r[3].set_nrec(1);
  r[3].set_linkno(4);
  ASSERT_TRUE(buffer.Append(r, 4));
  RenumberBlockLinks(doc, &buffer, 4);
  RenumberCurveLinks(doc, &buffer, 4);
  RenumberDimensionLinks(doc, &buffer, 4);
  RenumberTextLinks(doc, &buffer, 4);
  EXPECT_EQ(buffer[0].bytes[16], kPlainPackage);
  EXPECT_EQ(buffer[0].Get<std::uint16_t>(20), 0);
  EXPECT_EQ(buffer[1].bytes[16], kPlainPolyline);
  EXPECT_EQ(buffer[1].Get<std::uint16_t>(20), 0);
  EXPECT_EQ(buffer[2].Get<std::uint16_t>(24), 0);
  EXPECT_EQ(buffer[3].linkno(), 0);
}

TEST_F(WindowCopyTest, MoveLeavesOuterPiecesAndUndoesInOneStep) {
  doc.AddLine(5, 5, 15, 5, 0, 0);
  doc.AddLine(1, 1, 2, 2, 0, 0);
  doc.AddLine(20, 20, 30, 30, 0, 0);
  auto out = ClipRecordsToRect(&view, 0, 0, 10, 10, 0, 1);
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(out->count(), 2);
  std::vector<double> live;
  for (PrimitiveSpan p : WalkLivePrimitives(doc.records(), doc.used_count()))
    live.push_back(Get(doc.records() + p.index, fields::line::x1));
  // The inner part of the first line, 5 to 10, left with the buffer. Its outer piece starts at 10
  // and was added behind the untouched line, hence 20 before 10.
  EXPECT_EQ(live, (std::vector<double>{20, 10}));
  EXPECT_EQ(doc.undo_count(), 1);
  ASSERT_EQ(doc.UndoStep(), 0);
  live.clear();
  for (PrimitiveSpan p : WalkLivePrimitives(doc.records(), doc.used_count()))
    live.push_back(Get(doc.records() + p.index, fields::line::x1));
  std::sort(live.begin(), live.end());
  EXPECT_EQ(live, (std::vector<double>{1, 5, 20}));
}

TEST_F(WindowCopyTest, FailedMoveLeavesTheDrawingAsItWas) {
  for (int k = 0; k < 5; ++k) doc.AddLine(1 + k, 1, 2 + k, 2, 0, 0);
  doc.AddLine(5, 5, 15, 5, 0, 0);
  doc.Compact();
  // One record more than the used count, so the record behind the last used one is compared as
  // well.
  const std::vector<PrimitiveRecord> before(doc.records(), doc.records() + doc.used_count() + 1);
  ASSERT_TRUE(doc.AllocUndoBuffer(1004));  // room for three deletions only
  doc.SetRecordLimitForTesting(1004);
  EXPECT_FALSE(ClipRecordsToRect(&view, 0, 0, 10, 10, 0, 1).has_value());
  ASSERT_EQ(doc.used_count() + 1, static_cast<int>(before.size()));
  for (std::size_t i = 0; i < before.size(); ++i) {
    PrimitiveRecord expected = before[i];
    // Undo levels age with the step that was opened; the rest is as before.
    EXPECT_EQ(doc.records()[i].type(), expected.type()) << i;
    EXPECT_TRUE(IsLive(doc.records()[i]) || expected.type() == EMARK) << i;
    // The first 16 bytes are not compared whole because undo levels may differ; type and liveness
    // are checked on their own above.
    EXPECT_EQ(std::memcmp(doc.records()[i].bytes + 16, expected.bytes + 16, 48), 0) << i;
  }
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(WindowCopyTest, DrafterRotationClipsAlongTheTurnedWindow) {
  // The window 0..10 x 0..2 of a view turned by 90 degrees is the world strip
  // -2..0 x 0..10.
  view.rotation_on = true;
  view.rotation_deg = 90;
  // A quarter turn takes window point x, y to world -y, x, so this line along world x runs across
  // the window's height of 2 and keeps just -2 to 0.
  doc.AddLine(-5, 1, 5, 1, 0, 0);
  auto out = ClipRecordsToRect(&view, 0, 0, 10, 2, 0, 0);
  ASSERT_TRUE(out.has_value());
  ASSERT_EQ(out->count(), 1);
  // Needs a tolerance, because the cosine of 90 degrees does not come out as exactly zero in
  // floating point.
  EXPECT_NEAR(Get(out->data(), fields::line::x1), -2, 1e-12);
  EXPECT_NEAR(Get(out->data(), fields::line::x2), 0, 1e-12);
}

}  // namespace
}  // namespace document
