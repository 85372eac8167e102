// The strip of page tabs above a grid window's tables and the band along its
// left edge: their measures, the tab ends, the four arrow buttons, drawing
// and hit testing. Pure geometry; the window feeds it the pages' tabs.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "ui/canvas.h"

namespace grid {

// Style flags of a grid window.
inline constexpr int kStyleNoStrips = 1;
inline constexpr int kStyleTabStrip = 2;
inline constexpr int kStyleBand = 4;
inline constexpr int kStyleNoTabs = 0x10;

// Hit codes of the strip buttons.
enum GridStripButtonId : int {
  kScrollLeftButton = 0x5000,
  kScrollRightButton = 0x6000,
  kScrollUpButton = 0x7000,
  kScrollDownButton = 0x8000,
};

// One page's tab as the strip sees it; `exists` false for a missing sheet 1.
struct GridTab {
  bool exists = false, shown = false, current = false;
  int width = 0;  // tab text width
  std::string text;
  ui::Rgb fill = 0xC0C0C0;  // fill when not current
};

struct GridStripButton {
  ui::Rect rect;
  int state = 0;  // bit 0 pressed and captured, bit 4 drawn pressed
  bool enabled = false;
};

class GridTabStrip {
 public:
  static constexpr int kSlant = 5;

  // Strip height and band width from the extent of "長" in the tab font.
  void Measure(int style, ui::Size glyph);
  int strip_height() const { return strip_height_; }
  int band_width() const { return band_width_; }

  // The ends of the pages' tabs from scratch (nothing under flag 1 or 0x10).
  void LayOut(int style, const std::vector<GridTab>& tabs);
  // Moves the ends of a page's tab and the later ones by the tab's width
  // plus twice the slant.
  void MoveTabs(int page, int width, bool forward);
  const std::vector<int>& tab_ends() const { return ends_; }

  void PlaceButtons(int client_width, int client_bottom);
  void EnableButtons(int page_count);
  const GridStripButton& button(int id) const { return buttons_[Index(id)]; }
  GridStripButton& button(int id) { return buttons_[Index(id)]; }
  // Scrolls the tabs or band by one; false when the button was disabled.
  bool PressButton(int id, int page_count);
  int first_tab() const { return first_tab_; }
  int first_band_entry() const { return first_band_; }

  // What a point hits: a button id, a page number, 0 on the strip (handled,
  // no page) or -1 off the strip.
  int HitTest(int style, int x, int y) const;

  void Draw(ui::Canvas& canvas, int style, const ui::Rect& client,
            const std::vector<GridTab>& tabs) const;

 private:
  static int Index(int id) { return ((id >> 12) - 5) & 3; }
  int strip_height_ = 0, band_width_ = 0;
  int first_tab_ = 1, first_band_ = 1;
  std::vector<int> ends_;
  std::array<GridStripButton, 4> buttons_{};
};

}  // namespace grid
