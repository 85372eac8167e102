/*
 * Loads and saves a dialog's place through the application profile, in one of two key layouts. The
 * reading methods clear `rect` and fill the opening size, position and `move`; the writing methods
 * use `rect` alone. Values that were read are therefore not written back unless a shown window has
 * filled `rect` in the meantime.
 */
#include "render/library/window_place.h"

#include "platform/settings_store.h"

namespace render::library {

namespace {
// The prefix is put directly before the key: "Set" and "cx" give "Setcx", and an empty prefix
// gives "cx".
std::string Key(std::string_view prefix, std::string_view key) {
  std::string k(prefix);
  k += key;
  return k;
}
}  // namespace

void DialogWindowPlace::Read(std::string_view section, std::string_view prefix, bool move_to_saved) {
  const platform::Profile& profile = platform::AppProfile();
  rect = {};
  width = profile.GetInt(section, Key(prefix, "cx"), 0);
  height = profile.GetInt(section, Key(prefix, "cy"), 0);
  // A size that cannot be a window opens at the laid-out size.
  if (width <= 0 || height <= 0) width = height = 0;
  // Only a place that was written with its size is gone back to.
  move = move_to_saved && width > 0;
  // The position is not range-checked, so negative coordinates are kept as they were saved.
  x = move ? profile.GetInt(section, Key(prefix, "x"), 0) : 0;
  y = move ? profile.GetInt(section, Key(prefix, "y"), 0) : 0;
}

void DialogWindowPlace::Write(std::string_view section, std::string_view prefix) const {
  if (rect.IsEmpty()) return;
  platform::Profile& profile = platform::AppProfile();
  profile.WriteInt(section, Key(prefix, "x"), rect.left);
  profile.WriteInt(section, Key(prefix, "y"), rect.top);
  profile.WriteInt(section, Key(prefix, "cx"), rect.width());
  profile.WriteInt(section, Key(prefix, "cy"), rect.height());
}

void DialogWindowPlace::ReadPlacement(std::string_view section) {
  const platform::Profile& profile = platform::AppProfile();
  rect = {};
  const int left = profile.GetInt(section, "rcNormalPosition.left", 0);
  const int top = profile.GetInt(section, "rcNormalPosition.top", 0);
  const int right = profile.GetInt(section, "rcNormalPosition.right", 0);
  const int bottom = profile.GetInt(section, "rcNormalPosition.bottom", 0);
  // A missing key reads as 0 and so rejects the whole rectangle, as does one turned inside out.
  // 100, 50, 900, 650 opens at 100, 50 with a size of 800 by 600.
  move = left != 0 && top != 0 && right != 0 && bottom != 0 && right > left && bottom > top;
  width = move ? right - left : 0;
  height = move ? bottom - top : 0;
  x = move ? left : 0;
  y = move ? top : 0;
}

void DialogWindowPlace::WritePlacement(std::string_view section) const {
  if (rect.IsEmpty()) return;
  platform::Profile& profile = platform::AppProfile();
  profile.WriteInt(section, "flags", 0);
  profile.WriteInt(section, "showCmd", 1);  // shown normally
  // The minimised and maximised positions are not tracked, so constants fill their keys.
  for (const char* key : {"ptMinPosition.x", "ptMinPosition.y", "ptMaxPosition.x", "ptMaxPosition.y"})
    profile.WriteInt(section, key, -1);
  profile.WriteInt(section, "rcNormalPosition.left", rect.left);
  profile.WriteInt(section, "rcNormalPosition.top", rect.top);
  profile.WriteInt(section, "rcNormalPosition.right", rect.right);
  profile.WriteInt(section, "rcNormalPosition.bottom", rect.bottom);
}

}  // namespace render::library
