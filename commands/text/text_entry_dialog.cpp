#include "commands/text/text_entry_dialog.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "commands/text/command_profile.h"
#include "commands/text/text_editor_dialog.h"
#include "commands/text/text_source_menu.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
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

constexpr char kSection[] = "Text";
constexpr int kStandardModeText = 52150, kDetailedModeText = 52151;
// The request that takes a string from a text of the drawing.
constexpr int kRequestStringFromDrawing = 1079;

// The own spin fields with their step keys (thousandths).
constexpr std::pair<int, const char*> kOwnSteps[] = {{CTextEntryDlg::kRotation, "RotateInc"},
                                                     {CTextEntryDlg::kOffsetX, "OffsetXInc"},
                                                     {CTextEntryDlg::kOffsetY, "OffsetYInc"}};

// What standard mode disables: line spacing and slant with their buttons,
// the offsets, the decorations and the range and unit boxes.
constexpr int kDetailControls[] = {
    ::text::kTsLineSpacing, ::text::kTsZeroLineSpacing, ::text::kTsCopyHeightToLineSpacing,
    ::text::kPickLineSpacing, ::text::kTsSlant, ::text::kTsZeroSlant, ::text::kPickSlant,
    CTextEntryDlg::kOffsetXOn, CTextEntryDlg::kOffsetX, CTextEntryDlg::kZeroOffsetX,
    CTextEntryDlg::kOffsetXFromY, CTextEntryDlg::kSignOffsetX, CTextEntryDlg::kPickOffsetX,
    CTextEntryDlg::kOffsetYOn, CTextEntryDlg::kOffsetY, CTextEntryDlg::kZeroOffsetY,
    CTextEntryDlg::kOffsetYFromX, CTextEntryDlg::kSignOffsetY, CTextEntryDlg::kPickOffsetY,
    ::text::kTsBold, ::text::kTsItalic, ::text::kTsUnderline, ::text::kTsStrikeout,
    ::text::kTsDrawingRange, ::text::kTsPointUnit, ::text::kTsOutputSize, ::text::kTsVertical};

// A typed number, or the value held when it does not read; one beyond the
// numbers (inf, nan, 1e999) does not read either: it would turn or move the
// text to no place at all.
double ReadNumber(const std::string& typed, double held) {
  double v = 0;
  return platform::ParseDoubleExact(typed, &v) && std::isfinite(v) ? v : held;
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
        {ControlKind::Button, kTextMenu, "文字列(&G) >>", "editor, templates, files, codes"},
        {ControlKind::Button, kSizeMenu, "ｻｲｽﾞ (&Z) >>", "take from the drawing, register",
         kBeside},
        {ControlKind::Button, kModeButton, "詳細設定(&M)>>", "standard or detailed settings",
         kBeside},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ", ""},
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
  const platform::Profile& profile = CommandProfile();
  for (const auto& [id, key] : kOwnSteps) LoadSpinStep(*this, id, key);
  DialogMode = profile.GetInt(kSection, "DialogMode", DialogMode) != 0 ? 1 : 0;
  UpdateData(false);
  ApplyMode();
}

void CTextEntryDlg::ApplyMode() {
  SetText(kModeButton, platform::MessageText(DialogMode ? kDetailedModeText : kStandardModeText));
  if (DialogMode) {
    // The offsets are this dialog's own; the size dialog's rules enable the rest.
    for (int id : {kOffsetXOn, kOffsetX, kZeroOffsetX, kOffsetXFromY, kSignOffsetX, kPickOffsetX,
                   kOffsetYOn, kOffsetY, kZeroOffsetY, kOffsetYFromX, kSignOffsetY, kPickOffsetY})
      SetEnabled(id, true);
    return;
  }
  for (int id : kDetailControls) SetEnabled(id, false);
}

void CTextEntryDlg::OnControlChanged(int id) {
  CTextSizeDlg::OnControlChanged(id);
  // The size dialog's rules enable its fields again.
  if (!DialogMode && !showing()) ApplyMode();
}

