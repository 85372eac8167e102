#include "commands/edit/offset_dialog.h"

#include "app/orvane_app.h"
#include "commands/draw/option_dialog.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/spin.h"

namespace commands::edit {

namespace {

constexpr int kMatchBoxes[] = {COffsetDlg::kMatchLayer,  COffsetDlg::kMatchColor,
                               COffsetDlg::kMatchLType,  COffsetDlg::kMatchWidth,
                               COffsetDlg::kMatchGroup,  COffsetDlg::kMatchHeight,
                               COffsetDlg::kMatchThickness};
// What the standard view hides.
constexpr int kDetailControls[] = {
    COffsetDlg::kKeepSources,  COffsetDlg::kSearch,        COffsetDlg::kToleranceZero,
    COffsetDlg::kTolerance,    COffsetDlg::kToleranceEval, COffsetDlg::kDefaults,
    COffsetDlg::kMatchLayer,   COffsetDlg::kMatchColor,    COffsetDlg::kMatchLType,
    COffsetDlg::kMatchWidth,   COffsetDlg::kMatchGroup,    COffsetDlg::kMatchHeight,
    COffsetDlg::kMatchThickness};

}  // namespace

const ui::DialogTemplate& COffsetDlg::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    constexpr unsigned kRow = ui::kControlSameRow;
    constexpr unsigned kOwner = ui::kControlOwnerDrawn;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "内外法線";
    t.controls = {
        {ControlKind::Label, -1, "距離(&D)"},
        {ControlKind::SpinEdit, kDistance, "", "offset distance", kRow},
        {ControlKind::Button, kDistanceEval, "A", "evaluate the expression", kRow},
        {ControlKind::Button, kFromDrawing, "図面", "measure the distance in the drawing",
         kRow | kOwner},
        {ControlKind::CheckBox, kPickPrimitives, "プリミティブ指示(&R)"},
        {ControlKind::CheckBox, kCurrentAttributes, "アクティブ属性で作成(&Z)"},
        {ControlKind::CheckBox, kPolylines, "ポリライン化(&P)"},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
        {ControlKind::Button, kViewSwitch, "詳細設定(&M)"},
        {ControlKind::Label, kSeparator, ""},
        {ControlKind::CheckBox, kKeepSources, "元データを残す(&N)"},
        {ControlKind::GroupBegin, -1, ""},
        {ControlKind::CheckBox, kSearch, "連続線の自動検索(&S)"},
        {ControlKind::Label, -1, "誤差(&Q)"},
        {ControlKind::SpinEdit, kTolerance, "", "tolerance of the search", kRow},
        {ControlKind::Button, kToleranceZero, "0", "", kRow},
        {ControlKind::Button, kToleranceEval, "A", "evaluate the expression", kRow},
        {ControlKind::Button, kDefaults, "既定値に戻す(&I)", "", kRow},
        {ControlKind::CheckBox, kMatchLayer, "レイヤ(&L)"},
        {ControlKind::CheckBox, kMatchColor, "カラー(&C)", "", kRow},
        {ControlKind::CheckBox, kMatchLType, "線種(&T)", "", kRow},
        {ControlKind::CheckBox, kMatchWidth, "線幅(&W)", "", kRow},
        {ControlKind::CheckBox, kMatchGroup, "グループ(&G)"},
        {ControlKind::CheckBox, kMatchHeight, "高さ(&H)", "", kRow},
        {ControlKind::CheckBox, kMatchThickness, "厚み(&A)", "", kRow},
        {ControlKind::GroupEnd, -1, ""},
    };
    return t;
  }();
  return kTemplate;
}

COffsetDlg::COffsetDlg() : ui::CCommandDialog(Template()) { place_at_cursor = 0; }

void COffsetDlg::OnInitDialog() {
  const draw::RealField distance_field[] = {{kDistance, distance_step, draw::kLengthTemplates}};
  draw::SetUpRealFields(*this, distance_field);
  ui::SpinEditState& t = Spin(kTolerance);
  t.SetValueType(ui::kSpinReal);
  t.int_step = tolerance_step;
  t.real_step = tolerance_step;
  if (COrvaneApp* app = TheApp())
    standard_view = app->profile().GetInt("Offset", "bSpecial", standard_view);
  ApplyLayout();
  pick_primitives = free_mode ? 0 : 1;
  EnablePickDependents();
  SetEnabled(kPolylines, true);
  UpdateData(false);
}

