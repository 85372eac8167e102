/*
 * Drives the dimension command as a user would: settings go into the profile, the menu command
 * opens the option dialog, OK starts the steps, and scripted clicks, keys and menu picks follow.
 * The checks then read prompts, beeps, live records, undo steps and the builder's Step and
 * PointCount. The fixture holds one harness at a time, and table-driven tests call Reset() between
 * cases, after which command pointers and element indices from the earlier case must not be used.
 * Settings have to be stored before the command starts, and an element has to be in the drawing
 * before it can be picked. Prompts are compared by message id through Text(), so the wording can
 * change without touching these tests.
 */
#include "commands/annotation/dimension_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "command/testing/command_harness.h"
#include "commands/annotation/arrow_command.h"
#include "commands/draw/tests/draw_test_support.h"
#include "document/orvane_doc.h"
#include "document/text_edit.h"
#include "geometry/tests/chain_fixtures.h"
#include "commands/layer/attribute_list.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "text/dialogs/text_size_dialog.h"
#include "text/style_record.h"

namespace commands::annotation {
namespace {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;

// Copies the message into a std::string so that comparisons with the last prompt or message look
// at the characters and not at pointers.
std::string Text(int id) { return std::string(platform::MessageText(id)); }

// Owns the harness and wraps the steps the tests share: storing settings, starting the command,
// counting records and picking elements. Tests reach the application, drawing and view through
// h().
class DimensionCommandTest : public ::testing::Test {
 protected:
  DimensionCommandTest() { Reset(); }
  // The destructor body runs before harness_ is destroyed, so the global profile pointer is
  // cleared while the profile it points to still exists.
  ~DimensionCommandTest() override { platform::SetAppProfile(nullptr); }

  // A new application, drawing and view (one per case of a table).
  void Reset() {
    // The pointer is cleared first because the profile belongs to the harness that the next line
    // destroys.
    platform::SetAppProfile(nullptr);
    // The old harness goes before the new one is built. With the assignment alone, make_unique
    // would construct the second application while the first was still alive.
    harness_.reset();
    harness_ = std::make_unique<draw::testing::DrawHarness>();
    // Registration comes before CreateCommands(), so that the new application can create the
    // annotation commands too.
    RegisterAnnotationCommands();
    h().app().CreateCommands();
    platform::SetAppProfile(&h().profile());
  }
  draw::testing::DrawHarness& h() { return *harness_; }

  // The cast gives null both when no command runs and when another kind of command does, so a null
  // result is how the tests see that the dimension command has ended.
  CDimension* Running() { return dynamic_cast<CDimension*>(h().app().current_command()); }
  // Null while no option dialog is open, and also while the text size dialog or the attribute list
  // stands in its place. The base type covers both the classic and the figure dialog; `mode` tells
  // them apart.
  DimensionDialogBase* Dialog() {
    return dynamic_cast<DimensionDialogBase*>(h().app().CurrentOptionDialog());
  }
  // Stores the classic settings of a kind: lengths 1 and 3 on and given
  // (0 for fixed lengths), length 2 off.
  void Settings(int kind, double length1 = 100, double length3 = 50, int flag2 = 0,
                double length2 = 0) {
    h().profile().WriteInt("Dimension", "Mode", 0);
    h().profile().WriteInt("Dimension", "Type1", kind);
    h().profile().WriteInt("Dimension", "Type2", 0);
    h().profile().WriteInt("Dimension", "LFlag1", 1);
    h().profile().WriteInt("Dimension", "LFlag2", flag2);
    h().profile().WriteInt("Dimension", "LFlag3", 1);
    h().profile().WriteInt("Dimension", "Plotsize", 0);
    h().app().WriteProfileDouble("Dimension", "Length1", length1);
    h().app().WriteProfileDouble("Dimension", "Length2", length2);
    h().app().WriteProfileDouble("Dimension", "Length3", length3);
    // The circle kinds keep their lengths under separate keys. Writing the same values to both
    // sets lets one call serve whichever kind is asked for.
    h().app().WriteProfileDouble("Dimension", "Length1C", length1);
    h().app().WriteProfileDouble("Dimension", "Length3C", length3);
  }
  // Starts DIM from its menu item and answers dialog 199 with OK.
  CDimension* Start(int kind, double length1 = 100, double length3 = 50) {
    Settings(kind, length1, length3);
    return StartWithStoredSettings();
  }
  // With ok false the dialog stays open and the command behind it is already running, so the
  // returned pointer can be used to look at its settings before any OK.
  CDimension* StartWithStoredSettings(bool ok = true) {
    EXPECT_TRUE(h().app().OnMenuCommand(CDimension::kCommandId));
    h().RunUntilIdle();
    if (ok) h().DialogOk();
    return Running();
  }
  int Count(int type) {
    int n = 0;
    // The comparison yields 0 or 1, so n grows by one for a record of the wanted type. Live() is
    // read anew on every call, so counts follow undo and removal.
    for (const PrimitiveRecord* r : h().Live()) n += r->type() == type;
    return n;
  }
  // A value may be stored as a numeric text or as a plain text record, so both types are added up.
  int Texts() { return Count(geometry::OBJ_NUMTEXT) + Count(geometry::OBJ_TEXT); }
  int AddLine(double x1, double y1, double x2, double y2) {
    return h().doc().AddLine(x1, y1, x2, y2, 0, 0);
  }
  int AddCircle(double x, double y, double r) { return h().doc().AddCircle(x, y, r, 0, 0); }
  // The user picks the element at `index` with a click at (x, y).
  void PickAt(double x, double y, int index) {
    // The pick has to be scripted before the click, because the click is what consumes it.
    h().ScriptPick(x, y, index);
    h().ClickAt(x, y);
  }
  // A kind-1 dimension from (0, 0) to (10000, 0) placed above, then its
  // chain step.
  void FirstLinearDimension() {
    // Needs a command waiting at step 0. The clicks give the two measured points and the side, and
    // leave the builder at Step 3 with PointCount 3, ready for chain points.
    h().ClickAt(0, 0);
    h().ClickAt(10000, 0);
    h().ClickAt(5000, 1000);
  }

