// The candidate circles of TANCIRCLE that touch two circles (or arcs, taken
// as their full circles) with a given radius. Its other two kinds use the
// constructions of CIRCLE's tangent types (circle_tangents.h): three lines,
// and two lines with a radius.
#pragma once

#include <array>

#include "commands/draw/circle_tangents.h"

namespace commands::draw {

struct TwoCircleCandidates {
  // kOk, or kRadiusTooSmall (43967) / kRadiusTooLarge (43968): no candidate.
  TwoFigureStatus status = TwoFigureStatus::kOk;
  int relation = 0;  // ClassifyCirclePair with the smaller circle first
  // Centres C1 to C8 of circles of the given radius touching both circles.
  // A pair of candidates that does not exist repeats C1; a pair that only
  // touches gives its touching point twice.
  std::array<Point2d, 8> centres{};
};

// The candidates for radius `radius` > 0; the circles count with the
// smaller first, so the order they were picked in does not matter.
TwoCircleCandidates TangentCirclesOfTwoCircles(Circle2d first, Circle2d second, double radius);

// The centre the preview shows for the pointer at `cursor`: the nearest of
// C1-C4 and the nearest of C5-C8 (each the later on a tie), then the nearer
// of those two (the one of C5-C8 on a tie).
Point2d ChooseTwoCircleCentre(const TwoCircleCandidates& candidates, Point2d cursor);

}  // namespace commands::draw
