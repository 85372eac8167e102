/*
 * Runs the layer and attribute commands through the test harness. A test starts a command by id,
 * edits the dialog it brings up through user-level calls, closes it with Ok or Cancel, and then
 * checks the drawing's current attributes and tables, the application settings, the profile and
 * the modified flag. Some dialogs hand over to a list or to a pick in the drawing and come back as
 * a new dialog, so tests fetch the dialog again after such a step. The second half covers the
 * command that changes attributes of selected primitives, where the records and the undo steps are
 * checked too.
 */
#include "commands/layer/attribute_commands.h"
#include "commands/layer/attribute_import.h"

#include <gtest/gtest.h>

#include "app/orvane_app.h"
#include "commands/layer/tests/attribute_command_fixture.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/settings_store.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace commands::layer {
namespace {

TEST_F(AttributeCommandTest, AttributeSettingWritesTheCurrentAttributes) {
  // Set before Start, because the dialog is filled from the current attributes when it opens.
  // Group is not edited afterwards, so finding 9 again after OK shows that an untouched box writes
  // its value back unchanged.
  current().group = 9;
  ASSERT_TRUE(Start(kAtrbSetId));
  auto* dialog = DialogAs<CAttribSetDlg>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Text(kAtrGroupEdit), "9");
  // A selection is a zero-based row while colours count from 1, so row 4 is colour 5. The layer
  // box gets text instead, and text is read as the number itself.
  dialog->UserSelect(kAtrColorBox, 4);
  dialog->UserSetText(kAtrLayerBox, "12");
  Ok();
  EXPECT_EQ(current().color, 5);
  EXPECT_EQ(current().layer, 12);
  EXPECT_EQ(current().group, 9);
  EXPECT_TRUE(harness.doc().IsModified());
  EXPECT_EQ(Dialog(), nullptr);
}

// Follows the values from the dialog to the list and back. The row chosen in the list replaces
// what the dialog held, and the drawing is written only by the last OK.
TEST_F(AttributeCommandTest, VisitToTheListAndBack) {
  // The third set: layer 3, colour 3; with the group column its group too.
  harness.app().settings.AttribSets[2].group = 77;
  harness.app().settings.AttribSets[2].material = 8;
  // Differs from the third set in layer, colour and group, so the checks below can tell which side
  // a value came from.
  current().layer = 1, current().color = 1, current().group = 5, current().fillcolor = 4;
  ASSERT_TRUE(Start(kAtrbSetId));
  // Row 6 is line type 7, an edit not yet confirmed. The row chosen in the list overrides it,
  // which is why the box shows row 0, line type 1, on return.
  DialogAs<CAttribSetDlg>()->UserSelect(kAtrLineTypeBox, 6);
  DialogAs<CAttribSetDlg>()->PressButton(kAtrListButton);
  // The button only closes the dialog with its list flag set. The command has to run on before the
  // list exists, so it is pumped before the lookup.
  Pump();
  auto* list = DialogAs<CAttribListDlg>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(current().ltype, 1);  // nothing written yet
  list->list.Click(2, kColNumber, false);
  Ok();
  auto* back = DialogAs<CAttribSetDlg>();
  ASSERT_NE(back, nullptr);
  // A layer box shows number, colon and name. Layer 3 has no name here, so the text ends at the
  // colon.
  EXPECT_EQ(back->Text(kAtrLayerBox), "3:");
  EXPECT_EQ(back->Selection(kAtrColorBox), 2);
  EXPECT_EQ(back->Selection(kAtrLineTypeBox), 0);  // the row's line type
  EXPECT_EQ(back->Text(kAtrGroupEdit), "5");        // group column off
  // The fill and material boxes start at entry 0, so here the row equals the number; the colour
  // box starts at 1 and shows colour 3 as row 2.
  EXPECT_EQ(back->Selection(kAtrFillBox), 4);
  EXPECT_EQ(back->Selection(kAtrMaterialBox), 8);
  // OK in the list has only refilled the dialog. The drawing still has layer 1 until the dialog
  // itself is confirmed.
  EXPECT_EQ(current().layer, 1);
  Ok();
  EXPECT_EQ(current().layer, 3);
  EXPECT_EQ(current().material, 8);
}

