// One table of a grid window: its size in records of sub-rows, hidden
// sub-rows and columns, spanned header and row-label cells, widths, fonts
// and colours; its division into label strips, four split panes, splitter
// bars, scroll bars and a status bar; painting, the current cell and the
// selection, hit tests and the keyboard moves.
//
// The table never keeps a cell text: it asks its owner (GridOwner) for each
// one and hands every change to it. It reaches its window through
// GridWindowPort, GridScrollBars and GridStatusBar and paints on a
// ui::Canvas, so all of it runs without a window in tests.
//
// Rows are display rows (1..R, hidden sub-rows left out) unless a data row
// is named; MakeCellPos turns a display row into the data row the owner
// sees. Panes: 0 top left, 1 top right, 2 bottom left, 3 bottom right.
#pragma once

#include <array>
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "grid/sheet/grid_background.h"
#include "grid/sheet/grid_cells.h"
#include "grid/sheet/grid_editor_view.h"
#include "grid/sheet/grid_owner.h"
#include "grid/sheet/grid_scan_progress.h"
#include "grid/sheet/grid_window_port.h"
#include "ui/canvas.h"

namespace grid {

// Bits of a drag that left the pane it began in.
inline constexpr int kBeyondLeft = 0x40;
inline constexpr int kBeyondRight = 0x80;
inline constexpr int kBeyondTop = 0x100;
inline constexpr int kBeyondBottom = 0x200;

// What a point hits; a drag's answer adds the bits above.
inline constexpr int kHitNothing = 0;
inline constexpr int kHitCell = 4;
inline constexpr int kHitHeader = 8;
inline constexpr int kHitRowLabel = 16;
inline constexpr int kHitCorner = 32;

// Keys of the table's keyboard moves (the window system's key codes).
enum GridKey : int {
  kKeyBackspace = 0x08,
  kKeyTab = 0x09,
  kKeyEnter = 0x0D,
  kKeyShift = 0x10,
  kKeyControl = 0x11,
  kKeyEscape = 0x1B,
  kKeyPageUp = 0x21,
  kKeyPageDown = 0x22,
  kKeyEnd = 0x23,
  kKeyHome = 0x24,
  kKeyLeft = 0x25,
  kKeyUp = 0x26,
  kKeyRight = 0x27,
  kKeyDown = 0x28,
  kKeyInsert = 0x2D,
  kKeyDelete = 0x2E,
  kKeyF2 = 0x71,
  kKeyF3 = 0x72,
  kKeyF7 = 0x76,
  kKeyF8 = 0x77,
  kKeyF9 = 0x78,
};

// Modifier state passed with keys: Ctrl (only while extra ranges are
// allowed), Shift, and wrapping at row ends (Tab and Enter).
enum GridModifier : int { kModCtrl = 1, kModShift = 2, kModWrap = 4 };

// First visible (column, row) of panes 0..3, as linked pages exchange it.
using GridScrollState = std::array<std::int32_t, 8>;

class CGridSheet {
 public:
  explicit CGridSheet(const GridSystemLook& look = {});
  virtual ~CGridSheet();
  CGridSheet(const CGridSheet&) = delete;
  CGridSheet& operator=(const CGridSheet&) = delete;

  // ---- Connections ----
  void SetOwner(GridOwner* owner) { owner_ = owner; }
  GridOwner* owner() const { return owner_; }
  void SetWindow(GridWindowPort* window) { window_ = window; }
  void SetScrollBars(GridScrollBars* bars) { scroll_bars_ = bars; }
  void SetStatusBarObject(GridStatusBar* bar) { status_bar_object_ = bar; }
  // Owner calls stay suspended until the window's first layout.
  void SetOwnerCallsSuspended(bool suspended) { owner_calls_suspended_ = suspended; }
  bool owner_calls_suspended() const { return owner_calls_suspended_; }
  const GridSystemLook& look() const { return look_; }

