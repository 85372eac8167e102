/*
 * Runs the LIGHTTABLE command, which edits a copy of the drawing's 200 lights in a grid and writes
 * it back on OK. A pick of points closes the editor, takes clicks in the drawing and opens the
 * editor again with the copy, page and library as they were. The tests follow that round trip and
 * compare two tables: the dialog's lights and the drawing's own. Window place, tab and library
 * state pass from one run to the next through the profile, which the fixture takes from the
 * harness.
 */
#include "render/lights/light_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "app/command_dispatch.h"
#include "command/testing/command_harness.h"
#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "platform/settings_store.h"
#include "render/files/library_files.h"
#include "render/lights/light_library.h"
#include "render/lights/light_pages.h"

namespace render::lights {
namespace {

using command::testing::CommandHarness;

int SlotOf(std::string_view keyword) {
  for (int slot = 0; slot < kCommandSlots; ++slot)
    if (CommandSlotKeyword(slot) == keyword) return slot;
  return -1;
}

// A drawing whose odd lights are point lights and even ones spot lights.
class LightTableTest : public ::testing::Test {
 protected:
  // The profile is set before a command can open, because the editor reads its window place and
  // tab from it.
  LightTableTest() {
    platform::SetAppProfile(&h.profile());
    h.Put<CLight>(SlotOf("LIGHTTABLE"));
    document::RenderTables& t = h.doc().reference_expansion().tables;
    t.Reset();
    for (int n = 1; n <= 200; ++n) {
      LightRecord l = RecordFromBytes<LightRecord>(t.light(n));
      l.Kind = n % 2 ? 2 : 4;
      RecordToBytes(l, t.light(n));
    }
  }
  // Taken back while h, which owns the profile, still exists.
  ~LightTableTest() override { platform::SetAppProfile(nullptr); }

  LightRecord InDrawing(int n) {
    return RecordFromBytes<LightRecord>(h.doc().reference_expansion().tables.light(n));
  }
  // A run ends with OK or Cancel, so a test that needs a second run must open the command again
  // and use the new pointer.
  CLight* Open() {
    if (!h.app().OnMenuCommand(CLight::kCommandId)) return nullptr;
    h.RunUntilIdle();
    return dynamic_cast<CLight*>(h.app().current_command());
  }
  // A write of the user into the grid, one undo step.
  static void Edit(CLightGridWnd& grid, int page, int column, int row, const std::string& text) {
    // The write sits between an opening and a closing call that carry no text. The three must come
    // in this order for the cell to end up as one undo step.
    grid.SetPageCellText(0x10010, page, 1, 0, 0, 0, 0, "", -1, 0);
    grid.SetPageCellText(0x10, page, 1, column, row, 0, 0, text, -1, 0);
    grid.SetPageCellText(0x20000, page, 1, 0, 0, 0, 0, "", -1, 0);
  }

