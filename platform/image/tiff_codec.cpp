#include "platform/image/tiff_codec.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <tiffio.h>

namespace platform::image {

namespace {

// A file in memory that libtiff reads, or writes and reads back.
struct MemoryFile {
  std::string data;
  std::string_view view;  // what is read when not writing
  bool writing = false;
  std::uint64_t position = 0;

  std::string_view bytes() const { return writing ? std::string_view(data) : view; }
};

tmsize_t ReadProc(thandle_t handle, void* buffer, tmsize_t size) {
  auto* file = static_cast<MemoryFile*>(handle);
  const std::string_view bytes = file->bytes();
  if (size <= 0 || file->position >= bytes.size()) return 0;
  const std::size_t n = std::min<std::uint64_t>(size, bytes.size() - file->position);
  std::memcpy(buffer, bytes.data() + file->position, n);
  file->position += n;
  return static_cast<tmsize_t>(n);
}

tmsize_t WriteProc(thandle_t handle, void* buffer, tmsize_t size) {
  auto* file = static_cast<MemoryFile*>(handle);
  if (!file->writing || size < 0) return -1;
  const std::size_t end = file->position + size;
  if (end > file->data.size()) file->data.resize(end);
  std::memcpy(file->data.data() + file->position, buffer, size);
  file->position = end;
  return size;
}

toff_t SeekProc(thandle_t handle, toff_t offset, int whence) {
  auto* file = static_cast<MemoryFile*>(handle);
  std::uint64_t base = 0;
  if (whence == SEEK_CUR) base = file->position;
  if (whence == SEEK_END) base = file->bytes().size();
  const std::uint64_t target = base + offset;
  if (!file->writing && target > file->view.size()) return static_cast<toff_t>(-1);
  if (target > (std::uint64_t{1} << 40)) return static_cast<toff_t>(-1);
  file->position = target;
  return target;
}

int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t handle) { return static_cast<MemoryFile*>(handle)->bytes().size(); }
// Reading maps the bytes: libtiff then decodes strips straight from them
// instead of copying each into a buffer of its own first. It only reads
// through the map.
int MapProc(thandle_t handle, void** base, toff_t* size) {
  auto* file = static_cast<MemoryFile*>(handle);
  if (file->writing || file->view.empty()) return 0;
  *base = const_cast<char*>(file->view.data());
  *size = static_cast<toff_t>(file->view.size());
  return 1;
}
void UnmapProc(thandle_t, void*, toff_t) {}

int QuietHandler(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TiffCloser {
  void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

TiffHandle Open(MemoryFile* file, const char* mode) {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(kMaxRasterBytes));
  TIFFOpenOptionsSetErrorHandlerExtR(options, QuietHandler, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, QuietHandler, nullptr);
  TIFF* tif = TIFFClientOpenExt("memory", mode, file, ReadProc, WriteProc, SeekProc, CloseProc,
                                SizeProc, MapProc, UnmapProc, options);
  TIFFOpenOptionsFree(options);
  return TiffHandle(tif);
}

bool LooksLikeTiff(std::string_view bytes) {
  return bytes.size() >= 8 && (bytes.substr(0, 4) == std::string_view("II*\0", 4) ||
                               bytes.substr(0, 4) == std::string_view("MM\0*", 4) ||
                               bytes.substr(0, 4) == std::string_view("II+\0", 4) ||
                               bytes.substr(0, 4) == std::string_view("MM\0+", 4));
}

void FillInfo(TIFF* tif, TiffInfo* info) {
  std::uint32_t width = 0, height = 0;
  std::uint16_t bits = 1, samples = 1, compression = 1, photometric = 0, unit = RESUNIT_INCH;
  std::uint16_t extra_count = 0;
  std::uint16_t* extra = nullptr;
  float xres = 0, yres = 0;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
  TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
  TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extra_count, &extra);
  info->width = width;
  info->height = height;
  info->bits_per_sample = bits;
  info->samples_per_pixel = samples;
  info->compression = compression;
  info->photometric = photometric;
  info->has_alpha = extra_count > 0 && extra &&
                    (extra[0] == EXTRASAMPLE_ASSOCALPHA || extra[0] == EXTRASAMPLE_UNASSALPHA);
  info->x_dpi = info->y_dpi = 0;
  if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xres) && TIFFGetField(tif, TIFFTAG_YRESOLUTION, &yres)) {
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    const double scale = unit == RESUNIT_CENTIMETER ? 2.54 : unit == RESUNIT_INCH ? 1.0 : 0.0;
    info->x_dpi = xres * scale;
    info->y_dpi = yres * scale;
  }
}

