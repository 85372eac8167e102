/*
 * Shows and edits a table of records as a paged grid, with GroupCellOf mapping the cells of a page
 * to the group-page cells that hold the data. Pastes, drops and check toggles go through
 * SetPageCellText, which records the old text on the owner's undo stack before it writes.
 * BeginStep and EndStep send frame flags down the same path, so the writes between them make one
 * undo step. Clicks on buttons and colour fields rely on widths measured by the last drawing.
 * SetUpPages has to run before ReadSettings, which lays the saved widths and positions over its
 * defaults.
 */
#include "render/library/record_grid.h"

#include <algorithm>

#include "grid/window/grid_undo.h"
#include "platform/clipboard.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace render::library {
namespace {

// Numbers of texts in the message table, not control ids.
constexpr int kButtonText = 48350;
constexpr int kGridFontName = 10016;
constexpr int kCountMismatch = 10005;
constexpr int kRowHeight = 18;
constexpr int kCheckBoxSize = 13;

constexpr ui::Rgb kLabelColor = ui::MakeRgb(255, 255, 191);
constexpr ui::Rgb kCornerColor = ui::MakeRgb(255, 255, 223);
constexpr ui::Rgb kLabelShadowColor = ui::MakeRgb(191, 191, 191);
constexpr ui::Rgb kButtonFace = ui::MakeRgb(212, 208, 200);

constexpr const char* kDropFormat = "text/plain";

// Looks for an exact match, so a format name with a charset suffix does not count as text.
bool OffersText(const grid::GridDragData& data) {
  const std::vector<std::string> formats = data.Formats();
  return std::find(formats.begin(), formats.end(), kDropFormat) != formats.end();
}

// The right and bottom edges lie outside, so of two fields that share an edge only one takes the
// pixel.
bool Inside(const ui::Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace

// Keeps empty fields, since a field's position decides its column: "a", tab, tab, "b" gives three
// parts, and empty text gives one empty part. The parts are views, so the text must outlive them.
std::vector<std::string_view> SplitCells(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == text.npos ? text.npos : end - start));
    if (end == text.npos) return parts;
    start = end + 1;
  }
}

// Accepts both LF and CRLF ends. A line end at the very end of the text adds no empty line:
// "a\r\nb\r\n" gives "a" and "b", and empty text gives no lines. The lines are views into the
// caller's text.
std::vector<std::string_view> RowTextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == text.npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

CRecordGridWnd::CRecordGridWnd(RecordGridOwner* owner, int row_count, std::string section, std::vector<int> columns,
                               int height_pages)
    : owner_(owner),
      row_count_(row_count),
      section_(std::move(section)),
      columns_(std::move(columns)),
      height_pages_(height_pages) {
  // Pages count from 1, so a zero goes in front and the count of page 1 stands at index 1.
  columns_.insert(columns_.begin(), 0);
}

// ---- Pages and settings ----

void CRecordGridWnd::SetUpPages(const std::vector<std::string>& tab_texts,
                                const std::vector<std::vector<std::string>>& captions,
                                const std::vector<std::vector<int>>& widths,
                                const std::filesystem::path& program_folder) {
  // The overload with an error code does not throw; if the file can't be examined, the pages go
  // without a background.
  std::error_code error;
  const std::filesystem::path back = program_folder.empty() ? std::filesystem::path() : program_folder / "GridBack.bmp";
  const bool has_back = !back.empty() && std::filesystem::is_regular_file(back, error);
  // The system's small dialog font for the tabs, the cells and the headers.
  const ui::CanvasFont font{std::string(platform::MessageText(kGridFontName)), -12, 400, 128};
  font_ = font;
  SetFont(font);
  for (int page = 1; page <= all_page(); ++page) {
    const std::size_t p = static_cast<std::size_t>(page - 1);
    // The split pages show their tabs; the all page's shows once it is chosen.
    AddSheet(page, 1, p < tab_texts.size() ? tab_texts[p] : std::string(), "", page != all_page());
    // The setup calls below name no page and work on the chosen sheet, so each page is selected
    // before it is set up. The last selection after the loop brings page 1 back.
    SelectSheet(page, 1);
    SetupSheet(0, columns(page), row_count_, 0, 0, 1, 1, 1, 1);
    SetColumnWidth(0, 36);  // the record numbers
    for (int c = 1; c <= columns(page); ++c) {
      const std::size_t i = static_cast<std::size_t>(c - 1);
      // Captions and widths may be shorter than the pages or columns; what is missing is left as
      // SetupSheet made it.
      if (p < captions.size() && i < captions[p].size()) SetHeaderText(c, 0, captions[p][i], 1, 1);
      SetHeaderColor(c, 0, kLabelColor);
      if (p < widths.size() && i < widths[p].size()) SetColumnWidth(c, widths[p][i]);
    }
    SetCellFont(font);
    SetHeaderFont(font);
    SetLabelHeight(kRowHeight);
    SetCellHeight(kRowHeight);
    SetCornerColor(kCornerColor);
    ShowSecondFrame(true);
    if (has_back) LoadBackground(back);
  }
  SetDoubleBuffer(false);
  SetStyle(grid::kStyleTabStrip);
  SelectSheet(1, 1);
  Initialize();
}

