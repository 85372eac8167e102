// The archive layer: packing files into LHA, ZIP and CAB archives, listing
// their members and extracting one member into a folder.
//
// Every operation is a plain call: no command line is built and no program
// is started, so a name taken from an archive or typed by the user can never
// change what is done. Results are 0 or one of the archive error codes
// below; ShowArchiveError turns a code into its message.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fileio {

// Archive kinds, numbered as everywhere in the program.
enum ArchiveKind : int { kArchiveLha = 1, kArchiveZip = 2, kArchiveCab = 3 };

// The kind an archive name asks for: its lower-cased extension containing
// "lzh" gives LHA, "zip" ZIP, "cab" CAB; any other name gives `fallback`.
int ArchiveKindFromPath(const std::filesystem::path& archive, int fallback);

// Results of the layer (0 is success).
enum ArchiveError : int {
  kArchiveOk = 0,
  kArchiveDiskFull = 0x8005,
  kArchiveBadHuffman = 0x8014,
  kArchiveBadHeader = 0x8017,
  kArchiveCannotOpen = 0x8018,
  kArchiveReadError = 0x801A,
  kArchiveNotAnArchive = 0x801B,
  kArchiveBadCommand = 0x801C,
  kArchiveNoMemory = 0x801D,
  kArchiveCannotMakeWorkFile = 0x8025,
  kArchivePathTooLong = 0x8026,
  kArchiveWriteBackFailed = 0x802C,
  kArchiveDataMissing = 0x802D,
  kArchiveAccessDenied = 0x8030,
  kArchiveFileNotFound = 0x8031,
  kArchiveWriteError = 0x8013,
};

// The message of an archive result: the table's text for 0x8005-0x8033,
// "予期しないエラーです" for any other code (-1 included).
std::string_view ArchiveErrorMessage(int code);
// Shows that message in a message box with an OK button.
void ShowArchiveError(int code);

// One member as a listing gives it.
struct ArchiveMemberRecord {
  std::uint64_t original_size = 0;
  // Absent where the format does not give it per member (CAB members share
  // compressed folders).
  std::optional<std::uint64_t> compressed_size;
  std::uint16_t dos_date = 0;  // MS-DOS date and time of the member
  std::uint16_t dos_time = 0;
  std::string path_name;  // the stored path, UTF-8, folders separated by '\'
};

// The file name a stored member path extracts to: the part after the last
// '/' or '\' of the UTF-8 name (CP932 names are decoded first, so a trail
// byte 0x5C is no separator). Nothing for an empty name, ".", "..", or a
// name with NUL or another control character.
std::optional<std::string> SafeArchiveMemberName(std::string_view utf8_path);

// Packs `file` into `archive` under its file name, adding the member or
// replacing one of the same name (compared without regard to case). The
// archive is written beside and renamed over the old one, so a failed pack
// leaves it as it was. Kinds other than 1-3 give kArchiveBadCommand.
int PackArchiveFile(const std::filesystem::path& file, const std::filesystem::path& archive,
                    int kind);

// Extracts the first regular member whose file name (SafeArchiveMemberName)
// equals `member` without regard to case into `folder`, without its stored
// folders. A member that fails its check is not written; nothing beyond the
// member's stated size is ever written.
int UnpackArchiveMember(const std::filesystem::path& archive, const std::filesystem::path& folder,
                        std::string_view member, int kind);

// Listing: open gives a handle (null when the archive cannot be read as
// the kind); find first and find next give 0 and fill the record while
// members remain, then -1.
struct ArchiveListing;
using ArchiveHandle = ArchiveListing*;
ArchiveHandle OpenArchiveHandle(const std::filesystem::path& archive, int kind);
int FindFirstArchiveMember(ArchiveHandle handle, std::string_view wildcard,
                           ArchiveMemberRecord* record, int kind);
int FindNextArchiveMember(ArchiveHandle handle, ArchiveMemberRecord* record, int kind);
void CloseArchiveHandle(ArchiveHandle handle, int kind);

// Which kinds the program can pack and list. The program's own layer can do
// every kind; tests put in a probe that lacks some, as a machine without
// an archive library did.
class ArchiveLibraryProbe {
 public:
  virtual ~ArchiveLibraryProbe() = default;
  virtual bool CanPack(int kind) const { return kind >= kArchiveLha && kind <= kArchiveCab; }
  virtual bool CanUnpack(int kind) const { return kind >= kArchiveLha && kind <= kArchiveCab; }
};
ArchiveLibraryProbe& DefaultArchiveLibraryProbe();

// A work folder ("TmpComp", "TmpExtra") in `temporary_folder`, made with
// mode 0700. Nothing when it cannot be made, or when the name is taken by a
// link, by something other than a folder, or by a folder of another user or
// open to others.
std::optional<std::filesystem::path> ArchiveWorkFolder(
    const std::filesystem::path& temporary_folder, std::string_view name);

}  // namespace fileio
