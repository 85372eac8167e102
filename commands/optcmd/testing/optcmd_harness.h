// Runs option-command plug-ins the way the application does, in tests: a
// real drawing with the command harness's fake frame and view, a plug-in
// registry of its own, the "ID_OPTCOMMAND" object in the command table,
// and the sample plug-in's call log and event script at hand.
#pragma once

#include <memory>
#include <string>

#include "commands/optcmd/opt_command.h"
#include "commands/optcmd/plugin_registry.h"
#include "commands/optcmd/testing/sample_library.h"
#include "command/testing/command_harness.h"

namespace command::optcmd::testing {

class OptionCommandHarness {
 public:
  OptionCommandHarness();
  ~OptionCommandHarness();

  // Registers the plug-in file and records it in slot 0-639 (command id
  // 34100 + slot); false when the file is refused. A sample plug-in's log
  // and script are then at hand through sample().
  bool Register(int slot, const std::string& path);
  // Starts the option command of a slot as its menu item would.
  bool Run(int slot);

  COptCommand& command() { return *command_; }
  command::testing::CommandHarness& h() { return h_; }
  PluginRegistry& registry() { return registry_; }
  // The sample registered last (null for another plug-in).
  Sample* sample() { return sample_ && sample_->loaded() ? sample_.get() : nullptr; }
  std::string CallLog() { return sample() ? sample()->log() : std::string(); }

 private:
  command::testing::CommandHarness h_;
  platform::SettingsStore store_;
  PluginRegistry registry_{store_};
  COptCommand* command_ = nullptr;
  std::string sample_path_;  // the sample keeps a pointer to it
  std::unique_ptr<Sample> sample_;
};

}  // namespace command::optcmd::testing
