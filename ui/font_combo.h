// The font list of the font combo: the built-in vector font and the fonts
// the application enumerated, filtered by kind and orientation, with the
// most recently chosen faces on top (settings "General"/"nRecentFont",
// "RecentFont1" ...), the same for every dialog and every run.
#pragma once

#include <string>
#include <vector>

namespace ui {

enum FontTypeBits : int { kDeviceFont = 2, kTrueTypeFont = 4 };

struct FontEntry {
  std::string face;  // UTF-8
  int type = 0;      // FontTypeBits
};

class FontComboLogic {
 public:
  // `fonts` is the application's enumerated list; it must outlive the combo.
  explicit FontComboLogic(const std::vector<FontEntry>* fonts);

  bool show_truetype = true;
  bool show_device = true;
  int orientation_mask = 1;  // 1 horizontal faces, 2 "@" faces
  bool list_builtin = true;

  struct Item {
    std::string text;
    const FontEntry* entry;  // the built-in entry for the vector font
  };
  const std::vector<Item>& items() const { return items_; }
  int recent_count() const { return recent_count_; }
  int selection() const { return selection_; }
  void Select(int index) { selection_ = index >= 0 && index < static_cast<int>(items_.size()) ? index : -1; }
  const FontEntry& builtin() const { return builtin_; }

  void FillFontList();
  void LoadRecentFonts();
  // Moves `face` to the top of the recent settings; true when it was there.
  bool AddRecentFont(const std::string& face);
  // The chosen face: the selected item, else `edit_text`. 1 with *chosen
  // set for a known face (and the recent list updated), 0 for an unknown one.
  int GetSelectedFont(const std::string& edit_text, FontEntry* chosen);
  // Adjusts the name to the orientation ("@" in front for vertical), refills
  // and selects it, falling back to the built-in font.
  void SelectFontByName(std::string* face, bool vertical);

 private:
  const FontEntry* FindFont(const std::string& face) const;
  bool IsBuiltin(const std::string& face) const;

  const std::vector<FontEntry>* fonts_;
  FontEntry builtin_;
  std::vector<Item> items_;
  int recent_count_ = 0;
  int selection_ = -1;
  FontEntry current_;
  bool has_current_ = false;
};

}  // namespace ui
