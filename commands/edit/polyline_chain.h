// Chaining loose lines, arcs and open polylines (or 3D lines and open 3D
// polylines) that meet end to end into one polyline: the pieces, the nearest
// piece to a point, ordering end to end, making consecutive segments meet,
// closing and the final clean-up. The drawing-side collection lives in the
// make-polyline command; these routines work on record copies.
#pragma once

#include <functional>
#include <vector>

#include "command/input_request.h"
#include "commands/edit/polyline_edit.h"
#include "geometry/chain_sort.h"

namespace commands::edit {

// The kind of polyline a base of `type` chains into: OBJ_POLYLINE for a
// line, arc or polyline, OBJ_3DPOLY for a 3D line or 3D polyline, else 0.
int ChainKindOf(int type);

// Whether the primitive at `head` can join a chain of `kind`: a line whose
// ends differ, an arc with a radius above 0 and different angles, a plain
// open polyline (a 3D line whose ends differ, an open 3D polyline of byte 16
// 0 for kind OBJ_3DPOLY), readable within `available` records.
bool IsChainPiece(const geometry::PrimitiveRecord* head, int available, int kind);

// The two ends of a piece in its own direction; z is 0 for 2D pieces.
void PieceEnds(const geometry::PrimitiveRecord* head, command::Point3d* start,
               command::Point3d* end);

// Whether `r` agrees with `base` in every switched attribute: the layer by
// its 12 bits, colour, line type, width, group, and elevation and thickness
// (0 for figures other than lines, arcs, circles and polylines), exactly.
bool SameChainAttributes(const geometry::PrimitiveRecord& base, const geometry::PrimitiveRecord& r,
                         const geometry::ChainFilterSwitches& on);

struct NearestPiece {
  int index = -1;
  command::Point3d nearer, far;
};

// The piece of `kind` among the first `count` records nearest to `p` (the
// smaller 3D distance of its two ends), walked by record counts; of equally
// near ones the first. `admitted` (optional) must accept the index; with a
// tolerance (>= 0) the distance must not exceed it. The nearer end is the
// piece's start unless its end is strictly nearer.
NearestPiece FindNearestPiece(const geometry::PrimitiveRecord* records, int count, int kind,
                              command::Point3d p, double tolerance,
                              const std::function<bool(int)>& admitted);

// The pieces (each a primitive's records) put end to end from `start`: each
// time the piece nearest the current point is taken and turned to start at
// its nearer end. A line or arc becomes one segment (a reversed line's ends
// exchanged, a reversed arc marked clockwise); a polyline gives its
// segments, reversed in order with each line's ends exchanged and each
// arc's direction bit inverted when it is taken backwards. The result is a
// head of `kind` (attributes zero, open, plain) and the segments, with the
// head's record count set.
RecordRun OrderPieces(const std::vector<RecordRun>& pieces, command::Point3d start, int kind);

// Makes the end of segment `a` and the start of segment `b` meet: two lines
// at their crossing, a line and an arc where the line meets the circle (or
// the circle point nearest the line), two arcs where the circles meet (or,
// when they do not, where the line of the centres meets the first circle,
// the second refitted through that point), two 3D lines at their crossing,
// else the second's start moved to the first's end. With `closing_test` the
// segments are changed only when they meet ahead of them (the closing test
// of a chain); false when they do not.
bool JoinSegments(geometry::PrimitiveRecord* a, geometry::PrimitiveRecord* b, bool closing_test);

// Joins every segment of the run (a head with its segments) to the next;
// with `close` the last is joined to the first when they meet ahead of
// each other, else a closing line (3D line) with the last segment's
// attributes is appended; the run is then marked closed.
void JoinChainRun(RecordRun* run, bool close);

// The final clean-up: degenerate segments removed and each line merged
// with a following line of the same direction. Empty when nothing is left.
RecordRun CleanChainRun(RecordRun run);

}  // namespace commands::edit
