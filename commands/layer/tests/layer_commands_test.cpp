/*
 * Checks the commands that show, hide and lock layers, and the grid for picking layers by mouse. A
 * command is started by id and fed through the harness with clicks, typed lists and keys; the
 * tests then read the layer states of the drawing. LAYERON inverts the display while it runs, so
 * what HiddenLayers returns during the command is not the final state, which appears once the
 * command has ended. In ClickAt the argument 2 is the right button, which takes back the last pick
 * or, with none left, ends the command.
 */
#include "commands/layer/layer_commands.h"
#include "commands/layer/layer_picker.h"

#include <gtest/gtest.h>

#include "commands/layer/tests/attribute_command_fixture.h"
#include "geometry/attribute_word.h"

namespace commands::layer {
namespace {

// Gives the tests short ways to set up pickable lines and to read which layers are hidden, whether
// a command is running and what it asks for.
class LayerCommandTest : public AttributeCommandTest {
 protected:
  document::COrvaneDoc& doc() { return harness.doc(); }
  // A line on `layer` that a click at (x, 0) picks.
  void LineOn(int layer, double x) {
    // A new line takes the current layer, so this has to be set before AddLine.
    current().layer = static_cast<std::uint16_t>(layer);
    const int index = doc().AddLine(x - 5, 0, x + 5, 0, 0, 0);
    const command::Point2i pixel = command::testing::FakeView::WorldToScreen(x, 0);
    // The fake view finds a line only at pixels entered here, so a click anywhere else misses.
    harness.view().picks[{pixel.x, pixel.y}] = index;
  }
  void Hide(int layer) { doc().ShowLayer(layer, 0, 0); }
  std::vector<int> HiddenLayers() {
    std::vector<int> hidden;
    for (int layer = 1; layer <= 255; ++layer)
      if (doc().IsLayerHidden(layer)) hidden.push_back(layer);
    return hidden;
  }
  bool Running() { return harness.app().current_command() != nullptr; }
  std::string Prompt() {
    const command::InputRequest* request = harness.app().current_request();
    // No command waiting for input gives an empty prompt instead of a null access.
    return request ? request->prompt : std::string();
  }
};

TEST_F(LayerCommandTest, LayerOnEscapeAtOnceChangesNothing) {
  Hide(4);
  ASSERT_TRUE(Start(kLayerOnId));
  EXPECT_EQ(Prompt(), "表示したいレイヤを指示");
  // Only layer 4 was hidden, so the inversion hides the other 254 and shows layer 4.
  EXPECT_EQ(HiddenLayers().size(), 254u);  // the inverted display
  harness.Key(27);
  EXPECT_FALSE(Running());
  EXPECT_EQ(HiddenLayers(), std::vector<int>{4});
  EXPECT_FALSE(doc().IsModified());
}

// The sign alone decides: "5" shows the layer and "-5" hides it, whatever its state was before.
TEST_F(LayerCommandTest, LayerOnTypedListsShowOrHide) {
  const struct {
    bool hidden_before;
    const char* list;
    bool hidden_after;
  } cases[] = {{true, "5", false}, {false, "5", false}, {true, "-5", true}, {false, "-5", true}};
  for (const auto& c : cases) {
    // Clears what the previous case left, so that the count at the end concerns layer 5 alone.
    doc().ShowAllLayers(1, 0);
    if (c.hidden_before) Hide(5);
    ASSERT_TRUE(Start(kLayerOnId));
    harness.Type(c.list);
    EXPECT_TRUE(Running());
    harness.Key(27);
    EXPECT_EQ(doc().IsLayerHidden(5), c.hidden_after) << c.list << " " << c.hidden_before;
    // Checks the other 254 layers as well: they have to come back from the inverted display.
    EXPECT_EQ(HiddenLayers().size(), c.hidden_after ? 1u : 0u) << c.list;
  }
}

// LAYERON inverts the display of its own drawing only: a pick or a typed
// list in another drawing's window, shown as it is, beeps and changes
// nothing there, and the command goes on. LAYEROFF hides the layer picked in
// whichever drawing it is picked.
TEST_F(LayerCommandTest, LayerOnTakesNoPickOrListFromAnotherDrawing) {
  for (const int command : {kLayerOnId, kLayerOffId}) {
    SCOPED_TRACE(command);
    document::COrvaneDoc other;
    other.InitDrawingData(2000);
    command::testing::FakeView other_view(&other);
    const int line = other.AddLine(95, 0, 105, 0, 0, 0);
    // Moves the line to layer 6, apart from layer 7 in the typed list, so each kind of input can
    // be checked separately.
    geometry::SetPrimitiveLayer(6, other.RecordAt(line));
    const command::Point2i pixel = command::testing::FakeView::WorldToScreen(100, 0);
    other_view.picks[{pixel.x, pixel.y}] = line;
    const int beeps = harness.beeps();
    ASSERT_TRUE(Start(command));
    harness.ClickAtIn(other_view, 100, 0);
    // Typed text goes to the active view, so the other window is made active for the list and the
    // first one again before Escape.
    harness.app().SetActiveCommandView(&other_view);
    harness.Type("7");
    harness.app().SetActiveCommandView(&harness.view());
    EXPECT_TRUE(Running());
    harness.Key(27);
    EXPECT_FALSE(Running());
    if (command == kLayerOnId) {
      // One beep for the pick and one for the typed list.
      EXPECT_EQ(harness.beeps(), beeps + 2);
      EXPECT_FALSE(other.IsLayerHidden(6)) << "LAYERON hid a layer of another drawing";
      EXPECT_FALSE(other.IsLayerHidden(7));
      EXPECT_FALSE(other.IsModified());
    } else {
      EXPECT_EQ(harness.beeps(), beeps);
      EXPECT_TRUE(other.IsLayerHidden(6));
      EXPECT_TRUE(other.IsLayerHidden(7));
    }
    // In both cases the command's own drawing ends with its layers shown, so for LAYERON the
    // inversion has been undone.
    EXPECT_TRUE(HiddenLayers().empty());
  }
}

// There is one step of undo, not a history. The first right click hides layer 6 again, the second
// ends the command, and layer 3 stays shown although it was picked too.
TEST_F(LayerCommandTest, LayerOnRightButtonTakesBackOnlyTheLastPick) {
  LineOn(3, 100);
  LineOn(6, 200);
  Hide(3);
  Hide(6);
  ASSERT_TRUE(Start(kLayerOnId));
  harness.ClickAt(100, 0);
  harness.ClickAt(200, 0);
  EXPECT_TRUE(doc().IsModified());
  harness.ClickAt(0, 0, 2);  // takes back layer 6
  EXPECT_TRUE(Running());
  harness.ClickAt(0, 0, 2);  // nothing left: ends
  EXPECT_FALSE(Running());
  EXPECT_FALSE(doc().IsLayerHidden(3));
  EXPECT_TRUE(doc().IsLayerHidden(6));
}

TEST_F(LayerCommandTest, LayerOnEndedFromOutsideRestoresTheDisplay) {
  Hide(9);
  ASSERT_TRUE(Start(kLayerOnId));
  ASSERT_EQ(HiddenLayers().size(), 254u);
  harness.app().settings.bExecCommand = 1;
  // The command ends here without Escape or a right click, so putting the display back must not
  // depend on those inputs.
  ASSERT_TRUE(harness.app().EndAllCommands());
  EXPECT_EQ(HiddenLayers(), std::vector<int>{9});
}

TEST_F(LayerCommandTest, LayerOffPicksTakesBackAndMisses) {
  LineOn(7, 100);
  ASSERT_TRUE(Start(kLayerOffId));
  EXPECT_EQ(Prompt(), "非表示にしたいレイヤを指示");
  harness.ClickAt(100, 0);
  EXPECT_TRUE(doc().IsLayerHidden(7));
  harness.ClickAt(0, 0, 2);
  EXPECT_FALSE(doc().IsLayerHidden(7));
  EXPECT_TRUE(Running());
  // The range gives 10, 11 and 12, and 300 is clamped to 255.
  harness.Type("10-12,300");
  EXPECT_EQ(HiddenLayers(), (std::vector<int>{10, 11, 12, 255}));
  harness.ClickAt(400, 0);  // empty space: a beep, the end
  EXPECT_EQ(harness.beeps(), 1);
  EXPECT_FALSE(Running());
}

// The layer starts locked, so the pick unlocks it and the right click locks it again. With no pick
// left, the next right click ends the command.
TEST_F(LayerCommandTest, LayerLockTogglesThePickedLayer) {
  LineOn(2, 100);
  doc().LockLayer(2, 1, 0);
  ASSERT_TRUE(Start(kLayerLockId));
  EXPECT_EQ(Prompt(), "ロックまたはロック解除するレイヤ");
  harness.ClickAt(100, 0);
  EXPECT_FALSE(doc().IsLayerLocked(2));
  harness.ClickAt(0, 0, 2);
  EXPECT_TRUE(doc().IsLayerLocked(2));
  harness.ClickAt(0, 0, 2);
  EXPECT_FALSE(Running());
}

// Typed text means nothing to the lock toggle: it locks no listed layer and
// the right button still takes back the pick made before it.
TEST_F(LayerCommandTest, LayerLockIgnoresTypedTextAndKeepsItsPick) {
  LineOn(2, 100);
  ASSERT_TRUE(Start(kLayerLockId));
  harness.ClickAt(100, 0);
  ASSERT_TRUE(doc().IsLayerLocked(2));
  harness.Type("5");
  EXPECT_TRUE(Running());
  EXPECT_FALSE(doc().IsLayerLocked(5));
  harness.ClickAt(0, 0, 2);
  EXPECT_FALSE(doc().IsLayerLocked(2));
  EXPECT_TRUE(Running());
}

TEST_F(LayerCommandTest, KeyDialogComesBackUntilEmpty) {
  // The first argument 0 hides the layers, where 1 shows them, so the typed list has something to
  // bring back.
  doc().ShowAllLayers(0, 0);
  ASSERT_TRUE(Start(kLayerOnKeyId));
  auto* dialog = DialogAs<CLayerKeyDlg>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->caption(), "表示するレイヤ");
  dialog->UserSetText(kLayerKeyEdit, "1,3,5-7");
  dialog->UserEnter(kLayerKeyEdit);  // Enter is OK
  Pump();
  for (int layer : {1, 3, 5, 6, 7}) EXPECT_FALSE(doc().IsLayerHidden(layer)) << layer;
  // The list names five layers, 1, 3, 5, 6 and 7, which leaves 255 - 5 = 250 hidden.
  EXPECT_EQ(HiddenLayers().size(), 250u);
  // The dialog comes up again after OK, so its pointer is fetched anew. It offers the last text,
  // and only clearing that text lets OK end the command.
  dialog = DialogAs<CLayerKeyDlg>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Text(kLayerKeyEdit), "1,3,5-7");
  dialog->UserSetText(kLayerKeyEdit, "");
  Ok();
  EXPECT_FALSE(Running());

