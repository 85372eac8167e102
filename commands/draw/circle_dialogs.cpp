/*
 * Builds both CIRCLE dialogs from templates made once, and runs the fixed-radius one. The public
 * fields of the dialog carry values both ways: OnInitDialog sends them to the controls with
 * UpdateData(false), and OnOK reads them back, derives the type from the two check boxes and
 * stores the origin code. A measuring button closes the dialog through the same OnOK, leaving its
 * measure flag set for the command. Origin codes are turned into cells of the picker on the way in
 * and back into codes on the way out.
 */
#include "commands/draw/circle_dialogs.h"

#include <cmath>
#include <string>

#include "commands/draw/option_dialog.h"
#include "platform/numbers.h"
#include "platform/user_services.h"
#include "ui/spin.h"

namespace commands::draw {

// ----- Chooser

const ui::DialogTemplate& CCircleTypeDlg::Template() {
  static const ui::DialogTemplate kTemplate =
      MakeModeChooserTemplate(kTemplateId, "円",
                              {{kFixed, "半径固定(&F)"},
                               {kByPoint, "半径指定(&R)"},
                               {kThreePoints, "３点指定(&3)"},
                               {kThreeLines, "３接線指定(&T)"}});
  return kTemplate;
}

CCircleTypeDlg::CCircleTypeDlg() : CModeChooserDlg(Template()) {}

// ----- Origin codes

int OriginCellOfCode(int origin_code) { return (origin_code / 3) * 4 + origin_code % 3; }
// Inverse of OriginCellOfCode for codes 0 to 8: code 5 (column 2, row 1) is cell 1 * 4 + 2 = 6,
// and cell 6 gives back 2 + 3 * 1 = 5. The two numberings agree only in the first row, so convert
// at every crossing.
int OriginCodeOfCell(int cell_code) { return cell_code % 4 + 3 * ((cell_code / 4) % 4); }

// ----- Fixed-radius dialog

const ui::DialogTemplate& CCircleDlg::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    constexpr unsigned kRow = ui::kControlSameRow;
    constexpr unsigned kOwner = ui::kControlOwnerDrawn;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "円(半径固定)";
    t.controls = {
        {ControlKind::Label, -1, "半径(&R)"},
        {ControlKind::SpinEdit, kRadius, "", "radius"},
        {ControlKind::Button, kRadiusEval, "A", "", kRow},
        {ControlKind::Button, kRadiusPick, "図面", "measure the radius in the drawing",
         kRow | kOwner},
        {ControlKind::Label, -1, "原点"},
        {ControlKind::Picture, kOrigin, "", "the point of the circle that is placed", kRow, 6, 3},
        {ControlKind::Label, -1, "オフセット："},
    };
    AddOffsetRows(&t.controls, kXRow, kYRow);
    const ui::ControlDecl rest[] = {
        {ControlKind::CheckBox, kThroughTwoPoints, "通過点指定(&P)"},
        {ControlKind::CheckBox, kTangentTwoFigures, "２図形に接する円(&T)"},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
    };
    // Inserted after AddOffsetRows has appended its controls, so that the check boxes and closing
    // buttons follow the offset rows.
    t.controls.insert(t.controls.end(), std::begin(rest), std::end(rest));
    return t;
  }();
  return kTemplate;
}

CCircleDlg::CCircleDlg() : ui::CCommandDialog(Template()) { place_at_cursor = 0; }

void CCircleDlg::OnInitDialog() {
  const RealField fields[] = {{kRadius, radius_step, kLengthTemplates},
                              {kXOffset, x_step, kLengthTemplates},
                              {kYOffset, y_step, kLengthTemplates}};
  SetUpRealFields(*this, fields);
  origin_.SetCode(OriginCellOfCode(origin_code));
  // With any other type the check boxes keep the values set by the caller. This must precede
  // UpdateData(false), which shows them.
  if (type == 0 || type == 4 || type == 5) {
    tangent_two_figures = type == 5 ? 1 : 0;
    through_two_points = type == 4 ? 1 : 0;
  }
  UpdateData(false);
  EnableOffsetControls(!through_two_points && !tangent_two_figures);
}

// Stops at the first number that fails, so after a failed save the earlier fields may already hold
// new values while the later ones keep their old ones.
bool CCircleDlg::ExchangeData(bool save) {
  if (!ExchangeDouble(save, kRadius, &radius)) return false;
  ExchangeCheck(save, kXCheck, &x_on);
  ExchangeCheck(save, kYCheck, &y_on);
  if (!ExchangeDouble(save, kXOffset, &x_offset)) return false;
  if (!ExchangeDouble(save, kYOffset, &y_offset)) return false;
  ExchangeCheck(save, kTangentTwoFigures, &tangent_two_figures);
  ExchangeCheck(save, kThroughTwoPoints, &through_two_points);
  return true;
}

// The radius controls stay out of the list because a radius is needed with either check box too.
void CCircleDlg::EnableOffsetControls(bool enable) {
  for (int id : {kXOffset, kYOffset, kXPick, kYPick, kXCheck, kYCheck, kOrigin, kXCopy, kYCopy,
                 kXSign, kYSign, kXZero, kYZero, kXEval, kYEval}) {
    SetEnabled(id, enable);
  }
}

void CCircleDlg::OnControlChanged(int id) {
  switch (id) {
    case kThroughTwoPoints:
    case kTangentTwoFigures: {
      // The two exclude each other.
      const int other = id == kThroughTwoPoints ? kTangentTwoFigures : kThroughTwoPoints;
      if (Checked(id)) SetChecked(other, false);
      EnableOffsetControls(!Checked(kThroughTwoPoints) && !Checked(kTangentTwoFigures));
      break;
    }
    case kXOffset:
      if (EditCheckOn()) SetChecked(kXCheck, true);
      break;
    case kYOffset:
      if (EditCheckOn()) SetChecked(kYCheck, true);
      break;
    default: break;
  }
}

void CCircleDlg::OnCommand(int id) {
  static constexpr FieldButtons kRows[] = {{kRadius, 0, 0, 0, 0, kRadiusEval}};
  static const std::vector<FieldButtons> kOffsetRows = OffsetFieldButtons(kXRow, kYRow);
  if (PressFieldButton(*this, id, kRows) || PressFieldButton(*this, id, kOffsetRows)) return;
  switch (id) {
    case kRadiusPick: measure_radius = 1; OnOK(); break;
    case kXPick: measure_x = 1; OnOK(); break;
    case kYPick: measure_y = 1; OnOK(); break;
    default: break;
  }
}

void CCircleDlg::OnOK() {
  x_step = Spin(kXOffset).real_step;
  y_step = Spin(kYOffset).real_step;
  radius_step = Spin(kRadius).real_step;
  if (!UpdateData(true)) {
    // The dialog stays open after a bad entry. Left set, a measure flag would make the next plain
    // OK pass as a request to measure and skip the radius test.
    measure_radius = measure_x = measure_y = 0;
    return;
  }
  type = through_two_points ? 4 : tangent_two_figures ? 5 : 0;
  // A measuring request passes even with radius 0; a plain OK needs a positive radius, otherwise
  // the message appears and the radius gets the focus.
  if (measure_radius || measure_x || measure_y || radius > 0) {
    origin_code = OriginCodeOfCell(origin_.code());
    ui::CCommandDialog::OnOK();
    return;
  }
  platform::ShowMessage(kMessageRadius, platform::kMbOk);
  RequestFocus(kRadius);
}

}  // namespace commands::draw
