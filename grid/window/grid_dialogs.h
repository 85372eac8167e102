// The dialogs of the grid's commands as dialog-kit models: rows to add,
// delete, insert and copy-into-selection choices, the sub-labels to show,
// the sort keys, the progress of a scan, and search and replace. Each runs
// headless in tests and as a window built from its template on screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "grid/sheet/grid_scan_progress.h"
#include "grid/window/grid_commands.h"
#include "grid/window/sort_grid.h"
#include "ui/command_dialog.h"

namespace grid {

enum GridDialogTemplateId : int {
  kCellAddDialog = 30851,
  kDeleteDialog = 30852,
  kInsertDialog = 30853,
  kProgressDialog = 30854,
  kSearchDialog = 30855,
  kSelectCopyDialog = 30856,
  kSortDialog = 30857,
  kSubLabelDialog = 145,
};

enum GridDialogControl : int {
  kCellAddRows = 1013,
  kCellAddCurrent = 1014,
  kCellAddAfter = 1015,
  kSubLabelList = 1022,
  kSortGridPlace = 1024,
  kSortGridFrame = 1027,
  kProgressBarPlace = 1021,
  kSearchText = 1006,
  kSearchWholeCell = 1007,
  kSearchFind = 1008,
  kSearchReplacement = 1009,
  kSearchReplace = 1017,
  kSearchReplaceAll = 1018,
  kSearchMatchCase = 1019,
  kSearchUp = 3000,
  kSearchDown = 3001,
  kSearchFromTop = 3002,
  kSearchFromBottom = 3003,
};

// The templates of this library, for the dialog windows and the gallery.
const std::vector<const ui::DialogTemplate*>& GridDialogTemplates();
const ui::DialogTemplate& GridDialogTemplate(int template_id);

// "行の追加": rows after = rows to add + current rows, recomputed as the
// first field is typed.
class CCellAddDialog : public ui::CCommandDialog {
 public:
  CCellAddDialog();
  int rows_to_add = 0, current_rows = 0, rows_after = 0;

 protected:
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;
};

// A dialog of one radio group; the choice counts from 0, -1 selects none.
class CGridChoiceDialog : public ui::CCommandDialog {
 public:
  CGridChoiceDialog(int template_id, int first_radio, int radio_count);
  int choice = -1;

 protected:
  bool ExchangeData(bool save) override;

 private:
  int first_radio_, radio_count_;
};

class CDeleteDlg : public CGridChoiceDialog {
 public:
  CDeleteDlg() : CGridChoiceDialog(kDeleteDialog, 1009, 4) {}
};
class CInsertDlg : public CGridChoiceDialog {
 public:
  CInsertDlg() : CGridChoiceDialog(kInsertDialog, 1005, 4) {}
};
class CSelectCopyDlg : public CGridChoiceDialog {
 public:
  CSelectCopyDlg() : CGridChoiceDialog(kSelectCopyDialog, 1000, 5) {}
};

// "サブラベルの表示": one ticked item per sub-row (the items of control
// kSubLabelList, their ticks in `ticks`); OK shows and hides the sub-rows
// itself (10014 when nothing is ticked).
class CSubLabelDlg : public ui::CCommandDialog {
 public:
  CSubLabelDlg();
  CGridWnd* window = nullptr;
  CGridSheet* table = nullptr;
  // The ticks of the list's items (item i is sub-row i + 1).
  std::vector<bool> ticks;

 protected:
  void OnInitDialog() override;
  void OnOK() override;
};

// "ソート": the key grid over the source table; after OK the keys are read
// from key_grid().
class CSortDlg : public ui::CCommandDialog {
 public:
  CSortDlg();
  CGridSheet* source = nullptr;
  CSortGridWnd& key_grid() { return key_grid_; }

 protected:
  void OnInitDialog() override;

 private:
  CSortGridWnd key_grid_;
};

// The bar of the progress window: the filled width and the text "%d %%";
// nothing is painted for an empty range.
struct ProgressBarFill {
  bool painted = false;
  int filled = 0;
  std::string text;
};
ProgressBarFill ComputeProgressBarFill(int start, int end, int position, int width);

// "進行状況": modeless; Cancel only raises the flag the scan reads.
class CGridPrgressDlg : public ui::CCommandDialog, public GridScanProgress {
 public:
  CGridPrgressDlg();
  int cancel_flag = 0;
  int range_start = 0, range_end = 0, position = 0;
  // Handles one waiting event of the program (set by the window side).
  std::function<void()> pump;
  // Shown and placed by the scan's window side.
  std::function<void(bool)> on_begin_end;

  void Begin() override;
  void SetRange(int start, int end) override;
  void SetPos(int pos) override;
  void Pump() override;
  bool Cancelled() const override { return cancel_flag != 0; }
  void End() override;

 protected:
  void OnCancel() override { cancel_flag = 1; }
};

// "検索と置換": finds a text cell by cell and part by part over the whole
// table (at most one cell selected) or the selection and its extra
// ranges, and replaces it in the current cell or in every cell of the
// scope. The last ten texts of each field and the two flags are kept under
// "GRID".
class CSearchDlg : public ui::CCommandDialog {
 public:
  CSearchDlg();
  CGridWnd* window = nullptr;
  CGridSheet* table = nullptr;
  // The progress of the scans (the window side sets its own).
  GridScanProgress* progress = nullptr;

  int whole_cell = 0, direction = -1, match_case = 0;
  int resume_column = 0, resume_row = 0, resume_range = 0;

  void OnFind();
  void OnReplace();
  void OnReplaceAll();
  // Puts the text at the head of a history list (an item equal but for
  // case is replaced; at most ten items).
  void AddToHistory(int combo, const std::string& text);
  // Writes the histories and flags to "GRID" (when the window goes).
  void SaveSettings();

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnCancel() override;

 private:
  bool WholeTableScope() const;
  std::vector<ui::Rect> Ranges() const;
  GridScanProgress& Progress();
  SilentScanProgress silent_;
};

// The grid's dialogs run modally through the dialog kit: the GridDialogs a
// window uses on screen (and in tests with a scripted modal runner).
class ModalGridDialogs : public GridDialogs {
 public:
  bool AskInsert(int* choice) override;
  bool AskDelete(int* choice) override;
  bool AskCopyIntoSelection(int* choice) override;
  bool AskRowsToAdd(int* rows_to_add, int current_rows) override;
  bool AskSortKeys(CGridSheet& table, CSortKeyList* keys) override;
  void RunSearch(CGridWnd& window, CGridSheet& table) override;
  void RunSubLabels(CGridWnd& window, CGridSheet& table) override;
  bool AskFont(ui::CanvasFont* font, ui::Rgb* color) override { return false; }
};

}  // namespace grid
