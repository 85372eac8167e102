/*
 * Holds an INI text as a list of lines and answers lookups by scanning that list on each call, so
 * no index has to be kept in step with edits. FromText cuts the text into lines and ToText joins
 * them again. Lookups and edits first find a section's line range, then the key's line inside it,
 * and one splitting helper decides what counts as a pair. A range holds line indices, so it goes
 * stale once lines are inserted or erased before its end. Edits stay in memory until Save, while
 * the profile functions load a fresh object on each call.
 */
#include "platform/ini_file.h"

#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/numbers.h"

namespace platform {
namespace {

// Works byte by byte, which is sound for CP932 because a space or tab byte is never the second
// half of a double-byte character. A full-width space is therefore kept.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The name of a "[section]" line, or nothing for other lines.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  const std::size_t close = line.find(']');
  // A header without its closing bracket still starts a section: "[Paper" is named "Paper".
  if (close == std::string_view::npos) return Trim(line.substr(1));
  // Text behind the bracket is ignored. For "[ab] x" the bracket is at 3, so two characters are
  // taken from index 1.
  return Trim(line.substr(1, close - 1));
}

bool IsComment(std::string_view line) {
  line = Trim(line);
  return !line.empty() && line.front() == ';';
}

// Splits a "key=value" line; false for lines without '='.
bool SplitPair(std::string_view line, std::string_view* key, std::string_view* value) {
  // The first '=' divides the line, so "a=b=c" gives the key "a" and the value "b=c".
  const std::size_t equals = line.find('=');
  // Without the comment test, "; a=1" would be taken as a pair with the key "; a". On false the
  // outputs are left untouched.
  if (equals == std::string_view::npos || IsComment(line)) return false;
  *key = Trim(line.substr(0, equals));
  // Blanks go before the quotes are looked at, so blanks inside quotes survive. The size test
  // keeps a lone quote character from counting as both the opening and the closing one.
  std::string_view raw = Trim(line.substr(equals + 1));
  if (raw.size() >= 2 && (raw.front() == '"' || raw.front() == '\'') &&
      raw.back() == raw.front())
    raw = raw.substr(1, raw.size() - 2);
  *value = raw;
  return true;
}

}  // namespace

IniFile IniFile::FromText(std::string_view text) {
  IniFile ini;
  // An empty text gets CRLF, the same default as a new object.
  ini.line_end_ = text.find("\r\n") != std::string_view::npos || text.empty() ? "\r\n" : "\n";
  // Remembered because the list of lines alone can't tell "a\n" from "a": both give one line.
  ini.final_line_end_ = text.empty() || text.back() == '\n';
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ini.lines_.emplace_back(line);
    // Steps over the '\n'. For "a\n" this makes start 2, the text's size, so the loop ends without
    // adding an empty last line.
    start = end + 1;
  }
  return ini;
}

bool IniFile::Load(const std::filesystem::path& path, std::string* error) {
  std::string text;
  // The read goes into a local string, and on failure the object is reset so that lines from an
  // earlier load can't answer later lookups.
  if (!ReadWholeFile(path, &text, error)) {
    *this = IniFile();
    return false;
  }
  *this = FromText(text);
  return true;
}

bool IniFile::Save(const std::filesystem::path& path, std::string* error) const {
  return WriteFileAtomically(path, ToText(), error);
}

std::string IniFile::ToText() const {
  std::string text;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    text += lines_[i];
    if (i + 1 < lines_.size() || final_line_end_) text += line_end_;
  }
  return text;
}

// Takes the first section of that name; a later one with the same name is not searched or edited.
std::optional<IniFile::Range> IniFile::FindSection(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const auto name = SectionName(lines_[i]);
    if (!name || !EqualsCp932NoCase(*name, Trim(section))) continue;
    // The section runs to the next header or the end of the file. With "[A]", "x=1", "", "[B]" the
    // range of A is header 0, end 3, so the blank line belongs to A.
    std::size_t end = i + 1;
    while (end < lines_.size() && !SectionName(lines_[end])) ++end;
    return Range{i, end};
  }
  return std::nullopt;
}

std::optional<std::size_t> IniFile::FindKeyLine(const Range& range, std::string_view key) const {
  for (std::size_t i = range.header + 1; i < range.end; ++i) {
    std::string_view line_key;
    std::string_view value;
    if (SplitPair(lines_[i], &line_key, &value) && EqualsCp932NoCase(line_key, Trim(key)))
      return i;
  }
  return std::nullopt;
}

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const {
  const auto range = FindSection(section);
  if (!range) return std::nullopt;
  const auto line = FindKeyLine(*range, key);
  if (!line) return std::nullopt;
  std::string_view line_key;
  std::string_view value;
  // The result needs no test, since FindKeyLine returned this line only after splitting it
  // successfully.
  SplitPair(lines_[*line], &line_key, &value);
  return std::string(value);
}

