/*
 * Connects the application state to the colour engines by storing a pointer to the conversions and
 * filling service entries with capture-free wrappers. The engine calls that take a progress object
 * get none, so they run without reporting.
 */
#include "imageeditor/processing/colour/colour_services.h"

#include "imageeditor/processing/colour/channels.h"
#include "imageeditor/processing/colour/resampling.h"

namespace imageeditor {

void InstallColourEngineServices(QrxAppState& app, ColourEngineConversions& conversions) {
  app.conversions = &conversions;
  ImageServices& s = app.services;
  s.mask_from_non_zero = [](const HDIB& in, HDIB* out) { return MaskFromNonZero(in, out); };
  s.resample = [](const HDIB& in, HDIB* out, std::uint32_t width, std::uint32_t height) {
    return ResampleDIB(nullptr, in, out, width, height);
  };
  s.split_channels = [](const HDIB& in, HDIB* red, HDIB* green, HDIB* blue) {
    return SplitDIBChannels(nullptr, in, red, green, blue);
  };
  // The engine takes its sources in pixel byte order: blue, green, red.
  s.combine_channels = [](const HDIB& red, const HDIB& green, const HDIB& blue, HDIB* out) {
    // Swapping the outer two here would exchange red and blue in the result.
    return CombineDIBChannels(nullptr, blue, green, red, out);
  };
}

}  // namespace imageeditor
