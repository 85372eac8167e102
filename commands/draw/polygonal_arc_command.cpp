/*
 * Draws an arc as a chain of straight sides from three clicks. Their meaning depends on the type:
 * start, end and a point on the arc, or else centre, start and end. step_ says which click is
 * awaited, and first_, second_ and third_ collect the points. The preview and the stored figure
 * both come from Build, which also takes tracker_, the record of the turning direction kept from
 * one pointer move to the next.
 */
#include "commands/draw/polygonal_arc_command.h"

#include <cmath>

#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/curve_points.h"
#include "platform/user_services.h"

namespace commands::draw {

using command::Point2d;

CPArc::CPArc()
    : CPolygonalCommand(std::make_unique<CPArcDlg>(), std::make_unique<CPArcOptionDlg>(),
                        kSection, false) {}

// Modes other than 1 and 2 name no type and give -1.
int CPArc::TypeOfMode(int mode) const {
  switch (mode) {
    case 1: return kArcThreePoints;
    case 2: return kArcRadiusByPoint;
    default: return -1;
  }
}

int CPArc::CheckValues() const {
  // A ratio of 1 leaves the plan in entered units, the same as the radius beside it; Build scales
  // both to drawing units.
  return CheckPolygonalArcValues(values_.type, values_.radius, values_.Plan(1.0));
}

// ----- Steps

void CPArc::BeginStep() {
  StepRow row;
  const bool three_points = values_.type == kArcThreePoints;
  static constexpr int kCentredPrompts[3] = {kPromptCentre, kPromptStart, kPromptEnd};
  static constexpr int kThreePointPrompts[3] = {kPromptStart, kPromptEnd, kPromptPass};
  // Keeps the index inside the three-entry prompt tables; any other step counts as the first.
  const int step = step_ >= 0 && step_ <= 2 ? step_ : 0;
  row.prompt = three_points ? kThreePointPrompts[step] : kCentredPrompts[step];
  if (step >= 1) {
    row.only_this_document = true;
    row.anchor = first_;
    row.shape = command::kShapeLine2D;
  }
  if (step == 2) {
    // Both ends are known by now, so a line runs from each of them to the pointer.
    if (three_points) {
      row.shape = command::kShapeTwoLines2D;
      row.second_anchor = second_;
    } else {
      // The direction starts as if the pointer had come from clockwise of
      // the start; typed relative points refer to the centre.
      tracker_ = ArcDirectionTracker::Begin(first_, second_);
      if (view_) view_->SetLastPoint({first_.x, first_.y, 0.0});
    }
  }
  ClearPreview();
  Post(row, step == 2);
}

PolygonalArc CPArc::Build() {
  PolygonalArcInput input;
  input.type = values_.type;
  input.first = first_;
  input.second = second_;
  input.third = third_;
  input.fixed_radius = values_.radius * UnitRatio(doc_);
  // The tracker goes in by address and follows the pointer, so a call to Build is not a plain
  // read: third_ must be set first, and each call counts as a move.
  return BuildPolygonalArc(input, values_.Plan(UnitRatio(doc_)), &tracker_);
}

void CPArc::BuildPreview() {
  ClearPreview();
  if (CheckValues() != 0) return;
  const PolygonalArc arc = Build();
  if (arc.status != PolygonalArc::kOk) return;
  // With this many sides a true arc through the vertices stands in for the separate lines.
  if (arc.sides.count >= kTrueCurvePreviewSides) {
    // The curve is given counter-clockwise, so a clockwise arc swaps its ends: one from 90 down to
    // 0 is shown as 0 to 90.
    const double start = arc.counter_clockwise ? arc.start : arc.end;
    const double end = arc.counter_clockwise ? arc.end : arc.start;
    SetPreviewCurve(geometry::OBJ_ARC, arc.centre, arc.vertex_radius, start, end);
    return;
  }
  SetPreviewSides(ChainVertices(arc.segments));
}

void CPArc::UpdateRubberBand() {
  if (!request_.rubber_records || step_ != 2) return;
  third_ = {request_.world.x, request_.world.y};
  BuildPreview();
  // Posted again because the records are rebuilt, and their number can change, with each move.
  RepostPreview();
}

void CPArc::OnPoint(command::CommandView* view) {
  if (StepsBack(request_)) {
    if (step_ == 0) {
      BackFromFirstStep(*this, true);
      return;
    }
    --step_;
    BeginStep();
    return;
  }
  const Point2d p{request_.world.x, request_.world.y};
  if (view && request_.button == 1) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
      platform::ErrorBeep();
    } else if (step_ >= 1 && RefusedFromOtherDrawing(view, doc_)) {
      // Asked again below.
    } else {
      // False means the drawing could not take the figure, so no further step is posted.
      if (!OnLeftClick(view, p)) return;
    }
  }
  // Accepted and refused clicks both end here; step_ alone decides what is asked next.
  BeginStep();
}

