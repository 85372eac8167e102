/*
 * Turns the selection about a picked centre by a typed angle, by two reference points, or by the
 * angle between two reference lines. step_ drives it all: 0 asks for the centre, 1 and 2 for the
 * points, 3 and 4 for the lines, and 5 offers the two possible turns in a dialog. BeginStep posts
 * the request for the current step, and OnPoint takes the answer and moves on. Each way ends in
 * ApplyAndFinish, which tries the turn before ApplyRotation edits the drawing.
 */
#include "commands/edit/rotate_command.h"

#include <cmath>

#include "command/command_app.h"
#include "command/command_picks.h"
#include "command/command_view.h"
#include "command/drawing_pixel.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/edit_kit.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/format_double.h"
#include "geometry/intersections.h"
#include "geometry/record_walk.h"
#include "geometry/record_transform.h"
#include "platform/numbers.h"
#include "platform/user_services.h"
#include "ui/spin.h"

namespace commands::edit {

namespace {

namespace f = geometry::fields;

constexpr int kMaxGroup = draw::kMaxGroup;

const draw::GroupRowIds kGroupRow{CRotateOptionDlg::kGroupChange, CRotateOptionDlg::kGroupNo,
                                  CRotateOptionDlg::kGroupFree, CRotateOptionDlg::kGroupPick,
                                  CRotateOptionDlg::kGroupCont};

// In degrees, from the first end to the second. Swapping the ends changes it by half a turn, which
// is why ReferenceLineTurns offers two results.
double Direction(const command::Point2d ends[2]) {
  return geometry::CalcAngleDeg(ends[1].x - ends[0].x, ends[1].y - ends[0].y);
}

}  // namespace

// The pointers lead into this object, so the bindings must not outlive it. Drag, which the dialog
// also exchanges, is not among them.
std::vector<draw::SettingBinding> RotateSettings::Bindings() {
  return {
      {"Rotation", &Rotation, 0},           {"Line", &Line, 0},
      {"Keep", &Keep, 0},                   {"RotationAngle", &RotationAngle, 0},
      {"IncrementR", &IncrementR, 1.0},     {"GroupNo", &GroupNo, 1},
      {"GroupChange", &GroupChange, 0},     {"GroupContinue", &GroupContinue, 0},
      {"GroupEach", &GroupEach, 0},         {"IncrementGroup", &IncrementGroup, 1},
      {"bFDAngle2Point", &bFDAngle2Point, 0},
  };
}

// Lines have no direction, so two turns bring one parallel to the other. The first is brought into
// 0..180 and the second is half a turn less. Directions 30 and 75 give 45 and -135; 170 and 10
// give -160, raised to 20, and then -160. Equal directions give 0 and -180.
void ReferenceLineTurns(double a1, double a2, double* first, double* second) {
  double d = a2 - a1;
  while (d < 0) d += 180.0;
  while (d > 180) d -= 180.0;
  *first = d;
  *second = d - 180.0;
}

// ----- Dialog 107

const ui::DialogTemplate& CRotateOptionDlg::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    constexpr unsigned kRow = ui::kControlSameRow;
    constexpr unsigned kOwner = ui::kControlOwnerDrawn;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "回転";
    t.controls = {
        {ControlKind::CheckBox, kRotation, "回転角(&A)"},
        {ControlKind::SpinEdit, kAngle, "", "rotation angle in degrees", kRow},
        {ControlKind::Button, kAngleEval, "A", "evaluate the expression", kRow},
        {ControlKind::Button, kAnglePick, "図面", "measure the angle in the drawing",
         kRow | kOwner},
        {ControlKind::Button, kAngleZero, "0", "", kRow},
        {ControlKind::Button, kAngleSign, "+-", "", kRow},
        {ControlKind::CheckBox, kLine, "ラインを参照(&L)"},
    };
    // The rows shared by the transform dialogs are appended below the command's own, starting with
    // kKeep.
    AddTransformRows(&t.controls, kKeep);
    return t;
  }();
  return kTemplate;
}

CRotateOptionDlg::CRotateOptionDlg() : ui::CCommandDialog(Template()) { place_at_cursor = 0; }

