// The 128-byte text style as a drawing stores it. The document keeps 32 slots
// of them (1-31 used); the text library gives the other fields meaning.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace document {

inline constexpr int kTextStyleSize = 128;
inline constexpr int kTextStyleNameSize = 32;  // the name comes first, zero-terminated

struct TextStyle {
  std::uint8_t bytes[kTextStyleSize];

  // The name, read only within its field.
  std::string name() const;
  // Stores a name cut to 31 bytes without splitting a double-byte character.
  void set_name(std::string_view cp932);
};
static_assert(sizeof(TextStyle) == kTextStyleSize);

}  // namespace document
