/*
 * Keeps the state of a dialog's controls and turns the actions of program and user into state
 * changes, hook calls and a result. The program's setters tell the observer, which mirrors the
 * model; the user's entry points write the state and, while the dialog is open, call the hooks a
 * subclass overrides. UpdateData runs the subclass's ExchangeData in one of two directions, and a
 * refused value makes it return false, which keeps OnOK from ending the dialog. Open has to come
 * first, since presses and hooks for user input are ignored until then and again after EndDialog.
 */
#include "ui/dialog_model.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "platform/expression.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/user_services.h"
#include "ui/dialog_filling.h"
#include "ui/spin.h"

namespace ui {

std::string FormatMessage(int id, std::string_view arg1, std::string_view arg2) {
  const std::string_view text = platform::MessageText(id);
  std::string out;
  // One pass over the message: a "%1" inside an argument is not replaced again, and a "%" before
  // any other character is copied as it stands.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
      out.append(text[i + 1] == '1' ? arg1 : arg2);
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// The template is kept by pointer and read again by later calls, so it has to outlive the model.
DialogModel::DialogModel(const DialogTemplate& dialog_template)
    : template_(&dialog_template), caption_(dialog_template.caption) {
  for (const ControlDecl& control : dialog_template.controls) {
    if (control.id == -1) continue;
    // Rows that repeat an id share one state, and the last row sets its text and flags.
    ControlState& state = controls_[control.id];
    state.text = control.text;
    state.enabled = (control.flags & kControlDisabled) == 0;
    state.visible = (control.flags & kControlHidden) == 0;
  }
}

static const DialogTemplate& TemplateById(int template_id) {
  const DialogTemplate* found = FindUiDialogTemplate(template_id);
  if (!found) throw std::invalid_argument("no dialog template of that id");
  return *found;
}

DialogModel::DialogModel(int template_id) : DialogModel(TemplateById(template_id)) {}

// Defined here because destroying the spin states needs the full SpinEditState type, which the
// header only declares.
DialogModel::~DialogModel() = default;

void DialogModel::SetCaption(std::string_view caption) {
  caption_ = std::string(caption);
  Changed(0);
}

// An id without a state reads as the defaults (enabled, visible, empty, nothing selected), and
// reading adds no entry.
const ControlState& DialogModel::Control(int id) const {
  static const ControlState kMissing;
  const auto it = controls_.find(id);
  return it == controls_.end() ? kMissing : it->second;
}

// Adds the state on first use. A std::map does not move its entries, so a reference held by a
// caller stays valid when a hook or the observer adds others.
ControlState& DialogModel::Mutable(int id) { return controls_[id]; }

void DialogModel::Changed(int id) {
  if (observer_) observer_(id);
}

void DialogModel::SetText(int id, std::string_view text) {
  ControlState& state = Mutable(id);
  // An equal text notifies nobody, which also ends the recursion when a handler writes the same
  // text back.
  if (state.text == text) return;
  state.text = std::string(text);
  Changed(id);
  // As an edit does, a change made by the program (a button that writes a
  // value) notifies the dialog too, except while members are written into
  // the controls.
  if (open_ && !updating_ && !DialogFilling::active()) OnControlChanged(id);
}

// Tells the observer but does not call OnControlChanged; among the program's setters only SetText
// does that.
void DialogModel::SetChecked(int id, bool checked) {
  ControlState& state = Mutable(id);
  state.checked = checked;
  state.indeterminate = false;
  Changed(id);
}

void DialogModel::SetThreeState(int id, bool three_state) {
  ControlState& state = Mutable(id);
  state.three_state = three_state;
  if (!three_state) state.indeterminate = false;
  Changed(id);
}

int DialogModel::GetCheckState(int id) const {
  const ControlState& state = Control(id);
  if (state.three_state && state.indeterminate) return kIndeterminate;
  return state.checked ? kChecked : kUnchecked;
}

void DialogModel::SetCheckState(int id, int check_state) {
  ControlState& state = Mutable(id);
  state.checked = check_state == kChecked;
  state.indeterminate = state.three_state && check_state == kIndeterminate;
  Changed(id);
}

void DialogModel::SetEnabled(int id, bool enabled) {
  Mutable(id).enabled = enabled;
  Changed(id);
}

void DialogModel::SetVisible(int id, bool visible) {
  Mutable(id).visible = visible;
  Changed(id);
}

void DialogModel::SetItems(int id, std::vector<std::string> items) {
  ControlState& state = Mutable(id);
  state.items = std::move(items);
  // The selection is kept by index, not by item: cutting five items to three turns 4 into -1 but
  // leaves 1 as it is.
  if (state.selection >= static_cast<int>(state.items.size())) state.selection = -1;
  Changed(id);
}

void DialogModel::AddItem(int id, std::string text) {
  Mutable(id).items.push_back(std::move(text));
  Changed(id);
}

void DialogModel::DeleteItem(int id, int index) {
  ControlState& state = Mutable(id);
  if (index < 0 || index >= static_cast<int>(state.items.size())) return;
  state.items.erase(state.items.begin() + index);
  if (state.selection >= static_cast<int>(state.items.size())) state.selection = -1;
  Changed(id);
}

void DialogModel::SetSelection(int id, int index) {
  ControlState& state = Mutable(id);
  state.selection = index >= 0 && index < static_cast<int>(state.items.size()) ? index : -1;
  Changed(id);
}

void DialogModel::SetPosition(int id, int position) {
  Mutable(id).position = position;
  Changed(id);
}

void DialogModel::SetMaximum(int id, int maximum) {
  Mutable(id).maximum = maximum;
  Changed(id);
}

// Counts the bytes that start a character, skipping those of the form 10xxxxxx.
int Utf8CharCount(std::string_view utf8) {
  int count = 0;
  for (const char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

namespace {

// Orders the ends first and then clamps them: 7 and 2 in a text of five characters become 2 and 5.
void PutSelection(ControlState& state, int start, int end) {
  const int length = Utf8CharCount(state.text);
  state.selection_start = std::clamp(std::min(start, end), 0, length);
  state.selection_end = std::clamp(std::max(start, end), 0, length);
}

}  // namespace

std::size_t Utf8CharOffset(std::string_view utf8, int index) {
  if (index <= 0) return 0;
  int seen = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    // For "aéb", four bytes, index 2 passes "a" and the two bytes of "é" and returns offset 3.
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;
    if (seen == index) return i;
    ++seen;
  }
  return utf8.size();
}

void DialogModel::SetEditSelection(int id, int start, int end) {
  PutSelection(Mutable(id), start, end);
  Changed(id);
}

// Does not tell the observer, since the selection comes from the edit itself.
void DialogModel::UserSetEditSelection(int id, int start, int end) {
  PutSelection(Mutable(id), start, end);
}

void DialogModel::Open() {
  // Set before OnInitDialog, so that texts written there outside a data exchange reach
  // OnControlChanged. The observer is told last, once the controls are filled.
  open_ = true;
  result_ = 0;
  focus_request_ = -1;
  OnInitDialog();
  Changed(0);
}

namespace {
// Ctrl with the press being handled. Kept outside the dialog, which the
// press may delete (OK of a page closing its sheet).
bool g_pressed_with_ctrl = false;
}  // namespace

bool DialogModel::PressedWithCtrl() { return g_pressed_with_ctrl; }

void DialogModel::PressButton(int id, bool ctrl_held) {
  if (!open_ || !Control(id).enabled) return;
  // Dropped before the handler runs, so a request found after the press was made by that press.
  focus_request_ = -1;
  // A press handled inside this one (a nested modal dialog) has its own.
  const bool outer = std::exchange(g_pressed_with_ctrl, ctrl_held);
  if (id == 1) {
    OnOK();
  } else if (id == 2) {
    OnCancel();
  } else {
    OnCommand(id);
  }
  // The handler may have deleted the dialog, so nothing after it may touch a member.
  g_pressed_with_ctrl = outer;
}

void DialogModel::UserSetText(int id, std::string_view text) {
  ControlState& state = Mutable(id);
  if (state.text == text) return;
  state.text = std::string(text);
  if (open_) OnControlChanged(id);
}

// With radios 10 and 11 in a group box and 12 outside it, the containers are 1, 1 and 0, so asking
// for 10 gives just 11. An id that is no radio of the template keeps container -1, matches nothing
// and gives an empty list.
std::vector<int> DialogModel::RadioSiblings(int id) const {
  // Containers numbered in template order: the dialog itself (0), each
  // group box and each tab page; a control lies in the innermost one open.
  std::vector<int> open{0};
  int next_container = 1;
  bool in_tabs = false;
  std::vector<std::pair<int, int>> radios;  // id, container
  int container_of_id = -1;
  for (const ControlDecl& control : template_->controls) {
    switch (control.kind) {
      case ControlKind::GroupBegin:
        // Numbers are not reused, so two boxes one after the other at the same depth stay apart.
        open.push_back(next_container++);
        continue;
      case ControlKind::GroupEnd:
        // The dialog's own entry is never popped, so open.back() stays valid even with an
        // unmatched end.
        if (open.size() > 1) open.pop_back();
        continue;
      case ControlKind::TabPage:
        // A page has no end row of its own: the next page or the end of the tabs closes it.
        if (in_tabs && open.size() > 1) open.pop_back();
        in_tabs = true;
        open.push_back(next_container++);
        continue;
      case ControlKind::TabEnd:
        if (in_tabs && open.size() > 1) open.pop_back();
        in_tabs = false;
        continue;
      case ControlKind::Radio:
        radios.emplace_back(control.id, open.back());
        if (control.id == id) container_of_id = open.back();
        continue;
      default:
        continue;
    }
  }
  std::vector<int> siblings;
  for (const auto& [radio, container] : radios)
    if (container == container_of_id && radio != id && radio != -1) siblings.push_back(radio);
  return siblings;
}

void DialogModel::UserSetChecked(int id, bool checked) {
  ControlState& state = Mutable(id);
  if (state.three_state) {
    // The box steps clear, ticked, indeterminate; the window shows the step
    // the model took.
    SetCheckState(id, (GetCheckState(id) + 1) % 3);
  } else {
    state.checked = checked;
  }
  // A radio button the user checks clears the others of its group box, tab
  // page or dialog, as the window does with their buttons: a data exchange
  // that reads the radios finds only the one the user chose.
  const ControlDecl* decl = template_->Find(id);
  if (checked && decl != nullptr && decl->kind == ControlKind::Radio) {
    // Done before OnControlChanged, so the hook already finds a single ticked radio. The cleared
    // ones go to the observer only and get no hook call.
    for (const int other : RadioSiblings(id)) {
      ControlState& sibling = Mutable(other);
      if (!sibling.checked) continue;
      sibling.checked = false;
      Changed(other);
    }
  }
  if (open_) OnControlChanged(id);
}

void DialogModel::UserSetPosition(int id, int position) {
  Mutable(id).position = position;
  if (open_) OnControlChanged(id);
}

// The hook runs even if the same item is picked again; an index out of range selects nothing.
void DialogModel::UserSelect(int id, int index) {
  ControlState& state = Mutable(id);
  state.selection = index >= 0 && index < static_cast<int>(state.items.size()) ? index : -1;
  // An item picked from an edit combo's list becomes the text of its edit
  // field, which is what the dialog reads.
  const ControlDecl* decl = template_->Find(id);
  if (state.selection >= 0 && decl && decl->kind == ControlKind::EditCombo) state.text = state.items[state.selection];
  if (open_) OnControlChanged(id);
}

void DialogModel::UserClickItem(int id, int index) {
  UserSelect(id, index);
  const ControlDecl* decl = template_->Find(id);
  // The hook run by UserSelect may have closed the dialog or cleared the selection, so both are
  // read afresh. A template without a control 1 still confirms, because a missing control reads as
  // enabled.
  if (open_ && decl && (decl->flags & kControlChooseOnClick) && Control(id).selection >= 0) PressButton(1);
}

// The text may have become shorter since the selection was set; an offset past its end then falls
// on its length.
void DialogModel::EditSelectionBytes(int id, int* start, int* end) const {
  const ControlState& state = Control(id);
  *start = static_cast<int>(Utf8CharOffset(state.text, state.selection_start));
  *end = static_cast<int>(Utf8CharOffset(state.text, state.selection_end));
}

void DialogModel::UserLeaveControl(int id) {
  if (open_) OnLeaveControl(id);
}

// Created on the first request as an integer field, so a dialog needs to set up only what differs.
SpinEditState& DialogModel::Spin(int id) {
  std::unique_ptr<SpinEditState>& state = spins_[id];
  if (!state) {
    state = std::make_unique<SpinEditState>();
    state->SetValueType(kSpinInteger);
  }
  return *state;
}

void DialogModel::UserStep(int id, int code) {
  if (!open_ || !Control(id).enabled) return;
  const std::string text = Text(id);
  if (text.empty()) return;
  UserSetText(id, StepSpinEditText(Spin(id), text, code));
  // UserSetText leaves out the observer, but here the new text was made by the model and the
  // widget has yet to show it.
  Changed(id);
}

// The order decides who gets the key: the spin field first, then the first default button in
// template order, then OnOK.
void DialogModel::UserEnter(int focus_id, bool ctrl_held) {
  if (!open_) return;
  const ControlDecl* control = template_->Find(focus_id);
  if (control && control->kind == ControlKind::SpinEdit) {
    const SpinEnterOutcome outcome = SpinEditEnter(Spin(focus_id), Text(focus_id), ctrl_held);
    if (outcome.text_changed) {
      UserSetText(focus_id, outcome.text);
      Changed(focus_id);
    }
    if (outcome.swallow_key) return;
  }
  for (const ControlDecl& button : template_->controls) {
    if (button.kind == ControlKind::Button && (button.flags & kControlDefault)) {
      PressButton(button.id);
      // Returns even if the button was disabled and the press ignored, so Enter does not fall
      // through to OnOK.
      return;
    }
  }
  // OnOK is called directly here, so the reset that PressButton does has to be repeated.
  focus_request_ = -1;
  OnOK();
}

void DialogModel::UserFocus(int id) {
  if (open_) OnFocusControl(id);
}

void DialogModel::EndDialog(int result) {
  result_ = result;
  // Cleared before the observer is told, so that it finds the dialog closed and the result in
  // place.
  open_ = false;
  Changed(0);
}

bool DialogModel::UpdateData(bool save) {
  // True only while filling, when it keeps SetText from calling OnControlChanged; the observer
  // still hears of the changes.
  updating_ = !save;
  const bool ok = ExchangeData(save);
  updating_ = false;
  return ok;
}

void DialogModel::OnOK() {
  if (UpdateData(true)) EndDialog(1);
}

void DialogModel::OnCancel() { EndDialog(2); }

// Always returns false, so a check can refuse and leave in one statement. The focus request is
// stored before Changed, where the observer can read it.
bool DialogModel::Refuse(int id, int message_id, std::string_view arg1, std::string_view arg2) {
  platform::UserServices().MessageBox(FormatMessage(message_id, arg1, arg2), "",
                                      platform::kMbOk | platform::kMbIconExclamation);
  focus_request_ = id;
  Changed(id);
  return false;
}

void DialogModel::RequestFocus(int id) {
  focus_request_ = id;
  Changed(id);
}

bool DialogModel::ExchangeInt(bool save, int id, int* value) {
  return ExchangeIntRange(save, id, value, INT32_MIN, INT32_MAX);
}

// The member is written only after both checks pass, so a refused text leaves it as it was.
// Filling does not check the range.
bool DialogModel::ExchangeIntRange(bool save, int id, int* value, int minimum, int maximum) {
  if (!save) {
    SetText(id, platform::FormatC("%d", *value));
    return true;
  }
  // Digits typed full-width through the input method are the number they
  // show, as the evaluator behind the fields reads them.
  long parsed = 0;
  // Where long has 64 bits, "3000000000" parses but does not fit an int and is refused here,
  // before the cast could change it. With a range of 0 to 100, "150" passes this test and gets the
  // range message instead.
  if (!platform::ParseLongExact(platform::ExpressionAsciiForms(Text(id)), &parsed) ||
      parsed < INT32_MIN || parsed > INT32_MAX) {
    return Refuse(id, kMsgEnterInteger);
  }
  if (parsed < minimum || parsed > maximum) {
    return Refuse(id, kMsgIntegerRange, platform::FormatC("%d", minimum),
                  platform::FormatC("%d", maximum));
  }
  *value = static_cast<int>(parsed);
  return true;
}

bool DialogModel::ExchangeDouble(bool save, int id, double* value) {
  if (!save) {
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3. A value that needs
    // more digits comes back rounded when it is read again.
    SetText(id, platform::FormatC("%.*g", 15, *value));
    return true;
  }
  double parsed = 0;
  if (!platform::ParseDoubleExact(platform::ExpressionAsciiForms(Text(id)), &parsed) ||
      !std::isfinite(parsed))
    return Refuse(id, kMsgEnterNumber);
  *value = parsed;
  return true;
}

void DialogModel::ExchangeText(bool save, int id, std::string* value) {
  if (!save) {
    SetText(id, *value);
    return;
  }
  *value = Text(id);
}

void DialogModel::ExchangeCheck(bool save, int id, int* value) {
  // A three-state box exchanges 2 for its third state.
  if (!save) {
    // The box has to be made three-state before the fill: a member of 2 otherwise becomes a plain
    // tick and is read back as 1.
    if (Control(id).three_state)
      SetCheckState(id, *value);
    else
      SetChecked(id, *value != 0);
    return;
  }
  *value = GetCheckState(id);
}

}  // namespace ui
