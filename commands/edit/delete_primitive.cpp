/*
 * Deletes one clicked figure after another, together with the record linked to it. BeginStep posts
 * a pick, OnPoint resolves the click to an index, and DeletePicked finds the partner, erases,
 * deletes and corrects the live count before the next pick is posted. own_step_ notes the last
 * deletion and decides whether a right click undoes or ends.
 */
#include "commands/edit/delete_primitive.h"

#include <algorithm>

#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_picks.h"
#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "document/link_lookup.h"
#include "document/orvane_doc.h"
#include "document/record_clip.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"

namespace commands::edit {

using geometry::PrimitiveRecord;

int FindDeletePartner(const document::COrvaneDoc& doc, int index) {
  if (index < 0 || index >= doc.used_count()) return -1;
  const PrimitiveRecord& r = doc.records()[index];
  const int refno = r.Get<std::uint16_t>(document::kRefNoOffset);
  // Reference number 0 means the record is linked to nothing.
  if (refno == 0) return -1;
  const int kind = r.bytes[document::kKindOffset];
  if (r.type() == geometry::OBJ_POLYLINE && kind >= 2 && kind <= 4)
    return doc.FindGeneratedPolyline(refno, 0);
  if (r.type() == geometry::OBJ_BLOCK) return doc.FindBlockPackage(refno, 0);
  return document::FindLinkedRecord(doc, index);
}

namespace {

// The figure nearest to the click on a visible, unlocked layer, selected or
// not: a figure on a locked layer is never picked for deletion.
int PickUnlockedAt(command::CommandView& view, const command::InputRequest& request) {
  // The plain pick is tried first, and the filtered search runs only when its hit lies on a locked
  // layer. A miss is returned as it is, negative.
  const int hit = view.PickEntityAt(request.cursor.x, request.cursor.y);
  const document::COrvaneDoc* doc = view.Document();
  if (hit < 0 || !doc || hit >= doc->used_count() || !doc->IsLayerLocked(doc->records()[hit].layer()))
    return hit;
  // The nearest lies on a locked layer: the nearest on an unlocked one.
  command::CommandPicks* picks = view.Picks();
  if (!picks) return -1;
  command::CommandPicks::Filter filter;
  filter.x = request.view_point.x;
  filter.y = request.view_point.y;
  filter.lockFilter = 1;
  return picks->PickEntityEx(filter);
}

}  // namespace

int CDeletePrimitive::Start(command::CommandView* view, document::COrvaneDoc* document,
                            int mode) {
  command::CCommand::Start(view, document, mode);
  last_ = partner_ = -1;
  own_step_.Clear();
  BeginStep();
  return 1;
}

void CDeletePrimitive::BeginStep() {
  draw::StepRow row;
  row.prompt = kPrompt;
  row.snap = 0;
  row.input_kind = command::kKindReferencePoint;
  // Once a deletion can be taken back, input is bound to the drawing it was made in.
  row.only_this_document = own_step_.Pending();
  draw::PostStep(*this, &request_, row, own_step_.document());
}

void CDeletePrimitive::OnPoint(command::CommandView* view) {
  if (request_.button == 2) {
    if (own_step_.Pending()) {
      // Only the run's own last deletion goes back.
      if (!own_step_.Undo()) platform::ErrorBeep();
      last_ = partner_ = -1;
      BeginStep();
    } else {
      End();
    }
    return;
  }
  if (request_.button == 1) {
    const int index = view ? PickUnlockedAt(*view, request_) : -1;
    if (index < 0 || !view->Document()) {
      platform::ErrorBeep();
      End();
      return;
    }
    // The result is not checked: a selected figure only beeps, and the run goes on with the next
    // pick.
    DeletePicked(view->Document(), index);
    BeginStep();
    return;
  }
  BeginStep();
}

bool CDeletePrimitive::DeletePicked(document::COrvaneDoc* doc, int index) {
  if (!doc || index < 0 || index >= doc->used_count() || !geometry::IsLive(doc->records()[index]))
    return false;
  if (doc->records()[index].flag() & geometry::kFlagSelected) {
    // A selected figure belongs to the selection, not to a pick.
    platform::ErrorBeep();
    return false;
  }
  last_ = index;
  doc->DrawPrimitive(index, 0);
  // The partner is looked up from the picked record's own fields, so this has to happen before
  // that record is deleted.
  const int partner = FindDeletePartner(*doc, index);
  partner_ = partner;
  if (partner >= 0) {
    const PrimitiveRecord& p = doc->records()[partner];
    const bool curve_of_generated =
        doc->records()[index].type() == geometry::OBJ_POLYLINE && p.type() == geometry::OBJ_POLYLINE;
    // Only a polyline partner is erased here. If the picked figure is itself a polyline of kind 1,
    // that also needs bSplineMasterDraw to be 1.
    const bool erase_partner =
        p.type() == geometry::OBJ_POLYLINE &&
        (!curve_of_generated || doc->records()[index].bytes[document::kKindOffset] != 1 ||
         (TheAppSettings() && TheAppSettings()->bSplineMasterDraw == 1));
    if (erase_partner) doc->DrawPrimitive(partner, 0);
  }
  doc->BeginUndoStep();
  // The record counts are read before each deletion. A figure of 1 record with a partner of 5
  // lowers the live count by 6. The partner's index is used after the first deletion, so
  // DeletePrimitive must leave the other records in place.
  const int count = geometry::RecordStep(doc->records()[index]);
  doc->DeletePrimitive(index, 1);
  int removed = count;
  if (partner >= 0) {
    removed += geometry::RecordStep(doc->records()[partner]);
    doc->DeletePrimitive(partner, 1);
  }
  doc->set_live_count(std::max(0, doc->live_count() - removed));
  doc->SetModifiedFlag(true);
  own_step_.Note(doc);
  return true;
}

}  // namespace commands::edit
