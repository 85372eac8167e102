/*
 * Keeps the points of a growing Bezier curve in one flat list and turns that list into polyline
 * records. The first point adds two entries and each later one three, so index 3k holds a point,
 * with its outgoing handle after it and, from the second point on, its incoming handle before it.
 * Adding, removing and record building all rely on this layout. Pending entries have the same
 * shape as those of AddPoint, so a preview list is read just like a finished one.
 */
#include "commands/draw/bezier_curve.h"

#include <cmath>
#include <cstdint>

#include "commands/draw/draw_kit.h"
#include "document/orvane_doc.h"
#include "geometry/curve_polyline.h"

namespace commands::draw {
namespace {

namespace f = geometry::fields::polyline;
using geometry::Set;

constexpr std::uint8_t kMemberFlag = 8;

bool Finite(Point2d p) { return std::isfinite(p.x) && std::isfinite(p.y); }

Point2d Mirror(Point2d point, Point2d handle) {
  return {2 * point.x - handle.x, 2 * point.y - handle.y};
}

}  // namespace

bool BezierControlPoints::AddPoint(Point2d point, Point2d handle) {
  if (!Finite(point) || !Finite(handle)) return false;
  if (!entries_.empty()) entries_.push_back(Mirror(point, handle));
  entries_.push_back(point);
  entries_.push_back(handle);
  return true;
}

bool BezierControlPoints::RemoveLastPoint() {
  if (entries_.empty()) return false;
  // Eight entries go back to five and five to two; the first point has no incoming handle, so its
  // two entries go together.
  entries_.resize(entries_.size() <= 2 ? 0 : entries_.size() - 3);
  return true;
}

Point2d BezierControlPoints::first_handle() const {
  if (entries_.size() < 2) return {};
  return {entries_[1].x - entries_[0].x, entries_[1].y - entries_[0].y};
}

Point2d BezierControlPoints::last_point() const {
  return entries_.size() < 2 ? Point2d{} : entries_[entries_.size() - 2];
}

Point2d BezierControlPoints::last_handle() const {
  return entries_.empty() ? Point2d{} : entries_.back();
}

std::vector<Point2d> PendingBezierEntries(Point2d cursor) { return {cursor, cursor, cursor}; }

std::vector<Point2d> PendingBezierEntries(Point2d point, Point2d cursor) {
  return {Mirror(point, cursor), point, cursor};
}

std::vector<geometry::PrimitiveRecord> BezierCurveRecords(const document::COrvaneDoc* doc,
                                                          const std::vector<Point2d>& entries,
                                                          Point2d first_handle, bool closed,
                                                          int ndivide) {
  std::vector<geometry::PrimitiveRecord> records;
  const int count = static_cast<int>(entries.size());
  if (count < 5) return records;
  // Eight entries, that is three points, give two spans; closed, they make 1 + 4 + 2 = 7 records.
  const int spans = (count - 2) / 3;
  const int total = 1 + 2 * spans + (closed ? 2 : 0);
  if (total > 0xFFFF) return records;
  records.resize(static_cast<std::size_t>(total));
  geometry::PrimitiveRecord& head = records[0];
  head.Clear();
  if (doc) doc->GetCurrentAttributes(&head);
  head.set_type(geometry::OBJ_POLYLINE);
  head.set_nrec(static_cast<std::uint16_t>(total));
  Set(&head, f::polyid, geometry::kPolyBezier);
  Set(&head, f::ndivide, static_cast<std::uint8_t>(ndivide < 0 ? 0 : ndivide > 255 ? 255 : ndivide));
  int r = 1;
  // The first span takes entries 0-1 and 2-3: the start with its outgoing handle, then the
  // incoming handle with the end.
  for (int k = 1; k <= spans; ++k) {
    records[r++] = CurrentLineRecord(doc, entries[3 * (k - 1)], entries[3 * (k - 1) + 1], kMemberFlag);
    records[r++] = CurrentLineRecord(doc, entries[3 * k - 1], entries[3 * k], kMemberFlag);
  }
  if (closed) {
    const Point2d p0 = entries[0];
    const int last = 3 * spans;  // index of the last point given
    // The closing span runs from the last point back to P0, whose incoming handle is H0 mirrored:
    // P0 at (0, 0) and H0 at (2, 1) give (-2, -1).
    records[r++] = CurrentLineRecord(doc, entries[last], entries[last + 1], kMemberFlag);
    records[r++] = CurrentLineRecord(
        doc, {p0.x - first_handle.x, p0.y - first_handle.y}, p0, kMemberFlag);
    Set(&head, f::polyflag, f::kClosed);
    if (doc) {
      const auto& current = doc->current_attributes();
      Set(&head, f::fillcolor, current.fillcolor);
      if (current.fillcolor == 253) Set(&head, f::fillrgb, current.fillrgb);
    }
  }
  return records;
}

// A capacity of 1000 is kept for 990 entries and becomes 2000 for 991.
int GrownBufferCapacity(int capacity, int needed) {
  while (capacity - needed < 10) capacity += 1000;
  return capacity;
}

}  // namespace commands::draw
