#include "platform/image/jpeg_codec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

namespace platform::image {

namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  CodecResult result = CodecResult::kDamaged;
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
  auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
  if (cinfo->err->msg_code == JERR_OUT_OF_MEMORY) manager->result = CodecResult::kOutOfMemory;
  std::longjmp(manager->jump, 1);
}

// Data that end early make the library pad the picture with grey and warn;
// that is a damaged file here, and stopping at once also keeps a huge
// declared size with no data from decoding for minutes.
void OnMessage(j_common_ptr cinfo, int level) {
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) OnError(cinfo);
}

J_DCT_METHOD MethodOf(JpegDct dct) {
  switch (dct) {
    case JpegDct::kIntegerFast: return JDCT_IFAST;
    case JpegDct::kFloat: return JDCT_FLOAT;
    default: return JDCT_ISLOW;
  }
}

void FillInfo(const jpeg_decompress_struct& cinfo, JpegInfo* info) {
  info->width = cinfo.image_width;
  info->height = cinfo.image_height;
  info->components = cinfo.num_components;
  info->progressive = cinfo.progressive_mode;
  info->arithmetic = cinfo.arith_code;
  info->output_width = cinfo.image_width;
  info->output_height = cinfo.image_height;
  info->x_dpi = info->y_dpi = 0;
  if (cinfo.saw_JFIF_marker && cinfo.density_unit == 1) {
    info->x_dpi = cinfo.X_density;
    info->y_dpi = cinfo.Y_density;
  } else if (cinfo.saw_JFIF_marker && cinfo.density_unit == 2) {
    info->x_dpi = cinfo.X_density * 2.54;
    info->y_dpi = cinfo.Y_density * 2.54;
  }
}

// Routes the library's errors and warnings of a decompression to `errors`.
jpeg_error_mgr* DecodingErrors(ErrorManager& errors) {
  jpeg_error_mgr* manager = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnError;
  errors.base.emit_message = OnMessage;
  return manager;
}

bool LooksLikeJpeg(std::string_view bytes) {
  return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
         static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
}

}  // namespace

CodecResult ReadJpegInfo(std::string_view bytes, JpegInfo* info) {
  if (!LooksLikeJpeg(bytes)) return CodecResult::kNotThisFormat;
  jpeg_decompress_struct cinfo;
  ErrorManager errors;
  cinfo.err = DecodingErrors(errors);
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return errors.result;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  jpeg_read_header(&cinfo, TRUE);
  FillInfo(cinfo, info);
  jpeg_destroy_decompress(&cinfo);
  return CodecResult::kOk;
}

CodecResult DecodeJpegRows(std::string_view bytes, JpegDct dct, bool blue_first,
                           const std::function<CodecResult(const JpegInfo&)>& begin,
                           const std::function<std::uint8_t*(std::uint32_t)>& row_of, JpegInfo* info) {
  return DecodeJpegRowsScaled(bytes, dct, blue_first, 1, begin, row_of, info);
}

CodecResult DecodeJpegRowsScaled(std::string_view bytes, JpegDct dct, bool blue_first, int scale_denom,
                                 const std::function<CodecResult(const JpegInfo&)>& begin,
                                 const std::function<std::uint8_t*(std::uint32_t)>& row_of, JpegInfo* info) {
  if (!LooksLikeJpeg(bytes)) return CodecResult::kNotThisFormat;
  if (scale_denom != 2 && scale_denom != 4 && scale_denom != 8) scale_denom = 1;
  jpeg_decompress_struct cinfo;
  ErrorManager errors;
  cinfo.err = DecodingErrors(errors);
  // Volatile: read after a long jump.
  JSAMPLE* volatile cmyk_row = nullptr;
  if (setjmp(errors.jump)) {
    std::free(cmyk_row);
    jpeg_destroy_decompress(&cinfo);
    return errors.result;
  }
  jpeg_create_decompress(&cinfo);
  cinfo.mem->max_memory_to_use = static_cast<long>(kMaxRasterBytes);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  jpeg_read_header(&cinfo, TRUE);
  JpegInfo local;
  JpegInfo& header = info ? *info : local;
  FillInfo(cinfo, &header);
  cinfo.dct_method = MethodOf(dct);
  const bool grey = cinfo.num_components == 1;
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : blue_first ? JCS_EXT_BGR : JCS_RGB;
  if (cinfo.image_width > kMaxRasterSide || cinfo.image_height > kMaxRasterSide) {
    jpeg_destroy_decompress(&cinfo);
    return CodecResult::kTooLarge;
  }
  cinfo.scale_num = 1;
  cinfo.scale_denom = static_cast<unsigned>(scale_denom);
  jpeg_calc_output_dimensions(&cinfo);
  header.output_width = cinfo.output_width;
  header.output_height = cinfo.output_height;
  const CodecResult started = begin(header);
  if (started != CodecResult::kOk) {
    jpeg_destroy_decompress(&cinfo);
    return started;
  }
  jpeg_start_decompress(&cinfo);
  if (cmyk) {
    cmyk_row = static_cast<JSAMPLE*>(std::malloc(static_cast<std::size_t>(cinfo.output_width) * 4));
    if (!cmyk_row) {
      errors.result = CodecResult::kOutOfMemory;
      std::longjmp(errors.jump, 1);
    }
  }
  const bool inverted = cinfo.saw_Adobe_marker;
  const int red = blue_first ? 2 : 0, blue = blue_first ? 0 : 2;
  while (cinfo.output_scanline < cinfo.output_height) {
    std::uint8_t* row = row_of(cinfo.output_scanline);
    if (!cmyk) {
      JSAMPROW rows[1] = {row};
      jpeg_read_scanlines(&cinfo, rows, 1);
      continue;
    }
    JSAMPROW rows[1] = {cmyk_row};
    jpeg_read_scanlines(&cinfo, rows, 1);
    for (std::uint32_t x = 0; x < cinfo.output_width; ++x) {
      int c = cmyk_row[4 * x], m = cmyk_row[4 * x + 1], yy = cmyk_row[4 * x + 2], k = cmyk_row[4 * x + 3];
      if (!inverted) {
        c = 255 - c;
        m = 255 - m;
        yy = 255 - yy;
        k = 255 - k;
      }
      row[3 * x + red] = static_cast<std::uint8_t>(c * k / 255);
      row[3 * x + 1] = static_cast<std::uint8_t>(m * k / 255);
      row[3 * x + blue] = static_cast<std::uint8_t>(yy * k / 255);
    }
  }
  jpeg_finish_decompress(&cinfo);
  std::free(cmyk_row);
  cmyk_row = nullptr;
  jpeg_destroy_decompress(&cinfo);
  return CodecResult::kOk;
}

