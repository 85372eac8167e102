/*
 * Builds the fixed 256-colour palette once and offers it in two layouts from the same source.
 * MakeColours fixes the entry numbers by the order of its add calls, and BrowserPaletteTable
 * rearranges that list, so an index means the same colour in both.
 */
#include "imageeditor/processing/colour/browser_palette.h"

#include <array>

namespace imageeditor {

namespace {

std::array<RgbColour, 256> MakeColours() {
  std::array<RgbColour, 256> colours{};
  std::size_t n = 0;
  // No bounds check here: the calls below must total 256 at most. They come to 8 + 24 + 208 + 15 +
  // 1, which fills the array exactly.
  auto add = [&](int r, int g, int b) {
    colours[n++] = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                    static_cast<std::uint8_t>(b)};
  };
  add(0, 0, 0);
  add(255, 255, 255);
  add(255, 0, 0);
  add(0, 255, 0);
  add(0, 0, 255);
  add(255, 255, 0);
  add(255, 0, 255);
  add(0, 255, 255);
  // Multiples of 51 are left out because the cube supplies those greys; these take entries 8 to
  // 31.
  for (int grey : {16, 24, 32, 40, 56, 64, 72, 80, 96, 104, 112, 128, 136, 144, 152, 168, 176,
                   184, 200, 208, 216, 232, 240, 248})
    add(grey, grey, grey);
  // The cube's corners are the eight colours above already.
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) {
        // Skipping the 8 corners leaves 216 - 8 = 208 colours, entries 32 to 239, starting with
        // (0, 0, 51).
        const bool corner = (r == 0 || r == 5) && (g == 0 || g == 5) && (b == 0 || b == 5);
        if (!corner) add(r * 51, g * 51, b * 51);
      }
  for (const auto& c : {RgbColour{128, 0, 0}, RgbColour{0, 128, 0}, RgbColour{0, 0, 128},
                        RgbColour{128, 128, 0}, RgbColour{128, 0, 128}, RgbColour{0, 128, 128},
                        RgbColour{192, 192, 192}, RgbColour{255, 128, 0}, RgbColour{255, 0, 128},
                        RgbColour{128, 255, 0}, RgbColour{0, 255, 128}, RgbColour{128, 0, 255},
                        RgbColour{0, 128, 255}, RgbColour{255, 128, 128},
                        RgbColour{128, 128, 255}})
    add(c.red, c.green, c.blue);
  add(255, 255, 255);
  return colours;
}

}  // namespace

// Built on the first call; the pointer stays valid until the program's static objects are
// destroyed.
const RgbColour* BrowserPaletteColours() {
  static const std::array<RgbColour, 256> colours = MakeColours();
  return colours.data();
}

const ColourTable& BrowserPaletteTable() {
  static const ColourTable table = [] {
    // Zeroed at the start, so the fourth byte of each entry stays 0.
    ColourTable t{};
    const RgbColour* colours = BrowserPaletteColours();
    for (std::size_t i = 0; i < 256; ++i) {
      t[4 * i] = colours[i].blue;
      t[4 * i + 1] = colours[i].green;
      t[4 * i + 2] = colours[i].red;
    }
    return t;
  }();
  return table;
}

}  // namespace imageeditor
