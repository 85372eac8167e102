// The clipboard's "image/bmp" bytes taken as a pasted picture; what loads is
// a whole packed image.
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "fuzz/image_fuzz.h"
#include "imageeditor/processing/colour/clipboard_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace imageeditor;
  const std::string_view bytes = fuzz::BytesView(data, size);
  // A picture declared huge (a few bytes of RLE for a gigapixel) is only
  // slow and large, as it is allowed to be within the one limit; beyond it
  // it is refused at once.
  const std::string_view packed = bytes.size() >= 14 && bytes[0] == 'B' && bytes[1] == 'M' ? bytes.substr(14) : bytes;
  const bool beyond = fuzz::PackedBeyondTheLimit(packed);
  if (!beyond && fuzz::DeclaredPackedPixels(packed) > fuzz::kMaxFuzzedPixels) return 0;
  HDIB image;
  const Status status = DibFromClipboardBytes(bytes, &image);
  if (beyond) fuzz::CheckRefused(status, image);
  if (!Failed(status) && !LayoutOf(image).valid) std::abort();
  return 0;
}
