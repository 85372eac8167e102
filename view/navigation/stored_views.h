// The nine stored views of a drawing as the store-and-recall dialog works on
// them: which slot it opens on, store and recall, and which slot a click in
// its thumbnail selects. Without any window.
#pragma once

#include <array>
#include <cstdint>

#include "view/view_state.h"
#include "view/view_transform.h"

namespace view::navigation {

inline constexpr int kStoredViewSlots = 9;
using StoredViews = std::array<ViewState, kStoredViewSlots>;

// Slot colours 1-9 as 0x00BBGGRR.
extern const std::array<std::uint32_t, kStoredViewSlots> kStoredViewColors;

// A slot is in use when its name is not empty.
bool SlotInUse(const ViewState& slot);

// The first slot not in use, or `last_selected` when all are.
int InitialSlot(const StoredViews& views, int last_selected);

// Writes the view into the slot under the name of its number ("1"-"9").
void StoreView(const ViewTransform& t, int slot, StoredViews* views);

enum class RecallResult {
  kRecalled,  // the view took the record
  kEmpty,     // the slot is not in use: nothing changes
  kDamaged,   // not finite, or no width or height: refused, the view stays
};
RecallResult RecallView(const StoredViews& views, int slot, const Box3& extent,
                        ViewTransform* t);

// The slot's window as client pixels of the thumbnail's transform.
struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};
PixelRect SlotRectangle(const ViewState& slot, const ViewTransform& thumbnail);

// The first slot in use, other than `selected`, whose rectangle strictly
// contains the pixel; -1 when none.
int SlotAtPixel(const StoredViews& views, int selected, const ViewTransform& thumbnail, int x,
                int y);

}  // namespace view::navigation
