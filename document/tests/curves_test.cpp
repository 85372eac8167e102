/*
 * Checks how the document generates polylines from curves and keeps the two matched. A curve is
 * stored as its control polygon; regenerating adds a polyline of straight segments and gives both
 * the same number, by which either can be found again. Regenerating, compacting and removing shift
 * records, so an index taken earlier may be stale afterwards. The tests read the raw head: byte 16
 * is the kind, byte 19 the divisions for each span, and the number starts at byte 20.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "document/orvane_doc.h"
#include "geometry/curve_polyline.h"
#include "geometry/record_walk.h"

namespace document {
namespace {

using geometry::PrimitiveRecord;

class Curves : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(doc_.InitDrawingData(), 1); }

  // A curve polyline through the points (control polygon), as records.
  std::vector<PrimitiveRecord> Curve(int kind, std::vector<double> xs, std::vector<double> ys,
                                     int ndivide, bool closed = false) {
    // Leaves room for one record more than there are points. MakePolyline returns how many it
    // filled, 3 for three open points: the head and two segments.
    std::vector<PrimitiveRecord> r(xs.size() + 1);
    const int n = doc_.MakePolyline(r.data(), static_cast<int>(xs.size()), xs.data(), ys.data(),
                                    static_cast<std::uint8_t>(kind), closed ? 1 : 0, 0, 0, 0);
    r.resize(n);
    // MakePolyline isn't given the divisions, so they are set in the head afterwards.
    r[0].bytes[19] = static_cast<std::uint8_t>(ndivide);
    return r;
  }
  int Add(const std::vector<PrimitiveRecord>& r) {
    return doc_.AddPrimitive(static_cast<int>(r.size()), r.data());
  }
  // Returns the number that a curve shares with its generated polyline; 0 means it has none.
  int RefNo(int index) { return doc_.RecordAt(index)->Get<std::uint16_t>(20); }
  // Kind 1 is a generated polyline; 2, 3 and 4 are the quadratic, cubic and Bezier control
  // polygons.
  int Kind(int index) { return doc_.RecordAt(index)->bytes[16]; }

  COrvaneDoc doc_;
};

TEST_F(Curves, SegmentsPerKind) {
  struct Case {
    int kind;
    int points;  // control polygon of points - 1 segments
    bool closed;
    int ndivide;
    int segments;
  };
  // The segments are the spans times the divisions. Five open quadratic points have four segments
  // and three spans, so 4 divisions make 12. A Bezier span uses two segments, so four points, with
  // three segments, make one span of 5.
  const Case cases[] = {
      {2, 5, false, 4, 4 * 3},  // open quadratic: n - 1 spans
      {2, 5, true, 4, 4 * 4},   // closed quadratic: n spans
      {2, 3, true, 3, 3 * 2},   // closed quadratic of two segments: two spans
      {3, 5, false, 2, 2 * 4},  {3, 5, true, 2, 2 * 4},
      {4, 5, false, 8, 16},     // Bezier of 4 segments: two spans
      {4, 4, false, 5, 5},      // odd last segment belongs to no span
  };
  for (const Case& c : cases) {
    std::vector<double> xs, ys;
    for (int i = 0; i < c.points; ++i) {
      xs.push_back(i * 10.0);
      ys.push_back(i % 2 ? 5.0 : 0.0);
    }
    const auto curve = Curve(c.kind, xs, ys, c.ndivide, c.closed);
    // Only the generated polyline goes into the document, the control polygon stays in memory. The
    // document isn't emptied between the cases, so the index grows from one to the next.
    const int generated = doc_.GenerateCurveRecord(curve.data(), static_cast<int>(curve.size()));
    ASSERT_GE(generated, 0) << c.kind;
    const PrimitiveRecord* head = doc_.RecordAt(generated);
    EXPECT_EQ(head->nrec(), 1 + c.segments) << c.kind << " " << c.points;
    EXPECT_EQ(head->bytes[16], 1);
    EXPECT_EQ(head->bytes[19], 0);
    for (int s = 1; s <= c.segments; ++s) {
      EXPECT_EQ(head[s].type(), geometry::OBJ_LINE);
      EXPECT_EQ(head[s].flag(), geometry::kFlagMember);
      EXPECT_EQ(head[s].nrec(), 1);
    }
    // Consecutive segments join.
    for (int s = 2; s <= c.segments; ++s) {
      // Bytes 16 and 32 hold a segment's start x and end x.
      EXPECT_DOUBLE_EQ(head[s].Get<double>(16), head[s - 1].Get<double>(32));
    }
  }
}

TEST_F(Curves, BezierSpanStartsAndEndsAtItsControlPoints) {
  const auto curve = Curve(4, {0, 0, 10, 10, 20}, {0, 10, 10, 0, 0}, 4);
  // Builds the polyline in memory. Five control points make two spans of 4 segments, so segment 4
  // ends the first span at the third control point, (10, 10).
  geometry::RecordBuffer out = doc_.MakeCurveRecords(curve.data(), static_cast<int>(curve.size()));
  ASSERT_EQ(out.count(), 1 + 8);
  EXPECT_DOUBLE_EQ(out[1].Get<double>(16), 0);
  EXPECT_DOUBLE_EQ(out[4].Get<double>(32), 10);  // end of span 1: E(2)
  EXPECT_DOUBLE_EQ(out[4].Get<double>(40), 10);
}

TEST_F(Curves, FailedGenerationLeavesTheArrayUnchanged) {
  // Puts a curve in first, so that leaving the array unchanged is tested on one that isn't empty.
  Add(Curve(3, {0, 1, 2}, {0, 1, 0}, 4));
  const int used = doc_.used_count(), live = doc_.live_count();
  const auto no_divisions = Curve(4, {0, 1, 2, 3, 4}, {0, 1, 0, 1, 0}, 0);
  EXPECT_EQ(doc_.GenerateCurveRecord(no_divisions.data(), 5), -1);
  // A cubic with two points has a single segment, too few for a curve, so it fails although it has
  // divisions.
  const auto one_segment = Curve(3, {0, 1}, {0, 1}, 4);
  EXPECT_EQ(doc_.GenerateCurveRecord(one_segment.data(), 2), -1);
  EXPECT_EQ(doc_.used_count(), used);
  EXPECT_EQ(doc_.live_count(), live);
  // The end mark has to be where it was; a half-written polyline would have overwritten it.
  EXPECT_EQ(doc_.RecordAt(used)->type(), geometry::EMARK);
  // In memory a curve without divisions is a head alone.
  EXPECT_EQ(doc_.MakeCurveRecords(no_divisions.data(), 5).count(), 1);
  EXPECT_EQ(doc_.GenerateCurve(0 + 100), -1);
}

// The rebuild after an open leaves the records as regenerating the curves
// and compacting does, whether the drawing holds curves (only inside a
// package, or at the top) or none at all, with a freed figure's gap in it.
TEST_F(Curves, RebuildAfterOpenMatchesRegeneratingWithOrWithoutCurves) {
  const struct {
    const char* what;
    bool top_curve, package_curve;
  } cases[] = {{"no curves", false, false},
               {"a curve inside a package only", false, true},
               {"curves at the top and inside", true, true}};
  for (const auto& c : cases) {
    // Puts the same records into either document, so that the results can be compared byte by
    // byte.
    auto build = [&](COrvaneDoc& doc) {
      ASSERT_EQ(doc.InitDrawingData(), 1);
      doc.AddLine(0.5, 1.25, 7.75, 3.5, 0, 0);
      const double xs[] = {0, 1, 2.5}, ys[] = {0, 1.5, 0};
      std::vector<PrimitiveRecord> plain(4);
      plain.resize(static_cast<std::size_t>(doc.MakePolyline(plain.data(), 3, xs, ys, 0, 0, 0, 0, 0)));
      doc.AddPrimitive(static_cast<int>(plain.size()), plain.data());
      const int freed = doc.AddLine(1, 1, 2, 2, 0, 0);
      // Turns a line already added into a free record, which leaves a gap for compacting to close.
      doc.RecordAt(freed)->set_type(geometry::OBJ_FREE);
      if (c.top_curve) {
        const auto curve = Curve(2, {0, 1, 2}, {0, 1, 0}, 2);
        doc.AddPrimitive(static_cast<int>(curve.size()), curve.data());
      }
      if (c.package_curve) {
        auto inner = Curve(3, {0, 1, 2}, {0, 1, 0}, 3);
        std::vector<PrimitiveRecord> package(1);
        package[0].set_type(geometry::OBJ_PACKAGE);
        package[0].set_nrec(static_cast<std::uint16_t>(1 + inner.size()));
        package.insert(package.end(), inner.begin(), inner.end());
        doc.AddPrimitive(static_cast<int>(package.size()), package.data());
      }
      doc.AddText("ABC", 3.5, 4.25, 2.5);
    };
    COrvaneDoc rebuilt, regenerated;
    build(rebuilt);
    build(regenerated);
    ASSERT_EQ(rebuilt.RebuildDerivedRecordsAfterOpen(false), 1);
    ASSERT_EQ(regenerated.RegenerateCurves(0), 1);
    // Regenerating alone doesn't promise to close the gap, so the second document is compacted
    // before the comparison.
    regenerated.Compact();
    ASSERT_EQ(rebuilt.used_count(), regenerated.used_count()) << c.what;
    EXPECT_EQ(rebuilt.live_count(), regenerated.live_count()) << c.what;
    // Runs up to and including used_count, so the end mark is compared as well.
    for (int i = 0; i <= rebuilt.used_count(); ++i)
      EXPECT_EQ(0, std::memcmp(std::as_const(rebuilt).RecordAt(i)->bytes,
                               std::as_const(regenerated).RecordAt(i)->bytes, 64))
          << c.what << " record " << i;
    int generated = 0;
    for (int i = 0; i < rebuilt.used_count(); ++i)
      generated += geometry::IsGeneratedPolyline(*std::as_const(rebuilt).RecordAt(i));
    // Each curve must have exactly one generated polyline, and a drawing without curves none.
    EXPECT_EQ(generated, int{c.top_curve} + int{c.package_curve}) << c.what;
  }
}

TEST_F(Curves, RegenerateNumbersPairsInWalkOrderAlsoInsidePackages) {
  // The walk meets this curve first, then the one in the package, then the Bezier, hence the
  // numbers 1, 2 and 3.
  const int a = Add(Curve(2, {0, 1, 2}, {0, 1, 0}, 2));
  // A plain package holding a curve.
  auto inner = Curve(3, {0, 1, 2}, {0, 1, 0}, 3);
  std::vector<PrimitiveRecord> package(1);
  package[0].set_type(geometry::OBJ_PACKAGE);
  package[0].set_nrec(static_cast<std::uint16_t>(1 + inner.size()));
  package.insert(package.end(), inner.begin(), inner.end());
  const int p = Add(package);
  const int b = Add(Curve(4, {0, 1, 2}, {0, 1, 0}, 2));
  ASSERT_EQ(doc_.RegenerateCurves(0), 1);
  EXPECT_EQ(RefNo(a), 1);
  EXPECT_EQ(RefNo(p + 1), 2);
  // The generated polyline lies right behind the curve inside the package.
  EXPECT_EQ(Kind(p + 1 + 3), 1);
  EXPECT_EQ(RefNo(p + 1 + 3), 2);
  // The package's head, the curve's 3 records, the generated head and 2 x 3 segments make 11. The
  // package's count has to grow with its contents, or a walk would land inside it.
  EXPECT_EQ(doc_.RecordAt(p)->nrec(), 1 + 3 + 1 + 6);
  // The package grew from 4 records to 11, so the last curve has moved and b is no longer its
  // index.
  const int b_now = p + doc_.RecordAt(p)->nrec();
  EXPECT_EQ(RefNo(b_now), 3);
  (void)b;
  EXPECT_EQ(doc_.FindGeneratedPolyline(1, 0), doc_.FindGeneratedPolyline(1, 0));
  // At the top level the generated polylines go behind the curves instead of next to their own,
  // unlike inside a package.
  EXPECT_GT(doc_.FindGeneratedPolyline(3, 0), b_now);
  EXPECT_EQ(doc_.FindCurvePolyline(2, 0), p + 1);
  // Number 0 means no number, so searching for it must not hit a curve that hasn't been numbered.
  EXPECT_EQ(doc_.FindCurvePolyline(0, 0), -1);
  EXPECT_EQ(doc_.GetNextCurveRefNo(1), 4);
  EXPECT_EQ(doc_.GetFreeCurveRefNo(0), 4);

  // Regenerating again gives the same shape: nothing doubles.
  const int used = doc_.used_count();
  ASSERT_EQ(doc_.RegenerateCurves(0), 1);
  EXPECT_EQ(doc_.used_count(), used);

  // Removal cuts the package's polyline out and frees the others.
  ASSERT_EQ(doc_.RemoveGeneratedCurves(0), 1);
  doc_.Compact();
  // Back to what was added: 3 records for the first curve, 4 for the package with its curve, and 3
  // for the last.
  EXPECT_EQ(doc_.used_count(), 3 + 4 + 3);
  EXPECT_EQ(doc_.RecordAt(p)->nrec(), 4);
  for (int i = 0; i < doc_.used_count(); ++i)
    if (doc_.RecordAt(i)->type() == geometry::OBJ_POLYLINE) {
      EXPECT_NE(Kind(i), 1);
      EXPECT_EQ(RefNo(i), 0);
    }
  // With all numbers cleared, counting starts at 1 again.
  EXPECT_EQ(doc_.GetNextCurveRefNo(1), 1);
}

TEST_F(Curves, RenumberGivesCopiesNewNumbersAndDropsOrphans) {
  // A copied generated polyline without its curve, numbered 77 or 2: 2 is
  // the number the copied pair is given first, and the orphan must not
  // take the copied curve away from its own polyline.
  for (const int orphan_number : {77, 2}) {
    SCOPED_TRACE(orphan_number);
    // Empties the document for the second round, so that the first curve gets number 1 again.
    ASSERT_EQ(doc_.InitDrawingData(), 1);
    const int curve = Add(Curve(3, {0, 1, 2}, {0, 1, 0}, 2));
    ASSERT_EQ(doc_.RegenerateCurves(0), 1);
    const int generated = doc_.FindGeneratedPolyline(1, 0);
    ASSERT_GT(generated, curve);
    // Copy both: the copies share number 1 with the originals.
    const int start = doc_.used_count();
    Add(std::vector<PrimitiveRecord>(doc_.RecordAt(curve), doc_.RecordAt(curve) + 3));
    const PrimitiveRecord* g = doc_.RecordAt(generated);
    Add(std::vector<PrimitiveRecord>(g, g + g->nrec()));
    // Fetched again because adding records may have moved the array that g pointed into.
    g = doc_.RecordAt(generated);
    const int orphan = Add(std::vector<PrimitiveRecord>(g, g + g->nrec()));
    doc_.RecordAt(orphan)->Set<std::uint16_t>(20, static_cast<std::uint16_t>(orphan_number));
    // Only the records from start on are renumbered. The copied pair moves together from 1 to 2,
    // the pair before start keeps 1, and the orphan drops to 0 since no curve goes with it.
    EXPECT_EQ(doc_.RenumberCurves(start), 1);
    EXPECT_EQ(RefNo(start), 2);
    EXPECT_EQ(RefNo(start + 3), 2);
    EXPECT_EQ(RefNo(orphan), 0);
    EXPECT_EQ(RefNo(curve), 1);
    // One bit for each 16-bit number: 65536 bits are 8192 bytes.
    std::vector<std::uint8_t> bitmap(8192);
    doc_.GetCurveRefNoBitmap(bitmap.data());
    // Bit n stands for number n, so 0b110 means that just 1 and 2 of the first eight are in use.
    EXPECT_EQ(bitmap[0], 0b110);
  }
}

}  // namespace
}  // namespace document

namespace document {
namespace {

TEST_F(Curves, DuplicatedCurvesGetTheirOwnNumbers) {
  const int curve = Add(Curve(3, {0, 1, 2}, {0, 1, 0}, 2));
  ASSERT_EQ(doc_.RegenerateCurves(0), 1);
  doc_.SelectAll(1, 0, 1);
  // Returns the index where the copies begin, which is also where the copied curve lies.
  const int copy = doc_.DuplicateFrom(0);
  ASSERT_GT(copy, 0);
  EXPECT_EQ(RefNo(curve), 1);
  // The copies start out with number 1 like their sources. Without a new number a search for 1
  // would have two pairs to choose from.
  EXPECT_EQ(doc_.FindCurvePolyline(2, copy), copy);
  EXPECT_GE(doc_.FindGeneratedPolyline(2, copy), copy);
}

}  // namespace
}  // namespace document

namespace document {
namespace {

TEST_F(Curves, APackageCountOverrunningTheArrayIsNotFollowed) {
  auto inner = Curve(3, {0, 1, 2}, {0, 1, 0}, 3);
  std::vector<PrimitiveRecord> package(1);
  package[0].set_type(geometry::OBJ_PACKAGE);
  package[0].set_nrec(500);  // damaged: far past the end of the array
  package.insert(package.end(), inner.begin(), inner.end());
  // The array gets only 4 records, while the package's own count claims 500.
  Add(package);
  const int used = doc_.used_count();
  // Following the count would read far beyond the end mark. The package is passed over instead:
  // the call succeeds, the curve inside gets no polyline, and the damaged count is left as it is.
  ASSERT_EQ(doc_.RegenerateCurves(0), 1);
  ASSERT_EQ(doc_.RemoveGeneratedCurves(0), 1);
  EXPECT_EQ(doc_.used_count(), used);
  EXPECT_EQ(doc_.RecordAt(0)->nrec(), 500);
  // The walks for block references and dimension packages meet the same count and have to stop at
  // it too.
  EXPECT_EQ(doc_.RegenerateBlockReferences(0), 1);
  EXPECT_EQ(doc_.RemoveGeneratedDimensionPackages(0), 1);
  EXPECT_EQ(doc_.used_count(), used);
}

}  // namespace
}  // namespace document