  // ---- Size and structure ----
  int Create(int page, int sheet, int tag, GridOwner* owner, int columns, int records,
             int reserved, int extra_records, int header_rows, int probe_row, int label_columns,
             int rows_per_record);
  // The windows' usual table: one header row, no label columns, one row
  // per record.
  int Create(int page, int sheet, GridOwner* owner, int columns, int records) {
    return Create(page, sheet, 0, owner, columns, records, 0, 0, 1, 1, 0, 1);
  }
  GridCell GetSize() const { return {column_count_, row_count_}; }
  int column_count() const { return column_count_; }
  int row_count() const { return row_count_; }
  int extra_rows() const { return extra_rows_; }
  int LastRow() const { return row_count_ + extra_rows_; }  // R + extra rows
  int header_rows() const { return header_rows_; }
  int label_columns() const { return label_columns_; }
  int rows_per_record() const { return rows_per_record_; }
  int visible_sub_rows() const { return visible_sub_rows_; }
  int page() const { return page_; }
  // The page's tab: its text, a second caption, whether it is shown and the
  // measured extent of the text (height plus 2).
  void SetTab(const std::string& text, const std::string& second, bool shown, int width,
              int height) {
    tab_text_ = text;
    tab_second_text_ = second;
    tab_shown_ = shown;
    tab_text_width_ = width;
    tab_text_height_ = height;
  }
  void SetTabShown(bool shown) { tab_shown_ = shown; }
  void SetTabExtent(int width, int height) {
    tab_text_width_ = width;
    tab_text_height_ = height;
  }
  bool record_count_display() const { return record_count_display_; }
  void SetRecordCountDisplay(bool on) { record_count_display_ = on; }
  bool auto_size_record_column() const { return auto_size_record_column_; }
  bool tab_shown() const { return tab_shown_; }
  const std::string& tab_text() const { return tab_text_; }
  int tab_text_width() const { return tab_text_width_; }
  void ClearTypedChoice() { typed_choice_.clear(); }
  int sheet() const { return sheet_; }

  // Display row to the (column, data row) the owner sees.
  GridCell MakeCellPos(int column, int row) const;
  // The (part, sub-part) passed to the owner for the current cell: the
  // current part with the second frame, else (0, 0) for the whole cell.
  CellPart MakePartPos() const;
  int SubRowOfRow(int row) const;  // sub-row (1..P) of a display row
  int CurrentSubRow() const { return SubRowOfRow(current_.row); }

  int SetHeaderText(int column, int header_row, int columns, int rows, const std::string& text);
  int SetHeaderColor(int column, int header_row, ui::Rgb color);
  // Copies the cell (or the anchor covering it) and answers the anchor's
  // (column, header row); (0, -1) outside the table.
  GridCell GetHeaderCell(int column, int header_row, CGridLabelCell* out) const;
  int SetRowLabelText(int label_column, int sub_row_index, int columns, int rows,
                      const std::string& text);
  int SetRowLabelColor(int label_column, int sub_row_index, ui::Rgb color);
  GridCell GetRowLabelCell(int label_column, int sub_row_index, CGridLabelCell* out) const;

  int SetColumnWidth(int column, int width);
  int GetColumnWidth(int column) const;
  int SetLabelColumnWidth(int label_column, int width);
  int GetLabelColumnWidth(int label_column) const;
  int ShowColumn(int column, bool show);
  int IsColumnVisible(int column) const;
  int ShowSubRow(int sub_row, bool show);
  int IsSubRowVisible(int sub_row) const;
  int EnableCell(int column, int sub_row, bool enable);
  int IsCellEnabled(int column, int sub_row) const;
  int SetColumnResizable(int column, bool resizable);
  int IsColumnResizable(int column) const;
  int IsRowResizable() const { return row_resizable_; }
  void SetRowResizable(bool on) { row_resizable_ = on; }

  int SetLabelHeight(int height) { header_row_height_ = height < 0 ? 0 : height; return 1; }
  int SetCellHeight(int height) { cell_height_ = height < 0 ? 0 : height; return 1; }
  int GetLabelHeight() const { return header_row_height_; }
  int GetCellHeight() const { return cell_height_; }

