/*
 * Lists, extracts and rewrites archives, reading them through libarchive one header at a time.
 * Packing loads every regular member into memory, swaps in the new file, builds the whole archive
 * as a string and only then writes it through an atomic writer; extraction streams a single member
 * through the same kind of writer. Each loop over headers holds a UTF-8 locale scope and asks
 * `EntryNames` for the name of every header, even of those it then skips, because names and sizes
 * are matched by header position. A listing is read completely when it is opened, and later
 * searches only move a cursor through it.
 */
#include "fileio/archive_library.h"

#include <archive.h>
#include <archive_entry.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <ctime>
#include <memory>

#include "fileio/archive_headers.h"
#include "fileio/cab_writer.h"
#include "fileio/lha_writer.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/user_services.h"

namespace fileio {

// A snapshot of the members plus the state of one search. `next` is the index of the first member
// not yet looked at, and `wildcard` stays empty, which matches everything, until a search sets it.
struct ArchiveListing {
  int kind = 0;
  std::vector<ArchiveMemberRecord> members;
  std::string wildcard;
  std::size_t next = 0;
};

namespace {

// The reading library converts stored names to the thread's locale; with a
// UTF-8 locale in force for the call, CP932 names (and ZIP names flagged as
// UTF-8) come out as UTF-8 whatever locale the program runs in.
class Utf8NamesScope {
 public:
  Utf8NamesScope() {
    // Created once and kept for the life of the process, since threads may still be using it.
    // `uselocale` changes the calling thread only, so a scope must end on the thread that began
    // it. If the locale cannot be created, `previous_` stays zero and the destructor has nothing
    // to restore.
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (utf8) previous_ = uselocale(utf8);
  }
  ~Utf8NamesScope() {
    if (previous_) uselocale(previous_);
  }
  Utf8NamesScope(const Utf8NamesScope&) = delete;
  Utf8NamesScope& operator=(const Utf8NamesScope&) = delete;

 private:
  locale_t previous_ = static_cast<locale_t>(0);
};

struct ReaderDeleter {
  void operator()(archive* a) const { archive_read_free(a); }
};
using Reader = std::unique_ptr<archive, ReaderDeleter>;

// A reader of one kind only: a name whose extension says LZH is read as
// LHA and nothing else.
Reader OpenReader(const std::filesystem::path& path, int kind, bool convert_names = true) {
  // Every early return below gives null and lets the smart pointer free the half-prepared reader.
  // The format and the name option have to be set before the file is opened.
  Reader reader(archive_read_new());
  if (!reader) return nullptr;
  archive* a = reader.get();
  switch (kind) {
    case kArchiveLha: archive_read_support_format_lha(a); break;
    case kArchiveZip: archive_read_support_format_zip(a); break;
    case kArchiveCab: archive_read_support_format_cab(a); break;
    default: return nullptr;
  }
  if (convert_names) archive_read_set_options(a, "hdrcharset=CP932");
  if (archive_read_open_filename(a, path.c_str(), 64 * 1024) != ARCHIVE_OK) return nullptr;
  return reader;
}

// The members' names as UTF-8, header by header. The reader converts each
// name from CP932 (a ZIP name flagged as UTF-8 from UTF-8) and gives nothing
// for a name that is no CP932, as the UTF-8 names other systems store without
// the flag; such a name is read again as stored, by a second reader that
// converts nothing, and taken as UTF-8 when it is (else as CP932 with its
// stray bytes replaced), so that the member keeps a name to be listed,
// extracted and written back under.
class EntryNames {
 public:
  // Opens nothing yet; the path is kept for the second reader, which is needed only when a name
  // fails to convert. Both readers must see the same sequence of headers, so the file must not
  // change while this object is in use.
  EntryNames(const std::filesystem::path& path, int kind) : path_(path), kind_(kind) {}
  EntryNames(const EntryNames&) = delete;
  EntryNames& operator=(const EntryNames&) = delete;

  // The name of the header the reader has just read; asked once for every
  // header, in order.
  std::string Next(archive_entry* entry) {
    // Counts every header, folders included. A caller that skipped a header without asking for its
    // name would make `Stored` return the name of an earlier one.
    const std::size_t index = index_++;
    if (const char* utf8 = archive_entry_pathname_utf8(entry)) return utf8;
    if (const char* raw = archive_entry_pathname(entry)) return platform::Cp932ToUtf8(raw);
    const std::string stored = Stored(index);
    return platform::IsUtf8(stored) ? stored : platform::Cp932ToUtf8(stored);
  }

