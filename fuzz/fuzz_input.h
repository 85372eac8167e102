// What every fuzz target shares: the fuzzer's bytes in the forms the readers
// take.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

inline std::string_view BytesView(const std::uint8_t* data, std::size_t size) {
  return size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data), size);
}

inline std::string Bytes(const std::uint8_t* data, std::size_t size) {
  return std::string(BytesView(data, size));
}

}  // namespace fuzz
