/*
 * Keeps the open and save-as prompts' last choices in the profile and writes preview, size and
 * folder texts. The read and store functions are pairs that must use the same section and key
 * names, and both prompts start in FirstFolder until a folder is stored. The formatting functions
 * depend on their arguments alone.
 */
#include "imageeditor/file_prompt_rules.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace imageeditor {

std::string FolderOfChosenPath(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  // A bare name such as "a.png" gives an empty folder.
  if (slash == std::string::npos) return {};
  // Without this case "/a.png" would be cut to an empty string.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

namespace {

}  // namespace

std::string FirstFolder() {
  const char* home = std::getenv("HOME");
  // An empty HOME counts as unset.
  return home && *home ? home : "/";
}

OpenPromptMemory ReadOpenPromptMemory(const platform::Profile& profile) {
  OpenPromptMemory memory;
  memory.filter_index = profile.GetInt("FileOpenDialog", "OpenIndex", 0);
  memory.folder = profile.GetString("FileOpenDialog", "OpenDir", FirstFolder());
  return memory;
}

int StoreOpenPromptChoice(platform::Profile& profile, const std::string& chosen_path,
                          int filter_index) {
  profile.WriteString("FileOpenDialog", "OpenDir", FolderOfChosenPath(chosen_path));
  profile.WriteInt("FileOpenDialog", "OpenIndex", filter_index);
  // Index 1 and anything lower give 0; index 3 gives entry 2.
  return std::max(filter_index - 1, 0);
}

SavePromptMemory ReadSavePromptMemory(const platform::Profile& profile) {
  SavePromptMemory memory;
  memory.format = profile.GetInt("SaveAsDialog", "SaveAsIndex", 1);
  // A damaged number starts on the first format.
  if (memory.format < 1 || memory.format > 28) memory.format = 1;
  memory.folder = profile.GetString("SaveAsDialog", "SaveAsDir", FirstFolder());
  return memory;
}

void StoreSavePromptChoice(platform::Profile& profile, const std::string& chosen_path,
                           int format, const std::string& format_key, int sub_type) {
  profile.WriteString("SaveAsDialog", "SaveAsDir", FolderOfChosenPath(chosen_path));
  profile.WriteInt("SaveAsDialog", "SaveAsIndex", format);
  if (!format_key.empty()) profile.WriteInt("SaveAsTypes", format_key, sub_type);
}

OpenPreviewTexts OpenPreview(bool described, int width, int height, int bits_per_plane,
                             int planes) {
  OpenPreviewTexts texts;
  if (!described || width <= 0 || height <= 0) {
    texts.size = "なし";
    return texts;
  }
  texts.described = true;
  char text[96];
  std::snprintf(text, sizeof text, "幅: %i\t高さ: %i", width, height);
  texts.size = text;
  if (bits_per_plane < 2) {
    texts.colours = "1 Bit/Pixel (2 色)";
    return texts;
  }
  // A plane count of 0 counts as 1. The cap at 24 keeps the shift below in range: 8 bits in 3
  // planes and 32 bits in one both end as 24, while 4 bits in one plane give 16 colours.
  const int bits = std::min(bits_per_plane * std::max(planes, 1), 24);
  const std::string count = bits < 24 ? std::to_string(1u << bits) : "1677 万";
  std::snprintf(text, sizeof text, "%i Bits/Pixel (%s 色)", bits, count.c_str());
  texts.colours = text;
  return texts;
}

std::string FormatWithThousands(std::uint64_t value) {
  std::string digits = std::to_string(value);
  // Working from the right keeps the remaining positions valid: "1234567" gets commas at 4, then
  // 1. Stopping at 0 avoids a leading comma.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
  return digits;
}

FolderLines SplitFolderForDisplay(const std::string& folder) {
  if (folder.size() <= 21) return {folder, {}};
  // Looks at indexes 0 to 21. "/home/user/pictures/holiday" is cut at 19 into
  // "/home/user/pictures/..." and "holiday".
  const std::size_t cut = folder.find_last_of('/', 21);
  if (cut == std::string::npos) return {folder, {}};
  return {folder.substr(0, cut + 1) + "...", folder.substr(cut + 1)};
}

}  // namespace imageeditor
