// The settings file is kept as current as the system registry would be:
// whatever the program writes into its settings store reaches the file once
// the event that wrote it is over, so that a program killed afterwards (a
// crash, a plug-in that faults, SIGKILL) has lost none of it. The writes of
// one event are saved together.
#pragma once

#include <memory>

#include "platform/settings_store.h"

class QObject;

namespace platform {

class SettingsFileKeeper {
 public:
  // The store must outlive the keeper.
  explicit SettingsFileKeeper(SettingsStore& store);
  ~SettingsFileKeeper();
  SettingsFileKeeper(const SettingsFileKeeper&) = delete;
  SettingsFileKeeper& operator=(const SettingsFileKeeper&) = delete;

 private:
  void SaveSoon();

  SettingsStore& store_;
  // Ends a save still waiting when the keeper goes.
  std::unique_ptr<QObject> context_;
  bool pending_ = false;
};

}  // namespace platform
