#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <ctime>
#include <cstdio>
#include <cstring>

namespace platform {
namespace {

void SetError(std::string* error, const std::string& what, const std::filesystem::path& path,
              int code) {
  if (error) *error = what + " " + path.string() + ": " + std::strerror(code);
}

// The file a path names at the end of its symbolic links (the path itself
// when it is no link or names nothing yet): a save through a link writes
// the file the link names and keeps the link. A dangling link gives the
// file it would name. False (ELOOP) for a chain of links that does not end.
bool FollowLinks(const std::filesystem::path& path, std::filesystem::path* real) {
  std::filesystem::path at = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat info {};
    if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      *real = at;
      return true;
    }
    std::error_code error;
    const std::filesystem::path named = std::filesystem::read_symlink(at, error);
    if (error) {
      errno = error.value();
      return false;
    }
    at = named.is_absolute() ? named : at.parent_path() / named;
  }
  errno = ELOOP;
  return false;
}

// Copies the complete temporary file over the file of several hard links,
// in place, so that every name of it keeps the new drawing. The room is
// taken first: a full disk fails there, before a byte of the old file
// changes (the file-size limit has already held for the temporary file of
// the same size). Gives 0 or the errno of the step that failed; *touched
// tells whether the old bytes had begun to change by then.
int CopyInPlace(int from, const std::filesystem::path& target, off_t size, bool* touched) {
  *touched = false;
  const int to = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (to < 0) return errno;
  // Reserved without growing the file: a refused reservation leaves the old
  // file as it was, bytes and size.
  int code = size > 0 && ::fallocate(to, FALLOC_FL_KEEP_SIZE, 0, size) != 0 ? errno : 0;
  // A file system without reservations still takes the write below.
  if (code == EOPNOTSUPP || code == EINVAL) code = 0;
  if (code != 0) {
    ::close(to);
    return code;
  }
  *touched = true;
  static constexpr std::size_t kStep = std::size_t{1} << 20;
  std::string buffer(kStep, '\0');
  for (off_t at = 0; code == 0 && at < size;) {
    const ssize_t got = ::pread(from, buffer.data(), kStep, at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      code = got < 0 ? errno : EIO;
      break;
    }
    for (ssize_t put_at = 0; code == 0 && put_at < got;) {
      const ssize_t put = ::pwrite(to, buffer.data() + put_at, static_cast<std::size_t>(got - put_at),
                                   at + put_at);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) code = errno;
      else put_at += put;
    }
    at += got;
  }
  if (code == 0 && ::ftruncate(to, size) != 0) code = errno;
  if (code == 0 && ::fsync(to) != 0) code = errno;
  ::close(to);
  return code;
}

}  // namespace

bool ReadWholeFile(const std::filesystem::path& path, std::string* bytes, std::string* error) {
  // Not blocking: opening a FIFO for reading would wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    SetError(error, "cannot open", path, errno);
    return false;
  }
  struct stat info {};
  const bool known = ::fstat(fd, &info) == 0;
  if (known && S_ISDIR(info.st_mode)) {
    ::close(fd);
    SetError(error, "cannot read", path, EISDIR);
    return false;
  }
  // A FIFO, a device or a socket never ends (a link to /dev/zero would fill
  // the memory): only regular files are read whole, and only up to the
  // limit.
  if (known && !S_ISREG(info.st_mode)) {
    ::close(fd);
    if (error) *error = "cannot read " + path.string() + ": not a regular file";
    return false;
  }
  if (known && static_cast<std::uint64_t>(info.st_size) > kWholeFileLimit) {
    ::close(fd);
    if (error) *error = "cannot read " + path.string() + ": larger than the 2 GB a file may have";
    return false;
  }
  bytes->clear();
  // A regular file's size is known: one allocation instead of a string
  // that doubles (and copies itself) many times on a large file.
  if (known && S_ISREG(info.st_mode) && info.st_size > 0) bytes->reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      const int code = errno;
      ::close(fd);
      SetError(error, "cannot read", path, code);
      return false;
    }
    if (got == 0) break;
    bytes->append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return true;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error) {
  AtomicFileWriter writer;
  if (!writer.Open(path, error)) return false;
  writer.Write(bytes);
  return writer.Commit(error);
}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

bool AtomicFileWriter::Open(const std::filesystem::path& target, std::string* error, TargetLinks links) {
  Discard();
  target_ = target;
  failed_ = false;
  saved_errno_ = 0;
  written_ = 0;
  submitted_ = 0;
  links_ = links;
  real_target_ = target;
  if (links == TargetLinks::kKeep && !FollowLinks(target, &real_target_)) {
    SetError(error, "cannot follow the link", target, errno);
    return false;
  }
  // Beside the real file: the rename over it stays inside its file system.
  std::string pattern =
      (real_target_.parent_path() / ("." + real_target_.filename().string() + ".XXXXXX")).string();
  fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0) {
    SetError(error, "cannot create a file beside", target, errno);
    return false;
  }
  // Held while the file is written: a temporary file nobody holds is left
  // from a save that was killed (IsAbandonedTemporary).
  ::flock(fd_, LOCK_EX | LOCK_NB);
  temporary_ = pattern;
  return true;
}