// The first dialog is gone while the list is up, so its unconfirmed edits must be carried across
// the visit. Cancelling the list brings them back, and cancelling the dialog then drops them
// without touching the drawing.
TEST_F(AttributeCommandTest, CancelledListRestoresTheDialogsValues) {
  ASSERT_TRUE(Start(kAtrbSetId));
  DialogAs<CAttribSetDlg>()->UserSelect(kAtrColorBox, 40);
  DialogAs<CAttribSetDlg>()->UserSetText(kAtrGroupEdit, "321");
  DialogAs<CAttribSetDlg>()->PressButton(kAtrListButton);
  Pump();
  ASSERT_NE(DialogAs<CAttribListDlg>(), nullptr);
  Cancel();
  auto* back = DialogAs<CAttribSetDlg>();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Selection(kAtrColorBox), 40);
  EXPECT_EQ(back->Text(kAtrGroupEdit), "321");
  Cancel();
  EXPECT_EQ(current().color, 1);
}

TEST_F(AttributeCommandTest, ListAloneSetsTheCurrentAttributesAndSavesTheSets) {
  current().group = 4;
  ASSERT_TRUE(Start(kAtrbListId));
  auto* list = DialogAs<CAttribListDlg>();
  ASSERT_NE(list, nullptr);
  // The edit is made in the list dialog's table; OK has to carry it on to the application settings
  // and the profile.
  list->list.table[9].name = "ten";
  list->list.table[9].group = 99;
  // Row 9 is the tenth set, whose layer and colour are both 10.
  list->list.Click(9, kColNumber, false);
  Ok();
  EXPECT_EQ(current().layer, 10);
  EXPECT_EQ(current().color, 10);
  EXPECT_EQ(current().group, 4);  // the group column is off
  EXPECT_EQ(harness.app().settings.AttribSets[9].name, "ten");
  // The profile key is the zero-based row, and the name is the first field of the stored text.
  // Comparing four characters checks the name with its comma and leaves the other fields out.
  EXPECT_EQ(harness.profile().GetString("AttribSet", "9").substr(0, 4), "ten,");

  // With no row chosen the current attributes stay.
  current().layer = 200;
  ASSERT_TRUE(Start(kAtrbListId));
  Ok();
  EXPECT_EQ(current().layer, 200);
}

TEST_F(AttributeCommandTest, LayerSettingTakesTheTableBack) {
  // The layer must be set before AddLine, since a new line takes the current attributes. This puts
  // the line on layer 3, so the dialog reports that layer as in use, and it opens with row 2
  // selected.
  harness.doc().current_attributes().layer = 3;
  harness.doc().AddLine(0, 0, 1, 1, 0, 0);
  ASSERT_TRUE(Start(kLayerSetId));
  auto* dialog = DialogAs<CLayerSettingDlg>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->InUse(3));
  EXPECT_EQ(dialog->selected(), 2);
  // Row 6 is layer 7. The two clicks differ only in their second argument; together they leave
  // layer 7 both current and hidden, as checked after OK.
  dialog->ListClick(6, 95);
  dialog->ListClick(6, 35);
  dialog->UserSetText(kLayerName, "seven");
  Ok();
  EXPECT_EQ(harness.doc().current_attributes().layer, 7);
  EXPECT_TRUE(harness.doc().layer_table()[7].bytes[document::layer_entry::kFlags] & document::layer_entry::kHidden);
  EXPECT_EQ(harness.doc().layer_table()[7].name(), "seven");

  // Cancel keeps the drawing's table.
  ASSERT_TRUE(Start(kLayerSetId));
  DialogAs<CLayerSettingDlg>()->UserSetText(kLayerName, "other");
  Cancel();
  EXPECT_EQ(harness.doc().layer_table()[7].name(), "seven");
}

