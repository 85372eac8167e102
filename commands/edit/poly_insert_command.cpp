/*
 * Splits a segment of the held run at a click and lets the new vertex follow the cursor until its
 * destination is given. Step 0 picks the run, step 1 has FindInsertPoint build copy_, and step 2
 * previews and then replaces the run. Preview and final result both come from copy_ through
 * MoveInsertedVertex into a separate run, so cursor moves do not add up.
 */
#include "commands/edit/poly_insert_command.h"

#include <algorithm>
#include <vector>

#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/view_displacement.h"
#include "document/orvane_doc.h"
#include "geometry/feet_tangents.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"

namespace commands::edit {

namespace {

using command::Point2d;
using command::Point3d;
using geometry::PrimitiveRecord;
namespace polyline = geometry::fields::polyline;

}  // namespace

void CPolyInsert::BeginStep() {
  if (step_ == 0) {
    PostPickStep(kPromptPick);
    return;
  }
  // The first preview puts the vertex at the split point itself. It has to exist before the cursor
  // moves, as UpdateRubberBand does nothing while preview_ is empty.
  if (step_ == 2) BuildPreview(copy_.start);
  PostPointStep(step_ == 1 ? kPromptPlace : kPromptDestination, 1);
}

void CPolyInsert::BuildPreview(Point3d p) {
  RecordRun edited;
  MoveInsertedVertex(copy_, p, &edited);
  StorePreview(std::move(edited));
}

void CPolyInsert::UpdateRubberBand() {
  if (step_ != 2 || preview_.empty()) return;
  BuildPreview(PointInView(view(), copy_.start, request_.world, false));
}

bool CPolyInsert::FindInsertPoint(const command::InputRequest& r) {
  PlainPolylineHit test;
  if (!HitPlainPolyline(view(), base_, r, &test)) return false;
  const int hit = test.member;
  Point3d at;
  const PrimitiveRecord* seg = test.copy.data() + hit;
  // Arcs and Bezier polygons skip this block, so for them BuildInsertCopy gets a point that was
  // not worked out from the click.
  if (!IsBezierPolygon(base_.data()) && seg->type() != geometry::OBJ_ARC) {
    Point3d foot, s, e;
    // This call only tests that the click has a nearest point on the segment; the foot it returns
    // is not used.
    if (!view()->Picks()->NearestPointOnEntity(test.copy.data(), static_cast<int>(test.copy.size()),
                                               hit, test.point, &foot))
      return false;
    SegmentTravelEnds(seg, &s, &e);
    const double z = seg->type() == geometry::OBJ_3DLINE ? r.world.z : s.z;
    // If no perpendicular can be dropped, the middle is taken: ends (0, 0, 0) and (10, 4, 0) give
    // (5, 2, 0).
    if (!geometry::CalcPerpendicularFoot3D(r.world.x, r.world.y, z, s.x, s.y, s.z, e.x, e.y, e.z,
                                           &at.x, &at.y, &at.z))
      at = {(s.x + e.x) / 2, (s.y + e.y) / 2, (s.z + e.z) / 2};
  }
  if (!BuildInsertCopy(base_, hit, at, &copy_)) return false;
  view()->SetLastPoint(copy_.start);
  return true;
}

void CPolyInsert::OnPoint(command::CommandView* view) {
  const command::InputRequest& r = request_;
  if (TakeCommonInput(view, r)) return;
  if (step_ == 0) {
    if (PickForEdit(view, r))
      step_ = 1;
    else
      platform::ErrorBeep();
    BeginStep();
    return;
  }
  if (step_ == 1) {
    if (FindInsertPoint(r))
      step_ = 2;
    else
      platform::ErrorBeep();
    BeginStep();
    return;
  }
  const Point3d p = Destination(r, copy_.start);
  preview_.clear();
  // A refused destination leaves the document as it was: the held run is shown again and the
  // command returns to the pick.
  if (InsertDestinationRefused(copy_, p)) {
    ShowHeld(true);
    BackToPick(false);
    return;
  }
  RecordRun result;
  MoveInsertedVertex(copy_, p, &result);
  ShowHeld(false);
  if (!ReplaceEditedRun(*this, document(), edited_, generated_, result, kMessageFull)) return;
  BackToPick(false);
}

}  // namespace commands::edit
