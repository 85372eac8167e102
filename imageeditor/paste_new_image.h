// Paste as new image: the clipboard's picture made into the editor's form,
// and when this program copied it from a selection, everything outside the
// selection filled with the background colour.
#pragma once

#include "imageeditor/dib.h"
#include "imageeditor/engine_status.h"
#include "imageeditor/selection_mask_format.h"

namespace imageeditor {

// Makes `picture` the new image in `out`. A `mask` is used only when it is
// an 8-bit grey image of the picture's size; any other mask is ignored and
// the whole picture kept. The engine status on failure (no output then).
Status MakePastedImage(HDIB picture, const HDIB* mask, RgbColour background, HDIB* out);

}  // namespace imageeditor