CodecResult DecodeJpeg(std::string_view bytes, JpegDct dct, Raster* raster, JpegInfo* info) {
  *raster = Raster();
  JpegInfo local;
  JpegInfo& header = info ? *info : local;
  const CodecResult result = DecodeJpegRows(
      bytes, dct, false,
      [&](const JpegInfo& h) {
        return AllocateRaster(raster, h.width, h.height, h.components == 1 ? PixelLayout::kGrey : PixelLayout::kRgb);
      },
      [&](std::uint32_t y) { return raster->row(y); }, &header);
  if (result != CodecResult::kOk) {
    *raster = Raster();
    return result;
  }
  raster->x_dpi = header.x_dpi;
  raster->y_dpi = header.y_dpi;
  return CodecResult::kOk;
}

CodecResult EncodeJpeg(const Raster& raster, const JpegEncodeOptions& options, std::string* out) {
  if (raster.layout != PixelLayout::kGrey && raster.layout != PixelLayout::kRgb)
    return CodecResult::kUnsupported;
  if (raster.width == 0 || raster.height == 0 || raster.pixels.size() < raster.row_bytes() * raster.height)
    return CodecResult::kDamaged;
  return EncodeJpegRows(raster, false, [&](std::uint32_t y) { return raster.row(y); }, options, out);
}

CodecResult EncodeJpegRows(const Raster& header, bool blue_first,
                           const std::function<const std::uint8_t*(std::uint32_t)>& row_of,
                           const JpegEncodeOptions& options, std::string* out) {
  if (header.layout != PixelLayout::kGrey && header.layout != PixelLayout::kRgb)
    return CodecResult::kUnsupported;
  if (header.width == 0 || header.height == 0) return CodecResult::kDamaged;
  jpeg_compress_struct cinfo;
  ErrorManager errors;
  cinfo.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnError;
  // The library writes the buffer's address here; its address escapes, so it
  // stays valid after a long jump.
  unsigned char* target = nullptr;
  unsigned long size = 0;
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&cinfo);
    std::free(target);
    return errors.result == CodecResult::kDamaged ? CodecResult::kUnsupported : errors.result;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &target, &size);
  cinfo.image_width = header.width;
  cinfo.image_height = header.height;
  const bool grey = header.layout == PixelLayout::kGrey;
  cinfo.input_components = grey ? 1 : 3;
  cinfo.in_color_space = grey ? JCS_GRAYSCALE : blue_first ? JCS_EXT_BGR : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  int quality = options.quality < 1 ? 1 : options.quality > 100 ? 100 : options.quality;
  jpeg_set_quality(&cinfo, quality, TRUE);
  cinfo.dct_method = MethodOf(options.dct);
  if (options.progressive) jpeg_simple_progression(&cinfo);
  if (options.dpi > 0) {
    cinfo.write_JFIF_header = TRUE;
    cinfo.density_unit = 1;
    cinfo.X_density = cinfo.Y_density = static_cast<UINT16>(options.dpi > 65535 ? 65535 : options.dpi);
  }
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW rows[1] = {const_cast<std::uint8_t*>(row_of(cinfo.next_scanline))};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  out->assign(reinterpret_cast<const char*>(target), size);
  jpeg_destroy_compress(&cinfo);
  std::free(target);
  return CodecResult::kOk;
}

}  // namespace platform::image
