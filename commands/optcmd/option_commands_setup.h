// Puts option commands into the application: the "ID_OPTCOMMAND" command
// class, and the preparation of each start from the plug-in registry (the
// plug-in loads only from the path recorded there).
#pragma once

#include "command/command.h"
#include "commands/optcmd/plugin_registry.h"
#include "commands/optcmd/regist_option_dialog.h"

namespace command::optcmd {

// `registry` must outlive the application's commands; `chooser` asks for
// the file "追加(&A)" of the registration dialog registers.
void RegisterOptionCommands(PluginRegistry& registry, PluginFileChooser chooser = {});

// Prepares an "ID_OPTCOMMAND" object for the record's run.
void PrepareOptionCommand(CCommand& command, const OptionCommandRecord& record, PluginRegistry& registry);

}  // namespace command::optcmd
