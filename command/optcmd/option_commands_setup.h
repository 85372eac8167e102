// Puts option commands into the application: the "ID_OPTCOMMAND" command
// class, and the preparation of each start from the plug-in registry (the
// plug-in loads only from the path recorded there).
#pragma once

#include "command/command.h"
#include "command/optcmd/plugin_registry.h"

namespace command::optcmd {

// `registry` must outlive the application's commands.
void RegisterOptionCommands(PluginRegistry& registry);

// Prepares an "ID_OPTCOMMAND" object for the record's run.
void PrepareOptionCommand(CCommand& command, const OptionCommandRecord& record, PluginRegistry& registry);

}  // namespace command::optcmd
