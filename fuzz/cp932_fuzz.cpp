// Text in the program's code page from any file, and UTF-8 from the system,
// through the conversions and the helpers that walk CP932 characters.
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "platform/cp932.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::BytesView(data, size);
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = platform::Cp932CharLength(text, pos);
    if (length < 1 || length > 2 || pos + length > text.size()) std::abort();
    pos += length;
  }
  const std::string utf8 = platform::Cp932ToUtf8(text);
  std::string checked;
  platform::TryCp932ToUtf8(text, &checked);
  platform::Utf8ToCp932(utf8);
  platform::Utf8ToCp932(text);
  std::string back;
  platform::TryUtf8ToCp932(text, &back);
  for (std::size_t limit : {std::size_t{0}, std::size_t{1}, std::size_t{31}, text.size() / 2}) {
    const std::string_view cut = platform::TruncateCp932(text, limit);
    if (cut.size() > limit || text.substr(0, cut.size()) != cut) std::abort();
  }
  const std::size_t half = text.size() / 2;
  platform::CompareCp932NoCase(text.substr(0, half), text.substr(half));
  return 0;
}