  std::unique_ptr<draw::testing::DrawHarness> harness_;
};

TEST_F(DimensionCommandTest, LinearKindsAskTheirStepsAndChainAsOneUndoStep) {
  for (int kind : {0, 1, 3}) {
    SCOPED_TRACE(kind);
    Reset();
    // Switches length 2 on with 30, unlike the default settings, so the kinds that draw a second
    // line have a length for it.
    Settings(kind, 100, 50, 1, 30);
    CDimension* cmd = StartWithStoredSettings();
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->Kind, kind);
    EXPECT_EQ(h().last_prompt(), Text(43340));
    // Taken before the first click, so the later check for one more step covers the whole chain,
    // including its values.
    const int steps = h().undo_steps();
    h().ClickAt(0, 0);
    EXPECT_EQ(h().last_prompt(), Text(43341));
    EXPECT_EQ(cmd->request().shape, command::kShapeLine2D);
    // The scale is locked from the first point until the dimension is finished or dropped; the
    // checks after the chain ends see it released.
    EXPECT_TRUE(h().app().ScaleLock);
    h().ClickAt(10000, 0);
    EXPECT_EQ(h().last_prompt(), Text(43342));
    EXPECT_NE(cmd->request().rubber_records, nullptr);
    // Moving the pointer before the click runs the preview path with the rubber records that were
    // just checked.
    h().MoveAt(5000, 700);
    h().ClickAt(5000, 1000);
    EXPECT_EQ(h().last_prompt(), Text(43343));
    EXPECT_EQ(cmd->builder().PointCount, 3);
    EXPECT_EQ(Count(geometry::OBJ_POINT), 2);
    // The y of 3000 lies off the measured line. A chain point counts by its foot on that line, so
    // it extends the chain from 10000 to 20000.
    h().ClickAt(20000, 3000);
    EXPECT_EQ(Count(geometry::OBJ_POINT), 3);
    EXPECT_EQ(cmd->builder().PointCount, 4);
    // The chain ends from its menu; the values fit and go in at once.
    h().ClickAt(20000, 3000, 2);
    ASSERT_FALSE(h().frame().list_menus.empty());
    // Separators take up an index of their own: 継続 is 0, 一つ戻る is 1, やり直し is 3 and 作図終了 is 5. Every
    // PickListItem() on this menu relies on that numbering.
    EXPECT_EQ(h().frame().list_menus.back().items, "継続\n一つ戻る\n-\nやり直し\n-\n作図終了");
    h().PickListItem(5);
    // Kinds 0 and 3 also give their second line (over the whole chain) a
    // value.
    EXPECT_EQ(Texts(), kind == 1 ? 2 : 3);
    // The point marks are helpers for the time of input, so ending the chain has to take them out
    // of the drawing again.
    EXPECT_EQ(Count(geometry::OBJ_POINT), 0);
    EXPECT_EQ(cmd->builder().Step, 0);
    EXPECT_EQ(h().last_prompt(), Text(43340));
    EXPECT_FALSE(h().app().ScaleLock);
    EXPECT_EQ(h().undo_steps(), steps + 1);
    // One undo takes the whole dimension.
    h().doc().OnEditUndo();
    EXPECT_TRUE(h().Live().empty());
  }
}

// A length of 0 means a fixed length. With both lengths fixed there is no side left to ask for,
// and the second click goes straight to the chain step; one open length is enough to bring the
// direction step back.
TEST_F(DimensionCommandTest, FixedLengthsDrawOnTheSecondClick) {
  const struct {
    double length1, length3;
    bool asks_direction;
  } cases[] = {{0, 0, false}, {0, 10, true}, {10, 0, true}};
  for (const auto& c : cases) {
    Reset();
    CDimension* cmd = Start(1, c.length1, c.length3);
    ASSERT_NE(cmd, nullptr);
    h().ClickAt(0, 0);
    h().ClickAt(10000, 0);
    EXPECT_EQ(h().last_prompt(), Text(c.asks_direction ? 43342 : 43343)) << c.length1;
    // Step 2 waits for the direction and step 3 for chain points, matching prompts 43342 and
    // 43343.
    EXPECT_EQ(cmd->builder().Step, c.asks_direction ? 2 : 3);
  }
}

TEST_F(DimensionCommandTest, RefusedPointsBeepAndAskAgain) {
  CDimension* cmd = Start(1);
  ASSERT_NE(cmd, nullptr);
  h().ClickAt(0, 0);
  int beeps = h().beeps();
  // Two equal points would give a segment without length or direction, so the command keeps the
  // first point and stays at the second prompt.
  h().ClickAt(0, 0);  // the second point repeats the first
  EXPECT_EQ(h().beeps(), beeps + 1);
  EXPECT_EQ(h().last_prompt(), Text(43341));
  h().ClickAt(10000, 0);
  h().ClickAt(5000, 1000);
  // Counted after the dimension is placed, so that a refused chain point can be shown to leave no
  // record behind.
  const int records = h().records();
  beeps = h().beeps();
  // A foot on an earlier chain point adds nothing.
  h().ClickAt(10000, 4000);
  EXPECT_EQ(h().beeps(), beeps + 1);
  EXPECT_EQ(h().records(), records);
  EXPECT_EQ(cmd->builder().PointCount, 3);
}

TEST_F(DimensionCommandTest, ChainMenuBackOneAndStartOver) {
  CDimension* cmd = Start(1);
  ASSERT_NE(cmd, nullptr);
  const int before = h().records();
  FirstLinearDimension();
  // The live count of the bare first dimension is the base line for the going back and starting
  // over below.
  const auto first = h().Live().size();
  h().ClickAt(20000, 0);
  // An extension line and a point mark.
  EXPECT_EQ(h().Live().size(), first + 2);
  // "一つ戻る" drops the last point.
  h().ClickAt(0, 0, 2);
  h().PickListItem(1);
  // The extra chain point had raised PointCount from 3 to 4, so one step back returns it to 3.
  EXPECT_EQ(cmd->builder().PointCount, 3);
  EXPECT_EQ(h().Live().size(), first);
  // With only the first dimension it starts over.
  h().ClickAt(0, 0, 2);
  h().PickListItem(1);
  EXPECT_EQ(cmd->builder().Step, 0);
  EXPECT_TRUE(h().Live().empty());
  // The total record count is compared as well as the live list, so starting over must give back
  // the records and not just hide them.
  EXPECT_EQ(h().records(), before);
  EXPECT_EQ(h().last_prompt(), Text(43340));
  // "やり直し" as well; "継続" changes nothing.
  FirstLinearDimension();
  h().ClickAt(0, 0, 2);
  h().PickListItem(0);
  EXPECT_EQ(h().Live().size(), first);
  EXPECT_EQ(cmd->builder().Step, 3);
  h().ClickAt(0, 0, 2);
  // Index 3, not 2, because the separator after 一つ戻る is counted.
  h().PickListItem(3);
  EXPECT_TRUE(h().Live().empty());
  // Starting over drops the dimension but keeps the command running, unlike a cancel.
  EXPECT_TRUE(Running());
}

TEST_F(DimensionCommandTest, UndoInTheChainStep) {
  CDimension* cmd = Start(1);
  ASSERT_NE(cmd, nullptr);
  FirstLinearDimension();
  const auto first = h().Live().size();
  h().ClickAt(20000, 0);
  h().ClickAt(30000, 0);
  // Three from the first dimension plus one for each of the two chain clicks.
  EXPECT_EQ(cmd->builder().PointCount, 5);
  int beeps = h().beeps();
  // Four or more points: only the last point goes.
  h().doc().OnEditUndo();
  EXPECT_EQ(cmd->builder().PointCount, 4);
  EXPECT_EQ(h().Live().size(), first + 2);
  EXPECT_EQ(h().beeps(), beeps + 1);
  // PointCount falls from 4 to 3 here, so this is the last undo that removes a single point; the
  // next one takes the whole dimension.
  h().doc().OnEditUndo();
  EXPECT_EQ(h().Live().size(), first);
  // Fewer: the whole dimension in progress.
  h().doc().OnEditUndo();
  EXPECT_TRUE(h().Live().empty());
  EXPECT_EQ(cmd->builder().Step, 0);
  EXPECT_EQ(h().last_prompt(), Text(43340));
  // Redo past step 2 beeps and changes nothing; before it the drawing's
  // redo goes on.
  h().ClickAt(0, 0);
  // A return of 0 leaves the redo to the drawing, and 1 means the command has dealt with it. After
  // one click the builder is still before step 2, hence 0.
  EXPECT_EQ(cmd->OnRedo(0), 0);
  h().ClickAt(10000, 0);
  h().ClickAt(5000, 1000);
  beeps = h().beeps();
  EXPECT_EQ(cmd->OnRedo(0), 1);
  EXPECT_EQ(h().beeps(), beeps + 1);
  EXPECT_EQ(h().Live().size(), first);
}

TEST_F(DimensionCommandTest, EscapeWhileValuePositionsAreGivenDropsTheChain) {
  // Values of 1 unit do not fit their segments: their positions are asked.
  CDimension* cmd = Start(4);
  ASSERT_NE(cmd, nullptr);
  const int before = h().records();
  h().ClickAt(0, 0);
  EXPECT_EQ(h().last_prompt(), Text(43347));
  h().ClickAt(1, 0);
  h().ClickAt(2, 0);
  // In kind 4 the first click sets the start and adds no segment, so three clicks give PointCount
  // 2 and two lines. The linear kinds count differently.
  EXPECT_EQ(cmd->builder().PointCount, 2);
  EXPECT_EQ(Count(geometry::OBJ_LINE), 2);
  h().ClickAt(2, 0, 2);
  h().PickListItem(5);
  // Ending the chain does not finish the dimension while values still need positions; this flag
  // marks that phase.
  EXPECT_EQ(cmd->builder().TextStepActive, 1);
  EXPECT_EQ(h().last_prompt(), Text(43348));
  h().ClickAt(0, 5);  // the first value goes in
  EXPECT_EQ(Texts(), 1);
  // Two segments mean two values, so after the first is placed the same prompt comes back for the
  // second.
  EXPECT_EQ(h().last_prompt(), Text(43348));
  h().Key(command::kKeyEscape);
  EXPECT_TRUE(h().Live().empty());
  // Escape has to remove the value already placed along with the chain's lines, and the record
  // count returns to where it stood before the first click.
  EXPECT_EQ(h().records(), before);
  EXPECT_EQ(cmd->builder().TextStepActive, 0);
  EXPECT_EQ(h().last_prompt(), Text(43340));
}

TEST_F(DimensionCommandTest, SerialChainValuesGoInOnePerClick) {
  CDimension* cmd = Start(4);
  ASSERT_NE(cmd, nullptr);
  const int steps = h().undo_steps();
  h().ClickAt(0, 0);
  h().ClickAt(1, 0);
  h().ClickAt(2, 0);
  h().ClickAt(2, 0, 2);
  h().PickListItem(5);
  h().ClickAt(0, 5);
  // The second click places the last value, and that alone finishes the dimension and clears the
  // text step.
  h().ClickAt(1, 5);
  EXPECT_EQ(Texts(), 2);
  EXPECT_EQ(cmd->builder().Step, 0);
  EXPECT_EQ(cmd->builder().TextStepActive, 0);
  // Lines and both values share one undo step, even though they were put in by separate clicks.
  EXPECT_EQ(h().undo_steps(), steps + 1);
  h().doc().OnEditUndo();
  EXPECT_TRUE(h().Live().empty());
}

TEST_F(DimensionCommandTest, PromptsOfThePickingKinds) {
  const struct {
    int kind;
    std::vector<int> prompts;  // step 0, then after picking the element
  } cases[] = {
      {5, {43344, 43345}}, {6, {43344, 43346}}, {7, {43344, 43370}},
      {8, {43371, 43372}}, {9, {43374, 43375}}, {11, {43377, 43348}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    Reset();
    // Kind 11 gets an arc of radius 1 running from 0 to 90 degrees, about 1.57 long. Its value
    // does not fit, so the pick leads to the value position prompt 43348 and does not finish at
    // once.
    const int circle = c.kind == 11 ? h().doc().AddArc(0, 0, 1, 0, 90, 0, 0) : AddCircle(0, 0, 1000);
    const int segment = AddLine(0, -5000, 5000, -5000);
    ASSERT_NE(Start(c.kind), nullptr);
    EXPECT_EQ(h().last_prompt(), Text(c.prompts[0]));
    if (c.kind == 9) PickAt(2000, -5000, segment);
    else if (c.kind == 8) h().ClickAt(0, 0);
    else if (c.kind == 11) PickAt(1, 0, circle);
    else PickAt(1000, 0, circle);
    EXPECT_EQ(h().last_prompt(), Text(c.prompts[1]));
  }
}

TEST_F(DimensionCommandTest, RedoBeepsPastTheFirstStepOfThePickingKinds) {
  for (int kind : {5, 6, 7, 9, 10, 11}) {
    SCOPED_TRACE(kind);
    Reset();
    const int circle = kind == 11 ? h().doc().AddArc(0, 0, 1, 0, 90, 0, 0) : AddCircle(0, 0, 1000);
    const int segment = AddLine(0, -5000, 2, -5000);  // its value does not fit
    CDimension* cmd = Start(kind);
    ASSERT_NE(cmd, nullptr);
    if (kind == 9 || kind == 10) PickAt(1, -5000, segment);
    else if (kind == 11) PickAt(1, 0, circle);
    else PickAt(1000, 0, circle);
    // Kinds 10 and 11 finish on the pick when their value fits, which would leave Step at 0 and
    // make the redo check meaningless. The short segment and small arc prevent that.
    ASSERT_GT(cmd->builder().Step, 0);
    const int beeps = h().beeps();
    EXPECT_EQ(cmd->OnRedo(0), 1);
    EXPECT_EQ(h().beeps(), beeps + 1);
    // Undo is refused in the same way as redo here: both return 1 and beep, so the drawing's own
    // undo does not run in the middle of a dimension.
    EXPECT_EQ(cmd->OnUndo(0), 1);
    EXPECT_EQ(h().beeps(), beeps + 2);
  }
}

TEST_F(DimensionCommandTest, TwoLineAngleRefusesTheSameLineAndParallels) {
  const int first = AddLine(0, 0, 10000, 0);
  const int parallel = AddLine(0, 5000, 10000, 5000);
  const int crossing = AddLine(0, 0, 0, 10000);
  CDimension* cmd = Start(9);
  ASSERT_NE(cmd, nullptr);
  PickAt(5000, 0, first);
  EXPECT_EQ(cmd->builder().Step, 1);
  int beeps = h().beeps();
  // A different point on the first line is still the same element and gives no angle.
  PickAt(6000, 0, first);
  EXPECT_EQ(h().beeps(), beeps + 1);
  // Parallel lines have no crossing point to serve as the centre of the angle. Both refusals keep
  // the first line, so the user only has to pick the second again.
  PickAt(5000, 5000, parallel);
  EXPECT_EQ(h().beeps(), beeps + 2);
  EXPECT_EQ(cmd->builder().Step, 1);
  // The vertical line meets the first at (0, 0), so the angle measured is 90 degrees.
  PickAt(0, 5000, crossing);
  EXPECT_EQ(cmd->builder().Step, 2);
  EXPECT_EQ(h().last_prompt(), Text(43345));
  // Picking the two lines adds no undo step; the one step comes with the finished dimension, after
  // the arc and the value position are given.
  const int steps = h().undo_steps();
  h().ClickAt(3000, 3000);
  EXPECT_EQ(h().last_prompt(), Text(43348));
  h().ClickAt(3000, 3000);
  EXPECT_EQ(cmd->builder().Step, 0);
  EXPECT_EQ(Count(geometry::OBJ_ARC), 1);
  EXPECT_EQ(Texts(), 1);
  EXPECT_EQ(h().undo_steps(), steps + 1);
}

TEST_F(DimensionCommandTest, ThreePointAngleRefusesAnEndInTheStartDirection) {
  CDimension* cmd = Start(8);
  ASSERT_NE(cmd, nullptr);
  h().ClickAt(0, 0);
  h().ClickAt(1000, 0);
  EXPECT_EQ(h().last_prompt(), Text(43373));
  const int beeps = h().beeps();
  // (3000, 0) is farther out than the start point but lies in the same direction from the centre,
  // which would make an angle of 0.
  h().ClickAt(3000, 0);
  EXPECT_EQ(h().beeps(), beeps + 1);
  EXPECT_EQ(cmd->builder().Step, 2);
  h().ClickAt(0, 1000);
  EXPECT_EQ(cmd->builder().Step, 3);
  // This click sets the arc and the value goes in with it, whereas kind 9 above asks for the
  // value's position in a further click.
  h().ClickAt(800, 800);
  EXPECT_EQ(cmd->builder().Step, 0);
  EXPECT_EQ(Count(geometry::OBJ_ARC), 1);
  EXPECT_EQ(Texts(), 1);
}

TEST_F(DimensionCommandTest, SegmentLengthWhoseValueFitsGoesInOnTheFirstClick) {
  const int segment = AddLine(0, 0, 100000, 0);
  CDimension* cmd = Start(10);
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(h().last_prompt(), Text(43376));
  const int steps = h().undo_steps();
  // The segment is 100000 long, so its value fits and the pick alone completes the dimension. The
  // command then waits at step 0 for the next segment.
  PickAt(5000, 0, segment);
  EXPECT_EQ(Texts(), 1);
  EXPECT_EQ(cmd->builder().Step, 0);
  EXPECT_EQ(h().undo_steps(), steps + 1);
  // Nothing under the click: a beep and the same step.
  const int beeps = h().beeps();
  h().ClickAt(5000, 7000);
  EXPECT_EQ(h().beeps(), beeps + 1);
  EXPECT_EQ(h().last_prompt(), Text(43376));
}

TEST_F(DimensionCommandTest, RadiusOfACircleWithItsValue) {
  const int circle = AddCircle(0, 0, 10000);
  CDimension* cmd = Start(6, 0, 0);  // fixed lengths: no direction step
  ASSERT_NE(cmd, nullptr);
  PickAt(10000, 0, circle);
  // The pick changes nothing in the undo list, so counting after it still sees the dimension as
  // one step.
  const int steps = h().undo_steps();
  h().ClickAt(0, 10000);
  EXPECT_EQ(cmd->builder().Step, 0);
  EXPECT_EQ(Texts(), 1);
  EXPECT_EQ(h().undo_steps(), steps + 1);
  h().doc().OnEditUndo();
  EXPECT_EQ(h().Live().size(), 1u);  // the circle
}

TEST_F(DimensionCommandTest, CancelEndsAndEndingMidDimensionRemovesItsPart) {
  // An element that was there beforehand shows that cancelling and ending leave the rest of the
  // drawing alone.
  AddLine(0, -100, 10, -100);
  const auto before = h().Live().size();
  Settings(1);
  StartWithStoredSettings(false);
  ASSERT_NE(Dialog(), nullptr);
  h().DialogCancel();
  EXPECT_EQ(Running(), nullptr);
  EXPECT_EQ(h().Live().size(), before);
  // A finished dimension stays; the one in progress goes.
  Settings(2);
  CDimension* cmd = StartWithStoredSettings();
  ASSERT_NE(cmd, nullptr);
  h().ClickAt(0, 0);
  h().ClickAt(10000, 0);
  // Kind 2 has no chain: with a value that fits its 10000 units, the third click finishes the
  // dimension.
  h().ClickAt(5000, 1000);
  const auto finished = h().Live().size();
  EXPECT_GT(finished, before);
  h().ClickAt(0, 0);
  h().ClickAt(1, 0);
  h().ClickAt(0, 1000);
  // The second dimension measures 1 unit, its value does not fit, and the builder waits for a
  // position with lines already in the drawing. That is the state End() has to clear up.
  EXPECT_EQ(cmd->builder().Step, 3);
  EXPECT_GT(h().Live().size(), finished);
  // End() takes out the unfinished part by itself and releases the scale lock; the dimension
  // committed before it is not touched.
  cmd->End();
  EXPECT_EQ(h().Live().size(), finished);
  EXPECT_FALSE(h().app().ScaleLock);
}

TEST_F(DimensionCommandTest, RightButtonAtTheFirstStep) {
  Settings(1);
  CDimension* cmd = StartWithStoredSettings();
  ASSERT_NE(cmd, nullptr);
  h().ClickAt(0, 0, 2);
  EXPECT_NE(Dialog(), nullptr);  // the dialog comes back
  // Cancelling ends the command, so the next start is a fresh one.
  h().DialogCancel();
  // Started without the dialog: the saved settings at once, and the right
  // button ends.
  h().app().settings.bExecCommand = 1;
  h().app().settings.bNoDialogExec = 1;
  h().app().settings.nNoDialogExecButton = 2;
  // The start skips the dialog because this button number equals nNoDialogExecButton and both
  // flags are set.
  h().app().set_tool_bar_button(2);
  ASSERT_TRUE(h().app().OnMenuCommand(CDimension::kCommandId));
  h().RunUntilIdle();
  h().app().set_tool_bar_button(0);
  EXPECT_EQ(Dialog(), nullptr);
  ASSERT_NE(Running(), nullptr);
  EXPECT_EQ(h().last_prompt(), Text(43340));
  // The same click that reopened the dialog above ends the command here, because this start had no
  // dialog to go back to.
  h().ClickAt(0, 0, 2);
  EXPECT_EQ(Running(), nullptr);
}

TEST_F(DimensionCommandTest, ModeSwitchReopensTheOtherDialog) {
  Settings(1);
  StartWithStoredSettings(false);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->mode, kClassicMode);
  Dialog()->PressButton(kSwitchModeButton);
  // The other dialog appears once the pending work has run, so Dialog() is asked again instead of
  // keeping the old pointer.
  h().RunUntilIdle();
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->mode, kFigureMode);
  EXPECT_TRUE(Dialog()->place_on_show);
  // The section holds the old mode until the new dialog closes.
  EXPECT_EQ(h().profile().GetInt("Dimension", "Mode", -1), kClassicMode);
  h().DialogOk();
  EXPECT_EQ(h().profile().GetInt("Dimension", "Mode", -1), kFigureMode);
  ASSERT_NE(Running(), nullptr);
  EXPECT_EQ(Running()->Mode, kFigureMode);
  // The right button gives the figure in progress up, then at the first
  // step brings the dialog back.
  h().ClickAt(0, 0);
  EXPECT_TRUE(h().Live().empty());
  // The first right click drops the figure that the click before it began, so the dialog stays
  // closed; the second one comes at the first step and reopens it.
  h().ClickAt(0, 0, 2);
  EXPECT_EQ(Dialog(), nullptr);
  h().ClickAt(0, 0, 2);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->mode, kFigureMode);
}

