// A clicked displacement stays in the plane its view shows.
#include <gtest/gtest.h>

#include "commands/edit/tests/edit_test_support.h"
#include "commands/edit/view_displacement.h"

namespace commands::edit::testing {
namespace {

TEST(DisplacementInView, EachProjectionKeepsItsOwnAxis) {
  EditHarness h;
  const command::Point3d base{1, 2, 3}, to{11, 22, 33};
  struct Case {
    int projection;
    command::Point3d d;
  } cases[] = {{0, {10, 20, 0}},  {1, {10, 20, 0}},  {2, {0, 20, 30}},  {4, {0, 20, 30}},
               {3, {10, 0, 30}},  {5, {10, 0, 30}},  {6, {10, 20, 30}}, {7, {10, 20, 30}},
               {8, {10, 20, 0}},  // the fake view's work plane is the plan
               {9, {10, 20, 30}}};
  for (const Case& c : cases) {
    h.view().projection = c.projection;
    const command::Point3d d = DisplacementInView(&h.view(), base, to);
    EXPECT_EQ(d.x, c.d.x) << c.projection;
    EXPECT_EQ(d.y, c.d.y) << c.projection;
    EXPECT_EQ(d.z, c.d.z) << c.projection;
    const command::Point3d p = PointInView(&h.view(), base, to, false);
    EXPECT_EQ(p.x, base.x + c.d.x) << c.projection;
    EXPECT_EQ(p.z, base.z + c.d.z) << c.projection;
    // A typed point is taken as entered.
    EXPECT_EQ(PointInView(&h.view(), base, to, true).z, 33) << c.projection;
  }
  EXPECT_EQ(DisplacementInView(nullptr, base, to).z, 0);
}

}  // namespace
}  // namespace commands::edit::testing
