/*
 * Answers questions about paths, folders and volumes, and copies or moves files after asking. Name
 * lookups share one sorted folder listing, which makes their first match repeatable. Copy and move
 * run the same steps: ask, refuse a folder as target, check the source, then act. A move tries a
 * rename first and falls back on the copy routine between file systems.
 */
#include "imageeditor/common/file_utilities.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/user_services.h"
#include "ui/spin.h"

namespace imageeditor {

namespace fs = std::filesystem;

std::uint32_t GetFileNameOffset(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  // "/a/b.jpg" gives 3; a path ending in '/' gives its own length, an empty name.
  return slash == std::string_view::npos ? 0 : static_cast<std::uint32_t>(slash + 1);
}

std::uint32_t GetExtensionOffset(std::string_view path) {
  // The scan runs backwards, so a dot in a folder name is never reached: "a.b/c" stops at the '/'.
  // Testing i before lowering it lets the unsigned index end at 0 and skips an empty path.
  for (std::size_t i = path.size(); i-- > 0;) {
    if (path[i] == '/') return kNoExtension;
    if (path[i] == '.') return static_cast<std::uint32_t>(i + 1);
  }
  return kNoExtension;
}

int GetPathRootLength(std::string_view path) { return !path.empty() && path[0] == '/' ? 1 : -1; }

namespace {

bool AsciiEqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The names a folder lists, sorted (the system lists in no fixed order).
std::vector<std::string> ListedNames(const std::string& folder) {
  std::vector<std::string> names;
  // An empty folder name means the current directory. A folder that cannot be opened yields the
  // same empty list as one without files.
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// Walks the path one component at a time and appends each to the part already resolved, so later
// lookups use the real folder names. The result is written only on success. Repeated slashes
// collapse, while "." and ".." are kept as they stand.
int GetLongPathNameOf(const std::string& path, std::string* result) {
  if (GetPathRootLength(path) < 0) return 1;
  std::string built;  // without a trailing '/'
  // Starts after the root slash. The last component sets pos to size + 1, which ends the loop.
  std::size_t pos = 1;
  while (pos <= path.size()) {
    std::size_t end = path.find('/', pos);
    if (end == std::string::npos) end = path.size();
    const std::string component = path.substr(pos, end - pos);
    pos = end + 1;
    if (component.empty()) continue;
    std::string listed = component;
    struct stat st {};
    // The folder is listed only when the exact name is missing, which spares a directory read per
    // component. lstat does not follow links, so a link whose target is gone still counts as
    // existing.
    if (component != "." && component != ".." &&
        ::lstat((built + "/" + component).c_str(), &st) != 0 &&
        FindListedName(built.empty() ? "/" : built, component, &listed) != 0)
      return 1;
    built += "/" + listed;
  }
  *result = built.empty() ? "/" : built;
  return 0;
}

int GetShortPathNameOf(const std::string& path, std::string* result) {
  return GetLongPathNameOf(path, result);
}

std::string GetModuleDirPath(std::string_view name) {
  std::string folder = ui::ProgramFolder().string();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + std::string(name);
}

namespace {

// Guards the label source, which may be replaced while another thread asks for a label.
std::mutex g_label_mutex;
std::function<std::string(const std::string&)>& LabelSource() {
  static std::function<std::string(const std::string&)> source;
  return source;
}

}  // namespace

void SetVolumeLabelSource(std::function<std::string(const std::string& path)> source) {
  std::lock_guard<std::mutex> lock(g_label_mutex);
  LabelSource() = std::move(source);
}

std::string GetVolumeLabelOfPath(const std::string& path) {
  if (GetPathRootLength(path) < 0) return {};
  // The lock is held while the source runs, so a source must not call this function or
  // SetVolumeLabelSource itself: the mutex is not recursive.
  std::lock_guard<std::mutex> lock(g_label_mutex);
  return LabelSource() ? LabelSource()(path) : std::string();
}

long GetVolumeMaxComponentLength(const std::string& path) {
  if (GetPathRootLength(path) < 0) return 0;
  errno = 0;
  const long length = ::pathconf(path.c_str(), _PC_NAME_MAX);
  // pathconf returns -1 both for an error and for no fixed limit; both become 0.
  return length < 0 ? 0 : length;
}

DriveType GetPathDriveType(const std::string& path) {
  if (GetPathRootLength(path) < 0) return kDriveUnknown;
  struct statfs info {};
  // A path that does not exist ends here too, since the file system is asked about the path
  // itself.
  if (::statfs(path.c_str(), &info) != 0) return kDriveNoRoot;
  // The unsigned cast lets values with the top bit set, such as 0xFF534D42, match where f_type is
  // a signed 32-bit number.
  switch (static_cast<unsigned long>(info.f_type)) {
    case 0x6969:      // NFS
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x517B:      // SMB
    case 0x65735546:  // FUSE (network mounts mostly)
      return kDriveRemote;
    case 0x9660:      // ISO 9660
    case 0x15013346:  // UDF
      return kDriveCdRom;
    case 0x01021994:  // tmpfs
    case 0x858458F6:  // ramfs
      return kDriveRamDisk;
    case 0x4D44:      // FAT (memory cards and sticks)
    case 0x2011BAB0:  // exFAT
      return kDriveRemovable;
    default:
      // Any file system not named above counts as fixed, so a memory stick formatted with one of
      // those does too.
      return kDriveFixed;
  }
}

std::int64_t GetFileModifyTime(const std::string& path) {
  struct stat st {};
  // stat follows links, so a link reports the time of the file it points to.
  if (::stat(path.c_str(), &st) != 0) return 0;
  return static_cast<std::int64_t>(st.st_mtime);
}

std::string FormatFileTime(std::time_t time) {
  static constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm local{};
  // A time that cannot be converted falls back to zeroed fields and prints as "Jan  0, 1900 -
  // 00:00:00".
  if (!::localtime_r(&time, &local)) local = std::tm{};
  char text[64];
  // The two remainders keep the month inside the table and the year within four digits, which
  // holds the text to its fixed width.
  std::snprintf(text, sizeof text, "%s %2d, %04d - %02d:%02d:%02d", kMonths[local.tm_mon % 12],
                local.tm_mday, (local.tm_year + 1900) % 10000, local.tm_hour, local.tm_min,
                local.tm_sec);
  return text;
}

std::string NormalizeFileNameCase(std::string_view name) {
  std::string out(name);
  // One small ASCII letter anywhere leaves the whole name alone, so "PHOTO.jpg" is returned
  // unchanged.
  for (char c : name)
    if (c >= 'a' && c <= 'z') return out;
  bool first = true;
  for (char& c : out) {
    // Only the first byte is spared, whether or not it is a letter: "1ABC" becomes "1abc". Bytes
    // of multi-byte characters pass through.
    if (c >= 'A' && c <= 'Z' && !first) c = static_cast<char>(c - 'A' + 'a');
    first = false;
  }
  return out;
}

int FindListedName(const std::string& folder, const std::string& name, std::string* listed) {
  const std::vector<std::string> names = ListedNames(folder);
  // The exact pass must finish before the looser one starts. With "A.JPG" and "a.jpg" listed,
  // asking for "a.jpg" would otherwise return "A.JPG", which sorts first.
  for (const std::string& candidate : names)
    if (candidate == name) return *listed = candidate, 0;
  for (const std::string& candidate : names)
    if (AsciiEqualNoCase(candidate, name)) return *listed = candidate, 0;
  return 1;
}

int FindFirstFileName(const std::string& folder, const std::string& pattern, std::string* name) {
  const std::vector<std::string> names = ListedNames(folder);
  for (int flags : {0, FNM_CASEFOLD}) {
    for (const std::string& listed : names) {
      // FNM_PERIOD keeps "*" from returning names that start with a dot. The plain comparison in
      // the second pass finds names that contain pattern characters: "IMG[1].JPG" as a pattern
      // matches "IMG1.JPG" but not itself.
      if (::fnmatch(pattern.c_str(), listed.c_str(), flags | FNM_PERIOD) == 0 ||
          (flags != 0 && AsciiEqualNoCase(pattern, listed))) {
        *name = listed;
        return 0;
      }
    }
  }
  return 1;
}

namespace {

// Yes to replace an existing target; false when the user said no.
bool AskToReplace(const std::string& target, const std::string& question,
                  const std::string& caption) {
  std::error_code error;
  // The link itself is examined, so a target that is a dangling link still brings up the question.
  if (!fs::exists(fs::symlink_status(target, error))) return true;
  return platform::UserServices().MessageBox(question + "\n" + target, caption,
                                             platform::kMbYesNo | platform::kMbIconQuestion) ==
         platform::kIdYes;
}

// Copies the source into a file beside the target that replaces it only
// when whole.
Status CopyOver(const fs::path& source, const fs::path& target) {
  std::ifstream in(source, std::ios::binary);
  platform::AtomicFileWriter writer;
  if (!in || !writer.Open(target)) return kCopyFailed;
  std::vector<char> chunk(1 << 20);
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    // The last read usually comes up short and puts the stream in a failed state, yet its bytes
    // are valid. The count therefore decides what is written, not the stream state.
    const std::streamsize got = in.gcount();
    if (got > 0 && !writer.Write(chunk.data(), static_cast<std::size_t>(got))) return kCopyFailed;
  }
  // Reaching the end also stops the loop, so bad() picks out a real read error. The commit comes
  // last and is skipped after such an error, which leaves the old target in place.
  if (in.bad() || !writer.Commit()) return kCopyFailed;
  return kOk;
}

Status TargetReplaceable(const fs::path& target) {
  std::error_code error;
  // A missing target passes, and so does a link to a folder, because the link is not followed.
  return fs::is_directory(fs::symlink_status(target, error)) ? kCannotDelete : kOk;
}

}  // namespace

Status CopyFileWithPrompt(const std::string& source, const std::string& target,
                          const std::string& question, const std::string& caption) {
  // Asking comes first, so No returns before the source is even looked at.
  if (!AskToReplace(target, question, caption)) return kCancelled;
  if (Failed(TargetReplaceable(target))) return kCannotDelete;
  std::error_code error;
  if (!fs::is_regular_file(source, error)) return kCopyFailed;
  // equivalent compares the files and not the path texts, so two spellings or hard links of one
  // file are refused.
  if (fs::exists(target, error) && fs::equivalent(source, target, error)) return kCopyFailed;
  return CopyOver(source, target);
}

Status MoveFileWithPrompt(const std::string& source, const std::string& target,
                          const std::string& question, const std::string& caption) {
  if (!AskToReplace(target, question, caption)) return kCancelled;
  if (Failed(TargetReplaceable(target))) return kCannotDelete;
  std::error_code error;
  // Unlike the copy, a move accepts a dangling link or a folder as source, since rename acts on
  // the entry itself.
  if (!fs::exists(fs::symlink_status(source, error))) return kMoveFailed;
  // rename reports success for two hard links of one file but leaves both names, so that case is
  // refused beforehand.
  if (fs::exists(target, error) && fs::equivalent(source, target, error)) return kMoveFailed;
  if (::rename(source.c_str(), target.c_str()) == 0) return kOk;
  // errno is tested first because the file check after it may overwrite it. Only a regular file
  // can take the copy route.
  if (errno != EXDEV || !fs::is_regular_file(source, error)) return kMoveFailed;
  // Another file system: a copy renamed over the target, then the source
  // goes; a failed copy leaves both as they were.
  if (Failed(CopyOver(source, target))) return kMoveFailed;
  fs::remove(source, error);
  return kOk;
}

}  // namespace imageeditor
