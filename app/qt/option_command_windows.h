// The program's windows as option commands reach them: the open drawings
// and their views in the main frame's window area, the frame's bars, typed
// text and command popup window, and the views' transforms and selections.
#pragma once

class COrvaneApp;

// Installs the services for the run of the program; Remove takes them away.
void InstallOptionCommandWindows(COrvaneApp& app);
void RemoveOptionCommandWindows();
