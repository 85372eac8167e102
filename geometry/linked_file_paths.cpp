/*
 * Splits, joins and resolves stored Shift-JIS paths, and packs a file name with its two folders
 * into a chain of primitive records or reads it back. Writing goes from paths through
 * SplitForChain to three strings and then to record bytes; reading goes through ChainReader and
 * ComposeStoredPath. ResolveRelativePath and MakeRelativePath work on the directory text from
 * SplitStoredPath, with a UNC share taken off first. The layer functions are separate and work on
 * a 256-bit set inside a record.
 */
#include "geometry/linked_file_paths.h"

#include <cstring>
#include <vector>

#include "platform/cp932.h"

namespace geometry {
namespace {

constexpr std::size_t kMaxPieceBytes = 255;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string Cut(std::string_view text, std::size_t max_bytes) {
  return std::string(platform::TruncateCp932(text, max_bytes));
}

// The start of the last whole character of the text, or npos when empty.
std::size_t LastCharStart(std::string_view text) {
  std::size_t last = std::string_view::npos;
  // Walks from the front because a byte near the end does not show by itself whether it is a
  // character or the second half of one.
  for (std::size_t i = 0; i < text.size(); i += platform::Cp932CharLength(text, i)) last = i;
  return last;
}

// The last character must also be one byte long. A folder ending in the bytes 0x95 0x5C ends in a
// kanji, so ComposeStoredPath still adds its separator.
bool EndsWithSeparator(std::string_view text) {
  const std::size_t last = LastCharStart(text);
  return last != std::string_view::npos && last + 1 == text.size() && IsSeparator(text[last]);
}

// The components of a directory, split at whole-character separators; a
// trailing separator ends the last component and adds none.
std::vector<std::string> Components(std::string_view directory) {
  std::vector<std::string> parts;
  std::string current;
  bool open = false;
  for (std::size_t i = 0; i < directory.size();) {
    const std::size_t n = platform::Cp932CharLength(directory, i);
    if (n == 1 && IsSeparator(directory[i])) {
      // A leading separator gives an empty first component: "\a\b\" becomes "", "a", "b".
      parts.push_back(current);
      current.clear();
      open = false;
    } else {
      current.append(directory.substr(i, n));
      open = true;
    }
    i += n;
  }
  if (open) parts.push_back(current);
  return parts;
}

// Appends the next `count` bytes of the chain's text from (record, offset).
struct ChainReader {
  const PrimitiveRecord* head;
  int count;
  int record;
  int offset = 16;

