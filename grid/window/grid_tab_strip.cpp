/*
 * Works out where the tabs and arrow buttons lie, and uses that to draw them and to resolve
 * clicks. Measure comes first, since LayOut and PlaceButtons build on the height and band width it
 * sets. The tab ends are kept unscrolled; HitTest subtracts the scrolled-off part, while Draw adds
 * up the widths anew from the first visible tab. Both have to skip the same hidden pages, or
 * clicks would miss the drawn tabs. EnableButtons depends on the ends, the button places and the
 * first tab, so it has to run after any of them changes.
 */
#include "grid/window/grid_tab_strip.h"

#include <algorithm>

namespace grid {
namespace {

using ui::kBlack;
using ui::kWhite;
constexpr ui::Rgb kButtonFace = ui::kSilver;

bool StripsOff(int style) { return (style & kStyleNoStrips) != 0; }

}  // namespace

// A part that is switched off measures 0, which leaves its buttons empty. A glyph of 12 by 14
// gives a strip height of 16 and a band width of 14.
void GridTabStrip::Measure(int style, ui::Size glyph) {
  strip_height_ = (style & kStyleTabStrip) && !StripsOff(style)
                      ? std::max(glyph.width, glyph.height) + 2
                      : 0;
  band_width_ = (style & kStyleBand) && !StripsOff(style) ? glyph.width + 2 : 0;
}

void GridTabStrip::LayOut(int style, const std::vector<GridTab>& tabs) {
  if (StripsOff(style) || (style & kStyleNoTabs)) return;
  ends_.assign(tabs.size(), 0);
  int x = band_width_;
  for (std::size_t p = 0; p < tabs.size(); ++p) {
    // A hidden or missing page repeats the previous end, which keeps the index equal to the page
    // number less one. With a band of 14, widths 30 and 20 and a hidden page between them, the
    // ends are 54, 54 and 84.
    if (tabs[p].exists && tabs[p].shown) x += tabs[p].width + 2 * kSlant;
    ends_[p] = x;
  }
}

void GridTabStrip::MoveTabs(int page, int width, bool forward) {
  const int delta = (width + 2 * kSlant) * (forward ? 1 : -1);
  // Showing a tab of width 20 on page 2 moves that end and the later ones by 30. A page below 1
  // counts as 1.
  for (std::size_t p = static_cast<std::size_t>(std::max(page, 1) - 1); p < ends_.size(); ++p)
    ends_[p] += delta;
}

// Two squares at the right end of the strip and two at the bottom of the band. A height of 16 and
// a client width of 300 put the first at 268 to 284 and the second at 284 to 300.
void GridTabStrip::PlaceButtons(int w, int b) {
  const int h = strip_height_, d = band_width_;
  const auto rect = [](int l, int t, int r, int bottom) {
    return (r > l && bottom > t) ? ui::Rect{l, t, r, bottom} : ui::Rect{};
  };
  buttons_[0].rect = rect(w - 2 * h, 0, w - h, h);
  buttons_[1].rect = rect(w - h, 0, w, h);
  buttons_[2].rect = rect(0, b - 2 * d, d, b - d);
  buttons_[3].rect = rect(0, b - d, d, b);
}

void GridTabStrip::EnableButtons(int page_count) {
  buttons_[0].enabled = first_tab_ > 1;
  const int tabs = static_cast<int>(std::min<std::size_t>(ends_.size(), page_count));
  // The last end is compared unscrolled, so the right arrow stays enabled until the last tab is
  // the first one shown.
  buttons_[1].enabled = tabs > 0 && ends_[static_cast<std::size_t>(tabs - 1)] > buttons_[0].rect.left &&
                        tabs != first_tab_;
  buttons_[2].enabled = buttons_[3].enabled = false;
}

bool GridTabStrip::PressButton(int id, int page_count) {
  GridStripButton& b = button(id);
  if (!b.enabled || b.rect.IsEmpty()) return false;
  const int limit = std::max(page_count, 1);
  switch (id) {
    case kScrollLeftButton: --first_tab_; break;
    case kScrollRightButton: ++first_tab_; break;
    case kScrollUpButton: --first_band_; break;
    case kScrollDownButton: ++first_band_; break;
    default: return false;
  }
  // Clamping keeps both positions valid as page numbers; the arrows are then enabled anew from the
  // moved position.
  first_tab_ = std::clamp(first_tab_, 1, limit);
  first_band_ = std::clamp(first_band_, 1, limit);
  EnableButtons(page_count);
  return true;
}

int GridTabStrip::HitTest(int style, int x, int y) const {
  if (y >= strip_height_) return -1;
  // Buttons go before tabs because Draw paints them over tabs that run underneath.
  for (const int id : {kScrollLeftButton, kScrollRightButton, kScrollUpButton, kScrollDownButton})
    if (!button(id).rect.IsEmpty() && button(id).rect.Contains(x, y)) return id;
  if (StripsOff(style) || (style & kStyleNoTabs)) return 0;
  const int h = strip_height_;
  const int first = first_tab_;
  // The width of the tabs scrolled off. With ends 54 and 84, a band of 14 and first tab 2, the
  // shift is 40, so tab 2 spans 14 to 44.
  const int shift = first > 1 && first - 2 < static_cast<int>(ends_.size())
                        ? ends_[static_cast<std::size_t>(first - 2)] - band_width_
                        : 0;
  for (int p = first; p <= static_cast<int>(ends_.size()); ++p) {
    const int start = (p == 1 ? band_width_ : ends_[static_cast<std::size_t>(p - 2)]) - shift;
    const int end = ends_[static_cast<std::size_t>(p - 1)] - shift;
    if (end <= start || x < start || x > end) continue;
    // Over the slanted runs the point must lie at or below the slant.
    if (x < start + kSlant && y * kSlant < h * (kSlant - (x - start))) continue;
    // Mirrors the left slant; multiplying both sides avoids a rounding division. At height 16, a
    // point one pixel inside the end hits only from y 13 on, as 13 * 5 = 65 reaches 16 * 4 = 64.
    if (x > end - kSlant && y * kSlant < h * (x - (end - kSlant))) continue;
    return p;
  }
  return 0;
}

void GridTabStrip::Draw(ui::Canvas& canvas, int style, const ui::Rect& client,
                        const std::vector<GridTab>& tabs) const {
  if (StripsOff(style)) return;
  const int h = strip_height_, d = band_width_;
  canvas.Fill({client.left, client.top, client.right, client.top + h}, kButtonFace);
  canvas.Fill({client.left, client.top + h, client.left + d, client.bottom}, kButtonFace);
  if (h > 0) canvas.Line(d, h - 1, client.right, h - 1, kBlack);
  if (d > 0) canvas.Line(d - 1, h, d - 1, client.bottom, kBlack);
  if ((style & kStyleTabStrip) && !(style & kStyleNoTabs)) {
    int x = d - 1;
    for (std::size_t p = static_cast<std::size_t>(first_tab_ - 1); p < tabs.size(); ++p) {
      const GridTab& tab = tabs[p];
      if (!tab.exists || !tab.shown) continue;
      const int w = tab.width;
      const std::vector<ui::Point> outline = {
          {x, h - 1}, {x + kSlant, 1}, {x + kSlant + w, 1}, {x + 2 * kSlant + w, h - 1}, {x, h - 1}};
      const ui::Rgb fill = tab.current ? kWhite : tab.fill;
      for (int y = 2; y < h - 1; ++y) {  // fill between the slants, row by row
        // The inset shrinks downward, so the rows widen toward the base: at height 16 it is 4 at y
        // 2 and 0 at y 14.
        const int inset = (h - 1 - y) * kSlant / std::max(h - 2, 1);
        canvas.Line(x + inset + 1, y, x + 2 * kSlant + w - inset, y, fill);
      }
      canvas.Polyline(outline, kBlack, 1);
      canvas.Text(x + kSlant, 2, tab.text, kBlack);
      x += w + 2 * kSlant;
    }
  }
  // The loop needs a reference, since the arrow's direction is chosen by comparing addresses and a
  // copy would match none. A pressed button's arrow moves by one pixel.
  for (const GridStripButton& b : buttons_) {
    if (b.rect.IsEmpty()) continue;
    canvas.Fill(b.rect, kButtonFace);
    canvas.Frame(b.rect, (b.state & 0x10) ? kBlack : 0x808080);
    const int shift = (b.state & 0x10) ? 1 : 0;
    const ui::Rgb color = b.enabled ? kBlack : kWhite;
    const int l = b.rect.left + b.rect.width() / 3 + shift, r = b.rect.right - b.rect.width() / 3 + shift;
    const int t = b.rect.top + b.rect.height() / 3 + shift, bottom = b.rect.bottom - b.rect.height() / 3 + shift;
    const int mx = (b.rect.left + b.rect.right) / 2 + shift, my = (b.rect.top + b.rect.bottom) / 2 + shift;
    std::vector<ui::Point> arrow;
    if (&b == &buttons_[0]) arrow = {{r, t}, {l, my}, {r, bottom}, {r, t}};
    if (&b == &buttons_[1]) arrow = {{l, t}, {r, my}, {l, bottom}, {l, t}};
    if (&b == &buttons_[2]) arrow = {{l, bottom}, {mx, t}, {r, bottom}, {l, bottom}};
    if (&b == &buttons_[3]) arrow = {{l, t}, {mx, bottom}, {r, t}, {l, t}};
    canvas.Polyline(arrow, color, 1);
  }
}

}  // namespace grid
