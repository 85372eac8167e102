/*
 * Moves, scales and rotates primitives by rewriting the coordinates, sizes and angles in their
 * records in place. The public functions wrap a head record and its readable count in a Prim, let
 * Transformable filter the type, and pass it to Move, ScaleRecord, Rotate or RotateAboutAxis,
 * which switch on the type and recurse into members. The run versions build the transform once and
 * apply it through ForEachInRun. Angles are in degrees and come with their cosine and sine from
 * the caller; the three must agree, because points use the cosine and sine while stored angles use
 * the angle. Counts and types of records are never changed, and the walks rely on that.
 */
#include "geometry/record_transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "geometry/angles.h"
#include "geometry/orientation_angles.h"
#include "geometry/record_walk.h"

namespace geometry {
namespace {

// Offsets of the fields the transforms touch, by kind.
namespace off {
// Text head and settings records.
constexpr int kTextX = 16, kTextY = 24, kTextH = 32, kHaba = 40, kTakasa = 48, kKankaku = 56;
// A non-zero byte at kScaleFlag marks a text sized on paper, which matters when the caller passes
// keep_paper_sizes as 1.
constexpr int kRectFlag = 9, kScaleFlag = 12, kFitFlag = 15;  // record 1
constexpr int kPitch = 24, kFrameX1 = 32, kFrameY1 = 40;      // record 1
constexpr int kKaiten = 16;                                   // record 2
// Block, symbol and image references: record 1 placement, record 2 angles.
constexpr int kPlaceX = 16, kPlaceY = 24, kPlaceZ = 32;
constexpr int kXScale = 40, kYScale = 48, kZScaleSymbol = 56;
// In record 1 of a block this offset holds the rotation, in a symbol the z scale, so the type must
// be known before byte 56 is touched.
constexpr int kBlockRotate = 56;  // record 1
constexpr int kXRotate = 16, kYRotate = 24, kZRotate = 32;  // record 2
// The same byte of record 2 is the z angle of a symbol or image, as kZRotate.
constexpr int kBlockZScale = 32;                            // record 2
constexpr int kImageXSize = 16, kImageYSize = 24;           // record 2
// Dimension and leader heads.
constexpr int kDimTextGap = 40;
constexpr int kLeaderSa1 = 48, kLeaderSa2 = 56;
}  // namespace off

// One primitive: its head and the records that may be read.
struct Prim {
  // The accessors below do not check k against n: callers test Has(k) first for any record behind
  // the head. Has(1) is false when n is 1.
  PrimitiveRecord* r;
  int n;
  bool Has(int k) const { return k < n; }
  double Get(int k, int offset) const { return r[k].Get<double>(offset); }
  void Set(int k, int offset, double v) const { r[k].Set<double>(offset, v); }
  void Mul(int k, int offset, double f) const { Set(k, offset, Get(k, offset) * f); }
  void Add(int k, int offset, double a) const { Set(k, offset, Get(k, offset) + a); }
  // The sum is normalized before it is stored, so repeated turns do not let the angle grow without
  // end.
  void Turn(int k, int offset, double angle) const {
    double v = Get(k, offset) + angle;
    NormalizeAngleDeg(&v);
    Set(k, offset, v);
  }
  std::uint8_t Byte(int k, int offset) const { return r[k].bytes[offset]; }
};

int OwnCount(const PrimitiveRecord& r) { return RecordStep(r); }

// A line's fields as values: the line transforms work on these, loaded once
// and stored once (stores followed by a wider load of the same bytes would
// stall the processor on every line).
struct LineValues {
  // All six doubles are loaded and stored together, so a step that leaves z or h alone simply
  // writes the old value back.
  double x1, y1, x2, y2, z, h;
  static LineValues Of(const Prim& p) {
    return {p.Get(0, 16), p.Get(0, 24), p.Get(0, 32), p.Get(0, 40), p.Get(0, 48), p.Get(0, 56)};
  }
  void StoreTo(const Prim& p) const {
    p.Set(0, 16, x1);
    p.Set(0, 24, y1);
    p.Set(0, 32, x2);
    p.Set(0, 40, y2);
    p.Set(0, 48, z);
    p.Set(0, 56, h);
  }
};

// A member is cut at its parent's end: with p.n = 5, a member at index 3 that claims 4 records
// gets n = 2.
Prim Sub(const Prim& p, int index) {
  return {p.r + index, std::min(RecordStep(p.r[index]), p.n - index)};
}

bool IsText(int type) { return type == OBJ_TEXT || type == OBJ_NUMTEXT; }

// Calls f on each member of a compound, by the walking rule.
template <typename F>
void ForEachMember(const Prim& p, F&& f) {
  // The end marker is tested before the member is built, so a compound whose records end early is
  // left at that point.
  for (int i = 1; i < p.n;) {
    if (p.r[i].type() == EMARK) break;
    const Prim member = Sub(p, i);
    f(member);
    // The count is read again after f has run, so f must not change the member's head count.
    i += RecordStep(p.r[i]);
  }
}

// Calls f on each system sub-record and text of a dimension or leader from
// `first`, record by record, a text skipped whole.
template <typename F>
void ForEachAnnotationPart(const Prim& p, int first, F&& f) {
  for (int i = first; i < p.n;) {
    const PrimitiveRecord& r = p.r[i];
    if (r.type() == EMARK) break;
    if (IsText(r.type())) {
      f(Sub(p, i));
      i += RecordStep(r);
    } else {
      // A system sub-record is passed with n = 1, so its handler may touch record 0 and nothing
      // behind it.
      f(Prim{p.r + i, 1});
      ++i;
    }
  }
}

// --- Moving.

void MovePoint2(const Prim& p, int k, int xo, int yo, double dx, double dy) {
  p.Add(k, xo, dx);
  p.Add(k, yo, dy);
}

void MoveText(const Prim& t, double dx, double dy, double dz) {
  MovePoint2(t, 0, off::kTextX, off::kTextY, dx, dy);
  // A text has its elevation at byte 32, not at byte 48 as the plane figures do.
  t.Add(0, off::kTextH, dz);
}

void MoveLine(LineValues& l, double dx, double dy, double dz) {
  l.x1 += dx;
  l.y1 += dy;
  l.x2 += dx;
  l.y2 += dy;
  l.z += dz;
}

// Adds the offsets to every position a primitive holds; sizes and angles stay as they are.
// Unlisted types fall through to the default and are not changed.
void Move(const Prim& p, double dx, double dy, double dz) {
  switch (p.r->type()) {
    case OBJ_POINT:
    case OBJ_CIRCLE:
    case OBJ_ARC:
    case OBJ_ELLIPSE:
    case OBJ_EARC:
      MovePoint2(p, 0, 16, 24, dx, dy);
      p.Add(0, 48, dz);
      break;
    case OBJ_LINE: {
      LineValues l = LineValues::Of(p);
      MoveLine(l, dx, dy, dz);
      l.StoreTo(p);
      break;
    }
    case OBJ_TEXT:
    case OBJ_NUMTEXT:
      MoveText(p, dx, dy, dz);
      break;
    case OBJ_BLOCK:
    case OBJ_SYMBOL:
    case OBJ_IMAGE:
      // A reference cut down to its head has no readable placement, so it is left untouched.
      if (p.Has(1)) {
        MovePoint2(p, 1, off::kPlaceX, off::kPlaceY, dx, dy);
        p.Add(1, off::kPlaceZ, dz);
      }
      break;
    case OBJ_POLYLINE:
      // The polyline's head holds an elevation of its own, which has to rise together with those
      // of its members.
      p.Add(0, 48, dz);
      ForEachMember(p, [&](const Prim& m) { Move(m, dx, dy, dz); });
      break;
    case OBJ_3DPOLY:
    case OBJ_3DHOLE:
    case OBJ_PACKAGE:
      ForEachMember(p, [&](const Prim& m) { Move(m, dx, dy, dz); });
      break;
    case OBJ_3DLINE:
    case OBJ_CAMERA:
    case OBJ_LIGHT: {
      // A 3D line keeps its two points in the head, a camera or light keeps them in record 1, at
      // the same offsets in both cases.
      const int k = p.r->type() == OBJ_3DLINE ? 0 : 1;
      if (!p.Has(k)) break;
      MovePoint2(p, k, 16, 24, dx, dy);
      p.Add(k, 32, dz);
      MovePoint2(p, k, 40, 48, dx, dy);
      p.Add(k, 56, dz);
      break;
    }
    case OBJ_DIM:
    case OBJ_LEADER:
      ForEachAnnotationPart(p, 1, [&](const Prim& s) {
        // The system sub-records hold plane coordinates only, so dz reaches just the texts of a
        // dimension or leader.
        switch (s.r->type()) {
          case OBJ2_DIML:
          case OBJ2_LEADL:
            MovePoint2(s, 0, 16, 24, dx, dy);
            MovePoint2(s, 0, 32, 40, dx, dy);
            break;
          case OBJ2_DIMA:
          case OBJ2_EXTL:
          case OBJ2_RECT:
          case OBJ2_ELLIPSE:
            MovePoint2(s, 0, 16, 24, dx, dy);
            break;
          case OBJ_TEXT:
          case OBJ_NUMTEXT:
            MoveText(s, dx, dy, dz);
            break;
          default:
            break;
        }
      });
      break;
    case OBJ_RECTITEM:
      MovePoint2(p, 0, 16, 24, dx, dy);
      break;
    default:
      break;
  }
}

// --- Scaling.

struct Scale {
  // The base point stays where it is: with bx = 10 and sx = 2, x = 13 becomes 10 + 2 * 3 = 16, and
  // x = 10 remains 10.
  double bx, by, bz, sx, sy, sz;
  int keep_paper_sizes;
  // Lengths use the absolute factors, so a mirror (a negative factor) does not make a radius or
  // text size negative; positions use the signed ones.
  double F() const { return std::fabs(sx); }
  double G() const { return std::fabs(sy); }
  double X(double x) const { return bx + sx * (x - bx); }
  double Y(double y) const { return by + sy * (y - by); }
  double Z(double z) const { return bz + sz * (z - bz); }
  void XY(const Prim& p, int k, int xo, int yo) const {
    p.Set(k, xo, X(p.Get(k, xo)));
    p.Set(k, yo, Y(p.Get(k, yo)));
  }
  void XYZ(const Prim& p, int k, int xo, int yo, int zo) const {
    XY(p, k, xo, yo);
    p.Set(k, zo, Z(p.Get(k, zo)));
  }
};

// The width lies along the text's direction, so its two components are scaled separately and
// joined again. A width of 10 at 90 degrees with |sx| = 2 and |sy| = 3 has its whole length along
// y and becomes 30.
void ScaleFittedFrame(const Prim& t, const Scale& s) {
  const double w = t.Get(1, off::kFrameX1);
  const double k = t.Has(2) ? t.Get(2, off::kKaiten) * kDegToRad : 0.0;
  t.Set(1, off::kFrameX1, std::hypot(w * std::cos(k) * s.F(), w * std::sin(k) * s.G()));
}

// A text; `annotation` for a text inside a dimension or leader, whose sizes
// follow |sx| unless it keeps paper sizes, and which has no frame rules.
void ScaleText(const Prim& t, const Scale& s, bool annotation) {
  // A text cut short by its run has no settings: it counts as in drawing units.
  const bool paper =
      t.Has(1) && s.keep_paper_sizes == 1 && t.Byte(1, off::kScaleFlag) != 0;
  // The position is scaled for paper texts too; just the sizes are held back.
  s.XY(t, 0, off::kTextX, off::kTextY);
  if (!paper) {
    t.Set(0, off::kTextH, s.Z(t.Get(0, off::kTextH)));
    for (int o : {off::kTakasa, off::kHaba, off::kKankaku}) t.Mul(0, o, s.F());
    if (t.Has(1)) t.Mul(1, off::kPitch, s.F());
  }
  // The flags read below are in record 1, so a text without that record has to leave here.
  if (annotation || !t.Has(1)) return;
  const int fit = t.Byte(1, off::kFitFlag);
  const bool boxed = t.Byte(1, off::kRectFlag) != 0;
  if (boxed) {
    t.Mul(1, off::kFrameX1, s.F());
    t.Mul(1, off::kFrameY1, s.G());
  }
  if (fit != 0) {
    ScaleFittedFrame(t, s);
    // A fitted text may not keep all its paper sizes, as its frame has just changed: fit 1 lets
    // the field at kKankaku follow the scale, fit 2 the one at kHaba.
    if (paper && fit == 1) t.Mul(0, off::kKankaku, s.F());
    if (paper && fit == 2) t.Mul(0, off::kHaba, s.F());
  }
}

// Finds the new angles by scaling the arc's end points and measuring their directions. With sx =
// -1 and sy = 1, an arc from 0 to 90 gives 180 and 90, which are exchanged to run from 90 to 180.
// With both factors -1 it becomes 180 to 270 and needs no exchange.
void ScaleArcAngles(const Prim& p, const Scale& s, double r) {
  if (!(s.sx < 0 || s.sy < 0)) return;
  double angles[2];
  for (int i = 0; i < 2; ++i) {
    const double theta = p.Get(1, 24 + 8 * i) * kDegToRad;
    angles[i] = CalcAngleDeg(s.sx * r * std::cos(theta), s.sy * r * std::sin(theta));
  }
  if (s.sx * s.sy < 0) {
    // The image of the old start is now the end: the direction of travel
    // (of a polyline segment above all) flips with the angles.
    std::swap(angles[0], angles[1]);
    // The flag is toggled, not set, so that a second mirror brings back the original direction.
    p.r->set_flag(p.r->flag() ^ kFlagReversed);
  }
  p.Set(1, 24, angles[0]);
  p.Set(1, 32, angles[1]);
}

void ScaleEllipse(const Prim& p, const Scale& s) {
  s.XYZ(p, 0, 16, 24, 48);
  p.Mul(0, 56, s.sz);
  // Without record 1 there is no tilt to take into account, so the radii simply follow the factors
  // of their axes.
  if (!p.Has(1)) {
    p.Mul(0, 32, s.F());
    p.Mul(0, 40, s.G());
    return;
  }
  // The shape is gathered from both records first, since uneven factors can change the radii, the
  // tilt and the angles together, each depending on the old values of the others.
  EllipseShape shape{p.Get(0, 32), p.Get(0, 40), p.Get(1, 16), p.Get(1, 24), p.Get(1, 32)};
  shape = ScaleEllipseShape(shape, s.sx, s.sy, p.r->type() == OBJ_EARC);
  // A full ellipse has no direction of travel to reverse, so the flag is toggled for arcs alone.
  if (p.r->type() == OBJ_EARC && s.sx * s.sy < 0) p.r->set_flag(p.r->flag() ^ kFlagReversed);
  p.Set(0, 32, shape.xr);
  p.Set(0, 40, shape.yr);
  p.Set(1, 16, shape.rotate);
  p.Set(1, 24, shape.sdeg);
  p.Set(1, 32, shape.edeg);
}

void ScaleLine(LineValues& l, const Scale& s) {
  l.x1 = s.X(l.x1);
  l.y1 = s.Y(l.y1);
  l.x2 = s.X(l.x2);
  l.y2 = s.Y(l.y2);
  l.z = s.Z(l.z);
  l.h *= s.sz;
}

void ScaleRecord(const Prim& p, const Scale& s) {
  switch (p.r->type()) {
    case OBJ_POINT:
      s.XYZ(p, 0, 16, 24, 48);
      break;
    case OBJ_LINE: {
      LineValues l = LineValues::Of(p);
      ScaleLine(l, s);
      l.StoreTo(p);
      break;
    }
    case OBJ_CIRCLE:
    case OBJ_ARC: {
      s.XYZ(p, 0, 16, 24, 48);
      p.Mul(0, 56, s.sz);
      if (!p.Has(1)) break;
      // The radius follows |sx| alone, so a circle or arc stays round even when sx and sy differ.
      p.Mul(1, 16, s.F());
      // The radius passed here is already scaled; that does no harm, as it is a common factor and
      // does not alter the directions.
      if (p.r->type() == OBJ_ARC) ScaleArcAngles(p, s, p.Get(1, 16));
      break;
    }
    case OBJ_ELLIPSE:
    case OBJ_EARC:
      ScaleEllipse(p, s);
      break;
    case OBJ_TEXT:
    case OBJ_NUMTEXT:
      ScaleText(p, s, false);
      break;
    case OBJ_BLOCK:
      if (!p.Has(1)) break;
      s.XYZ(p, 1, off::kPlaceX, off::kPlaceY, off::kPlaceZ);
      // References take the signed factors, so a mirror is recorded in the reference's own scale
      // and not in what it refers to.
      p.Mul(1, off::kXScale, s.sx);
      p.Mul(1, off::kYScale, s.sy);
      // A block has a z scale only in its three-record form; with two records there is nowhere to
      // keep sz.
      if (p.n == 3) p.Mul(2, off::kBlockZScale, s.sz);
      break;
    case OBJ_SYMBOL:
      if (!p.Has(1)) break;
      s.XYZ(p, 1, off::kPlaceX, off::kPlaceY, off::kPlaceZ);
      p.Mul(1, off::kXScale, s.sx);
      p.Mul(1, off::kYScale, s.sy);
      p.Mul(1, off::kZScaleSymbol, s.sz);
      break;
    case OBJ_IMAGE:
      if (!p.Has(1)) break;
      s.XY(p, 1, off::kPlaceX, off::kPlaceY);
      p.Mul(1, off::kXScale, s.sx);
      p.Mul(1, off::kYScale, s.sy);
      if (p.Has(2)) {
        p.Mul(2, off::kImageXSize, s.sx);
        p.Mul(2, off::kImageYSize, s.sy);
      }
      break;
    case OBJ_POLYLINE:
    case OBJ_3DPOLY:
    case OBJ_3DHOLE:
    case OBJ_PACKAGE:
      ForEachMember(p, [&](const Prim& m) { ScaleRecord(m, s); });
      break;
    case OBJ_3DLINE:
    case OBJ_CAMERA:
    case OBJ_LIGHT: {
      const int k = p.r->type() == OBJ_3DLINE ? 0 : 1;
      if (!p.Has(k)) break;
      s.XYZ(p, k, 16, 24, 32);
      s.XYZ(p, k, 40, 48, 56);
      break;
    }
    case OBJ_DIM:
    case OBJ_LEADER:
      if (p.r->type() == OBJ_DIM) {
        p.Mul(0, off::kDimTextGap, s.F());
      } else {
        p.Mul(0, off::kLeaderSa1, s.F());
        p.Mul(0, off::kLeaderSa2, s.F());
      }
      // Sizes in the sub-records follow |sx| in both directions, so they keep their proportions;
      // sy affects positions alone.
      ForEachAnnotationPart(p, 1, [&](const Prim& q) {
        switch (q.r->type()) {
          case OBJ2_DIML:
            s.XY(q, 0, 16, 24);
            s.XY(q, 0, 32, 40);
            q.Mul(0, 48, s.F());
            q.Mul(0, 56, s.F());
            break;
          case OBJ2_LEADL:
            s.XY(q, 0, 16, 24);
            s.XY(q, 0, 32, 40);
            break;
          case OBJ2_DIMA:
            s.XY(q, 0, 16, 24);
            q.Mul(0, 32, s.F());
            break;
          case OBJ2_EXTL:
          case OBJ2_RECT:
          case OBJ2_ELLIPSE:
            s.XY(q, 0, 16, 24);
            q.Mul(0, 32, s.F());
            q.Mul(0, 40, s.F());
            break;
          // This sub-record holds four lengths and no position that is transformed, which is why
          // Move and Rotate have no case for it.
          case OBJ2_ARRP:
            for (int o : {16, 24, 32, 40}) q.Mul(0, o, s.F());
            break;
          case OBJ_TEXT:
          case OBJ_NUMTEXT:
            ScaleText(q, s, true);
            break;
          default:
            break;
        }
      });
      break;
    case OBJ_RECTITEM:
      s.XY(p, 0, 16, 24);
      p.Mul(0, 32, s.F());
      // Unlike the rectangles of a leader, the two sizes follow their own axes here.
      p.Mul(0, 40, s.G());
      break;
    default:
      break;
  }
}

// --- Rotating in the plane.

struct Turn {
  double cx, cy, angle, c, s;
  void Point(double* px, double* py) const {
    // Both differences are taken before either output is written, as each result needs both of
    // them. About centre (1, 1) by 90 degrees, the point (3, 1) has x = 2, y = 0 and lands on (1,
    // 3).
    const double x = *px - cx, y = *py - cy;
    *px = cx + c * x - s * y;
    *py = cy + s * x + c * y;
  }
  void XY(const Prim& p, int k, int xo, int yo) const {
    double x = p.Get(k, xo), y = p.Get(k, yo);
    Point(&x, &y);
    p.Set(k, xo, x);
    p.Set(k, yo, y);
  }
};

void RotateText(const Prim& t, const Turn& turn) {
  turn.XY(t, 0, off::kTextX, off::kTextY);
  // Turning the position alone would leave the text reading in its old direction, so the angle in
  // record 2 turns as well.
  if (t.Has(2)) t.Turn(2, off::kKaiten, turn.angle);
}

void RotateLine(LineValues& l, const Turn& turn) {
  turn.Point(&l.x1, &l.y1);
  turn.Point(&l.x2, &l.y2);
}

void Rotate(const Prim& p, const Turn& turn) {
  switch (p.r->type()) {
    case OBJ_POINT:
    case OBJ_CIRCLE:
    case OBJ_RECTITEM:
      turn.XY(p, 0, 16, 24);
      break;
    case OBJ_LINE: {
      LineValues l = LineValues::Of(p);
      RotateLine(l, turn);
      l.StoreTo(p);
      break;
    }
    case OBJ_ARC:
      turn.XY(p, 0, 16, 24);
      // Both ends turn by the same angle, so the sweep of the arc is kept.
      if (p.Has(1)) {
        p.Turn(1, 24, turn.angle);
        p.Turn(1, 32, turn.angle);
      }
      break;
    case OBJ_TEXT:
    case OBJ_NUMTEXT:
      RotateText(p, turn);
      break;
    case OBJ_BLOCK:
      if (!p.Has(1)) break;
      turn.XY(p, 1, off::kPlaceX, off::kPlaceY);
      p.Turn(1, off::kBlockRotate, turn.angle);
      break;
    case OBJ_ELLIPSE:
    case OBJ_EARC:
      turn.XY(p, 0, 16, 24);
      // The tilt alone turns: the start and end angles of an elliptic arc are counted from the
      // ellipse's own axis and go along with it.
      if (p.Has(1)) p.Turn(1, 16, turn.angle);
      break;
    case OBJ_POLYLINE:
    case OBJ_3DPOLY:
    case OBJ_3DHOLE:
    case OBJ_PACKAGE:
      ForEachMember(p, [&](const Prim& m) { Rotate(m, turn); });
      break;
    case OBJ_3DLINE:
      turn.XY(p, 0, 16, 24);
      turn.XY(p, 0, 40, 48);
      break;
    case OBJ_SYMBOL:
    case OBJ_IMAGE:
      if (!p.Has(1)) break;
      turn.XY(p, 1, off::kPlaceX, off::kPlaceY);
      if (p.Has(2)) p.Turn(2, off::kZRotate, turn.angle);
      break;
    case OBJ_DIM:
    case OBJ_LEADER:
      ForEachAnnotationPart(p, 1, [&](const Prim& q) {
        switch (q.r->type()) {
          case OBJ2_DIML:
          case OBJ2_LEADL:
            turn.XY(q, 0, 16, 24);
            turn.XY(q, 0, 32, 40);
            break;
          case OBJ2_DIMA:
            turn.XY(q, 0, 16, 24);
            // The sub-record's two angles turn with its centre; its length at byte 32 is
            // unaffected by a rotation.
            q.Turn(0, 40, turn.angle);
            q.Turn(0, 48, turn.angle);
            break;
          case OBJ2_EXTL:
            turn.XY(q, 0, 16, 24);
            break;
          case OBJ2_RECT:
          case OBJ2_ELLIPSE:
            // A leader's frame is drawn again from its corner or centre and
            // its angle: both turn with the text it goes round.
            turn.XY(q, 0, 16, 24);
            q.Turn(0, 48, turn.angle);
            break;
          case OBJ_TEXT:
          case OBJ_NUMTEXT:
            RotateText(q, turn);
            break;
          default:
            break;
        }
      });
      break;
    case OBJ_CAMERA:
    case OBJ_LIGHT:
      if (!p.Has(1)) break;
      turn.XY(p, 1, 16, 24);
      turn.XY(p, 1, 40, 48);
      break;
    default:
      break;
  }
}

// --- Rotating about an axis parallel to x, y or z.

enum class Axis { X, Y, Z };

// A right-handed turn through the base point (bx, by, bz); the coordinate along the chosen axis is
// written back unchanged.
struct AxisTurn {
  Axis axis;
  double bx, by, bz, angle, c, s;
  // Turns the point whose x, y and z lie at the offsets of record k.
  void Point(const Prim& p, int k, int xo, int yo, int zo) const {
    double x = p.Get(k, xo), y = p.Get(k, yo), z = p.Get(k, zo);
    switch (axis) {
      case Axis::X: {
        const double u = y - by, v = z - bz;
        y = by + u * c - v * s;
        z = bz + v * c + u * s;
        break;
      }
      case Axis::Y: {
        const double u = x - bx, v = z - bz;
        // The signs of s are opposite to those of the other two axes, as a right-handed turn about
        // y carries z towards x: by 90 degrees, (1, 0, 0) about the origin becomes (0, 0, -1).
        x = bx + u * c + v * s;
        z = bz + v * c - u * s;
        break;
      }
      case Axis::Z: {
        const double u = x - bx, v = y - by;
        x = bx + c * u - s * v;
        y = by + s * u + c * v;
        break;
      }
    }
    p.Set(k, xo, x);
    p.Set(k, yo, y);
    p.Set(k, zo, z);
  }
};

// Where a reference's z angle lives: blocks keep it beside their position,
// symbols beside their x and y angles.
struct ZAngleField {
  int record, offset;
};

// A 3D reference turned about an axis: its members are placed turned about
// x, then y, then z, so the turn adds to one angle alone only while it
// commutes with the turns placed after that one (always about z; about y
// while there is no z angle; about x while there are neither y nor z
// angles). Otherwise the angles are read back from the turned orientation,
// or the members would be shown turned about an axis the user never chose.
void TurnReference(const Prim& p, ZAngleField z, const AxisTurn& t) {
  // Record 2 must be readable; both callers check that before they come here.
  const double alpha = p.Get(2, off::kXRotate), beta = p.Get(2, off::kYRotate),
               gamma = p.Get(z.record, z.offset);
  // With alpha = 30 and beta = gamma = 0, a turn of 20 about x just gives 50. With gamma = 90 the
  // same turn has to go through the matrices below. The tests are for exact zero, so a tiny
  // remaining angle takes the longer way too.
  const bool adds = t.axis == Axis::Z || (gamma == 0 && (t.axis == Axis::Y || beta == 0));
  if (adds) {
    if (t.axis == Axis::X) p.Turn(2, off::kXRotate, t.angle);
    if (t.axis == Axis::Y) p.Turn(2, off::kYRotate, t.angle);
    if (t.axis == Axis::Z) p.Turn(z.record, z.offset, t.angle);
    return;
  }
  const double c = t.c, s = t.s;
  // The matrices use the same signs as AxisTurn::Point; if one changed without the other, a
  // reference's position and its orientation would turn in different directions.
  const Matrix3 about_x = {{1, 0, 0}, {0, c, -s}, {0, s, c}};
  const Matrix3 about_y = {{c, 0, s}, {0, 1, 0}, {-s, 0, c}};
  // A turn about z has always returned above, so x and y are the only axes left to choose from.
  const OrientationAngles r =
      TurnOrientation(t.axis == Axis::X ? about_x : about_y, {alpha, beta, gamma});
  p.Set(2, off::kXRotate, r.alpha);
  p.Set(2, off::kYRotate, r.beta);
  p.Set(z.record, z.offset, r.gamma);
}

// Turns the primitives that have room for a position or orientation in space. Flat figures such as
// lines, circles and texts have no case and stay as they are, also as members of a package.
void RotateAboutAxis(const Prim& p, const AxisTurn& t) {
  switch (p.r->type()) {
    case OBJ_POINT:
      t.Point(p, 0, 16, 24, 48);
      break;
    case OBJ_BLOCK:
      // A block of two records has no x and y angles to hold the result, so it is not turned at
      // all, not even its position.
      if (p.n < 3 || p.r->nrec() != 3) break;
      t.Point(p, 1, off::kPlaceX, off::kPlaceY, off::kPlaceZ);
      TurnReference(p, {1, off::kBlockRotate}, t);
      break;
    case OBJ_SYMBOL:
      if (!p.Has(2)) break;
      t.Point(p, 1, off::kPlaceX, off::kPlaceY, off::kPlaceZ);
      TurnReference(p, {2, off::kZRotate}, t);
      break;
    case OBJ_3DPOLY:
    case OBJ_3DHOLE:
    case OBJ_PACKAGE:
      ForEachMember(p, [&](const Prim& m) { RotateAboutAxis(m, t); });
      break;
    case OBJ_3DLINE:
      t.Point(p, 0, 16, 24, 32);
      t.Point(p, 0, 40, 48, 56);
      break;
    case OBJ_CAMERA:
    case OBJ_LIGHT:
      if (!p.Has(1)) break;
      t.Point(p, 1, 16, 24, 32);
      t.Point(p, 1, 40, 48, 56);
      break;
    default:
      break;
  }
}

Prim Single(PrimitiveRecord* record) {
  // The head's own count is taken as readable, so the caller of a single-primitive function must
  // hand over the whole primitive.
  return {record, record == nullptr ? 0 : OwnCount(*record)};
}

// Rejects null, type 0 and the system types, so Single is not reached with a null record from the
// public functions.
bool Transformable(const PrimitiveRecord* record) {
  return record != nullptr && record->type() >= 1 && record->type() < kFirstSystemType;
}

// Calls f on every primitive of a run, each cut at the run's end.
template <typename F>
void ForEachInRun(PrimitiveRecord* run, int count, F&& f) {
  if (run == nullptr) return;
  for (int i = 0; i < count;) {
    PrimitiveRecord& r = run[i];
    if (r.type() == EMARK) break;
    // The last primitive is cut at the end of the run: at index 8 of a run of 10, a count of 4
    // gives n = 2. Records that are not transformable are still stepped over by their count.
    if (Transformable(&r)) f(Prim{run + i, std::min(RecordStep(r), count - i)});
    i += RecordStep(r);
  }
}

}  // namespace

PrimitiveRecord* CopyPrimitiveRecords(const PrimitiveRecord* source,
                                      PrimitiveRecord* destination, int count) {
  // Records are copied upwards one at a time, so the destination must not start inside the source:
  // one record further on, every copy would repeat the first record.
  for (int i = 0; i < count; ++i) std::memcpy(destination[i].bytes, source[i].bytes, kRecordSize);
  return destination;
}

void MovePrimitive(PrimitiveRecord* record, double dx, double dy, double dz) {
  if (Transformable(record)) Move(Single(record), dx, dy, dz);
}

void ScalePrimitive(PrimitiveRecord* record, double bx, double by, double bz, double sx,
                    double sy, double sz, int keep_paper_sizes) {
  if (Transformable(record)) ScaleRecord(Single(record), {bx, by, bz, sx, sy, sz, keep_paper_sizes});
}

// The unnamed third coordinate of the centre is ignored, since a turn in the plane leaves
// elevations alone.
void RotatePrimitive(PrimitiveRecord* record, double cx, double cy, double, double angle,
                     double cos, double sin) {
  if (Transformable(record)) Rotate(Single(record), {cx, cy, angle, cos, sin});
}

// Scales, then rotates, both about the origin, and moves last; another order gives another place.
// The point (1, 0) with sx = 2, an angle of 90 and dx = 5 goes to (2, 0), (0, 2) and finally (5,
// 2).
void PlacePrimitive2D(PrimitiveRecord* record, const Placement2D& p) {
  if (!Transformable(record)) return;
  // With sz = 1 the elevations and thicknesses pass unchanged, and the final 0 makes paper texts
  // scale like the others.
  const Scale scale{0, 0, 0, p.sx, p.sy, 1, 0};
  const Turn turn{0, 0, p.angle, p.cos, p.sin};
  if (record->type() == OBJ_LINE) {
    // Lines are most of what gets placed: their own steps, without the
    // dispatch of each transform.
    const Prim line{record, 1};
    // These steps must match the general ones below in order and conditions, or lines would part
    // from the figures placed beside them.
    LineValues l = LineValues::Of(line);
    ScaleLine(l, scale);
    if (p.angle != 0) RotateLine(l, turn);
    MoveLine(l, p.dx, p.dy, 0);
    if (p.lift) MoveLine(l, 0, 0, p.dz);
    l.StoreTo(line);
    return;
  }
  // The record's count is read once: no transform changes a count.
  const Prim prim = Single(record);
  ScaleRecord(prim, scale);
  if (p.angle != 0) Rotate(prim, turn);
  Move(prim, p.dx, p.dy, 0);
  // The rise is a separate step, so dz has no effect unless lift is set.
  if (p.lift) Move(prim, 0, 0, p.dz);
}

void RotatePrimitiveX(PrimitiveRecord* record, double bx, double by, double bz, double angle,
                      double cos, double sin) {
  if (Transformable(record)) RotateAboutAxis(Single(record), {Axis::X, bx, by, bz, angle, cos, sin});
}
void RotatePrimitiveY(PrimitiveRecord* record, double bx, double by, double bz, double angle,
                      double cos, double sin) {
  if (Transformable(record)) RotateAboutAxis(Single(record), {Axis::Y, bx, by, bz, angle, cos, sin});
}
void RotatePrimitiveZ(PrimitiveRecord* record, double bx, double by, double bz, double angle,
                      double cos, double sin) {
  if (Transformable(record)) RotateAboutAxis(Single(record), {Axis::Z, bx, by, bz, angle, cos, sin});
}

void MovePrimitives(PrimitiveRecord* run, int count, double dx, double dy, double dz) {
  ForEachInRun(run, count, [&](const Prim& p) { Move(p, dx, dy, dz); });
}
void ScalePrimitives(PrimitiveRecord* run, int count, double bx, double by, double bz,
                     double sx, double sy, double sz, int keep_paper_sizes) {
  const Scale s{bx, by, bz, sx, sy, sz, keep_paper_sizes};
  ForEachInRun(run, count, [&](const Prim& p) { ScaleRecord(p, s); });
}
void RotatePrimitives(PrimitiveRecord* run, int count, double cx, double cy, double,
                      double angle, double cos, double sin) {
  const Turn t{cx, cy, angle, cos, sin};
  ForEachInRun(run, count, [&](const Prim& p) { Rotate(p, t); });
}
void RotatePrimitivesX(PrimitiveRecord* run, int count, double bx, double by, double bz,
                       double angle, double cos, double sin) {
  const AxisTurn t{Axis::X, bx, by, bz, angle, cos, sin};
  ForEachInRun(run, count, [&](const Prim& p) { RotateAboutAxis(p, t); });
}
void RotatePrimitivesY(PrimitiveRecord* run, int count, double bx, double by, double bz,
                       double angle, double cos, double sin) {
  const AxisTurn t{Axis::Y, bx, by, bz, angle, cos, sin};
  ForEachInRun(run, count, [&](const Prim& p) { RotateAboutAxis(p, t); });
}
void RotatePrimitivesZ(PrimitiveRecord* run, int count, double bx, double by, double bz,
                       double angle, double cos, double sin) {
  const AxisTurn t{Axis::Z, bx, by, bz, angle, cos, sin};
  ForEachInRun(run, count, [&](const Prim& p) { RotateAboutAxis(p, t); });
}

// Scales the end points of both half axes and takes their distances as the new lengths; the
// rotation follows the first one. With a = 2, b = 1, rotation 90, sx = 1 and sy = 3, the results
// are a = 6, b = 1 and rotation 90.
int ScaleEllipseAxes(double sx, double sy, double* a, double* b, double* rotation) {
  if (sx != sy && *rotation != 0) {
    const double r = *rotation * kDegToRad;
    const double ax = *a * std::cos(r) * sx, ay = *a * std::sin(r) * sy;
    const double bx = -*b * std::sin(r) * sx, by = *b * std::cos(r) * sy;
    *a = std::hypot(ax, ay);
    *b = std::hypot(bx, by);
    *rotation = CalcAngleDeg(ax, ay);
  } else {
    *a *= sx;
    *b *= sy;
  }
  return 0;
}

EllipseShape ScaleEllipseShape(const EllipseShape& shape, double sx, double sy, bool is_arc) {
  EllipseShape out = shape;
  // New parametric angle = sign * old + offset; a mirror (sign -1) also
  // reverses the direction of travel, so start and end are exchanged.
  double sign = 1, offset = 0;
  double rotate = shape.rotate;
  // A normalized copy is used for the tests, so that equal directions compare equal; in the simple
  // branch the result keeps the caller's angle as given.
  NormalizeAngleDeg(&rotate);
  const bool along_x = rotate == 0 || rotate == 180 || rotate == 360;
  const bool along_y = rotate == 90 || rotate == 270;
  if (sx == sy || along_x || along_y) {
    // S·R = R·S' with S' the factors along the ellipse's own axes.
    double f1 = sx, f2 = sy;
    // Here the ellipse's first axis lies along y, so it takes sy. Radii 4 and 2 at 90 degrees with
    // sx = 3 and sy = 1 become 4 and 6.
    if (along_y) std::swap(f1, f2);
    out.xr = shape.xr * std::fabs(f1);
    out.yr = shape.yr * std::fabs(f2);
    if (f1 >= 0 && f2 >= 0) return out;
    if (f1 < 0 && f2 < 0) {
      // Both axes flipped amounts to a half turn: every parametric angle moves on by 180 and the
      // direction of travel is kept.
      offset = 180;
    } else {
      sign = -1;
      // Flipping the first axis maps an angle a to 180 - a, flipping the second maps it to -a.
      offset = f1 < 0 ? 180 : 0;
    }
  } else {
    // M = S·R(rotate)·diag(xr, yr) maps (cos a, sin a) to the curve; split
    // it into R(phi)·diag(s1, s2)·R(theta), s2 negative for a mirror.
    const double c = std::cos(rotate * kDegToRad), s = std::sin(rotate * kDegToRad);
    const double m00 = sx * c * shape.xr, m01 = -sx * s * shape.yr;
    const double m10 = sy * s * shape.xr, m11 = sy * c * shape.yr;
    // Closed form of that split: q belongs to the rotating part of M and r to its mirroring part,
    // so q + r and q - r are the two stretches. For radii 1 and 1 at 45 degrees with sx = 2 and sy
    // = 1, q = 1.5 and r = 0.5 give xr = 2 and yr = 1, with phi = 0 and theta = 45.
    const double e = (m00 + m11) / 2, f = (m00 - m11) / 2;
    const double g = (m10 + m01) / 2, h = (m10 - m01) / 2;
    const double q = std::hypot(e, h), r = std::hypot(f, g);
    const double a1 = std::atan2(g, f), a2 = std::atan2(h, e);
    const double theta = (a2 - a1) / 2 * kRadToDeg;
    // In this branch xr is never the shorter radius, even if it was before; the new tilt and the
    // offset account for that.
    out.xr = q + r;
    out.yr = std::fabs(q - r);
    out.rotate = (a2 + a1) / 2 * kRadToDeg;
    NormalizeAngleDeg(&out.rotate);
    if (q - r >= 0) {
      offset = theta;
    } else {
      sign = -1;
      // A negative second stretch turns the sign of the sine, so the angle a + theta is read as
      // -(a + theta).
      offset = -theta;
    }
  }
  // A full ellipse needs no angles adjusted, so its sdeg and edeg come back as they were passed
  // in.
  if (!is_arc) return out;
  double sdeg = sign * shape.sdeg + offset, edeg = sign * shape.edeg + offset;
  // Mirrored angles run backwards: from 0 and 90 with offset 180 come 180 and 90, and the exchange
  // makes the arc start at 90 again.
  if (sign < 0) std::swap(sdeg, edeg);
  out.sdeg = NormalizeAngleDeg(&sdeg);
  out.edeg = NormalizeAngleDeg(&edeg);
  return out;
}

}  // namespace geometry
