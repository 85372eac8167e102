/*
 * Runs the dialog in which the attenuation coefficients are typed, evaluated, zeroed or dragged on
 * a curve. The three edits are the meeting point: buttons and curve drags write their text through
 * UserSetText, and OnControlChanged carries each change on to the preview light and, outside a
 * drag, to the curve's points. Closing reads the edits back into kc, kl and kq.
 */
#include "render/lights/attenuation_dialog.h"

#include "render/preview/edit_number.h"
#include "ui/controls.h"
#include "ui/modal_dialog.h"
#include "ui/spin.h"

namespace render::lights {

using preview::EditNumber;

namespace {
// Ties an edit to its two buttons, so that OnCommand can treat the three coefficients alike.
struct CoefficientRow {
  int edit, evaluate, zero;
};
constexpr CoefficientRow kRows[] = {
    {kAttKc, kAttEvaluateKc, kAttZeroKc},
    {kAttKl, kAttEvaluateKl, kAttZeroKl},
    {kAttKq, kAttEvaluateKq, kAttZeroKq},
};
}  // namespace

// The template is a function-local static, built on the first call and shared by every dialog of
// this class.
const ui::DialogTemplate& CAttenuationDlg::Template() {
  using ui::ControlKind;
  // Puts an edit and its two buttons on the line of the label before them.
  constexpr unsigned kRow = ui::kControlSameRow;
  static const ui::DialogTemplate kTemplate{
      kAttenuationDialog,
      "減衰設定",
      {
          {ControlKind::Picture, kAttPreview, "", "light preview", 0, 12, 5, 0},
          {ControlKind::Label, 1683, "減衰式", "", 0, 0, 0, 0},
          {ControlKind::Label, 1684, "                 1", "", 0, 0, 0, 0},
          {ControlKind::Label, -1, "―――――――――――", "", 0, 0, 0, 0},
          // The square of d as a superscript: one label where the formula
          // needs no second one to raise the "2".
          {ControlKind::Label, 1685, "kc + kl * d + kq * d²", "", 0, 0, 0, 0},
          {ControlKind::Label, 1687, "( d は光源からの距離 )", "", 0, 0, 0, 0},
          {ControlKind::Label, 1688, "kc、kl、kqを入力して下さい。", "", 0, 0, 0, 0},
          {ControlKind::Picture, kAttCurve, "", "attenuation curve", 0, 40, 8, 0},
          {ControlKind::Label, -1, "k&c", "", 0, 0, 0, 0},
          {ControlKind::Edit, kAttKc, "", "constant coefficient", kRow, 12, 0, 0},
          {ControlKind::Button, kAttEvaluateKc, "A", "evaluate the expression", kRow, 0, 0, 0},
          {ControlKind::Button, kAttZeroKc, "0", "set to 0", kRow, 0, 0, 0},
          {ControlKind::Label, -1, "k&l", "", 0, 0, 0, 0},
          {ControlKind::Edit, kAttKl, "", "linear coefficient", kRow, 12, 0, 0},
          {ControlKind::Button, kAttEvaluateKl, "A", "evaluate the expression", kRow, 0, 0, 0},
          {ControlKind::Button, kAttZeroKl, "0", "set to 0", kRow, 0, 0, 0},
          {ControlKind::Label, -1, "k&q", "", 0, 0, 0, 0},
          {ControlKind::Edit, kAttKq, "", "quadratic coefficient", kRow, 12, 0, 0},
          {ControlKind::Button, kAttEvaluateKq, "A", "evaluate the expression", kRow, 0, 0, 0},
          {ControlKind::Button, kAttZeroKq, "0", "set to 0", kRow, 0, 0, 0},
          {ControlKind::Label, -1,
           "減衰式を設定すると「点光源」「スポット光源」の光源位置からの距離によって\n"
           "光の効果を減じることができます。",
           "", 0, 0, 0, 0},
          {ControlKind::Label, -1, "Kc=1、kl=0、kq=0にすると減衰を行いません。", "", 0, 0, 0, 0},
          {ControlKind::Button, 1, "OK", "", ui::kControlDefault, 0, 0, 0},
          {ControlKind::Button, 2, "ｷｬﾝｾﾙ", "", 0, 0, 0, 0},
      }};
  return kTemplate;
}

CAttenuationDlg::CAttenuationDlg() : ui::DialogModel(Template()) {}

// Goes by the text in the edits, so the precision is that of what is shown or typed there.
Attenuation CAttenuationDlg::EditedCoefficients() const {
  return {EditNumber(Text(kAttKc)), EditNumber(Text(kAttKl)), EditNumber(Text(kAttKq))};
}

// `light`, `preview_settings` and the three coefficients have to be set before this runs, as
// everything shown starts from them.
void CAttenuationDlg::OnInitDialog() {
  preview.light = light;
  preview.settings = preview_settings;
  preview.light.Kc = kc;
  preview.light.Kl = kl;
  preview.light.Kq = kq;
  SetText(kAttKc, CoefficientText(kc));
  SetText(kAttKl, CoefficientText(kl));
  SetText(kAttKq, CoefficientText(kq));
  // Needs the edits filled first, because the curve starts from their text. A kc of 0.123456789
  // reaches it as 0.12345679, while the preview light has the full number.
  curve.Create(EditedCoefficients());
}

void CAttenuationDlg::OnControlChanged(int id) {
  if (id != kAttKc && id != kAttKl && id != kAttKq) return;
  if (repaint_curve) repaint_curve();
  // Only the changed edit is parsed; the other two coefficients are already in the preview light,
  // which OnInitDialog filled.
  const double value = EditNumber(Text(id));
  (id == kAttKc ? preview.light.Kc : id == kAttKl ? preview.light.Kl : preview.light.Kq) = value;
  // During a drag the numbers come from the points themselves. Moving the points to the fitted
  // curve here would pull the handle away from the mouse whenever the fit does not pass through
  // it.
  if (!curve.dragging)
    curve.SetCoefficients({preview.light.Kc, preview.light.Kl, preview.light.Kq});
  if (repaint_preview) repaint_preview();
}

void CAttenuationDlg::OnCommand(int id) {
  // An id that belongs to no row, such as that of OK, falls through without effect.
  for (const CoefficientRow& row : kRows) {
    if (id == row.zero) {
      // Set as user input, so that the preview and the curve follow just as for a typed 0.
      UserSetText(row.edit, "0");
      return;
    }
    if (id == row.evaluate) {
      std::string text;
      // An expression that cannot be evaluated leaves the edit as the user typed it.
      if (ui::EvaluateFieldText(Text(row.edit), false, ui::kSpinReal, &text))
        UserSetText(row.edit, text);
      return;
    }
  }
}

void CAttenuationDlg::CurvePress(int x, int y) {
  if (curve.Press(x, y) && repaint_curve) repaint_curve();
}

void CAttenuationDlg::CurveMove(int x, int y) {
  // Empty both without a drag and when the fit is impossible, for instance with P1 pulled down to
  // the value 0; the edits then keep their last numbers.
  const std::optional<Attenuation> fitted = curve.Drag(x, y);
  if (fitted) {
    // Written as the user would type them: the preview follows, the points
    // stay where they were dragged.
    UserSetText(kAttKc, CoefficientText(fitted->kc));
    UserSetText(kAttKl, CoefficientText(fitted->kl));
    UserSetText(kAttKq, CoefficientText(fitted->kq));
  }
  // Also needed when nothing was fitted, since the dragged point and the readout have moved all
  // the same.
  if (curve.dragging && repaint_curve) repaint_curve();
}

void CAttenuationDlg::CurveRelease() {
  // The end of a click that started no drag needs no repaint.
  if (!curve.dragging) return;
  curve.Release();
  if (repaint_curve) repaint_curve();
}

void CAttenuationDlg::CurveEditMaximum() {
  CValueEditDlg dialog;
  dialog.value = curve.layout.max_distance;
  // Any result but 1, the code of OK, leaves the maximum as it was. The coefficients are not
  // touched in either case.
  if (ui::RunModalDialog(dialog) != 1) return;
  curve.SetMaxDistance(dialog.value);
  if (repaint_curve) repaint_curve();
}

// OK and Cancel both come through here, so the edited coefficients, the preview settings and the
// greatest distance are taken over either way.
void CAttenuationDlg::Close() {
  const Attenuation a = EditedCoefficients();
  kc = a.kc;
  kl = a.kl;
  kq = a.kq;
  preview_settings = preview.settings;
  WriteMaxDistance("AttenuationWnd", curve.layout.max_distance);
}

void CAttenuationDlg::OnOK() {
  Close();
  // The result code is the one difference between the two ways out: 1 here, 2 for Cancel. Close
  // comes first, so the members are up to date when the dialog ends.
  EndDialog(1);
}

void CAttenuationDlg::OnCancel() {
  Close();
  EndDialog(2);
}

}  // namespace render::lights
