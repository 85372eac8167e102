/*
 * Divides a figure, a pair of figures or the stretch between two points into a set number of parts
 * and adds the resulting points, lines or curves to the drawing. s_.Type selects the kind of
 * division and step_ counts the picks made so far. BeginStep turns both into a prompt and input
 * kind, and OnPoint passes a click to the handler for that type. The handlers check the picks,
 * have the figures computed, and give them to AddAndGoOn, which stores them as one undo step and
 * starts the next round.
 */
#include "commands/model3d/divide3d_command.h"

#include <algorithm>
#include <cmath>

#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/edit_kit.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/curve_points.h"
#include "geometry/feet_tangents.h"
#include "platform/user_services.h"
#include "command/pick_types.h"

namespace commands::model3d {

namespace {

using command::Point2d;
using command::Point3d;
using geometry::PrimitiveRecord;
namespace circle = geometry::fields::circle;
namespace ellipse = geometry::fields::ellipse;

constexpr double kPi = 3.14159265358979323846;

// Guards the code that reads circle or ellipse fields from a record; figures for which it is false
// have no centre or radius to compare.
bool IsCurve(int type) {
  return type == geometry::OBJ_CIRCLE || type == geometry::OBJ_ARC ||
         type == geometry::OBJ_ELLIPSE || type == geometry::OBJ_EARC;
}

bool IsStraight(int type) { return type == geometry::OBJ_LINE || type == geometry::OBJ_3DLINE; }

// Two picks of one curve: the same centre, height and radius (or radii and
// rotation) within 1e-6. Ellipses at different heights are different
// curves, as circles are.
bool SameCurve(const PrimitiveRecord* a, const PrimitiveRecord* b) {
  auto near = [](double x, double y) { return std::fabs(x - y) < 1e-6; };
  if (!near(Get(a, circle::x), Get(b, circle::x)) || !near(Get(a, circle::y), Get(b, circle::y)) ||
      !near(Get(a, circle::h), Get(b, circle::h)))
    return false;
  // Only a's type is tested, so both records must be of one type, which PickSecond makes sure of
  // first. Start and end angles are not compared: two arcs of radius 100 about one centre count as
  // the same curve, while radii 100 and 150 are different.
  if (a->type() == geometry::OBJ_CIRCLE || a->type() == geometry::OBJ_ARC)
    return near(Get(a, circle::r), Get(b, circle::r));
  return near(Get(a, ellipse::xr), Get(b, ellipse::xr)) &&
         near(Get(a, ellipse::yr), Get(b, ellipse::yr)) &&
         near(Get(a, ellipse::rotate), Get(b, ellipse::rotate));
}

}  // namespace

CDivide3D::CDivide3D() : edit::CDivide(edit::CDivideDlg::kTemplate3DId) {}

// In plan view the world x and y serve as pick coordinates; in other projections they don't match
// what is seen, so the view's own point is used.
Point2d CDivide3D::PickPoint(command::CommandView* view) const {
  if (!view || view->Projection() == 0) return {request_.world.x, request_.world.y};
  return request_.view_point;
}

// step_ is left alone, so a refused click repeats the same question and earlier picks are kept.
void CDivide3D::Refuse() {
  platform::ErrorBeep();
  BeginStep();
}

void CDivide3D::BeginStep() {
  command::CommandView* view = this->view();
  const bool plan = !view || view->Projection() == 0;
  draw::StepRow row;
  row.snap = 0;
  row.input_kind = command::kKindSelect;
  // Fills both the 2D and the 3D anchor, since the band's shape depends on the projection, and
  // ties the input to this drawing because the first pick lies in it.
  auto band_from = [&](Point3d anchor) {
    row.anchor = {anchor.x, anchor.y};
    row.anchor3d = anchor;
    row.shape = plan ? command::kShapeLine2D : command::kShapeLine3D;
    row.only_this_document = true;
  };
  // Replaces the default of selecting a figure by entering a snapped point, flat in plan view and
  // spatial elsewhere.
  auto point_input = [&] {
    row.snap = 1;
    row.input_kind = plan ? command::kKindPoint2D : command::kKindPoint3D;
  };
  switch (s_.Type) {
    case 0:
    case 1:
      if (step_ == 0) {
        row.prompt = s_.Type == 0 ? kPromptPointOrLine : kPromptLineOrCurve;
      } else {
        // A curve can reach this step with type 0 alone, because type 1 divides a curve on the
        // first click.
        row.prompt = first_.type == geometry::OBJ_POINT ? kPromptPoint : kPromptLine;
        band_from(first_.foot);
      }
      break;
    case 2:
      point_input();
      if (step_ == 0) {
        row.prompt = kPromptFirst;
      } else if (step_ == 1) {
        row.prompt = kPromptSecond;
        band_from(w1_);
      } else {
        row.prompt = kPromptBase;
        band_from(w1_);
        // In plan view lines run from both end points to the cursor; in other projections the band
        // starts from the first point only.
        if (plan) {
          row.shape = command::kShapeTwoLines2D;
          row.second_anchor = {w2_.x, w2_.y};
        }
      }
      break;
    default:
      if (step_ == 0) {
        row.prompt = kPromptLineOrCurve;
      } else {
        row.prompt = kPromptBase;
        point_input();
        band_from(first_.foot);
      }
      break;
  }
  // A chain of n segments has n + 1 points, so 3 segments hand over 4. Type 2 is left out because
  // its picks are bare points with no figure to show.
  if (step_ > 0 && s_.Type != 2 && segment_count_ > 0) {
    row.preview = segment_;
    row.preview_count = segment_count_ + 1;
  }
  draw::PostStep(*this, &request_, row, document());
}

void CDivide3D::OnPoint(command::CommandView* view) {
  const command::InputRequest& r = request_;
  // As in the 2D command: a held first figure keeps its drawing.
  const bool from_held = step_ == 0 || s_.Type == 2 || held_.Rebind(*this, view);
  if (draw::StepsBack(r)) {
    // Nothing has been picked yet, so stepping back here leaves the step altogether instead of
    // undoing a pick.
    if (step_ == 0) {
      draw::BackFromFirstStep(*this, true);
      return;
    }
    Highlight(false);
    // Only the base point of type 2 goes back a single step, keeping the first point; in the other
    // cases the first pick is asked for again.
    step_ = s_.Type == 2 && step_ == 2 ? 1 : 0;
    segment_count_ = 0;
    BeginStep();
    return;
  }
  // A click that can't be tied back to the held drawing is treated like a wrong button: the step
  // is posted again with its picks intact.
  if (r.button != 1 || !from_held) {
    BeginStep();
    return;
  }
  switch (s_.Type) {
    case 2: return OnTwoPointPoint(view);
    case 3: return OnPrimitivePoint(view);
    default: return OnTwoFigurePoint(view);
  }
}

bool CDivide3D::PickFirst(command::CommandView* view, bool with_points) {
  using namespace view::pick;
  document::COrvaneDoc* doc = view ? view->Document() : nullptr;
  if (!doc) return false;
  // View and drawing are set before Hold, so the drawing being held is the one clicked in.
  SetView(view);
  SetDocument(doc);
  held_.Hold(*this);
  std::uint32_t mask = kPickLine | kPick3DLine | kPickCircle | kPickArc | kPickEllipse |
                       kPickEllipticArc | kPickPolyline | kPick3DPoly | kPickBlock | kPickPackage |
                       kPick3DHole;
  // Points are allowed as first figure for type 0 only, where two points can be paired.
  if (with_points) mask |= kPickPoint;
  return PickFigure(view, PickPoint(view), mask, true, &first_);
}

bool CDivide3D::PickSecond(command::CommandView* view) {
  using namespace view::pick;
  // Starts with the kinds that yield lines and narrows to match a first figure that is a point or
  // curve. Arcs also admit polylines, which may contain arc segments. The mask is therefore too
  // wide on its own, and the type is checked again after the pick.
  std::uint32_t mask = kPickLine | kPick3DLine | kPickPolyline | kPick3DPoly | kPick3DHole;
  if (s_.Type == 0) {
    switch (first_.type) {
      case geometry::OBJ_POINT: mask = kPickPoint; break;
      case geometry::OBJ_CIRCLE: mask = kPickCircle; break;
      case geometry::OBJ_ARC: mask = kPickArc | kPickPolyline; break;
      case geometry::OBJ_ELLIPSE: mask = kPickEllipse; break;
      case geometry::OBJ_EARC: mask = kPickEllipticArc | kPickPolyline; break;
      default: break;
    }
  } else if (first_.type == geometry::OBJ_POINT) {
    mask = kPickPoint;
  }
  mask |= kPickBlock | kPickPackage;
  // Both figures must come from the same drawing, as the result is added to just one.
  if (!view || view->Document() != document()) return false;
  if (!PickFigure(view, PickPoint(view), mask, false, &second_)) return false;
  if (second_.record == first_.record) return false;
  // Curves pair only within one type and must differ in centre, height or shape, since nothing
  // lies between a curve and itself.
  if (IsCurve(first_.type))
    return second_.type == first_.type && !SameCurve(first_.record, second_.record);
  // A line pairs only with a line: an arc segment of a polyline is no line.
  if (IsStraight(first_.type)) return IsStraight(second_.type);
  return second_.type == first_.type;
}

// Gives the angle at crossing point x between the directions to each line's a end, from 0 to 180
// degrees. It expects lines already turned by OrientLinePair, as the choice of ends decides
// whether the angle or its supplement is measured.
double CDivide3D::AngleInView(const Line3& l1, const Line3& l2, Point3d x) const {
  Point3d u{l1.a.x - x.x, l1.a.y - x.y, l1.a.z - x.z};
  Point3d v{l2.a.x - x.x, l2.a.y - x.y, l2.a.z - x.z};
  command::CommandView* view = this->view();
  if (view && view->Projection() >= 6) {
    // In the plane through both lines the angle between the two directions.
    const double lu = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
    const double lv = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (lu == 0 || lv == 0) return 0;
    // Rounding can push the cosine slightly past 1 for nearly parallel directions, and acos would
    // then return NaN.
    const double c = std::clamp((u.x * v.x + u.y * v.y + u.z * v.z) / (lu * lv), -1.0, 1.0);
    return std::acos(c) * 180.0 / kPi;
  }
  // In the lower projections the angle is measured flat in the work plane, so the height component
  // is dropped after the conversion.
  if (view) {
    const Point3d a = view->WorldToWorkPlane(l1.a), b = view->WorldToWorkPlane(l2.a),
                  o = view->WorldToWorkPlane(x);
    u = {a.x - o.x, a.y - o.y, 0};
    v = {b.x - o.x, b.y - o.y, 0};
  }
  // Takes the smaller way round: directions at 10 and 350 degrees differ by 340, which becomes 20.
  double a = geometry::CalcAngleDeg(v.x, v.y) - geometry::CalcAngleDeg(u.x, u.y);
  geometry::NormalizeAngleDeg(&a);
  return a > 180 ? 360 - a : a;
}

void CDivide3D::OnTwoFigurePoint(command::CommandView* view) {
  if (step_ == 0) {
    if (!PickFirst(view, s_.Type == 0)) return Refuse();
    // A curve is divided by angle on its own, so no second pick follows. Passing false makes
    // AddAndGoOn return to the first step directly.
    if (s_.Type == 1 && IsCurve(first_.type)) {
      AddAndGoOn(DivideCurveByAngle(first_.record, s_.DivideNum), false);
      return;
    }
    HoldFirst(view);
    return;
  }
  // The record picked earlier is read again from here on, so its presence is confirmed before the
  // second pick is compared with it.
  if (!FirstStillThere()) return;
  if (!PickSecond(view)) return Refuse();
  Highlight(false);
  std::vector<Figure3D> figures;
  if (first_.type == geometry::OBJ_POINT) {
    if (s_.Type == 0) figures = DividePointToPoint(first_.foot, second_.foot, s_.DivideNum);
  } else if (IsCurve(first_.type)) {
    figures = DivideBetweenCurves(first_.record, second_.record, s_.DivideNum);
  } else {
    // Works on copies of the end points, so turning the lines to suit the picked positions leaves
    // the figures themselves unchanged.
    Line3 l1 = LineOf(first_.record), l2 = LineOf(second_.record);
    Point3d x;
    // A fan of lines through x is possible only when the pair crosses, reported as 1; otherwise x
    // goes unused and type 1 divides between the lines just as type 0 does.
    const int crossing = OrientLinePair(&l1, &l2, first_.foot, second_.foot, &x);
    if (s_.Type == 1 && crossing == 1)
      figures = DivideAngleBetweenLines(l1, l2, x, AngleInView(l1, l2, x), s_.DivideNum,
                                        draw::CtrlHeld(request_));
    else
      figures = DivideBetweenLines(l1, l2, s_.DivideNum);
  }
  AddAndGoOn(figures);
}

DivisionOptions CDivide3D::Options(bool points, Point3d base) const {
  DivisionOptions o;
  o.points = points;
  // The entered length is converted to drawing units: 50 with a ratio of 10 gives 500.
  o.length = s_.Length * draw::UnitRatio(document());
  o.base = base;
  // Line equal to 0 draws towards the base point and ignores Side; otherwise Side decides whether
  // the lines lie on one side or are centred.
  o.mode = s_.Line == 0 ? DivisionMode::kToBase
                        : (s_.Side != 0 ? DivisionMode::kOneSided : DivisionMode::kCentred);
  o.upright = draw::CtrlHeld(request_);
  return o;
}

// With the length flag on and a length of 0 the division is made of points
// at once, without a base point.
void CDivide3D::OnTwoPointPoint(command::CommandView* view) {
  const Point3d p = request_.world;
  // The first point decides which drawing receives the result, so its view is adopted here.
  if (step_ == 0) {
    if (view && view->Document()) {
      SetView(view);
      SetDocument(view->Document());
    }
    w1_ = p;
    step_ = 1;
    BeginStep();
    return;
  }
  if (step_ == 1) {
    // Two equal points give no direction to divide along.
    if (p.x == w1_.x && p.y == w1_.y && p.z == w1_.z) return Refuse();
    w2_ = p;
    // Divides at once with an unused base point, so step 2 is never entered for this setting.
    if (s_.Line != 0 && s_.Length == 0.0) {
      AddAndGoOn(DivideTwoPoints(w1_, w2_, s_.DivideNum, Options(true, {})));
      return;
    }
    step_ = 2;
    BeginStep();
    return;
  }
  // The base point must lie off the line, as its offset from the foot gives the direction. For a
  // line from (0,0,0) to (100,0,0), the point (30,40,0) has its foot at (30,0,0) and is taken,
  // while (30,0,0) is its own foot and is refused.
  Point3d foot;
  if (!geometry::CalcPerpendicularFoot3D(p.x, p.y, p.z, w1_.x, w1_.y, w1_.z, w2_.x, w2_.y, w2_.z,
                                         &foot.x, &foot.y, &foot.z) ||
      (foot.x == p.x && foot.y == p.y && foot.z == p.z))
    return Refuse();
  AddAndGoOn(DivideTwoPoints(w1_, w2_, s_.DivideNum, Options(false, p)));
}

// Walks along the curve by increasing angle in 360 chords and returns true only if p is on the
// left of each one. For an arc just its own span is walked, without a closing chord. Types other
// than the four curves return true.
bool CDivide3D::InsideCurveInView(const PrimitiveRecord* r, Point2d p) const {
  const double h = Get(r, circle::h);
  double s = 0, e = 360;
  switch (r->type()) {
    case geometry::OBJ_ARC:
      s = Get(r, circle::sdeg);
      e = Get(r, circle::edeg);
      geometry::NormalizeAngleDeg(&s);
      geometry::NormalizeAngleDeg(&e);
      if (s == 360) s = 0;
      if (e == 360) e = 0;
      // Keeps the walk going forward across zero: an arc from 300 to 60 degrees ends at 420, a
      // span of 120.
      if (s > e) e += 360;
      break;
    case geometry::OBJ_ELLIPSE:
      s = Get(r, ellipse::rotate);
      e = s + 360;
      break;
    case geometry::OBJ_EARC: {
      const double a = Get(r, ellipse::xr), b = Get(r, ellipse::yr), rho = Get(r, ellipse::rotate);
      // The helper at() expects polar angles that include the ellipse's rotation, so the stored
      // arc angles are converted first and the rotation is added.
      s = rho + geometry::ConvertEllipseAngle(a, b, Get(r, ellipse::sdeg), 1, 0);
      e = rho + geometry::ConvertEllipseAngle(a, b, Get(r, ellipse::edeg), 1, 0);
      if (e < s) e += 360;
      break;
    }
    case geometry::OBJ_CIRCLE: break;
    default: return true;
  }
  auto at = [&](double angle) {
    Point2d q;
    if (r->type() == geometry::OBJ_ELLIPSE || r->type() == geometry::OBJ_EARC)
      q = EllipsePointAtPolarAngle(Get(r, ellipse::x), Get(r, ellipse::y), Get(r, ellipse::xr),
                                   Get(r, ellipse::yr), Get(r, ellipse::rotate), angle);
    else
      geometry::CalcPointOnCircle(Get(r, circle::x), Get(r, circle::y), Get(r, circle::r), angle,
                                  &q.x, &q.y);
    return Point3d{q.x, q.y, h};
  };
  // The number of chords is fixed, so a full circle advances 1 degree at a time and a 120 degree
  // arc a third of a degree.
  const double step = (e - s) / 360;
  Point3d from = at(s);
  for (int k = 1; k <= 360; ++k) {
    const Point3d to = at(s + k * step);
    if (!edit::IsLeftOfLineInView(view(), from, to, p)) return false;
    from = to;
  }
  return true;
}

void CDivide3D::OnPrimitivePoint(command::CommandView* view) {
  if (step_ == 0) {
    if (!PickFirst(view, false)) return Refuse();
    // With a length of 0 the result consists of points, which need no base point, so one click
    // completes the division.
    if (s_.Line != 0 && s_.Length == 0.0) {
      AddAndGoOn(DividePrimitive(first_.record, s_.DivideNum, Options(true, {})), false);
      return;
    }
    HoldFirst(view);
    return;
  }
  if (!FirstStillThere()) return;
  const Point3d b = request_.world;
  // A base point on the line itself gives no direction, as in the two-point case. Curves skip this
  // test.
  if (IsStraight(first_.type)) {
    const Line3 l = LineOf(first_.record);
    Point3d foot;
    if (!geometry::CalcPerpendicularFoot3D(b.x, b.y, b.z, l.a.x, l.a.y, l.a.z, l.b.x, l.b.y, l.b.z,
                                           &foot.x, &foot.y, &foot.z) ||
        (foot.x == b.x && foot.y == b.y && foot.z == b.z))
      return Refuse();
  }
  Highlight(false);
  DivisionOptions o = Options(false, b);
  // The side of the curve matters only when lines of a set length are drawn; when drawing to the
  // base point the option keeps its default.
  if (IsCurve(first_.type) && s_.Line != 0)
    o.inside = InsideCurveInView(first_.record, request_.view_point);
  AddAndGoOn(DividePrimitive(first_.record, s_.DivideNum, o));
}

// Adds the figures in order and returns false only when the drawing refuses one. An empty list
// opens no undo step, so no empty step is left behind.
bool CDivide3D::AddAndGoOn(const std::vector<Figure3D>& figures, bool reset_cycle) {
  document::COrvaneDoc* doc = document();
  bool opened = false;
  for (const Figure3D& f : figures) {
    if (!opened) {
      // The first figure of a division opens its undo step.
      doc->BeginUndoStep();
      opened = true;
    }
    int index = -1;
    switch (f.type) {
      case geometry::OBJ_POINT: index = doc->AddPoint(f.p1.x, f.p1.y, f.p1.z, 0); break;
      case geometry::OBJ_3DLINE:
        index = doc->Add3DLine(f.p1.x, f.p1.y, f.p1.z, f.p2.x, f.p2.y, f.p2.z);
        break;
      case geometry::OBJ_CIRCLE: index = doc->AddCircle(f.cx, f.cy, f.a, f.h, 0); break;
      case geometry::OBJ_ARC: index = doc->AddArc(f.cx, f.cy, f.a, f.start, f.end, f.h, 0); break;
      case geometry::OBJ_ELLIPSE:
        index = doc->AddEllipse(f.cx, f.cy, f.a, f.b, f.rotation, f.h, 0);
        break;
      case geometry::OBJ_EARC:
        index = doc->AddEllipticArc(f.cx, f.cy, f.a, f.b, f.rotation, f.start, f.end, f.h, 0);
        break;
      // A figure of another type is skipped before index is tested, so it isn't mistaken for a
      // full drawing.
      default: continue;
    }
    if (index < 0) {
      // What this division added so far stays, in the step its first
      // figure opened.
      Highlight(false);
      // The command is back at its first step before it ends with the message.
      step_ = 0;
      EndWithMessage(kMessageFull);
      return false;
    }
    doc->MarkPrimitiveCreated(index, 1);
    doc->DrawPrimitive(index, 1);
    doc->SetModifiedFlag(true);
  }
  // Divisions that used a second click finish through Done; those completed by their first click
  // have no held figure to wind up and just post the first step again.
  if (reset_cycle) {
    Done();
    return true;
  }
  step_ = 0;
  segment_count_ = 0;
  BeginStep();
  return true;
}

}  // namespace commands::model3d
