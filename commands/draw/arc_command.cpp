/*
 * Builds an arc from three inputs: step_ counts the inputs taken, BeginStep posts the request for
 * the current one, and OnPoint answers it and moves on. Start loads the settings, then either asks
 * for the first point or goes through the option dialog, whose values return in
 * OptionDialogClosed. At the third input the preview and the click both compute the arc with
 * ArcAt, so both follow the same rules. For the centre kinds that call also updates clockwise_ and
 * cursor_angle_, so the result depends on the path of the mouse. Store adds the arc and returns to
 * step 0.
 */
#include "commands/draw/arc_command.h"

#include <cmath>
#include <vector>

#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/tangent_geometry.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/curve_points.h"
#include "geometry/intersections.h"
#include "platform/user_services.h"

namespace commands::draw {

namespace {

using command::Point2d;

constexpr double kQuadrantFactor = 0.011111111111111112;  // 1 / 90
constexpr double kHalfDegree = 0.008726646259971648;      // pi / 360
constexpr double kChordTolerance = 1e-6;
constexpr int kMessageAngle = 43108;

double Normal(double angle) { return geometry::NormalizeAngleDeg(&angle); }

// Gives 0 to 3 for the quarter turn an angle lies in, e.g. 350 * 1/90 = 3.89 gives 3. The % 4
// folds a product that rounds up to 4 back to 0.
int Quadrant(double angle) { return static_cast<int>(Normal(angle) * kQuadrantFactor) % 4; }

bool Finite(double v) { return std::isfinite(v); }

}  // namespace

CArc::CArc() : dialog_(std::make_unique<CArcDlg>()) {}
CArc::~CArc() = default;

namespace {

// One table serves loading in Start and saving in OptionDialogClosed, so a new setting added here
// takes part in both. It holds pointers to the members, which must outlive the call that uses it.
std::vector<SettingBinding> ArcSettings(int* kind, double* radius, double* angle,
                                        double* angle_step, double* radius_step) {
  // "Increment" keeps the angle step (other commands read it); the radius
  // step has a key of its own so that it survives an OK.
  return {{"Type", kind, 0},
          {"Radius", radius, 0},
          {"Open", angle, 180.0},
          {"Increment", angle_step, 1.0},
          {"IncrementR", radius_step, 1.0}};
}

}  // namespace

// Modes 1 and 2 start that kind at once without the dialog; 3 and 4 preset the kind but still go
// through DialogOrBegin; other modes keep the kind from the settings. The mode is applied after
// loading, otherwise the stored kind would overwrite it.
int CArc::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  if (!StartWithSettings(*this, view, document, mode, kSection,
                         ArcSettings(&kind_, &radius_, &angle_, &angle_step_, &radius_step_))) {
    return 0;
  }
  // An unknown stored kind would fall into the branches for the last kinds without their step 1
  // checks, so it becomes 0.
  if (kind_ < 0 || kind_ >= CArcKindButton::kKinds) kind_ = 0;
  step_ = 0;
  view_ = view;
  doc_ = document;
  clockwise_ = 0;
  start_mode_ = mode;
  measure_ = Measure::kNone;
  if (mode == 1 || mode == 2) {
    kind_ = mode;
    BeginStep();
    return 0;
  }
  if (mode == 3 || mode == 4) kind_ = mode;
  DialogOrBegin(*this, [this] { BeginStep(); });
  return 0;
}

// Copies the members into the dialog each time, which is also how a value measured in OnInputDone
// gets into its field. The measure flags are cleared so that an earlier pick does not count again.
int CArc::ShowOptionDialog() {
  CArcDlg& d = *dialog_;
  d.kind = kind_;
  d.radius = radius_;
  d.radius_step = radius_step_;
  d.angle = angle_;
  d.angle_step = angle_step_;
  d.measure_radius = d.measure_angle = 0;
  ShowCommandDialog(*this, d);
  return 0;
}

int CArc::OptionDialogClosed(int result) {
  if (!DialogConfirmed(*this, result)) return 0;
  CArcDlg& d = *dialog_;
  kind_ = d.kind >= 0 && d.kind < CArcKindButton::kKinds ? d.kind : 0;
  radius_ = d.radius;
  angle_ = d.angle;
  radius_step_ = d.radius_step;
  angle_step_ = d.angle_step;
  // Saved before a measurement starts, so the other values typed in the dialog are kept even if
  // the measurement is given up.
  SaveSettings(kSection, ArcSettings(&kind_, &radius_, &angle_, &angle_step_, &radius_step_));
  measure_ = d.measure_radius ? Measure::kDistance
             : d.measure_angle ? Measure::kSweepAngle
                               : Measure::kNone;
  d.measure_radius = d.measure_angle = 0;
  // Measuring leaves the arc steps alone: OnInputDone takes the result and asks for the dialog
  // again, and only a plain OK begins the first step.
  if (measure_ != Measure::kNone) {
    RequestMeasure(*this, measure_);
    return 0;
  }
  step_ = 0;
  BeginStep();
  return 0;
}

