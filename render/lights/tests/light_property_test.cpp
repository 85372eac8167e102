/*
 * Runs the LIGHTPROPERTY and LIGHTSET commands through a command harness and checks the drawing,
 * its light table, the undo steps and the prompts afterwards. Light objects hold only a number;
 * the light itself sits in the drawing's table, which the dialogs copy when they are shown and
 * write back on OK. The tests therefore look at both places: at the records for the numbers and at
 * the table for the values. Work is queued, so the tests run the harness until idle after a
 * command, button or click before they look at the result.
 */
#include "render/lights/light_property.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/command_dispatch.h"
#include "command/testing/command_harness.h"
#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "render/lights/light_set.h"

namespace render::lights {
namespace {

using command::testing::CommandHarness;

// Commands are registered by slot index while the tests know them by keyword, so the slot is
// searched; -1 means that no slot has the keyword.
int SlotOf(std::string_view keyword) {
  for (int slot = 0; slot < kCommandSlots; ++slot)
    if (CommandSlotKeyword(slot) == keyword) return slot;
  return -1;
}

constexpr int kHiddenLayer = 3, kLockedLayer = 4;

// A drawing with numbered light objects, a hidden and a locked layer.
class LightCommandTest : public ::testing::Test {
 protected:
  // Makes the harness's profile the application's, so that a test can seed and read settings
  // through h.profile(), then registers both commands and fills the table.
  LightCommandTest() {
    platform::SetAppProfile(&h.profile());
    h.Put<CLightProperty>(SlotOf("LIGHTPROPERTY"));
    h.Put<CLightSet>(SlotOf("LIGHTSET"));
    document::RenderTables& t = h.doc().reference_expansion().tables;
    t.Reset();
    // Light numbers start at 1. The table holds raw bytes, so a record is copied out, changed and
    // copied back. Odd numbers become kind 2 and even ones kind 4: light 5 gets 2 and light 12
    // gets 4.
    for (int n = 1; n <= 200; ++n) {
      LightRecord l = RecordFromBytes<LightRecord>(t.light(n));
      l.Kind = n % 2 ? 2 : 4;
      RecordToBytes(l, t.light(n));
    }
    document::AttributeEntry* layers = h.doc().layer_table();
    // The flag is added with OR, which leaves the other flag bits of the layer as they are.
    layers[kHiddenLayer].bytes[document::layer_entry::kFlags] |= document::layer_entry::kHidden;
    layers[kLockedLayer].bytes[document::layer_entry::kFlags] |= document::layer_entry::kLocked;
  }
  // The profile belongs to h, which is destroyed after this body has run, so the global pointer is
  // taken back first and does not dangle.
  ~LightCommandTest() override { platform::SetAppProfile(nullptr); }

  // The number is stored in 16 bits and is not checked against the table, which lets tests place
  // 0, 300 or 40000. The returned index is good only while the records stay in place; an OK of
  // LIGHTPROPERTY moves the objects it handles.
  int AddLight(int number, int layer = 0) {
    const int index = h.doc().AddLight(0, 0, 0, 1, 1, -1, static_cast<std::uint16_t>(number));
    h.doc().RecordAt(index)->set_attr(static_cast<std::uint16_t>(layer));
    return index;
  }
  // The recount after the flag brings selected_count() into line with the records before a command
  // asks for the selection.
  void Select(int index) {
    h.doc().SetPrimitiveFlags(index, geometry::kFlagSelected, 1);
    h.doc().CountSelected();
  }
  // The light numbers of the live light objects, in array order.
  std::vector<int> Numbers() {
    std::vector<int> numbers;
    const geometry::PrimitiveRecord* r = static_cast<const document::COrvaneDoc&>(h.doc()).records();
    // The walk goes from object to object, because a light takes several records and only the
    // first holds the type (50 for a light) and, at byte 20, the number.
    for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(r, h.doc().used_count()))
      if (r[p.index].type() == 50) numbers.push_back(r[p.index].Get<std::uint16_t>(20));
    return numbers;
  }
  // Reads the drawing's own table, not the copy that the dialog edits, so it shows what OK has
  // written.
  LightRecord InDrawing(int n) {
    return RecordFromBytes<LightRecord>(h.doc().reference_expansion().tables.light(n));
  }
  // Gives null when the menu command is refused or when another command is current once the queue
  // is empty. The caller selects its lights first, since the command looks at the selection as it
  // starts.
  CLightProperty* Open() {
    if (!h.app().OnMenuCommand(CLightProperty::kCommandId)) return nullptr;
    h.RunUntilIdle();
    return dynamic_cast<CLightProperty*>(h.app().current_command());
  }

