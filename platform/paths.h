// Windows paths stored in drawings and settings, and the local paths they
// stand for.
//
// Stored paths use drive letters, backslashes and names that compare without
// regard to case ("C:\CAD\Sym\door.sym"). The mapper turns them into local
// paths (each drive letter maps to a local folder, "/" unless configured;
// "\a\b" is "/a/b"; a relative path is taken from a base folder) and finds an
// existing file whose name differs only in case. The way back writes a local
// path in the stored form, so that a drawing saved here and opened again
// finds its files.
//
// Stored paths are given here in UTF-8: convert them from CP932 first, since
// the second byte of a CP932 character may be 0x5C, the backslash.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class PathMapper {
 public:
  // Maps drive `letter` (either case) to a local folder.
  void MapDrive(char letter, std::filesystem::path folder);

  // The local path for a stored one, with the case of existing names found
  // on disk. Fails (nothing) for an empty path, a UNC path or a NUL byte.
  std::optional<std::filesystem::path> ToLocal(
      std::string_view stored, const std::filesystem::path& base = {}) const;

  // The stored form of a local path: "X:\..." under a mapped drive folder,
  // otherwise the path with backslashes ("\home\user\a.mpz").
  std::string ToStored(const std::filesystem::path& local) const;

 private:
  std::map<char, std::filesystem::path> drives_;
};

// The process-wide mapper (drives configured from the settings at start-up).
PathMapper& DefaultPathMapper();

// Finds an existing path that equals `path` except for the ASCII case of its
// names; components that do not exist are kept as given.
std::filesystem::path ResolveCaseInsensitive(const std::filesystem::path& path);

// Joins a stored relative path ("Sub\File.txt", either separator) under
// `base` for writing. Fails for absolute or drive paths, for ".." that would
// leave `base`, and for NUL bytes, so stored data never chooses where outside
// `base` a file is written.
std::optional<std::filesystem::path> ResolveUnder(const std::filesystem::path& base,
                                                  std::string_view stored_relative);

// ASCII case-insensitive comparison of paths (UTF-8 or CP932): stored
// names compare without regard to the case of their letters.
bool EqualsPathNoCase(std::string_view a, std::string_view b);

// Parts of a stored path (either separator): "C:\a\b.mpz" has the file name
// "b.mpz", the extension ".mpz", the folder "C:\a\" and the title "b".
std::string_view StoredFileName(std::string_view stored);
std::string_view StoredExtension(std::string_view stored);
std::string_view StoredFolder(std::string_view stored);
std::string_view StoredTitle(std::string_view stored);

}  // namespace platform
