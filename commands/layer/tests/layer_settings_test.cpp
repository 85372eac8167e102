/*
 * Exercises the layer settings dialog without a real window: clicks in the list, the name field,
 * the buttons for all layers, names taken from attribute sets, and the stored size. The dialog
 * works on its public table and current layer, which must be filled before Create picks the
 * opening row and reads the size from the profile. List rows count from 0 and layers from 1, so
 * row 6 is layer 7. Questions to the user are answered from replies queued in the harness.
 */
#include "commands/layer/layer_settings.h"

#include <gtest/gtest.h>

#include "command/testing/command_harness.h"
#include "platform/settings_store.h"

namespace commands::layer {
namespace {

namespace le = document::layer_entry;

class LayerSettingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The profile has to be in place before Create, which looks up the stored dialog size.
    platform::SetAppProfile(&harness.profile());
    document::ResetLayerTable(dialog.table.data(), kLayerTableCopySize);
    dialog.table[7].set_name("seven");
    dialog.current = 7;
    dialog.template_size = {300, 400};
    dialog.Create(nullptr);
  }
  // The harness owns the profile, so the global pointer is cleared while the harness still exists.
  void TearDown() override { platform::SetAppProfile(nullptr); }
  command::testing::CommandHarness harness;
  CLayerSettingDlg dialog;
};

TEST(LayerSettingText, NumbersAndColumns) {
  EXPECT_EQ(LayerNumberText(7), "007");
  EXPECT_EQ(LayerNumberText(100), "100");
  EXPECT_EQ(LayerNumberText(255), "255");
  // The pairs probe both edges of the columns: x 29 still belongs to the number and x 30 already
  // to the visibility. From 110 on, whatever the width, it is the name.
  const std::pair<int, LayerColumn> cases[] = {
      {0, LayerColumn::Number},     {29, LayerColumn::Number},    {30, LayerColumn::Visibility},
      {49, LayerColumn::Visibility}, {50, LayerColumn::Lock},     {69, LayerColumn::Lock},
      {70, LayerColumn::InUse},     {89, LayerColumn::InUse},     {90, LayerColumn::Current},
      {109, LayerColumn::Current},  {110, LayerColumn::Name},     {500, LayerColumn::Name}};
  for (const auto& [x, column] : cases) EXPECT_EQ(LayerColumnAt(x), column) << x;
}

TEST_F(LayerSettingTest, OpensOnTheCurrentLayer) {
  EXPECT_EQ(dialog.Control(kLayerList).items.size(), 255u);
  EXPECT_EQ(dialog.selected(), 6);
  EXPECT_EQ(dialog.Text(kLayerName), "seven");
  EXPECT_EQ(dialog.focus_request(), kLayerName);
}

TEST_F(LayerSettingTest, ClicksInARow) {
  dialog.ListClick(2, 35);
  EXPECT_TRUE(dialog.Hidden(3));
  EXPECT_EQ(dialog.selected(), 2);
  dialog.ListClick(2, 55);
  EXPECT_TRUE(dialog.Locked(3));
  const auto before = dialog.table[3];
  // A click in the in-use column selects the row but must not alter the record or the current
  // layer, since that column merely reports.
  dialog.ListClick(2, 75);
  EXPECT_EQ(std::memcmp(before.bytes, dialog.table[3].bytes, 64), 0);
  EXPECT_EQ(dialog.current, 7);
  dialog.ListClick(2, 95);
  EXPECT_EQ(dialog.current, 3);
  dialog.ListClick(2, 35);
  EXPECT_FALSE(dialog.Hidden(3));
  // A double click makes the layer of the row current, wherever it hits: row 40 is layer 41.
  dialog.ListDoubleClick(40);
  EXPECT_EQ(dialog.current, 41);
}

