// The light grid of the light table editor: the editor's 256-light working
// copy shown as pages of columns, one light per row (row r is light r,
// 1..200). Page 1 "種類と色", page 2 "位置" (its tab always hidden), page 3
// "スポットと減衰" and page 4 "全て" with all 19 columns. The grid keeps no
// texts: every read and write is a read or write of a light's field, and
// every change is recorded in the editor's undo stack under its group page.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "grid/window/paged_grid.h"
#include "render/files/render_records.h"

namespace grid {
class CGridUndoStack;
}

namespace render::lights {

inline constexpr int kLightGridPages = 4;
inline constexpr int kLightAllPage = 4;
inline constexpr int kLightAllColumns = 19;

// The fields of a light in the order of the all page's columns (column =
// field + 1).
enum LightGridField : int {
  kLightFieldName,
  kLightFieldEnabled,
  kLightFieldShadow,
  kLightFieldShadowFactor,
  kLightFieldKind,
  kLightFieldDiffuse,
  kLightFieldSpecular,
  kLightFieldIntensity,
  kLightFieldX0,
  kLightFieldY0,
  kLightFieldZ0,
  kLightFieldX1,
  kLightFieldY1,
  kLightFieldZ1,
  kLightFieldConeA,
  kLightFieldConeB,
  kLightFieldKc,
  kLightFieldKl,
  kLightFieldKq,
};

// A cell of a group page (1 to 3).
struct LightGridCell {
  int page = 0, column = 0;
};
// The group page cell an all-page column shows (pages 1-3 map to
// themselves); page 0 for a column of no page.
LightGridCell GroupCellOf(int page, int column);
// The field of a cell of any page; -1 for none.
int LightFieldOf(int page, int column);

// What the grid asks of the editor that holds it.
class LightGridOwner {
 public:
  virtual ~LightGridOwner() = default;
  virtual grid::CGridUndoStack& UndoStack() = 0;
  // After each paint: the preview follows the current row.
  virtual void UpdatePreview(int row) = 0;
  // A position button: the editor closes to have points picked.
  virtual void CloseForPick() = 0;
};

// The system dialogs behind the "参照..." buttons (set by the windows).
struct LightGridServices {
  std::function<std::optional<ui::Rgb>(ui::Rgb)> choose_color;
};

class CLightGridWnd : public grid::CPagedGridWnd {
 public:
  static constexpr int kRowCount = 200;

  // `table` holds 256 lights (owned by the editor); `owner` may be null.
  CLightGridWnd(LightRecord* table, LightGridOwner* owner, int mode = 0x11,
                int row_count = kRowCount, std::string section = "Light");

  // The four pages with their columns, widths and hidden columns, the
  // background picture of `program_folder` when there is one, then the
  // settings of the section.
  void Create(const std::filesystem::path& program_folder = {});
  // Writes the settings of the section.
  void Destroy();

  bool modified() const { return modified_; }
  void ClearModified() { modified_ = false; }
  LightRecord* table() const { return table_; }
  int row_count() const { return row_count_; }
  LightGridServices services;

  // The cell is filled grey: its light does not use the value.
  bool IsInapplicable(int page, int column, int row) const;
  // The cell shows a check box, a colour, a "参照..." button.
  bool IsCheckCell(int page, int column) const;
  bool IsColorCell(int page, int column) const;
  bool HasButton(int page, int column) const;

  // One row's text: the visible cells of pages 1 to 3, TAB-separated,
  // CR LF at the end (CP932).
  std::string RowText(int row) const;
  // Lines of row texts (CP932) into consecutive rows from `row`, each
  // line's fields into the visible columns of pages 1 to 3; a line that
  // runs out of fields stops there. The caller frames the undo action.
  void PasteRowText(std::string_view text, int row);
  // A library light text (its own 17 cells, whatever columns are shown)
  // into every row of the selection, one undo step.
  void ApplyLibraryText(std::string_view text);
  // A whole light into a row (not its positions or specular colour): the
  // cone angles as a pair and the coefficients with all their digits.
  void SetRowFromRecord(int row, const LightRecord& light);
  // Every light that differs from the row's goes in, in one undo step
  // opened only when one differs.
  void ImportRecords(const LightRecord (&lights)[kLightTableSlots]);
  // The check box of a cell toggled (a double click sets it on), one undo
  // step.
  void ToggleCheck(int page, int column, int row, bool double_click);
  // The action of the cell's "参照..." button.
  void PressCellButton(int page, int column, int row);
  // The rectangle of the "参照..." button inside a cell, and of its check
  // box.
  ui::Rect ButtonRect(const ui::Rect& cell) const;
  static ui::Rect CheckBoxRect(const ui::Rect& cell);

  // ---- The grid's contract ----
  std::string GetPageCellText(int page, int sheet, int column, int row, int part, int sub_part,
                              std::string* choices) override;
  bool SetPageCellText(int flags, int page, int sheet, int column, int row, int column2, int row2,
                       std::string text, int choice, int further) override;
  void ToggleSplitAll() override;
  bool CopyRows(int left, int top, int right, int bottom) override;
  bool PasteRows(int flag) override;
  int OnGridDragEnter(const grid::GridDragData& data, int x, int y) override;
  int OnGridDragOver(const grid::GridDragData& data, int x, int y) override;
  bool OnGridDrop(const grid::GridDragData& data, int x, int y) override;
  bool CanUndo() override;
  bool CanRedo() override;
  bool OnCommand(int id) override;
  bool IsCommandEnabled(int id) override;
  void UpdatePopupMenu(std::vector<grid::GridMenuItem>* menu) override;
  bool DrawCell(ui::Canvas& canvas, int column, int row, const ui::Rect& inner) override;
  bool DrawColumnLabel(ui::Canvas& canvas, int column, int header_row, const std::string& text,
                       const ui::Rect& cell, const ui::Rect& clip) override;
  grid::CellPart HitTestCellPart(int column, int row, int x, int y, const ui::Rect& cell) override;
  void GetCellPartRect(int column, int row, int part, int sub_part, ui::Rect* rect) override;
  int GetCellPartCount(int column, int row, int a, int b) override;
  bool OnDrawCurrentCell(ui::Canvas& canvas, int column, int row, const ui::Rect& cell,
                         const ui::Rect& part) override;
  bool OnCellClick(int press, int x, int y, int hit, int pane, int column, int row,
                   const ui::Rect& cell) override;
  bool OnKeyDownHook(int key, int repeat, int flags) override;
  void Paint(ui::Canvas& canvas) override;

 private:
  bool RowInTable(int row) const;
  void WriteField(int field, int row, const std::string& text, int part, int choice);
  void ClearField(int field, int row);
  std::string FieldText(int field, int row, int part) const;
  // One write of a group-page cell, recorded for undo.
  void Write(int page, int column, int row, const std::string& text, int part = 0,
             int choice = -1);
  void WriteConePair(int row, double a, double b);
  void BeginStep(int kind);
  void EndStep();
  void RepaintRow(int row);
  // Three equal fields at the cell's right edge, each as wide as "00000".
  ui::Rect ColorFieldRect(const ui::Rect& cell, int field) const;

  LightRecord* table_;
  LightGridOwner* owner_;
  int mode_;
  int row_count_;
  std::string section_;
  bool modified_ = false;
  bool show_specular_ = false;
  // Measured by the last paint: the width of "00000" in the grid font and
  // of the button's text.
  int field_width_ = 35;
  int button_text_width_ = 42;
};

}  // namespace render::lights
