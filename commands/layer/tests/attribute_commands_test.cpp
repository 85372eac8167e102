#include "commands/layer/attribute_commands.h"

#include <gtest/gtest.h>

#include "app/orvane_app.h"
#include "command/testing/command_harness.h"
#include "document/orvane_doc.h"
#include "platform/settings_store.h"

namespace commands::layer {
namespace {

class AttributeCommandTest : public ::testing::Test {
 protected:
  AttributeCommandTest() {
    RegisterLayerCommands();
    harness.app().CreateCommands();
    platform::SetAppProfile(&harness.profile());
    TheAttributeSetHandover() = {};
  }
  ~AttributeCommandTest() override { platform::SetAppProfile(nullptr); }

  ui::CCommandDialog* Dialog() { return harness.app().CurrentOptionDialog(); }
  template <typename T>
  T* DialogAs() { return dynamic_cast<T*>(Dialog()); }
  document::CurrentAttributes& current() { return harness.doc().current_attributes(); }

  command::testing::CommandHarness harness;
};

TEST_F(AttributeCommandTest, AttributeSettingWritesTheCurrentAttributes) {
  current().group = 9;
  ASSERT_TRUE(harness.Start(kAtrbSetId));
  auto* dialog = DialogAs<CAttribSetDlg>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Text(kAtrGroupEdit), "9");
  dialog->UserSelect(kAtrColorBox, 4);
  dialog->UserSetText(kAtrLayerBox, "12");
  harness.DialogOk();
  EXPECT_EQ(current().color, 5);
  EXPECT_EQ(current().layer, 12);
  EXPECT_EQ(current().group, 9);
  EXPECT_TRUE(harness.doc().IsModified());
  EXPECT_EQ(Dialog(), nullptr);
}

TEST_F(AttributeCommandTest, VisitToTheListAndBack) {
  // The third set: layer 3, colour 3; with the group column its group too.
  harness.app().settings.AttribSets[2].group = 77;
  harness.app().settings.AttribSets[2].material = 8;
  current().layer = 1, current().color = 1, current().group = 5, current().fillcolor = 4;
  ASSERT_TRUE(harness.Start(kAtrbSetId));
  DialogAs<CAttribSetDlg>()->UserSelect(kAtrLineTypeBox, 6);
  DialogAs<CAttribSetDlg>()->PressButton(kAtrListButton);
  harness.RunUntilIdle();
  auto* list = DialogAs<CAttribListDlg>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(current().ltype, 1);  // nothing written yet
  list->list.Click(2, kColNumber, false);
  harness.DialogOk();
  auto* back = DialogAs<CAttribSetDlg>();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Text(kAtrLayerBox), "3:");
  EXPECT_EQ(back->Selection(kAtrColorBox), 2);
  EXPECT_EQ(back->Selection(kAtrLineTypeBox), 0);  // the row's line type
  EXPECT_EQ(back->Text(kAtrGroupEdit), "5");        // group column off
  EXPECT_EQ(back->Selection(kAtrFillBox), 4);
  EXPECT_EQ(back->Selection(kAtrMaterialBox), 8);
  EXPECT_EQ(current().layer, 1);
  harness.DialogOk();
  EXPECT_EQ(current().layer, 3);
  EXPECT_EQ(current().material, 8);
}

TEST_F(AttributeCommandTest, CancelledListRestoresTheDialogsValues) {
  ASSERT_TRUE(harness.Start(kAtrbSetId));
  DialogAs<CAttribSetDlg>()->UserSelect(kAtrColorBox, 40);
  DialogAs<CAttribSetDlg>()->UserSetText(kAtrGroupEdit, "321");
  DialogAs<CAttribSetDlg>()->PressButton(kAtrListButton);
  harness.RunUntilIdle();
  ASSERT_NE(DialogAs<CAttribListDlg>(), nullptr);
  harness.DialogCancel();
  auto* back = DialogAs<CAttribSetDlg>();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Selection(kAtrColorBox), 40);
  EXPECT_EQ(back->Text(kAtrGroupEdit), "321");
  harness.DialogCancel();
  EXPECT_EQ(current().color, 1);
}

