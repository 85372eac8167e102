// The picture commands' windows: a non-native file dialog to pick a picture
// and the save-as-image dialog (a non-native save dialog with the extra
// controls of CImageSaveDlg, placed at the cursor).
#pragma once

class QFileDialog;

namespace commands::picture {

class CImageSaveDlg;

// Installs both dialogs into the picture services.
void InstallPictureDialogWidgets();

// The save dialog over the model: its controls follow the model's rules.
// Runs it modally; true on OK, the model then holding the choice.
bool RunImageSaveDialog(CImageSaveDlg& model);

// The same dialog, built but not run (the caller owns it): accepting it
// copies the controls and the chosen path into the model.
QFileDialog* MakeImageSaveDialog(CImageSaveDlg& model);

}  // namespace commands::picture
