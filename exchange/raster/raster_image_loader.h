// The document's picture loader on the raster picture: BMP, JPEG and TIFF
// files by the format the document picked from the file's extension.
#pragma once

#include <filesystem>
#include <memory>

#include "document/linked_files.h"

namespace exchange::raster {

class RasterImageLoader : public document::ImageLoader {
 public:
  std::unique_ptr<document::RasterImage> Load(document::ImageFormat format,
                                              const std::filesystem::path& file) override;
};

}  // namespace exchange::raster
