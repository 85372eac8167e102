/*
 * Draws arcs in space as chains of straight 3D sides from three entered points, and holds the
 * measuring, preview and storing helpers shared with CIRCLEP3D. BeginStep posts the request for
 * the current `step_`; OnPoint takes the answer, steps back or passes a left click to OnLeftClick,
 * which checks the point and moves `step_` on. The third point goes through Build and MakeArc into
 * the drawing. Pointer moves in that last step run the same Build on the same `tracker_`, so the
 * stored arc follows the direction the preview has shown.
 */
#include "commands/model3d/space_arc_command.h"

#include <cmath>

#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "commands/model3d/space_arc_dialogs.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "platform/user_services.h"

namespace commands::model3d {

using draw::PolygonalPick;

namespace {

bool Finite(Point3d p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

double Distance(Point3d a, Point3d b) {
  return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) +
                   (b.z - a.z) * (b.z - a.z));
}

}  // namespace

// ----- Shared with CIRCLEP3D

draw::Measure SpaceMeasureOf(PolygonalPick pick) {
  switch (pick) {
    case PolygonalPick::kRadius:
    case PolygonalPick::kLength: return draw::Measure::kDistance3D;
    case PolygonalPick::kAngle:
    case PolygonalPick::kRotation: return draw::Measure::kSweepAngle;
    case PolygonalPick::kRatio: return draw::Measure::kRatio;
    case PolygonalPick::kGroup: return draw::Measure::kFigure;
    case PolygonalPick::kNone: break;
  }
  return draw::Measure::kNone;
}

bool TakeSpaceMeasure(PolygonalPick pick, int result, const command::CommandView* view,
                      const document::COrvaneDoc* doc, double* value) {
  // Rotation, ratio and group picks end in the default: they return false and leave `value` alone.
  switch (pick) {
    case PolygonalPick::kRadius:
    case PolygonalPick::kLength: return TakePickedLength(result, doc, value);
    case PolygonalPick::kAngle: return TakePickedAngle(result, view, value);
    default: return false;
  }
}

void SetSpacePreview(const document::COrvaneDoc* doc, const std::vector<Point3d>& vertices,
                     std::vector<geometry::PrimitiveRecord>* preview) {
  LinePreview lines;
  // Draws one line fewer than there are vertices and adds no closing line, so a closed outline has
  // to repeat its first vertex. With fewer than two vertices the preview is the end marker alone.
  for (std::size_t k = 0; k + 1 < vertices.size(); ++k)
    lines.Add(doc, vertices[k], vertices[k + 1]);
  *preview = lines.lines();
  preview->push_back(geometry::EndMarkerRecord());
}

bool StoreSpaceChain(command::CCommand& command, document::COrvaneDoc* doc,
                     draw::PolygonalValues* values, const std::vector<Point3d>& vertices,
                     bool closed, int full_message) {
  // Too short a chain stores nothing but counts as success, so the command carries on.
  if (vertices.size() < 2) return true;
  // The scope gets the address of the kept number itself, where PlacePieces passes a copy. It has
  // to live until CommitFigure has run.
  draw::GroupScope group(doc, values->group_on != 0, &values->group_no, values->group_cont != 0);
  // Built from the vertices themselves, whatever became of the preview.
  const std::vector<geometry::PrimitiveRecord> records = SpaceChainRecords(doc, vertices, closed);
  const int count = static_cast<int>(records.size()) - 1;  // without the end marker
  return draw::CommitFigure(command, doc, records.data(), count, full_message) >= 0;
}

