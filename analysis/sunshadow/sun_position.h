// Where the sun stands for the shadow diagrams and the azimuth sheet.
//
// Every trigonometric argument is degrees times kDegree (0.0174532925, the
// value the diagrams have always used, not the full-precision pi / 180), so
// the diagrams and the printed sheet put the sun in the same place. The
// drawing's +y points north and +x east; the azimuth is measured from south,
// positive towards west.
#pragma once

namespace analysis::sunshadow {

inline constexpr double kDegree = 0.0174532925;
inline constexpr double kRadianToDegree = 57.29577957855229;

enum class TimeBasis { kTrueSolar = 0, kCentralStandard = 1 };

struct SunConditions {
  double latitude = 36.0;         // degrees
  double longitude = 140.0;       // degrees, east
  double declination = -23.45;    // degrees
  double equation_of_time = 1.86; // minutes
  TimeBasis time_basis = TimeBasis::kTrueSolar;
};

// The sun at one time of day.
struct SunPosition {
  double hour_angle = 0;     // degrees, 0 at true noon, positive afternoon
  double sin_altitude = 0;   // s
  double cos_altitude = 1;   // c = sqrt(1 - s*s)
  double azimuth = 0;        // degrees, 0 south, positive west, -180..180
  // Unit vector pointing towards the sun (x east, y north, z up).
  double to_sun[3] = {0, 0, 0};
  // The sun stands above the horizon and casts shadows.
  bool Shines() const { return sin_altitude > 1e-9; }
  // Shadow length per unit of height (c / s); 0 below the horizon.
  double Magnification() const { return Shines() ? cos_altitude / sin_altitude : 0.0; }
};

// Hour angle in degrees of a time of day t (hours): true solar time gives
// (t - 12) * 15; central standard time adds the longitude's offset from
// 135 degrees east and the equation of time.
double HourAngle(const SunConditions& conditions, double hours);

SunPosition SunAt(const SunConditions& conditions, double hours);

// Declination (degrees) and equation of time (minutes) of a calendar date at
// an hour of the day, by the almanac series the conditions dialog uses.
struct DeclinationAndEquation {
  double declination = 0;
  double equation_of_time = 0;
};
DeclinationAndEquation CalcSunDeclination(int year, int month, int day, double hour);

// The eight fixed days of the conditions dialog: 0 winter solstice, 1 start
// of winter, 2 autumn equinox, 3 start of autumn, 4 summer solstice, 5 start
// of summer, 6 spring equinox, 7 start of spring. Day 0 gives the settings'
// defaults -23.45 and 1.86, day 4 their mirror +23.45; the others are the
// almanac values of their usual dates in 2001. Returns false for other kinds.
bool DayKindConditions(int day_kind, DeclinationAndEquation* out);

}  // namespace analysis::sunshadow
