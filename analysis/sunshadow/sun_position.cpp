/*
 * Turns a time of day and a site's conditions into the sun's direction, and a calendar date into
 * the declination and equation of time that those conditions need. The hour angle feeds a
 * spherical triangle that yields altitude, azimuth and unit vector. Nothing is kept between calls;
 * angles pass in and out in degrees and are radians only inside.
 */
#include "analysis/sunshadow/sun_position.h"

#include <cmath>

namespace analysis::sunshadow {

double HourAngle(const SunConditions& c, double t) {
  if (c.time_basis == TimeBasis::kCentralStandard) {
    // The factors are 1/15 hour per degree and 1/60 hour per minute. At 140 degrees east with 1.86
    // minutes, t = 12 gives 0.3333 + 0.031 hours, an hour angle of about 5.47 degrees.
    return ((c.longitude - 135.0) * 0.06666666666666667 + c.equation_of_time * 0.016666666666666666 +
            t - 12.0) *
           15.0;
  }
  return (t - 12.0) * 15.0;
}

SunPosition SunAt(const SunConditions& c, double t) {
  SunPosition p;
  p.hour_angle = HourAngle(c, t);
  const double h = p.hour_angle * kDegree;
  const double d = c.declination * kDegree;
  const double f = c.latitude * kDegree;
  const double s = std::cos(h) * std::cos(d) * std::cos(f) + std::sin(d) * std::sin(f);
  p.sin_altitude = s;
  // Rounding can lift s * s just above 1 near the zenith; without fmax the root would be NaN.
  p.cos_altitude = std::sqrt(std::fmax(0.0, 1.0 - s * s));
  const double west = std::sin(h) * std::cos(d);
  const double south = -std::sin(d) * std::cos(f) + std::sin(f) * std::cos(d) * std::cos(h);
  // With the sun exactly overhead there is no direction to divide out, and the azimuth keeps its
  // 0.
  if (p.cos_altitude > 0) {
    p.azimuth = std::atan2(west / p.cos_altitude,
                           (std::sin(f) * s - std::sin(d)) / (std::cos(f) * p.cos_altitude)) *
                kRadianToDegree;
  }
  // The horizontal components come straight from the spherical triangle so
  // the vector stays exact when the sun stands near the zenith.
  p.to_sun[0] = -west;
  p.to_sun[1] = -south;
  p.to_sun[2] = s;
  return p;
}

DeclinationAndEquation CalcSunDeclination(int year, int month, int day, double hour) {
  constexpr double k = kDegree;
  const double e = year - 1900;
  // f counts the leap days of the years from 1900 before this one: 25 for both 2001 and 2004.
  // February gets its extra day when e / 4 reaches the next whole number, as in 2004 (26 - 25).
  const double f = std::floor((e - 1) / 4);
  const double february = 28 + std::floor(e / 4) - f;
  const double month_days[12] = {31, february, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  double before = 0;
  for (int m = 1; m < month && m <= 12; ++m) before += month_days[m - 1];
  const double o = day + (e - 30) * 0.000011574 + (hour - 12) * 0.041666666666666664 + before;
  // T is the time since 1900 in centuries of 36525 days.
  const double T = (365 * e + f + o) * 0.000027378507871321012;
  const double eps =
      (-23.4522944 + 0.0130125 * T + 0.0000016389 * T * T - 0.0000005028 * T * T * T) * k;
  const double c = 0.01675104 - 0.0000418 * T - 0.000000126 * T * T;
  const double A = (11.2208333 + 1.719175 * T + 0.000453 * T * T + 0.00000333 * T * T * T) * k;
  const double G = ((o + f) * 0.985600267 - 1.5241667 - 0.00015 * T * T - 0.0000033 * T * T * T -
                    0.255902566 * e) *
                   k;
  const double sg = std::sin(G);
  const double G1 = G - 0.0000993502 * (1 - c * (std::cos(G) - 2 * c * sg * sg));
  const double v = G1 + c * ((2 - c * c / 4) * std::sin(G1) +
                             c * (1.25 * std::sin(2 * G1) + 1.0833333333333333 * c * std::sin(3 * G1)));
  const double lambda = v + A;
  const double s = std::cos(lambda) * std::sin(eps);
  DeclinationAndEquation out;
  // The arctangent form is the arcsine of s. eps is negative, so lambda = 0 gives the lowest
  // declination of the year.
  out.declination = std::atan(s / std::sqrt(1 - s * s)) * kRadianToDegree;
  const double y = (1 - std::cos(eps)) / (1 + std::cos(eps));
  const double R = std::atan(y * std::sin(2 * lambda) / (1 - y * std::cos(2 * lambda)));
  out.equation_of_time = (G1 - v - R) * 229.18311831420917;
  return out;
}

bool DayKindConditions(int day_kind, DeclinationAndEquation* out) {
  // Usual dates of the days, month and day.
  static const int kDates[8][2] = {{12, 22}, {11, 7}, {9, 23}, {8, 7},
                                   {6, 21},  {5, 5},  {3, 21}, {2, 4}};
  if (day_kind < 0 || day_kind > 7) return false;
  if (day_kind == 0) {
    *out = {-23.45, 1.86};
    return true;
  }
  *out = CalcSunDeclination(2001, kDates[day_kind][0], kDates[day_kind][1], 12.0);
  // Only the declination is replaced; the equation of time stays that of 21 June 2001.
  if (day_kind == 4) out->declination = 23.45;
  return true;
}

}  // namespace analysis::sunshadow
