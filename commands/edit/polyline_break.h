// Breaking a polyline: places on its segments, and the open polylines a
// break between two places leaves. Line segments run from their first to
// their second point; an arc segment runs counter-clockwise from its start
// angle to its end angle, or the other way when its reversed bit (0x10 of
// the flag byte) is set. Nothing here touches the drawing.
#pragma once

#include <vector>

#include "geometry/primitive_record.h"

namespace commands::edit {

// A place on a polyline: the segment's record offset from the head and how
// far along the segment in the polyline's direction (0 its first end,
// 1 its last).
struct PolylinePlace {
  int member = 0;
  double t = 0;
  bool operator<(const PolylinePlace& o) const {
    return member < o.member || (member == o.member && t < o.t);
  }
  bool operator==(const PolylinePlace& o) const { return member == o.member && t == o.t; }
};

// The place of (x, y) on the segment at `member`: the foot on a line
// segment, kept within it; the polar angle on an arc segment, or the
// segment's nearer end when the angle lies off it (the end at the end angle
// on a tie).
PolylinePlace PlaceOnPolyline(const geometry::PrimitiveRecord* run, int member, double x,
                              double y);
// The point of the drawing at a place.
void PointAtPlace(const geometry::PrimitiveRecord* run, PolylinePlace place, double* x, double* y);

// The polyline (head plus segments, `count` records) from place a to place
// b (a not after b), as a new open plain polyline with the run's attributes.
// With `wrap` the part from b to the run's end and on from its start to a
// is taken instead (a closed polyline opened at the other side). Segments
// that become empty are dropped; no segment left gives an empty result.
std::vector<geometry::PrimitiveRecord> PolylinePart(const geometry::PrimitiveRecord* run,
                                                    int count, PolylinePlace a, PolylinePlace b,
                                                    bool wrap);

// What stays of an open polyline broken between two places (in either
// order): the part before the first and the part after the second, those
// that still have a segment.
std::vector<std::vector<geometry::PrimitiveRecord>> BreakOpenPolyline(
    const geometry::PrimitiveRecord* run, int count, PolylinePlace from, PolylinePlace to);

}  // namespace commands::edit
