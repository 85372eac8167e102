// A layer change survives a save and a reopen: the attribute change moves a
// circle, an arc and a text of the drawing that holds every kind of figure
// to layer 7; the drawing is saved as MPX and as MPZ and read back as it
// shows, and so are Undo and Redo after the save.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "commands/edit/tests/every_kind_drawing.h"
#include "commands/layer/attribute_dialogs.h"
#include "commands/layer/tests/attribute_command_fixture.h"
#include "fileio/tests/save_round_trip.h"

namespace commands::layer {
namespace {

class SaveRoundTripLayer : public AttributeCommandTest,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(SaveRoundTripLayer, LayerChangeUndoAndRedoSurviveSaveAndReopen) {
  document::COrvaneDoc& doc = harness.doc();
  edit::testing::MakeDrawing(doc, true);
  const auto original = fileio::testing::LiveFigures(doc);
  const int steps = harness.undo_steps();
  for (int type : {geometry::OBJ_CIRCLE, geometry::OBJ_ARC, geometry::OBJ_TEXT})
    doc.SetPrimitiveFlags(edit::testing::FirstOf(doc, type), geometry::kFlagSelected, 1);
  doc.CountSelected();
  ASSERT_TRUE(Start(kAtrChangeId));
  auto* dialog = DialogAs<CAtrChgDlg>();
  ASSERT_NE(dialog, nullptr);
  dialog->UserSetText(kInsLayerBox, "7");
  Ok();
  Cancel();  // the next selection is not given
  ASSERT_EQ(harness.undo_steps(), steps + 1) << "the change was not made";
  fileio::testing::ExpectEditUndoAndRedoSurviveSave(
      doc, original, fileio::testing::TestFolder("save_round_trip_layer") / GetParam());
}

INSTANTIATE_TEST_SUITE_P(NativeFiles, SaveRoundTripLayer, ::testing::Values("EDIT.MPX", "EDIT.MPZ"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).substr(5);
                         });

}  // namespace
}  // namespace commands::layer
