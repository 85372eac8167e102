/*
 * Computes how frames, arcs, ellipses, item rectangles and images change when a grabbed part is
 * dragged, and keeps no state between calls. The classifying functions turn a click into a grip
 * number from 1 to 9, and the stretch functions for frames, rectangles and images take the same
 * numbering. Those three work from the figure as picked, so calling them for every cursor position
 * adds up no error; the arc and ellipse functions change the record they are given. Turned figures
 * are handled by rotating the point into the figure's own axes, working there, and rotating the
 * result back. The point sets filled by SplitArcPoints have the layout that MakeArcFromPoints
 * reads.
 */
#include "commands/edit/tweezers_geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "commands/edit/edit_kit.h"
#include "commands/edit/line_to_arc.h"
#include "commands/edit/stretch_geometry.h"
#include "geometry/angles.h"
#include "geometry/curve_points.h"

namespace commands::edit {

namespace {

using geometry::PrimitiveRecord;
namespace f = geometry::fields;

// True for points less than 0.001 apart, as the limit is compared with the squared distance.
bool Near(double ax, double ay, double bx, double by) {
  const double dx = ax - bx, dy = ay - by;
  return dx * dx + dy * dy < 1e-6;
}

}  // namespace

int ClassifyFrameGrip(double x1, double y1, double x2, double y2, double angle, double px,
                      double py, bool left_right_only, double* gx, double* gy) {
  // The pivot is the first corner as passed; it is saved here because the exchanges below may put
  // another value into x1 or y1.
  const double ox = x1, oy = y1;
  RotatePointAbout(ox, oy, &px, &py, -angle);
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Clicks outside the frame fall into the outer thirds, and one exactly on a dividing line counts
  // as middle. For a frame from (0, 0) to (9, 6), w is 3 and h is 2, so a click at (1, 5) is left
  // and top: grip 1, point (0, 6).
  const double w = (x2 - x1) / 3, h = (y2 - y1) / 3;
  const bool left = px < x1 + w, right = px > x2 - w;
  int code;
  double x = 0, y = 0;
  if (left_right_only) {
    code = left ? 4 : right ? 6 : 5;
    x = left ? x1 : x2;
    // After the exchange above this is the lower edge, so the point reported for grips 4 and 6 is
    // a lower corner, not an edge middle.
    y = y1;
  } else {
    const bool top = py > y2 - h, bottom = py < y1 + h;
    const int column = left ? 0 : right ? 2 : 1;
    const int row = top ? 0 : bottom ? 2 : 1;
    code = row * 3 + column + 1;
    x = column == 0 ? x1 : column == 2 ? x2 : (x1 + x2) / 2;
    y = row == 0 ? y2 : row == 2 ? y1 : (y1 + y2) / 2;
  }
  if (code != 5) {
    RotatePointAbout(ox, oy, &x, &y, angle);
    *gx = x;
    *gy = y;
  }
  return code;
}

int IsValidThreePointArc(double x1, double y1, double x2, double y2, double x3, double y3) {
  // This test must come first: when all three points coincide the answer is 1, not 0.
  if (Near(x3, y3, x1, y1)) return 1;
  if (Near(x3, y3, x2, y2)) return 0;
  double cx, cy, r, a1, a2;
  if (!geometry::CalcArcFrom3Points(x1, y1, x2, y2, x3, y3, &cx, &cy, &r, &a1, &a2)) return 0;
  // Written as a negated comparison so that a radius that is not a number is refused too.
  if (!(r <= kLargestRadius)) return 0;
  return AnglesEqual(a1, a2) ? 0 : 1;
}

void SplitArcPoints(const PrimitiveRecord* arc, ArcPointSet* first, ArcPointSet* second) {
  const double cx = Get(arc, f::circle::x), cy = Get(arc, f::circle::y);
  const double r = Get(arc, f::circle::r);
  double s = 0, e = 360;
  if (arc->type() != geometry::OBJ_CIRCLE) {
    s = Get(arc, f::circle::sdeg);
    e = Get(arc, f::circle::edeg);
    // Keeps the middle on the arc when it crosses 0 degrees: from 350 to 10 the end becomes 370
    // and the middle 360, where plain averaging would give 180, on the opposite side.
    if (e < s) e += 360;
  }
  const double m = (s + e) / 2;
  const bool reversed = (arc->flag() & geometry::kFlagReversed) != 0;
  // In the direction of travel the arc enters at `in` and leaves at `out`.
  const double in = reversed ? e : s, out = reversed ? s : e;
  auto at = [&](double a, double* x, double* y) {
    *x = cx + r * std::cos(a * geometry::kDegToRad);
    *y = cy + r * std::sin(a * geometry::kDegToRad);
  };
  // Both sets carry the arc's middle as point 1, so the two halves meet there. A full circle
  // enters and leaves at the same place, its halves meeting at 180 degrees.
  at(in, &first->x[0], &first->y[0]);
  at(m, &first->x[1], &first->y[1]);
  at((in + m) / 2, &first->x[2], &first->y[2]);
  at(out, &second->x[0], &second->y[0]);
  at(m, &second->x[1], &second->y[1]);
  at((out + m) / 2, &second->x[2], &second->y[2]);
}

bool MakeArcFromPoints(PrimitiveRecord* arc, const ArcPointSet& set, bool traveled_from_far,
                       bool segment) {
  // On failure the direction bit is left as it was.
  if (!RefitArc(arc, set.x, set.y)) return false;
  // An arc that is no polyline segment has no direction of travel: the bit is cleared and
  // `traveled_from_far` has no effect.
  if (!segment) {
    arc->set_flag(static_cast<std::uint8_t>(arc->flag() & ~geometry::kFlagReversed));
    return true;
  }
  // Followed from where the polyline enters to where it leaves, the arc
  // turns clockwise when its middle lies left of that chord.
  const int in = traveled_from_far ? 0 : 1, out = 1 - in;
  // Going from (-1, 0) to (1, 0) through (0, 1), the middle is left of the chord and the arc runs
  // clockwise, so the bit is set.
  const bool clockwise =
      IsLeftOfLine(set.x[in], set.y[in], set.x[out], set.y[out], set.x[2], set.y[2]) != 0;
  const std::uint8_t flag = arc->flag();
  arc->set_flag(clockwise ? flag | geometry::kFlagReversed
                          : static_cast<std::uint8_t>(flag & ~geometry::kFlagReversed));
  return true;
}

void StretchEllipseAxes(PrimitiveRecord* e, int part, double px, double py) {
  const double cx = Get(e, f::ellipse::x), cy = Get(e, f::ellipse::y);
  const double a = Get(e, f::ellipse::xr), b = Get(e, f::ellipse::yr);
  const double r = std::hypot(px - cx, py - cy);
  const double t =
      (geometry::CalcAngleDeg(px - cx, py - cy) - Get(e, f::ellipse::rotate)) * geometry::kDegToRad;
  // The point in the ellipse's own axes, measured from its centre.
  const double u = r * std::cos(t), v = r * std::sin(t);
  if (!(a > 0 && b > 0) || (u == 0 && v == 0)) return;
  if (part == 0) {
    const double k = b / a;
    // Solves for the first axis of the ellipse with the same proportion k that passes through the
    // point. With axes 4 and 2 and the point at (3, 2), k is 0.5 and the sum 9 + 4 / 0.25 = 25,
    // giving axes 5 and 2.5.
    const double sum = u * u + v * v / (k * k);
    if (sum > 0) {
      const double na = std::sqrt(sum);
      Set(e, f::ellipse::xr, na);
      Set(e, f::ellipse::yr, k * na);
    }
  } else if (r != 0) {
    // A single axis takes the point's plain distance from the centre, whatever its direction; the
    // rotation stays.
    Set(e, part == 1 ? f::ellipse::xr : f::ellipse::yr, r);
  }
}

void StretchEllipticArc(PrimitiveRecord* arc, int part, double px, double py) {
  if (part == 0) {
    StretchEllipseAxes(arc, 0, px, py);
    return;
  }
  const double direction =
      geometry::CalcAngleDeg(px - Get(arc, f::ellipse::x), py - Get(arc, f::ellipse::y));
  // The ends are kept as parametric angles, which differ from the direction seen from the centre
  // unless both axes are equal: with axes 4 and 2 and no rotation, direction 45 belongs to about
  // 63.4 degrees. The point's distance plays no part.
  const double angle =
      geometry::ConvertEllipseAngleRotated(Get(arc, f::ellipse::xr), Get(arc, f::ellipse::yr),
                                           Get(arc, f::ellipse::rotate), direction, 0, 0);
  Set(arc, part == 1 ? f::ellipse::sdeg : f::ellipse::edeg, angle);
}

TextFrame StretchTextFrame(const TextFrame& picked, double rotation, bool fitted, int grip,
                           double px, double py, double dx, double dy) {
  RotatePointAbout(picked.x, picked.y, &px, &py, -rotation);
  // A displacement has no position, so it is turned about the origin and not about the frame's
  // corner.
  RotatePointAbout(0, 0, &dx, &dy, -rotation);
  double left = picked.x, right = picked.x + picked.w;
  TextFrame out = picked;
  if (!fitted) {
    double top = picked.y, bottom = picked.y - picked.h;
    if (grip == 5) {
      left += dx;
      right += dx;
      top += dy;
      bottom += dy;
    }
    if (grip == 1 || grip == 4 || grip == 7) left = px;
    if (grip == 3 || grip == 6 || grip == 9) right = px;
    if (grip == 1 || grip == 2 || grip == 3) top = py;
    if (grip == 7 || grip == 8 || grip == 9) bottom = py;
    // A left edge dragged past the right one changes roles with it: with x 0 and w 10, grip 4
    // taken to 14 gives x 10 and w 4.
    if (right < left) std::swap(left, right);
    if (top < bottom) std::swap(top, bottom);
    out.w = right - left;
    out.h = top - bottom;
    out.x = left;
    out.y = top;
  } else {
    // A fitted text only changes along its width: the height stays as picked, and grips other than
    // 4, 5 and 6 change nothing.
    double y = picked.y;
    if (grip == 5) {
      left += dx;
      right += dx;
      y += dy;
    }
    if (grip == 4) left = px;
    if (grip == 6) right = px;
    if (right < left) std::swap(left, right);
    out.w = right - left;
    out.x = left;
    out.y = y;
  }
  // Uses the same pivot as the way in, the picked corner, so that edges not grabbed stay where
  // they were in the drawing.
  RotatePointAbout(picked.x, picked.y, &out.x, &out.y, rotation);
  return out;
}

namespace {

// The edges of an axis-parallel frame, left below right and bottom below
// top.
struct Edges {
  double left = 0, right = 0, bottom = 0, top = 0;
};

// Moves the edges a grip names to (px, py); 5 moves none.
void MoveEdges(Edges* e, int grip, double px, double py) {
  // Edges may cross here. The corner helpers below go on naming them by grip, so exchange them
  // only after the last use of the grip.
  if (grip == 1 || grip == 4 || grip == 7) e->left = px;
  if (grip == 3 || grip == 6 || grip == 9) e->right = px;
  if (grip == 1 || grip == 2 || grip == 3) e->top = py;
  if (grip == 7 || grip == 8 || grip == 9) e->bottom = py;
}

bool IsCornerGrip(int grip) { return grip == 1 || grip == 3 || grip == 7 || grip == 9; }

// The moving corner of a corner grip, and the fixed one opposite it.
void CornerOf(const Edges& e, int grip, double* mx, double* my, double* fx, double* fy) {
  // Meaningful for corner grips only: an edge grip would be read as right or bottom, hence the
  // IsCornerGrip test before each call.
  const bool left = grip == 1 || grip == 7, top = grip == 1 || grip == 3;
  *mx = left ? e.left : e.right;
  *my = top ? e.top : e.bottom;
  *fx = left ? e.right : e.left;
  *fy = top ? e.bottom : e.top;
}

void SetCorner(Edges* e, int grip, double x, double y) {
  ((grip == 1 || grip == 7) ? e->left : e->right) = x;
  ((grip == 1 || grip == 3) ? e->top : e->bottom) = y;
}

}  // namespace

ItemRect StretchItemRect(const ItemRect& picked, int grip, double px, double py, double dx,
                         double dy, bool keep_proportion) {
  Edges e{picked.x, picked.x + picked.w, picked.y - picked.h, picked.y};
  if (grip == 5) {
    e = {e.left + dx, e.right + dx, e.bottom + dy, e.top + dy};
  } else {
    MoveEdges(&e, grip, px, py);
    if (keep_proportion && IsCornerGrip(grip)) {
      // The corner keeps the proportion q of the item as picked: the edge
      // that would make it too flat or too tall gives way.
      const double q = picked.w != 0 ? std::fabs(picked.h / picked.w) : 1.0;
      double mx, my, fx, fy;
      CornerOf(e, grip, &mx, &my, &fx, &fy);
      const double r = mx != fx ? std::fabs((my - fy) / (mx - fx)) : 1.0;
      // The signs keep the corner on the side of the fixed corner to which it was dragged, even
      // after crossing it.
      const double sx = mx < fx ? -1 : 1, sy = my < fy ? -1 : 1;
      // The smaller change wins, so the result fits inside the dragged rectangle. An item of 10 by
      // 5 has q 0.5; dragged to 20 by 6, r is 0.3 and the width gives way to 6 / 0.5 = 12. The
      // division is reached only with q above r, hence above zero.
      if (q <= r)
        my = fy + sy * std::fabs(mx - fx) * q;
      else
        mx = fx + sx * std::fabs(my - fy) / q;
      SetCorner(&e, grip, mx, my);
    }
  }
  if (e.right < e.left) std::swap(e.left, e.right);
  if (e.top < e.bottom) std::swap(e.top, e.bottom);
  return {e.left, e.top, e.right - e.left, e.top - e.bottom};
}

namespace {

namespace img {
// The image's insertion point, scale factors, size and rotation.
constexpr int kX = 16, kY = 24, kXScale = 40, kYScale = 48;  // record 1
// Numbers 16 and 24 also occur in record 1 with another meaning, so each constant goes only with
// its own record.
constexpr int kWidth = 16, kHeight = 24, kRotate = 32;       // record 2
}  // namespace img

// The image's frame size, signed as its scale factors.
void ImageFrame(const PrimitiveRecord* image, double* w, double* h) {
  *w = std::fabs(image[2].Get<double>(img::kWidth));
  *h = std::fabs(image[2].Get<double>(img::kHeight));
  // The direction comes from the scale factor alone: a width of 8 with a negative factor gives -8,
  // a frame running left from the insertion point.
  if (image[1].Get<double>(img::kXScale) < 0) *w = -*w;
  if (image[1].Get<double>(img::kYScale) < 0) *h = -*h;
}

}  // namespace

int ClassifyImageGrip(const PrimitiveRecord* image, double px, double py, double* gx,
                      double* gy) {
  const double x = image[1].Get<double>(img::kX), y = image[1].Get<double>(img::kY);
  double w, h;
  ImageFrame(image, &w, &h);
  // Without an area there are no thirds to tell apart; the image counts as grabbed in the middle
  // and the grabbed point is not written.
  if (w == 0 || h == 0) return 5;
  // The insertion point must be passed as the first corner, even when w or h is negative, because
  // the frame is turned about it.
  return ClassifyFrameGrip(x, y, x + w, y + h, image[2].Get<double>(img::kRotate), px, py, false,
                           gx, gy);
}

void ReshapeImage(const PrimitiveRecord* picked, PrimitiveRecord* image, int grip, double px,
                  double py, bool keep_proportion) {
  const double x = picked[1].Get<double>(img::kX), y = picked[1].Get<double>(img::kY);
  const double rotate = picked[2].Get<double>(img::kRotate);
  double w, h;
  ImageFrame(picked, &w, &h);
  // Leaves `image` untouched and keeps the divisions by w and h below from meeting zero.
  if (w == 0 || h == 0) return;
  // The point in the image's own frame, the insertion point at the origin.
  double u = px, v = py;
  RotatePointAbout(x, y, &u, &v, -rotate);
  u -= x;
  v -= y;
  const Edges before{std::min(0.0, w), std::max(0.0, w), std::min(0.0, h), std::max(0.0, h)};
  Edges e = before;
  if (grip == 5) {
    // Half of the signed size leads from the insertion point to the centre, for mirrored images
    // too.
    const double cx = u - w / 2, cy = v - h / 2;
    e = {e.left + cx, e.right + cx, e.bottom + cy, e.top + cy};
  } else {
    MoveEdges(&e, grip, u, v);
    if (keep_proportion && IsCornerGrip(grip)) {
      double mx, my, fx, fy, ox, oy, ofx, ofy;
      CornerOf(e, grip, &mx, &my, &fx, &fy);
      CornerOf(before, grip, &ox, &oy, &ofx, &ofy);
      const double rx = (mx - fx) / (ox - fx), ry = (my - fy) / (oy - fy);
      // One signed factor serves both directions, so a crossing in the winning direction mirrors
      // both. An image of 8 by 4 dragged to 16 by 5 has factors 2 and 1.25 and becomes 16 by 8.
      const double k = std::fabs(rx) >= std::fabs(ry) ? rx : ry;
      SetCorner(&e, grip, fx + k * (ox - fx), fy + k * (oy - fy));
    }
  }
  // The insertion point stays the corner it was (the left one unless the
  // image is mirrored), so the signs of the factors carry any crossing.
  const double iu = w > 0 ? e.left : e.right, iv = h > 0 ? e.bottom : e.top;
  // Crossed edges are not exchanged here but give a negative size: with w 8 and the left edge
  // dragged to 10, nw is 8 - 10 = -2 and the factor -0.25, which flips the sign of the scale.
  const double nw = w > 0 ? e.right - e.left : e.left - e.right;
  const double nh = h > 0 ? e.top - e.bottom : e.bottom - e.top;
  const double fx = nw / w, fy = nh / h;
  double nx = x + iu, ny = y + iv;
  RotatePointAbout(x, y, &nx, &ny, rotate);
  image[1].Set<double>(img::kX, nx);
  image[1].Set<double>(img::kY, ny);
  image[1].Set<double>(img::kXScale, picked[1].Get<double>(img::kXScale) * fx);
  image[1].Set<double>(img::kYScale, picked[1].Get<double>(img::kYScale) * fy);
  // The stored size may turn negative along with the factor; ImageFrame takes its absolute value,
  // so the mirroring is not counted twice.
  image[2].Set<double>(img::kWidth, picked[2].Get<double>(img::kWidth) * fx);
  image[2].Set<double>(img::kHeight, picked[2].Get<double>(img::kHeight) * fy);
}

}  // namespace commands::edit
