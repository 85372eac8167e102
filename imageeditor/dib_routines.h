// The routines selections, tools, floating selections and the text tool
// rest on: copying a rectangle out of an image, pasting, mask arithmetic,
// filling and compositing through a mask, filling a rectangle, replacing a
// colour, the bounds of a mask and the four-fold reduction of a mask.
//
// A mask is an 8-bit image with a 256-entry grey table: 255 selected, 0 not.
// Coordinates count from the top-left pixel; rectangles exclude their right
// and bottom edges. On failure no output is produced and inputs stay as they
// were.
#pragma once

#include <cstdint>

#include "imageeditor/dib.h"

namespace imageeditor {

struct DibRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const DibRect&) const = default;
};

// The pixels x..x+width-1 of rows y..y+height-1 as a new image with the
// source's header fields and whole colour table. 101 for a zero size or a
// rectangle that does not lie inside the source.
Status CopyDIBArea(const HDIB& source, HDIB* out, int x, int y, int width, int height);
Status CopyDIBRect(const HDIB& source, HDIB* out, int left, int top, int right, int bottom);

// Copies the part of `source` that overlaps `destination` when source pixel
// (0, 0) lands on (x, y). Both must have the same depth (else 101).
Status PasteDIBAt(HDIB& destination, const HDIB& source, int x, int y);

// b = a x b / 255 per pixel; both 8-bit masks of the same size.
Status MultiplyMask(const HDIB& a, HDIB& b);

// Paints the colour into `image` through `mask` placed at (x, y).
Status FillDIBThroughMask(HDIB& image, const HDIB& mask, std::uint8_t red, std::uint8_t green,
                          std::uint8_t blue, int x, int y, bool invert);

// Composites `source` into `destination` through `mask` at (x, y): either the
// mask has the source's size and both are placed at (x, y), or the source has
// the destination's size and the mask selects from it in place.
Status BlendDIBWithMask(HDIB& destination, const HDIB& source, const HDIB& mask, int x, int y,
                        bool invert);
// The same composite made into a new image `*out`, leaving `base` as it
// was: as a copy of `base` blended in place, in one pass.
Status BlendDIBWithMaskInto(const HDIB& base, const HDIB& source, const HDIB& mask, int x, int y,
                            bool invert, HDIB* out);

// Fills a rectangle with a colour: in a copy of `source` when one is given,
// else in `*in_out`. 101 for an empty rectangle or one not inside the image.
Status FillDIBRect(const HDIB* source, HDIB* in_out, const DibRect& rect, std::uint8_t red,
                   std::uint8_t green, std::uint8_t blue);

// Replaces the colours within `tolerance` of `old_colour` (0x00BBGGRR) by
// `new_colour`, over the mask placed at (x, y) (pixels of 128 or more) or the
// whole image. Mode as IsColorOutsideTolerance.
Status ReplaceDIBColor(const HDIB* source, HDIB* in_out, const HDIB* mask, int x, int y,
                       std::uint32_t old_colour, std::uint32_t new_colour, int tolerance,
                       int mode);

// The bounds of the non-zero pixels; 0, 0, 0, 0 for an empty mask.
Status GetMaskBoundingRect(const HDIB& mask, DibRect* rect);

// Softens an 8-bit mask (or grey plane) by amount / 2 passes, at least one,
// of 3 x 3 averaging: each value becomes the truncated mean of its nine
// neighbours, a neighbour beyond the edge being the nearest edge pixel.
// 101 for a missing mask or another depth; the mask is unchanged then.
Status SmoothMask(HDIB* mask, int amount);

// A mask a quarter the size, each pixel the weighted mean of its 4 x 4 block.
Status ReduceMaskByFour(const HDIB& mask, HDIB* out);

}  // namespace imageeditor