  // Reads up to a NUL (skipped) or the end of the records.
  std::string ReadString() {
    std::string text;
    while (record < count) {
      const std::uint8_t byte = head[record].bytes[offset];
      // Advancing before the test consumes the NUL, so the next call starts at the following
      // string.
      Advance();
      if (byte == 0) break;
      text.push_back(static_cast<char>(byte));
    }
    // The cut comes after the whole string is consumed, so an overlong one does not shift the
    // start of the next.
    return Cut(text, kMaxLinkedPathBytes);
  }
  void Advance() {
    if (++offset == kRecordSize) {
      offset = 16;
      ++record;
    }
  }
};

}  // namespace

// Finds the last separator and then the last dot after it, so a dot in a folder name never starts
// the extension. "C:\a.b\x.y.mpx" gives "C:", "\a.b\", "x.y" and ".mpx"; a file called ".mpx" is
// all extension. A UNC path has no drive and keeps server and share in the directory.
StoredPathPieces SplitStoredPath(std::string_view path) {
  StoredPathPieces pieces;
  std::size_t start = 0;
  if (path.size() >= 2 && path[1] == ':' && static_cast<unsigned char>(path[0]) < 0x80) {
    pieces.drive = std::string(path.substr(0, 2));
    start = 2;
  }
  std::size_t directory_end = start;  // one past the last separator
  for (std::size_t i = start; i < path.size(); i += platform::Cp932CharLength(path, i))
    if (IsSeparator(path[i]) && platform::Cp932CharLength(path, i) == 1) directory_end = i + 1;
  std::size_t dot = std::string_view::npos;
  for (std::size_t i = directory_end; i < path.size(); i += platform::Cp932CharLength(path, i))
    if (path[i] == '.' && platform::Cp932CharLength(path, i) == 1) dot = i;
  const std::size_t name_end = dot == std::string_view::npos ? path.size() : dot;
  pieces.directory = Cut(path.substr(start, directory_end - start), kMaxPieceBytes);
  pieces.name = Cut(path.substr(directory_end, name_end - directory_end), kMaxPieceBytes);
  pieces.extension = Cut(path.substr(name_end), kMaxPieceBytes);
  return pieces;
}

std::string ComposeStoredPath(std::string_view drive, std::string_view directory,
                              std::string_view name, std::string_view extension) {
  std::string path(drive);
  path.append(directory);
  if (!directory.empty() && !EndsWithSeparator(directory)) path.push_back('\\');
  path.append(name);
  if (!extension.empty() && extension[0] != '.') path.push_back('.');
  path.append(extension);
  return path;
}

bool IsUncPath(std::string_view path) {
  return path.size() >= 2 && path[0] == '\\' && path[1] == '\\';
}

// Cuts at the second backslash after the leading pair: "\\server\share\a.mpx" leaves
// "\\server\share" in *share and "\a.mpx" in *path. A '/' does not count here.
int SplitUncShare(std::string* path, std::string* share) {
  if (!IsUncPath(*path)) return 0;
  int separators = 0;
  for (std::size_t i = 2; i < path->size(); i += platform::Cp932CharLength(*path, i)) {
    if ((*path)[i] != '\\' || platform::Cp932CharLength(*path, i) != 1) continue;
    if (++separators == 2) {
      *share = path->substr(0, i);
      path->erase(0, i);
      return 1;
    }
  }
  return 0;
}

// The 2 covers the NULs between the strings. The + 1 leaves at least one zero byte after the text,
// so the last string is terminated too: 47 bytes take one record, 48 take two.
int LinkedFileRecordCount(std::string_view name, std::string_view absolute_folder,
                          std::string_view relative_folder) {
  const std::size_t text = name.size() + absolute_folder.size() + relative_folder.size() + 2;
  return static_cast<int>(text / kLinkedTextPerRecord) + 1;
}

int WriteLinkedFileStrings(PrimitiveRecord* out, int capacity, std::string_view name,
                           std::string_view absolute_folder, std::string_view relative_folder) {
  const int records = LinkedFileRecordCount(name, absolute_folder, relative_folder);
  if (out == nullptr || records > capacity) return -1;
  std::string text(name);
  text.push_back('\0');
  text.append(absolute_folder);
  text.push_back('\0');
  text.append(relative_folder);
  // Zeroing supplies the padding and the final NUL; it has to come before set_type, whose values
  // it would wipe.
  std::memset(out, 0, sizeof(PrimitiveRecord) * records);
  out[0].set_type(OBJ2_EXTPATH);
  for (int r = 1; r < records; ++r) out[r].set_type(CMARK);
  for (std::size_t i = 0; i < text.size(); ++i)
    out[i / kLinkedTextPerRecord].bytes[16 + i % kLinkedTextPerRecord] =
        static_cast<std::uint8_t>(text[i]);
  return records;
}

namespace {
// The absolute path is split second, so its file name wins when both are given. An empty path
// leaves its folder string untouched, which is empty in both callers.
void SplitForChain(std::string_view absolute_path, std::string_view relative_path,
                   std::string* name, std::string* absolute_folder,
                   std::string* relative_folder) {
  if (!relative_path.empty()) {
    StoredPathPieces r = SplitStoredPath(relative_path);
    *relative_folder = r.drive + r.directory;
    *name = r.name + r.extension;
  }
  if (!absolute_path.empty()) {
    StoredPathPieces a = SplitStoredPath(absolute_path);
    *absolute_folder = a.drive + a.directory;
    *name = a.name + a.extension;
  }
}
}  // namespace

int MakeLinkedFileRecord(PrimitiveRecord* out, int capacity, std::string_view absolute_path,
                         std::string_view relative_path) {
  std::string name, absolute_folder, relative_folder;
  SplitForChain(absolute_path, relative_path, &name, &absolute_folder, &relative_folder);
  return WriteLinkedFileStrings(out, capacity, name, absolute_folder, relative_folder);
}

// Shares its split with MakeLinkedFileRecord, so a buffer sized from this result fits that chain.
int LinkedFileRecordCountFor(std::string_view absolute_path, std::string_view relative_path) {
  std::string name, absolute_folder, relative_folder;
  SplitForChain(absolute_path, relative_path, &name, &absolute_folder, &relative_folder);
  return LinkedFileRecordCount(name, absolute_folder, relative_folder);
}

int FindLinkedPathRecord(const PrimitiveRecord* head, int count) {
  for (int i = 0; head != nullptr && i < count; ++i)
    if (head[i].type() == OBJ2_EXTPATH) return i;
  return -1;
}

int ReadLinkedFileStrings(const PrimitiveRecord* head, int count, std::string* name,
                          std::string* absolute_folder, std::string* relative_folder) {
  name->clear();
  absolute_folder->clear();
  relative_folder->clear();
  const int first = FindLinkedPathRecord(head, count);
  if (first < 0) return 0;
  // The three reads have to keep the order in which WriteLinkedFileStrings joins the strings.
  ChainReader reader{head, count, first};
  *name = reader.ReadString();
  *absolute_folder = reader.ReadString();
  *relative_folder = reader.ReadString();
  return 1;
}

// The stored name already holds its extension, so it is passed whole with an empty one. If both
// folders are empty the result is still 1, with two empty paths.
int MakeLinkedFilePaths(const PrimitiveRecord* head, int count, std::string* absolute_path,
                        std::string* relative_path) {
  absolute_path->clear();
  relative_path->clear();
  std::string name, absolute_folder, relative_folder;
  if (!ReadLinkedFileStrings(head, count, &name, &absolute_folder, &relative_folder)) return 0;
  if (!absolute_folder.empty()) *absolute_path = ComposeStoredPath({}, absolute_folder, name, {});
  if (!relative_folder.empty()) *relative_path = ComposeStoredPath({}, relative_folder, name, {});
  return 1;
}

// For base "C:\a\b\x.mpx" and relative "..\c\y.mpx", dir1 goes from "\a\b" to "\a", rest is left
// as "c\", and *out becomes "C:\a\c\y.mpx".
int ResolveRelativePath(std::string_view base, std::string_view relative, std::string* out) {
  if (base.empty() || relative.empty()) return 0;
  const StoredPathPieces b = SplitStoredPath(base);
  const StoredPathPieces r = SplitStoredPath(relative);
  if (!r.drive.empty() || IsUncPath(relative)) {
    *out = std::string(relative);
    return 1;
  }
  out->clear();
  std::string dir1 = b.directory;
  std::string share;
  const bool unc = IsUncPath(base);
  if (unc && !SplitUncShare(&dir1, &share)) return 0;
  std::string directory;
  // A leading separator means the root of the base's drive or share, so the base folder is left
  // out.
  if (!r.directory.empty() && IsSeparator(r.directory[0])) {
    directory = share + r.directory;
  } else {
    if (EndsWithSeparator(dir1)) dir1.pop_back();
    std::string_view rest = r.directory;
    // Only leading "." and ".." components are folded. The first ordinary one ends the loop, and
    // everything from there on is copied as it stands.
    while (true) {
      std::size_t end = std::string_view::npos;
      for (std::size_t i = 0; i < rest.size(); i += platform::Cp932CharLength(rest, i))
        if (IsSeparator(rest[i]) && platform::Cp932CharLength(rest, i) == 1) {
          end = i;
          break;
        }
      if (end == std::string_view::npos) break;
      const std::string_view component = rest.substr(0, end);
      if (platform::EqualsCp932NoCase(component, ".")) {
        rest.remove_prefix(end + 1);
      } else if (platform::EqualsCp932NoCase(component, "..")) {
        std::size_t cut = std::string::npos;
        for (std::size_t i = 0; i < dir1.size(); i += platform::Cp932CharLength(dir1, i))
          if (IsSeparator(dir1[i]) && platform::Cp932CharLength(dir1, i) == 1) cut = i;
        // No separator is left once the top folder has been removed, so another ".." would climb
        // above the root.
        if (cut == std::string::npos) return 0;
        dir1.erase(cut);
        rest.remove_prefix(end + 1);
      } else {
        break;
      }
    }
    directory = share + dir1 + "\\" + std::string(rest);
  }
  *out = ComposeStoredPath(unc ? std::string() : b.drive, directory, r.name, r.extension);
  return 1;
}

// Drops the leading components both folders share, writes one "..\" for each left in the base and
// appends those left in the target. From "C:\a\b\x.mpx" to "C:\a\c\y.mpx" the shared part is ""
// and "a", which gives "..\c\y.mpx".
int MakeRelativePath(std::string_view base, std::string_view target, std::string* out) {
  if (base.empty() || target.empty()) return 0;
  const StoredPathPieces b = SplitStoredPath(base);
  const StoredPathPieces t = SplitStoredPath(target);
  const bool unc1 = IsUncPath(base), unc2 = IsUncPath(target);
  if (!platform::EqualsCp932NoCase(b.drive, t.drive) || unc1 != unc2) {
    *out = std::string(target);
    return 0;
  }
  std::string dir1 = b.directory, dir2 = t.directory;
  if (unc1) {
    std::string share1, share2;
    if (!SplitUncShare(&dir1, &share1) || !SplitUncShare(&dir2, &share2)) return 0;
    if (!platform::EqualsCp932NoCase(share1, share2)) {
      *out = std::string(target);
      return 0;
    }
  }
  const std::vector<std::string> c1 = Components(dir1), c2 = Components(dir2);
  std::size_t i = 0;
  while (i < c1.size() && i < c2.size() && platform::EqualsCp932NoCase(c1[i], c2[i])) ++i;
  std::string directory;
  // A target below the base folder gets the prefix ".\". For the same folder ComposeStoredPath
  // adds the backslash to ".", so the result looks like ".\y.mpx".
  if (i < c1.size()) {
    for (std::size_t k = i; k < c1.size(); ++k) directory += "..\\";
  } else if (i < c2.size()) {
    directory = ".\\";
  } else {
    directory = ".";
  }
  for (std::size_t k = i; k < c2.size(); ++k) directory += c2[k] + "\\";
  *out = ComposeStoredPath({}, directory, t.name, t.extension);
  return 1;
}

// A set bit means hidden, so the result is inverted. Layer 10 is bit 2 of byte 1. Layers outside 0
// to 255 count as shown, without reading the set.
int TestLayerBit(const std::uint8_t* set, int layer) {
  if (layer < 0 || layer > 255) return 1;
  return (set[layer / 8] & (1u << (layer % 8))) ? 0 : 1;
}

// An out-of-range layer changes nothing and reports 1.
int ChangeLayerBit(std::uint8_t* set, int layer, int mode) {
  if (layer < 0 || layer > 255) return 1;
  const std::uint8_t mask = static_cast<std::uint8_t>(1u << (layer % 8));
  if (mode == 0)
    set[layer / 8] |= mask;
  else if (mode > 0)
    set[layer / 8] &= static_cast<std::uint8_t>(~mask);
  else
    set[layer / 8] ^= mask;
  return TestLayerBit(set, layer);
}

// The first layer set decides; a null head counts as having none.
int IsOverlayLayerShown(const PrimitiveRecord* head, int count, int layer) {
  for (int i = 0; head != nullptr && i < count; ++i)
    if (head[i].type() == OBJ2_EXTLAYER) return TestLayerBit(head[i].bytes + kLayerSetOffset, layer);
  return 1;
}

}  // namespace geometry