void CArc::OnInputDone(int result, command::CommandView*) {
  double value = 0;
  // Without a measurement the old radius or angle stays. A measured value is saved only when the
  // reopened dialog is confirmed.
  if (TakeMeasurement(result, measure_, doc_, &value)) {
    if (measure_ == Measure::kDistance) radius_ = value;
    if (measure_ == Measure::kSweepAngle) angle_ = value;
  }
  measure_ = Measure::kNone;
  RequestOptionDialog();
}

// ----- Steps

void CArc::BeginStep() {
  StepRow row;
  const bool centre_kind = kind_ <= 1;
  static constexpr int kPrompts[3][3] = {{kPromptCentre, kPromptStart, kPromptEnd},
                                         {kPromptFrom, kPromptTo, kPromptPass},
                                         {kPromptFirst, kPromptSecond, kPromptDirection}};
  // The table's rows are the centre kinds, three points, and the two-point kinds; the columns are
  // the steps, so step_ must stay within 0 to 2.
  row.prompt = kPrompts[centre_kind ? 0 : kind_ == 2 ? 1 : 2][step_];
  if (step_ >= 1) row.only_this_document = true;
  if (step_ == 1) {
    row.shape = command::kShapeLine2D;
    row.anchor = centre_kind ? centre_ : first_;
    if (kind_ <= 2 && view_) view_->SetLastPoint({row.anchor.x, row.anchor.y, 0.0});
  } else if (step_ == 2) {
    // The centre kinds know centre and radius already; for the others the preview starts at zero
    // and is filled by UpdateRubberBand.
    MakeCurvePreview(doc_, preview_, geometry::OBJ_ARC, centre_kind ? centre_.x : 0,
                     centre_kind ? centre_.y : 0, centre_kind ? arc_radius_ : 0, 0, 0);
    row.preview = preview_;
    row.preview_count = 2;
    if (centre_kind) {
      // Each start of the third input begins counter-clockwise, also after a refused point or a
      // step back.
      clockwise_ = 0;
      row.shape = command::kShapeLine2D;
      row.anchor = centre_;
      if (view_) view_->SetLastPoint({centre_.x, centre_.y, 0.0});
    } else {
      row.shape = command::kShapeTwoLines2D;
      row.anchor = first_;
      row.second_anchor = second_;
      if (kind_ == 2) {
        if (view_) view_->SetLastPoint({second_.x, second_.y, 0.0});
      } else {
        // The position only chooses the side.
        row.input_kind = command::kKindSelect;
        row.snap = 0;
      }
    }
  }
  PostStep(*this, &request_, row, doc_);
}

// Going back one step keeps the points already taken; the next click replaces the one for that
// step.
void CArc::StepBack() {
  if (step_ > 0) {
    --step_;
    BeginStep();
    return;
  }
  // Kinds 0-2 run without the dialog when a menu item chose the kind.
  const bool with_dialog = kind_ >= 3 || start_mode_ == 0;
  BackFromFirstStep(*this, with_dialog);
}

