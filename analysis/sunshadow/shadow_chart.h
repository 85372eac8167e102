// The shadow chart: for measurement points, the intervals of a day in
// which each lies in the buildings' shadow and their total.
//
// A point is in shadow while the ray from it towards the sun meets a
// building face at some distance beyond the point itself (a point on a
// face or at a corner is not shadowed by that face; a point inside a
// closed building is). The sun is placed by SunAt, as for the diagrams; a
// sun at or below the horizon casts no shadow. The state is sampled every
// minute and each change is then found to the second, so intervals start
// and end on whole seconds from the start hour.
#pragma once

#include <vector>

#include "analysis/sunshadow/shadow_request.h"

namespace analysis::sunshadow {

struct ChartRequest {
  SunConditions sun;
  double start_hour = 8.0;
  double end_hour = 16.0;
  std::vector<Point3> points;
  std::vector<BuildingPolygon> buildings;
};

// A time split into hours, minutes and seconds.
struct ClockTime {
  int hours = 0, minutes = 0, seconds = 0;
  double Hours() const { return hours + minutes / 60.0 + seconds / 3600.0; }
  bool operator==(const ClockTime& o) const {
    return hours == o.hours && minutes == o.minutes && seconds == o.seconds;
  }
};

// hours = trunc(x + 0.00001), m = (x - hours) * 60, minutes =
// trunc(m + 0.00001), seconds = trunc((m - minutes) * 60 + 0.00001).
ClockTime SplitHours(double hours);

// The sunlight time of a point: (end - start) split, less the shadow time,
// seconds borrowing from the minutes and minutes from the hours.
ClockTime SunlightTime(double start_hour, double end_hour, const ClockTime& shadow);

struct ChartInterval {
  ClockTime start, end;  // times of day
};

struct ChartPoint {
  Point3 point;
  std::vector<ChartInterval> intervals;
  ClockTime shadow;  // the total time in shadow
};

struct ChartResult {
  std::vector<ChartPoint> points;
};

// Answers as the other calculations: 0 done, 1 cancelled, 2 bad request.
// Progress reports the share of the points done; the value is the time of
// day in work.
int CalculateShadowChart(const ChartRequest& request, ChartResult* result,
                         const ShadowControl& control = {});

}  // namespace analysis::sunshadow
