/*
 * Projects an outline along a direction onto faces and rebuilds those it passes through as faces
 * with holes. Drill sends a face to DrillFace and a user package to DrillPackage, which calls
 * Drill again for its members. All hit tests are made in one 2D frame seen along the direction,
 * set up by the constructor and applied by Seen. While a solid package is drilled, DrillFace
 * gathers the pierced planes in planes_, and DrillPackage sorts and pairs them to build the tube
 * walls.
 */
#include "commands/model3d/hole_drill.h"

#include <algorithm>
#include <cmath>

#include "command/point3d_math.h"
#include "commands/model3d/line3d_ends.h"
#include "geometry/intersections.h"
#include "geometry/matrix.h"
#include "geometry/polygon_normals.h"
#include "geometry/record_walk.h"

namespace commands::model3d {

namespace {

using line3d::End;
using line3d::SetEnds;
using line3d::Start;

namespace f = geometry::fields;
namespace l3 = geometry::fields::line3d;
using geometry::PrimitiveRecord;

bool IsClosedPolygon(const PrimitiveRecord& r) {
  return r.type() == geometry::OBJ_3DPOLY &&
         (Get(&r, f::poly3d::polyflag) & f::polyline::kClosed) != 0;
}
bool IsUserPackage(const PrimitiveRecord& r) {
  return r.type() == geometry::OBJ_PACKAGE && Get(&r, f::package::packageid) == 0;
}

Point3d NormalOf(const PrimitiveRecord* head, int count) {
  Point3d n;
  geometry::CalcPolylineNormal(head, count, &n.x, &n.y, &n.z);
  return Unit(n);
}

// The outer loop of a face (itself, or the first loop of a face with holes)
// and its record count.
const PrimitiveRecord* OuterLoop(const PrimitiveRecord* head, int count, int* n) {
  // A plain polygon is its own outer loop. For a face with holes the first polygon member counts,
  // so new hole loops must go behind it; null means there is no polygon member.
  if (head->type() != geometry::OBJ_3DHOLE) {
    *n = count;
    return head;
  }
  for (geometry::PrimitiveSpan m : geometry::WalkMembers(head, 0, count))
    if (head[m.index].type() == geometry::OBJ_3DPOLY) {
      *n = m.count;
      return head + m.index;
    }
  *n = 0;
  return nullptr;
}

}  // namespace

HoleDriller::HoleDriller(const PrimitiveRecord* outline, int count, Point3d direction)
    : outline_(outline, outline + count), d_(Unit(direction)) {
  n_ = NormalOf(outline_.data(), count);
  // Record 0 is the head, so the first vertex is the start of record 1. d_ and origin_ must be set
  // before Seen is called, as they define its frame.
  origin_ = count > 1 ? Start(outline_[1]) : Point3d{};
  const std::vector<Loop2> seen = Seen(outline_.data(), count);
  if (!seen.empty()) seen_ = seen[0];
}

std::vector<HoleDriller::Loop2> HoleDriller::Seen(const PrimitiveRecord* head, int count) const {
  std::vector<Loop2> loops;
  // The direction becomes the view axis: the plane through the outline's
  // first vertex across it takes every point, in its own frame.
  geometry::PushMatrix3D();
  geometry::SetPlaneMatrix(origin_.x, origin_.y, origin_.z, d_.x, d_.y, d_.z);
  auto add_loop = [&](const PrimitiveRecord* loop, int n) {
    Loop2 seen;
    seen.records.push_back(loop[0]);
    for (int k = 1; k < n; ++k) {
      if (loop[k].type() != geometry::OBJ_3DLINE) continue;
      PrimitiveRecord e = loop[k];
      geometry::TransformPrimitive3D(&e);
      seen.records.push_back(e);
      // Leaving out z is the projection along the direction. An edge gives only its start point,
      // since in a closed loop its end is the start of the next.
      seen.points.push_back({Get(&e, l3::x1), Get(&e, l3::y1)});
    }
    // Records that are not lines were skipped, so the copied head needs its count set to what was
    // really kept.
    seen.records[0].set_nrec(static_cast<std::uint16_t>(seen.records.size()));
    loops.push_back(std::move(seen));
  };
  if (head->type() == geometry::OBJ_3DHOLE) {
    for (geometry::PrimitiveSpan m : geometry::WalkMembers(head, 0, count))
      if (head[m.index].type() == geometry::OBJ_3DPOLY) add_loop(head + m.index, m.count);
  } else {
    add_loop(head, count);
  }
  // Undoes the push above, so the caller's matrix is current again.
  geometry::PopMatrix3D();
  return loops;
}

// Tests each outline edge against each loop edge, so 4 edges against 6 take up to 24 tests. The
// modulo joins the last point to the first.
bool HoleDriller::EdgesCross(const std::vector<Loop2>& loops) const {
  const std::size_t m = seen_.size();
  for (const Loop2& loop : loops) {
    const std::size_t n = loop.size();
    for (std::size_t i = 0; i < m; ++i) {
      const auto [ax, ay] = seen_[i];
      const auto [bx, by] = seen_[(i + 1) % m];
      for (std::size_t j = 0; j < n; ++j) {
        const auto [cx, cy] = loop[j];
        const auto [dx, dy] = loop[(j + 1) % n];
        double x = 0, y = 0;
        if (geometry::IntersectLineLine(ax, ay, bx, by, cx, cy, dx, dy, &x, &y) == 1) return true;
      }
    }
  }
  return false;
}

bool HoleDriller::PassesThrough(const PrimitiveRecord* face, int count) const {
  if (seen_.size() < 3) return false;
  const std::vector<Loop2> loops = Seen(face, count);
  if (loops.empty() || loops[0].size() < 3) return false;
  // The extents overlap.
  // In the plane frame: z is 0 for the loop's plane.
  auto inside = [](double x, double y, const Loop2& loop) {
    return geometry::IsPointInPolygon3D(x, y, 0, loop.records.data(),
                                        static_cast<int>(loop.records.size()), 1) == 1;
  };
  auto box = [](const Loop2& l, double* x0, double* y0, double* x1, double* y1) {
    *x0 = *y0 = 1e300;
    *x1 = *y1 = -1e300;
    for (const auto& [x, y] : l.points) {
      *x0 = std::min(*x0, x);
      *y0 = std::min(*y0, y);
      *x1 = std::max(*x1, x);
      *y1 = std::max(*y1, y);
    }
  };
  double ax0, ay0, ax1, ay1, bx0, by0, bx1, by1;
  box(seen_, &ax0, &ay0, &ax1, &ay1);
  box(loops[0], &bx0, &by0, &bx1, &by1);
  // A cheap way out before the edge tests: an outline spanning x 0 to 10 cannot meet a face
  // spanning 12 to 20.
  if (ax1 < bx0 || bx1 < ax0 || ay1 < by0 || by1 < ay0) return false;
  // No edge of the outline crosses or touches an edge of the face.
  if (EdgesCross(loops)) return false;
  // The outline lies inside the outer loop and clear of every hole.
  for (const auto& [x, y] : seen_.points) {
    // Testing the vertices is enough only because no edges cross; otherwise an edge could leave
    // the loop between two inside vertices.
    if (!inside(x, y, loops[0])) return false;
    for (std::size_t k = 1; k < loops.size(); ++k)
      if (inside(x, y, loops[k])) return false;
  }
  // The reverse case: a small hole lying wholly within the outline contains none of its vertices,
  // so the hole's own points are tested against the outline.
  for (std::size_t k = 1; k < loops.size(); ++k)
    for (const auto& [x, y] : loops[k].points)
      if (inside(x, y, seen_)) return false;
  return true;
}

std::vector<PrimitiveRecord> HoleDriller::OutlineOn(Point3d p, Point3d m, const PrimitiveRecord& face,
                                                    bool against) const {
  std::vector<PrimitiveRecord> loop = outline_;
  // A hole loop has to run against its face, so it is reversed when both normals point to the same
  // side.
  if (against && Dot(n_, m) > 0) geometry::ReversePolyline(loop.data(), static_cast<int>(loop.size()));
  const double md = Dot(m, d_);
  // Slides x along the direction by m·(p − x) / m·d until it meets the plane. With m (0,0,1), p
  // (0,0,10) and d (0, 0.6, 0.8), the point (3,4,0) moves by 10 / 0.8 = 12.5 to (3, 11.5, 10). The
  // caller must rule out m·d = 0.
  auto move = [&](Point3d x) { return Add(x, Scale(Dot(m, Sub(p, x)) / md, d_)); };
  for (std::size_t k = 0; k < loop.size(); ++k) {
    PrimitiveRecord& r = loop[k];
    if (r.type() == geometry::OBJ_3DLINE) SetEnds(&r, move(Start(r)), move(End(r)));
    // The loop takes the look of the face it is cut into, not that of the picked outline.
    r.set_attr(face.attr());
    r.set_color(face.color());
    r.set_ltype(face.ltype());
    r.set_width(face.width());
    r.set_material(face.material());
    r.set_group(face.group());
  }
  // The loop goes inside another primitive, so its head is marked as a member and drops the
  // outline's selection, undo and link values.
  loop[0].set_flag(geometry::kFlagMember);
  loop[0].set_delundo(0);
  loop[0].set_creundo(0);
  loop[0].set_linkno(0);
  return loop;
}

void HoleDriller::DrillFace(const PrimitiveRecord* head, int count, std::vector<PrimitiveRecord>* out) {
  int outer_count = 0;
  const PrimitiveRecord* outer = OuterLoop(head, count, &outer_count);
  const Point3d m = outer ? NormalOf(outer, outer_count) : Point3d{};
  // A face without a normal, one parallel to the direction or one the outline does not pass
  // through is copied unchanged. The parallel test also protects the divisions by m·d further on.
  if (!outer || Dot(m, m) == 0 || std::fabs(Dot(m, d_)) < 1e-12 || !PassesThrough(head, count)) {
    out->insert(out->end(), head, head + count);
    return;
  }
  const Point3d p = Start(outer[1]);
  const std::vector<PrimitiveRecord> hole = OutlineOn(p, m, *outer, true);
  // A plain polygon gains a new head as well as the loop: 5 records with a 5-record outline make 5
  // + 5 + 1 = 11.
  const int total = count + static_cast<int>(hole.size()) + (head->type() == geometry::OBJ_3DHOLE ? 0 : 1);
  // The record count is a 16-bit field. A face that would outgrow it stays undrilled, which is not
  // reported as a failure.
  if (total > 0xFFFF) {
    out->insert(out->end(), head, head + count);
    return;
  }
  if (head->type() == geometry::OBJ_3DHOLE) {
    PrimitiveRecord h = head[0];
    // Only the count in the head changes here; the old loops keep their order and the new one
    // follows them, so the outer loop stays first.
    Set(&h, f::hole3d::nHole, static_cast<std::uint16_t>(Get(&h, f::hole3d::nHole) + 1));
    h.set_nrec(static_cast<std::uint16_t>(total));
    out->push_back(h);
    out->insert(out->end(), head + 1, head + count);
  } else {
    PrimitiveRecord h = head[0];
    h.set_type(geometry::OBJ_3DHOLE);
    h.set_nrec(static_cast<std::uint16_t>(total));
    h.set_delundo(0);
    h.set_creundo(0);
    h.set_linkno(0);
    // The new head keeps the polygon's common fields, but the bytes from 16 on hold data of the
    // polygon type and are cleared before the hole count is set.
    for (int b = 16; b < geometry::kRecordSize; ++b) h.bytes[b] = 0;
    Set(&h, f::hole3d::nHole, std::uint16_t{1});
    out->push_back(h);
    PrimitiveRecord loop = head[0];
    // The old head lives on as the outer loop, now a member, and the selection stays with the new
    // head alone.
    loop.set_flag(static_cast<std::uint8_t>((loop.flag() | geometry::kFlagMember) & ~geometry::kFlagSelected));
    out->push_back(loop);
    out->insert(out->end(), head + 1, head + count);
  }
  out->insert(out->end(), hole.begin(), hole.end());
  if (collecting_) {
    const double md = Dot(m, d_);
    // The position is how far the outline's first vertex travels along the direction to reach this
    // plane, by the same formula as in OutlineOn. It may be negative for a plane behind the
    // outline.
    planes_.push_back({m, p, Dot(m, Sub(p, origin_)) / md});
  }
}

// Appends the result for one primitive to `out`; null or an empty count appends nothing and
// succeeds. The count is cut to the primitive's own length, so records behind it are not copied
// along.
bool HoleDriller::Drill(const PrimitiveRecord* head, int count, std::vector<PrimitiveRecord>* out) {
  if (!head || count < 1) return true;
  count = std::max(1, std::min(count, geometry::RecordStep(*head)));
  if (IsClosedPolygon(*head) || head->type() == geometry::OBJ_3DHOLE) {
    DrillFace(head, count, out);
    return true;
  }
  if (IsUserPackage(*head)) return DrillPackage(head, count, out);
  out->insert(out->end(), head, head + count);
  return true;
}

// Either appends the whole package or returns false with `out` cut back to its former length. A
// package without the solid bit gets neither the crossing test nor walls.
bool HoleDriller::DrillPackage(const PrimitiveRecord* head, int count, std::vector<PrimitiveRecord>* out) {
  const bool solid = (head->bytes[17] & 0x02) != 0;
  const bool was_collecting = collecting_;
  std::vector<DrilledPlane> outer_planes;
  if (solid) {
    // An outline that cuts across any face of the solid leaves it whole.
    bool crossed = false;
    // The lambda receives itself as `self` because it cannot call itself by name. It goes down
    // into nested user packages, so a crossing at any depth counts.
    auto check = [&](auto&& self, const PrimitiveRecord* h, int n) -> void {
      for (geometry::PrimitiveSpan m : geometry::WalkMembers(h, 0, n)) {
        const PrimitiveRecord& r = h[m.index];
        if (IsClosedPolygon(r) || r.type() == geometry::OBJ_3DHOLE) {
          if (EdgesCross(Seen(h + m.index, m.count))) crossed = true;
        } else if (IsUserPackage(r)) {
          self(self, h + m.index, m.count);
        }
      }
    };
    check(check, head, count);
    if (crossed) {
      out->insert(out->end(), head, head + count);
      return true;
    }
    // Sets aside the planes of an enclosing solid, so a nested solid pairs only its own; they are
    // swapped back at the end and on failure.
    outer_planes.swap(planes_);
  }
  collecting_ = solid;
  const std::size_t at = out->size();
  PrimitiveRecord copy = head[0];
  // A placeholder count; the real one is known only after members and walls have been added.
  copy.set_nrec(1);
  out->push_back(copy);
  for (geometry::PrimitiveSpan m : geometry::WalkMembers(head, 0, count))
    if (geometry::IsLive(head[m.index]) && !Drill(head + m.index, m.count, out)) {
      // Both the flag and the planes go back to the enclosing package's state before the failure
      // is passed up.
      collecting_ = was_collecting;
      if (solid) planes_.swap(outer_planes);
      out->resize(at);
      return false;
    }
  if (solid) {
    // Faces come in member order, not in the order the outline meets them, and the pairing below
    // needs the latter.
    std::stable_sort(planes_.begin(), planes_.end(),
                     [](const DrilledPlane& a, const DrilledPlane& b) { return a.position < b.position; });
    // Walls between the first and second plane, the third and fourth, ...
    for (std::size_t k = 0; k + 1 < planes_.size(); k += 2) {
      const DrilledPlane& a = planes_[k];
      const DrilledPlane& b = planes_[k + 1];
      // Passing false keeps both loops in the outline's own order, so record i of one faces record
      // i of the other. The reversal below turns both together for the same reason.
      std::vector<PrimitiveRecord> top = OutlineOn(a.point, a.normal, head[0], false);
      std::vector<PrimitiveRecord> bottom = OutlineOn(b.point, b.normal, head[0], false);
      if (Dot(n_, a.normal) < 0) {
        geometry::ReversePolyline(top.data(), static_cast<int>(top.size()));
        geometry::ReversePolyline(bottom.data(), static_cast<int>(bottom.size()));
      }
      for (std::size_t i = 1; i < top.size() && i < bottom.size(); ++i) {
        if (top[i].type() != geometry::OBJ_3DLINE) continue;
        const Point3d s1 = Start(top[i]), e1 = End(top[i]), s2 = Start(bottom[i]), e2 = End(bottom[i]);
        PrimitiveRecord wall = head[0];
        wall.set_type(geometry::OBJ_3DPOLY);
        wall.set_flag(0);
        // One head and four edges; a four-sided outline therefore adds 4 walls, or 20 records, per
        // pair of planes.
        wall.set_nrec(5);
        wall.set_delundo(0);
        wall.set_creundo(0);
        wall.set_linkno(0);
        for (int byte = 16; byte < geometry::kRecordSize; ++byte) wall.bytes[byte] = 0;
        Set(&wall, f::poly3d::polyflag, f::polyline::kClosed);
        out->push_back(wall);
        // Goes along the first loop's edge, across to the second loop, back along its edge and
        // home; the repeated s1 closes the wall.
        const Point3d corners[5] = {s1, e1, e2, s2, s1};
        for (int c = 0; c < 4; ++c) {
          PrimitiveRecord e = top[i];
          e.set_flag(geometry::kFlagMember);
          SetEnds(&e, corners[c], corners[c + 1]);
          out->push_back(e);
        }
      }
    }
    planes_.swap(outer_planes);
  }
  collecting_ = was_collecting;
  const std::size_t records = out->size() - at;
  // Unlike an oversized face, an oversized package fails as a whole: its records are taken off
  // `out` again and the caller gets false.
  if (records > 0xFFFF) {
    out->resize(at);
    return false;
  }
  (*out)[at].set_nrec(static_cast<std::uint16_t>(records));
  return true;
}

}  // namespace commands::model3d
