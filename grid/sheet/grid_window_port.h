// What a grid table needs of the window it lives in: repainting, the four
// scroll bars, the status bar and the system's look. The Qt widget
// implements these; tests record what the table asked.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "ui/canvas.h"

namespace grid {

// Identifiers of the four scroll bars: vertical bars of the upper and lower
// panes, horizontal bars of the left and right panes.
enum GridScrollBarId : int {
  kUpperBar = 0x1000,
  kLowerBar = 0x2000,
  kLeftBar = 0x3000,
  kRightBar = 0x4000,
};

// The system colours and sizes the table draws with; the widget fills them
// from its palette and style.
struct GridSystemLook {
  ui::Rgb button_face = 0xC0C0C0;
  ui::Rgb window = 0xFFFFFF;
  ui::Rgb gray_text = 0x808080;
  ui::Rgb active_border = 0xC0C0C0;
  ui::Rgb button_highlight = 0xFFFFFF;
  ui::Rgb button_shadow = 0x808080;
  int vertical_bar_width = 16;     // width of a vertical scroll bar
  int horizontal_bar_height = 16;  // height of a horizontal scroll bar
};

class GridWindowPort {
 public:
  virtual ~GridWindowPort() = default;
  virtual void Invalidate(const ui::Rect& rect) = 0;
  virtual void Validate(const ui::Rect& rect) = 0;
  // Paints what is invalid now.
  virtual void UpdateNow() = 0;
  virtual ui::Rect ClientRect() const = 0;
  // Width of a text in the window's own font (status bar parts).
  virtual int WindowTextWidth(std::string_view utf8) = 0;
  // The grid window shown through this port is being destroyed: the port
  // lets go of it and of its tables. A window on screen may outlive the
  // dialog that owns the grid (its deletion waits for the event loop).
  virtual void GridWindowGone() {}
};

class GridScrollBars {
 public:
  virtual ~GridScrollBars() = default;
  virtual void SetRange(int id, int min, int max) = 0;
  virtual void SetPos(int id, int pos) = 0;
  virtual void Place(int id, const ui::Rect& rect) = 0;
  virtual void Show(int id, bool shown) = 0;
};

// The window's status bar of three parts: cell text, editing mode, pane.
class GridStatusBar {
 public:
  virtual ~GridStatusBar() = default;
  virtual bool Create(bool size_grip) = 0;  // true when it exists afterwards
  virtual bool Destroy() = 0;               // false when it refused
  virtual bool Exists() const = 0;
  virtual int Height() const = 0;
  virtual void Place(const ui::Rect& rect) = 0;
  virtual void SetParts(const std::array<int, 3>& right_edges) = 0;
  virtual void SetText(int part, const std::string& utf8) = 0;
};

}  // namespace grid
