// Embedded items of a drawing and the zoom of a drawing embedded elsewhere.
//
// An embedded item is opaque data that another program made; this program
// only keeps it and its placement. Its data must survive loading and saving
// untouched; the views draw a placeholder in its rectangle. An item is
// paired with its placement primitive (OBJ_RECTITEM) by the item number.
#pragma once

#include <cstdint>
#include <vector>

namespace document {

struct RectItem {
  std::uint32_t number = 0;
  // Placement: left, top, width and height in drawing units.
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // The item's own data, kept byte for byte.
  std::vector<std::uint8_t> data;
  // Work mark of SyncRectItems: 1 referenced, 2 not (yet) referenced.
  int mark = 0;
};

// The server side of a drawing that is itself embedded in another program.
struct ServerItemState {
  bool exists = false;       // the drawing is embedded and has its server item
  bool pending_zoom = false;  // the zoom is taken from the next resize
  double zoom = 1.0;
  double reference_width = 0;  // logical width at zoom 1
  double embed[4] = {0, 0, 0, 0};  // the embedding window: x1, y1, x2, y2
};

// What the first drawing view gets after a resize of the in-place frame.
struct ItemRectsUpdate {
  bool update_view = false;
  double width = 0, height = 0;    // the view's client rectangle from (0, 0)
  double world[4] = {0, 0, 0, 0};  // its world window, not enlarged
};

}  // namespace document
