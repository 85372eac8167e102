// The choosers the preference pages open: the folder picker and the colour
// dialog. The program with a screen installs its own; without one nothing
// is chosen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "imageeditor/processing/colour/colour_helpers.h"

namespace imageeditor {

class SettingsChoosers {
 public:
  virtual ~SettingsChoosers() = default;
  // A folder, starting in `start` (the home folder when that is no
  // folder); nothing on Cancel.
  virtual std::optional<std::string> PickFolder(const std::string& start, const std::string& title) {
    return std::nullopt;
  }
  // A colour (0x00BBGGRR) with the 16 custom colours shown and kept.
  virtual std::optional<std::uint32_t> PickColour(std::uint32_t start, CustomColours& custom) {
    return std::nullopt;
  }
};

void SetSettingsChoosers(SettingsChoosers* choosers);  // null: none
SettingsChoosers& CurrentSettingsChoosers();

}  // namespace imageeditor
