/*
 * Maps option-command ids to records by their distance from the first id, and keeps the one shared
 * picture table, which shows new records only after UpdateButtonImageTable.
 */
#include "app/option_command_slots.h"

#include "app/command_texts.h"

namespace app {

namespace {
ButtonImageTable& SharedTable() {
  static ButtonImageTable table;
  return table;
}
}  // namespace

std::string GetMessageString(int id, const OptionCommandRecords& records) {
  const int slot = id - OptionCommandRecord::kFirstId;
  // Id 34100 is slot 0 and 34739 slot 639; ids outside fall through to the built-in texts.
  if (slot >= 0 && slot < OptionCommandRecord::kSlots) return records[slot].Caption;
  return CommandDescription(id);
}

void FillOptionSlots(ButtonImageTable& table, const OptionCommandRecords& records) {
  for (int slot = 0; slot < OptionCommandRecord::kSlots; ++slot)
    table.SetOptionSlot(slot, !records[slot].ProgID.empty());
}

const ButtonImageTable& CurrentButtonImageTable() { return SharedTable(); }

void UpdateButtonImageTable(const OptionCommandRecords& records) { FillOptionSlots(SharedTable(), records); }

}  // namespace app
