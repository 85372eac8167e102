#include "commands/draw/ellipse_dialogs.h"

#include <string>

#include "commands/draw/circle_dialogs.h"
#include "commands/draw/option_dialog.h"
#include "platform/user_services.h"
#include "ui/spin.h"

namespace commands::draw {

// ----- Chooser

const ui::DialogTemplate& CEllipseTypeDlg::Template() {
  static const ui::DialogTemplate kTemplate = MakeModeChooserTemplate(
      kTemplateId, "楕円",
      {{kFixed, "半径固定(&F)"}, {kCentre, "半径指定(&R)"}, {kThreePoints, "３点指定(&3)"}});
  return kTemplate;
}

CEllipseTypeDlg::CEllipseTypeDlg() : CModeChooserDlg(Template()) {}

// ----- Fixed-radius dialog

const ui::DialogTemplate& CEllipseFixedDlg::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    constexpr unsigned kRow = ui::kControlSameRow;
    constexpr unsigned kOwner = ui::kControlOwnerDrawn;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "楕円(半径固定)";
    t.controls = {
        {ControlKind::Label, -1, "X半径(&R)"},
        {ControlKind::Button, kXCopyRadius, "=", "", kRow | kOwner},
        {ControlKind::SpinEdit, kXRadius, "", "X radius", kRow},
        {ControlKind::Button, kXRadiusEval, "A", "", kRow},
        {ControlKind::Button, kXRadiusPick, "図面", "measure the X radius", kRow | kOwner},
        {ControlKind::Label, -1, "Y半径(&S)"},
        {ControlKind::Button, kYCopyRadius, "=", "", kRow | kOwner},
        {ControlKind::SpinEdit, kYRadius, "", "Y radius", kRow},
        {ControlKind::Button, kYRadiusEval, "A", "", kRow},
        {ControlKind::Button, kYRadiusPick, "図面", "measure the Y radius", kRow | kOwner},
        {ControlKind::Label, -1, "原点"},
        {ControlKind::Picture, kOrigin, "", "the point of the ellipse that is placed", kRow, 6,
         3},
        {ControlKind::Label, -1, "回転(&A)"},
        {ControlKind::Button, kRotateZero, "0", "", kRow | kOwner},
        {ControlKind::Button, kRotateSign, "+-", "", kRow | kOwner},
        {ControlKind::SpinEdit, kRotate, "", "rotation", kRow},
        {ControlKind::Button, kRotateEval, "A", "", kRow},
        {ControlKind::Button, kRotatePick, "図面", "measure the rotation", kRow | kOwner},
        {ControlKind::Label, -1, "オフセット："},
    };
    AddOffsetRows(&t.controls, kXRow, kYRow);
    const ui::ControlDecl rest[] = {
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
    };
    t.controls.insert(t.controls.end(), std::begin(rest), std::end(rest));
    return t;
  }();
  return kTemplate;
}

CEllipseFixedDlg::CEllipseFixedDlg() : ui::CCommandDialog(Template()) { place_at_cursor = 0; }

void CEllipseFixedDlg::OnInitDialog() {
  const RealField fields[] = {{kXRadius, x_radius_step, kLengthTemplates},
                              {kYRadius, y_radius_step, kLengthTemplates},
                              {kRotate, rotate_step, kAngleTemplates},
                              {kXOffset, x_step, kLengthTemplates},
                              {kYOffset, y_step, kLengthTemplates}};
  SetUpRealFields(*this, fields);
  origin_.SetCode(OriginCellOfCode(origin_code));
  UpdateData(false);
}

bool CEllipseFixedDlg::ExchangeData(bool save) {
  if (!ExchangeDouble(save, kXRadius, &x_radius)) return false;
  if (!ExchangeDouble(save, kYRadius, &y_radius)) return false;
  if (!ExchangeDouble(save, kRotate, &rotate)) return false;
  if (!ExchangeDouble(save, kXOffset, &x_offset)) return false;
  if (!ExchangeDouble(save, kYOffset, &y_offset)) return false;
  ExchangeCheck(save, kXCheck, &x_on);
  ExchangeCheck(save, kYCheck, &y_on);
  return true;
}

void CEllipseFixedDlg::OnControlChanged(int id) {
  if (!EditCheckOn()) return;
  if (id == kXOffset) SetChecked(kXCheck, true);
  if (id == kYOffset) SetChecked(kYCheck, true);
}

void CEllipseFixedDlg::OnCommand(int id) {
  static constexpr FieldButtons kRows[] = {
      {kXRadius, kXCopyRadius, kYRadius, 0, 0, kXRadiusEval},
      {kYRadius, kYCopyRadius, kXRadius, 0, 0, kYRadiusEval},
      {kRotate, 0, 0, kRotateZero, kRotateSign, kRotateEval}};
  static const std::vector<FieldButtons> kOffsetRows = OffsetFieldButtons(kXRow, kYRow);
  if (PressFieldButton(*this, id, kRows) || PressFieldButton(*this, id, kOffsetRows)) return;
  switch (id) {
    case kXRadiusPick: CloseToMeasure(*this, &pick, EllipsePick::kXRadius); break;
    case kYRadiusPick: CloseToMeasure(*this, &pick, EllipsePick::kYRadius); break;
    case kRotatePick: CloseToMeasure(*this, &pick, EllipsePick::kRotate); break;
    case kXPick: CloseToMeasure(*this, &pick, EllipsePick::kXOffset); break;
    case kYPick: CloseToMeasure(*this, &pick, EllipsePick::kYOffset); break;
    default: break;
  }
}

void CEllipseFixedDlg::OnOK() {
  x_radius_step = Spin(kXRadius).real_step;
  y_radius_step = Spin(kYRadius).real_step;
  rotate_step = Spin(kRotate).real_step;
  x_step = Spin(kXOffset).real_step;
  y_step = Spin(kYOffset).real_step;
  if (!UpdateData(true)) {
    pick = EllipsePick::kNone;
    return;
  }
  if (pick == EllipsePick::kNone) {
    for (const auto& [id, value] : {std::pair{kXRadius, x_radius}, std::pair{kYRadius, y_radius}}) {
      if (!(value > 0)) {
        platform::ShowMessage(kMessageRadius, platform::kMbOk);
        RequestFocus(id);
        return;
      }
    }
  }
  origin_code = OriginCodeOfCell(origin_.code());
  ui::CCommandDialog::OnOK();
}

}  // namespace commands::draw
