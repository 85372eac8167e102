/*
 * Tests the two plane operations by known areas and loop counts: merging shapes into the outline
 * of their union, and cutting a line down to its parts inside a ring. Small hand-made cases cover
 * touching and shared edges, and random turned rectangles are compared point by point with the
 * union of the inputs. Loops are read by the even-odd rule, and their signed areas add up to the
 * covered area.
 */
#include "analysis/sunshadow/shadow_region.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace analysis::sunshadow {
namespace {

Ring2 Square(double x, double y, double size) {
  return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
}
Shape2 Solid(Ring2 r) { return {std::move(r), {}}; }

// Adds signed areas, so holes subtract: a square of side 3 with a unit hole gives 9 - 1 = 8.
double TotalArea(const std::vector<Ring2>& loops) {
  double a = 0;
  for (const Ring2& r : loops) a += RingArea(r);
  return a;
}

// Squares that meet in a single corner stay two loops, while a shared edge disappears. The
// clockwise square must come back with a positive area of 4, so the direction of the input does
// not leak into the result.
TEST(UnionOutline, ResolvesOverlapsSharedEdgesHolesAndTouchingCorners) {
  const struct {
    const char* name;
    std::vector<Shape2> shapes;
    std::size_t loops;
    double area;
  } cases[] = {
      {"one square", {Solid(Square(0, 0, 2))}, 1, 4},
      {"overlapping", {Solid(Square(0, 0, 2)), Solid(Square(1, 1, 2))}, 1, 7},
      {"shared edge", {Solid(Square(0, 0, 1)), Solid(Square(1, 0, 1))}, 1, 2},
      {"same square twice", {Solid(Square(0, 0, 1)), Solid(Square(0, 0, 1))}, 1, 1},
      {"apart", {Solid(Square(0, 0, 1)), Solid(Square(3, 0, 1))}, 2, 2},
      {"touching corners", {Solid(Square(0, 0, 1)), Solid(Square(1, 1, 1))}, 2, 2},
      {"t-junction", {Solid(Square(0, 0, 2)), Solid(Square(2, 0.5, 1))}, 1, 5},
      {"hole", {{Square(0, 0, 3), {Square(1, 1, 1)}}}, 2, 8},
      {"hole filled", {{Square(0, 0, 3), {Square(1, 1, 1)}}, Solid(Square(0.5, 0.5, 2))}, 1, 9},
      {"clockwise input", {Solid({{0, 0}, {0, 2}, {2, 2}, {2, 0}})}, 1, 4},
  };
  for (const auto& c : cases) {
    const std::vector<Ring2> loops = UnionOutline(c.shapes);
    EXPECT_EQ(loops.size(), c.loops) << c.name;
    EXPECT_NEAR(TotalArea(loops), c.area, 1e-9) << c.name;
  }
}

TEST(UnionOutline, AreaOfManyTurnedQuadsMatchesASampledArea) {
  // The fixed seed gives the same rectangles on each run of the same build, so a failing round can
  // be repeated.
  std::mt19937 random(110);
  std::uniform_real_distribution<double> at(0, 100), size(5, 30), turn(0, 3.14159);
  for (int round = 0; round < 5; ++round) {
    std::vector<Shape2> shapes;
    for (int i = 0; i < 12; ++i) {
      const double cx = at(random), cy = at(random), w = size(random), h = size(random);
      // Unturned rectangles have many parallel edges, a different strain on the intersection work
      // than oblique ones.
      const double a = round == 0 ? 0.0 : turn(random);  // the first round axis-aligned
      const double c = std::cos(a), s = std::sin(a);
      Ring2 r;
      // w and h are full sizes; the offsets are halved after turning.
      for (auto [u, v] : {std::pair{-w, -h}, {w, -h}, {w, h}, {-w, h}}) {
        r.push_back({cx + (u * c - v * s) / 2, cy + (u * s + v * c) / 2});
      }
      shapes.push_back(Solid(r));
    }
    const std::vector<Ring2> loops = UnionOutline(shapes);
    // The loops' even-odd inside agrees with the union's, point by point.
    int disagree = 0, inside = 0;
    const int n = 300;
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        const Vec2 p{-20 + 140.0 * (i + 0.5) / n, -20 + 140.0 * (j + 0.5) / n};
        bool want = false;
        for (const Shape2& sh : shapes) want = want || PointInShape(sh, p);
        int crossings = 0;
        for (const Ring2& l : loops) crossings += PointInRing(l, p) ? 1 : 0;
        inside += want;
        // A point counts as inside the outline when it lies in an odd number of loops, which
        // treats holes correctly.
        disagree += want != (crossings % 2 == 1);
      }
    }
    EXPECT_EQ(disagree, 0) << round;
    // Each sample stands for 140 * 140 / 90000, about 0.218 square units. Counting cells is coarse
    // at the borders, hence the 2 percent.
    EXPECT_NEAR(TotalArea(loops), inside * (140.0 * 140.0) / (n * n), 0.02 * TotalArea(loops))
        << round;
  }
}

TEST(UnionOutline, MergedRectangleHasFourCorners) {
  const auto loops = UnionOutline({Solid(Square(0, 0, 1)), Solid(Square(1, 0, 1))});
  ASSERT_EQ(loops.size(), 1u);
  // The ends of the vanished shared edge, (1, 0) and (1, 1), lie on straight sides and must not
  // remain as corners.
  EXPECT_EQ(loops[0].size(), 4u);
}

TEST(ClipLineToRing, KeepsTheRunsInsideOpenWhereTheEdgeCuts) {
  const Ring2 clip = Square(0, 0, 2);
  // A closed square straddling the right edge: one open run inside.
  auto runs = ClipLineToRing(Square(1, 0.5, 2), true, clip);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_FALSE(runs[0].closed);
  // It enters through the top edge, runs down the left side and leaves
  // through the right edge.
  ASSERT_EQ(runs[0].points.size(), 3u);
  EXPECT_NEAR(runs[0].points.front().y, 2, 1e-12);
  EXPECT_NEAR(runs[0].points.back().x, 2, 1e-12);
  // Wholly inside: stays closed; wholly outside: nothing.
  runs = ClipLineToRing(Square(0.5, 0.5, 1), true, clip);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_TRUE(runs[0].closed);
  EXPECT_TRUE(ClipLineToRing(Square(5, 5, 1), true, clip).empty());
  // An open line through the square: the run between its crossings.
  runs = ClipLineToRing({{-1, 1}, {3, 1}}, false, clip);
  ASSERT_EQ(runs.size(), 1u);
  // The run keeps the direction of the line, so the crossing at x = 0 comes first.
  EXPECT_NEAR(runs[0].points[0].x, 0, 1e-12);
  EXPECT_NEAR(runs[0].points[1].x, 2, 1e-12);
}

}  // namespace
}  // namespace analysis::sunshadow
