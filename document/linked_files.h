// What the document needs of the application to show referenced files: the
// symbol and overlay caches of opened drawings, and a loader of pictures.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/primitive_record.h"

namespace document {

class COrvaneDoc;

// A referenced drawing held by the application, with a copy of its records
// as read (used count + 1, the end marker included) that is put back before
// each use, since expansion and painting change the cached records in place.
struct LinkedFileCacheEntry {
  COrvaneDoc* document = nullptr;
  std::vector<geometry::PrimitiveRecord> saved_records;
  std::string path;   // the cache key (stored CP932 form), compared without regard to case
  std::string title;  // name and extension
  // The file's modification time at load (min() when it could not be read).
  std::filesystem::file_time_type file_time = std::filesystem::file_time_type::min();
  std::chrono::system_clock::time_point last_use{};
  std::uint64_t use_stamp = 0;  // rises with every load and lookup
  int reference_count = 1;
};

class LinkedFileCaches {
 public:
  virtual ~LinkedFileCaches() = default;
  // The cache entry of the drawing at the stored (CP932) full path, opened
  // when it is not cached yet; null when it cannot be had.
  virtual LinkedFileCacheEntry* LoadSymbol(std::string_view stored_path) = 0;
  virtual LinkedFileCacheEntry* LoadOverlay(std::string_view stored_path) = 0;
};

// A decoded picture: its pixel size and resolution (pixels per metre, 0 when
// the file gives none), and its pixels as a device-independent bitmap holds
// them: 1, 4, 8, 24 or 32 bits a pixel, rows stored from the bottom up, each
// padded to a multiple of 4 bytes, and a colour table for 1, 4 and 8 bits.
// A picture that knows only its sizes holds no pixels (bit count 0, no
// rows); views draw such a picture as its outline.
class RasterImage {
 public:
  virtual ~RasterImage() = default;
  virtual int pixel_width() const = 0;
  virtual int pixel_height() const = 0;
  virtual double x_pixels_per_metre() const = 0;
  virtual double y_pixels_per_metre() const = 0;

  virtual int bit_count() const { return 0; }
  virtual int row_bytes() const { return 0; }
  // Stored row 0 (the bottom row), the others following at row_bytes();
  // null without pixels.
  virtual const std::uint8_t* rows() const { return nullptr; }
  virtual int color_table_entries() const { return 0; }
  // Entry `index` of the colour table as red | green << 8 | blue << 16;
  // 0 outside the table.
  virtual std::uint32_t color_table_rgb(int index) const { return 0; }
};

enum class ImageFormat { Bmp, Jpeg, Tiff };

class ImageLoader {
 public:
  virtual ~ImageLoader() = default;
  // The picture of a regular local file, or null when it cannot be decoded.
  virtual std::unique_ptr<RasterImage> Load(ImageFormat format,
                                            const std::filesystem::path& file) = 0;
};

}  // namespace document
