// Special effects: the bevel of buttonize and the wax relief (on whatever
// area the job chose); the drop shadow, seamless tile, cutout and chisel
// (on the whole image, shaped by the selection).
#pragma once

#include <functional>
#include <string>

#include "imageeditor/dib.h"
#include "imageeditor/dib_routines.h"
#include "imageeditor/engine_progress.h"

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

// A shadow of the selection's shape, `blur` pixels soft, moved by the
// offsets and laid under the selection in `colour` at `opacity` (0-255).
// The parts pushed outside the image are dropped. Offsets are held to
// -100..100 and the blur to 0..36, the ranges of the dialog.
Status DropShadowDIB(EngineProgress* progress, const HDIB& source, HDIB* result,
                     const HDIB& selection_mask, const DibRect& selection, int horizontal_offset,
                     int vertical_offset, int opacity, int blur, RgbColour colour);

// Told to the user when the selection lies too near the image's edge for
// the seamless tile to borrow the picture around it.
extern const char kSelectionNearEdgeMessage[];

// The selection as a tile whose edges fade into the picture around it, so
// that it repeats without seams. A selection nearer to an edge than a
// fifth of its size: `tell_user` gets kSelectionNearEdgeMessage and the
// status is 101.
Status SeamlessTileDIB(const HDIB& source, HDIB* result, const DibRect& selection,
                       const std::function<void(const std::string&)>& tell_user);

// The selection as a hole in the picture with a shadow falling into it:
// the hole's edge cast inward by the offsets, `blur` pixels soft, in
// `shadow` at `opacity`; the hole filled with `interior` when
// `fill_interior`, else keeping its picture. Offsets and blur are held to
// the ranges of the dialog as for the drop shadow.
Status CutoutDIB(EngineProgress* progress, const HDIB& source, HDIB* result,
                 const HDIB& selection_mask, const DibRect& selection, int horizontal_offset,
                 int vertical_offset, int opacity, int blur, RgbColour shadow, RgbColour interior,
                 bool fill_interior);

// The picture lit as a smoothed grey relief and tinted with `foreground`.
Status WaxDIB(EngineProgress* progress, const HDIB& source, HDIB* result, RgbColour foreground);

}  // namespace imageeditor
