#include "render/files/render_paths.h"

#include <cstring>
#include <vector>

#include "document/render_records.h"
#include "platform/cp932.h"
#include "platform/paths.h"

namespace render {
namespace {

bool StartsWithDrive(std::string_view path) {
  return path.size() >= 3 && path[1] == ':' && path[2] == '\\';
}

template <typename Convert>
void ConvertField(char* field, std::size_t size, std::string_view folder, Convert convert) {
  const std::string_view stored(field, strnlen(field, size));
  if (stored.empty()) return;
  std::string utf8;
  if (!platform::TryCp932ToUtf8(stored, &utf8)) return;
  std::string cp932;
  if (!platform::TryUtf8ToCp932(convert(utf8, folder), &cp932)) return;
  SetFieldText(field, size, cp932);
}

}  // namespace

std::string SplitFirst(std::string& source) {
  const std::size_t at = source.find('\\');
  std::string first;
  if (at == std::string::npos) {
    first.swap(source);
  } else {
    first = source.substr(0, at);
    source.erase(0, at + 1);
  }
  return first;
}

int CountSeparators(std::string_view text) {
  int count = 0;
  for (char c : text) count += c == '\\';
  return count;
}

namespace {

// Repeated separators name no folder (a\\b is a\b), except the two that
// open a network path: they are made one before converting, so that making
// a path relative and absolute again gives the same path instead of one
// that loses a separator on every save.
std::string CollapseSeparators(std::string_view path) {
  std::string result;
  result.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i)
    if (path[i] != '\\' || i < 2 || path[i - 1] != '\\') result += path[i];
  return result;
}

// The ".." folders of a rooted path ("C:\..." or "\...", not a network
// path) resolved as the system resolves them: each takes the folder before
// it away, and one at the root stays at the root. Paths made absolute are
// kept so, and a path is made relative so: otherwise a ".." left in an
// absolute path counts as a folder of its own, and the path changes on
// every save ("C:\..\" gave "..\..", which reads back as "C:\").
std::string ResolveParentFolders(std::string_view path) {
  std::size_t root = 0;
  if (StartsWithDrive(path)) root = 3;
  else if (!path.empty() && path[0] == '\\' && (path.size() < 2 || path[1] != '\\')) root = 1;
  if (root == 0 || path.find("..") == std::string_view::npos) return std::string(path);
  std::vector<std::string_view> kept;
  std::string_view rest = path.substr(root);
  while (!rest.empty()) {
    const std::size_t at = rest.find('\\');
    const std::string_view folder = rest.substr(0, at);
    if (folder != "..") kept.push_back(folder);
    else if (!kept.empty()) kept.pop_back();
    rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + 1);
  }
  std::string result(path.substr(0, root));
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) result += '\\';
    result += kept[i];
  }
  if (!kept.empty() && path.back() == '\\') result += '\\';
  return result;
}

// `stored` (separators collapsed, not empty) joined to `folder`.
std::string JoinToFolder(std::string_view stored, std::string_view folder) {
  std::string f(folder);
  if (!f.empty() && f.back() == '\\') f.pop_back();
  if (StartsWithDrive(stored)) return std::string(stored);
  if (stored.front() == '\\') {
    if (StartsWithDrive(folder)) return f.substr(0, 2) + std::string(stored);
    return std::string(stored);
  }
  std::string rest(stored);
  std::string first = SplitFirst(rest);
  while (first == "..") {
    const std::size_t at = f.rfind('\\');
    if (at != std::string::npos) f.erase(at);
    first = SplitFirst(rest);
  }
  if (!f.empty() && f.back() != '\\') f += '\\';
  if (first.empty()) return f + rest;
  if (!rest.empty()) return f + first + '\\' + rest;
  // A folder named with its separator keeps it: "tex\" is "C:\work\tex\" here.
  return stored.back() == '\\' ? f + first + '\\' : f + first;
}

}  // namespace

std::string MakeAbsolutePath(std::string_view stored, std::string_view folder) {
  if (stored.empty()) return {};
  // The joined path is collapsed too (a network-like "\\x" under a drive
  // becomes "C:\x"), so that an absolute path reads back as itself.
  return ResolveParentFolders(CollapseSeparators(JoinToFolder(CollapseSeparators(stored), folder)));
}

std::string MakeRelativePath(std::string_view absolute_path, std::string_view folder) {
  if (absolute_path.empty()) return {};
  const std::string collapsed = ResolveParentFolders(CollapseSeparators(absolute_path));
  const std::string_view absolute = collapsed;
  std::string f(folder);
  if (!f.empty() && f.back() != '\\') f += '\\';
  std::string p(absolute);
  if (SplitFirst(f) != SplitFirst(p)) return std::string(absolute);
  for (;;) {
    const std::string folder_part = SplitFirst(f);
    const std::string path_part = SplitFirst(p);
    if (platform::EqualsPathNoCase(folder_part, path_part)) {
      if (f.empty()) return p;
      continue;
    }
    std::string result;
    const int ups = (folder_part.empty() ? 0 : 1) + CountSeparators(f);
    for (int i = 0; i < ups; ++i) result += "..\\";
    result += path_part;
    if (!p.empty()) result += '\\' + p;
    // A folder named with its separator keeps it, as in the absolute path.
    else if (!path_part.empty() && absolute.back() == '\\') result += '\\';
    return result;
  }
}

void MakeFieldAbsolute(char* field, std::size_t size, std::string_view folder) {
  ConvertField(field, size, folder, MakeAbsolutePath);
}

void MakeFieldRelative(char* field, std::size_t size, std::string_view folder) {
  ConvertField(field, size, folder, MakeRelativePath);
}

}  // namespace render
