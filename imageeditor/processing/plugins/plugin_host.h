// What the host answers a running filter besides pixels: its properties,
// colour conversions, progress, the abort question, and the image services'
// interpolation over planes the plug-in hands in.
#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

namespace imageeditor {

// A property of the document a filter works on: "bndH"/"bndV" 10, "intp" 2,
// "mode" 3 for 24 bits else 1, "nuch" bits / 8 plus 1 with a mask channel;
// 0 for any other key.
std::int32_t PluginPropertyValue(std::string_view key, std::uint32_t bits, bool has_mask_channel);

// Colour spaces of the colour services.
enum PluginColourSpace : int {
  kSpaceChosen = -1, kSpaceRgb = 0, kSpaceHsb = 1, kSpaceCmyk = 2, kSpaceLab = 3, kSpaceGrey = 4,
  kSpaceHsl = 5, kSpaceXyz = 6,
};
// Converts four components (0-255) from one space into another: RGB, CMYK
// and grey both ways; the others answer -30100. Chosen space means RGB.
int ConvertPluginColour(int source_space, const std::int16_t in[4], int result_space,
                        std::int16_t out[4]);

// 100 x done / total; 0 when total is 0.
int PluginProgressPercent(std::int32_t done, std::int32_t total);

// The abort question: Esc sets the token; the first answer after it beeps
// once and says stop, and every later one says stop too.
class PluginAbort {
 public:
  void RequestStop() { requested_.store(true); }
  bool ShouldStop();  // beeps on the first stop
  bool requested() const { return requested_.load(); }
  void Reset() {
    requested_.store(false);
    beeped_ = false;
  }

 private:
  std::atomic<bool> requested_{false};
  bool beeped_ = false;
};

// One plane as a filter hands it: its data, bounds (top, left, bottom,
// right), row bytes and column bytes; one byte per pixel of the plane.
struct PluginPlane {
  std::uint8_t* data = nullptr;
  int top = 0, left = 0, bottom = 0, right = 0;
  int row_bytes = 0, column_bytes = 1;
};
struct PluginArea {
  int top = 0, left = 0, bottom = 0, right = 0;
};
// For every destination pixel of the area, one 16.16 source column (1D, the
// row staying) or a pair source row, source column (2D). Method 0 copies
// the nearest pixel; any other blends. 2D points outside the source's
// bounds leave their pixel. `count` is the number of coordinates given;
// pixels without one are left.
int PluginInterpolate1D(const PluginPlane& source, PluginPlane& destination, const PluginArea& area,
                        const std::int32_t* coordinates, std::size_t count, int method);
int PluginInterpolate2D(const PluginPlane& source, PluginPlane& destination, const PluginArea& area,
                        const std::int32_t* coordinates, std::size_t count, int method);

}  // namespace imageeditor
