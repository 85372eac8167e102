/*
 * Moves PNG pictures between memory and a Raster through libpng. Both readers check the signature,
 * set the same limits and let libpng pull its input through a callback; the encoder collects
 * libpng's output in a string. A libpng error jumps back to the setjmp in the function that made
 * the struct, which frees it and returns an error result. What must outlive such a jump is
 * therefore declared before the setjmp.
 */
#include "platform/image/png_codec.h"

#include <csetjmp>
#include <cstring>
#include <vector>

#include <png.h>

namespace platform::image {

namespace {

// Keeps offset at or below bytes.size(), which the subtraction in ReadFromMemory relies on.
struct ReadState {
  std::string_view bytes;
  std::size_t offset = 0;
};

void ReadFromMemory(png_structp png, png_bytep data, png_size_t length) {
  auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
  // Compares with what remains, so no sum can overflow: at offset 92 of 100 bytes, a request for
  // 12 exceeds the 8 left. png_error does not return, so nothing is copied then.
  if (length > state->bytes.size() - state->offset) png_error(png, "data end early");
  std::memcpy(data, state->bytes.data() + state->offset, length);
  state->offset += length;
}

void WriteToString(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}
// Passed explicitly because libpng replaces a null flush function with its stdio one, which would
// take the string for a FILE.
void FlushNothing(png_structp) {}

// Serves for errors and warnings alike. When it returns from an error, libpng makes its own
// longjmp to the caller's setjmp.
void Quiet(png_structp, png_const_charp) {}

bool LooksLikePng(std::string_view bytes) {
  return bytes.size() >= 8 &&
         png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) == 0;
}

// The resolution a pHYs chunk gives in pixels per metre, in dots per inch;
// left 0 when the file gives none, or only the pixels' aspect.
void ReadResolution(png_structp png, png_infop info_ptr, double* x_dpi, double* y_dpi) {
  png_uint_32 res_x = 0, res_y = 0;
  int unit = 0;
  if (png_get_pHYs(png, info_ptr, &res_x, &res_y, &unit) && unit == PNG_RESOLUTION_METER) {
    *x_dpi = res_x * 0.0254;
    *y_dpi = res_y * 0.0254;
  }
}

// Must run before png_read_update_info to describe the file rather than the converted rows: a
// 16-bit picture reports 16 here though its pixels end up with 8.
void FillInfo(png_structp png, png_infop info_ptr, PngInfo* info) {
  info->width = png_get_image_width(png, info_ptr);
  info->height = png_get_image_height(png, info_ptr);
  info->bit_depth = png_get_bit_depth(png, info_ptr);
  info->colour_type = png_get_color_type(png, info_ptr);
  info->interlaced = png_get_interlace_type(png, info_ptr) != PNG_INTERLACE_NONE;
  info->channels = png_get_channels(png, info_ptr);
  ReadResolution(png, info_ptr, &info->x_dpi, &info->y_dpi);
}

// Shared by the two readers: libpng's own limits keep damaged headers from
// allocating more than the programs ever open.
void SetLimits(png_structp png) {
  png_set_user_limits(png, kMaxRasterSide, kMaxRasterSide);
  png_set_chunk_malloc_max(png, 64u << 20);
  // The defaults make a bad checksum an error in a critical chunk, while an ancillary chunk is
  // dropped with a warning.
  png_set_crc_action(png, PNG_CRC_DEFAULT, PNG_CRC_DEFAULT);
  // Chunks libpng takes into memory whole before it looks at them (texts,
  // suggested palettes, colour profiles, Exif data) are skipped unread:
  // the readers use none of them, and the length in a damaged header of
  // one of them was allocated however large it claimed to be.
  static const png_byte kSkipped[] = "tEXt\0zTXt\0iTXt\0sPLT\0iCCP\0eXIf";
  // Each name takes five bytes with its zero, the last one using the literal's own terminator: 30
  // / 5 = 6 chunks.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkipped, sizeof kSkipped / 5);
}

}  // namespace

