/*
 * Converts points and rectangles between client and image pixels, and tiles, snaps and clamps them
 * to the zoomed image. Points go through the per-axis functions of zoom_scroll, once for x and
 * once for y with the same step, and the rectangle conversions build on the point conversions by
 * their two corners. No method changes the geometry, so results hold only for the step and scroll
 * it contains when called.
 */
#include "imageeditor/view/view_geometry.h"

#include <algorithm>

#include "imageeditor/zoom_scroll.h"

namespace imageeditor {

DibRect NormalisedRect(const DibRect& r) {
  return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
          std::max(r.top, r.bottom)};
}

DibRect IntersectRects(const DibRect& a, const DibRect& b) {
  DibRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
  // Rectangles that only touch count as disjoint. All zeros are returned instead of an inverted
  // rectangle.
  if (r.left >= r.right || r.top >= r.bottom) return {};
  return r;
}

DibRect UnionRects(const DibRect& a, const DibRect& b) {
  // An empty operand must not stretch the union towards its own position, so the other one is
  // returned as it stands.
  if (a.left >= a.right || a.top >= a.bottom) return b;
  if (b.left >= b.right || b.top >= b.bottom) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

DibRect OffsetRect(const DibRect& r, int dx, int dy) {
  return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

DibRect InflateRect(const DibRect& r, int by) {
  return {r.left - by, r.top - by, r.right + by, r.bottom + by};
}

ViewPoint ViewGeometry::ClientToImage(ViewPoint p, bool round, bool no_scroll) const {
  return {ClientToContent(p.x, step, no_scroll ? 0 : scroll_x, round),
          ClientToContent(p.y, step, no_scroll ? 0 : scroll_y, round)};
}

ViewPoint ViewGeometry::ImageToClient(ViewPoint p, bool centre, bool no_scroll) const {
  return {ContentToClient(p.x, step, no_scroll ? 0 : scroll_x, centre),
          ContentToClient(p.y, step, no_scroll ? 0 : scroll_y, centre)};
}

DibRect ViewGeometry::ClientRectToImage(const DibRect& r, bool no_scroll) const {
  const ViewPoint a = ClientToImage({r.left, r.top}, false, no_scroll);
  const ViewPoint b = ClientToImage({r.right, r.bottom}, false, no_scroll);
  return {a.x, a.y, b.x, b.y};
}

DibRect ViewGeometry::ImageRectToClient(const DibRect& r, bool no_scroll) const {
  const ViewPoint a = ImageToClient({r.left, r.top}, false, no_scroll);
  const ViewPoint b = ImageToClient({r.right, r.bottom}, false, no_scroll);
  return {a.x, a.y, b.x, b.y};
}

DibRect ViewGeometry::TileToClientRect(DibRect* client, bool no_scroll, bool clip) const {
  if (client->left >= client->right || client->top >= client->bottom) return {};
  DibRect r = *client;
  // Scrolling moves a magnified image by whole cells, so cell borders lie at multiples of the step
  // in client pixels. At step 4, 5..13 becomes 4..16, which with scroll_x 10 shows image columns
  // 11..14.
  WidenToCells(&r.left, &r.right, step);
  WidenToCells(&r.top, &r.bottom, step);
  if (clip) {
    const DibRect extent = ImageRectToClient({0, 0, image_width, image_height}, no_scroll);
    r = {std::max(r.left, extent.left), std::max(r.top, extent.top),
         std::min(r.right, extent.right), std::min(r.bottom, extent.bottom)};
    // Nothing of the image is left, so the caller's rectangle is emptied too; an input that was
    // already empty is left untouched above.
    if (r.left >= r.right || r.top >= r.bottom) {
      *client = {};
      return {};
    }
  }
  *client = r;
  return ClientRectToImage(r, no_scroll);
}

ViewPoint ViewGeometry::ClampToContent(ViewPoint p) const {
  const DibRect e = ContentClientRect();
  // std::clamp needs its lower bound not above its upper one, which the inner max ensures. The
  // right and bottom edges themselves are allowed results.
  return {std::clamp(p.x, e.left, std::max(e.left, e.right)),
          std::clamp(p.y, e.top, std::max(e.top, e.bottom))};
}

ViewPoint ViewGeometry::SnapToZoomGrid(ViewPoint p) const {
  return {SnapToUnitGrid(p.x, step), SnapToUnitGrid(p.y, step)};
}

ViewPoint ViewGeometry::ScrollOrigin() const {
  // Scroll 10 at step 4 is 40 client pixels; at step -4 it already counts client pixels.
  return step > 0 ? ViewPoint{scroll_x * step, scroll_y * step} : ViewPoint{scroll_x, scroll_y};
}

DibRect ViewGeometry::ContentClientRect() const {
  return ImageRectToClient({0, 0, image_width, image_height});
}

}  // namespace imageeditor
