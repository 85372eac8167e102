#include "app/text_style.h"

#include <cstring>

#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/ini_file.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"

namespace {

// The one-byte fields stored as integer keys, with their defaults.
struct ByteField {
  const char* key;
  std::size_t offset;
  std::uint8_t default_value;
};

constexpr ByteField kByteFields[] = {
    {"FontType", 72, 0},         {"RectText", 73, 0},   {"FitText", 125, 0},
    {"UsePointUnit", 75, 0},     {"ScaleIndependent", 76, 0},
    {"TateText", 77, 0},         {"CharSet", 78, 0},    {"PitchAndFamily", 79, 0},
    {"Italic", 80, 0},           {"Bold", 81, 0},       {"Underline", 82, 0},
    {"Strikeout", 83, 0},        {"Unit", 84, 19},      {"UnitDisp", 85, 0},
    {"NumTextSetting", 88, 4},   {"NumberOfDigit", 91, 3},
    {"NumberOfDecimal", 92, 2},
};

struct RealField {
  const char* key;
  std::size_t offset;
  double default_value;
};

constexpr RealField kRealFields[] = {
    {"Height", 32, 1000.0}, {"Width", 40, 0.0},    {"Interval", 48, 0.0},
    {"Slant", 56, 0.0},     {"LineSpace", 64, 0.0},
};

constexpr std::size_t kDigitSymbolOffset = 89;
constexpr std::size_t kDecimalSymbolOffset = 90;

std::string Key(std::string_view prefix, const char* name) {
  std::string key(prefix);
  key += name;
  return key;
}

}  // namespace

TextStyle MakeDefaultTextStyle() {
  TextStyle style{};
  for (const RealField& field : kRealFields) SetStyleReal(&style, field.offset, field.default_value);
  for (const ByteField& field : kByteFields) style.bytes[field.offset] = field.default_value;
  style.bytes[kDigitSymbolOffset] = ',';
  style.bytes[kDecimalSymbolOffset] = '.';
  SetStyleFace(&style, kVectorFontName);
  return style;
}

