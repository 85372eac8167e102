// What the light and material grids share: a paged grid over an editor's
// working copy of records, one record per row (row r is record r), whose
// group pages are followed by one page of all their columns. The grid keeps
// no texts; a subclass reads and writes the record fields. This base frames
// undo steps on the editor's undo stack, keeps the modified mark, copies and
// pastes row texts (TAB-separated cells of the visible columns of the group
// pages, CR LF at the end, CP932), takes dropped texts, keeps widths,
// heights, page and scroll state in the settings section, and draws the
// check boxes, colour cells and header captions.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/render_records.h"
#include "grid/window/paged_grid.h"

namespace grid {
class CGridUndoStack;
}

namespace render::library {

// What the grid asks of the editor that holds it.
class RecordGridOwner {
 public:
  virtual ~RecordGridOwner() = default;
  virtual grid::CGridUndoStack& UndoStack() = 0;
  // After each paint: the preview follows the current row.
  virtual void UpdatePreview(int row) = 0;
  // A pick button: the editor closes to have points picked.
  virtual void CloseForPick() = 0;
};

// The grid cell whose button asked for points in the drawing (column and
// row 0: none), kept while the editor is closed for them.
struct GridPickRequest {
  int page = 0, sheet = 0, column = 0, row = 0;
  bool pending() const { return column != 0 || row != 0; }
};

// One menu of the editor dialogs' menu bar (menu 473).
struct EditorMenu {
  std::string title;
  std::vector<grid::GridMenuItem> items;
};

// Cells of a line and lines of a text: a line ends at LF, a CR before it
// is dropped, a last line without LF is taken whole.
std::vector<std::string_view> SplitCells(std::string_view text, char separator = '\t');
std::vector<std::string_view> RowTextLines(std::string_view text);

class CRecordGridWnd : public grid::CPagedGridWnd {
 public:
  // `columns[p]` is the column count of page p (1 to n, the last the all
  // page); the row heights of pages 1 to `height_pages` are kept.
  CRecordGridWnd(RecordGridOwner* owner, int row_count, std::string section, std::vector<int> columns,
                 int height_pages);

  // The pages set up, then the section's settings applied.
  virtual void Create(const std::filesystem::path& program_folder) = 0;
  // A library record text (its own cells, whatever columns are shown) into
  // every row of the selection, one undo step.
  virtual void ApplyLibraryText(std::string_view text) = 0;
  // The section's keys applied after the pages are set up, and written.
  void ReadSettings();
  void WriteSettings();

  // Once the window's ports are connected: tabs, strips and tables
  // measured again with its font metrics (the pages were set up before the
  // window could measure).
  void Remeasure();

  bool modified() const { return modified_; }
  int row_count() const { return row_count_; }
  const std::string& section() const { return section_; }
  int group_pages() const { return static_cast<int>(columns_.size()) - 2; }
  int all_page() const { return static_cast<int>(columns_.size()) - 1; }
  int columns(int page) const { return columns_[static_cast<std::size_t>(page)]; }

  // One row's text (CP932).
  std::string RowText(int row) const;
  // Lines of row texts into consecutive rows from `row`, each line's
  // fields into the visible columns of the group pages; a line that runs
  // out of fields stops there. The caller frames the undo step.
  void PasteRowText(std::string_view text, int row);
  // The check box of a cell toggled (a double click sets it on), one step.
  void ToggleCheck(int page, int column, int row, bool double_click);
  static ui::Rect CheckBoxRect(const ui::Rect& cell);

  // Menu 473 as the editor shows it now: "ファイル(&F)" without reading
  // and writing grid files, "グリッド(&G)" pruned like the grid's own menu,
  // and "ページ(&P)" with the group pages (enabled while they are shown) and
  // the split/all switch named for what it does.
  std::vector<EditorMenu> EditorMenus();

  // ---- The grid's contract ----
  // Reads and writes of any page go to the group-page cell they stand for;
  // writes and clears are recorded for undo under the group page, and rows
  // beyond the table are refused.
  std::string GetPageCellText(int page, int sheet, int column, int row, int part, int sub_part,
                              std::string* choices) override;
  bool SetPageCellText(int flags, int page, int sheet, int column, int row, int column2, int row2,
                       std::string text, int choice, int further) override;
  bool CopyRows(int left, int top, int right, int bottom) override;
  bool PasteRows(int flag) override;
  int OnGridDragEnter(const grid::GridDragData& data, int x, int y) override;
  int OnGridDragOver(const grid::GridDragData& data, int x, int y) override;
  bool OnGridDrop(const grid::GridDragData& data, int x, int y) override;
  bool CanUndo() override;
  bool CanRedo() override;
  bool OnCommand(int id) override;
  void UpdatePopupMenu(std::vector<grid::GridMenuItem>* menu) override;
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

