/*
 * Copies or moves a picked figure, or a segment given by two points, at set distances to the side
 * the user clicks, freely or guided by a baseline. BeginStep posts the input that belongs to
 * step_, and OnPoint passes the answer to one of four handlers, which moves step_ on and calls
 * BeginStep again. Picks are kept as record indices with a member offset, shared by the steps. The
 * Copy methods turn distances into offsets or angles for MakeCopies, which adds the copies in one
 * undo step. When a copy ends the command for lack of room, the handler must return without
 * posting another input.
 */
#include "commands/edit/duplicate_command.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_picks.h"
#include "command/command_view.h"
#include "command/drawing_pixel.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/cut_geometry.h"
#include "commands/edit/duplicate_geometry.h"
#include "document/expanded_copy.h"
#include "document/link_lookup.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/record_walk.h"
#include "platform/messages.h"
#include "platform/user_services.h"
#include "command/pick_types.h"

namespace commands::edit {

namespace {

namespace f = geometry::fields;
namespace pk = view::pick;
using geometry::PrimitiveRecord;

// Lengths and radii below this count as nothing when a pick is judged: a line whose ends differ by
// 0.0000005 in both x and y cannot be picked.
constexpr double kTiny = 1e-6;

// Kinds a figure to copy may be; the move method leaves out the compound
// kinds (they are moved whole only with "Block").
constexpr std::uint32_t kMoveKinds = pk::kPickPoint | pk::kPickLine | pk::kPickCircle |
                                     pk::kPickArc | pk::kPickText | pk::kPickEllipse |
                                     pk::kPickEllipticArc | pk::kPickPolyline | pk::kPick3DPoly |
                                     pk::kPick3DLine | pk::kPickNumText | pk::kPickCamera |
                                     pk::kPickLight;
constexpr std::uint32_t kCopyKinds =
    kMoveKinds | pk::kPickBlock | pk::kPickPackage | pk::kPick3DHole;
// A baseline may be a member of a polyline or 3D polyline too.
constexpr std::uint32_t kBaselineKinds = pk::kPickLine | pk::kPickCircle | pk::kPickArc |
                                         pk::kPickBlock | pk::kPickPolyline | pk::kPick3DPoly |
                                         pk::kPick3DLine | pk::kPickPackage | pk::kPick3DHole;

// The result is at least 1, so the loops that advance by a record's span cannot stand still on a
// record with no count.
int SpanOf(const PrimitiveRecord& head) { return head.nrec() > 0 ? head.nrec() : 1; }

bool IsCurve(int type) {
  return type == geometry::OBJ_CIRCLE || type == geometry::OBJ_ARC ||
         type == geometry::OBJ_ELLIPSE || type == geometry::OBJ_EARC;
}
bool IsPolyline(int type) {
  return type == geometry::OBJ_POLYLINE || type == geometry::OBJ_3DPOLY;
}

// The two points of a camera (eye and target) or light (position and
// aim): both keep them at the same places of their second record.
void ObjectEnds(const PrimitiveRecord* r, command::Point3d* a, command::Point3d* b) {
  // Cameras are read through the light's fields, so the build stops if the first or the last of
  // the shared offsets drifts apart.
  static_assert(f::camera::ex.offset == f::light::x0.offset &&
                f::camera::tz.offset == f::light::z1.offset);
  *a = {Get(r, f::light::x0), Get(r, f::light::y0), Get(r, f::light::z0)};
  *b = {Get(r, f::light::x1), Get(r, f::light::y1), Get(r, f::light::z1)};
}

// The ends in space of a line (at its elevation), 3D line, camera or light.
void SpaceEnds(const PrimitiveRecord* r, command::Point3d* a, command::Point3d* b) {
  // Any type not named here is read with the fields of a plain line, so callers must have checked
  // that the record is a line, 3D line, camera or light.
  if (r->type() == geometry::OBJ_CAMERA || r->type() == geometry::OBJ_LIGHT) {
    ObjectEnds(r, a, b);
  } else if (r->type() == geometry::OBJ_3DLINE) {
    *a = {Get(r, f::line3d::x1), Get(r, f::line3d::y1), Get(r, f::line3d::z1)};
    *b = {Get(r, f::line3d::x2), Get(r, f::line3d::y2), Get(r, f::line3d::z2)};
  } else {
    const double h = Get(r, f::line::h);
    *a = {Get(r, f::line::x1), Get(r, f::line::y1), h};
    *b = {Get(r, f::line::x2), Get(r, f::line::y2), h};
  }
}

// The same ends in plan.
void PlanEnds(const PrimitiveRecord* r, double* x1, double* y1, double* x2, double* y2) {
  command::Point3d a, b;
  SpaceEnds(r, &a, &b);
  *x1 = a.x, *y1 = a.y, *x2 = b.x, *y2 = b.y;
}

bool IsCameraOrLight(int type) {
  return type == geometry::OBJ_CAMERA || type == geometry::OBJ_LIGHT;
}

// A light whose table entry marks it by its position alone (bit 1).
bool LightAtPositionOnly(const document::COrvaneDoc& doc, const PrimitiveRecord* r) {
  return r->type() == geometry::OBJ_LIGHT &&
         (doc.reference_expansion().tables.LightKind(Get(r, f::light::refno)) & 0x2) != 0;
}

// A 3D line from (5, 5, 0) to (5, 5, 3) is a single point in plan. It can be copied, but it has no
// perpendicular to give a direction.
bool VerticalInPlan(const PrimitiveRecord* r) {
  double x1, y1, x2, y2;
  PlanEnds(r, &x1, &y1, &x2, &y2);
  return std::fabs(x2 - x1) < kTiny && std::fabs(y2 - y1) < kTiny;
}

// The point of segment a-b nearest to p in plan, at its height there.
command::Point3d NearestOnSegment(command::Point3d a, command::Point3d b, command::Point3d p) {
  // t is the share of the way from a to b. With a (0, 0, 0), b (10, 0, 20) and p (4, 3), t is 0.4
  // and the result (4, 0, 8). Points beyond an end are clamped to it, and a segment without length
  // in plan gives a.
  const double dx = b.x - a.x, dy = b.y - a.y, d2 = dx * dx + dy * dy;
  double t = d2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / d2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return {a.x + t * dx, a.y + t * dy, a.z + t * (b.z - a.z)};
}

bool PointsDiffer(command::Point3d a, command::Point3d b) {
  return std::fabs(b.x - a.x) >= kTiny || std::fabs(b.y - a.y) >= kTiny ||
         std::fabs(b.z - a.z) >= kTiny;
}

// 1 when the record can be copied (not degenerate).
bool Pickable(const document::COrvaneDoc& doc, const PrimitiveRecord* r) {
  switch (r->type()) {
    case geometry::OBJ_CAMERA:
    case geometry::OBJ_LIGHT: {
      // The two points lie in the second record, so a head without one is turned down before
      // ObjectEnds reads them. A light marked by position alone passes whatever its aim point is.
      if (r->nrec() < 2) return false;
      if (LightAtPositionOnly(doc, r)) return true;
      command::Point3d a, b;
      ObjectEnds(r, &a, &b);
      return PointsDiffer(a, b);
    }
    case geometry::OBJ_LINE: {
      double x1, y1, x2, y2;
      PlanEnds(r, &x1, &y1, &x2, &y2);
      return std::fabs(x2 - x1) >= kTiny || std::fabs(y2 - y1) >= kTiny;
    }
    case geometry::OBJ_3DLINE:
      // An upright 3D line is accepted as long as its heights differ, since it still has a length
      // in space.
      return !VerticalInPlan(r) ||
             std::fabs(Get(r, f::line3d::z2) - Get(r, f::line3d::z1)) >= kTiny;
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC:
      return Get(r, f::circle::r) >= kTiny;
    case geometry::OBJ_ELLIPSE:
    case geometry::OBJ_EARC:
      return Get(r, f::ellipse::xr) >= kTiny && Get(r, f::ellipse::yr) >= kTiny;
    default:
      return true;
  }
}

// The result is in radians, as the callers hand it on to Heading, while CalcAngleDeg works in
// degrees.
double AngleTo(command::Point3d from, command::Point2d to) {
  return geometry::CalcAngleDeg(to.x - from.x, to.y - from.y) * geometry::kDegToRad;
}

// A member of a polyline as a primitive of its own.
geometry::RecordBuffer MemberAsPrimitive(const PrimitiveRecord* head, int member) {
  // An arc member takes two records, other members one. The copy loses its member flag and gets
  // its own span, so it can stand alone, and it takes its look and group from the polyline's head.
  // A copy that came out short is returned as it is, without touching records it does not have.
  const PrimitiveRecord* m = head + member;
  const int n = m->type() == geometry::OBJ_ARC ? 2 : 1;
  geometry::RecordBuffer b = geometry::RecordBuffer::CopyOf(m, n);
  if (b.count() == n) {
    b[0].set_flag(static_cast<std::uint8_t>(b[0].flag() & ~geometry::kFlagMember));
    b[0].set_nrec(static_cast<std::uint16_t>(n));
    b[0].set_attr(head->attr());
    b[0].set_color(head->color());
    b[0].set_ltype(head->ltype());
    b[0].set_width(head->width());
    b[0].set_group(head->group());
  }
  return b;
}

}  // namespace

CDuplicate::CDuplicate(int template_id)
    : dialog_(std::make_unique<CDuplicateDlg>(template_id)) {}
CDuplicate::~CDuplicate() = default;

std::uint32_t CDuplicate::FigureMask() const {
  // With "Block" containers are taken whole by either method, and symbols
  // too along a baseline (which gives them their direction).
  if (s_.Block) return s_.Baseline ? kCopyKinds | pk::kPickSymbol : kCopyKinds;
  return IsMove() ? kMoveKinds : kCopyKinds;
}

int CDuplicate::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  if (!view || !document) {
    platform::ErrorBeep();
    return 0;
  }
  // The base class starts first, then the members are set. Step, measuring flag and picks must be
  // clear before BeginStep, because the choice of prompt and input depends on them.
  command::CCommand::Start(view, document, mode);
  view_ = view;
  doc_ = document;
  s_.Load();
  copy_count_ = s_.CopyNum;
  step_ = 0;
  measuring_ = false;
  text_angle_ = 0;
  ResetPick();
  cycler_.Reset();
  if (no_dialog())
    BeginStep();
  else
    RequestOptionDialog();
  return 1;
}

