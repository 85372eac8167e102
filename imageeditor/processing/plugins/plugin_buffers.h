// The pieces of a filter run that move pixels between the image and the
// plug-in: the record's 16-bit rectangles, plane buffers cut from an image
// and stored back, mask buffers, the image modes a filter accepts, and what
// a plug-in's result means to the user.
#pragma once

#include <cstdint>
#include <vector>

#include "imageeditor/dib.h"
#include "imageeditor/engine_status.h"

namespace imageeditor {

// Results of the filter interface that the host gives or reads.
enum PluginResult : int {
  kPluginOk = 0,
  kPluginBadParameters = -30100,  // a request outside the image
  kPluginOutOfMemory = -108,
};

// The host's signature "QRXI" (first character in the highest byte) and the
// resolution it reports, 72 dots per inch in 16.16 fixed point.
constexpr std::uint32_t kPluginHostSignature = 'Q' << 24 | 'R' << 16 | 'X' << 8 | 'I';
constexpr std::int32_t kPluginResolution = 0x00480000;

// top, left, bottom, right as the filter record holds them.
struct VRect {
  std::int16_t top = 0, left = 0, bottom = 0, right = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool operator==(const VRect&) const = default;
};
inline bool IsVRectEmpty(const VRect& r) { return r.width() <= 0 || r.height() <= 0; }
// Each side times `multiply` divided by `divide` (integer division).
VRect ScaleVRect(const VRect& r, int multiply, int divide);
// A 16.16 fixed-point value rounded to the nearest whole number (halves up).
int RoundFixed(std::int32_t value);

// The bytes of the image's pixels inside `rect` for planes first..last
// (plane 0 red, 1 green, 2 blue of a 24-bit image; the pixel byte of an
// 8-bit one; the pixel's index, 0 or 1, of a 1-bit one), rows top to bottom, `row_bytes` = planes x width. An empty
// rectangle gives no bytes and row bytes 0. 0; -30100 for a rectangle
// outside the image or planes it lacks; 102 out of memory.
int FillPlaneBuffer(const HDIB& image, std::vector<std::uint8_t>* buffer, const VRect& rect,
                    int first_plane, int last_plane, int* row_bytes);
// The bytes back into the same places (into a 1-bit image any byte but 0
// sets the pixel); 0 or -30100.
int StoreOutBuffer(HDIB& image, const VRect& rect, int first_plane, int last_plane,
                   const std::uint8_t* data, std::size_t size);
// One byte per pixel of an 8-bit mask inside `mask_rect`, which counts from
// the top-left of `filter_rect`. 0; -30100 without a mask or for a
// rectangle outside it; 102 out of memory.
int FillMaskBuffer(const HDIB* mask, std::vector<std::uint8_t>* buffer, const VRect& mask_rect,
                   const VRect& filter_rect, int* row_bytes);

// Whether a filter of these modes (1 bitmap, 2 grey, 4 indexed, 8 RGB)
// takes an image of this depth: 1 bit needs bitmap, an 8-bit palette image
// indexed colour, an 8-bit grey image indexed colour or grey, 24 bits RGB;
// 4-bit images never.
bool FilterTakesImage(std::uint16_t modes, std::uint32_t bits, bool grey);
// Message 1515: the filter does not support this image format.
void ShowFilterRefusesImage();
// Message 33318: the filters are still loading in the background.
void ShowPluginsStillLoading();
// The record's imageMode: 0 bitmap, 1 grey, 2 indexed, 3 RGB.
int PluginImageMode(std::uint32_t bits, bool grey);
// For a selection that does not float: true when the filter wants the
// whole image (bit 0 or 1 of the third byte of its "fici" word).
bool FilterCaseWantsWholeImage(std::uint32_t filter_case);

// A non-zero result as a status: 1, 5, -30900, -30901 are a cancel (100);
// -30902, -30903, -30100 show message 15063 and cancel; any other shows
// message 1490 with the number and gives 101.
Status PluginErrorToStatus(int result);

}  // namespace imageeditor