TEST_F(DimensionCommandTest, LengthsTakenFromTheDrawing) {
  const struct {
    int mode, kind, plotsize;
    double scale;
    const char* key;
    double value;
  } cases[] = {
      {0, 1, 0, 1, "Length1", 500},
      {0, 6, 0, 1, "Length1C", 500},
      {1, 6, 0, 1, "Length1C", 500},   // figure kinds 6-9 are circle kinds
      {1, 2, 0, 1, "Length1", 500},
      {0, 1, 1, 0.01, "Length1", 5},  // on paper: times the drawing scale
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    Reset();
    h().doc().page_settings().drawing_scale = c.scale;
    Settings(c.kind);
    h().profile().WriteInt("Dimension", "Mode", c.mode);
    // The figure mode reads its kind from its own key. Both keys get the same kind, so it is the
    // mode alone that decides which one counts.
    h().profile().WriteInt("Dimension", "Type1_O", c.kind);
    h().profile().WriteInt("Dimension", "Plotsize", c.plotsize);
    CDimension* cmd = StartWithStoredSettings(false);
    ASSERT_NE(cmd, nullptr);
    ASSERT_TRUE(h().DialogPagePress(kPagePickLength1));
    EXPECT_EQ(h().app().reference_prompt(0), "参照する一点目を指示");
    h().ClickAt(0, 0);
    // The distance from (0, 0) to (300, 400) is 500. With Plotsize on and a scale of 0.01 it is
    // stored as 500 * 0.01 = 5.
    h().ClickAt(300, 400);
    ASSERT_NE(Dialog(), nullptr);
    const DimensionSettings& s = cmd->builder().settings;
    EXPECT_DOUBLE_EQ(std::string(c.key) == "Length1" ? s.Length1 : s.Length1C, c.value);
    // Nothing is written before an OK that passes the checks.
    EXPECT_NE(h().app().GetProfileDouble("Dimension", c.key, -1), c.value);
    h().DialogOk();
    EXPECT_DOUBLE_EQ(h().app().GetProfileDouble("Dimension", c.key, -1), c.value);
  }
}

