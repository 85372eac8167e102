/*
 * Keeps one settings key per ProgID below the registry's own key, with the path, texts and
 * generation of the checked file. Nothing is stored before CheckPluginFile has passed the file.
 * Lookups read the store afresh: Find reads one entry, All calls it for each subkey, and searches
 * by file walk All and compare canonical paths. The application's OptionCommandRecord is a
 * separate copy, which the last two functions fill or clear.
 */
#include "commands/optcmd/plugin_registry.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace command::optcmd {

namespace {

// ProgIDs become key names: no separators or control characters.
bool UsableProgId(std::string_view prog_id) {
  // A ProgID longer than a record's text would be cut there and no longer find its entry here.
  if (prog_id.empty() || prog_id.size() > OptionCommandRecord::kMaxTextBytes) return false;
  for (const char c : prog_id)
    if (c == '\\' || c == '/' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

// A path that does not resolve is returned as given, so the entry of a deleted file can still be
// found by its recorded path.
std::string Canonical(const std::string& path) {
  char resolved[PATH_MAX];
  return !path.empty() && ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// At most the record's bytes, never ending inside a UTF-8 character.
std::string Cut(std::string_view text) {
  // Steps back while the first byte left out is a continuation byte. If the limit falls after the
  // second byte of a three-byte character, end moves back by two and the whole character is
  // dropped.
  std::size_t end = std::min(text.size(), OptionCommandRecord::kMaxTextBytes);
  while (end > 0 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end));
}

struct Field {
  const char* name;
  std::string PluginFileInfo::*member;
};
// Both RegisterControlServer and Find walk this table, so one row is enough to store a field and
// read it back. The ProgID is missing because it is the key's name.
constexpr Field kFields[] = {
    {"Path", &PluginFileInfo::canonical_path}, {"Name", &PluginFileInfo::name},
    {"Caption", &PluginFileInfo::caption},     {"Company", &PluginFileInfo::company},
    {"Version", &PluginFileInfo::version},     {"Product", &PluginFileInfo::product},
};

}  // namespace

std::string PluginRegistry::EntryKey(std::string_view prog_id) const {
  return key_ + "\\" + std::string(prog_id);
}

int PluginRegistry::RegisterControlServer(const std::string& file, int register_it, std::string* why) {
  if (!register_it) {
    const std::string canonical = Canonical(file);
    bool removed = false;
    // All returns a list of its own, so entries can be deleted during the walk. Every ProgID
    // recorded for the file goes.
    for (const RegisteredPlugin& plugin : All())
      if (plugin.info.canonical_path == canonical) removed |= store_.DeleteKeyTree(EntryKey(plugin.prog_id));
    if (!removed && why) *why = "not registered";
    return removed ? 1 : 0;
  }
  const PluginCheck check = CheckPluginFile(file);
  if (!check) {
    if (why) *why = check.why;
    return 0;
  }
  if (!UsableProgId(check.info->prog_id)) {
    if (why) *why = "unusable ProgID";
    return 0;
  }
  const std::string entry = EntryKey(check.info->prog_id);
  // Reached only once the file has passed, so a refused file leaves an earlier entry alone.
  // Deleting first keeps values of the older registration from surviving.
  store_.DeleteKeyTree(entry);
  store_.CreateKey(entry);
  for (const Field& f : kFields)
    store_.SetValue(entry, f.name, platform::SettingValue::OfString((*check.info).*f.member));
  store_.SetValue(entry, "Generation",
                  platform::SettingValue::OfNumber(static_cast<std::uint32_t>(check.info->generation)));
  return 1;
}

int PluginRegistry::EnsureControlRegistered(const std::string& file, std::string* why) {
  if (RegisterControlServer(file, 1, why)) return 1;
  // This drops all entries of the file, so if the second attempt fails too, the file ends up
  // unregistered, and why holds the reason of that attempt.
  RegisterControlServer(file, 0);
  return RegisterControlServer(file, 1, why);
}

int PluginRegistry::DeleteControlKeys(std::string_view prog_id) {
  if (!UsableProgId(prog_id) || !store_.KeyExists(EntryKey(prog_id))) return 0;
  return store_.DeleteKeyTree(EntryKey(prog_id)) ? 1 : 0;
}

std::optional<RegisteredPlugin> PluginRegistry::Find(std::string_view prog_id) const {
  if (!UsableProgId(prog_id) || !store_.KeyExists(EntryKey(prog_id))) return std::nullopt;
  const std::string entry = EntryKey(prog_id);
  RegisteredPlugin plugin;
  plugin.prog_id = std::string(prog_id);
  plugin.info.prog_id = plugin.prog_id;
  for (const Field& f : kFields) plugin.info.*f.member = store_.GetString(entry, f.name, "");
  // Worked out from the ProgID; the stored Generation value is not read.
  plugin.info.generation = GenerationOfProgId(prog_id);
  // An entry without a path or a known generation counts as absent, so All leaves it out too.
  if (plugin.info.canonical_path.empty() || plugin.info.generation == Generation::kNone) return std::nullopt;
  return plugin;
}

std::vector<RegisteredPlugin> PluginRegistry::All() const {
  std::vector<RegisteredPlugin> plugins;
  for (const std::string& name : store_.SubKeyNames(key_))
    if (std::optional<RegisteredPlugin> plugin = Find(name)) plugins.push_back(std::move(*plugin));
  return plugins;
}

std::string PluginRegistry::FindOptionCommandProgId(const std::string& file) const {
  const std::string canonical = Canonical(file);
  for (const RegisteredPlugin& plugin : All())
    if (plugin.info.canonical_path == canonical) return plugin.prog_id;
  return {};
}

int PluginRegistry::ReregisterOptionCommand(OptionCommandRecord& record, std::string* message) {
  struct stat status {};
  if (record.Path.empty() || ::stat(record.Path.c_str(), &status) != 0) {
    // The message is built before the record is reset, because it needs the record's path.
    if (message) *message = record.Path + "\n" + "the file does not exist";
    record = OptionCommandRecord{};
    return -1;
  }
  std::string why;
  RegisterControlServer(record.Path, 0);
  if (!RegisterControlServer(record.Path, 1, &why)) {
    if (message) *message = record.Path + "\n" + why;
    record = OptionCommandRecord{};
    return 1;
  }
  // The earlier entries of this file were removed above, so the search by path finds the ProgID
  // just registered.
  record.ProgID = Cut(FindOptionCommandProgId(record.Path));
  record.nType = 1;
  return 0;
}

void FillOptionCommandRecord(OptionCommandRecord& record, int slot, const PluginFileInfo& info) {
  record.nType = 1;
  record.nID = OptionCommandRecord::kFirstId + slot;
  // 0 for a ProgID containing VelOptCmd120, -1 for the others: "Foo.VelOptCmd120" gives 0,
  // "Foo.VelOptCmd300" gives -1.
  record.nVelOptCmdVer = info.prog_id.find("VelOptCmd120") != std::string::npos ? 0 : -1;
  record.Name = Cut(info.name);
  record.Caption = Cut(info.caption);
  record.ProgID = Cut(info.prog_id);
  record.Path = Cut(info.canonical_path);
  record.Company = Cut(info.company);
  record.Version = Cut(info.version);
  record.Product = Cut(info.product);
}

}  // namespace command::optcmd
