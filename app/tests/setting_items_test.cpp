/*
 * Checks the setting commands without a window. One function takes a command id, changes the
 * settings and selection switches in place and returns what the frame still has to do; another
 * works out an item's checked and enabled state from the same two objects. The last test covers
 * the search through previous views.
 */
#include <gtest/gtest.h>

#include "app/setting_items.h"

namespace {

using app::HandleSettingItem;
using app::SelectionSwitches;
using app::SettingItemMenuState;

TEST(SettingItems, SnapModesAndSelectionTypesAsTables) {
  struct Case {
    // The ids follow the modes only at first: 32861 - 32853 = 8, but 33272 gives 10 and 33271
    // gives 12. The mode cannot be computed from the id.
    int id;
    int snap_mode;
  } snaps[] = {{32853, 0}, {32861, 8}, {32862, 9}, {33272, 10}, {33271, 12}, {33295, 99}};
  for (const Case& c : snaps) {
    AppSettings s;
    SelectionSwitches sw;
    const auto r = HandleSettingItem(c.id, s, sw, true);
    EXPECT_TRUE(r.handled);
    EXPECT_EQ(r.frame_message, app::kFrameSnapModeChanged);
    EXPECT_EQ(s.SnapMode, c.snap_mode) << c.id;
    EXPECT_TRUE(SettingItemMenuState(c.id, s, sw)->checked);
    EXPECT_FALSE(SettingItemMenuState(32854, s, sw)->checked) << "only one snap item is checked";
  }
  AppSettings s;
  SelectionSwitches sw;
  EXPECT_EQ(HandleSettingItem(33285, s, sw, false).frame_message, app::kFrameSelectTypeChanged);
  EXPECT_EQ(s.SelectType, 11);
  EXPECT_EQ(HandleSettingItem(33080, s, sw, false).select_option_box, 4);
  EXPECT_EQ(s.SelectOption, 4);
  // An id that is no setting item is reported as not handled.
  EXPECT_FALSE(HandleSettingItem(32800, s, sw, false).handled);
  // Face snaps are greyed without 3D editing but stay checked.
  s.nUse3d = 1;
  s.Mode3D = 0;
  HandleSettingItem(33270, s, sw, false);
  EXPECT_FALSE(SettingItemMenuState(33270, s, sw)->enabled);
  EXPECT_TRUE(SettingItemMenuState(33270, s, sw)->checked);
}

TEST(SettingItems, AddNarrowAndExcludeExcludeEachOther) {
  AppSettings s;
  SelectionSwitches sw;
  HandleSettingItem(32877, s, sw, false);
  EXPECT_TRUE(sw.exclude);
  EXPECT_TRUE(app::SelectionOptionBoxEnabled(s, sw));
  HandleSettingItem(32876, s, sw, false);
  EXPECT_TRUE(sw.narrow);
  EXPECT_FALSE(sw.exclude);
  HandleSettingItem(32876, s, sw, false);
  // Choosing the active item again switches it off, so none of the three may be left on.
  EXPECT_FALSE(sw.add || sw.narrow || sw.exclude);
  HandleSettingItem(32877, s, sw, false);
  // Exclude is on again, which was enough to enable the box above; MSelectInCmd overrides that.
  s.MSelectInCmd = 1;
  EXPECT_FALSE(app::SelectionOptionBoxEnabled(s, sw));
}

TEST(SettingItems, TogglesLineModesAndThreeDEditing) {
  AppSettings s;
  SelectionSwitches sw;
  HandleSettingItem(33059, s, sw, false);
  EXPECT_EQ(s.bDispSnapMarker, 1);
  s.nUse3d = 0;
  EXPECT_FALSE(SettingItemMenuState(33172, s, sw)->enabled);
  // Greying belongs to the menu state alone: the handler still carries out an item shown as
  // disabled.
  HandleSettingItem(33172, s, sw, false);
  EXPECT_EQ(s.bSnapLimitWorkPlane, 1);

  s.IdleSel = 1;
  auto r = HandleSettingItem(32956, s, sw, false);
  EXPECT_TRUE(r.start_line);
  EXPECT_EQ(s.PolylineMode, 1);
  EXPECT_TRUE(SettingItemMenuState(32956, s, sw)->checked);

  s.nUse3d = 1;
  // With the last argument true the switch to 3D is refused with a beep and Mode3D stays 0; the
  // same id with false goes through.
  EXPECT_TRUE(HandleSettingItem(33087, s, sw, true).beep);
  EXPECT_EQ(s.Mode3D, 0);
  s.nEdit3DKeep = 0;
  r = HandleSettingItem(33087, s, sw, false);
  EXPECT_TRUE(r.toggled_3d);
  EXPECT_EQ(s.Mode3D, 1);
  // With nEdit3DKeep at 0 the new mode is also written to nEdit3D.
  EXPECT_EQ(s.nEdit3D, 1);
  EXPECT_TRUE(SettingItemMenuState(33087, s, sw)->checked);
  s.nUse3d = 2;
  EXPECT_FALSE(SettingItemMenuState(33087, s, sw)->enabled);
}

// The first field of an entry marks it empty. Asking with true looks for an entry whose second
// field is false, asking with false for one where it is true; -1 means none was found.
TEST(SettingItems, TheRingOfPreviousViewsIsSearchedNewestFirst) {
  std::array<app::ViewRingEntry, 16> ring{};
  EXPECT_EQ(app::FindViewForEditing(ring, true), -1);  // empty: south-west axonometric
  ring[0] = {false, true};
  ring[1] = {false, true};
  EXPECT_EQ(app::FindViewForEditing(ring, true), -1);
  ring[2] = {false, false};
  EXPECT_EQ(app::FindViewForEditing(ring, true), 2);
  EXPECT_EQ(app::FindViewForEditing(ring, false), 0);
  ring[1] = {true, true};  // the search stops at the first empty entry
  // Entry 2 would still match, but the empty entry 1 ends the search before it.
  EXPECT_EQ(app::FindViewForEditing(ring, true), -1);
}

}  // namespace
