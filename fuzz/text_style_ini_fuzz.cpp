// A private INI file holding a text style (its face, sizes and switches
// under keys with a prefix), read into a style.
#include "app/text_style.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::BytesView(data, size);
  TextStyle style;
  ReadTextStyleIniBytes(bytes, &style, "Style", "A ");
  StyleFace(style);
  return 0;
}
