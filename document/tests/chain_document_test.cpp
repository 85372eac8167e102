/*
 * Runs chain collection, picking and the adding of records against a real document. A test builds
 * records in memory, adds them to the fixture's document and hands that document to the function
 * under test, then compares the indices, end points and flags that come back. The document takes
 * records only after InitDrawingData has succeeded, so SetUp asserts it. The attribute filter is
 * set without naming a document, so it is shared state that has to be cleared between tests. A
 * small picker and a sink stand in for the view and for the caller that wants to hear of added
 * primitives.
 */
#include "document/chain_document.h"

#include <gtest/gtest.h>

#include <limits>

#include "document/doc_services.h"
#include "document/orvane_doc.h"
#include "document/recording_view.h"
#include "geometry/chain_sort.h"
#include "geometry/tests/chain_fixtures.h"
#include "platform/messages.h"

namespace geometry {
namespace {

using document::COrvaneDoc;
using namespace testing;

class ChainDocument : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(doc_.InitDrawingData(), 1); }
  // Clears the filter after every test, also one that stopped at a failed assertion; a filter left
  // set would hide lines from the searches of the next test.
  void TearDown() override { SetChainAttributeFilter({}); }

  // The index returned is that of the primitive's head; the members of a polyline follow at index
  // + 1 and on.
  int Add(const Records& records) {
    return doc_.AddPrimitive(static_cast<int>(records.size()), records.data());
  }
  int AddLine(double x1, double y1, double x2, double y2, std::uint8_t flag = kFlagSelected) {
    return Add({Line(x1, y1, x2, y2, flag)});
  }
  // Collecting a chain marks records as taken while it runs. A mark left behind would keep that
  // record out of the next search, so every record in use is looked at, not just those of the
  // chain.
  void ExpectNoTakenMarks() {
    for (int i = 0; i < doc_.used_count(); ++i)
      EXPECT_EQ(doc_.RecordAt(i)->flag() & kFlagTaken, 0) << i;
  }

  COrvaneDoc doc_;
};

TEST_F(ChainDocument, FindConnectedInDocumentSkipsWhatCannotJoin) {
  // The hidden, locked, deleted and taken lines all start exactly at the search point. At distance
  // 0 each would beat far_one, so a missing exclusion shows up as a wrong index.
  const int hidden = AddLine(0, 0, 0, 1);
  doc_.RecordAt(hidden)->set_attr(2);
  doc_.layer_table()[2].bytes[document::layer_entry::kFlags] = document::layer_entry::kHidden;
  const int locked = AddLine(0, 0, 0, -1);
  doc_.RecordAt(locked)->set_attr(3);
  doc_.layer_table()[3].bytes[document::layer_entry::kFlags] = document::layer_entry::kLocked;
  const int deleted = AddLine(0, 0, -1, 0);
  doc_.RecordAt(deleted)->set_delundo(1);
  const int taken = AddLine(0, 0, 1, 1, kFlagSelected | kFlagTaken);
  // Its start is 0.5 away, nearer than far_one, so only the missing selection flag can keep it out
  // of the first search.
  const int unselected = AddLine(0.5, 0, 2, 0, 0);
  // The ends lie 3 and 1 away, so the second end is the one that joins. also_far ties with it at
  // 1, and the earlier record has to win.
  const int far_one = AddLine(3, 0, 1, 0);   // 1 away at its end
  const int also_far = AddLine(1, 0, 5, 5);  // as far, later
  Records circle;
  // A circle has no end to join, so it is no candidate although it is selected and close by.
  AddCircle(&circle, 0, 0, 0.5);
  circle[0].set_flag(kFlagSelected);
  Add(circle);
  (void)taken;
  (void)also_far;

  double nx, ny, fx, fy;
  // The limit is inclusive: far_one is exactly 1 away and is found with a limit of 1, while 0.99
  // further down finds nothing.
  EXPECT_EQ(FindConnectedInDocument(doc_, kFlagSelected, 0, 0, &nx, &ny, &fx, &fy, true, 1),
            far_one);
  EXPECT_EQ(nx, 1);  // the nearer end
  EXPECT_EQ(fx, 3);
  // A mask of 0 asks for no flag, so the unselected line at 0.5 now wins over far_one at 1.
  EXPECT_EQ(FindConnectedInDocument(doc_, 0, 0, 0, &nx, &ny, &fx, &fy, true, 1), unselected);
  EXPECT_EQ(FindConnectedInDocument(doc_, kFlagSelected, 0, 0, &nx, &ny, &fx, &fy, true, 0.99),
            -1);
  EXPECT_EQ(nx, 0);  // both points are R when nothing is found
  EXPECT_EQ(fx, 0);

  ChainAttributeFilter filter;
  filter.use_color = true;
  filter.color = 9;
  SetChainAttributeFilter(filter);
  // The filter counts only when the argument before the limit is true. With it no line of color 9
  // is in reach; with false the filter is ignored, though still set, and far_one is back.
  EXPECT_EQ(FindConnectedInDocument(doc_, kFlagSelected, 0, 0, &nx, &ny, &fx, &fy, true, 1), -1);
  EXPECT_EQ(FindConnectedInDocument(doc_, kFlagSelected, 0, 0, &nx, &ny, &fx, &fy, false, 1),
            far_one);
}

