/*
 * Draws regular polygons from two clicks, a centre and a second point. Settings are read at Start,
 * copied into the dialog and back, and saved when it is confirmed; a dialog closed to measure a
 * length goes through OnInputDone, which asks for the dialog again. After that step_ leads: 0
 * waits for the centre, 1 for the second point. The rubber band and MakePolygon both take their
 * shape from CalcPolygonGeometry and PolygonVertices, so for line previews the figure shown and
 * the figure stored agree.
 */
#include "commands/draw/polygon_command.h"

#include <cmath>

#include "command/command_view.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "platform/user_services.h"

namespace commands::draw {

namespace {

using command::Point2d;
using geometry::PrimitiveRecord;

// Radians in one degree; angles stay in degrees until the cos and sin calls.
constexpr double kDegree = 0.017453292519943295;

Point2d Polar(Point2d c, double r, double degrees) {
  return {c.x + r * std::cos(degrees * kDegree), c.y + r * std::sin(degrees * kDegree)};
}


}  // namespace

CRPolygon::CRPolygon() : dialog_(std::make_unique<CRPolygonDlg>()) {}
CRPolygon::~CRPolygon() = default;

// One table serves both loading and saving, so a new setting needs a single row here. The rows
// hold addresses of members, so the list must not outlive the command.
std::vector<SettingBinding> CRPolygon::Settings() {
  return {{"Type", &method_, 0},        {"Plan", &side_middle_, 0},
          {"RPolygonNum", &sides_, 3},  {"IncrementN", &sides_step_, 1},
          {"RadiusA", &radius_, 1000.0}, {"Side", &side_, 1000.0},
          {"IncrementR", &radius_step_, 1.0}, {"IncrementS", &side_step_, 1.0},
          {"IncrementG", &group_step_, 1},    {"Group", &group_on_, 0},
          {"GroupNo", &group_no_, 1},         {"GroupCont", &group_cont_, 0},
          {"Polyline", &polyline_, 0}};
}

int CRPolygon::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  if (!StartWithSettings(*this, view, document, mode, kSection, Settings())) return 0;
  // Values out of range read as their defaults.
  if (method_ < 0 || method_ > 2) method_ = 0;
  // An unusable count falls back to 3 rather than to the nearest limit: a stored 20000 becomes 3,
  // not 10000.
  if (sides_ < 3 || sides_ > CRPolygonDlg::kMaxSides) sides_ = 3;
  if (group_no_ < 0 || group_no_ > kMaxGroup) group_no_ = 1;
  step_ = 0;
  view_ = view;
  doc_ = document;
  pick_ = PolygonPick::kNone;
  // The step and the document are set before this call because the callback runs BeginStep, which
  // reads both.
  DialogOrBegin(*this, [this] { BeginStep(); });
  return 0;
}

int CRPolygon::End() {
  preview_.clear();
  step_ = 0;
  pick_ = PolygonPick::kNone;
  return command::CCommand::End();
}

int CRPolygon::ShowOptionDialog() {
  CRPolygonDlg& d = *dialog_;
  d.method = method_;
  d.side_middle = side_middle_;
  d.sides = sides_;
  d.radius = radius_;
  d.side = side_;
  d.group_on = group_on_;
  d.group_no = group_no_;
  d.group_cont = group_cont_;
  d.polyline = polyline_;
  d.sides_step = sides_step_;
  d.radius_step = radius_step_;
  d.side_step = side_step_;
  d.group_step = group_step_;
  // Cleared so that a request left from an earlier showing is not taken for a new one.
  d.pick = PolygonPick::kNone;
  d.doc = doc_;
  ShowCommandDialog(*this, d);
  return 0;
}

int CRPolygon::OptionDialogClosed(int result) {
  if (!DialogConfirmed(*this, result)) return 0;
  CRPolygonDlg& d = *dialog_;
  method_ = d.method;
  side_middle_ = d.side_middle;
  sides_ = d.sides;
  radius_ = d.radius;
  side_ = d.side;
  group_on_ = d.group_on;
  group_no_ = d.group_no;
  group_cont_ = d.group_cont;
  polyline_ = d.polyline;
  sides_step_ = d.sides_step;
  radius_step_ = d.radius_step;
  side_step_ = d.side_step;
  group_step_ = d.group_step;
  // Saved before the measuring branch, so the other fields edited in the dialog are kept even when
  // it was closed only to measure.
  SaveSettings(kSection, Settings());
  pick_ = d.pick;
  d.pick = PolygonPick::kNone;
  // No step begins yet: OnInputDone takes the distance and brings the dialog back.
  if (pick_ != PolygonPick::kNone) {
    RequestMeasure(*this, Measure::kDistance);
    return 0;
  }
  step_ = 0;
  BeginStep();
  return 0;
}

