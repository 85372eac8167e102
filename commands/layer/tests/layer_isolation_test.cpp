/*
 * Drives the layer light and unlock commands through a test harness and checks which layers end up
 * hidden or locked. Both commands take a click or a dragged rectangle, which ClassifyDrag tells
 * apart, and stay active after a successful choice until Escape, a miss or a right button with
 * nothing to take back. The tests place lines at known positions, start a command by its id, feed
 * it mouse and key input, then read the layer flags from the document. In these runs the layer
 * changes leave the document unmodified.
 */
#include "commands/layer/layer_isolation.h"

#include <gtest/gtest.h>

#include <vector>

#include "commands/layer/tests/attribute_command_fixture.h"
#include "geometry/record_walk.h"

namespace commands::layer {
namespace {

TEST(LayerChoiceDrag, ClickOrWindowByPixelsAndModeByCornerOrder) {
  // dx and dy are the pixel distance between the corners, and y1 and y2 their world heights. A
  // distance of 2 on both axes is still a click, and 3 on either axis makes a rectangle. Window
  // mode holds when y1 is not below y2, so equal heights give a window too.
  const struct {
    int dx, dy;
    double y1, y2;
    bool click, window_mode;
  } cases[] = {
      {2, 2, 0, 0, true, true},    {-2, 2, 0, 0, true, true},  {3, 0, 10, 0, false, true},
      {0, -3, 0, 10, false, false}, {3, 3, 5, 5, false, true},
  };
  for (const auto& c : cases) {
    command::InputRequest answer;
    answer.cursor = {100, 100};
    answer.prev_cursor = {100 + c.dx, 100 + c.dy};
    answer.world = {0, c.y1, 0};
    answer.prev_world = {50, c.y2, 0};
    const LayerChoice choice = ClassifyDrag(answer, nullptr);
    EXPECT_EQ(choice.click, c.click) << c.dx << "," << c.dy;
    EXPECT_EQ(choice.window_mode, c.window_mode) << c.y1 << " " << c.y2;
  }
}

class LayerIsolationTest : public AttributeCommandTest {
 protected:
  document::COrvaneDoc& doc() { return harness.doc(); }
  // A line on `layer` from x - 5 to x + 5 at y 0, which a click at (x, 0)
  // picks.
  int LineOn(int layer, double x) {
    current().layer = static_cast<std::uint16_t>(layer);
    const int index = doc().AddLine(x - 5, 0, x + 5, 0, 0, 0);
    // The fake view looks up picks by pixel, so the line is entered under the pixel of its middle;
    // its other points are not registered here.
    const command::Point2i pixel = command::testing::FakeView::WorldToScreen(x, 0);
    harness.view().picks[{pixel.x, pixel.y}] = index;
    return index;
  }
  // Takes the document's test as a member pointer, so that hidden and locked layers are gathered
  // by the same walk over 1 to 255, in ascending order.
  std::vector<int> Layers(bool (document::COrvaneDoc::*test)(int) const) {
    std::vector<int> found;
    for (int layer = 1; layer <= 255; ++layer)
      if ((doc().*test)(layer)) found.push_back(layer);
    return found;
  }
  std::vector<int> Hidden() { return Layers(&document::COrvaneDoc::IsLayerHidden); }
  std::vector<int> Locked() { return Layers(&document::COrvaneDoc::IsLayerLocked); }
  std::vector<int> ShownLayers() {
    std::vector<int> shown;
    for (int layer = 1; layer <= 255; ++layer)
      if (!doc().IsLayerHidden(layer)) shown.push_back(layer);
    return shown;
  }
  // The layers of the selected primitives, in array order, and whether
  // they stand last in the array.
  std::vector<int> SelectedLayersAtEnd(bool* at_end) {
    std::vector<int> layers;
    // Once a selected primitive has been met, one unselected live primitive after it turns at_end
    // false. With nothing selected at_end stays true, so callers must check the returned layers as
    // well.
    bool seen_selected = false;
    *at_end = true;
    for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc().records(), doc().used_count())) {
      const auto& r = doc().records()[p.index];
      if (r.flag() & geometry::kFlagSelected) {
        layers.push_back(r.layer());
        seen_selected = true;
      } else if (seen_selected) {
        *at_end = false;
      }
    }
    return layers;
  }
  void Select(int index) {
    // The flag is set directly on the primitive, so the selection is counted afresh before a test
    // relies on selected_count.
    doc().SetPrimitiveFlags(index, geometry::kFlagSelected, 1);
    doc().CountSelected();
  }
  bool Running() { return harness.app().current_command() != nullptr; }
  CLayerUnLockLayer* Unlocker() {
    return dynamic_cast<CLayerUnLockLayer*>(harness.app().current_command());
  }
  // The lines span x 95 to 105 on layer 2, 195 to 205 on layer 4 and 295 to 305 on layer 6. The
  // rectangles in the tests are chosen against these ends.
  void Lines() {
    LineOn(2, 100);
    LineOn(4, 200);
    LineOn(6, 300);
  }
};

