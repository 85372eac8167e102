#include "commands/text/text_entry_dialog.h"

#include <utility>

#include "platform/numbers.h"
#include "text/dialogs/text_dialog_templates.h"
#include "ui/controls.h"
#include "ui/spin.h"

namespace commands::text {

namespace {

using ui::ControlKind;
constexpr unsigned kBeside = ui::kControlSameRow;

// The "0", "+-" and "=" buttons of the rotation and offset rows: the
// button, the edit it acts on, and for "=" the edit copied from.
struct OwnButton {
  int button, edit, source;
};
constexpr OwnButton kZeroButtons[] = {
    {CTextEntryDlg::kZeroRotation, CTextEntryDlg::kRotation, 0},
    {CTextEntryDlg::kZeroOffsetX, CTextEntryDlg::kOffsetX, 0},
    {CTextEntryDlg::kZeroOffsetY, CTextEntryDlg::kOffsetY, 0}};
constexpr OwnButton kSignButtons[] = {
    {CTextEntryDlg::kSignRotation, CTextEntryDlg::kRotation, 0},
    {CTextEntryDlg::kSignOffsetX, CTextEntryDlg::kOffsetX, 0},
    {CTextEntryDlg::kSignOffsetY, CTextEntryDlg::kOffsetY, 0}};
constexpr OwnButton kCopyButtons[] = {
    {CTextEntryDlg::kOffsetXFromY, CTextEntryDlg::kOffsetX, CTextEntryDlg::kOffsetY},
    {CTextEntryDlg::kOffsetYFromX, CTextEntryDlg::kOffsetY, CTextEntryDlg::kOffsetX}};

// A typed number, or the value held when it does not read.
double ReadNumber(const std::string& typed, double held) {
  double v = 0;
  return platform::ParseDoubleExact(typed, &v) ? v : held;
}

}  // namespace

const ui::DialogTemplate& CTextEntryDlg::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "文字記入";
    t.controls = {
        {ControlKind::MultiEdit, kText, "", "the text to write", 0, 40, 4},
        {ControlKind::Button, kReplace, "置換記入(&R)", "replace the string of picked texts"},
    };
    // Every control of the text size dialog but its closing buttons.
    for (const ui::ControlDecl& c : ::text::TextDialogTemplate(::text::kTextSizeDialog).controls)
      if (c.id != 1 && c.id != 2) t.controls.push_back(c);
    const std::vector<ui::ControlDecl> placing = {
        {ControlKind::CheckBox, kRotateOn, "回転(&R)", "turn the text"},
        {ControlKind::SpinEdit, kRotation, "", "rotation in degrees", kBeside, 12},
        {ControlKind::Button, kZeroRotation, "0", "rotation 0", kBeside},
        {ControlKind::Button, kSignRotation, "+-", "change the sign", kBeside},
        {ControlKind::Button, kPickRotation, "図面", "take the rotation from the drawing", kBeside},
        {ControlKind::CheckBox, kOffsetXOn, "ｵﾌｾｯﾄ&X", "shift along the text"},
        {ControlKind::SpinEdit, kOffsetX, "", "offset along the text", kBeside, 12},
        {ControlKind::Button, kZeroOffsetX, "0", "offset 0", kBeside},
        {ControlKind::Button, kOffsetXFromY, "=", "the y offset", kBeside},
        {ControlKind::Button, kSignOffsetX, "+-", "change the sign", kBeside},
        {ControlKind::Button, kPickOffsetX, "図面", "take the offset from the drawing", kBeside},
        {ControlKind::CheckBox, kOffsetYOn, "ｵﾌｾｯﾄ&Y", "shift across the text"},
        {ControlKind::SpinEdit, kOffsetY, "", "offset across the text", kBeside, 12},
        {ControlKind::Button, kZeroOffsetY, "0", "offset 0", kBeside},
        {ControlKind::Button, kOffsetYFromX, "=", "the x offset", kBeside},
        {ControlKind::Button, kSignOffsetY, "+-", "change the sign", kBeside},
        {ControlKind::Button, kPickOffsetY, "図面", "take the offset from the drawing", kBeside},
        {ControlKind::CheckBox, kAttributeList, "属性リストを参照(&A)",
         "attributes of the list entry named like the style"},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
    };
    t.controls.insert(t.controls.end(), placing.begin(), placing.end());
    return t;
  }();
  return kTemplate;
}

