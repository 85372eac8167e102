/*
 * Turns the selection in space about X, Y, Z, a free axis or the normal of the work plane. The
 * member step_ drives it: 0 asks for the centre, 1 and 2 for a free axis, 3 to 6 for two pairs of
 * reference points, 7 and 8 for two reference lines, and 9 shows the choice between two angles.
 * BeginStep posts the request of the current step, OnPoint stores the answer and moves on, and
 * ApplyAndFinish does the turn once an angle is known. Preview and final turn both take their axis
 * from Turn and their angles from Direction, so they agree.
 */
#include "commands/model3d/rotate3d_command.h"

#include <algorithm>
#include <cmath>

#include "command/command_app.h"
#include "command/command_picks.h"
#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/edit_kit.h"
#include "commands/edit/selection_edit.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"
#include "ui/spin.h"
#include "command/drawing_pixel.h"
#include "command/pick_types.h"

namespace commands::model3d {

using command::Point2d;
using geometry::PrimitiveRecord;

namespace {

namespace f = geometry::fields;

constexpr char kSection[] = "Rotate3D";

// The comparison is exact: it catches the same point given twice, while points a hair apart pass
// as different.
bool Same(Point3d a, Point3d b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
Point3d Minus(Point3d a, Point3d b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

Point3d Entered(int i) {
  command::CommandApp* app = command::TheCommandApp();
  return app ? app->entered_point(i) : Point3d{};
}

const draw::GroupRowIds kGroupRow{CRotate3DDlg::kGroupChange, CRotate3DDlg::kGroupNo,
                                  CRotate3DDlg::kGroupFree, CRotate3DDlg::kGroupPick,
                                  CRotate3DDlg::kGroupCont};

}  // namespace

// The list points into this object, so it must not outlive it. It serves both loading and saving;
// Drag is not in it and therefore is neither read nor stored.
std::vector<draw::SettingBinding> Rotate3DSettings::Bindings() {
  return {
      {"nRotateAxis", &nRotateAxis, 2},     {"Rotation", &Rotation, 0},
      {"Line", &Line, 0},                   {"Keep", &Keep, 0},
      {"RotationAngle", &RotationAngle, 0}, {"IncrementR", &IncrementR, 1.0},
      {"GroupNo", &GroupNo, 1},             {"GroupChange", &GroupChange, 0},
      {"GroupContinue", &GroupContinue, 0}, {"GroupEach", &GroupEach, 0},
      {"IncrementGroup", &IncrementGroup, 1},
  };
}

// Runs after loading and after the dialog, so the rest of the command can rely on a known axis, a
// finite angle, a step above zero and a group in range. An unknown axis becomes Z.
void Rotate3DSettings::Clamp() {
  if (nRotateAxis < kRotateX || nRotateAxis > kRotateWorkPlane) nRotateAxis = kRotateZ;
  if (!std::isfinite(RotationAngle)) RotationAngle = 0;
  if (!std::isfinite(IncrementR) || IncrementR <= 0) IncrementR = 1.0;
  GroupNo = std::clamp(GroupNo, 0, draw::kMaxGroup);
}

// ----- Angles

Point3d IntoAxisFrame(Point3d v, Point3d d) {
  // Gives v in a frame whose Z axis runs along d, by two turns that keep lengths and angles. With
  // d = v = (0, 3, 4) the first turn gives (0, 0, 5) and the second changes nothing. A d without a
  // usable length leaves v as it is.
  const double l = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  if (!(l > 0) || !std::isfinite(l)) return v;
  // When k is 0, d lies along X; the first turn would divide by zero and is not needed, as the
  // second alone brings d onto Z.
  const double k = std::hypot(d.y, d.z);
  if (k != 0) {
    // About X: d's (y, z) onto (0, k).
    const double c = d.z / k, s = d.y / k;
    // Both new values need both old ones, so they are computed before either is stored.
    const double y = c * v.y - s * v.z, z = s * v.y + c * v.z;
    v.y = y, v.z = z;
  }
  // About Y: (x, k) onto (0, l).
  const double c = k / l, s = -d.x / l;
  const double x = c * v.x + s * v.z, z = -s * v.x + c * v.z;
  v.x = x, v.z = z;
  return v;
}

// Measures the direction from p to q as seen along the axis, so a difference along the axis itself
// does not count. The pairs (y, z) for X and (z, x) for Y keep the positive sense right-handed
// like (x, y) for Z. For a free axis the zero direction depends on the frame, so only the
// difference of two angles taken with the same axis is meaningful.
double RotateDirectionAngle(int axis_kind, Point3d p, Point3d q, Point3d axis,
                            const command::CommandView* view) {
  Point3d d = Minus(q, p);
  switch (axis_kind) {
    case kRotateX: return geometry::CalcAngleDeg(d.y, d.z);
    case kRotateY: return geometry::CalcAngleDeg(d.z, d.x);
    case kRotateFree: d = IntoAxisFrame(d, axis); break;
    case kRotateWorkPlane:
      // Subtracting two converted points cancels the origin of the work plane and leaves a pure
      // direction. Without a view the world's XY plane is used.
      if (view) d = Minus(view->WorldToWorkPlane(q), view->WorldToWorkPlane(p));
      break;
    default: break;
  }
  return geometry::CalcAngleDeg(d.x, d.y);
}

// Measures the angle at c from p1 to p2. The result is written only on success, so a caller sets
// its own value beforehand.
bool MeasuredTurn3D(Point3d c, Point3d p1, Point3d p2, const command::CommandView* view,
                    double* angle) {
  Point3d a = Minus(p1, c), b = Minus(p2, c);
  double turn = 0;
  if (view && view->Projection() >= 6) {
    // The normal (p2 - c) x (p1 - c) laid onto Z; a turn along it that the
    // frame of a free axis handles for every direction, also along X.
    const Point3d n{b.y * a.z - b.z * a.y, b.z * a.x - b.x * a.z, b.x * a.y - b.y * a.x};
    // Points in one line, or two that coincide, give a normal of length zero and no plane to
    // measure in.
    const double l = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (!(l > 0) || !std::isfinite(l)) return false;
    a = IntoAxisFrame(a, n);
    b = IntoAxisFrame(b, n);
    // With c at the origin, p1 = (1, 0, 0) and p2 = (0, 1, 0) the normal is (0, 0, -1); the
    // difference normalises to 270 and is folded to 90. The order of the two points therefore does
    // not matter in this branch, and the result stays within 0 to 180.
    turn = geometry::CalcAngleDeg(b.x, b.y) - geometry::CalcAngleDeg(a.x, a.y);
    geometry::NormalizeAngleDeg(&turn);
    if (turn > 180) turn = 360 - turn;
  } else {
    // Here the plane is given by the view, so the sense counts: a quarter turn reads 90, and 270
    // with p1 and p2 exchanged. Three points in one line are accepted.
    if (view) {
      const Point3d cc = view->WorldToWorkPlane(c);
      a = Minus(view->WorldToWorkPlane(p1), cc);
      b = Minus(view->WorldToWorkPlane(p2), cc);
    }
    turn = geometry::CalcAngleDeg(b.x, b.y) - geometry::CalcAngleDeg(a.x, a.y);
    geometry::NormalizeAngleDeg(&turn);
  }
  if (!std::isfinite(turn)) return false;
  *angle = turn;
  return true;
}

// Finds the line under p and gives its ends in space. The ends are written before the last check,
// so they count only when true is returned.
bool PickReferenceLine3D(command::CommandView* view, Point2d p, ReferenceLine3D* out) {
  command::CommandPicks* picks = view ? view->Picks() : nullptr;
  document::COrvaneDoc* doc = view ? view->Document() : nullptr;
  if (!picks || !doc) return false;
  command::CommandPicks::Filter filter;
  filter.typeMask = view::pick::kPickLine | view::pick::kPickPolyline | view::pick::kPick3DPoly |
                    view::pick::kPick3DLine | view::pick::kPick3DHole;
  // A plan's point is the drawing's; the pick takes the display's.
  const Point2d shown = command::ShownPointOfDrawing(*view, p);
  filter.x = shown.x;
  filter.y = shown.y;
  // The hit member of a compound stands for itself.
  filter.expandMask = view::pick::kExpandPackage | view::pick::kExpandPolyline |
                      view::pick::kExpand3DPoly | view::pick::kExpandFace;
  const int index = picks->PickEntityEx(filter);
  if (index < 0 || index >= doc->used_count()) return false;
  const PrimitiveRecord* r = doc->records() + index;
  if (r->type() == geometry::OBJ_LINE) {
    // A 2D line has one elevation, which both ends get.
    const double h = Get(r, f::line::h);
    out->a = {Get(r, f::line::x1), Get(r, f::line::y1), h};
    out->b = {Get(r, f::line::x2), Get(r, f::line::y2), h};
  } else if (r->type() == geometry::OBJ_3DLINE) {
    out->a = {Get(r, f::line3d::x1), Get(r, f::line3d::y1), Get(r, f::line3d::z1)};
    out->b = {Get(r, f::line3d::x2), Get(r, f::line3d::y2), Get(r, f::line3d::z2)};
  } else {
    // The filter also accepts compounds, whose hit member may be something other than a straight
    // line, such as an arc; that has no single direction to refer to.
    return false;
  }
  for (double v : {out->a.x, out->a.y, out->a.z, out->b.x, out->b.y, out->b.z})
    if (!std::isfinite(v)) return false;
  return true;
}

// ----- Dialog 30834

const ui::DialogTemplate& CRotate3DDlg::Template() {
  // Built on first use and shared by later dialogs of this class.
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    constexpr unsigned kRow = ui::kControlSameRow;
    constexpr unsigned kOwner = ui::kControlOwnerDrawn;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "回転(3D)";
    t.controls = {
        {ControlKind::GroupBegin, -1, "回転軸"},
        {ControlKind::Radio, kAxisButtons[0], "&X"},
        {ControlKind::Radio, kAxisButtons[1], "&Y", "", kRow},
        {ControlKind::Radio, kAxisButtons[2], "&Z", "", kRow},
        {ControlKind::Radio, kAxisButtons[3], "自由(&F)", "", kRow},
        {ControlKind::Radio, kAxisButtons[4], "作業平面(&W)", "", kRow},
        {ControlKind::GroupEnd, -1, ""},
        {ControlKind::CheckBox, kRotation, "回転角(&A)"},
        {ControlKind::Button, kAngleZero, "0", "", kRow | kOwner},
        {ControlKind::Button, kAngleSign, "+-", "", kRow | kOwner},
        {ControlKind::SpinEdit, kAngle, "", "rotation angle in degrees", kRow},
        {ControlKind::Button, kAngleEval, "A", "evaluate the expression", kRow},
        {ControlKind::Button, kAnglePick, "図面", "measure the angle in the drawing",
         kRow | kOwner},
        {ControlKind::CheckBox, kLine, "ラインを参照(&L)"},
    };
    edit::AddTransformRows(&t.controls, kKeep);
    return t;
  }();
  return kTemplate;
}

CRotate3DDlg::CRotate3DDlg() : ui::CCommandDialog(Template()) {
  place_at_cursor = 0;
  // This value matches none of the five buttons; the real axis arrives when ShowOptionDialog
  // copies the command's settings in.
  values.nRotateAxis = -1;
}

void CRotate3DDlg::OnInitDialog() {
  // The dialog object is used again for each showing, so a request to measure left from the last
  // one must be cleared or OK would start it again.
  angle_pick = group_pick = false;
  const draw::RealField angle[] = {{kAngle, values.IncrementR, draw::kAngleTemplates}};
  draw::SetUpRealFields(*this, angle);
  ui::SpinEditState& g = Spin(kGroupNo);
  g.SetValueType(ui::kSpinInteger);
  g.int_step = values.IncrementGroup;
  SetEnabled(kGroupFree, doc != nullptr);
  // The drag preview is always on; its box is never shown.
  SetVisible(kDrag, false);
  // The fields are filled last, after their types and steps are set up.
  UpdateData(false);
}

bool CRotate3DDlg::ExchangeData(bool save) {
  Rotate3DSettings& v = values;
  if (save) {
    // With no button checked the axis keeps its former value.
    for (int k = 0; k < 5; ++k)
      if (Checked(kAxisButtons[k])) v.nRotateAxis = k;
  } else {
    for (int k = 0; k < 5; ++k) SetChecked(kAxisButtons[k], v.nRotateAxis == k);
  }
  ExchangeCheck(save, kRotation, &v.Rotation);
  ExchangeCheck(save, kLine, &v.Line);
  ExchangeCheck(save, kGroupChange, &v.GroupChange);
  ExchangeCheck(save, kGroupCont, &v.GroupContinue);
  ExchangeCheck(save, kGroupEach, &v.GroupEach);
  ExchangeCheck(save, kKeep, &v.Keep);
  // A refused number ends the exchange after the check boxes have been stored, so values is
  // complete only when true is returned.
  if (!ExchangeDouble(save, kAngle, &v.RotationAngle)) return false;
  if (!ExchangeIntRange(save, kGroupNo, &v.GroupNo, 0, draw::kMaxGroup)) return false;
  if (save) {
    // The steps live in the spin fields and are fetched back so that the command can save them
    // with the other settings.
    v.IncrementR = Spin(kAngle).real_step;
    v.IncrementGroup = Spin(kGroupNo).int_step;
  }
  return true;
}

void CRotate3DDlg::OnCommand(int id) {
  static const draw::FieldButtons kAngleButtons[] = {
      {kAngle, 0, 0, kAngleZero, kAngleSign, kAngleEval}};
  if (draw::PressFieldButton(*this, id, kAngleButtons)) return;
  if (id == kGroupFree) return draw::TakeFreeGroup(*this, doc, kGroupRow, true);
  if (id == kAnglePick || id == kGroupPick) {
    bool& pick = id == kAnglePick ? angle_pick : group_pick;
    // Measuring needs the dialog closed, so the flag is set first and OK pressed. If a field is
    // refused the dialog stays open, and the flag is taken back; otherwise a later plain OK would
    // start the measurement.
    pick = true;
    PressButton(1);
    if (is_open()) pick = false;
  }
}

void CRotate3DDlg::OnControlChanged(int id) {
  for (int axis : kAxisButtons)
    if (id == axis && Checked(id))
      for (int other : kAxisButtons) SetChecked(other, other == id);
  // The typed angle and the reference lines exclude each other.
  if (id == kRotation && Checked(kRotation)) SetChecked(kLine, false);
  if (id == kLine && Checked(kLine)) SetChecked(kRotation, false);
  // From here on an edited field ticks the box it belongs to, which happens only while that option
  // is on.
  if (!draw::EditCheckOn()) return;
  if (id == kAngle) {
    SetChecked(kRotation, true);
    SetChecked(kLine, false);
  }
  if (id == kGroupNo || id == kGroupCont || id == kGroupEach) SetChecked(kGroupChange, true);
}

// ----- The command

CRotate3D::CRotate3D()
    : dialog_(std::make_unique<CRotate3DDlg>()),
      angle_dialog_(std::make_unique<edit::CRotateDlg>()) {}
CRotate3D::~CRotate3D() = default;

// Loads the settings, repairs them and then takes the shortest way in: the dialog, or without one
// the first step if something is selected already, or else a selection.
int CRotate3D::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  const std::vector<draw::SettingBinding> bindings = s_.Bindings();
  if (!draw::StartWithSettings(*this, view, document, mode, kSection, bindings)) return 0;
  s_.Clamp();
  view_ = view;
  doc_ = document;
  step_ = 0;
  angle_pick_ = group_pick_ = false;
  if (!no_dialog()) {
    RequestOptionDialog();
    return 1;
  }
  if (doc_->selected_count() > 0) {
    step_ = FirstStep();
    BeginStep();
  } else {
    RequestSelection();
  }
  return 1;
}

int CRotate3D::End() {
  // The preview and the selection are released while doc_ is still set. The pointers are cleared
  // last, so callers should return after End without touching the drawing.
  FreePreview();
  edit::ReleaseSelectionAtEnd(doc_);
  step_ = 0;
  angle_pick_ = group_pick_ = false;
  const int result = command::CCommand::End();
  view_ = nullptr;
  doc_ = nullptr;
  return result;
}

int CRotate3D::ShowOptionDialog() {
  // One entry serves two dialogs, told apart by step_. Two reference lines leave two possible
  // turns, and the first is preselected.
  if (step_ == 9) {
    edit::ReferenceLineTurns(Direction(line1_.a, line1_.b), Direction(line2_.a, line2_.b),
                             &angle_dialog_->candidates[0], &angle_dialog_->candidates[1]);
    angle_dialog_->index = 0;
    return draw::ShowCommandDialog(*this, *angle_dialog_) ? 1 : 0;
  }
  // The dialog works on a copy, so the other settings change only when it is accepted.
  dialog_->values = s_;
  dialog_->doc = doc_;
  return draw::ShowCommandDialog(*this, *dialog_) ? 1 : 0;
}

int CRotate3D::OptionDialogClosed(int result) {
  group_pending_ = 1;
  s_.IncrementR = dialog_->values.IncrementR;
  s_.IncrementGroup = dialog_->values.IncrementGroup;
  if (step_ == 9) {
    // Accepting applies the chosen angle at once; cancelling returns to the first reference line
    // and keeps the axis.
    if (result == 1) {
      s_.RotationAngle = angle_dialog_->candidates[angle_dialog_->index == 1 ? 1 : 0];
      ApplyAndFinish();
    } else {
      step_ = 7;
      BeginStep();
    }
    return 1;
  }
  if (result != 1) {
    End();
    return 0;
  }
  // Drag has no visible box in the dialog, so the command's own value is carried across the copy
  // of the whole set.
  const int drag = s_.Drag;
  s_ = dialog_->values;
  s_.Drag = drag;
  s_.Clamp();
  if (command::CommandApp* app = command::TheCommandApp()) {
    std::vector<draw::SettingBinding> bindings = s_.Bindings();
    draw::SaveSettings(*app, kSection, bindings);
  }
  // The measurement takes over the input. The member remembers what was asked for, and OnInputDone
  // stores the answer and opens the dialog again.
  if (dialog_->angle_pick) {
    angle_pick_ = true;
    draw::RequestMeasure(*this, draw::Measure::kSweepAngle);
    return 1;
  }
  if (dialog_->group_pick) {
    group_pick_ = true;
    draw::RequestMeasure(*this, draw::Measure::kFigure);
    return 1;
  }
  if (doc_ && doc_->selected_count() > 0) {
    step_ = FirstStep();
    BeginStep();
  } else {
    RequestSelection();
  }
  return 1;
}

void CRotate3D::OnInputDone(int result, command::CommandView* view) {
  if (result == 1 && angle_pick_) {
    double angle = 0;
    if (!MeasuredTurn3D(Entered(0), Entered(1), Entered(2), view ? view : view_, &angle))
      platform::ErrorBeep();  // three points in a line: no plane, angle 0
    s_.RotationAngle = angle;
    // The measured angle goes into the command's settings, from which the dialog is filled when it
    // reopens. Ticking Rotation makes it the angle that is applied.
    if (draw::EditCheckOn()) {
      s_.Rotation = 1;
      s_.Line = 0;
    }
  } else if (result == 1 && group_pick_) {
    // On false the flag stays set, so the next input is again taken as the pick of a group.
    if (!edit::TakePickedGroup(*this, view, &s_.GroupNo, &s_.GroupChange)) return;
  }
  angle_pick_ = group_pick_ = false;
  RequestOptionDialog();
}

int CRotate3D::OnSelectionDone(int result, command::CommandView* view) {
  if (view) view_ = view;
  // The drawing of the view that made the selection goes before the remembered one.
  document::COrvaneDoc* doc = view && view->Document() ? view->Document() : doc_;
  if (doc && doc->selected_count() > 0) {
    doc_ = doc;
    step_ = FirstStep();
    BeginStep();
    return 1;
  }
  // An empty selection either steps back or, for other results, is asked for again.
  if (result == 2)
    draw::BackFromFirstStep(*this, true);
  else
    RequestSelection();
  return 1;
}

int CRotate3D::OnUndo(int) {
  // The preview holds copies of the selection that an undo would not reach.
  return edit::RefuseUndoWhileHeld(step_ == 6);
}

void CRotate3D::BeginStep() {
  // Step 9 is a dialog and has no prompt; it would also index past the table, whose entries must
  // stay in the order of the steps.
  if (step_ > 8) return;
  static constexpr int kPrompts[9] = {kPromptCentre, kPromptAxis1, kPromptAxis2,
                                      kPromptRef1,   kPromptRef2,  kPromptRef3,
                                      kPromptRef4,   kPromptLine1, kPromptLine2};
  const bool plan = !view_ || view_->IsPlan();
  draw::StepRow row;
  row.only_this_document = true;
  row.prompt = kPrompts[step_];
  row.input_kind = command::kKindPoint3D;
  // The band starts at the point that the asked one pairs with. Steps that open a new pair have no
  // such point and show none.
  Point3d band_from;
  bool band = true;
  switch (step_) {
    case 2: band_from = axis_start_; break;
    case 4: band_from = ref_[0]; break;
    case 6: band_from = ref_[2]; break;
    case 7:
    case 8:
      // Lines are picked where they are seen.
      row.input_kind = plan ? command::kKindSelect : 14;
      row.snap = 0;
      // By step 8 this is the midpoint of the first line, stored by OnPoint. At step 7 it may
      // still hold an older point, so no band is drawn.
      band_from = ref_[0];
      band = step_ == 8;
      break;
    default: band = false; break;
  }
  if (band) {
    row.shape = command::kShapeLine3D;
    row.anchor = {band_from.x, band_from.y};
    row.anchor3d = band_from;
  }
  if (step_ == 6 && s_.Drag) {
    // A refused point posts this step again, and the copy then starts anew from the unturned
    // selection.
    BuildPreview();
    if (preview_count_ > 0) {
      row.preview = preview_.data();
      row.preview_count = preview_count_;
    }
  }
  draw::PostStep(*this, &request_, row, doc_);
}

void CRotate3D::FreePreview() {
  // The count goes to zero with the buffer, since UpdateRubberBand takes it as the sign that there
  // is something to turn.
  preview_.Release();
  preview_count_ = 0;
}

void CRotate3D::BuildPreview() {
  FreePreview();
  // A fresh copy lies where the selection lies, so the angle already applied to it is zero.
  preview_angle_ = 0;
  if (!doc_) return;
  const int n = doc_->CountSelectedRecords();
  // Without memory for it the turn goes on without a preview.
  if (!edit::AllocRecordBuffer(&preview_, n + kPreviewSpare)) return;
  preview_count_ = doc_->CopySelectedRecords(preview_.data(), n + kPreviewSpare - 2);
  preview_.set_count(preview_count_);
}

// Describes the turn for the chosen axis. A free axis passes through its own first point, the
// others through the centre.
SpaceTurn CRotate3D::Turn(double angle) const {
  SpaceTurn t;
  t.angle = angle;
  t.base = centre_;
  switch (s_.nRotateAxis) {
    case kRotateX: t.axis = TurnAxis::kX; break;
    case kRotateY: t.axis = TurnAxis::kY; break;
    case kRotateFree:
      t.axis = TurnAxis::kFree;
      t.base = axis_start_;
      t.direction = Minus(axis_end_, axis_start_);
      break;
    case kRotateWorkPlane:
      t.axis = TurnAxis::kWorkPlaneNormal;
      t.direction = WorkPlaneNormal(view_);
      break;
    default: t.axis = TurnAxis::kZ; break;
  }
  return t;
}

double CRotate3D::Direction(Point3d p, Point3d q) const {
  return RotateDirectionAngle(s_.nRotateAxis, p, q, Minus(axis_end_, axis_start_), view_);
}

void CRotate3D::UpdateRubberBand() {
  if (step_ != 6 || preview_count_ == 0) return;
  ref_[3] = request_.world;
  // With the reference at 10 degrees and the cursor at 40 the copy turns by 30; when the cursor
  // moves on to 55 the angle is 45 and the copy turns by the missing 15. Rounding that adds up
  // here stays in the preview, as the final turn uses the whole angle at once.
  const double a = Direction(ref_[2], ref_[3]) - Direction(ref_[0], ref_[1]);
  // Turned by the change only: the copy is never rebuilt while the step lasts.
  TurnRecords(preview_.data(), preview_count_, Turn(a - preview_angle_));
  preview_angle_ = a;
}

// The step is not changed, so the same point is asked for again.
void CRotate3D::Refuse(int message) {
  if (message)
    platform::ShowMessage(message, platform::kMbOk);
  else
    platform::ErrorBeep();
  BeginStep();
}

void CRotate3D::AfterAxis() {
  // A typed angle goes before the references and needs no more points.
  if (s_.Rotation) return ApplyAndFinish();
  step_ = s_.Line ? 7 : 3;
  BeginStep();
}

void CRotate3D::OnPoint(command::CommandView* view) {
  const command::InputRequest& r = request_;
  if (draw::StepsBack(r)) {
    switch (step_) {
      case 0:
      case 1:
        if (edit::KeepSelOn()) {
          draw::BackFromFirstStep(*this, true);
        } else {
          // Stepping back from the first step gives up the selection and asks for a new one,
          // unless selections are to be kept.
          edit::DropSelection(doc_);
          step_ = 0;
          RequestSelection();
        }
        return;
      case 6: FreePreview(); step_ = 5; break;
      // These two steps follow the axis directly, so counting down would go wrong: 7 would land
      // among the reference points, and 3 on the second axis point even for an axis that asks for
      // none.
      case 3:
      case 7: step_ = FirstStep(); break;
      default: --step_; break;
    }
    BeginStep();
    return;
  }
  if (r.button != 1) {
    BeginStep();
    return;
  }
  if (!doc_ || doc_->selected_count() <= 0) {
    // Nothing left to turn (an undo took the selection away).
    FreePreview();
    step_ = 0;
    draw::DialogOrEnd(*this);
    return;
  }
  const Point3d p = r.world;
  switch (step_) {
    case 0:
      centre_ = p;
      return AfterAxis();
    case 1:
      axis_start_ = centre_ = p;
      step_ = 2;
      break;
    case 2:
      // Two equal points give no direction for the axis; the same holds for both reference pairs
      // below.
      if (Same(p, axis_start_)) return Refuse(kMessageSameAxis);
      axis_end_ = p;
      return AfterAxis();
    case 3:
      ref_[0] = p;
      step_ = 4;
      break;
    case 4:
      if (Same(p, ref_[0])) return Refuse(kMessageSameRef12);
      ref_[1] = p;
      step_ = 5;
      break;
    case 5:
      ref_[2] = p;
      step_ = 6;
      break;
    case 6:
      if (Same(p, ref_[2])) return Refuse(kMessageSameRef34);
      FreePreview();
      ref_[3] = p;
      // Not brought into a range: the difference of the two directions.
      s_.RotationAngle = Direction(ref_[2], ref_[3]) - Direction(ref_[0], ref_[1]);
      return ApplyAndFinish();
    case 7:
    case 8: {
      ReferenceLine3D& line = step_ == 7 ? line1_ : line2_;
      if (!PickReferenceLine3D(view ? view : view_, edit::PlanOrViewPoint(view ? view : view_, r),
                               &line))
        return Refuse(0);
      if (step_ == 7) {
        // The midpoint serves as the start of the band for the second line; the angle itself comes
        // from the ends of the lines.
        ref_[0] = line.mid();
        step_ = 8;
        break;
      }
      // The step must be set before the request, because ShowOptionDialog chooses its dialog by
      // it.
      step_ = 9;
      RequestOptionDialog();
      return;
    }
    default: break;
  }
  BeginStep();
}

// Failure ends the command with a message. After success the command ends or goes on to another
// selection, as KeepOrNextSelection decides.
void CRotate3D::ApplyAndFinish() {
  if (!ApplyRotation()) {
    EndWithMessage(kMessageFull);
    return;
  }
  step_ = 0;
  if (edit::KeepOrNextSelection(*this, doc_)) End();
}

bool CRotate3D::ApplyRotation() {
  document::COrvaneDoc* doc = doc_;
  if (!doc || !std::isfinite(s_.RotationAngle)) return false;
  edit::SelectionEditOptions options{s_.Keep != 0, s_.group()};
  const int first = edit::BeginSelectionEdit(doc, &options, &group_pending_);
  // The edit may settle on another group number, which is taken back into the settings.
  s_.GroupNo = options.group.number;
  if (first < 0) {
    edit::RedrawSelection(doc, true);
    return false;
  }
  // The turn starts at the record where the edit begins; earlier records are left alone.
  TurnSelection(*doc, Turn(s_.RotationAngle), first);
  doc->NoteRecordsChanged();
  doc->SetModifiedFlag(true);
  // The walk only notes whether a selected block reference is present; the rebuilding waits until
  // it is over, since it can change the records being walked.
  bool blocks = false;
  for (geometry::PrimitiveSpan p :
       geometry::WalkLivePrimitives(doc->records(), doc->used_count(), first)) {
    const PrimitiveRecord& rec = doc->records()[p.index];
    if ((rec.flag() & geometry::kFlagSelected) && rec.type() == geometry::OBJ_BLOCK) blocks = true;
  }
  if (blocks) {
    // Turned block references get their packages built anew.
    doc->RegenerateBlockReferences(first);
    doc->Compact();
    doc->CountSelected();
  }
  return true;
}

}  // namespace commands::model3d
