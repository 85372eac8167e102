/*
 * Runs a command that grabs a figure with one click and puts it down with the next: moved, copied
 * repeatedly, stretched by the part grabbed, or split in two. BeginStep asks for the input of the
 * current step, and OnPoint hands the first click to Grab and later ones to Place. Grab turns the
 * click into record indices, a part and a reference point, which the later methods share through
 * members. Edits are made on the buffer work_, which the cursor drags, while result_ keeps the
 * figure as first copied until Commit. Place applies the last position, validates it and lets
 * Commit store the new records before the old ones are deleted.
 */
#include "commands/edit/tweezers_command.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_app.h"
#include "command/command_picks.h"
#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/copy_fixups.h"
#include "commands/edit/polyline_edit.h"
#include "commands/edit/stretch_annotations.h"
#include "commands/edit/stretch_geometry.h"
#include "commands/edit/tweezers_dimensions.h"
#include "document/dimensions.h"
#include "document/leaders.h"
#include "document/orvane_doc.h"
#include "document/rect_items.h"
#include "document/references.h"
#include "geometry/angles.h"
#include "geometry/curve_points.h"
#include "geometry/record_transform.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"
#include "command/drawing_pixel.h"

namespace commands::edit {

namespace {

using command::Point2d;
using command::Point3d;
using geometry::PrimitiveRecord;
namespace f = geometry::fields;

// Tolerance in drawing units for coordinates that count as equal; it also serves as the least
// usable radius, axis or side length.
constexpr double kSame = 1e-6;

// Each axis is compared on its own, so the tolerance is a small square around the point and not a
// circle.
bool SamePoint2D(double ax, double ay, double bx, double by) {
  return std::fabs(ax - bx) < kSame && std::fabs(ay - by) < kSame;
}
bool SamePoint3D(Point3d a, Point3d b) {
  return std::fabs(a.x - b.x) < kSame && std::fabs(a.y - b.y) < kSame &&
         std::fabs(a.z - b.z) < kSame;
}
// The square of the distance: enough for finding the nearer of two points, and it saves the root.
double Distance2(Point2d a, Point2d b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

bool IsText(int type) { return type == geometry::OBJ_TEXT || type == geometry::OBJ_NUMTEXT; }

// The two points of a line-like record: a line (at its elevation), a 3D
// line, a camera's eye and target, a light's position and aim.
void LineEnds(const PrimitiveRecord* r, Point3d* a, Point3d* b) {
  switch (r->type()) {
    case geometry::OBJ_LINE: {
      const double h = Get(r, f::line::h);
      *a = {Get(r, f::line::x1), Get(r, f::line::y1), h};
      *b = {Get(r, f::line::x2), Get(r, f::line::y2), h};
      return;
    }
    // Cameras and lights share one layout here, so both are read through the light fields.
    case geometry::OBJ_CAMERA:
    case geometry::OBJ_LIGHT:
      *a = {Get(r, f::light::x0), Get(r, f::light::y0), Get(r, f::light::z0)};
      *b = {Get(r, f::light::x1), Get(r, f::light::y1), Get(r, f::light::z1)};
      return;
    // Any type not named above is read as a 3D line, so callers must pass line-like records.
    default:
      *a = {Get(r, f::line3d::x1), Get(r, f::line3d::y1), Get(r, f::line3d::z1)};
      *b = {Get(r, f::line3d::x2), Get(r, f::line3d::y2), Get(r, f::line3d::z2)};
      return;
  }
}

// Sets end 1 (or end 2) of a line-like record.
void SetLineEnd(PrimitiveRecord* r, bool first, Point3d p) {
  switch (r->type()) {
    // p.z is dropped for a plan line: its one elevation serves both ends, and moving one end must
    // not lift the other.
    case geometry::OBJ_LINE:
      Set(r, first ? f::line::x1 : f::line::x2, p.x);
      Set(r, first ? f::line::y1 : f::line::y2, p.y);
      return;
    case geometry::OBJ_CAMERA:
    case geometry::OBJ_LIGHT:
      Set(r, first ? f::light::x0 : f::light::x1, p.x);
      Set(r, first ? f::light::y0 : f::light::y1, p.y);
      Set(r, first ? f::light::z0 : f::light::z1, p.z);
      return;
    default:
      Set(r, first ? f::line3d::x1 : f::line3d::x2, p.x);
      Set(r, first ? f::line3d::y1 : f::line3d::y2, p.y);
      Set(r, first ? f::line3d::z1 : f::line3d::z2, p.z);
      return;
  }
}

// The record offsets of the segments of a polyline, or empty when it
// cannot be edited safely.
std::vector<int> Segments(const PrimitiveRecord* head, int available) {
  std::vector<int> offsets;
  // A failed listing may have filled part of the vector; it is cleared so that a caller's search
  // in it finds nothing.
  if (!ListSegments(head, available, &offsets)) offsets.clear();
  return offsets;
}

// Inside a polyline an arc takes two records and a line takes one. Walks over the segments must
// step by this, or they would read an arc's second record as a segment.
int SegmentLength(const PrimitiveRecord& r) { return r.type() == geometry::OBJ_ARC ? 2 : 1; }

// The offset of the line segment of a polyline nearest to p (0 when none).
int NearestLineSegment(const PrimitiveRecord* head, int available, Point2d p) {
  // The head's own count is capped by the records really at hand, so a wrong count cannot lead the
  // walk past them.
  const int n = std::min<int>(head->nrec(), available);
  int best = 0;
  double best_d = 0;
  for (int i = 1; i < n; i += SegmentLength(head[i])) {
    const PrimitiveRecord* seg = head + i;
    if (seg->type() != geometry::OBJ_LINE) continue;
    const double ax = Get(seg, f::line::x1), ay = Get(seg, f::line::y1);
    const double dx = Get(seg, f::line::x2) - ax, dy = Get(seg, f::line::y2) - ay;
    const double len2 = dx * dx + dy * dy;
    // The foot is held within the segment: from (0,0) to (10,0) with p at (12,3), t is 1.2 and
    // becomes 1, the foot is (10,0) and d is 13. A segment without length is measured from its
    // start.
    const double t =
        len2 > 0 ? std::clamp(((p.x - ax) * dx + (p.y - ay) * dy) / len2, 0.0, 1.0) : 0.0;
    const double d = Distance2(p, {ax + t * dx, ay + t * dy});
    // Offset 0 is the head, so best == 0 can stand for "none yet"; on equal distances the earlier
    // segment stays.
    if (best == 0 || d < best_d) best = i, best_d = d;
  }
  return best;
}

// The arc's points in the polyline's direction of travel: 0 where it
// enters, 1 where it leaves, 2 its middle.
ArcPointSet TravelSet(const PrimitiveRecord* arc) {
  double xs[3], ys[3], zs[2];
  GetArcRecordPoints(arc, xs, ys, zs);
  ArcPointSet s;
  // The record's own ends are swapped for a segment travelled against its stored direction; the
  // middle is the same either way.
  const bool reversed = (arc->flag() & geometry::kFlagReversed) != 0;
  s.x[0] = reversed ? xs[1] : xs[0];
  s.y[0] = reversed ? ys[1] : ys[0];
  s.x[1] = reversed ? xs[0] : xs[1];
  s.y[1] = reversed ? ys[0] : ys[1];
  s.x[2] = xs[2];
  s.y[2] = ys[2];
  return s;
}

// Which third of an arc's angles the direction lies on: 1 the first
// (or the start angle), 2 the last (or the end angle), 0 the middle; -1
// on none.
int ArcThird(double start, double end, double angle) {
  // An arc running through 0 degrees is unwound first: 350 to 50 becomes 350 to 410, so the thirds
  // meet at 370 and 390, and a direction of 20 lies in the middle one.
  if (end < start) end += 360;
  const double t1 = start + (end - start) / 3, t2 = start + 2 * (end - start) / 3;
  // The borders of the thirds can lie beyond 360 after the unwinding and are brought back before
  // they are compared with a normalized direction.
  auto norm = [](double a) { return geometry::NormalizeAngleDeg(&a); };
  // The end angles are tested for equality first, so that rounding cannot put a click on the very
  // end of the arc outside it.
  if (AnglesEqual(angle, start) || geometry::IsAngleOnArc(norm(start), norm(t1), angle)) return 1;
  if (AnglesEqual(angle, end) || geometry::IsAngleOnArc(norm(t2), norm(end), angle)) return 2;
  if (geometry::IsAngleOnArc(norm(t1), norm(t2), angle)) return 0;
  return -1;
}

// The record count of a compound's display package, checked against the
// drawing.
int SpanAt(const document::COrvaneDoc& doc, int index) {
  // An index of -1 or one past the records gives 0, which callers take as "too few records";
  // otherwise the span is cut at the end of the used records.
  if (index < 0 || index >= doc.used_count()) return 0;
  return std::min(geometry::RecordStep(*doc.RecordAt(index)), doc.used_count() - index);
}

}  // namespace

std::vector<draw::SettingBinding> TweezersSettings::Bindings() {
  // The bindings point into this object's own fields, so they can be used only as long as it
  // lives.
  return {{"Type", &Type, 0}, {"Dim", &Dim, 0}, {"DimNT", &DimNT, 0}};
}

std::uint32_t TweezersMask(int kind) {
  switch (kind) {
    case kTweezersStretch: return kTweezersStretchMask;
    case kTweezersSplit: return kTweezersSplitMask;
    // A move and a copy pick from the same set of figures, and an unknown kind is treated like
    // them.
    default: return kTweezersMoveMask;
  }
}

// ----- Dialog 138

const ui::DialogTemplate& CTweezersDlg::Template() {
  // Built once, on the first call; later calls return the same object, so the reference stays
  // valid.
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "ピンセット";
    t.controls = {
        {ControlKind::GroupBegin, -1, "編集の方法"},
        {ControlKind::Radio, kMove, "移動(&M)"},
        {ControlKind::Radio, kCopy, "コピー(&C)"},
        {ControlKind::Radio, kStretch, "ストレッチ(&T)"},
        {ControlKind::Radio, kSplit, "ストレッチ分割(&D)"},
        {ControlKind::GroupEnd, -1, ""},
        {ControlKind::GroupBegin, -1, "寸法属性（旧寸法線用）"},
        {ControlKind::Radio, kDimNone, "考慮しない(&N)"},
        {ControlKind::Radio, kDimValue, "数値のみ考慮(&S)"},
        {ControlKind::Radio, kDimPlace, "位置と数値を考慮(&L)"},
        {ControlKind::GroupEnd, -1, ""},
        {ControlKind::CheckBox, kDimNT, "寸法文字位置を考慮（新寸法線用）(&R)"},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
    };
    return t;
  }();
  return kTemplate;
}

CTweezersDlg::CTweezersDlg() : ui::CCommandDialog(Template()) { place_at_cursor = 0; }

void CTweezersDlg::OnInitDialog() {
  // The values must reach the controls first, since the enabling below reads the check state of
  // the stretch button.
  UpdateData(false);
  UpdateDimensionControls();
}

bool CTweezersDlg::ExchangeData(bool save) {
  TweezersSettings& v = values;
  // The check box is exchanged the same way in both directions, while the radio groups need a
  // mapping of their own.
  ExchangeCheck(save, kDimNT, &v.DimNT);
  if (save) {
    // With none of the buttons checked the result is 0, a move.
    v.Type = Checked(kCopy) ? 1 : Checked(kStretch) ? 2 : Checked(kSplit) ? 3 : 0;
    v.Dim = Checked(kDimPlace) ? 2 : Checked(kDimValue) ? 1 : 0;
  } else {
    const int kind = v.Kind();
    SetChecked(kMove, kind == 0);
    SetChecked(kCopy, kind == 1);
    SetChecked(kStretch, kind == 2);
    SetChecked(kSplit, kind == 3);
    // Any stored value other than 1 or 2 shows as the first choice, so the group is not left
    // without a checked button.
    SetChecked(kDimNone, v.Dim != 1 && v.Dim != 2);
    SetChecked(kDimValue, v.Dim == 1);
    SetChecked(kDimPlace, v.Dim == 2);
  }
  return true;
}

void CTweezersDlg::OnControlChanged(int id) {
  const int kinds[] = {kMove, kCopy, kStretch, kSplit};
  // Changes of other controls leave the edit method alone and need no update here.
  if (std::find(std::begin(kinds), std::end(kinds), id) == std::end(kinds)) return;
  // A radio group keeps one button checked.
  if (Checked(id))
    for (int other : kinds)
      if (other != id) SetChecked(other, false);
  UpdateDimensionControls();
}

void CTweezersDlg::UpdateDimensionControls() {
  // Old-style dimension texts are only looked after while stretching.
  const bool stretch = Checked(kStretch);
  // The buttons are greyed but keep their checks, so ExchangeData still saves the chosen value
  // when another method is selected.
  for (int id : {kDimNone, kDimValue, kDimPlace}) SetEnabled(id, stretch);
}

// ----- The command

CTweezers::CTweezers() : dialog_(std::make_unique<CTweezersDlg>()) {}
CTweezers::~CTweezers() = default;

int CTweezers::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  const std::vector<draw::SettingBinding> bindings = s_.Bindings();
  // Nothing of the command's own state is touched when the settings step refuses the start.
  if (!draw::StartWithSettings(*this, view, document, mode, "Tweezers", bindings)) return 0;
  step_ = 0;
  view_ = view;
  doc_ = document;
  // Cycling through overlapping figures must not go on from an earlier run.
  cycler_.Reset();
  // The first step begins either here or, when the dialog comes first, from OptionDialogClosed.
  draw::DialogOrBegin(*this, [this] { BeginStep(); });
  return 1;
}

