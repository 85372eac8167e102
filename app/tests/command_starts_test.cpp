#include "app/command_starts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/command_dispatch.h"
#include "app/orvane_app.h"
#include "command/testing/command_harness.h"

namespace {

MenuContext Drawing(int use_3d = 1, int mode_3d = 0) {
  MenuContext c;
  c.has_drawing = c.has_drawing_view = true;
  c.use_3d = use_3d;
  c.mode_3d = mode_3d;
  return c;
}

TEST(CommandStartsTest, GreyingRules) {
  MenuContext none;
  MenuContext tracing = Drawing();
  tracing.ray_tracing = true;
  MenuContext elevation = Drawing();
  elevation.projection = 2;
  MenuContext pasteable = Drawing();
  pasteable.paste_available = true;
  MenuContext pasteable_tracing = pasteable;
  pasteable_tracing.ray_tracing = true;
  MenuContext with_shadow = Drawing();
  with_shadow.shadow_available = true;
  struct Case {
    int id;
    MenuContext context;
    std::optional<bool> enabled;
  } cases[] = {
      {32785, none, false},             // 2D item without a drawing
      {32785, Drawing(1, 0), true},     // switching, 3D editing off
      {32785, Drawing(1, 1), false},    // switching, 3D editing on
      {32785, Drawing(2, 1), true},     // 2D and 3D at once
      {32785, Drawing(3, 0), false},    // 3D only
      {33088, Drawing(0, 0), false},    // 3D item without 3D functions
      {33088, Drawing(1, 0), false},
      {33088, Drawing(1, 1), true},
      {33088, Drawing(3, 0), true},
      {33263, Drawing(1, 1), true},     // an id with only a rule
      {57602, none, false},
      {32813, Drawing(), true},         // drawing rule
      {32813, tracing, false},
      {57634, none, true},              // always on
      {32771, Drawing(), true},         // object select: plan view
      {32771, elevation, false},
      {32771, none, false},
      {57637, Drawing(), false},        // paste: nothing on the clipboard
      {57637, pasteable, true},
      {57637, pasteable_tracing, false},  // not while ray traced
      {32975, Drawing(), false},        // shadow without the library
      {32975, with_shadow, true},
      {32879, none, std::nullopt},      // no rule
      {12345, none, std::nullopt},      // not in the table
  };
  for (const Case& c : cases) EXPECT_EQ(MenuItemEnabled(c.id, c.context), c.enabled) << c.id;
}

TEST(CommandStartsTest, TableRowsReadAsTheMenuStartsThem) {
  const CommandStart* hemisphere = FindCommandStart(33092);
  ASSERT_NE(hemisphere, nullptr);
  EXPECT_EQ(std::string(hemisphere->keyword), "SPHERE");
  EXPECT_EQ(hemisphere->mode, 1);
  EXPECT_EQ(hemisphere->recorded_id, 33091);
  EXPECT_EQ(FindCommandStart(32775)->kind, 'T');
  EXPECT_EQ(FindCommandStart(57637)->rule, MenuRule::kPaste);
  EXPECT_EQ(FindCommandStart(32784 + 1)->keyword, std::string("LINE"));
  EXPECT_EQ(FindCommandStart(1), nullptr);
  EXPECT_EQ(FindCommandStart(99999), nullptr);
}

class ModeRecorder : public command::CCommand {
 public:
  int starts = 0, mode = -1;
  int Start(command::CommandView*, document::COrvaneDoc*, int start_mode) override {
    ++starts;
    mode = start_mode;
    return 1;
  }
};

int SlotOf(std::string_view keyword) {
  for (int slot = 0; slot < kCommandSlots; ++slot)
    if (CommandSlotKeyword(slot) == keyword) return slot;
  return -1;
}

TEST(CommandStartsTest, MenuStartsCheckTheirKindAndUseModeAndRecordedId) {
  command::testing::CommandHarness h;
  auto* line = h.Put<ModeRecorder>(SlotOf("LINE"));
  auto* tedit = h.Put<ModeRecorder>(SlotOf("TEDIT"));

  // Line drawing is the idle state while IdleSel is 0: the item beeps.
  h.app().settings.IdleSel = 0;
  EXPECT_FALSE(h.app().OnMenuCommand(32785));
  EXPECT_EQ(line->starts, 0);
  EXPECT_FALSE(h.user().beeps.empty());
  h.app().settings.IdleSel = 1;
  EXPECT_TRUE(h.app().OnMenuCommand(32785));
  EXPECT_EQ(line->starts, 1);
  line->End();

  // A variant item starts its command in its mode under the first item's id.
  EXPECT_TRUE(h.app().OnMenuCommand(33279));
  EXPECT_EQ(tedit->mode, 1);
  EXPECT_EQ(h.app().current_command_id(), 32810);
  tedit->End();

  // Without a drawing the ordinary items beep and start nothing.
  const std::size_t beeps = h.user().beeps.size();
  h.app().SetActiveCommandView(nullptr);
  EXPECT_FALSE(h.app().OnMenuCommand(33279));
  EXPECT_EQ(tedit->starts, 1);
  EXPECT_EQ(h.user().beeps.size(), beeps + 1);
  h.app().SetActiveCommandView(&h.view());

  // A plan view refuses the items that need another projection.
  EXPECT_FALSE(h.app().OnMenuCommand(33074));
  EXPECT_EQ(h.user().beeps.size(), beeps + 2);

  // A missing object is reported under the item's own name.
  h.user().messages.clear();
  EXPECT_FALSE(h.app().OnMenuCommand(33288));
  ASSERT_FALSE(h.user().messages.empty());
  EXPECT_EQ(h.user().messages.back().text, "EARC(ELLIPSE) Command Error !!");
  EXPECT_FALSE(h.app().OnMenuCommand(33287));
  EXPECT_EQ(h.user().messages.back().text, "ELLIPSE Command Error !!");
}

TEST(CommandStartsTest, BreakItemsStartTheirModeOrReportAMissingObject) {
  command::testing::CommandHarness h;
  for (int id : {32822, 32823}) {
    h.user().messages.clear();
    EXPECT_FALSE(h.app().OnMenuCommand(id));
    ASSERT_FALSE(h.user().messages.empty());
    EXPECT_EQ(h.user().messages.back().text, "BREAK Command Error !!");
  }
  auto* recorder = h.Put<ModeRecorder>(SlotOf("BREAK"));
  EXPECT_TRUE(h.app().OnMenuCommand(32823));
  EXPECT_EQ(recorder->mode, 1);
  recorder->End();
  EXPECT_TRUE(h.app().OnMenuCommand(32822));
  EXPECT_EQ(recorder->mode, 0);
  recorder->End();
}

}  // namespace