// An index of -1 means nothing is held. Member 0 is the head record itself, so index plus member
// reaches the right record for plain figures as well.
void CDuplicate::ResetPick() {
  figure_ = container_ = package_ = baseline_ = -1;
  figure_type_ = baseline_type_ = 0;
  member_ = baseline_member_ = 0;
}

int CDuplicate::End() {
  // The held figures are redrawn before ResetPick forgets their indices and before the document
  // pointer is cleared; afterwards DrawHeld would have nothing to go by.
  if (step_ > 0) DrawHeld(true);
  step_ = 0;
  measuring_ = false;
  ResetPick();
  const int result = command::CCommand::End();
  view_ = nullptr;
  doc_ = nullptr;
  return result;
}

void CDuplicate::BackToDialogOrEnd() {
  draw::DialogOrEnd(*this);
}

int CDuplicate::ShowOptionDialog() {
  // The dialog works on a copy of the settings, so a dialog that is not confirmed leaves s_ as it
  // was.
  dialog_->values = s_;
  return draw::ShowCommandDialog(*this, *dialog_) ? 1 : 0;
}

int CDuplicate::OptionDialogClosed(int result) {
  if (!draw::DialogConfirmed(*this, result)) return 0;
  s_ = dialog_->values;
  s_.Clamp();
  s_.Save();
  copy_count_ = s_.CopyNum;
  cycler_.Reset();
  // Measuring interrupts the command: no step begins here. OnInputDone stores the distance and
  // opens the dialog again, and the steps start once it is confirmed without asking for another
  // measurement.
  if (dialog_->take_distance) {
    measuring_ = true;
    draw::RequestMeasure(*this, draw::Measure::kDistance);
    return 1;
  }
  step_ = 0;
  BeginStep();
  return 1;
}

void CDuplicate::OnInputDone(int result, command::CommandView*) {
  double distance = 0;
  // A measurement that was not completed keeps the old distance; the dialog comes back in both
  // cases.
  if (measuring_ && draw::TakeMeasurement(result, draw::Measure::kDistance, doc_, &distance))
    s_.Single = distance;
  measuring_ = false;
  RequestOptionDialog();
}

// A move asks for one copy, whatever number is stored. On false the user has already seen the
// message, so callers go back to asking without reporting it again.
bool CDuplicate::Distances(std::vector<double>* distances, int* copy_count) {
  *copy_count = IsMove() ? 1 : copy_count_;
  if (GetDistances(s_.Plan != 0, s_.Single, s_.Plural, draw::UnitRatio(doc_), IsMove(),
                   distances, copy_count))
    return true;
  // A stored distance that no dialog checked: say so and ask again.
  platform::ErrorBeep();
  platform::ShowMessage(kMessageNumber, platform::kMbOk);
  return false;
}

// ----- Steps

void CDuplicate::BeginStep() {
  if (s_.Baseline) {
    if (IsTwoPoints())
      BeginBaselineTwoPointStep();
    else
      BeginBaselineStep();
  } else if (IsTwoPoints()) {
    BeginTwoPointStep();
  } else {
    BeginPickStep();
  }
}

void CDuplicate::Post(int kind, int prompt, Band band, bool preview) {
  // Points are snapped and shown with the cross-hair, picks with the small
  // cross; outside the plan view both become their 3D kinds.
  SetInputKind(*this, &request_, kind, kind == command::kKindPoint2D ? 1 : 0);
  if (band == Band::kFromReference) SetRubberBand(view(), &request_, first_ref_);
  if (band == Band::kFromBoth) SetRubberBand(view(), &request_, first_ref_, second_ref_);
  // The request keeps a pointer to preview_ while the input runs, so the records have to be a
  // member and not a local of this method. One record is drawn, with the end marker behind it.
  if (preview) {
    SetPreviewLine3D();
    request_.rubber_records = preview_;
    request_.rubber_count = 1;
  }
  if (step_ > 0) request_.document = doc_;
  request_.prompt = command::PromptText(prompt);
  ShowPrompt(request_.prompt);
  StartInput(&request_);
}

void CDuplicate::BeginPickStep() {
  if (step_ == 0) {
    Post(command::kKindSelect, kPromptPick, Band::kNone, false);
    return;
  }
  Post(DirectionIsPoint() ? command::kKindPoint2D : command::kKindSelect, kPromptDirection,
       Band::kFromReference, false);
}

bool CDuplicate::DirectionIsPoint() const {
  // A point is asked where the copy direction comes from the point alone.
  const PrimitiveRecord* held = doc_->RecordAt(figure_) + member_;
  // A whole polyline picked on an arc member is translated, not made concentric, so its direction
  // runs from the arc's centre to the point. GetReferencePoint sets first_ref_ to that centre for
  // the same case.
  return figure_type_ == geometry::OBJ_POINT ||
         (IsPolyline(figure_type_) && held->type() == geometry::OBJ_ARC && !ElementMode());
}

