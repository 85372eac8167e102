// Colours, palettes and the table of pen and brush descriptions that all
// drawing on screen, in print and in metafiles uses.
//
// Colour values are 32-bit: red in the low byte, then green, then blue; a
// palette-relative colour carries 2 in the top byte. The table holds
// descriptions only; the canvas that draws turns each into a real pen once
// and keeps it until the table is emptied.
#pragma once

#include <array>
#include <cstdint>

using ColorValue = std::uint32_t;

constexpr ColorValue Rgb(int red, int green, int blue) {
  return static_cast<ColorValue>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int RedOf(ColorValue color) { return color & 0xFF; }
constexpr int GreenOf(ColorValue color) { return (color >> 8) & 0xFF; }
constexpr int BlueOf(ColorValue color) { return (color >> 16) & 0xFF; }

// The same colour marked palette-relative (0x02 in the top byte).
constexpr ColorValue MakePaletteColor(ColorValue rgb) { return (rgb & 0xFFFFFF) | 0x02000000u; }
// The exclusive-or of two colours' red, green and blue, palette-relative.
constexpr ColorValue XorPaletteColor(ColorValue a, ColorValue b) {
  return MakePaletteColor((a ^ b) & 0xFFFFFF);
}

// One palette entry.
struct PaletteEntry {
  std::uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const PaletteEntry&) const = default;
};
constexpr int kPaletteSize = 232;
using Palette = std::array<PaletteEntry, kPaletteSize>;

// 216 entries of a 6x6x6 colour cube (levels 0, 51, ..., 255; entry
// 36 r + 6 g + b) followed by 16 greys (0, 17, ..., 255).
Palette MakeHalftonePalette();
// Entry i is the grey (i, i, i).
Palette MakeGreyPalette();

// Rows of the table.
enum ColorPenRow {
  kPenRowBack = 0,        // BackColor
  kPenRowFirstDrawing = 1,
  kPenRowLastDrawing = 252,
  kPenRowHighlight = 253,
  kPenRowCursor = 254,
  kPenRowLock = 255,
  kPenRowOverlay = 256,
  kPenRowControl = 257,
  kPenRowCursorXor = 258,
  kPenRowCount = 259,
};
// Pen slots 0-4 are the styles solid, dash, dot, dash-dot, dash-dot-dot;
// slot 5 is the null pen.
constexpr int kPenStyleCount = 6;
constexpr int kNullPenStyle = 5;

struct PenDescription {
  bool exists = false;
  int style = 0;   // 0-4 as above, 5 null
  int width = 0;
  ColorValue color = 0;
  bool operator==(const PenDescription&) const = default;
};

struct BrushDescription {
  bool exists = false;
  ColorValue color = 0;
  bool operator==(const BrushDescription&) const = default;
};

struct ColorPenTable {
  std::array<std::array<PenDescription, kPenStyleCount>, kPenRowCount> pens{};
  std::array<BrushDescription, kPenRowCount> brushes{};
  // Counts every change, so a canvas knows when its cached pens are stale.
  std::uint64_t generation = 0;

  void DeleteAll();  // every slot empty
  // Fills one whole row: the null pen, the five styled pens, the brush.
  void FillRow(int row, ColorValue pen_color, ColorValue brush_color);
};

// The program's one table and its two rubber-band pens.
ColorPenTable& TheColorPenTable();
struct RubberBandPens {
  PenDescription first, second;
};
RubberBandPens& TheRubberBandPens();
void DeleteColorPens();
void DeleteRubberBandPens();

// A drawing colour as the document keeps it: the colour on screen and the
// colour on paper.
struct DrawingColor {
  ColorValue screen = 0;
  ColorValue print = 0;
};
