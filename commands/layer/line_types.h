// Line types: the pattern editor on pixel coordinates and the line-type
// dialog (170 "線種の設定") over a working copy of the drawing's line-type
// table. The patterns' text forms live with the table itself
// (document/dash_patterns.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/attribute_tables.h"
#include "document/dash_patterns.h"
#include "ui/command_dialog.h"

namespace commands::layer {

inline constexpr int kLineTypeCount = 32;
inline constexpr int kScreenStyleCount = 5;  // solid .. dash-dot-dot

// The text forms and the entry fields of a pattern belong to the table.
using document::EntryPattern;
using document::EntryStyle;
using document::FormatDashLength;
using document::FormatDashPattern;
using document::kMaxDashElements;
using document::ParseDashLength;
using document::ParseDashPattern;
using document::SetEntryPattern;
using document::SetEntryStyle;

// The graphic pattern editor: elements drawn from the left margin along the
// baseline, their boundaries dragged, appended to or typed over.
class DashPatternEditor {
 public:
  // Hit kinds: a boundary (or the append zone), an element's label.
  enum HitKind { kHitNone = 0, kHitBoundary = 1, kHitLabel = 2 };
  struct Hit {
    int kind = kHitNone;
    int index = -1;
  };

  std::vector<std::uint16_t> pattern;

  // Takes a pattern for a window of the size; the scale fits the pattern
  // into three quarters of the width.
  void SetPattern(std::vector<std::uint16_t> new_pattern, int width, int height);
  void Resize(int width, int height);

  int left_margin() const { return height_ / 2; }
  int baseline() const { return height_ * 2 / 3; }
  double scale() const { return scale_; }
  // The x of each element's start and, last, of the pattern's end (empty
  // for an empty pattern).
  std::vector<int> Boundaries() const;

  Hit HitTest(int x, int y) const;

  // The mouse: true when the pattern changed. A press on a label opens the
  // value edit instead (value_edit_index() >= 0).
  bool Press(int x, int y);
  bool Move(int x);
  bool Release(int x);
  bool dragging() const { return dragging_; }
  int dragged_index() const { return drag_index_; }

  // The value edit over a label.
  int value_edit_index() const { return edit_index_; }
  std::string value_edit_text() const;
  // Commits the typed text (nothing for an empty text) and closes the edit.
  bool CommitValueEdit(std::string_view text);

 private:
  void Rescale();
  double DragValue(int x) const;

  int width_ = 0, height_ = 0;
  double scale_ = 1.0;
  bool dragging_ = false;
  int drag_index_ = -1;
  int press_x_ = 0;
  double press_value_ = 0.0;
  int edit_index_ = -1;
};

enum LineTypeControl : int {
  kLineTypeTemplate = 170,
  kLineTypeList = 1019,
  kLineTypeEditor = 1020,
  kLineTypeName = 1021,
  kLineTypeStyle = 1023,
  kLineTypePatternText = 1024,
};
const ui::DialogTemplate& LineTypeTemplate();

// Where a click in a list item falls, by x.
enum class LineTypeColumn { Number, PatternMark, CurrentMark, Pattern, Style };
LineTypeColumn LineTypeColumnAt(int x, int item_width, int item_height);

class CLineTypeDlg : public ui::CCommandDialog {
 public:
  CLineTypeDlg();

  // Filled by the owner: the drawing's 256 entries and the current type.
  std::array<document::AttributeEntry, document::kAttributeTableSize> table{};
  int current = 1;
  int selected() const { return selected_; }

  DashPatternEditor editor;
  // The editor's size in pixels (the window sets it; tests choose one).
  int editor_width = 400, editor_height = 36;

  // The list: a left click on item (0-31) at x, a double click.
  void ListClick(int item, int x, int item_width, int item_height);
  void ListDoubleClick(int item);

  // The editor's mouse and value edit; each writes the pattern back into the
  // selected entry and refreshes the pattern text.
  void EditorPress(int x, int y);
  void EditorMove(int x);
  void EditorRelease(int x);
  void EditorCommitValue(std::string_view text);

 protected:
  void OnInitDialog() override;
  void OnControlChanged(int id) override;
  void OnLeaveControl(int id) override;

 private:
  void Select(int line_type);
  void StorePattern();
  document::AttributeEntry& entry() { return table[selected_]; }
  int selected_ = 1;
  bool filling_ = false;
};

}  // namespace commands::layer
