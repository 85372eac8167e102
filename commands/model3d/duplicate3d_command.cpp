/*
 * Turns picks into directions in space and copies the held figure or a segment along them.
 * GetReferencePoint first lifts the reference point to the height of the figure, and
 * DirectionPoint then measures the pick from it, so that order matters. CopyHeld chooses the
 * direction by the type of figure and passes it to MoveHeld, while CopySegment works on a segment,
 * if need be with the direction stored by TakeBaselineDirection. Both make translated copies along
 * a unit vector; concentric copies of curves are left to the plan command.
 */
#include "commands/model3d/duplicate3d_command.h"

#include <vector>

#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/duplicate_geometry.h"
#include "commands/model3d/copy3d_axis.h"
#include "commands/model3d/duplicate3d_geometry.h"
#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"

namespace commands::model3d {

namespace {

namespace f = geometry::fields;
using command::Point3d;
using geometry::PrimitiveRecord;

bool IsCurve(int type) {
  return type == geometry::OBJ_CIRCLE || type == geometry::OBJ_ARC ||
         type == geometry::OBJ_ELLIPSE || type == geometry::OBJ_EARC;
}
bool IsPolyline(int type) {
  return type == geometry::OBJ_POLYLINE || type == geometry::OBJ_3DPOLY;
}
bool IsText(int type) { return type == geometry::OBJ_TEXT || type == geometry::OBJ_NUMTEXT; }
// Cameras and lights count as straight because their direction is taken from a line between two
// ends, as for lines. CopyHeld makes an exception for a light for which LightAtPosition holds.
bool IsStraight(int type) {
  return type == geometry::OBJ_LINE || type == geometry::OBJ_3DLINE ||
         type == geometry::OBJ_CAMERA || type == geometry::OBJ_LIGHT;
}

}  // namespace

CDuplicate3D::CDuplicate3D() : edit::CDuplicate(edit::CDuplicateDlg::kTemplate3DId) {}

bool CDuplicate3D::DirectionIsPoint() const {
  // Every figure but a text is copied towards a point in space; a text
  // goes along its own axes in plan.
  return !IsText(figure_type_);
}

// Height counts too: two points that coincide in plan but lie at different heights are different
// here.
bool CDuplicate3D::SamePoint(Point3d a, Point3d b) const {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

Point3d CDuplicate3D::DirectionPoint() const {
  const Point3d r = first_ref_;
  // The offset is taken from first_ref_, so the result changes when that point moves.
  const Point3d d = ViewPlaneOffset(view_, r, request_.world, request_.key != 0);
  return {r.x + d.x, r.y + d.y, r.z + d.z};
}

void CDuplicate3D::GetReferencePoint(command::Point2d pick, Point3d world) {
  // The base class has to run first, since the cases below correct the points it sets.
  edit::CDuplicate::GetReferencePoint(pick, world);
  // The plan's reference points lie at height 0; in space they take the
  // figure's height.
  const PrimitiveRecord* r = doc_->RecordAt(figure_) + member_;
  switch (r->type()) {
    case geometry::OBJ_POINT:
      first_ref_.z = Get(r, f::point::h);
      break;
    case geometry::OBJ_LINE:
    case geometry::OBJ_3DLINE: {
      // On the line in space, whichever point the view found (without a
      // nearest point it found the bare pick point, at height 0).
      Point3d a, b;
      LineEnds(r, &a, &b);
      first_ref_ = FootOnLine(a, b, first_ref_);
      break;
    }
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC:
    case geometry::OBJ_ELLIPSE:
    case geometry::OBJ_EARC:
      // Curves have two reference points, and both must lie in the plane of the curve.
      first_ref_.z = second_ref_.z = Get(r, f::circle::h);
      break;
    case geometry::OBJ_TEXT:
    case geometry::OBJ_NUMTEXT:
      first_ref_.z = Get(r, f::text::h);
      break;
    case geometry::OBJ_SYMBOL: {
      double box[6] = {};
      // A symbol has no single height, so the middle of its extents is used: from 0 to 6 gives 3.
      // At least one record is measured, even if the record count is 0.
      doc_->GetRecordExtentsIn(r, r->nrec() > 0 ? r->nrec() : 1, box, 0, 0);
      first_ref_.z = (box[2] + box[5]) / 2;
      break;
    }
    default:
      break;
  }
  // Set again here because the height, and for lines the whole point, may have changed since the
  // base class ran.
  if (view_) view_->SetLastPoint(first_ref_);
}

bool CDuplicate3D::TakeBaselineDirection(const PrimitiveRecord* base) {
  Point3d a, b;
  LineEnds(base, &a, &b);
  // Taken before first_ref_ moves to the foot, as it is measured from the old reference point.
  const Point3d d = DirectionPoint();
  const Point3d foot = FootOnLine(a, b, d);
  const Point3d offset = Minus(d, foot);
  // A point on the baseline gives no direction. Returning before the assignments leaves the
  // earlier reference point and direction as they were.
  if (IsZeroVector(offset)) return false;
  first_ref_ = foot;
  baseline_direction_ = UnitVector(offset);
  return true;
}

CDuplicate3D::Outcome CDuplicate3D::MoveHeld(Point3d offset) {
  // Tested before the distances are fetched, so a pick without a direction is refused first. Only
  // the direction of the offset is used; how far the copies go comes from the distances.
  if (IsZeroVector(offset)) return Outcome::kRefused;
  std::vector<double> distances;
  int count = 1;
  if (!Distances(&distances, &count)) return Outcome::kDone;
  // A single member of a polyline is copied without naming the polyline as its source, hence the
  // -1 below.
  const bool element = ElementMode() && IsPolyline(figure_type_) && member_ > 0;
  return Done(MakeCopies(HeldRecords(), element ? -1 : figure_, package_, kTranslate,
                         UnitVector(offset), edit::CumulativeOffsets(distances, count), {}));
}

CDuplicate3D::Outcome CDuplicate3D::CopyHeld(command::Point2d side_point, int side) {
  const PrimitiveRecord* r = doc_->RecordAt(figure_) + member_;
  const bool element = ElementMode() && IsPolyline(figure_type_) && member_ > 0;
  // In element mode the picked member decides how to copy, so an arc of a polyline is treated as a
  // curve and a straight piece as a line.
  const int type = element ? r->type() : figure_type_;
  const Point3d d = DirectionPoint();
  auto from_line = [&]() {
    Point3d a, b;
    LineEnds(r, &a, &b);
    return Minus(d, FootOnLine(a, b, d));
  };
  // Keeps only the difference in height. If the direction point is level with the reference point
  // this is zero, and MoveHeld refuses it.
  const Point3d up{0, 0, d.z - first_ref_.z};
  // A block, package or face goes off its member line under the pick.
  if (container_ >= 0 && figure_type_ != geometry::OBJ_SYMBOL) return MoveHeld(from_line());
  if (IsCurve(type)) {
    // Ctrl copies a curve (or an arc member alone) straight up or down;
    // otherwise the copies are concentric, as in the plan.
    if (draw::CtrlHeld(request_)) return MoveHeld(up);
    return edit::CDuplicate::CopyHeld(side_point, side);
  }
  if (IsPolyline(type)) {
    // The whole polyline, by its member under the pick.
    if (r->type() == geometry::OBJ_ARC) {
      // An arc member has no line to drop a foot on, so the direction runs from the reference
      // point itself.
      return MoveHeld(draw::CtrlHeld(request_) ? up : Minus(d, first_ref_));
    }
    return MoveHeld(from_line());
  }
  if (IsText(type)) {
    const Point3d along = TextMoveDirection(Minus(d, first_ref_), text_angle_);
    return MoveHeld(along);
  }
  if (IsStraight(type) && !LightAtPosition(r)) return MoveHeld(from_line());
  // Left for figures without a line to go off, such as points, symbols and lights at a position.
  return MoveHeld(Minus(d, first_ref_));
}

CDuplicate3D::Outcome CDuplicate3D::CopySegment(command::Point2d, command::Point2d, int side) {
  Point3d direction = baseline_direction_;
  // With side 0 the copies follow baseline_direction_, so TakeBaselineDirection must have
  // succeeded before. Any other side takes the direction from the segment to the picked point,
  // square to the segment.
  if (side != 0) {
    const Point3d d = DirectionPoint();
    const Point3d foot = FootOnLine(seg_a_, seg_b_, d);
    const Point3d offset = Minus(d, foot);
    if (IsZeroVector(offset)) return Outcome::kRefused;
    first_ref_ = foot;
    direction = UnitVector(offset);
  }
  std::vector<double> distances;
  int count = 1;
  if (!Distances(&distances, &count)) return Outcome::kDone;
  // The segment is built as a temporary 3D line record, which serves as the pattern for the
  // copies; the two -1 values stand where MoveHeld passes its figure and package.
  PrimitiveRecord line[1];
  doc_->Make3DLine(line, seg_a_.x, seg_a_.y, seg_a_.z, seg_b_.x, seg_b_.y, seg_b_.z);
  return Done(MakeCopies(geometry::RecordBuffer::CopyOf(line, 1), -1, -1, kTranslate, direction,
                         edit::CumulativeOffsets(distances, count), {}));
}

}  // namespace commands::model3d
