// PARALLEL3D: its vector work as tables, and scripted runs through the
// harness in plan, elevation, axonometric and work-plane views.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "commands/draw/tests/draw_test_support.h"
#include "commands/model3d/copy3d_axis.h"
#include "commands/model3d/duplicate3d_command.h"
#include "commands/model3d/duplicate3d_geometry.h"
#include "commands/model3d/model3d_commands.h"
#include "document/orvane_doc.h"
#include "command/pick_types.h"

namespace commands::model3d {
namespace {

using command::Point3d;
using geometry::PrimitiveRecord;
namespace lf = geometry::fields::line;
namespace l3 = geometry::fields::line3d;
namespace pf = geometry::fields::point;
namespace cf = geometry::fields::circle;
namespace tf = geometry::fields::text;

constexpr int kParallel3D = 33209;

void ExpectPoint(Point3d got, Point3d want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-9) << what;
  EXPECT_NEAR(got.y, want.y, 1e-9) << what;
  EXPECT_NEAR(got.z, want.z, 1e-9) << what;
}

// ----- The vector work

TEST(Duplicate3DGeometryTest, TheSidePointLosesTheComponentAlongTheView) {
  command::testing::FakeView view(nullptr);
  const Point3d r{1, 2, 3}, d{11, 22, 33};
  const struct {
    int projection;
    bool typed;
    Point3d want;
  } cases[] = {
      {0, false, {10, 20, 0}}, {1, false, {10, 20, 0}}, {2, false, {0, 20, 30}},
      {4, false, {0, 20, 30}}, {3, false, {10, 0, 30}}, {5, false, {10, 0, 30}},
      {6, false, {10, 20, 30}}, {7, false, {10, 20, 30}}, {0, true, {10, 20, 30}},
      {2, true, {10, 20, 30}},
  };
  for (const auto& c : cases) {
    view.projection = c.projection;
    ExpectPoint(ViewPlaneOffset(&view, r, d, c.typed), c.want,
                "kind " + std::to_string(c.projection) + (c.typed ? " typed" : ""));
  }
  // The work-plane view drops the component along the plane's normal: a
  // plane standing upright facing y (u = x, v = z, normal = -y).
  view.projection = 8;
  view.view_plane_axes = {1, 0, 0, 0, 0, 1, 0, -1, 0};
  ExpectPoint(ViewPlaneOffset(&view, r, d, false), {10, 0, 30}, "work plane");
}

// Lengths whose squares pass the largest number (from about 1e154) or fall
// below the smallest (under about 1e-162): the direction and the foot are
// still the plain ones, not zero or the line's start.
TEST(Duplicate3DGeometryTest, FarAndTinyVectorsKeepTheirDirectionAndFoot) {
  const struct {
    const char* what;
    Point3d a, b, p, foot;
  } feet[] = {
      {"a line 1e200 long", {0, 0, 0}, {1e200, 0, 0}, {3e199, 5, 7}, {3e199, 0, 0}},
      {"a slanted line 1e300 long", {0, 0, 0}, {1e300, 0, 1e300}, {0, 0, 1e300}, {5e299, 0, 5e299}},
      {"a line 1e-200 long", {0, 0, 0}, {0, 1e-200, 0}, {5, 3e-201, 7}, {0, 3e-201, 0}},
  };
  for (const auto& c : feet) {
    const Point3d got = FootOnLine(c.a, c.b, c.p);
    EXPECT_DOUBLE_EQ(got.x, c.foot.x) << c.what;
    EXPECT_DOUBLE_EQ(got.y, c.foot.y) << c.what;
    EXPECT_DOUBLE_EQ(got.z, c.foot.z) << c.what;
  }
  const struct {
    const char* what;
    Point3d d, unit;
  } directions[] = {
      {"1e200 up", {0, 1e200, 0}, {0, 1, 0}},
      {"3e300 and 4e300", {3e300, 0, 4e300}, {0.6, 0, 0.8}},
      {"1e-200 across", {-1e-200, 0, 0}, {-1, 0, 0}},
  };
  for (const auto& c : directions) {
    const Point3d got = UnitVector(c.d);
    EXPECT_DOUBLE_EQ(got.x, c.unit.x) << c.what;
    EXPECT_DOUBLE_EQ(got.y, c.unit.y) << c.what;
    EXPECT_DOUBLE_EQ(got.z, c.unit.z) << c.what;
  }
}

TEST(Duplicate3DGeometryTest, FeetOnLinesAndTheAxesOfTexts) {
  ExpectPoint(FootOnLine({0, 0, 0}, {10, 0, 10}, {0, 0, 10}), {5, 0, 5}, "slanted line");
  ExpectPoint(FootOnLine({0, 0, 0}, {10, 0, 0}, {20, 5, 7}), {20, 0, 0}, "beyond the end");
  ExpectPoint(FootOnLine({3, 3, 3}, {3, 3, 3}, {9, 9, 9}), {3, 3, 3}, "no line");
  // A text at 0 degrees pointed at 30 degrees off its normal moves exactly
  // along the normal; the quadrants turn with the text's angle.
  const double k = 3.14159265358979323846 / 180;
  const struct {
    double pointed, text, want;
  } cases[] = {{60, 0, 90}, {120, 0, 90}, {44.9, 0, 0}, {315, 0, 0}, {314.9, 0, 270},
               {135, 0, 180}, {100, 30, 120}, {15, 30, 30}};
  for (const auto& c : cases) {
    const Point3d dir = TextMoveDirection({std::cos(c.pointed * k), std::sin(c.pointed * k), 5},
                                          c.text);
    ExpectPoint(dir, {std::cos(c.want * k), std::sin(c.want * k), 0},
                std::to_string(c.pointed) + " at " + std::to_string(c.text));
  }
}

// ----- Runs through the harness

class Duplicate3DTest : public ::testing::Test {
 protected:
  Duplicate3DTest() {
    RegisterModel3dCommands();
    h.app().CreateCommands();
    h.app().settings.nUse3d = 2;
  }
  CDuplicate3D* Command() { return dynamic_cast<CDuplicate3D*>(h.app().current_command()); }
  void Pick(double x, double y, std::vector<int> indices) {
    command::testing::FakePicks::Nearest n;
    for (int i : indices) n.hits.push_back({i, 0.0});
    h.view().picks_script.nearest[command::testing::FakePicks::At({x, y})] = n;
  }
  struct Params {
    int type = 0, plan = 0, count = 1, baseline = 0, simple = 0, block = 0;
    double single = 1000;
    std::string plural = "1000,2000";
  };
  void Settings(const Params& p) {
    h.profile().WriteInt("Duplicate", "Type", p.type);
    h.profile().WriteInt("Duplicate", "Plan", p.plan);
    h.profile().WriteInt("Duplicate", "CopyNum", p.count);
    h.profile().WriteInt("Duplicate", "Baseline", p.baseline);
    h.profile().WriteInt("Duplicate", "Simple", p.simple);
    h.profile().WriteInt("Duplicate", "Block", p.block);
    h.app().WriteProfileDouble("Duplicate", "Single", p.single);
    h.profile().WriteString("Duplicate", "Plural", p.plural);
  }
  void Run(const Params& p) {
    Settings(p);
    ASSERT_TRUE(h.StartMenu(kParallel3D));
    ASSERT_NE(Command(), nullptr);
    h.DialogOk();
  }
  // A click whose snapped point in space is (x, y, z); the view shows
  // (sx, sy) there.
  void ClickAt3D(double sx, double sy, Point3d p, unsigned flags = 0) {
    h.view().snap_answers.push_back(p);
    h.ClickAt(sx, sy, 1, flags);
  }
  std::vector<const PrimitiveRecord*> Of(int type) {
    std::vector<const PrimitiveRecord*> out;
    for (const PrimitiveRecord* r : h.Live())
      if (r->type() == type) out.push_back(r);
    return out;
  }
  draw::testing::DrawHarness h;
};

TEST_F(Duplicate3DTest, LinesAreCopiedAtCumulativeDistancesOrMovedOnceByTheSum) {
  const struct {
    const char* what;
    Params p;
    std::vector<double> ys;  // the lines' y afterwards, in record order
  } cases[] = {
      {"CopyNum 2 with 1000,2000", {.plan = 1, .count = 2}, {0, 1000, 3000, 4000, 6000}},
      {"a move by the sum", {.type = 1, .plan = 1, .count = 2}, {3000}},
  };
  double x0 = 0;
  for (const auto& c : cases) {
    // Each case on a line of its own, further along x.
    x0 += 10000;
    const int line = h.doc().AddLine(x0, 0, x0 + 1000, 0, 7, 0);
    h.doc().SetPrimitiveFlags(line, geometry::kFlagSelected, 1);
    h.doc().CountSelected();
    Pick(x0 + 500, 0, {line});
    const int steps = h.undo_steps();
    Run(c.p);
    EXPECT_EQ(h.last_prompt(), "平行複写するラインまたは円･円弧を指示") << c.what;
    h.ClickAt(x0 + 500, 0);
    EXPECT_EQ(h.last_prompt(), "方向を指示") << c.what;
    ClickAt3D(x0 + 400, 50, {x0 + 400, 50, 0});
    std::vector<double> ys;
    std::vector<const PrimitiveRecord*> ours;
    for (const PrimitiveRecord* r : Of(geometry::OBJ_LINE)) {
      if (Get(r, lf::x1) != x0) continue;
      ours.push_back(r);
      ys.push_back(Get(r, lf::y1));
      EXPECT_DOUBLE_EQ(Get(r, lf::h), 7) << c.what;  // the height stays
    }
    EXPECT_EQ(ys, c.ys) << c.what;
    EXPECT_EQ(h.undo_steps(), steps + 1) << c.what;
    // A moved line that was selected stays selected.
    if (c.p.type == 1 && ours.size() == 1)
      EXPECT_TRUE(ours[0]->flag() & geometry::kFlagSelected) << c.what;
    h.ClickAt(0, 0, 2);  // back to the dialog
    h.DialogCancel();
  }
}

// A side point so far off the line, or so near it, that the square of its
// distance passes the largest number or falls to 0 still gives the side:
// the copies lie 1000 and 3000 off the line, not on it.
TEST_F(Duplicate3DTest, ASidePointFarOffOrVeryNearStillGivesTheSide) {
  const struct {
    const char* what;
    double side_y, sign;
  } cases[] = {{"1e200 up", 1e200, 1}, {"1e-200 down", -1e-200, -1}};
  double x0 = 0;
  for (const auto& c : cases) {
    x0 += 10000;
    const int line = h.doc().AddLine(x0, 0, x0 + 1000, 0, 7, 0);
    Pick(x0 + 500, 0, {line});
    Run({.plan = 1});
    h.ClickAt(x0 + 500, 0);
    ASSERT_EQ(h.last_prompt(), "方向を指示") << c.what;
    ClickAt3D(x0 + 400, 50, {x0 + 400, c.side_y, 0});
    std::vector<double> ys;
    for (const PrimitiveRecord* r : Of(geometry::OBJ_LINE))
      if (Get(r, lf::x1) == x0) ys.push_back(Get(r, lf::y1));
    EXPECT_EQ(ys, (std::vector<double>{0, c.sign * 1000, c.sign * 3000})) << c.what;
    h.ClickAt(0, 0, 2);
    h.DialogCancel();
  }
}

// A flat line copied towards a side point by 300: the side point loses the
// component along the view first, so a side click in an elevation copies
// the line up even far off in depth, and the plan never leaves the height.
TEST_F(Duplicate3DTest, TheSidePointIsTakenInThePlaneOfEachView) {
  const struct {
    const char* what;
    int projection;
    bool along_y;  // the line runs along y (else along x)
    Point3d side;
    double x1, y1, h;  // of the copy
  } cases[] = {
      {"front elevation drops x", 2, true, {9999, 500, 50}, 0, 0, 300},
      {"side elevation drops y", 3, false, {500, 9999, 50}, 0, 0, 300},
      {"axonometric keeps all", 6, false, {500, 30, 40}, 0, 180, 240},
      {"plan drops z", 0, false, {500, 30, 40}, 0, 300, 0},
  };
  double y0 = 0;
  for (const auto& c : cases) {
    h.view().projection = c.projection;
    y0 += 100000;  // each case on a line of its own
    const int line = c.along_y ? h.doc().AddLine(0, y0, 0, y0 + 1000, 0, 0)
                               : h.doc().AddLine(0, y0, 1000, y0, 0, 0);
    Pick(500, 0, {line});
    Run({.single = 300});
    h.ClickAt(500, 0);
    ASSERT_EQ(Command()->step(), 1) << c.what;
    ClickAt3D(0, 0, {c.side.x, c.side.y + y0, c.side.z});
    const auto lines = Of(geometry::OBJ_LINE);
    ASSERT_EQ(lines.size(), 2u) << c.what;
    EXPECT_NEAR(Get(lines[1], lf::x1), c.x1, 1e-9) << c.what;
    EXPECT_NEAR(Get(lines[1], lf::y1) - y0, c.y1, 1e-9) << c.what;
    EXPECT_NEAR(Get(lines[1], lf::h), c.h, 1e-9) << c.what;
    h.ClickAt(0, 0, 2);
    h.DialogCancel();
    h.doc().DeleteFrom(0);
    h.doc().Compact();
  }
}

// A side point on the line itself (after the view's component is dropped)
// gives no direction: refused with a beep, the same step asked again.
TEST_F(Duplicate3DTest, ASidePointOnTheLineIsRefused) {
  const int line = h.doc().Add3DLine(0, 0, 500, 1000, 0, 500);
  Pick(500, 0, {line});
  Run({});
  h.ClickAt(500, 0);
  ClickAt3D(700, 0, {700, 0, 0});  // the plan drops the height: on the line
  EXPECT_EQ(h.beeps(), 1);
  EXPECT_EQ(Command()->step(), 1);
  ClickAt3D(700, -10, {700, -10, 0});
  const auto lines = Of(geometry::OBJ_3DLINE);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_DOUBLE_EQ(Get(lines[1], l3::y1), -1000);
  EXPECT_DOUBLE_EQ(Get(lines[1], l3::z1), 500);
  EXPECT_EQ(Command()->step(), 0);
}

TEST_F(Duplicate3DTest, CirclesGoConcentricOrWithCtrlStraightUp) {
  h.view().projection = 2;
  const int circle = h.doc().AddCircle(0, 0, 500, 100, 0);
  Pick(0, 100, {circle});
  // Inside with 300, 300: the second copy would have radius -100.
  Run({.plan = 1, .plural = "300,300"});
  h.ClickAt(0, 100);
  ASSERT_EQ(Command()->step(), 1);
  ClickAt3D(0, 100, {0, 0, 100});  // the centre: inside
  auto circles = Of(geometry::OBJ_CIRCLE);
  ASSERT_EQ(circles.size(), 2u);
  EXPECT_DOUBLE_EQ(Get(circles[1], cf::r), 200);
  EXPECT_DOUBLE_EQ(Get(circles[1], cf::h), 100);
  // With Ctrl: the same radius, 300 and 600 higher.
  h.ClickAt(0, 100);
  ClickAt3D(0, 400, {0, 0, 400}, command::kFlagCtrl);
  circles = Of(geometry::OBJ_CIRCLE);
  ASSERT_EQ(circles.size(), 4u);
  EXPECT_DOUBLE_EQ(Get(circles[2], cf::r), 500);
  EXPECT_DOUBLE_EQ(Get(circles[2], cf::h), 400);
  EXPECT_DOUBLE_EQ(Get(circles[3], cf::h), 700);
}

TEST_F(Duplicate3DTest, APointMovesFromItselfAndKeepsItsHeightInThePlan) {
  const int point = h.doc().AddPoint(100, 100, 40, 0);
  Pick(100, 100, {point});
  Run({.single = 10});
  h.ClickAt(100, 100);
  ClickAt3D(100, 130, {100, 130, 0});  // in the plan the height stays
  const auto points = Of(geometry::OBJ_POINT);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_DOUBLE_EQ(Get(points[1], pf::x), 100);
  EXPECT_DOUBLE_EQ(Get(points[1], pf::y), 110);
  EXPECT_DOUBLE_EQ(Get(points[1], pf::h), 40);
}

// A text at height 40 turned by 30 degrees, pointed at 100 degrees: it
// goes along its own up direction (120 degrees) and keeps its height.
TEST_F(Duplicate3DTest, ATextGoesAlongItsOwnAxisAtItsHeight) {
  const int text = h.doc().AddText("ABC", 0, 0, 0);
  ASSERT_GE(text, 0);
  PrimitiveRecord* t = h.doc().RecordAt(text);
  Set(t, tf::kaiten, 30.0);
  Set(t, tf::h, 40.0);
  double xs[5] = {}, ys[5] = {};
  ASSERT_TRUE(h.view().GetTextOutline(t, t->nrec(), xs, ys));
  const double rx = (xs[0] + xs[2]) / 2, ry = (ys[0] + ys[2]) / 2;
  const double k = 3.14159265358979323846 / 180;
  Pick(rx, ry, {text});
  Run({.single = 500});
  h.ClickAt(rx, ry);
  ASSERT_EQ(Command()->step(), 1);
  EXPECT_EQ(Command()->request().input_kind, command::kKindSelect);
  h.ClickAt(rx + 300 * std::cos(100 * k), ry + 300 * std::sin(100 * k));
  const auto texts = Of(geometry::OBJ_TEXT);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NEAR(Get(texts[1], tf::x), 500 * std::cos(120 * k), 1e-6);
  EXPECT_NEAR(Get(texts[1], tf::y), 500 * std::sin(120 * k), 1e-6);
  EXPECT_DOUBLE_EQ(Get(texts[1], tf::h), 40);
}

// A block reference picked whole in a front elevation goes up with its
// package; a copy takes fresh numbers (reference and package stay paired),
// a move leaves one reference and one package.
TEST_F(Duplicate3DTest, ABlockGoesWholeWithItsPackageUnderFreshNumbers) {
  const struct {
    int type;
    int references;
  } cases[] = {{0, 2}, {1, 1}};
  for (const auto& c : cases) {
    draw::testing::DrawHarness& d = h;
    // Start each case from an empty drawing.
    d.doc().DeleteFrom(0);
    d.doc().Compact();
    d.view().projection = 2;
    const int start = d.doc().used_count();
    d.doc().AddLine(0, 0, 1000, 0, 0, 0);
    d.doc().SetPrimitiveFlags(start, geometry::kFlagSelected, 1);
    d.doc().DefineBlock(start, "L", 0, 0, 0, 0);
    d.doc().DeleteFrom(start);
    d.doc().Compact();
    d.doc().SelectAll(0, 0, 1);
    const int ref = d.doc().AddBlockReference("L", 0, 0, 0, 1, 1, 0);
    const int package = d.doc().ExpandBlockReference(ref);
    ASSERT_GE(package, 0);
    Pick(500, 0, {ref, package + 1});
    Run({.type = c.type, .block = 1, .single = 500});
    h.ClickAt(500, 0);
    ASSERT_EQ(Command()->step(), 1) << c.type;
    ClickAt3D(500, 100, {0, 0, 100});
    std::vector<int> numbers;
    for (const PrimitiveRecord* r : Of(geometry::OBJ_BLOCK))
      numbers.push_back(r->Get<std::uint16_t>(20));
    ASSERT_EQ(numbers.size(), static_cast<std::size_t>(c.references)) << c.type;
    EXPECT_EQ(Of(geometry::OBJ_PACKAGE).size(), numbers.size()) << c.type;
    if (numbers.size() == 2) EXPECT_NE(numbers[0], numbers[1]);
    std::vector<double> heights;
    for (int n : numbers) {
      const int p = h.doc().FindBlockPackage(n, 0);
      ASSERT_GE(p, 0) << c.type;
      heights.push_back(Get(h.doc().RecordAt(p) + 1, lf::h));
    }
    EXPECT_EQ(heights, c.type == 0 ? (std::vector<double>{0, 500}) : std::vector<double>{500})
        << c.type;
    h.ClickAt(0, 0, 2);
    h.DialogCancel();
  }
}

TEST_F(Duplicate3DTest, TwoPointsInSpaceGiveCopiesOfThe3DLine) {
  Run({.type = 2, .count = 2, .single = 100});
  EXPECT_EQ(h.last_prompt(), "平行複写：第１点を指示");
  ClickAt3D(0, 0, {0, 0, 0});
  EXPECT_EQ(h.last_prompt(), "平行複写：第２点を指示");
  ClickAt3D(0, 0, {0, 0, 0});  // the same point: refused
  EXPECT_EQ(h.beeps(), 1);
  ClickAt3D(0, 0, {0, 0, 1000});  // straight up: a segment in space
  EXPECT_EQ(h.beeps(), 1);
  EXPECT_EQ(h.last_prompt(), "方向を指示");
  ASSERT_NE(Command()->request().rubber_records, nullptr);
  EXPECT_EQ(Command()->request().rubber_records[0].type(), geometry::OBJ_3DLINE);
  ClickAt3D(0, 50, {0, 50, 0});
  const auto lines = Of(geometry::OBJ_3DLINE);
  ASSERT_EQ(lines.size(), 2u);  // the segment itself is not added
  EXPECT_DOUBLE_EQ(Get(lines[0], l3::y1), 100);
  EXPECT_DOUBLE_EQ(Get(lines[1], l3::y2), 200);
  EXPECT_DOUBLE_EQ(Get(lines[1], l3::z2), 1000);
  EXPECT_EQ(Command()->step(), 0);
}

// Along a straight base in an elevation: the offset is kept, and figure
// after figure goes the same way without picking the base again.
TEST_F(Duplicate3DTest, AStraightBaseCarriesOneOffsetForEveryFigure) {
  h.view().projection = 2;
  const int base = h.doc().AddLine(0, 0, 1000, 0, 0, 0);
  const int p1 = h.doc().AddPoint(0, 0, 200, 0);
  const int p2 = h.doc().AddPoint(0, 0, 400, 0);
  Pick(500, 0, {base});
  Pick(0, 200, {p1});
  Pick(0, 400, {p2});
  Run({.baseline = 1, .single = 50});
  EXPECT_EQ(h.last_prompt(), "基準となるラインまたは円・円弧を指示");
  h.ClickAt(500, 0);
  EXPECT_EQ(h.last_prompt(), "方向を指示");
  ClickAt3D(500, -10, {500, 0, -10});  // below the base
  EXPECT_EQ(h.last_prompt(), "平行複写するラインまたは円･円弧を指示");
  h.ClickAt(0, 200);
  h.ClickAt(0, 400);
  const auto points = Of(geometry::OBJ_POINT);
  ASSERT_EQ(points.size(), 4u);
  EXPECT_DOUBLE_EQ(Get(points[2], pf::h), 150);
  EXPECT_DOUBLE_EQ(Get(points[3], pf::h), 350);
  EXPECT_EQ(Command()->step(), 2);
  EXPECT_EQ(h.undo_steps(), 2);
}

// Base line and two points: the kept offset carries the 3D line of each
// pair of points; the flow asks for the next pair. Around a base circle
// the pair is turned about the centre as a plan line.
TEST_F(Duplicate3DTest, TwoPointsAlongABaseGoTheKeptWay) {
  const int base = h.doc().AddLine(0, 0, 1000, 0, 0, 0);
  Pick(500, 0, {base});
  Run({.type = 2, .baseline = 1, .single = 100});
  h.ClickAt(500, 0);
  EXPECT_EQ(h.last_prompt(), "方向を指示");
  ClickAt3D(500, 10, {500, 10, 0});
  EXPECT_EQ(h.last_prompt(), "平行複写：第１点を指示");
  ClickAt3D(0, 500, {0, 500, 0});
  ClickAt3D(0, 500, {0, 500, 0});  // the same point: refused
  EXPECT_EQ(h.beeps(), 1);
  ClickAt3D(0, 500, {0, 500, 300});  // upright in plan, a segment in space
  auto lines = Of(geometry::OBJ_3DLINE);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_DOUBLE_EQ(Get(lines[0], l3::y1), 600);
  EXPECT_DOUBLE_EQ(Get(lines[0], l3::z2), 300);
  EXPECT_EQ(h.last_prompt(), "平行複写：第１点を指示");
  EXPECT_EQ(Command()->step(), 2);
  h.ClickAt(0, 0, 2);  // back to the base
  EXPECT_EQ(Command()->step(), 0);
  h.ClickAt(0, 0, 2);
  h.DialogCancel();

  const int circle = h.doc().AddCircle(5000, 0, 1000, 0, 0);
  Pick(5000, 1000, {circle});
  Run({.type = 2, .baseline = 1, .single = 1000});
  h.ClickAt(5000, 1000);
  EXPECT_EQ(h.last_prompt(), "平行複写：第１点を指示");
  ClickAt3D(6000, 0, {6000, 0, 0});
  ClickAt3D(6100, 0, {6100, 0, 0});
  EXPECT_EQ(h.last_prompt(), "方向を指示");
  h.ClickAt(6050, 100);
  const auto turned = Of(geometry::OBJ_LINE);
  ASSERT_EQ(turned.size(), 2u);  // the base line and the turned pair
  EXPECT_NEAR(Get(turned[1], lf::x1), 5000 + 1000 * std::cos(1.0), 1e-9);
  EXPECT_NEAR(Get(turned[1], lf::y1), 1000 * std::sin(1.0), 1e-9);
  EXPECT_EQ(Command()->step(), 1);
}

TEST_F(Duplicate3DTest, AroundABaseCircleFiguresTurnByTheArcLength) {
  const int base = h.doc().AddCircle(0, 0, 1000, 0, 0);
  const int point = h.doc().AddPoint(1000, 0, 30, 0);
  Pick(0, 1000, {base});
  Pick(1000, 0, {point});
  Run({.baseline = 1, .single = 1000});
  h.ClickAt(0, 1000);
  EXPECT_EQ(h.last_prompt(), "平行複写するラインを指示");
  h.ClickAt(1000, 0);
  h.ClickAt(1000, 100);
  const auto points = Of(geometry::OBJ_POINT);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_NEAR(Get(points[1], pf::x), 1000 * std::cos(1.0), 1e-9);
  EXPECT_NEAR(Get(points[1], pf::y), 1000 * std::sin(1.0), 1e-9);
  EXPECT_DOUBLE_EQ(Get(points[1], pf::h), 30);
}

TEST_F(Duplicate3DTest, PicksAskTheMasksOfTheEditMethod) {
  const struct {
    const char* what;
    Params p;
    int clicks_before;  // clicks before the pick looked at
    std::uint32_t mask;
    int lock_filter;
  } cases[] = {
      {"copy", {}, 0, 0x3AE01FF, 3},
      {"move", {.type = 1}, 0, 0x30E01DF, 1},
      {"move with Block", {.type = 1, .block = 1}, 0, 0x30E01DF | 0xA00020, 3},
      {"the base", {.baseline = 1}, 0, 0xA6012E, 3},
      {"a figure on a base with Block", {.baseline = 1, .block = 1}, 2, 0x7AE01FF, 3},
  };
  for (const auto& c : cases) {
    h.view().picks_script.filters_asked.clear();
    const int base = h.doc().AddLine(0, 0, 1000, 0, 0, 0);
    Pick(500, 0, {base});
    Run(c.p);
    if (c.clicks_before) {
      h.ClickAt(500, 0);                  // the base
      ClickAt3D(500, 50, {500, 50, 0});  // the side of the copies
    }
    h.view().picks_script.filters_asked.clear();
    h.ClickAt(500, 0);
    ASSERT_FALSE(h.view().picks_script.filters_asked.empty()) << c.what;
    const auto& f = h.view().picks_script.filters_asked.front();
    EXPECT_EQ(f.typeMask, c.mask) << c.what;
    EXPECT_EQ(f.lockFilter, c.lock_filter) << c.what;
    h.ClickAt(0, 0, 2);
    h.ClickAt(0, 0, 2);
    h.ClickAt(0, 0, 2);
    h.DialogCancel();
  }
}

TEST_F(Duplicate3DTest, ElementLineCopiesTheSegmentAloneAsAFreeLine) {
  PrimitiveRecord poly[4] = {};
  poly[0].set_type(geometry::OBJ_POLYLINE);
  poly[0].set_nrec(3);
  h.doc().MakeLine(poly + 1, 0, 0, 1000, 0, 0, 0);
  h.doc().MakeLine(poly + 2, 1000, 0, 1000, 1000, 0, 0);
  poly[1].set_flag(geometry::kFlagMember);
  poly[2].set_flag(geometry::kFlagMember);
  poly[3] = geometry::EndMarkerRecord();
  const int polyline = h.doc().AddPrimitive(3, poly);
  ASSERT_GE(polyline, 0);
  Pick(500, 0, {polyline});
  h.view().picks_script.segments[command::testing::FakePicks::At({500, 0})] = 1;
  Run({.simple = 1, .single = 100});
  h.ClickAt(500, 0);
  ASSERT_EQ(Command()->step(), 1);
  ClickAt3D(500, 50, {500, 50, 0});
  const auto lines = Of(geometry::OBJ_LINE);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_DOUBLE_EQ(Get(lines[0], lf::y1), 100);
  EXPECT_DOUBLE_EQ(Get(lines[0], lf::x2), 1000);
  EXPECT_EQ(Of(geometry::OBJ_POLYLINE).size(), 1u);
}

TEST_F(Duplicate3DTest, AFullDrawingEndsKeepingEarlierCopies) {
  h.LimitStore(2);  // the line and one copy
  const int line = h.doc().AddLine(0, 0, 1000, 0, 0, 0);
  Pick(500, 0, {line});
  Run({.count = 3});
  h.ClickAt(500, 0);
  ClickAt3D(500, 10, {500, 10, 0});
  EXPECT_EQ(h.last_message(), "データがいっぱいです。平行複写コマンドを中断します。");
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(Of(geometry::OBJ_LINE).size(), 2u);
  EXPECT_EQ(h.undo_steps(), 1);
}

TEST_F(Duplicate3DTest, UndoIsRefusedWhileTheHeldLineCameFromTheNewestStep) {
  h.doc().BeginUndoStep();
  const int line = h.doc().AddLine(0, 0, 1000, 0, 0, 0);
  h.doc().MarkPrimitiveCreated(line, 1);
  Pick(500, 0, {line});
  Run({});
  h.ClickAt(500, 0);
  ASSERT_EQ(Command()->step(), 1);
  EXPECT_EQ(Command()->OnUndo(0), 1);
  h.ClickAt(0, 0, 2);  // back to the pick
  EXPECT_EQ(Command()->OnUndo(0), 0);
}

TEST_F(Duplicate3DTest, TheDialogIsTheParallelCopysOnItsOwnTemplate) {
  using D = edit::CDuplicateDlg;
  Settings({.type = 7});
  ASSERT_TRUE(h.StartMenu(kParallel3D));
  EXPECT_EQ(Command()->settings().Type, 0);  // a method outside 0-2 counts as copy
  D& d = Command()->dialog();
  ASSERT_TRUE(d.window_exists());
  EXPECT_EQ(d.dialog_template().id, D::kTemplate3DId);
  EXPECT_EQ(d.dialog_template().caption, "平行複写(3D)");
  // The detail part opens and closes with its button.
  EXPECT_EQ(d.Text(D::kDetail), "詳細設定(&M)>>");
  EXPECT_FALSE(d.Visible(D::kBaseline));
  d.PressButton(D::kDetail);
  EXPECT_EQ(d.Text(D::kDetail), "標準設定(&M)>>");
  EXPECT_TRUE(d.Visible(D::kBaseline));
  // Button 3 switches to the list; a bad later piece is refused.
  d.PressButton(D::kPlanToggle);
  EXPECT_TRUE(d.Visible(D::kPlural));
  EXPECT_FALSE(d.Visible(D::kSingle));
  d.UserSetText(D::kPlural, "1000,1" + std::string(400, '0'));
  d.PressButton(1);
  EXPECT_TRUE(d.is_open());
  EXPECT_EQ(h.last_message(), "距離の数値が無効です。");
  d.UserSetText(D::kPlural, "1000,2000");
  d.UserSetText(D::kCount, "70000");
  d.PressButton(1);
  EXPECT_TRUE(d.is_open());
  EXPECT_EQ(h.last_message(), "コピー回数の数値が無効です。");
  EXPECT_EQ(d.Text(D::kCount), "64000");
  d.PressButton(1);
  h.RunUntilIdle();
  EXPECT_EQ(h.app().CurrentOptionDialog(), nullptr);
  EXPECT_EQ(h.profile().GetInt("Duplicate", "CopyNum", 0), 64000);
  EXPECT_EQ(h.profile().GetInt("Duplicate", "Detail", 0), 1);
}

// Button 111: the distance between two points in plan, any height apart.
TEST_F(Duplicate3DTest, APickedDistanceIgnoresTheHeightBetweenThePoints) {
  ASSERT_TRUE(h.StartMenu(kParallel3D));
  Command()->dialog().PressButton(edit::CDuplicateDlg::kTakeDistance);
  h.RunUntilIdle();
  EXPECT_EQ(h.last_prompt(), "参照する一点目を指示");
  ClickAt3D(0, 0, {0, 0, 0});
  ClickAt3D(300, 400, {300, 400, 9000});
  ASSERT_NE(h.app().CurrentOptionDialog(), nullptr);
  EXPECT_EQ(Command()->dialog().Text(edit::CDuplicateDlg::kSingle), "500");
}

}  // namespace
}  // namespace commands::model3d
