/*
 * Tests the attribute dialogs on their own, without the commands that normally own them. The
 * fixture hands a dialog its tables, document and starting values, creates its window, and the
 * tests then act as the user and read values() after the dialog closes. Covered are how box texts
 * are parsed and clamped, when OK is refused, the colour and free-number buttons, the step sizes
 * kept in the profile, and the tick boxes of the insert-file dialog.
 */
#include "commands/layer/attribute_dialogs.h"

#include <gtest/gtest.h>

#include "command/testing/command_harness.h"
#include "document/attribute_tables.h"
#include "document/orvane_doc.h"
#include "platform/settings_store.h"
#include "ui/spin.h"

namespace commands::layer {
namespace {

class AttributeDialogTest : public ::testing::Test {
 protected:
  // The profile is installed for the whole process and has to be in place before a dialog opens,
  // since step sizes and options are read from it. The two layer names show up later in box texts
  // such as "255:top".
  void SetUp() override {
    platform::SetAppProfile(&harness.profile());
    harness.doc().layer_table()[255].set_name("top");
    harness.doc().layer_table()[12].set_name("wall");
  }
  // Clears the process-wide pointer while the harness that owns the profile still exists; the
  // harness is destroyed only after TearDown.
  void TearDown() override { platform::SetAppProfile(nullptr); }

  // Fills a dialog as its owner does and creates its window.
  template <typename Dialog>
  void Open(Dialog& dialog, AttributeValues values = {}) {
    // The boxes must be complete before Create, which fills the controls from them.
    dialog.boxes.tables = AttributeBoxTables::FromDocument(harness.doc());
    dialog.boxes.document = &harness.doc();
    dialog.boxes.values = values;
    dialog.Create(nullptr);
  }

