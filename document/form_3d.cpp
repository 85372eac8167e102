// The 3D form of lines, curves and polylines.
#include "document/form_3d.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "document/curve_approximation.h"
#include "geometry/curve_polyline.h"
#include "geometry/polygon_normals.h"
#include "geometry/record_walk.h"

namespace document {
namespace {

using namespace geometry;
namespace fl = fields::line;
namespace fp = fields::polyline;
namespace f3 = fields::line3d;

struct Point3 {
  double x, y, z;
};

// A record that takes the source's attributes; flag byte, undo levels and
// link number stay zero.
PrimitiveRecord Stamped(const PrimitiveRecord& source, std::uint8_t type, int nrec) {
  PrimitiveRecord r{};
  r.set_type(type);
  r.set_attr(source.attr());
  r.set_color(source.color());
  r.set_ltype(source.ltype());
  r.set_width(source.width());
  r.set_group(source.group());
  r.set_material(source.material());
  r.set_nrec(static_cast<std::uint16_t>(nrec));
  return r;
}

// The member flag is set for an edge inside a face, whose head counts it; a line standing on its
// own goes without it.
PrimitiveRecord Line3D(const PrimitiveRecord& source, Point3 a, Point3 b, bool member) {
  PrimitiveRecord r = Stamped(source, OBJ_3DLINE, 1);
  if (member) r.set_flag(kFlagMember);
  Set(&r, f3::x1, a.x);
  Set(&r, f3::y1, a.y);
  Set(&r, f3::z1, a.z);
  Set(&r, f3::x2, b.x);
  Set(&r, f3::y2, b.y);
  Set(&r, f3::z2, b.z);
  return r;
}

// A 3D polyline through the points (closed: the last point repeats the
// first).
bool AppendFace(const PrimitiveRecord& source, const std::vector<Point3>& points, bool closed,
                RecordBuffer* out) {
  // The head plus one edge between each pair of neighbouring points makes exactly as many records
  // as there are points: a wall's five points give a head and four edges. So the number of points
  // serves as the head's count, and its limit is what 16 bits hold.
  const int n = static_cast<int>(points.size());
  if (n < 2 || n > 0xFFFF) return false;
  PrimitiveRecord head = Stamped(source, OBJ_3DPOLY, n);
  Set(&head, fields::poly3d::polyflag, closed ? 1 : 0);
  if (!out->Append(head)) return false;
  for (int i = 1; i < n; ++i)
    if (!out->Append(Line3D(source, points[i - 1], points[i], true))) return false;
  return true;
}

// Runs along the line at h and back at h + t. With t positive the face's right-hand normal points
// to the right of the line's direction, which is the outer side of a counter-clockwise outline.
bool Wall(const PrimitiveRecord& source, double x1, double y1, double x2, double y2, double h,
          double t, RecordBuffer* out) {
  return AppendFace(source, {{x1, y1, h}, {x2, y2, h}, {x2, y2, h + t}, {x1, y1, h + t},
                             {x1, y1, h}},
                    true, out);
}

}  // namespace

bool LineTo3D(const PrimitiveRecord* line, RecordBuffer* out, int two_sided) {
  const double x1 = Get(line, fl::x1), y1 = Get(line, fl::y1);
  const double x2 = Get(line, fl::x2), y2 = Get(line, fl::y2);
  const double h = Get(line, fl::h), t = Get(line, fl::t);
  // Without a height the wall would have no area, so the line stays a line.
  if (t == 0) return out->Append(Line3D(*line, {x1, y1, h}, {x2, y2, h}, false));
  if (!Wall(*line, x1, y1, x2, y2, h, t, out)) return false;
  if (!two_sided) return true;
  // The same four corners, begun from the line's other end, so the normal is opposite.
  return AppendFace(*line, {{x2, y2, h}, {x1, y1, h}, {x1, y1, h + t}, {x2, y2, h + t},
                            {x2, y2, h}},
                    true, out);
}

int CalcRecordPolygonNormal(const PrimitiveRecord* polygon, int available, double* nx,
                            double* ny, double* nz) {
  *nx = *ny = *nz = 0;
  if (polygon == nullptr || available < 1) return 0;
  if (polygon->type() == OBJ_POLYLINE) {
    const int n = std::min<int>(polygon->nrec(), available);
    // For the unit square (0,0), (1,0), (1,1), (0,1) only the edge from (1,1) to (0,1) adds
    // anything: (1 - 0) * (1 + 1) = 2, twice the area. Walked the other way it gives -2.
    for (int i = 1; i < n; ++i) {
      if (polygon[i].type() != OBJ_LINE) continue;
      const double xi = Get(polygon + i, fl::x1), yi = Get(polygon + i, fl::y1);
      const double xj = Get(polygon + i, fl::x2), yj = Get(polygon + i, fl::y2);
      *nz += (xi - xj) * (yi + yj);
    }
    return 0;
  }
  CalcPolylineNormal(polygon, available, nx, ny, nz);
  return 0;
}

int ReversePolylineRecords(PrimitiveRecord* polyline, int available) {
  if (polyline == nullptr || available < 1) return 0;
  if (polyline->type() == OBJ_3DHOLE) {
    const int n = std::min<int>(polyline->nrec(), available);
    // Steps from loop to loop; each is reversed by itself, with no more than the rest of this
    // primitive to work in.
    for (int i = 1; i < n; i += RecordStep(polyline[i]))
      if (polyline[i].type() == OBJ_3DPOLY) ReversePolyline(polyline + i, n - i);
    return 0;
  }
  ReversePolyline(polyline, available);
  return 0;
}

int PolylineTo3D(const PrimitiveRecord* polyline, int available, RecordBuffer* out,
                 int two_sided) {
  if (polyline == nullptr || polyline->type() != OBJ_POLYLINE || available < 1) return 0;
  if (IsCurvePolyline(*polyline)) return 0;
  const int n = std::min<int>(polyline->nrec(), available);
  // A head that counts no record of its own has nothing to convert.
  if (n < 1) return 0;
  // A copy, because the reversal below works in place and the caller's records must stay as they
  // are.
  std::vector<PrimitiveRecord> outline(polyline, polyline + n);
  const bool closed = (Get(polyline, fp::polyflag) & fp::kClosed) != 0;
  if (closed) {
    double nx, ny, nz;
    CalcRecordPolygonNormal(outline.data(), n, &nx, &ny, &nz);
    if (nz < 0) ReversePolylineRecords(outline.data(), n);
  }
  const PrimitiveRecord& source = outline[0];
  // Height and thickness come from the head and hold for the whole outline; those of the members
  // are not read.
  const double h = Get(&source, fp::h), t = Get(&source, fp::t);
  std::vector<std::pair<Point3, Point3>> segments;
  for (int i = 1; i < n; ++i) {
    if (outline[i].type() != OBJ_LINE) continue;
    const PrimitiveRecord* m = &outline[i];
    segments.push_back({{Get(m, fl::x1), Get(m, fl::y1), h}, {Get(m, fl::x2), Get(m, fl::y2), h}});
  }
  if (segments.empty()) return 0;
  // Chains the segments into points: AB, BC, CA give A, B, C, A, or reversed A, C, B, A. Each
  // segment is taken to start where the one before it ends, and no closing point is added, so a
  // closed outline needs its closing edge among its members.
  auto at_height = [&](double z, bool reversed) {
    std::vector<Point3> points;
    if (!reversed) {
      points.push_back(segments.front().first);
      for (const auto& s : segments) points.push_back(s.second);
    } else {
      points.push_back(segments.back().second);
      for (auto s = segments.rbegin(); s != segments.rend(); ++s) points.push_back(s->first);
    }
    for (Point3& p : points) p.z = z;
    return points;
  };
  // Where the package's head will stand; its count is filled in once all faces have been appended.
  const int package = out->count();
  if (t != 0) {
    PrimitiveRecord head = Stamped(source, OBJ_PACKAGE, 1);
    head.bytes[16] = 0;
    head.bytes[17] = closed ? 3 : 1;
    if (!out->Append(head)) return 0;
  }
  // The top keeps the counter-clockwise order and the bottom is reversed, so with t positive both
  // face outwards. With t 0 one face at h is the whole result, without a package.
  if (closed) {
    if (!AppendFace(source, at_height(h + t, false), true, out)) return 0;
    if (t != 0 && !AppendFace(source, at_height(h, true), true, out)) return 0;
  } else if (t == 0) {
    return AppendFace(source, at_height(h, false), false, out) ? 1 : 0;
  }
  if (t != 0) {
    // Each wall is made through a temporary line, so that walls follow the rule of single lines.
    // Those of a closed outline get no second face, since its orientation already turns them
    // outwards.
    for (const auto& s : segments) {
      PrimitiveRecord line = Stamped(source, OBJ_LINE, 1);
      Set(&line, fl::x1, s.first.x);
      Set(&line, fl::y1, s.first.y);
      Set(&line, fl::x2, s.second.x);
      Set(&line, fl::y2, s.second.y);
      Set(&line, fl::h, h);
      Set(&line, fl::t, t);
      if (!LineTo3D(&line, out, closed ? 0 : two_sided)) return 0;
    }
    // Counts the head too. A closed square with a height gives 1 + 5 + 5 + 4 * 5 = 31 records.
    // With m segments it is 7m + 3, so a closed outline fits the 16-bit count up to 9,361
    // segments, even though each face alone would fit far beyond that.
    const int count = out->count() - package;
    if (count > 0xFFFF) return 0;
    (*out)[package].set_nrec(static_cast<std::uint16_t>(count));
  }
  return 1;
}

RecordBuffer ConvertTo3D(const PrimitiveRecord* record, int available, int two_sided) {
  RecordBuffer out;
  if (record == nullptr || available < 1) return out;
  const int n = std::min<int>(std::max<int>(record->nrec(), 1), available);
  bool ok = false;
  switch (record->type()) {
    case OBJ_LINE:
      ok = LineTo3D(record, &out, two_sided);
      break;
    case OBJ_CIRCLE:
    case OBJ_ARC:
    case OBJ_ELLIPSE:
    case OBJ_EARC: {
      // A curve's data reaches into its second record.
      if (n < 2) break;
      const int d = CircleDivisionsSetting();
      RecordBuffer polyline = record->type() == OBJ_CIRCLE ? MakeCirclePolyline(record, d)
                              : record->type() == OBJ_ARC  ? MakeArcPolyline(record, d)
                              : record->type() == OBJ_ELLIPSE ? MakeEllipsePolyline(record, d)
                                                              : MakeEllipticArcPolyline(record, d);
      ok = !polyline.empty() &&
           PolylineTo3D(polyline.data(), polyline.count(), &out, two_sided) == 1;
      break;
    }
    case OBJ_POLYLINE:
      // Arcs must become lines first: PolylineTo3D skips members that are not lines and would join
      // the outline wrongly across them.
      if (PolylineHasArcs(record, n)) {
        RecordBuffer lines = ExpandPolylineArcs(record, n, CircleDivisionsSetting());
        ok = !lines.empty() && PolylineTo3D(lines.data(), lines.count(), &out, two_sided) == 1;
      } else {
        ok = PolylineTo3D(record, n, &out, two_sided) == 1;
      }
      break;
    // Already in 3D form, so the records are copied unchanged.
    case OBJ_3DPOLY:
    case OBJ_3DLINE:
    case OBJ_3DHOLE:
      ok = out.Append(record, n);
      break;
    default:
      break;
  }
  // A conversion that failed midway may have appended some faces already; they are dropped, so the
  // caller gets a whole form or an empty buffer.
  if (!ok) return RecordBuffer();
  return out;
}

}  // namespace document
