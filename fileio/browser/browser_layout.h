// The file browser's grid: how many thumbnails fit a row, where each one
// and its text lines go, how far the view scrolls, and the picture's place
// inside a thumbnail's frame.
#pragma once

#include <string>

#include "fileio/browser/browser_cache.h"

namespace fileio::browser {

// The text block under a thumbnail: lines × line height + 8 pixels; a font
// line of 10 pixels or less counts as 10.
int TextBlockHeight(int lines, int line_height);

struct GridLayout {
  int columns = 1;
  int text_block = 0;
  int visible_rows = 0;
  int total_rows = 0;
};

// The grid for a client area of width × height and `entries` thumbnails;
// the block holds the number and comment lines when they are on, and the
// name line always.
GridLayout ComputeGridLayout(int width, int height, const ThumbnailGeometry& thumb,
                             int line_height, bool number_line, bool comment_line, int entries);

// The height the view scrolls over: 0 when everything fits (no vertical
// scrolling), else spacing + (thumbnail height + text block) × total rows.
int ScrollHeight(const GridLayout& layout, const ThumbnailGeometry& thumb, int entries,
                 int client_height);

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

// A thumbnail at column and row, and its text lines, each one line high and
// as wide as the thumbnail, from the thumbnail's lower edge: the number line
// when it is shown, the name line, the comment line.
struct ItemPlace {
  Rect thumbnail, number, name, comment;
};
ItemPlace PlaceItem(int column, int row, const ThumbnailGeometry& thumb, int text_block,
                    int line_height, bool number_line);

// The scroll position after a wheel turn of `notches` (positive scrolls
// down): a notch is the visible rows when the system scrolls by pages,
// else 1, and moves half a grid row.
int WheelScrollPosition(int position, int notches, bool page_mode, const GridLayout& layout,
                        const ThumbnailGeometry& thumb);

// The picture's offset in a thumbnail window of width × height: ((W − 2 −
// image width − 1) / 2, (H − 2 − image height) / 2), by arithmetic shifts.
struct Offset {
  int dx = 0, dy = 0;
};
Offset PictureOffset(int window_width, int window_height, int image_width, int image_height);

// Frame states of a thumbnail: 0 normal, 1 selected, 2 pressed.
inline constexpr int kFrameRaised = 32;
inline constexpr int kFrameSelected = 16;
inline constexpr int kFramePressed = 1;
int FrameStateFor(int button_state);

// The number label of display position p: "No" and p + 1 right-aligned in
// six places.
std::string NumberLabel(int position);

// Control ids of the thumbnail windows: 36000 + entry number.
inline constexpr int kFirstThumbnailId = 36000;

}  // namespace fileio::browser
