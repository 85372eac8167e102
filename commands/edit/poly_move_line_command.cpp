#include "commands/edit/poly_move_line_command.h"

#include <algorithm>
#include <vector>

#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/poly_move_command.h"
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

int CPolyMLine::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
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

int CPolyMLine::End() {
  if (step_ > 0) ShowHeld(true);
  step_ = 0;
  base_.clear();
  preview_.clear();
  edited_ = generated_ = -1;
  return command::CCommand::End();
}

int CPolyMLine::OnUndo(int) {
  return RefuseUndoWhileHeld(step_ > 0 && UndoTakesAway(document(), edited_, false));
}

int CPolyMLine::OnRedo(int) {
  return RefuseUndoWhileHeld(step_ > 0 && UndoTakesAway(document(), edited_, true));
}

void CPolyMLine::ShowHeld(bool on) {
  RedrawPrimitive(document(), edited_, on);
  if (generated_ >= 0) RedrawPrimitive(document(), generated_, on);
}

void CPolyMLine::BeginStep() {
  if (step_ == 0) {
    edited_ = generated_ = -1;
    preview_.clear();
    draw::StepRow row;
    row.prompt = kPromptPick;
    row.snap = 0;
    row.input_kind = command::kKindSelect;
    draw::PostStep(*this, &request_, row, document());
    return;
  }
  SetInputKind(*this, &request_, command::kKindPoint2D, 1);
  request_.document = document();
  if (step_ == 2) {
    SetRubberBand(view(), &request_, base_point_);
    BuildPreview(base_point_);
    request_.rubber_records = preview_.empty() ? nullptr : preview_.data();
    request_.rubber_count = preview_.empty() ? 0 : static_cast<int>(preview_.size()) - 1;
  } else {
    document()->HighlightPrimitive(edited_, 1, document::kR2CopyPen);
    if (generated_ >= 0) document()->HighlightPrimitive(generated_, 1, document::kR2CopyPen);
  }
  request_.prompt = command::PromptText(step_ == 1 ? kPromptBase : kPromptDestination);
  ShowPrompt(request_.prompt);
  StartInput(&request_);
}

void CPolyMLine::BuildPreview(Point3d p) {
  RecordRun edited;
  MoveSegmentInRun(base_, segment_,
                   {p.x - base_point_.x, p.y - base_point_.y, p.z - base_point_.z}, &edited);
  if (edited.empty()) return;
  if (edited[0].type() == geometry::OBJ_POLYLINE) {
    Set(edited.data(), polyline::polyid, 0);
    Set(edited.data(), polyline::refno, 0);
  }
  edited.push_back(geometry::EndMarkerRecord());
  if (preview_.size() == edited.size())
    std::copy(edited.begin(), edited.end(), preview_.begin());
  else
    preview_ = std::move(edited);
}

void CPolyMLine::UpdateRubberBand() {
  if (step_ != 2 || preview_.empty()) return;
  BuildPreview(request_.world);
}

bool CPolyMLine::FindSegment(const command::InputRequest& r) {
  command::CommandPicks* picks = view() ? view()->Picks() : nullptr;
  if (!picks || base_.empty()) return false;
  RecordRun test = base_;
  if (test[0].type() == geometry::OBJ_POLYLINE) Set(test.data(), polyline::polyid, 0);
  const int n = static_cast<int>(test.size());
  const Point2d p = view()->Projection() == 0 ? Point2d{r.world.x, r.world.y} : r.view_point;
  double distance = 0;
  int hit = -1;
  if (!picks->HitTestPrimitive(test.data(), n, p, &distance, &hit) || hit <= 0) return false;
  segment_ = NeighboursOf(base_.data(), n, hit);
  return segment_.segment > 0;
}

bool CPolyMLine::HeldStillThere() const {
  const document::COrvaneDoc* doc = document();
  if (!doc || edited_ < 0 || edited_ >= doc->used_count()) return false;
  const PrimitiveRecord* r = doc->RecordAt(edited_);
  return r->type() == edited_type_ && geometry::IsLive(*r);
}

void CPolyMLine::BackToPick(bool beep) {
  step_ = 0;
  cycler_.Reset();
  base_.clear();
  preview_.clear();
  if (beep) platform::ErrorBeep();
  BeginStep();
}

void CPolyMLine::OnPoint(command::CommandView* view) {
  const command::InputRequest& r = request_;
  if (draw::StepsBack(r)) {
    if (step_ == 0) {
      End();
    } else if (step_ == 1) {
      ShowHeld(true);
      BackToPick(false);
    } else if (!HeldStillThere()) {
      BackToPick(false);
    } else {
      preview_.clear();
      step_ = 1;
      BeginStep();
    }
    return;
  }
  if (r.button != 1) {
    BeginStep();
    return;
  }
  if (step_ == 0) {
    document::COrvaneDoc* doc = view ? view->Document() : nullptr;
    if (!doc) {
      platform::ErrorBeep();
      BeginStep();
      return;
    }
    SetView(view);
    SetDocument(doc);
    if (compact_once_) {
      doc->Compact();
      compact_once_ = false;
    }
    edited_type_ = PickEditedPolyline(view, {r.world.x, r.world.y}, cycler_, &edited_, &generated_);
    if (edited_type_ != 0) {
      const PrimitiveRecord* head = doc->RecordAt(edited_);
      base_.assign(head, head + head->nrec());
      if (FindSegment(r))
        step_ = 1;
      else
        platform::ErrorBeep();
    } else {
      platform::ErrorBeep();
    }
    BeginStep();
    return;
  }
  if (!HeldStillThere()) {
    BackToPick(true);
    return;
  }
  if (step_ == 1) {
    base_point_ = r.world;
    step_ = 2;
    BeginStep();
    return;
  }
  // A clicked destination in a plan view moves in the plane only.
  Point3d d{r.world.x - base_point_.x, r.world.y - base_point_.y, r.world.z - base_point_.z};
  if (r.key == 0 && this->view() && this->view()->Projection() <= 1) d.z = 0;
  preview_.clear();
  if (SegmentMoveRefused(base_, segment_, d)) {
    ShowHeld(true);
    BackToPick(false);
    return;
  }
  RecordRun result;
  MoveSegmentInRun(base_, segment_, d, &result);
  ShowHeld(false);
  if (!ReplaceEditedRun(*this, document(), edited_, generated_, result, kMessageFull)) return;
  BackToPick(false);
}

}  // namespace commands::edit