  CommandHarness h;
};

TEST_F(LightCommandTest, TheSelectionChoosesTheLight) {
  // 7 is neither the first nor the last of the four, so the expected result comes from the highest
  // number and not from the order of placing.
  for (int n : {5, 3, 7, 2}) Select(AddLight(n));
  CLightProperty* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(h.app().CurrentOptionDialog(), &cmd->dialog());
  EXPECT_EQ(cmd->dialog().currentLight, 7);
  EXPECT_EQ(cmd->dialog().caption(), "ライトのプロパティ");
  EXPECT_EQ(cmd->dialog().page1().Text(kLightNumber), "7");
  h.DialogCancel();

  // 5, 3: light 5. Numbers that are no table light (0, 300) and lights on
  // hidden layers are passed over.
  h.doc().SelectAll(0, 0, 1);
  Select(AddLight(300));
  Select(AddLight(0));
  Select(AddLight(9, kHiddenLayer));
  // Three lights are selected here, yet none of them can be used, so the search reports failure
  // just as it does without a light.
  EXPECT_TRUE(cmd->FindSelectedLight(h.doc()) == false);
  Select(AddLight(5));
  Select(AddLight(3));
  ASSERT_TRUE(cmd->FindSelectedLight(h.doc()));
  EXPECT_EQ(cmd->dialog().currentLight, 5);
}

TEST_F(LightCommandTest, ASelectionWithoutLightsIsRefused) {
  // A line counts as a selection but holds no light. The command stays current after its message
  // and waits for a better selection; only the dialog is missing.
  Select(h.doc().AddLine(0, 0, 10, 0, 0, 0));
  CLightProperty* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(h.last_message(), "選択範囲にライトオブジェクトが含まれていません");
  EXPECT_FALSE(cmd->dialog().window_exists());
  // A finished selection without lights: the message again, the selection
  // cleared and asked for again.
  cmd->OnSelectionDone(1, &h.view());
  h.RunUntilIdle();
  EXPECT_EQ(h.doc().selected_count(), 0);
  EXPECT_FALSE(cmd->dialog().window_exists());
}

TEST_F(LightCommandTest, OkGivesTheNumberInOneUndoStepAndWritesTheTable) {
  // Four roles: a and b are selected and visible, one light is selected on a hidden layer, and
  // light 9 is not selected at all.
  const int a = AddLight(5), b = AddLight(6), hidden = AddLight(8, kHiddenLayer), other = AddLight(9);
  for (int i : {a, b, hidden}) Select(i);
  CLightProperty* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  CLightPropertyDlg& d = cmd->dialog();
  // 8 would be the highest selected number, but its layer is hidden, so the choice falls on 6.
  ASSERT_EQ(d.currentLight, 6);
  // Items count from 0 and lights from 1, so item 11 is light 12.
  d.ChooseItem(11);  // light 12, a spot
  EXPECT_EQ(d.currentLight, 12);
  d.page1().UserSelect(kLightKind, 1);  // parallel
  EXPECT_EQ(d.lights[12].Kind, 1);
  // Cleared after the edits, so that the flag seen below can only come from OK.
  h.doc().SetModifiedFlag(false);
  const int steps = h.undo_steps();
  d.PressButton(1);
  h.RunUntilIdle();
  EXPECT_FALSE(d.window_exists());
  // The array starts as 5, 6, 8, 9. Light 9 is untouched and ends up in front; the three selected
  // objects follow in their old order, the first two now with 12 and the hidden one still with 8.
  EXPECT_EQ(Numbers(), (std::vector<int>{9, 12, 12, 8}))
      << "the visible selected lights (moved behind) take 12; hidden and unselected keep theirs";
  (void)other;
  EXPECT_EQ(InDrawing(12).Kind, 1);
  EXPECT_TRUE(h.doc().IsModified());
  // Two objects changed their number, yet one undo must bring both back.
  EXPECT_EQ(h.undo_steps(), steps + 1);
  EXPECT_EQ(h.doc().selected_count(), 0) << "selection cleared, a new one asked";

  h.doc().OnEditUndo();
  std::vector<int> back = Numbers();
  // Sorted because only the numbers matter here, not where undo leaves the objects in the array.
  std::sort(back.begin(), back.end());
  EXPECT_EQ(back, (std::vector<int>{5, 6, 8, 9}));
  EXPECT_EQ(InDrawing(12).Kind, 1) << "the table is no undo step";
}

TEST_F(LightCommandTest, KindZeroIsRefusedAndKeepSelEnds) {
  Select(AddLight(4));
  // With KeepSel set, a finished or cancelled dialog ends the command and leaves the selection
  // alone; without it the command clears the selection and asks for a new one.
  h.app().settings.KeepSel = 1;
  CLightProperty* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  CLightPropertyDlg& d = cmd->dialog();
  // Light 4 starts as kind 4, so kind 0 has to be chosen by hand to reach the refusal. The refusal
  // keeps the window open, and the same dialog can be confirmed after a kind is chosen.
  d.page1().UserSelect(kLightKind, 0);
  d.PressButton(1);
  h.RunUntilIdle();
  EXPECT_EQ(h.last_message(), "ライトの種類を選択してください");
  EXPECT_TRUE(d.window_exists());
  d.page1().UserSelect(kLightKind, 2);
  d.PressButton(1);
  h.RunUntilIdle();
  EXPECT_EQ(h.app().current_command(), nullptr);
  EXPECT_EQ(h.doc().selected_count(), 1) << "KeepSel keeps the selection";

  // The selection kept by the first run is enough to open the command again, and Cancel follows
  // the same KeepSel rule as OK.
  cmd = Open();
  ASSERT_NE(cmd, nullptr);
  h.DialogCancel();
  EXPECT_EQ(h.app().current_command(), nullptr);
  EXPECT_EQ(h.doc().selected_count(), 1);
}

TEST_F(LightCommandTest, CancelledEditsAreNotWrittenByALaterOk) {
  const int a = AddLight(4);
  Select(a);
  CLightProperty* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  // The edit reaches the dialog's copy at once, before any OK.
  cmd->dialog().page1().UserSetText(kLightIntensity, "9");
  EXPECT_EQ(cmd->dialog().lights[4].Intensity, 9);
  h.DialogCancel();
  // Cancel leaves the command running with the same dialog object. A copy that was not renewed at
  // the next showing would still hold the 9, and the OK below would write it.
  Select(a);
  cmd->OnSelectionDone(1, &h.view());
  h.RunUntilIdle();
  ASSERT_TRUE(cmd->dialog().window_exists());
  EXPECT_EQ(cmd->dialog().lights[4].Intensity, 1) << "the drawing's table taken afresh";
  h.DialogOk();
  EXPECT_EQ(InDrawing(4).Intensity, 1);
}

TEST_F(LightCommandTest, AnglePickOfThreePoints) {
  Select(AddLight(4));
  CLightProperty* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  CLightPropertyDlg& d = cmd->dialog();
  // The cone angles are on the second page; its tab index must survive the closing and reopening
  // around a pick.
  d.UserSelect(kLightTabs, 1);
  struct Case {
    double x1, y1, x2, y2;
    int pick;
  } cases[] = {{1, 0, 0, 1, kConeAPick}, {0, 1, 1, 0, kConeBPick}};
  // The points are the centre and one point on each arm. From (1, 0) to (0, 1) is 90 degrees; from
  // (0, 1) to (1, 0) is 270, which becomes 360 - 270 = 90.
  for (const Case& c : cases) {
    d.page2().PressButton(c.pick);
    h.RunUntilIdle();
    // The window has to be gone while points are picked, so that the clicks reach the drawing.
    ASSERT_FALSE(d.window_exists());
    EXPECT_EQ(h.last_prompt(), "角度の中心を指示");
    h.ClickAt(0, 0);
    h.ClickAt(c.x1, c.y1);
    h.ClickAt(c.x2, c.y2);
    h.RunUntilIdle();
    ASSERT_TRUE(d.window_exists()) << "the dialog opens again";
    EXPECT_EQ(d.current_tab(), 1);
    EXPECT_EQ(d.currentLight, 4);
    EXPECT_FALSE(d.PickPending());
  }
  // Checked after both rounds, so the first angle must also have outlived the closing and
  // reopening of the second pick.
  EXPECT_DOUBLE_EQ(d.lights[4].ConeA, 90);
  EXPECT_DOUBLE_EQ(d.lights[4].ConeB, 90) << "270 folded to 90";
  EXPECT_EQ(d.page2().Text(kConeA), "90");
  h.DialogCancel();
}

TEST_F(LightCommandTest, NumbersOutsideTheTableAreLeftAloneByTheRedraw) {
  // 40000 fits the 16-bit field but lies far above the 200 lights of the table, so there is no
  // entry to look up for it. It is placed first and left unselected, which keeps its index valid
  // after OK.
  const int far = AddLight(40000);
  Select(AddLight(3));
  CLightProperty* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  h.DialogOk();
  EXPECT_EQ(h.doc().RecordAt(far)->Get<std::uint16_t>(20), 40000);
}

// ----- LIGHTSET

class LightSetTest : public LightCommandTest {
 protected:
  // The counterpart of Open for LIGHTSET, which places new lights and needs no selection
  // beforehand.
  CLightSet* OpenSet() {
    if (!h.app().OnMenuCommand(CLightSet::kCommandId)) return nullptr;
    h.RunUntilIdle();
    return dynamic_cast<CLightSet*>(h.app().current_command());
  }
  int CountLights() { return static_cast<int>(Numbers().size()); }
};

TEST_F(LightSetTest, APointLightIsPlacedByOneClick) {
  CLightSet* cmd = OpenSet();
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(cmd->dialog().caption(), "ライトの設定");
  cmd->dialog().ChooseItem(2);  // light 3, a point light
  cmd->dialog().page2().UserSetText(kConeA, "30");
  h.doc().SetModifiedFlag(false);
  cmd->dialog().PressButton(1);
  h.RunUntilIdle();
  EXPECT_TRUE(h.doc().IsModified()) << "a changed table marks the drawing modified";
  // The table is written when the dialog is confirmed, before any light has been placed.
  EXPECT_EQ(InDrawing(3).ConeA, 30);
  EXPECT_EQ(h.undo_steps(), 0) << "but it is no undo step";
  h.RunUntilIdle();
  EXPECT_EQ(cmd->request().input_kind, 14);
  EXPECT_EQ(h.last_prompt(), "光源を置く位置を指定");
  // New objects are appended, so the old record count is the index of the first new record.
  const int records = h.records();
  h.ClickAt(10, 20);
  h.RunUntilIdle();
  ASSERT_EQ(h.records(), records + 3) << "one 3-record light object";
  const geometry::PrimitiveRecord* r = h.doc().RecordAt(records);
  EXPECT_EQ(r[0].type(), 50);
  EXPECT_EQ(r[0].Get<std::uint16_t>(20), 3);
  // The second record carries the clicked position. A single click gives no second point, so the
  // three doubles from byte 40 on stay 0.
  EXPECT_EQ(r[1].Get<double>(16), 10);
  EXPECT_EQ(r[1].Get<double>(24), 20);
  EXPECT_EQ(r[1].Get<double>(40), 0);
  EXPECT_EQ(r[1].Get<double>(48), 0);
  EXPECT_EQ(r[1].Get<double>(56), 0);
  EXPECT_EQ(h.last_prompt(), "光源を置く位置を指定") << "the next light at once";
  h.ClickAt(30, 20);
  h.RunUntilIdle();
  EXPECT_EQ(CountLights(), 2);
  h.doc().OnEditUndo();
  EXPECT_EQ(CountLights(), 1) << "undo removes only the last light";
}

TEST_F(LightSetTest, ASpotAsksItsDirectionAndStepsBack) {
  CLightSet* cmd = OpenSet();
  ASSERT_NE(cmd, nullptr);
  cmd->dialog().ChooseItem(3);  // light 4, a spot
  // List entry 3 stands for kind 4, which light 4 already has. The choice is made by the user but
  // changes no value, so the modified flag must stay clear.
  cmd->dialog().page1().UserSelect(kLightKind, 3);
  h.doc().SetModifiedFlag(false);
  cmd->dialog().PressButton(1);
  h.RunUntilIdle();
  EXPECT_FALSE(h.doc().IsModified()) << "the table did not change";
  EXPECT_EQ(cmd->request().input_kind, 13);
  h.ClickAt(5, 5);
  h.RunUntilIdle();
  EXPECT_EQ(h.last_prompt(), "光源の方向を指定");
  EXPECT_EQ(cmd->request().shape, 10);
  // The first click is passed on as the anchor of the second input.
  EXPECT_EQ(cmd->request().anchor3d.x, 5);
  // The same point again: asked again, nothing added.
  h.ClickAt(5, 5);
  // Two equal points give no direction, so the command stays at step 1, the direction; step 0 is
  // the position.
  h.RunUntilIdle();
  EXPECT_EQ(cmd->step(), 1);
  EXPECT_EQ(CountLights(), 0);
  // Right button: back to the position; again: the dialog.
  h.ClickAt(5, 5, 2);
  h.RunUntilIdle();
  EXPECT_EQ(cmd->step(), 0);
  // After the step back, both points are given afresh: the first click sets the position again and
  // does not count as a direction.
  h.ClickAt(1, 1);
  h.ClickAt(8, 9);
  h.RunUntilIdle();
  EXPECT_EQ(CountLights(), 1);
  // A placed light returns the command to step 0, so one right click is enough to reach the
  // dialog.
  h.ClickAt(0, 0, 2);
  h.RunUntilIdle();
  EXPECT_TRUE(cmd->dialog().window_exists());
  EXPECT_EQ(cmd->dialog().lights[4].Kind, 4);
  h.DialogCancel();
  EXPECT_EQ(h.app().current_command(), nullptr);
}

// The window opens with the size it had when it was last destroyed (after
// OK or Cancel alike); its place is written but the cursor decides where it
// opens.
TEST_F(LightCommandTest, TheWindowKeepsItsSizeAcrossShowings) {
  platform::Profile& p = h.profile();
  p.WriteInt("LightProperty", "cx", 640);
  p.WriteInt("LightProperty", "cy", 480);
  p.WriteInt("LightProperty", "x", 7);
  Select(AddLight(4));
  CLightProperty* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  CLightPropertyDlg& d = cmd->dialog();
  EXPECT_EQ(d.window_place.width, 640);
  EXPECT_EQ(d.window_place.height, 480);
  EXPECT_FALSE(d.window_place.move) << "the dialog opens at the cursor";
  // Size is saved as right minus left and bottom minus top: 730 - 30 = 700 and 540 - 40 = 500.
  d.window_place.rect = {30, 40, 730, 540};  // moved and resized by the user
  h.DialogCancel();
  EXPECT_EQ(p.GetInt("LightProperty", "x", 0), 30);
  EXPECT_EQ(p.GetInt("LightProperty", "y", 0), 40);
  EXPECT_EQ(p.GetInt("LightProperty", "cx", 0), 700);
  EXPECT_EQ(p.GetInt("LightProperty", "cy", 0), 500);

  // A showing without a window on the screen keeps what was saved.
  Select(AddLight(5));
  cmd->OnSelectionDone(1, &h.view());
  h.RunUntilIdle();
  ASSERT_TRUE(d.window_exists());
  // The same dialog object is shown again and takes its width from what the Cancel before has
  // saved.
  EXPECT_EQ(d.window_place.width, 700);
  h.DialogCancel();
  EXPECT_EQ(p.GetInt("LightProperty", "cx", 0), 700);

  // A broken size opens at the laid-out size.
  p.WriteInt("LightProperty", "cy", -3);
  Select(AddLight(6));
  cmd->OnSelectionDone(1, &h.view());
  h.RunUntilIdle();
  // Only the height was broken, yet the width of 700 is dropped as well: the two are used together
  // or not at all.
  EXPECT_EQ(d.window_place.width, 0);
  EXPECT_EQ(d.window_place.height, 0);
  h.DialogCancel();
}

}  // namespace
}  // namespace render::lights
