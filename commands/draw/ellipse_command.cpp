/*
 * Runs the ellipse command as a small state machine. States 0 to 2 collect the points of the
 * ellipse, and in arc mode states 4 and 5 take the arc's start and end; 3 is not used. BeginStep
 * posts the request for the current state, UpdateRubberBand reshapes the preview as the cursor
 * moves, and OnPoint handles the answer and calls BeginStep again. Whatever the type, the steps
 * end in the same members: centre_, a_, b_ and rotation_ in drawing units, from which both the
 * preview and the stored figure are made. The dialogs only fill the settings, which PlaceFixed
 * turns into those members.
 */
#include "commands/draw/ellipse_command.h"

#include <cmath>
#include <vector>

#include "command/command_view.h"
#include "commands/draw/tangent_geometry.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/curve_points.h"
#include "platform/messages.h"
#include "platform/user_services.h"
#include "command/drawing_pixel.h"

namespace commands::draw {

namespace {

using command::Point2d;

constexpr double kDegree = 0.017453292519943295;

// Turns a vector counter-clockwise about the origin. A zero angle returns the vector as it is,
// free of rounding.
Point2d Turn(Point2d v, double degrees) {
  if (degrees == 0) return v;
  const double c = std::cos(degrees * kDegree), s = std::sin(degrees * kDegree);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The quarter (0..3) of an angle difference brought into 0..360.
int Quarter(double difference) {
  geometry::NormalizeAngleDeg(&difference);
  // The remainder folds a difference of exactly 360 back to quarter 0. A difference of -10 becomes
  // 350 and gives quarter 3.
  return static_cast<int>(difference / 90.0) % 4;
}

}  // namespace

CEllipse::CEllipse()
    : chooser_(std::make_unique<CEllipseTypeDlg>()), fixed_(std::make_unique<CEllipseFixedDlg>()) {}
CEllipse::~CEllipse() = default;

// Built afresh on each call with the addresses of the members, and used both to read and to write
// the section, so a setting added here is loaded and saved alike. Origin 4 is the centre of the
// bounding box.
std::vector<SettingBinding> CEllipse::Settings() {
  return {{"Type", &type_, 0},
          {"XRadius", &x_radius_, 0},
          {"YRadius", &y_radius_, 0},
          {"XRIncrement", &x_radius_step_, 1.0},
          {"YRIncrement", &y_radius_step_, 1.0},
          {"XOffset", &x_offset_, 0},
          {"YOffset", &y_offset_, 0},
          {"XOffsetInc", &x_step_, 1.0},
          {"YOffsetInc", &y_step_, 1.0},
          {"XCheck", &x_on_, 0},
          {"YCheck", &y_on_, 0},
          {"Origin", &origin_, 4},
          {"Rotate", &rotate_, 0},
          {"RotateInc", &rotate_step_, 1.0}};
}

// ----- Pure geometry

Point2d CEllipse::CalcBaseOffset(const EllipsePlacement& p, double angle, double unit_ratio,
                                 double drafter_angle) {
  // The code splits into column and row: 0 is column 0, row 0, and 5 is column 2, row 1. Column 0
  // moves the centre by +a, column 2 by -a, and column 1 leaves it; rows do the same with b. With
  // origin 0, radii 5 and 3, ratio 1 and no offsets or drafter, the centre lies at (5, 3) from the
  // base point, or at (-3, 5) when `angle` is 90.
  const int origin = p.origin >= 0 && p.origin <= 8 ? p.origin : 4;
  const int column = origin % 3, row = origin / 3;
  const double a = p.x_radius * unit_ratio, b = p.y_radius * unit_ratio;
  const Point2d parts[4] = {{column == 0 ? a : column == 2 ? -a : 0, 0},
                            {0, row == 0 ? b : row == 2 ? -b : 0},
                            {p.x_on ? p.x_offset * unit_ratio : 0, 0},
                            {0, p.y_on ? p.y_offset * unit_ratio : 0}};
  Point2d offset;
  for (const Point2d& part : parts) {
    const Point2d w = Turn(part, drafter_angle);
    offset.x += w.x;
    offset.y += w.y;
  }
  return Turn(offset, angle);
}

// Moves P3 into the frame of the axis, u along it and v across it, and solves u²/a² + v²/b² = 1
// for b. For the axis (0,0)-(10,0) and P3 (8,4), a is 5, u is 3 and v is 4, so b = 5 * 4 / sqrt(25
// - 9) = 5. On false *b is left untouched.
bool CEllipse::CalcThirdPointRadius(double x1, double y1, double x2, double y2, double x3,
                                    double y3, double* b) {
  const double r = std::atan2(y2 - y1, x2 - x1);
  const double mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
  const double a = std::hypot(x2 - x1, y2 - y1) / 2;
  const double dx = x3 - mx, dy = y3 - my;
  const double u = dx * std::cos(r) + dy * std::sin(r);
  const double v = -dx * std::sin(r) + dy * std::cos(r);
  // This also catches axis ends that coincide, where a is 0, and keeps the root below from being
  // zero or imaginary.
  if (std::fabs(u) >= std::fabs(a)) return false;
  const double result = std::fabs(a * v / std::sqrt(a * a - u * u));
  if (!std::isfinite(result)) return false;
  *b = result;
  return true;
}

// The start click and the end both pass through here, so CalcArcEnd compares angles of the same
// measure.
double CEllipse::CalcArcAngle(Point2d centre, double a, double b, double rotation, Point2d point) {
  const double direction = geometry::CalcAngleDeg(point.x - centre.x, point.y - centre.y);
  return geometry::ConvertEllipseAngleRotated(a, b, rotation, direction, 0, 0);
}

void CEllipse::CalcArcEnd(Point2d centre, double a, double b, double rotation, double start,
                          Point2d point, ArcEndTracking* tracking, double* arc_start,
                          double* arc_end) {
  // A crossing of the start is seen as a jump between quarter 0 and quarter 3, both measured from
  // the start. With start 30 and last end 40, a new end of 20 goes from quarter 0 to 3, so the arc
  // is given as 20 to 30. Moving on to 35 goes from 3 to 0 and gives 30 to 35 again. Other quarter
  // changes keep the direction, so a long sweep past the far side does not flip the arc.
  const double e = CalcArcAngle(centre, a, b, rotation, point);
  const int before = Quarter(tracking->last_end - start);
  const int now = Quarter(e - start);
  if ((before == 0 && now == 3) || tracking->reversed) tracking->reversed = 1;
  if ((before == 3 && now == 0)) tracking->reversed = 0;
  if (tracking->reversed) {
    *arc_start = e;
    *arc_end = start;
  } else {
    *arc_start = start;
    *arc_end = e;
  }
  // Must be stored after the quarters are taken. Calling again with the same point then finds no
  // crossing, so the click gives the arc that the last move showed.
  tracking->last_end = e;
}

// ----- Start and dialogs

int CEllipse::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  if (!StartWithSettings(*this, view, document, mode, kSection, Settings())) return 0;
  // The values come from the stored section and may be out of range, so they are checked before
  // anything uses them.
  if (type_ < 0 || type_ > 2) type_ = 0;
  if (origin_ < 0 || origin_ > 8) origin_ = 4;
  state_ = 0;
  view_ = view;
  doc_ = document;
  start_mode_ = mode;
  tracking_ = {};
  pick_ = EllipsePick::kNone;
  extra_rotation_ = 0;
  // The last digit chooses the way of input and the tens choose arcs: 12 starts type 2 in arc
  // mode. Modes 1 to 3 override the type read from the settings; others keep it.
  switch (mode % 10) {
    case 1:
      fixed_dialog_on_ = 1;
      type_ = 0;
      if (!no_dialog()) {
        RequestOptionDialog();
      } else if (x_radius_ > 0 && y_radius_ > 0) {
        // Without the dialog the radii can only come from the settings, so the command goes on
        // only when both are positive.
        BeginStep();
      } else {
        platform::ShowMessage(kMessageRadius, platform::kMbOk);
        End();
      }
      return 0;
    case 2:
      type_ = 2;
      BeginStep();
      return 0;
    case 3:
      type_ = 1;
      BeginStep();
      return 0;
    default:
      fixed_dialog_on_ = 0;
      DialogOrBegin(*this, [this] { BeginStep(); });
      return 0;
  }
}

int CEllipse::ShowOptionDialog() {
  if (fixed_dialog_on_) {
    CEllipseFixedDlg& d = *fixed_;
    d.origin_code = origin_;
    d.x_radius = x_radius_;
    d.y_radius = y_radius_;
    d.x_offset = x_offset_;
    d.y_offset = y_offset_;
    d.x_on = x_on_;
    d.y_on = y_on_;
    d.rotate = rotate_;
    d.x_radius_step = x_radius_step_;
    d.y_radius_step = y_radius_step_;
    d.rotate_step = rotate_step_;
    d.x_step = x_step_;
    d.y_step = y_step_;
    // Cleared so that a pick from an earlier showing is not taken for a new one on closing.
    d.pick = EllipsePick::kNone;
    ShowCommandDialog(*this, d);
    if (arc_mode()) d.SetCaption(platform::MessageText(kCaptionArcFixed));
    return 0;
  }
  chooser_->choice = type_;
  ShowCommandDialog(*this, *chooser_);
  if (arc_mode()) chooser_->SetCaption(platform::MessageText(kCaptionArc));
  return 0;
}

int CEllipse::OptionDialogClosed(int result) {
  state_ = 0;
  if (!DialogConfirmed(*this, result)) return 0;
  if (fixed_dialog_on_) {
    const CEllipseFixedDlg& d = *fixed_;
    x_radius_ = d.x_radius;
    y_radius_ = d.y_radius;
    x_radius_step_ = d.x_radius_step;
    y_radius_step_ = d.y_radius_step;
    x_offset_ = d.x_offset;
    y_offset_ = d.y_offset;
    x_step_ = d.x_step;
    y_step_ = d.y_step;
    x_on_ = d.x_on;
    y_on_ = d.y_on;
    origin_ = d.origin_code >= 0 && d.origin_code <= 8 ? d.origin_code : 4;
    rotate_ = d.rotate;
    rotate_step_ = d.rotate_step;
    rotation_ = rotate_;
    type_ = 0;
  } else {
    type_ = chooser_->choice >= 0 && chooser_->choice <= 2 ? chooser_->choice : 0;
  }
  // Saved before the pick is looked at, so the values entered in the dialog survive a measurement.
  SaveSettings(kSection, Settings());
  pick_ = fixed_dialog_on_ ? fixed_->pick : EllipsePick::kNone;
  fixed_->pick = EllipsePick::kNone;
  if (pick_ != EllipsePick::kNone) {
    RequestMeasure(*this, pick_ == EllipsePick::kRotate ? Measure::kDirectionAngle
                                                        : Measure::kDistance);
    return 0;
  }
  // The chooser's answer for type 0 is not enough to begin, as the radii are still needed. It
  // falls through to the fixed-radius dialog, whose OK then comes back here with fixed_dialog_on_
  // set.
  if (fixed_dialog_on_ || type_ != 0) {
    extra_rotation_ = 0;
    BeginStep();
    return 0;
  }
  fixed_dialog_on_ = 1;
  RequestOptionDialog();
  return 0;
}

void CEllipse::OnInputDone(int result, command::CommandView*) {
  const Measure what = pick_ == EllipsePick::kRotate ? Measure::kDirectionAngle : Measure::kDistance;
  double value = 0;
  if (pick_ != EllipsePick::kNone && TakeMeasurement(result, what, doc_, &value)) {
    switch (pick_) {
      case EllipsePick::kXRadius: x_radius_ = value; break;
      case EllipsePick::kYRadius: y_radius_ = value; break;
      case EllipsePick::kXOffset: PutMeasuredValue(value, &x_offset_, &x_on_); break;
      case EllipsePick::kYOffset: PutMeasuredValue(value, &y_offset_, &y_on_); break;
      case EllipsePick::kRotate:
        // Measured in the drafter's frame when the drafter is on.
        rotate_ = value - DrafterAngle();
        break;
      case EllipsePick::kNone: break;
    }
  }
  // The dialog comes back whether or not a value was measured; ShowOptionDialog fills it from the
  // members, including a new value.
  pick_ = EllipsePick::kNone;
  RequestOptionDialog();
}

// ----- Steps

EllipsePlacement CEllipse::Placement() const {
  return {x_radius_, y_radius_, origin_, x_on_, y_on_, x_offset_, y_offset_};
}

double CEllipse::DrafterAngle() const {
  return view_ && view_->DrafterOn() ? view_->DrafterAngle() : 0.0;
}

void CEllipse::PlaceFixed() {
  rotation_ = extra_rotation_ + rotate_;
  const Point2d offset = CalcBaseOffset(Placement(), rotation_, UnitRatio(doc_), DrafterAngle());
  // Added only after the offset is computed, because CalcBaseOffset turns the offset by the
  // drafter angle itself. With 30 of rotation and a drafter at 20, both the offset and the ellipse
  // are turned by 50; adding it earlier would turn the offset by 70.
  rotation_ += DrafterAngle();
  centre_ = {reference_.x + offset.x, reference_.y + offset.y};
  const double s = UnitRatio(doc_);
  a_ = x_radius_ * s;
  b_ = y_radius_ * s;
}

void CEllipse::BuildPreview() {
  for (auto& r : preview_) r.Clear();
  const bool arc = state_ >= 4;
  // At state 4 the arc record spans 0 to 360, so the whole ellipse is seen while its start is
  // chosen.
  const double start = state_ == 5 ? arc_start_ : 0, end = state_ == 5 ? arc_end_ : 360;
  if (doc_) {
    if (arc) {
      doc_->MakeEllipticArc(preview_, centre_.x, centre_.y, a_, b_, rotation_, start, end, 0, 0);
    } else {
      doc_->MakeEllipse(preview_, centre_.x, centre_.y, a_, b_, rotation_, 0, 0);
    }
  }
  // Type, length and geometry are written from the members here as well, so the preview has its
  // shape even without a drawing to make the records.
  preview_[0].set_type(arc ? geometry::OBJ_EARC : geometry::OBJ_ELLIPSE);
  preview_[0].set_nrec(2);
  preview_[1].set_type(geometry::CMARK);
  namespace f = geometry::fields::ellipse;
  Set(preview_, f::x, centre_.x);
  Set(preview_, f::y, centre_.y);
  Set(preview_, f::xr, a_);
  Set(preview_, f::yr, b_);
  Set(preview_, f::rotate, rotation_);
  Set(preview_, f::sdeg, start);
  Set(preview_, f::edeg, end);
  preview_[2] = geometry::EndMarkerRecord();
}

void CEllipse::BeginStep() {
  StepRow row;
  bool preview = false;
  if (state_ >= 4) {
    if (state_ == 4) {
      arc_start_ = arc_end_ = 0;
      tracking_ = {};
    } else {
      arc_start_ = arc_end_ = clicked_start_;
      // The first move is thus judged from quarter 0: going slightly clockwise lands in quarter 3
      // and reverses the arc at once.
      tracking_.last_end = clicked_start_;
    }
    row.prompt = state_ == 4 ? kPromptArcStart : kPromptArcEnd;
    row.shape = command::kShapeLine2D;
    row.anchor = centre_;
    preview = true;
  } else if (type_ == 0) {
    PlaceFixed();
    row.prompt = kPromptFixedCentre;
    row.ctrl_accepts_unsnapped = true;
    preview = true;
  } else if (type_ == 1) {
    static constexpr int kPrompts[3] = {kPromptCentre, kPromptXPoint, kPromptYRadius};
    row.prompt = kPrompts[state_];
    if (state_ >= 1) {
      row.shape = command::kShapeLine2D;
      row.anchor = centre_;
      // The first point is in this drawing's coordinates, so the later ones must come from the
      // same drawing.
      row.only_this_document = true;
    }
    preview = state_ == 2;
  } else {
    static constexpr int kPrompts[3] = {kPromptAxis1, kPromptAxis2, kPromptPass};
    row.prompt = kPrompts[state_];
    if (state_ >= 1) {
      row.anchor = first_;
      row.only_this_document = true;
      row.shape = state_ == 1 ? command::kShapeLine2D : command::kShapeTwoLines2D;
      if (state_ == 2) row.second_anchor = second_;
      if (view_) {
        const Point2d last = state_ == 1 ? first_ : second_;
        view_->SetLastPoint({last.x, last.y, 0.0});
      }
    }
    preview = state_ == 2;
  }
  if (preview) {
    BuildPreview();
    // The request points at the member array, so BuildPreview can change the records in place
    // while the step is open. The count leaves out the end marker.
    row.preview = preview_;
    row.preview_count = 2;
  }
  PostStep(*this, &request_, row, doc_);
}

void CEllipse::UpdateRubberBand() {
  if (!request_.rubber_records || request_.rubber_count <= 0) return;
  const Point2d p{request_.world.x, request_.world.y};
  // The arc states are tested before the type because the types share them; otherwise a move at
  // state 4 or 5 would reshape the finished ellipse.
  if (state_ == 5) {
    CalcArcEnd(centre_, a_, b_, rotation_, clicked_start_, p, &tracking_, &arc_start_, &arc_end_);
  } else if (state_ == 4) {
    // The whole ellipse stays shown until the start is clicked.
  } else if (type_ == 0) {
    reference_ = p;
    PlaceFixed();
  } else if (type_ == 1) {
    b_ = std::hypot(p.x - centre_.x, p.y - centre_.y);
  } else {
    double b = 0;
    // Where no ellipse fits, the radius drops to 0 instead of keeping that of an earlier cursor
    // position.
    b_ = CalcThirdPointRadius(first_.x, first_.y, second_.x, second_.y, p.x, p.y, &b) ? b : 0;
  }
  BuildPreview();
}

// ----- Answers

bool CEllipse::AddResult() {
  // Refuses a flat or non-finite ellipse before the drawing is touched. Only state 5 stores an
  // arc.
  if (!doc_ || !std::isfinite(a_) || !std::isfinite(b_) || !(a_ > 0) || !(b_ > 0)) return false;
  const int index =
      state_ == 5 ? doc_->AddEllipticArc(centre_.x, centre_.y, a_, b_, rotation_, arc_start_,
                                         arc_end_, 0, 0)
                  : doc_->AddEllipse(centre_.x, centre_.y, a_, b_, rotation_, 0, 0);
  return CommitOrBeep(*this, doc_, index);
}

void CEllipse::StepBack() {
  if (type_ == 0 && state_ < 4 && CtrlHeld(request_)) {
    // The base point is moved to the cursor first, since BeginStep places the turned ellipse
    // there.
    reference_ = view_ ? command::DrawingPointAtPixel(*view_, request_.cursor.x, request_.cursor.y) : reference_;
    extra_rotation_ = TurnByCtrl(extra_rotation_, true);
    BeginStep();
    return;
  }
  if (type_ == 0) {
    BackFromFirstStep(*this, true);
    return;
  }
  if (state_ == 0) {
    End();
    return;
  }
  // State 4 goes back to 0 because 3 does not exist, so the ellipse is entered anew; 5 returns to
  // 4, and 2 to 1.
  state_ = state_ == 4 ? 0 : state_ - 1;
  BeginStep();
}

void CEllipse::OnPoint(command::CommandView* view) {
  if (StepsBack(request_)) {
    StepBack();
    return;
  }
  if (request_.button == 1 && view && !(state_ >= 1 && RefusedFromOtherDrawing(view, doc_)))
    OnLeftClick(view, CtrlHeld(request_));
  // Reached after refused answers too. Those leave the state unchanged, so the same step is asked
  // again.
  BeginStep();
}

void CEllipse::OnLeftClick(command::CommandView* view, bool ctrl) {
  const Point2d p{request_.world.x, request_.world.y};
  auto rebind = [&] {
    view_ = view;
    if (view->Document()) doc_ = view->Document();
  };
  if (state_ == 4) {
    clicked_start_ = CalcArcAngle(centre_, a_, b_, rotation_, p);
    state_ = 5;
    return;
  }
  if (state_ == 5) {
    CalcArcEnd(centre_, a_, b_, rotation_, clicked_start_, p, &tracking_, &arc_start_, &arc_end_);
    if (!AddResult()) platform::ErrorBeep();
    state_ = 0;
    return;
  }
  // In arc mode the ellipse is kept in the members and the arc steps follow; otherwise it is
  // stored now. State 0 makes the command ready for the next figure.
  auto finish = [&] {
    if (arc_mode()) {
      state_ = 4;
      return;
    }
    if (!AddResult()) platform::ErrorBeep();
    state_ = 0;
  };
  switch (type_) {
    case 0:
      reference_ = p;
      // A Ctrl click turns the ellipse without placing it. The turn stays in extra_rotation_ for
      // the following figures until a start or a confirmed dialog clears it.
      if (ctrl) {
        if (view->IsPlan()) reference_ = command::DrawingPointAtPixel(*view, request_.cursor.x, request_.cursor.y);
        extra_rotation_ = TurnByCtrl(extra_rotation_, false);
        return;
      }
      // Must come before PlaceFixed, which takes the unit ratio from doc_ and the drafter angle
      // from view_.
      rebind();
      PlaceFixed();
      finish();
      return;
    case 1:
      if (state_ == 0) {
        centre_ = reference_ = first_ = p;
        rebind();
        state_ = 1;
      } else if (state_ == 1) {
        // A point on the centre would give a zero radius and no direction for the X axis.
        if (SamePoint(p, centre_)) {
          RefuseWithMessage(kMessageCentrePoint);
          return;
        }
        second_ = p;
        a_ = std::hypot(p.x - centre_.x, p.y - centre_.y);
        b_ = 0;
        rotation_ = geometry::CalcAngleDeg(p.x - centre_.x, p.y - centre_.y);
        state_ = 2;
      } else {
        if (SamePoint(p, centre_) || SamePoint(p, second_)) {
          RefuseWithMessage(kMessageCentreOrRadius);
          return;
        }
        // The Y radius is the plain distance from the centre, whatever the direction: with the
        // centre at (0,0), a click at (3,4) gives 5. UpdateRubberBand measures it the same way.
        b_ = std::hypot(p.x - centre_.x, p.y - centre_.y);
        finish();
      }
      return;
    default:
      if (state_ == 0) {
        first_ = p;
        rebind();
        state_ = 1;
      } else if (state_ == 1) {
        if (SamePoint(p, first_)) {
          RefuseWithMessage(kMessageSamePoints);
          return;
        }
        second_ = p;
        centre_ = {(first_.x + p.x) / 2, (first_.y + p.y) / 2};
        a_ = std::hypot(p.x - first_.x, p.y - first_.y) / 2;
        // Starts the preview of the next step flat until the cursor moves.
        b_ = 0;
        rotation_ = geometry::CalcAngleDeg(p.x - first_.x, p.y - first_.y);
        state_ = 2;
      } else {
        third_ = p;
        double b = 0;
        if (!CalcThirdPointRadius(first_.x, first_.y, second_.x, second_.y, p.x, p.y, &b)) {
          RefuseWithMessage(kMessageNoEllipse);
          return;
        }
        b_ = b;
        finish();
      }
      return;
  }
}

}  // namespace commands::draw
