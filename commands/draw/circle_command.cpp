/*
 * Runs the circle command as a state machine over type_ and step_. BeginStep posts the input
 * request for the current pair, OnPoint receives the answer, and the click handlers either advance
 * step_ or add a circle and go back to step 0. UpdateRubberBand finds its circle with the same
 * helpers as the clicks, so the preview shows what a click would add. The radius and the offsets
 * are kept in dialog units and multiplied by UnitRatio(doc_) where they are used, while
 * working_radius_ is already in drawing units. The dialogs work on copies of the settings, which
 * come back only when a dialog is confirmed.
 */
#include "commands/draw/circle_command.h"

#include <cmath>
#include <vector>

#include "command/command_app.h"
#include "command/command_picks.h"
#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/curve_points.h"
#include "geometry/intersections.h"
#include "platform/user_services.h"

namespace commands::draw {

namespace {

using command::Point2d;

// Slack for two points whose distance is exactly the diameter. With points 10 apart and radius 5,
// rounding may put half the distance a trace above 5, and the circle is still accepted.
constexpr double kChordTolerance = 1e-6;

Point2d Mid(Point2d a, Point2d b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

void Refuse(int message, bool beep) {
  if (beep) platform::ErrorBeep();
  platform::ShowMessage(message, platform::kMbOk);
}

}  // namespace

// One table serves both loading in Start and saving in OptionDialogClosed, so a new setting needs
// only a row here. The rows hold addresses of members and must not outlive the command. The third
// value repeats the member's initial value.
std::vector<SettingBinding> CCircle::Settings() {
  return {{"Type", &type_, 0},
          {"Radius", &radius_, 0},
          {"Increment", &radius_step_, 1.0},
          {"XOffset", &x_offset_, 0},
          {"YOffset", &y_offset_, 0},
          {"XOffsetInc", &x_step_, 1.0},
          {"YOffsetInc", &y_step_, 1.0},
          {"XCheck", &x_on_, 0},
          {"YCheck", &y_on_, 0},
          {"Origin", &origin_code_, 4},
          {"2PCheck", &tangent_two_figures_, 0},
          {"PassCheck", &through_two_points_, 0},
          {"bFillColor", &fill_, 0}};
}

CCircle::CCircle()
    : chooser_(std::make_unique<CCircleTypeDlg>()), fixed_(std::make_unique<CCircleDlg>()) {}
CCircle::~CCircle() = default;

// ----- Start and dialogs

int CCircle::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  if (!StartWithSettings(*this, view, document, mode, kSection, Settings())) return 0;
  // Stored values may be out of range. type_ selects the steps and origin_code_ is split into a 3
  // by 3 grid, so both are corrected before use.
  if (type_ < 0 || type_ > 5) type_ = 0;
  if (origin_code_ < 0 || origin_code_ > 8) origin_code_ = 4;
  doc_ = document;
  view_ = view;
  step_ = 0;
  start_mode_ = mode;
  measure_ = Measure::kNone;
  // The mode overrides the stored type. Mode 1 is the fixed radius with its dialog, modes 2 to 4
  // start types 1 to 3 without a dialog, and modes 5 and 6 open the fixed-radius dialog for types
  // 4 and 5. Mode 3, for example, starts type 2, three points. Other modes open the chooser.
  switch (mode) {
    case 1:
      type_ = 0;
      fixed_->type = 0;
      dialog_kind_ = 1;
      break;
    case 2:
    case 3:
    case 4:
      type_ = mode - 1;
      BeginStep();
      return 0;
    case 5:
    case 6:
      type_ = mode - 1;
      fixed_->type = type_;
      dialog_kind_ = 1;
      break;
    default:
      dialog_kind_ = 0;
      break;
  }
  DialogOrBegin(*this, [this] { BeginStep(); });
  return 0;
}

int CCircle::ShowOptionDialog() {
  if (dialog_kind_ == 0) {
    chooser_->choice = type_;
    ShowCommandDialog(*this, *chooser_);
    return 0;
  }
  CCircleDlg& d = *fixed_;
  d.type = type_;
  d.origin_code = origin_code_;
  d.radius = radius_;
  d.radius_step = radius_step_;
  d.x_offset = x_offset_;
  d.x_step = x_step_;
  d.x_on = x_on_;
  d.y_offset = y_offset_;
  d.y_step = y_step_;
  d.y_on = y_on_;
  // Clears requests left from an earlier showing, which OptionDialogClosed would otherwise take
  // for new ones.
  d.measure_radius = d.measure_x = d.measure_y = 0;
  d.tangent_two_figures = tangent_two_figures_;
  d.through_two_points = through_two_points_;
  ShowCommandDialog(*this, d);
  return 0;
}

int CCircle::OptionDialogClosed(int result) {
  // An unconfirmed dialog leaves the members as they were, because the dialogs edit only their own
  // copies.
  if (!DialogConfirmed(*this, result)) return 0;
  CCircleDlg& d = *fixed_;
  if (dialog_kind_ == 0) {
    // The chooser yields types 0 to 3 only; types 4 and 5 come from the start mode or the
    // fixed-radius dialog.
    type_ = chooser_->choice >= 0 && chooser_->choice <= 3 ? chooser_->choice : 0;
  } else {
    radius_ = d.radius;
    radius_step_ = d.radius_step;
    x_offset_ = d.x_offset;
    y_offset_ = d.y_offset;
    x_step_ = d.x_step;
    y_step_ = d.y_step;
    x_on_ = d.x_on;
    y_on_ = d.y_on;
    origin_code_ = d.origin_code;
    type_ = d.type;
    tangent_two_figures_ = d.tangent_two_figures;
    through_two_points_ = d.through_two_points;
  }
  SaveSettings(kSection, Settings());
  if (dialog_kind_ == 1 && (d.measure_radius || d.measure_x || d.measure_y)) {
    // Only one value is measured at a time: the radius goes before X, and X before Y. OnInputDone
    // uses this number to store the result, then asks for the dialog again.
    measured_value_ = d.measure_radius ? 0 : d.measure_x ? 1 : 2;
    d.measure_radius = d.measure_x = d.measure_y = 0;
    measure_ = Measure::kDistance;
    RequestMeasure(*this, measure_);
    return 0;
  }
  step_ = 0;
  // Types 1 to 3 need no radius and start straight from the chooser. A confirmed fixed-radius
  // dialog also starts here, with any rotation made by Ctrl clicks dropped.
  if (dialog_kind_ == 1 || type_ != 0) {
    rotation_ = 0;
    BeginStep();
    return 0;
  }
  // The chooser chose the fixed radius: its dialog comes next.
  dialog_kind_ = 1;
  DialogOrBegin(*this, [this] { BeginStep(); });
  return 0;
}

void CCircle::OnInputDone(int result, command::CommandView*) {
  double d = 0;
  // A failed or abandoned measurement changes no value, but the dialog is requested again either
  // way, and ShowOptionDialog refills it from the members.
  if (measure_ != Measure::kNone && TakeMeasurement(result, measure_, doc_, &d)) {
    if (measured_value_ == 0) radius_ = d;
    if (measured_value_ == 1) PutMeasuredValue(d, &x_offset_, &x_on_);
    if (measured_value_ == 2) PutMeasuredValue(d, &y_offset_, &y_on_);
  }
  measure_ = Measure::kNone;
  RequestOptionDialog();
}

// ----- Steps

Point2d CCircle::CentreOffset() const {
  if (type_ != 0) return {};
  const double s = UnitRatio(doc_);
  const double r = radius_;
  // The code counts a 3 by 3 grid of reference points, column first. Code 4 is column 1, row 1:
  // the centre itself, with no shift. Code 0 moves the centre by (+r, +r) from the entered point,
  // and code 5, column 2 and row 1, by (-r, 0).
  const int column = origin_code_ % 3, row = origin_code_ / 3;
  const Point2d terms[4] = {{column == 0 ? r : column == 2 ? -r : 0, 0},
                            {0, row == 0 ? r : row == 2 ? -r : 0},
                            {x_on_ ? x_offset_ : 0, 0},
                            {0, y_on_ ? y_offset_ : 0}};
  Point2d offset;
  // Each term is turned into the drafter's axes when the drafter is on, then scaled to drawing
  // units. With a ratio of 0.1, a radius of 50 shifts the centre by 5.
  for (const Point2d& t : terms) {
    Point2d w = t;
    if (view_ && view_->DrafterOn()) {
      const command::Point3d turned = view_->RotateToWorld({t.x, t.y, 0});
      w = {turned.x, turned.y};
    }
    offset.x += w.x * s;
    offset.y += w.y * s;
  }
  // Turns the summed offset about the entered point, so the grid shift and the X and Y offsets
  // swing together. At 90 degrees an offset of (10, 0) becomes (0, 10).
  if (rotation_ != 0) {
    const double a = rotation_ * geometry::kDegToRad;
    offset = {offset.x * std::cos(a) - offset.y * std::sin(a),
              offset.y * std::cos(a) + offset.x * std::sin(a)};
  }
  return offset;
}

// Gives the preview its starting values. Types 2 to 5 start with radius 0 at the origin, and
// UpdateRubberBand supplies the real circle once the cursor gives one.
void CCircle::InitPreviewCircle() {
  Point2d centre;
  double r = 0;
  if (type_ == 0) {
    const Point2d offset = CentreOffset();
    centre = {centre_.x + offset.x, centre_.y + offset.y};
    r = radius_ * UnitRatio(doc_);
  } else if (type_ == 1) {
    centre = centre_;
  }
  MakeCurvePreview(doc_, preview_, geometry::OBJ_CIRCLE, centre.x, centre.y, r, 0, 360);
}

void CCircle::ShowCircle(Point2d centre, double r) {
  namespace f = geometry::fields::circle;
  Set(preview_, f::x, centre.x);
  Set(preview_, f::y, centre.y);
  Set(preview_, f::r, r);
}

void CCircle::BeginStep() {
  StepRow row;
  bool preview = false;
  // The tangent types pick figures with the raw cursor position.
  const bool picking = type_ == 3 || type_ == 5;
  if (picking) {
    row.snap = 0;
    row.input_kind = command::kKindSelect;
  }
  // The points of one circle must come from one drawing, so only the first step may be answered in
  // another. OnPoint checks this again.
  if (step_ >= 1) row.only_this_document = true;
  switch (type_) {
    case 0:
      row.prompt = kPromptCentre;
      row.ctrl_accepts_unsnapped = true;
      preview = true;
      break;
    case 1:
      row.prompt = step_ == 0 ? kPromptCentre : kPromptOnCircle;
      if (step_ == 1) {
        row.shape = command::kShapeLine2D;
        row.anchor = centre_;
        preview = true;
      }
      break;
    case 2:
      row.prompt = step_ == 0 ? kPromptFirst : step_ == 1 ? kPromptSecond : kPromptThird;
      if (step_ == 1) {
        row.shape = command::kShapeLine2D;
        row.anchor = first_;
        if (view_) view_->SetLastPoint({first_.x, first_.y, 0.0});
      } else if (step_ == 2) {
        row.shape = command::kShapeTwoLines2D;
        row.anchor = first_;
        row.second_anchor = second_;
        if (view_) view_->SetLastPoint({second_.x, second_.y, 0.0});
        preview = true;
      }
      break;
    case 3: {
      static constexpr int kPrompts[4] = {kPromptLine1, kPromptLine2, kPromptLine3,
                                          kPromptDirection};
      // Steps 0 to 2 ask for the lines; step 3 asks which of the tangent circles to keep.
      // PickTangentLine must keep step_ within 0 to 3, the bounds of this table.
      row.prompt = kPrompts[step_];
      BandFromPicks(&row, step_, pick_points_.data());
      if (step_ == 3) {
        preview = true;
      }
      break;
    }
    case 4:
      row.prompt = step_ == 0 ? kPromptFirst : step_ == 1 ? kPromptSecond
                                                          : kPromptTwoPointDirection;
      if (step_ == 1) {
        row.shape = command::kShapeLine2D;
        row.anchor = first_;
      } else if (step_ == 2) {
        row.shape = command::kShapeTwoLines2D;
        row.anchor = first_;
        row.second_anchor = second_;
        // Both points are fixed by now and the click only tells which of the two centres is meant,
        // so no snap is wanted.
        row.snap = 0;
        row.input_kind = command::kKindSelect;
        preview = true;
      }
      break;
    default:
      row.prompt = step_ == 0 ? kPromptFigure1 : step_ == 1 ? kPromptFigure2 : kPromptDirection;
      if (step_ == 1) {
        row.shape = command::kShapeLine2D;
        row.anchor = tangent_ref1_;
      } else if (step_ == 2) {
        row.shape = command::kShapeTwoLines2D;
        row.anchor = tangent_ref1_;
        row.second_anchor = tangent_ref2_;
        preview = true;
      }
      break;
  }
  if (preview) {
    InitPreviewCircle();
    row.preview = preview_;
    row.preview_count = 2;
  }
  PostStep(*this, &request_, row, doc_);
}

// ----- Answers

void CCircle::StepBack() {
  if (step_ == 0) {
    // In type 0, Ctrl with button 2 turns the offset instead of leaving the step, the counterpart
    // of the Ctrl click in OnLeftClick.
    if (type_ == 0 && request_.button == 2 && CtrlHeld(request_)) {
      rotation_ = TurnByCtrl(rotation_, true);
      BeginStep();
      return;
    }
    if (type_ >= 1 && type_ <= 3) {
      End();
      return;
    }
    dialog_kind_ = 1;  // types 0, 4 and 5 return to the fixed-radius dialog
    BackFromFirstStep(*this, true);
    return;
  }
  // Three points go back one at a time: from step 2 to step 1, with first_ kept. The other types
  // start their construction again.
  step_ = type_ == 2 ? step_ - 1 : 0;
  BeginStep();
}

void CCircle::OnPoint(command::CommandView* view) {
  if (StepsBack(request_)) {
    StepBack();
    return;
  }
  // Without a left click in a view the same step is posted again, so the command keeps waiting
  // with its state unchanged.
  if (request_.button != 1 || !view) {
    BeginStep();
    return;
  }
  if (step_ >= 1 && RefusedFromOtherDrawing(view, doc_)) {
    BeginStep();
    return;
  }
  OnLeftClick(view);
}

// The radius comes from working_radius_, so callers must set it before the call.
bool CCircle::AddResultCircle(Point2d centre) {
  const double r = working_radius_;
  // A radius of 0, the initial value of radius_, ends here as well; the type 0 click then beeps
  // and adds nothing.
  if (!doc_ || !std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(r) ||
      r <= 0) {
    return false;
  }
  const int index = doc_->AddCircle(centre.x, centre.y, r, 0.0, 0.0);
  if (index < 0) return false;
  // The fill is written to the new record before the commit below, so it belongs to the same step
  // as the circle.
  if (fill_) {
    namespace f = geometry::fields::circle;
    geometry::PrimitiveRecord* head = doc_->RecordAt(index);
    Set(head, f::fillcolor, doc_->current_attributes().fillcolor);
    Set(head, f::fillrgb, doc_->current_attributes().fillrgb);
  }
  return CommitOrBeep(*this, doc_, index);
}

Point2d CCircle::TwoPointCentre(Point2d cursor) const {
  Point2d a, b;
  // Circles of the working radius around both points cross at the two possible centres. For (0,
  // 0), (6, 0) and radius 5 these are (3, 4) and (3, -4), and a cursor near (3, 4) picks the
  // first. With radius 3 they only touch, and the midpoint (3, 0) is the centre.
  if (geometry::IntersectCircleCircle(first_.x, first_.y, working_radius_, second_.x, second_.y,
                                      working_radius_, &a.x, &a.y, &b.x, &b.y) == 2) {
    return NearerOfTwoPoints(cursor, a, b);
  }
  return Mid(first_, second_);
}

bool CCircle::TakeFirstTwoPoints(Point2d p, command::CommandView* view) {
  if (step_ == 0) {
    first_ = p;
    view_ = view;
    if (view->Document()) doc_ = view->Document();
    step_ = 1;
    return false;
  }
  // A second point equal to the first gives no direction or chord. step_ stays 1, so only the
  // second point is asked again; the false result alone does not tell this from a first point
  // taken.
  if (SamePoint(p, first_)) {
    Refuse(kMessageSamePoints, true);
    return false;
  }
  second_ = p;
  step_ = 2;
  return true;
}

void CCircle::OnLeftClick(command::CommandView* view) {
  const Point2d p{request_.world.x, request_.world.y};
  const double ratio = UnitRatio(doc_);
  auto rebind = [&] {
    view_ = view;
    if (view->Document()) doc_ = view->Document();
  };
  switch (type_) {
    case 0:
      centre_ = p;
      // A Ctrl click only turns the offset for the next circle and adds nothing. centre_ is
      // already set, so the renewed preview starts at the click.
      if (CtrlHeld(request_)) {
        rotation_ = TurnByCtrl(rotation_, false);
        break;
      }
      rebind();
      // The ratio is taken again after rebind, since the click may have moved the command to a
      // drawing with another unit ratio.
      working_radius_ = radius_ * UnitRatio(doc_);
      {
        const Point2d offset = CentreOffset();
        if (!AddResultCircle({p.x + offset.x, p.y + offset.y})) platform::ErrorBeep();
      }
      break;
    case 1:
      if (step_ == 0) {
        centre_ = p;
        rebind();
        step_ = 1;
      } else if (SamePoint(p, centre_)) {
        // The centre itself would give radius 0. step_ stays 1, so the centre is kept and the
        // point on the circle is asked again.
        Refuse(kMessageCentrePoint, true);
      } else {
        working_radius_ = PointDistance(centre_, p);
        if (!AddResultCircle(centre_)) platform::ErrorBeep();
        step_ = 0;
      }
      break;
    case 2:
      if (step_ < 2) {
        TakeFirstTwoPoints(p, view);
        break;
      }
      {
        bool ok = false;
        // With Ctrl the first two points are the ends of a diameter and the third click only
        // confirms. Points (0, 0) and (6, 0) give centre (3, 0) and radius 3.
        if (CtrlHeld(request_)) {
          ok = !SamePoint(p, first_) && !SamePoint(p, second_);
          centre_ = Mid(first_, second_);
          working_radius_ = PointDistance(first_, second_) / 2;
        } else {
          double start = 0, end = 0;
          ok = geometry::CalcArcFrom3Points(first_.x, first_.y, second_.x, second_.y, p.x, p.y,
                                            &centre_.x, &centre_.y, &working_radius_, &start,
                                            &end) != 0;
        }
        // When no circle exists, as for three points on one line, step_ stays 2 and only the third
        // point is asked again.
        if (!ok) {
          Refuse(kMessageNoCircle, true);
        } else {
          if (!AddResultCircle(centre_)) platform::ErrorBeep();
          step_ = 0;
        }
      }
      break;
    case 3:
      // Returns instead of breaking because the pick function posts its own next step or ends the
      // command; the shared BeginStep below must not run after it.
      PickTangentLine(view);
      return;
    case 4:
      if (step_ < 2) {
        if (!TakeFirstTwoPoints(p, view)) break;
        working_radius_ = radius_ * ratio;
        // A circle through both points needs a radius of at least half their distance. Points 10
        // apart with radius 4 are refused, and both must be entered again.
        if (PointDistance(first_, second_) / 2 - kChordTolerance > working_radius_) {
          Refuse(kMessageRadiusSmall, false);
          step_ = 0;
        }
      } else {
        // The centre is chosen by the click itself.
        if (!AddResultCircle(TwoPointCentre(p))) platform::ErrorBeep();
        step_ = 0;
      }
      break;
    default:
      PickTangentFigure(view);
      return;
  }
  BeginStep();
}

// ----- Tangent types

int CCircle::PickFigure(command::CommandView* view, std::uint32_t mask) {
  return PickFigureAt(view, {request_.world.x, request_.world.y}, mask);
}

bool CCircle::AlreadyPicked(int index) const {
  // Compares only the picks below the current step, so indices left from an earlier circle or a
  // step back do not count.
  for (int k = 0; k < step_ && k < 3; ++k) {
    if (picked_[k] == index) return true;
  }
  return false;
}

void CCircle::PickTangentLine(command::CommandView* view) {
  const Point2d p{request_.world.x, request_.world.y};
  if (step_ == 3) {
    const Circle2d c = ChooseThreeLineCircle(three_lines_, p);
    working_radius_ = c.radius;
    step_ = 0;
    if (!AddResultCircle(c.centre)) {
      End();
      return;
    }
    BeginStep();
    return;
  }
  const int index = PickFigure(view, command::kPickLines | command::kPickPolylines);
  // The order matters: the record is looked up only after a negative index is ruled out. The type
  // test also turns away a picked polyline member that is not a line.
  if (index < 0 || AlreadyPicked(index) ||
      view->Document()->RecordAt(index)->type() != geometry::OBJ_LINE) {
    BeginStep();
    return;
  }
  view_ = view;
  doc_ = view->Document();
  const geometry::PrimitiveRecord* record = doc_->RecordAt(index);
  picked_[step_] = index;
  // The geometry is copied, so the calculation after the third pick does not go back to the
  // records.
  lines_[step_] = LineOfRecord(record);
  pick_points_[step_] = p;
  ProjectPointOntoFigure(record, &pick_points_[step_]);
  if (step_ < 2) {
    ++step_;
    BeginStep();
    return;
  }
  three_lines_ = CirclesTangentToThreeLines(lines_[0], lines_[1], lines_[2]);
  switch (three_lines_.status) {
    case ThreeLineStatus::kAllParallel:
      Refuse(kMessageParallelLines, false);
      // With all three lines parallel the first is kept and asking resumes at the second. Without
      // a common tangent circle all three are asked again.
      step_ = 1;
      break;
    case ThreeLineStatus::kNoTangent:
      Refuse(kMessageNoTangent, false);
      step_ = 0;
      break;
    case ThreeLineStatus::kConcurrent:
      // No circle touches three lines through one point: the third again.
      platform::ErrorBeep();
      break;
    case ThreeLineStatus::kOk:
      step_ = 3;
      break;
  }
  BeginStep();
}

void CCircle::PickTangentFigure(command::CommandView* view) {
  const Point2d p{request_.world.x, request_.world.y};
  if (step_ == 2) {
    const std::optional<Point2d> centre = ChooseTwoFigureCentre(two_figures_, p);
    working_radius_ = two_figures_.radius;
    step_ = 0;
    // Having no candidate, or a circle that could not be added, ends the command here, where the
    // point types would beep and go on.
    if (!centre || !AddResultCircle(*centre)) {
      End();
      return;
    }
    BeginStep();
    return;
  }
  const std::uint32_t mask =
      command::kPickLines | command::kPickCircles | command::kPickArcs |
      (step_ == 1 ? command::kPickPolylines : 0);
  const int index = PickFigure(view, mask);
  if (index < 0 || AlreadyPicked(index)) {
    BeginStep();
    return;
  }
  view_ = view;
  doc_ = view->Document();
  const geometry::PrimitiveRecord* record = doc_->RecordAt(index);
  const bool is_line = record->type() == geometry::OBJ_LINE;
  TangentFigure& figure = figures_[step_];
  figure.is_line = is_line;
  if (is_line) figure.line = LineOfRecord(record);
  else figure.circle = CircleOfRecord(record);
  picked_[step_] = index;
  pick_points_[step_] = p;
  ProjectPointOntoFigure(record, &pick_points_[step_]);
  // The band runs from the centre of a full circle, else from the point on
  // the figure.
  const Point2d reference =
      record->type() == geometry::OBJ_CIRCLE ? figure.circle.centre : pick_points_[step_];
  if (step_ == 0) {
    tangent_ref1_ = reference;
    step_ = 1;
    BeginStep();
    return;
  }
  tangent_ref2_ = reference;
  TwoFigureCandidates();
}

void CCircle::TwoFigureCandidates() {
  two_figures_ = CirclesTangentToTwoFigures(figures_[0], figures_[1], radius_ * UnitRatio(doc_));
  // Reset beforehand, so every outcome except a usable set of candidates starts again at the first
  // figure. Only kOk with at least one centre moves on to step 2.
  step_ = 0;
  switch (two_figures_.status) {
    case TwoFigureStatus::kParallel:
      Refuse(kMessageParallel, false);
      break;
    case TwoFigureStatus::kNoTangent:
      Refuse(kMessageNoTangent, false);
      break;
    case TwoFigureStatus::kRadiusTooSmall:
    case TwoFigureStatus::kRadiusTooLarge:
      Refuse(two_figures_.status == TwoFigureStatus::kRadiusTooSmall ? kMessageTooSmall
                                                                      : kMessageTooLarge,
             false);
      // The fixed-radius dialog, to change the radius.
      dialog_kind_ = 1;
      RequestOptionDialog();
      return;
    case TwoFigureStatus::kOk:
      if (two_figures_.count() > 0) step_ = 2;
      else platform::ErrorBeep();
      break;
  }
  BeginStep();
}

// ----- Preview

void CCircle::UpdateRubberBand() {
  if (!request_.rubber_records) return;
  const Point2d c{request_.world.x, request_.world.y};
  switch (type_) {
    case 0: {
      // The circle follows the active view, also into another drawing,
      // where the next click adds it.
      command::CommandApp* app = command::TheCommandApp();
      command::CommandView* active = app ? app->ActiveCommandView() : nullptr;
      if (active && active != view_) {
        document::COrvaneDoc* active_doc = active->Document();
        view_ = active;
        if (active_doc && active_doc != doc_) {
          // The preview was made for the previous drawing, so a change of drawing rebuilds it. A
          // change of view within the same drawing does not need this.
          doc_ = active_doc;
          InitPreviewCircle();
        }
      }
      const Point2d offset = CentreOffset();
      ShowCircle({c.x + offset.x, c.y + offset.y}, radius_ * UnitRatio(doc_));
      break;
    }
    case 1:
      ShowCircle(centre_, PointDistance(centre_, c));
      break;
    case 2: {
      Point2d centre;
      double r = 0, start = 0, end = 0;
      // Ctrl is read on each update, so the preview follows the same choice as the click. Where
      // the points allow no circle, the radius is 0.
      if (CtrlHeld(request_)) {
        if (!SamePoint(c, first_) && !SamePoint(c, second_)) {
          centre = Mid(first_, second_);
          r = PointDistance(first_, second_) / 2;
        }
      } else if (!geometry::CalcArcFrom3Points(first_.x, first_.y, second_.x, second_.y, c.x, c.y,
                                               &centre.x, &centre.y, &r, &start, &end)) {
        r = 0;
      }
      ShowCircle(centre, r);
      break;
    }
    case 3:
      // The candidates exist only from step 3 on; before that, three_lines_ may still hold those
      // of the previous circle.
      if (step_ == 3) {
        const Circle2d circle = ChooseThreeLineCircle(three_lines_, c);
        ShowCircle(circle.centre, circle.radius);
      }
      break;
    case 4:
      if (step_ == 2) ShowCircle(TwoPointCentre(c), working_radius_);
      break;
    default:
      if (step_ == 2) {
        // Without a centre to choose, the preview keeps the circle it last showed.
        if (const std::optional<Point2d> centre = ChooseTwoFigureCentre(two_figures_, c))
          ShowCircle(*centre, two_figures_.radius);
      }
      break;
  }
}

}  // namespace commands::draw
