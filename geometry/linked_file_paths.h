// Where a symbol, overlay or image reference finds its file, and which layers
// of a referenced drawing it hides.
//
// Paths are Shift-JIS Windows paths as stored in drawings ("C:\a\b.mpx",
// "\\server\share\a.mpx", "..\c\y.mpx"). A double-byte character counts as one
// character, so a trail byte equal to '\' or '.' is never a separator.
//
// The path chain inside a reference primitive is a record of type 74 followed
// by CMARK records; bytes 16-63 of each carry 48 bytes of the text "file name
// NUL absolute folder NUL relative folder", the rest of the last record zero.
// The layer set is bytes 16-47 of a record of type 73: bit n mod 8 of byte
// 16 + n / 8 set hides layer n.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "geometry/primitive_record.h"

namespace geometry {

// Longest stored path string, without its terminator.
inline constexpr int kMaxLinkedPathBytes = 259;
inline constexpr int kLinkedTextPerRecord = 48;

struct StoredPathPieces {
  std::string drive;      // "C:" or empty
  std::string directory;  // "\a\b\" (with its trailing separator) or empty
  std::string name;       // "x"
  std::string extension;  // ".mpx" (with its dot) or empty
};

StoredPathPieces SplitStoredPath(std::string_view path);
// Drive, directory (a '\' added unless it is empty or ends in a separator),
// name, '.' unless the extension is empty or begins with one, extension.
std::string ComposeStoredPath(std::string_view drive, std::string_view directory,
                              std::string_view name, std::string_view extension);
// True when the path begins with two backslashes.
bool IsUncPath(std::string_view path);
// Moves the "\\server\share" prefix of a UNC path into *share, leaving the
// path from the separator that ends the share on; 1. 0 (nothing changed)
// when the path is not UNC or has no separator after its share name.
int SplitUncShare(std::string* path, std::string* share);

// Records the chain of these three strings takes.
int LinkedFileRecordCount(std::string_view name, std::string_view absolute_folder,
                          std::string_view relative_folder);
// Writes the chain from `out` on; the records written, or -1 (nothing
// written) when they would not fit in `capacity` records.
int WriteLinkedFileStrings(PrimitiveRecord* out, int capacity, std::string_view name,
                           std::string_view absolute_folder, std::string_view relative_folder);
// Splits an absolute and a relative path (either may be empty) into the
// three strings and writes their chain; as WriteLinkedFileStrings.
int MakeLinkedFileRecord(PrimitiveRecord* out, int capacity, std::string_view absolute_path,
                         std::string_view relative_path);
// The records of the chain MakeLinkedFileRecord would write.
int LinkedFileRecordCountFor(std::string_view absolute_path, std::string_view relative_path);

// Index within the primitive of its first record of type 74, or -1.
int FindLinkedPathRecord(const PrimitiveRecord* head, int count);
// Reads the three strings of the chain of the primitive (`count` records
// readable from its head); each is cut at kMaxLinkedPathBytes. 1, or 0 (all
// three empty) when the primitive has no chain.
int ReadLinkedFileStrings(const PrimitiveRecord* head, int count, std::string* name,
                          std::string* absolute_folder, std::string* relative_folder);
// The absolute path (absolute folder + name) and the relative path (relative
// folder + name), each empty when its folder is; 1, or 0 without a chain.
int MakeLinkedFilePaths(const PrimitiveRecord* head, int count, std::string* absolute_path,
                        std::string* relative_path);

// The path that `relative` names seen from the folder of the file `base`; 1,
// or 0 when it cannot be resolved (".." above the root, a UNC base without a
// share; *out emptied, or untouched when an input is empty).
int ResolveRelativePath(std::string_view base, std::string_view relative, std::string* out);
// `target` relative to the folder of the file `base` (".\", "..\"...); 1, or
// 0 when none exists (another drive or share: *out = target; untouched when
// an input is empty).
int MakeRelativePath(std::string_view base, std::string_view target, std::string* out);

// Layer sets: `set` is the 32 bytes at offset 16 of a type-73 record.
inline constexpr int kLayerSetOffset = 16;
int TestLayerBit(const std::uint8_t* set, int layer);
// mode 0 hides, above 0 shows, below 0 toggles; 1 when shown afterwards.
int ChangeLayerBit(std::uint8_t* set, int layer, int mode);
// 1 when the primitive's first type-73 record shows the layer or it has none.
int IsOverlayLayerShown(const PrimitiveRecord* head, int count, int layer);

}  // namespace geometry