void CTextEntryDlg::OnLeaveControl(int id) {
  CTextSizeDlg::OnLeaveControl(id);
  if (!DialogMode) ApplyMode();
}

void CTextEntryDlg::SaveSteps() {
  platform::Profile& profile = CommandProfile();
  for (const auto& [id, key] : kOwnSteps) SaveSpinStep(*this, id, key);
  profile.WriteInt(kSection, "DialogMode", DialogMode);
}

// The text menu's items work on the text edit, whose caret stands at the
// end of the text: what an item inserts is appended.
class CTextEntryDlg::SourceTarget : public TextSourceTarget {
 public:
  explicit SourceTarget(CTextEntryDlg& dialog) : d_(dialog) {}
  std::string WholeText() const override { return d_.CCommandDialog::Text(kText); }
  void ReplaceWholeText(const std::string& text) override { d_.UserSetText(kText, text); }
  void ReplaceSelection(const std::string& text) override {
    if (!text.empty()) d_.UserSetText(kText, WholeText() + text);
  }
  void CloseForDrawingPick() override { d_.CloseWithRequest(kRequestStringFromDrawing); }

 private:
  CTextEntryDlg& d_;
};

void CTextEntryDlg::CloseWithRequest(int request) {
  // Requests close through OK without the value checks.
  Request = request;
  PickRequest = request;
  OnOK();
  if (is_open()) Request = PickRequest = 0;
}

void CTextEntryDlg::OnMenuItem(int id) {
  SourceTarget target(*this);
  if (RunTextSourceItem(id, target)) return;
  switch (id) {
    case kMenuTakeAll:
    case kMenuTakeStyle:
    case kMenuTakeRotation:
    case kMenuTakeOrigin:
      return CloseWithRequest(id);
    case kMenuRegisterStyle: return CTextSizeDlg::OnCommand(::text::kTsRegister);
    default: return;
  }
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
  if (id == kModeButton) {
    DialogMode = DialogMode ? 0 : 1;
    if (DialogMode) {
      // The size dialog's own rules decide the enabling again.
      ReadCore();
      ShowCore();
    }
    return ApplyMode();
  }
  if (id == kTextMenu || id == kSizeMenu) {
    if (id == kTextMenu) {
      SourceTarget target(*this);
      return ShowTextSourceMenu(target);
    }
    const PopupMenuItems items = {{kMenuTakeAll, "図面から(&D)"},
                                  {kMenuTakeStyle, "図面から文字サイズﾞ(&S)"},
                                  {kMenuTakeRotation, "図面から文字回転(&A)"},
                                  {kMenuTakeOrigin, "図面から文字原点(&O)"},
                                  {0, ""},
                                  {kMenuRegisterStyle, "スタイル登録(&R)"}};
    const PopupMenuChooser& choose = InstalledPopupMenuChooser();
    const int chosen = choose ? choose(items) : 0;
    if (chosen != 0) OnMenuItem(chosen);
    return;
  }
  if (IsTextSourceItem(id) || (id >= kMenuTakeStyle && id <= kMenuTakeAll))
    return OnMenuItem(id);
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
    if (PressedWithCtrl() && (Checked(::text::kTsFitWidth) || Checked(::text::kTsFitSpacing))) {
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

void CTextEntryDlg::OnCancel() {
  SaveSteps();
  CTextSizeDlg::OnCancel();
}

void CTextEntryDlg::OnOK() {
  SaveSteps();
  ReadOwnFields();
  // The size picks of the text size dialog keep their codes; its
  // "from the drawing" button takes the style of a text.
  if (Request == 0 && PickRequest != ::text::kPickNone)
    Request = PickRequest == ::text::kPickWholeStyle ? kRequestTextStyle : PickRequest;
  CTextSizeDlg::OnOK();
}

}  // namespace commands::text
