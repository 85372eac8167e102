/*
 * Turns the selected profiles around an axis given by two picked points and builds faces from
 * them. Start loads the settings and opens the dialog, or checks the stored values directly when
 * there is none; after that come the selection, the two axis points and the build. The dialog
 * edits values_ in place, pick_ remembers which angle is being measured in the drawing, and held_
 * ties the axis points to the drawing of the selection. ProfileSelectionRun walks the selection
 * and calls RevolveOne for each profile.
 */
#include "commands/model3d/revolve_command.h"

#include <algorithm>
#include <cmath>

#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/edit_kit.h"
#include "commands/model3d/profile_selection.h"
#include "document/curve_approximation.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"

namespace commands::model3d {

using geometry::PrimitiveRecord;

// ----- Settings

std::vector<draw::SettingBinding> RevolveValues::Values() {
  // The defaults give a full turn of 360 degrees in 12 sides, since DivType 1 means division by
  // number of sides.
  return {{"RevolveAngle", &RevolveAngle, 360.0}, {"DivType", &DivType, 1},
          {"DivAngle", &DivAngle, 30.0},         {"DivSide", &DivSide, 12},
          {"bCheckLineFace", &bCheckLineFace, 0}, {"bKeep", &bKeep, 0},
          {"bActive", &bActive, 0},              {"bCaps", &bCaps, 1}};
}

// Kept apart from Values() because the spin steps are saved even when the dialog is cancelled.
std::vector<draw::SettingBinding> RevolveValues::Steps() {
  return {{"RevolveInc", &RevolveInc, 1.0}, {"AngleInc", &AngleInc, 1.0}, {"SideInc", &SideInc, 1}};
}

int RevolveValues::RangeFault() const {
  // Both division values are checked whatever the division type; values
  // that are not numbers are out of every range.
  if (DivSide < 4 || DivSide > 180) return CRevolve::kMessageSides;
  if (!(DivAngle > 0 && DivAngle < 180)) return CRevolve::kMessageDivAngle;
  // Zero lies inside this range; an angle that makes no step is caught by the Turns() test in
  // CheckValues.
  if (!(RevolveAngle >= -360 && RevolveAngle <= 360)) return CRevolve::kMessageAngle;
  return 0;
}

// ----- Dialog 30839

const ui::DialogTemplate& CRevolveDlg::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    constexpr unsigned kRow = ui::kControlSameRow;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "回転体";
    t.controls = {
        {ControlKind::Label, -1, "回転角(&A)"},
        {ControlKind::SpinEdit, kAngle, "", "revolve angle", kRow},
        {ControlKind::Button, kAngleEval, "A", "", kRow},
        {ControlKind::Button, kAngleSign, "+-", "", kRow},
        {ControlKind::Button, kAnglePick, "図面", "measure the angle", kRow | ui::kControlOwnerDrawn},
        {ControlKind::GroupBegin, -1, "分割数"},
        {ControlKind::Radio, kByAngle, "角度(&K)"},
        {ControlKind::SpinEdit, kDivAngle, "", "division angle", kRow},
        {ControlKind::Button, kDivAngleEval, "A", "", kRow},
        {ControlKind::Button, kDivAnglePick, "図面", "measure the division angle",
         kRow | ui::kControlOwnerDrawn},
        {ControlKind::Radio, kBySides, "辺数(&N)"},
        {ControlKind::SpinEdit, kSides, "", "number of sides", kRow},
        {ControlKind::Button, kSidesEval, "A", "", kRow},
        {ControlKind::GroupEnd, -1, ""},
        {ControlKind::CheckBox, kKeep, "選択されたデータを残す(&R)"},
        {ControlKind::CheckBox, kCheckFace, "面の向きをチェック(&M)"},
        {ControlKind::CheckBox, kActive, "アクティブな属性で作成(&Z)"},
        {ControlKind::CheckBox, kCaps, "端部にふたをする(&C)"},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
    };
    return t;
  }();
  return kTemplate;
}

// The control tables point into the given values, which must therefore outlive the dialog.
CRevolveDlg::CRevolveDlg(RevolveValues* values) : SolidDialog(Template()), values_(values) {
  reals.push_back({kAngle, &values->RevolveAngle, &values->RevolveInc, draw::kAngleTemplates});
  reals.push_back({kDivAngle, &values->DivAngle, &values->AngleInc, draw::kAngleTemplates});
  // DivSide and SideInc are whole numbers but this table takes reals, so the dialog edits its own
  // copies, sides and sides_step. ExchangeData carries the count over, OptionDialogClosed the
  // step.
  reals.push_back({kSides, &sides, &sides_step, draw::kCountTemplates});
  // The order of the buttons sets DivType: 0 for the angle, 1 for the number of sides.
  radios.push_back({{kByAngle, kBySides}, &values->DivType});
  checks = {{kKeep, &values->bKeep},
            {kCheckFace, &values->bCheckLineFace},
            {kActive, &values->bActive},
            {kCaps, &values->bCaps}};
  picks = {{kAnglePick, kPickRevolveAngle}, {kDivAnglePick, kPickDivAngle}};
  draw::FieldButtons angle;
  angle.field = kAngle;
  angle.sign = kAngleSign;
  angle.eval = kAngleEval;
  draw::FieldButtons div_angle;
  div_angle.field = kDivAngle;
  div_angle.eval = kDivAngleEval;
  draw::FieldButtons div_sides;
  div_sides.field = kSides;
  div_sides.eval = kSidesEval;
  buttons = {angle, div_angle, div_sides};
  ticks = {{kDivAngle, kByAngle}, {kSides, kBySides}};
}

