// The vips integer mask file of one of the image editor's built-in kernels:
// the same coefficients, divisor (vips's scale) and bias (its offset), for
// `vips conv ... --precision integer`.
#pragma once

#include <filesystem>
#include <string>

#include "imageeditor/processing/filters/kernel_filters.h"
#include "platform/atomic_file.h"

namespace bench {

// Writes the mask of built-in kernel `code` to `path`.
inline void WriteVipsKernelMask(int code, const std::filesystem::path& path) {
  imageeditor::KernelRecord kernel;
  int size = 0;
  imageeditor::BuiltInKernel(code, &kernel, &size);
  std::string text = std::to_string(size) + " " + std::to_string(size) + " " + std::to_string(kernel.divisor) +
                     " " + std::to_string(kernel.bias) + "\n";
  for (int r = 0; r < size; ++r) {
    for (int c = 0; c < size; ++c) text += std::to_string(kernel.coefficients[r * 5 + c]) + " ";
    text += "\n";
  }
  platform::WriteFileAtomically(path, text);
}

}  // namespace bench
