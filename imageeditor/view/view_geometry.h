// Where an image view shows its image: the zoom step, the scroll position,
// the image's size and the client area, and the conversions between client
// pixels and image pixels that rendering, the marquee and the trackers share.
//
// Step n > 0 shows each image pixel as n x n client pixels; step -n shows
// one pixel of every n x n block. The scroll position counts image pixels
// for steps of 1 and more and client pixels for reducing steps.
#pragma once

#include "imageeditor/dib_routines.h"

namespace imageeditor {

struct ViewPoint {
  int x = 0, y = 0;
  bool operator==(const ViewPoint&) const = default;
};

DibRect NormalisedRect(const DibRect& rect);
DibRect IntersectRects(const DibRect& a, const DibRect& b);
DibRect UnionRects(const DibRect& a, const DibRect& b);
DibRect OffsetRect(const DibRect& rect, int dx, int dy);
DibRect InflateRect(const DibRect& rect, int by);
inline int RectWidth(const DibRect& r) { return r.right - r.left; }
inline int RectHeight(const DibRect& r) { return r.bottom - r.top; }

struct ViewGeometry {
  int step = 1;
  int scroll_x = 0, scroll_y = 0;
  int image_width = 0, image_height = 0;
  int client_width = 0, client_height = 0;

  // With `round` and a step above 1 half a cell is added first, so the
  // nearest pixel boundary is found.
  ViewPoint ClientToImage(ViewPoint client, bool round = false, bool no_scroll = false) const;
  // With `centre` the middle of the pixel's cell.
  ViewPoint ImageToClient(ViewPoint image, bool centre = false, bool no_scroll = false) const;
  DibRect ClientRectToImage(const DibRect& client, bool no_scroll = false) const;
  DibRect ImageRectToClient(const DibRect& image, bool no_scroll = false) const;
  // Widens `client` to whole zoom cells, with `clip` cuts it to the image as
  // it lies on the screen, writes it back and gives the image rectangle it
  // shows (empty for an empty input).
  DibRect TileToClientRect(DibRect* client, bool no_scroll, bool clip) const;
  ViewPoint ClampToContent(ViewPoint client) const;
  ViewPoint SnapToZoomGrid(ViewPoint client) const;
  // The scroll position in client pixels.
  ViewPoint ScrollOrigin() const;
  // The image's extent in client coordinates.
  DibRect ContentClientRect() const;
};

}  // namespace imageeditor
