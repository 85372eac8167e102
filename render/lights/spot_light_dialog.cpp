/*
 * Runs the spot light dialog's two angle edits and keeps the floor preview and the cone window in
 * step with them. OnInitDialog fills the edits, each change then goes through OnControlChanged
 * into the preview's copy of the light, and Close reads the edits back into coneA and coneB. The
 * edit texts hold the current angles in between.
 */
#include "render/lights/spot_light_dialog.h"

#include "geometry/format_double.h"
#include "platform/settings_store.h"
#include "render/preview/edit_number.h"
#include "ui/spin.h"

namespace render::lights {

using preview::EditNumber;

const ui::DialogTemplate& CSpotLightDlg::Template() {
  using ui::ControlKind;
  constexpr unsigned kRow = ui::kControlSameRow;
  static const ui::DialogTemplate kTemplate{
      kSpotLightDialog,
      "スポット光設定",
      {
          {ControlKind::Picture, kSpotPreview, "", "light preview", 0, 12, 5, 0},
          {ControlKind::Picture, kSpotConeWindow, "", "spot cone", kRow, 12, 5, 0},
          {ControlKind::Label, -1, "傘(&a)", "", 0, 0, 0, 0},
          {ControlKind::SpinEdit, kSpotAngleA, "", "cone angle (a), degrees", kRow, 8, 0, 0},
          {ControlKind::Button, kSpotEvaluateA, "A", "evaluate the expression", kRow, 0, 0, 0},
          {ControlKind::Label, -1, "傘(&b)", "", 0, 0, 0, 0},
          {ControlKind::SpinEdit, kSpotAngleB, "", "cone angle (b), degrees", kRow, 8, 0, 0},
          {ControlKind::Button, kSpotEvaluateB, "A", "evaluate the expression", kRow, 0, 0, 0},
          {ControlKind::Label, -1, "傘(a)部分は、もっとも明るく表示されます。", "", 0, 0, 0, 0},
          {ControlKind::Label, -1,
           "傘(a)から傘(b)までの範囲にかけて、だんだんと光の強さは弱くなります。", "", 0, 0, 0, 0},
          {ControlKind::Label, -1,
           "傘(b)より大きい角度には、この「スポット光源」による光の影響は受けなくなります。", "", 0,
           0, 0, 0},
          {ControlKind::Label, kSpotPrompt, "スポットの設定を行って下さい。", "", 0, 0, 0, 0},
          {ControlKind::Button, 1, "OK", "", ui::kControlDefault, 0, 0, 0},
          {ControlKind::Button, 2, "ｷｬﾝｾﾙ", "", 0, 0, 0, 0},
      }};
  return kTemplate;
}

CSpotLightDlg::CSpotLightDlg() : ui::DialogModel(Template()) {}

// The members stepA and stepB serve as defaults for steps not yet stored.
void CSpotLightDlg::OnInitDialog() {
  const platform::Profile& profile = platform::AppProfile();
  stepA = profile.GetInt("Light", "A", stepA);
  stepB = profile.GetInt("Light", "B", stepB);
  for (auto [id, step] : {std::pair{kSpotAngleA, stepA}, std::pair{kSpotAngleB, stepB}}) {
    ui::SpinEditState& spin = Spin(id);
    spin.SetValueType(ui::kSpinInteger);
    spin.int_step = step;
    spin.template_kind = 2;  // angles
    spin.SetRange(0, 180);
  }
  preview.light = light;
  preview.settings = preview_settings;
  SetText(kSpotAngleA, geometry::FormatDoubleString(coneA, geometry::kDecimalsTrim));
  SetText(kSpotAngleB, geometry::FormatDoubleString(coneB, geometry::kDecimalsTrim));
  // The angles are read back from the texts, so the preview starts with what the edits show and
  // not with digits lost in formatting.
  preview.light.ConeA = EditNumber(Text(kSpotAngleA));
  preview.light.ConeB = EditNumber(Text(kSpotAngleB));
}

// The cone window reads the edits itself, so it can repaint before the preview's light is updated.
// During a cone drag the floor preview takes the new angle but is not repainted; that waits for
// the end of the drag.
void CSpotLightDlg::OnControlChanged(int id) {
  if (id != kSpotAngleA && id != kSpotAngleB) return;
  if (repaint_cone) repaint_cone();
  (id == kSpotAngleA ? preview.light.ConeA : preview.light.ConeB) = EditNumber(Text(id));
  if (!cone.dragging && repaint_preview) repaint_preview();
}

void CSpotLightDlg::OnCommand(int id) {
  if (id != kSpotEvaluateA && id != kSpotEvaluateB) return;
  const int edit = id == kSpotEvaluateA ? kSpotAngleA : kSpotAngleB;
  const ui::SpinEnterOutcome outcome = ui::SpinEditEnter(Spin(edit), Text(edit), true);
  // Goes in as a user's edit, and only when evaluating changed the text, so that the usual change
  // handling follows.
  if (outcome.text_changed) UserSetText(edit, outcome.text);
}

// coneA and coneB are overwritten on Cancel too, so a caller has to check the result before taking
// them.
void CSpotLightDlg::Close() {
  coneA = EditNumber(Text(kSpotAngleA));
  coneB = EditNumber(Text(kSpotAngleB));
  preview_settings = preview.settings;
  platform::Profile& profile = platform::AppProfile();
  profile.WriteInt("Light", "A", Spin(kSpotAngleA).int_step);
  profile.WriteInt("Light", "B", Spin(kSpotAngleB).int_step);
}

void CSpotLightDlg::OnOK() {
  // The edits are read before the base class ends the dialog.
  Close();
  ui::DialogModel::OnOK();
}

void CSpotLightDlg::OnCancel() {
  Close();
  ui::DialogModel::OnCancel();
}

}  // namespace render::lights
