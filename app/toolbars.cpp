/*
 * Keeps the twenty bars as lists of command ids and edits, loads and saves them. A ToolBarSet
 * starts with the built-in bars, Load lays the stored settings over them, and Save writes the same
 * keys back. In a bar only the first `count` entries of `ids` are shown, so reading stops at
 * `count` and the editing steps recompute it after a change. Drop builds on InsertButton,
 * MoveButton and RemoveButton and may leave a placeholder in an emptied bar; EndCustomise takes it
 * out again.
 */
#include "app/toolbars.h"

#include <algorithm>
#include <cstdio>

#include "app/button_symbols.h"
#include "platform/settings_store.h"

namespace app {
namespace {

// The built-in bars hold this many entries; the rest of a list is zero.
constexpr std::size_t kBuiltinBarEntries = 30;

// One built-in bar as written in the table below, without padding; DefaultToolBar turns it into a
// ToolBar.
struct DefaultBar {
  const char* title;
  bool visible;
  std::vector<int> ids;
};

// Bars 0 to 11. The table is built on the first call and lives until the program ends, so titles
// taken from it stay valid.
const std::array<DefaultBar, 12>& DefaultBars() {
  static const std::array<DefaultBar, 12> bars = {{
      {"ファイル", true,
       {57600, 57601, 57603, 57607, 0, 57635, 57634, 57637, 0, 57643, 57644, 0, 33022, 33021, 0,
        33087}},
      {"スナップ", true,
       {32853, 32854, 32855, 32856, 32857, 32858, 32859, 32860, 32861, 32862, 33272, 33270, 33271,
        0, 33172, 0, 33058, 33059}},
      {"選択", true,
       {32863, 32864, 32865, 32866, 32951, 32867, 32869, 32870, 32871, 32872, 33048, 0, 32876,
        32877, 0, 50100}},
      {"表示", true,
       {32773, 32772, 32957, 32959, 32775, 32777, 32776, 32778, 0, 32813, 32915, 0, 32781, 32782,
        32779, 32780, 57648}},
      {"レイヤ", true,
       {32843, 32842, 32846, 32845, 32844, 32847, 32849, 32850, 0, 32834, 32833, 32832, 32836,
        32852}},
      {"作図", false,
       {32791, 32795, 32796, 32792, 32793, 32921, 32923, 32922, 32924, 32927, 32790, 32797, 32798,
        32799, 32831, 32800, 32801, 32803, 32804, 32802}},
      {"線分編集", false,
       {32820, 32821, 32822, 32823, 32824, 32825, 32827, 32828, 32829, 32830}},
      {"図形編集", false,
       {32913, 32914, 32917, 32918, 32818, 32817, 32919, 32920, 32816, 32813, 32915}},
      {"３次元作図", false,
       {33143, 33145, 33141, 33142, 33144, 0, 33088, 33089, 33090, 33091, 33092, 0, 33094, 33093,
        33095}},
      {"３次元表示", false,
       {33061, 33062, 33063, 33066, 33064, 33065, 0, 33067, 33068, 33069, 33070, 0, 33208, 0,
        33071, 33072, 33126, 0, 33073, 33139, 33262, 33074, 0, 32781, 33167, 33135, 33133}},
      {"３次元操作", false,
       {33146, 33147, 33148, 33149, 33150, 33151, 0, 33209, 33210, 33154, 32828, 33175, 33176, 0,
        33096, 33097, 33098, 33160, 33264, 33273, 33159, 33158, 33157, 33152, 33153, 33275}},
      {"レンダリング", false,
       {33193, 33194, 33195, 33257, 33258, 33266, 33252, 0, 33220, 33221, 33225, 33226, 0, 33222,
        33223, 33227, 0, 33213, 33256, 0, 33228}},
  }};
  return bars;
}

// Bars 12 to 19, which start without buttons. The strings are static because DefaultToolBarTitle
// returns views into them.
const std::array<std::string, 8>& UserTitles() {
  static const std::array<std::string, 8> titles = {"ユーザー01", "ユーザー02", "ユーザー03",
                                                    "ユーザー04", "ユーザー05", "ユーザー06",
                                                    "ユーザー07", "ユーザー08"};
  return titles;
}

// Gives "ToolBar0" to "ToolBar19". The plain section "ToolBar" holds the options that all bars
// share.
std::string SectionOf(int index) { return "ToolBar" + std::to_string(index); }

// Drops trailing separators from the shown count; the array keeps its size.
void Trim(ToolBar& bar) {
  // Counting starts from the whole array, not from the old count, so an entry just inserted is
  // included. With ids {5, 0, 0} the count becomes 1 and the array stays at 3.
  bar.count = static_cast<int>(bar.ids.size());
  bar.count = TrimmedCount(bar);
}

// Editing works on the shown buttons; the padding after them goes.
void KeepShown(ToolBar& bar) {
  // Without this cut, a button inserted at the end of a padded bar could land among the zeros, and
  // Trim would then count the zeros before it as separators.
  bar.ids.resize(std::clamp(bar.count, 0, static_cast<int>(bar.ids.size())));
}

}  // namespace

// The view points into static storage and outlives the call. An index outside 0-19 gives an empty
// view; index 12 is the first user title.
std::string_view DefaultToolBarTitle(int index) {
  if (index < 0 || index >= kToolBarCount) return {};
  if (index < 12) return DefaultBars()[index].title;
  return UserTitles()[index - 12];
}

// An index outside the built-in twelve gives a hidden bar with no buttons.
ToolBar DefaultToolBar(int index) {
  ToolBar bar;
  bar.title = std::string(DefaultToolBarTitle(index));
  if (index >= 0 && index < 12) {
    const DefaultBar& d = DefaultBars()[index];
    bar.visible = d.visible ? 1 : 0;
    bar.ids = d.ids;
    // Taken before the padding is added: bar 0 has 16 ids, so its count is 16 while its array
    // grows to 30.
    bar.count = static_cast<int>(d.ids.size());
    bar.ids.resize(std::max(kBuiltinBarEntries, d.ids.size()), 0);
  }
  bar.saved_visible = bar.visible;
  return bar;
}

// The symbol table must have at least kBuiltinImageCount entries, and its order fixes the image
// numbers. The option slots after them stay 0 until SetOptionSlot registers them.
ButtonImageTable::ButtonImageTable() {
  const ButtonSymbol* symbols = ButtonSymbols();
  for (int i = 0; i < kBuiltinImageCount; ++i) ids_[i] = symbols[i].id;
}

// Slot 5 registered puts id 34105 at position 432 (427 + 5); unregistering writes 0 there. A slot
// out of range is ignored.
void ButtonImageTable::SetOptionSlot(int slot, bool registered) {
  if (slot < 0 || slot >= kOptionCommandSlots) return;
  ids_[kBuiltinImageCount + slot] = registered ? kFirstOptionCommandId + slot : 0;
}

int ButtonImageTable::FindImageIndex(int id) const {
  // Unregistered slots hold 0, so a separator would otherwise match the first of them and get an
  // image.
  if (id == 0) return -1;
  for (int i = 0; i < kImageTableSize; ++i) {
    if (ids_[i] == id) return i;
  }
  return -1;
}

std::string ImageName(int image_index) {
  char text[32];
  // Seven is the least width, not a limit: a longer number is written in full, and the buffer has
  // room for any int.
  std::snprintf(text, sizeof text, "B%07d", image_index);
  return text;
}

// In all three sizes the button is the image plus 7 pixels.
IconMetrics IconMetricsFor(int icon_size) {
  if (icon_size == 1) return {24, 31};
  if (icon_size == 2) return {32, 39};
  return {16, 23};
}

IconSet IconSetFor(int icon_size, bool use_alpha) {
  if (icon_size == 1) return use_alpha ? IconSet::MediumAlpha : IconSet::MediumPlain;
  return use_alpha ? IconSet::SmallAlpha : IconSet::SmallPlain;
}

int TrimmedCount(const ToolBar& bar) {
  // The clamp keeps the loop inside the array even when `count` does not fit it. Separators
  // between buttons stay: {5, 0, 7, 0, 0} with count 5 gives 3.
  int count = std::clamp(bar.count, 0, static_cast<int>(bar.ids.size()));
  while (count > 0 && bar.ids[count - 1] == 0) --count;
  return count;
}

int DropPosition(int button_under_cursor, bool in_second_half, int count) {
  // With no buttons the clamp below would have an upper bound of -1, under its lower bound, which
  // std::clamp does not allow.
  if (count <= 0) return 0;
  // The result lies in 0 to `count`, where `count` means after the last button. With 4 buttons,
  // the right half of button 1 gives 2, and button 9 is taken as button 3, so its right half gives
  // 4.
  int position = std::clamp(button_under_cursor, 0, count - 1) + (in_second_half ? 1 : 0);
  return position;
}

ToolBarSet::ToolBarSet() {
  for (int i = 0; i < kToolBarCount; ++i) bars_[i] = DefaultToolBar(i);
}

// Bars are searched in index order, shown buttons only, and the first match wins. `position` is
// left untouched when no bar has the combo place.
int ToolBarSet::ComboBar(int* position) const {
  for (int i = 0; i < kToolBarCount; ++i) {
    const ToolBar& b = bars_[i];
    int count = std::min(b.count, static_cast<int>(b.ids.size()));
    for (int j = 0; j < count; ++j) {
      if (b.ids[j] == kComboPlaceId) {
        if (position) *position = j;
        return i;
      }
    }
  }
  return -1;
}

bool ToolBarSet::InsertButton(int index, int id, int position) {
  if (index < 0 || index >= kToolBarCount) return false;
  ToolBar& b = bars_[index];
  KeepShown(b);
  // Checked against the shown buttons, as the padding is already gone; a position equal to the
  // size appends.
  if (position < 0 || position > static_cast<int>(b.ids.size())) return false;
  b.ids.insert(b.ids.begin() + position, id);
  // A separator inserted at the very end is dropped from the count at once, so it never shows
  // there.
  Trim(b);
  return true;
}

// `position` is a gap between buttons as they stood before the move, in the form DropPosition
// returns. The two gaps touching the button itself do not move it but remove or add a separator
// before it. When the id occurs more than once, the first one is taken.
bool ToolBarSet::MoveButton(int index, int id, int position) {
  if (index < 0 || index >= kToolBarCount) return false;
  ToolBar& b = bars_[index];
  KeepShown(b);
  int size = static_cast<int>(b.ids.size());
  if (position < 0 || position > size) return false;
  int j = 0;
  for (int k = 0; k < size; ++k) {
    if (b.ids[k] == id) {
      j = k;
      break;
    }
  }
  if (size == 0) return false;
  if (position == j) {
    // Left half of itself: the separator just before it goes.
    if (j > 0 && b.ids[j - 1] == 0) b.ids.erase(b.ids.begin() + (j - 1));
  } else if (position == j + 1) {
    // Right half of itself: a separator comes before it.
    if (j == 0 || b.ids[j - 1] != 0) b.ids.insert(b.ids.begin() + j, 0);
  } else if (position < j) {
    // Moves entry j to the front of the range and shifts the others right: in A B C D, moving D (j
    // = 3) to position 1 gives A D B C.
    std::rotate(b.ids.begin() + position, b.ids.begin() + j, b.ids.begin() + j + 1);
  } else {
    // Taking the button out shifts later entries one to the left, hence the minus one: in A B C D,
    // moving A to position 3 gives B C A D, with target 2.
    int target = position - 1;
    std::rotate(b.ids.begin() + j, b.ids.begin() + j + 1, b.ids.begin() + target + 1);
  }
  Trim(b);
  return true;
}

bool ToolBarSet::RemoveButton(int index, int position) {
  if (index < 0 || index >= kToolBarCount) return false;
  ToolBar& b = bars_[index];
  int size = std::min(std::max(b.count, 0), static_cast<int>(b.ids.size()));
  if (position < 0 || position >= size) return false;
  b.ids.erase(b.ids.begin() + position);
  // The zero makes up for the erased entry, so the array keeps its length; Trim then leaves it out
  // of the count.
  b.ids.push_back(0);
  Trim(b);
  return true;
}

// The target is changed first, then the source. Both steps may touch the same bar only when source
// equals target, and then the second is skipped, so `source_position` is still valid when it is
// used.
void ToolBarSet::Drop(int source, int source_position, int target, int position, int id,
                      bool ctrl) {
  if (target >= 0 && target < kToolBarCount) {
    ToolBar& t = bars_[target];
    // Must be read before the insertion, which changes the count.
    bool only_placeholder = t.count == 1 && !t.ids.empty() && t.ids[0] == kPlaceholderId;
    if (t.count <= 0) position = 0;
    if (source != target || ctrl) {
      if (InsertButton(target, id, position) && only_placeholder) {
        // The new button went either before or after the placeholder, so the placeholder is now at
        // 1 or at 0.
        int at = t.ids[0] == kPlaceholderId ? 0 : 1;
        RemoveButton(target, at);
      }
    } else {
      MoveButton(target, id, position);
    }
  }
  // A button from the dialog's list has source -1, so nothing is removed. A drop outside has
  // target -1 and reaches only this part, which removes the button.
  if (source >= 0 && source < kToolBarCount && source != target && !ctrl) {
    ToolBar& s = bars_[source];
    // The id is compared as well, so a position that no longer matches the dragged button removes
    // nothing.
    if (source_position >= 0 && source_position < s.count && s.ids[source_position] == id) {
      RemoveButton(source, source_position);
    }
    if (s.count == 0) {
      s.ids.assign(1, kPlaceholderId);
      s.count = 1;
    }
  }
}

void ToolBarSet::EndCustomise() {
  for (ToolBar& b : bars_) {
    int count = TrimmedCount(b);
    if (count == 0 || (count == 1 && b.ids[0] == kPlaceholderId)) {
      b.count = 0;
      b.ids.clear();
      b.visible = 0;
    }
  }
}

bool ToolBarSet::SaveVisibility() {
  // A second save before a restore keeps the first snapshot, so values changed in between do not
  // overwrite the state to return to.
  if (visibility_saved_) return true;
  for (ToolBar& b : bars_) b.saved_visible = b.visible;
  saved_no_popup_ = options_.no_popup;
  visibility_saved_ = true;
  return true;
}

// Returns false and changes nothing when no snapshot is held. A restore uses the snapshot up, so
// the next SaveVisibility takes a new one.
bool ToolBarSet::RestoreVisibility() {
  if (!visibility_saved_) return false;
  for (ToolBar& b : bars_) b.visible = b.saved_visible;
  options_.no_popup = saved_no_popup_;
  visibility_saved_ = false;
  return true;
}

// The current value serves as the default for each key, so a missing key leaves its setting
// unchanged.
void ToolBarSet::Load(const platform::Profile& profile) {
  for (int i = 0; i < kToolBarCount; ++i) {
    ToolBar& b = bars_[i];
    std::string section = SectionOf(i);
    b.title = profile.GetString(section, "Title", b.title);
    b.visible = profile.GetInt(section, "bVisible", b.visible);
    // Read unsigned: a negative count is as damaged as a huge one.
    auto stored = static_cast<std::uint32_t>(profile.GetInt(section, "nButton", b.count));
    std::optional<std::vector<std::uint8_t>> raw = profile.GetBinary(section, "ButtonID");
    // The limit is tested first, which also keeps the product small. Data shorter than the count
    // is accepted and the rest reads as separators: count 3 with 8 bytes gives two ids and a 0.
    // Longer data is refused and the old ids stay.
    if (stored <= kMaxStoredButtons && raw && raw->size() <= stored * 4u) {
      std::vector<int> ids(stored, 0);
      for (std::size_t k = 0; k + 4 <= raw->size(); k += 4) {
        const std::uint8_t* p = raw->data() + k;
        ids[k / 4] = static_cast<int>(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                      std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
      }
      b.ids = std::move(ids);
    }
    // A damaged count leaves the bar as it was; any other never exceeds
    // the array.
    if (stored <= kMaxStoredButtons) {
      // The ids may still be the old ones here, so the stored count is held to their number.
      b.count = static_cast<int>(std::min<std::uint64_t>(stored, b.ids.size()));
    }
  }
  const char* kSection = "ToolBar";
  options_.caption = profile.GetInt(kSection, "Caption", options_.caption);
  options_.no_popup = profile.GetInt(kSection, "NoPopup", options_.no_popup);
  options_.use_independent_icon =
      profile.GetInt(kSection, "UseIndependentIcon", options_.use_independent_icon);
  options_.read_layout = profile.GetInt(kSection, "bReadToolBarLayout", options_.read_layout);
  options_.ignore_layout_with_shift = profile.GetInt(kSection, "bIngoreTooBarLayoutWithShift",
                                                     options_.ignore_layout_with_shift);
}

void ToolBarSet::Save(platform::Profile& profile) const {
  for (int i = 0; i < kToolBarCount; ++i) {
    const ToolBar& b = bars_[i];
    std::string section = SectionOf(i);
    int count = std::clamp(b.count, 0, static_cast<int>(b.ids.size()));
    profile.WriteInt(section, "nButton", count);
    profile.WriteString(section, "Title", b.title);
    profile.WriteInt(section, "bVisible", b.visible);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(count * 4);
    for (int k = 0; k < count; ++k) {
      auto v = static_cast<std::uint32_t>(b.ids[k]);
      // Lowest byte first, the order Load reads: 57600 (0xE100) is written as 00 E1 00 00.
      for (int s = 0; s < 32; s += 8) bytes.push_back(static_cast<std::uint8_t>(v >> s));
    }
    profile.WriteBinary(section, "ButtonID", bytes);
  }
  const char* kSection = "ToolBar";
  profile.WriteInt(kSection, "Caption", options_.caption);
  profile.WriteInt(kSection, "NoPopup", options_.no_popup);
  profile.WriteInt(kSection, "UseIndependentIcon", options_.use_independent_icon);
  profile.WriteInt(kSection, "bReadToolBarLayout", options_.read_layout);
  profile.WriteInt(kSection, "bIngoreTooBarLayoutWithShift", options_.ignore_layout_with_shift);
}

}  // namespace app