TEST_F(ChainDocument, CollectConnectedChainRunsBackThroughTheSeed) {
  const int seed = AddLine(0, 0, 1, 0);
  // Drawn towards the seed, against the seed's own direction, so the collector has to turn lines
  // round to get one continuous run.
  const int right = AddLine(2, 0, 1, 0);
  AddLine(9, 9, 9, 8);
  const int left = AddLine(-1, 0, 0, 0);
  const int unselected = AddLine(2, 0, 3, 0, 0);
  RecordBuffer records;
  std::vector<int> indices;
  int seed_position = -1;
  ASSERT_EQ(CollectConnectedChain(doc_, seed, &records, &indices, 1e-6, false, &seed_position),
            3);
  // The indices stand in the order found: the seed, then what joins its end, then what joins its
  // start. The records stand in the order of the run, here right, seed, left. The two arrays
  // therefore don't match position by position, and seed_position counts in the records.
  EXPECT_EQ(indices, (std::vector<int>{seed, right, left}));
  EXPECT_EQ(seed_position, 1);
  ExpectLine(records[0], 2, 0, 1, 0);
  // The run goes from x = 2 down to x = -1, so the seed, stored from 0 to 1, comes out turned
  // round.
  ExpectLine(records[1], 1, 0, 0, 0);
  ExpectLine(records[2], 0, 0, -1, 0);
  ExpectNoTakenMarks();

  // With every primitive the unselected line joins too.
  ASSERT_EQ(CollectConnectedChain(doc_, seed, &records, &indices, 1e-6, true, &seed_position), 4);
  // The end side is followed as far as it goes, from 1 over 2 to 3, before the start side is
  // tried, so the unselected line comes before left.
  EXPECT_EQ(indices, (std::vector<int>{seed, right, unselected, left}));
  ExpectLine(records[0], 3, 0, 2, 0);
  ExpectNoTakenMarks();
}

TEST_F(ChainDocument, CollectConnectedChainFromPickStartsNearThePick) {
  // One line joins at each end, so the seed is in the middle, at position 1, whichever way the
  // chain runs.
  const int seed = AddLine(0, 0, 1, 0);
  AddLine(2, 0, 1, 0);
  AddLine(-1, 0, 0, 0);
  RecordBuffer records;
  std::vector<int> indices;
  int seed_position = -1;
  // The pick at x = 0.1 is nearer to the seed's start at 0, so the run begins on that side, at x =
  // -1. At 0.9 it is nearer to the end at 1, and the run begins at x = 2.
  ASSERT_EQ(CollectConnectedChainFromPick(doc_, seed, &records, &indices, 1e-6, false,
                                          &seed_position, 0.1, 0),
            3);
  EXPECT_EQ(X1(records[0]), -1);
  EXPECT_EQ(seed_position, 1);
  ASSERT_EQ(CollectConnectedChainFromPick(doc_, seed, &records, &indices, 1e-6, false,
                                          &seed_position, 0.9, 0),
            3);
  EXPECT_EQ(X1(records[0]), 2);
  ExpectNoTakenMarks();
}

