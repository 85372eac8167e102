// The command popup window as data: 64 pages of 20 command cells (4 columns
// by 5 rows), their names, in which of the 2D and 3D states each page takes
// part in paging, the extension columns shown beside the current page, and
// the "PopupMenu" settings that keep all of it.
//
// Cell 0 of every page is the page turn; 300 marks an empty cell.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace platform { class Profile; }

namespace app {

inline constexpr int kPopupPages = 64;
inline constexpr int kPopupCells = 20;
inline constexpr int kPopupColumns = 4;
inline constexpr int kPopupRows = kPopupCells / kPopupColumns;
inline constexpr int kPageTurnId = 38000;
inline constexpr int kMaxExtensionColumns = 4;
// The page commands 32935-32950 show pages 1-16.
inline constexpr int kFirstPageCommandId = 32935;
inline constexpr int kPageCommandCount = 16;
// The longest text of one "PopupMenu" value that is read.
inline constexpr std::size_t kMaxPopupValueChars = 1039;

// A cell as it is stored: option commands 34100-34419 as 10000-10319, every
// other id by its command number (0 for 300 and ids without a number).
int PopupStoredCell(int id);
// The id of a stored cell: numbers below 10000 by the command table,
// 10000-10639 as option commands; 300 for anything else.
int PopupCellFromStored(int value);

// One button of the window, in button order; separators carry no command.
struct PopupButton {
  int id = 0;
  bool separator = false;
  bool extension = false;  // one of the extension columns
  bool wrap = false;       // the last button of its row
  int row = 0;
  int cell = -1;  // cell index in its page (-1 for a separator)
};

class CommandPopupMenu {
 public:
  CommandPopupMenu();  // the built-in pages, page 0, no extension

  using Page = std::array<int, kPopupCells>;
  std::array<Page, kPopupPages> pages{};
  std::array<int, kPopupPages> shown_2d{};  // "DispPage"
  std::array<int, kPopupPages> shown_3d{};  // "DispPage3"
  std::array<std::string, kPopupPages> page_names;
  int extension_columns = 0;  // 0..4
  int extension_page = 0;     // 0..63
  // The "nLastPage" read; negative: the current page is neither restored
  // nor stored.
  int remembered_page = 0;

  int current_page() const { return current_page_; }

  // Fills pages, both flag tables and the names with the built-in values.
  void SetDefaultPages();

  // Whether page `page` takes part in paging in the 3D settings "nUse3d"
  // and "3D Mode": the 2D state looks at "DispPage", the 3D state at
  // "DispPage3", any other combination at either.
  bool IsPageShown(int page, int use_3d, int mode_3d) const;
  // The first shown page from the current one on; page index 1 when there
  // is none or the current page lies beyond the pages.
  int FirstVisiblePage(int use_3d, int mode_3d) const;
  // Turns to the next (+1) or previous (-1) shown page, wrapping; stays on
  // the current page when no other is shown. Returns the page now shown.
  int StepPage(int direction, int use_3d, int mode_3d);
  // Shows page 0..63 whatever its flags; false (nothing changes) outside.
  bool ShowPage(int page);

  // The buttons of the current page: per row its 4 cells, then with
  // extension columns a separator and that many cells of the same row of
  // the extension page. 0 shows as 300, and so does a page turn in the
  // extension columns.
  std::vector<PopupButton> Layout() const;

  // The "PopupMenu" section. Loading keeps what a missing, short or
  // damaged value does not give, clamps the extension values and takes
  // "nLastPage" as the current page when it is 0 or more.
  void LoadSettings(const platform::Profile& profile);
  void SaveSettings(platform::Profile& profile) const;

 private:
  int current_page_ = 0;
};

}  // namespace app
