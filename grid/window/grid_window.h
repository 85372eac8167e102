// The grid window's logic: pages of tables behind a tab strip, the owner
// contract and the public operations an owner builds and steers it with.
//
// An owner derives from CGridWnd and overrides the virtual operations it
// needs (texts, choices, writes, drawing hooks, clicks, keys); the bodies
// here are the defaults. The window owns every table; exactly one is
// current, and every per-table operation acts on it, answering a neutral
// value while there is none. Pages and sheets count from 1.
//
// It reaches the screen through the ports the Qt widget (or a test) hands
// it and measures texts on a canvas, so all of it runs without a window.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "grid/sheet/grid_owner.h"
#include "grid/sheet/grid_sheet.h"
#include "grid/sheet/grid_window_port.h"
#include "grid/window/grid_commands.h"
#include "grid/window/grid_tab_strip.h"
#include "ui/canvas.h"

namespace grid {

// One item of the in-place drop-down list.
struct GridListItem {
  int index = -1;  // the choice index (the item data)
  ui::Rect rect;
  bool selected = false, focused = false;
  int height = 0;  // in and out of MeasureListItem
};

// Modifier bits the window keeps from the keyboard.
inline constexpr int kWindowCtrl = 1;   // Ctrl down and extra ranges allowed
inline constexpr int kWindowShift = 2;  // Shift down

// The window's own hit codes (the drag kinds of its split bars; border
// drags use the table's kBeyond bits 64-512).
inline constexpr int kHitVerticalSplit = 1;
inline constexpr int kHitHorizontalSplit = 2;
inline constexpr int kHitSplitBox = 3;

// The cursors the window asks for.
enum GridCursor : int {
  kCursorArrow = 0,
  kCursorSizeAll = 3,
  kCursorVerticalSplit = 139,
  kCursorHorizontalSplit = 140,
  kCursorRowBorder = 141,
  kCursorColumnBorder = 142,
};

// Timers and the cursor of the window (the Qt widget or a test).
class GridMousePort {
 public:
  virtual ~GridMousePort() = default;
  virtual void StartTimer(int id, int interval_ms) = 0;
  virtual void StopTimer() = 0;
  virtual void SetCursorShape(int cursor) = 0;
};

class CGridWnd : public GridOwner {
 public:
  CGridWnd();
  ~CGridWnd() override;
  CGridWnd(const CGridWnd&) = delete;
  CGridWnd& operator=(const CGridWnd&) = delete;

  // ---- The owner contract (defaults) ----
  virtual bool CanUndo() { return false; }
  virtual bool CanRedo() { return false; }
  bool DrawCell(ui::Canvas& canvas, int column, int row, const ui::Rect& inner) override;
  virtual void MeasureListItem(GridListItem* item) {}
  virtual void DrawListItem(ui::Canvas& canvas, const GridListItem& item);
  virtual void DrawComboItem(ui::Canvas& canvas, int index, const ui::Rect& rect);
  bool DrawColumnLabel(ui::Canvas& canvas, int column, int header_row, const std::string& text,
                       const ui::Rect& cell, const ui::Rect& clip) override;
  bool DrawCornerCell(ui::Canvas& canvas, const ui::Rect& rect) override;
  bool DrawRowLabel(ui::Canvas& canvas, int label_column, int index, const std::string& text,
                    const ui::Rect& cell, const ui::Rect& clip) override;
  // HitTestCellPart, GetCellPartRect, GetCellPartCount, GetCellText,
  // SetCellText, OnDrawCurrentCell and CanInvertCell: GridOwner's defaults.
  virtual bool OnCellClick(int press, int x, int y, int hit, int pane, int column, int row,
                           const ui::Rect& cell) {
    return true;
  }
  virtual bool OnKeyDownHook(int key, int repeat, int flags) { return true; }
  virtual bool OnCharHook(int character, int repeat, int flags) { return true; }
  // Greys paste without clipboard text and undo/redo by CanUndo/CanRedo,
  // removes copy-into-selection, and sub-labels unless a record has more
  // than one row.
  virtual void UpdatePopupMenu(std::vector<GridMenuItem>* menu);
  virtual void Paint(ui::Canvas& canvas);

