// "ライトの設定" (493) and "材質のプロパティ" (479) on Qt: the icon lists of the
// dialogs, the light preview on both light pages and the material preview
// on all five material pages (one preview of the dialog, shown where the
// page keeps its place), the colour swatches, the system colour dialog and
// the picture open dialog.
#pragma once

namespace render::library {

void InstallPropertyDialogWidgets();

}  // namespace render::library