  command::testing::CommandHarness harness;
};

TEST(AttributeBoxTexts, ParseTheLeadingIntegerOfTheFirstCharacters) {
  struct Case {
    const char* text;
    std::size_t chars;
    int low, high, expected;
  } cases[] = {
      {"300", 4, 1, 255, 255}, {"12abc", 4, 1, 255, 12}, {"0", 3, 1, 16, 1},  {"99", 3, 1, 16, 16},
      {"12345", 4, 1, 255, 255}, {"1 2", 4, 1, 255, 1}, {"", 4, 1, 255, 1},  {"abc", 3, 0, 200, 0},
      {"250", 3, 0, 200, 200}, {"-5", 3, 0, 200, 0},    {"1999", 3, 0, 200, 199},
  };
  // Only the first chars characters count, and the integer at their start is clamped to the range.
  // "12345" cut to four gives 1234 and ends at 255, while "1999" cut to three gives 199, inside 0
  // to 200. Text without a number counts as 0, so it becomes 1 where the range starts at 1.
  for (const Case& c : cases) EXPECT_EQ(ParseBoxNumber(c.text, c.chars, c.low, c.high), c.expected) << c.text;
}

TEST_F(AttributeDialogTest, LeavingABoxClampsAndRewritesItsText) {
  CAttribSetDlg dialog;
  Open(dialog);
  dialog.UserSetText(kAtrLayerBox, "300");
  // Leaving the box commits the text: 300 is clamped to 255, and the box is rewritten with the
  // number and that layer's name.
  dialog.UserLeaveControl(kAtrLayerBox);
  EXPECT_EQ(dialog.values().layer, 255);
  EXPECT_EQ(dialog.Text(kAtrLayerBox), "255:top");
  dialog.UserSetText(kAtrWidthBox, "0");
  dialog.UserLeaveControl(kAtrWidthBox);
  EXPECT_EQ(dialog.values().width, 1);
  EXPECT_EQ(dialog.Text(kAtrWidthBox).substr(0, 2), "1:");
  dialog.UserSetText(kAtrWidthBox, "99");
  dialog.UserLeaveControl(kAtrWidthBox);
  EXPECT_EQ(dialog.values().width, 16);
  // Materials run from 0 to 200, so 250 stops at 200.
  dialog.UserSetText(kAtrMaterialBox, "250");
  dialog.UserLeaveControl(kAtrMaterialBox);
  EXPECT_EQ(dialog.values().material, 200);
  EXPECT_EQ(dialog.Text(kAtrMaterialBox).substr(0, 4), "200:");
}

TEST_F(AttributeDialogTest, OpeningFillsTheBoxes) {
  CAttribSetDlg dialog;
  AttributeValues values;
  values.layer = 12, values.color = 7, values.line_type = 3, values.width = 2, values.group = 44;
  values.fill_color = 253, values.material = 9;
  Open(dialog, values);
  // Layers, colours, line types and widths are listed from 1, so a row is the number less one:
  // layer 12 is row 11. Fill colours (0 to 253) and materials (0 to 200) are listed from 0, and
  // their row equals the number.
  EXPECT_EQ(dialog.Control(kAtrLayerBox).items.size(), 255u);
  EXPECT_EQ(dialog.Text(kAtrLayerBox), "12:wall");
  EXPECT_EQ(dialog.Selection(kAtrLayerBox), 11);
  EXPECT_EQ(dialog.Control(kAtrColorBox).items.size(), 252u);
  EXPECT_EQ(dialog.Selection(kAtrColorBox), 6);
  EXPECT_EQ(dialog.Control(kAtrLineTypeBox).items.size(), 32u);
  EXPECT_EQ(dialog.Selection(kAtrLineTypeBox), 2);
  EXPECT_EQ(dialog.Control(kAtrWidthBox).items.size(), 16u);
  // The widths of a new drawing's table, in hundredths at byte 2.
  EXPECT_EQ(dialog.Control(kAtrWidthBox).items[2], "3:0.10");
  EXPECT_EQ(dialog.Control(kAtrFillBox).items.size(), 254u);
  EXPECT_EQ(dialog.Selection(kAtrFillBox), 253);
  EXPECT_EQ(dialog.Control(kAtrMaterialBox).items.size(), 201u);
  EXPECT_EQ(dialog.Selection(kAtrMaterialBox), 9);
  EXPECT_EQ(dialog.Text(kAtrGroupEdit), "44");
  EXPECT_EQ(dialog.place_at_cursor, 0);
}

TEST_F(AttributeDialogTest, OkTakesTheBoxes) {
  CAttribSetDlg dialog;
  AttributeValues values;
  values.group = 8;
  Open(dialog, values);
  // OK reads the boxes without their having been left first, so the same parsing must happen here:
  // the leading 12 counts and the letters are dropped.
  dialog.UserSetText(kAtrLayerBox, "12abcdef");
  dialog.UserSelect(kAtrColorBox, 4);
  dialog.UserSelect(kAtrLineTypeBox, 31);
  dialog.UserSetText(kAtrGroupEdit, "");
  dialog.UserSetText(kAtrMaterialBox, "-5");
  // Button 1 is OK.
  dialog.PressButton(1);
  EXPECT_FALSE(dialog.window_exists());
  EXPECT_EQ(dialog.values().layer, 12);
  EXPECT_EQ(dialog.values().color, 5);
  EXPECT_EQ(dialog.values().line_type, 32);
  EXPECT_EQ(dialog.values().group, 8);  // an empty group keeps the one given
  EXPECT_EQ(dialog.values().material, 0);
  EXPECT_FALSE(dialog.attribute_list);
}

TEST_F(AttributeDialogTest, AGroupOutOfRangeRefusesOk) {
  CAttribSetDlg dialog;
  Open(dialog);
  // Groups end at 65535. A larger one is not clamped as the boxes are: OK beeps, puts the focus on
  // the group edit and keeps the window open.
  dialog.UserSetText(kAtrGroupEdit, "70000");
  dialog.PressButton(1);
  EXPECT_TRUE(dialog.window_exists());
  EXPECT_EQ(dialog.focus_request(), kAtrGroupEdit);
  EXPECT_EQ(harness.user().beeps.size(), 1u);
  // The list button is refused the same way and leaves its flag clear.
  dialog.PressButton(kAtrListButton);
  EXPECT_TRUE(dialog.window_exists());
  EXPECT_FALSE(dialog.attribute_list);
  // The highest group allowed. Now the list button closes the dialog, takes the values as OK does
  // and sets its flag for the owner.
  dialog.UserSetText(kAtrGroupEdit, "65535");
  dialog.PressButton(kAtrListButton);
  EXPECT_FALSE(dialog.window_exists());
  EXPECT_TRUE(dialog.attribute_list);
  EXPECT_EQ(dialog.values().group, 65535);
}

TEST_F(AttributeDialogTest, FillColourButtons) {
  CAttribSetDlg dialog;
  AttributeValues values;
  values.fill_color = 5, values.fill_rgb = 0x123456;
  ui::Rgb offered = 0;
  // Records the colour the picker is started with, then answers as if the user had chosen
  // 0xABCDEF.
  dialog.boxes.choose_system_color = [&](ui::Rgb start) {
    offered = start;
    return std::optional<ui::Rgb>(0xABCDEF);
  };
  Open(dialog, values);
  dialog.UserSelect(kAtrFillBox, 9);
  dialog.PressButton(kAtrFillSystem);
  // The picker starts from the RGB value the dialog was given, although fill 9 was selected in
  // between. Its answer switches the fill to the custom entry, 253.
  EXPECT_EQ(offered, 0x123456u);
  dialog.PressButton(1);
  EXPECT_EQ(dialog.values().fill_color, 253);
  EXPECT_EQ(dialog.values().fill_rgb, 0xABCDEFu);

  // The custom entry chosen by hand keeps the colour the dialog was given;
  // a cancelled colour list changes nothing.
  values.fill_rgb = 0x010203;
  dialog.boxes.choose_list_color = [](ui::Rgb) { return std::optional<ui::Rgb>(); };
  Open(dialog, values);
  dialog.PressButton(kAtrFillList);
  EXPECT_EQ(dialog.Selection(kAtrFillBox), 5);
  dialog.UserSelect(kAtrFillBox, 253);
  dialog.PressButton(1);
  EXPECT_EQ(dialog.values().fill_color, 253);
  EXPECT_EQ(dialog.values().fill_rgb, 0x010203u);
}

TEST_F(AttributeDialogTest, FreeNumberButtons) {
  document::CurrentAttributes& current = harness.doc().current_attributes();
  // The line added next takes these numbers, which makes layer 5, group 3 and material 4 the ones
  // in use.
  current.layer = 5, current.group = 3, current.material = 4;
  harness.doc().AddLine(0, 0, 10, 10, 0, 0);
  CAttribSetDlg dialog;
  AttributeValues values;
  values.layer = 5, values.group = 3, values.material = 4;
  Open(dialog, values);
  // The search goes upwards from the selected layer: 5 is in use, so 6 is next, shown as row 5.
  // Group and material move on in the same way, from 3 to 4 and from 4 to 5.
  dialog.PressButton(kAtrLayerFree);
  EXPECT_EQ(dialog.Text(kAtrLayerBox), "6:");
  EXPECT_EQ(dialog.Selection(kAtrLayerBox), 5);
  dialog.PressButton(kAtrGroupFree);
  EXPECT_EQ(dialog.Text(kAtrGroupEdit), "4");
  dialog.PressButton(kAtrMaterialFree);
  EXPECT_EQ(dialog.Selection(kAtrMaterialBox), 5);
  EXPECT_EQ(dialog.Text(kAtrMaterialBox), "5:");
  // Layer 255 selected: the search finds nothing above it and nothing changes.
  values.layer = 255;
  Open(dialog, values);
  dialog.PressButton(kAtrLayerFree);
  EXPECT_EQ(dialog.Text(kAtrLayerBox), "255:top");
}

TEST_F(AttributeDialogTest, StepsComeFromAndGoToTheSettings) {
  // Must be written before the dialog opens, since that is when the steps are read.
  harness.profile().WriteInt("AttribDialog", "LayerInc", 10);
  CAttribSetDlg dialog;
  Open(dialog);
  EXPECT_EQ(dialog.Spin(kAtrLayerBox).int_step, 10);
  // One step up from layer 1, row 0, moves ten rows to row 10, which is layer 11.
  dialog.boxes.Step(kAtrLayerBox, ui::kLineUp);
  EXPECT_EQ(dialog.Selection(kAtrLayerBox), 10);
  EXPECT_EQ(dialog.Text(kAtrLayerBox), "11:");
  // A step changed in the dialog is saved by OK, and the layer step that was not changed keeps its
  // 10.
  dialog.Spin(kAtrColorBox).int_step = 3;
  dialog.PressButton(1);
  EXPECT_EQ(dialog.values().layer, 11);
  EXPECT_EQ(harness.profile().GetInt("AttribDialog", "ColorInc", 0), 3);
  EXPECT_EQ(harness.profile().GetInt("AttribDialog", "LayerInc", 0), 10);

  CAttribActiveDlg active;  // always steps of 1
  Open(active);
  EXPECT_EQ(active.Spin(kAtrLayerBox).int_step, 1);
  EXPECT_FALSE(active.HasControl(kAtrListButton));
}

TEST_F(AttributeDialogTest, InsertFileTicksAndItsGroupCheck) {
  CInsertFileAttribDlg dialog;
  // This dialog is given its steps by the caller, one per box, before it opens.
  dialog.boxes.steps = {2, 2, 2, 2, 2, 2, 2};
  AttributeValues values;
  values.material = 3;
  Open(dialog, values);
  EXPECT_EQ(dialog.Spin(kInsLayerBox).int_step, 2);
  dialog.UserSelect(kInsColorBox, 3);
  EXPECT_TRUE(dialog.Checked(kInsColorCheck));
  // Asking for a group of its own also ticks the group box. Clearing that box afterwards leaves
  // the other option on, as checked below.
  dialog.UserSetChecked(kInsGroupEach, true);
  EXPECT_TRUE(dialog.Checked(kInsGroupCheck));
  dialog.UserSetChecked(kInsGroupCheck, false);
  dialog.UserSetText(kInsGroupEdit, "70000");
  // Typing a group has ticked the box again, so it must be cleared a second time for the
  // out-of-range 70000 to pass.
  dialog.UserSetChecked(kInsGroupCheck, false);
  dialog.UserSelect(kInsMaterialBox, 150);
  // Changes the text but not the selected row. The material is taken from the row, so 150 wins
  // over the 7 in the text.
  dialog.SetText(kInsMaterialBox, "7:whatever");
  dialog.PressButton(1);
  EXPECT_FALSE(dialog.window_exists());
  EXPECT_EQ(dialog.values().group, 70000);  // unticked: not checked
  EXPECT_EQ(dialog.values().material, 150);  // by the list's index
  EXPECT_TRUE(dialog.flags[kBoxColor]);
  EXPECT_FALSE(dialog.flags[kBoxGroup]);
  EXPECT_TRUE(dialog.group_each);
  EXPECT_FALSE(dialog.flags[kBoxLayer]);

  // Ticked, the same group is refused.
  Open(dialog, values);
  dialog.UserSetText(kInsGroupEdit, "70000");
  EXPECT_TRUE(dialog.Checked(kInsGroupCheck));
  dialog.PressButton(1);
  EXPECT_TRUE(dialog.window_exists());
}

TEST_F(AttributeDialogTest, InsertFileWithoutEditCheckTicksNothing) {
  // With this option off, neither an edit nor the free-number button ticks a box.
  harness.profile().WriteInt("General", "bEditCheck", 0);
  CInsertFileAttribDlg dialog;
  Open(dialog);
  dialog.UserSelect(kInsColorBox, 3);
  dialog.PressButton(kAtrGroupFree);
  EXPECT_FALSE(dialog.Checked(kInsColorCheck));
  EXPECT_FALSE(dialog.Checked(kInsGroupCheck));
}

}  // namespace
}  // namespace commands::layer
