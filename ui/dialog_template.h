// Dialogs declared as data: the template id, the caption and the rows of
// controls (kind, id, text, what it is for), in the order they are laid out.
//
// The Qt layer builds a window from a template at run time; the headless
// DialogModel keeps the state of the same controls by id, so a dialog runs
// in tests without any window.
#pragma once

#include <string>
#include <vector>

namespace ui {

enum class ControlKind {
  Label,       // static text; a label directly before a field stands beside it
  Edit,        // one-line edit
  SpinEdit,    // numeric edit with its arrow button (see DialogModel::Spin)
  MultiEdit,   // multi-line edit
  Button,      // push button (OK = 1 and Cancel = 2 go to the bottom row)
  CheckBox,
  Radio,
  ListBox,
  ComboBox,    // drop-down list
  EditCombo,   // editable combo
  Progress,    // progress bar 0..100
  Slider,
  Picture,     // a control that draws itself (colour grids, swatches, ...)
  GroupBegin,  // group box; the controls up to GroupEnd lie in it
  GroupEnd,
  // A page of a tab control: its id is the tab control's (every page of one
  // control has the same id), its text the tab's caption; the controls up to
  // the next TabPage or TabEnd lie on it. The model keeps the shown page as
  // the tab control's selection.
  TabPage,
  TabEnd,
};

// Flags of a control row.
enum ControlFlags : unsigned {
  kControlDefault = 1u << 0,   // the default button (Enter)
  kControlSameRow = 1u << 1,   // placed beside the previous control
  kControlReadOnly = 1u << 2,
  kControlDisabled = 1u << 3,
  kControlOwnerDrawn = 1u << 4,
  // A button that tells its dialog when it gets the keyboard focus; Enter
  // presses the focused one.
  kControlFocusNotify = 1u << 5,
  // A list whose item is chosen by one click: the button's release on an
  // item confirms the dialog (OK) with that item selected.
  kControlChooseOnClick = 1u << 6,
  // Kept for its value only: never shown (a value the dialog exchanges with
  // the settings without offering it).
  kControlHidden = 1u << 7,
};

struct ControlDecl {
  ControlKind kind = ControlKind::Label;
  int id = -1;          // -1 for labels and groups nobody addresses
  std::string text{};   // UTF-8; "(&X)" marks the mnemonic
  std::string role{};   // what the control is for (shown as its tool tip)
  unsigned flags = 0;
  int width = 0;        // preferred width in average characters (0: natural)
  int height = 0;       // preferred height in lines (lists, pictures)
  int max_chars = 0;    // longest text an edit takes, in Shift-JIS bytes (0: no limit)
};

struct DialogTemplate {
  int id = 0;
  std::string caption;  // UTF-8
  std::vector<ControlDecl> controls;
  // The height of the whole dialog in dialog units (eighths of its font's
  // height) for a sheet whose pages scroll within it; 0: as tall as its
  // controls lay out.
  int height_units = 0;

  const ControlDecl* Find(int control_id) const;
};

// The templates this library declares (the spin step and template dialogs,
// the progress dialog, the colour list and colour table dialogs).
const std::vector<const DialogTemplate*>& UiDialogTemplates();
// A template of UiDialogTemplates() by id, or null.
const DialogTemplate* FindUiDialogTemplate(int template_id);

// Template ids of this library.
enum UiTemplateId : int {
  kSpinStepDialog = 148,
  kColorTableDialog = 122,
  kProgressDialog = 323,
  kColorListDialog = 30802,
  kSpinTemplateDialog = 30815,
};

// "数値(&N)" -> "数値"; "&&" stays one "&".
std::string StripMnemonic(const std::string& text);

}  // namespace ui
