// The one part of the print-range commands that needs the application: its
// command table. Kept apart so that the commands and their dialogs build and
// test on the command framework alone.
#include <memory>

#include "app/command_dispatch.h"
#include "commands/print/print_range_commands.h"

namespace view::print {

void RegisterPrintRangeCommands() {
  RegisterCommandClass("PRANGE", [] { return std::make_unique<CPrintRange>(); });
  RegisterCommandClass("MOVEPAPER", [] { return std::make_unique<CPaperPos>(); });
}

}  // namespace view::print
