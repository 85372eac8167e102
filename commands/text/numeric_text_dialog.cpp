/*
 * Implements the option dialog of the numeric text command and a smaller dialog that edits one
 * value. The option dialog works on public members that the command fills before showing it and
 * reads after it closes. Buttons that need the drawing close it through CloseFor, which leaves the
 * request in PickMode and PickRequest for the command to carry out. Both dialogs keep the number's
 * spin step under the same key, so a step set in one is used by the other.
 */
#include "commands/text/numeric_text_dialog.h"

#include <iterator>

#include "commands/text/command_profile.h"
#include "platform/settings_store.h"
#include "text/dialogs/num_text_dialog.h"
#include "text/dialogs/text_style_lists.h"
#include "text/style_description.h"
#include "ui/spin.h"

namespace commands::text {

namespace {

using ui::ControlKind;
using D = CTextNumDlg;
constexpr char kSection[] = "Text";
constexpr unsigned kBeside = ui::kControlSameRow;
// The value-template kind of plain numbers.
constexpr int kNumberTemplates = 0;

// The template rows and the button table are both built from these ids, which keeps each button
// tied to its field.
constexpr draw::OffsetRowIds kXRow{D::kOffsetXOn, D::kOffsetXFromY, D::kZeroOffsetX,
                                   D::kSignOffsetX, D::kOffsetX,     D::kEvalOffsetX,
                                   D::kPickOffsetX};
constexpr draw::OffsetRowIds kYRow{D::kOffsetYOn, D::kOffsetYFromX, D::kZeroOffsetY,
                                   D::kSignOffsetY, D::kOffsetY,     D::kEvalOffsetY,
                                   D::kPickOffsetY};

// The spin fields with their step keys (thousandths) and template kinds.
struct StepField {
  int id;
  const char* key;
  int templates;
};
// OnInitDialog loads the steps from this table and ExchangeData saves them, so a spin field with a
// stored step needs just one row here.
constexpr StepField kStepFields[] = {
    {D::kAngle, "RotateInc", draw::kAngleTemplates},
    {D::kOffsetX, "OffsetXInc", draw::kLengthTemplates},
    {D::kOffsetY, "OffsetYInc", draw::kLengthTemplates},
    {D::kNumber, "NumTextInc", kNumberTemplates},
};

}  // namespace

// ===== The option dialog of the numeric text command

const ui::DialogTemplate& CTextNumDlg::Template() {
  // Built once, on the first call, and shared by later ones. The list is put together in three
  // parts because the offset rows come from a shared helper and belong between the angle row and
  // the base point.
  static const ui::DialogTemplate kTemplate = [] {
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "数値記入";
    t.controls = {
        {ControlKind::Label, -1, "数値(&V)", ""},
        {ControlKind::SpinEdit, kNumber, "", "the number, in the style's unit", kBeside, 14},
        {ControlKind::Label, -1, "ｽﾀｲﾙ(&S)", ""},
        {ControlKind::ComboBox, kStyleList, "", "registered style or 個別設定", kBeside, 24},
        {ControlKind::Label, kDescription, "", "the style with its numeric settings", 0, 48},
        {ControlKind::Button, kNumberSettings, "数値設定(&N)...", "the numeric settings"},
        {ControlKind::Button, kTextSize, "文字ｻｲｽﾞ(&F)...", "the text size and style", kBeside},
        {ControlKind::Button, kFromDrawing, "図面から(&Z)",
         "the angle, style and base point of a text", kBeside},
        {ControlKind::CheckBox, kNumericAngle, "角度(&R)", "the angle as a number"},
        {ControlKind::SpinEdit, kAngle, "", "angle in degrees", kBeside, 12},
        {ControlKind::Button, kZeroAngle, "0", "angle 0", kBeside},
        {ControlKind::Button, kSignAngle, "+-", "change the sign", kBeside},
        {ControlKind::Button, kEvalAngle, "A", "evaluate the angle", kBeside},
        {ControlKind::Button, kPickAngle, "図面", "take the angle from two points", kBeside},
    };
    draw::AddOffsetRows(&t.controls, kXRow, kYRow);
    const std::vector<ui::ControlDecl> rest = {
        {ControlKind::Label, -1, "基点", ""},
        {ControlKind::Picture, kOrigin, "", "the base point of the number", kBeside, 6, 3},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ", ""},
    };
    t.controls.insert(t.controls.end(), rest.begin(), rest.end());
    return t;
  }();
  return kTemplate;
}

CTextNumDlg::CTextNumDlg(::text::TextSizeDialogHost& host)
    : ui::CCommandDialog(Template()), host_(host) {
  // The mouse cursor at the top-left corner.
  place_at_cursor = 0;
  // Gives the dialog a usable style before the command sets one.
  host_.GetDefaultTextStyle(&Style);
}

// The order matters: UpdateData(false) puts the members into the controls, and EnableAngle then
// reads the check box it has set. Clearing the pick fields last makes a plain OK report no
// request.
void CTextNumDlg::OnInitDialog() {
  for (const StepField& f : kStepFields) {
    LoadSpinStep(*this, f.id, f.key);
    Spin(f.id).template_kind = f.templates;
  }
  FillStyles();
  origin_.SetCode(Origin);
  UpdateData(false);
  EnableAngle();
  PickMode = 0;
  PickRequest = 0;
}

// style_indices_ runs parallel to the list: the entry at a list position is the style index that
// OnControlChanged takes for it.
void CTextNumDlg::FillStyles() {
  ui::ControlState styles;
  document::FillTextStyleCombo(&styles, &style_indices_, Style.name(), host_,
                               host_.TextStyleCount());
  SetItems(kStyleList, styles.items);
  SetSelection(kStyleList, styles.selection);
  Describe();
}

void CTextNumDlg::Describe() { SetText(kDescription, ::text::DescribeTextStyle(&Style, true)); }

// The button that takes the angle from the drawing is not in this list, so it stays usable while
// the angle is not given as a number.
void CTextNumDlg::EnableAngle() {
  const bool numeric = Checked(kNumericAngle);
  for (int id : {kAngle, kZeroAngle, kSignAngle, kEvalAngle}) SetEnabled(id, numeric);
}

// With save set, values go from the controls to the members, otherwise the other way. A number
// that cannot be exchanged stops the work at once, before the check boxes, the base point and the
// steps are taken over.
bool CTextNumDlg::ExchangeData(bool save) {
  const std::pair<int, double*> values[] = {
      {kNumber, &Number}, {kAngle, &Angle}, {kOffsetX, &OffsetX}, {kOffsetY, &OffsetY}};
  for (const auto& [id, member] : values)
    if (!ExchangeDouble(save, id, member)) return false;
  ExchangeCheck(save, kNumericAngle, &NumericAngle);
  ExchangeCheck(save, kOffsetXOn, &OffsetXOn);
  ExchangeCheck(save, kOffsetYOn, &OffsetYOn);
  if (save) {
    Origin = origin_.code();
    for (const StepField& f : kStepFields) SaveSpinStep(*this, f.id, f.key);
  }
  return true;
}

void CTextNumDlg::OnControlChanged(int id) {
  switch (id) {
    case kStyleList: {
      const int selection = Selection(id);
      // style_indices_ is indexed with the selection below, so no selection or one beyond the list
      // is ignored.
      if (selection < 0 || selection >= static_cast<int>(style_indices_.size())) return;
      if (Control(id).items[selection].empty()) return;
      StyleIndex = style_indices_[selection];
      // An entry with a negative index has no registered style behind it; Style then keeps its
      // present values.
      if (StyleIndex >= 0) host_.GetTextStyle(StyleIndex, &Style);
      Describe();
      return;
    }
    // Changing an offset also switches it on, as the command counts an offset that is off as 0.
    case kOffsetX: SetChecked(kOffsetXOn, true); return;
    case kOffsetY: SetChecked(kOffsetYOn, true); return;
    case kNumericAngle: EnableAngle(); return;
    default: return;
  }
}

// The request is set before OnOK so that it is in place when the dialog closes. If the dialog
// stays open, for example because a number was not accepted, the request is withdrawn; otherwise a
// later plain OK would still carry it.
void CTextNumDlg::CloseFor(int mode, int request) {
  PickMode = mode;
  PickRequest = request;
  OnOK();
  if (is_open()) PickMode = PickRequest = 0;
}

void CTextNumDlg::OnCommand(int id) {
  switch (id) {
    case kNumberSettings: {
      ::text::CNumTextDlg numeric;
      // The settings dialog works on a copy, so cancelling it leaves Style as it was.
      numeric.Style = Style;
      if (numeric.DoModal() != 1) return;
      Style = numeric.Style;
      // A registered style keeps the new settings under its name.
      if (!Style.name().empty()) {
        // A negative result from the update leads to adding the style instead. If that fails too,
        // StyleIndex keeps its old value while Style still has the new settings.
        int index = host_.UpdateTextStyle(Style);
        if (index < 0) index = host_.AddTextStyle(Style);
        if (index >= 0) StyleIndex = index;
      }
      Describe();
      return;
    }
    case kTextSize:
      if (Document) CloseFor(kPickModeTextSize, 0);
      return;
    // Request 1 is the value for which the command asks for a point on a text.
    case kFromDrawing: return CloseFor(0, 1);
    case kPickAngle:
    case kPickOffsetX:
    case kPickOffsetY:
      // The button's own id serves as the request; the command compares it with the same
      // constants.
      return CloseFor(0, id);
    default: break;
  }
  // Built once. The angle's row joins those of the offsets, so one call handles the zero, sign and
  // evaluate buttons of all three fields.
  static const std::vector<draw::FieldButtons> buttons = [] {
    std::vector<draw::FieldButtons> rows = draw::OffsetFieldButtons(kXRow, kYRow);
    rows.push_back({kAngle, 0, 0, kZeroAngle, kSignAngle, kEvalAngle});
    return rows;
  }();
  draw::PressFieldButton(*this, id, buttons);
}

// ===== The numeric edit dialog

const ui::DialogTemplate& CNumEditDlg::Template() {
  static const ui::DialogTemplate kTemplate{
      kTemplateId,
      "数値編集",
      {
          {ControlKind::Label, -1, "数値(&V)", ""},
          {ControlKind::SpinEdit, kValue, "", "the value, in the style's unit", 0, 14},
          {ControlKind::Label, kUnitSuffix, "mm", "the unit", kBeside, 4},
          {ControlKind::CheckBox, kChangeToText, "文字に変更(&C)",
           "make it a plain text"},
          {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
          {ControlKind::Button, 2, "ｷｬﾝｾﾙ", ""},
      }};
  return kTemplate;
}

CNumEditDlg::CNumEditDlg() : ui::CCommandDialog(Template()) { place_at_cursor = 0; }

// The step is loaded before the value is shown, as in the option dialog.
void CNumEditDlg::OnInitDialog() {
  LoadSpinStep(*this, kValue, "NumTextInc");
  Spin(kValue).template_kind = kNumberTemplates;
  UpdateData(false);
}

bool CNumEditDlg::ExchangeData(bool save) {
  if (!ExchangeDouble(save, kValue, &Value)) return false;
  ExchangeCheck(save, kChangeToText, &ChangeToText);
  if (!save) {
    // Replaces the template's "mm" with the caller's unit. A label is not edited, so nothing is
    // read back on saving.
    SetText(kUnitSuffix, UnitSuffix);
  } else {
    // Reached only after the number was accepted, so a refused value leaves the stored step alone.
    SaveSpinStep(*this, kValue, "NumTextInc");
  }
  return true;
}

}  // namespace commands::text