  // ---- Commands, keys and the context menu ----
  // Runs a command of the window; false for ids it does not handle.
  virtual bool OnCommand(int id);
  // Whether a command is enabled now (the frame's command updates).
  virtual bool IsCommandEnabled(int id);
  // A key pressed (the window system's key code) and released.
  void OnKeyDown(int key, int repeat = 1);
  void OnKeyUp(int key);
  // A typed character (UTF-8): opens the in-place editor with it.
  void OnChar(const std::string& text, int character);
  // An input-method composition starts: the editor opens first so that the
  // composed text goes into it.
  void OnImeStartComposition();
  // The right button at a point: selects what is under it unless it is
  // selected, then shows the context menu and runs the command chosen.
  void OnRightButtonDown(int x, int y);
  // What the commands ask of the user (not owned); none answers Cancel.
  void SetDialogs(GridDialogs* dialogs) { dialogs_ = dialogs; }
  GridDialogs& dialogs() const;
  bool has_dialogs() const { return dialogs_ != nullptr; }
  // The folder that holds "wav/saytext.dat"; the program's folder when
  // none is set.
  void SetProgramFolder(std::filesystem::path folder) { program_folder_ = std::move(folder); }
  void Invalidate(const ui::Rect& rect) const;
  void InvalidateAll() const;
  // The sort keys of the sort request while it reaches the owner (its
  // further value is 1 then); null otherwise.
  const CSortKeyList* pending_sort_keys() const { return pending_sort_keys_; }

  // ---- The mouse ----
  void SetMousePort(GridMousePort* port) { mouse_ = port; }
  // The window's hit test: a split bar (1, 2, 3), a border (64-512) or 0;
  // sets the cursor while no drag runs.
  int HitTestWindow(int x, int y);
  void OnLeftButtonDown(int x, int y, bool shift, bool ctrl);
  void OnMouseMove(int x, int y);
  void OnLeftButtonUp(int x, int y);
  void OnDoubleClick(int x, int y);
  // The auto-scroll timer; its id is the beyond-pane bits of the drag.
  void OnTimer(int id);
  int drag_kind() const { return drag_kind_; }
  int timer_id() const { return timer_id_; }
  // The smallest client size the window keeps (its size limits).
  ui::Size MinimumClientSize(int frame_width, int frame_height, int caption_height) const;

  // ---- Connections ----
  void SetPorts(GridWindowPort* window, GridScrollBars* bars, GridStatusBar* status);
  // The canvas the window measures tab texts on (the tab font is selected
  // into it before each measure).
  void SetMeasureCanvas(ui::Canvas* canvas) { measure_ = canvas; }

  // ---- Pages and tables ----
  CGridSheet* AddSheet(int page, int sheet, const std::string& tab_text,
                       const std::string& second_caption, bool shown);
  CGridSheet* GetSheet(int page, int sheet) const;
  CGridSheet* SelectSheet(int page, int sheet);
  CGridSheet* current() const { return current_; }
  int current_page() const { return page_; }
  int current_sheet() const { return sheet_; }
  int page_count() const { return static_cast<int>(pages_.size()); }
  int ShowSheetTab(int page, int sheet, bool shown);
  int SetLinkedPages(bool on);
  int RecalcLayout();
  int Initialize();
  bool initialized() const { return initialized_; }
  int SetStyle(int style);
  int style() const { return style_; }
  int SetFont(const ui::CanvasFont& font);
  const GridTabStrip& strip() const { return strip_; }
  GridTabStrip& strip() { return strip_; }
  // The tabs of the pages as the strip draws them.
  std::vector<GridTab> Tabs() const;
  // A click on the strip: the page it selects (0 none) or a button pressed;
  // false when the point is not on the strip.
  bool ClickStrip(int x, int y);
  // Lays the current table and the strip buttons out for the client size.
  void OnSize();

