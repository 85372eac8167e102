// Where a property or library dialog stood and how large it was, kept in
// the dialog's settings section under "x", "y", "cx", "cy" (with a prefix
// such as "Set" where one section serves several openers). The window side
// keeps `rect` current while the window is shown; the dialog reads the keys
// when its window is created and writes them when it is destroyed.
#pragma once

#include <string>
#include <string_view>

#include "ui/canvas.h"

namespace render::library {

struct DialogWindowPlace {
  // The screen rectangle of the shown window; empty while none was shown.
  ui::Rect rect;
  // Read from the settings: the size to open with (0: the laid-out size)
  // and, when `move` is set, the place (otherwise the window opens at the
  // cursor).
  int width = 0, height = 0;
  int x = 0, y = 0;
  bool move = false;

  // Reads prefix + "cx", "cy" (and "x", "y" when `move_to_saved`); the
  // shown rectangle is forgotten.
  void Read(std::string_view section, std::string_view prefix = {}, bool move_to_saved = false);
  // Writes prefix + "x", "y", "cx", "cy" from the shown rectangle; nothing
  // when no window was shown, so a headless run keeps the saved place.
  void Write(std::string_view section, std::string_view prefix = {}) const;

  // The table editors keep the window placement under ten keys: "flags",
  // "showCmd", "ptMinPosition.x" and ".y", "ptMaxPosition.x" and ".y" and
  // "rcNormalPosition.left", ".top", ".right" and ".bottom". The window goes
  // back to the normal rectangle only when its four values are all nonzero.
  void ReadPlacement(std::string_view section);
  void WritePlacement(std::string_view section) const;
};

}  // namespace render::library