TEST_F(DimensionCommandTest, MeasuredAngleAndACancelledPick) {
  Settings(1);
  CDimension* cmd = StartWithStoredSettings(false);
  ASSERT_NE(cmd, nullptr);
  const double angle = cmd->builder().settings.Angle;
  ASSERT_TRUE(h().DialogPagePress(kPagePickAngle));
  EXPECT_EQ(h().app().reference_prompt(0), "角度の中心を指示");
  h().ClickAt(0, 0);
  h().ClickAt(10, 0);
  h().ClickAt(0, -10);  // 270 between the rays: 90
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_DOUBLE_EQ(cmd->builder().settings.Angle, 90);
  // Puts the angle back in the builder and in the open dialog, so both agree again before the next
  // pick.
  cmd->builder().settings.Angle = angle;
  Dialog()->values.Angle = angle;
  ASSERT_TRUE(h().DialogPagePress(kPagePickLength1));
  // Read after the button press and before the right click, so the comparison shows what the
  // cancelled pick itself does: the dialog returns and the length stays.
  const double length = cmd->builder().settings.Length1;
  h().ClickAt(0, 0, 2);  // cancelled
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_DOUBLE_EQ(cmd->builder().settings.Length1, length);
}

TEST_F(DimensionCommandTest, TextStyleTakenFromAPickedText) {
  // The colour is set before the text is added, so the text carries 5, and the check at the end
  // can tell that it reached TColor.
  h().doc().current_attributes().color = 5;
  const int text = h().doc().AddText("ABC", 100, 100, 7);
  ASSERT_GE(text, 0);
  Settings(1);
  TextStyle stored = LoadDimensionTextStyle(h().app());
  // A height of 123 is planted in the stored style so that a height taken from the picked text can
  // be told from one that was loaded.
  text::SetStyleDouble(&stored, text::style_field::kHeight, 123);
  SaveDimensionTextStyle(h().app(), stored);
  CDimension* cmd = StartWithStoredSettings(false);
  ASSERT_NE(cmd, nullptr);
  ASSERT_NE(Dialog(), nullptr);
  Dialog()->PressButton(kTextAttrRefButton);
  h().RunUntilIdle();
  EXPECT_EQ(Dialog(), nullptr);
  // Nothing there: a beep and the pick again.
  const int beeps = h().beeps();
  h().ClickAt(500, 500);
  EXPECT_EQ(h().beeps(), beeps + 1);
  EXPECT_EQ(Dialog(), nullptr);
  // Texts have their own pick script, keyed by position, and it must be filled before the click at
  // that place.
  h().view().picks_script.texts[command::testing::FakePicks::At({100, 100})] = text;
  h().ClickAt(100, 100);
  ASSERT_NE(Dialog(), nullptr);
  // The style the drawing gives the text, shown again in the dialog.
  TextStyle want{};
  std::string string;
  double box[2] = {}, rotation = 0, value = 0;
  std::uint16_t alignment = 0;
  std::int8_t index = -1;
  // The expected style is read from the drawing and not written down as numbers, so the test holds
  // whatever default height the drawing gives its texts.
  ASSERT_EQ(document::GetTextAttributes(h().doc(), text, &want, &string, box, &rotation,
                                        &alignment, &index, &value),
            1);
  const double height = text::StyleDouble(want, text::style_field::kHeight);
  // Without this difference the comparisons below would also pass if the pick had changed nothing.
  EXPECT_NE(height, 123);
  EXPECT_DOUBLE_EQ(text::StyleDouble(cmd->ValueStyle, text::style_field::kHeight), height);
  EXPECT_DOUBLE_EQ(text::StyleDouble(Dialog()->TextStyle, text::style_field::kHeight), height);
  EXPECT_EQ(cmd->builder().settings.TColor, 5);
  // Zero means that no pick in the drawing is still pending.
  EXPECT_EQ(cmd->ReferenceRequest, 0);
}

