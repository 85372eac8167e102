// The two containers of the native layout: the plain ".MPX" file and the
// ".MPZ" compound file, whose stream "Contents" holds the layout followed by
// the list of embedded items, with one storage "Embedding %lu" per item.
//
// Every writer writes the whole file beside the target and renames it over
// the target; a failed write leaves the old file as it was. Readers check
// what the file claims before taking anything. Both report their failures to
// the user themselves, with the path on a second line.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fileio/compound_file.h"
#include "fileio/native_drawing.h"
#include "fileio/native_header.h"
#include "fileio/native_layout.h"

namespace fileio {

// Messages of the native readers and writers.
inline constexpr char kOpenFailedMessage[] = "ﾌｧｲﾙのｵｰﾌﾟﾝに失敗しました";
inline constexpr char kCannotOpenMessage[] = "ファイルがオープンできません。";
inline constexpr char kWriteErrorMessage[] = "ファイルの書き込みエラーです。";

// The embedded objects of a compound-file drawing. This system has no OLE:
// the item list and the "Embedding" storages are kept byte for byte from the
// file that was read and written back on a compound-file save.
struct EmbeddedObjects {
  std::string item_list;  // the bytes after the native layout in "Contents"
  std::vector<CompoundEntry> storages;  // "Embedding %lu", in file order

  bool empty() const { return storages.empty(); }
  // True when one of the objects is a link rather than an embedding (its
  // "\1Ole" stream says so).
  bool HasLinkedObject() const;
  void Clear() {
    item_list.clear();
    storages.clear();
  }
};

// What a native read gives back.
struct NativeFileContent {
  NativeDrawing drawing;
  // Memory the drawing's records may borrow from (the bytes read).
  std::shared_ptr<const void> backing;
  MainViewValues view;
  NativeFileHeader header{};
  int version = 0;
  EmbeddedObjects objects;  // compound files only
};

// The item list of a drawing without embedded items.
std::string EmptyItemList();

// Writes the drawing as a plain file.
// *header (may be null) receives the header as written.
bool WriteFlatFile(const std::filesystem::path& path, const NativeDrawing& drawing,
                   const MainViewValues* main_view, const AppHeaderValues& app,
                   NativeFileHeader* header = nullptr);

// Writes the drawing as a compound file with the given embedded objects.
bool WriteCompoundDrawing(const std::filesystem::path& path, const NativeDrawing& drawing,
                          const MainViewValues* main_view, const AppHeaderValues& app,
                          const EmbeddedObjects& objects, NativeFileHeader* header = nullptr);

// Reads a plain file. `content->drawing` holds the values that sections
// absent from the file keep (a reset drawing); on failure it is unchanged.
// With `limits.borrow_records` the records stay in `content->backing`.
bool ReadFlatFile(const std::filesystem::path& path, NativeFileContent* content,
                  const NativeReadLimits& limits = {});

// Reads a compound file (its "Contents" stream and embedded objects).
bool ReadCompoundDrawing(const std::filesystem::path& path, NativeFileContent* content,
                         const NativeReadLimits& limits = {});

// The same reads from the bytes of a whole file in memory, reporting
// nothing (the path versions load the file and do what these do).
bool ParseFlatDrawing(const std::string& bytes, NativeFileContent* content,
                      const NativeReadLimits& limits = {});
bool ParseCompoundDrawing(const std::string& bytes, NativeFileContent* content,
                          const NativeReadLimits& limits = {});
// Either of the two, told apart by the first bytes.
bool ParseNativeDrawing(const std::string& bytes, NativeFileContent* content,
                        const NativeReadLimits& limits = {});

// Reads a native file of either container, told apart by its first bytes,
// without reporting anything (template and frame drawings).
bool ReadNativeFileQuietly(const std::filesystem::path& path, NativeFileContent* content);

// The text shown for a file error: the message, a new line and the path.
std::string FileErrorText(const char* message, const std::filesystem::path& path);

}  // namespace fileio
