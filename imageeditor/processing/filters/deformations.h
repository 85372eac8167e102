// Deformations that move pixels: pinch and its kin, the perspectives, the
// parallelogram (skew), the sphere and the pentagon.
#pragma once

#include "imageeditor/dib.h"
#include "imageeditor/engine_progress.h"

namespace imageeditor {

// Slants the picture by the non-zero angle (degrees, held to -45..45; the
// horizontal one wins): a positive horizontal angle moves the top to the
// right, a positive vertical one raises the right side. The uncovered
// corners are the background: red `first`, green `second`, blue `third`
// (24 bits) or the index `first` (8 bits). 101 for both angles 0, another
// depth, or a side of 4 pixels or less.
Status SkewDIB(EngineProgress* progress, const HDIB& source, HDIB* result, int horizontal,
               int vertical, int first, int second, int third);

// Pinch, punch and the cylinders: every source column and row is resampled
// at a rate (per cent) that runs linearly from `horizontal` (`vertical`) at
// the edges to a centre value from a fixed table, so the whole source still
// maps onto a result of its own size. Above 100 the edges grow and the centre
// shrinks (pinch), below 100 the opposite (punch); 100 keeps that direction.
// Percentages are held to 1..200. 101 for another depth than 8 or 24 bits.
Status PinchDIB(EngineProgress* progress, const HDIB& source, HDIB* result, int horizontal,
                int vertical);

// Perspective of the source's size: side 0 narrows the left (top) edge to
// `percent` per cent less, side 1 the right (bottom) edge. 101 for a
// percentage outside 3..100, another side or another depth than 8 or 24.
// The uncovered places get the background as for the skew.
Status PerspectiveHorzDIB(EngineProgress* progress, const HDIB& source, HDIB* result, int side,
                          int percent, int first, int second, int third);
Status PerspectiveVertDIB(EngineProgress* progress, const HDIB& source, HDIB* result, int side,
                          int percent, int first, int second, int third);

// Wraps the picture onto a disc of the smaller side's diameter; the corners
// outside it are background. 101 for another depth or a side under 2.
Status SpherizeDIB(EngineProgress* progress, const HDIB& source, HDIB* result, int first,
                   int second, int third);

// Fits the picture into a regular pentagon standing on its base; the result
// is the pentagon's bounding box and the places outside it (and its top row)
// are background. 101 for another depth or a side of 4 pixels or less.
Status PentagonDIB(EngineProgress* progress, const HDIB& source, HDIB* result, int first,
                   int second, int third);

}  // namespace imageeditor
