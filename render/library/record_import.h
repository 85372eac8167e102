// Copying lights or materials from another drawing into the table being
// edited, with undo and redo inside the import dialog. The dialog holds the
// caller's table (target) and the source drawing's table; list item k shows
// record k + 1, so records 1-200 are offered and slot 0 never changes.
//
// The selection block is what a drag of source items carries and what ">>"
// imports: int32 n, then n ascending 0-based source positions (4 + 4n
// bytes, little-endian).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/render_records.h"

namespace render::library {

inline constexpr int kImportItems = 200;

std::string MakeSelectionBlock(const std::vector<int>& positions);
// The positions of a block, or nothing when the block is not exactly
// 4 + 4n bytes with 0 <= n <= 200 and strictly ascending positions 0..199.
std::optional<std::vector<int>> ReadSelectionBlock(std::string_view block);

template <class Record>
class RecordImport {
 public:
  static constexpr int kSlots = 256;

  RecordImport();
  Record target[kSlots]{};
  Record source[kSlots]{};
  // Told of every target record that changed (repaint, stale thumbnail).
  std::function<void(int record)> target_changed;

  // Records to source positions: each lands at anchor + 1 + (e - first),
  // where anchor is the selected target item (-1: none, as item 0). Targets
  // outside 1..200 are skipped with the table's message, once. Every call
  // is one undo step, even an empty one (which drops the redo steps).
  void Import(const std::vector<int>& positions, int anchor);
  bool CanUndo() const { return current_ > 0; }
  bool CanRedo() const { return current_ < static_cast<int>(steps_.size()); }
  void Undo();
  void Redo();
  int steps() const { return static_cast<int>(steps_.size()); }

  // The source from a drawing's render file (defaults where it has none or
  // it does not read; no message).
  void ReadSource(const std::filesystem::path& drawing);
  // The source from a table of 256 records (an open drawing).
  void SetSource(const Record* table);

 private:
  struct Entry {
    int index;
    Record before, after;
  };
  std::vector<std::vector<Entry>> steps_;
  int current_ = 0;  // steps applied
};

using LightImport = RecordImport<LightRecord>;
using MaterialImport = RecordImport<MaterialRecord>;

}  // namespace render::library