int CTweezers::End() {
  FreeWorkBuffer(&work_);
  FreeWorkBuffer(&result_);
  // While a figure is held its original may be hidden. It is shown again before doc_ is cleared,
  // and only if the index still names that figure.
  if (step_ > 0 && HeldStillThere()) ShowOriginal(doc_, true);
  step_ = 0;
  // The base class ends the command while view_ and doc_ are still set; they are cleared
  // afterwards.
  const int result = command::CCommand::End();
  view_ = nullptr;
  doc_ = nullptr;
  return result;
}

int CTweezers::ShowOptionDialog() {
  // The dialog works on a copy of the settings; s_ is handed over for change only when the dialog
  // closes.
  dialog_->values = s_;
  return draw::ShowCommandDialog(*this, *dialog_) ? 1 : 0;
}

int CTweezers::OptionDialogClosed(int result) {
  if (!draw::TakeDialogValues(*this, result, dialog_->values, &s_, "Tweezers")) return 0;
  // A new method accepts other figures, so the command goes back to the pick and forgets where the
  // cycling stood.
  cycler_.Reset();
  step_ = 0;
  BeginStep();
  return 1;
}

int CTweezers::OnUndo(int) {
  // Undo is refused only while a figure is held and the step to be undone would take that figure
  // away; the index kept in picked_ would then point at something else.
  return RefuseUndoWhileHeld(step_ > 0 && picked_ >= 0 && UndoTakesAway(doc_, picked_, false));
}

int CTweezers::OnRedo(int) {
  // The same test as for undo, with the last argument asking about the redo step.
  return RefuseUndoWhileHeld(step_ > 0 && picked_ >= 0 && UndoTakesAway(doc_, picked_, true));
}

// Asks for the input that step_ calls for: 0 a figure, 1 a destination. Called again within step 1
// it makes the work copy anew from the drawing, except between repeated copies.
void CTweezers::BeginStep() {
  if (step_ == 0) {
    copy_continues_ = false;
    // Everything known about the last figure is forgotten, so HeldStillThere answers false until
    // the next successful pick.
    picked_ = generated_ = package_ = -1;
    picked_type_ = -1;
    moving_end_ = 0;
    FreeWorkBuffer(&work_);
    FreeWorkBuffer(&result_);
    SetInputKind(*this, &request_, command::kKindSelect, 1);
    request_.prompt = command::PromptText(kPromptFigure);
  } else {
    // After a placed copy the request and work_ are kept as they are: work_ already lies at the
    // last destination, and ApplyEdit moves it on from there. A fresh copy made here would start
    // from first_ instead.
    if (!copy_continues_) {
      SetInputKind(*this, &request_, command::kKindPoint2D, 1);
      // Stretched parts stay in their drawing.
      if (Stretching()) request_.document = doc_;
      // Must come before the lines below, because it fills work_ and result_count_, which the
      // request takes over.
      PrepareWorkBuffers();
      if (Stretching() && grip_ != 5 && end1_set_) SetRubberBand(view_, &request_, end1_);
      // The request holds a bare pointer into work_, so the buffer must outlive the input. When
      // the preparation failed the buffer is empty and nothing is dragged.
      request_.rubber_records = work_.empty() ? nullptr : work_.data();
      request_.rubber_count = work_.empty() ? 0 : result_count_;
      // The original is hidden while its dragged copy stands in for it; in a copy it stays in
      // view.
      if (Kind() != kTweezersCopy) ShowOriginal(doc_, false);
    }
    request_.prompt = command::PromptText(kPromptDestination);
  }
  ShowPrompt(request_.prompt);
  StartInput(&request_);
}

bool CTweezers::HeldStillThere() const {
  if (!doc_ || picked_ < 0 || picked_ >= doc_->used_count()) return false;
  const PrimitiveRecord* r = doc_->RecordAt(picked_);
  // Both the type and the live state are compared, because after a change to the drawing the index
  // may name a deleted record or a different figure.
  return r->type() == picked_type_ && geometry::IsLive(*r);
}

void CTweezers::ShowOriginal(document::COrvaneDoc* doc, bool on) {
  // Rectangle items are not drawn through the records here, so there is nothing to switch.
  if (!doc || picked_type_ == geometry::OBJ_RECTITEM) return;
  const bool master = TheAppSettings() && TheAppSettings()->bSplineMasterDraw != 0;
  // Of a curve the control polygon is redrawn only when the settings show it; the generated
  // polyline is redrawn in either case. Without settings the polygon counts as hidden.
  if (generated_ < 0 || master) RedrawPrimitive(doc, picked_, on);
  if (generated_ >= 0) RedrawPrimitive(doc, generated_, on);
  if (package_ >= 0) RedrawPrimitive(doc, package_, on);
}

void CTweezers::BackToPick(bool beep) {
  FreeWorkBuffer(&work_);
  FreeWorkBuffer(&result_);
  // Has to be 0 before BeginStep, which chooses between pick and destination by it.
  step_ = 0;
  cycler_.Reset();
  if (beep) platform::ErrorBeep();
  BeginStep();
}

void CTweezers::SetReference(Point3d p) {
  // Keeps the command's reference and the view's last point the same; ConstrainDestination
  // measures from base_.
  base_ = p;
  if (view_) view_->SetLastPoint(p);
}

void CTweezers::OnPoint(command::CommandView* view) {
  const command::InputRequest& r = request_;
  // Stepping back from the destination returns to the pick, and from the pick it leaves the step
  // altogether.
  if (draw::StepsBack(r)) {
    if (step_ == 0) {
      draw::BackFromFirstStep(*this, true);
      return;
    }
    // The figure goes back where it was, unchanged.
    FreeWorkBuffer(&work_);
    FreeWorkBuffer(&result_);
    // A copy did not hide its original, so only the other kinds have to show it again.
    if (Kind() != kTweezersCopy && HeldStillThere()) ShowOriginal(doc_, true);
    step_ = 0;
    BeginStep();
    return;
  }
  // Any other button, or input without a view, asks for the same step once more.
  if (r.button != 1 || !view) {
    BeginStep();
    return;
  }
  if (step_ == 0) {
    // step_ goes to 1 only after a full grab, so that Place can rely on the picked index, the part
    // and the reference point.
    if (Grab(view)) {
      step_ = 1;
      BeginStep();
    } else {
      platform::ErrorBeep();
      BeginStep();
    }
    return;
  }
  Place(view);
}

bool CTweezers::Grab(command::CommandView* view) {
  document::COrvaneDoc* doc = view->Document();
  if (!doc) return false;
  first_ = request_.world;
  base_ = first_;
  view_ = view;
  doc_ = doc;
  SetView(view);
  SetDocument(doc);
  ctrl_ = draw::CtrlHeld(request_);
  // In plan views the pick is taken from the cursor's pixel and not from request_.world, which is
  // kept apart in first_. Elsewhere the view's own point is used, and line ends are projected to
  // match it.
  pick_point_ = view->IsPlan() ? command::DrawingPointAtPixel(*view, request_.cursor.x, request_.cursor.y)
                               : request_.view_point;
  // Indices kept by the command stay valid from here on.
  doc->Compact();
  picked_type_ = PickTarget(view, pick_point_, &picked_);
  // The order matters: PickTarget sets member_ and hit_, AnalysePick derives part_, prev_ and
  // next_ from them, and ChooseGrip needs those for the reference point.
  if (picked_type_ <= 0 || !AnalysePick(picked_ + member_) ||
      !ChooseGrip(picked_ + member_, first_)) {
    // PickTarget may have left a valid index although a later check refused it; both values are
    // voided so that nothing counts as held.
    picked_type_ = -1;
    picked_ = -1;
    return false;
  }
  // Records the scale the work copy is in; ApplyEdit compares against it when the figure enters
  // another drawing.
  work_scale_ = EntryScaleRatio(doc);
  return true;
}

void CTweezers::Place(command::CommandView* view) {
  if (!HeldStillThere()) {
    // The drawing changed under the command.
    BackToPick(true);
    return;
  }
  // The destination drawing is the one clicked in, which for moves and copies may differ from the
  // source.
  document::COrvaneDoc* target = view->Document() ? view->Document() : doc_;
  // A click in another drawing cannot end a stretch or split; the destination is asked for again
  // with a fresh work copy.
  if (Stretching() && target != doc_) {
    BeginStep();
    return;
  }
  destination_ = request_.world;
  ctrl_ = draw::CtrlHeld(request_);
  // Works on destination_ in place, so it must come before ApplyEdit and ValidateEdit, which both
  // use the constrained point.
  ConstrainDestination(view, request_.key);
  ApplyEdit(target, destination_, true);
  if (!ValidateEdit()) {
    // A degenerate result is dropped without a word.
    if (Kind() != kTweezersCopy) ShowOriginal(doc_, true);
    BackToPick(false);
    return;
  }
  // On failure Commit has already gone back to the pick or ended the command, so no further step
  // may be started here.
  if (!Commit(doc_, target)) return;
  cycler_.Reset();
  if (Kind() == kTweezersCopy) {
    view_ = view;
    if (view_) view_->SetLastPoint(destination_);
    // The next copy is constrained from this destination, not from the first reference point.
    base_ = destination_;
    copy_continues_ = true;
    BeginStep();
    return;
  }
  step_ = 0;
  BeginStep();
}

