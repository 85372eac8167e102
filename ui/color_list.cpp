/*
 * Keeps a table of named colours, stores it in the profile or in a CP932 text file, and runs the
 * dialog that edits it. The used entries stand in one run from index 0, and the counting, saving
 * and list-filling code relies on that. The dialog loads the table when it opens, changes it in
 * place as controls are left or buttons pressed, and writes it back when it closes. The list box
 * shows the used entries and, while there is room, one free row; ShowSelection brings `selected`
 * and the edit fields into line with it.
 */
#include "ui/color_list.h"

#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace ui {
namespace {

struct BuiltIn {
  int r, g, b;
  const char* name;
};

// Order matters here and in kUnnamed: an entry's index decides which numbered profile key may
// override it.
constexpr BuiltIn kNamed[34] = {
    {255, 255, 255, "白"},         {128, 128, 255, "あわい青"},   {255, 128, 128, "あわい赤"},
    {255, 128, 255, "あわい紫"},   {128, 255, 128, "あわい緑"},   {128, 255, 255, "あわい水色"},
    {255, 255, 128, "あわい黄色"}, {64, 64, 255, "あかるい青"},   {255, 64, 64, "あかるい赤"},
    {255, 64, 255, "あかるい紫"},  {64, 255, 64, "あかるい緑"},   {64, 255, 255, "あかるい水色"},
    {255, 255, 64, "あかるい黄色"}, {0, 0, 255, "青"},            {255, 0, 0, "赤"},
    {255, 0, 255, "紫"},           {0, 255, 0, "緑"},             {0, 255, 255, "水色"},
    {255, 255, 0, "きいろ"},       {0, 0, 192, "こい青"},         {192, 0, 0, "こい赤"},
    {192, 0, 192, "こい紫"},       {0, 192, 0, "こい緑"},         {0, 192, 192, "こい水色"},
    {192, 192, 0, "こい黄色"},     {192, 192, 192, "灰色"},       {0, 0, 128, "くらい青"},
    {128, 0, 0, "くらい赤"},       {128, 0, 128, "くらい紫"},     {0, 128, 0, "くらい緑"},
    {0, 128, 128, "くらい水色"},   {128, 128, 0, "くらい黄色"},   {128, 128, 128, "ねずみ色"},
    {0, 0, 0, "黒"},
};

constexpr int kUnnamed[48][3] = {
    {255, 128, 128}, {255, 255, 128}, {128, 255, 128}, {0, 255, 128},   {128, 255, 255},
    {0, 128, 255},   {255, 128, 192}, {255, 128, 255}, {255, 0, 0},     {255, 255, 0},
    {128, 255, 0},   {0, 255, 64},    {0, 255, 255},   {0, 128, 192},   {128, 128, 192},
    {255, 0, 255},   {128, 64, 64},   {255, 128, 64},  {0, 255, 0},     {0, 128, 128},
    {0, 64, 128},    {128, 128, 255}, {128, 0, 64},    {255, 0, 128},   {128, 0, 0},
    {255, 128, 0},   {0, 128, 0},     {0, 128, 64},    {0, 0, 255},     {0, 0, 160},
    {128, 0, 128},   {128, 0, 255},   {64, 0, 0},      {128, 64, 0},    {0, 0, 0},
    {0, 64, 64},     {0, 0, 128},     {0, 0, 64},      {64, 0, 64},     {64, 0, 128},
    {0, 0, 0},       {128, 128, 0},   {128, 128, 64},  {128, 128, 128}, {64, 128, 128},
    {192, 192, 192}, {64, 0, 64},     {255, 255, 255},
};

// Reads "%d" at *pos and the separator after it; false when no number.
bool ReadNumber(std::string_view text, std::size_t* pos, long* value) {
  // Leaves *pos alone when no digits were read, so a caller can tell where reading stopped.
  std::size_t consumed = 0;
  *value = platform::ParseLong(text.substr(*pos), &consumed);
  if (consumed == 0) return false;
  *pos += consumed;
  return true;
}

// No blanks are skipped before the comma, and a missing one leaves *pos unchanged.
bool ReadComma(std::string_view text, std::size_t* pos) {
  if (*pos < text.size() && text[*pos] == ',') {
    ++*pos;
    return true;
  }
  return false;
}

// Keeps the low byte of each number instead of limiting it: 256 becomes 0 and 300 becomes 44.
Rgb ColorOf(long r, long g, long b) {
  return MakeRgb(static_cast<int>(r & 0xFF), static_cast<int>(g & 0xFF), static_cast<int>(b & 0xFF));
}

}  // namespace

