// Small polyline runs for the polyline editing tests, the vertices a run
// passes through, and the fixture of the polyline command tests.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "commands/edit/polyline_edit.h"
#include "commands/edit/tests/edit_test_support.h"

namespace commands::edit::testing {

using command::Point3d;
using geometry::PrimitiveRecord;

// A polyline run built segment by segment.
struct Poly {
  // Record 0 is the header and the segments follow in order of travel. The segment offsets used in
  // the tests are indexes into this vector.
  RecordRun run;
  // Colour and attribute are set on the header only; segments keep zeros there. The header's
  // record count is not valid until Done has run.
  explicit Poly(int type = geometry::OBJ_POLYLINE, int polyid = 0, bool closed = false) {
    PrimitiveRecord head{};
    head.set_type(static_cast<std::uint8_t>(type));
    head.set_color(5);
    head.set_attr(3);
    Set(&head, geometry::fields::polyline::polyid, polyid);
    Set(&head, geometry::fields::polyline::polyflag, closed ? 1 : 0);
    // One fixed number for curves and generated polylines alike, so two runs built separately
    // refer to each other.
    if (polyid) Set(&head, geometry::fields::polyline::refno, 7);
    run.push_back(head);
  }
  // Both ends are given by the caller and not checked against the segment before, so each line has
  // to start where the last one stopped.
  Poly& Line(double x1, double y1, double x2, double y2, int link = 0) {
    PrimitiveRecord r{};
    r.set_type(geometry::OBJ_LINE);
    r.set_flag(geometry::kFlagMember);
    r.set_nrec(1);
    r.set_linkno(static_cast<std::uint16_t>(link));
    Set(&r, geometry::fields::line::x1, x1);
    Set(&r, geometry::fields::line::y1, y1);
    Set(&r, geometry::fields::line::x2, x2);
    Set(&r, geometry::fields::line::y2, y2);
    run.push_back(r);
    return *this;
  }
  Poly& Line3(double x1, double y1, double z1, double x2, double y2, double z2) {
    PrimitiveRecord r{};
    r.set_type(geometry::OBJ_3DLINE);
    r.set_flag(geometry::kFlagMember);
    r.set_nrec(1);
    Set(&r, geometry::fields::line3d::x1, x1);
    Set(&r, geometry::fields::line3d::y1, y1);
    Set(&r, geometry::fields::line3d::z1, z1);
    Set(&r, geometry::fields::line3d::x2, x2);
    Set(&r, geometry::fields::line3d::y2, y2);
    Set(&r, geometry::fields::line3d::z2, z2);
    run.push_back(r);
    return *this;
  }
  // Angles are in degrees, counterclockwise from s to e. Centre (10, 5), radius 5, 270 to 90 goes
  // from (10, 0) by (15, 5) to (10, 10); reversed travels the same figure the other way.
  Poly& Arc(double cx, double cy, double r, double s, double e, bool reversed = false) {
    PrimitiveRecord a{}, b{};
    a.set_type(geometry::OBJ_ARC);
    a.set_flag(static_cast<std::uint8_t>(geometry::kFlagMember | (reversed ? geometry::kFlagReversed : 0)));
    a.set_nrec(2);
    b.set_type(geometry::CMARK);
    run.push_back(a);
    run.push_back(b);
    // Taken after both pushes, since a push may move the vector's storage and leave an earlier
    // pointer dangling.
    PrimitiveRecord* p = &run[run.size() - 2];
    Set(p, geometry::fields::circle::x, cx);
    Set(p, geometry::fields::circle::y, cy);
    Set(p, geometry::fields::circle::r, r);
    Set(p, geometry::fields::circle::sdeg, s);
    Set(p, geometry::fields::circle::edeg, e);
    return *this;
  }
  RecordRun Done() {
    // Counts records, so an arc adds two. Tests that build a run without this call would hand over
    // a header with a count of zero.
    run[0].set_nrec(static_cast<std::uint16_t>(run.size()));
    return run;
  }
};

// The vertices a piece runs through, in its order.
inline std::vector<Point3d> Vertices(const RecordRun& piece) {
  std::vector<int> segs;
  std::vector<Point3d> out;
  // An EXPECT, because ASSERT cannot be used in a function that returns a value.
  EXPECT_TRUE(ListSegments(piece.data(), static_cast<int>(piece.size()), &segs));
  for (int s : segs) {
    Point3d a, b;
    SegmentTravelEnds(piece.data() + s, &a, &b);
    // Only the first start is stored; after that each segment adds its end, so two segments give
    // three vertices.
    if (out.empty()) out.push_back(a);
    out.push_back(b);
  }
  return out;
}

inline void ExpectPoints(const std::vector<Point3d>& got, const std::vector<Point3d>& want) {
  // Stops before the loop could read past the shorter list. It leaves only this helper; the
  // calling test goes on.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    // Arc ends are computed from angles and miss round coordinates by tiny amounts, hence the
    // tolerance.
    EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << i;
    EXPECT_NEAR(got[i].z, want[i].z, 1e-9) << i;
  }
}

// A polyline command driven through the harness: runs added to the
// drawing, a scripted pick, and the polylines in the drawing.
class PolylineCommandTest : public ::testing::Test {
 protected:
  int Add(const RecordRun& run) {
    return h.doc().AddPrimitive(static_cast<int>(run.size()), run.data());
  }
  void Pick(double x, double y, int index) {
    h.view().picks_script.nearest[command::testing::FakePicks::At({x, y})] = {0xFFFFFFFF, {{index, 0.0}}};
  }
  // Returns copies of whole runs, so a result stays readable after later edits to the drawing. 3D
  // polylines are left out.
  std::vector<RecordRun> Polylines() {
    std::vector<RecordRun> out;
    for (const PrimitiveRecord* r : h.Live())
      if (r->type() == geometry::OBJ_POLYLINE) out.emplace_back(r, r + r->nrec());
    return out;
  }
  EditHarness h;
};

}  // namespace commands::edit::testing