// The layer menu's all-layer entries act without a command: showing and
// hiding leave the drawing unmodified, the lock entries mark it modified
// and beep without a drawing view.
TEST(CommandStartsTest, AllLayerItemsActOnTheActiveDrawing) {
  command::testing::CommandHarness h;
  document::COrvaneDoc& doc = h.doc();
  doc.InitDrawingData(100);
  doc.LockLayer(3, 1, 0);
  doc.SetModifiedFlag(false);
  struct Case {
    int id;
    bool layer1_hidden, layer3_hidden, layer1_locked, layer3_locked, modified;
  } cases[] = {
      {32847, true, true, false, true, false},    // hide all
      {32846, false, false, false, true, false},  // show all
      {32848, true, true, false, true, false},    // invert shown
      {32851, true, true, true, false, true},     // invert locks
      {33278, true, true, false, false, true},    // unlock all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_TRUE(h.app().OnCommandMessage(c.id));
    EXPECT_EQ(doc.IsLayerHidden(1), c.layer1_hidden);
    EXPECT_EQ(doc.IsLayerHidden(3), c.layer3_hidden);
    EXPECT_EQ(doc.IsLayerLocked(1), c.layer1_locked);
    EXPECT_EQ(doc.IsLayerLocked(3), c.layer3_locked);
    EXPECT_EQ(doc.IsModified(), c.modified);
  }
  h.app().SetActiveCommandView(nullptr);
  const std::size_t beeps = h.user().beeps.size();
  EXPECT_TRUE(h.app().OnCommandMessage(32851));
  EXPECT_EQ(h.user().beeps.size(), beeps + 1);
}

// Invert selection flips every live primitive, locked layers included,
// but only while a selection is being made.
TEST(CommandStartsTest, InvertSelectionNeedsASelectionInProgress) {
  command::testing::CommandHarness h;
  document::COrvaneDoc& doc = h.doc();
  doc.InitDrawingData(100);
  doc.AddLine(0, 0, 10, 0, 0, 0);
  const int locked = doc.AddLine(0, 5, 10, 5, 0, 0);
  doc.LockLayer(doc.records()[locked].layer(), 1, 0);
  h.app().settings.IdleSel = 0;
  const std::size_t beeps = h.user().beeps.size();
  EXPECT_TRUE(h.app().OnCommandMessage(32878));
  EXPECT_EQ(h.user().beeps.size(), beeps + 1);
  EXPECT_EQ(doc.selected_count(), 0);
  h.app().settings.IdleSel = 1;
  EXPECT_TRUE(h.app().OnCommandMessage(32878));
  EXPECT_EQ(doc.selected_count(), 2);
  EXPECT_TRUE(h.app().OnCommandMessage(32878));
  EXPECT_EQ(doc.selected_count(), 0);
}
