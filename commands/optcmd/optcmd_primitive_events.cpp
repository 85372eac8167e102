/*
 * Answers numbered plug-in events that add, change, draw, select and free primitives in the
 * drawing of a running option command. PrimitiveEvents hands out kRows, where each row ties an
 * event number to a handler and to the kinds of its arguments. A handler gets the drawing through
 * the session, checks the indices or levels it was given, and then calls COrvaneDoc. Results go
 * back through the same argument array, while the return value tells done, refused or nothing
 * bound. Scaling runs under a RecordsKept guard and adding under a DrawingMark, so that both can
 * be taken back.
 */
#include "commands/optcmd/optcmd_primitive_events.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "commands/optcmd/opt_command.h"
#include "commands/optcmd/optcmd_buffer_events.h"
#include "commands/optcmd/optcmd_session.h"
#include "document/document_view.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"

namespace command::optcmd {

namespace {

using document::COrvaneDoc;
using geometry::PrimitiveRecord;

constexpr std::int32_t kI2 = ORV_OPTCMD_I2, kI4 = ORV_OPTCMD_I4, kR8 = ORV_OPTCMD_R8;

// The casts are unchecked: position i must have the kind its row in kRows gives, or the wrong
// number of bytes is read or written. I2 and I4 return references into the argument's storage, so
// assigning to them is how a handler gives back a result.
std::int16_t& I2(OrvOptCmdArg* args, int i) { return *static_cast<std::int16_t*>(args[i].value); }
std::int32_t& I4(OrvOptCmdArg* args, int i) { return *static_cast<std::int32_t*>(args[i].value); }
// Returns a copy, so handlers that give back doubles must go through the value pointer.
double R8(OrvOptCmdArg* args, int i) { return *static_cast<double*>(args[i].value); }

// Null when no command owns the session or no document is bound to it.
COrvaneDoc* DrawingOf(OptionCommandSession& session) {
  auto* command = static_cast<COptCommand*>(session.owner);
  return command && session.document_bound ? command->document() : nullptr;
}

// Whether `index` is the first record of a primitive of the drawing, the
// primitive lying wholly inside the used records.
bool IsHead(const COrvaneDoc& doc, std::int32_t index) {
  // Turned away first, because the walk and the read of records[index] below rely on the index
  // lying inside the used records.
  if (index < 0 || index >= doc.used_count()) return false;
  const PrimitiveRecord* records = doc.records();
  // Primitives differ in length, so a head is found by stepping from record 0. With primitives of
  // 2, 1 and 3 records the heads are 0, 2 and 3; for index 1 the walk steps from 0 to 2, past it,
  // and the answer is false.
  int i = 0;
  while (i < index && records[i].type() != geometry::EMARK) i += geometry::RecordStep(records[i]);
  return i == index && records[i].type() != geometry::EMARK &&
         geometry::RecordStep(records[i]) <= doc.used_count() - index;
}
// A start index: a primitive's first record, or the used count itself.
bool IsStart(const COrvaneDoc& doc, std::int32_t start) { return start == doc.used_count() || IsHead(doc, start); }
// Coordinates, angles and factors of a transform must be numbers.
bool Finite(OrvOptCmdArg* args, int first, int last) {
  // Both ends are included; a NaN fails like an infinity.
  for (int i = first; i <= last; ++i)
    if (!std::isfinite(R8(args, i))) return false;
  return true;
}
// A factor of 0 in x or y collapses the primitives it scales into ones the
// drawing cannot hold.
bool PlaneFactors(OrvOptCmdArg* args, int fx) { return R8(args, fx) != 0.0 && R8(args, fx + 1) != 0.0; }
// The records from `start` on as they were, to put back a change (a scale
// that overflows, say) that leaves them unsound.
class RecordsKept {
 public:
  // Needs a start already checked by IsHead or IsStart, since the copy runs from there to the used
  // count. Build it before the change. The used count is not put back, so the guard suits changes
  // made in place.
  RecordsKept(COrvaneDoc& doc, int start)
      : doc_(doc), start_(start), mark_(MarkDrawing(doc)),
        kept_(doc.records() + start, doc.records() + doc.used_count()) {}
  // True when the records pass the drawing's checks (twice, since the
  // checks repair as they go); else they are put back.
  bool KeepWhenSound() {
    // The first test that fails ends the chain and leads to the restore below.
    if (Finite() && doc_.ValidateRecords(0, start_) == 0 && doc_.ValidateRecords(0, start_) == 0) return true;
    std::copy(kept_.begin(), kept_.end(), doc_.records() + start_);
    // The counts and the modified flag go back with the records, so that a refused scale leaves no
    // trace in them.
    doc_.set_live_count(mark_.live);
    doc_.set_selected_count(mark_.selected);
    doc_.SetModifiedFlag(mark_.modified);
    return false;
  }