TEST_F(ChainDocument, CollectConnectedChainRefusesSomeSeeds) {
  Records circle;
  AddCircle(&circle, 0, 0, 1);
  const int c = Add(circle);
  Records closed;
  AddPolyline(&closed, {{0, 0}, {1, 0}, {1, 1}, {0, 0}}, fields::polyline::kClosed);
  const int p = Add(closed);
  const int point = AddLine(1, 1, 1, 1);
  RecordBuffer records;
  std::vector<int> indices;
  int seed_position;
  // Shapes without a free end, the circle and the closed polyline, give 0. A line without length
  // and an index beyond the records give -1. None of them may leave a taken mark.
  EXPECT_EQ(CollectConnectedChain(doc_, c, &records, &indices, 1, true, &seed_position), 0);
  EXPECT_EQ(CollectConnectedChain(doc_, p, &records, &indices, 1, true, &seed_position), 0);
  EXPECT_EQ(CollectConnectedChain(doc_, point, &records, &indices, 1, true, &seed_position), -1);
  EXPECT_EQ(CollectConnectedChain(doc_, 999, &records, &indices, 1, true, &seed_position), -1);
  ExpectNoTakenMarks();
}

// Reports the offset a test has set, whatever polyline and point it is asked about. Offset 0 is
// the head, not a member, and counts as a miss.
class FakePicker : public PolylineSegmentPicker {
 public:
  int PickPolylineSegment(const PrimitiveRecord* polyline, double x, double y, double* distance,
                          int* offset) override {
    *distance = 0;
    *offset = offset_;
    return offset_ > 0 ? 1 : 0;
  }
  int offset_ = 0;
};

TEST_F(ChainDocument, PickLineOrArcAtNamesTheMember) {
  Records poly;
  AddPolyline(&poly, {{0, 0}, {1, 0}, {1, 0}, {2, 0}});
  const int index = Add(poly);
  FakePicker view;
  // Any value but -1, so that the check after the first case proves the call has written it.
  int curve = 5;
  struct Case {
    int offset, result;
  };
  // Offsets 1 and 3 name members with a length. Member 2 runs from (1, 0) to (1, 0) and is
  // refused, 0 is a miss, and 7 lies beyond the three members.
  const Case cases[] = {{1, index + 1}, {2, -1}, {3, index + 3}, {0, -1}, {7, -1}};
  for (const Case& c : cases) {
    view.offset_ = c.offset;
    EXPECT_EQ(PickLineOrArcAt(view, doc_, index, 0, 0, &curve), c.result) << c.offset;
    EXPECT_EQ(curve, -1);
  }
}

TEST_F(ChainDocument, PickLineOrArcAtPicksCurvesInTheirGeneratedPolyline) {
  Records poly;
  AddPolyline(&poly, {{0, 0}, {1, 1}, {2, 0}});
  poly[0].bytes[16] = 3;  // a cubic B-spline's control polygon
  // Two divisions for each span. Without divisions no polyline can be generated, and there would
  // be nothing to pick.
  poly[0].bytes[19] = 2;
  const int curve_index = Add(poly);
  ASSERT_EQ(doc_.RegenerateCurves(0), 1);
  // Regenerating numbers the pairs from 1, so the only curve here has number 1.
  const int generated = doc_.FindGeneratedPolyline(1, 0);
  ASSERT_GT(generated, curve_index);
  FakePicker view;
  view.offset_ = 1;
  int curve = -5;
  // A pick on the control polygon is looked up in the generated polyline: the result is a member
  // of that polyline, and the control polygon's index comes back through curve. A pick on the
  // generated polyline itself must give the same pair.
  EXPECT_EQ(PickLineOrArcAt(view, doc_, curve_index, 0, 0, &curve), generated + 1);
  EXPECT_EQ(curve, curve_index);
  curve = -5;
  EXPECT_EQ(PickLineOrArcAt(view, doc_, generated, 0, 0, &curve), generated + 1);
  EXPECT_EQ(curve, curve_index);
}