void CDuplicate::LineEnds(const PrimitiveRecord* r, command::Point3d* a, command::Point3d* b) {
  SpaceEnds(r, a, b);
}

bool CDuplicate::LightAtPosition(const PrimitiveRecord* r) const {
  return doc_ && LightAtPositionOnly(*doc_, r);
}

// The order matters to MakeCopies: the figure comes first and a block reference's package behind
// it, and the span of the first primitive tells where to split them. An empty buffer stands for
// failure and is refused there.
geometry::RecordBuffer CDuplicate::HeldRecords() const {
  const PrimitiveRecord* head = doc_->RecordAt(figure_);
  if (ElementMode() && IsPolyline(figure_type_) && member_ > 0 && container_ < 0)
    return MemberAsPrimitive(head, member_);
  geometry::RecordBuffer figure = geometry::RecordBuffer::CopyOf(head, SpanOf(*head));
  // A reference without the room for its package is no figure to copy.
  if (package_ >= 0 &&
      !figure.Append(doc_->RecordAt(package_), SpanOf(*doc_->RecordAt(package_))))
    return {};
  return figure;
}

void CDuplicate::BeginTwoPointStep() {
  if (step_ == 0)
    Post(command::kKindPoint2D, kPromptFirst, Band::kNone, false);
  else if (step_ == 1)
    Post(command::kKindPoint2D, kPromptSecond, Band::kFromReference, false);
  else
    Post(command::kKindSelect, kPromptDirection, Band::kFromReference, true);
}

// The step numbers mean different things by baseline. With a line, step 1 fixes the side once and
// step 2 picks figure after figure. With a circle or arc, step 1 picks the figure and step 2 asks
// its direction.
void CDuplicate::BeginBaselineStep() {
  const bool line_baseline = LineBaseline();
  if (step_ == 0)
    Post(command::kKindSelect, kPromptBaseline, Band::kNone, false);
  else if (step_ == 1)
    Post(line_baseline ? BaselineDirectionKind() : command::kKindSelect,
         line_baseline ? kPromptDirection : kPromptLineOnBaseline,
         line_baseline ? Band::kFromReference : Band::kNone, false);
  else
    Post(command::kKindSelect, line_baseline ? kPromptPick : kPromptDirection,
         line_baseline ? Band::kNone : Band::kFromBoth, false);
}

// With a line as baseline the order is baseline, side, first point, second point. With a circle or
// arc the side comes last, because it is judged from the middle of the finished segment.
void CDuplicate::BeginBaselineTwoPointStep() {
  const bool line_baseline = LineBaseline();
  switch (step_) {
    case 0:
      Post(command::kKindSelect, kPromptBaseline, Band::kNone, false);
      break;
    case 1:
      if (line_baseline)
        Post(BaselineDirectionKind(), kPromptDirection, Band::kFromReference, false);
      else
        Post(command::kKindPoint2D, kPromptFirst, Band::kNone, false);
      break;
    case 2:
      Post(command::kKindPoint2D, line_baseline ? kPromptFirst : kPromptSecond,
           line_baseline ? Band::kNone : Band::kFromReference, false);
      break;
    default:
      if (line_baseline)
        Post(command::kKindPoint2D, kPromptSecond, Band::kFromReference, false);
      else
        Post(command::kKindSelect, kPromptDirection, Band::kFromBoth, true);
      break;
  }
}

// The record is looked up by index at each call. Null means no baseline is held, and LineBaseline
// then answers false.
const PrimitiveRecord* CDuplicate::BaselineElement() const {
  return baseline_ >= 0 && doc_ ? doc_->RecordAt(baseline_) + baseline_member_ : nullptr;
}

bool CDuplicate::LineBaseline() const {
  const PrimitiveRecord* base = BaselineElement();
  return base && (base->type() == geometry::OBJ_LINE || base->type() == geometry::OBJ_3DLINE);
}

void CDuplicate::SetPreviewLine3D() {
  preview_[0].Clear();
  if (doc_) doc_->Make3DLine(preview_, seg_a_.x, seg_a_.y, seg_a_.z, seg_b_.x, seg_b_.y,
                             seg_b_.z);
  preview_[1] = geometry::EndMarkerRecord();
}

// The comparison is exact and ignores height: two points straight above each other count as the
// same, since the segment between them has no direction in plan.
bool CDuplicate::SamePoint(command::Point3d a, command::Point3d b) const {
  return a.x == b.x && a.y == b.y;
}

bool CDuplicate::TakeBaselineDirection(const PrimitiveRecord* base) {
  double x1, y1, x2, y2;
  PlanEnds(base, &x1, &y1, &x2, &y2);
  // The side is judged in the view from the clicked point, 1 for left and 2 for right. The
  // direction is stored, so it serves each figure or segment that follows until a new baseline is
  // taken.
  const int side = SideOfLineInView(base, request_.view_point);
  baseline_direction_ = Heading(PerpendicularAngle(x1, y1, x2, y2, side));
  return true;
}

// ----- Answers

bool CDuplicate::FigureGone() const {
  // Each held index must still lead to a live record of the type noted at the pick. An index below
  // zero is not held and cannot be gone, so the two-point steps without a baseline pass.
  if (!doc_) return true;
  auto gone = [this](int index, int type) {
    if (index < 0) return false;
    const PrimitiveRecord* r = doc_->RecordAt(index);
    return !r || r->type() != type || !geometry::IsLive(*r);
  };
  return gone(figure_, figure_type_) || gone(baseline_, baseline_type_);
}

void CDuplicate::Restart() {
  // The pick cycle stays: clicking the same place again takes the next of
  // the overlapping figures.
  DrawHeld(true);
  ResetPick();
  step_ = 0;
}

