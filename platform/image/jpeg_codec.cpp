#include "platform/image/jpeg_codec.h"

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "platform/cpu_count.h"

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


// A decompressor on the file's bytes, its header read; memory beyond the
// largest picture is refused.
void OpenDecoder(jpeg_decompress_struct& cinfo, std::string_view bytes) {
  jpeg_create_decompress(&cinfo);
  cinfo.mem->max_memory_to_use = static_cast<long>(kMaxRasterBytes);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  jpeg_read_header(&cinfo, TRUE);
}

// --- Decoding a large picture in parts.
//
// The entropy-coded data of a sequential picture can only be read from the
// start, but reading past rows without producing them costs the library
// under half of decoding them. So each part of the picture gets a decoder of
// its own on a thread of its own, which reads past the rows above its part
// and decodes its part alone: the parts lower down read past more, and are
// given fewer rows to make up for it. The rows are the very rows one
// decoder gives; a part that meets anything but clean data gives up, and
// the caller decodes the whole picture again on one thread.

// Pictures from this many pixels on are shared out.
constexpr std::uint64_t kPixelsWorthParts = std::uint64_t{1} << 20;
// More parts read past ever more rows for ever less gain.
constexpr int kMostParts = 4;
// The time reading past a row takes against decoding it, as measured on
// photos; only the sizes of the parts depend on it.
constexpr double kSkipCost = 0.4;

struct BandErrors {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

[[noreturn]] void OnBandError(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<BandErrors*>(cinfo->err)->jump, 1);
}

// Any warning at all: the part is given up, so that a damaged file is
// decoded as one decoder decodes it.
void OnBandMessage(j_common_ptr cinfo, int level) {
  if (level < 0) OnBandError(cinfo);
}

struct Band {
  std::uint32_t first = 0, last = 0;
  bool finish = false;  // the last part also reads the end of the file
};

// Decodes rows [first, last) of the picture into row_of's rows; false when
// the library met anything but clean data.
bool DecodeBand(std::string_view bytes, J_DCT_METHOD method, J_COLOR_SPACE space, const Band& band,
                const std::function<std::uint8_t*(std::uint32_t)>& row_of) {
  jpeg_decompress_struct cinfo;
  BandErrors errors;
  cinfo.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnBandError;
  errors.base.emit_message = OnBandMessage;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  OpenDecoder(cinfo, bytes);
  cinfo.dct_method = method;
  cinfo.out_color_space = space;
  jpeg_start_decompress(&cinfo);
  if (band.first > 0 && jpeg_skip_scanlines(&cinfo, band.first) != band.first) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  while (cinfo.output_scanline < band.last) {
    JSAMPROW rows[1] = {row_of(cinfo.output_scanline)};
    if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) {
      jpeg_destroy_decompress(&cinfo);
      return false;
    }
  }
  if (band.finish) jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

// The parts of a picture of `height` rows for `parts` decoders, on whole
// rows of blocks (`group` rows), sized so that each part's reading past and
// decoding take about as long.
std::vector<Band> BandsOf(std::uint32_t height, std::uint32_t group, int parts) {
  // Part k starts at s(k); it costs kSkipCost * s(k) + s(k + 1) - s(k).
  double total = 0, share = 1;
  for (int k = 0; k < parts; ++k, share *= 1 - kSkipCost) total += share;
  const double each = height / total;
  std::vector<Band> bands;
  double start = 0;
  std::uint32_t first = 0;
  for (int k = 0; k < parts && first < height; ++k) {
    start = each + (1 - kSkipCost) * start;
    std::uint32_t last = k + 1 == parts ? height : static_cast<std::uint32_t>(start / group + 0.5) * group;
    last = std::min(last, height);
    if (last <= first) continue;
    bands.push_back({first, last, last == height});
    first = last;
  }
  return bands;
}

// Whether the picture is shared out: a large sequential one of one or three
// components, decoded at its full size.
bool WorthParts(const jpeg_decompress_struct& cinfo, bool cmyk, int scale_denom) {
#ifdef LIBJPEG_TURBO_VERSION
  return !cmyk && scale_denom == 1 && !cinfo.progressive_mode && !cinfo.arith_code &&
         (cinfo.num_components == 1 || cinfo.num_components == 3) &&
         std::uint64_t{cinfo.image_width} * cinfo.image_height >= kPixelsWorthParts &&
         platform::UsableProcessors() > 1;
#else
  (void)cinfo;
  (void)cmyk;
  (void)scale_denom;
  return false;  // reading past rows is the turbo library's own call
#endif
}