TEST_F(DimensionCommandTest, TextSizeDialogRoundAndAMeasuredHeight) {
  // At a scale of 1 the measured height stays the same number on paper and in the drawing.
  h().doc().page_settings().drawing_scale = 1;
  Settings(1);
  CDimension* cmd = StartWithStoredSettings(false);
  ASSERT_NE(cmd, nullptr);
  ASSERT_NE(Dialog(), nullptr);
  Dialog()->PressButton(kTextSizeButton);
  h().RunUntilIdle();
  ASSERT_NE(cmd->size_dialog(), nullptr);
  EXPECT_EQ(h().app().CurrentOptionDialog(), cmd->size_dialog());
  // The height measured in the drawing goes into the style, and the size
  // dialog comes back with it.
  cmd->size_dialog()->PressButton(text::kPickHeight);
  h().RunUntilIdle();
  EXPECT_EQ(h().app().reference_prompt(0), "参照する一点目を指示");
  h().ClickAt(0, 0);
  // From (0, 0) to (30, 40) is 50, the height expected in the style from here on.
  h().ClickAt(30, 40);
  EXPECT_EQ(h().app().CurrentOptionDialog(), cmd->size_dialog());
  EXPECT_DOUBLE_EQ(text::StyleDouble(cmd->ValueStyle, text::style_field::kHeight), 50);
  // OK stores the style and reopens dialog 199 where it stood.
  h().DialogOk();
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->mode, kClassicMode);
  EXPECT_TRUE(Dialog()->place_on_show);
  EXPECT_DOUBLE_EQ(text::StyleDouble(Dialog()->TextStyle, text::style_field::kHeight), 50);
  // The style is loaded afresh from the settings, which shows that OK stored it although dialog
  // 199 itself has not been confirmed.
  EXPECT_DOUBLE_EQ(
      text::StyleDouble(LoadDimensionTextStyle(h().app()), text::style_field::kHeight), 50);
}

