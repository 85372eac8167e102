/*
 * Builds closed chains of straight sides from one, two or three clicked points, depending on the
 * type. BeginStep posts the prompt of the current step, OnPoint takes the click and posts again,
 * and between clicks UpdateRubberBand writes the pointer into the point that the step still lacks.
 * Preview and stored figure both get centre, radius, sides and turn from BuildFigure, which relies
 * on the entered points, the bound view and document, and the shape that OnOptionsApplied
 * prepared. A refused click keeps the step, while a finished figure leads back to the first one.
 */
#include "commands/draw/polygonal_circle_command.h"

#include <cmath>

#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "platform/user_services.h"
#include "command/drawing_pixel.h"

namespace commands::draw {

using command::Point2d;

CPCircle::CPCircle()
    : CPolygonalCommand(std::make_unique<CPCircleDlg>(), std::make_unique<CPCircleOptionDlg>(),
                        kSection, true) {}

// Modes and types are numbered differently: mode 2 is the three-point type 2, and mode 3 is type
// 1, centre and point. With -1 the chooser comes first.
int CPCircle::TypeOfMode(int mode) const {
  switch (mode) {
    case 1: return 0;
    case 2: return 2;
    case 3: return 1;
    default: return -1;
  }
}

int CPCircle::CheckValues() const {
  return CheckPolygonalCircleValues(values_.type, values_.radius, values_.Plan(1.0),
                                    values_.squeeze != 0, values_.ratio);
}

// An unticked squeeze or rotation counts as 1 or 0 while its value stays in the options. The Ctrl
// turn starts afresh with each confirmed dialog.
void CPCircle::OnOptionsApplied() {
  shape_.vertical_ratio = values_.squeeze ? values_.ratio : 1.0;
  shape_.rotation = values_.rotate ? values_.rotation : 0.0;
  ctrl_turn_ = 0;
}

void CPCircle::TakeMeasured(PolygonalPick pick, int result, command::CommandView* view) {
  if (result != 1) return;
  double value = 0;
  if (pick == PolygonalPick::kRatio) {
    // Points at no distance from the base give the plain ratio.
    if (!TakeMeasurement(result, Measure::kRatio, doc_, &value)) value = 1.0;
    PutMeasuredValue(value, &values_.ratio, &values_.squeeze);
  } else if (pick == PolygonalPick::kRotation &&
             TakeMeasurement(result, Measure::kDirectionAngle, doc_, &value)) {
    // Measured in the drafter's frame when the drafter is on.
    value -= DrafterAngle(view);
    // BuildFigure adds the drafter angle again, so a direction of 50 measured with the drafter at
    // 30 is kept as 20 and drawn at 50.
    geometry::NormalizeAngleDeg(&value);
    if (value == 360) value = 0;
    PutMeasuredValue(value, &values_.rotation, &values_.rotate);
  }
}

double CPCircle::DrafterAngle(command::CommandView* view) const {
  if (!view) view = view_;
  return view && view->DrafterOn() ? view->DrafterAngle() : 0.0;
}

// ----- Steps

void CPCircle::BeginStep() {
  StepRow row;
  bool preview = false;
  switch (values_.type) {
    case 0:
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
  if (values_.type != 0 && step_ >= 1) {
    row.only_this_document = true;
    row.anchor = first_;
    row.shape = command::kShapeLine2D;
    if (step_ == 2) {
      row.shape = command::kShapeTwoLines2D;
      row.second_anchor = second_;
    }
  }
  // The posted row points at the preview records, so the last figure has to go before Post; the
  // pointer's next move builds the new one.
  ClearPreview();
  Post(row, preview);
}

bool CPCircle::BuildFigure(Figure* f) const {
  const double unit = UnitRatio(doc_);
  const PolygonalPlan plan = values_.Plan(unit);
  if (values_.type == 0) {
    f->centre = first_;
    // The typed radius needs the same unit ratio as the side length in the plan; a radius from
    // points is in drawing units already.
    f->radius = values_.radius * unit;
  } else if (!PolygonalCircleOfPoints(values_.type, first_, second_, third_, &f->centre,
                                      &f->radius)) {
    return false;
  }
  if (!std::isfinite(f->radius) || !(f->radius > 0)) return false;
  // A side is a chord and must be shorter than the diameter: with radius 500 a side of 1000 is
  // refused, one of 999 passes.
  if (plan.plan == PolygonalPlan::kByLength && !(2 * f->radius > plan.side_length)) return false;
  f->sides = CircleSideCount(plan, f->radius);
  // The sides are counted on the given radius first. Then the vertices move outwards so that the
  // middles of the sides touch that circle: radius 100 with a side angle of 90 degrees gives 100 /
  // cos 45, about 141.4.
  if (plan.circumscribe) {
    const double c = std::cos(f->sides.side_angle * geometry::kDegToRad / 2);
    if (c != 0) f->radius /= c;
  }
  f->shape = shape_;
  double turn = DrafterAngle() + (values_.type == 0 ? ctrl_turn_ : 0.0);
  f->shape.rotation += geometry::NormalizeAngleDeg(&turn);
  return true;
}

void CPCircle::BuildPreview() {
  ClearPreview();
  Figure f;
  if (CheckValues() != 0 || !BuildFigure(&f) || f.sides.too_many() || f.sides.count <= 0) return;
  // With this many sides one circle record replaces the lines, but a squeezed figure is no circle
  // and keeps its sides.
  if (f.sides.count >= kTrueCurvePreviewSides && f.shape.vertical_ratio == 1.0) {
    SetPreviewCurve(geometry::OBJ_CIRCLE, f.centre, f.radius, 0, 360);
    return;
  }
  SetPreviewSides(ChainVertices(PolygonSides(f.centre, f.radius, f.sides, f.shape)));
}

void CPCircle::UpdateRubberBand() {
  if (!request_.rubber_records) return;
  const Point2d p{request_.world.x, request_.world.y};
  if (values_.type == 0) {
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

Point2d CPCircle::PointerPoint() const {
  if (!view_) return {request_.world.x, request_.world.y};
  const command::Point2d p = command::DrawingPointAtPixel(*view_, request_.cursor.x, request_.cursor.y);
  return {p.x, p.y};
}

void CPCircle::OnPoint(command::CommandView* view) {
  if (StepsBack(request_)) {
    if (values_.type == 0 && CtrlHeld(request_)) {
      first_ = PointerPoint();
      ctrl_turn_ = TurnByCtrl(ctrl_turn_, true);
    } else if (step_ == 0) {
      BackFromFirstStep(*this, true);
      return;
    } else {
      --step_;
    }
    BeginStep();
    return;
  }
  const Point2d p{request_.world.x, request_.world.y};
  if (view && request_.button == 1) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
      platform::ErrorBeep();
    } else if (values_.type != 0 && step_ >= 1 && RefusedFromOtherDrawing(view, doc_)) {
      // Asked again below.
    } else if (!OnLeftClick(view, p, CtrlHeld(request_))) {
      return;
    }
  }
  BeginStep();
}

bool CPCircle::OnLeftClick(command::CommandView* view, Point2d p, bool ctrl) {
  if (values_.type == 0) {
    if (ctrl) {
      // The turn, not a figure.
      first_ = PointerPoint();
      ctrl_turn_ = TurnByCtrl(ctrl_turn_, false);
      return true;
    }
    first_ = p;
    // Comes before MakeCircle, because BuildFigure takes the unit from the document and the
    // drafter angle from the view.
    BindView(view);
    return MakeCircle();
  }
  if (step_ == 0) {
    first_ = p;
    BindView(view);
    step_ = 1;
    return true;
  }
  if (step_ == 1) {
    if (SamePoint(p, first_)) {
      RefuseWithMessage(values_.type == 1 ? kMessageCentre : kMessageSamePoints);
      return true;
    }
    second_ = p;
    if (values_.type == 2) {
      step_ = 2;
      return true;
    }
  } else {
    if (OnOneLine(first_, second_, p)) {
      RefuseWithMessage(kMessageNoCircle);
      return true;
    }
    third_ = p;
  }
  Figure f;
  // Two failures part here. A figure that cannot be built keeps the step and its earlier points;
  // options that do not hold go on to MakeCircle, which shows their message, and the entry then
  // restarts at the first point.
  if (CheckValues() == 0 && !BuildFigure(&f)) {
    platform::ErrorBeep();  // the side does not fit: the point is asked again
    return true;
  }
  if (!MakeCircle()) return false;
  step_ = 0;
  return true;
}

bool CPCircle::MakeCircle() {
  if (!OptionsHold()) return true;
  Figure f;
  if (!BuildFigure(&f)) {
    platform::ErrorBeep();
    return true;
  }
  if (f.sides.too_many()) {
    RefuseWithMessage(kMessageTooMany);
    return true;
  }
  return StoreFigure(ChainVertices(PolygonSides(f.centre, f.radius, f.sides, f.shape)), true,
                     kMessageFull);
}

}  // namespace commands::draw
