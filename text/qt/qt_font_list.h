// Fills the text library's font list (text/font_list.h) from the fonts
// installed here. The program calls it at start-up and when the list must
// be rebuilt (a tool bar with a font list is created, the printer changed).
#pragma once

#include <vector>

#include "text/font_list.h"

namespace text {

// The scalable installed families, every Windows face of
// platform::WindowsFontSubstitutes() with an installed substitute, and the
// "@" form of each face that writes Japanese; no family twice.
std::vector<FontListEntry> InstalledFonts();

// SetFontList(InstalledFonts()); 0 (the list cannot fail to build here).
int BuildFontList();

}  // namespace text
