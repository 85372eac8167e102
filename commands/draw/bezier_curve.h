// The control points of a Bezier curve drawn point by point and the curve
// polyline (kind 4) that stores them. Each point comes with a handle; the
// incoming handle is its mirror image, so the curve passes smoothly through
// every point.
#pragma once

#include <vector>

#include "command/input_request.h"
#include "geometry/primitive_record.h"

namespace document {
class COrvaneDoc;
}

namespace commands::draw {

using command::Point2d;

// The list P0, H0, then (2Pk - Hk), Pk, Hk for every further point: n points
// give 3n - 1 entries and n - 1 cubic spans.
class BezierControlPoints {
 public:
  // Adds a point with its handle; false (nothing changed) when either is
  // not finite.
  bool AddPoint(Point2d point, Point2d handle);
  // Takes the last point with its handles away (the first point empties the
  // list); false when the list is empty.
  bool RemoveLastPoint();
  void Clear() { entries_.clear(); }

  const std::vector<Point2d>& entries() const { return entries_; }
  int entry_count() const { return static_cast<int>(entries_.size()); }
  int point_count() const { return entries_.empty() ? 0 : (entry_count() + 1) / 3; }
  // H0 - P0: closes the curve with the mirror of the first handle.
  Point2d first_handle() const;
  // The last point given and its handle.
  Point2d last_point() const;
  Point2d last_handle() const;

 private:
  std::vector<Point2d> entries_;
};

// The three entries the span under construction adds while the pointer is
// at `cursor`: before the handle is given, the span runs to the cursor
// (cursor three times); with the point P given, it ends at P with the
// handle the cursor gives (2P - cursor, P, cursor).
std::vector<Point2d> PendingBezierEntries(Point2d cursor);
std::vector<Point2d> PendingBezierEntries(Point2d point, Point2d cursor);

// The curve polyline of the entries (at least two, as the list holds them,
// optionally followed by pending ones): the head (current attributes of the
// drawing, polyid 4, ndivide), then two line members per span and, when
// closed, the pair (Plast, Hlast) and (P0 - first handle, P0) with the
// closed bit and the drawing's fill. Empty with fewer than 5 entries
// (one span), or more records than a head counts.
std::vector<geometry::PrimitiveRecord> BezierCurveRecords(const document::COrvaneDoc* doc,
                                                          const std::vector<Point2d>& entries,
                                                          Point2d first_handle, bool closed,
                                                          int ndivide);

// Capacity of a growing buffer that must hold `needed` entries: grown by
// 1000 whenever fewer than 10 free entries would remain.
int GrownBufferCapacity(int capacity, int needed);

}  // namespace commands::draw
