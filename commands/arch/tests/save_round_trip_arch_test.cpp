// Walls and doors survive a save and a reopen: WALL with the envelope
// clean-up opening the line it meets, DOOR and DOORSL cutting their wall and
// adding its jambs, each beside the drawing that holds every kind of
// figure; the drawing is saved as MPX and as MPZ and read back as it shows,
// and so are Undo and Redo after the save.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "commands/arch/arch_commands.h"
#include "commands/draw/tests/draw_test_support.h"
#include "commands/edit/tests/every_kind_drawing.h"
#include "fileio/tests/save_round_trip.h"

namespace commands::arch {
namespace {

using command::testing::FakePicks;
using fileio::testing::LiveFigures;

constexpr int kWall = 32796, kDoor = 32803, kSlideDoor = 32804;
constexpr int kEscape = 27;

// The openings are placed about (5000, -5000), away from the other figures.
constexpr double kX = 5000, kY = -5000;

void Near(draw::testing::DrawHarness& h, double x, double y, int index) {
  h.view().picks_script.nearest[FakePicks::At({x, y})] = {0xFFFFFFFF, {{index, 0.0}}};
}

// A wall of two faces along x, 200 apart, that the view finds at the
// opening's middle on each face.
void AddWall(draw::testing::DrawHarness& h) {
  const int a = h.doc().AddLine(kX - 2000, kY, kX + 2000, kY, 0, 0);
  const int b = h.doc().AddLine(kX + 2000, kY + 200, kX - 2000, kY + 200, 0, 0);
  Near(h, kX, kY, a);
  Near(h, kX, kY + 200, b);
}

// The live lines along y = kY: the met line's or the first face's pieces.
int PiecesAlongTheFace(const document::COrvaneDoc& doc) {
  namespace line = geometry::fields::line;
  int n = 0;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count())) {
    const geometry::PrimitiveRecord* r = doc.records() + p.index;
    n += r->type() == geometry::OBJ_LINE && Get(r, line::y1) == kY && Get(r, line::y2) == kY;
  }
  return n;
}

void PlaceOpening(draw::testing::DrawHarness& h, int menu) {
  h.StartMenuWithoutDialog(menu);
  h.ClickAt(kX, kY);
  h.ClickAt(kX, kY + 200);
  h.ClickAt(kX + 100, kY + 300);
}

struct Row {
  const char* name;
  std::function<void(draw::testing::DrawHarness&)> prepare, edit;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

class SaveRoundTripArch : public ::testing::TestWithParam<Row> {};

TEST_P(SaveRoundTripArch, EditUndoAndRedoSurviveSaveAndReopen) {
  const std::filesystem::path folder =
      fileio::testing::TestFolder(std::string("save_round_trip_arch_") + GetParam().name);
  for (const char* name : {"EDIT.MPX", "EDIT.MPZ"}) {
    SCOPED_TRACE(name);
    RegisterArchCommands();
    draw::testing::DrawHarness h;
    h.app().CreateCommands();
    edit::testing::MakeDrawing(h.doc(), true);
    GetParam().prepare(h);
    const auto original = LiveFigures(h.doc());
    const int steps = h.undo_steps();
    GetParam().edit(h);
    h.Key(kEscape);
    h.Key(kEscape);
    if (h.app().CurrentOptionDialog() != nullptr) h.DialogCancel();
    if (command::CCommand* c = h.app().current_command()) c->End();
    h.RunUntilIdle();
    ASSERT_EQ(h.undo_steps(), steps + 1) << "the edit was not made";
    EXPECT_EQ(PiecesAlongTheFace(h.doc()), 2) << "the clean-up did not open the line";
    fileio::testing::ExpectEditUndoAndRedoSurviveSave(h.doc(), original, folder / name);
  }
}

const Row kRows[] = {
    {"WALL",
     [](draw::testing::DrawHarness& h) {
       // The line the wall from (kX, kY) up to (kX, kY + 1000) meets at its
       // start, found by the probes either side of the wall's end.
       const int met = h.doc().AddLine(kX - 1000, kY, kX + 1000, kY, 0, 0);
       for (double x : {kX - 100, kX + 100}) Near(h, x, kY, met);
     },
     [](draw::testing::DrawHarness& h) {
       h.profile().WriteInt("Wline", "InclusionChk", 1);
       h.StartMenuWithoutDialog(kWall);
       h.ClickAt(kX, kY);
       h.ClickAt(kX, kY + 1000);
     }},
    {"DOOR",
     AddWall,
     [](draw::testing::DrawHarness& h) {
       h.profile().WriteInt("Door", "Close", 1);
       PlaceOpening(h, kDoor);
     }},
    {"DOORSL",
     AddWall,
     [](draw::testing::DrawHarness& h) {
       h.profile().WriteInt("SlideDoor", "Close", 1);
       PlaceOpening(h, kSlideDoor);
     }},
};

INSTANTIATE_TEST_SUITE_P(ArchCommands, SaveRoundTripArch, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace commands::arch