// The pick flags are cleared for each opening, so an earlier pick cannot be taken for a new one.
// Value types and steps are set before UpdateData fills the fields.
void CRotateOptionDlg::OnInitDialog() {
  angle_pick = group_pick = false;
  const draw::RealField angle[] = {{kAngle, values.IncrementR, draw::kAngleTemplates}};
  draw::SetUpRealFields(*this, angle);
  ui::SpinEditState& g = Spin(kGroupNo);
  g.SetValueType(ui::kSpinInteger);
  g.int_step = values.IncrementGroup;
  SetEnabled(kGroupFree, doc != nullptr);
  UpdateData(false);
}

// Returns false when the angle cannot be read or the group lies outside 0..kMaxGroup. The check
// boxes are already in `values` by then, but the command takes `values` over only after OK.
bool CRotateOptionDlg::ExchangeData(bool save) {
  RotateSettings& v = values;
  ExchangeCheck(save, kRotation, &v.Rotation);
  ExchangeCheck(save, kLine, &v.Line);
  ExchangeCheck(save, kGroupChange, &v.GroupChange);
  ExchangeCheck(save, kGroupCont, &v.GroupContinue);
  ExchangeCheck(save, kGroupEach, &v.GroupEach);
  ExchangeCheck(save, kKeep, &v.Keep);
  ExchangeCheck(save, kDrag, &v.Drag);
  if (!ExchangeDouble(save, kAngle, &v.RotationAngle)) return false;
  if (!ExchangeIntRange(save, kGroupNo, &v.GroupNo, 0, kMaxGroup)) return false;
  if (save) {
    // The step sizes belong to the spin fields, so they are read back separately from the numbers.
    v.IncrementR = Spin(kAngle).real_step;
    v.IncrementGroup = Spin(kGroupNo).int_step;
  }
  return true;
}

void CRotateOptionDlg::OnCommand(int id) {
  static const draw::FieldButtons kAngleButtons[] = {
      {kAngle, 0, 0, kAngleZero, kAngleSign, kAngleEval}};
  if (draw::PressFieldButton(*this, id, kAngleButtons)) return;
  if (id == kGroupFree) return draw::TakeFreeGroup(*this, doc, kGroupRow, true);
  if (id == kAnglePick || id == kGroupPick) {
    // The flag is set before OK is pressed, as the command reads it when the dialog closes. If the
    // dialog is still open afterwards, OK was refused and the flag is withdrawn.
    bool& pick = id == kAnglePick ? angle_pick : group_pick;
    pick = true;
    PressButton(1);
    if (is_open()) pick = false;
  }
}

// Both boxes may be off: the command then asks for two reference points. Only with the edit check
// setting on does changing a field also tick the box it belongs to.
void CRotateOptionDlg::OnControlChanged(int id) {
  // Rotation by the typed angle and by reference lines exclude each other.
  if (id == kRotation && Checked(kRotation)) SetChecked(kLine, false);
  if (id == kLine && Checked(kLine)) SetChecked(kRotation, false);
  if (!draw::EditCheckOn()) return;
  if (id == kAngle) {
    SetChecked(kRotation, true);
    SetChecked(kLine, false);
  }
  if (id == kGroupNo || id == kGroupCont || id == kGroupEach) SetChecked(kGroupChange, true);
}

// ----- Dialog 315

const ui::DialogTemplate& CRotateDlg::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "回転角度";
    t.controls = {
        {ControlKind::Radio, kFirst, "", "the first turn"},
        {ControlKind::Radio, kSecond, "", "the second turn"},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
    };
    return t;
  }();
  return kTemplate;
}

CRotateDlg::CRotateDlg() : ui::CCommandDialog(Template()) { place_at_cursor = 0; }

// `candidates` must be filled before the dialog opens, as ShowOptionDialog does at step 5.
void CRotateDlg::OnInitDialog() {
  // Trailing zeros go; a whole number keeps its point ("90.").
  SetText(kFirst, geometry::FormatDoubleString(candidates[0], -2));
  SetText(kSecond, geometry::FormatDoubleString(candidates[1], -2));
  UpdateData(false);
}

// `index` becomes 1 only for the second button; anything else counts as the first turn.
bool CRotateDlg::ExchangeData(bool save) {
  if (save) {
    index = Checked(kSecond) ? 1 : 0;
  } else {
    SetChecked(kFirst, index != 1);
    SetChecked(kSecond, index == 1);
  }
  return true;
}

