// A picture and a selection mask as the clipboard gives them: the first half
// of the bytes is the picture, the rest the mask. A made image is valid.
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "fuzz/image_fuzz.h"
#include "imageeditor/paste_new_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace imageeditor;
  const std::size_t half = size / 2;
  // Pictures declared huge are only slow and large, as they may be.
  const std::string_view bytes = fuzz::BytesView(data, size);
  if (fuzz::DeclaredPackedPixels(bytes.substr(0, half)) > fuzz::kMaxFuzzedPixels ||
      fuzz::DeclaredPackedPixels(bytes.substr(half)) > fuzz::kMaxFuzzedPixels)
    return 0;
  HDIB picture(std::vector<std::uint8_t>(data, data + half));
  const HDIB mask(std::vector<std::uint8_t>(data + half, data + size));
  HDIB out;
  const Status status = MakePastedImage(std::move(picture), &mask, {1, 2, 3}, &out);
  if (!Failed(status) && !LayoutOf(out).valid) std::abort();
  return 0;
}
