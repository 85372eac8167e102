// The numbers of the parallel copy: the distance list and its check, the
// cumulative offsets of a series of copies, the direction a text moves in,
// the angles of copies along a circular baseline and the perpendicular of
// a line towards a side.
#pragma once

#include <string_view>
#include <vector>


namespace commands::edit {

// The largest distance a field may hold (either sign).
inline constexpr double kMaxDistance = 8.988465674311579e307;

// What is wrong with a distance or a distance list.
enum class DistanceError {
  kNone,
  kCharacter,  // a character other than digits, "+", ",", "-" and "."
  kNumber,     // a piece that is no finite number, is 0 or lies out of range
};

// One distance as the fields take it: a finite number other than 0 within
// kMaxDistance; an empty text fails.
bool ReadDistance(std::string_view text, double* value);
// Checks a comma-separated list; every piece is checked as one distance
// (an empty piece, as in "1000,,2000", fails). `values` (optional) receives
// the pieces.
DistanceError CheckDistanceList(std::string_view text, std::vector<double>* values = nullptr);

// The distances of one round in drawing units: the list (plural) or the
// single distance, times the entered-length factor. With `move` the list
// is replaced by its sum and the copy count becomes 1. False (nothing
// written) when a stored list or distance does not pass the check.
bool GetDistances(bool plural, double single, std::string_view list, double unit_ratio,
                  bool move, std::vector<double>* distances, int* copy_count);

// The place of every copy: `copy_count` rounds of the list, each copy at the
// sum of all distances used so far.
std::vector<double> CumulativeOffsets(const std::vector<double>& distances, int copy_count);

// The direction (degrees, 0..360) a text at angle t moves in when the side
// point lies at angle a from its reference point: the text's own axis
// nearest to a.
double SnapTextDirection(double a, double t);

// The distances as angles (degrees) along a baseline circle of `radius`:
// d * 57.29577951308232 / radius, positive for side 1 and negative for side
// 2. Empty for a radius of 0.
std::vector<double> ArcAngles(const std::vector<double>& distances, double radius, int side);

// The distances negated for side 1 (the side point inside the curve).
std::vector<double> RadialDistances(const std::vector<double>& distances, int side);

// The direction (radians) perpendicular to the line from (x1, y1) to
// (x2, y2): 90 degrees to the left for side 1, to the right for side 2.
double PerpendicularAngle(double x1, double y1, double x2, double y2, int side);

// The unit vector at `angle` radians. The quarter turns as PerpendicularAngle
// gives them (90, 180 and 270 degrees times geometry::kDegToRad) and 0 come
// out exactly: the cosine of the double nearest pi/2 is 6e-17, which moves a
// horizontal line copied 8e306 away by 5e290 along itself, far more than its
// length, so both its ends became one point.
void HeadingOf(double angle, double* x, double* y);

}  // namespace commands::edit
