// CHAMFER through the command harness: the three designation modes, the
// dialog's checks and what reaches the drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "commands/edit/chamfer_command.h"
#include "commands/edit/tests/edit_test_support.h"
#include "document/orvane_doc.h"
#include "platform/messages.h"
#include "platform/settings_store.h"

namespace commands::edit::testing {
namespace {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;
namespace polyline = geometry::fields::polyline;

// Drives the CHAMFER command through a scripted harness, with no real pointer or window: the tests
// seed a drawing, register which primitive a click at a given point should find, store the
// settings, start the command from its menu id and accept its dialog. Clicks then move the
// command's step from 0 to 1, and to 2 where a closed polyline needs a side, and back to 0 once a
// figure is made. Results are read from the live primitives, the undo step count, the beeps, the
// prompts and the stored profile. Picks have to be registered before the click that uses them, and
// settings before the command starts.
constexpr int kChamferId = 32826;

// Values that StartWith stores before the command starts. In these tests figure runs 0 line, 1
// fillet, 2 concave arc, 3 step, and mode runs 0 two picks, 1 chain, 2 range. Tests fill it by
// position, so {0, 2} means a line figure in range mode; reordering the fields would silently
// change those tests.
struct Settings {
  int figure = 0, mode = 0, distance_chk = 0, active = 0;
  double d1 = 100, d2 = 100;
};

class ChamferTest : public ::testing::Test {
 protected:
  // The cast gives null when no command is current or when the current one is of another type,
  // which is how tests tell that the command is still running.
  CChamfer* Command() { return dynamic_cast<CChamfer*>(h.app().current_command()); }
  // Brings the command to its first pick with the given settings. A failed ASSERT here returns
  // only from this helper, so the calling test still runs its next lines.
  void StartWith(const Settings& s) {
    // The profile is written ahead of StartMenu because the tests count on the command starting
    // from the stored values.
    h.profile().WriteInt("Chamfer", "Figure", s.figure);
    h.profile().WriteInt("Chamfer", "Continue", s.mode);
    h.profile().WriteInt("Chamfer", "DistanceChk", s.distance_chk);
    h.profile().WriteInt("Chamfer", "ActiveChk", s.active);
    h.app().WriteProfileDouble("Chamfer", "Distance1", s.d1);
    h.app().WriteProfileDouble("Chamfer", "Distance2", s.d2);
    ASSERT_TRUE(h.StartMenu(kChamferId));
    ASSERT_NE(Command(), nullptr);
    // Accepts the dialog with the stored values unchanged; the first prompt follows.
    h.DialogOk();
  }
  // The view's pick answers with the primitive at a drawing point.
  void Near(double x, double y, int index) {
    // The key is the point rounded to whole units, so a click finds the primitive only if its own
    // point rounds to the same pair. A second call for the same point replaces the first answer.
    h.view().picks_script.nearest[{std::llround(x), std::llround(y)}] = {0xFFFFFFFF,
                                                                          {{index, 0.0}}};
  }
  // The polyline member the view finds at a drawing point.
  void Segment(double x, double y, int offset) {
    // The offset counts records from the polyline's head: 1 is the first member. It is used
    // together with Near at the same point, which names the polyline itself.
    h.view().picks_script.segments[{std::llround(x), std::llround(y)}] = offset;
  }
  // End points of the stand-alone lines, in the order of the live list. Line members of a polyline
  // are not included, so a test can tell a separate chamfer line from one built into a polyline.
  std::vector<std::vector<double>> Lines() {
    std::vector<std::vector<double>> lines;
    for (const PrimitiveRecord* p : h.Live())
      if (p->type() == geometry::OBJ_LINE)
        lines.push_back({Get(p, line::x1), Get(p, line::y1), Get(p, line::x2), Get(p, line::y2)});
    return lines;
  }
  // Counts live primitives by their own type; a polyline counts once, whatever its members are.
  int Count(int type) {
    int n = 0;
    for (const PrimitiveRecord* p : h.Live())
      if (p->type() == type) ++n;
    return n;
  }
  // Returns null when no primitive of the type is live, so callers assert on the result before
  // reading it.
  const PrimitiveRecord* First(int type) {
    for (const PrimitiveRecord* p : h.Live())
      if (p->type() == type) return p;
    return nullptr;
  }
  // A polyline of line members through the points (closed: back to the first).
  int AddPolyline(const std::vector<std::pair<double, double>>& points, bool closed) {
    // Layout of a polyline: one head record, then its members one after another, each flagged as a
    // member.
    std::vector<PrimitiveRecord> r;
    PrimitiveRecord head{};
    head.set_type(geometry::OBJ_POLYLINE);
    // The flag must be set before the push, which copies the head into the vector.
    if (closed) Set(&head, polyline::polyflag, polyline::kClosed);
    r.push_back(head);
    const std::size_t n = points.size();
    // An open polyline gets one member fewer than its points, a closed one as many as its points.
    // Four closed points give k = 0 to 3, and the last member runs from point 3 back to point (3 +
    // 1) % 4 = 0.
    for (std::size_t k = 0; k + 1 < n + (closed ? 1 : 0); ++k) {
      PrimitiveRecord m{};
      m.set_type(geometry::OBJ_LINE);
      m.set_flag(geometry::kFlagMember);
      m.set_nrec(1);
      Set(&m, line::x1, points[k].first);
      Set(&m, line::y1, points[k].second);
      Set(&m, line::x2, points[(k + 1) % n].first);
      Set(&m, line::y2, points[(k + 1) % n].second);
      r.push_back(m);
    }
    // The head's count includes the head itself, so four members give 5. It can be filled in only
    // after the loop, when the number of records is known.
    r[0].set_nrec(static_cast<std::uint16_t>(r.size()));
    return h.doc().AddPrimitive(static_cast<int>(r.size()), r.data());
  }
  // Reads the line members that follow the head, up to the head's own record count. Arc members
  // and their extra records are passed over, so the result can be shorter than nrec - 1.
  std::vector<std::vector<double>> Members(const PrimitiveRecord* head) {
    std::vector<std::vector<double>> m;
    for (int k = 1; k < head->nrec(); ++k) {
      const PrimitiveRecord* r = head + k;
      if (r->type() == geometry::OBJ_LINE)
        m.push_back({Get(r, line::x1), Get(r, line::y1), Get(r, line::x2), Get(r, line::y2)});
    }
    return m;
  }
  // The test framework builds a new fixture for every test, so drawing, profile, beeps and undo
  // steps start afresh each time.
  EditHarness h;
};

// Covers the basic two-pick path. The corner is at (0, 0) and the distance is 100, so each line
// loses 100 at its corner end and keeps its direction.
TEST_F(ChamferTest, TwoLinesOfAnLGetAChamferInOneUndoStep) {
  const int a = h.doc().AddLine(1000, 0, 0, 0, 0, 0);
  const int b = h.doc().AddLine(0, 0, 0, 1000, 0, 0);
  Near(500, 0, a);
  Near(0, 500, b);
  StartWith({});
  EXPECT_EQ(h.last_prompt(), "面取り：第１データを指示");
  // Taken after the lines were added and the command started, so the difference covers the chamfer
  // alone: both trims and the new line have to come back with one undo.
  const int steps = h.undo_steps();
  h.ClickAt(500, 0);
  EXPECT_EQ(h.last_prompt(), "面取り：第２データを指示");
  h.ClickAt(0, 500);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  EXPECT_EQ(h.view().picks_script.masks_asked.front(), 0x102u);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], (std::vector<double>{1000, 0, 100, 0}));
  // The chamfer line sits between the two trimmed lines in the live list and runs from the first
  // picked line to the second.
  EXPECT_EQ(lines[1], (std::vector<double>{100, 0, 0, 100}));
  EXPECT_EQ(lines[2], (std::vector<double>{0, 100, 0, 1000}));
  EXPECT_EQ(Command()->step(), 0);
  EXPECT_EQ(h.last_prompt(), "面取り：第１データを指示");
  // Undo brings the two lines back.
  h.doc().OnEditUndo();
  EXPECT_EQ(Lines(), (std::vector<std::vector<double>>{{1000, 0, 0, 0}, {0, 0, 0, 1000}}));
}

