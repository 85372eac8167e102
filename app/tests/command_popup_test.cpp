/*
 * Tests the model behind the command popup: 64 pages of 20 command cells, the page flags for the
 * 2D and 3D states, the button layout and the settings it is kept in. Page turning, layout and
 * cell conversion are checked on a bare CommandPopupMenu. The settings tests pass values through a
 * profile held in memory by ProfileFixture, either saving from one menu and loading into another
 * or writing damaged values by hand. Page indexes start at 0, while names and the expected walks
 * use numbers from 1.
 */
#include "app/command_popup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/settings_store.h"
#include "platform/testing/comma_locale.h"

namespace {

using app::CommandPopupMenu;
using app::PopupButton;

constexpr const char* kSection = "PopupMenu";

struct ProfileFixture {
  // Declared before the profile, which is built on it: members are initialised in order of
  // declaration.
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\TeskSystem\\VEL-MOR4"};
};

// The pages a full walk forward visits from page index 0 (page numbers).
std::vector<int> ForwardWalk(CommandPopupMenu& popup, int use_3d, int mode_3d) {
  std::vector<int> visited;
  popup.ShowPage(0);
  do {
    visited.push_back(popup.current_page() + 1);
    // The walk ends on coming back to index 0. The limit of 70, above the 64 pages there are,
    // stops a walk that never returns.
    popup.StepPage(+1, use_3d, mode_3d);
  } while (popup.current_page() != 0 && visited.size() < 70);
  return visited;
}

TEST(CommandPopupModel, BuiltInPagesAndFlags) {
  CommandPopupMenu popup;
  EXPECT_EQ(popup.current_page(), 0);
  for (int page = 0; page < app::kPopupPages; ++page) EXPECT_EQ(popup.pages[page][0], 38000) << page;
  EXPECT_EQ(popup.pages[0][1], 32955);
  EXPECT_EQ(popup.pages[0][19], 57644);
  EXPECT_EQ(popup.pages[15][16], 32950);
  EXPECT_EQ(popup.pages[16][5], 300);
  EXPECT_EQ(popup.page_names[0], "Page:1");
  EXPECT_EQ(popup.page_names[63], "Page:64");
  EXPECT_EQ(popup.FirstVisiblePage(0, 0), 0);
}

TEST(CommandPopupModel, PagingByTheTwoStates) {
  struct Case {
    int use_3d, mode_3d;
    std::vector<int> pages;
  } cases[] = {
      {0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 16}},
      {1, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 16}},
      {3, 0, {1, 2, 4, 5, 9, 11, 12, 13, 14, 15, 16}},  // skips 3, 6, 7, 8 and 10
      {1, 1, {1, 2, 4, 5, 9, 11, 12, 13, 14, 15, 16}},
      {2, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},  // either flag
  };
  // The mode only matters while use_3d is 1: it then picks the 2D or the 3D flags. The values 0
  // and 3 fix the choice, and 2 accepts a page that has either flag.
  for (const Case& c : cases) {
    CommandPopupMenu popup;
    EXPECT_EQ(ForwardWalk(popup, c.use_3d, c.mode_3d), c.pages) << c.use_3d << "," << c.mode_3d;
  }
  // Backwards from page 1 wraps to the last shown page.
  CommandPopupMenu popup;
  EXPECT_EQ(popup.StepPage(-1, 0, 0), 15);
  // From index 15 the step jumps to 9, as pages 11 to 15 are shown only in 3D.
  EXPECT_EQ(popup.StepPage(-1, 0, 0), 9);
}

TEST(CommandPopupModel, NoOtherShownPageStaysAndFirstVisibleFallsBack) {
  CommandPopupMenu popup;
  popup.shown_2d.fill(0);
  // Showing a page directly ignores the flags; they only steer stepping and the first visible
  // page.
  popup.ShowPage(5);
  EXPECT_EQ(popup.StepPage(+1, 0, 0), 5);
  EXPECT_EQ(popup.StepPage(-1, 0, 0), 5);
  // With no page shown the fallback is index 1, not 0.
  EXPECT_EQ(popup.FirstVisiblePage(0, 0), 1);
  popup.shown_2d[40] = 1;
  EXPECT_EQ(popup.FirstVisiblePage(0, 0), 40);
  EXPECT_FALSE(popup.ShowPage(64));
  EXPECT_FALSE(popup.ShowPage(-1));
  EXPECT_EQ(popup.current_page(), 5);
}

