/*
 * Marks files as in use through flock: a FileInUseLock keeps a shared lock while its descriptor
 * stays open, and the two checks try for an exclusive lock, which fails as long as a shared one is
 * held.
 */
#include "fileio/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <utility>

#include "fileio/compound_file.h"

namespace fileio {
namespace {

// Whether an exclusive lock could be had right now; opened with `flags`.
bool TryExclusive(const std::filesystem::path& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  // The lock belongs to this one open of the file, not to the process, so a FileInUseLock held
  // elsewhere in the same program makes this fail too.
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);  // closing drops the lock
  return free;
}

}  // namespace

FileInUseLock::FileInUseLock(FileInUseLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileInUseLock& FileInUseLock::operator=(FileInUseLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

bool FileInUseLock::Acquire(const std::filesystem::path& path) {
  // The old lock goes first, so a failed call leaves nothing held.
  Release();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

void FileInUseLock::Release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool CanOpenStorage(const std::filesystem::path& path) {
  if (!IsCompoundFile(path)) return true;
  return TryExclusive(path, O_RDONLY);
}

bool CanWriteStorageExclusively(const std::filesystem::path& path) {
  return IsCompoundFile(path) && TryExclusive(path, O_RDWR);
}

}  // namespace fileio
