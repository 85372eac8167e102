#include "commands/edit/poly_move_command.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/orvane_app.h"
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

double Distance2(Point3d a, Point3d b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z);
}

bool IsCurvePolygon(const PrimitiveRecord* head) {
  if (head->type() != geometry::OBJ_POLYLINE) return false;
  const int kind = Get(head, polyline::polyid);
  return kind >= 2 && kind <= 4;
}

}  // namespace

bool ReplaceEditedRun(command::CCommand& command, document::COrvaneDoc* doc, int edited,
                      int generated_old, RecordRun result, int full_message) {
  const auto show_held = [&](bool on) {
    RedrawPrimitive(doc, edited, on);
    if (generated_old >= 0) RedrawPrimitive(doc, generated_old, on);
  };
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
      Set(doc->RecordAt(generated), polyline::refno, refno);
    }
  }
  if (added < 0 || (curve && generated < 0)) {
    show_held(true);
    command.EndWithMessage(full_message);
    return false;
  }
  doc->BeginUndoStep();
  for (int index : {edited, generated_old}) {
    if (index < 0) continue;
    const int records = geometry::RecordStep(*doc->RecordAt(index));
    const bool selected = doc->RecordAt(index)->flag() & geometry::kFlagSelected;
    doc->SetPrimitiveFlags(index, geometry::kFlagSelected, 0);
    doc->DeletePrimitive(index, 1);
    doc->set_live_count(std::max(0, doc->live_count() - records));
    if (selected) doc->CountSelected();
  }
  for (int index : {added, generated}) {
    if (index < 0) continue;
    doc->MarkPrimitiveCreated(index, 1);
    RedrawPrimitive(doc, index, true);
  }
  doc->SetModifiedFlag(true);
  return true;
}

int CPolyMove::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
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

int CPolyMove::End() {
  if (step_ > 0) ShowHeld(true);
  step_ = 0;
  base_.clear();
  preview_.clear();
  edited_ = generated_ = -1;
  return command::CCommand::End();
}

int CPolyMove::OnUndo(int) {
  return RefuseUndoWhileHeld(step_ > 0 && UndoTakesAway(document(), edited_, false));
}

int CPolyMove::OnRedo(int) {
  return RefuseUndoWhileHeld(step_ > 0 && UndoTakesAway(document(), edited_, true));
}

int CPolyMove::FullMessage() const {
  return mode() == kModeMove ? kMessageFullMove
                             : mode() == kModeAdd ? kMessageFullAdd : kMessageFullDelete;
}

void CPolyMove::ShowHeld(bool on) {
  RedrawPrimitive(document(), edited_, on);
  if (generated_ >= 0) RedrawPrimitive(document(), generated_, on);
}

void CPolyMove::BeginStep() {
  if (step_ == 0) {
    edited_ = generated_ = -1;
    preview_.clear();
    draw::StepRow row;
    row.prompt = mode() == kModeMove ? kPromptMovePick
                                     : mode() == kModeAdd ? kPromptAddPick : kPromptDeletePick;
    row.snap = 0;
    row.input_kind = command::kKindSelect;
    draw::PostStep(*this, &request_, row, document());
    return;
  }
  int prompt = kPromptBase;
  int snap = 1;
  if (mode() == kModeMove) {
    prompt = step_ == 1 ? kPromptBase : kPromptDestination;
  } else if (mode() == kModeAdd) {
    prompt = step_ == 1 ? kPromptAddEnd : kPromptAddPoint;
    snap = step_ == 1 ? 0 : 1;
  } else {
    prompt = kPromptDeleteVertex;
    snap = 0;
  }
  SetInputKind(*this, &request_, command::kKindPoint2D, snap);
  request_.document = document();
  if (step_ == 2) {
    if (mode() == kModeMove) SetRubberBand(view(), &request_, reference_);
    BuildPreview(reference_);
    request_.rubber_records = preview_.empty() ? nullptr : preview_.data();
    request_.rubber_count = preview_.empty() ? 0 : static_cast<int>(preview_.size()) - 1;
  } else {
    document()->HighlightPrimitive(edited_, 1, document::kR2CopyPen);
    if (generated_ >= 0) document()->HighlightPrimitive(generated_, 1, document::kR2CopyPen);
  }
  request_.prompt = command::PromptText(prompt);
  ShowPrompt(request_.prompt);
  StartInput(&request_);
}

