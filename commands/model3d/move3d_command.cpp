/*
 * Moves the selection in space, with an optional turn, either by typed offsets or from a base
 * point to a target point. The dialog edits a copy of the settings, and after it closes the
 * command asks for a selection, measures a value in the drawing, moves at once or starts the two
 * point steps. In the point steps step_ is 0 for the base and 1 for the target, where a preview
 * copy follows the cursor. The target may lie in another drawing, in which case the records are
 * appended there, rescaled and deleted from the source. Both ways test the result first and leave
 * the drawing alone if a figure would be lost.
 */
#include "commands/model3d/move3d_command.h"

#include <cmath>

#include "command/command_app.h"
#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/copy_fixups.h"
#include "commands/edit/drag_kit.h"
#include "commands/edit/edit_kit.h"
#include "commands/model3d/solid_kit.h"
#include "document/orvane_doc.h"
#include "geometry/record_transform.h"
#include "platform/user_services.h"
#include "ui/spin.h"

namespace commands::model3d {

using command::Point3d;

namespace {
constexpr char kSection[] = "Move3D";
}  // namespace

// The bindings point into this object, so it must outlive the vector and stay at its address while
// settings are loaded or saved.
std::vector<draw::SettingBinding> Move3DSettings::Bindings() {
  return {
      {"bDrag", &bDrag, 1},           {"Offset", &Offset, 0},
      {"OffsetX", &OffsetX, 0},       {"OffsetY", &OffsetY, 0},
      {"OffsetZ", &OffsetZ, 0},       {"bXCheck", &bXCheck, 1},
      {"bYCheck", &bYCheck, 1},       {"bZCheck", &bZCheck, 1},
      {"nAxis", &nAxis, 2},           {"Rotation", &Rotation, 0},
      {"RotationAngle", &RotationAngle, 0},
      {"IncrementX", &IncrementX, 1}, {"IncrementY", &IncrementY, 1},
      {"IncrementZ", &IncrementZ, 1}, {"IncrementR", &IncrementR, 1},
  };
}

// Turn casts nAxis straight to TurnAxis and relies on the range 0 to 4 kept here. Infinite or NaN
// amounts from the stored settings become 0.
void Move3DSettings::Clamp() {
  if (nAxis < 0 || nAxis > 4) nAxis = 2;
  for (double* v : {&OffsetX, &OffsetY, &OffsetZ, &RotationAngle})
    if (!std::isfinite(*v)) *v = 0;
}

// ----- Dialog 30806

const ui::DialogTemplate& CMove3DDlg::Template() {
  // Built at the first call and shared by later ones, so the reference stays valid for the life of
  // the program.
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    constexpr unsigned kRow = ui::kControlSameRow;
    constexpr unsigned kOwner = ui::kControlOwnerDrawn;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "移動(３D)";
    t.controls = {{ControlKind::CheckBox, kOffset, "移動量(&M)"}};
    // The three axes share one layout; a table keeps their rows alike, and each entry gives the
    // identifiers for one row.
    const struct {
      int check, copy, zero, sign, field, eval, pick;
      const char *caption, *role, *pick_role;
    } rows[] = {
        {kXCheck, kXCopy, kXZero, kXSign, kOffsetX, kXEval, kXPick, "&X", "X offset",
         "measure the X offset"},
        {kYCheck, kYCopy, kYZero, kYSign, kOffsetY, kYEval, kYPick, "&Y", "Y offset",
         "measure the Y offset"},
        {kZCheck, kZCopy, kZZero, kZSign, kOffsetZ, kZEval, kZPick, "&Z", "Z offset",
         "measure the Z offset"},
    };
    for (const auto& r : rows) {
      // A control marked kRow continues the row of the one before it, so the order here is the
      // layout.
      const ui::ControlDecl row[] = {
          {ControlKind::CheckBox, r.check, r.caption},
          {ControlKind::Button, r.copy, "=", "", kRow},
          {ControlKind::Button, r.zero, "0", "", kRow},
          {ControlKind::Button, r.sign, "+-", "", kRow},
          {ControlKind::SpinEdit, r.field, "", r.role, kRow},
          {ControlKind::Button, r.eval, "A", "", kRow},
          {ControlKind::Button, r.pick, "図面", r.pick_role, kRow | kOwner},
      };
      t.controls.insert(t.controls.end(), std::begin(row), std::end(row));
    }
    const ui::ControlDecl rest[] = {
        {ControlKind::CheckBox, kRotation, "回転角(&K)"},
        {ControlKind::ComboBox, kAxis, "", "rotation axis", kRow},
        {ControlKind::Button, kAngleZero, "0", "", kRow},
        {ControlKind::Button, kAngleSign, "+-", "", kRow},
        {ControlKind::SpinEdit, kAngle, "", "angle", kRow},
        {ControlKind::Button, kAngleEval, "A", "", kRow},
        {ControlKind::Button, kAnglePick, "図面", "measure the angle", kRow | kOwner},
        {ControlKind::CheckBox, kDrag, "ドラッギング(&D)"},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ", "", kRow},
    };
    t.controls.insert(t.controls.end(), std::begin(rest), std::end(rest));
    return t;
  }();
  return kTemplate;
}

