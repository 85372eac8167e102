/*
 * Drives the double line command through the test harness, from stored settings or the option
 * dialog to the lines and arcs in the document. Most tests write settings, start the command,
 * click points and compare the live figures, then check how many undo steps the result took.
 * Settings are taken up at the start, so a test that changes them ends the command and starts it
 * again. Picks are scripted by position, since the harness view answers from a script. The later
 * tests cover opening the lines a wall meets and the dialog's own rules, including what is written
 * to the profile.
 */
#include "commands/arch/wall_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/arch/arch_commands.h"
#include "commands/draw/tests/draw_test_support.h"
#include "platform/messages.h"
#include "platform/testing/comma_locale.h"

namespace commands::arch {
namespace {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;

constexpr int kWall = 32796;

// Equality is exact and includes direction: the same line with its ends swapped is a different
// Seg. The expected coordinates must therefore be in drawing order.
struct Seg {
  double x1, y1, x2, y2;
  bool operator==(const Seg&) const = default;
};

class WallCommandTest : public ::testing::Test {
 protected:
  // The commands have to be registered before the application creates them.
  WallCommandTest() {
    RegisterArchCommands();
    h.app().CreateCommands();
  }
  // Two overloads, because the profile keeps switches as integers and lengths as text. A change
  // made while the command runs takes effect at the next start.
  void Setting(const char* key, int value) { h.profile().WriteInt("Wline", key, value); }
  void Setting(const char* key, const char* value) {
    h.profile().WriteString("Wline", key, value);
  }
  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. If the start
  // fails the result may be null.
  CWLine* StartWithoutDialog() {
    EXPECT_TRUE(h.StartMenuWithoutDialog(kWall));
    return Command();
  }
  CWLine* StartWithDialog() {
    EXPECT_TRUE(h.StartMenu(kWall));
    return Command();
  }
  // The document asks a running command only when it has a step to undo
  // or redo.
  void PendingUndoAndRedo() {
    // Sets both counters without any real step behind them, so that undo and redo reach the
    // running command.
    h.doc().set_undo_count(1);
    h.doc().set_redo_count(1);
  }
  // Does nothing to a command that has already ended. Running until idle lets the pending work
  // finish before the test looks at the document.
  void EndCommand() {
    if (CWLine* c = Command()) c->End();
    h.RunUntilIdle();
  }
  CWLine* Command() { return dynamic_cast<CWLine*>(h.app().current_command()); }
  // Null means that no wall dialog is open; tests use this to tell an accepted OK from a refused
  // one.
  CWLineDlg* Dialog() { return dynamic_cast<CWLineDlg*>(h.app().CurrentOptionDialog()); }
  void Ok() {
    ASSERT_NE(Dialog(), nullptr);
    Dialog()->PressButton(1);
    h.RunUntilIdle();
  }
  // Keeps the order of the live records, so comparing with an expected list also checks the order
  // in which the sides were drawn.
  std::vector<Seg> Lines() {
    std::vector<Seg> out;
    for (const PrimitiveRecord* r : h.Live())
      if (r->type() == geometry::OBJ_LINE)
        out.push_back({Get(r, line::x1), Get(r, line::y1), Get(r, line::x2), Get(r, line::y2)});
    return out;
  }
  int Count(std::uint8_t type) {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const PrimitiveRecord* r : h.Live()) n += r->type() == type;
    return n;
  }

