// A profile of its own for each test, so settings written by one dialog are
// seen by the next and by nothing else.
#pragma once

#include <gtest/gtest.h>

#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/command_dialog.h"

namespace render::testing {

class EditorTest : public ::testing::Test {
 protected:
  EditorTest() : profile(store, "Software\\TeskSystem\\VEL-MOR4") { platform::SetAppProfile(&profile); }
  ~EditorTest() override {
    ui::SetModalRunner(nullptr);
    platform::SetAppProfile(nullptr);
  }
  platform::SettingsStore store;
  platform::Profile profile;
  platform::RecordingUserServices services;
  platform::ScopedUserServices scoped{&services};
};

}  // namespace render::testing
