/*
 * Drives the OFFSET command through a test harness that fakes the view, dialog, profile and frame,
 * then checks the resulting drawing, prompts, beeps and undo steps. A usual test writes the
 * settings to the profile, starts the command, accepts its dialog, and then clicks twice: once for
 * the figure, once for the side. The scripted pick has to be in place before the first click,
 * because that is what ties a click to a stored figure. In free mode the clicks draw a path
 * instead, and its pieces sit in the document until the path is finished, started over or ended.
 * Those tests compare copies of the record array to show that nothing of the path stays behind.
 */
#include "commands/edit/offset_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "commands/edit/tests/edit_test_support.h"
#include "document/orvane_doc.h"
#include "platform/messages.h"

namespace commands::edit::testing {
namespace {

namespace f = geometry::fields;
using geometry::PrimitiveRecord;
constexpr int kOffsetId = 32797;

// Settings that StartWith stores before the command starts. With the defaults, one picked figure
// is offset by 100 and stays in the drawing; base = 0 asks for it to be deleted.
struct Options {
  double distance = 100;
  int base = 1, polyline = 0, automatic = 0, free = 0, active = 0;
};

// Gives null when no command is current or when the current one is of another type, so tests that
// may have ended the command check Running() instead.
COffset* Command(EditHarness& h) { return dynamic_cast<COffset*>(h.app().current_command()); }

// Starts OFFSET with the settings given and closes its dialog with OK.
void StartWith(EditHarness& h, const Options& o) {
  // The settings have to be in the profile before StartMenu, since the dialog is closed with OK
  // without anything being typed into it.
  h.app().WriteProfileDouble("Offset", "Offset", o.distance);
  h.profile().WriteInt("Offset", "BaseChk", o.base);
  h.profile().WriteInt("Offset", "PolyLineChk", o.polyline);
  h.profile().WriteInt("Offset", "AutomaticChk", o.automatic);
  h.profile().WriteInt("Offset", "FreeModeChk", o.free);
  h.profile().WriteInt("Offset", "ActiveChk", o.active);
  // ASSERT macros return from the enclosing function, which therefore has to return void; a
  // failure here leaves StartWith but does not by itself stop the calling test.
  ASSERT_TRUE(h.StartMenu(kOffsetId));
  ASSERT_NE(Command(h), nullptr);
  h.DialogOk();
}

// The view's pick finds a figure at a point.
void Near(EditHarness& h, double x, double y, int index) {
  // The key is the point rounded to whole numbers, so a test has to click at the same point it
  // registered here.
  h.view().picks_script.nearest[{std::llround(x), std::llround(y)}] = {0xFFFFFFFF,
                                                                        {{index, 0.0}}};
}

// Copies the records, so later edits to the document don't change a snapshot. It takes one record
// more than used_count(), and its length follows that count, so comparing two snapshots also
// compares how many records are in use.
std::vector<PrimitiveRecord> Snapshot(EditHarness& h) {
  const PrimitiveRecord* r = h.doc().records();
  return {r, r + h.doc().used_count() + 1};
}

// The live lines (x1, y1, x2, y2) and the number of live primitives.
std::vector<std::vector<double>> Lines(EditHarness& h) {
  std::vector<std::vector<double>> lines;
  for (const PrimitiveRecord* p : h.Live())
    if (p->type() == geometry::OBJ_LINE)
      lines.push_back({Get(p, f::line::x1), Get(p, f::line::y1), Get(p, f::line::x2),
                       Get(p, f::line::y2)});
  return lines;
}

// The distance is in entered units: the drawing's scale leaves it alone
// (1:100 and 1:50 as 1:1), its unit ratio turns it into drawing units.
TEST(OffsetCommand, LineOffsetToTheClickedSideAtTheEnteredDistance) {
  struct Case {
    // Only the side of the click counts, not how far away it is: a click at y = -7 still puts the
    // line at -100. In the last case 100 entered units times the ratio 0.5 give 50, below the
    // line, hence -50.
    double scale, unit_ratio, side_y, expect_y;
  } cases[] = {{1.0, 1.0, 300, 100},  {1.0, 1.0, -300, -100}, {0.01, 1.0, 300, 100},
               {0.02, 1.0, -7, -100}, {1.0, 2.0, 300, 200},   {0.01, 0.5, -7, -50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.scale << " " << c.unit_ratio << " " << c.side_y);
    EditHarness h;
    h.doc().page_settings().drawing_scale = c.scale;
    h.doc().page_settings().unit_ratio = c.unit_ratio;
    const int line = h.doc().AddLine(0, 0, 1000, 0, 0, 0);
    Near(h, 500, 0, line);
    StartWith(h, {});
    // The prompts ask for a primitive first and for the direction second, matching steps 0 and 1.
    EXPECT_EQ(h.last_prompt(), "内外法線：プリミティブ指示");
    h.ClickAt(500, 0);
    EXPECT_EQ(h.last_prompt(), "内外法線：方向");
    EXPECT_EQ(Command(h)->step(), 1);
    h.ClickAt(500, c.side_y);
    const auto lines = Lines(h);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_DOUBLE_EQ(lines[1][1], c.expect_y);
    EXPECT_DOUBLE_EQ(lines[1][3], c.expect_y);
    // The absolute value leaves open which end of the new line comes first; only its length is
    // fixed.
    EXPECT_DOUBLE_EQ(std::fabs(lines[1][2] - lines[1][0]), 1000.0);
    EXPECT_EQ(h.undo_steps(), 1);
    EXPECT_EQ(Command(h)->step(), 0);  // the next figure
  }
}

TEST(OffsetCommand, PolylineRuleAndBaseDeletionTakeOnlyThePickedLine) {
  EditHarness h;
  const int line = h.doc().AddLine(0, 0, 1000, 0, 0, 0);
  const int after = h.doc().AddLine(0, 500, 1000, 500, 0, 0);
  Near(h, 500, 0, line);
  // base = 0 deletes the picked line and polyline = 1 wraps the result in a polyline, so both
  // effects meet in one operation.
  StartWith(h, {.base = 0, .polyline = 1});
  h.ClickAt(500, 0);
  h.ClickAt(500, -50);
  EXPECT_FALSE(h.IsLive(line));
  EXPECT_TRUE(h.IsLive(after));  // the primitive stored behind it stays
  int polylines = 0;
  for (const PrimitiveRecord* p : h.Live()) {
    if (p->type() != geometry::OBJ_POLYLINE) continue;
    ++polylines;
    // The count includes the polyline's own leading record, so one member makes two; the member
    // itself is read at p + 1.
    EXPECT_EQ(p->nrec(), 2);  // one member
    EXPECT_DOUBLE_EQ(Get(p + 1, f::line::y1), -100.0);
  }
  EXPECT_EQ(polylines, 1);
  // A single undo has to bring back the deleted base line and take away the new polyline together.
  h.doc().OnEditUndo();
  EXPECT_EQ(Lines(h).size(), 2u);
  EXPECT_EQ(h.LiveCount(), 2);
}

TEST(OffsetCommand, FullDrawingKeepsTheBaseFigure) {
  EditHarness h;
  h.doc().InitDrawingData(1002);  // room for the base line only
  // Holding the limit at the present capacity keeps the drawing from growing, so adding the offset
  // line must fail.
  h.doc().SetRecordLimitForTesting(h.doc().capacity());
  const int line = h.doc().AddLine(0, 0, 1000, 0, 0, 0);
  Near(h, 500, 0, line);
  StartWith(h, {.base = 0});
  h.ClickAt(500, 0);
  h.ClickAt(500, 300);
  EXPECT_EQ(h.last_message(), platform::MessageText(COffset::kMessageFull));
  // Deletion of the base was requested, yet it must survive: a result that can't be stored may not
  // cost the user the original figure.
  EXPECT_TRUE(h.IsLive(line));
  EXPECT_FALSE(h.Running());
}

TEST(OffsetCommand, RefusedPicksAndSidesAskAgain) {
  EditHarness h;
  PrimitiveRecord circle[2];
  h.doc().MakeCircle(circle, 0, 0, 50, 0, 0);
  const int c = h.doc().AddPrimitive(2, circle);
  Near(h, 50, 0, c);
  StartWith(h, {});
  h.ClickAt(700, 700);  // nothing there
  EXPECT_EQ(h.beeps(), 1);
  EXPECT_EQ(Command(h)->step(), 0);
  h.ClickAt(50, 0);
  ASSERT_EQ(Command(h)->step(), 1);
  // An inward offset would need radius 50 - 100 = -50, so the command beeps and stays at the
  // direction step with the same circle still picked.
  h.ClickAt(1, 1);  // inside by more than the radius: no result
  EXPECT_EQ(h.beeps(), 2);
  EXPECT_EQ(Command(h)->step(), 1);
  EXPECT_EQ(h.LiveCount(), 1);
  h.ClickAt(300, 0);  // outside: radius 150
  ASSERT_EQ(h.LiveCount(), 2);
  EXPECT_DOUBLE_EQ(Get(h.Live()[1], f::circle::r), 150.0);
  // Key 27 is Escape. The finished offset has brought the command back to its first step, where
  // Escape reopens the dialog instead of ending the command.
  h.Key(27);  // back to the dialog
  EXPECT_TRUE(h.Running());
  EXPECT_NE(h.app().CurrentOptionDialog(), nullptr);
}

TEST(OffsetCommand, AutomaticModeFollowsConnectedLinesOfTheSameColour) {
  struct Case {
    int second_colour, colour_flag;
    // Two base lines plus one offset for each line in the chain: 2 + 2 = 4 when the chain takes
    // both, 2 + 1 = 3 when a differing colour stops it after the picked line. With the colour flag
    // at 0 the difference is ignored.
    size_t expect_lines;
  } cases[] = {{1, 1, 4}, {2, 1, 3}, {2, 0, 4}};
  for (const Case& c : cases) {
    EditHarness h;
    h.profile().WriteInt("Atr", "Color", c.colour_flag);
    const int a = h.doc().AddLine(0, 0, 1000, 0, 0, 0);
    const int b = h.doc().AddLine(1000, 0, 1000, 1000, 0, 0);
    h.doc().RecordAt(b)->set_color(static_cast<std::uint8_t>(c.second_colour));
    h.doc().RecordAt(a)->set_color(1);
    Near(h, 500, 0, a);
    StartWith(h, {.automatic = 1});
    h.ClickAt(500, 0);
    h.ClickAt(500, 300);  // inside the corner
    EXPECT_EQ(Lines(h).size(), c.expect_lines) << c.second_colour << c.colour_flag;
  }
}

// The chain's tolerance ("Err" 1) is in entered units too: at 1:100 a
// corner whose ends lie 0.5 apart still joins the chain (both lines get an
// offset), and a gap of 2 ends it.
TEST(OffsetCommand, ChainToleranceIsInEnteredUnitsAtEveryScale) {
  struct Case {
    double scale, gap;
    size_t expect_lines;
  } cases[] = {{1.0, 0.5, 4}, {0.01, 0.5, 4}, {0.02, 0.5, 4}, {0.01, 2, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.scale << " gap " << c.gap);
    EditHarness h;
    h.doc().page_settings().drawing_scale = c.scale;
    h.app().WriteProfileDouble("Atr", "Err", 1);
    const int a = h.doc().AddLine(0, 0, 1000, 0, 0, 0);
    // The picked line ends at x = 1000 and this one starts at 1000 + gap on the same height, so
    // the distance between the ends is exactly the gap.
    h.doc().AddLine(1000 + c.gap, 0, 1000 + c.gap, 1000, 0, 0);
    Near(h, 500, 0, a);
    StartWith(h, {.automatic = 1});
    h.ClickAt(500, 0);
    h.ClickAt(500, 300);  // inside the corner
    EXPECT_EQ(Lines(h).size(), c.expect_lines);
  }
}

TEST(OffsetCommand, DialogRefusesANonPositiveDistanceAndANegativeTolerance) {
  EditHarness h;
  h.app().WriteProfileDouble("Offset", "Offset", 0);
  ASSERT_TRUE(h.StartMenu(kOffsetId));
  // OK with a distance of 0 shows the message asking for a number greater than 0 and leaves the
  // dialog open.
  h.DialogOk();
  EXPECT_EQ(h.last_message(), "０より大きい数値を入力してください。");
  ASSERT_NE(h.app().CurrentOptionDialog(), nullptr);
  COffsetDlg& d = Command(h)->dialog();
  EXPECT_EQ(d.Text(COffsetDlg::kDetail), "詳細設定(&M)>>");
  EXPECT_FALSE(d.Visible(COffsetDlg::kErr));
  d.UserSetText(COffsetDlg::kDistance, "25");
  // The tolerance field is still hidden here. Refusing its value has to switch to the detailed
  // view, or the user could not see which field is wrong.
  d.UserSetText(COffsetDlg::kErr, "-1");
  const int beeps = h.beeps();
  d.PressButton(1);
  EXPECT_TRUE(d.is_open());
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_TRUE(d.Visible(COffsetDlg::kErr));  // the detailed view
  EXPECT_EQ(d.Text(COffsetDlg::kDetail), "標準設定(&M)>>");
  // Editing the tolerance also turns automatic mode on, though nobody ticked that box.
  EXPECT_TRUE(d.Checked(COffsetDlg::kAutomatic));  // the tolerance changed
  d.UserSetText(COffsetDlg::kErr, "2");
  d.PressButton(1);
  // Closing the dialog takes effect through the message loop, so it has to run before the settings
  // are read.
  h.RunUntilIdle();
  EXPECT_EQ(Command(h)->settings().Offset, 25.0);
  EXPECT_EQ(h.app().GetProfileDouble("Offset", "Offset", 0), 25.0);
  // The fallback is 1, so reading 0 proves that the value was really stored.
  EXPECT_EQ(h.profile().GetInt("Offset", "bSpecial", 1), 0);
}

TEST(OffsetCommand, DialogSwitchesAndDefaults) {
  EditHarness h;
  h.profile().WriteInt("Offset", "bSpecial", 0);
  ASSERT_TRUE(h.StartMenu(kOffsetId));
  COffsetDlg& d = Command(h)->dialog();
  d.UserSetChecked(COffsetDlg::kPickPrimitives, false);
  // Without picking there is no picked figure to follow, keep or delete, so these switches are
  // disabled; the polyline switch still applies and stays enabled.
  for (int id : {COffsetDlg::kAutomatic, COffsetDlg::kActive, COffsetDlg::kKeepBase})
    EXPECT_FALSE(d.Enabled(id)) << id;
  EXPECT_TRUE(d.Enabled(COffsetDlg::kPolyline));
  d.UserSetChecked(COffsetDlg::kPickPrimitives, true);
  EXPECT_TRUE(d.Enabled(COffsetDlg::kAutomatic));
  // Cleared first, so that the check below can only come from the zero button, which also turns
  // automatic mode on.
  d.SetChecked(COffsetDlg::kAutomatic, false);
  d.PressButton(COffsetDlg::kErrZero);
  EXPECT_EQ(d.Text(COffsetDlg::kErr), "0");
  EXPECT_TRUE(d.Checked(COffsetDlg::kAutomatic));
  // These three are set to the opposite of their defaults, so the defaults button has to change
  // each of them.
  d.SetChecked(COffsetDlg::kAutomatic, false);
  d.SetChecked(COffsetDlg::kGroup, true);
  d.SetChecked(COffsetDlg::kLayer, false);
  d.PressButton(COffsetDlg::kDefaults);
  EXPECT_EQ(d.Text(COffsetDlg::kErr), "1.000000");
  EXPECT_TRUE(d.Checked(COffsetDlg::kAutomatic));
  EXPECT_FALSE(d.Checked(COffsetDlg::kGroup));
  EXPECT_TRUE(d.Checked(COffsetDlg::kLayer));
}

// The measured distance comes back in entered units: the two points'
// distance over the unit ratio, whatever the drawing's scale.
TEST(OffsetCommand, MeasuredDistanceIsInEnteredUnits) {
  struct Case {
    // The points (0, 0) and (300, 400) lie 500 apart; a unit ratio of 4 gives 500 / 4 = 125, while
    // the scales 4.0 and 0.01 change nothing.
    double scale, unit_ratio, expect;
  } cases[] = {{4.0, 1.0, 500}, {0.01, 1.0, 500}, {0.01, 4.0, 125}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.scale << " " << c.unit_ratio);
    EditHarness h;
    h.doc().page_settings().drawing_scale = c.scale;
    h.doc().page_settings().unit_ratio = c.unit_ratio;
    ASSERT_TRUE(h.StartMenu(kOffsetId));
    Command(h)->dialog().PressButton(COffsetDlg::kMeasure);
    // Measuring puts the dialog aside to take two points; the loop has to run before the prompt
    // for the first one appears. The second click brings the dialog back with the distance filled
    // in.
    h.RunUntilIdle();
    EXPECT_EQ(h.last_prompt(), "参照する一点目を指示");
    h.ClickAt(0, 0);
    h.ClickAt(300, 400);
    ASSERT_NE(h.app().CurrentOptionDialog(), nullptr);
    EXPECT_DOUBLE_EQ(Command(h)->dialog().values.Offset, c.expect);
  }
}

// ----- Free mode

class FreeOffsetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.doc().AddLine(-500, -500, -400, -500, 0, 0);  // something drawn before
    StartWith(h, {.free = 1});
    // Taken after the command has started but before the first click, so it holds the earlier line
    // and no path piece.
    before = Snapshot(h);
    live = h.doc().live_count();
  }
  // Three clicks make two joined pieces, along the x axis to (1000, 0) and then up to (1000,
  // 1000).
  void DrawPath() {
    h.ClickAt(0, 0);
    h.ClickAt(1000, 0);
    h.ClickAt(1000, 1000);
  }
  EditHarness h;
  std::vector<PrimitiveRecord> before;
  int live = 0;
};