// The limit counts CP932 bytes, not UTF-8 ones: a kana takes 2 there and 3 in UTF-8, so 30 bytes
// hold 15 kana. A name that cannot be converted comes back empty.
std::string TruncateColorName(std::string_view utf8, std::size_t max_bytes) {
  std::string cp932;
  if (!platform::TryUtf8ToCp932(utf8, &cp932)) return std::string();
  return platform::Cp932ToUtf8(platform::TruncateCp932(cp932, max_bytes));
}

// Fills 34 named, 48 unnamed and 15 grey entries (16, 32, ... 240), 97 in all; the rest keep their
// default state.
ColorListTable::ColorListTable() {
  int n = 0;
  for (const BuiltIn& named : kNamed) entries[n++] = {true, MakeRgb(named.r, named.g, named.b), named.name};
  for (const auto& rgb : kUnnamed) entries[n++] = {true, MakeRgb(rgb[0], rgb[1], rgb[2]), ""};
  for (int level = 16; level <= 240; level += 16) {
    entries[n++] = {true, MakeRgb(level, level, level), platform::FormatC("グレー%d/256", level)};
  }
}

// Stops at the first unused entry, so a used one behind a gap would not be counted. Delete,
// LoadFromProfile and ReadText therefore leave no gaps.
int ColorListTable::UsedCount() const {
  int n = 0;
  while (n < kColorListSize && entries[n].used) ++n;
  return n;
}

// The extra row is the free entry where a new colour can go; a full table has none.
int ColorListTable::VisibleCount() const {
  const int used = UsedCount();
  return used < kColorListSize ? used + 1 : kColorListSize;
}

int ColorListTable::FirstFree() const {
  const int used = UsedCount();
  return used < kColorListSize ? used : -1;
}

bool ColorListTable::Delete(int index) {
  if (index < 0 || index >= kColorListSize || !entries[index].used) return false;
  // Closes the gap by moving later entries down one, so their indices, and thus their profile
  // keys, drop by one.
  for (int i = index; i + 1 < kColorListSize; ++i) entries[i] = entries[i + 1];
  entries[kColorListSize - 1] = ColorListEntry{};
  return true;
}

// The name comes last because it may contain commas: ParseColorListSetting takes everything after
// the fourth comma, so "1,255,0,0,a,b" gives the name "a,b".
std::string FormatColorListSetting(const ColorListEntry& entry) {
  return platform::FormatC("%d,%d,%d,%d,%s", entry.used ? 1 : 0, RedOf(entry.color),
                           GreenOf(entry.color), BlueOf(entry.color), entry.name.c_str());
}

bool ParseColorListSetting(const std::string& text, ColorListEntry* entry) {
  std::size_t pos = 0;
  long values[4];
  for (int i = 0; i < 4; ++i) {
    if (!ReadNumber(text, &pos, &values[i])) return false;
    // The fourth number needs no comma after it: "1,255,0,0" is accepted and gives an empty name.
    if (i < 3 && !ReadComma(text, &pos)) return false;
  }
  // Built apart and copied at the end, so a failed parse leaves *entry as it was.
  ColorListEntry parsed;
  parsed.used = values[0] != 0;
  parsed.color = ColorOf(values[1], values[2], values[3]);
  if (ReadComma(text, &pos)) parsed.name = TruncateColorName(std::string_view(text).substr(pos));
  *entry = parsed;
  return true;
}

