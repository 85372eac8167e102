#include "display3d/bsp_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace display3d {
namespace {

BspVertex V(double x, double y, double z, std::uint16_t edge = 2) {
  return BspVertex{edge, 0, 0, x, y, z};
}

std::unique_ptr<CBspPolygon> Polygon(std::vector<BspVertex> v, std::uint32_t id = 0) {
  auto p = std::make_unique<CBspPolygon>();
  EXPECT_EQ(p->SetPolygon(static_cast<int>(v.size()), v.data(), 3, 0x00FF00, 0x0000FF, id, 0), 1);
  return p;
}

// A square of side `side` in the plane z = `z`, counter-clockwise from above.
std::unique_ptr<CBspPolygon> Level(double x, double y, double side, double z,
                                   std::uint32_t id = 0) {
  return Polygon({V(x, y, z, 1), V(x + side, y, z), V(x + side, y + side, z), V(x, y + side, z)},
                 id);
}

std::vector<int> Edges(const CBspPolygon& p) {
  std::vector<int> e;
  for (int i = 0; i < p.count(); ++i) e.push_back(p.vertex(i).edge);
  return e;
}

TEST(BspPolygon, MakingPolygonsAndPolylines) {
  CBspPolygon p;
  // An open ring is closed by a copy of its first vertex with a drawn edge.
  const BspVertex tri[] = {V(0, 0, 0, 1), V(2, 0, 0), V(0, 2, 0)};
  ASSERT_EQ(p.SetPolygon(3, tri, 7, 1, 2, 3, 4), 1);
  EXPECT_EQ(p.count(), 4);
  EXPECT_EQ(Edges(p), (std::vector<int>{1, 2, 2, 2}));
  EXPECT_TRUE(p.closed());
  EXPECT_EQ(p.layer(), 7);
  EXPECT_DOUBLE_EQ(p.size(), 2);
  EXPECT_DOUBLE_EQ(p.normal()[2], 1);
  EXPECT_DOUBLE_EQ(p.plane_constant(), 0);
  EXPECT_EQ(p.fill_colour(), 1u);
  EXPECT_EQ(p.line_colour(), 2u);
  // Size: the areas of the three projections added; a unit square turned
  // 45 degrees about x shows sqrt(1/2) on the xy and on the zx plane.
  const double c = std::sqrt(0.5);
  const BspVertex tilted[] = {V(0, 0, 0), V(1, 0, 0), V(1, c, c), V(0, c, c), V(0, 0, 0)};
  ASSERT_EQ(p.SetPolygon(5, tilted, 0, 0, 0, 0, 0), 1);
  EXPECT_NEAR(p.size(), 2 * c, 1e-12);
  EXPECT_NEAR(p.normal()[1], -c, 1e-12);
  EXPECT_NEAR(p.normal()[2], c, 1e-12);

  struct Refused {
    const char* what;
    std::vector<BspVertex> v;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Refused refused[] = {
      {"two vertices", {V(0, 0, 0), V(1, 0, 0)}},
      {"closed pair", {V(0, 0, 0), V(1, 0, 0), V(0, 0, 0)}},
      {"on a line", {V(0, 0, 0), V(1, 0, 0), V(2, 0, 0)}},
      {"below the tolerance", {V(0, 0, 0), V(0.005, 0, 0), V(0, 0.005, 0)}},
      {"not a number", {V(0, 0, 0), V(1, nan, 0), V(0, 1, 0)}},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(p.SetPolygon(static_cast<int>(r.v.size()), r.v.data(), 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(p.count(), 0);
  }
  EXPECT_EQ(p.SetPolygon(0, tri, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(p.SetPolygon(3, nullptr, 0, 0, 0, 0, 0), 0);

  // Polylines: their length as size, no fill.
  const BspVertex run[] = {V(0, 0, 0, 1), V(3, 0, 0), V(3, 4, 0)};
  ASSERT_EQ(p.SetPolyline(3, run, 2, 9), 1);
  EXPECT_FALSE(p.closed());
  EXPECT_DOUBLE_EQ(p.size(), 7);
  EXPECT_EQ(p.fill_colour(), 0xFFFFFFu);
  EXPECT_EQ(p.SetPolyline(1, run, 2, 9), 0);
  const BspVertex dot[] = {V(1, 1, 1), V(1, 1, 1.00001)};
  EXPECT_EQ(p.SetPolyline(2, dot, 2, 9), 0);
}

// A single segment's plane comes from a helper point: level segments get
// an upright plane through them, climbing ones a plane containing z; a
// level segment along x gets no normal at all.
TEST(BspPolygon, SingleSegmentPlanes) {
  struct Case {
    BspVertex a, b;
    double n[3];
  };
  const Case cases[] = {
      {V(0, 0, 0), V(1, 0, 0), {0, 0, 0}},
      {V(0, 0, 0), V(0, 2, 0), {0, 0, -1}},  // (1,0,0) x (0,-2,0) = (0,0,-2)
      {V(0, 0, 0), V(1, 0, 1), {0, -1, 0}},  // (0,0,1) x (-1,0,-1) = (0,-1,0)
  };
  for (const Case& c : cases) {
    CBspPolygon p;
    const BspVertex v[] = {c.a, c.b};
    ASSERT_EQ(p.SetPolyline(2, v, 0, 0), 1);
    EXPECT_NEAR(p.normal()[0], c.n[0], 1e-12);
    EXPECT_NEAR(p.normal()[1], c.n[1], 1e-12);
    EXPECT_NEAR(p.normal()[2], c.n[2], 1e-12);
  }
  // As a splitter, the normal-less segment puts everything in front.
  CBspPolygon along_x;
  const BspVertex v[] = {V(0, 0, 0), V(1, 0, 0)};
  ASSERT_EQ(along_x.SetPolyline(2, v, 0, 0), 1);
  CBspPolygonList list;
  list.Add(std::make_unique<CBspPolygon>(along_x));
  list.Add(Level(-5, -5, 10, -3));
  list.Add(Level(-5, -5, 10, 3));
  BspTree tree = BuildBspTree(list);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->back, nullptr);
  ASSERT_NE(tree->front, nullptr);
}

TEST(BspPolygon, SidesAndCrossings) {
  auto floor = Level(0, 0, 10, 0);
  // Within the tolerance below the plane still counts as in front.
  EXPECT_EQ(Level(0, 0, 1, -0.00005)->IsInFrontOf(*floor), 1);
  EXPECT_EQ(Level(0, 0, 1, -0.0002)->IsInFrontOf(*floor), 0);
  EXPECT_EQ(Level(0, 0, 1, -0.0002)->IsBehind(*floor), 1);
  // In the plane: in front, not behind.
  EXPECT_EQ(Level(2, 2, 1, 0)->IsInFrontOf(*floor), 1);
  EXPECT_EQ(Level(2, 2, 1, 0)->IsBehind(*floor), 0);

  BspVertex x;
  EXPECT_EQ(floor->IntersectEdge(V(1, 1, -1), V(1, 1, 3), &x), 0);
  EXPECT_DOUBLE_EQ(x.z, 0);
  EXPECT_EQ(floor->IntersectEdge(V(0, 0, 1), V(4, 2, 1), &x), 1);  // parallel: midpoint
  EXPECT_DOUBLE_EQ(x.x, 2);
  EXPECT_DOUBLE_EQ(x.y, 1);

  // Facing: from above the floor faces the eye in perspective and the
  // direction (P - Q) up in parallel views; from below it does not.
  const double above[3] = {5, 5, 10}, below[3] = {5, 5, -10}, origin[3] = {0, 0, 0};
  EXPECT_EQ(floor->FacesPoint(1, above, origin), 1);
  EXPECT_EQ(floor->FacesPoint(1, below, origin), 0);
  const double up[3] = {0, 0, 1}, down[3] = {0, 0, -1};
  EXPECT_EQ(floor->FacesPoint(0, up, origin), 1);
  EXPECT_EQ(floor->FacesPoint(0, down, origin), 0);
  EXPECT_EQ(floor->FacesPoint(0, up, up), 1);  // no direction: counts as facing
}

// An upright wall x = 5 cuts things into pieces.
std::unique_ptr<CBspPolygon> Wall() {
  return Polygon({V(5, -20, -20, 1), V(5, -20, 20), V(5, 20, 20), V(5, 20, -20)});
}

TEST(BspPolygon, SquareCutThroughTheMiddle) {
  auto wall = Wall();  // normal -x: front is x < 5
  ASSERT_LT(wall->normal()[0], 0);
  auto square = Level(0, 0, 10, 0, 42);
  CBspPolygon front, back;
  square->Split(*wall, &front, &back);
  ASSERT_EQ(front.count(), 5);
  ASSERT_EQ(back.count(), 5);
  // The front keeps the square's first corner: its cut edge (between the
  // crossings at y = 0 and y = 10) is not drawn, its own edges are.
  EXPECT_EQ(Edges(front), (std::vector<int>{1, 2, 1, 2, 2}));
  EXPECT_DOUBLE_EQ(front.vertex(1).x, 5);
  EXPECT_DOUBLE_EQ(front.vertex(2).x, 5);
  EXPECT_DOUBLE_EQ(front.vertex(2).y, 10);
  EXPECT_TRUE(front.closed());
  // The back starts at a crossing and is closed along the cut.
  EXPECT_EQ(Edges(back), (std::vector<int>{1, 2, 2, 2, 1}));
  EXPECT_TRUE(back.closed());
  EXPECT_DOUBLE_EQ(front.size(), 50);
  EXPECT_DOUBLE_EQ(back.size(), 50);
  EXPECT_EQ(back.word1(), 42u);
  EXPECT_EQ(back.fill_colour(), square->fill_colour());
  EXPECT_EQ(back.normal()[2], 1);
}

TEST(BspPolygon, PolygonTouchingThePlaneKeepsAllItsEdges) {
  auto wall = Wall();
  // Behind the wall (x > 5) but for its first corner on the wall's plane.
  auto tri = Polygon({V(5, 0, 0, 1), V(9, 0, 0), V(9, 4, 0)});
  CBspPolygon front, back;
  tri->Split(*wall, &front, &back);
  EXPECT_EQ(front.count(), 0);
  ASSERT_GE(back.count(), 4);
  std::vector<int> want(back.count(), 2);
  want[0] = 1;
  EXPECT_EQ(Edges(back), want);
  // In a build the touching polygon ends up behind, whole.
  CBspPolygonList list;
  list.Add(Wall());
  list.Add(std::move(tri));
  BspTree tree = BuildBspTree(list);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->front, nullptr);
  ASSERT_NE(tree->back, nullptr);
  EXPECT_NEAR(tree->back->polygon->size(), 8, 1e-9);
}

TEST(BspPolygon, PolylineCrossingThreeTimes) {
  auto wall = Wall();
  CBspPolygon zigzag;
  const BspVertex v[] = {V(0, 0, 0, 1), V(10, 1, 0), V(0, 2, 0), V(10, 3, 0)};
  ASSERT_EQ(zigzag.SetPolyline(4, v, 0, 5), 1);
  CBspPolygon front, back;
  zigzag.Split(*wall, &front, &back);
  // Every crossing ends a run with a drawn edge on one side and opens the
  // next with an undrawn one on the other.
  EXPECT_EQ(Edges(front), (std::vector<int>{1, 2, 1, 2, 2}));
  EXPECT_EQ(Edges(back), (std::vector<int>{1, 2, 2, 1, 2}));
  EXPECT_FALSE(front.closed());
  EXPECT_EQ(front.fill_colour(), 0xFFFFFFu);
  for (int i = 0; i < back.count(); ++i) EXPECT_GE(back.vertex(i).x, 5 - 1e-12);
}

TEST(BspPolygonList, CombSortLargestFirst) {
  // A small table with equal sizes: the sort's own order (hand-worked:
  // gap 3 swaps the first and fourth, gap 1 moves the last 2 up once).
  const double sides[] = {1, std::sqrt(2.0), std::sqrt(2.0), std::sqrt(3.0), std::sqrt(2.0)};
  CBspPolygonList list;
  for (std::uint32_t i = 0; i < 5; ++i) list.Add(Level(0, 0, sides[i], 0, i));
  list.SortBySize();
  std::vector<std::uint32_t> order;
  for (int i = 0; i < list.size(); ++i) order.push_back(list.at(i)->word1());
  EXPECT_EQ(order, (std::vector<std::uint32_t>{3, 1, 2, 4, 0}));

  // Random sizes of many lengths (gaps through 9 to 11): descending.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> side(0.1, 10);
  for (int n : {1, 2, 13, 14, 15, 40, 257}) {
    CBspPolygonList l;
    for (int i = 0; i < n; ++i) l.Add(Level(0, 0, side(rng), 0));
    l.SortBySize();
    ASSERT_EQ(l.size(), n);
    for (int i = 1; i < n; ++i) ASSERT_GE(l.at(i - 1)->size(), l.at(i)->size()) << n;
  }
  // Taking heads hands them over in order; empty polygons are not kept.
  list.Add(std::make_unique<CBspPolygon>());
  list.Add(nullptr);
  EXPECT_EQ(list.size(), 5);
  EXPECT_EQ(list.RemoveHead()->word1(), 3u);
  EXPECT_EQ(list.GetHead()->word1(), 1u);
  EXPECT_EQ(list.size(), 4);
}

// Triangles each inside its own cell of a grid never intersect; their
// planes cut others all the same. Painted back to front from the tree,
// every sample point must show the triangle a depth test shows there.
TEST(BspTree, PaintersOrderAgreesWithADepthTest) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> in_cell(1, 9);
  CBspPolygonList list;
  std::uint32_t id = 0;
  for (int cx = 0; cx < 3; ++cx)
    for (int cy = 0; cy < 3; ++cy)
      for (int cz = 0; cz < 3; ++cz) {
        std::vector<BspVertex> v;
        for (int k = 0; k < 3; ++k) {
          // One draw a statement: the compiler chooses the order of a
          // call's arguments, and every compiler must build these triangles.
          const double x = cx * 10 + in_cell(rng);
          const double y = cy * 10 + in_cell(rng);
          const double z = cz * 10 + in_cell(rng);
          v.push_back(V(x, y, z));
        }
        auto p = std::make_unique<CBspPolygon>();
        if (p->SetPolygon(3, v.data(), 0, 0, 0, ++id, 0)) list.Add(std::move(p));
      }
  list.SortBySize();
  BspBuildContext context;
  BspTree tree = BuildBspTree(list, &context);
  ASSERT_NE(tree, nullptr);
  EXPECT_GT(context.polygon_count, 0);  // some triangles were split

  for (const std::array<double, 3>& dir :
       {std::array<double, 3>{0, 0, 1}, std::array<double, 3>{0.3, -0.4, 1},
        std::array<double, 3>{-1, 0.2, 0.1}}) {
    double d[3] = {dir[0], dir[1], dir[2]};
    const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (double& c : d) c /= len;
    // u, v across the view, d towards the viewer.
    double u[3] = {d[1], -d[0], 0};
    if (std::fabs(d[2]) > 0.9) u[0] = 1, u[1] = 0, u[2] = 0;
    const double dot = u[0] * d[0] + u[1] * d[1] + u[2] * d[2];
    for (int k = 0; k < 3; ++k) u[k] -= dot * d[k];
    const double ul = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    for (double& c : u) c /= ul;
    const double v[3] = {d[1] * u[2] - d[2] * u[1], d[2] * u[0] - d[0] * u[2],
                         d[0] * u[1] - d[1] * u[0]};
    const double origin[3] = {0, 0, 0};
    const std::vector<const CBspPolygon*> order = BackToFront(tree.get(), 0, d, origin);

    auto project = [&](const BspVertex& p, double* a, double* b) {
      *a = p.x * u[0] + p.y * u[1] + p.z * u[2];
      *b = p.x * v[0] + p.y * v[1] + p.z * v[2];
    };
    // Depth towards the viewer of the polygon's plane under a sample.
    auto depth = [&](const CBspPolygon& p, double a, double b, double* t) {
      const double* n = p.normal();
      const double nd = n[0] * d[0] + n[1] * d[1] + n[2] * d[2];
      if (std::fabs(nd) < 1e-9) return false;
      const double q[3] = {a * u[0] + b * v[0], a * u[1] + b * v[1], a * u[2] + b * v[2]};
      *t = -(p.plane_constant() + n[0] * q[0] + n[1] * q[1] + n[2] * q[2]) / nd;
      return true;
    };
    auto inside = [&](const CBspPolygon& p, double a, double b) {
      bool in = false;
      for (int i = 0; i + 1 < p.count(); ++i) {
        double a0, b0, a1, b1;
        project(p.vertex(i), &a0, &b0);
        project(p.vertex(i + 1), &a1, &b1);
        if ((b0 > b) != (b1 > b) && a < a0 + (b - b0) * (a1 - a0) / (b1 - b0)) in = !in;
      }
      return in;
    };
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    for (const CBspPolygon* p : order)
      for (int i = 0; i < p->count(); ++i) {
        double ab[2];
        project(p->vertex(i), &ab[0], &ab[1]);
        for (int k = 0; k < 2; ++k) lo[k] = std::min(lo[k], ab[k]), hi[k] = std::max(hi[k], ab[k]);
      }
    std::uniform_real_distribution<double> across_a(lo[0], hi[0]), across_b(lo[1], hi[1]);
    int covered = 0;
    for (int s = 0; s < 4000; ++s) {
      const double a = across_a(rng), b = across_b(rng);
      std::uint32_t painted = 0, nearest = 0;
      double best = -1e300;
      for (const CBspPolygon* p : order) {
        double t;
        if (!inside(*p, a, b) || !depth(*p, a, b, &t)) continue;
        painted = p->word1();
        if (t > best) best = t, nearest = p->word1();
      }
      covered += painted != 0;
      ASSERT_EQ(painted, nearest) << "sample " << a << "," << b;
    }
    EXPECT_GT(covered, 100);
  }
}

// Stacked parallel faces make a tree one level per face; it is built,
// walked and freed without running out of stack.
TEST(BspTree, DeepTreeOfStackedFaces) {
  constexpr int kFaces = 2000;
  CBspPolygonList list;
  for (int i = 0; i < kFaces; ++i) list.Add(Level(0, 0, 1, i, i + 1));
  BspTree tree = BuildBspTree(list);
  ASSERT_NE(tree, nullptr);
  int depth = 0;
  for (const BspTreeNode* n = tree.get(); n; n = n->front) ++depth;
  EXPECT_EQ(depth, kFaces);
  const double up[3] = {0, 0, 1}, origin[3] = {0, 0, 0};
  const auto order = BackToFront(tree.get(), 0, up, origin);
  ASSERT_EQ(order.size(), static_cast<std::size_t>(kFaces));
  EXPECT_EQ(order.front()->word1(), 1u);
  EXPECT_EQ(order.back()->word1(), static_cast<std::uint32_t>(kFaces));
  // Seen from below with back faces hidden nothing shows.
  const double down[3] = {0, 0, -1};
  EXPECT_TRUE(BackToFront(tree.get(), 0, down, origin, true).empty());
}

class CancellingProgress : public BspBuildProgress {
 public:
  explicit CancellingProgress(int after) : after_(after) {}
  void SetRange(int maximum) override { range = maximum; }
  void StepIt() override { ++steps; }
  bool PumpOne() override { return ++pumps >= after_; }
  int range = -1, steps = 0, pumps = 0;

 private:
  int after_;
};

TEST(BspTree, CancelDuringTheBuildKeepsNothing) {
  auto fill = [](CBspPolygonList& list) {
    list.Add(Wall());
    for (int i = 0; i < 20; ++i) list.Add(Level(0, i, 10, i));  // all cut by the wall
  };
  {
    CBspPolygonList list;
    fill(list);
    CancellingProgress progress(5);
    BspBuildContext context{&progress};
    EXPECT_EQ(BuildBspTree(list, &context), nullptr);
    EXPECT_TRUE(context.cancel);
    EXPECT_EQ(progress.pumps, 5);
    EXPECT_TRUE(list.empty());
  }
  // Uncancelled, every node steps the bar once and every split that keeps
  // both pieces raises the range.
  CBspPolygonList list;
  fill(list);
  CancellingProgress progress(1 << 30);
  BspBuildContext context{&progress};
  BspTree tree = BuildBspTree(list, &context);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(context.polygon_count, 20);
  EXPECT_EQ(progress.range, 20);
  EXPECT_EQ(progress.steps, 41);
  EXPECT_EQ(BuildBspTree(list), nullptr);  // an empty list
}

TEST(BspVertexTest, SwapExchangesEveryField) {
  BspVertex a{1, 5, 7, 1, 2, 3}, b{2, 6, 8, 4, 5, 6};
  SwapBspVertex(&a, &b);
  EXPECT_EQ(a.edge, 2);
  EXPECT_EQ(a.reserved, 6);
  EXPECT_EQ(a.word, 8u);
  EXPECT_EQ(a.z, 6);
  EXPECT_EQ(b.edge, 1);
  EXPECT_EQ(b.x, 1);
}

}  // namespace
}  // namespace display3d
