// The name field of the style record, kept with the other style services so
// every library that reads styles has it.
#include "text/text_style.h"

#include <cstring>

#include "platform/cp932.h"

namespace document {

std::string TextStyle::name() const {
  const char* begin = reinterpret_cast<const char*>(bytes);
  const void* end = std::memchr(begin, 0, kTextStyleNameSize);
  return std::string(begin, end ? static_cast<const char*>(end) : begin + kTextStyleNameSize);
}

void TextStyle::set_name(std::string_view cp932) {
  const std::string_view kept = platform::TruncateCp932(cp932, kTextStyleNameSize - 1);
  std::memset(bytes, 0, kTextStyleNameSize);
  std::memcpy(bytes, kept.data(), kept.size());
}

}  // namespace document
