// Character codes of the older native formats' texts: double-byte texts hold
// JIS X 0208 codes (row and cell, each 0x21 to 0x7E), the drawing holds
// Shift_JIS (code page 932).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fileio {

// The full-width space, given to every code without a counterpart.
inline constexpr std::uint16_t kFullWidthSpaceSjis = 0x8140;
inline constexpr std::uint16_t kFullWidthSpaceJis = 0x2121;

// A JIS X 0208 code as its two Shift_JIS bytes (lead byte high); codes
// outside rows and cells 0x21 to 0x7E (0 included) give the full-width space.
std::uint16_t JisToSjis(std::uint16_t jis);

// A Shift_JIS double-byte code as JIS X 0208; codes with no JIS form (the
// vendor rows past 0xEF, invalid trail bytes) give the full-width space.
std::uint16_t SjisToJis(std::uint16_t sjis);

// The full-width form of a single byte under code page 932 (ASCII and
// half-width katakana). Bytes without one get the full-width space, so that
// a text of n bytes always becomes 2n bytes.
std::uint16_t FullWidthOf(unsigned char byte);

// A whole single-byte text widened character by character.
std::string WidenSingleByteText(std::string_view text);

// The JIS codes that a vertical text writes in another form (long vowel
// marks and dashes turned upright): writing maps 0x213C, 0x213D and 0x215D to
// 0x2143 and 0x2161 to 0x2142; reading maps 0x2143 back to 0x213C and 0x2142
// to 0x2161.
std::uint16_t VerticalJisForWriting(std::uint16_t jis);
std::uint16_t VerticalJisFromReading(std::uint16_t jis);

}  // namespace fileio