// ----- The pick

int CTweezers::FigureCount() const {
  // The length of the figure being edited: all records, or only the grabbed member's. It is read
  // from result_, whose headers stay as first copied while work_ is being deformed.
  if (member_ == 0) return result_count_;
  return std::min(geometry::RecordStep(result_.data()[member_]), result_count_ - member_);
}

// Finds the member of a package or holed face nearest to p and returns its offset from the head. 0
// means none, as the head itself takes that offset. For polylines it also sets hit_.
int CTweezers::PickMember(command::CommandView* view, int head, Point2d p) {
  command::CommandPicks* picks = view ? view->Picks() : nullptr;
  document::COrvaneDoc* doc = view ? view->Document() : nullptr;
  if (!picks || !doc) return 0;
  const PrimitiveRecord* h = doc->RecordAt(head);
  const int span = SpanAt(*doc, head);
  int best = 0, best_hit = 0;
  double best_d = 0;
  for (int i = 1; i < span;) {
    const PrimitiveRecord* m = h + i;
    const int n = std::min(geometry::RecordStep(*m), span - i);
    // A member without length would keep the loop in place for ever.
    if (n < 1) break;
    double d = 0;
    int segment = -1;
    // The nearest hit wins and the earlier member keeps a tie. The segment hit is remembered along
    // with it, as a polyline needs both.
    if (picks->HitTestPrimitive(m, n, p, &d, &segment) > 0 && (best == 0 || d < best_d)) {
      best = i, best_d = d, best_hit = segment;
    }
    i += n;
  }
  if (best == 0) return 0;
  // Only figures the stretch can take, and no curve polygons.
  const PrimitiveRecord* m = h + best;
  switch (m->type()) {
    case geometry::OBJ_LINE:
    case geometry::OBJ_3DLINE:
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC:
    case geometry::OBJ_ELLIPSE:
    case geometry::OBJ_EARC:
      break;
    case geometry::OBJ_TEXT:
    case geometry::OBJ_NUMTEXT:
      // Box and fitted texts, by their frames.
      if (std::min(geometry::RecordStep(*m), span - best) < 3 ||
          (!Get(m, f::text::rectflag) && !Get(m, f::text::fitflag)))
        return 0;
      break;
    case geometry::OBJ_POLYLINE:
      // Control polygons and generated curves inside a package are refused: the regeneration in
      // Commit covers the picked curve, not a member.
      if (Get(m, f::polyline::polyid) != 0) return 0;
      [[fallthrough]];
    case geometry::OBJ_3DPOLY:
      // A polyline can be grabbed only by one of its segments; offset 0 would be its head.
      if (best_hit < 1) return 0;
      hit_ = best_hit;
      break;
    case geometry::OBJ_PACKAGE:
      // A display package shows a dimension or leader of the group: the
      // annotation is the member grabbed.
      return AnnotationMemberShownBy(h, span, best);
    case geometry::OBJ_DIM:
    case geometry::OBJ_LEADER:
      return AnnotationMemberShownBy(h, span, best);
    default:
      return 0;
  }
  return best;
}

int CTweezers::AnnotationMemberShownBy(const PrimitiveRecord* head, int span, int member) const {
  const PrimitiveRecord* m = head + member;
  int wanted = m->type();
  std::uint16_t number = 0;
  if (wanted == geometry::OBJ_PACKAGE) {
    const int shows = Get(m, f::package::packageid);
    // Only packages that display a dimension (3) or a leader (4) lead to an annotation.
    if (shows != 3 && shows != 4) return 0;
    wanted = shows == 3 ? geometry::OBJ_DIM : geometry::OBJ_LEADER;
    number = Get(m, f::package::refno);
    // Number 0 counts as no link, so the search cannot settle on an unnumbered annotation.
    if (number == 0) return 0;
    member = 0;
    // Looks through the same group for the annotation bearing the package's number. Offset 0 again
    // means that none was found.
    for (int i = 1; i < span && member == 0; i += geometry::RecordStep(head[i]))
      if (head[i].type() == wanted &&
          (wanted == geometry::OBJ_DIM ? Get(head + i, document::dim::refno)
                                       : Get(head + i, document::lead::refno)) == number)
        member = i;
    if (member == 0) return 0;
  }
  // A split takes leaders only.
  if (wanted == geometry::OBJ_DIM && Kind() != kTweezersStretch) return 0;
  return member;
}

// Turns a click into the figure to edit. The figure found is often not the record clicked: a
// display package leads to its dimension or leader, a generated curve to its control polygon. The
// companions go into package_ and generated_. Returns the type of the figure, or 0 when the chosen
// method cannot take it.
int CTweezers::PickTarget(command::CommandView* view, Point2d p, int* index) {
  // Cleared first, so that a pick that fails halfway leaves no companion of an earlier figure
  // behind.
  generated_ = package_ = -1;
  hit_ = 0;
  member_ = 0;
  *index = -1;
  document::COrvaneDoc* doc = view ? view->Document() : nullptr;
  if (!doc) return 0;
  const int kind = Kind();
  const bool stretching = Stretching();
  int member = 0;
  // For polylines member receives the offset of the segment clicked, which becomes hit_ below.
  int i = PickFigureWithCycling(view, p, TweezersMask(kind), cycler_, &member);
  if (i < 0) return 0;
  const PrimitiveRecord* r = doc->RecordAt(i);
  switch (r->type()) {
    case geometry::OBJ_POINT:
    case geometry::OBJ_SYMBOL:
      // A point or symbol has no part that could be stretched or split.
      if (stretching) return 0;
      break;
    case geometry::OBJ_LINE:
      // A line without length gives no direction and no two ends to choose between.
      if (std::fabs(Get(r, f::line::x1) - Get(r, f::line::x2)) < kSame &&
          std::fabs(Get(r, f::line::y1) - Get(r, f::line::y2)) < kSame)
        return 0;
      break;
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC:
      // A circle or arc takes two records; a shorter span or a vanishing radius cannot be edited.
      if (SpanAt(*doc, i) < 2 || Get(r, f::circle::r) < kSame) return 0;
      break;
    case geometry::OBJ_TEXT:
    case geometry::OBJ_NUMTEXT:
      if (kind == kTweezersSplit) return 0;
      // Only texts with a frame, boxed or fitted, have a size to stretch.
      if (kind == kTweezersStretch &&
          (SpanAt(*doc, i) < 3 || (!Get(r, f::text::rectflag) && !Get(r, f::text::fitflag))))
        return 0;
      break;
    case geometry::OBJ_BLOCK:
      if (stretching) return 0;
      // A block reference is moved together with the package that shows it; without that package
      // it is refused.
      package_ = doc->FindBlockPackage(r->Get<std::uint16_t>(20), 0);
      if (package_ < 0) return 0;
      break;
    case geometry::OBJ_ELLIPSE:
    case geometry::OBJ_EARC:
      if (SpanAt(*doc, i) < 2 || Get(r, f::ellipse::xr) < kSame || Get(r, f::ellipse::yr) < kSame)
        return 0;
      break;
    case geometry::OBJ_POLYLINE: {
      const int curve = Get(r, f::polyline::polyid);
      hit_ = member;
      if (curve != 0) {
        // A curve is edited by its control polygon, its generated polyline
        // made anew; moves and copies carry both. Splits are not offered.
        if (kind == kTweezersSplit) return 0;
        const int number = Get(r, f::polyline::refno);
        // With 1 the clicked polyline is the generated one and its control polygon is looked up.
        // With any other value the click hit the control polygon, and the generated one is looked
        // up.
        if (curve == 1) {
          generated_ = i;
          i = doc->FindCurvePolyline(number, 0);
        } else {
          generated_ = doc->FindGeneratedPolyline(number, 0);
        }
        // Both halves of the curve must exist, since a move carries both and a stretch replaces
        // both.
        if (i < 0 || generated_ < 0) return 0;
        if (curve == 1 && stretching) {
          // The click fell on the generated polyline: the control polygon's
          // segment nearest to it is the one grabbed, however far.
          hit_ = NearestLineSegment(doc->RecordAt(i), SpanAt(*doc, i), p);
          if (hit_ < 1) return 0;
        }
      }
      break;
    }
    case geometry::OBJ_3DPOLY:
      hit_ = member;
      break;
    case geometry::OBJ_3DLINE: {
      Point3d a, b;
      LineEnds(r, &a, &b);
      if (SamePoint3D(a, b)) return 0;
      break;
    }
    case geometry::OBJ_CAMERA:
    case geometry::OBJ_LIGHT: {
      if (kind == kTweezersSplit || SpanAt(*doc, i) < 2) return 0;
      Point3d a, b;
      LineEnds(r, &a, &b);
      // A light whose position and aim coincide can still be moved or copied, but not stretched. A
      // camera in that state is refused altogether.
      if (SamePoint3D(a, b) && (r->type() == geometry::OBJ_CAMERA || stretching)) return 0;
      break;
    }
    case geometry::OBJ_3DHOLE:
      // A face with holes is stretched by the polygon clicked; it is not
      // split.
      if (kind == kTweezersSplit) return 0;
      // Offset 0 is the face's head, so a click that meets no usable polygon refuses the pick.
      if (kind == kTweezersStretch && (member_ = PickMember(view, i, p)) == 0) return 0;
      break;
    case geometry::OBJ_IMAGE:
      if (kind == kTweezersSplit || SpanAt(*doc, i) < 3) return 0;
      break;
    case geometry::OBJ_RECTITEM:
      if (kind == kTweezersSplit) return 0;
      break;
    case geometry::OBJ_PACKAGE: {
      const int kind_of_package = Get(r, f::package::packageid);
      // Stretching reaches dimensions and leaders; the members of packages
      // are not stretched here.
      if (kind_of_package == 2 ||
          (kind == kTweezersStretch && kind_of_package != 0 && kind_of_package != 3 &&
           kind_of_package != 4) ||
          (kind == kTweezersSplit && kind_of_package != 0 && kind_of_package != 4))
        return 0;
      if (kind_of_package == 0 && stretching) {
        // A plain package is stretched or split by the member clicked.
        member_ = PickMember(view, i, p);
        if (member_ == 0) return 0;
        break;
      }
      const int number = Get(r, f::package::refno);
      // -2 marks a kind of package that has no owner and is edited as it stands; -1 comes from a
      // failed search and refuses the pick.
      int owner = -2;
      if (kind_of_package == 1) owner = doc->FindBlockReference(number, 0);
      if (kind_of_package == 3) owner = doc->FindDimension(number, 0);
      if (kind_of_package == 4) owner = doc->FindLeader(number, 0);
      if (owner == -1) return 0;
      // The owner becomes the figure and the clicked package its companion, so both are moved and
      // later replaced together.
      if (owner >= 0) {
        package_ = i;
        i = owner;
      }
      break;
    }
    default:
      return 0;
  }
  *index = i;
  return doc->RecordAt(i)->type();
}