  int SetCellFont(const ui::CanvasFont& font);
  int SetHeaderFont(const ui::CanvasFont& font);
  const ui::CanvasFont& GetFont() const { return cell_font_; }
  const ui::CanvasFont& GetHeaderFont() const { return label_font_; }
  void SetFontsLinked(bool on) { fonts_linked_ = on; }
  int SetTextColor(ui::Rgb color);
  int SetLabelTextColor(ui::Rgb color) { label_text_color_ = color; return 1; }
  int SetBackColor(ui::Rgb color) { back_color_ = color; return 1; }
  int SetCornerColor(ui::Rgb color) { corner_color_ = color; return 1; }
  int SetLabelColor(ui::Rgb color) { record_number_color_ = color; return 1; }
  int SetSplitterWidth(int width);
  int splitter_width() const { return splitter_width_; }
  void SetDoubleBuffer(bool on) { double_buffer_ = on; }
  int ShowSecondFrame(bool on) { second_frame_ = on; return second_frame_; }
  bool second_frame() const { return second_frame_; }
  int SetFocusFlag(bool on);
  bool focus() const { return focus_; }
  int SetSelectable(bool on);
  bool selection_allowed() const { return selection_allowed_; }
  bool disabled_enterable() const { return disabled_enterable_; }
  void SetExtraRangesAllowed(bool on) { extra_ranges_allowed_ = on; }
  bool extra_ranges_allowed() const { return extra_ranges_allowed_; }
  void SetEnterMovesRight(bool on) { enter_moves_right_ = on; }
  bool enter_moves_right() const { return enter_moves_right_; }
  void SetDrawEveryRowLine(bool on) { draw_every_row_line_ = on; }
  void SetAutoSizeRecordColumn(bool on) { auto_size_record_column_ = on; }
  void SetCellAlignment(int flags) { cell_alignment_ = flags; }
  void SetLabelAlignment(int flags) { label_alignment_ = flags; }
  int cell_alignment() const { return cell_alignment_; }
  int label_alignment() const { return label_alignment_; }
  void SetOrigin(int x, int y) { origin_ = {x, y}; }

  // Colours (0x00BBGGRR).
  struct Colors {
    ui::Rgb cell_text, cell_background, grid_line, sub_row_line, back, scroll_corner,
        light_edge, dark_edge, corner, disabled, record_number, label_text, current_frame,
        inner_frame;
  };
  Colors colors() const;
  void SetGridLineColor(ui::Rgb c) { grid_line_color_ = c; }
  void SetSubRowLineColor(ui::Rgb c) { sub_row_line_color_ = c; }
  void SetCellBackColor(ui::Rgb c) { cell_background_ = c; }
  void SetDisabledColor(ui::Rgb c) { disabled_color_ = c; }

  // ---- Layout (pixels of the window's client area) ----
  void SetClientRect(int left, int top, int right, int bottom);
  void RecalcLabelArea();
  void ResetSplitPos();
  void RecalcPanes();
  void RecalcVisibleCells();
  // Lays everything out from a client rectangle: areas, panes, scroll bars.
  void Layout(const ui::Rect& client);

  const ui::Rect& client_rect() const { return client_; }
  const ui::Rect& cell_area() const { return cell_area_; }
  const ui::Rect& visible_cell_area() const { return visible_cells_; }
  ui::Point CellOrigin() const { return cell_origin_; }
  int label_area_width() const { return label_area_width_; }
  int header_area_height() const { return header_area_height_; }
  const ui::Rect& PaneRect(int pane) const { return panes_[pane & 3]; }
  bool IsPaneEmpty(int pane) const { return panes_[pane & 3].IsEmpty(); }
  const ui::Rect& UsedRect(int pane) const { return used_[pane & 3]; }
  GridCell FirstVisible(int pane) const { return first_[pane & 3]; }
  GridCell LastVisible(int pane) const { return last_[pane & 3]; }
  int HorizontalOffset(int pane) const { return (pane & 1) ? right_offset_ : left_offset_; }

