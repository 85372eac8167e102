// The colour engines as the image documents reach them: the save path's
// depth conversions and the entries of the service table that the mask and
// channel commands call (mask from non-zero pixels, resampling, split and
// combine of channels).
#pragma once

#include "imageeditor/processing/colour/colour_conversions.h"
#include "imageeditor/qrx_app_state.h"

namespace imageeditor {

// Fills `app`'s colour-engine services and points its save conversions at
// `conversions`, which must outlive `app`.
void InstallColourEngineServices(QrxAppState& app, ColourEngineConversions& conversions);

}  // namespace imageeditor
