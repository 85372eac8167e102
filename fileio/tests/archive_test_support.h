// Helpers of the archive tests: a private scratch folder and running the
// peer archivers (argument vectors only, output discarded).
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>
#include "platform/testing/scratch_folder.h"

extern char** environ;

namespace fileio::testing {

// Text of drawing words, with a byte of noise now and then when asked:
// compressible, but not trivially.
inline std::string SampleText(std::size_t size, unsigned seed, bool noise = false) {
  std::mt19937 random(seed);
  std::string text;
  const char* words[] = {"wall ", "door ", "window ", "floor\n", "roof ", "beam ", "column "};
  while (text.size() < size) {
    if (noise && random() % 50 == 0) {
      text.push_back(static_cast<char>(random()));
    } else {
      text += words[random() % 7];
    }
  }
  text.resize(size);
  return text;
}

using platform::testing::ScratchFolder;

inline bool HavePeer(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= folders.size()) {
    const std::size_t end = std::min(folders.find(':', start), folders.size());
    const std::filesystem::path candidate =
        std::filesystem::path(folders.substr(start, end - start)) / program;
    if (::access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Runs `argv` in `folder` and gives its exit status (-1 when it could not run).
inline int RunPeer(const std::vector<std::string>& argv, const std::filesystem::path& folder) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace fileio::testing
