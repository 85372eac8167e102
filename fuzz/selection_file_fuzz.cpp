// A ".sel" selection file's bytes: a selection loads only as an 8-bit mask
// of its rectangle's size, and writing it back reads back the same.
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "imageeditor/view/selection_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace imageeditor;
  DibRect rect;
  HDIB mask;
  if (Failed(DecodeSelectionFile(fuzz::BytesView(data, size), &rect, &mask))) {
    if (mask || !(rect == DibRect{})) std::abort();
    return 0;
  }
  const DibLayout l = LayoutOf(mask);
  if (!l.valid || l.bits != 8 || static_cast<int>(l.width) != rect.right - rect.left ||
      static_cast<int>(l.height) != rect.bottom - rect.top)
    std::abort();
  DibRect again_rect;
  HDIB again;
  if (Failed(DecodeSelectionFile(EncodeSelectionFile(rect, mask), &again_rect, &again)) ||
      !(again == mask) || !(again_rect == rect))
    std::abort();
  return 0;
}