CMove3DDlg::CMove3DDlg() : ui::CCommandDialog(Template()) { place_at_cursor = 0; }

void CMove3DDlg::OnInitDialog() {
  // The same dialog object is shown again and again; a pick left from the last time would send the
  // next OK back to measuring.
  pick = Move3DPick::kNone;
  const draw::RealField fields[] = {{kOffsetX, values.IncrementX, draw::kLengthTemplates},
                                    {kOffsetY, values.IncrementY, draw::kLengthTemplates},
                                    {kOffsetZ, values.IncrementZ, draw::kLengthTemplates},
                                    {kAngle, values.IncrementR, draw::kAngleTemplates}};
  draw::SetUpRealFields(*this, fields);
  SetItems(kAxis, {"X軸", "Ｙ軸", "Ｚ軸", "作業平面"});
  // Comes last, because the axis can be chosen in the list only once its entries are there.
  UpdateData(false);
}

// Carries values between controls and settings, in the direction given by save. The first number
// that can't be read stops it with false; by then the check boxes are already stored, but the axis
// and the increments are not. The increments are read back because the user can change the step of
// a spin field.
bool CMove3DDlg::ExchangeData(bool save) {
  Move3DSettings& v = values;
  ExchangeCheck(save, kOffset, &v.Offset);
  ExchangeCheck(save, kXCheck, &v.bXCheck);
  ExchangeCheck(save, kYCheck, &v.bYCheck);
  ExchangeCheck(save, kZCheck, &v.bZCheck);
  ExchangeCheck(save, kRotation, &v.Rotation);
  ExchangeCheck(save, kDrag, &v.bDrag);
  if (!ExchangeDouble(save, kOffsetX, &v.OffsetX)) return false;
  if (!ExchangeDouble(save, kOffsetY, &v.OffsetY)) return false;
  if (!ExchangeDouble(save, kOffsetZ, &v.OffsetZ)) return false;
  if (!ExchangeDouble(save, kAngle, &v.RotationAngle)) return false;
  if (save) {
    // The free axis has no entry in the list; it stays while the list
    // shows nothing chosen.
    const int axis = Selection(kAxis);
    if (axis >= 0 && axis <= 3) v.nAxis = axis;
    v.IncrementX = Spin(kOffsetX).real_step;
    v.IncrementY = Spin(kOffsetY).real_step;
    v.IncrementZ = Spin(kOffsetZ).real_step;
    v.IncrementR = Spin(kAngle).real_step;
  } else {
    // The free axis, 4, shows as no choice. Saving without a choice then leaves nAxis at 4.
    SetSelection(kAxis, v.nAxis >= 0 && v.nAxis <= 3 ? v.nAxis : -1);
  }
  return true;
}

