/*
 * These tests damage drawing records on purpose, run the document's repair pass over them and read
 * the result back from the same slots. Records are addressed by index, and a compound record spans
 * nrec consecutive slots, so most checks look at a type together with a count. Repair works in
 * place: a rejected record turns into OBJ_FREE, and records outside the damaged compound keep
 * their index. CleanPackage and MoveRecords are also called directly, to check how slots shift
 * inside the array.
 */
#include <gtest/gtest.h>

#include <string>

#include "document/orvane_doc.h"
#include "document/tests/doc_fakes.h"

namespace document {
namespace {

using namespace geometry;

class ValidateTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(doc.InitDrawingData(), 1); }

  // Builds the text in a local buffer of eight records, so the string must be short. The final
  // count is read from the head only after StoreTextString has run. The height is set to a nonzero
  // value because a text of height 0 is freed by validation.
  int AddText(const std::string& s) {
    PrimitiveRecord t[8]{};
    t[0].set_type(OBJ_TEXT);
    doc.GetCurrentAttributes(t);
    StoreTextString(t, s);
    Set(t, fields::text::takasa, 3.0);
    return doc.AddPrimitive(t[0].nrec(), t);
  }
  // Tests keep indices and look the record up again for each access, so no pointer is held across
  // calls that add records.
  PrimitiveRecord* At(int i) { return doc.RecordAt(i); }

  // Members are built in this order and destroyed in reverse: app exists before scoped takes its
  // address, and doc goes away first.
  FakeApplication app;
  ScopedDocumentApplication scoped{&app};
  COrvaneDoc doc;
};

TEST_F(ValidateTest, AlwaysRepairsGridAndLineTypesAndWithMaskOneOnlyLines) {
  // One axis is zero and the other negative; both must come back as 1000.
  doc.set_grid_spacing(0, -5);
  doc.ltype_table()[3].Set<std::uint16_t>(6, 0);
  doc.ltype_table()[3].Set<std::int16_t>(2, 4);
  doc.ltype_table()[3].Set<std::uint16_t>(4, 7);
  // Start and end are both (1,1), so the line has no length and is freed.
  const int dot = doc.AddLine(1, 1, 1, 1, 0, 0);
  const int circle = doc.AddCircle(0, 0, -1, 0, 0);
  doc.ValidateRecords(kValidateLines);
  EXPECT_EQ(doc.grid_x(), 1000);
  EXPECT_EQ(doc.grid_y(), 1000);
  EXPECT_EQ(doc.ltype_table()[3].Get<std::int16_t>(2), 0);
  EXPECT_EQ(doc.ltype_table()[3].Get<std::uint16_t>(4), 0);
  EXPECT_EQ(At(dot)->type(), OBJ_FREE);
  EXPECT_EQ(At(circle)->type(), OBJ_CIRCLE);  // not looked at
  // A mask of 0 does not mean "nothing": this pass also covers circles and frees the one with
  // radius -1.
  doc.ValidateRecords(0);
  EXPECT_EQ(At(circle)->type(), OBJ_FREE);
}

TEST_F(ValidateTest, ArcsCirclesAndAttributes) {
  const int circle = doc.AddCircle(0, 0, 2, 0, 0);
  // Equal angles on a circle are widened to the full turn 0 to 360, while the arc from 30 to 30
  // below is freed.
  Set(At(circle), fields::circle::sdeg, 45.0);
  Set(At(circle), fields::circle::edeg, 45.0);
  At(circle)->set_flag(kFlagMember | kFlagReversed);
  At(circle)->set_color(0);
  At(circle)->set_attr(0);
  At(circle)->set_ltype(40);
  At(circle)->set_width(17);
  // Angles are brought into one turn: -90 + 360 = 270 and 400 - 360 = 40.
  const int arc = doc.AddArc(0, 0, 1, -90, 400, 0, 0);
  const int flat = doc.AddArc(0, 0, 1, 30, 30, 0, 0);
  const int stray = doc.AddCircle(0, 0, 1, 0, 0);
  // A circle takes two slots. Overwriting the second one must not cost the circle; its CMARK is
  // put back.
  doc.RecordAt(stray + 1)->set_type(OBJ_LINE);
  doc.ValidateRecords(0);
  EXPECT_EQ(Get(At(circle), fields::circle::sdeg), 0);
  EXPECT_EQ(Get(At(circle), fields::circle::edeg), 360);
  EXPECT_EQ(At(circle)->flag(), 0);
  EXPECT_EQ(At(circle)->layer(), 255);
  EXPECT_EQ(At(circle)->color(), 1);
  EXPECT_EQ(At(circle)->ltype(), 1);
  EXPECT_EQ(At(circle)->width(), 1);
  EXPECT_EQ(Get(At(arc), fields::circle::sdeg), 270);
  EXPECT_EQ(Get(At(arc), fields::circle::edeg), 40);
  EXPECT_EQ(At(flat)->type(), OBJ_FREE);
  EXPECT_EQ(At(stray + 1)->type(), CMARK);
}

