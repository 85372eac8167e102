/*
 * Hands text to a plug-in through its own pointer slot and looks up a drawing's file settings
 * through the print module's access object.
 */
#include "commands/optcmd/optcmd_event_values.h"

#include <cstdlib>
#include <cstring>

#include "view/print/print_drawing_access.h"

namespace command::optcmd {

bool ReplaceString(OrvOptCmdArg* args, int i, const std::string& utf8) {
  // The extra byte holds the terminating zero.
  char* copy = static_cast<char*>(std::malloc(utf8.size() + 1));
  if (!copy) return false;
  std::memcpy(copy, utf8.c_str(), utf8.size() + 1);
  char*& slot = *static_cast<char**>(args[i].value);
  // The copy is complete by now, and free accepts a null slot.
  std::free(slot);
  slot = copy;
  return true;
}

fileio::DrawingSettings* DrawingFileSettings(document::COrvaneDoc* doc) {
  view::print::PrintDrawingAccess* access = view::print::GetPrintDrawingAccess();
  return doc && access ? access->SettingsOf(*doc) : nullptr;
}

}  // namespace command::optcmd
