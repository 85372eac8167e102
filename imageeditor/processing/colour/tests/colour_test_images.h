// Small images for the colour engine tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "imageeditor/dib.h"
#include "imageeditor/engine_progress.h"
#include "imageeditor/processing/colour/colour_rows.h"

namespace imageeditor::testing {

// The bytes of a 24-bit pixel are stored blue, green, red.
inline HDIB Rgb24(std::uint32_t w, std::uint32_t h, RgbColour c) {
  HDIB dib;
  CreateDIB(&dib, w, h, 24, false, c.red, c.green, c.blue);
  return dib;
}

// An 8-bit grey image of one level.
inline HDIB Grey8(std::uint32_t w, std::uint32_t h, std::uint8_t level) {
  HDIB dib;
  CreateDIB(&dib, w, h, 8, true, level, level, level);
  return dib;
}

// Three bytes a pixel in the order blue, green, red, so x = 2 writes bytes 6 to 8 of the row. The
// image must be 24 bits deep and hold the pixel, as neither is checked here.
inline void SetRgb(HDIB& dib, std::uint32_t x, std::uint32_t y, RgbColour c) {
  std::uint8_t* p = DibAccess(dib).row(y) + 3 * x;
  p[0] = c.blue;
  p[1] = c.green;
  p[2] = c.red;
}

// The colour comes back as 0x00BBGGRR and each cast keeps the lowest byte: 0x005A28C8 gives {200,
// 40, 90}.
inline RgbColour PixelRgb(const HDIB& dib, std::uint32_t x, std::uint32_t y) {
  const std::uint32_t c = GetDIBPixelColor(x, y, dib);
  return {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
          static_cast<std::uint8_t>(c >> 16)};
}

inline int PixelIndex(const HDIB& dib, std::uint32_t x, std::uint32_t y) {
  // Stays 0 if the call below leaves it alone.
  int index = 0;
  GetDIBPixelColor(x, y, dib, &index);
  return index;
}

// A palette image of the given depth with the given colours as its table.
inline HDIB Palette(std::uint32_t w, std::uint32_t h, std::uint32_t bits,
                    std::initializer_list<RgbColour> colours) {
  // The table has as many entries as colours given. Pixels are not set here; the tests count on
  // them starting at index 0.
  HDIB dib = AllocateDib(w, h, bits, static_cast<std::uint32_t>(colours.size()));
  std::uint32_t i = 0;
  for (const RgbColour& c : colours) SetTableEntry(DibAccess(dib).table(), i++, c.red, c.green, c.blue);
  return dib;
}

// Takes the depth from the image, so one call serves 1, 4 and 8 bits.
inline void SetIndex(HDIB& dib, std::uint32_t x, std::uint32_t y, std::uint32_t index) {
  DibAccess access(dib);
  SetRowIndex(access.row(y), x, access.bits(), index);
}

// Records the percentages; cancels once `cancel_at` reports have been made.
class RecordingProgress : public EngineProgress {
 public:
  void SetPercent(int percent) override { percents.push_back(percent); }
  void SetProgressText(const std::string& text) override { texts.push_back(text); }
  bool Cancelled() const override {
    return cancel_at >= 0 && static_cast<int>(percents.size()) >= cancel_at;
  }
  std::vector<int> percents;
  std::vector<std::string> texts;
  // A negative value never cancels, 0 cancels before the first report.
  int cancel_at = -1;
};

}  // namespace imageeditor::testing