TEST(CommandPopupModel, LayoutWithExtensionColumns) {
  CommandPopupMenu popup;
  std::vector<PopupButton> plain = popup.Layout();
  ASSERT_EQ(plain.size(), 20u);
  // Every fourth button ends a row, so 20 cells make five rows.
  for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(plain[i].wrap, i % 4 == 3) << i;

  popup.pages[4][4] = 0;  // a cell stored as nothing shows empty
  popup.extension_columns = 2;
  popup.extension_page = 4;
  std::vector<PopupButton> buttons = popup.Layout();
  // Each row holds four cells, a separator and two extension cells, seven in all and 35 for five
  // rows. The wrap mark moves to the last extension cell.
  ASSERT_EQ(buttons.size(), 5u * (4 + 1 + 2));
  for (int row = 0; row < 5; ++row) {
    const PopupButton* r = &buttons[row * 7];
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(r[c].id, popup.pages[0][row * 4 + c]);
      EXPECT_FALSE(r[c].extension);
    }
    EXPECT_TRUE(r[4].separator);
    for (int c = 0; c < 2; ++c) {
      EXPECT_TRUE(r[5 + c].extension);
      // The extension page keeps its four-cell rows and only the first two of each are drawn: row
      // 1 shows cells 4 and 5, not 2 and 3.
      EXPECT_EQ(r[5 + c].cell, row * 4 + c);
    }
    EXPECT_TRUE(r[6].wrap);
    EXPECT_FALSE(r[5].wrap);
  }
  EXPECT_EQ(buttons[0].id, 38000);  // the current page's turn
  EXPECT_EQ(buttons[5].id, 300);    // the extension's turn is inert
  EXPECT_EQ(buttons[6].id, 33087);  // page 5, cell 1
  EXPECT_EQ(buttons[7 + 5].id, 300);  // page 5, cell 4 held 0
}

TEST(CommandPopupModel, StoredCells) {
  struct Case {
    int id, stored, back;
  } cases[] = {
      {38000, 1, 38000}, {34100, 10000, 34100}, {34419, 10319, 34419},
      {34420, 0, 300},   {34739, 0, 300},       {300, 0, 300},
      {0, 0, 300},       {12345, 0, 300},
  };
  // Option commands 34100 to 34419 are stored as 10000 to 10319. An id with no stored form becomes
  // 0, which reads back as the empty cell 300, so such cells are lost on saving.
  for (const Case& c : cases) {
    EXPECT_EQ(app::PopupStoredCell(c.id), c.stored) << c.id;
    EXPECT_EQ(app::PopupCellFromStored(c.stored), c.back) << c.id;
  }
  // Numbers no command has, and values beyond the option commands.
  for (int value : {-5, 9999, 10640, 99999}) EXPECT_EQ(app::PopupCellFromStored(value), 300) << value;
  EXPECT_EQ(app::PopupCellFromStored(135), 32935);  // GOTO1
}

TEST(CommandPopupSettings, SaveThenLoadKeepsEverything) {
  ProfileFixture f;
  CommandPopupMenu popup;
  popup.pages[20][3] = 34100;
  popup.pages[20][4] = 34739;
  popup.pages[20][5] = 32882;
  popup.shown_2d[20] = 1;
  popup.page_names[20] = "私のページ";
  popup.extension_columns = 3;
  popup.extension_page = 7;
  popup.ShowPage(9);
  popup.SaveSettings(f.profile);
  // Cell 0 is the page turn, stored as 1, and cell 3 holds 34100 as 10000. The comma that closes
  // the prefix makes sure cell 4 is exactly 0.
  EXPECT_EQ(f.profile.GetString(kSection, "20").substr(0, 14), "1,0,0,10000,0,");
  EXPECT_EQ(f.profile.GetInt(kSection, "nLastPage", -9), 9);

  CommandPopupMenu back;
  back.LoadSettings(f.profile);
  EXPECT_EQ(back.pages[20][3], 34100);
  EXPECT_EQ(back.pages[20][4], 300);  // beyond what the stored form holds
  EXPECT_EQ(back.pages[20][5], 32882);
  EXPECT_EQ(back.pages[3], popup.pages[3]);
  EXPECT_EQ(back.shown_2d, popup.shown_2d);
  EXPECT_EQ(back.shown_3d, popup.shown_3d);
  EXPECT_EQ(back.page_names[20], "私のページ");
  EXPECT_EQ(back.extension_columns, 3);
  EXPECT_EQ(back.extension_page, 7);
  EXPECT_EQ(back.current_page(), 9);
}