// Decides which part of the figure the click took hold of, for a stretch or split. For arcs and
// elliptical arcs part_ is 1 for the start, 2 for the end and 0 for the middle; for polylines it
// names the end of the segment hit.
bool CTweezers::AnalysePick(int index) {
  prev_ = next_ = part_ = 0;
  if (!Stretching()) return true;
  const PrimitiveRecord* r = doc_->RecordAt(index);
  command::CommandPicks* picks = view_ ? view_->Picks() : nullptr;
  switch (r->type()) {
    case geometry::OBJ_ARC: {
      Point3d foot;
      int third = -1;
      // The angle is taken at the foot of the pick on the arc, so a click a little beside it is
      // judged by the nearest point on it.
      if (picks && picks->NearestPointOnEntity(r, SpanAt(*doc_, index), 0, pick_point_, &foot)) {
        const double angle = geometry::CalcAngleDeg(foot.x - Get(r, f::circle::x),
                                                    foot.y - Get(r, f::circle::y));
        third = ArcThird(Get(r, f::circle::sdeg), Get(r, f::circle::edeg), angle);
      }
      // Without a usable foot the nearer end is taken, so this way never yields the middle.
      if (third < 0) {
        double xs[3], ys[3], zs[2];
        GetArcRecordPoints(r, xs, ys, zs);
        third = Distance2(pick_point_, {xs[0], ys[0]}) <= Distance2(pick_point_, {xs[1], ys[1]})
                    ? 1
                    : 2;
      }
      part_ = third;
      return true;
    }
    case geometry::OBJ_ELLIPSE: {
      // Measured from the ellipse's own first axis: with a rotation of 30 a click in direction 115
      // counts as 85, which gives part 2.
      double angle = geometry::CalcAngleDeg(pick_point_.x - Get(r, f::ellipse::x),
                                            pick_point_.y - Get(r, f::ellipse::y)) -
                     Get(r, f::ellipse::rotate);
      geometry::NormalizeAngleDeg(&angle);
      // Within about 20 degrees of an axis the click takes hold of that axis; between them part_
      // stays 0.
      if (angle < 20 || (angle > 160 && angle < 200) || angle > 340)
        part_ = 1;
      else if ((angle >= 70 && angle < 110) || (angle > 250 && angle < 290))
        part_ = 2;
      return true;
    }
    case geometry::OBJ_EARC: {
      const double cx = Get(r, f::ellipse::x), cy = Get(r, f::ellipse::y);
      const double a = Get(r, f::ellipse::xr), b = Get(r, f::ellipse::yr);
      const double rot = Get(r, f::ellipse::rotate);
      double s = Get(r, f::ellipse::sdeg), e = Get(r, f::ellipse::edeg);
      // Unwound so that the mean is the arc's middle: 300 to 60 becomes 300 to 420 with the middle
      // at 360. Without it the mean would be 180, off the arc.
      if (e < s) e += 360;
      Point2d pts[3];
      const double angles[3] = {s, e, (s + e) / 2};
      for (int k = 0; k < 3; ++k)
        EllipsePointAtAngle(cx, cy, a, b, rot, angles[k], &pts[k].x, &pts[k].y);
      const double d0 = Distance2(pick_point_, pts[0]), d1 = Distance2(pick_point_, pts[1]),
                   d2 = Distance2(pick_point_, pts[2]);
      // An end must be strictly nearer than both other points; a tie goes to the middle.
      part_ = d0 < d1 && d0 < d2 ? 1 : d1 < d0 && d1 < d2 ? 2 : 0;
      return true;
    }
    case geometry::OBJ_POLYLINE:
    case geometry::OBJ_3DPOLY:
      // A polyline needs a segment that was really hit, as the choice of the vertex starts from
      // it.
      return hit_ > 0 && ChooseVertex(index);
    default:
      return true;
  }
}

// Finds the vertex at the click and the segments meeting there: prev_ ends at the vertex and next_
// starts at it. Either is 0 where an open polyline has no neighbour.
bool CTweezers::ChooseVertex(int index) {
  curve_mode_ = 0;
  const PrimitiveRecord* head = doc_->RecordAt(index);
  const std::vector<int> segs = Segments(head, SpanAt(*doc_, index));
  const auto at = std::find(segs.begin(), segs.end(), hit_);
  // Also the way out for a polyline whose segments could not be listed.
  if (at == segs.end()) return false;
  const int i = static_cast<int>(at - segs.begin()), n = static_cast<int>(segs.size());
  const bool closed = (Get(head, f::polyline::polyflag) & f::polyline::kClosed) != 0;
  // A closed polyline wraps round: with lines at offsets 1 to 4 and hit_ 1, before is 4 and after
  // is 2. In an open one before is 0. A single segment is not its own neighbour.
  const int before = i > 0 ? segs[i - 1] : closed && n > 1 ? segs[n - 1] : 0;
  const int after = i + 1 < n ? segs[i + 1] : closed && n > 1 ? segs[0] : 0;
  const PrimitiveRecord* seg = head + hit_;
  // These are the offsets the two halves will have after CopySplit has doubled the segment: an arc
  // at 3 gives 3 and 5, a line at 3 gives 3 and 4.
  if (Kind() == kTweezersSplit) {
    part_ = seg->type() == geometry::OBJ_ARC ? 1 : 0;
    prev_ = hit_;
    next_ = hit_ + SegmentLength(*seg);
    return true;
  }
  Point3d in, out;
  SegmentTravelEnds(seg, &in, &out);
  // Copies for the projection below; in and out keep their drawing coordinates.
  Point3d pin = in, pout = out;
  if (seg->type() == geometry::OBJ_ARC) {
    Point3d foot;
    command::CommandPicks* picks = view_ ? view_->Picks() : nullptr;
    int third = -1;
    if (picks && picks->NearestPointOnEntity(head, SpanAt(*doc_, index), hit_, pick_point_, &foot)) {
      const double angle = geometry::CalcAngleDeg(foot.x - Get(seg, f::circle::x),
                                                  foot.y - Get(seg, f::circle::y));
      third = ArcThird(Get(seg, f::circle::sdeg), Get(seg, f::circle::edeg), angle);
      // The thirds follow the stored angles, part_ follows the direction of travel. On a reversed
      // arc the first and last third change places, 1 becoming 2 and 2 becoming 1.
      if ((seg->flag() & geometry::kFlagReversed) && third > 0) third = 3 - third;
    }
    // A click on the middle of an arc bends it and moves no vertex; both offsets name the arc
    // itself.
    if (third == 0) {
      part_ = 0;
      prev_ = next_ = hit_;
      return true;
    }
    if (third > 0) {
      part_ = third;
    } else {
      part_ = Distance2(pick_point_, {in.x, in.y}) <= Distance2(pick_point_, {out.x, out.y}) ? 1 : 2;
    }
  } else {
    double z1 = pin.z, z2 = pout.z;
    // The pick is a point of the view, so the ends are brought there before the distances are
    // compared.
    SegmentToViewCoords3D(view_, pin.x, pin.y, z1, pout.x, pout.y, z2);
    part_ = Distance2(pick_point_, {pin.x, pin.y}) <= Distance2(pick_point_, {pout.x, pout.y}) ? 1
                                                                                               : 2;
  }
  // Part 1 moves the vertex where the segment starts, part 2 where it ends.
  prev_ = part_ == 1 ? before : hit_;
  next_ = part_ == 1 ? hit_ : after;
  if (Get(head, f::polyline::polyid) == 4) {
    // Lines at odd offsets start at an anchor, at even offsets end at one;
    // their other ends are handles.
    const bool odd = hit_ % 2 == 1;
    // Mode 1 moves an anchor, 2 the handle at the start of an even line, 3 the handle at the end
    // of an odd one. Hit 3 by its start gives 1, hit 3 by its end gives 3, and hit 4 by its start
    // gives 2.
    curve_mode_ = odd == (part_ == 1) ? 1 : odd ? 3 : 2;
  }
  return true;
}

bool CTweezers::ChooseLineEnd(const PrimitiveRecord* r, int available, bool sub_record) {
  // A camera or light needs its second record as well.
  if (available < (r->type() == geometry::OBJ_CAMERA || r->type() == geometry::OBJ_LIGHT ? 2 : 1))
    return false;
  LineEnds(r, &end1_, &end2_);
  end1_set_ = true;
  // Only these copies are projected; end1_ and end2_ stay in drawing coordinates for the edit and
  // its validation.
  Point3d a = end1_, b = end2_;
  SegmentToViewCoords3D(view_, a.x, a.y, a.z, b.x, b.y, b.z);
  // The end nearer to the pick moves (a tie moves end 1).
  moving_end_ = Distance2(pick_point_, {a.x, a.y}) <= Distance2(pick_point_, {b.x, b.y}) ? 1 : 0;
  if (Kind() == kTweezersSplit) {
    // The split point: the foot of the pick on the line, or its middle.
    const double dx = end2_.x - end1_.x, dy = end2_.y - end1_.y, dz = end2_.z - end1_.z;
    const double len2 = dx * dx + dy * dy + dz * dz;
    // The middle serves views other than plan and lines without length.
    Point3d split{(end1_.x + end2_.x) / 2, (end1_.y + end2_.y) / 2, (end1_.z + end2_.z) / 2};
    if (len2 > 0 && view_ && view_->IsPlan()) {
      // The foot of the pick: on a line from (0,0) to (10,0) a click at (4,1) gives t = 0.4 and
      // the split point (4,0).
      const double t = ((pick_point_.x - end1_.x) * dx + (pick_point_.y - end1_.y) * dy +
                        (first_.z - end1_.z) * dz) /
                       len2;
      split = {end1_.x + t * dx, end1_.y + t * dy, end1_.z + t * dz};
    }
    SetReference(split);
  } else if (Kind() == kTweezersStretch) {
    // A plain line is measured from the end that stays; the others from
    // the moving end itself.
    const bool plain_line = r->type() == geometry::OBJ_LINE && !sub_record;
    const bool keeps_first = moving_end_ == 0;
    SetReference(plain_line ? (keeps_first ? end1_ : end2_) : (keeps_first ? end2_ : end1_));
  }
  return true;
}

