// Attribute changes survive a save and a reopen: the attribute change gives
// a circle, an arc and a text of the drawing that holds every kind of figure
// a new layer, colour or group; the drawing is saved as MPX and as MPZ and
// read back as it shows, and so are Undo and Redo after the save.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>

#include "commands/edit/tests/every_kind_drawing.h"
#include "commands/layer/attribute_dialogs.h"
#include "commands/layer/tests/attribute_command_fixture.h"
#include "fileio/tests/save_round_trip.h"

namespace commands::layer {
namespace {

struct AttributeRow {
  const char* name;
  std::function<void(CAtrChgDlg&)> change;
};

void PrintTo(const AttributeRow& row, std::ostream* out) { *out << row.name; }

const AttributeRow kAttributeRows[] = {
    {"Layer", [](CAtrChgDlg& d) { d.UserSetText(kInsLayerBox, "7"); }},
    {"Colour", [](CAtrChgDlg& d) { d.UserSelect(kInsColorBox, 5); }},
    {"Group", [](CAtrChgDlg& d) { d.UserSetText(kInsGroupEdit, "12"); }},
};

class SaveRoundTripLayer
    : public AttributeCommandTest,
      public ::testing::WithParamInterface<std::tuple<AttributeRow, const char*>> {};

TEST_P(SaveRoundTripLayer, AttributeChangeUndoAndRedoSurviveSaveAndReopen) {
  const auto& [row, file] = GetParam();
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
  row.change(*dialog);
  Ok();
  Cancel();  // the next selection is not given
  ASSERT_EQ(harness.undo_steps(), steps + 1) << "the change was not made";
  fileio::testing::ExpectEditUndoAndRedoSurviveSave(
      doc, original,
      fileio::testing::TestFolder(std::string("save_round_trip_layer_") + row.name) / file);
}

INSTANTIATE_TEST_SUITE_P(NativeFiles, SaveRoundTripLayer,
                         ::testing::Combine(::testing::ValuesIn(kAttributeRows),
                                            ::testing::Values("EDIT.MPX", "EDIT.MPZ")),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::string(std::get<1>(info.param)).substr(5);
                         });

}  // namespace
}  // namespace commands::layer
