#include "geometry/settings_values.h"

#include <cmath>
#include <limits>

#include "geometry/format_double.h"
#include "platform/cp932.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"

namespace settings_values {

int ReadInt(const platform::Profile& profile, std::string_view section, std::string_view key,
            int default_value) {
  auto value = profile.store().GetValue(profile.SectionKey(section), key);
  if (!value) return default_value;
  if (value->type != platform::SettingType::Number) return 0;
  return static_cast<int>(value->number);
}

std::string ReadText(const platform::Profile& profile, std::string_view section,
                     std::string_view key, std::string_view default_value) {
  auto value = profile.store().GetValue(profile.SectionKey(section), key);
  if (!value || value->type != platform::SettingType::String) return std::string(default_value);
  return value->text;
}

std::string ReadCp932Text(const platform::Profile& profile, std::string_view section,
                          std::string_view key, std::string_view cp932_default) {
  const std::string stored = profile.GetString(section, key, platform::Cp932ToUtf8(cp932_default));
  return platform::IsUtf8(stored) ? platform::Utf8ToCp932(stored) : stored;
}

void WriteCp932Text(platform::Profile& profile, std::string_view section, std::string_view key,
                    std::string_view cp932) {
  profile.WriteString(section, key, platform::Cp932ToUtf8(cp932));
}

double ReadDouble(const platform::Profile& profile, std::string_view section,
                  std::string_view key, double default_value) {
  auto value = profile.store().GetValue(profile.SectionKey(section), key);
  std::string text;
  if (!value)
    text = DoubleText(default_value);
  else if (value->type == platform::SettingType::String)
    text = value->text;
  double result = platform::ParseDouble(text);
  return result;
}

std::string DoubleText(double value) {
  return geometry::FormatDoubleString(value, geometry::kDecimalsTrimKeepPoint);
}

void ReplaceProfileSection(platform::Profile& profile, std::string_view section,
                           const std::function<void(platform::Profile&)>& write) {
  platform::SettingsStore scratch;
  platform::Profile scratch_profile(scratch, profile.application_key());
  const std::string key = profile.SectionKey(section);
  scratch.CreateKey(key);
  write(scratch_profile);
  profile.store().ReplaceKeyTree(key, scratch, key);
}

int TruncateToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  if (value <= static_cast<double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

std::string CutUtf8(std::string_view text, std::size_t max_bytes) {
  if (text.size() <= max_bytes) return std::string(text);
  std::size_t length = max_bytes;
  while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  return std::string(text.substr(0, length));
}

std::string CutCp932Field(std::string_view utf8, std::size_t max_bytes) {
  std::string cp932;
  if (!platform::TryUtf8ToCp932(utf8, &cp932)) return CutUtf8(utf8, max_bytes);
  if (cp932.size() <= max_bytes) return std::string(utf8);
  return platform::Cp932ToUtf8(platform::TruncateCp932(cp932, max_bytes));
}

}  // namespace settings_values
