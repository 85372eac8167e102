// A whole regular file mapped read-only, or read into memory where it
// cannot be mapped (a file system without mappings). Readers of large files
// parse the bytes in place instead of copying them into a string first.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class MappedFile {
 public:
  MappedFile() = default;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  // How the mapped pages are made present.
  enum class Pages {
    // All at once: a reader that goes through the file on one thread faults
    // it in page by page otherwise, which costs more than reading it.
    kAtOnce,
    // As they are read: for readers that go through the file's parts on
    // several threads, each of which then maps its own part, instead of one
    // thread mapping the whole file before any of them can begin.
    kAsRead,
  };
  // False when the file cannot be opened or read, or is not a regular file.
  bool Load(const std::filesystem::path& path, Pages pages = Pages::kAtOnce);

  const unsigned char* data() const {
    return static_cast<const unsigned char*>(map_ ? map_ : static_cast<const void*>(copy_.data()));
  }
  std::size_t size() const { return size_; }
  std::string_view view() const { return {reinterpret_cast<const char*>(data()), size_}; }

 private:
  void Release();

  void* map_ = nullptr;
  std::size_t size_ = 0;
  std::string copy_;
};

}  // namespace platform
