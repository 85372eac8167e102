// The main window's twenty tool bars as data: their titles, visibility and
// button-id lists, the button image table, icon metrics, the editing
// operations used while customising, and their settings.
//
// A bar is a list of command ids: 0 is a separator, kComboPlaceId the place
// of the selection-mode combo box, kPlaceholderId the button an emptied bar
// keeps while it is customised.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform { class Profile; }

namespace app {

inline constexpr int kToolBarCount = 20;
inline constexpr int kToolBarTitleBase = 51000;  // string ids 51000-51019
inline constexpr int kComboPlaceId = 50100;
inline constexpr int kPlaceholderId = 38003;
inline constexpr int kVoidId = 300;
inline constexpr int kFirstOptionCommandId = 34100;
inline constexpr int kOptionCommandSlots = 640;
inline constexpr int kBuiltinImageCount = 427;
inline constexpr int kImageTableSize = kBuiltinImageCount + kOptionCommandSlots;
// A stored button count above this is taken as damaged.
inline constexpr std::uint32_t kMaxStoredButtons = 1000;

struct ToolBar {
  std::string title;
  int visible = 0;
  int saved_visible = 0;
  std::vector<int> ids;  // the array; `count` of them are shown
  int count = 0;
};

// The default title, visibility and ids of bar `index` (0-19).
ToolBar DefaultToolBar(int index);
std::string_view DefaultToolBarTitle(int index);

// The button image table: 427 built-in ids, then one entry per option
// command slot (34100 + k when slot k is registered, else 0).
class ButtonImageTable {
 public:
  ButtonImageTable();
  void SetOptionSlot(int slot, bool registered);
  // The first position of `id` in the table; -1 for 0 or an id not there.
  int FindImageIndex(int id) const;
  int at(int index) const { return ids_[index]; }

 private:
  std::array<int, kImageTableSize> ids_{};
};

// "B" and the image number in seven digits: 5 gives "B0000005".
std::string ImageName(int image_index);

struct IconMetrics {
  int image = 16;   // square image size in pixels
  int button = 23;  // square button size
};
// IconSize 1 gives 24 on 31, 2 gives 32 on 39, anything else 16 on 23.
IconMetrics IconMetricsFor(int icon_size);
// Which of our icon sets stands in for the icon library: the medium set only
// with IconSize 1, the small set otherwise (stretched to the image size).
enum class IconSet { SmallPlain, SmallAlpha, MediumPlain, MediumAlpha };
IconSet IconSetFor(int icon_size, bool use_alpha);

// The number of buttons shown once trailing separators are dropped.
int TrimmedCount(const ToolBar& bar);

// Frame-wide tool-bar settings under "ToolBar".
struct ToolBarOptions {
  int caption = 1;
  int no_popup = 0;
  int use_independent_icon = 1;
  int read_layout = 1;
  int ignore_layout_with_shift = 0;
};

// Where a drop lands on a bar of `count` buttons: the button under the
// cursor, one further when the cursor is in its right (or lower) half.
int DropPosition(int button_under_cursor, bool in_second_half, int count);

class ToolBarSet {
 public:
  ToolBarSet();  // the defaults

  ToolBar& bar(int index) { return bars_[index]; }
  const ToolBar& bar(int index) const { return bars_[index]; }
  ToolBarOptions& options() { return options_; }
  const ToolBarOptions& options() const { return options_; }

  // The bar holding the combo place, -1 when none; `position` receives its
  // position there.
  int ComboBar(int* position = nullptr) const;

  // Editing; each returns false when the bar index or position is invalid,
  // and drops trailing separators from the shown count afterwards.
  bool InsertButton(int bar, int id, int position);
  bool MoveButton(int bar, int id, int position);
  bool RemoveButton(int bar, int position);
  // A drop of `id` at `position` of bar `target`; `source` is the bar it was
  // dragged from (-1 = the settings dialog's list, or a drop outside with
  // target -1). Ctrl copies.
  void Drop(int source, int source_position, int target, int position, int id, bool ctrl);
  // Ending customisation: bars without buttons, or holding only the
  // placeholder, lose it and are hidden.
  void EndCustomise();

  // 0x41B-0x41E: save and restore every bar's visibility with "NoPopup".
  bool SaveVisibility();
  bool RestoreVisibility();

  void Load(const platform::Profile& profile);
  void Save(platform::Profile& profile) const;

 private:
  std::array<ToolBar, kToolBarCount> bars_;
  ToolBarOptions options_;
  bool visibility_saved_ = false;
  int saved_no_popup_ = 0;
};

}  // namespace app
