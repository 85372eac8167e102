/*
 * Runs the drafter setting as a loop between a modeless dialog and an optional two-point pick.
 * Start loads the view's current angle and mode, ShowOptionDialog copies them into the dialog, and
 * OptionDialogClosed copies them back and either applies them or starts the pick. The pick runs
 * through BeginPick and OnPoint, which puts the measured angle into the command and asks for the
 * dialog again, so a picked angle still has to be confirmed there.
 */
#include "commands/navigation/drafter_command.h"

#include "app/app_settings.h"
#include "command/command_view.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "platform/user_services.h"
#include "ui/controls.h"
#include "ui/spin.h"
#include "commands/navigation/command_input.h"
#include "view/navigation/drafter.h"
#include "view/navigation/navigation_target.h"
#include "view/navigation/view_settings_target.h"

namespace view::navigation {

namespace {

constexpr const char* kSection = "DraftDialog";
constexpr const char* kStepKey = "DraftAngleInc";
// The angle templates of the spin field's menu.
constexpr int kAngleTemplates = 2;

const ui::DialogTemplate& DrafterTemplate() {
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.id = CSetDraftDlg::kTemplateId;
    t.caption = "ドラフタ機能の設定";
    t.controls = {
        {ControlKind::GroupBegin, -1, "傾けるもの"},
        {ControlKind::Radio, CSetDraftDlg::kTurnDrawing, "図面(&Z)"},
        {ControlKind::Radio, CSetDraftDlg::kTurnCursor, "カーソル(&C)", "", ui::kControlSameRow},
        {ControlKind::GroupEnd},
        {ControlKind::Label, -1, "角度(&A)"},
        {ControlKind::SpinEdit, CSetDraftDlg::kAngle, "", "the drafter angle in degrees"},
        {ControlKind::Button, CSetDraftDlg::kZero, "0", "", ui::kControlSameRow},
        {ControlKind::Button, CSetDraftDlg::kSign, "+-", "", ui::kControlSameRow},
        {ControlKind::Button, CSetDraftDlg::kEvaluate, "A", "", ui::kControlSameRow},
        {ControlKind::Button, CSetDraftDlg::kPick, "図面", "pick the angle in the drawing"},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
    };
    return t;
  }();
  return kTemplate;
}

}  // namespace

// ----- Dialog

CSetDraftDlg::CSetDraftDlg() : ui::CCommandDialog(DrafterTemplate()) {
  place_at_cursor = 0;  // view commands open their dialogs at the cursor
}

void CSetDraftDlg::OnInitDialog() {
  // The value type and step are set before UpdateData fills the field with the angle.
  ui::SpinEditState& spin = Spin(kAngle);
  spin.SetValueType(ui::kSpinReal);
  spin.real_step = angle_step;
  spin.template_kind = kAngleTemplates;
  // Cleared at each opening; a flag left from an earlier pick would turn a plain OK into another
  // pick.
  pick = false;
  UpdateData(false);
}

bool CSetDraftDlg::ExchangeData(bool save) {
  if (!save) {
    SetChecked(kTurnDrawing, mode == 0);
    SetChecked(kTurnCursor, mode != 0);
    return ExchangeDouble(false, kAngle, &angle);
  }
  // The number goes through a local, so text that does not parse leaves both angle and mode as
  // they were.
  double value = angle;
  if (!ExchangeDouble(true, kAngle, &value)) return false;
  angle = value;
  mode = Checked(kTurnCursor) ? 1 : 0;
  return true;
}

void CSetDraftDlg::OnCommand(int id) {
  switch (id) {
    case kZero: SetText(kAngle, "0"); break;
    case kSign: SetText(kAngle, ui::ToggleSign(Text(kAngle))); break;
    case kEvaluate: {
      std::string value;
      // The field changes only when its text could be evaluated; otherwise the typed text stays.
      if (ui::EvaluateFieldText(Text(kAngle), true, ui::kSpinReal, &value)) SetText(kAngle, value);
      break;
    }
    case kPick:
      // Raised before OnOK because OptionDialogClosed reads it to tell a pick from a plain
      // confirmation.
      pick = true;
      OnOK();
      break;
    default: break;
  }
}

// ----- Command