// Sets the font kept by SetUpPages and the present style once more before the layout is worked out
// again, so it has to run after SetUpPages.
void CRecordGridWnd::Remeasure() {
  SetFont(font_);
  SetStyle(style());
  RecalcLayout();
  OnSize();
}

// Restores what WriteSettings saved. The order matters: the tab mode comes before the page,
// because a page is chosen only if its tab is shown, and the page comes before the current cell
// and the scroll state, which belong to the sheet on view.
void CRecordGridWnd::ReadSettings() {
  platform::Profile& profile = platform::AppProfile();
  for (int page = 1; page <= all_page(); ++page)
    for (int c = 1; c <= columns(page); ++c) {
      // Page and column share one number: page 2, column 5 is CellWidth205. The keys stay distinct
      // while no page has more than 100 columns. A missing key reads as -1 and keeps the width
      // from SetUpPages.
      const int width = profile.GetInt(section_, platform::FormatC("CellWidth%d", 100 * page + c), -1);
      if (width >= 0) SetSheetColumnWidth(page, 1, c, width);
    }
  for (int page = 1; page <= height_pages_; ++page) {
    const int cell = profile.GetInt(section_, platform::FormatC("CellHeight%d", page), -1);
    const int label = profile.GetInt(section_, platform::FormatC("LabelHeight%d", page), -1);
    if (cell >= 0) SetSheetCellHeight(page, 1, cell);
    if (label >= 0) SetSheetLabelHeight(page, 1, label);
  }
  // This toggles and does not set, so it counts on the pages still being split when the settings
  // are read.
  if (profile.GetInt(section_, "Tab", 1) == 0) ToggleSplitAll();
  const int page = profile.GetInt(section_, "Page", 1);
  if (page >= 1 && page <= all_page() && GetSheet(page, 1)->tab_shown()) SelectSheet(page, 1);
  SetCurrentCell(profile.GetInt(section_, "CurrentCellX", 1), profile.GetInt(section_, "CurrentCellY", 1));
  grid::GridScrollState scroll;
  if (GetScrollState(&scroll)) {
    for (int pane = 0; pane < 4; ++pane) {
      // The state holds a column and row pair for each of four panes: pane 2 here sits at indexes
      // 4 and 5 and is saved as StartCellX3 and StartCellY3.
      scroll[2 * pane] = profile.GetInt(section_, platform::FormatC("StartCellX%d", pane + 1), 1);
      scroll[2 * pane + 1] = profile.GetInt(section_, platform::FormatC("StartCellY%d", pane + 1), 1);
    }
    SetScrollState(scroll);
  }
  SetSplitPos(profile.GetInt(section_, "SplitterX", 0), profile.GetInt(section_, "SplitterY", 0));
  SetActivePane(profile.GetInt(section_, "CurrentWnd", 3));
  if (split_mode()) SetLinkedPages(true);
}

