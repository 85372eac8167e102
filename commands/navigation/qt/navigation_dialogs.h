// The on-screen parts of the view settings dialogs that draw themselves:
// the grid colour list of "グリッドの設定" and "作業平面の設定", and the slot
// buttons and drawing thumbnail of "表示範囲登録".
#pragma once

namespace view {

void InstallNavigationDialogWidgets();

}  // namespace view