 private:
  // The stored bytes of the name of header `index` (empty when the second
  // reader cannot reach it).
  std::string Stored(std::size_t index) {
    // The second reader is opened at most once. After a failed open or a failed read,
    // `stored_next_` is above zero, so later calls return an empty name at once instead of reading
    // the archive from the start again.
    if (!stored_ && stored_next_ == 0) stored_ = OpenReader(path_, kind_, /*convert_names=*/false);
    archive_entry* entry = nullptr;
    while (stored_ && stored_next_ <= index) {
      const int r = archive_read_next_header(stored_.get(), &entry);
      if (r < ARCHIVE_WARN || r == ARCHIVE_EOF) {
        stored_.reset();
        break;
      }
      // `stored_next_` is the number of headers this reader has passed. If header 2 is the first
      // name needed, headers 0 and 1 are read and dropped, header 2 is returned and the count
      // stands at 3.
      if (stored_next_++ < index) continue;
      // The pointer belongs to the entry and is good only until the next header is read, so the
      // name is returned as a copy.
      const char* raw = archive_entry_pathname(entry);
      return raw ? raw : std::string();
    }
    stored_next_ = std::max(stored_next_, index + 1);
    return {};
  }

  std::filesystem::path path_;
  int kind_;
  std::size_t index_ = 0;
  Reader stored_;
  std::size_t stored_next_ = 0;
};

// Replacing single bytes is correct for UTF-8, where '/' never occurs inside a multibyte
// character.
std::string ToStoredSeparators(std::string name) {
  for (char& c : name)
    if (c == '/') c = '\\';
  return name;
}

// Packs local time into the two MS-DOS words: 2024-03-15 13:45:30 gives the date (44 << 9) | (3 <<
// 5) | 15 = 0x586F and the time (13 << 11) | (45 << 5) | 15 = 0x6DAF. Seconds are stored halved,
// so an odd second is lost.
void DosDateTime(std::time_t when, std::uint16_t* date, std::uint16_t* time) {
  std::tm local{};
  // `tm_year` counts from 1900, so 80 is 1980, the first year the format can hold. Earlier times,
  // and times that cannot be converted, become that first day.
  if (!localtime_r(&when, &local) || local.tm_year < 80) {
    *date = (0 << 9) | (1 << 5) | 1;  // 1980-01-01
    *time = 0;
    return;
  }
  *date = static_cast<std::uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) |
                                     local.tm_mday);
  *time = static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) |
                                     (local.tm_sec / 2));
}