void CMove3DDlg::OnCommand(int id) {
  // Each row ties a field to its buttons: the field, its copy button, the field copied from, then
  // zero, sign and evaluate. X copies from Y, while Y and Z copy from X; the angle has no copy
  // button, hence the zeros.
  static const draw::FieldButtons kRows[] = {
      {kOffsetX, kXCopy, kOffsetY, kXZero, kXSign, kXEval},
      {kOffsetY, kYCopy, kOffsetX, kYZero, kYSign, kYEval},
      {kOffsetZ, kZCopy, kOffsetX, kZZero, kZSign, kZEval},
      {kAngle, 0, 0, kAngleZero, kAngleSign, kAngleEval}};
  switch (id) {
    // The pick buttons close the dialog with the wanted value noted in pick. OptionDialogClosed
    // reads it and starts the measurement.
    case kXPick: draw::CloseToMeasure(*this, &pick, Move3DPick::kX); return;
    case kYPick: draw::CloseToMeasure(*this, &pick, Move3DPick::kY); return;
    case kZPick: draw::CloseToMeasure(*this, &pick, Move3DPick::kZ); return;
    case kAnglePick: draw::CloseToMeasure(*this, &pick, Move3DPick::kAngle); return;
    default: draw::PressFieldButton(*this, id, kRows); return;
  }
}

// Keeps the check boxes in line with what the user edits, if that option is on. Typing in the Y
// field ticks Y and the offset box and clears the rotation; typing an angle does the opposite.
// Clicking an axis box leaves that box as clicked.
void CMove3DDlg::OnControlChanged(int id) {
  if (!draw::EditCheckOn()) return;
  const struct {
    int field, check;
  } kOffsets[] = {{kOffsetX, kXCheck}, {kOffsetY, kYCheck}, {kOffsetZ, kZCheck}};
  for (const auto& o : kOffsets) {
    if (id == o.field) SetChecked(o.check, true);
    if (id == o.field || id == o.check) {
      // Typing an offset or clicking an axis means moving by offsets.
      SetChecked(kOffset, true);
      SetChecked(kRotation, false);
    }
  }
  if (id == kAngle) {
    SetChecked(kOffset, false);
    SetChecked(kRotation, true);
  }
}

// ----- The command

CMove3D::CMove3D() : dialog_(std::make_unique<CMove3DDlg>()) {}
CMove3D::~CMove3D() = default;

// Loads the stored settings, brings them into range and lets the mode override them: 1 starts with
// offsets off, 2 with offsets on and rotation off. The overrides come after loading, which would
// otherwise undo them. Without a view or a document the command ends at once and returns 0.
int CMove3D::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  command::CCommand::Start(view, document, mode);
  running_ = true;
  std::vector<draw::SettingBinding> bindings = s_.Bindings();
  if (command::CommandApp* app = command::TheCommandApp())
    draw::LoadSettings(*app, kSection, bindings);
  s_.Clamp();
  if (mode == 1) s_.Offset = 0;
  if (mode == 2) s_.Offset = 1, s_.Rotation = 0;
  step_ = 0;
  source_scale_ = target_scale_ = 1.0;
  drag_angle_ = 0;
  view_ = view;
  doc_ = document;
  if (!view_ || !doc_) {
    platform::ErrorBeep();
    End();
    return 0;
  }
  if (!no_dialog()) {
    RequestOptionDialog();
    return 1;
  }
  AfterDialog();
  return 1;
}

void CMove3D::AfterDialog() {
  if (!doc_ || doc_->selected_count() == 0) {
    RequestSelection();
  } else if (s_.Offset) {
    // With the selection kept, the command ends here after a successful move. Otherwise
    // MoveByOffset has already asked for the next selection. running_ keeps End from being called
    // for a command that has ended meanwhile.
    if (MoveByOffset() && running_ && edit::KeepSelOn()) End();
  } else {
    step_ = 0;
    BeginStep();
  }
}

int CMove3D::End() {
  FreePreview();
  // The selection is dropped unless the user's option keeps it for the next command.
  if (doc_ && !edit::KeepSelOn()) doc_->SelectAll(0, 1, 1);
  running_ = false;
  step_ = 0;
  return command::CCommand::End();
}

void CMove3D::BackToDialog() {
  draw::DialogOrEnd(*this);
}

int CMove3D::ShowOptionDialog() {
  // The dialog works on a copy, so cancelling leaves s_ as it was.
  dialog_->values = s_;
  return draw::ShowCommandDialog(*this, *dialog_) ? 1 : 0;
}

