/*
 * Moves one segment of a held polyline in three answers: the pick, a base point and a destination.
 * BeginStep posts the question that step_ stands for, and OnPoint takes the answer, advances step_
 * and calls BeginStep again. base_ holds the records being edited and segment_ the picked segment
 * with its neighbours. The preview and the final result both come from MoveSegmentInRun on these
 * two, so the shape on the screen and the stored one are built by the same routine.
 */
#include "commands/edit/poly_move_line_command.h"

#include <algorithm>
#include <vector>

#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/view_displacement.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"

namespace commands::edit {

namespace {

using command::Point2d;
using command::Point3d;
using geometry::PrimitiveRecord;
namespace polyline = geometry::fields::polyline;

}  // namespace

void CPolyMLine::BeginStep() {
  if (step_ == 0) {
    PostPickStep(kPromptPick);
    return;
  }
  // A displacement of zero fills preview_, since UpdateRubberBand does nothing while it is empty.
  if (step_ == 2) BuildPreview(base_point_);
  PostPointStep(step_ == 1 ? kPromptBase : kPromptDestination, 1,
                step_ == 2 ? &base_point_ : nullptr);
}

void CPolyMLine::BuildPreview(Point3d p) {
  RecordRun edited;
  MoveSegmentInRun(base_, segment_,
                   {p.x - base_point_.x, p.y - base_point_.y, p.z - base_point_.z}, &edited);
  StorePreview(std::move(edited));
}

void CPolyMLine::UpdateRubberBand() {
  if (step_ != 2 || preview_.empty()) return;
  BuildPreview(PointInView(view(), base_point_, request_.world, false));
}

bool CPolyMLine::FindSegment(const command::InputRequest& r) {
  PlainPolylineHit test;
  if (!HitPlainPolyline(view(), base_, r, &test)) return false;
  segment_ = NeighboursOf(base_.data(), static_cast<int>(base_.size()), test.member);
  // Offset 0 is the head record, so a real segment starts at 1 or later.
  return segment_.segment > 0;
}

void CPolyMLine::OnPoint(command::CommandView* view) {
  const command::InputRequest& r = request_;
  if (TakeCommonInput(view, r)) return;
  if (step_ == 0) {
    if (PickForEdit(view, r) && FindSegment(r))
      step_ = 1;
    else
      platform::ErrorBeep();
    BeginStep();
    return;
  }
  if (step_ == 1) {
    base_point_ = r.world;
    step_ = 2;
    BeginStep();
    return;
  }
  // A clicked destination in a plan view moves in the plane only.
  const Point3d to = PointInView(this->view(), base_point_, r.world, r.key != 0);
  const Point3d d{to.x - base_point_.x, to.y - base_point_.y, to.z - base_point_.z};
  preview_.clear();
  // The refusal is tested before anything is replaced, so a refused move leaves the stored
  // polyline as it was.
  if (SegmentMoveRefused(base_, segment_, d)) {
    ShowHeld(true);
    BackToPick(false);
    return;
  }
  RecordRun result;
  MoveSegmentInRun(base_, segment_, d, &result);
  ShowHeld(false);
  if (!ReplaceEditedRun(*this, document(), edited_, generated_, result, kMessageFull)) return;
  BackToPick(false);
}

}  // namespace commands::edit
