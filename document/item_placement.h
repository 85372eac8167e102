// The placement of an embedded item in a view. No embedded object can be
// run here, so an item is only its placement record (OBJ_RECTITEM: left,
// top, width, height in drawing units and the item number) and the screen
// rectangle a view shows it in; these plain functions convert between the
// two and replace the record, for the views and the clipboard commands.
#pragma once

#include <cstdint>
#include <string_view>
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

// The handles of the item tracker, by the hit codes of a rectangle
// tracker: the four corners clockwise from the top-left, the four sides
// clockwise from the top, the inside.
enum class TrackerHandle {
  kTopLeft, kTopRight, kBottomRight, kBottomLeft, kTop, kRight, kBottom, kLeft, kInside
};

// A resize while Shift is held keeps the starting ratio r = height / width
// of `start` (1 when its width is 0): a top or bottom handle sets the
// width from the height, a left or right handle the height from the width;
// a corner changes the side that lags (the width follows the height when
// width x r < height, moving the right edge while the left one stays where
// it was at the last change `last`, else the left edge; otherwise the
// height follows the width, moving the top edge when it changed since the
// last change, else the bottom edge). Whole pixels, fractions dropped. A
// rectangle of no width or height is left alone.
ItemScreenRect AdjustTrackerRect(const ItemScreenRect& start, const ItemScreenRect& last,
                                 ItemScreenRect rect, TrackerHandle handle);

// A placeholder moved or resized by the tracker from `from` to `to` in the
// view: one undo step removes its placement record `record` and adds the
// new one with the record's own attributes (the drawing's current ones are
// as they were afterwards). Nothing happens, and no undo step is taken,
// when the rectangle did not change or `record` is not a live placement
// record. The new record's index, or -1.
int MoveItemRecord(COrvaneDoc* doc, int record, const ItemView& view, double plot_scale,
                   const ItemScreenRect& from, const ItemScreenRect& to);

// A file dropped on a drawing view whose upper-cased extension contains
// "MPP", "MPW", "MPZ", "MDL", "DWG" or "DXF" is a drawing: the main window
// opens it and the view refuses it.
bool DroppedFileIsDrawing(std::string_view path);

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
