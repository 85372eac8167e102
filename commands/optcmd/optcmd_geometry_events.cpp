#include "commands/optcmd/optcmd_geometry_events.h"

#include "geometry/angles.h"
#include "geometry/curve_points.h"
#include "geometry/intersections.h"

namespace command::optcmd {

namespace {

constexpr std::int32_t kI2 = ORV_OPTCMD_I2, kI4 = ORV_OPTCMD_I4, kR8 = ORV_OPTCMD_R8;

std::int16_t& I2(OrvOptCmdArg* args, int i) { return *static_cast<std::int16_t*>(args[i].value); }
std::int32_t& I4(OrvOptCmdArg* args, int i) { return *static_cast<std::int32_t*>(args[i].value); }
double& R8(OrvOptCmdArg* args, int i) { return *static_cast<double*>(args[i].value); }

std::int32_t AngleRad(OptionCommandSession&, OrvOptCmdArg* a) {
  R8(a, 2) = geometry::CalcAngleRad(R8(a, 0), R8(a, 1));
  return ORV_OPTCMD_DONE;
}
std::int32_t AngleDeg(OptionCommandSession&, OrvOptCmdArg* a) {
  R8(a, 2) = geometry::CalcAngleDeg(R8(a, 0), R8(a, 1));
  return ORV_OPTCMD_DONE;
}
// The input keeps its value; the result is the angle in 0-360.
std::int32_t NormalizeAngle(OptionCommandSession&, OrvOptCmdArg* a) {
  double angle = R8(a, 0);
  R8(a, 1) = geometry::NormalizeAngleDeg(&angle);
  return ORV_OPTCMD_DONE;
}
std::int32_t Parallel(OptionCommandSession&, OrvOptCmdArg* a) {
  I2(a, 8) = static_cast<std::int16_t>(
      geometry::IsParallel(R8(a, 0), R8(a, 1), R8(a, 2), R8(a, 3), R8(a, 4), R8(a, 5), R8(a, 6), R8(a, 7)));
  return ORV_OPTCMD_DONE;
}
std::int32_t PerpendicularFoot(OptionCommandSession&, OrvOptCmdArg* a) {
  I2(a, 8) = static_cast<std::int16_t>(geometry::CalcPerpendicularFoot(R8(a, 0), R8(a, 1), R8(a, 2), R8(a, 3),
                                                                        R8(a, 4), R8(a, 5), &R8(a, 6), &R8(a, 7)));
  return ORV_OPTCMD_DONE;
}
// Parallel lines leave the point at the first line's first point.
std::int32_t LineLine(OptionCommandSession&, OrvOptCmdArg* a) {
  R8(a, 8) = R8(a, 0), R8(a, 9) = R8(a, 1);
  I4(a, 10) = geometry::IntersectLineLine(R8(a, 0), R8(a, 1), R8(a, 2), R8(a, 3), R8(a, 4), R8(a, 5), R8(a, 6),
                                          R8(a, 7), &R8(a, 8), &R8(a, 9));
  return ORV_OPTCMD_DONE;
}

// The crossings with `inputs` values in front of the two points and their
// count.
using Crossing7 = std::int16_t (*)(double, double, double, double, double, double, double, double*, double*,
                                   double*, double*);
template <Crossing7 F>
std::int32_t Cross7(OptionCommandSession&, OrvOptCmdArg* a) {
  I4(a, 11) = F(R8(a, 0), R8(a, 1), R8(a, 2), R8(a, 3), R8(a, 4), R8(a, 5), R8(a, 6), &R8(a, 7), &R8(a, 8),
                &R8(a, 9), &R8(a, 10));
  return ORV_OPTCMD_DONE;
}
using Crossing9 = std::int16_t (*)(double, double, double, double, double, double, double, double, double,
                                   double*, double*, double*, double*);
template <Crossing9 F>
std::int32_t Cross9(OptionCommandSession&, OrvOptCmdArg* a) {
  I4(a, 13) = F(R8(a, 0), R8(a, 1), R8(a, 2), R8(a, 3), R8(a, 4), R8(a, 5), R8(a, 6), R8(a, 7), R8(a, 8),
                &R8(a, 9), &R8(a, 10), &R8(a, 11), &R8(a, 12));
  return ORV_OPTCMD_DONE;
}
std::int32_t ArcArc(OptionCommandSession&, OrvOptCmdArg* a) {
  I4(a, 14) = geometry::IntersectArcArc(R8(a, 0), R8(a, 1), R8(a, 2), R8(a, 3), R8(a, 4), R8(a, 5), R8(a, 6),
                                        R8(a, 7), R8(a, 8), R8(a, 9), &R8(a, 10), &R8(a, 11), &R8(a, 12),
                                        &R8(a, 13));
  return ORV_OPTCMD_DONE;
}
std::int32_t CircleArc(OptionCommandSession&, OrvOptCmdArg* a) {
  I4(a, 12) = geometry::IntersectCircleArc(R8(a, 0), R8(a, 1), R8(a, 2), R8(a, 3), R8(a, 4), R8(a, 5), R8(a, 6),
                                           R8(a, 7), &R8(a, 8), &R8(a, 9), &R8(a, 10), &R8(a, 11));
  return ORV_OPTCMD_DONE;
}
std::int32_t CircleCircle(OptionCommandSession&, OrvOptCmdArg* a) {
  I4(a, 10) = geometry::IntersectCircleCircle(R8(a, 0), R8(a, 1), R8(a, 2), R8(a, 3), R8(a, 4), R8(a, 5),
                                              &R8(a, 6), &R8(a, 7), &R8(a, 8), &R8(a, 9));
  return ORV_OPTCMD_DONE;
}
std::int32_t AngleOnArc(OptionCommandSession&, OrvOptCmdArg* a) {
  I2(a, 3) = static_cast<std::int16_t>(geometry::IsAngleOnArc(R8(a, 0), R8(a, 1), R8(a, 2)));
  return ORV_OPTCMD_DONE;
}
std::int32_t Outcode(OptionCommandSession&, OrvOptCmdArg* a) {
  I4(a, 6) = geometry::CalcOutcode(R8(a, 0), R8(a, 1), R8(a, 2), R8(a, 3), R8(a, 4), R8(a, 5));
  return ORV_OPTCMD_DONE;
}
std::int32_t PointOnCircle(OptionCommandSession&, OrvOptCmdArg* a) {
  geometry::CalcPointOnCircle(R8(a, 0), R8(a, 1), R8(a, 2), R8(a, 3), &R8(a, 4), &R8(a, 5));
  return ORV_OPTCMD_DONE;
}

#define R8S2 kR8, kR8
#define R8S4 R8S2, R8S2
#define R8S8 R8S4, R8S4
constexpr EventRow kRows[] = {
    {197, kAllGenerations, "ORV_OPTCMD_EVENT_ANGLE_RAD", AngleRad, 3, {R8S2, kR8}},
    {198, kAllGenerations, "ORV_OPTCMD_EVENT_ANGLE_DEG", AngleDeg, 3, {R8S2, kR8}},
    {199, kAllGenerations, "ORV_OPTCMD_EVENT_NORMALIZE_ANGLE", NormalizeAngle, 2, {kR8, kR8}},
    {200, kAllGenerations, "ORV_OPTCMD_EVENT_IS_PARALLEL", Parallel, 9, {R8S8, kI2}},
    {201, kAllGenerations, "ORV_OPTCMD_EVENT_PERPENDICULAR_FOOT", PerpendicularFoot, 9, {R8S4, R8S2, R8S2, kI2}},
    {202, kAllGenerations, "ORV_OPTCMD_EVENT_INTERSECT_LINE_LINE", LineLine, 11, {R8S8, R8S2, kI4}},
    {203, kAllGenerations, "ORV_OPTCMD_EVENT_INTERSECT_LINE_CIRCLE", Cross7<geometry::IntersectLineCircle>, 12,
     {R8S4, R8S2, kR8, R8S4, kI4}},
    {204, kAllGenerations, "ORV_OPTCMD_EVENT_INTERSECT_SEGMENT_CIRCLE", Cross7<geometry::IntersectSegmentCircle>,
     12, {R8S4, R8S2, kR8, R8S4, kI4}},
    {205, kAllGenerations, "ORV_OPTCMD_EVENT_INTERSECT_LINE_ARC", Cross9<geometry::IntersectLineArc>, 14,
     {R8S8, kR8, R8S4, kI4}},
    {206, kAllGenerations, "ORV_OPTCMD_EVENT_INTERSECT_SEGMENT_ARC", Cross9<geometry::IntersectSegmentArc>, 14,
     {R8S8, kR8, R8S4, kI4}},
    {207, kAllGenerations, "ORV_OPTCMD_EVENT_INTERSECT_ARC_ARC", ArcArc, 15, {R8S8, R8S2, R8S4, kI4}},
    {208, kAllGenerations, "ORV_OPTCMD_EVENT_INTERSECT_CIRCLE_ARC", CircleArc, 13, {R8S8, R8S4, kI4}},
    {209, kAllGenerations, "ORV_OPTCMD_EVENT_INTERSECT_CIRCLE_CIRCLE", CircleCircle, 11, {R8S4, R8S2, R8S4, kI4}},
    {210, kAllGenerations, "ORV_OPTCMD_EVENT_IS_ANGLE_ON_ARC", AngleOnArc, 4, {kR8, R8S2, kI2}},
    {211, kAllGenerations, "ORV_OPTCMD_EVENT_OUTCODE", Outcode, 7, {R8S4, R8S2, kI4}},
    {212, kAllGenerations, "ORV_OPTCMD_EVENT_POINT_ON_CIRCLE", PointOnCircle, 6, {R8S4, R8S2}},
};
#undef R8S8
#undef R8S4
#undef R8S2

}  // namespace

std::span<const EventRow> GeometryEvents() { return kRows; }

}  // namespace command::optcmd
