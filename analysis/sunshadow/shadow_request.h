// What the shadow engine is asked to compute and what it answers.
//
// Buildings are closed 3D polygons (faces), each an outline with optional
// holes; their shadows fall on a horizontal plane at a height or on plane
// polygons (each a closed 3D polygon, typically taken from a layer). Values
// are times of day (time shadows) or shadow durations in hours (equal-time
// lines); with plane polygons the same values are computed for every plane.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "analysis/sunshadow/sun_position.h"

namespace analysis::sunshadow {

struct Point3 {
  double x = 0, y = 0, z = 0;
};
using Ring3 = std::vector<Point3>;

// One face of a building with the attributes of the primitive it came from.
struct BuildingPolygon {
  Ring3 outline;
  std::vector<Ring3> holes;
  std::uint8_t layer = 0, colour = 0, line_type = 0, line_width = 0;
  std::uint16_t group = 0;
};

enum class MeasureKind { kHorizontalPlane = 0, kPlanePolygons = 1 };

struct ShadowRequest {
  SunConditions sun;
  double start_hour = 8.0;
  double end_hour = 16.0;
  MeasureKind kind = MeasureKind::kHorizontalPlane;
  double height = 0.0;             // the horizontal plane's z (kind 0)
  std::vector<Ring3> planes;       // the plane polygons (kind 1)
  std::vector<double> values;      // times of day or durations, per plane
  std::vector<BuildingPolygon> buildings;
  // Equal-time lines: the longest gap between two sampled shadows (minutes,
  // at most 1) and the number of grid cells along the longer side of the
  // sampled area; the grid step is the lines' positional tolerance.
  double sample_minutes = 1.0;
  int grid_cells = 240;
};

// One result line: an open line cut by a plane polygon's edge, or a closed
// outline. Vertices are drawing coordinates on the measurement plane.
struct ShadowLine {
  enum Kind { kOpen = 1, kClosed = 2 };
  Kind kind = kClosed;
  double value = 0;   // the time or duration it belongs to
  int plane = -1;     // index of the plane polygon (kind 1), else -1
  std::vector<Point3> vertices;
};

struct ShadowResult {
  std::vector<ShadowLine> lines;
};

// Progress of a running calculation: the value in work (a time of day for
// time shadows; for equal-time lines the sample time while shadows are
// sampled and then the duration being traced) and the share done, 0..1.
struct ShadowProgress {
  enum Phase { kTimeShadow, kSampling, kTracing };
  Phase phase = kTimeShadow;
  double value = 0;
  double fraction = 0;
};

// Answers of a calculation.
enum ShadowStatus {
  kShadowDone = 0,
  kShadowCancelled = 1,
  kShadowBadRequest = 2,   // non-finite conditions, start after end, bad sampling
};

struct ShadowControl {
  std::function<void(const ShadowProgress&)> progress;  // may be empty
  const std::atomic<bool>* cancel = nullptr;            // set to stop: answer 1
};

}  // namespace analysis::sunshadow