  draw::testing::DrawHarness h;
};

TEST_F(WallCommandTest, AFreshInstallationDrawsTwoHundredThickWallsAsOneUndoStep) {
  ASSERT_NE(StartWithoutDialog(), nullptr);
  EXPECT_EQ(h.last_prompt(), "ダブル線：開始点");
  h.ClickAt(0, 0);
  EXPECT_EQ(h.last_prompt(), "ダブル線：次の点");
  // The second point may not be the first.
  h.ClickAt(0, 0);
  EXPECT_EQ(h.beeps(), 1);
  // Read after the first point, so the difference is what the finished wall alone adds.
  const int steps = h.undo_steps();
  h.ClickAt(1000, 0);
  // Thickness 200 puts each side 100 from the clicked line. The right side comes first, here at y
  // = -100, then the left.
  const std::vector<Seg> expected = {{0, -100, 1000, -100}, {0, 100, 1000, 100}};
  EXPECT_EQ(Lines(), expected);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  // The next wall starts at once.
  EXPECT_EQ(Command()->step(), 0);
  EXPECT_EQ(h.last_prompt(), "ダブル線：開始点");
  h.doc().OnEditUndo();
  EXPECT_TRUE(h.Live().empty());
}

TEST_F(WallCommandTest, AnIntervalEqualToTheThicknessDrawsNoIntervalPair) {
  Setting("IntervalChk", 1);
  Setting("Interval", "200");
  StartWithoutDialog();
  // The stored switch is on, but an interval of 200 equals the default thickness and the pair
  // would fall on the wall's own sides, so it is turned off for the run.
  EXPECT_FALSE(Command()->interval_on());
  h.ClickAt(0, 0);
  h.ClickAt(1000, 0);
  EXPECT_EQ(Lines().size(), 2u);
  EndCommand();
  // The sign is dropped on loading, giving 600.
  Setting("Interval", "-600");
  StartWithoutDialog();
  EXPECT_TRUE(Command()->interval_on());
  EXPECT_EQ(Command()->settings().Interval, 600);
  h.ClickAt(0, 1000);
  h.ClickAt(1000, 1000);
  // Two lines from the first wall and four from the second, which has its sides and the interval
  // pair.
  EXPECT_EQ(Lines().size(), 6u);
}

TEST_F(WallCommandTest, StoredValuesOutOfRangeAreMadeSafe) {
  Setting("Continue", 7);
  Setting("SearchErr", "0");
  StartWithoutDialog();
  // An unknown method number falls back to the single method. A tolerance of 0, or text that is no
  // number, is replaced by 50000.
  EXPECT_EQ(Command()->settings().Continue, kSingleMethod);
  EXPECT_EQ(Command()->settings().SearchErr, 50000);
  Setting("SearchErr", "x");
  EndCommand();
  StartWithoutDialog();
  EXPECT_EQ(Command()->settings().SearchErr, 50000);
}

TEST_F(WallCommandTest, TheStrictSearchIsHeldOffWhileTheCommandRuns) {
  h.app().settings.bSearchStrictDist = 1;
  StartWithoutDialog();
  // The command clears the application's setting at its start and puts the old value back at its
  // end, even when it ends with a wall half drawn.
  EXPECT_EQ(h.app().settings.bSearchStrictDist, 0);
  h.ClickAt(0, 0);
  EndCommand();
  EXPECT_EQ(h.app().settings.bSearchStrictDist, 1);
}

TEST_F(WallCommandTest, SingleArcsRefuseCollinearPointsAndTooSmallRadii) {
  Setting("LineType", 1);
  StartWithoutDialog();
  h.ClickAt(0, 0);
  h.ClickAt(2000, 0);
  // Only this third point is refused. The two ends stay, so the next click completes the arc.
  h.ClickAt(1000, 0);  // collinear
  EXPECT_EQ(h.beeps(), 1);
  // Through (1000, 1000): radius 1000.
  h.ClickAt(1000, 1000);
  EXPECT_EQ(Count(geometry::OBJ_ARC), 2);
  EXPECT_EQ(Command()->figure_kind(), 1);
  // A radius of 50 with thickness 200 beeps.
  h.ClickAt(0, 5000);
  h.ClickAt(100, 5000);
  // These points lie on a circle of radius 50, while half the thickness is 100, so the inner side
  // would need a radius of -50.
  h.ClickAt(50, 5050);
  EXPECT_EQ(h.beeps(), 2);
  EXPECT_EQ(Count(geometry::OBJ_ARC), 2);
}

TEST_F(WallCommandTest, AnOffsetLineIsATemporaryFigureUntilTheSideIsGiven) {
  Setting("OffsetChk", 1);
  Setting("OffsetSize", "1000");
  StartWithoutDialog();
  h.ClickAt(0, 0);
  h.ClickAt(1000, 0);
  EXPECT_EQ(h.last_prompt(), "ダブル線：指定方向");
  const std::vector<Seg> base = {{0, 0, 1000, 0}};
  // Only the base line as clicked is shown so far; the offset has not been applied.
  EXPECT_EQ(Lines(), base);
  // Undo would work under the temporary figure: refused.
  PendingUndoAndRedo();
  h.doc().OnEditUndo();
  EXPECT_EQ(h.beeps(), 1);
  // Clears the made-up counters, so that the undo at the end works on the step the wall itself
  // records.
  h.doc().set_undo_count(0);
  h.doc().set_redo_count(0);
  h.MoveTo(500, 700);
  EXPECT_EQ(Command()->request().rubber_count, 3);
  // The click chooses the side, not the distance: y = 700 lies above the line, and the centre goes
  // to the set offset of 1000, with sides at 900 and 1100.
  h.ClickAt(500, 700);
  const std::vector<Seg> expected = {{0, 900, 1000, 900}, {0, 1100, 1000, 1100}};
  EXPECT_EQ(Lines(), expected);
  h.doc().OnEditUndo();
  // An empty drawing shows that the temporary base line is gone too, not just the two sides.
  EXPECT_TRUE(h.Live().empty());
}

TEST_F(WallCommandTest, ContinuousWallsAreBuiltFromTheMenu) {
  Setting("Continue", kContinuousMethod);
  StartWithoutDialog();
  h.ClickAt(0, 0);
  h.ClickAt(1000, 0);
  h.ClickAt(1000, 1000);
  EXPECT_EQ(Lines().size(), 2u);  // the temporary centre lines
  h.ClickAt(1000, 1000, 2);
  ASSERT_FALSE(h.frame().list_menus.empty());
  EXPECT_EQ(h.frame().list_menus.back().items, platform::MessageText(CWLine::kMenuText));
  const int steps = h.undo_steps();
  h.PickListItem(CWLine::kMenuFinish);
  // The right-hand chain comes first, then the left. At the corner they are mitred, the outer at
  // (1100, -100) and the inner at (900, 100).
  const std::vector<Seg> expected = {{0, -100, 1100, -100},
                                     {1100, -100, 1100, 1000},
                                     {0, 100, 900, 100},
                                     {900, 100, 900, 1000}};
  EXPECT_EQ(Lines(), expected);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  h.doc().OnEditUndo();
  EXPECT_TRUE(h.Live().empty());
}

TEST_F(WallCommandTest, StepBackRemovesAWholeArcAndUndoOnlyTheLastLine) {
  Setting("Continue", kContinuousMethod);
  StartWithoutDialog();
  h.ClickAt(0, 0);
  h.ClickAt(1000, 0);
  h.ClickAt(1000, 0, 2);
  h.PickListItem(CWLine::kMenuTangentArc);
  // A point on the tangent of the chain's end adds a line.
  h.ClickAt(2000, 0);
  EXPECT_EQ(Command()->source_count(), 2);
  // The chain arrives at (2000, 0) heading along x, so the tangent arc to (3000, 1000) has radius
  // 1000. It is one figure in the drawing but raises the source count by two, from 2 to 4.
  h.ClickAt(3000, 1000);  // a quarter circle round (2000, 1000)
  EXPECT_EQ(Command()->source_count(), 4);
  EXPECT_EQ(Count(geometry::OBJ_ARC), 1);
  // Undo with an arc as the current kind beeps.
  PendingUndoAndRedo();
  h.doc().OnEditUndo();
  EXPECT_EQ(h.beeps(), 1);
  h.ClickAt(3000, 1000, 2);
  h.PickListItem(CWLine::kMenuBack);
  // Stepping back takes off both entries of the arc and moves the last point back to where the arc
  // began.
  EXPECT_EQ(Command()->source_count(), 2);
  EXPECT_EQ(Count(geometry::OBJ_ARC), 0);
  EXPECT_EQ(h.view().LastPoint().x, 2000);
  // Undo at step 1 with lines removes only the last element; redo beeps.
  h.doc().OnEditUndo();
  EXPECT_EQ(Command()->source_count(), 1);
  EXPECT_EQ(Lines().size(), 1u);
  h.doc().OnEditRedo();
  // The first beep was the undo refused above; the second is this redo.
  EXPECT_EQ(h.beeps(), 2);
  // Ending the command leaves no temporary figure behind.
  EndCommand();
  EXPECT_TRUE(h.Live().empty());
}

TEST_F(WallCommandTest, PickedFiguresBecomeWallsAndGoInTheSameUndoStep) {
  h.doc().AddLine(0, 0, 1000, 0, 0, 0);
  Setting("Continue", kPickMethod);
  StartWithoutDialog();
  EXPECT_EQ(h.last_prompt(), "ダブル線：プリミティブ指示");
  // Makes a pick at (500, 0) answer with entity 0, the line added above. Positions without a
  // script find nothing, as the click at (5000, 5000) shows.
  h.ScriptPick(500, 0, 0);
  h.ClickAt(500, 0);
  const std::vector<Seg> expected = {{0, -100, 1000, -100}, {0, 100, 1000, 100}};
  EXPECT_EQ(Lines(), expected);
  EXPECT_EQ(h.view().picks_script.masks_asked.back(), CWLine::kPickMask);
  // A single undo removes the walls and brings the picked line back, so its removal belongs to the
  // same step.
  h.doc().OnEditUndo();
  const std::vector<Seg> base = {{0, 0, 1000, 0}};
  EXPECT_EQ(Lines(), base);
  // Nothing under the cursor beeps.
  h.ClickAt(5000, 5000);
  EXPECT_EQ(h.beeps(), 1);
}

TEST_F(WallCommandTest, KeepingTheBaseLeavesThePickedFigure) {
  h.doc().AddLine(0, 0, 1000, 0, 0, 0);
  Setting("Continue", kPickMethod);
  Setting("BaseChk", 1);
  StartWithoutDialog();
  h.ScriptPick(500, 0, 0);
  h.ClickAt(500, 0);
  // The two wall sides and the base line, which stays.
  EXPECT_EQ(Lines().size(), 3u);
}

TEST_F(WallCommandTest, ASelectionAtStartLimitsPicksToSelectedFigures) {
  h.doc().AddLine(0, 0, 1000, 0, 0, 0);
  Setting("Continue", kPickMethod);
  StartWithoutDialog();
  EXPECT_EQ(Command()->selection_filter(), 1);
  EndCommand();
  // The selection is made while no command runs, because the filter is fixed at the start: 1 with
  // nothing selected, 2 with a selection.
  h.SelectAll();
  StartWithoutDialog();
  EXPECT_EQ(Command()->selection_filter(), 2);
}

TEST_F(WallCommandTest, AutomaticSearchCollectsTheConnectedChain) {
  h.doc().AddLine(0, 0, 1000, 0, 0, 0);
  h.doc().AddLine(1000, 0, 1000, 1000, 0, 0);
  Setting("Continue", kPickMethod);
  Setting("AutomaticChk", 1);
  StartWithoutDialog();
  // Only the first line is scripted. The second has to be found through the shared end (1000, 0).
  h.ScriptPick(500, 0, 0);
  h.ClickAt(500, 0);
  // Two edge chains of two lines; both centre lines are gone.
  EXPECT_EQ(Lines().size(), 4u);
  // The sides of the first leg lie at y = -100 and y = 100, so a line with both ends at y = 0
  // could only be the old centre line.
  for (const Seg& s : Lines()) EXPECT_FALSE(s.y1 == 0 && s.y2 == 0);
}

TEST_F(WallCommandTest, AFullDrawingEndsTheCommandWithItsMessage) {
  // Room for one figure, while the wall needs two lines.
  h.LimitStore(1);
  StartWithoutDialog();
  h.ClickAt(0, 0);
  h.ClickAt(1000, 0);
  EXPECT_EQ(h.last_message(), "データがいっぱいです。ダブル線コマンドを終了します。");
  EXPECT_FALSE(h.Running());
}

// ----- The envelope clean-up through the command

// The view's nearest hits at the four probe ends of a vertical wall from
// (0, y0) to (0, y1): the line at `start` below, the one at `end` above.
void ScriptProbeHits(draw::testing::DrawHarness& h, double y0, double y1, int start, int end) {
  using command::testing::FakePicks;
  // The probes lie half the default thickness to either side of the wall. A negative index leaves
  // that end without a hit.
  for (double x : {-100.0, 100.0}) {
    if (start >= 0) h.view().picks_script.nearest[FakePicks::At({x, y0})] = {0xFFFFFFFF, {{start, 0}}};
    if (end >= 0) h.view().picks_script.nearest[FakePicks::At({x, y1})] = {0xFFFFFFFF, {{end, 0}}};
  }
}

TEST_F(WallCommandTest, TheEnvelopeOpensTheMetLineInTheWallsUndoStep) {
  h.doc().AddLine(-1000, 0, 1000, 0, 0, 0);
  Setting("InclusionChk", 1);
  StartWithoutDialog();
  ScriptProbeHits(h, 0, 1000, 0, -1);
  const int steps = h.undo_steps();
  h.ClickAt(0, 0);
  h.ClickAt(0, 1000);
  // The met line is cut where the wall's sides cross it, at x = -100 and x = 100. Its two pieces
  // come first, then the right and left sides of the wall.
  const std::vector<Seg> expected = {{-1000, 0, -100, 0},
                                     {100, 0, 1000, 0},
                                     {100, 0, 100, 1000},
                                     {-100, 0, -100, 1000}};
  EXPECT_EQ(Lines(), expected);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  h.doc().OnEditUndo();
  const std::vector<Seg> whole = {{-1000, 0, 1000, 0}};
  EXPECT_EQ(Lines(), whole);
}

TEST_F(WallCommandTest, AFailedBuildTakesBackTheFiguresItOpened) {
  // Room for the pieces of the first met line only.
  h.LimitStore(4);
  h.doc().AddLine(-1000, 0, 1000, 0, 0, 0);
  h.doc().AddLine(-1000, 1000, 1000, 1000, 0, 0);
  Setting("InclusionChk", 1);
  StartWithoutDialog();
  ScriptProbeHits(h, 0, 1000, 0, 1);
  h.ClickAt(0, 0);
  h.ClickAt(0, 1000);
  EXPECT_EQ(h.last_message(), "データがいっぱいです。ダブル線コマンドを終了します。");
  EXPECT_FALSE(h.Running());
  // The two lines and the two pieces of the first use up the four places, so opening the second
  // line fails. Both lines must then be whole again.
  const std::vector<Seg> before = {{-1000, 0, 1000, 0}, {-1000, 1000, 1000, 1000}};
  EXPECT_EQ(Lines(), before);
  // The partial work is taken back without being offered for redo; otherwise a redo could bring
  // half a wall back.
  EXPECT_FALSE(h.doc().OnUpdateEditRedo());
}

// ----- The option dialog

TEST_F(WallCommandTest, TheDialogOpensCompactAndSwitchesItsParts) {
  StartWithDialog();
  CWLineDlg* d = Dialog();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Text(CWLineDlg::kDetail), "詳細設定(&M)>>");
  EXPECT_FALSE(d->Visible(CWLineDlg::kIntervalCheck));
  EXPECT_FALSE(d->Enabled(CWLineDlg::kCaps));
  EXPECT_TRUE(d->Checked(CWLineDlg::kSingle));
  EXPECT_TRUE(d->Enabled(CWLineDlg::kLine));
  EXPECT_FALSE(d->Enabled(CWLineDlg::kActive));
  d->PressButton(CWLineDlg::kDetail);
  EXPECT_EQ(d->Text(CWLineDlg::kDetail), "標準設定(&M)>>");
  EXPECT_TRUE(d->Visible(CWLineDlg::kIntervalCheck));
  // The method's switches.
  d->UserSetChecked(CWLineDlg::kContinuous, true);
  EXPECT_FALSE(d->Checked(CWLineDlg::kSingle));
  for (int id : {CWLineDlg::kLine, CWLineDlg::kArc, CWLineDlg::kActive, CWLineDlg::kKeepBase,
                 CWLineDlg::kAutomatic})
    EXPECT_FALSE(d->Enabled(id)) << id;
  d->UserSetChecked(CWLineDlg::kPick, true);
  EXPECT_TRUE(d->Enabled(CWLineDlg::kAutomatic));
  // The end gap and the envelope clean-up exclude each other.
  d->UserSetChecked(CWLineDlg::kEnvelope, true);
  EXPECT_TRUE(d->Enabled(CWLineDlg::kLimit));
  // The exclusion works both ways: ticking either switch clears the other, and the limit field
  // follows the envelope switch.
  d->UserSetChecked(CWLineDlg::kEndGapCheck, true);
  EXPECT_FALSE(d->Checked(CWLineDlg::kEnvelope));
  EXPECT_FALSE(d->Enabled(CWLineDlg::kLimit));
  d->UserSetChecked(CWLineDlg::kEnvelope, true);
  EXPECT_FALSE(d->Checked(CWLineDlg::kEndGapCheck));
}

