// What a view draws besides the drawing's primitives: the grid (dots in
// plan, dots or dotted lines on the work plane in 3D with the plane's two
// axes), the paper frame or print range with the frame primitives, the
// point marks of the drawing origin and the grid origin, and the axis icon
// in the lower-left corner of 3D views.
//
// Each function draws on the canvases it is given and puts back the pen,
// brush and raster operation it found. Drawing in the background colour
// erases the same figure.
#pragma once

#include <cstdint>

#include "geometry/primitive_record.h"
#include "view/canvas.h"
#include "view/paint_settings.h"
#include "view/view_transform.h"

namespace document {
class COrvaneDoc;
}
namespace fileio {
struct DrawingSettings;
}

namespace view {

class PrimitivePainter;

// The ring colour the grid-origin command marks its point with.
inline constexpr ColorValue kGridOriginRingColor = 0x020000FFu;

// Pixel limits that keep a grid's work bounded.
inline constexpr double kMinGridStepPixels = 4.0;
inline constexpr double kMinGridCellSquarePixels = 16.0;
inline constexpr int kMaxGridSteps = 300;
inline constexpr int kGridArrowPixels = 15;
inline constexpr int kAxisIconPixels = 48;

// What a grid reads of the drawing and the settings.
struct GridSources {
  double unit_factor = 1.0;  // every spacing is multiplied by it
  Box3 extent{0, 0, 0, 0, 0, 0};  // the drawing's 3D box (min x, y, z, max x, y, z)
  bool draw_lines = false;   // "bGrid3DDrawLine": dotted lines instead of dots
  double ratio = 1.0;        // "Grid3DRatio": reach beyond the extent, per extent
};

// The unit factor and extents of a drawing with the grid settings.
GridSources MakeGridSources(const document::COrvaneDoc& doc, const PaintSettings& s);

// The grid of the view in `color`: the 2D dot grid in plan (kind 0), the
// work-plane grid in every other kind. Dots go on `window` and, when it is
// not null, on `backing` (the view's off-screen copy) too; the 3D grid's
// axes go on `window` only. A spacing that is not a finite positive number
// draws nothing.
void DrawGrid(Canvas& window, Canvas* backing, const ViewTransform& t, const GridSources& g,
              ColorValue color);
void DrawGrid2D(Canvas& window, Canvas* backing, const ViewTransform& t, double unit_factor,
                ColorValue color);
void DrawGrid3D(Canvas& window, Canvas* backing, const ViewTransform& t, const GridSources& g,
                ColorValue color);

// Two strokes of an arrow head of `length` world units at the view-frame
// point (x, y), pointing along the world direction (dx, dy, dz); nothing in
// perspective. Drawn with the pen in force.
void DrawAxisArrowHead(Canvas& c, const ViewTransform& t, double length, double x, double y,
                       double dx, double dy, double dz);

// Two rings and a diagonal cross around the world point; nothing when the
// point is outside the view.
void DrawPointMark(Canvas& c, const ViewTransform& t, double x, double y, double z,
                   ColorValue ring, ColorValue cross, int rop = 13 /* copy */);

// The X, Y and Z axes of the world in the lower-left corner, in 3D kinds
// other than perspective; the nearer half of each axis is red.
void DrawAxisIcon(Canvas& c, const ViewTransform& t, ColorValue cursor_color);

// The paper frame as the drawing keeps it.
struct PaperFrame {
  bool print_range_set = false;
  double range[4] = {0, 0, 0, 0};  // x1, y1, x2, y2
  const geometry::PrimitiveRecord* records = nullptr;  // ended by an end marker
  int record_count = 0;            // records readable from `records`
  ColorValue document_color = 0;   // the drawing's frame colour
  int line_style = 0;              // 0-4
  int line_width = 0;              // device pixels
};

// The paper frame of a drawing: its frame records (the sheet outline) with
// the frame colour, line style and width and the print range of its
// settings.
PaperFrame MakePaperFrame(const document::COrvaneDoc& doc, const fileio::DrawingSettings& s);

// The frame colour: the drawing's when "bUseDocWakuColor" is 1, else
// "WakuColor"; "BackColor" when erasing.
ColorValue PaperFrameColor(const PaintSettings& s, const PaperFrame& frame, bool erase);
// The print range's edges (when set) and the frame primitives; erasing
// draws the same figure in "BackColor".
void DrawPaperFrame(Canvas& c, PrimitivePainter& painter, const PaperFrame& frame, bool erase);

}  // namespace view