// Uses the same key names and number scheme as ReadSettings; a change to either must be made in
// both, or the saved value is no longer found.
void CRecordGridWnd::WriteSettings() {
  platform::Profile& profile = platform::AppProfile();
  for (int page = 1; page <= all_page(); ++page)
    for (int c = 1; c <= columns(page); ++c)
      profile.WriteInt(section_, platform::FormatC("CellWidth%d", 100 * page + c), GetSheetColumnWidth(page, 1, c));
  for (int page = 1; page <= height_pages_; ++page) {
    profile.WriteInt(section_, platform::FormatC("CellHeight%d", page), GetSheetCellHeight(page, 1));
    profile.WriteInt(section_, platform::FormatC("LabelHeight%d", page), GetSheetLabelHeight(page, 1));
  }
  profile.WriteInt(section_, "Page", current_page());
  const grid::GridCell at = GetCurrentCell();
  profile.WriteInt(section_, "CurrentCellX", at.column);
  profile.WriteInt(section_, "CurrentCellY", at.row);
  grid::GridScrollState scroll;
  if (GetScrollState(&scroll))
    for (int pane = 0; pane < 4; ++pane) {
      profile.WriteInt(section_, platform::FormatC("StartCellX%d", pane + 1), scroll[2 * pane]);
      profile.WriteInt(section_, platform::FormatC("StartCellY%d", pane + 1), scroll[2 * pane + 1]);
    }
  const ui::Point split = GetSplitPos();
  profile.WriteInt(section_, "SplitterX", split.x);
  profile.WriteInt(section_, "SplitterY", split.y);
  profile.WriteInt(section_, "CurrentWnd", GetActivePane());
  profile.WriteInt(section_, "Tab", split_mode() ? 1 : 0);
}

// ---- Undo steps ----

bool CRecordGridWnd::FrameAction(int flags, int page, int sheet) {
  if (flags & 0x10000) {
    modified_ = true;
    if (owner_) {
      const grid::GridCell at = GetCurrentCell();
      // The frame bit is taken off so the stack gets only the kind: BeginStep(0x100) arrives as
      // 0x10100 and is recorded as 0x100. The current cell goes along with the step.
      owner_->UndoStack().BeginAction(flags & ~0x10000, page, sheet, at.column, at.row);
    }
    return true;
  }
  if (flags & 0x20000) {
    if (owner_) owner_->UndoStack().EndAction();
    return true;
  }
  return false;
}

std::string CRecordGridWnd::GetPageCellText(int page, int, int column, int row, int part, int, std::string*) {
  if (!RowInTable(row) || !current()) return {};
  // A mapped page of 0 means that no record field lies behind this column; it reads as empty and
  // is not written.
  const GroupCell cell = GroupCellOf(page, column);
  if (cell.page == 0) return {};
  // Only colour cells have parts; for the others the part is forced to 0, the whole text.
  return CellText(cell.page, cell.column, row, IsColorCell(cell.page, cell.column) ? part : 0);
}

// The one entry for changes to cells. The flags choose the work: 0x10000 and 0x20000 frame a step,
// 0x10 writes one cell, 0x20 clears a block. In a one-cell write column2 is no column but carries
// the part, as Write passes it.
bool CRecordGridWnd::SetPageCellText(int flags, int page, int sheet, int column, int row, int column2, int row2,
                                     std::string text, int choice, int) {
  if (!HasTable() || !current()) return false;
  // Must come before the tests below: BeginStep(0x10) arrives as 0x10010, which also has the bit
  // of a one-cell write.
  if (FrameAction(flags, page, sheet)) return true;
  if (flags & 0x10) {
    if (!RowInTable(row)) return false;
    const GroupCell cell = GroupCellOf(page, column);
    if (cell.page == 0) return false;
    // An all-page write is recorded as the write of its group-page cell.
    const int part = WritePart(cell.page, cell.column, column2);
    // Recorded before WriteCell, because CellText reads the old text from the table itself.
    RecordUndo(flags, CellText(cell.page, cell.column, row, part), text, choice, cell.page, sheet, cell.column, row,
               part);
    MarkModified();
    WriteCell(cell.page, cell.column, row, text, part, choice);
    InvalidateAll();
    return true;
  }
  if (flags & 0x20) {
    if (!RowInTable(row)) return false;
    // Clips a block that reaches past the table: rows 8 to 40 of a 10-row table clear 8, 9 and 10.
    const int last_row = std::min(row2, row_count_);
    for (int r = row; r <= last_row; ++r)
      for (int c = column; c <= column2; ++c) {
        const GroupCell cell = GroupCellOf(page, c);
        if (cell.page == 0) continue;
        // Each cleared cell is recorded as a one-cell write (0x10) of empty text, with its own old
        // text, and not as one block. Columns without a field are passed over.
        RecordUndo(0x10, CellText(cell.page, cell.column, r, 0), std::string(), -1, cell.page, sheet, cell.column, r,
                   0);
        ClearCell(cell.page, cell.column, r);
      }
    MarkModified();
    InvalidateAll();
    return true;
  }
  // Deletes, inserts and sorts do not apply to a table of records.
  return true;
}

