/*
 * Saves a command's record buffer to disk and loads it back, either replacing what the buffer
 * holds or extending it. Both readers share one check that turns the file's bytes into a record
 * count, and they touch the buffer only after it has passed. Writing goes through an atomic
 * writer, so the target changes at the commit. Failures show a message and return 0, while an
 * empty buffer returns 0 silently.
 */
#include "commands/optcmd/optcmd_record_file.h"

#include <string>

#include "platform/atomic_file.h"
#include "platform/messages.h"
#include "platform/user_services.h"

namespace command::optcmd {

namespace {

constexpr int kFileOpenFailed = 40103;
constexpr int kFileWriteFailed = 40100;
constexpr int kRecordFileRefused = 40122;
constexpr int kOutOfMemory = 52005;

// The message of `id` with the path on the next line.
void ShowWithPath(int id, const std::filesystem::path& path) {
  platform::UserServices().MessageBox(std::string(platform::MessageText(id)) + "\n" + path.string(), "",
                                      platform::kMbOk | platform::kMbIconExclamation);
}

// The file's records, or false after the message naming the file.
bool ReadRecords(const std::filesystem::path& path, std::string* bytes, int* count) {
  if (!platform::ReadWholeFile(path, bytes) || (*count = RecordFileRecordCount(*bytes)) < 0) {
    ShowWithPath(kRecordFileRefused, path);
    return false;
  }
  return true;
}

const geometry::PrimitiveRecord* RecordsOf(const std::string& bytes) {
  return reinterpret_cast<const geometry::PrimitiveRecord*>(bytes.data());
}

}  // namespace

int RecordFileRecordCount(std::string_view bytes) {
  constexpr std::size_t kRecord = sizeof(geometry::PrimitiveRecord);
  // An empty file fails the size test, while a lone end marker gives 0 records. With 64-byte
  // records, 192 bytes are 3 records and the count is 2.
  if (bytes.size() < kRecord || bytes.size() % kRecord != 0) return -1;
  if (static_cast<unsigned char>(bytes[bytes.size() - kRecord]) != geometry::EMARK) return -1;
  const std::size_t count = bytes.size() / kRecord - 1;
  return count > 0x7FFFFFFF - 2 * kStoreGrowthStep ? -1 : static_cast<int>(count);
}

int WriteRecordFile(const std::filesystem::path& path, const RecordStore& buffer) {
  if (buffer.count() <= 0) return 0;
  platform::AtomicFileWriter writer;
  if (!writer.Open(path)) {
    ShowWithPath(kFileOpenFailed, path);
    return 0;
  }
  // The extra 1 takes in the end marker, which has to stand in the store directly behind the last
  // counted record.
  const std::size_t size = (static_cast<std::size_t>(buffer.count()) + 1) * sizeof(geometry::PrimitiveRecord);
  if (!writer.Write(buffer.data(), size) || !writer.Commit()) {
    writer.Discard();
    ShowWithPath(kFileWriteFailed, path);
    return 0;
  }
  return 1;
}

int ReadRecordFile(const std::filesystem::path& path, RecordStore& buffer) {
  std::string bytes;
  int count = 0;
  if (!ReadRecords(path, &bytes, &count)) return 0;
  // Filling a separate store first keeps the caller's buffer intact if the append fails.
  RecordStore fresh;
  if (!fresh.Append(RecordsOf(bytes), count)) {
    platform::ShowMessage(kOutOfMemory);
    return 0;
  }
  buffer.Swap(fresh);
  return 1;
}

int AppendRecordFile(const std::filesystem::path& path, RecordStore& buffer) {
  std::string bytes;
  int count = 0;
  if (!ReadRecords(path, &bytes, &count)) return 0;
  // The sum is formed in 64 bits because two int counts could overflow before the comparison.
  if (static_cast<long long>(buffer.count()) + count > 0x7FFFFFFF - 2 * kStoreGrowthStep ||
      !buffer.Append(RecordsOf(bytes), count)) {
    platform::ShowMessage(kOutOfMemory);
    return 0;
  }
  return 1;
}

}  // namespace command::optcmd
