// The on-screen parts of the colour list (30802) and colour table (122)
// dialogs: the owner-drawn list, the colour grids, the swatches and the
// system colour and file dialogs they open.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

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
// The file dialogs of the program's text lists (colour list, attribute
// list): "*.txt" files; nothing when cancelled.
std::optional<std::filesystem::path> ChooseTextFile(bool save, QWidget* parent = nullptr);
// The colour list dialog run modally on `start`: the colour in hand and its
// name after OK, nothing after Cancel.
std::optional<std::pair<Rgb, std::string>> ChooseFromColorList(Rgb start);

// The sixteen custom colours (0x00BBGGRR) that every system colour dialog
// starts with and hands back after OK; the program keeps them in its
// settings. Null: the dialog keeps its own.
void SetCustomColorStore(std::array<std::uint32_t, 16>* colors);
// The system colour dialog on `start` with the store's custom colours;
// nothing when cancelled.
std::optional<Rgb> ChooseSystemColor(Rgb start, QWidget* parent = nullptr);

}  // namespace ui
