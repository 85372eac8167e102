// What the registered option commands (ids 34100-34739) show in the main
// frame: the status-bar text of an id and the tool-bar picture slots. The
// picture table is one for the program, rebuilt whenever the records change
// (loading the settings, closing the registration dialog).
#pragma once

#include <array>
#include <string>

#include "app/option_command.h"
#include "app/toolbars.h"

namespace app {

using OptionCommandRecords = std::array<OptionCommandRecord, OptionCommandRecord::kSlots>;

// The status-bar text of a command: an option-command id gives the Caption
// of the record in its slot (empty for an empty slot), any other id the
// part of its command text before the line break.
std::string GetMessageString(int id, const OptionCommandRecords& records);

// Slot k holds 34100 + k exactly when record k has a ProgID.
void FillOptionSlots(ButtonImageTable& table, const OptionCommandRecords& records);

// The program's picture table (the built-in ids and the registered slots).
const ButtonImageTable& CurrentButtonImageTable();
void UpdateButtonImageTable(const OptionCommandRecords& records);

}  // namespace app