// Folds ASCII letters only, whatever the locale, and so leaves the bytes of multibyte UTF-8
// characters alone.
char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// DOS-style wildcard over a file name: '*' any run, '?' one byte; "*.*"
// matches every name, also one without a dot.
bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  if (pattern.empty() || pattern == "*" || pattern == "*.*") return true;
  // `star` is the last '*' met and `mark` the place in the name where its run currently ends. On a
  // mismatch the run grows by one byte and matching resumes after the star. For "*.txt" and
  // "a.b.txt", the first '.' matches but 'b' is not 't', so the run grows until it covers "a.b"
  // and the rest fits.
  std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || FoldAscii(pattern[p]) == FoldAscii(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// Takes the `errno` of a failed write, so it must be called before anything else can change that
// value. An exhausted quota counts as a full disk.
int WriteErrorCode(int error_number) {
  return error_number == ENOSPC || error_number == EDQUOT ? kArchiveDiskFull : kArchiveWriteError;
}

// Reads the data of the current member into `sink` (which gives 0 or an
// error), never beyond the member's stated size.
template <typename Sink>
int ReadMemberData(archive* reader, archive_entry* entry, Sink sink) {
  const bool size_known = archive_entry_size_is_set(entry);
  const std::uint64_t stated = size_known ? static_cast<std::uint64_t>(archive_entry_size(entry)) : 0;
  std::uint64_t read = 0;
  char buffer[64 * 1024];
  for (;;) {
    const la_ssize_t got = archive_read_data(reader, buffer, sizeof buffer);
    if (got < 0) return kArchiveReadError;
    if (got == 0) break;
    // Checked before the block is handed on, so the sink never receives a byte beyond the stated
    // size. With 100000 stated, blocks of 65536 and 34464 bytes pass and one more byte is an
    // error.
    if (size_known && read + static_cast<std::uint64_t>(got) > stated) return kArchiveReadError;
    if (int result = sink(buffer, static_cast<std::size_t>(got)); result != kArchiveOk) return result;
    read += static_cast<std::uint64_t>(got);
  }
  // Data that ends early is reported separately from a read error. When the header states no size,
  // whatever length arrives is accepted.
  return size_known && read != stated ? kArchiveDataMissing : kArchiveOk;
}

// Reads every regular member of an existing archive, for rewriting it.
struct StoredMember {
  std::string name;  // UTF-8, '/' between folders
  std::string data;
  std::time_t mtime = 0;
};

// Appends to `out` as it goes, so after an error it may hold some of the members and must not be
// used to rewrite the archive.
int ReadAllMembers(const std::filesystem::path& path, int kind, std::vector<StoredMember>* out) {
  Utf8NamesScope names;
  Reader reader = OpenReader(path, kind);
  if (!reader) return kArchiveNotAnArchive;
  EntryNames entry_names(path, kind);
  archive_entry* entry = nullptr;
  for (;;) {
    const int r = archive_read_next_header(reader.get(), &entry);
    if (r == ARCHIVE_EOF) return kArchiveOk;
    if (r < ARCHIVE_WARN) return kArchiveBadHeader;
    // Asked before the type check, so that folders are counted too and the names stay in step with
    // the headers.
    std::string name = entry_names.Next(entry);
    if (archive_entry_filetype(entry) != AE_IFREG) continue;
    StoredMember member;
    member.name = std::move(name);
    member.mtime = archive_entry_mtime(entry);
    const int result = ReadMemberData(reader.get(), entry, [&](const char* data, std::size_t size) {
      member.data.append(data, size);
      return kArchiveOk;
    });
    if (result != kArchiveOk) return result;
    out->push_back(std::move(member));
  }
}

// The date fills the upper half, so later times give larger numbers: the words 0x586F and 0x6DAF
// become 0x586F6DAF.
std::uint32_t DosStamp(std::time_t when) {
  std::uint16_t date = 0, time = 0;
  DosDateTime(when, &date, &time);
  return (std::uint32_t{date} << 16) | time;
}

int BuildLha(const std::vector<StoredMember>& members, std::string* out) {
  for (const StoredMember& member : members) {
    LhaMember lha;
    lha.name_cp932 = platform::Utf8ToCp932(ToStoredSeparators(member.name));
    lha.data = member.data;
    lha.dos_time = DosStamp(member.mtime);
    // The limit is on the converted bytes, so the length can be tested only after the conversion
    // to CP932. One name that is too long fails the whole build.
    if (lha.name_cp932.size() > kLhaMaxNameBytes) return kArchivePathTooLong;
    if (!AppendLhaMember(out, lha)) return kArchiveBadCommand;
  }
  FinishLhaArchive(out);
  return kArchiveOk;
}

// Write callback for libarchive: `client` is the string given to `archive_write_open2`. Returning
// the full length reports that the whole block was taken; a smaller count would say that some of
// it was left.
la_ssize_t AppendToString(archive*, void* client, const void* buffer, size_t length) {
  static_cast<std::string*>(client)->append(static_cast<const char*>(buffer), length);
  return static_cast<la_ssize_t>(length);
}

int BuildZip(const std::vector<StoredMember>& members, std::string* out) {
  // Declared before the writer, and so destroyed after it: the UTF-8 locale is in force for as
  // long as the writer exists, which the name conversion to CP932 relies on.
  Utf8NamesScope names;
  struct WriterDeleter {
    void operator()(archive* a) const { archive_write_free(a); }
  };
  std::unique_ptr<archive, WriterDeleter> writer(archive_write_new());
  archive* a = writer.get();
  // The format and options must be set before the open call. A last block of 1 byte turns off
  // padding, so the string ends where the ZIP ends. A failure of any of these steps is reported as
  // lack of memory.
  if (!a || archive_write_set_format_zip(a) != ARCHIVE_OK ||
      archive_write_set_options(a, "hdrcharset=CP932") != ARCHIVE_OK ||
      archive_write_set_bytes_in_last_block(a, 1) != ARCHIVE_OK ||
      archive_write_open2(a, out, nullptr, AppendToString, nullptr, nullptr) != ARCHIVE_OK)
    return kArchiveNoMemory;
  for (const StoredMember& member : members) {
    std::unique_ptr<archive_entry, void (*)(archive_entry*)> entry(archive_entry_new(),
                                                                   archive_entry_free);
    archive_entry_set_pathname_utf8(entry.get(), member.name.c_str());
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0644);
    // The size goes into the header before the data is written, so it must equal the number of
    // bytes passed to `archive_write_data` below.
    archive_entry_set_size(entry.get(), static_cast<la_int64_t>(member.data.size()));
    archive_entry_set_mtime(entry.get(), member.mtime, 0);
    if (archive_write_header(a, entry.get()) < ARCHIVE_WARN) return kArchiveBadCommand;
    if (!member.data.empty() &&
        archive_write_data(a, member.data.data(), member.data.size()) !=
            static_cast<la_ssize_t>(member.data.size()))
      return kArchiveWriteError;
  }
  // Closing writes the central directory, without which the ZIP is incomplete. It is done here
  // explicitly because the deleter could not report a failure.
  if (archive_write_close(a) != ARCHIVE_OK) return kArchiveWriteError;
  return kArchiveOk;
}

