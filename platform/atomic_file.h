// Whole-file reads and crash-safe file replacement.
//
// Every writer of user files goes through AtomicFileWriter: the data goes to
// a temporary file beside the target, is flushed to disk and then renamed over
// the target, so a failed or interrupted save never damages the file that was
// there before. A target that is a symbolic link is written where the link
// points (the link stays a link); a file of several hard links gets the new
// bytes copied into it in place once the temporary file is complete on the
// disk and room for them is taken, so that every name keeps the same file.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The largest file read whole: 2 GB.
inline constexpr std::uint64_t kWholeFileLimit = std::uint64_t{2} << 30;

// Reads a whole regular file of up to kWholeFileLimit bytes. On failure
// (also for a FIFO, a device or a socket, refused at once, and for a larger
// file) returns false and describes why in *error.
bool ReadWholeFile(const std::filesystem::path& path, std::string* bytes,
                   std::string* error = nullptr);

// Writes a whole file atomically (see AtomicFileWriter).
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error = nullptr);

// What a save does with a target that is a link.
enum class TargetLinks {
  // A user's file: a symbolic link is written where it points and stays a
  // link, a file of several hard links stays one file.
  kKeep,
  // A name the program makes for itself from what it does not trust (an
  // archive's member): the name gets a file of its own, a link planted
  // there replaced and never written through.
  kReplace,
};

class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  ~AtomicFileWriter();  // discards the temporary file unless committed
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // Creates the temporary file beside `target` (beside the file it links
  // to, for kKeep). The target is not touched.
  bool Open(const std::filesystem::path& target, std::string* error = nullptr,
            TargetLinks links = TargetLinks::kKeep);
  bool Write(const void* data, std::size_t size);
  bool Write(std::string_view data) { return Write(data.data(), data.size()); }
  // Writes at a position of the temporary file (for formats whose writer
  // goes back to fill in a header); the next Write continues where the
  // furthest write ended.
  bool WriteAt(std::uint64_t offset, const void* data, std::size_t size);
  // Flushes, keeps the permissions of an existing target and renames the
  // temporary file over it. After a failure the target is unchanged.
  bool Commit(std::string* error = nullptr);
  // Drops the temporary file; the target is unchanged.
  void Discard();

  bool is_open() const { return fd_ >= 0; }
  std::size_t bytes_written() const { return written_; }

 private:
  int fd_ = -1;
  bool failed_ = false;
  int saved_errno_ = 0;
  std::size_t written_ = 0;
  // Written bytes up to here were handed to the disk before the flush.
  std::size_t submitted_ = 0;
  static constexpr std::size_t kWriteBackStep = std::size_t{1} << 20;
  std::filesystem::path target_;
  // The file the target names at the end of its symbolic links (the target
  // itself for kReplace).
  std::filesystem::path real_target_;
  TargetLinks links_ = TargetLinks::kKeep;
  std::filesystem::path temporary_;
};

// Whether `file` is the temporary file of an AtomicFileWriter whose process
// ended before it committed (killed, or the machine went down): named as
// the writer names them, not held by any writer and last written at least
// `min_age` ago.
bool IsAbandonedTemporary(const std::filesystem::path& file, std::chrono::seconds min_age);

// Removes from `folder` the abandoned temporary files, a minute old at least,
// of the files `is_ours` accepts by their names (".PLAN.MPZ.a1B2c3" names
// "PLAN.MPZ"): what saves that were killed left there. Returns how many
// were removed.
int RemoveAbandonedTemporaries(const std::filesystem::path& folder,
                               const std::function<bool(const std::string& target_name)>& is_ours);

}  // namespace platform