TEST_F(DimensionCommandTest, AttributesFromTheListGoToTheirColumn) {
  const struct {
    int button;
    // Member pointers name the layer and colour fields that belong to each button, so one test
    // body can check all three columns.
    int DimensionSettings::*layer;
    int DimensionSettings::*colour;
  } cases[] = {
      {kPageListLineAttributes, &DimensionSettings::LLayer, &DimensionSettings::LColor},
      {kPageListMarkAttributes, &DimensionSettings::PLayer, &DimensionSettings::PColor},
      {kPageListTextAttributes, &DimensionSettings::TLayer, &DimensionSettings::TColor},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    Reset();
    // Index 4 must match the row chosen in the list below; the values 9 and 6 are looked for in
    // the settings afterwards.
    AttributeSet& set = h().app().settings.AttribSets[4];
    set.layer = 9;
    set.color = 6;
    set.line_type = 3;
    set.width = 2;
    Settings(1);
    CDimension* cmd = StartWithStoredSettings(false);
    ASSERT_NE(cmd, nullptr);
    // The list buttons are pressed on the dialog's second tab, so that tab is selected first.
    ASSERT_TRUE(h().DialogSelectTab(1));
    ASSERT_TRUE(h().DialogPagePress(c.button));
    auto* list = dynamic_cast<layer::CAttribListDlg*>(h().app().CurrentOptionDialog());
    ASSERT_NE(list, nullptr);
    list->list.chosen_row = 4;
    h().DialogOk();
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(cmd->builder().settings.*c.layer, 9);
    EXPECT_EQ(cmd->builder().settings.*c.colour, 6);
    // The reopened dialog must show the new layer as well; otherwise its next OK could bring back
    // the old one.
    EXPECT_EQ(Dialog()->values.*c.layer, 9);
  }
}

