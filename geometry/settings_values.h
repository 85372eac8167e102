// Reading and writing single settings values the way the application's
// loaders need them: a missing value gives the default, a value of the
// wrong type reads as 0 (numbers) or keeps the default (texts), doubles
// travel as text in the double text format.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace platform {
class Profile;
}

namespace settings_values {

int ReadInt(const platform::Profile& profile, std::string_view section, std::string_view key,
            int default_value);
std::string ReadText(const platform::Profile& profile, std::string_view section,
                     std::string_view key, std::string_view default_value);
// A CP932 text kept in the settings, which hold texts in UTF-8 (user
// profiles and the environment file convert them so): converted both ways.
// A stored value that is no UTF-8 was written as CP932 bytes by earlier
// builds and is the text itself.
std::string ReadCp932Text(const platform::Profile& profile, std::string_view section,
                          std::string_view key, std::string_view cp932_default);
void WriteCp932Text(platform::Profile& profile, std::string_view section, std::string_view key,
                    std::string_view cp932);
// Formats the default as text, reads the text, converts it with the C
// library's rules; text that is no number (or a value of another type) is 0.
double ReadDouble(const platform::Profile& profile, std::string_view section,
                  std::string_view key, double default_value);
// The double text format: 14 significant digits, trailing zeros dropped,
// the decimal point kept ("1.", "0.25").
std::string DoubleText(double value);

// Deletes a section with its sub-keys and writes it again as one change of
// the store: `write` fills a scratch copy, which then replaces the section.
// When `write` fails (throws), the stored section is left as it was.
void ReplaceProfileSection(platform::Profile& profile, std::string_view section,
                           const std::function<void(platform::Profile&)>& write);

// The integer part, clamped to the int range (NaN gives 0).
int TruncateToInt(double value);
// At most max_bytes of UTF-8, never inside a character.
std::string CutUtf8(std::string_view text, std::size_t max_bytes);
// A UTF-8 text that must fit a CP932 field of max_bytes: cut in CP932.
std::string CutCp932Field(std::string_view utf8, std::size_t max_bytes);

}  // namespace settings_values