  ASSERT_TRUE(Start(kLayerOffKeyId));
  EXPECT_EQ(DialogAs<CLayerKeyDlg>()->caption(), "非表示にするレイヤ");
  DialogAs<CLayerKeyDlg>()->UserSetText(kLayerKeyEdit, "1");
  Ok();
  EXPECT_TRUE(doc().IsLayerHidden(1));
  // Cancel ends the repetition as well, and layer 1, hidden by the earlier OK, is not asked about
  // again.
  Cancel();
  EXPECT_FALSE(Running());
}

TEST_F(LayerCommandTest, UnlockRemembersItsChoice) {
  doc().LockLayer(3, 1, 0);
  ASSERT_TRUE(Start(kLayerUnlockId));
  auto* dialog = DialogAs<CLayerUnlockDlg>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->Checked(kUnlockAllChoice));
  // The two choices exclude each other, so checking one clears the other.
  dialog->UserSetChecked(kInvertLocksChoice, true);
  EXPECT_FALSE(dialog->Checked(kUnlockAllChoice));
  Ok();
  EXPECT_FALSE(doc().IsLayerLocked(3));
  // Inverting works on the other layers too: layer 3 loses its lock and layer 4, which had none,
  // gets one. The next start offers the same choice again.
  EXPECT_TRUE(doc().IsLayerLocked(4));
  ASSERT_TRUE(Start(kLayerUnlockId));
  EXPECT_TRUE(DialogAs<CLayerUnlockDlg>()->Checked(kInvertLocksChoice));
  DialogAs<CLayerUnlockDlg>()->UserSetChecked(kUnlockAllChoice, true);
  Ok();
  EXPECT_FALSE(doc().IsLayerLocked(4));
  EXPECT_TRUE(doc().IsModified());
}

