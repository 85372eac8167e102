// What a QPrinter's page offers the print layouts: its size, resolution and
// the physical offsets of the printable area, in printer pixels, and the
// unit the locale measures paper in.
#pragma once

#include "imageeditor/browser/contact_sheet.h"

class QPrinter;

namespace imageeditor {

// The locale measures in inches (lengths in thousandths of an inch).
bool LocaleUsesInches();

PrinterPage PrinterPageOf(const QPrinter& printer);

}  // namespace imageeditor
