// Direction angles and arcs in the plane.
//
// Angles in drawings are degrees, counter-clockwise from the positive x axis.
// The normal range is the closed interval 0..360: 0 and 360 are both normal
// and stay different values, so an arc ending at 90 does not contain 360.
// An arc runs counter-clockwise from its start to its end angle; after
// normalising, start > end means it runs through 0 and start == end is the
// full circle.
#pragma once

namespace geometry {

inline constexpr double kDegToRad = 0.017453292519943295;
inline constexpr double kRadToDeg = 57.29577951308232;
inline constexpr double kTwoPi = 6.283185307179586;

// Direction of (dx, dy) in radians, 0 up to (not including) 2 pi; 0 for the
// zero vector.
double CalcAngleRad(double dx, double dy);

// Direction of (dx, dy) in degrees, normalised into 0..360; 0 for the zero
// vector. A direction a hair below the positive x axis comes out as 360.
double CalcAngleDeg(double dx, double dy);

// Brings *angle into 0..360, writes it back and returns it. Values already in
// range are untouched; negative angles end in [0, 360) (-360 gives 0), angles
// above 360 end in (0, 360] (720 gives 360). Takes the same time for any
// magnitude; NaN and infinities become 0.
double NormalizeAngleDeg(double* angle);

// 1 when `angle` lies on the counter-clockwise arc from `start` to `end`,
// ends included, else 0. All three are normalised first.
int IsAngleOnArc(double start, double end, double angle);

// 1 when two angles are the same direction within 1e-6 degree (modulo
// 360), else 0; 0 when either is not finite.
int AnglesEqual(double a, double b);

// 1 when the directions of the segments p1-p2 and p3-p4 differ by less
// than 1e-6 degree modulo 180 (either way along), else 0.
int IsParallelByAngle(double x1, double y1, double x2, double y2, double x3, double y3,
                      double x4, double y4);

// The cosine and sine of a turn by `angle` degrees, exact at every whole
// number of quarter turns.
void CosSinOfTurn(double angle, double* cos, double* sin);

}  // namespace geometry