// Reads every row of a strip image through scanlines into `rows`, packed as
// the file stores them.
// Whether a picture kept in tiles has them start on a byte in each row,
// as the tiles' multiple of 16 pixels gives them; the rows are put
// together from whole bytes of the tiles.
bool TilesStartOnBytes(TIFF* tif, int bits) {
  std::uint32_t tile_width = 0;
  return TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tile_width) && tile_width > 0 &&
         static_cast<std::uint64_t>(tile_width) * bits % 8 == 0;
}

// The rows of a one-sample picture kept in tiles, a band of tiles at a
// time, each row put together from its tiles as a scanline would hold it.
bool ReadTiledLines(TIFF* tif, std::uint32_t height, std::vector<std::uint8_t>* line,
                    const std::function<void(std::uint32_t, const std::uint8_t*)>& take) {
  // Tiles far beyond any a writer makes (a 8192 x 8192 grey tile is 64
  // MiB) come from a damaged header and are not allocated.
  constexpr tmsize_t kMaxTileBytes = tmsize_t{64} << 20;
  std::uint32_t tile_width = 0, tile_length = 0;
  if (!TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tile_width) || !TIFFGetField(tif, TIFFTAG_TILELENGTH, &tile_length) ||
      tile_width == 0 || tile_length == 0)
    return false;
  const tmsize_t tile_row = TIFFTileRowSize(tif), tile_size = TIFFTileSize(tif);
  if (tile_row <= 0 || tile_size > kMaxTileBytes || tile_size < tile_row * static_cast<tmsize_t>(tile_length))
    return false;
  const std::size_t line_bytes = line->size(), row_bytes = static_cast<std::size_t>(tile_row);
  // The band holds no more rows than the picture has.
  const std::uint32_t band_rows = std::min(tile_length, height);
  std::vector<std::uint8_t> tile, band;
  try {
    tile.resize(static_cast<std::size_t>(tile_size));
    band.resize(line_bytes * band_rows);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (std::uint32_t top = 0; top < height; top += tile_length) {
    for (std::size_t at = 0, x = 0; at < line_bytes; at += row_bytes, x += tile_width) {
      if (TIFFReadTile(tif, tile.data(), static_cast<std::uint32_t>(x), top, 0, 0) < 0) return false;
      const std::size_t count = std::min(row_bytes, line_bytes - at);
      for (std::uint32_t r = 0; r < band_rows; ++r)
        std::memcpy(band.data() + r * line_bytes + at, tile.data() + r * row_bytes, count);
    }
    for (std::uint32_t r = 0; r < band_rows && top + r < height; ++r) take(top + r, band.data() + r * line_bytes);
  }
  return true;
}

bool ReadScanlines(TIFF* tif, std::uint32_t height, std::vector<std::uint8_t>* line,
                   const std::function<void(std::uint32_t, const std::uint8_t*)>& take) {
  if (TIFFIsTiled(tif)) return ReadTiledLines(tif, height, line, take);
  for (std::uint32_t y = 0; y < height; ++y) {
    if (TIFFReadScanline(tif, line->data(), y, 0) < 0) return false;
    take(y, line->data());
  }
  return true;
}

// Whether a separated picture's inks are cyan, magenta, yellow and black
// (the InkSet tag's default).
bool InksAreCmyk(TIFF* tif) {
  std::uint16_t inks = INKSET_CMYK;
  TIFFGetFieldDefaulted(tif, TIFFTAG_INKSET, &inks);
  return inks == INKSET_CMYK;
}

// The light an ink and the black ink leave of one primary, as libtiff's
// RGBA reader computes it for 8-bit samples: (255 - k) (255 - ink) / 255.
std::uint8_t InkToLight8(std::uint8_t ink, std::uint8_t black) {
  return static_cast<std::uint8_t>((255u - black) * (255u - ink) / 255u);
}

// The same for 16-bit samples, rounded to the nearest 8-bit level.
std::uint8_t InkToLight16(std::uint16_t ink, std::uint16_t black) {
  constexpr std::uint64_t kScale = 65535ull * 257ull;
  const std::uint64_t light = static_cast<std::uint64_t>(65535u - black) * (65535u - ink);
  return static_cast<std::uint8_t>((light + kScale / 2) / kScale);
}

