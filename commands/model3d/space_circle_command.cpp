/*
 * Runs the circle command as a cycle: BeginStep posts the request for the current step,
 * UpdateRubberBand previews the figure under the pointer, and OnPoint stores the clicked point or
 * steps back and then posts again. Build makes the circle for the preview, for the test of the
 * side length and for the stored figure, from the same points and options. The bound view and
 * document supply the plane and the unit, so they must be set before Build runs. Once the command
 * has ended, no further step may be posted.
 */
#include "commands/model3d/space_circle_command.h"

#include <cmath>

#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "commands/model3d/space_arc_command.h"
#include "commands/model3d/space_arc_dialogs.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "platform/user_services.h"

namespace commands::model3d {

using draw::PolygonalPick;

CPCircle3D::CPCircle3D()
    : draw::CPolygonalCommand(std::make_unique<draw::CPCircleDlg>(true),
                              std::make_unique<CPCircle3DDlg>(), kSection, true, false) {}

// The numbering is crossed: mode 2 is the circle through three points (type 2), mode 3 the radius
// by a point (type 1). Other modes give -1.
int CPCircle3D::TypeOfMode(int mode) const {
  switch (mode) {
    case 1: return 0;
    case 2: return 2;
    case 3: return 1;
    default: return -1;
  }
}

int CPCircle3D::CheckValues() const {
  // The values are checked as entered, with a unit ratio of 1; Build applies the drawing's unit.
  return draw::CheckPolygonalCircleValues(values_.type, values_.radius, values_.Plan(1.0),
                                          values_.squeeze != 0, values_.ratio);
}

void CPCircle3D::OnSettingsRead() {
  // The detail part is never shown: its switches do not carry over a start.
  values_.circumscribe = 0;
  values_.rotate = 0;
  values_.squeeze = 0;
  values_.detail = 0;
}

// With a switch off, its stored value is ignored in favour of a ratio of 1 or a rotation of 0. The
// turn added by Ctrl clicks starts again from 0.
void CPCircle3D::OnOptionsApplied() {
  shape_.vertical_ratio = values_.squeeze ? values_.ratio : 1.0;
  shape_.rotation = values_.rotate ? values_.rotation : 0.0;
  ctrl_turn_ = 0;
}

draw::Measure CPCircle3D::MeasureOfPick(PolygonalPick pick) const { return SpaceMeasureOf(pick); }

bool CPCircle3D::MeasuredValue(PolygonalPick pick, int result, command::CommandView* view,
                               double* value) const {
  return TakeSpaceMeasure(pick, result, view ? view : view_, doc_, value);
}

void CPCircle3D::TakeMeasured(PolygonalPick pick, int result, command::CommandView* view) {
  double value = 0;
  // A measurement that fails leaves both the value and its switch as they were.
  if (pick == PolygonalPick::kRatio && TakePickedRatio(result, &value))
    draw::PutMeasuredValue(value, &values_.ratio, &values_.squeeze);
  else if (pick == PolygonalPick::kRotation && TakePickedTurn(result, view ? view : view_, &value))
    draw::PutMeasuredValue(value, &values_.rotation, &values_.rotate);
}

// ----- Steps

void CPCircle3D::BeginStep() {
  draw::StepRow row;
  row.input_kind = command::kKindPoint3D;
  bool preview = false;
  switch (values_.type) {
    case 0:
      // This type has a single step, so a step left over from another type is dropped.
      step_ = 0;
      row.prompt = kPromptCentre;
      row.ctrl_accepts_unsnapped = true;
      preview = true;
      break;
    case 1:
      row.prompt = step_ == 0 ? kPromptCentre : kPromptOnCircle;
      preview = step_ == 1;
      break;
    default:
      static constexpr int kPrompts[3] = {kPromptFirst, kPromptSecond, kPromptThird};
      row.prompt = kPrompts[step_ >= 0 && step_ <= 2 ? step_ : 0];
      preview = step_ == 2;
      break;
  }
  // From the second point on, the rubber band starts at first_ and the points have to come from
  // the same document.
  if (values_.type != 0 && step_ >= 1) {
    row.only_this_document = true;
    row.anchor3d = first_;
    row.shape = step_ == 2 ? kShapeTwoLines3D : command::kShapeLine3D;
  }
  ClearPreview();
  Post(row, preview);
  // The row carries just the first anchor, so the second is written into the request after Post
  // has set it up.
  if (values_.type != 0 && step_ == 2) request_.second_anchor3d = second_;
}

SpaceCircle CPCircle3D::Build() const {
  const double unit = draw::UnitRatio(doc_);
  SpaceCircleInput input;
  input.type = values_.type;
  input.first = first_;
  input.second = second_;
  input.third = third_;
  input.fixed_radius = values_.radius * unit;
  input.shape = shape_;
  // The figure turns with the drafter, and the fixed radius's by Ctrl clicks.
  double turn = (view_ && view_->DrafterOn() ? view_->DrafterAngle() : 0.0) +
                (values_.type == 0 ? ctrl_turn_ : 0.0);
  input.shape.rotation += geometry::NormalizeAngleDeg(&turn);
  return BuildSpaceCircle(Plane(), input, values_.Plan(unit));
}

void CPCircle3D::BuildPreview() {
  // Clearing comes first, so values or points that give no circle show nothing rather than the
  // previous figure.
  ClearPreview();
  if (CheckValues() != 0) return;
  const SpaceCircle circle = Build();
  if (circle.status != SpaceCircle::kOk) return;
  SetSpacePreview(doc_, circle.vertices, &preview_);
}

void CPCircle3D::UpdateRubberBand() {
  // Without rubber records the current step has no preview. Otherwise the pointer stands in for
  // the point still being asked, and the click later overwrites it.
  if (!request_.rubber_records) return;
  const Point3d p = request_.world;
  if (values_.type == 0) {
    // Each click may place a circle in any drawing: the preview follows
    // the pointer into other drawings' views, with their scale and
    // attributes.
    draw::FollowCursorView(&view_, &doc_);
    first_ = p;
  } else if (values_.type == 1 && step_ == 1) {
    second_ = p;
  } else if (values_.type == 2 && step_ == 2) {
    third_ = p;
  } else {
    return;
  }
  BuildPreview();
  RepostPreview();
}

void CPCircle3D::OnPoint(command::CommandView* view) {
  // Stepping back with Ctrl on a fixed radius changes the turn with the opposite flag to a Ctrl
  // click's. Otherwise the first step leaves through BackFromFirstStep and posts nothing more,
  // while a later step gives up one point.
  if (draw::StepsBack(request_)) {
    if (values_.type == 0 && draw::CtrlHeld(request_)) {
      first_ = request_.world;
      ctrl_turn_ = draw::TurnByCtrl(ctrl_turn_, true);
    } else if (step_ == 0) {
      draw::BackFromFirstStep(*this, true);
      return;
    } else {
      --step_;
    }
    BeginStep();
    return;
  }
  const Point3d p = request_.world;
  if (view && request_.button == 1) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
      platform::ErrorBeep();
    } else if (!OnLeftClick(view, p, draw::CtrlHeld(request_))) {
      return;
    }
  }
  BeginStep();
}

