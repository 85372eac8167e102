// The rules of the image editor's open and save-as prompts and of the file
// information texts, free of any dialog: where a prompt starts and what it
// remembers, and how sizes and folders are written.
#pragma once

#include <cstdint>
#include <string>

#include "platform/settings_store.h"

namespace imageeditor {

// The folder of a chosen path: the path cut before its file name, without
// the trailing separator except for the root ("/").
std::string FolderOfChosenPath(const std::string& path);

// Where a dialog starts before a folder was ever chosen for it: the user's
// home folder (the system's root only without one).
std::string FirstFolder();

// What the open prompt starts with and what it stores on OK.
struct OpenPromptMemory {
  int filter_index = 0;  // 1 "すべてのﾌｧｲﾙ", n + 1 entry n of the registry
  std::string folder;
};
OpenPromptMemory ReadOpenPromptMemory(const platform::Profile& profile);
// Stores the folder and the filter index; returns the open entry number
// (filter index - 1, never below 0) the next open takes.
int StoreOpenPromptChoice(platform::Profile& profile, const std::string& chosen_path,
                          int filter_index);

struct SavePromptMemory {
  int format = 1;  // save format number 1..28
  std::string folder;
};
SavePromptMemory ReadSavePromptMemory(const platform::Profile& profile);
// Stores the folder, the format number and, when the format has a key name,
// its sub-type under "SaveAsTypes".
void StoreSavePromptChoice(platform::Profile& profile, const std::string& chosen_path,
                           int format, const std::string& format_key, int sub_type);

// The open dialog's size and colour lines for a described file: "幅: 640\t高さ: 480"
// and "24 Bits/Pixel (1677 万 色)"; "なし" and nothing without a size.
struct OpenPreviewTexts {
  bool described = false;  // the detail button is enabled
  std::string size, colours;
};
OpenPreviewTexts OpenPreview(bool described, int width, int height, int bits_per_plane,
                             int planes);

// "1,234,567".
std::string FormatWithThousands(std::uint64_t value);

// A folder longer than 21 characters is cut after the last separator among
// its first 22 characters: the first line ends in "...", the second holds
// the rest. Shorter folders stay on the first line.
struct FolderLines {
  std::string first, second;
};
FolderLines SplitFolderForDisplay(const std::string& folder);

}  // namespace imageeditor
