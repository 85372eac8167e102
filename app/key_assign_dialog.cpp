/*
 * Binds keys to commands or keyword strings on a working copy of the key table, which reaches the
 * application when the dialog closes with OK. Key events pass through KeyCapture, whose answers
 * tell the dialog what to redraw; the captured key and its shift state pick the table cell that
 * Assign changes. Choosing a command empties the string and editing the string deselects the
 * command, so a SelectedCommandId of 0 sends the methods to the string. List rows are matched by
 * position to rows_ and key_rows_, which must be refilled together with their list boxes.
 */
#include "app/key_assign_dialog.h"

#include <algorithm>
#include <cctype>

#include "app/command_dispatch.h"
#include "app/command_texts.h"
#include "app/orvane_app.h"
#include "geometry/settings_values.h"
#include "platform/user_services.h"

namespace kc = key_assign_control;

namespace {

constexpr int kMsgResetKeys = 49004;
constexpr int kVkBack = 8, kVkTab = 9, kVkShift = 16, kVkControl = 17, kVkMenu = 18, kVkF10 = 121;

// The shift states the dialog edits and their modifier bits.
constexpr int kEditedStates = 3;
// The reverse of KeyCapture::State: column 1 gives the Shift bit, column 2 the Ctrl bit, column 0
// no prefix.
int StateBits(int state) { return state == 1 ? kKeyShiftBit : state == 2 ? kKeyCtrlBit : 0; }

// A control row with every field given, the unused ones empty.
ui::ControlDecl Decl(ui::ControlKind kind, int id = -1, std::string text = {}, std::string role = {},
                     unsigned flags = 0, int width = 0, int height = 0, int max_chars = 0) {
  return {kind, id, std::move(text), std::move(role), flags, width, height, max_chars};
}

// Works byte by byte; the cast to unsigned char is needed because toupper is undefined for
// negative char values, which the bytes of UTF-8 text can be.
std::string Capitals(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::string KeyName(int key) {
  static const struct {
    int key;
    const char* name;
  } kNames[] = {
      {33, "RollDown(PageUp)"}, {34, "RollUp(PageDown)"}, {35, "Help(End)"}, {36, "Home"},
      {37, "←"}, {38, "↑"}, {39, "→"}, {40, "↓"}, {45, "Insert"}, {46, "Delete"}, {47, "Help"},
      {106, "Num *"}, {107, "Num +"}, {108, "Num ,"}, {109, "Num -"}, {110, "Num ."},
      {111, "Num /"}, {146, "Num ="}, {186, ":"}, {187, ";"}, {188, ","}, {189, "-"},
      {190, "."}, {191, "/"}, {192, "@"}, {219, "["}, {221, "]"}, {222, "^"},
      {220, "\\"}, {223, "\\"}, {226, "\\"},
  };
  // Digits and letters have virtual-key codes equal to their ASCII codes, so 83 simply gives "S".
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, char(key));
  if (key >= 96 && key <= 105) return "Num " + std::to_string(key - 96);
  // Codes 112 to 126 become F1 to F15; 121 - 111 gives "F10".
  if (key >= 112 && key <= 126) return "F" + std::to_string(key - 111);
  // Names are not unique: 220, 223 and 226 share the backslash, so bindings must be told apart by
  // key code, not by name.
  for (const auto& entry : kNames) {
    if (entry.key == key) return entry.name;
  }
  return {};
}

std::string KeyDisplayName(int key, int modifiers) {
  std::string text;
  if (modifiers & kKeyShiftBit) text += "Shift+";
  if (modifiers & kKeyCtrlBit) text += "Ctrl+";
  if (modifiers & kKeyAltBit) text += "Alt+";
  return text + KeyName(key);
}

// --- The capture field.

void KeyCapture::Clear() { *this = KeyCapture(); }

// KeyName(0) is empty, so the call yields just the prefixes: "Ctrl+" while Ctrl alone is held, and
// "Ctrl+S" once S is captured and name is filled.
std::string KeyCapture::Text() const { return KeyDisplayName(0, shown) + name; }

// Example: Ctrl down sets ctrl and shows its prefix; S (83) then sets key to 83 and shown to the
// Ctrl bit, so State() returns 2. A further named key replaces the capture.
KeyCapture::Answer KeyCapture::KeyDown(int vk) {
  switch (vk) {
    case kVkBack:
      // Backspace also forgets the modifiers held, and being handled here it cannot be bound
      // itself.
      Clear();
      return Answer::kCleared;
    case kVkTab:
      // Tab is only reported; moving the focus is left to the caller, and the capture stays as it
      // was.
      return shift ? Answer::kFocusPrevious : Answer::kFocusNext;
    case kVkShift:
    case kVkControl:
      // One modifier at a time: the last one pressed counts.
      shift = vk == kVkShift;
      ctrl = vk == kVkControl;
      alt = false;
      // A captured key keeps the prefix it was captured with, yet the flags above are already
      // updated, so the next key takes the new modifier.
      if (key != 0) return Answer::kIgnored;
      shown = shift ? kKeyShiftBit : kKeyCtrlBit;
      return Answer::kRepaint;
    default:
      break;
  }
  const std::string key_name = KeyName(vk);
  if (key_name.empty()) return Answer::kIgnored;
  key = vk;
  name = key_name;
  // Rebuilt from the held flags, because shown may still carry the modifier of the previous
  // capture.
  shown = shift ? kKeyShiftBit : ctrl ? kKeyCtrlBit : alt ? kKeyAltBit : 0;
  return Answer::kCaptured;
}

KeyCapture::Answer KeyCapture::SysKeyDown(int vk) {
  // Windows delivers F10 as a system key, so it needs this path besides KeyDown.
  if (vk != kVkF10) return Answer::kIgnored;
  key = vk;
  name = KeyName(vk);
  return Answer::kCaptured;
}

KeyCapture::Answer KeyCapture::KeyUp(int vk) {
  int bit = 0;
  if (vk == kVkShift) shift = false, bit = kKeyShiftBit;
  else if (vk == kVkControl) ctrl = false, bit = kKeyCtrlBit;
  else if (vk == kVkMenu) alt = false, bit = kKeyAltBit;
  else return Answer::kIgnored;
  // Once a key is captured, letting go of the modifier must not alter shown, or Ctrl+S would
  // become plain S before Assign reads State(). Before that, releasing a modifier other than the
  // one shown changes nothing visible.
  if (key != 0 || !(shown & bit)) return Answer::kIgnored;
  shown &= ~bit;
  return Answer::kRepaint;
}

KeyCapture::Answer KeyCapture::LoseFocus() {
  // A captured key survives the loss of focus; otherwise moving to the assign button would discard
  // it.
  if (key != 0) return Answer::kIgnored;
  shift = ctrl = alt = false;
  shown = 0;
  return Answer::kRepaint;
}

// --- The dialog.

const ui::DialogTemplate& KeyAssignTemplate() {
  using ui::ControlKind;
  static const ui::DialogTemplate t{
      kKeyAssignDialog,
      "ｷｰ割付",
      {
          Decl(ControlKind::Label, -1, "種類(&K)："),
          Decl(ControlKind::ListBox, kc::kKinds, "", "コマンドの種類", 0, 18, 9),
          Decl(ControlKind::Label, -1, "ｺﾏﾝﾄﾞ(&C)：", "", ui::kControlSameRow),
          Decl(ControlKind::ListBox, kc::kCommands, "", "割り付けるコマンド", ui::kControlSameRow, 30, 9),
          Decl(ControlKind::Label, -1, "文字列(&T)："),
          Decl(ControlKind::Edit, kc::kString, "", "コマンドの代わりに割り付けるキーワード", 0, 30),
          Decl(ControlKind::Label, -1, "キーを押して下さい"),
          Decl(ControlKind::Picture, kc::kCapture, "", "割り付けるキー", 0, 30, 1),
          Decl(ControlKind::Label, kc::kCurrentUse, "現在の用途：", "押したキーの今の割付", 0, 40, 2),
          Decl(ControlKind::Label, -1, "現在の割付(&W)："),
          Decl(ControlKind::ListBox, kc::kKeys, "", "選んだコマンドに割り付けたキー", 0, 30, 4),
          Decl(ControlKind::Button, kc::kAssign, "割付(&A)"),
          Decl(ControlKind::Button, kc::kDelete, "削除(&D)", "", ui::kControlSameRow),
          Decl(ControlKind::Button, kc::kReset, "ﾘｾｯﾄ(&R)", "", ui::kControlSameRow),
          Decl(ControlKind::CheckBox, kc::kNoDialog, "ダイアログ\n非表示", "ダイアログを出さずに実行", ui::kControlSameRow),
          Decl(ControlKind::Label, -1, "ｺﾏﾝﾄﾞ名(&M)："),
          Decl(ControlKind::Picture, kc::kImage, "", "コマンドの画像", ui::kControlSameRow, 3, 1),
          Decl(ControlKind::Label, kc::kKeyword, "", "コマンドのキーワード", ui::kControlSameRow, 12),
          Decl(ControlKind::Edit, kc::kName, "", "コマンドの名前（30文字まで）", ui::kControlSameRow, 20, 0,
           kMaxCommandNameBytes),
          Decl(ControlKind::GroupBegin, -1, "ｺﾏﾝﾄﾞの説明"),
          Decl(ControlKind::Label, kc::kDescription, "", "", 0, 40, 2),
          Decl(ControlKind::GroupEnd),
          Decl(ControlKind::Button, 1, "OK", "", ui::kControlDefault),
          Decl(ControlKind::Button, 2, "ｷｬﾝｾﾙ"),
      }};
  return t;
}

CKeyAssignDlg::CKeyAssignDlg() : ui::CCommandDialog(KeyAssignTemplate()) {
  // Gives the table usable contents from the start; ShowOptionDialog replaces them with the
  // application's keys before creating the dialog.
  SetDefaultKeyAssignments(&table);
  place_at_cursor = 0;
}

void CKeyAssignDlg::OnInitDialog() {
  capture_.Clear();
  SetText(kc::kCapture, "");
  FillKindList();
  FillCommandList();
  // FillCommandList has just selected its first row; that is undone here so the dialog opens with
  // neither a command nor a string chosen.
  SetSelection(kc::kCommands, -1);
  entry_ = -1;
  SetItems(kc::kKeys, {});
  key_rows_.clear();
  ClearCommandShown();
  SetText(kc::kString, "");
  SetChecked(kc::kNoDialog, false);
  ShowKeyUse(0, 0, 0);
}

void CKeyAssignDlg::FillKindList() {
  SetItems(kc::kKinds, CommandCategoryNames());
  SetSelection(kc::kKinds, 0);
}

void CKeyAssignDlg::FillCommandList() {
  // With no kind selected the index is raised to 0, which lists the first kind.
  rows_ = CommandsOfCategory(std::max(0, Selection(kc::kKinds)), options, option_count);
  std::vector<std::string> texts;
  for (const CategoryCommand& row : rows_) texts.push_back(row.text);
  SetItems(kc::kCommands, std::move(texts));
  SetSelection(kc::kCommands, rows_.empty() ? -1 : 0);
}

// Position -1, meaning no selected row, falls out of range and gives 0, which the callers read as
// no command.
int CKeyAssignDlg::CommandIdAt(int position) const {
  if (position < 0 || position >= static_cast<int>(rows_.size())) return 0;
  return rows_[position].id;
}

int CKeyAssignDlg::TableIndexAt(int position) const {
  if (position < 0 || position >= static_cast<int>(rows_.size())) return -1;
  return rows_[position].table_index;
}

int CKeyAssignDlg::SelectedCommandId() const { return CommandIdAt(Selection(kc::kCommands)); }

// Key 0 is skipped because it stands for no captured key, and the fourth column is left out.
// key_rows_ and texts grow in step, so a selected row leads back to its table cell.
void CKeyAssignDlg::ListKeysForCommand(int id) {
  key_rows_.clear();
  std::vector<std::string> texts;
  if (id != 0) {
    for (int key = 1; key < KeyAssignTables::kKeys; ++key) {
      for (int state = 0; state < kEditedStates; ++state) {
        if (table.ids[key][state] != id) continue;
        key_rows_.push_back({key, state});
        texts.push_back(KeyDisplayName(key, StateBits(state)));
      }
    }
  }
  SetItems(kc::kKeys, std::move(texts));
}

// The match is exact, so callers pass the text in capitals, the form Assign stores. Empty text
// must list nothing, since cells without a string hold an empty one and would all match.
void CKeyAssignDlg::ListKeysForString(const std::string& text) {
  key_rows_.clear();
  std::vector<std::string> texts;
  if (!text.empty()) {
    for (int key = 1; key < KeyAssignTables::kKeys; ++key) {
      for (int state = 0; state < kEditedStates; ++state) {
        if (table.texts[key][state] != text) continue;
        key_rows_.push_back({key, state});
        texts.push_back(KeyDisplayName(key, StateBits(state)));
      }
    }
  }
  SetItems(kc::kKeys, std::move(texts));
}

namespace {

// The record's slot is its id's distance from kFirstId. Null comes back when there are no records
// or the slot lies past count, and the callers then show an empty text.
const OptionCommandRecord* OptionRecord(const OptionCommandRecord* options, int count, int id) {
  if (!options || !IsOptionCommandId(id)) return nullptr;
  const int slot = id - OptionCommandRecord::kFirstId;
  return slot < count ? &options[slot] : nullptr;
}

}  // namespace

void CKeyAssignDlg::ShowDescription(int id) {
  std::string text;
  if (IsOptionCommandId(id)) {
    if (const OptionCommandRecord* record = OptionRecord(options, option_count, id)) text = record->Caption;
  } else if (id != 0) {
    text = CommandDescription(id);
  }
  SetText(kc::kDescription, text);
}

void CKeyAssignDlg::ShowCommandImage(int id) {
  image_id_ = id;
  SetText(kc::kImage, id != 0 ? std::to_string(id) : std::string());
}

void CKeyAssignDlg::ShowCommandName(int id) {
  std::string keyword, name;
  if (id != 0 && !IsOptionCommandId(id)) {
    const CommandIdRow* table_rows = CommandIdTable();
    // Row 0 is skipped and id -1 ends the table. Alias slots run one behind the rows, so the
    // command in row 5 has its name in names1[4]; a row past the last slot shows an empty name.
    for (int index = 1; table_rows[index].id != -1; ++index) {
      if (table_rows[index].id != id) continue;
      keyword = table_rows[index].typed_name;
      if (index - 1 < kCommandAliasSlots) name = names1[index - 1];
      break;
    }
  }
  SetText(kc::kKeyword, keyword);
  SetText(kc::kName, name);
}

void CKeyAssignDlg::ShowKeyUse(int key, int shift_bit, int ctrl_bit) {
  // Shift wins over Ctrl, as in KeyCapture::State, so the use shown belongs to the cell that
  // Assign would write.
  const int state = shift_bit ? 1 : ctrl_bit ? 2 : 0;
  // Key 0 counts as invalid, which is how ShowKeyUse(0, 0, 0) sets the label back to unassigned.
  const bool valid = key > 0 && key < KeyAssignTables::kKeys;
  const int id = valid ? table.ids[key][state] : 0;
  const std::string keyword = valid ? table.texts[key][state] : std::string();
  std::string text = "現在の用途：";
  if (id != 0) {
    std::string name;
    if (IsOptionCommandId(id)) {
      if (const OptionCommandRecord* record = OptionRecord(options, option_count, id)) name = record->Name;
    } else {
      name = CommandShortName(id);
    }
    text += "ｺﾏﾝﾄﾞ\n[" + name + "]";
    if (table.flags[key][state]) text += "(非表示)";
  } else if (!keyword.empty()) {
    text += "文字列\n[" + keyword + "]";
  } else {
    text += "\n[割付なし]";
  }
  SetText(kc::kCurrentUse, text);
}

void CKeyAssignDlg::ClearCommandShown() {
  SetText(kc::kDescription, "");
  ShowCommandImage(0);
  SetText(kc::kKeyword, "");
  SetText(kc::kName, "");
  SetEnabled(kc::kName, false);
}

void CKeyAssignDlg::OnControlChanged(int id) {
  switch (id) {
    case kc::kKinds:
      FillCommandList();
      // Drops the row FillCommandList selected; with entry_ at -1, no name slot can be written
      // until the user picks a command.
      SetSelection(kc::kCommands, -1);
      entry_ = -1;
      SetChecked(kc::kNoDialog, false);
      SetItems(kc::kKeys, {});
      key_rows_.clear();
      ClearCommandShown();
      break;
    case kc::kCommands: {
      const int command = SelectedCommandId();
      ListKeysForCommand(command);
      ShowDescription(command);
      ShowCommandImage(command);
      ShowCommandName(command);
      SetChecked(kc::kNoDialog, false);
      SetText(kc::kString, "");
      entry_ = TableIndexAt(Selection(kc::kCommands));
      // Option commands keep the names of their registration.
      SetEnabled(kc::kName, command != 0 && !IsOptionCommandId(command));
      break;
    }
    case kc::kString: {
      // The command selection has to go, because Assign looks at the command first and would
      // ignore the typed string.
      if (Selection(kc::kCommands) >= 0) {
        SetSelection(kc::kCommands, -1);
        ClearCommandShown();
        entry_ = -1;
      }
      SetChecked(kc::kNoDialog, false);
      const std::string capitals = Capitals(Text(kc::kString));
      // Written back only when capitals differ, so text already in capitals is left alone while
      // typing goes on.
      if (capitals != Text(kc::kString)) SetText(kc::kString, capitals);
      ListKeysForString(capitals);
      break;
    }
    case kc::kName:
      // entry_ is a table row counted from 1. Both bounds matter: -1 means no command, and rows
      // beyond the alias slots have nowhere to keep a name.
      if (entry_ >= 1 && entry_ - 1 < kCommandAliasSlots) {
        // The names are saved as "first,second": a comma would split one.
        std::string name = Text(kc::kName);
        name.erase(std::remove(name.begin(), name.end(), ','), name.end());
        names1[entry_ - 1] = settings_values::CutCp932Field(name, kMaxCommandNameBytes);
      }
      break;
    case kc::kKeys: {
      const int row = Selection(kc::kKeys);
      if (row >= 0 && row < static_cast<int>(key_rows_.size()))
        SetChecked(kc::kNoDialog, table.flags[key_rows_[row].key][key_rows_[row].state] != 0);
      break;
    }
    case kc::kNoDialog: {
      const int row = Selection(kc::kKeys);
      // With a key row selected, the check box changes that binding at once; with none, it just
      // presets the flag that the next Assign of a command stores.
      if (row >= 0 && row < static_cast<int>(key_rows_.size()))
        table.flags[key_rows_[row].key][key_rows_[row].state] = Checked(kc::kNoDialog) ? 1 : 0;
      break;
    }
    default:
      break;
  }
}

void CKeyAssignDlg::OnCommand(int id) {
  switch (id) {
    case kc::kAssign: Assign(); break;
    case kc::kDelete: Delete(); break;
    case kc::kReset: Reset(); break;
    default: break;
  }
}

void CKeyAssignDlg::AfterEdit() {
  // Emptying the capture first also keeps a following OK from assigning the same key again, since
  // OnOK assigns whatever is still captured.
  capture_.Clear();
  SetText(kc::kCapture, capture_.Text());
  const int command = SelectedCommandId();
  if (command != 0) {
    ListKeysForCommand(command);
  } else {
    ListKeysForString(Capitals(Text(kc::kString)));
  }
  ShowKeyUse(0, 0, 0);
}

void CKeyAssignDlg::Assign() {
  if (capture_.key == 0) return;
  const int key = capture_.key, state = capture_.State();
  const int command = SelectedCommandId();
  const std::string keyword = Capitals(Text(kc::kString));
  // A cell is bound to a command or a text, so each branch clears the other. Ctrl+S with command
  // 57603 sets ids[83][2] and empties texts[83][2], replacing the former use; other keys of that
  // command stay bound. With neither chosen, the table is unchanged but the capture is still
  // dropped.
  if (command != 0) {
    table.ids[key][state] = command;
    table.flags[key][state] = Checked(kc::kNoDialog) ? 1 : 0;
    table.texts[key][state].clear();
  } else if (!keyword.empty()) {
    table.ids[key][state] = 0;
    table.texts[key][state] =
        settings_values::CutCp932Field(keyword, KeyAssignTables::kMaxTextBytes);
  }
  AfterEdit();
}

void CKeyAssignDlg::Delete() {
  const int row = Selection(kc::kKeys);
  // A row of the key list takes precedence, but only while a command is selected; otherwise the
  // captured key's cell is the one emptied.
  if (SelectedCommandId() != 0 && row >= 0 && row < static_cast<int>(key_rows_.size())) {
    const Binding binding = key_rows_[row];
    table.ids[binding.key][binding.state] = 0;
    table.flags[binding.key][binding.state] = 0;
  } else if (capture_.key != 0) {
    table.ids[capture_.key][capture_.State()] = 0;
    table.texts[capture_.key][capture_.State()].clear();
  } else {
    return;
  }
  AfterEdit();
}

void CKeyAssignDlg::Reset() {
  if (platform::ShowMessage(kMsgResetKeys, platform::kMbOkCancel | platform::kMbIconQuestion) !=
      platform::kIdOk) {
    return;
  }
  // Only the working copy returns to the defaults, so cancelling the dialog afterwards still
  // leaves the application's keys as they were. The command names are not reset.
  SetDefaultKeyAssignments(&table);
  const int command = SelectedCommandId();
  ShowDescription(command);
  ShowCommandImage(command);
  ShowCommandName(command);
  AfterEdit();
}

void CKeyAssignDlg::CaptureChanged(KeyCapture::Answer answer) {
  using Answer = KeyCapture::Answer;
  // These answers leave the field's text as it was, so nothing needs redrawing.
  if (answer == Answer::kIgnored || answer == Answer::kFocusNext || answer == Answer::kFocusPrevious)
    return;
  SetText(kc::kCapture, capture_.Text());
  if (answer == Answer::kCleared) ShowKeyUse(0, 0, 0);
  // A plain repaint leaves the use label alone; it follows captures and clears. The masked bits
  // serve as yes/no values, so Ctrl passes 2 rather than 1.
  if (answer == Answer::kCaptured)
    ShowKeyUse(capture_.key, capture_.shown & kKeyShiftBit, capture_.shown & kKeyCtrlBit);
}

KeyCapture::Answer CKeyAssignDlg::CaptureKeyDown(int key) {
  const KeyCapture::Answer answer = capture_.KeyDown(key);
  CaptureChanged(answer);
  // Handed on so that the caller can act on the focus answers, which CaptureChanged skips.
  return answer;
}

KeyCapture::Answer CKeyAssignDlg::CaptureSysKeyDown(int key) {
  const KeyCapture::Answer answer = capture_.SysKeyDown(key);
  CaptureChanged(answer);
  return answer;
}

KeyCapture::Answer CKeyAssignDlg::CaptureKeyUp(int key) {
  const KeyCapture::Answer answer = capture_.KeyUp(key);
  CaptureChanged(answer);
  return answer;
}

void CKeyAssignDlg::CaptureFocus(bool gained) {
  if (gained) {
    // Deselecting the key row makes Delete act on the key captured next instead of a row chosen
    // earlier.
    SetSelection(kc::kKeys, -1);
    return;
  }
  CaptureChanged(capture_.LoseFocus());
}

void CKeyAssignDlg::OnOK() {
  // A key captured but not yet assigned is taken along with OK. This must precede the base class
  // call, because closing with OK copies the table back to the application.
  if (capture_.key != 0) Assign();
  ui::CCommandDialog::OnOK();
}

// --- KEYASSIGN.

CKeyAssign::CKeyAssign() = default;
CKeyAssign::~CKeyAssign() = default;

int CKeyAssign::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  // Must exist before the request below, since ShowOptionDialog returns at once without it.
  dialog_ = std::make_unique<CKeyAssignDlg>();
  RequestOptionDialog();
  return 0;
}

