// Numeric fields: the stepping, clamping, Enter evaluation and formatting of
// the spin edit, spin button and spin combo, and the value-template files of
// their right-click menu. Plain functions over plain state; the Qt widgets
// in ui/qt call them.
#pragma once

#include <cfloat>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ui/command_dialog.h"

namespace ui {

enum SpinValueType : int { kSpinInteger = 0, kSpinReal = 1, kSpinCharacter = 2, kSpinIndex = 2 };
// Scroll codes of the arrows (SB_LINEUP raises the value).
enum SpinScrollCode : int { kLineUp = 0, kLineDown = 1 };

struct SpinEditState {
  int value_type = kSpinInteger;
  int int_step = 1;
  double real_step = 1.0;
  double minimum = -DBL_MAX;
  double maximum = DBL_MAX;
  int template_kind = 0;               // see SpinTemplateSetting
  std::string custom_template_path;    // used for template kind -1

  // Sets the type and the range that goes with it.
  void SetValueType(int type);
  void SetRange(double low, double high) { minimum = low; maximum = high; }
};

// The arrow's scroll code for an up-down delta (negative delta: the upper
// arrow); the reverse flag swaps the directions.
int SpinButtonScrollCode(int delta, bool reverse);

// The text after one arrow step of a spin edit (UTF-8 in and out). Empty
// text stays empty (nothing happens); codes other than up and down give the
// text back unchanged.
std::string StepSpinEditText(const SpinEditState& state, std::string_view text, int code);

// Decimal text with 14 significant digits, no exponent, trailing zeros
// stripped and the point kept ("1.75", "0.", "250.").
std::string FormatDoubleStripped(double value);

// "General"/"nParseDigit" clamped into -15..15 and written back.
int ReadParseDigit();

// Enter in a spin edit.
struct SpinEnterOutcome {
  bool swallow_key = false;  // true: the dialog's default button is not pressed
  bool text_changed = false;
  std::string text;          // the field's text afterwards (UTF-8)
  bool beeped = false;
};
SpinEnterOutcome SpinEditEnter(const SpinEditState& state, std::string_view text, bool ctrl_held);

// The value written by the evaluate button and Enter: "%.0f" for integer
// fields, "%.*g" with "nParseDigit" for other spin fields, "%f" for a plain
// edit (not a spin field at all).
std::string FormatEvaluatedValue(double value, bool is_spin_edit, int value_type);

// --- Spin combo box.
enum class ComboStyle { DropDownList, DropDown, Simple };
struct ComboStepOutcome {
  int selection = -1;
  std::string text;
  bool text_changed = false;
  bool notify_selchange = false;
};
// One arrow step of a spin combo with `count` items.
ComboStepOutcome StepSpinCombo(ComboStyle style, int value_type, int int_step, double real_step,
                               int selection, int count, std::string_view text, int code);

// --- Value templates.
// The folder that holds the default template files (the program's folder).
std::filesystem::path ProgramFolder();
void SetProgramFolder(std::filesystem::path folder);

// The "General" key read and the one written for a template kind.
std::string SpinTemplateSettingRead(int kind);   // empty for kind -1
std::string SpinTemplateSettingWritten(int kind);
std::filesystem::path DefaultSpinTemplatePath(int kind);
// The file the menu uses for a kind (custom path for -1 when usable).
std::filesystem::path FindSpinTemplateFile(int kind, const std::string& custom_path);

// At most 16 items separated by runs of CR, LF, tab or space (bytes as stored).
constexpr int kMaxSpinTemplateItems = 16;
std::vector<std::string> SplitSpinTemplateItems(std::string_view bytes);
// The items of the kind's file (CP932 as stored), empty when unreadable.
bool ReadSpinTemplateItems(int kind, const std::string& custom_path,
                           std::vector<std::string>* items);
// Puts `value` (CP932) first in the kind's file, followed by the items read,
// CR LF between them, and records the path in "General". False when the file
// could not be written (the old file is untouched then).
bool AddSpinTemplate(int kind, const std::string& custom_path, std::string_view value);

// Menu 382 of the right-click menu: template items get ids 1024 upward.
constexpr int kMenuFirstTemplateItem = 1024;
constexpr int kMenuAddTemplate = 33125;
constexpr int kMenuStepDialog = 33124;
constexpr int kMenuCut = 57635;
constexpr int kMenuCopy = 57634;
constexpr int kMenuPaste = 57637;
struct MenuItem {
  int id = 0;          // 0: separator
  std::string text;    // UTF-8
};
// The popup as shown: template items first, then menu 382.
std::vector<MenuItem> SpinEditMenu(const std::vector<std::string>& template_items_cp932);

// --- The step dialog (148) and the template dialog (30815).
class SpinStepDialog : public CCommandDialog {
 public:
  explicit SpinStepDialog(int value_type);
  int int_step = 1;
  double real_step = 1.0;

 protected:
  bool ExchangeData(bool save) override;

 private:
  int value_type_;
};

class SpinTemplateDialog : public CCommandDialog {
 public:
  SpinTemplateDialog();
  std::string value;  // UTF-8

 protected:
  bool ExchangeData(bool save) override;
};

// Runs the step dialog for a field, with the main frame disabled around it;
// on OK the step is stored. Character and index fields: nothing.
void ShowSpinStepDialog(SpinEditState* state);
// Runs the template dialog; on OK with a value, the value is added to the
// template file and returned in *new_text (UTF-8). False when nothing was added.
bool EditSpinTemplates(const SpinEditState& state, std::string* new_text);

}  // namespace ui
