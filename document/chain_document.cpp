/*
 * Grows a chain from a seed primitive by repeated nearest-end searches, then has the copied
 * records put in running order. Collect fills the record buffer and the index list, and
 * FindConnectedInDocument supplies the next neighbour. The two share the taken flag in the
 * drawing's own records, which TakenMarks clears once collecting is over and before ordering
 * starts. The remaining functions resolve a pick to a polyline member, stamp current attributes on
 * records, add finished runs to the drawing and measure a run's 2D box.
 */
#include "document/chain_document.h"

#include <algorithm>
#include <limits>

#include "document/doc_services.h"
#include "document/document_view.h"
#include "document/orvane_doc.h"
#include "geometry/chain.h"
#include "geometry/chain_internal.h"
#include "geometry/chain_offset.h"
#include "geometry/chain_sort.h"
#include "geometry/record_walk.h"
#include "platform/messages.h"

namespace geometry {

using namespace chain_detail;
using document::COrvaneDoc;
namespace poly_f = fields::polyline;
namespace line_f = fields::line;
namespace circle_f = fields::circle;

namespace {

// A layer number past the table, or a drawing without a layer table, counts as usable; the range
// test also keeps the lookup inside the table.
bool OnUsableLayer(const COrvaneDoc& doc, const PrimitiveRecord& r) {
  const int layer = r.layer();
  if (layer >= document::kAttributeTableSize || doc.layer_table() == nullptr) return true;
  const std::uint8_t flags = doc.layer_table()[layer].bytes[document::layer_entry::kFlags];
  return (flags & (document::layer_entry::kHidden | document::layer_entry::kLocked)) == 0;
}

// Clears the taken marks of the listed primitives when it goes out of scope,
// however the collecting ends.
class TakenMarks {
 public:
  // Holds the list by reference and reads it only on destruction, so it can be set up while the
  // list is still empty and must not outlive it.
  TakenMarks(COrvaneDoc& doc, const std::vector<int>& indices) : doc_(doc), indices_(indices) {}
  ~TakenMarks() {
    for (int index : indices_)
      if (PrimitiveRecord* r = doc_.RecordAt(index)) ClearFlag(r, kFlagTaken);
  }
  TakenMarks(const TakenMarks&) = delete;
  TakenMarks& operator=(const TakenMarks&) = delete;