// Returns the stored selection, -1 if none is stored. The entry already held serves as the default
// text, so on a new table a missing key keeps the built-in colour.
int ColorListTable::LoadFromProfile() {
  platform::Profile& profile = platform::AppProfile();
  bool free_seen = false;
  for (int n = 0; n < kColorListSize; ++n) {
    // After the first free entry the remaining keys are not even read; this keeps the used entries
    // in one run.
    if (free_seen) {
      entries[n] = ColorListEntry{};
      continue;
    }
    const std::string text =
        profile.GetString("ColorList", std::to_string(n + 1), FormatColorListSetting(entries[n]));
    ParseColorListSetting(text, &entries[n]);  // unreadable text keeps the entry as held
    if (!entries[n].used) free_seen = true;
  }
  return profile.GetInt("ColorList", "Index", -1);
}

void ColorListTable::SaveToProfile(int selected_index) const {
  platform::Profile& profile = platform::AppProfile();
  // Unused entries are written too, with a leading 0. If their keys were missing, the next load
  // would fall back to the built-in colours and deleted ones would return.
  for (int n = 0; n < kColorListSize; ++n) {
    profile.WriteString("ColorList", std::to_string(n + 1), FormatColorListSetting(entries[n]));
  }
  profile.WriteInt("ColorList", "Index", selected_index);
}

bool ColorListTable::WriteFile(const std::filesystem::path& path) const {
  std::string bytes;
  for (const ColorListEntry& entry : entries) {
    if (!entry.used) break;
    bytes += platform::FormatC("%d,%d,%d,", RedOf(entry.color), GreenOf(entry.color), BlueOf(entry.color));
    bytes += platform::Utf8ToCp932(entry.name);
    bytes += "\r\n";
  }
  return platform::WriteFileAtomically(path, bytes);
}

ColorListEntry ParseColorListLine(std::string_view line) {
  // A line that does not begin with three numbers still makes a used entry:
  // the numbers not read count as 0, so it comes out black and unnamed.
  ColorListEntry entry;
  entry.used = true;
  std::size_t pos = 0;
  long rgb[3] = {0, 0, 0};
  bool complete = true;
  for (int i = 0; i < 3 && complete; ++i) {
    // Each number must be followed by a comma for the name to be read. "12,34" stops after the
    // second number and gives the colour 12, 34, 0 without a name.
    complete = ReadNumber(line, &pos, &rgb[i]) && ReadComma(line, &pos);
  }
  entry.color = ColorOf(rgb[0], rgb[1], rgb[2]);
  if (complete) {
    std::string_view name = line.substr(pos);
    // The name ends at the first white space: "255,0,0,red wine" gives "red". The second byte of a
    // CP932 character is 0x40 or higher, so this cannot hit the middle of one.
    const std::size_t end = name.find_first_of(" \t\r\n\v\f");
    if (end != std::string_view::npos) name = name.substr(0, end);
    // Cut before the conversion, so the limit counts bytes as they stand in the file.
    name = platform::TruncateCp932(name, 31);
    std::string utf8;
    // A name that does not convert is left empty; the colour is still used.
    if (platform::TryCp932ToUtf8(name, &utf8)) entry.name = utf8;
  }
  return entry;
}

// A file that cannot be read leaves the table unchanged.
bool ColorListTable::ReadFile(const std::filesystem::path& path) {
  std::string bytes;
  if (!platform::ReadWholeFile(path, &bytes)) return false;
  ReadText(bytes);
  return true;
}

void ColorListTable::ReadText(std::string_view bytes) {
  // Starts from blank entries and replaces the whole table at the end, so entries beyond the text
  // become unused; an empty text clears the table.
  std::array<ColorListEntry, kColorListSize> read{};
  std::size_t pos = 0;
  for (int n = 0; n < kColorListSize && pos < bytes.size(); ++n) {
    std::size_t end = bytes.find('\n', pos);
    std::string_view line = std::string_view(bytes).substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    // A last line without a newline is still read, and setting pos to the size then ends the loop.
    pos = end == std::string::npos ? bytes.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // An empty line ends the list, also one holding just CR, which was removed above. Skipping it
    // instead would leave an unused entry in the middle.
    if (line.empty()) break;
    read[n] = ParseColorListLine(line);
  }
  entries = read;
}

