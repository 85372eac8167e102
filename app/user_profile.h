// User profiles: the whole application key of the settings store saved to
// and loaded from a ".usr" file in the REGEDIT4 text layout (CP932, CR LF).
//
// Writing keeps the previous file as ".~wup" and logs every store call to
// ".log"; reading logs to ".log2". A load parses the whole file first and
// replaces the application key in one change, so a truncated, foreign or
// missing file never wipes the configuration.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {
class SettingsStore;
}

namespace app {

// Result codes of the store calls as the logs show them: the system's
// numbers, so a log reads the same as one written elsewhere.
inline constexpr std::uint32_t kProfileOk = 0;
inline constexpr std::uint32_t kProfileKeyNotFound = 2;      // no such key
inline constexpr std::uint32_t kProfileNoMoreItems = 0x103;  // end of an enumeration
// Results of the file writer and reader.
inline constexpr int kProfileCreateFailed = -1;
inline constexpr int kProfileCloseFailed = -2;
inline constexpr int kProfileWriteFailed = -3;
inline constexpr int kProfileReadFailed = -4;
// A file that is not a profile of this application (no "REGEDIT4" line, or
// no section of the application key).
inline constexpr int kProfileNotAProfile = -6;

// The application key the profiles hold.
inline constexpr std::string_view kProfileApplicationKey = "Software\\TeskSystem\\VEL-MOR4";

// A log line: "%s=%8lx", then the code's message text when it is not 0.
void LogProfileCall(std::string& log, std::string_view label, std::uint32_t code);

// The dump text of `key` and everything below it ("REGEDIT4" first, CP932,
// CR LF); store calls are logged into *log. `found` tells whether the key
// exists (the text is then "REGEDIT4" alone).
std::string DumpProfileText(const platform::SettingsStore& store, std::string_view key,
                            std::string* log, bool* found = nullptr);

// Parses a dump into `into` (the keys of `key` and below only; headers of
// other keys restore nothing). The text is taken up to its first zero byte.
// False, with nothing to restore, when the first line is not "REGEDIT4" or
// no section names `key` or a key below it.
bool ParseProfileText(std::string_view bytes, std::string_view key,
                      platform::SettingsStore& into, std::string* log);

// Writes the dump of `key` to `file`: the previous file is first copied to
// ".~wup", the dump replaces the file atomically, the log goes to ".log" in
// every case. 0, kProfileKeyNotFound (no file written), or a writer's
// result (the previous file is kept).
int WriteUserProfile(const platform::SettingsStore& store, const std::filesystem::path& file,
                     std::string_view key = kProfileApplicationKey);

// Replaces `key` of the store by the dump in `file` in one change; the log
// goes to ".log2". 0, or kProfileReadFailed (missing or unreadable file) or
// kProfileNotAProfile, and then the store is unchanged. The file is never
// created.
int ReadUserProfile(platform::SettingsStore& store, const std::filesystem::path& file,
                    std::string_view key = kProfileApplicationKey);

// The sibling of a profile file with another extension (".~wup", ".log").
std::filesystem::path ProfileSibling(const std::filesystem::path& file, std::string_view extension);

}  // namespace app