// Stops at the first image data, so damage in the pixels goes unnoticed. On failure *info is left
// as it was.
CodecResult ReadPngInfo(std::string_view bytes, PngInfo* info) {
  if (!LooksLikePng(bytes)) return CodecResult::kNotThisFormat;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Quiet, Quiet);
  if (!png) return CodecResult::kOutOfMemory;
  png_infop info_ptr = png_create_info_struct(png);
  ReadState state{bytes, 0};
  if (!info_ptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info_ptr, nullptr);
    return CodecResult::kDamaged;
  }
  SetLimits(png);
  png_set_read_fn(png, &state, ReadFromMemory);
  png_read_info(png, info_ptr);
  FillInfo(png, info_ptr, info);
  png_destroy_read_struct(&png, &info_ptr, nullptr);
  return CodecResult::kOk;
}

// Leaves *raster alone when the signature does not match; any later failure leaves it empty.
// *info, if given, may already be filled when the pixels turn out damaged.
CodecResult DecodePng(std::string_view bytes, Raster* raster, PngInfo* info) {
  if (!LooksLikePng(bytes)) return CodecResult::kNotThisFormat;
  *raster = Raster();
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Quiet, Quiet);
  if (!png) return CodecResult::kOutOfMemory;
  png_infop info_ptr = png_create_info_struct(png);
  ReadState state{bytes, 0};
  std::vector<png_bytep> rows;
  // Volatile because it changes after setjmp and is read after the jump; an ordinary local would
  // have an indeterminate value there. Setting it before png_error chooses the result.
  volatile CodecResult failure = CodecResult::kDamaged;
  if (!info_ptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info_ptr, nullptr);
    *raster = Raster();
    return failure;
  }
  SetLimits(png);
  png_set_read_fn(png, &state, ReadFromMemory);
  png_read_info(png, info_ptr);
  PngInfo local;
  PngInfo& header = info ? *info : local;
  FillInfo(png, info_ptr, &header);
  const int type = header.colour_type;
  if (header.bit_depth == 16) png_set_strip_16(png);
  // Gives each sample its own byte without scaling it. Ten 4-bit pixels fill 10 bytes instead of
  // 5, as the row check below expects.
  if (header.bit_depth < 8) png_set_packing(png);
  png_set_interlace_handling(png);
  PixelLayout layout;
  switch (type) {
    case PNG_COLOR_TYPE_PALETTE: layout = PixelLayout::kIndexed; break;
    case PNG_COLOR_TYPE_GRAY: layout = PixelLayout::kGrey; break;
    case PNG_COLOR_TYPE_GRAY_ALPHA: layout = PixelLayout::kGreyAlpha; break;
    case PNG_COLOR_TYPE_RGB: layout = PixelLayout::kRgb; break;
    default: layout = PixelLayout::kRgba; break;
  }
  png_read_update_info(png, info_ptr);
  // libpng writes this many bytes through each row pointer, so it must equal the raster's row: 10
  // RGB pixels take 30 bytes, also from a 16-bit file once stripped.
  if (png_get_rowbytes(png, info_ptr) != static_cast<std::size_t>(header.width) * ChannelsOf(layout)) {
    failure = CodecResult::kUnsupported;
    png_error(png, "unexpected row layout");
  }
  const CodecResult allocated = AllocateRaster(raster, header.width, header.height, layout);
  if (allocated != CodecResult::kOk) {
    failure = allocated;
    png_error(png, "too large");
  }
  raster->source_bits = header.bit_depth;
  if (type == PNG_COLOR_TYPE_PALETTE) {
    // Palette and alpha arrays belong to libpng and go with its struct, hence the copies.
    png_colorp palette = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info_ptr, &palette, &count) == 0 || count <= 0) png_error(png, "no palette");
    for (int i = 0; i < count; ++i)
      raster->palette.push_back({palette[i].red, palette[i].green, palette[i].blue});
    png_bytep alpha = nullptr;
    int alpha_count = 0;
    if (png_get_tRNS(png, info_ptr, &alpha, &alpha_count, nullptr) && alpha)
      raster->palette_alpha.assign(alpha, alpha + (alpha_count < count ? alpha_count : count));
  }
  // The pointers lead straight into raster->pixels, which must not be resized until reading ends.
  rows.resize(header.height);
  for (std::uint32_t y = 0; y < header.height; ++y) rows[y] = raster->row(y);
  png_read_image(png, rows.data());
  // Reads on to the end chunk, so a file cut off after its pixels still fails.
  png_read_end(png, nullptr);
  ReadResolution(png, info_ptr, &raster->x_dpi, &raster->y_dpi);
  // Indexes beyond the palette would read outside it later.
  if (type == PNG_COLOR_TYPE_PALETTE) {
    const std::size_t count = raster->palette.size();
    for (std::uint8_t v : raster->pixels)
      if (v >= count) {
        failure = CodecResult::kDamaged;
        png_error(png, "index outside the palette");
      }
  }
  png_destroy_read_struct(&png, &info_ptr, nullptr);
  return CodecResult::kOk;
}

