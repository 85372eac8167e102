/*
 * Builds the rows of a font combo and keeps the recently chosen faces both in the settings and at
 * the top of the rows. FillFontList filters the fonts and then lets LoadRecentFonts put the recent
 * ones in front. GetSelectedFont turns a choice into a font and updates settings and rows together
 * through AddRecentFont. Rows point into the caller's font list or at builtin_, so that list must
 * not be changed while rows exist.
 */
#include "ui/font_combo.h"

#include <strings.h>

#include "platform/messages.h"
#include "platform/settings_store.h"

namespace ui {
namespace {

// Equal length is checked first, so a face never matches a longer one that begins with it; ASCII
// case is ignored.
bool SameFace(const std::string& a, const std::string& b) {
  return a.size() == b.size() && ::strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

std::string RecentKey(int k) { return "RecentFont" + std::to_string(k); }

int MaxRecent() { return platform::AppProfile().GetInt("General", "nMaxRecentFont", 4); }

}  // namespace

FontComboLogic::FontComboLogic(const std::vector<FontEntry>* fonts) : fonts_(fonts) {}

const FontEntry* FontComboLogic::FindFont(const std::string& face) const {
  for (const FontEntry& entry : *fonts_) {
    if (SameFace(entry.face, face)) return &entry;
  }
  return nullptr;
}

bool FontComboLogic::IsBuiltin(const std::string& face) const { return SameFace(face, builtin_.face); }

void FontComboLogic::FillFontList() {
  items_.clear();
  selection_ = -1;
  recent_count_ = 0;
  // The built-in name must be set before LoadRecentFonts runs, since IsBuiltin compares against
  // it.
  builtin_.face = std::string(platform::MessageText(44086));
  builtin_.type = 0;
  if (list_builtin) items_.push_back({builtin_.face, &builtin_});
  for (const FontEntry& entry : *fonts_) {
    const bool kind = (show_truetype && (entry.type & kTrueTypeFont)) ||
                      (show_device && (entry.type & kDeviceFont));
    const bool vertical = !entry.face.empty() && entry.face[0] == '@';
    const bool orientation = (orientation_mask & (vertical ? 2 : 1)) != 0;
    if (kind && orientation) items_.push_back({entry.face, &entry});
  }
  LoadRecentFonts();
}

void FontComboLogic::LoadRecentFonts() {
  platform::Profile& profile = platform::AppProfile();
  int count = profile.GetInt("General", "nRecentFont", 0);
  if (count < 0) count = 0;
  // Runs from the oldest entry to the newest, because each one is inserted at the front:
  // RecentFont1 comes last and so ends on top.
  for (int k = count; k >= 1; --k) {
    const std::string name = profile.GetString("General", RecentKey(k), "");
    if (name.empty()) {
      --count;
      continue;
    }
    if (IsBuiltin(name)) {
      items_.insert(items_.begin(), {builtin_.face, &builtin_});
      continue;
    }
    for (const FontEntry& entry : *fonts_) {
      if (SameFace(entry.face, name)) items_.insert(items_.begin(), {entry.face, &entry});
    }
  }
  recent_count_ = count;
}

bool FontComboLogic::AddRecentFont(const std::string& face) {
  platform::Profile& profile = platform::AppProfile();
  const int max = MaxRecent();
  int count = profile.GetInt("General", "nRecentFont", 0);
  bool found = false;
  for (int i = 1; i <= max; ++i) {
    if (!SameFace(profile.GetString("General", RecentKey(i), ""), face)) continue;
    // Shifts from the bottom up so that no name is overwritten before it is copied. With A, B, C
    // stored and C chosen, B goes to 3, A to 2 and C to 1.
    for (int k = i - 1; k >= 1; --k) {
      profile.WriteString("General", RecentKey(k + 1), profile.GetString("General", RecentKey(k), ""));
    }
    profile.WriteString("General", RecentKey(1), face);
    if (i - 1 < static_cast<int>(items_.size())) items_.erase(items_.begin() + (i - 1));
    found = true;
    break;
  }
  if (!found && !face.empty()) {
    // When the list is full the count stays and the last name is overwritten: with a maximum of 4,
    // adding E to A, B, C, D leaves E, A, B, C.
    if (count < max) ++count;
    for (int k = count - 1; k >= 1; --k) {
      profile.WriteString("General", RecentKey(k + 1), profile.GetString("General", RecentKey(k), ""));
    }
    profile.WriteString("General", RecentKey(1), face);
  }
  profile.WriteInt("General", "nRecentFont", count);
  return found;
}

int FontComboLogic::GetSelectedFont(const std::string& edit_text, FontEntry* chosen) {
  const std::string face = selection_ >= 0 ? items_[selection_].text : edit_text;
  // Choosing the current font again returns early and leaves settings and rows as they are.
  if (has_current_ && SameFace(face, current_.face)) {
    if (chosen) *chosen = current_;
    return 1;
  }
  const FontEntry* entry = IsBuiltin(face) ? &builtin_ : FindFont(face);
  if (!entry) {
    has_current_ = false;
    current_ = FontEntry{face, 0};
    if (chosen) *chosen = current_;
    return 0;
  }
  // Must come before the insertion below, since it erases a row by its recent position, which the
  // new front row would shift by one.
  const bool was_recent = AddRecentFont(face);
  current_ = *entry;
  has_current_ = true;
  items_.insert(items_.begin(), {entry->face, entry});
  const int max = MaxRecent();
  selection_ = max > 0 ? 0 : -1;
  if (!was_recent) {
    if (recent_count_ >= max) {
      // The new row has moved the oldest recent one to index recent_count_, so that one goes. With
      // a maximum of 0 this removes the row just inserted, which is why selection_ was set to -1.
      if (recent_count_ < static_cast<int>(items_.size())) items_.erase(items_.begin() + recent_count_);
    } else {
      ++recent_count_;
    }
  }
  if (chosen) *chosen = current_;
  return 1;
}

void FontComboLogic::SelectFontByName(std::string* face, bool vertical) {
  // IsBuiltin needs this name, and FillFontList, which also sets it, may not have run yet. The
  // built-in face never gets or loses an "@".
  if (builtin_.face.empty()) builtin_.face = std::string(platform::MessageText(44086));
  if (!IsBuiltin(*face)) {
    if (vertical && (face->empty() || (*face)[0] != '@')) face->insert(0, "@");
    if (!vertical && !face->empty() && (*face)[0] == '@') face->erase(0, 1);
  }
  orientation_mask = vertical ? 2 : 1;
  FillFontList();
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].text == *face) {
      selection_ = static_cast<int>(i);
      return;
    }
  }
  *face = builtin_.face;
  // If the built-in font has no row either, selection_ stays at the -1 that FillFontList set.
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].text == *face) {
      selection_ = static_cast<int>(i);
      return;
    }
  }
}

}  // namespace ui