void CArc::OnPoint(command::CommandView* view) {
  if (StepsBack(request_)) {
    StepBack();
    return;
  }
  // Any button but the first, or an input without a view, takes no point and posts the same step
  // again.
  if (request_.button != 1 || !view) {
    BeginStep();
    return;
  }
  if (step_ >= 1 && RefusedFromOtherDrawing(view, doc_)) {
    BeginStep();
    return;
  }
  const Point2d p{request_.world.x, request_.world.y};
  const bool ctrl = CtrlHeld(request_);
  const double ratio = UnitRatio(doc_);
  if (step_ == 0) {
    if (kind_ <= 1) centre_ = p;
    else first_ = p;
    // The first click decides which drawing the arc belongs to; from the second step on, points
    // from another drawing are refused.
    view_ = view;
    if (view->Document()) doc_ = view->Document();
    step_ = 1;
    BeginStep();
    return;
  }
  auto refuse = [&](int message, bool beep) {
    if (beep) platform::ErrorBeep();
    platform::ShowMessage(message, platform::kMbOk);
  };
  if (kind_ <= 1) {
    // A point on the centre has no direction, so neither the start nor the end angle could be
    // taken from it.
    if (SamePoint(p, centre_)) {
      refuse(kMessageCentrePoint, true);
    } else if (step_ == 1) {
      first_ = p;
      // Kind 1 takes the radius from this click. Kind 0 uses the typed radius times the unit
      // ratio, and the click gives only the start direction.
      arc_radius_ = kind_ == 1 ? PointDistance(p, centre_) : radius_ * ratio;
      start_angle_ = cursor_angle_ = geometry::CalcAngleDeg(p.x - centre_.x, p.y - centre_.y);
      step_ = 2;
    } else if (SamePoint(p, first_)) {
      refuse(kMessageSamePoints, true);
    } else {
      if (kind_ == 0) arc_radius_ = radius_ * ratio;
      // start_angle_ must be set before CentreArc reads it. Store posts the next step itself,
      // hence the return before the BeginStep below.
      start_angle_ = geometry::CalcAngleDeg(first_.x - centre_.x, first_.y - centre_.y);
      Store(CentreArc(p, ctrl));
      return;
    }
    BeginStep();
    return;
  }
  if (step_ == 1) {
    if (SamePoint(p, first_)) {
      refuse(kMessageSamePoints, true);
      BeginStep();
      return;
    }
    second_ = p;
    step_ = 2;
    if (kind_ == 3) {
      arc_radius_ = radius_ * ratio;
      const double h = PointDistance(first_, second_) / 2;
      // No circle of the radius passes through both points if half their distance is larger:
      // points 12 apart with radius 5 give 6 > 5, and the command starts over at the first point.
      if (h - kChordTolerance > arc_radius_) {
        refuse(kMessageRadiusSmall, false);
        step_ = 0;
      } else {
        // 3 marks a radius equal to half the distance within the tolerance, where the two possible
        // centres fall together and the circle intersection could give fewer than two points. For
        // points 10 apart, radius 5 gives 3 and radius 7 gives 1.
        semicircle_ = h - kChordTolerance <= arc_radius_ && arc_radius_ <= h ? 3 : 1;
      }
    } else if (kind_ == 4) {
      // Written as a negation so that a NaN is refused too. The check is needed here because a
      // start without the dialog does not pass its range check.
      if (!(angle_ > 0 && angle_ < 360)) {
        refuse(kMessageAngle, true);
        step_ = 0;
      }
      // At 180 degrees both centres lie on the chord's middle, and TwoPointsAngleArc would have no
      // line from the middle to a centre to intersect.
      semicircle_ = angle_ == 180.0 ? 3 : 0;
    }
    BeginStep();
    return;
  }
  // The third input: the arc is computed at the click itself.
  const ArcShape arc = ArcAt(p, ctrl);
  // step_ stays 2, so only the third point is asked for again and the first two are kept.
  if (!arc.ok) {
    if (kind_ == 2) refuse(kMessageNoArc, true);
    else platform::ErrorBeep();
    BeginStep();
    return;
  }
  Store(arc);
}

// Checks the numbers once more before they reach the document. Whether the arc is added or
// refused, the command goes on with the first point of a new arc of the same kind.
void CArc::Store(const ArcShape& arc) {
  if (arc.ok && doc_ && Finite(arc.centre.x) && Finite(arc.centre.y) && Finite(arc.r) &&
      arc.r > 0 && Finite(arc.start) && Finite(arc.end)) {
    CommitOrBeep(*this, doc_,
                 doc_->AddArc(arc.centre.x, arc.centre.y, arc.r, arc.start, arc.end, 0.0, 0.0));
  } else {
    platform::ErrorBeep();
  }
  step_ = 0;
  BeginStep();
}

// ----- Geometry of the third input

