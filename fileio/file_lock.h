// "In use" between running programs: each open drawing holds an advisory
// lock on its file, and a program that wants the file for itself checks it.
#pragma once

#include <filesystem>

namespace fileio {

class FileInUseLock {
 public:
  FileInUseLock() = default;
  ~FileInUseLock() { Release(); }
  FileInUseLock(const FileInUseLock&) = delete;
  FileInUseLock& operator=(const FileInUseLock&) = delete;
  FileInUseLock(FileInUseLock&& other) noexcept;
  FileInUseLock& operator=(FileInUseLock&& other) noexcept;

  // Takes a shared lock on the file (released first if one is held); false
  // when the file cannot be opened or another program holds it exclusively.
  bool Acquire(const std::filesystem::path& path);
  void Release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// True when the file is free for this program: it is not a compound file,
// or no other open document holds it. A compound file that another program
// (or another document of this one) holds gives false.
bool CanOpenStorage(const std::filesystem::path& path);

// True when the file can be had for exclusive writing as a compound file
// (the check of the save dialog): it exists, is writable and nobody holds it.
bool CanWriteStorageExclusively(const std::filesystem::path& path);

}  // namespace fileio