CSetDraft::CSetDraft() : dialog_(std::make_unique<CSetDraftDlg>()) {}
CSetDraft::~CSetDraft() = default;

int CSetDraft::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  if (!view) return 0;
  target_ = view;
  step_ = 0;
  pick_ = 0;
  applied_ = 0;
  // A view without a navigation side leaves the angle and mode at the values the command already
  // holds.
  if (NavigationTarget* nav = NavigationOf(view)) {
    angle_ = nav->Transform().m_DraftAngle;
    mode_ = nav->Transform().m_nDraftMode;
  }
  angle_step_ = ReadSettingDouble(kSection, kStepKey, 1.0);
  RequestOptionDialog();
  return 0;
}

int CSetDraft::ShowOptionDialog() {
  dialog_->angle = angle_;
  dialog_->mode = mode_;
  dialog_->angle_step = angle_step_;
  dialog_->pick = pick_ != 0;
  if (!dialog_->Create(this)) return 0;
  dialog_->ShowWindow(true);
  return 0;
}

int CSetDraft::OptionDialogClosed(int result) {
  // The step may have been changed through the field's menu; it is kept
  // whether the dialog was confirmed or not.
  angle_step_ = dialog_->Spin(CSetDraftDlg::kAngle).real_step;
  dialog_->angle_step = angle_step_;
  WriteSettingDouble(kSection, kStepKey, angle_step_);
  if (result != 1) {
    End();
    return 0;
  }
  // Taken before the pick branch, so the mode chosen in the dialog survives the pick, and a
  // cancelled pick returns to the typed angle.
  angle_ = dialog_->angle;
  mode_ = dialog_->mode;
  if (dialog_->pick) {
    pick_ = 1;
    pick_step_ = 0;
    BeginPick();
    return 0;
  }
  // Angles strictly inside one turn keep their sign and value, so -90 stays -90, while 360 or 725
  // is normalized. The negated test also sends a value that is not a number that way.
  if (!(angle_ > -360 && angle_ < 360)) geometry::NormalizeAngleDeg(&angle_);
  applied_ = 1;
  if (NavigationTarget* nav = NavigationOf(target_)) ApplyDrafter(*nav, angle_, mode_, 1);
  // The drawing of the view that took the drafter has changed, whichever
  // drawing's window is in front now.
  if (target_ && target_->Document()) target_->Document()->SetModifiedFlag();
  End();
  return 0;
}

void CSetDraft::BeginPick() {
  InitInputRequest(&request_);
  request_.point_input = 1;
  const AppSettings* s = CurrentSettings();
  const bool input3d = s && s->Mode3D;
  request_.input_kind = input3d ? command::kKindPoint3D : command::kKindPoint2D;
  // The second point drags a line from the first. Both anchors are filled, since the drawing mode
  // decides whether the 2D or the 3D shape is used.
  if (pick_step_ == 1) {
    request_.shape = input3d ? command::kShapeLine3D : command::kShapeLine2D;
    request_.anchor2d = {first_.x, first_.y};
    request_.anchor3d = first_;
  }
  PostPrompted(*this, &request_, pick_step_ == 0 ? kPromptFirst : kPromptSecond);
}

void CSetDraft::OnPoint(command::CommandView* view) {
  if (!pick_) return;
  if (CancelsInput(request_)) {
    // Cancelling the second point steps back to the first one; cancelling the first leaves the
    // pick.
    if (pick_step_ == 1) {
      pick_step_ = 0;
      BeginPick();
      return;
    }
    // No point yet: back to the dialog with the angle it had.
    pick_ = 0;
    RequestOptionDialog();
    return;
  }
  if (request_.button != 1 || !view) {
    BeginPick();
    return;
  }
  if (pick_step_ == 0) {
    first_ = request_.world;
    pick_step_ = 1;
    BeginPick();
    return;
  }
  const command::Point3d second = request_.world;
  // Only x and y count: from (10, 10, 0) to (10, 30, 5) the differences passed are 0 and 20, and
  // the height is ignored.
  angle_ = geometry::CalcAngleDeg(second.x - first_.x, second.y - first_.y);
  pick_ = 0;
  pick_step_ = 0;
  RequestOptionDialog();
}

}  // namespace view::navigation
