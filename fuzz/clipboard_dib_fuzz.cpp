// The clipboard's "image/bmp" bytes taken as a pasted picture; what loads is
// a whole packed image.
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "imageeditor/processing/colour/clipboard_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace imageeditor;
  HDIB image;
  const Status status = DibFromClipboardBytes(fuzz::BytesView(data, size), &image);
  if (!Failed(status) && !LayoutOf(image).valid) std::abort();
  return 0;
}
