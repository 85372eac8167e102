// Private-profile INI files ("[section]" and "key=value" lines).
//
// The texts are kept as the file's own bytes (CP932 for files that come from
// the Windows programs); callers convert what they show. Lookups follow the
// rules the programs' files rely on: section and key names compare without
// regard to case, surrounding blanks are ignored, a value wrapped in matching
// quotes loses them, the first of two equal keys wins. Writing changes only
// the line concerned and keeps every other line and the line endings.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class IniFile {
 public:
  IniFile() = default;
  static IniFile FromText(std::string_view text);

  // Reads the file. A missing or unreadable file leaves an empty INI and
  // returns false; reads then give their defaults.
  bool Load(const std::filesystem::path& path, std::string* error = nullptr);
  // Writes the file atomically.
  bool Save(const std::filesystem::path& path, std::string* error = nullptr) const;
  std::string ToText() const;

  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  std::string GetString(std::string_view section, std::string_view key,
                        std::string_view default_value = {}) const;
  // A missing key gives the default; a value that does not start with a
  // number gives 0.
  int GetInt(std::string_view section, std::string_view key, int default_value) const;
  // The key=value pairs of a section in file order (empty if it is missing).
  std::vector<std::pair<std::string, std::string>> GetSection(std::string_view section) const;
  std::vector<std::string> SectionNames() const;
  bool HasSection(std::string_view section) const;

  // Replaces the key's value, or adds it at the end of its section, or adds
  // the section at the end of the file.
  void Set(std::string_view section, std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view section, std::string_view key);
  bool DeleteSection(std::string_view section);
  // Replaces the whole body of a section with these pairs.
  void SetSection(std::string_view section,
                  const std::vector<std::pair<std::string, std::string>>& pairs);

 private:
  struct Range {
    std::size_t header;  // index of the "[section]" line
    std::size_t end;     // one past its last line
  };
  std::optional<Range> FindSection(std::string_view section) const;
  std::optional<std::size_t> FindKeyLine(const Range& range, std::string_view key) const;

  std::vector<std::string> lines_;
  std::string line_end_ = "\r\n";
  bool final_line_end_ = true;
};

// One-call forms that read (and for writes, atomically rewrite) the file.
std::string ReadProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key, std::string_view default_value = {});
int ReadProfileInt(const std::filesystem::path& file, std::string_view section,
                   std::string_view key, int default_value);
bool WriteProfileString(const std::filesystem::path& file, std::string_view section,
                        std::string_view key, std::string_view value,
                        std::string* error = nullptr);

}  // namespace platform