// Unlike `BuildLha`, this passes the names on as UTF-8 and the times as `time_t`; only the
// separators are changed here.
int BuildCab(const std::vector<StoredMember>& members, std::string* out) {
  std::vector<CabMember> cab;
  for (const StoredMember& member : members)
    cab.push_back({ToStoredSeparators(member.name), member.data, member.mtime});
  return WriteCabArchive(cab, out) ? kArchiveOk : kArchiveWriteError;
}

struct ErrorEntry {
  int code;
  int message;
};
// The codes have gaps and the distance to the message number varies, so each pair is written out:
// 0x8005 goes with 40380, but 0x8014, 15 higher, with 40389. A new result code needs a row here,
// or it shows the general message.
constexpr ErrorEntry kErrorMessages[] = {
    {0x8005, 40380}, {0x8006, 40381}, {0x800E, 40384}, {0x800F, 40385}, {0x8010, 40386},
    {0x8012, 40387}, {0x8013, 40388}, {0x8014, 40389}, {0x8016, 40390}, {0x8017, 40391},
    {0x8018, 40392}, {0x8019, 40393}, {0x801A, 40394}, {0x801B, 40395}, {0x801C, 40396},
    {0x801D, 40397}, {0x801E, 40398}, {0x8020, 40400}, {0x8021, 40401}, {0x8022, 40402},
    {0x8023, 40403}, {0x8024, 40404}, {0x8025, 40405}, {0x8026, 40406}, {0x8027, 40407},
    {0x8028, 40408}, {0x8029, 40409}, {0x802A, 40410}, {0x802B, 40411}, {0x802C, 40412},
    {0x802D, 40413}, {0x802E, 40414}, {0x802F, 40415}, {0x8030, 40416}, {0x8031, 40417},
    {0x8032, 40418}, {0x8033, 40419},
};
// Used for every code without a row. That includes 0, so a result should be shown only after a
// failure.
constexpr int kUnexpectedErrorMessage = 51383;

}  // namespace

int ArchiveKindFromPath(const std::filesystem::path& archive, int fallback) {
  // Only the last extension counts: "a.lzh.zip" is a ZIP, while "a.zip.bak" gives the fallback. So
  // does a file named just ".zip", which has no extension for `std::filesystem`.
  std::string ext = archive.extension().string();
  for (char& c : ext) c = FoldAscii(c);
  if (ext.find("lzh") != std::string::npos) return kArchiveLha;
  if (ext.find("zip") != std::string::npos) return kArchiveZip;
  if (ext.find("cab") != std::string::npos) return kArchiveCab;
  return fallback;
}

std::string_view ArchiveErrorMessage(int code) {
  for (const ErrorEntry& entry : kErrorMessages)
    if (entry.code == code) return platform::MessageText(entry.message);
  return platform::MessageText(kUnexpectedErrorMessage);
}

void ShowArchiveError(int code) {
  platform::UserServices().MessageBox(ArchiveErrorMessage(code), {}, platform::kMbOk);
}

std::optional<std::string> SafeArchiveMemberName(std::string_view utf8_path) {
  // Both separators count, whichever system wrote the archive: "docs/sub\a.txt" gives "a.txt". A
  // path ending in a separator leaves an empty name and is refused below.
  const std::size_t cut = utf8_path.find_last_of("/\\");
  const std::string_view name = cut == std::string_view::npos ? utf8_path : utf8_path.substr(cut + 1);
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  // The byte must be unsigned: where plain `char` is signed, the bytes of non-ASCII characters
  // would be negative and fail the test against 0x20.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F) return std::nullopt;
  return std::string(name);
}

