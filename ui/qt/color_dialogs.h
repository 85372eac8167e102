// The on-screen parts of the colour list (30802) and colour table (122)
// dialogs: the owner-drawn list, the colour grids, the swatches and the
// system colour and file dialogs they open.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "ui/canvas.h"
#include "ui/color_list.h"
#include "ui/color_table.h"

class QWidget;

namespace ui {

// Registers the picture widgets of both templates with DialogWidget.
void RegisterColorDialogWidgets();
// Connects the dialogs to the system colour dialog, the file dialogs and
// (for the colour table) the colour list.
void UseQtColorChoosers(ColorListDialog& dialog);
void UseQtColorChoosers(ColorTableDialog& dialog);

// The sixteen custom colours (0x00BBGGRR) that every system colour dialog
// starts with and hands back after OK; the program keeps them in its
// settings. Null: the dialog keeps its own.
void SetCustomColorStore(std::array<std::uint32_t, 16>* colors);
// The system colour dialog on `start` with the store's custom colours;
// nothing when cancelled.
std::optional<Rgb> ChooseSystemColor(Rgb start, QWidget* parent = nullptr);

}  // namespace ui
