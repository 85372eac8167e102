/*
 * Reflects the records of one primitive in place. A plane is first made from three points; a
 * switch on the type of the head record then sends the primitive to the routine for its layout,
 * and packages and faces with holes send their members through the same switch again. 3D kinds get
 * exact coordinates. Flat kinds depend on the plane: an upright one mirrors them in plan, with
 * trace_angle as the axis, while any other shifts them as a whole. Reversing the order of members
 * is a separate pass over the reflected records.
 */
#include "commands/model3d/mirror3d_primitive.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "commands/edit/mirror_primitive.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/orientation_angles.h"
#include "geometry/polygon_normals.h"
#include "geometry/record_walk.h"

namespace commands::model3d {

using command::Point3d;
using geometry::PrimitiveRecord;

namespace {

// Field offsets within the records of a primitive.
constexpr int kX = 16, kY = 24, kZ = 32;
// The same offset means different things in different layouts: 32 is the second x of a flat line
// but the first z of a 3D line, and 40 is y2 in one and x2 in the other. A constant may be used
// just with the record kind it belongs to.
constexpr int kX2 = 32, kY2 = 40;                 // line
constexpr int kLine3DX2 = 40, kLine3DY2 = 48, kLine3DZ2 = 56;
constexpr int kH = 48, kT = 56;                   // elevation and height
constexpr int kSweepStart = 24, kSweepEnd = 32;   // record 1 of arcs and elliptic arcs
constexpr int kEllipseRotate = 16;                // record 1
constexpr int kRefNo = 20;                        // head
constexpr int kPlaceX = 16, kPlaceY = 24, kPlaceZ = 32;            // record 1 of references
constexpr int kXScale = 40, kYScale = 48, kSymbolZScale = 56;      // record 1
constexpr int kBlockRotate = 56;                                   // record 1
constexpr int kXRotate = 16, kYRotate = 24, kZRotate = 32;         // record 2
constexpr int kBlockZScale = 32;                                   // record 2
constexpr int kImageWidth = 16, kImageHeight = 24, kImageRotate = 32;  // record 2
constexpr int kItemWidth = 32, kItemHeight = 40;
constexpr int kPairFirst = 16, kPairSecond = 40;  // record 1 of cameras and lights

// A view of n consecutive records that belong to the caller. Get and Set don't check the index, so
// Has must be asked first wherever a primitive may have been cut short.
struct Prim {
  PrimitiveRecord* r;
  int n;
  bool Has(int k) const { return k < n; }
  double Get(int k, int offset) const { return r[k].Get<double>(offset); }
  void Set(int k, int offset, double v) const { r[k].Set<double>(offset, v); }
};

// Walks the members behind the head at index 0, each with its own continuation records. The step
// is held between 1 and the records left, so a step of 0 can't loop forever and a long one can't
// run past the end: with n = 6, i = 4 and a step of 3, the last member gets 2 records.
template <typename F>
void ForEachMember(const Prim& p, F&& f) {
  for (int i = 1; i < p.n;) {
    PrimitiveRecord* m = p.r + i;
    const int step = std::max(1, std::min(geometry::RecordStep(*m), p.n - i));
    f(Prim{m, step});
    i += step;
  }
}

// Reads all three coordinates before writing the first, since each reflected coordinate depends on
// all of them.
void ReflectXYZ(const Prim& p, int k, int ox, int oy, int oz, const MirrorPlane& plane) {
  if (!p.Has(k)) return;
  const Point3d q = plane.Reflect({p.Get(k, ox), p.Get(k, oy), p.Get(k, oz)});
  p.Set(k, ox, q.x);
  p.Set(k, oy, q.y);
  p.Set(k, oz, q.z);
}

void ReflectXY(const Prim& p, int k, int ox, int oy, double z, const MirrorPlane& plane) {
  if (!p.Has(k)) return;
  double x = p.Get(k, ox), y = p.Get(k, oy);
  plane.ReflectInPlan(&x, &y, z);
  p.Set(k, ox, x);
  p.Set(k, oy, y);
}

void MirrorAngleField(const Prim& p, int k, int offset, int kind, const MirrorPlane& plane) {
  if (p.Has(k)) p.Set(k, offset, edit::MirrorAngle(kind, p.Get(k, offset), plane.trace_angle));
}

// A reflection reverses the sense of a sweep, so the mirrored end becomes the new start. An arc
// from 0 to 90 mirrored across a trace at 90 covers 90 to 180: 0 goes to 180, 90 stays, and the
// two are stored exchanged. Both are read before either is written.
void MirrorSweep(const Prim& p, int k, int kind, const MirrorPlane& plane) {
  if (!p.Has(k)) return;
  const double s = edit::MirrorAngle(kind, p.Get(k, kSweepStart), plane.trace_angle);
  const double e = edit::MirrorAngle(kind, p.Get(k, kSweepEnd), plane.trace_angle);
  p.Set(k, kSweepStart, e);
  p.Set(k, kSweepEnd, s);
}

// A flat figure displaced as a whole: its point at mid-height is reflected
// and x, y and the elevation follow.
void ShiftFlat(const Prim& p, const MirrorPlane& plane) {
  // Taking the middle height keeps the body on its mirrored place although it isn't turned over.
  // With elevation 0, height 10 and the plane z = 20, the middle goes from 5 to 35 and the
  // elevation becomes 30, so the body fills 30 to 40; reflecting the base alone would give 40 to
  // 50.
  const Point3d q{p.Get(0, kX), p.Get(0, kY), p.Get(0, kH) + p.Get(0, kT) / 2};
  const Point3d m = plane.Reflect(q);
  p.Set(0, kX, m.x);
  p.Set(0, kY, m.y);
  p.Set(0, kH, p.Get(0, kH) + m.z - q.z);
}

void MirrorLine(const Prim& p, const MirrorPlane& plane) {
  if (plane.vertical()) {
    ReflectXY(p, 0, kX, kY, p.Get(0, kH), plane);
    ReflectXY(p, 0, kX2, kY2, p.Get(0, kH), plane);
    return;
  }
  // A flat line can't be tilted, so both ends take the displacement of its centre, which keeps
  // length and direction.
  const Point3d m{(p.Get(0, kX) + p.Get(0, kX2)) / 2, (p.Get(0, kY) + p.Get(0, kY2)) / 2,
                  p.Get(0, kH) + p.Get(0, kT) / 2};
  const Point3d q = plane.Reflect(m);
  for (int o : {kX, kX2}) p.Set(0, o, p.Get(0, o) + q.x - m.x);
  for (int o : {kY, kY2}) p.Set(0, o, p.Get(0, o) + q.y - m.y);
  p.Set(0, kH, p.Get(0, kH) + q.z - m.z);
}

void MirrorPolyline(const Prim& p, const MirrorPlane& plane) {
  // Members take over the group of the head, which the caller may have renumbered before the
  // reflection.
  ForEachMember(p, [&](const Prim& m) { m.r->set_group(p.r->group()); });
  if (plane.vertical()) {
    ForEachMember(p, [&](const Prim& m) {
      if (m.r->type() == geometry::OBJ_ARC) {
        ReflectXY(m, 0, kX, kY, 0, plane);
        MirrorSweep(m, 1, 0, plane);
        // The exchanged sweep ends would make the chain run through the arc from the wrong side,
        // so the flag is toggled to keep the members joined in order.
        m.r->set_flag(m.r->flag() ^ geometry::kFlagReversed);
      } else {
        ReflectXY(m, 0, kX, kY, 0, plane);
        ReflectXY(m, 0, kX2, kY2, 0, plane);
      }
    });
    return;
  }
  if (!p.Has(1)) return;
  // The first member gives the displacement of the whole chain.
  const Prim first{p.r + 1, 1};
  const Point3d ref{first.Get(0, kX), first.Get(0, kY), first.Get(0, kH) + first.Get(0, kT) / 2};
  const Point3d moved = plane.Reflect(ref);
  const double dx = moved.x - ref.x, dy = moved.y - ref.y, dz = moved.z - ref.z;
  // The head carries an elevation of its own and has to move by the same dz as the members.
  p.Set(0, kH, p.Get(0, kH) + dz);
  ForEachMember(p, [&](const Prim& m) {
    m.Set(0, kX, m.Get(0, kX) + dx);
    m.Set(0, kY, m.Get(0, kY) + dy);
    if (m.r->type() != geometry::OBJ_ARC) {
      m.Set(0, kX2, m.Get(0, kX2) + dx);
      m.Set(0, kY2, m.Get(0, kY2) + dy);
    }
    m.Set(0, kH, m.Get(0, kH) + dz);
  });
}

// The unit normal of the plane.
Point3d UnitNormal(const MirrorPlane& plane) {
  // Divides by the length, so the plane must have a normal; MirrorPrimitive3D turns away a plane
  // with norm_squared 0 before it gets here.
  const double l = std::sqrt(plane.norm_squared);
  return {plane.a / l, plane.b / l, plane.c / l};
}

// A reference reflected whole: its insertion point, its three scale
// factors negated and its orientation reflected.
void ReflectReference(const Prim& p, int zscale_record, int zscale_offset, int angle_x_record,
                      int angle_x_offset, int angle_y_offset, int angle_z_record,
                      int angle_z_offset, const MirrorPlane& plane) {
  // The record with the z angle is used without a check, so callers make sure it can be read. When
  // the record with the x and y angles is absent, both count as 0 and their results are dropped.
  ReflectXYZ(p, 1, kPlaceX, kPlaceY, kPlaceZ, plane);
  p.Set(1, kXScale, -p.Get(1, kXScale));
  p.Set(1, kYScale, -p.Get(1, kYScale));
  if (p.Has(zscale_record)) p.Set(zscale_record, zscale_offset, -p.Get(zscale_record, zscale_offset));
  EulerAngles e;
  if (p.Has(angle_x_record)) {
    e.alpha = p.Get(angle_x_record, angle_x_offset);
    e.beta = p.Get(angle_x_record, angle_y_offset);
  }
  e.gamma = p.Get(angle_z_record, angle_z_offset);
  const EulerAngles r = ReflectOrientation(UnitNormal(plane), e);
  if (p.Has(angle_x_record)) {
    p.Set(angle_x_record, angle_x_offset, r.alpha);
    p.Set(angle_x_record, angle_y_offset, r.beta);
  }
  p.Set(angle_z_record, angle_z_offset, r.gamma);
}

int MirrorBlock(const Prim& p, const MirrorPlane& plane, const document::COrvaneDoc* doc) {
  if (!p.Has(1)) return 0;
  if (p.r->nrec() == 2 || !p.Has(2)) {
    // Not turned about x or y: placed at the middle height of its contents.
    double box[6] = {0, 0, 0, 0, 0, 0};
    if (doc) doc->GetRecordExtentsIn(p.r, p.n, box, 0, 0);
    // Without a document, or with an empty box (lowest z above highest), the insertion height
    // stands in for the middle of the contents.
    const double zm = doc && box[2] <= box[5] ? (box[2] + box[5]) / 2 : p.Get(1, kPlaceZ);
    const Point3d q{p.Get(1, kPlaceX), p.Get(1, kPlaceY), zm};
    const Point3d m = plane.Reflect(q);
    p.Set(1, kPlaceX, m.x);
    p.Set(1, kPlaceY, m.y);
    // The insertion height takes the displacement of the middle, not its new height, because the
    // two may differ.
    p.Set(1, kPlaceZ, p.Get(1, kPlaceZ) + m.z - q.z);
    if (plane.vertical()) {
      // In plan a reflection equals a flip of the local y axis followed by a rotation, so the
      // scale and the angle must change together.
      p.Set(1, kYScale, -p.Get(1, kYScale));
      MirrorAngleField(p, 1, kBlockRotate, 0, plane);
    }
  } else {
    ReflectReference(p, 2, kBlockZScale, 2, kXRotate, kYRotate, 1, kBlockRotate, plane);
  }
  return p.r->Get<std::uint16_t>(kRefNo) != 0 ? 1 : 0;
}

void MirrorImage(const Prim& p, const MirrorPlane& plane) {
  if (!p.Has(2)) return;
  const double w = p.Get(2, kImageWidth), h = p.Get(2, kImageHeight);
  // Width and height may be negative; the half sizes are taken positive so that the centre lies on
  // the same side of the stored corner before and after.
  const double hw = std::fabs(w) / 2, hh = std::fabs(h) / 2;
  const double t = p.Get(2, kImageRotate) * geometry::kDegToRad;
  double cx = p.Get(1, kX) + hw * std::cos(t) - hh * std::sin(t);
  double cy = p.Get(1, kY) + hw * std::sin(t) + hh * std::cos(t);
  plane.ReflectInPlan(&cx, &cy, 0);
  // Turned by 180 degrees rather than flipped, so the picture stays readable.
  const double angle = edit::MirrorAngle(2, p.Get(2, kImageRotate), plane.trace_angle);
  const double u = angle * geometry::kDegToRad;
  p.Set(2, kImageRotate, angle);
  // The corner is found back from the reflected centre with the new angle. A 4 x 2 image at (0, 0)
  // has its centre at (2, 1); across x = 0 that goes to (-2, 1), and with a new angle of 0 the
  // corner lands at (-4, 0).
  p.Set(1, kX, cx - (hw * std::cos(u) - hh * std::sin(u)));
  p.Set(1, kY, cy - (hw * std::sin(u) + hh * std::cos(u)));
}

}  // namespace

bool MirrorPlane::vertical() const { return std::fabs(c) < 1e-6; }

// Dividing by norm_squared makes a unit normal unnecessary. For z = 20 given as c = 2, d = -40, a
// point at z = 5 has s = -2 * (10 - 40) / 4 = 15 and goes to 5 + 15 * 2 = 35. A plane that was
// never set up leaves points where they are.
Point3d MirrorPlane::Reflect(Point3d p) const {
  if (norm_squared == 0) return p;
  const double s = -2 * (a * p.x + b * p.y + c * p.z + d) / norm_squared;
  return {p.x + s * a, p.y + s * b, p.z + s * c};
}

void MirrorPlane::ReflectInPlan(double* x, double* y, double z) const {
  const Point3d q = Reflect({*x, *y, z});
  *x = q.x;
  *y = q.y;
}

bool MakeMirrorPlane(Point3d p1, Point3d p2, Point3d p3, MirrorPlane* plane) {
  const double ux = p3.x - p2.x, uy = p3.y - p2.y, uz = p3.z - p2.z;
  const double vx = p1.x - p2.x, vy = p1.y - p2.y, vz = p1.z - p2.z;
  const double a = uy * vz - uz * vy, b = uz * vx - ux * vz, c = ux * vy - uy * vx;
  // The test below is written as !(n2 > 0) so that a NaN fails it too; an overflow to infinity is
  // caught by isfinite. The output is written after both have passed.
  const double n2 = a * a + b * b + c * c;
  // A plane of no normal would move no point while still turning angles.
  if (!(n2 > 0) || !std::isfinite(n2)) return false;
  MirrorPlane& m = *plane;
  m.p1 = p1, m.p2 = p2, m.p3 = p3;
  m.a = a, m.b = b, m.c = c;
  m.d = -(a * p1.x + b * p1.y + c * p1.z);
  m.norm_squared = n2;
  // The trace is perpendicular to the plan part of the normal. A line has the same direction both
  // ways, so the angle is folded below 180: a normal along x gives 90, one along y gives 180 and
  // then 0.
  double trace = geometry::CalcAngleDeg(a, b) + 90.0;
  while (trace >= 180.0) trace -= 180.0;
  m.trace_angle = trace;
  return true;
}

// Has to agree with the switch in MirrorPrimitive3D: a type let through here without a case there
// would stay unreflected without any sign of it.
bool IsMirror3DType(int type) {
  switch (type) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8:
    case 10: case 18: case 19: case 20: case 22: case 23: case 25: case 32:
    case 48: case 49: case 50:
      return true;
    default:
      return false;
  }
}

