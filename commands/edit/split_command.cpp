#include "commands/edit/split_command.h"

#include <algorithm>

#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_picks.h"
#include "command/command_view.h"
#include "command/drawing_pixel.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/cross_line.h"
#include "commands/edit/cut_geometry.h"
#include "commands/edit/edit_kit.h"
#include "commands/edit/split_pass.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"

namespace commands::edit {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;
namespace ellipse = geometry::fields::ellipse;

void CSplitCommand::BeginStep() {
  if (mode() == 0)
    BeginSingleStep();
  else
    BeginContinuousStep();
}

void CSplitCommand::OnPoint(command::CommandView* view) {
  if (mode() == 0)
    OnSinglePoint(view);
  else
    OnContinuousPoint(view);
}

namespace {
AppSettings* Settings() { return TheAppSettings(); }
// The application's selection by a drawn line.
constexpr int kSelectTouching = 4;
}  // namespace

void CSplitCommand::RequestSelection() {
  if (AppSettings* s = Settings()) {
    saved_kakunin_ = s->SelectKakunin;
    saved_move_select_ = s->bMoveSelectData;
    s->SelectKakunin = 0;
    s->bMoveSelectData = 0;
  }
  command::CCommand::RequestSelection();
}

void CSplitCommand::SaveSelectionSettings() {
  if (AppSettings* s = Settings()) {
    saved_select_type_ = s->SelectType;
    saved_kakunin_ = s->SelectKakunin;
    saved_move_select_ = s->bMoveSelectData;
  }
}

void CSplitCommand::RestoreSelectionSettings() {
  AppSettings* s = Settings();
  if (!s) return;
  if (saved_kakunin_ >= 0) s->SelectKakunin = saved_kakunin_;
  s->bMoveSelectData = saved_move_select_;
}

void CSplitCommand::EnterCrossLineSelection() {
  if (AppSettings* s = Settings()) {
    saved_select_type_ = s->SelectType;
    s->SelectType = kSelectTouching;
  }
  if (doc_) DropSelection(doc_);
}

void CSplitCommand::RestoreSelectType() {
  AppSettings* s = Settings();
  if (s && saved_select_type_ >= 0) s->SelectType = saved_select_type_;
}

void CSplitCommand::BackToOptionsOrEnd() {
  draw::DialogOrEnd(*this);
}

void CSplitCommand::CompactOnce() {
  if (compact_pending_ && doc_) {
    doc_->Compact();
    compact_pending_ = 0;
  }
}

int CSplitCommand::PickReference(command::CommandView* view, command::Point2d p,
                                 std::uint32_t mask, int* offset, int* curve_index) {
  if (view && view->Document()) {
    view_ = view;
    doc_ = view->Document();
  }
  CompactOnce();
  const int index = PickFigure(view_, p, mask, 3, offset, curve_index);
  if (index < 0) platform::ErrorBeep();
  return index;
}

int CSplitCommand::PickFigure(command::CommandView* view, command::Point2d p, std::uint32_t mask,
                              int lock_filter, int* offset, int* curve_index) {
  *offset = 0;
  *curve_index = -1;
  command::CommandPicks* picks = view ? view->Picks() : nullptr;
  document::COrvaneDoc* doc = view ? view->Document() : nullptr;
  if (!picks || !doc) return -1;
  command::CommandPicks::Filter filter;
  filter.typeMask = mask;
  const command::Point2d shown = command::ShownPointOfDrawing(*view, p);
  filter.x = shown.x, filter.y = shown.y;
  filter.stateFilter = 3;
  filter.lockFilter = lock_filter;
  int index = PickWithCycling(*picks, filter, cycler_);
  // Block references and packages stand for the member under the point.
  for (int depth = 0; depth < kMaxCompoundDepth && index >= 0; ++depth) {
    const int start = CompoundPickStart(*doc, index, false);
    if (start == -1) break;
    if (start < 0) return -1;
    filter.startIndex = start;
    index = picks->PickEntityEx(filter);
  }
  if (index < 0 || index >= doc->used_count()) return -1;
  const PrimitiveRecord* r = doc->records() + index;
  const int available = doc->used_count() - index;
  if (r->type() != geometry::OBJ_POLYLINE) return IsUsableCutFigure(r) ? index : -1;
  const int id = Get(r, geometry::fields::polyline::polyid);
  if (id != 0 && id != 1) return -1;
  double distance = 0;
  int member = -1;
  if (!picks->HitTestPrimitive(r, available, p, &distance, &member) || member <= 0 ||
      member >= std::min(geometry::RecordStep(*r), available))
    return -1;
  const PrimitiveRecord* seg = r + member;
  if (seg->type() == geometry::OBJ_ARC) {
    if (member + 1 >= available) return -1;
  } else if (seg->type() != geometry::OBJ_LINE) {
    return -1;
  }
  if (id == 1) {
    *curve_index = doc->FindCurvePolyline(Get(r, geometry::fields::polyline::refno), 0);
    if (*curve_index < 0) return -1;
  }
  *offset = member;
  return index;
}

bool CSplitCommand::TargetChanged() const {
  return !doc_ || target_ < 0 || target_ >= doc_->used_count() ||
         doc_->records()[target_].type() != target_type_ ||
         !geometry::IsLive(doc_->records()[target_]);
}

void CSplitCommand::StepBackOneFigure() {
  if (step_ == 0) {
    End();
    return;
  }
  if (step_ == 1) {
    DrawFigure(doc_, target_, true);
    step_ = 0;
  } else {
    FreeWorkCopy();
    const bool changed = TargetChanged();
    if (!changed) DrawFigure(doc_, target_, true);
    step_ = changed ? 0 : 1;
  }
  BeginStep();
}

void CSplitCommand::DrawFigure(document::COrvaneDoc* doc, int index, bool on) {
  if (!doc || index < 0 || index >= doc->used_count()) return;
  const PrimitiveRecord& r = doc->records()[index];
  if (on && (r.flag() & geometry::kFlagSelected) && HighLightOn())
    doc->HighlightPrimitive(index, 1, document::kR2CopyPen);
  else
    doc->DrawPrimitive(index, on ? 1 : 0);
}

void CSplitCommand::RemoveTarget(document::COrvaneDoc* doc) {
  DrawFigure(doc, target_, false);
  if (undo_pending_) {
    OpenPendingUndoStep(doc);
    undo_pending_ = 0;
  }
  const int count = geometry::RecordStep(doc->records()[target_]);
  doc->DeletePrimitive(target_, 1);
  doc->set_live_count(std::max(0, doc->live_count() - count));
  doc->SetPrimitiveFlags(target_, geometry::kFlagSelected, 0);
}

void CSplitCommand::OpenPendingUndoStep(document::COrvaneDoc* doc) {
  if (!pass_walk_ || doc != doc_) {
    doc->BeginUndoStep();
    return;
  }
  doc->BeginUndoStepBefore(pass_walk_->passed, pass_walk_->levels);
  pass_walk_->step_open = true;
}

void CSplitCommand::FinishPassAgeing() {
  PassWalk* walk = pass_walk_;
  if (!walk || !walk->step_open || walk->aged_to_end) return;
  walk->doc->AgeForNewStep(walk->passed, walk->used);
  walk->aged_to_end = true;
}

void CSplitCommand::CommitPiece(document::COrvaneDoc* doc, int index, int made_before) {
  if (!work_copy_.empty() && (work_copy_[0].flag() & geometry::kFlagSelected) &&
      doc->selected_count() == 1 && made_before > 0)
    doc->set_selected_count(2);
  DrawFigure(doc, index, true);
  doc->MarkPrimitiveCreated(index, 1);
}

int CSplitCommand::ApplyLinePieces(document::COrvaneDoc* doc, const PieceSplit& split,
                                   const ApplyRules& rules) {
  if (!doc || target_ < 0 || work_copy_.empty()) return 1;
  RemoveTarget(doc);
  int made = 0;
  for (int i = 0; i < 3; ++i) {
    const double x1 = split.xs[i], y1 = split.ys[i], x2 = split.xs[i + 1], y2 = split.ys[i + 1];
    if (x1 == x2 && y1 == y2) continue;
    if (split.keep[i] == 1 && !rules.attribute) continue;
    const int index = doc->AddLine(0, 0, 0, 0, 0, 0);
    if (index < 0) {
      FinishPassAgeing();
      EndWithMessage(rules.full_message);
      return 0;
    }
    PrimitiveRecord* piece = doc->records() + index;
    if (split.keep[i] == 0) {
      *piece = work_copy_[0];
      piece->set_type(geometry::OBJ_LINE);
      piece->set_nrec(1);
    }
    Set(piece, line::x1, x1);
    Set(piece, line::y1, y1);
    Set(piece, line::x2, x2);
    Set(piece, line::y2, y2);
    CommitPiece(doc, index, made);
    ++made;
  }
  doc->SetModifiedFlag(true);
  return 1;
}

int CSplitCommand::ApplyCurvePieces(document::COrvaneDoc* doc, const PieceSplit& split,
                                    const ApplyRules& rules) {
  if (!doc || target_ < 0 || work_copy_.count() < 2) return 1;
  const PrimitiveRecord* w = work_copy_.data();
  const int original = doc->records()[target_].type();
  const bool is_ellipse = original == geometry::OBJ_ELLIPSE || original == geometry::OBJ_EARC;
  const bool closed = original == geometry::OBJ_CIRCLE || original == geometry::OBJ_ELLIPSE;
  RemoveTarget(doc);
  int made = 0;
  for (int k = 0; k < 5; ++k) {
    double start = split.bounds[2 * k], end = split.bounds[2 * k + 1];
    const bool empty = geometry::AnglesEqual(start, end) != 0;
    bool last = false;
    if (split.keep[k] == 1) {
      if (!rules.attribute || empty) continue;
    } else if (empty) {
      // Only a closed figure split at one point comes back whole; an arc
      // cut at its own end must not turn into a full circle.
      if (made > 0 || !rules.whole_first_piece || !closed) continue;
      start = 0, end = 360;
      last = true;
    }
    const int index = is_ellipse ? doc->AddEllipse(0, 0, 0, 0, 0, 0, 0)
                                 : doc->AddArc(0, 0, 0, 0, 0, 0, 0);
    if (index < 0) {
      FinishPassAgeing();
      EndWithMessage(rules.full_message);
      return 0;
    }
    PrimitiveRecord* piece = doc->records() + index;
    if (split.keep[k] == 0) piece[0] = w[0];
    piece[0].set_nrec(2);
    piece[1] = w[1];
    const bool whole = start == 0 && end == 360;
    double s = start, e = end;
    geometry::NormalizeAngleDeg(&s);
    geometry::NormalizeAngleDeg(&e);
    if (is_ellipse) {
      Set(piece, ellipse::x, Get(w, ellipse::x));
      Set(piece, ellipse::y, Get(w, ellipse::y));
      Set(piece, ellipse::xr, Get(w, ellipse::xr));
      Set(piece, ellipse::yr, Get(w, ellipse::yr));
      Set(piece, ellipse::rotate, Get(w, ellipse::rotate));
      Set(piece, ellipse::sdeg, s);
      Set(piece, ellipse::edeg, e);
      piece->set_type(whole ? geometry::OBJ_ELLIPSE : geometry::OBJ_EARC);
    } else {
      Set(piece, circle::x, Get(w, circle::x));
      Set(piece, circle::y, Get(w, circle::y));
      Set(piece, circle::r, Get(w, circle::r));
      Set(piece, circle::sdeg, s);
      Set(piece, circle::edeg, e);
      piece->set_type(whole ? geometry::OBJ_CIRCLE : geometry::OBJ_ARC);
    }
    if (!whole) {
      // An arc has no fill.
      Set(piece, circle::fillcolor, 0);
      Set(piece, circle::fillrgb, 0u);
    }
    CommitPiece(doc, index, made);
    ++made;
    if (last) break;
  }
  doc->SetModifiedFlag(true);
  return 1;
}

CSplitCommand::OpenLayerTable CSplitCommand::OpenLayers() const {
  OpenLayerTable open{};
  for (int layer = 0; layer <= geometry::kLayerMask; ++layer)
    open[layer] = !doc_->IsLayerHidden(layer) && !doc_->IsLayerLocked(layer);
  return open;
}

int CSplitCommand::ApplyTargetSplit(int index, const PieceSplit& split, const ApplyRules& rules) {
  const bool line = doc_->records()[index].type() == geometry::OBJ_LINE;
  target_ = index;
  MakeWorkCopy(index, 0);
  return line ? ApplyLinePieces(doc_, split, rules) : ApplyCurvePieces(doc_, split, rules);
}

bool CSplitCommand::HandleContinuousButtons(const std::function<void()>& back) {
  if (draw::StepsBack(request_)) {
    if (step_ == 0)
      BackToOptionsOrEnd();
    else
      back();
    return true;
  }
  if (request_.button != 1) {
    BeginStep();
    return true;
  }
  return false;
}

int CSplitCommand::CrossLinePass(const double cross[4], int start, int all,
                                 const CrossLineSplit& split_of, const ApplyRules& rules) {
  if (!doc_) return 1;
  int unselected_before = 0;
  const int ok = SplitPassTargets(
      false,
      [&](int index, const PrimitiveRecord&, PieceSplit* split) {
        CrossLineHits hits;
        if (!ScanCrossLine(*doc_, view_, cross, index, start, all, &hits) || !hits.Any())
          return false;
        split->Reset();
        return split_of(hits, split);
      },
      rules, &unselected_before);
  if (!ok) return 0;
  if (KeepSelOn())
    doc_->DrawSelection(HighLightOn() ? 1 : 0, 1, 0, document::kR2CopyPen);
  else
    DropSelection(doc_, unselected_before);
  return 1;
}

}  // namespace commands::edit