TEST_F(AttributeCommandTest, LineTypeSettingTakesTheTableBack) {
  ASSERT_TRUE(Start(kLineTypeSetId));
  auto* dialog = DialogAs<CLineTypeDlg>();
  ASSERT_NE(dialog, nullptr);
  // This is the number of the default line type, not a row. The layer dialog's selected() gives a
  // row instead, 2 for layer 3.
  EXPECT_EQ(dialog->selected(), 1);
  dialog->ListDoubleClick(5);
  // The pattern is typed in whole units and stored in hundredths, so "3,1" becomes 300 and 100.
  // Row 5 is line type 6, whose entry is checked below.
  dialog->UserSetText(kLineTypePatternText, "3,1");
  dialog->UserLeaveControl(kLineTypePatternText);
  Ok();
  EXPECT_EQ(harness.doc().current_attributes().ltype, 6);
  EXPECT_EQ(EntryPattern(harness.doc().ltype_table()[6]), (std::vector<std::uint16_t>{300, 100}));
}

TEST_F(AttributeCommandTest, WidthSettingTakesTheTableBack) {
  harness.doc().current_attributes().width = 3;
  ASSERT_TRUE(Start(kWidthSetId));
  auto* dialog = DialogAs<CLineWidthTableDlg>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->edited(), 3);
  // The check mark and the list selection are separate: checking row 6 makes width 7 the current
  // one, while selecting row 1 puts width 2 into the edit box. The typed 2.5 therefore lands in
  // entry 2 as 250 hundredths.
  dialog->ToggleCheck(6);
  dialog->UserSelect(kLineWidthList, 1);
  dialog->UserSetText(kLineWidthEdit, "2.5");  // committed by OK
  Ok();
  EXPECT_EQ(harness.doc().current_attributes().width, 7);
  EXPECT_EQ(harness.doc().width_table()[2].Get<std::uint16_t>(document::width_entry::kPenWidth), 250);
  EXPECT_TRUE(harness.doc().IsModified());

  ASSERT_TRUE(Start(kWidthSetId));
  // The dialog reopens on width 7, the current one since the first OK, so the 9 goes to that
  // entry. Leaving the box commits it to the dialog's table only, and after Cancel the drawing's
  // entry 7 still holds 30.
  DialogAs<CLineWidthTableDlg>()->UserSetText(kLineWidthEdit, "9");
  DialogAs<CLineWidthTableDlg>()->UserLeaveControl(kLineWidthEdit);
  Cancel();
  EXPECT_EQ(harness.doc().width_table()[7].Get<std::uint16_t>(document::width_entry::kPenWidth), 30);
}

// The tables and current attributes of a drawing, byte by byte.
std::vector<std::uint8_t> TablesOf(const document::COrvaneDoc& doc) {
  std::vector<std::uint8_t> bytes;
  for (const document::AttributeEntry* table : {doc.layer_table(), doc.color_table(), doc.ltype_table(), doc.width_table()}) {
    // Reads the table as raw memory, kAttributeTableSize entries of kAttributeEntrySize bytes in a
    // row, so a change in any field of any entry shows up without naming the fields.
    const auto* first = reinterpret_cast<const std::uint8_t*>(table);
    bytes.insert(bytes.end(), first, first + document::kAttributeTableSize * document::kAttributeEntrySize);
  }
  const document::CurrentAttributes& a = doc.current_attributes();
  // Layer and group are wider than a byte and go in with their low byte only, which is enough for
  // the small numbers used here.
  bytes.insert(bytes.end(), {static_cast<std::uint8_t>(a.layer), a.color, a.ltype, a.width,
                             static_cast<std::uint8_t>(a.group), a.material, a.fillcolor});
  return bytes;
}

