// Key assignment: the command "KEYASSIGN" and its modeless dialog "ｷｰ割付"
// (319). The dialog works on a copy of the key table and of both command
// name blocks: the user picks a command by kind (or types a keyword
// string), presses a key in the capture field and assigns it, plain, with
// Shift or with Ctrl, and may give the command a name of their own. OK
// copies everything back and the application saves it.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/command_categories.h"
#include "app/command_id_table.h"
#include "app/key_assign.h"
#include "command/command.h"
#include "ui/command_dialog.h"

// The name of virtual key `key` ("RollDown(PageUp)", "Num ,", "F15", ...);
// empty for a key that has none and is therefore never captured.
std::string KeyName(int key);
// Modifier bits of a shown key.
enum KeyModifierBits : int { kKeyShiftBit = 1, kKeyCtrlBit = 2, kKeyAltBit = 4 };
// "Shift+", "Ctrl+" and "Alt+" by the bits, then the key's name.
std::string KeyDisplayName(int key, int modifiers);

// The key-capture field: the modifiers held, the ones shown, and the key
// captured (0 none).
struct KeyCapture {
  bool shift = false, ctrl = false, alt = false;
  int shown = 0;  // KeyModifierBits
  int key = 0;
  std::string name;

  enum class Answer { kIgnored, kRepaint, kCaptured, kCleared, kFocusNext, kFocusPrevious };
  Answer KeyDown(int key);
  // Keys pressed with Alt and F10: only F10 is captured, modifiers as shown.
  Answer SysKeyDown(int key);
  Answer KeyUp(int key);
  // Losing the focus lets go of the modifiers while nothing is captured.
  Answer LoseFocus();
  void Clear();
  // What the field shows: the prefixes and the key's name.
  std::string Text() const;
  // The shift state a binding of the captured key goes to: 1 Shift, 2 Ctrl, 0.
  int State() const { return (shown & kKeyShiftBit) ? 1 : (shown & kKeyCtrlBit) ? 2 : 0; }
};

inline constexpr int kKeyAssignDialog = 319;
namespace key_assign_control {
inline constexpr int kKinds = 1109, kCommands = 1110, kString = 1007, kCapture = 1111,
                     kCurrentUse = 1114, kKeys = 1112, kAssign = 4, kDelete = 5, kReset = 3,
                     kImage = 1120, kKeyword = 1124, kName = 1123, kDescription = 1113,
                     kNoDialog = 1671;
}
inline constexpr int kMaxCommandNameBytes = 30;

const ui::DialogTemplate& KeyAssignTemplate();

class CKeyAssignDlg : public ui::CCommandDialog {
 public:
  CKeyAssignDlg();

  // The copies the dialog works on (filled before it opens).
  KeyAssignTables table;
  std::array<std::string, kCommandAliasSlots> names1, names2;  // slot = entry number - 1
  const OptionCommandRecord* options = nullptr;
  int option_count = 0;

  void FillKindList();
  void FillCommandList();
  int CommandIdAt(int position) const;
  int TableIndexAt(int position) const;
  void ListKeysForCommand(int id);
  void ListKeysForString(const std::string& text);
  void ShowDescription(int id);
  // The command whose picture the image frame shows (0 none); the frame's
  // text holds the id for the window side.
  void ShowCommandImage(int id);
  void ShowCommandName(int id);
  void ShowKeyUse(int key, int shift_bit, int ctrl_bit);

  // The capture field's events (the window side translates its keys).
  KeyCapture::Answer CaptureKeyDown(int key);
  KeyCapture::Answer CaptureSysKeyDown(int key);
  KeyCapture::Answer CaptureKeyUp(int key);
  void CaptureFocus(bool gained);
  const KeyCapture& capture() const { return capture_; }

  void Assign();
  void Delete();
  void Reset();

  int image_id() const { return image_id_; }
  int entry() const { return entry_; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;

 private:
  struct Binding {
    int key, state;
  };
  void CaptureChanged(KeyCapture::Answer answer);
  void ClearCommandShown();
  // Clears the capture and refreshes the key list for the command or the
  // string, then the current use of no key.
  void AfterEdit();
  int SelectedCommandId() const;

  KeyCapture capture_;
  std::vector<CategoryCommand> rows_;
  std::vector<Binding> key_rows_;
  int entry_ = -1;
  int image_id_ = 0;
};

// KEYASSIGN: opens the dialog over copies of the application's tables and
// saves them on OK.
class CKeyAssign : public command::CCommand {
 public:
  static constexpr int kCommandId = 32882;
  CKeyAssign();
  ~CKeyAssign() override;
  const char* GetRuntimeClass() const override { return "CKeyAssign"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  CKeyAssignDlg* dialog() { return dialog_.get(); }

 private:
  std::unique_ptr<CKeyAssignDlg> dialog_;
};

void RegisterKeyAssignCommand();