// ----- The command

CRotate::CRotate()
    : dialog_(std::make_unique<CRotateOptionDlg>()),
      angle_dialog_(std::make_unique<CRotateDlg>()) {}
CRotate::~CRotate() = default;

// The steps start at 0 with no pick pending. Without the dialog, the loaded settings are used as
// they are.
int CRotate::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  const std::vector<draw::SettingBinding> bindings = s_.Bindings();
  if (!draw::StartWithSettings(*this, view, document, mode, "Rotate", bindings)) return 0;
  view_ = view;
  doc_ = document;
  step_ = 0;
  angle_pick_ = group_pick_ = false;
  if (!no_dialog()) {
    RequestOptionDialog();
    return 1;
  }
  AfterSelection();
  return 1;
}

// BeginStep posts whatever step_ says, so step_ must be 0 for the centre to be asked first.
void CRotate::AfterSelection() {
  if (doc_ && doc_->selected_count() > 0)
    BeginStep();
  else
    RequestSelection();
}

// The preview and the selection are let go while doc_ is still set; the pointers are cleared only
// after the base class has ended the command.
int CRotate::End() {
  drag_.Free();
  ReleaseSelectionAtEnd(doc_);
  step_ = 0;
  angle_pick_ = group_pick_ = false;
  const int result = command::CCommand::End();
  view_ = nullptr;
  doc_ = nullptr;
  return result;
}

// One call serves both dialogs: step 5 shows the two turns between the reference lines, any other
// step the options. The first turn is preselected each time.
int CRotate::ShowOptionDialog() {
  if (step_ == 5) {
    ReferenceLineTurns(Direction(line1_), Direction(line2_), &angle_dialog_->candidates[0],
                       &angle_dialog_->candidates[1]);
    angle_dialog_->index = 0;
    return draw::ShowCommandDialog(*this, *angle_dialog_) ? 1 : 0;
  }
  dialog_->values = s_;
  dialog_->doc = doc_;
  return draw::ShowCommandDialog(*this, *dialog_) ? 1 : 0;
}

int CRotate::OptionDialogClosed(int result) {
  first_group_change_ = 1;
  s_.IncrementR = dialog_->values.IncrementR;
  s_.IncrementGroup = dialog_->values.IncrementGroup;
  if (step_ == 5) {
    if (result == 1) {
      s_.RotationAngle = angle_dialog_->candidates[angle_dialog_->index == 1 ? 1 : 0];
      ApplyAndFinish();
    } else {
      // Cancelling the choice of turns goes back to the first reference line; the centre stays.
      step_ = 3;
      BeginStep();
    }
    return 1;
  }
  if (result != 1) {
    End();
    return 0;
  }
  s_ = dialog_->values;
  if (command::CommandApp* app = command::TheCommandApp()) {
    std::vector<draw::SettingBinding> bindings = s_.Bindings();
    draw::SaveSettings(*app, "Rotate", bindings);
  }
  // The other settings are already in s_ here, so the dialog comes back with them once OnInputDone
  // has the measured value.
  if (dialog_->angle_pick) {
    angle_pick_ = true;
    draw::RequestMeasure(*this, s_.bFDAngle2Point ? draw::Measure::kDirectionAngle
                                                  : draw::Measure::kSweepAngle);
    return 1;
  }
  if (dialog_->group_pick) {
    group_pick_ = true;
    draw::RequestMeasure(*this, draw::Measure::kFigure);
    return 1;
  }
  AfterSelection();
  return 1;
}

// Receives the result of a measurement started from the dialog. Any result but 1 leaves the
// settings as they were; the dialog then opens again.
void CRotate::OnInputDone(int result, command::CommandView* view) {
  if (result == 1 && angle_pick_) {
    // Two points: the direction from the first to the second, as seen in
    // the drawing; three: the turn about the first, in -180..180.
    s_.RotationAngle = MeasuredAngle(s_.bFDAngle2Point != 0, nullptr);
    // A measured angle counts like a typed one: it selects rotation by angle and switches the
    // reference lines off.
    if (draw::EditCheckOn()) {
      s_.Rotation = 1;
      s_.Line = 0;
    }
  } else if (result == 1 && group_pick_) {
    // On false the group pick stays pending and the dialog is not reopened yet.
    if (!TakePickedGroup(*this, view, &s_.GroupNo, &s_.GroupChange)) return;
  }
  angle_pick_ = group_pick_ = false;
  RequestOptionDialog();
}

