// A property change survives a save and a reopen: PROPERTY doubles the x
// radius of the ellipse of the drawing that holds every kind of figure,
// with a line in the selection that keeps its values; the drawing is saved
// as MPX and as MPZ and read back as it shows, and so are Undo and Redo
// after the save.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/edit/property/property_pages.h"
#include "commands/edit/property/tests/property_test_support.h"
#include "commands/edit/tests/every_kind_drawing.h"
#include "fileio/tests/save_round_trip.h"

namespace commands::edit::property::testing {
namespace {

using fileio::testing::LiveFigures;

TEST(SaveRoundTripProperty, ChangedRadiusUndoAndRedoSurviveSaveAndReopen) {
  const std::filesystem::path folder = fileio::testing::TestFolder("save_round_trip_property");
  for (const char* name : {"EDIT.MPX", "EDIT.MPZ"}) {
    SCOPED_TRACE(name);
    PropertyHarness h;
    commands::edit::testing::MakeDrawing(h.doc(), true);
    const auto original = LiveFigures(h.doc());
    const int steps = h.undo_steps();
    h.Select(commands::edit::testing::FirstOf(h.doc(), geometry::OBJ_ELLIPSE));
    h.Select(commands::edit::testing::FirstOf(h.doc(), geometry::OBJ_LINE));
    ASSERT_TRUE(h.StartMenu(PropertyHarness::kPropertyId));
    ASSERT_NE(h.Sheet(), nullptr);
    const std::vector<std::string> tabs = h.Sheet()->Control(CEntityPropertySheet::kTabs).items;
    const auto ellipse_tab = std::find(tabs.begin(), tabs.end(), "楕円");
    ASSERT_NE(ellipse_tab, tabs.end());
    ASSERT_TRUE(h.DialogSelectTab(static_cast<int>(ellipse_tab - tabs.begin())));
    ASSERT_TRUE(h.DialogPageSetText(kRadiusX, "*2"));
    h.DialogOk();
    if (command::CCommand* c = h.app().current_command()) c->End();
    h.RunUntilIdle();
    ASSERT_EQ(h.undo_steps(), steps + 1) << "the change was not made";
    fileio::testing::ExpectEditUndoAndRedoSurviveSave(h.doc(), original, folder / name);
  }
}

}  // namespace
}  // namespace commands::edit::property::testing
