/*
 * Picks the CDibImage reader that matches the requested format and hands the filled picture over
 * to the caller, or null when reading fails.
 */
#include "exchange/raster/raster_image_loader.h"

#include "exchange/raster/dib_image.h"

namespace exchange::raster {

std::unique_ptr<document::RasterImage> RasterImageLoader::Load(document::ImageFormat format,
                                                               const std::filesystem::path& file) {
  auto image = std::make_unique<CDibImage>();
  // Stays false for a format value outside the cases below, which therefore also ends in null.
  bool loaded = false;
  switch (format) {
    case document::ImageFormat::Bmp: loaded = image->LoadBmp(file); break;
    case document::ImageFormat::Jpeg: loaded = image->LoadJpeg(file); break;
    case document::ImageFormat::Tiff: loaded = image->LoadTiff(file); break;
  }
  if (!loaded) return nullptr;
  return image;
}

}  // namespace exchange::raster
