/*
 * Interprets link texts, looks up the files they name, and converts the jump history to and from
 * its list file. Nothing is launched here and no state is kept between calls; the disk is only
 * read. ResolveJumpPath serves as the common lookup, and reading a list file passes each entry
 * through it before handing it to the caller's adder.
 */
#include "app/jump_links.h"

#include <cctype>
#include <fstream>
#include <system_error>

#include "app/jump_list.h"
#include "platform/cp932.h"
#include "platform/paths.h"

namespace app {

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast matters: std::tolower is undefined for negative values, which bytes from 0x80 up have
  // where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool SameNoCase(std::string_view a, std::string_view b) { return Lower(a) == Lower(b); }

constexpr std::size_t kJumpListLineLimit = 1023;

}  // namespace

bool IsAddressLink(std::string_view text) {
  return text.substr(0, 7) == "http://" || text.substr(0, 6) == "ftp://";
}

std::optional<CommandString> ParseCommandString(std::string_view text) {
  const std::size_t close = text.find('}');
  // The cut comes before any quote is looked at, so a brace inside the quotes also ends the text.
  // A text without a closing brace is still accepted.
  if (close != std::string_view::npos) text = text.substr(0, close);
  const std::size_t open = text.find('{');
  if (open == std::string_view::npos) return std::nullopt;
  const std::size_t colon = text.find(':', open + 1);
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view word = text.substr(open + 1, colon - open - 1);
  CommandString command;
  if (SameNoCase(word, "OPEN")) {
    command.kind = CommandString::Kind::kOpen;
  } else if (SameNoCase(word, "RUN")) {
    command.kind = CommandString::Kind::kRun;
  } else {
    return std::nullopt;
  }
  const std::size_t first_quote = text.find('"', colon + 1);
  if (first_quote == std::string_view::npos) return std::nullopt;
  const std::size_t second_quote = text.find('"', first_quote + 1);
  if (second_quote == std::string_view::npos) return std::nullopt;
  command.target = std::string(text.substr(first_quote + 1, second_quote - first_quote - 1));
  // {OPEN:"a.txt" /p} gives the target a.txt and the parameters " /p". For RUN the target is the
  // whole command line and parameters stays empty.
  if (command.kind == CommandString::Kind::kOpen)
    command.parameters = std::string(text.substr(second_quote + 1));
  return command;
}

std::vector<std::string> SplitCommandLine(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  // in_word is kept apart from word being empty, so that "" yields an empty argument. The line a
  // "b c" "" gives three words: a, b c and an empty one.
  bool in_word = false, quoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      in_word = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  // Takes the last word, also when its quote was never closed.
  if (in_word) words.push_back(word);
  return words;
}

bool IsJumpDrawingFile(const std::filesystem::path& path) {
  const std::string extension = path.extension().string();
  for (const char* known : kJumpDrawingExtensions)
    if (SameNoCase(extension, known)) return true;
  return false;
}

int ResolveJumpPath(std::filesystem::path* path) {
  std::error_code ec;
  const std::filesystem::path found = platform::ResolveCaseInsensitive(*path);
  // The name as written wins over the other extensions. Only regular files count, and the
  // error_code overload turns a failed query into "not found" instead of an exception.
  if (std::filesystem::is_regular_file(found, ec)) {
    *path = found;
    return 0;
  }
  for (const char* extension : kJumpDrawingExtensions) {
    // Each try starts from the original path. For "plan" with only plan.dwg on disk, five
    // extensions fail before .dwg is found; "plan.v2" tries plan.mpz first, as the part after the
    // last dot is replaced.
    std::filesystem::path candidate = *path;
    candidate.replace_extension(extension);
    candidate = platform::ResolveCaseInsensitive(candidate);
    if (std::filesystem::is_regular_file(candidate, ec)) {
      *path = candidate;
      return 0;
    }
  }
  return 1;
}

