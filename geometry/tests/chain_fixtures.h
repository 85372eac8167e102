// Small record fixtures for the chain tests: lines, arcs, circles and
// polylines appended to a vector of records.
#pragma once

#include <cmath>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/primitive_record.h"

namespace geometry::testing {

using Records = std::vector<PrimitiveRecord>;

// Fields not set here are zero. The attribute word is 1, so a filter for layer 2 rejects these
// lines until a test changes it.
inline PrimitiveRecord Line(double x1, double y1, double x2, double y2, std::uint8_t flag = 0) {
  PrimitiveRecord r{};
  r.set_type(OBJ_LINE);
  r.set_flag(flag);
  r.set_nrec(1);
  r.set_attr(1);
  r.set_color(1);
  Set(&r, fields::line::x1, x1);
  Set(&r, fields::line::y1, y1);
  Set(&r, fields::line::x2, x2);
  Set(&r, fields::line::y2, y2);
  return r;
}

inline void AddLine(Records* out, double x1, double y1, double x2, double y2,
                    std::uint8_t flag = 0) {
  out->push_back(Line(x1, y1, x2, y2, flag));
}

// Builds both records side by side before appending them, because the fields are written through a
// pointer to the first one. The second record must directly follow its head in the vector as well,
// or readers would take the next element for it.
inline void AddCurve(Records* out, std::uint8_t type, double cx, double cy, double r,
                     double sdeg, double edeg, std::uint8_t flag) {
  PrimitiveRecord rec[2]{};
  rec[0].set_type(type);
  rec[0].set_flag(flag);
  rec[0].set_nrec(2);
  rec[0].set_attr(1);
  rec[0].set_color(1);
  rec[1].set_type(CMARK);
  Set(rec, fields::circle::x, cx);
  Set(rec, fields::circle::y, cy);
  Set(rec, fields::circle::r, r);
  Set(rec, fields::circle::sdeg, sdeg);
  Set(rec, fields::circle::edeg, edeg);
  out->push_back(rec[0]);
  out->push_back(rec[1]);
}

inline void AddArc(Records* out, double cx, double cy, double r, double sdeg, double edeg,
                   std::uint8_t flag = 0) {
  AddCurve(out, OBJ_ARC, cx, cy, r, sdeg, edeg, flag);
}

// A circle is stored as a curve whose angles span the full 0 to 360.
inline void AddCircle(Records* out, double cx, double cy, double r) {
  AddCurve(out, OBJ_CIRCLE, cx, cy, r, 0, 360, 0);
}

// A plain open polyline through the points, made of member lines.
inline void AddPolyline(Records* out, std::initializer_list<std::pair<double, double>> points,
                        std::uint8_t closed = 0) {
  // The count includes the head itself: three points give two lines plus the head, so 3. The
  // closed flag adds no closing line, so a caller who wants one must repeat the first point.
  PrimitiveRecord head{};
  head.set_type(OBJ_POLYLINE);
  head.set_nrec(static_cast<std::uint16_t>(points.size()));
  head.set_attr(1);
  head.set_color(1);
  Set(&head, fields::polyline::polyflag, closed);
  out->push_back(head);
  const std::pair<double, double>* p = points.begin();
  // A list of one point adds no lines and leaves a bare head, to which a test can append its own
  // members.
  for (std::size_t i = 1; i < points.size(); ++i)
    AddLine(out, p[i - 1].first, p[i - 1].second, p[i].first, p[i].second, kFlagMember);
}

// The marker is not part of the run's length; callers pass counts that leave it out.
inline void AddEnd(Records* out) { out->push_back(EndMarkerRecord()); }

inline double X1(const PrimitiveRecord& r) { return Get(&r, fields::line::x1); }
inline double Y1(const PrimitiveRecord& r) { return Get(&r, fields::line::y1); }
inline double X2(const PrimitiveRecord& r) { return Get(&r, fields::line::x2); }
inline double Y2(const PrimitiveRecord& r) { return Get(&r, fields::line::y2); }
// The curve readers take a pointer to the first of two adjacent records, not a reference to a
// single one as the line readers do.
inline double Radius(const PrimitiveRecord* r) { return Get(r, fields::circle::r); }
inline double Sdeg(const PrimitiveRecord* r) { return Get(r, fields::circle::sdeg); }
inline double Edeg(const PrimitiveRecord* r) { return Get(r, fields::circle::edeg); }

// End points are compared in order, so a line with the right position but the opposite direction
// fails.
inline void ExpectLine(const PrimitiveRecord& r, double x1, double y1, double x2, double y2,
                       const char* what = "", double eps = 1e-9) {
  EXPECT_EQ(r.type(), OBJ_LINE) << what;
  EXPECT_NEAR(X1(r), x1, eps) << what;
  EXPECT_NEAR(Y1(r), y1, eps) << what;
  EXPECT_NEAR(X2(r), x2, eps) << what;
  EXPECT_NEAR(Y2(r), y2, eps) << what;
}

}  // namespace geometry::testing