bool AtomicFileWriter::Write(const void* data, std::size_t size) {
  if (fd_ < 0 || failed_) return false;
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t put = ::write(fd_, bytes, size);
    if (put < 0) {
      if (errno == EINTR) continue;
      failed_ = true;
      saved_errno_ = errno;
      return false;
    }
    bytes += put;
    size -= static_cast<std::size_t>(put);
    written_ += static_cast<std::size_t>(put);
  }
  // A large file goes to the disk as it grows, a step at a time, while the
  // writer makes the rest: the flush in Commit, which makes it durable,
  // then waits for the last step only, not for the whole file.
  if (written_ - submitted_ >= kWriteBackStep) {
    ::sync_file_range(fd_, static_cast<off_t>(submitted_), static_cast<off_t>(written_ - submitted_),
                      SYNC_FILE_RANGE_WRITE);
    submitted_ = written_;
  }
  return true;
}

bool AtomicFileWriter::WriteAt(std::uint64_t offset, const void* data, std::size_t size) {
  if (fd_ < 0 || failed_) return false;
  const char* bytes = static_cast<const char*>(data);
  std::uint64_t at = offset;
  while (size > 0) {
    const ssize_t put = ::pwrite(fd_, bytes, size, static_cast<off_t>(at));
    if (put < 0) {
      if (errno == EINTR) continue;
      failed_ = true;
      saved_errno_ = errno;
      return false;
    }
    bytes += put;
    at += static_cast<std::uint64_t>(put);
    size -= static_cast<std::size_t>(put);
  }
  if (at > written_) {
    written_ = static_cast<std::size_t>(at);
    if (::lseek(fd_, static_cast<off_t>(at), SEEK_SET) < 0) {
      failed_ = true;
      saved_errno_ = errno;
      return false;
    }
  }
  return true;
}

bool AtomicFileWriter::Commit(std::string* error) {
  if (fd_ < 0) {
    SetError(error, "nothing open for", target_, EBADF);
    return false;
  }
  if (failed_) {
    SetError(error, "cannot write", target_, saved_errno_);
    Discard();
    return false;
  }
  // A new file gets the usual permissions; a replaced one keeps its own.
  struct stat info {};
  mode_t mode = 0666;
  const bool exists = ::stat(real_target_.c_str(), &info) == 0;
  if (exists) {
    mode = info.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  }
  ::fchmod(fd_, mode);
  if (::fsync(fd_) != 0) {
    SetError(error, "cannot write", target_, errno);
    Discard();
    return false;
  }
  // A file of several hard links would be split by the rename (the other
  // names keeping the old drawing): it gets the new bytes in place, copied
  // from the complete temporary file only once that is safely on the disk.
  if (links_ == TargetLinks::kKeep && exists && S_ISREG(info.st_mode) && info.st_nlink > 1) {
    struct stat made {};
    bool touched = false;
    const int code =
        ::fstat(fd_, &made) != 0 ? errno : CopyInPlace(fd_, real_target_, made.st_size, &touched);
    if (code == 0) {
      Discard();
      return true;
    }
    // No room for the new bytes (a full disk, the file-size limit), found
    // before the old ones changed: the save fails, the file stays as it was.
    if (!touched && (code == ENOSPC || code == EFBIG || code == EDQUOT)) {
      SetError(error, "cannot write", target_, code);
      Discard();
      return false;
    }
    // A file that cannot be written in place (read-only, in a folder that
    // can be written) is replaced as a file of one name is; a copy that
    // failed half-way leaves the name saved to the whole new drawing by the
    // rename too. Either way only the link is split, nothing is lost.
  }
  ::close(fd_);
  fd_ = -1;
  if (::rename(temporary_.c_str(), real_target_.c_str()) != 0) {
    const int code = errno;
    ::unlink(temporary_.c_str());
    temporary_.clear();
    SetError(error, "cannot replace", target_, code);
    return false;
  }
  temporary_.clear();
  // Make the rename itself durable.
  const std::filesystem::path folder =
      real_target_.has_parent_path() ? real_target_.parent_path() : std::filesystem::path(".");
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

void AtomicFileWriter::Discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    temporary_.clear();
  }
}

bool IsAbandonedTemporary(const std::filesystem::path& file, std::chrono::seconds min_age) {
  const std::string name = file.filename().string();
  // "." + the target's name + "." + six characters of mkostemp.
  if (name.size() < 9 || name[0] != '.' || name[name.size() - 7] != '.') return false;
  for (std::size_t i = name.size() - 6; i < name.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  struct stat info{};
  if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (std::time(nullptr) - info.st_mtime < min_age.count()) return false;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return !held;
}

int RemoveAbandonedTemporaries(const std::filesystem::path& folder,
                               const std::function<bool(const std::string& target_name)>& is_ours) {
  // A saving program's own temporary file is younger; the lock tells a
  // running save from a killed one, the age covers the moment before it is
  // taken.
  constexpr std::chrono::seconds kMinimumAge{60};
  std::error_code error;
  std::filesystem::directory_iterator it(folder.empty() ? std::filesystem::path(".") : folder, error);
  if (error) return 0;
  int removed = 0;
  for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (error) break;
    const std::filesystem::path& file = it->path();
    const std::string name = file.filename().string();
    if (name.size() < 9 || name[0] != '.' || !is_ours(name.substr(1, name.size() - 8))) continue;
    if (!IsAbandonedTemporary(file, kMinimumAge)) continue;
    std::error_code gone;
    if (std::filesystem::remove(file, gone)) ++removed;
  }
  return removed;
}

}  // namespace platform
