// Starting a registered option command (ids 34100-34739): the record of the
// id's slot, an error beep for an empty one, and the command object of
// "ID_OPTCOMMAND" prepared for the record's plug-in by the option-command
// library, which registers its preparer here.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "app/option_command.h"
#include "command/command.h"

using OptionCommandPreparer = std::function<void(command::CCommand& command, const OptionCommandRecord& record)>;
void RegisterOptionCommandPreparer(OptionCommandPreparer preparer);
const OptionCommandPreparer& TheOptionCommandPreparer();

inline constexpr std::string_view kOptionCommandKeyword = "ID_OPTCOMMAND";

// Tells a running option command that it is about to be ended (the item
// that ends the running command); registered by the option-command library.
using OptionCommandExit = std::function<void(command::CCommand& command)>;
void RegisterOptionCommandExit(OptionCommandExit exit);
// Calls the registered exit when `command` is the option command.
void ExitOptionCommandControls(command::CCommand& command);

// Records a plug-in file named in the menu file (checked, never loaded);
// does nothing until the option-command library registers its registrar.
using OptionCommandFileRegistrar = std::function<void(const std::string& path)>;
void RegisterOptionCommandFileRegistrar(OptionCommandFileRegistrar registrar);
void RegisterOptionCommandFile(const std::string& path);

// The registration dialog (33055, typed REGOPT) over the application's
// records; registered by the option-command library. RunOptionRegistration
// gives 1 (OK), 2 (Cancel) or 0 when no dialog is registered.
using OptionRegistrationDialog =
    std::function<int(const std::array<OptionCommandRecord, OptionCommandRecord::kSlots>& records)>;
void RegisterOptionRegistrationDialog(OptionRegistrationDialog dialog);
int RunOptionRegistration(const std::array<OptionCommandRecord, OptionCommandRecord::kSlots>& records);
