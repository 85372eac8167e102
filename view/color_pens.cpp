/*
 * The table and the two rubber-band pens are each a single object shared by the whole program,
 * created on the first call of its accessor. Both methods of the table raise its generation, so a
 * canvas can notice that its cached pens are stale.
 */
#include "view/color_pens.h"

Palette MakeHalftonePalette() {
  Palette palette{};
  // With 5 steps, k = 1 gives 256 / 5 = 51, while k = 5 gives 256, which the clamp brings to 255
  // before it could wrap to 0 in a byte.
  auto level = [](int k, int steps) {
    int value = 256 * k / steps;
    return static_cast<std::uint8_t>(value > 255 ? 255 : value);
  };
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        palette[36 * r + 6 * g + b] = {level(r, 5), level(g, 5), level(b, 5)};
  for (int k = 0; k < 16; ++k) {
    std::uint8_t grey = level(k, 15);
    palette[216 + k] = {grey, grey, grey};
  }
  return palette;
}

Palette MakeGreyPalette() {
  Palette palette{};
  for (int i = 0; i < kPaletteSize; ++i) {
    auto grey = static_cast<std::uint8_t>(i);
    palette[i] = {grey, grey, grey};
  }
  return palette;
}

void ColorPenTable::DeleteAll() {
  for (auto& row : pens) row.fill(PenDescription{});
  brushes.fill(BrushDescription{});
  ++generation;
}

// The row indexes both arrays directly, so it must lie from 0 to kPenRowCount - 1.
void ColorPenTable::FillRow(int row, ColorValue pen_color, ColorValue brush_color) {
  pens[row][kNullPenStyle] = {true, kNullPenStyle, 0, pen_color};
  for (int style = 0; style < kNullPenStyle; ++style) pens[row][style] = {true, style, 0, pen_color};
  brushes[row] = {true, brush_color};
  ++generation;
}

ColorPenTable& TheColorPenTable() {
  static ColorPenTable table;
  return table;
}

RubberBandPens& TheRubberBandPens() {
  static RubberBandPens pens;
  return pens;
}

void DeleteColorPens() { TheColorPenTable().DeleteAll(); }

void DeleteRubberBandPens() { TheRubberBandPens() = RubberBandPens{}; }
