// The engine of CUT3D on small fixtures: the side of segments, the
// correction of edge classes, faces closed along the cut line, holes, open
// polylines, and closed solids closed again by caps (checked as closed
// shells facing outwards whose volume matches an exact formula).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "command/point3d_math.h"
#include "commands/model3d/hole_drill.h"
#include "commands/model3d/plane_cut.h"
#include "commands/model3d/solid_geometry.h"
#include "commands/model3d/solid_kit.h"
#include "commands/model3d/tests/solid_checks.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"

namespace commands::model3d {
namespace {

using geometry::PrimitiveRecord;
namespace f = geometry::fields;
namespace l3 = geometry::fields::line3d;

CutPlane Plane(Point3d p0, Point3d n) {
  const double l = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  return {p0, {n.x / l, n.y / l, n.z / l}};
}

bool Same(Point3d a, Point3d b, double tol = 1e-9) {
  return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

bool SameLoop(const Loop& a, const Loop& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!Same(a[i], b[i], 1e-9)) return false;
  return true;
}

std::vector<PrimitiveRecord> LoopRecords(const Loop& points, bool closed = true) {
  // One drawing for all loops: making one per loop costs more than the
  // cuts themselves for solids of thousands of faces.
  static const document::COrvaneDoc doc;
  std::vector<double> xs, ys, zs;
  for (const Point3d& p : points) {
    xs.push_back(p.x);
    ys.push_back(p.y);
    zs.push_back(p.z);
  }
  std::vector<PrimitiveRecord> run(xs.size() + 1);
  run.resize(doc.Make3DPolyline(run.data(), static_cast<int>(xs.size()), xs.data(), ys.data(),
                                zs.data(), closed ? 1 : 0));
  return run;
}

// A closed loop of the corners (the first repeated).
Loop Closed(std::vector<Point3d> corners) {
  corners.push_back(corners.front());
  return corners;
}

std::vector<PrimitiveRecord> HoleFace(const std::vector<Loop>& loops) {
  std::vector<PrimitiveRecord> face(1, geometry::ZeroRecord());
  face[0].set_type(geometry::OBJ_3DHOLE);
  Set(face.data(), f::hole3d::nHole, static_cast<std::uint16_t>(loops.size() - 1));
  for (const Loop& l : loops) {
    const auto run = LoopRecords(l);
    face.insert(face.end(), run.begin(), run.end());
  }
  face[0].set_nrec(static_cast<std::uint16_t>(face.size()));
  return face;
}

// The primitives of a run: for each, its type and its loops' points.
struct Shape {
  int type;
  std::vector<Loop> loops;
};
std::vector<Shape> Shapes(const std::vector<PrimitiveRecord>& run) {
  std::vector<Shape> shapes;
  auto points = [&](int h, int n) {
    Loop l;
    for (int k = h + 1; k < h + n; ++k) {
      if (l.empty()) l.push_back({Get(&run[k], l3::x1), Get(&run[k], l3::y1), Get(&run[k], l3::z1)});
      l.push_back({Get(&run[k], l3::x2), Get(&run[k], l3::y2), Get(&run[k], l3::z2)});
    }
    return l;
  };
  const int total = static_cast<int>(run.size());
  for (geometry::PrimitiveSpan p : geometry::WalkPrimitives(run.data(), total)) {
    Shape s{run[p.index].type(), {}};
    if (s.type == geometry::OBJ_3DPOLY) {
      s.loops.push_back(points(p.index, p.count));
    } else if (s.type == geometry::OBJ_3DHOLE) {
      for (geometry::PrimitiveSpan m : geometry::WalkMembers(run.data(), p.index, p.index + p.count))
        s.loops.push_back(points(m.index, m.count));
    }
    shapes.push_back(s);
  }
  return shapes;
}

// Every loop of every face of a package run, for the closed-shell check.
std::vector<Loop> AllLoops(const std::vector<PrimitiveRecord>& run) {
  std::vector<Loop> loops;
  for (std::size_t i = 0; i < run.size(); ++i) {
    if (run[i].type() != geometry::OBJ_3DPOLY) continue;
    const int n = run[i].nrec();
    Loop l;
    for (int k = 1; k < n; ++k) {
      const PrimitiveRecord& e = run[i + k];
      if (k == 1) l.push_back({Get(&e, l3::x1), Get(&e, l3::y1), Get(&e, l3::z1)});
      l.push_back({Get(&e, l3::x2), Get(&e, l3::y2), Get(&e, l3::z2)});
    }
    loops.push_back(l);
  }
  return loops;
}

double Volume(const std::vector<Loop>& faces) {
  double v = 0;
  for (const Loop& f : faces)
    for (std::size_t i = 1; i + 2 < f.size(); ++i) {
      const Point3d a = f[0], b = f[i], c = f[i + 1];
      v += (a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) +
            a.z * (b.x * c.y - b.y * c.x)) / 6;
    }
  return v;
}

// A package of the faces (byte 17 3: a closed solid).
std::vector<PrimitiveRecord> SolidPackage(const std::vector<Loop>& faces) {
  std::vector<PrimitiveRecord> run(1, geometry::ZeroRecord());
  run[0].set_type(geometry::OBJ_PACKAGE);
  run[0].bytes[17] = kSolidPackage;
  for (const Loop& l : faces) {
    const auto face = LoopRecords(l);
    run.insert(run.end(), face.begin(), face.end());
  }
  run[0].set_nrec(static_cast<std::uint16_t>(run.size()));
  return run;
}

TEST(PlaneCut, ClassifySegment) {
  const CutPlane z0 = Plane({0, 0, 0}, {0, 0, 1});
  const struct {
    const char* name;
    Point3d a, b;
    int code;
    Point3d x;
  } cases[] = {
      {"below", {0, 0, -1}, {5, 0, -2}, kKept, {}},
      {"above", {0, 0, 1}, {5, 0, 2}, kRemoved, {}},
      {"enters", {0, 0, 1}, {0, 0, -3}, kEnters, {0, 0, 0}},
      {"leaves", {10, 0, -1}, {10, 20, 1}, kLeaves, {10, 10, 0}},
      // d = 0 is kept, with no tolerance.
      {"in the plane", {0, 0, 0}, {5, 0, 0}, kKept, {}},
      {"from the plane upwards", {0, 0, 0}, {0, 0, 5}, kLeaves, {0, 0, 0}},
      {"down onto the plane", {0, 0, 5}, {0, 0, 0}, kEnters, {0, 0, 0}},
      {"just above the plane", {0, 0, 1e-12}, {0, 0, -5}, kEnters, {0, 0, 0}},
      // Crossing within 0.001 of parallel: no point.
      {"straddling flat", {0, 0, -0.0004}, {100, 0, 0.0004}, kStraddles, {}},
      {"straddling at the limit", {0, 0, -0.0005}, {100, 0, 0.0005}, kStraddles, {}},
      {"crossing just steeper", {0, 0, -0.0006}, {100, 0, 0.0006}, kLeaves, {50, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Point3d x{-7, -7, -7};
    EXPECT_EQ(ClassifySegment(z0, c.a, c.b, &x), c.code);
    if (c.code == kEnters || c.code == kLeaves) {
      EXPECT_TRUE(Same(x, c.x, 1e-9));
    }
  }
}

TEST(PlaneCut, AdjustEdgeClassRows) {
  // Edge 0 is the previous edge (with its own crossing when it crosses),
  // edge 1 the one corrected. S = (0,0,0), E = (10,0,0).
  const Point3d S{0, 0, 0}, E{10, 0, 0}, mid{5, 0, 0}, nearS{0.000001, 0, 0},
      nearE{9.999999, 0, 0};
  const struct {
    const char* name;
    int c, pc;  // pc -1: no previous edge
    Point3d x;
    int want_c, want_pc;
    int exits, entries;  // crossings left in the lists
    Point3d at;          // the new crossing, when one is noted
  } rows[] = {
      {"enters after kept", kEnters, kKept, mid, kKept, kKept, 0, 0, {}},
      {"enters after enters", kEnters, kEnters, mid, kEnters, kEnters, 0, 1, {}},
      {"enters near S after leaves", kEnters, kLeaves, nearS, kKept, kKept, 0, 0, {}},
      {"enters near S first", kEnters, -1, nearS, kKept, -1, 0, 0, {}},
      {"enters near S after straddles", kEnters, kStraddles, nearS, kKept, kStraddles, 0, 0, {}},
      {"enters near E after removed", kEnters, kRemoved, nearE, kRemoved, kRemoved, 0, 0, {}},
      {"enters after removed", kEnters, kRemoved, mid, kEnters, kRemoved, 0, 1, mid},
      {"enters near S after removed", kEnters, kRemoved, nearS, kEnters, kRemoved, 0, 1, nearS},
      {"leaves after removed", kLeaves, kRemoved, mid, kRemoved, kRemoved, 0, 0, {}},
      {"leaves after leaves", kLeaves, kLeaves, mid, kLeaves, kLeaves, 1, 0, {}},
      {"leaves near S after enters", kLeaves, kEnters, nearS, kRemoved, kRemoved, 0, 0, {}},
      {"leaves near S first", kLeaves, -1, nearS, kRemoved, -1, 0, 0, {}},
      {"leaves near E after kept", kLeaves, kKept, nearE, kKept, kKept, 0, 0, {}},
      {"leaves after kept", kLeaves, kKept, mid, kLeaves, kKept, 1, 0, mid},
      {"kept after removed", kKept, kRemoved, mid, kEnters, kRemoved, 0, 1, S},
      {"kept after leaves", kKept, kLeaves, mid, kKept, kKept, 0, 0, {}},
      {"removed after kept", kRemoved, kKept, mid, kLeaves, kKept, 1, 0, S},
      {"removed after enters", kRemoved, kEnters, mid, kRemoved, kRemoved, 0, 0, {}},
      {"kept after kept", kKept, kKept, mid, kKept, kKept, 0, 0, {}},
      {"straddles after kept", kStraddles, kKept, mid, kStraddles, kKept, 0, 0, {}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    EdgeTable t;
    t.Reset(2);
    t.s[1] = S;
    t.e[1] = E;
    t.x[1] = r.x;
    t.cls[1] = r.c;
    if (r.pc >= 0) {
      t.cls[0] = r.pc;
      Crossing own;
      own.edge = 0;
      if (r.pc == kLeaves) t.exits.push_back(own);
      if (r.pc == kEnters) t.entries.push_back(own);
    }
    AdjustEdgeClass(t, 1, r.pc >= 0 ? 0 : -1, true);
    EXPECT_EQ(t.cls[1], r.want_c);
    if (r.pc >= 0) {
      EXPECT_EQ(t.cls[0], r.want_pc);
    }
    EXPECT_EQ(static_cast<int>(t.exits.size()), r.exits);
    EXPECT_EQ(static_cast<int>(t.entries.size()), r.entries);
    for (const auto* list : {&t.exits, &t.entries})
      for (const Crossing& k : *list)
        if (k.edge == 1) {
          EXPECT_TRUE(Same(k.p, r.at));
        }
  }
}

TEST(PlaneCut, ACrossingIsNotedOnlyWhenAsked) {
  EdgeTable t;
  t.Reset(2);
  t.cls[0] = kRemoved;
  t.cls[1] = kEnters;
  t.x[1] = {5, 0, 0};
  t.e[1] = {10, 0, 0};
  AdjustEdgeClass(t, 1, 0, false);
  EXPECT_EQ(t.cls[1], kEnters);
  EXPECT_TRUE(t.entries.empty());
}

TEST(PlaneCut, PartnerEntry) {
  std::vector<Crossing> entries(3);
  entries[0].key = -5;
  entries[1].key = 0;
  entries[2].key = 7;
  EXPECT_EQ(FindPartnerEntry(entries, -5), 1);  // greater wins over equal
  EXPECT_EQ(FindPartnerEntry(entries, 3), 2);
  EXPECT_EQ(FindPartnerEntry(entries, 7), 2);   // equal only when none is greater
  EXPECT_EQ(FindPartnerEntry(entries, 8), -1);  // none: the cut fails
  EXPECT_EQ(FindPartnerEntry({}, 0), -1);
}

TEST(PlaneCut, Lines) {
  const CutPlane x50 = Plane({50, 0, 0}, {1, 0, 0});
  document::COrvaneDoc doc;
  const struct {
    const char* name;
    Point3d a, b;
    bool kept;
    Point3d ka, kb;
  } cases[] = {
      {"kept", {0, 0, 0}, {40, 10, 0}, true, {0, 0, 0}, {40, 10, 0}},
      {"touching the plane", {0, 0, 0}, {50, 10, 0}, true, {0, 0, 0}, {50, 10, 0}},
      {"beyond", {60, 0, 0}, {90, 0, 0}, false, {}, {}},
      {"leaving", {0, 0, 0}, {100, 0, 10}, true, {0, 0, 0}, {50, 0, 5}},
      {"entering", {100, 0, 0}, {0, 20, 0}, true, {50, 10, 0}, {0, 20, 0}},
      // Within 0.001 of parallel across the plane: kept whole.
      {"straddling", {49.9998, 0, 0}, {50.0002, 500, 0}, true, {49.9998, 0, 0}, {50.0002, 500, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<PrimitiveRecord> line(1);
    doc.Make3DLine(line.data(), c.a.x, c.a.y, c.a.z, c.b.x, c.b.y, c.b.z);
    line.resize(1);
    std::vector<PrimitiveRecord> out;
    PlaneCutter cutter(x50);
    const int result = cutter.Cut(line.data(), 1, &out);
    if (!c.kept) {
      EXPECT_EQ(result, kCutNothing);
      EXPECT_TRUE(out.empty());
      continue;
    }
    ASSERT_EQ(result, kCutDone);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type(), geometry::OBJ_3DLINE);
    EXPECT_TRUE(Same({Get(&out[0], l3::x1), Get(&out[0], l3::y1), Get(&out[0], l3::z1)}, c.ka));
    EXPECT_TRUE(Same({Get(&out[0], l3::x2), Get(&out[0], l3::y2), Get(&out[0], l3::z2)}, c.kb));
  }
}

TEST(PlaneCut, OpenPolylineSplitsIntoPieces) {
  // A zigzag across x = 50: kept, out, back in, out again.
  const auto run = LoopRecords({{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 50, 0}, {0, 100, 0},
                                {100, 100, 0}},
                               false);
  std::vector<PrimitiveRecord> out;
  PlaneCutter cutter(Plane({50, 0, 0}, {1, 0, 0}));
  ASSERT_EQ(cutter.Cut(run.data(), static_cast<int>(run.size()), &out), kCutDone);
  const std::vector<Shape> shapes = Shapes(out);
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_TRUE(SameLoop(shapes[0].loops[0], Loop{{0, 0, 0}, {50, 0, 0}}));
  EXPECT_TRUE(SameLoop(shapes[1].loops[0], Loop{{50, 50, 0}, {0, 50, 0}, {0, 100, 0}, {50, 100, 0}}));
  for (std::size_t i = 0; i < out.size(); ++i)
    if (out[i].type() == geometry::OBJ_3DPOLY) {
      EXPECT_EQ(Get(&out[i], f::poly3d::polyflag) & 1, 0);
    }
}

TEST(PlaneCut, Faces) {
  const Loop square = Closed({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}});
  // A U opening upwards: two prongs above y = 50.
  const Loop u = Closed({{0, 0, 0}, {300, 0, 0}, {300, 200, 0}, {200, 200, 0}, {200, 100, 0},
                         {100, 100, 0}, {100, 200, 0}, {0, 200, 0}});
  const struct {
    const char* name;
    Loop face;
    CutPlane plane;
    std::vector<Loop> pieces;
  } cases[] = {
      {"square through two opposite edges",
       square,
       Plane({50, 0, 0}, {1, 0, 0}),
       {Closed({{0, 0, 0}, {50, 0, 0}, {50, 100, 0}, {0, 100, 0}})}},
      {"square, the other side",
       square,
       Plane({50, 0, 0}, {-1, 0, 0}),
       {Closed({{50, 0, 0}, {100, 0, 0}, {100, 100, 0}, {50, 100, 0}})}},
      {"square through two corners",
       square,
       Plane({0, 0, 0}, {-1, 1, 0}),
       {Closed({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}})}},
      {"square wholly kept", square, Plane({200, 0, 0}, {1, 0, 0}), {square}},
      {"square wholly removed", square, Plane({-1, 0, 0}, {1, 0, 0}), {}},
      {"square touching the plane along an edge", square, Plane({100, 0, 0}, {1, 0, 0}), {square}},
      // No normal: dropped, whatever the plane.
      {"face without area", Closed({{0, 0, 0}, {50, 0, 0}, {100, 0, 0}}), Plane({200, 0, 0}, {1, 0, 0}), {}},
      {"U crossed twice keeps both prongs",
       u,
       Plane({0, 150, 0}, {0, -1, 0}),
       {Closed({{300, 150, 0}, {300, 200, 0}, {200, 200, 0}, {200, 150, 0}}),
        Closed({{100, 150, 0}, {100, 200, 0}, {0, 200, 0}, {0, 150, 0}})}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = LoopRecords(c.face);
    std::vector<PrimitiveRecord> out;
    PlaneCutter cutter(c.plane);
    const int result = cutter.Cut(run.data(), static_cast<int>(run.size()), &out);
    if (c.pieces.empty()) {
      EXPECT_EQ(result, kCutNothing);
      continue;
    }
    ASSERT_EQ(result, kCutDone);
    const std::vector<Shape> shapes = Shapes(out);
    ASSERT_EQ(shapes.size(), c.pieces.size());
    for (std::size_t k = 0; k < shapes.size(); ++k) {
      ASSERT_EQ(shapes[k].loops.size(), 1u);
      const Loop& got = shapes[k].loops[0];
      ASSERT_EQ(got.size(), c.pieces[k].size());
      for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_TRUE(Same(got[i], c.pieces[k][i], 1e-9))
            << i << ": " << got[i].x << "," << got[i].y << "," << got[i].z;
    }
  }
}

TEST(PlaneCut, FacesWithHoles) {
  const Loop outline = Closed({{0, 0, 0}, {300, 0, 0}, {300, 300, 0}, {0, 300, 0}});
  const Loop hole = Closed({{100, 100, 0}, {100, 200, 0}, {200, 200, 0}, {200, 100, 0}});
  const auto face = HoleFace({outline, hole});
  {
    SCOPED_TRACE("the hole crossed: it opens into the outline");
    std::vector<PrimitiveRecord> out;
    PlaneCutter cutter(Plane({150, 0, 0}, {1, 0, 0}));
    ASSERT_EQ(cutter.Cut(face.data(), static_cast<int>(face.size()), &out), kCutDone);
    const std::vector<Shape> shapes = Shapes(out);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].type, geometry::OBJ_3DPOLY);
    const Loop want = Closed({{0, 0, 0}, {150, 0, 0}, {150, 100, 0}, {100, 100, 0}, {100, 200, 0},
                              {150, 200, 0}, {150, 300, 0}, {0, 300, 0}});
    ASSERT_EQ(shapes[0].loops[0].size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
      EXPECT_TRUE(Same(shapes[0].loops[0][i], want[i], 1e-9)) << i;
  }
  {
    SCOPED_TRACE("the hole wholly kept stays in its piece");
    std::vector<PrimitiveRecord> out;
    PlaneCutter cutter(Plane({250, 0, 0}, {1, 0, 0}));
    ASSERT_EQ(cutter.Cut(face.data(), static_cast<int>(face.size()), &out), kCutDone);
    const std::vector<Shape> shapes = Shapes(out);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].type, geometry::OBJ_3DHOLE);
    EXPECT_EQ(Get(out.data(), f::hole3d::nHole), 1);
    EXPECT_EQ(out[0].nrec(), out.size());
    ASSERT_EQ(shapes[0].loops.size(), 2u);
    EXPECT_TRUE(SameLoop(shapes[0].loops[1], hole));
  }
  {
    SCOPED_TRACE("the hole wholly removed");
    std::vector<PrimitiveRecord> out;
    PlaneCutter cutter(Plane({250, 0, 0}, {-1, 0, 0}));
    ASSERT_EQ(cutter.Cut(face.data(), static_cast<int>(face.size()), &out), kCutDone);
    const std::vector<Shape> shapes = Shapes(out);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].type, geometry::OBJ_3DPOLY);
    EXPECT_EQ(shapes[0].loops[0].size(), 5u);
  }
}