  ui::Rect GetScrollBarRect(int id) const;
  void PositionScrollBars();
  void SetScrollRanges();
  void UpdateScrollPositions();
  void ShowScrollBars(bool horizontal, bool vertical);
  bool horizontal_bars_shown() const { return horizontal_bars_; }
  bool vertical_bars_shown() const { return vertical_bars_; }
  int ScrollPosFromColumn(int column) const;
  int ColumnFromScrollPos(int position) const;
  int LastUsableColumn() const;  // last visible column of non-zero width

  // ---- Splitting and panes ----
  bool ClampSplitPos(ui::Point* point) const;
  ui::Point MoveSplit(int flags, int x, int y);
  ui::Rect GetSplitterTrackRect(int flags, int x, int y) const;
  void DrawSplitterTrack(ui::Canvas& canvas, int flags, int x, int y) const;
  void SyncPaneScroll(int flags);
  GridCell CellFromPanePoint(int pane, int x, int y) const;
  ui::Point GetSplitPos() const { return split_; }
  void SetSplitPos(int x, int y);
  GridScrollState GetScrollState() const;
  void SetScrollState(const GridScrollState& state);
  int GetActivePane() const { return active_pane_; }
  void SetActivePane(int pane) { active_pane_ = pane & 3; }
  int NextPane() const;
  int PreviousPane() const;
  void ChooseActivePane();
  void SwitchPane(bool forward);

  // ---- Scrolling (bar: one of GridScrollBarId) ----
  void ScrollLine(int direction, int bar);
  void ScrollPage(int type, int bar);  // 2 up/left, 3 down/right
  void ScrollTo(int position, int bar);
  void ScrollToCurrentCell();
  bool IsCurrentCellVisible() const;
  // The cell's rectangle in a pane; empty (answer false) outside its
  // visible cells.
  bool GetCellRect(int pane, int column, int row, ui::Rect* rect, bool from_nearer_end = true) const;
  ui::Rect GetRangeRect(int pane, int left, int top, int right, int bottom) const;

  // ---- Widths and heights ----
  void AutoSizeRecordColumn(ui::Canvas& canvas);
  void ResizeColumn(int track_flags, int column, int x, int pane);
  void AutoFitColumn(ui::Canvas& canvas, int column);
  void ResizeRows(int track_flags, int row, int y, int pane);
  void AutoFitRows(ui::Canvas& canvas, int row);

  // ---- Status bar ----
  void ShowStatusBar(bool on);
  void SetStatusBarShown(bool on);
  bool status_bar_shown() const { return status_bar_shown_; }
  int status_bar_height() const { return status_bar_height_; }
  void LayoutStatusBar();
  void UpdateStatusText();
  void ShowEditMode(int mode);
  void ShowPaneName();

  // ---- Owner calls (neutral answers while suspended or without owner) ----
  std::string GetCellText(int column, int data_row, int part, int sub_part,
                          std::string* choices) const;
  // Hands a write to the owner. Mode 0: both pairs are cells (display rows
  // turned into data rows); 1: the first pair a cell, the second a part;
  // any other value: everything passed unchanged.
  int PutCellText(int flags, int column, int row, int column2, int row2,
                  const std::string& text, int choice, int further, int mode = 2) const;
  // The brackets of one undoable action of a kind (0x10 set, 0x100 paste).
  void BeginAction(int kind) const;
  void EndAction() const;
  CellPart HitTestCellPart(int column, int data_row, int x, int y, const ui::Rect& cell) const;
  int GetCellPartCount(int column, int data_row) const;
  void GetCellPartRect(int column, int data_row, int part, int sub_part, ui::Rect* rect) const;
  bool CanInvertCell(int column, int row) const;