// Result 1 is OK, and anything else ends the command. Settings are saved even when the dialog
// closed just to measure a value, so the other fields typed so far aren't lost.
int CMove3D::OptionDialogClosed(int result) {
  step_ = 0;
  if (result != 1) {
    End();
    return 0;
  }
  s_ = dialog_->values;
  s_.Clamp();
  if (command::CommandApp* app = command::TheCommandApp()) {
    std::vector<draw::SettingBinding> bindings = s_.Bindings();
    draw::SaveSettings(*app, kSection, bindings);
  }
  // Remembered until OnInputDone, which needs it to know which field the measured value is for.
  pick_ = dialog_->pick;
  switch (pick_) {
    case Move3DPick::kX:
    case Move3DPick::kY:
    case Move3DPick::kZ:
      RequestSolidPick(*this, SolidPick::kLength);
      return 1;
    case Move3DPick::kAngle:
      RequestSolidPick(*this, SolidPick::kAngle);
      return 1;
    case Move3DPick::kNone:
      break;
  }
  AfterDialog();
  return 1;
}

// Takes a measured value into the settings and shows the dialog again. A failed or cancelled
// measurement changes nothing but still leads back to the dialog.
void CMove3D::OnInputDone(int result, command::CommandView* view) {
  const bool edit_check = draw::EditCheckOn();
  double value = 0;
  switch (pick_) {
    case Move3DPick::kX:
    case Move3DPick::kY:
    case Move3DPick::kZ:
      if (TakePickedLength(result, doc_, &value)) {
        const int axis = pick_ == Move3DPick::kX ? 0 : pick_ == Move3DPick::kY ? 1 : 2;
        (axis == 0 ? s_.OffsetX : axis == 1 ? s_.OffsetY : s_.OffsetZ) = value;
        // Repeats the rule of the dialog's OnControlChanged, since a value set from here doesn't
        // pass through its controls.
        if (edit_check) {
          s_.Rotation = 0, s_.Offset = 1;
          (axis == 0 ? s_.bXCheck : axis == 1 ? s_.bYCheck : s_.bZCheck) = 1;
        }
      }
      break;
    case Move3DPick::kAngle:
      if (TakePickedAngle(result, view ? view : view_, &value)) {
        s_.RotationAngle = value;
        if (edit_check) s_.Offset = 0, s_.Rotation = 1;
      }
      break;
    case Move3DPick::kNone:
      break;
  }
  pick_ = Move3DPick::kNone;
  RequestOptionDialog();
}

int CMove3D::OnSelectionDone(int result, command::CommandView* view) {
  // The selection may have been made in another window, so the command goes over to that view's
  // document.
  document::COrvaneDoc* doc = view && view->Document() ? view->Document() : doc_;
  if (!doc || doc->selected_count() == 0) {
    // Result 2 with nothing selected goes back to the dialog; other results ask for the selection
    // again.
    if (result == 2)
      BackToDialog();
    else
      RequestSelection();
    return 1;
  }
  if (view) view_ = view;
  doc_ = doc;
  if (s_.Offset) {
    if (MoveByOffset() && running_ && edit::KeepSelOn()) End();
  } else {
    step_ = 0;
    BeginStep();
  }
  return 1;
}

int CMove3D::OnUndo(int) {
  // The selection taken for the destination must not go from under it.
  return edit::RefuseUndoWhileHeld(step_ == 1);
}

// ----- Steps

void CMove3D::BeginStep() {
  draw::StepRow row;
  row.input_kind = command::kKindPoint3D;
  if (step_ == 0) {
    row.prompt = kPromptBase;
    // The base point belongs to the selection's drawing. The target step leaves this off, which is
    // what lets a move go into another drawing.
    row.only_this_document = true;
    // A new base point starts without the quarter or other turns added by Ctrl clicks at the last
    // target.
    drag_angle_ = 0;
  } else {
    row.prompt = kPromptTarget;
    row.shape = command::kShapeLine3D;
    row.anchor = {base_.x, base_.y};
    row.anchor3d = base_;
    row.ctrl_accepts_unsnapped = true;
    if (s_.bDrag) {
      BuildPreview();
      if (preview_count_ > 0) {
        // The request holds a pointer into preview_, so the buffer must stay as it is until the
        // step is over. OnPoint frees it and BeginStep then posts a new request.
        row.preview = preview_.data();
        row.preview_count = preview_count_;
      }
    }
  }
  draw::PostStep(*this, &request_, row, doc_);
}

