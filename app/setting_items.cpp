/*
 * Turns a menu command id into an immediate change of a setting, and tells how the menu shows that
 * same id. HandleSettingItem tries the snap table, the two selection tables and then a switch,
 * writes into the settings or switches it is given, and leaves follow-up work such as frame
 * messages or a beep to the caller through its result. SettingItemMenuState searches the same
 * tables, so an item's check mark and the value it sets come from one row. The end of the file
 * picks a previous view and keeps the callback that follows a 3D switch.
 */
#include "app/setting_items.h"

#include <algorithm>
#include <iterator>

namespace app {
namespace {

// Each row names its mode because the ids don't run in mode order: 33272 is mode 10, but 33270 and
// 33271 are 11 and 12.
constexpr struct {
  int id;
  int mode;
} kSnapItems[] = {{32853, 0}, {32854, 1}, {32855, 2},  {32856, 3},  {32857, 4},
                  {32858, 5}, {32859, 6}, {32860, 7},  {32861, 8},  {32862, 9},
                  {33272, 10}, {33270, 11}, {33271, 12}, {33295, 99}};

// The position is the value stored in SelectType: 32951 stands at index 4 and sets 4. Sorting or
// inserting ids would change the meaning of the values.
constexpr int kSelectTypeItems[12] = {32863, 32864, 32865, 32866, 32951, 32867,
                                      32869, 32870, 32871, 32872, 33048, 33285};
constexpr int kSelectOptionItems[12] = {33076, 33077, 33078, 33079, 33080, 33081,
                                        33082, 33083, 33084, 33085, 33086, 33286};
constexpr int kAddSelect = 32875, kNarrowSelect = 32876, kExcludeSelect = 32877;
constexpr int kSnapMarker = 33059, kWorkPlaneLimit = 33172;
constexpr int kSingleLine = 32955, kContinuousLine = 32956, kEdit3D = 33087;

// The parameter type fixes the length at 12, so a table that gains or loses an entry no longer
// compiles here.
int IndexIn(const int (&items)[12], int id) {
  const auto* it = std::find(std::begin(items), std::end(items), id);
  return it == std::end(items) ? -1 : static_cast<int>(it - std::begin(items));
}

// 3D items are greyed without 3D functions, or with switching but 3D off.
bool ThreeDAvailable(const AppSettings& s) {
  // Mode3D counts only when nUse3d is 1; with 2, for example, the items are available whatever
  // Mode3D holds.
  return !(s.nUse3d == 0 || (s.nUse3d == 1 && s.Mode3D == 0));
}

}  // namespace

SelectionSwitches& ApplicationSelectionSwitches() {
  static SelectionSwitches switches;
  return switches;
}

SettingItemResult HandleSettingItem(int id, AppSettings& s, SelectionSwitches& switches,
                                    bool command_running) {
  SettingItemResult r;
  for (const auto& item : kSnapItems) {
    if (item.id != id) continue;
    s.SnapMode = static_cast<std::int16_t>(item.mode);
    r.handled = true;
    r.frame_message = kFrameSnapModeChanged;
    return r;
  }
  if (int type = IndexIn(kSelectTypeItems, id); type >= 0) {
    s.SelectType = type;
    r.handled = true;
    r.frame_message = kFrameSelectTypeChanged;
    return r;
  }
  if (int option = IndexIn(kSelectOptionItems, id); option >= 0) {
    s.SelectOption = option;
    r.handled = true;
    r.select_option_box = option;
    return r;
  }
  switch (id) {
    case kAddSelect:
    case kNarrowSelect:
    case kExcludeSelect: {
      // Read before the reset below, or choosing a switch that is on would turn it on again. With
      // narrow on, choosing add gives add alone; choosing add once more leaves all three off.
      const bool was = id == kAddSelect ? switches.add : id == kNarrowSelect ? switches.narrow
                                                                              : switches.exclude;
      switches = SelectionSwitches{};
      if (id == kAddSelect) switches.add = !was;
      if (id == kNarrowSelect) switches.narrow = !was;
      if (id == kExcludeSelect) switches.exclude = !was;
      r.handled = true;
      return r;
    }
    case kSnapMarker:
      // Asked for whichever way the flag flips, so it doesn't tell the caller whether the marker
      // is now on.
      r.erase_snap_marker = true;
      s.bDispSnapMarker = s.bDispSnapMarker ? 0 : 1;
      r.handled = true;
      return r;
    case kWorkPlaneLimit:
      s.bSnapLimitWorkPlane = s.bSnapLimitWorkPlane ? 0 : 1;
      r.handled = true;
      return r;
    case kSingleLine:
    case kContinuousLine:
      r.start_line = s.IdleSel != 0;
      s.PolylineMode = id == kContinuousLine ? 1 : 0;
      r.handled = true;
      return r;
    case kEdit3D:
      r.handled = true;
      // A refusal still counts as handled, so the caller can tell it from an unknown id; no
      // setting has changed at this point.
      if (command_running) {
        r.beep = true;
        return r;
      }
      s.Mode3D = s.Mode3D ? 0 : 1;
      // The current switches start from the preferred ones; the mode
      // switched to always shows and edits its own primitives.
      s.nEdit2D = s.nEdit2DKeep;
      s.nEdit3D = s.nEdit3DKeep;
      s.nView2D = s.nView2DKeep;
      s.nView3D = s.nView3DKeep;
      // Must come after the four copies, which would overwrite it. With nEdit3DKeep at 0, turning
      // 3D on still gives nEdit3D 1, while nEdit2D stays at its preferred value.
      if (s.Mode3D) {
        s.nEdit3D = s.nView3D = 1;
      } else {
        s.nEdit2D = s.nView2D = 1;
      }
      r.toggled_3d = true;
      return r;
  }
  return r;
}

std::optional<SettingItemState> SettingItemMenuState(int id, const AppSettings& s,
                                                     const SelectionSwitches& switches) {
  for (const auto& item : kSnapItems) {
    if (item.id != id) continue;
    SettingItemState state;
    state.checked = s.SnapMode == item.mode;
    if (id == 33270 || id == 33271) state.enabled = ThreeDAvailable(s);
    return state;
  }
  if (int type = IndexIn(kSelectTypeItems, id); type >= 0) return SettingItemState{true, s.SelectType == type};
  if (int option = IndexIn(kSelectOptionItems, id); option >= 0)
    return SettingItemState{true, s.SelectOption == option};
  switch (id) {
    case kAddSelect: return SettingItemState{true, switches.add};
    case kNarrowSelect: return SettingItemState{true, switches.narrow};
    case kExcludeSelect: return SettingItemState{true, switches.exclude};
    case kSnapMarker: return SettingItemState{true, s.bDispSnapMarker != 0};
    case kWorkPlaneLimit:
      // Greyed, this item also loses its check mark, unlike the two 3D snap modes above, which
      // keep theirs.
      if (!ThreeDAvailable(s)) return SettingItemState{false, false};
      return SettingItemState{true, s.bSnapLimitWorkPlane != 0};
    case kSingleLine: return SettingItemState{true, s.PolylineMode == 0};
    case kContinuousLine: return SettingItemState{true, s.PolylineMode == 1};
    case kEdit3D:
      // Stricter than ThreeDAvailable: only the value 1 allows switching, so any other greys the
      // item.
      if (s.nUse3d != 1) return SettingItemState{false, false};
      return SettingItemState{true, s.Mode3D != 0};
  }
  return std::nullopt;
}

bool SelectionOptionBoxEnabled(const AppSettings& s, const SelectionSwitches& switches) {
  // Add alone doesn't enable the box, and an MSelectInCmd of 1 disables it whatever the switches
  // say.
  return s.MSelectInCmd != 1 && (switches.exclude || switches.narrow);
}

int FindViewForEditing(const std::array<ViewRingEntry, 16>& ring, bool editing_3d) {
  for (int i = 0; i < 16; ++i) {
    if (ring[i].empty) return -1;
    // Turning 3D on looks for plan == false: a ring of plan, plan, non-plan gives 2, and turning
    // it off gives 0.
    if (ring[i].plan != editing_3d) return i;
  }
  return -1;
}

namespace {
// Holds an empty function until SetEditing3DFollower is called. Calling an empty std::function
// throws, so users of TheEditing3DFollower must test it first.
Editing3DFollower& FollowerSlot() {
  static Editing3DFollower follower;
  return follower;
}
}  // namespace

void SetEditing3DFollower(Editing3DFollower follower) { FollowerSlot() = std::move(follower); }
const Editing3DFollower& TheEditing3DFollower() { return FollowerSlot(); }

}  // namespace app
