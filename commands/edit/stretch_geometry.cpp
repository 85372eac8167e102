/*
 * Works out which points of a drawing record lie in the stretch window, then moves just those
 * points. ClassifyRecord fills one flag byte per record of a primitive, and StretchRecord later
 * reads the same bytes, so both need the same run, the same count and unchanged record order in
 * between. The head's byte decides whether anything happens and whether the figure travels whole;
 * polylines, 3D polylines and leaders also use the bytes behind it. With `apply` off, collapsed or
 * flipped shapes are left as they fall, and with it on they are freed, normalised or left
 * unchanged. Dimensions and leaders are handed to their own routines.
 */
#include "commands/edit/stretch_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "command/command_picks.h"
#include "command/command_view.h"
#include "commands/edit/edit_kit.h"
#include "commands/edit/stretch_annotations.h"
#include "geometry/angles.h"
#include "geometry/curve_points.h"
#include "geometry/record_transform.h"

namespace commands::edit {

namespace {

using geometry::PrimitiveRecord;
namespace f = geometry::fields;

// A two-point figure has four bits, one for each end at each level. These masks ask for an end at
// either level, so in an elevation view an end whose top alone is inside still counts as inside.
constexpr std::uint8_t kStartBits = kStretchFirst | kStretchFirstTop;
constexpr std::uint8_t kEndBits = kStretchSecond | kStretchSecondTop;
constexpr std::uint8_t kAllCorners = kStartBits | kEndBits;

// The bits of a two-point record at its bottom level h and top level h + t.
std::uint8_t TwoPointBits(const StretchWindow& w, double x1, double y1, double x2, double y2,
                          double h, double t) {
  // Where the window frame ignores z, the two bits of an end come out equal. In other views they
  // can differ, and StretchElevation depends on that difference to move one level without the
  // other.
  std::uint8_t bits = 0;
  if (w.Contains(x1, y1, h)) bits |= kStretchFirst;
  if (w.Contains(x2, y2, h)) bits |= kStretchSecond;
  if (w.Contains(x1, y1, h + t)) bits |= kStretchFirstTop;
  if (w.Contains(x2, y2, h + t)) bits |= kStretchSecondTop;
  return bits;
}

std::uint8_t LineBits(const StretchWindow& w, const PrimitiveRecord* r) {
  return TwoPointBits(w, Get(r, f::line::x1), Get(r, f::line::y1), Get(r, f::line::x2),
                      Get(r, f::line::y2), Get(r, f::line::h), Get(r, f::line::t));
}

std::uint8_t ArcBits(const StretchWindow& w, const PrimitiveRecord* r) {
  double xs[3], ys[3], zs[2];
  GetArcRecordPoints(r, xs, ys, zs);
  return TwoPointBits(w, xs[0], ys[0], xs[1], ys[1], zs[0], zs[1] - zs[0]);
}

// The two ends need not be inside at the same level: a start caught at the bottom and an end
// caught at the top are enough.
bool HasStartAndEnd(std::uint8_t bits) { return (bits & kStartBits) && (bits & kEndBits); }

// The elevation rule: the bottom moves by dz with `bottom`, the top with
// `top`; crossed levels are exchanged.
void StretchElevation(PrimitiveRecord* r, bool bottom, bool top, double dz) {
  // For example h = 0 and t = 100 with only the bottom moved by 150 gives levels 150 and 100,
  // which are stored as h = 100, t = 50. The line fields are used for circles, arcs and polyline
  // heads too, so h and t must stay at the same place in those layouts.
  double lo = Get(r, f::line::h);
  double hi = lo + Get(r, f::line::t);
  if (bottom) lo += dz;
  if (top) hi += dz;
  if (hi < lo) std::swap(lo, hi);
  Set(r, f::line::h, lo);
  Set(r, f::line::t, hi - lo);
}

void StretchLine(PrimitiveRecord* r, std::uint8_t bits, double dx, double dy) {
  // Plan movement has no level of its own: an end with only its top or only its bottom inside
  // moves as a whole, so the figure stays upright.
  if (bits & kStartBits) {
    Set(r, f::line::x1, Get(r, f::line::x1) + dx);
    Set(r, f::line::y1, Get(r, f::line::y1) + dy);
  }
  if (bits & kEndBits) {
    Set(r, f::line::x2, Get(r, f::line::x2) + dx);
    Set(r, f::line::y2, Get(r, f::line::y2) + dy);
  }
}

void MoveCentre(PrimitiveRecord* r, double dx, double dy) {
  // Radius and angles are untouched, so the ends of an arc travel with its centre. Ellipses and
  // elliptic arcs come here too and depend on sharing the circle's centre fields.
  Set(r, f::circle::x, Get(r, f::circle::x) + dx);
  Set(r, f::circle::y, Get(r, f::circle::y) + dy);
}

// An arc (lone or a polyline segment) with one end moved: refitted through
// the moved end, the other end and its old middle. The result tells whether
// a circle was found; *moved_start tells which end moved.
bool StretchArcEnd(PrimitiveRecord* r, std::uint8_t bits, double dx, double dy, double xs[3],
                   double ys[3], bool* moved_start) {
  // The caller must have made sure that just one end is inside; with both, only the start would be
  // moved. The moved points go back through xs and ys even when no circle is found, because
  // ArcToLine builds its line from them.
  double zs[2];
  GetArcRecordPoints(r, xs, ys, zs);
  *moved_start = (bits & kStartBits) != 0;
  // The points are ordered start, end, middle. Index 2 is never displaced, so the refitted arc
  // still passes through the old middle.
  const int end = *moved_start ? 0 : 1;
  xs[end] += dx;
  ys[end] += dy;
  return RefitArc(r, xs, ys);
}

// A lone arc whose three points fell on a line becomes the line from its
// start to its end; its second record is freed.
void ArcToLine(PrimitiveRecord* r, const double xs[3], const double ys[3]) {
  // Both values are read before the type changes, since the line's fields are written into the
  // same record.
  const double h = Get(r, f::circle::h), t = Get(r, f::circle::t);
  r->set_type(geometry::OBJ_LINE);
  r->set_nrec(1);
  Set(r, f::line::x1, xs[0]);
  Set(r, f::line::y1, ys[0]);
  Set(r, f::line::x2, xs[1]);
  Set(r, f::line::y2, ys[1]);
  Set(r, f::line::h, h);
  Set(r, f::line::t, t);
  // The second record stays in the run as a free primitive of one record, so a walk that steps by
  // nrec still reaches the primitive behind it.
  r[1].Clear();
  r[1].set_type(geometry::OBJ_FREE);
  r[1].set_nrec(1);
}

void StretchLoneArc(PrimitiveRecord* r, std::uint8_t bits, double dx, double dy) {
  // With both ends inside the arc keeps its shape and only shifts. Refitting is left for the case
  // of a single end.
  if (HasStartAndEnd(bits)) {
    MoveCentre(r, dx, dy);
  } else if (bits & kAllCorners) {
    double xs[3], ys[3];
    bool moved_start = false;
    if (!StretchArcEnd(r, bits, dx, dy, xs, ys, &moved_start)) ArcToLine(r, xs, ys);
  }
}

// An arc segment of a plain polyline; when applying, its clockwise flag is
// set again by the side the moved end lies on.
void StretchArcSegment(PrimitiveRecord* r, std::uint8_t bits, double dx, double dy, bool apply) {
  if (HasStartAndEnd(bits)) {
    MoveCentre(r, dx, dy);
    return;
  }
  if (!(bits & kAllCorners)) return;
  // The old points are taken before StretchArcEnd overwrites the record, because the side test
  // below compares the moved end with the chord of the old arc.
  double old_x[3], old_y[3], zs[2];
  GetArcRecordPoints(r, old_x, old_y, zs);
  double xs[3], ys[3];
  bool moved_start = false;
  StretchArcEnd(r, bits, dx, dy, xs, ys, &moved_start);
  // Without `apply` the direction flag keeps its old value, though the arc itself has already been
  // refitted.
  if (!apply) return;
  const bool reversed = (r->flag() & geometry::kFlagReversed) != 0;
  // The chord runs between the fixed end and the old middle. Take an unreversed arc of radius 1
  // about the origin from 0 to 180 degrees, middle (0, 1). Moving its start to (2, 0) leaves it
  // right of the line from (-1, 0) to (0, 1), so the flag stays clear; moving it to (1, 3) puts it
  // on the left and the flag is set. For a reversed arc the chord is taken the other way round, so
  // a start that stays on its side keeps the flag.
  int left;
  if (moved_start) {
    left = reversed ? IsLeftOfLine(old_x[2], old_y[2], old_x[1], old_y[1], xs[0], ys[0])
                    : IsLeftOfLine(old_x[1], old_y[1], old_x[2], old_y[2], xs[0], ys[0]);
  } else {
    left = reversed ? IsLeftOfLine(old_x[0], old_y[0], old_x[2], old_y[2], xs[1], ys[1])
                    : IsLeftOfLine(old_x[2], old_y[2], old_x[0], old_y[0], xs[1], ys[1]);
  }
  const std::uint8_t flag = r->flag();
  r->set_flag(left ? flag | geometry::kFlagReversed
                   : static_cast<std::uint8_t>(flag & ~geometry::kFlagReversed));
}

void Free(PrimitiveRecord* r) {
  // Only the type changes. The record count stays, so the freed primitive still spans its old
  // length when a run is walked by nrec.
  r->set_type(geometry::OBJ_FREE);
}

bool SamePoint(const PrimitiveRecord* r, f::f64 x1, f::f64 y1, f::f64 z1, f::f64 x2, f::f64 y2,
               f::f64 z2) {
  // The comparison is exact, so ends that differ only by rounding count as distinct and the figure
  // is kept.
  return Get(r, x1) == Get(r, x2) && Get(r, y1) == Get(r, y2) && Get(r, z1) == Get(r, z2);
}

void DisplaceFields(PrimitiveRecord* r, f::f64 x, f::f64 y, f::f64 z, double dx, double dy,
                    double dz) {
  Set(r, x, Get(r, x) + dx);
  Set(r, y, Get(r, y) + dy);
  Set(r, z, Get(r, z) + dz);
}

// A rectangle given by its edges, corner bits as the flag byte.
// Each edge moves once, whichever of its two corners lies inside.
struct Edges {
  double left, top, right, bottom;
  void Move(std::uint8_t bits, double dx, double dy) {
    // The result is still an upright rectangle: with both left corners inside, left moves by dx
    // while top and bottom both move by dy. With all four corners inside the rectangle simply
    // shifts by (dx, dy).
    if (bits & (kStretchFirst | kStretchFirstTop)) left += dx;
    if (bits & (kStretchSecond | kStretchSecondTop)) right += dx;
    if (bits & (kStretchFirst | kStretchSecond)) top += dy;
    if (bits & (kStretchFirstTop | kStretchSecondTop)) bottom += dy;
  }
};

void StretchRectItem(PrimitiveRecord* r, std::uint8_t bits, double dx, double dy, bool apply) {
  namespace ri = f::rectitem;
  const double x1 = Get(r, ri::x1), y1 = Get(r, ri::y1);
  // The record holds its top-left corner and a size that runs right and down. For x1 = 0, y1 =
  // 100, x2 = 50, y2 = 20 the edges are left 0, top 100, right 50 and bottom 80.
  Edges e{x1, y1, x1 + Get(r, ri::x2), y1 - Get(r, ri::y2)};
  e.Move(bits, dx, dy);
  if (apply) {
    // An applied stretch that would flatten the rectangle leaves the record as it was. Crossed
    // edges are exchanged below, so an applied result has a positive width and height, while a
    // preview may store negative ones.
    if (e.left == e.right || e.top == e.bottom) return;
    if (e.left > e.right) std::swap(e.left, e.right);
    if (e.bottom > e.top) std::swap(e.top, e.bottom);
  }
  Set(r, ri::x1, e.left);
  Set(r, ri::y1, e.top);
  Set(r, ri::x2, e.right - e.left);
  Set(r, ri::y2, e.top - e.bottom);
}

// An image's frame: its size in drawing units, each negated where its
// scale factor is negative (the picture is mirrored), and its rotation.
struct ImageFrame {
  double x = 0, y = 0, w = 0, h = 0, rotate = 0;
};
// Position and scale factors are read from the second record, size and rotation from the third, so
// callers must have checked that at least three records are there.
ImageFrame ImageFrameOf(const PrimitiveRecord* r) {
  ImageFrame f;
  f.x = r[1].Get<double>(16);
  f.y = r[1].Get<double>(24);
  f.w = std::fabs(r[2].Get<double>(16));
  f.h = std::fabs(r[2].Get<double>(24));
  if (r[1].Get<double>(40) < 0) f.w = -f.w;
  if (r[1].Get<double>(48) < 0) f.h = -f.h;
  f.rotate = r[2].Get<double>(32);
  return f;
}

// Corners (0, h), (w, h), (0, 0) and (w, 0) of the frame, turned and
// placed: the order of the bits 1, 2, 4 and 8.
void ImageCorners(const ImageFrame& f, double xs[4], double ys[4]) {
  // The position is the corner (0, 0), not the centre. With a negative width the corners extend to
  // the other side of it, yet each bit still names the same edge that StretchImage will move.
  const double us[4] = {0, f.w, 0, f.w}, vs[4] = {f.h, f.h, 0, 0};
  for (int k = 0; k < 4; ++k) {
    double u = us[k], v = vs[k];
    RotatePointAbout(0, 0, &u, &v, f.rotate);
    xs[k] = f.x + u;
    ys[k] = f.y + v;
  }
}

// The corners inside move by the displacement turned into the image's
// frame; the scale factors and the size follow the change of width and
// height (a corner dragged past the opposite one mirrors the picture).
// Applied, a width or height of exactly 0 leaves the image as it was.
void StretchImage(PrimitiveRecord* r, std::uint8_t bits, double dx, double dy, bool apply) {
  const ImageFrame f = ImageFrameOf(r);
  // A frame without width or height has no ratio to scale by, and the divisions below would fail.
  if (f.w == 0 || f.h == 0) return;
  RotatePointAbout(0, 0, &dx, &dy, -f.rotate);
  double left = 0, right = f.w, bottom = 0, top = f.h;
  if (bits & (kStretchFirst | kStretchFirstTop)) left += dx;
  if (bits & (kStretchSecond | kStretchSecondTop)) right += dx;
  if (bits & (kStretchFirst | kStretchSecond)) top += dy;
  if (bits & (kStretchFirstTop | kStretchSecondTop)) bottom += dy;
  if (apply && (right - left == 0 || top - bottom == 0)) return;
  // With f.w = 200 and the right corners moved by -300 along the frame, right becomes -100 and rx
  // is -0.5. The scale factor changes sign, which mirrors the picture, and the stored size becomes
  // 100 in magnitude. ImageFrameOf drops the sign of the size and takes it from the scale factor.
  const double rx = (right - left) / f.w, ry = (top - bottom) / f.h;
  // The new origin was found in the image's frame, so it is turned back into the drawing before it
  // is added to the old position.
  RotatePointAbout(0, 0, &left, &bottom, f.rotate);
  r[1].Set<double>(16, f.x + left);
  r[1].Set<double>(24, f.y + bottom);
  // A ratio of 0 can only get here in a preview. Multiplying by it would wipe out the scale factor
  // and the size, and no later factor could bring them back.
  if (rx != 0) {
    r[1].Set<double>(40, r[1].Get<double>(40) * rx);
    r[2].Set<double>(16, r[2].Get<double>(16) * rx);
  }
  if (ry != 0) {
    r[1].Set<double>(48, r[1].Get<double>(48) * ry);
    r[2].Set<double>(24, r[2].Get<double>(24) * ry);
  }
}

// The corners of a box text (top-left at the insertion point, hanging
// down along the rotation) or of a fitted text (bottom-left at the
// insertion point), in the order of the bits 1, 2, 4 and 8.
void FramedTextCorners(const PrimitiveRecord* t, double xs[4], double ys[4]) {
  namespace tf = f::text;
  const double x = Get(t, tf::x), y = Get(t, tf::y), rot = Get(t, tf::kaiten);
  if (Get(t, tf::rectflag)) {
    // A box text keeps its width in x1 and its height in y1. Unrotated at (0, 0) with width 100
    // and height 40, its corners are (0, 0), (100, 0), (0, -40) and (100, -40).
    const double w = Get(t, tf::x1), h = Get(t, tf::y1);
    xs[0] = x, ys[0] = y;
    geometry::CalcPointOnCircle(x, y, w, rot, &xs[1], &ys[1]);
    geometry::CalcPointOnCircle(x, y, h, rot - 90.0, &xs[2], &ys[2]);
    geometry::CalcPointOnCircle(xs[2], ys[2], w, rot, &xs[3], &ys[3]);
  } else {
    // A fitted text has its length in x1 and takes its height from the characters, so the top
    // corners lie above the insertion point.
    const double length = Get(t, tf::x1), h = Get(t, tf::takasa);
    geometry::CalcPointOnCircle(x, y, h, rot + 90.0, &xs[0], &ys[0]);
    geometry::CalcPointOnCircle(xs[0], ys[0], length, rot, &xs[1], &ys[1]);
    xs[2] = x, ys[2] = y;
    geometry::CalcPointOnCircle(x, y, length, rot, &xs[3], &ys[3]);
  }
}

std::uint8_t FramedTextBits(const StretchWindow& w, const PrimitiveRecord* t) {
  double xs[4], ys[4];
  FramedTextCorners(t, xs, ys);
  std::uint8_t bits = 0;
  for (int i = 0; i < 4; ++i)
    if (w.Contains(xs[i], ys[i], 0)) bits |= static_cast<std::uint8_t>(1 << i);
  // A box held completely is marked whole, so it is moved without its size being worked out again.
  if (Get(t, f::text::rectflag)) return bits == kAllCorners ? kStretchWhole : bits;
  // A fitted text with a left and a right corner inside travels whole.
  const bool left = bits & (kStretchFirst | kStretchFirstTop);
  const bool right = bits & (kStretchSecond | kStretchSecondTop);
  // StretchFramedText moves the ends of a fitted text only along its own direction. Marking the
  // text whole is what lets it follow the part of the displacement across that direction as well.
  return left && right ? kStretchWhole : bits;
}

// A box text grows or shrinks with the corners inside, a fitted text with
// its ends, both measured in the text's own frame; the insertion point
// follows the new top-left (bottom-left) corner.
void StretchFramedText(PrimitiveRecord* t, std::uint8_t bits, double dx, double dy, bool apply) {
  namespace tf = f::text;
  const double x = Get(t, tf::x), y = Get(t, tf::y), rot = Get(t, tf::kaiten);
  double fx = dx, fy = dy;
  // From here the text is treated as unrotated; the new insertion point is turned back at the end.
  RotatePointAbout(0, 0, &fx, &fy, -rot);
  double nx, ny;
  if (Get(t, tf::rectflag)) {
    // The insertion point is the origin of this frame, so the box reaches from 0 to its width and
    // from 0 down to minus its height.
    Edges e{0, 0, Get(t, tf::x1), -Get(t, tf::y1)};
    e.Move(bits, fx, fy);
    if (e.left > e.right) std::swap(e.left, e.right);
    if (e.bottom > e.top) std::swap(e.top, e.bottom);
    double width = e.right - e.left, height = e.top - e.bottom;
    if (apply && width != 0 && height != 0) {
      // Never narrower than one character.
      const double ch = Get(t, tf::takasa), cw = Get(t, tf::haba);
      height = std::max(height, ch);
      // Where haba is not positive the character height stands in for the width. With a height of
      // 10 and no haba, a box narrowed from 100 to 5 is stored 10 wide, growing to the right of
      // its new left edge.
      width = std::max(width, cw > 0 ? cw : ch);
    }
    Set(t, tf::x1, width);
    Set(t, tf::y1, height);
    nx = x + e.left, ny = y + e.top;
  } else {
    // Only the part of the displacement along the text counts. A length of 100 with the right end
    // moved by -130 gives ends 0 and -30; after the exchange the length is 30 and the insertion
    // point lies 30 back along the text.
    double left = 0, right = Get(t, tf::x1);
    if (bits & (kStretchFirst | kStretchFirstTop)) left += fx;
    if (bits & (kStretchSecond | kStretchSecondTop)) right += fx;
    if (left > right) std::swap(left, right);
    Set(t, tf::x1, right - left);
    nx = x + left, ny = y;
  }
  // The turn is about the old insertion point, so the record's x and y may be overwritten only
  // after it.
  RotatePointAbout(x, y, &nx, &ny, rot);
  Set(t, tf::x, nx);
  Set(t, tf::y, ny);
}

bool ClassifyPolyline(const StretchWindow& w, const PrimitiveRecord* p, int count,
                      std::uint8_t* flags) {
  // A polyline generated from a curve follows its curve.
  const int curve = Get(p, f::polyline::polyid);
  // The flags were cleared by ClassifyRecord and stay 0, so StretchRecord passes over the polyline
  // as well.
  if (curve == 1) return false;
  // A head without segments can never count as whole.
  bool all = count > 1;
  for (int i = 1; i < count;) {
    const PrimitiveRecord* s = p + i;
    if (s->type() == geometry::OBJ_LINE) {
      // A joined-segment curve is tested by its first line and by the
      // lines that end at an anchor (even offsets).
      flags[i] = curve == 4 && i != 1 && i % 2 == 1 ? 0 : LineBits(w, s);
      all = all && flags[i] == kAllCorners;
      ++i;
    } else if (s->type() == geometry::OBJ_ARC && i + 1 < count) {
      // An arc segment occupies two records. Both get the same byte, and the walk then steps over
      // the second, which is not a segment itself.
      flags[i] = flags[i + 1] = ArcBits(w, s);
      all = all && flags[i] == kAllCorners;
      i += 2;
    } else {
      ++i;
    }
  }
  // On a polyline head the bits change their meaning: kStretchFirst says that some segment has its
  // bottom inside, kStretchSecond that some segment has its top inside. StretchPolyline passes
  // them on as the two levels of StretchElevation.
  std::uint8_t head = 0;
  for (int i = 1; i < count; ++i) {
    if (flags[i] & (kStretchFirst | kStretchSecond)) head |= kStretchFirst;
    if (flags[i] & (kStretchFirstTop | kStretchSecondTop)) head |= kStretchSecond;
  }
  flags[0] = all ? kStretchWhole : head;
  return flags[0] != 0;
}

// Whether stretching the control polygon of a curve (kinds 2 and 3) of a
// single segment or two keeps every segment's ends apart.
bool CurvePolygonStaysOpen(const PrimitiveRecord* p, int count, const std::uint8_t* flags,
                           double dx, double dy) {
  // The count includes the head, so up to 3 means at most two segments. Longer polygons are
  // accepted without a test.
  if (count > 3) return true;
  for (int i = 1; i < count; ++i) {
    if (p[i].type() != geometry::OBJ_LINE) continue;
    // The trial is made on a copy and the polygon is not changed. A single segment from (0, 0) to
    // (10, 0) with its end moved by -10 closes up, and StretchPolyline then leaves the curve
    // alone.
    PrimitiveRecord s = p[i];
    StretchLine(&s, flags[i], dx, dy);
    if (Get(&s, f::line::x1) == Get(&s, f::line::x2) &&
        Get(&s, f::line::y1) == Get(&s, f::line::y2))
      return false;
  }
  return true;
}

// A joined-segment curve's control polygon: the handle lines travel with
// the anchors inside the window (the first line with anchor 0, the last
// with the last anchor, a line ending at an anchor with the line leaving
// it).
void StretchJoinedCurvePolygon(PrimitiveRecord* p, int count, const std::uint8_t* flags,
                               double dx, double dy) {
  // The line is moved with all corners set, so both of its ends travel even if only the anchor
  // lies in the window. The check against count covers a line i + 1 past the end.
  auto move = [&](int i) {
    if (i < count && p[i].type() == geometry::OBJ_LINE) StretchLine(p + i, kAllCorners, dx, dy);
  };
  const int last = count - 1;
  for (int i = 1; i < count; ++i) {
    if (p[i].type() != geometry::OBJ_LINE) continue;
    if (i == 1 && (flags[i] & kStartBits)) {
      move(i);
    } else if (i == last && (flags[i] & kEndBits)) {
      move(i);
    } else if (i % 2 == 0 && (flags[i] & kEndBits)) {
      move(i);
      move(i + 1);
    }
  }
}

void StretchPolyline(PrimitiveRecord* p, int count, const std::uint8_t* flags, double dx,
                     double dy, double dz, bool apply) {
  const int curve = Get(p, f::polyline::polyid);
  // A generated polyline is made anew from its curve.
  if (curve == 1) return;
  if (flags[0] & kStretchWhole) {
    // The head and its segments move together, dz included, and nothing below may displace them
    // again.
    geometry::MovePrimitives(p, count, dx, dy, dz);
    return;
  }
  if (curve == 4) {
    StretchJoinedCurvePolygon(p, count, flags, dx, dy);
    return;
  }
  if (curve != 0) {
    // Control polygons of other curves: their segments taken as lines.
    if (apply && !CurvePolygonStaysOpen(p, count, flags, dx, dy)) return;
    for (int i = 1; i < count; ++i)
      if (p[i].type() == geometry::OBJ_LINE) StretchLine(p + i, flags[i], dx, dy);
    return;
  }
  for (int i = 1; i < count;) {
    PrimitiveRecord* s = p + i;
    if (s->type() == geometry::OBJ_LINE) {
      // Each line moves by its own flags. Two lines that share a vertex were tested at the same
      // coordinates, so both move that vertex and the polyline stays joined.
      StretchLine(s, flags[i], dx, dy);
      ++i;
    } else if (s->type() == geometry::OBJ_ARC && i + 1 < count) {
      StretchArcSegment(s, flags[i], dx, dy, apply);
      i += 2;
    } else {
      ++i;
    }
  }
  // The levels are changed once on the head, for the polyline as a whole, so its segments cannot
  // end up at different heights.
  StretchElevation(p, flags[0] & kStretchFirst, flags[0] & kStretchSecond, dz);
  for (int i = 1; i < count; ++i) {
    if (p[i].type() != geometry::OBJ_LINE && p[i].type() != geometry::OBJ_ARC) continue;
    // Each segment repeats the head's h and t, and for an arc segment they are written through the
    // line's fields too.
    Set(p + i, f::line::h, Get(p, f::polyline::h));
    Set(p + i, f::line::t, Get(p, f::polyline::t));
  }
}

}  // namespace

void DisplacePoint(double* x, double* y, double* z, double dx, double dy, double dz) {
  *x += dx;
  *y += dy;
  *z += dz;
}

// The angle is in degrees and positive counterclockwise: (1, 0) turned by 90 about the origin
// becomes (0, 1). With a centre of (0, 0) the function also turns plain displacements.
void RotatePointAbout(double cx, double cy, double* x, double* y, double angle) {
  const double a = angle * geometry::kDegToRad;
  const double c = std::cos(a), s = std::sin(a);
  // Both offsets are saved first, because *x is overwritten before *y is computed.
  const double rx = *x - cx, ry = *y - cy;
  *x = cx + rx * c - ry * s;
  *y = cy + rx * s + ry * c;
}

void GetArcRecordPoints(const PrimitiveRecord* arc, double xs[3], double ys[3], double zs[2]) {
  const double cx = Get(arc, f::circle::x), cy = Get(arc, f::circle::y);
  const double r = Get(arc, f::circle::r);
  double s = Get(arc, f::circle::sdeg), e = Get(arc, f::circle::edeg);
  geometry::NormalizeAngleDeg(&s);
  geometry::NormalizeAngleDeg(&e);
  // An arc from 350 to 10 degrees is read as 350 to 370, which puts its middle at 360. Without the
  // added turn the middle would be at 180, on the opposite side of the circle.
  if (e < s) e += 360.0;
  const double angles[3] = {s, e, (s + e) / 2};
  for (int i = 0; i < 3; ++i) geometry::CalcPointOnCircle(cx, cy, r, angles[i], &xs[i], &ys[i]);
  zs[0] = Get(arc, f::circle::h);
  zs[1] = zs[0] + Get(arc, f::circle::t);
}

void GetEllipticArcRecordPoints(const PrimitiveRecord* arc, double xs[2], double ys[2],
                                double zs[2]) {
  namespace el = f::ellipse;
  // No middle is needed here, so an end angle smaller than the start angle can stay as it is.
  double s = Get(arc, el::sdeg), e = Get(arc, el::edeg);
  geometry::NormalizeAngleDeg(&s);
  geometry::NormalizeAngleDeg(&e);
  const double cx = Get(arc, el::x), cy = Get(arc, el::y), a = Get(arc, el::xr),
               b = Get(arc, el::yr), rot = Get(arc, el::rotate);
  geometry::CalcPointOnEllipse(cx, cy, a, b, rot, s, &xs[0], &ys[0]);
  geometry::CalcPointOnEllipse(cx, cy, a, b, rot, e, &xs[1], &ys[1]);
  zs[0] = Get(arc, el::h);
  zs[1] = zs[0] + Get(arc, el::t);
}

bool RefitArc(PrimitiveRecord* arc, const double xs[3], const double ys[3]) {
  // Points on one line up to rounding have no circle worth keeping.
  const double ux = xs[1] - xs[0], uy = ys[1] - ys[0], vx = xs[2] - xs[0], vy = ys[2] - ys[0];
  // The bound grows with the two distances, so the test measures the angle between them and works
  // alike for small and large arcs. Start (0, 0), end (10, 0) and middle (5, 0) give a cross
  // product of 0 and no arc; a middle of (5, 5) gives 50 and is fitted. Coinciding points also
  // count as lying on one line.
  const bool collinear =
      std::fabs(ux * vy - uy * vx) <= 1e-12 * std::hypot(ux, uy) * std::hypot(vx, vy);
  double cx, cy, r, a1, a2;
  if (collinear ||
      !geometry::CalcArcFrom3Points(xs[0], ys[0], xs[1], ys[1], xs[2], ys[2], &cx, &cy, &r, &a1,
                                    &a2) ||
      !std::isfinite(r)) {
    // Only the radius is cleared on failure, the centre and angles keep their old values. For a
    // lone arc the caller then builds a line from the points.
    Set(arc, f::circle::r, 0.0);
    return false;
  }
  geometry::NormalizeAngleDeg(&a1);
  geometry::NormalizeAngleDeg(&a2);
  Set(arc, f::circle::x, cx);
  Set(arc, f::circle::y, cy);
  Set(arc, f::circle::r, r);
  Set(arc, f::circle::sdeg, a1);
  Set(arc, f::circle::edeg, a2);
  return true;
}

// ----- The window

StretchWindow::StretchWindow(command::CommandView* view, command::Point2d a, command::Point2d b,
                             bool ctrl)
    : view_(view),
      low_{std::min(a.x, b.x), std::min(a.y, b.y)},
      high_{std::max(a.x, b.x), std::max(a.y, b.y)},
      ctrl_(ctrl) {}

command::Point2d StretchWindow::ToWindowFrame(const command::CommandView* view,
                                              command::Point3d p) {
  // The window's corners are compared directly with what is returned here, so they must be given
  // in this same frame. Without a view that is the drawing's own x and y, and z has no influence.
  if (!view) return {p.x, p.y};
  if (view->IsPlan()) {
    if (!view->DrafterOn()) return {p.x, p.y};
    const command::Point3d v = view->RotateToView(p);
    return {v.x, v.y};
  }
  return view->ProjectToView(p);
}

bool StretchWindow::Contains(double x, double y, double z) const {
  const command::Point2d p = ToWindowFrame(view_, {x, y, z});
  // A point exactly on the border counts as inside.
  return p.x >= low_.x && p.x <= high_.x && p.y >= low_.y && p.y <= high_.y;
}

bool StretchWindow::WhollyInside(const PrimitiveRecord* primitive, int available) const {
  // Without a view or its picks the answer is no, so figures that depend on this test, such as
  // blocks, symbols and circles, are then not stretched.
  command::CommandPicks* picks = view_ ? view_->Picks() : nullptr;
  return picks && picks->RectHitTest(0, primitive, available, low_, high_);
}

// ----- The window test

bool ClassifyRecord(const StretchWindow& w, const PrimitiveRecord* p, int count,
                    std::uint8_t* flags) {
  // The caller provides at least `count` bytes. Clearing them first matters because several cases
  // below only add bits or leave a record untouched.
  std::memset(flags, 0, static_cast<std::size_t>(std::max(count, 0)));
  if (count <= 0) return false;
  namespace l3 = f::line3d;
  std::uint8_t& head = flags[0];
  switch (p->type()) {
    case geometry::OBJ_POINT:
    case geometry::OBJ_BLOCK:
    case geometry::OBJ_SYMBOL:
    case geometry::OBJ_PACKAGE:
      // These figures have no point that could move alone, so they travel completely or not at
      // all.
      if (w.WhollyInside(p, count)) head = kStretchWhole;
      break;
    case geometry::OBJ_DIM:
      head = ClassifyDimension(w, p, count, w.dim_nt);
      break;
    case geometry::OBJ_LEADER:
      head = ClassifyLeader(w, p, count, flags);
      break;
    case geometry::OBJ_TEXT:
    case geometry::OBJ_NUMTEXT:
      if (w.text_origin) {
        if (w.Contains(Get(p, f::text::x), Get(p, f::text::y), 0)) head = kStretchWhole;
      } else if (count >= 3 && (Get(p, f::text::rectflag) || Get(p, f::text::fitflag))) {
        head = FramedTextBits(w, p);
      } else if (w.WhollyInside(p, count)) {
        head = kStretchWhole;
      }
      break;
    case geometry::OBJ_LINE:
      head = LineBits(w, p);
      break;
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ELLIPSE: {
      if (count < 2) break;
      // The bottom and the top are tested as two flat figures, first at h and then at h + t, on a
      // copy because the record itself must not change. Here kStretchFirst means the bottom level
      // and kStretchSecond the top level.
      PrimitiveRecord copy[2] = {p[0], p[1]};
      const double h = Get(p, f::circle::h), t = Get(p, f::circle::t);
      Set(copy, f::circle::t, 0.0);
      if (w.WhollyInside(copy, 2)) head |= kStretchFirst;
      Set(copy, f::circle::h, h + t);
      if (w.WhollyInside(copy, 2)) head |= kStretchSecond;
      break;
    }
    case geometry::OBJ_ARC:
      if (count < 2) break;
      head = ArcBits(w, p);
      // A lone arc with only one end inside would bend out of shape; it
      // does so only when asked for with Ctrl (a polyline's arc segments
      // always follow their vertices).
      if (!HasStartAndEnd(head) && !w.ctrl() && !(p->flag() & geometry::kFlagMember)) head = 0;
      break;
    case geometry::OBJ_EARC: {
      if (count < 2) break;
      double xs[2], ys[2], zs[2];
      GetEllipticArcRecordPoints(p, xs, ys, zs);
      head = TwoPointBits(w, xs[0], ys[0], xs[1], ys[1], zs[0], zs[1] - zs[0]);
      // An elliptic arc is never refitted, so with one end inside it stays unchanged, with or
      // without Ctrl.
      if (!HasStartAndEnd(head)) head = 0;
      break;
    }
    case geometry::OBJ_POLYLINE:
      return ClassifyPolyline(w, p, count, flags);
    case geometry::OBJ_3DPOLY: {
      bool all = count > 1;
      for (int i = 1; i < count; ++i) {
        const PrimitiveRecord* s = p + i;
        if (s->type() != geometry::OBJ_3DLINE) continue;
        if (w.Contains(Get(s, l3::x1), Get(s, l3::y1), Get(s, l3::z1))) flags[i] |= kStretchFirst;
        if (w.Contains(Get(s, l3::x2), Get(s, l3::y2), Get(s, l3::z2)))
          flags[i] |= kStretchSecond;
        // The head only collects whether any end lies inside; StretchRecord moves the segments by
        // their own bytes.
        head |= flags[i];
        all = all && flags[i] == (kStretchFirst | kStretchSecond);
      }
      if (all) head = kStretchWhole;
      break;
    }
    case geometry::OBJ_3DLINE:
      if (w.Contains(Get(p, l3::x1), Get(p, l3::y1), Get(p, l3::z1))) head |= kStretchFirst;
      if (w.Contains(Get(p, l3::x2), Get(p, l3::y2), Get(p, l3::z2))) head |= kStretchSecond;
      break;
    case geometry::OBJ_RECTITEM: {
      namespace ri = f::rectitem;
      // The height runs downwards from y1, so the bits named for the top level stand for the two
      // lower corners here, matching Edges.
      const double x1 = Get(p, ri::x1), y1 = Get(p, ri::y1);
      const double x2 = x1 + Get(p, ri::x2), y2 = y1 - Get(p, ri::y2);
      if (w.Contains(x1, y1, 0)) head |= kStretchFirst;
      if (w.Contains(x2, y1, 0)) head |= kStretchSecond;
      if (w.Contains(x1, y2, 0)) head |= kStretchFirstTop;
      if (w.Contains(x2, y2, 0)) head |= kStretchSecondTop;
      break;
    }
    case geometry::OBJ_IMAGE: {
      if (count < 3) break;
      double xs[4], ys[4];
      ImageCorners(ImageFrameOf(p), xs, ys);
      const std::uint8_t bits[4] = {kStretchFirst, kStretchSecond, kStretchFirstTop,
                                    kStretchSecondTop};
      for (int k = 0; k < 4; ++k)
        if (w.Contains(xs[k], ys[k], 0)) head |= bits[k];
      break;
    }
    case geometry::OBJ_CAMERA: {
      if (count < 2) break;
      namespace c = f::camera;
      if (w.Contains(Get(p, c::ex), Get(p, c::ey), Get(p, c::ez))) head |= kStretchFirst;
      if (w.Contains(Get(p, c::tx), Get(p, c::ty), Get(p, c::tz))) head |= kStretchSecond;
      break;
    }
    case geometry::OBJ_LIGHT: {
      if (count < 2) break;
      namespace l = f::light;
      if (w.Contains(Get(p, l::x0), Get(p, l::y0), Get(p, l::z0))) head |= kStretchFirst;
      if (w.Contains(Get(p, l::x1), Get(p, l::y1), Get(p, l::z1))) head |= kStretchSecond;
      break;
    }
    default:
      break;
  }
  return head != 0;
}

// ----- The deformation

void StretchRecord(PrimitiveRecord* p, int count, const std::uint8_t* flags, double dx,
                   double dy, double dz, bool apply) {
  // A head byte of 0 means nothing to do, even if a later byte is set.
  if (count <= 0 || flags[0] == 0) return;
  const std::uint8_t bits = flags[0];
  namespace l3 = f::line3d;
  if (bits & kStretchWhole) {
    // The polyline test marks a plain polyline whole; every other whole
    // figure travels as one too.
    geometry::MovePrimitives(p, count, dx, dy, dz);
    return;
  }
  switch (p->type()) {
    case geometry::OBJ_POINT:
      geometry::MovePrimitives(p, count, dx, dy, dz);
      break;
    case geometry::OBJ_LINE:
      StretchLine(p, bits, dx, dy);
      StretchElevation(p, bits & (kStretchFirst | kStretchSecond),
                       bits & (kStretchFirstTop | kStretchSecondTop), dz);
      // A line with no length left in plan is freed, whatever its thickness. A preview keeps it.
      if (apply && Get(p, f::line::x1) == Get(p, f::line::x2) &&
          Get(p, f::line::y1) == Get(p, f::line::y2))
        Free(p);
      break;
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ELLIPSE:
      if (count < 2) break;
      // The centre moves in plan only when both levels are inside. With one level inside, only
      // that level follows dz and the figure gets higher or lower in place.
      if ((bits & kStretchFirst) && (bits & kStretchSecond)) MoveCentre(p, dx, dy);
      StretchElevation(p, bits & kStretchFirst, bits & kStretchSecond, dz);
      break;
    case geometry::OBJ_ARC:
      if (count < 2) break;
      // The levels are settled first, so an arc that turns into a line takes over the new h and t.
      StretchElevation(p, bits & (kStretchFirst | kStretchSecond),
                       bits & (kStretchFirstTop | kStretchSecondTop), dz);
      StretchLoneArc(p, bits, dx, dy);
      break;
    case geometry::OBJ_EARC:
      if (count < 2) break;
      if (HasStartAndEnd(bits)) MoveCentre(p, dx, dy);
      StretchElevation(p, bits & (kStretchFirst | kStretchSecond),
                       bits & (kStretchFirstTop | kStretchSecondTop), dz);
      break;
    case geometry::OBJ_POLYLINE:
      StretchPolyline(p, count, flags, dx, dy, dz, apply);
      break;
    case geometry::OBJ_3DPOLY:
      for (int i = 1; i < count; ++i) {
        PrimitiveRecord* s = p + i;
        if (s->type() != geometry::OBJ_3DLINE) continue;
        // Both ends are tested separately, so a segment with one end inside is lengthened or
        // turned while its other end stays.
        if (flags[i] & kStretchFirst) DisplaceFields(s, l3::x1, l3::y1, l3::z1, dx, dy, dz);
        if (flags[i] & kStretchSecond) DisplaceFields(s, l3::x2, l3::y2, l3::z2, dx, dy, dz);
      }
      break;
    case geometry::OBJ_3DLINE:
      if (bits & kStretchFirst) DisplaceFields(p, l3::x1, l3::y1, l3::z1, dx, dy, dz);
      if (bits & kStretchSecond) DisplaceFields(p, l3::x2, l3::y2, l3::z2, dx, dy, dz);
      if (apply && SamePoint(p, l3::x1, l3::y1, l3::z1, l3::x2, l3::y2, l3::z2)) Free(p);
      break;
    case geometry::OBJ_CAMERA: {
      if (count < 2) break;
      namespace c = f::camera;
      if (bits & kStretchFirst) DisplaceFields(p, c::ex, c::ey, c::ez, dx, dy, dz);
      if (bits & kStretchSecond) DisplaceFields(p, c::tx, c::ty, c::tz, dx, dy, dz);
      if (apply && SamePoint(p, c::ex, c::ey, c::ez, c::tx, c::ty, c::tz)) Free(p);
      break;
    }
    case geometry::OBJ_LIGHT: {
      if (count < 2) break;
      namespace l = f::light;
      if (bits & kStretchFirst) DisplaceFields(p, l::x0, l::y0, l::z0, dx, dy, dz);
      if (bits & kStretchSecond) DisplaceFields(p, l::x1, l::y1, l::z1, dx, dy, dz);
      if (apply && SamePoint(p, l::x0, l::y0, l::z0, l::x1, l::y1, l::z1)) Free(p);
      break;
    }
    case geometry::OBJ_RECTITEM:
      StretchRectItem(p, bits, dx, dy, apply);
      break;
    case geometry::OBJ_IMAGE:
      if (count >= 3) StretchImage(p, bits, dx, dy, apply);
      break;
    case geometry::OBJ_LEADER:
      StretchLeader(p, count, flags, dx, dy);
      break;
    case geometry::OBJ_TEXT:
    case geometry::OBJ_NUMTEXT:
      if (count >= 3) StretchFramedText(p, bits, dx, dy, apply);
      break;
    default:
      break;
  }
}

int RemoveZeroSegments(geometry::PrimitiveRecord* leader) {
  // Anything but a leader is left untouched and also gives 0, so a result of 0 does not by itself
  // mean that a leader was emptied.
  if (!leader || leader->type() != geometry::OBJ_LEADER) return 0;
  const int total = leader->nrec();
  // The head's byte 20 holds the number of segments; it limits the search below and is written
  // back at the end.
  int segments = leader->bytes[20];
  int kept = 1;
  int seen = 0;
  for (int i = 1; i < total; ++i) {
    geometry::PrimitiveRecord& r = leader[i];
    // Only as many records as the head counts are tested as segments. Further records of this type
    // are kept even if their ends meet.
    if (r.type() == geometry::OBJ2_LEADL && seen < segments) {
      ++seen;
      const double x1 = r.Get<double>(16), y1 = r.Get<double>(24), x2 = r.Get<double>(32),
                   y2 = r.Get<double>(40);
      // A dropped record does not advance `kept`, so the next surviving one takes its place. Both
      // coordinates must agree to within 1e-6.
      if (std::fabs(x1 - x2) < 1e-6 && std::fabs(y1 - y2) < 1e-6) continue;
    }
    // `kept` never runs ahead of i, so no record is overwritten before it has been read.
    if (kept != i) leader[kept] = r;
    ++kept;
  }
  // Nothing but segments is dropped, so the difference is the number removed: 7 records with 3
  // segments, one of them without length, leave 6 records and 2 segments.
  segments -= total - kept;
  for (int i = kept; i < total; ++i) leader[i] = geometry::PrimitiveRecord{};
  // With fewer than 5 records left the whole leader is cleared, head included, so a leader of 5
  // records disappears as soon as one segment is dropped.
  if (kept < 5) {
    for (int i = 0; i < kept; ++i) leader[i] = geometry::PrimitiveRecord{};
    return 0;
  }
  leader->set_nrec(static_cast<std::uint16_t>(kept));
  leader->bytes[20] = static_cast<std::uint8_t>(segments);
  return kept;
}

}  // namespace commands::edit
