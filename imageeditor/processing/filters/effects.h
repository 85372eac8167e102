// Special effects: the bevel of buttonize (on whatever area the job chose)
// and the chisel around the selection (on the whole image).
#pragma once

#include "imageeditor/dib.h"
#include "imageeditor/dib_routines.h"
#include "imageeditor/processing/colour/engine_progress.h"

namespace imageeditor {

// A bevel of `edge_width` × `edge_height` pixels along the four sides in
// the background colour: mixed with the picture when `transparent_edge`,
// replacing it otherwise. On an 8-bit image the colour is the nearest
// palette entry and indices count as grey levels.
Status ButtonizeDIB(EngineProgress* progress, const HDIB& source, HDIB* result, int edge_width,
                    int edge_height, bool transparent_edge, RgbColour background);

// One growing step of an 8-bit mask: every value below 255 whose largest
// neighbour is above 0 becomes that neighbour less `step` (not below 0).
Status GrowMaskStep(HDIB* mask, int step);

// A lit bevel of `size` rings around the outside of the selection: the
// picture darkened or lightened by the light (transparent) or the
// background colour lit.
Status ChiselDIB(EngineProgress* progress, const HDIB& source, HDIB* result,
                 const HDIB& selection_mask, const DibRect& selection, int size,
                 RgbColour background, bool transparent);

}  // namespace imageeditor
