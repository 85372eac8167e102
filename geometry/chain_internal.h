// Private helpers of the chain sources: element geometry read straight from
// records, without validating them.
#pragma once

#include <cmath>
#include <cstdint>

#include "geometry/angles.h"
#include "geometry/primitive_record.h"

namespace geometry::chain_detail {

inline double Distance(double x1, double y1, double x2, double y2) {
  return std::hypot(x2 - x1, y2 - y1);
}

inline bool HasFlag(const PrimitiveRecord& r, std::uint8_t bits) { return (r.flag() & bits) != 0; }
inline void ClearFlag(PrimitiveRecord* r, std::uint8_t bits) {
  r->set_flag(static_cast<std::uint8_t>(r->flag() & ~bits));
}
inline void SetFlag(PrimitiveRecord* r, std::uint8_t bits) {
  r->set_flag(static_cast<std::uint8_t>(r->flag() | bits));
}

// The point of the circle at `degrees`.
inline void PointAtAngle(double cx, double cy, double r, double degrees, double* x, double* y) {
  const double a = degrees * kDegToRad;
  *x = cx + r * std::cos(a);
  *y = cy + r * std::sin(a);
}

// Records of a member of a polyline or chain element: an arc takes two.
inline int ElementRecords(const PrimitiveRecord& r) {
  return (r.type() == OBJ_ARC || r.type() == OBJ_CIRCLE) ? 2 : 1;
}

// Start and end of a line or arc (direction mark honoured); false for
// another type.
bool LineOrArcEnds(const PrimitiveRecord* element, double* sx, double* sy, double* ex,
                   double* ey);

// Start and end of a line, arc or polyline of at most `available` records,
// read without validation; false when the element has no such points.
bool ElementEnds(const PrimitiveRecord* element, int available, double* sx, double* sy,
                 double* ex, double* ey);

// Start and end of a chain element as GetChainEndPoints finds them, without
// validating (changing) the records: false for a degenerate line, arc or
// first or last polyline member, or another type.
bool UsableEnds(const PrimitiveRecord* element, int available, double* sx, double* sy,
                double* ex, double* ey);

// Record offset of the last member of a polyline of n records (the arc whose
// second record is the last record, when the record before the last is an
// arc).
inline int LastMemberOffset(const PrimitiveRecord* polyline, int n) {
  if (n >= 3 && polyline[n - 2].type() == OBJ_ARC) return n - 2;
  return n - 1;
}

// Record count of a primitive within `available` records (0 counts as 1).
inline int BoundedCount(const PrimitiveRecord& head, int available) {
  int n = head.nrec();
  if (n < 1) n = 1;
  return n < available ? n : available;
}

}  // namespace geometry::chain_detail