void CRecordGridWnd::RecordUndo(int flags, const std::string& old_text, const std::string& new_text, int choice,
                                int page, int sheet, int column, int row, int part) {
  // Without an owner there is no undo stack; the edit still takes place and is just not recorded.
  if (owner_) owner_->UndoStack().RecordCell(flags, old_text, new_text, -1, choice, page, sheet, column, row, part, 0);
}

// Sent through SetPageCellText and not straight to the stack, so a grid without a table or current
// sheet opens no step. Each call needs its EndStep.
void CRecordGridWnd::BeginStep(int kind) {
  SetPageCellText(0x10000 | kind, current_page(), current_sheet(), 0, 0, 0, 0, std::string(), -1, 0);
}

void CRecordGridWnd::EndStep() {
  SetPageCellText(0x20000, current_page(), current_sheet(), 0, 0, 0, 0, std::string(), -1, 0);
}

// Page is a group page or the all page, since SetPageCellText maps it. A row outside the table is
// refused there, so callers such as PasteRowText may run past the end.
void CRecordGridWnd::Write(int page, int column, int row, const std::string& text, int part, int choice) {
  SetPageCellText(0x10, page, 1, column, row, part, 0, text, choice, 0);
}

bool CRecordGridWnd::CanUndo() { return owner_ && owner_->UndoStack().CanUndo(); }
bool CRecordGridWnd::CanRedo() { return owner_ && owner_->UndoStack().CanRedo(); }

bool CRecordGridWnd::OnCommand(int id) {
  switch (id) {
    case grid::kCmdUndo:
      if (owner_) owner_->UndoStack().Undo();
      return true;
    case grid::kCmdRedo:
      if (owner_) owner_->UndoStack().Redo();
      return true;
    // Reading and writing grid files is not offered here.
    case 33200:
    case 33202:
      return true;
    default:
      return grid::CPagedGridWnd::OnCommand(id);
  }
}

// The base class fills the menu first; the entries that make no sense for a fixed table of records
// are then taken out.
void CRecordGridWnd::UpdatePopupMenu(std::vector<grid::GridMenuItem>* menu) {
  grid::CPagedGridWnd::UpdatePopupMenu(menu);
  // Removes the whole span of numbers, so a command given an id between these two disappears from
  // the menu as well.
  for (int id = grid::kCmdInsertRows; id <= grid::kCmdCopyIntoSelection; ++id) grid::RemoveMenuItem(menu, id);
  for (int id : {grid::kCmdSort, grid::kCmdFont, grid::kCmdReadAloud}) grid::RemoveMenuItem(menu, id);
  if (!current() || current()->rows_per_record() <= 1) grid::RemoveMenuItem(menu, grid::kCmdSubLabels);
}

