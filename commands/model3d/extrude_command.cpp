/*
 * Runs the extrusion as an interactive command. Settings come from the saved section or the
 * dialog, and RunDecision then asks for a selection, asks for two points or builds at once. The
 * points supply whatever the settings leave open, the direction, the length or both, and
 * RunAndContinue has ExtrudeSelection drive the two passes of Extruder within one undo step.
 * Between callbacks the state lives in step_ (base or target point), pick_ (a measurement under
 * way), base_, direction_ and the drawing noted in held_.
 */
#include "commands/model3d/extrude_command.h"

#include <algorithm>
#include <cmath>

#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/edit_kit.h"
#include "document/curve_approximation.h"
#include "document/orvane_doc.h"
#include "geometry/polygon_normals.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"

namespace commands::model3d {

namespace {

using geometry::PrimitiveRecord;

// The live, selected primitives of [0, end), by their heads; the steps are
// taken before each visit, so that a visit may free its primitive.
template <typename Visit>
bool WalkSelection(document::COrvaneDoc* doc, int end, Visit visit) {
  // The caller passes an end taken before the run, so that results added behind it are not visited
  // in their turn. A package is stepped over as one primitive; its members are left to the visit.
  for (int i = 0; i < end;) {
    const PrimitiveRecord* r = doc->RecordAt(i);
    if (!r || r->type() == geometry::EMARK) break;
    const int step = geometry::RecordStep(*r);
    if (geometry::IsLive(*r) && (r->flag() & geometry::kFlagSelected))
      if (!visit(i)) return false;
    i += step;
  }
  return true;
}

}  // namespace

// ----- Dialog 30824

const ui::DialogTemplate& CExtrudeDlg::Template() {
  // Built at the first call and shared by all later dialogs, so it must hold nothing that depends
  // on one command's settings.
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    constexpr unsigned kRow = ui::kControlSameRow;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "引き伸ばし";
    t.controls = {
        {ControlKind::CheckBox, kDistanceCheck, "引き伸し量(&V)"},
        {ControlKind::SpinEdit, kDistance, "", "extrusion length", kRow},
        {ControlKind::Button, kSign, "+-", "", kRow},
        {ControlKind::Button, kEval, "A", "", kRow},
        {ControlKind::Button, kPick, "図面", "measure the length", kRow | ui::kControlOwnerDrawn},
        {ControlKind::Label, -1, "方向(&H)"},
        {ControlKind::ComboBox, kDirection, "", "direction", kRow},
        {ControlKind::CheckBox, kRemain, "選択されたデータを残す(&R)"},
        {ControlKind::CheckBox, kCheckFace, "面の向きをチェック(&M)"},
        {ControlKind::CheckBox, kActive, "アクティブな属性で作成(&Z)"},
        {ControlKind::CheckBox, kCaps, "端部にふたをする(&C)"},
        {ControlKind::CheckBox, kDrag, "ドラッギング(&D)"},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
    };
    return t;
  }();
  return kTemplate;
}

// The controls are bound to the fields by address, so the settings have to outlive the dialog.
// CExtrude passes in its own member.
CExtrudeDlg::CExtrudeDlg(ExtrudeSettings* settings) : SolidDialog(Template()), settings_(settings) {
  reals.push_back({kDistance, &settings->Distance, &settings->DistanceInc});
  checks = {{kDistanceCheck, &settings->bDistance}, {kRemain, &settings->bRemain},
            {kCheckFace, &settings->bCheckLineFace}, {kActive, &settings->bActive},
            {kCaps, &settings->bCaps}, {kDrag, &settings->bDrag}};
  picks.push_back({kPick, 1});
  draw::FieldButtons row;
  row.field = kDistance;
  row.sign = kSign;
  row.eval = kEval;
  buttons.push_back(row);
  ticks.push_back({kDistance, kDistanceCheck});
}

void CExtrudeDlg::OnInitDialog() {
  // The position in this list is the value of "nDirection", so the items must keep the order 0
  // free, 1 normal, 2 Z, 3 X, 4 Y.
  SetItems(kDirection, {"自由", "面に垂直", "Z軸", "X軸", "Y軸"});
  SolidDialog::OnInitDialog();
}

