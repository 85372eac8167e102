/*
 * Scales and turns primitive records, a drawing's selection or a single point about a base point.
 * ElementaryTurns reduces a turn in space to a list of turns about X, Y and Z, each with its own
 * cosine and sine. TurnSelection, TurnRecords and TurnPoint apply that list from front to back, so
 * all three follow the same sequence. The list must not be reordered, since turns about different
 * axes do not commute.
 */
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
    // A count of 0 advances by one record, so the walk cannot stall on it. With count <= 0 only
    // the end marker stops the loop, so the run must contain one.
    i += r.type() < geometry::kFirstSystemType && r.nrec() != 0 ? r.nrec() : 1;
  }
}

void ScaleSelection(document::COrvaneDoc& doc, Point3d base, double factor) {
  doc.ScaleSelection(base.x, base.y, base.z, factor, factor, factor, 1, 0);
}

// For direction (1, 0, 0), g is 0 and l is 1, so both X turns drop out; gamma is -90 and the list
// is Y by -90, Z by the angle, Y by +90. The first of these carries (1, 0, 0) to (0, 0, 1).
std::vector<ElementaryTurn> ElementaryTurns(const SpaceTurn& turn) {
  const double a = turn.angle * geometry::kDegToRad;
  const ElementaryTurn main{2, turn.angle, std::cos(a), std::sin(a)};
  switch (turn.axis) {
    case TurnAxis::kX: return {{0, main.angle, main.cos, main.sin}};
    case TurnAxis::kY: return {{1, main.angle, main.cos, main.sin}};
    case TurnAxis::kZ: return {main};
    case TurnAxis::kWorkPlaneNormal:
    case TurnAxis::kFree: break;
  }
  const Point3d v = turn.direction;
  const double g = std::hypot(v.y, v.z);
  const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // The negated test catches a NaN length along with zero.
  if (!(l > 0) || !std::isfinite(l)) return {};
  const double beta = std::atan2(v.y, v.z) * geometry::kRadToDeg;
  const double gamma = std::atan2(-v.x, g) * geometry::kRadToDeg;
  std::vector<ElementaryTurn> turns;
  // The axis is laid onto Z by a turn about X and one about Y ...
  if (g != 0) turns.push_back({0, beta, v.z / g, v.y / g});
  // After the X turn the axis lies at (v.x, 0, g), and this turn takes it to (0, 0, l). With g = 0
  // the X turn is left out, because v.z / g would be 0 / 0.
  turns.push_back({1, gamma, g / l, -v.x / l});
  turns.push_back(main);
  // ... and raised again in the reverse order.
  turns.push_back({1, -gamma, g / l, v.x / l});
  if (g != 0) turns.push_back({0, -beta, v.z / g, -v.y / g});
  return turns;
}

void TurnSelection(document::COrvaneDoc& doc, Point3d b, const std::vector<ElementaryTurn>& turns,
                   int start) {
  for (const ElementaryTurn& t : turns) {
    if (t.axis == 0) doc.RotateSelectionX(b.x, b.y, b.z, t.angle, t.cos, t.sin, start);
    if (t.axis == 1) doc.RotateSelectionY(b.x, b.y, b.z, t.angle, t.cos, t.sin, start);
    if (t.axis == 2) doc.RotateSelectionZ(b.x, b.y, b.z, t.angle, t.cos, t.sin, start);
  }
}

void TurnRecords(PrimitiveRecord* run, int count, Point3d b,
                 const std::vector<ElementaryTurn>& turns) {
  if (run == nullptr) return;
  for (const ElementaryTurn& t : turns) {
    if (t.axis == 0) geometry::RotatePrimitivesX(run, count, b.x, b.y, b.z, t.angle, t.cos, t.sin);
    if (t.axis == 1) geometry::RotatePrimitivesY(run, count, b.x, b.y, b.z, t.angle, t.cos, t.sin);
    if (t.axis == 2) geometry::RotatePrimitivesZ(run, count, b.x, b.y, b.z, t.angle, t.cos, t.sin);
  }
}

void TurnSelection(document::COrvaneDoc& doc, const SpaceTurn& turn, int start) {
  TurnSelection(doc, turn.base, ElementaryTurns(turn), start);
}

void TurnRecords(PrimitiveRecord* run, int count, const SpaceTurn& turn) {
  if (count <= 0) return;
  TurnRecords(run, count, turn.base, ElementaryTurns(turn));
}

Point3d TurnPoint(Point3d p, const SpaceTurn& turn) {
  double x = p.x - turn.base.x, y = p.y - turn.base.y, z = p.z - turn.base.z;
  for (const ElementaryTurn& t : ElementaryTurns(turn)) {
    const double c = t.cos, s = t.sin;
    if (t.axis == 0) {
      // Both new coordinates are computed from the old pair before either is overwritten; the
      // other branches do the same.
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
  // Subtracting the image of the origin leaves only the direction of the plane's Z axis, without
  // the plane's position.
  const Point3d o = view->WorkPlaneToWorld({0, 0, 0});
  const Point3d n = view->WorkPlaneToWorld({0, 0, 1});
  return {n.x - o.x, n.y - o.y, n.z - o.z};
}

double DrawingScaleFactor(const document::COrvaneDoc* doc) {
  return edit::EntryScaleRatio(doc);
}

}  // namespace commands::model3d
