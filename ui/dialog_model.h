// The headless side of a dialog: the state of every control by id, data
// exchange between controls and members, enabling rules and validation.
//
// A dialog subclass overrides the hooks (OnInitDialog, ExchangeData,
// OnCommand, ...) and runs the same in tests, where the test sets texts and
// presses buttons, and on screen, where the Qt widget built from the
// template mirrors the model both ways. A refused value shows its numbered
// message through platform::UserServices() and keeps the dialog open.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/dialog_template.h"

namespace ui {

struct SpinEditState;  // ui/spin.h
struct Rect;           // ui/canvas.h

// The states of a check box; kIndeterminate only on a three-state box.
enum CheckState : int { kUnchecked = 0, kChecked = 1, kIndeterminate = 2 };

struct ControlState {
  std::string text;  // UTF-8
  bool checked = false;
  // A three-state check box, and its third state (shown greyed; `checked`
  // is then false).
  bool three_state = false;
  bool indeterminate = false;
  bool enabled = true;
  bool visible = true;
  std::vector<std::string> items;  // list and combo items
  int selection = -1;              // selected item, -1 none
  int position = 0;                // progress bar and slider
  int maximum = 100;               // the slider's last position
  // The selection of an edit in characters of its text: its start and end
  // (equal: the caret, nothing selected).
  int selection_start = 0, selection_end = 0;
};

// The framework's messages for refused values, by number.
enum DataExchangeMessage : int {
  kMsgEnterInteger = 61712,       // not an integer
  kMsgEnterNumber = 61713,        // not a number (real fields)
  kMsgIntegerRange = 61714,       // "%1" .. "%2" integer range
  kMsgNumberRange = 61715,        // "%1" .. "%2" number range
  kMsgTextTooLong = 61716,        // more than "%1" characters
};

// The byte offset of character `index` of a UTF-8 text (edit selections
// count characters); the text's length for an index past its end.
std::size_t Utf8CharOffset(std::string_view utf8, int index);
int Utf8CharCount(std::string_view utf8);

// Message `id` with "%1", "%2" replaced.
std::string FormatMessage(int id, std::string_view arg1 = {}, std::string_view arg2 = {});

class DialogModel {
 public:
  explicit DialogModel(const DialogTemplate& dialog_template);
  explicit DialogModel(int template_id);  // one of UiDialogTemplates()
  virtual ~DialogModel();
  DialogModel(const DialogModel&) = delete;
  DialogModel& operator=(const DialogModel&) = delete;

  const DialogTemplate& dialog_template() const { return *template_; }
  int template_id() const { return template_->id; }
  // Where the window opens: at the mouse cursor on this anchor place
  // (anchor % 3 left, middle, right; anchor / 3 top, middle, bottom), kept
  // on the screen; -1 leaves it to the window system.
  int place_at_cursor = -1;
  // A window that keeps its place: the screen rectangle it opens at (an
  // empty one leaves the place to place_at_cursor), which the window side
  // sets to the window's rectangle before it hands on any button but
  // Cancel. Null: no place is kept.
  Rect* window_rect = nullptr;
  std::string caption() const { return caption_; }
  void SetCaption(std::string_view caption);

  // --- Control state by id. Ids the template lacks get a state of their own,
  // so a subclass may keep hidden values; HasControl says which are declared.
  bool HasControl(int id) const { return template_->Find(id) != nullptr; }
  const ControlState& Control(int id) const;
  std::string Text(int id) const { return Control(id).text; }
  void SetText(int id, std::string_view text);
  bool Checked(int id) const { return Control(id).checked; }
  // Ticks or clears a box (a three-state box leaves its third state).
  void SetChecked(int id, bool checked);
  // Makes a check box three-state, or two-state again (then not
  // indeterminate). A click on a three-state box steps clear, ticked,
  // indeterminate, clear.
  void SetThreeState(int id, bool three_state);
  // kUnchecked, kChecked or kIndeterminate; the last only for a three-state
  // box (a two-state box asked for it is cleared).
  int GetCheckState(int id) const;
  void SetCheckState(int id, int state);
  bool Enabled(int id) const { return Control(id).enabled; }
  void SetEnabled(int id, bool enabled);
  bool Visible(int id) const { return Control(id).visible; }
  void SetVisible(int id, bool visible);
  void SetItems(int id, std::vector<std::string> items);
  void AddItem(int id, std::string text);
  void DeleteItem(int id, int index);
  int Selection(int id) const { return Control(id).selection; }
  void SetSelection(int id, int index);
  void SetPosition(int id, int position);
  void SetMaximum(int id, int maximum);
  // The selection of an edit (characters), kept within its text.
  void SetEditSelection(int id, int start, int end);
  // A control that draws itself from the dialog's own data (a picture
  // button) is drawn again after that data changed.
  void Redraw(int id) { Changed(id); }