bool CExtrudeDlg::ExchangeData(bool save) {
  // When the base class refuses the input, the direction is not stored either.
  if (!SolidDialog::ExchangeData(save)) return false;
  if (save) {
    const int chosen = Selection(kDirection);
    // With nothing chosen the list answers outside 0-4, which is stored as the free direction.
    settings_->nDirection = chosen >= 0 && chosen <= 4 ? chosen : 0;
  } else {
    SetSelection(kDirection, settings_->Direction());
  }
  return true;
}

// ----- The command

CExtrude::CExtrude() : dialog_(std::make_unique<CExtrudeDlg>(&settings_)) {}
CExtrude::~CExtrude() = default;

int CExtrude::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  const std::vector<draw::SettingBinding> table = settings_.Bindings();
  if (!draw::StartWithSettings(*this, view, document, mode, kSection, table)) return 0;
  step_ = 0;
  pick_ = 0;
  check_.Reset();
  if (!no_dialog()) {
    RequestOptionDialog();
    return 0;
  }
  // Without the dialog nothing else would set the direction, so it is derived from the loaded
  // settings before the decision.
  SetUpDirection();
  RunDecision(true);
  return 0;
}

int CExtrude::End() {
  drag_.Release();
  drag_count_ = 0;
  step_ = 0;
  pick_ = 0;
  held_.Release();
  // The selection outlives the command only if the user has chosen to keep selections.
  if (!edit::KeepSelOn() && document()) document()->SelectAll(0, 0, 1);
  return command::CCommand::End();
}

int CExtrude::ShowOptionDialog() {
  // Set at each showing, as the command may be working on another document by then.
  dialog_->doc = document();
  draw::ShowCommandDialog(*this, *dialog_);
  return 0;
}

int CExtrude::OptionDialogClosed(int result) {
  step_ = 0;
  const int pick = dialog_->pick;
  // Cleared before the result is looked at, so that a cancelled dialog leaves no measurement
  // request for the next one.
  dialog_->pick = 0;
  if (!draw::DialogConfirmed(*this, result)) return 0;
  draw::SaveSettings(kSection, settings_.Bindings());
  // Also drops a direction left over from earlier points: free and perpendicular start again from
  // zero.
  SetUpDirection();
  pick_ = pick;
  // A requested measurement comes before any building. OnInputDone then returns to the dialog,
  // where the user sees the value and confirms again.
  if (pick_) {
    draw::RequestMeasure(*this, draw::Measure::kDistance3D);
    return 0;
  }
  RunDecision(false);
  return 0;
}

void CExtrude::OnInputDone(int result, command::CommandView* view) {
  double value = 0;
  // An answer that gives no measurement leaves the length as it was; the dialog opens again in
  // either case.
  if (pick_ && draw::TakeMeasurement(result, draw::Measure::kDistance3D, document(), &value))
    draw::PutMeasuredValue(value, &settings_.Distance, &settings_.bDistance);
  pick_ = 0;
  RequestOptionDialog();
}

void CExtrude::SetUpDirection() { direction_ = AxisDirection(settings_); }

void CExtrude::RunDecision(bool from_start) {
  // A typed length of 0 would give faces without area. From the dialog the user gets another try,
  // but a start without the dialog has none to return to and ends.
  if (settings_.bDistance && settings_.Distance == 0) {
    draw::RefuseWithMessage(kMessageZero);
    if (from_start) End();
    else RequestOptionDialog();
    return;
  }
  if (!document() || document()->selected_count() <= 0) {
    RequestSelection();
    return;
  }
  const int d = settings_.Direction();
  if (!settings_.bDistance || d == kDirectionFree || d == kDirectionNormal) {
    held_.Hold(*this);
    BeginStep();
    return;
  }
  // Reached with a typed length along Z, X or Y, where no point could add anything.
  RunAndContinue();
}

