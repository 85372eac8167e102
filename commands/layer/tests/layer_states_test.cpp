/*
 * Checks the named layer states: saving, overwriting, renaming, deleting, applying and keeping
 * them in a drawing file. The dialog edits a list of its own, which OK writes to the document
 * through LayerStateSlots and Cancel throws away. Titles therefore reads the slots and not the
 * dialog, to see what was really stored. OK also applies the chosen state to the layer flags, so
 * the tests change the flags between saving and OK to tell the two apart.
 */
#include "commands/layer/layer_states.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "commands/layer/tests/attribute_command_fixture.h"
#include "fileio/document_file.h"
#include "fileio/drawing_io.h"

namespace commands::layer {
namespace {

constexpr int kLayerStoreId = 32852;

class LayerStateTest : public AttributeCommandTest {
 protected:
  document::COrvaneDoc& doc() { return harness.doc(); }
  CLayerStateDlg* Open() {
    EXPECT_TRUE(Start(kLayerStoreId));
    return DialogAs<CLayerStateDlg>();
  }
  void SaveAs(CLayerStateDlg* dialog, const std::string& title) {
    dialog->UserSetText(kStateTitle, title);
    dialog->PressButton(kStateSave);
  }
  std::vector<std::string> Titles() {
    std::vector<std::string> titles;
    // A fresh slots object reads the document on each call, so the result does not depend on an
    // open dialog.
    for (const LayerState& state : LayerStateSlots(doc()).Read()) titles.push_back(state.title);
    return titles;
  }
};

TEST_F(LayerStateTest, SaveOverwriteAndApply) {
  doc().ShowLayer(3, 0, 0);
  CLayerStateDlg* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  SaveAs(dialog, "A");
  EXPECT_EQ(dialog->Control(kStateList).items, std::vector<std::string>{"A"});
  EXPECT_EQ(dialog->Selection(kStateList), 0);
  EXPECT_TRUE(dialog->Enabled(kStateDelete));

  // "a" asks to overwrite "A"; Yes takes the title and the current flags.
  doc().ShowLayer(3, 1, 0);
  // Layer 3 is shown and layer 4 hidden before the overwrite, so the new flags differ from those
  // first saved under "A".
  doc().ShowLayer(4, 0, 0);
  harness.user().QueueReply(platform::kIdYes);
  SaveAs(dialog, "a");
  EXPECT_EQ(harness.last_message(), "同名の設定があります。\n上書きしますか？");
  EXPECT_EQ(dialog->Control(kStateList).items, std::vector<std::string>{"a"});
  SaveAs(dialog, "");  // an empty title beeps
  EXPECT_EQ(harness.beeps(), 1);
  SaveAs(dialog, "平面");
  Cancel();
  EXPECT_TRUE(Titles().empty());  // Cancel writes nothing

  dialog = Open();
  SaveAs(dialog, "a");
  // Showing all layers after the save makes the effect of OK visible: layer 4 can be hidden again
  // only by applying state "a".
  doc().ShowAllLayers(1, 0);
  dialog->UserSelect(kStateList, 0);
  Ok();
  EXPECT_EQ(Titles(), std::vector<std::string>{"a"});
  EXPECT_TRUE(doc().IsLayerHidden(4));
  EXPECT_FALSE(doc().IsLayerHidden(3));
  EXPECT_TRUE(doc().IsModified());
}

TEST_F(LayerStateTest, ThirtyStatesAtMost) {
  CLayerStateDlg* dialog = Open();
  // The loop fills the list to its limit. The next new title is refused with a beep and a status
  // text, and the list stays at 30.
  for (int i = 1; i <= 30; ++i) SaveAs(dialog, "s" + std::to_string(i));
  SaveAs(dialog, "one more");
  EXPECT_EQ(harness.beeps(), 1);
  EXPECT_EQ(dialog->Text(kStateStatus), "これ以上追加できません");
  harness.user().QueueReply(platform::kIdYes);
  SaveAs(dialog, "S7");  // overwriting still works
  Ok();
  const std::vector<std::string> titles = Titles();
  ASSERT_EQ(titles.size(), 30u);
  // Titles match without regard to case, so "S7" replaces "s7" in its old place, index 6, and
  // takes the new spelling.
  EXPECT_EQ(titles[6], "S7");
}

TEST_F(LayerStateTest, RenameBySecondClickOrDoubleClick) {
  CLayerStateDlg* dialog = Open();
  SaveAs(dialog, "first");
  SaveAs(dialog, "second");
  Ok();
  // Both states were saved while layer 9 was visible. Hiding it now shows later whether OK applied
  // a state.
  doc().ShowLayer(9, 0, 0);

  dialog = Open();
  // The first selection after opening only selects. A second one on the same row starts the
  // rename.
  dialog->UserSelect(kStateList, 0);
  EXPECT_FALSE(dialog->renaming());
  dialog->UserSelect(kStateList, 0);  // the selected title clicked again
  ASSERT_TRUE(dialog->renaming());
  EXPECT_TRUE(dialog->Visible(kStateTitleEditor));
  EXPECT_EQ(dialog->Text(kStateTitleEditor), "first");
  dialog->UserSetText(kStateTitleEditor, "renamed");
  dialog->UserEnter(kStateTitleEditor);  // finishes, the dialog stays
  EXPECT_FALSE(dialog->renaming());
  EXPECT_EQ(Dialog(), dialog);
  // Finishing the rename clears the selection, so OK must remember the retitled state by other
  // means.
  EXPECT_EQ(dialog->Selection(kStateList), -1);
  // OK without another selection applies the retitled state.
  Ok();
  EXPECT_EQ(Titles(), (std::vector<std::string>{"renamed", "second"}));
  EXPECT_FALSE(doc().IsLayerHidden(9));

  dialog = Open();
  dialog->UserSelect(kStateList, 1);
  dialog->ListDoubleClick();
  EXPECT_TRUE(dialog->renaming());
  // One byte more than a title can hold. Leaving the field does not end the rename, and Cancel
  // then keeps the stored titles as they were.
  dialog->UserSetText(kStateTitleEditor, std::string(31, 'x'));
  dialog->UserLeaveControl(kStateTitleEditor);  // too long: refused
  EXPECT_TRUE(dialog->renaming());
  Cancel();
  EXPECT_EQ(Titles(), (std::vector<std::string>{"renamed", "second"}));
}

TEST_F(LayerStateTest, DeletingEveryStateLeavesNoneAndTheFlags) {
  CLayerStateDlg* dialog = Open();
  SaveAs(dialog, "one");
  SaveAs(dialog, "two");
  Ok();
  doc().SetModifiedFlag(false);
  doc().ShowLayer(5, 0, 0);
  dialog = Open();
  for (int i = 0; i < 2; ++i) {
    // Index 0 is right both times, because the second state moves up once the first is deleted.
    dialog->UserSelect(kStateList, 0);
    dialog->PressButton(kStateDelete);
  }
  EXPECT_FALSE(dialog->Enabled(kStateDelete));
  Ok();
  EXPECT_TRUE(Titles().empty());
  // With no states left, the first 32-bit value of the reserved entry is 0. OK then has no state
  // to apply, so layer 5 stays hidden.
  EXPECT_EQ(geometry::le::Load<std::int32_t>(doc().reserved_entry(1)), 0);
  EXPECT_TRUE(doc().IsLayerHidden(5));
  EXPECT_TRUE(doc().IsModified());
}

TEST(LayerStateSlotsTest, TitlesAreCutAtAWholeCharacter) {
  document::COrvaneDoc doc;
  LayerState state;
  state.title = std::string(30, 'x') + "ああ";  // 34 bytes in CP932
  state.flags[7] = 3;
  LayerStateSlots(doc).Write({state});
  const std::vector<LayerState> read = LayerStateSlots(doc).Read();
  ASSERT_EQ(read.size(), 1u);
  // The title may not end in half of a two-byte character, so both are dropped and the 30
  // single-byte letters remain.
  EXPECT_EQ(read[0].title, std::string(30, 'x'));
  EXPECT_EQ(read[0].flags[7], 3);
}

TEST_F(LayerStateTest, SavedDrawingKeepsTheStatesInOrder) {
  CLayerStateDlg* dialog = Open();
  for (const char* title : {"平面", "立面", "all"}) SaveAs(dialog, title);
  Ok();
  // The process id keeps test runs that go on at the same time from using one file.
  const auto path = std::filesystem::temp_directory_path() / ("orv_layer_states_" + std::to_string(::getpid()) + ".mpz");
  fileio::DrawingFileState state;
  ASSERT_TRUE(fileio::SaveDrawing(path, &doc(), &state, false));
  // Reading into a second document proves that the states come from the file and not from memory.
  document::COrvaneDoc reopened;
  fileio::DrawingFileState reopened_state;
  ASSERT_TRUE(fileio::OpenDrawing(path, &reopened, &reopened_state));
  std::filesystem::remove(path);
  std::vector<std::string> titles;
  for (const LayerState& s : LayerStateSlots(reopened).Read()) titles.push_back(s.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"平面", "立面", "all"}));
}

}  // namespace
}  // namespace commands::layer
