// Puts the 3D display on a drawing view: its view-menu services and the
// Z-buffer and OpenGL drawing of its 3D projections.
#pragma once

struct AppSettings;

namespace view {
class DrawingView;
}

namespace display3d {

// The services live as long as the view; `settings` must outlive it (the
// application's). With the Z-buffer display switched on, a 3D projection
// is painted by the Z-buffer renderer, stopped by the paint's cancel;
// with the OpenGL display on, by the OpenGL renderer.
void InstallDisplay3D(view::DrawingView& view, const AppSettings& settings);

}  // namespace display3d