TEST_F(DimensionCommandTest, ArcLengthOfAPolylinesArcMemberKeepsTheArcType) {
  // A polyline of a line member and an arc member (records 2 and 3).
  geometry::testing::Records r;
  geometry::testing::AddPolyline(&r, {{-10000, 0}, {10000, 0}});
  geometry::testing::AddArc(&r, 0, 0, 10000, 0, 90, geometry::kFlagMember);
  // The arc was appended after the polyline had been built, so the header's record count is set
  // again to take it in.
  r[0].set_nrec(static_cast<std::uint16_t>(r.size()));
  const int polyline = h().doc().AddPrimitive(static_cast<int>(r.size()), r.data());
  CDimension* cmd = Start(5, 0, 0);  // fixed lengths: built at the pick
  ASSERT_NE(cmd, nullptr);
  // Names the member that the click hits. The point is on the arc at 45 degrees: 10000 * cos 45 is
  // about 7071 for x and y.
  h().view().picks_script.segments[command::testing::FakePicks::At({7071, 7071})] = 2;
  const int steps = h().undo_steps();
  PickAt(7071, 7071, polyline);
  // The builder must work with the type of the member that was hit; the type of the whole element
  // would be a polyline, which has no single arc to measure.
  EXPECT_EQ(cmd->builder().PickedType, geometry::OBJ_ARC);
  EXPECT_EQ(h().last_prompt(), Text(43348));
  h().ClickAt(9000, 9000);
  EXPECT_EQ(cmd->builder().Step, 0);
  EXPECT_EQ(Count(geometry::OBJ_ARC), 1);
  // The polyline that was measured must come through the dimension unchanged in number.
  EXPECT_EQ(Count(geometry::OBJ_POLYLINE), 1);
  EXPECT_EQ(Texts(), 1);
  EXPECT_EQ(h().undo_steps(), steps + 1);
  // A plain line is no element of an arc length.
  const int segment = AddLine(0, -20000, 100, -20000);
  const int beeps = h().beeps();
  PickAt(50, -20000, segment);
  EXPECT_EQ(h().beeps(), beeps + 1);
  EXPECT_EQ(cmd->builder().Step, 0);
}

