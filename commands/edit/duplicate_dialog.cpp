/*
 * Turns the option dialog's controls into a DuplicateSettings value and back, and reads and writes
 * that value in the "Duplicate" settings section. On opening, the values fill the controls first,
 * and the layout is then derived from the checked method, the detail flag and the list flag.
 * Button presses and control changes adjust the layout or field texts in place, while OK copies
 * the controls into the values and checks the distance and the count before the dialog may close.
 * Measuring in the drawing takes the same OK path with take_distance set, which skips those
 * checks.
 */
#include "commands/edit/duplicate_dialog.h"

#include <algorithm>
#include <cmath>

#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_app.h"
#include "commands/draw/box_dialogs.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/duplicate_geometry.h"
#include "geometry/format_double.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/controls.h"
#include "ui/spin.h"

namespace commands::edit {

namespace {

// Shown only in the detailed layout; their checks are exchanged with the values even while they
// are hidden.
constexpr int kOptionChecks[] = {CDuplicateDlg::kBaseline, CDuplicateDlg::kAttribute,
                                 CDuplicateDlg::kAttribute2, CDuplicateDlg::kSimple,
                                 CDuplicateDlg::kBlock};
// These give way to the list field kPlural when Plan is set, so exactly one kind of distance entry
// shows.
constexpr int kSingleControls[] = {CDuplicateDlg::kSingle, CDuplicateDlg::kTakeDistance,
                                   CDuplicateDlg::kSign, CDuplicateDlg::kSingleEval};
// Disabled for the move method, which places the figure once.
constexpr int kCountControls[] = {CDuplicateDlg::kCountOne, CDuplicateDlg::kCount,
                                  CDuplicateDlg::kCountEval};

}  // namespace

// The bindings point into this object, so they must not outlive it. The last value of each entry
// equals the member's initial value and has to be changed together with it.
std::vector<draw::SettingBinding> DuplicateSettings::Bindings() {
  return {{"Type", &Type, 0},          {"Detail", &Detail, 0},
          {"Plan", &Plan, 0},          {"Single", &Single, 1000.0},
          {"IncrementS", &IncrementS, 1.0}, {"CopyNum", &CopyNum, 1},
          {"IncrementC", &IncrementC, 1},   {"Baseline", &Baseline, 0},
          {"Attribute", &Attribute, 0},     {"Attribute2", &Attribute2, 0},
          {"Simple", &Simple, 0},           {"Block", &Block, 0}};
}

// Only numbers are repaired here. A Single of 0 and a malformed Plural pass through; OnOK refuses
// them through ReadDistance and CheckDistanceList.
void DuplicateSettings::Clamp() {
  if (Type < 0 || Type > 2) Type = 0;
  CopyNum = std::clamp(CopyNum, 1, kMaxCopyCount);
  if (IncrementC < 1) IncrementC = 1;
  if (!std::isfinite(IncrementS) || IncrementS <= 0) IncrementS = 1.0;
  if (!std::isfinite(Single)) Single = 1000.0;
  Plan = Plan != 0 ? 1 : 0;
}

// Without application settings the current values stay as they are. The present Plural serves as
// its own default, and Clamp comes last so that it sees the stored numbers.
void DuplicateSettings::Load() {
  AppSettings* app_settings = TheAppSettings();
  if (!app_settings) return;
  std::vector<draw::SettingBinding> b = Bindings();
  draw::LoadSettings(*command::TheCommandApp(), "Duplicate", b);
  Plural = command::TheCommandApp()->CommandProfile().GetString("Duplicate", "Plural", Plural);
  Clamp();
}

void DuplicateSettings::Save() {
  AppSettings* app_settings = TheAppSettings();
  if (!app_settings) return;
  std::vector<draw::SettingBinding> b = Bindings();
  draw::SaveSettings(*command::TheCommandApp(), "Duplicate", b);
  command::TheCommandApp()->CommandProfile().WriteString("Duplicate", "Plural", Plural);
}

// Both templates are built once, on the first call, and live until the program ends, so the
// returned reference stays valid. Any id other than kTemplate3DId yields the 2D template.
const ui::DialogTemplate& CDuplicateDlg::Template(int id) {
  auto build = [](int template_id) {
    using ui::ControlKind;
    constexpr unsigned kRow = ui::kControlSameRow;
    constexpr unsigned kOwner = ui::kControlOwnerDrawn;
    ui::DialogTemplate t;
    t.id = template_id;
    t.caption = template_id == kTemplate3DId ? "平行複写(3D)" : "平行複写";
    // The single-distance controls and the list field share one row, and both attribute checks are
    // listed; visibility decides later which of them appear. The captions of kPlanToggle and
    // kDetail are replaced by message texts as soon as the dialog is initialised.
    t.controls = {
        {ControlKind::GroupBegin, -1, "編集方法"},
        {ControlKind::Radio, kCopy, "コピー(&C)"},
        {ControlKind::Radio, kMove, "移動(&V)", "", kRow},
        {ControlKind::Radio, kTwoPoints, "２点指示(&S)", "", kRow},
        {ControlKind::GroupEnd, -1, ""},
        {ControlKind::Button, kPlanToggle, "距離(&D)", "one distance or a list"},
        {ControlKind::Button, kSign, "+-", "toggle the sign", kRow},
        {ControlKind::SpinEdit, kSingle, "", "the distance", kRow},
        {ControlKind::Button, kSingleEval, "A", "evaluate the expression", kRow},
        {ControlKind::Button, kTakeDistance, "図面", "measure the distance in the drawing",
         kRow | kOwner},
        {ControlKind::Edit, kPlural, "", "distances separated by commas", kRow, 0, 0, 255},
        {ControlKind::Label, -1, "コピー回数(&N)"},
        {ControlKind::Button, kCountOne, "1", "one copy", kRow},
        {ControlKind::SpinEdit, kCount, "", "rounds of the distances", kRow},
        {ControlKind::Button, kCountEval, "A", "evaluate the expression", kRow},
        {ControlKind::Label, kSeparator, ""},
        {ControlKind::CheckBox, kBaseline, "基準線を指定(&B)"},
        {ControlKind::CheckBox, kAttribute, "アクティブ属性で作成(&A)"},
        {ControlKind::CheckBox, kAttribute2, "移動してアクティブ属性に(&A)"},
        {ControlKind::CheckBox, kSimple, "要素線分指定(&E)"},
        {ControlKind::CheckBox, kBlock, "ブロック・パッケージを指示(&P)"},
        {ControlKind::Button, kDetail, "詳細設定(&M)>>"},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
    };
    return t;
  };
  static const ui::DialogTemplate k2D = build(kTemplateId);
  static const ui::DialogTemplate k3D = build(kTemplate3DId);
  return id == kTemplate3DId ? k3D : k2D;
}

CDuplicateDlg::CDuplicateDlg(int template_id) : ui::CCommandDialog(Template(template_id)) {
  place_at_cursor = 0;
}

// Copy is also the answer when no radio button is checked.
int CDuplicateDlg::Method() const {
  if (Checked(kMove)) return 1;
  if (Checked(kTwoPoints)) return 2;
  return 0;
}

// The order matters: the spin fields get their type and limits before UpdateData fills them, and
// ApplyDetail reads the checks that UpdateData sets. Clearing take_distance keeps an earlier
// measuring request from switching off the checks of OK.
void CDuplicateDlg::OnInitDialog() {
  draw::SetUpRealFields(*this, std::initializer_list<draw::RealField>{
                                   {kSingle, values.IncrementS, draw::kLengthTemplates}});
  ui::SpinEditState& count = Spin(kCount);
  count.SetValueType(ui::kSpinInteger);
  count.int_step = values.IncrementC;
  count.template_kind = draw::kCountTemplates;
  count.minimum = 1;
  take_distance = 0;
  UpdateData(false);
  ApplyDetail();
}

bool CDuplicateDlg::ExchangeData(bool save) {
  DuplicateSettings& v = values;
  if (!save) {
    SetChecked(kCopy, v.Type == 0);
    SetChecked(kMove, v.Type == 1);
    SetChecked(kTwoPoints, v.Type == 2);
    SetText(kSingle, platform::FormatC("%.*g", 15, v.Single));
    SetText(kPlural, v.Plural);
    SetText(kCount, platform::FormatC("%d", v.CopyNum));
  } else {
    // The checks of OK decide about the numbers; taking the values never
    // refuses (the distance may be measured in the drawing instead).
    v.Type = Method();
    // Unreadable text leaves the former distance in place: with 500 stored, an entry of "12x"
    // keeps 500.
    double single = 0;
    if (platform::ParseDoubleExact(Text(kSingle), &single) && std::isfinite(single))
      v.Single = single;
    v.Plural = Text(kPlural).substr(0, 255);
    // A readable count is brought into range, so 70000 becomes 64000 and 0 becomes 1; unreadable
    // text keeps the former count.
    long count = 0;
    if (platform::ParseLongExact(Text(kCount), &count))
      v.CopyNum = static_cast<int>(std::clamp<long>(count, 1, kMaxCopyCount));
  }
  ExchangeCheck(save, kBaseline, &v.Baseline);
  ExchangeCheck(save, kAttribute, &v.Attribute);
  ExchangeCheck(save, kAttribute2, &v.Attribute2);
  ExchangeCheck(save, kSimple, &v.Simple);
  ExchangeCheck(save, kBlock, &v.Block);
  return true;
}

// ShowOptionChecks shows both attribute checks together, so UpdateControls has to run after it to
// hide the one that does not belong to the method.
void CDuplicateDlg::ApplyDetail() {
  const bool detail = values.Detail != 0;
  SetText(kDetail, platform::MessageText(detail ? kDetailOpen : kDetailClosed));
  ShowOptionChecks(detail);
  ShowDistanceControls();
  UpdateControls();
  OnElementLine();
}

void CDuplicateDlg::ShowOptionChecks(bool show) {
  for (int id : kOptionChecks) draw::ShowDlgItem(*this, id, show);
}

void CDuplicateDlg::ShowDistanceControls() {
  const bool plural = values.Plan != 0;
  if (plural) {
    // The single field keeps a clean number for the way back.
    std::string text;
    geometry::FormatDouble(platform::ParseDouble(Text(kSingle)), &text, -2);
    SetText(kSingle, text);
  }
  for (int id : kSingleControls) draw::ShowDlgItem(*this, id, !plural);
  draw::ShowDlgItem(*this, kPlural, plural);
  SetText(kPlanToggle, platform::MessageText(plural ? kCaptionPlural : kCaptionSingle));
  RequestFocus(plural ? kPlural : kSingle);
}

// Derives the enabled state from the radio buttons rather than from values.Type, which lags behind
// until the next UpdateData(true). With two points, for example, kSimple, kBlock and kAttribute
// are all disabled, though kAttribute stays visible in the detailed layout.
void CDuplicateDlg::UpdateControls() {
  const int method = Method();
  const bool detail = values.Detail != 0;
  for (int id : kCountControls) SetEnabled(id, method != 1);
  SetEnabled(kSimple, detail && method == 0);
  SetEnabled(kBlock, detail && method != 2);
  // "Attribute" and "Attribute2" share one place: the move method shows the
  // second.
  SetVisible(kAttribute, detail && method != 1);
  SetEnabled(kAttribute, detail && method == 0);
  SetVisible(kAttribute2, detail && method == 1);
  SetEnabled(kAttribute2, detail && method == 1);
}

// Element and block picking exclude each other. When both are set, as stored settings may have
// them, the element check wins.
void CDuplicateDlg::OnElementLine() {
  if (Checked(kSimple)) SetChecked(kBlock, false);
}

void CDuplicateDlg::OnCommand(int id) {
  switch (id) {
    case kPlanToggle:
      // No control holds Plan or Detail, so their buttons change the values directly and
      // ExchangeData leaves them alone.
      values.Plan = values.Plan ? 0 : 1;
      ShowDistanceControls();
      return;
    case kTakeDistance:
      // The flag must be set before OK is pressed, because OnOK reads it. If the dialog is still
      // open afterwards, it is cleared so that the next ordinary OK is checked again.
      take_distance = 1;
      PressButton(1);
      if (is_open()) take_distance = 0;
      return;
    case kCountOne:
      UserSetText(kCount, "1");
      RequestFocus(kCount);
      return;
    case kDetail:
      UpdateData(true);
      values.Detail = values.Detail ? 0 : 1;
      ApplyDetail();
      return;
    case kSign:
      UserSetText(kSingle, ui::ToggleSign(Text(kSingle)));
      return;
    case kSingleEval:
      draw::EvaluateField(*this, kSingle);
      return;
    case kCountEval:
      draw::EvaluateField(*this, kCount, true);
      return;
    default:
      return;
  }
}

void CDuplicateDlg::OnControlChanged(int id) {
  if (id == kCopy || id == kMove || id == kTwoPoints) {
    // Only the button that became checked clears the others; a notice about one being unchecked
    // must not touch them.
    if (Checked(id))
      for (int other : {kCopy, kMove, kTwoPoints})
        if (other != id) SetChecked(other, false);
    UpdateControls();
  } else if (id == kSimple) {
    OnElementLine();
  } else if (id == kBlock && Checked(kBlock)) {
    SetChecked(kSimple, false);
  }
}

void CDuplicateDlg::OnFocusControl(int id) {
  // A second focus notice while the method is already taken keeps the state
  // the user had before the first.
  if (id != kPlural || input_method_taken_) return;
  // When the setting is off, input_method_taken_ stays false, so leaving the field restores
  // nothing.
  const AppSettings* app_settings = TheAppSettings();
  if (!app_settings || app_settings->AutoFEPActivate == 0) return;
  input_method_taken_ = true;
  input_method_was_open_ = input_method_open_;
  input_method_open_ = false;
}

void CDuplicateDlg::OnLeaveControl(int id) {
  if (id != kPlural || !input_method_taken_) return;
  input_method_taken_ = false;
  input_method_open_ = input_method_was_open_;
}

void CDuplicateDlg::OnOK() {
  if (!take_distance) {
    if (!UpdateData(true)) return;
    if (values.Plan) {
      const DistanceError e = CheckDistanceList(Text(kPlural));
      // A wrong character, as in "10a", leaves the text for correction. A wrong number, as in
      // "1000,,2000", replaces the list with "0", which is itself refused until a distance is
      // entered.
      if (e == DistanceError::kCharacter) {
        platform::ErrorBeep();
        Refuse(kPlural, kMessageCharacters);
        return;
      }
      if (e == DistanceError::kNumber) {
        SetText(kPlural, "0");
        Refuse(kPlural, kMessageNumber);
        return;
      }
    } else {
      double single = 0;
      if (!ReadDistance(Text(kSingle), &single)) {
        SetText(kSingle, "0");
        Refuse(kSingle, kMessageNumber);
        return;
      }
    }
    if (Method() != 1) {
      long count = 0;
      const bool read = platform::ParseLongExact(Text(kCount), &count);
      // The field text is parsed again because UpdateData has already clamped CopyNum and would
      // hide a bad entry. An entry of 70000 puts 64000 into the field, while 0 or "abc" puts 1;
      // either way the dialog stays open to show the corrected count.
      if (!read || count < 1 || count > kMaxCopyCount) {
        values.CopyNum = read && count > kMaxCopyCount ? kMaxCopyCount : 1;
        SetText(kCount, platform::FormatC("%d", values.CopyNum));
        Refuse(kCount, kMessageCount);
        return;
      }
    }
  }
  // The spin steps are not part of ExchangeData, so they are fetched here, also when the distance
  // is to be measured.
  values.IncrementS = Spin(kSingle).real_step;
  values.IncrementC = Spin(kCount).int_step;
  ui::CCommandDialog::OnOK();
}

}  // namespace commands::edit