// The dialog is asked for again whether or not the measurement succeeded; on failure it shows the
// old value. A measured value reaches the saved settings only when the dialog is next confirmed.
void CRPolygon::OnInputDone(int result, command::CommandView*) {
  double value = 0;
  if (pick_ != PolygonPick::kNone && TakeMeasurement(result, Measure::kDistance, doc_, &value)) {
    if (pick_ == PolygonPick::kRadius) radius_ = value;
    if (pick_ == PolygonPick::kSide) side_ = value;
  }
  pick_ = PolygonPick::kNone;
  RequestOptionDialog();
}

// ----- Geometry

PolygonGeometry CRPolygon::CalcPolygonGeometry(const PolygonSizing& sizing, Point2d centre,
                                               Point2d point, double unit_ratio,
                                               double drafter_angle) {
  PolygonGeometry g;
  const int n = sizing.sides >= 3 ? sizing.sides : 3;
  g.step = 360.0 / n;
  g.start = geometry::CalcAngleDeg(point.x - centre.x, point.y - centre.y);
  g.next = g.start + g.step;
  // Turning back half a step puts the pointer's direction midway between vertices 0 and 1. For a
  // square pointed at 90 degrees, start goes from 90 to 45 and next from 180 to 135.
  if (sizing.side_middle) {
    g.start -= g.step / 2;
    g.next -= g.step / 2;
  }
  // A point on the centre gives no direction of its own, so the drafter's angle turns the polygon
  // instead.
  if (point.x == centre.x && point.y == centre.y) {
    g.start += drafter_angle;
    g.next += drafter_angle;
  }
  // Ratio of the distance to a side's middle to the distance to a vertex. With side_middle the
  // given length is the former, so dividing yields the vertex radius: for a square, 10 / 0.7071 is
  // about 14.14.
  const double c = std::cos(180.0 / n * kDegree);
  const bool middle = sizing.side_middle && c != 0;
  switch (sizing.method) {
    case 1: {
      // Both points are already in drawing units, so unit_ratio is not applied here.
      const double d = std::hypot(point.x - centre.x, point.y - centre.y);
      g.radius = middle ? d / c : d;
      break;
    }
    case 2:
      // A side is a chord of 2 r sin(180 / n). For a hexagon of side 1000 the sine is 0.5, which
      // gives a radius of 1000 before scaling. side_middle only turns this polygon, as its size is
      // fixed by the side.
      g.radius = sizing.side / (2 * std::sin(180.0 / n * kDegree)) * unit_ratio;
      break;
    default:
      g.radius = middle ? sizing.radius * unit_ratio / c : sizing.radius * unit_ratio;
      break;
  }
  return g;
}

std::vector<Point2d> CRPolygon::PolygonVertices(const PolygonSizing& sizing, Point2d centre,
                                                const PolygonGeometry& g) {
  const int n = sizing.sides >= 3 ? sizing.sides : 3;
  std::vector<Point2d> v;
  v.reserve(n + 1);
  v.push_back(Polar(centre, g.radius, g.start));
  // Each angle is multiplied out from next instead of summed up, so rounding does not build up
  // over thousands of sides. For n = 4 this adds vertices 1 to 3.
  for (int k = 0; k + 1 < n; ++k) v.push_back(Polar(centre, g.radius, g.next + k * g.step));
  // Copied rather than computed at 360 degrees, so the outline closes without a rounding gap.
  v.push_back(v.front());
  return v;
}

PolygonSizing CRPolygon::Sizing() const {
  return {sides_, method_, side_middle_ != 0, radius_, side_};
}

double CRPolygon::DrafterAngle() const {
  return view_ && view_->DrafterOn() ? view_->DrafterAngle() : 0.0;
}