// --- The dialog.

ColorListDialog::ColorListDialog() : DialogModel(kColorListDialog) {}

std::string ColorListDialog::ItemText(int index) { return std::to_string(index + 1); }

void ColorListDialog::OnInitDialog() {
  selected = table.LoadFromProfile();
  FillList();
  // The stored index may come from a longer list; one past the last row counts as no selection.
  if (selected >= static_cast<int>(Control(kColorListBox).items.size())) selected = -1;
  SetSelection(kColorListBox, selected);
  ShowSelection();
  SetText(kColorListInHandText, platform::FormatC("%d,%d,%d", RedOf(color_in_hand),
                                                  GreenOf(color_in_hand), BlueOf(color_in_hand)));
}

void ColorListDialog::FillList() {
  std::vector<std::string> items;
  for (int i = 0; i < table.VisibleCount(); ++i) items.push_back(ItemText(i));
  SetItems(kColorListBox, std::move(items));
}

void ColorListDialog::ShowSelection() {
  // While this is set, OnControlChanged returns at once, so the texts put in here do not count as
  // edits by the user.
  filling_ = true;
  SetText(kColorListColorEdit, "");
  SetText(kColorListNameEdit, "");
  // An edit not yet taken over by OnLeaveControl is dropped here.
  color_changed_ = name_changed_ = false;
  selected = Selection(kColorListBox);
  if (selected >= 0) {
    const ColorListEntry& entry = table.entries[selected];
    if (entry.used) {
      SetText(kColorListColorEdit, platform::FormatC("%d,%d,%d", RedOf(entry.color),
                                                     GreenOf(entry.color), BlueOf(entry.color)));
    }
    SetText(kColorListNameEdit, entry.name);
  }
  filling_ = false;
}

// Only notes that a field was edited; the entry itself changes in OnLeaveControl, so half-typed
// text does not reach the table.
void ColorListDialog::OnControlChanged(int id) {
  if (filling_) return;
  if (id == kColorListBox) ShowSelection();
  if (id == kColorListNameEdit) name_changed_ = true;
  if (id == kColorListColorEdit) color_changed_ = true;
}

void ColorListDialog::OnLeaveControl(int id) {
  if (selected < 0) return;
  ColorListEntry& entry = table.entries[selected];
  if (id == kColorListNameEdit && name_changed_) {
    entry.name = TruncateColorName(Text(kColorListNameEdit), 30);
    name_changed_ = false;
    SetItems(kColorListBox, Control(kColorListBox).items);  // redraw
  }
  if (id == kColorListColorEdit && color_changed_) {
    color_changed_ = false;
    // -1 marks a number not read, so the range check below rejects it: "10,20" leaves the third at
    // -1 and the colour stays.
    double values[3] = {-1, -1, -1};
    const std::string text = Text(kColorListColorEdit);
    std::size_t pos = 0;
    // pos may equal the size after a trailing comma: "255,0," then yields an empty third field,
    // which is rejected.
    for (int i = 0; i < 3 && pos <= text.size(); ++i) {
      const std::size_t comma = text.find(',', pos);
      const std::string field = text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
      std::size_t consumed = 0;
      const double value = platform::ParseDouble(field, &consumed);
      if (consumed > 0) values[i] = value;
      if (comma == std::string::npos) break;
      pos = comma + 1;
    }
    for (double value : values) {
      // Written in the negative so that NaN, which fails both comparisons, is rejected too.
      // Fractions are cut off later: 12.7 is stored as 12, while 255.4 is refused.
      if (!(value >= 0 && value <= 255)) return;
    }
    entry.color = MakeRgb(static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]));
    entry.used = true;
    SetItems(kColorListBox, Control(kColorListBox).items);
  }
}

