/*
 * Checks how the application core looks up, starts, nests, replaces and ends commands, using
 * recording command objects placed in slots of the command table. A test puts its objects in
 * first, starts one by id, and then drives calls and ends on the objects themselves. Two depths
 * matter: the command stack grows when a command calls another, while the input state stack grows
 * when a transparent command interrupts the one waiting for input. Refusals show up as a beep, a
 * message or a false result, with the running command left current.
 */
#include <gtest/gtest.h>

#include "command/testing/command_harness.h"
#include "command/tests/test_commands.h"

namespace command::testing {
namespace {

// A slot says where an object is stored, an id is what a menu or key sends. The two must stay
// paired: an object put in slot 28 is the one that id 32785 starts.
constexpr int kLineSlot = 28, kCircleSlot = 29, kZoomSlot = 170, kPanSlot = 171;
constexpr int kLineId = 32785, kCircleId = 32786, kZoomId = 32775, kPanId = 32776;

TEST(Dispatch, LooksUpCommandsByKeywordIdAndNumber) {
  CommandHarness h;
  h.Put<RecordingCommand>(kLineSlot);
  EXPECT_EQ(h.app().FindCommand("line"), kLineSlot);
  // Case is ignored but the length is not: the trailing space alone makes the lookup fail with -1.
  EXPECT_EQ(h.app().FindCommand("LINE "), -1);
  EXPECT_EQ(h.app().FindCommandById(57601), -1);
  EXPECT_EQ(h.app().FindCommandById(kLineId), kLineSlot);
  EXPECT_EQ(AppCommandCore::CommandIdByNumber(10), 32853);
  EXPECT_EQ(AppCommandCore::CommandIdByNumber(0), 0);
  // The number is a third key beside slot and id: LINE has slot 28, id 32785 and number 224. An
  // unknown number gives id 0, whereas failed slot lookups give -1.
  EXPECT_EQ(AppCommandCore::CommandNumberById(kLineId), 224);
  EXPECT_EQ(CommandSlotKeyword(166), "MACRORUN");
  EXPECT_TRUE(CommandSlotTransparent(21));
  EXPECT_FALSE(CommandSlotTransparent(166));
}

TEST(Dispatch, MissingObjectsAreReported) {
  CommandHarness h;
  EXPECT_FALSE(h.Start(kLineId));
  EXPECT_EQ(h.last_message(), "LINE Command Error !!");
  EXPECT_EQ(h.app().current_command(), nullptr);
  EXPECT_FALSE(h.app().IsCommandIdActive(kLineId));

  // A call to an id without object leaves the caller current, nothing pushed.
  auto* line = h.Put<RecordingCommand>(kLineSlot);
  ASSERT_TRUE(h.Start(kLineId));
  line->CallCommand(kCircleId, 0, 0);
  EXPECT_EQ(h.last_message(), "Command Search Error !!");
  EXPECT_EQ(h.app().current_command(), line);
  EXPECT_EQ(h.app().command_stack_depth(), 0);
  // The second argument 1 asks to replace the caller. The target must be found before the caller
  // is ended, otherwise this failed call would leave no command current.
  line->CallCommand(kCircleId, 1, 0);
  EXPECT_EQ(h.app().current_command(), line);

  line->End();
  EXPECT_EQ(h.last_prompt(), "ｺﾏﾝﾄﾞを入力して下さい");
  EXPECT_EQ(h.app().previous_command_id(), kLineId);
}

TEST(Dispatch, NestsTenCallsAndRefusesTheEleventh) {
  CommandHarness h;
  auto* line = h.Put<RecordingCommand>(kLineSlot);
  auto* circle = h.Put<RecordingCommand>(kCircleSlot);
  ASSERT_TRUE(h.Start(kLineId));
  CCommand* caller = line;
  // Two objects call each other in turn, so the same object sits on the stack several times. Even
  // steps enter CIRCLE and odd ones LINE; step 9 therefore leaves LINE current with ten callers
  // below it.
  for (int i = 0; i < 10; ++i) {
    CCommand* next = i % 2 == 0 ? static_cast<CCommand*>(circle) : line;
    caller->CallCommand(i % 2 == 0 ? kCircleId : kLineId, 0, 0);
    ASSERT_EQ(h.app().current_command(), next) << i;
    caller = next;
  }
  EXPECT_EQ(h.app().command_stack_depth(), 10);
  const int beeps = h.beeps();
  caller->CallCommand(kLineId, 0, 0);
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(h.app().current_command(), caller);
  EXPECT_EQ(h.app().command_stack_depth(), 10);

  // Each end resumes the command under it with mode 0.
  caller->End();
  EXPECT_EQ(h.app().command_stack_depth(), 9);
  EXPECT_EQ(h.app().current_command(), circle);
  EXPECT_EQ(circle->resumes, 1);
}

TEST(Dispatch, TransparentCommandsNestUpToFiveLevels) {
  CommandHarness h;
  auto* line = h.Put<RecordingCommand>(kLineSlot);
  auto* zoom = h.Put<RecordingCommand>(kZoomSlot);
  h.Put<RecordingCommand>(kPanSlot);
  // Each command started below needs an object in its slot, so that a refusal can only come from
  // the nesting rules.
  for (int slot : {172, 173, 174, 175}) h.Put<RecordingCommand>(slot);
  ASSERT_TRUE(h.Start(kLineId));
  InputRequest* line_request = h.app().current_request();
  ASSERT_EQ(line_request, &line->request);

  // The view menu's handlers start these transparently by keyword.
  auto start = [&](int id, const char* keyword) {
    // The answer is taken before the queue runs, because the start of input is posted to the frame
    // and handled later.
    const bool started = h.app().StartCommand(id, keyword, 0, true);
    h.RunUntilIdle();
    return started;
  };
  ASSERT_TRUE(start(kZoomId, "ZOOM"));
  EXPECT_EQ(h.app().current_command(), zoom);
  EXPECT_EQ(h.app().input_state_depth(), 1);
  int beeps = h.beeps();
  // Refused because ZOOM is already running, not for depth: only one level is in use here.
  EXPECT_FALSE(start(kZoomId, "ZOOM"));  // ZOOM inside ZOOM
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_TRUE(start(kPanId, "PAN"));
  EXPECT_TRUE(start(32777, "ZOOMIN"));
  EXPECT_TRUE(start(32778, "ZOOMOUT"));
  EXPECT_TRUE(start(32842, "LAYERON"));
  EXPECT_EQ(h.app().input_state_depth(), 5);
  beeps = h.beeps();
  EXPECT_FALSE(start(32843, "LAYEROFF"));
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(h.app().current_command(), h.app().GetCommand("LAYERON"));
  // After one ends another may start.
  h.app().current_command()->End();
  // Ending LAYERON brings the depth from five to four, which leaves room for the start refused
  // just before.
  EXPECT_TRUE(start(32843, "LAYEROFF"));
}

TEST(Dispatch, EndingTransparentCommandRestoresTheRequestAndPrompt) {
  CommandHarness h;
  auto* line = h.Put<RecordingCommand>(kLineSlot);
  auto* zoom = h.Put<RecordingCommand>(kZoomSlot);
  zoom->ask_on_start = 0;
  ASSERT_TRUE(h.Start(kLineId));
  ASSERT_TRUE(h.app().StartCommand(kZoomId, "ZOOM", 0, true));
  h.RunUntilIdle();
  zoom->End();
  EXPECT_EQ(h.app().current_command(), line);
  EXPECT_EQ(h.app().current_request(), &line->request);
  EXPECT_EQ(h.app().current_command_id(), kLineId);
  // Stops the test before the index below, where an unsigned size under 2 would wrap around.
  ASSERT_GE(h.frame().prompts.size(), 2u);
  // Two prompts are written in order: first the idle one as ZOOM ends, then the one of the
  // interrupted LINE, which must stay on show.
  EXPECT_EQ(h.frame().prompts[h.frame().prompts.size() - 2], "ｺﾏﾝﾄﾞを入力して下さい");
  EXPECT_EQ(h.last_prompt(), "点を指示");
}

TEST(Dispatch, CallByNameAndReplace) {
  CommandHarness h;
  auto* line = h.Put<RecordingCommand>(kLineSlot);
  auto* circle = h.Put<RecordingCommand>(kCircleSlot);
  ASSERT_TRUE(h.Start(kLineId));
  int beeps = h.beeps();
  line->CallCommandByName("NOSUCH", 0, 0);
  line->CallCommandByName("", 0, 0);
  circle->CallCommandByName("LINE", 0, 0);  // the caller is not current
  // Exactly one beep for each of the three refused calls.
  EXPECT_EQ(h.beeps(), beeps + 3);
  EXPECT_EQ(h.app().current_command(), line);

  // The third argument arrives as the mode of the called command, and the 0 before it keeps the
  // caller on the stack.
  line->CallCommandByName("circle", 0, 4);
  EXPECT_EQ(h.app().current_command(), circle);
  EXPECT_EQ(circle->mode(), 4);
  EXPECT_EQ(circle->caller(), line);
  EXPECT_EQ(h.app().current_command_id(), kCircleId);
  EXPECT_EQ(h.app().command_stack_depth(), 1);

  // Replacing: the caller ends, nothing is pushed, nothing resumes after.
  circle->CallCommand(kLineId, 1, 0);
  EXPECT_EQ(h.app().current_command(), line);
  EXPECT_EQ(line->caller(), nullptr);
  line->End();
  // Runs anything still queued, so that a late resume of the earlier LINE level would show in the
  // depth.
  h.RunUntilIdle();
  EXPECT_EQ(h.app().command_stack_depth(), 0);
}

TEST(Dispatch, EndAllCommandsFollowsExecCommand) {
  CommandHarness h;
  h.Put<RecordingCommand>(kLineSlot);
  auto* circle = h.Put<RecordingCommand>(kCircleSlot);
  ASSERT_TRUE(h.Start(kLineId));
  h.app().current_command()->CallCommand(kCircleId, 0, 0);
  ASSERT_EQ(h.app().current_command(), circle);
  const int beeps = h.beeps();
  EXPECT_FALSE(h.app().EndAllCommands());
  EXPECT_EQ(h.beeps(), beeps + 1);
  // With the setting on, one call ends both CIRCLE and the LINE waiting below it.
  h.app().settings.bExecCommand = 1;
  EXPECT_TRUE(h.app().EndAllCommands());
  EXPECT_EQ(h.app().current_command(), nullptr);
  EXPECT_EQ(h.app().command_stack_depth(), 0);
}

TEST(Dispatch, NoDialogFromToolBarAndAssignedKeys) {
  CommandHarness h;
  auto* line = h.Put<RecordingCommand>(kLineSlot);
  h.app().settings.bExecCommand = 1;
  h.app().settings.bNoDialogExec = 1;
  h.app().settings.nNoDialogExecButton = 2;
  h.StartFromToolBar(kLineId, 2);
  h.StartFromToolBar(kLineId, 1);
  h.Start(kLineId);
  // Only the press whose button equals nNoDialogExecButton sets the flag: button 2 does, button 1
  // and the menu start do not.
  EXPECT_EQ(line->no_dialog_at_start, (std::vector<bool>{true, false, false}));

  // An assigned key with the no-dialog mark: only the next start sees it.
  h.app().key_assignments.ids['L'][KeyAssignTables::kAlone] = kLineId;
  h.app().key_assignments.flags['L'][KeyAssignTables::kAlone] = 1;
  ASSERT_TRUE(h.app().OnAssignedKey('L', false, false, 0));
  h.RunUntilIdle();
  line->Start(h.app().ActiveCommandView(), &h.doc(), 0);
  // Entries 0 to 2 came from the starts above, so 3 is the key's start and 4 the direct one.
  EXPECT_TRUE(line->no_dialog_at_start[3]);
  EXPECT_FALSE(line->no_dialog_at_start[4]);
  // Resume keeps the flag, End clears it.
  h.StartFromToolBar(kLineId, 2);
  line->Resume(h.app().ActiveCommandView(), &h.doc(), 0);
  EXPECT_TRUE(line->no_dialog());
  line->End();
  EXPECT_FALSE(line->no_dialog());
  EXPECT_EQ(line->view(), nullptr);
  EXPECT_EQ(line->mode(), 0);
}

TEST(Dispatch, AutoSaveBeforeOrdinaryStarts) {
  CommandHarness h;
  h.Put<RecordingCommand>(kLineSlot);
  auto* zoom = h.Put<RecordingCommand>(kZoomSlot);
  zoom->ask_on_start = 0;
  std::vector<int> saves;  // AutoSave as the writer saw it
  h.app().auto_save_document = [&](document::COrvaneDoc* doc) {
    EXPECT_EQ(doc, &h.doc());
    // The sum is 0 only while both settings read as off during the write; afterwards both must
    // read 1 again.
    saves.push_back(h.app().settings.AutoSave + h.app().settings.AutoSaveCommand);
  };
  h.app().settings.bExecCommand = 1;
  h.Start(kLineId);  // not modified, not on
  h.doc().SetModifiedFlag(true);
  h.Start(kLineId);  // "AutoSaveCommand" off
  h.app().settings.AutoSaveCommand = 1;
  h.Start(kLineId);
  h.app().StartCommand(kZoomId, "ZOOM", 0, true);  // transparent: no copy
  // One entry means one copy, made by the third start, when the drawing was modified and the
  // setting on.
  EXPECT_EQ(saves, std::vector<int>{0});
  EXPECT_EQ(h.app().settings.AutoSaveCommand, 1);
  EXPECT_EQ(h.app().settings.AutoSave, 1);
}

TEST(Dispatch, NullRebindingKeepsTheBinding) {
  CommandHarness h;
  auto* line = h.Put<RecordingCommand>(kLineSlot);
  ASSERT_TRUE(h.Start(kLineId));
  // A null view or document is ignored, so a running command keeps what it was started with.
  line->SetView(nullptr);
  line->SetDocument(nullptr);
  EXPECT_EQ(line->view(), &h.view());
  EXPECT_EQ(line->document(), &h.doc());
}

}  // namespace
}  // namespace command::testing