void CMove3D::FreePreview() {
  preview_.Release();
  preview_count_ = 0;
}

// Describes a turn about base_. A fixed axis needs no direction; the work plane's normal comes
// from the view, and the free axis runs from base_ to second_, so second_ must be up to date
// before this is called.
SpaceTurn CMove3D::Turn(double angle) const {
  SpaceTurn t;
  t.axis = static_cast<TurnAxis>(s_.nAxis);
  t.base = base_;
  t.angle = angle;
  if (t.axis == TurnAxis::kWorkPlaneNormal) t.direction = WorkPlaneNormal(view_);
  if (t.axis == TurnAxis::kFree)
    t.direction = {second_.x - base_.x, second_.y - base_.y, second_.z - base_.z};
  return t;
}

// Makes a fresh copy of the selection for the cursor to carry. The steps run in the order of the
// real move: scale, the turn from the settings, the turn from Ctrl clicks, then the shift.
// preview_position_ records where the copy's base point is now.
void CMove3D::BuildPreview() {
  FreePreview();
  if (!doc_) return;
  const int k = doc_->CountSelectedRecords();
  // Without memory for it the move goes on without a preview.
  if (!edit::AllocRecordBuffer(&preview_, k + kPreviewSpare)) return;
  preview_count_ = doc_->CopySelectedRecords(preview_.data(), k + kPreviewSpare - 2);
  preview_.set_count(preview_count_);
  preview_position_ = base_;
  geometry::PrimitiveRecord* run = preview_.data();
  // A fresh copy has the size of the source drawing, while the cursor may already be over one with
  // another scale. From 1 to 2 the copy is doubled, and UpdateRubberBand finds it as it left it.
  if (preview_scale_ != source_scale_) {
    const double f = preview_scale_ / source_scale_;
    ScaleRecords(run, preview_count_, base_.x, base_.y, base_.z, f, f, f);
  }
  if (s_.Rotation) TurnRecords(run, preview_count_, Turn(s_.RotationAngle));
  if (drag_angle_ != 0) {
    TurnRecords(run, preview_count_, Turn(drag_angle_));
    // Hung where the Ctrl click was made.
    geometry::MovePrimitives(run, preview_count_, cursor_plan_.x - base_.x,
                             cursor_plan_.y - base_.y, 0);
    preview_position_.x = cursor_plan_.x;
    preview_position_.y = cursor_plan_.y;
  }
}

// Moves the copy by the distance since the last call, not from the base. With the base at x = 10
// and the cursor at 15 and then 18, the shifts are 5 and 3. This works only as long as
// preview_position_ is updated at the end of each call.
void CMove3D::UpdateRubberBand() {
  if (step_ != 1 || preview_count_ == 0) return;
  second_ = request_.world;
  geometry::PrimitiveRecord* run = preview_.data();
  geometry::MovePrimitives(run, preview_count_, second_.x - preview_position_.x,
                           second_.y - preview_position_.y, second_.z - preview_position_.z);
  command::CommandApp* app = command::TheCommandApp();
  command::CommandView* active = app ? app->ActiveCommandView() : nullptr;
  if (active && active->Document()) {
    // The copy takes the size it will have in the drawing under the cursor.
    const double scale = DrawingScaleFactor(active->Document());
    if (scale != preview_scale_) {
      const double f = scale / preview_scale_;
      // Scaled about the cursor point, which therefore stays under the cursor.
      ScaleRecords(run, preview_count_, second_.x, second_.y, second_.z, f, f, f);
      preview_scale_ = scale;
    }
  }
  preview_position_ = second_;
}

