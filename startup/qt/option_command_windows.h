// The program's windows as option commands reach them: the open drawings
// and their views in the main frame's window area, the frame's bars, typed
// text and command popup window, and the views' transforms and selections.
#pragma once

class COrvaneApp;
namespace view {
class DrawingView;
}

// Installs the services for the run of the program; Remove takes them away.
void InstallOptionCommandWindows(COrvaneApp& app);
void RemoveOptionCommandWindows();

// A new drawing view: when it goes, its identity goes, and with the last
// view of its drawing the drawing's, so neither is handed out again.
void TrackOptionCommandIdentities(view::DrawingView* view);
