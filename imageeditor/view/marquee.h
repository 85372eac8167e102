// The selection's moving striped outline (the marquee) and the monochrome
// pictures the selection drags use: the outline of a mask as it looks at a
// zoom step within the visible part, the mask itself at a zoom step, the
// striped pattern and the state of the program-wide marquee timer.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "imageeditor/dib.h"
#include "imageeditor/view/render.h"
#include "imageeditor/view/view_geometry.h"

namespace imageeditor {

// One byte per pixel, 0 or 1, rows from the top.
struct MonoBitmap {
  int width = 0, height = 0;
  std::vector<std::uint8_t> bits;
  bool valid() const { return width > 0 && height > 0; }
  bool at(int x, int y) const {
    return bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(x)] != 0;
  }
  void set(int x, int y, bool on) {
    bits[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
         static_cast<std::size_t>(x)] = on ? 1 : 0;
  }
};

// The outline of the mask (placed at the selection rectangle `selection`)
// within the visible image rectangle `visible`, `width` x `height` output
// pixels at the zoom step; with `invert` every bit flipped (the marquee
// paints where the bitmap is 0). 102 when the bitmap cannot be made, 101
// for a mask that is not an 8-bit image.
Status BuildMarqueeBitmap(const HDIB& mask, MonoBitmap* out, const DibRect& visible,
                          const DibRect& selection, int width, int height, int step, bool invert);

// The mask at the zoom step: a pixel set where its mask pixel (or any pixel
// of its n x n block when reducing) is non-zero.
Status BuildMaskBitmap(const HDIB& mask, MonoBitmap* out, int step);

// The 8 x 8 diagonal stripes, rows from the top, the left pixel in the high
// bit; 0 bits are painted white, 1 bits black.
extern const std::uint8_t kMarqueePattern[8];
// The pattern's colour at client (x, y) with the brush origin at (phase, 0).
std::uint32_t MarqueePatternColour(int x, int y, int phase);

// The program-wide marquee: the outline bitmap, the image rectangle it was
// built for, the phase of the stripes and the next band of a pass.
struct MarqueeState {
  MonoBitmap outline;
  bool valid = false;
  DibRect built_for;
  int phase = 0;     // 0-7, one step per complete pass
  int next_row = 0;  // the band a pass resumes at
};

// One tick for the active view: V, the visible part of the selection in
// client coordinates, is returned (empty: nothing to draw); the outline is
// rebuilt when the document marked it stale (the flag is cleared), when the
// visible image rectangle changed or when there is none.
DibRect MarqueeTick(MarqueeState& state, const ViewGeometry& geometry, const DibRect& selection,
                    const HDIB& mask, bool* stale);

// Paints the outline into `out` at V in bands of 32 rows from the state's
// next band; after each band `events_waiting` may stop the pass, which the
// next tick resumes. When the pass ends the phase moves on. True then.
bool PaintMarquee(MarqueeState& state, PixelBuffer& out, const DibRect& v,
                  const std::function<bool()>& events_waiting);

}  // namespace imageeditor
