/*
 * Builds both option dialogs from one shared row layout and moves their values between the
 * controls and a SolidSettings. The with_inset flag decides whether the inset row is laid out, set
 * up, exchanged and bound to its keys, so a template and the dialog made from it must get the same
 * flag. Numbers and ticks go through ExchangeData, while the spin steps enter in OnInitDialog and
 * leave through KeepSteps, apart from the values. The pick buttons leave a SolidPick in `pick` for
 * the command to act on.
 */
#include "commands/arch/solid_dialogs.h"

#include <iterator>

#include "platform/numbers.h"
#include "platform/user_services.h"
#include "ui/spin.h"

namespace commands::arch {

namespace {

using D = CSolidDlg;

constexpr unsigned kRow = ui::kControlSameRow;
constexpr unsigned kOwner = ui::kControlOwnerDrawn;

// Each entry gives the field, a copy button with its source field, then the zero, sign and
// evaluate buttons; 0 stands for a button the row lacks. The inset entry does no harm in the floor
// dialog, where no control has those ids.
constexpr draw::FieldButtons kFieldButtons[] = {
    {D::kHeight, 0, 0, D::kHeightZero, D::kHeightSign, D::kHeightEval},
    {D::kInset, 0, 0, D::kInsetZero, D::kInsetSign, D::kInsetEval}};

// A value row: its check box, "0", "+-", the field, "A" and "図面".
void AddValueRow(std::vector<ui::ControlDecl>* controls, int check, const char* caption, int zero,
                 int sign, int field, const char* role, int eval, int pick) {
  using ui::ControlKind;
  // The check box alone lacks kRow, so it starts a new row and the other five controls line up
  // behind it.
  const ui::ControlDecl row[] = {
      {ControlKind::CheckBox, check, caption},
      {ControlKind::Button, zero, "0", "", kRow | kOwner},
      {ControlKind::Button, sign, "+-", "", kRow | kOwner},
      {ControlKind::SpinEdit, field, "", role, kRow},
      {ControlKind::Button, eval, "A", "", kRow},
      {ControlKind::Button, pick, "図面", "take the value from the drawing", kRow | kOwner}};
  controls->insert(controls->end(), std::begin(row), std::end(row));
}

// `with_inset` must equal the flag passed to the CSolidDlg constructor, which addresses the inset
// controls by it.
ui::DialogTemplate SolidTemplate(int id, const char* caption, const char* height_caption,
                                 bool with_inset) {
  ui::DialogTemplate t;
  t.id = id;
  t.caption = caption;
  AddValueRow(&t.controls, D::kHeightCheck, height_caption, D::kHeightZero, D::kHeightSign,
              D::kHeight, "height", D::kHeightEval, D::kHeightPick);
  if (with_inset)
    AddValueRow(&t.controls, D::kInsetCheck, "入込寸法(&O)", D::kInsetZero, D::kInsetSign,
                D::kInset, "inset of the four sides", D::kInsetEval, D::kInsetPick);
  draw::AddGroupRow(&t.controls, D::kGroupRow);
  t.controls.push_back({ui::ControlKind::Button, 1, "OK", "", ui::kControlDefault});
  t.controls.push_back({ui::ControlKind::Button, 2, "ｷｬﾝｾﾙ", "", kRow});
  return t;
}

}  // namespace

// The bindings point into this object, so it must outlive them and must not be moved while they
// are in use. The last entry of each repeats the member's initial value.
std::vector<draw::SettingBinding> SolidSettings::Bindings(bool with_inset) {
  std::vector<draw::SettingBinding> b = {{"Height", &Height, 1000.0},
                                         {"bHeightCheck", &bHeightCheck, 1},
                                         {"Group", &Group, 1},
                                         {"bGroupChange", &bGroupChange, 0},
                                         {"bGroupCont", &bGroupCont, 0}};
  if (with_inset) {
    b.push_back({"Inter", &Inter, 1000.0});
    b.push_back({"bInterCheck", &bInterCheck, 0});
  }
  return b;
}

std::vector<draw::SettingBinding> SolidSettings::StepBindings(bool with_inset) {
  std::vector<draw::SettingBinding> b = {{"HeightInc", &HeightInc, 1.0}, {"GroupInc", &GroupInc, 1}};
  if (with_inset) b.push_back({"InterInc", &InterInc, 1.0});
  return b;
}

CSolidDlg::CSolidDlg(const ui::DialogTemplate& dialog_template, bool with_inset)
    : ui::CCommandDialog(dialog_template), with_inset_(with_inset) {
  place_at_cursor = 0;
}

// Field types and steps are set before UpdateData(false) puts the values into the controls.
void CSolidDlg::OnInitDialog() {
  std::vector<draw::RealField> fields = {{kHeight, values.HeightInc, draw::kLengthTemplates}};
  if (with_inset_) fields.push_back({kInset, values.InterInc, draw::kLengthTemplates});
  draw::SetUpRealFields(*this, fields);
  ui::SpinEditState& group = Spin(kGroup);
  group.SetValueType(ui::kSpinInteger);
  group.int_step = values.GroupInc;
  // The search for a free number needs a drawing to look in.
  SetEnabled(kGroupFree, doc != nullptr);
  UpdateData(false);
}

// Stores values one after another, so a refusal at a later field leaves the earlier ones already
// changed in `values`.
bool CSolidDlg::ExchangeData(bool save) {
  ExchangeCheck(save, kHeightCheck, &values.bHeightCheck);
  if (!ExchangeDouble(save, kHeight, &values.Height)) return false;
  if (with_inset_) {
    ExchangeCheck(save, kInsetCheck, &values.bInterCheck);
    if (!ExchangeDouble(save, kInset, &values.Inter)) return false;
  }
  ExchangeCheck(save, kGroupCheck, &values.bGroupChange);
  ExchangeCheck(save, kGroupCont, &values.bGroupCont);
  if (!save) {
    SetText(kGroup, platform::FormatC("%d", values.Group));
    return true;
  }
  // A number that is going to be used must be a group number; one that is
  // not used keeps the number held when it does not read.
  if (draw::GroupNumberOutOfRange(*this, kGroupRow)) {
    RequestFocus(kGroup);
    platform::ErrorBeep();
    return false;
  }
  long number = 0;
  // With 5 held and "-3" typed in a group field that is not used, the number reads but fails the
  // range test, and Group stays 5.
  if (platform::ParseLongExact(Text(kGroup), &number) && number >= 0 && number <= draw::kMaxGroup)
    values.Group = static_cast<int>(number);
  return true;
}

// The zero, sign and evaluate buttons are dealt with through the table first; what is left are the
// three picks and the free group number.
void CSolidDlg::OnCommand(int id) {
  if (draw::PressFieldButton(*this, id, kFieldButtons)) return;
  switch (id) {
    case kHeightPick: draw::CloseToMeasure(*this, &pick, SolidPick::kHeight); return;
    case kInsetPick: draw::CloseToMeasure(*this, &pick, SolidPick::kInset); return;
    case kGroupPick: draw::CloseToMeasure(*this, &pick, SolidPick::kGroup); return;
    case kGroupFree: draw::TakeFreeGroup(*this, doc, kGroupRow, true); return;
    default: return;
  }
}

// Editing a value ticks its check box but does not clear it. The group row is handled ahead of the
// EditCheckOn test, so that setting does not hold it back here.
void CSolidDlg::OnControlChanged(int id) {
  draw::TickGroupOnEdit(*this, kGroupRow, id);
  if (!draw::EditCheckOn()) return;
  if (id == kHeight) SetChecked(kHeightCheck, true);
  if (id == kInset) SetChecked(kInsetCheck, true);
}

// Reads the spin state and not the field texts, so it works after a cancel with an unreadable
// number. The group steps by int_step and the lengths by real_step, as OnInitDialog set them.
void CSolidDlg::KeepSteps() {
  values.HeightInc = Spin(kHeight).real_step;
  if (with_inset_) values.InterInc = Spin(kInset).real_step;
  values.GroupInc = Spin(kGroup).int_step;
}

// Built on the first call and kept for the program's lifetime, so the reference given to the base
// class stays valid.
const ui::DialogTemplate& CColumn3DDlg::Template() {
  static const ui::DialogTemplate kTemplate =
      SolidTemplate(kTemplateId, "柱(3D)", "高さ(&H)", true);
  return kTemplate;
}

CColumn3DDlg::CColumn3DDlg() : CSolidDlg(Template(), true) {}

const ui::DialogTemplate& CFloorDlg::Template() {
  static const ui::DialogTemplate kTemplate =
      SolidTemplate(kTemplateId, "床(3D)", "厚み(&T)", false);
  return kTemplate;
}

CFloorDlg::CFloorDlg() : CSolidDlg(Template(), false) {}

}  // namespace commands::arch