bool SameInSpace(Point3d a, Point3d b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
// Leaves out the height: in plane coordinates, a point straight above the centre gives no
// direction for an arc to end in.
bool SameInPlane(Point3d a, Point3d b) { return a.x == b.x && a.y == b.y; }

// ----- ARCP3D

CPArc3D::CPArc3D()
    : draw::CPolygonalCommand(std::make_unique<draw::CPArcDlg>(true),
                              std::make_unique<CPArc3DDlg>(), kSection, false, false) {}

int CPArc3D::TypeOfMode(int mode) const {
  switch (mode) {
    case 1: return draw::kArcThreePoints;
    case 2: return draw::kArcRadiusByPoint;
    default: return -1;
  }
}

int CPArc3D::CheckValues() const {
  // Radius and plan are both taken unscaled, so they are compared in the same unit; Build scales
  // both by the unit ratio.
  return draw::CheckPolygonalArcValues(values_.type, values_.radius, values_.Plan(1.0));
}

// Clears the flag after each reading of the settings, so a stored value has no effect on this
// command.
void CPArc3D::OnSettingsRead() { values_.circumscribe = 0; }

draw::Measure CPArc3D::MeasureOfPick(PolygonalPick pick) const { return SpaceMeasureOf(pick); }

bool CPArc3D::MeasuredValue(PolygonalPick pick, int result, command::CommandView* view,
                            double* value) const {
  // A pick that comes without a view is measured in the view bound at the first point.
  return TakeSpaceMeasure(pick, result, view ? view : view_, doc_, value);
}

void CPArc3D::BeginStep() {
  draw::StepRow row;
  row.input_kind = command::kKindPoint3D;
  const bool three_points = values_.type == draw::kArcThreePoints;
  static constexpr int kCentredPrompts[3] = {kPromptCentre, kPromptStart, kPromptEnd};
  static constexpr int kThreePointPrompts[3] = {kPromptStart, kPromptEnd, kPromptPass};
  // Keeps the index inside the prompt tables, whatever `step_` holds.
  const int step = step_ >= 0 && step_ <= 2 ? step_ : 0;
  row.prompt = three_points ? kThreePointPrompts[step] : kCentredPrompts[step];
  // From the second point on, the line starts at `first_`, which belongs to this drawing, so other
  // drawings are shut out.
  if (step >= 1) {
    row.only_this_document = true;
    row.anchor3d = first_;
    row.shape = command::kShapeLine3D;
  }
  if (step == 2) {
    if (three_points) {
      row.shape = kShapeTwoLines3D;
    } else {
      // The direction starts as if the pointer had come from clockwise of
      // the start; typed relative points refer to the centre.
      tracker_ = BeginSpaceArcTracker(Plane(), first_, second_);
      if (view_) view_->SetLastPoint(first_);
    }
  }
  ClearPreview();
  Post(row, step == 2);
  // Set on the request itself, after Post has been given the row, which carries the first anchor.
  if (step == 2 && three_points) request_.second_anchor3d = second_;
}

SpaceArc CPArc3D::Build() {
  SpaceArcInput input;
  input.type = values_.type;
  input.first = first_;
  input.second = second_;
  input.third = third_;
  // The radius comes from the dialog and needs the unit ratio, as the plan does; the entered
  // points are passed as they are.
  input.fixed_radius = values_.radius * draw::UnitRatio(doc_);
  // Handing over the tracker means that a call can change the arc's direction, so Build is not a
  // plain query and an extra call counts as another pointer move.
  return BuildSpaceArc(Plane(), input, values_.Plan(draw::UnitRatio(doc_)), &tracker_);
}

void CPArc3D::BuildPreview() {
  ClearPreview();
  // Values that do not check, or an arc that cannot be built, leave the preview empty.
  if (CheckValues() != 0) return;
  const SpaceArc arc = Build();
  if (arc.arc.status != draw::PolygonalArc::kOk) return;
  SetSpacePreview(doc_, arc.vertices, &preview_);
}

void CPArc3D::UpdateRubberBand() {
  if (!request_.rubber_records || step_ != 2) return;
  // Borrows `third_` for the pointer position; the accepted click overwrites it in OnLeftClick.
  third_ = request_.world;
  BuildPreview();
  RepostPreview();
}

void CPArc3D::OnPoint(command::CommandView* view) {
  // Going back lowers the step and asks for that point again; at the first step there is nothing
  // to go back to, so the command's own way out is taken.
  if (draw::StepsBack(request_)) {
    if (step_ == 0) {
      draw::BackFromFirstStep(*this, true);
      return;
    }
    --step_;
    BeginStep();
    return;
  }
  const Point3d p = request_.world;
  if (view && request_.button == 1) {
    if (!Finite(p)) {
      platform::ErrorBeep();
    } else if (!OnLeftClick(view, p)) {
      // False means that storing failed, so no further step is posted. Every other outcome falls
      // through to BeginStep, which asks for whichever point `step_` now names.
      return;
    }
  }
  BeginStep();
}

bool CPArc3D::OnLeftClick(command::CommandView* view, Point3d p) {
  const bool centred = values_.type != draw::kArcThreePoints;
  if (step_ == 0) {
    first_ = p;
    // Binds the view with the first point, before Plane() is used for the checks on the later
    // ones.
    BindView(view);
    step_ = 1;
    return true;
  }
  const PlaneMap plane = Plane();
  const Point3d w1 = plane.ToPlane(first_), wp = plane.ToPlane(p);
  if (step_ == 1) {
    if (SameInSpace(w1, wp)) {
      draw::RefuseWithMessage(centred ? kMessageCentre : kMessageSameEnds);
      return true;
    }
    // A side is a chord and has to be shorter than the diameter. With a length of 1000 and a unit
    // ratio of 1, a radius of 500 is refused and 501 passes. The negated form refuses NaN as well.
    if (values_.type == draw::kArcRadiusByPoint && values_.plan == draw::PolygonalPlan::kByLength &&
        !(2 * Distance(w1, wp) > values_.length * draw::UnitRatio(doc_))) {
      platform::ErrorBeep();  // the side does not fit: the point is asked again
      return true;
    }
    second_ = p;
    step_ = 2;
    return true;
  }
  const Point3d w2 = plane.ToPlane(second_);
  if (centred) {
    if (SameInPlane(w1, wp)) {
      draw::RefuseWithMessage(kMessageCentre);
      return true;
    }
    // The end point gives a direction, not a distance. With the centre at (0, 0), a start at (10,
    // 0) and an end at (25, 0) both lie at 0 degrees, so they count as the same end.
    if (geometry::AnglesEqual(geometry::CalcAngleDeg(w2.x - w1.x, w2.y - w1.y),
                              geometry::CalcAngleDeg(wp.x - w1.x, wp.y - w1.y))) {
      draw::RefuseWithMessage(kMessageSameEnds);
      return true;
    }
  } else if (draw::OnOneLine({w1.x, w1.y}, {w2.x, w2.y}, {wp.x, wp.y})) {
    draw::RefuseWithMessage(kMessageNoArc);
    return true;
  }
  third_ = p;
  // When the options do not hold, the points are given up and the arc starts again from the first
  // one.
  if (!OptionsHold()) {
    step_ = 0;
    return true;
  }
  // The direction takes the entered end point as one more pointer move.
  const SpaceArc arc = Build();
  // `step_` stays at 2, so BeginStep asks for the third point again and starts a new tracker.
  if (arc.arc.status == draw::PolygonalArc::kSideTooLong) {
    platform::ErrorBeep();  // the point is asked again
    return true;
  }
  if (!MakeArc(arc)) return false;
  step_ = 0;
  return true;
}

// Returns false in one case, when StoreSpaceChain fails. Too many sides brings a message and true,
// after which the command goes on to a new arc.
bool CPArc3D::MakeArc(const SpaceArc& arc) {
  switch (arc.arc.status) {
    case draw::PolygonalArc::kTooManySides:
      draw::RefuseWithMessage(kMessageTooMany);
      return true;
    case draw::PolygonalArc::kOk:
      return StoreSpaceChain(*this, doc_, &values_, arc.vertices, false, kMessageFull);
    default:
      return true;  // nothing to add: the next arc
  }
}

}  // namespace commands::model3d
