// Engines that copy and reshape whole images: flipping, enlarging the
// canvas, area-weighted resampling, box-filter shrinking, the 80 x 80
// browser thumbnail, the MacPaint page and the palette shown for an image.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "imageeditor/dib.h"
#include "imageeditor/engine_progress.h"
#include "imageeditor/processing/colour/depth_conversion.h"

namespace imageeditor {

// The rows in reverse order.
Status FlipDIB(EngineProgress* progress, const HDIB& source, HDIB* result);

// Margins in pixels filled with a palette index (fill_1; 1-, 4- and 8-bit
// images) or the colour fill_1, fill_2, fill_3 (red, green, blue; 24 bits).
Status ExpandDIBCanvas(EngineProgress* progress, const HDIB& source, HDIB* result, int top,
                       int bottom, int right, int left, int fill_1, int fill_2, int fill_3);

// Area-weighted resampling of rows of 8 or 24 bits (rows in storage order,
// `source_stride` and `result_stride` bytes apart). 101 for a zero size.
// Reads clamp to the source's last row and column.
Status ResampleDIBCore(EngineProgress* progress, const std::uint8_t* source_rows,
                       std::size_t source_stride, std::uint32_t source_width,
                       std::uint32_t source_height, int bits, std::uint8_t* result_rows,
                       std::size_t result_stride, std::uint32_t width, std::uint32_t height);

// 24 bits stay 24 bits; 8-bit images are taken as grey, 4-bit ones by the
// blue byte of their entries; both give an 8-bit grey image.
Status ResampleDIB(EngineProgress* progress, const HDIB& source, HDIB* result,
                   std::uint32_t width, std::uint32_t height);

// A 24-bit image of at most the source's size, each pixel the plain mean of
// a block of source pixels.
Status ShrinkDIBBoxFilter(const HDIB& source, HDIB* result, std::uint32_t width,
                          std::uint32_t height);

// The 256-entry palette and its 15-bit inverse table of the browser.
using InverseTable = std::array<std::uint8_t, kInverseTableSize>;

Status DitherThumbnailTo8Bits(const HDIB& source, HDIB* result, const ColourTable& palette,
                              const InverseTable& inverse);

// The size of the thumbnail of a width x height image (fits 80 x 80).
void ThumbnailSize(std::uint32_t width, std::uint32_t height, std::uint32_t* thumb_width,
                   std::uint32_t* thumb_height);
Status MakeThumbnailDIB(const HDIB& source, HDIB* result, const ColourTable& palette,
                        const InverseTable& inverse);

constexpr std::uint32_t kMacPaintWidth = 576;
constexpr std::uint32_t kMacPaintHeight = 720;
// A 1-bit image of at most 576 x 720 at the top left of a white page.
Status MakeMacPaintPage(const HDIB& source, HDIB* result);

// The colours shown for an image: its colour table, or a 3-3-2 ramp of 256
// entries for 24 bits.
Status CreatePaletteFromDIB(const HDIB& source, std::vector<RgbColour>* palette);

}  // namespace imageeditor
