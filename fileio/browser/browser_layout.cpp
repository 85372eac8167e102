/*
 * Turns sizes and counts into the grid's geometry with integer arithmetic, keeping no state
 * between calls. ComputeGridLayout yields the columns and the text block; ScrollHeight, PlaceItem
 * and WheelScrollPosition then need that same text block and thumbnail geometry, or scroll range
 * and drawn places drift apart.
 */
#include "fileio/browser/browser_layout.h"

#include <algorithm>

#include "platform/numbers.h"

namespace fileio::browser {

int TextBlockHeight(int lines, int line_height) {
  return lines * (line_height > 10 ? line_height : 10) + 8;
}

GridLayout ComputeGridLayout(int width, int height, const ThumbnailGeometry& thumb,
                             int line_height, bool number_line, bool comment_line, int entries) {
  GridLayout g;
  const int step_x = thumb.width + thumb.spacing;
  // A client narrower than one step still gets a column, so the division for total_rows and a
  // caller's p % columns have a divisor of at least 1.
  g.columns = step_x > 0 ? std::max(1, width / step_x) : 1;
  g.text_block = TextBlockHeight((number_line ? 1 : 0) + (comment_line ? 1 : 0) + 1, line_height);
  const int step_y = g.text_block + thumb.height;
  g.visible_rows = step_y > 0 ? std::max(0, (height - thumb.spacing) / step_y) : 0;
  // Rounds up, so that a partly filled last row counts: 11 entries in 5 columns give (11 + 4) / 5
  // = 3 rows.
  g.total_rows = entries > 0 ? (entries + g.columns - 1) / g.columns : 0;
  return g;
}

int ScrollHeight(const GridLayout& layout, const ThumbnailGeometry& thumb, int entries,
                 int client_height) {
  if (entries <= 0) return 0;
  // The product is taken in 64 bits and capped below, so a very long list cannot wrap to a
  // negative height.
  const long long content =
      thumb.spacing + static_cast<long long>(thumb.height + layout.text_block) * layout.total_rows;
  return content < client_height ? 0 : static_cast<int>(std::min<long long>(content, 0x7FFFFFFF));
}

ItemPlace PlaceItem(int column, int row, const ThumbnailGeometry& thumb, int text_block,
                    int line_height, bool number_line) {
  ItemPlace p;
  const int x = thumb.spacing + column * (thumb.width + thumb.spacing);
  const int y = thumb.spacing + row * (thumb.height + text_block);
  p.thumbnail = {x, y, thumb.width, thumb.height};
  const int below = y + thumb.height;
  p.number = {x, below, thumb.width, line_height};
  const int name_y = below + (number_line ? line_height : 0);
  p.name = {x, name_y, thumb.width, line_height};
  p.comment = {x, name_y + line_height, thumb.width, line_height};
  return p;
}

int WheelScrollPosition(int position, int notches, bool page_mode, const GridLayout& layout,
                        const ThumbnailGeometry& thumb) {
  const int step = page_mode ? layout.visible_rows : 1;
  // Halving comes last, which loses less to rounding: 3 notches over a 131 pixel row move 393 / 2
  // = 196, not 3 × 65. The result may lie outside the scroll range; limiting it is left to the
  // caller.
  return position + notches * step * (thumb.height + layout.text_block) / 2;
}

Offset PictureOffset(int window_width, int window_height, int image_width, int image_height) {
  return {(window_width - 2 - image_width - 1) >> 1, (window_height - 2 - image_height) >> 1};
}

int FrameStateFor(int button_state) {
  switch (button_state) {
    case 1:
      return kFrameSelected;
    case 2:
      return kFramePressed;
    default:
      return kFrameRaised;
  }
}

std::string NumberLabel(int position) { return platform::FormatC("No%6d", position + 1); }

}  // namespace fileio::browser
