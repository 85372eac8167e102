#include "imageeditor/undo_files.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <system_error>

#include "imageeditor/formats/format_library.h"
#include "platform/atomic_file.h"

namespace imageeditor {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
// Pieces of a megabyte: the page cache fills them in large steps.
constexpr std::size_t kStagingBytes = std::size_t{1} << 20;

bool WriteAll(int fd, const void* data, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool ReadAll(int fd, void* data, std::size_t size) {
  auto* p = static_cast<std::uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = ::read(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::filesystem::path DefaultUndoFolder() {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::filesystem::path folder = base / ("qrx-" + std::to_string(::getuid()));
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
  struct stat info{};
  // Someone else's folder, a link, or one others may enter is not used.
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
      (info.st_mode & 077) != 0)
    return {};
  return folder;
}

std::string MakeUndoFileName(const std::filesystem::path& folder) {
  if (folder.empty()) return {};
  std::string name = (folder / "UndXXXXXX.bmp").string();
  const int fd = ::mkstemps(name.data(), 4);
  if (fd < 0) return {};
  ::close(fd);
  return name;
}

Status WriteUndoFile(const std::string& path, const HDIB& image) {
  const DibLayout layout = LayoutOf(image);
  if (!layout.valid) return kBadArgument;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return kCannotCreate;
  std::uint8_t header[kFileHeaderSize] = {'B', 'M'};
  WriteLe32(header + 2, static_cast<std::uint32_t>(kFileHeaderSize + image.size()));
  WriteLe32(header + 10, static_cast<std::uint32_t>(kFileHeaderSize + layout.pixel_offset));
  // The block goes out through a staging buffer that starts with the file
  // header, in pieces that each start on a boundary of the staging buffer
  // and of the file alike. Written straight after the 14 header bytes, every
  // page of the file would take its bytes at another offset than they have
  // in memory: the kernel then copies a large picture at half the speed of
  // a plain file. (Without memory for the buffer, it is written so.)
  const std::size_t piece = std::min(kFileHeaderSize + image.size(), kStagingBytes);
  std::unique_ptr<std::uint8_t[]> staging(new (std::nothrow) std::uint8_t[piece]);
  bool ok = true;
  if (!staging) {
    ok = WriteAll(fd, header, sizeof header) && WriteAll(fd, image.data(), image.size());
  } else {
    std::memcpy(staging.get(), header, sizeof header);
    std::size_t filled = sizeof header, done = 0;
    while (ok && (done < image.size() || filled > 0)) {
      const std::size_t take = std::min(piece - filled, image.size() - done);
      std::memcpy(staging.get() + filled, image.data() + done, take);
      done += take;
      ok = WriteAll(fd, staging.get(), filled + take);
      filled = 0;
    }
  }
  ok = ::close(fd) == 0 && ok;
  if (!ok) {
    ::unlink(path.c_str());
    return kWriteError;
  }
  return kOk;
}

Status ReadUndoFile(const std::string& path, HDIB* image) {
  if (!image) return kBadArgument;
  *image = HDIB();
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return kCannotOpen;
  struct stat info{};
  std::uint8_t header[kFileHeaderSize];
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
            static_cast<std::size_t>(info.st_size) > kFileHeaderSize + kDibHeaderSize &&
            ReadAll(fd, header, sizeof header);
  DibBytes block;
  if (ok) {
    // The packed block is read straight into the image's own memory.
    try {
      block.resize(static_cast<std::size_t>(info.st_size) - kFileHeaderSize);
    } catch (const std::bad_alloc&) {
      ::close(fd);
      return kOutOfMemory;
    }
    ok = ReadAll(fd, block.data(), block.size());
  }
  ::close(fd);
  if (ok && header[0] == 'B' && header[1] == 'M') {
    HDIB read(std::move(block));
    const DibLayout layout = LayoutOf(read);
    if (layout.valid && ReadLe32(header + 10) == kFileHeaderSize + layout.pixel_offset) {
      read.bytes().resize(layout.pixel_offset + layout.stride * layout.height);
      *image = std::move(read);
      return kOk;
    }
  }
  // Not in the form written here: any BMP the decoder reads.
  std::string bytes;
  if (!platform::ReadWholeFile(path, &bytes)) return kCannotOpen;
  DecodedImage decoded;
  const Status status = DecodeBMP(bytes, &decoded);
  if (Failed(status)) return status;
  *image = std::move(decoded.image);
  return kOk;
}

}  // namespace imageeditor
