// "材質色と係数" (506) on Qt: its colour swatch follows the edits and "参照"
// opens the system colour dialog.
#pragma once

namespace render::materials {

class CMaterialColorDlg;

// Registers the swatch of 506 with the dialog widgets.
void InstallMaterialColorWidgets();
// Gives the dialog the system colour dialog (ui::ChooseSystemColor).
void UseSystemColorDialog(CMaterialColorDlg& dialog);

}  // namespace render::materials
