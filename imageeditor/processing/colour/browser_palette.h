// The thumbnail browser's 256 colours: every thumbnail is dithered to them
// and drawn with them, so one palette serves a whole folder. Black, white,
// red, green, blue, yellow, magenta and cyan come first, then greys, the
// 6 x 6 x 6 cube without its corners and a few half tones; the last entry
// repeats white, so 255 of the 256 colours are distinct.
#pragma once

#include <cstdint>

#include "imageeditor/dib.h"
#include "imageeditor/processing/colour/depth_conversion.h"

namespace imageeditor {

// Offset of the browser palette's inverse table in "QCD.DAT".
constexpr std::uint32_t kBrowserInverseOffset = 65536;

// The colours as red, green, blue.
const RgbColour* BrowserPaletteColours();
// The same as a colour table (blue, green, red, 0 per entry).
const ColourTable& BrowserPaletteTable();

}  // namespace imageeditor
