// The 128-byte text style record: the full set of attributes a text is
// written with, under a name. Drawings and native files hold it byte for
// byte, so it is kept as raw bytes with little-endian accessors.
//
// Texts inside the record (style name, face name) are CP932.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {
class Profile;
}

class TextStyle {
 public:
  static constexpr std::size_t kSize = 128;
  static constexpr std::size_t kNameOffset = 0;
  static constexpr std::size_t kNameSize = 32;
  static constexpr std::size_t kHeightOffset = 32;
  static constexpr std::size_t kWidthOffset = 40;
  static constexpr std::size_t kIntervalOffset = 48;
  static constexpr std::size_t kSlantOffset = 56;
  static constexpr std::size_t kLineSpaceOffset = 64;
  static constexpr std::size_t kFontTypeOffset = 72;
  static constexpr std::size_t kFaceOffset = 93;
  static constexpr std::size_t kFaceSize = 32;
  static constexpr std::size_t kFitTextOffset = 125;

  // All zero: an empty (free) slot.
  TextStyle() { bytes_.fill(0); }
  // The defaults of a style read with no stored keys: height 1000, millimetre
  // unit, digit grouping on, ',' '.', groups of 3, 2 decimals, the vector font.
  static TextStyle Defaults();

  std::uint8_t* data() { return bytes_.data(); }
  const std::uint8_t* data() const { return bytes_.data(); }
  bool operator==(const TextStyle& other) const { return bytes_ == other.bytes_; }

  // CP932 texts, cut to the field (31 bytes, never inside a character).
  std::string name() const { return Text(kNameOffset, kNameSize); }
  void set_name(std::string_view cp932) { SetText(kNameOffset, kNameSize, cp932); }
  std::string face() const { return Text(kFaceOffset, kFaceSize); }
  void set_face(std::string_view cp932) { SetText(kFaceOffset, kFaceSize, cp932); }
  bool is_free() const { return bytes_[0] == 0; }

  std::uint8_t byte(std::size_t offset) const { return bytes_[offset]; }
  void set_byte(std::size_t offset, std::uint8_t value) { bytes_[offset] = value; }
  double real(std::size_t offset) const;
  void set_real(std::size_t offset, double value);

  std::uint8_t font_type() const { return bytes_[kFontTypeOffset]; }
  void set_font_type(std::uint8_t value) { bytes_[kFontTypeOffset] = value; }

 private:
  std::string Text(std::size_t offset, std::size_t size) const;
  void SetText(std::size_t offset, std::size_t size, std::string_view cp932);

  std::array<std::uint8_t, kSize> bytes_;
};

static_assert(sizeof(TextStyle) == TextStyle::kSize);

// The name of the built-in vector font (CP932 and ASCII alike).
inline constexpr std::string_view kVectorFontName = "VEL-MOR";
// The reserved style name that stands for a text without a style (UTF-8).
inline constexpr std::string_view kReservedStyleNameUtf8 = "個別設定";

// Writes or reads every field of a style as profile keys made of `prefix`
// and the field's key name ("DefaultFont Height"). Reading clears the style
// and takes the defaults of TextStyle::Defaults() for missing keys.
void WriteTextStyleProfile(platform::Profile& profile, TextStyle& style,
                           std::string_view section, std::string_view prefix);
void ReadTextStyleProfile(const platform::Profile& profile, TextStyle* style,
                          std::string_view section, std::string_view prefix);
