/*
 * Holds one polyline between clicks, edits a copy of it and swaps the result into the drawing.
 * PickForEdit stores the record indexes and copies the run into base_; later clicks go through
 * TakeCommonInput, which checks that the held record is still there before a point is used. An
 * edited copy goes to StorePreview, whose storage PostPointStep gives to the view as the rubber
 * band. ReplaceEditedRun, a free function, puts a finished run into the drawing. Between steps the
 * held figure is known by its index, not by a pointer.
 */
#include "commands/edit/held_polyline_command.h"

#include <algorithm>
#include <vector>

#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/view_displacement.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"

namespace commands::edit {

namespace {

using command::Point2d;
using command::Point3d;
using geometry::PrimitiveRecord;
namespace polyline = geometry::fields::polyline;

// A polyid of 2 to 4 marks a control polygon. 1 marks the polyline generated from one and 0 a
// plain polyline, so both give false here.
bool IsCurvePolygon(const PrimitiveRecord* head) {
  if (head->type() != geometry::OBJ_POLYLINE) return false;
  const int kind = Get(head, polyline::polyid);
  return kind >= 2 && kind <= 4;
}

}  // namespace

// Only the return value tells success: after a refusal *edited is still -1, but *generated may
// already hold an index.
int PickEditedPolyline(command::CommandView* view, Point2d p, PickCycler& cycler, int* edited,
                       int* generated) {
  *edited = *generated = -1;
  document::COrvaneDoc* doc = view ? view->Document() : nullptr;
  if (!doc) return 0;
  int member = 0;
  const int index = PickFigureWithCycling(view, p, kHeldPolylineMask, cycler, &member);
  if (index < 0) return 0;
  const PrimitiveRecord* r = doc->RecordAt(index);
  int picked = index;
  if (r->type() == geometry::OBJ_POLYLINE) {
    const int kind = Get(r, polyline::polyid);
    if (kind == 1) {
      *generated = index;
      // Polygon and generated polyline carry the same refno, so a click on either one leads to the
      // other. A search without result makes picked negative, which is refused below.
      picked = doc->FindCurvePolyline(Get(r, polyline::refno), 0);
    } else if (kind >= 2 && kind <= 4) {
      *generated = doc->FindGeneratedPolyline(Get(r, polyline::refno), 0);
      if (*generated < 0) return 0;
    }
    if (picked < 0) return 0;
  }
  std::vector<int> segs;
  if (!ListSegments(doc->RecordAt(picked), doc->used_count() - picked, &segs)) return 0;
  *edited = picked;
  return doc->RecordAt(picked)->type();
}


bool ReplaceEditedRun(command::CCommand& command, document::COrvaneDoc* doc, int edited,
                      int generated_old, RecordRun result, int full_message) {
  const auto show_held = [&](bool on) {
    RedrawPrimitive(doc, edited, on);
    if (generated_old >= 0) RedrawPrimitive(doc, generated_old, on);
  };
  // Read from the drawing's record, not from `result`. A curve polygon skips the clean-up below,
  // so its coinciding vertices are kept.
  const bool curve = IsCurvePolygon(doc->RecordAt(edited));
  result.push_back(geometry::EndMarkerRecord());
  if (result[0].type() == geometry::OBJ_3DPOLY)
    RemoveDegenerate3DSegments(result.data());
  else if (!curve)
    RemoveDegenerateSegments(result.data());
  // An emptied run would put an end marker into the drawing: refused.
  if (result[0].type() == geometry::EMARK || result[0].nrec() < 2) {
    show_held(true);
    platform::ErrorBeep();
    return true;
  }
  // The clean-up may have shortened the run, and cutting to the head's count drops the leftovers
  // together with the end marker. Six records and a marker that lost one line go from 7 to 5.
  result.resize(result[0].nrec());
  result[0].set_flag(static_cast<std::uint8_t>(result[0].flag() & ~geometry::kFlagSelected));
  int refno = 0;
  if (curve) {
    refno = std::max(0, doc->GetFreeCurveRefNo(1));
    Set(result.data(), polyline::refno, refno);
  }
  const int count = static_cast<int>(result.size());
  if (!draw::MakeRoomForRun(doc, count * 4 + 16)) {
    show_held(true);
    command.EndWithMessage(full_message);
    return false;
  }
  // The new run is added while the old one is still in place, so the failing exits only have to
  // draw the old figures again.
  const int added = doc->AddPrimitive(count, result.data());
  int generated = -1;
  if (added >= 0 && curve) {
    generated = doc->GenerateCurve(added);
    if (generated < 0) {
      // The new control polygon leaves the drawing again: it stays as it was.
      doc->set_used_count(added);
      *doc->RecordAt(added) = geometry::EndMarkerRecord();
      doc->set_live_count(std::max(0, doc->live_count() - count));
    } else {
      // Without the common number PickEditedPolyline could not get from the one to the other at
      // the next pick.
      Set(doc->RecordAt(generated), polyline::refno, refno);
    }
  }
  if (added < 0 || (curve && generated < 0)) {
    show_held(true);
    command.EndWithMessage(full_message);
    return false;
  }
  // Opened only once the new figures exist, so a failed attempt leaves no undo step behind.
  doc->BeginUndoStep();
  for (int index : {edited, generated_old}) {
    if (index < 0) continue;
    DeleteReplacedPrimitive(doc, index);
  }
  for (int index : {added, generated}) {
    if (index < 0) continue;
    doc->MarkPrimitiveCreated(index, 1);
    RedrawPrimitive(doc, index, true);
  }
  doc->SetModifiedFlag(true);
  return true;
}

int HeldPolylineCommand::Start(command::CommandView* view, document::COrvaneDoc* document,
                               int mode) {
  if (!view || !document) {
    platform::ErrorBeep();
    return 0;
  }
  command::CCommand::Start(view, document, mode);
  cycler_.Reset();
  step_ = 0;
  compact_once_ = true;
  BeginStep();
  return 0;
}

int HeldPolylineCommand::End() {
  // Has to come before the indexes are cleared below, because ShowHeld draws by them.
  if (step_ > 0) ShowHeld(true);
  step_ = 0;
  base_.clear();
  preview_.clear();
  edited_ = generated_ = -1;
  return command::CCommand::End();
}

int HeldPolylineCommand::OnUndo(int) {
  return RefuseUndoWhileHeld(step_ > 0 && UndoTakesAway(held_.document(), edited_, false));
}

int HeldPolylineCommand::OnRedo(int) {
  return RefuseUndoWhileHeld(step_ > 0 && UndoTakesAway(held_.document(), edited_, true));
}

bool HeldPolylineCommand::PickForEdit(command::CommandView* view, const command::InputRequest& r) {
  document::COrvaneDoc* doc = view ? view->Document() : nullptr;
  if (!doc) return false;
  SetView(view);
  SetDocument(doc);
  held_.Hold(*this);
  // Compacting comes before the pick, so that the indexes stored below belong to the compacted
  // drawing.
  if (compact_once_) {
    doc->Compact();
    compact_once_ = false;
  }
  edited_type_ = PickEditedPolyline(view, {r.world.x, r.world.y}, cycler_, &edited_, &generated_);
  if (edited_type_ == 0) return false;
  const PrimitiveRecord* head = doc->RecordAt(edited_);
  base_.assign(head, head + head->nrec());
  return true;
}

bool HeldPolylineCommand::HeldStillThere() const {
  const document::COrvaneDoc* doc = held_.document();
  if (!doc || edited_ < 0 || edited_ >= doc->used_count()) return false;
  const PrimitiveRecord* r = doc->RecordAt(edited_);
  return r->type() == edited_type_ && geometry::IsLive(*r);
}

bool HeldPolylineCommand::TakeCommonInput(command::CommandView* view,
                                          const command::InputRequest& r) {
  // Rebinding comes before the step back is looked at, so Escape in another window still acts on
  // the held drawing. At step 0 nothing is held and any window will do.
  const bool from_held = step_ == 0 || held_.Rebind(*this, view);
  if (draw::StepsBack(r)) {
    if (step_ == 0) {
      End();
    } else if (step_ == 1) {
      ShowHeld(true);
      BackToPick(false);
    } else if (!HeldStillThere()) {
      // The held record is gone or changed, so nothing is redrawn: the index may no longer mean
      // the picked figure.
      BackToPick(false);
    } else {
      preview_.clear();
      step_ = 1;
      BeginStep();
    }
    return true;
  }
  // A point clicked or typed in another drawing's window is none of the
  // held polyline's.
  if (r.button != 1 || !from_held) {
    BeginStep();
    return true;
  }
  if (step_ > 0 && !HeldStillThere()) {
    BackToPick(true);
    return true;
  }
  return false;
}

void HeldPolylineCommand::ShowHeld(bool on) {
  RedrawPrimitive(held_.document(), edited_, on);
  if (generated_ >= 0) RedrawPrimitive(held_.document(), generated_, on);
}

void HeldPolylineCommand::HighlightHeld() {
  held_.document()->HighlightPrimitive(edited_, 1, document::kR2CopyPen);
  if (generated_ >= 0) held_.document()->HighlightPrimitive(generated_, 1, document::kR2CopyPen);
}

void HeldPolylineCommand::BackToPick(bool beep) {
  step_ = 0;
  cycler_.Reset();
  base_.clear();
  preview_.clear();
  if (beep) platform::ErrorBeep();
  BeginStep();
}

void HeldPolylineCommand::PostPickStep(int prompt) {
  edited_ = generated_ = -1;
  preview_.clear();
  draw::StepRow row;
  row.prompt = prompt;
  row.snap = 0;
  row.input_kind = command::kKindSelect;
  draw::PostStep(*this, &request_, row, document());
}

void HeldPolylineCommand::PostPointStep(int prompt, int snap, const Point3d* band_from) {
  SetInputKind(*this, &request_, command::kKindPoint2D, snap);
  if (band_from) SetRubberBand(view(), &request_, *band_from);
  request_.document = document();
  if (step_ == 2) {
    // The view gets the address of preview_ itself, and the count leaves out the end marker: a
    // preview of 6 entries is passed as 5 records.
    request_.rubber_records = preview_.empty() ? nullptr : preview_.data();
    request_.rubber_count = preview_.empty() ? 0 : static_cast<int>(preview_.size()) - 1;
  } else {
    HighlightHeld();
  }
  request_.prompt = command::PromptText(prompt);
  ShowPrompt(request_.prompt);
  StartInput(&request_);
}

// A run of another size brings new storage, after which an address taken earlier is no longer
// valid; PostPointStep has to pass the new one to the view.
void HeldPolylineCommand::StorePreview(RecordRun edited) {
  if (edited.empty()) return;
  if (edited[0].type() == geometry::OBJ_POLYLINE) {
    Set(edited.data(), polyline::polyid, 0);
    Set(edited.data(), polyline::refno, 0);
  }
  edited.push_back(geometry::EndMarkerRecord());
  // The view keeps the address: the same storage is written over.
  if (preview_.size() == edited.size())
    std::copy(edited.begin(), edited.end(), preview_.begin());
  else
    preview_ = std::move(edited);
}

Point3d HeldPolylineCommand::Destination(const command::InputRequest& r, Point3d reference) const {
  return PointInView(view(), reference, r.world, r.key != 0);
}

}  // namespace commands::edit
