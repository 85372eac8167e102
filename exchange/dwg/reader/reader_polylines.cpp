// Polylines of the file: LWPOLYLINE, and POLYLINE with its collected VERTEX
// entities as 2D, curve-fitted, spline-fitted and 3D polylines, polygon
// meshes and polyface meshes.
#include <algorithm>
#include <cmath>
#include <new>

#include "document/orvane_doc.h"
#include "exchange/dwg/reader/dwg_reader.h"
#include "geometry/angles.h"

namespace exchange::dwg {
namespace {

using geometry::PrimitiveRecord;
using geometry::RecordBuffer;
namespace poly = geometry::fields::polyline;


// Exact comparison, with no tolerance. The readers use it to decide whether a closed polyline
// still needs its closing segment, so an end point that differs from the start by a rounding error
// still gets a tiny one.
bool SamePoint(const PolylineVertex& a, const PolylineVertex& b, bool with_z) {
  return a.x == b.x && a.y == b.y && (!with_z || a.z == b.z);
}

// A single NaN or infinity among the four values rejects the vertex. What follows differs by
// caller: ReadPolyline drops just that vertex and joins its neighbours, while ReadLwPolyline gives
// up the whole entity.
bool Finite(const PolylineVertex& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.bulge);
}

// One segment from a to b (an arc when a has a bulge) at `at`; the records
// written (1 or 2), or 0 when nothing fits.
int WriteSegment(const document::COrvaneDoc& doc, PrimitiveRecord* at, const PolylineVertex& a,
                 const PolylineVertex& b, double h, double t, bool member) {
  // Left unset on purpose: CalcBulgeArc fills all five before it returns 1, and they are read only
  // in that branch. When it refuses the bulge, as for coinciding end points or an infinite radius,
  // the segment is written as a straight line instead.
  double cx, cy, r, sdeg, edeg;
  int n;
  std::uint8_t flag = member ? geometry::kFlagMember : 0;
  if (a.bulge != 0 && CalcBulgeArc(a.x, a.y, b.x, b.y, a.bulge, &cx, &cy, &r, &sdeg, &edeg)) {
    n = doc.MakeArc(at, cx, cy, r, sdeg, edeg, h, t);
    // CalcBulgeArc swaps the angles of a negative bulge so that they always run counterclockwise.
    // The flag keeps the lost fact that the polyline travels this arc from its end angle to its
    // start angle.
    if (a.bulge < 0) flag |= geometry::kFlagReversed;
  } else {
    n = doc.MakeLine(at, a.x, a.y, b.x, b.y, h, t);
  }
  // The flag goes on the first record of the segment only, even when the segment took two.
  if (n > 0) at->set_flag(flag);
  return n;
}

// A polyline head at `at`.
void WriteHead(PrimitiveRecord* at, bool closed, double h, double t) {
  // The record count is not set here, because it is known only after the segments are written. The
  // callers store it in the head at the end, and it includes the head itself.
  at->Clear();
  at->set_type(geometry::OBJ_POLYLINE);
  geometry::Set(at, poly::polyflag, static_cast<std::uint8_t>(closed ? poly::kClosed : 0));
  geometry::Set(at, poly::h, h);
  geometry::Set(at, poly::t, t);
}

}  // namespace

