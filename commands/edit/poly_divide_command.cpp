/*
 * Turns clicks on the held polyline into cut points and replaces it by the pieces between them.
 * OnPoint gives the input to the base class first, then FindCutPoint settles the cut and Divide
 * swaps the records within one undo step. An open polyline is divided at the first cut, while a
 * closed one keeps that cut in first_ and asks again at step 2. After a division the command
 * returns to the pick.
 */
#include "commands/edit/poly_divide_command.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/curve_points.h"
#include "geometry/feet_tangents.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"

namespace commands::edit {

namespace {

using command::Point2d;
using command::Point3d;
using geometry::PrimitiveRecord;
namespace circle = geometry::fields::circle;
namespace polyline = geometry::fields::polyline;

// The distance stays squared, which is enough for comparisons; a limit compared with it must be
// squared too.
double Distance2(Point3d a, Point3d b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z);
}

}  // namespace

void CPolyDivide::BeginStep() {
  if (step_ == 0) {
    // The old indexes are dropped here, so code that still needs them, such as a redraw, must run
    // before this step is posted.
    picked_ = linked_ = -1;
    draw::StepRow row;
    row.prompt = mode() == 0 ? kPromptPickVertex : kPromptPickLine;
    row.snap = 0;
    row.input_kind = command::kKindSelect;
    draw::PostStep(*this, &request_, row, document());
    return;
  }
  SetInputKind(*this, &request_, command::kKindPoint2D, 1);
  request_.document = document();
  if (step_ == 2) SetRubberBand(view(), &request_, first_.point);
  document()->HighlightPrimitive(picked_, 1, document::kR2CopyPen);
  request_.prompt = command::PromptText(kPromptPoint);
  ShowPrompt(request_.prompt);
  StartInput(&request_);
}

// Returns false for a click that gives no valid cut, and writes *cut only at the very end, so a
// refused click leaves the caller's value alone.
bool CPolyDivide::FindCutPoint(const command::InputRequest& r, CutPoint* cut) {
  document::COrvaneDoc* doc = document();
  command::CommandPicks* picks = view() ? view()->Picks() : nullptr;
  if (!picks) return false;
  const PrimitiveRecord* head = doc->RecordAt(picked_);
  std::vector<int> segments;
  if (!ListSegments(head, doc->used_count() - picked_, &segments)) return false;
  PlainPolylineHit test;
  if (!HitPlainPolyline(view(), RecordRun(head, head + head->nrec()), r, &test)) return false;
  const RecordRun& copy = test.copy;
  const Point2d p = test.point;
  const int s = test.member;
  // The hit may be a member that is no segment, such as the head; only offsets listed as segments
  // can be cut.
  if (std::find(segments.begin(), segments.end(), s) == segments.end()) return false;
  const PrimitiveRecord* seg = copy.data() + s;
  Point3d foot;
  bool has_foot = picks->NearestPointOnEntity(copy.data(), static_cast<int>(copy.size()), s, p, &foot);
  Point3d start, end;
  SegmentTravelEnds(seg, &start, &end);
  bool at_end = false;
  Point3d point;
  if (seg->type() == geometry::OBJ_ARC) {
    const double cx = Get(seg, circle::x), cy = Get(seg, circle::y), h = Get(seg, circle::h);
    const double sdeg = Get(seg, circle::sdeg), edeg = Get(seg, circle::edeg);
    if (has_foot) {
      const double a = geometry::CalcAngleDeg(foot.x - cx, foot.y - cy);
      // The ends are also compared with AnglesEqual, so that a foot at an end is not lost to
      // rounding.
      has_foot = geometry::IsAngleOnArc(sdeg, edeg, a) || AnglesEqual(a, sdeg) || AnglesEqual(a, edeg);
    }
    if (has_foot) {
      foot.z = h;
      at_end = Distance2(foot, end) < Distance2(foot, start);
    } else {
      // Without a foot on the arc, the nearer end is judged flat in view coordinates. The
      // conversion overwrites start and end, so they are read from the segment again afterwards;
      // otherwise a vertex cut would get view coordinates.
      SegmentToViewCoords3D(view(), start.x, start.y, start.z, end.x, end.y, end.z);
      const Point3d q{p.x, p.y, 0};
      at_end = Distance2({end.x, end.y, 0}, q) < Distance2({start.x, start.y, 0}, q);
      SegmentTravelEnds(seg, &start, &end);
    }
    if (mode() == 0) {
      point = at_end ? end : start;
    } else {
      // Where the ray from the centre through the click crosses the arc.
      const double a = geometry::CalcAngleDeg(r.world.x - cx, r.world.y - cy);
      // Only the direction from the centre counts, not the click's distance: with centre (0, 0)
      // and radius 5, a click at (0, 8) has the angle 90 and cuts at (0, 5) if the arc reaches
      // there.
      if (!(geometry::IsAngleOnArc(sdeg, edeg, a) || AnglesEqual(a, sdeg) || AnglesEqual(a, edeg)))
        return false;
      geometry::CalcPointOnCircle(cx, cy, Get(seg, circle::r), a, &point.x, &point.y);
      point.z = h;
    }
  } else {
    if (!has_foot) return false;
    // A flat line's foot takes the line's own z, so that height has no part in choosing the nearer
    // end.
    if (seg->type() != geometry::OBJ_3DLINE) foot.z = start.z;
    // Ties go to the start vertex.
    at_end = Distance2(foot, start) > Distance2(foot, end);
    if (mode() == 0) {
      point = at_end ? end : start;
    } else {
      const double length2 = Distance2(start, end);
      // A segment of no length has no direction to drop a perpendicular on, so it is refused
      // first.
      if (length2 == 0 ||
          !geometry::CalcPerpendicularFoot3D(r.world.x, r.world.y, seg->type() == geometry::OBJ_3DLINE ? r.world.z : start.z,
                                             start.x, start.y, start.z, end.x, end.y, end.z,
                                             &point.x, &point.y, &point.z))
        return false;
      // A foot beyond one end is farther from the other end than the segment is long. On a segment
      // from 0 to 10 a foot at 12 gives 144 > 100 and is refused, while one at 10 passes.
      if (Distance2(point, start) > length2 || Distance2(point, end) > length2) return false;
    }
  }
  const bool closed = (Get(copy.data(), polyline::polyflag) & polyline::kClosed) != 0;
  // Cutting an open polyline at its first or last vertex would leave nothing on one side. A closed
  // one has no such ends.
  if (mode() == 0 && !closed &&
      ((s == segments.front() && !at_end) || (s == segments.back() && at_end)))
    return false;
  cut->segment = s;
  cut->point = point;
  return true;
}

