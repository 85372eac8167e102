/*
 * Translates between stored Windows paths and local ones, and takes stored paths apart. ToLocal
 * picks a root from the drive letter, the leading separator or the base, applies "." and ".." as
 * text, and then lets ResolveCaseInsensitive match the names against the disk. ToStored goes the
 * other way through the same drives_ table, without touching the disk. ResolveUnder shares the
 * splitting and the case search but refuses what ToLocal would accept, such as a drive or a
 * leading separator. The Stored... functions return views into their argument, so the text must
 * outlive them.
 */
#include "platform/paths.h"
#include "platform/user_data_folder.h"

#include <cstdlib>
#include <system_error>
#include <vector>

namespace platform {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Also gives the key form of drives_: MapDrive and ToLocal both fold the letter, so 'c' and 'C'
// reach the same entry.
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameNameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  return true;
}

// Runs of separators and a trailing one give no empty parts: "\a\\b\" yields "a" and "b". The loop
// runs one step past the end to close the last part.
std::vector<std::string_view> SplitComponents(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || IsSeparator(path[i])) {
      if (i > start) parts.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

bool HasDrive(std::string_view stored) {
  return stored.size() >= 2 && stored[1] == ':' &&
         ((stored[0] >= 'A' && stored[0] <= 'Z') || (stored[0] >= 'a' && stored[0] <= 'z'));
}

}  // namespace

void PathMapper::MapDrive(char letter, std::filesystem::path folder) {
  drives_[UpperAscii(letter)] = std::move(folder);
}

std::optional<std::filesystem::path> PathMapper::ToLocal(std::string_view stored,
                                                         const std::filesystem::path& base) const {
  // The system's file calls end a name at a NUL, so a path holding one would name a different file
  // from the one checked.
  if (stored.empty() || stored.find('\0') != std::string_view::npos) return std::nullopt;
  // This test must come before the one for a single leading separator, which would take
  // "\\server\x" as "/server/x".
  if (stored.size() >= 2 && IsSeparator(stored[0]) && IsSeparator(stored[1]))
    return std::nullopt;  // a network share has no local counterpart
  std::filesystem::path root;
  std::string_view rest = stored;
  if (HasDrive(stored)) {
    const auto mapped = drives_.find(UpperAscii(stored[0]));
    root = mapped != drives_.end() ? mapped->second : std::filesystem::path("/");
    // With the drive removed, "C:\a" and "C:a" split into the same parts, so both start at the
    // drive's folder.
    rest.remove_prefix(2);
  } else if (IsSeparator(stored[0])) {
    root = "/";
  } else {
    root = base;
  }
  std::vector<std::string> parts;
  for (std::string_view part : SplitComponents(rest)) {
    if (part == ".") continue;
    if (part == "..") {
      // A ".." with nothing before it is dropped, so "C:\..\a" gives the same path as "C:\a".
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.emplace_back(part);
  }
  std::filesystem::path local = root;
  for (const std::string& part : parts) local /= part;
  return ResolveCaseInsensitive(local);
}

std::string PathMapper::ToStored(const std::filesystem::path& local) const {
  const std::filesystem::path normal = local.lexically_normal();
  // The longest mapped drive folder that holds the path wins.
  char best_letter = 0;
  std::size_t best_length = 0;
  for (const auto& [letter, folder] : drives_) {
    const std::filesystem::path relative = normal.lexically_relative(folder.lexically_normal());
    // An empty result means the two paths cannot be related, for example one absolute and one
    // relative; a leading ".." means the path lies outside the folder.
    if (relative.empty() || *relative.begin() == "..") continue;
    const std::size_t length = folder.native().size();
    // The strict comparison keeps the first letter in map order when two drives share a folder.
    if (length > best_length) {
      best_length = length;
      best_letter = letter;
    }
  }
  std::string stored;
  std::string path_text = normal.generic_string();
  if (best_letter) {
    std::filesystem::path relative = normal.lexically_relative(drives_.at(best_letter));
    // With D mapped to /srv/cad, "/srv/cad/sym/a.sym" becomes "D:\sym\a.sym", and the folder
    // itself becomes "D:\".
    stored = std::string(1, best_letter) + ":\\";
    path_text = relative == "." ? std::string() : relative.generic_string();
  }
  for (char c : path_text) stored.push_back(c == '/' ? '\\' : c);
  return stored;
}

// Created at the first call and shared from then on. MapDrive takes no lock, so the drives must be
// set before other threads use the mapper.
PathMapper& DefaultPathMapper() {
  static PathMapper mapper;
  return mapper;
}

// Walks down from the root and lists a folder only where the exact name is missing, so an exact
// match wins over one that differs in case. If several names differ only in case, the first one
// the listing gives is taken.
std::filesystem::path ResolveCaseInsensitive(const std::filesystem::path& path) {
  std::error_code error;
  if (path.empty() || std::filesystem::exists(path, error)) return path;
  std::filesystem::path resolved = path.root_path();
  bool searching = true;
  for (const auto& part : path.relative_path()) {
    std::filesystem::path candidate = resolved / part;
    if (searching && !std::filesystem::exists(candidate, error)) {
      bool found = false;
      // A relative path starts with nothing resolved, so its first name is looked up in the
      // current folder; the result still carries no "./".
      const std::filesystem::path folder = resolved.empty() ? "." : resolved;
      // A folder that cannot be listed ends the loop through error and counts as having no match.
      for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
           it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (SameNameNoCase(name, part.string())) {
          candidate = resolved / name;
          found = true;
          break;
        }
      }
      error.clear();
      if (!found) searching = false;  // nothing below a missing folder exists
    }
    resolved = candidate;
  }
  return resolved;
}

