#include "commands/model3d/copy3d_axis.h"

#include <cmath>

#include "command/command_view.h"
#include "document/orvane_doc.h"
#include "geometry/record_transform.h"

namespace commands::model3d {

namespace {
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
}  // namespace

bool AxisTurns(int axis_kind, command::Point3d plane_normal, command::Point3d direction,
               double angle, std::vector<ElementaryTurn>* turns) {
  turns->clear();
  const double c = std::cos(angle * kDegToRad), s = std::sin(angle * kDegToRad);
  if (axis_kind >= 0 && axis_kind <= 2) {
    turns->push_back({axis_kind, angle, c, s});
    return true;
  }
  if (axis_kind != 3 && axis_kind != 4) return true;
  const command::Point3d w = axis_kind == 3 ? plane_normal : direction;
  const double g = std::sqrt(w.y * w.y + w.z * w.z);
  const double l = std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z);
  // An axis without a direction turns into coordinates that are no numbers.
  if (!(l > 0) || !std::isfinite(l)) return false;
  const double beta = std::atan2(-w.x / l, g / l) * kRadToDeg;
  double alpha = 0;
  if (g != 0) {
    alpha = std::atan2(w.y / g, w.z / g) * kRadToDeg;
    turns->push_back({0, alpha, w.z / g, w.y / g});
  }
  turns->push_back({1, beta, g / l, -w.x / l});
  turns->push_back({2, angle, c, s});
  turns->push_back({1, -beta, g / l, w.x / l});
  if (g != 0) turns->push_back({0, -alpha, w.z / g, -w.y / g});
  return true;
}

void TurnRecords(geometry::PrimitiveRecord* run, int count, command::Point3d o,
                 const std::vector<ElementaryTurn>& turns) {
  if (run == nullptr) return;
  for (const ElementaryTurn& t : turns) {
    switch (t.axis) {
      case 0:
        geometry::RotatePrimitivesX(run, count, o.x, o.y, o.z, t.angle, t.cos, t.sin);
        break;
      case 1:
        geometry::RotatePrimitivesY(run, count, o.x, o.y, o.z, t.angle, t.cos, t.sin);
        break;
      default:
        geometry::RotatePrimitivesZ(run, count, o.x, o.y, o.z, t.angle, t.cos, t.sin);
        break;
    }
  }
}

void TurnSelection(document::COrvaneDoc& doc, command::Point3d o,
                   const std::vector<ElementaryTurn>& turns, int start) {
  for (const ElementaryTurn& t : turns) {
    switch (t.axis) {
      case 0:
        doc.RotateSelectionX(o.x, o.y, o.z, t.angle, t.cos, t.sin, start);
        break;
      case 1:
        doc.RotateSelectionY(o.x, o.y, o.z, t.angle, t.cos, t.sin, start);
        break;
      default:
        doc.RotateSelectionZ(o.x, o.y, o.z, t.angle, t.cos, t.sin, start);
        break;
    }
  }
}

command::Point3d CopyOffset(int projection, command::Point3d p, command::Point3d q, bool typed) {
  command::Point3d d{q.x - p.x, q.y - p.y, q.z - p.z};
  if (typed) return d;
  switch (projection) {
    case 0:
    case 1:
      d.z = 0;
      break;
    case 2:
    case 4:
      d.x = 0;
      break;
    case 3:
    case 5:
      d.y = 0;
      break;
    default:
      break;
  }
  return d;
}

command::Point3d ViewPlaneOffset(const command::CommandView* view, command::Point3d p,
                                 command::Point3d q, bool typed) {
  const int projection = view ? view->Projection() : 0;
  if (!typed && projection == 8) {
    command::Point3d a = view->WorldToWorkPlane(p), b = view->WorldToWorkPlane(q);
    a.z = b.z = 0;
    a = view->WorkPlaneToWorld(a);
    b = view->WorkPlaneToWorld(b);
    return {b.x - a.x, b.y - a.y, b.z - a.z};
  }
  return CopyOffset(projection, p, q, typed);
}

}  // namespace commands::model3d