void CPolyMove::BuildPreview(Point3d cursor) {
  RecordRun edited;
  if (mode() == kModeMove) {
    const Point3d d{cursor.x - reference_.x, cursor.y - reference_.y, cursor.z - reference_.z};
    MoveVertexInRun(base_, vertex_, d, &edited);
  } else {
    edited = AddVertexToRun(base_, add_at_start_, cursor);
  }
  if (edited.empty()) return;
  // Shown as a plain polyline: a control polygon may not be drawn itself.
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

void CPolyMove::UpdateRubberBand() {
  if (step_ != 2 || preview_.empty()) return;
  Point3d p = request_.world;
  if (!view() || view()->Projection() <= 1) p.z = reference_.z;
  BuildPreview(p);
}

int PickEditedPolyline(command::CommandView* view, Point2d p, PickCycler& cycler, int* edited,
                       int* generated) {
  *edited = *generated = -1;
  document::COrvaneDoc* doc = view ? view->Document() : nullptr;
  if (!doc) return 0;
  int member = 0;
  const int index = PickFigureWithCycling(view, p, CPolyMove::kPickMask, cycler, &member);
  if (index < 0) return 0;
  const PrimitiveRecord* r = doc->RecordAt(index);
  int picked = index;
  if (r->type() == geometry::OBJ_POLYLINE) {
    const int kind = Get(r, polyline::polyid);
    if (kind == 1) {
      *generated = index;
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

int CPolyMove::PickPolyline(command::CommandView* view, Point2d p) {
  edited_ = generated_ = -1;
  document::COrvaneDoc* doc = view->Document();
  int edited = -1;
  if (PickEditedPolyline(view, p, cycler_, &edited, &generated_) == 0) return 0;
  const PrimitiveRecord* head = doc->RecordAt(edited);
  const int n = doc->used_count() - edited;
  std::vector<int> segs;
  if (!ListSegments(head, n, &segs)) return 0;
  const bool closed = (Get(head, polyline::polyflag) & polyline::kClosed) != 0;
  const int records = head->nrec();
  if (mode() == kModeAdd && closed) return 0;
  if (mode() == kModeDelete) {
    const int kind = head->type() == geometry::OBJ_POLYLINE ? Get(head, polyline::polyid) : 0;
    if (kind == 2 || kind == 3) {
      if (records < (closed ? 5 : 4)) return 0;
    } else if (kind == 4) {
      if (records < (closed ? 6 : 4)) return 0;
    } else if (closed ? records < 5 : segs.size() < 2) {
      return 0;
    }
  }
  edited_ = edited;
  base_.assign(head, head + records);
  return head->type();
}

bool CPolyMove::FindVertex(const command::InputRequest& r) {
  command::CommandPicks* picks = view() ? view()->Picks() : nullptr;
  if (!picks || base_.empty()) return false;
  RecordRun copy = base_;
  if (copy[0].type() == geometry::OBJ_POLYLINE) Set(copy.data(), polyline::polyid, 0);
  const bool plan = view()->Projection() == 0;
  const Point2d p = plan ? Point2d{r.world.x, r.world.y} : r.view_point;
  const int n = static_cast<int>(copy.size());
  double distance = 0;
  int hit = -1;
  std::vector<int> segs;
  ListSegments(copy.data(), n, &segs);
  if (!picks->HitTestPrimitive(copy.data(), n, p, &distance, &hit) || hit <= 0 ||
      std::find(segs.begin(), segs.end(), hit) == segs.end())
    return false;
  const PrimitiveRecord* seg = copy.data() + hit;
  Point3d foot, s, e;
  SegmentTravelEnds(seg, &s, &e);
  bool at_end = false;
  if (picks->NearestPointOnEntity(copy.data(), n, hit, p, &foot)) {
    if (seg->type() != geometry::OBJ_3DLINE) foot.z = s.z;
    at_end = !(Distance2(foot, e) > Distance2(foot, s));
  } else if (seg->type() == geometry::OBJ_ARC) {
    SegmentToViewCoords3D(view(), s.x, s.y, s.z, e.x, e.y, e.z);
    const Point3d q{p.x, p.y, 0};
    at_end = !(Distance2({s.x, s.y, 0}, q) < Distance2({e.x, e.y, 0}, q));  // a tie: the end
  } else {
    return false;
  }
  vertex_ = VertexOf(base_.data(), n, hit, at_end);
  if (mode() == kModeAdd) vertex_.bezier_kind = kBezierAnchor;
  if (mode() == kModeDelete) {
    const bool closed = (Get(base_.data(), polyline::polyflag) & polyline::kClosed) != 0;
    const int least = closed ? 5 : 3;
    const bool arc_beside = (vertex_.prev > 0 && base_[vertex_.prev].type() == geometry::OBJ_ARC) ||
                            (vertex_.next > 0 && base_[vertex_.next].type() == geometry::OBJ_ARC);
    if (n < least || (n == least && arc_beside && !IsBezierPolygon(base_.data()))) return false;
  }
  if (mode() == kModeAdd) {
    // At the start when the vertex has nothing before it, or when the start
    // is strictly nearer than the end.
    Point3d s0 = PolylineEndPoint(base_.data(), n, kPolylineStart);
    Point3d e0 = PolylineEndPoint(base_.data(), n, kPolylineEnd);
    const Point3d start = s0, end = e0;
    SegmentToViewCoords3D(view(), s0.x, s0.y, s0.z, e0.x, e0.y, e0.z);
    const Point3d q{p.x, p.y, 0};
    add_at_start_ = vertex_.prev == 0 ||
                    (vertex_.next != 0 &&
                     Distance2({s0.x, s0.y, 0}, q) < Distance2({e0.x, e0.y, 0}, q));
    reference_ = add_at_start_ ? start : end;
    view()->SetLastPoint(reference_);
  }
  return true;
}

bool CPolyMove::HeldStillThere() const {
  const document::COrvaneDoc* doc = document();
  if (!doc || edited_ < 0 || edited_ >= doc->used_count()) return false;
  const PrimitiveRecord* r = doc->RecordAt(edited_);
  return r->type() == edited_type_ && geometry::IsLive(*r);
}

void CPolyMove::BackToPick(bool beep) {
  step_ = 0;
  cycler_.Reset();
  base_.clear();
  preview_.clear();
  if (beep) platform::ErrorBeep();
  BeginStep();
}

void CPolyMove::StepBack() {
  if (step_ == 0) {
    End();
    return;
  }
  if (step_ == 1) {
    ShowHeld(true);
    BackToPick(false);
    return;
  }
  preview_.clear();
  if (!HeldStillThere()) {
    BackToPick(false);
    return;
  }
  step_ = 1;
  BeginStep();
}

void CPolyMove::OnPoint(command::CommandView* view) {
  const command::InputRequest& r = request_;
  if (draw::StepsBack(r)) {
    StepBack();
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
    edited_type_ = PickPolyline(view, {r.world.x, r.world.y});
    // Move and delete find the vertex with the pick itself.
    if (edited_type_ != 0 && (mode() == kModeAdd || FindVertex(r)))
      step_ = 1;
    else
      platform::ErrorBeep();
    BeginStep();
    return;
  }
  if (!HeldStillThere()) {
    BackToPick(true);
    return;
  }
  if (step_ == 1) {
    if (mode() == kModeMove) {
      reference_ = r.world;
      step_ = 2;
      BeginStep();
      return;
    }
    if (!FindVertex(r)) {
      platform::ErrorBeep();
      BeginStep();
      return;
    }
    if (mode() == kModeAdd) {
      step_ = 2;
      BeginStep();
      return;
    }
    const RecordRun result = DeleteVertexFromRun(base_, vertex_);
    if (result.empty()) {
      platform::ErrorBeep();
      BeginStep();
      return;
    }
    ShowHeld(false);
    if (!ReplaceEditedRun(*this, document(), edited_, generated_, result, FullMessage())) return;
    BackToPick(false);
    return;
  }
  // Step 2: the destination. In a plan view it keeps the reference's z
  // unless it was typed.
  Point3d p = r.world;
  if (r.key == 0 && this->view() && this->view()->Projection() <= 1) p.z = reference_.z;
  bool refused = false;
  RecordRun result;
  if (mode() == kModeMove) {
    refused = MoveDestinationRefused(base_, vertex_, p);
    if (!refused) {
      MoveVertexInRun(base_, vertex_,
                      {p.x - reference_.x, p.y - reference_.y, p.z - reference_.z}, &result);
    }
  } else {
    // The new vertex must leave the end it is added at.
    refused = p.x == reference_.x && p.y == reference_.y &&
              (base_[0].type() != geometry::OBJ_3DPOLY || p.z == reference_.z);
    if (!refused) result = AddVertexToRun(base_, add_at_start_, p);
    refused = refused || result.empty();
  }
  preview_.clear();
  if (refused) {
    ShowHeld(true);
    BackToPick(false);
    return;
  }
  ShowHeld(false);
  if (!ReplaceEditedRun(*this, document(), edited_, generated_, result, FullMessage())) return;
  BackToPick(false);
}

}  // namespace commands::edit
