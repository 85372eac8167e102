// A fresh in-memory application profile and recorded user services for the
// tests of this folder.
#pragma once

#include <gtest/gtest.h>

#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace ui {

class ProfileTest : public ::testing::Test {
 protected:
  ProfileTest() : profile(store, "Software\\TeskSystem\\VEL-MOR4") {
    platform::SetAppProfile(&profile);
  }
  ~ProfileTest() override { platform::SetAppProfile(nullptr); }
  platform::SettingsStore store;
  platform::Profile profile;
  platform::RecordingUserServices services;
  platform::ScopedUserServices scoped{&services};
};

}  // namespace ui
