// "背景の設定" (500) and its pages (501, 502) on Qt: the background preview
// painted from the command's picture, the colour swatches (the gradient one
// from colour 1 at its top to colour 2 at its bottom), the picture previews
// of the paths, the system colour dialog and the picture open dialog.
#pragma once

namespace render::background {

void InstallBackgroundWidgets();

}  // namespace render::background
