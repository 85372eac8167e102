// Parallel copies of lines, arcs, circles and whole chains, and the side
// tests that decide which copy the user points at.
//
// An offset pair is two copies of an element side by side: copy 0 lies to
// the right of the element's direction of travel, copy 1 to the left. A line
// pair is two records, an arc or circle pair four (two copies of two
// records). A line runs from (x1, y1) to (x2, y2); an arc counter-clockwise
// from sdeg to edeg, or clockwise when it carries kFlagReversed; a circle
// counter-clockwise. Side codes: 1 left of the direction or on the element
// (inside a circle or arc, on its concave side), 0 right, -1 undecided.
#pragma once

#include <cstdint>

#include "geometry/primitive_record.h"

namespace geometry {

// Copies of a segment moved by the distance along its right-hand normal
// (dy / L, -dx / L): copy 0 by +normal, copy 1 by -normal. For a segment of
// zero length both copies coincide with it.
//
// Two full copies of the line record (header and trailing words kept).
void MakeOffsetLinePairFromRecord(PrimitiveRecord line, double distance,
                                  PrimitiveRecord* output);
// Two zeroed line records.
void MakeOffsetLinePair(double x1, double y1, double x2, double y2, double distance,
                        PrimitiveRecord* output);
// Each record starts as the 64-byte image of the sixteen little-endian words.
void MakeOffsetLinePairWithAttributes(double x1, double y1, double x2, double y2,
                                      double distance, PrimitiveRecord* output,
                                      const std::uint32_t words[16]);

// The two points at the distance on either side of (x2, y2), perpendicular to
// the segment, left first.
void CalcPerpendicularPointsAtEnd(double x1, double y1, double x2, double y2, double distance,
                                  double* left_x, double* left_y, double* right_x,
                                  double* right_y);

// Arc pair: copy 0 with radius + distance and copy 1 with radius - distance
// for a counter-clockwise arc, the other way round for a clockwise one.
void MakeOffsetArcPair(const PrimitiveRecord* arc, double distance, PrimitiveRecord* output);
// Circle pair: copy 0 with radius + distance, copy 1 with radius - distance.
void MakeOffsetCirclePair(const PrimitiveRecord* circle, double distance,
                          PrimitiveRecord* output);

// Moves both ends towards each other by the distance (a negative distance
// lengthens the segment); a zero-length segment stays.
void ShortenSegment(double* x1, double* y1, double* x2, double* y2, double distance);
// The point at the distance from (x1, y1) towards (x2, y2); (x1, y1) itself
// when the two points coincide.
void CalcPointAlongLine(double x1, double y1, double x2, double y2, double* x, double* y,
                        double distance);

// Side tests.
int IsLeftOfOrOnLine(double x1, double y1, double x2, double y2, double px, double py);
int GetSideOfLineRecord(const PrimitiveRecord* line, double px, double py);
// 1 when the point lies within the radius (on the circle counts); -1 without
// a record.
int IsPointInCircleRecord(const PrimitiveRecord* circle, double px, double py);
// 1 inside the radius or on the concave side of the arc, else 0; -1 without a
// record. The direction mark is not consulted.
int GetSideOfArc(const PrimitiveRecord* arc, double px, double py);
// Side code of the element at records[index] (a polyline by its first member).
int GetSideOfPrimitive(const PrimitiveRecord* records, int index, double px, double py);

// The line becomes its copy on the side of the point. Returns 1.
int OffsetLineToSide(PrimitiveRecord* line, double distance, double px, double py);
// The arc becomes its copy on the side of the point; 0 when the side cannot
// be decided or the copy would be degenerate (the arc is left unchanged).
int OffsetArcToSide(PrimitiveRecord* arc, double distance, double px, double py);

// Offsets a chain, oriented end to start, on the side of (px, py) as seen
// from the element at `picked`, and re-joins its corners; a closed chain is
// closed again. Degenerate copies are left out. The run needs room for
// count + 1 records (an end record follows the result). Returns the new
// record count, or -1 (run unchanged) when the side cannot be decided, an
// element is of another kind, memory runs out or two arcs cannot be joined.
int OffsetChain(PrimitiveRecord* run, int picked, int count, double distance, double px,
                double py, double tolerance);

// Corner joins. The arc is given by its angles before offsetting, its
// direction mark, the offset circle and its angles (in/out); the line by its
// points (in/out). When the line meets the circle twice the point nearer the
// arc's joining point before the join is taken. Return 1.
int JoinArcAfterLine(double original_start, double original_end, bool reversed, double cx,
                     double cy, double r, double* start, double* end, double* x1, double* y1,
                     double* x2, double* y2);
int JoinLineAfterArc(double original_start, double original_end, bool reversed, double cx,
                     double cy, double r, double* start, double* end, double* x1, double* y1,
                     double* x2, double* y2);
// Moves the joint of two arcs to a crossing of their circles; 0 when the
// circles do not meet.
int JoinArcAfterArc(bool previous_reversed, double pcx, double pcy, double pr,
                    double* previous_start, double* previous_end, bool next_reversed,
                    double ncx, double ncy, double nr, double* next_start, double* next_end);

// Each angle replaced by its unsigned distance from the reference, folded
// into 0..180.
void CalcAngleGaps(double* a, double* b, double reference);
void CalcAngleGapsCW(double* a, double* b, double reference);

}  // namespace geometry