TEST_F(DimensionCommandTest, ChainsGrowPastTheFirstBufferSize) {
  CDimension* cmd = Start(4);
  ASSERT_NE(cmd, nullptr);
  const int points = ClassicDimension::kChainPoints + 100;
  // The loop makes points + 1 clicks, since the first one only sets the start. The y alternates
  // between 0 and 10, so neighbouring segments change direction.
  for (int i = 0; i <= points; ++i) h().ClickAt(i * 10.0, (i % 2) * 10.0);
  EXPECT_EQ(cmd->builder().PointCount, points);
  EXPECT_EQ(Count(geometry::OBJ_LINE), points);
  // The point at the highest index must be intact after the buffer has grown.
  EXPECT_DOUBLE_EQ(cmd->builder().Points[points].x, points * 10.0);
  // Undo of the last point still reaches it.
  h().doc().OnEditUndo();
  EXPECT_EQ(cmd->builder().PointCount, points - 1);
  EXPECT_EQ(Count(geometry::OBJ_LINE), points - 1);
}

TEST_F(DimensionCommandTest, BuffersThatCannotBeHadEndTheCommandWithItsMessage) {
  CDimension* cmd = Start(4);
  ASSERT_NE(cmd, nullptr);
  // The limit is set before the first click, which is where the command first asks for its buffers
  // and finds that it cannot have them.
  cmd->builder().set_buffer_limit_for_testing(8);
  h().ClickAt(0, 0);
  EXPECT_EQ(h().last_message(), Text(43349));
  EXPECT_EQ(Running(), nullptr);
  EXPECT_TRUE(h().Live().empty());
}

TEST_F(DimensionCommandTest, AFullDrawingEndsTheCommandKeepingTheCommittedPart) {
  h().doc().InitDrawingData(1003);
  // Fixing the limit at the present capacity keeps the drawing from growing, so it fills up while
  // the chain is being entered.
  h().doc().SetRecordLimitForTesting(h().doc().capacity());
  CDimension* cmd = Start(4);
  ASSERT_NE(cmd, nullptr);
  const int steps = h().undo_steps();
  // The loop stops as soon as the command ends, so no further clicks go to an application without
  // it; 1100 is an upper bound.
  for (int i = 0; i < 1100 && Running(); ++i) h().ClickAt(i * 10.0, 0);
  EXPECT_EQ(Running(), nullptr);
  EXPECT_EQ(h().last_message(), Text(43349));
  EXPECT_FALSE(h().Live().empty());
  // Unlike Escape, running out of room keeps the lines that went in, and they form one undo step
  // that can be taken back whole.
  EXPECT_EQ(h().undo_steps(), steps + 1);
  EXPECT_FALSE(h().app().ScaleLock);
  h().doc().OnEditUndo();
  EXPECT_TRUE(h().Live().empty());
}

// A dimension keeps its later points to the drawing of its first: a point
// typed (or an arrow-key distance) while another drawing's window is active is refused with the
// error beep, and the dimension finished in its own window is the one
// drawn there without the detour, record for record.
TEST_F(DimensionCommandTest, LaterPointsTypedInAnotherDrawingsWindowAreRefused) {
  const struct {
    const char* name;
    int kind;
    // Typed ("*x,y"), clicked ("@x,y": the direction, which takes no
    // typed point), or "" for the chain's end from its menu.
    std::vector<const char*> points;
  } cases[] = {
      {"linear", 1, {"*0.5,0.25", "*10000.75,0.25", "@5000,1000", "*20000.25,3000.5", ""}},
      // Values of 1 unit do not fit: their positions are clicked after the chain.
      {"serial, with the values' positions", 4, {"*0.5,0.25", "*1.5,0.25", "*2.5,0.25", "", "@0.5,5.25", "@1.5,5.25"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<PrimitiveRecord> records[2];
    // Runs the same input twice, first plainly and then with the refused points, and keeps the
    // records of both runs for the comparison.
    for (int detour = 0; detour < 2; ++detour) {
      SCOPED_TRACE(detour ? "with the detour" : "plain");
      Reset();
      ASSERT_NE(Start(c.kind), nullptr);
      bool first = true;
      for (const char* point : c.points) {
        // The first point is left out because it is the one that ties the dimension to its
        // drawing. The refusal is checked before the real point is typed, so that point still
        // lands in its own window.
        if (detour && !first && *point == '*') h().ExpectTypedInOtherWindowRefused();
        first = false;
        if (*point == '*') {
          h().Type(point);
        } else if (*point == '@') {
          double x = 0, y = 0;
          // Reads past the '@' marker; both numbers must be found or the test stops here.
          ASSERT_EQ(std::sscanf(point + 1, "%lf,%lf", &x, &y), 2);
          h().ClickAt(x, y);
        } else {
          h().ClickAt(500, 500, 2);
          h().PickListItem(5);
        }
      }
      EXPECT_GT(Texts(), 0);
      // The refused points must not have left anything in the other drawing either.
      EXPECT_EQ(h().other_doc().used_count(), 0);
      // The records are copied because Reset() destroys the drawing before the next run.
      records[detour].assign(h().doc().records(), h().doc().records() + h().doc().used_count());
    }
    EXPECT_EQ(records[1].size(), records[0].size());
    // The size check above does not stop the test, so the loop is bounded by both lists and
    // compares what they have in common.
    for (std::size_t i = 0; i < records[0].size() && i < records[1].size(); ++i)
      EXPECT_EQ(std::memcmp(&records[1][i], &records[0][i], sizeof(PrimitiveRecord)), 0) << "record " << i;
  }
}

}  // namespace
}  // namespace commands::annotation
