/*
 * Builds the control lists of four attribute dialogs from one row generator and runs them on a
 * common base, which leaves the work on the boxes to its `boxes` member. On opening, the steps are
 * loaded where KeepsSteps() asks for it and then the boxes are filled; on saving, TakeValues()
 * reads the check boxes first, then the boxes, and sets `refused_` when the boxes turn the entries
 * down. Buttons that close the dialog to fetch values elsewhere raise a flag, go through OnOK()
 * and drop the flag again on a refusal. The two dialogs with check boxes hook boxes.on_edited, so
 * that editing a box ticks its row.
 */
#include "commands/layer/attribute_dialogs.h"

#include "document/orvane_doc.h"
#include "platform/user_services.h"
#include "ui/spin.h"

#include <algorithm>

namespace commands::layer {
namespace {

using ui::ControlDecl;
using ui::ControlKind;
using ui::DialogTemplate;
constexpr unsigned kSame = ui::kControlSameRow;
constexpr unsigned kOwner = ui::kControlOwnerDrawn;

// The seven rows of boxes; with `checks` each row starts with its check
// box (361) instead of a label.

// Extra check boxes beside the layer and group rows (-1 none).
struct RowExtras {
  int layer_id = -1;
  const char* layer_text = "";
  int group_id = -1;
  const char* group_text = "";
  // Only the group box brings its own role text, because its meaning differs: a free group for
  // each group on insertion, the next free group for each change in the change dialog. The layer
  // box has one fixed text in BoxRows().
  const char* group_role = "";
};

std::vector<ControlDecl> BoxRows(const AttributeBoxIds& ids, const std::array<int, 8>& checks,
                                 bool material_editable, const RowExtras& extras = {}) {
  // Entry 0 decides for all rows: a table starting with -1 gives labels, so a table must not mix
  // real ids and -1 among the row entries.
  const bool with_checks = checks[0] >= 0;
  std::vector<ControlDecl> rows;
  // Opens a row: its control is the one without kSame, and the controls pushed after it carry
  // kSame to stay beside it.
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
  if (extras.layer_id >= 0) {
    rows.push_back({ControlKind::CheckBox, extras.layer_id, extras.layer_text,
                    "each change takes the next free layer", kSame});
  }
  lead(kBoxColor, "カラー(&C)");
  rows.push_back({ControlKind::ComboBox, ids.color, "", "colour", kSame | kOwner, 22});
  lead(kBoxLineType, "線種(&T)");
  rows.push_back({ControlKind::ComboBox, ids.line_type, "", "line type", kSame | kOwner, 22});
  lead(kBoxWidth, "線幅(&W)");
  rows.push_back({ControlKind::EditCombo, ids.width, "", "width number and width", kSame, 22});
  lead(kBoxGroup, "ｸﾞﾙｰﾌﾟ(&G)");
  rows.push_back({ControlKind::SpinEdit, ids.group, "", "group number", kSame, 10});
  rows.push_back({ControlKind::Button, ids.group_free, "*", "next free group", kSame, 3});
  if (extras.group_id >= 0) {
    rows.push_back({ControlKind::CheckBox, extras.group_id, extras.group_text, extras.group_role, kSame});
  }
  lead(kBoxFill, "塗カラー(&F)");
  rows.push_back({ControlKind::ComboBox, ids.fill, "", "fill colour", kSame | kOwner, 22});
  rows.push_back({ControlKind::Button, ids.fill_system, "C", "choose the fill colour", kSame, 3});
  rows.push_back({ControlKind::Button, ids.fill_list, "L", "fill colour from the colour list", kSame, 3});
  lead(kBoxMaterial, "材質(&M)");
  // An editable material box accepts typed entries; the plain list does not, which is why
  // CInsertFileAttribDlg ignores leaving it.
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

// Shares the "*", "C" and "L" button ids with PlainIds() but has its own box ids. It sets no
// material_free; ChangeIds() adds that one for the change dialog.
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

// The -1 in entry 0 makes BoxRows() start the rows with labels.
constexpr std::array<int, 8> kNoChecks{-1, -1, -1, -1, -1, -1, -1, -1};
// Indexed by box kind, so the order has to follow the kBox constants: BoxRows(), Tick() and the
// loops over `flags` all look up entry k for kind k. The last entry is no row's check box; that
// control reaches the template through RowExtras.
constexpr std::array<int, 8> kInsertChecks{kInsLayerCheck, kInsColorCheck, kInsLineTypeCheck,
                                           kInsWidthCheck, kInsGroupCheck, kInsFillCheck,
                                           kInsMaterialCheck, kInsGroupEach};

DialogTemplate MakeTemplate(int id, const char* caption, const AttributeBoxIds& ids,
                            const std::array<int, 8>& checks, bool material_editable, bool with_list,
                            const RowExtras& extras = {}) {
  DialogTemplate t{id, caption, BoxRows(ids, checks, material_editable, extras)};
  if (with_list) t.controls.push_back({ControlKind::Button, kAtrListButton, "属性ﾘｽﾄ(&Z)",
                                       "choose the attributes from the attribute list"});
  // OK and Cancel have to stay the last two controls, since AtrChgTemplate() inserts its buttons
  // by counting back two from the end.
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

// The same rows as in InsertFileAttribTemplate() but without OK and Cancel, returned as a fresh
// copy the caller may extend.
std::vector<ui::ControlDecl> InsertFileAttribRows() {
  return BoxRows(InsertIds(), kInsertChecks, false,
                 {-1, "", kInsGroupEach, "個別(&P)", "a free group for each group"});
}

const ui::DialogTemplate& InsertFileAttribTemplate() {
  static const DialogTemplate t =
      MakeTemplate(kInsertFileAttribTemplate, "ﾌｧｲﾙの挿入", InsertIds(), kInsertChecks, false, false,
                   {-1, "", kInsGroupEach, "個別(&P)", "a free group for each group"});
  return t;
}

AttributeBoxIds ChangeIds() {
  AttributeBoxIds ids = InsertIds();
  ids.material_free = kAtrMaterialFree;
  return ids;
}

// The same check box ids as in kInsertChecks, so kInsLayerCheck and kInsGroupCheck also name rows
// of the change dialog.
constexpr std::array<int, 8> kChangeChecks{kInsLayerCheck, kInsColorCheck, kInsLineTypeCheck,
                                           kInsWidthCheck, kInsGroupCheck, kInsFillCheck,
                                           kInsMaterialCheck, -1};

const ui::DialogTemplate& AtrChgTemplate() {
  static const DialogTemplate t = [] {
    DialogTemplate t = MakeTemplate(kAtrChgTemplate, "属性変更", ChangeIds(), kChangeChecks, true, false,
                                    {kChgLayerCont, "連続(&R)", kChgGroupCont, "連続(&Q)",
                                     "each change takes the next free group"});
    // The reference buttons go above OK and Cancel.
    const std::vector<ControlDecl> buttons{
        {ControlKind::Button, kChgFromFigure, "図形から(&D)", "take the values from a picked figure"},
        {ControlKind::Button, kChgActiveRef, "ｱｸﾃｨﾌﾞ参照(&V)", "take the current attributes", kSame},
        {ControlKind::Button, kChgAttributeList, "属性ﾘｽﾄ(&Z)...", "take the values from the attribute list",
         kSame},
        {ControlKind::Button, kChgCheckAll, "すべてﾁｪｯｸ(&A)", "tick or clear all seven boxes", kSame},
    };
    // The first of these buttons lacks kSame and opens a new row; the other three join it.
    t.controls.insert(t.controls.end() - 2, buttons.begin(), buttons.end());
    return t;
  }();
  return t;
}

// --- The shared behaviour.

CAttributeDialog::CAttributeDialog(const ui::DialogTemplate& dialog_template, AttributeBoxIds ids)
    : ui::CCommandDialog(dialog_template), boxes(*this, ids) {
  place_at_cursor = 0;
}

void CAttributeDialog::OnInitDialog() {
  // Loading comes before Fill(), so that the boxes are filled with the steps already in place.
  if (KeepsSteps()) boxes.LoadSteps();
  boxes.Fill();
}

// Returns false to keep the dialog open. `refused_` is cleared first, so after OnOK() it tells
// only about the latest attempt; a refusal puts the focus on the group box, and the steps are
// saved only once the boxes were accepted.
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

// Only saving does work here; the way into the controls is OnInitDialog(), which fills the boxes.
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
  // Set before the base call because that call fills the boxes.
  boxes.steps.fill(1);
  CAttributeDialog::OnInitDialog();
}

// --- 361.

CInsertFileAttribDlg::CInsertFileAttribDlg()
    : CInsertFileAttribDlg(InsertFileAttribTemplate()) {}

CInsertFileAttribDlg::CInsertFileAttribDlg(const ui::DialogTemplate& dialog_template)
    : CAttributeDialog(dialog_template, InsertIds()) {
  // The hook captures `this`, so the dialog must stay at its address as long as `boxes` can call
  // it.
  boxes.on_edited = [this](int kind) { Tick(kind); };
}

void CInsertFileAttribDlg::OnInitDialog() {
  CAttributeDialog::OnInitDialog();
  // Ticks are set after the base call, so the stored flags win over anything filling the boxes may
  // have ticked.
  for (int k = 0; k < kAttributeBoxCount; ++k) SetChecked(kInsertChecks[k], flags[k]);
  SetChecked(kInsGroupEach, group_each);
}

void CInsertFileAttribDlg::Tick(int kind) {
  // The is_open() test keeps edits reported outside the dialog's open time from ticking a row.
  if (is_open() && EditCheckEnabled()) SetChecked(kInsertChecks[kind], true);
}

void CInsertFileAttribDlg::OnControlChanged(int id) {
  // Clearing this box ticks the group row just as setting it does, since either way the user has
  // decided about the group.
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

// --- 146.

CAtrChgDlg::CAtrChgDlg() : CAtrChgDlg(AtrChgTemplate()) {}

CAtrChgDlg::CAtrChgDlg(const ui::DialogTemplate& dialog_template)
    : CAttributeDialog(dialog_template, ChangeIds()) {
  boxes.on_edited = [this](int kind) {
    if (!quiet_ && is_open() && EditCheckEnabled()) SetChecked(kChangeChecks[kind], true);
  };
}

void CAtrChgDlg::OnInitDialog() {
  CAttributeDialog::OnInitDialog();
  // Both requests start clear on each opening, so one left from the previous closing is not taken
  // for a new one.
  pick = list = false;
  for (int k = 0; k < kAttributeBoxCount; ++k) SetChecked(kChangeChecks[k], flags[k]);
  SetChecked(kChgLayerCont, layer_continue);
  SetChecked(kChgGroupCont, group_continue);
}

bool CAtrChgDlg::TakeChecks() {
  for (int k = 0; k < kAttributeBoxCount; ++k) flags[k] = Checked(kChangeChecks[k]);
  layer_continue = Checked(kChgLayerCont);
  group_continue = Checked(kChgGroupCont);
  return true;
}

void CAtrChgDlg::OnControlChanged(int id) {
  if (id == kChgLayerCont || id == kChgGroupCont) {
    // Ticks the row on clearing as well as on setting. `quiet_` is not consulted here, as it only
    // holds back the boxes' edit hook.
    if (EditCheckEnabled()) SetChecked(id == kChgLayerCont ? kInsLayerCheck : kInsGroupCheck, true);
    return;
  }
  CAttributeDialog::OnControlChanged(id);
}

void CAtrChgDlg::OnCommand(int id) {
  switch (id) {
    case kChgFromFigure:
    case kChgAttributeList:
      (id == kChgFromFigure ? pick : list) = true;
      OnOK();
      if (refused_) pick = list = false;
      return;
    case kChgCheckAll:
      // Follows its own toggle and not the state of the boxes: presses alternate between ticking
      // and clearing even if the user changed single boxes in between. The two continuation boxes
      // are left alone.
      for (int k = 0; k < kAttributeBoxCount; ++k) SetChecked(kChangeChecks[k], check_all_toggle_);
      check_all_toggle_ = !check_all_toggle_;
      return;
    case kChgActiveRef:
      ShowCurrentAttributes();
      return;
    default:
      // The "*" buttons find numbers without ticking anything; a colour
      // chosen with "C" or "L" ticks the fill colour.
      quiet_ = id == kAtrLayerFree || id == kAtrGroupFree || id == kAtrMaterialFree;
      CAttributeDialog::OnCommand(id);
      quiet_ = false;
  }
}

// Shows the drawing's current attributes in the boxes without changing which rows are ticked. Does
// nothing when the boxes have no document.
void CAtrChgDlg::ShowCurrentAttributes() {
  if (!boxes.document) return;
  // Reads the shown entries first, so that whatever is not overwritten below stays as the user
  // left it. The result is ignored, because nothing is being accepted yet.
  boxes.Take(false, false);
  const document::CurrentAttributes& c = boxes.document->current_attributes();
  AttributeValues& v = boxes.values;
  // Layer 0 leaves the shown layer and higher numbers are capped: a current layer of 300 shows as
  // 255, one of 12 as 12. Colour, line type and width likewise replace the shown value only when
  // above 0.
  if (c.layer != 0) v.layer = std::min<int>(c.layer, 255);
  if (c.color > 0) v.color = c.color;
  if (c.ltype > 0) v.line_type = c.ltype;
  if (c.width > 0) v.width = c.width;
  v.group = c.group;
  v.fill_color = c.fillcolor;
  // With another fill colour the previous fill_rgb is kept.
  if (c.fillcolor == 253) v.fill_rgb = c.fillrgb;
  v.material = c.material;
  quiet_ = true;
  std::array<bool, kAttributeBoxCount> kept{};
  for (int k = 0; k < kAttributeBoxCount; ++k) kept[k] = Checked(kChangeChecks[k]);
  // Carries the steps now set in the spins into boxes.steps, so that the refill does not bring
  // back older ones.
  for (int k = 0; k < kAttributeBoxCount; ++k) boxes.steps[k] = Spin(boxes.ids().Box(k)).int_step;
  boxes.Fill();
  // Puts the ticks back after Fill(), in addition to `quiet_` silencing the edit hook.
  for (int k = 0; k < kAttributeBoxCount; ++k) SetChecked(kChangeChecks[k], kept[k]);
  quiet_ = false;
}

}  // namespace commands::layer