// A selection leads straight to the current step. With nothing selected, result 2 steps back out
// of the command's first step and others ask again.
int CRotate::OnSelectionDone(int result, command::CommandView* view) {
  document::COrvaneDoc* doc = view && view->Document() ? view->Document() : doc_;
  if (doc && doc->selected_count() > 0) {
    if (view) view_ = view;
    doc_ = doc;
    BeginStep();
    return 1;
  }
  if (result == 2)
    draw::BackFromFirstStep(*this, true);
  else
    RequestSelection();
  return 1;
}

int CRotate::OnUndo(int) {
  // The preview holds copies of the selection that an undo would not reach.
  return RefuseUndoWhileHeld(step_ == 2);
}

void CRotate::BeginStep() {
  // The table covers steps 0 to 4. Step 5 belongs to the dialog, so OptionDialogClosed and
  // ApplyAndFinish set 3 before they ask again.
  static constexpr int kPrompts[5] = {kPromptCentre, kPromptFirst, kPromptSecond, kPromptLine1,
                                      kPromptLine2};
  // The preview is built anew whenever step 2 is asked, and its angle starts at 0 with it, because
  // the fresh copy is not turned yet.
  if (step_ == 2 && s_.Drag && doc_) {
    drag_.Build(*doc_, nullptr, centre_, 1.0);
    preview_angle_ = 0;
  }
  const draw::StepRow row = TransformStepRow(step_, kPrompts, centre_, ref1_, &drag_);
  draw::PostStep(*this, &request_, row, doc_);
}

// The angle is that of the cursor about the centre, less that of the first reference point. If the
// copy stands at 30 and the cursor now gives 50, it is turned by 20 more.
void CRotate::UpdateRubberBand() {
  if (drag_.empty() || step_ != 2) return;
  ref2_ = {request_.world.x, request_.world.y};
  const double a = geometry::CalcAngleDeg(ref2_.x - centre_.x, ref2_.y - centre_.y) -
                   geometry::CalcAngleDeg(ref1_.x - centre_.x, ref1_.y - centre_.y);
  // Turned by the change only: the copy is never rebuilt while the step lasts.
  TurnRun(drag_.data(), drag_.count(), centre_, a - preview_angle_);
  preview_angle_ = a;
}

// On false `ends` is untouched, so an earlier line is not half overwritten. The ends are copied
// out, so later changes to the records do not affect them.
bool CRotate::PickReferenceLine(command::CommandView* view, command::Point2d p,
                                command::Point2d ends[2]) {
  command::CommandPicks* picks = view ? view->Picks() : nullptr;
  document::COrvaneDoc* doc = view && view->Document() ? view->Document() : doc_;
  if (!picks || !doc) return false;
  command::CommandPicks::Filter filter;
  filter.typeMask = view::pick::kPickLine;
  // The pick works on the point as the view shows it, so the drawing point is converted first.
  const command::Point2d shown = command::ShownPointOfDrawing(*view, p);
  filter.x = shown.x;
  filter.y = shown.y;
  // Line members of packages and polylines count as lines of their own.
  filter.expandMask = view::pick::kExpandPackage | view::pick::kExpandPolyline;
  const int index = picks->PickEntityEx(filter);
  // Guards the record access below against an index outside the used records.
  if (index < 0 || index >= doc->used_count()) return false;
  const geometry::PrimitiveRecord* r = doc->records() + index;
  if (r->type() != geometry::OBJ_LINE) return false;
  ends[0] = {Get(r, f::line::x1), Get(r, f::line::y1)};
  ends[1] = {Get(r, f::line::x2), Get(r, f::line::y2)};
  return true;
}

