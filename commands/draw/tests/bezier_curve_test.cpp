// The Bezier control list and the curve polyline it is stored as.
#include <gtest/gtest.h>

#include <cmath>

#include "commands/draw/bezier_curve.h"
#include "document/orvane_doc.h"
#include "geometry/curve_polyline.h"
#include "geometry/record_buffer.h"

namespace commands::draw {
namespace {

namespace line = geometry::fields::line;
namespace poly = geometry::fields::polyline;

void ExpectPoint(Point2d p, double x, double y) {
  EXPECT_DOUBLE_EQ(p.x, x);
  EXPECT_DOUBLE_EQ(p.y, y);
}

// The lines of a stored curve carry flag 8. Their ends are compared in order, because a line leads
// either from a point to its handle or from a handle to its point.
void ExpectLine(const geometry::PrimitiveRecord& r, Point2d a, Point2d b) {
  EXPECT_EQ(r.type(), geometry::OBJ_LINE);
  EXPECT_EQ(r.flag(), 8);
  EXPECT_DOUBLE_EQ(geometry::Get(&r, line::x1), a.x);
  EXPECT_DOUBLE_EQ(geometry::Get(&r, line::y1), a.y);
  EXPECT_DOUBLE_EQ(geometry::Get(&r, line::x2), b.x);
  EXPECT_DOUBLE_EQ(geometry::Get(&r, line::y2), b.y);
}

// The entries run point, handle, and then incoming control point, point, handle for further
// points, so n points take 3n - 1. The incoming one is the handle mirrored in its point: 2 * (40,
// 10) - (40, 20) = (40, 0).
TEST(BezierControlPoints, HandlesMirrorAndPointsComeOff) {
  BezierControlPoints list;
  EXPECT_TRUE(list.AddPoint({0, 0}, {0, 5}));
  EXPECT_EQ(list.entry_count(), 2);
  EXPECT_TRUE(list.AddPoint({20, 0}, {30, 0}));  // handle at P + (10, 0)
  EXPECT_TRUE(list.AddPoint({40, 10}, {40, 20}));
  ASSERT_EQ(list.entry_count(), 3 * 3 - 1);
  EXPECT_EQ(list.point_count(), 3);
  ExpectPoint(list.entries()[2], 10, 0);  // the incoming control point at P - (10, 0)
  ExpectPoint(list.entries()[5], 40, 0);
  ExpectPoint(list.first_handle(), 0, 5);
  ExpectPoint(list.last_point(), 40, 10);
  ExpectPoint(list.last_handle(), 40, 20);

  // A coordinate that is not finite, in the point or in the handle, is refused and leaves the list
  // unchanged.
  EXPECT_FALSE(list.AddPoint({NAN, 0}, {1, 1}));
  EXPECT_FALSE(list.AddPoint({1, 1}, {INFINITY, 0}));
  EXPECT_EQ(list.entry_count(), 8);

  // Three entries come off at a time, but two for the first point, which has no incoming control
  // point: 8, 5, 2, 0.
  EXPECT_TRUE(list.RemoveLastPoint());
  EXPECT_EQ(list.entry_count(), 5);
  EXPECT_TRUE(list.RemoveLastPoint());
  EXPECT_EQ(list.entry_count(), 2);
  EXPECT_TRUE(list.RemoveLastPoint());
  EXPECT_EQ(list.entry_count(), 0);
  EXPECT_FALSE(list.RemoveLastPoint());
}

// Until a handle is given, the three entries of the pending span coincide at the pointer. With
// one, the incoming entry is mirrored: 2 * (10, 10) - (12, 13) = (8, 7).
TEST(BezierControlPoints, PendingSpanFollowsThePointer) {
  const std::vector<Point2d> before_handle = PendingBezierEntries({7, 8});
  ASSERT_EQ(before_handle.size(), 3u);
  for (Point2d p : before_handle) ExpectPoint(p, 7, 8);
  const std::vector<Point2d> with_point = PendingBezierEntries({10, 10}, {12, 13});
  ExpectPoint(with_point[0], 8, 7);
  ExpectPoint(with_point[1], 10, 10);
  ExpectPoint(with_point[2], 12, 13);
}

// A span is stored as two lines, start point to its handle and incoming control point to end
// point. Closing adds a span back to (0, 0), whose incoming control point is the first handle (0,
// 10) mirrored to (0, -10). The drawing's fill attributes reach the closed curve, while the open
// one gets a fill colour of 0.
TEST(BezierCurveRecords, OpenAndClosedCurves) {
  document::COrvaneDoc doc;
  doc.current_attributes().color = 5;
  doc.current_attributes().fillcolor = 253;
  doc.current_attributes().fillrgb = 0x123456;
  BezierControlPoints list;
  list.AddPoint({0, 0}, {0, 10});
  EXPECT_TRUE(BezierCurveRecords(&doc, list.entries(), list.first_handle(), false, 8).empty());
  list.AddPoint({20, 0}, {30, 0});

  const auto open = BezierCurveRecords(&doc, list.entries(), list.first_handle(), false, 8);
  ASSERT_EQ(open.size(), 3u);
  EXPECT_EQ(open[0].type(), geometry::OBJ_POLYLINE);
  EXPECT_EQ(open[0].nrec(), 3);
  EXPECT_EQ(open[0].color(), 5);
  EXPECT_EQ(geometry::Get(&open[0], poly::polyid), geometry::kPolyBezier);
  EXPECT_EQ(geometry::Get(&open[0], poly::ndivide), 8);
  EXPECT_EQ(geometry::Get(&open[0], poly::polyflag), 0);
  EXPECT_EQ(geometry::Get(&open[0], poly::fillcolor), 0);
  ExpectLine(open[1], {0, 0}, {0, 10});
  ExpectLine(open[2], {10, 0}, {20, 0});
  EXPECT_EQ(open[2].color(), 5);

  const auto closed = BezierCurveRecords(&doc, list.entries(), list.first_handle(), true, 8);
  ASSERT_EQ(closed.size(), 5u);
  EXPECT_EQ(closed[0].nrec(), 5);
  EXPECT_EQ(geometry::Get(&closed[0], poly::polyflag) & poly::kClosed, poly::kClosed);
  EXPECT_EQ(geometry::Get(&closed[0], poly::fillcolor), 253);
  EXPECT_EQ(geometry::Get(&closed[0], poly::fillrgb), 0x123456u);
  ExpectLine(closed[3], {20, 0}, {30, 0});
  ExpectLine(closed[4], {0, -10}, {0, 0});

  // The stored curve is what the generator reads: one span of 8 lines.
  geometry::RecordBuffer generated;
  ASSERT_EQ(geometry::MakeCurveRecords(open.data(), 3, &generated), 9);
  EXPECT_EQ(geometry::Get(&generated[0], poly::polyid), geometry::kPolyGenerated);
  EXPECT_DOUBLE_EQ(geometry::Get(&generated[8], line::x2), 20);

  // With the pending span the preview has one span more.
  std::vector<Point2d> preview = list.entries();
  // Three more entries make 8, which is three points and two spans: 1 + 2 * 2 = 5 records.
  for (Point2d p : PendingBezierEntries({40, 5})) preview.push_back(p);
  EXPECT_EQ(BezierCurveRecords(&doc, preview, list.first_handle(), false, 8).size(), 5u);
}

// The capacity goes up in thousands so that at least ten records stay free: 990 + 10 still fits in
// 1000, 991 + 10 does not.
TEST(BezierCurveRecords, BuffersGrowByAThousandBeforeTheyRunShort) {
  const struct {
    int capacity, needed, grown;
  } cases[] = {{1000, 0, 1000}, {1000, 990, 1000}, {1000, 991, 2000}, {1000, 2500, 3000}};
  for (const auto& c : cases)
    EXPECT_EQ(GrownBufferCapacity(c.capacity, c.needed), c.grown) << c.needed;
}

}  // namespace
}  // namespace commands::draw
