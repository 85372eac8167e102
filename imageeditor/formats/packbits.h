// PackBits, the run-length packing of MacPaint and Photoshop files: a code
// n of 0 to 127 is followed by n + 1 bytes as they are, a code of -1 to -127
// by one byte repeated 1 - n times; -128 is nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace imageeditor {

// Appends `size` bytes packed.
void PackBits(const std::uint8_t* data, std::size_t size, std::string* out);

// Unpacks from bytes[*at] until `size` bytes are filled; *at ends after the
// last code read. A run that reaches past `size` is cut there. False when
// the data end first.
bool UnpackBits(std::string_view bytes, std::size_t* at, std::uint8_t* out, std::size_t size);

}  // namespace imageeditor