// A 16-bit sample of a scanline: libtiff hands them over in the host's
// byte order.
std::uint16_t LoadSample16(const std::uint8_t* at) {
  std::uint16_t v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

// The rows of `header` go to `take_row` one at a time.
using RowSink = std::function<void(std::uint32_t, const std::uint8_t*)>;

// Reads every scanline of a strip image, converts it into a row of the
// header's layout (`convert(line, row)`) and hands the row to `take_row`,
// once `begin` took the header.
template <typename Convert>
CodecResult TakeConvertedScanlines(TIFF* tif, std::uint32_t height, std::vector<std::uint8_t>* line,
                                   const Raster& header,
                                   const std::function<CodecResult(const Raster&)>& begin,
                                   const RowSink& take_row, Convert convert) {
  std::vector<std::uint8_t> row;
  try {
    row.resize(header.row_bytes());
  } catch (const std::bad_alloc&) {
    return CodecResult::kOutOfMemory;
  }
  const CodecResult started = begin(header);
  if (started != CodecResult::kOk) return started;
  const bool ok = ReadScanlines(tif, height, line, [&](std::uint32_t y, const std::uint8_t* from) {
    convert(from, row.data());
    take_row(y, row.data());
  });
  return ok ? CodecResult::kOk : CodecResult::kDamaged;
}

CodecResult DecodeThroughRgba(TIFF* tif, const TiffInfo& info, Raster* header,
                              const std::function<CodecResult(const Raster&)>& begin, const RowSink& take_row) {
  char message[1024];
  if (!TIFFRGBAImageOK(tif, message)) return CodecResult::kUnsupported;
  // libtiff's reader needs four bytes a pixel besides the picture.
  if (static_cast<std::uint64_t>(info.width) * info.height * 4 > kMaxRasterBytes) return CodecResult::kTooLarge;
  header->layout = info.has_alpha ? PixelLayout::kRgba : PixelLayout::kRgb;
  std::vector<std::uint32_t> pixels;
  std::vector<std::uint8_t> row;
  try {
    pixels.resize(static_cast<std::size_t>(info.width) * info.height);
    row.resize(header->row_bytes());
  } catch (const std::bad_alloc&) {
    return CodecResult::kOutOfMemory;
  }
  // The reader accepts some variants it has no conversion for (16-bit
  // CMYK in tiles, among others) and says so only when it begins: such a
  // file is sound, only not readable here.
  TIFFRGBAImage image;
  if (!TIFFRGBAImageBegin(&image, tif, 0, message)) return CodecResult::kUnsupported;
  image.req_orientation = ORIENTATION_TOPLEFT;
  const int got = TIFFRGBAImageGet(&image, pixels.data(), info.width, info.height);
  TIFFRGBAImageEnd(&image);
  if (!got) return CodecResult::kDamaged;
  const CodecResult started = begin(*header);
  if (started != CodecResult::kOk) return started;
  const int channels = ChannelsOf(header->layout);
  for (std::uint32_t y = 0; y < info.height; ++y) {
    const std::uint32_t* from = pixels.data() + static_cast<std::size_t>(y) * info.width;
    for (std::uint32_t x = 0; x < info.width; ++x) {
      std::uint8_t* p = row.data() + static_cast<std::size_t>(x) * channels;
      p[0] = static_cast<std::uint8_t>(TIFFGetR(from[x]));
      p[1] = static_cast<std::uint8_t>(TIFFGetG(from[x]));
      p[2] = static_cast<std::uint8_t>(TIFFGetB(from[x]));
      if (channels == 4) p[3] = static_cast<std::uint8_t>(TIFFGetA(from[x]));
    }
    take_row(y, row.data());
  }
  return CodecResult::kOk;
}

}  // namespace

CodecResult ReadTiffInfo(std::string_view bytes, TiffInfo* info) {
  if (!LooksLikeTiff(bytes)) return CodecResult::kNotThisFormat;
  MemoryFile file;
  file.view = bytes;
  TiffHandle tif = Open(&file, "r");
  if (!tif) return CodecResult::kDamaged;
  FillInfo(tif.get(), info);
  if (info->width == 0 || info->height == 0) return CodecResult::kDamaged;
  return CodecResult::kOk;
}

