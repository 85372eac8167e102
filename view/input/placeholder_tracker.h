// The item tracker of ViewMode 32764 for the placeholders of embedded
// items: a press on one selects it and starts moving it (inside) or
// resizing it (on a corner or a side; Shift keeps its starting ratio), the
// release places it in one undo step; a press where there is none leaves
// the mode. The right button shows the item menu, a double-click says that
// embedded objects cannot be edited here.
#pragma once

#include <functional>

#include "document/item_placement.h"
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
  // The message that embedded objects cannot be created or edited here.
  std::function<void()> show_unavailable;
  // Repaints the view.
  std::function<void()> invalidate;
};

// Distance in pixels within which a corner or side handle is hit.
inline constexpr int kTrackerHandleReach = 4;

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

  // The selected placement record, -1 when none; the rectangle the drag
  // shows.
  int selected() const { return selected_; }
  bool dragging() const { return dragging_; }
  const document::ItemScreenRect& shown() const { return current_; }

  // The live placement record under a client pixel (the last drawn wins),
  // with its screen rectangle; -1 when none.
  int HitTestItems(int x, int y, document::ItemScreenRect* rect,
                   document::TrackerHandle* handle) const;

 private:
  document::COrvaneDoc& doc_;
  const document::ItemView& view_;
  PlaceholderTrackerHost host_;
  int selected_ = -1;
  bool dragging_ = false;
  document::TrackerHandle handle_ = document::TrackerHandle::kInside;
  int press_x_ = 0, press_y_ = 0;
  document::ItemScreenRect start_, current_;
};

}  // namespace view::input
