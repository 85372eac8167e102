// One vertex of a polyline, 3D polyline or curve control polygon: the
// segments that meet there, and moving it, adding a vertex beyond an end
// and deleting it, on a work copy of the run.
//
// A Bezier control polygon (curve kind 4) holds its segments in pairs: an
// odd offset runs from an anchor to its out-handle, an even one from an
// in-handle to the next anchor. Its vertices are anchors and handle points.
#pragma once

#include "commands/edit/polyline_edit.h"

namespace commands::edit {

inline constexpr int kBezierAnchor = 1, kBezierInHandle = 2, kBezierOutHandle = 3;

struct PolyVertex {
  int hit = 0;          // the segment clicked
  bool at_end = false;  // the vertex is its end (else its start)
  int prev = 0;         // the segment that ends at the vertex (0 none)
  int next = 0;         // the segment that begins there (0 none)
  int bezier_kind = kBezierAnchor;
};

// 1 when the run is a Bezier control polygon.
bool IsBezierPolygon(const geometry::PrimitiveRecord* head);

// The vertex at the start or end of segment `hit` with its neighbours (a
// closed run wraps round). `ListSegments` must accept the run.
PolyVertex VertexOf(const geometry::PrimitiveRecord* head, int n, int hit, bool at_end);

// An arc record rebuilt through three points, run from `from` through
// `middle` to `to`: its centre, radius, angles and direction bit. False
// (nothing changed) when no such arc exists.
bool SetArcThrough(geometry::PrimitiveRecord* arc, command::Point2d from, command::Point2d middle,
                   command::Point2d to);

// Whether an arc through the far end, the middle and P can be built:
// points 1e-6 apart (squared) or more, not collinear, the radius within
// the largest an arc may have, two different angles. P on the far end
// itself passes (the arc collapses and is dropped).
bool CheckArcThrough3Points(command::Point2d far_end, command::Point2d middle, command::Point2d p);

// Moves the vertex of `base` by `delta` into `out` (a copy of `base`): line
// ends move, neighbouring arcs are rebuilt through their far end, their
// middle and the moved vertex; a Bezier anchor takes both handles along,
// a handle point mirrors the opposite handle through its anchor.
void MoveVertexInRun(const RecordRun& base, const PolyVertex& v, command::Point3d delta,
                     RecordRun* out);

// Whether the destination of a moved vertex is refused: it would make a
// neighbouring arc impossible, or collapse the only segment.
bool MoveDestinationRefused(const RecordRun& base, const PolyVertex& v, command::Point3d p);

// A run with a new straight segment (a 3D line in a 3D polyline) from the
// polyline's end to `p` (at_start false) or from `p` to its start; a Bezier
// polygon gets a new handle pair. Empty for a closed run.
RecordRun AddVertexToRun(const RecordRun& base, bool at_start, command::Point3d p);

// The run without the vertex: an end vertex drops its segment, an inner one
// joins its two segments into one straight line; a Bezier anchor or handle
// point drops its segments as pairs. Empty when too little would be left.
RecordRun DeleteVertexFromRun(const RecordRun& base, const PolyVertex& v);

// ----- Moving one segment; its neighbours follow.

struct SegmentNeighbours {
  int segment = 0;  // the picked segment
  int prev = 0;     // the segment before it (a closed run wraps round)
  int next = 0;     // the segment after it
};
// The neighbours of segment `d`. In a Bezier polygon the tangent bar moves
// as one: for an even d the pair is d and d + 1, for an odd d it is d - 1
// and d (segment 1 of an open polygon stands alone).
SegmentNeighbours NeighboursOf(const geometry::PrimitiveRecord* head, int n, int d);

// Moves the segment by `delta` into `out` (a copy of `base`): lines move
// whole, an arc by its centre; a neighbouring line follows with its
// touching end and a neighbouring arc is rebuilt through its far end, its
// middle and the moved touching end. A Bezier tangent bar moves whole; in a
// 3D polyline z moves too.
void MoveSegmentInRun(const RecordRun& base, const SegmentNeighbours& s, command::Point3d delta,
                      RecordRun* out);

// Whether a moved segment is refused: a neighbouring arc that cannot be
// built through its far end, its middle and the moved end; a curve polygon
// of one or two segments that would lose one.
bool SegmentMoveRefused(const RecordRun& base, const SegmentNeighbours& s,
                        command::Point3d delta);

// ----- Inserting a vertex into a segment.

// The work copy of an insertion into segment `hit`: the run with the
// segment doubled (a line, 3D line or arc, each half ending or beginning at
// the new vertex), or for a Bezier polygon a handle pair doubled (the
// first and last segments tripled with a mirrored handle). `first` and
// `second` are the two edit segments that end and begin at the new vertex.
struct InsertCopy {
  RecordRun run;
  int first = 0, second = 0;
  command::Point3d start;  // where the new vertex begins
};
// False when the insertion is refused: no such segment, or a Bezier hit on
// the first segment of the last handle pair, which has no pair after it.
bool BuildInsertCopy(const RecordRun& base, int hit, command::Point3d at, InsertCopy* copy);

// Puts the new vertex of the work copy at `p` (the copy's start keeps the
// original halves, so repeated moves do not drift): lines take it as their
// end or start, arc halves are rebuilt through their far end, their middle
// and `p`; Bezier edit segments are translated so that they meet at `p`.
void MoveInsertedVertex(const InsertCopy& copy, command::Point3d p, RecordRun* out);

// Whether the new vertex may go to `p`: an arc's halves must both be
// buildable; a Bezier anchor must leave the anchor it was doubled from.
bool InsertDestinationRefused(const InsertCopy& copy, command::Point3d p);

}  // namespace commands::edit
