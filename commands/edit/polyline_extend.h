// Lengthening or shortening the first or last segment of an open or closed
// polyline or 3D polyline: a line along its own line, an arc along its own
// circle. The result is always an open, plain polyline.
#pragma once

#include "command/input_request.h"
#include "commands/edit/polyline_edit.h"

namespace command {
class CommandView;
}

namespace commands::edit {

// Which field of an end segment moves: its first point (or an arc's start
// angle) or its second point (an arc's end angle).
inline constexpr int kSideSecond = 1, kSideFirst = 2;

struct ExtendedEnd {
  int segment = 0;           // record offset of the segment that changes
  int side = kSideSecond;    // kSideFirst or kSideSecond
  command::Point3d reference;  // the moving end of a line, the centre of an arc
};

// The end segment meant by a click on segment `hit_segment` of the run at
// `head` (`n` records): the polyline's end nearer the click (compared in the
// plane of the view; the end on a tie) for a one-segment polyline or a
// middle segment, the start for the first and the end for the last. False
// when the run cannot be read.
bool ChooseExtendedEnd(const command::CommandView* view, const geometry::PrimitiveRecord* head,
                       int n, int hit_segment, command::Point2d click, ExtendedEnd* end);

// The run with the chosen end moved towards `target`: a line's end goes to
// the foot of the perpendicular from the target (a 2D line keeps its
// elevation), an arc's angle to the direction of the target from its
// centre. The copy is open and plain (curve kind and number 0) and cleaned
// of degenerate segments; empty when nothing is left or the run is
// unusable.
RecordRun ExtendPolylineEnd(const geometry::PrimitiveRecord* head, int n, const ExtendedEnd& end,
                            command::Point3d target);

}  // namespace commands::edit
