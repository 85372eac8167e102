/*
 * Turns the stamp size, caption height and client area into a grid of cells, and converts between
 * entry indexes, rows and pixel positions. SetStampSize fixes the cell size and RecalcGrid then
 * derives the columns and rows that the other grid methods use, so a new stamp size needs a new
 * RecalcGrid. Two free functions cut captions and size full-screen frames without using the grid.
 */
#include "imageeditor/browser/browser_geometry.h"

#include <algorithm>

namespace imageeditor {

void BrowserGrid::SetStampSize(int stamp_size, int line_height) {
  // Keeping the stamp size positive also keeps both pitches above 0, which the divisions below
  // rely on.
  stamp_size_ = stamp_size > 0 ? stamp_size : kStoredThumbnailSize;
  line_height_ = std::max(line_height, 0);
}

bool BrowserGrid::RecalcGrid(int width, int height) {
  // With stamp size 80 the pitch is 94, so a width of 400 gives 4 columns. The minimum of 1 keeps
  // later divisions by columns_ valid.
  const int columns = std::max(1, width / pitch_x());
  const int rows = std::max(1, height / pitch_y());
  const bool changed = columns != columns_ || rows != visible_rows_;
  columns_ = columns;
  visible_rows_ = rows;
  return changed;
}

int BrowserGrid::RowsNeeded(int count) const {
  if (count <= 0) return 0;
  return count / columns_ + (count % columns_ ? 1 : 0);
}

int BrowserGrid::HighestTopRow(int count) const {
  return std::max(0, RowsNeeded(count) - visible_rows_);
}

// With stamp size 80 and 4 columns, index 5 is column 1, so its outer left edge is 94 + 3 = 97 and
// its width 92. The inner rectangle is 3 pixels smaller on each side: left 100, width 86.
CellRect BrowserGrid::GetCellRect(int index, unsigned flags, int scroll_y) const {
  const int column = index % columns_;
  const int row = index / columns_;
  CellRect rect{column * pitch_x() + kMargin, row * pitch_y() + kMargin, cell_width() + 1,
                cell_height() + 1};
  if (!(flags & kCellOuter)) {
    rect.left += 3;
    rect.top += 3;
    rect.width -= 6;
    rect.height -= 6;
  }
  if (flags & kCellScrolled) rect.top -= scroll_y;
  return rect;
}

int BrowserGrid::HitTest(int x, int y, int scroll_x, int scroll_y, int count) const {
  if (x < kMargin || y < kMargin) return -1;
  const int dx = x + scroll_x - kMargin;
  const int dy = y + scroll_y - kMargin;
  const int column = dx / pitch_x();
  // Without this check a point right of the last column would count as the first entry of the next
  // row.
  if (column >= columns_) return -1;
  if (dx % pitch_x() > cell_width() || dy % pitch_y() > cell_height()) return -1;
  const long long index = static_cast<long long>(columns_) * (dy / pitch_y()) + column;
  return index < count ? static_cast<int>(index) : -1;
}

// Partly visible rows count. With a pitch of 105, 4 columns, scroll position 210 and height 300,
// the range is 8 to 19, cut to the last entry. An empty list gives last = -1.
void BrowserGrid::GetVisibleRange(int scroll_y, int client_height, int count, int* first,
                                  int* last) const {
  *first = scroll_y / pitch_y() * columns_;
  *last = std::min(((scroll_y + client_height) / pitch_y() + 1) * columns_ - 1, count - 1);
}

int BrowserGrid::MoveTarget(MoveKey key, int current, int count) const {
  if (count <= 0) return -1;
  const long long page = static_cast<long long>(visible_rows_) * columns_;
  long long target = current;
  switch (key) {
    case MoveKey::kPageUp: target -= page; break;
    case MoveKey::kPageDown: target += page; break;
    case MoveKey::kEnd: target = count - 1; break;
    case MoveKey::kHome: target = 0; break;
    case MoveKey::kLeft: target -= 1; break;
    case MoveKey::kUp: target -= columns_; break;
    case MoveKey::kRight: target += 1; break;
    case MoveKey::kDown: target += columns_; break;
  }
  // With 4 columns and 10 entries, Down from 7 aims at 11 and lands on 9.
  return static_cast<int>(std::clamp<long long>(target, 0, count - 1));
}

// Multiplies before dividing and drops the fraction: at stamp size 60, 80 x 50 becomes 60 x 37.
void BrowserGrid::ScaledThumbnailSize(int width, int height, int* out_width,
                                      int* out_height) const {
  if (stamp_size_ == kStoredThumbnailSize) {
    *out_width = width;
    *out_height = height;
    return;
  }
  *out_width = width * stamp_size_ / kStoredThumbnailSize;
  *out_height = height * stamp_size_ / kStoredThumbnailSize;
}

// A text 200 wide with 20 characters in a width of 100 keeps 10 - 3 = 7. If 3 or fewer would
// remain, the full length is returned without dots.
int FitCaptionLength(int text_width, int length, int width, bool* dots) {
  *dots = false;
  if (text_width <= width || text_width <= 0) return length;
  const long long keep = static_cast<long long>(width) * length / text_width - 3;
  if (keep <= 3) return length;
  *dots = true;
  return static_cast<int>(keep);
}

void BrowserGrid::FitClientSize(int count, int scroll_bar, int* width, int* height) const {
  int columns = columns_;
  int rows = visible_rows_;
  if (count < columns) {
    rows = 1;
    columns = std::max(count, 1);
  } else if (count < rows * columns) {
    // Rounds up: 6 entries in 4 columns need 2 rows.
    rows = std::max((count + columns - 1) / columns, 1);
  }
  *width = (columns - 1) * kGap + columns * cell_width() + 2 * kMargin + scroll_bar;
  *height = (rows - 1) * kGap + rows * cell_height() + 2 * kMargin;
}

// In the default case the outputs are left untouched.
bool FullScreenFrameSize(FullScreenMode mode, const FrameMetrics& m, int* width, int* height) {
  switch (mode) {
    case FullScreenMode::kEdit:
      *width = m.desktop_width;
      *height = m.desktop_height + m.menu_height - 2;
      return true;
    case FullScreenMode::kView:
      *width = m.desktop_width + 2 * m.border_width + 2;
      *height = m.desktop_height + m.caption_height + 2 * m.border_height + 2;
      return true;
    default:
      return false;
  }
}

}  // namespace imageeditor