int PackArchiveFile(const std::filesystem::path& file, const std::filesystem::path& archive_path,
                    int kind) {
  if (kind != kArchiveLha && kind != kArchiveZip && kind != kArchiveCab) return kArchiveBadCommand;
  StoredMember added;
  added.name = file.filename().string();
  if (added.name.empty()) return kArchiveBadCommand;
  struct stat info{};
  // `stat` follows links, so a link to a regular file is packed with the contents and time of its
  // target, under the name of the link.
  if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return kArchiveFileNotFound;
  if (!platform::ReadWholeFile(file, &added.data)) return kArchiveReadError;
  added.mtime = info.st_mtime;

  std::vector<StoredMember> members;
  std::error_code error;
  if (std::filesystem::exists(archive_path, error)) {
    if (int result = ReadAllMembers(archive_path, kind, &members); result != kArchiveOk)
      return result;
  }
  // The whole stored path is compared, so packing "a.txt" leaves a member "sub\a.txt" in place.
  // This must run before the move below, because the lambda still reads `added.name`. A replaced
  // member therefore ends up last in the archive.
  std::erase_if(members, [&](const StoredMember& m) {
    return platform::EqualsPathNoCase(ToStoredSeparators(m.name), added.name);
  });
  members.push_back(std::move(added));

  std::string bytes;
  // The complete archive is built in memory before the target is opened, so a failed build has not
  // touched the disk.
  int result = kind == kArchiveLha   ? BuildLha(members, &bytes)
               : kind == kArchiveZip ? BuildZip(members, &bytes)
                                     : BuildCab(members, &bytes);
  if (result != kArchiveOk) return result;
  platform::AtomicFileWriter writer;
  if (!writer.Open(archive_path)) return kArchiveCannotMakeWorkFile;
  if (!writer.Write(bytes)) return WriteErrorCode(errno);
  if (!writer.Commit()) return errno == ENOSPC ? kArchiveDiskFull : kArchiveWriteBackFailed;
  return kArchiveOk;
}

int UnpackArchiveMember(const std::filesystem::path& archive_path,
                        const std::filesystem::path& folder, std::string_view member, int kind) {
  if (kind != kArchiveLha && kind != kArchiveZip && kind != kArchiveCab) return kArchiveBadCommand;
  // The request is cut down by the same function as the stored names, so "docs/a.txt" and "a.txt"
  // ask for the same member and folders play no part in the match.
  const std::optional<std::string> wanted = SafeArchiveMemberName(member);
  if (!wanted) return kArchiveFileNotFound;
  Utf8NamesScope names;
  Reader reader = OpenReader(archive_path, kind);
  if (!reader) return kArchiveCannotOpen;
  EntryNames entry_names(archive_path, kind);
  archive_entry* entry = nullptr;
  for (;;) {
    const int r = archive_read_next_header(reader.get(), &entry);
    if (r == ARCHIVE_EOF) return kArchiveFileNotFound;
    if (r < ARCHIVE_WARN) return kArchiveBadHeader;
    const std::string path_name = entry_names.Next(entry);
    if (archive_entry_filetype(entry) != AE_IFREG) continue;
    const std::optional<std::string> name = SafeArchiveMemberName(path_name);
    if (!name || !platform::EqualsPathNoCase(*name, *wanted)) continue;

    platform::AtomicFileWriter writer;
    // The file takes the archive's spelling of the name, not the caller's: asking for "README.TXT"
    // when "docs/readme.txt" is stored writes "readme.txt" directly into `folder`.
    if (!writer.Open(folder / *name, nullptr, platform::TargetLinks::kReplace))
      return kArchiveCannotMakeWorkFile;
    // Damaged data or a failed check leaves nothing behind: the writer
    // drops its temporary file.
    const int result = ReadMemberData(reader.get(), entry, [&](const char* data, std::size_t size) {
      return writer.Write(data, size) ? kArchiveOk : WriteErrorCode(errno);
    });
    if (result != kArchiveOk) return result;
    // Reached only when all the data was read without an error and its length agreed with any
    // stated size.
    if (!writer.Commit()) return errno == ENOSPC ? kArchiveDiskFull : kArchiveWriteError;
    return kArchiveOk;
  }
}

