// A dimension attribute change survives a save and a reopen: DCHANGE links
// a line of the drawing that holds every kind of figure to a text, which
// becomes the line's length as a numeric text; the drawing is saved as MPX
// and as MPZ and read back as it shows, and so are Undo and Redo after the
// save.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>

#include "commands/annotation/arrow_command.h"
#include "commands/annotation/dimension_attribute_command.h"
#include "commands/annotation/tests/link_fixtures.h"
#include "commands/draw/tests/draw_test_support.h"
#include "commands/edit/tests/every_kind_drawing.h"
#include "fileio/tests/save_round_trip.h"
#include "platform/settings_store.h"

namespace commands::annotation {
namespace {

using fileio::testing::LiveFigures;

TEST(SaveRoundTripAnnotation, DchangeLinkUndoAndRedoSurviveSaveAndReopen) {
  const std::filesystem::path folder = fileio::testing::TestFolder("save_round_trip_dchange");
  for (const char* name : {"EDIT.MPX", "EDIT.MPZ"}) {
    SCOPED_TRACE(name);
    RegisterAnnotationCommands();
    draw::testing::DrawHarness h;
    h.app().CreateCommands();
    platform::SetAppProfile(&h.profile());
    edit::testing::MakeDrawing(h.doc(), true);
    const int line = testing::AddLinkedLine(h.doc(), 2000, 2000, 3000, 2000, 0);
    const int text = testing::AddLinkedText(h.doc(), "abc", 2500, 2100, 0);
    for (auto [x, y, index] : {std::tuple{2500.0, 2000.0, line}, {2500.0, 2100.0, text}})
      h.view().picks_script.nearest[command::testing::FakePicks::At({x, y})] = {0xFFFFFFFF,
                                                                                {{index, 0.0}}};
    const auto original = LiveFigures(h.doc());
    const int steps = h.undo_steps();
    // Linking by hand: the line, the text, and yes.
    h.profile().WriteInt("AtrDim", "Type", 0);
    ASSERT_TRUE(h.StartMenu(CAtrDim::kCommandId));
    h.DialogOk();
    h.ClickAt(2500, 2000);
    h.ClickAt(2500, 2100);
    h.ClickAt(0, 0);
    if (command::CCommand* c = h.app().current_command()) c->End();
    h.RunUntilIdle();
    ASSERT_EQ(h.undo_steps(), steps + 1) << "the link was not made";
    fileio::testing::ExpectEditUndoAndRedoSurviveSave(h.doc(), original, folder / name);
    platform::SetAppProfile(nullptr);
  }
}

}  // namespace
}  // namespace commands::annotation
