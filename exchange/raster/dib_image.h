// The program's one raster picture: a 40-byte bitmap information header with
// its colour table and the pixel rows bottom row first, each row padded to a
// multiple of 4 bytes, as Windows bitmaps hold them. It reads and writes BMP
// files by its own code and JPEG and TIFF files through platform/image/.
// Its palette is a plain list of colours: displays are true-colour, so it is
// never realised, only used to pick colours.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "document/linked_files.h"
#include "platform/fresh_memory.h"
#include "view/canvas.h"

namespace exchange::raster {

struct PaletteColor {
  std::uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const PaletteColor&) const = default;
};
using Palette = std::vector<PaletteColor>;

// The sum of the three channels: which of two colours is the darker.
inline int Brightness(PaletteColor c) { return c.red + c.green + c.blue; }

struct PixelColor {
  std::uint8_t red = 0, green = 0, blue = 0, fourth = 0;
  bool operator==(const PixelColor&) const = default;
};

// The resolution callers give where they have none: 72 dots per inch.
constexpr int kDefaultPixelsPerMetre = 2834;
constexpr int kInfoHeaderBytes = 40;
constexpr int kFileHeaderBytes = 14;

class CDibImage final : public document::RasterImage {
 public:
  CDibImage() = default;
  CDibImage(const CDibImage&) = delete;
  CDibImage& operator=(const CDibImage&) = delete;
  CDibImage(CDibImage&&) = default;
  CDibImage& operator=(CDibImage&&) = default;

  // ((width x bit count + 7) / 8) raised to a multiple of 4.
  static int GetRowBytes(int width, int bit_count);
  // 2, 16, 256 for 1, 4, 8 bits; 0 for 16, 24, 32; -1 for any other.
  static int GetColorTableEntries(int bit_count);

  // Builds a new zero-filled image from the header's fields; false (and the
  // image empty) for a refused bit count, a side of 0 or below or above
  // 65,535, or a picture too large to hold.
  bool CreateFromHeader(int header_size, int width, int height, int planes, int bit_count,
                        int compression, int image_size, int x_pixels_per_metre,
                        int y_pixels_per_metre, int colors_used, int colors_important);
  bool Create(int width, int height, int bit_count,
              int x_pixels_per_metre = kDefaultPixelsPerMetre,
              int y_pixels_per_metre = kDefaultPixelsPerMetre, int colors_used = 0,
              int colors_important = 0);
  // A deep copy of the other's header, colour table and rows; the palette is
  // not copied. False when the other is null or empty.
  bool CopyFrom(const CDibImage* other);
  void Clear();
  bool empty() const { return header_.empty(); }

  // Files. Load reads ".bmp", ".jpg" and ".jpeg" by the path's end (case
  // ignored); Save writes ".jpg"/".jpeg" as JPEG and every other path as BMP.
  // Writers replace the target through a temporary file.
  bool Load(const std::filesystem::path& path);
  bool Save(const std::filesystem::path& path) const;
  bool LoadBmp(const std::filesystem::path& path);
  bool SaveBmp(const std::filesystem::path& path) const;
  bool LoadJpeg(const std::filesystem::path& path);
  bool SaveJpeg(const std::filesystem::path& path) const;
  bool LoadTiff(const std::filesystem::path& path);
  // A negative compression: CCITT Group 4 for 1 bit, none for the others.
  bool SaveTiff(const std::filesystem::path& path, int compression = -1) const;
  // The same on whole files in memory.
  bool ReadBmp(std::string_view bytes);
  std::string BmpBytes() const;  // empty for an empty image
  bool ReadJpeg(std::string_view bytes);
  bool JpegBytes(std::string* out) const;
  bool ReadTiff(std::string_view bytes);
  bool TiffBytes(int compression, std::string* out) const;

  // Shrinks the rectangle on two sides so that it has the image's aspect.
  void FitRect(view::PixelRect* rect) const;

  // The palette used to pick indices; built from the colour table by the
  // loaders.
  bool MakeColorTablePalette();
  void CopyPalette(const Palette& palette);  // an empty palette changes nothing
  const Palette& palette() const { return palette_; }
  // An optimised palette of at most 236 colours (8 bits), 16 or 2 by octree
  // reduction of a 16-, 24- or 32-bit image's pixels; false and the palette
  // unchanged otherwise.
  bool MakeOctreePalette(int bit_count = 8, int color_bits = 8);

  // Pixels: x from the left, y from the top; false outside the image.
  // 16-bit pixels are 5-5-5; indexed ones are set to the nearest colour of
  // the palette (nothing without one).
  bool GetPixel(int x, int y, PixelColor* color) const;
  bool SetPixel(int x, int y, PixelColor color);
  // Like GetPixel with y counting stored rows, bottom row 0.
  bool GetRowPixel(int x, int row_index, PixelColor* color) const;

  // Converts the pixels to another bit count, each colour to the nearest
  // entry of the palette for the bit counts with a colour table (entries past
  // the palette stay black). A 1-bit target without a palette takes (black,
  // white); 4 and 8 bits need one. False and the image unchanged otherwise.
  bool ConvertBitCount(int bit_count, const Palette* palette);
  bool ConvertBitCountOwnPalette(int bit_count) { return ConvertBitCount(bit_count, &palette_); }

  // document::RasterImage
  int pixel_width() const override { return width_; }
  int pixel_height() const override { return height_; }
  double x_pixels_per_metre() const override;
  double y_pixels_per_metre() const override;

  int bit_count() const override { return bit_count_; }
  int row_bytes() const override { return row_bytes_; }
  const std::uint8_t* rows() const override { return empty() ? nullptr : bits_.data(); }
  int color_table_entries() const override { return entries_; }
  std::uint32_t color_table_rgb(int index) const override;

  int width() const { return width_; }
  int height() const { return height_; }
  // The header block: 40 bytes then entries x 4 bytes (blue, green, red, 0).
  const std::vector<std::uint8_t>& header() const { return header_; }
  std::uint8_t* bits() { return bits_.data(); }
  const std::uint8_t* bits() const { return bits_.data(); }
  std::uint8_t* stored_row(int row) { return bits_.data() + static_cast<std::size_t>(row) * row_bytes_; }
  const std::uint8_t* stored_row(int row) const {
    return bits_.data() + static_cast<std::size_t>(row) * row_bytes_;
  }
  PaletteColor table_color(int index) const;
  void set_table_color(int index, PaletteColor color);
  std::int32_t header_field(int offset) const;  // a 32-bit field of the info header

 private:
  // `zeroed` false leaves the pixel bytes for the caller to fill, every one.
  bool StorePixels(std::vector<std::uint8_t> header, int width, int height, int bit_count, bool zeroed = true);
  int NearestIndex(const Palette& palette, PixelColor color) const;

  std::vector<std::uint8_t> header_;
  platform::FreshBytes bits_;
  int width_ = 0, height_ = 0, entries_ = 0, row_bytes_ = 0, bit_count_ = 0;
  Palette palette_;
};

// The index of the palette colour nearest to the colour (squared distance,
// first of equals); -1 for an empty palette.
int NearestPaletteIndex(const Palette& palette, PixelColor color);

// The whole octree reduction, for tests and callers holding rows: at most
// `max_colors` colours of the 16-, 24- or 32-bit image.
bool QuantizeOctree(const CDibImage& image, int max_colors, int color_bits, Palette* out);

}  // namespace exchange::raster