bool CPolyDivide::Divide(CutPoint second) {
  document::COrvaneDoc* doc = document();
  const PrimitiveRecord* head = doc->RecordAt(picked_);
  const bool closed = (Get(head, polyline::polyflag) & polyline::kClosed) != 0;
  // The pieces are built while the old records are still in place, since head points into the
  // document. For an open polyline first_ and second are the same cut.
  const std::vector<RecordRun> pieces = DividePolyline(head, doc->used_count() - picked_, closed,
                                                      first_, second, mode() == 1);
  const int message = mode() == 0 ? kMessageFullVertex : kMessageFullLine;
  int total = 0;
  for (const RecordRun& piece : pieces) total += static_cast<int>(piece.size());
  ErasePicked();
  // Room is asked for before the undo step begins, so a refusal has deleted nothing and the erased
  // polyline just has to be drawn again.
  if (!draw::MakeRoomForRun(doc, total + 1)) {
    RedrawPrimitive(doc, picked_, true);
    EndWithMessage(message);
    return false;
  }
  doc->BeginUndoStep();
  for (int index : {picked_, linked_}) {
    if (index < 0) continue;
    DeleteReplacedPrimitive(doc, index);
  }
  for (const RecordRun& piece : pieces) {
    const int index = doc->AddPrimitive(static_cast<int>(piece.size()), piece.data());
    if (index < 0) {
      // The held polyline has been deleted by now; step_ 0 keeps End from treating it as held.
      step_ = 0;
      EndWithMessage(message);
      return false;
    }
    doc->MarkPrimitiveCreated(index, 1);
    RedrawPrimitive(doc, index, true);
  }
  doc->SetModifiedFlag(true);
  return true;
}

void CPolyDivide::OnPoint(command::CommandView* view) {
  const command::InputRequest& r = request_;
  if (TakeCommonInput(view, r)) return;
  CutPoint cut;
  if (!FindCutPoint(r, &cut)) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  if (this->view()) this->view()->SetLastPoint(cut.point);
  const bool closed =
      (Get(document()->RecordAt(picked_), polyline::polyflag) & polyline::kClosed) != 0;
  if (step_ == 1) {
    first_ = cut;
    if (closed) {
      step_ = 2;
      BeginStep();
      return;
    }
  }
  // On failure Divide has already called EndWithMessage, so the command must not go back to the
  // pick.
  if (!Divide(cut)) return;
  BackToPick(false);
}

}  // namespace commands::edit