int CExtrude::OnSelectionDone(int result, command::CommandView* view) {
  step_ = 0;
  if (edit::TakeSelectionAnswer(*this, result, view, true) == nullptr) return 1;
  // A typed length perpendicular to the faces needs no points, as each figure supplies its own
  // direction.
  if (!settings_.bDistance || settings_.Direction() == kDirectionFree) {
    held_.Hold(*this);
    BeginStep();
    return 1;
  }
  RunAndContinue();
  return 1;
}

void CExtrude::RunAndContinue() {
  if (!ExtrudeSelection()) {
    // The run fails when the drawing cannot take more records, so going on with another selection
    // would be of no use.
    EndForMemory(*this);
    return;
  }
  // A kept selection would be the same figures again, so the command ends. Otherwise the selection
  // has been cleared and the next one is asked for.
  if (edit::KeepSelOn()) End();
  else RequestSelection();
}

void CExtrude::FillDragBuffer() {
  drag_.Release();
  drag_count_ = 0;
  document::COrvaneDoc* doc = document();
  if (!doc) return;
  // Room for every selected record and the end marker, so that the preview
  // shows the whole selection however long its figures are.
  const int capacity = doc->CountSelectedRecords() + 2;
  // The count was set to 0 above, so without memory the step simply goes on with no preview.
  if (!drag_.Reallocate(capacity)) return;
  drag_count_ = doc->CopySelectedRecords(drag_.data(), capacity);
}

void CExtrude::BeginStep() {
  draw::StepRow row;
  row.input_kind = command::kKindPoint3D;
  if (step_ == 0) {
    row.prompt = kPromptBase;
  } else {
    row.prompt = kPromptTarget;
    row.shape = command::kShapeLine3D;
    row.anchor3d = base_;
    if (settings_.bDrag) {
      // Filled anew for each request. The row points into drag_, so the buffer has to stay until
      // the step is answered.
      FillDragBuffer();
      if (drag_count_ > 0) {
        row.preview = drag_.data();
        row.preview_count = drag_count_;
      }
    }
  }
  draw::PostStep(*this, &request_, row, document());
}

