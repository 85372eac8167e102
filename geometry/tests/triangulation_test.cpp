#include "geometry/triangulation.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <set>

#include "geometry/intersections.h"
#include "geometry/polygon_normals.h"
#include "geometry/tests/polygon_builders.h"

namespace geometry {
namespace {

using testing::P3;
namespace l3 = fields::line3d;

struct Tri {
  P3 p[3];
  std::uint8_t flags[3];
};

std::vector<Tri> Triangles(const RecordBuffer& out) {
  std::vector<Tri> tris;
  EXPECT_EQ(out.count() % 4, 0);
  for (int i = 0; i + 3 < out.count(); i += 4) {
    EXPECT_EQ(out[i].type(), OBJ_3DPOLY);
    EXPECT_EQ(out[i].nrec(), 4);
    EXPECT_EQ(out[i].bytes[17], 1);
    Tri t;
    for (int k = 0; k < 3; ++k) {
      const PrimitiveRecord* m = out.data() + i + 1 + k;
      EXPECT_EQ(m->type(), OBJ_3DLINE);
      t.p[k] = {Get(m, l3::x1), Get(m, l3::y1), Get(m, l3::z1)};
      t.flags[k] = m->flag();
      const PrimitiveRecord* next = out.data() + i + 1 + (k + 1) % 3;
      EXPECT_EQ(Get(m, l3::x2), Get(next, l3::x1));  // members chain
      EXPECT_EQ(Get(m, l3::z2), Get(next, l3::z1));
    }
    tris.push_back(t);
  }
  return tris;
}

// Normal of a triangle (twice its area).
void TriNormal(const Tri& t, double n[3]) {
  const double ax = t.p[1].x - t.p[0].x, ay = t.p[1].y - t.p[0].y, az = t.p[1].z - t.p[0].z;
  const double bx = t.p[2].x - t.p[0].x, by = t.p[2].y - t.p[0].y, bz = t.p[2].z - t.p[0].z;
  n[0] = ay * bz - az * by;
  n[1] = az * bx - ax * bz;
  n[2] = ax * by - ay * bx;
}

// Sum of the triangles' areas, each checked to turn with `normal`.
double CoveredArea(const std::vector<Tri>& tris, const double normal[3]) {
  double sum = 0;
  for (const Tri& t : tris) {
    double n[3];
    TriNormal(t, n);
    EXPECT_GT(n[0] * normal[0] + n[1] * normal[1] + n[2] * normal[2], 0);
    sum += std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) / 2;
  }
  return sum;
}

TEST(Triangulate, ConvexQuadrilateralSplitsAlongTheFirstDiagonal) {
  auto quad = testing::Polygon3D({{0, 0, 0}, {4, 0, 0}, {5, 3, 0}, {1, 3, 0}});
  quad[0].set_color(7);
  quad[0].set_group(12);
  quad[0].bytes[18] = 9;
  auto out = TriangulatePolygon(quad.data(), quad.size(), 2, 1);
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(out->count(), 8);
  auto tris = Triangles(*out);
  ASSERT_EQ(tris.size(), 2u);
  int masked = 0;
  for (const Tri& t : tris) {
    for (int k = 0; k < 3; ++k) {
      const P3& a = t.p[k];
      const P3& b = t.p[(k + 1) % 3];
      const bool on_diagonal = (a.x == 0 && b.x == 5) || (a.x == 5 && b.x == 0);
      EXPECT_EQ(t.flags[k], on_diagonal ? 2 : 0);
      masked += on_diagonal;
    }
  }
  EXPECT_EQ(masked, 2);
  const double up[3] = {0, 0, 1};
  EXPECT_NEAR(CoveredArea(tris, up), 12, 1e-12);
  EXPECT_EQ((*out)[0].color(), 7);
  EXPECT_EQ((*out)[0].bytes[18], 9);
  EXPECT_EQ((*out)[1].group(), 12);
  EXPECT_EQ((*out)[1].color(), 7);
}

TEST(Triangulate, TriangleHasNoDiagonal) {
  auto tri = testing::Polygon3D({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  auto off = TriangulatePolygon(tri.data(), tri.size(), 1, 0);
  ASSERT_TRUE(off.has_value());
  EXPECT_EQ(off->count(), 0);
  EXPECT_FALSE(TriangulatePolygon(tri.data(), tri.size(), 1, 1).has_value());
}

TEST(Triangulate, DegenerateInputGivesNull) {
  auto two = testing::Polygon3D({{0, 0, 0}, {1, 0, 0}});
  EXPECT_FALSE(TriangulatePolygon(two.data(), two.size(), 0, 0).has_value());
  auto flat = testing::Polygon3D({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  EXPECT_FALSE(TriangulatePolygon(flat.data(), flat.size(), 0, 0).has_value());
  PrimitiveRecord line = testing::Line2(0, 0, 1, 1);
  EXPECT_FALSE(TriangulatePolygon(&line, 1, 0, 0).has_value());
  // A record count beyond the run: only what is there is read.
  auto quad = testing::Polygon3D({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  quad[0].set_nrec(60000);
  EXPECT_FALSE(TriangulatePolygon(quad.data(), 3, 0, 0).has_value());
  // A vertex that is no number, or lies beyond what the plane's frame can
  // hold (as a damaged file may give): no triangles, and no grid made of it.
  const double inf = std::numeric_limits<double>::infinity();
  for (const P3& bad : std::vector<P3>{{std::nan(""), 0, 0}, {0, inf, 0}, {0, 1, -inf},
                                       {1.7e308, 1, 0}, {-1.7e308, 1.7e308, 0}}) {
    auto face = testing::Polygon3D({{0, 0, 0}, {1, 0, 0}, bad, {0, 1, 0}});
    for (int check : {0, 1})
      EXPECT_FALSE(TriangulatePolygon(face.data(), face.size(), 0, check).has_value())
          << bad.x << " " << bad.y << " " << bad.z;
  }
  // Self-crossing loops: the search cannot complete, and with the area
  // check off the part it found is not handed out either.
  for (const std::vector<P3>& loop : std::vector<std::vector<P3>>{
           {{0, 0, 0}, {4, 4, 0}, {4, 0, 0}, {0, 1, 0}},
           {{0, 0, 0}, {6, 0, 0}, {6, 3, 0}, {2, -2, 0}, {1, 3, 0}},
           {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {3, 5, 0}, {3, -4, 0}, {7, -4, 0}, {7, 8, 0},
            {0, 8, 0}}}) {
    auto crossing = testing::Polygon3D(loop);
    for (int check : {0, 1}) {
      auto out = TriangulatePolygon(crossing.data(), crossing.size(), 1, check);
      if (out) {
        EXPECT_EQ(out->count(), 4 * (static_cast<int>(loop.size()) - 2)) << check;
      }
    }
  }
}

struct ShapeCase {
  const char* name;
  std::vector<std::vector<P3>> loops;
  double area;
};

std::vector<P3> Ring(double x0, double y0, double x1, double y1, bool clockwise) {
  std::vector<P3> v = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
  if (clockwise) std::swap(v[1], v[3]);
  return v;
}

TEST(Triangulate, ShapesCoverTheirArea) {
  // A comb: a base 81 x 1 with 40 teeth of width 1 and height 5, counter-clockwise.
  const std::vector<P3> comb = testing::Comb(40, 1);
  const ShapeCase cases[] = {
      {"square with square hole", {Ring(0, 0, 4, 4, false), Ring(1, 1, 3, 3, true)}, 12},
      {"hole given counter-clockwise", {Ring(0, 0, 4, 4, false), Ring(1, 1, 3, 3, false)}, 12},
      {"L shape", {{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}}}, 3},
      {"collinear run", {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}}, 2},
      {"clockwise input", {{{0, 0, 0}, {0, 2, 0}, {3, 2, 0}, {3, 0, 0}}}, 6},
      {"two holes",
       {Ring(0, 0, 10, 4, false), Ring(1, 1, 3, 3, true), Ring(6, 1, 9, 3, true)},
       40 - 4 - 6},
      {"comb of 40 teeth", {comb}, 81 + 40 * 5},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto face = c.loops.size() == 1 ? testing::Polygon3D(c.loops[0]) : testing::Face(c.loops);
    double normal[3];
    CalcPolylineNormal(face.data(), face.size(), &normal[0], &normal[1], &normal[2]);
    auto out = TriangulatePolygon(face.data(), face.size(), 1, 1);
    ASSERT_TRUE(out.has_value());
    auto tris = Triangles(*out);
    EXPECT_NEAR(CoveredArea(tris, normal), c.area, c.area * 1e-9);
    // No triangle passes through another vertex of the input.
    for (const Tri& t : tris)
      for (const auto& loop : c.loops)
        for (const P3& v : loop) {
          bool corner = false;
          for (const P3& p : t.p) corner |= p.x == v.x && p.y == v.y;
          if (corner) continue;
          double n[3];
          TriNormal(t, n);
          // Strictly inside the triangle: all three edge tests positive in the
          // triangle's own turning sense.
          int positive = 0;
          for (int k = 0; k < 3; ++k) {
            const P3& a = t.p[k];
            const P3& b = t.p[(k + 1) % 3];
            const double cr = (b.x - a.x) * (v.y - a.y) - (b.y - a.y) * (v.x - a.x);
            positive += (n[2] > 0 ? cr : -cr) > 1e-12;
          }
          EXPECT_LT(positive, 3) << v.x << "," << v.y;
        }
  }
}

TEST(Triangulate, TiltedPlaneKeepsWorldCoordinates) {
  // The L shape turned into the plane z = x (normal (-1, 0, 1)).
  std::vector<P3> v = {{0, 0, 0}, {2, 0, 2}, {2, 1, 2}, {1, 1, 1}, {1, 2, 1}, {0, 2, 0}};
  auto poly = testing::Polygon3D(v);
  auto out = TriangulatePolygon(poly.data(), poly.size(), 0, 1);
  ASSERT_TRUE(out.has_value());
  auto tris = Triangles(*out);
  const double normal[3] = {-1, 0, 1};
  EXPECT_NEAR(CoveredArea(tris, normal), 3 * std::sqrt(2.0), 1e-12);
  for (const Tri& t : tris)
    for (const P3& p : t.p) {
      bool found = false;
      for (const P3& q : v) found |= p.x == q.x && p.y == q.y && p.z == q.z;
      EXPECT_TRUE(found);
    }
}

TEST(Triangulate, LargePolygonIsComplete) {
  // 400 vertices on a star: far beyond what a fixed edge table would hold.
  std::vector<P3> star;
  for (int i = 0; i < 400; ++i) {
    const double a = i * 2 * M_PI / 400, r = i % 2 ? 10 : 6;
    star.push_back({r * std::cos(a), r * std::sin(a), 0});
  }
  auto poly = testing::Polygon3D(star);
  double normal[3];
  CalcPolylineNormal(poly.data(), poly.size(), &normal[0], &normal[1], &normal[2]);
  for (int check : {0, 1}) {
    auto out = TriangulatePolygon(poly.data(), poly.size(), 1, check);
    ASSERT_TRUE(out.has_value());
    auto tris = Triangles(*out);
    EXPECT_EQ(tris.size(), 398u);
    const double area = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] +
                                  normal[2] * normal[2]) / 2;
    EXPECT_NEAR(CoveredArea(tris, normal), area, area * 1e-9);
  }
}

TEST(Triangulate, SameInputSameTriangles) {
  auto face = testing::Face({Ring(0, 0, 4, 4, false), Ring(1, 1, 3, 3, true)});
  auto a = TriangulatePolygon(face.data(), face.size(), 1, 1);
  auto b = TriangulatePolygon(face.data(), face.size(), 1, 1);
  ASSERT_TRUE(a && b);
  ASSERT_EQ(a->count(), b->count());
  EXPECT_EQ(std::memcmp(a->data(), b->data(), a->count() * 64), 0);
  EXPECT_EQ(a->count(), 8 * 4);
}

}  // namespace
}  // namespace geometry

namespace geometry {
namespace {

// The diagonal search as first specified: every pair in vertex order against
// every edge, the midpoint by the sum of angles over every loop, and every
// vertex for lying on the pair. Counter-clockwise outer loops at z = 0 with
// small whole coordinates, so that the plane frame changes no value.
std::set<std::array<double, 4>> ReferenceDiagonals(const std::vector<std::vector<P3>>& loops) {
  std::vector<P3> v;
  std::vector<int> loop_of, start, size;
  for (std::size_t k = 0; k < loops.size(); ++k) {
    start.push_back(static_cast<int>(v.size()));
    size.push_back(static_cast<int>(loops[k].size()));
    for (const P3& p : loops[k]) v.push_back(p), loop_of.push_back(static_cast<int>(k));
  }
  const int n = static_cast<int>(v.size());
  auto next = [&](int i) {
    const int l = loop_of[i];
    return i + 1 < start[l] + size[l] ? i + 1 : start[l];
  };
  std::vector<std::pair<int, int>> edges;
  for (int i = 0; i < n; ++i) edges.push_back({i, next(i)});
  auto inside = [&](double x, double y) {
    for (std::size_t k = 0; k < loops.size(); ++k) {
      double sum = 0;
      for (int i = start[k]; i < start[k] + size[k]; ++i) {
        const double ux = v[i].x - x, uy = v[i].y - y, wx = v[next(i)].x - x,
                     wy = v[next(i)].y - y;
        const double c = ux * wy - uy * wx, d = ux * wx + uy * wy;
        if (c == 0 && d == 0) continue;
        sum += std::atan2(c, d);
      }
      const bool in = std::fabs(sum) > M_PI;
      if (k == 0 ? !in : in) return false;
    }
    return true;
  };
  std::set<std::array<double, 4>> diagonals;
  for (int i = 0; i < n; ++i) {
    const int l = loop_of[i];
    const bool last = i == start[l] + size[l] - 1;
    for (int j = last ? i + 1 : i + 2; j < n; ++j) {
      if (i == start[l] && j == start[l] + size[l] - 1) continue;
      bool refused = false;
      for (auto [a, b] : edges) {
        if (a == i || a == j || b == i || b == j) continue;
        double x, y;
        if (IntersectLineLine(v[i].x, v[i].y, v[j].x, v[j].y, v[a].x, v[a].y, v[b].x, v[b].y, &x,
                              &y) == 1)
          refused = true;
      }
      if (!inside((v[i].x + v[j].x) / 2, (v[i].y + v[j].y) / 2)) refused = true;
      const double dx = v[j].x - v[i].x, dy = v[j].y - v[i].y;
      for (int k = 0; k < n; ++k) {
        const double wx = v[k].x - v[i].x, wy = v[k].y - v[i].y;
        const double t = (wx * dx + wy * dy) / (dx * dx + dy * dy);
        if (std::fabs(t) >= 1e-6 && std::fabs(1 - t) >= 1e-6 && t > 0 && t < 1 &&
            std::hypot(t * dx - wx, t * dy - wy) < 1e-6)
          refused = true;
      }
      if (refused) continue;
      edges.push_back({i, j});
      std::array<double, 4> d = {v[i].x, v[i].y, v[j].x, v[j].y};
      if (std::make_pair(d[2], d[3]) < std::make_pair(d[0], d[1]))
        d = {d[2], d[3], d[0], d[1]};
      diagonals.insert(d);
    }
  }
  return diagonals;
}

// The diagonals of a triangulation: its members that carry the mask.
std::set<std::array<double, 4>> MaskedMembers(const RecordBuffer& out) {
  std::set<std::array<double, 4>> diagonals;
  for (int i = 0; i < out.count(); ++i) {
    const PrimitiveRecord* m = out.data() + i;
    if (m->type() != OBJ_3DLINE || !(m->flag() & 1)) continue;
    std::array<double, 4> d = {Get(m, l3::x1), Get(m, l3::y1), Get(m, l3::x2), Get(m, l3::y2)};
    if (std::make_pair(d[2], d[3]) < std::make_pair(d[0], d[1])) d = {d[2], d[3], d[0], d[1]};
    diagonals.insert(d);
  }
  return diagonals;
}

TEST(Triangulate, ChoosesTheSameDiagonalsAsTheExhaustiveSearch) {
  std::mt19937 random(11);
  std::vector<std::vector<std::vector<P3>>> shapes;
  for (int round = 0; round < 30; ++round) {
    // Star-shaped polygons on a grid of whole numbers: collinear runs and
    // vertices on other pairs are frequent.
    const int n = 5 + round % 40;
    std::vector<P3> star;
    for (int k = 0; k < n; ++k) {
      const double a = 2 * M_PI * k / n;
      const double r = 4 + static_cast<int>(random() % 12);
      const P3 p = {std::round(r * std::cos(a)), std::round(r * std::sin(a)), 0};
      if (!star.empty() && p.x == star.back().x && p.y == star.back().y) continue;
      star.push_back(p);
    }
    shapes.push_back({star});
  }
  // Histograms of whole heights: straight corners wherever two neighbouring
  // bars have the same height, and many vertices in line.
  for (int round = 0; round < 20; ++round) {
    const int bars = 3 + round;
    std::vector<P3> histogram = {{0, 0, 0}, {static_cast<double>(bars), 0, 0}};
    for (int k = bars - 1; k >= 0; --k) {
      const double h = 1 + static_cast<int>(random() % 4);
      for (const P3& p : {P3{k + 1.0, h, 0}, P3{static_cast<double>(k), h, 0}})
        if (p.x != histogram.back().x || p.y != histogram.back().y) histogram.push_back(p);
    }
    shapes.push_back({histogram});
  }
  // Combs, with and without holes in their base.
  for (int teeth : {3, 8, 15}) {
    const std::vector<P3> comb = testing::Comb(teeth, 3);
    shapes.push_back({comb});
    std::vector<std::vector<P3>> holed = {comb};
    for (int h = 0; h < teeth / 2; ++h)
      holed.push_back({{4.0 * h + 1, 1, 0}, {4.0 * h + 1, 2, 0}, {4.0 * h + 2, 2, 0},
                       {4.0 * h + 2, 1, 0}});
    shapes.push_back(holed);
  }
  // Larger shapes whose diagonals form fans: a first vertex that sees most
  // of a near-circle, and many teeth whose vertices all reach the same
  // corners of the holes in the base.
  {
    std::vector<P3> circle;
    for (int k = 0; k < 120; ++k) {
      const double a = 2 * M_PI * k / 120;
      const P3 p = {std::round(60 * std::cos(a)), std::round(60 * std::sin(a)), 0};
      if (!circle.empty() && p.x == circle.back().x && p.y == circle.back().y) continue;
      circle.push_back(p);
    }
    shapes.push_back({circle});
    const int teeth = 40;
    const std::vector<P3> comb = testing::Comb(teeth, 3);
    std::vector<std::vector<P3>> holed = {comb};
    for (int h = 0; h < 5; ++h)
      holed.push_back({{16.0 * h + 3, 1, 0}, {16.0 * h + 3, 2, 0}, {16.0 * h + 4, 2, 0},
                       {16.0 * h + 4, 1, 0}});
    shapes.push_back(holed);
  }
  // A star of a few hundred vertices with rough whole-number radii, convex
  // and reflex corners mixed: the search passes over runs of vertices that
  // lie outside a corner, and must pass over no pair the corner test lets
  // through. (Runs of 256 are passed over in the benchmark combs below.)
  {
    std::vector<P3> star;
    for (int k = 0; k < 280; ++k) {
      const double a = 2 * M_PI * k / 280;
      const double r = 150 + static_cast<int>(random() % 100);
      const P3 p = {std::round(r * std::cos(a)), std::round(r * std::sin(a)), 0};
      if (!star.empty() && p.x == star.back().x && p.y == star.back().y) continue;
      star.push_back(p);
    }
    shapes.push_back({star});
  }
  int compared = 0;
  for (const auto& loops : shapes) {
    auto face = loops.size() == 1 ? testing::Polygon3D(loops[0]) : testing::Face(loops);
    double normal[3];
    CalcPolylineNormal(face.data(), face.size(), &normal[0], &normal[1], &normal[2]);
    if (normal[2] <= 0) continue;
    auto out = TriangulatePolygon(face.data(), face.size(), 1, 0);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(MaskedMembers(*out), ReferenceDiagonals(loops)) << "shape " << compared;
    ++compared;
  }
  EXPECT_GE(compared, 50);
}

// Combs whose bases and tips are not quite straight: vertices off the line
// by about the on-segment tolerance, walls leaning a little, so that a wall
// or a vertex on the way hides (or only just fails to hide) the runs beyond
// it. The search passes over hidden runs; it must pass over no pair that
// can be a diagonal.
TEST(Triangulate, HiddenRunsHideNoDiagonal) {
  std::mt19937 random(5);
  int compared = 0;
  for (double jitter : {1e-7, 4e-7, 1.1e-6, 3e-3}) {
    for (bool holes : {false, true}) {
      std::vector<P3> comb = testing::Comb(40, 3);
      for (std::size_t k = 3; k + 1 < comb.size(); ++k) {
        comb[k].y += jitter * (static_cast<int>(random() % 5) - 2);
        comb[k].x += jitter * (static_cast<int>(random() % 3) - 1);
      }
      std::vector<std::vector<P3>> loops = {comb};
      if (holes) {
        for (int h = 0; h < 6; ++h)
          loops.push_back({{12.0 * h + 5, 1, 0}, {12.0 * h + 5, 2, 0}, {12.0 * h + 6, 2, 0},
                           {12.0 * h + 6, 1, 0}});
      }
      auto face = holes ? testing::Face(loops) : testing::Polygon3D(comb);
      auto out = TriangulatePolygon(face.data(), static_cast<int>(face.size()), 1, 0);
      if (!out) {
        continue;
      }
      EXPECT_EQ(MaskedMembers(*out), ReferenceDiagonals(loops)) << jitter << " " << holes;
      ++compared;
    }
  }
  EXPECT_GE(compared, 6);
}

}  // namespace
}  // namespace geometry

namespace geometry {
namespace {

// The comb of the triangulation benchmark: `vertices` (a multiple of 4)
// vertices, a base 3 high with teeth 1 wide and 5 high, counter-clockwise;
// with holes, 20 clockwise squares in the base.
std::vector<std::vector<P3>> BenchmarkComb(int vertices, bool holes) {
  const int teeth = (vertices - 4) / 4;
  const double width = 2.0 * teeth + 1;
  std::vector<std::vector<P3>> loops = {testing::Comb(teeth, 3)};
  if (holes) {
    for (int h = 0; h < 20; ++h) {
      const double x0 = width * (h + 0.25) / 20, size = std::min(1.0, width / 50);
      loops.push_back({{x0, 1, 0}, {x0, 1 + size, 0}, {x0 + size, 1 + size, 0}, {x0 + size, 1, 0}});
    }
  }
  return loops;
}

std::uint64_t Fnv1a(const void* data, std::size_t size) {
  std::uint64_t hash = 14695981039346656037ull;
  for (std::size_t k = 0; k < size; ++k) {
    hash ^= static_cast<const unsigned char*>(data)[k];
    hash *= 1099511628211ull;
  }
  return hash;
}

// The search may get faster, but it must keep choosing the same triangles
// in the same order: the output records of the benchmark's combs are fixed
// here by their count and a hash of their bytes, taken from the plain
// greedy search over every pair (coordinates are copied, never computed,
// so the bytes do not depend on the compiler).
TEST(Triangulate, BenchmarkCombsKeepTheirTriangles) {
  struct Case {
    int vertices;
    bool holes;
    int records;
    std::uint64_t hash;
  };
  const Case cases[] = {
      {100, false, 392, 11569373312420759893ull},
      {100, true, 872, 13422797465778611593ull},
      {1000, false, 3992, 14076631164655660697ull},
      {1000, true, 4472, 16629095150477493765ull},
  };
  for (const Case& c : cases) {
    const auto loops = BenchmarkComb(c.vertices, c.holes);
    const auto face = c.holes ? testing::Face(loops) : testing::Polygon3D(loops[0]);
    for (int check : {0, 1}) {
      auto out = TriangulatePolygon(face.data(), static_cast<int>(face.size()), 1, check);
      ASSERT_TRUE(out.has_value()) << c.vertices << (c.holes ? " with holes" : "");
      EXPECT_EQ(out->count(), c.records) << c.vertices << (c.holes ? " with holes" : "");
      EXPECT_EQ(Fnv1a(out->data(), static_cast<std::size_t>(out->count()) * 64), c.hash)
          << c.vertices << (c.holes ? " with holes" : "") << " check " << check;
    }
  }
}

// Shapes beyond the benchmark's combs, each fixed by the count and a hash of
// the records it gives with the area check off and on (-1: no result): the
// shapes the tests above check for their area and their diagonals, plain
// and jittered combs up to 10,000 vertices, fans, folded and doubled
// vertices, loops that cross themselves, tilted planes, and coordinates too
// large for the hiding tests. A faster search must give the same bytes.
std::vector<P3> Turned(std::vector<P3> loop, double tilt) {
  // Into the plane through the x axis tilted by `tilt` radians about it.
  for (P3& p : loop) p = {p.x, p.y * std::cos(tilt), p.y * std::sin(tilt)};
  return loop;
}

std::vector<P3> Star(int n, double r0, int spread, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<P3> star;
  for (int k = 0; k < n; ++k) {
    const double a = 2 * M_PI * k / n;
    const double r = r0 + static_cast<int>(random() % spread);
    const P3 p = {std::round(r * std::cos(a)), std::round(r * std::sin(a)), 0};
    if (!star.empty() && p.x == star.back().x && p.y == star.back().y) continue;
    star.push_back(p);
  }
  return star;
}

std::vector<P3> JitteredComb(int teeth, double jitter, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<P3> comb = testing::Comb(teeth, 3);
  for (std::size_t k = 3; k + 1 < comb.size(); ++k) {
    comb[k].y += jitter * (static_cast<int>(random() % 5) - 2);
    comb[k].x += jitter * (static_cast<int>(random() % 3) - 1);
  }
  return comb;
}

std::vector<std::vector<P3>> WithBaseHoles(std::vector<P3> outer, int holes, double pitch) {
  std::vector<std::vector<P3>> loops = {std::move(outer)};
  for (int h = 0; h < holes; ++h)
    loops.push_back({{pitch * h + 5, 1, 0}, {pitch * h + 5, 2, 0}, {pitch * h + 6, 2, 0},
                     {pitch * h + 6, 1, 0}});
  return loops;
}

TEST(Triangulate, ShapeTableKeepsItsTriangles) {
  struct Case {
    const char* name;
    std::vector<std::vector<P3>> loops;
  };
  std::vector<P3> histogram = {{0, 0, 0}, {30, 0, 0}};
  {
    std::mt19937 random(3);
    for (int k = 29; k >= 0; --k) {
      const double h = 1 + static_cast<int>(random() % 4);
      for (const P3& p : {P3{k + 1.0, h, 0}, P3{static_cast<double>(k), h, 0}})
        if (p.x != histogram.back().x || p.y != histogram.back().y) histogram.push_back(p);
    }
  }
  std::vector<P3> circle, alternating, huge_square;
  for (int k = 0; k < 120; ++k) {
    const double a = 2 * M_PI * k / 120;
    const P3 p = {std::round(60 * std::cos(a)), std::round(60 * std::sin(a)), 0};
    if (!circle.empty() && p.x == circle.back().x && p.y == circle.back().y) continue;
    circle.push_back(p);
  }
  for (int i = 0; i < 400; ++i) {
    const double a = i * 2 * M_PI / 400, r = i % 2 ? 10 : 6;
    alternating.push_back({r * std::cos(a), r * std::sin(a), 0});
  }
  for (const P3& p : Ring(0, 0, 1, 1, false)) huge_square.push_back({p.x * 1e101, p.y * 1e101, 0});
  huge_square.insert(huge_square.begin() + 1, P3{0.5e101, 0.25e101, 0});
  const std::vector<P3> comb = testing::Comb(40, 3);
  std::vector<Case> cases = {
      {"square with square hole", {Ring(0, 0, 4, 4, false), Ring(1, 1, 3, 3, true)}},
      {"hole given counter-clockwise", {Ring(0, 0, 4, 4, false), Ring(1, 1, 3, 3, false)}},
      {"two holes", {Ring(0, 0, 10, 4, false), Ring(1, 1, 3, 3, true), Ring(6, 1, 9, 3, true)}},
      {"hole touching the outer corner",
       {Ring(0, 0, 4, 4, false), {{0, 0, 0}, {1, 2, 0}, {2, 1, 0}}}},
      {"L shape", {{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}}}},
      {"collinear run", {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}}},
      {"collinear runs on every side",
       {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {3, 2, 0}, {2, 2, 0},
         {1, 2, 0}, {0, 2, 0}, {0, 1, 0}}}},
      {"doubled vertex", {{{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}}},
      {"folded spike", {{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {2, 4, 0}, {2, 7, 0}, {2, 4, 0},
                         {0, 4, 0}}}},
      {"clockwise input", {{{0, 0, 0}, {0, 2, 0}, {3, 2, 0}, {3, 0, 0}}}},
      {"self-crossing bow", {{{0, 0, 0}, {4, 4, 0}, {4, 0, 0}, {0, 1, 0}}}},
      {"self-crossing loop", {{{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {3, 5, 0}, {3, -4, 0},
                               {7, -4, 0}, {7, 8, 0}, {0, 8, 0}}}},
      {"tilted L", {Turned({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}},
                           0.7)}},
      {"upright comb with holes",
       [&] {
         auto loops = WithBaseHoles(comb, 6, 12);
         for (auto& loop : loops) loop = Turned(loop, M_PI / 2);
         return loops;
       }()},
      {"comb of 40 teeth", {comb}},
      {"comb with holes", WithBaseHoles(comb, 6, 12)},
      {"comb with holes turned", [&] {
         auto loops = WithBaseHoles(comb, 6, 12);
         for (auto& loop : loops) loop = Turned(loop, 2.1);
         return loops;
       }()},
      {"histogram", {histogram}},
      {"near-circle", {circle}},
      {"alternating star", {alternating}},
      {"rough star", {Star(280, 150, 100, 11)}},
      {"small rough star", {Star(37, 4, 12, 7)}},
      {"huge coordinates", {huge_square}},
  };
  for (double jitter : {1e-7, 1.1e-6, 3e-3}) {
    cases.push_back({"jittered comb", {JitteredComb(40, jitter, 5)}});
    cases.push_back({"jittered comb with holes", WithBaseHoles(JitteredComb(40, jitter, 6), 6, 12)});
  }
  cases.push_back({"benchmark comb of 10000", BenchmarkComb(10000, false)});
  cases.push_back({"benchmark comb of 10000 with holes", BenchmarkComb(10000, true)});
  cases.push_back({"jittered comb of 300 teeth with holes",
                   WithBaseHoles(JitteredComb(300, 3e-3, 9), 10, 50)});
  // Records and hash with the area check off, then on; taken from the
  // search before it was sped up.
  const std::vector<std::array<std::int64_t, 4>> expected = {
      {32, 6648121649648079617ll, 32, 6648121649648079617},  // square with square hole
      {32, -3235937782442434635ll, 32, -3235937782442434635},  // hole given counter-clockwise
      {56, -5952027967973890295ll, 56, -5952027967973890295},  // two holes
      {-1, -1ll, -1, -1},  // hole touching the outer corner
      {16, -6943674137045063327ll, 16, -6943674137045063327},  // L shape
      {12, 2227601347453817826ll, 12, 2227601347453817826},  // collinear run
      {32, 667921714535782269ll, 32, 667921714535782269},  // collinear runs on every side
      {-1, -1ll, 8, 2150891476858881758},  // doubled vertex
      {-1, -1ll, -1, -1},  // folded spike
      {8, 7812484395347914373ll, 8, 7812484395347914373},  // clockwise input
      {-1, -1ll, -1, -1},  // self-crossing bow
      {-1, -1ll, -1, -1},  // self-crossing loop
      {16, 2650592502635167833ll, 16, 2650592502635167833},  // tilted L
      {792, -224994580498166179ll, 792, -224994580498166179},  // upright comb with holes
      {648, 4235149429353974421ll, 648, 4235149429353974421},  // comb of 40 teeth
      {792, -5032627561840696267ll, 792, -5032627561840696267},  // comb with holes
      {792, 6262320450374777921ll, 792, 6262320450374777921},  // comb with holes turned
      {208, -911311129105356871ll, 208, -911311129105356871},  // histogram
      {472, -3294144109808917183ll, 472, -3294144109808917183},  // near-circle
      {1592, 3986611768125224809ll, 1592, 3986611768125224809},  // alternating star
      {1112, 1052573570991082989ll, 1112, 1052573570991082989},  // rough star
      {136, -7769676824216002879ll, 136, -7769676824216002879},  // small rough star
      {-1, -1ll, -1, -1},  // huge coordinates
      {648, -6090440349415209735ll, 648, -6090440349415209735},  // jittered comb
      {792, 8013597291745648145ll, 792, 8013597291745648145},  // jittered comb with holes
      {648, -8620727384097127571ll, 648, -8620727384097127571},  // jittered comb
      {-1, -1ll, 664, 3690212238890451498},  // jittered comb with holes
      {648, 4005670713340270997ll, 648, 4005670713340270997},  // jittered comb
      {792, 5187169591106762941ll, 792, 5187169591106762941},  // jittered comb with holes
      {39992, -1964137116609784063ll, 39992, -1964137116609784063},  // benchmark comb of 10000
      {40472, -3279911422654641947ll, 40472, -3279911422654641947},  // benchmark comb of 10000 with holes
      {5040, 6709222267372209433ll, 5040, 6709222267372209433},  // jittered comb of 300 teeth with holes
  };
  std::size_t row = 0;
  for (const Case& c : cases) {
    auto face = c.loops.size() == 1 ? testing::Polygon3D(c.loops[0]) : testing::Face(c.loops);
    std::int64_t got[4];
    for (int check : {0, 1}) {
      auto out = TriangulatePolygon(face.data(), static_cast<int>(face.size()), 1, check);
      got[2 * check] = out ? out->count() : -1;
      got[2 * check + 1] =
          out ? static_cast<std::int64_t>(
                    Fnv1a(out->data(), static_cast<std::size_t>(out->count()) * 64))
              : -1;
    }
    if (row < expected.size()) {
      for (int k = 0; k < 4; ++k) EXPECT_EQ(got[k], expected[row][k]) << c.name << " " << k;
    }
    ++row;
  }
  EXPECT_EQ(row, expected.size());
}

}  // namespace
}  // namespace geometry