bool CTweezers::ChooseGrip(int index, Point3d first) {
  (void)first;
  // Cleared for every new pick, or BeginStep could draw the rubber band from the end of an earlier
  // figure.
  end1_set_ = false;
  grip_ = 0;
  const PrimitiveRecord* r = doc_->RecordAt(index);
  const int available = SpanAt(*doc_, index);
  switch (r->type()) {
    case geometry::OBJ_LINE:
    case geometry::OBJ_3DLINE:
    case geometry::OBJ_CAMERA:
    case geometry::OBJ_LIGHT:
      return ChooseLineEnd(r, available, false);
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC:
    case geometry::OBJ_ELLIPSE:
    case geometry::OBJ_EARC:
      if (Kind() == kTweezersStretch) {
        // All four types are read through the circle fields, so this relies on the ellipse layout
        // keeping its centre and elevation at the same places.
        end1_ = {Get(r, f::circle::x), Get(r, f::circle::y), Get(r, f::circle::h)};
        end1_set_ = true;
        SetReference(end1_);
      } else if (Kind() == kTweezersSplit) {
        SplitArcPoints(r, &set_a_, &set_b_);
        // Point 1 of both sets is the one the halves share, and so it is the split point.
        SetReference({set_a_.x[1], set_a_.y[1], Get(r, f::circle::h)});
      }
      return true;
    case geometry::OBJ_TEXT:
    case geometry::OBJ_NUMTEXT: {
      if (Kind() != kTweezersStretch) return true;
      const bool box = Get(r, f::text::rectflag) != 0;
      const double x = Get(r, f::text::x), y = Get(r, f::text::y), w = Get(r, f::text::x1);
      // A boxed text has a height of its own and hangs down from its origin; a fitted one is as
      // high as its characters and stands on it. Hence y - h against y + h below.
      const double h = box ? Get(r, f::text::y1) : Get(r, f::text::takasa);
      // Starts as the pick itself, which stays the reference if the classification sets no point.
      double gx = pick_point_.x, gy = pick_point_.y;
      grip_ = ClassifyFrameGrip(x, y, x + w, box ? y - h : y + h, Get(r, f::text::kaiten),
                                pick_point_.x, pick_point_.y, !box, &gx, &gy);
      end1_ = {x, y, 0};
      end1_set_ = true;
      SetReference({gx, gy, 0});
      return true;
    }
    case geometry::OBJ_IMAGE:
    case geometry::OBJ_RECTITEM: {
      if (Kind() != kTweezersStretch) return true;
      double gx = pick_point_.x, gy = pick_point_.y;
      if (r->type() == geometry::OBJ_IMAGE) {
        grip_ = ClassifyImageGrip(r, pick_point_.x, pick_point_.y, &gx, &gy);
      } else {
        const double x = Get(r, f::rectitem::x1), y = Get(r, f::rectitem::y1);
        // x2 and y2 are used as width and height, with the item reaching down from y1: x1 = 10 and
        // x2 = 5 put the right side at 15.
        grip_ = ClassifyFrameGrip(x, y, x + Get(r, f::rectitem::x2), y - Get(r, f::rectitem::y2),
                                  0, pick_point_.x, pick_point_.y, false, &gx, &gy);
      }
      end1_ = {gx, gy, 0};
      end1_set_ = true;
      SetReference({gx, gy, 0});
      return true;
    }
    case geometry::OBJ_DIM: {
      if (Kind() != kTweezersStretch) return true;
      // May refuse the pick, in which case Grab drops the figure.
      if (!ChooseDimensionGrip(view_, r, available, pick_point_, &dim_grip_)) return false;
      SetReference({dim_grip_.point.x, dim_grip_.point.y, 0});
      return true;
    }
    case geometry::OBJ_LEADER: {
      if (!Stretching()) return true;
      if (!ChooseLeaderGrip(view_, r, available, pick_point_, Kind() == kTweezersSplit,
                            &leader_grip_))
        return false;
      SetReference({leader_grip_.point.x, leader_grip_.point.y, 0});
      return true;
    }
    case geometry::OBJ_POLYLINE: {
      if (!Stretching()) return true;
      const PrimitiveRecord* seg = r + hit_;
      if (seg->type() == geometry::OBJ_ARC) {
        hit_set_ = TravelSet(seg);
        if (Kind() == kTweezersSplit) {
          SplitArcPoints(seg, &set_a_, &set_b_);
          SetReference({set_a_.x[1], set_a_.y[1], Get(r, f::polyline::h)});
        } else {
          // Translates the part into an index of the point set: the middle is 2, the entry 0 and
          // the exit 1.
          const int k = part_ == 0 ? 2 : part_ == 1 ? 0 : 1;
          SetReference({hit_set_.x[k], hit_set_.y[k], Get(r, f::polyline::h)});
        }
      } else if (!ChooseLineEnd(seg, 1, true)) {
        return false;
      } else if (Kind() == kTweezersStretch) {
        // The reference is the vertex itself.
        SetReference(part_ == 1 ? end1_ : end2_);
      }
      // Vertex edits draw no band from a fixed end; the dragged polyline shows both neighbours.
      end1_set_ = false;
      if (Kind() == kTweezersStretch && part_ != 0) {
        // Taken from the untouched drawing and kept for the whole drag. In travel order point 1 is
        // where the arc leaves, which is the moving vertex.
        if (prev_ > 0 && r[prev_].type() == geometry::OBJ_ARC) set_a_ = TravelSet(r + prev_);
        if (next_ > 0 && r[next_].type() == geometry::OBJ_ARC) {
          // Seen from the vertex: the far end first, the vertex second.
          const ArcPointSet s = TravelSet(r + next_);
          // The swap puts the vertex at index 1 here too, so StretchPolylineVertex can write the
          // destination to the same place in both sets.
          set_b_ = s;
          std::swap(set_b_.x[0], set_b_.x[1]);
          std::swap(set_b_.y[0], set_b_.y[1]);
        }
      }
      return true;
    }
    case geometry::OBJ_3DPOLY: {
      if (!Stretching()) return true;
      if (!ChooseLineEnd(r + hit_, 1, true)) return false;
      end1_set_ = false;
      // As for plane polylines, part_ decides which end is the vertex and the reference.
      if (Kind() == kTweezersStretch) SetReference(part_ == 1 ? end1_ : end2_);
      return true;
    }
    default:
      return true;
  }
}

void CTweezers::ConstrainDestination(const command::CommandView* view, int key) {
  // Given with a key the destination is taken as it is; otherwise it is tied to the reference
  // point's plane below.
  if (key != 0 || !view) return;
  Point3d d{destination_.x - base_.x, destination_.y - base_.y, destination_.z - base_.z};
  // The offset along the axis the view does not show is dropped: in projection 0, base (0,0,5) and
  // destination (3,4,9) give (3,4,5). Projections not listed leave the offset whole.
  switch (view->Projection()) {
    case 0:
    case 1: d.z = 0; break;
    case 2:
    case 4: d.x = 0; break;
    case 3:
    case 5: d.y = 0; break;
    // Both points are flattened in the coordinates of the work plane and taken back, so the offset
    // runs parallel to that plane.
    case 8: {
      Point3d a = view->WorldToWorkPlane(base_), b = view->WorldToWorkPlane(destination_);
      a.z = b.z = 0;
      a = view->WorkPlaneToWorld(a);
      b = view->WorkPlaneToWorld(b);
      d = {b.x - a.x, b.y - a.y, b.z - a.z};
      break;
    }
    default: break;
  }
  destination_ = {base_.x + d.x, base_.y + d.y, base_.z + d.z};
}

// ----- The work copy

bool CTweezers::PrepareWorkBuffers() {
  FreeWorkBuffer(&work_);
  FreeWorkBuffer(&result_);
  // The fresh copy lies where the figure was grabbed; the first move in ApplyEdit is measured from
  // here.
  last_ = first_;
  if (!HeldStillThere()) return false;
  picked_count_ = SpanAt(*doc_, picked_);
  package_count_ = package_ >= 0 ? SpanAt(*doc_, package_) : 0;
  const int generated_count = generated_ >= 0 ? SpanAt(*doc_, generated_) : 0;
  // Room for the figure, the longest split and the end marker.
  const int room = 2 * picked_count_ + package_count_ + generated_count + 4;
  // A circle of 2 records split in two needs 4 and the end marker, 5 in all, and gets room for 8.
  // CopyPickedToWork also sets result_count_.
  if (!AllocRecordBuffer(&work_, room) || !CopyPickedToWork()) {
    FreeWorkBuffer(&work_);
    return false;
  }
  if (!AllocRecordBuffer(&result_, room)) {
    FreeWorkBuffer(&work_);
    return false;
  }
  // The copy includes the end marker, which result_count_ does not count. From here on result_ is
  // the "before" state that stretches start from.
  std::memcpy(result_.data(), work_.data(), sizeof(PrimitiveRecord) * (result_count_ + 1));
  work_.set_count(result_count_);
  result_.set_count(result_count_);
  return true;
}

bool CTweezers::CopyPickedToWork() {
  PrimitiveRecord* w = work_.data();
  const PrimitiveRecord* src = doc_->RecordAt(picked_);
  const int n = picked_count_;
  int count = n;
  if (Kind() == kTweezersSplit && src->type() == geometry::OBJ_PACKAGE && member_ > 0) {
    // The members before and after the grabbed one plainly, that one split.
    const int member_count = std::min(geometry::RecordStep(src[member_]), n - member_);
    std::memcpy(w, src, sizeof(PrimitiveRecord) * member_);
    const int made = CopySplit(src + member_, member_count, w + member_);
    if (made < 0) return false;
    const int rest = n - member_ - member_count;
    // The tail goes behind the doubled member: in a package of 6 with a line at offset 2, made is
    // 2 and rest is 3, so 7 records result.
    std::memcpy(w + member_ + made, src + member_ + member_count, sizeof(PrimitiveRecord) * rest);
    count = member_ + made + rest;
    // The package header must count the added records, or a walk would end inside the package.
    w[0].set_nrec(static_cast<std::uint16_t>(count));
  } else if (Kind() == kTweezersSplit) {
    count = CopySplit(src, n, w);
    if (count < 0) return false;
  } else {
    std::memcpy(w, src, sizeof(PrimitiveRecord) * n);
  }
  // Moves and copies carry the generated polyline and then the package behind the figure. Commit
  // relies on this order when it works out their new indices. A stretch leaves them out, as they
  // are generated anew.
  if (Kind() != kTweezersSplit && generated_ >= 0 && !Stretching()) {
    std::memcpy(w + count, doc_->RecordAt(generated_),
                sizeof(PrimitiveRecord) * SpanAt(*doc_, generated_));
    count += SpanAt(*doc_, generated_);
  }
  if (package_ >= 0 && !Stretching()) {
    std::memcpy(w + count, doc_->RecordAt(package_), sizeof(PrimitiveRecord) * package_count_);
    count += package_count_;
  }
  // The marker closes the run but is not part of result_count_.
  w[count] = geometry::EndMarkerRecord();
  result_count_ = count;
  return true;
}

