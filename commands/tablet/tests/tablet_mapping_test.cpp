#include "commands/tablet/tablet_mapping.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/settings_store.h"

namespace commands::tablet {
namespace {

void ExpectAt(command::Point2d p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
}

// Each tablet reference point lands on its screen partner, whatever the
// directions of the two lines (equal x with the second point below the
// first included), and the mapping keeps angles and ratios.
TEST(TabletMapping, ReferencePointsMapOntoTheirPartners) {
  const TabletCalibration cases[] = {
      {0, 0, 640, 400, 0, 0, 10000, 10000},
      {100, 500, 100, 200, 300, 900, 300, 100},   // both lines straight down
      {10, 10, 10, 60, 500, 500, 500, 100},       // up on the screen, down on the tablet
      {-50, 20, 150, -80, 7000, 200, 1000, 4000},
  };
  for (const TabletCalibration& c : cases) {
    const TabletMapping m = MakeTabletMapping(c);
    ExpectAt(TabletToWorld(c, m, c.tx1, c.ty1), c.vx1, c.vy1);
    ExpectAt(TabletToWorld(c, m, c.tx2, c.ty2), c.vx2, c.vy2);
    // The midpoint maps onto the midpoint.
    if ((c.tx1 + c.tx2) % 2 == 0 && (c.ty1 + c.ty2) % 2 == 0)
      ExpectAt(TabletToWorld(c, m, (c.tx1 + c.tx2) / 2, (c.ty1 + c.ty2) / 2),
               (c.vx1 + c.vx2) / 2, (c.vy1 + c.vy2) / 2);
  }
}

TEST(TabletMapping, FormulaOfTheTurnScaleAndShift) {
  // Tablet line along x, screen line along y, twice as long: a quarter turn.
  const TabletCalibration c{10, 20, 10, 40, 0, 0, 10, 0};
  const TabletMapping m = MakeTabletMapping(c);
  EXPECT_NEAR(m.scale, 2, 1e-12);
  EXPECT_NEAR(m.tablet_angle, 0, 1e-12);
  EXPECT_NEAR(m.screen_angle, M_PI / 2, 1e-12);
  // (dx, dy) = (0, 5): u = 0, v = 10; turned a quarter (-10, 0), moved onto (10, 20).
  ExpectAt(TabletToWorld(c, m, 0, 5), 0, 20);
  // A tablet line of length 0 gives scale 1, not an infinite one.
  const TabletCalibration flat{0, 0, 5, 5, 3, 3, 3, 3};
  EXPECT_EQ(MakeTabletMapping(flat).scale, 1);
}

TEST(TabletMapping, StoredKeysOverTheVisibleWindow) {
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\Test\\Tablet");
  // Nothing stored: the tablet's diagonal onto the window's.
  TabletCalibration c = LoadTabletCalibration(profile, 0, 0, 640, 400);
  const TabletMapping m = MakeTabletMapping(c);
  ExpectAt(TabletToWorld(c, m, 0, 0), 0, 0);
  ExpectAt(TabletToWorld(c, m, 10000, 10000), 640, 400);
  // Stored and read back.
  const TabletCalibration saved{1.5, 2.25, 100, 200, 10, 20, 3000, 4000};
  SaveTabletCalibration(profile, saved);
  EXPECT_EQ(profile.GetString("Tablet", "m_vx1", ""), "1.5");
  EXPECT_EQ(profile.GetInt("Tablet", "m_tx2", 0), 3000);
  c = LoadTabletCalibration(profile, 0, 0, 640, 400);
  EXPECT_EQ(c.vx1, 1.5);
  EXPECT_EQ(c.vy1, 2.25);
  EXPECT_EQ(c.vx2, 100);
  EXPECT_EQ(c.vy2, 200);
  EXPECT_EQ(c.tx1, 10);
  EXPECT_EQ(c.ty2, 4000);
  // A stored line of length 0 is not used: the defaults are.
  profile.WriteInt("Tablet", "m_tx2", 10);
  profile.WriteInt("Tablet", "m_ty2", 20);
  c = LoadTabletCalibration(profile, 0, 0, 640, 400);
  EXPECT_EQ(c.vx2, 640);
  EXPECT_EQ(c.tx2, 10000);
}

}  // namespace
}  // namespace commands::tablet