TEST_F(LayerIsolationTest, LayerLightClickShowsTheLayerAloneAndRightButtonTakesItBack) {
  Lines();
  // Layer 9 is hidden beforehand so that taking the choice back can be told from showing
  // everything: the hidden list must return to 9, not to empty.
  doc().ShowLayer(9, 0, 0);
  doc().LockLayer(4, 1, 0);
  ASSERT_TRUE(Start(kLayerLightId));
  EXPECT_EQ(harness.app().current_request()->prompt, "表示したいレイヤを指示");
  harness.Drag(200, 0, 202, 2);  // 2 pixels apart: a click, on a locked layer
  EXPECT_TRUE(Running());
  EXPECT_EQ(ShownLayers(), std::vector<int>{4});
  harness.ClickAt(0, 0, 2);
  EXPECT_TRUE(Running());
  EXPECT_EQ(Hidden(), std::vector<int>{9});
  harness.ClickAt(0, 0, 2);
  EXPECT_FALSE(Running());
  EXPECT_EQ(Hidden(), std::vector<int>{9});
  EXPECT_FALSE(doc().IsModified());
}

TEST_F(LayerIsolationTest, LayerLightWindowOrCrossingByCornerOrder) {
  const struct {
    double x1, y1, x2, y2;
    std::vector<int> shown;
  } cases[] = {
      {90, 10, 198, -10, {2}},          // downwards: wholly inside only
      {90, -10, 198, 10, {2, 4}},       // upwards: crossing counts
      {310, 10, 90, -10, {2, 4, 6}},    // corners in any x order
      {96, 10, 198, -10, {}},           // nothing wholly inside: ends
  };
  Lines();
  for (const auto& c : cases) {
    // An earlier case leaves its choice in force after Escape, so each case starts from all layers
    // shown.
    doc().ShowAllLayers(1, 0);
    ASSERT_TRUE(Start(kLayerLightId));
    harness.Drag(c.x1, c.y1, c.x2, c.y2);
    if (c.shown.empty()) {
      EXPECT_FALSE(Running());
      EXPECT_TRUE(Hidden().empty());
      continue;
    }
    EXPECT_EQ(ShownLayers(), c.shown) << c.x1 << "," << c.y1;
    harness.Key(27);
    EXPECT_FALSE(Running());
    EXPECT_EQ(ShownLayers(), c.shown) << "Escape keeps the choice";
  }
}

TEST_F(LayerIsolationTest, LayerLightMissedClickEndsWithoutBeep) {
  Lines();
  ASSERT_TRUE(Start(kLayerLightId));
  harness.Drag(500, 500, 501, 501);
  EXPECT_FALSE(Running());
  EXPECT_EQ(harness.beeps(), 0);
  EXPECT_TRUE(Hidden().empty());
}

TEST_F(LayerIsolationTest, BothCommandsKeepTheSelectionAtTheEnd) {
  for (int id : {kLayerLightId, kUnlockLayerId}) {
    // Both rounds share one document, so selection, visibility and locks are reset before the
    // second command. The lines of the first round stay.
    doc().SelectAll(0, 0, 1);
    doc().ShowAllLayers(1, 0);
    doc().LockAllLayers(0, 0);
    Lines();
    const int selected = LineOn(8, 400);
    Select(selected);
    // Without this line the selected one would stand last anyway, and at_end would prove nothing
    // about the command.
    LineOn(2, 500);  // behind the selection
    ASSERT_TRUE(Start(id));
    harness.Drag(90, -10, 198, 10);
    bool at_end = false;
    EXPECT_EQ(SelectedLayersAtEnd(&at_end), std::vector<int>{8}) << id;
    EXPECT_TRUE(at_end) << id;
    EXPECT_EQ(doc().selected_count(), 1) << id;
    harness.Key(27);
    EXPECT_FALSE(doc().IsModified()) << id;
  }
}