EulerAngles ReflectOrientation(Point3d u, const EulerAngles& angles) {
  // The half turn about the normal; with the scale factors negated it makes
  // the reflection, and the orientation stays a proper rotation.
  const double n[3] = {u.x, u.y, u.z};
  geometry::Matrix3 h;
  // For the normal (0, 0, 1) this gives diag(-1, -1, 1); with the three scales negated it becomes
  // diag(1, 1, -1), the reflection in z.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) h[i][j] = 2 * n[i] * n[j] - (i == j ? 1 : 0);
  const geometry::OrientationAngles r =
      geometry::TurnOrientation(h, {angles.alpha, angles.beta, angles.gamma});
  EulerAngles out;
  out.alpha = r.alpha, out.beta = r.beta, out.gamma = r.gamma;
  return out;
}

int MirrorPrimitive3D(PrimitiveRecord* record, int available, const MirrorPlane& plane,
                      const document::COrvaneDoc* doc) {
  if (record == nullptr || available <= 0 || plane.norm_squared == 0) return 0;
  // The run is never longer than what can be read. If 2 records are available for a primitive of
  // 3, n is 2 and the steps that need the third are skipped.
  const Prim p{record, std::min(available, std::max(1, geometry::RecordStep(*record)))};
  switch (record->type()) {
    case geometry::OBJ_POINT:
      ReflectXYZ(p, 0, kX, kY, kH, plane);
      return 0;
    case geometry::OBJ_LINE:
      MirrorLine(p, plane);
      return 0;
    case geometry::OBJ_CIRCLE:
      // A circle looks the same mirrored, so moving its centre is enough for an upright plane as
      // well.
      ShiftFlat(p, plane);
      return 0;
    case geometry::OBJ_ARC:
      if (!plane.vertical()) return ShiftFlat(p, plane), 0;
      ReflectXY(p, 0, kX, kY, p.Get(0, kH), plane);
      MirrorSweep(p, 1, 0, plane);
      return 0;
    case geometry::OBJ_ELLIPSE:
    case geometry::OBJ_EARC:
      if (!plane.vertical()) return ShiftFlat(p, plane), 0;
      ReflectXY(p, 0, kX, kY, p.Get(0, kH), plane);
      MirrorAngleField(p, 1, kEllipseRotate, 0, plane);
      if (record->type() == geometry::OBJ_EARC) MirrorSweep(p, 1, 1, plane);
      return 0;
    case geometry::OBJ_TEXT:
    case geometry::OBJ_NUMTEXT:
      // Only the place changes: the text keeps reading as before.
      ReflectXY(p, 0, kX, kY, 0, plane);
      return 0;
    case geometry::OBJ_BLOCK:
      return MirrorBlock(p, plane, doc);
    case geometry::OBJ_POLYLINE:
      MirrorPolyline(p, plane);
      return 0;
    case geometry::OBJ_3DPOLY:
      ForEachMember(p, [&](const Prim& m) {
        m.r->set_group(p.r->group());
        ReflectXYZ(m, 0, kX, kY, kZ, plane);
        ReflectXYZ(m, 0, kLine3DX2, kLine3DY2, kLine3DZ2, plane);
      });
      return 0;
    case geometry::OBJ_3DLINE:
      ReflectXYZ(p, 0, kX, kY, kZ, plane);
      ReflectXYZ(p, 0, kLine3DX2, kLine3DY2, kLine3DZ2, plane);
      return 0;
    case geometry::OBJ_3DHOLE:
    case geometry::OBJ_PACKAGE: {
      // A generated package is built again from its owner.
      if (record->Get<std::uint16_t>(kRefNo) != 0) return 0;
      int rebuild = 0;
      // One block reference that needs its package rebuilt, at whatever depth, makes the whole
      // container report 1.
      ForEachMember(p, [&](const Prim& m) { rebuild |= MirrorPrimitive3D(m.r, m.n, plane, doc); });
      return rebuild;
    }
    case geometry::OBJ_SYMBOL:
      if (!p.Has(2)) return 0;
      ReflectReference(p, 1, kSymbolZScale, 2, kXRotate, kYRotate, 2, kZRotate, plane);
      return 0;
    case geometry::OBJ_IMAGE:
      MirrorImage(p, plane);
      return 0;
    case geometry::OBJ_RECTITEM: {
      const double w = p.Get(0, kItemWidth), h = p.Get(0, kItemHeight);
      // The stored point is the upper left corner, so the centre lies below it. An item at (0, 10)
      // of 4 x 2 mirrored across x = 10 has its centre go from 2 to 18; the corner moves by 16 and
      // the item covers 16 to 20.
      double cx = p.Get(0, kX) + w / 2, cy = p.Get(0, kY) - h / 2;
      const double ox = cx, oy = cy;
      plane.ReflectInPlan(&cx, &cy, 0);
      p.Set(0, kX, p.Get(0, kX) + cx - ox);
      p.Set(0, kY, p.Get(0, kY) + cy - oy);
      return 0;
    }
    case geometry::OBJ_CAMERA:
    case geometry::OBJ_LIGHT:
      // Both points are three consecutive doubles in record 1, at 16, 24, 32 and at 40, 48, 56.
      ReflectXYZ(p, 1, kPairFirst, kPairFirst + 8, kPairFirst + 16, plane);
      ReflectXYZ(p, 1, kPairSecond, kPairSecond + 8, kPairSecond + 16, plane);
      return 0;
    default:
      return 0;
  }
}

void ReversePrimitive3D(PrimitiveRecord* record, int available, const MirrorPlane& plane) {
  if (record == nullptr || available <= 0) return;
  const int n = std::min(available, std::max(1, geometry::RecordStep(*record)));
  switch (record->type()) {
    case geometry::OBJ_POLYLINE:
      // Any other plane has just displaced the polyline, so its direction is still the old one.
      if (plane.vertical()) geometry::ReversePolyline(record, n);
      return;
    case geometry::OBJ_3DPOLY:
      geometry::ReversePolyline(record, n);
      return;
    case geometry::OBJ_3DHOLE:
    case geometry::OBJ_PACKAGE:
      // Generated packages were left alone by the reflection and must be left alone here too.
      if (record->Get<std::uint16_t>(kRefNo) != 0) return;
      ForEachMember(Prim{record, n}, [&](const Prim& m) { ReversePrimitive3D(m.r, m.n, plane); });
      return;
    default:
      return;
  }
}

}  // namespace commands::model3d