std::string IniFile::GetString(std::string_view section, std::string_view key,
                               std::string_view default_value) const {
  const auto value = Get(section, key);
  return value ? *value : std::string(default_value);
}

// The default stands in for a missing key only; a key that is present with an empty value still
// goes through ParseLong.
int IniFile::GetInt(std::string_view section, std::string_view key, int default_value) const {
  const auto value = Get(section, key);
  if (!value) return default_value;
  return static_cast<int>(ParseLong(*value));
}

std::vector<std::pair<std::string, std::string>> IniFile::GetSection(
    std::string_view section) const {
  std::vector<std::pair<std::string, std::string>> pairs;
  const auto range = FindSection(section);
  if (!range) return pairs;
  for (std::size_t i = range->header + 1; i < range->end; ++i) {
    std::string_view key;
    std::string_view value;
    // Repeated keys are all listed here, unlike in Get, which stops at the first.
    if (SplitPair(lines_[i], &key, &value)) pairs.emplace_back(key, value);
  }
  return pairs;
}

std::vector<std::string> IniFile::SectionNames() const {
  std::vector<std::string> names;
  for (const std::string& line : lines_)
    if (const auto name = SectionName(line)) names.emplace_back(*name);
  return names;
}

bool IniFile::HasSection(std::string_view section) const {
  return FindSection(section).has_value();
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  // Built before lines_ changes, so a key or value that is a view into the stored lines is already
  // copied. A replaced line takes the caller's spelling of the key.
  std::string line = std::string(Trim(key)) + "=" + std::string(value);
  auto range = FindSection(section);
  if (!range) {
    // Puts one blank line before the new section unless the file is empty or already ends with a
    // blank line.
    if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.emplace_back();
    lines_.push_back("[" + std::string(Trim(section)) + "]");
    lines_.push_back(std::move(line));
    final_line_end_ = true;
    return;
  }
  if (const auto found = FindKeyLine(*range, key)) {
    lines_[*found] = std::move(line);
    return;
  }
  // Behind the last non-blank line of the section.
  std::size_t insert_at = range->end;
  while (insert_at > range->header + 1 && Trim(lines_[insert_at - 1]).empty()) --insert_at;
  // With "[A]", "x=1", "", "[B]" the position moves back from 3 to 2, so the new line follows
  // "x=1" and the blank line still separates the sections.
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert_at), std::move(line));
  if (insert_at == lines_.size() - 1) final_line_end_ = true;
}

// Removes the first matching line only; if the key is repeated, the next one becomes the one Get
// finds.
bool IniFile::DeleteKey(std::string_view section, std::string_view key) {
  const auto range = FindSection(section);
  if (!range) return false;
  const auto found = FindKeyLine(*range, key);
  if (!found) return false;
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*found));
  return true;
}

bool IniFile::DeleteSection(std::string_view section) {
  const auto range = FindSection(section);
  if (!range) return false;
  // Takes the header and all up to the next header, comments and trailing blank lines included.
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->header),
               lines_.begin() + static_cast<std::ptrdiff_t>(range->end));
  return true;
}

void IniFile::SetSection(std::string_view section,
                         const std::vector<std::pair<std::string, std::string>>& pairs) {
  auto range = FindSection(section);
  if (!range) {
    if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.emplace_back();
    lines_.push_back("[" + std::string(Trim(section)) + "]");
    for (const auto& [key, value] : pairs) lines_.push_back(key + "=" + value);
    final_line_end_ = true;
    return;
  }
  std::vector<std::string> body;
  for (const auto& [key, value] : pairs) body.push_back(key + "=" + value);
  // Keep the blank lines that separate this section from the next one.
  std::size_t end = range->end;
  while (end > range->header + 1 && Trim(lines_[end - 1]).empty()) --end;
  // Comment lines in the old body go too. The header stays in place, so header + 1 is still the
  // right position for the insertion below.
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(range->header + 1),
               lines_.begin() + static_cast<std::ptrdiff_t>(end));
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(range->header + 1), body.begin(),
                body.end());
}

std::string ReadProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key, std::string_view default_value) {
  IniFile ini;
  ini.Load(file);
  return ini.GetString(section, key, default_value);
}

int ReadProfileInt(const std::filesystem::path& file, std::string_view section,
                   std::string_view key, int default_value) {
  IniFile ini;
  ini.Load(file);
  return ini.GetInt(section, key, default_value);
}

bool WriteProfileString(const std::filesystem::path& file, std::string_view section,
                        std::string_view key, std::string_view value, std::string* error) {
  IniFile ini;
  std::error_code ignored;
  // A file that doesn't exist yet starts out empty, but one that exists and can't be read stops
  // the write; otherwise Save would replace its contents with this single key.
  if (std::filesystem::exists(file, ignored) && !ini.Load(file, error)) return false;
  ini.Set(section, key, value);
  return ini.Save(file, error);
}

}  // namespace platform
