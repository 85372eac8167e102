// Checks shared by the tests of the solids made of faces: every face of a
// solid faces away from its centre, and the records of a stored solid.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "commands/arch/solid_faces.h"
#include "geometry/polygon_normals.h"

namespace commands::arch::testing_support {

inline command::Point3d NewellNormal(const SolidFace& face) {
  std::vector<double> xs, ys, zs;
  for (const command::Point3d& p : face) {
    xs.push_back(p.x);
    ys.push_back(p.y);
    zs.push_back(p.z);
  }
  command::Point3d n;
  geometry::CalcPolygonNormal(static_cast<int>(face.size()), xs.data(), ys.data(), zs.data(),
                              &n.x, &n.y, &n.z);
  return n;
}

// Each face is closed and its normal points away from the solid's centre
// (the mean of all the faces' points).
inline void ExpectFacesOutward(const std::vector<SolidFace>& faces, const std::string& what) {
  SCOPED_TRACE(what);
  command::Point3d centre;
  int count = 0;
  for (const SolidFace& f : faces) {
    for (size_t i = 0; i + 1 < f.size(); ++i) {
      centre.x += f[i].x, centre.y += f[i].y, centre.z += f[i].z;
      ++count;
    }
  }
  centre = {centre.x / count, centre.y / count, centre.z / count};
  for (size_t k = 0; k < faces.size(); ++k) {
    const SolidFace& f = faces[k];
    ASSERT_GE(f.size(), 4u);
    EXPECT_EQ(f.front().x, f.back().x);
    EXPECT_EQ(f.front().y, f.back().y);
    EXPECT_EQ(f.front().z, f.back().z);
    command::Point3d mid;
    for (size_t i = 0; i + 1 < f.size(); ++i) mid.x += f[i].x, mid.y += f[i].y, mid.z += f[i].z;
    const double m = static_cast<double>(f.size() - 1);
    mid = {mid.x / m, mid.y / m, mid.z / m};
    const command::Point3d n = NewellNormal(f);
    const double dot =
        n.x * (mid.x - centre.x) + n.y * (mid.y - centre.y) + n.z * (mid.z - centre.z);
    EXPECT_GT(dot, 0) << "face " << k << " faces inwards";
  }
}

}  // namespace commands::arch::testing_support