// Going back is looked at first, then any button but the left repeats the step. Only after that is
// the point used, and only while something is still selected.
void CRotate::OnPoint(command::CommandView* view) {
  const command::InputRequest& r = request_;
  if (draw::StepsBack(r)) {
    if (StepBackInTransform(*this, doc_, &step_, &drag_)) BeginStep();
    return;
  }
  if (r.button != 1) {
    BeginStep();
    return;
  }
  if (!doc_ || doc_->selected_count() == 0) {
    // Nothing left to turn (an undo took the selection away).
    if (no_dialog()) {
      End();
    } else {
      step_ = 0;
      RequestOptionDialog();
    }
    return;
  }
  const command::Point2d p{r.world.x, r.world.y};
  switch (step_) {
    case 0:
      centre_ = p;
      // With a typed angle the centre is all that is needed, so the turn is applied at once.
      if (s_.Rotation) return ApplyAndFinish();
      step_ = s_.Line ? 3 : 1;
      BeginStep();
      return;
    case 1:
      ref1_ = p;
      step_ = 2;
      BeginStep();
      return;
    case 2:
      // The preview goes before the real selection is turned. step_ stays 2, so a refused turn
      // asks for this point again and BeginStep rebuilds the preview.
      drag_.Free();
      ref2_ = p;
      // The difference is not brought into a range: directions 350 and 10 give -340, which leaves
      // the figures where 20 would.
      s_.RotationAngle = geometry::CalcAngleDeg(ref2_.x - centre_.x, ref2_.y - centre_.y) -
                         geometry::CalcAngleDeg(ref1_.x - centre_.x, ref1_.y - centre_.y);
      return ApplyAndFinish();
    case 3:
    case 4: {
      command::Point2d* ends = step_ == 3 ? line1_ : line2_;
      // A miss beeps and asks for the same line again; step_ does not move.
      if (!PickReferenceLine(view, p, ends)) {
        platform::ErrorBeep();
        BeginStep();
        return;
      }
      if (step_ == 3) {
        // The band of the second pick starts at the foot on the first line.
        ref1_ = p;
        // With a first line from (0, 0) to (10, 0), a pick at (4, 1) puts the foot at (4, 0).
        geometry::CalcPerpendicularFoot(p.x, p.y, ends[0].x, ends[0].y, ends[1].x, ends[1].y,
                                        &ref1_.x, &ref1_.y);
        step_ = 4;
        BeginStep();
        return;
      }
      ref2_ = p;
      step_ = 5;
      RequestOptionDialog();
      return;
    }
    default:
      BeginStep();
      return;
  }
}

// Common end of all three ways; s_.RotationAngle and centre_ must be set before. The check runs
// the same TurnRun that the preview uses.
void CRotate::ApplyAndFinish() {
  // About a centre so far off that a figure would lose itself (a short
  // line's ends rounding into one point, a coordinate past the largest
  // number), which the save would drop: nothing turns, and the step that
  // gave the turn is asked again (the first reference line after the
  // lines' dialog).
  if (doc_ && !SelectionKeepsItsFigures(*doc_, [this](geometry::PrimitiveRecord* run, int count) {
        TurnRun(run, count, centre_, s_.RotationAngle);
      })) {
    platform::ErrorBeep();
    drag_.Free();
    // The other ways keep their step: a typed angle asks for the centre again at 0, and the
    // reference points ask for the second one at 2.
    if (step_ == 5) step_ = 3;
    BeginStep();
    return;
  }
  if (!ApplyRotation()) {
    EndWithMessage(kMessageFull);
    return;
  }
  // Back to 0 so that a next selection begins with its centre. A true result from
  // KeepOrNextSelection ends the command.
  step_ = 0;
  if (KeepOrNextSelection(*this, doc_)) End();
}

// Returns false without a document or when the edit could not begin; the caller then ends with a
// message.
bool CRotate::ApplyRotation() {
  document::COrvaneDoc* doc = doc_;
  if (!doc) return false;
  SelectionEditOptions edit{s_.Keep != 0, s_.group()};
  const int first = BeginSelectionEdit(doc, &edit, &first_group_change_);
  // The edit may have changed the group number, so it is taken back into the settings for the next
  // turn, even when the edit failed.
  s_.GroupNo = edit.group.number;
  if (first < 0) {
    // Nothing has been turned at this point; the selection is only drawn again.
    RedrawSelection(doc, true);
    return false;
  }
  // Must follow BeginSelectionEdit, which prepares the selection according to Keep and the group
  // options. The document is told of the changed records only once they are turned.
  TurnSelection(doc, centre_, s_.RotationAngle, 0);
  doc->NoteRecordsChanged();
  doc->SetModifiedFlag(true);
  return true;
}

}  // namespace commands::edit