ArchiveHandle OpenArchiveHandle(const std::filesystem::path& archive_path, int kind) {
  std::string bytes;
  // Only these two kinds have a size scanner that needs the raw bytes; for CAB the compressed
  // sizes stay absent.
  if (kind == kArchiveLha || kind == kArchiveZip) {
    if (!platform::ReadWholeFile(archive_path, &bytes)) return nullptr;
  }
  Utf8NamesScope names;
  Reader reader = OpenReader(archive_path, kind);
  if (!reader) return nullptr;
  const std::vector<std::optional<std::uint64_t>> packed =
      kind == kArchiveLha   ? LhaCompressedSizes(bytes)
      : kind == kArchiveZip ? ZipCompressedSizes(bytes)
                            : std::vector<std::optional<std::uint64_t>>{};
  auto listing = std::make_unique<ArchiveListing>();
  listing->kind = kind;
  EntryNames entry_names(archive_path, kind);
  archive_entry* entry = nullptr;
  // `index` counts folders too, since the loop header advances it even on `continue`, and the size
  // lists include them. With a folder first and a file second, the file takes `packed[1]`.
  for (std::size_t index = 0;; ++index) {
    const int r = archive_read_next_header(reader.get(), &entry);
    if (r < ARCHIVE_WARN || r == ARCHIVE_EOF) break;  // a damaged tail ends the list
    std::string path_name = entry_names.Next(entry);
    if (archive_entry_filetype(entry) != AE_IFREG) continue;
    ArchiveMemberRecord record;
    record.original_size =
        archive_entry_size_is_set(entry) ? static_cast<std::uint64_t>(archive_entry_size(entry)) : 0;
    // The size list may be shorter than the member list, as it stops at the first header it cannot
    // follow; members past its end keep an absent size.
    if (index < packed.size()) record.compressed_size = packed[index];
    DosDateTime(archive_entry_mtime(entry), &record.dos_date, &record.dos_time);
    record.path_name = ToStoredSeparators(std::move(path_name));
    listing->members.push_back(std::move(record));
  }
  // Ownership passes to the caller, who must give the handle to `CloseArchiveHandle`. The listing
  // holds its own copy of everything, so the archive file is no longer needed.
  return listing.release();
}

int FindFirstArchiveMember(ArchiveHandle handle, std::string_view wildcard,
                           ArchiveMemberRecord* record, int kind) {
  if (!handle) return -1;
  // The pattern is copied because later calls still need it when the caller's view may be gone.
  // Resetting `next` lets one handle be searched again from the start.
  handle->wildcard = std::string(wildcard);
  handle->next = 0;
  return FindNextArchiveMember(handle, record, kind);
}

int FindNextArchiveMember(ArchiveHandle handle, ArchiveMemberRecord* record, int kind) {
  if (!handle) return -1;
  while (handle->next < handle->members.size()) {
    // The cursor moves on before the match is tested, so the next call resumes after this member
    // whether it matched or not.
    const ArchiveMemberRecord& member = handle->members[handle->next++];
    const std::size_t cut = member.path_name.find_last_of('\\');
    const std::string_view name = cut == std::string::npos
                                      ? std::string_view(member.path_name)
                                      : std::string_view(member.path_name).substr(cut + 1);
    // Only the part after the last '\' is matched, so "*.txt" also finds "sub\a.txt". When nothing
    // matches, `record` is left as it was.
    if (!MatchesWildcard(handle->wildcard, name)) continue;
    *record = member;
    return 0;
  }
  return -1;
}

// A null handle is accepted, as deleting null does nothing. The handle must not be used or closed
// again afterwards.
void CloseArchiveHandle(ArchiveHandle handle, int kind) { delete handle; }

ArchiveLibraryProbe& DefaultArchiveLibraryProbe() {
  // Made on the first call and shared by all callers, who must not delete it.
  static ArchiveLibraryProbe probe;
  return probe;
}

std::optional<std::filesystem::path> ArchiveWorkFolder(
    const std::filesystem::path& temporary_folder, std::string_view name) {
  const std::filesystem::path folder = temporary_folder / std::string(name);
  ::mkdir(folder.c_str(), 0700);
  // The result of `mkdir` is not needed, since the folder may be left from an earlier run; what is
  // there now decides. `lstat` does not follow links, so a link to a folder is refused. The mask
  // 077 covers all rights of group and others: 0700 passes, while 0755 leaves 055 and is refused.
  struct stat info{};
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
      info.st_uid != ::getuid() || (info.st_mode & 077) != 0)
    return std::nullopt;
  return folder;
}

}  // namespace fileio
