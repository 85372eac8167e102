// The window side of user management: the user list hands Delete, F2,
// Ctrl+C and Ctrl+V to the dialog.
#pragma once

// Installs the list of dialog 30875 for the Qt dialogs.
void InstallUserProfileWidgets();
