// Reshaping one polyline or 3D polyline: its segments read safely, cut at a
// point, divided into open pieces, and the merges of two lines, two arcs of
// one circle or two open polylines into one.
//
// A segment is addressed by the record offset of its first record from the
// head (1 for the first): a line or 3D line takes one record, an arc two.
// A polyline runs through a line from (x1, y1) to (x2, y2) and through an
// arc counter-clockwise from its start to its end angle, or clockwise from
// the end to the start angle when the arc's kFlagReversed bit is set.
#pragma once

#include <vector>

#include "command/input_request.h"
#include "geometry/primitive_record.h"

namespace command {
class CommandView;
}

namespace commands::edit {

using RecordRun = std::vector<geometry::PrimitiveRecord>;

// The segment offsets of the polyline or 3D polyline at `head`, of which
// `available` records are readable. False for a run that cannot be edited
// safely: a record count that runs past the records available, fewer than
// one segment, a member of another kind, an arc without its second record
// or with a radius that is not positive.
bool ListSegments(const geometry::PrimitiveRecord* head, int available, std::vector<int>* offsets);

// The points where the polyline enters and leaves the segment; a 2D
// segment's z is its elevation.
void SegmentTravelEnds(const geometry::PrimitiveRecord* segment, command::Point3d* start,
                       command::Point3d* end);

// Where along the segment a point lies in the direction of travel: the
// distance from the entering end for lines, the swept angle from it for
// arcs. Orders two points on one segment.
double TravelPosition(const geometry::PrimitiveRecord* segment, command::Point3d p);

// A point on a segment where a polyline is cut.
struct CutPoint {
  int segment = 0;         // record offset of the segment
  command::Point3d point;  // on the segment (an arc's point lies on its circle)
};

// Writes the part of the segment between two points of it, in the
// direction of travel (`from` before `to`), into `out` (one record, two for
// an arc); the segment's own records are not changed. A line or 3D line
// takes the points; an arc takes their angles about its centre and keeps
// its direction bit. `unlink` clears the link number.
void CutSegment(const geometry::PrimitiveRecord* segment, const command::Point3d* from,
                const command::Point3d* to, bool unlink, geometry::PrimitiveRecord* out);

// Divides a polyline or 3D polyline (`n` records from `head`, checked by
// ListSegments) into open pieces. An open polyline is cut at `first`
// (`second` is not used): the part before it and the part after it. A
// closed one is cut at both points, P1 then P2 taken in the polyline's
// order: the part from P2 through the polyline's start round to P1, and the
// part from P1 to P2. Each piece keeps the head's attributes, is open and
// plain (a generated polyline loses its curve kind and number), and is
// cleaned of degenerate segments; a piece that keeps no segment is left out.
// `unlink` clears the link number of the cut segments.
std::vector<RecordRun> DividePolyline(const geometry::PrimitiveRecord* head, int n, bool closed,
                                      CutPoint first, CutPoint second, bool unlink);

// ----- Merging two primitives of one kind into one.

// The two ends of the line that joins lines a1-a2 and b1-b2: the two ends
// farthest apart, or for a parallel copy of the first line (or the same
// segment) the far end of the first from its pick foot and the second's
// end beyond it.
void MergeLines(command::Point2d a1, command::Point2d a2, command::Point2d b1, command::Point2d b2,
                command::Point2d foot, command::Point2d* p, command::Point2d* q);

// The angles (start, end) of the arc that joins two arcs of one circle,
// each with the foot of its pick; the same arc twice gives 0 to 360. `point`
// gives the point of the circle (or ellipse) at an angle.
using CurvePointAt = command::Point2d (*)(const void* curve, double angle);
void MergeArcs(double s1, double e1, command::Point2d foot1, double s2, double e2,
               command::Point2d foot2, bool same, double centre_x, double centre_y,
               CurvePointAt point, const void* curve, double* start, double* end);

// End codes of a pick on an open polyline.
inline constexpr int kPolylineStart = 1, kPolylineEnd = 2;

// The end of the open polyline meant by a click on segment `hit_segment`:
// kPolylineStart or kPolylineEnd. A click on the first segment takes the
// start and one on the last the end; on a middle segment, or on a single
// segment, the nearer end, compared in the plane of the view (null: the
// plan); the start only when strictly nearer.
int ChoosePolylineEnd(const command::CommandView* view, const geometry::PrimitiveRecord* head,
                      int n, int hit_segment, command::Point2d click);

// A polyline run hit-tested at a click as a plain polyline, so that a
// generated one is hit like any other: the copy tested (its kind cleared),
// the point tested (the world point in a plan view, the view point
// otherwise) and the member hit, for further tests on the same copy.
struct PlainPolylineHit {
  RecordRun copy;
  command::Point2d point;
  int member = -1;
};
// False without the view's picks, for an empty run, or when no member is hit.
bool HitPlainPolyline(command::CommandView* view, RecordRun run, const command::InputRequest& r,
                      PlainPolylineHit* hit);

// The start (code kPolylineStart) or end point of an open polyline.
command::Point3d PolylineEndPoint(const geometry::PrimitiveRecord* head, int n, int end_code);

// How far apart two picked ends must be to get a bridging line.
enum class JoinGap {
  kAnyAxis,         // 1e-6 or more in x, y or z
  kExactUnlessArc,  // any difference, or 1e-6 in x or y when a picked segment is an arc
};

// Joins two open polylines, or two 3D polylines, at their picked ends into
// one run (head and segments, the head's count set, no end marker): by the
// end codes (first, second) — (end, start) the first then the second,
// (end, end) the first then the second reversed, (start, end) the second
// then the first, (start, start) the second reversed then the first. Ends
// apart by `gap` get a bridging line (a 3D line in a 3D polyline) between
// them. Every segment takes the first polyline's attributes. With `same`
// the one polyline is closed instead (a closing line from its end to its
// start when they are apart). Empty when a run is unusable.
RecordRun JoinPolylines(const geometry::PrimitiveRecord* first, int n1, int end1,
                        const geometry::PrimitiveRecord* second, int n2, int end2, bool same,
                        JoinGap gap);

}  // namespace commands::edit
