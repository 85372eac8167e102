// Menu items that change a setting at once instead of starting a command:
// snap mode, selection type and option, the add / narrow / exclude
// switches, the snap marker, the work-plane constraint, single or
// continuous lines and 3D editing. They work while a command runs (3D
// editing alone refuses then), so the running command sees the new value.
#pragma once

#include <array>
#include <functional>
#include <optional>

#include "app/app_settings.h"

namespace app {

// Not stored; at most one is on.
struct SelectionSwitches {
  bool add = false, narrow = false, exclude = false;
};
SelectionSwitches& ApplicationSelectionSwitches();

inline constexpr unsigned kFrameSnapModeChanged = 0x417;
inline constexpr unsigned kFrameSelectTypeChanged = 0x41A;

// What the caller does after a handled item.
struct SettingItemResult {
  bool handled = false;     // false: not a setting item
  bool beep = false;        // refused (3D editing while a command runs)
  unsigned frame_message = 0;
  int select_option_box = -1;  // entry to select in the selection-option box
  bool erase_snap_marker = false;
  bool start_line = false;     // line modes with "IdleSel" on start LINE first
  bool toggled_3d = false;     // the menu is rebuilt and the view's projection follows
};

SettingItemResult HandleSettingItem(int id, AppSettings& settings, SelectionSwitches& switches,
                                    bool command_running);

struct SettingItemState {
  bool enabled = true;
  bool checked = false;
};
// The menu state of a setting item; nothing for other ids.
std::optional<SettingItemState> SettingItemMenuState(int id, const AppSettings& settings,
                                                     const SelectionSwitches& switches);
// Whether the selection-option box is enabled.
bool SelectionOptionBoxEnabled(const AppSettings& settings, const SelectionSwitches& switches);

// The 16-entry ring of a view's previous views, newest first: the entry
// to restore after 3D editing was switched (a non-plan projection when it
// was turned on, a plan one when off), or -1. The search stops at the first
// empty entry.
struct ViewRingEntry {
  bool empty = true;
  bool plan = true;
};
int FindViewForEditing(const std::array<ViewRingEntry, 16>& ring, bool editing_3d);
// Brings the active drawing view's projection in line after 3D editing was
// switched (the frame with drawing views sets it; FindViewForEditing
// chooses the view).
using Editing3DFollower = std::function<void(bool editing_3d)>;
void SetEditing3DFollower(Editing3DFollower follower);
const Editing3DFollower& TheEditing3DFollower();

// The command a view is sent when the ring holds no such view.
inline constexpr int kSouthWestAxonometric = 33067;
inline constexpr int kPlanView2D = 33061;

}  // namespace app