std::vector<EditorMenu> CRecordGridWnd::EditorMenus() {
  std::vector<EditorMenu> menus;
  menus.push_back({"ファイル(&F)",
                   {{33201, true, false, "インポート(&I)"},
                    {33229, true, false, "ライブラリを表示(&L)..."},
                    {0, true, false, ""},
                    {grid::kCmdSaveAndEnd, true, false, "保存して終了(&O)"},
                    {grid::kCmdCancelAndEnd, true, false, "キャンセルして終了(&C)"}}});
  // Passes through UpdatePopupMenu, so the menu bar offers the same grid commands as the context
  // menu.
  std::vector<grid::GridMenuItem> grid_items = grid::GridContextMenu();
  UpdatePopupMenu(&grid_items);
  menus.push_back({"グリッド(&G)", grid_items});
  const bool split = split_mode();
  std::vector<grid::GridMenuItem> pages = {{grid::kCmdNextPage, split, false, "次ページ(&N)"},
                                           {grid::kCmdPreviousPage, split, false, "前ページ(&P)"},
                                           {0, true, false, ""}};
  for (grid::GridMenuItem item : PageMenuItems()) {
    // Pages can be changed only while they are split; on the all page the entries stay visible but
    // disabled.
    item.enabled = split;
    pages.push_back(item);
  }
  pages.push_back({0, true, false, ""});
  pages.push_back({grid::kCmdSplitAll, true, false,
                   std::string(platform::MessageText(current_page() == all_page() ? 48354 : 48353))});
  menus.push_back({"ページ(&P)", pages});
  return menus;
}

// ---- Rows ----

std::string CRecordGridWnd::RowText(int row) const {
  auto* self = const_cast<CRecordGridWnd*>(this);
  std::string line;
  bool first = true;
  for (int page = 1; page <= group_pages(); ++page)
    for (int c = 1; c <= columns(page); ++c) {
      if (!IsColumnVisible(page, 1, c)) continue;
      // A flag and not a test for an empty line, because the first cell may be empty: "" and "a"
      // must give a tab and then "a".
      if (!first) line += '\t';
      first = false;
      line += platform::Utf8ToCp932(self->GetPageCellText(page, 1, c, row, 0, 0, nullptr));
    }
  return line + "\r\n";
}

// Each line goes to the next row down. Hidden columns use up no field, surplus fields are dropped,
// and cells beyond the last field keep their text. It opens no step itself; PasteRows and
// OnGridDrop do that around it.
void CRecordGridWnd::PasteRowText(std::string_view text, int row) {
  for (std::string_view line : RowTextLines(text)) {
    const std::vector<std::string_view> fields = SplitCells(line);
    std::size_t next = 0;
    for (int page = 1; page <= group_pages() && next < fields.size(); ++page)
      for (int c = 1; c <= columns(page) && next < fields.size(); ++c) {
        if (!IsColumnVisible(page, 1, c)) continue;
        Write(page, c, row, platform::Cp932ToUtf8(fields[next++]));
      }
    ++row;
  }
}

bool CRecordGridWnd::CopyRows(int, int top, int, int bottom) {
  std::string text;
  // The two ends may come in either order.
  for (int row = std::min(top, bottom); row <= std::max(top, bottom); ++row)
    if (RowInTable(row)) text += RowText(row);
  platform::WriteClipboardText(text);
  return true;
}

bool CRecordGridWnd::PasteRows(int flag) {
  std::string text;
  if (!platform::ReadClipboardText(&text) || text.empty() || !current()) return false;
  int lines = 0, widest = 0;
  std::size_t start = 0;
  for (std::size_t lf = text.find('\n'); lf != text.npos; lf = text.find('\n', start)) {
    ++lines;
    widest = std::max(widest, static_cast<int>(std::count(text.begin() + start, text.begin() + lf, '\t')) + 1);
    start = lf + 1;
  }
  if (widest != RowTextCells()) platform::ShowMessage(kCountMismatch, platform::kMbOk);
  grid::CGridRange range;
  if (!CommandRange(&range)) return false;
  const int first = range.rect.top, last = range.rect.bottom;
  // A single selected row takes all lines from there downwards. A larger selection must hold a
  // whole number of copies: 2 lines into 6 rows are pasted three times, while 2 lines into 5 rows
  // are refused.
  if (!(first == last || (lines > 0 && (last - first + 1) % lines == 0))) {
    platform::ShowMessage(kCountMismatch, platform::kMbOk);
    return false;
  }
  // With a flag of 0 no step is opened here, and the writes are recorded without a frame of their
  // own.
  if (flag) BeginStep(0x100);
  for (int row = first; row <= last; row += std::max(lines, 1)) PasteRowText(text, row);
  if (flag) EndStep();
  InvalidateAll();
  return true;
}

