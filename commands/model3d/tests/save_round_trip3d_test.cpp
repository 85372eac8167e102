// Every 3D edit survives a save and a reopen: MOVE3D, ROTATE3D, MIRROR3D and
// SCALE3D, and the plan's MOVE, take a cube, a 3D line and a 3D polyline of
// the drawing that holds
// every kind of figure; the drawing is saved as MPX and as MPZ and read back
// as it shows, and so are Undo and Redo after the save.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "commands/draw/tests/draw_test_support.h"
#include "commands/edit/edit_commands.h"
#include "commands/edit/tests/every_kind_drawing.h"
#include "commands/model3d/model3d_commands.h"
#include "commands/model3d/rotate3d_command.h"
#include "fileio/tests/save_round_trip.h"

namespace commands::model3d {
namespace {

using command::Point3d;
using edit::testing::FirstOf;
using edit::testing::MakeDrawing;
using edit::testing::Targets;
using fileio::testing::LiveFigures;

constexpr int kMove = 32913, kCube = 33088, kMove3D = 33146, kRotate3D = 33148, kScale3D = 33149,
              kMirror3D = 33150;
constexpr int kEscape = 27;

// A click at a point in space (the view's snap answers it).
void ClickAt3D(draw::testing::DrawHarness& h, Point3d p) {
  h.view().snap_answers.push_back(p);
  h.ClickAt(p.x, p.y);
}

struct Row {
  const char* name;
  std::function<void(draw::testing::DrawHarness&)> edit;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

void Select(draw::testing::DrawHarness& h, int index) {
  if (index < 0) return;
  h.doc().SetPrimitiveFlags(index, geometry::kFlagSelected, 1);
  h.doc().CountSelected();
}

class SaveRoundTrip3D : public ::testing::TestWithParam<Row> {};

TEST_P(SaveRoundTrip3D, EditUndoAndRedoSurviveSaveAndReopen) {
  const std::filesystem::path folder =
      fileio::testing::TestFolder(std::string("save_round_trip3d_") + GetParam().name);
  for (const char* name : {"EDIT.MPX", "EDIT.MPZ"}) {
    SCOPED_TRACE(name);
    RegisterModel3dCommands();
    edit::RegisterEditCommands();
    draw::testing::DrawHarness h;
    h.app().CreateCommands();
    h.app().settings.nUse3d = 2;
    MakeDrawing(h.doc(), true);
    // A cube of 1000 drawn by its command, centred on (3000, 3000).
    ASSERT_TRUE(h.StartMenu(kCube));
    h.DialogOk();
    const int cube = h.doc().used_count();
    h.ClickAt(3000, 3000);
    h.Key(kEscape);
    h.Key(kEscape);
    ASSERT_FALSE(h.Running());
    ASSERT_EQ(h.doc().RecordAt(cube)->type(), geometry::OBJ_PACKAGE) << "no cube was drawn";
    const auto original = LiveFigures(h.doc());
    const int steps = h.undo_steps();

    Select(h, cube);
    Select(h, FirstOf(h.doc(), geometry::OBJ_3DLINE));
    Select(h, FirstOf(h.doc(), geometry::OBJ_3DPOLY));
    GetParam().edit(h);
    h.Key(kEscape);
    h.Key(kEscape);
    if (h.app().CurrentOptionDialog() != nullptr) h.DialogCancel();
    ASSERT_EQ(h.undo_steps(), steps + 1) << "the edit was not made";
    fileio::testing::ExpectEditUndoAndRedoSurviveSave(h.doc(), original, folder / name);
  }
}

const Row kRows[] = {
    {"MOVE",
     [](draw::testing::DrawHarness& h) {
       h.StartMenu(kMove);
       h.DialogOk();
       h.ClickAt(0, -50);
       h.ClickAt(700, -450);
     }},
    {"MOVE3D",
     [](draw::testing::DrawHarness& h) {
       h.profile().WriteInt("Move3D", "Offset", 0);
       h.profile().WriteInt("Move3D", "Rotation", 0);
       h.StartMenu(kMove3D);
       h.DialogOk();
       ClickAt3D(h, {0, 0, 0});
       ClickAt3D(h, {100, 200, 300});
     }},
    {"ROTATE3D",
     [](draw::testing::DrawHarness& h) {
       h.profile().WriteInt("Rotate3D", "nRotateAxis", kRotateZ);
       h.profile().WriteInt("Rotate3D", "Rotation", 1);
       h.profile().WriteString("Rotate3D", "RotationAngle", "90");
       h.profile().WriteInt("Rotate3D", "Keep", 0);
       h.StartMenu(kRotate3D);
       h.DialogOk();
       ClickAt3D(h, {0, 0, 0});
     }},
    {"MIRROR3D",
     [](draw::testing::DrawHarness& h) {
       h.profile().WriteInt("Mirror", "Type3D", 0);
       h.profile().WriteInt("Mirror", "Leave", 0);
       h.StartMenu(kMirror3D);
       h.DialogOk();
       ClickAt3D(h, {5, 0, 0});
       h.ClickAt(500, 500, 2);  // back to the dialog
     }},
    {"SCALE3D",
     [](draw::testing::DrawHarness& h) {
       h.profile().WriteInt("Scale3D", "Scale", 1);
       h.profile().WriteString("Scale3D", "ScaleX", "2");
       h.profile().WriteInt("Scale3D", "YCheck", 0);
       h.profile().WriteInt("Scale3D", "ZCheck", 0);
       h.profile().WriteInt("Scale3D", "Keep", 0);
       h.StartMenu(kScale3D);
       h.DialogOk();
       ClickAt3D(h, {0, 0, 0});
     }},
};

INSTANTIATE_TEST_SUITE_P(ThreeDCommands, SaveRoundTrip3D, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace commands::model3d