// Each of the dialogs opened on one drawing, whose values it shows (the
// import's, until a file is chosen, the drawing's own tables), and the
// other drawing's window brought forward before OK: the dialog's values go
// to the drawing it was opened on; the other drawing keeps its tables and
// current attributes.
TEST_F(AttributeCommandTest, TableDialogsWriteTheDrawingTheyWereOpenedOn) {
  // The int{} conversions give the braced list one element type; the range-for cannot deduce a
  // list of mixed types.
  for (const int id : {int{kAtrbSetId}, int{kLayerSetId}, int{kColorSetId}, int{kLineTypeSetId}, int{kWidthSetId}, kAtrbImportId}) {
    // Six commands share this body, so the id is added to failure messages to tell which one
    // failed.
    SCOPED_TRACE(id);
    document::COrvaneDoc& plan = harness.doc();
    document::COrvaneDoc& other = harness.other_doc();
    // Both drawings are reset on each round, so a command does not inherit what the one before it
    // left behind.
    plan.current_attributes() = {};
    plan.current_attributes().layer = 3, plan.current_attributes().color = 4;
    plan.current_attributes().ltype = 5, plan.current_attributes().width = 6;
    other.current_attributes() = {};
    other.current_attributes().layer = 9, other.current_attributes().color = 10;
    other.current_attributes().ltype = 11, other.current_attributes().width = 12;
    // The two drawings get different marks in the four tables and different current attributes. If
    // they were equal, values written to the wrong drawing would go unnoticed.
    plan.layer_table()[7].set_name("PLAN7");
    other.layer_table()[7].set_name("OTHER7");
    plan.color_table()[20].bytes[0] = 0x11;
    other.color_table()[20].bytes[0] = 0x22;
    plan.ltype_table()[8].bytes[0] = 0x11;
    other.ltype_table()[8].bytes[0] = 0x22;
    plan.width_table()[9].bytes[0] = 0x11;
    other.width_table()[9].bytes[0] = 0x22;
    // Cleared after the marks are set, so a modified flag seen later comes from the command alone.
    plan.SetModifiedFlag(false);
    other.SetModifiedFlag(false);
    const std::vector<std::uint8_t> plan_before = TablesOf(plan), other_before = TablesOf(other);

    // The order matters: the first drawing's view is active when the command starts, and the other
    // view becomes active only once the dialog is up. OK then runs with the wrong drawing in
    // front.
    harness.app().SetActiveCommandView(&harness.view());
    ASSERT_TRUE(Start(id));
    ASSERT_NE(Dialog(), nullptr);
    harness.app().SetActiveCommandView(&harness.other_view());
    Ok();
    EXPECT_EQ(Dialog(), nullptr);
    // Compared inside EXPECT_TRUE so that a failure prints the message and not the long byte
    // vectors.
    EXPECT_TRUE(TablesOf(other) == other_before) << "the other drawing took the dialog's values";
    EXPECT_FALSE(other.IsModified());
    EXPECT_TRUE(TablesOf(plan) == plan_before) << "the drawing changed though nothing was edited";
    // OK marks the drawing as modified even when the bytes written equal the ones already there.
    EXPECT_TRUE(plan.IsModified());
  }
}

TEST(DisplayColors, LuminanceHighlightAndCursor) {
  EXPECT_EQ(BackgroundLuminance(Rgb(255, 255, 255)), 255);
  EXPECT_EQ(BackgroundLuminance(Rgb(0, 0, 0)), 0);
  EXPECT_EQ(BackgroundLuminance(Rgb(128, 128, 128)), 128);
  // Green weighs 0.587, so 218 gives 127.966 and 219 gives 128.553. Truncation places them on
  // either side of 128, the border between a dark and a light background that the cases below rely
  // on.
  EXPECT_EQ(BackgroundLuminance(Rgb(0, 218, 0)), 127);  // 127.966 truncated
  struct Case {
    std::uint32_t back, highlight;
    bool changed;
    std::uint32_t want_highlight, want_cursor;
  };
  // A highlight equal to the background is replaced by white on a dark background and black on a
  // light one; the cursor takes that contrasting colour in either case. Expected values are
  // palette colours with 0x02 in the top byte and red in the lowest, so red reads 0x020000FF.
  const Case cases[] = {
      {Rgb(0, 0, 0), Rgb(0, 0, 0), true, 0x02FFFFFF, 0x02FFFFFF},        // black on black: white
      {Rgb(255, 255, 255), Rgb(255, 255, 255), false, 0x02000000, 0x02000000},
      {Rgb(0, 218, 0), Rgb(0, 218, 0), true, 0x02FFFFFF, 0x02FFFFFF},    // Y 127 counts as dark
      {Rgb(0, 219, 0), Rgb(0, 219, 0), true, 0x02000000, 0x02000000},    // Y 128 counts as light
      {Rgb(0, 0, 0), Rgb(255, 0, 0), true, 0x020000FF, 0x02FFFFFF},      // a distinct highlight stays
  };
  for (const Case& c : cases) {
    // Built anew for each case because ApplyDisplayColors writes into it. It starts with a white
    // background and a black highlight and cursor, which the second case arrives at again, so that
    // call returns false even though the frame colour changes.
    DisplayColorSettings s{0x02FFFFFF, 0x02000000, 0x02808080, 0x02000000, 0};
    EXPECT_EQ(ApplyDisplayColors({c.back, c.highlight, Rgb(1, 2, 3)}, 1, &s), c.changed) << std::hex << c.back;
    EXPECT_EQ(s.back, MakePaletteColor(c.back));
    EXPECT_EQ(s.highlight, c.want_highlight) << std::hex << c.back;
    EXPECT_EQ(s.cursor, c.want_cursor) << std::hex << c.back;
    EXPECT_EQ(s.frame, MakePaletteColor(Rgb(1, 2, 3)));
    EXPECT_EQ(s.use_document_frame, 1);
  }
}

