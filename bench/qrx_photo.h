// What the image editor's benchmarks share: a synthetic photo (smooth
// gradients with a little noise).
#pragma once

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>

#include "imageeditor/dib.h"
#include "imageeditor/formats/format_library.h"
#include "platform/atomic_file.h"

namespace bench {

// A 24-bit photo: blue follows x, green y, red the diagonal, all with noise.
inline imageeditor::HDIB MakePhoto(std::uint32_t width, std::uint32_t height, std::uint32_t seed,
                                   std::uint32_t diagonal_step) {
  imageeditor::HDIB dib;
  imageeditor::CreateDIB(&dib, width, height, 24, false, 0, 0, 0);
  imageeditor::DibAccess access(dib);
  std::mt19937 random(seed);
  for (std::uint32_t y = 0; y < height; ++y) {
    std::uint8_t* row = access.row(y);
    for (std::uint32_t x = 0; x < width; ++x) {
      const int noise = static_cast<int>(random() % 9) - 4;
      row[3 * x] = static_cast<std::uint8_t>(std::clamp<int>(static_cast<int>(x * 255 / width) + noise, 0, 255));
      row[3 * x + 1] = static_cast<std::uint8_t>(std::clamp<int>(static_cast<int>(y * 255 / height) + noise, 0, 255));
      row[3 * x + 2] =
          static_cast<std::uint8_t>(std::clamp<int>(static_cast<int>((x + y) / diagonal_step % 256) + noise, 0, 255));
    }
  }
  return dib;
}

// The photo of the whole-path benchmarks (seed 11, a diagonal step of 30)
// written as a JPEG file at quality 85 and 300 dpi into `folder`; its path.
inline std::string WritePhotoJpeg(const std::filesystem::path& folder, std::uint32_t width, std::uint32_t height) {
  const std::string file = (folder / "photo.jpg").string();
  std::string bytes;
  imageeditor::EncodeJPG(MakePhoto(width, height, 11, 30), 85, 300, 0, &bytes);
  platform::WriteFileAtomically(file, bytes);
  return file;
}

}  // namespace bench
