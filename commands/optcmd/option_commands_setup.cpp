/*
 * Hooks option commands into the application by handing it callbacks: one makes the command
 * object, one fills it before a run, one registers a file, one runs the registration dialog and
 * one ends a command's controls. The middle three share one plug-in registry, which they hold by
 * reference.
 */
#include "commands/optcmd/option_commands_setup.h"

#include "app/command_dispatch.h"
#include "app/option_command_start.h"
#include "commands/optcmd/opt_command.h"

namespace command::optcmd {

void PrepareOptionCommand(CCommand& command, const OptionCommandRecord& record, PluginRegistry& registry) {
  auto* option = dynamic_cast<COptCommand*>(&command);
  if (!option) return;
  option->ProgId = record.ProgID;
  const std::optional<RegisteredPlugin> plugin = registry.Find(record.ProgID);
  // A ProgID without a registry entry leaves the path empty; the record's own Path is not used in
  // its place.
  option->Path = plugin ? plugin->info.canonical_path : std::string();
  const std::string file = record.Path;
  const std::string prog_id = record.ProgID;
  // Captures the record's texts by value, so a later call does not need the record any more. It
  // answers the path the registry holds after registering, or an empty string on failure.
  option->Reregister = [&registry, file, prog_id]() -> std::string {
    if (!registry.EnsureControlRegistered(file)) return {};
    const std::optional<RegisteredPlugin> again = registry.Find(prog_id);
    return again ? again->info.canonical_path : std::string();
  };
}

void RegisterOptionCommands(PluginRegistry& registry, PluginFileChooser chooser) {
  ::RegisterCommandClass(kOptionCommandKeyword, [] { return std::make_unique<COptCommand>(); });
  RegisterOptionCommandPreparer([&registry](CCommand& command, const OptionCommandRecord& record) {
    PrepareOptionCommand(command, record, registry);
  });
  RegisterOptionCommandFileRegistrar([&registry](const std::string& path) {
    registry.EnsureControlRegistered(path);
  });
  RegisterOptionRegistrationDialog([&registry, chooser](const app::OptionCommandRecords& records) {
    return RunRegistOptionDialog(registry, records, chooser);
  });
  RegisterOptionCommandExit([](CCommand& command) {
    if (auto* option = dynamic_cast<COptCommand*>(&command)) option->ExitControls();
  });
}

}  // namespace command::optcmd