TEST_F(WallCommandTest, TheToleranceFieldAndItsDefaults) {
  h.app().settings.bEditCheck = 0;
  StartWithDialog();
  CWLineDlg* d = Dialog();
  d->PressButton(CWLineDlg::kDetail);
  // Entering a tolerance ticks the automatic search by itself.
  d->UserSetText(CWLineDlg::kErr, "2");
  EXPECT_TRUE(d->Checked(CWLineDlg::kAutomatic));
  // Moves the switches away from their defaults first, so that the button has something to
  // restore.
  d->UserSetChecked(CWLineDlg::kAutomatic, false);
  d->UserSetChecked(CWLineDlg::kGroup, true);
  d->UserSetChecked(CWLineDlg::kLayer, false);
  d->PressButton(CWLineDlg::kDefaults);
  EXPECT_EQ(d->Text(CWLineDlg::kErr), "1.000000");
  EXPECT_TRUE(d->Checked(CWLineDlg::kAutomatic));
  EXPECT_FALSE(d->Checked(CWLineDlg::kGroup));
  EXPECT_TRUE(d->Checked(CWLineDlg::kLayer));
}

// Under a locale with a decimal comma the defaults button writes the
// tolerance with a point: it wrote "1,000000", which OK then refused.
TEST_F(WallCommandTest, DefaultToleranceUnderACommaDecimalLocalePassesOk) {
  // Declared before the dialog opens and in scope to the end, so both the defaults button and OK
  // work under the comma.
  platform::testing::CommaLocale comma;
  StartWithDialog();
  CWLineDlg* d = Dialog();
  ASSERT_NE(d, nullptr);
  d->PressButton(CWLineDlg::kDetail);
  // A different value first, so that the text checked below must have been written by the button.
  d->UserSetText(CWLineDlg::kErr, "2.5");
  d->PressButton(CWLineDlg::kDefaults);
  EXPECT_EQ(d->Text(CWLineDlg::kErr), "1.000000");
  Ok();
  EXPECT_EQ(Dialog(), nullptr) << h.last_message();
}