// Handles one click of the point steps. A step back leads from the target to the base, and from
// the base to the selection or the dialog. A plain left click sets the base, then the target; with
// Ctrl at the target it turns the preview and asks for the target again.
void CMove3D::OnPoint(command::CommandView* view) {
  const command::InputRequest& r = request_;
  const bool ctrl = draw::CtrlHeld(r);
  auto cursor_plan = [&] {
    command::CommandView* v = view ? view : view_;
    return v ? v->ScreenToWorld(r.cursor.x, r.cursor.y) : command::Point2d{r.world.x, r.world.y};
  };
  if (draw::StepsBack(r)) {
    if (step_ == 0) {
      if (edit::KeepSelOn()) {
        BackToDialog();
      } else {
        if (doc_) doc_->SelectAll(0, edit::HighLightOn() ? 1 : 0, 1);
        RequestSelection();
      }
      return;
    }
    FreePreview();
    // Ctrl with button 2 turns the preview back the other way and stays at the target step;
    // without Ctrl the base point is asked again.
    if (ctrl && r.button == 2) {
      drag_angle_ = edit::CtrlTurn(drag_angle_, true);
      cursor_plan_ = cursor_plan();
    } else {
      step_ = 0;
    }
    BeginStep();
    return;
  }
  if (r.button != 1) {
    BeginStep();
    return;
  }
  // The selection can have gone since the step was posted; there is nothing to move then.
  if (!doc_ || doc_->selected_count() == 0) {
    step_ = 0;
    BackToDialog();
    return;
  }
  if (step_ == 0) {
    base_ = r.world;
    second_ = base_;
    // The figures are the selection's drawing's, at its scale, wherever the
    // base point came from (a point typed in another drawing's window).
    source_scale_ = preview_scale_ = DrawingScaleFactor(doc_);
    step_ = 1;
    BeginStep();
    return;
  }
  FreePreview();
  if (ctrl) {
    drag_angle_ = edit::CtrlTurn(drag_angle_, false);
    cursor_plan_ = cursor_plan();
    BeginStep();
    return;
  }
  // Set before the offset and the trial, as both read second_, the trial through Turn when the
  // axis is free.
  second_ = r.world;
  const Point3d offset = ComputeOffset(view ? view : view_, r.key);
  document::COrvaneDoc* target = view && view->Document() ? view->Document() : doc_;
  // The trial below uses this ratio, so the scale must be known before it runs.
  target_scale_ = DrawingScaleFactor(target);
  // So far off a figure loses itself (a short line's ends round into one
  // point, a coordinate passes the largest number) and the save would drop
  // it, in this drawing or in the one it goes into: nothing moves and the
  // destination is asked again.
  if (!SelectionKeepsItsFigures(offset)) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  if (target == doc_) {
    MoveWithin(offset);
  } else {
    MoveInto(target, offset);
  }
}

// Tries the coming move on each selected primitive. The steps and their order must stay those of
// TransformSelection, or the trial would approve a result other than the one stored.
bool CMove3D::SelectionKeepsItsFigures(Point3d offset) const {
  const double ratio = target_scale_ / source_scale_;
  return edit::SelectionKeepsItsFigures(*doc_, [&](geometry::PrimitiveRecord* run, int count) {
    // The run is one primitive of exactly `count` records, with no end
    // marker after it: scaled by count, not walked to a marker.
    if (ratio != 1.0) geometry::ScalePrimitives(run, count, base_.x, base_.y, base_.z, ratio, ratio, ratio, 1);
    if (s_.Rotation) TurnRecords(run, count, Turn(s_.RotationAngle));
    if (drag_angle_ != 0) TurnRecords(run, count, Turn(drag_angle_));
    geometry::MovePrimitives(run, count, offset.x, offset.y, offset.z);
  });
}