// Writes the figure to w with the grabbed piece doubled, the two halves meeting at the split point
// set by ChooseGrip. Returns the number of records written, or -1 when a leader cannot be split.
int CTweezers::CopySplit(const PrimitiveRecord* src, int n, PrimitiveRecord* w) {
  std::memcpy(w, src, sizeof(PrimitiveRecord) * n);
  int count = n;
  const int type = src->type();
  if (type == geometry::OBJ_LINE || type == geometry::OBJ_3DLINE) {
    // Two lines meeting at the split point.
    w[1] = w[0];
    // The first line keeps its start and the second its end; both get the split point for the
    // other.
    SetLineEnd(&w[0], false, base_);
    SetLineEnd(&w[1], true, base_);
    count = 2;
  } else if (type == geometry::OBJ_CIRCLE || type == geometry::OBJ_ARC) {
    // Both halves start as full copies of the two records and so keep the other properties of the
    // original. A circle too falls into two arcs.
    for (int k = 0; k < 2; ++k) {
      w[2 * k] = src[0];
      w[2 * k + 1] = src[1];
      w[2 * k].set_type(geometry::OBJ_ARC);
      w[2 * k].set_nrec(2);
      w[2 * k + 1].bytes[48] = 0;
      w[2 * k + 1].Set<std::uint32_t>(52, 0);
    }
    MakeArcFromPoints(&w[0], set_a_, true, false);
    MakeArcFromPoints(&w[2], set_b_, true, false);
    count = 4;
  } else if (type == geometry::OBJ_LEADER) {
    // The grabbed line twice, meeting at the new vertex.
    if (!MakeLeaderSplitCopy(src, n, leader_grip_.segment, w)) return -1;
    count = n + 1;
    MoveLeaderSplitVertex(w, count, leader_grip_.segment, {base_.x, base_.y});
  } else if (type == geometry::OBJ_POLYLINE || type == geometry::OBJ_3DPOLY) {
    // The hit segment twice, meeting at the split point.
    const int len = SegmentLength(src[hit_]);
    // The tail from the hit segment on moves up by one segment, which leaves that segment at both
    // places: with hit_ 3, len 2 and n 7, records 3 to 6 go to 5 to 8. The ranges overlap, hence
    // memmove.
    std::memmove(w + hit_ + len, w + hit_, sizeof(PrimitiveRecord) * (n - hit_));
    count = n + len;
    // The head has to count the added segment, or the last one would fall outside the polyline.
    w[0].set_nrec(static_cast<std::uint16_t>(count));
    if (len == 2) {
      const bool reversed = (src[hit_].flag() & geometry::kFlagReversed) != 0;
      // In storage order the first copy is the half entered first.
      MakeArcFromPoints(&w[hit_], set_a_, true, true);
      MakeArcFromPoints(&w[hit_ + 2], set_b_, false, true);
      (void)reversed;
    } else {
      SetLineEnd(&w[hit_], false, base_);
      SetLineEnd(&w[hit_ + 1], true, base_);
    }
  }
  return count;
}

void CTweezers::ApplyEdit(const document::COrvaneDoc* doc, Point3d p, bool rescale) {
  if (work_.empty()) return;
  // The offset since the last call, not since the pick: moves add up on the work copy, while
  // stretches are worked out from p itself.
  const Point3d d{p.x - last_.x, p.y - last_.y, p.z - last_.z};
  if (!Stretching()) {
    geometry::MovePrimitives(work_.data(), result_count_, d.x, d.y, d.z);
    const double scale = EntryScaleRatio(doc);
    // Over a drawing of another scale the copy is resized about p: from 50 to 100 the ratio is 2.
    // work_scale_ then follows, so the same factor is not applied twice.
    if (rescale && scale != work_scale_) {
      const double ratio = scale / work_scale_;
      ScaleRecordsForUnits(work_.data(), result_count_, p.x, p.y, ratio, ratio);
      work_scale_ = scale;
    }
  } else {
    StretchWork(p, d);
    // Comes with every stretch, so that the edges of a package follow the grabbed vertex during
    // the drag as well.
    FollowPackageEdges(p, rescale);
  }
  // Without this the next call would add the same offset again.
  last_ = p;
}

void CTweezers::FollowPackageEdges(Point3d p, bool rescale) {
  // Member 0 means that the figure stands alone and has no package around it.
  if (member_ <= 0 || work_.empty()) return;
  PrimitiveRecord* w = work_.data();
  const PrimitiveRecord* picked = result_.data();
  // A package whose outline is drawn by shared 3D-line edges (bits 0 and 1
  // of byte 17) keeps its faces closed: every edge that met the grabbed
  // vertex goes with it, whichever member was grabbed. A split leaves a
  // vertex of one edge, so the package no longer counts as outlined.
  for (int at = 0; at < member_;) {
    const int span = std::min(geometry::RecordStep(w[at]), result_count_ - at);
    if (span < 1) break;
    // A group ending before the member is stepped over whole. One containing it is handled and
    // then entered record by record, so packages inside packages are reached too.
    if (at + span <= member_) {
      at += span;
      continue;
    }
    const bool outlined = w[at].type() == geometry::OBJ_PACKAGE && (w[at].bytes[17] & 3) == 3;
    if (outlined && Kind() == kTweezersSplit) {
      // One cleared bit is enough to fail the test above. Place passes rescale as true, so the
      // split that is stored has lost the mark.
      if (rescale) w[at].bytes[17] &= ~2;
    } else if (outlined) {
      for (int k = at + 1; k < at + span; ++k) {
        if (w[k].type() != geometry::OBJ_3DLINE || !(w[k].flag() & geometry::kFlagMember)) continue;
        Point3d a, b;
        // The ends are compared as they were picked, since those in work_ have already moved with
        // the cursor and would no longer meet base_.
        LineEnds(picked + k, &a, &b);
        if (SamePoint3D(a, base_))
          SetLineEnd(&w[k], true, p);
        else if (SamePoint3D(b, base_))
          SetLineEnd(&w[k], false, p);
      }
    }
    ++at;  // into the package, towards the member
  }
}

// Deforms the grabbed figure in work_ so that the grabbed part lies at p. Most shapes are worked
// out from the picked state in result_, so a long drag adds up no rounding and the cursor can
// return to the start.
void CTweezers::StretchWork(Point3d p, Point3d d) {
  (void)d;
  PrimitiveRecord* w = WorkFigure();
  const PrimitiveRecord* picked = PickedFigure();
  const bool split = Kind() == kTweezersSplit;
  switch (w->type()) {
    case geometry::OBJ_LINE:
    case geometry::OBJ_3DLINE:
    case geometry::OBJ_CAMERA:
    case geometry::OBJ_LIGHT:
      if (split) {
        // The halves stay joined: the end of the first and the start of the second get the same
        // point.
        SetLineEnd(&w[0], false, p);
        SetLineEnd(&w[1], true, p);
        if (w->type() == geometry::OBJ_LINE) {
          // A plan line keeps its elevation.
        }
      } else {
        SetLineEnd(w, moving_end_ == 1, p);
      }
      return;
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC: {
      if (split) {
        // Only the shared point changes; the far ends and the middles of the two halves keep the
        // values taken at the pick.
        set_a_.x[1] = set_b_.x[1] = p.x;
        set_a_.y[1] = set_b_.y[1] = p.y;
        MakeArcFromPoints(&w[0], set_a_, true, false);
        MakeArcFromPoints(&w[2], set_b_, true, false);
        return;
      }
      const double cx = Get(w, f::circle::x), cy = Get(w, f::circle::y);
      // A circle, or an arc held by its middle, keeps its centre and passes through p: with the
      // centre at (0,0), p = (3,4) gives radius 5.
      if (w->type() == geometry::OBJ_CIRCLE || part_ == 0) {
        Set(w, f::circle::r, std::hypot(p.x - cx, p.y - cy));
      } else {
        // An arc held by an end turns that end towards p and keeps its radius, so the distance of
        // p from the centre has no effect.
        double angle = geometry::CalcAngleDeg(p.x - cx, p.y - cy);
        Set(w, part_ == 1 ? f::circle::sdeg : f::circle::edeg, angle);
        // The angle that stays is restored from the picked figure on each call.
        Set(w, part_ == 1 ? f::circle::edeg : f::circle::sdeg,
            Get(picked, part_ == 1 ? f::circle::edeg : f::circle::sdeg));
      }
      return;
    }
    case geometry::OBJ_ELLIPSE:
      StretchEllipseAxes(w, part_, p.x, p.y);
      return;
    case geometry::OBJ_EARC:
      StretchEllipticArc(w, part_, p.x, p.y);
      if (part_ != 0)
        Set(w, part_ == 1 ? f::ellipse::edeg : f::ellipse::sdeg,
            Get(picked, part_ == 1 ? f::ellipse::edeg : f::ellipse::sdeg));
      return;
    case geometry::OBJ_TEXT:
    case geometry::OBJ_NUMTEXT: {
      const bool box = Get(picked, f::text::rectflag) != 0;
      TextFrame frame{Get(picked, f::text::x), Get(picked, f::text::y), Get(picked, f::text::x1),
                      box ? Get(picked, f::text::y1) : Get(picked, f::text::takasa)};
      // Takes the picked frame and the whole offset since the first click, not the step since the
      // last call.
      const TextFrame out =
          StretchTextFrame(frame, Get(picked, f::text::kaiten), !box, grip_, p.x, p.y,
                           p.x - first_.x, p.y - first_.y);
      Set(w, f::text::x, out.x);
      Set(w, f::text::y, out.y);
      Set(w, f::text::x1, out.w);
      // The height of a fitted text is that of its characters and is not written back; its
      // characters are refitted to the new width instead.
      if (box) Set(w, f::text::y1, out.h);
      if (!box && doc_) RefitFittedText(*doc_, w, FigureCount());
      return;
    }
    case geometry::OBJ_POLYLINE:
    case geometry::OBJ_3DPOLY:
      StretchPolylineVertex(p);
      return;
    case geometry::OBJ_IMAGE:
      // Ctrl is read from the current input on each call, so pressing or releasing it during the
      // drag takes effect.
      ReshapeImage(picked, w, grip_, p.x, p.y, (request_.flags & command::kFlagCtrl) != 0);
      return;
    case geometry::OBJ_RECTITEM: {
      const ItemRect out = StretchItemRect(
          {Get(picked, f::rectitem::x1), Get(picked, f::rectitem::y1),
           Get(picked, f::rectitem::x2), Get(picked, f::rectitem::y2)},
          grip_, p.x, p.y, p.x - first_.x, p.y - first_.y,
          (request_.flags & command::kFlagCtrl) != 0);
      Set(w, f::rectitem::x1, out.x);
      Set(w, f::rectitem::y1, out.y);
      Set(w, f::rectitem::x2, out.w);
      Set(w, f::rectitem::y2, out.h);
      return;
    }
    case geometry::OBJ_LEADER:
      if (split)
        MoveLeaderSplitVertex(w, FigureCount(), leader_grip_.segment, {p.x, p.y});
      else
        DeformLeader(picked, w, FigureCount(), leader_grip_, {p.x, p.y},
                     (request_.flags & command::kFlagCtrl) != 0);
      return;
    case geometry::OBJ_DIM:
      // The document is needed to deform a dimension; without it the work copy stays as it is.
      if (doc_)
        DeformDimension(*doc_, picked, w, FigureCount(), dim_grip_, {p.x, p.y},
                        (request_.flags & command::kFlagCtrl) != 0, s_.DimNT != 0,
                        view_ ? view_->DrafterAngle() : 0.0);
      return;
    default:
      return;
  }
}

