/*
 * Runs the move and mirror commands as a user would, through an application harness: settings are
 * stored in the profile, a figure is selected, a menu id starts the command, the dialog is
 * confirmed, and points are clicked or typed. The order matters, because a command reads its
 * stored settings when it starts and works on the selection it finds. Results are read from the
 * drawing's live records, the undo count, the prompts and the beeps. Further tests type very
 * distant points, where rounding or overflow would destroy a figure, and others try the clamping
 * of settings and the dialogs on their own.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "commands/edit/copy_dialog.h"
#include "commands/edit/mirror_command.h"
#include "commands/edit/move_command.h"
#include "commands/edit/tests/edit_test_support.h"
#include "document/orvane_doc.h"
#include "platform/settings_store.h"

namespace commands::edit::testing {
namespace {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace text = geometry::fields::text;

// Menu ids. The three move entries open the same command: the first takes offset and rotation as
// stored, the one by points switches the offset off, and the one by offset switches the rotation
// off.
constexpr int kMove = 32814, kMoveByPoints = 32913, kMoveByOffset = 32914, kMirror = 32818;

class MoveTest : public ::testing::Test {
 protected:
  // Gives null when no command runs or another one does, so tests assert the result before using
  // it.
  CMove* Command() { return dynamic_cast<CMove*>(h.app().current_command()); }
  int SelectedLine(double x1, double y1, double x2, double y2) {
    const int i = h.doc().AddLine(x1, y1, x2, y2, 0, 0);
    h.Select(i);
    return i;
  }
  // Finds the first live line whose start is exactly at (x, y), or null. The comparison has no
  // tolerance, so it suits whole numbers and other values that arithmetic leaves exact.
  const PrimitiveRecord* LineFrom(const document::COrvaneDoc& doc, double x, double y) {
    for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count())) {
      const PrimitiveRecord* r = doc.records() + p.index;
      if (r->type() == geometry::OBJ_LINE && Get(r, line::x1) == x && Get(r, line::y1) == y) return r;
    }
    return nullptr;
  }
  EditHarness h;
};

TEST_F(MoveTest, StartModesSetOffsetAndRotation) {
  const struct {
    int id, offset, rotation;
  } cases[] = {{kMove, 1, 1}, {kMoveByPoints, 0, 1}, {kMoveByOffset, 1, 0}};
  for (const auto& c : cases) {
    // Both values are stored anew for each entry, so a round shows what its own menu id changes
    // and not what an earlier round left in the profile.
    h.profile().WriteInt("Move", "Offset", 1);
    h.profile().WriteInt("Move", "Rotation", 1);
    ASSERT_TRUE(h.StartMenu(c.id));
    ASSERT_NE(Command(), nullptr);
    EXPECT_EQ(Command()->settings().Offset, c.offset) << c.id;
    EXPECT_EQ(Command()->settings().Rotation, c.rotation) << c.id;
    h.DialogCancel();
  }
}

TEST_F(MoveTest, MoveWithinTheDrawingIsOneUndoStep) {
  SelectedLine(0, 0, 10, 0);
  const int live = h.doc().live_count();
  ASSERT_TRUE(h.StartMenu(kMoveByPoints));
  h.DialogOk();
  EXPECT_EQ(h.last_prompt(), "移動の基点を指示");
  h.ClickAt(0, 0);
  EXPECT_EQ(h.last_prompt(), "移動の目的点を指示");
  ASSERT_NE(Command(), nullptr);
  // After the base point the command holds the selected figure as its preview, here one line,
  // which is why a step back is not taken at this stage.
  EXPECT_EQ(Command()->preview().count(), 1);
  EXPECT_EQ(Command()->OnUndo(0), 1);  // refused while the destination is sought
  h.ClickAt(5, 5);
  EXPECT_NE(LineFrom(h.doc(), 5, 5), nullptr);
  EXPECT_EQ(LineFrom(h.doc(), 0, 0), nullptr);
  EXPECT_EQ(h.undo_steps(), 1);
  // The total of live records is the same as before: the moved line takes the place of the old one
  // and no copy remains.
  EXPECT_EQ(h.doc().live_count(), live);
  EXPECT_TRUE(h.Running());  // the next selection is asked for
  h.doc().OnEditUndo();
  EXPECT_NE(LineFrom(h.doc(), 0, 0), nullptr);
  EXPECT_EQ(h.LiveCount(), 1);
}

TEST_F(MoveTest, KeepSelEndsAfterAMoveWithinTheDrawingOnly) {
  h.app().settings.KeepSel = 1;
  SelectedLine(0, 0, 10, 0);
  ASSERT_TRUE(h.StartMenu(kMoveByPoints));
  h.DialogOk();
  h.ClickAt(0, 0);
  h.ClickAt(1, 0);
  EXPECT_FALSE(h.Running());
  // The kept selection is also what the second move below works on; nothing is selected again
  // before it starts.
  EXPECT_EQ(h.doc().selected_count(), 1);  // the moved figure stays selected

  document::COrvaneDoc other;
  other.InitDrawingData(2000);
  command::testing::FakeView other_view(&other);
  ASSERT_TRUE(h.StartMenu(kMoveByPoints));
  h.DialogOk();
  h.ClickAt(0, 0);
  // The base point is given in the first drawing and the destination in the other one's view. The
  // figure leaves its drawing, so there is no selection to keep and the command goes on asking in
  // spite of KeepSel.
  h.ClickAtIn(other_view, 0, 0);
  EXPECT_TRUE(h.Running());
  EXPECT_EQ(h.LiveCount(), 0);
  EXPECT_EQ(other.live_count(), 1);
}

// Coordinates are multiplied by the ratio between the drawings, here 2: the line from 1 to 2
// arrives as 2 to 4, and the text at x = 3 arrives at 6.
TEST_F(MoveTest, MoveIntoADrawingOfTwiceTheScaleDoublesAndKeepsPaperTexts) {
  document::COrvaneDoc other;
  other.InitDrawingData(2000);
  other.page_settings().annotation_ratio = 2;
  command::testing::FakeView other_view(&other);
  SelectedLine(1, 0, 2, 0);
  const int t = h.doc().AddText("A", 3, 0, 0);
  // With this flag set the text's height belongs to the paper, so its position is scaled but its
  // height stays as it was.
  Set(h.doc().RecordAt(t), text::scaleflag, 1);
  const double takasa = Get(h.doc().RecordAt(t), text::takasa);
  // Adds the text to the line already selected; both have to travel, since the first drawing must
  // be empty at the end.
  h.Select(t);
  ASSERT_TRUE(h.StartMenu(kMoveByPoints));
  h.DialogOk();
  h.ClickAt(0, 0);
  h.ClickAtIn(other_view, 0, 0);
  const PrimitiveRecord* moved = LineFrom(other, 2, 0);
  ASSERT_NE(moved, nullptr);
  EXPECT_DOUBLE_EQ(Get(moved, line::x2), 4.0);
  bool found = false;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(other.records(), other.used_count())) {
    const PrimitiveRecord* r = other.records() + p.index;
    if (r->type() != geometry::OBJ_TEXT) continue;
    found = true;
    EXPECT_DOUBLE_EQ(Get(r, text::x), 6.0);
    EXPECT_DOUBLE_EQ(Get(r, text::takasa), takasa);
  }
  EXPECT_TRUE(found);
  // One undo step in each drawing.
  EXPECT_EQ(h.undo_steps(), 1);
  // The move changes two documents, and each keeps its own history, so either one can be undone by
  // itself.
  EXPECT_EQ(other.undo_count(), 1);
  EXPECT_EQ(h.LiveCount(), 0);
}

// No figure is selected beforehand: the rectangle does the choosing. It runs from x = 0 to 10 and
// cuts the line from -5 to 5 at x = 0, leaving one part outside and one to be moved.
TEST_F(MoveTest, CancellingAClippingMoveRestoresWhatWasClipped) {
  h.doc().AddLine(-5, 1, 5, 1, 0, 0);
  h.profile().WriteInt("Move", "bClipRect", 1);
  ASSERT_TRUE(h.StartMenu(kMoveByPoints));
  h.DialogOk();
  EXPECT_EQ(h.last_prompt(), "ｸﾘｯﾋﾟﾝｸﾞの一点目を指示");
  h.ClickAt(0, 0);
  h.ClickAt(10, 10);
  EXPECT_EQ(h.last_prompt(), "移動の基点を指示");
  EXPECT_EQ(h.LiveCount(), 2);  // the outer part and the clipped piece
  // The cut is already in the drawing when Escape comes, so cancelling has to join the two parts
  // into the original line again and must leave no undo step behind.
  h.Key(command::kKeyEscape);
  EXPECT_EQ(h.LiveCount(), 1);
  const PrimitiveRecord* whole = LineFrom(h.doc(), -5, 1);
  ASSERT_NE(whole, nullptr);
  EXPECT_DOUBLE_EQ(Get(whole, line::x2), 5.0);
  EXPECT_EQ(h.undo_steps(), 0);
}

TEST_F(MoveTest, OffsetMoveWithXOffMovesAlongYOnly) {
  SelectedLine(0, 0, 10, 0);
  h.app().WriteProfileDouble("Move", "OffsetX", 7);
  h.app().WriteProfileDouble("Move", "OffsetY", 3);
  // The stored 7 stays in the profile but counts as 0 while its check is off, so the line goes
  // from (0, 0) to (0, 3).
  h.profile().WriteInt("Move", "bXCheck", 0);
  ASSERT_TRUE(h.StartMenu(kMoveByOffset));
  // An offset move needs no points: confirming the dialog carries it out at once.
  h.DialogOk();
  EXPECT_NE(LineFrom(h.doc(), 0, 3), nullptr);
  EXPECT_EQ(h.undo_steps(), 1);
}

// A move so far that a figure would lose itself (a short line's ends round
// into one point, a coordinate passes the largest number) is refused with
// the beep and nothing moves; a far move the numbers can take goes with the
// line's ends. (Points so far off cannot be clicked in the test's view: the
// journeys type them.)
TEST(MoveFar, AMoveThatWouldLoseAFigureIsRefused) {
  struct Case {
    const char* what;
    double x1, y1, x2, y2, dx, dy;
    bool refused;
  } cases[] = {
      {"along a level line, far", 5000.5, 10000.25, 15000.75, 10000.25, 1e25, 0, true},
      {"across it, far", 5000.5, 10000.25, 15000.75, 10000.25, 0, 8e306, false},
      {"past the largest number", 5000.5, 1e308, 15000.75, 1.5e308, 0, 1e308, true},
      {"a slanted line to 1e300", 0.5, 0.25, 3000.75, 4000.5, 1e300, 1e300, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditHarness h;
    const int line = h.doc().AddLine(c.x1, c.y1, c.x2, c.y2, 0, 0);
    h.Select(line);
    h.app().WriteProfileDouble("Move", "OffsetX", c.dx);
    h.app().WriteProfileDouble("Move", "OffsetY", c.dy);
    ASSERT_TRUE(h.StartMenu(kMoveByOffset));
    h.DialogOk();
    EXPECT_EQ(h.beeps(), c.refused ? 1 : 0);
    EXPECT_EQ(h.undo_steps(), c.refused ? 0 : 1);
    const auto live = h.Live();
    ASSERT_EQ(live.size(), 1u);
    // Used as a factor, 0 or 1, so the same four checks serve for both results. They compare
    // exactly, which shows that a refused move did not disturb even the last digit.
    const double moved = c.refused ? 0 : 1;
    EXPECT_EQ(Get(live[0], line::x1), c.x1 + moved * c.dx);
    EXPECT_EQ(Get(live[0], line::y1), c.y1 + moved * c.dy);
    EXPECT_EQ(Get(live[0], line::x2), c.x2 + moved * c.dx);
    EXPECT_EQ(Get(live[0], line::y2), c.y2 + moved * c.dy);
    EXPECT_TRUE(h.Running());
    // An offset move has no destination to ask for again, so after a refusal the dialog itself
    // comes back and the distances can be changed.
    EXPECT_EQ(h.app().CurrentOptionDialog() != nullptr, c.refused) << "the dialog is not back";
  }
}

// A move turned on the way is held to the same: turned by 30.5 degrees and
// taken 1e25 off both ways, the line's ends round into one point.
TEST(MoveFar, ATurnedMoveThatWouldLoseAFigureAsksAgain) {
  struct Case {
    const char* what;
    double angle;
    const char* destination;  // typed: a click lands on whole pixels
    bool refused;
  } cases[] = {
      {"turned, far both ways", 30.5, "*1e25,1e25", true},
      {"a quarter turn, far off", 90, "*1e25,0.5", false},
      {"turned, far up only", 30.5, "*0.5,1e25", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditHarness h;
    h.Select(h.doc().AddLine(5000.5, 10000.25, 15000.75, 10000.25, 0, 0));
    h.profile().WriteInt("Move", "Rotation", 1);
    h.app().WriteProfileDouble("Move", "RotationAngle", c.angle);
    ASSERT_TRUE(h.StartMenu(kMoveByPoints));
    h.DialogOk();
    h.Type("*5000.5,10000.25");
    h.Type(c.destination);
    EXPECT_EQ(h.beeps(), c.refused ? 1 : 0);
    EXPECT_EQ(h.undo_steps(), c.refused ? 0 : 1);
    const auto live = h.Live();
    ASSERT_EQ(live.size(), 1u);
    if (c.refused) {
      EXPECT_EQ(Get(live[0], line::x2), 15000.75);
      // Here the refusal goes back one step only: the base point stays and just the destination is
      // asked for again.
      EXPECT_EQ(h.last_prompt(), "移動の目的点を指示");
    } else {
      EXPECT_TRUE(Get(live[0], line::x1) != Get(live[0], line::x2) ||
                  Get(live[0], line::y1) != Get(live[0], line::y2));
    }
    EXPECT_TRUE(h.Running());
  }
}

// A destination typed in another drawing's window is held to the same,
// with the entry scale of that drawing applied first: the figure would
// lose itself there (and that drawing's save would drop it) after this
// drawing had given it up. Both drawings stay and the destination is asked
// again; a far destination the numbers take goes across.
TEST(MoveFar, ADestinationInAnotherDrawingThatWouldLoseAFigureAsksAgain) {
  struct Case {
    const char* what;
    double ratio, x2;
    const char* destination;
    bool refused;
  } cases[] = {
      {"along the line", 1, 15000.75, "*1e25,10000.25", true},
      {"doubled past the largest number", 2, 1e308, "*5000.5,10001.25", true},
      {"far up", 1, 15000.75, "*5000.5,1e300", false},
      {"doubled, far up", 2, 15000.75, "*5000.5,1e300", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditHarness h;
    document::COrvaneDoc& other = h.other_doc();
    other.InitDrawingData(2000);
    other.page_settings().annotation_ratio = c.ratio;
    h.Select(h.doc().AddLine(5000.5, 10000.25, c.x2, 10000.25, 0, 0));
    ASSERT_TRUE(h.StartMenu(kMoveByPoints));
    h.DialogOk();
    h.Type("*5000.5,10000.25");
    // Typed coordinates go to the active view, so the other drawing's view is made active for the
    // destination only and the first one is set back afterwards.
    h.app().SetActiveCommandView(&h.other_view());
    h.Type(c.destination);
    h.app().SetActiveCommandView(&h.view());
    EXPECT_EQ(h.beeps(), c.refused ? 1 : 0);
    EXPECT_EQ(h.undo_steps(), c.refused ? 0 : 1);
    EXPECT_EQ(other.undo_count(), c.refused ? 0 : 1);
    EXPECT_EQ(h.LiveCount(), c.refused ? 1 : 0);
    EXPECT_EQ(other.live_count(), c.refused ? 0 : 1);
    if (c.refused) {
      for (const PrimitiveRecord* r : h.Live()) EXPECT_EQ(Get(r, line::x2), c.x2);
      EXPECT_EQ(h.last_prompt(), "移動の目的点を指示");
    } else {
      for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(other.records(), other.used_count())) {
        const PrimitiveRecord* r = other.records() + p.index;
        // These coordinates are whole quarters, which doubles hold exactly, so the lengths can be
        // compared without tolerance: 10000.25 for ratio 1 and 20000.5 for ratio 2.
        EXPECT_EQ(Get(r, line::x2) - Get(r, line::x1), c.ratio * (c.x2 - 5000.5));
        EXPECT_EQ(Get(r, line::y1), 1e300);
      }
    }
    EXPECT_TRUE(h.Running());
  }
}

class MirrorTest : public ::testing::Test {
 protected:
  CMirror* Command() { return dynamic_cast<CMirror*>(h.app().current_command()); }
  // Null when no option dialog is open or it belongs to another command, which also lets a test
  // tell whether this dialog is still there.
  CMirrorDlg* Dialog() { return dynamic_cast<CMirrorDlg*>(h.app().CurrentOptionDialog()); }
  EditHarness h;
};

// The axis is level and passes through the clicked point, so with a click at the origin only the
// signs of y change. The line is changed and not copied, hence the equal live count.
TEST_F(MirrorTest, InPlaceMirrorKeepsTheLiveCountAndIsOneUndoStep) {
  const int i = h.doc().AddLine(1, 2, 3, 4, 0, 0);
  h.Select(i);
  const int live = h.doc().live_count();
  ASSERT_TRUE(h.StartMenu(kMirror));
  h.DialogOk();
  EXPECT_EQ(h.last_prompt(), "ミラーの基点を指示");
  h.ClickAt(0, 0);
  EXPECT_EQ(h.doc().live_count(), live);
  EXPECT_EQ(h.LiveCount(), 1);
  const PrimitiveRecord* r = h.Live().front();
  EXPECT_DOUBLE_EQ(Get(r, line::y1), -2.0);
  EXPECT_DOUBLE_EQ(Get(r, line::y2), -4.0);
  EXPECT_EQ(h.undo_steps(), 1);
  h.doc().OnEditUndo();
  EXPECT_DOUBLE_EQ(Get(h.Live().front(), line::y1), 2.0);
}

// Mirrored about an axis 1e25 off, a line across the axis 10000 long would
// have both its ends rounded into one point, which the save drops: the
// mirror is refused with the beep, the line stays and the axis is asked
// again. A line along such an axis keeps its length and is mirrored.
TEST(MirrorFar, AMirrorThatWouldLoseAFigureIsRefused) {
  const struct {
    const char* what;
    int type;
    double x1, y1, x2, y2;
    const char* axis;  // typed: a click lands on whole pixels
    // The height of a level axis, read only in the check of a mirrored line; rows that are refused
    // do not use it.
    double ay;
    bool refused;
  } cases[] = {
      {"across a level axis", 0, 5000.5, 0.25, 5000.5, 10000.75, "*0,1e25", 1e25, true},
      {"across an upright axis", 1, 5000.5, 10000.25, 15000.75, 10000.25, "*1e25,0", 0, true},
      {"along a level axis", 0, 5000.5, 10000.25, 15000.75, 10000.25, "*0,1e25", 1e25, false},
      {"past the largest number", 0, 5000.5, 1e308, 15000.75, 1e308, "*0,-1e308", -1e308, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EditHarness h;
    h.Select(h.doc().AddLine(c.x1, c.y1, c.x2, c.y2, 0, 0));
    h.profile().WriteInt("Mirror", "Type", c.type);
    ASSERT_TRUE(h.StartMenu(kMirror));
    h.DialogOk();
    h.Type(c.axis);
    EXPECT_EQ(h.beeps(), c.refused ? 1 : 0);
    EXPECT_EQ(h.undo_steps(), c.refused ? 0 : 1);
    ASSERT_EQ(h.LiveCount(), 1);
    const PrimitiveRecord* r = h.Live()[0];
    if (c.refused) {
      EXPECT_EQ(Get(r, line::y1), c.y1);
      EXPECT_EQ(Get(r, line::x2), c.x2);
      EXPECT_EQ(h.last_prompt(), "ミラーの基点を指示");
      // The selection has to survive the refusal, since the next axis is applied to the same
      // figure.
      EXPECT_EQ(h.doc().selected_count(), 1);
    } else {
      EXPECT_DOUBLE_EQ(Get(r, line::y1), 2 * c.ay - c.y1);
      EXPECT_EQ(Get(r, line::x2), c.x2);
    }
    EXPECT_TRUE(h.Running());
  }
}

TEST_F(MirrorTest, LeaveWithGroupAddsGroupedCopiesOnly) {
  const int i = h.doc().AddLine(1, 2, 3, 4, 0, 0);
  h.doc().RecordAt(i)->set_group(3);
  h.Select(i);
  // Type 1 is the upright line, so the copy differs from the original in the sign of x. The loop
  // below uses that sign to tell the two apart.
  h.profile().WriteInt("Mirror", "Type", 1);
  h.profile().WriteInt("Mirror", "Leave", 1);
  h.profile().WriteInt("Mirror", "Group", 1);
  h.profile().WriteInt("Mirror", "GroupNo", 9);
  ASSERT_TRUE(h.StartMenu(kMirror));
  h.DialogOk();
  h.ClickAt(0, 0);  // the vertical line through the origin
  ASSERT_EQ(h.LiveCount(), 2);
  int groups = 0;
  for (const PrimitiveRecord* r : h.Live()) {
    const double x = Get(r, line::x1);
    if (std::fabs(std::fabs(x) - 1.0) < 1e-9) {
      ++groups;
      EXPECT_EQ(r->group(), x > 0 ? 3 : 9) << x;  // the original keeps its own
    }
  }
  EXPECT_EQ(groups, 2);
  EXPECT_EQ(h.undo_steps(), 1);
}

TEST_F(MirrorTest, GroupOutsideTheRangeIsRefusedWithItsMessage) {
  h.Select(h.doc().AddLine(1, 2, 3, 4, 0, 0));
  ASSERT_TRUE(h.StartMenu(kMirror));
  CMirrorDlg* d = Dialog();
  // A group number has to fit 0 to 65535. A number typed by the user is refused with a message,
  // while one from stored settings is clamped without a word.
  ASSERT_NE(d, nullptr);
  d->UserSetChecked(CMirrorDlg::kGroup, true);
  d->UserSetText(CMirrorDlg::kGroupNo, "70000");
  d->PressButton(1);
  h.RunUntilIdle();
  EXPECT_EQ(h.last_message(), "グループ番号の数値が無効です。");
  // The same pointer shows that the dialog was never closed, so what was entered is still there to
  // be corrected.
  EXPECT_EQ(Dialog(), d);  // still open
}

TEST_F(MirrorTest, StoredTypeOutOfRangeCountsAsHorizontal) {
  // The known types run from 0 to 3; a stored value outside them falls back to 0 and not to the
  // nearest end, 3.
  h.profile().WriteInt("Mirror", "Type", 7);
  h.Select(h.doc().AddLine(1, 2, 3, 4, 0, 0));
  ASSERT_TRUE(h.StartMenu(kMirror));
  ASSERT_NE(Command(), nullptr);
  EXPECT_EQ(Command()->settings().Type, 0);
}

TEST_F(MirrorTest, TwoPointLineNeedsTwoDifferentPoints) {
  h.profile().WriteInt("Mirror", "Type", 2);
  h.Select(h.doc().AddLine(1, 2, 3, 4, 0, 0));
  ASSERT_TRUE(h.StartMenu(kMirror));
  h.DialogOk();
  EXPECT_EQ(h.last_prompt(), "ミラーの第１基点を指示");
  h.ClickAt(0, 0);
  EXPECT_EQ(h.last_prompt(), "ミラーの第２基点を指示");
  ASSERT_NE(Command(), nullptr);
  EXPECT_EQ(Command()->OnUndo(0), 1);
  const int beeps = h.beeps();
  // Two equal points give no direction for the line, so the second one is refused with a beep and
  // the first one is kept.
  h.ClickAt(0, 0);
  EXPECT_GT(h.beeps(), beeps);
  EXPECT_EQ(h.last_prompt(), "ミラーの第２基点を指示");
  h.ClickAt(5, 5);
  const PrimitiveRecord* r = h.Live().front();
  // The line through (0, 0) and (5, 5) exchanges x and y, so the start (1, 2) goes to (2, 1).
  EXPECT_NEAR(Get(r, line::x1), 2.0, 1e-12);
  EXPECT_NEAR(Get(r, line::y1), 1.0, 1e-12);
}

// Whether the selection can be mirrored is settled after the dialog and before any point is asked
// for; the overlay is only deselected, and no undo step is made.
TEST_F(MirrorTest, UnmirrorableSelectionIsDroppedAndAskedAgain) {
  PrimitiveRecord overlay{};
  overlay.set_type(geometry::OBJ_OVERLAY);
  overlay.set_nrec(1);
  const int i = h.doc().AddPrimitive(1, &overlay);
  h.Select(i);
  ASSERT_TRUE(h.StartMenu(kMirror));
  h.DialogOk();
  EXPECT_EQ(h.doc().selected_count(), 0);
  EXPECT_EQ(h.undo_steps(), 0);
}

}  // namespace
}  // namespace commands::edit::testing

namespace commands::edit::testing {
namespace {

// Values out of range from the settings or the dialogs are brought into
// range before a command uses them.
TEST(SettingsClampTest, ModesLayersGroupsAndCounts) {
  const struct {
    int mode, layer, group, number, expected_mode, expected_layer, expected_group,
        expected_number;
  } cases[] = {
      {2, 12, 7, 3, 2, 12, 7, 3},
      {4, 300, 70000, -2, 0, 255, 65535, 0},
      {-1, 0, -5, 0, 0, 1, 0, 0},
  };
  for (const auto& c : cases) {
    CopySettings s;
    s.nMode = c.mode, s.LayerNo = c.layer, s.GroupNo = c.group, s.Number = c.number;
    s.NumberX = c.number, s.NumberY = c.number;
    s.Clamp();
    EXPECT_EQ(s.nMode, c.expected_mode);
    EXPECT_EQ(s.LayerNo, c.expected_layer);
    EXPECT_EQ(s.GroupNo, c.expected_group);
    EXPECT_EQ(s.Number, c.expected_number);
    EXPECT_EQ(s.NumberX, c.expected_number);
    MirrorSettings m;
    m.Type = c.mode, m.GroupNo = c.group;
    m.Clamp();
    // The mirror has the four types 0 to 3, so the expected value is worked out from the row's
    // mode instead of being taken from the copy's column.
    EXPECT_EQ(m.Type, c.mode >= 0 && c.mode <= 3 ? c.mode : 0);
    EXPECT_EQ(m.GroupNo, c.expected_group);
  }
}

TEST(MoveDialogTest, OffsetAndRotationExcludeEachOther) {
  EditHarness h;
  h.Select(h.doc().AddLine(0, 0, 1, 0, 0, 0));
  ASSERT_TRUE(h.StartMenu(kMove));
  auto* d = dynamic_cast<CMoveDlg*>(h.app().CurrentOptionDialog());
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->Visible(CMoveDlg::kClipPoly));
  const struct {
    int ticked, cleared;
  } cases[] = {{CMoveDlg::kOffset, CMoveDlg::kRotation},
               {CMoveDlg::kRotation, CMoveDlg::kOffset},
               {CMoveDlg::kClipRect, CMoveDlg::kClipPoly},
               {CMoveDlg::kClipPoly, CMoveDlg::kClipRect}};
  for (const auto& c : cases) {
    // The partner is ticked first, without the user's action, so that there is something to clear.
    // Ticking the other box as the user would then has to untick it, and the table tries both
    // pairs in both directions.
    d->SetChecked(c.cleared, true);
    d->UserSetChecked(c.ticked, true);
    EXPECT_FALSE(d->Checked(c.cleared)) << c.ticked;
  }
}

TEST(MirrorDialogTest, DetailButtonTogglesTheTextOptions) {
  EditHarness h;
  h.Select(h.doc().AddLine(0, 0, 1, 0, 0, 0));
  ASSERT_TRUE(h.StartMenu(kMirror));
  auto* d = dynamic_cast<CMirrorDlg*>(h.app().CurrentOptionDialog());
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->Visible(CMirrorDlg::kTextX));
  EXPECT_EQ(d->Text(CMirrorDlg::kDetail), "詳細設定(&M)>>");
  d->PressButton(CMirrorDlg::kDetail);
  EXPECT_TRUE(d->Visible(CMirrorDlg::kTextX));
  EXPECT_EQ(d->Text(CMirrorDlg::kDetail), "標準設定(&M)>>");
  // The picture buttons choose the mirror line's kind.
  d->PressButton(CMirrorDlg::kTypeButtons[2]);
  EXPECT_EQ(d->pushed_type(), 2);
  h.DialogOk();
  // The fallback -1 is neither a type nor a detail state, so a key that was not written would fail
  // the check.
  EXPECT_EQ(h.profile().GetInt("Mirror", "Type", -1), 2);
  EXPECT_EQ(h.profile().GetInt("Mirror", "Detail", -1), 1);
}

}  // namespace
}  // namespace commands::edit::testing
