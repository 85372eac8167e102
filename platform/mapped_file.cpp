#include "platform/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/atomic_file.h"

namespace platform {

MappedFile::~MappedFile() { Release(); }

void MappedFile::Release() {
  if (map_) ::munmap(map_, size_);
  map_ = nullptr;
  size_ = 0;
  copy_.clear();
}

bool MappedFile::Load(const std::filesystem::path& path, Pages pages) {
  Release();
  // Without blocking: opening a pipe would otherwise wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat info {};
  // Only regular files: a device or a pipe may never end.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return false;
  }
  if (info.st_size > 0) {
    const int populate = pages == Pages::kAtOnce ? MAP_POPULATE : 0;
    void* map = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE | populate, fd, 0);
    if (map != MAP_FAILED) {
      map_ = map;
      size_ = static_cast<std::size_t>(info.st_size);
    }
  }
  ::close(fd);
  if (map_ || info.st_size == 0) return true;
  if (!ReadWholeFile(path, &copy_)) return false;
  size_ = copy_.size();
  return true;
}

}  // namespace platform