// Decodes the picture in parts; false when a part gave up or no thread could
// be had, and the rows must be decoded again.
bool DecodeInBands(std::string_view bytes, J_DCT_METHOD method, J_COLOR_SPACE space, std::uint32_t height,
                   std::uint32_t group, const std::function<std::uint8_t*(std::uint32_t)>& row_of) {
  const int parts = std::min(kMostParts, platform::UsableProcessors());
  const std::vector<Band> bands = BandsOf(height, group, parts);
  if (bands.size() < 2) return false;
  std::atomic<bool> clean{true};
  std::vector<std::thread> helpers;
  helpers.reserve(bands.size() - 1);
  std::size_t on_this_thread = 0;
  for (std::size_t i = 1; i < bands.size(); ++i) {
    try {
      helpers.emplace_back([&, i] {
        if (!DecodeBand(bytes, method, space, bands[i], row_of)) clean.store(false);
      });
    } catch (const std::system_error&) {
      on_this_thread = bands.size() - i;  // the rest on this thread
      break;
    }
  }
  if (!DecodeBand(bytes, method, space, bands[0], row_of)) clean.store(false);
  for (std::size_t i = bands.size() - on_this_thread; on_this_thread > 0 && i < bands.size(); ++i)
    if (!DecodeBand(bytes, method, space, bands[i], row_of)) clean.store(false);
  for (std::thread& helper : helpers) helper.join();
  return clean.load();
}

}  // namespace

namespace {

// The Orientation tag (274) of the first directory of an Exif block's TIFF
// structure; 1 when it is missing, of another type or out of range.
int OrientationOfExif(std::string_view tiff) {
  if (tiff.size() < 8) return 1;
  const bool little = tiff[0] == 'I' && tiff[1] == 'I';
  if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) return 1;
  const auto byte = [&](std::size_t at) { return static_cast<std::uint32_t>(static_cast<unsigned char>(tiff[at])); };
  const auto read16 = [&](std::size_t at) {
    return little ? byte(at) | byte(at + 1) << 8 : byte(at) << 8 | byte(at + 1);
  };
  const auto read32 = [&](std::size_t at) {
    return little ? read16(at) | read16(at + 2) << 16 : read16(at) << 16 | read16(at + 2);
  };
  if (read16(2) != 42) return 1;
  const std::size_t directory = read32(4);
  if (directory > tiff.size() - 2) return 1;
  const std::size_t entries = read16(directory);
  for (std::size_t i = 0; i < entries; ++i) {
    const std::size_t entry = directory + 2 + 12 * i;
    if (tiff.size() < 12 || entry > tiff.size() - 12) break;
    if (read16(entry) != 274) continue;
    const std::uint32_t value = read16(entry + 8);
    return read16(entry + 2) == 3 && read32(entry + 4) >= 1 && value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
  }
  return 1;
}

}  // namespace

int JpegExifOrientation(std::string_view bytes) {
  if (!LooksLikeJpeg(bytes)) return 1;
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
  // The markers before the picture's data: an APP1 block beginning "Exif"
  // holds the camera's TIFF structure (other APP1 blocks hold XMP).
  std::size_t at = 2;
  while (at + 4 <= bytes.size()) {
    if (byte(at) != 0xFF) return 1;
    const unsigned char marker = byte(at + 1);
    if (marker == 0xFF) {  // a fill byte
      ++at;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return 1;  // the data begin, or the file ends
    const std::size_t length = static_cast<std::size_t>(byte(at + 2)) << 8 | byte(at + 3);
    if (length < 2 || length > bytes.size() - at - 2) return 1;
    static constexpr char kExif[] = {'E', 'x', 'i', 'f', 0, 0};
    if (marker == 0xE1 && length >= 2 + sizeof kExif &&
        bytes.substr(at + 4, sizeof kExif) == std::string_view(kExif, sizeof kExif))
      return OrientationOfExif(bytes.substr(at + 4 + sizeof kExif, length - 2 - sizeof kExif));
    at += 2 + length;
  }
  return 1;
}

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
  OpenDecoder(cinfo, bytes);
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
  if (WorthParts(cinfo, cmyk, scale_denom)) {
    const J_DCT_METHOD method = cinfo.dct_method;
    const J_COLOR_SPACE space = cinfo.out_color_space;
    const std::uint32_t height = cinfo.output_height;
    const auto group = static_cast<std::uint32_t>(cinfo.max_v_samp_factor * DCTSIZE);
    jpeg_destroy_decompress(&cinfo);
    if (DecodeInBands(bytes, method, space, height, group, row_of)) return CodecResult::kOk;
    // Decoded again from the start, as one decoder decodes it.
    OpenDecoder(cinfo, bytes);
    cinfo.dct_method = method;
    cinfo.out_color_space = space;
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
