/*
 * Builds the marks in two stages: PolygonDirection reads edges and normal from a polygon's records
 * into a FaceDirectionMarks, and MarkRecords turns that into drawable records. FaceDirection is a
 * filter in front of PolygonDirection that lets closed polygons through alone. MarkViewOf supplies
 * the pixel size and camera that both arrow builders need. The `shown` field links the stages: it
 * stays false on an early return, and MarkRecords then gives an empty list. Nothing here is added
 * to the document.
 */
#include "commands/draw/direction_marks.h"

#include <cmath>

#include "command/command_view.h"
#include "command/point3d_math.h"
#include "document/orvane_doc.h"
#include "geometry/matrix.h"
#include "geometry/polygon_normals.h"
#include "geometry/record_walk.h"

namespace commands::draw {

namespace {

using geometry::PrimitiveRecord;
namespace l3 = geometry::fields::line3d;


// The two barbs from `tip`: `back` turned about the axis through the tip
// by +30 and -30 degrees.
std::array<Segment3d, 2> Barbs(Point3d tip, Point3d back, Point3d axis) {
  std::array<Segment3d, 2> barbs;
  const double angles[2] = {30.0, -30.0};
  for (int i = 0; i < 2; ++i) {
    // The rotation works in place, so each barb starts from a fresh copy of `back`.
    Point3d w = back;
    geometry::RotatePointAboutAxis(&w.x, &w.y, &w.z, tip.x, tip.y, tip.z, axis.x, axis.y, axis.z,
                                   angles[i]);
    barbs[i] = {tip, w};
  }
  return barbs;
}

Point3d From(const PrimitiveRecord* r) { return {Get(r, l3::x1), Get(r, l3::y1), Get(r, l3::z1)}; }
Point3d To(const PrimitiveRecord* r) { return {Get(r, l3::x2), Get(r, l3::y2), Get(r, l3::z2)}; }

}  // namespace

MarkView MarkViewOf(const command::CommandView* view) {
  MarkView m;
  if (!view) return m;
  const command::Point2d a = view->ScreenToWorld(0, 0), b = view->ScreenToWorld(10, 0);
  const double pixel = std::hypot(b.x - a.x, b.y - a.y) / 10;
  // A zero or non-finite size keeps the default of 1, so the start circle cannot collapse to a
  // point. Ten pixels spanning 5 units give 0.5 per pixel and a circle of radius 5.
  if (pixel > 0 && std::isfinite(pixel)) m.pixel = pixel;
  m.eye = view->Eye();
  m.target = view->Target();
  return m;
}

StartArrowMarks StartArrow(const Segment3d& e1, const Segment3d& ek, Point3d n, bool reversed,
                           const MarkView& view) {
  StartArrowMarks marks;
  // The circle at the start, the arrowhead at the end: one point for a
  // closed loop.
  marks.centre = reversed ? ek[1] : e1[0];
  const Point3d p = reversed ? e1[0] : ek[1];
  const Point3d a = reversed ? e1[1] : ek[0];
  marks.radius = 10 * view.pixel;
  // With |n| = 64 the barbs are sqrt(64) / 8 = 1 long.
  const double d = std::sqrt(Length(n)) / 8;
  const Point3d u = Scale(d, Unit(Sub(p, a)));
  const Point3d w = Sub(view.target, view.eye);
  // Barbs in the face's plane, unless the face is seen edge-on: then in
  // the plane of the view.
  const Point3d axis = std::fabs(Dot(n, w)) < 0.1 ? w : n;
  marks.barbs = Barbs(p, Sub(p, u), axis);
  return marks;
}

NormalArrowMarks NormalArrow(Point3d c, Point3d n, const MarkView& view) {
  NormalArrowMarks marks;
  const double h = std::sqrt(Length(n));
  const Point3d nu = Unit(n);
  const Point3d tip = Add(c, Scale(h, nu));
  marks.shaft = {c, tip};
  // The barbs turn about the part of the viewing direction across the
  // shaft, so that they open towards the viewer; seen along the shaft any
  // direction across it does.
  const Point3d w = Unit(Sub(view.target, view.eye));
  // Taking away the share of w along the shaft leaves the part at right angles to it. Seen along
  // the shaft almost nothing is left, too little to give a direction.
  Point3d axis = Sub(w, Scale(Dot(w, nu), nu));
  if (Length(axis) < 1e-9) {
    // Z serves as helper unless the shaft is itself nearly along Z; then X does, so the cross
    // product cannot vanish.
    axis = Cross(nu, std::fabs(nu.z) < 0.9 ? Point3d{0, 0, 1} : Point3d{1, 0, 0});
  }
  marks.barbs = Barbs(tip, Sub(tip, Scale(h / 8, nu)), Unit(axis));
  return marks;
}

FaceDirectionMarks PolygonDirection(const PrimitiveRecord* head, int available, bool reversed,
                                    const MarkView& view) {
  FaceDirectionMarks marks;
  if (!head || available < 1) return marks;
  if (head->type() == geometry::OBJ_3DHOLE) {
    // The outline: the face's first loop.
    for (geometry::PrimitiveSpan m : geometry::WalkMembers(head, 0, available)) {
      // The loop looks at the first member alone and moves head and available onto it, so the code
      // below treats the outline like a lone polygon.
      if (head[m.index].type() != geometry::OBJ_3DPOLY) return marks;
      head += m.index;
      available = m.count;
      break;
    }
  }
  if (head->type() != geometry::OBJ_3DPOLY) return marks;
  std::vector<const PrimitiveRecord*> edges;
  for (geometry::PrimitiveSpan m : geometry::WalkMembers(head, 0, available))
    if (head[m.index].type() == geometry::OBJ_3DLINE) edges.push_back(head + m.index);
  // front() and back() below need at least one edge.
  if (edges.empty()) return marks;
  Point3d n;
  geometry::CalcPolylineNormal(head, available, &n.x, &n.y, &n.z);
  // Flipping the normal turns the facing arrow; StartArrow reverses the travel direction itself
  // from `reversed`.
  if (reversed) n = Scale(-1, n);
  marks.shown = true;
  marks.normal = n;
  marks.start = StartArrow({From(edges.front()), To(edges.front())},
                           {From(edges.back()), To(edges.back())}, n, reversed, view);
  marks.with_arrow =
      (Get(head, geometry::fields::poly3d::polyflag) & geometry::fields::polyline::kClosed) != 0;
  if (marks.with_arrow) {
    Point3d c;
    // In a closed loop each vertex starts one edge, so it counts once: a square from (0,0) to
    // (4,4) gives (2,2).
    for (const PrimitiveRecord* e : edges) c = Add(c, From(e));
    c = Scale(1.0 / static_cast<double>(edges.size()), c);
    marks.arrow = NormalArrow(c, n, view);
  }
  return marks;
}

FaceDirectionMarks FaceDirection(const PrimitiveRecord* head, int available, bool reversed,
                                 const MarkView& view) {
  // Only a closed face is shown.
  if (!head || available < 1 || head->type() != geometry::OBJ_3DPOLY ||
      !(Get(head, geometry::fields::poly3d::polyflag) & geometry::fields::polyline::kClosed))
    return FaceDirectionMarks{};
  return PolygonDirection(head, available, reversed, view);
}

std::vector<PrimitiveRecord> MarkRecords(const document::COrvaneDoc& doc,
                                         const FaceDirectionMarks& marks) {
  // A closed polygon gives seven records (two for the circle, two barbs, the shaft, two barbs), an
  // open one four.
  std::vector<PrimitiveRecord> out;
  if (!marks.shown) return out;
  PrimitiveRecord circle[2];
  const Point3d s = marks.start.centre;
  doc.MakeCircle(circle, s.x, s.y, marks.start.radius, s.z, 0);
  out.insert(out.end(), circle, circle + 2);
  auto line = [&](const Segment3d& l) {
    PrimitiveRecord r[2];
    doc.Make3DLine(r, l[0].x, l[0].y, l[0].z, l[1].x, l[1].y, l[1].z);
    // The maker is given room for two records, but the first alone joins the run.
    out.push_back(r[0]);
  };
  for (const Segment3d& b : marks.start.barbs) line(b);
  if (!marks.with_arrow) return out;
  line(marks.arrow.shaft);
  for (const Segment3d& b : marks.arrow.barbs) line(b);
  return out;
}

}  // namespace commands::draw