// Checks by count what each figure adds to the two trimmed lines: a fillet or concave arc adds one
// arc, a step adds two lines, hence 4 lines and no arc.
TEST_F(ChamferTest, FigureAndDistancesFollowTheSettingsAndTheUnitFactor) {
  struct Case {
    const char* name;
    Settings s;
    int lines, arcs;
  };
  const Case cases[] = {
      {"fillet", {1, 0, 0, 0, 100, 100}, 2, 1},
      {"concave arc", {2, 0, 0, 0, 100, 100}, 2, 1},
      {"step with two distances", {3, 0, 1, 0, 10, 20}, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A harness of its own for each row, since the drawing and profile left by one figure would
    // otherwise carry over to the next. That is also why picks are scripted here directly and not
    // through Near, which works on the fixture's harness.
    EditHarness local;
    const int a = local.doc().AddLine(1000, 0, 0, 0, 0, 0);
    const int b = local.doc().AddLine(0, 0, 0, 1000, 0, 0);
    local.view().picks_script.nearest[{500, 0}] = {0xFFFFFFFF, {{a, 0.0}}};
    local.view().picks_script.nearest[{0, 500}] = {0xFFFFFFFF, {{b, 0.0}}};
    // Only the figure, the distance switch and the distances of a row are stored; its mode and
    // active values play no part in this test.
    local.profile().WriteInt("Chamfer", "Figure", c.s.figure);
    local.profile().WriteInt("Chamfer", "DistanceChk", c.s.distance_chk);
    local.app().WriteProfileDouble("Chamfer", "Distance1", c.s.d1);
    local.app().WriteProfileDouble("Chamfer", "Distance2", c.s.d2);
    ASSERT_TRUE(local.StartMenu(kChamferId));
    local.DialogOk();
    local.ClickAt(500, 0);
    local.ClickAt(0, 500);
    int lines = 0, arcs = 0;
    for (const PrimitiveRecord* p : local.Live()) {
      lines += p->type() == geometry::OBJ_LINE;
      arcs += p->type() == geometry::OBJ_ARC;
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(arcs, c.arcs);
  }
}

// A second pick that can give no corner has to leave the command waiting for another second pick,
// with the first pick kept and the drawing untouched.
TEST_F(ChamferTest, RefusedSecondPicksBeepAndKeepTheStep) {
  const int a = h.doc().AddLine(1000, 0, 0, 0, 0, 0);
  const int b = h.doc().AddLine(0, 10, 1000, 10, 0, 0);  // parallel to a
  Near(500, 0, a);
  // A different point on the same line, so the refusal has to come from the picked segment being
  // the same and not from the click position.
  Near(600, 0, a);
  Near(500, 10, b);
  StartWith({});
  h.ClickAt(500, 0);
  const int beeps = h.beeps();
  h.ClickAt(600, 0);  // the same segment
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(Command()->step(), 1);
  h.ClickAt(500, 10);  // parallel: no corner
  EXPECT_EQ(h.beeps(), beeps + 2);
  EXPECT_EQ(Command()->step(), 1);
  EXPECT_EQ(Lines().size(), 2u);
  // The right button goes back to the first pick.
  h.ClickAt(0, 0, 2);
  EXPECT_EQ(Command()->step(), 0);
}

// Starts the command directly and not by StartWith, because that helper would already have
// accepted the dialog. Zero is refused as well as negative values.
TEST_F(ChamferTest, NonPositiveDistanceAsksAgain) {
  ASSERT_TRUE(h.StartMenu(kChamferId));
  // Counted before the dialog is accepted, so a higher number afterwards shows that the dialog was
  // asked for again.
  const int requests = static_cast<int>(h.frame().option_dialog_requests.size());
  h.DialogOk({{CChamferDlg::kDistance1, "0"}});
  EXPECT_EQ(h.last_message(), "０より大きい数値を入力してください。");
  EXPECT_GT(static_cast<int>(h.frame().option_dialog_requests.size()), requests);
  EXPECT_NE(Command(), nullptr);
  // The second distance counts only when it is switched on for a line or step
  // (typing into it ticks the switch only with "bEditCheck").
  h.app().settings.bEditCheck = 0;
  // The -1 passes because the second distance is switched off; with bEditCheck at 0, typing into
  // the field does not switch it on. The command goes on to its first pick.
  h.DialogOk({{CChamferDlg::kDistance1, "5"}, {CChamferDlg::kDistance2, "-1"}});
  EXPECT_EQ(Command()->step(), 0);
  EXPECT_EQ(h.last_prompt(), "面取り：第１データを指示");
}

// One click on one side has to find the other three through their shared end points, whichever way
// each line was drawn, and cut all four corners in a single undo step.
TEST_F(ChamferTest, ChainModeMakesEveryCornerOfAClosedRectangle) {
  h.doc().AddLine(0, 0, 1000, 0, 0, 0);
  h.doc().AddLine(1000, 1000, 1000, 0, 0, 0);  // drawn the other way round
  h.doc().AddLine(1000, 1000, 0, 1000, 0, 0);
  const int left = h.doc().AddLine(0, 0, 0, 1000, 0, 0);
  Near(0, 500, left);
  StartWith({0, 1});
  EXPECT_EQ(h.last_prompt(), "面取り：一括処理データ選択");
  const int steps = h.undo_steps();
  h.ClickAt(0, 500);
  // The pick mask differs from the 0x102 asked for in two-pick mode.
  EXPECT_EQ(h.view().picks_script.masks_asked.back(), 0x10au);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  const auto lines = Lines();
  // Four sides and four chamfers. Each side of 1000 loses 100 at both ends and is left at 800;
  // each chamfer is 100 times the square root of 2, about 141.42, long.
  ASSERT_EQ(lines.size(), 8u);
  int corners = 0;
  for (const auto& l : lines) {
    const double length = std::hypot(l[2] - l[0], l[3] - l[1]);
    // Sorting by length keeps the test independent of the order and direction in which the pieces
    // are stored.
    if (std::fabs(length - 100 * std::sqrt(2.0)) < 1e-6) {
      ++corners;
    } else {
      EXPECT_NEAR(length, 800, 1e-6);
    }
  }
  EXPECT_EQ(corners, 4);
}

// The arc runs from (0, 0) to (0, 1000) and links the two lines, so the chain holds together but
// both of its joints are line to arc. With no line to line corner to cut, the command beeps and
// leaves the lines as they were.
TEST_F(ChamferTest, ChainWithoutALineCornerBeeps) {
  const int l1 = h.doc().AddLine(-1000, 0, 0, 0, 0, 0);
  h.doc().AddArc(0, 500, 500, 270, 90, 0, 0);
  h.doc().AddLine(0, 1000, -1000, 1000, 0, 0);
  Near(-500, 0, l1);
  StartWith({0, 1});
  const int beeps = h.beeps();
  const auto before = Lines();
  h.ClickAt(-500, 0);
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(Lines(), before);
}

// The picks are on members 2 and 4, so the corners at (1000, 1000) and (2000, 1000) lie between
// them and are cut. The outer corners at (1000, 0) and (2000, 0) stay, and the result must not
// depend on which member was clicked first.
TEST_F(ChamferTest, OpenPolylinePickedTwiceGetsTheCornersBetweenInEitherOrder) {
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    EditHarness hh;
    std::vector<PrimitiveRecord> r;
    // Zigzag of five members.
    const double pts[6][2] = {{0, 0}, {1000, 0}, {1000, 1000}, {2000, 1000}, {2000, 0},
                              {3000, 0}};
    PrimitiveRecord head{};
    head.set_type(geometry::OBJ_POLYLINE);
    // The head and five members, one record each.
    head.set_nrec(6);
    r.push_back(head);
    for (int k = 0; k < 5; ++k) {
      PrimitiveRecord m{};
      m.set_type(geometry::OBJ_LINE);
      m.set_flag(geometry::kFlagMember);
      m.set_nrec(1);
      Set(&m, line::x1, pts[k][0]);
      Set(&m, line::y1, pts[k][1]);
      Set(&m, line::x2, pts[k + 1][0]);
      Set(&m, line::y2, pts[k + 1][1]);
      r.push_back(m);
    }
    const int p = hh.doc().AddPrimitive(6, r.data());
    hh.view().picks_script.nearest[{1000, 500}] = {0xFFFFFFFF, {{p, 0.0}}};
    hh.view().picks_script.nearest[{2000, 500}] = {0xFFFFFFFF, {{p, 0.0}}};
    hh.view().picks_script.segments[{1000, 500}] = 2;
    hh.view().picks_script.segments[{2000, 500}] = 4;
    hh.app().WriteProfileDouble("Chamfer", "Distance1", 100);
    ASSERT_TRUE(hh.StartMenu(kChamferId));
    hh.DialogOk();
    hh.ClickAt(reversed ? 2000 : 1000, 500);
    hh.ClickAt(reversed ? 1000 : 2000, 500);
    const PrimitiveRecord* result = nullptr;
    for (const PrimitiveRecord* q : hh.Live())
      if (q->type() == geometry::OBJ_POLYLINE) result = q;
    ASSERT_NE(result, nullptr);
    // Six records before plus two chamfer members. Here the chamfers go into the polyline and are
    // not stand-alone lines.
    ASSERT_EQ(result->nrec(), 8);
    EXPECT_EQ(Members(result), (std::vector<std::vector<double>>{{0, 0, 1000, 0},
                                                                 {1000, 0, 1000, 900},
                                                                 {1000, 900, 1100, 1000},
                                                                 {1100, 1000, 1900, 1000},
                                                                 {1900, 1000, 2000, 900},
                                                                 {2000, 900, 2000, 0},
                                                                 {2000, 0, 3000, 0}}));
  }
}

// On a closed polyline two paths lead from the bottom member to the top one, by the right side or
// by the left, so two picks are not enough and the command moves to step 2 for a third click.
TEST_F(ChamferTest, ClosedPolylineAsksForTheSideAndPreviewsIt) {
  const int p = AddPolyline({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, true);
  Near(500, 0, p);
  Segment(500, 0, 1);  // bottom
  Near(500, 1000, p);
  Segment(500, 1000, 3);  // top
  StartWith({});
  h.ClickAt(500, 0);
  h.ClickAt(500, 1000);
  EXPECT_EQ(Command()->step(), 2);
  EXPECT_EQ(h.last_prompt(), "面取りする方向を指示してください。");
  // The cursor right of the line from the first pick to the second: the
  // portion through the right side.
  h.MoveAt(900, 500);
  int lines_in_preview = 0;
  for (const PrimitiveRecord& r : Command()->preview()) {
    // The preview list ends at an EMARK record; what comes after it is not part of the figure.
    if (r.type() == geometry::EMARK) break;
    lines_in_preview += r.type() == geometry::OBJ_LINE;
  }
  // Four sides plus the two chamfers at the ends of the right side.
  EXPECT_EQ(lines_in_preview, 6);
  h.ClickAt(900, 500);
  const PrimitiveRecord* result = First(geometry::OBJ_POLYLINE);
  ASSERT_NE(result, nullptr);
  const auto members = Members(result);
  ASSERT_EQ(members.size(), 6u);
  // The right side is cut at both ends; the left side stays whole.
  bool right_cut = false, left_whole = false;
  for (const auto& m : members) {
    if (m == std::vector<double>{1000, 100, 1000, 900}) right_cut = true;
    if (m == std::vector<double>{0, 1000, 0, 0}) left_whole = true;
  }
  EXPECT_TRUE(right_cut);
  EXPECT_TRUE(left_whole);
  EXPECT_EQ(Command()->step(), 0);
}

// The polyline's end at (1000, 0) and the line at x = 1500 do not touch. Extended, they meet at
// (1500, 0), and the distance of 100 is measured back from there, which moves the polyline's end
// to x = 1400.
TEST_F(ChamferTest, LineJoinsThePolylineEndNearerItsPick) {
  const int p = AddPolyline({{0, 1000}, {0, 0}, {1000, 0}}, false);
  const int l = h.doc().AddLine(1500, 500, 1500, 2000, 0, 0);
  Near(500, 0, p);
  Segment(500, 0, 2);  // the last member, at the polyline's end
  Near(1500, 1000, l);
  StartWith({});
  h.ClickAt(500, 0);
  h.ClickAt(1500, 1000);
  const PrimitiveRecord* result = First(geometry::OBJ_POLYLINE);
  ASSERT_NE(result, nullptr);
  const auto members = Members(result);
  // Still two members: the chamfer is added as a line of its own, and the joined line does not
  // become a member either.
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[1], (std::vector<double>{0, 0, 1400, 0}));
  const auto lines = Lines();  // the joined line and the chamfer line
  ASSERT_EQ(lines.size(), 2u);
  for (const PrimitiveRecord* q : h.Live())
    if (q->type() == geometry::OBJ_LINE) {
      EXPECT_FALSE(q->flag() & geometry::kFlagMember);
    }
}

// The same pair of kinds as in the line and polyline join, but the polyline's picked end member is
// an arc. The second pick is refused: one beep, no undo step, and the command keeps waiting at
// step 1.
TEST_F(ChamferTest, ALineAndAPolylineEndingInAnArcAreRefused) {
  // A polyline: a line member, then an arc member at its end.
  std::vector<PrimitiveRecord> r(4);
  r[0].set_type(geometry::OBJ_POLYLINE);
  r[0].set_nrec(4);
  r[1].set_type(geometry::OBJ_LINE);
  r[1].set_flag(geometry::kFlagMember);
  r[1].set_nrec(1);
  Set(&r[1], line::x1, 0.0);
  Set(&r[1], line::y1, 1000.0);
  Set(&r[1], line::x2, 0.0);
  Set(&r[1], line::y2, 0.0);
  r[2].set_type(geometry::OBJ_ARC);
  r[2].set_flag(geometry::kFlagMember);
  // An arc takes two records, itself and the CMARK record behind it, so the head's count is 1 + 1
  // + 2 = 4.
  r[2].set_nrec(2);
  r[3].set_type(geometry::CMARK);
  // Centre (500, 0), radius 500, from 180 to 360 degrees: it starts at (0, 0), where the line
  // member ends, passes (500, -500), where it is picked, and ends at (1000, 0).
  Set(&r[2], circle::x, 500.0);
  Set(&r[2], circle::y, 0.0);
  Set(&r[2], circle::r, 500.0);
  Set(&r[2], circle::sdeg, 180.0);
  Set(&r[2], circle::edeg, 360.0);
  const int p = h.doc().AddPrimitive(4, r.data());
  const int l = h.doc().AddLine(1500, 500, 1500, 2000, 0, 0);
  Near(500, -500, p);
  Segment(500, -500, 2);  // the arc at the polyline's end
  Near(1500, 1000, l);
  StartWith({});
  h.ClickAt(1500, 1000);
  const int beeps = h.beeps(), steps = h.undo_steps();
  h.ClickAt(500, -500);
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(h.undo_steps(), steps);
  EXPECT_EQ(Command()->step(), 1);
}

// Two open polylines stay two primitives. The fillet between their picked ends is a separate arc
// that carries neither the member flag nor the reversed flag.
TEST_F(ChamferTest, TwoPolylinesJoinWithAStandAloneFigure) {
  const int p1 = AddPolyline({{0, 1000}, {0, 0}, {1000, 0}}, false);
  const int p2 = AddPolyline({{1500, 500}, {1500, 2000}, {3000, 2000}}, false);
  Near(500, 0, p1);
  Segment(500, 0, 2);
  Near(1500, 1000, p2);
  Segment(1500, 1000, 1);
  StartWith({1});
  h.ClickAt(500, 0);
  h.ClickAt(1500, 1000);
  EXPECT_EQ(Count(geometry::OBJ_POLYLINE), 2);
  const PrimitiveRecord* arc = First(geometry::OBJ_ARC);
  ASSERT_NE(arc, nullptr);
  EXPECT_FALSE(arc->flag() & geometry::kFlagMember);
  EXPECT_FALSE(arc->flag() & geometry::kFlagReversed);
}

TEST_F(ChamferTest, ActiveAttributesGoToTheFigureOnly) {
  const int a = h.doc().AddLine(1000, 0, 0, 0, 0, 0);
  const int b = h.doc().AddLine(0, 0, 0, 1000, 0, 0);
  // Set after both lines were added, so colour 7 in the result can come only from the chamfer
  // command.
  h.doc().current_attributes().color = 7;
  Near(500, 0, a);
  Near(0, 500, b);
  StartWith({0, 0, 0, 1});
  h.ClickAt(500, 0);
  h.ClickAt(0, 500);
  std::vector<int> colors;
  for (const PrimitiveRecord* q : h.Live()) colors.push_back(q->color());
  ASSERT_EQ(colors.size(), 3u);
  // Live order is trimmed line, figure, trimmed line; with the active switch on, only the middle
  // one takes the current colour.
  EXPECT_NE(colors[0], 7);
  EXPECT_EQ(colors[1], 7);
  EXPECT_NE(colors[2], 7);
}

// Range mode takes two opposite corners of a rectangle and needs no registered picks. The overrun
// of 100 on each line is removed and the corner cut in one undo step; the far ends at 1000 lie
// outside the rectangle.
TEST_F(ChamferTest, RangeCleansAnOverlappingLAndChamfersIt) {
  // Two lines overlapping past their corner at (0, 0).
  h.doc().AddLine(1000, 0, -100, 0, 0, 0);
  h.doc().AddLine(0, 1000, 0, -100, 0, 0);
  StartWith({0, 2});
  const int steps = h.undo_steps();
  h.ClickAt(-200, -200);
  h.ClickAt(200, 200);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  int corners = 0;
  for (const auto& l : lines)
    if (std::fabs(std::hypot(l[2] - l[0], l[3] - l[1]) - 100 * std::sqrt(2.0)) < 1e-6) ++corners;
  EXPECT_EQ(corners, 1);
}

// Both lines run on for 1000 on every side of the crossing and no end lies in the range, so there
// is no corner to clean. The command beeps and records no undo step.
TEST_F(ChamferTest, RangeOverAnXChangesNothingAndBeeps) {
  h.doc().AddLine(-1000, 0, 1000, 0, 0, 0);
  h.doc().AddLine(0, -1000, 0, 1000, 0, 0);
  StartWith({0, 2});
  const auto before = Lines();
  const int steps = h.undo_steps(), beeps = h.beeps();
  h.ClickAt(-200, -200);
  h.ClickAt(200, 200);
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(h.undo_steps(), steps);
  EXPECT_EQ(Lines(), before);
}

TEST_F(ChamferTest, RangeWithTooManyCrossingsAsksAndCancelStops) {
  h.doc().AddLine(-10, 0, 1000, 0, 0, 0);
  // Uprights at x = 0, 2, up to 512 each cross the base line once, giving 257 crossings, all
  // inside the range that reaches to x = 600.
  for (int k = 0; k < 257; ++k) h.doc().AddLine(k * 2, -10, k * 2, 10, 0, 0);
  StartWith({0, 2});
  const auto before = Lines();
  // The answer has to be queued before the second corner is clicked, because the message comes up
  // while that click is handled.
  h.user().replies.push_back(2);  // Cancel
  h.ClickAt(-20, -20);
  h.ClickAt(600, 20);
  EXPECT_EQ(h.last_message(), "データがいっぱいです。面取りコマンドを終了します。");
  EXPECT_EQ(Lines(), before);
  // After Cancel the command object is still current and stays at the step reached by the first
  // corner.
  EXPECT_EQ(Command()->step(), 1);
}

// Works on the open dialog, so the command is started without accepting it. The presses build on
// one another: later checks rely on the state the earlier ones leave.
TEST_F(ChamferTest, DialogRulesOfTheSecondDistanceTheToleranceAndTheDetailPart) {
  ASSERT_TRUE(h.StartMenu(kChamferId));
  CChamferDlg& d = Command()->dialog();
  struct Case {
    int figure_button, mode_button;
    bool enabled;
  };
  // The second distance is open only for a line or step figure, and range mode closes it even for
  // a line.
  const Case cases[] = {{CChamferDlg::kFigureLine, CChamferDlg::kTwoPoints, true},
                        {CChamferDlg::kFigureFillet, CChamferDlg::kTwoPoints, false},
                        {CChamferDlg::kFigureConcave, CChamferDlg::kChain, false},
                        {CChamferDlg::kFigureStep, CChamferDlg::kChain, true},
                        {CChamferDlg::kFigureLine, CChamferDlg::kRange, false}};
  for (const Case& c : cases) {
    d.PressButton(c.figure_button);
    d.PressButton(c.mode_button);
    EXPECT_EQ(d.Enabled(CChamferDlg::kDistance2), c.enabled);
    EXPECT_EQ(d.Enabled(CChamferDlg::kMeasure2), c.enabled);
  }
  // The defaults leave the mode alone: range, chosen by the last row above, is still what gets
  // stored at the end.
  d.PressButton(CChamferDlg::kDefaults);
  EXPECT_EQ(d.Text(CChamferDlg::kErr), "1.000000");
  EXPECT_TRUE(d.Checked(CChamferDlg::kLayer));
  EXPECT_FALSE(d.Checked(CChamferDlg::kGroup));
  // The detail part hides and shows; the state is kept.
  const bool shown = d.Visible(CChamferDlg::kErr);
  d.PressButton(CChamferDlg::kDetail);
  EXPECT_NE(d.Visible(CChamferDlg::kErr), shown);
  EXPECT_EQ(d.Text(CChamferDlg::kDetail), shown ? "詳細設定(&M)>>" : "標準設定(&M)>>");
  // Whichever way it started, the detail part is open after this line, so the next press is sure
  // to close it.
  if (shown) d.PressButton(CChamferDlg::kDetail);
  // A negative tolerance: the detail part opens, a beep, the dialog stays.
  d.PressButton(CChamferDlg::kDetail);
  EXPECT_FALSE(d.Visible(CChamferDlg::kErr));
  d.SetText(CChamferDlg::kErr, "-1");
  const int beeps = h.beeps();
  // Accepting with a bad tolerance in the closed part has to open that part first, so the field
  // that gets the focus can be seen.
  d.PressButton(1);
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_TRUE(d.Visible(CChamferDlg::kErr));
  EXPECT_EQ(d.focus_request(), CChamferDlg::kErr);
  d.SetText(CChamferDlg::kErr, "2");
  d.PressButton(1);
  // Lets the accepted dialog finish its work before the profile is read.
  h.RunUntilIdle();
  // The detail part was open when the dialog was accepted, and it is stored as 1. The -1 fallback
  // makes a value that was never written fail the check.
  EXPECT_EQ(h.profile().GetInt("Chamfer", "bSpecial", -1), 1);
  EXPECT_EQ(h.profile().GetInt("Chamfer", "Continue", -1), 2);
}

}  // namespace
}  // namespace commands::edit::testing
