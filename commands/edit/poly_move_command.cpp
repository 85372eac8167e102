/*
 * Edits one vertex of the run held in base_ and changes the document only once the edited run is
 * complete. Move and delete look for vertex_ with the pick click; delete looks again at step 1 and
 * finishes there, while add first looks at step 1. Move and add go on to step 2, where a preview
 * follows the cursor. Both measure from reference_, which is the base point for a move and the
 * chosen end for an add.
 */
#include "commands/edit/poly_move_command.h"

#include <algorithm>
#include <vector>

#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/view_displacement.h"
#include "document/orvane_doc.h"
#include "platform/user_services.h"

namespace commands::edit {

namespace {

using command::Point2d;
using command::Point3d;
using geometry::PrimitiveRecord;
namespace polyline = geometry::fields::polyline;

// The z difference counts here, so callers that want a flat comparison set both z values alike
// first.
double Distance2(Point3d a, Point3d b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z);
}

}  // namespace

int CPolyMove::FullMessage() const {
  return mode() == kModeMove ? kMessageFullMove
                             : mode() == kModeAdd ? kMessageFullAdd : kMessageFullDelete;
}

void CPolyMove::BeginStep() {
  if (step_ == 0) {
    PostPickStep(mode() == kModeMove ? kPromptMovePick
                                     : mode() == kModeAdd ? kPromptAddPick : kPromptDeletePick);
    return;
  }
  if (step_ == 2) BuildPreview(reference_);
  if (mode() == kModeMove) {
    PostPointStep(step_ == 1 ? kPromptBase : kPromptDestination, 1,
                  step_ == 2 ? &reference_ : nullptr);
  } else if (mode() == kModeAdd) {
    PostPointStep(step_ == 1 ? kPromptAddEnd : kPromptAddPoint, step_ == 1 ? 0 : 1);
  } else {
    PostPointStep(kPromptDeleteVertex, 0);
  }
}

void CPolyMove::BuildPreview(Point3d cursor) {
  if (mode() == kModeMove) {
    RecordRun edited;
    // The vertex moves by the cursor's offset from the base point, not to the cursor: base (2, 0,
    // 0) and cursor (5, 1, 0) shift it by (3, 1, 0) wherever it lies.
    MoveVertexInRun(base_,
                    vertex_, {cursor.x - reference_.x, cursor.y - reference_.y, cursor.z - reference_.z},
                    &edited);
    StorePreview(std::move(edited));
  } else {
    StorePreview(AddVertexToRun(base_, add_at_start_, cursor));
  }
}

void CPolyMove::UpdateRubberBand() {
  if (step_ != 2 || preview_.empty()) return;
  BuildPreview(PointInView(view(), reference_, request_.world, false));
}

// Reads base_, so it may be called only after PickForEdit has succeeded.
bool CPolyMove::SizeAllowed() const {
  const PrimitiveRecord* head = base_.data();
  const int records = static_cast<int>(base_.size());
  const bool closed = (Get(head, polyline::polyflag) & polyline::kClosed) != 0;
  if (mode() == kModeAdd) return !closed;
  if (mode() != kModeDelete) return true;
  // A 3D polyline counts as kind 0. The record limits below include the head, and a plain open run
  // is judged by its segments: with a single one, a deletion would leave none.
  const int kind = head->type() == geometry::OBJ_POLYLINE ? Get(head, polyline::polyid) : 0;
  if (kind == 2 || kind == 3) return records >= (closed ? 5 : 4);
  if (kind == 4) return records >= (closed ? 6 : 4);
  std::vector<int> segs;
  ListSegments(head, records, &segs);
  return closed ? records >= 5 : segs.size() >= 2;
}

