// The palette and ordered-dither tables for showing images on a 16- or
// 256-colour screen, and the 4-bit ordered dither for 16-colour screens.
// Screens of more than 8 bits need none of them: the palette is then empty.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "imageeditor/dib.h"
#include "imageeditor/processing/colour/depth_conversion.h"

namespace imageeditor {

class DisplayPalette {
 public:
  // Depth 4 or 8; anything above 8 counts as 24.
  void Init(int depth);
  void Free();

  int depth() const { return depth_; }
  // 256 cube entries (index = red level + 6 green + 36 blue, then black) at
  // depth 8, the 16 display colours (bit 0 blue, bit 1 green, bit 2 red) at
  // depth 4, none at 24.
  const std::vector<RgbColour>& palette() const { return palette_; }
  const ThresholdTable& thresholds() const { return thresholds_; }
  int level(std::uint8_t v) const { return level_[v]; }
  int rest(std::uint8_t v) const { return rest_[v]; }

  // Scratch rows for the view's rendering.
  std::vector<std::uint8_t>& scratch(int i) { return scratch_[static_cast<std::size_t>(i)]; }

 private:
  int depth_ = 0;
  std::vector<RgbColour> palette_;
  ThresholdTable thresholds_{};
  std::array<int, 256> level_{};
  std::array<int, 256> rest_{};
  std::array<std::vector<std::uint8_t>, 4> scratch_;
};

// A 4-, 8- or 24-bit image as a 4-bit one with the standard 16 colours, by
// the display's ordered dither; none for a 1-bit source or no memory.
HDIB DitherDIBTo16ColorDisplay(const HDIB& source, const DisplayPalette& display);

}  // namespace imageeditor
