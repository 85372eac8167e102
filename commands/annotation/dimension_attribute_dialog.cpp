/*
 * Shows the option dialog of DCHANGE and moves its values between the controls and the public
 * fields that the command fills in and reads back. OnInitDialog prepares the fields, and
 * ExchangeData then writes them; on closing, ExchangeData reads them and may refuse. A request
 * button raises its flag before it presses OK, so the same ExchangeData finds the flag and takes
 * the values leniently. The chosen type decides whether the format and position controls are
 * enabled.
 */
#include "commands/annotation/dimension_attribute_dialog.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "commands/draw/option_dialog.h"
#include "platform/numbers.h"
#include "platform/user_services.h"
#include "ui/spin.h"

namespace commands::annotation {

namespace {

// The zero, sign and evaluate buttons that serve each spin field; OnCommand offers every press to
// this table first. The decimals field has no evaluate button, hence the 0 at the end of its row.
const draw::FieldButtons kFieldRows[] = {
    {CAtrDimDlg::kRise, 0, 0, CAtrDimDlg::kRiseZero, CAtrDimDlg::kRiseSign, CAtrDimDlg::kRiseEval},
    {CAtrDimDlg::kDecimal, 0, 0, CAtrDimDlg::kDecimalZero, CAtrDimDlg::kDecimalSign, 0},
};

// The position in this array is the value of Type: 0 by hand, 1 automatic, 2 change, 3 release.
// The control ids do not run in that order, so Type cannot be worked out from an id.
constexpr int kTypeButtons[] = {CAtrDimDlg::kByHand, CAtrDimDlg::kAutomatic, CAtrDimDlg::kChange,
                                CAtrDimDlg::kRelease};

// The controls a release has no use for.
constexpr int kFormatAndPlace[] = {
    CAtrDimDlg::kComma,      CAtrDimDlg::kMarume,     CAtrDimDlg::kZero,
    CAtrDimDlg::kDecimalZero, CAtrDimDlg::kDecimalSign, CAtrDimDlg::kDecimal,
    CAtrDimDlg::kDecimalSpin, CAtrDimDlg::kUnit,       CAtrDimDlg::kFormatPick,
    CAtrDimDlg::kPos,        CAtrDimDlg::kRiseZero,   CAtrDimDlg::kRiseSign,
    CAtrDimDlg::kRise,       CAtrDimDlg::kRiseSpin,   CAtrDimDlg::kRiseEval,
    CAtrDimDlg::kRisePick,   CAtrDimDlg::kPlotsize};

// Strips blanks and tabs at both ends, so " 3 " becomes "3". Text of blanks alone becomes empty,
// which the callers test for.
std::string Trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

}  // namespace

const ui::DialogTemplate& CAtrDimDlg::Template() {
  // Built once, on the first call, and shared by every instance of the dialog.
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    constexpr unsigned kRow = ui::kControlSameRow;
    constexpr unsigned kOwner = ui::kControlOwnerDrawn;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "寸法属性変更";
    t.controls = {
        {ControlKind::GroupBegin, -1, "設定の方法"},
        {ControlKind::Radio, kByHand, "手動設定(&M)", "link a picked part and text"},
        {ControlKind::Radio, kChange, "変更(&C)", "recompute the selected values", kRow},
        {ControlKind::Radio, kAutomatic, "自動設定(&A)", "link a part with the nearest text"},
        {ControlKind::Radio, kRelease, "解除(&R)", "release the selected links", kRow},
        {ControlKind::GroupEnd, -1, ""},
        {ControlKind::Button, kShowAll, "全体表示(&W)", "show every link"},
        {ControlKind::Button, kShowOne, "個別表示(&P)", "show the partner of a pick", kRow},
        {ControlKind::CheckBox, kPos, "数字の再配置（浮き）(&F)：", "place the value beside its part"},
        {ControlKind::Button, kRiseZero, "0", "", kOwner},
        {ControlKind::Button, kRiseSign, "+-", "", kRow | kOwner},
        {ControlKind::SpinEdit, kRise, "", "rise of the value", kRow, 8},
        {ControlKind::Button, kRiseEval, "A", "", kRow},
        {ControlKind::Button, kRisePick, "図面", "measure the rise", kRow | kOwner},
        {ControlKind::CheckBox, kPlotsize, "出力サイズ指定(&O)", "", kRow},
        {ControlKind::GroupBegin, -1, "数字の形態"},
        {ControlKind::CheckBox, kComma, "カンマを付ける(&K)"},
        {ControlKind::CheckBox, kMarume, "最下位の位を「0」または「5」に丸める(&L)"},
        {ControlKind::CheckBox, kZero, "小数点以下が「0」の場合は表示しない(&N)"},
        {ControlKind::Label, -1, "小数点以下桁数(&D)："},
        {ControlKind::Button, kDecimalZero, "0", "", kOwner},
        {ControlKind::Button, kDecimalSign, "+-", "", kRow | kOwner},
        {ControlKind::SpinEdit, kDecimal, "", "decimals", kRow, 5},
        {ControlKind::Label, -1, "単位(&U)：", "", kRow},
        {ControlKind::ComboBox, kUnit, "", "unit of the value", kRow, 5},
        {ControlKind::Button, kFormatPick, "図面から(&Z)", "take the format from a text", kRow},
        {ControlKind::GroupEnd, -1, ""},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
    };
    return t;
  }();
  return kTemplate;
}

CAtrDimDlg::CAtrDimDlg() : ui::CCommandDialog(Template()) {
  // The top-left corner opens at the cursor.
  place_at_cursor = 0;
}

