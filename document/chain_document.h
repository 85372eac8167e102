// Chains and the drawing document: finding and collecting the chain through
// a primitive of the drawing, picking in polylines, and adding finished runs
// of records to the drawing.
//
// The collecting operations mark the primitives they take with kFlagTaken
// while they run and always clear those marks again before they return,
// also when they fail part-way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "geometry/primitive_record.h"
#include "geometry/record_buffer.h"

namespace document {
class COrvaneDoc;
}

namespace geometry {

// The live primitive of the document, on a layer neither hidden nor locked,
// carrying a bit of `mask` in its flag byte (0 takes every primitive), not
// taken, and a line, arc or plain open polyline, with an end nearest to R
// within the tolerance (equal counts); a distance of exactly 0 ends the scan.
// *near gets its nearer end (its start when both are as near), *far the
// other; both are R when nothing is found. With `filter` the candidate must
// pass the chain attribute filter. The record index, or -1.
int FindConnectedInDocument(const document::COrvaneDoc& doc, std::uint8_t mask, double rx,
                            double ry, double* near_x, double* near_y, double* far_x,
                            double* far_y, bool filter, double tolerance);

// Collects the chain of connected lines, arcs and open polylines that runs
// through the primitive at `seed` (selected primitives only unless
// `all_primitives`), ordered from the far end of the run beyond the seed's
// end point back through the seed. `records` receives the run (its count is
// the record count), `indices` the document indices of the collected
// primitives, seed first; *seed_position the seed's place in the run.
// Returns the record count, 0 for a circle or a closed polyline seed, -1 on
// failure (what was collected so far stays in the outputs).
int CollectConnectedChain(document::COrvaneDoc& doc, int seed, RecordBuffer* records,
                          std::vector<int>* indices, double tolerance, bool all_primitives,
                          int* seed_position);
// The same, with the chain starting at the end nearer the pick point.
int CollectConnectedChainFromPick(document::COrvaneDoc& doc, int seed, RecordBuffer* records,
                                  std::vector<int>* indices, double tolerance,
                                  bool all_primitives, int* seed_position, double px,
                                  double py);

// What picking in a polyline needs of the view.
class PolylineSegmentPicker {
 public:
  virtual ~PolylineSegmentPicker() = default;
  // The member line or arc of the polyline nearest to (x, y): 1 with its
  // distance and its record offset from the head, 0 when there is none.
  virtual int PickPolylineSegment(const PrimitiveRecord* polyline, double x, double y,
                                  double* distance, int* offset) = 0;
};

// The member line or arc of the polyline at `polyline` picked at (x, y):
// its record index, or -1 (nothing picked or a degenerate member). For a
// curve's control polygon the pick is made in its generated polyline; for a
// generated polyline or a control polygon *curve is the curve's index (-1
// when it has none), else -1.
int PickLineOrArcAt(PolylineSegmentPicker& view, const document::COrvaneDoc& doc, int polyline,
                    double x, double y, int* curve);

// Gives a record the document's current attributes: lines, circles, arcs and
// polyline heads, and the members of a polyline (within `available`
// records).
void ApplyCurrentAttributesDeep(const document::COrvaneDoc& doc, PrimitiveRecord* record,
                                int available);

// Writes at array[index] the right and at array[index + 1] the left copy of
// the segment, zeroed line records with the document's current attributes.
// Nothing without an array.
void AddOffsetLinePair(double x1, double y1, double x2, double y2, double distance, int index,
                       PrimitiveRecord* array, const document::COrvaneDoc& doc);

// What adding records needs besides the store: the undo mark and the drawing.
class AddedPrimitiveSink {
 public:
  virtual ~AddedPrimitiveSink() = default;
  // Marks the new primitive created in the current undo step (level 1) and
  // draws it in every view with `draw_mode` (highlighted when it is selected
  // and the application shows the selection highlighted).
  virtual void PrimitiveAdded(int index, int draw_mode) = 0;
};

struct AddRecordsOptions {
  bool current_attributes = false;  // give every primitive the current attributes
  bool clear_links = false;         // link number 0 on lines, circles, arcs and heads
  bool clear_member_links = false;  // and on every polyline member
  int draw_mode = 1;
  int message_id = 0;  // the caller's message when the drawing is full
};

// Adds the lines, circles, arcs and polylines of the first `count` records of
// `run` (up to an end record) to the document, each validated (degenerate
// members dropped, a primitive that keeps nothing left out), and marks the
// document modified. Each new primitive goes to `sink`; without one it is
// marked created in the open undo step and drawn in every view (highlighted
// when it is selected and the application highlights the selection). 1, or 0 when the
// document cannot take a primitive: *message (may be null) then gets the
// text of the options' message; the primitives added before stay.
int AddRecordsToDocument(document::COrvaneDoc& doc, PrimitiveRecord* run, int count,
                         const AddRecordsOptions& options, AddedPrimitiveSink* sink,
                         std::string* message);

// The 2D box of the first `count` records of `run` (up to an end record):
// every primitive's box by the document's rules, a polyline's head and then
// each of its members again. Empty (minimum at the largest double, maximum
// at its negative) when the run holds nothing.
void CalcRecordsExtent2D(const document::COrvaneDoc& doc, const PrimitiveRecord* run, int count,
                         double* xmin, double* ymin, double* xmax, double* ymax);

}  // namespace geometry
