/*
 * Drives the tool bar set and the button image table directly, with no window involved. Bars are
 * filled by hand or through the editing calls, then compared through a helper that looks at the
 * counted ids alone. The settings tests pass a set through Save and Load on a store local to the
 * test, and also plant malformed values there. Bars from 12 up start empty, so most edits use them
 * as clean ground.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/toolbars.h"
#include "platform/settings_store.h"

namespace {

using app::ToolBarSet;

// The id array can be longer than the bar, as with built-in bar 9, which has 27 buttons in 30
// slots. Comparing `ids` whole would pull in that padding. `count` must lie between 0 and the
// array's size for the range to be valid.
std::vector<int> Shown(const app::ToolBar& bar) {
  return std::vector<int>(bar.ids.begin(), bar.ids.begin() + bar.count);
}

// A set whose bar 12 holds `ids`.
ToolBarSet WithUserBar(const std::vector<int>& ids) {
  ToolBarSet set;
  // Both fields are written by hand because `count`, not the vector's size, says how many entries
  // are in use. This goes round InsertButton, so a trailing separator would not be trimmed here.
  set.bar(12).ids = ids;
  set.bar(12).count = static_cast<int>(ids.size());
  return set;
}

TEST(ToolBarDefaults, TitlesVisibilityAndLists) {
  ToolBarSet set;
  EXPECT_EQ(set.bar(0).title, "ファイル");
  EXPECT_EQ(set.bar(11).title, "レンダリング");
  for (int i = 0; i < app::kToolBarCount; ++i) {
    EXPECT_EQ(set.bar(i).visible, i < 5 ? 1 : 0) << i;
    if (i >= 12) {
      EXPECT_EQ(set.bar(i).count, 0);
      // Bar 12 gives number 1 and bar 13 number 2; the literal 0 in front yields two digits up to
      // bar 20.
      EXPECT_EQ(set.bar(i).title, "ユーザー0" + std::to_string(i - 11));
    }
  }
  // Starts at -1 so that the 15 below proves ComboBar wrote through the pointer.
  int position = -1;
  EXPECT_EQ(set.ComboBar(&position), 2);
  EXPECT_EQ(position, 15);
  EXPECT_EQ(set.bar(2).title, "選択");
  EXPECT_EQ(set.bar(9).count, 27);
  EXPECT_EQ(set.bar(9).ids.size(), 30u);  // padded like the built-in arrays
}

TEST(ButtonImages, TableNamesAndMetrics) {
  app::ButtonImageTable table;
  EXPECT_EQ(table.FindImageIndex(32853), 13);  // ID_SNAP_FREE
  EXPECT_EQ(table.FindImageIndex(57600), 0);
  EXPECT_EQ(table.FindImageIndex(0), -1);
  EXPECT_EQ(table.FindImageIndex(38001), 12);  // the first empty row
  EXPECT_EQ(table.FindImageIndex(34100), -1);
  // Id 34105 has an image just while slot 5 is on; switching the slot off makes the lookup fail
  // again.
  table.SetOptionSlot(5, true);
  EXPECT_EQ(table.FindImageIndex(34105), 432);
  table.SetOptionSlot(5, false);
  EXPECT_EQ(table.FindImageIndex(34105), -1);
  table.SetOptionSlot(640, true);  // out of range: ignored

  // The number is padded to seven digits behind the B.
  EXPECT_EQ(app::ImageName(13), "B0000013");
  EXPECT_EQ(app::ImageName(1066), "B0001066");

  struct Case { int size; bool alpha; int image, button; app::IconSet set; };
  // The button is the image plus 7 in each row, as in 24 and 31. Size 2 goes back to the small
  // sets although its image is 32, and the unknown size 7 is treated like size 0.
  const Case cases[] = {{0, false, 16, 23, app::IconSet::SmallPlain},
                        {1, true, 24, 31, app::IconSet::MediumAlpha},
                        {1, false, 24, 31, app::IconSet::MediumPlain},
                        {2, true, 32, 39, app::IconSet::SmallAlpha},
                        {2, false, 32, 39, app::IconSet::SmallPlain},
                        {7, false, 16, 23, app::IconSet::SmallPlain}};
  for (const Case& c : cases) {
    app::IconMetrics m = app::IconMetricsFor(c.size);
    EXPECT_EQ(m.image, c.image) << c.size;
    EXPECT_EQ(m.button, c.button) << c.size;
    EXPECT_EQ(app::IconSetFor(c.size, c.alpha), c.set) << c.size;
  }
}

TEST(ToolBarEditing, MoveOntoItselfAddsOrRemovesSeparator) {
  // 1 2 3: a drop of 2 on its right half puts a separator before it; on the
  // left half afterwards the separator goes again.
  ToolBarSet set = WithUserBar({1, 2, 3});
  ASSERT_TRUE(set.MoveButton(12, 2, app::DropPosition(1, true, 3)));
  EXPECT_EQ(Shown(set.bar(12)), (std::vector<int>{1, 0, 2, 3}));
  // The separator has pushed button 2 from index 1 to index 2 and the bar now holds four entries,
  // so both numbers differ from the first drop.
  ASSERT_TRUE(set.MoveButton(12, 2, app::DropPosition(2, true, 4)));  // already one there
  EXPECT_EQ(Shown(set.bar(12)), (std::vector<int>{1, 0, 2, 3}));
  ASSERT_TRUE(set.MoveButton(12, 2, app::DropPosition(2, false, 4)));
  EXPECT_EQ(Shown(set.bar(12)), (std::vector<int>{1, 2, 3}));
  ASSERT_TRUE(set.MoveButton(12, 2, 1));  // a button precedes it: nothing
  EXPECT_EQ(Shown(set.bar(12)), (std::vector<int>{1, 2, 3}));
}

TEST(ToolBarEditing, MovesInsertsRemovesAndTrims) {
  struct Case { std::vector<int> before; int id, position; std::vector<int> after; };
  // Positions are gaps counted before the button is taken out. Moving 1 from index 0 to position 3
  // first leaves 2 3 4, so the target becomes 2 and the result is 2 3 1 4.
  const Case moves[] = {
      {{1, 2, 3, 4}, 4, 0, {4, 1, 2, 3}},
      {{1, 2, 3, 4}, 1, 4, {2, 3, 4, 1}},  // to the right: one less
      {{1, 2, 3, 4}, 1, 3, {2, 3, 1, 4}},
      {{1, 2, 0, 4}, 4, 2, {1, 2, 4}},     // the trailing separator is dropped
  };
  for (const Case& c : moves) {
    ToolBarSet set = WithUserBar(c.before);
    ASSERT_TRUE(set.MoveButton(12, c.id, c.position));
    EXPECT_EQ(Shown(set.bar(12)), c.after) << c.id << "@" << c.position;
  }
  ToolBarSet set = WithUserBar({1, 2});
  // A position equal to the count appends.
  EXPECT_TRUE(set.InsertButton(12, 9, 2));
  EXPECT_TRUE(set.InsertButton(12, 0, 3));  // a separator at the end is not shown
  EXPECT_EQ(Shown(set.bar(12)), (std::vector<int>{1, 2, 9}));
  EXPECT_TRUE(set.RemoveButton(12, 0));
  EXPECT_EQ(Shown(set.bar(12)), (std::vector<int>{2, 9}));
  // Removal takes an index, so 2 is already too far in a bar of two, while an insertion at 2 would
  // be accepted.
  EXPECT_FALSE(set.RemoveButton(12, 2));
  EXPECT_FALSE(set.InsertButton(12, 5, 4));
  EXPECT_FALSE(set.InsertButton(20, 5, 0));
  EXPECT_FALSE(set.MoveButton(-1, 5, 0));
}

TEST(ToolBarEditing, DragsBetweenBars) {
  // The last button dragged off a user bar leaves the placeholder; ending
  // customisation hides that bar and stores no buttons.
  ToolBarSet set = WithUserBar({32853});
  set.bar(12).visible = 1;
  // The arguments are source bar and index, target bar and position, the id, and whether to copy.
  // A source of -1 is a button from no bar, and a target bar of -1 is a drop outside.
  set.Drop(12, 0, 13, 0, 32853, false);
  EXPECT_EQ(Shown(set.bar(12)), (std::vector<int>{app::kPlaceholderId}));
  EXPECT_EQ(Shown(set.bar(13)), (std::vector<int>{32853}));

  // A drop onto the placeholder bar replaces the placeholder.
  set.Drop(-1, -1, 12, 0, 32854, false);
  EXPECT_EQ(Shown(set.bar(12)), (std::vector<int>{32854}));
  // Ctrl copies; a drop outside removes.
  set.Drop(12, 0, 13, 1, 32854, true);
  EXPECT_EQ(Shown(set.bar(12)), (std::vector<int>{32854}));
  EXPECT_EQ(Shown(set.bar(13)), (std::vector<int>{32853, 32854}));
  set.Drop(12, 0, -1, 0, 32854, false);
  EXPECT_EQ(Shown(set.bar(12)), (std::vector<int>{app::kPlaceholderId}));

  // The combo place follows its button.
  set.Drop(2, 15, 13, 0, app::kComboPlaceId, false);
  EXPECT_EQ(set.ComboBar(), 13);

  set.EndCustomise();
  EXPECT_EQ(set.bar(12).count, 0);
  EXPECT_EQ(set.bar(12).visible, 0);
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\TeskSystem\\VEL-MOR4");
  set.Save(profile);
  // The default of -1 tells a stored zero from a value that was never written.
  EXPECT_EQ(profile.GetInt("ToolBar12", "nButton", -1), 0);
  EXPECT_EQ(profile.GetBinary("ToolBar12", "ButtonID")->size(), 0u);
}

TEST(ToolBarSettings, RoundTripAndDamagedValues) {
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\TeskSystem\\VEL-MOR4");
  ToolBarSet set = WithUserBar({32853, 0, 57600});
  set.bar(12).title = "私のバー";
  set.bar(12).visible = 1;
  set.options().caption = 0;
  set.options().no_popup = 1;
  set.Save(profile);
  // Ids are stored as four bytes, lowest first: 32853 is 0x8055, giving 55 80 00 00, and the
  // separator is four zero bytes.
  EXPECT_EQ(*profile.GetBinary("ToolBar12", "ButtonID"),
            (std::vector<std::uint8_t>{0x55, 0x80, 0, 0, 0, 0, 0, 0, 0x00, 0xE1, 0, 0}));

  ToolBarSet loaded;
  loaded.Load(profile);
  EXPECT_EQ(Shown(loaded.bar(12)), (std::vector<int>{32853, 0, 57600}));
  EXPECT_EQ(loaded.bar(12).title, "私のバー");
  EXPECT_EQ(loaded.bar(12).visible, 1);
  EXPECT_EQ(loaded.options().caption, 0);
  EXPECT_EQ(loaded.options().no_popup, 1);
  EXPECT_EQ(Shown(loaded.bar(0)), Shown(ToolBarSet().bar(0)));

  // Values that do not fit their count keep the bar's buttons.
  const std::vector<int> defaults = Shown(ToolBarSet().bar(1));
  struct Case { const char* what; std::uint32_t count; platform::SettingValue value; };
  // Two ids need 8 bytes, so 12 are too many. 0xFFFFFFFD is -3 when read as a signed number.
  const Case damaged[] = {
      {"longer than the count", 2, platform::SettingValue::OfBinary(std::vector<std::uint8_t>(12))},
      {"not binary", 3, platform::SettingValue::OfString("abc")},
      {"huge count", 0x7FFFFFFF, platform::SettingValue::OfBinary(std::vector<std::uint8_t>(8))},
      {"negative count", 0xFFFFFFFD, platform::SettingValue::OfBinary(std::vector<std::uint8_t>(8))},
      {"just over the bound", 1001, platform::SettingValue::OfBinary(std::vector<std::uint8_t>(8))},
  };
  for (const Case& c : damaged) {
    platform::SettingsStore s;
    platform::Profile p(s, "Software\\TeskSystem\\VEL-MOR4");
    s.SetValue(p.SectionKey("ToolBar1"), "nButton", platform::SettingValue::OfNumber(c.count));
    s.SetValue(p.SectionKey("ToolBar1"), "ButtonID", c.value);
    ToolBarSet bars;
    bars.Load(p);
    std::vector<int> expected = defaults;
    // A rejected list still has its count applied: with a count of 2, the first two default
    // buttons remain. A count above the default length changes nothing.
    if (c.count < expected.size()) expected.resize(c.count);
    EXPECT_EQ(Shown(bars.bar(1)), expected) << c.what;
    EXPECT_TRUE(s.GetValue(p.SectionKey("ToolBar1"), "ButtonID")) << c.what;
  }
  // A shorter value is padded with separators up to the count.
  platform::SettingsStore s;
  platform::Profile p(s, "Software\\TeskSystem\\VEL-MOR4");
  p.WriteInt("ToolBar3", "nButton", 3);
  p.WriteBinary("ToolBar3", "ButtonID", {0x55, 0x80, 0, 0});
  ToolBarSet bars;
  bars.Load(p);
  EXPECT_EQ(Shown(bars.bar(3)), (std::vector<int>{32853, 0, 0}));
}

TEST(ToolBarVisibility, SaveAndRestore) {
  ToolBarSet set;
  EXPECT_FALSE(set.RestoreVisibility());
  EXPECT_TRUE(set.SaveVisibility());
  for (int i = 0; i < app::kToolBarCount; ++i) set.bar(i).visible = 0;
  set.options().no_popup = 1;
  // Had this call replaced the saved state, the restore would bring back hidden bars and
  // `no_popup` at 1.
  EXPECT_TRUE(set.SaveVisibility());  // already saved: the first state stays
  EXPECT_TRUE(set.RestoreVisibility());
  EXPECT_EQ(set.bar(0).visible, 1);
  EXPECT_EQ(set.bar(7).visible, 0);
  EXPECT_EQ(set.options().no_popup, 0);
}

}  // namespace