  // ---- Choices, clipboard and matching (texts in UTF-8; CP932 only on the
  // clipboard) ----
  // The n-th (from 0) choice of a cell, empty when it has fewer.
  std::string GetChoiceText(int column, int row, int n) const;
  static int FindChoiceIndex(const std::string& text, const std::string& choices);
  // Copies the visible columns of a cell rectangle as tab-separated lines
  // ended by CR LF.
  int CopyToClipboard(int left, int top, int right, int bottom) const;
  std::string CopyText(int left, int top, int right, int bottom) const;
  // Pastes the clipboard's block over the selection; 1 when pasted.
  int PasteFromClipboard(bool record_undo);
  // Writes clipboard lines (CP932) from a start cell; 1.
  int PasteRows(const std::string& cp932, int column, int row);
  // The cells a paste would fill; 0 (rect empty) when it would not.
  int GetPasteRect(ui::Rect* rect) const;
  // Sets the kind of a cell range that covers whole rows (16), columns (8)
  // or the table (32).
  static void ClassifyRange(CGridRange* range, int columns, int rows);
  void ClassifyRange(CGridRange* range) const { ClassifyRange(range, column_count_, row_count_); }
  // Moves the current cell to the cell when its text matches; false on the
  // current cell itself.
  bool FindInCell(const std::string& search, int column, int row, int part, int sub_part,
                  bool whole_cell, bool match_case);

  // ---- Search and replace over a range (normalized; columns and rows of
  // the table) ----
  // The next match in a direction (kScanForward or kScanBackward) from a
  // start cell; 1 found (the current cell moved to it), 0 none, -1
  // cancelled.
  int FindInRange(GridScanProgress& progress, const std::string& search, int left, int top,
                  int right, int bottom, int start_column, int start_row, bool whole_cell,
                  bool match_case, bool forward);
  // Replaces in every cell of the range inside one action; true when the
  // owner accepted a write. `*cancelled` tells a cancelled scan.
  bool ReplaceInRange(GridScanProgress& progress, const std::string& search,
                      const std::string& replacement, int left, int top, int right, int bottom,
                      bool whole_cell, bool match_case, bool* cancelled);

  // ---- Sort keys and label names ----
  int sort_key_count() const { return sort_key_count_; }
  void SetSortKeyCount(int count) { sort_key_count_ = count < 0 ? 0 : count; }
  // The name of every column (index = column; 0 and hidden columns too):
  // its header cells from header row 0 down, each span once, joined by "-".
  void BuildHeaderChoices(std::vector<std::string>* names) const;
  // The name of every sub-row (index = sub-row from 1): its row-label cells
  // from label column 1 rightwards, each span once, joined by "-".
  void BuildRowLabelChoices(std::vector<std::string>* names) const;
  // The record (from 1) and (column, sub-row) of a data row; without
  // `keep_column` the column counts on across the sub-rows (column +
  // (sub-row - 1) x C). 0 without outputs, label columns or columns.
  int RecordOfRow(int* record, GridCell* pair, int column, int row, bool keep_column) const;

  // ---- Painting ----
  void Paint(ui::Canvas& canvas, const ui::Rect* paint_rect = nullptr);
  void DrawCellText(ui::Canvas& canvas, const std::string& text, const ui::Rect& layout,
                    const ui::Rect& clip, int flags) const;
  bool LoadBackground(const std::filesystem::path& path);
  const CGridBackground& background() const { return background_; }

  // ---- Current cell ----
  GridCell GetCurrentCell() const { return current_; }
  CellPart GetCurrentPart() const { return part_; }
  void SetCurrentPart(CellPart part) { part_ = part; }
  int SetCurrentCell(int pane, int column, int row, const ui::Rect* cell_rect = nullptr);
  void MoveCurrentCell(int column, int row, bool whole_row, bool update_now);
  bool PtInCurrentCell(int x, int y) const;
  void InvalidateCurrentCell();
  const ui::Rect& CurrentCellRect(int pane) const { return current_rects_[pane & 3]; }
  const ui::Rect& PartRect() const { return part_rect_; }
  // Moves a current cell left outside the table by a resize back in.
  void KeepCurrentCellInTable();