  // The group-page cell a cell of any page stands for (page 0: none).
  struct GroupCell {
    int page = 0, column = 0;
  };
  virtual GroupCell GroupCellOf(int page, int column) const = 0;

  // What a subclass tells of its cells.
  virtual bool IsCheckCell(int page, int column) const = 0;
  virtual bool IsColorCell(int page, int column) const = 0;
  virtual bool HasButton(int page, int column) const = 0;
  virtual void PressCellButton(int page, int column, int row) = 0;
  // The rectangle of the "参照..." button inside a cell.
  virtual ui::Rect ButtonRect(int page, int column, const ui::Rect& cell) const;

 protected:
  // A group-page cell's field: its text (`part` a colour channel or 0),
  // a write (`choice` the state of a check box or the index of a choice, -1
  // for a text) and a clear.
  virtual std::string CellText(int page, int column, int row, int part) const = 0;
  virtual void WriteCell(int page, int column, int row, const std::string& text, int part, int choice) = 0;
  virtual void ClearCell(int page, int column, int row) = 0;
  // The part a write names: the colour channel of a colour cell, else 0.
  virtual int WritePart(int page, int column, int part) const { return IsColorCell(page, column) ? part : 0; }
  // The items of "ページ(&P)" that name the group pages.
  virtual std::vector<grid::GridMenuItem> PageMenuItems() const = 0;
  // The cells a pasted line should have.
  virtual int RowTextCells() const = 0;
  virtual bool HasTable() const = 0;
  // The check box of a cell shows on (by default: its text is not "無効").
  virtual bool IsCheckOn(int page, int column, int row) const;
  // F3 toggles check cells of this page.
  virtual bool F3TogglesChecks(int page) const { return true; }

  bool RowInTable(int row) const { return HasTable() && row >= 1 && row <= row_count_; }
  // The 0x10000 (begin) and 0x20000 (end) calls of SetPageCellText; false
  // for other flags.
  bool FrameAction(int flags, int page, int sheet);
  void RecordUndo(int flags, const std::string& old_text, const std::string& new_text, int choice, int page,
                  int sheet, int column, int row, int part);
  void MarkModified() { modified_ = true; }
  void ClearModified() { modified_ = false; }
  void BeginStep(int kind);
  void EndStep();
  void Write(int page, int column, int row, const std::string& text, int part = 0, int choice = -1);

  // The pages with their tab texts, each page's captions and default
  // widths (by column from 1), the header and corner colours and 18-pixel
  // rows, and the background picture "GridBack.bmp" of the program folder
  // when there is one.
  void SetUpPages(const std::vector<std::string>& tab_texts,
                  const std::vector<std::vector<std::string>>& captions,
                  const std::vector<std::vector<int>>& widths, const std::filesystem::path& program_folder);
  // A colour button: the colour dialog from `current`; a chosen colour goes
  // into the group-page cell as one undo step.
  void PressColorButton(const GroupCell& cell, int row, const ColorBlock& current,
                        const std::function<std::optional<ui::Rgb>(ui::Rgb)>& choose);
  // `apply` on the rows of every extra selected range, then of the main
  // selection (the current row when nothing is selected), in one undo step.
  void ForSelectedRowsInOneStep(const std::function<void(int first, int last)>& apply);
  // In one undo step opened at the first difference, `set_row` for every
  // slot of the grid's rows whose record `differs`.
  void ImportDiffering(int slots, const std::function<bool(int slot)>& differs,
                       const std::function<void(int slot)>& set_row);

  void DrawColorCell(ui::Canvas& canvas, const ui::Rect& inner, const ColorBlock& color);
  void DrawCheckBox(ui::Canvas& canvas, const ui::Rect& inner, bool on) const;
  ui::Rect ColorFieldRect(const ui::Rect& cell, int field) const;
  int button_text_width() const { return button_text_width_; }

  RecordGridOwner* owner_;

 private:
  int row_count_;
  std::string section_;
  std::vector<int> columns_;  // index 0 unused
  int height_pages_;
  ui::CanvasFont font_;
  bool modified_ = false;
  // Measured by the last paint: the width of "00000" in the grid font and
  // of the button's text.
  int field_width_ = 35;
  int button_text_width_ = 42;
};

}  // namespace render::library
