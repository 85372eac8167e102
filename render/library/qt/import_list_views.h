// The two lists of the import dialogs (510 "ライトのインポート", 30913 "材質の
// インポート") on Qt: number, kind picture or thumbnail and name of records
// 1-200; the source list selects many items and drags them as a selection
// block, the target list takes such a drop only from its own dialog's
// source list.
#pragma once

namespace render::library {

// Installs the lists and the dialogs' file and key services.
void InstallImportDialogWidgets();

}  // namespace render::library
