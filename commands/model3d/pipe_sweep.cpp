#include "commands/model3d/pipe_sweep.h"

#include <algorithm>
#include <cmath>

#include "command/point3d_math.h"
#include "commands/model3d/line3d_ends.h"
#include "commands/model3d/revolve_mesh.h"
#include "commands/model3d/solid_kit.h"
#include "document/orvane_doc.h"
#include "geometry/matrix.h"
#include "geometry/polygon_normals.h"

namespace commands::model3d {

namespace {

using line3d::End;
using line3d::Start;

using geometry::PrimitiveRecord;
namespace f = geometry::fields;

// `p` turned about the line through `c` along the unit axis `k` by the
// angle of sine `s` and cosine `co` (right-handed).
Point3d Turn(Point3d p, Point3d c, Point3d k, double s, double co) {
  const Point3d v = Sub(p, c);
  const Point3d r = Add(Add(Scale(co, v), Scale(s, Cross(k, v))), Scale(Dot(k, v) * (1 - co), k));
  return Add(c, r);
}

template <typename Move>
void EachPoint(Station* s, Move move) {
  for (StationEdge& e : *s) {
    e.a = move(e.a);
    e.b = move(e.b);
  }
}

}  // namespace

std::vector<PathEdge> UsablePathEdges(const std::vector<PrimitiveRecord>& path) {
  std::vector<PathEdge> edges;
  for (std::size_t i = 1; i < path.size(); ++i) {
    if (path[i].type() != geometry::OBJ_3DLINE) continue;
    const Point3d a = Start(path[i]), b = End(path[i]);
    const double l = Length(Sub(b, a));
    if (l >= 1e-10 && std::isfinite(l)) edges.push_back({a, b});
  }
  return edges;
}

void PlaceAtPathStart(Station* s, const PathEdge& edge) {
  const Point3d d = Sub(edge[1], edge[0]);
  const double dd = Dot(d, d);
  if (!(dd > 0)) return;
  EachPoint(s, [&](Point3d p) { return Add(p, Scale(Dot(d, Sub(edge[0], p)) / dd, d)); });
}

void ProjectToMitre(Station* s, const PathEdge& previous, const PathEdge& edge) {
  const Point3d j = previous[1];
  const Point3d d1 = Unit(Sub(j, previous[0])), d2 = Unit(Sub(edge[1], edge[0]));
  const Point3d m = Scale(0.5, Add(d1, d2));
  const double h = Dot(d1, m);
  EachPoint(s, [&](Point3d p) {
    // A path that turns back on itself has no mitre plane.
    const double t = h == 0 ? 1.0 : Dot(m, Sub(j, p)) / h;
    return Add(p, Scale(t, d1));
  });
}

void MoveAlongEdge(Station* s, const PathEdge& edge) {
  const Point3d d = Sub(edge[1], edge[0]);
  EachPoint(s, [&](Point3d p) { return Add(p, d); });
}

void TurnSection(Station* s, const PathEdge& previous, const PathEdge& edge) {
  const Point3d j = previous[1];
  const Point3d e1 = Sub(j, previous[0]), e2 = Sub(edge[1], edge[0]);
  const double l = Length(e1) * Length(e2);
  if (!(l > 0)) return;
  const Point3d axis = Cross(e1, e2);
  const double sine = Length(axis) / l, cosine = Dot(e1, e2) / l;
  const bool turns = Length(axis) > 0;
  const Point3d k = Unit(axis);
  EachPoint(s, [&](Point3d p) {
    p = Add(p, e1);
    return turns ? Turn(p, j, k, sine, cosine) : p;
  });
}

void TurnSectionLevel(Station* s, const PathEdge& previous, const PathEdge& edge) {
  const Point3d j = previous[1];
  const Point3d e1 = Sub(j, previous[0]), e2 = Sub(edge[1], edge[0]);
  const double h1 = std::hypot(e1.x, e1.y), h2 = std::hypot(e2.x, e2.y);
  if (h1 * h1 * h2 * h2 < 0.0001) {
    TurnSection(s, previous, edge);
    return;
  }
  const double l = Length(e1) * Length(e2);
  // The change of heading about the vertical through the joint.
  const double hs = (e1.x * e2.y - e1.y * e2.x) / (h1 * h2);
  const double hc = (e1.x * e2.x + e1.y * e2.y) / (h1 * h2);
  // The change of slope about the horizontal across the new edge.
  const double ss = (h1 * e2.z - h2 * e1.z) / l;
  const double sc = (h1 * h2 + e1.z * e2.z) / l;
  const Point3d across = Unit(Point3d{e2.y, -e2.x, 0});
  EachPoint(s, [&](Point3d p) {
    p = Add(p, e1);
    p = Turn(p, j, {0, 0, 1}, hs, hc);
    return Turn(p, j, across, ss, sc);
  });
}

bool SweepSection(document::COrvaneDoc* doc, std::vector<PrimitiveRecord> profile,
                  const std::vector<PathEdge>& path, const PipeOptions& o, Sweep* result) {
  const std::vector<int> edges = ProfileEdgeIndices(profile);
  if (!doc || edges.empty() || path.empty()) return false;
  const int count = static_cast<int>(profile.size());
  const bool closed = IsClosedProfile(profile);
  const bool caps = closed && o.caps;

  // A closed section faces backwards along the path's start: then its side
  // faces and caps face out of the body. A face with holes turns every loop.
  // A carried section is judged as it stands at the start.
  //
  // Carrying turns the section's +z onto the path's first direction, so
  // that the section stands across that edge. The turn the other way (that
  // direction onto +z) is the same only for an edge along an axis; on a
  // sloped or diagonal edge it laid the section along the edge, and the
  // start plane flattened it to a line.
  geometry::Matrix4x4 carry{};
  if (o.move) {
    const Point3d d = Sub(path[0][1], path[0][0]);
    if (geometry::PushMatrix3D() < 0) return false;
    geometry::SetPlaneInverseMatrix(0, 0, 0, d.x, d.y, d.z);
    geometry::CopyMatrix4x4(geometry::CurrentMatrix3D(), &carry);
    geometry::PopMatrix3D();
  }
  if (closed) {
    Point3d n;
    geometry::CalcPolylineNormal(profile.data(), count, &n.x, &n.y, &n.z);
    if (o.move) geometry::TransformPoint4x4(carry, &n.x, &n.y, &n.z);
    if (Dot(Sub(path[0][1], path[0][0]), n) > 0 &&
        !geometry::ReversePolyline(profile.data(), count))
      return false;
  }
  Station current;
  for (int e : edges) current.push_back({Start(profile[e]), End(profile[e])});
  if (o.move) {
    // The selection centre onto the path's start, turned as above.
    EachPoint(&current, [&](Point3d p) {
      p = Sub(p, o.centre);
      geometry::TransformPoint4x4(carry, &p.x, &p.y, &p.z);
      return Add(p, path[0][0]);
    });
  }

  const int per_face = o.z_lock ? 8 : 5;
  const long long records = 1LL * per_face * static_cast<long long>(edges.size()) *
                                static_cast<long long>(path.size()) +
                            (caps ? 2LL * count : 0);
  const bool packaged = 1 + records < kMaxHeadRecords;

  StoreCheckpoint checkpoint(*doc);
  const int first = doc->used_count();
  if (packaged) {
    PrimitiveRecord head = geometry::ZeroRecord();
    doc->GetCurrentAttributes(&head);
    head.set_type(geometry::OBJ_PACKAGE);
    head.set_nrec(1);
    head.bytes[17] = caps ? kSolidPackage : kFacePackage;
    const int at = doc->AddPrimitive(1, &head);
    if (at < 0) return false;
    doc->MarkPrimitiveCreated(at, 1);
  }
  auto add_loop = [&](std::initializer_list<Point3d> points) {
    std::vector<double> xs, ys, zs;
    for (const Point3d& p : points) {
      xs.push_back(p.x);
      ys.push_back(p.y);
      zs.push_back(p.z);
    }
    const int at = doc->Add3DPolyline(static_cast<int>(xs.size()), xs.data(), ys.data(),
                                      zs.data(), kClosedFace);
    if (at < 0) return false;
    doc->MarkPrimitiveCreated(at, 1);
    return true;
  };
  auto ring = [&](const Station& a, const Station& b) {
    for (std::size_t k = 0; k < a.size(); ++k) {
      const Point3d as = a[k].a, ae = a[k].b, bs = b[k].a, be = b[k].b;
      const bool added = o.z_lock ? add_loop({as, bs, be, as}) && add_loop({as, be, ae, as})
                                  : add_loop({as, bs, be, ae, as});
      if (!added) return false;
    }
    return true;
  };
  auto add_cap = [&](const Station& s, bool reverse) {
    std::vector<PrimitiveRecord> cap = profile;
    for (PrimitiveRecord& r : cap)
      if (r.type() >= 1 && r.type() < geometry::kFirstSystemType) doc->GetCurrentAttributes(&r);
    cap[0].set_flag(cap[0].flag() & ~geometry::kFlagSelected);
    for (std::size_t k = 0; k < edges.size(); ++k) {
      PrimitiveRecord& r = cap[edges[k]];
      Set(&r, f::line3d::x1, s[k].a.x);
      Set(&r, f::line3d::y1, s[k].a.y);
      Set(&r, f::line3d::z1, s[k].a.z);
      Set(&r, f::line3d::x2, s[k].b.x);
      Set(&r, f::line3d::y2, s[k].b.y);
      Set(&r, f::line3d::z2, s[k].b.z);
    }
    if (reverse && !geometry::ReversePolyline(cap.data(), count)) return false;
    const int at = doc->AddPrimitive(count, cap.data());
    if (at < 0) return false;
    doc->MarkPrimitiveCreated(at, 1);
    return true;
  };

  PlaceAtPathStart(&current, path[0]);
  const Station start = current;
  Station previous = current;
  bool built = true;
  for (std::size_t i = 1; i < path.size() && built; ++i) {
    Station joint = current;
    ProjectToMitre(&joint, path[i - 1], path[i]);
    if (o.z_lock) TurnSectionLevel(&current, path[i - 1], path[i]);
    else TurnSection(&current, path[i - 1], path[i]);
    built = ring(previous, joint);
    previous = std::move(joint);
  }
  if (built) {
    MoveAlongEdge(&current, path.back());
    built = ring(previous, current);
  }
  // The start cap keeps the section's way (backwards along the path), the
  // end cap is turned to face forwards.
  if (built && caps) built = add_cap(start, false) && add_cap(current, true);
  if (!built) {
    checkpoint.Rollback();
    return false;
  }
  if (packaged)
    doc->RecordAt(first)->set_nrec(static_cast<std::uint16_t>(doc->used_count() - first));
  result->first = first;
  result->end = doc->used_count();
  result->packaged = packaged;
  return true;
}

}  // namespace commands::model3d