TEST_F(FreeOffsetTest, EscapeOpensTheMenuAndStartOverLeavesTheDrawingAsBefore) {
  EXPECT_EQ(h.last_prompt(), "内外法線：エリア開始点を指示");
  DrawPath();
  EXPECT_EQ(Command(h)->path_pieces(), 2);
  // The pieces are real primitives of the document while the path is being drawn, so they count as
  // live.
  EXPECT_EQ(h.doc().live_count(), live + 2);
  h.Key(27);
  ASSERT_EQ(h.frame().list_menus.size(), 1u);
  EXPECT_EQ(h.frame().list_menus[0].items, platform::MessageText(COffset::kMenu));
  EXPECT_TRUE(h.Running());
  h.PickListItem(COffset::kMenuStartOver);
  // Marking the pieces deleted would not be enough: the records and the used count must be the
  // same as before the path.
  EXPECT_EQ(Snapshot(h), before);
  EXPECT_EQ(h.doc().live_count(), live);
  EXPECT_EQ(Command(h)->step(), 0);
}

TEST_F(FreeOffsetTest, FinishedPathIsOffsetAndLeavesNoTrace) {
  DrawPath();
  h.PickListItem(COffset::kMenuFinish);
  EXPECT_EQ(h.last_prompt(), "内外法線：方向");
  h.ClickAt(500, 300);  // inside the corner
  // The two path pieces are gone and two offset lines have taken their place, so the total is
  // again live + 2.
  EXPECT_EQ(h.doc().live_count(), live + 2);
  const auto lines = Lines(h);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_DOUBLE_EQ(lines[1][1], 100.0);  // (0,100)-(900,100)
  EXPECT_DOUBLE_EQ(lines[1][2], 900.0);
  // The offset lines are trimmed to meet at (900, 100), which is 100 inward from both pieces.
  EXPECT_DOUBLE_EQ(lines[2][0], 900.0);
  // Drawing and removing the path leaves no undo step of its own; one undo returns to the single
  // line drawn in SetUp.
  EXPECT_EQ(h.undo_steps(), 1);
  h.doc().OnEditUndo();
  EXPECT_EQ(h.LiveCount(), 1);
}

