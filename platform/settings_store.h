// The settings store that takes the place of the system registry.
//
// A tree of keys, each with typed values (32-bit number, string, binary).
// Key paths are written with backslashes, as the programs have always named
// them ("Software\\TeskSystem\\VEL-MOR4\\General"). Key and value names compare
// without regard to ASCII case and keep the case they were created with;
// keys and values enumerate in the order they were created. The empty value
// name is the key's default value.
//
// A store lives in memory; one opened on a file reads it at once and writes
// it back, atomically, on Save(). Tests use stores without a file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class SettingType { Number, String, Binary };

struct SettingValue {
  SettingType type = SettingType::String;
  std::uint32_t number = 0;
  std::string text;  // UTF-8
  std::vector<std::uint8_t> bytes;

  static SettingValue OfNumber(std::uint32_t value);
  static SettingValue OfString(std::string_view value);
  static SettingValue OfBinary(std::vector<std::uint8_t> value);
  bool operator==(const SettingValue& other) const;
};

class SettingsStore {
 public:
  SettingsStore();  // in memory only
  explicit SettingsStore(std::filesystem::path file);  // reads the file if it exists
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // --- Values. Setting a value creates the keys on its path.
  std::optional<SettingValue> GetValue(std::string_view key, std::string_view name) const;
  void SetValue(std::string_view key, std::string_view name, const SettingValue& value);
  bool DeleteValue(std::string_view key, std::string_view name);

  // Typed reads: a missing value, or one of another type, gives the default.
  std::uint32_t GetNumber(std::string_view key, std::string_view name,
                          std::uint32_t default_value) const;
  std::string GetString(std::string_view key, std::string_view name,
                        std::string_view default_value) const;
  std::optional<std::vector<std::uint8_t>> GetBinary(std::string_view key,
                                                     std::string_view name) const;

  // --- Keys.
  bool KeyExists(std::string_view key) const;
  void CreateKey(std::string_view key);
  std::vector<std::string> SubKeyNames(std::string_view key) const;
  std::vector<std::string> ValueNames(std::string_view key) const;
  // Removes the key with all its sub-keys and values; false if it was missing.
  bool DeleteKeyTree(std::string_view key);
  // Replaces the key's whole tree by a copy of `source_key` of `source` in one
  // step, so no failure can leave the key deleted but not yet rewritten.
  void ReplaceKeyTree(std::string_view key, const SettingsStore& source,
                      std::string_view source_key);

  // --- Persistence.
  const std::filesystem::path& file() const { return file_; }
  // True when the file could not be read whole; what was readable is loaded.
  bool load_had_problems() const { return !load_problems_.empty(); }
  const std::vector<std::string>& load_problems() const { return load_problems_; }
  bool modified() const { return modified_; }
  // Called after every change of the store's contents (writing a value it
  // already holds changes nothing): a program that keeps the file as
  // current as the system registry would be schedules Save() from here.
  void set_on_change(std::function<void()> on_change) { on_change_ = std::move(on_change); }
  // Writes the whole store to its file atomically. A file that was damaged
  // when read is first kept beside it as "<name>.damaged".
  bool Save(std::string* error = nullptr);

  // The text form of the store, as written to its file, and back.
  std::string ToText() const;
  // Merges the entries of `text` into the store; lines it cannot read are
  // listed in *problems and skipped.
  void MergeText(std::string_view text, std::vector<std::string>* problems);

  // "$XDG_CONFIG_HOME/<program>/settings.reg" (XDG_CONFIG_HOME defaults to
  // "~/.config").
  static std::filesystem::path DefaultFile(std::string_view program);

  struct Key;

 private:
  std::unique_ptr<Key> root_;
  std::filesystem::path file_;
  std::vector<std::string> load_problems_;
  bool modified_ = false;
  std::function<void()> on_change_;

  void Changed();
};

// The framework's profile functions: values under sections of one
// application key ("Software\\TeskSystem\\VEL-MOR4" + "\\" + section).
class Profile {
 public:
  Profile(SettingsStore& store, std::string application_key);

  int GetInt(std::string_view section, std::string_view entry, int default_value) const;
  void WriteInt(std::string_view section, std::string_view entry, int value);
  std::string GetString(std::string_view section, std::string_view entry,
                        std::string_view default_value = {}) const;
  void WriteString(std::string_view section, std::string_view entry, std::string_view value);
  std::optional<std::vector<std::uint8_t>> GetBinary(std::string_view section,
                                                     std::string_view entry) const;
  void WriteBinary(std::string_view section, std::string_view entry,
                   const std::vector<std::uint8_t>& bytes);
  bool DeleteEntry(std::string_view section, std::string_view entry);
  bool DeleteSection(std::string_view section);

  std::string SectionKey(std::string_view section) const;
  const std::string& application_key() const { return application_key_; }
  SettingsStore& store() const { return *store_; }

 private:
  SettingsStore* store_;
  std::string application_key_;
};

// The profile of the running program. Until a program sets its own, this is
// a profile over an in-memory store, so callers never find it missing.
Profile& AppProfile();
void SetAppProfile(Profile* profile);

}  // namespace platform
