// The built-in convolution filters (edges, blur, soften, sharpen, emboss),
// the unsharp mask, and the one convolution they and the custom filters
// share, for 24-bit and 8-bit images.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "imageeditor/dib.h"
#include "imageeditor/engine_progress.h"

namespace imageeditor {

// One 3 × 3 or 5 × 5 kernel; stored as 78 bytes (also the record of the
// older custom filter file): name of 25 bytes ended by a zero, divisor
// (signed 16-bit) at 25, bias (unsigned 8-bit) at 27, 25 signed 16-bit
// coefficients (5 rows of 5, row 0 first) at 28. A 3 × 3 kernel fills
// rows and columns 0 to 2.
struct KernelRecord {
  static constexpr std::size_t kSize = 78;
  std::string name;
  std::int16_t divisor = 1;
  std::uint8_t bias = 0;
  std::array<std::int16_t, 25> coefficients{};
};
KernelRecord ReadKernelRecord(const std::uint8_t* bytes);
void WriteKernelRecord(const KernelRecord& record, std::uint8_t* bytes);

// Channel flags of the 24-bit convolutions: each set colour takes the
// filtered value, the others keep the source's; grey puts the filtered
// colour's luminance into all three.
enum ChannelFlags : int { kChannelRed = 1, kChannelGreen = 2, kChannelBlue = 4, kChannelToGrey = 8 };

// A square convolution window and how its rows meet the image: kernel row
// r reads source row y - h + r (y counted from the bottom, h = (size - 1)
// / 2) for the built-in filters, row y + h - r for the custom ones.
struct Convolution {
  int size = 3;
  std::vector<int> coefficients;  // size × size, row 0 first
  int divisor = 1;
  int bias = 0;
  bool rows_from_above = false;
  // Margins: built-in filters repeat the edge pixel; custom ones copy the
  // row's first (last) h pixels in their order.
  bool margin_blocks = false;
};

// 101 for a missing argument, a depth other than 8 or 24, a divisor of 0
// or an image with fewer rows than the window.
Status Convolve(EngineProgress* progress, const HDIB& source, HDIB* result, int flags,
                const Convolution& convolution);

// The built-in filter of `code` (1, 10, 11, 20, 21, 30, 31, 40, 50, 51,
// 61, 62, 63); `bits` 24 runs the colour convolution with all channels,
// any other value the 8-bit one. 101 for another code.
Status ApplyKernelFilter(EngineProgress* progress, const HDIB& source, HDIB* result, int bits,
                         int code);
// The kernel of a built-in filter code and its size (3 or 5); false for an
// unknown code.
bool BuiltInKernel(int code, KernelRecord* kernel, int* size);

// Bytes that differ from their blur (strength 1-4: codes 30, 31, 10, 11) by
// more than `clipping` move away from it by that difference.
Status UnsharpMaskDIB(EngineProgress* progress, const HDIB& source, HDIB* result, int clipping,
                      int strength);

}  // namespace imageeditor
