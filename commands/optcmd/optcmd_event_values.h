// What the event handlers share beyond the argument check: giving a string
// back to the plug-in and the drawing's file settings.
#pragma once

#include <string>

#include "commands/optcmd/sdk/orv_optcmd.h"

namespace document {
class COrvaneDoc;
}
namespace fileio {
struct DrawingSettings;
}

namespace command::optcmd {

// Replaces the plug-in's string in argument `i` (program-allocated) by a
// copy of `utf8`; false, the old string kept, when no memory is left.
bool ReplaceString(OrvOptCmdArg* args, int i, const std::string& utf8);

// The settings the drawing's file keeps (unit factor, paper-frame pen,
// comment, print header); null without a drawing.
fileio::DrawingSettings* DrawingFileSettings(document::COrvaneDoc* doc);

}  // namespace command::optcmd