CodecResult DecodeTiffRows(std::string_view bytes, const std::function<CodecResult(const Raster&)>& begin,
                           const std::function<void(std::uint32_t, const std::uint8_t*)>& take_row,
                           TiffInfo* info) {
  if (!LooksLikeTiff(bytes)) return CodecResult::kNotThisFormat;
  MemoryFile file;
  file.view = bytes;
  TiffHandle tif = Open(&file, "r");
  if (!tif) return CodecResult::kDamaged;
  TiffInfo local;
  TiffInfo& fields = info ? *info : local;
  FillInfo(tif.get(), &fields);
  if (fields.width == 0 || fields.height == 0) return CodecResult::kDamaged;
  if (fields.width > kMaxRasterSide || fields.height > kMaxRasterSide) return CodecResult::kTooLarge;
  Raster header;
  header.width = fields.width;
  header.height = fields.height;
  header.x_dpi = fields.x_dpi;
  header.y_dpi = fields.y_dpi;
  std::uint16_t planar = PLANARCONFIG_CONTIG;
  TIFFGetFieldDefaulted(tif.get(), TIFFTAG_PLANARCONFIG, &planar);
  const int bits = fields.bits_per_sample;
  const int samples = fields.samples_per_pixel;
  const int photometric = fields.photometric;
  const bool strips = !TIFFIsTiled(tif.get()) && (planar == PLANARCONFIG_CONTIG || samples == 1);
  const bool grey = photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE;
  const bool inverted = photometric == PHOTOMETRIC_MINISWHITE;
  // A scanline of the layouts read directly holds at most ten bytes a pixel
  // (16-bit CMYK with alpha); a larger one comes from a damaged header and
  // is never allocated.
  const tmsize_t line_size = TIFFScanlineSize(tif.get());
  std::vector<std::uint8_t> line;
  auto check_line = [&](std::size_t need) {
    if (line_size <= 0 || static_cast<std::size_t>(line_size) < need ||
        static_cast<std::size_t>(line_size) > static_cast<std::size_t>(fields.width) * 10 + 16)
      return false;
    try {
      line.resize(static_cast<std::size_t>(line_size));
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  };
  // Grey and palette pictures stay so whether kept in strips or in tiles.
  const bool one_sample_rows =
      samples == 1 && (strips || (TIFFIsTiled(tif.get()) && TilesStartOnBytes(tif.get(), bits)));
  if (one_sample_rows && (bits == 1 || bits == 2 || bits == 4 || bits == 8) &&
      (grey || photometric == PHOTOMETRIC_PALETTE)) {
    const bool indexed = bits < 8 || photometric == PHOTOMETRIC_PALETTE;
    header.layout = indexed ? PixelLayout::kIndexed : PixelLayout::kGrey;
    header.source_bits = bits;
    if (!check_line((static_cast<std::size_t>(fields.width) * bits + 7) / 8)) return CodecResult::kDamaged;
    const int levels = 1 << bits;
    if (photometric == PHOTOMETRIC_PALETTE) {
      std::uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
      if (!TIFFGetField(tif.get(), TIFFTAG_COLORMAP, &red, &green, &blue)) return CodecResult::kDamaged;
      for (int i = 0; i < levels; ++i)
        header.palette.push_back({static_cast<std::uint8_t>(red[i] >> 8),
                                  static_cast<std::uint8_t>(green[i] >> 8),
                                  static_cast<std::uint8_t>(blue[i] >> 8)});
    } else if (indexed) {
      for (int i = 0; i < levels; ++i) {
        const int level = i * 255 / (levels - 1);
        const auto v = static_cast<std::uint8_t>(inverted ? 255 - level : level);
        header.palette.push_back({v, v, v});
      }
    }
    const CodecResult read = TakeConvertedScanlines(
        tif.get(), fields.height, &line, header, begin, take_row, [&](const std::uint8_t* from, std::uint8_t* to) {
          for (std::uint32_t x = 0; x < fields.width; ++x) {
            std::uint8_t v;
            if (bits == 1) v = from[x / 8] >> (7 - x % 8) & 1;
            else if (bits == 2) v = from[x / 4] >> (6 - 2 * (x % 4)) & 3;
            else if (bits == 4) v = x % 2 == 0 ? from[x / 2] >> 4 : from[x / 2] & 0x0F;
            else v = from[x];
            to[x] = !indexed && inverted ? static_cast<std::uint8_t>(255 - v) : v;
          }
        });
    if (read != CodecResult::kOk) return read;
  } else if (bits == 16 && grey && (samples == 1 ? one_sample_rows : strips && samples == 2 && fields.has_alpha)) {
    // Grey of 16 bits a sample, as scanners and measuring instruments write
    // it, stays grey (with its alpha): libtiff's RGBA reader would make it
    // colour. Each sample keeps its high byte, as that reader and the PNG
    // reader take it.
    header.layout = samples == 1 ? PixelLayout::kGrey : PixelLayout::kGreyAlpha;
    header.source_bits = 16;
    if (!check_line(static_cast<std::size_t>(fields.width) * samples * 2)) return CodecResult::kDamaged;
    const CodecResult read = TakeConvertedScanlines(
        tif.get(), fields.height, &line, header, begin, take_row, [&](const std::uint8_t* from, std::uint8_t* to) {
          for (std::size_t i = 0; i < static_cast<std::size_t>(fields.width) * samples; ++i) {
            const auto v = static_cast<std::uint8_t>(LoadSample16(from + 2 * i) >> 8);
            to[i] = inverted && i % samples == 0 ? static_cast<std::uint8_t>(255 - v) : v;
          }
        });
    if (read != CodecResult::kOk) return read;
  } else if (strips && bits == 8 &&
             ((photometric == PHOTOMETRIC_RGB && (samples == 3 || (samples == 4 && fields.has_alpha))) ||
              (photometric == PHOTOMETRIC_MINISBLACK && samples == 2 && fields.has_alpha))) {
    header.layout = samples == 3 ? PixelLayout::kRgb : samples == 4 ? PixelLayout::kRgba : PixelLayout::kGreyAlpha;
    if (!check_line(header.row_bytes())) return CodecResult::kDamaged;
    const CodecResult started = begin(header);
    if (started != CodecResult::kOk) return started;
    if (!ReadScanlines(tif.get(), fields.height, &line, take_row)) return CodecResult::kDamaged;
  } else if (strips && photometric == PHOTOMETRIC_SEPARATED && samples >= 4 && (bits == 8 || bits == 16) &&
             InksAreCmyk(tif.get())) {
    // CMYK, as print work keeps pictures: libtiff's RGBA reader converts
    // only 8-bit samples, so both depths are converted here, 8-bit ones as
    // that reader does. Samples past the fourth (alpha) are left out.
    header.layout = PixelLayout::kRgb;
    const std::size_t sample_bytes = static_cast<std::size_t>(bits / 8);
    if (!check_line(static_cast<std::size_t>(fields.width) * samples * sample_bytes)) return CodecResult::kDamaged;
    const CodecResult read = TakeConvertedScanlines(
        tif.get(), fields.height, &line, header, begin, take_row, [&](const std::uint8_t* from, std::uint8_t* to) {
          for (std::uint32_t x = 0; x < fields.width; ++x) {
            const std::uint8_t* pixel = from + static_cast<std::size_t>(x) * samples * sample_bytes;
            for (int c = 0; c < 3; ++c)
              to[3 * x + c] = bits == 8 ? InkToLight8(pixel[c], pixel[3])
                                        : InkToLight16(LoadSample16(pixel + 2 * c), LoadSample16(pixel + 6));
          }
        });
    if (read != CodecResult::kOk) return read;
  } else {
    const CodecResult result = DecodeThroughRgba(tif.get(), fields, &header, begin, take_row);
    if (result != CodecResult::kOk) return result;
  }
  return CodecResult::kOk;
}

CodecResult DecodeTiff(std::string_view bytes, Raster* raster, TiffInfo* info) {
  *raster = Raster();
  const CodecResult result = DecodeTiffRows(
      bytes,
      [&](const Raster& header) {
        const CodecResult made = AllocateRaster(raster, header.width, header.height, header.layout);
        if (made != CodecResult::kOk) return made;
        raster->source_bits = header.source_bits;
        raster->palette = header.palette;
        raster->x_dpi = header.x_dpi;
        raster->y_dpi = header.y_dpi;
        return CodecResult::kOk;
      },
      [&](std::uint32_t y, const std::uint8_t* row) { std::memcpy(raster->row(y), row, raster->row_bytes()); },
      info);
  if (result != CodecResult::kOk) *raster = Raster();
  return result;
}

CodecResult EncodeTiff(const Raster& raster, const TiffEncodeOptions& options, std::string* out) {
  if (raster.width == 0 || raster.height == 0 || raster.pixels.size() < raster.row_bytes() * raster.height)
    return CodecResult::kDamaged;
  return EncodeTiffRows(raster, [&](std::uint32_t y) { return raster.row(y); }, options, out);
}

CodecResult EncodeTiffRows(const Raster& raster, const std::function<const std::uint8_t*(std::uint32_t)>& row_of,
                           const TiffEncodeOptions& options, std::string* out) {
  if (raster.width == 0 || raster.height == 0) return CodecResult::kDamaged;
  const int compression = options.compression;
  if (compression != COMPRESSION_NONE && compression != COMPRESSION_CCITTRLE &&
      compression != COMPRESSION_CCITTFAX3 && compression != COMPRESSION_CCITTFAX4 &&
      compression != COMPRESSION_LZW && compression != COMPRESSION_PACKBITS)
    return CodecResult::kUnsupported;
  int bits = 8, samples = 1, photometric = PHOTOMETRIC_MINISBLACK;
  bool alpha = false;
  switch (raster.layout) {
    case PixelLayout::kIndexed:
      bits = raster.source_bits == 1 || raster.source_bits == 4 ? raster.source_bits : 8;
      if (raster.palette.empty() || raster.palette.size() > (1u << bits)) return CodecResult::kUnsupported;
      photometric = PHOTOMETRIC_PALETTE;
      if (bits == 1 && raster.palette.size() == 2) {
        // Black and white are stored as bilevel, whichever comes first, so
        // that fax readers take them.
        const std::array<std::uint8_t, 3> black{0, 0, 0}, white{255, 255, 255};
        if (raster.palette[0] == black && raster.palette[1] == white) photometric = PHOTOMETRIC_MINISBLACK;
        if (raster.palette[0] == white && raster.palette[1] == black) photometric = PHOTOMETRIC_MINISWHITE;
      }
      break;
    case PixelLayout::kGrey: break;
    case PixelLayout::kGreyAlpha: samples = 2; alpha = true; break;
    case PixelLayout::kRgb: samples = 3; photometric = PHOTOMETRIC_RGB; break;
    case PixelLayout::kRgba: samples = 4; alpha = true; photometric = PHOTOMETRIC_RGB; break;
  }
  if ((compression == COMPRESSION_CCITTRLE || compression == COMPRESSION_CCITTFAX3 ||
       compression == COMPRESSION_CCITTFAX4) &&
      !(bits == 1 && samples == 1))
    return CodecResult::kUnsupported;
  MemoryFile file;
  file.writing = true;
  // Room for the uncompressed picture up front: the file never moves while
  // it grows (untouched room costs no memory).
  file.data.reserve(raster.row_bytes() * raster.height + 65536);
  {
    TiffHandle tif = Open(&file, "w");
    if (!tif) return CodecResult::kOutOfMemory;
    TIFF* t = tif.get();
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, raster.width);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, raster.height);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    if (alpha) {
      std::uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
      TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    std::vector<std::uint16_t> red, green, blue;
    if (photometric == PHOTOMETRIC_PALETTE) {
      red.assign(1u << bits, 0);
      green.assign(1u << bits, 0);
      blue.assign(1u << bits, 0);
      for (std::size_t i = 0; i < raster.palette.size(); ++i) {
        red[i] = static_cast<std::uint16_t>(raster.palette[i][0] * 257);
        green[i] = static_cast<std::uint16_t>(raster.palette[i][1] * 257);
        blue[i] = static_cast<std::uint16_t>(raster.palette[i][2] * 257);
      }
      TIFFSetField(t, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    }
    if (options.dpi > 0) {
      TIFFSetField(t, TIFFTAG_XRESOLUTION, static_cast<float>(options.dpi));
      TIFFSetField(t, TIFFTAG_YRESOLUTION, static_cast<float>(options.dpi));
      TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    }
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
    const std::size_t packed = (static_cast<std::size_t>(raster.width) * bits * samples + 7) / 8;
    std::vector<std::uint8_t> line(packed, 0);
    for (std::uint32_t y = 0; y < raster.height; ++y) {
      const std::uint8_t* from = row_of(y);
      if (bits == 8) {
        std::memcpy(line.data(), from, packed);
      } else {
        std::fill(line.begin(), line.end(), 0);
        for (std::uint32_t x = 0; x < raster.width; ++x) {
          if (bits == 1) {
            // The bit is the index: bilevel files were chosen so that 0 is
            // the first palette colour.
            if (from[x] != 0) line[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
          } else {
            line[x / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? (from[x] & 0x0F) << 4 : from[x] & 0x0F);
          }
        }
      }
      if (TIFFWriteScanline(t, line.data(), y, 0) < 0) return CodecResult::kUnsupported;
    }
    if (!TIFFWriteDirectory(t)) return CodecResult::kUnsupported;
  }
  *out = std::move(file.data);
  return CodecResult::kOk;
}

}  // namespace platform::image
