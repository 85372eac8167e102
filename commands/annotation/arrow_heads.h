// Arrowheads of the ten head figures on a shaft: a line (a free arrow, or a
// picked line), an arc or a circle. The builders only write records into a
// caller's buffer, ended by an end marker, and return the number of records
// before it, or -1 when nothing can be built.
//
// Figures: 0 closed triangle; 1 closed triangle with the shaft cut back to
// its base; 2 closed half triangle on the side of the direction point;
// 3 open head without the shaft; 4 closed triangle without the shaft; 5 dot;
// 6 dot with the shaft cut back to its edge; 7 open head; 8 half head on the
// side of the direction point; 9 stroke across the tip.
#pragma once

#include "geometry/primitive_record.h"

namespace commands::annotation {

inline constexpr int kArrowFigures = 10;

// What a head looks like.
struct ArrowHeadShape {
  int figure = 0;
  int both_ends = 0;       // 0: a head at the shaft's first point; 1: at both ends
  double length = 0.0;     // head length L in drawing units
  double angle = 30.0;     // head angle A in degrees
  double dir_x = 0.0, dir_y = 0.0;  // direction point of figures 2 and 8
};

// Records of one head of the figure (0 outside 0-9).
int HeadRecordCount(int figure);
// Records of a line-form output with n = both_ends + 1 heads, end marker
// not counted: the size of a free arrow's preview.
int ArrowRecordCount(int figure, int both_ends);
// Room a caller gives a builder: the heads of both ends, the shaft or arc
// copy and the end marker.
int ArrowBufferRecords(int figure);

// The figure's line shape on a line record (OBJ_LINE). Head lines and dots
// take the shaft's header, elevation and height; figures 1 and 6 clear the
// link number. `out` needs ArrowBufferRecords(figure) records.
int MakeHeadsOnLine(const ArrowHeadShape& head_shape, geometry::PrimitiveRecord shaft,
                    geometry::PrimitiveRecord* out);
// Figures 2 and 8 with the side given: 1 the right barb, 0 the left one.
int MakeHeadsOnLineSided(const ArrowHeadShape& head_shape, geometry::PrimitiveRecord shaft,
                         geometry::PrimitiveRecord* out, int side);

// The substitute shaft of a head at one end of an arc (two records) at
// `angle` (its start or end angle), running from the arc's end into the arc:
// a chord of the head length (half of it for figure 9) along the arc, or a
// tangent of `fallback` drawing units when the arc is too short. `direction`
// 1 at the start (counter-clockwise), 0 at the end. 1, or 0.
int MakeArcEndChord(const ArrowHeadShape& head_shape, const geometry::PrimitiveRecord* arc,
                    double angle, double fallback, geometry::PrimitiveRecord* chord,
                    int direction);

// Heads at both ends of an arc (the shape's both_ends is not read), then the
// arc's two records (not for figures 3 and 4). A circle is taken as the arc
// from 0 to 360, so both heads sit at angle 0 pointing away from each other.
int MakeHeadsOnArc(const ArrowHeadShape& head_shape, const geometry::PrimitiveRecord* arc,
                   geometry::PrimitiveRecord* out);
int MakeHeadsOnCircle(const ArrowHeadShape& head_shape, const geometry::PrimitiveRecord* circle,
                      geometry::PrimitiveRecord* out);

// Whether OK refuses the head angle for the figure: the angle brought into
// 0..360 must not be 0, 180 or 360, and for figure 9 neither 90 nor 270; an
// angle that is not finite is refused.
bool IsArrowAngleRefused(int figure, double angle);

}  // namespace commands::annotation
