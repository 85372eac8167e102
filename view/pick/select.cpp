// Selection at a point, by window, crossing, fence, attribute and by the
// characteristic points of primitives, with linked pairs kept together.
#include <algorithm>
#include <utility>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "document/block_table.h"
#include "document/document_view.h"
#include "document/orvane_doc.h"
#include "document/references.h"
#include "geometry/angles.h"
#include "geometry/bounds.h"
#include "geometry/curve_points.h"
#include "geometry/intersections.h"
#include "geometry/matrix.h"
#include "geometry/record_walk.h"
#include "geometry/text_frame.h"
#include "platform/messages.h"
#include "platform/user_services.h"
#include "view/pick/pick_internal.h"
#include "view/pick/pick_view.h"
#include "view/render/primitive_painter.h"
#include "view/view_transform.h"

namespace view::pick {

using namespace geometry;

namespace {

// A segment of a primitive in world coordinates.
struct Segment3 {
  double a[3], b[3];
};

// The Cohen-Sutherland test: does the segment meet the rectangle?
bool SegmentMeetsRect(double x1, double y1, double x2, double y2, double xmin, double ymin,
                      double xmax, double ymax) {
  // Each outcode holds one bit for each side of the rectangle that the end lies beyond, and zero
  // means the end is inside or on the border. Both ends beyond the same side share a bit, which
  // settles a miss without any division.
  int c1 = CalcOutcode(x1, y1, xmin, xmax, ymin, ymax);
  int c2 = CalcOutcode(x2, y2, xmin, xmax, ymin, ymax);
  // Only the first end is moved, and the ends are not swapped, so a segment needs few passes. The
  // fixed bound keeps rounding at an edge from looping for ever.
  for (int guard = 0; guard < 8; ++guard) {
    if (c1 & c2) return false;
    // One end inside is enough. For (-5,5) to (15,5) against 0..10 in both axes, the codes are
    // left and right, so the first end moves to x = 0 with y = 5, its code becomes zero and the
    // next pass returns true.
    if (c1 == 0 || c2 == 0) return true;
    // Move the first end to the edge of its lowest set bit.
    double x = x1, y = y1;
    // The divisor cannot be zero here: the shared-bit test has passed, so the second end is not
    // beyond the side that the first end is beyond, and the two coordinates differ. A zero-length
    // segment outside has equal codes and was already refused.
    if (c1 & kOutLeft) {
      y = y1 + (y2 - y1) * (xmin - x1) / (x2 - x1);
      x = xmin;
    } else if (c1 & kOutRight) {
      y = y1 + (y2 - y1) * (xmax - x1) / (x2 - x1);
      x = xmax;
    } else if (c1 & kOutBelow) {
      x = x1 + (x2 - x1) * (ymin - y1) / (y2 - y1);
      y = ymin;
    } else {
      x = x1 + (x2 - x1) * (ymax - y1) / (y2 - y1);
      y = ymax;
    }
    x1 = x, y1 = y;
    c1 = CalcOutcode(x1, y1, xmin, xmax, ymin, ymax);
  }
  // Reached only when the passes run out before the codes settle; the segment then counts as
  // meeting the rectangle unless its ends still share a side.
  return (c1 & c2) == 0;
}

// The borders belong to the rectangle, and the corners must come lower first: with x1 > x2 or y1 >
// y2 nothing is inside. A NaN coordinate fails the comparisons and so is outside.
bool Inside(double x, double y, double x1, double y1, double x2, double y2) {
  return x1 <= x && x <= x2 && y1 <= y && y <= y2;
}

// Boxes that merely touch overlap. Both boxes need their minimum before their maximum, which is
// why callers sort rotated or drawn corners first.
bool BoxesOverlap(double ax1, double ay1, double ax2, double ay2, double bx1, double by1,
                  double bx2, double by2) {
  return ax1 <= bx2 && bx1 <= ax2 && ay1 <= by2 && by1 <= ay2;
}

// A circle meets one of the rectangle's edge lines strictly between that
// edge's corners (and, for an arc, on the arc).
bool CircleCrossesRect(double cx, double cy, double r, const double* arc, double x1, double y1,
                       double x2, double y2) {
  const double ex[4][4] = {
      {x1, y1, x2, y1}, {x2, y1, x2, y2}, {x2, y2, x1, y2}, {x1, y2, x1, y1}};
  for (const auto& e : ex) {
    double xa, ya, xb, yb;
    // The intersection is with the endless line through the edge, so each point found still has to
    // be checked against the edge's own extent.
    const int n = IntersectLineCircle(cx, cy, r, e[0], e[1], e[2], e[3], &xa, &ya, &xb, &yb);
    const double px[2] = {xa, xb}, py[2] = {ya, yb};
    for (int k = 0; k < n; ++k) {
      // A vertical edge is compared by y and a horizontal one by x, since the other coordinate
      // does not vary along it. The comparison is strict, so a point exactly on a corner does not
      // count.
      const bool between = e[0] == e[2] ? (py[k] > std::min(e[1], e[3]) && py[k] < std::max(e[1], e[3]))
                                        : (px[k] > std::min(e[0], e[2]) && px[k] < std::max(e[0], e[2]));
      if (!between) continue;
      // A full circle passes a null arc and skips this test. For an arc, the direction from the
      // centre to the point must fall within its start and end angles.
      if (arc != nullptr && !IsAngleOnArc(arc[0], arc[1], CalcAngleDeg(px[k] - cx, py[k] - cy)))
        continue;
      return true;
    }
  }
  // A circle lying wholly inside the rectangle crosses no edge and also ends here, so the caller
  // has to test for containment first. A circle that surrounds the rectangle without touching it
  // is a miss as well.
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// Rectangle test.

namespace {

// Holds one rectangle or fence for the length of a RectHitTest call and judges world points and
// segments against it after taking them to the view plane. It is filled by aggregate
// initialization, so the order of the fields must match the braces in RectHitTest.
struct RectTester {
  const PickView& view;
  const ViewTransform& t;
  int mode;
  double x1, y1, x2, y2;  // ordered for modes 0 and 1; the fence for 2
  double bx1, by1, bx2, by2;  // the fence's box

  // A world point into the view plane; false outside a perspective view.
  bool Point(double x, double y, double z, bool solid, double* u, double* v) const {
    // Projection 0 is the plan view: z is ignored, and only the drafter rotation, when it is on,
    // stands between world and view coordinates.
    if (t.m_nProjection == 0) {
      if (t.m_bDrafter) t.RotateToView(x, y, &x, &y);
      *u = x, *v = y;
      return std::isfinite(x) && std::isfinite(y);
    }
    if (t.DrafterRotates()) t.RotateToView(x, y, &x, &y);
    double w;
    t.ProjectToView(x, y, z, u, v, &w);
    if (t.m_nProjection == kPerspective) {
      // The out code has to be checked before the divide, because only a point within the
      // perspective view can be divided by its w and compared with the rectangle.
      if (t.PerspectiveOutCode(*u, *v, w) != 0) return false;
      t.PerspectiveDivide(u, v, &w);
    }
    return std::isfinite(*u) && std::isfinite(*v);
  }

  // Takes both ends of a segment to the view plane along the same path as Point, except that
  // perspective clips the segment instead of refusing it. A segment with one end out of view is
  // therefore judged by its visible part, and false means that nothing usable is left.
  bool Seg(const Segment3& s, double* u1, double* v1, double* u2, double* v2) const {
    double ax = s.a[0], ay = s.a[1], bx = s.b[0], by = s.b[1];
    if (t.m_nProjection == 0) {
      if (t.m_bDrafter) {
        t.RotateToView(ax, ay, &ax, &ay);
        t.RotateToView(bx, by, &bx, &by);
      }
      *u1 = ax, *v1 = ay, *u2 = bx, *v2 = by;
    } else {
      if (t.DrafterRotates()) {
        t.RotateToView(ax, ay, &ax, &ay);
        t.RotateToView(bx, by, &bx, &by);
      }
      double w1, w2;
      t.ProjectToView(ax, ay, s.a[2], u1, v1, &w1);
      t.ProjectToView(bx, by, s.b[2], u2, v2, &w2);
      if (t.m_nProjection == kPerspective && t.ClipPerspectiveSegment(u1, v1, &w1, u2, v2, &w2) == 0)
        return false;
    }
    return std::isfinite(*u1) && std::isfinite(*v1) && std::isfinite(*u2) && std::isfinite(*v2);
  }

  // A segment that does not reach the view fails in all three modes. In mode 0 this makes
  // TestSegments refuse the whole primitive.
  bool TestSegment(const Segment3& s) const {
    double u1, v1, u2, v2;
    if (!Seg(s, &u1, &v1, &u2, &v2)) return false;
    const double sx1 = std::min(u1, u2), sx2 = std::max(u1, u2);
    const double sy1 = std::min(v1, v2), sy2 = std::max(v1, v2);
    // If the lowest and highest corner of the segment's own box are inside, both ends are, and so
    // is everything between them.
    if (mode == 0) return Inside(sx1, sy1, x1, y1, x2, y2) && Inside(sx2, sy2, x1, y1, x2, y2);
    if (mode == 1) {
      if (Inside(sx1, sy1, x1, y1, x2, y2) && Inside(sx2, sy2, x1, y1, x2, y2)) return true;
      // The box test is a cheap way out before the clipping. SegmentMeetsRect gets the unsorted
      // ends, because sorting x and y separately can give the other diagonal: (0,10) to (10,0)
      // would turn into (0,0) to (10,10).
      return BoxesOverlap(sx1, sy1, sx2, sy2, x1, y1, x2, y2) &&
             SegmentMeetsRect(u1, v1, u2, v2, x1, y1, x2, y2);
    }
    // In fence mode x1..y2 are the fence's ends as drawn and may run in either direction, so the
    // overlap test uses the ordered copy in bx1..by2.
    if (!BoxesOverlap(sx1, sy1, sx2, sy2, bx1, by1, bx2, by2)) return false;
    double x, y;
    return IntersectLineLine(u1, v1, u2, v2, x1, y1, x2, y2, &x, &y) == 1;
  }

  // Every segment (mode 0) or any segment (modes 1, 2); none tested passes
  // mode 0 only.
  bool TestSegments(const std::vector<Segment3>& segs) const {
    if (segs.empty()) return mode == 0;
    for (const Segment3& s : segs) {
      const bool pass = TestSegment(s);
      if (mode == 0 && !pass) return false;
      if (mode != 0 && pass) return true;
    }
    return mode == 0;
  }
};

// The points are packed as x, y, z triples. Four points give three segments when open and four
// when closed, the modulo leading the last one back to the first point; an empty list gives none.
void PolylineSegments(const std::vector<double>& pts, bool closed, std::vector<Segment3>* out) {
  const int n = static_cast<int>(pts.size() / 3);
  const int segs = closed ? n : n - 1;
  for (int k = 0; k < segs; ++k) {
    const double* a = &pts[3 * k];
    const double* b = &pts[3 * ((k + 1) % n)];
    out->push_back({{a[0], a[1], a[2]}, {b[0], b[1], b[2]}});
  }
}

// The box is given as minimum x, y, z and then maximum x, y, z. With m2 the result is four flat
// sides at z = 0 and m3 is not looked at; when m2 is null, m3 must be set, and the result is the
// twelve edges of a solid box.
void BoxSegments(const double box[6], const Matrix4x4* m3, const Matrix3x3* m2,
                 std::vector<Segment3>* out) {
  if (m2 != nullptr) {
    double cx[4] = {box[0], box[3], box[3], box[0]}, cy[4] = {box[1], box[1], box[4], box[4]};
    for (int k = 0; k < 4; ++k) TransformPoint3x3(*m2, &cx[k], &cy[k]);
    for (int k = 0; k < 4; ++k)
      out->push_back({{cx[k], cy[k], 0}, {cx[(k + 1) % 4], cy[(k + 1) % 4], 0}});
    return;
  }
  double c[8][3];
  // The bits of the corner number choose the maximum over the minimum for x, y and z. Corner 5,
  // binary 101, takes the maximum x, the minimum y and the maximum z.
  for (int k = 0; k < 8; ++k) {
    c[k][0] = (k & 1) ? box[3] : box[0];
    c[k][1] = (k & 2) ? box[4] : box[1];
    c[k][2] = (k & 4) ? box[5] : box[2];
    TransformPoint4x4(*m3, &c[k][0], &c[k][1], &c[k][2]);
  }
  // Each edge joins two corners whose numbers differ in a single bit, that is, along a single
  // axis.
  static const int kEdges[12][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {4, 5}, {5, 7},
                                    {7, 6}, {6, 4}, {0, 4}, {1, 5}, {3, 7}, {2, 6}};
  for (const auto& e : kEdges)
    out->push_back({{c[e[0]][0], c[e[0]][1], c[e[0]][2]}, {c[e[1]][0], c[e[1]][1], c[e[1]][2]}});
}

}  // namespace

// Judges one primitive in mode 0 (wholly inside), 1 (inside or crossing) or 2 (crossed by the
// fence), and calls itself for the members of compound primitives and symbols. Modes 0 and 1 need
// x1 <= x2 and y1 <= y2, while mode 2 takes the fence's ends as drawn. A nonzero force lifts the
// refusal of those halves of linked pairs that are normally left to their partner; members are
// tested without it.
int PickView::RectHitTest(int mode, const PrimitiveRecord* r, int count, double x1, double y1,
                          double x2, double y2, int force) {
  if (r == nullptr || count < 1 || mode < 0 || mode > 2) return 0;
  // Keeps the reading within this primitive's own records when the caller passes a longer count.
  // The cases that need two or three records then refuse a shorter one.
  count = std::min(count, RecordStep(*r));
  RectTester rt{*this, t_, mode, x1, y1, x2, y2, std::min(x1, x2), std::min(y1, y2),
                std::max(x1, x2), std::max(y1, y2)};
  const bool plan = t_.m_nProjection == 0;
  const int type = r->type();
  std::vector<Segment3> segs;
  switch (type) {
    case OBJ_POINT: {
      // A point has no length for the fence to cross, so mode 2 cannot pick it.
      if (mode == 2) return 0;
      double u, v;
      namespace f = fields::point;
      if (!rt.Point(Get(r, f::x), Get(r, f::y), Get(r, f::h), false, &u, &v)) return 0;
      return Inside(u, v, x1, y1, x2, y2);
    }
    case OBJ_LINE: {
      namespace f = fields::line;
      // Outside the plan view a line with a nonzero t is judged by the outline that Make3DCopy
      // builds; in plan t plays no part, and the single segment is enough.
      if (!plan && Get(r, f::t) != 0) {
        std::vector<double> pts;
        bool closed;
        Make3DCopy(r, count, s_.curve_divisions, &pts, &closed);
        PolylineSegments(pts, closed, &segs);
        return rt.TestSegments(segs);
      }
      const double h = Get(r, f::h);
      return rt.TestSegment({{Get(r, f::x1), Get(r, f::y1), h}, {Get(r, f::x2), Get(r, f::y2), h}});
    }
    case OBJ_3DLINE: {
      namespace f = fields::line3d;
      return rt.TestSegment({{Get(r, f::x1), Get(r, f::y1), Get(r, f::z1)},
                             {Get(r, f::x2), Get(r, f::y2), Get(r, f::z2)}});
    }
    case OBJ_CAMERA: {
      if (count < 2) return 0;
      namespace f = fields::camera;
      return rt.TestSegment({{Get(r, f::ex), Get(r, f::ey), Get(r, f::ez)},
                             {Get(r, f::tx), Get(r, f::ty), Get(r, f::tz)}});
    }
    case OBJ_LIGHT: {
      if (count < 2) return 0;
      namespace f = fields::light;
      Segment3 s{{Get(r, f::x0), Get(r, f::y0), Get(r, f::z0)},
                 {Get(r, f::x1), Get(r, f::y1), Get(r, f::z1)}};
      // Putting the second end on the first leaves a zero-length segment, so the light is judged
      // by its position alone.
      if (LightPositionOnly(Get(r, f::refno))) std::copy(s.a, s.a + 3, s.b);
      return rt.TestSegment(s);
    }
    case OBJ_CIRCLE:
    case OBJ_ARC: {
      if (count < 2) return 0;
      namespace f = fields::circle;
      // A projected circle is in general no longer a circle, so outside the plan view it is judged
      // as a chain of segments. The exact circle tests below hold for plan only.
      if (!plan) {
        std::vector<double> pts;
        bool closed;
        Make3DCopy(r, count, s_.curve_divisions, &pts, &closed);
        PolylineSegments(pts, closed, &segs);
        return rt.TestSegments(segs);
      }
      double cx = Get(r, f::x), cy = Get(r, f::y);
      const double rad = Get(r, f::r);
      double arc[2] = {Get(r, f::sdeg), Get(r, f::edeg)};
      if (t_.m_bDrafter) {
        // The angle of the view's rotation is measured by rotating the origin and the point (1,0);
        // subtracting the two cancels any shift. If they land on (5,5) and (5,6), the difference
        // is (0,1), the turn is 90 degrees, and an arc from 0 to 90 becomes one from 90 to 180.
        double ox, oy, ux, uy;
        t_.RotateToView(0, 0, &ox, &oy);
        t_.RotateToView(1, 0, &ux, &uy);
        const double turn = CalcAngleDeg(ux - ox, uy - oy);
        t_.RotateToView(cx, cy, &cx, &cy);
        arc[0] += turn, arc[1] += turn;
        // Adding the turn can carry an angle past a full circle, such as 300 + 90 = 390, and the
        // arc tests below work with normalized angles.
        NormalizeAngleDeg(&arc[0]);
        NormalizeAngleDeg(&arc[1]);
      }
      if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(rad)) return 0;
      // In this plan-only branch the z entries b[2] and b[5] are not read, so the circle case
      // leaves them unset.
      double b[6];
      if (type == OBJ_CIRCLE) {
        b[0] = cx - rad, b[1] = cy - rad, b[3] = cx + rad, b[4] = cy + rad;
      } else {
        CalcArcBounds(cx, cy, rad, arc[0], arc[1], 0, 0, b[0], b[1], b[2], b[3], b[4], b[5]);
      }
      const double* range = type == OBJ_ARC ? arc : nullptr;
      // The curve is inside exactly when its bounding box is. An arc uses its own bounds, so it
      // can pass although its full circle would stick out of the rectangle.
      if (mode == 0) return Inside(b[0], b[1], x1, y1, x2, y2) && Inside(b[3], b[4], x1, y1, x2, y2);
      if (mode == 1) {
        // Containment has to be tested on its own, because CircleCrossesRect reports false for a
        // curve that lies inside without touching an edge.
        if (Inside(b[0], b[1], x1, y1, x2, y2) && Inside(b[3], b[4], x1, y1, x2, y2)) return 1;
        return BoxesOverlap(b[0], b[1], b[3], b[4], x1, y1, x2, y2) &&
               CircleCrossesRect(cx, cy, rad, range, x1, y1, x2, y2);
      }
      if (!BoxesOverlap(b[0], b[1], b[3], b[4], rt.bx1, rt.by1, rt.bx2, rt.by2)) return 0;
      double xa, ya, xb, yb;
      // The fence is a finite segment, so the segment forms of the intersection are used here,
      // unlike the endless lines in CircleCrossesRect.
      if (type == OBJ_CIRCLE)
        return IntersectSegmentCircle(cx, cy, rad, x1, y1, x2, y2, &xa, &ya, &xb, &yb) >= 1;
      return IntersectSegmentArc(cx, cy, rad, arc[0], arc[1], x1, y1, x2, y2, &xa, &ya, &xb,
                                 &yb) >= 1;
    }
    case OBJ_TEXT:
    case OBJ_NUMTEXT: {
      // Text is judged only in the plan view and needs its three records; in other projections it
      // does not match.
      if (!plan || count < 3) return 0;
      double b[6];
      InitBounds(b[0], b[1], b[2], b[3], b[4], b[5]);
      CalcTextRecordBounds(r, count, doc_.page_settings().drawing_scale, b[0], b[1], b[2], b[3],
                           b[4], b[5]);
      // The text bounds are in world coordinates and the rectangle is in view coordinates. The two
      // can be compared directly only without the drafter rotation, so with it the quick refusal
      // is skipped.
      if (t_.m_bDrafter == 0 &&
          !BoxesOverlap(b[0], b[1], b[3], b[4], rt.bx1, rt.by1, rt.bx2, rt.by2))
        return 0;
      // The frame comes back as five points, and joining each to the next gives the four sides of
      // the text, which may be slanted. These sides, not the upright bounds, decide the result.
      double xs[5], ys[5];
      CalcTextRecordFrame(r, count, doc_.page_settings().drawing_scale, xs, ys);
      for (int k = 0; k < 4; ++k) segs.push_back({{xs[k], ys[k], 0}, {xs[k + 1], ys[k + 1], 0}});
      return rt.TestSegments(segs);
    }
    case OBJ_ELLIPSE:
    case OBJ_EARC: {
      if (count < 2 || !AllFinite(r, 2)) return 0;
      std::vector<double> pts;
      EllipsePoints(r, s_.curve_divisions, &pts);
      // The sampled points are joined as they come, without a closing segment, so an elliptical
      // arc does not gain a chord between its ends.
      PolylineSegments(pts, false, &segs);
      return rt.TestSegments(segs);
    }
    case OBJ_POLYLINE:
    case OBJ_3DPOLY:
    case OBJ_3DHOLE:
    case OBJ_PACKAGE: {
      const int kind = r->bytes[16];
      // Kinds 2 to 4 are the sources of a generated kind 1 polyline. Unless forced they are left
      // out here and follow their partner through SetLinkedPartner.
      if (type == OBJ_POLYLINE && kind >= 2 && kind <= 4 && !force) return 0;
      // With BlockRect on, the block is judged by its box in the OBJ_BLOCK case and its package is
      // refused; with it off, the two change places. One half of the pair answers for both.
      if (type == OBJ_PACKAGE && kind == 1 && s_.BlockRect && !force) return 0;
      const double z = type == OBJ_POLYLINE ? Get(r, fields::polyline::h) : 0;
      for (PrimitiveSpan m : WalkMembers(r, 0, count)) {
        const PrimitiveRecord* s = r + m.index;
        const int st = s->type();
        // Freed records and system types are passed over without a verdict, so they cannot make a
        // window selection fail.
        if (st == OBJ_FREE || st >= kFirstSystemType) continue;
        if (type == OBJ_PACKAGE) {
          // This skip and the three after it cover members for which RectHitTest would return 0.
          // Letting them through would make mode 0 fail for the whole package, even when all its
          // visible members are inside.
          if (st == OBJ_BLOCK && !s_.BlockRect) continue;
          if (st == OBJ_PACKAGE && s->bytes[16] == 1 && s_.BlockRect) continue;
          if (st == OBJ_POLYLINE && s->bytes[16] >= 2 && s->bytes[16] <= 4) continue;
          if (st == OBJ_DIM || st == OBJ_LEADER || st == OBJ_PROPERTY) continue;
        }
        int pass;
        // The lines of a polyline take their height from the polyline, not from their own h, which
        // matters only outside the plan view and when that height is not zero.
        if (type == OBJ_POLYLINE && st == OBJ_LINE && z != 0 && !plan) {
          namespace f = fields::line;
          pass = rt.TestSegment({{Get(s, f::x1), Get(s, f::y1), z}, {Get(s, f::x2), Get(s, f::y2), z}});
        } else {
          pass = RectHitTest(mode, s, m.count, x1, y1, x2, y2, 0);
        }
        // One member outside settles a window, and one member hit settles a crossing or fence, so
        // the walk stops at the first such verdict.
        if (mode == 0 && !pass) return 0;
        if (mode != 0 && pass) return 1;
      }
      // Every member passed (or none was tested): inside; nothing crossed.
      return mode == 0 ? 1 : 0;
    }
    case OBJ_BLOCK: {
      if ((!force && !s_.BlockRect) || count < 2) return 0;
      // While a symbol is being expanded, drawing_ points to the symbol's own document. A block
      // named inside it has to be looked up there, where the same name can stand for a different
      // definition.
      const document::COrvaneDoc& owner = drawing_ ? *drawing_ : doc_;
      const document::BlockDefinition* def =
          owner.FindBlock(GetText(r, RecordText{0, 32, document::kBlockNameSize}));
      if (def == nullptr) return 0;
      double box[6];
      document::GetBlockExtents(*def, box);
      const double x = r[1].Get<double>(16), y = r[1].Get<double>(24), zz = r[1].Get<double>(32);
      const double sx = r[1].Get<double>(40), sy = r[1].Get<double>(48), rot = r[1].Get<double>(56);
      // A third record adds three more placement values and calls for the 3D matrix. Both the
      // record's own nrec and the count passed in must allow for it before r[2] is read; otherwise
      // the flat placement is used.
      if (r->nrec() == 3 && count >= 3) {
        Matrix4x4 m;
        SetIdentity4x4(&m);
        document::COrvaneDoc::BuildPlacementMatrix(&m, x, y, zz, sx, sy, rot, r[2].Get<double>(16),
                                                   r[2].Get<double>(24), r[2].Get<double>(32));
        BoxSegments(box, &m, nullptr, &segs);
      } else {
        Matrix3x3 m;
        SetIdentity3x3(&m);
        document::COrvaneDoc::TransformRecordMatrix3x3(&m, x, y, zz, sx, sy, rot);
        BoxSegments(box, nullptr, &m, &segs);
      }
      return rt.TestSegments(segs);
    }
    case OBJ_SYMBOL: {
      if (count < 3 || references_ == nullptr) return 0;
      // The setting shows all symbols as boxes, and the low bit of byte 17 does so for this one
      // alone. The box is built from the extents of the symbol's document, without expanding its
      // primitives.
      if (s_.bSymbolRect || (r->bytes[17] & 1)) {
        const document::COrvaneDoc* drawing = references_->Symbol(r, count);
        if (drawing == nullptr) return 0;
        const document::SymbolPlacement p = document::ReadSymbolPlacement(r);
        Matrix4x4 m;
        SetIdentity4x4(&m);
        document::COrvaneDoc::BuildPlacementMatrix(&m, p.x, p.y, p.z, p.xscale, p.yscale,
                                                   p.zrotate, p.xrotate, p.yrotate, p.zscale);
        BoxSegments(drawing->extents(), &m, nullptr, &segs);
        return rt.TestSegments(segs);
      }
      std::vector<PrimitiveRecord> placed;
      const document::COrvaneDoc* drawing = nullptr;
      if (!FetchPlaced(r, count, false, &placed, &drawing)) return 0;
      // expanding_ and drawing_ are state shared with nested calls, so they must be put back
      // before leaving. That is why the loop below breaks with a result instead of returning.
      expanding_.push_back(drawing);
      const document::COrvaneDoc* saved = drawing_;
      drawing_ = drawing;
      int result = mode == 0 ? 1 : 0;
      // The last entry of placed is left out of the walk. A symbol with no live primitives keeps
      // the starting result: it passes a window and fails a crossing or fence.
      const int n = static_cast<int>(placed.size()) - 1;
      for (PrimitiveSpan m : WalkPrimitives(placed.data(), n)) {
        const PrimitiveRecord* s = placed.data() + m.index;
        if (s->type() == OBJ_FREE || s->type() >= kFirstSystemType) continue;
        const int pass = RectHitTest(mode, s, m.count, x1, y1, x2, y2, 0);
        if (mode == 0 && !pass) {
          result = 0;
          break;
        }
        if (mode != 0 && pass) {
          result = 1;
          break;
        }
      }
      drawing_ = saved;
      expanding_.pop_back();
      return result;
    }
    case OBJ_IMAGE: {
      double xs[4], ys[4];
      ImageCorners(r, count, xs, ys);
      for (int k = 0; k < 4; ++k)
        segs.push_back({{xs[k], ys[k], 0}, {xs[(k + 1) % 4], ys[(k + 1) % 4], 0}});
      return rt.TestSegments(segs);
    }
    case OBJ_RECTITEM: {
      namespace f = fields::rectitem;
      // Here x2 and y2 hold a width and a height, not a second corner, and the height runs
      // downwards. With x = 10, y = 20, w = 5 and h = 3 the corners are (10,20), (15,20), (15,17)
      // and (10,17).
      const double x = Get(r, f::x1), y = Get(r, f::y1), w = Get(r, f::x2), h = Get(r, f::y2);
      const double cx[4] = {x, x + w, x + w, x}, cy[4] = {y, y, y - h, y - h};
      for (int k = 0; k < 4; ++k)
        segs.push_back({{cx[k], cy[k], 0}, {cx[(k + 1) % 4], cy[(k + 1) % 4], 0}});
      return rt.TestSegments(segs);
    }
    default:
      return 0;
  }
}

// ---------------------------------------------------------------------------
// Points in a rectangle.

int PickView::IsPointInViewRect(double x, double y, double z, double x1, double y1, double x2,
                                double y2) const {
  // Follows the same path as RectTester::Point, with the rotation applied before the projection.
  // The rectangle must be ordered, since Inside compares against it directly.
  double u = x, v = y;
  if (t_.m_nProjection == 0) {
    if (t_.m_bDrafter) t_.RotateToView(u, v, &u, &v);
  } else {
    if (t_.DrafterRotates()) t_.RotateToView(u, v, &u, &v);
    double w;
    t_.ProjectToView(u, v, z, &u, &v, &w);
    if (t_.m_nProjection == kPerspective) {
      if (t_.PerspectiveOutCode(u, v, w) != 0) return 0;
      t_.PerspectiveDivide(&u, &v, &w);
    }
  }
  return Inside(u, v, x1, y1, x2, y2) ? 1 : 0;
}

// Judges a primitive by its characteristic points, so a line that runs through the rectangle with
// both ends outside does not match, unlike in RectHitTest. Bounds are compared first, then the
// type decides whether one point, both arc ends or the whole extent must be inside. Members of
// polylines are judged by recursion, and one match is enough.
int PickView::RecordPointsInRect(const PrimitiveRecord* r, int count, double x1, double y1,
                                 double x2, double y2, int bothArcEnds, int textByPoint,
                                 int curvePolylines) {
  if (r == nullptr || count < 1) return 0;
  count = std::min(count, RecordStep(*r));
  double b[6];
  InitBounds(b[0], b[1], b[2], b[3], b[4], b[5]);
  doc_.GetRecordExtentsIn(r, count, b, 0, 0);
  if (IsBoundsEmpty(b[0], b[1], b[2], b[3], b[4], b[5])) return 0;
  // A single infinite or NaN bound would spoil the projected extent, so such a primitive does not
  // match.
  for (double v : b)
    if (!std::isfinite(v)) return 0;
  double e[4];  // x min, y min, x max, y max in the view
  if (t_.m_nProjection != 0) {
    double umax, umin, vmax, vmin, dmax, dmin;
    t_.ProjectBoxExtent(b[0], b[3], b[1], b[4], b[2], b[5], &umax, &umin, &vmax, &vmin, &dmax,
                        &dmin);
    e[0] = umin, e[1] = vmin, e[2] = umax, e[3] = vmax;
  } else {
    double ax = b[0], ay = b[1], bx = b[3], by = b[4];
    if (t_.m_bDrafter) {
      t_.RotateToView(ax, ay, &ax, &ay);
      t_.RotateToView(bx, by, &bx, &by);
    }
    // Rotation can leave the two corners out of order, and the overlap and containment tests need
    // the minimum first.
    e[0] = std::min(ax, bx), e[1] = std::min(ay, by), e[2] = std::max(ax, bx),
    e[3] = std::max(ay, by);
  }
  if (!BoxesOverlap(e[0], e[1], e[2], e[3], x1, y1, x2, y2)) return 0;
  // Used for types that have no ends to test: they match only when their whole extent in the view
  // lies inside.
  const bool whole = Inside(e[0], e[1], x1, y1, x2, y2) && Inside(e[2], e[3], x1, y1, x2, y2);
  switch (r->type()) {
    case OBJ_POINT:
      // The box of a point is the point itself, so the overlap test above has already decided.
      return 1;
    case OBJ_LINE: {
      namespace f = fields::line;
      const double h = Get(r, f::h);
      return IsPointInViewRect(Get(r, f::x1), Get(r, f::y1), h, x1, y1, x2, y2) ||
             IsPointInViewRect(Get(r, f::x2), Get(r, f::y2), h, x1, y1, x2, y2);
    }
    case OBJ_3DLINE: {
      namespace f = fields::line3d;
      return IsPointInViewRect(Get(r, f::x1), Get(r, f::y1), Get(r, f::z1), x1, y1, x2, y2) ||
             IsPointInViewRect(Get(r, f::x2), Get(r, f::y2), Get(r, f::z2), x1, y1, x2, y2);
    }
    case OBJ_ARC: {
      if (count < 2) return 0;
      namespace f = fields::circle;
      double sx, sy, ex, ey;
      // An arc stores its centre, radius and angles, so its ends have to be computed before they
      // can be tested. With radius 2 around (0,0) and angles 0 and 90 they are (2,0) and (0,2).
      CalcPointOnCircle(Get(r, f::x), Get(r, f::y), Get(r, f::r), Get(r, f::sdeg), &sx, &sy);
      CalcPointOnCircle(Get(r, f::x), Get(r, f::y), Get(r, f::r), Get(r, f::edeg), &ex, &ey);
      const double h = Get(r, f::h);
      const int a = IsPointInViewRect(sx, sy, h, x1, y1, x2, y2);
      const int c = IsPointInViewRect(ex, ey, h, x1, y1, x2, y2);
      return bothArcEnds ? (a && c) : (a || c);
    }
    case OBJ_TEXT:
    case OBJ_NUMTEXT:
      if (textByPoint)
        return IsPointInViewRect(Get(r, fields::text::x), Get(r, fields::text::y), 0, x1, y1, x2,
                                 y2);
      return whole;
    case OBJ_CIRCLE:
    case OBJ_SYMBOL:
    case OBJ_IMAGE:
    case OBJ_RECTITEM:
      return whole;
    case OBJ_BLOCK:
      // As in RectHitTest, either the block or its kind 1 package answers, depending on whether
      // blocks are judged as boxes.
      return s_.BlockRect ? whole : 0;
    case OBJ_PACKAGE:
      if (r->bytes[16] == 1 && s_.BlockRect == 1) return 0;
      return whole;
    case OBJ_POLYLINE: {
      const int kind = r->bytes[16];
      // curvePolylines chooses which half of a linked pair answers: when set, the sources of kinds
      // 2 to 4 are judged and kind 1 is skipped, and when clear the reverse holds. Other kinds are
      // judged either way.
      if (kind == 1 && curvePolylines) return 0;
      if (kind >= 2 && kind <= 4 && !curvePolylines) return 0;
      [[fallthrough]];
    }
    case OBJ_3DPOLY:
    case OBJ_3DHOLE:
      for (PrimitiveSpan m : WalkMembers(r, 0, count))
        if (RecordPointsInRect(r + m.index, m.count, x1, y1, x2, y2, bothArcEnds, textByPoint,
                               curvePolylines))
          return 1;
      return 0;
    default:
      return 0;
  }
}

// ---------------------------------------------------------------------------
// Changing the selection.

bool PickView::SelectionEligible(const PrimitiveRecord& r, int selectMode) const {
  if (!IsLive(r)) return false;
  if (doc_.IsLayerHidden(r.layer()) || doc_.IsLayerLocked(r.layer())) return false;
  const bool selected = (r.flag() & kFlagSelected) != 0;
  // Mode 0 adds, so it takes only unselected primitives; modes 1 and 2 remove or keep, so they
  // take only selected ones. A primitive already changed earlier in the same walk is thus not
  // taken again.
  if (selectMode == 0 ? selected : !selected) return false;
  // Flat primitives need both 2D viewing and 2D editing switched on, and solid ones both 3D
  // settings, before the selection may touch them.
  if (IsFlatPrimitive(&r) && !(s_.view2d && s_.edit2d)) return false;
  if (IsSolidPrimitive(&r) && !(s_.view3d && s_.edit3d)) return false;
  return true;
}

namespace {

// The partner of a linked pair; -1 when the primitive has none or it is
// missing. `generated` tells the first five rows (a generated primitive
// and its source) apart.
int LinkedPartner(const document::COrvaneDoc& doc, const PrimitiveRecord& r, bool* generated) {
  *generated = false;
  const int kind = r.bytes[16];
  // Both link fields are read before the type is known, and the case decides which applies:
  // polylines, packages and blocks use offset 20, while OBJ_DIM and OBJ_LEADER use offset 24.
  const int ref20 = r.Get<std::uint16_t>(20), ref24 = r.Get<std::uint16_t>(24);
  switch (r.type()) {
    case OBJ_POLYLINE:
      if (kind == 1) {
        *generated = true;
        return doc.FindCurvePolyline(ref20, 0);
      }
      if (kind >= 2 && kind <= 4) return doc.FindGeneratedPolyline(ref20, 0);
      return -1;
    case OBJ_PACKAGE:
      *generated = kind >= 1 && kind <= 4;
      if (kind == 1) return doc.FindBlockReference(ref20, 0);
      if (kind == 3) return doc.FindDimension(ref20, 0);
      if (kind == 4) return doc.FindLeader(ref20, 0);
      // This link leads one way only: OBJ_PROPERTY has no case of its own below, so starting from
      // it gives -1.
      if (kind == 2) return doc.FindReference(OBJ_PROPERTY, ref20, 0);
      return -1;
    case OBJ_BLOCK:
      return doc.FindBlockPackage(ref20, 0);
    case OBJ_DIM:
      return doc.FindDimensionPackage(ref24, 0);
    case OBJ_LEADER:
      return doc.FindLeaderPackage(ref24, 0);
    default:
      return -1;
  }
}

}  // namespace

// Gives the partner the same selection flag without touching the selected count, so a linked pair
// adds one to the count rather than two. A missing partner is not an error and changes nothing.
void PickView::SetLinkedPartner(int index, int on, int highlight) {
  bool generated;
  const int partner = LinkedPartner(doc_, std::as_const(doc_).records()[index], &generated);
  if (partner < 0 || partner >= doc_.used_count()) return;
  doc_.SetPrimitiveFlags(partner, kFlagSelected, on);
  // Marks are drawn on the partner only when the primitive at index is the generated half, which
  // makes the partner its source.
  if (generated && highlight && s_.DrawCtrlBoxAll)
    doc_.DrawPrimitiveMarks(partner, on, document::kR2CopyPen);
}

// The old flag has to be read before it is overwritten: the count and the drawing change only when
// the state really changes. Repeating a call therefore leaves both alone. count_it is false for
// records that stand for a primitive counted elsewhere.
void PickView::ChangeSelection(int index, int select, int highlight, bool count_it) {
  const bool was = (std::as_const(doc_).records()[index].flag() & kFlagSelected) != 0;
  doc_.SetPrimitiveFlags(index, kFlagSelected, select);
  if (was == (select != 0)) return;
  if (count_it) doc_.set_selected_count(doc_.selected_count() + (select ? 1 : -1));
  if (!highlight) return;
  if (select) {
    doc_.HighlightPrimitive(index, 1, document::kR2CopyPen);
  } else {
    // On removal the marks are taken off first, and the primitive is then drawn again in its
    // normal look.
    if (s_.DrawCtrlBoxAll) doc_.DrawPrimitiveMarks(index, 0, document::kR2CopyPen);
    doc_.DrawPrimitive(index, 1);
  }
}

int PickView::SelectAtPoint(double x, double y, int selectMode, int highlight) {
  int index = PickEntityAt(x, y, selectMode == 0 ? 1 : 2, 1, 1, 0, 0, 1);
  if (index < 0) {
    platform::ErrorBeep();
    return 0;
  }
  // With alt held, the candidates left in the pick cache are offered one after another, and the
  // accepted one replaces the first pick.
  if (state_.alt) {
    int taken = -1;
    for (int i = 0; i < kPickSlots; ++i) {
      const PickEntry& e = cache_[i];
      // Stopping instead of skipping relies on the cache holding its entries nearest first, with
      // unused slots at the end.
      if (e.index < 0 || e.distance > t_.m_PickTolerance) break;
      const PrimitiveRecord* rec = std::as_const(doc_).records() + e.index;
      double box[6];
      doc_.GetRecordExtents(rec, box[0], box[1], box[2], box[3], box[4], box[5]);
      // This default counts as acceptance, so without an interaction object the first candidate is
      // taken.
      PickInteraction::Answer answer{1, 0};
      if (interaction_ != nullptr) {
        interaction_->ShowCandidate(e.index, rec, box);
        answer = interaction_->Ask(6, platform::MessageText(51200));
        interaction_->HideCandidate(e.index, rec, box,
                                    s_.HighLight && (rec->flag() & kFlagSelected));
      }
      // Button 2 or key 27 turns the candidate down and the next one is offered; other answers
      // accept it. If all are turned down, the method returns 0 with the selection unchanged.
      if (answer.button == 2 || answer.key == 27) continue;
      taken = e.index;
      break;
    }
    if (taken < 0) return 0;
    index = taken;
  }
  // Keeping only the picked primitive means clearing everything and selecting it anew, so the
  // count goes to 0 and then to 1 below. This waits until the pick is settled, so that a miss or a
  // refusal leaves the old selection in place.
  if (selectMode == 2) {
    doc_.SelectAll(0, highlight, 1);
    doc_.set_selected_count(0);
  }
  const int select = selectMode != 1;
  doc_.SetPrimitiveFlags(index, kFlagSelected, select);
  // The count moves without a check of the old flag, unlike in ChangeSelection, so it depends on
  // the pick having returned a primitive whose state is about to change.
  doc_.set_selected_count(doc_.selected_count() + (select ? 1 : -1));
  if (highlight) {
    if (select) {
      doc_.HighlightPrimitive(index, 1, document::kR2CopyPen);
    } else {
      if (s_.DrawCtrlBoxAll) doc_.DrawPrimitiveMarks(index, 0, document::kR2CopyPen);
      doc_.DrawPrimitive(index, 1);
    }
  }
  SetLinkedPartner(index, select, highlight);
  return 1;
}

int PickView::SelectByRect(const SelectRect& rect, int mode) {
  double x1 = rect.x1, y1 = rect.y1, x2 = rect.x2, y2 = rect.y2;
  // Under these settings the rectangle arrives in unrotated coordinates, while the hit tests
  // compare in the rotated view, so the corners are rotated to match.
  if (t_.m_nProjection == 0 && t_.m_bDrafter && t_.m_nDraftMode == 1) {
    t_.RotateToView(x1, y1, &x1, &y1);
    t_.RotateToView(x2, y2, &x2, &y2);
  }
  // Sorting has to follow the rotation, which can reverse the order of the corners. A fence is
  // left alone, because swapping x or y separately would turn it into the other diagonal.
  if (mode != 2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
  }
  // Only primitives whose bounds meet the rectangle (or the fence's box)
  // can pass its test.
  std::vector<int> candidates;
  // When no candidate list can be supplied, a null pointer is passed on and SelectMatching walks
  // the whole document instead.
  const bool indexed = RectCandidates(x1, y1, x2, y2, &candidates);
  return SelectMatching(
      rect.selectMode, rect.highlight,
      [&](const PrimitiveRecord& r, int count) {
        return RectHitTest(mode, &r, count, x1, y1, x2, y2, 0) != 0;
      },
      indexed ? &candidates : nullptr);
}

// Applies one test to the eligible primitives and changes the selection in mode sm, returning 1 if
// at least one matched and beeping otherwise. A candidate list only narrows the search and must be
// in ascending order of index, since the keep-only branch walks it alongside the records.
int PickView::SelectMatching(int sm, int highlight,
                             const std::function<bool(const PrimitiveRecord&, int)>& matches,
                             const std::vector<int>* candidates) {
  const int n = doc_.used_count();
  const PrimitiveRecord* recs = std::as_const(doc_).records();
  int result = 0;
  if (sm != 2) {
    // Eligibility is checked at the moment of judging. When a match has already switched its
    // linked partner, the partner is no longer eligible when its turn comes, so the pair is
    // counted once.
    auto judge = [&](int index, int count) {
      const PrimitiveRecord& r = recs[index];
      if (!SelectionEligible(r, sm) || !matches(r, count)) return;
      result = 1;
      ChangeSelection(index, sm != 1, highlight, true);
      SetLinkedPartner(index, sm != 1, highlight);
    };
    if (candidates != nullptr) {
      // A candidate carries only its index, so its record count is worked out again and cut off at
      // the end of the used records.
      for (int index : *candidates) judge(index, std::min(RecordStep(recs[index]), n - index));
    } else {
      for (PrimitiveSpan p : WalkPrimitives(recs, n)) judge(p.index, p.count);
    }
  } else {
    // Keep only: judge first, then change, so that a linked pair stays when
    // either of its members matches, whichever comes first.
    std::vector<std::pair<int, bool>> judged;
    std::vector<int> matched;
    std::size_t next = 0;  // the next candidate
    for (PrimitiveSpan p : WalkPrimitives(recs, n)) {
      const PrimitiveRecord& r = recs[p.index];
      if (!SelectionEligible(r, sm)) continue;
      bool candidate = true;
      if (candidates != nullptr) {
        while (next < candidates->size() && (*candidates)[next] < p.index) ++next;
        // The cursor moves through both ascending lists in one pass. With candidates 4 and 9, a
        // primitive at 7 moves it on to 9, which is not equal, so 7 counts as unmatched without a
        // test; it is still listed as judged and can be dropped.
        candidate = next < candidates->size() && (*candidates)[next] == p.index;
      }
      const bool m = candidate && matches(r, p.count);
      judged.emplace_back(p.index, m);
      if (m) matched.push_back(p.index);
    }
    for (auto [index, m] : judged) {
      if (m) {
        result = 1;
        // The primitive is already selected, as eligibility in this mode requires, so only its
        // partner may need the flag.
        SetLinkedPartner(index, 1, highlight);
        continue;
      }
      bool generated;
      const int partner = LinkedPartner(doc_, std::as_const(doc_).records()[index], &generated);
      // matched was filled during an ascending walk and is therefore sorted, as the binary search
      // requires. If 12 matched and its partner 30 did not, 30 is kept here.
      if (partner >= 0 && std::binary_search(matched.begin(), matched.end(), partner)) continue;
      // When both halves of a pair fail, the second finds its flag already cleared by the first,
      // so the count goes down only once.
      ChangeSelection(index, 0, highlight, true);
      SetLinkedPartner(index, 0, highlight);
    }
  }
  if (!result) platform::ErrorBeep();
  return result;
}

int PickView::SelectInRectEx(const SelectPointsRect& rect) {
  double x1 = rect.x1, y1 = rect.y1, x2 = rect.x2, y2 = rect.y2;
  if (t_.m_nProjection == 0 && t_.m_bDrafter && t_.m_nDraftMode == 1) {
    t_.RotateToView(x1, y1, &x1, &y1);
    t_.RotateToView(x2, y2, &x2, &y2);
  }
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // No candidate list is passed, so the whole document is walked and RecordPointsInRect does its
  // own refusal by bounds.
  return SelectMatching(rect.selectMode, rect.highlight, [&](const PrimitiveRecord& r, int count) {
    return RecordPointsInRect(&r, count, x1, y1, x2, y2, rect.bothArcEnds != 0,
                              rect.textByPoint != 0, rect.curvePolylines != 0) != 0;
  });
}

// ---------------------------------------------------------------------------
// Attributes.

namespace {

// The numbers are the attribute kinds that SelectByAttribute accepts, so the two must stay in
// step. An unknown kind gives 0, which is also a possible attribute value, so callers check the
// range themselves.
int AttributeOf(const PrimitiveRecord& r, int kind) {
  switch (kind) {
    case 1: return r.group();
    case 2: return r.svalue();
    case 3: return r.layer();
    case 4: return r.color();
    case 5: return r.ltype();
    case 6: return r.width();
    case 7: return r.type();
    case 8: return r.flag();
    case 9: return r.material();
    case 10: return r.linkno();
    default: return 0;
  }
}

bool AttributeType(int type) {
  switch (type) {
    case OBJ_POLYLINE: case OBJ_3DPOLY: case OBJ_3DLINE: case OBJ_NUMTEXT: case OBJ_3DHOLE:
    case OBJ_SYMBOL: case OBJ_IMAGE: case OBJ_DIM: case OBJ_LEADER: case OBJ_RECTITEM:
    case OBJ_PACKAGE: case OBJ_CAMERA: case OBJ_LIGHT:
      return true;
    default:
      // The range test relies on the numeric order of the type constants; types outside OBJ_POINT
      // to OBJ_EARC must be listed above to take part.
      return type >= OBJ_POINT && type <= OBJ_EARC;
  }
}

void FillOf(const PrimitiveRecord* r, int count, int* fill, std::uint32_t* rgb, bool* has_rgb) {
  *fill = 0, *rgb = 0, *has_rgb = false;
  switch (r->type()) {
    case OBJ_CIRCLE:
    case OBJ_ELLIPSE:
      // The fill sits in the second record, so a shorter primitive keeps the defaults: fill 0 and
      // no colour.
      if (count < 2) return;
      *fill = r[1].bytes[48];
      *rgb = r[1].Get<std::uint32_t>(52);
      *has_rgb = true;
      return;
    case OBJ_POLYGON:
    case OBJ_POLYLINE:
    case 11:
      *fill = r->bytes[18];
      *rgb = r->Get<std::uint32_t>(24);
      *has_rgb = true;
      return;
    case OBJ_3DPOLY:
      *fill = r->bytes[18];
      return;
    default:
      return;
  }
}

// Tells SelectByAttribute which records to leave out of the count. There both halves of a linked
// pair can match on their own, and counting the generated half too would count the pair twice.
bool GeneratedRecord(const PrimitiveRecord& r) {
  const int kind = r.bytes[16];
  return (r.type() == OBJ_POLYLINE && kind == 1) ||
         (r.type() == OBJ_PACKAGE && (kind == 1 || kind == 3 || kind == 4));
}

}  // namespace

int PickView::SelectSameAttribute(int kind, double x, double y, int selectMode, int highlight) {
  const int index = PickEntityAt(x, y, 3, 1, 1, 0, 0, 3);
  if (index < 0) {
    platform::ErrorBeep();
    return 0;
  }
  const PrimitiveRecord& r = std::as_const(doc_).records()[index];
  int value = AttributeOf(r, kind);
  // Picking on the drawn parts of a block, dimension or leader lands on its package. The search
  // value is changed to the source's type, so that the selection is by what the package stands
  // for.
  if (kind == 7 && r.type() == OBJ_PACKAGE) {
    const int k = r.bytes[16];
    if (k == 1) value = OBJ_BLOCK;
    if (k == 3) value = OBJ_DIM;
    if (k == 4) value = OBJ_LEADER;
  }
  // A kind outside the attribute range changes nothing, yet returns 1, because something was
  // picked.
  if (kind < 1 || kind > 10) return 1;
  return SelectByAttribute(kind, value, selectMode, highlight, 0);
}

// Judges each primitive by its own attribute and does not carry the result to linked partners,
// unlike SelectMatching. In mode 2 those that fail are deselected in the same walk. The result is
// 1 even when nothing matched, and rgb matters only for kind 11.
int PickView::SelectByAttribute(int kind, int value, int selectMode, int highlight,
                                std::uint32_t rgb) {
  const int n = doc_.used_count();
  for (PrimitiveSpan p : WalkPrimitives(std::as_const(doc_).records(), n)) {
    const PrimitiveRecord& r = std::as_const(doc_).records()[p.index];
    if (!SelectionEligible(r, selectMode)) continue;
    bool m = false;
    if (kind >= 1 && kind <= 10) {
      if (AttributeType(r.type())) {
        m = AttributeOf(r, kind) == value;
        // A package also matches the type of its source, so asking for OBJ_DIM selects both the
        // dimension and its kind 3 package.
        if (!m && kind == 7 && r.type() == OBJ_PACKAGE) {
          const int k = r.bytes[16];
          m = (value == OBJ_BLOCK && k == 1) || (value == OBJ_DIM && k == 3) ||
              (value == OBJ_LEADER && k == 4);
        }
      }
    } else if (kind == 11) {
      int fill;
      std::uint32_t own;
      bool has_rgb;
      FillOf(&r, p.count, &fill, &own, &has_rgb);
      // For most fill values equality is enough. Fill 253 also needs the primitive to hold a
      // colour of its own equal to rgb, so an OBJ_3DPOLY, which reports none, cannot match it.
      m = fill == value && (value != 253 || (has_rgb && own == rgb));
    }
    if (m)
      ChangeSelection(p.index, selectMode != 1, highlight, !GeneratedRecord(r));
    else if (selectMode == 2)
      ChangeSelection(p.index, 0, highlight, !GeneratedRecord(r));
  }
  return 1;
}

int PickView::SelectByType(int selectType, const SelectRect& r) {
  // Maps selectType 5 to 11 onto attribute kinds, and kinds 2, 8 and 10 cannot be reached this
  // way. Type 9 reads entry 4, which is kind 6. The length of the table must match the range
  // checked below.
  static const int kKinds[] = {1, 3, 4, 5, 6, 7, 9};
  switch (selectType) {
    case 1: return SelectAtPoint(r.x1, r.y1, r.selectMode, r.highlight);
    case 2: return SelectWindow(r);
    case 3: return SelectCrossing(r);
    case 4: return SelectTouching(r);
    default:
      if (selectType >= 5 && selectType <= 11)
        return SelectSameAttribute(kKinds[selectType - 5], r.x1, r.y1, r.selectMode, r.highlight);
      return 0;
  }
}

}  // namespace view::pick