// The displacement from base to target. With key 0 the depth along the view is dropped, because a
// point picked on screen says nothing certain about it: from (0, 0, 0) to (5, 3, 7) in projection
// 0 gives (5, 3, 0). Projections 2 and 4 drop x, 3 and 5 drop y. A nonzero key, or no view, keeps
// all three.
Point3d CMove3D::ComputeOffset(const command::CommandView* view, int key) const {
  Point3d d{second_.x - base_.x, second_.y - base_.y, second_.z - base_.z};
  if (key != 0 || view == nullptr) return d;
  switch (view->Projection()) {
    case 0:
    case 1:
      d.z = 0;
      break;
    case 2:
    case 4:
      d.x = 0;
      break;
    case 3:
    case 5:
      d.y = 0;
      break;
    case 8: {
      // Both points laid into the work plane.
      Point3d a = view->WorldToWorkPlane(base_), b = view->WorldToWorkPlane(second_);
      a.z = b.z = 0;
      a = view->WorkPlaneToWorld(a);
      b = view->WorkPlaneToWorld(b);
      d = {b.x - a.x, b.y - a.y, b.z - a.z};
      break;
    }
    default:
      break;
  }
  return d;
}

// ----- Moving

void CMove3D::TransformSelection(document::COrvaneDoc* doc, double ratio, Point3d offset) {
  // Scaling and turning go about base_, which they leave in place, so the offset still carries it
  // exactly onto the target. Moving first would make both swing the figures away from there.
  if (ratio != 1.0) ScaleSelection(*doc, base_, ratio);
  if (s_.Rotation) TurnSelection(*doc, Turn(s_.RotationAngle));
  if (drag_angle_ != 0) TurnSelection(*doc, Turn(drag_angle_));
  doc->MoveSelection(offset.x, offset.y, offset.z, 0);
  if (s_.Rotation || drag_angle_ != 0) {
    // Turned block references get their packages built anew.
    int first = 0, count = 0;
    // Regeneration starts at a record index, so the selection is first brought together at the end
    // of the records. The order has changed after that, and the selection is counted again.
    if (doc->MoveSelectionToEnd(&first, &count) == 1) doc->RegenerateBlockReferences(first);
    doc->CountSelected();
  }
}

void CMove3D::Redraw(document::COrvaneDoc* doc, bool keep) {
  if (keep) {
    doc->DrawSelection(edit::HighLightOn() ? 1 : 0, 1, 0, document::kR2CopyPen);
  } else {
    edit::DropSelection(doc);
  }
}

// Moves inside one drawing. The old state is cloned within the new undo step before anything
// changes, because the transformation works on the records in place.
void CMove3D::MoveWithin(Point3d offset) {
  edit::RedrawSelection(doc_, false);
  doc_->BeginUndoStep();
  if (doc_->CloneSelectionForEdit() < 0) {
    // The move goes on without undo.
    platform::ShowMessage(kMessageUndo, platform::kMbOk);
    doc_->ClearUndo();
  }
  TransformSelection(doc_, target_scale_ / source_scale_, offset);
  doc_->SetModifiedFlag(true);
  FreePreview();
  // A kept selection ends the command with the figures still selected; otherwise the next
  // selection is asked for and the command goes on.
  if (edit::KeepSelOn()) {
    Redraw(doc_, true);
    End();
    return;
  }
  Redraw(doc_, false);
  step_ = 0;
  RequestSelection();
}

void CMove3D::MoveInto(document::COrvaneDoc* target, Point3d offset) {
  // TransformSelection works on whatever is selected in the target. Its old selection is cleared
  // so that only the arriving records are scaled and moved.
  if (target->selected_count() > 0) target->SelectAll(0, edit::HighLightOn() ? 1 : 0, 1);
  // Afterwards the selection is the run from first to the end of the records, which is the range
  // handed over below.
  const int first = edit::GatherSelection(doc_);
  if (first < 0) {
    EndWithMessage(kMessageGather);
    return;
  }
  // Blocks, embedded items (cloned, so that the source keeps its data while
  // its placement can come back by Undo), curve pairs, dimension links, text
  // styles and packages come along.
  const int copy =
      edit::AppendWithFixups(*doc_, doc_->records() + first, doc_->used_count() - first, *target);
  if (copy < 0) {
    // The target could not take the records: neither drawing changes.
    edit::RedrawSelection(doc_, true);
    EndWithMessage(kMessageMemory);
    return;
  }
  edit::RedrawSelection(doc_, false);
  // The source gives up its records only now that the target holds them. Each drawing gets an undo
  // step of its own, so undoing in one doesn't bring the other back.
  doc_->BeginUndoStep();
  doc_->DeleteSelection(1);
  doc_->SelectAll(0, 0, 1);
  target->BeginUndoStep();
  target->MarkSelectionCreated();
  // The copy arrives at its old coordinates and size. With source scale 1 and target scale 2 it is
  // doubled about base_ before it is shifted.
  TransformSelection(target, target_scale_ / source_scale_, offset);
  target->DrawSelection(edit::KeepSelOn() && edit::HighLightOn() ? 1 : 0, 1, 0,
                        document::kR2CopyPen);
  if (!edit::KeepSelOn()) target->SelectAll(0, 0, 1);
  doc_->SetModifiedFlag(true);
  target->SetModifiedFlag(true);
  FreePreview();
  step_ = 0;
  RequestSelection();
}

