// The warning shown when a drawing's render file was written by another
// version of the program ("MMLファイルのバージョンが違います"). Its check box
// turns the warning off: closing the dialog writes "Render"/"DiffDlg".
#pragma once

#include "ui/command_dialog.h"
#include "ui/dialog_template.h"

namespace render {

inline constexpr int kMmlVersionDialog = 30866;
inline constexpr int kMmlVersionDontShow = 1640;

const ui::DialogTemplate& MmlVersionTemplate();

class CMmlVersionDlg : public ui::CCommandDialog {
 public:
  CMmlVersionDlg();

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void StoreChoice();
};

}  // namespace render
