// The browser's grid of cells: each cell is a raised square holding a
// thumbnail at the stamp size with the file name below it. The view, the
// contact-sheet printing and the document's scrolling all place cells with
// these rules, so they are plain functions of the grid's numbers.
#pragma once

#include <cstdint>

namespace imageeditor {

struct CellRect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const CellRect& o) const {
    return left == o.left && top == o.top && width == o.width && height == o.height;
  }
};

enum CellRectFlags : unsigned {
  kCellOuter = 1,      // the whole cell and its one-pixel edge
  kCellScrolled = 2,   // minus the vertical scroll position
};

constexpr int kStoredThumbnailSize = 80;

class BrowserGrid {
 public:
  // A stamp size of 60, 80, 100 or 120 and the caption's line height.
  void SetStampSize(int stamp_size, int line_height);

  int stamp_size() const { return stamp_size_; }
  int cell_width() const { return stamp_size_ + 11; }
  int cell_height() const { return stamp_size_ + line_height_ + 10; }
  int pitch_x() const { return cell_width() + kGap; }
  int pitch_y() const { return cell_height() + kGap; }
  int columns() const { return columns_; }
  int visible_rows() const { return visible_rows_; }

  // Columns and whole rows for a client area, each at least 1. True when
  // either changed.
  bool RecalcGrid(int width, int height);
  // Rows that `count` entries fill.
  int RowsNeeded(int count) const;
  // The largest row that can be the top row.
  int HighestTopRow(int count) const;

  CellRect GetCellRect(int index, unsigned flags, int scroll_y = 0) const;
  // The entry under a client point, -1 for none (a point in the gap right
  // of or below a cell still belongs to that cell).
  int HitTest(int x, int y, int scroll_x, int scroll_y, int count) const;
  // First and last index shown for a scroll position and client height.
  void GetVisibleRange(int scroll_y, int client_height, int count, int* first, int* last) const;

  // The entry a movement key makes current, clamped into the list; -1 with
  // an empty list.
  enum class MoveKey { kPageUp, kPageDown, kEnd, kHome, kLeft, kUp, kRight, kDown };
  int MoveTarget(MoveKey key, int current, int count) const;

  // "ｻﾑﾈｲﾙに合わせる": the client size that shows `count` entries with no
  // empty column and no empty row below them, from the columns and rows
  // shown now (`scroll_bar` wide is added while the scroll bar shows).
  void FitClientSize(int count, int scroll_bar, int* width, int* height) const;
  // A stored thumbnail's size drawn at the stamp size.
  void ScaledThumbnailSize(int width, int height, int* out_width, int* out_height) const;

  static constexpr int kGap = 3;
  static constexpr int kMargin = 3;

 private:
  int stamp_size_ = 80;
  int line_height_ = 12;
  int columns_ = 1;
  int visible_rows_ = 1;
};

// How many characters of a caption fit: when the caption is wider than the
// width it is cut to width x length / text width - 3 characters (only when
// that is above 3) and "..." follows. Returns the number of characters kept
// (`length` when it fits) and whether the dots follow.
int FitCaptionLength(int text_width, int length, int width, bool* dots);

// The largest size of the browser's child frame while the main frame is in
// a full-screen mode: editing covers the desktop and the menu bar's height
// less 2; viewing puts the frame's borders and caption outside the screen.
// False outside both modes (the usual limits hold).
enum class FullScreenMode { kNone, kView, kEdit };
struct FrameMetrics {
  int desktop_width = 0, desktop_height = 0;
  int menu_height = 0, caption_height = 0;
  int border_width = 0, border_height = 0;
};
bool FullScreenFrameSize(FullScreenMode mode, const FrameMetrics& metrics, int* width, int* height);

}  // namespace imageeditor
