#include "app/user_profile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/settings_store.h"

namespace app {

namespace {

constexpr std::string_view kFirstLine = "REGEDIT4";
constexpr std::string_view kRootName = "HKEY_CURRENT_USER";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kHexLineLimit = 80;

// The system's texts for the codes the logs show (CP932 like the log).
std::string CodeMessage(std::uint32_t code) {
  switch (code) {
    case kProfileKeyNotFound:
      return platform::Utf8ToCp932("指定されたファイルが見つかりません。");
    case kProfileNoMoreItems:
      return platform::Utf8ToCp932("データはこれ以上ありません。");
    default:
      return {};
  }
}

// A file error: the code's line, then the system's reason.
void LogFileError(std::string& log, std::string_view label, int code, int error_number) {
  log += label;
  char number[16];
  std::snprintf(number, sizeof number, "=%8lx", static_cast<unsigned long>(static_cast<std::uint32_t>(code)));
  log += number;
  log += kLineEnd;
  if (error_number != 0) {
    log += platform::Utf8ToCp932(std::strerror(error_number));
    log += kLineEnd;
  }
}

std::string Hex2(std::uint8_t byte) {
  char text[3];
  std::snprintf(text, sizeof text, "%02x", byte);
  return text;
}

std::string Quoted(std::string_view utf8) {
  return "\"" + platform::Utf8ToCp932(utf8) + "\"";
}

// One value line (or lines, for wrapped byte data).
void AppendValue(std::string& out, std::string_view name, const platform::SettingValue& value) {
  std::string line = Quoted(name) + "=";
  switch (value.type) {
    case platform::SettingType::String:
      out += line + Quoted(value.text) + std::string(kLineEnd);
      return;
    case platform::SettingType::Number: {
      char digits[16];
      std::snprintf(digits, sizeof digits, "dword:%08lx", static_cast<unsigned long>(value.number));
      out += line + digits + std::string(kLineEnd);
      return;
    }
    case platform::SettingType::Binary: {
      line += "hex:";
      std::size_t line_length = line.size();
      for (std::size_t i = 0; i < value.bytes.size(); ++i) {
        if (line_length + 4 > kHexLineLimit) {
          line += "\\";
          line += kLineEnd;
          line += "  ";
          line_length = 2;
        }
        std::string piece = Hex2(value.bytes[i]);
        if (i + 1 < value.bytes.size()) piece += ",";
        line += piece;
        line_length += piece.size();
      }
      out += line + std::string(kLineEnd);
      return;
    }
  }
}

void DumpKey(const platform::SettingsStore& store, const std::string& key, std::string& dump,
             std::string& log) {
  LogProfileCall(log, "SaveRegistryKey::RegQueryInfoKey", kProfileOk);
  const std::vector<std::string> names = store.ValueNames(key);
  if (!names.empty()) {
    const std::string header =
        "[" + std::string(kRootName) + "\\" + platform::Utf8ToCp932(key) + "]";
    dump += kLineEnd;
    dump += header;
    dump += kLineEnd;
    log += header;
    log += kLineEnd;
    for (const std::string& name : names) {
      const std::optional<platform::SettingValue> value = store.GetValue(key, name);
      if (!value) continue;
      LogProfileCall(log, "SaveRegistryKey::RegEnumValue", kProfileOk);
      AppendValue(dump, name, *value);
    }
    LogProfileCall(log, "SaveRegistryKey::RegEnumValue", kProfileNoMoreItems);
  }
  const std::vector<std::string> children = store.SubKeyNames(key);
  if (children.empty()) return;
  for (const std::string& child : children) {
    LogProfileCall(log, "SaveRegistryKey::RegEnumKeyEx", kProfileOk);
    LogProfileCall(log, "SaveRegistryKey::RegOpenKeyEx", kProfileOk);
    DumpKey(store, key + "\\" + child, dump, log);
  }
  LogProfileCall(log, "SaveRegistryKey::RegEnumKeyEx", kProfileNoMoreItems);
}

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// 1 to `max_digits` hexadecimal digits and nothing else.
std::optional<std::uint32_t> ReadHex(std::string_view text, std::size_t max_digits) {
  text = Trimmed(text);
  if (text.empty() || text.size() > max_digits) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : text) {
    const int digit = HexDigit(c);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  return value;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Whether a header's path is `key` or a key below it (CP932, any case).
bool WithinKey(std::string_view path, std::string_view key) {
  if (path.size() < key.size() || !platform::EqualsCp932NoCase(path.substr(0, key.size()), key))
    return false;
  return path.size() == key.size() || path[key.size()] == '\\';
}

// A key path or value name in UTF-8, when its CP932 bytes are written back
// as they stand. A byte CP932 does not define, or the second of the two
// codes CP932 has for some characters, would be written back otherwise:
// two such names could then become one in the next dump, and one of their
// values would be lost. No registry export writes such names.
std::optional<std::string> NameWrittenBackAlike(std::string_view cp932) {
  std::string utf8;
  if (!platform::TryCp932ToUtf8(cp932, &utf8) || platform::Utf8ToCp932(utf8) != cp932) return std::nullopt;
  return utf8;
}

// The lines of a profile, broken at every CR and LF byte, empty ones
// dropped. CR and LF are never the second byte of a CP932 character, so a
// damaged file whose line ends in a lone lead byte must not swallow the
// line break: a value would then run on into the next line and be written
// back with a raw line break that no longer reads as one value.
std::vector<std::string> ProfileLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = std::min(bytes.find_first_of("\r\n", start), bytes.size());
    if (end > start) lines.emplace_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The value of one value line (and its continuation lines for wrapped
// byte data, consumed through *next); nothing for lines that set nothing.
std::optional<std::pair<std::string, platform::SettingValue>> ParseValueLine(
    const std::vector<std::string>& lines, std::size_t* next) {
  const std::string_view line = lines[*next];
  ++*next;
  if (line.empty() || line.front() != '"') return std::nullopt;
  const std::size_t name_end = line.find('"', 1);
  if (name_end == std::string_view::npos) return std::nullopt;
  const std::size_t equals = line.find('=', name_end + 1);
  if (equals == std::string_view::npos) return std::nullopt;
  const std::optional<std::string> read_name = NameWrittenBackAlike(line.substr(1, name_end - 1));
  if (!read_name) return std::nullopt;
  const std::string& name = *read_name;
  const std::string_view text = line.substr(equals + 1);
  if (!text.empty() && text.front() == '"') {
    const std::size_t last = text.rfind('"');
    if (last == 0) return std::nullopt;
    return std::make_pair(name,
                          platform::SettingValue::OfString(platform::Cp932ToUtf8(text.substr(1, last - 1))));
  }
  if (StartsWith(text, "dword:")) {
    const std::optional<std::uint32_t> number = ReadHex(text.substr(6), 8);
    if (!number) return std::nullopt;
    return std::make_pair(name, platform::SettingValue::OfNumber(*number));
  }
  if (StartsWith(text, "hex:")) {
    std::string bytes_text(text.substr(4));
    for (std::size_t cut; (cut = bytes_text.find('\\')) != std::string::npos;) {
      bytes_text.resize(cut);
      if (*next < lines.size()) bytes_text += Trimmed(lines[(*next)++]);
    }
    std::vector<std::uint8_t> bytes;
    std::string_view rest = bytes_text;
    while (!rest.empty()) {
      const std::size_t comma = rest.find(',');
      const std::string_view piece = Trimmed(rest.substr(0, comma));
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
      if (piece.empty()) continue;
      const std::optional<std::uint32_t> byte = ReadHex(piece, 2);
      if (!byte) return std::nullopt;
      bytes.push_back(static_cast<std::uint8_t>(*byte));
    }
    return std::make_pair(name, platform::SettingValue::OfBinary(std::move(bytes)));
  }
  return std::nullopt;
}

// Writes a whole text atomically, logging a failure under the writer's
// labels; 0 or the writer's result.
int WriteProfileFile(const std::filesystem::path& file, std::string_view text, std::string* log) {
  platform::AtomicFileWriter writer;
  if (!writer.Open(file)) {
    if (log) LogFileError(*log, "WriteFileFromBuffer::CreateFile", kProfileCreateFailed, errno);
    return kProfileCreateFailed;
  }
  if (!writer.Write(text)) {
    if (log) LogFileError(*log, "WriteFileFromBuffer::WriteFile", kProfileWriteFailed, errno);
    return kProfileWriteFailed;
  }
  if (!writer.Commit()) {
    if (log) LogFileError(*log, "WriteFileFromBuffer::CloseFile", kProfileCloseFailed, errno);
    return kProfileCloseFailed;
  }
  return 0;
}

}  // namespace

void LogProfileCall(std::string& log, std::string_view label, std::uint32_t code) {
  char number[16];
  std::snprintf(number, sizeof number, "=%8lx", static_cast<unsigned long>(code));
  log += label;
  log += number;
  log += kLineEnd;
  if (code != 0) {
    log += CodeMessage(code);
    log += kLineEnd;
  }
}

std::filesystem::path ProfileSibling(const std::filesystem::path& file, std::string_view extension) {
  std::filesystem::path sibling = file;
  sibling.replace_extension(std::string(extension));
  return sibling;
}

std::string DumpProfileText(const platform::SettingsStore& store, std::string_view key,
                            std::string* log, bool* found) {
  std::string ignored;
  std::string& log_text = log ? *log : ignored;
  std::string dump = std::string(kFirstLine) + std::string(kLineEnd);
  const bool exists = store.KeyExists(key);
  if (found) *found = exists;
  LogProfileCall(log_text, "WriteUserProfile::RegOpenKeyEx", exists ? kProfileOk : kProfileKeyNotFound);
  if (exists) DumpKey(store, std::string(key), dump, log_text);
  return dump;
}

bool ParseProfileText(std::string_view bytes, std::string_view key, platform::SettingsStore& into,
                      std::string* log) {
  std::string ignored;
  std::string& log_text = log ? *log : ignored;
  const std::size_t zero = bytes.find('\0');
  if (zero != std::string_view::npos) bytes = bytes.substr(0, zero);
  const std::vector<std::string> lines = ProfileLines(bytes);
  if (lines.empty() || Trimmed(lines.front()) != kFirstLine) return false;
  const std::string key_cp932 = platform::Utf8ToCp932(key);
  const std::string header_start = "[" + std::string(kRootName);
  std::optional<std::string> open_key;  // UTF-8
  bool had_section = false;
  for (std::size_t i = 1; i < lines.size();) {
    const std::string_view line = lines[i];
    if (StartsWith(line, header_start)) {
      ++i;
      log_text += "LoadRegistryKey::";
      log_text += line;
      log_text += kLineEnd;
      open_key.reset();
      const std::size_t slash = line.find('\\');
      const std::size_t close = line.rfind(']');
      if (slash == std::string_view::npos || close == std::string_view::npos || close < slash)
        continue;
      const std::string_view path = line.substr(slash + 1, close - slash - 1);
      if (!WithinKey(path, key_cp932)) continue;
      open_key = NameWrittenBackAlike(path);
      if (!open_key) continue;  // its values are left out with it
      into.CreateKey(*open_key);
      had_section = true;
      LogProfileCall(log_text, "LoadRegistryKey::RegCreateKeyEx", kProfileOk);
      continue;
    }
    if (!open_key) {
      ++i;
      continue;
    }
    auto value = ParseValueLine(lines, &i);
    if (!value || value->first.empty()) continue;
    into.SetValue(*open_key, value->first, value->second);
    LogProfileCall(log_text, "SetRegInfoRegistry::RegSetValueEx", kProfileOk);
  }
  return had_section;
}

int WriteUserProfile(const platform::SettingsStore& store, const std::filesystem::path& file,
                     std::string_view key) {
  std::string log;
  bool found = false;
  const std::string dump = DumpProfileText(store, key, &log, &found);
  int result = found ? 0 : static_cast<int>(kProfileKeyNotFound);
  if (found) {
    // The previous dump stays as ".~wup"; the write itself replaces the file
    // atomically, so a failure leaves the previous file in place.
    std::error_code ec;
    std::string previous;
    if (std::filesystem::is_regular_file(file, ec) && platform::ReadWholeFile(file, &previous))
      WriteProfileFile(ProfileSibling(file, ".~wup"), previous, &log);
    LogProfileCall(log, "WriteUserProfile::Write strBuffer", kProfileOk);
    result = WriteProfileFile(file, dump, &log);
  }
  LogProfileCall(log, "WriteUserProfile::Write logBuffer", kProfileOk);
  WriteProfileFile(ProfileSibling(file, ".log"), log, nullptr);
  return result;
}

int ReadUserProfile(platform::SettingsStore& store, const std::filesystem::path& file,
                    std::string_view key) {
  std::string log;
  std::string bytes;
  int result = 0;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    LogFileError(log, "ReadFileToBuffer::CreateFile", kProfileCreateFailed, ENOENT);
    result = kProfileReadFailed;
  } else if (!platform::ReadWholeFile(file, &bytes)) {
    LogFileError(log, "ReadFileToBuffer::ReadFile", kProfileReadFailed, errno);
    result = kProfileReadFailed;
  } else {
    LogProfileCall(log, "ReadUserProfile::RegOpenKeyEx",
                   store.KeyExists(key) ? kProfileOk : kProfileKeyNotFound);
    platform::SettingsStore parsed;
    if (!ParseProfileText(bytes, key, parsed, &log)) {
      result = kProfileNotAProfile;
    } else {
      store.ReplaceKeyTree(key, parsed, key);
    }
  }
  LogProfileCall(log, "ReadUserProfile::Write logBuffer", kProfileOk);
  WriteProfileFile(ProfileSibling(file, ".log2"), log, nullptr);
  return result;
}

}  // namespace app
