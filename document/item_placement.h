// The placement of an embedded item in a view. No embedded object can be
// run here, so an item is only its placement record (OBJ_RECTITEM: left,
// top, width, height in drawing units and the item number) and the screen
// rectangle a view shows it in; these plain functions convert between the
// two and replace the record, for the views and the clipboard commands.
#pragma once

#include <cstdint>
#include <vector>

namespace document {

class COrvaneDoc;

struct ItemScreenRect {
  int left = 10, top = 10, right = 10, bottom = 10;
  bool operator==(const ItemScreenRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
  bool operator!=(const ItemScreenRect& o) const { return !(*this == o); }
};

// What the conversions need of a view: its mapping without the drafter's
// turn, and its pixels per drawing unit.
class ItemView {
 public:
  virtual ~ItemView() = default;
  virtual void WorldToScreen(double x, double y, int* px, int* py) const = 0;
  virtual void ScreenToWorld(int px, int py, double* x, double* y) const = 0;
  virtual double PixelsPerUnitX() const = 0;
  virtual double PixelsPerUnitY() const = 0;
  // Repaints the item's rectangle.
  virtual void InvalidateItem(const ItemScreenRect& rect) {}
};

struct ItemPlacement {
  std::uint32_t number = 0;  // 0: a placeholder whose item is not here
  int record = -1;           // index of its placement record, -1 when none
  double x = 0, y = 0;       // upper-left corner in drawing units
  double width = 0, height = 0;
  ItemScreenRect rect;      // in the view's client pixels
  ItemScreenRect previous;  // the rectangle the size was last taken from
  // The item's size on paper (0.01 mm) against its cached extent.
  double x_scale = 1.0, y_scale = 1.0;
  int cached_cx = 0, cached_cy = 0;  // 0: no cached extent
};

// Drawing position and size to the screen rectangle (width and height of
// whole pixels, fractions dropped) and the scale factors; `plot_scale` is
// the drawing's 1 / scale denominator. 1.
int SetItemVSConv(ItemPlacement* item, const ItemView& view, double plot_scale);
// The screen rectangle back to the drawing position; the size is taken
// from the rectangle only when it changed since the last conversion, so an
// unchanged rectangle keeps the size exactly. 1.
int SetItemSVConv(ItemPlacement* item, const ItemView& view);

// Sets position and size, converts them for the view and adds the
// placement record, drawn and marked created. The caller opens the undo
// step. The record's index, -1 when the drawing cannot take it.
int PlaceAt(COrvaneDoc* doc, ItemPlacement* item, const ItemView& view, double plot_scale,
            double x, double y, double width, double height);
// The item moved or resized in the view to `rect`: its position and size
// follow and a new placement record is added as PlaceAt does. The caller
// removes the old record first (RemovePrimitive) in the same undo step.
int MoveToRect(COrvaneDoc* doc, ItemPlacement* item, const ItemView& view, double plot_scale,
               const ItemScreenRect& rect);
// Deletes the item's placement record with undo and repaints the item in
// `views`. The record is the one at item->record when that is a live
// placement record of the item's number; otherwise the live record of a
// nonzero number (placeholders, all numbered 0, are only found by index).
// False when no record was found (nothing changes).
bool RemovePrimitive(COrvaneDoc* doc, ItemPlacement* item, const std::vector<ItemView*>& views);
// Repaints the item in every view of its drawing.
void UpdateViews(const ItemPlacement& item, const std::vector<ItemView*>& views);

// The picture size (0.01 mm) of a drawing region that another program
// shows: factor c (100, or paper width / plot scale x 50 in a perspective
// view) times the region's paper size, c stepped down (by 10 above 10,
// else by a tenth) until both sides are at most 32000.
struct RegionPictureSize {
  double factor = 0;
  int cx = 0, cy = 0;
};
// A region that is not finite, or a plot scale that is not positive, gives
// a size of 0 with factor 0.
RegionPictureSize ComputeRegionPictureSize(double x1, double y1, double x2, double y2,
                                           double plot_scale, bool perspective,
                                           double paper_width);

}  // namespace document