  // ---- The current table ----
  int SetupSheet(int tag, int columns, int records, int reserved, int extra_records,
                 int header_rows, int probe_row, int label_columns, int rows_per_record);
  int SetHeaderText(int column, int row, const std::string& text, int columns, int rows);
  int SetHeaderColor(int column, int row, ui::Rgb color);
  int SetColumnWidth(int column, int width);
  int SetSheetColumnWidth(int page, int sheet, int column, int width);
  int GetSheetColumnWidth(int page, int sheet, int column) const;
  int SetLabelHeight(int height);
  int SetCellHeight(int height);
  int SetSheetLabelHeight(int page, int sheet, int height);
  int SetSheetCellHeight(int page, int sheet, int height);
  int GetSheetLabelHeight(int page, int sheet) const;
  int GetSheetCellHeight(int page, int sheet) const;
  int SetCellFont(const ui::CanvasFont& font);
  int SetHeaderFont(const ui::CanvasFont& font);
  int LoadBackground(const std::filesystem::path& path);
  int ShowColumn(int column, bool shown);
  int IsColumnVisible(int page, int sheet, int column) const;
  int IsColumnResizable(int column) const;
  int ShowSecondFrame(bool on);
  int SetDoubleBuffer(bool on);
  int ShowStatusBar(bool on);
  int ShowScrollBars(bool horizontal, bool vertical);
  int SetSelectable(bool on);
  int SetSplitterWidth(int width);
  ui::Rgb SetCornerColor(ui::Rgb color);
  void SetLabelColor(ui::Rgb color);
  void SetBackColor(ui::Rgb color);
  int SetCurrentCell(int column, int row, bool whole_row = false, bool update_now = false);
  GridCell GetCurrentCell() const;
  ui::Rect GetRangeRect(int pane, int left, int top, int right, int bottom) const;
  ui::Point GetSplitPos() const;
  void SetSplitPos(int x, int y);
  int GetActivePane() const;
  void SetActivePane(int pane);
  bool GetScrollState(GridScrollState* state) const;
  void SetScrollState(const GridScrollState& state);
  void SetFocusState(bool on);
  int SetSheetFocus(bool on);
  int SetDropTracking(bool on);
  bool drop_tracking() const { return drop_tracking_; }
  int DragSelect(int kind, int x, int y, int pane, GridCell* cell, ui::Rect* rect) const;
  int DrawCellText(ui::Canvas& canvas, const std::string& text, const ui::Rect& rect,
                   const ui::Rect& clip, int alignment) const;
  void SetModifierBits(int bits) { modifier_bits_ = bits; }
  int modifier_bits() const { return modifier_bits_; }
  ui::Rect ClientRect() const;

 protected:
  // (flags; rect) with an empty text and choice -1, as the commands send.
  void Send(int flags, const ui::Rect& rect = {}, int further = 0);
  // The selection's bounding rectangle classified; false (10012 shown)
  // when the selection is neither simple nor rectangular.
  bool CommandRange(CGridRange* range);

 private:
  void CopyCommand(bool cut);
  void ClearCommand();
  bool ChooseShift(const std::array<int, 4>& flags, bool ask, bool (GridDialogs::*dialog)(int*),
                   const CGridRange& range, int* write, ui::Rect* target);
  void InsertCommand(const CGridRange& range, int frame_kind, bool paste_after);
  void DeleteCommand(bool cut_after_choice);
  void CopyIntoSelectionCommand();
  void InsertRowsCommand();
  void SortCommand();
  void FontCommand();
  void ReadAloudCommand();
  void MeasureStrips();
  void LayOutTabs();
  void GiveStripMargins(CGridSheet& sheet);
  ui::Size MeasureText(const std::string& text);
  CGridSheet* FindSheet(int page, int sheet) const;
  void ShowCurrentSheet();

  std::vector<std::vector<std::unique_ptr<CGridSheet>>> pages_;
  CGridSheet* current_ = nullptr;
  int page_ = 0, sheet_ = 0;
  bool initialized_ = false;
  int style_ = kStyleNoStrips;
  bool linked_pages_ = false, drop_tracking_ = false;
  int modifier_bits_ = 0;
  bool palette_foreground_ = true;
  ui::CanvasFont tab_font_;
  bool has_tab_font_ = false;
  GridTabStrip strip_;
  GridWindowPort* window_ = nullptr;
  GridScrollBars* bars_ = nullptr;
  GridStatusBar* status_ = nullptr;
  ui::Canvas* measure_ = nullptr;
  GridDialogs* dialogs_ = nullptr;
  GridMousePort* mouse_ = nullptr;
  int drag_kind_ = 0, drag_pane_ = 0;
  ui::Point split_offset_;
  ui::Point track_;           // the split track drawn now
  bool tracking_split_ = false;
  int guide_ = -1;            // the x or y of a border guide line drawn now
  int press_x_ = 0, press_y_ = 0, border_index_ = 0, fit_row_ = 0;
  int timer_id_ = 0;
  int pressed_button_ = 0;
  void StopAutoScroll();
  ui::Rect GuideRect(int at) const;
  void SetCursor(int cursor) const;
  std::filesystem::path program_folder_;
  const CSortKeyList* pending_sort_keys_ = nullptr;
};

}  // namespace grid
