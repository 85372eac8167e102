// A printer selection in the stored layouts: the 156-byte device mode and
// the device-names block (driver, device and port names after four 16-bit
// offsets), so a selection made here is kept and read back like one read
// from the settings.
#pragma once

#include <string>
#include <string_view>

#include "app/app_interfaces.h"

// `cp932_name` is the printer's name; `paper_id` the paper number of the
// device mode (9 A4, 8 A3, ...; 0 leaves the paper to the driver).
PrinterBlocks MakePrinterBlocks(std::string_view cp932_name, int paper_id, bool landscape);

// The device name held in the names block ("" when the block is damaged).
std::string PrinterDeviceName(const PrinterBlocks& blocks);

// The paper number and orientation the device mode asks for: 0 and
// portrait when it names none (its field bits clear) or is too short.
int PrinterPaperId(const PrinterBlocks& blocks);
bool PrinterLandscape(const PrinterBlocks& blocks);
