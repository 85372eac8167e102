// Drawing an image document into a view: the image scaled by whole zoom
// steps without smoothing, tinted outside the mask channel when the view
// looks through it, the floating selection composited through its mask, the
// pixel grid at high zoom and the background around the image. Everything
// goes through small tiles of 100 x 100 client pixels, so the cost follows
// the repainted area, not the image's size; on 256- and 16-colour displays
// true-colour tiles are dithered to the display palette, the pattern fixed
// to the image while it scrolls.
//
// The output is a caller's 32-bit buffer (0xFFRRGGBB per pixel).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "imageeditor/dib.h"
#include "imageeditor/view/view_geometry.h"

namespace imageeditor {

class DisplayPalette;

// A caller's buffer; pixel (0, 0) shows client point (origin_x, origin_y).
struct PixelBuffer {
  std::uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  int stride = 0;  // pixels per row
  int origin_x = 0, origin_y = 0;
  std::uint32_t* At(int client_x, int client_y) {
    return pixels + static_cast<std::ptrdiff_t>(client_y - origin_y) * stride +
           (client_x - origin_x);
  }
  DibRect ClientRect() const { return {origin_x, origin_y, origin_x + width, origin_y + height}; }
};

// The staging tiles, made once and reused by every drawing call.
struct RenderScratch {
  HDIB main_tile, floating_tile, mask_tile;
  std::vector<std::uint32_t> columns;
  RenderScratch();
};

struct DrawRequest {
  bool mask_view = false;
  bool floating = false;
  bool grey = false;
  bool fill_with_brush = false;
  bool fill_black = false;
  bool without_scroll = false;
  bool no_clipping = false;
  int mask_view_type = 0;  // "General", "MaskViewType": 0 black, else red
  DibRect paint;           // client area to paint
  DibRect drawn;           // out: union of the tiles drawn
  DibRect selection;       // image coordinates
  const HDIB* image = nullptr;
  const HDIB* mask = nullptr;  // for the mask view
  const HDIB* selection_mask = nullptr;
  const HDIB* floating_image = nullptr;
  // The background brush: an 8 x 8 pattern locked to the scroll position.
  std::array<std::uint32_t, 64> background{};
  // 8 or 4 for dithered output; anything else draws the tile's colours.
  const DisplayPalette* display = nullptr;
};

// Nearest-neighbour scaling of the image rectangle into a tile: 24-bit
// images, and 1-, 4- and 8-bit ones. Status 101 for a missing source, a
// source of the other kind or an empty result; the tile is then unchanged.
Status ScaleDIBRect24(const HDIB& source, HDIB* tile, int left, int top, int right, int bottom,
                      int step);
Status ScaleDIBRectIndexed(const HDIB& source, HDIB* tile, int left, int top, int right,
                           int bottom, int step);

// The mask view's overlay of a tile by its scaled mask; a, b, c are red,
// green, blue (or a colour index in a, for palette tiles), d the strength.
// 101 when the sizes differ or the mask is not 8 bits.
Status ApplyMaskOverlay(HDIB& tile, const HDIB& mask_tile, int a, int b, int c, int d, bool grey);

// Ordered dithering of a tile onto a 256-colour (cube) or 16-colour display;
// (content_x, content_y) is the tile's corner in zoomed image pixels, which
// sets the phase of the 16 x 16 threshold matrix.
void DitherTo8(PixelBuffer& out, const DibRect& clip, int x, int y, int content_x, int content_y,
               const HDIB& tile, const DisplayPalette& display);
void DitherTo4(PixelBuffer& out, const DibRect& clip, int x, int y, int content_x, int content_y,
               const HDIB& tile, const DisplayPalette& display);

// Large true-colour paints share their rows with helper threads
// (paint_bands.h); the call returns once every row is written.
void DrawImage(DrawRequest& request, const ViewGeometry& geometry, PixelBuffer& out,
               RenderScratch& scratch);

// True-colour drawing uses the widest vector instructions of the processor it
// runs on; tests limit it to each narrower set in turn (kBaseline: those every
// x86-64 processor has; kWide: up to 256-bit vectors) and check them all.
enum class RenderInstructions { kBaseline, kWide, kWidest };
void DrawWithInstructions(RenderInstructions limit);

// The pixel grid of steps above 9: lines inverting the pixels on every cell
// boundary of the drawn rectangle, within `clip`.
void DrawPixelGrid(PixelBuffer& out, const DibRect& drawn, int step, const DibRect& clip);

}  // namespace imageeditor
