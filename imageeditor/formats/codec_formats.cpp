// JPEG, PNG, GIF and TIFF files through the shared codecs of platform/image.
#include <algorithm>
#include <cmath>
#include <memory>

#include "imageeditor/formats/dib_ops.h"
#include "imageeditor/formats/format_library.h"
#include "platform/image/gif_codec.h"
#include "platform/image/jpeg_codec.h"
#include "platform/image/png_codec.h"
#include "platform/image/tiff_codec.h"

namespace imageeditor {

using platform::image::CodecResult;
using platform::image::PixelLayout;
using platform::image::Raster;

namespace {

// Joins the codecs of platform/image to packed DIB images, with an Info, a Decode and an Encode
// function for each format. Info reads only header facts into the record; Decode produces a
// DecodedImage, mostly through a Raster that Finish converts; Encode turns a DIB into a Raster or
// a source of rows and hands it to the codec. JPEG decoding of an unturned picture skips the
// Raster and writes into the DIB directly. Codec results are translated on the way out,
// differently for reading and for writing.
Status DecodeStatus(CodecResult result) {
  switch (result) {
    case CodecResult::kOk: return kOk;
    case CodecResult::kNotThisFormat: return kWrongKind;
    case CodecResult::kDamaged: return kReadError;
    case CodecResult::kTooLarge: return kBadArgument;
    // A variant the codec cannot read is reported just like a file of another format.
    case CodecResult::kUnsupported: return kWrongKind;
    case CodecResult::kOutOfMemory: return kOutOfMemory;
  }
  // Covers a value that none of the cases names.
  return kReadError;
}

// When writing there is no file to blame, so everything but lack of memory is reported as a bad
// argument.
Status EncodeStatus(CodecResult result) {
  if (result == CodecResult::kOk) return kOk;
  if (result == CodecResult::kOutOfMemory) return kOutOfMemory;
  return kBadArgument;
}

// Callers decode in the first argument and pass the same raster by reference in the second; the
// decoding is complete before this body runs, so the raster is filled by then. It is not looked at
// when decoding failed.
Status Finish(CodecResult result, const Raster& raster, DecodedImage* out, bool want_alpha) {
  if (result != CodecResult::kOk) return DecodeStatus(result);
  return RasterToDib(raster, &out->image, want_alpha ? &out->alpha : nullptr);
}

}  // namespace

// --- JPEG

Status InfoJPG(std::string_view bytes, ImageFileInfoRecord* info) {
  if (!info) return kBadArgument;
  platform::image::JpegInfo header;
  const CodecResult result = platform::image::ReadJpegInfo(bytes, &header);
  if (result != CodecResult::kOk) return DecodeStatus(result);
  info->sub_type = header.progressive ? 1 : 0;
  info->compression = header.arithmetic ? 1 : 0;
  // The sides of the picture as it opens, turned as the camera was held.
  const bool quarter_turn = platform::image::JpegExifOrientation(bytes) >= 5;
  // Orientations 5 to 8 include a quarter turn, so a 4000 x 3000 file marked 6 is reported as 3000
  // x 4000, matching what DecodeJPG produces.
  FillImageSize(info, quarter_turn ? header.height : header.width, quarter_turn ? header.width : header.height,
                header.components == 1 ? 8 : 24, bytes.size());
  return kOk;
}

Status DecodeJPG(std::string_view bytes, int flags, DecodedImage* out) {
  if (!out) return kBadArgument;
  *out = DecodedImage();
  // Here flags is a plain value, 1 or 2, not the set of bits that EncodeJPG takes.
  const auto dct = flags == 1   ? platform::image::JpegDct::kIntegerFast
                   : flags == 2 ? platform::image::JpegDct::kFloat
                                : platform::image::JpegDct::kIntegerSlow;
  // A photo is shown as the camera was held: one its camera marked as
  // turned is turned back whole before it becomes the packed image.
  if (const int orientation = platform::image::JpegExifOrientation(bytes); orientation != 1) {
    // Turning needs the whole picture in memory, so this path cannot write rows straight into the
    // DIB.
    Raster raster;
    CodecResult result = platform::image::DecodeJpeg(bytes, dct, &raster);
    if (result == CodecResult::kOk) result = platform::image::OrientRaster(&raster, orientation);
    if (result != CodecResult::kOk) return DecodeStatus(result);
    return RasterToDib(raster, &out->image, nullptr);
  }
  // Rows go straight into the packed image, blue first.
  HDIB image;
  // Set inside the header callback; it keeps the DIB's own status so the callback can choose a
  // codec result from it.
  Status failure = kOk;
  // Empty until the header callback has created the image, as the size is not known before. The
  // row callback relies on it being set.
  std::unique_ptr<DibAccess> access;
  const CodecResult result = platform::image::DecodeJpegRows(
      bytes, dct, true,
      [&](const platform::image::JpegInfo& header) {
        const bool grey = header.components == 1;
        failure = CreateDIB(&image, header.width, header.height, grey ? 8 : 24, grey, 0, 0, 0);
        // Stops the decoder with a codec result that DecodeStatus turns back into kOutOfMemory or
        // kBadArgument below.
        if (Failed(failure)) return failure == kOutOfMemory ? CodecResult::kOutOfMemory : CodecResult::kTooLarge;
        SetDibDpi(image, header.x_dpi, header.y_dpi);
        access = std::make_unique<DibAccess>(image);
        return CodecResult::kOk;
      },
      [&](std::uint32_t y) { return access->row(y); });
  if (result != CodecResult::kOk) return DecodeStatus(result);
  // Moved only after the decoder has finished with its rows, so a failure part of the way leaves
  // out without an image.
  out->image = std::move(image);
  return kOk;
}

Status EncodeJPG(const HDIB& dib, int quality, int dpi, int flags, std::string* out) {
  if (!out) return kBadArgument;
  const DibLayout layout = LayoutOf(dib);
  if (!layout.valid) return kBadArgument;
  const bool grey = IsDIBGreyScaled(dib);
  // Colour images with a palette are refused; the caller has to bring them to 24 bits first.
  if (layout.bits != 24 && !grey) return kBadArgument;
  DibRasterRows rows;
  const Status status = rows.Make(dib, nullptr, grey);
  if (Failed(status)) return status;
  platform::image::JpegEncodeOptions options;
  options.quality = quality;
  // Bit 1 asks for progressive output; bits 8 and 16 choose the transform, and 8 wins when both
  // are set. So 9 is progressive with the fast integer transform.
  options.progressive = flags & 1;
  options.dct = flags & 8    ? platform::image::JpegDct::kIntegerFast
                : flags & 16 ? platform::image::JpegDct::kFloat
                             : platform::image::JpegDct::kIntegerSlow;
  options.dpi = dpi;
  // Colour rows go to the encoder as they are stored, blue first, bottom
  // row last; grey rows are the indices themselves. Neither needs a copy.
  const bool colour = rows.header().layout == PixelLayout::kRgb;
  const std::uint8_t* pixels = dib.data() + layout.pixel_offset;
  const auto stored_row = [&](std::uint32_t y) {
    // The encoder asks from the top while the DIB stores the bottom row first: with a height of
    // 100, row 0 is stored row 99. The cast comes before the multiplication so the offset is not
    // cut to 32 bits.
    return pixels + static_cast<std::size_t>(layout.height - 1 - y) * layout.stride;
  };
  return EncodeStatus(platform::image::EncodeJpegRows(rows.header(), colour, stored_row, options, out));
}

// --- PNG

Status InfoPNG(std::string_view bytes, ImageFileInfoRecord* info) {
  if (!info) return kBadArgument;
  platform::image::PngInfo header;
  const CodecResult result = platform::image::ReadPngInfo(bytes, &header);
  if (result != CodecResult::kOk) return DecodeStatus(result);
  info->sub_type = header.interlaced ? 1 : 0;
  info->compression = 0;
  // A palette image has one index per pixel, whatever its palette holds.
  const int samples = header.colour_type == 3 ? 1 : header.channels;
  // Samples deeper than 8 bits are counted as 8, so a 16-bit RGBA file is reported as 32 bits and
  // a 2-bit palette file as 2.
  FillImageSize(info, header.width, header.height, std::min(header.bit_depth, 8) * samples, bytes.size());
  return kOk;
}

Status DecodePNG(std::string_view bytes, DecodedImage* out) {
  if (!out) return kBadArgument;
  *out = DecodedImage();
  Raster raster;
  const Status status = Finish(platform::image::DecodePng(bytes, &raster), raster, out, true);
  if (Failed(status)) return status;
  // A palette entry that is wholly clear is the transparent index.
  if (raster.layout == PixelLayout::kIndexed) {
    // Only the first clear entry is reported, as there is room for one index. With none, the value
    // set by DecodedImage() stays.
    for (std::size_t i = 0; i < raster.palette_alpha.size(); ++i)
      if (raster.palette_alpha[i] == 0) {
        out->transparent_index = static_cast<int>(i);
        break;
      }
  }
  return kOk;
}

Status EncodePNG(const HDIB& dib, const HDIB* alpha, bool interlaced, bool grey,
                 std::uint16_t transparent_index, std::string* out) {
  if (!out) return kBadArgument;
  Raster raster;
  // Has to come before the options, because the layout it gives decides whether a transparent
  // index applies.
  Status status = DibToRaster(dib, alpha, grey, &raster);
  if (Failed(status)) return status;
  platform::image::PngEncodeOptions options;
  options.interlaced = interlaced;
  options.compression_level = 5;
  // 0xFFFF means no transparent index and becomes -1, as does any index when the raster has no
  // palette.
  options.transparent_index =
      raster.layout == PixelLayout::kIndexed && transparent_index != 0xFFFF ? transparent_index : -1;
  return EncodeStatus(platform::image::EncodePng(raster, options, out));
}

// --- GIF

Status InfoGIF(std::string_view bytes, ImageFileInfoRecord* info) {
  if (!info) return kBadArgument;
  platform::image::GifInfo header;
  const CodecResult result = platform::image::ReadGifInfo(bytes, &header);
  if (result != CodecResult::kOk) return DecodeStatus(result);
  info->sub_type = header.version89a ? 9 : 7;
  info->compression = header.interlaced ? 1 : 0;
  FillImageSize(info, header.width, header.height, header.bits_per_pixel, bytes.size());
  return kOk;
}

Status DecodeGIF(std::string_view bytes, DecodedImage* out) {
  if (!out) return kBadArgument;
  *out = DecodedImage();
  Raster raster;
  // If the header cannot be read, the limit test is passed over and DecodeGif reports the failure
  // itself.
  platform::image::GifInfo header;
  // The picture is refused beyond the one limit before its codes are read.
  if (platform::image::ReadGifInfo(bytes, &header) == CodecResult::kOk &&
      !DibWithinLimit(header.width, header.height, 8))
    return kBadArgument;
  const Status status = Finish(platform::image::DecodeGif(bytes, &raster, &header), raster, out, false);
  if (Failed(status)) return status;
  // Read after Finish, since DecodeGif was given the header as an output too.
  out->transparent_index = header.transparent_index;
  return kOk;
}

Status EncodeGIF(const HDIB& dib, bool version89a, bool interlaced,
                 std::uint16_t transparent_index, std::string* out) {
  if (!out) return kBadArgument;
  const DibLayout layout = LayoutOf(dib);
  // GIF pixels are indices into at most 256 colours, so deeper images must be reduced by the
  // caller.
  if (!layout.valid || layout.bits > 8) return kBadArgument;
  Raster raster;
  Status status = DibToRaster(dib, nullptr, false, &raster);
  if (Failed(status)) return status;
  platform::image::GifEncodeOptions options;
  options.version89a = version89a;
  options.interlaced = interlaced;
  // 0xFFFF stands for none here as well. No layout test is needed, since deeper images were
  // refused above.
  options.transparent_index = transparent_index == 0xFFFF ? -1 : transparent_index;
  return EncodeStatus(platform::image::EncodeGif(raster, options, out));
}

// --- TIFF

Status InfoTIF(std::string_view bytes, ImageFileInfoRecord* info) {
  if (!info) return kBadArgument;
  platform::image::TiffInfo header;
  const CodecResult result = platform::image::ReadTiffInfo(bytes, &header);
  if (result != CodecResult::kOk) return DecodeStatus(result);
  info->sub_type = 42;
  info->compression = static_cast<std::uint16_t>(header.compression);
  // As with PNG, deep samples count as 8 bits: three 16-bit samples are reported as 24.
  FillImageSize(info, header.width, header.height,
           std::min(header.bits_per_sample, 8) * header.samples_per_pixel, bytes.size());
  return kOk;
}

Status DecodeTIF(std::string_view bytes, DecodedImage* out) {
  if (!out) return kBadArgument;
  *out = DecodedImage();
  Raster raster;
  // Alpha is passed on when asked for here, but no transparent index is looked for as in
  // DecodePNG.
  return Finish(platform::image::DecodeTiff(bytes, &raster), raster, out, true);
}

Status EncodeTIF(const HDIB& dib, const HDIB* alpha, int compression, bool grey, int dpi,
                 std::string* out) {
  if (!out) return kBadArgument;
  // Rows are handed over as the encoder asks for them, so no Raster of the whole picture is built.
  // The object must outlive the encoding call, whose callback refers to it.
  DibRasterRows rows;
  Status status = rows.Make(dib, alpha, grey);
  if (Failed(status)) return status;
  platform::image::TiffEncodeOptions options;
  options.compression = compression;
  options.dpi = dpi;
  return EncodeStatus(platform::image::EncodeTiffRows(
      rows.header(), [&](std::uint32_t y) { return rows.Row(y); }, options, out));
}

}  // namespace imageeditor
