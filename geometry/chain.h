// Chains of lines and arcs: figures whose elements meet end to end.
//
// A chain element is a line (one record, running from (x1, y1) to (x2, y2)),
// an arc (two records; the arc is always the counter-clockwise sweep from
// sdeg to edeg, and the flag kFlagReversed says the chain runs along it from
// edeg back to sdeg) or a plain open polyline (its head, then member lines
// and arcs; it runs from the start of its first member to the end of its
// last). Circles are validated and copied but never join a chain.
//
// Record counts come from files and callers, so every function that reads a
// compound is given how many records are available from its head and never
// reads past them. Work marks (kFlagTaken) are cleared by the validators and
// never left in the caller's records.
#pragma once

#include "geometry/primitive_record.h"
#include "geometry/record_buffer.h"

namespace geometry {

// Start and end point of a chain element, after validating it in place (a
// line without its member mark, an arc keeping its direction, a polyline's
// members with theirs). 1, or 0 for a degenerate element or another type.
// `available` is the number of records from `element` on that belong to the
// run.
int GetChainEndPoints(PrimitiveRecord* element, int available, double* sx, double* sy,
                      double* ex, double* ey);

// Validators: they repair what they can in place and report what they
// cannot. A rejected line is left unchanged.
int ValidateLineRecord(PrimitiveRecord* line, bool member);
int ValidateArcRecord(PrimitiveRecord* arc, bool member);
int ValidateCircleRecord(PrimitiveRecord* circle);
// 1 when every member of the polyline is valid (members validated with the
// member mark). A polyline whose count runs past `available` is invalid.
int ValidatePolylineMembers(PrimitiveRecord* polyline, int available);

// Copies the polyline's head and its valid members into `output` (room for
// min(N, available) records); *written gets the number of records written.
// When anything was dropped and fewer than two records remain, output[0]
// becomes an end record with N = 0 and *written is 0. The copy is oriented
// with the tolerance 0.0004. 1 when every member was valid.
int CopyValidPolyline(PrimitiveRecord* polyline, int available, PrimitiveRecord* output,
                      bool member, int* written);

// Copies the valid lines, circles, arcs and polylines of the first *count
// records of `input` (up to an end record) into `output` (room for *count
// records); the first primitive of any other type ends the walk and counts as
// a drop. *count becomes the number of records written; no end record is
// written. 1 when nothing was dropped.
int ValidateRecords(PrimitiveRecord* input, PrimitiveRecord* output, int* count);

// Validates the first *count records of `records` in place: when anything is
// dropped the kept records replace them, *count shrinks and an end record is
// written behind them. false only when memory runs out (nothing changed).
bool ValidateRecordsInPlace(PrimitiveRecord* records, int* count);

// Reversal of the direction of travel; the geometry stays.
int ReverseLineRecord(PrimitiveRecord* line);
int ReverseArcRecord(PrimitiveRecord* arc);
// Rebuilds a polyline with its members in reverse order, each reversed.
int ReverseChain(PrimitiveRecord* polyline, int available);
// Dispatches by type (line, arc, polyline); 0 for another type.
int ReverseChainElement(PrimitiveRecord* element, int available);

// Clears the direction mark of every arc of the run that is not a polyline
// member, so arcs stored on their own carry none.
void NormalizeArcDirections(PrimitiveRecord* run, int count);

// Turns the members of a polyline (or of a run of members when record 0 is
// not a polyline head) so each starts where the one before it ends: ends meet
// when closer than `tolerance`. When the first pass fails the first member is
// reversed and the pass runs once more. 1, or 0 (records restored).
int OrientPolylineMembers(PrimitiveRecord* polyline, int count, double tolerance);

// Orients every element of a chain in one direction (polylines first inside
// themselves). 1, or 0 when it cannot be oriented (records restored).
int OrientChain(PrimitiveRecord* chain, int count, double tolerance);

// Removes every polyline head from the first *count records of `records`;
// every other primitive takes the attributes (layer word, colour, line type,
// width, group) that the record at *attribute_index had, and loses its member
// mark. *count and *attribute_index follow the moved records (the index only
// when it did not name a head); an end record is written behind them (the
// array needs room for *count + 1 records). 1, or 0 when memory runs out.
int FlattenPolylines(PrimitiveRecord* records, int* count, int* attribute_index);

// Each polyline head with any of bytes 16-23 set (kind, closed, fill,
// divisions, refno) gets them and its link number cleared and its record
// count set to `head_count`; the records after it, up to the next polyline
// head, become members.
void ResetPolylineHeads(PrimitiveRecord* run, int head_count, int count);

// Splits a polyline (of at most `available` records) between its members at
// the record offsets a and b: `output` (room for N + 1 records) gets the head
// and the members up to the lower one, then at *split a copy of the head and
// the members from the higher one on. 1, or 0 for a missing argument or an
// offset that does not name a member.
int OpenPolylineAt(const PrimitiveRecord* polyline, int available, int a, int b,
                   PrimitiveRecord* output, int* split);

// Whether the chain from run[first] to run[last] closes within `tolerance`:
// 0 open, the kind of the first element (line 1, arc 2) when closed, -1 for
// an element of another type. A chain that starts with a circle is never
// closed; two lines that meet at both ends are not a closed chain.
int IsChainClosed(const PrimitiveRecord* run, int first, int last, double tolerance);

// Mid points and base points.
void CalcLineMidPoint(const PrimitiveRecord* line, double* x, double* y);
void CalcArcMidPoint(const PrimitiveRecord* arc, double* x, double* y);
void GetRecordBasePoint(const PrimitiveRecord* record, double* x, double* y);
// Line, circle (its centre), arc, and for a polyline its first member.
void CalcPrimitiveMidPoint(const PrimitiveRecord* record, double* x, double* y);

// Whether the pick point lies nearer the start of the chain than its end, as
// seen from the element at record offset `element` of a polyline (or of a
// run of `count` records): fewer lines and arcs before the element give 1,
// more give 0; on a tie the element's own geometry decides. -1 for an
// element that is neither line nor arc.
int IsPickNearChainStart(const PrimitiveRecord* polyline, int available, int element,
                         double px, double py);
int IsPickNearChainStartInRun(const PrimitiveRecord* run, int count, int element, double px,
                              double py);

// Replace each of two angles by its counter-clockwise (clockwise) sweep from
// the reference angle, in 0..360.
void CalcSweepsCCW(double* a, double* b, double reference);
void CalcSweepsCW(double* a, double* b, double reference);

// Grows a work array when `required` reaches its capacity, by whole steps of
// 1024 records until the capacity exceeds `required`; new records are end
// records. false when memory runs out (the array stays as it was).
bool GrowRecordBuffer(RecordBuffer* buffer, int required);

// Exchanges two runs of `count` records. false when memory runs out.
bool SwapRecordRuns(PrimitiveRecord* a, PrimitiveRecord* b, int count);

}  // namespace geometry
