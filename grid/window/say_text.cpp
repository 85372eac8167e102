#include "grid/window/say_text.h"

#include <cctype>
#include <fstream>
#include <system_error>

#include "platform/paths.h"
#include "platform/sound.h"

namespace grid {
namespace {

// The code before "=": leading blanks and a sign allowed, reading stops at
// the first non-digit, no digits give 0 (as atoi reads it).
long ReadCode(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > 1000) break;  // out of range already; keeps the number small
  }
  return negative ? -value : value;
}

bool IsReadableFile(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  std::ifstream probe(path, std::ios::binary);
  return probe.good();
}

}  // namespace

bool SayTextTable::Load(const std::filesystem::path& table_file) {
  entries_.fill({});
  std::ifstream in(table_file, std::ios::binary);
  if (!in) return false;
  const std::filesystem::path folder = table_file.parent_path();
  std::string whole;
  while (std::getline(in, whole)) {
    // Lines are read 255 bytes at a time; a longer line goes on as the next.
    for (std::size_t from = 0; from == 0 || from < whole.size(); from += 255)
      LoadLine(whole.substr(from, 255), folder);
  }
  return true;
}

void SayTextTable::LoadLine(const std::string& line, const std::filesystem::path& folder) {
  const std::size_t equals = line.find('=');
  if (equals == std::string::npos) return;
  const long code = ReadCode(std::string_view(line).substr(0, equals));
  if (code < 0 || code > 255) return;
  std::string_view file = std::string_view(line).substr(equals + 1);
  file = file.substr(0, file.find_first_of(" \t\r\n"));
  // Only the name counts: a folder or drive in the line is dropped.
  const std::string_view name = platform::StoredFileName(file);
  if (name.empty() || name == "." || name == "..") return;
  const std::filesystem::path candidate = folder / std::string(name);
  if (IsReadableFile(candidate)) entries_[static_cast<std::size_t>(code)] = candidate.string();
}

bool SayTextTable::empty() const {
  for (const std::string& entry : entries_)
    if (!entry.empty()) return false;
  return true;
}

SayTextTable& TheSayTextTable() {
  static SayTextTable table;
  return table;
}

bool LoadSayTextTable(const std::filesystem::path& table_file) {
  return TheSayTextTable().Load(table_file);
}

void SayText(std::string_view cp932, const std::function<bool()>& stop_requested) {
  const SayTextTable& table = TheSayTextTable();
  for (const char c : cp932) {
    if (c == '\0') return;
    if (stop_requested && stop_requested()) {
      platform::Sound().Stop();
      return;
    }
    const std::string& entry = table.Entry(static_cast<unsigned char>(c));
    platform::Sound().PlaySync(entry.empty() ? table.Entry(0) : entry);
  }
}

}  // namespace grid
