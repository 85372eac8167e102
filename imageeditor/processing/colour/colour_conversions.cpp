/*
 * Forwards each save-path conversion to a colour engine with fixed settings. The engine's status
 * is handed back unchanged. The 16-colour reduction is the one that needs a data file.
 */
#include "imageeditor/processing/colour/colour_conversions.h"

#include "imageeditor/processing/colour/colour_data.h"
#include "imageeditor/processing/colour/depth_conversion.h"
#include "imageeditor/processing/colour/optimised_palette.h"
#include "imageeditor/processing/colour/resampling.h"
#include "imageeditor/processing/colour/two_colours.h"

namespace imageeditor {

ColourEngineConversions::ColourEngineConversions(std::string colour_data)
    : colour_data_(std::move(colour_data)) {}

Status ColourEngineConversions::IncreaseColorDepth(const HDIB& in, HDIB* out, int bits) {
  return IncreaseDIBColorDepth(nullptr, in, out, bits);
}

Status ColourEngineConversions::ReduceTo256Colours(const HDIB& in, HDIB* out) {
  ReduceColoursRequest request;
  request.colours = 256;
  request.method = kErrorDiffusion;
  request.bits = 8;
  request.reduce_bleed = true;
  return ReduceDIBColors(nullptr, in, out, request);
}

Status ColourEngineConversions::ReduceToTwoColours(const HDIB& in, HDIB* out) {
  return ReduceDIBToTwoColors(nullptr, in, out, kFloydSteinberg, kChannelGrey, true);
}

Status ColourEngineConversions::ReduceTo16Colours(const HDIB& in, HDIB* out) {
  std::string path = colour_data_;
  if (path.empty()) {
    path = FindColourDataFile().string();
    // An empty path must stop here: ConvertDIBColorDepth would take it as a request to search the
    // palette itself instead of using the file's table.
    if (path.empty()) {
      if (out) *out = HDIB();
      return kMissingDataFile;
    }
  }
  return ConvertDIBColorDepth(nullptr, in, out, 4, 0, nullptr, kErrorDiffusion, true, path);
}

Status ColourEngineConversions::ConvertToGreyScale(const HDIB& in, HDIB* out) {
  return ConvertDIBToGreyScale(nullptr, in, out);
}

Status ColourEngineConversions::MakeMacPaintPage(const HDIB& in, HDIB* out) {
  // The qualified name reaches the free function; without it the call would find this method and
  // recurse without end.
  return imageeditor::MakeMacPaintPage(in, out);
}

}  // namespace imageeditor
