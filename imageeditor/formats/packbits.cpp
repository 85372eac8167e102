/*
 * Packing goes greedily from left to right, cutting runs and literal stretches at 128 bytes;
 * unpacking checks each code against the input and the room left. No state is kept between calls,
 * so a caller reading successive rows passes the same position on.
 */
#include "imageeditor/formats/packbits.h"

#include <algorithm>
#include <cstring>

namespace imageeditor {

void PackBits(const std::uint8_t* data, std::size_t size, std::string* out) {
  std::size_t x = 0;
  while (x < size) {
    std::size_t run = 1;
    while (x + run < size && run < 128 && data[x + run] == data[x]) ++run;
    if (run >= 2) {
      // As a signed byte this is 1 - run: a run of 3 gives 254, or -2. The cap of 128 gives 129,
      // so the no-op code 128 is never written.
      out->push_back(static_cast<char>(257 - run));
      out->push_back(static_cast<char>(data[x]));
      x += run;
      continue;
    }
    // Bytes as they are up to the next pair of equal ones.
    std::size_t literal = 1;
    while (x + literal < size && literal < 128 && !(x + literal + 1 < size && data[x + literal] == data[x + literal + 1]))
      ++literal;
    out->push_back(static_cast<char>(literal - 1));
    out->append(reinterpret_cast<const char*>(data + x), literal);
    x += literal;
  }
}

bool UnpackBits(std::string_view bytes, std::size_t* at, std::uint8_t* out, std::size_t size) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  std::size_t filled = 0;
  std::size_t i = *at;
  while (filled < size) {
    // Failure leaves *at unmoved, though `out` may be partly filled.
    if (i >= bytes.size()) return false;
    const int code = static_cast<std::int8_t>(p[i++]);
    if (code == -128) continue;
    if (code >= 0) {
      const std::size_t n = static_cast<std::size_t>(code) + 1;
      if (bytes.size() - i < n) return false;
      const std::size_t take = std::min(n, size - filled);
      std::memcpy(out + filled, p + i, take);
      // Steps over the whole literal, even the bytes cut off at `size`, so that the next call
      // starts on a code.
      i += n;
      filled += take;
    } else {
      if (i >= bytes.size()) return false;
      const std::size_t n = std::min<std::size_t>(1 - code, size - filled);
      std::memset(out + filled, p[i++], n);
      filled += n;
    }
  }
  *at = i;
  return true;
}

}  // namespace imageeditor
