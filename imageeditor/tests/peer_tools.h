// Running the peer programs (Python's imaging library, ImageMagick,
// netpbm, libjpeg's and libtiff's tools) from tests, in a scratch folder.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/atomic_file.h"

namespace imageeditor::testing {

inline bool HasProgram(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

// The standard output of a shell command; `status` gets its exit status.
inline std::string RunCommand(const std::string& command, int* status = nullptr) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  const int result = pclose(pipe);
  if (status) *status = result;
  return output;
}

class ScratchFolder {
 public:
  ScratchFolder() {
    char pattern[] = "/tmp/qrx_test_XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::string ReadFile(const std::string& path) {
  std::string bytes;
  platform::ReadWholeFile(path, &bytes);
  return bytes;
}

}  // namespace imageeditor::testing