  // ---- Selection ----
  const CGridRange& selection() const { return selection_; }
  const std::list<CGridRange>& extra_ranges() const { return extra_ranges_; }
  const ui::Rect& saved_selection() const { return saved_selection_; }
  bool whole_record() const { return whole_record_; }
  void ClearSelection();
  int PushSelection();
  void ExtendSelectionTo(int column, int row);
  void ExtendLineSelection(int kind, int first, int second);
  void SelectLine(int kind, int pane, int first, int second, bool move);
  void SaveSelection() { saved_selection_ = NormalizeRect(selection_.rect); }
  void SetSavedSelection(int l, int t, int r, int b) { saved_selection_ = {l, t, r, b}; }
  ui::Rect GetSelectionRect() const;
  static ui::Rect NormalizeRect(const ui::Rect& rect);
  bool IsCellSelected(int column, int row) const;
  bool IsInRange(int kind, const ui::Rect& rect, int column, int row) const;
  bool IsSimpleSelection() const;
  bool IsSingleCellSelection() const;
  bool IsSelectionRectangular() const;
  const ui::Rect& PaneSelectionRect(int pane) const { return pane_selection_[pane & 3]; }
  void InvalidateSelection();

  // ---- Mouse ----
  int HitTest(int x, int y, int* pane, GridCell* cell, ui::Rect* rect);
  int TrackPoint(int flags, int x, int y, int pane, GridCell* cell, ui::Rect* rect) const;
  int AutoScrollInterval(int bits, int x, int y, int pane) const;
  int ColumnsToScroll(int bits, int pane) const;
  void AutoScrollSelection(int bits);
  void AutoScrollCurrentCell(int pane, int bits);
  bool IsOnSpanBorder(int x, int y, int index, bool header, int side) const;
  // A border under the point that a drag may move: kBeyondLeft (64) a
  // column's right border in the header rows, kBeyondRight (128) a border
  // with a collapsed column after it, kBeyondTop (256) a row border in the
  // row labels, kBeyondBottom (512) the row labels while rows are 0 high;
  // 0 none. `index` is the column or row, `pane` the pane it lies in.
  int HitTestBorder(int x, int y, int* index, int* pane) const;
  bool mouse_resizing() const { return mouse_resizing_; }
  void SetMouseResizing(bool on) { mouse_resizing_ = on; }

  // ---- Keys ----
  // The next cell from (column, row) in a direction (a GridKey arrow);
  // column or row 0 stand for the current one. False when none qualifies.
  bool FindNextCell(int key, int column, int row, GridCell* found, int* part_out) const;
  void MoveByKey(int key, int flags);
  void OnPageKey(int key, int flags);
  void ExtendByKey(int key);
  void ExtendToEdge(int key, int flags);
  void ExtendSelectionByPage(int key, int delta);
  // The window's key table for the keys the table handles itself; false
  // for keys it leaves to the window (Insert, Delete, F2, characters).
  bool OnKey(int key, int flags);
  const std::string& typed_choice() const { return typed_choice_; }

  // ---- In-place editing ----
  enum EditorKind : int { kNoEditor = 0, kTextEditor = 1, kListEditor = 2 };
  void SetEditorView(GridEditorView* view) { editor_view_ = view; }
  GridEditorView* editor_view() const { return editor_view_; }
  void SetChoicesFromOne(bool on) { choice_from_one_ = on; }
  // Opens the editor on the current cell. `typed` is the character that
  // started it ("\b" Backspace), empty for F2 or a double click; the
  // F2 flag keeps the cell text. False when the cell is disabled or a typed
  // choice number wrote the choice without opening the list.
  bool BeginEdit(bool started_by_f2, const std::string& typed, bool f2_flag);
  // A typed key picks a choice by its number; 1 when it was written (or "*").
  int PickChoiceByNumber(const std::string& key_text, int choice_count);
  int EndEdit(bool write);
  void PositionEditor();
  void DestroyEditors();
  EditorKind editor() const { return editor_; }
  int editor_mode() const { return editor_mode_; }  // 0 input, 1 editing
  bool editor_closing() const { return editor_closing_; }
  int GetOwnerPane() const { return owner_calls_suspended_ ? 3 : active_pane_; }
  void SetModifierBits(int bits) {
    if (!owner_calls_suspended_) window_modifiers_ |= bits;
  }
  int window_modifiers() const { return window_modifiers_; }
  void ClearModifierBits() { window_modifiers_ = 0; }
  // The editors' key tables; true when the key was used, false when it goes
  // on to the control.
  bool OnEditorKeyDown(int key);
  void OnEditorKeyUp() { editor_modifiers_ = 0; }
  void OnEditTextChanged(const std::string& text);
  void OnEditFocusLost();
  // The list's notifications.
  void OnListEnd(bool with_choice);
  void OnListSelectionChanged(int index);
  void OnListFocusLost();
  // A status-bar click at x: part 1 flips an open editor's mode, part 2
  // switches panes (left button forward) while no editor is open.
  void OnStatusBarClick(int x, bool left_button);

