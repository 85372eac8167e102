#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "document/orvane_doc.h"
#include "render/engine/render_engine.h"
#include "render/engine/tests/scene_fixtures.h"

namespace render::engine {
namespace {

using namespace scene_fixtures;

const std::vector<Point> kSquare = {{2, 2, 5}, {8, 2, 5}, {8, 8, 5}, {2, 8, 5}};

class GridWalkTest : public SceneTest {
 protected:
  // The face a ray from O along D hits, or −1; with the walk's final cell.
  int Trace(const CRtVector& o, const CRtVector& d, GridWalk* walk = nullptr,
            CRtVector* hit = nullptr, int excluded = -1) {
    GridWalk own;
    GridWalk& w = walk ? *walk : own;
    int inside = 0;
    if (!engine.EnterGrid(o, d, &w, &inside)) return -1;
    CRtVector p, local;
    double distance = 0;
    const int face = engine.FindNearestFace(&p, &local, o, d, d.Dot(d), o.Dot(o), &w, &distance,
                                            excluded);
    if (hit) *hit = p;
    return face;
  }
  // A grid of `columns` × `columns` columns of `layers` thin layers (as a
  // flat model gives) over a drawing of one square, indexed, with every
  // cell then marked empty for a test to fill.
  bool LayEmptyLayers(int columns, int layers) {
    engine.list_x = engine.list_y = columns;
    engine.list_z = layers;
    Add(Contour(kSquare));
    if (engine.BuildScene() != 1) return false;
    engine.IndexOccupiedCells();
    std::fill(engine.cell_occupied.begin(), engine.cell_occupied.end(), 0);
    return true;
  }
  // The same cell, and bit for bit the same sums along each axis.
  static void ExpectSameWalk(const GridWalk& walk, const GridWalk& expected) {
    for (int a = 0; a < 3; ++a) {
      EXPECT_EQ(walk.cell[a], expected.cell[a]) << "axis " << a;
      EXPECT_EQ(std::memcmp(&walk.next[a], &expected.next[a], sizeof(double)), 0)
          << "axis " << a << ": " << walk.next[a] << " against " << expected.next[a];
    }
  }
  // A face-ID picture through a pinhole camera at `eye` looking down −z:
  // one character per pixel, '.' for a miss, else 'a' + the face's order.
  std::string FaceIds(const CRtVector& eye, const std::vector<int>& faces, int size = 8,
                      double spread = 0.5) {
    std::string out;
    for (int row = 0; row < size; ++row) {
      for (int col = 0; col < size; ++col) {
        const CRtVector d((col + 0.5 - size / 2.0) / size * spread,
                          (size / 2.0 - row - 0.5) / size * spread, -1);
        const int face = Trace(eye, d);
        char c = '.';
        for (std::size_t i = 0; i < faces.size(); ++i)
          if (faces[i] == face) c = static_cast<char>('a' + i);
        if (face >= 0 && c == '.') c = '?';
        out += c;
      }
      out += '\n';
    }
    return out;
  }
};

TEST_F(GridWalkTest, EntryFromOutsideAndInside) {
  ASSERT_EQ(engine.BuildScene(), 1);
  GridWalk walk;
  int inside = -1;
  ASSERT_EQ(engine.EnterGrid({5, -20, 5}, {0, 1, 0}, &walk, &inside), 1);
  EXPECT_EQ(inside, 0);
  EXPECT_EQ(walk.cell[0], 2);
  EXPECT_EQ(walk.cell[1], 0);
  EXPECT_EQ(walk.step[1], 1);
  EXPECT_EQ(walk.step[0], 0);
  EXPECT_NEAR(walk.next[1], 22, 1e-9) << "measured from the origin";
  EXPECT_NEAR(walk.delta[1], 3, 1e-9);

  ASSERT_EQ(engine.EnterGrid({11, 11, 11}, {-1, -2, -2}, &walk, &inside), 1);
  EXPECT_EQ(inside, 1);
  EXPECT_EQ(walk.cell[0], 3) << "the far boundary belongs to the last cell";
  EXPECT_NEAR(walk.delta[0], 9, 1e-9);

  EXPECT_EQ(engine.EnterGrid({5, -20, 5}, {0, -1, 0}, &walk, &inside), 1)
      << "the line meets the grid behind the origin";
  EXPECT_EQ(engine.EnterGrid({50, -20, 5}, {0, 1, 0}, &walk, &inside), 0);

  CRtVector origin(-3, -3, 0.5);
  ASSERT_EQ(engine.EnterGridParallel(&origin, {1, 2, 0}), 1);
  EXPECT_EQ(origin, CRtVector(-1, 1, 0.5)) << "the y face misses, the x face takes it";

  // A walk that starts with a negative x index ends at once.
  walk.cell[0] = -1;
  CRtVector p, local;
  double distance;
  EXPECT_EQ(engine.FindNearestFace(&p, &local, {}, {1, 0, 0}, 1, 0, &walk, &distance, -1), -1);
  // A ray without a direction cannot leave its cell, and does not hang.
  engine.StartInsideGrid({5, 5, 5}, {0, 0, 0}, &walk);
  EXPECT_EQ(engine.FindNearestFace(&p, &local, {5, 5, 5}, {0, 0, 0}, 0, 75, &walk, &distance, -1),
            -1);
}

TEST_F(GridWalkTest, NearestFaceRejections) {
  const int square = Add(Contour(kSquare));
  ASSERT_EQ(engine.BuildScene(), 1);
  CRtVector hit;
  GridWalk walk;
  EXPECT_EQ(Trace({5, 5, 20}, {0, 0, -1}, &walk, &hit), square);
  EXPECT_EQ(hit, CRtVector(5, 5, 5));
  EXPECT_EQ(walk.cell[2], 2) << "the cell the hit was found in";
  EXPECT_EQ(Trace({5, 5, 20}, {0, 0, 1}), -1) << "behind the origin";
  EXPECT_EQ(Trace({5, 5, 5.0005}, {0, 0, -1}), -1) << "closer than 1e-3";
  EXPECT_EQ(Trace({5, 5, 5.002}, {0, 0, -1}), square);
  EXPECT_EQ(Trace({5, 5, 20}, {0, 0, -1}, nullptr, nullptr, square), -1) << "excluded";
  EXPECT_EQ(Trace({-20, 5, 5}, {1, 0, 0}), -1) << "parallel to the face";
  EXPECT_EQ(Trace({1.5, 5, 20}, {0, 0, -1}), -1) << "outside the outline";
  EXPECT_EQ(Trace({2.0000005, 5, 20}, {0, 0, -1}), square) << "within 1e-6 of an edge";
  EXPECT_EQ(Trace({8, 8, 20}, {0, 0, -1}), square) << "on a corner";
}

TEST_F(GridWalkTest, HitsCountOnlyInTheirOwnCell) {
  // The plane x = z + 2, from x 4 to 7: it crosses x cells 1 (2 … 5) and
  // 2 (5 … 8) of z cell 1 (2 … 5).
  const int face = Add(Contour({{4, 2, 2}, {4, 8, 2}, {7, 8, 5}, {7, 2, 5}}));
  ASSERT_EQ(engine.BuildScene(), 1);
  const auto& first_cell = engine.cells[engine.CellIndex(1, 2, 1)];
  ASSERT_NE(std::find(first_cell.begin(), first_cell.end(), face), first_cell.end());
  // Walking +x, the ray meets the plane at x = 6: in the second cell, where
  // alone the hit is taken, though the face is listed in the first.
  GridWalk walk;
  CRtVector hit;
  EXPECT_EQ(Trace({-5, 6, 4}, {1, 0, 0}, &walk, &hit), face);
  EXPECT_EQ(hit, CRtVector(6, 6, 4));
  EXPECT_EQ(walk.cell[0], 2);
}

TEST_F(GridWalkTest, HitsLeaveTheCellListsAsBuilt) {
  // The tracing threads share the lists: a hit reorders nothing, so that
  // no ray depends on the rays traced before it.
  const int low = Add(Contour(kSquare));
  const int high = Add(Contour({{2, 2, 6}, {8, 2, 6}, {8, 8, 6}, {2, 8, 6}}));
  ASSERT_EQ(engine.BuildScene(), 1);
  const auto& list = engine.cells[engine.CellIndex(1, 1, 2)];
  ASSERT_EQ(list, (std::vector<int>{low, high}));
  EXPECT_EQ(Trace({4, 4, 20}, {0, 0, -1}), high);
  EXPECT_EQ(list, (std::vector<int>{low, high}));
  // The low face lies on the boundary z = 5 and is listed on both sides.
  GridWalk walk;
  EXPECT_EQ(Trace({4, 4, 20}, {0, 0, -1}, &walk, nullptr, high), low);
  EXPECT_EQ(walk.cell[2], 2);
  EXPECT_EQ(list, (std::vector<int>{low, high}));
  EXPECT_EQ(engine.cells[engine.CellIndex(1, 1, 1)], std::vector<int>{low});
}

TEST_F(GridWalkTest, SteppingTiesGoToYThenZ) {
  // Faces across the cell corner a diagonal ray passes through; copies of
  // each are listed only in the cells that compete for the next step.
  const std::vector<Point> across_xy = {{1, 3, 0}, {3, 1, 0}, {3, 1, 1}, {1, 3, 1}};
  const std::vector<Point> across_xyz = {{3, 2, 1}, {2, 3, 1}, {1, 2, 3}, {2, 1, 3}};
  const int a = Add(Contour(across_xy)), b = Add(Contour(across_xy));
  const int c = Add(Contour(across_xyz)), d = Add(Contour(across_xyz));
  ASSERT_EQ(engine.BuildScene(), 1);
  for (auto& list : engine.cells) list.clear();
  engine.cells[engine.CellIndex(0, 1, 0)] = {a};
  engine.cells[engine.CellIndex(1, 0, 0)] = {b};
  EXPECT_EQ(Trace({0.5, 0.5, 0.5}, {1, 1, 0}), a) << "y before x";

  for (auto& list : engine.cells) list.clear();
  engine.cells[engine.CellIndex(0, 0, 1)] = {c};
  engine.cells[engine.CellIndex(0, 1, 0)] = {d};
  engine.cells[engine.CellIndex(1, 0, 0)] = {d};
  EXPECT_EQ(Trace({0.5, 0.5, 0.5}, {1, 1, 1}), c) << "z before both";
}

TEST_F(GridWalkTest, PassingEmptyCellsStepsAsTheSingleSteps) {
  // Layers ten times thinner than the columns are wide, as a flat model
  // gives: runs of steps along z between the steps along x and y.
  ASSERT_TRUE(LayEmptyLayers(4, 40));
  for (int z = 10; z <= 12; ++z) engine.cell_occupied[engine.CellIndex(2, 1, z)] = 1;
  engine.cell_occupied[engine.CellIndex(0, 0, 0)] = 1;
  // The walk one StepGridWalk at a time, testing each cell it enters.
  auto single_steps = [&](GridWalk* w, const int* stop) {
    if (!engine.CellInGrid(w->cell[0], w->cell[1], w->cell[2])) return true;
    const std::int64_t stop_index = stop != nullptr ? engine.CellIndex(stop[0], stop[1], stop[2]) : -1;
    for (;;) {
      const std::int64_t index = engine.CellIndex(w->cell[0], w->cell[1], w->cell[2]);
      if (engine.cell_occupied[static_cast<std::size_t>(index)] != 0 || index == stop_index)
        return true;
      if (!RenderEngine::StepGridWalk(w)) return false;
      if (!engine.CellInGrid(w->cell[0], w->cell[1], w->cell[2])) return true;
    }
  };
  const int stop_mid_run[3] = {1, 1, 20}, stop_at_start[3] = {1, 1, 30};
  struct Case {
    const char* name;
    CRtVector o, d;
    const int* stop;
  };
  const double nan = std::nan("");
  const Case cases[] = {
      {"down the layers into the occupied column", {7.0, 4.5, 9.5}, {0.01, -0.02, -1}, nullptr},
      {"down the layers and out of the bottom", {4.5, 4.5, 9.5}, {0.001, 0.002, -1}, nullptr},
      {"up the layers and out of the top", {4.5, 4.5, 0.5}, {-0.001, 0.003, 1}, nullptr},
      {"straight down: x and y never step", {4.5, 4.5, 9.5}, {0, 0, -1}, nullptr},
      {"stopped in the middle of a run", {4.5, 4.5, 9.5}, {0, 0, -1}, stop_mid_run},
      {"stopped where it starts", {4.5, 4.5, 9.1}, {0, 0, -1}, stop_at_start},
      {"shallow: mostly x steps", {0.5, 4.5, 5.5}, {1, 0.01, -0.02}, nullptr},
      {"diagonal through the corners", {0.5, 0.5, 0.5}, {1, 1, 0.1}, nullptr},
      {"along the layers: z never steps", {0.5, 6.5, 5.5}, {1, -0.5, 0}, nullptr},
      {"toward the occupied corner cell", {9.5, 9.5, 9.5}, {-1, -1, -1}, nullptr},
      {"a direction that is not a number", {4.5, 4.5, 9.5}, {nan, 0.1, -1}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GridWalk walk;
    engine.StartInsideGrid(c.o, c.d, &walk);
    GridWalk expected = walk;
    const bool expected_moving = single_steps(&expected, c.stop);
    const bool moving = engine.SkipEmptyCells(&walk, c.stop);
    EXPECT_EQ(moving, expected_moving);
    ExpectSameWalk(walk, expected);
  }
}

TEST_F(GridWalkTest, ReachingTheOccupiedCellsStepsAsTheSingleSteps) {
  // A block of occupied cells (x 3 … 7, y 1 … 9, z 2.6 … 3.8) in a grid of
  // thin layers (cells 2 × 2 × 0.3 from −1 on); walks
  // from outside it come to its first cell as StepGridWalk brings them
  // there, bit for bit, or are told they never reach it.
  ASSERT_TRUE(LayEmptyLayers(6, 40));
  const int first[3] = {2, 1, 12}, last[3] = {3, 4, 15};
  for (int y = first[1]; y <= last[1]; ++y)
    for (int z = first[2]; z <= last[2]; ++z)
      for (int x = first[0]; x <= last[0]; ++x) engine.cell_occupied[engine.CellIndex(x, y, z)] = 1;
  std::copy(first, first + 3, engine.occupied_first);
  std::copy(last, last + 3, engine.occupied_last);
  auto in_box = [&](const GridWalk& w) {
    for (int a = 0; a < 3; ++a)
      if (w.cell[a] < first[a] || w.cell[a] > last[a]) return false;
    return true;
  };
  // The single steps to the first cell of the block; false when the walk
  // leaves the grid or cannot leave its cell first.
  auto single_steps = [&](GridWalk* w) {
    for (int n = 0; n < 1000; ++n) {
      if (!engine.CellInGrid(w->cell[0], w->cell[1], w->cell[2])) return false;
      if (in_box(*w)) return true;
      if (!RenderEngine::StepGridWalk(w)) return false;
    }
    return false;
  };
  struct Case {
    const char* name;
    CRtVector o, d;
    bool reaches;
  };
  const Case cases[] = {
      {"down the layers into the block", {5, 5, 10.5}, {0.01, -0.02, -1}, true},
      {"down and across into a corner", {0, 0, 10.5}, {0.5, 0.3, -1}, true},
      {"up the layers, z last", {5, -0.5, 2}, {0, 0.5, 0.1}, true},
      {"along the layers, y last", {5, -0.5, 2.9}, {0, 1, 0.1}, true},
      {"shallow, x last", {-0.5, 5, 3}, {1, 0.01, -0.02}, true},
      {"x and y at equal lengths: y steps first", {0, 0, 3}, {1, 1, 0}, true},
      {"beside the block", {9.5, 5, 10.5}, {0.01, 0, -1}, false},
      {"over the block and out of the grid", {0, 5, 10.5}, {1, 0.01, -0.3}, false},
      {"through x's range before z comes into its own", {3.5, 5, 10.5}, {1, 0.01, -1}, false},
      {"moving away", {5, 5, 10.5}, {0.01, 0.01, 1}, false},
      {"outside and not moving along x", {0.5, 5, 10.5}, {0, 0.01, -1}, false},
      {"straight down into the block", {5, 5, 10.5}, {0, 0, -1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GridWalk walk;
    engine.StartInsideGrid(c.o, c.d, &walk);
    ASSERT_FALSE(in_box(walk));
    GridWalk expected = walk;
    ASSERT_EQ(single_steps(&expected), c.reaches);
    ASSERT_EQ(engine.AdvanceToOccupiedBox(&walk), c.reaches);
    if (!c.reaches) continue;
    ExpectSameWalk(walk, expected);
    // In the block the walk is left as it is; once out of it, it is done.
    const GridWalk inside = walk;
    EXPECT_TRUE(engine.AdvanceToOccupiedBox(&walk));
    EXPECT_EQ(std::memcmp(&walk, &inside, sizeof walk), 0);
    while (in_box(walk) && RenderEngine::StepGridWalk(&walk)) {
    }
    if (!in_box(walk)) EXPECT_FALSE(engine.AdvanceToOccupiedBox(&walk));
  }
}

TEST_F(GridWalkTest, InsideFaceWithAHole) {
  const int face =
      Add(HoleFace({{1, 1, 5}, {9, 1, 5}, {9, 9, 5}, {1, 9, 5}}, {{4, 4, 5}, {6, 4, 5}, {6, 6, 5}, {4, 6, 5}}));
  ASSERT_EQ(engine.BuildScene(), 1);
  struct Case {
    double x, y;
    bool hit;
  };
  for (const Case& c : {Case{5, 5, false}, Case{2, 2, true}, Case{5, 3, true}, Case{4, 5, true},
                        Case{0.5, 5, false}})
    EXPECT_EQ(Trace({c.x, c.y, 20}, {0, 0, -1}) == face, c.hit) << c.x << "," << c.y;
}

TEST_F(GridWalkTest, InsideFaceOnTheLineThroughAVertex) {
  // A quad whose vertex (9, 5) has one neighbour below it and one above: a
  // ray through the height of that vertex meets two edges there, which
  // must count as one crossing. Counted twice, the point beside the quad
  // was inside and the point in it outside.
  const int face = Add(Contour({{2, 2, 5}, {8, 2, 5}, {9, 5, 5}, {3, 8, 5}}));
  ASSERT_EQ(engine.BuildScene(), 1);
  struct Case {
    double x, y;
    bool hit;
  };
  for (const Case& c : {Case{5, 5, true}, Case{8.5, 5, true}, Case{1, 5, false},
                        Case{2.2, 5, false}, Case{9.5, 5, false}, Case{5, 5.25, true},
                        Case{1, 5.25, false}, Case{5, 2, true}, Case{1, 2, false}})
    EXPECT_EQ(Trace({c.x, c.y, 20}, {0, 0, -1}) == face, c.hit) << c.x << "," << c.y;
}

TEST_F(GridWalkTest, InsideFaceBesideAVertexAtItsHeight) {
  // Triangles on z = 5 from (1, 2) to (9, 2) and up to an apex, their frame
  // along x from (1, 2). A ray down through y = 2 at x < 1 passes beside
  // the triangle at the height of its lowest vertex (1, 2): both edges
  // from that vertex meet the line there, and they count as two crossings
  // or none. Where the point on the apex's edge worked out at that height
  // rounds past the vertex (the first two apexes), that edge went uncounted
  // and the triangle claimed the whole line to the left of itself.
  struct Case {
    Point apex;
    double x, y;
    bool hit;
  };
  const Case cases[] = {
      {{0.01, 3.3, 5}, 0.5, 2, false}, {{0.01, 3.3, 5}, 0.05, 2, false},
      {{0.01, 3.3, 5}, 5, 2, true},    {{0.01, 3.3, 5}, 5, 2.5, true},
      {{0.01, 3.3, 5}, 0.5, 2.5, false}, {{0.05, 5.8, 5}, 0.5, 2, false},
      {{0.05, 5.8, 5}, 0.1, 2, false}, {{0.05, 5.8, 5}, 1.5, 2, true},
      {{0.3, 4.4, 5}, 0.5, 2, false},  {{0.3, 4.4, 5}, 5, 2, true},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(doc.InitDrawingData(1000), 1);
    SetExtents({0, 0, 0}, {10, 10, 10});
    const int face = Add(Contour({{1, 2, 5}, {9, 2, 5}, c.apex}));
    ASSERT_EQ(engine.BuildScene(), 1);
    EXPECT_EQ(Trace({c.x, c.y, 20}, {0, 0, -1}) == face, c.hit)
        << "apex " << c.apex.x << "," << c.apex.y << ", ray at " << c.x << "," << c.y;
  }
}

TEST_F(GridWalkTest, PackedGridHitsWithinTheBandOfAnEdge) {
  // A square and a triangle on z = 5 take points within 1e-6 outside their
  // upright edges and outside the triangle's sloping edge on its left (the
  // band of a sloping edge lies on its left): the packed grid's walk must
  // reach those faces there as the lists' walk does, on rays straight down
  // and on rays leaning along both axes.
  const int square = Add(Contour({{2.5, 2.5, 5}, {4.5, 2.5, 5}, {4.5, 4.5, 5}, {2.5, 4.5, 5}}));
  const int triangle = Add(Contour({{5.5, 5.5, 5}, {8.5, 5.5, 5}, {8.5, 8.5, 5}}));
  ASSERT_EQ(engine.BuildScene(), 1);
  // Across the sloping edge the band is measured along x: twice the step
  // each axis takes.
  const double in = 0.9e-6, out = 1.5e-6, slope = 0.45e-6;
  struct Case {
    double x, y;
    int face;
  };
  const Case cases[] = {
      {2.5 - in, 3.5, square},      {4.5 + in, 3.1, square},       {2.5 - out, 3.5, -1},
      {4.5 + out, 3.1, -1},         {7 - slope, 7 + slope, triangle}, {8.5 + in, 6.25, triangle},
      {7 - 3 * slope, 7 + 3 * slope, -1}, {3.5, 3.5, square},      {7.1, 5.6, triangle},
  };
  for (const bool packed : {false, true}) {
    if (packed) engine.PackCells();
    ASSERT_EQ(engine.CellsPacked(), packed);
    for (const Case& c : cases)
      for (const CRtVector& d : {CRtVector(0, 0, -1), CRtVector(1e-3, 2e-3, -1),
                                 CRtVector(-3e-2, 1e-2, -1)}) {
        const CRtVector o = CRtVector(c.x, c.y, 5) - d.Scaled(15);
        EXPECT_EQ(Trace(o, d), c.face) << (packed ? "packed, " : "lists, ") << c.x << ","
                                       << c.y << " along " << d.x << "," << d.y;
      }
  }
}

TEST_F(GridWalkTest, FaceIdPictures) {
  // A box from 3 to 7 on every axis, seen from above: only its top shows.
  std::vector<int> box;
  const double lo = 3, hi = 7;
  box.push_back(Add(Contour({{lo, lo, hi}, {hi, lo, hi}, {hi, hi, hi}, {lo, hi, hi}})));
  box.push_back(Add(Contour({{lo, lo, lo}, {lo, hi, lo}, {hi, hi, lo}, {hi, lo, lo}})));
  box.push_back(Add(Contour({{lo, lo, lo}, {hi, lo, lo}, {hi, lo, hi}, {lo, lo, hi}})));
  box.push_back(Add(Contour({{lo, hi, lo}, {lo, hi, hi}, {hi, hi, hi}, {hi, hi, lo}})));
  ASSERT_EQ(engine.BuildScene(), 1);
  const std::string top = FaceIds({5, 5, 30}, box, 8, 0.2);
  EXPECT_EQ(top,
            "........\n"
            ".aaaaaa.\n"
            ".aaaaaa.\n"
            ".aaaaaa.\n"
            ".aaaaaa.\n"
            ".aaaaaa.\n"
            ".aaaaaa.\n"
            "........\n");
  // From below the bottom hides the rest.
  GridWalk walk;
  EXPECT_EQ(Trace({5, 5, -30}, {0, 0, 1}), box[1]);
  // Sideways, through the open ends: the y walls.
  EXPECT_EQ(Trace({5, -30, 5}, {0, 1, 0}), box[2]);
  EXPECT_EQ(Trace({5, 30, 5}, {0, -1, 0}), box[3]);
}

TEST_F(GridWalkTest, CoplanarOverlapTakesTheFirstInTheList) {
  const int first = Add(Contour(kSquare));
  const int second = Add(Contour({{4, 4, 5}, {9, 4, 5}, {9, 9, 5}, {4, 9, 5}}));
  ASSERT_EQ(engine.BuildScene(), 1);
  EXPECT_EQ(Trace({3, 3, 20}, {0, 0, -1}), first);
  EXPECT_EQ(Trace({8.5, 8.5, 20}, {0, 0, -1}), second);
  // Where both lie, the one first in the cell's list wins, hit after hit.
  EXPECT_EQ(Trace({5, 5, 20}, {0, 0, -1}), first);
  EXPECT_EQ(Trace({5.5, 5.5, 20}, {0, 0, -1}), first);
}

TEST_F(GridWalkTest, BackFacesByDrawBack) {
  // Clockwise seen from above: the face turns its back to an eye above.
  const std::vector<Point> clockwise(kSquare.rbegin(), kSquare.rend());
  engine.eye = {5, 5, 30};
  const int face = Add(Contour(clockwise));
  engine.draw_back = 1;
  ASSERT_EQ(engine.BuildScene(), 1);
  const bool back = engine.HeadOf(face).turned;
  EXPECT_EQ(Trace(engine.eye, {0, 0, -1}), face);
  engine.draw_back = 0;
  ASSERT_EQ(engine.BuildScene(), 1);
  EXPECT_EQ(Trace(engine.eye, {0, 0, -1}), back ? -1 : face);
}

}  // namespace
}  // namespace render::engine
