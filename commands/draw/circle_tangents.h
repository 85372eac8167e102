// The candidate circles of the two tangent types of CIRCLE: the circles
// tangent to three lines, and the circles of a given radius tangent to two
// figures (lines, or circles and arcs taken as their full circles). The
// command previews the candidate nearest to the pointer and adds it on the
// last click.
#pragma once

#include <array>
#include <optional>

#include "commands/draw/tangent_geometry.h"

namespace commands::draw {

struct Circle2d {
  Point2d centre;
  double radius = 0;
};

// The full circle of a circle or arc record.
Circle2d CircleOfRecord(const geometry::PrimitiveRecord* head);

// ----- Tangent to three lines
enum class ThreeLineStatus {
  kOk,
  kAllParallel,  // 43966: the second line is asked again
  kNoTangent,    // 43970: a line of the parallel pair has no length; start again
  kConcurrent,   // the three lines meet in one point: no circle; the third line again
};

struct ThreeLineCircles {
  ThreeLineStatus status = ThreeLineStatus::kOk;
  // Two of the lines are parallel: two candidates of one radius, nearest
  // to the crossing of the other two lines first. Otherwise the three
  // excircles and then the incircle.
  bool two_candidates = false;
  std::array<Circle2d, 4> candidates{};
  int count = 0;
};

ThreeLineCircles CirclesTangentToThreeLines(const Line2d& l1, const Line2d& l2, const Line2d& l3);

// The candidate the preview shows for the pointer at `cursor`: of two, the
// nearer (the second on a tie); of four, the nearest (the later on a tie).
Circle2d ChooseThreeLineCircle(const ThreeLineCircles& circles, Point2d cursor);

// ----- Tangent to two figures, with a given radius
// A picked figure: a line, or the full circle of a circle or an arc.
struct TangentFigure {
  bool is_line = false;
  Line2d line;
  Circle2d circle;
};

enum class TwoFigureStatus {
  kOk,
  kParallel,        // 43969 "指定した線分は平行です。": step 0
  kRadiusTooSmall,  // 43967: step 0 and the fixed-radius dialog
  kRadiusTooLarge,  // 43968: step 0 and the fixed-radius dialog
  kNoTangent,       // 43970: a picked line has no length
};

struct TwoFigureCircles {
  TwoFigureStatus status = TwoFigureStatus::kOk;
  // Relation of the two circles (ClassifyCirclePair) when both are circles.
  int relation = 0;
  // Slots S1-S8; an empty slot offers no candidate.
  std::array<std::optional<Point2d>, 8> centres{};
  double radius = 0;
  int count() const;
};

// Every centre of a circle of radius r tangent to both figures.
TwoFigureCircles CirclesTangentToTwoFigures(const TangentFigure& first,
                                            const TangentFigure& second, double r);

// The candidate nearest to the pointer (the later on a tie); nullopt when
// there is none.
std::optional<Point2d> ChooseTwoFigureCentre(const TwoFigureCircles& circles, Point2d cursor);

}  // namespace commands::draw