TEST(PlaneCut, CutSolidsAreClosedShellsOfTheRightVolume) {
  const std::vector<Loop> cube = CuboidFaces({50, 50, 50}, 50, 50, 50, {0, 0, 0}, 0);
  const struct {
    const char* name;
    CutPlane plane;
    double volume;
  } cases[] = {
      {"across its axis", Plane({0, 0, 50}, {0, 0, 1}), 500000},
      {"off the middle", Plane({30, 0, 0}, {-1, 0, 0}), 700000},
      // x + 0.5 y = 70 keeps x <= 70 - 0.5 y.
      {"general position", Plane({70, 0, 0}, {1, 0.5, 0}), 450000},
      // Through two opposite vertical edges.
      {"through edges", Plane({100, 0, 0}, {1, 1, 0}), 500000},
      // Through three corners: a corner pyramid of 100³ / 6 removed.
      {"through vertices", Plane({100, 0, 0}, {-1, -1, -1}), 1000000 - 1000000.0 / 6},
      {"x + y + z = 150", Plane({50, 50, 50}, {1, 1, 1}), 500000},
      {"tilted through the middle", Plane({50, 50, 50}, {0.3, -0.7, 1}), 500000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = SolidPackage(cube);
    std::vector<PrimitiveRecord> out;
    PlaneCutter cutter(c.plane);
    ASSERT_EQ(cutter.Cut(run.data(), static_cast<int>(run.size()), &out), kCutDone);
    ASSERT_EQ(out[0].type(), geometry::OBJ_PACKAGE);
    EXPECT_EQ(out[0].nrec(), out.size());
    const std::vector<Loop> faces = AllLoops(out);
    EXPECT_EQ(testing::SolidFault(faces), "");
    EXPECT_NEAR(Volume(faces), c.volume, 1e-6 * c.volume);
  }
}

TEST(PlaneCut, PrismCutAcrossItsSidesKeepsTheVolumeUnderThePlane) {
  // An octagonal prism of radius 100 and height 300 on z = 0, cut by a
  // tilted plane that meets only its sides: the kept volume is the base
  // area times the plane's height over the base's centroid.
  DivisionSettings division;
  division.kind = 2;
  division.sides = 8;
  const Division d = CalcPolygonDivision(division, 100);
  const std::vector<Loop> prism = PolygonalSolidFaces({0, 0, 0}, 100, 300, d, false);
  const auto run = SolidPackage(prism);
  // z = 150 + 0.3 x - 0.2 y.
  PlaneCutter cutter(Plane({0, 0, 150}, {-0.3, 0.2, 1}));
  std::vector<PrimitiveRecord> out;
  ASSERT_EQ(cutter.Cut(run.data(), static_cast<int>(run.size()), &out), kCutDone);
  const std::vector<Loop> faces = AllLoops(out);
  EXPECT_EQ(testing::SolidFault(faces), "");
  const double base_area = 0.5 * 8 * 100 * 100 * std::sin(2 * M_PI / 8);
  EXPECT_NEAR(Volume(faces), base_area * 150, 1e-6 * base_area * 150);
}

TEST(PlaneCut, ATubeCutAcrossGetsACapWithAHole) {
  // A cube drilled through by a square: cut across its axis, the cap is a
  // face with a hole whose loops close the walls of the tube.
  const auto cube = SolidPackage(CuboidFaces({50, 50, 50}, 50, 50, 50, {0, 0, 0}, 0));
  const auto outline = LoopRecords(Closed({{40, 40, 150}, {60, 40, 150}, {60, 60, 150}, {40, 60, 150}}));
  HoleDriller driller(outline.data(), static_cast<int>(outline.size()), {0, 0, -1});
  std::vector<PrimitiveRecord> tube;
  ASSERT_TRUE(driller.Drill(cube.data(), static_cast<int>(cube.size()), &tube));
  ASSERT_EQ(testing::SolidFault(AllLoops(tube)), "");
  PlaneCutter cutter(Plane({0, 0, 30}, {0, 0, 1}));
  std::vector<PrimitiveRecord> out;
  ASSERT_EQ(cutter.Cut(tube.data(), static_cast<int>(tube.size()), &out), kCutDone);
  const std::vector<Loop> loops = AllLoops(out);
  EXPECT_EQ(testing::SolidFault(loops), "");
  EXPECT_NEAR(Volume(loops), (100 * 100 - 20 * 20) * 30.0, 1e-6);
  int hole_faces = 0;
  for (const PrimitiveRecord& r : out) hole_faces += r.type() == geometry::OBJ_3DHOLE;
  EXPECT_EQ(hole_faces, 2);  // the bottom and the cap
}

// The cube of side 100 from the origin, and an upright prism of `sides`
// sides round the z axis, radius 100, 300 high.
std::vector<PrimitiveRecord> Cube() {
  return SolidPackage(CuboidFaces({50, 50, 50}, 50, 50, 50, {0, 0, 0}, 0));
}
std::vector<PrimitiveRecord> UprightPrism(int sides) {
  DivisionSettings division;
  division.kind = 2;
  division.sides = sides;
  return SolidPackage(PolygonalSolidFaces({0, 0, 0}, 100, 300, CalcPolygonDivision(division, 100), false));
}

TEST(PlaneCut, BothSidesOfRandomPlanesCloseAndMakeUpTheWhole) {
  // Planes through points inside each solid in every direction, some
  // through its vertices: each side is a closed shell facing outwards and
  // the two volumes add up to the solid's.
  const auto cube = Cube();
  const auto prism = UprightPrism(7);
  const auto outline = LoopRecords(Closed({{40, 40, 150}, {60, 40, 150}, {60, 60, 150}, {40, 60, 150}}));
  HoleDriller driller(outline.data(), static_cast<int>(outline.size()), {0, 0, -1});
  std::vector<PrimitiveRecord> tube;
  ASSERT_TRUE(driller.Drill(cube.data(), static_cast<int>(cube.size()), &tube));
  const struct {
    const char* name;
    const std::vector<PrimitiveRecord>* solid;
    Point3d low, high;  // where the planes pass
  } solids[] = {
      {"cube", &cube, {5, 5, 5}, {95, 95, 95}},
      {"prism", &prism, {-50, -50, 20}, {50, 50, 280}},
      {"tube", &tube, {5, 5, 5}, {95, 95, 95}},
  };
  std::mt19937 random(86);
  std::uniform_real_distribution<double> unit(-1, 1), at(0, 1);
  for (const auto& s : solids) {
    const double whole = Volume(AllLoops(*s.solid));
    for (int k = 0; k < 60; ++k) {
      Point3d p{s.low.x + at(random) * (s.high.x - s.low.x), s.low.y + at(random) * (s.high.y - s.low.y),
                s.low.z + at(random) * (s.high.z - s.low.z)};
      // Every fourth plane passes through a vertex of the solid.
      if (k % 4 == 0) p = {Get(&(*s.solid)[2], l3::x1), Get(&(*s.solid)[2], l3::y1), Get(&(*s.solid)[2], l3::z1)};
      Point3d n{unit(random), unit(random), unit(random)};
      if (k % 8 == 1) n = {0, 0, 1};  // across the axis
      SCOPED_TRACE(std::string(s.name) + " plane " + std::to_string(k));
      double sum = 0;
      for (double sign : {1.0, -1.0}) {
        PlaneCutter cutter(Plane(p, {sign * n.x, sign * n.y, sign * n.z}));
        std::vector<PrimitiveRecord> out;
        const int result = cutter.Cut(s.solid->data(), static_cast<int>(s.solid->size()), &out);
        ASSERT_NE(result, kCutFailed);
        if (result == kCutNothing) continue;
        const std::vector<Loop> loops = AllLoops(out);
        EXPECT_EQ(testing::SolidFault(loops), "");
        sum += Volume(loops);
      }
      EXPECT_NEAR(sum, whole, 1e-6 * whole);
    }
  }
}

TEST(PlaneCut, DegenerateLoopsAreRemovedFromTheGivenRecordOn) {
  // Zero-length edges go, a loop left with two edges goes, a face with
  // holes loses the hole that collapsed; records before `from` (faces
  // already made) stay as they are, zero-length edge and all.
  const auto with_zero_edge = LoopRecords(Closed({{0, 0, 0}, {0, 0, 0}, {10, 0, 0}, {10, 10, 0}}));
  const auto collapsing = LoopRecords(Closed({{0, 0, 0}, {5, 0, 0}, {5, 0, 0}}));
  const auto holed = HoleFace({Closed({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}),
                               Closed({{10, 10, 0}, {20, 10, 0}, {20, 10, 0}})});
  std::vector<PrimitiveRecord> run = with_zero_edge;
  const std::size_t from = run.size();
  for (const auto* part : {&collapsing, &with_zero_edge, &holed})
    run.insert(run.end(), part->begin(), part->end());
  RemoveDegenerateLoopsFrom(&run, from);
  ASSERT_EQ(run.size(), from + 4 + 6);
  for (std::size_t i = 0; i < from; ++i)
    EXPECT_EQ(std::memcmp(run[i].bytes, with_zero_edge[i].bytes, sizeof run[i].bytes), 0) << i;
  const std::vector<Shape> shapes = Shapes({run.begin() + static_cast<std::ptrdiff_t>(from), run.end()});
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(shapes[0].type, geometry::OBJ_3DPOLY);
  EXPECT_TRUE(SameLoop(shapes[0].loops[0], Closed({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}})));
  EXPECT_EQ(shapes[1].type, geometry::OBJ_3DHOLE);
  EXPECT_EQ(shapes[1].loops.size(), 1u);
  EXPECT_EQ(Get(&run[from + 4], f::hole3d::nHole), 0);
  EXPECT_EQ(run[from + 4].nrec(), 6);
}

