// "ライトの一覧" (30858) and "材質の一覧" (30859) on Qt: the light or material
// grid in its grid window with the accelerators of the grid editors, the
// light preview or the material and picture preview beside it, the system
// colour dialog and the picture open dialog behind the grid's buttons.
#pragma once

namespace render::library {

void InstallTableDialogWidgets();

}  // namespace render::library