TEST(CommandPopupSettings, DamagedValuesKeepOrClamp) {
  struct Case {
    const char* key;
    const char* value;
  } cases[] = {
      {"5", "1,2,3"},                 // short: cells 3-19 stay
      {"6", "7,abc,,135"},            // no number: the cell stays
      {"7", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22"},  // long
  };
  ProfileFixture f;
  for (const Case& c : cases) f.profile.WriteString(kSection, c.key, c.value);
  f.profile.WriteInt(kSection, "nExtColumns", 9);
  f.profile.WriteInt(kSection, "ExtCurrentPage", 70);
  f.profile.WriteString(kSection, "DispPage", "0,0");

  // An untouched menu supplies the built-in cells to compare with.
  CommandPopupMenu fresh;
  CommandPopupMenu popup;
  popup.LoadSettings(f.profile);
  EXPECT_EQ(popup.pages[5][0], 38000);  // set back to the page turn
  EXPECT_EQ(popup.pages[5][1], app::PopupCellFromStored(2));
  EXPECT_EQ(popup.pages[5][2], app::PopupCellFromStored(3));
  for (int cell = 3; cell < 20; ++cell) EXPECT_EQ(popup.pages[5][cell], fresh.pages[5][cell]) << cell;
  EXPECT_EQ(popup.pages[6][1], fresh.pages[6][1]);
  EXPECT_EQ(popup.pages[6][2], fresh.pages[6][2]);
  // Empty and unreadable fields still count as positions, so 135 lands in cell 3 and not in cell
  // 1.
  EXPECT_EQ(popup.pages[6][3], 32935);
  EXPECT_EQ(popup.pages[6][4], fresh.pages[6][4]);
  // Cell 19 takes the twentieth value; 21 and 22 have no cell and are dropped.
  EXPECT_EQ(popup.pages[7][19], app::PopupCellFromStored(20));
  EXPECT_EQ(popup.extension_columns, 4);
  EXPECT_EQ(popup.extension_page, 63);
  EXPECT_EQ(popup.shown_2d[0], 0);
  EXPECT_EQ(popup.shown_2d[1], 0);
  EXPECT_EQ(popup.shown_2d[2], 1);
  EXPECT_EQ(popup.pages[8], fresh.pages[8]);  // missing keys keep the pages

  // Values longer than 1,039 characters are cut there.
  std::string long_list = "1" + std::string(1040, ' ') + ",135";
  // The 1 and the spaces fill 1,041 characters, so the cut falls before the comma. Uncut, cell 1
  // would have become 32935.
  f.profile.WriteString(kSection, "9", long_list);
  popup.LoadSettings(f.profile);
  EXPECT_EQ(popup.pages[9][1], fresh.pages[9][1]);
}

// A field written with a point reads as it does in the C library whatever
// the process locale: under a decimal comma "0.0" held no number and the
// page stayed shown.
TEST(CommandPopupSettings, FieldsWithAPointReadUnderACommaDecimalLocale) {
  platform::testing::CommaLocale comma;
  ProfileFixture f;
  f.profile.WriteString(kSection, "DispPage", "0.0,0.9,1.5");
  CommandPopupMenu popup;
  // The page has to start out shown, or the 0 read later would prove nothing.
  ASSERT_EQ(popup.shown_2d[0], 1);
  popup.LoadSettings(f.profile);
  EXPECT_EQ(popup.shown_2d[0], 0);
  // The fraction is dropped, not rounded: 0.9 hides the page and 1.5 shows it.
  EXPECT_EQ(popup.shown_2d[1], 0);
  EXPECT_EQ(popup.shown_2d[2], 1);
}

TEST(CommandPopupSettings, RememberedPage) {
  struct Case {
    int stored;
    int current, remembered;
    bool written;
  } cases[] = {{-1, 0, -1, false}, {12, 12, 12, true}, {200, 1, 200, true}};
  // A stored -1 switches remembering off: the menu opens on page 0 and saving leaves the -1 alone.
  // 200 names no page, so index 1 opens instead, but remembering stays on and the next save
  // replaces the 200.
  for (const Case& c : cases) {
    ProfileFixture f;
    f.profile.WriteInt(kSection, "nLastPage", c.stored);
    CommandPopupMenu popup;
    popup.LoadSettings(f.profile);
    EXPECT_EQ(popup.current_page(), c.current) << c.stored;
    EXPECT_EQ(popup.remembered_page, c.remembered) << c.stored;
    popup.ShowPage(3);
    popup.SaveSettings(f.profile);
    // The default -77 is none of the stored values, so a missing key could not pass for a kept
    // one.
    EXPECT_EQ(f.profile.GetInt(kSection, "nLastPage", -77), c.written ? 3 : c.stored) << c.stored;
  }
}

}  // namespace