// Keeps the index of each primitive reported, in order, but only the draw mode of the last call.
class RecordingSink : public AddedPrimitiveSink {
 public:
  void PrimitiveAdded(int index, int draw_mode) override {
    added.push_back(index);
    mode = draw_mode;
  }
  std::vector<int> added;
  int mode = -1;
};

// Feeds in a line, a line without length, a polyline with an empty middle member, a text and the
// end mark, and checks which records reach the document and how they were altered.
TEST_F(ChainDocument, AddRecordsToDocumentValidatesEachPrimitive) {
  doc_.current_attributes().color = 7;
  doc_.current_attributes().layer = 4;
  doc_.current_attributes().fillcolor = 253;
  doc_.current_attributes().fillrgb = 0x00123456;
  Records run;
  geometry::testing::AddLine(&run, 0, 0, 1, 0);
  run[0].set_linkno(12);
  geometry::testing::AddLine(&run, 1, 1, 1, 1);                    // dropped
  AddPolyline(&run, {{0, 0}, {1, 0}, {1, 0}, {2, 0}});  // one member dropped
  // Puts a link number on the polyline's first member, so that the 0 expected there afterwards
  // proves it was cleared.
  run[3].set_linkno(4);
  PrimitiveRecord text{};
  text.set_type(OBJ_TEXT);
  text.set_nrec(1);
  run.push_back(text);
  AddEnd(&run);
  RecordingSink sink;
  AddRecordsOptions options;
  options.current_attributes = true;
  options.clear_links = true;
  options.clear_member_links = true;
  options.draw_mode = 3;
  const int used = doc_.used_count();
  // Dropping primitives is no failure: the result is 1 although only two of the four got in.
  ASSERT_EQ(AddRecordsToDocument(doc_, run.data(), static_cast<int>(run.size()), options, &sink,
                                 nullptr),
            1);
  EXPECT_EQ(sink.added, (std::vector<int>{used, used + 1}));
  EXPECT_EQ(sink.mode, 3);
  EXPECT_TRUE(doc_.IsModified());
  // One record for the line and three for the polyline: its head and the two members with a
  // length.
  EXPECT_EQ(doc_.used_count(), used + 4);
  const PrimitiveRecord* line = doc_.RecordAt(used);
  EXPECT_EQ(line->color(), 7);
  EXPECT_EQ(line->layer(), 4);
  EXPECT_EQ(line->linkno(), 0);
  const PrimitiveRecord* head = doc_.RecordAt(used + 1);
  // The head's count has to follow the dropped member, 4 becoming 3; otherwise a walk over the
  // records would step past the next primitive.
  EXPECT_EQ(head->nrec(), 3);
  EXPECT_EQ(head->color(), 7);
  EXPECT_EQ(Get(head, fields::polyline::fillcolor), 253);
  EXPECT_EQ(Get(head, fields::polyline::fillrgb), 0x00123456u);
  EXPECT_EQ(doc_.RecordAt(used + 2)->color(), 7);
  EXPECT_EQ(doc_.RecordAt(used + 2)->linkno(), 0);
  // The end mark lies right behind the last record in use and isn't counted in used_count.
  EXPECT_EQ(doc_.RecordAt(used + 4)->type(), EMARK);
}