 private:
  void DrawBackground(ui::Canvas& canvas) const;
  void DrawLabels(ui::Canvas& canvas);
  void DrawLabelCell(ui::Canvas& canvas, const CGridLabelCell& cell, const GridCell& anchor,
                     const ui::Rect& rect, const ui::Rect& clip, bool header);
  void DrawRowLabelStrip(ui::Canvas& canvas, int x, int y, const ui::Rect& clip);
  void DrawGridLines(ui::Canvas& canvas) const;
  void DrawCells(ui::Canvas& canvas);
  bool DrawCurrentCellFrame(ui::Canvas& canvas, int pane);
  void DrawSplitterBars(ui::Canvas& canvas) const;
  void Draw3dBorder(ui::Canvas& canvas, const ui::Rect& rect) const;

  static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
  bool CanCallOwner() const { return owner_ != nullptr && !owner_calls_suspended_; }
  int ColumnWidth(int column) const;  // 0 outside 0..C
  int ColumnLeft(int pane, int column) const;
  int ColumnUnderX(int pane, int x) const;  // 0 when none
  int ColumnOffsetBefore(int column) const;
  void RecalcHorizontalOffsets();
  void AfterLabelAreaChange();
  int LabelColumnUnderX(int x) const;  // 0 the record-number column, -1 beyond the labels
  int PaneOfBar(int bar, int* partner) const;
  bool BarIsVertical(int bar) const { return bar == kUpperBar || bar == kLowerBar; }
  void SetPairFirstRow(int pane, int row);
  void SetPairFirstColumn(int pane, int column);
  void InvalidatePaneAndRowStrip(int pane);
  void InvalidatePaneAndHeaderStrip(int pane);
  void AfterScroll();
  void RecalcCurrentCellRects();
  void RecalcSelectionRects();
  void Invalidate(const ui::Rect& rect) const;
  void Validate(const ui::Rect& rect) const;
  void UpdateWindow() const;
  void ValidateScrollBarStrips() const;
  void AddToPaneSelectionRect(int pane, const ui::Rect& rect);
  bool CellQualifiesColumn(int column, int row) const;
  bool CellQualifiesRow(int column, int row) const;
  int FirstQualifyingColumn(int row) const;
  int LastQualifyingColumn(int row) const;
  int LastPart(int column, int row) const;
  void StartCellSelection();
  bool IsAtPaneEdge(int key, const GridCell& old_cell) const;
  int VerticalBarOf(int pane) const { return pane < 2 ? kUpperBar : kLowerBar; }
  int HorizontalBarOf(int pane) const { return (pane & 1) ? kRightBar : kLeftBar; }
  void RecalcPartRect();
  int RecordNumberLimit(int pane) const;
  std::vector<CGridLabelCell> NewLabelCells(int count) const;
  int NextVisibleColumn(int column) const;  // column itself when visible; C + 1 past the end
  int VisibleColumnsBetween(int left, int right) const;
  // Reads and measures the clipboard block; false without text.
  bool ReadClipboardBlock(std::string* cp932, int* lines, int* cells) const;
  bool PasteTarget(int lines, int cells, ui::Rect* target, int* message) const;
  int PasteLines(const std::string& cp932, int column, int row);
  GridCell FollowAnchor(const std::vector<CGridLabelCell>& cells, int columns, int rows,
                        int column, int row, CGridLabelCell* out) const;
  int SetSpan(std::vector<CGridLabelCell>& cells, int columns, int rows, int column, int row,
              int n, int m, const std::string& text);

