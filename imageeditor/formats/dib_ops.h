// Whole-image operations of the format layer: normalising a packed block,
// expanding RLE rows, inverting, resizing, ordered dithering, the grey test,
// and the passage between packed images and the codecs' rasters.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "imageeditor/dib.h"
#include "platform/image/raster.h"

namespace imageeditor {

// Non-zero for an 8-bit image whose colour-table entry i is (i, i, i): its
// pixel value is its grey level.
bool IsDIBGreyScaled(const HDIB& dib);

// A packed block in any form a file holds (a 40-byte header with RLE rows,
// 16 or 32 bits, rows from the top) made into the editor's form: 1, 4, 8 or
// 24 bits, uncompressed, bottom-up, colours-used filled in. The input is
// consumed on success only.
Status FixDIB(HDIB& in, HDIB* out);

// Of the two colours of a 1-bit picture, the darker one's index (0 or 1); -1
// when they are equally light or the picture has no two colours. Writers of
// black-and-white formats set the bits of one of them.
int DarkerOfTwoColours(const HDIB& dib);

// A packed image as the clipboard and clipboard files hold it (a 40-byte
// header with one plane, RLE rows expanded), normalised as by FixDIB: 300
// for another header, the statuses of the normalising otherwise.
Status DibFromPackedBytes(std::string_view bytes, HDIB* result);

// An RLE8 or RLE4 block (compression 1 or 2) expanded to plain rows; runs
// that leave the picture, or data that end early, give 202.
Status RLEtoRGB(HDIB& in, HDIB* out);

// A copy with every colour inverted (the colour table of palette images).
Status InvertDIB(const HDIB& in, HDIB* out);

// A copy scaled to exactly width x height: the nearest pixel for palette
// images, linear interpolation for grey and 24-bit images.
Status ResizeDIB(const HDIB& in, HDIB* out, std::uint32_t width, std::uint32_t height);

// A new image dithered with a 4 x 4 ordered matrix to palette 0 (black and
// white, 1 bit), 1 (the 16 standard colours, 4 bits) or 2 (the 6 x 6 x 6
// cube, 8 bits).
Status OrderedDither2(const HDIB& in, HDIB* out, int palette);

// A codec's raster as a packed image (alpha, when the raster has it, as an
// 8-bit grey mask); 101 for a side above 65,535, 102 when out of memory.
Status RasterToDib(const platform::image::Raster& raster, HDIB* image, HDIB* alpha);

// Stores a resolution in dots per inch as the header's pixels per metre; a
// value of 0 or less keeps that field.
void SetDibDpi(HDIB& dib, double x_dpi, double y_dpi);

// A packed image handed to an encoder row by row in a raster's layout (see
// DibToRaster), so that large pictures are not copied whole.
class DibRasterRows {
 public:
  Status Make(const HDIB& dib, const HDIB* alpha, bool grey);
  // The raster's fields and palette, without pixels.
  const platform::image::Raster& header() const { return header_; }
  // Row y from the top; valid until the next call.
  const std::uint8_t* Row(std::uint32_t y);

 private:
  const HDIB* dib_ = nullptr;
  const HDIB* mask_ = nullptr;
  DibLayout layout_;
  DibLayout mask_layout_;
  platform::image::Raster header_;
  std::vector<std::uint8_t> line_;
};

// A packed image as a raster: palette images as kIndexed (source_bits = the
// depth), grey 8-bit images as kGrey when `grey`, 24 bits as kRgb; an alpha
// mask of the same size adds the alpha channel to grey and 24-bit images.
Status DibToRaster(const HDIB& dib, const HDIB* alpha, bool grey, platform::image::Raster* raster);

}  // namespace imageeditor
