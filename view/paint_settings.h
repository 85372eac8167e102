// The program's settings the view paints with: colours, fills, line work,
// text and mark options and the 2D/3D kinds shown. Each is the value of the
// settings key of its name with the default a fresh program gives it (the
// program keeps them among its own settings and loads and saves them).
//
// A painter reads them through the value it was given; a paint pass copies
// the value at its start and hands the copy to the threads that paint its
// bands, so a setting changed while a pass runs reaches the next pass only
// and no worker thread reads the program's settings.
#pragma once

#include <cstdint>

#include "view/color_pens.h"

namespace document {
class LinkedFileCaches;
}

namespace view {

struct PaintSettings {
  // --- Colours (BackColor is set from the system when the program starts)
  ColorValue BackColor = MakePaletteColor(Rgb(255, 255, 255));
  ColorValue HighlightColor = MakePaletteColor(Rgb(0, 0, 0));
  ColorValue CtrlColor = MakePaletteColor(Rgb(255, 0, 0));
  ColorValue CursorColor = MakePaletteColor(Rgb(0, 0, 0));
  ColorValue LockColor = MakePaletteColor(Rgb(128, 128, 128));
  ColorValue OverlayColor = MakePaletteColor(Rgb(192, 192, 192));
  ColorValue WakuColor = Rgb(128, 128, 128);
  // --- Integers, default 0
  int HighLight = 0, DrawCtrlBoxAll = 0, bSplineMasterDraw = 0, DrawTextVelFont = 0,
      BlockRect = 0, ArcLine = 0, bTextVelPr = 0, bCopyByPrint = 0, bUseDocWakuColor = 0,
      bPrintNoWhite = 0, bPrintNoWidth0 = 0, bPrintPoint = 0, bDrawOR = 0, bPaintOR = 0,
      bDrawPrintLineType = 0, bDrawPrintLineColor = 0, bDrawPrintLineWidth = 0,
      bDrawLayerOrder = 0, bExtCreatePen = 0, bDrawText1Line = 0, bGrid3DDrawLine = 0,
      bPolyBoxPr = 0, bSymbolRect = 0, bTextHeightFit = 0;
  // --- Integers, default 1
  int EnableFontWidth = 1, bFillPoly = 1, PolylineBoxDraw = 1, bFillPolyPr = 1,
      bFontWidthPr = 1, bArcLinePr = 1, nPrintPointType = 1, bDrawDiffColorBack = 1,
      bPrintNoWidth0Attrib = 1, bFontUseWidth = 1, bPointSizeFix = 1, bLTypeFit = 1,
      bLTypeExtend = 1;
  // --- Other integers
  int nESCCheck = 1000, CtrlBoxSize = 3, PolylineBoxSize = 2, PointDrawLength = 4,
      nExtCreatePenEndCap = 256, nExtCreatePenLineJoin = 8192;
  // --- Doubles
  double FontHeightX = 5.0, PrintPointSize = 2.0, Grid3DRatio = 1.0;
  // --- 3D: the 2D and 3D kinds' editability and visibility in use
  int Mode3D = 0, nEdit2D = 1, nEdit3D = 1, nView2D = 1, nView3D = 1;
};

// What a paint asks of the program around it: the settings value, the rows
// of the colour table that hold the program's own colours, and the caches of
// the drawings that symbols and overlays refer to.
class PaintHost {
 public:
  virtual ~PaintHost() = default;
  // The settings as they stand; a painter keeps a reference, a pass a copy.
  virtual const PaintSettings& paint_settings() const = 0;
  // Fills the table rows of the background, highlight, cursor, lock,
  // overlay and control colours; exact keeps the colours as they are
  // (print), else they are palette-relative (screen).
  virtual void FillProgramPens(bool exact) = 0;
  // Null when the program keeps none.
  virtual document::LinkedFileCaches* referenced_drawings() = 0;
};

// The colour a drawing colour is drawn in (the colour table's pens and
// brushes): its print colour in the print colour mode (0 black, 1 grey,
// 2 colour) when printing, else its screen colour, which with
// "bDrawDiffColorBack" turns to the cursor colour where it equals the
// background (unless keep_color); palette-relative.
ColorValue OutputColor(const PaintSettings& s, const DrawingColor* table, int table_size,
                       int index, bool printing, bool keep_color, int print_mode);
// Sets one pen (style 0-5) or the brush of a table row to the output colour.
void SetTablePen(ColorPenTable& pens, const PaintSettings& s, const DrawingColor* table,
                 int table_size, int index, int style, bool printing, bool keep_color,
                 int print_mode);
void SetTableBrush(ColorPenTable& pens, const PaintSettings& s, const DrawingColor* table,
                   int table_size, int index, bool printing, bool keep_color, int print_mode);
// The rows of the program's own colours, as PaintHost::FillProgramPens
// describes them; cursor_xor fills the row of the exclusive-or cursor.
void FillProgramRows(ColorPenTable& pens, const PaintSettings& s, ColorValue cursor_xor,
                     bool exact);

}  // namespace view
