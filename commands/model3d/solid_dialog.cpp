/*
 * Drives an option dialog from tables of bindings that its owner fills in before showing it.
 * Opening sets up the spin fields and loads the bound values, ExchangeData moves them both ways,
 * and the command handlers serve the small buttons of the rows. The bindings are raw pointers into
 * the owner's settings, so those must outlive the dialog. Spin steps travel apart from the values
 * and are read back on OK and Cancel alike.
 */
#include "commands/model3d/solid_dialog.h"

#include <algorithm>
#include <string>

#include "platform/numbers.h"
#include "ui/spin.h"

namespace commands::model3d {

void AddHeightRow(std::vector<ui::ControlDecl>* controls, const char* caption) {
  using ui::ControlKind;
  constexpr unsigned kRow = ui::kControlSameRow;
  using H = HeightRowIds;
  controls->push_back({ControlKind::CheckBox, H::kCheck, caption});
  controls->push_back({ControlKind::SpinEdit, H::kField, "", "height", kRow});
  controls->push_back({ControlKind::Button, H::kZero, "0", "", kRow});
  controls->push_back({ControlKind::Button, H::kSign, "+-", "", kRow});
  controls->push_back({ControlKind::Button, H::kEval, "A", "", kRow});
  controls->push_back(
      {ControlKind::Button, H::kPick, "図面", "measure the height", kRow | ui::kControlOwnerDrawn});
}

void AddGroupRowAndButtons(std::vector<ui::ControlDecl>* controls) {
  draw::AddGroupRow(controls, kGroupRow);
  controls->push_back({ui::ControlKind::Button, 1, "OK", "", ui::kControlDefault});
  controls->push_back({ui::ControlKind::Button, 2, "ｷｬﾝｾﾙ"});
}

SolidDialog::SolidDialog(const ui::DialogTemplate& dialog_template)
    : ui::CCommandDialog(dialog_template) {
  place_at_cursor = 0;
}

void SolidDialog::OnInitDialog() {
  if (!caption_override.empty()) SetCaption(caption_override);
  for (const RealField& f : reals) {
    ui::SpinEditState& s = Spin(f.id);
    s.SetValueType(ui::kSpinReal);
    if (f.step) s.real_step = *f.step;
    s.template_kind = f.templates;
  }
  for (const IntField& f : ints) {
    ui::SpinEditState& s = Spin(f.id);
    s.SetValueType(ui::kSpinInteger);
    if (f.step) s.int_step = *f.step;
  }
  if (group) {
    ui::SpinEditState& s = Spin(kGroupRow.number);
    s.SetValueType(ui::kSpinInteger);
    s.int_step = group->step;
    // A free group number is looked up in a drawing, so the button is off without one.
    SetEnabled(kGroupRow.free, doc != nullptr);
  }
  pick = 0;
  // Comes last, so the fields are filled after their value types are set.
  UpdateData(false);
}

bool SolidDialog::ExchangeData(bool save) {
  // Stops at the first field that fails; when saving, the fields before it have already been
  // written to the settings.
  for (const RealField& f : reals)
    if (!ExchangeDouble(save, f.id, f.value)) return false;
  for (const IntField& f : ints)
    if (!ExchangeInt(save, f.id, f.value)) return false;
  for (const Check& c : checks) ExchangeCheck(save, c.id, c.value);
  for (const Radios& r : radios) {
    for (std::size_t i = 0; i < r.ids.size(); ++i) {
      // The value is the position in `ids`, not a control id: with ids {1991, 1992}, a value of 1
      // checks 1992. If no button is checked on saving, the old value stays.
      if (!save) SetChecked(r.ids[i], static_cast<int>(i) == *r.value);
      else if (Checked(r.ids[i])) *r.value = static_cast<int>(i);
    }
  }
  if (group) {
    if (!ExchangeIntRange(save, kGroupRow.number, &group->group, 0, draw::kMaxGroup))
      return false;
    ExchangeCheck(save, kGroupRow.check, &group->change);
    ExchangeCheck(save, kGroupRow.cont, &group->cont);
  }
  return true;
}

void SolidDialog::OnCommand(int id) {
  if (draw::PressFieldButton(*this, id, buttons)) return;
  for (const PickButton& p : picks) {
    if (p.id == id) {
      // The tag is set before OK is pressed, because the owner reads it once the dialog has
      // closed. If the dialog is still open afterwards, the tag is dropped, so a later plain OK
      // does not start a measurement.
      pick = p.tag;
      PressButton(1);
      if (is_open()) pick = 0;
      return;
    }
  }
  for (const Halve& h : halves) {
    double v = 0;
    // The text must parse as a number, otherwise the target field keeps its content; "25" puts
    // 12.5 there.
    if (h.id == id && !Text(h.from).empty() && platform::ParseDoubleExact(Text(h.from), &v)) {
      UserSetText(h.to, ui::FormatDoubleStripped(v / 2));
      return;
    }
  }
  if (group && id == kGroupRow.free) draw::TakeFreeGroup(*this, doc, kGroupRow, true);
}

void SolidDialog::OnControlChanged(int id) {
  if (group) draw::TickGroupOnEdit(*this, kGroupRow, id);
  // The group row above is handled before this switch is asked; only the tick table depends on it.
  if (!draw::EditCheckOn()) return;
  for (const Tick& t : ticks) {
    if (t.field != id) continue;
    for (const Radios& r : radios) {
      if (std::find(r.ids.begin(), r.ids.end(), t.check) == r.ids.end()) continue;
      // Clears the whole radio set first, so that exactly one button of it is on afterwards.
      for (int other : r.ids) SetChecked(other, false);
    }
    SetChecked(t.check, true);
  }
}

void SolidDialog::ReadSteps() {
  for (const RealField& f : reals)
    if (f.step) *f.step = Spin(f.id).real_step;
  for (const IntField& f : ints)
    if (f.step) *f.step = Spin(f.id).int_step;
  if (group) group->step = Spin(kGroupRow.number).int_step;
}

void SolidDialog::OnOK() {
  // Read before the base class handles the button, so the steps are stored even if the values are
  // then refused.
  ReadSteps();
  ui::CCommandDialog::OnOK();
}

void SolidDialog::OnCancel() {
  ReadSteps();
  ui::CCommandDialog::OnCancel();
}

}  // namespace commands::model3d