TEST_F(AttributeCommandTest, ColorSettingTakesTheTableAndTheDisplayColours) {
  AppSettings& s = harness.app().settings;
  // Starts from white with a black highlight and cursor, so switching to a black background has to
  // turn the three of them over.
  s.BackColor = 0x02FFFFFF, s.HighlightColor = 0x02000000, s.CursorColor = 0x02000000;
  harness.doc().current_attributes().color = 3;
  ASSERT_TRUE(Start(kColorSetId));
  auto* dialog = DialogAs<ui::ColorTableDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->current_number, 3);
  EXPECT_EQ(dialog->display_colors[0], 0x02FFFFFFu);
  EXPECT_EQ(dialog->table.Color(5), harness.doc().color_table()[5].Get<std::uint32_t>(document::color_entry::kColor));
  dialog->table.SetColor(5, 0x02123456);
  dialog->current_number = 5;
  // Index 0 is the background and index 1 the highlight. Both are black, so the highlight cannot
  // be kept as chosen and becomes white, together with the cursor.
  dialog->display_colors[0] = Rgb(0, 0, 0);
  dialog->display_colors[1] = Rgb(0, 0, 0);
  // Cleared just before OK, so the flag checked at the end is set by the command taking the
  // dialog's values.
  harness.doc().SetModifiedFlag(false);
  Ok();
  EXPECT_EQ(harness.doc().color_table()[5].Get<std::uint32_t>(document::color_entry::kColor), 0x02123456u);
  EXPECT_EQ(harness.doc().current_attributes().color, 5);
  EXPECT_EQ(s.BackColor, 0x02000000u);
  EXPECT_EQ(s.HighlightColor, 0x02FFFFFFu);
  EXPECT_EQ(s.CursorColor, 0x02FFFFFFu);
  // Checked apart from the stored setting: the application's own cursor colour has to follow as
  // well.
  EXPECT_EQ(harness.app().cursor_xor_color(), 0x02FFFFFFu);
  EXPECT_TRUE(harness.doc().IsModified());

  // Cancel leaves table and settings alone.
  ASSERT_TRUE(Start(kColorSetId));
  DialogAs<ui::ColorTableDialog>()->table.SetColor(5, 0x02000001);
  DialogAs<ui::ColorTableDialog>()->display_colors[0] = Rgb(255, 255, 255);
  Cancel();
  EXPECT_EQ(harness.doc().color_table()[5].Get<std::uint32_t>(document::color_entry::kColor), 0x02123456u);
  EXPECT_EQ(s.BackColor, 0x02000000u);
}