TEST_F(FreeOffsetTest, BackOneLowersTheCountsByThePieceAndEndingRemovesThePath) {
  DrawPath();
  h.PickListItem(COffset::kMenuBackOne);
  EXPECT_EQ(Command(h)->path_pieces(), 1);
  EXPECT_EQ(h.doc().live_count(), live + 1);
  // A snapshot is one longer than the used count, so size() - 1 is the count before the path, and
  // the + 1 is the piece that is left.
  EXPECT_EQ(h.doc().used_count(), static_cast<int>(before.size()) - 1 + 1);
  // Ending in the middle of a path must also remove the remaining piece, just as starting over
  // does.
  h.app().current_command()->End();
  EXPECT_EQ(Snapshot(h), before);
  EXPECT_EQ(h.doc().live_count(), live);
}

TEST_F(FreeOffsetTest, AFailedOffsetKeepsThePathInTheDrawing) {
  h.ClickAt(0, 0);
  h.PickListItem(COffset::kMenuThreePointArc);
  h.ClickAt(120, 0);
  // The clicks give both ends and then a point on the arc. Its centre is (60, 0), and the limit of
  // 50 is half the distance of 100.
  h.ClickAt(60, 60);  // radius 60 > 50: the arc is taken
  ASSERT_EQ(Command(h)->path_pieces(), 1);
  h.PickListItem(COffset::kMenuFinish);
  const auto with_path = Snapshot(h);
  const int beeps = h.beeps();
  // The click is 10 from the centre, so it asks for the inner side, where 60 - 100 leaves no
  // radius. The path must stay so that another side can be tried; step 3 is the direction step of
  // a finished path.
  h.ClickAt(60, 10);  // inside by more than the radius: nothing to make
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(Command(h)->step(), 3);
  EXPECT_EQ(Snapshot(h), with_path);
  h.PickListItem(COffset::kMenuStartOver);
  EXPECT_EQ(Snapshot(h), before);
  EXPECT_EQ(h.doc().live_count(), live);
}