 private:
  COrvaneDoc& doc_;
  const std::vector<int>& indices_;
};

// Appends the primitive at `index` of the document to the run.
bool AppendPrimitive(const COrvaneDoc& doc, int index, RecordBuffer* records) {
  // The step is cut to the records left in use: with 10 used, a primitive at 8 that claims 5
  // records is copied as 2.
  const int used = doc.used_count();
  const int span = std::min(RecordStep(*doc.RecordAt(index)), used - index);
  if (!GrowRecordBuffer(records, records->count() + span)) return false;
  return records->Append(doc.RecordAt(index), span);
}

// Collects from the seed in both directions. Returns the record count, 0 or
// -1 as CollectConnectedChain; *forward_end and *backward_end get the far
// ends of the two runs (the seed's end and start when a run is empty).
int Collect(COrvaneDoc& doc, int seed, RecordBuffer* records, std::vector<int>* indices,
            double tolerance, bool all_primitives, double forward_end[2],
            double backward_end[2]) {
  // Both outputs are emptied before the seed is checked, so a bad seed leaves no earlier results
  // behind. The two end points are reliable only when the returned count is positive.
  records->set_count(0);
  indices->clear();
  const int used = doc.used_count();
  if (seed < 0 || seed >= used) return -1;
  PrimitiveRecord* head = doc.RecordAt(seed);
  if (head->type() == OBJ_CIRCLE) return 0;
  if (head->type() == OBJ_POLYLINE && (Get(head, poly_f::polyflag) & poly_f::kClosed)) return 0;
  const int span = std::min(RecordStep(*head), used - seed);
  double sx, sy, ex, ey;
  if (!UsableEnds(head, span, &sx, &sy, &ex, &ey)) return -1;
  if (!AppendPrimitive(doc, seed, records)) return -1;
  indices->push_back(seed);
  // The seed is marked before the search starts; otherwise it would be found at its own end at
  // distance 0.
  SetFlag(head, kFlagTaken);
  const std::uint8_t mask = all_primitives ? 0 : kFlagSelected;
  // The first pass leaves from the seed's end, the second from its start. The buffer therefore
  // holds the seed, the forward run and then the backward run, which is not yet chain order. When
  // the chain closes on itself, the first pass takes it all and the second finds nothing, so the
  // backward end stays at the seed's start.
  const double starts[2][2] = {{ex, ey}, {sx, sy}};
  double* ends[2] = {forward_end, backward_end};
  for (int direction = 0; direction < 2; ++direction) {
    double x = starts[direction][0], y = starts[direction][1];
    for (;;) {
      double nx, ny, fx, fy;
      const int found = FindConnectedInDocument(doc, mask, x, y, &nx, &ny, &fx, &fy, true,
                                                tolerance);
      if (found < 0) break;
      if (!AppendPrimitive(doc, found, records)) return -1;
      // The index is listed before the flag is set, so a marked primitive is always one that
      // TakenMarks will find and clear.
      indices->push_back(found);
      SetFlag(doc.RecordAt(found), kFlagTaken);
      // The search moves on to the far end of what was found: from (10,0), a line between (10,0)
      // and (10,5) makes (10,5) the next point. Since taken primitives are not found again, the
      // loop ends.
      x = fx;
      y = fy;
    }
    ends[direction][0] = x;
    ends[direction][1] = y;
  }
  return records->count();
}

}  // namespace

// Makes one pass over the live primitives, keeping the best end distance so far; the cheap flag
// test comes first, and end points are worked out only for candidates that pass the other tests.
int FindConnectedInDocument(const COrvaneDoc& doc, std::uint8_t mask, double rx, double ry,
                            double* near_x, double* near_y, double* far_x, double* far_y,
                            bool filter, double tolerance) {
  *near_x = *far_x = rx;
  *near_y = *far_y = ry;
  const PrimitiveRecord* records = doc.records();
  if (records == nullptr) return -1;
  int best = -1;
  double best_d = std::numeric_limits<double>::infinity();
  for (PrimitiveSpan span : WalkLivePrimitives(records, doc.used_count())) {
    const PrimitiveRecord* e = records + span.index;
    if (mask != 0 && (e->flag() & mask) == 0) continue;
    if (!OnUsableLayer(doc, *e) || !IsChainCandidate(e, span.count)) continue;
    if (filter && !PassesChainAttributeFilter(*e)) continue;
    double sx, sy, ex, ey;
    if (!UsableEnds(e, span.count, &sx, &sy, &ex, &ey)) continue;
    const double ds = Distance(sx, sy, rx, ry), de = Distance(ex, ey, rx, ry);
    const double d = std::min(ds, de);
    // The strict comparison lets the first of several equally near primitives win. A distance
    // equal to the tolerance is still accepted.
    if (d > tolerance || !(d < best_d)) continue;
    best = span.index;
    best_d = d;
    if (ds <= de) {
      *near_x = sx, *near_y = sy, *far_x = ex, *far_y = ey;
    } else {
      *near_x = ex, *near_y = ey, *far_x = sx, *far_y = sy;
    }
    // No later primitive can beat a distance of 0, so stopping here does not change the result.
    if (d == 0) break;
  }
  return best;
}

int CollectConnectedChain(COrvaneDoc& doc, int seed, RecordBuffer* records,
                          std::vector<int>* indices, double tolerance, bool all_primitives,
                          int* seed_position) {
  double forward_end[2], backward_end[2];
  int count;
  {
    // The inner block makes the marks go away before the run is ordered. The list is still to be
    // filled by Collect, and the destructor sees what was added.
    TakenMarks marks(doc, *indices);
    count = Collect(doc, seed, records, indices, tolerance, all_primitives, forward_end,
                    backward_end);
  }
  // *seed_position is left unwritten on this path.
  if (count <= 0) return count;
  if (!OrderCollectedChain(records->data(), count, forward_end[0], forward_end[1],
                           seed_position))
    return -1;
  return count;
}

int CollectConnectedChainFromPick(COrvaneDoc& doc, int seed, RecordBuffer* records,
                                  std::vector<int>* indices, double tolerance,
                                  bool all_primitives, int* seed_position, double px,
                                  double py) {
  double forward_end[2], backward_end[2];
  int count;
  {
    TakenMarks marks(doc, *indices);
    count = Collect(doc, seed, records, indices, tolerance, all_primitives, forward_end,
                    backward_end);
  }
  if (count <= 0) return count;
  // Orders the run from the backward end first, because the pick test below needs an ordered run
  // and the seed's place in it. If the pick is not near that start, the run is ordered again from
  // the forward end, which also updates the seed's place.
  if (!OrderCollectedChain(records->data(), count, backward_end[0], backward_end[1],
                           seed_position))
    return -1;
  if (IsPickNearChainStartInRun(records->data(), count, *seed_position, px, py) == 0 &&
      !OrderCollectedChain(records->data(), count, forward_end[0], forward_end[1],
                           seed_position))
    return -1;
  return count;
}

int PickLineOrArcAt(PolylineSegmentPicker& view, const COrvaneDoc& doc, int polyline,
                    double x, double y, int* curve) {
  *curve = -1;
  if (polyline < 0 || polyline >= doc.used_count()) return -1;
  const PrimitiveRecord* head = doc.RecordAt(polyline);
  if (head->type() != OBJ_POLYLINE) return -1;
  // Kind 0 is picked directly and leaves *curve at -1; kinds 1 to 4 look up the related polylines
  // through refno, and other kinds are refused.
  const int kind = Get(head, poly_f::polyid);
  if (kind == 1) {
    // A generated polyline: pick in it; the curve is its partner.
    *curve = doc.FindCurvePolyline(Get(head, poly_f::refno), 0);
  } else if (kind >= 2 && kind <= 4) {
    // A control polygon: the pick is made in the generated polyline.
    const int generated = doc.FindGeneratedPolyline(Get(head, poly_f::refno), 0);
    if (generated < 0) return -1;
    *curve = doc.FindCurvePolyline(Get(doc.RecordAt(generated), poly_f::refno), 0);
    // From here on the index and the head both mean the generated polyline, so the returned record
    // index lies in it and not in the control polygon passed in.
    polyline = generated;
    head = doc.RecordAt(polyline);
  } else if (kind != 0) {
    return -1;
  }
  double distance = 0;
  int offset = 0;
  if (view.PickPolylineSegment(head, x, y, &distance, &offset) != 1) return -1;
  const int span = std::min(RecordStep(*head), doc.used_count() - polyline);
  // Offset 0 is the head itself, and a member must lie within the polyline's records that are in
  // use.
  if (offset < 1 || offset >= span) return -1;
  const PrimitiveRecord* member = head + offset;
  if (member->type() == OBJ_LINE) {
    // Only exactly equal end points count as degenerate; a very short line is still accepted.
    if (Get(member, line_f::x1) == Get(member, line_f::x2) &&
        Get(member, line_f::y1) == Get(member, line_f::y2))
      return -1;
  } else if (member->type() == OBJ_ARC && offset + 1 < span) {
    // An arc is accepted only if a record follows it within the span. Written as a negated
    // comparison, the radius test also refuses a NaN.
    if (!(Get(member, circle_f::r) > 0) ||
        Get(member, circle_f::sdeg) == Get(member, circle_f::edeg))
      return -1;
  } else {
    return -1;
  }
  // Turns the offset into a document index: polyline 40 with offset 3 gives 43.
  return polyline + offset;
}

void ApplyCurrentAttributesDeep(const COrvaneDoc& doc, PrimitiveRecord* record, int available) {
  if (record == nullptr || available < 1) return;
  switch (record->type()) {
    case OBJ_LINE:
    case OBJ_CIRCLE:
    case OBJ_ARC:
      doc.GetCurrentAttributes(record);
      break;
    case OBJ_POLYLINE:
      doc.GetCurrentAttributes(record);
      Set(record, fields::polyline::fillcolor, doc.current_attributes().fillcolor);
      // The RGB value is written here only when the current fill colour is 253.
      if (doc.current_attributes().fillcolor == 253)
        Set(record, fields::polyline::fillrgb, doc.current_attributes().fillrgb);
      // Member indices count from the head, and the recursion is bounded by the member's own
      // record count.
      for (PrimitiveSpan m : WalkMembers(record, 0, available))
        ApplyCurrentAttributesDeep(doc, record + m.index, m.count);
      break;
    default:
      break;
  }
}

void AddOffsetLinePair(double x1, double y1, double x2, double y2, double distance, int index,
                       PrimitiveRecord* array, const COrvaneDoc& doc) {
  // No array length is passed, so the caller must provide room up to index + 1.
  if (array == nullptr || index < 0) return;
  MakeOffsetLinePair(x1, y1, x2, y2, distance, array + index);
  doc.GetCurrentAttributes(&array[index]);
  doc.GetCurrentAttributes(&array[index + 1]);
}

int AddRecordsToDocument(COrvaneDoc& doc, PrimitiveRecord* run, int count,
                         const AddRecordsOptions& options, AddedPrimitiveSink* sink,
                         std::string* message) {
  // Nothing to add counts as success.
  if (run == nullptr || count <= 0 || run[0].type() == EMARK) return 1;
  RecordBuffer scratch;
  // Running out of scratch memory also returns 0, but leaves *message untouched, unlike a refused
  // add below.
  if (!scratch.Reallocate(RecordBuffer::kGrowthStep)) return 0;
  for (PrimitiveSpan span : WalkPrimitives(run, count)) {
    PrimitiveRecord* p = run + span.index;
    // Attributes and link numbers are changed in the caller's own run, before validation, and stay
    // changed after the return.
    if (options.current_attributes) ApplyCurrentAttributesDeep(doc, p, span.count);
    if (!GrowRecordBuffer(&scratch, span.count)) return 0;
    const int type = p->type();
    if (options.clear_links &&
        (type == OBJ_LINE || type == OBJ_CIRCLE || type == OBJ_ARC || type == OBJ_POLYLINE))
      p->set_linkno(0);
    if (options.clear_member_links && type == OBJ_POLYLINE)
      for (PrimitiveSpan m : WalkMembers(p, 0, span.count)) p[m.index].set_linkno(0);
    int kept = span.count;
    // The original records are added only if validation succeeds and keeps the full count;
    // otherwise the scratch copy is used. When 4 of 5 records are kept, its head must say 4, or
    // the record count would reach past the primitive.
    const bool whole = ValidateRecords(p, scratch.data(), &kept) == 1 && kept == span.count;
    if (!whole && kept <= 0) continue;
    const PrimitiveRecord* add = whole ? p : scratch.data();
    if (!whole) scratch[0].set_nrec(static_cast<std::uint16_t>(kept));
    const int index = doc.AddPrimitive(kept, add);
    if (index < 0) {
      if (message != nullptr) *message = std::string(platform::MessageText(options.message_id));
      return 0;
    }
    if (sink != nullptr) {
      sink->PrimitiveAdded(index, options.draw_mode);
    } else {
      // The new primitive belongs to the open undo step and shows at once.
      doc.MarkPrimitiveCreated(index, 1);
      const PrimitiveRecord* added = doc.RecordAt(index);
      if ((added->flag() & kFlagSelected) && document::DocumentApplication().HighlightSelected())
        doc.HighlightRecord(added, 1, document::kR2CopyPen);
      else
        doc.DrawRecord(added, options.draw_mode);
    }
    // Set after each successful add, so the drawing is marked modified even if a later primitive
    // fails.
    doc.SetModifiedFlag();
  }
  return 1;
}

void CalcRecordsExtent2D(const document::COrvaneDoc& doc, const PrimitiveRecord* run, int count,
                         double* xmin, double* ymin, double* xmax, double* ymax) {
  *xmin = *ymin = std::numeric_limits<double>::max();
  *xmax = *ymax = -std::numeric_limits<double>::max();
  if (run == nullptr) return;
  auto widen = [&](const PrimitiveRecord* record, int available) {
    double box[6];
    doc.GetRecordExtentsIn(record, available, box, 0, 0);
    // Entries 0 and 1 are the minimum x and y, 3 and 4 the maximum; entries 2 and 5 are not used.
    // An inverted box is skipped so it cannot distort the result.
    if (box[0] > box[3] || box[1] > box[4]) return;  // no box for this type
    *xmin = std::min(*xmin, box[0]);
    *ymin = std::min(*ymin, box[1]);
    *xmax = std::max(*xmax, box[3]);
    *ymax = std::max(*ymax, box[4]);
  };
  for (const PrimitiveSpan span : WalkPrimitives(run, count)) {
    const PrimitiveRecord* head = run + span.index;
    widen(head, span.count);
    // Here member indices count from the start of the run, not from the head. For a polyline at 4
    // with 6 records, the member at 7 has 10 - 7 = 3 records available.
    if (head->type() == OBJ_POLYLINE)
      for (const PrimitiveSpan m : WalkMembers(run, span.index, span.index + span.count))
        widen(run + m.index, span.index + span.count - m.index);
  }
}

}  // namespace geometry
