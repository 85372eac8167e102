/*
 * Lengthens or shortens one end of a picked polyline in three steps: the pick, the end to move and
 * the target point. BeginStep prepares the request for the current step, and at step 2 it shows a
 * copy of the end segment as the rubber band. OnPoint turns the second answer into end_ and passes
 * the third to ExtendEnd, which stores the new run and deletes the old primitives. picked_ and
 * linked_ are record indices that stay in use until BeginStep resets them at step 0.
 */
#include "commands/edit/poly_stretch_command.h"

#include <vector>

#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"

namespace commands::edit {

namespace {

using command::Point2d;
using command::Point3d;
using geometry::PrimitiveRecord;
namespace polyline = geometry::fields::polyline;

}  // namespace

int CPolyStretch::End() {
  preview_.clear();
  return PickedPolylineCommand::End();
}

void CPolyStretch::BeginStep() {
  if (step_ == 0) {
    picked_ = linked_ = -1;
    preview_.clear();
    draw::StepRow row;
    row.prompt = kPromptPick;
    row.snap = 0;
    row.input_kind = command::kKindSelect;
    draw::PostStep(*this, &request_, row, document());
    return;
  }
  SetInputKind(*this, &request_, command::kKindPoint2D, step_ == 2 ? 1 : 0);
  request_.document = document();
  if (step_ == 1) {
    document()->HighlightPrimitive(picked_, 1, document::kR2CopyPen);
  } else {
    // The end segment alone is the rubber band; an arc also gets a line
    // from its centre to the cursor.
    const PrimitiveRecord* seg = document()->RecordAt(picked_) + end_.segment;
    preview_.assign(seg, seg + (seg->type() == geometry::OBJ_ARC ? 2 : 1));
    preview_[0].set_flag(static_cast<std::uint8_t>(preview_[0].flag() & ~geometry::kFlagMember));
    // The count is set before the marker is appended: for an arc nrec is 2, while preview_ ends up
    // with 3 records.
    preview_[0].set_nrec(static_cast<std::uint16_t>(preview_.size()));
    preview_.push_back(geometry::EndMarkerRecord());
    // The request holds a bare pointer into preview_, so it is taken after the last push_back, and
    // preview_ must not be resized while the request uses it.
    request_.rubber_records = preview_.data();
    request_.rubber_count = static_cast<int>(preview_.size()) - 1;
    if (seg->type() == geometry::OBJ_ARC) SetRubberBand(view(), &request_, end_.reference);
  }
  request_.prompt = command::PromptText(step_ == 1 ? kPromptEnd : kPromptTarget);
  ShowPrompt(request_.prompt);
  StartInput(&request_);
}

bool CPolyStretch::FindEndSegment(const command::InputRequest& r) {
  const PrimitiveRecord* head = document()->RecordAt(picked_);
  PlainPolylineHit test;
  if (!HitPlainPolyline(view(), RecordRun(head, head + head->nrec()), r, &test)) return false;
  const bool plan = view()->Projection() == 0;
  return ChooseExtendedEnd(plan ? nullptr : view(), test.copy.data(),
                           static_cast<int>(test.copy.size()), test.member, test.point, &end_);
}

void CPolyStretch::ExtendEnd(Point3d target) {
  document::COrvaneDoc* doc = document();
  const PrimitiveRecord* head = doc->RecordAt(picked_);
  // The result is a run of its own, built before MakeRoomForRun, so head need not be read once the
  // record table may have changed.
  const RecordRun result = ExtendPolylineEnd(head, doc->used_count() - picked_, end_, target);
  // A polyline shortened to nothing is never stored: refused.
  if (result.empty()) {
    RedrawPrimitive(doc, picked_, true);
    BackToPick(true);
    return;
  }
  ErasePicked();
  const int count = static_cast<int>(result.size());
  if (!draw::MakeRoomForRun(doc, count + 1)) {
    // ErasePicked has already run, so a refusal from here on must draw the old polyline again.
    RedrawPrimitive(doc, picked_, true);
    EndWithMessage(kMessageFull);
    return;
  }
  const int added = doc->AddPrimitive(count, result.data());
  if (added < 0) {
    RedrawPrimitive(doc, picked_, true);
    EndWithMessage(kMessageFull);
    return;
  }
  // The undo step opens only after the new run is stored, so a full drawing does not leave an
  // empty step behind.
  doc->BeginUndoStep();
  for (int index : {picked_, linked_}) {
    if (index >= 0) DeleteReplacedPrimitive(doc, index);
  }
  doc->MarkPrimitiveCreated(added, 1);
  RedrawPrimitive(doc, added, true);
  doc->SetModifiedFlag(true);
  BackToPick(false);
}

void CPolyStretch::OnPoint(command::CommandView* view) {
  const command::InputRequest& r = request_;
  if (TakeCommonInput(view, r)) return;
  if (step_ == 1) {
    // A miss keeps step_ at 1, so the same polyline stays picked and its end is asked for again.
    if (!FindEndSegment(r)) {
      platform::ErrorBeep();
      BeginStep();
      return;
    }
    // Typed relative coordinates refer to the moving end (an arc's centre).
    if (this->view()) this->view()->SetLastPoint(end_.reference);
    step_ = 2;
    BeginStep();
    return;
  }
  ExtendEnd(r.world);
}

}  // namespace commands::edit
