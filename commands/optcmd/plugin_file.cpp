/*
 * Decides from a plug-in file's place on disk and its bytes whether it may be used, and takes its
 * texts from the info block without loading it. CheckPluginFile resolves the path, looks at the
 * permissions of folder and file, reads the bytes through one descriptor and hands them to
 * CheckPluginBytes, which finds the exported generation symbol and copies out the block behind it.
 * A refusal comes back as a PluginCheck with no info and the reason in why.
 */
#include "commands/optcmd/plugin_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "commands/optcmd/sdk/orv_optcmd.h"
#include "platform/elf_file.h"

namespace command::optcmd {

namespace {

// The order follows the Generation values: index i belongs to value i + 1. Every name has exactly
// kSuffixLength characters.
constexpr std::string_view kSymbols[] = {"VelOptCmd120", "VelOptCmd130", "VelOptCmd200", "VelOptCmd300"};
constexpr std::size_t kSuffixLength = 12;
// Far above any command plug-in; keeps a hostile file from taking the memory.
constexpr off_t kMaxPluginBytes = off_t{256} << 20;

PluginCheck Refuse(std::string why) {
  PluginCheck check;
  check.why = std::move(why);
  return check;
}

// A zero-terminated text inside its fixed field, or nothing.
std::optional<std::string> FieldText(const char* field) {
  // The search ends with the field, so a text without a zero is refused instead of running on into
  // the next field.
  const void* zero = std::memchr(field, 0, ORV_OPTCMD_TEXT_BYTES);
  if (!zero) return std::nullopt;
  return std::string(field, static_cast<const char*>(zero));
}

bool WritableByOthers(mode_t mode) { return (mode & (S_IWGRP | S_IWOTH)) != 0; }

bool TrustedOwner(uid_t owner) { return owner == 0 || owner == ::geteuid(); }

}  // namespace

Generation GenerationOfProgId(std::string_view prog_id) {
  if (prog_id.size() < kSuffixLength) return Generation::kNone;
  // For "Foo.VelOptCmd200", 16 characters long, the suffix starts at 4 and matches index 2, which
  // gives kV200 (3).
  const std::string_view suffix = prog_id.substr(prog_id.size() - kSuffixLength);
  for (int i = 0; i < 4; ++i)
    if (suffix == kSymbols[i]) return static_cast<Generation>(i + 1);
  return Generation::kNone;
}

std::string_view GenerationSymbol(Generation generation) {
  const int i = static_cast<int>(generation);
  return i >= 1 && i <= 4 ? kSymbols[i - 1] : std::string_view{};
}

int InterfaceVersion(Generation generation) {
  static constexpr int kVersions[] = {0, 120, 130, 200, 300};
  const int i = static_cast<int>(generation);
  return i >= 0 && i <= 4 ? kVersions[i] : 0;
}

PluginCheck CheckPluginBytes(std::string_view bytes) {
  std::string why;
  const std::optional<platform::ElfSharedObject> object = platform::ReadElfSharedObject(bytes, &why);
  if (!object) return Refuse(why);
  if (object->machine != platform::HostElfMachine()) return Refuse("built for another machine");
  const platform::ElfExport* found = nullptr;
  Generation generation = Generation::kNone;
  for (const platform::ElfExport& symbol : object->exports) {
    const Generation g = GenerationOfProgId(symbol.name);
    // Only the bare symbol counts: an export that merely ends like one, such as MyVelOptCmd200, is
    // passed over.
    if (g == Generation::kNone || symbol.name.size() != kSuffixLength) continue;
    if (found) return Refuse("more than one generation symbol");
    found = &symbol;
    generation = g;
  }
  if (!found) return Refuse("no generation symbol (VelOptCmd120, VelOptCmd130, VelOptCmd200 or VelOptCmd300)");
  const std::optional<std::string_view> block = platform::ElfSymbolBytes(bytes, *found);
  // The exact size keeps the copy below inside the block; memcpy is used because bytes from a file
  // need not be aligned for the struct.
  if (!block || block->size() != sizeof(OrvOptCmdInfo)) return Refuse("damaged info block");
  OrvOptCmdInfo raw;
  std::memcpy(&raw, block->data(), sizeof raw);
  if (raw.magic != ORV_OPTCMD_INFO_MAGIC || raw.size != sizeof raw) return Refuse("damaged info block");
  PluginFileInfo info;
  info.generation = generation;
  const char* fields[] = {raw.prog_id, raw.name, raw.caption, raw.company, raw.version, raw.product};
  std::string* texts[] = {&info.prog_id, &info.name, &info.caption, &info.company, &info.version, &info.product};
  for (int i = 0; i < 6; ++i) {
    std::optional<std::string> text = FieldText(fields[i]);
    if (!text) return Refuse("unterminated text in the info block");
    *texts[i] = std::move(*text);
  }
  // Ties the block to its symbol: a block exported as VelOptCmd200 whose ProgID ends with
  // VelOptCmd300 is refused.
  if (GenerationOfProgId(info.prog_id) != generation)
    return Refuse("the ProgID does not end with the generation symbol " + std::string(found->name));
  PluginCheck check;
  check.info = std::move(info);
  return check;
}

PluginCheck CheckPluginFile(const std::string& path) {
  char resolved[PATH_MAX];
  if (path.empty() || !::realpath(path.c_str(), resolved)) return Refuse("the file does not exist");
  const std::string canonical = resolved;
  const std::string folder = canonical.substr(0, canonical.find_last_of('/') + 1);
  struct stat folder_status {};
  if (::stat(folder.empty() ? "/" : folder.c_str(), &folder_status) != 0)
    return Refuse("the folder cannot be read");
  if (WritableByOthers(folder_status.st_mode))
    return Refuse("its folder is writable by other users");
  // O_NOFOLLOW refuses a link that took the resolved file's place, and O_NONBLOCK keeps the open
  // from waiting on a pipe. The checks after it use the descriptor, so they concern the same file
  // that is read.
  const int fd = ::open(canonical.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Refuse("the file cannot be opened");
  struct stat status {};
  PluginCheck check;
  std::string bytes;
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    check = Refuse("not a regular file");
  } else if (!TrustedOwner(status.st_uid)) {
    check = Refuse("owned by another user");
  } else if (WritableByOthers(status.st_mode)) {
    check = Refuse("writable by other users");
  } else if (status.st_size > kMaxPluginBytes) {
    check = Refuse("too large");
  } else {
    bytes.resize(static_cast<std::size_t>(status.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    // When reading ends early, the buffer shrinks to what arrived, so the zeros that resize put in
    // are not checked as file content.
    bytes.resize(done);
    check = CheckPluginBytes(bytes);
    if (check.info) check.info->canonical_path = canonical;
  }
  ::close(fd);
  return check;
}

}  // namespace command::optcmd