TEST_F(AttributeCommandTest, ActivePrimitiveTakesThePickedAttributes) {
  // The line takes these values when it is added. The current attributes are reset before the
  // command starts, so 4, 9, 6 and 3 can return only by way of the picked line.
  current().layer = 4, current().color = 9, current().group = 6, current().material = 3;
  const int line = harness.doc().AddLine(0, 0, 100, 0, 0, 0);
  // This entry answers the click at (50, 0) below. The click at (500, 500) has no entry and finds
  // nothing.
  harness.view().picks[{50, 1000}] = line;
  current() = {};
  ASSERT_TRUE(Start(kAtrbActiveId));
  EXPECT_EQ(Dialog(), nullptr);
  harness.ClickAt(500, 500);  // empty space: a beep, waiting again
  EXPECT_EQ(harness.user().beeps.size(), 1u);
  harness.ClickAt(50, 0);
  auto* dialog = DialogAs<CAttribActiveDlg>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->values().layer, 4);
  EXPECT_EQ(dialog->values().color, 9);
  EXPECT_EQ(dialog->values().fill_color, 0);
  Ok();
  EXPECT_EQ(current().layer, 4);
  EXPECT_EQ(current().color, 9);
  EXPECT_EQ(current().group, 6);
  EXPECT_EQ(current().material, 3);
  // A lower bound, so the test does not depend on how many times the frame is refreshed.
  EXPECT_GE(harness.frame().attribute_refreshes, 1);
}

}  // namespace
}  // namespace commands::layer

