// The thorough envelope clean-up of wall junctions drawn as double lines:
// collinear lines are merged across the junction, lines are extended to
// meet inside the rectangle, every meeting point is scored by where it lies
// on the two lines that meet there, and a table of score pairs decides
// which spans between meeting points stay. Pure functions of the gathered
// lines; the caller replaces the old lines by the result.
#pragma once

#include <functional>
#include <vector>

#include "commands/edit/rect_crossings.h"
#include "geometry/primitive_record.h"

namespace commands::edit {

// A point shared by the lines: score -1 an empty entry, 1 an outside end of
// a line, otherwise the score of a meeting point (starting at 0).
struct EnvelopePoint {
  double x = 0, y = 0;
  int score = -1;
};

struct EnvelopeLine {
  geometry::PrimitiveRecord line{};
  // The point-list entries on this line in order along it, and for each
  // the line meeting this one there (-1: the line's own outside end).
  std::vector<int> points, partners;
  int group = 0;
  bool keep = true;  // false once merged into a collinear line
};

struct EnvelopeRun {
  static constexpr int kMaxPoints = 256;
  std::vector<EnvelopeLine> lines;
  std::vector<EnvelopePoint> points;
  bool full = false;  // the point list overflowed and the question was answered OK
};

// The weight a line gives a meeting point: by whether the point lies beyond
// this line's span and beyond the partner's, and whether it is this line's
// first or last meeting point (`at_end`) or one in between.
int EnvelopeWeight(bool beyond_this, bool beyond_partner, bool at_end);
// Whether the span between two points of scores a and b goes.
bool EnvelopeSpanRemoved(int a, int b);
// Whether C-D lies on the line through A-B: the directions of B - A and of
// D - C, C - A and D - A agree within 1e-6 degree (modulo 180).
bool IsCollinear(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                 double dy);

// Collinear lines of one group become one line from the extreme points of
// both; the later line is dropped (keep false).
void MergeCollinearLines(std::vector<EnvelopeLine>* lines);
// Turns every line to run left to right (bottom to top when vertical) and
// enters its ends outside the rectangle (score 1), then the meeting points
// of the infinite lines of one group that lie inside the rectangle (score
// 0). The first time the list would exceed 256 points `go_on` is asked:
// false stops with false; true stops the step that was collecting and
// enters no further point.
bool CollectEnvelopePoints(EnvelopeRun* run, const RangeRect& rect,
                           const std::function<bool()>& go_on);
// Orders each kept line's points along it (by x, by y when vertical).
void OrderEnvelopePoints(EnvelopeRun* run);
// The weights of each line, then its corrections next to outside ends.
void ScoreEnvelopePoints(EnvelopeRun* run);
// The new lines: every run of consecutive kept spans of a line becomes one
// line with the old line's attributes, elevation and height.
std::vector<geometry::PrimitiveRecord> RebuildEnvelopeLines(const EnvelopeRun& run);

// All the steps for the gathered lines (groups already set). 1 with the new
// lines in `pieces`; 0 when the lines cannot be cleaned up (fewer than two);
// -1 when the overflow question was cancelled.
int EnvelopeAdvanced(std::vector<RangeLine> gathered, const RangeRect& rect,
                     const std::function<bool()>& go_on,
                     std::vector<geometry::PrimitiveRecord>* pieces);

}  // namespace commands::edit
