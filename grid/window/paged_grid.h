// The paged grid the light and material editors build on: one record table
// shown as pages 1 to n - 1 of column groups (split mode: their tabs shown,
// linked pages on) and page n with every column (all mode). Cell calls name
// their page and sheet, so an owner serves every page from one table; whole
// records are cut, copied and pasted by the owner; drags from outside are
// offered to the owner.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "grid/window/grid_window.h"

namespace grid {

enum PagedGridCommandId : int {
  kCmdChangePage = 33196,
  kCmdSplitAll = 33216,
  kCmdNextPage = 33203,
  kCmdPreviousPage = 33204,
  kCmdPage1 = 33205,
  kCmdPage2 = 33206,
  kCmdPage3 = 33207,
  kCmdPage4 = 33215,
  kCmdPage5 = 33224,
  kCmdPage6 = 33259,
  kCmdSaveAndEnd = 33211,
  kCmdCancelAndEnd = 33212,
};

// The dialog that hosts the grid.
class GridHostDialog {
 public:
  virtual ~GridHostDialog() = default;
  // Ends the dialog later (posted) with OK (1) or Cancel (2).
  virtual void PostEnd(int result) = 0;
  // Makes the grid the dialog's focus control.
  virtual void FocusGrid() = 0;
};

// The data of a drag over the grid, by format name.
class GridDragData {
 public:
  virtual ~GridDragData() = default;
  virtual std::vector<std::string> Formats() const = 0;
  virtual bool Read(std::string_view format, std::string* bytes) const = 0;
};

// Popup menu 475 "グリッドページ(&P)" of the tab strip.
std::vector<GridMenuItem> GridPageMenu();

class CPagedGridWnd : public CGridWnd {
 public:
  // ---- What an owner overrides ----
  virtual void ToggleSplitAll();
  virtual std::string GetPageCellText(int page, int sheet, int column, int row, int part,
                                      int sub_part, std::string* choices) {
    return {};
  }
  virtual bool SetPageCellText(int flags, int page, int sheet, int column, int row, int column2,
                               int row2, std::string text, int choice, int further) {
    return false;
  }
  // The owner copies the records of the rows to the clipboard.
  virtual bool CopyRows(int left, int top, int right, int bottom) { return true; }
  // The owner pastes records at the current row (flag 1 from the command).
  virtual bool PasteRows(int flag) { return true; }
  // Drop effects: 0 refuses the drop.
  virtual int OnGridDragEnter(const GridDragData& data, int x, int y) { return 0; }
  virtual void OnGridDragLeave() {}
  virtual int OnGridDragOver(const GridDragData& data, int x, int y) { return 0; }
  virtual bool OnGridDrop(const GridDragData& data, int x, int y) { return false; }

  // ---- The grid's cell calls turned into page calls ----
  std::string GetCellText(int column, int row, int part, int sub_part,
                          std::string* choices) override;
  bool SetCellText(int flags, int column, int row, int column2, int row2, std::string text,
                   int choice, int further) override;
  void UpdatePopupMenu(std::vector<GridMenuItem>* menu) override;
  bool OnCommand(int id) override;
  bool IsCommandEnabled(int id) override;
  // A write into any page, current or not (the undo stack's replays).
  bool PutPageCellText(int flags, int page, int sheet, int column, int row, int column2, int row2,
                       const std::string& text, int choice, int further);

  void SetOwnerDialog(GridHostDialog* dialog) { owner_dialog_ = dialog; }
  bool split_mode() const { return split_mode_; }
  // The window is erased: the first time it becomes the dialog's focus.
  void OnEraseBackground();
  // The right button: the page menu on the strip, the grid's menu below.
  void OnPagedRightButtonDown(int x, int y);
  // Drags from outside: the drop-tracking flag is on while one is over the
  // grid.
  int DragEnter(const GridDragData& data, int x, int y);
  int DragOver(const GridDragData& data, int x, int y);
  void DragLeave();
  bool Drop(const GridDragData& data, int x, int y);

 private:
  void SelectPage(int page);

  GridHostDialog* owner_dialog_ = nullptr;
  bool focus_taken_ = false;
  bool split_mode_ = true;
};

}  // namespace grid
