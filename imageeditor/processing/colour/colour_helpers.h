// Small shared helpers of the image editor's colour handling: clamping
// dialog values, the custom colours kept in the
// settings, comparing palettes, and the colour a user sees at a point of a
// document (with its floating selection) for the colour picker.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "imageeditor/dib.h"
#include "imageeditor/dib_routines.h"
#include "platform/settings_store.h"

namespace imageeditor {

// The maximum comes first. True when the value was changed.
bool ClampShortToRange(std::int16_t& value, std::int16_t maximum, std::int16_t minimum);
bool ClampIntToRange(int& value, int maximum, int minimum);

// The 16 custom colours (0x00BBGGRR), kept as the 64-byte binary value
// "ColorRefs" of section "CustomColors". A stored value of another size is
// not read and the colours stay as they were.
using CustomColours = std::array<std::uint32_t, 16>;
void LoadCustomColors(const platform::Profile& profile, CustomColours& colours);
void SaveCustomColors(platform::Profile& profile, const CustomColours& colours);

// Equal when both are absent, or both present with the same entries.
bool ArePalettesEqual(const std::vector<RgbColour>* first, const std::vector<RgbColour>* second);

// What a document shows: its image and, when a selection floats, the
// floating image placed in the selection rectangle through the mask.
struct DocumentPixels {
  const HDIB* image = nullptr;
  bool floating = false;
  DibRect selection;
  const HDIB* floating_image = nullptr;
  const HDIB* mask = nullptr;
  bool grey = false;  // a grey-scale document blends like a 24-bit one
};

// The visible colour at an image point (0x00BBGGRR) and its palette index
// (-1 for a direct colour or a blend).
std::uint32_t GetDocumentPixelColor(int x, int y, const DocumentPixels& document, int* index);

// Where the colour picker stores what it picks, and how the palette bar is
// told to redraw its swatches (bit 1 current colours, bit 2 the picker area).
struct ColourPickTarget {
  RgbColour* foreground = nullptr;
  RgbColour* background = nullptr;
  std::function<void(int flags)> invalidate_swatches;
};
void PickColorAtPoint(int x, int y, const DocumentPixels& document, bool background,
                      const ColourPickTarget& target);

}  // namespace imageeditor
