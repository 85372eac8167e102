// The geometry of the break pass between base figures: every target loses
// the part that lies inside a base curve or between two base lines. Each
// routine fills a PieceSplit (keep flag 1 = the removed part) for one
// target and returns 1, or 0 when the target stays as it is. Nothing here
// touches the drawing.
#pragma once

#include "command/input_request.h"
#include "commands/edit/piece_split.h"
#include "geometry/primitive_record.h"

namespace command {
class CommandView;
}

namespace commands::edit {

struct BreakBases {
  // The first base: a line, or the two records of a circle, arc, ellipse or
  // elliptic arc. The second base is a line, used when the first is one.
  geometry::PrimitiveRecord first[2] = {};
  geometry::PrimitiveRecord second[2] = {};
  // Where each base was picked: it tells which side of a base line that
  // passes the other line's crossing faces the removed part.
  command::Point2d pick1, pick2;
  int automatic = 0;  // "Auto": only crossings within the figures as drawn
  int invert = 0;     // Ctrl at the second pick: the outside goes instead
  const command::CommandView* view = nullptr;
};

// 1 when the point lies between the two base lines (inverted by `invert`).
// The lines are oriented first: parallel lines alike; crossing lines that
// end short of their meeting point Q towards Q, lines that pass Q with their
// first end on the side of their pick point.
int IsBetweenBaseLines(const BreakBases& bases, double px, double py);

// A line target between two base lines: the part of the target between its
// crossings with the base lines goes (only what lies on the target; with
// "Auto" both crossings must lie within both lines).
int SplitLineAtBaseLines(const BreakBases& bases, const geometry::PrimitiveRecord* target,
                         PieceSplit* split);
// A line target through a base circle, arc, ellipse or elliptic arc: the
// chord inside goes when both ends of the target lie outside the curve.
int SplitLineAtBaseCurve(const BreakBases& bases, const geometry::PrimitiveRecord* target,
                         PieceSplit* split);
// A circle, arc, ellipse or elliptic arc target across two base lines: the
// pieces between the lines go; two tangent lines take the whole target.
int SplitCurveAtBaseLines(const BreakBases& bases, const geometry::PrimitiveRecord* target,
                          PieceSplit* split);
// A curve target against a base curve: cut where they cross (at least two
// points), the pieces inside the base go.
int SplitCurveAtBaseCurve(const BreakBases& bases, const geometry::PrimitiveRecord* target,
                          PieceSplit* split);

// The pair routine for the target's kind and the first base's kind; 0 for
// other kinds, lines of zero length and records with values that are not
// finite.
int SplitTargetBetweenBases(const BreakBases& bases, const geometry::PrimitiveRecord* target,
                            PieceSplit* split);

}  // namespace commands::edit