// A refused point returns true with step_ unchanged, so the caller's BeginStep asks for the same
// point again.
bool CPCircle3D::OnLeftClick(command::CommandView* view, Point3d p, bool ctrl) {
  if (values_.type == 0) {
    if (ctrl) {
      // The turn, not a figure.
      first_ = p;
      ctrl_turn_ = draw::TurnByCtrl(ctrl_turn_, false);
      return true;
    }
    first_ = p;
    // Must precede MakeCircle, since Build reads the view and document bound here.
    BindView(view);
    return MakeCircle();
  }
  if (step_ == 0) {
    first_ = p;
    BindView(view);
    step_ = 1;
    return true;
  }
  const PlaneMap plane = Plane();
  const Point3d w1 = plane.ToPlane(first_), wp = plane.ToPlane(p);
  if (step_ == 1) {
    if (SameInSpace(w1, wp)) {
      draw::RefuseWithMessage(values_.type == 1 ? kMessageCentre : kMessageSamePoints);
      return true;
    }
    second_ = p;
    if (values_.type == 2) {
      step_ = 2;
      return true;
    }
  } else {
    // Points on one line in the plane span no circle there, even when their
    // heights differ.
    const Point3d w2 = plane.ToPlane(second_);
    if (draw::OnOneLine({w1.x, w1.y}, {w2.x, w2.y}, {wp.x, wp.y})) {
      draw::RefuseWithMessage(kMessageNoCircle);
      return true;
    }
    third_ = p;
  }
  // MakeCircle would beep for this too, but step_ would then go back to 0 and the earlier points
  // would be lost. Values that fail the check skip this trial and are left to OptionsHold in
  // MakeCircle.
  if (CheckValues() == 0 && Build().status == SpaceCircle::kSideTooLong) {
    platform::ErrorBeep();  // the side does not fit: the point is asked again
    return true;
  }
  if (!MakeCircle()) return false;
  step_ = 0;
  return true;
}

// Returns true even when nothing was stored, because only a full drawing ends the command.
bool CPCircle3D::MakeCircle() {
  if (!OptionsHold()) return true;
  const SpaceCircle circle = Build();
  switch (circle.status) {
    case SpaceCircle::kSideTooLong:
      platform::ErrorBeep();
      return true;
    case SpaceCircle::kTooManySides:
      draw::RefuseWithMessage(kMessageTooMany);
      return true;
    case SpaceCircle::kOk:
      return StoreSpaceChain(*this, doc_, &values_, circle.vertices, true, kMessageFull);
    default:
      return true;  // nothing to add: the next circle
  }
}

}  // namespace commands::model3d