CArc::ArcShape CArc::ArcAt(Point2d c, bool ctrl) {
  switch (kind_) {
    case 0:
    case 1: return CentreArc(c, ctrl);
    case 2: {
      ArcShape a;
      if (!ctrl) {
        a.ok = geometry::CalcArcFrom3Points(first_.x, first_.y, second_.x, second_.y, c.x, c.y,
                                            &a.centre.x, &a.centre.y, &a.r, &a.start,
                                            &a.end) != 0;
        return a;
      }
      // The semicircle on the two points, on the cursor's side.
      if (SamePoint(c, first_) || SamePoint(c, second_)) return a;
      // Positive when the cursor is left of the direction from the first to the second point. On
      // the line itself there is no side to choose, so no arc results.
      const double s = (c.y - second_.y) * (second_.x - first_.x) -
                       (c.x - second_.x) * (second_.y - first_.y);
      if (s == 0) return a;
      const double w = geometry::CalcAngleDeg(second_.x - first_.x, second_.y - first_.y);
      a.centre = {(first_.x + second_.x) / 2, (first_.y + second_.y) / 2};
      a.r = PointDistance(first_, second_) / 2;
      // Arcs run counter-clockwise from start to end. With points (0,0) and (10,0), w is 0: a
      // cursor above gives 0 to 180, the upper half, and one below gives 180 to 0, the lower half.
      a.start = Normal(s > 0 ? w : w - 180);
      a.end = Normal(s > 0 ? w + 180 : w);
      a.ok = true;
      return a;
    }
    case 3: return semicircle_ == 3 ? SemicircleTowards(c) : TwoPointsRadiusArc(c);
    default: return semicircle_ == 3 ? SemicircleTowards(c) : TwoPointsAngleArc(c);
  }
}

CArc::ArcShape CArc::CentreArc(Point2d c, bool ctrl) {
  ArcShape a;
  a.ok = true;
  a.centre = centre_;
  if (kind_ == 0) arc_radius_ = radius_ * UnitRatio(doc_);
  a.r = arc_radius_;
  const double start = start_angle_;
  if (ctrl) {
    // A quarter arc on the cursor's side of the radius to the start point.
    const double cross = (first_.x - centre_.x) * (c.y - first_.y) -
                         (first_.y - centre_.y) * (c.x - first_.x);
    // With the start direction at 0, a cursor on the clockwise side gives 270 to 0, one on the
    // other side 0 to 90.
    a.start = Normal(cross < 0 ? start - 90 : start);
    a.end = Normal(cross < 0 ? start : start + 90);
    // Kept up to date with Ctrl held, so that the crossing test has a recent angle once Ctrl is
    // released.
    cursor_angle_ = geometry::CalcAngleDeg(c.x - centre_.x, c.y - centre_.y);
    return a;
  }
  // The arc runs counter-clockwise from the start point until the cursor
  // crosses the start direction clockwise, and clockwise from then on until
  // it crosses back.
  const double e = geometry::CalcAngleDeg(c.x - centre_.x, c.y - centre_.y);
  // Quadrants are counted from the start direction. With start 0, a move from 10 to 350 degrees
  // goes from 0 to 3 and turns the arc clockwise; it is then given as 350 to 0, since start and
  // end are always in counter-clockwise order.
  const int q1 = Quadrant(cursor_angle_ - start), q2 = Quadrant(e - start);
  if ((q1 == 0 && q2 == 3) || clockwise_) {
    a.start = e;
    a.end = start;
    clockwise_ = 1;
  }
  // Must follow the block above: on crossing back, from 350 to 10, clockwise_ is still 1 and that
  // block has run, so this one overrides it.
  if ((q1 == 3 && q2 == 0) || !clockwise_) {
    a.start = start;
    a.end = e;
    clockwise_ = 0;
  }
  cursor_angle_ = e;
  return a;
}

CArc::ArcShape CArc::SemicircleTowards(Point2d c) const {
  ArcShape a;
  const Point2d m{(first_.x + second_.x) / 2, (first_.y + second_.y) / 2};
  const double r = PointDistance(first_, second_) / 2;
  Point2d p1, p2;
  geometry::CalcPointOnCircle(m.x, m.y, r,
                              geometry::CalcAngleDeg(second_.x - first_.x, second_.y - first_.y) +
                                  90,
                              &p1.x, &p1.y);
  p2 = {2 * m.x - p1.x, 2 * m.y - p1.y};
  // Both candidates lie on the perpendicular through the chord's middle, e.g. (5,5) and (5,-5) for
  // points (0,0) and (10,0). The nearer one becomes the third point of the arc; a tie takes p1.
  const Point2d pass = PointDistance(c, p2) < PointDistance(c, p1) ? p2 : p1;
  a.ok = geometry::CalcArcFrom3Points(first_.x, first_.y, second_.x, second_.y, pass.x, pass.y,
                                      &a.centre.x, &a.centre.y, &a.r, &a.start, &a.end) != 0;
  return a;
}

