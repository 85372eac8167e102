/*
 * Keeps the stored views as plain records: StoreView writes a transform into a slot, RecallView
 * checks a record before the view may take it, and SlotRectangle gives the pixel box that
 * SlotAtPixel tests clicks against. The name decides whether a slot counts as used, so StoreView
 * sets it each time.
 */
#include "view/navigation/stored_views.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace view::navigation {

namespace {
constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  // Red sits in the lowest byte: (255, 128, 0) becomes 0x0080FF.
  return r | g << 8 | b << 16;
}
}  // namespace

const std::array<std::uint32_t, kStoredViewSlots> kStoredViewColors = {
    Rgb(0, 0, 255),   Rgb(255, 0, 0),     Rgb(255, 0, 255), Rgb(0, 255, 0),  Rgb(0, 255, 255),
    Rgb(255, 255, 0), Rgb(128, 128, 128), Rgb(255, 128, 0), Rgb(128, 0, 0)};

bool SlotInUse(const ViewState& slot) { return slot.bytes[0] != 0; }

int InitialSlot(const StoredViews& views, int last_selected) {
  for (int i = 0; i < kStoredViewSlots; ++i) {
    if (!SlotInUse(views[i])) return i;
  }
  // A remembered index outside 0 to 8 is pulled to the nearer end, so the result can index the
  // array.
  return std::clamp(last_selected, 0, kStoredViewSlots - 1);
}

void StoreView(const ViewTransform& t, int slot, StoredViews* views) {
  if (slot < 0 || slot >= kStoredViewSlots) return;
  ViewState& s = (*views)[slot];
  // The display byte stays as it was in the slot.
  const std::uint8_t display = s.bytes[179];
  SaveViewState(t, &s);
  s.bytes[179] = display;
  s.set_name(std::to_string(slot + 1));
}

RecallResult RecallView(const StoredViews& views, int slot, const Box3& extent,
                        ViewTransform* t) {
  if (slot < 0 || slot >= kStoredViewSlots || !SlotInUse(views[slot])) {
    return RecallResult::kEmpty;
  }
  const ViewState& s = views[slot];
  // Covers the 18 doubles at offsets 32 to 168.
  for (int offset = 32; offset < 176; offset += 8) {
    if (!std::isfinite(s.Get(offset))) return RecallResult::kDamaged;
  }
  if (s.x1() == s.x2() || s.y1() == s.y2()) return RecallResult::kDamaged;
  // Restoring into a copy leaves `*t` untouched if RestoreViewState fails.
  ViewTransform copy = *t;
  if (!RestoreViewState(s, extent, &copy)) return RecallResult::kDamaged;
  *t = copy;
  return RecallResult::kRecalled;
}

PixelRect SlotRectangle(const ViewState& slot, const ViewTransform& thumbnail) {
  const double cx = (slot.x1() + slot.x2()) / 2, cy = (slot.y1() + slot.y2()) / 2;
  // Absolute half sizes put the corners in order even when the record holds them swapped.
  const double hw = std::fabs(slot.x2() - slot.x1()) / 2;
  const double hh = std::fabs(slot.y2() - slot.y1()) / 2;
  double x1 = cx - hw, y1 = cy - hh, x2 = cx + hw, y2 = cy + hh;
  if (thumbnail.DrafterRotates()) {
    thumbnail.RotateToView(x1, y1, &x1, &y1);
    thumbnail.RotateToView(x2, y2, &x2, &y2);
  }
  int px1, py1, px2, py2;
  thumbnail.WorldToScreen(x1, y1, &px1, &py1, 0);
  thumbnail.WorldToScreen(x2, y2, &px2, &py2, 0);
  return {std::min(px1, px2), std::min(py1, py2), std::max(px1, px2), std::max(py1, py2)};
}

int SlotAtPixel(const StoredViews& views, int selected, const ViewTransform& thumbnail, int x,
                int y) {
  for (int i = 0; i < kStoredViewSlots; ++i) {
    // Passing over the selected slot lets repeated clicks on two overlapping views switch between
    // them.
    if (i == selected || !SlotInUse(views[i])) continue;
    const PixelRect r = SlotRectangle(views[i], thumbnail);
    if (x > r.left && x < r.right && y > r.top && y < r.bottom) return i;
  }
  return -1;
}

}  // namespace view::navigation
