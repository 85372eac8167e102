/*
 * Owns the sheets, page by page, keeps one of them current and passes calls on to it or to a sheet
 * named by page and number. AddSheet creates a sheet, SelectSheet makes it current and Initialize
 * then starts the display; until then a selection only switches the pointer. The strip's measures
 * become each sheet's origin, so a change of style or font has to measure the strip before tabs
 * and buttons are placed. Window, scroll bars and status bar are shared by the sheets, which is
 * why a newly shown sheet has to set them to its own state.
 */
#include "grid/window/grid_window.h"

#include <algorithm>
#include <string>

namespace grid {
namespace {

// Text alignments of the default drawing: left and vertically centred for
// choices, centred for the corner's record count.
constexpr int kChoiceAlignment = 10;
constexpr int kCornerAlignment = 18;
constexpr ui::Rgb kActiveCaption = 0x6A240A;
constexpr ui::Rgb kYellow = 0x00FFFF;

}  // namespace

CGridWnd::CGridWnd() = default;
// The window port is told, so it can let go of its pointer to this grid.
CGridWnd::~CGridWnd() {
  if (window_) window_->GridWindowGone();
}

// ---- Owner contract defaults ----

bool CGridWnd::DrawCell(ui::Canvas& canvas, int column, int row, const ui::Rect& inner) {
  if (!current_) return false;
  const std::string text = GetCellText(column, row, 0, 0, nullptr);
  current_->DrawCellText(canvas, text, inner, inner, current_->cell_alignment());
  return true;
}

void CGridWnd::DrawListItem(ui::Canvas& canvas, const GridListItem& item) {
  if (item.selected) {
    canvas.Fill(item.rect, kActiveCaption);
    canvas.Frame(item.rect, kYellow);
  } else {
    canvas.Fill(item.rect, ui::kWhite);
  }
  DrawComboItem(canvas, item.index, item.rect);
  // Drawn last so the item's text can't cover it, and inset by one so the frame of a selected item
  // stays visible.
  if (item.focused) canvas.Frame(item.rect.Inset(1), ui::kGrey);
}

void CGridWnd::DrawComboItem(ui::Canvas& canvas, int index, const ui::Rect& rect) {
  if (!current_) return;
  // The index counts the choices of the current cell, so the text depends on which cell is current
  // while the list is drawn.
  const GridCell cell = current_->GetCurrentCell();
  const std::string text = current_->GetChoiceText(cell.column, cell.row, index);
  current_->DrawCellText(canvas, text, rect, rect, kChoiceAlignment);
}

bool CGridWnd::DrawColumnLabel(ui::Canvas& canvas, int column, int header_row,
                               const std::string& text, const ui::Rect& cell,
                               const ui::Rect& clip) {
  if (!current_) return false;
  current_->DrawCellText(canvas, text, cell, clip, current_->label_alignment());
  return true;
}

bool CGridWnd::DrawCornerCell(ui::Canvas& canvas, const ui::Rect& rect) {
  if (!current_) return false;
  // Shows records, not rows: 120 rows at 3 per record give 40. The check for a positive divisor
  // also prevents a division by zero.
  if (current_->record_count_display() && current_->rows_per_record() > 0) {
    const std::string count =
        std::to_string(current_->row_count() / current_->rows_per_record());
    current_->DrawCellText(canvas, count, rect, rect, kCornerAlignment);
  }
  return true;
}

bool CGridWnd::DrawRowLabel(ui::Canvas& canvas, int label_column, int index,
                            const std::string& text, const ui::Rect& cell, const ui::Rect& clip) {
  // Row labels share the column label routine, including its alignment.
  return DrawColumnLabel(canvas, label_column, index, text, cell, clip);
}

// Paints from back to front: table, strip, split tracks, guide line. The lines come last so
// nothing covers them.
void CGridWnd::Paint(ui::Canvas& canvas) {
  if (!current_) return;
  if (current_->auto_size_record_column()) {
    // If fitting the record column changes its width, this pass stops before drawing anything with
    // the old layout.
    const int before = current_->GetColumnWidth(0);
    current_->AutoSizeRecordColumn(canvas);
    if (current_->GetColumnWidth(0) != before) return;  // the change repaints
  }
  // Qt buffers widget painting already; the double-buffer flag needs no
  // second bitmap to keep the same picture.
  current_->Paint(canvas);
  strip_.Draw(canvas, style_, ClientRect(), Tabs());
  // The track of a split drag and the guide line of a border drag.
  if (tracking_split_)
    for (int axis : {1, 2})
      if (drag_kind_ & axis) current_->DrawSplitterTrack(canvas, axis, track_.x, track_.y);
  // Inverting the finished picture keeps the line visible on light and dark cells alike.
  if (guide_ >= 0) canvas.Invert(GuideRect(guide_));
}

// ---- Connections ----

void CGridWnd::SetPorts(GridWindowPort* window, GridScrollBars* bars, GridStatusBar* status) {
  window_ = window;
  bars_ = bars;
  status_ = status;
  // Sheets that already exist get the new ports here; those added later get them in AddSheet.
  for (auto& page : pages_)
    for (auto& sheet : page)
      if (sheet) {
        sheet->SetWindow(window_);
        sheet->SetScrollBars(bars_);
        sheet->SetStatusBarObject(status_);
      }
}

ui::Rect CGridWnd::ClientRect() const { return window_ ? window_->ClientRect() : ui::Rect{}; }

ui::Size CGridWnd::MeasureText(const std::string& text) {
  if (!measure_) return {};
  // The measuring object also serves the column and row fitting, so the tab font is selected again
  // for each measurement.
  if (has_tab_font_) measure_->SelectFont(tab_font_);
  return measure_->MeasureText(text);
}

// ---- Pages and tables ----

CGridSheet* CGridWnd::FindSheet(int page, int sheet) const {
  // Pages and sheets count from 1. A number out of range and a slot without a sheet both give
  // null, so callers need just one check.
  if (page < 1 || sheet < 1 || page > static_cast<int>(pages_.size())) return nullptr;
  const auto& sheets = pages_[static_cast<std::size_t>(page - 1)];
  if (sheet > static_cast<int>(sheets.size())) return nullptr;
  return sheets[static_cast<std::size_t>(sheet - 1)].get();
}

CGridSheet* CGridWnd::GetSheet(int page, int sheet) const { return FindSheet(page, sheet); }

// The sheet is fully wired before it is stored. A sheet already in that slot is destroyed, so
// pointers to it must not be kept; gaps before the slot stay null.
CGridSheet* CGridWnd::AddSheet(int page, int sheet, const std::string& tab_text,
                               const std::string& second_caption, bool shown) {
  if (page < 1 || sheet < 1) return nullptr;
  auto table = std::make_unique<CGridSheet>();
  const ui::Size extent = MeasureText(tab_text);
  table->SetTab(tab_text, second_caption, shown, extent.width, extent.height + 2);
  table->SetOwner(this);
  table->SetWindow(window_);
  table->SetScrollBars(bars_);
  table->SetStatusBarObject(status_);
  GiveStripMargins(*table);
  if (static_cast<int>(pages_.size()) < page) pages_.resize(static_cast<std::size_t>(page));
  auto& sheets = pages_[static_cast<std::size_t>(page - 1)];
  if (static_cast<int>(sheets.size()) < sheet) sheets.resize(static_cast<std::size_t>(sheet));
  CGridSheet* added = table.get();
  // The assignment below would destroy the current sheet, so the pointer is dropped first. The
  // window then has no current sheet until SelectSheet is called.
  if (sheets[static_cast<std::size_t>(sheet - 1)].get() == current_) current_ = nullptr;
  sheets[static_cast<std::size_t>(sheet - 1)] = std::move(table);
  // Before Initialize no tab ends exist to be updated; it lays them all out at once.
  if (initialized_) LayOutTabs();
  strip_.EnableButtons(page_count());
  return added;
}

std::vector<GridTab> CGridWnd::Tabs() const {
  std::vector<GridTab> tabs(pages_.size());
  for (std::size_t p = 0; p < pages_.size(); ++p) {
    // Sheet 1 stands for its page. A page without it keeps an empty entry, so later tabs don't
    // slip to another page number. The tab counts as current only if sheet 1 itself is, not
    // another sheet of the page.
    const CGridSheet* first = pages_[p].empty() ? nullptr : pages_[p][0].get();
    if (!first) continue;
    tabs[p].exists = true;
    tabs[p].shown = first->tab_shown();
    tabs[p].current = first == current_;
    tabs[p].width = first->tab_text_width();
    tabs[p].text = first->tab_text();
    tabs[p].fill = first->colors().scroll_corner;
  }
  return tabs;
}

// Returns null for an unknown sheet and changes nothing then. Choosing the current sheet again
// returns it without a new layout or repaint.
CGridSheet* CGridWnd::SelectSheet(int page, int sheet) {
  CGridSheet* table = FindSheet(page, sheet);
  if (!table) return nullptr;
  if (table == current_) return table;
  CGridSheet* previous = current_;
  page_ = page;
  sheet_ = sheet;
  current_ = table;
  table->ClearTypedChoice();
  if (!initialized_) return table;
  // Linked pages look alike and stay on the same row: font, text colour, heights, split and active
  // pane come from the previous sheet. Layout runs once the heights are set and before the split
  // is placed.
  if (linked_pages_ && previous) {
    table->SetCellFont(previous->GetFont());
    table->SetTextColor(previous->colors().cell_text);
    table->SetLabelHeight(previous->GetLabelHeight());
    table->SetCellHeight(previous->GetCellHeight());
    table->Layout(ClientRect());
    const GridCell cell = table->GetCurrentCell();
    const GridScrollState mine = table->GetScrollState();
    GridScrollState carried = previous->GetScrollState();
    // Each pane has two entries. The even one stays the new sheet's own and the odd one is carried
    // over: for pane 1, entry 2 is kept and entry 3 comes from the previous sheet.
    for (int pane = 0; pane < 4; ++pane) carried[static_cast<std::size_t>(2 * pane)] = mine[static_cast<std::size_t>(2 * pane)];
    const ui::Point split = previous->GetSplitPos();
    table->SetSplitPos(split.x, split.y);
    table->SetActivePane(previous->GetActivePane());
    // Keeps the new sheet's column, read before this call, and takes the row from the previous
    // sheet.
    table->SetCurrentCell(table->GetActivePane(), cell.column, previous->GetCurrentCell().row);
    // Set last, so the carried positions replace any scrolling done by the calls above.
    table->SetScrollState(carried);
  }
  ShowCurrentSheet();
  return table;
}

// Needs a current sheet. The sheet's own flags are handed back to its setters, so the shared bars
// take on its state and not that of the sheet shown before.
void CGridWnd::ShowCurrentSheet() {
  CGridSheet* table = current_;
  table->SetStatusBarShown(table->status_bar_shown());
  table->UpdateStatusText();
  table->SetScrollRanges();
  table->ShowScrollBars(table->horizontal_bars_shown(), table->vertical_bars_shown());
  OnSize();
  if (window_) window_->Invalidate(ClientRect());
}

int CGridWnd::ShowSheetTab(int page, int sheet, bool shown) {
  CGridSheet* table = FindSheet(page, sheet);
  if (!table) return 0;
  // Acts only on a real change, because MoveTabs shifts by a difference: hiding a tab of width 30
  // twice would move the later tabs by 80 instead of 40.
  if (table->tab_shown() != shown) {
    table->SetTabShown(shown);
    strip_.MoveTabs(page, table->tab_text_width(), shown);
    strip_.EnableButtons(page_count());
    // Only the strip is repainted, as the table below keeps its place.
    if (window_) window_->Invalidate({0, 0, ClientRect().right, strip_.strip_height()});
  }
  return 1;
}

int CGridWnd::SetLinkedPages(bool on) {
  const int old = linked_pages_;
  linked_pages_ = on;
  return old;
}

void CGridWnd::GiveStripMargins(CGridSheet& sheet) {
  // Moves the sheet's origin right of the band and below the strip, so cells and strips don't
  // overlap.
  sheet.SetOrigin(strip_.band_width(), strip_.strip_height());
}

void CGridWnd::MeasureStrips() {
  strip_.Measure(style_, MeasureText("長"));
  for (auto& page : pages_)
    for (auto& sheet : page) {
      if (!sheet) continue;
      GiveStripMargins(*sheet);
      // The split is read before the layout and set again after it, so the new margins don't lose
      // its position.
      const ui::Point split = sheet->GetSplitPos();
      sheet->Layout(ClientRect());
      sheet->SetSplitPos(split.x, split.y);
    }
  if (current_) current_->RecalcPanes();
}

void CGridWnd::LayOutTabs() { strip_.LayOut(style_, Tabs()); }

int CGridWnd::RecalcLayout() {
  if (!current_) return 0;
  // Owner calls are switched on again first, so the layout steps below can already reach the
  // owner.
  current_->SetOwnerCallsSuspended(false);
  GiveStripMargins(*current_);
  current_->SetStatusBarObject(status_);
  current_->Layout(ClientRect());
  current_->RecalcLabelArea();
  current_->SetScrollBars(bars_);
  const GridCell cell = current_->GetCurrentCell();
  current_->ExtendSelectionTo(cell.column, cell.row);
  if (measure_ && current_->auto_size_record_column()) current_->AutoSizeRecordColumn(*measure_);
  return 1;
}

int CGridWnd::Initialize() {
  // A sheet has to be selected first; without one the window stays uninitialized and 0 is
  // returned.
  if (!current_) return 0;
  current_->PositionScrollBars();
  ShowCurrentSheet();
  initialized_ = true;
  LayOutTabs();
  // ShowCurrentSheet has already called this, but without tab ends. The second call enables the
  // arrows from the ends just laid out.
  OnSize();
  return 1;
}

void CGridWnd::OnSize() {
  const ui::Rect client = ClientRect();
  int bottom = client.bottom;
  if (current_) {
    current_->Layout(client);
    current_->LayoutStatusBar();
    // The band's buttons stand above the status bar, so its height is read only after it has been
    // laid out.
    bottom -= current_->status_bar_height();
  }
  strip_.PlaceButtons(client.width(), bottom);
  strip_.EnableButtons(page_count());
}

int CGridWnd::SetStyle(int style) {
  const int old = style_;
  style_ = style;
  // Each step uses the result of the one before: measures, then tab ends, then button places.
  MeasureStrips();
  if (initialized_) LayOutTabs();
  OnSize();
  return old;
}

int CGridWnd::SetFont(const ui::CanvasFont& font) {
  tab_font_ = font;
  has_tab_font_ = true;
  for (auto& page : pages_)
    for (auto& sheet : page)
      if (sheet) {
        const ui::Size extent = MeasureText(sheet->tab_text());
        sheet->SetTabExtent(extent.width, extent.height + 2);
      }
  MeasureStrips();
  // Label areas are recalculated only now, after MeasureStrips has laid out the sheets with the
  // new margins.
  for (auto& page : pages_)
    for (auto& sheet : page)
      if (sheet) sheet->RecalcLabelArea();
  if (initialized_) LayOutTabs();
  return 1;
}

// Handles a strip click in one go, without the capture that OnLeftButtonDown starts. False means
// the point was off the strip; a disabled button or an empty spot still counts as handled.
bool CGridWnd::ClickStrip(int x, int y) {
  const int hit = strip_.HitTest(style_, x, y);
  if (hit < 0) return false;
  if (hit >= kScrollLeftButton) {
    if (strip_.PressButton(hit, page_count()) && window_) window_->Invalidate(ClientRect());
  } else if (hit > 0) {
    SelectSheet(hit, 1);
  }
  return true;
}

// ---- The current table ----

int CGridWnd::SetupSheet(int tag, int columns, int records, int reserved, int extra_records,
                         int header_rows, int probe_row, int label_columns, int rows_per_record) {
  // The new table is created for the page and sheet chosen by the last SelectSheet, so selecting
  // has to come first.
  if (!current_) return 0;
  return current_->Create(page_, sheet_, tag, this, columns, records, reserved, extra_records,
                          header_rows, probe_row, label_columns, rows_per_record);
}

int CGridWnd::SetHeaderText(int column, int row, const std::string& text, int columns, int rows) {
  // The sheet takes the two spans before the text, the other way round from this method.
  return current_ ? current_->SetHeaderText(column, row, columns, rows, text) : 0;
}

int CGridWnd::SetHeaderColor(int column, int row, ui::Rgb color) {
  return current_ ? current_->SetHeaderColor(column, row, color) : 0;
}

int CGridWnd::SetColumnWidth(int column, int width) {
  return current_ ? current_->SetColumnWidth(column, width) : 0;
}

int CGridWnd::SetSheetColumnWidth(int page, int sheet, int column, int width) {
  CGridSheet* table = FindSheet(page, sheet);
  return table ? table->SetColumnWidth(column, width) : 0;
}

int CGridWnd::GetSheetColumnWidth(int page, int sheet, int column) const {
  const CGridSheet* table = FindSheet(page, sheet);
  // A missing sheet gives -1 here, while the setter above reports it as 0.
  return table ? table->GetColumnWidth(column) : -1;
}

int CGridWnd::SetLabelHeight(int height) { return current_ ? current_->SetLabelHeight(height) : 0; }
int CGridWnd::SetCellHeight(int height) { return current_ ? current_->SetCellHeight(height) : 0; }

int CGridWnd::SetSheetLabelHeight(int page, int sheet, int height) {
  CGridSheet* table = FindSheet(page, sheet);
  return table ? table->SetLabelHeight(height) : 0;
}

int CGridWnd::SetSheetCellHeight(int page, int sheet, int height) {
  CGridSheet* table = FindSheet(page, sheet);
  return table ? table->SetCellHeight(height) : 0;
}

int CGridWnd::GetSheetLabelHeight(int page, int sheet) const {
  const CGridSheet* table = FindSheet(page, sheet);
  // The fallback is 1 rather than 0, so a caller may divide by the height even when the sheet is
  // missing.
  return table ? table->GetLabelHeight() : 1;
}

int CGridWnd::GetSheetCellHeight(int page, int sheet) const {
  const CGridSheet* table = FindSheet(page, sheet);
  return table ? table->GetCellHeight() : 1;
}

int CGridWnd::SetCellFont(const ui::CanvasFont& font) {
  return current_ ? current_->SetCellFont(font) : 0;
}

int CGridWnd::SetHeaderFont(const ui::CanvasFont& font) {
  return current_ ? current_->SetHeaderFont(font) : 0;
}

int CGridWnd::LoadBackground(const std::filesystem::path& path) {
  return current_ ? current_->LoadBackground(path) : 0;
}

int CGridWnd::ShowColumn(int column, bool shown) {
  if (!current_) return -1;
  // Read before the change, so the caller gets the width the column had until now.
  const int width = current_->GetColumnWidth(column);
  current_->ShowColumn(column, shown);
  return width;
}

int CGridWnd::IsColumnVisible(int page, int sheet, int column) const {
  const CGridSheet* table = FindSheet(page, sheet);
  // A column of a missing sheet counts as visible.
  return table ? table->IsColumnVisible(column) : 1;
}

int CGridWnd::IsColumnResizable(int column) const {
  // Without a current sheet a column counts as resizable.
  return current_ ? current_->IsColumnResizable(column) : 1;
}

int CGridWnd::ShowSecondFrame(bool on) { return current_ ? current_->ShowSecondFrame(on) : 0; }

int CGridWnd::SetDoubleBuffer(bool on) {
  if (!current_) return 0;
  current_->SetDoubleBuffer(on);
  return 1;
}

int CGridWnd::ShowStatusBar(bool on) {
  if (!current_) return 0;
  current_->SetStatusBarShown(on);
  return 1;
}

int CGridWnd::ShowScrollBars(bool horizontal, bool vertical) {
  // The result is 0 with or without a sheet, so it tells a caller nothing; the next two setters
  // work the same way.
  if (current_) current_->ShowScrollBars(horizontal, vertical);
  return 0;
}

int CGridWnd::SetSelectable(bool on) {
  if (current_) current_->SetSelectable(on);
  return 0;
}

int CGridWnd::SetSplitterWidth(int width) {
  if (current_) current_->SetSplitterWidth(width);
  return 0;
}

ui::Rgb CGridWnd::SetCornerColor(ui::Rgb color) {
  if (!current_) return 0;
  // Returns the colour just set, not the former one.
  current_->SetCornerColor(color);
  return color;
}

void CGridWnd::SetLabelColor(ui::Rgb color) {
  if (current_) current_->SetLabelColor(color);
}

void CGridWnd::SetBackColor(ui::Rgb color) {
  if (current_) current_->SetBackColor(color);
}

int CGridWnd::SetCurrentCell(int column, int row, bool whole_row, bool update_now) {
  // What MoveCurrentCell reports is dropped; a caller that needs to know where the cell ended up
  // has to ask GetCurrentCell.
  if (current_) current_->MoveCurrentCell(column, row, whole_row, update_now);
  return 0;
}

GridCell CGridWnd::GetCurrentCell() const {
  // Without a sheet the answer is the cell at column 1, row 1.
  return current_ ? current_->GetCurrentCell() : GridCell{1, 1};
}

ui::Rect CGridWnd::GetRangeRect(int pane, int left, int top, int right, int bottom) const {
  return current_ ? current_->GetRangeRect(pane, left, top, right, bottom) : ui::Rect{};
}

ui::Point CGridWnd::GetSplitPos() const { return current_ ? current_->GetSplitPos() : ui::Point{}; }

void CGridWnd::SetSplitPos(int x, int y) {
  if (current_) current_->SetSplitPos(x, y);
}

// Without a sheet this is pane 3, the lower right one in the numbering OnTimer uses.
int CGridWnd::GetActivePane() const { return current_ ? current_->GetActivePane() : 3; }

void CGridWnd::SetActivePane(int pane) {
  if (current_) current_->SetActivePane(pane);
}

bool CGridWnd::GetScrollState(GridScrollState* state) const {
  // On false the caller's state is left untouched, so it has to be set beforehand if it is read
  // anyway.
  if (!current_) return false;
  *state = current_->GetScrollState();
  return true;
}

void CGridWnd::SetScrollState(const GridScrollState& state) {
  if (current_) current_->SetScrollState(state);
}

void CGridWnd::SetFocusState(bool on) {
  for (auto& page : pages_) {
    // Only sheet 1 of each page gets the flag; SetSheetFocus reaches the current sheet, whichever
    // it is.
    if (page.empty() || !page[0]) continue;
    CGridSheet& first = *page[0];
    const bool changed = first.focus() != on;
    first.SetFocusFlag(on);
    // Repaints only if the flag changed on the sheet in view, and in all four panes, as the
    // current cell may lie in more than one.
    if (changed && &first == current_ && window_)
      for (int pane = 0; pane < 4; ++pane) window_->Invalidate(first.CurrentCellRect(pane));
  }
}

int CGridWnd::SetSheetFocus(bool on) { return current_ ? current_->SetFocusFlag(on) : 0; }

int CGridWnd::SetDropTracking(bool on) {
  // The old state is returned, so a caller can restore it after a temporary change. OnMouseMove
  // and OnTimer both read the flag.
  const int old = drop_tracking_;
  drop_tracking_ = on;
  return old;
}

int CGridWnd::DragSelect(int kind, int x, int y, int pane, GridCell* cell, ui::Rect* rect) const {
  // Uses the same tracking as a cell drag in OnMouseMove. Without a sheet it returns 0 and leaves
  // cell and rect as they were.
  return current_ ? current_->TrackPoint(kind, x, y, pane, cell, rect) : 0;
}

int CGridWnd::DrawCellText(ui::Canvas& canvas, const std::string& text, const ui::Rect& rect,
                           const ui::Rect& clip, int alignment) const {
  // Text is drawn with the current sheet's routine, so without a sheet nothing is drawn and 0 says
  // so.
  if (!current_) return 0;
  current_->DrawCellText(canvas, text, rect, clip, alignment);
  return 1;
}

}  // namespace grid
