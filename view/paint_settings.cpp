/*
 * Turns the drawing's colours and the program's settings into the pens and brushes of a
 * ColorPenTable. The two setters take their colour from OutputColor, store it in one cell and
 * raise the table's generation; FillProgramRows writes the rows of the program's own colours
 * through FillRow instead.
 */
#include "view/paint_settings.h"

#include "document/output_color.h"

namespace view {

namespace {

constexpr ColorValue kDefaultColor = 0xFFFFFFFFu;  // -1: use the default grey

}  // namespace

ColorValue OutputColor(const PaintSettings& s, const DrawingColor* table, int table_size,
                       int index, bool printing, bool keep_color, int print_mode) {
  DrawingColor entry;
  // Without a table, or with an index outside it, the entry keeps the defaults of DrawingColor, so
  // a colour still comes back.
  if (table && index >= 0 && index < table_size) entry = table[index];
  ColorValue result;
  if (printing) {
    result = document::OutputColorOf(entry.print, print_mode);
  } else {
    result = entry.screen;
    // A drawing colour equal to the background stays visible.
    if (!keep_color && s.bDrawDiffColorBack == 1 &&
        (result & 0xFFFFFF) == (s.BackColor & 0xFFFFFF))
      result = s.CursorColor;
  }
  return MakePaletteColor(result);
}

void SetTablePen(ColorPenTable& pens, const PaintSettings& s, const DrawingColor* table,
                 int table_size, int index, int style, bool printing, bool keep_color,
                 int print_mode) {
  // An index or style outside the table is dropped, and the generation stays as it was.
  if (index < 0 || index >= kPenRowCount || style < 0 || style >= kPenStyleCount) return;
  pens.pens[index][style] = {
      true, style, 0,
      OutputColor(s, table, table_size, index, printing, keep_color, print_mode)};
  ++pens.generation;
}

void SetTableBrush(ColorPenTable& pens, const PaintSettings& s, const DrawingColor* table,
                   int table_size, int index, bool printing, bool keep_color, int print_mode) {
  if (index < 0 || index >= kPenRowCount) return;
  pens.brushes[index] = {
      true, OutputColor(s, table, table_size, index, printing, keep_color, print_mode)};
  ++pens.generation;
}

void FillProgramRows(ColorPenTable& table, const PaintSettings& s, ColorValue cursor_xor,
                     bool exact) {
  auto fill = [&](int row, ColorValue color) {
    ColorValue relative = MakePaletteColor(color);
    table.FillRow(row, relative, relative);
  };
  fill(kPenRowBack, s.BackColor);
  fill(kPenRowHighlight, s.HighlightColor);
  fill(kPenRowCursor, s.CursorColor);
  auto fill_grey = [&](int row, ColorValue color, ColorValue grey) {
    if (color != kDefaultColor) {
      fill(row, color);
      return;
    }
    // An unset colour takes the row's grey. With exact, the first value handed to FillRow is the
    // plain grey; the second is palette-relative either way.
    table.FillRow(row, exact ? grey : MakePaletteColor(grey), MakePaletteColor(grey));
  };
  fill_grey(kPenRowLock, s.LockColor, Rgb(128, 128, 128));
  fill_grey(kPenRowOverlay, s.OverlayColor, Rgb(192, 192, 192));
  fill(kPenRowControl, s.CtrlColor);
  fill(kPenRowCursorXor, cursor_xor);
}

}  // namespace view
