// The dialogs of JUMP: the jump-list dialog "ｼﾞｬﾝﾌﾟﾘｽﾄ管理" (376, modeless,
// the application's jump history as a list) and the jump settings
// "ｼﾞｬﾝﾌﾟ設定" (30809, modal).
#pragma once

#include <string>

#include "ui/command_dialog.h"

namespace app {

class CJump;

inline constexpr int kJumpListDialog = 376;
inline constexpr int kJumpSettingsDialog = 30809;
namespace jump_control {
inline constexpr int kTitle = 1537, kList = 1530, kOpen = 1538, kPrevious = 1539, kNext = 1540,
                     kSettings = 1536, kAdd = 1531, kDelete = 1532, kNewList = 1535,
                     kReadList = 1533, kWriteList = 1534;
// The settings dialog.
inline constexpr int kSaveNever = 1541, kSaveAsk = 1542, kSaveAlways = 1543, kCreateNever = 1544,
                     kCreateAsk = 1545, kCreateAlways = 1546, kCloseCurrent = 1540,
                     kRightClickList = 1547;
}  // namespace jump_control

const ui::DialogTemplate& JumpListTemplate();
const ui::DialogTemplate& JumpSettingsTemplate();

class CJumpListDlg : public ui::CCommandDialog {
 public:
  explicit CJumpListDlg(CJump& command);

  // The button whose action the command carries out after OK (0 none).
  int last_button = 0;
  // The path opened last from the dialog.
  std::string last_path;

  // Fills the list from the history: "File" then "Path", a lock mark for a
  // locked entry and a mark for the active drawing.
  void FillList();
  // A click on a row's lock mark.
  void ToggleLock(int row);

 protected:
  void OnInitDialog() override;
  void OnCommand(int id) override;

 private:
  void OpenSelected();
  void AddDrawings();
  void DeleteSelected();
  void RunSettings();
  // Ctrl+前 / Ctrl+次: the selected entry changes places with its neighbour.
  void MoveSelected(int step);
  void CloseFor(int button);

  CJump& command_;
};

class CJumpSettingsDlg : public ui::CCommandDialog {
 public:
  CJumpSettingsDlg();
  int SaveDocument = 0, CreateNewFile = 0, CloseCurrentFile = 0, RClickMenu = 0;

 protected:
  bool ExchangeData(bool save) override;
};

}  // namespace app
