// The environment file: an INI file that carries the customisation tables
// (command names, key assignment, popup pages, option commands, attribute
// sets, the MPP/MPW and DXF/DWG conversion settings, tool bars and system
// text styles) from one installation to another. Commands travel by their
// stable command number, so a file stays valid when command ids change.
//
// Values in the file are CP932; the tables hold UTF-8.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_settings.h"
#include "app/command_id_table.h"
#include "app/key_assign.h"
#include "app/option_command.h"
#include "app/text_style.h"

namespace platform {
class Profile;
}

namespace app {

class CommandPopupMenu;
class ToolBarSet;

// The export choices of the write dialog, kept under "SetEnv".
struct EnvironmentExportChoices {
  int bWKeyAssign = 1, bWPopup = 1, bWAttribList = 1, bWMpwRW = 1, bWDwgRW = 1,
      bWToolBar = 1, bTextStyle = 1;
  // Not in the dialog: registered option commands and the option commands
  // inside popup pages.
  int bOptionCommand = 0;

  void Load(const platform::Profile& profile);
  void Save(platform::Profile& profile) const;
  bool operator==(const EnvironmentExportChoices&) const = default;
};

// The tables a file carries. A table left null is neither written nor read.
struct EnvironmentTables {
  std::array<std::string, kCommandAliasSlots>* names1 = nullptr;
  std::array<std::string, kCommandAliasSlots>* names2 = nullptr;
  KeyAssignTables* keys = nullptr;
  CommandPopupMenu* popup = nullptr;
  std::array<OptionCommandRecord, OptionCommandRecord::kSlots>* option_commands = nullptr;
  int* option_command_count = nullptr;
  std::array<AttributeSet, 255>* attribute_sets = nullptr;
  OldFormatMaps* mpp = nullptr;
  OldFormatMaps* mpw = nullptr;
  // Its "DWGRead" and "DWGWrite" sections are copied out and in.
  platform::Profile* profile = nullptr;
  ToolBarSet* toolbars = nullptr;
  // The system text styles: size() is the room, *text_style_count in use.
  std::vector<TextStyle>* text_styles = nullptr;
  int* text_style_count = nullptr;
  // Checks an option-command record read from a file again and records it
  // without running any of its code (0 done; otherwise the record is
  // cleared). Unset: every record read is cleared.
  std::function<int(OptionCommandRecord&)> reregister_option_command;
};

inline constexpr int kMaxSystemTextStyles = 128;
inline constexpr std::uint32_t kMaxEnvironmentToolButtons = 1000;
// A value longer than this is cut when it is read.
inline constexpr std::size_t kEnvironmentValueChars = 5119;

// The "Version" text written: the program's file version when it names a
// version of 3 or later, else "4, 0, 0, 0", so that a file this program
// writes is never taken for an old one.
std::string EnvironmentVersionText(std::string_view program_version);

// The whole file as it is written: "General" "Version" first, then each
// chosen group in its fixed order, CR LF line ends.
std::string EnvironmentFileText(const EnvironmentTables& tables,
                                const EnvironmentExportChoices& choices,
                                std::string_view version_text);
// Writes beside the file and renames, so a failure keeps the old file;
// false with *error set on failure.
bool WriteEnvironmentFile(const std::filesystem::path& file, const EnvironmentTables& tables,
                          const EnvironmentExportChoices& choices,
                          std::string_view version_text, std::string* error);

struct EnvironmentReadResult {
  bool read = false;      // false: no such file, nothing changed
  bool old_file = false;  // version below 3: popup pages went to 33-48
};
// Reads every section present into the tables. Values that are missing,
// short or not numbers keep the current values.
EnvironmentReadResult ReadEnvironmentText(std::string_view bytes, EnvironmentTables& tables,
                                          bool option_commands);
EnvironmentReadResult ReadEnvironmentFile(const std::filesystem::path& file,
                                          EnvironmentTables& tables, bool option_commands);

// Checks every option-command record again through the option-command
// host (which runs none of their code): a record it refuses is cleared and
// its popup cells emptied; kept records get their command ids. The count
// of records kept.
int ReregisterOptionCommands(std::array<OptionCommandRecord, OptionCommandRecord::kSlots>& records,
                             const std::function<int(OptionCommandRecord&)>& host,
                             CommandPopupMenu* popup);

// "ORVANE.INI" in the user's configuration folder (the program folder is
// read-only); reading falls back to the program folder's copy.
std::filesystem::path DefaultEnvironmentWritePath();
std::filesystem::path DefaultEnvironmentReadPath(const std::filesystem::path& program_folder);

}  // namespace app
