/*
 * Sets up the option command for a test and takes it down again. The constructor fills this
 * harness's registry and finds the command object, Register writes a plug-in into a slot's record,
 * and Run starts that slot, so Register has to come first.
 */
#include "commands/optcmd/testing/optcmd_harness.h"

#include "app/command_dispatch.h"
#include "app/option_command_start.h"
#include "commands/optcmd/option_commands_setup.h"

namespace command::optcmd::testing {

OptionCommandHarness::OptionCommandHarness() {
  RegisterOptionCommands(registry_, {});
  for (int slot = 0; slot < kCommandSlots; ++slot)
    if (CommandSlotKeyword(slot) == kOptionCommandKeyword) command_ = h_.Put<COptCommand>(slot);
}

OptionCommandHarness::~OptionCommandHarness() {
  // Ended here because the members, the registry and the sample among them, are destroyed only
  // after this body.
  if (command_) command_->End();
  // The hooks point at this harness's registry.
  RegisterOptionCommandPreparer(nullptr);
  RegisterOptionCommandExit(nullptr);
  RegisterOptionCommandFileRegistrar(nullptr);
  RegisterOptionRegistrationDialog(nullptr);
}

bool OptionCommandHarness::Register(int slot, const std::string& path) {
  if (slot < 0 || slot >= OptionCommandRecord::kSlots) return false;
  if (!registry_.RegisterControlServer(path, 1)) return false;
  const std::string prog_id = registry_.FindOptionCommandProgId(path);
  const std::optional<RegisteredPlugin> plugin = registry_.Find(prog_id);
  if (!plugin) return false;
  FillOptionCommandRecord(h_.app().option_commands[static_cast<std::size_t>(slot)], slot, plugin->info);
  // The old sample goes first: it holds a pointer into sample_path_, which is about to be
  // reassigned.
  sample_.reset();
  sample_path_ = path;
  sample_ = std::make_unique<Sample>(sample_path_.c_str());
  return true;
}

bool OptionCommandHarness::Run(int slot) {
  // A start that leaves no running session gives false too.
  return command_ && h_.Start(OptionCommandRecord::kFirstId + slot) && command_->session().running();
}

}  // namespace command::optcmd::testing
