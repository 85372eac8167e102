// Checks of the figures a journey drew, on the saved file as the
// independent reader reads it: where each click landed against the end
// points, centres, radii, angles and axes the figures keep. Rows of the
// journeys write their expectation with these in drawing units.
//
//   [](const journeys::IndependentDrawing& added) {
//     const journeys::Xy centre = journeys::LandedAt(20000, 20000);
//     EXPECT_TRUE(added.HoldsCircle(centre, journeys::Distance(centre, journeys::LandedAt(25000, 20000))));
//   }
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "journeys/independent_drawing.h"

namespace journeys {

using Xy = std::array<double, 2>;

// The exact drawing point a press of the running journey asked at (x, y)
// gave the command (the pixel's point, no snap).
Xy LandedAt(double x, double y);

double Distance(Xy a, Xy b);
// The direction from `from` to `to` in degrees, 0 to 360.
double Degrees(Xy from, Xy to);
// The centre of the circle through three points.
Xy Circumcentre(Xy a, Xy b, Xy c);
// Whether `angle` lies on the counter-clockwise sweep from `start` to `end`.
bool OnSweep(double angle, double start, double end);
// The point `r` from `centre` in the direction of `towards`.
Xy Towards(Xy centre, Xy towards, double r);

// Every end of the added lines lies `r` from `centre`, and each point of
// `ends` is the end of one of them: a polygon drawn on that circle.
void ExpectLinesOnCircle(const IndependentDrawing& added, Xy centre, double r, const std::vector<Xy>& ends);
// The lines chain from `first` on, each side starting where the one
// before ends; the chain's points, `first` included (fewer when it breaks
// off, which fails).
std::vector<Xy> ExpectChainFrom(const IndependentDrawing& added, Xy first);
// The ellipse whose one axis runs between `axis_from` and `axis_to` (the
// centre between them) and which passes through `via`.
void ExpectEllipseOfAxisThrough(const SavedEllipse& e, Xy axis_from, Xy axis_to, Xy via);
// The ellipse of that centre and half axes along x and y (its turn 0 or
// half a turn, or a quarter with the axes swapped).
void ExpectUprightEllipse(const SavedEllipse& e, Xy centre, double x_radius, double y_radius);
// An elliptic arc runs from the direction of `from` to that of `to`, seen
// from its centre (as the angle of the point on the ellipse or as its
// parameter: either way the ends are those points' directions).
void ExpectEllipticArcEnds(const SavedEllipse& e, Xy from, Xy to);
// The arc from `a` to `b` (either way round) through `via`.
void ExpectArcThrough(const IndependentDrawing& added, Xy a, Xy b, Xy via);
// The arc of radius `r` whose ends are `a` and `b` and whose middle lies on
// the side of the line a-b where `side` lies.
void ExpectArcOverChord(const IndependentDrawing& added, Xy a, Xy b, double r, Xy side);
void ExpectCorners(const SavedPolyline& polyline, const std::vector<Xy>& corners);
// The only added polyline is a curve of that kind whose control polygon
// has these straight segments: the program divides the curve into its
// generated polyline again when it reads the drawing, and saves the curve
// alone.
void ExpectControlSegments(const IndependentDrawing& added, int kind, const std::vector<std::pair<Xy, Xy>>& segments);

}  // namespace journeys