// Moves by the typed offsets in the selection's own drawing. Returns false when nothing was moved;
// the callers then must not end the command, as the dialog may be open again.
bool CMove3D::MoveByOffset() {
  if (!doc_) return false;
  // The turn of this move goes about the middle of what is moved: no base
  // point is given.
  double box[6];
  doc_->GetSelectionExtents(box[0], box[1], box[2], box[3], box[4], box[5]);
  // An empty selection box has its minimum above its maximum; base_ then keeps its last value. A
  // box from 0 to 10 in x puts the centre at 5.
  if (box[0] <= box[3]) base_ = {(box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2};
  second_ = base_;
  SpaceTurn turn;
  if (s_.Rotation) {
    turn = Turn(s_.RotationAngle);
    // A free axis needs two points; by offsets it stands upright.
    if (turn.axis == TurnAxis::kFree) turn.axis = TurnAxis::kZ;
  }
  const double u = draw::UnitRatio(doc_);
  // An axis that isn't ticked counts as 0 whatever its field holds: X 10 ticked and Y 5 not ticked
  // moves by 10 and 0 before the unit ratio.
  double dx = s_.bXCheck ? s_.OffsetX * u : 0, dy = s_.bYCheck ? s_.OffsetY * u : 0;
  const double dz = s_.bZCheck ? s_.OffsetZ * u : 0;
  if (view_ && view_->DrafterOn()) {
    // An offset is a direction, not a point. Subtracting the image of the origin removes any shift
    // of the rotated system and leaves the turned offset; dz is not affected.
    const Point3d o = view_->RotateToWorld({0, 0, 0});
    const Point3d w = view_->RotateToWorld({dx, dy, 0});
    dx = w.x - o.x;
    dy = w.y - o.y;
  }
  // The trial uses the same turn and amounts as the move below, without scaling, since the drawing
  // stays the same. It runs before the undo step begins, so a refusal leaves no empty step.
  if (!edit::SelectionKeepsItsFigures(*doc_, [&](geometry::PrimitiveRecord* run, int count) {
        if (s_.Rotation) TurnRecords(run, count, turn);
        geometry::MovePrimitives(run, count, dx, dy, dz);
      })) {
    // So far off a figure loses itself and the save would drop it: nothing
    // moves, and the dialog takes another amount for the selection as it is.
    platform::ErrorBeep();
    BackToDialog();
    return false;
  }
  edit::RedrawSelection(doc_, false);
  doc_->BeginUndoStep();
  if (doc_->CloneSelectionForEdit() < 0) {
    platform::ShowMessage(kMessageUndo, platform::kMbOk);
    doc_->ClearUndo();
  }
  if (s_.Rotation) TurnSelection(*doc_, turn);
  doc_->MoveSelection(dx, dy, dz, 0);
  // Only a turn changes what the generated packages look like; a plain shift needs no rebuilding.
  if (s_.Rotation) {
    int first = 0, count = 0;
    if (doc_->MoveSelectionToEnd(&first, &count) == 1) doc_->RegenerateBlockReferences(first);
    doc_->CountSelected();
  }
  doc_->SetModifiedFlag(true);
  Redraw(doc_, edit::KeepSelOn());
  // With the selection kept, ending the command is left to the caller, which sees true and calls
  // End.
  if (!edit::KeepSelOn()) {
    step_ = 0;
    RequestSelection();
  }
  return true;
}

}  // namespace commands::model3d