  CommandHarness h;
};

TEST_F(LightTableTest, OkWritesTheCopyAndMarksTheDrawingOnlyAfterAChange) {
  CLight* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(h.app().CurrentOptionDialog(), &cmd->dialog());
  ASSERT_NE(cmd->dialog().grid(), nullptr);
  // Cleared after opening, so that the flag afterwards tells only what OK did.
  h.doc().SetModifiedFlag(false);
  h.DialogOk();
  EXPECT_EQ(h.app().current_command(), nullptr);
  EXPECT_FALSE(h.doc().IsModified());

  cmd = Open();
  ASSERT_NE(cmd, nullptr);
  // Column 5 takes the kind as its displayed text; the name of the parallel light is stored as
  // kind 1.
  Edit(*cmd->dialog().grid(), 1, 5, 12, "平行光源");
  EXPECT_EQ(InDrawing(12).Kind, 4) << "the drawing keeps its table until OK";
  h.DialogOk();
  EXPECT_EQ(InDrawing(12).Kind, 1);
  EXPECT_TRUE(h.doc().IsModified());

  // The next run starts unchanged: OK marks nothing.
  h.doc().SetModifiedFlag(false);
  cmd = Open();
  ASSERT_NE(cmd, nullptr);
  h.DialogOk();
  EXPECT_FALSE(h.doc().IsModified());
}

TEST_F(LightTableTest, CancelLeavesTheDrawingsLights) {
  CLight* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  // Column 8 is the intensity, as the check of the drawing's value below shows.
  Edit(*cmd->dialog().grid(), 1, 8, 3, "7");
  h.DialogCancel();
  EXPECT_EQ(h.app().current_command(), nullptr);
  EXPECT_DOUBLE_EQ(InDrawing(3).Intensity, 1.0);
  cmd = Open();
  ASSERT_NE(cmd, nullptr);
  EXPECT_DOUBLE_EQ(cmd->dialog().lights[3].Intensity, 1.0) << "a new run copies the drawing afresh";
  h.DialogCancel();
}

TEST_F(LightTableTest, PositionPicksAskOnePointForAPointLightOnThePositionPage) {
  // A ratio of 0.5 doubles clicked coordinates on their way into the light: a click at (10, 20) is
  // stored as (20, 40) and one at (30, 40) as (60, 80).
  h.doc().page_settings().unit_ratio = 0.5;
  struct Case {
    int row, page, column;
    int points;
  } cases[] = {{3, 2, 1, 1}, {4, 2, 1, 2}, {5, 4, 9, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column + 100 * c.row);
    CLight* cmd = Open();
    ASSERT_NE(cmd, nullptr);
    CLightDlg& d = cmd->dialog();
    CLightGridWnd& grid = *d.grid();
    // Page 4 is shown only after the grid has been switched from its split pages.
    if (c.page == 4) grid.ToggleSplitAll();
    grid.SelectSheet(c.page, 1);
    grid.SetCurrentCell(c.column, c.row);
    grid.PressCellButton(c.page, c.column, c.row);
    h.RunUntilIdle();
    ASSERT_FALSE(d.window_exists()) << c.row;
    // Only the window is closed during the pick; the command itself stays current and receives the
    // clicks.
    ASSERT_EQ(h.app().current_command(), cmd);
    h.ClickAt(10, 20);
    if (c.points == 2) h.ClickAt(30, 40);
    h.RunUntilIdle();
    ASSERT_TRUE(d.window_exists()) << "the editor opens again after the points, row " << c.row;
    const LightRecord& l = d.lights[c.row];
    EXPECT_DOUBLE_EQ(l.X0, 20);
    EXPECT_DOUBLE_EQ(l.Y0, 40);
    if (c.row == 4) {
      EXPECT_DOUBLE_EQ(l.X1, 60);
      EXPECT_DOUBLE_EQ(l.Y1, 80);
    } else {
      EXPECT_DOUBLE_EQ(l.X1, 1.0) << "a point light keeps its direction";
    }
    // The pick is one undo step of the reopened editor.
    ASSERT_TRUE(d.grid()->CanUndo());
    // One undo must take back position and direction together, to the 0 and 1.0 the light started
    // with.
    d.grid()->OnCommand(grid::kCmdUndo);
    EXPECT_DOUBLE_EQ(d.lights[c.row].X0, 0);
    EXPECT_DOUBLE_EQ(d.lights[c.row].X1, 1.0);
    // The redo puts the picked values back, so that the OK below has a change to write.
    d.grid()->OnCommand(grid::kCmdRedo);
    h.doc().SetModifiedFlag(false);
    h.DialogOk();
    EXPECT_DOUBLE_EQ(InDrawing(c.row).X0, 20);
    EXPECT_TRUE(h.doc().IsModified()) << "a pick is a change";
    if (c.page == 4) {
      // Back to the split pages for the next case.
      platform::AppProfile().WriteInt("Light", "Tab", 1);
    }
  }
}

TEST_F(LightTableTest, ACancelledPickReopensWithoutChange) {
  CLight* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  CLightDlg& d = cmd->dialog();
  d.grid()->SelectSheet(2, 1);
  d.grid()->PressCellButton(2, 1, 4);
  h.RunUntilIdle();
  ASSERT_FALSE(d.window_exists());
  // The right button ends the pick before its first point.
  h.ClickAt(5, 5, 2);
  h.RunUntilIdle();
  ASSERT_TRUE(d.window_exists());
  EXPECT_DOUBLE_EQ(d.lights[4].X0, 0);
  // Reopening must not leave an empty step in the undo list.
  EXPECT_FALSE(d.grid()->CanUndo());
  h.DialogCancel();
}

TEST_F(LightTableTest, TheWindowGoesBackOnlyWithAllFourNormalPositionValues) {
  platform::Profile& profile = h.profile();
  const char* keys[4] = {"rcNormalPosition.left", "rcNormalPosition.top", "rcNormalPosition.right",
                         "rcNormalPosition.bottom"};
  const int values[4] = {10, 20, 610, 420};
  // Stored are edges, not sizes: a left of 10 and a right of 610 make the width of 600.
  for (int i = 0; i < 4; ++i) profile.WriteInt("Light", keys[i], values[i]);
  CLight* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  const library::DialogWindowPlace& place = cmd->dialog().window_place;
  EXPECT_TRUE(place.move);
  EXPECT_EQ(place.width, 600);
  EXPECT_EQ(place.y, 20);
  cmd->dialog().window_place.rect = {30, 40, 530, 340};
  h.DialogCancel();
  EXPECT_EQ(profile.GetInt("Light", "rcNormalPosition.right", 0), 530);
  EXPECT_EQ(profile.GetInt("Light", "showCmd", 0), 1);

  // A left edge of 0 reads the same as a missing value, so the whole stored place is ignored
  // although the other three values are there.
  profile.WriteInt("Light", "rcNormalPosition.left", 0);
  cmd = Open();
  ASSERT_NE(cmd, nullptr);
  EXPECT_FALSE(cmd->dialog().window_place.move);
  h.DialogCancel();
}

// The library opened from the table: a file's light into the selected
// rows, and an angle pick in the library that reopens both where they were.
TEST_F(LightTableTest, TheLibraryHandsLightsToTheRowsAndPicksAnAngle) {
  std::random_device random;
  // The random suffix keeps test runs that happen side by side out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("orv_light_table_" + std::to_string(random()));
  std::filesystem::create_directories(folder);
  LightRecord spot{};
  InitLight(&spot);
  spot.Kind = 4;
  spot.Intensity = 3;
  SetFieldText(spot.Name, "spot");
  // The library is saved as a file first, because the dialog below reads its lights from the
  // folder.
  ASSERT_TRUE(SaveLightLibrary(folder, &spot, false));

  CLight* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  CLightDlg& d = cmd->dialog();
  d.PressButton(kShowLibraryCommand);
  CLightLibraryDlg* library = d.library();
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(library->mode, 2);
  library->ResetAndSelect(folder, "spot");
  ASSERT_EQ(library->selected_file, 0);
  // The current cell anchors the selection, which is then stretched to row 7; the library writes
  // into rows 5 to 7 and must leave row 8 alone.
  d.grid()->current()->MoveCurrentCell(1, 5, false, false);
  d.grid()->current()->ExtendSelectionTo(1, 7);
  library->PressButton(kLibraryApply);
  for (int row = 5; row <= 7; ++row) EXPECT_DOUBLE_EQ(d.lights[row].Intensity, 3) << row;
  EXPECT_DOUBLE_EQ(d.lights[8].Intensity, 1);

  library->UserSelect(kLightLibraryTabs, 1);
  library->page2().PressButton(kConeAPick);
  h.RunUntilIdle();
  EXPECT_FALSE(d.window_exists()) << "the editor closed for the points";
  // The editor closes through OK, so the rows filled from the library are already in the drawing
  // while the points are still being asked.
  EXPECT_DOUBLE_EQ(InDrawing(5).Intensity, 3) << "OK wrote the table first";
  // Centre, then one point on each arm: from (1, 0) to (0, 1) is 90 degrees.
  h.ClickAt(0, 0);
  h.ClickAt(1, 0);
  h.ClickAt(0, 1);
  h.RunUntilIdle();
  ASSERT_TRUE(d.window_exists());
  // The library is asked for again because the editor was closed and reopened since the first
  // pointer was taken.
  library = d.library();
  ASSERT_NE(library, nullptr) << "the library opens again with the editor";
  EXPECT_DOUBLE_EQ(library->record.ConeA, 90);
  EXPECT_EQ(library->files.folder(), folder);
  EXPECT_EQ(library->selected_file, 0);

  h.DialogCancel();
  EXPECT_EQ(h.profile().GetInt("Light", "Library", 0), 1);
  std::error_code ec;
  // The overload with an error code does not throw, so a folder that cannot be removed does not
  // fail the test.
  std::filesystem::remove_all(folder, ec);
}

}  // namespace
}  // namespace render::lights
