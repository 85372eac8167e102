/*
 * Checks that the Qt sound service turns down whatever it cannot play, and that it can stand in
 * for the program-wide sound service and be taken out again.
 */
#include "platform/qt/qt_sound.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/atomic_file.h"

namespace platform {
namespace {

TEST(QtSound, FilesThatCannotBePlayedPlayNothing) {
  QtSound sound;
  const auto folder = std::filesystem::temp_directory_path();
  const auto not_wav = folder / "orv_not_a_sound.wav";
  ASSERT_TRUE(WriteFileAtomically(not_wav, "this is no sound"));
  // An empty path, a missing file, a folder and a text file named as a sound.
  for (const std::string path : {std::string(), (folder / "orv_missing.wav").string(),
                                 folder.string(), not_wav.string()}) {
    EXPECT_FALSE(sound.PlayAsync(path)) << path;
    EXPECT_FALSE(sound.PlaySync(path)) << path;
  }
  sound.Stop();
  std::filesystem::remove(not_wav);
}

TEST(QtSound, InstalledAsTheProgramsService) {
  InstallQtSound();
  EXPECT_NE(dynamic_cast<QtSound*>(&Sound()), nullptr);
  // Null puts the default service back, which still answers calls.
  SetSound(nullptr);
  EXPECT_FALSE(Sound().PlayAsync("/nothing.wav")) << "the silent default";
}

}  // namespace
}  // namespace platform
