// The shape of one leader: the direction of its first segment, its start
// point, bend and shelf end, where its text stands and how the text is
// aligned, the start mark of each mode, and the records of the classic
// start marks. Pure functions of the values given; the leader command feeds
// them its settings converted to drawing units.
#pragma once

#include <cstdint>

#include "command/input_request.h"
#include "geometry/primitive_record.h"

namespace commands::annotation {

using LeaderPoint = command::Point2d;

// |angle| brought into 0 up to (not including) 180 degrees: the fixed angle
// of the first segment against the base direction.
double FoldLeaderAngle(double angle);

// The base direction of a leader: the drafter's angle (when on) plus the
// base angle (when its switch is on), in 0..360 with 360 read as 0.
double LeaderBaseAngle(bool drafter_on, double drafter_angle, bool base_flag, double base_angle);

// What the leader's points depend on, in drawing units and degrees.
struct LeaderShape {
  bool fixed_angle = true;   // AngleFlag: two clicks, the first segment at `folded`
  double folded = 60;        // FoldedAngle
  double base = 0;           // EffectiveBaseAngle
  double increment = 15;     // IncrementA, the Shift snap of a free angle
  bool fixed_length = true;  // LengthFlag
  double length = 1000;      // DrawLength
  // EffectiveAngle: the folded angle turned by the base, normalised.
  double effective() const;
};

// The side a fixed first segment last pointed to (1 right of the start in
// the base frame, 0 left). Shared by every leader of the program run, so
// that a cursor moving onto the vertical through the start keeps the side
// it came from.
int& LeaderSideFlag();

struct LeaderAngle {
  double angle = 0;
  // The cursor is exactly above or below the start in the base frame.
  bool boundary = false;
};

// Direction of the first segment from `start` towards `cursor`: a fixed
// angle into the cursor's quadrant, or the free direction (snapped to
// multiples of the increment from the base while Shift is held).
LeaderAngle CalcLeaderAngle(const LeaderShape& shape, LeaderPoint start, LeaderPoint cursor,
                            bool shift, int* side);

// The crossing of the lines p1p2 and p3p4; p1 when either has no length or
// they are parallel.
LeaderPoint IntersectLeaderLines(LeaderPoint p1, LeaderPoint p2, LeaderPoint p3, LeaderPoint p4);

// Where the line p1p2 meets the circle, the crossing nearer to p2; the
// centre when it does not meet it twice.
LeaderPoint ClipLeaderToCircle(LeaderPoint centre, double r, LeaderPoint p1, LeaderPoint p2);

struct LeaderPoints {
  LeaderPoint start, bend, end;
  double text_dir = 0;  // t: the direction of the shelf and the text
  double d = 0;         // |t - base|
};

// The points of the leader. Step 1 (`bend_step`): `guess` and `cursor` are
// the cursor, *leader_angle is computed (and kept for step 2); with a free
// angle only the first segment shows and *free_bend receives the bend.
// Step 2: `guess` is the bend of step 1 and *leader_angle is used as is.
LeaderPoints CalcLeaderPoints(const LeaderShape& shape, bool bend_step, LeaderPoint start,
                              LeaderPoint guess, LeaderPoint cursor, bool shift, int* side,
                              double* leader_angle, LeaderPoint* free_bend);

// The text's alignment code (horizontal 0 left, 1 centre, 2 right, plus 4
// times the vertical 0 base line, 1 middle, 2 top) for a shelf of `d`.
int LeaderTextAlignment(int text_pos, int x_origin, int y_origin, double d);

// Where the text of a leader goes.
struct LeaderTextPlace {
  LeaderPoint text;       // the text's anchor point
  LeaderPoint shelf_end;  // the shelf's end, lengthened under the text
  int alignment = 0;
};
struct LeaderTextValues {
  int text_pos = 0, x_origin = 0, y_origin = 1;
  double offset = 0, rise = 0;  // DrawOffset, DrawRise
  double width = 0;             // TextWidth
};
// `first_segment_only`: step 1 of a free angle, the text waits at the end.
LeaderTextPlace PlaceLeaderText(const LeaderPoints& p, const LeaderTextValues& v,
                                bool first_segment_only);

// The classic start mark (StartMarkKind 0-10, 0 none) of the settings.
int ClassicLeaderMarkKind(bool arrow_flag, int mark_type, double arrow_length, double arrow_angle);
// The mark code of a leader figure (0 none, 1-12) and its two sizes.
int FigureLeaderMarkCode(bool arrow_flag, int mark_type_o, double size1, double size2);
void FigureLeaderMarkSizes(int code, double draw_size1, double draw_size2, double* sa1,
                           double* sa2);

// Records a classic mark of `kind` takes behind the two segments.
int ClassicMarkRecordCount(int kind);

// The classic mark of `kind` at the start of a leader whose first segment
// runs at `leader_angle`: its records (with the attributes of `pen`) into
// `out` (ClassicMarkRecordCount records). `h_start`/`h_end` are the leader
// line the mark may cut back (kinds 2 and 7 move *h_start). `fill_colour`
// fills the dot (kind 8).
void MakeClassicMark(int kind, LeaderPoint start, double leader_angle, double base,
                     double arrow_length, double arrow_angle, const geometry::PrimitiveRecord& pen,
                     int fill_colour, LeaderPoint* h_start, LeaderPoint h_end,
                     geometry::PrimitiveRecord* out);

// Removes from a package run its free records, lines of no length and
// circles and arcs of radius 1e-6 or less; the count becomes the kept
// number, or 0 (the run zeroed) when what remains shows nothing. The new
// record count.
int RemoveZeroPackageMembers(geometry::PrimitiveRecord* package);

}  // namespace commands::annotation
