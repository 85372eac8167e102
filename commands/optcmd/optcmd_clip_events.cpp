/*
 * Checks a plug-in's clip arguments, has the document code clip the bound drawing, and replaces
 * the command's record buffer with the pieces. The rectangle event leaves the walk over the
 * drawing to ClipRecordsToRect, while the polygon event walks the records itself and clips them
 * one by one. Both collect into a local RecordBuffer first, and FillRecordBuffer then carries that
 * into the command's store. The count handed back is in records, not primitives, and is 0 when the
 * store cannot take them.
 */
#include "commands/optcmd/optcmd_clip_events.h"

#include <cmath>
#include <new>
#include <optional>
#include <vector>

#include "command/command_view.h"
#include "commands/optcmd/opt_command.h"
#include "commands/optcmd/optcmd_session.h"
#include "commands/edit/document_clip_view.h"
#include "document/orvane_doc.h"
#include "document/record_clip.h"
#include "document/window_copy.h"
#include "geometry/record_buffer.h"
#include "geometry/record_walk.h"

namespace command::optcmd {

namespace {

using document::COrvaneDoc;
using geometry::PrimitiveRecord;
using geometry::RecordBuffer;

constexpr std::int32_t kI2 = ORV_OPTCMD_I2, kI4 = ORV_OPTCMD_I4, kR8 = ORV_OPTCMD_R8;

// The cast is unchecked, so an index used in a handler must agree with the type list of its row in
// kRows: I2(args, 5) fits event 319 because its sixth type is kI2.
std::int16_t& I2(OrvOptCmdArg* args, int i) { return *static_cast<std::int16_t*>(args[i].value); }
std::int32_t& I4(OrvOptCmdArg* args, int i) { return *static_cast<std::int32_t*>(args[i].value); }
double& R8(OrvOptCmdArg* args, int i) { return *static_cast<double*>(args[i].value); }

// Dereferences the owner, so both handlers test session.owner before they call it.
COptCommand& CommandOf(OptionCommandSession& session) { return *static_cast<COptCommand*>(session.owner); }

// The clipped records replace the command's record buffer (room for 1,000
// more behind them); false, the buffer emptied, when memory runs out.
bool FillRecordBuffer(COptCommand& command, const RecordBuffer& clipped) {
  RecordStore& store = command.CommandRecordBuffer;
  // Clearing comes first so that an empty clip leaves an empty buffer and not the records of an
  // earlier event.
  store.Clear();
  const int n = clipped.count();
  if (n == 0) return true;
  if (!store.Grow(n + kStoreGrowthStep) || !store.Append(clipped.data(), n)) {
    store.Clear();
    return false;
  }
  return true;
}

bool IsFlag(std::int32_t v) { return v == 0 || v == 1; }

// 319: the rectangle lies in the view's frame (turned back into the drawing
// while the drafter rotation is on); right-to-left is the same rectangle.
std::int32_t ClipRectangleIntoBuffer(OptionCommandSession& session, OrvOptCmdArg* args) {
  for (int i = 1; i <= 4; ++i)
    if (!std::isfinite(R8(args, i))) return ORV_OPTCMD_REFUSED;
  if (!IsFlag(I2(args, 5)) || !IsFlag(I2(args, 6))) return ORV_OPTCMD_REFUSED;
  if (!session.owner || !session.document_bound || !session.view_bound) return ORV_OPTCMD_NOTHING_BOUND;
  COptCommand& command = CommandOf(session);
  COrvaneDoc* doc = command.document();
  CommandView* view = command.view();
  if (!doc || !view) return ORV_OPTCMD_NOTHING_BOUND;
  // Set before clipping, so a clip without a result or a store that cannot grow still reports 0
  // with the done status.
  I4(args, 0) = 0;
  commands::edit::DocumentClipView fallback(doc, view);
  std::optional<RecordBuffer> clipped =
      document::ClipRecordsToRect(commands::edit::ClipServicesOf(view, doc, &fallback), R8(args, 1), R8(args, 2),
                                  R8(args, 3), R8(args, 4), I2(args, 5), I2(args, 6));
  if (!clipped) return ORV_OPTCMD_DONE;
  // The cut has already changed the drawing here, so the flag is set even if the copy into the
  // command's buffer then fails.
  if (I2(args, 6) == 1 && clipped->count() > 0) doc->SetModifiedFlag(true);
  if (FillRecordBuffer(command, *clipped)) I4(args, 0) = clipped->count();
  return ORV_OPTCMD_DONE;
}

// 372: the polygon is the first `corners` points of the command's point list.
std::int32_t ClipPolygonIntoBuffer(OptionCommandSession& session, OrvOptCmdArg* args) {
  if (!session.owner) return ORV_OPTCMD_NOTHING_BOUND;
  COptCommand& command = CommandOf(session);
  const int corners = I4(args, 0);
  if (corners < 3 || corners > command.PointList.count()) return ORV_OPTCMD_REFUSED;
  if (!IsFlag(I4(args, 1)) || !IsFlag(I4(args, 2))) return ORV_OPTCMD_REFUSED;
  std::vector<double> px, py;
  for (int k = 0; k < corners; ++k) {
    const CommandPoint& p = command.PointList.at(k);
    if (!std::isfinite(p.v[0]) || !std::isfinite(p.v[1])) return ORV_OPTCMD_REFUSED;
    px.push_back(p.v[0]);
    py.push_back(p.v[1]);
  }
  // Repeats the first corner to close the ring: three corners are passed on as four points.
  px.push_back(px.front());
  py.push_back(py.front());
  COrvaneDoc* doc = session.document_bound ? command.document() : nullptr;
  CommandView* view = session.view_bound ? command.view() : nullptr;
  if (!doc || !view) return ORV_OPTCMD_NOTHING_BOUND;
  const bool selected_only = I4(args, 1) == 1, cut = I4(args, 2) == 1;
  commands::edit::DocumentClipView fallback(doc, view);
  document::ClipView* clip = commands::edit::ClipServicesOf(view, doc, &fallback);
  // Compacted before used_count is read, so the bound and the indices of the walk belong to the
  // compacted records.
  doc->Compact();
  RecordBuffer out;
  if (!out.Reallocate(RecordBuffer::kGrowthStep)) return ORV_OPTCMD_DONE;
  bool undo_step_open = false;
  try {
    // Cut pieces go back into the drawing behind the walk; only the
    // records there before are visited.
    const int used = doc->used_count();
    for (int i = 0; i < used && i < doc->used_count();) {
      // A copy, with the step taken from it before the clip, since a cut may change the record at
      // i.
      const PrimitiveRecord r = doc->records()[i];
      if (r.type() == geometry::EMARK) break;
      const int step = geometry::RecordStep(r);
      const bool visited = geometry::IsLive(r) && r.type() < geometry::kFirstSystemType &&
                           !doc->IsLayerHidden(r.layer()) && !doc->IsLayerLocked(r.layer()) &&
                           (!selected_only || (r.flag() & geometry::kFlagSelected));
      if (visited) {
        // Opened at the first visited primitive and only once, so a cut that visits nothing opens
        // no undo step.
        if (cut && !undo_step_open) doc->BeginUndoStep(), undo_step_open = true;
        document::ClipRecordByPolygon(clip, i, px.data(), py.data(), static_cast<int>(px.size()), &out, cut);
      }
      i += step;
    }
  } catch (const std::bad_alloc&) {
  }
  // If memory ran out during the walk, the pieces collected up to then are still renumbered and
  // handed over.
  const int count = out.count();
  document::RenumberTextLinks(*doc, &out, count);
  document::RenumberCurveLinks(*doc, &out, count);
  document::RenumberBlockLinks(*doc, &out, count);
  if (cut && count > 0) doc->SetModifiedFlag(true);
  I4(args, 3) = FillRecordBuffer(command, out) ? count : 0;
  return ORV_OPTCMD_DONE;
}

constexpr EventRow kRows[] = {
    {319, kAllGenerations, "ORV_OPTCMD_EVENT_CLIP_RECTANGLE", ClipRectangleIntoBuffer, 7, {kI4, kR8, kR8, kR8, kR8, kI2, kI2}},
    {372, kAllGenerations, "ORV_OPTCMD_EVENT_CLIP_POLYGON", ClipPolygonIntoBuffer, 4, {kI4, kI4, kI4, kI4}},
};

}  // namespace

std::span<const EventRow> ClipEvents() { return kRows; }

}  // namespace command::optcmd
