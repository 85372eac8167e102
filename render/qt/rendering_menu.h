// The rendering menu in the program's frame: rehearsal (33257) and
// continuous rendering (33258) in drawing windows, the windows of partial
// rendering and of the camera command's show buttons, and the preview of
// the camera dialog.
#pragma once

class CMainFrame;

namespace render {

void InstallRenderingMenu(CMainFrame* frame);

}  // namespace render
