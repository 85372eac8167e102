// Special effects that work on whatever area the job chose: the bevel of
// buttonize.
#pragma once

#include "imageeditor/dib.h"
#include "imageeditor/processing/colour/engine_progress.h"

namespace imageeditor {

// A bevel of `edge_width` × `edge_height` pixels along the four sides in
// the background colour: mixed with the picture when `transparent_edge`,
// replacing it otherwise. On an 8-bit image the colour is the nearest
// palette entry and indices count as grey levels.
Status ButtonizeDIB(EngineProgress* progress, const HDIB& source, HDIB* result, int edge_width,
                    int edge_height, bool transparent_edge, RgbColour background);

}  // namespace imageeditor
