// The item tracker of ViewMode 32764 for the placeholders of embedded
// items: a press on one selects it and starts moving it (inside) or
// resizing it (on a corner or a side; Shift keeps its starting ratio), the
// release places it in one undo step; a press where there is none leaves
// the mode. The right button shows the item menu, a double-click asks for
// the item's verb, which here only says that embedded objects cannot be
// edited. The selected placeholder shows its tracker frame over the view.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "document/item_placement.h"
#include "view/canvas.h"
#include "view/input/input_services.h"

namespace document {
class COrvaneDoc;
}

namespace view::input {

struct PlaceholderTrackerHost {
  // Back to ViewMode 0 with no command running.
  std::function<void()> leave_mode;
  // The menu of the selected item (cut, copy) at a client pixel.
  std::function<void(int x, int y)> show_item_menu;
  // Runs the item's verb: kVerbOpen (Ctrl held: open in its own window) or
  // kVerbPrimary. No embedded object runs here, so the program's host shows
  // the message that embedded objects cannot be created or edited here.
  std::function<void(int verb)> run_verb;
  // Repaints the view.
  std::function<void()> invalidate;
};

// Distance in pixels within which a corner or side handle is hit.
inline constexpr int kTrackerHandleReach = 4;
// The side of a resize handle, drawn inside the frame.
inline constexpr int kTrackerHandleSize = 7;
// A tracker frame is at least this wide and high.
inline constexpr int kTrackerMinimumSize = 8;
// Hatched lines are this many pixels apart along a side.
inline constexpr int kTrackerHatchStep = 4;

inline constexpr int kVerbPrimary = 0, kVerbOpen = -2;

// How an item's tracker frame looks: resize handles inside for the
// selected item, a dotted border for a linked one and a solid border for
// the others, hatching inside while the item is open in its own program or
// active in place.
struct TrackerStyle {
  bool resize_inside = false, dotted_border = false, solid_border = false, hatch_inside = false;
  // Only a frame that is more than a solid border is drawn (selected,
  // linked or open items).
  bool Shows() const { return resize_inside || dotted_border || hatch_inside; }
};
TrackerStyle SetupTrackerStyle(bool selected, bool linked, bool open);

// The frame's rectangle: put right way round and grown on the right and
// bottom to the minimum size.
document::ItemScreenRect TrackerFrameRect(const document::ItemScreenRect& rect);

// Draws the frame in `color`: its border, the eight handles inside it and
// the hatching (lines rising to the right, kTrackerHatchStep apart).
void DrawTrackerFrame(Canvas& canvas, const document::ItemScreenRect& rect,
                      const TrackerStyle& style, ColorValue color);

// Where a client pixel hits an item's screen rectangle: a handle, the
// inside, or nothing (false).
bool HitTestTracker(const document::ItemScreenRect& rect, int x, int y,
                    document::TrackerHandle* handle);

class PlaceholderTracker : public ItemTracker {
 public:
  PlaceholderTracker(document::COrvaneDoc& doc, const document::ItemView& view,
                     PlaceholderTrackerHost host)
      : doc_(doc), view_(view), host_(std::move(host)) {}

  void Press(unsigned flags, int x, int y) override;
  void Move(unsigned flags, int x, int y) override;
  void Release(unsigned flags, int x, int y) override;
  void DoubleClick(unsigned flags, int x, int y) override;
  void RightPress(unsigned flags, int x, int y) override;

  // Selects a placement record (-1: none). Nothing happens when it is
  // selected already; otherwise the old and the new selection are
  // repainted.
  void SetSelection(int record);
  // The screen rectangles of every live placeholder from their records,
  // again (the view was activated; a press starts with it too, since the
  // view may have been zoomed since).
  void UpdateItemRects();
  const std::vector<document::ItemPlacement>& items() const { return items_; }

  // The selected placeholder's frame (the dragged rectangle while a drag
  // runs) in `color`, drawn over each repaint of the view; nothing without
  // one.
  void DrawTracker(Canvas& canvas, ColorValue color) const;

  // The selected placement record, -1 when none; the rectangle the drag
  // shows.
  int selected() const { return selected_; }
  bool dragging() const { return dragging_; }
  const document::ItemScreenRect& shown() const { return current_; }

  // The live placement record under a client pixel (the last drawn wins),
  // with its screen rectangle, from the rectangles UpdateItemRects keeps;
  // -1 when none.
  int HitTestItems(int x, int y, document::ItemScreenRect* rect,
                   document::TrackerHandle* handle) const;

 private:
  // The drawing as the tracker reads it: a writable address of a record
  // counts as a change of the records (their stamp), and the rectangles are
  // taken again on every focus change of the view (a dialog closing, a
  // print), which must not have the hidden-line tree, the kept text layouts
  // or the picking grid built again. Only a placed item writes (doc_).
  const document::COrvaneDoc& read_only() const { return doc_; }
  document::COrvaneDoc& doc_;
  const document::ItemView& view_;
  PlaceholderTrackerHost host_;
  int selected_ = -1;
  bool dragging_ = false;
  document::TrackerHandle handle_ = document::TrackerHandle::kInside;
  int press_x_ = 0, press_y_ = 0;
  document::ItemScreenRect start_, current_;
  std::vector<document::ItemPlacement> items_;
  // Where the live placement records were found, and the records they were
  // found in (their stamp plus one, address and count): every activation of
  // the window takes the rectangles again, and walking a drawing of
  // millions of figures for them each time held up the first paint. The
  // rectangles themselves follow the view, so they are taken every time.
  std::uint64_t found_at_stamp_ = 0;
  const void* found_in_ = nullptr;
  int found_used_ = 0;
  std::vector<int> found_records_;

  bool ScreenRectOf(int record, document::ItemScreenRect* rect) const;
  void InvalidateItem(int record);
};

}  // namespace view::input