// Edits a control polygon whose lines join anchors and handles. Positions are read from the picked
// state and written to the work copy, so repeated calls do not add up.
void CTweezers::StretchCurveHandles(Point3d p) {
  PrimitiveRecord* w = WorkFigure();
  const PrimitiveRecord* picked = PickedFigure();
  const int n = w->nrec();
  const bool closed = (Get(w, f::polyline::polyflag) & f::polyline::kClosed) != 0;
  auto start_of = [&](int i) { return Point2d{Get(picked + i, f::line::x1), Get(picked + i, f::line::y1)}; };
  auto end_of = [&](int i) { return Point2d{Get(picked + i, f::line::x2), Get(picked + i, f::line::y2)}; };
  auto set_start = [&](int i, Point2d q) {
    Set(w + i, f::line::x1, q.x);
    Set(w + i, f::line::y1, q.y);
  };
  auto set_end = [&](int i, Point2d q) {
    Set(w + i, f::line::x2, q.x);
    Set(w + i, f::line::y2, q.y);
  };
  const Point2d q{p.x, p.y};
  switch (curve_mode_) {
    case 1: {
      // The anchor carries its handles along.
      const Point2d anchor = prev_ > 0 ? end_of(prev_) : start_of(next_);
      // With the anchor at (10,0), a handle at (6,2) and q at (13,1), the offset is (3,1) and the
      // handle goes to (9,3).
      const Point2d d{q.x - anchor.x, q.y - anchor.y};
      if (prev_ > 0) {
        set_start(prev_, {start_of(prev_).x + d.x, start_of(prev_).y + d.y});
        set_end(prev_, q);
      }
      if (next_ > 0) {
        set_start(next_, q);
        set_end(next_, {end_of(next_).x + d.x, end_of(next_).y + d.y});
      }
      return;
    }
    case 2: {
      // The handle before an anchor; the one after it is reflected.
      set_start(next_, q);
      // The line behind the anchor is the next record, or the first line of a closed curve. An
      // open curve that ends here has no opposite handle.
      const int after = next_ + 1 < n ? next_ + 1 : closed ? 1 : 0;
      if (after > 0 && w[after].type() == geometry::OBJ_LINE) {
        const Point2d o = start_of(after);
        // A point reflection in the anchor keeps the curve smooth there: anchor (10,0) and q (7,2)
        // put the opposite handle at (13,-2).
        set_end(after, {2 * o.x - q.x, 2 * o.y - q.y});
      }
      return;
    }
    case 3: {
      set_end(prev_, q);
      // The mirror case of the one above: from the first line a closed curve wraps back to its
      // last record, n - 1.
      const int before = prev_ - 1 >= 1 ? prev_ - 1 : closed ? n - 1 : 0;
      if (before > 0 && before != prev_ && w[before].type() == geometry::OBJ_LINE) {
        const Point2d o = end_of(before);
        set_start(before, {2 * o.x - q.x, 2 * o.y - q.y});
      }
      return;
    }
    default:
      return;
  }
}

void CTweezers::StretchPolylineVertex(Point3d p) {
  PrimitiveRecord* w = WorkFigure();
  const bool split = Kind() == kTweezersSplit;
  // curve_mode_ is set for a stretch of a polygon with anchors and handles; other curves move a
  // plain vertex below.
  if (!split && curve_mode_ != 0) {
    StretchCurveHandles(p);
    return;
  }
  if (split) {
    const int len = SegmentLength(w[hit_]);
    if (len == 2) {
      // Both halves are built again through the new common point from the ends and middles kept
      // since the pick.
      set_a_.x[1] = set_b_.x[1] = p.x;
      set_a_.y[1] = set_b_.y[1] = p.y;
      MakeArcFromPoints(&w[hit_], set_a_, true, true);
      MakeArcFromPoints(&w[hit_ + 2], set_b_, false, true);
    } else {
      SetLineEnd(&w[hit_], false, p);
      SetLineEnd(&w[hit_ + 1], true, p);
    }
    return;
  }
  if (w[hit_].type() == geometry::OBJ_ARC && part_ == 0) {
    // The arc keeps its ends and passes through the point.
    ArcPointSet s = hit_set_;
    s.x[2] = p.x;
    s.y[2] = p.y;
    MakeArcFromPoints(&w[hit_], s, true, true);
    return;
  }
  // The segment before ends at p and the one after starts there; moving both keeps the polyline
  // joined. At an open end one of them is 0 and is left out.
  if (prev_ > 0) {
    if (w[prev_].type() == geometry::OBJ_ARC) {
      // Point 1 is the vertex in set_a_ and in set_b_, so both arcs are rebuilt through the same
      // destination from their far end and middle.
      set_a_.x[1] = p.x;
      set_a_.y[1] = p.y;
      MakeArcFromPoints(&w[prev_], set_a_, true, true);
    } else {
      SetLineEnd(&w[prev_], false, p);
    }
  }
  if (next_ > 0) {
    if (w[next_].type() == geometry::OBJ_ARC) {
      set_b_.x[1] = p.x;
      set_b_.y[1] = p.y;
      MakeArcFromPoints(&w[next_], set_b_, false, true);
    } else {
      SetLineEnd(&w[next_], true, p);
    }
  }
}

// Tells whether the edited figure in work_ is still one worth storing. It must run after
// ApplyEdit, since it looks at the work copy as well as at destination_ and the sets kept from the
// pick.
bool CTweezers::ValidateEdit() const {
  if (work_.empty()) return false;
  // A move or copy changes no shape, so it cannot produce a degenerate figure.
  if (!Stretching()) return true;
  const PrimitiveRecord* w = WorkFigure();
  const bool split = Kind() == kTweezersSplit;
  const Point3d q = destination_;
  // Both halves of a split arc keep an arc through their far end, their
  // middle and the destination.
  auto halves_valid = [&] {
    for (const ArcPointSet* s : {&set_a_, &set_b_}) {
      if (!PointAwayFromEnds(s->x[0], s->y[0], s->x[2], s->y[2], q.x, q.y)) return false;
      if (!IsValidThreePointArc(s->x[0], s->y[0], s->x[2], s->y[2], q.x, q.y)) return false;
    }
    return true;
  };
  switch (w->type()) {
    case geometry::OBJ_LINE:
    case geometry::OBJ_3DLINE: {
      // A split at either end of the line would leave a half without length.
      if (split) return !SamePoint3D(q, end1_) && !SamePoint3D(q, end2_);
      Point3d a, b;
      LineEnds(w, &a, &b);
      return !SamePoint3D(a, b);
    }
    case geometry::OBJ_CAMERA:
    case geometry::OBJ_LIGHT: {
      Point3d a, b;
      LineEnds(w, &a, &b);
      // Only the plan positions are compared, so a camera or light pointing straight up or down is
      // refused.
      return !SamePoint2D(a.x, a.y, b.x, b.y);
    }
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC:
      if (split) return halves_valid();
      // Turning an end leaves the radius as it was, so only circles and arcs held by the middle
      // need the check.
      return w->type() == geometry::OBJ_ARC && part_ != 0 ? true : Get(w, f::circle::r) > kSame;
    case geometry::OBJ_ELLIPSE:
      return Get(w, f::ellipse::xr) > kSame && Get(w, f::ellipse::yr) > kSame;
    case geometry::OBJ_EARC:
      return part_ != 0 || (Get(w, f::ellipse::xr) > kSame && Get(w, f::ellipse::yr) > kSame);
    case geometry::OBJ_POLYLINE: {
      const PrimitiveRecord* seg = w + hit_;
      const PrimitiveRecord* picked = PickedFigure();
      // Tells whether the destination falls on the start, or else the end, of a picked line.
      auto at = [&](const PrimitiveRecord* r, bool start) {
        return start ? SamePoint2D(q.x, q.y, Get(r, f::line::x1), Get(r, f::line::y1))
                     : SamePoint2D(q.x, q.y, Get(r, f::line::x2), Get(r, f::line::y2));
      };
      const int curve = Get(w, f::polyline::polyid);
      if (curve == 4 && !split) {
        // Not onto the end of the grabbed line that stays.
        return !at(picked + hit_, part_ != 1);
      }
      if (curve != 0 && !split) {
        // With three or more lines the polygon keeps a shape even if two vertices coincide. With
        // fewer, the vertex must not land on the far end of its neighbour.
        if (w->nrec() > 3) return true;
        if (prev_ > 0) return !at(picked + prev_, true);
        return next_ <= 0 || !at(picked + next_, false);
      }
      if (split) {
        return seg->type() != geometry::OBJ_ARC || halves_valid();
      }
      // The ends stay and the destination becomes the point between them, so it must not touch an
      // end or lie where no arc passes through all three.
      if (seg->type() == geometry::OBJ_ARC && part_ == 0) {
        const ArcPointSet& s = hit_set_;
        return PointAwayFromEnds(s.x[0], s.y[0], s.x[1], s.y[1], q.x, q.y) &&
               IsValidThreePointArc(s.x[0], s.y[0], s.x[1], s.y[1], q.x, q.y);
      }
      // Two records are the head and one line, which must keep some length. In longer polylines
      // such a line may shrink to nothing, as CopyCleanedResult takes it out.
      if (seg->type() != geometry::OBJ_ARC && w->nrec() <= 2) {
        Point3d a, b;
        LineEnds(w + 1, &a, &b);
        if (SamePoint2D(a.x, a.y, b.x, b.y)) return false;
      }
      // Three records are the head and one arc. Only then must the destination also keep clear of
      // the arc's other points.
      const bool single_arc = w->nrec() == 3;
      if (prev_ > 0 && PickedFigure()[prev_].type() == geometry::OBJ_ARC) {
        if (!IsValidThreePointArc(set_a_.x[0], set_a_.y[0], set_a_.x[2], set_a_.y[2], q.x, q.y))
          return false;
        if (single_arc && !PointAwayFromEnds(set_a_.x[0], set_a_.y[0], set_a_.x[2], set_a_.y[2],
                                             q.x, q.y))
          return false;
      }
      if (next_ > 0 && PickedFigure()[next_].type() == geometry::OBJ_ARC) {
        if (!IsValidThreePointArc(set_b_.x[0], set_b_.y[0], set_b_.x[2], set_b_.y[2], q.x, q.y))
          return false;
        if (single_arc && !PointAwayFromEnds(set_b_.x[0], set_b_.y[0], set_b_.x[2], set_b_.y[2],
                                             q.x, q.y))
          return false;
      }
      return true;
    }
    case geometry::OBJ_3DPOLY: {
      // A split, or a polyline of several lines, is left to the clean-up; a single 3D line must
      // keep its length.
      if (split || w->nrec() > 2) return true;
      Point3d a, b;
      LineEnds(w + 1, &a, &b);
      return !SamePoint3D(a, b);
    }
    case geometry::OBJ_TEXT:
    case geometry::OBJ_NUMTEXT:
      return true;
    case geometry::OBJ_IMAGE:
      // The magnitude is tested, so a negative size passes as long as it is not close to zero.
      return std::fabs(w[1].Get<double>(40)) >= kSame && std::fabs(w[1].Get<double>(48)) >= kSame;
    case geometry::OBJ_RECTITEM:
      // Unlike an image, an item turned inside out has a negative size and is refused.
      return Get(w, f::rectitem::x2) >= kSame && Get(w, f::rectitem::y2) >= kSame;
    case geometry::OBJ_DIM:
      return DimensionStillMeasures(w, FigureCount());
    case geometry::OBJ_LEADER:
      return split || LeaderStillPoints(w, FigureCount());
    // A type that StretchWork does not handle is dropped and not stored unchanged as a new figure.
    default:
      return false;
  }
}

// ----- Storing the result