int CalcBulgeArc(double ax, double ay, double bx, double by, double bulge, double* cx, double* cy,
                 double* r, double* sdeg, double* edeg) {
  // The bulge is the tangent of a quarter of the arc's angle, positive for counterclockwise travel
  // from a to b. From (0,0) to (2,0) with bulge 1, theta is 180 degrees, the radius 1 and the
  // centre (1,0); the result runs from 180 degrees through the lower half to 360, before
  // normalizing. Bulge -1 gives the upper half, from 0 to 180.
  const double dx = bx - ax, dy = by - ay;
  // A zero bulge would divide by sin(0) below, and coinciding points have no chord to build on.
  // Both leave the output arguments untouched.
  if (bulge == 0 || !std::isfinite(bulge) || (dx == 0 && dy == 0)) return 0;
  const double theta = 4 * std::atan(std::fabs(bulge));
  const double radius = std::sqrt(dx * dx + dy * dy) / (2 * std::sin(theta / 2));
  // Distance of the centre from the chord's midpoint, per chord length.
  const double m = (std::cos(theta) + 1) / (2 * std::sin(theta));
  const double mx = (ax + bx) / 2, my = (ay + by) / 2;
  double x, y;
  // (-dy, dx) is the chord turned left, so a positive bulge puts the centre to the left for arcs
  // under 180 degrees. Beyond that m turns negative and the centre crosses to the other side by
  // itself. From (0,0) to (2,0) with a 90 degree arc, m is 0.5 and the centre (1,1).
  if (bulge >= 0) {
    x = mx - dy * m;
    y = my + dx * m;
  } else {
    x = mx + dy * m;
    y = my - dx * m;
  }
  double start;
  // A start point straight above, below or beside the centre gets its exact angle here, without
  // the rounding of a computed one.
  if (ax == x) start = ay > y ? 90 : -90;
  else if (ay == y) start = ax > x ? 0 : 180;
  else start = geometry::CalcAngleDeg(ax - x, ay - y);
  double end = bulge >= 0 ? start + theta * geometry::kRadToDeg : start - theta * geometry::kRadToDeg;
  geometry::NormalizeAngleDeg(&start);
  geometry::NormalizeAngleDeg(&end);
  // Must follow the normalizing, since both values are final angles by then. Clockwise travel
  // becomes the same arc described counterclockwise.
  if (bulge < 0) std::swap(start, end);
  // A very small bulge or huge coordinates can overflow the centre or radius. The check comes
  // before the outputs are assigned, so a failed call never leaves half a result.
  if (!std::isfinite(x + y + radius)) return 0;
  *cx = x;
  *cy = y;
  *r = radius;
  *sdeg = start;
  *edeg = end;
  return 1;
}

int CDwgReader::ReadPolyline2D(const std::vector<PolylineVertex>& v, bool closed, double h,
                               double t, RecordBuffer* out) {
  // The three outcomes are shared by the readers here: -1 when memory or the size limit fails, 0
  // when there is nothing to draw, otherwise the number of records appended, head included.
  const int n = static_cast<int>(v.size());
  if (n < 2) return 0;
  // Worst case of two records per segment: n segments with the closing one, plus the head, need 2n
  // + 1. The head is therefore used up to 32765 vertices, where room is 65534.
  const long long room = 2LL * (n + 2);
  // A head counts its records in 16 bits; longer polylines stay loose.
  const bool head = settings_.bPlinePline == 1 && room <= 0xFFFF;
  // The upper limit is tested first so that the cast to int cannot overflow.
  if (room > (1LL << 28) || !out->Reserve(static_cast<int>(room))) return -1;
  const int start = out->count();
  PrimitiveRecord* base = out->data() + start;
  int k = 0;
  if (head) WriteHead(base, closed, h, t), k = 1;
  // Remembers where the segments begin, so that a head without any segment can be told from a real
  // polyline.
  const int first = k;
  // Head and segments are written past the buffer's count and become part of it only with
  // set_count below. Returning 0 before that leaves the buffer as it was.
  for (int i = 0; i + 1 < n; ++i) k += WriteSegment(*doc_, base + k, v[i], v[i + 1], h, t, head);
  if (closed && k > first && !SamePoint(v[n - 1], v[0], true))
    k += WriteSegment(*doc_, base + k, v[n - 1], v[0], h, t, head);
  if (k == first) return 0;
  if (head) base[0].set_nrec(static_cast<std::uint16_t>(k));
  out->set_count(start + k);
  return k;
}

