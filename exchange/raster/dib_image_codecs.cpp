// JPEG and TIFF files of the raster picture, through the codecs of
// platform/image/. JPEG pictures are always held in 24 bits; TIFF pictures
// keep the bit count of the file (1, 4, 8, 24 or 32).
#include <cmath>
#include <cstdio>
#include <cstring>

#include "exchange/raster/dib_image.h"
#include "platform/atomic_file.h"
#include "platform/mapped_file.h"
#include "platform/image/jpeg_codec.h"
#include "platform/image/tiff_codec.h"
#include "platform/user_services.h"

namespace exchange::raster {

namespace {

namespace image = platform::image;

constexpr double kInchesPerMetre = 39.37007874015748;
constexpr int kJpegQuality = 75;
constexpr int kTiffLzw = 5;

// Pixels per metre of a resolution in dots per inch, truncated; the
// default where the file gives none. The small allowance keeps a
// centimetre resolution, which the codec hands over in inches, from
// losing one to rounding.
int PixelsPerMetre(double dpi) {
  if (!(dpi > 0) || dpi * kInchesPerMetre > INT32_MAX) return kDefaultPixelsPerMetre;
  return static_cast<int>(dpi * kInchesPerMetre + 1e-6);
}

}  // namespace

bool CDibImage::ReadJpeg(std::string_view bytes) {
  Clear();
  bool grey = false;
  const image::CodecResult result = image::DecodeJpegRows(
      bytes, image::JpegDct::kIntegerSlow, /*blue_first=*/true,
      [&](const image::JpegInfo& info) {
        grey = info.components == 1;
        if (info.width > image::kMaxRasterSide || info.height > image::kMaxRasterSide)
          return image::CodecResult::kTooLarge;
        return Create(static_cast<int>(info.width), static_cast<int>(info.height), 24, 0, 0)
                   ? image::CodecResult::kOk
                   : image::CodecResult::kOutOfMemory;
      },
      [&](std::uint32_t y) { return stored_row(height_ - 1 - static_cast<int>(y)); });
  if (result != image::CodecResult::kOk) {
    Clear();
    return false;
  }
  if (grey) {
    // Grey rows arrive one byte a pixel at the start of each row: widen
    // them in place from the right.
    for (int r = 0; r < height_; ++r) {
      std::uint8_t* row = stored_row(r);
      for (int x = width_ - 1; x >= 0; --x) row[x * 3] = row[x * 3 + 1] = row[x * 3 + 2] = row[x];
    }
  }
  return true;
}

bool CDibImage::JpegBytes(std::string* out) const {
  if (empty() || bit_count_ != 24) return false;
  image::Raster raster;
  if (image::AllocateRaster(&raster, width_, height_, image::PixelLayout::kRgb) != image::CodecResult::kOk)
    return false;
  for (int y = 0; y < height_; ++y) {
    const std::uint8_t* from = stored_row(height_ - 1 - y);
    std::uint8_t* to = raster.row(y);
    for (int x = 0; x < width_; ++x) {
      to[x * 3] = from[x * 3 + 2];
      to[x * 3 + 1] = from[x * 3 + 1];
      to[x * 3 + 2] = from[x * 3];
    }
  }
  image::JpegEncodeOptions options;
  options.quality = kJpegQuality;
  return image::EncodeJpeg(raster, options, out) == image::CodecResult::kOk;
}

bool CDibImage::LoadJpeg(const std::filesystem::path& path) {
  Clear();
  platform::MappedFile file;
  return file.Load(path) && ReadJpeg(file.view());
}

bool CDibImage::SaveJpeg(const std::filesystem::path& path) const {
  std::string bytes;
  return JpegBytes(&bytes) && platform::WriteFileAtomically(path, bytes);
}

bool CDibImage::ReadTiff(std::string_view bytes) {
  Clear();
  image::TiffInfo info;
  if (image::ReadTiffInfo(bytes, &info) != image::CodecResult::kOk) return false;
  if (info.compression == kTiffLzw) return false;  // refused without a message
  if (info.photometric > 3) {
    char text[96];
    std::snprintf(text, sizeof text, "Can't display photometric interpretation type %d", info.photometric);
    platform::UserServices().MessageBox(text, "", platform::kMbOk);
    return false;
  }
  // Samples above 8 bits (48-bit colour, 16-bit grey) are not held.
  if (info.bits_per_sample > 8) return false;
  // A picture larger than any the decoders allocate is refused by what the
  // header declares, before a row is decoded: a few hundred damaged bytes
  // declaring 65287 x 63235 pixels kept the decoding busy for minutes.
  if (info.width > image::kMaxRasterSide || info.height > image::kMaxRasterSide ||
      static_cast<std::uint64_t>(info.width) * info.height > image::kMaxRasterBytes)
    return false;
  int bit_count = 0;
  bool invert = false;
  const image::CodecResult result = image::DecodeTiffRows(
      bytes,
      [&](const image::Raster& header) {
        switch (header.layout) {
          // Four colours of two bits a pixel are held in four bits.
          case image::PixelLayout::kIndexed: bit_count = header.source_bits == 2 ? 4 : header.source_bits; break;
          case image::PixelLayout::kGrey: bit_count = 8; break;
          case image::PixelLayout::kRgb: bit_count = 24; break;
          case image::PixelLayout::kRgba: bit_count = 32; break;
          case image::PixelLayout::kGreyAlpha: return image::CodecResult::kUnsupported;
        }
        if (!Create(static_cast<int>(header.width), static_cast<int>(header.height), bit_count,
                    PixelsPerMetre(info.x_dpi), PixelsPerMetre(info.y_dpi), 0, 0))
          return image::CodecResult::kOutOfMemory;
        if (header.layout == image::PixelLayout::kGrey) {
          for (int i = 0; i < 256; ++i) {
            const auto v = static_cast<std::uint8_t>(i);
            set_table_color(i, {v, v, v});
          }
        } else {
          for (std::size_t i = 0; i < header.palette.size() && static_cast<int>(i) < entries_; ++i)
            set_table_color(static_cast<int>(i),
                            {header.palette[i][0], header.palette[i][1], header.palette[i][2]});
        }
        // As after every load, 0 is the dark colour of a two-colour
        // picture: a light first colour swaps the two and inverts the
        // pixels (their padding stays 0).
        invert = bit_count_ == 1 && Brightness(table_color(1)) < Brightness(table_color(0));
        if (invert) {
          const PaletteColor first = table_color(0);
          set_table_color(0, table_color(1));
          set_table_color(1, first);
        }
        return image::CodecResult::kOk;
      },
      [&](std::uint32_t y, const std::uint8_t* from) {
        // Rows come top first; the picture keeps them bottom first.
        std::uint8_t* to = stored_row(height_ - 1 - static_cast<int>(y));
        switch (bit_count) {
          case 1:
            for (int x = 0; x < width_; ++x)
              if ((from[x] & 1) != invert) to[x / 8] |= static_cast<std::uint8_t>(0x80 >> x % 8);
            break;
          case 4:
            for (int x = 0; x < width_; ++x)
              to[x / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? (from[x] & 0x0F) << 4 : from[x] & 0x0F);
            break;
          case 8: std::memcpy(to, from, static_cast<std::size_t>(width_)); break;
          case 24:
            for (int x = 0; x < width_; ++x, from += 3, to += 3) {
              to[0] = from[2];
              to[1] = from[1];
              to[2] = from[0];
            }
            break;
          case 32:
            for (int x = 0; x < width_; ++x, from += 4, to += 4) {
              to[0] = from[2];
              to[1] = from[1];
              to[2] = from[0];
              to[3] = from[3];
            }
            break;
        }
      });
  if (result != image::CodecResult::kOk) {
    Clear();
    return false;
  }
  MakeColorTablePalette();
  return true;
}

bool CDibImage::TiffBytes(int compression, std::string* out) const {
  if (empty()) return false;
  image::Raster header;
  header.width = static_cast<std::uint32_t>(width_);
  header.height = static_cast<std::uint32_t>(height_);
  switch (bit_count_) {
    case 1: {
      // Bilevel files say which value is black: min-is-black when entry 0
      // is the darker, else min-is-white, with the pixels as held.
      header.layout = image::PixelLayout::kIndexed;
      header.source_bits = 1;
      const bool zero_dark = Brightness(table_color(0)) < Brightness(table_color(1));
      header.palette = zero_dark ? decltype(header.palette){{0, 0, 0}, {255, 255, 255}}
                                 : decltype(header.palette){{255, 255, 255}, {0, 0, 0}};
      break;
    }
    case 4:
    case 8:
      header.layout = image::PixelLayout::kIndexed;
      header.source_bits = bit_count_;
      for (int i = 0; i < entries_; ++i) {
        const PaletteColor c = table_color(i);
        header.palette.push_back({c.red, c.green, c.blue});
      }
      break;
    case 24: header.layout = image::PixelLayout::kRgb; break;
    default: return false;
  }
  if (compression < 0) compression = bit_count_ == 1 ? 4 : 1;
  std::vector<std::uint8_t> line;
  try {
    line.resize(static_cast<std::size_t>(width_) * 3);
  } catch (const std::bad_alloc&) {
    return false;
  }
  image::TiffEncodeOptions options;
  options.compression = compression;
  options.dpi = static_cast<int>(x_pixels_per_metre() * 0.0254 + 0.5);
  const auto row_of = [&](std::uint32_t y) -> const std::uint8_t* {
    const std::uint8_t* from = stored_row(height_ - 1 - static_cast<int>(y));
    for (int x = 0; x < width_; ++x) {
      switch (bit_count_) {
        case 1: line[x] = from[x / 8] >> (7 - x % 8) & 1; break;
        case 4: line[x] = x % 2 == 0 ? from[x / 2] >> 4 : from[x / 2] & 0x0F; break;
        case 8: line[x] = from[x]; break;
        default:
          line[x * 3] = from[x * 3 + 2];
          line[x * 3 + 1] = from[x * 3 + 1];
          line[x * 3 + 2] = from[x * 3];
      }
    }
    return line.data();
  };
  return image::EncodeTiffRows(header, row_of, options, out) == image::CodecResult::kOk;
}

bool CDibImage::LoadTiff(const std::filesystem::path& path) {
  Clear();
  platform::MappedFile file;
  return file.Load(path) && ReadTiff(file.view());
}

bool CDibImage::SaveTiff(const std::filesystem::path& path, int compression) const {
  std::string bytes;
  return TiffBytes(compression, &bytes) && platform::WriteFileAtomically(path, bytes);
}

}  // namespace exchange::raster