TEST_F(LayerSettingTest, NameEditAndKeys) {
  const std::string thirty = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ";
  dialog.UserSetText(kLayerName, thirty + "まみ");
  // The characters take two bytes each in CP932 and three in UTF-8. So 31 / 2 gives 15 whole
  // characters, which are the first 45 bytes of this string.
  EXPECT_EQ(dialog.Name(7), thirty.substr(0, 31 / 2 * 3));  // 31 bytes of CP932 hold 15
  dialog.UserSetText(kLayerName, "abcdefghijabcdefghijabcdefghijXYZ");
  // Single-byte text is cut after 30 characters, so the limit counts bytes and not letters.
  EXPECT_EQ(dialog.Name(7), "abcdefghijabcdefghijabcdefghij");
  dialog.NameEditKey(1);
  // The key argument is a step in rows: one down from row 6 is row 7, whose layer 8 has no name. A
  // step far past the top stops at row 0.
  EXPECT_EQ(dialog.selected(), 7);
  EXPECT_EQ(dialog.Text(kLayerName), "");
  dialog.NameEditKey(-1000);
  EXPECT_EQ(dialog.selected(), 0);
}

TEST_F(LayerSettingTest, AllLayerButtons) {
  dialog.ListClick(4, 35);  // layer 5 hidden
  dialog.PressButton(kLayerShowAllInvert);
  // Inverting flips each row by itself, so the one hidden layer becomes visible while the others
  // disappear.
  EXPECT_FALSE(dialog.Hidden(5));
  EXPECT_TRUE(dialog.Hidden(1));
  EXPECT_TRUE(dialog.Hidden(255));
  EXPECT_FALSE(dialog.Hidden(256));  // beyond the rows nothing changes
  dialog.PressButton(kLayerShowAllOn);
  EXPECT_FALSE(dialog.Hidden(1));
  dialog.PressButton(kLayerShowAllOff);
  EXPECT_TRUE(dialog.Hidden(100));
  dialog.PressButton(kLayerLockAllOn);
  EXPECT_TRUE(dialog.Locked(200));
  dialog.PressButton(kLayerLockAllInvert);
  EXPECT_FALSE(dialog.Locked(200));
  dialog.PressButton(kLayerLockAllOff);
  EXPECT_FALSE(dialog.Locked(1));
}

TEST_F(LayerSettingTest, NamesFromTheAttributeSets) {
  AttributeSetTable sets;
  sets[0].name = "first";
  // Set index 6 belongs to layer 7. Its empty name checks that an existing layer name is cleared
  // and not kept.
  sets[6].name = "";
  sets[254].name = "last";
  dialog.attribute_sets = &sets;
  // The reply must be queued before the button is pressed, because the question is answered during
  // the press. No leaves the names alone.
  harness.user().QueueReply(platform::kIdNo);
  dialog.PressButton(kLayerNamesFromSets);
  EXPECT_EQ(dialog.Name(7), "seven");
  ASSERT_EQ(harness.user().messages.size(), 1u);
  EXPECT_EQ(harness.user().messages[0].text, "現在の属性リスト名称からすべてのレイヤ名を設定します。");
  harness.user().QueueReply(platform::kIdYes);
  dialog.PressButton(kLayerNamesFromSets);
  EXPECT_EQ(dialog.Name(1), "first");
  EXPECT_EQ(dialog.Name(7), "");
  EXPECT_EQ(dialog.Name(255), "last");
  // Layer 7 is still selected, so the name field has to follow the changed table.
  EXPECT_EQ(dialog.Text(kLayerName), "");
}

TEST_F(LayerSettingTest, SizeIsStoredAndLimited) {
  EXPECT_EQ(dialog.size.width, 300);
  EXPECT_EQ(dialog.size.height, 400);
  // The template size is the lower limit for both sides, but the width is also held at the
  // template's 300. Only the height can grow, here to 600.
  dialog.Resized(LimitLayerSettingSize({500, 600}, dialog.template_size));
  EXPECT_EQ(dialog.size.width, 300);
  dialog.PressButton(1);
  EXPECT_EQ(harness.profile().GetInt("LayerSetting", "cy", 0), 600);
  CLayerSettingDlg again;
  again.template_size = {300, 400};
  again.Create(nullptr);
  EXPECT_EQ(again.size.height, 600);
  // A stored size below the template is raised to it on Create, so an old or damaged entry cannot
  // make the dialog too small.
  harness.profile().WriteInt("LayerSetting", "cy", 10);
  harness.profile().WriteInt("LayerSetting", "cx", 10);
  CLayerSettingDlg small;
  small.template_size = {300, 400};
  small.Create(nullptr);
  EXPECT_EQ(small.size.width, 300);
  EXPECT_EQ(small.size.height, 400);
}

}  // namespace
}  // namespace commands::layer
