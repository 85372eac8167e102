// Embedded items in the drawing views: their placeholders are moved and
// resized by the item tracker of ViewMode 32764, with the item menu (cut,
// copy) on the right button.
#pragma once

class COrvaneApp;
namespace view {
class DrawingView;
}

// Gives the view its item tracker; it lives as long as the view.
void InstallPlaceholderTracker(view::DrawingView* view, COrvaneApp* app);

// Files dropped on the view go on to the main window, which opens the
// drawings among them; no embedded object can be made of a drop here.
void InstallDrawingDrops(view::DrawingView* view, COrvaneApp* app);
