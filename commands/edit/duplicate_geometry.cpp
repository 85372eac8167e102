#include "commands/edit/duplicate_geometry.h"

#include <cmath>
#include <string>

#include "geometry/angles.h"
#include "platform/numbers.h"

namespace commands::edit {

namespace {

// Brings an angle into 0..360, with 360 itself as 0.
double Wrap360(double a) {
  a = std::fmod(a, 360.0);
  if (a < 0) a += 360.0;
  if (a >= 360.0) a -= 360.0;
  return a;
}

}  // namespace

bool ReadDistance(std::string_view text, double* value) {
  double v = 0;
  if (!platform::ParseDoubleExact(text, &v) || !std::isfinite(v) || v == 0 ||
      std::fabs(v) > kMaxDistance)
    return false;
  *value = v;
  return true;
}

DistanceError CheckDistanceList(std::string_view text, std::vector<double>* values) {
  for (char c : text) {
    const bool allowed = (c >= '0' && c <= '9') || c == '+' || c == ',' || c == '-' || c == '.';
    if (!allowed) return DistanceError::kCharacter;
  }
  std::vector<double> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string_view piece =
        text.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                           : comma - start);
    double v = 0;
    // Every piece is one distance: a later piece that overflows or an empty
    // one would place copies at infinity or on top of the previous copy.
    if (!ReadDistance(piece, &v)) return DistanceError::kNumber;
    pieces.push_back(v);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (values) *values = std::move(pieces);
  return DistanceError::kNone;
}

bool GetDistances(bool plural, double single, std::string_view list, double unit_ratio,
                  bool move, std::vector<double>* distances, int* copy_count) {
  std::vector<double> d;
  if (plural) {
    if (CheckDistanceList(list, &d) != DistanceError::kNone) return false;
  } else {
    if (!std::isfinite(single) || single == 0 || std::fabs(single) > kMaxDistance) return false;
    d.push_back(single);
  }
  for (double& v : d) v *= unit_ratio;
  if (move) {
    double sum = 0;
    for (double v : d) sum += v;
    d.assign(1, sum);
    *copy_count = 1;
  }
  for (double v : d)
    if (!std::isfinite(v)) return false;
  // Each distance fits, but the copies of later rounds lie at their sum:
  // 8e307 three times is beyond the numbers, a copy at infinity.
  for (double offset : CumulativeOffsets(d, *copy_count))
    if (!std::isfinite(offset)) return false;
  *distances = std::move(d);
  return true;
}

std::vector<double> CumulativeOffsets(const std::vector<double>& distances, int copy_count) {
  std::vector<double> offsets;
  double running = 0;
  for (int round = 0; round < copy_count; ++round) {
    for (double d : distances) {
      running += d;
      offsets.push_back(running);
    }
  }
  return offsets;
}

double SnapTextDirection(double a, double t) {
  const double r = Wrap360(a - t);
  double axis = 0;
  if (r >= 45 && r < 135)
    axis = 90;
  else if (r >= 135 && r < 225)
    axis = 180;
  else if (r >= 225 && r < 315)
    axis = 270;
  return Wrap360(t + axis);
}

std::vector<double> ArcAngles(const std::vector<double>& distances, double radius, int side) {
  std::vector<double> angles;
  if (radius == 0) return angles;
  for (double d : distances) {
    const double a = d * 57.29577951308232 / radius;
    angles.push_back(side == 1 ? a : -a);
  }
  return angles;
}

std::vector<double> RadialDistances(const std::vector<double>& distances, int side) {
  std::vector<double> out = distances;
  if (side == 1)
    for (double& d : out) d = -d;
  return out;
}

double PerpendicularAngle(double x1, double y1, double x2, double y2, int side) {
  double a = geometry::CalcAngleDeg(x2 - x1, y2 - y1) + (side == 1 ? 90.0 : -90.0);
  a = Wrap360(a);
  return a * geometry::kDegToRad;
}

void HeadingOf(double angle, double* x, double* y) {
  // The quarter turns PerpendicularAngle gives come back to their whole
  // degrees exactly, and the turn's own table gives their cosine and sine.
  const double degrees = angle / geometry::kDegToRad;
  if (degrees * geometry::kDegToRad == angle && std::fmod(degrees, 90.0) == 0) {
    geometry::CosSinOfTurn(degrees, x, y);
    return;
  }
  *x = std::cos(angle), *y = std::sin(angle);
}

}  // namespace commands::edit