TEST_F(FreeOffsetTest, ArcsNoWiderThanHalfTheDistanceAreRefused) {
  h.ClickAt(0, 0);
  h.PickListItem(COffset::kMenuThreePointArc);
  h.ClickAt(80, 0);
  const int beeps = h.beeps();
  h.ClickAt(40, 40);  // radius 40, not above 50
  EXPECT_EQ(h.beeps(), beeps + 1);
  // A refused third point drops only that point: both ends are kept, and the next click is again
  // tried as the third point.
  EXPECT_EQ(Command(h)->path_pieces(), 0);
  h.ClickAt(40, 0);  // collinear
  EXPECT_EQ(h.beeps(), beeps + 2);
}

}  // namespace
}  // namespace commands::edit::testing

namespace commands::edit::testing {
namespace {

TEST(OffsetCommand, PreviewFollowsTheCursorOnTheSideItPoints) {
  EditHarness h;
  const int line = h.doc().AddLine(0, 0, 1000, 0, 0, 0);
  Near(h, 500, 0, line);
  StartWith(h, {});
  h.ClickAt(500, 0);
  COffset* cmd = Command(h);
  // The record buffer is there as soon as a figure is picked, but it counts no records until the
  // first cursor update.
  ASSERT_NE(cmd->request().rubber_records, nullptr);
  EXPECT_EQ(cmd->request().rubber_count, 0);
  for (double y : {300.0, -300.0}) {
    // Writes the cursor position straight into the command's request, in place of a mouse move,
    // and then asks for the preview.
    const_cast<command::InputRequest&>(cmd->request()).world = {500, y, 0};
    cmd->UpdateRubberBand();
    ASSERT_EQ(cmd->request().rubber_count, 1);
    EXPECT_DOUBLE_EQ(Get(cmd->request().rubber_records, f::line::y1), y > 0 ? 100.0 : -100.0);
  }
  EXPECT_EQ(h.LiveCount(), 1);  // the preview adds nothing
}

TEST(OffsetCommand, PickedPolylineIsOffsetWholeAgainstThePickedMember) {
  EditHarness h;
  const double xs[] = {0, 1000, 1000}, ys[] = {0, 0, 1000};
  // Three vertices give two members, which with the leading record make the three records checked
  // below; the buffer has room for four.
  std::vector<PrimitiveRecord> poly(4);
  const int n = h.doc().MakePolyline(poly.data(), 3, xs, ys, 0, 0, 0, 0, 0);
  const int p = h.doc().AddPrimitive(n, poly.data());
  Near(h, 1000, 500, p);
  // Members are counted from 1 here, so 2 is the one from (1000, 0) to (1000, 1000). The side of
  // the next click is judged against this member.
  h.view().picks_script.segments[{1000, 500}] = 2;  // the second member
  StartWith(h, {});
  h.ClickAt(1000, 500);
  ASSERT_EQ(Command(h)->step(), 1);
  h.ClickAt(900, 500);  // inside the corner, left of the second member
  const auto live = h.Live();
  ASSERT_EQ(live.size(), 2u);
  ASSERT_EQ(live[1]->type(), geometry::OBJ_POLYLINE);
  EXPECT_EQ(live[1]->nrec(), 3);
  // Both members have moved, not just the picked one: the first to y = 100, the second to x = 900.
  EXPECT_DOUBLE_EQ(Get(live[1] + 1, f::line::y1), 100.0);
  EXPECT_DOUBLE_EQ(Get(live[1] + 2, f::line::x1), 900.0);
}

}  // namespace
}  // namespace commands::edit::testing

