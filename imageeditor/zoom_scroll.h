// The arithmetic of the zoomable scroll view, one axis at a time, free of any
// window: scaled lengths, client and content coordinates, the scroll bars a
// client area needs, scroll codes and the loop that shrinks the zoom until a
// frame fits.
//
// A scale factor n > 0 shows one content unit as n client pixels; n < 0
// shows -n content units in one client pixel. 0 and -1 are never used. A
// scroll position counts content units when n > 0, client pixels otherwise.
#pragma once

#include <climits>

namespace imageeditor {

// L x n for n > 0; L / -n (truncated) otherwise.
int ScaledLength(int length, int factor);

// Client coordinate to content coordinate; `scroll` is the axis's position
// in scroll units (pass 0 to ignore scrolling). With `centre` a magnified
// coordinate takes the nearest unit instead of the one to its left.
int ClientToContent(int client, int factor, int scroll, bool centre);
// Content coordinate to client coordinate; with `centre` the middle of the
// magnified cell.
int ContentToClient(int content, int factor, int scroll, bool centre);

// A client coordinate moved to the nearest cell boundary of magnified
// content (half a cell goes up); unchanged when the factor is 1 or less.
int SnapToUnitGrid(int client, int factor);

// Widens [low, high) to whole cells of a magnified axis.
void WidenToCells(int* low, int* high, int factor);

// The next factor when shrinking: 1 becomes -2, any other n becomes n - 1.
int NextSmallerFactor(int factor);

// Which scroll bars a client area needs for a scaled content size. The
// area is measured without scroll bars; a bar takes room from the other axis.
struct ScrollBarNeeds {
  bool horizontal = false;
  bool vertical = false;
  int visible_width = 0;   // in scroll units, after the bars took their room
  int visible_height = 0;
  int range_width = 0;     // scroll range of each axis in scroll units
  int range_height = 0;
};
ScrollBarNeeds ComputeScrollBars(int area_width, int area_height, int scaled_width,
                                 int scaled_height, int factor_x, int factor_y, int bar_width,
                                 int bar_height);

// The scroll limit of an axis with range 0 .. range - 1 and a page:
// range - page, never below 0.
int ScrollLimit(int range, int page);

// The new position of one axis for one part of a scroll code (0 line back,
// 1 line on, 2 page back, 3 page on, 5 thumb track, 6 top, 7 bottom; any
// other part leaves the position).
int ScrollCodePosition(int code_part, int current, int thumb, int line_step, int page_step);

// The fit loop: the factors step down while the frame the content needs is
// larger than the area and both factors are above `minimum`. `frame_size`
// gives the frame's width and height for two factors.
struct FitResult {
  int factor_x = 1, factor_y = 1;
  int frame_width = 0, frame_height = 0;
  bool changed = false;
};
template <typename FrameSize>
FitResult FitFactors(int factor_x, int factor_y, bool shrink, int minimum, int area_width,
                     int area_height, FrameSize frame_size) {
  FitResult fit{factor_x, factor_y, 0, 0, false};
  for (;;) {
    frame_size(fit.factor_x, fit.factor_y, &fit.frame_width, &fit.frame_height);
    if (!shrink || (fit.frame_width <= area_width && fit.frame_height <= area_height)) break;
    const int next_x = NextSmallerFactor(fit.factor_x);
    const int next_y = NextSmallerFactor(fit.factor_y);
    fit.factor_x = next_x;
    fit.factor_y = next_y;
    fit.changed = true;
    if (!(next_x > minimum && next_y > minimum)) {
      // Stopped at the minimum: the frame is sized for the factors it shows.
      frame_size(fit.factor_x, fit.factor_y, &fit.frame_width, &fit.frame_height);
      break;
    }
  }
  return fit;
}

}  // namespace imageeditor
