// Bending a straight segment into an arc through its two end points
// (C2ARC): the work copy of the picked primitive with room for the arc, the
// arc through a placing point or of a given radius on the cursor's side,
// the chord that straightens an arc, and a circle's new radius. A member of
// a plain polyline is bent in place; the direction bit of an arc member
// tells that the polyline runs through it from its end angle to its start.
#pragma once

#include <vector>

#include "command/input_request.h"
#include "geometry/primitive_record.h"

namespace command {
class CommandView;
}

namespace commands::edit {

// The largest radius an arc may get.
inline constexpr double kLargestRadius = 8.988465674311579e307;

// The two end points of the segment (P1 where the polyline's run enters
// it) and the reference point (the chord's midpoint; a circle's centre for
// all three); z is the elevation.
struct BendEnds {
  command::Point3d p1, p2, ref;
};
BendEnds GetSegmentEnds(const geometry::PrimitiveRecord* member);

// The work copy of the primitive (`count` records) for bending the member
// at `member_offset`: a line member is turned into an arc header and its
// continuation (one record more), the head counts the records and an end
// marker follows.
std::vector<geometry::PrimitiveRecord> MakeBendCopy(const geometry::PrimitiveRecord* primitive,
                                                    int count, int member_offset);

// The member (and the record after it) becomes the straight chord P1-P2
// and a zero-length line at P2, which a polyline drops; a standalone
// figure keeps only the chord (its head counts one record).
void MakeChordLine(geometry::PrimitiveRecord* member, const BendEnds& ends);

// The member becomes the arc through P1, P2 and the point; in a polyline,
// when `final`, its direction bit tells whether the point lies left of
// P1-P2. False (nothing changed) when the points give no usable arc.
bool ArcThroughPoint(geometry::PrimitiveRecord* member, const BendEnds& ends, command::Point2d point,
                     bool in_polyline, bool final);

struct BendOptions {
  bool given_radius = false;  // "RadiusFlag"
  double radius = 0;          // "Radius", an entered length
  double factor = 1;          // entered-length factor of the drawing
  bool ctrl = false;          // the longer of the two arcs
};

// Writes the member of the work copy for the cursor or placing point: a
// circle's radius becomes the distance to the point; with a given radius
// the arc of that radius bulges toward the point's side of P1-P2 (in the
// view's plane, the point given in it), the chord when the radius is below
// half the chord; otherwise the arc through the point, or the chord.
void ComputeArc(geometry::PrimitiveRecord* work, int member_offset, const BendEnds& ends,
                command::Point2d point, const BendOptions& options, bool final,
                const command::CommandView* view);

// Whether a placing click gives a change (always with a given radius): not
// on an end point, not on a line's midpoint or a circle's centre, and for a
// line not in line with it.
bool IsValidArcPoint(int picked_type, const BendEnds& ends, command::Point2d point,
                     bool given_radius);

}  // namespace commands::edit
