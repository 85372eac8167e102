/*
 * Clamps values, stores custom colours, compares palettes and reads the colour shown at a document
 * point. PickColorAtPoint relies on GetDocumentPixelColor for its colour. That function reads the
 * base image first, then lets a floating selection blend with it or replace it.
 */
#include "imageeditor/processing/colour/colour_helpers.h"

#include <cstring>

#include "imageeditor/formats/dib_ops.h"

namespace imageeditor {

namespace {

template <typename T>
bool ClampToRange(T& value, T maximum, T minimum) {
  if (value > maximum) {
    value = maximum;
    return true;
  }
  if (value < minimum) {
    value = minimum;
    return true;
  }
  return false;
}

constexpr const char* kCustomColoursSection = "CustomColors";
constexpr const char* kColourRefsEntry = "ColorRefs";

}  // namespace

bool ClampShortToRange(std::int16_t& value, std::int16_t maximum, std::int16_t minimum) {
  return ClampToRange(value, maximum, minimum);
}

bool ClampIntToRange(int& value, int maximum, int minimum) {
  return ClampToRange(value, maximum, minimum);
}

void LoadCustomColors(const platform::Profile& profile, CustomColours& colours) {
  const auto bytes = profile.GetBinary(kCustomColoursSection, kColourRefsEntry);
  if (!bytes || bytes->size() != 64) return;
  // Stored little-endian, so the settings bytes do not depend on the machine's byte order.
  for (std::size_t i = 0; i < 16; ++i) colours[i] = ReadLe32(bytes->data() + 4 * i);
}

void SaveCustomColors(platform::Profile& profile, const CustomColours& colours) {
  std::vector<std::uint8_t> bytes(64);
  for (std::size_t i = 0; i < 16; ++i) WriteLe32(bytes.data() + 4 * i, colours[i]);
  profile.WriteBinary(kCustomColoursSection, kColourRefsEntry, bytes);
}

bool ArePalettesEqual(const std::vector<RgbColour>* first, const std::vector<RgbColour>* second) {
  if (!first || !second) return !first && !second;
  return *first == *second;
}

std::uint32_t GetDocumentPixelColor(int x, int y, const DocumentPixels& document, int* index) {
  int base_index = -1;
  if (!document.image || x < 0 || y < 0) {
    if (index) *index = -1;
    return 0;
  }
  const std::uint32_t base = GetDIBPixelColor(static_cast<std::uint32_t>(x),
                                              static_cast<std::uint32_t>(y), *document.image,
                                              &base_index);
  // Set before the selection is looked at, so that the early returns below already have the right
  // index.
  if (index) *index = base_index;
  const DibRect& r = document.selection;
  // The right and bottom edges are exclusive, and an empty rectangle, like a missing floating
  // image or mask, leaves the base colour.
  if (!document.floating || !document.floating_image || !document.mask || r.left >= r.right ||
      r.top >= r.bottom || x < r.left || x >= r.right || y < r.top || y >= r.bottom)
    return base;
  const auto fx = static_cast<std::uint32_t>(x - r.left), fy = static_cast<std::uint32_t>(y - r.top);
  int floating_index = -1;
  const std::uint32_t floating = GetDIBPixelColor(fx, fy, *document.floating_image, &floating_index);
  const int mask = static_cast<int>(GetDIBPixelColor(fx, fy, *document.mask) & 0xFF);
  const DibLayout layout = LayoutOf(*document.image);
  if (layout.bits == 24 || document.grey) {
    std::uint32_t colour = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      const int f = static_cast<int>(floating >> shift & 0xFF), b = static_cast<int>(base >> shift & 0xFF);
      // The mask byte weighs the two colours, rounding down: floating 200 over base 100 with mask
      // 128 gives (25600 + 12700) / 255 = 150. Masks 0 and 255 give exactly one of the two.
      colour |= static_cast<std::uint32_t>((f * mask + b * (255 - mask)) / 255) << shift;
    }
    if (index) *index = -1;
    return colour;
  }
  // Palette indices cannot be blended, so a non-zero mask value, even 1, shows the floating pixel
  // whole.
  if (mask == 0) return base;
  if (index) *index = floating_index;
  return floating;
}

void PickColorAtPoint(int x, int y, const DocumentPixels& document, bool background,
                      const ColourPickTarget& target) {
  // A point left of or above the image comes back as 0, so black is stored for it.
  const std::uint32_t c = GetDocumentPixelColor(x, y, document, nullptr);
  RgbColour* place = background ? target.background : target.foreground;
  if (place)
    *place = {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
              static_cast<std::uint8_t>(c >> 16)};
  // Called even when the chosen place is null and nothing was stored.
  if (target.invalidate_swatches) target.invalidate_swatches(1);
}

}  // namespace imageeditor
