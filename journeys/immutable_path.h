// A file or folder made immutable for the life of an object (even the
// system's administrator cannot write it), as a disk that refuses a save
// half way would: the journeys of saves that fail use it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace journeys {

struct ImmutablePath {
  // `holds` is false where the file system does not allow it.
  explicit ImmutablePath(const std::filesystem::path& path) : path(path) {
    holds = std::system(("chattr +i '" + path.string() + "' 2>/dev/null").c_str()) == 0;
  }
  ~ImmutablePath() {
    if (holds) (void)std::system(("chattr -i '" + path.string() + "'").c_str());
  }
  ImmutablePath(const ImmutablePath&) = delete;
  ImmutablePath& operator=(const ImmutablePath&) = delete;

  std::filesystem::path path;
  bool holds = false;
};

}  // namespace journeys
