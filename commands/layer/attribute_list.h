// The attribute list (dialog 321 "属性ﾘｽﾄ"): a working copy of the 255
// named attribute sets in a list whose cells are edited in place, line
// types and widths stepped by clicks, colours picked from a grid, the sets
// written to and read from a text file, and one row chosen for the owner.
//
// AttributeListModel is the list with its cell editor; CAttribListDlg the
// dialog around it. The Qt table in qt/ draws the model and forwards
// clicks and the editor's keys to it.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "commands/layer/attribute_set_file.h"
#include "ui/canvas.h"
#include "ui/command_dialog.h"

namespace commands::layer {

// Columns of the list.
enum AttributeListColumn : int {
  kColNumber, kColName, kColLayer, kColColor, kColLineType, kColWidth, kColMaterial, kColGroup,
  kAttributeListColumns
};

// The keys the cell editor reports to its owner, with their messages.
enum class CellEditKey : unsigned { Enter = 0x464, Escape = 0x465, Up = 0x466, Down = 0x467 };

// The in-place cell editor's side of the key protocol: for Enter, Up and
// Down the focus goes to the owner first and then the key is reported; for
// Escape the key is reported first. `focus_owner` and `report` are called
// in that order.
void DispatchCellEditKey(CellEditKey key, const std::function<void()>& focus_owner,
                         const std::function<void(CellEditKey)>& report);

// What a click on a cell asks of the window.
enum class ListClickAction { None, RowChosen, EditorOpened, PickerOpened, ValueStepped, FocusList };

class AttributeListModel {
 public:
  AttributeListModel();

  AttributeSetTable table;
  int row_count = kAttributeSetCount;
  int chosen_row = -1;
  // Colours of the drawing (0x00BBGGRR by number); none: colour cells are
  // edited as text instead of picked.
  std::optional<std::array<std::uint32_t, 256>> colors;
  std::array<int, kAttributeListColumns> column_widths{40, 160, 50, 50, 50, 50, 50, 50};

  bool use_group() const { return use_group_; }
  int column_count() const { return use_group_ ? 8 : 7; }
  // Rebuilds the columns for the flag, keeping the widths of the columns
  // shown (the hidden eighth width stays as it was).
  void SetUseGroup(bool use_group);
  // Cell texts from the records (what the list shows after a rebuild).
  void Rebuild();
  const std::string& CellText(int row, int column) const { return cells_[row][column]; }
  static std::string ColumnHeading(int column);

  // The column under x pixels from the row's left edge, or -1.
  int ColumnAt(int x) const;
  // The left edge of a column relative to the row's left edge.
  int ColumnLeft(int column) const;

  // Clicks on a cell (left or right, single or double).
  ListClickAction Click(int row, int column, bool right);

  // --- The cell editor.
  bool editor_visible() const { return editor_visible_; }
  int editor_row() const { return editor_row_; }
  int editor_column() const { return editor_column_; }
  const std::string& editor_text() const { return editor_text_; }
  void SetEditorText(std::string text) { editor_text_ = std::move(text); }
  void OpenEditor(int row, int column);
  // The editor lost the focus: its text goes into the record when valid.
  void CommitEditor();
  // A key the editor reported (after the focus moves, for all but Escape).
  void EditorKey(CellEditKey key);

  // --- The colour picker: opened for a row, told the chosen colour.
  int picker_row() const { return picker_row_; }
  void PickerChose(int color);

  // Called when the model changed in a way the window must show.
  std::function<void()> on_changed;

 private:
  void Notify() const;
  void SetCell(int row, int column, std::string text);

  std::vector<std::array<std::string, kAttributeListColumns>> cells_;
  bool use_group_ = false;
  bool editor_visible_ = false;
  int editor_row_ = -1, editor_column_ = -1;
  std::string editor_text_;
  int picker_row_ = -1;
};

// The layout on a size change: the list grows by the change, OK, Cancel and
// the check box move by it, the write and read buttons move down only.
struct AttributeListLayout {
  ui::Rect list, ok, cancel, write, read, use_group;
  int width = 0, height = 0;  // of the window
  bool operator==(const AttributeListLayout&) const = default;
};
AttributeListLayout ResizeAttributeListLayout(const AttributeListLayout& layout, int width, int height);

enum AttributeListControl : int {
  kAttributeListTemplate = 321,
  kAttributeListCtrl = 1118,
  kAttributeCellEdit = 1119,
  kAttributeListWrite = 3,
  kAttributeListRead = 4,
  kAttributeListUseGroup = 1516,
};
const ui::DialogTemplate& AttributeListTemplate();

// The settings of section "AtrList".
struct AttributeListSettings {
  int window_width = 0, window_height = 0;  // 0: the template's size
  std::array<int, kAttributeListColumns> column_widths{40, 160, 50, 50, 50, 50, 50, 50};
  int top_index = 0;
  bool use_group = false;
  static AttributeListSettings Load();
  void Save() const;
};

class CAttribListDlg : public ui::CCommandDialog {
 public:
  CAttribListDlg();

  AttributeListModel list;
  // The first visible row and the window size while open (the window keeps
  // them up to date; they are stored on closing).
  int top_index = 0;
  int window_width = 0, window_height = 0;

  // The file dialogs (the Qt layer installs them; tests script them).
  // Empty: cancelled.
  std::function<std::optional<std::filesystem::path>(bool save)> choose_file;

  // The owner's side: the chosen row's record after OK, or null.
  const AttributeSetRecord* ChosenRecord() const;

  // The window is destroyed: the settings are stored.
  void StoreSettings() const;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCancel() override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;

 private:
  void WriteFile();
  void ReadFile();
};

}  // namespace commands::layer
