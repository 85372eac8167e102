// The application's view of the 128-byte text style record of drawings and
// native files (document::TextStyle): field offsets, the defaults of a style
// read without stored keys, and its storage as settings keys.
//
// Texts inside the record (style name, face name) are CP932.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "text/text_style.h"

namespace platform {
class IniFile;
class Profile;
}

using TextStyle = document::TextStyle;

inline constexpr std::size_t kStyleHeightOffset = 32;
inline constexpr std::size_t kStyleFontTypeOffset = 72;  // 0 vector font, 1 Windows font
inline constexpr std::size_t kStyleFaceOffset = 93;
inline constexpr std::size_t kStyleFaceSize = 32;

// The defaults of a style read with no stored keys: height 1000, millimetre
// unit, digit grouping on, ',' '.', groups of 3, 2 decimals, the vector font.
TextStyle MakeDefaultTextStyle();

inline bool IsFreeStyle(const TextStyle& style) { return style.bytes[0] == 0; }
std::string StyleFace(const TextStyle& style);
// Stores a face cut to 31 bytes without splitting a double-byte character.
void SetStyleFace(TextStyle* style, std::string_view cp932);
double StyleReal(const TextStyle& style, std::size_t offset);
void SetStyleReal(TextStyle* style, std::size_t offset, double value);
inline std::uint8_t StyleFontType(const TextStyle& style) {
  return style.bytes[kStyleFontTypeOffset];
}

// The name of the built-in vector font (CP932 and ASCII alike).
inline constexpr std::string_view kVectorFontName = "VEL-MOR";
// The reserved style name that stands for a text without a style (UTF-8).
inline constexpr std::string_view kReservedStyleNameUtf8 = "個別設定";

// Writes or reads every field of a style as profile keys made of `prefix`
// and the field's key name ("DefaultFont Height"). Reading clears the style
// and takes the defaults of MakeDefaultTextStyle() for missing keys.
void WriteTextStyleProfile(platform::Profile& profile, TextStyle& style,
                           std::string_view section, std::string_view prefix);
void ReadTextStyleProfile(const platform::Profile& profile, TextStyle* style,
                          std::string_view section, std::string_view prefix);
// The same keys in a private INI file (CP932 values, integers as decimal
// text). Writing rewrites the file atomically; false when it cannot be read
// or written (the old file stays). Reading a missing file gives the defaults.
bool WriteTextStyleIni(const std::filesystem::path& file, TextStyle& style,
                       std::string_view section, std::string_view prefix);
void ReadTextStyleIni(const std::filesystem::path& file, TextStyle* style,
                      std::string_view section, std::string_view prefix);
// The same keys in an INI file held in memory.
void WriteTextStyleIniKeys(platform::IniFile& ini, TextStyle& style, std::string_view section,
                           std::string_view prefix);
void ReadTextStyleIniKeys(const platform::IniFile& ini, TextStyle* style,
                          std::string_view section, std::string_view prefix);
// The same read from the INI file's bytes.
void ReadTextStyleIniBytes(std::string_view bytes, TextStyle* style, std::string_view section,
                           std::string_view prefix);
