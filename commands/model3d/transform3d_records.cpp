#include "commands/model3d/transform3d_records.h"

#include <cmath>
#include <functional>

#include "command/command_view.h"
#include "commands/edit/copy_fixups.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/record_transform.h"

namespace commands::model3d {

using command::Point3d;
using geometry::PrimitiveRecord;

void ScaleRecord(PrimitiveRecord* record, double bx, double by, double bz, double sx, double sy,
                 double sz) {
  if (record == nullptr) return;
  // The record transform keeps the sizes and elevation of paper-unit texts
  // when asked to, and scales their frames with the factors.
  geometry::ScalePrimitive(record, bx, by, bz, sx, sy, sz, 1);
}

void ScaleRecords(PrimitiveRecord* run, int count, double bx, double by, double bz, double sx,
                  double sy, double sz) {
  if (run == nullptr) return;
  for (int i = 0; run[i].type() != geometry::EMARK && (count <= 0 || i <= count);) {
    PrimitiveRecord& r = run[i];
    if (r.type() >= 1 && r.type() < geometry::kFirstSystemType) ScaleRecord(&r, bx, by, bz, sx, sy, sz);
    i += r.type() < geometry::kFirstSystemType && r.nrec() != 0 ? r.nrec() : 1;
  }
}

void ScaleSelection(document::COrvaneDoc& doc, Point3d base, double factor) {
  doc.ScaleSelection(base.x, base.y, base.z, factor, factor, factor, 1, 0);
}

namespace {

// One turn about a coordinate axis: which axis, the angle in degrees and
// its cosine and sine (passed as given, so that the five turns of a free
// axis stay exact).
struct AxisTurn {
  int axis;  // 0 X, 1 Y, 2 Z
  double angle, cos, sin;
};

// The turns that make up `turn`, in order; none for a zero direction.
int Decompose(const SpaceTurn& turn, AxisTurn out[5]) {
  const double a = turn.angle * geometry::kDegToRad;
  const AxisTurn main{2, turn.angle, std::cos(a), std::sin(a)};
  switch (turn.axis) {
    case TurnAxis::kX: out[0] = {0, main.angle, main.cos, main.sin}; return 1;
    case TurnAxis::kY: out[0] = {1, main.angle, main.cos, main.sin}; return 1;
    case TurnAxis::kZ: out[0] = main; return 1;
    case TurnAxis::kWorkPlaneNormal:
    case TurnAxis::kFree: break;
  }
  const Point3d v = turn.direction;
  const double g = std::hypot(v.y, v.z);
  const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (!(l > 0) || !std::isfinite(l)) return 0;
  const double beta = std::atan2(v.y, v.z) * geometry::kRadToDeg;
  const double gamma = std::atan2(-v.x, g) * geometry::kRadToDeg;
  int n = 0;
  // The axis is laid onto Z by a turn about X and one about Y ...
  if (g != 0) out[n++] = {0, beta, v.z / g, v.y / g};
  out[n++] = {1, gamma, g / l, -v.x / l};
  out[n++] = main;
  // ... and raised again in the reverse order.
  out[n++] = {1, -gamma, g / l, v.x / l};
  if (g != 0) out[n++] = {0, -beta, v.z / g, -v.y / g};
  return n;
}

}  // namespace

void TurnSelection(document::COrvaneDoc& doc, const SpaceTurn& turn, int start) {
  AxisTurn turns[5];
  const int n = Decompose(turn, turns);
  const Point3d b = turn.base;
  for (int i = 0; i < n; ++i) {
    const AxisTurn& t = turns[i];
    if (t.axis == 0) doc.RotateSelectionX(b.x, b.y, b.z, t.angle, t.cos, t.sin, start);
    if (t.axis == 1) doc.RotateSelectionY(b.x, b.y, b.z, t.angle, t.cos, t.sin, start);
    if (t.axis == 2) doc.RotateSelectionZ(b.x, b.y, b.z, t.angle, t.cos, t.sin, start);
  }
}

void TurnRecords(PrimitiveRecord* run, int count, const SpaceTurn& turn) {
  if (run == nullptr || count <= 0) return;
  AxisTurn turns[5];
  const int n = Decompose(turn, turns);
  const Point3d b = turn.base;
  for (int i = 0; i < n; ++i) {
    const AxisTurn& t = turns[i];
    if (t.axis == 0) geometry::RotatePrimitivesX(run, count, b.x, b.y, b.z, t.angle, t.cos, t.sin);
    if (t.axis == 1) geometry::RotatePrimitivesY(run, count, b.x, b.y, b.z, t.angle, t.cos, t.sin);
    if (t.axis == 2) geometry::RotatePrimitivesZ(run, count, b.x, b.y, b.z, t.angle, t.cos, t.sin);
  }
}

Point3d TurnPoint(Point3d p, const SpaceTurn& turn) {
  AxisTurn turns[5];
  const int n = Decompose(turn, turns);
  double x = p.x - turn.base.x, y = p.y - turn.base.y, z = p.z - turn.base.z;
  for (int i = 0; i < n; ++i) {
    const AxisTurn& t = turns[i];
    const double c = t.cos, s = t.sin;
    if (t.axis == 0) {
      const double y2 = c * y - s * z, z2 = s * y + c * z;
      y = y2, z = z2;
    } else if (t.axis == 1) {
      const double x2 = c * x + s * z, z2 = -s * x + c * z;
      x = x2, z = z2;
    } else {
      const double x2 = c * x - s * y, y2 = s * x + c * y;
      x = x2, y = y2;
    }
  }
  return {x + turn.base.x, y + turn.base.y, z + turn.base.z};
}

Point3d WorkPlaneNormal(const command::CommandView* view) {
  if (view == nullptr) return {0, 0, 1};
  const Point3d o = view->WorkPlaneToWorld({0, 0, 0});
  const Point3d n = view->WorkPlaneToWorld({0, 0, 1});
  return {n.x - o.x, n.y - o.y, n.z - o.z};
}

double DrawingScaleFactor(const document::COrvaneDoc* doc) {
  return edit::EntryScaleRatio(doc);
}

}  // namespace commands::model3d