  GridSystemLook look_;
  GridOwner* owner_ = nullptr;
  GridWindowPort* window_ = nullptr;
  GridScrollBars* scroll_bars_ = nullptr;
  GridStatusBar* status_bar_object_ = nullptr;
  GridStatusBar* status_bar_in_use_ = nullptr;

  CGridBackground background_;
  std::list<CGridRange> extra_ranges_;
  GridCell current_{1, 1};
  CellPart part_{1, 1};
  int column_count_ = 0, row_count_ = 0, reserved_ = 0, extra_rows_ = 0;
  CGridRange selection_;
  ui::Rgb cell_text_color_ = 0;
  int label_columns_ = 0, rows_per_record_ = 1, painted_label_columns_ = 0, visible_sub_rows_ = 1;
  int header_row_height_ = 0, cell_height_ = 0;
  int tag_ = 0;
  bool tab_shown_ = true;
  std::string tab_text_, tab_second_text_;
  int tab_text_width_ = 0, tab_text_height_ = 0;
  int cell_alignment_ = 0x22, label_alignment_ = 0x12;
  bool extra_ranges_allowed_ = true;
  ui::Rect client_, cell_area_;
  bool owner_calls_suspended_ = true;
  ui::CanvasFont cell_font_, label_font_;
  ui::Rgb label_text_color_ = 0;
  std::vector<CGridLabelCell> header_cells_;
  std::vector<int> column_widths_;
  int header_rows_ = 0, probe_row_ = 1;
  std::array<ui::Rect, 4> used_{};
  std::array<GridCell, 4> first_{}, last_{};
  std::array<ui::Rect, 4> current_rects_{};
  ui::Rect part_rect_;
  std::array<ui::Rect, 4> pane_selection_{};
  ui::Rect normalized_selection_, saved_selection_;
  std::vector<int> label_column_widths_;
  std::vector<CGridLabelCell> row_label_cells_;
  ui::Point split_;
  int label_area_width_ = 0, header_area_height_ = 0, status_bar_height_ = 0;
  int active_pane_ = 3;
  std::array<ui::Rect, 4> panes_{};
  ui::Rgb cell_background_, grid_line_color_, sub_row_line_color_, back_color_,
      scroll_corner_color_, light_edge_ = 0xFFFFFF, dark_edge_ = 0, corner_color_,
      disabled_color_, record_number_color_;
  int left_offset_ = 0, right_offset_ = 0;
  std::vector<char> column_visible_, sub_row_visible_;
  bool auto_size_record_column_ = true, mouse_resizing_ = true;
  std::vector<char> cell_enabled_;
  int splitter_width_ = 7;
  bool double_buffer_ = false;
  ui::Rect visible_cells_;
  bool second_frame_ = false;
  bool draw_every_row_line_ = true, status_bar_shown_ = true;
  bool horizontal_bars_ = true, vertical_bars_ = true;
  ui::Point origin_;
  int page_ = 0, sheet_ = 0;
  bool fonts_linked_ = false;
  bool record_count_display_ = false;
  bool selection_allowed_ = true, disabled_enterable_ = true;
  int sort_key_count_ = 3;
  bool whole_record_ = false;
  bool enter_moves_right_ = true;
  std::vector<char> column_resizable_;
  bool row_resizable_ = false;
  ui::Rgb current_frame_color_ = 0x02000000, inner_frame_color_ = 0x020000FF;
  bool focus_ = false;
  bool choice_from_one_ = false;
  std::string typed_choice_;
  GridEditorView* editor_view_ = nullptr;
  EditorKind editor_ = kNoEditor;
  int editor_mode_ = 0, editor_modifiers_ = 0, window_modifiers_ = 0;
  bool editor_closing_ = false, editor_browsing_ = false;
  std::array<int, 3> status_edges_{};
  void CloseEditor(bool write);
  void WriteEditorValue(const std::string& text, int choice) const;
  mutable ui::Rgb paint_text_color_ = 0;  // the text colour of the step being painted

  ui::Point cell_origin_;
};

}  // namespace grid
