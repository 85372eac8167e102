// The dash walk shared by the pattern painters: pieces of a dash pattern
// laid along a curve measured by distance, drawn or left out in turn.
//
// Only the visible stretches of the curve are walked piece by piece; whole
// periods before, between and after them are stepped over at once, so the
// pattern keeps its phase while a huge curve with a small piece on screen
// costs no more than that piece.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace view {

// Lengths in world units; even positions are drawn, odd ones are gaps.
struct DashPattern {
  std::vector<double> lengths;
  double period = 0;
  // The pattern of a zero-ended list in 0.01 mm, scaled to world units by
  // `factor`; empty when the first two lengths are not both non-zero.
  static DashPattern From(const std::uint16_t* list, double factor);
  bool usable() const { return lengths.size() >= 2 && period > 0; }
};

// Where the walk stands in the pattern.
struct DashPhase {
  int index = 0;
  double remaining = 0;  // of the current piece
  bool drawing() const { return index % 2 == 0; }
  static DashPhase Start(const DashPattern& p) { return {0, p.lengths.empty() ? 0 : p.lengths[0]}; }
};

using Interval = std::pair<double, double>;

// Walks distances 0 .. total from `phase`, calling draw(d0, d1) for the
// part of every drawn piece inside one of the sorted `visible` intervals. A piece
// cut at `total` keeps its rest in `phase`. Returns the distance at which
// the last piece began.
template <typename Draw>
double WalkDashes(const DashPattern& p, double total, const std::vector<Interval>& visible,
                  DashPhase* phase, Draw draw) {
  const int count = static_cast<int>(p.lengths.size());
  double pos = 0, piece_start = 0;
  std::size_t vi = 0;
  // A bound on the work: a walk needs at most a few pieces per visible
  // pixel; this only stops a walk gone wrong by rounding.
  long guard = 0;
  while (pos < total && guard++ < 50000000) {
    while (vi < visible.size() && visible[vi].second <= pos) ++vi;
    const double target = vi < visible.size() ? visible[vi].first : total;
    if (target - pos > 2 * p.period) {
      const double periods = static_cast<double>(static_cast<long long>((target - pos) / p.period)) - 1;
      if (periods > 0) pos += periods * p.period;
    }
    piece_start = pos;
    const double end = pos + phase->remaining;
    const double stop = end < total ? end : total;
    if (phase->drawing() && stop > pos) {
      // Only the part in view is drawn: a long dash never reaches far
      // outside the window.
      for (std::size_t k = vi; k < visible.size() && visible[k].first < stop; ++k)
        if (visible[k].second > pos)
          draw(pos > visible[k].first ? pos : visible[k].first,
               stop < visible[k].second ? stop : visible[k].second);
    }
    if (end >= total) {
      phase->remaining = end - total;
      pos = total;
      break;
    }
    pos = end;
    phase->index = (phase->index + 1) % count;
    phase->remaining = p.lengths[static_cast<std::size_t>(phase->index)];
  }
  return piece_start;
}

}  // namespace view
