// A text file read into a text (the text command's file insert): its bytes
// taken as the reader takes them, then split into lines as the text is.
#include "fuzz/fuzz_input.h"
#include "text/string_utils.h"
#include "text/text_string.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = text::TextFromFileBytes(fuzz::BytesView(data, size));
  text::SplitString(text, "\r\n");
  std::string half;
  text::ToHalfWidth(text, &half);
  return 0;
}