// The order matters: when loading, the copies are filled before the base class shows them; when
// saving, they are read after the base class has taken the typed text.
bool CRevolveDlg::ExchangeData(bool save) {
  if (!save) {
    sides = values_->DivSide;
    sides_step = values_->SideInc;
  }
  if (!SolidDialog::ExchangeData(save)) return false;
  if (save) {
    // The sides are carried as typed and cut to a whole number when taken;
    // what is no number at all counts as out of range.
    values_->DivSide = std::fabs(sides) < 1e6 ? static_cast<int>(sides) : 0;
  }
  return true;
}

// ----- The command

CRevolve::CRevolve() : dialog_(std::make_unique<CRevolveDlg>(&values_)) {}
CRevolve::~CRevolve() = default;

int CRevolve::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  std::vector<draw::SettingBinding> table = values_.Values();
  const std::vector<draw::SettingBinding> steps = values_.Steps();
  // Values and steps are joined so that one call handles both sets of settings.
  table.insert(table.end(), steps.begin(), steps.end());
  if (!draw::StartWithSettings(*this, view, document, mode, kSection, table)) return 0;
  step_ = 0;
  pick_ = 0;
  check_.Reset();
  if (!no_dialog()) {
    RequestOptionDialog();
    return 0;
  }
  // Without a dialog the user has nowhere to correct a value, so a refused one ends the command.
  if (!CheckValues()) {
    End();
    return 0;
  }
  GoOn();
  return 0;
}

// Clears the state of the run and drops the selection unless the user's setting keeps it, before
// the base class ends the command.
int CRevolve::End() {
  step_ = 0;
  pick_ = 0;
  held_.Release();
  check_.Reset();
  if (!edit::KeepSelOn() && document()) document()->SelectAll(0, 0, 1);
  return command::CCommand::End();
}

int CRevolve::ShowOptionDialog() {
  dialog_->doc = document();
  draw::ShowCommandDialog(*this, *dialog_);
  return 0;
}

bool CRevolve::CheckValues() {
  const int fault = values_.RangeFault();
  if (fault == kMessageSides) {
    // The numbers fill the message text and must match the limits in RangeFault.
    ShowFormattedMessage(kMessageSides, 4, 180);
    return false;
  }
  if (fault) {
    draw::RefuseWithMessage(fault);
    return false;
  }
  division_ = CalcRevolveDivision(values_.RevolveAngle, values_.DivType, values_.DivAngle,
                                  values_.DivSide);
  // An angle that makes no step would build nothing: an invalid value.
  if (!division_.Turns()) {
    platform::ErrorBeep();
    return false;
  }
  return true;
}

int CRevolve::OptionDialogClosed(int result) {
  step_ = 0;
  // The spin steps are kept on OK and on Cancel.
  values_.SideInc = std::max(1, static_cast<int>(std::lround(
                                    std::clamp(dialog_->sides_step, 1.0, 1e6))));
  draw::SaveSettings(kSection, values_.Steps());
  const int pick = dialog_->pick;
  // Cleared at once, so that a later OK is not mistaken for another request to measure.
  dialog_->pick = 0;
  if (!draw::DialogConfirmed(*this, result)) return 0;
  // When a measurement was requested the values are not checked yet: the dialog comes back
  // afterwards, and they are checked when it is confirmed.
  if (!pick && !CheckValues()) {
    RequestOptionDialog();
    return 0;
  }
  draw::SaveSettings(kSection, values_.Values());
  pick_ = pick;
  if (pick_) {
    RequestSolidPick(*this, SolidPick::kAngle);
    return 0;
  }
  GoOn();
  return 0;
}

// Takes the angle measured in the drawing into the field that pick_ names. The dialog reopens in
// either case; a failed measurement leaves both angles as they were.
void CRevolve::OnInputDone(int result, command::CommandView* view) {
  if (!view) view = this->view();
  double value = 0;
  // In plans and elevations the turn from the first to the second point
  // (0..360); in 3D views the angle between them (0..180).
  const bool taken = view && view->Projection() >= 6 ? TakePickedAngle(result, view, &value)
                                                     : TakePickedTurn(result, view, &value);
  if (taken) {
    if (pick_ == CRevolveDlg::kPickRevolveAngle) values_.RevolveAngle = value;
    else if (pick_ == CRevolveDlg::kPickDivAngle) values_.DivAngle = value;
  }
  pick_ = 0;
  RequestOptionDialog();
}

// A selection made beforehand is used as it is, and the command goes straight to the axis.
void CRevolve::GoOn() {
  step_ = 0;
  if (document() && document()->selected_count() > 0) {
    held_.Hold(*this);
    BeginStep();
  } else {
    RequestSelection();
  }
}

