/*
 * Builds the fixed text of the version warning and carries its one check box between the dialog
 * and the profile. The box is filled from the setting on opening, and both ways of closing write
 * it back before the base class handles the close.
 */
#include "render/mml_version_dialog.h"

#include "platform/settings_store.h"

namespace render {

const ui::DialogTemplate& MmlVersionTemplate() {
  using ui::ControlKind;
  // Built once, on the first call, so the returned reference stays valid afterwards.
  static const ui::DialogTemplate kTemplate{
      kMmlVersionDialog,
      "MMLファイルのバージョンが違います",
      {
          {ControlKind::Label, -1, "読み込んだMMLファイルは、別のバージョンで作成されています。", "", 0, 0, 0},
          {ControlKind::Label, -1,
           "他のコンピュータからコピーしたファイルの場合は、そのコンピュータとこのコンピュータで\n"
           "インストールされているバージョンが異なっています。", "", 0, 0, 0},
          {ControlKind::Label, -1,
           "このまま作業を続けることはできますが、上書き保存すると作成したコンピュータでは\n"
           "データが失われる場合があります。同じバージョンで作業してください。\n"
           "同じコンピュータでバージョンアップした場合もこの警告が表示されますが、データは\n"
           "失われません。一度保存すると警告は表示されなくなります。", "", 0, 0, 0},
          {ControlKind::CheckBox, kMmlVersionDontShow,
           "&MMLファイルのバージョンが違っていてもこの警告ダイアログを表示しない", "", 0, 0, 0},
          {ControlKind::Button, 1, "OK", "", ui::kControlDefault, 0, 0, 0},
      }};
  return kTemplate;
}

CMmlVersionDlg::CMmlVersionDlg() : ui::CCommandDialog(MmlVersionTemplate()) {}

void CMmlVersionDlg::OnInitDialog() {
  SetChecked(kMmlVersionDontShow, platform::AppProfile().GetInt("Render", "DiffDlg", 0) != 0);
}

void CMmlVersionDlg::StoreChoice() {
  platform::AppProfile().WriteInt("Render", "DiffDlg", Checked(kMmlVersionDontShow) ? 1 : 0);
}

void CMmlVersionDlg::OnOK() {
  StoreChoice();
  ui::CCommandDialog::OnOK();
}

// Cancel keeps the choice too: ticking the box and then dismissing the warning still stores 1.
void CMmlVersionDlg::OnCancel() {
  StoreChoice();
  ui::CCommandDialog::OnCancel();
}

}  // namespace render
