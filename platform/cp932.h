// Shift-JIS text as Windows code page 932 defines it.
//
// Strings inside drawing records and files are CP932 bytes; the program keeps
// UTF-8 everywhere else and converts at the boundary with these functions.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// True for the first byte of a double-byte character (0x81-0x9F, 0xE0-0xFC).
bool IsCp932LeadByte(unsigned char byte);

// Length in bytes (1 or 2) of the character that starts at `pos`; a lead byte
// at the very end of the text counts as one byte.
std::size_t Cp932CharLength(std::string_view text, std::size_t pos);

// CP932 to UTF-8. A byte or pair that CP932 does not define becomes U+FFFD.
std::string Cp932ToUtf8(std::string_view cp932);

// Like Cp932ToUtf8 but fails (returns false, leaves *utf8 unspecified) on the
// first undefined byte or pair.
bool TryCp932ToUtf8(std::string_view cp932, std::string* utf8);

// UTF-8 to CP932. A character CP932 lacks, or a malformed UTF-8 sequence,
// becomes '?', as Windows does with its default character.
std::string Utf8ToCp932(std::string_view utf8);

// Like Utf8ToCp932 but fails on the first character CP932 cannot hold.
bool TryUtf8ToCp932(std::string_view utf8, std::string* cp932);

// Whether the text is well-formed UTF-8 (every sequence whole). Texts that
// may have been stored as CP932 bytes tell which they are by this.
bool IsUtf8(std::string_view text);

// Case-insensitive comparison of CP932 texts: ASCII letters in single-byte
// characters are folded; trail bytes of double-byte characters never are.
// Returns <0, 0 or >0 like strcmp (bytes compared unsigned).
int CompareCp932NoCase(std::string_view a, std::string_view b);
inline bool EqualsCp932NoCase(std::string_view a, std::string_view b) {
  return CompareCp932NoCase(a, b) == 0;
}

// The longest prefix of at most `max_bytes` bytes that does not split a
// double-byte character: how texts are cut to fixed-size record fields.
std::string_view TruncateCp932(std::string_view text, std::size_t max_bytes);

}  // namespace platform