void CExtrude::OnPoint(command::CommandView* view) {
  // The vector draws out the selection of the drawing it was made in: a
  // point typed or clicked in another drawing's window is asked for again
  // there.
  const bool from_held = held_.Rebind(*this, view);
  if (StepBackAnswer(request_)) {
    // Stepping back goes one stage at a time: from the target to the base point, and from the base
    // point to the dialog or, where selections are not kept, to a new selection.
    if (step_ == 1) {
      drag_.Release();
      drag_count_ = 0;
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
  // Another button, or a point from a drawing other than the one held, leaves base_ and step_
  // alone and repeats the same question.
  if (request_.button != 1 || !from_held) {
    BeginStep();
    return;
  }
  const Point3d p = request_.world;
  if (step_ == 0) {
    base_ = p;
    step_ = 1;
    BeginStep();
    return;
  }
  drag_.Release();
  drag_count_ = 0;
  const Point3d d{p.x - base_.x, p.y - base_.y, p.z - base_.z};
  const double h = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  const int dir = settings_.Direction();
  if (dir == kDirectionFree) {
    // The free direction needs two distinct points even when the length is typed, as it cannot be
    // divided out of a zero vector. The negated test refuses a value that is not a number too.
    if (!(h > 0)) {
      platform::ErrorBeep();
      BeginStep();
      return;
    }
    direction_ = {d.x / h, d.y / h, d.z / h};
  }
  if (!settings_.bDistance) {
    double length = h;
    if (dir == kDirectionZ || dir == kDirectionX || dir == kDirectionY) {
      // Along an axis only that component of the pointed vector counts. From (0,0,0) to
      // (300,400,-200) with Z the length is -200 and the direction becomes (0,0,-1); with X they
      // are 300 and (1,0,0).
      length = dir == kDirectionZ ? d.z : dir == kDirectionX ? d.x : d.y;
      const double s = length >= 0 ? 1.0 : -1.0;
      direction_ = {dir == kDirectionX ? s : 0, dir == kDirectionY ? s : 0,
                    dir == kDirectionZ ? s : 0};
    }
    // Can happen with two distinct points, when the target lies level with the base along the
    // chosen axis.
    if (length == 0) {
      platform::ErrorBeep();
      BeginStep();
      return;
    }
    // Divided by the ratio that Extruder multiplies by again. "bDistance" stays off, so the next
    // selection asks for its points anew.
    settings_.Distance = length / draw::UnitRatio(document());
  }
  step_ = 0;
  RunAndContinue();
}

bool CExtrude::ExtrudeSelection() {
  document::COrvaneDoc* doc = document();
  if (!doc) return true;
  const bool highlight = edit::HighLightOn();
  // Compacting is kept to before and after the two passes: they go by record index, which must not
  // shift while they run.
  doc->Compact();
  doc->BeginUndoStep();
  if (!settings_.bRemain || highlight) {
    doc->DrawSelection(highlight ? 1 : 0, 0, 0, document::kR2CopyPen);
    if (settings_.bRemain) doc->DrawSelection(0, 1, 0, document::kR2CopyPen);
  }
  // Taken once for both passes, so neither the copies made by the first nor the faces built by the
  // second are walked.
  const int end = doc->used_count();
  Extruder extruder(doc, &settings_, direction_, draw::UnitRatio(doc),
                    document::CircleDivisionsSetting());
  extruder.set_question([this](int head) { return CheckFaceOrientation(head); });
  // A failure here leaves before the attributes are pushed, so there is nothing to restore.
  if (!WalkSelection(doc, end, [&](int i) { return extruder.Prepare(i, false); })) return false;
  doc->PushAttributes();
  const bool built = WalkSelection(doc, end, [&](int i) {
    return extruder.Extrude(i, false, false) != Extruded::kFailed;
  });
  // Restored before the result is tested, so that a failed run also gives the user's current
  // attributes back.
  doc->PopAttributes();
  if (!built) return false;
  doc->Compact();
  if (edit::KeepSelOn()) {
    doc->DrawSelection(highlight ? 1 : 0, 1, 0, document::kR2CopyPen);
  } else {
    doc->DrawSelection(0, 1, 0, document::kR2CopyPen);
    doc->SelectAll(0, 0, 1);
  }
  doc->SetModifiedFlag(true);
  return true;
}

// ----- The orientation question

int CExtrude::CheckFaceOrientation(int head) {
  document::COrvaneDoc* doc = document();
  if (!doc) return FaceDirectionCheck::kNoFace;
  const PrimitiveRecord* r = doc->RecordAt(head);
  if (!r) return FaceDirectionCheck::kNoFace;
  // The range covers a loose face as well as a package with all its faces, as the step of the head
  // counts the records that belong to it.
  return check_.Run(*this, head, head + geometry::RecordStep(*r), kPromptOrientation);
}

int CExtrude::OnUndo(int flag) {
  // The run walks record indices while the question is open: nothing may
  // move the records under it.
  return edit::RefuseUndoWhileHeld(check_.active());
}

// A redo would move the records under the open question just as an undo would.
int CExtrude::OnRedo(int flag) { return edit::RefuseUndoWhileHeld(check_.active()); }

FaceDirectionMarks CExtrude::DrawFaceDirection(int index, bool reversed, bool on) {
  // The drawing calls from here on go straight to check_, which keeps the state of the question;
  // the command passes itself along as the context.
  return check_.Draw(*this, index, reversed, on);
}

StartArrowMarks CExtrude::DrawStartArrow(const Segment3d& e1, const Segment3d& ek, Point3d n,
                                         bool reversed, bool on) {
  return check_.DrawBoundaryArrow(*this, e1, ek, n, reversed, on);
}

NormalArrowMarks CExtrude::DrawNormalArrow(Point3d c, Point3d n, bool on) {
  return check_.DrawNormalArrow(*this, c, n, on);
}

void CExtrude::DrawOver(void* dc, command::CommandView* view) {
  check_.DrawOver(*this, dc, view);
}

}  // namespace commands::model3d