namespace commands::layer {
namespace {

// Adds helpers for the change command, which works on records that are already selected when it
// starts.
class AttributeChangeTest : public AttributeCommandTest {
 protected:
  // Layer and group reach the line through the current attributes, which stay changed afterwards.
  // The line is selected by setting its flag directly, without running a selection command.
  // Returns the record's index.
  int AddSelectedLine(int layer = 1, int group = 1) {
    current().layer = static_cast<std::uint16_t>(layer);
    current().group = static_cast<std::uint16_t>(group);
    const int index = harness.doc().AddLine(0, 0, 10, 0, 0, 0);
    harness.doc().RecordAt(index)->set_flag(geometry::kFlagSelected);
    return index;
  }
  // The live line records, in array order.
  std::vector<const geometry::PrimitiveRecord*> LiveLines() {
    // Records that are no longer live stay in the array and are skipped here. The pointers refer
    // to the drawing's own records, so tests call this again after a command instead of keeping an
    // earlier result.
    std::vector<const geometry::PrimitiveRecord*> lines;
    for (int i = 0; i < harness.doc().used_count(); ++i) {
      const geometry::PrimitiveRecord* r = harness.doc().RecordAt(i);
      if (r->type() == geometry::OBJ_LINE && geometry::IsLive(*r)) lines.push_back(r);
    }
    return lines;
  }
};

TEST_F(AttributeChangeTest, TickedLayerChangesAndUndoRestores) {
  AddSelectedLine(1);
  ASSERT_TRUE(Start(kAtrChangeId));
  auto* dialog = DialogAs<CAtrChgDlg>();
  ASSERT_NE(dialog, nullptr);
  dialog->UserSetText(kInsLayerBox, "7");
  EXPECT_TRUE(dialog->Checked(kInsLayerCheck));  // editing ticks its box
  Ok();
  ASSERT_EQ(LiveLines().size(), 1u);
  EXPECT_EQ(LiveLines()[0]->layer(), 7);
  // Value and tick are stored under separate keys, so both are checked.
  EXPECT_EQ(harness.profile().GetInt("AtrbChange", "Layer", 0), 7);
  EXPECT_EQ(harness.profile().GetInt("AtrbChange", "LayerFlag", 0), 1);
  EXPECT_EQ(harness.doc().CountSelected(), 0);  // "KeepSel" off
  Cancel();                       // asks for the next selection
  // One undo must take back the whole change and leave a single live line on its old layer. The
  // command is cancelled first because it is still waiting for a selection.
  harness.doc().OnEditUndo();
  ASSERT_EQ(LiveLines().size(), 1u);
  EXPECT_EQ(LiveLines()[0]->layer(), 1);
}

// OK with no box ticked changes nothing: no undo step (Ctrl+Z took back
// nothing the user could see, and the edit before needed a second one),
// the line stays the same record, the drawing stays unchanged, and the
// selection is cleared as after a change.
TEST_F(AttributeChangeTest, NoBoxTickedMakesNoUndoStep) {
  const int line = AddSelectedLine(3, 5);
  harness.doc().SetModifiedFlag(false);
  // Counted after the line was added, so only steps made by the command make a difference.
  const int steps = harness.undo_steps();
  ASSERT_TRUE(Start(kAtrChangeId));
  auto* dialog = DialogAs<CAtrChgDlg>();
  ASSERT_NE(dialog, nullptr);
  // A precondition for the rest: ticks come from the profile, and one left on would turn this into
  // a real change.
  for (int id : {kInsLayerCheck, kInsColorCheck, kInsLineTypeCheck, kInsWidthCheck, kInsGroupCheck,
                 kInsFillCheck, kInsMaterialCheck})
    ASSERT_FALSE(dialog->Checked(id)) << id;
  Ok();
  EXPECT_EQ(harness.undo_steps(), steps) << "an undo step for no change";
  EXPECT_FALSE(harness.doc().IsModified());
  ASSERT_EQ(LiveLines().size(), 1u);
  // Compares addresses, not contents. A new record with equal values would fail here.
  EXPECT_EQ(LiveLines()[0], harness.doc().RecordAt(line));
  EXPECT_EQ(LiveLines()[0]->layer(), 3);
  EXPECT_EQ(harness.doc().CountSelected(), 0);
}

TEST_F(AttributeChangeTest, GroupContinuationTakesTheNextFreeGroups) {
  // Occupies groups 1 to 3, so the next free one is 4.
  for (int g = 1; g <= 3; ++g) {
    current().group = static_cast<std::uint16_t>(g);
    harness.doc().AddLine(0, 0, 1, 1, 0, 0);
  }
  AddSelectedLine(1, 1);
  // The dialog takes its starting values from the profile, so group 1, its tick and the
  // continuation option are written there before Start and OK needs no edits.
  harness.profile().WriteInt("AtrbChange", "Group", 1);
  harness.profile().WriteInt("AtrbChange", "GroupFlag", 1);
  harness.profile().WriteInt("AtrbChange", "bGroupCont", 1);
  ASSERT_TRUE(Start(kAtrChangeId));
  Ok();
  // Group 1 was asked for but is in use, so the line goes to group 4.
  EXPECT_EQ(LiveLines().back()->group(), 4);
  // The command stays current after OK and waits for more primitives, keeping the group it used
  // last.
  auto* command = dynamic_cast<CAtrChg*>(harness.app().current_command());
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->working_group(), 4);
  // The next batch, selected while the command waits.
  const int next = harness.doc().AddLine(5, 5, 6, 6, 0, 0);
  harness.doc().RecordAt(next)->set_flag(geometry::kFlagSelected);
  // Reports the end of a selection directly to the waiting command. Group 4 is taken by the first
  // batch, so this one gets 5.
  command->OnSelectionDone(1, &harness.view());
  EXPECT_EQ(LiveLines().back()->group(), 5);
}

TEST_F(AttributeChangeTest, FillOnLinesChangesNothingAndCheckAllToggles) {
  AddSelectedLine();
  ASSERT_TRUE(Start(kAtrChangeId));
  auto* dialog = DialogAs<CAtrChgDlg>();
  // With no box ticked the button ticks the seven of them; pressed again, it clears them.
  dialog->PressButton(kChgCheckAll);
  for (int id : {kInsLayerCheck, kInsColorCheck, kInsLineTypeCheck, kInsWidthCheck, kInsGroupCheck,
                 kInsFillCheck, kInsMaterialCheck})
    EXPECT_TRUE(dialog->Checked(id)) << id;
  dialog->PressButton(kChgCheckAll);
  for (int id : {kInsLayerCheck, kInsColorCheck, kInsLineTypeCheck, kInsWidthCheck, kInsGroupCheck,
                 kInsFillCheck, kInsMaterialCheck})
    EXPECT_FALSE(dialog->Checked(id)) << id;
  dialog->UserSelect(kInsFillBox, 5);
  EXPECT_TRUE(dialog->Checked(kInsFillCheck));
  // A copy, not a pointer, because the command may rewrite or replace the record. Bytes 16 to 63
  // are compared afterwards.
  const geometry::PrimitiveRecord before = *LiveLines()[0];
  Ok();
  const geometry::PrimitiveRecord& after = *LiveLines()[0];
  EXPECT_EQ(std::memcmp(before.bytes + 16, after.bytes + 16, 48), 0);
}

TEST_F(AttributeChangeTest, CustomFillTakesItsRgbValue) {
  // A circle can take a fill, whereas the line in the test above keeps its bytes when one is
  // chosen.
  const int circle = harness.doc().AddCircle(0, 0, 5, 0, 0);
  harness.doc().RecordAt(circle)->set_flag(geometry::kFlagSelected);
  ASSERT_TRUE(Start(kAtrChangeId));
  auto* dialog = DialogAs<CAtrChgDlg>();
  // Stands in for the system colour dialog and returns a fixed colour, so no real window opens.
  dialog->boxes.choose_system_color = [](ui::Rgb) { return std::optional<ui::Rgb>(0x0A0B0C); };
  dialog->PressButton(kAtrFillSystem);
  EXPECT_TRUE(dialog->Checked(kInsFillCheck));
  Ok();
  std::uint8_t fill = 0;
  std::uint32_t rgb = 0;
  // Looks for the live circle instead of using the old index, which may belong to a record the
  // change has replaced.
  for (int i = 0; i < harness.doc().used_count(); ++i) {
    const geometry::PrimitiveRecord* r = harness.doc().RecordAt(i);
    if (r->type() == geometry::OBJ_CIRCLE && geometry::IsLive(*r)) harness.doc().GetPrimitiveFill(i, &fill, &rgb);
  }
  // Entry 253 is the custom fill; its actual colour is kept separately as an RGB value.
  EXPECT_EQ(fill, 253);
  EXPECT_EQ(rgb, 0x0A0B0Cu);
}

TEST_F(AttributeChangeTest, ActiveReferenceAndTheListFillTheValues) {
  current().layer = 33, current().color = 12, current().group = 70;
  ASSERT_TRUE(Start(kAtrChangeId));
  auto* dialog = DialogAs<CAtrChgDlg>();
  // Copies the current attributes into the boxes. Unlike an edit by the user this ticks nothing,
  // so OK would still leave the primitives alone.
  dialog->PressButton(kChgActiveRef);
  EXPECT_EQ(dialog->Text(kInsLayerBox), "33:");
  EXPECT_EQ(dialog->Selection(kInsColorBox), 11);
  EXPECT_EQ(dialog->Text(kInsGroupEdit), "70");
  EXPECT_FALSE(dialog->Checked(kInsLayerCheck));  // nothing ticked
  dialog->PressButton(kChgAttributeList);
  Pump();
  auto* list = DialogAs<CAttribListDlg>();
  ASSERT_NE(list, nullptr);
  // Row 4 is the fifth set, so the layer becomes 5. The group column is off, and the group box
  // keeps 70.
  list->list.Click(4, kColNumber, false);
  Ok();
  // The dialog is looked up again because the visit to the list ended the earlier one.
  dialog = DialogAs<CAtrChgDlg>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Text(kInsLayerBox), "5:");
  EXPECT_EQ(dialog->Text(kInsGroupEdit), "70");
}

TEST_F(AttributeChangeTest, ReferencePick) {
  current().layer = 9, current().color = 3;
  const int line = harness.doc().AddLine(0, 0, 100, 0, 0, 0);
  harness.view().picks[{50, 1000}] = line;
  ASSERT_TRUE(Start(kAtrChangeId));
  DialogAs<CAtrChgDlg>()->PressButton(kChgFromFigure);
  // The button closes the dialog and the command starts waiting for a pick, so no dialog may be
  // open at this point.
  Pump();
  EXPECT_EQ(Dialog(), nullptr);
  // A click on empty space beeps and leaves the command waiting; the next click still counts as
  // the pick.
  harness.ClickAt(500, 500);
  EXPECT_EQ(harness.user().beeps.size(), 1u);
  harness.ClickAt(50, 0);
  auto* dialog = DialogAs<CAtrChgDlg>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Text(kInsLayerBox), "9:");
  EXPECT_EQ(dialog->Selection(kInsColorBox), 2);
}

}  // namespace
}  // namespace commands::layer
