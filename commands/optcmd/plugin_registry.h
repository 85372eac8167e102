// The registry of option-command plug-ins: which ProgID lives in which
// checked file. It is kept under a settings key of its own, apart from the
// application's "OptionCommand" records, so profiles and environment files
// neither carry nor wipe it. Registering only checks the file and records
// it; no plug-in code runs until the user starts a command, and then only
// from the path recorded here.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/option_command.h"
#include "commands/optcmd/plugin_file.h"
#include "platform/settings_store.h"

namespace command::optcmd {

inline constexpr std::string_view kPluginRegistryKey = "OptionCommandPlugins";

struct RegisteredPlugin {
  std::string prog_id;
  PluginFileInfo info;  // as recorded at registration
};

class PluginRegistry {
 public:
  explicit PluginRegistry(platform::SettingsStore& store, std::string_view key = kPluginRegistryKey)
      : store_(store), key_(key) {}

  // register 1: checks the file and records it under its ProgID (replacing
  // an older record of that ProgID); register 0: removes the records of the
  // file. 1 on success, 0 on failure with `why` set.
  int RegisterControlServer(const std::string& file, int register_it, std::string* why = nullptr);
  // Registers; on failure unregisters and registers once more.
  int EnsureControlRegistered(const std::string& file, std::string* why = nullptr);

  // Removes the entry of a ProgID whatever became of its file: 1 when one
  // was removed.
  int DeleteControlKeys(std::string_view prog_id);

  std::optional<RegisteredPlugin> Find(std::string_view prog_id) const;
  std::vector<RegisteredPlugin> All() const;
  // The ProgID recorded for the file (canonical paths compared), or empty.
  std::string FindOptionCommandProgId(const std::string& file) const;

  // Checks a record's file again and records it: 0 done (ProgID and nType
  // set from the file), 1 the file fails the check (record cleared), -1 no
  // path or no file (record cleared). `message` names the file and why.
  int ReregisterOptionCommand(OptionCommandRecord& record, std::string* message = nullptr);

 private:
  std::string EntryKey(std::string_view prog_id) const;
  platform::SettingsStore& store_;
  std::string key_;
};

// Fills an application record from a registered plug-in (slot given).
void FillOptionCommandRecord(OptionCommandRecord& record, int slot, const PluginFileInfo& info);

}  // namespace command::optcmd