CTextEntryDlg::CTextEntryDlg(::text::TextSizeDialogHost& host) : CTextSizeDlg(host, Template()) {
  // The style list is offered; the numeric-text button belongs to the
  // numeric text command.
  Options = ::text::TSD_STYLE_CHOICE;
}

void CTextEntryDlg::OnInitDialog() {
  Request = 0;
  PickRequest = ::text::kPickNone;
  CTextSizeDlg::OnInitDialog();
  for (int id : {kRotation, kOffsetX, kOffsetY}) Spin(id).SetValueType(ui::kSpinReal);
  UpdateData(false);
}

bool CTextEntryDlg::ExchangeData(bool save) {
  if (save) {
    ReadOwnFields();
    return true;
  }
  SetText(kText, Text);
  ExchangeDouble(false, kRotation, &Rotation);
  ExchangeDouble(false, kOffsetX, &OffsetX);
  ExchangeDouble(false, kOffsetY, &OffsetY);
  ExchangeCheck(false, kRotateOn, &RotateEnabled);
  ExchangeCheck(false, kOffsetXOn, &OffsetXEnabled);
  ExchangeCheck(false, kOffsetYOn, &OffsetYEnabled);
  ExchangeCheck(false, kAttributeList, &UseAttributeList);
  return true;
}

void CTextEntryDlg::ReadOwnFields() {
  Text = CCommandDialog::Text(kText);
  // The edit keeps no selection here: the caret stands at the end, so a
  // string taken from the drawing is appended.
  Prefix = Text;
  Suffix.clear();
  Rotation = ReadNumber(CCommandDialog::Text(kRotation), Rotation);
  OffsetX = ReadNumber(CCommandDialog::Text(kOffsetX), OffsetX);
  OffsetY = ReadNumber(CCommandDialog::Text(kOffsetY), OffsetY);
  ExchangeCheck(true, kRotateOn, &RotateEnabled);
  ExchangeCheck(true, kOffsetXOn, &OffsetXEnabled);
  ExchangeCheck(true, kOffsetYOn, &OffsetYEnabled);
  ExchangeCheck(true, kAttributeList, &UseAttributeList);
}

void CTextEntryDlg::OnCommand(int id) {
  for (const OwnButton& b : kZeroButtons)
    if (id == b.button) return UserSetText(b.edit, "0");
  for (const OwnButton& b : kSignButtons)
    if (id == b.button) return UserSetText(b.edit, ui::ToggleSign(CCommandDialog::Text(b.edit)));
  for (const OwnButton& b : kCopyButtons)
    if (id == b.button) return UserSetText(b.edit, CCommandDialog::Text(b.source));
  if (id == kPickRotation || id == kPickOffsetX || id == kPickOffsetY) {
    // A measurement closes through OK without the size checks.
    Request = id;
    PickRequest = id;
    OnOK();
    return;
  }
  if (id == kReplace) {
    Request = kRequestReplace;
    // Ctrl with a fit box ticked writes evenly spaced at once; the box is
    // cleared so that the style itself carries no fit.
    if (ctrl_held && (Checked(::text::kTsFitWidth) || Checked(::text::kTsFitSpacing))) {
      Request = Checked(::text::kTsFitWidth) ? kRequestFitWidth : kRequestFitSpacing;
      UserSetChecked(Request == kRequestFitWidth ? ::text::kTsFitWidth : ::text::kTsFitSpacing,
                     false);
    }
    OnOK();
    if (is_open()) Request = 0;
    return;
  }
  CTextSizeDlg::OnCommand(id);
}

void CTextEntryDlg::OnOK() {
  ReadOwnFields();
  // The size picks of the text size dialog keep their codes; its
  // "from the drawing" button takes the style of a text.
  if (Request == 0 && PickRequest != ::text::kPickNone)
    Request = PickRequest == ::text::kPickWholeStyle ? kRequestTextStyle : PickRequest;
  CTextSizeDlg::OnOK();
}

}  // namespace commands::text