 private:
  // Whether every primitive from the start still lies at finite
  // coordinates (the record checks take infinities for places).
  bool Finite() const {
    const PrimitiveRecord* records = doc_.records();
    const int used = doc_.used_count();
    for (int i = start_; i < used && records[i].type() != geometry::EMARK; i += geometry::RecordStep(records[i])) {
      // Records that are not live are passed over, so their coordinates cannot cause a refusal.
      if (!geometry::IsLive(records[i])) continue;
      double box[6];
      doc_.GetRecordExtentsIn(records + i, used - i, box, 0, 0);
      for (double v : box)
        if (!std::isfinite(v)) return false;
    }
    return true;
  }

  COrvaneDoc& doc_;
  int start_;
  DrawingMark mark_;
  // One entry for each record from start_ to the used count at construction; empty when the two
  // are equal.
  std::vector<PrimitiveRecord> kept_;
};

// Undo levels are kept in one signed byte of the records.
bool IsLevel(std::int32_t level) { return level >= -128 && level <= 127; }

// Declares doc in the handler's own scope and may return from the handler, so it stands once, as
// the first statement.
#define ORV_DRAWING_OR_UNBOUND          \
  COrvaneDoc* doc = DrawingOf(session); \
  if (!doc) return ORV_OPTCMD_NOTHING_BOUND
// Returns from the handler itself. Ahead of the drawing call it leaves the drawing untouched;
// after KeepWhenSound the old records are already back.
#define ORV_REFUSE_UNLESS(ok) \
  if (!(ok)) return ORV_OPTCMD_REFUSED

// Answers events 132 and 135 as done without reading or writing their arguments.
std::int32_t Ignore(OptionCommandSession&, OrvOptCmdArg*) { return ORV_OPTCMD_DONE; }

std::int32_t SelectAll(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  // Flag arguments are brought to 0 or 1, so any non-zero value, -1 included, counts as 1.
  doc->SelectAll(I2(args, 0) != 0 ? 1 : 0, I2(args, 1) != 0 ? 1 : 0, 1);
  return ORV_OPTCMD_DONE;
}

// 107-110: one primitive with the current attributes; its index, or -1
// (the drawing as it was) when its values make no sound primitive.
std::int32_t Added(COrvaneDoc& doc, const DrawingMark& mark, int index) {
  // A negative index means that nothing was added, so there is nothing to check. The modified flag
  // comes after this test, so that a rejected primitive does not reach it.
  if (index < 0 || !KeepSoundAddition(doc, mark)) return -1;
  doc.SetModifiedFlag();
  return index;
}
std::int32_t AddPoint(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  // Taken in a statement of its own before the add, since it describes the state to go back to.
  const DrawingMark mark = MarkDrawing(*doc);
  // The event returns done even when nothing was added; the plug-in learns of that from the -1 in
  // the index argument.
  I4(args, 3) = Added(*doc, mark, doc->AddPoint(R8(args, 0), R8(args, 1), R8(args, 2), 0));
  return ORV_OPTCMD_DONE;
}
std::int32_t AddLine(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  const DrawingMark mark = MarkDrawing(*doc);
  I4(args, 6) =
      Added(*doc, mark, doc->AddLine(R8(args, 0), R8(args, 1), R8(args, 2), R8(args, 3), R8(args, 4), R8(args, 5)));
  return ORV_OPTCMD_DONE;
}
std::int32_t AddCircle(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  const DrawingMark mark = MarkDrawing(*doc);
  I4(args, 5) = Added(*doc, mark, doc->AddCircle(R8(args, 0), R8(args, 1), R8(args, 2), R8(args, 3), R8(args, 4)));
  return ORV_OPTCMD_DONE;
}
std::int32_t AddArc(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  const DrawingMark mark = MarkDrawing(*doc);
  I4(args, 7) = Added(*doc, mark,
                      doc->AddArc(R8(args, 0), R8(args, 1), R8(args, 2), R8(args, 3), R8(args, 4), R8(args, 5),
                                  R8(args, 6)));
  return ORV_OPTCMD_DONE;
}

std::int32_t MovePrimitive(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  // Position 0 is the index and 1 to 3 are the doubles passed on; one bad value refuses the event
  // before any record changes.
  ORV_REFUSE_UNLESS(IsHead(*doc, I4(args, 0)) && Finite(args, 1, 3));
  doc->MovePrimitive(I4(args, 0), R8(args, 1), R8(args, 2), R8(args, 3));
  doc->SetModifiedFlag();
  return ORV_OPTCMD_DONE;
}
std::int32_t RotatePrimitive(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  ORV_REFUSE_UNLESS(IsHead(*doc, I4(args, 0)) && Finite(args, 1, 6));
  doc->RotatePrimitive(I4(args, 0), R8(args, 1), R8(args, 2), R8(args, 3), R8(args, 4), R8(args, 5), R8(args, 6));
  doc->SetModifiedFlag();
  return ORV_OPTCMD_DONE;
}
std::int32_t ScalePrimitive(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  // PlaneFactors looks at positions 4 and 5; a factor of 0 at position 6 passes.
  ORV_REFUSE_UNLESS(IsHead(*doc, I4(args, 0)) && Finite(args, 1, 6) && PlaneFactors(args, 4));
  // Stands after the checks, because it copies from the index on, and before the scale, because it
  // must hold the old records.
  RecordsKept kept(*doc, I4(args, 0));
  doc->ScalePrimitive(I4(args, 0), R8(args, 1), R8(args, 2), R8(args, 3), R8(args, 4), R8(args, 5), R8(args, 6), 0);
  ORV_REFUSE_UNLESS(kept.KeepWhenSound());
  doc->SetModifiedFlag();
  return ORV_OPTCMD_DONE;
}

// 115: flag bits of one primitive; the selected bit alone keeps the
// drawing's selection count in step.
std::int32_t SetFlags(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  const std::int32_t index = I4(args, 0);
  ORV_REFUSE_UNLESS(IsHead(*doc, index));
  // The low byte alone counts: 0x101 becomes 1 and is then treated as the selected bit.
  const auto bits = static_cast<std::uint8_t>(I4(args, 1) & 0xFF);
  // Exactly 1 sets the bits and any other value clears them, whereas SetFlagsFrom takes every
  // non-zero value as set.
  const bool set = I2(args, 2) == 1;
  // Read before the flags change, since the old state cannot be told afterwards.
  const bool was_selected = (doc->records()[index].flag() & 1) != 0;
  doc->SetPrimitiveFlags(index, bits, set ? 1 : 0);
  // The count moves on a real change alone: with 4 selected, setting the bit on an unselected
  // primitive gives 5, and setting it again leaves 5. A mask such as 3 does not move the count
  // here.
  if (bits == 1 && set != was_selected)
    doc->set_selected_count(set ? doc->selected_count() + 1 : std::max(0, doc->selected_count() - 1));
  return ORV_OPTCMD_DONE;
}
std::int32_t SetFlagsFrom(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  ORV_REFUSE_UNLESS(IsStart(*doc, I4(args, 0)));
  I4(args, 3) =
      doc->SetPrimitiveFlagsFrom(I4(args, 0), static_cast<std::uint8_t>(I4(args, 1) & 0xFF), I2(args, 2) != 0 ? 1 : 0);
  return ORV_OPTCMD_DONE;
}
std::int32_t HasFlags(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  ORV_REFUSE_UNLESS(IsHead(*doc, I4(args, 0)));
  // One shared bit is enough: a flag byte of 4 tested with 6 gives 1.
  I2(args, 2) = (doc->records()[I4(args, 0)].flag() & (I4(args, 1) & 0xFF)) != 0 ? 1 : 0;
  return ORV_OPTCMD_DONE;
}

std::int32_t DrawPrimitive(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  ORV_REFUSE_UNLESS(IsHead(*doc, I4(args, 0)));
  doc->DrawPrimitive(I4(args, 0), I2(args, 1) != 0 ? 1 : 0);
  return ORV_OPTCMD_DONE;
}
std::int32_t HighlightPrimitive(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  ORV_REFUSE_UNLESS(IsHead(*doc, I4(args, 0)));
  doc->HighlightPrimitive(I4(args, 0), I2(args, 1) != 0 ? 1 : 0, document::kR2CopyPen);
  return ORV_OPTCMD_DONE;
}
std::int32_t DrawMarks(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  ORV_REFUSE_UNLESS(IsHead(*doc, I4(args, 0)));
  doc->DrawPrimitiveMarks(I4(args, 0), I2(args, 1) != 0 ? 1 : 0, document::kR2CopyPen);
  return ORV_OPTCMD_DONE;
}

// 121: the extents recomputed, then minimum x, y, z, maximum x, y, z.
std::int32_t CalcExtents(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  ORV_REFUSE_UNLESS(IsStart(*doc, I4(args, 1)));
  doc->CalcExtents(I2(args, 0) != 0 ? 1 : 0, I4(args, 1), I2(args, 2) != 0 ? 1 : 0, I2(args, 3) != 0 ? 1 : 0);
  // Fills positions 4 to 9, the six trailing doubles of row 121.
  for (int k = 0; k < 6; ++k) *static_cast<double*>(args[4 + k].value) = doc->extents()[k];
  return ORV_OPTCMD_DONE;
}
std::int32_t ExtendExtents(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  doc->ExtendExtentsByPoint(R8(args, 0), R8(args, 1), R8(args, 2));
  return ORV_OPTCMD_DONE;
}
std::int32_t Compact(OptionCommandSession& session, OrvOptCmdArg*) {
  ORV_DRAWING_OR_UNBOUND;
  doc->Compact();
  return ORV_OPTCMD_DONE;
}
std::int32_t PushAttributes(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  // The argument is 16 bits wide, so the result is narrowed; a write through I4 would run past its
  // end.
  I2(args, 0) = static_cast<std::int16_t>(doc->PushAttributes());
  return ORV_OPTCMD_DONE;
}
std::int32_t PopAttributes(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  I2(args, 0) = static_cast<std::int16_t>(doc->PopAttributes());
  return ORV_OPTCMD_DONE;
}

// --- Undo marks.
std::int32_t BeginUndoStep(OptionCommandSession& session, OrvOptCmdArg*) {
  ORV_DRAWING_OR_UNBOUND;
  doc->BeginUndoStep();
  return ORV_OPTCMD_DONE;
}
std::int32_t MarkCreated(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  // A level outside the signed byte is refused, because it would wrap when stored: 200 would
  // become -56.
  ORV_REFUSE_UNLESS(IsHead(*doc, I4(args, 0)) && IsLevel(I4(args, 1)));
  doc->MarkPrimitiveCreated(I4(args, 0), I4(args, 1));
  return ORV_OPTCMD_DONE;
}
std::int32_t DeletePrimitive(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  ORV_REFUSE_UNLESS(IsHead(*doc, I4(args, 0)) && IsLevel(I4(args, 1)));
  doc->DeletePrimitive(I4(args, 0), I4(args, 1));
  return ORV_OPTCMD_DONE;
}
std::int32_t MarkCreatedFrom(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  // Unlike the index of a single primitive, a start may equal the used count, which names an empty
  // tail.
  ORV_REFUSE_UNLESS(IsStart(*doc, I4(args, 0)) && IsLevel(I4(args, 1)));
  doc->MarkCreatedFrom(I4(args, 0), I4(args, 1));
  return ORV_OPTCMD_DONE;
}
// A negative start counts as 0.
std::int32_t DeleteFrom(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  // Raised to 0 ahead of the check, because IsStart turns negative values away. In an empty
  // drawing 0 equals the used count and passes.
  const std::int32_t start = I4(args, 0) < 0 ? 0 : I4(args, 0);
  ORV_REFUSE_UNLESS(IsStart(*doc, start) && IsLevel(I4(args, 1)));
  doc->DeleteFrom(start, I4(args, 1));
  return ORV_OPTCMD_DONE;
}
std::int32_t DeleteSelection(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  ORV_REFUSE_UNLESS(IsLevel(I4(args, 0)));
  doc->DeleteSelection(I4(args, 0));
  return ORV_OPTCMD_DONE;
}

// --- Selection.
std::int32_t CountSelected(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  const int count = doc->CountSelectedRecords();
  // More than a query: the recount also replaces the selection count stored in the drawing.
  doc->set_selected_count(count);
  I4(args, 0) = count;
  return ORV_OPTCMD_DONE;
}
std::int32_t SelectionExtents(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  ORV_REFUSE_UNLESS(IsStart(*doc, I4(args, 6)));
  double* v[6];
  // GetSelectionExtents fills six references, so these pointers let the results land straight in
  // positions 0 to 5.
  for (int k = 0; k < 6; ++k) v[k] = static_cast<double*>(args[k].value);
  doc->GetSelectionExtents(*v[0], *v[1], *v[2], *v[3], *v[4], *v[5], I4(args, 6));
  return ORV_OPTCMD_DONE;
}
std::int32_t MoveSelection(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  ORV_REFUSE_UNLESS(IsStart(*doc, I4(args, 3)) && Finite(args, 0, 2));
  doc->MoveSelection(R8(args, 0), R8(args, 1), R8(args, 2), I4(args, 3));
  return ORV_OPTCMD_DONE;
}
std::int32_t ScaleSelection(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  ORV_REFUSE_UNLESS(IsStart(*doc, I4(args, 6)) && Finite(args, 0, 5) && PlaneFactors(args, 3));
  // The copy begins at the same start that is passed to the scale, so the records from there on
  // can be put back.
  RecordsKept kept(*doc, I4(args, 6));
  doc->ScaleSelection(R8(args, 0), R8(args, 1), R8(args, 2), R8(args, 3), R8(args, 4), R8(args, 5), 0, I4(args, 6));
  ORV_REFUSE_UNLESS(kept.KeepWhenSound());
  return ORV_OPTCMD_DONE;
}
std::int32_t RemoveSelection(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  ORV_REFUSE_UNLESS(IsStart(*doc, I4(args, 0)));
  doc->RemoveSelection(I4(args, 0));
  doc->SetModifiedFlag();
  return ORV_OPTCMD_DONE;
}
std::int32_t DrawSelection(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  ORV_REFUSE_UNLESS(IsStart(*doc, I4(args, 2)));
  doc->DrawSelection(I2(args, 0) != 0 ? 1 : 0, I2(args, 1) != 0 ? 1 : 0, I4(args, 2), document::kR2CopyPen);
  return ORV_OPTCMD_DONE;
}
std::int32_t DrawSelectionFrame(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  doc->DrawSelectionFrame(I2(args, 0) != 0 ? 1 : 0);
  return ORV_OPTCMD_DONE;
}

// 219: frees a primitive of the freeable types without undo (its records
// become type 0; the counts wait for compaction); the drawing is marked
// modified either way.
std::int32_t FreePrimitive(OptionCommandSession& session, OrvOptCmdArg* args) {
  ORV_DRAWING_OR_UNBOUND;
  const std::int32_t index = I4(args, 0);
  ORV_REFUSE_UNLESS(IsHead(*doc, index));
  PrimitiveRecord* head = doc->records() + index;
  const int type = head->type();
  const bool freeable = (type >= 1 && type <= 6) || type == 10 || (type >= 18 && type <= 20) || type == 22 ||
                        type == 32 || (type >= 48 && type <= 51);
  // Set up front, so that a primitive left alone reports 0 while the event still ends as done.
  I2(args, 1) = 0;
  if (freeable && head->nrec() > 0) {
    // Read once before the loop, since the first pass rewrites the head itself.
    const int n = head->nrec();
    for (int k = 0; k < n; ++k) {
      // Each record is altered as a copy and handed to SetRecords. For index 10 and 3 records this
      // writes records 10, 11 and 12.
      PrimitiveRecord record = head[k];
      record.set_type(geometry::OBJ_FREE);
      doc->SetRecords(index + k, 1, &record);
    }
    I2(args, 1) = 1;
  }
  doc->SetModifiedFlag();
  return ORV_OPTCMD_DONE;
}

#undef ORV_DRAWING_OR_UNBOUND
#undef ORV_REFUSE_UNLESS

// A row gives the event number, generations, name, handler, argument count and argument kinds by
// position. Because handlers cast by position, a row's kinds and its handler must change together,
// and the count must match the list. The kinds do not tell inputs from results: in row 107 the
// three doubles are read and the last kI4 is written.
constexpr EventRow kRows[] = {
    {106, kAllGenerations, "ORV_OPTCMD_EVENT_SELECT_ALL", SelectAll, 2, {kI2, kI2}},
    {107, kAllGenerations, "ORV_OPTCMD_EVENT_ADD_POINT", AddPoint, 4, {kR8, kR8, kR8, kI4}},
    {108, kAllGenerations, "ORV_OPTCMD_EVENT_ADD_LINE", AddLine, 7, {kR8, kR8, kR8, kR8, kR8, kR8, kI4}},
    {109, kAllGenerations, "ORV_OPTCMD_EVENT_ADD_CIRCLE", AddCircle, 6, {kR8, kR8, kR8, kR8, kR8, kI4}},
    {110, kAllGenerations, "ORV_OPTCMD_EVENT_ADD_ARC", AddArc, 8, {kR8, kR8, kR8, kR8, kR8, kR8, kR8, kI4}},
    {112, kAllGenerations, "ORV_OPTCMD_EVENT_MOVE_PRIMITIVE", MovePrimitive, 4, {kI4, kR8, kR8, kR8}},
    {113, kAllGenerations, "ORV_OPTCMD_EVENT_ROTATE_PRIMITIVE", RotatePrimitive, 7, {kI4, kR8, kR8, kR8, kR8, kR8, kR8}},
    {114, kAllGenerations, "ORV_OPTCMD_EVENT_SCALE_PRIMITIVE", ScalePrimitive, 7, {kI4, kR8, kR8, kR8, kR8, kR8, kR8}},
    {115, kAllGenerations, "ORV_OPTCMD_EVENT_SET_PRIMITIVE_FLAGS", SetFlags, 3, {kI4, kI4, kI2}},
    {116, kAllGenerations, "ORV_OPTCMD_EVENT_SET_PRIMITIVE_FLAGS_FROM", SetFlagsFrom, 4, {kI4, kI4, kI2, kI4}},
    {117, kAllGenerations, "ORV_OPTCMD_EVENT_HAS_PRIMITIVE_FLAGS", HasFlags, 3, {kI4, kI4, kI2}},
    {118, kAllGenerations, "ORV_OPTCMD_EVENT_DRAW_PRIMITIVE", DrawPrimitive, 2, {kI4, kI2}},
    {119, kAllGenerations, "ORV_OPTCMD_EVENT_HIGHLIGHT_PRIMITIVE", HighlightPrimitive, 2, {kI4, kI2}},
    {120, kAllGenerations, "ORV_OPTCMD_EVENT_DRAW_PRIMITIVE_MARKS", DrawMarks, 2, {kI4, kI2}},
    {121, kAllGenerations, "ORV_OPTCMD_EVENT_CALC_EXTENTS", CalcExtents, 10,
     {kI2, kI4, kI2, kI2, kR8, kR8, kR8, kR8, kR8, kR8}},
    {122, kAllGenerations, "ORV_OPTCMD_EVENT_EXTEND_EXTENTS", ExtendExtents, 3, {kR8, kR8, kR8}},
    {123, kAllGenerations, "ORV_OPTCMD_EVENT_COMPACT", Compact, 0, {}},
    {124, kAllGenerations, "ORV_OPTCMD_EVENT_PUSH_ATTRIBUTES", PushAttributes, 1, {kI2}},
    {125, kAllGenerations, "ORV_OPTCMD_EVENT_POP_ATTRIBUTES", PopAttributes, 1, {kI2}},
    {126, kAllGenerations, "ORV_OPTCMD_EVENT_BEGIN_UNDO_STEP", BeginUndoStep, 0, {}},
    {127, kAllGenerations, "ORV_OPTCMD_EVENT_MARK_CREATED", MarkCreated, 2, {kI4, kI4}},
    {128, kAllGenerations, "ORV_OPTCMD_EVENT_DELETE_PRIMITIVE", DeletePrimitive, 2, {kI4, kI4}},
    {129, kAllGenerations, "ORV_OPTCMD_EVENT_COUNT_SELECTED_RECORDS", CountSelected, 1, {kI4}},
    {130, kAllGenerations, "ORV_OPTCMD_EVENT_GET_SELECTION_EXTENTS", SelectionExtents, 7,
     {kR8, kR8, kR8, kR8, kR8, kR8, kI4}},
    {131, kAllGenerations, "ORV_OPTCMD_EVENT_MOVE_SELECTION", MoveSelection, 4, {kR8, kR8, kR8, kI4}},
    {132, kAllGenerations, "ORV_OPTCMD_EVENT_IGNORED_132", Ignore, 7, {kR8, kR8, kR8, kR8, kR8, kR8, kI4}},
    {133, kAllGenerations, "ORV_OPTCMD_EVENT_SCALE_SELECTION", ScaleSelection, 7, {kR8, kR8, kR8, kR8, kR8, kR8, kI4}},
    {134, kAllGenerations, "ORV_OPTCMD_EVENT_REMOVE_SELECTION", RemoveSelection, 1, {kI4}},
    {135, kAllGenerations, "ORV_OPTCMD_EVENT_IGNORED_135", Ignore, 2, {kI4, kI4}},
    {136, kAllGenerations, "ORV_OPTCMD_EVENT_DRAW_SELECTION", DrawSelection, 3, {kI2, kI2, kI4}},
    {137, kAllGenerations, "ORV_OPTCMD_EVENT_DRAW_SELECTION_FRAME", DrawSelectionFrame, 1, {kI2}},
    {216, kAllGenerations, "ORV_OPTCMD_EVENT_MARK_CREATED_FROM", MarkCreatedFrom, 2, {kI4, kI4}},
    {217, kAllGenerations, "ORV_OPTCMD_EVENT_DELETE_FROM", DeleteFrom, 2, {kI4, kI4}},
    {218, kAllGenerations, "ORV_OPTCMD_EVENT_DELETE_SELECTION", DeleteSelection, 1, {kI4}},
    {219, kAllGenerations, "ORV_OPTCMD_EVENT_FREE_PRIMITIVE", FreePrimitive, 2, {kI4, kI2}},
};

}  // namespace

// The span points at a static table, so it stays valid and the caller frees nothing.
std::span<const EventRow> PrimitiveEvents() { return kRows; }

}  // namespace command::optcmd