TEST_F(AttributeCommandTest, ListAloneSetsTheCurrentAttributesAndSavesTheSets) {
  current().group = 4;
  ASSERT_TRUE(harness.Start(kAtrbListId));
  auto* list = DialogAs<CAttribListDlg>();
  ASSERT_NE(list, nullptr);
  list->list.table[9].name = "ten";
  list->list.table[9].group = 99;
  list->list.Click(9, kColNumber, false);
  harness.DialogOk();
  EXPECT_EQ(current().layer, 10);
  EXPECT_EQ(current().color, 10);
  EXPECT_EQ(current().group, 4);  // the group column is off
  EXPECT_EQ(harness.app().settings.AttribSets[9].name, "ten");
  EXPECT_EQ(harness.profile().GetString("AttribSet", "9").substr(0, 4), "ten,");

  // With no row chosen the current attributes stay.
  current().layer = 200;
  ASSERT_TRUE(harness.Start(kAtrbListId));
  harness.DialogOk();
  EXPECT_EQ(current().layer, 200);
}

TEST_F(AttributeCommandTest, LayerSettingTakesTheTableBack) {
  harness.doc().current_attributes().layer = 3;
  harness.doc().AddLine(0, 0, 1, 1, 0, 0);
  ASSERT_TRUE(harness.Start(kLayerSetId));
  auto* dialog = DialogAs<CLayerSettingDlg>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->InUse(3));
  EXPECT_EQ(dialog->selected(), 2);
  dialog->ListClick(6, 95);
  dialog->ListClick(6, 35);
  dialog->UserSetText(kLayerName, "seven");
  harness.DialogOk();
  EXPECT_EQ(harness.doc().current_attributes().layer, 7);
  EXPECT_TRUE(harness.doc().layer_table()[7].bytes[document::layer_entry::kFlags] & document::layer_entry::kHidden);
  EXPECT_EQ(harness.doc().layer_table()[7].name(), "seven");

  // Cancel keeps the drawing's table.
  ASSERT_TRUE(harness.Start(kLayerSetId));
  DialogAs<CLayerSettingDlg>()->UserSetText(kLayerName, "other");
  harness.DialogCancel();
  EXPECT_EQ(harness.doc().layer_table()[7].name(), "seven");
}

TEST_F(AttributeCommandTest, LineTypeSettingTakesTheTableBack) {
  ASSERT_TRUE(harness.Start(kLineTypeSetId));
  auto* dialog = DialogAs<CLineTypeDlg>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->selected(), 1);
  dialog->ListDoubleClick(5);
  dialog->UserSetText(kLineTypePatternText, "3,1");
  dialog->UserLeaveControl(kLineTypePatternText);
  harness.DialogOk();
  EXPECT_EQ(harness.doc().current_attributes().ltype, 6);
  EXPECT_EQ(EntryPattern(harness.doc().ltype_table()[6]), (std::vector<std::uint16_t>{300, 100}));
}

TEST_F(AttributeCommandTest, ActivePrimitiveTakesThePickedAttributes) {
  current().layer = 4, current().color = 9, current().group = 6, current().material = 3;
  const int line = harness.doc().AddLine(0, 0, 100, 0, 0, 0);
  harness.view().picks[{50, 1000}] = line;
  current() = {};
  ASSERT_TRUE(harness.Start(kAtrbActiveId));
  EXPECT_EQ(Dialog(), nullptr);
  harness.ClickAt(500, 500);  // empty space: a beep, waiting again
  EXPECT_EQ(harness.user().beeps.size(), 1u);
  harness.ClickAt(50, 0);
  auto* dialog = DialogAs<CAttribActiveDlg>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->values().layer, 4);
  EXPECT_EQ(dialog->values().color, 9);
  EXPECT_EQ(dialog->values().fill_color, 0);
  harness.DialogOk();
  EXPECT_EQ(current().layer, 4);
  EXPECT_EQ(current().color, 9);
  EXPECT_EQ(current().group, 6);
  EXPECT_EQ(current().material, 3);
  EXPECT_GE(harness.frame().attribute_refreshes, 1);
}

}  // namespace
}  // namespace commands::layer