bool IsProgramFile(const std::filesystem::path& path) {
  std::error_code ec;
  // Follows symbolic links, so a link to an executable file is judged by its target.
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (ec) return false;
  using std::filesystem::perms;
  if (std::filesystem::is_regular_file(status) &&
      (status.permissions() & (perms::owner_exec | perms::group_exec | perms::others_exec)) !=
          perms::none)
    return true;
  static const char* const kRunnable[] = {".desktop", ".sh", ".bash", ".csh", ".py", ".pl", ".rb",
                                          ".jar", ".exe", ".com", ".bat", ".cmd", ".appimage",
                                          ".run", ".bin"};
  // Reached for files without an execute bit, so that "setup.EXE" still counts as a program.
  const std::string extension = path.extension().string();
  for (const char* runnable : kRunnable)
    if (SameNoCase(extension, runnable)) return true;
  std::ifstream in(path, std::ios::binary);
  char head[2] = {};
  // A file shorter than two bytes makes the read fail and gives false.
  return in.read(head, 2) && head[0] == '#' && head[1] == '!';
}

std::string JumpListFileText(const JumpList& list, const platform::PathMapper& mapper) {
  std::string text;
  for (int i = 0; i < list.count(); ++i) {
    const std::string stored = mapper.ToStored(std::filesystem::path(list.path(i)));
    // The folder line must keep its trailing backslash, because the reader joins folder and name
    // with nothing between them.
    text += platform::Utf8ToCp932(platform::StoredFolder(stored)) + "\r\n";
    text += platform::Utf8ToCp932(platform::StoredFileName(stored)) + "\r\n";
    text += std::to_string(static_cast<int>(list.value(i))) + "\r\n";
  }
  return text;
}

int ReadJumpListText(std::string_view bytes, const JumpEntryAdder& add,
                     const platform::PathMapper& mapper) {
  std::size_t pos = 0;
  // One line as a 1,024-byte line buffer takes it: up to 1,023 characters,
  // the line feed (and the CR before it) removed.
  auto next_line = [&](std::string* line) {
    if (pos >= bytes.size()) return false;
    std::size_t end = pos;
    while (end < bytes.size() && end - pos < kJumpListLineLimit && bytes[end] != '\n') ++end;
    *line = std::string(bytes.substr(pos, end - pos));
    // The position passes the line feed only if the line ended there. After a piece cut at the
    // limit it stays, and the rest becomes the next line.
    pos = end < bytes.size() && bytes[end] == '\n' ? end + 1 : end;
    if (!line->empty() && line->back() == '\r') line->pop_back();
    return true;
  };
  int added = 0;
  std::string folder, name, flags;
  // An entry cut short by the end of the file is not taken.
  while (next_line(&folder) && next_line(&name) && next_line(&flags)) {
    const std::string stored = platform::Cp932ToUtf8(folder + name);
    // The flag line has been consumed by now, so skipping a blank entry keeps the groups of three
    // lines in step.
    if (stored.empty()) continue;
    std::filesystem::path local =
        mapper.ToLocal(stored).value_or(std::filesystem::path(stored));
    // The result is not tested: an entry whose file is missing still enters the history under its
    // mapped path.
    ResolveJumpPath(&local);
    std::uint32_t value = 0;
    for (char c : flags) {
      if (c < '0' || c > '9') break;
      value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (add(local.string(), value) < 0) break;
    ++added;
  }
  return added;
}

// Returns the name without ".wav". Letters keep their case, so "a" and "A" are different names.
std::string KeyEchoFileName(unsigned char c) {
  if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
    return std::string(1, static_cast<char>(c));
  switch (c) {
    case '\t': return "tab";
    case '\n': return "lf";
    case '\r': return "cr";
    case '$': return "dollar";
    case '%': return "percent";
    case '&': return "and";
    case '(': return "kaco";
    case ')': return "koca";
    case '*': return "star";
    case '+': return "plus";
    case ',': return "comma";
    case '-': return "minus";
    case '.': return "dot";
    case '/': return "slash";
    case ':': return "colon";
    case ';': return "semi";
    case '=': return "eq";
    case '?': return "question";
    case '@': return "at";
    case '[': return "kacok";
    // Byte 0x5C is the backslash in ASCII but is shown as a yen sign in Japanese character sets.
    case '\\': return "yen";
    case ']': return "kocak";
    case '{': return "kacod";
    case '}': return "kocad";
    default: return "blank";
  }
}

}  // namespace app
