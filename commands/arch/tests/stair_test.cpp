#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "commands/arch/stair_geometry.h"
#include "commands/arch/tests/door_test_support.h"

namespace commands::arch {
namespace {

using command::Point2d;
using testing_support::Seg;

void ExpectSeg(const StairLine& l, Seg s, const std::string& what) {
  EXPECT_NEAR(l.a.x, s.x1, 1e-6) << what;
  EXPECT_NEAR(l.a.y, s.y1, 1e-6) << what;
  EXPECT_NEAR(l.b.x, s.x2, 1e-6) << what;
  EXPECT_NEAR(l.b.y, s.y2, 1e-6) << what;
}

// Three steps of going 250 and rise 200, recess 20, finish 30; handrail,
// balusters and slab off unless a test turns them on.
StairSettings ThreeSteps() {
  StairSettings s;
  s.ChkDansuu = s.ChkFumizura = s.ChkKeage = 1;
  s.Dansuu = 3;
  s.Fumizura = 250;
  s.Keage = 200;
  s.Kekomi = 20;
  s.Shiageatsu = 30;
  s.ChkSurabuatsu = s.ChkTesurikou = s.ChkTesuriatsu = s.ChkTesuriauu = 0;
  return s;
}

StairSettings WithHandrailAndSlab() {
  StairSettings s = ThreeSteps();
  s.ChkTesurikou = s.ChkTesuriatsu = s.ChkTesuriauu = s.ChkSurabuatsu = 1;
  s.Tesurikou = 900;
  s.Tesuriauu = 2;
  s.Tesuriatsu = 40;
  s.Surabuatsu = 150;
  return s;
}

std::vector<StairLine> Lines(const StairSettings& s, Point2d a, Point2d b, double unit = 1,
                             StairDrafter drafter = {}) {
  return BuildStair(s, CalcStairParameters(s, a, b, unit, drafter), a);
}

std::vector<StairLine> OfPart(const std::vector<StairLine>& lines, StairPart part) {
  std::vector<StairLine> out;
  for (const StairLine& l : lines)
    if (l.part == part) out.push_back(l);
  return out;
}

TEST(StairValues, CountsFromThePointsTruncateAndTakeTheLarger) {
  struct Case {
    const char* what;
    int chk_rise, chk_going, chk_steps;
    Point2d second;
    double unit;
    int n;
    double r, t;
  } cases[] = {
      {"rise and going fixed: larger count", 1, 1, 0, {3000, 2000}, 1, 12, 200, 250},
      {"rise alone, counts truncate", 1, 0, 0, {3000, 2999}, 1, 14, 200, 0},
      {"going alone", 0, 1, 0, {3000, 2000}, 1, 12, 2000.0 / 12, 250},
      {"unit factor scales the values", 1, 1, 0, {6000, 4000}, 2, 12, 400, 500},
      // Steps fixed: rise and going follow the points, so the run ends
      // under the second point (ascending, base on the body: |dx| - A).
      {"steps alone", 0, 0, 1, {783, 600}, 1, 3, 200, 250},
  };
  for (const Case& c : cases) {
    StairSettings s = ThreeSteps();
    s.ChkKeage = c.chk_rise;
    s.ChkFumizura = c.chk_going;
    s.ChkDansuu = c.chk_steps;
    StairValues v = CalcStairParameters(s, {0, 0}, c.second, c.unit);
    EXPECT_EQ(v.N, c.n) << c.what;
    EXPECT_NEAR(v.R, c.r, 1e-9) << c.what;
    if (c.chk_going || c.chk_steps) EXPECT_NEAR(v.T, c.t, 1e-9) << c.what;
  }
}

TEST(StairValues, GoingFromThePointsEndsTheRunUnderTheSecondPoint) {
  // For every layout the computed going makes the drawn run end at |dx|.
  struct Case {
    int start_point;
    Point2d second;
  } cases[] = {{0, {900, 600}}, {0, {900, -600}}, {1, {900, 600}}, {1, {900, -600}}};
  for (const Case& c : cases) {
    StairSettings s = ThreeSteps();
    s.ChkFumizura = 0;
    s.StartPoint = c.start_point;
    auto lines = Lines(s, {0, 0}, c.second);
    ASSERT_FALSE(lines.empty());
    // The last body line is the end tread: it ends at the run end E.
    EXPECT_NEAR(OfPart(lines, StairPart::kBody).back().b.x, 900, 1e-6)
        << c.start_point << " " << c.second.y;
  }
}

TEST(StairBuild, AscendingProfilesInOrder) {
  auto lines = Lines(ThreeSteps(), {0, 0}, {1000, 700});
  std::vector<Seg> finish{{0, 30, 20, 30},     {20, 30, 0, 230},     {0, 230, 270, 230},
                          {270, 230, 250, 430}, {250, 430, 520, 430}, {520, 430, 500, 630},
                          {500, 630, 783, 630}};
  std::vector<Seg> body{{0, 0, 53, 0},       {53, 0, 33, 200},     {33, 200, 303, 200},
                        {303, 200, 283, 400}, {283, 400, 553, 400}, {553, 400, 533, 600},
                        {533, 600, 783, 600}};
  ASSERT_EQ(lines.size(), 14u);
  for (size_t j = 0; j < 7; ++j) {  // finish j, then body j
    EXPECT_EQ(lines[2 * j].part, StairPart::kFinish) << j;
    ExpectSeg(lines[2 * j], finish[j], "finish " + std::to_string(j));
    EXPECT_EQ(lines[2 * j + 1].part, StairPart::kBody) << j;
    ExpectSeg(lines[2 * j + 1], body[j], "body " + std::to_string(j));
  }
}

TEST(StairBuild, HandrailBalustersAndSlab) {
  auto lines = Lines(WithHandrailAndSlab(), {0, 0}, {1000, 700});
  // finish 0, body 0, finish 1, body 1, finish 2 (first tread), its two
  // balusters, body 2, ...
  ASSERT_EQ(lines.size(), 14u + 6u + 4u + 1u);
  ExpectSeg(lines[5], {62.5, 230, 62.5, 1128.775006}, "first baluster");
  ExpectSeg(lines[6], {187.5, 230, 187.5, 1228.775006}, "second baluster");
  EXPECT_EQ(lines[5].part, StairPart::kHandrail);
  size_t n = lines.size();
  ExpectSeg(lines[n - 5], {0, 30, 0, 1130}, "start post");
  ExpectSeg(lines[n - 4], {783, 630, 783, 1756.4}, "end post");
  ExpectSeg(lines[n - 3], {0, 1130, 783, 1756.4}, "top line");
  ExpectSeg(lines[n - 2], {0, 1078.775006, 783, 1705.175006}, "underside");
  ExpectSeg(lines[n - 1], {0, -234.493727, 783, 391.906273}, "slab line");
  EXPECT_EQ(lines[n - 1].part, StairPart::kBody);
  // The preview is sized for exactly these lines.
  StairSettings s = WithHandrailAndSlab();
  EXPECT_EQ(PreviewRecordCount(s, CalcStairParameters(s, {0, 0}, {1000, 700}, 1)), int(n));
}

TEST(StairBuild, DescendingLayout) {
  auto lines = Lines(WithHandrailAndSlab(), {0, 0}, {1000, -700});
  ExpectSeg(lines[0], {0, 30, 53, 30}, "finish start piece");
  ExpectSeg(lines[1], {0, 0, 20, 0}, "body start piece");
  ExpectSeg(lines[2], {53, 30, 33, -170}, "finish riser 1");
  ExpectSeg(lines[3], {20, 0, 0, -200}, "body riser 1");
  ExpectSeg(lines[4], {33, -170, 303, -170}, "finish tread 1");
  auto body = OfPart(lines, StairPart::kBody);
  EXPECT_NEAR(body[body.size() - 2].b.x, 770, 1e-6) << "run end E";
  EXPECT_NEAR(body[body.size() - 2].b.y, -600, 1e-6);
  size_t n = lines.size();
  ExpectSeg(lines[n - 5], {0, 30, 0, 972.4}, "start post");
  // The handrail passes 900 above the top nosing (53, 30).
  const StairLine& top = lines[n - 3];
  double at53 = top.a.y + (top.b.y - top.a.y) * (53 - top.a.x) / (top.b.x - top.a.x);
  EXPECT_NEAR(at53, 930, 1e-6);
}

TEST(StairBuild, MirroredBaseShiftedTurnedAndLevel) {
  auto right = Lines(ThreeSteps(), {0, 0}, {1000, 700});
  auto left = Lines(ThreeSteps(), {0, 0}, {-1000, 700});
  ASSERT_EQ(left.size(), right.size());
  for (size_t i = 0; i < left.size(); ++i)
    ExpectSeg(left[i], {-right[i].a.x, right[i].a.y, -right[i].b.x, right[i].b.y}, "left");

  StairSettings on_finish = ThreeSteps();
  on_finish.StartPoint = 1;
  auto shifted = Lines(on_finish, {0, 0}, {1000, 700});
  ASSERT_EQ(shifted.size(), right.size());
  // Everything moves down by the finish; the run ends at N x T, so the
  // end treads (the last finish and body lines) end at 750.
  for (size_t i = 0; i < right.size(); ++i) {
    const double end_x = i + 2 >= right.size() ? 750 : right[i].b.x;
    ExpectSeg(shifted[i], {right[i].a.x, right[i].a.y - 30, end_x, right[i].b.y - 30},
              "start point on the finish " + std::to_string(i));
  }

  // Under a drafter of 30 degrees the stair is the plain one turned about
  // the start point; the second point is read along the drafter's axis.
  const double a = 30 * 3.14159265358979323846 / 180;
  auto turn = [&](Point2d p) {
    return Point2d{10 + p.x * std::cos(a) - p.y * std::sin(a),
                   20 + p.x * std::sin(a) + p.y * std::cos(a)};
  };
  auto turned = Lines(ThreeSteps(), {10, 20}, turn({1000, 700}), 1, {true, 30});
  ASSERT_EQ(turned.size(), right.size());
  for (size_t i = 0; i < right.size(); ++i) {
    Point2d p = turn(right[i].a), q = turn(right[i].b);
    ExpectSeg(turned[i], {p.x, p.y, q.x, q.y}, "drafter " + std::to_string(i));
  }

  // Level points take the ascending layout throughout.
  auto level = Lines(ThreeSteps(), {0, 0}, {1000, 0});
  ASSERT_EQ(level.size(), right.size());
  for (size_t i = 0; i < right.size(); ++i)
    ExpectSeg(level[i], {right[i].a.x, right[i].a.y, right[i].b.x, right[i].b.y}, "level");
}

TEST(StairBuild, RefusedStairsDrawNothing) {
  struct Case {
    const char* what;
    int steps;
    double finish, recess;
  } cases[] = {
      {"no steps", 0, 30, 20},
      {"finish as thick as the rise", 3, 200, 20},
      {"going not above the recess", 3, 30, 250},
  };
  for (const Case& c : cases) {
    StairSettings s = ThreeSteps();
    s.Dansuu = c.steps;
    s.Shiageatsu = c.finish;
    s.Kekomi = c.recess;
    EXPECT_TRUE(Lines(s, {0, 0}, {1000, 700}).empty()) << c.what;
  }
}

TEST(StairBuild, PartsEdgeCases) {
  // A finish of 0 draws the finish lines on top of the body lines, and the
  // start point is then stored on the body.
  StairSettings s = ThreeSteps();
  s.Shiageatsu = 0;
  s.StartPoint = 1;
  EXPECT_EQ(s.StoredStartPoint(), 0);
  auto lines = Lines(s, {0, 0}, {1000, 700});
  ASSERT_EQ(lines.size(), 14u);
  for (size_t j = 0; j < 7; ++j)
    ExpectSeg(lines[2 * j], {lines[2 * j + 1].a.x, lines[2 * j + 1].a.y, lines[2 * j + 1].b.x,
                             lines[2 * j + 1].b.y},
              "finish over body");
  // A handrail height of 0 keeps the balusters (up to the nosing line less
  // the thickness) but draws no posts and no rails.
  StairSettings h = WithHandrailAndSlab();
  h.Tesurikou = 0;
  h.ChkSurabuatsu = 0;
  auto rails = OfPart(Lines(h, {0, 0}, {1000, 700}), StairPart::kHandrail);
  ASSERT_EQ(rails.size(), 6u);
  EXPECT_NEAR(rails[0].b.y, 230 + 0.8 * 62.5 - 51.224994, 1e-6);
  // Layers and colours by part.
  EXPECT_EQ(LayerOf(h, StairPart::kBody), 1);
  EXPECT_EQ(LayerOf(h, StairPart::kFinish), 2);
  EXPECT_EQ(ColorOf(h, StairPart::kHandrail), 3);
}

}  // namespace
}  // namespace commands::arch
