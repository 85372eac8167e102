/*
 * Describes the two jump dialogs as templates and handles their buttons. In the list dialog,
 * opening, adding, deleting, moving and settings are done at once through the application or the
 * command, and handlers that alter the history refill the list. The remaining buttons only store
 * their id in last_button and close the dialog, leaving the action to the command. The settings
 * dialog works on its own four fields, which reach the application's settings only after OK.
 */
#include "app/jump_dialogs.h"

#include <filesystem>

#include "app/jump_command.h"
#include "app/orvane_app.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/dialog_template.h"

namespace app {

namespace jc = jump_control;

namespace {

ui::ControlDecl Row(ui::ControlKind kind, int id, std::string text, std::string role = {},
                    unsigned flags = 0, int width = 0, int height = 0) {
  ui::ControlDecl d;
  d.kind = kind;
  d.id = id;
  d.text = std::move(text);
  d.role = std::move(role);
  d.flags = flags;
  d.width = width;
  d.height = height;
  return d;
}

// Marks of a row: the lock and the active drawing.
constexpr char kLockedMark[] = "🔒 ";
constexpr char kActiveMark[] = "▶ ";

}  // namespace

// The static local is built on the first call and lives until the program ends, so the returned
// reference may be kept.
const ui::DialogTemplate& JumpListTemplate() {
  using ui::ControlKind;
  static const ui::DialogTemplate t{
      kJumpListDialog,
      "ｼﾞｬﾝﾌﾟﾘｽﾄ管理",
      {
          Row(ControlKind::Label, jc::kTitle, "", "ジャンプリストファイル", 0, 50),
          Row(ControlKind::ListBox, jc::kList, "", "ジャンプ履歴（File / Path）", 0, 50, 10),
          Row(ControlKind::Button, jc::kOpen, "呼出(&O)", "選んだ図面を開く", ui::kControlSameRow),
          Row(ControlKind::Button, jc::kPrevious, "前(&P)", "一つ戻る（Ctrl: 上へ移動）",
              ui::kControlSameRow),
          Row(ControlKind::Button, jc::kNext, "次(&Q)", "一つ進む（Ctrl: 下へ移動）",
              ui::kControlSameRow),
          Row(ControlKind::Button, jc::kSettings, "設定(&S)...", "ジャンプの設定"),
          Row(ControlKind::Button, jc::kAdd, "追加(&A)", "図面を開いて履歴に加える",
              ui::kControlSameRow),
          Row(ControlKind::Button, jc::kDelete, "削除(&D)", "選んだ項目を履歴から削除",
              ui::kControlSameRow),
          Row(ControlKind::Button, jc::kNewList, "新規ﾘｽﾄ(&N)", "履歴を空にする"),
          Row(ControlKind::Button, jc::kReadList, "ﾘｽﾄ読込(&R)", "ジャンプリストファイルを読む",
              ui::kControlSameRow),
          Row(ControlKind::Button, jc::kWriteList, "ﾘｽﾄ登録(&W)", "ジャンプリストファイルに書く",
              ui::kControlSameRow),
          Row(ControlKind::Button, 1, "指示(&B)", "図面の文字を指示する", ui::kControlDefault),
          Row(ControlKind::Button, 2, "ｷｬﾝｾﾙ"),
      }};
  return t;
}

// The radios of each group stand in the order of the setting values 0, 1, 2. kCloseCurrent has the
// same number as the list dialog's kNext (1540), which works because the two controls belong to
// different dialogs.
const ui::DialogTemplate& JumpSettingsTemplate() {
  using ui::ControlKind;
  static const ui::DialogTemplate t{
      kJumpSettingsDialog,
      "ｼﾞｬﾝﾌﾟ設定",
      {
          Row(ControlKind::GroupBegin, -1, "登録"),
          Row(ControlKind::Radio, jc::kSaveNever, "ｱｸﾃｨﾌﾞ図面を登録しないでｼﾞｬﾝﾌﾟ(&T)"),
          Row(ControlKind::Radio, jc::kSaveAsk, "ｱｸﾃｨﾌﾞ図面を登録確認後にｼﾞｬﾝﾌﾟ(&Q)"),
          Row(ControlKind::Radio, jc::kSaveAlways, "ｱｸﾃｨﾌﾞ図面を登録後にｼﾞｬﾝﾌﾟ(&S)"),
          Row(ControlKind::GroupEnd, -1, ""),
          Row(ControlKind::GroupBegin, -1, "指示ﾌｧｲﾙがない場合"),
          Row(ControlKind::Radio, jc::kCreateNever, "ｼﾞｬﾝﾌﾟしない(&N)"),
          Row(ControlKind::Radio, jc::kCreateAsk, "確認後に新規図面を作成してｼﾞｬﾝﾌﾟ(&L)"),
          Row(ControlKind::Radio, jc::kCreateAlways, "新規図面を作成してｼﾞｬﾝﾌﾟ(&M)"),
          Row(ControlKind::GroupEnd, -1, ""),
          Row(ControlKind::CheckBox, jc::kCloseCurrent, "ｱｸﾃｨﾌﾞ図面を閉じてｼﾞｬﾝﾌﾟ(&C)"),
          Row(ControlKind::CheckBox, jc::kRightClickList,
              "右ｸﾘｯｸでｼﾞｬﾝﾌﾟﾘｽﾄ管理ﾀﾞｲｱﾛｸﾞを表示(&R)"),
          Row(ControlKind::Button, 1, "OK", "", ui::kControlDefault),
          Row(ControlKind::Button, 2, "ｷｬﾝｾﾙ"),
      }};
  return t;
}

// --- The jump-list dialog.

CJumpListDlg::CJumpListDlg(CJump& command)
    : ui::CCommandDialog(JumpListTemplate()), command_(command) {}

// Clears what an earlier showing left, so that a button pressed then is not carried out again.
void CJumpListDlg::OnInitDialog() {
  last_button = 0;
  last_path.clear();
  SetText(jc::kTitle, command_.list_path());
  FillList();
}

// Row i must show entry i of the history: the handlers pass the selected row number straight to
// the application as an entry index. Filtering or sorting here would break them.
void CJumpListDlg::FillList() {
  COrvaneApp* app = TheApp();
  std::vector<std::string> rows;
  if (app) {
    const JumpList& list = app->jump_list();
    // Stays empty when no drawing is active, and then no row gets the active mark.
    std::string active;
    if (document::COrvaneDoc* doc = app->ActiveCommandDocument()) {
      if (auto drawings = ApplicationJumpDrawings(*app)) active = drawings->PathOf(doc).string();
    }
    for (int i = 0; i < list.count(); ++i) {
      const std::string& path = list.path(i);
      const std::filesystem::path local(path);
      std::string row;
      if (list.value(i) & JumpList::kPinned) row += kLockedMark;
      if (!active.empty() && platform::EqualsPathNoCase(path, active)) row += kActiveMark;
      // An entry "/work/a/plan.mpz" is shown as "plan.mpz    /work/a", after its marks.
      row += local.filename().string() + "    " + local.parent_path().string();
      rows.push_back(row);
    }
  }
  // The selection is read before the rows are replaced and restored by number, not by path. If the
  // last of three rows was deleted, 2 is no longer below the size 2 and nothing is selected again.
  const int selection = Selection(jc::kList);
  SetItems(jc::kList, rows);
  if (selection >= 0 && selection < static_cast<int>(rows.size())) SetSelection(jc::kList, selection);
}

void CJumpListDlg::ToggleLock(int row) {
  COrvaneApp* app = TheApp();
  if (!app || row < 0 || row >= app->jump_list().count()) return;
  // XOR flips the lock bit alone; other bits of the flag word are kept.
  app->SetJumpEntryValue(row, app->jump_list().value(row) ^ JumpList::kPinned);
  FillList();
}

void CJumpListDlg::CloseFor(int button) {
  // Must be set before OnOK, since whoever handles the closing reads it to learn which action is
  // wanted.
  last_button = button;
  OnOK();
}

void CJumpListDlg::OpenSelected() {
  COrvaneApp* app = TheApp();
  const int row = Selection(jc::kList);
  if (!app || row < 0) return;
  std::string path;
  std::uint32_t value = 0;
  if (app->GetJumpEntry(row, &path, 4096, &value) < 0) return;
  // Recorded before the attempt, so last_path names this entry whatever OpenJumpTarget answers.
  last_path = path;
  last_button = jc::kOpen;
  command_.OpenJumpTarget(path);
  FillList();
}

void CJumpListDlg::AddDrawings() {
  COrvaneApp* app = TheApp();
  if (!app) return;
  ui::CommandDialogFrame* frame = ui::CommandDialogHostFrame();
  // The host frame is disabled while the file dialog is up and enabled again before the first
  // drawing is opened.
  if (frame) frame->EnableFrame(false);
  const std::vector<std::string> files =
      TheJumpServices().ChooseDrawings(app->profile().GetString("General", "FilePath", ""));
  if (frame) frame->EnableFrame(true);
  // Nothing is added to the history directly; each file is opened as a jump. Cancelling gives no
  // files, so the loop does nothing, and after several files last_path is the final one.
  for (const std::string& file : files) {
    last_path = file;
    last_button = jc::kOpen;
    command_.OpenJumpTarget(file);
  }
  FillList();
}

void CJumpListDlg::DeleteSelected() {
  COrvaneApp* app = TheApp();
  const int row = Selection(jc::kList);
  if (!app || row < 0) return;
  app->RemoveJumpEntry(row);  // a locked entry stays
  FillList();
}

void CJumpListDlg::RunSettings() {
  COrvaneApp* app = TheApp();
  if (!app) return;
  CJumpSettingsDlg settings;
  AppSettings& s = app->settings;
  // The dialog gets copies, so Cancel needs no undoing.
  settings.SaveDocument = s.SaveDocument;
  settings.CreateNewFile = s.CreateNewFile;
  settings.CloseCurrentFile = s.CloseCurrentFile;
  settings.RClickMenu = s.RClickMenu;
  ui::CommandDialogFrame* frame = ui::CommandDialogHostFrame();
  if (frame) frame->EnableFrame(false);
  const int answer = settings.DoModal();
  // Comes before the answer is tested; otherwise Cancel would leave the frame disabled.
  if (frame) frame->EnableFrame(true);
  if (answer != 1) return;
  s.SaveDocument = settings.SaveDocument;
  s.CreateNewFile = settings.CreateNewFile;
  s.CloseCurrentFile = settings.CloseCurrentFile;
  s.RClickMenu = settings.RClickMenu;
}

void CJumpListDlg::MoveSelected(int step) {
  COrvaneApp* app = TheApp();
  const int row = Selection(jc::kList);
  const int count = app ? app->jump_list().count() : 0;
  const int other = row + step;
  // The ends do not wrap: row 0 with step -1 gives -1 and beeps. Without an application count is
  // 0, and no selection gives a negative row, so both end here too.
  if (!app || row < 0 || other < 0 || other >= count) return platform::ErrorBeep();
  app->SwapJumpEntries(row, other);
  std::string path;
  std::uint32_t value = 0;
  // Called for its effect on the current entry; the path and value it fills are not used.
  app->GetJumpEntry(other, &path, 4096, &value);  // the moved entry becomes current
  FillList();
  // FillList restores the old row number, which now holds the neighbour, so the selection is moved
  // after it. Moving row 2 down ends with row 3 selected.
  SetSelection(jc::kList, other);
}

void CJumpListDlg::OnCommand(int id) {
  switch (id) {
    case jc::kOpen:
      return OpenSelected();
    case jc::kAdd:
      return AddDrawings();
    case jc::kDelete:
      return DeleteSelected();
    case jc::kSettings:
      return RunSettings();
    case jc::kNewList:
      if (COrvaneApp* app = TheApp()) app->ClearJumpList();
      // The emptied history no longer belongs to the file read or written last, so its name goes
      // from the command and the title.
      command_.set_list_path({});
      SetText(jc::kTitle, "");
      return FillList();
    case jc::kReadList:
    case jc::kWriteList:
      return CloseFor(id);
    case jc::kPrevious:
    case jc::kNext:
      // With Ctrl the entry itself moves and the dialog stays open; without it the dialog closes
      // and the command takes the step.
      if (PressedWithCtrl()) return MoveSelected(id == jc::kPrevious ? -1 : +1);
      return CloseFor(id);
    default:
      return;
  }
}

// --- The settings dialog.

CJumpSettingsDlg::CJumpSettingsDlg() : ui::CCommandDialog(JumpSettingsTemplate()) {}

// Copies the fields to the controls when save is false and back when it is true. The position in
// each id array is the setting's value: CreateNewFile 1 checks kCreateAsk, and a checked
// kCreateAsk stores 1.
bool CJumpSettingsDlg::ExchangeData(bool save) {
  const int save_ids[] = {jc::kSaveNever, jc::kSaveAsk, jc::kSaveAlways};
  const int create_ids[] = {jc::kCreateNever, jc::kCreateAsk, jc::kCreateAlways};
  if (!save) {
    for (int i = 0; i < 3; ++i) {
      SetChecked(save_ids[i], SaveDocument == i);
      SetChecked(create_ids[i], CreateNewFile == i);
    }
    SetChecked(jc::kCloseCurrent, CloseCurrentFile != 0);
    SetChecked(jc::kRightClickList, RClickMenu != 0);
    return true;
  }
  for (int i = 0; i < 3; ++i) {
    // If no radio of a group is checked, the field keeps the value it had.
    if (Checked(save_ids[i])) SaveDocument = i;
    if (Checked(create_ids[i])) CreateNewFile = i;
  }
  CloseCurrentFile = Checked(jc::kCloseCurrent) ? 1 : 0;
  RClickMenu = Checked(jc::kRightClickList) ? 1 : 0;
  return true;
}

}  // namespace app
