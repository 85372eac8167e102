#include "commands/layer/attribute_dialogs.h"

#include "platform/user_services.h"

namespace commands::layer {
namespace {

using ui::ControlDecl;
using ui::ControlKind;
using ui::DialogTemplate;
constexpr unsigned kSame = ui::kControlSameRow;
constexpr unsigned kOwner = ui::kControlOwnerDrawn;

// The seven rows of boxes; with `checks` each row starts with its check
// box (361) instead of a label.

std::vector<ControlDecl> BoxRows(const AttributeBoxIds& ids, const std::array<int, 8>& checks,
                                 bool material_editable) {
  const bool with_checks = checks[0] >= 0;
  std::vector<ControlDecl> rows;
  const auto lead = [&](int kind, const char* text) {
    if (with_checks) {
      rows.push_back({ControlKind::CheckBox, checks[kind], text, "apply this attribute"});
    } else {
      rows.push_back({ControlKind::Label, -1, text, ""});
    }
  };
  lead(kBoxLayer, "レイヤ(&L)");
  rows.push_back({ControlKind::EditCombo, ids.layer, "", "layer number and name", kSame, 22});
  rows.push_back({ControlKind::Button, ids.layer_free, "*", "next free layer", kSame, 3});
  lead(kBoxColor, "カラー(&C)");
  rows.push_back({ControlKind::ComboBox, ids.color, "", "colour", kSame | kOwner, 22});
  lead(kBoxLineType, "線種(&T)");
  rows.push_back({ControlKind::ComboBox, ids.line_type, "", "line type", kSame | kOwner, 22});
  lead(kBoxWidth, "線幅(&W)");
  rows.push_back({ControlKind::EditCombo, ids.width, "", "width number and width", kSame, 22});
  lead(kBoxGroup, "ｸﾞﾙｰﾌﾟ(&G)");
  rows.push_back({ControlKind::SpinEdit, ids.group, "", "group number", kSame, 10});
  rows.push_back({ControlKind::Button, ids.group_free, "*", "next free group", kSame, 3});
  if (with_checks) {
    rows.push_back({ControlKind::CheckBox, checks[7], "個別(&P)", "a free group for each group", kSame});
  }
  lead(kBoxFill, "塗カラー(&F)");
  rows.push_back({ControlKind::ComboBox, ids.fill, "", "fill colour", kSame | kOwner, 22});
  rows.push_back({ControlKind::Button, ids.fill_system, "C", "choose the fill colour", kSame, 3});
  rows.push_back({ControlKind::Button, ids.fill_list, "L", "fill colour from the colour list", kSame, 3});
  lead(kBoxMaterial, "材質(&M)");
  rows.push_back({material_editable ? ControlKind::EditCombo : ControlKind::ComboBox, ids.material,
                  "", "material number and name", kSame, 22});
  if (ids.material_free >= 0) {
    rows.push_back({ControlKind::Button, ids.material_free, "*", "next free material", kSame, 3});
  }
  return rows;
}

AttributeBoxIds PlainIds() {
  AttributeBoxIds ids;
  ids.layer = kAtrLayerBox, ids.layer_free = kAtrLayerFree;
  ids.color = kAtrColorBox;
  ids.line_type = kAtrLineTypeBox;
  ids.width = kAtrWidthBox;
  ids.group = kAtrGroupEdit, ids.group_free = kAtrGroupFree;
  ids.fill = kAtrFillBox, ids.fill_system = kAtrFillSystem, ids.fill_list = kAtrFillList;
  ids.material = kAtrMaterialBox, ids.material_free = kAtrMaterialFree;
  return ids;
}

AttributeBoxIds InsertIds() {
  AttributeBoxIds ids;
  ids.layer = kInsLayerBox, ids.layer_free = kAtrLayerFree;
  ids.color = kInsColorBox;
  ids.line_type = kInsLineTypeBox;
  ids.width = kInsWidthBox;
  ids.group = kInsGroupEdit, ids.group_free = kAtrGroupFree;
  ids.fill = kInsFillBox, ids.fill_system = kAtrFillSystem, ids.fill_list = kAtrFillList;
  ids.material = kInsMaterialBox;
  return ids;
}

constexpr std::array<int, 8> kNoChecks{-1, -1, -1, -1, -1, -1, -1, -1};
constexpr std::array<int, 8> kInsertChecks{kInsLayerCheck, kInsColorCheck, kInsLineTypeCheck,
                                           kInsWidthCheck, kInsGroupCheck, kInsFillCheck,
                                           kInsMaterialCheck, kInsGroupEach};

DialogTemplate MakeTemplate(int id, const char* caption, const AttributeBoxIds& ids,
                            const std::array<int, 8>& checks, bool material_editable, bool with_list) {
  DialogTemplate t{id, caption, BoxRows(ids, checks, material_editable)};
  if (with_list) t.controls.push_back({ControlKind::Button, kAtrListButton, "属性ﾘｽﾄ(&Z)",
                                       "choose the attributes from the attribute list"});
  t.controls.push_back({ControlKind::Button, 1, "OK", "", ui::kControlDefault});
  t.controls.push_back({ControlKind::Button, 2, "ｷｬﾝｾﾙ", ""});
  return t;
}

}  // namespace

const ui::DialogTemplate& AttribSetTemplate() {
  static const DialogTemplate t =
      MakeTemplate(kAttribSetTemplate, "属性設定", PlainIds(), kNoChecks, true, true);
  return t;
}

const ui::DialogTemplate& AttribActiveTemplate() {
  static const DialogTemplate t =
      MakeTemplate(kAttribActiveTemplate, "属性指定", PlainIds(), kNoChecks, true, false);
  return t;
}

const ui::DialogTemplate& InsertFileAttribTemplate() {
  static const DialogTemplate t =
      MakeTemplate(kInsertFileAttribTemplate, "ﾌｧｲﾙの挿入", InsertIds(), kInsertChecks, false, false);
  return t;
}

// --- The shared behaviour.

CAttributeDialog::CAttributeDialog(const ui::DialogTemplate& dialog_template, AttributeBoxIds ids)
    : ui::CCommandDialog(dialog_template), boxes(*this, ids) {
  place_at_cursor = 0;
}

void CAttributeDialog::OnInitDialog() {
  if (KeepsSteps()) boxes.LoadSteps();
  boxes.Fill();
}

bool CAttributeDialog::TakeValues() {
  refused_ = false;
  if (!TakeChecks()) return false;
  if (!boxes.Take(ChecksGroup(), MaterialFromList())) {
    refused_ = true;
    RequestFocus(boxes.ids().group);
    return false;
  }
  if (KeepsSteps()) boxes.SaveSteps();
  return true;
}

bool CAttributeDialog::ExchangeData(bool save) { return save ? TakeValues() : true; }

void CAttributeDialog::OnCommand(int id) { boxes.Command(id); }

void CAttributeDialog::OnControlChanged(int id) { boxes.Changed(id); }

void CAttributeDialog::OnLeaveControl(int id) { boxes.Leave(id); }

// --- 408.

CAttribSetDlg::CAttribSetDlg() : CAttributeDialog(AttribSetTemplate(), PlainIds()) {}

void CAttribSetDlg::OnInitDialog() {
  CAttributeDialog::OnInitDialog();
  attribute_list = false;
}

void CAttribSetDlg::OnCommand(int id) {
  if (id == kAtrListButton) {
    // The OK steps; a refused group keeps the dialog open with the flag clear.
    attribute_list = true;
    OnOK();
    if (refused_) attribute_list = false;
    return;
  }
  CAttributeDialog::OnCommand(id);
}

// --- 420.

CAttribActiveDlg::CAttribActiveDlg() : CAttributeDialog(AttribActiveTemplate(), PlainIds()) {}

void CAttribActiveDlg::OnInitDialog() {
  boxes.steps.fill(1);
  CAttributeDialog::OnInitDialog();
}

// --- 361.

CInsertFileAttribDlg::CInsertFileAttribDlg()
    : CAttributeDialog(InsertFileAttribTemplate(), InsertIds()) {
  boxes.on_edited = [this](int kind) { Tick(kind); };
}

void CInsertFileAttribDlg::OnInitDialog() {
  CAttributeDialog::OnInitDialog();
  for (int k = 0; k < kAttributeBoxCount; ++k) SetChecked(kInsertChecks[k], flags[k]);
  SetChecked(kInsGroupEach, group_each);
}

void CInsertFileAttribDlg::Tick(int kind) {
  if (is_open() && EditCheckEnabled()) SetChecked(kInsertChecks[kind], true);
}

void CInsertFileAttribDlg::OnControlChanged(int id) {
  if (id == kInsGroupEach) {
    Tick(kBoxGroup);
    return;
  }
  CAttributeDialog::OnControlChanged(id);
}

void CInsertFileAttribDlg::OnLeaveControl(int id) {
  // The material list takes no typed entries, so it has nothing to read
  // when it is left.
  if (id == kInsMaterialBox) return;
  CAttributeDialog::OnLeaveControl(id);
}

bool CInsertFileAttribDlg::TakeChecks() {
  for (int k = 0; k < kAttributeBoxCount; ++k) flags[k] = Checked(kInsertChecks[k]);
  group_each = Checked(kInsGroupEach);
  return true;
}

}  // namespace commands::layer