bool CTweezers::CopyCleanedResult() {
  // This overwrites the picked state in result_, so whatever compares before and after must have
  // run already.
  std::memcpy(result_.data(), work_.data(), sizeof(PrimitiveRecord) * (result_count_ + 1));
  if (!Stretching()) return true;
  PrimitiveRecord* r = result_.data();
  // The clean-up looks at the first record only: a member grabbed inside a package is stored as it
  // was deformed.
  if (r->type() == geometry::OBJ_POLYLINE)
    RemoveDegenerateSegments(r);
  else if (r->type() == geometry::OBJ_3DPOLY)
    RemoveDegenerate3DSegments(r);
  else if (r->type() == geometry::OBJ_LEADER)
    RemoveDegenerateLeaderLines(r);
  // An end marker in first place means that no segment had any length left.
  if (r->type() == geometry::EMARK) return false;
  result_count_ = 0;
  // Removing segments shortens the run, so its length is taken anew from the end of the last
  // primitive.
  for (geometry::PrimitiveSpan p : geometry::WalkPrimitives(r, work_.count()))
    result_count_ = p.index + p.count;
  return result_count_ > 0;
}

// Collects the linked lengths a stretch has changed, each with its records before and after. It
// needs the picked state in result_ and must run before CopyCleanedResult.
std::vector<LinkedLength> CTweezers::FindLinkedTexts() const {
  std::vector<LinkedLength> lengths;
  // Old-style linked texts are looked after in a stretch and with setting 1 or 2 only; an empty
  // list makes Commit skip the update.
  if (Kind() != kTweezersStretch || (s_.Dim != 1 && s_.Dim != 2) || work_.empty()) return lengths;
  const PrimitiveRecord* before = result_.data();
  const PrimitiveRecord* after = work_.data();
  const bool polyline = before->type() == geometry::OBJ_POLYLINE;
  for (LinkedFigure& figure : LinkedFigures(before, result_count_, true)) {
    // Of a polyline, the segments beside the moved vertex; one text each.
    if (polyline && figure.offset != prev_ && figure.offset != next_) continue;
    bool seen = false;
    // Several figures can carry the same link; the first one found stands for them all.
    for (const LinkedLength& l : lengths) seen = seen || l.link == figure.length.link;
    if (seen) continue;
    // A stretch changes values but not the number of records, so the same offset and length name
    // the figure in both buffers.
    figure.length.after.assign(after + figure.offset,
                               after + figure.offset + figure.length.before.size());
    lengths.push_back(std::move(figure.length));
  }
  return lengths;
}

bool CTweezers::UpdateLinkedTexts(document::COrvaneDoc* doc,
                                  const std::vector<LinkedLength>& lengths) {
  // Stops at the first text that cannot be replaced; Commit then takes the whole step back.
  for (const LinkedLength& l : lengths)
    if (!ReplaceLinkedLengthText(*doc, view_, l, s_.Dim)) return false;
  return true;
}

// Stores the work copy in target and removes the originals from source. The new records go in
// first, so the picked figure survives when there is no room. False means that the command has
// gone back to the pick or has ended, and the caller must not continue.
bool CTweezers::Commit(document::COrvaneDoc* source, document::COrvaneDoc* target) {
  const int kind = Kind();
  // Taken before the clean-up: the segment indices are those of the pick.
  const std::vector<LinkedLength> linked = FindLinkedTexts();
  if (!CopyCleanedResult()) {
    // Nothing of the figure would be left: dropped as a degenerate edit.
    ShowOriginal(source, true);
    BackToPick(false);
    return false;
  }
  PrimitiveRecord* run = result_.data();
  const bool two_drawings = source != target;
  // A copy or a new piece is not tied to the numeric text of the figure it
  // came from.
  if (kind == kTweezersCopy || kind == kTweezersSplit || two_drawings)
    for (int i = 0; i < result_count_; ++i)
      if (run[i].type() == geometry::OBJ_LINE || run[i].type() == geometry::OBJ_ARC ||
          run[i].type() == geometry::OBJ_CIRCLE || run[i].type() == geometry::OBJ_POLYLINE)
        run[i].set_linkno(0);
  if (PrimitiveRecord* t = run + member_; kind == kTweezersStretch && IsText(t->type())) {
    // A stretched frame is never smaller than one character.
    const double height = Get(t, f::text::takasa), width = Get(t, f::text::haba);
    if (Get(t, f::text::y1) < height) Set(t, f::text::y1, height);
    const double least = width > 0 ? width : height;
    if (Get(t, f::text::x1) < least) Set(t, f::text::x1, least);
  }
  // Arcs whose ends met are whole circles (ellipses).
  for (geometry::PrimitiveSpan p : geometry::WalkPrimitives(run, result_count_)) {
    PrimitiveRecord* a = run + p.index;
    if (p.count < 2 || (a->type() != geometry::OBJ_ARC && a->type() != geometry::OBJ_EARC))
      continue;
    // Elliptical arcs are read through the circle fields as well, which takes the angles to lie at
    // the same places in both layouts.
    double s = Get(a, f::circle::sdeg), e = Get(a, f::circle::edeg);
    geometry::NormalizeAngleDeg(&s);
    geometry::NormalizeAngleDeg(&e);
    // Normalized first, so that 350 and -10 count as the same direction.
    if (!AnglesEqual(s, e)) continue;
    a->set_type(a->type() == geometry::OBJ_ARC ? geometry::OBJ_CIRCLE : geometry::OBJ_ELLIPSE);
    Set(a, f::circle::sdeg, 0.0);
    Set(a, f::circle::edeg, 360.0);
  }
  // The clean-up may have shortened the run, so the end marker is set again behind its last
  // record.
  run[result_count_] = geometry::EndMarkerRecord();

  int first = -1;
  if (!two_drawings) {
    // Opened before anything is added, so the new figure and the deletion of the old one are
    // undone together.
    target->BeginUndoStep();
    first = target->AddPrimitive(result_count_, run);
    if (first < 0) {
      EndWithMessage(kMessageFull);
      return false;
    }
    for (geometry::PrimitiveSpan p : geometry::WalkPrimitives(target->records(),
                                                             target->used_count(), first))
      target->MarkPrimitiveCreated(p.index, 1);
    if (kind == kTweezersCopy) {
      // The copy must not come out selected because its original was.
      target->SetPrimitiveFlagsFrom(first, geometry::kFlagSelected, 0);
      // The copy's curves, blocks, dimensions and leaders get numbers of
      // their own.
      target->RenumberCurves(first);
      target->RenumberBlockReferences(first);
      target->RenumberDimensions(first);
      target->RenumberLeaders(first);
    }
  } else {
    // Between two drawings the records are appended first and the undo step is opened afterwards,
    // so a failure here leaves no empty step behind.
    first = AppendWithFixups(*source, run, result_count_, *target);
    if (first < 0) {
      EndWithMessage(kMessageFull);
      return false;
    }
    target->SetPrimitiveFlagsFrom(first, geometry::kFlagSelected, 0);
    target->BeginUndoStep();
    target->MarkCreatedFrom(first, 1);
    // The source loses its figure in a move, which needs an undo step in that drawing as well.
    if (kind == kTweezersMove) source->BeginUndoStep();
  }
  target->CountSelected();
  if (kind != kTweezersCopy) {
    // The indices still name the originals, as the new records were added and nothing has been
    // removed yet. -1 stands for a companion the figure does not have.
    for (int index : {picked_, generated_, package_})
      if (index >= 0) DeleteReplacedPrimitive(source, index);
    source->SetModifiedFlag(true);
  }
  if (Stretching() && generated_ >= 0 && run->type() == geometry::OBJ_POLYLINE) {
    // The stretched control polygon gets its curve generated anew, under
    // the same number.
    const int made = target->GenerateCurve(first);
    if (made < 0) {
      // The original has been deleted by now, so the step is undone to bring it back. Discarding
      // the redo keeps the half-made step from being run again.
      target->UndoStep();
      target->DiscardRedo();
      EndWithMessage(kMessageFull);
      return false;
    }
    // The same number ties the new curve to its control polygon, by which PickTarget finds one
    // from the other.
    Set(target->RecordAt(made), f::polyline::refno, Get(target->RecordAt(first), f::polyline::refno));
    target->MarkPrimitiveCreated(made, 1);
  }
  if (!linked.empty() && !UpdateLinkedTexts(target, linked)) {
    // The whole step is taken back: the figure is never left twice nor
    // half replaced.
    target->UndoStep();
    target->DiscardRedo();
    EndWithMessage(kMessageFull);
    return false;
  }
  if (kind == kTweezersStretch && !two_drawings) {
    const PrimitiveRecord* made = target->RecordAt(first);
    if (made->type() == geometry::OBJ_IMAGE) {
      // The size in drawing units comes from the picture itself where it
      // can be read; otherwise the scaled size of the work copy stays.
      if (document::DocumentReferences* refs = document::DocumentReferences::For(*target))
        refs->UpdateImageRecordSize(first);
    } else if (made->type() == geometry::OBJ_RECTITEM) {
      // The item shows where its record now places it.
      if (document::RectItem* item = target->FindRectItem(Get(made, f::rectitem::no))) {
        // The item holds its own copy of the rectangle, which has to follow the record.
        item->x1 = Get(made, f::rectitem::x1);
        item->y1 = Get(made, f::rectitem::y1);
        item->x2 = Get(made, f::rectitem::x2);
        item->y2 = Get(made, f::rectitem::y2);
      }
    }
  }
  if (const int annotation = run[member_].type();
      Stretching() && (annotation == geometry::OBJ_DIM || annotation == geometry::OBJ_LEADER)) {
    // The deformed annotation (on its own or in a plain package) gets a
    // display package made anew, whatever its size, in the same undo step.
    if (annotation == geometry::OBJ_DIM)
      target->RegenerateDimensions(first);
    else
      target->RegenerateLeaders(first);
    for (geometry::PrimitiveSpan p :
         geometry::WalkPrimitives(target->records(), target->used_count(), first))
      if (target->RecordAt(p.index)->creundo() != 1) target->MarkPrimitiveCreated(p.index, 1);
  }
  for (geometry::PrimitiveSpan p :
       geometry::WalkPrimitives(target->records(), target->used_count(), first))
    RedrawPrimitive(target, p.index, true);
  target->SetModifiedFlag(true);
  if (kind == kTweezersCopy) {
    // Further copies start from this one.
    doc_ = target;
    picked_ = first;
    const int span = SpanAt(*target, first);
    // The companions were stored behind the figure in the order of CopyPickedToWork: with first at
    // 100, a figure of 5 records and a generated polyline of 12, they begin at 105 and 117.
    generated_ = generated_ >= 0 ? first + span : -1;
    package_ = package_ >= 0 ? first + span + (generated_ >= 0 ? SpanAt(*target, generated_) : 0)
                             : -1;
  }
  return true;
}

void CTweezers::UpdateRubberBand() {
  // Only a held figure with a work copy can be dragged.
  if (step_ != 1 || work_.empty()) return;
  const document::COrvaneDoc* doc = doc_;
  if (!Stretching()) {
    const command::CommandApp* app = command::TheCommandApp();
    command::CommandView* cursor = app ? app->CursorView() : nullptr;
    // A move or copy may be carried over another drawing, whose scale the dragged figure then
    // takes. A stretch stays with its own document.
    if (cursor && cursor->Document()) doc = cursor->Document();
  }
  // Rescaling is asked for only when the scale under the cursor differs from that of the work
  // copy, so ordinary cursor steps just move or stretch.
  ApplyEdit(doc, request_.world, EntryScaleRatio(doc) != work_scale_);
}

}  // namespace commands::edit