bool CRPolygon::MakePolygon() {
  const PolygonGeometry g =
      CalcPolygonGeometry(Sizing(), centre_, point_, UnitRatio(doc_), DrafterAngle());
  // An unusable radius adds nothing but still returns true: the command stays alive and OnPoint
  // asks for the next centre.
  if (!std::isfinite(g.radius) || !(g.radius > 0)) {
    platform::ErrorBeep();
    return true;
  }
  const std::vector<Point2d> v = PolygonVertices(Sizing(), centre_, g);
  // A named object, so that it lasts until the function returns and covers the storing below.
  GroupScope group(doc_, group_on_ != 0, &group_no_, group_cont_ != 0);
  if (!StoreSideChain(*this, doc_, v, polyline_ != 0, true, kMessageFull)) {
    step_ = 0;
    return false;
  }
  return true;
}

// ----- Steps

void CRPolygon::BuildPreview() {
  const int n = sides_ >= 3 ? sides_ : 3;
  preview_.clear();
  if (n >= kCirclePreviewSides) {
    preview_.resize(3);
    MakeCurvePreview(doc_, preview_.data(), geometry::OBJ_CIRCLE, centre_.x, centre_.y, 0, 0, 360);
    return;
  }
  // The lines start with no length, both ends on the centre; UpdateRubberBand moves the ends. A
  // triangle takes 3 lines and the end marker, 4 records.
  for (int k = 0; k < n; ++k) preview_.push_back(CurrentLineRecord(doc_, centre_, centre_, 0));
  preview_.push_back(geometry::EndMarkerRecord());
}

void CRPolygon::BeginStep() {
  StepRow row;
  if (step_ == 0) {
    preview_.clear();
    row.prompt = kPromptCentre;
  } else {
    // Must come before preview_.data() is taken, since it refills the vector. UpdateRubberBand
    // later changes the records in place and does not resize it.
    BuildPreview();
    row.prompt = kPromptPoint;
    row.only_this_document = true;
    row.shape = command::kShapeLine2D;
    row.anchor = centre_;
    row.preview = preview_.data();
    row.preview_count = static_cast<int>(preview_.size());
  }
  PostStep(*this, &request_, row, doc_);
  // Set after PostStep, which receives request_ as well; the second point thus starts on the
  // centre.
  if (step_ == 1) request_.world = {centre_.x, centre_.y, 0};
}

void CRPolygon::UpdateRubberBand() {
  if (preview_.empty() || step_ != 1) return;
  const Point2d p{request_.world.x, request_.world.y};
  const PolygonGeometry g = CalcPolygonGeometry(Sizing(), centre_, p, UnitRatio(doc_), DrafterAngle());
  // The first record tells which kind of preview BuildPreview made.
  if (preview_[0].type() == geometry::OBJ_CIRCLE) {
    Set(preview_.data(), geometry::fields::circle::r, std::isfinite(g.radius) ? g.radius : 0.0);
    return;
  }
  const std::vector<Point2d> v = PolygonVertices(Sizing(), centre_, g);
  namespace f = geometry::fields::line;
  // The last record is the end marker and is left alone; line k runs from vertex k to vertex k +
  // 1.
  const int n = static_cast<int>(preview_.size()) - 1;
  for (int k = 0; k < n && k + 1 < static_cast<int>(v.size()); ++k) {
    Set(&preview_[k], f::x1, v[k].x);
    Set(&preview_[k], f::y1, v[k].y);
    Set(&preview_[k], f::x2, v[k + 1].x);
    Set(&preview_[k], f::y2, v[k + 1].y);
  }
}

void CRPolygon::OnPoint(command::CommandView* view) {
  if (!TakeTwoClickAnswer(*this, request_, view, {&step_, &centre_, &view_, &doc_},
                          [this] { BeginStep(); }))
    return;
  const Point2d p{request_.world.x, request_.world.y};
  point_ = p;
  // Here the distance is the size, so a point on the centre would give radius 0. The other methods
  // accept such a point.
  if (method_ == 1 && p.x == centre_.x && p.y == centre_.y) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  // On false the command has already ended, so no new step may be posted.
  if (!MakePolygon()) return;
  step_ = 0;
  BeginStep();
}

}  // namespace commands::draw