TEST_F(WallCommandTest, AThicknessNotAboveTheToleranceBringsTheDialogBack) {
  StartWithDialog();
  CWLineDlg* d = Dialog();
  d->PressButton(CWLineDlg::kDetail);
  d->UserSetChecked(CWLineDlg::kPick, true);
  d->UserSetChecked(CWLineDlg::kAutomatic, true);
  // The tolerance rule applies to the automatic search, which is why the pick method and its
  // switch are set first.
  d->UserSetText(CWLineDlg::kThick, "1");
  Ok();
  EXPECT_EQ(h.last_message(), "厚さを自動検索の誤差より大きくしてください。");
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(h.profile().GetInt("Wline", "Continue", -1), -1);  // nothing written
  // The dialog is fetched again after the refusal instead of using the earlier pointer.
  Dialog()->UserSetText(CWLineDlg::kThick, "300");
  Ok();
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(h.profile().GetInt("Wline", "Continue", -1), kPickMethod);
  EXPECT_EQ(h.last_prompt(), "ダブル線：プリミティブ指示");
}

TEST_F(WallCommandTest, TheSingleMethodClearsPickSwitchesOnlyForTheRun) {
  Setting("ActiveChk", 1);
  Setting("BaseChk", 1);
  StartWithDialog();
  Ok();
  // The single method has no use for the pick switches, so they are 0 in the running settings
  // while the profile keeps the stored 1. When the dialog comes back it shows the stored choice
  // again.
  EXPECT_EQ(Command()->settings().ActiveChk, 0);
  EXPECT_EQ(Command()->settings().BaseChk, 0);
  EXPECT_EQ(h.profile().GetInt("Wline", "BaseChk", -1), 1);
  h.ClickAt(0, 0, 2);  // back at the first step: the dialog again
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_TRUE(Dialog()->Checked(CWLineDlg::kActive));
}

TEST_F(WallCommandTest, AMeasuredOffsetReopensTheDialogWithIt) {
  StartWithDialog();
  // Closes the dialog while the command keeps running and waits for two points. Their distance,
  // here from (0, 0) to (0, 750), becomes the offset, and the reopened dialog has the offset
  // switch ticked.
  Dialog()->PressButton(CWLineDlg::kOffsetPick);
  h.RunUntilIdle();
  EXPECT_EQ(Dialog(), nullptr);
  h.ClickAt(0, 0);
  h.ClickAt(0, 750);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Command()->settings().OffsetSize, 750);
  EXPECT_TRUE(Dialog()->Checked(CWLineDlg::kOffsetCheck));
}

}  // namespace
}  // namespace commands::arch