// wparam is the list row whose picker was used, which need not be the selected one. An empty
// result from choose_color changes nothing.
void ColorListDialog::OnMessage(unsigned message, long wparam, long) {
  if (message != kPickerNotify || !choose_color) return;
  const int index = static_cast<int>(wparam);
  const int count = static_cast<int>(Control(kColorListBox).items.size());
  if (index < 0 || index >= count) return;
  ColorListEntry& entry = table.entries[index];
  const std::optional<Rgb> chosen = choose_color(entry.color);
  if (!chosen) return;
  entry.color = *chosen & 0xFFFFFF;
  if (!entry.used) {
    entry.used = true;
    // The free row has just been used, so a new one follows it: with 98 rows the added one reads
    // "99". A list already at full size gets none.
    if (count < kColorListSize) AddItem(kColorListBox, ItemText(count));
  }
  SetItems(kColorListBox, Control(kColorListBox).items);
  ShowSelection();
}

// On a used entry it first asks: Yes replaces that entry's colour and keeps its name, any other
// answer goes on to the first free entry. With no free entry it shows a message and clears the
// selection.
void ColorListDialog::Add() {
  if (selected >= 0 && table.entries[selected].used) {
    const int answer = platform::UserServices().MessageBox(
        platform::MessageText(47050), "", platform::kMbYesNo | platform::kMbIconQuestion);
    if (answer == platform::kIdYes) {
      table.entries[selected].color = color_in_hand & 0xFFFFFF;
      SetItems(kColorListBox, Control(kColorListBox).items);
      ShowSelection();
      return;
    }
  }
  const int free_index = table.FirstFree();
  if (free_index < 0) {
    platform::ShowMessage(47051);
    SetSelection(kColorListBox, -1);
    ShowSelection();
    return;
  }
  table.entries[free_index].used = true;
  table.entries[free_index].color = color_in_hand & 0xFFFFFF;
  // The list is refilled before selecting, because the table now has another free row to show.
  FillList();
  SetSelection(kColorListBox, free_index);
  ShowSelection();
}

void ColorListDialog::Delete() {
  if (selected < 0 || !table.entries[selected].used) {
    platform::ErrorBeep();
    return;
  }
  const int index = selected;
  table.Delete(index);
  FillList();
  // The same row stays selected and now shows the following entry. With 5 used entries, deleting
  // index 4 leaves 5 rows, so index 4 is still valid and is the free row.
  SetSelection(kColorListBox, index);
  ShowSelection();
}

// Hands the chosen colour and name to the caller through the members, then closes as OnOK does,
// which also saves the table.
void ColorListDialog::Take() {
  if (selected < 0 || !table.entries[selected].used) {
    platform::ErrorBeep();
    return;
  }
  color_in_hand = table.entries[selected].color;
  name = table.entries[selected].name;
  OnOK();
}

void ColorListDialog::OnCommand(int id) {
  switch (id) {
    case kColorListAdd: Add(); break;
    case kColorListDelete: Delete(); break;
    case kColorListTake: Take(); break;
    case kColorListWrite: {
      // Without a choose_file function the command acts as if no file had been chosen.
      const auto path = choose_file ? choose_file(true) : std::nullopt;
      if (path && !table.WriteFile(*path)) platform::ShowMessage(47053);
      break;
    }
    case kColorListRead: {
      const auto path = choose_file ? choose_file(false) : std::nullopt;
      if (!path) break;
      if (!table.ReadFile(*path)) {
        platform::ShowMessage(47053);
        break;
      }
      FillList();
      SetSelection(kColorListBox, selected);
      ShowSelection();
      break;
    }
    default: break;
  }
}

void ColorListDialog::OnOK() {
  table.SaveToProfile(selected);
  EndDialog(1);
}

// Saves the table just as OnOK does, so edits survive a cancel; only the dialog's result differs,
// 2 instead of 1.
void ColorListDialog::OnCancel() {
  table.SaveToProfile(selected);
  EndDialog(2);
}

}  // namespace ui
