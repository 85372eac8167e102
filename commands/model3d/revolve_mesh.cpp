/*
 * Reduces a drawing primitive to a list of 3D edges and sweeps those edges about an axis into
 * four-cornered faces added to the drawing. ProfilePolygonOf brings the supported kinds into one
 * form, a head followed by OBJ_3DLINE records, so RevolveProfile need not know what the source
 * was. CalcRevolveDivision fixes the rings beforehand; RevolutionRecords and RevolveProfile count
 * them alike, and the packaging decision rests on that. The drawing is written to in
 * RevolveProfile alone, after the profile has been turned to face the right way.
 */
#include "commands/model3d/revolve_mesh.h"

#include <algorithm>
#include <cmath>

#include "commands/model3d/line3d_ends.h"
#include "commands/model3d/solid_kit.h"
#include "document/curve_approximation.h"
#include "document/orvane_doc.h"
#include "geometry/matrix.h"
#include "geometry/polygon_normals.h"
#include "geometry/record_walk.h"

namespace commands::model3d {

namespace {

using line3d::End;
using line3d::SetEnds;
using line3d::Start;

using geometry::PrimitiveRecord;
namespace f = geometry::fields;

struct Edge {
  Point3d a, b;
};

// Five points with the first repeated make a head and four edges, so a buffer of one record more
// than the points leaves room to spare. The run is then cut to the count returned; below two there
// would be a head without an edge, which comes back as empty like too few points.
std::vector<PrimitiveRecord> PolygonOf(const document::COrvaneDoc& doc,
                                       const std::vector<Point3d>& points, bool closed) {
  if (points.size() < 2) return {};
  std::vector<double> xs, ys, zs;
  for (const Point3d& p : points) {
    xs.push_back(p.x);
    ys.push_back(p.y);
    zs.push_back(p.z);
  }
  std::vector<PrimitiveRecord> run(points.size() + 1);
  const int n = doc.Make3DPolyline(run.data(), static_cast<int>(points.size()), xs.data(),
                                   ys.data(), zs.data(), closed ? kClosedFace : 0);
  if (n < 2) return {};
  run.resize(n);
  return run;
}

// A 2D polyline's line segments at their elevations.
std::vector<PrimitiveRecord> PolylineProfile(const document::COrvaneDoc& doc,
                                             const PrimitiveRecord* run, int count) {
  // The first segment gives both its ends and each later one just its far end, so three joined
  // lines give four points. A later segment is taken to start where the one before ended. Members
  // other than lines are passed over, which is why a polyline with arcs has them expanded first.
  std::vector<Point3d> points;
  for (geometry::PrimitiveSpan m : geometry::WalkMembers(run, 0, count)) {
    const PrimitiveRecord& r = run[m.index];
    if (r.type() != geometry::OBJ_LINE) continue;
    const double h = Get(&r, f::line::h);
    const Point3d a{Get(&r, f::line::x1), Get(&r, f::line::y1), h};
    if (points.empty()) points.push_back(a);
    points.push_back({Get(&r, f::line::x2), Get(&r, f::line::y2), h});
  }
  const bool closed = (Get(run, f::polyline::polyflag) & f::polyline::kClosed) != 0;
  return PolygonOf(doc, points, closed);
}

// A buffer of fewer than two records means the curve could not be divided. The smaller of the
// head's own length and the buffer's count keeps the walk inside the buffer.
std::vector<PrimitiveRecord> FromBuffer(const document::COrvaneDoc& doc,
                                        const geometry::RecordBuffer& run) {
  if (run.count() < 2) return {};
  return PolylineProfile(doc, run.data(), std::min(geometry::RecordStep(run[0]), run.count()));
}

}  // namespace

bool IsClosedProfile(const std::vector<PrimitiveRecord>& profile) {
  if (profile.empty()) return false;
  if (profile[0].type() == geometry::OBJ_3DHOLE) return true;
  return (Get(&profile[0], f::poly3d::polyflag) & f::polyline::kClosed) != 0;
}

// Indices are returned instead of copies so that the end cap can write turned ends back into the
// same slots. The first record is the head and is skipped; heads of inner loops drop out by their
// type.
std::vector<int> ProfileEdgeIndices(const std::vector<PrimitiveRecord>& profile) {
  std::vector<int> edges;
  for (int i = 1; i < static_cast<int>(profile.size()); ++i)
    if (profile[i].type() == geometry::OBJ_3DLINE) edges.push_back(i);
  return edges;
}

// The step takes the sign of the angle, so the quotient is never negative and floor counts whole
// steps either way: 100 by 30 gives 3 steps and a remainder of 10, -100 gives 3 steps of -30 and
// -10. By sides, 90 with 7 sides gives one step of 51.43 and 38.57 left. A dropped remainder
// shortens the sweep: 90.05 by 30 ends at 90. The chosen size must be above zero, as it divides
// the angle.
RevolveDivision CalcRevolveDivision(double angle, int div_type, double div_angle, int div_side) {
  RevolveDivision d;
  const double size = div_type == 0 ? div_angle : 360.0 / div_side;
  d.step = angle >= 0 ? size : -size;
  const double q = angle / d.step;
  d.steps = static_cast<int>(std::floor(q));
  d.remainder = (q - d.steps) * d.step;
  if (std::fabs(d.remainder) < 0.1) d.remainder = 0;
  return d;
}

Point3d TurnAboutAxis(Point3d p, const RevolveAxis& axis, double angle) {
  geometry::RotatePointAboutAxis(&p.x, &p.y, &p.z, axis.p1.x, axis.p1.y, axis.p1.z,
                                 axis.p2.x - axis.p1.x, axis.p2.y - axis.p1.y,
                                 axis.p2.z - axis.p1.z, angle);
  return p;
}

namespace {

// Every edge of the profile has finite coordinates.
bool FiniteEdges(const std::vector<PrimitiveRecord>& profile) {
  for (int k : ProfileEdgeIndices(profile)) {
    const Point3d a = Start(profile[k]), b = End(profile[k]);
    for (double v : {a.x, a.y, a.z, b.x, b.y, b.z})
      if (!std::isfinite(v)) return false;
  }
  return true;
}

std::vector<PrimitiveRecord> ProfilePolygonOfAny(const document::COrvaneDoc& doc,
                                                 const PrimitiveRecord* source, int count,
                                                 int divisions);

}  // namespace

// The kinds share this one exit, so the coordinate check cannot be missed by a new case in the
// switch. An empty profile passes the check and stays empty.
std::vector<PrimitiveRecord> ProfilePolygonOf(const document::COrvaneDoc& doc,
                                              const PrimitiveRecord* source, int count,
                                              int divisions) {
  std::vector<PrimitiveRecord> profile = ProfilePolygonOfAny(doc, source, count, divisions);
  // A profile with a coordinate that is no number builds nothing.
  if (!FiniteEdges(profile)) return {};
  return profile;
}

namespace {

std::vector<PrimitiveRecord> ProfilePolygonOfAny(const document::COrvaneDoc& doc,
                                                 const PrimitiveRecord* source, int count,
                                                 int divisions) {
  if (!source || count < 1) return {};
  divisions = std::max(divisions, 3);
  switch (source->type()) {
    case geometry::OBJ_LINE: {
      const double h = Get(source, f::line::h);
      return PolygonOf(doc,
                       {{Get(source, f::line::x1), Get(source, f::line::y1), h},
                        {Get(source, f::line::x2), Get(source, f::line::y2), h}},
                       false);
    }
    case geometry::OBJ_3DLINE:
      return PolygonOf(doc, {Start(*source), End(*source)}, false);
    case geometry::OBJ_CIRCLE:
      // The curve helper gets no record count, so a run cut short has to be turned away here.
      if (count < 2) return {};
      return FromBuffer(doc, document::MakeCirclePolyline(source, divisions));
    case geometry::OBJ_ARC:
      if (count < 2) return {};
      return FromBuffer(doc, document::MakeArcPolyline(source, divisions));
    case geometry::OBJ_POLYLINE:
      if (document::PolylineHasArcs(source, count))
        return FromBuffer(doc, document::ExpandPolylineArcs(source, count, divisions));
      return PolylineProfile(doc, source, count);
    case geometry::OBJ_3DPOLY:
    case geometry::OBJ_3DHOLE: {
      // The run is copied whole, inner loop heads included, so that a later reversal works on the
      // copy and leaves the source in the drawing alone.
      std::vector<PrimitiveRecord> copy(source, source + count);
      if (ProfileEdgeIndices(copy).empty()) return {};
      return copy;
    }
    default:
      return {};
  }
}

}  // namespace

// A side face takes five records, a head and four edges, and each cap repeats the profile. A
// square of 5 records turned 90 degrees by 30 with caps gives 5 * 4 * 3 + 2 * 5 = 70, the package
// head not counted. The sum is made in 64 bits and capped so that adding one for the head still
// fits an int.
int RevolutionRecords(int edges, int profile_records, const RevolveDivision& division, bool caps) {
  const long long rings = division.steps + (division.remainder != 0 ? 1 : 0);
  long long records = 5LL * edges * rings + (caps ? 2LL * profile_records : 0);
  return static_cast<int>(std::min<long long>(records, 1LL << 30));
}

bool RevolveProfile(document::COrvaneDoc* doc, std::vector<PrimitiveRecord> profile,
                    const RevolveSettings& s, Revolution* result) {
  const std::vector<int> edges = ProfileEdgeIndices(profile);
  if (!doc || edges.empty() || !s.division.Turns()) return false;
  const int count = static_cast<int>(profile.size());
  const bool closed = IsClosedProfile(profile);
  const bool full_turn = std::fabs(s.angle) == 360.0;
  // A full turn ends where it began: caps there would be two faces inside
  // the body on top of each other.
  const bool caps = closed && s.caps && !full_turn;
  const std::uint8_t flag = closed && (full_turn || s.caps) ? kSolidPackage : kFacePackage;
  const int records = RevolutionRecords(static_cast<int>(edges.size()), count, s.division, caps);
  // A head counts at most 65,534 records: beyond, the faces stand alone.
  const bool packaged = 1 + records < kMaxHeadRecords;

  // The faces must face out of the swept volume: the profile's normal
  // points the way the profile moves (judged at its first vertex off the
  // axis).
  if (closed) {
    Point3d n;
    geometry::CalcPolylineNormal(profile.data(), count, &n.x, &n.y, &n.z);
    // A vertex on the axis does not move and tells nothing, so the next one is tried. With a
    // normal of (0, 1, 0) and a movement of (0, -2, 0) the product is -2 and the profile is
    // reversed. The edge indices were gathered before this and are used after it, so they rely on
    // the edges keeping their slots.
    for (int e : edges) {
      const Point3d v = Start(profile[e]);
      const Point3d w = TurnAboutAxis(v, s.axis, s.division.step);
      const Point3d d{w.x - v.x, w.y - v.y, w.z - v.z};
      if (d.x == 0 && d.y == 0 && d.z == 0) continue;
      if (d.x * n.x + d.y * n.y + d.z * n.z < 0 && !geometry::ReversePolyline(profile.data(), count))
        return false;
      break;
    }
  }

  StoreCheckpoint checkpoint(*doc);
  const int first = doc->used_count();
  if (packaged) {
    // The head goes in first with a count of 1, since its final length is known only after the
    // faces are added.
    PrimitiveRecord head = geometry::ZeroRecord();
    doc->GetCurrentAttributes(&head);
    head.set_type(geometry::OBJ_PACKAGE);
    head.set_nrec(1);
    head.bytes[17] = flag;
    const int at = doc->AddPrimitive(1, &head);
    if (at < 0) return false;
    doc->MarkPrimitiveCreated(at, 1);
  }
  auto add_face = [&](Point3d a, Point3d b, Point3d c, Point3d d) {
    const double xs[5] = {a.x, b.x, c.x, d.x, a.x}, ys[5] = {a.y, b.y, c.y, d.y, a.y},
                 zs[5] = {a.z, b.z, c.z, d.z, a.z};
    const int at = doc->Add3DPolyline(5, xs, ys, zs, kClosedFace);
    if (at < 0) return false;
    doc->MarkPrimitiveCreated(at, 1);
    return true;
  };

  // Side faces ring by ring: A the ring at the start of a step, B at its
  // end. A full turn closes on the profile itself, so that the last ring
  // meets the first exactly.
  std::vector<Edge> ring_a, profile_edges;
  // Edges are kept with both ends, so separate loops of a face with holes need no special
  // treatment.
  for (int e : edges) profile_edges.push_back({Start(profile[e]), End(profile[e])});
  ring_a = profile_edges;
  const int rings = s.division.steps + (s.division.remainder != 0 ? 1 : 0);
  bool built = true;
  for (int k = 0; k < rings && built; ++k) {
    const double t = k < s.division.steps ? s.division.step : s.division.remainder;
    std::vector<Edge> ring_b;
    if (full_turn && k == rings - 1) {
      ring_b = profile_edges;
    } else {
      // Each ring is turned from the one before, so rounding adds up from step to step.
      for (const Edge& e : ring_a)
        ring_b.push_back({TurnAboutAxis(e.a, s.axis, t), TurnAboutAxis(e.b, s.axis, t)});
    }
    // The corners run along the edge at the start of the step and back along it at the end, which
    // carries the profile's sense over to the side faces.
    for (std::size_t j = 0; j < ring_a.size() && built; ++j)
      built = add_face(ring_a[j].a, ring_a[j].b, ring_b[j].b, ring_b[j].a);
    ring_a = std::move(ring_b);
  }

  if (built && caps) {
    std::vector<PrimitiveRecord> cap = profile;
    for (PrimitiveRecord& r : cap)
      if (r.type() >= 1 && r.type() < geometry::kFirstSystemType) doc->GetCurrentAttributes(&r);
    // The profile may be a copy of a selected primitive; the caps must not enter the drawing as
    // selected.
    cap[0].set_flag(cap[0].flag() & ~geometry::kFlagSelected);
    // The start cap faces back against the turn, the end cap along it.
    std::vector<PrimitiveRecord> start = cap;
    built = geometry::ReversePolyline(start.data(), count) != 0;
    int at = built ? doc->AddPrimitive(count, start.data()) : -1;
    built = at >= 0;
    if (built) doc->MarkPrimitiveCreated(at, 1);
    if (built) {
      std::size_t j = 0;
      // After the loop ring_a is the last ring, in the same order as the edge indices, so the two
      // are walked side by side.
      for (int e : edges) {
        SetEnds(&cap[e], ring_a[j].a, ring_a[j].b);
        ++j;
      }
      at = doc->AddPrimitive(count, cap.data());
      built = at >= 0;
      if (built) doc->MarkPrimitiveCreated(at, 1);
    }
  }
  if (!built) {
    // Nothing of a half-built revolution stays: no head counting part of
    // its faces, no loose faces.
    checkpoint.Rollback();
    return false;
  }
  // The count includes the head and fits 16 bits because the packaging test was made beforehand.
  if (packaged)
    doc->RecordAt(first)->set_nrec(static_cast<std::uint16_t>(doc->used_count() - first));
  result->first = first;
  result->end = doc->used_count();
  result->packaged = packaged;
  return true;
}

}  // namespace commands::model3d