// The steps build on each other: one hidden layer becomes 254 by inversion, then none, then 255.
// These display entries leave the drawing unmodified, while locking marks it. No command is left
// running afterwards.
TEST_F(LayerCommandTest, AllLayerEntriesOfTheMenu) {
  Hide(2);
  harness.app().OnMenuCommand(32848);  // invert
  EXPECT_EQ(HiddenLayers().size(), 254u);
  harness.app().OnMenuCommand(32846);
  EXPECT_TRUE(HiddenLayers().empty());
  harness.app().OnMenuCommand(32847);
  EXPECT_EQ(HiddenLayers().size(), 255u);
  EXPECT_FALSE(doc().IsModified());
  harness.app().OnMenuCommand(32851);
  EXPECT_TRUE(doc().IsLayerLocked(1));
  EXPECT_TRUE(doc().IsModified());
  harness.app().OnMenuCommand(33278);
  EXPECT_FALSE(doc().IsLayerLocked(1));
  EXPECT_FALSE(Running());
}

}  // namespace
}  // namespace commands::layer

namespace commands::layer {
namespace {

// A layer sits at row layer / 10 and column layer % 10, in cells of 16 after headers of 30. Layer
// 37 is in row 3, column 7, at left 30 + 7 * 16 = 142 and top 30 + 3 * 16 = 78. Ten columns and 26
// rows plus one closing pixel give 191 by 447.
TEST(LayerPicker, CellsAndHits) {
  using Grid = LayerPickGrid;
  EXPECT_EQ(Grid::kWidth, 191);
  EXPECT_EQ(Grid::kHeight, 447);
  const struct {
    int layer, row, column;
  } cells[] = {{37, 3, 7}, {250, 25, 0}, {255, 25, 5}, {1, 0, 1}};
  for (const auto& c : cells) {
    const ui::Rect r = Grid::CellRect(c.layer);
    EXPECT_EQ(r.left, 30 + c.column * 16) << c.layer;
    EXPECT_EQ(r.top, 30 + c.row * 16) << c.layer;
    EXPECT_EQ(Grid::HitTest(r.left + 8, r.top + 8), c.layer);
  }
  EXPECT_EQ(Grid::HitTest(30 + 5, 30 + 5), 0);  // the place of layer 0
  // Header hits return a base code plus the index, here column 3 and below row 2, so one integer
  // can stand for a cell, a header or the corner.
  EXPECT_EQ(Grid::HitTest(30 + 3 * 16 + 2, 10), kPickColumnHeader + 3);
  EXPECT_EQ(Grid::HitTest(10, 30 + 2 * 16 + 2), kPickRowHeader + 2);
  EXPECT_EQ(Grid::HitTest(10, 10), kPickCorner);
  // Row 25, column 6 would be layer 256, which does not exist, so the hit is 0.
  EXPECT_EQ(Grid::HitTest(30 + 6 * 16 + 1, 30 + 25 * 16 + 1), 0);  // past layer 255
  EXPECT_EQ(Grid::HitTest(500, 10), 0);
}

TEST(LayerPicker, Clicks) {
  command::testing::CommandHarness harness;
  CLayerPickDlg dialog;
  dialog.Open();
  // CellRect accepts header and corner codes as well as layers, so one helper finds the centre of
  // each target.
  const auto center = [](int code) {
    const ui::Rect r = LayerPickGrid::CellRect(code);
    return std::pair<int, int>{r.left + r.width() / 2, r.top + r.height() / 2};
  };
  const auto press = [&](int code, bool right, bool ctrl) {
    const auto [x, y] = center(code);
    EXPECT_EQ(dialog.GridPress(x, y, right, ctrl), code);
  };
  press(kPickRowHeader, false, false);  // row 0: layers 1-9
  for (int layer = 1; layer <= 9; ++layer) EXPECT_EQ(dialog.marks[layer], 1) << layer;
  // Place 0 belongs to the same row but is no layer, so marking the row must leave it alone; layer
  // 10 already starts the next row.
  EXPECT_EQ(dialog.marks[0], 0);
  EXPECT_EQ(dialog.marks[10], 0);
  press(5, true, false);  // a cell toggles with either button
  EXPECT_EQ(dialog.marks[5], 0);
  press(kPickColumnHeader + 3, false, false);
  for (int layer = 3; layer <= 253; layer += 10) EXPECT_EQ(dialog.marks[layer], 1) << layer;
  // Layer 3 was marked by the column and is cleared; layer 5 was cleared by the toggle and is
  // marked. Layer 200 had not been touched and becomes marked.
  press(kPickCorner, false, true);  // Ctrl: every mark inverted
  EXPECT_EQ(dialog.marks[3], 0);
  EXPECT_EQ(dialog.marks[5], 1);
  EXPECT_EQ(dialog.marks[200], 1);
  press(kPickCorner, true, false);  // right: every layer hidden
  for (int layer = 1; layer <= 255; ++layer) EXPECT_EQ(dialog.marks[layer], 0) << layer;
  // The slot past the last layer has to stay 0 after operations on the whole grid.
  EXPECT_EQ(dialog.marks[256], 0);

  const auto [x, y] = center(12);
  dialog.GridMove(x, y);
  // Without a drawing the status shows the number alone. Once a drawing is attached the next move
  // adds the layer's name, and a move off the grid clears the text.
  EXPECT_EQ(dialog.Text(kLayerPickStatus), "12 : ");
  harness.doc().layer_table()[12].set_name("wall");
  dialog.document = &harness.doc();
  dialog.GridMove(x, y);
  EXPECT_EQ(dialog.Text(kLayerPickStatus), "12 : wall");
  dialog.GridMove(500, 500);
  EXPECT_EQ(dialog.Text(kLayerPickStatus), "");
}

}  // namespace
}  // namespace commands::layer