void CAtrDimDlg::OnInitDialog() {
  ui::SpinEditState& rise = Spin(kRise);
  rise.SetValueType(ui::kSpinReal);
  rise.real_step = IncrementRI;
  rise.template_kind = draw::kLengthTemplates;
  ui::SpinEditState& decimals = Spin(kDecimal);
  decimals.SetValueType(ui::kSpinInteger);
  decimals.int_step = IncrementD;
  decimals.template_kind = draw::kCountTemplates;
  // The same limits as in ReadDecimal, which checks the typed text on its own.
  decimals.SetRange(-10, 10);
  // The list has to be filled before UpdateData selects the entry for Unit.
  SetItems(kUnit, {"mm", "cm", "m", "km"});
  UpdateData(false);
  UpdateControls();
}

// Gives -1 when no radio is on, and ExchangeData stores that in Type as it is.
int CAtrDimDlg::CheckedType() const {
  for (int k = 0; k < 4; ++k)
    if (Checked(kTypeButtons[k])) return k;
  return -1;
}

void CAtrDimDlg::UpdateControls() {
  const bool release = Checked(kRelease);
  for (int id : kFormatAndPlace) SetEnabled(id, !release);
}

// Answers only whether a readable number is too large. Blank text, or text with no number at its
// start, gives false and is left to ExchangeDouble.
bool CAtrDimDlg::RiseBeyondLimit() const {
  const std::string text = Trimmed(Text(kRise));
  if (text.empty()) return false;
  std::size_t used = 0;
  const double v = platform::ParseDouble(text, &used);
  // Too large for a double reads as infinity: beyond the limit too.
  return used != 0 && (v < -kRiseLimit || v > kRiseLimit);
}

// The whole text must be one integer from -10 to 10: "3" passes, while "3a", "12" and blank text
// fail. On failure *value is left as it was.
bool CAtrDimDlg::ReadDecimal(int* value) const {
  const std::string text = Trimmed(Text(kDecimal));
  if (text.empty()) return false;
  // strtol reports overflow through errno but does not clear it on success, so an old ERANGE would
  // refuse a good number.
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || errno == ERANGE || v < -10 || v > 10) return false;
  *value = static_cast<int>(v);
  return true;
}

// A field that fails its check keeps the value the command handed in. Nothing is shown and nothing
// is refused.
void CAtrDimDlg::TakeValuesThatPass() {
  double rise = 0;
  if (platform::ParseDoubleExact(Text(kRise), &rise) && rise >= -kRiseLimit && rise <= kRiseLimit)
    Rise = rise;
  int decimals = 0;
  if (ReadDecimal(&decimals)) Decimal = decimals;
}

bool CAtrDimDlg::ExchangeData(bool save) {
  if (!save) {
    ExchangeDouble(false, kRise, &Rise);
    SetText(kDecimal, std::to_string(Decimal));
    for (int k = 0; k < 4; ++k) SetChecked(kTypeButtons[k], Type == k);
    SetSelection(kUnit, Unit);
  }
  ExchangeCheck(save, kPlotsize, &Plotsize);
  ExchangeCheck(save, kPos, &Pos);
  ExchangeCheck(save, kMarume, &Marume);
  ExchangeCheck(save, kComma, &Comma);
  ExchangeCheck(save, kZero, &Zero);
  if (!save) return true;
  Type = CheckedType();
  Unit = Selection(kUnit);
  // A request only leaves the dialog for a while, so a half-typed field must not hold it open.
  if (AnyRequest()) {
    TakeValuesThatPass();
  } else {
    // The limit matters only when the value is to be placed beside its part. With kPos off, the
    // rise still has to pass ExchangeDouble below.
    if (Checked(kPos) && RiseBeyondLimit()) {
      SetText(kRise, "0");
      platform::ErrorBeep();
      platform::ShowMessage(kMessageRise, platform::kMbOk);
      RequestFocus(kRise);
      return false;
    }
    if (!ExchangeDouble(true, kRise, &Rise)) return false;
    // Read into a local first, so a refused text leaves Decimal unchanged.
    int decimals = 0;
    if (!ReadDecimal(&decimals)) {
      platform::ErrorBeep();
      RequestFocus(kDecimal);
      return false;
    }
    Decimal = decimals;
  }
  // The steps the user may have changed through the fields' step dialogs.
  IncrementRI = Spin(kRise).real_step;
  IncrementD = Spin(kDecimal).int_step;
  return true;
}

// The flag has to be up before the button is pressed, because ExchangeData asks AnyRequest while
// the dialog closes.
void CAtrDimDlg::CloseWithRequest(int* flag) {
  *flag = 1;
  PressButton(1);
  // Closing cannot be refused here; should it stay open the request is off.
  if (is_open()) *flag = 0;
}

void CAtrDimDlg::OnCommand(int id) {
  if (draw::PressFieldButton(*this, id, kFieldRows)) return;
  switch (id) {
    case kRisePick:
      CloseWithRequest(&PickRiseRequest);
      return;
    case kFormatPick:
      CloseWithRequest(&FormatPickRequest);
      return;
    case kShowOne:
      CloseWithRequest(&ShowOneRequest);
      return;
    case kShowAll:
      CloseWithRequest(&ShowAllRequest);
      return;
    default:
      if (id == kByHand || id == kAutomatic || id == kChange || id == kRelease) UpdateControls();
  }
}

void CAtrDimDlg::OnControlChanged(int id) {
  // Reacts only to a radio that has just come on. One that goes off fails the Checked test, so
  // clearing the others here starts no further round.
  for (int k = 0; k < 4; ++k) {
    if (id != kTypeButtons[k] || !Checked(id)) continue;
    // One radio of the group is on at a time.
    for (int other : kTypeButtons)
      if (other != id) SetChecked(other, false);
    UpdateControls();
  }
}

}  // namespace commands::annotation