int CRecordGridWnd::OnGridDragEnter(const grid::GridDragData& data, int x, int y) {
  return OnGridDragOver(data, x, y);
}

int CRecordGridWnd::OnGridDragOver(const grid::GridDragData& data, int x, int y) {
  if (!current()) return 0;
  int pane = 0;
  grid::GridCell cell;
  ui::Rect rect;
  // The current cell follows the pointer during the drag, and OnGridDrop relies on it: it ignores
  // its coordinates and pastes at the current row. Column 0 and row 0 are labels and are passed
  // over.
  if (current()->HitTest(x, y, &pane, &cell, &rect) != 0 && cell.column >= 1 && cell.row >= 1)
    SetCurrentCell(cell.column, cell.row);
  return OffersText(data) ? 1 : 0;
}

bool CRecordGridWnd::OnGridDrop(const grid::GridDragData& data, int, int) {
  std::string text;
  if (current() && OffersText(data) && data.Read(kDropFormat, &text)) {
    BeginStep(0x100);
    // Dragged text is UTF-8; row texts are CP932.
    PasteRowText(platform::Utf8ToCp932(text), GetCurrentCell().row);
    EndStep();
  }
  return true;
}

// ---- Checks and buttons ----

bool CRecordGridWnd::IsCheckOn(int page, int column, int row) const {
  return const_cast<CRecordGridWnd*>(this)->GetPageCellText(page, 1, column, row, 0, 0, nullptr) !=
         platform::MessageText(48341);
}

void CRecordGridWnd::ToggleCheck(int page, int column, int row, bool double_click) {
  if (!IsCheckCell(page, column) || !RowInTable(row)) return;
  const bool on = IsCheckOn(page, column, row);
  BeginStep(0x10);
  // The state travels in the choice, not in the text. A single press turns on to off and off to
  // on; a double click gives on whatever the state was.
  Write(page, column, row, std::string(), 0, (!on || double_click) ? 1 : 0);
  EndStep();
}

ui::Rect CRecordGridWnd::ButtonRect(int, int, const ui::Rect& cell) const {
  // Two pixels inside the cell, as wide as the text plus 4, but not past the cell: left 100 and a
  // text width of 40 give 102 to 146. The width comes from OnDrawCurrentCell.
  return {cell.left + 2, cell.top + 2, std::min(cell.left + 2 + button_text_width_ + 4, cell.right), cell.bottom - 2};
}

ui::Rect CRecordGridWnd::CheckBoxRect(const ui::Rect& cell) {
  // Centred and cut to the cell: a cell 36 wide and 18 high from 0,0 gives a box from 11,2 to
  // 24,15.
  const int x = (cell.left + cell.right - kCheckBoxSize) / 2;
  const int y = (cell.top + cell.bottom - kCheckBoxSize) / 2;
  return ui::Intersect({x, y, x + kCheckBoxSize, y + kCheckBoxSize}, cell);
}

bool CRecordGridWnd::OnCellClick(int press, int x, int y, int, int, int column, int row, const ui::Rect& cell) {
  if (!current() || !RowInTable(row)) return false;
  const int page = current_page();
  // Read before SetCurrentCell below; afterwards the clicked cell would always seem to have been
  // current.
  const grid::GridCell at = GetCurrentCell();
  if (IsCheckCell(page, column)) {
    SetCurrentCell(column, row);
    if (Inside(CheckBoxRect(cell), x, y)) ToggleCheck(page, column, row, press == 0);
    return false;
  }
  if (HasButton(page, column)) {
    const bool was_current = at.column == column && at.row == row;
    SetCurrentCell(column, row);
    // The first click on a cell only makes it current; a press of the button needs a further click
    // on that same cell.
    if (was_current && Inside(ButtonRect(page, column, cell), x, y)) {
      PressCellButton(page, column, row);
      return false;
    }
  }
  return true;
}