TEST_F(LayerIsolationTest, UnlockLayerEndedAtOnce) {
  // Escape leaves every shown layer unlocked; the right button restores
  // every lock. A hidden layer keeps its lock throughout.
  for (int button : {0, 2}) {
    // Clears the locks left by the previous round. Layers 3 and 5 are then locked and shown, layer
    // 9 locked and hidden, so starting the command opens 3 and 5 and leaves 9.
    doc().LockAllLayers(0, 0);
    doc().ShowAllLayers(1, 0);
    doc().LockLayer(3, 1, 0);
    doc().LockLayer(5, 1, 0);
    doc().LockLayer(9, 1, 0);
    doc().ShowLayer(9, 0, 0);
    ASSERT_TRUE(Start(kUnlockLayerId));
    EXPECT_EQ(harness.app().current_request()->prompt,
              "ロック解除するレイヤを指示（それ以外のレイヤはロックされます）");
    ASSERT_TRUE(Unlocker());
    EXPECT_EQ(Unlocker()->state(), -1);
    EXPECT_EQ(Locked(), std::vector<int>{9});
    if (button == 0) harness.Key(27);
    else harness.ClickAt(0, 0, 2);
    EXPECT_FALSE(Running());
    EXPECT_EQ(Locked(), button == 0 ? std::vector<int>{9} : std::vector<int>({3, 5, 9}));
    EXPECT_FALSE(doc().IsModified());
  }
}

TEST_F(LayerIsolationTest, UnlockLayerStatesThroughChoicesAndTakeBacks) {
  Lines();
  doc().LockLayer(6, 1, 0);
  ASSERT_TRUE(Start(kUnlockLayerId));
  harness.ClickAt(200, 0);  // layer 4
  ASSERT_TRUE(Unlocker());
  EXPECT_EQ(Unlocker()->state(), 2);
  // A choice locks every other layer, used or not: 255 - 1 = 254.
  EXPECT_EQ(Locked().size(), 254u);
  EXPECT_FALSE(doc().IsLayerLocked(4));
  harness.ClickAt(0, 0, 2);  // the choice taken back: shown layers unlocked
  EXPECT_EQ(Unlocker()->state(), 1);
  // Layer 6 is open too, although it was locked before the start: this take-back returns to the
  // state the command set up on starting, not to the user's locks.
  EXPECT_EQ(Locked(), std::vector<int>{});
  harness.Drag(90, -10, 198, 10);  // crossing: layers 2 and 4
  EXPECT_EQ(Unlocker()->state(), 2);
  EXPECT_EQ(Locked().size(), 253u);
  EXPECT_FALSE(doc().IsLayerLocked(2));
  EXPECT_FALSE(doc().IsLayerLocked(4));
  EXPECT_EQ(doc().selected_count(), 0);  // the window's selection is cleared
  // Layers 2 and 4 are the open ones at this point. The window encloses the line on 2 and only
  // crosses the one on 4, so 4 becomes locked and 253 rises to 254.
  harness.Drag(90, 10, 198, -10);  // window among unlocked: layer 2 only
  EXPECT_EQ(Locked().size(), 254u);
  EXPECT_FALSE(doc().IsLayerLocked(2));
  harness.ClickAt(0, 0, 2);  // back to the locks before the last choice
  EXPECT_EQ(Unlocker()->state(), 1);
  EXPECT_EQ(Locked().size(), 253u);
  harness.ClickAt(0, 0, 2);  // state 1: ends, the locks stay
  EXPECT_FALSE(Running());
  EXPECT_EQ(Locked().size(), 253u);
  EXPECT_FALSE(doc().IsLayerLocked(4));
}

TEST_F(LayerIsolationTest, UnlockLayerMissBeforeAnyChoiceRestoresTheStartingLocks) {
  Lines();
  doc().LockLayer(6, 1, 0);
  ASSERT_TRUE(Start(kUnlockLayerId));
  harness.Drag(600, 600, 700, 500);  // an empty window
  EXPECT_FALSE(Running());
  // Unlike the layer light command, which ends silently on a miss, this one beeps once. The lock
  // on layer 6, opened at the start, comes back.
  EXPECT_EQ(harness.beeps(), 1);
  EXPECT_EQ(Locked(), std::vector<int>{6});
}

}  // namespace
}  // namespace commands::layer
