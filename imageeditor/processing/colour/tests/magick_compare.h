// Comparing engines with ImageMagick (checked with 6.9.11): a 64 x 48 noisy
// image, PNM files of our images, and the samples of both sides.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imageeditor/processing/colour/colour_rows.h"
#include "imageeditor/processing/colour/tests/colour_test_images.h"
#include "imageeditor/tests/peer_tools.h"
#include "platform/atomic_file.h"

namespace imageeditor::testing {

inline HDIB NoisyImage() {
  HDIB image = Rgb24(64, 48, {});
  std::uint32_t seed = 2024;
  for (std::uint32_t y = 0; y < 48; ++y)
    for (std::uint32_t x = 0; x < 64; ++x) {
      seed = seed * 1664525 + 1013904223;
      SetRgb(image, x, y,
                      {static_cast<std::uint8_t>(seed >> 24), static_cast<std::uint8_t>(seed >> 16),
                       static_cast<std::uint8_t>((seed >> 8) % 7 * 37)});
    }
  return image;
}

// A 24-bit image as a binary PPM, an 8-bit grey one as a binary PGM.
inline void WritePnm(const HDIB& image, const std::string& path) {
  const DibView view(image);
  const bool grey = view.bits() == 8;
  std::string bytes = std::string(grey ? "P5\n" : "P6\n") + std::to_string(view.width()) + " " +
                      std::to_string(view.height()) + "\n255\n";
  std::vector<std::uint8_t> bgr(3 * view.width());
  for (std::uint32_t y = 0; y < view.height(); ++y) {
    if (grey) {
      bytes.append(reinterpret_cast<const char*>(view.row(y)), view.width());
      continue;
    }
    ReadRowBgr(view, y, bgr.data());
    for (std::uint32_t x = 0; x < view.width(); ++x)
      for (int c = 2; c >= 0; --c) bytes += static_cast<char>(bgr[3 * x + c]);
  }
  ASSERT_TRUE(platform::WriteFileAtomically(path, bytes));
}

// The samples of ImageMagick's output as 8-bit grey or RGB bytes.
inline std::string Magick(const std::string& arguments, const std::string& format) {
  int status = 0;
  const std::string out = RunCommand("convert " + arguments + " -depth 8 " + format + ":-", &status);
  EXPECT_EQ(status, 0) << arguments;
  return out;
}

// Our image's samples in the same order (grey: one a pixel; RGB: three).
inline std::string Samples(const HDIB& image) {
  const DibView view(image);
  std::string out;
  std::vector<std::uint8_t> bgr(3 * view.width());
  for (std::uint32_t y = 0; y < view.height(); ++y) {
    ReadRowBgr(view, y, bgr.data());
    for (std::uint32_t x = 0; x < view.width(); ++x) {
      if (view.bits() == 24) {
        for (int c = 2; c >= 0; --c) out += static_cast<char>(bgr[3 * x + c]);
      } else {
        out += static_cast<char>(bgr[3 * x]);
      }
    }
  }
  return out;
}

inline int LargestDifference(const std::string& a, const std::string& b) {
  EXPECT_EQ(a.size(), b.size());
  int largest = 0;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    largest = std::max(largest, std::abs(static_cast<std::uint8_t>(a[i]) - static_cast<std::uint8_t>(b[i])));
  return largest;
}

inline bool HasImageMagick() {
  return HasProgram("/usr/bin/convert") || HasProgram("/usr/local/bin/convert");
}

}  // namespace imageeditor::testing