namespace commands::edit::testing {
namespace {

TEST(OffsetCommand, WithoutItsDialogAStoredDistanceMustBePositive) {
  struct Case {
    double distance;
    bool running;
  } cases[] = {{0, false}, {-5, false}, {100, true}};
  for (const Case& c : cases) {
    EditHarness h;
    h.app().settings.bNoDialogExec = 1;
    // The button number matches the one passed to StartFromToolBar, which makes the command start
    // without its dialog.
    h.app().settings.nNoDialogExecButton = 2;
    h.app().WriteProfileDouble("Offset", "Offset", c.distance);
    // The start reports success even for a refused distance; the command then stops by itself with
    // the message, as there is no dialog in which to correct the value.
    ASSERT_TRUE(h.StartFromToolBar(kOffsetId, 2));
    EXPECT_EQ(h.Running(), c.running) << c.distance;
    EXPECT_EQ(h.app().CurrentOptionDialog(), nullptr);
    if (!c.running) {
      EXPECT_EQ(h.last_message(), "０より大きい数値を入力してください。");
      continue;
    }
    EXPECT_EQ(h.last_prompt(), "内外法線：プリミティブ指示");
    h.Key(27);  // without the dialog Escape at the first step ends
    EXPECT_FALSE(h.Running());
  }
}

}  // namespace
}  // namespace commands::edit::testing
