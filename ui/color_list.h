// The user's list of up to 200 named colours: the built-in default list,
// the settings section "ColorList", the text files and the dialog 30802.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ui/canvas.h"
#include "ui/dialog_model.h"

namespace ui {

struct ColorListEntry {
  bool used = false;
  Rgb color = 0;     // 0x00BBGGRR
  std::string name;  // UTF-8, at most 31 bytes in the program's code page
  bool operator==(const ColorListEntry&) const = default;
};

constexpr int kColorListSize = 200;

class ColorListTable {
 public:
  ColorListTable();  // the built-in list: 97 used entries, the rest free
  std::array<ColorListEntry, kColorListSize> entries;

  // Number of leading used entries.
  int UsedCount() const;
  // The items the list shows: the leading used entries and one free entry.
  int VisibleCount() const;
  // Index of the first free entry, or -1 when the list is full.
  int FirstFree() const;
  // Removes entry `index`: the later ones move up, the last becomes free.
  bool Delete(int index);

  // Reads the table from "ColorList" (keys "1".."200", with the entries as
  // held as defaults). Entries after the first free one are free: a list
  // the user shortened stays short. Also returns "Index".
  int LoadFromProfile();
  // Writes all 200 entries and "Index".
  void SaveToProfile(int selected_index) const;

  // Text files: "%d,%d,%d,%s" CR LF per used entry, from the first.
  bool WriteFile(const std::filesystem::path& path) const;
  // Replaces the table by the file's entries; false (table unchanged) when
  // the file cannot be read.
  bool ReadFile(const std::filesystem::path& path);
  // Replaces the table by the entries of a file's bytes.
  void ReadText(std::string_view bytes);
};

// The entry in the settings' text form "%d,%d,%d,%d,%s" and back. A text
// that does not start with four numbers leaves *entry unchanged (false).
std::string FormatColorListSetting(const ColorListEntry& entry);
bool ParseColorListSetting(const std::string& text, ColorListEntry* entry);
// One line of a colour list file (CP932, without its line feed).
ColorListEntry ParseColorListLine(std::string_view cp932_line);
// Names are cut to 31 bytes in the program's code page.
std::string TruncateColorName(std::string_view utf8, std::size_t max_bytes = 31);

// Dialog 30802. The caller sets color_in_hand, runs it and, on 1, reads
// color_in_hand and name.
class ColorListDialog : public DialogModel {
 public:
  ColorListDialog();

  Rgb color_in_hand = 0;
  std::string name;
  ColorListTable table;
  int selected = -1;

  // The system colour dialog and the file dialogs; the Qt layer installs
  // real ones, tests scripts. Empty: nothing chosen.
  std::function<std::optional<Rgb>(Rgb start)> choose_color;
  std::function<std::optional<std::filesystem::path>(bool save)> choose_file;

  void OnMessage(unsigned message, long wparam, long lparam) override;
  // The list item shown for entry `index`.
  static std::string ItemText(int index);

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnLeaveControl(int id) override;

 private:
  void FillList();
  void ShowSelection();
  void Add();
  void Delete();
  void Take();
  bool color_changed_ = false;
  bool name_changed_ = false;
  bool filling_ = false;
};

enum ColorListControl : int {
  kColorListBox = 1528,
  kColorListColorEdit = 1471,
  kColorListNameEdit = 1470,
  kColorListWrite = 3,
  kColorListRead = 4,
  kColorListButton = 134,
  kColorListInHandText = 1531,
  kColorListAdd = 1529,
  kColorListDelete = 1532,
  kColorListTake = 1530,
};

// The picker and colour-column message.
constexpr unsigned kPickerNotify = 0x465;

}  // namespace ui
