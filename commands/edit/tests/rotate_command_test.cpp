/*
 * Exercises the ROTATE command from its option dialog to the turned figures in the drawing. A turn
 * can come from a typed angle, from two reference points dragged with a preview, or from two
 * reference lines that offer two candidate angles. The centre is asked for first in each of these,
 * and the command's step number tells which click it expects next. Other tests cover angles
 * measured by clicks, group numbering over repeated turns, undo, and a record store with no room
 * left. Figures are found again by their coordinates, because a turn may leave its result in other
 * records than the source.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "commands/edit/rotate_command.h"
#include "commands/edit/tests/edit_test_support.h"
#include "document/orvane_doc.h"
#include "platform/messages.h"
#include "platform/settings_store.h"

namespace commands::edit::testing {
namespace {

using command::testing::FakePicks;
using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;

constexpr int kRotate = 32816;

class RotateTest : public ::testing::Test {
 protected:
  CRotate* Command() { return dynamic_cast<CRotate*>(h.app().current_command()); }
  ui::CCommandDialog* Dialog() { return h.app().CurrentOptionDialog(); }
  int SelectedLine(double x1, double y1, double x2, double y2, int group = 0) {
    const int i = h.doc().AddLine(x1, y1, x2, y2, 0, 0);
    // The group is written straight into the record, before the line is selected.
    h.doc().records()[i].set_group(static_cast<std::uint16_t>(group));
    h.Select(i);
    return i;
  }
  // The live line starting nearest (x, y), or null.
  const PrimitiveRecord* LineFrom(double x, double y) {
    // The start must agree within 1e-9 on both axes, and the first match wins. A line that is
    // further off counts as absent, which ExpectEnd then reports as a null record.
    for (const PrimitiveRecord* r : h.Live())
      if (r->type() == geometry::OBJ_LINE && std::fabs(Get(r, line::x1) - x) < 1e-9 &&
          std::fabs(Get(r, line::y1) - y) < 1e-9)
        return r;
    return nullptr;
  }
  void ExpectEnd(const PrimitiveRecord* r, double x2, double y2) {
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(Get(r, line::x2), x2, 1e-9);
    EXPECT_NEAR(Get(r, line::y2), y2, 1e-9);
  }
  // Starts ROTATE and confirms dialog 107 with boxes set as given.
  void StartWith(std::map<int, bool> boxes, std::map<int, std::string> texts = {}) {
    ASSERT_TRUE(h.StartMenu(kRotate));
    ASSERT_NE(Dialog(), nullptr);
    // Texts go in before boxes because typing can tick a box: an angle ticks kRotation and clears
    // kLine. Setting the boxes last lets the caller's values stand. The boxes are applied in
    // ascending id order, which matters when one of them clears another.
    for (const auto& [id, text] : texts) Dialog()->UserSetText(id, text);
    for (const auto& [id, on] : boxes) Dialog()->UserSetChecked(id, on);
    h.DialogOk();
  }
  // The view finds line `index` at (x, y).
  void LineAt(double x, double y, int index) {
    // Only this exact point is scripted. A click at a point without an entry finds no line, which
    // the tests use for a missed pick.
    h.view().picks_script.nearest[FakePicks::At({x, y})] = {0xFFFFFFFF, {{index, 0}}};
  }
  // More selected lines than a copy of them leaves room for in a drawing
  // that may not grow.
  void FillWithSelectedLines() {
    // The loop stops once the used records exceed half the capacity by more than 5. At a capacity
    // of 1000 that is 506 used and 494 free, too few for a second set. Capacity is read again on
    // each pass, in case adding lines has enlarged the store.
    while (h.doc().used_count() * 2 <= h.doc().capacity() + 10) {
      // The lines are stacked 5 apart, the first from (10,0) to (20,0). A quarter turn about the
      // origin sends the line at height y to a start of (-y, 10), so only the first one lands at
      // (0,10).
      SelectedLine(10, 5.0 * lines_, 20, 5.0 * lines_);
      ++lines_;
    }
    // The limit is set after filling, at the capacity reached, so the command cannot gain room by
    // growing the store.
    h.doc().SetRecordLimitForTesting(h.doc().capacity());
  }
  EditHarness h;
  int lines_ = 0;
};

// Whole quarter turns are exact: the cosine of the double nearest a quarter
// turn (6e-17, not 0) once set a line 1e20 from the centre about 6000 beside
// its place.
TEST(RotateTyped, TurnsAboutTheCentreAsOneUndoStep) {
  // A turn by 90 maps (x, y) to (-y, x), so (1e20, 5.5) becomes (-5.5, 1e20). 270 must match -90,
  // and 450 must match 90. In the half turn about x = 30, the start 10 goes to 2 * 30 - 10 = 50.
  const struct {
    const char* angle;
    const char* centre;  // typed: a click lands on whole pixels
    double from[4], to[4];
  } cases[] = {
      {"90", "*0,0", {10, 0, 20, 0}, {0, 10, 0, 20}},
      {"-90", "*0,0", {10, 0, 20, 0}, {0, -10, 0, -20}},
      {"180", "*30,0", {10, 0, 20, 0}, {50, 0, 40, 0}},
      {"90", "*0,0", {1e20, 0, 1e20, 5.5}, {0, 1e20, -5.5, 1e20}},
      {"-90", "*0,0", {1e20, 0, 1e20, 5.5}, {0, -1e20, 5.5, -1e20}},
      {"180", "*0,0", {1e20, 0, 1e20, 5.5}, {-1e20, 0, -1e20, -5.5}},
      {"270", "*0,0", {1e20, 0, 1e20, 5.5}, {0, -1e20, 5.5, -1e20}},
      {"-270", "*0,0", {1e20, 0, 1e20, 5.5}, {0, 1e20, -5.5, 1e20}},
      {"450", "*0,0", {1e20, 0, 1e20, 5.5}, {0, 1e20, -5.5, 1e20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.angle) + " from " + std::to_string(c.from[0]));
    EditHarness h;
    h.Select(h.doc().AddLine(c.from[0], c.from[1], c.from[2], c.from[3], 0, 0));
    ASSERT_TRUE(h.StartMenu(kRotate));
    ui::CCommandDialog* d = h.app().CurrentOptionDialog();
    d->UserSetChecked(CRotateOptionDlg::kRotation, true);
    d->UserSetText(CRotateOptionDlg::kAngle, c.angle);
    h.DialogOk();
    EXPECT_EQ(h.last_prompt(), "回転の中心を指示");
    h.Type(c.centre);
    ASSERT_EQ(h.LiveCount(), 1);
    const PrimitiveRecord* r = h.Live()[0];
    // Compared for equality, not within a tolerance: next to 1e20 even a tiny error in the cosine
    // would swamp the 5.5.
    EXPECT_EQ(Get(r, line::x1), c.to[0]);
    EXPECT_EQ(Get(r, line::y1), c.to[1]);
    EXPECT_EQ(Get(r, line::x2), c.to[2]);
    EXPECT_EQ(Get(r, line::y2), c.to[3]);
    EXPECT_TRUE(h.Running());  // KeepSel off: the next selection is asked for
    EXPECT_EQ(h.doc().selected_count(), 0);
    EXPECT_EQ(h.undo_steps(), 1);
    // One undo has to bring back the original line, which together with the step count shows that
    // the whole turn is a single step.
    h.doc().OnEditUndo();
    ASSERT_EQ(h.LiveCount(), 1);
    EXPECT_EQ(Get(h.Live()[0], line::x2), c.from[2]);
    EXPECT_EQ(Get(h.Live()[0], line::y2), c.from[3]);
  }
}

// About a centre 1e25 off, a line 10000 long would turn into one point,
// which the save drops: the turn is refused with the beep and the centre is
// asked again; a turn the numbers hold is taken.
TEST(RotateFar, ATurnThatWouldLoseAFigureIsRefused) {
  // Near 1e25 neighbouring doubles lie about 2e9 apart, so the ends' distances from the centre,
  // 10000 apart, round to the same number and both ends would land on one point. In the half turn
  // the far value is in y only: the xs become 20001 - 5000.5 = 15000.5 and 20001 - 15000.75 =
  // 5000.25, so the line keeps its length.
  const struct {
    const char* what;
    const char* centre;  // typed: a click lands on whole pixels
    double angle;
    bool refused;
  } cases[] = {
      {"a quarter turn 1e25 off", "*-1e25,10000.25", 90, true},
      {"a slanted turn 1e25 off", "*-1e25,10000.25", 30.5, true},
      {"a half turn 1e25 off, the line turned over its length", "*10000.5,-1e25", 180, false},
      {"a quarter turn near by", "*0.5,0.25", 90, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EditHarness h;
    h.Select(h.doc().AddLine(5000.5, 10000.25, 15000.75, 10000.25, 0, 0));
    ASSERT_TRUE(h.StartMenu(kRotate));
    ui::CCommandDialog* d = h.app().CurrentOptionDialog();
    d->UserSetChecked(CRotateOptionDlg::kRotation, true);
    d->UserSetText(CRotateOptionDlg::kAngle, std::to_string(c.angle));
    h.DialogOk();
    h.Type(c.centre);
    EXPECT_EQ(h.beeps(), c.refused ? 1 : 0);
    EXPECT_EQ(h.undo_steps(), c.refused ? 0 : 1);
    ASSERT_EQ(h.LiveCount(), 1);
    const PrimitiveRecord* r = h.Live()[0];
    if (c.refused) {
      EXPECT_EQ(Get(r, line::x1), 5000.5);
      EXPECT_EQ(Get(r, line::x2), 15000.75);
      EXPECT_EQ(h.last_prompt(), "回転の中心を指示");
      // The selection has to survive a refusal, or there would be nothing to turn when the centre
      // is given again.
      EXPECT_EQ(h.doc().selected_count(), 1);
    } else {
      // Only the survival of the line is checked here, that its two ends still differ; exact
      // positions belong to the typed test.
      EXPECT_TRUE(Get(r, line::x1) != Get(r, line::x2) || Get(r, line::y1) != Get(r, line::y2));
    }
    EXPECT_TRUE(h.Running());
  }
}

TEST_F(RotateTest, ReferencePointsTurnTheDraggedCopyStepByStep) {
  SelectedLine(10, 0, 20, 0);
  // With both the angle and the line box off, the command takes the angle from two reference
  // points.
  StartWith({{CRotateOptionDlg::kRotation, false}, {CRotateOptionDlg::kLine, false}});
  h.ClickAt(0, 0);
  EXPECT_EQ(h.last_prompt(), "回転の参照点の１点目を指示");
  h.ClickAt(10, 0);
  EXPECT_EQ(h.last_prompt(), "回転の参照点の２点目を指示");
  CRotate* cmd = Command();
  ASSERT_NE(cmd, nullptr);
  // n + 500 records, the selection's one record copied behind.
  EXPECT_EQ(cmd->preview().capacity(), 1 + 500);
  EXPECT_EQ(cmd->preview().count(), 1);
  EXPECT_EQ(cmd->request().rubber_count, 1);
  // Undo is refused while the copy is dragged.
  const int beeps = h.beeps();
  // A return of 1 means the command has dealt with the undo itself, here by refusing it with a
  // beep; 0 lets the undo go on to the drawing.
  EXPECT_EQ(cmd->OnUndo(0), 1);
  EXPECT_EQ(h.beeps(), beeps + 1);
  // Seen from the centre, the first reference direction is 0 degrees, and these cursor places lie
  // at 90 and 180. Each update must add only the change since the last one. Adding the full 180 to
  // the earlier 90 would put the start at (0,-10) instead of (-10,0).
  for (const command::Point3d p : {command::Point3d{0, 5, 0}, command::Point3d{-5, 0, 0}}) {
    cmd->request().world = p;
    cmd->UpdateRubberBand();
  }
  const PrimitiveRecord& moved = cmd->preview().records()[0];
  EXPECT_NEAR(Get(&moved, line::x1), -10, 1e-9);
  EXPECT_NEAR(Get(&moved, line::y1), 0, 1e-9);
  // The real line turns by the angle of this click, 90 degrees, whatever the preview had reached:
  // it had been dragged to 180.
  h.ClickAt(0, 10);
  ExpectEnd(LineFrom(0, 10), 0, 20);
  EXPECT_EQ(cmd->preview().count(), 0);
  EXPECT_EQ(cmd->OnUndo(0), 0);  // step 0 lets it through
}

TEST_F(RotateTest, RightButtonStepsBackAndDeselectsAtTheCentre) {
  SelectedLine(10, 0, 20, 0);
  // No boxes and no texts: the dialog is confirmed as it opens, and the reference points are asked
  // for.
  StartWith({});
  h.ClickAt(0, 0);
  h.ClickAt(10, 0);
  EXPECT_EQ(Command()->step(), 2);
  // Button 2 goes back one question at a time. Leaving step 2 must also empty the preview, and at
  // step 0, with nothing further to go back to, it clears the selection while the command keeps
  // running.
  h.ClickAt(0, 0, 2);
  EXPECT_EQ(Command()->step(), 1);
  EXPECT_EQ(Command()->preview().count(), 0);
  h.ClickAt(0, 0, 2);
  EXPECT_EQ(Command()->step(), 0);
  h.ClickAt(0, 0, 2);
  EXPECT_TRUE(h.Running());
  EXPECT_EQ(h.doc().selected_count(), 0);
}

TEST_F(RotateTest, MeasuredAngles) {
  // With the setting at 0, three clicks give the corner and then two directions, and the result is
  // the signed turn between them: from 90 to 0 is -90. With 1, two clicks give the direction from
  // the first point to the second, counted from 0 upwards, so straight down is 270 and not -90.
  const struct {
    int two_points;
    std::vector<command::Point2d> clicks;
    double angle;
  } cases[] = {
      // The second direction 270 degrees from the first: -90.
      {0, {{0, 0}, {10, 0}, {0, -10}}, -90},
      {0, {{0, 0}, {10, 0}, {0, 10}}, 90},
      {0, {{0, 0}, {0, 10}, {10, 0}}, -90},
      {1, {{0, 0}, {0, -10}}, 270},
      {1, {{5, 5}, {10, 10}}, 45},
  };
  for (const auto& c : cases) {
    // Written before the command starts, once per case, because all cases share the fixture's
    // harness.
    h.profile().WriteInt("Rotate", "bFDAngle2Point", c.two_points);
    ASSERT_TRUE(h.StartMenu(kRotate));
    Dialog()->PressButton(CRotateOptionDlg::kAnglePick);
    h.RunUntilIdle();
    for (command::Point2d p : c.clicks) h.ClickAt(p.x, p.y);
    ASSERT_NE(Command(), nullptr);
    EXPECT_NEAR(Command()->settings().RotationAngle, c.angle, 1e-9);
    EXPECT_EQ(Command()->settings().Rotation, 1);  // "bEditCheck" ticks it
    ASSERT_NE(Dialog(), nullptr);  // the dialog is back with the angle
    // Cancelling closes the dialog so that the next case can start the command anew.
    h.DialogCancel();
  }
}

TEST_F(RotateTest, ReferenceLinesOfferTwoTurns) {
  // A line can be read in either direction, so two turns half a circle apart both make the lines
  // parallel. From 30 to 300 is 270, the same as -90, and the other candidate is 90. At right
  // angles the positive one comes first, whichever line was picked first.
  const struct {
    double a1, a2, first, second;
  } cases[] = {
      {0, 0, 0, -180},       // drawn in the same direction
      {0, 180, 180, 0},      // drawn in opposite directions
      {0, 90, 90, -90},      // at a right angle
      {90, 0, 90, -90},
      {30, 300, 90, -90},
  };
  for (const auto& c : cases) {
    double first = 0, second = 0;
    ReferenceLineTurns(c.a1, c.a2, &first, &second);
    EXPECT_NEAR(first, c.first, 1e-9) << c.a1 << " " << c.a2;
    EXPECT_NEAR(second, c.second, 1e-9) << c.a1 << " " << c.a2;
  }
}

TEST_F(RotateTest, ReferenceLinesTurnBySecondCandidate) {
  SelectedLine(0, 0, 10, 0);
  const int l2 = h.doc().AddLine(50, 0, 50, 10, 0, 0);
  // The first reference line is the drawing's last undo step.
  h.doc().BeginUndoStep();
  const int l1 = h.doc().AddLine(0, 50, 10, 50, 0, 0);
  h.doc().MarkPrimitiveCreated(l1);
  LineAt(5, 50, l1);
  LineAt(50, 5, l2);
  StartWith({{CRotateOptionDlg::kLine, true}});
  h.ClickAt(0, 0);
  EXPECT_EQ(h.last_prompt(), "回転の参照線分１：どのﾗｲﾝを");
  const int beeps = h.beeps();
  h.ClickAt(30, 30);  // nothing there
  EXPECT_EQ(h.beeps(), beeps + 1);
  // A missed pick beeps and stays on the same question.
  EXPECT_EQ(Command()->step(), 3);
  h.ClickAt(5, 50);
  EXPECT_EQ(h.last_prompt(), "回転の参照線分２：どのﾗｲﾝと");
  // An undo between the picks is let through and takes the first line
  // away; the kept ends still give the turn.
  EXPECT_EQ(Command()->OnUndo(0), 0);
  h.doc().OnEditUndo();
  EXPECT_FALSE(h.IsLive(l1));
  h.ClickAt(50, 5);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->template_id(), CRotateDlg::kTemplateId);
  // The first line lies at 0 degrees and the second at 90, which gives the candidates 90 and -90.
  // Choosing the second sends the end (10,0) to (0,-10).
  EXPECT_EQ(Dialog()->Text(CRotateDlg::kFirst), "90.");
  EXPECT_EQ(Dialog()->Text(CRotateDlg::kSecond), "-90.");
  Dialog()->UserSetChecked(CRotateDlg::kFirst, false);
  Dialog()->UserSetChecked(CRotateDlg::kSecond, true);
  h.DialogOk();
  ExpectEnd(LineFrom(0, 0), 0, -10);
}

TEST_F(RotateTest, CancelOfTheAngleDialogAsksForTheFirstLineAgain) {
  SelectedLine(0, 0, 10, 0);
  const int l1 = h.doc().AddLine(0, 50, 10, 50, 0, 0);
  LineAt(5, 50, l1);
  StartWith({{CRotateOptionDlg::kLine, true}});
  h.ClickAt(0, 0);
  h.ClickAt(5, 50);
  // The same line may answer both questions; the dialog still opens.
  h.ClickAt(5, 50);
  ASSERT_NE(Dialog(), nullptr);
  h.DialogCancel();
  EXPECT_EQ(Command()->step(), 3);
  EXPECT_EQ(h.last_prompt(), "回転の参照線分１：どのﾗｲﾝを");
  // Cancelling turns nothing, and the centre already given is not asked for again.
  ExpectEnd(LineFrom(0, 0), 10, 0);
}

TEST_F(RotateTest, GroupVariants) {
  // Two selections rotated one after the other; the groups each ends with.
  const struct {
    const char* what;
    int keep, change, cont, each;
    int first_group, second_group;  // of the rotated lines
    int sources;                    // live lines left at the old places
  } cases[] = {
      {"keep, no change: copies keep their groups", 1, 0, 0, 0, 7, 8, 2},
      {"change once: the repetition keeps its groups", 0, 1, 0, 0, 30, 8, 0},
      {"change continuously: free numbers", 0, 1, 1, 0, 30, 31, 0},
      {"each: the source group moves to a free number", 0, 1, 0, 1, 9, 8, 0},
  };
  for (const auto& c : cases) {
    EditHarness local;
    auto line_at = [&](double y, int group) {
      const int i = local.doc().AddLine(10, y, 20, y, 0, 0);
      local.doc().records()[i].set_group(static_cast<std::uint16_t>(group));
      return i;
    };
    const int a = line_at(0, 7);
    line_at(100, 8);
    local.doc().SetPrimitiveFlags(a, geometry::kFlagSelected, 1);
    local.doc().CountSelected();
    ASSERT_TRUE(local.StartMenu(kRotate));
    ui::CCommandDialog* d = local.app().CurrentOptionDialog();
    d->UserSetChecked(CRotateOptionDlg::kRotation, true);
    d->UserSetText(CRotateOptionDlg::kAngle, "90");
    d->UserSetChecked(CRotateOptionDlg::kKeep, c.keep != 0);
    d->UserSetChecked(CRotateOptionDlg::kGroupChange, c.change != 0);
    d->UserSetText(CRotateOptionDlg::kGroupNo, "30");
    // Setting other group fields can tick this box, as the each box does, so it is set again after
    // them to make the case's own value the last word.
    d->UserSetChecked(CRotateOptionDlg::kGroupChange, c.change != 0);
    d->UserSetChecked(CRotateOptionDlg::kGroupCont, c.cont != 0);
    d->UserSetChecked(CRotateOptionDlg::kGroupEach, c.each != 0);
    d->UserSetChecked(CRotateOptionDlg::kGroupChange, c.change != 0);
    local.DialogOk();
    local.ClickAt(0, 0);
    // The second selection.
    for (const PrimitiveRecord* r : local.Live())
      if (Get(r, line::y1) == 100)
        local.doc().SetPrimitiveFlags(static_cast<int>(r - local.doc().records()),
                                      geometry::kFlagSelected, 1);
    local.doc().CountSelected();
    auto* cmd = dynamic_cast<CRotate*>(local.app().current_command());
    ASSERT_NE(cmd, nullptr) << c.what;
    cmd->OnSelectionDone(1, &local.view());
    local.RunUntilIdle();
    // Turned about (0,100), the second line starts at (0,110); the first, turned about the origin,
    // starts at (0,10). That tells the two results apart below.
    local.ClickAt(0, 100);
    // -1 stands for a result that was not found, so a missing line fails the group check.
    int first = -1, second = -1, sources = 0;
    for (const PrimitiveRecord* r : local.Live()) {
      const bool turned = std::fabs(Get(r, line::x1)) < 1e-9;
      if (turned && std::fabs(Get(r, line::y1) - 10) < 1e-9) first = r->group();
      if (turned && std::fabs(Get(r, line::y1) - 110) < 1e-9) second = r->group();
      if (Get(r, line::x1) == 10) ++sources;
    }
    EXPECT_EQ(first, c.first_group) << c.what;
    EXPECT_EQ(second, c.second_group) << c.what;
    EXPECT_EQ(sources, c.sources) << c.what;
  }
}

TEST_F(RotateTest, KeepSelEndsWithTheResultSelected) {
  // With KeepSel on, the command ends after one turn instead of asking for another selection.
  h.app().settings.KeepSel = 1;
  SelectedLine(10, 0, 20, 0);
  StartWith({{CRotateOptionDlg::kRotation, true}, {CRotateOptionDlg::kKeep, true}},
            {{CRotateOptionDlg::kAngle, "90"}});
  h.ClickAt(0, 0);
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(h.LiveCount(), 2);
  EXPECT_EQ(h.doc().selected_count(), 1);
  const PrimitiveRecord* copy = nullptr;
  // The copy's end went from (20,0) to (0,20), while the source still ends at x = 20, so x2 near 0
  // picks out the copy.
  for (const PrimitiveRecord* r : h.Live())
    if (std::fabs(Get(r, line::x2)) < 1e-9) copy = r;
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->flag() & geometry::kFlagSelected);
  EXPECT_EQ(h.undo_steps(), 1);
  h.doc().OnEditUndo();
  EXPECT_EQ(h.LiveCount(), 1);
}

TEST_F(RotateTest, AFullStoreEndsWithTheDataFullMessage) {
  FillWithSelectedLines();
  // Keeping the sources needs room for a full set of copies. Without it the command stops with the
  // message, and the lines stay where they were, none added and none turned.
  StartWith({{CRotateOptionDlg::kRotation, true}, {CRotateOptionDlg::kKeep, true}},
            {{CRotateOptionDlg::kAngle, "90"}});
  h.ClickAt(0, 0);
  EXPECT_EQ(h.last_message(), platform::MessageText(CRotate::kMessageFull));
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(h.LiveCount(), lines_);
  ExpectEnd(LineFrom(10, 0), 20, 0);
}

TEST_F(RotateTest, NoRoomForTheUndoCopyTurnsInPlace) {
  FillWithSelectedLines();
  // Here the sources are not kept, so the room is wanted only for undo. The turn is still carried
  // out, on the records themselves, and the message tells the user that it cannot be undone.
  StartWith({{CRotateOptionDlg::kRotation, true}}, {{CRotateOptionDlg::kAngle, "90"}});
  h.ClickAt(0, 0);
  EXPECT_EQ(h.last_message(), platform::MessageText(kMessageUndoLost));
  ExpectEnd(LineFrom(0, 10), 0, 20);
  EXPECT_EQ(h.LiveCount(), lines_);
}

TEST_F(RotateTest, OptionDialogRules) {
  ASSERT_TRUE(h.StartMenu(kRotate));
  ui::CCommandDialog* d = Dialog();
  ASSERT_NE(d, nullptr);
  // The angle and line boxes exclude each other: ticking either clears the other, and typing an
  // angle counts as ticking its box.
  d->UserSetChecked(CRotateOptionDlg::kLine, true);
  EXPECT_FALSE(d->Checked(CRotateOptionDlg::kRotation));
  d->UserSetChecked(CRotateOptionDlg::kRotation, true);
  EXPECT_FALSE(d->Checked(CRotateOptionDlg::kLine));
  d->UserSetChecked(CRotateOptionDlg::kLine, true);
  d->UserSetText(CRotateOptionDlg::kAngle, "30");  // "bEditCheck" ticks the angle
  EXPECT_TRUE(d->Checked(CRotateOptionDlg::kRotation));
  EXPECT_FALSE(d->Checked(CRotateOptionDlg::kLine));
  d->PressButton(CRotateOptionDlg::kAngleSign);
  EXPECT_EQ(d->Text(CRotateOptionDlg::kAngle), "-30");
  EXPECT_FALSE(d->Checked(CRotateOptionDlg::kGroupChange));
  d->UserSetChecked(CRotateOptionDlg::kGroupEach, true);
  EXPECT_TRUE(d->Checked(CRotateOptionDlg::kGroupChange));
  // Text that is no number stops OK with a message and leaves the same dialog open, so d can be
  // used again for the correction.
  d->UserSetText(CRotateOptionDlg::kAngle, "abc");
  h.DialogOk();
  EXPECT_EQ(h.last_message(), ui::FormatMessage(ui::kMsgEnterNumber));
  ASSERT_NE(Dialog(), nullptr);  // a text that is no number keeps it open
  d->UserSetText(CRotateOptionDlg::kAngle, "45");
  h.DialogOk();
  // The accepted options are written to the profile. The angle is stored in the program's own
  // number format, with a trailing point, and not as it was typed.
  EXPECT_EQ(h.profile().GetString("Rotate", "RotationAngle", ""), "45.");
  EXPECT_EQ(h.profile().GetInt("Rotate", "GroupEach", 0), 1);
}

}  // namespace
}  // namespace commands::edit::testing