void COffsetDlg::ApplyLayout() {
  const bool details = standard_view == 0;
  SetText(kViewSwitch, platform::MessageText(details ? kToStandard : kToDetails));
  for (int id : kDetailControls) {
    SetVisible(id, details);
    SetEnabled(id, details);
  }
}

void COffsetDlg::EnablePickDependents() {
  const bool picking = pick_primitives != 0;
  for (int id : {kSearch, kCurrentAttributes, kKeepSources}) SetEnabled(id, picking);
}

bool COffsetDlg::ExchangeData(bool save) {
  if (!ExchangeDouble(save, kDistance, &distance)) return false;
  if (!ExchangeDouble(save, kTolerance, &tolerance)) return false;
  ExchangeCheck(save, kPolylines, &make_polylines);
  ExchangeCheck(save, kSearch, &search_continuous);
  ExchangeCheck(save, kCurrentAttributes, &current_attributes);
  ExchangeCheck(save, kKeepSources, &keep_sources);
  ExchangeCheck(save, kMatchColor, &match_color);
  ExchangeCheck(save, kMatchGroup, &match_group);
  ExchangeCheck(save, kMatchHeight, &match_height);
  ExchangeCheck(save, kMatchLayer, &match_layer);
  ExchangeCheck(save, kMatchLType, &match_ltype);
  ExchangeCheck(save, kMatchThickness, &match_thickness);
  ExchangeCheck(save, kMatchWidth, &match_width);
  ExchangeCheck(save, kPickPrimitives, &pick_primitives);
  return true;
}

void COffsetDlg::ToleranceEdited() {
  search_continuous = 1;
  SetChecked(kSearch, true);
}

void COffsetDlg::RestoreDefaults() {
  tolerance = 1.0;
  match_color = match_height = match_layer = match_ltype = match_thickness = match_width = 1;
  match_group = 0;
  for (int id : kMatchBoxes) SetChecked(id, id != kMatchGroup);
  // Replacing the whole text is an edit of the tolerance even when the text
  // stays the same.
  SetText(kTolerance, platform::FormatC("%f", 1.0));
  ToleranceEdited();
}

void COffsetDlg::OnCommand(int id) {
  switch (id) {
    case kViewSwitch:
      standard_view = standard_view ? 0 : 1;
      ApplyLayout();
      return;
    case kToleranceZero:
      UserSetText(kTolerance, "0");
      return;
    case kToleranceEval:
      draw::EvaluateField(*this, kTolerance);
      return;
    case kDistanceEval:
      draw::EvaluateField(*this, kDistance);
      return;
    case kDefaults:
      RestoreDefaults();
      return;
    case kFromDrawing:
      from_drawing = 1;
      OnOK();
      // A refused OK leaves the dialog up and the distance typed.
      if (modal() ? is_open() : window_exists()) from_drawing = 0;
      return;
    default:
      return;
  }
}

void COffsetDlg::OnControlChanged(int id) {
  if (id == kTolerance) return ToleranceEdited();
  if (id == kPickPrimitives) {
    UpdateData(true);
    free_mode = Checked(kPickPrimitives) ? 0 : 1;
    pick_primitives = free_mode ? 0 : 1;
    EnablePickDependents();
    SetEnabled(kPolylines, true);
    return;
  }
  for (int box : kMatchBoxes) {
    if (id != box) continue;
    UpdateData(true);
    if (draw::EditCheckOn()) search_continuous = 1;
    UpdateData(false);
    return;
  }
}

void COffsetDlg::OnOK() {
  if (!from_drawing && !UpdateData(true)) return;
  if (tolerance < 0) {
    if (standard_view) {
      standard_view = 0;
      ApplyLayout();
    }
    RequestFocus(kTolerance);
    platform::ErrorBeep();
    return;
  }
  distance_step = Spin(kDistance).real_step;
  if (!UpdateData(true)) return;
  free_mode = pick_primitives ? 0 : 1;
  if (COrvaneApp* app = TheApp()) app->profile().WriteInt("Offset", "bSpecial", standard_view);
  ui::CCommandDialog::OnOK();
}

}  // namespace commands::edit
