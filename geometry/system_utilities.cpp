/*
 * Deletes settings subtrees, handles CP932 path text, creates folders, places popup windows and
 * carries a cancel request between callers. The functions stand alone, except that MakeFolderPath
 * strips its path through RemoveTrailingBackslash, which in turn relies on GetLastChar. One
 * process-wide flag is shared: RequestCancel raises it and IsEscapePressed consumes it.
 */
#include "geometry/system_utilities.h"

#include <filesystem>
#include <system_error>

#include "platform/cp932.h"
#include "platform/paths.h"
#include "platform/settings_store.h"

#ifndef ORV_VERSION
#define ORV_VERSION "0.0.0"
#endif

namespace geometry {
namespace {
std::atomic<bool> cancel_requested{false};
}

int DeleteRegKeyTree(platform::SettingsStore& store, std::string_view root,
                     std::string_view sub_key) {
  if (sub_key.empty()) return 0;
  std::string key(root);
  if (!key.empty()) key.push_back('\\');
  key.append(sub_key);
  return store.DeleteKeyTree(key) ? 1 : 0;
}

int GetLastChar(std::string_view text, std::string* last) {
  last->clear();
  if (text.empty()) return 0;
  std::size_t start = 0;
  // Walks from the front because the second byte of a double-byte character can have the same
  // value as a backslash; looking at the last byte alone would mistake half a character for a
  // separator.
  for (std::size_t i = 0; i < text.size(); i += platform::Cp932CharLength(text, i)) start = i;
  *last = std::string(text.substr(start));
  return 1;
}

int RemoveTrailingBackslash(std::string* path) {
  if (path->size() <= 3) return 0;
  std::string last;
  GetLastChar(*path, &last);
  // A double-byte last character comes back as two bytes and cannot equal this one-byte string, so
  // pop_back never splits a character.
  if (last != "\\") return 0;
  path->pop_back();
  return 1;
}

int MakeFolderPath(std::string_view stored_path) {
  std::string path(stored_path);
  RemoveTrailingBackslash(&path);
  std::string utf8;
  if (!platform::TryCp932ToUtf8(path, &utf8)) return 2;
  const std::optional<std::filesystem::path> local = platform::DefaultPathMapper().ToLocal(utf8);
  if (!local) return 2;
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(*local, ec);
  if (std::filesystem::exists(status)) return std::filesystem::is_directory(status) ? -1 : 1;
  // Create each missing folder along the path; a file in the way fails.
  std::filesystem::path prefix;
  // For /a/b the prefixes are /, /a and /a/b. Folders made before a failure stay in place.
  for (const std::filesystem::path& part : *local) {
    prefix /= part;
    const std::filesystem::file_status s = std::filesystem::status(prefix, ec);
    if (std::filesystem::is_directory(s)) continue;
    if (std::filesystem::exists(s) || !std::filesystem::create_directory(prefix, ec) || ec)
      return 2;
  }
  return 0;
}

ScreenPoint PositionRectAtCursor(int left, int top, int right, int bottom, ScreenPoint cursor,
                                 int anchor, int work_width, int work_height) {
  const int w = right - left, h = bottom - top;
  const int dx[3] = {0, w / 2, w}, dy[3] = {0, h / 2, h};
  // Adding 3 keeps the index in range for a negative anchor: -1 % 3 is -1, which becomes column 2.
  // Anchor 5 gives column 2 and row 1, the middle of the right edge.
  const int column = ((anchor % 3) + 3) % 3;
  const int row = anchor / 3 >= 0 && anchor / 3 < 3 ? anchor / 3 : 0;
  ScreenPoint p{cursor.x - dx[column], cursor.y - dy[row]};
  if (p.x < 0)
    p.x = 0;
  else if (p.x + w > work_width)
    p.x = work_width - w;
  if (p.y < 0)
    p.y = 0;
  else if (p.y + h > work_height)
    p.y = work_height - h;
  return p;
}

void RequestCancel() { cancel_requested.store(true); }
// Reading and clearing in one atomic step means a request made in between cannot be lost.
int IsEscapePressed() { return cancel_requested.exchange(false) ? 1 : 0; }

std::string ProgramVersionString() { return ORV_VERSION; }

}  // namespace geometry
