// The grid window's commands, its context menu and what the commands ask
// of the user. Each command reaches the owner only through SetCellText,
// framed as one action (0x10000 plus a kind begins it, 0x20000 ends it).
#pragma once

#include <string>
#include <vector>

#include "ui/canvas.h"

namespace grid {

class CGridSheet;
class CGridWnd;
class CSortKeyList;

enum GridCommandId : int {
  kCmdCopy = 57634,
  kCmdCut = 57635,
  kCmdPaste = 57637,
  kCmdUndo = 57643,
  kCmdRedo = 57644,
  kCmdNextPane = 57680,
  kCmdPreviousPane = 57681,
  kCmdCutRows = 33177,
  kCmdCopyRows = 33178,
  kCmdPasteRows = 33179,
  kCmdInsertRows = 33180,
  kCmdInsert = 33181,
  kCmdDelete = 33182,
  kCmdDeleteCut = 33183,
  kCmdInsertPaste = 33184,
  kCmdCopyIntoSelection = 33185,
  kCmdClear = 33186,
  kCmdSort = 33187,
  kCmdSearch = 33188,
  kCmdSubLabels = 33189,
  kCmdFont = 33190,
  kCmdReadAloud = 33191,
  kCmdWizard = 33192,
  kCmdFactorsFromColour = 33265,
};

// One entry of a popup menu; id 0 is a separator.
struct GridMenuItem {
  int id = 0;
  bool enabled = true, checked = false;
  std::string text;
};

// Context menu 130 "グリッド(&G)" in its order.
std::vector<GridMenuItem> GridContextMenu();
// Removes the entry of a command; false when the menu has none.
bool RemoveMenuItem(std::vector<GridMenuItem>* menu, int id);
void EnableMenuItem(std::vector<GridMenuItem>* menu, int id, bool enabled);

// What the commands ask of the user. Each Ask answers true for OK with the
// choice made; `*choice` comes in as the choice the dialog opens on.
class GridDialogs {
 public:
  virtual ~GridDialogs() = default;
  // "セルの挿入": 0 shift right, 1 shift down, 2 columns, 3 rows.
  virtual bool AskInsert(int* choice) = 0;
  // "セルの削除": 0 shift left, 1 shift up, 2 columns, 3 rows.
  virtual bool AskDelete(int* choice) = 0;
  // "選択範囲にコピー": 0 right, 1 left, 2 up, 3 down, 4 the current cell.
  virtual bool AskCopyIntoSelection(int* choice) = 0;
  // "行の追加": the records to add, shown with the current count.
  virtual bool AskRowsToAdd(int* rows_to_add, int current_rows) = 0;
  // "ソート": the keys for the table.
  virtual bool AskSortKeys(CGridSheet& table, CSortKeyList* keys) = 0;
  // "検索と置換" and "サブラベルの表示" run on the window's table.
  virtual void RunSearch(CGridWnd& window, CGridSheet& table) = 0;
  virtual void RunSubLabels(CGridWnd& window, CGridSheet& table) = 0;
  // The font dialog on the cell font and text colour.
  virtual bool AskFont(ui::CanvasFont* font, ui::Rgb* color) = 0;
  // Asked before each byte read aloud: Escape down or pressed since the
  // last ask (the dialogs' side also keeps the window repainting).
  virtual bool ReadAloudStopRequested() { return false; }
  // The context menu at a point of the window; the command chosen, 0 none.
  virtual int TrackPopupMenu(const std::vector<GridMenuItem>& menu, int x, int y) { return 0; }
};

// Dialogs that answer Cancel to everything: a window without a person.
class NoGridDialogs : public GridDialogs {
 public:
  bool AskInsert(int*) override { return false; }
  bool AskDelete(int*) override { return false; }
  bool AskCopyIntoSelection(int*) override { return false; }
  bool AskRowsToAdd(int*, int) override { return false; }
  bool AskSortKeys(CGridSheet&, CSortKeyList*) override { return false; }
  void RunSearch(CGridWnd&, CGridSheet&) override {}
  void RunSubLabels(CGridWnd&, CGridSheet&) override {}
  bool AskFont(ui::CanvasFont*, ui::Rgb*) override { return false; }
};

}  // namespace grid
