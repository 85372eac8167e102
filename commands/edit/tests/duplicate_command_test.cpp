/*
 * Checks the parallel-copy command from its arithmetic up to whole runs in plan and in projected
 * views. The geometry tests call the functions directly. The command tests write settings to the
 * profile, start the command, accept its dialog and then click a figure and a side, with a
 * baseline picked first when one is set. Picks are answered from a script keyed by point, which
 * has to be filled before the click. After a finished copy the command goes back to its first
 * pick, or with a baseline to the next figure, and step() shows where it stands.
 */
#include "commands/edit/duplicate_command.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "commands/edit/duplicate_geometry.h"
#include "commands/edit/tests/edit_test_support.h"
#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/record_transform.h"
#include "platform/messages.h"
#include "command/pick_types.h"

namespace commands::edit::testing {
namespace {

namespace f = geometry::fields;
using geometry::PrimitiveRecord;
constexpr int kParallelId = 32829;

// ----- The numbers

TEST(DuplicateGeometry, DistanceListsAreCheckedPieceByPiece) {
  // A 1 with 400 zeros passes as digits but lies beyond the largest double, about 1.8e308.
  const std::string huge = "1" + std::string(400, '0');
  // kCharacter is for a character no list may hold, such as a semicolon, an e or a blank. kNumber
  // is for allowed characters that do not form a usable distance: an empty piece, a zero, a lone
  // sign or two decimal points.
  struct Case {
    std::string text;
    DistanceError error;
  } cases[] = {
      {"1000,2000", DistanceError::kNone},
      {"-500,+250.5", DistanceError::kNone},
      {"1000;2000", DistanceError::kCharacter},
      {"1e3", DistanceError::kCharacter},
      {"1000 ,2000", DistanceError::kCharacter},
      {"1000,,2000", DistanceError::kNumber},  // an empty piece would read 0
      {"1000," + huge, DistanceError::kNumber},  // a later piece overflowing
      {"1000,", DistanceError::kNumber},
      {"0", DistanceError::kNumber},
      {"", DistanceError::kNumber},
      {"-", DistanceError::kNumber},
      {"1.2.3", DistanceError::kNumber},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckDistanceList(c.text), c.error) << c.text;
  std::vector<double> values;
  ASSERT_EQ(CheckDistanceList("1000,2000", &values), DistanceError::kNone);
  EXPECT_EQ(values, (std::vector<double>{1000, 2000}));
}

TEST(DuplicateGeometry, DistancesAreCumulativeAndAMoveTakesTheirSum) {
  std::vector<double> d;
  int count = 2;
  ASSERT_TRUE(GetDistances(true, 0, "1000,2000", 1.0, false, &d, &count));
  // The list is run through once per count and summed as it goes: 1000, 3000, then 4000 and 6000
  // on the second pass.
  EXPECT_EQ(CumulativeOffsets(d, count), (std::vector<double>{1000, 3000, 4000, 6000}));
  // For a move the count is forced to 1 and the list collapses into its sum, (1000 + 2000) x 10 =
  // 30000 with the length factor 10. The vector and the count are shared by these calls, so the 1
  // set here carries on.
  ASSERT_TRUE(GetDistances(true, 0, "1000,2000", 10.0, true, &d, &count));
  EXPECT_EQ(count, 1);
  EXPECT_EQ(CumulativeOffsets(d, count), (std::vector<double>{30000}));
  ASSERT_TRUE(GetDistances(false, 500, "", 1.0, false, &d, &count));
  EXPECT_EQ(d, (std::vector<double>{500}));
  EXPECT_FALSE(GetDistances(true, 0, "1000,,2000", 1.0, false, &d, &count));
  EXPECT_FALSE(GetDistances(false, 0, "", 1.0, false, &d, &count));
  // Every distance fits a double, but a later copy would lie beyond them
  // (the list takes digits only: 8e307 written out).
  const std::string far = "8" + std::string(307, '0');
  // Three steps of 8e307 add up to 2.4e308, over the largest double of about 1.8e308, while two
  // reach 1.6e308 and pass. The list with opposite signs passes even three times, as its running
  // sum keeps returning to 0.
  count = 3;
  EXPECT_FALSE(GetDistances(false, 8e307, "", 1.0, false, &d, &count));
  EXPECT_FALSE(GetDistances(true, 0, far + "," + far, 1.0, false, &d, &count));
  count = 2;
  EXPECT_TRUE(GetDistances(false, 8e307, "", 1.0, false, &d, &count));
  count = 3;
  EXPECT_TRUE(GetDistances(true, 0, far + ",-" + far, 1.0, false, &d, &count));
}

// The result is whichever of the text's four directions, t and its quarter turns, lies nearest to
// the angle a. For t = 30 these are 30, 120, 210 and 300, so 100 gives 120. A tie goes to the next
// direction counter-clockwise: 75 gives 120 and 345 gives 30, not 390.
TEST(DuplicateGeometry, TextsMoveAlongTheirOwnAxisNearestTheSidePoint) {
  struct Case {
    double a, t, expect;
  } cases[] = {{100, 30, 120}, {10, 30, 30},   {200, 30, 210}, {280, 30, 300},
               {345, 30, 30},  {74.9, 30, 30}, {75, 30, 120},  {359.9, 0, 0},
               {180, 350, 170}, {0, 0, 0}};
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(SnapTextDirection(c.a, c.t), c.expect) << c.a << " " << c.t;
}

TEST(DuplicateGeometry, ArcBaselineTurnsDistancesIntoAngles) {
  // An arc length divided by the radius is an angle in radians: 1000 / 1000 is 1, or about 57.3
  // degrees. Side 2 turns the other way and gets a minus sign. A radius of 0 has no angle and
  // yields an empty list.
  EXPECT_DOUBLE_EQ(ArcAngles({1000}, 1000, 1)[0], 57.29577951308232);
  EXPECT_DOUBLE_EQ(ArcAngles({500}, 2000, 2)[0], -500 * 57.29577951308232 / 2000);
  EXPECT_TRUE(ArcAngles({500}, 0, 1).empty());
  EXPECT_EQ(RadialDistances({400, 400}, 1), (std::vector<double>{-400, -400}));
  EXPECT_EQ(RadialDistances({400}, 2), (std::vector<double>{400}));
  // Side 1 is left of the direction from the first point to the second and side 2 is right of it,
  // so a line along +x gives 90 and 270 degrees, in radians.
  EXPECT_NEAR(PerpendicularAngle(0, 0, 10, 0, 1), M_PI / 2, 1e-12);
  EXPECT_NEAR(PerpendicularAngle(0, 0, 10, 0, 2), 3 * M_PI / 2, 1e-12);
}

// The quarter turns are exact, so a copy far off an axis-parallel line does
// not slide along it; any other angle is its cosine and sine.
TEST(DuplicateGeometry, HeadingsOfTheQuarterTurnsAreExact) {
  struct Case {
    double x1, y1, x2, y2;
    int side;
    double hx, hy;
  } cases[] = {
      {0, 0, 10, 0, 1, 0, 1},    {0, 0, 10, 0, 2, 0, -1},  {0, 0, 0, 10, 1, -1, 0},
      {0, 0, 0, 10, 2, 1, 0},    {10, 0, 0, 0, 1, 0, -1},  {0, 10, 0, 0, 1, 1, 0},
      {0, 0, 10, 10, 1, -std::sqrt(0.5), std::sqrt(0.5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2
                                      << " side " << c.side);
    // Neither a sine nor a cosine can be 2, so an output left unwritten fails the checks.
    double hx = 2, hy = 2;
    HeadingOf(PerpendicularAngle(c.x1, c.y1, c.x2, c.y2, c.side), &hx, &hy);
    // The axis-parallel rows are compared exactly. The cosine of 90 degrees in doubles is about
    // 6e-17, which at a distance of 8e306 would shift a copy by some 5e290 along the line and
    // round its ends into one.
    if (c.hx == 0 || std::fabs(c.hx) == 1) {
      EXPECT_EQ(hx, c.hx);
      EXPECT_EQ(hy, c.hy);
    } else {
      EXPECT_NEAR(hx, c.hx, 1e-15);
      EXPECT_NEAR(hy, c.hy, 1e-15);
    }
  }
  double hx = 0, hy = 0;
  HeadingOf(0.5, &hx, &hy);
  EXPECT_EQ(hx, std::cos(0.5));
  EXPECT_EQ(hy, std::sin(0.5));
}

// A moved record keeps its figure while its numbers are finite and a line
// keeps two ends; a line that was one point before stays acceptable.
TEST(KeptFigures, AMovedRecordKeepsItsFigureWhileItsNumbersHoldIt) {
  document::COrvaneDoc doc;
  doc.InitDrawingData(100);
  PrimitiveRecord line[1], point[1], circle[2];
  doc.MakeLine(line, 5000.5, 10000.25, 15000.75, 10000.25, 0, 0);
  doc.MakePoint(point, 5000.5, 10000.25, 0, 0);
  doc.MakeCircle(circle, 5000.5, 10000.25, 300.5, 0, 0);
  struct Case {
    const char* what;
    const PrimitiveRecord* before;
    // These are whichever two fields the row overwrites, not always an x and a y: the first rows
    // set both y or both x values of a line.
    geometry::RecordField<double> x, y;
    double moved_x, moved_y;
    bool kept;
  } cases[] = {
      {"line moved far", line, f::line::y1, f::line::y2, 8e306, 8e306, true},
      {"line ends into one", line, f::line::x1, f::line::x2, 5e290, 5e290, false},
      {"line past the numbers", line, f::line::y1, f::line::y2, INFINITY, INFINITY, false},
      {"line no number", line, f::line::x1, f::line::x2, NAN, 15000.75, false},
      {"point far", point, f::point::x, f::point::y, 1.7e308, -1.7e308, true},
      {"point past", point, f::point::x, f::point::y, -INFINITY, 0, false},
      {"circle past", circle, f::circle::x, f::circle::y, 0, INFINITY, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrimitiveRecord after[2];
    std::memcpy(after, c.before, sizeof(PrimitiveRecord) * (c.before == circle ? 2 : 1));
    Set(after, c.x, c.moved_x);
    Set(after, c.y, c.moved_y);
    // A line raised to y = 8e306 passes because its x values still differ. With both x at 5e290
    // and equal y the ends coincide, and it is refused.
    EXPECT_EQ(KeepsItsFigure(*c.before, *after), c.kept);
  }
  PrimitiveRecord dot[1];
  doc.MakeLine(dot, 1, 1, 1, 1, 0, 0);
  EXPECT_TRUE(KeepsItsFigure(*dot, *dot));
}

// A 3D line is held to the same: moved 1e25 along it its ends round into
// one point (the save drops it); a line that only rises keeps its ends when
// moved far across, and a line that was one point stays acceptable.
TEST(KeptFigures, AMoved3DLineKeepsItsFigureWhileItKeepsTwoEnds) {
  document::COrvaneDoc doc;
  doc.InitDrawingData(100);
  PrimitiveRecord level[1], rising[1], dot[1];
  doc.Make3DLine(level, 5000.5, 10000.25, 300.75, 15000.75, 10000.25, 300.75);
  doc.Make3DLine(rising, 5000.5, 10000.25, 300.75, 5000.5, 10000.25, 1300.5);
  doc.Make3DLine(dot, 5000.5, 10000.25, 300.75, 5000.5, 10000.25, 300.75);
  struct Case {
    const char* what;
    const PrimitiveRecord* before;
    double dx, dy, dz;
    bool kept;
  } cases[] = {
      {"level line along itself, far", level, 1e25, 0, 0, false},
      {"level line up, far", level, 0, 0, 1e25, true},
      {"rising line across, far", rising, 1e25, -1e25, 0, true},
      {"rising line up, far", rising, 0, 0, 1e25, false},
      {"level line past the numbers", level, 0, INFINITY, 0, false},
      {"one point far", dot, 1e25, 1e25, 1e25, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrimitiveRecord after[1];
    std::memcpy(after, c.before, sizeof(PrimitiveRecord));
    // Doubles near 1e25 lie about 2e9 apart, so moving 1e25 along a line of length 10000 wipes out
    // the difference between its ends. Moving across it leaves the differing coordinate untouched,
    // which is why the rising line survives a shift in x and y but not in z.
    geometry::MovePrimitives(after, 1, c.dx, c.dy, c.dz);
    EXPECT_EQ(KeepsItsFigure(*c.before, *after), c.kept);
  }
}

// ----- The command

struct Params {
  // The defaults describe a single copy at distance 500. type 0 copies, 1 moves and 2 works from
  // two given points; plan 1 takes the distances from plural instead of single. Tests name just
  // the members they change, and designated initializers have to follow the order of declaration
  // here.
  int type = 0, plan = 0, count = 1, baseline = 0, simple = 0;
  double single = 500;
  std::string plural = "1000,2000";
};

CDuplicate* Command(EditHarness& h) {
  return dynamic_cast<CDuplicate*>(h.app().current_command());
}

// Stores the settings, starts the command and accepts its dialog, leaving it at its first pick.
// Settings not in Params, such as Block and Attribute, are written by the test beforehand, because
// the command reads the profile when it starts. A failed ASSERT here returns from this helper
// alone; the calling test goes on.
void StartWith(EditHarness& h, const Params& s) {
  h.profile().WriteInt("Duplicate", "Type", s.type);
  h.profile().WriteInt("Duplicate", "Plan", s.plan);
  h.profile().WriteInt("Duplicate", "CopyNum", s.count);
  h.profile().WriteInt("Duplicate", "Baseline", s.baseline);
  h.profile().WriteInt("Duplicate", "Simple", s.simple);
  h.app().WriteProfileDouble("Duplicate", "Single", s.single);
  h.profile().WriteString("Duplicate", "Plural", s.plural);
  ASSERT_TRUE(h.StartMenu(kParallelId));
  ASSERT_NE(Command(h), nullptr);
  h.DialogOk();
}

// The view's pick finds a figure at a point.
void Near(EditHarness& h, double x, double y, int index) {
  // The key is rounded to whole units, so a computed point with decimals can be scripted too.
  // Every bit of the mask is set, which offers the figure to any kind of pick.
  h.view().picks_script.nearest[{std::llround(x), std::llround(y)}] = {0xFFFFFFFF,
                                                                        {{index, 0.0}}};
}

std::vector<double> LineYs(EditHarness& h) {
  std::vector<double> ys;
  for (const PrimitiveRecord* p : h.Live())
    if (p->type() == geometry::OBJ_LINE) ys.push_back(Get(p, f::line::y1));
  return ys;
}

TEST(DuplicateCommand, LineCopiesAtCumulativeDistancesOnThePointedSide) {
  struct Case {
    Params setup;
    double side_y;
    std::vector<double> ys;
  } cases[] = {
      {{.count = 3}, 100, {0, 500, 1000, 1500}},
      {{.count = 3}, -100, {0, -500, -1000, -1500}},
      {{.plan = 1, .count = 2}, 100, {0, 1000, 3000, 4000, 6000}},
      {{.type = 1, .plan = 1}, 100, {3000}},  // move: once by the sum
  };
  for (const Case& c : cases) {
    EditHarness h;
    const int line = h.doc().AddLine(0, 0, 1000, 0, 0, 0);
    Near(h, 500, 0, line);
    StartWith(h, c.setup);
    EXPECT_EQ(h.last_prompt(), "平行複写するラインまたは円･円弧を指示");
    h.ClickAt(500, 0);
    EXPECT_EQ(h.last_prompt(), "方向を指示");
    h.ClickAt(500, c.side_y);
    // The move row ends with one line at 1000 + 2000 = 3000, while the copy rows keep the line at
    // 0 and add theirs to it.
    EXPECT_EQ(LineYs(h), c.ys);
    EXPECT_EQ(h.undo_steps(), 1);
    EXPECT_EQ(Command(h)->step(), 0);
    // One undo takes back the whole series, and for the move it returns the line to y = 0.
    h.doc().OnEditUndo();
    EXPECT_EQ(LineYs(h), (std::vector<double>{0}));
  }
}

// A distance of 8e306 off a horizontal or vertical line: the copy keeps the
// line's ends along it. Off a slanted line the ends round into one point
// there, so the series stops at that copy with the beep and the distance's
// message, keeping the copies made before it in one undo step.
TEST(DuplicateCommand, FarCopiesKeepTheLineOrStopTheSeries) {
  struct Case {
    const char* what;
    // The line's ends, then the click that chooses the side. The expected copies are listed as x1,
    // y1, x2, y2. In the last row the first copy shifts by 1000 x 0.7071 along each axis and is
    // kept, and the second distance is the one refused.
    double x1, y1, x2, y2, side_x, side_y;
    Params setup;
    std::vector<std::array<double, 4>> copies;  // after the line itself
    bool refused;
  } cases[] = {
      {"above a horizontal line", 5000.5, 10000.25, 15000.75, 10000.25, 10000, 10100,
       {.single = 8e306}, {{5000.5, 8e306, 15000.75, 8e306}}, false},
      {"below it, twice", 5000.5, 10000.25, 15000.75, 10000.25, 10000, 9900,
       {.count = 2, .single = 4e306}, {{5000.5, -4e306, 15000.75, -4e306},
                                        {5000.5, -8e306, 15000.75, -8e306}}, false},
      {"left of a vertical line", 3000.5, 1000.25, 3000.5, 9000.75, 2900, 5000,
       {.single = 8e306}, {{-8e306, 1000.25, -8e306, 9000.75}}, false},
      {"off a slanted line", 0, 0, 10000, 10000, 4000, 6000, {.single = 8e306}, {}, true},
      {"the second distance off a slanted line", 0, 0, 10000, 10000, 4000, 6000,
       {.plan = 1, .plural = "1000,8" + std::string(306, '0')},  // the list takes no "e"
       {{-1000 * std::sqrt(0.5), 1000 * std::sqrt(0.5), 10000 - 1000 * std::sqrt(0.5),
         10000 + 1000 * std::sqrt(0.5)}},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditHarness h;
    const int line = h.doc().AddLine(c.x1, c.y1, c.x2, c.y2, 0, 0);
    Near(h, (c.x1 + c.x2) / 2, (c.y1 + c.y2) / 2, line);
    StartWith(h, c.setup);
    h.ClickAt((c.x1 + c.x2) / 2, (c.y1 + c.y2) / 2);
    ASSERT_EQ(Command(h)->step(), 1);
    h.ClickAt(c.side_x, c.side_y);
    const auto live = h.Live();
    ASSERT_EQ(live.size(), c.copies.size() + 1) << h.last_message();
    for (std::size_t k = 0; k < c.copies.size(); ++k) {
      SCOPED_TRACE(k);
      const PrimitiveRecord* copy = live[k + 1];
      // The tolerance grows with the value and has a small fixed part, so 8e306 and a plain
      // coordinate, even one of 0, can share the check.
      EXPECT_NEAR(Get(copy, f::line::x1), c.copies[k][0], 1e-9 * std::fabs(c.copies[k][0]) + 1e-9);
      EXPECT_NEAR(Get(copy, f::line::y1), c.copies[k][1], 1e-9 * std::fabs(c.copies[k][1]) + 1e-9);
      EXPECT_NEAR(Get(copy, f::line::x2), c.copies[k][2], 1e-9 * std::fabs(c.copies[k][2]) + 1e-9);
      EXPECT_NEAR(Get(copy, f::line::y2), c.copies[k][3], 1e-9 * std::fabs(c.copies[k][3]) + 1e-9);
    }
    EXPECT_EQ(h.beeps(), c.refused ? 1 : 0);
    EXPECT_EQ(h.last_message(), c.refused ? "距離の数値が無効です。" : "");
    // When the very first copy is refused, nothing was made and no step may be left behind.
    EXPECT_EQ(h.undo_steps(), c.copies.empty() ? 0 : 1);
    EXPECT_TRUE(h.Running());
    EXPECT_EQ(Command(h)->step(), 0);
  }
}

TEST(DuplicateCommand, ConcentricCopiesStopBeforeTheCentre) {
  EditHarness h;
  const int circle = h.doc().AddCircle(0, 0, 1000, 0, 0);
  Near(h, 1000, 0, circle);
  StartWith(h, {.plan = 1, .plural = "400,400,400"});
  h.ClickAt(1000, 0);
  h.ClickAt(100, 0);  // inside
  std::vector<double> radii;
  for (const PrimitiveRecord* p : h.Live()) radii.push_back(Get(p, f::circle::r));
  // From 1000 inwards the radii go to 600 and 200; a third step would give -200, so the series
  // stops there.
  EXPECT_EQ(radii, (std::vector<double>{1000, 600, 200}));
}

TEST(DuplicateCommand, VerticalThreeDLineGoesTowardsTheSidePoint) {
  EditHarness h;
  // Seen in plan this line is a point and has no perpendicular, so the copy heads from it to the
  // clicked point. The click at (300, 400) is 500 away, the default distance, and the copy lands
  // right on it.
  const int line = h.doc().Add3DLine(0, 0, 0, 0, 0, 1000);
  Near(h, 0, 0, line);
  StartWith(h, {});
  h.ClickAt(0, 0);
  ASSERT_EQ(Command(h)->step(), 1);
  h.ClickAt(300, 400);
  const auto live = h.Live();
  ASSERT_EQ(live.size(), 2u);
  EXPECT_NEAR(Get(live[1], f::line3d::x1), 300, 1e-9);
  EXPECT_NEAR(Get(live[1], f::line3d::y1), 400, 1e-9);
  EXPECT_NEAR(Get(live[1], f::line3d::z2), 1000, 1e-9);
}

TEST(DuplicateCommand, TwoPointsCopyTheSegmentAndRefuseEqualPoints) {
  EditHarness h;
  StartWith(h, {.type = 2, .count = 2});
  EXPECT_EQ(h.last_prompt(), "平行複写：第１点を指示");
  h.ClickAt(0, 0);
  EXPECT_EQ(h.last_prompt(), "平行複写：第２点を指示");
  h.ClickAt(0, 0);
  EXPECT_EQ(h.beeps(), 1);
  h.ClickAt(1000, 0);
  EXPECT_EQ(h.last_prompt(), "方向を指示");
  EXPECT_NE(Command(h)->request().rubber_records, nullptr);
  EXPECT_EQ(Command(h)->request().rubber_records[0].type(), geometry::OBJ_3DLINE);
  h.ClickAt(500, -10);
  // Only the two copies are live: the segment between the given points serves as a pattern and is
  // not added itself.
  EXPECT_EQ(LineYs(h), (std::vector<double>{-500, -1000}));
}

TEST(DuplicateCommand, ArcBaselineRotatesByTheDistanceOverTheRadius) {
  EditHarness h;
  const int base = h.doc().AddCircle(0, 0, 1000, 0, 0);
  const int point = h.doc().AddPoint(1000, 0, 0, 0);
  Near(h, 0, 1000, base);
  Near(h, 1000, 0, point);
  StartWith(h, {.baseline = 1, .single = 1000});
  EXPECT_EQ(h.last_prompt(), "基準となるラインまたは円・円弧を指示");
  h.ClickAt(0, 1000);
  EXPECT_EQ(h.last_prompt(), "平行複写するラインを指示");
  // A circle baseline takes the figure before the side, so this click is the figure and the next
  // one the direction. A line baseline asks for the side first.
  h.ClickAt(1000, 0);
  EXPECT_EQ(h.last_prompt(), "方向を指示");
  h.ClickAt(1000, 100);  // left of centre -> point: counter-clockwise
  const auto live = h.Live();
  ASSERT_EQ(live.size(), 3u);
  // A distance of 1000 on a radius of 1000 is 1 radian, so the point turns to about (540, 841).
  EXPECT_NEAR(Get(live[2], f::point::x), 1000 * std::cos(1.0), 1e-9);
  EXPECT_NEAR(Get(live[2], f::point::y), 1000 * std::sin(1.0), 1e-9);
  EXPECT_EQ(Command(h)->step(), 1);  // the next figure along the same baseline
}

TEST(DuplicateCommand, FullDrawingEndsWithItsMessageAndKeepsEarlierCopies) {
  EditHarness h;
  h.doc().InitDrawingData(1003);  // room for the line and one copy
  // Fixing the limit at the present capacity keeps the array from growing, so the second copy
  // finds no room.
  h.doc().SetRecordLimitForTesting(h.doc().capacity());
  const int line = h.doc().AddLine(0, 0, 1000, 0, 0, 0);
  Near(h, 500, 0, line);
  StartWith(h, {.count = 3});
  h.ClickAt(500, 0);
  h.ClickAt(500, 10);
  EXPECT_EQ(h.last_message(), "データがいっぱいです。平行複写コマンドを中断します。");
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(LineYs(h), (std::vector<double>{0, 500}));
}

TEST(DuplicateCommand, AFigureThatWentAwayBeepsAndStartsOver) {
  EditHarness h;
  const int line = h.doc().AddLine(0, 0, 1000, 0, 0, 0);
  Near(h, 500, 0, line);
  StartWith(h, {});
  h.ClickAt(500, 0);
  // Changing the record in place between the clicks leaves the held index valid but no longer a
  // line, which the command has to notice at the second click.
  h.doc().RecordAt(line)->set_type(geometry::OBJ_POINT);
  const int beeps = h.beeps();
  h.ClickAt(500, 10);
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(Command(h)->step(), 0);
  EXPECT_EQ(h.LiveCount(), 1);
}

TEST(DuplicateCommand, UndoIsRefusedWhileTheHeldFigureCameFromTheLastStep) {
  EditHarness h;
  const int line = h.doc().AddLine(0, 0, 1000, 0, 0, 0);
  Near(h, 500, 0, line);
  StartWith(h, {});
  h.ClickAt(500, 0);
  h.ClickAt(500, 10);
  const int copy = h.doc().used_count() - 1;
  Near(h, 500, 500, copy);
  h.ClickAt(500, 500);
  ASSERT_EQ(Command(h)->step(), 1);
  // Undo would remove the very figure the command is holding, so it answers 1; after the step back
  // nothing is held and it answers 0.
  EXPECT_EQ(Command(h)->OnUndo(0), 1);
  h.ClickAt(500, 0, 2);  // back
  EXPECT_EQ(Command(h)->OnUndo(0), 0);
}

TEST(DuplicateCommand, MeasuredDistanceIsDividedByTheEnteredLengthFactor) {
  EditHarness h;
  h.doc().page_settings().unit_ratio = 10.0;
  ASSERT_TRUE(h.StartMenu(kParallelId));
  Command(h)->dialog().PressButton(CDuplicateDlg::kTakeDistance);
  h.RunUntilIdle();
  EXPECT_EQ(h.last_prompt(), "参照する一点目を指示");
  h.ClickAt(0, 0);
  h.ClickAt(300, 400);
  ASSERT_NE(h.app().CurrentOptionDialog(), nullptr);
  EXPECT_EQ(Command(h)->dialog().Text(CDuplicateDlg::kSingle), "50");
}

// ----- Dialog 402

class DuplicateDialogTest : public ::testing::Test {
 protected:
  // Unlike StartWith this leaves the dialog open, so the tests can work its controls. A failed
  // ASSERT in SetUp keeps the test body from running.
  void SetUp() override {
    ASSERT_TRUE(h.StartMenu(kParallelId));
    ASSERT_NE(h.app().CurrentOptionDialog(), nullptr);
  }
  CDuplicateDlg& D() { return Command(h)->dialog(); }
  EditHarness h;
};

TEST_F(DuplicateDialogTest, DistanceListIsCheckedOnOk) {
  D().PressButton(CDuplicateDlg::kPlanToggle);
  EXPECT_EQ(D().Text(CDuplicateDlg::kPlanToggle), "距離（複数可）");
  EXPECT_TRUE(D().Visible(CDuplicateDlg::kPlural));
  EXPECT_FALSE(D().Visible(CDuplicateDlg::kSingle));
  struct Case {
    const char* text;
    int message;  // 0: accepted
  } cases[] = {{"1000;2000", 46169}, {"1000,,2000", 46167}, {"1000,2000", 0}};
  // The accepted list comes last, since it closes the dialog and later rows would have nothing to
  // press.
  for (const Case& c : cases) {
    D().UserSetText(CDuplicateDlg::kPlural, c.text);
    D().PressButton(1);
    if (c.message) {
      EXPECT_TRUE(D().is_open()) << c.text;
      EXPECT_EQ(h.last_message(), platform::MessageText(c.message)) << c.text;
    } else {
      h.RunUntilIdle();
      EXPECT_EQ(Command(h)->settings().Plural, c.text);
      EXPECT_EQ(h.profile().GetString("Duplicate", "Plural"), c.text);
    }
  }
}

TEST_F(DuplicateDialogTest, CopyCountAboveTheLimitIsCutAndTheDialogStays) {
  D().UserSetText(CDuplicateDlg::kCount, "70000");
  D().PressButton(1);
  EXPECT_TRUE(D().is_open());
  EXPECT_EQ(D().Text(CDuplicateDlg::kCount), "64000");
  EXPECT_EQ(h.last_message(), "コピー回数の数値が無効です。");
  // The count has just been cut to the valid 64000, so the second press gets past it and stops at
  // the empty distance, which is turned into 0.
  D().UserSetText(CDuplicateDlg::kSingle, "");
  D().PressButton(1);
  EXPECT_EQ(h.last_message(), "距離の数値が無効です。");
  EXPECT_EQ(D().Text(CDuplicateDlg::kSingle), "0");
  D().PressButton(CDuplicateDlg::kTakeDistance);  // closes whatever the fields hold
  h.RunUntilIdle();
  EXPECT_FALSE(D().shown());
  EXPECT_EQ(h.last_prompt(), "参照する一点目を指示");
}

TEST_F(DuplicateDialogTest, MoveSwapsTheAttributeChecksAndDisablesTheCount) {
  EXPECT_EQ(D().Text(CDuplicateDlg::kPlanToggle), "距離（単数）");
  D().PressButton(CDuplicateDlg::kDetail);
  EXPECT_EQ(D().Text(CDuplicateDlg::kDetail), "標準設定(&M)>>");
  EXPECT_TRUE(D().Visible(CDuplicateDlg::kAttribute));
  EXPECT_FALSE(D().Visible(CDuplicateDlg::kAttribute2));
  D().UserSetChecked(CDuplicateDlg::kMove, true);
  EXPECT_FALSE(D().Checked(CDuplicateDlg::kCopy));
  EXPECT_FALSE(D().Visible(CDuplicateDlg::kAttribute));
  EXPECT_TRUE(D().Visible(CDuplicateDlg::kAttribute2));
  EXPECT_EQ(D().Control(CDuplicateDlg::kAttribute2).text, "移動してアクティブ属性に(&A)");
  EXPECT_FALSE(D().Enabled(CDuplicateDlg::kCount));
  EXPECT_FALSE(D().Enabled(CDuplicateDlg::kSimple));
  // Copying is chosen again because the move disables the simple check box. Checking the block box
  // then clears it: whole blocks and single members exclude each other.
  D().UserSetChecked(CDuplicateDlg::kCopy, true);
  D().UserSetChecked(CDuplicateDlg::kSimple, true);
  D().UserSetChecked(CDuplicateDlg::kBlock, true);
  EXPECT_FALSE(D().Checked(CDuplicateDlg::kSimple));
}

TEST_F(DuplicateDialogTest, ListFieldClosesTheInputMethodWithAutoFep) {
  h.app().settings.AutoFEPActivate = 1;
  D().UserFocus(CDuplicateDlg::kPlural);
  EXPECT_FALSE(D().input_method_open());
  D().UserLeaveControl(CDuplicateDlg::kPlural);
  EXPECT_TRUE(D().input_method_open());
}

}  // namespace
}  // namespace commands::edit::testing

namespace commands::edit::testing {
namespace {

TEST(DuplicateCommand, ClickingTheSamePlaceAgainTakesTheOverlappingFigure) {
  EditHarness h;
  const int a = h.doc().AddLine(0, 0, 1000, 0, 0, 0);
  const int b = h.doc().AddLine(0, 0, 1000, 0, 0, 0);
  h.doc().RecordAt(b)->set_color(5);
  // Both lines answer at the same point. The first click takes a; after the step back, the same
  // click takes b, whose colour 5 then shows on the copy.
  h.view().picks_script.nearest[{500, 0}] = {0xFFFFFFFF, {{a, 0.0}, {b, 0.0}}};
  StartWith(h, {});
  h.ClickAt(500, 0);
  h.ClickAt(500, 0, 2);  // back: the same place again
  h.ClickAt(500, 0);
  h.ClickAt(500, 10);
  const auto live = h.Live();
  ASSERT_EQ(live.size(), 3u);
  EXPECT_EQ(live[2]->color(), 5);  // the copy is of the second line
}

TEST(DuplicateCommand, TextMovesAlongItsOwnUpDirection) {
  EditHarness h;
  const int text = h.doc().AddText("ABC", 0, 0, 0);
  ASSERT_GE(text, 0);
  PrimitiveRecord* t = h.doc().RecordAt(text);
  Set(t, f::text::kaiten, 30.0);
  double xs[5] = {}, ys[5] = {};
  ASSERT_TRUE(h.view().GetTextOutline(t, t->nrec(), xs, ys));
  // Opposite corners of the outline average to its middle, which stays the middle when the text is
  // turned.
  const double rx = (xs[0] + xs[2]) / 2, ry = (ys[0] + ys[2]) / 2;
  const double a = 100 * geometry::kDegToRad;
  Near(h, rx, ry, text);
  StartWith(h, {});
  h.ClickAt(rx, ry);
  ASSERT_EQ(Command(h)->step(), 1);
  // The click lies at 100 degrees from the middle. For a text turned by 30 degrees the nearest of
  // its directions is 120, so the copy goes 500 that way, to about (-250, 433), rather than
  // towards the click.
  h.ClickAt(rx + 300 * std::cos(a), ry + 300 * std::sin(a));
  const auto live = h.Live();
  ASSERT_EQ(live.size(), 2u);
  const double up = 120 * geometry::kDegToRad;
  EXPECT_NEAR(Get(live[1], f::text::x), 500 * std::cos(up), 1e-6);
  EXPECT_NEAR(Get(live[1], f::text::y), 500 * std::sin(up), 1e-6);
}

// A block reference with its generated package, drawn from one line.
int AddBlockOfALine(EditHarness& h, int* package) {
  document::COrvaneDoc& doc = h.doc();
  // The line is only the source of the block: it is added, flagged as selected, defined as block L
  // and then deleted and compacted away. The reference and its package are added after that, so
  // the returned indices are not shifted by the compaction. The package's index goes out through
  // the pointer.
  const int start = doc.used_count();
  doc.AddLine(0, 0, 1000, 0, 0, 0);
  doc.SetPrimitiveFlags(start, geometry::kFlagSelected, 1);
  doc.DefineBlock(start, "L", 0, 0, 0, 0);
  doc.DeleteFrom(start);
  doc.Compact();
  doc.SelectAll(0, 0, 1);
  const int ref = doc.AddBlockReference("L", 0, 0, 0, 1, 1, 0);
  *package = doc.ExpandBlockReference(ref);
  return ref;
}

TEST(DuplicateCommand, BlockGoesWithItsPackageUnderFreshNumbers) {
  struct Case {
    int type;
    int references;  // live block references afterwards
  } cases[] = {{0, 2}, {1, 1}};
  for (const Case& c : cases) {
    EditHarness h;
    h.profile().WriteInt("Duplicate", "Block", 1);
    int package = -1;
    const int ref = AddBlockOfALine(h, &package);
    ASSERT_GE(package, 0);
    // The pick answers with the reference and then the line inside its package, the record after
    // the package's head.
    h.view().picks_script.nearest[{500, 0}] = {0xFFFFFFFF, {{ref, 0.0}, {package + 1, 0.0}}};
    StartWith(h, {.type = c.type});
    h.ClickAt(500, 0);
    ASSERT_EQ(Command(h)->step(), 1);
    h.ClickAt(500, 100);
    int refs = 0, packages = 0;
    std::vector<int> numbers;
    for (const PrimitiveRecord* p : h.Live()) {
      if (p->type() == geometry::OBJ_BLOCK) {
        ++refs;
        numbers.push_back(p->Get<std::uint16_t>(20));
      }
      if (p->type() == geometry::OBJ_PACKAGE) ++packages;
    }
    EXPECT_EQ(refs, c.references);
    EXPECT_EQ(packages, c.references);
    // A reference finds its package by this number, so a copy that kept the old one would share
    // the original's package.
    if (c.references == 2) EXPECT_NE(numbers[0], numbers[1]);
    for (int n : numbers) {
      const int p = h.doc().FindBlockPackage(n, 0);
      ASSERT_GE(p, 0);
      // Each package holds its line; the new one 500 above.
      const double y = Get(h.doc().RecordAt(p) + 1, f::line::y1);
      EXPECT_TRUE(y == 0 || y == 500) << y;
    }
    EXPECT_EQ(h.undo_steps(), 1);
  }
}

}  // namespace
}  // namespace commands::edit::testing

namespace commands::edit::testing {
namespace {

TEST(DuplicateCommand, OnlyPlainPolylinesArePicked) {
  struct Case {
    std::uint8_t kind;
    bool picked;
  } cases[] = {{0, true}, {1, false}};
  for (const Case& c : cases) {
    EditHarness h;
    const double xs[] = {0, 1000, 1000}, ys[] = {0, 0, 1000};
    std::vector<PrimitiveRecord> poly(4);
    const int n = h.doc().MakePolyline(poly.data(), 3, xs, ys, 0, 0, 0, 0, 0);
    // A polyid of 0 marks the plain polyline that may be copied; with 1 the click beeps and the
    // command stays at its first step.
    Set(poly.data(), f::polyline::polyid, c.kind);
    const int p = h.doc().AddPrimitive(n, poly.data());
    Near(h, 500, 0, p);
    StartWith(h, {});
    const int beeps = h.beeps();
    h.ClickAt(500, 0);
    EXPECT_EQ(Command(h)->step(), c.picked ? 1 : 0) << int(c.kind);
    EXPECT_EQ(h.beeps(), beeps + (c.picked ? 0 : 1)) << int(c.kind);
  }
}

// The polyline stands off every default attribute: the copy, of the member
// alone or of the whole polyline, keeps its layer, colour, line type, width
// and group.
TEST(DuplicateCommand, ElementModeCopiesOnlyThePickedMember) {
  struct Case {
    int simple;
    int polylines, lines;  // live afterwards
  } cases[] = {{1, 1, 1}, {0, 2, 0}};
  for (const Case& c : cases) {
    EditHarness h;
    document::CurrentAttributes& current = h.doc().current_attributes();
    // Set before the polyline is made, so that it takes these attributes in place of the defaults.
    current.layer = 3, current.color = 4, current.ltype = 2, current.width = 3, current.group = 6;
    const double xs[] = {0, 1000, 1000}, ys[] = {0, 0, 1000};
    std::vector<PrimitiveRecord> poly(4);
    const int n = h.doc().MakePolyline(poly.data(), 3, xs, ys, 0, 0, 0, 0, 0);
    const int p = h.doc().AddPrimitive(n, poly.data());
    Near(h, 500, 0, p);
    StartWith(h, {.simple = c.simple});
    h.ClickAt(500, 0);
    ASSERT_EQ(Command(h)->step(), 1);
    h.ClickAt(500, -10);
    int polylines = 0, lines = 0;
    // The first member runs along +x and the click lies below it, so its copy is at y = -500.
    // Element mode adds it as a loose line; otherwise a second whole polyline appears and no line.
    for (const PrimitiveRecord* r : h.Live()) {
      EXPECT_EQ(r->layer(), 3) << c.simple;
      EXPECT_EQ(r->color(), 4) << c.simple;
      EXPECT_EQ(r->ltype(), 2) << c.simple;
      EXPECT_EQ(r->width(), 3) << c.simple;
      EXPECT_EQ(r->group(), 6) << c.simple;
      polylines += r->type() == geometry::OBJ_POLYLINE;
      if (r->type() == geometry::OBJ_LINE) {
        ++lines;
        EXPECT_DOUBLE_EQ(Get(r, f::line::y1), -500.0);
        EXPECT_DOUBLE_EQ(Get(r, f::line::x2), 1000.0);
      }
    }
    EXPECT_EQ(polylines, c.polylines) << c.simple;
    EXPECT_EQ(lines, c.lines) << c.simple;
  }
}

// With "Attribute" the copies of a polyline take the current attributes in
// the head and in every member, and the original keeps its own; without it
// the copies keep the polyline's.
TEST(DuplicateCommand, CopiesTakeTheCurrentAttributesOnlyWithTheAttributeCheck) {
  struct Look {
    int layer, color, ltype, width, group;
  };
  // The two looks differ in every field, so an attribute that was left out or taken from the wrong
  // source shows up.
  const Look own{3, 4, 2, 3, 6}, current_look{5, 2, 4, 2, 9};
  for (int attribute : {0, 1}) {
    SCOPED_TRACE(attribute);
    EditHarness h;
    document::CurrentAttributes& current = h.doc().current_attributes();
    const auto give = [&current](const Look& l) {
      current.layer = static_cast<std::uint16_t>(l.layer), current.color = static_cast<std::uint8_t>(l.color);
      current.ltype = static_cast<std::uint8_t>(l.ltype), current.width = static_cast<std::uint8_t>(l.width);
      current.group = static_cast<std::uint16_t>(l.group);
    };
    give(own);
    const double xs[] = {0, 1000, 1000}, ys[] = {0, 0, 1000};
    std::vector<PrimitiveRecord> poly(4);
    const int n = h.doc().MakePolyline(poly.data(), 3, xs, ys, 0, 0, 0, 0, 0);
    const int p = h.doc().AddPrimitive(n, poly.data());
    // The current attributes change only after the polyline is stored, and before the command
    // starts, so the polyline and the drawing disagree.
    give(current_look);
    Near(h, 500, 0, p);
    h.profile().WriteInt("Duplicate", "Attribute", attribute);
    StartWith(h, {});
    h.ClickAt(500, 0);
    ASSERT_EQ(Command(h)->step(), 1);
    h.ClickAt(500, -10);
    ASSERT_EQ(h.Live().size(), 2u);
    const PrimitiveRecord* original = h.Live()[0];
    const PrimitiveRecord* copy = h.Live()[1];
    EXPECT_DOUBLE_EQ(Get(copy + 1, f::line::y1), -500.0);
    for (const auto& [head, look] : {std::pair{original, own}, std::pair{copy, attribute ? current_look : own}}) {
      for (int i = 0; i < head->nrec(); ++i) {
        SCOPED_TRACE(::testing::Message() << (head == copy ? "copy" : "original") << " record " << i);
        EXPECT_EQ(head[i].layer(), look.layer);
        EXPECT_EQ(head[i].color(), look.color);
        EXPECT_EQ(head[i].ltype(), look.ltype);
        EXPECT_EQ(head[i].width(), look.width);
        EXPECT_EQ(head[i].group(), look.group);
      }
    }
  }
}

}  // namespace
}  // namespace commands::edit::testing

namespace commands::edit::testing {
namespace {

// ----- Views other than the plan

// A side view looking along -x at the work plane x = -1000 (u = -y, v = z), or
// an axonometric view that doubles plan coordinates and has no work plane
// under the cursor.
class ProjectedView : public command::testing::FakeView {
 public:
  ProjectedView(document::COrvaneDoc* doc, bool side) : FakeView(doc), side_(side) {
    projection = side ? 4 : 6;
  }
  // The first two results are the view's own coordinates and the third is the depth. In the side
  // view the point (0, 500, 300) shows at (-500, 300), which is where a test below clicks.
  command::Point3d ProjectWithDepth(command::Point3d p) const override {
    return side_ ? command::Point3d{-p.y, p.z, p.x} : command::Point3d{2 * p.x, 2 * p.y, p.z};
  }
  // Undoes the side projection on its plane: (-500, 100) becomes (-1000, 500, 100). The other view
  // answers false and leaves the point untouched.
  bool ViewToWorkPlane(command::Point2d p, command::Point3d* world) const override {
    if (!side_) return false;
    *world = {-1000, -p.x, p.y};
    return true;
  }

 private:
  bool side_;
};

// The picks of a view answered at points of its own plane.
void NearIn(ProjectedView& v, double x, double y, int index) {
  v.picks_script.nearest[{std::llround(x), std::llround(y)}] = {0xFFFFFFFF, {{index, 0.0}}};
}

TEST(DuplicateInViews, RequestsTakeTheThreeDimensionalKindsAndBands) {
  struct Case {
    bool plan;
    int pick_kind, band_shape;
  } cases[] = {{true, command::kKindSelect, command::kShapeLine2D},
               {false, 14, command::kShapeLine3D}};
  for (const Case& c : cases) {
    EditHarness h;
    ProjectedView side(&h.doc(), true);
    command::testing::FakeView& v = c.plan ? h.view() : side;
    // A line along y at height 300: picked at its middle.
    const int line = h.doc().Add3DLine(0, 0, 300, 0, 1000, 300);
    // The same line is scripted in both views, at its middle as each shows it: (0, 500) in plan
    // and (-500, 300) from the side.
    h.view().picks_script.nearest[{0, 500}] = {0xFFFFFFFF, {{line, 0.0}}};
    side.picks_script.nearest[{-500, 300}] = {0xFFFFFFFF, {{line, 0.0}}};
    // The view is made active before the start because the first request is compared before any
    // click.
    h.app().SetActiveCommandView(&v);
    StartWith(h, {});
    EXPECT_EQ(Command(h)->request().input_kind, c.pick_kind) << c.plan;
    if (c.plan)
      h.ClickAtIn(v, 0, 500);
    else
      h.ClickAtIn(v, -500, 300);
    ASSERT_EQ(Command(h)->step(), 1) << c.plan;
    const command::InputRequest& r = Command(h)->request();
    EXPECT_EQ(r.input_kind, c.pick_kind) << c.plan;
    EXPECT_EQ(r.shape, c.band_shape) << c.plan;
    if (!c.plan) EXPECT_EQ(r.anchor3d.z, 300) << "the band runs from the line in space";
  }
}

TEST(DuplicateInViews, TheSideIsTakenInThePlaneOfTheView) {
  // Seen from the side, the line along +y runs towards -u; a click above
  // it lies right of it, so the copy goes to +x. In plan the clicked point
  // of the work plane (x = -1000) lies left and would send it to -x.
  EditHarness h;
  ProjectedView side(&h.doc(), true);
  const int line = h.doc().AddLine(0, 0, 0, 1000, 0, 0);
  NearIn(side, -500, 0, line);
  StartWith(h, {});
  h.ClickAtIn(side, -500, 0);
  ASSERT_EQ(Command(h)->step(), 1);
  h.ClickAtIn(side, -500, 100);
  const auto live = h.Live();
  ASSERT_EQ(live.size(), 2u);
  // On screen the line runs to the left and the click above it is on its right; the right of +y in
  // the drawing is +x, hence 500.
  EXPECT_NEAR(Get(live[1], f::line::x1), 500, 1e-9);
  EXPECT_NEAR(Get(live[1], f::line::x2), 500, 1e-9);
}

TEST(DuplicateInViews, InsideACurveIsJudgedAsTheViewShowsIt) {
  // The axonometric view doubles the circle of radius 1000: a click at 1500
  // in the view lies inside it (in the drawing that point is outside).
  struct Case {
    // On screen the circle's radius is 2000, so 1500 is inside and shrinks the radius by 500, and
    // 2500 is outside and enlarges it. The distance itself stays in drawing units.
    double side_x;
    double radius;
  } cases[] = {{1500, 500}, {2500, 1500}};
  for (const Case& c : cases) {
    EditHarness h;
    ProjectedView axo(&h.doc(), false);
    const int circle = h.doc().AddCircle(0, 0, 1000, 0, 0);
    NearIn(axo, 2000, 0, circle);
    StartWith(h, {});
    h.ClickAtIn(axo, 2000, 0);
    ASSERT_EQ(Command(h)->step(), 1);
    h.ClickAtIn(axo, c.side_x, 0);
    const auto live = h.Live();
    ASSERT_EQ(live.size(), 2u) << c.side_x;
    EXPECT_DOUBLE_EQ(Get(live[1], f::circle::r), c.radius) << c.side_x;
  }
}

TEST(DuplicateInViews, CircleBaselineBandRunsFromBothPointsInSpace) {
  EditHarness h;
  ProjectedView axo(&h.doc(), false);
  const int base = h.doc().AddCircle(0, 0, 1000, 0, 0);
  const int point = h.doc().AddPoint(1000, 0, 0, 0);
  NearIn(axo, 0, 2000, base);
  NearIn(axo, 2000, 0, point);
  StartWith(h, {.baseline = 1});
  h.ClickAtIn(axo, 0, 2000);
  ASSERT_EQ(Command(h)->step(), 1);
  h.ClickAtIn(axo, 2000, 0);
  ASSERT_EQ(Command(h)->step(), 2);
  const command::InputRequest& r = Command(h)->request();
  EXPECT_EQ(r.shape, 12);
  EXPECT_EQ(r.input_kind, 14);
  // The anchors are in drawing coordinates: the point is at 1000 here though the view shows and
  // picks it at 2000.
  EXPECT_EQ(r.anchor3d.x, 1000);  // the point
  EXPECT_EQ(r.second_anchor3d.x, 0);  // the baseline's centre
}

// ----- The look of a held figure given back

TEST(DuplicateDrawing, AHeldFigureIsGivenBackInItsOwnLook) {
  // The rows show the order of precedence: a selected figure is drawn highlighted when
  // highlighting is on and in its ordinary look when it is off, even on a locked layer. The lock
  // colour is for figures that are not selected. With control boxes on, an unselected figure first
  // gets a DrawSelectedAt call that removes its box.
  struct Case {
    bool locked, selected;
    int highlight, ctrl_box;
    std::vector<std::string> calls;  // for the line, after stepping back
  } cases[] = {
      {false, false, 0, 0, {"DrawOrEraseAt"}},
      {true, false, 0, 0, {"DrawUndoRecord"}},          // the lock colour
      {true, true, 1, 0, {"DrawSelectedAt"}},           // selected: highlighted
      {true, true, 0, 0, {"DrawOrEraseAt"}},            // selected, no highlight
      {false, false, 0, 1, {"DrawSelectedAt", "DrawOrEraseAt"}},  // box taken away
      {false, true, 1, 1, {"DrawSelectedAt"}},
  };
  for (const Case& c : cases) {
    EditHarness h;
    h.app().settings.HighLight = c.highlight;
    h.app().settings.DrawCtrlBoxAll = c.ctrl_box;
    const int line = h.doc().AddLine(0, 0, 1000, 0, 0, 0);
    h.doc().RecordAt(line)->set_attr(3);
    if (c.locked)
      h.doc().layer_table()[3].bytes[document::layer_entry::kFlags] =
          document::layer_entry::kLocked;
    if (c.selected) h.Select(line);
    Near(h, 500, 0, line);
    StartWith(h, {});
    h.ClickAt(500, 0);
    ASSERT_EQ(Command(h)->step(), 1);
    h.drawn.calls.clear();
    h.ClickAt(500, 0, 2);  // back: the line is given back
    // DrawUndoRecord is kept whatever its index; the other calls count only for this line.
    std::vector<std::string> calls;
    for (const auto& call : h.drawn.calls)
      if (call.index == line || call.name == "DrawUndoRecord") calls.push_back(call.name);
    EXPECT_EQ(calls, c.calls) << c.locked << c.selected << c.highlight << c.ctrl_box;
  }
}

}  // namespace
}  // namespace commands::edit::testing

namespace commands::edit::testing {
namespace {

// ----- Cameras, lights and containers

// A camera looking from one point at another (its second record).
int AddCamera(document::COrvaneDoc& doc, command::Point3d eye, command::Point3d target) {
  PrimitiveRecord r[3] = {};
  r[0].set_type(geometry::OBJ_CAMERA);
  r[0].set_nrec(3);
  Set(r, f::camera::ex, eye.x), Set(r, f::camera::ey, eye.y), Set(r, f::camera::ez, eye.z);
  Set(r, f::camera::tx, target.x), Set(r, f::camera::ty, target.y);
  Set(r, f::camera::tz, target.z);
  return doc.AddPrimitive(3, r);
}

// Marks light `number` of the drawing's table as placed by its position.
void LightAtPosition(document::COrvaneDoc& doc, int number) {
  // Writes the kind as four raw bytes at offset 36 of the light's table entry; memcpy does this
  // without any demand on alignment. The test calls it once the light has been added under that
  // number.
  const std::uint32_t kind = 2;
  std::memcpy(doc.reference_expansion().tables.light(number) + 36, &kind, sizeof kind);
}

TEST(DuplicateObjects, CamerasAndLightsGoLikeThreeDLines) {
  enum Kind { kCamera, kLight, kLightAtPosition, kCameraOnAPoint };
  struct Case {
    Kind kind;
    double side_x, side_y;
    bool copied;
    double x, y;  // the copy's first point
  } cases[] = {
      {kCamera, 500, 100, true, 0, 500},       // perpendicular, to the left
      {kLight, 500, -100, true, 0, -500},      // perpendicular, to the right
      {kLightAtPosition, 300, 400, true, 300, 400},  // towards the side point
      {kCameraOnAPoint, 500, 100, false, 0, 0},      // nothing to copy by
  };
  for (const Case& c : cases) {
    EditHarness h;
    // Eye and target coincide for this kind, which leaves the camera without a direction in which
    // to find a perpendicular, and the pick is refused.
    const double end_x = c.kind == kCameraOnAPoint ? 0 : 1000;
    int index = -1;
    if (c.kind == kCamera || c.kind == kCameraOnAPoint) {
      index = AddCamera(h.doc(), {0, 0, 0}, {end_x, 0, 0});
    } else {
      index = h.doc().AddLight(0, 0, 0, 1000, 0, 0, 7);
      if (c.kind == kLightAtPosition) LightAtPosition(h.doc(), 7);
    }
    ASSERT_GE(index, 0);
    Near(h, 500, 0, index);
    StartWith(h, {});
    const int beeps = h.beeps();
    h.ClickAt(500, 0);
    if (!c.copied) {
      EXPECT_EQ(h.beeps(), beeps + 1);
      EXPECT_EQ(Command(h)->step(), 0);
      continue;
    }
    ASSERT_EQ(Command(h)->step(), 1) << c.kind;
    h.ClickAt(c.side_x, c.side_y);
    const auto live = h.Live();
    ASSERT_EQ(live.size(), 2u) << c.kind;
    EXPECT_EQ(live[1]->type(), live[0]->type());
    // The light's field names read the camera's copies as well, so the check relies on both record
    // types keeping their two points in the same places. The second point must still be 1000 to
    // the right of the first.
    EXPECT_NEAR(Get(live[1], f::light::x0), c.x, 1e-9) << c.kind;
    EXPECT_NEAR(Get(live[1], f::light::y0), c.y, 1e-9) << c.kind;
    EXPECT_NEAR(Get(live[1], f::light::x1), c.x + 1000, 1e-9) << c.kind;
  }
}

// A plain package (kind 0) holding one line from (0, 0) to (1000, 0).
int AddPackageOfALine(document::COrvaneDoc& doc) {
  PrimitiveRecord package[2] = {};
  package[0].set_type(geometry::OBJ_PACKAGE);
  package[0].set_nrec(2);
  doc.MakeLine(package + 1, 0, 0, 1000, 0, 0, 0);
  return doc.AddPrimitive(2, package);
}

TEST(DuplicateObjects, APackageGoesWholeWithBlockElseItsMemberAlone) {
  struct Case {
    int block;
    int packages, loose_lines;  // live afterwards
  } cases[] = {{1, 2, 0}, {0, 1, 1}};
  for (const Case& c : cases) {
    EditHarness h;
    h.profile().WriteInt("Duplicate", "Block", c.block);
    const int package = AddPackageOfALine(h.doc());
    h.view().picks_script.nearest[{500, 0}] = {0xFFFFFFFF, {{package, 0.0}, {package + 1, 0.0}}};
    StartWith(h, {});
    h.drawn.calls.clear();
    h.ClickAt(500, 0);
    ASSERT_EQ(Command(h)->step(), 1) << c.block;
    // What the copy goes by is highlighted: the member under the pick.
    std::vector<int> highlighted;
    for (const auto& call : h.drawn.calls)
      if (call.name == "DrawSelectedAt" && call.on == 1) highlighted.push_back(call.index);
    EXPECT_EQ(highlighted, (std::vector<int>{package + 1})) << c.block;
    h.ClickAt(500, 100);
    int packages = 0, loose = 0;
    // The live list gives each figure by its first record, so a line inside a package is not met
    // here as a loose line; it is read through the head instead.
    for (const PrimitiveRecord* p : h.Live()) {
      if (p->type() == geometry::OBJ_PACKAGE) {
        ++packages;
        const double y = Get(p + 1, f::line::y1);
        EXPECT_TRUE(y == 0 || y == 500) << y;
      }
      if (p->type() == geometry::OBJ_LINE) {
        ++loose;
        EXPECT_EQ(Get(p, f::line::y1), 500);
      }
    }
    EXPECT_EQ(packages, c.packages) << c.block;
    EXPECT_EQ(loose, c.loose_lines) << c.block;
    EXPECT_EQ(h.undo_steps(), 1);
  }
}

TEST(DuplicateObjects, AContainerWithoutAStraightMemberIsRefused) {
  EditHarness h;
  h.profile().WriteInt("Duplicate", "Block", 1);
  // A head and the two records of a circle; a circle has no straight run to take a direction from.
  PrimitiveRecord package[3] = {};
  package[0].set_type(geometry::OBJ_PACKAGE);
  package[0].set_nrec(3);
  h.doc().MakeCircle(package + 1, 0, 0, 500, 0, 0);
  const int p = h.doc().AddPrimitive(3, package);
  h.view().picks_script.nearest[{500, 0}] = {0xFFFFFFFF, {{p, 0.0}, {p + 1, 0.0}}};
  StartWith(h, {});
  const int beeps = h.beeps();
  h.ClickAt(500, 0);
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(Command(h)->step(), 0);
}

TEST(DuplicateObjects, SymbolsGoAlongALineBaselineWithBlock) {
  struct Case {
    int block;
    bool copied;
  } cases[] = {{1, true}, {0, false}};
  for (const Case& c : cases) {
    EditHarness h;
    h.profile().WriteInt("Duplicate", "Block", c.block);
    const int base = h.doc().AddLine(0, -1000, 1000, -1000, 0, 0);
    PrimitiveRecord symbol[3] = {};
    symbol[0].set_type(geometry::OBJ_SYMBOL);
    symbol[0].set_nrec(3);
    // The position is in the record after the head, x at byte 16 and y at byte 24, which stays 0
    // from the initialization.
    symbol[1].Set<double>(16, 200);  // placed at (200, 0)
    const int s = h.doc().AddPrimitive(3, symbol);
    Near(h, 500, -1000, base);
    // Answered only to a pick that admits symbols.
    h.view().picks_script.nearest[{200, 0}] = {view::pick::kPickSymbol, {{s, 0.0}}};
    StartWith(h, {.baseline = 1});
    h.ClickAt(500, -1000);
    ASSERT_EQ(Command(h)->step(), 1);
    // With a line baseline the side is chosen once, before the figure, and the command then waits
    // at step 2 for the figure to copy.
    h.ClickAt(500, 0);  // above the baseline
    ASSERT_EQ(Command(h)->step(), 2);
    // Without Block the pick does not ask for symbols, so the scripted answer is withheld and the
    // click just beeps.
    const int beeps = h.beeps();
    h.ClickAt(200, 0);
    int symbols = 0;
    for (const PrimitiveRecord* p : h.Live()) {
      if (p->type() != geometry::OBJ_SYMBOL) continue;
      ++symbols;
      EXPECT_NEAR((p + 1)->Get<double>(16), 200, 1e-9);
      const double y = (p + 1)->Get<double>(24);
      EXPECT_TRUE(std::fabs(y) < 1e-9 || std::fabs(y - 500) < 1e-9) << y;
    }
    EXPECT_EQ(symbols, c.copied ? 2 : 1) << c.block;
    EXPECT_EQ(h.beeps(), beeps + (c.copied ? 0 : 1)) << c.block;
  }
}

}  // namespace
}  // namespace commands::edit::testing

namespace commands::edit::testing {
namespace {

TEST(DuplicateObjects, ABlockAlongALineBaselineTakesItsPackage) {
  EditHarness h;
  h.profile().WriteInt("Duplicate", "Block", 1);
  int package = -1;
  const int ref = AddBlockOfALine(h, &package);
  ASSERT_GE(package, 0);
  const int base = h.doc().AddLine(0, -1000, 1000, -1000, 0, 0);
  Near(h, 500, -1000, base);
  h.view().picks_script.nearest[{500, 0}] = {0xFFFFFFFF, {{ref, 0.0}, {package + 1, 0.0}}};
  StartWith(h, {.baseline = 1});
  h.ClickAt(500, -1000);
  // This click only chooses the side, although a block is scripted at the same point; the next
  // click there picks the block.
  h.ClickAt(500, 0);  // above the baseline
  ASSERT_EQ(Command(h)->step(), 2);
  h.ClickAt(500, 0);
  std::vector<double> package_ys;
  int refs = 0;
  for (const PrimitiveRecord* p : h.Live()) {
    refs += p->type() == geometry::OBJ_BLOCK;
    if (p->type() == geometry::OBJ_PACKAGE) package_ys.push_back(Get(p + 1, f::line::y1));
  }
  EXPECT_EQ(refs, 2);
  ASSERT_EQ(package_ys.size(), 2u);
  EXPECT_NEAR(package_ys[1], 500, 1e-9);
}

}  // namespace
}  // namespace commands::edit::testing