// F3 does from the keyboard what a click on the check box or button does, for the current cell.
// Pages whose F3TogglesChecks is false leave their checks alone.
bool CRecordGridWnd::OnKeyDownHook(int key, int, int) {
  if (!current() || key != grid::kKeyF3) return true;
  const grid::GridCell at = GetCurrentCell();
  if (!RowInTable(at.row)) return false;
  const int page = current_page();
  if (IsCheckCell(page, at.column)) {
    if (!F3TogglesChecks(page)) return true;
    ToggleCheck(page, at.column, at.row, false);
    return false;
  }
  if (HasButton(page, at.column)) {
    PressCellButton(page, at.column, at.row);
    return false;
  }
  return true;
}

void CRecordGridWnd::PressColorButton(const GroupCell& cell, int row, const ColorBlock& current,
                                      const std::function<std::optional<ui::Rgb>(ui::Rgb)>& choose) {
  if (!choose || cell.page == 0) return;
  const std::optional<ui::Rgb> chosen = choose(ui::MakeRgb(current.R, current.G, current.B));
  // A cancelled choice ends here, before BeginStep, so it leaves no undo step and no modified
  // mark.
  if (!chosen) return;
  BeginStep(0x10);
  // The colour is written as decimal text, such as "255,128,0", into the group-page cell.
  Write(cell.page, cell.column, row,
        platform::FormatC("%d,%d,%d", ui::RedOf(*chosen), ui::GreenOf(*chosen), ui::BlueOf(*chosen)));
  EndStep();
}

// Calls apply for each extra range and then for the main selection, or for the current row if
// nothing is selected. Ranges are not merged, so a row in two of them is handled twice, and the
// row numbers are not checked against the table.
void CRecordGridWnd::ForSelectedRowsInOneStep(const std::function<void(int first, int last)>& apply) {
  if (!current()) return;
  BeginStep(0x10);
  for (const grid::CGridRange& range : current()->extra_ranges()) {
    // A range may have been drawn upwards; apply can count on first not being greater than last.
    const ui::Rect r = grid::CGridSheet::NormalizeRect(range.rect);
    apply(r.top, r.bottom);
  }
  const int row = GetCurrentCell().row;
  const ui::Rect r = current()->selection().kind == grid::kRangeNone
                         ? ui::Rect{0, row, 0, row}
                         : grid::CGridSheet::NormalizeRect(current()->selection().rect);
  apply(r.top, r.bottom);
  EndStep();
}

void CRecordGridWnd::ImportDiffering(int slots, const std::function<bool(int slot)>& differs,
                                     const std::function<void(int slot)>& set_row) {
  if (!HasTable()) return;
  bool opened = false;
  for (int slot = 0; slot < slots; ++slot) {
    // Slots without a row (the base material, those past the rows) stay.
    if (!RowInTable(slot) || !differs(slot)) continue;
    // The step is opened at the first differing row, so an import that changes nothing leaves
    // neither an undo step nor a modified mark.
    if (!opened) {
      BeginStep(0x10);
      opened = true;
    }
    set_row(slot);
  }
  if (opened) EndStep();
}

// ---- Drawing ----

ui::Rect CRecordGridWnd::ColorFieldRect(const ui::Rect& cell, int field) const {
  const int w = field_width_;
  return ui::Intersect({cell.right - (4 - field) * w, cell.top, cell.right - (3 - field) * w, cell.bottom}, cell);
}

grid::CellPart CRecordGridWnd::HitTestCellPart(int column, int, int x, int, const ui::Rect& cell) {
  if (!IsColorCell(current_page(), column)) return {1, 1};
  // x is relative to the cell.
  for (int field = 1; field <= 3; ++field) {
    // The field is in window coordinates and is moved by cell.left: in a cell from 100 to 200 with
    // fields 30 wide, x 40 to 69 is field 2. A point left of the fields falls to part 1.
    const ui::Rect r = ColorFieldRect(cell, field);
    if (x >= r.left - cell.left && x < r.right - cell.left) return {field, 1};
  }
  return {1, 1};
}

void CRecordGridWnd::GetCellPartRect(int column, int, int part, int, ui::Rect* rect) {
  // Outside colour cells, or for a part other than 1 to 3, the caller's rectangle stays as it was.
  if (!rect || !IsColorCell(current_page(), column) || part < 1 || part > 3) return;
  *rect = ColorFieldRect(*rect, part);
}

