/*
 * Works out where a line drawn across the drawing meets one figure and what lies on either side of
 * that crossing. ScanCrossLine reads the target into a Figure, finds the single crossing with
 * CrossPoint, then walks the other records and passes the eligible lines, circles and arcs to
 * CrossFigures. Meeting points are sorted to side 1 or 2 of the crossing, and the nearest and
 * farthest of each side are kept. SplitCircleAtCrossings turns such hits into piece bounds for a
 * circle. CrossPoint tests in view coordinates, while meetings between figures come from record
 * coordinates.
 */
#include "commands/edit/cross_line.h"

#include <algorithm>
#include <cmath>

#include "command/command_view.h"
#include "commands/edit/edit_kit.h"
#include "commands/edit/piece_split.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/intersections.h"
#include "geometry/primitive_record.h"
#include "geometry/record_walk.h"

namespace commands::edit {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;
namespace polyline = geometry::fields::polyline;

namespace {

struct Crossing {
  double x = 0, y = 0;
};

// The figure a candidate record offers: a line or a circle or arc.
struct Figure {
  bool line = false, arc = false;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // the line
  double cx = 0, cy = 0, r = 0, start = 0, end = 360;
};

// `available` is the number of records that may be read from r on. A circle or arc takes two, so
// one cut short by the end of the array or of its polyline is refused; a line needs one.
bool FigureOf(const PrimitiveRecord* r, int available, Figure* f) {
  if (r->type() == geometry::OBJ_LINE) {
    f->line = true;
    f->x1 = Get(r, line::x1), f->y1 = Get(r, line::y1);
    f->x2 = Get(r, line::x2), f->y2 = Get(r, line::y2);
    return std::isfinite(f->x1) && std::isfinite(f->y1) && std::isfinite(f->x2) &&
           std::isfinite(f->y2);
  }
  if ((r->type() == geometry::OBJ_CIRCLE || r->type() == geometry::OBJ_ARC) && available >= 2) {
    f->line = false;
    f->arc = r->type() == geometry::OBJ_ARC;
    f->cx = Get(r, circle::x), f->cy = Get(r, circle::y), f->r = Get(r, circle::r);
    if (f->arc) f->start = Get(r, circle::sdeg), f->end = Get(r, circle::edeg);
    return std::isfinite(f->cx) && std::isfinite(f->cy) && std::isfinite(f->r) && f->r > 0;
  }
  return false;
}

// The crossings of two figures (a line within both segments).
int CrossFigures(const Figure& a, const Figure& b, Crossing out[2]) {
  double xa = 0, ya = 0, xb = 0, yb = 0;
  int n = 0;
  if (a.line && b.line) {
    // Parallel lines, overlapping ones included, count as not meeting and add no points.
    if (geometry::IsParallel(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2)) return 0;
    n = geometry::IntersectLineLine(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2, &xa, &ya) == 1
            ? 1
            : 0;
  } else if (a.line || b.line) {
    const Figure& l = a.line ? a : b;
    const Figure& c = a.line ? b : a;
    n = c.arc ? geometry::IntersectSegmentArc(c.cx, c.cy, c.r, c.start, c.end, l.x1, l.y1, l.x2,
                                              l.y2, &xa, &ya, &xb, &yb)
              : geometry::IntersectSegmentCircle(c.cx, c.cy, c.r, l.x1, l.y1, l.x2, l.y2, &xa,
                                                 &ya, &xb, &yb);
  } else if (!a.arc && !b.arc) {
    n = geometry::IntersectCircleCircle(a.cx, a.cy, a.r, b.cx, b.cy, b.r, &xa, &ya, &xb, &yb);
  } else if (a.arc && b.arc) {
    n = geometry::IntersectArcArc(a.cx, a.cy, a.r, a.start, a.end, b.cx, b.cy, b.r, b.start,
                                  b.end, &xa, &ya, &xb, &yb);
  } else {
    const Figure& c = a.arc ? b : a;
    const Figure& arc = a.arc ? a : b;
    n = geometry::IntersectCircleArc(c.cx, c.cy, c.r, arc.cx, arc.cy, arc.r, arc.start, arc.end,
                                     &xa, &ya, &xb, &yb);
  }
  if (n >= 1) out[0] = {xa, ya};
  if (n >= 2) out[1] = {xb, yb};
  // A negative count from the geometry routines becomes 0, and no more than the two slots of `out`
  // are reported.
  return n < 0 ? 0 : std::min(n, 2);
}

// Where the drawn line crosses a line, circle or arc record (once), put
// back on the figure; false when it does not, or crosses a curve twice.
bool CrossPoint(const command::CommandView* view, const double cross[4], const PrimitiveRecord* r,
                command::Point2d* p) {
  const double lx1 = cross[0], ly1 = cross[1], lx2 = cross[2], ly2 = cross[3];
  // Takes a point of the view's plane back to the drawing. Rotation applies to a plan view with
  // the drafter on; otherwise the coordinates stand as they are.
  auto to_world = [&](double x, double y) {
    command::Point3d w{x, y, 0};
    if (view && view->IsPlan() && view->DrafterOn()) w = view->RotateToWorld(w);
    return command::Point2d{w.x, w.y};
  };
  if (r->type() == geometry::OBJ_LINE) {
    double x1 = Get(r, line::x1), y1 = Get(r, line::y1), x2 = Get(r, line::x2),
           y2 = Get(r, line::y2), z1 = Get(r, line::h), z2 = z1;
    SegmentToViewCoords(view, x1, y1, z1, x2, y2, z2);
    double ix, iy;
    if (geometry::IntersectLineLine(x1, y1, x2, y2, lx1, ly1, lx2, ly2, &ix, &iy) != 1)
      return false;
    const command::Point2d w = to_world(ix, iy);
    double fx = w.x, fy = w.y;
    // The foot on the record's own line takes off what the way through the view and back has
    // added, so the crossing lies on the line as stored.
    geometry::CalcPerpendicularFoot(w.x, w.y, Get(r, line::x1), Get(r, line::y1),
                                    Get(r, line::x2), Get(r, line::y2), &fx, &fy);
    *p = {fx, fy};
    return true;
  }
  const double cx = Get(r, circle::x), cy = Get(r, circle::y), radius = Get(r, circle::r),
               h = Get(r, circle::h);
  // A circle is walked from 0 to 360. For an arc both ends are brought into one turn and an end
  // below the start is lifted: 350 to 10 becomes 350 to 370, walked in 360 steps of 1/18 degree.
  double from = 0, to = 360;
  if (r->type() == geometry::OBJ_ARC) {
    from = Get(r, circle::sdeg), to = Get(r, circle::edeg);
    geometry::NormalizeAngleDeg(&from);
    geometry::NormalizeAngleDeg(&to);
    if (from == 360) from = 0;
    if (to == 360) to = 0;
    if (to < from) to += 360;
  }
  // The curve is met chord by chord, each chord taken into the view by itself, so no formula is
  // needed for the shape the view gives the circle.
  const double step = (to - from) / 360.0;
  int found = 0;
  double hx = 0, hy = 0;
  double px, py;
  CalcPolarPoint(cx, cy, radius, from, &px, &py);
  for (int i = 1; i <= 360; ++i) {
    double qx, qy;
    CalcPolarPoint(cx, cy, radius, from + step * i, &qx, &qy);
    double x1 = px, y1 = py, z1 = h, x2 = qx, y2 = qy, z2 = h;
    SegmentToViewCoords(view, x1, y1, z1, x2, y2, z2);
    double ix, iy;
    if (geometry::IntersectLineLine(x1, y1, x2, y2, lx1, ly1, lx2, ly2, &ix, &iy) == 1) {
      // A crossing at a shared chord end counts once.
      if (found == 0 || ix != hx || iy != hy) ++found;
      // A second distinct crossing leaves no single place to measure from, so the figure is
      // refused at once.
      if (found > 1) return false;
      hx = ix, hy = iy;
    }
    px = qx, py = qy;
  }
  if (found != 1) return false;
  const command::Point2d w = to_world(hx, hy);
  // A chord runs slightly inside its circle, by up to about 0.004 at radius 100 with one-degree
  // chords. So only the direction from the centre is kept and the point is set back on the radius.
  CalcPolarPoint(cx, cy, radius, geometry::CalcAngleDeg(w.x - cx, w.y - cy), &p->x, &p->y);
  return true;
}

}  // namespace

bool ScanCrossLine(const document::COrvaneDoc& doc, const command::CommandView* view,
                   const double cross[4], int index, int start, int all, CrossLineHits* hits) {
  const int used = doc.used_count();
  if (index < 0 || index >= used) return false;
  const PrimitiveRecord* r = doc.records() + index;
  const int step = std::min(geometry::RecordStep(*r), used - index);
  Figure target;
  if (!FigureOf(r, step, &target)) return false;
  command::Point2d p;
  if (!CrossPoint(view, cross, r, &p)) return false;
  // The caller's hits are written from here on; a false return above leaves them as they were.
  CrossLineHits& h = *hits;
  h = CrossLineHits{};
  h.line = target.line, h.arc = target.arc;
  h.x1 = target.x1, h.y1 = target.y1, h.x2 = target.x2, h.y2 = target.y2;
  h.cx = target.cx, h.cy = target.cy, h.r = target.r, h.start = target.start, h.end = target.end;
  h.crossing = p;
  // The direction from the crossing to a line's first end; points within 90 degrees of it are on
  // side 1. For (0,0)-(10,0) crossed at x = 4 it is 180, so a meeting at x = 1 goes to side 1 and
  // one at x = 9 to side 2.
  const double back = geometry::CalcAngleDeg(target.x1 - target.x2, target.y1 - target.y2);
  auto consider = [&](const Figure& other) {
    Crossing points[2];
    const int n = CrossFigures(target, other, points);
    for (int k = 0; k < n; ++k) {
      const double dx = points[k].x - p.x, dy = points[k].y - p.y;
      const double d = dx * dx + dy * dy;
      int side;
      if (target.line) {
        side = geometry::IsAngleOnArc(back - 90, back + 90, geometry::CalcAngleDeg(dx, dy)) ? 1 : 2;
      } else {
        const double ai = geometry::CalcAngleDeg(points[k].x - target.cx, points[k].y - target.cy);
        const double ap = geometry::CalcAngleDeg(p.x - target.cx, p.y - target.cy);
        // Side 1 when the crossing comes before the meeting point counter-clockwise. On a circle
        // crossed at 90, a meeting at 120 tests -60..120, which holds 90: side 1. One at 30 tests
        // -150..30, which does not: side 2.
        side = geometry::IsAngleOnArc(target.arc ? target.start : ai - 180, ai, ap) ? 1 : 2;
      }
      if (h.nearest[side] < 0 || d < h.nearest[side])
        h.nearest[side] = d, h.near_at[side] = {points[k].x, points[k].y};
      if (d > h.farthest[side]) h.farthest[side] = d, h.far_at[side] = {points[k].x, points[k].y};
    }
  };
  const int last = all ? used : std::min(used, start + 1);
  for (int j = std::max(start, 0); j < last;) {
    const PrimitiveRecord* c = doc.records() + j;
    if (c->type() == geometry::EMARK) break;
    const int cstep = std::min(geometry::RecordStep(*c), used - j);
    const int cindex = j;
    // The index moves on before the skips below, so a `continue` cannot stall the walk.
    j += cstep;
    if (cindex == index || (c->flag() & geometry::kFlagSelected) || doc.IsLayerHidden(c->layer()))
      continue;
    if (c->creundo() < 0 || c->delundo() >= 1) continue;
    if (c->type() == geometry::OBJ_POLYLINE) {
      const int id = Get(c, polyline::polyid);
      if (id != 0 && id != 1) continue;
      // Record 0 is the polyline's head. An arc segment takes two records and other segments one,
      // so the stride must follow the segment type.
      for (int k = 1; k < cstep;) {
        const PrimitiveRecord* seg = c + k;
        Figure other;
        if (FigureOf(seg, cstep - k, &other)) consider(other);
        k += seg->type() == geometry::OBJ_ARC ? 2 : 1;
      }
      continue;
    }
    Figure other;
    if (FigureOf(c, cstep, &other)) consider(other);
  }
  return true;
}

bool SplitCircleAtCrossings(const CrossLineHits& hits, PieceSplit* split) {
  command::Point2d one = hits.near_at[1], two = hits.near_at[2];
  // With side 2 empty, the far point of side 1 is reached by going round the other way. Crossed at
  // 90 with meetings at 120 and 200, the circle loses 200 through 0 to 120 and keeps 120 to 200.
  if (hits.nearest[2] < 0) {
    if (hits.farthest[1] <= 0) return false;
    two = hits.far_at[1];
  }
  if (hits.nearest[1] < 0) {
    if (hits.farthest[2] <= 0) return false;
    one = hits.far_at[2];
  }
  const double g = geometry::CalcAngleDeg(one.x - hits.cx, one.y - hits.cy);
  const double h = geometry::CalcAngleDeg(two.x - hits.cx, two.y - hits.cy);
  // A single meeting point is both nearest and farthest, which gives equal angles and no arc to
  // take out.
  if (geometry::AnglesEqual(g, h)) return false;
  split->Reset();
  SetPieceFlags(*split, 1, 0, 1, 1, 1);
  // The first piece runs counter-clockwise from h to g and goes; the second, from g back to h,
  // stays. The other bounds repeat h.
  SetPieceBounds(*split, h, g, h, h, h, h);
  return true;
}

}  // namespace commands::edit