int CKeyAssign::ShowOptionDialog() {
  COrvaneApp* app = TheApp();
  if (!dialog_ || !app) return 0;
  // The copies are filled before Create, so that OnInitDialog can already list the option
  // commands.
  dialog_->table = app->key_assignments;
  dialog_->names1 = app->command_alias1;
  dialog_->names2 = app->command_alias2;
  // Borrowed, not copied: the records must stay in place for as long as the dialog uses them.
  dialog_->options = app->option_commands.data();
  dialog_->option_count = static_cast<int>(app->option_commands.size());
  dialog_->Create(this);
  dialog_->ShowWindow(true);
  return 0;
}

int CKeyAssign::OptionDialogClosed(int result) {
  COrvaneApp* app = TheApp();
  // 1 is the id of the OK button; with another result the edited copies are simply not taken over.
  if (result == 1 && dialog_ && app) {
    app->key_assignments = dialog_->table;
    app->command_alias1 = dialog_->names1;
    app->command_alias2 = dialog_->names2;
    // Saving follows the copying because both calls work on the application's own members.
    app->SaveCommandNames();
    app->SaveKeyAssignments();
  }
  // Reached on OK and cancel alike, so the command ends either way.
  End();
  return 0;
}

void RegisterKeyAssignCommand() {
  RegisterCommandClass("KEYASSIGN", [] { return std::make_unique<CKeyAssign>(); });
}
