// Where the manuals, the web page and the batch converter are found: a
// setting under "General" names each manual (a stored path), else it lies in
// the "pdf" folder beside the program.
#pragma once

#include <filesystem>
#include <string>

namespace platform {
class Profile;
}

enum class Manual { kUsers, kReference, kOptions };

// The manual's path: the setting's path when it names one, else the default.
std::filesystem::path ManualPath(Manual manual, const platform::Profile& profile,
                                 const std::filesystem::path& program_folder);
std::filesystem::path DefaultManualPath(Manual manual, const std::filesystem::path& program_folder);
// Remembers the file the user chose for a missing manual.
void StoreManualPath(Manual manual, platform::Profile& profile, const std::filesystem::path& path);
// The question shown when the manual is missing (OK lets the user choose).
int ManualMissingMessage(Manual manual);
inline constexpr int kMsgPdfFilter = 49102;
inline constexpr int kMsgConverterMissing = 49104;
// Sending the drawing by mail: no desktop mail hand-over, or it did not start.
inline constexpr int kMsgMailerMissing = 49105;
inline constexpr int kMsgMailerFailed = 49106;
// Nothing on the desktop took a manual or the web page.
inline constexpr int kMsgNotOpened = 49107;

// "General"/"HelpURL"; empty when none is set.
std::string HelpUrl(const platform::Profile& profile);

// The batch converter program, "gav/gavconv" under the program folder.
std::filesystem::path BatchConverterPath(const std::filesystem::path& program_folder);
