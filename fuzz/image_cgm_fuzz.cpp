// A CGM file read as the image editor opens it, drawn at a small size.
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "fuzz/image_fuzz.h"
#include "imageeditor/formats/metafile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  imageeditor::Metafile meta;
  std::uint16_t width = 0, height = 0;
  if (imageeditor::DecodeCGM(fuzz::BytesView(data, size), &meta, &width, &height) != imageeditor::kOk) return 0;
  if (width == 0 || height == 0) std::abort();
  imageeditor::DecodedImage drawn;
  if (imageeditor::MetaToDIB(meta, &drawn.image, imageeditor::kMapAnisotropic, 0, 0, width, height, 64, 48,
                             nullptr) != imageeditor::kOk)
    std::abort();
  fuzz::CheckDecoded(drawn);
  return 0;
}