// Output gathers in a local string and reaches *out only on success, so a failure leaves *out
// untouched.
CodecResult EncodePng(const Raster& raster, const PngEncodeOptions& options, std::string* out) {
  if (raster.width == 0 || raster.height == 0 || raster.pixels.size() < raster.row_bytes() * raster.height)
    return CodecResult::kDamaged;
  int colour_type, bit_depth = 8;
  switch (raster.layout) {
    case PixelLayout::kIndexed:
      colour_type = PNG_COLOR_TYPE_PALETTE;
      bit_depth = raster.source_bits == 1 || raster.source_bits == 2 || raster.source_bits == 4 ? raster.source_bits : 8;
      if (raster.palette.empty() || raster.palette.size() > 256) return CodecResult::kUnsupported;
      break;
    case PixelLayout::kGrey: colour_type = PNG_COLOR_TYPE_GRAY; break;
    case PixelLayout::kGreyAlpha: colour_type = PNG_COLOR_TYPE_GRAY_ALPHA; break;
    case PixelLayout::kRgb: colour_type = PNG_COLOR_TYPE_RGB; break;
    default: colour_type = PNG_COLOR_TYPE_RGB_ALPHA; break;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Quiet, Quiet);
  if (!png) return CodecResult::kOutOfMemory;
  png_infop info_ptr = png_create_info_struct(png);
  std::string result;
  std::vector<png_color> palette;
  std::vector<png_byte> alpha;
  if (!info_ptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info_ptr);
    return CodecResult::kUnsupported;
  }
  png_set_write_fn(png, &result, WriteToString, FlushNothing);
  png_set_compression_level(png, options.compression_level < 0 ? 0 : options.compression_level > 9 ? 9 : options.compression_level);
  png_set_IHDR(png, info_ptr, raster.width, raster.height, bit_depth, colour_type,
               options.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (colour_type == PNG_COLOR_TYPE_PALETTE) {
    for (const auto& c : raster.palette) palette.push_back({c[0], c[1], c[2]});
    png_set_PLTE(png, info_ptr, palette.data(), static_cast<int>(palette.size()));
    // Entries before the transparent one need an explicit 255, since tRNS counts from entry 0:
    // index 3 stores 255, 255, 255, 0. Later entries are opaque by default.
    if (options.transparent_index >= 0 && options.transparent_index < static_cast<int>(palette.size())) {
      alpha.assign(options.transparent_index + 1, 255);
      alpha[options.transparent_index] = 0;
      png_set_tRNS(png, info_ptr, alpha.data(), static_cast<int>(alpha.size()), nullptr);
    }
  }
  // Adding 0.5 rounds to the nearest whole number: 300 dpi becomes 11,811 pixels per metre, which
  // reads back as 299.9994.
  if (raster.x_dpi > 0 && raster.y_dpi > 0)
    png_set_pHYs(png, info_ptr, static_cast<png_uint_32>(raster.x_dpi / 0.0254 + 0.5),
                 static_cast<png_uint_32>(raster.y_dpi / 0.0254 + 0.5), PNG_RESOLUTION_METER);
  png_write_info(png, info_ptr);
  // The raster holds one index per byte; libpng packs them, eight to a byte at depth 1.
  if (bit_depth < 8) png_set_packing(png);
  // Seven passes when interlaced, otherwise one. Every pass is given all the rows, and libpng
  // picks the pixels that belong to it.
  const int passes = png_set_interlace_handling(png);
  for (int pass = 0; pass < passes; ++pass)
    for (std::uint32_t y = 0; y < raster.height; ++y)
      png_write_row(png, const_cast<png_bytep>(raster.row(y)));
  png_write_end(png, info_ptr);
  png_destroy_write_struct(&png, &info_ptr);
  *out = std::move(result);
  return CodecResult::kOk;
}

}  // namespace platform::image