int CRecordGridWnd::GetCellPartCount(int column, int, int, int) {
  return IsColorCell(current_page(), column) ? 3 : 1;
}

void CRecordGridWnd::DrawColorCell(ui::Canvas& canvas, const ui::Rect& inner, const ColorBlock& c) {
  // Five digits' width leaves room for a channel of up to three digits and its comma. Kept for
  // ColorFieldRect, so hit tests use the width of the last drawing; at least 1, so a field is
  // never without width.
  field_width_ = std::max(canvas.MeasureText("00000").width, 1);
  canvas.Fill(inner, ui::MakeRgb(c.R, c.G, c.B));
  // White ink only if all three channels are below 96: 95,95,95 gets white, 0,0,96 gets black.
  const ui::Rgb ink = (c.R < 96 && c.G < 96 && c.B < 96) ? ui::kWhite : ui::kBlack;
  const int channels[3] = {c.R, c.G, c.B};
  for (int f = 1; f <= 3; ++f) {
    const ui::Rect r = ColorFieldRect(inner, f);
    const std::string number = platform::FormatC("%d", channels[f - 1]);
    const ui::Size size = canvas.MeasureText(number);
    canvas.Text((r.left + r.right - size.width) / 2, (r.top + r.bottom - size.height) / 2, number, ink);
    if (f < 3) {
      const ui::Size comma = canvas.MeasureText(",");
      canvas.Text(r.right - comma.width, (r.top + r.bottom - comma.height) / 2, ",", ink);
    }
  }
}

void CRecordGridWnd::DrawCheckBox(ui::Canvas& canvas, const ui::Rect& inner, bool on) const {
  const ui::Rect box = CheckBoxRect(inner);
  canvas.Fill(box, ui::kWhite);
  canvas.Frame(box, ui::kBlack);
  if (!on) return;
  const int x = box.left, y = box.top;
  // The tick is drawn twice, the second time one pixel lower, to make it thicker.
  for (int d = 0; d < 2; ++d) {
    canvas.Line(x + 3, y + 6 + d, x + 5, y + 9 + d, ui::kBlack);
    canvas.Line(x + 5, y + 9 + d, x + 10, y + 3 + d, ui::kBlack);
  }
}

bool CRecordGridWnd::DrawColumnLabel(ui::Canvas& canvas, int, int, const std::string& text, const ui::Rect& cell,
                                     const ui::Rect& clip) {
  canvas.Fill(ui::Intersect(cell, clip), kLabelColor);
  const ui::Size size = canvas.MeasureText(text);
  const int x = (cell.left + cell.right - size.width) / 2, y = (cell.top + cell.bottom - size.height) / 2;
  // The shadow goes first, one pixel right and down, so that the black text lies over it.
  canvas.Text(x + 1, y + 1, text, kLabelShadowColor);
  canvas.Text(x, y, text, ui::kBlack);
  return true;
}

bool CRecordGridWnd::OnDrawCurrentCell(ui::Canvas& canvas, int column, int row, const ui::Rect& cell,
                                       const ui::Rect&) {
  const int page = current_page();
  if (!RowInTable(row) || !HasButton(page, column)) return true;
  const std::string text(platform::MessageText(kButtonText));
  // Has to be set before ButtonRect is asked; OnCellClick later finds the button by this same
  // width.
  button_text_width_ = canvas.MeasureText(text).width;
  const ui::Rect button = ButtonRect(page, column, cell);
  canvas.Fill(button, kButtonFace);
  canvas.Frame(button, ui::kBlack);
  const ui::Size size = canvas.MeasureText(text);
  canvas.Text((button.left + button.right - size.width) / 2, (button.top + button.bottom - size.height) / 2, text,
              ui::kBlack);
  return true;
}

// The preview is renewed after each painting, so edits and moves that repaint the grid reach it
// without a call of their own.
void CRecordGridWnd::Paint(ui::Canvas& canvas) {
  grid::CPagedGridWnd::Paint(canvas);
  if (owner_) owner_->UpdatePreview(GetCurrentCell().row);
}

}  // namespace render::library