// Without a sink of the caller's, new primitives join the open undo step and
// are drawn, or highlighted when selected under "HighLight".
TEST_F(ChainDocument, AddRecordsToDocumentMarksAndDrawsByItself) {
  struct HighlightingApplication : document::ApplicationForDocument {
    bool HighlightSelected() const override { return true; }
  } app;
  // Puts the local application in place for this scope only; app is declared first and so outlives
  // it.
  document::ScopedDocumentApplication scoped(&app);
  document::RecordingDocumentView view;
  doc_.AddView(&view);
  Records run;
  geometry::testing::AddLine(&run, 0, 0, 1, 0);
  geometry::testing::AddLine(&run, 0, 1, 1, 1);
  run[1].set_flag(kFlagSelected);
  AddEnd(&run);
  doc_.BeginUndoStep();
  const int used = doc_.used_count();
  ASSERT_EQ(AddRecordsToDocument(doc_, run.data(), static_cast<int>(run.size()), {}, nullptr,
                                 nullptr),
            1);
  EXPECT_EQ(doc_.RecordAt(used)->creundo(), 1);
  EXPECT_EQ(doc_.RecordAt(used + 1)->creundo(), 1);
  // One call each: the plain line is drawn, the selected one is highlighted instead.
  EXPECT_EQ(view.Count("DrawOrErase"), 1);
  EXPECT_EQ(view.Count("DrawSelected"), 1);
  EXPECT_TRUE(doc_.IsModified());
  // Both lines carry the number of the same step, so a single undo takes both back and the
  // document is empty again.
  doc_.OnEditUndo();
  EXPECT_EQ(doc_.live_count(), 0);
  // The view is a local and is destroyed before the fixture's document, which must not keep a
  // pointer to it.
  doc_.RemoveView(&view);
}

TEST_F(ChainDocument, CalcRecordsExtent2DCoversEveryPrimitiveAndMember) {
  Records run;
  geometry::testing::AddLine(&run, -1, 2, 3, 4);
  AddPolyline(&run, {{0, 0}, {5, -2}, {6, 1}});
  AddEnd(&run);
  double xmin, ymin, xmax, ymax;
  CalcRecordsExtent2D(doc_, run.data(), static_cast<int>(run.size()), &xmin, &ymin, &xmax, &ymax);
  // The line spans -1..3 by 2..4 and the polyline 0..6 by -2..1. The low edge -2 comes from an
  // inner vertex, so the members have to be measured, not just the ends.
  EXPECT_EQ(xmin, -1);
  EXPECT_EQ(ymin, -2);
  EXPECT_EQ(xmax, 6);
  EXPECT_EQ(ymax, 4);
  // Passes the end mark alone. The minima stay above the maxima, which is how a caller can tell an
  // empty result.
  CalcRecordsExtent2D(doc_, run.data() + run.size() - 1, 1, &xmin, &ymin, &xmax, &ymax);
  EXPECT_EQ(xmin, std::numeric_limits<double>::max());  // nothing: the empty box
  EXPECT_EQ(xmax, -std::numeric_limits<double>::max());
}

TEST_F(ChainDocument, AddRecordsToDocumentHandsTheMessageBack) {
  COrvaneDoc no_store;  // no record array: it cannot take a primitive
  Records run;
  geometry::testing::AddLine(&run, 0, 0, 1, 0);
  AddRecordsOptions options;
  options.message_id = 43048;
  std::string message;
  EXPECT_EQ(AddRecordsToDocument(no_store, run.data(), 1, options, nullptr, &message), 0);
  EXPECT_EQ(message, platform::MessageText(43048));
  EXPECT_FALSE(message.empty());

  Records end;
  AddEnd(&end);
  // A run holding only the end mark needs no room, so it succeeds even in this document.
  EXPECT_EQ(AddRecordsToDocument(no_store, end.data(), 1, options, nullptr, &message), 1);
}

TEST_F(ChainDocument, OffsetLinePairTakesTheCurrentAttributes) {
  doc_.current_attributes().color = 5;
  Records array(3);
  AddOffsetLinePair(0, 0, 2, 0, 1, 1, array.data(), doc_);
  // Slot 0 is left as it was; the two lines go into slots 1 and 2, at y = -1 and y = 1 for a
  // distance of 1.
  EXPECT_EQ(array[0].type(), 0);
  EXPECT_EQ(array[1].color(), 5);
  EXPECT_EQ(Y1(array[1]), -1);
  EXPECT_EQ(array[2].color(), 5);
  EXPECT_EQ(Y1(array[2]), 1);
  // With 0 as the argument before the array, a null array is allowed, so nothing may be written
  // through it.
  AddOffsetLinePair(0, 0, 2, 0, 1, 0, nullptr, doc_);
}

}  // namespace
}  // namespace geometry