double StyleReal(const TextStyle& style, std::size_t offset) {
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | style.bytes[offset + i];
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void SetStyleReal(TextStyle* style, std::size_t offset, double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 8; ++i) style->bytes[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

std::string StyleFace(const TextStyle& style) {
  const char* begin = reinterpret_cast<const char*>(style.bytes + kStyleFaceOffset);
  return std::string(begin, strnlen(begin, kStyleFaceSize));
}

void SetStyleFace(TextStyle* style, std::string_view cp932) {
  std::string_view cut =
      platform::TruncateCp932(cp932.substr(0, cp932.find('\0')), kStyleFaceSize - 1);
  std::memset(style->bytes + kStyleFaceOffset, 0, kStyleFaceSize);
  std::memcpy(style->bytes + kStyleFaceOffset, cut.data(), cut.size());
}

namespace {

// Where the keys of a style are kept: the settings profile (strings in
// UTF-8, integers typed) or a private INI file (CP932 text throughout).
class StyleKeys {
 public:
  virtual ~StyleKeys() = default;
  virtual std::string GetText(const std::string& key, std::string_view fallback) const = 0;
  virtual int GetInt(const std::string& key, int fallback) const = 0;
  virtual void SetText(const std::string& key, std::string_view cp932) = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
};

class ProfileKeys : public StyleKeys {
 public:
  // `writable` is null for a profile that is only read.
  ProfileKeys(const platform::Profile& profile, platform::Profile* writable,
              std::string_view section)
      : profile_(profile), writable_(writable), section_(section) {}
  std::string GetText(const std::string& key, std::string_view fallback) const override {
    return platform::Utf8ToCp932(
        profile_.GetString(section_, key, platform::Cp932ToUtf8(fallback)));
  }
  int GetInt(const std::string& key, int fallback) const override {
    return profile_.GetInt(section_, key, fallback);
  }
  void SetText(const std::string& key, std::string_view cp932) override {
    if (writable_) writable_->WriteString(section_, key, platform::Cp932ToUtf8(cp932));
  }
  void SetInt(const std::string& key, int value) override {
    if (writable_) writable_->WriteInt(section_, key, value);
  }

 private:
  const platform::Profile& profile_;
  platform::Profile* writable_;
  std::string section_;
};

class IniKeys : public StyleKeys {
 public:
  IniKeys(platform::IniFile& ini, std::string_view section) : ini_(ini), section_(section) {}
  std::string GetText(const std::string& key, std::string_view fallback) const override {
    const std::optional<std::string> value = ini_.Get(section_, key);
    return value ? *value : std::string(fallback);
  }
  int GetInt(const std::string& key, int fallback) const override {
    const std::optional<std::string> value = ini_.Get(section_, key);
    return value ? static_cast<int>(platform::ParseLong(*value)) : fallback;
  }
  void SetText(const std::string& key, std::string_view cp932) override {
    ini_.Set(section_, key, cp932);
  }
  void SetInt(const std::string& key, int value) override {
    ini_.Set(section_, key, std::to_string(value));
  }

 private:
  platform::IniFile& ini_;
  std::string section_;
};

void WriteTextStyleKeys(StyleKeys& keys, TextStyle& style, std::string_view prefix) {
  // A symbol of 0 is written as the usual one, and so becomes it in memory.
  if (style.bytes[kDigitSymbolOffset] == 0) style.bytes[kDigitSymbolOffset] = ',';
  if (style.bytes[kDecimalSymbolOffset] == 0) style.bytes[kDecimalSymbolOffset] = '.';
  keys.SetText(Key(prefix, "StyleName"), style.name());
  keys.SetText(Key(prefix, "Name"), StyleFace(style));
  for (const RealField& field : kRealFields)
    keys.SetText(Key(prefix, field.key), platform::FormatC("%f", StyleReal(style, field.offset)));
  for (const ByteField& field : kByteFields) {
    int value = style.bytes[field.offset];
    if (field.offset == 91 || field.offset == 92) value = static_cast<std::int8_t>(value);
    keys.SetInt(Key(prefix, field.key), value);
  }
  keys.SetText(Key(prefix, "SymbolOfDigit"),
               std::string(1, static_cast<char>(style.bytes[kDigitSymbolOffset])));
  keys.SetText(Key(prefix, "SymbolOfDecimal"),
               std::string(1, static_cast<char>(style.bytes[kDecimalSymbolOffset])));
}

void ReadTextStyleKeys(const StyleKeys& keys, TextStyle* style, std::string_view prefix) {
  *style = TextStyle{};
  style->set_name(keys.GetText(Key(prefix, "StyleName"), ""));
  SetStyleFace(style, keys.GetText(Key(prefix, "Name"), kVectorFontName));
  for (const RealField& field : kRealFields) {
    const std::string text =
        keys.GetText(Key(prefix, field.key), platform::FormatC("%f", field.default_value));
    SetStyleReal(style, field.offset, platform::ParseDouble(text));
  }
  for (const ByteField& field : kByteFields)
    style->bytes[field.offset] =
        static_cast<std::uint8_t>(keys.GetInt(Key(prefix, field.key), field.default_value));
  const std::string digit = keys.GetText(Key(prefix, "SymbolOfDigit"), ",");
  const std::string decimal = keys.GetText(Key(prefix, "SymbolOfDecimal"), ".");
  style->bytes[kDigitSymbolOffset] = digit.empty() ? ',' : static_cast<std::uint8_t>(digit[0]);
  style->bytes[kDecimalSymbolOffset] =
      decimal.empty() ? '.' : static_cast<std::uint8_t>(decimal[0]);
}

}  // namespace

void WriteTextStyleProfile(platform::Profile& profile, TextStyle& style,
                           std::string_view section, std::string_view prefix) {
  ProfileKeys keys(profile, &profile, section);
  WriteTextStyleKeys(keys, style, prefix);
}

void ReadTextStyleProfile(const platform::Profile& profile, TextStyle* style,
                          std::string_view section, std::string_view prefix) {
  ProfileKeys keys(profile, nullptr, section);
  ReadTextStyleKeys(keys, style, prefix);
}

bool WriteTextStyleIni(const std::filesystem::path& file, TextStyle& style,
                       std::string_view section, std::string_view prefix) {
  platform::IniFile ini;
  if (std::filesystem::exists(file) && !ini.Load(file)) return false;
  IniKeys keys(ini, section);
  WriteTextStyleKeys(keys, style, prefix);
  return ini.Save(file);
}

void ReadTextStyleIni(const std::filesystem::path& file, TextStyle* style,
                      std::string_view section, std::string_view prefix) {
  platform::IniFile ini;
  std::string bytes;  // a file that cannot be read gives the defaults
  platform::ReadWholeFile(file, &bytes);
  ReadTextStyleIniBytes(bytes, style, section, prefix);
}

void ReadTextStyleIniBytes(std::string_view bytes, TextStyle* style, std::string_view section,
                           std::string_view prefix) {
  ReadTextStyleIniKeys(platform::IniFile::FromText(bytes), style, section, prefix);
}

void WriteTextStyleIniKeys(platform::IniFile& ini, TextStyle& style, std::string_view section,
                           std::string_view prefix) {
  IniKeys keys(ini, section);
  WriteTextStyleKeys(keys, style, prefix);
}

void ReadTextStyleIniKeys(const platform::IniFile& ini, TextStyle* style,
                          std::string_view section, std::string_view prefix) {
  // The keys only read; IniKeys takes the file by reference for both ways.
  IniKeys keys(const_cast<platform::IniFile&>(ini), section);
  ReadTextStyleKeys(keys, style, prefix);
}
