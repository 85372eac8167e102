// Running the peer programs (Python's imaging library, ImageMagick,
// netpbm, libjpeg's and libtiff's tools) from tests, in a scratch folder.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "imageeditor/dib.h"
#include "imageeditor/open_image.h"
#include "imageeditor/save_image.h"
#include "platform/atomic_file.h"
#include "platform/testing/scratch_folder.h"

namespace imageeditor::testing {

inline bool HasProgram(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

// The standard output of a shell command; `status` gets its exit status.
inline std::string RunCommand(const std::string& command, int* status = nullptr) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  const int result = pclose(pipe);
  if (status) *status = result;
  return output;
}

using platform::testing::ScratchFolder;

inline std::string ReadFile(const std::string& path) {
  std::string bytes;
  platform::ReadWholeFile(path, &bytes);
  return bytes;
}

// The pixels of a binary PPM (P6, maxval 255) or PGM.
struct PeerPixels {
  std::uint32_t width = 0, height = 0;
  int channels = 3;
  std::string data;
};
inline PeerPixels ReadPnm(const std::string& bytes) {
  PeerPixels p;
  if (bytes.size() < 2) return p;
  p.channels = bytes[1] == '6' ? 3 : 1;
  std::size_t at = 2;
  auto number = [&]() {
    while (at < bytes.size() && (isspace(static_cast<unsigned char>(bytes[at])) || bytes[at] == '#')) {
      if (bytes[at] == '#') while (at < bytes.size() && bytes[at] != '\n') ++at;
      else ++at;
    }
    std::uint32_t v = 0;
    while (at < bytes.size() && isdigit(static_cast<unsigned char>(bytes[at]))) v = v * 10 + (bytes[at++] - '0');
    return v;
  };
  p.width = number();
  p.height = number();
  number();
  p.data = bytes.substr(at + 1);
  return p;
}

// Counts pixels whose colour differs from the peer's.
inline int Differences(const HDIB& dib, const PeerPixels& peer) {
  const DibLayout layout = LayoutOf(dib);
  EXPECT_EQ(layout.width, peer.width);
  EXPECT_EQ(layout.height, peer.height);
  if (layout.width != peer.width || layout.height != peer.height) return -1;
  int differences = 0;
  for (std::uint32_t y = 0; y < peer.height; ++y)
    for (std::uint32_t x = 0; x < peer.width; ++x) {
      const std::uint32_t c = GetDIBPixelColor(x, y, dib);
      const auto* p = reinterpret_cast<const std::uint8_t*>(peer.data.data()) + (y * peer.width + x) * peer.channels;
      const std::uint32_t expected = peer.channels == 3 ? (p[0] | p[1] << 8 | p[2] << 16) : (p[0] * 0x010101u);
      if (c != expected) ++differences;
    }
  return differences;
}

// The largest difference of one channel of one pixel from the peer's (-1
// when the sizes differ).
inline int LargestDifference(const HDIB& dib, const PeerPixels& peer) {
  const DibLayout layout = LayoutOf(dib);
  if (layout.width != peer.width || layout.height != peer.height || peer.channels != 3) return -1;
  int largest = 0;
  for (std::uint32_t y = 0; y < peer.height; ++y)
    for (std::uint32_t x = 0; x < peer.width; ++x) {
      const std::uint32_t c = GetDIBPixelColor(x, y, dib);
      const auto* p = reinterpret_cast<const std::uint8_t*>(peer.data.data()) + (y * peer.width + x) * 3;
      for (int k = 0; k < 3; ++k) largest = std::max(largest, std::abs(static_cast<int>(c >> (8 * k) & 0xFF) - p[k]));
    }
  return largest;
}

// The picture as Python's imaging library reads the file.
inline PeerPixels PilRead(const std::string& path) {
  return ReadPnm(RunCommand("/usr/bin/python3 -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
                            "im.convert('RGB').save(sys.stdout.buffer, 'PPM')\" " + path));
}

// Opens and saves through the dispatch the document uses, with the settings
// of `profile`; a save takes and gives back the transparent index in *index.
inline OpenedImage OpenWith(platform::Profile& profile, const std::string& path, Status* status) {
  OpenedImage opened;
  *status = DecodeImageFile(FormatRegistry::BuiltIn(), profile, nullptr, path, 0, &opened);
  return opened;
}
inline Status SaveWith(platform::Profile& profile, const std::string& path, const HDIB& image, int format,
                       int sub_type, bool grey = false, std::uint16_t* index = nullptr, const HDIB* alpha = nullptr) {
  EncodeRequest request;
  request.path = path;
  request.image = &image;
  request.alpha = alpha;
  request.save_format = format;
  request.sub_type = sub_type;
  request.grey = grey;
  std::uint16_t local = 0xFFFF;
  return EncodeImageFile(request, profile, index ? index : &local);
}

}  // namespace imageeditor::testing
