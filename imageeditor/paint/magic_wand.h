// The magic wand: the area of pixels 4-connected to a seed pixel that match
// its colour within a tolerance, as an 8-bit mask (255 selected, 0 not).
// The flood fill grows its area with the same region builder.
#pragma once

#include "imageeditor/dib.h"
#include "imageeditor/dib_routines.h"
#include "imageeditor/engine_status.h"

namespace imageeditor {
class CQRXDoc;
}

namespace imageeditor::paint {

// A mask of the image's size. Every pixel is compared with the seed pixel:
// equal bits at 1 bit (no tolerance), the colour-table entries at 4 and 8
// bits, the colours at 24 bits; `match_type` is a mode of
// IsColorOutsideTolerance. The pending segments have no fixed limit, so the
// whole region is found however ragged it is. 101 without an out mask, an
// image, or a seed inside it; 102 when memory runs out.
Status BuildColorMatchRegion(int seed_x, int seed_y, const HDIB& image, HDIB* mask,
                             int match_type, int tolerance);

// The wand's click: the region of the document's image (not its floating
// selection) with "MagicWand" "MatchType" and "Tolerance", smoothed by
// `smoothing` (SmoothMask) when above 0, cropped to the bounds of its
// non-zero pixels. Returns those bounds, the cropped mask in `mask`; an
// empty rectangle after a reported failure.
DibRect MagicWandSelect(int seed_x, int seed_y, HDIB* mask, CQRXDoc& doc, int smoothing);

}  // namespace imageeditor::paint