// Sets vertex_ and, when adding, also add_at_start_ and reference_. A refused delete has already
// overwritten vertex_, so it is valid only after a true result.
bool CPolyMove::FindVertex(const command::InputRequest& r) {
  PlainPolylineHit test;
  if (!HitPlainPolyline(view(), base_, r, &test)) return false;
  const RecordRun& copy = test.copy;
  const Point2d p = test.point;
  const int n = static_cast<int>(copy.size());
  const int hit = test.member;
  std::vector<int> segs;
  ListSegments(copy.data(), n, &segs);
  if (std::find(segs.begin(), segs.end(), hit) == segs.end()) return false;
  command::CommandPicks* picks = view()->Picks();
  const PrimitiveRecord* seg = copy.data() + hit;
  Point3d foot, s, e;
  SegmentTravelEnds(seg, &s, &e);
  bool at_end = false;
  if (picks->NearestPointOnEntity(copy.data(), n, hit, p, &foot)) {
    if (seg->type() != geometry::OBJ_3DLINE) foot.z = s.z;
    // A tie goes to the segment's end, both here and in the arc case below.
    at_end = !(Distance2(foot, e) > Distance2(foot, s));
  } else if (seg->type() == geometry::OBJ_ARC) {
    // An arc can be hit without a nearest point on it; its ends are then compared flat in view
    // coordinates. They are overwritten by this, but are not needed again.
    SegmentToViewCoords3D(view(), s.x, s.y, s.z, e.x, e.y, e.z);
    const Point3d q{p.x, p.y, 0};
    at_end = !(Distance2({s.x, s.y, 0}, q) < Distance2({e.x, e.y, 0}, q));  // a tie: the end
  } else {
    return false;
  }
  // The member hit was found in the test copy but is looked up in base_, so the two runs must
  // number their members alike.
  vertex_ = VertexOf(base_.data(), n, hit, at_end);
  if (mode() == kModeAdd) vertex_.bezier_kind = kBezierAnchor;
  if (mode() == kModeDelete) {
    const bool closed = (Get(base_.data(), polyline::polyflag) & polyline::kClosed) != 0;
    const int least = closed ? 5 : 3;
    // Offset 0 is the head, so 0 in prev or next means no neighbour. An open run of a head and two
    // lines has 3 records and passes; with an arc beside the vertex it is refused, unless it is a
    // Bezier polygon.
    const bool arc_beside = (vertex_.prev > 0 && base_[vertex_.prev].type() == geometry::OBJ_ARC) ||
                            (vertex_.next > 0 && base_[vertex_.next].type() == geometry::OBJ_ARC);
    if (n < least || (n == least && arc_beside && !IsBezierPolygon(base_.data()))) return false;
  }
  if (mode() == kModeAdd) {
    // At the start when the vertex has nothing before it, or when the start
    // is strictly nearer than the end.
    Point3d s0 = PolylineEndPoint(base_.data(), n, kPolylineStart);
    Point3d e0 = PolylineEndPoint(base_.data(), n, kPolylineEnd);
    // The ends are kept before the conversion overwrites s0 and e0, because reference_ must stay
    // in drawing coordinates.
    const Point3d start = s0, end = e0;
    SegmentToViewCoords3D(view(), s0.x, s0.y, s0.z, e0.x, e0.y, e0.z);
    const Point3d q{p.x, p.y, 0};
    // A vertex at an outer end decides the side by itself. For an inner vertex the nearer end in
    // the view is taken, and a tie goes to the end.
    add_at_start_ = vertex_.prev == 0 ||
                    (vertex_.next != 0 &&
                     Distance2({s0.x, s0.y, 0}, q) < Distance2({e0.x, e0.y, 0}, q));
    reference_ = add_at_start_ ? start : end;
    view()->SetLastPoint(reference_);
  }
  return true;
}

void CPolyMove::OnPoint(command::CommandView* view) {
  const command::InputRequest& r = request_;
  if (TakeCommonInput(view, r)) return;
  if (step_ == 0) {
    // Move and delete find the vertex with the pick itself.
    if (PickForEdit(view, r) && SizeAllowed() && (mode() == kModeAdd || FindVertex(r)))
      step_ = 1;
    else
      platform::ErrorBeep();
    BeginStep();
    return;
  }
  if (step_ == 1) {
    if (mode() == kModeMove) {
      reference_ = r.world;
      step_ = 2;
      BeginStep();
      return;
    }
    // A miss keeps the polyline held and asks again at the same step.
    if (!FindVertex(r)) {
      platform::ErrorBeep();
      BeginStep();
      return;
    }
    if (mode() == kModeAdd) {
      step_ = 2;
      BeginStep();
      return;
    }
    const RecordRun result = DeleteVertexFromRun(base_, vertex_);
    // An empty run means that the vertex could not be deleted; nothing has been replaced yet, so
    // another vertex may be clicked.
    if (result.empty()) {
      platform::ErrorBeep();
      BeginStep();
      return;
    }
    ShowHeld(false);
    if (!ReplaceEditedRun(*this, document(), edited_, generated_, result, FullMessage())) return;
    BackToPick(false);
    return;
  }
  // Step 2: the destination. In a plan view it keeps the reference's z
  // unless it was typed.
  const Point3d p = Destination(r, reference_);
  bool refused = false;
  RecordRun result;
  if (mode() == kModeMove) {
    refused = MoveDestinationRefused(base_, vertex_, p);
    if (!refused) {
      MoveVertexInRun(base_, vertex_,
                      {p.x - reference_.x, p.y - reference_.y, p.z - reference_.z}, &result);
    }
  } else {
    // The new vertex must leave the end it is added at.
    refused = p.x == reference_.x && p.y == reference_.y &&
              (base_[0].type() != geometry::OBJ_3DPOLY || p.z == reference_.z);
    if (!refused) result = AddVertexToRun(base_, add_at_start_, p);
    refused = refused || result.empty();
  }
  // Clearing the preview also stops UpdateRubberBand, which returns at once when preview_ is
  // empty.
  preview_.clear();
  if (refused) {
    ShowHeld(true);
    BackToPick(false);
    return;
  }
  ShowHeld(false);
  // When the replacement fails the command does not go back to the pick.
  if (!ReplaceEditedRun(*this, document(), edited_, generated_, result, FullMessage())) return;
  BackToPick(false);
}

}  // namespace commands::edit
