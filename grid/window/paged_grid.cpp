/*
 * Adds a page dimension to the grid window: cell reads and writes made for the current table are
 * forwarded with its page and sheet number to page-aware operations. The last page is an
 * alternative to all the pages before it, and a toggle shows either that page alone or the others
 * together. Commands it does not handle go on to the base window, while drag events switch drop
 * tracking before they reach the drag hooks.
 */
#include "grid/window/paged_grid.h"

#include "platform/clipboard.h"
#include "platform/user_services.h"

namespace grid {
namespace {

constexpr int kMessageNotRectangular = 10012;

}  // namespace

std::vector<GridMenuItem> GridPageMenu() {
  return {{kCmdChangePage, true, false, "ページの変更(&C)"}};
}

// With 7 pages, split mode shows tabs 1 to 6 and hides 7; leaving it does the reverse. Linking is
// on only in split mode: it is switched off before page 7 is selected, and on only after page 1 is
// current.
void CPagedGridWnd::ToggleSplitAll() {
  const int n = page_count();
  if (split_mode_) {
    for (int k = 1; k < n; ++k) ShowSheetTab(k, 1, false);
    ShowSheetTab(n, 1, true);
    SetLinkedPages(false);
    SelectSheet(n, 1);
    split_mode_ = false;
  } else {
    for (int k = 1; k < n; ++k) ShowSheetTab(k, 1, true);
    ShowSheetTab(n, 1, false);
    SelectSheet(1, 1);
    SetLinkedPages(true);
    split_mode_ = true;
  }
  InvalidateAll();
}

std::string CPagedGridWnd::GetCellText(int column, int row, int part, int sub_part,
                                       std::string* choices) {
  return GetPageCellText(current_page(), current_sheet(), column, row, part, sub_part, choices);
}

bool CPagedGridWnd::SetCellText(int flags, int column, int row, int column2, int row2,
                                std::string text, int choice, int further) {
  return SetPageCellText(flags, current_page(), current_sheet(), column, row, column2, row2,
                         std::move(text), choice, further);
}

bool CPagedGridWnd::PutPageCellText(int flags, int page, int sheet, int column, int row,
                                    int column2, int row2, const std::string& text, int choice,
                                    int further) {
  return SetPageCellText(flags, page, sheet, column, row, column2, row2, text, choice, further);
}

void CPagedGridWnd::UpdatePopupMenu(std::vector<GridMenuItem>* menu) {
  CGridWnd::UpdatePopupMenu(menu);
  RemoveMenuItem(menu, kCmdFactorsFromColour);
}

void CPagedGridWnd::SelectPage(int page) {
  if (page == current_page()) return;
  SelectSheet(page, 1);
}

// Row pasting needs a successful clipboard read and a non-empty text; the clipboard is read anew
// at each query.
bool CPagedGridWnd::IsCommandEnabled(int id) {
  if (id == kCmdPasteRows) {
    std::string text;
    return platform::ReadClipboardText(&text) && !text.empty();
  }
  return CGridWnd::IsCommandEnabled(id);
}

bool CPagedGridWnd::OnCommand(int id) {
  const int n = page_count();
  const int p = current_page();
  switch (id) {
    case kCmdChangePage:
    case kCmdSplitAll: ToggleSplitAll(); return true;
    // Stepping wraps within pages 1 to n - 1 and never lands on the last page. With n = 7, next
    // goes from 6 to 1 and previous from 1 to 6; from page 7 they give 1 and 6.
    case kCmdNextPage: SelectPage(p >= 1 && p < n - 1 ? p + 1 : 1); return true;
    case kCmdPreviousPage: SelectPage(p >= 2 && p <= n - 1 ? p - 1 : n - 1); return true;
    case kCmdPage1: SelectPage(1); return true;
    case kCmdPage2: SelectPage(2); return true;
    case kCmdPage3: SelectPage(3); return true;
    case kCmdPage4: SelectPage(4); return true;
    case kCmdPage5: SelectPage(5); return true;
    case kCmdPage6: SelectPage(6); return true;
    case kCmdSaveAndEnd:
    case kCmdCancelAndEnd:
      if (owner_dialog_) owner_dialog_->PostEnd(id == kCmdSaveAndEnd ? 1 : 2);
      return true;
    case kCmdPasteRows:
      if (IsCommandEnabled(kCmdPasteRows)) PasteRows(1);
      return true;
    case kCmdCopyRows:
    case kCmdCutRows: {
      CGridSheet* table = current();
      if (!table) return true;
      CGridRange range;
      // A refused selection has already been reported by CommandRange, so the command still counts
      // as handled.
      if (!CommandRange(&range)) return true;
      const ui::Rect& r = range.rect;
      CopyRows(r.left, r.top, r.right, r.bottom);
      if (id == kCmdCopyRows) return true;
      const int sheet = current_sheet();
      // The copy is taken before anything is cleared. The 0x10000 and 0x20000 calls bracket the
      // clearing writes and name no cell.
      SetPageCellText(0x10000, p, sheet, 0, 0, 0, 0, std::string(), -1, 0);
      // Clears the selected rows across the full width of each table, on pages 1 to 4 at most and
      // never on the last: with n = 3, only pages 1 and 2.
      for (int k = 1; k <= 4 && k < n; ++k)
        if (CGridSheet* page_table = GetSheet(k, 1))
          SetPageCellText(0x21, k, 1, 1, r.top, page_table->column_count(), r.bottom,
                          std::string(), -1, 0);
      SetPageCellText(0x20000, p, sheet, 0, 0, 0, 0, std::string(), -1, 0);
      return true;
    }
    default:
      return CGridWnd::OnCommand(id);
  }
}

// Takes the focus once. Without an owner dialog the flag stays unset, so a later call can still do
// it.
void CPagedGridWnd::OnEraseBackground() {
  if (focus_taken_ || !owner_dialog_) return;
  owner_dialog_->FocusGrid();
  focus_taken_ = true;
}

void CPagedGridWnd::OnPagedRightButtonDown(int x, int y) {
  if (!(style() & kStyleNoStrips) && y < strip().strip_height()) {
    if (current()) {
      // The edit ends before the menu opens, because the chosen command can make another table
      // current.
      current()->EndEdit(true);
      current()->DestroyEditors();
    }
    const int chosen = dialogs().TrackPopupMenu(GridPageMenu(), x, y);
    if (chosen != 0) OnCommand(chosen);
    return;
  }
  OnRightButtonDown(x, y);
}

int CPagedGridWnd::DragEnter(const GridDragData& data, int x, int y) {
  SetDropTracking(true);
  return OnGridDragEnter(data, x, y);
}

int CPagedGridWnd::DragOver(const GridDragData& data, int x, int y) {
  return OnGridDragOver(data, x, y);
}

void CPagedGridWnd::DragLeave() {
  // Tracking is already off when the hook runs, as it is in Drop.
  SetDropTracking(false);
  OnGridDragLeave();
}

bool CPagedGridWnd::Drop(const GridDragData& data, int x, int y) {
  SetDropTracking(false);
  return OnGridDrop(data, x, y);
}

}  // namespace grid
