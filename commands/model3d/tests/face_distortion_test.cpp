// The check of distorted faces as a table of polygons and faces with holes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/model3d/face_distortion.h"
#include "document/orvane_doc.h"

namespace commands::model3d {
namespace {

using geometry::PrimitiveRecord;

struct P {
  double x, y, z;
};

// A closed 3D polygon through the points (the first repeated at the end).
std::vector<PrimitiveRecord> Polygon(const std::vector<P>& points) {
  document::COrvaneDoc doc;
  std::vector<double> xs, ys, zs;
  for (const P& p : points) {
    xs.push_back(p.x);
    ys.push_back(p.y);
    zs.push_back(p.z);
  }
  xs.push_back(points[0].x);
  ys.push_back(points[0].y);
  zs.push_back(points[0].z);
  std::vector<PrimitiveRecord> run(xs.size() + 1);
  const int n = doc.Make3DPolyline(run.data(), static_cast<int>(xs.size()), xs.data(), ys.data(),
                                   zs.data(), 1);
  run.resize(n);
  return run;
}

// A face with holes of the loops (the first the outline).
std::vector<PrimitiveRecord> HoleFace(const std::vector<std::vector<P>>& loops) {
  std::vector<PrimitiveRecord> face(1, geometry::ZeroRecord());
  face[0].set_type(geometry::OBJ_3DHOLE);
  Set(face.data(), geometry::fields::hole3d::nHole, static_cast<std::uint16_t>(loops.size() - 1));
  for (const auto& loop : loops) {
    const std::vector<PrimitiveRecord> run = Polygon(loop);
    face.insert(face.end(), run.begin(), run.end());
  }
  face[0].set_nrec(static_cast<std::uint16_t>(face.size()));
  return face;
}

TEST(FaceDistortion, Polygons) {
  const struct {
    const char* name;
    std::vector<P> points;
    int bits;
  } cases[] = {
      {"flat square", {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}, 0},
      {"tilted flat square", {{0, 0, 0}, {100, 0, 30}, {100, 100, 80}, {0, 100, 50}}, 0},
      // A triangle always lies in its plane, however it is turned.
      {"triangle", {{0, 0, 0}, {100, 0, 70}, {0, 100, -20}}, 0},
      // One vertex lifted: 1 in 100 is about 0.57 degree, 0.1 in 100 only
      // 0.057 degree.
      {"lifted corner", {{0, 0, 0}, {100, 0, 0}, {100, 100, 1}, {0, 100, 0}}, kDistortedCorner},
      {"slightly lifted corner", {{0, 0, 0}, {100, 0, 0}, {100, 100, 0.1}, {0, 100, 0}}, 0},
      // A vertex in the middle of an edge has no corner plane; as the first
      // vertex its corner is the closing one, which is not examined.
      {"extra vertex mid-edge",
       {{0, 0, 0}, {50, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}},
       kDistortedCorner},
      {"extra vertex first", {{50, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {0, 0, 0}}, 0},
      {"no area", {{0, 0, 0}, {100, 0, 0}, {200, 0, 0}, {300, 0, 0}}, kZeroNormal},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<PrimitiveRecord> run = Polygon(c.points);
    EXPECT_EQ(CheckPolygon(run.data(), static_cast<int>(run.size())), c.bits);
  }
}

TEST(FaceDistortion, FacesWithHoles) {
  const std::vector<P> outline{{0, 0, 0}, {300, 0, 0}, {300, 300, 0}, {0, 300, 0}};
  auto hole = [](double z0, double z1) {
    return std::vector<P>{{100, 100, z0}, {100, 200, z0}, {200, 200, z1}, {200, 100, z1}};
  };
  const struct {
    const char* name;
    std::vector<P> hole;
    int bits;
  } cases[] = {
      {"hole in the plane", hole(0, 0), 0},
      {"hole 0.002 above", hole(0.002, 0.002), kHoleOffPlane},
      {"hole 0.0005 above", hole(0.0005, 0.0005), 0},
      // Flat in itself but tilted by about 1.1 degree, first vertex in the
      // outline's plane.
      {"tilted hole", hole(0, 2), kHoleTilted},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<PrimitiveRecord> face = HoleFace({outline, c.hole});
    EXPECT_EQ(CheckHoleFace(face.data(), static_cast<int>(face.size())), c.bits);
  }
  // A distorted outline shows through.
  const std::vector<PrimitiveRecord> bent =
      HoleFace({{{0, 0, 0}, {300, 0, 0}, {300, 300, 9}, {0, 300, 0}}, hole(0, 0)});
  EXPECT_NE(CheckHoleFace(bent.data(), static_cast<int>(bent.size())) & kDistortedCorner, 0);
}

// The repair onto a plane takes the corner most others agree with.
TEST(FaceDistortion, FlattenOntoTheBestCorner) {
  // Four vertices in z = 0, the third lifted: the corner at the fifth
  // vertex agrees with the closing one and beats it, the closing corner
  // winning only when strictly better.
  const std::vector<PrimitiveRecord> lifted =
      Polygon({{0, 0, 0}, {100, 0, 0}, {100, 100, 7}, {50, 150, 0}, {0, 100, 0}});
  ASSERT_EQ(CheckPolygon(lifted.data(), 6), kDistortedCorner);
  EXPECT_EQ(BestCorner(lifted.data(), 6), 4);
  const std::vector<PrimitiveRecord> flat = FlattenFace(lifted.data(), 6);
  ASSERT_EQ(flat.size(), 6u);
  EXPECT_EQ(CheckPolygon(flat.data(), 6), 0);
  for (int k = 1; k < 6; ++k) EXPECT_NEAR(Get(flat.data() + k, geometry::fields::line3d::z1), 0, 1e-12);
  EXPECT_NEAR(Get(flat.data() + 2, geometry::fields::line3d::x2), 100, 1e-12);

  // A vertex that lands on its neighbour loses its edge.
  const std::vector<PrimitiveRecord> folded =
      Polygon({{0, 0, 0}, {100, 0, 0}, {100, 100, 5}, {100, 100, 0}, {0, 100, 0}});
  const std::vector<PrimitiveRecord> merged = FlattenFace(folded.data(), 6);
  ASSERT_EQ(merged.size(), 5u);
  EXPECT_EQ(merged[0].nrec(), 5);
  EXPECT_EQ(CheckPolygon(merged.data(), 5), 0);

  // A face with holes moves every loop onto the outline's plane.
  const std::vector<PrimitiveRecord> face =
      HoleFace({{{0, 0, 0}, {300, 0, 0}, {300, 300, 0}, {0, 300, 0}},
                {{100, 100, 0.5}, {100, 200, 0.5}, {200, 200, 0.5}, {200, 100, 0.5}}});
  ASSERT_EQ(CheckHoleFace(face.data(), 11), kHoleOffPlane);
  const std::vector<PrimitiveRecord> fixed = FlattenFace(face.data(), 11);
  ASSERT_EQ(fixed.size(), 11u);
  EXPECT_EQ(fixed[0].nrec(), 11);
  EXPECT_EQ(CheckHoleFace(fixed.data(), 11), 0);
}

}  // namespace
}  // namespace commands::model3d
