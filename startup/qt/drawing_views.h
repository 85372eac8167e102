// Puts the drawing view into every drawing window the main frame opens:
// the view of the window's drawing, which takes its first window range once
// the window has its size, and tells the frame its projection.
#pragma once

class COrvaneApp;
namespace command {
class CommandView;
}
namespace view {
class DrawingView;
}

void InstallDrawingViews(COrvaneApp& app);
class QWidget;

// Lets every drawing view under `root` finish the repaint it is running,
// and those the events meanwhile start (a picture of the window is about to
// be taken).
void CompleteDrawingViews(QWidget* root);

// Back to the placeholder windows.
void RemoveDrawingViews();
