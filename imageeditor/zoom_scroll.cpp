/*
 * Maps lengths and coordinates between content and client pixels on one axis, and works out scroll
 * bars, limits and positions. The functions keep no state; the factor's sign selects
 * multiplication or division and also the unit of the scroll position.
 */
#include "imageeditor/zoom_scroll.h"

#include <algorithm>

namespace imageeditor {

int ScaledLength(int length, int factor) {
  return factor > 0 ? length * factor : length / -factor;
}

int ClientToContent(int client, int factor, int scroll, bool centre) {
  if (centre && factor > 1) client += factor / 2;
  if (factor > 0) return client / factor + scroll;
  // The scroll counts client pixels here, so it is scaled too: at factor -4, client 10 with scroll
  // 5 gives 60.
  return client * -factor + scroll * -factor;
}

int ContentToClient(int content, int factor, int scroll, bool centre) {
  int client = factor > 0 ? factor * (content - scroll) : content / -factor - scroll;
  if (centre && factor > 1) client += factor / 2;
  return client;
}

int SnapToUnitGrid(int client, int factor) {
  if (factor <= 0 || client % factor == 0) return client;
  // At factor 4, 5 goes down to 4 and 6 goes up to 8.
  return (client + factor / 2) / factor * factor;
}

void WidenToCells(int* low, int* high, int factor) {
  if (factor <= 0) return;
  *low = *low / factor * factor;
  // An end already on a cell border stays, so 16 is not widened to 20 at factor 4.
  if (*high % factor != 0) *high = (*high / factor + 1) * factor;
}

int NextSmallerFactor(int factor) { return factor == 1 ? -2 : factor - 1; }

ScrollBarNeeds ComputeScrollBars(int area_width, int area_height, int scaled_width,
                                 int scaled_height, int factor_x, int factor_y, int bar_width,
                                 int bar_height) {
  ScrollBarNeeds needs;
  int w = area_width, h = area_height;
  needs.horizontal = scaled_width > w;
  if (needs.horizontal) h -= bar_height;
  needs.vertical = scaled_height > h;
  if (needs.vertical) w -= bar_width;
  // The vertical bar may have taken the width that was enough before. With a 100 x 100 area, 95 x
  // 120 content and bars of 10, width 90 no longer holds 95. No further pass is needed, as both
  // bars are then on.
  if (!needs.horizontal && scaled_width > w) {
    needs.horizontal = true;
    h -= bar_height;
  }
  int range_w = scaled_width, range_h = scaled_height;
  if (factor_x > 0) {
    // Division drops a partly visible cell from the page size.
    w /= factor_x;
    range_w /= factor_x;
  }
  if (factor_y > 0) {
    h /= factor_y;
    range_h /= factor_y;
  }
  needs.visible_width = std::max(w, 0);
  needs.visible_height = std::max(h, 0);
  needs.range_width = range_w;
  needs.range_height = range_h;
  return needs;
}

// A page below 1 counts as 1, so range 100 then gives 99, the last position.
int ScrollLimit(int range, int page) { return std::max(range - std::max(page, 1), 0); }

int ScrollCodePosition(int code_part, int current, int thumb, int line_step, int page_step) {
  switch (code_part) {
    case 0: return current - line_step;
    case 1: return current + line_step;
    case 2: return current - page_step;
    case 3: return current + page_step;
    case 5: return thumb;
    case 6: return 0;
    // Results are not clamped to the scroll range here; this one relies on the caller cutting it
    // to the limit.
    case 7: return INT_MAX;
    default: return current;
  }
}

}  // namespace imageeditor
