// What the door and sliding door tests share: line checks and the wall
// the geometry tables are drawn in.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "commands/arch/door_geometry.h"
#include "geometry/primitive_record.h"

namespace commands::arch::testing_support {

struct Seg {
  double x1, y1, x2, y2;
};

inline void ExpectLine(const geometry::PrimitiveRecord& r, Seg s, const std::string& what) {
  namespace line = geometry::fields::line;
  ASSERT_EQ(r.type(), geometry::OBJ_LINE) << what;
  EXPECT_NEAR(Get(&r, line::x1), s.x1, 1e-6) << what;
  EXPECT_NEAR(Get(&r, line::y1), s.y1, 1e-6) << what;
  EXPECT_NEAR(Get(&r, line::x2), s.x2, 1e-6) << what;
  EXPECT_NEAR(Get(&r, line::y2), s.y2, 1e-6) << what;
}

// Faces y = 0 and y = 200 clicked at x = 0: the wall runs along x (wall
// angle 0), its middle is (0, 100).
inline const DoorWall kWall{{0, 0}, {0, 200}};

}  // namespace commands::arch::testing_support
