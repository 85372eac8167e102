// The harness with the picture commands registered, a folder of its own
// and the windows' services scripted.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "command/testing/command_harness.h"
#include "commands/picture/picture_commands.h"
#include "commands/picture/picture_services.h"
#include "exchange/raster/dib_image.h"
#include "geometry/record_walk.h"
#include "platform/settings_store.h"

namespace commands::picture {

// Registers the picture commands, then points the process-wide profile and picture services at
// this test's own objects; the destructor empties both globals so that nothing reaches a fixture
// that is gone. Tests write pictures into the folder, queue their paths in chosen and find the
// resulting records by type.
class PictureCommandTest : public ::testing::Test {
 protected:
  PictureCommandTest() {
    RegisterPictureCommands();
    h.app().CreateCommands();
    h.app().settings.SnapMode = 0;
    platform::SetAppProfile(&h.profile());
    // The process id keeps test processes that run side by side out of each other's folders. Tests
    // within one process share the name, so the folder is emptied first.
    folder = std::filesystem::temp_directory_path() /
             ("orv_picture_cmd_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    InstalledPictureServices() = {};
    // Hands the queued paths out in order; an empty queue answers false and leaves the path as it
    // was.
    InstalledPictureServices().choose_picture = [this](std::string* path) {
      if (chosen.empty()) return false;
      *path = chosen.front();
      chosen.pop_front();
      return true;
    };
  }
  ~PictureCommandTest() override {
    InstalledPictureServices() = {};
    platform::SetAppProfile(nullptr);
    std::filesystem::remove_all(folder);
  }

  // A 24-bit picture file of the size and resolution, one colour.
  std::string Picture(const std::string& name, int width, int height, int ppm) {
    exchange::raster::CDibImage image;
    EXPECT_TRUE(image.Create(width, height, 24, ppm, ppm));
    const auto path = folder / name;
    EXPECT_TRUE(image.Save(path));
    return path.string();
  }

  std::vector<int> Live(int type) {
    std::vector<int> out;
    for (geometry::PrimitiveSpan p :
         geometry::WalkLivePrimitives(h.doc().records(), h.doc().used_count()))
      if (h.doc().records()[p.index].type() == type) out.push_back(p.index);
    return out;
  }

  command::testing::CommandHarness h;
  std::filesystem::path folder;
  std::deque<std::string> chosen;
};

}  // namespace commands::picture
