/*
 * Parses symbol and model files from bytes into entries, parts and attribute records, and writes
 * the header and entries back. ReadBytes checks the header and the entry count before it
 * allocates; only kind -3 goes on to the parts and records, whose places and counts come from
 * header_. A broken list ends early and keeps what was read so far. Parts are looked up through
 * path_ and symbol_path_, so both are set first. Write sends header_ as it stands, so its count
 * field must already agree with entry_count_.
 */
#include "fileio/symbol_file.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "document/references.h"
#include "fileio/native_files.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace fileio {
namespace {

// Builds the value from single bytes, so neither the host's byte order nor the alignment of `p`
// matters: FE FF gives 0xFFFE, which as int16 is -2. The caller checks the bounds.
template <typename T>
T LoadLe(const std::uint8_t* p) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
  T out;
  // A float takes over the bit pattern; a plain cast would turn 0x3F800000 into 1065353216.0
  // instead of 1.0.
  if constexpr (sizeof(T) == 4 && std::is_floating_point_v<T>) {
    const std::uint32_t bits = static_cast<std::uint32_t>(v);
    std::memcpy(&out, &bits, 4);
  } else {
    out = static_cast<T>(v);
  }
  return out;
}

template <typename T>
void StoreLe(std::uint8_t* p, T value) {
  std::uint64_t v;
  if constexpr (sizeof(T) == 4 && std::is_floating_point_v<T>) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    v = bits;
  } else {
    v = static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(value));
  }
  for (std::size_t i = 0; i < sizeof(T); ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

const std::uint8_t* At(const std::string& bytes, std::size_t offset) {
  return reinterpret_cast<const std::uint8_t*>(bytes.data()) + offset;
}

// Whether `size` bytes from `offset` lie inside the file.
bool Inside(const std::string& bytes, std::int64_t offset, std::int64_t size) {
  // Comparing with what is left behind the offset, instead of adding the two, avoids overflow. In
  // a 300-byte file offset 256 leaves 44 bytes: size 44 fits, 45 does not.
  return offset >= 0 && size >= 0 && offset <= static_cast<std::int64_t>(bytes.size()) &&
         size <= static_cast<std::int64_t>(bytes.size()) - offset;
}

// The text of a fixed field up to its first NUL.
std::string FieldText(const std::uint8_t* p, std::size_t size) {
  std::size_t n = 0;
  while (n < size && p[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(p), n);
}

std::optional<std::filesystem::path> ExistingLocal(const std::filesystem::path& path) {
  const std::filesystem::path found = platform::ResolveCaseInsensitive(path);
  std::error_code error;
  if (std::filesystem::is_regular_file(found, error)) return found;
  return std::nullopt;
}

}  // namespace

float SymbolEntry::real(int offset) const { return LoadLe<float>(bytes + offset); }
void SymbolEntry::set_real(int offset, float v) { StoreLe<float>(bytes + offset, v); }
std::int32_t SymbolEntry::int32(int offset) const { return LoadLe<std::int32_t>(bytes + offset); }
void SymbolEntry::set_int32(int offset, std::int32_t v) { StoreLe<std::int32_t>(bytes + offset, v); }

std::int16_t HeaderInt16(const std::uint8_t* h, int offset) { return LoadLe<std::int16_t>(h + offset); }
std::int32_t HeaderInt32(const std::uint8_t* h, int offset) { return LoadLe<std::int32_t>(h + offset); }
float HeaderReal(const std::uint8_t* h, int offset) { return LoadLe<float>(h + offset); }
void SetHeaderInt16(std::uint8_t* h, int offset, std::int16_t v) { StoreLe<std::int16_t>(h + offset, v); }
void SetHeaderInt32(std::uint8_t* h, int offset, std::int32_t v) { StoreLe<std::int32_t>(h + offset, v); }
void SetHeaderReal(std::uint8_t* h, int offset, float v) { StoreLe<float>(h + offset, v); }

// The old contents go before the capacity is looked at, so a false result leaves no entries.
// parts_, loaded_ and the paths are not touched.
bool CSymbolFile::Allocate(int capacity) {
  header_.fill(0);
  default_record_ = {};
  has_default_record_ = false;
  text_records_.clear();
  other_records_.clear();
  entries_.clear();
  entry_count_ = 0;
  if (capacity < 0) return false;
  try {
    entries_.assign(static_cast<std::size_t>(capacity), SymbolEntry{});
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// New entries are zero-filled. When memory runs out the old array and count stay as they were; a
// smaller capacity also cuts the count down to it.
bool CSymbolFile::Grow(int capacity) {
  if (capacity < 0) return false;
  try {
    entries_.resize(static_cast<std::size_t>(capacity));
  } catch (const std::bad_alloc&) {
    return false;
  }
  entry_count_ = std::min(entry_count_, capacity);
  return true;
}

void CSymbolFile::Free() {
  entries_.clear();
  entries_.shrink_to_fit();
  entry_count_ = 0;
  parts_.clear();
}

int CSymbolFile::Read(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return kNotFound;
  std::string bytes;
  if (!std::filesystem::is_regular_file(path, error) || !platform::ReadWholeFile(path, &bytes))
    return kCannotOpen;
  return ReadBytes(bytes, path);
}

// A file refused for its size, kind or count leaves the earlier header and entries in place,
// though path_ and symbol_path_ are already the new ones.
int CSymbolFile::ReadBytes(const std::string& bytes, const std::filesystem::path& path) {
  path_ = path;
  symbol_path_ = platform::AppProfile().GetString("MDL", "SymbolPath", "");
  if (bytes.size() < static_cast<std::size_t>(kSymbolHeaderSize)) return kBadKind;
  std::array<std::uint8_t, kSymbolHeaderSize> header;
  std::memcpy(header.data(), bytes.data(), kSymbolHeaderSize);
  const int kind = HeaderInt16(header.data(), 0);
  if (kind != -2 && kind != -3) return kBadKind;
  const std::int32_t count = HeaderInt32(header.data(), kind == -2 ? 4 : 32);
  // The entries must lie in the file; a missing end entry is made up.
  if (count < 0 || !Inside(bytes, kSymbolHeaderSize, static_cast<std::int64_t>(count) * kSymbolEntrySize))
    return kDamaged;
  // The extra entry is for the end mark. Allocate zeroes header_, so the checked header can be
  // stored only after it.
  if (!Allocate(count + 1)) return kNoMemory;
  header_ = header;
  const std::int64_t available =
      (static_cast<std::int64_t>(bytes.size()) - kSymbolHeaderSize) / kSymbolEntrySize;
  // With a count of 3, a file of 320 bytes holds four entries and all four are copied; one of 304
  // bytes holds three, and entry 3 is then marked as the end below.
  const std::int64_t copied = std::min<std::int64_t>(available, count + 1);
  std::memcpy(entries_.data(), bytes.data() + kSymbolHeaderSize,
              static_cast<std::size_t>(copied) * kSymbolEntrySize);
  if (copied < count + 1) entries_[count].bytes[0] = kSymbolEnd;

  // Allocate leaves the parts of an earlier read alone, so they are cleared here, for kind -2 as
  // well.
  parts_.clear();
  if (kind == -3) {
    ReadParts(bytes);
    ReadAttributeRecords(bytes);
  }
  entry_count_ = count;
  loaded_ = true;
  return kOk;
}

// Tries the stored path, then the model's own folder, then the SymbolPath folder in both forms;
// all but the first need a part name. On false `part` has no entries, though its header may be
// filled.
bool CSymbolFile::LoadPart(const std::string& stored_path, SymbolPart* part) const {
  std::optional<std::filesystem::path> file = document::FindStoredFile(stored_path);
  const std::string file_name = platform::Cp932ToUtf8(part->name) + ".SYM";
  if (!file && !part->name.empty()) file = ExistingLocal(path_.parent_path() / file_name);
  if (!file && !part->name.empty() && !symbol_path_.empty()) {
    // The setting names a folder, in the stored or the local form.
    std::string folder = symbol_path_;
    if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
    file = document::FindStoredFile(folder + part->name + ".SYM");
    if (!file) file = ExistingLocal(std::filesystem::path(platform::Cp932ToUtf8(symbol_path_)) / file_name);
  }
  if (!file) return false;
  std::string bytes;
  if (!platform::ReadWholeFile(*file, &bytes) || bytes.size() < static_cast<std::size_t>(kSymbolHeaderSize))
    return false;
  std::memcpy(part->header.data(), bytes.data(), kSymbolHeaderSize);
  const std::int32_t count = HeaderInt32(part->header.data(), 4);
  if (count < 0 ||
      !Inside(bytes, kSymbolHeaderSize, static_cast<std::int64_t>(count) * kSymbolEntrySize))
    return false;
  try {
    // Ten zero-filled entries beyond the count leave room for the end mark: a count of 3 gives 13
    // entries, and index 3 becomes the end.
    part->entries.assign(static_cast<std::size_t>(count) + 10, SymbolEntry{});
  } catch (const std::bad_alloc&) {
    return false;
  }
  std::memcpy(part->entries.data(), bytes.data() + kSymbolHeaderSize,
              static_cast<std::size_t>(count) * kSymbolEntrySize);
  part->entries[count].bytes[0] = kSymbolEnd;
  part->entry_count = count;
  return true;
}

// Header fields 8 and 36 give the list's offset and length. An item is a 16-byte head (100 at 0,
// path length in 16-byte units at 2, name at 8) and then the path; a head with another tag ends
// the list.
void CSymbolFile::ReadParts(const std::string& bytes) {
  const std::int32_t offset = HeaderInt32(header_.data(), 8);
  const int items = LoadLe<std::uint16_t>(header_.data() + 36);
  if (offset == 0 || items == 0) return;
  std::int64_t at = offset;
  for (int i = 0; i < items; ++i) {
    if (!Inside(bytes, at, 16)) break;
    const std::uint8_t* head = At(bytes, static_cast<std::size_t>(at));
    if (LoadLe<std::uint16_t>(head) != 100) break;
    const std::int64_t path_bytes = static_cast<std::int64_t>(LoadLe<std::uint16_t>(head + 2)) * 16;
    at += 16;
    // An item without a path adds nothing to parts_.
    if (path_bytes <= 0) continue;
    SymbolPart part;
    part.name = FieldText(head + 8, 8);
    // A path that runs past its 260 bytes or past the file is cut.
    const std::int64_t readable =
        std::min<std::int64_t>(path_bytes, static_cast<std::int64_t>(bytes.size()) - std::min<std::int64_t>(at, bytes.size()));
    std::string stored = FieldText(At(bytes, static_cast<std::size_t>(std::min<std::int64_t>(at, bytes.size()))),
                                   static_cast<std::size_t>(std::max<std::int64_t>(readable, 0)));
    if (stored.size() > kSymbolMaxPathBytes - 1) stored.resize(kSymbolMaxPathBytes - 1);
    at += path_bytes;
    // A part whose file is not found is still added, without entries, so the parts after it keep
    // their positions.
    LoadPart(stored, &part);
    parts_.push_back(std::move(part));
  }
}

// Header fields 16 and 40 give the list's offset and length. A record is a 16-byte head and n
// units of 16 bytes, so n = 6 takes 112 bytes.
void CSymbolFile::ReadAttributeRecords(const std::string& bytes) {
  const std::int32_t offset = HeaderInt32(header_.data(), 16);
  const int records = LoadLe<std::uint16_t>(header_.data() + 40);
  if (offset == 0 || records == 0) return;
  text_records_.clear();
  other_records_.clear();
  std::int64_t at = offset;
  for (int i = 0; i < records; ++i) {
    if (!Inside(bytes, at, 16)) break;
    const std::uint8_t* head = At(bytes, static_cast<std::size_t>(at));
    const int n = LoadLe<std::int16_t>(head + 2);
    if (n < 0 || !Inside(bytes, at + 16, static_cast<std::int64_t>(n) * 16)) break;
    const std::uint8_t* data = head + 16;
    at += 16 + static_cast<std::int64_t>(n) * 16;
    // The last value ends at data byte 64 (offset 60 plus 4), which takes four units; shorter
    // records are stepped over.
    if (n < 4) continue;
    SymbolAttributeRecord record;
    record.kind = LoadLe<std::int16_t>(head + 8);
    record.value = LoadLe<std::int16_t>(head + 10);
    static constexpr int kValueOffsets[10] = {4, 8, 12, 20, 24, 28, 48, 52, 56, 60};
    for (int v = 0; v < 10; ++v) record.values[v] = LoadLe<float>(data + kValueOffsets[v]);
    // The first record enters neither list; it becomes the default when byte 4 of its head is 0.
    if (i == 0) {
      if (head[4] == 0) {
        default_record_ = record;
        has_default_record_ = true;
      }
      continue;
    }
    const bool text = record.kind == 16;
    if (text && n == 6) record.name = FieldText(data + 64, 20);
    std::vector<SymbolAttributeRecord>& list = text ? text_records_ : other_records_;
    if (static_cast<int>(list.size()) < kSymbolMaxAttributeRecords) list.push_back(std::move(record));
  }
}

int CSymbolFile::Write(const std::filesystem::path& path) {
  platform::AtomicFileWriter writer;
  if (!writer.Open(path)) {
    platform::UserServices().MessageBox(FileErrorText(kCannotOpenMessage, path), "",
                                        platform::kMbOk | platform::kMbIconExclamation);
    return kCannotOpen;
  }
  // Holds the count to the last slot, so entries_[count] exists unless the array is empty:
  // capacity 100 with count 150 writes 99 entries and then entry 99.
  const int count = std::clamp(entry_count_, 0, std::max(capacity() - 1, 0));
  SymbolEntry end;
  end.bytes[0] = kSymbolEnd;
  bool ok = writer.Write(header_.data(), header_.size()) &&
            writer.Write(entries_.data(), static_cast<std::size_t>(count) * kSymbolEntrySize);
  // The entry behind the count is the end entry (the array may have no room).
  ok = ok && writer.Write(count < capacity() ? entries_[count].bytes : end.bytes, kSymbolEntrySize);
  if (!ok || !writer.Commit()) {
    writer.Discard();
    platform::UserServices().MessageBox(FileErrorText(kWriteErrorMessage, path), "",
                                        platform::kMbOk | platform::kMbIconExclamation);
    return kWriteError;
  }
  loaded_ = true;
  return kOk;
}

}  // namespace fileio