  // --- What the user does (the widgets and the tests call these).
  // Runs OnInitDialog (which fills the controls from the members).
  void Open();
  bool is_open() const { return open_; }
  int result() const { return result_; }
  // A button press: 1 OnOK, 2 OnCancel, any other id OnCommand. A dialog
  // whose button does more with Ctrl asks PressedWithCtrl while it handles
  // the press.
  void PressButton(int id, bool ctrl_held = false);
  static bool PressedWithCtrl();
  // The user typed into, checked or selected in a control. A click on a
  // three-state box steps it to its next state, whatever `checked` says.
  void UserSetText(int id, std::string_view text);
  void UserSetChecked(int id, bool checked);
  // The radio buttons that share the container (group box, tab page or
  // the dialog itself) of radio `id`: the window makes them exclusive.
  std::vector<int> RadioSiblings(int id) const;
  void UserSelect(int id, int index);
  // A click on item `index` of a list, released there: it is selected, and
  // a list that chooses on click confirms the dialog.
  void UserClickItem(int id, int index);
  // The user moved a slider.
  void UserSetPosition(int id, int position);
  // The user moved the caret or the selection of an edit.
  void UserSetEditSelection(int id, int start, int end);
  void UserLeaveControl(int id);
  // The selection of an edit as byte offsets into its UTF-8 text, ordered.
  void EditSelectionBytes(int id, int* start, int* end) const;
  // An arrow of a spin field (kLineUp raises the value).
  void UserStep(int id, int code);
  // Enter with the focus in control `focus_id`: a spin field evaluates its
  // expression and may swallow the key; otherwise the default button acts.
  // Without a default button Enter is OK, as the system's dialog manager
  // sends it.
  void UserEnter(int focus_id, bool ctrl_held = false);
  // The keyboard focus went to a control (buttons that notify their dialog,
  // and one-line edits).
  void UserFocus(int id);
  // Whether typing into an edit may go through the input method; a dialog
  // whose field takes only numbers says no while it has the focus.
  virtual bool InputMethodAllowed(int id) const { return true; }

  // The stepping state of a spin field: type, steps, range, template kind.
  // Dialogs set it up in their constructor or OnInitDialog.
  SpinEditState& Spin(int id);
  // The control that a refused value sent the focus to (-1 none).
  int focus_request() const { return focus_request_; }

  // Ends the dialog with a result (the framework's EndDialog).
  void EndDialog(int result);
  // Runs data exchange: save = true reads the controls into the members and
  // may refuse (false, message shown); save = false fills the controls.
  bool UpdateData(bool save);

  // Called after every change of a control's state (id) and when the dialog
  // ends (id 0); the Qt view uses it to mirror the model.
  using Observer = std::function<void(int id)>;
  void SetObserver(Observer observer) { observer_ = std::move(observer); }

  // The model of page `index` of tab control `tab_id` when the page is a
  // dialog of its own (a sheet's child page); null when the page's
  // controls are this model's, declared after its TabPage row.
  virtual DialogModel* TabPageModel(int tab_id, int index) { return nullptr; }

  // A window message sent to the dialog (pickers notify with 0x465).
  virtual void OnMessage(unsigned message, long wparam, long lparam) {}

 protected:
  // The base fills the controls from the members (as the framework's
  // initialisation does); subclasses call it where they need it.
  virtual void OnInitDialog() { UpdateData(false); }
  virtual bool ExchangeData(bool save) { return true; }
  virtual void OnOK();
  virtual void OnCancel();
  virtual void OnCommand(int id) {}
  virtual void OnControlChanged(int id) {}
  virtual void OnLeaveControl(int id) {}
  virtual void OnFocusControl(int id) {}

  // Data exchange helpers: with save they parse the control's text and, on a
  // refused value, show the numbered message, ask for the focus and return
  // false; without save they format the member into the control.
  bool ExchangeInt(bool save, int id, int* value);
  bool ExchangeIntRange(bool save, int id, int* value, int minimum, int maximum);
  bool ExchangeDouble(bool save, int id, double* value);
  void ExchangeText(bool save, int id, std::string* value);
  void ExchangeCheck(bool save, int id, int* value);
  bool Refuse(int id, int message_id, std::string_view arg1 = {}, std::string_view arg2 = {});
  // Sends the focus to a control without a message (a value the dialog
  // checks itself and answers with a beep).
  void RequestFocus(int id);

 private:
  void Changed(int id);
  ControlState& Mutable(int id);

  const DialogTemplate* template_;
  std::string caption_;
  std::map<int, ControlState> controls_;
  std::map<int, std::unique_ptr<SpinEditState>> spins_;
  Observer observer_;
  bool open_ = false;
  int result_ = 0;
  int focus_request_ = -1;
  bool updating_ = false;  // filling controls from members is not a user change
};

}  // namespace ui