int CDwgReader::ReadPolyline3D(const std::vector<PolylineVertex>& v, bool closed,
                               RecordBuffer* out) {
  std::vector<double> xs, ys, zs;
  try {
    // Bulges are not carried over; a 3D polyline is made of its points alone. Closing it repeats
    // the first point at the end, so a closed triangle passes four points, unless the file already
    // repeated it.
    for (const PolylineVertex& p : v) xs.push_back(p.x), ys.push_back(p.y), zs.push_back(p.z);
    if (closed && v.size() > 1 && !SamePoint(v.back(), v.front(), true))
      xs.push_back(v[0].x), ys.push_back(v[0].y), zs.push_back(v[0].z);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  const int n = static_cast<int>(xs.size());
  // More than 65535 points are refused rather than split, so such a polyline yields nothing.
  if (n < 2 || n > 0xFFFF) return 0;
  if (!out->Reserve(n)) return -1;
  const int start = out->count();
  const int k = doc_->Make3DPolyline(out->data() + start, n, xs.data(), ys.data(), zs.data(),
                                     closed ? poly::kClosed : 0);
  out->set_count(start + k);
  return k;
}

int CDwgReader::ReadSplineFitPolyline(const std::vector<PolylineVertex>& v, int flags,
                                      int surface_type, double h, double t, RecordBuffer* out) {
  const bool head = settings_.bPlinePline == 1;
  std::uint8_t polyid = 0;
  // Maps the file's curve kind to the document's polyid. Other kinds get 0, and so does a polyline
  // without a head.
  if (head) polyid = surface_type == 5 ? 2 : surface_type == 6 ? 3 : surface_type == 8 ? 4 : 0;
  // With a head the frame's control points carry the curve; loose lines
  // run through the fitted points.
  const int wanted = head ? 16 : 8;
  std::vector<PolylineVertex> taken;
  try {
    for (const PolylineVertex& p : v) {
      if (p.flags & wanted) {
        taken.push_back(p);
      } else if (settings_.bRavoDODSpline == 1 && p.flags == 0) {
        taken.push_back(p);
        // One accepted vertex without flags is enough to drop the curve kind for the whole
        // polyline, whatever the other vertices are.
        polyid = 0;
      }
    }
  } catch (const std::bad_alloc&) {
    return -1;
  }
  // Without bulges WriteSegment produces lines only, which is what the reservation of n + 4
  // records below relies on.
  for (PolylineVertex& p : taken) p.bulge = 0;
  const int n = static_cast<int>(taken.size());
  if (n < 2) return 0;
  const bool closed = (flags & 1) != 0;
  const bool use_head = head && n + 2 <= 0xFFFF;
  if (!out->Reserve(n + 4)) return -1;
  const int start = out->count();
  PrimitiveRecord* base = out->data() + start;
  int k = 0;
  if (use_head) {
    WriteHead(base, closed, h, t);
    geometry::Set(base, poly::polyid, polyid);
    // LoadSettings clamps the division to 1..255, so the cast to eight bits loses nothing.
    geometry::Set(base, poly::ndivide, static_cast<std::uint8_t>(spline_division_));
    k = 1;
  }
  for (int i = 0; i + 1 < n; ++i)
    k += WriteSegment(*doc_, base + k, taken[i], taken[i + 1], h, t, use_head);
  if (closed && !SamePoint(taken[n - 1], taken[0], true))
    k += WriteSegment(*doc_, base + k, taken[n - 1], taken[0], h, t, use_head);
  if (use_head) base[0].set_nrec(static_cast<std::uint16_t>(k));
  out->set_count(start + k);
  return k;
}

namespace {

// Appends the closed outline through `corners` as a 3D polyline; false when
// memory runs out or the mesh reached its limit.
bool AppendFace(const document::COrvaneDoc& doc, std::vector<const PolylineVertex*> corners,
                RecordBuffer* out, int package_start) {
  // Too few corners is not a failure: true lets the caller go on with the next face.
  if (corners.size() < 2) return true;
  // The corners are taken by value because the closing point is added to the list here.
  if (!SamePoint(*corners.back(), *corners.front(), true)) corners.push_back(corners.front());
  const int n = static_cast<int>(corners.size());
  // The count since package_start includes the package head. The callers stop at the first refusal
  // and keep the faces already written.
  if (out->count() - package_start + n > kMaxMeshRecords) return false;
  // Room for four corners and the closing point. Mesh cells have four corners, and a polyface face
  // has at most four numbers.
  double xs[5], ys[5], zs[5];
  for (int i = 0; i < n && i < 5; ++i) xs[i] = corners[i]->x, ys[i] = corners[i]->y, zs[i] = corners[i]->z;
  if (!out->Reserve(n + 10)) return false;
  const int k = doc.Make3DPolyline(out->data() + out->count(), n, xs, ys, zs, poly::kClosed);
  out->set_count(out->count() + k);
  return true;
}

// The package head at `start`: its record count, or a free record when the
// count does not fit (the faces then stand alone).
void FinishPackage(RecordBuffer* out, int start) {
  // Counts the head too. With 70000 records the number would not fit in 16 bits, so the head is
  // emptied and stands for itself only.
  const int n = out->count() - start;
  PrimitiveRecord& head = (*out)[start];
  if (n > 65534) {
    head.Clear();
    head.set_nrec(1);
  } else {
    head.set_nrec(static_cast<std::uint16_t>(n));
  }
}

// Returns an index, not a pointer, so it stays usable when later faces make the buffer grow. The
// head is provisional: callers take it back when no face follows, and otherwise FinishPackage
// stores its count.
int StartPackage(RecordBuffer* out) {
  if (!out->Reserve(16)) return -1;
  const int start = out->count();
  (*out)[start].Clear();
  (*out)[start].set_type(geometry::OBJ_PACKAGE);
  (*out)[start].set_nrec(1);
  out->set_count(start + 1);
  return start;
}

}  // namespace

int CDwgReader::ReadPolygonMesh(const std::vector<PolylineVertex>& v, int flags, int m, int n,
                                RecordBuffer* out) {
  std::vector<const PolylineVertex*> points;
  try {
    for (const PolylineVertex& p : v)
      if (!(flags & 4) || (p.flags & 8)) points.push_back(&p);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  // Counts that ask for more points than were collected name no mesh.
  if (m < 2 || n < 2 || static_cast<long long>(m) * n > static_cast<long long>(points.size()))
    return 0;
  const int start = StartPackage(out);
  if (start < 0) return -1;
  // Points lie row by row, n to a row, so with n = 4 the point (2, 1) is number 9. The check of m
  // * n above keeps each index inside the list.
  const auto at = [&](int i, int j) { return points[static_cast<std::size_t>(i) * n + j]; };
  bool room = true;
  // One closed outline per cell: m = 3 and n = 4 give 2 x 3 = 6 faces. Flag 32 joins the last
  // column to the first with 2 more, and flag 1 joins the last row to the first with 3 more.
  for (int i = 0; room && i + 1 < m; ++i)
    for (int j = 0; room && j + 1 < n; ++j)
      room = AppendFace(*doc_, {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)}, out, start);
  if (flags & 32)
    for (int i = 0; room && i + 1 < m; ++i)
      room = AppendFace(*doc_, {at(i, n - 1), at(i, 0), at(i + 1, 0), at(i + 1, n - 1)}, out, start);
  if (flags & 1)
    for (int j = 0; room && j + 1 < n; ++j)
      room = AppendFace(*doc_, {at(m - 1, j), at(m - 1, j + 1), at(0, j + 1), at(0, j)}, out, start);
  // Only the head was written, so the buffer goes back to its former count.
  if (out->count() == start + 1) {
    out->set_count(start);
    return 0;
  }
  FinishPackage(out, start);
  return out->count() - start;
}

int CDwgReader::ReadPolyfaceMesh(const std::vector<PolylineVertex>& v, RecordBuffer* out) {
  std::vector<const PolylineVertex*> positions, faces;
  try {
    for (const PolylineVertex& p : v) {
      // Records with 128 belong to the mesh: with 64 as well they are positions, without it they
      // are faces. Collecting both first lets a face refer to a position wherever it stands in the
      // list.
      if (!(p.flags & 128)) continue;
      (p.flags & 64 ? positions : faces).push_back(&p);
    }
  } catch (const std::bad_alloc&) {
    return -1;
  }
  if (positions.empty() || faces.empty()) return 0;
  const int start = StartPackage(out);
  if (start < 0) return -1;
  for (const PolylineVertex* face : faces) {
    std::vector<const PolylineVertex*> corners;
    bool valid = true;
    for (int number : face->numbers) {
      if (number == 0) continue;
      // Numbers count from 1, 0 marks an unused corner, and the sign is ignored. A face 1, 2, -3,
      // 0 takes positions 0, 1 and 2 of the list and becomes a closed triangle. Widening first
      // keeps the absolute value of the smallest int from overflowing.
      const long long index = std::llabs(static_cast<long long>(number));
      // A face naming a vertex that was not collected is skipped.
      if (index > static_cast<long long>(positions.size())) {
        valid = false;
        break;
      }
      corners.push_back(positions[static_cast<std::size_t>(index - 1)]);
    }
    if (!valid) continue;
    if (!AppendFace(*doc_, corners, out, start)) break;
  }
  if (out->count() == start + 1) {
    out->set_count(start);
    return 0;
  }
  FinishPackage(out, start);
  return out->count() - start;
}

int CDwgReader::ReadPolyline(double bx, double by, double bz, PrimitiveRecord* attrs,
                             RecordBuffer* out) {
  // Works on the POLYLINE and vertices gathered beforehand in vertex_list_; a list that is not
  // open or that failed while filling draws nothing.
  if (!vertex_list_.open || vertex_list_.failed || vertex_list_.vertices.size() < 2) return 0;
  const toolkit::EntityRecord& polyline = vertex_list_.polyline;
  if (polyline.entity == nullptr) return 0;
  const toolkit::EntityData pd = polyline.data();
  const int flags = static_cast<int>(pd.Integer(70));
  const double elevation = pd.Real(30) - bz;
  const double thickness = vertex_list_.header.thickness;
  std::vector<PolylineVertex> v;
  bool own_both = false;
  try {
    v.reserve(vertex_list_.vertices.size());
    for (const toolkit::EntityRecord& record : vertex_list_.vertices) {
      const toolkit::EntityData d = record.data();
      PolylineVertex p;
      p.x = d.Real(10) - bx;
      p.y = d.Real(20) - by;
      p.z = d.Real(30) - bz;
      p.bulge = d.Real(42);
      p.own_start_width = d.Find(40) != nullptr;
      p.own_end_width = d.Find(41) != nullptr;
      p.start_width = d.Real(40);
      p.end_width = d.Real(41);
      p.flags = static_cast<int>(d.Integer(70));
      for (int k = 0; k < 4; ++k) p.numbers[k] = static_cast<int>(d.Integer(71 + k));
      if (!Finite(p)) continue;
      // One vertex with both widths of its own is enough to keep the polyline's default width from
      // being applied to the whole.
      own_both = own_both || (p.own_start_width && p.own_end_width);
      v.push_back(p);
    }
  } catch (const std::bad_alloc&) {
    return -1;
  }
  if (v.size() < 2 || !std::isfinite(elevation)) return 0;
  if (settings_.bUsePolylineWidth == 1 && pd.Real(40) == pd.Real(41) && !own_both &&
      std::isfinite(pd.Real(40)))
    attrs->set_width(static_cast<std::uint8_t>(FindWidth(pd.Real(40))));
  const bool closed = (flags & 1) != 0;
  // The order of these tests decides for polylines with several flags: 8 wins over all others,
  // then 2, then 4. The plain 2D reader takes what is left.
  if (flags & 8) {
    if (settings_.b3DLine2D == 1) return ReadPolyline2D(v, closed, elevation, thickness, out);
    return ReadPolyline3D(v, closed, out);
  }
  if (flags & 2) return ReadPolyline2D(v, closed, elevation, thickness, out);
  if (flags & 4)
    return ReadSplineFitPolyline(v, flags, static_cast<int>(pd.Integer(75)), elevation, thickness, out);
  if (flags & 16) {
    const bool smooth = (flags & 4) != 0;
    const int m = static_cast<int>(smooth ? pd.Integer(73) : pd.Integer(71));
    const int n = static_cast<int>(smooth ? pd.Integer(74) : pd.Integer(72));
    return ReadPolygonMesh(v, flags, m, n, out);
  }
  if (flags & 64) return ReadPolyfaceMesh(v, out);
  return ReadPolyline2D(v, closed, elevation, thickness, out);
}

int CDwgReader::ReadLwPolyline(const toolkit::EntityRecord& entity, double bx, double by,
                               double bz, PrimitiveRecord* attrs, RecordBuffer* out) {
  const toolkit::EntityData d = entity.data();
  std::vector<PolylineVertex> v;
  try {
    // The vertex list: each 10 starts a vertex; its 20, 42, 40 and 41
    // follow it.
    for (int i = 0; i < d.size(); ++i) {
      // The groups are read in file order because the same codes repeat for each vertex: a 20 or
      // 42 belongs to the latest 10. Groups ahead of the first 10 are passed over here; 38, 43 and
      // 70 are looked up separately below.
      const toolkit::Group& g = d.at(i);
      if (g.code == 10) {
        v.emplace_back();
        v.back().x = g.real - bx;
      } else if (v.empty()) {
        continue;
      } else if (g.code == 20) {
        v.back().y = g.real - by;
      } else if (g.code == 42) {
        v.back().bulge = g.real;
      }
    }
  } catch (const std::bad_alloc&) {
    return -1;
  }
  for (const PolylineVertex& p : v)
    if (!Finite(p)) return 0;
  const double elevation = d.Real(38) - bz;
  if (!std::isfinite(elevation)) return 0;
  // A constant width counts only if the file really holds group 43.
  if (settings_.bUsePolylineWidth == 1 && d.Find(43) != nullptr && std::isfinite(d.Real(43)))
    attrs->set_width(static_cast<std::uint8_t>(FindWidth(d.Real(43))));
  const bool closed = (d.Integer(70) & 1) != 0;
  // Only x and y decide whether the closing segment is needed.
  for (PolylineVertex& p : v) p.z = 0;
  return ReadPolyline2D(v, closed, elevation, entity.header.thickness, out);
}

}  // namespace exchange::dwg
