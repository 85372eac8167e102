// The 3D display sheet of a drawing view as a floating tool window over the
// view's main window: opened and closed through the view's 3D display
// services (view menu 32952 and 33126), its pans sent as the view's menu
// commands, its eye and target picks through the application's pick, and
// every change of the view's camera shown in it.
#pragma once

struct AppSettings;

namespace view {
class DrawingView;
}

namespace display3d {

class DisplayServices;
class C3DDisplaySheet;

// Gives `services` (the view's) the sheet hooks. The sheet lives at most
// as long as the view; `settings` (the application's, for the pans' ratios)
// must outlive the view.
void InstallDisplaySheet(view::DrawingView& view, DisplayServices& services,
                         const AppSettings& settings);

// The sheet of a view while it is open, else null (for tests).
C3DDisplaySheet* DisplaySheetOf(view::DrawingView& view);

}  // namespace display3d
