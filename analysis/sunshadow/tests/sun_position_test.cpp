/*
 * Checks the sun's position, hour angle and declination against values that can be worked out by
 * hand or read from an almanac. Angles are in degrees, times in hours and the equation of time in
 * minutes. The position tests start from default conditions and change only what they need.
 */
#include "analysis/sunshadow/sun_position.h"

#include <gtest/gtest.h>

#include <cmath>

namespace analysis::sunshadow {
namespace {

// The altitude at noon is 90 - latitude + declination: for 36 and -23.45 that is 30.55 degrees.
// Each case keeps the declination below the latitude, which is what puts the noon sun in the
// south.
TEST(SunPosition, NoonSunStandsSouthAndItsAltitudeIsTheColatitudePlusDeclination) {
  const struct {
    double latitude, declination;
  } cases[] = {{36, -23.45}, {36, 0}, {43, 23.45}, {26, 10}};
  for (const auto& c : cases) {
    SunConditions s;
    s.latitude = c.latitude;
    s.declination = c.declination;
    const SunPosition p = SunAt(s, 12.0);
    EXPECT_NEAR(p.azimuth, 0.0, 1e-9);
    EXPECT_NEAR(std::asin(p.sin_altitude) / kDegree, 90 - c.latitude + c.declination, 1e-6);
    // Towards the sun is south: the shadow points north (+y).
    EXPECT_NEAR(p.to_sun[0], 0.0, 1e-12);
    EXPECT_LT(p.to_sun[1], 0.0);
  }
}

TEST(SunPosition, AfternoonSunStandsWestAndVectorAgreesWithAzimuth) {
  SunConditions s;
  for (double t : {8.0, 9.5, 13.25, 15.0}) {
    const SunPosition p = SunAt(s, t);
    ASSERT_TRUE(p.Shines()) << t;
    // Azimuth from south, positive west: towards the sun is (-sin A, -cos A) c.
    const double a = p.azimuth * kDegree;
    EXPECT_NEAR(p.to_sun[0], -std::sin(a) * p.cos_altitude, 1e-6) << t;
    EXPECT_NEAR(p.to_sun[1], -std::cos(a) * p.cos_altitude, 1e-6) << t;
    // The morning times 8.0 and 9.5 need an azimuth that is not positive, the afternoon times a
    // positive one.
    EXPECT_EQ(p.azimuth > 0, t > 12) << t;
    // Shadow length per unit of height, the cotangent of the altitude.
    EXPECT_NEAR(p.Magnification(), p.cos_altitude / p.sin_altitude, 1e-12);
  }
}

TEST(SunPosition, CentralStandardTimeShiftsByLongitudeAndEquationOfTime) {
  SunConditions s;
  s.time_basis = TimeBasis::kCentralStandard;
  s.longitude = 135.0;
  s.equation_of_time = 0.0;
  EXPECT_NEAR(HourAngle(s, 12.0), 0.0, 1e-12);
  s.longitude = 140.0;  // 20 minutes ahead of 135 degrees
  s.equation_of_time = 1.86;
  // 5 degrees of longitude are 1/3 hour and 1.86 minutes are 0.031 hour; at 15 degrees an hour
  // that gives 5.465 degrees.
  EXPECT_NEAR(HourAngle(s, 12.0), (5.0 / 15.0 + 1.86 / 60.0) * 15.0, 1e-9);
  s.time_basis = TimeBasis::kTrueSolar;
  // Longitude 140 and the equation of time are still set but must not count in true solar time:
  // (15 - 12) * 15 = 45.
  EXPECT_DOUBLE_EQ(HourAngle(s, 15.0), 45.0);
}

TEST(SunPosition, NightSunCastsNoShadow) {
  SunConditions s;
  s.latitude = 45;
  s.declination = -23.45;
  EXPECT_FALSE(SunAt(s, 6.0).Shines());
  // Below the horizon the ratio of cosine to sine would be negative, so zero stands for no shadow.
  EXPECT_EQ(SunAt(s, 6.0).Magnification(), 0.0);
}

TEST(SunDeclination, AlmanacSeriesAtTheSolsticesAndEquinoxes) {
  const struct {
    int y, m, d;
    // Declination changes by about 0.4 degrees a day near an equinox and hardly at all at a
    // solstice, hence the different tolerances.
    double declination, equation, tolerance;
  } cases[] = {
      {2004, 6, 21, 23.44, -1.6, 0.1},   {2004, 12, 21, -23.44, 1.7, 0.1},
      {2004, 3, 20, 0.0, -7.6, 0.5},     {2004, 2, 11, -14.2, -14.2, 0.6},
      {2004, 2, 29, -7.9, -12.8, 0.6},   {2004, 11, 3, -15.1, 16.4, 0.6},
  };
  for (const auto& c : cases) {
    const DeclinationAndEquation r = CalcSunDeclination(c.y, c.m, c.d, 12.0);
    EXPECT_NEAR(r.declination, c.declination, c.tolerance) << c.m << "/" << c.d;
    EXPECT_NEAR(r.equation_of_time, c.equation, 0.6) << c.m << "/" << c.d;
  }
}

// Kinds 0 and 4 give exact constants, while 2, 6 and 7 are compared within a tolerance. Kind 8,
// the free date in the dialogs, has no conditions of its own and is refused like -1.
TEST(SunDeclination, DayKinds) {
  DeclinationAndEquation r;
  ASSERT_TRUE(DayKindConditions(0, &r));
  EXPECT_EQ(r.declination, -23.45);
  EXPECT_EQ(r.equation_of_time, 1.86);
  ASSERT_TRUE(DayKindConditions(4, &r));
  EXPECT_EQ(r.declination, 23.45);
  ASSERT_TRUE(DayKindConditions(2, &r));
  EXPECT_NEAR(r.declination, 0.0, 0.6);
  ASSERT_TRUE(DayKindConditions(6, &r));
  EXPECT_NEAR(r.declination, 0.0, 0.6);
  ASSERT_TRUE(DayKindConditions(7, &r));
  EXPECT_NEAR(r.declination, -16.3, 0.6);
  EXPECT_FALSE(DayKindConditions(8, &r));
  EXPECT_FALSE(DayKindConditions(-1, &r));
}

}  // namespace
}  // namespace analysis::sunshadow