void CDuplicate::OnPoint(command::CommandView* view) {
  if (!view) {
    BeginStep();
    return;
  }
  const command::InputRequest& r = request_;
  // Stepping back from the first step leaves the step loop; in later steps the handler decides how
  // far to go back. Buttons other than the first repeat the same question.
  if (draw::StepsBack(r) && step_ == 0) {
    BackToDialogOrEnd();
    return;
  }
  if (!draw::StepsBack(r) && r.button != 1) {
    BeginStep();
    return;
  }
  // The drawing may have changed between two clicks. This check stands before the handlers because
  // they follow the held indices without testing them.
  if (r.button == 1 && step_ > 0 && FigureGone()) {
    ResetPick();
    step_ = 0;
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  if (s_.Baseline) {
    if (IsTwoPoints())
      OnBaselineTwoPointPoint(view);
    else
      OnBaselinePoint(view);
  } else if (IsTwoPoints()) {
    OnTwoPointPoint(view);
  } else {
    OnPickPoint(view);
  }
}

void CDuplicate::OnPickPoint(command::CommandView* view) {
  const command::InputRequest& r = request_;
  const command::Point2d p{r.world.x, r.world.y};
  if (draw::StepsBack(r)) {
    Restart();
    BeginStep();
    return;
  }
  if (step_ == 0) {
    TakeView(view);
    // Compacting comes before the pick, so the indices held from here on refer to the compacted
    // records.
    doc_->Compact();
    const command::Point2d pick = PlanOrViewPoint(view, r);
    if (TakeFigure(view, pick, FigureMask())) {
      GetReferencePoint(pick, r.world);
      step_ = 1;
      HighlightHeld();
    }
    BeginStep();
    return;
  }
  // Side 0 means the figure has no rule for a side, as with a symbol. The step is repeated and the
  // figure stays held.
  const int side = GetSide(r.view_point);
  if (side == 0) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  const Outcome outcome = CopyHeld(p, side);
  // The command has already been closed with its message by then, and End clears the view and the
  // document, so no further input may be posted.
  if (outcome == Outcome::kEnded) return;
  if (outcome == Outcome::kRefused) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  ResetPick();
  step_ = 0;
  // After a finished copy the next click at the same place starts the cycle afresh, while Restart
  // keeps it so the next overlapping figure is offered.
  cycler_.Reset();
  BeginStep();
}

void CDuplicate::OnTwoPointPoint(command::CommandView* view) {
  const command::InputRequest& r = request_;
  const command::Point3d w = r.world;
  // Nothing in the drawing is held in this mode, so stepping back from the second or third step
  // simply asks for the first point again.
  if (draw::StepsBack(r)) {
    step_ = 0;
    BeginStep();
    return;
  }
  if (step_ == 0) {
    TakeView(view);
    seg_a_ = first_ref_ = w;
    step_ = 1;
  } else if (step_ == 1) {
    if (SamePoint(w, seg_a_)) {
      platform::ErrorBeep();
    } else {
      seg_b_ = w;
      // The rubber band for the side starts at the middle of the segment: ends (0, 0) and (10, 4)
      // give (5, 2).
      first_ref_ = {(seg_a_.x + w.x) / 2, (seg_a_.y + w.y) / 2, (seg_a_.z + w.z) / 2};
      step_ = 2;
    }
  } else {
    // The side is judged in the view with the heights of both ends, while the copies are made from
    // the plan coordinates alone.
    const int side = IsLeftOfLineInView(view_, seg_a_, seg_b_, r.view_point) ? 1 : 2;
    const Outcome outcome = CopySegment({seg_a_.x, seg_a_.y}, {seg_b_.x, seg_b_.y}, side);
    if (outcome == Outcome::kEnded) return;
    if (outcome == Outcome::kRefused)
      platform::ErrorBeep();
    else
      step_ = 0;
  }
  BeginStep();
}

// The command follows the view that was clicked and that view's document. Handlers call this
// before picking, since the indices found belong to doc_.
void CDuplicate::TakeView(command::CommandView* view) {
  view_ = view;
  SetView(view);
  if (view->Document()) {
    doc_ = view->Document();
    SetDocument(doc_);
  }
}

bool CDuplicate::TakeBaseline(command::CommandView* view, command::Point2d p,
                              command::Point3d world) {
  int index = -1, member = 0;
  container_ = package_ = -1;
  const int type = PickFigure(view, p, kBaselineKinds, 3, 0, true, true, &index, &member);
  // The baseline element itself: a line, 3D line, circle or arc (a member
  // of a polyline or container); a 3D line upright in plan has no direction.
  const PrimitiveRecord* element = type ? doc_->RecordAt(index) + member : nullptr;
  const int element_type = element ? element->type() : 0;
  // PickFigure notes the container of what it found. For a baseline that is forgotten again, or
  // the next copy would take the baseline's container for the figure's.
  container_ = package_ = -1;
  if (!(element_type == geometry::OBJ_LINE || element_type == geometry::OBJ_3DLINE ||
        element_type == geometry::OBJ_CIRCLE || element_type == geometry::OBJ_ARC) ||
      (element_type == geometry::OBJ_3DLINE && VerticalInPlan(element))) {
    platform::ErrorBeep();
    return false;
  }
  baseline_ = index;
  baseline_type_ = type;
  baseline_member_ = member;
  const PrimitiveRecord* b = doc_->RecordAt(index) + member;
  if (b->type() == geometry::OBJ_LINE || b->type() == geometry::OBJ_3DLINE) {
    command::Point3d foot;
    command::CommandPicks* picks = view->Picks();
    // Without a foot on the line the clicked point stands in, so the rubber band still has a
    // start.
    if (!picks || !picks->NearestPointOnEntity(b, 1, 0, p, &foot)) foot = world;
    first_ref_ = foot;
  } else {
    // For a circle or arc second_ref_ is the centre the copies are rotated about, so it has to
    // stay unchanged for as long as this baseline is held.
    second_ref_ = {Get(b, f::circle::x), Get(b, f::circle::y), 0};
    first_ref_ = second_ref_;
  }
  doc_->HighlightPrimitive(index, 1, document::kR2CopyPen);
  return true;
}

void CDuplicate::OnBaselinePoint(command::CommandView* view) {
  const command::InputRequest& r = request_;
  const command::Point2d p{r.world.x, r.world.y};
  const PrimitiveRecord* base = BaselineElement();
  const bool line_baseline = LineBaseline();
  if (draw::StepsBack(r)) {
    // Going back from the direction step of a circle or arc baseline drops the figure alone; the
    // baseline stays held for the next pick. In the other cases everything starts again.
    if (step_ == 1 || (step_ == 2 && line_baseline)) {
      Restart();
    } else {
      DrawHeld(true);
      figure_ = -1;
      figure_type_ = 0;
      step_ = 1;
    }
    BeginStep();
    return;
  }
  const command::Point2d pick = PlanOrViewPoint(view, r);
  if (step_ == 0) {
    TakeView(view);
    doc_->Compact();
    if (TakeBaseline(view, pick, r.world)) step_ = 1;
    BeginStep();
    return;
  }
  if (step_ == 1) {
    if (line_baseline) {
      if (TakeBaselineDirection(base))
        step_ = 2;
      else
        platform::ErrorBeep();
    } else if (TakeFigure(view, pick, FigureMask())) {
      // The baseline cannot be its own figure, as turning it about its own centre would only lay
      // it over itself. Another member of the same polyline is allowed, because the member numbers
      // are compared too.
      if (figure_ == baseline_ && member_ == baseline_member_) {
        platform::ErrorBeep();
        figure_ = -1;
      } else {
        // The figure's own reference point; the centre stays the baseline's.
        const command::Point3d centre = second_ref_;
        GetReferencePoint(pick, r.world);
        second_ref_ = centre;
        step_ = 2;
      }
    }
    BeginStep();
    return;
  }
  if (line_baseline) {
    // Each picked figure is translated along the baseline's perpendicular.
    if (TakeFigure(view, pick, FigureMask())) {
      std::vector<double> distances;
      int count = 1;
      // Bad distances drop the figure but keep baseline, side and step, so the user can go on
      // picking.
      if (!Distances(&distances, &count)) {
        figure_ = -1;
        BeginStep();
        return;
      }
      const PrimitiveRecord* head = doc_->RecordAt(figure_);
      geometry::RecordBuffer figure =
          geometry::RecordBuffer::CopyOf(head, SpanOf(*head));
      if (package_ >= 0)
        figure.Append(doc_->RecordAt(package_), SpanOf(*doc_->RecordAt(package_)));
      if (!MakeCopies(figure, figure_, package_, kTranslate, baseline_direction_,
                      CumulativeOffsets(distances, count), {}))
        return;
      // step_ stays at 2, so the next click picks another figure for the same baseline and side.
      figure_ = -1;
      figure_type_ = 0;
    }
    BeginStep();
    return;
  }
  // False means the command has ended and nothing may be posted. Otherwise the baseline stays and
  // the next figure is asked for.
  if (!CopyHeldAlongBaseline(p)) return;
  figure_ = -1;
  figure_type_ = 0;
  step_ = 1;
  BeginStep();
}

void CDuplicate::OnBaselineTwoPointPoint(command::CommandView* view) {
  const command::InputRequest& r = request_;
  const command::Point3d w = r.world;
  const PrimitiveRecord* base = BaselineElement();
  const bool line_baseline = LineBaseline();
  // Steps that hold no more than the baseline, or the baseline and its side, go back to the very
  // start; later ones go back by one point.
  if (draw::StepsBack(r)) {
    if (step_ == 1 || (step_ == 2 && line_baseline))
      Restart();
    else
      --step_;
    BeginStep();
    return;
  }
  switch (step_) {
    case 0:
      TakeView(view);
      doc_->Compact();
      if (TakeBaseline(view, PlanOrViewPoint(view, r), w)) step_ = 1;
      break;
    case 1:
      if (line_baseline) {
        if (!TakeBaselineDirection(base)) {
          platform::ErrorBeep();
          break;
        }
      } else {
        seg_a_ = first_ref_ = w;
      }
      step_ = 2;
      break;
    case 2:
      if (line_baseline) {
        seg_a_ = first_ref_ = w;
        step_ = 3;
      } else if (w.x == seg_a_.x && w.y == seg_a_.y) {
        platform::ErrorBeep();
      } else {
        seg_b_ = w;
        // The middle of the segment is more than the start of the rubber band here: the last step
        // judges the side against the line from the baseline's centre to this point.
        first_ref_ = {(seg_a_.x + w.x) / 2, (seg_a_.y + w.y) / 2, 0};
        step_ = 3;
      }
      break;
    default:
      if (line_baseline) {
        if (SamePoint(w, seg_a_)) {
          platform::ErrorBeep();
          break;
        }
        seg_b_ = w;
        // Side 0 tells CopySegment to use the stored direction of the baseline and not a
        // perpendicular of the segment.
        const Outcome outcome = CopySegment({seg_a_.x, seg_a_.y}, {w.x, w.y}, 0);
        if (outcome == Outcome::kEnded) return;
        if (outcome == Outcome::kRefused) {
          platform::ErrorBeep();
          break;
        }
        // The baseline and its side stay, and the first point of the next segment is asked for.
        step_ = 2;
      } else {
        const int side = IsLeftOfLine(second_ref_.x, second_ref_.y, first_ref_.x,
                                                    first_ref_.y, w.x, w.y)
                             ? 1
                             : 2;
        if (!CopySegmentAlongBaseline({seg_a_.x, seg_a_.y}, {seg_b_.x, seg_b_.y}, side)) return;
        step_ = 1;
      }
      break;
  }
  BeginStep();
}

// ----- Picking

int CDuplicate::PickFigure(command::CommandView* view, command::Point2d p, std::uint32_t mask,
                           int layer_filter, int start, bool whole, bool cycle, int* index,
                           int* member, int depth) {
  command::CommandPicks* picks = view ? view->Picks() : nullptr;
  // Compounds are searched by calling this method again for their contents, so the depth limit
  // stops records nested too deeply from recursing on.
  if (!picks || !doc_ || depth > kMaxCompoundDepth) return 0;
  command::CommandPicks::Filter filter;
  filter.typeMask = mask;
  // The filter takes the point as the view shows it, while the test of a polyline's members
  // further down uses the drawing point p.
  const command::Point2d shown = command::ShownPointOfDrawing(*view, p);
  filter.x = shown.x;
  filter.y = shown.y;
  filter.lockFilter = layer_filter;
  filter.startIndex = start;
  // Only the pick in the drawing itself cycles through overlapping figures. Picks inside a
  // compound must not, or they would move the user's cycle on.
  const int found = cycle ? PickWithCycling(*picks, filter, cycler_) : picks->PickEntityEx(filter);
  const PrimitiveRecord* r = found >= 0 ? doc_->RecordAt(found) : nullptr;
  if (!r || !geometry::IsLive(*r) || !Pickable(*doc_, r)) return 0;
  *index = found;
  *member = 0;
  const int type = r->type();
  // A compound stands for the member under the point, picked again among
  // its own records; `owner` is the container copied as a whole (-1 when
  // the member is copied by itself).
  auto pick_inside = [&](int compound, int owner) -> int {
    // The nested call can set container_ and package_ for a compound within the compound. They are
    // put back, since the caller decides which container counts.
    const int saved_container = container_, saved_package = package_;
    int inner = -1, inner_member = 0;
    const int inner_type = PickFigure(view, p, mask, layer_filter, compound + 1, false, false,
                                      &inner, &inner_member, depth + 1);
    container_ = saved_container, package_ = saved_package;
    const int end = compound + SpanOf(*doc_->RecordAt(compound));
    // The search starts behind the compound's head but may run past its end. For a compound at 100
    // with 8 records only 101 to 107 are its own; a hit at 108 belongs to something else and is no
    // pick.
    if (inner_type == 0 || inner <= compound || inner >= end) return 0;
    // Without an owner the member is returned as a figure of its own. With one, the member is an
    // offset from the owner, even into a package stored elsewhere: owner 40 and hit 103 give 63. A
    // package stored before its reference gives a negative offset, so tests for a member above
    // zero do not suit containers.
    if (owner < 0) {
      *index = inner;
      *member = inner_member;
      return inner_type;
    }
    *index = owner;
    *member = inner + inner_member - owner;
    return doc_->RecordAt(owner)->type();
  };
  switch (type) {
    case geometry::OBJ_POLYLINE:
    case geometry::OBJ_3DPOLY: {
      // Only plain polylines (kind 0): curves drawn through their points
      // have no member to go by.
      if (Get(r, f::polyline::polyid) != 0) return 0;
      double distance = 0;
      int m = -1;
      // Member 0 would be the polyline's head, which has no direction, so just 1 up to the span
      // less one is taken.
      if (!picks->HitTestPrimitive(r, SpanOf(*r), p, &distance, &m) || m <= 0 || m >= SpanOf(*r))
        return 0;
      *member = m;
      return type;
    }
    case geometry::OBJ_BLOCK: {
      // A block reference is copied with its package; the direction comes
      // from the package's member under the point. Picked by its box
      // ("BlockRect" 1) it has no member to go by, except along a baseline.
      if (TheAppSettings() && TheAppSettings()->BlockRect == 1 && !s_.Baseline) return 0;
      const int refno = r->Get<std::uint16_t>(document::kRefNoOffset);
      // A reference number of zero names no package. Without a package there is no member to take
      // a direction from, and the pick fails.
      const int package = refno ? doc_->FindBlockPackage(refno, 0) : -1;
      if (package < 0) return 0;
      const int picked = pick_inside(package, found);
      // Both are set only when a member was found, so a failed pick leaves no container behind.
      if (picked) container_ = found, package_ = package;
      return picked;
    }
    case geometry::OBJ_3DHOLE: {
      // Picked whole, the face is its own owner and the member only gives the direction. Otherwise
      // the member comes back by itself.
      const int picked = pick_inside(found, whole ? found : -1);
      if (picked && whole) container_ = found;
      return picked;
    }
    case geometry::OBJ_PACKAGE: {
      if (!whole) return pick_inside(found, -1);
      const int kind = Get(r, f::package::packageid);
      int owner = -1, package = -1;
      // A package of kind 0 is copied as itself. One of kind 1 is copied through the block
      // reference with its number, and the package goes along as partner. Other kinds, or a number
      // without a reference, leave no owner and are no pick.
      if (kind == 0) {
        owner = found;
      } else if (kind == 1) {
        owner = doc_->FindBlockReference(Get(r, f::package::refno), 0);
        package = found;
      }
      if (owner < 0) return 0;
      const int picked = pick_inside(found, owner);
      if (picked) container_ = owner, package_ = package;
      return picked;
    }
    case geometry::OBJ_SYMBOL:
      // A symbol is a container without a member to go by, so the member stays 0; TakeFigure
      // leaves it out of its test for a straight member.
      container_ = found;
      return type;
    default:
      return type;
  }
}

bool CDuplicate::TakeFigure(command::CommandView* view, command::Point2d p, std::uint32_t mask) {
  container_ = package_ = -1;
  int index = -1, member = 0;
  const int type = PickFigure(view, p, mask, LayerFilter(), 0, s_.Block != 0, true, &index,
                              &member);
  // Through a container the direction comes from its member: a straight one.
  const PrimitiveRecord* element = type ? doc_->RecordAt(index) + member : nullptr;
  // A container is copied perpendicular to the member under the pick, so an arc or circle in it
  // gives no usable direction. On failure the beep has already sounded and the figure indices are
  // unchanged; callers only repeat the step.
  if (type == 0 || (container_ >= 0 && type != geometry::OBJ_SYMBOL &&
                    element->type() != geometry::OBJ_LINE &&
                    element->type() != geometry::OBJ_3DLINE)) {
    container_ = package_ = -1;
    platform::ErrorBeep();
    return false;
  }
  figure_ = index;
  figure_type_ = type;
  member_ = member;
  return true;
}

void CDuplicate::GetReferencePoint(command::Point2d click, command::Point3d world) {
  const PrimitiveRecord* head = doc_->RecordAt(figure_);
  const PrimitiveRecord* r = head + member_;
  // The clicked point is the default for whatever finds nothing better below. Curves also
  // overwrite second_ref_, and texts set text_angle_, which CopyHeld needs later.
  first_ref_ = world;
  switch (r->type()) {
    case geometry::OBJ_POINT:
      first_ref_ = {Get(r, f::point::x), Get(r, f::point::y), 0};
      break;
    case geometry::OBJ_LINE:
    case geometry::OBJ_3DLINE: {
      // A container's member is a line of its own; a polyline's is measured
      // within the polyline.
      command::Point3d foot;
      command::CommandPicks* picks = view_ ? view_->Picks() : nullptr;
      const bool own = container_ >= 0;
      if (picks && picks->NearestPointOnEntity(own ? r : head, own ? 1 : SpanOf(*head),
                                               own ? 0 : member_, click, &foot))
        first_ref_ = foot;
      break;
    }
    case geometry::OBJ_CAMERA:
    case geometry::OBJ_LIGHT: {
      command::Point3d a, b;
      ObjectEnds(r, &a, &b);
      // A light marked by position alone is referred to by that position; the others by the point
      // of their axis nearest to the click.
      first_ref_ = LightAtPositionOnly(*doc_, r) ? a : NearestOnSegment(a, b, world);
      break;
    }
    case geometry::OBJ_SYMBOL: {
      double box[6] = {};
      doc_->GetRecordExtentsIn(r, SpanOf(*r), box, 0, 0);
      first_ref_ = {(box[0] + box[3]) / 2, (box[1] + box[4]) / 2, 0};
      break;
    }
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC:
    case geometry::OBJ_ELLIPSE:
    case geometry::OBJ_EARC: {
      second_ref_ = {Get(r, f::circle::x), Get(r, f::circle::y), 0};
      // An arc in a polyline that is copied whole is referred to by its centre, so the direction
      // to the next point is radial. A curve on its own, or a single element, takes the nearest
      // point on the curve.
      const bool centre = member_ > 0 && !ElementMode();
      if (centre) {
        first_ref_ = second_ref_;
      } else {
        command::Point3d foot;
        command::CommandPicks* picks = view_ ? view_->Picks() : nullptr;
        if (picks && picks->NearestPointOnEntity(head, SpanOf(*head), member_, click, &foot))
          first_ref_ = foot;
      }
      break;
    }
    case geometry::OBJ_TEXT:
    case geometry::OBJ_NUMTEXT: {
      double xs[5] = {}, ys[5] = {};
      // The middle between outline corners 0 and 2, which lie opposite, is the centre of the text,
      // and the edge from 0 to 1 gives its angle. Without an outline the stored position and angle
      // serve.
      if (view_ && view_->GetTextOutline(r, SpanOf(*r), xs, ys)) {
        first_ref_ = {(xs[0] + xs[2]) / 2, (ys[0] + ys[2]) / 2, 0};
        text_angle_ = geometry::CalcAngleDeg(xs[1] - xs[0], ys[1] - ys[0]);
      } else {
        first_ref_ = {Get(r, f::text::x), Get(r, f::text::y), 0};
        text_angle_ = Get(r, f::text::kaiten);
      }
      break;
    }
    default:
      break;
  }
  if (view_) view_->SetLastPoint(first_ref_);
}

int CDuplicate::SideOfLineInView(const PrimitiveRecord* r, command::Point2d in_view) const {
  command::Point3d a, b;
  SpaceEnds(r, &a, &b);
  return IsLeftOfLineInView(view_, a, b, in_view) ? 1 : 2;
}

// 1 stands for left of a line or inside a curve, 2 for right or outside. Points, texts and lights
// marked by position answer 1 because their direction comes from the click itself. Other types
// answer 0, which the pick step refuses; copying along a baseline does not ask here.
int CDuplicate::GetSide(command::Point2d in_view) const {
  const PrimitiveRecord* r = doc_->RecordAt(figure_) + member_;
  switch (r->type()) {
    case geometry::OBJ_LINE:
    case geometry::OBJ_3DLINE:
      return SideOfLineInView(r, in_view);
    case geometry::OBJ_CAMERA:
    case geometry::OBJ_LIGHT:
      return LightAtPositionOnly(*doc_, r) ? 1 : SideOfLineInView(r, in_view);
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC:
    case geometry::OBJ_ELLIPSE:
    case geometry::OBJ_EARC:
      return IsInsideCurveInView(r, view_, in_view) ? 1 : 2;
    case geometry::OBJ_POINT:
    case geometry::OBJ_TEXT:
    case geometry::OBJ_NUMTEXT:
      return 1;
    default:
      return 0;
  }
}

// ----- Copies

CDuplicate::Outcome CDuplicate::CopyHeld(command::Point2d side_point, int side) {
  std::vector<double> distances;
  int count = 1;
  // The message has been shown, so this counts as done: the pick is released and the command asks
  // for a figure again.
  if (!Distances(&distances, &count)) return Outcome::kDone;
  const std::vector<double> offsets = CumulativeOffsets(distances, count);
  const PrimitiveRecord* head = doc_->RecordAt(figure_);
  const PrimitiveRecord* r = head + member_;
  const bool element = ElementMode() && IsPolyline(figure_type_) && member_ > 0;
  if (container_ >= 0) {
    // A container goes perpendicular to its member under the pick (a block
    // reference together with its package).
    double x1, y1, x2, y2;
    PlanEnds(r, &x1, &y1, &x2, &y2);
    // The container's own index is passed as held and its package as partner, so a move removes
    // both.
    return Done(MakeCopies(HeldRecords(), figure_, package_, kTranslate,
                           Heading(PerpendicularAngle(x1, y1, x2, y2, side)), offsets, {}));
  }
  geometry::RecordBuffer figure = HeldRecords();
  const int type = element ? r->type() : figure_type_;
  if (IsCurve(type)) {
    // The side is worked into the distances, because MakeCopies adds each value to the radius: a
    // negative one makes the curve smaller.
    std::vector<double> radial = RadialDistances(distances, side);
    // A polyline member taken by itself is passed with -1 as held: the polyline it came from is
    // neither deleted nor given other attributes.
    return Done(MakeCopies(figure, element ? -1 : figure_, -1, kConcentric, {},
                           CumulativeOffsets(radial, count), {}));
  }
  // Straight from the reference point to the click is the default. It stays for points, for
  // polylines picked on an arc, for upright 3D lines and for lights marked by position, which have
  // no perpendicular of their own.
  double angle = AngleTo(first_ref_, side_point);
  if (type == geometry::OBJ_TEXT || type == geometry::OBJ_NUMTEXT) {
    // The click gives a rough direction, which is snapped in relation to the text's own angle. The
    // snapping works in degrees, and the result is turned into radians for Heading.
    angle = SnapTextDirection(geometry::CalcAngleDeg(side_point.x - first_ref_.x,
                                                     side_point.y - first_ref_.y),
                              text_angle_) *
            geometry::kDegToRad;
  } else if ((type == geometry::OBJ_LINE || type == geometry::OBJ_3DLINE ||
              IsPolyline(type) || IsCameraOrLight(type)) &&
             (r->type() == geometry::OBJ_LINE ||
              ((r->type() == geometry::OBJ_3DLINE || IsCameraOrLight(r->type())) &&
               !VerticalInPlan(r) && !LightAtPositionOnly(*doc_, r)))) {
    // Lines and the straight members of a polyline go perpendicular to themselves; the click only
    // chooses between the two sides, not the angle.
    double x1, y1, x2, y2;
    PlanEnds(r, &x1, &y1, &x2, &y2);
    angle = PerpendicularAngle(x1, y1, x2, y2, side);
  }
  return Done(
      MakeCopies(figure, element ? -1 : figure_, -1, kTranslate, Heading(angle), offsets, {}));
}

// Returns true whenever the command goes on, also when distances or angles gave nothing to copy.
// False comes from MakeCopies alone.
bool CDuplicate::CopyHeldAlongBaseline(command::Point2d side_point) {
  std::vector<double> distances;
  int count = 1;
  if (!Distances(&distances, &count)) return true;
  const PrimitiveRecord* base = doc_->RecordAt(baseline_) + baseline_member_;
  // The side is judged in plan against the line from the baseline's centre to the figure's
  // reference point, and it chooses which way round the copies go.
  const int side = IsLeftOfLine(second_ref_.x, second_ref_.y, first_ref_.x,
                                              first_ref_.y, side_point.x, side_point.y)
                       ? 1
                       : 2;
  // The distances are turned into angles for the baseline's radius, in degrees, as the rotation in
  // MakeCopies expects.
  const std::vector<double> angles = ArcAngles(distances, Get(base, f::circle::r), side);
  if (angles.empty()) return true;
  const PrimitiveRecord* head = doc_->RecordAt(figure_);
  geometry::RecordBuffer figure = geometry::RecordBuffer::CopyOf(head, SpanOf(*head));
  if (package_ >= 0) figure.Append(doc_->RecordAt(package_), SpanOf(*doc_->RecordAt(package_)));
  return MakeCopies(figure, figure_, package_, kRotate, {}, CumulativeOffsets(angles, count),
                    {second_ref_.x, second_ref_.y});
}

CDuplicate::Outcome CDuplicate::CopySegment(command::Point2d a, command::Point2d b, int side) {
  std::vector<double> distances;
  int count = 1;
  if (!Distances(&distances, &count)) return Outcome::kDone;
  PrimitiveRecord line[1];
  // The segment is not in the drawing. It is made as a line at height 0 in a local record, and
  // each copy is translated from that.
  doc_->MakeLine(line, a.x, a.y, b.x, b.y, 0, 0);
  geometry::RecordBuffer figure = geometry::RecordBuffer::CopyOf(line, 1);
  const command::Point3d direction =
      side == 0 ? baseline_direction_ : Heading(PerpendicularAngle(a.x, a.y, b.x, b.y, side));
  // With -1 as held there is no source to erase, redraw or delete.
  return Done(MakeCopies(figure, -1, -1, kTranslate, direction,
                         CumulativeOffsets(distances, count), {}));
}

bool CDuplicate::CopySegmentAlongBaseline(command::Point2d a, command::Point2d b, int side) {
  std::vector<double> distances;
  int count = 1;
  if (!Distances(&distances, &count)) return true;
  const PrimitiveRecord* base = doc_->RecordAt(baseline_) + baseline_member_;
  // The same conversion as for a held figure, but the caller has already judged the side from the
  // middle of the segment.
  const std::vector<double> angles = ArcAngles(distances, Get(base, f::circle::r), side);
  if (angles.empty()) return true;
  PrimitiveRecord line[1];
  doc_->MakeLine(line, a.x, a.y, b.x, b.y, 0, 0);
  geometry::RecordBuffer figure = geometry::RecordBuffer::CopyOf(line, 1);
  return MakeCopies(figure, -1, -1, kRotate, {}, CumulativeOffsets(angles, count),
                    {second_ref_.x, second_ref_.y});
}

// Adds one copy for each value and, in a move, removes the source. Values are drawing units for
// translation and for the change of radius, degrees for rotation. Each is counted from the
// original and not from the copy before, so rounding does not add up. Returns false only after
// AbortDataFull has closed the command; other failures beep and return true.
bool CDuplicate::MakeCopies(const geometry::RecordBuffer& figure, int held, int partner,
                            Manner manner, command::Point3d direction,
                            const std::vector<double>& values, command::Point2d centre) {
  // Without room for the records to copy the step is refused, not run
  // without them.
  if (figure.count() < 1) {
    platform::ErrorBeep();
    return true;
  }
  const PrimitiveRecord* held_head = held >= 0 ? doc_->RecordAt(held) : nullptr;
  const bool selected = held_head && (held_head->flag() & geometry::kFlagSelected);
  // The first primitive and a package behind it are added separately, and this count is where the
  // buffer is split.
  const int first_count = SpanOf(figure[0]);
  const bool current = (s_.Type == 0 && s_.Attribute) || (IsMove() && s_.Attribute2) ||
                       IsTwoPoints() || held < 0;
  // Flags, links and attributes are changed in this working copy, so the source in the drawing
  // stays as it was if the series makes no copy.
  geometry::RecordBuffer work = geometry::RecordBuffer::CopyOf(figure.data(), figure.count());
  if (work.count() != figure.count()) {
    platform::ErrorBeep();
    return true;
  }
  for (int i = 0; i < work.count(); i += SpanOf(work[i])) {
    PrimitiveRecord& r = work[i];
    r.set_flag(static_cast<std::uint8_t>(r.flag() & ~geometry::kFlagSelected));
    if (current && held >= 0) {
      // Polylines, blocks and faces with holes take them in every member
      // too: a loop drawn in the old look would leave the copy half in it.
      const bool compound = IsPolyline(r.type()) || r.type() == geometry::OBJ_PACKAGE ||
                            r.type() == geometry::OBJ_3DHOLE;
      const int members = compound ? SpanOf(r) : 1;
      for (int m = 0; m < members && i + m < work.count(); ++m) {
        // These marks inside a compound are passed over when the current attributes are set.
        if (m > 0 && work[i + m].type() == geometry::CMARK) continue;
        doc_->GetCurrentAttributes(&work[i + m]);
      }
    }
    // Copies must not share the source's link number. A move keeps it, because the moved figure
    // takes the source's place.
    if (!IsMove()) {
      r.set_linkno(0);
      if (IsPolyline(r.type()))
        for (int m = 1; m < SpanOf(r) && i + m < work.count(); ++m) work[i + m].set_linkno(0);
    }
  }
  // The source is erased first, so copies drawn over it are not wiped out again when it goes.
  if (held >= 0) DrawHeld(false);
  const double radius0 = IsCurve(work[0].type()) ? Get(&work[0], f::circle::r) : 0;
  const double yr0 = work[0].type() == geometry::OBJ_ELLIPSE || work[0].type() == geometry::OBJ_EARC
                         ? Get(&work[0], f::ellipse::yr)
                         : 0;
  bool opened = false;
  int last = -1;
  for (double value : values) {
    geometry::RecordBuffer copy = geometry::RecordBuffer::CopyOf(work.data(), work.count());
    if (copy.count() != work.count()) {
      platform::ErrorBeep();
      break;
    }
    PrimitiveRecord* c = copy.data();
    if (manner == kConcentric) {
      // A copy that would reach the centre ends the series.
      if (c->type() == geometry::OBJ_ELLIPSE || c->type() == geometry::OBJ_EARC) {
        const double xr = Get(c, f::ellipse::xr) + value, yr = yr0 + value;
        if (xr <= 0 || yr <= 0) break;
        Set(c, f::ellipse::xr, xr);
        Set(c, f::ellipse::yr, yr);
      } else {
        // With a radius of 10 and values -4, -8 and -12 the first two copies get radii 6 and 2;
        // the third would be -2, and the series ends with two copies.
        const double r = radius0 + value;
        if (r <= 0) break;
        Set(c, f::circle::r, r);
      }
    } else if (manner == kTranslate) {
      const double dx = direction.x * value, dy = direction.y * value, dz = direction.z * value;
      // Stepping by the span moves each primitive as a whole: a block reference first, then its
      // package.
      for (int i = 0; i < copy.count(); i += SpanOf(copy[i]))
        doc_->MoveRecord(&copy[i], dx, dy, dz);
      // A copy that lost its figure on the way (ends rounded into one
      // point, a coordinate past the largest number) would go on the save
      // or hold no number: the series ends here with the copies made so far.
      if (!KeepTheirFigures(work.data(), copy.data(), copy.count())) {
        platform::ErrorBeep();
        platform::ShowMessage(kMessageNumber, platform::kMbOk);
        break;
      }
    } else {
      // RotateRecord takes the angle in degrees together with its cosine and sine, which need
      // radians here.
      const double a = value * geometry::kDegToRad;
      for (int i = 0; i < copy.count(); i += SpanOf(copy[i]))
        doc_->RotateRecord(&copy[i], centre.x, centre.y, 0, value, std::cos(a), std::sin(a));
    }
    // The undo step is opened by the first copy that turned out usable. A series that fails at
    // once leaves no empty step, and `opened` later tells whether a move may delete its source.
    if (!opened) {
      doc_->BeginUndoStep();
      opened = true;
    }
    const int index = doc_->AddPrimitive(first_count, copy.data());
    // -2 says that no package was wanted or tried, -1 that there was no room for it. Just the
    // second is a failure here.
    const int package = index >= 0 && copy.count() > first_count
                            ? doc_->AddPrimitive(copy.count() - first_count,
                                                 copy.data() + first_count)
                            : -2;
    if (index < 0 || package == -1) {
      // When the reference fitted but its package did not, the reference is still marked as
      // created in the open step, so undoing that step covers it.
      if (index >= 0) {
        doc_->MarkPrimitiveCreated(index);
        doc_->DrawPrimitive(index, 1);
      }
      AbortDataFull();
      return false;
    }
    // A copied container takes fresh reference numbers for what it holds.
    if (container_ >= 0 && held == container_) {
      // Renumbering needs the copy's place in the drawing, so it follows the adding and comes
      // before the copy is drawn.
      doc_->RenumberCurves(index);
      doc_->RenumberDimensionLinks(index);
    }
    if (package >= 0) doc_->RenumberBlockReferences(index);
    for (int added : {index, package}) {
      if (added < 0) continue;
      doc_->MarkPrimitiveCreated(added);
      doc_->DrawPrimitive(added, 1);
    }
    last = index;
  }
  if (held >= 0) {
    // A move deletes its source only once the new figure is in the drawing. If nothing was added,
    // the source is drawn again and nothing is lost.
    if (IsMove() && opened) {
      for (int gone : {held, partner}) {
        if (gone < 0) continue;
        // The span is read before the deletion, since the live count is lowered by it afterwards,
        // with a floor of zero.
        const int n = SpanOf(*doc_->RecordAt(gone));
        if (doc_->DeletePrimitive(gone) == 0)
          doc_->set_live_count(std::max(0, doc_->live_count() - n));
      }
      // When the moved figure was itself the baseline, the baseline follows it to its new place;
      // otherwise the next click would find the baseline gone.
      if (baseline_ == held) baseline_ = last;
    } else {
      DrawHeld(true);
    }
  }
  // A moved figure that was selected stays selected in its new place: flag, count and highlight
  // are all renewed, because the new record came in without the flag.
  if (IsMove() && selected && last >= 0) {
    doc_->SetPrimitiveFlags(last, geometry::kFlagSelected, 1);
    doc_->CountSelected();
    doc_->HighlightPrimitive(last, 1, document::kR2CopyPen);
  }
  if (opened) doc_->SetModifiedFlag(true);
  return true;
}

// Shows what the direction will be taken from: the member alone in a container, the single element
// in element mode, otherwise the whole figure. A symbol has no member and is shown whole.
void CDuplicate::HighlightHeld() {
  if (figure_ < 0) return;
  const PrimitiveRecord* head = doc_->RecordAt(figure_);
  if (container_ >= 0 && figure_type_ != geometry::OBJ_SYMBOL)
    doc_->HighlightPrimitive(figure_ + member_, 1, document::kR2CopyPen);
  else if (ElementMode() && IsPolyline(figure_type_) && member_ > 0)
    doc_->HighlightRecord(head + member_, 1, document::kR2CopyPen);
  else
    doc_->HighlightPrimitive(figure_, 1, document::kR2CopyPen);
}

void CDuplicate::DrawHeld(bool on) {
  if (!doc_) return;
  // Redrawn after being highlighted, so the highlight (and control box)
  // goes first; erased before copies are drawn, as it is.
  const int member = container_ >= 0 && figure_ >= 0 ? figure_ + member_ : -1;
  // Dead records are skipped, as a move may just have deleted some of these. An index held under
  // two names is simply redrawn twice.
  for (int index : {baseline_, member, figure_, container_, package_}) {
    const PrimitiveRecord* r = index >= 0 ? doc_->RecordAt(index) : nullptr;
    if (!r || !geometry::IsLive(*r)) continue;
    RedrawHeldFigure(doc_, index, on, on);
  }
}

void CDuplicate::AbortDataFull() {
  // The figures are redrawn while their indices are still known. With step_ back at 0, End does
  // not redraw them a second time.
  DrawHeld(true);
  step_ = 0;
  ResetPick();
  EndWithMessage(kMessageFull);
}

// Returns 0 at once while nothing is held. Otherwise the held record decides, the baseline if
// there is one since it stays held across many figures: a creundo of 1 is reported to
// RefuseUndoWhileHeld. In the two-point mode no record is held, and false is passed.
int CDuplicate::OnUndo(int) {
  if (step_ == 0 || !doc_) return 0;
  const int held = s_.Baseline ? baseline_ : figure_;
  const PrimitiveRecord* r = held >= 0 ? doc_->RecordAt(held) : nullptr;
  return RefuseUndoWhileHeld(r && r->creundo() == 1);
}

int CDuplicate::OnRedo(int) {
  if (step_ == 0 || !doc_) return 0;
  const int held = s_.Baseline ? baseline_ : figure_;
  const PrimitiveRecord* r = held >= 0 ? doc_->RecordAt(held) : nullptr;
  // The counterpart for redo looks at the record's deletion mark: a delundo of -1 on the held
  // record is the case reported here.
  return RefuseUndoWhileHeld(r && r->delundo() == -1);
}

}  // namespace commands::edit