// True means carry on at whatever step_ now says, even after a refusal, which leaves step_ alone
// so the same point is asked again.
bool CPArc::OnLeftClick(command::CommandView* view, Point2d p) {
  const bool centred = values_.type != kArcThreePoints;
  switch (step_) {
    case 0:
      first_ = p;
      BindView(view);
      step_ = 1;
      return true;
    case 1:
      if (SamePoint(p, first_)) {
        RefuseWithMessage(centred ? kMessageCentre : kMessageSameEnds);
        return true;
      }
      // A side is a chord and must be shorter than the diameter: length 100 needs a radius above
      // 50, and exactly 50 is refused. The length is scaled because the points are in drawing
      // units.
      if (centred && values_.type == kArcRadiusByPoint &&
          values_.plan == PolygonalPlan::kByLength &&
          !(2 * PointDistance(first_, p) > values_.length * UnitRatio(doc_))) {
        platform::ErrorBeep();
        return true;
      }
      second_ = p;
      step_ = 2;
      return true;
    default:
      break;
  }
  if (centred) {
    if (SamePoint(p, first_)) {
      RefuseWithMessage(kMessageCentre);
      return true;
    }
    // Start and end in the same direction from the centre leave no sweep. With centre (0, 0),
    // start (10, 0) and end (25, 0), both angles are 0.
    if (geometry::AnglesEqual(geometry::CalcAngleDeg(second_.x - first_.x, second_.y - first_.y),
                              geometry::CalcAngleDeg(p.x - first_.x, p.y - first_.y))) {
      RefuseWithMessage(kMessageSameEnds);
      return true;
    }
  } else if (OnOneLine(first_, second_, p)) {
    // No circle passes through three points on one line.
    RefuseWithMessage(kMessageNoArc);
    return true;
  }
  third_ = p;
  // If the options no longer hold, the points are dropped and the arc starts over.
  if (!OptionsHold()) {
    step_ = 0;
    return true;
  }
  // The direction takes the entered end point as one more pointer move.
  const PolygonalArc arc = Build();
  // step_ stays at 2, so the first two points are kept.
  if (arc.status == PolygonalArc::kSideTooLong) {
    platform::ErrorBeep();  // the point is asked again
    return true;
  }
  if (!MakeArc(arc)) return false;
  step_ = 0;
  return true;
}

// False comes only from a failed StoreFigure. Too many sides, or any other status without a
// figure, returns true, and the caller goes on to the next arc.
bool CPArc::MakeArc(const PolygonalArc& arc) {
  switch (arc.status) {
    case PolygonalArc::kTooManySides:
      RefuseWithMessage(kMessageTooMany);
      return true;
    case PolygonalArc::kOk:
      return StoreFigure(ChainVertices(arc.segments), false, kMessageFull);
    default:
      return true;  // nothing to add: the next arc
  }
}

}  // namespace commands::draw
