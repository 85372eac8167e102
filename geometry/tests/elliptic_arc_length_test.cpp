// Length of elliptic-arc primitives read from their records.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "geometry/elliptic_arc_length.h"

namespace geometry {
namespace {

// The second record stays zeroed. The head's count of 2 covers it, so a reader that follows the
// count stays inside the array.
struct EllipticArc {
  PrimitiveRecord records[2] = {};
};

// The centre is fixed at (10, -3), away from the origin, so a length that wrongly depended on
// position would show up in every row.
EllipticArc MakeEllipticArc(double xr, double yr, double rotate, double sdeg, double edeg) {
  EllipticArc arc;
  PrimitiveRecord* head = arc.records;
  head->set_type(OBJ_EARC);
  head->set_nrec(2);
  Set(head, fields::ellipse::x, 10.0);
  Set(head, fields::ellipse::y, -3.0);
  Set(head, fields::ellipse::xr, xr);
  Set(head, fields::ellipse::yr, yr);
  Set(head, fields::ellipse::rotate, rotate);
  Set(head, fields::ellipse::sdeg, sdeg);
  Set(head, fields::ellipse::edeg, edeg);
  return arc;
}

TEST(EllipticArcLength, FromRecords) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case { double xr, yr, rotate, sdeg, edeg, length; };
  // Swapping the axes leaves the quarter's length the same, and the turned full ellipse is four
  // quarters long. Equal start and end angles mean an empty sweep, not a full turn. A zero axis or
  // a NaN rotation gives 0.
  const Case cases[] = {
      {2, 1, 0, 0, 90, 2.4221120551369},  {1, 2, 0, 0, 90, 2.4221120551369},
      {2, 1, 45, 0, 360, 9.6884482205477}, {2, 1, 0, 90, 90, 0},
      {0, 1, 0, 0, 90, 0},                {2, 1, nan, 0, 90, 0},
  };
  for (const Case& c : cases) {
    const EllipticArc arc = MakeEllipticArc(c.xr, c.yr, c.rotate, c.sdeg, c.edeg);
    EXPECT_NEAR(CalcEllipticArcLength(arc.records, 128, 3), c.length, 1e-12)
        << c.xr << " " << c.yr << " " << c.sdeg << " " << c.edeg;
  }
}

TEST(EllipticArcLength, RefusesOtherRecords) {
  EllipticArc arc = MakeEllipticArc(2, 1, 0, 0, 90);
  EXPECT_EQ(CalcEllipticArcLength(nullptr, 128, 3), 0);
  arc.records[0].set_nrec(1);  // a damaged count must not let it read on
  EXPECT_EQ(CalcEllipticArcLength(arc.records, 128, 3), 0);
  // The count is put back so that the wrong type is the only reason left to refuse.
  arc.records[0].set_nrec(2);
  arc.records[0].set_type(OBJ_ARC);
  EXPECT_EQ(CalcEllipticArcLength(arc.records, 128, 3), 0);
}

}  // namespace
}  // namespace geometry
