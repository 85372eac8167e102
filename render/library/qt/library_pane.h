// The lower half of "ライトライブラリ" and "材質ライブラリ" on Qt: the folder
// tree and the file list side by side in a splitter (widths "Tree" and
// "List"). The list shows the folder's ".lig" files by kind icon or its
// ".mat" files by a 64 x 64 thumbnail (white for a file that does not
// read), with the name; labels are edited in place (F2), Delete sends a
// file to the trash (Shift: for good), the menu offers "新規作成(&N)",
// "削除(&D)", "名前の変更(&M)"; a drag out carries the record text, the file
// and the library marker; files dropped in are moved (Ctrl: copied), a
// dropped record text becomes a new file. Linux has no undo of these file
// operations.
#pragma once

namespace render::library {

void InstallLightLibraryWidgets();
void InstallMaterialLibraryWidgets();

}  // namespace render::library