TEST_F(ValidateTest, Texts) {
  struct Case {
    std::string text;
    double slant, rotation;
    bool kept;
    double slant_after, rotation_after;
  } cases[] = {
      {"AB", 80, 360, true, 0, 0},   {"AB", 70, -90, true, 70, 270},
      {"AB", 290, 0, true, 290, 0},  {"\x81\x40\x81\x40", 0, 0, false, 0, 0},
      {"  ", 0, 0, false, 0, 0},     {"\x81\x40x", 0, 0, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const int t = AddText(c.text);
    Set(At(t), fields::text::katamuki, c.slant);
    Set(At(t), fields::text::kaiten, c.rotation);
    // The second argument is where the pass starts, not the only record checked: the call after
    // the loop starts at no_height and also frees short_count behind it.
    doc.ValidateRecords(kValidateTexts, t);
    EXPECT_EQ(At(t)->type() == OBJ_TEXT, c.kept);
    if (!c.kept) continue;
    EXPECT_EQ(Get(At(t), fields::text::katamuki), c.slant_after);
    EXPECT_EQ(Get(At(t), fields::text::kaiten), c.rotation_after);
  }
  const int no_height = AddText("A");
  Set(At(no_height), fields::text::takasa, 0.0);
  const int short_count = AddText("A");
  At(short_count)->set_nrec(3);
  doc.ValidateRecords(kValidateTexts, no_height);
  EXPECT_EQ(At(no_height)->type(), OBJ_FREE);
  EXPECT_EQ(At(short_count)->type(), OBJ_FREE);
}

TEST_F(ValidateTest, PolylinesLoseBadSegmentsAndOrientTheirArcs) {
  // Head, a line (0,0)-(1,0), an arc of centre (1,1) radius 1 from 270 to
  // 0 stored reversed, a line (2,1)-(2,3).
  PrimitiveRecord p[6]{};
  doc.GetCurrentAttributes(p);
  p[0].set_type(OBJ_POLYLINE);
  p[0].set_nrec(5);
  p[1].set_type(OBJ_LINE);
  p[1].set_nrec(1);
  Set(p + 1, fields::line::x2, 1.0);
  p[2].set_type(OBJ_ARC);
  p[2].set_nrec(2);
  // The arc runs from (1,0) at 270 degrees to (2,1) at 360. The line before it ends at (1,0), so
  // the arc already fits in its natural direction and the reversed flag must be cleared.
  p[2].set_flag(kFlagReversed);
  Set(p + 2, fields::circle::x, 1.0);
  Set(p + 2, fields::circle::y, 1.0);
  Set(p + 2, fields::circle::r, 1.0);
  Set(p + 2, fields::circle::sdeg, 270.0);
  Set(p + 2, fields::circle::edeg, 360.0);
  p[3].set_type(CMARK);
  p[4].set_type(OBJ_LINE);
  p[4].set_nrec(1);
  Set(p + 4, fields::line::x1, 2.0);
  Set(p + 4, fields::line::y1, 1.0);
  Set(p + 4, fields::line::x2, 2.0);
  Set(p + 4, fields::line::y2, 3.0);
  const int good = doc.AddPrimitive(5, p);
  doc.ValidateRecords(kValidatePolylines, good);
  EXPECT_EQ(At(good)->nrec(), 5);
  EXPECT_EQ(At(good + 2)->flag() & kFlagReversed, 0);
  EXPECT_NE(At(good + 1)->flag() & kFlagMember, 0);

  // A polyline whose only segment is an arc without continuation record.
  PrimitiveRecord q[3]{};
  q[0].set_type(OBJ_POLYLINE);
  q[0].set_nrec(3);
  // The copied arc still has a count of 2, but the slot after it holds a line instead of a CMARK.
  // Only the arc is dropped, so the head count falls from 3 to 2 and the spare slot at the end
  // becomes free.
  q[1] = p[2];
  q[2].set_type(OBJ_LINE);  // not a continuation record
  q[2].set_nrec(1);
  q[2].set_flag(0);
  Set(q + 2, fields::line::x2, 5.0);
  const int bad = doc.AddPrimitive(3, q);
  const int after = doc.AddLine(0, 0, 9, 9, 0, 0);
  doc.ValidateRecords(kValidatePolylines, bad);
  EXPECT_EQ(At(bad)->type(), OBJ_POLYLINE);  // the line segment stays
  EXPECT_EQ(At(bad)->nrec(), 2);
  EXPECT_EQ(At(bad + 2)->type(), OBJ_FREE);
  EXPECT_EQ(At(after)->type(), OBJ_LINE);

  q[2] = p[2];
  q[2].set_nrec(1);
  q[0].set_nrec(2);
  // The head claims two slots, yet the arc alone needs two after it. No segment survives, so the
  // head itself is freed and its count becomes 1.
  const int gone = doc.AddPrimitive(2, q);
  doc.ValidateRecords(kValidatePolylines, gone);
  EXPECT_EQ(At(gone)->type(), OBJ_FREE);
  EXPECT_EQ(At(gone)->nrec(), 1);
}

TEST_F(ValidateTest, PackagesAndRectItemsAndHooks) {
  PrimitiveRecord pack[5]{};
  pack[0].set_type(OBJ_PACKAGE);
  pack[0].set_nrec(5);
  pack[1].set_type(OBJ_POINT);
  pack[1].set_nrec(1);
  pack[2].set_type(OBJ_FREE);
  pack[2].set_nrec(1);
  pack[3].set_type(OBJ2_DIML);
  pack[4].set_type(OBJ_POINT);
  pack[4].set_nrec(1);
  const int p = doc.AddPrimitive(5, pack);
  // The result is the number of slots removed, here the free record and the stray OBJ2_DIML. The
  // count drops from 5 to 3 and the last point moves from p + 4 to p + 2.
  EXPECT_EQ(doc.CleanPackage(p), 2);
  EXPECT_EQ(At(p)->nrec(), 3);
  EXPECT_EQ(At(p + 2)->type(), OBJ_POINT);
  EXPECT_EQ(At(p + 3)->type(), OBJ_FREE);

  // A stray record inside a nested package shortens both packages.
  PrimitiveRecord nest[6]{};
  nest[0].set_type(OBJ_PACKAGE);
  nest[0].set_nrec(6);
  nest[1].set_type(OBJ_PACKAGE);
  nest[1].set_nrec(4);
  nest[2].set_type(OBJ_POINT);
  nest[2].set_nrec(1);
  // The point before this record is complete with one slot, so the CMARK belongs to nothing.
  // Removing it takes the inner count from 4 to 3 and the outer from 6 to 5, and the last point
  // moves down one slot.
  nest[3].set_type(CMARK);
  nest[4].set_type(OBJ_POINT);
  nest[4].set_nrec(1);
  nest[5].set_type(OBJ_POINT);
  nest[5].set_nrec(1);
  const int outer = doc.AddPrimitive(6, nest);
  EXPECT_EQ(doc.CleanPackage(outer), 1);
  EXPECT_EQ(At(outer)->nrec(), 5);
  EXPECT_EQ(At(outer + 1)->nrec(), 3);
  EXPECT_EQ(At(outer + 4)->type(), OBJ_POINT);
  EXPECT_EQ(At(outer + 5)->type(), OBJ_FREE);

  const int item = doc.AddRectItem(0, 0, 0, 5, 1);
  int image_updates = 0;
  // The hook captures a local by reference, so it may only be called while this test body runs.
  doc.validation_hooks().update_image_size = [&](COrvaneDoc&, int) { ++image_updates; };
  // Reporting 0 records for the block makes the reference to it worthless, and validation frees
  // it.
  doc.validation_hooks().block_record_count = [](const COrvaneDoc&, const PrimitiveRecord&) {
    return 0;
  };
  PrimitiveRecord refs[2]{};
  refs[0].set_type(OBJ_BLOCK);
  refs[0].set_nrec(2);
  refs[1].set_type(CMARK);
  const int block = doc.AddPrimitive(2, refs);
  refs[0].set_type(OBJ_IMAGE);
  doc.AddPrimitive(2, refs);
  doc.ValidateRecords(0, item);
  EXPECT_EQ(At(item)->type(), OBJ_FREE);
  EXPECT_EQ(At(block)->type(), OBJ_FREE);
  EXPECT_EQ(image_updates, 1);
}

TEST_F(ValidateTest, CountsRunningPastTheArrayOrTheCompoundAreFreed) {
  const int line = doc.AddLine(0, 0, 1, 1, 0, 0);
  PrimitiveRecord pack[3]{};
  pack[0].set_type(OBJ_PACKAGE);
  pack[0].set_nrec(3);
  pack[1].set_type(OBJ_TEXT);
  pack[1].set_nrec(9);  // runs past the package
  pack[2].set_type(OBJ_POINT);
  pack[2].set_nrec(1);
  const int p = doc.AddPrimitive(3, pack);
  const int last = doc.AddLine(0, 0, 2, 2, 0, 0);
  At(last)->set_nrec(50);
  // The mask asks for lines only, yet the text with the bad count is freed too: count checks do
  // not depend on the mask.
  doc.ValidateRecords(kValidateLines);
  EXPECT_EQ(At(line)->type(), OBJ_LINE);
  EXPECT_EQ(At(p + 1)->type(), OBJ_FREE);
  // The count is reset to 1 so that stepping by nrec lands on the next slot.
  EXPECT_EQ(At(p + 1)->nrec(), 1);
  EXPECT_EQ(At(last)->type(), OBJ_FREE);
  EXPECT_EQ(At(last)->nrec(), 1);
}

TEST_F(ValidateTest, BlockDefinitionsGetTheirExtents) {
  BlockTable& table = doc.block_table();
  table.set_count(2);
  PrimitiveRecord run[3]{};
  doc.MakeLine(run, -1, 0, 2, 3, 0, 0);
  run[1].set_type(OBJ_PACKAGE);
  run[1].set_nrec(2);
  // Nonzero values are planted in the package head at offsets 16 and 20; validating the block must
  // clear both.
  run[1].bytes[16] = 1;
  run[1].Set<std::uint16_t>(20, 9);
  doc.MakePoint(run + 2, 5, 1, 0, 0);
  ASSERT_TRUE(table.records(0)->Append(run, 3));
  ASSERT_TRUE(table.records(0)->AppendEndMarker());
  // The stored count is 3: the end marker appended above is not included.
  le::Store<std::int32_t>(table.entry(0)->bytes + 36, 3);
  doc.ValidateRecords(kValidateBlocks);
  const std::uint8_t* e = table.entry(0)->bytes;
  // The line from (-1,0) to (2,3) gives xmin and ymax, and the point (5,1) inside the package
  // gives xmax, so package members count towards the extents.
  EXPECT_EQ(le::Load<double>(e + 136), -1);  // xmin
  EXPECT_EQ(le::Load<double>(e + 112), 5);   // xmax
  EXPECT_EQ(le::Load<double>(e + 120), 3);   // ymax
  EXPECT_EQ((*table.records(0))[1].bytes[16], 0);
  EXPECT_EQ((*table.records(0))[1].Get<std::uint16_t>(20), 0);
  // Entry 1 never received a record, so it gets default extents, with y from -1 to 1.
  const std::uint8_t* empty = table.entry(1)->bytes;
  EXPECT_EQ(le::Load<double>(empty + 144), -1);  // ymin
  EXPECT_EQ(le::Load<double>(empty + 120), 1);   // ymax
  EXPECT_EQ(doc.block_extents_valid(), 1);
}

TEST_F(ValidateTest, MoveRecords) {
  doc.AddLine(0, 0, 1, 1, 0, 0);
  doc.AddLine(0, 0, 2, 2, 0, 0);
  ASSERT_EQ(doc.ResizePrimitiveArray(3), 1);  // two lines and the end marker
  // first = target succeeds even with a full array.
  EXPECT_EQ(doc.MoveRecords(0, 3, 0), 1);
  // Moving up to slot 2 would need more than the three slots available, so the call returns 0 and
  // leaves the records as they were.
  EXPECT_EQ(doc.MoveRecords(0, 2, 2), 0);
  EXPECT_EQ(Get(At(1), fields::line::x2), 2);
  // Moving down needs no extra room: the second line overwrites the first and the end marker
  // follows it to slot 1.
  EXPECT_EQ(doc.MoveRecords(1, 2, 0), 1);
  EXPECT_EQ(Get(At(0), fields::line::x2), 2);
  EXPECT_EQ(At(1)->type(), EMARK);
}

}  // namespace
}  // namespace document
