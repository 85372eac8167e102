// The colour bar's model: where the foreground and background swatches, the
// swap corner and the spectrum lie, the spectrum's colours, what a click
// does, and the texts of the panel showing the colour under the cursor.
#pragma once

#include <optional>
#include <string>

#include "imageeditor/dib.h"
#include "imageeditor/dib_routines.h"
#include "imageeditor/view/view_geometry.h"

namespace imageeditor {

struct DrawColours;

struct ColourBarLayout {
  DibRect spectrum;    // the spectrum control shrunk by 2
  DibRect swatches;    // the swatch control shrunk by 4 (R)
  DibRect foreground;  // F: covers part of the background swatch
  DibRect background;  // G
  DibRect swap;        // S: the lower left corner neither swatch covers
  bool thick_arrow = false;
};

// The layout from the two controls' rectangles in the bar's pixels.
ColourBarLayout LayOutColourBar(const DibRect& spectrum_control, const DibRect& swatch_control);

enum class ColourBarPart { kNone, kSpectrum, kForeground, kBackground, kSwap };
// What lies under a point: the spectrum, then F before G (F covers G).
ColourBarPart ColourBarPartAt(const ColourBarLayout& layout, ViewPoint p);

// The spectrum of width x height: hue down the rows (0 at the top, nearly
// 240 at the bottom), lightness across the columns, most saturated in the
// middle; the left column black and the right column white.
Status BuildColourSpectrum(int width, int height, HDIB* out);
// The spectrum's colour at a bar point; none off the spectrum.
std::optional<RgbColour> SpectrumColourAt(const HDIB& spectrum, const ColourBarLayout& layout,
                                          ViewPoint p);

// The colour panel: component labels ("R" "G" "B" or "H" "S" "L"), the
// index label, the values ("%i", or "%X" in hexadecimal display mode; "--"
// when nothing is shown; the index only when there is one).
struct ColourPanelTexts {
  std::string labels[3];
  std::string index_label;
  std::string values[3];
  std::string index;
};
ColourPanelTexts ColourPanelFor(std::optional<RgbColour> colour, int index, int colour_mode,
                                int display_mode);

// The colour the panel shows (ShowColorUnderCursor): false when nothing
// changed, so the panel need not be drawn again.
class ShownColour {
 public:
  bool Show(RgbColour colour, int index);
  bool Clear();
  bool shown() const { return shown_; }
  std::optional<RgbColour> colour() const;
  int index() const { return index_; }

 private:
  bool shown_ = false;
  int red_ = 0, green_ = 0, blue_ = 0, index_ = -1;
};

// The swap corner's click.
void SwapDrawColours(DrawColours& colours);

}  // namespace imageeditor