int CRevolve::OnSelectionDone(int result, command::CommandView* view) {
  step_ = 0;
  if (edit::TakeSelectionAnswer(*this, result, view, true) == nullptr) return 1;
  held_.Hold(*this);
  BeginStep();
  return 1;
}

void CRevolve::BeginStep() {
  draw::StepRow row;
  row.input_kind = command::kKindPoint3D;
  row.only_this_document = true;
  if (step_ == 0) {
    row.prompt = kPromptFirst;
  } else {
    row.prompt = kPromptSecond;
    row.shape = command::kShapeLine3D;
    // The rubber line starts at the first axis point, so axis_.p1 must be set before step 1
    // begins.
    row.anchor3d = axis_.p1;
  }
  draw::PostStep(*this, &request_, row, document());
}

void CRevolve::OnPoint(command::CommandView* view) {
  // The axis turns the selection of the drawing it was made in: a point
  // typed or clicked in another drawing's window is asked for again there.
  const bool from_held = held_.Rebind(*this, view);
  // Stepping back from the second point asks for the first again. From the first point it leads to
  // the dialog or the end of the command if selections are kept, otherwise to a new selection.
  if (StepBackAnswer(request_)) {
    if (step_ == 1) {
      step_ = 0;
      BeginStep();
      return;
    }
    if (edit::KeepSelOn()) {
      draw::DialogOrEnd(*this);
      return;
    }
    if (document()) document()->SelectAll(0, edit::HighLightOn() ? 1 : 0, 1);
    RequestSelection();
    return;
  }
  if (request_.button != 1 || !from_held) {
    BeginStep();
    return;
  }
  const Point3d p = request_.world;
  if (step_ == 0) {
    axis_.p1 = p;
    step_ = 1;
    BeginStep();
    return;
  }
  // Two identical points give the axis no direction, so the second one is asked for again.
  if (p.x == axis_.p1.x && p.y == axis_.p1.y && p.z == axis_.p1.z) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  axis_.p2 = p;
  // Reset before building, so that the next round starts with the first axis point.
  step_ = 0;
  // False means the drawing could not take a result; profiles that merely build nothing do not
  // lead here.
  if (!BuildRevolution()) {
    EndForMemory(*this);
    return;
  }
  if (edit::KeepSelOn()) End();
  else RequestSelection();
}

int CRevolve::OnUndo(int flag) {
  // The run holds record indices while the face question is open.
  return edit::RefuseUndoWhileHeld(check_.active());
}

int CRevolve::OnRedo(int flag) { return edit::RefuseUndoWhileHeld(check_.active()); }

void CRevolve::DrawOver(void* dc, command::CommandView* view) { check_.DrawOver(*this, dc, view); }

bool CRevolve::BuildRevolution() {
  // Having no document counts as success, so that no message about memory appears.
  if (!document()) return true;
  division_ = CalcRevolveDivision(values_.RevolveAngle, values_.DivType, values_.DivAngle,
                                  values_.DivSide);
  ProfileSelectionRun run(document(), values_.bKeep != 0,
                          [this](int index) { return RevolveOne(index); });
  return run.Run();
}

// Called by the run for each profile. Returning kBuilt lets the run delete the source, kNothing
// leaves it in place and kFull stops everything.
ProfileBuilt CRevolve::RevolveOne(int index) {
  document::COrvaneDoc* doc = document();
  const PrimitiveRecord* r = doc->RecordAt(index);
  // Limited to the records in use, so that a step reaching past the end is not followed.
  const int count = std::min(geometry::RecordStep(*r), doc->used_count() - index);
  // This changes the drawing's current attributes for each profile in turn; the run saves them
  // before its second pass and restores them afterwards.
  if (!values_.bActive) TakeSourceAttributes(doc, *r);
  // The outline is taken into a separate vector before anything is added, and r is not used after
  // this call.
  std::vector<PrimitiveRecord> profile =
      ProfilePolygonOf(*doc, r, count, document::CircleDivisionsSetting());
  // A profile without an edge builds nothing and stays as it is.
  if (profile.empty()) return ProfileBuilt::kNothing;
  RevolveSettings settings;
  settings.axis = axis_;
  settings.angle = values_.RevolveAngle;
  settings.division = division_;
  settings.caps = values_.bCaps != 0;
  Revolution result;
  if (!RevolveProfile(doc, std::move(profile), settings, &result)) return ProfileBuilt::kFull;
  for (int i = result.first; i < result.end;) {
    doc->DrawPrimitive(i, 1);
    // Moves on by at least one record, so that a step of zero cannot hold the loop in place.
    i += std::max(1, geometry::RecordStep(*doc->RecordAt(i)));
  }
  // If the user stops the face check, the setting itself is switched off, so the remaining
  // profiles of this run are built without the question.
  if (values_.bCheckLineFace &&
      check_.Run(*this, result.first, result.end, kPromptFaceCheck) == FaceDirectionCheck::kStopped)
    values_.bCheckLineFace = 0;
  return ProfileBuilt::kBuilt;
}

}  // namespace commands::model3d
