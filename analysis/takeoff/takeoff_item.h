// One master item of the quantity take-off and its text line.
//
// A master item says which primitives it counts (count kind and the
// attributes they must share with it), how its result is labelled
// (category path, name, ID, unit) and what the master window may do with it
// (break the counts down by one attribute, start a drawing command). The
// same value also carries a counted result. Items travel between drawings,
// text files and the clipboard as one text line each:
//
//   "<path>/<name>" S 2 S <ID> S <flags> S 0 S <layer> S 0 S <colour> S
//   <line type> S <width> S <material> S <group> S <fill> S <fill RGB> S
//   <kind> S <unit code> S "<unit>" S <command> S "<text1>" S "<text2>" S
//   <classify> S
//
// with S a TAB (kind 2) or a comma (kind 1). All strings are CP932 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace analysis::takeoff {

// Separators of the text line.
enum LineKind : int { kCommaLine = 1, kTabLine = 2 };

// Count kinds.
enum CountKind : int { kCountPieces = 1, kCountLength = 2, kCountArea = 3, kCountVolume = 4 };

// Match-flag bits, also the values of the classify attribute.
enum MatchFlag : std::uint32_t {
  kMatchLayer = 2,
  kMatchColor = 4,
  kMatchLineType = 8,
  kMatchWidth = 16,
  kMatchGroup = 32,
  kMatchMaterial = 64,
  kMatchFill = 128,
};

// The fill colour that stands for an RGB fill.
inline constexpr int kRgbFillColor = 253;

class TakeOffMasterItem {
 public:
  TakeOffMasterItem() = default;
  TakeOffMasterItem(const TakeOffMasterItem&) = default;
  TakeOffMasterItem& operator=(const TakeOffMasterItem&) = default;
  virtual ~TakeOffMasterItem() = default;

  // Empty strings, every number 0 and the master index -1.
  void Clear();
  void CopyFrom(const TakeOffMasterItem& other) { *this = other; }

  // The item as one line (see the file comment); empty when the category
  // path or the name is empty.
  std::string ToTextLine(int kind) const;
  // Fills the item from one line: 0 when an item was read, -1 for an empty
  // line, 1 when the line names nothing. A line without the key separator
  // is read as a bare name (category path empty).
  int FromTextLine(std::string_view line, int kind);

  // The key of the line: category path, "/", name ("//A" in the root).
  std::string Key() const;
  // Deleted items (no name) are skipped by every consumer.
  bool live() const { return !name.empty(); }

  std::string category;  // "/" for the root, else "/A/B"
  std::string name;
  std::string id;
  std::uint32_t match_flags = 0;
  int reserved1 = 0;
  int layer = 0;
  int reserved2 = 0;
  int color = 0;
  int line_type = 0;
  int width = 0;
  int material = 0;
  int group = 0;
  int fill_color = 0;
  std::int32_t fill_rgb = 0;
  int classify = 0;
  int count_kind = 0;
  int unit_code = 0;
  std::string unit;  // shown text, then an optional "[picture]"
  int draw_command = 0;
  std::string reserved_text1;
  std::string reserved_text2;
  // Results only: the total of kinds 2-4, or the count of the other kinds;
  // the master item's index, -1 for a breakdown entry.
  double amount = 0.0;
  int count = 0;
  int master_index = 0;
};

using TakeOffMasterItemArray = std::vector<TakeOffMasterItem>;

// The kind's name ("個数", "長さ", "面積", "容積"; CP932), empty for others.
std::string CountKindName(int kind);

// The unit text split at its first "[": the part shown, and the number
// picture up to the next "]" (to the end without one).
struct UnitParts {
  std::string shown;
  std::string picture;
};
UnitParts SplitUnitText(std::string_view unit);

// The counted value as the result list shows it: kinds 2-4 converted by the
// unit code and formatted by the picture ("##.0" without one), other kinds
// the count by the picture ("##").
std::string FormatQuantity(const TakeOffMasterItem& item);

// What a typed text may hold. The line format has no escapes: a name or a
// category label may not hold "/" or a double quote, no text may hold a
// double quote, a line end or a TAB, and an ID (written without quotes)
// no comma either.
enum class TextRole { Name, CategoryLabel, Id, Unit };
bool IsStorableText(std::string_view cp932, TextRole role);
// The message shown when a typed text is refused (UTF-8).
std::string_view RefusedTextMessage(TextRole role);

}  // namespace analysis::takeoff
