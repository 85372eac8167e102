/*
 * Carries out the plug-in events that fill, change, measure and draw a command's record buffer,
 * and that copy it to and from the drawing or the drag image. A handler finds the command through
 * the session's owner, reads its inputs from the by-reference arguments and writes its results
 * back into them. The kRows table ties event numbers to handlers and states the argument types
 * that the unchecked accessors rely on. A store goes into the drawing as one run: the counts are
 * marked first, the run is added and validated, and the marked state is put back when validation
 * fails. Failures to store are reported as -1 in an argument while the event itself still returns
 * done; a missing drawing or a bad index is reported by the return code.
 */
#include "commands/optcmd/optcmd_buffer_events.h"

#include <cfloat>
#include <cmath>
#include <vector>

#include "commands/optcmd/opt_command.h"
#include "commands/optcmd/optcmd_session.h"
#include "document/orvane_doc.h"
#include "geometry/record_transform.h"
#include "geometry/record_walk.h"

namespace command::optcmd {

namespace f = geometry::fields;
using document::COrvaneDoc;
using geometry::PrimitiveRecord;

namespace {

constexpr std::int32_t kI2 = ORV_OPTCMD_I2, kI4 = ORV_OPTCMD_I4, kR8 = ORV_OPTCMD_R8;

// These three cast the argument's pointer without looking at its type, so the index and accessor
// used in a handler must agree with the type list of its row in kRows.
std::int16_t& I2(OrvOptCmdArg* args, int i) { return *static_cast<std::int16_t*>(args[i].value); }
std::int32_t& I4(OrvOptCmdArg* args, int i) { return *static_cast<std::int32_t*>(args[i].value); }
double& R8(OrvOptCmdArg* args, int i) { return *static_cast<double*>(args[i].value); }

COptCommand& CommandOf(OptionCommandSession& session) { return *static_cast<COptCommand*>(session.owner); }

// Null while no document is bound to the session. Handlers that need a drawing then return
// ORV_OPTCMD_NOTHING_BOUND, while the record makers accept the null and use default attributes.
COrvaneDoc* DrawingOf(OptionCommandSession& session) {
  return session.document_bound ? CommandOf(session).document() : nullptr;
}

// Wipes the record before filling it, so field values must be set after this call. Type and record
// count are written last and therefore stand whatever the drawing's attributes put into the
// record.
void Header(const COrvaneDoc* doc, std::uint8_t type, int nrec, PrimitiveRecord* record) {
  *record = PrimitiveRecord{};
  if (doc) {
    doc->GetCurrentAttributes(record);
  } else {
    record->set_attr(1);  // layer 1
    record->set_color(1);
    record->set_ltype(1);
    record->set_width(1);
    record->set_group(1);
  }
  record->set_type(type);
  record->set_nrec(static_cast<std::uint16_t>(nrec));
}

// Accepts the event and leaves its arguments untouched. The rows that use it still list argument
// types.
std::int32_t Ignore(OptionCommandSession&, OrvOptCmdArg*) { return ORV_OPTCMD_DONE; }

// 138: the buffer becomes a copy of the drawing's selected primitives.
std::int32_t CopySelection(OptionCommandSession& session, OrvOptCmdArg* args) {
  COrvaneDoc* doc = DrawingOf(session);
  if (!doc) return ORV_OPTCMD_NOTHING_BOUND;
  std::vector<PrimitiveRecord> scratch;
  try {
    // Sized from the drawing's whole used count, because the number of selected records is not
    // known before the copy. The two extra records keep the scratch from being empty for an empty
    // drawing.
    scratch.resize(static_cast<std::size_t>(doc->used_count()) + 2);
  } catch (const std::bad_alloc&) {
    I4(args, 0) = -1;
    return ORV_OPTCMD_DONE;
  }
  const int copied = doc->CopySelectedRecords(scratch.data(), static_cast<int>(scratch.size()));
  // The copy is built in a separate store and swapped in only when complete, so a failed append
  // reports -1 and leaves the command's buffer as it was.
  RecordStore fresh;
  if (!fresh.Append(scratch.data(), copied)) {
    I4(args, 0) = -1;
    return ORV_OPTCMD_DONE;
  }
  CommandOf(session).CommandRecordBuffer.Swap(fresh);
  I4(args, 0) = copied;
  return ORV_OPTCMD_DONE;
}

// Besides emptying the buffer this resets DrafterApplied, so the two start afresh together.
std::int32_t ClearBuffer(OptionCommandSession& session, OrvOptCmdArg*) {
  CommandOf(session).CommandRecordBuffer.Clear();
  CommandOf(session).DrafterApplied = 0;
  return ORV_OPTCMD_DONE;
}

std::int32_t BufferCount(OptionCommandSession& session, OrvOptCmdArg* args) {
  I4(args, 0) = CommandOf(session).CommandRecordBuffer.count();
  return ORV_OPTCMD_DONE;
}

// 144: selects (first I2 not 0) the live primitives of the buffer, or
// clears every primitive's selection.
std::int32_t SelectBuffer(OptionCommandSession& session, OrvOptCmdArg* args) {
  RecordStore& buffer = CommandOf(session).CommandRecordBuffer;
  const bool select = I2(args, 0) != 0;
  PrimitiveRecord* records = buffer.data();
  // Steps from one primitive's first record to the next, so continuation records are never taken
  // for primitives. The walk ends at the used count or at an end mark, whichever comes first.
  for (int i = 0; i < buffer.count() && records[i].type() != geometry::EMARK; i += geometry::RecordStep(records[i])) {
    PrimitiveRecord& r = records[i];
    // Types outside 1 to 63 are stepped over with their flags unchanged.
    if (r.type() < 1 || r.type() > 63) continue;
    // Only bit 0 of the flag changes: 5 becomes 4 when clearing and 4 becomes 5 when selecting.
    // Clearing also reaches primitives that are not live; selecting does not.
    if (!select)
      r.set_flag(r.flag() & 0xFE);
    else if (geometry::IsLive(r))
      r.set_flag(r.flag() | 1);
  }
  return ORV_OPTCMD_DONE;
}

// 145-148 append one primitive made from their doubles.
std::int32_t AppendPoint(OptionCommandSession& session, OrvOptCmdArg* args) {
  // The doubles start at argument 0 and the new index goes into the argument after them, here
  // argument 3.
  return AppendMadePrimitive(session, args, BufferPrimitiveKind::kPoint, 0);
}
std::int32_t AppendLine(OptionCommandSession& session, OrvOptCmdArg* args) {
  return AppendMadePrimitive(session, args, BufferPrimitiveKind::kLine, 0);
}
std::int32_t AppendCircle(OptionCommandSession& session, OrvOptCmdArg* args) {
  return AppendMadePrimitive(session, args, BufferPrimitiveKind::kCircle, 0);
}
std::int32_t AppendArc(OptionCommandSession& session, OrvOptCmdArg* args) {
  return AppendMadePrimitive(session, args, BufferPrimitiveKind::kArc, 0);
}

// Changes the stored records in place. An empty buffer is left alone and still counts as done, as
// in the scale and rotate events below.
std::int32_t MoveBuffer(OptionCommandSession& session, OrvOptCmdArg* args) {
  RecordStore& buffer = CommandOf(session).CommandRecordBuffer;
  if (buffer.count() > 0) geometry::MovePrimitives(buffer.data(), buffer.count(), R8(args, 0), R8(args, 1), R8(args, 2));
  return ORV_OPTCMD_DONE;
}
std::int32_t ScaleBuffer(OptionCommandSession& session, OrvOptCmdArg* args) {
  RecordStore& buffer = CommandOf(session).CommandRecordBuffer;
  if (buffer.count() > 0)
    geometry::ScalePrimitives(buffer.data(), buffer.count(), R8(args, 0), R8(args, 1), R8(args, 2), R8(args, 3),
                              R8(args, 4), R8(args, 5), 0);
  return ORV_OPTCMD_DONE;
}
std::int32_t RotateBuffer(OptionCommandSession& session, OrvOptCmdArg* args) {
  RecordStore& buffer = CommandOf(session).CommandRecordBuffer;
  if (buffer.count() > 0)
    geometry::RotatePrimitives(buffer.data(), buffer.count(), R8(args, 0), R8(args, 1), R8(args, 2), R8(args, 3),
                               R8(args, 4), R8(args, 5));
  return ORV_OPTCMD_DONE;
}

// 156: draws or erases one primitive of the buffer in the drawing's views;
// the index must name a primitive's first record.
std::int32_t DrawBufferRecord(OptionCommandSession& session, OrvOptCmdArg* args) {
  COrvaneDoc* doc = DrawingOf(session);
  if (!doc) return ORV_OPTCMD_NOTHING_BOUND;
  RecordStore& buffer = CommandOf(session).CommandRecordBuffer;
  const int index = I4(args, 0);
  // The head test must come first, since it also proves the index is in range before the record is
  // read. The second test wants the whole primitive inside the buffer: a head at 8 with a step of
  // 3 in a buffer of 10 is refused, because 3 is more than the 2 records left.
  if (!IsPrimitiveHead(buffer, index) || geometry::RecordStep(buffer.data()[index]) > buffer.count() - index)
    return ORV_OPTCMD_REFUSED;
  doc->DrawRecord(buffer.data() + index, I2(args, 1) != 0 ? 1 : 0);
  return ORV_OPTCMD_DONE;
}

// 157: the box of the buffer's live primitives from a primitive on (the
// used count itself gives the empty box): maximum x, minimum x, maximum y,
// minimum y.
std::int32_t BufferExtent(OptionCommandSession& session, OrvOptCmdArg* args) {
  COrvaneDoc* doc = DrawingOf(session);
  if (!doc) return ORV_OPTCMD_NOTHING_BOUND;
  const RecordStore& buffer = CommandOf(session).CommandRecordBuffer;
  const int start = I4(args, 1);
  // The used count is let through although no primitive starts there; the loop then does not run.
  // Other positions must be a primitive's first record, or the walk would read continuation
  // records as heads.
  if (start != buffer.count() && !IsPrimitiveHead(buffer, start)) return ORV_OPTCMD_REFUSED;
  // Starts as an inverted box so that the first real box replaces all four limits. When no
  // primitive contributes, the caller gets a maximum of -DBL_MAX and a minimum of DBL_MAX,
  // recognisable by the maximum lying below the minimum.
  double xmin = DBL_MAX, ymin = DBL_MAX, xmax = -DBL_MAX, ymax = -DBL_MAX;
  const PrimitiveRecord* records = buffer.data();
  for (int i = start; i < buffer.count() && records[i].type() != geometry::EMARK; i += geometry::RecordStep(records[i])) {
    if (!geometry::IsLive(records[i])) continue;
    double box[6];
    doc->GetRecordExtentsIn(&records[i], buffer.count() - i, box, 0, 0);
    // A primitive whose own box is inverted in x or y has no extent to give and must not widen the
    // total.
    if (box[0] > box[3] || box[1] > box[4]) continue;
    xmin = std::min(xmin, box[0]), ymin = std::min(ymin, box[1]);
    xmax = std::max(xmax, box[3]), ymax = std::max(ymax, box[4]);
  }
  R8(args, 2) = xmax, R8(args, 3) = xmin, R8(args, 4) = ymax, R8(args, 5) = ymin;
  return ORV_OPTCMD_DONE;
}

// 158 and 215: a buffer added to the drawing as one run, then renumbered
// from the old end as the three switches ask.
std::int32_t AddStoreToDrawing(OptionCommandSession& session, OrvOptCmdArg* args, const RecordStore& store,
                               bool modified_first) {
  COrvaneDoc* doc = DrawingOf(session);
  if (!doc) return ORV_OPTCMD_NOTHING_BOUND;
  // Read before the addition, because the renumbering below starts at the first added record and
  // the used count has grown by then.
  const int old_end = doc->used_count();
  // An empty store is never handed to the drawing; it gives -1 like a run that was refused. In
  // both cases the switches are ignored and the modified flag is not set here.
  const int head = store.count() > 0 ? AddValidatedRun(*doc, store) : -1;
  I4(args, 3) = head;
  if (head < 0) return ORV_OPTCMD_DONE;
  // The drag image event raises the modified flag before the renumbering as well as after it; the
  // buffer event only after.
  if (modified_first) doc->SetModifiedFlag();
  if (I2(args, 0)) doc->RenumberCurves(old_end);
  if (I2(args, 1)) doc->RenumberDimensionLinks(old_end);
  if (I2(args, 2)) doc->RenumberBlockReferences(old_end);
  doc->SetModifiedFlag();
  return ORV_OPTCMD_DONE;
}
std::int32_t AddBufferToDrawing(OptionCommandSession& session, OrvOptCmdArg* args) {
  return AddStoreToDrawing(session, args, CommandOf(session).CommandRecordBuffer, false);
}
std::int32_t AddDragImageToDrawing(OptionCommandSession& session, OrvOptCmdArg* args) {
  return AddStoreToDrawing(session, args, CommandOf(session).RubberBandBuffer, true);
}

// 213 and 214: one store becomes a copy of the other (the target keeps
// what it held when the copy cannot be made).
bool CopyStore(const RecordStore& from, RecordStore& to) {
  RecordStore fresh;
  if (!fresh.Append(from.data(), from.count())) return false;
  to.Swap(fresh);
  return true;
}
std::int32_t BufferToDragImage(OptionCommandSession& session, OrvOptCmdArg* args) {
  COptCommand& command = CommandOf(session);
  // With nothing in the buffer, the drag image and the argument both keep what they held.
  if (command.CommandRecordBuffer.count() <= 0) return ORV_OPTCMD_DONE;
  if (!CopyStore(command.CommandRecordBuffer, command.RubberBandBuffer)) {
    I4(args, 0) = -1;
    return ORV_OPTCMD_DONE;
  }
  // The request describes the drag image by pointer and count, and CopyStore has just swapped new
  // contents in, so both must be taken again or the request would still describe the old records.
  command.Request.rubber_records = command.RubberBandBuffer.data();
  command.Request.rubber_count = command.RubberBandBuffer.count();
  I4(args, 0) = command.RubberBandBuffer.count();
  return ORV_OPTCMD_DONE;
}
std::int32_t DragImageToBuffer(OptionCommandSession& session, OrvOptCmdArg* args) {
  COptCommand& command = CommandOf(session);
  // Tests for storage rather than for a count. Without it the argument and the buffer stay
  // unchanged.
  if (!command.RubberBandBuffer.data()) return ORV_OPTCMD_DONE;
  if (!CopyStore(command.RubberBandBuffer, command.CommandRecordBuffer)) {
    I4(args, 0) = -1;
    return ORV_OPTCMD_DONE;
  }
  I4(args, 0) = command.CommandRecordBuffer.count();
  return ORV_OPTCMD_DONE;
}

// A row gives the event number, generations, name, handler, argument count and argument types in
// order. The types must match the positions the handler uses: 157 lists I2, I4 and four R8, and
// BufferExtent reads its start from argument 1 and writes its limits to 2 to 5. Change a row and
// its handler together.
constexpr EventRow kRows[] = {
    {138, kAllGenerations, "ORV_OPTCMD_EVENT_COPY_SELECTION_TO_BUFFER", CopySelection, 1, {kI4}},
    {139, kAllGenerations, "ORV_OPTCMD_EVENT_CLEAR_BUFFER", ClearBuffer, 0, {}},
    {140, kAllGenerations, "ORV_OPTCMD_EVENT_GET_BUFFER_COUNT", BufferCount, 1, {kI4}},
    {143, kAllGenerations, "ORV_OPTCMD_EVENT_IGNORED_143", Ignore, 0, {}},
    {144, kAllGenerations, "ORV_OPTCMD_EVENT_SELECT_BUFFER", SelectBuffer, 2, {kI2, kI2}},
    {145, kAllGenerations, "ORV_OPTCMD_EVENT_APPEND_POINT", AppendPoint, 4, {kR8, kR8, kR8, kI4}},
    {146, kAllGenerations, "ORV_OPTCMD_EVENT_APPEND_LINE", AppendLine, 7, {kR8, kR8, kR8, kR8, kR8, kR8, kI4}},
    {147, kAllGenerations, "ORV_OPTCMD_EVENT_APPEND_CIRCLE", AppendCircle, 6, {kR8, kR8, kR8, kR8, kR8, kI4}},
    {148, kAllGenerations, "ORV_OPTCMD_EVENT_APPEND_ARC", AppendArc, 8, {kR8, kR8, kR8, kR8, kR8, kR8, kR8, kI4}},
    {150, kAllGenerations, "ORV_OPTCMD_EVENT_MOVE_BUFFER", MoveBuffer, 3, {kR8, kR8, kR8}},
    {151, kAllGenerations, "ORV_OPTCMD_EVENT_SCALE_BUFFER", ScaleBuffer, 6, {kR8, kR8, kR8, kR8, kR8, kR8}},
    {152, kAllGenerations, "ORV_OPTCMD_EVENT_ROTATE_BUFFER", RotateBuffer, 6, {kR8, kR8, kR8, kR8, kR8, kR8}},
    {153, kAllGenerations, "ORV_OPTCMD_EVENT_IGNORED_153", Ignore, 3, {kI4, kI4, kI2}},
    {154, kAllGenerations, "ORV_OPTCMD_EVENT_IGNORED_154", Ignore, 4, {kI4, kI4, kI2, kI4}},
    {155, kAllGenerations, "ORV_OPTCMD_EVENT_IGNORED_155", Ignore, 2, {kI4, kI2}},
    {156, kAllGenerations, "ORV_OPTCMD_EVENT_DRAW_BUFFER_RECORD", DrawBufferRecord, 2, {kI4, kI2}},
    {157, kAllGenerations, "ORV_OPTCMD_EVENT_GET_BUFFER_EXTENT", BufferExtent, 6, {kI2, kI4, kR8, kR8, kR8, kR8}},
    {158, kAllGenerations, "ORV_OPTCMD_EVENT_ADD_BUFFER_TO_DRAWING", AddBufferToDrawing, 4, {kI2, kI2, kI2, kI4}},
    {159, kAllGenerations, "ORV_OPTCMD_EVENT_IGNORED_159", Ignore, 1, {kI4}},
    {160, kAllGenerations, "ORV_OPTCMD_EVENT_IGNORED_160", Ignore, 7, {kR8, kR8, kR8, kR8, kR8, kR8, kI4}},
    {161, kAllGenerations, "ORV_OPTCMD_EVENT_IGNORED_161", Ignore, 4, {kR8, kR8, kR8, kI4}},
    {162, kAllGenerations, "ORV_OPTCMD_EVENT_IGNORED_162", Ignore, 6, {kR8, kR8, kR8, kR8, kR8, kI4}},
    {163, kAllGenerations, "ORV_OPTCMD_EVENT_IGNORED_163", Ignore, 7, {kR8, kR8, kR8, kR8, kR8, kR8, kI4}},
    {164, kAllGenerations, "ORV_OPTCMD_EVENT_IGNORED_164", Ignore, 1, {kI4}},
    {165, kAllGenerations, "ORV_OPTCMD_EVENT_IGNORED_165", Ignore, 2, {kI4, kI4}},
    {166, kAllGenerations, "ORV_OPTCMD_EVENT_IGNORED_166", Ignore, 4, {kI2, kI2, kI4, kI4}},
    {167, kAllGenerations, "ORV_OPTCMD_EVENT_IGNORED_167", Ignore, 2, {kI2, kI4}},
    {213, kAllGenerations, "ORV_OPTCMD_EVENT_BUFFER_TO_DRAG_IMAGE", BufferToDragImage, 1, {kI4}},
    {214, kAllGenerations, "ORV_OPTCMD_EVENT_DRAG_IMAGE_TO_BUFFER", DragImageToBuffer, 1, {kI4}},
    {215, kAllGenerations, "ORV_OPTCMD_EVENT_ADD_DRAG_IMAGE_TO_DRAWING", AddDragImageToDrawing, 4, {kI2, kI2, kI2, kI4}},
};

}  // namespace

void MakePointRecord(const COrvaneDoc* doc, double x, double y, double h, PrimitiveRecord* record) {
  Header(doc, geometry::OBJ_POINT, 1, record);
  Set(record, f::point::x, x);
  Set(record, f::point::y, y);
  Set(record, f::point::h, h);
}

void MakeLineRecord(const COrvaneDoc* doc, double x1, double y1, double x2, double y2, double h, double t,
                    PrimitiveRecord* record) {
  Header(doc, geometry::OBJ_LINE, 1, record);
  Set(record, f::line::x1, x1);
  Set(record, f::line::y1, y1);
  Set(record, f::line::x2, x2);
  Set(record, f::line::y2, y2);
  Set(record, f::line::h, h);
  Set(record, f::line::t, t);
}

// Makes a primitive of two records, so the caller must provide room for both. The head carries the
// count 2, and the second is marked CMARK as its continuation.
void MakeArcRecord(const COrvaneDoc* doc, double x, double y, double r, double sdeg, double edeg, double h, double t,
                   PrimitiveRecord records[2]) {
  Header(doc, geometry::OBJ_ARC, 2, &records[0]);
  // Header clears only the record it is given, so the second one is cleared and marked here,
  // before the fields are set through the start of the array.
  records[1] = PrimitiveRecord{};
  records[1].set_type(geometry::CMARK);
  Set(records, f::circle::x, x);
  Set(records, f::circle::y, y);
  Set(records, f::circle::h, h);
  Set(records, f::circle::t, t);
  Set(records, f::circle::r, r);
  Set(records, f::circle::sdeg, sdeg);
  Set(records, f::circle::edeg, edeg);
}

// A circle is built as an arc from 0 to 360 and then given its own type; the record count of 2 and
// the continuation record stay as the arc made them.
void MakeCircleRecord(const COrvaneDoc* doc, double x, double y, double r, double h, double t,
                      PrimitiveRecord records[2]) {
  MakeArcRecord(doc, x, y, r, 0.0, 360.0, h, t, records);
  records[0].set_type(geometry::OBJ_CIRCLE);
}

// Reads the doubles from argument `first` on and writes the index right after them. For an arc
// with `first` 0 the doubles are arguments 0 to 6 and the index goes to 7, as row 148 lists; with
// `first` 1 everything moves up by one.
std::int32_t AppendMadePrimitive(OptionCommandSession& session, OrvOptCmdArg* args, BufferPrimitiveKind kind,
                                 int first, int link) {
  const COrvaneDoc* doc = DrawingOf(session);
  const auto d = [&](int i) { return R8(args, first + i); };
  PrimitiveRecord records[2];
  int doubles = 0, count = 1;
  switch (kind) {
    case BufferPrimitiveKind::kPoint:
      MakePointRecord(doc, d(0), d(1), d(2), records);
      doubles = 3;
      break;
    case BufferPrimitiveKind::kLine:
      MakeLineRecord(doc, d(0), d(1), d(2), d(3), d(4), d(5), records);
      doubles = 6;
      break;
    case BufferPrimitiveKind::kCircle:
      MakeCircleRecord(doc, d(0), d(1), d(2), d(3), d(4), records);
      doubles = 5, count = 2;
      break;
    case BufferPrimitiveKind::kArc:
      MakeArcRecord(doc, d(0), d(1), d(2), d(3), d(4), d(5), d(6), records);
      doubles = 7, count = 2;
      break;
  }
  // A negative link leaves the number Header gave the record. Only the first record takes the
  // link, also for primitives of two records.
  if (link >= 0) records[0].set_linkno(static_cast<std::uint16_t>(link));
  RecordStore& buffer = CommandOf(session).CommandRecordBuffer;
  // Taken before appending, when the count is still the position the new primitive will get. A
  // failed append stores -1 instead.
  const int index = buffer.count();
  I4(args, first + doubles) = buffer.Append(records, count) ? index : -1;
  return ORV_OPTCMD_DONE;
}

// Record positions alone do not tell where primitives start, so this walks from the beginning.
// With primitives of 1, 2 and 1 records the heads are 0, 1 and 3; asked for 2, the walk goes from
// 1 to 3 and the answer is false. The cost grows with the index.
bool IsPrimitiveHead(const RecordStore& store, int index) {
  if (index < 0 || index >= store.count()) return false;
  const PrimitiveRecord* records = store.data();
  int i = 0;
  while (i < index && records[i].type() != geometry::EMARK) i += geometry::RecordStep(records[i]);
  // The comparison comes first because the walk may have stepped beyond the index, and even beyond
  // the store, where no record may be read.
  return i == index && records[i].type() != geometry::EMARK;
}

// The same walk over the drawing's records, which also requires the whole primitive to lie within
// the used count. IsPrimitiveHead leaves that check to its caller.
bool IsDrawingPrimitiveHead(const COrvaneDoc& doc, int index) {
  if (index < 0 || index >= doc.used_count()) return false;
  const PrimitiveRecord* records = doc.records();
  int i = 0;
  while (i < index && records[i].type() != geometry::EMARK) i += geometry::RecordStep(records[i]);
  return i == index && records[i].type() != geometry::EMARK &&
         geometry::RecordStep(records[i]) <= doc.used_count() - index;
}

// Must be taken before records are added: these four values are what KeepSoundAddition puts back
// when it undoes an addition.
DrawingMark MarkDrawing(const COrvaneDoc& doc) {
  return {doc.used_count(), doc.live_count(), doc.selected_count(), doc.IsModified()};
}

// Returns true when the addition stays, which includes the case that nothing was added. A nonzero
// result from either validation pass over the new records undoes it.
bool KeepSoundAddition(COrvaneDoc& doc, const DrawingMark& mark) {
  // The checks repair some values as they go; what they repaired must pass
  // them again (the edge-value test of every event found an arc that did
  // not), or the addition goes.
  if (doc.used_count() <= mark.used ||
      (doc.ValidateRecords(0, mark.used) == 0 && doc.ValidateRecords(0, mark.used) == 0))
    return true;
  // Undoing cuts the drawing off at the old end. If 6 records were added to 100, an end mark goes
  // to position 100 and the used count returns from 106 to 100, with the live and selected counts
  // restored to match. The mark is written while that position is still within the used range.
  PrimitiveRecord end{};
  end.set_type(geometry::EMARK);
  doc.SetRecords(mark.used, 1, &end);
  doc.set_used_count(mark.used);
  doc.set_live_count(mark.live);
  doc.set_selected_count(mark.selected);
  // Restored last, so that a drawing that was unmodified before the failed addition ends up
  // unmodified again.
  doc.SetModifiedFlag(mark.modified);
  return false;
}

// Gives the index of the run's first record in the drawing, or -1 both when the drawing did not
// take the run and when validation undid it. The mark has to precede AddPrimitive, which changes
// the counts it saves.
int AddValidatedRun(COrvaneDoc& doc, const RecordStore& store) {
  const DrawingMark mark = MarkDrawing(doc);
  const int head = doc.AddPrimitive(store.count(), store.data());
  if (head < 0) return -1;
  // A primitive of the run that is unsound takes the whole run back.
  return KeepSoundAddition(doc, mark) ? head : -1;
}

// The span refers to the constant table itself, so it stays valid for as long as the program runs.
std::span<const EventRow> RecordBufferEvents() { return kRows; }

}  // namespace command::optcmd