// FNV-1a over every byte of a run: any change to a record's bytes or to
// their order shows.
std::uint64_t RunHash(const std::vector<PrimitiveRecord>& run) {
  std::uint64_t h = 14695981039346656037ull;
  for (const PrimitiveRecord& r : run)
    for (std::uint8_t b : r.bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

TEST(PlaneCut, SolidCutsGiveTheRecordsTheyAlwaysGave) {
  // The records of a few cuts fixed byte for byte (taken from the engine
  // as it was when the cut was first measured), so that work on its speed
  // cannot change what it makes. Among them the large prism of the
  // benchmark, whose cap is one chain of 9,000 segments.
  auto prism = [](int sides, double radius, double height) {
    Division d;
    d.n = sides;
    d.step = 360.0 / sides;
    return SolidPackage(PolygonalSolidFaces({0, 0, 0}, radius, height, d, false));
  };
  const auto cube = SolidPackage(CuboidFaces({50, 50, 50}, 50, 50, 50, {0, 0, 0}, 0));
  const auto outline = LoopRecords(Closed({{40, 40, 150}, {60, 40, 150}, {60, 60, 150}, {40, 60, 150}}));
  HoleDriller driller(outline.data(), static_cast<int>(outline.size()), {0, 0, -1});
  std::vector<PrimitiveRecord> tube;
  ASSERT_TRUE(driller.Drill(cube.data(), static_cast<int>(cube.size()), &tube));
  const struct {
    const char* name;
    std::vector<PrimitiveRecord> solid;
    CutPlane plane;
    std::size_t records;
    std::uint64_t hash;
  } cases[] = {
      {"9,000 sides across the axis", prism(9000, 10000, 1000), Plane({0, 0, 500}, {0, 0, 1}), 63003,
       4964074368378619642ull},
      {"90 sides, tilted through sides and top", prism(90, 1000, 1000),
       Plane({0, 0, 900}, {-0.3, 0.1, 1}), 640, 3640600012839762358ull},
      {"drilled tube, tilted through the hole", tube, Plane({50, 50, 50}, {0.2, -0.4, 1}), 63,
       16779828814062774972ull},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlaneCutter cutter(c.plane);
    std::vector<PrimitiveRecord> out;
    ASSERT_EQ(cutter.Cut(c.solid.data(), static_cast<int>(c.solid.size()), &out), kCutDone);
    EXPECT_EQ(out.size(), c.records);
    EXPECT_EQ(RunHash(out), c.hash) << std::hex << RunHash(out);
  }
}

// Cuts `run` twice, once with the one-pass cut of simple faces and once
// through the general walk only: both give the same result and the same
// records byte for byte.
void ExpectSameBothWays(const std::vector<PrimitiveRecord>& run, const CutPlane& plane) {
  std::vector<PrimitiveRecord> quick, general;
  PlaneCutter quick_cutter(plane), general_cutter(plane);
  general_cutter.set_simple_faces(false);
  const int a = quick_cutter.Cut(run.data(), static_cast<int>(run.size()), &quick);
  const int b = general_cutter.Cut(run.data(), static_cast<int>(run.size()), &general);
  ASSERT_EQ(a, b);
  ASSERT_EQ(quick.size(), general.size());
  for (std::size_t i = 0; i < quick.size(); ++i)
    ASSERT_EQ(std::memcmp(quick[i].bytes, general[i].bytes, sizeof quick[i].bytes), 0) << "record " << i;
}

TEST(PlaneCut, SimpleFacesAreCutAsTheGeneralWalkCutsThem) {
  // Faces of three to seven corners, convex and not, either way round, some
  // with a corner twice or their edges out of order, against planes in any
  // direction, through a corner, a hair beside one (inside and outside the
  // tolerance), along an edge and nearly parallel to one.
  std::mt19937 random(3107);
  std::uniform_real_distribution<double> unit(-1, 1), at(0, 1);
  auto random_direction = [&] {
    const Point3d d{unit(random), unit(random), unit(random)};
    return Length(d) < 1e-3 ? Point3d{0, 0, 1} : d;
  };
  for (int face = 0; face < 400; ++face) {
    SCOPED_TRACE("face " + std::to_string(face));
    // Corners round a centre in the plane of two directions u, v.
    const Point3d u = Unit(random_direction());
    const Point3d v = Unit(Cross(u, random_direction()));
    const int corners = 3 + face % 5;
    const bool concave = face % 3 == 1;
    std::vector<double> angles;
    for (int k = 0; k < corners; ++k) angles.push_back(at(random) * 6.283185307179586);
    std::sort(angles.begin(), angles.end());
    if (face % 2) std::reverse(angles.begin(), angles.end());
    Loop points;
    for (int k = 0; k < corners; ++k) {
      const double r = 100 * (concave && k % 2 ? 0.3 + 0.4 * at(random) : 1.0);
      points.push_back(Add({10, -20, 30}, Add(Scale(r * std::cos(angles[k]), u), Scale(r * std::sin(angles[k]), v))));
    }
    if (face % 7 == 3) points.insert(points.begin() + 1, points[1]);  // a zero-length edge
    auto run = LoopRecords(Closed(points));
    if (face % 11 == 5) std::swap(run[1], run[2]);  // edges out of order
    const Point3d corner = points[face % points.size()];
    const Point3d next = points[(face + 1) % points.size()];
    const Point3d edge = Sub(next, corner);
    std::vector<CutPlane> planes;
    for (int k = 0; k < 4; ++k) {
      // One draw a statement: the compiler chooses the order of a call's
      // arguments, and every compiler must cut with the same planes.
      const Point3d through = Add({10, -20, 30}, Scale(60, random_direction()));
      const Point3d normal = random_direction();
      planes.push_back(Plane(through, normal));
    }
    const Point3d n = Unit(random_direction());
    for (double offset : {0.0, 1e-7, -1e-7, 9e-6, -9e-6, 2e-5, 1e-3})
      planes.push_back(Plane(Add(corner, Scale(offset, n)), n));
    const Point3d across = Cross(edge, random_direction());  // a normal square to the edge
    if (Length(across) > 1e-9) {
      planes.push_back(Plane(corner, across));
      planes.push_back(Plane(corner, Add(Unit(across), Scale(0.0005 / Length(edge), edge))));
    }
    for (const CutPlane& plane : planes) ExpectSameBothWays(run, plane);
  }
  // Solids, whose faces also pass their cut segments on to the caps.
  const auto cube = Cube();
  const auto prism = UprightPrism(9);
  for (const auto* solid : {&cube, &prism})
    for (int k = 0; k < 40; ++k) {
      SCOPED_TRACE("solid plane " + std::to_string(k));
      const Point3d p{at(random) * 100, at(random) * 100, at(random) * 100};
      const Point3d vertex{Get(&(*solid)[2], l3::x1), Get(&(*solid)[2], l3::y1), Get(&(*solid)[2], l3::z1)};
      ExpectSameBothWays(*solid, Plane(k % 4 == 0 ? vertex : p, k % 5 == 1 ? Point3d{0, 0, 1} : random_direction()));
    }
}

TEST(PlaneCut, PackageBeyondThePlaneDisappears) {
  const auto run = SolidPackage(CuboidFaces({50, 50, 50}, 50, 50, 50, {0, 0, 0}, 0));
  PlaneCutter cutter(Plane({-10, 0, 0}, {1, 0, 0}));
  std::vector<PrimitiveRecord> out;
  EXPECT_EQ(cutter.Cut(run.data(), static_cast<int>(run.size()), &out), kCutNothing);
  EXPECT_TRUE(out.empty());
}

TEST(PlaneCut, AFacePackageThatIsNoSolidGetsNoCap) {
  auto run = SolidPackage(CuboidFaces({50, 50, 50}, 50, 50, 50, {0, 0, 0}, 0));
  run[0].bytes[17] = kFacePackage;
  PlaneCutter cutter(Plane({0, 0, 50}, {0, 0, 1}));
  std::vector<PrimitiveRecord> out;
  ASSERT_EQ(cutter.Cut(run.data(), static_cast<int>(run.size()), &out), kCutDone);
  // Four halved sides and the bottom.
  EXPECT_EQ(AllLoops(out).size(), 5u);
  EXPECT_NE(testing::SolidFault(AllLoops(out)), "");
}

}  // namespace
}  // namespace commands::model3d