CArc::ArcShape CArc::TwoPointsRadiusArc(Point2d c) const {
  ArcShape a;
  const double r = radius_ * UnitRatio(doc_);
  Point2d c1, c2;
  if (geometry::IntersectCircleCircle(first_.x, first_.y, r, second_.x, second_.y, r, &c1.x, &c1.y,
                                      &c2.x, &c2.y) < 2) {
    return a;
  }
  // The midpoints of the four arcs through both points: the short and the
  // long arc on either side. The one nearest to the cursor is taken.
  std::array<Point2d, 4> mids;
  for (int k = 0; k < 2; ++k) {
    const Point2d centre = k == 0 ? c1 : c2;
    // The line through both centres halves the arcs. For points (0,0) and (6,0) and radius 5 the
    // centres are (3,4) and (3,-4), and the midpoints are (3,9), (3,-1), (3,1) and (3,-9); a
    // cursor at (3,8) takes the long upper arc.
    if (geometry::IntersectLineCircle(centre.x, centre.y, r, c1.x, c1.y, c2.x, c2.y,
                                      &mids[2 * k].x, &mids[2 * k].y, &mids[2 * k + 1].x,
                                      &mids[2 * k + 1].y) < 2) {
      return a;
    }
  }
  const Point2d pass = NearestOfFourPoints(c, mids);
  a.ok = geometry::CalcArcFrom3Points(first_.x, first_.y, second_.x, second_.y, pass.x, pass.y,
                                      &a.centre.x, &a.centre.y, &a.r, &a.start, &a.end) != 0;
  return a;
}

CArc::ArcShape CArc::TwoPointsAngleArc(Point2d c) const {
  ArcShape a;
  const double length = PointDistance(first_, second_);
  if (length == 0) return a;
  const Point2d m{(first_.x + second_.x) / 2, (first_.y + second_.y) / 2};
  const Point2d u{(second_.x - first_.x) / length, (second_.y - first_.y) / length};
  // Distance from the chord's middle to the centre. Length 10 and angle 90 give 10 * tan(45°) *
  // 0.5 = 5, so the centres are 5 to either side and r is about 7.07. Above 180 degrees d is
  // negative and c1 and c2 change sides.
  const double d = length * std::tan((180 - angle_) * kHalfDegree) * 0.5;
  const Point2d c1{m.x - u.y * d, m.y + u.x * d}, c2{m.x + u.y * d, m.y - u.x * d};
  const double r = PointDistance(c1, first_);
  // Each circle's two points on the line through the chord's middle and its
  // centre, the one far from the middle first.
  auto ends = [&](Point2d centre, Point2d* far, Point2d* near) {
    Point2d p, q;
    if (geometry::IntersectLineCircle(centre.x, centre.y, r, m.x, m.y, centre.x, centre.y, &p.x,
                                      &p.y, &q.x, &q.y) < 2) {
      return false;
    }
    const bool p_far = PointDistance(p, m) >= PointDistance(q, m);
    *far = p_far ? p : q;
    *near = p_far ? q : p;
    return true;
  };
  Point2d far1, near1, far2, near2;
  if (!ends(c1, &far1, &near1) || !ends(c2, &far2, &near2)) return a;
  const double to1 = PointDistance(c, c1), to2 = PointDistance(c, c2);
  Point2d pass;
  // Either choice bulges towards the cursor. Below 180 the short arc lies across the chord from
  // its centre, so the circle with the more distant centre is used; above 180 the long arc lies on
  // its centre's side, so the nearer one is.
  if (angle_ > 180) pass = to2 > to1 ? far1 : far2;
  else pass = to2 >= to1 ? near2 : near1;
  a.ok = geometry::CalcArcFrom3Points(first_.x, first_.y, second_.x, second_.y, pass.x, pass.y,
                                      &a.centre.x, &a.centre.y, &a.r, &a.start, &a.end) != 0;
  return a;
}

// ----- Preview

void CArc::ShowPreview(const ArcShape& arc) {
  namespace f = geometry::fields::circle;
  // An arc that cannot be made zeroes the record, so the last good one does not stay in the
  // preview.
  Set(preview_, f::x, arc.ok ? arc.centre.x : 0.0);
  Set(preview_, f::y, arc.ok ? arc.centre.y : 0.0);
  Set(preview_, f::r, arc.ok ? arc.r : 0.0);
  Set(preview_, f::sdeg, arc.ok ? arc.start : 0.0);
  Set(preview_, f::edeg, arc.ok ? arc.end : 0.0);
}

void CArc::UpdateRubberBand() {
  // Before the third input there is no arc to compute, and without rubber records no preview to
  // fill.
  if (step_ != 2 || !request_.rubber_records) return;
  ShowPreview(ArcAt({request_.world.x, request_.world.y}, CtrlHeld(request_)));
}

}  // namespace commands::draw