std::optional<std::filesystem::path> ResolveUnder(const std::filesystem::path& base,
                                                  std::string_view stored_relative) {
  if (stored_relative.empty() || stored_relative.find('\0') != std::string_view::npos)
    return std::nullopt;
  if (IsSeparator(stored_relative[0]) || HasDrive(stored_relative)) return std::nullopt;
  std::vector<std::string_view> kept;
  for (std::string_view part : SplitComponents(stored_relative)) {
    if (part == ".") continue;
    if (part == "..") {
      // "a\..\b" is accepted as "b", but "a\..\..\b" runs out of kept parts and is refused.
      if (kept.empty()) return std::nullopt;
      kept.pop_back();
      continue;
    }
    kept.push_back(part);
  }
  // Text such as "." or "a\.." would name the base folder itself, not something under it.
  if (kept.empty()) return std::nullopt;
  std::filesystem::path result = base;
  for (std::string_view part : kept) result /= std::string(part);
  return ResolveCaseInsensitive(result);
}

std::string_view StoredFileName(std::string_view stored) {
  std::size_t cut = 0;
  // In "C:door.sym" the colon also ends the folder part, giving "door.sym". A path that ends in a
  // separator has an empty file name.
  for (std::size_t i = 0; i < stored.size(); ++i)
    if (IsSeparator(stored[i]) || (i == 1 && HasDrive(stored))) cut = i + 1;
  return stored.substr(cut);
}

std::string_view StoredExtension(std::string_view stored) {
  const std::string_view name = StoredFileName(stored);
  // Searching the file name alone keeps a dot in a folder from counting: "a.b\door" has no
  // extension. For ".mpz" the whole name is the extension and the title is empty.
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

std::string_view StoredFolder(std::string_view stored) {
  return stored.substr(0, stored.size() - StoredFileName(stored).size());
}

std::string_view StoredTitle(std::string_view stored) {
  const std::string_view name = StoredFileName(stored);
  return name.substr(0, name.size() - StoredExtension(stored).size());
}

// Separators are not unified: "a/b" and "a\b" differ.
bool EqualsPathNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// A variable that is unset or not an absolute path is passed over. With neither usable the result
// is an empty path, which callers must check for.
std::filesystem::path UserDataFolder() {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
    return std::filesystem::path(data) / "orvane";
  if (const char* home = std::getenv("HOME"); home && *home == '/')
    return std::filesystem::path(home) / ".local" / "share" / "orvane";
  return {};
}

}  // namespace platform
