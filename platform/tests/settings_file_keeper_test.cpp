#include "platform/qt/settings_file_keeper.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace platform {
namespace {

constexpr const char* kGeneral = "Software\\TeskSystem\\VEL-MOR4\\General";

std::uint32_t StoredNumber(const std::filesystem::path& file, const char* name) {
  return SettingsStore(file).GetNumber(kGeneral, name, 0);
}

// A program killed after the event that wrote a setting has it in its file;
// the writes of one event are saved together once it is over, and a keeper
// that goes takes its waiting save with it.
TEST(SettingsFileKeeper, WhatAnEventWroteIsInTheFileWhenTheEventIsOver) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("orv-keeper-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  const std::filesystem::path file = folder / "settings.reg";
  SettingsStore store(file);
  auto keeper = std::make_unique<SettingsFileKeeper>(store);

  store.SetValue(kGeneral, "AutoSaveTime", SettingValue::OfNumber(60));
  store.SetValue(kGeneral, "AutoSave", SettingValue::OfNumber(1));
  EXPECT_FALSE(std::filesystem::exists(file)) << "saved inside the event";
  QCoreApplication::processEvents();
  EXPECT_EQ(StoredNumber(file, "AutoSaveTime"), 60u);
  EXPECT_EQ(StoredNumber(file, "AutoSave"), 1u);
  EXPECT_FALSE(store.modified());

  const auto saved_at = std::filesystem::last_write_time(file);
  store.SetValue(kGeneral, "AutoSave", SettingValue::OfNumber(1));  // what it holds already
  EXPECT_FALSE(store.modified());

  store.SetValue(kGeneral, "AutoSaveTime", SettingValue::OfNumber(90));
  keeper.reset();
  QCoreApplication::processEvents();
  EXPECT_EQ(StoredNumber(file, "AutoSaveTime"), 60u) << "saved after its keeper went";
  EXPECT_EQ(std::filesystem::last_write_time(file), saved_at);
  store.SetValue(kGeneral, "AutoSaveTime", SettingValue::OfNumber(120));
  QCoreApplication::processEvents();
  EXPECT_EQ(StoredNumber(file, "AutoSaveTime"), 60u);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace platform
