// The on-screen parts of the colour list (30802) and colour table (122)
// dialogs: the owner-drawn list, the colour grids, the swatches and the
// system colour and file dialogs they open.
#pragma once

#include "ui/color_list.h"
#include "ui/color_table.h"

namespace ui {

// Registers the picture widgets of both templates with DialogWidget.
void RegisterColorDialogWidgets();
// Connects the dialogs to the system colour dialog, the file dialogs and
// (for the colour table) the colour list.
void UseQtColorChoosers(ColorListDialog& dialog);
void UseQtColorChoosers(ColorTableDialog& dialog);

}  // namespace ui
