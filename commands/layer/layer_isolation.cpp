/*
 * Runs two commands that let the user click a figure or drag a window, then show or unlock only
 * the layers found. BeginStep arms request_ for one drag, the answer arrives in OnPoint, and
 * Choose classifies it and changes the layers; a successful choice starts the next step, a failed
 * one ends the command. Each choice first records the flags it is about to change, so the right
 * button can return to them. For a window the user's selection is set aside first and put back
 * afterwards.
 */
#include "commands/layer/layer_isolation.h"

#include <algorithm>
#include <cstdlib>

#include "command/command_picks.h"
#include "command/command_view.h"
#include "document/document_view.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"

namespace commands::layer {
namespace {

using document::COrvaneDoc;

constexpr int kModeHide = 0, kModeShow = 1;
constexpr int kModeUnlock = 0, kModeLock = 1;

// The layer number is the low 12 bits, so it can exceed 255; code that indexes the layer arrays
// has to check the range first.
int LayerOf(const geometry::PrimitiveRecord& r) { return r.layer() & 0xFFF; }

// A drawing point in the frame of the view's drafter: rubber bands and
// window tests measure there, so that "downwards" follows the turned view.
command::Point2d ToDrafterFrame(command::CommandView* view, command::Point3d p) {
  // Only a plan view with its drafter on in mode 1 is turned; in other views, or without a view, x
  // and y pass through unchanged.
  if (view && view->IsPlan() && view->DrafterOn() && view->DrafterMode() == 1)
    p = view->RotateToView(p);
  return {p.x, p.y};
}

// The selection made before the command is set aside while the layers
// change (its primitives moved to the end of the array, unselected), then
// selected again and redrawn highlighted.
struct KeptSelection {
  int first = -1;
  int count = 0;
};

// The result holds an index into the primitive array, so the array must not be reordered before
// RestoreSelection has used it. That is why Choose calls Compact only after restoring.
KeptSelection KeepSelection(COrvaneDoc& doc) {
  KeptSelection kept;
  doc.MoveSelectionToEnd(&kept.first, &kept.count);
  if (kept.count > 0) doc.SelectAll(0, 1, 0);
  return kept;
}

void RestoreSelection(COrvaneDoc& doc, const KeptSelection& kept) {
  if (kept.count <= 0) return;
  doc.SetPrimitiveFlagsFrom(kept.first, geometry::kFlagSelected, 1);
  doc.CountSelected();
  doc.DrawSelection(1, 1, kept.first, document::kR2CopyPen);
}

// Visits every live primitive on a shown layer (and, with `unlocked_only`,
// an unlocked one) that passes the view's rectangle test.
template <typename Visit>
void ForEachInWindow(COrvaneDoc& doc, command::CommandPicks& picks, int test_mode,
                     command::Point2d a, command::Point2d b, bool unlocked_only, Visit visit) {
  // The array pointer and count are read once, so a visitor may set flags but must not add, remove
  // or move primitives.
  const geometry::PrimitiveRecord* records = doc.records();
  const int used = doc.used_count();
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(records, used)) {
    const int layer = LayerOf(records[p.index]);
    // Dropping layers outside 1-255 lets visitors use the layer as an index into their 256-entry
    // arrays without a check of their own.
    if (layer < 1 || layer > 255 || doc.IsLayerHidden(layer)) continue;
    if (unlocked_only && doc.IsLayerLocked(layer)) continue;
    if (picks.RectHitTest(test_mode, records + p.index, used - p.index, a, b)) visit(p.index, layer);
  }
}

// The view and drawing a choice acts on: the answering view's, else the
// command's own.
COrvaneDoc* DocumentOf(command::CommandView* view, COrvaneDoc* fallback) {
  return view && view->Document() ? view->Document() : fallback;
}

}  // namespace

// The click test uses screen pixels, so it does not depend on the zoom: 2 pixels apart both ways
// is a click, 3 in either direction is a window. The mode compares heights in the drafter frame:
// a.y 50 and b.y 20 give window mode, the reverse crossing mode, and equal heights window mode.
LayerChoice ClassifyDrag(const command::InputRequest& answer, command::CommandView* view) {
  LayerChoice choice;
  const int dx = std::abs(answer.cursor.x - answer.prev_cursor.x);
  const int dy = std::abs(answer.cursor.y - answer.prev_cursor.y);
  choice.click = dx <= kClickSlopPixels && dy <= kClickSlopPixels;
  choice.a = ToDrafterFrame(view, answer.world);
  choice.b = ToDrafterFrame(view, answer.prev_world);
  choice.window_mode = choice.a.y >= choice.b.y;
  return choice;
}

// --- The shared step.

void CLayerChoiceCommand::BeginStep() {
  // OnPoint and UpdateRubberBand read the answer from this same request, so it is reset before
  // each step to keep an earlier button or key from being taken for a new one.
  InitInputRequest(&request_);
  request_.drag = 1;
  request_.input_kind = command::kKindSelect;
  request_.shape = command::kShapeRectangle;
  request_.pen2.style = command::kPenSolid;
  request_.pen2.width = 1;
  request_.prompt = command::PromptText(prompt_);
  StartInput(&request_);
}

void CLayerChoiceCommand::UpdateRubberBand() {
  // A dotted band announces window mode (dragged downwards), a solid one
  // crossing mode.
  command::CommandView* v = step_view_ ? step_view_ : view();
  const command::Point2d first = ToDrafterFrame(v, request_.anchor3d);
  const command::Point2d cursor = ToDrafterFrame(v, request_.world);
  // The comparison has to stay the same as in ClassifyDrag, equal heights included, or the band
  // would announce a mode other than the one applied.
  request_.pen2.style = first.y >= cursor.y ? command::kPenDot : command::kPenSolid;
}

int CLayerChoiceCommand::End() {
  // Ending restores nothing: the layers stay as the last choice left them.
  // Only the outermost of nested runs forgets the view and the drawing.
  if (runs_ > 0) --runs_;
  if (runs_ == 0) {
    step_doc_ = nullptr;
    step_view_ = nullptr;
  }
  return CCommand::End();
}

// --- LAYERLIGHT.

int CLayerLight::Start(command::CommandView* view, COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  ++runs_;
  // With nothing saved, a right button before the first choice ends the command instead of
  // restoring.
  saved_ = false;
  hidden_.fill(0);
  hit_.fill(0);
  BeginStep();
  return 1;
}

void CLayerLight::RecordHidden(const COrvaneDoc& doc) {
  for (int layer = 1; layer <= 255; ++layer) hidden_[layer] = doc.IsLayerHidden(layer) ? 1 : 0;
  saved_ = true;
}

void CLayerLight::OnPoint(command::CommandView* view) {
  if (COrvaneDoc* doc = DocumentOf(view, nullptr)) step_doc_ = doc;
  if (request_.key == 27) {
    End();
    return;
  }
  // Restoring clears saved_, so a second right button ends the command. Just one record is kept:
  // after two choices in a row the right button returns to the layers as the first choice left
  // them.
  if (request_.button == 2) {
    if (saved_ && step_doc_) {
      // All layers are shown first and the recorded ones hidden after it; in the other order the
      // general call would undo the single ones.
      step_doc_->ShowAllLayers(kModeShow, 1);
      for (int layer = 1; layer <= 255; ++layer)
        if (hidden_[layer]) step_doc_->ShowLayer(layer, kModeHide, 1);
      saved_ = false;
      BeginStep();
    } else {
      End();
    }
    return;
  }
  if (request_.button != 1) {
    BeginStep();
    return;
  }
  if (step_doc_) step_doc_->Compact();
  // A click on nothing or a window without a hit ends the command, leaving the layers as they are.
  if (!Choose(view)) {
    End();
    return;
  }
  BeginStep();
}

// Returns false before any layer has changed, so a failed choice leaves both the visibility and
// the last record intact.
bool CLayerLight::Choose(command::CommandView* answering) {
  command::CommandView* v = answering ? answering : view();
  COrvaneDoc* doc = DocumentOf(v, document());
  if (!v || !doc) return false;
  step_view_ = v;
  step_doc_ = doc;
  const LayerChoice choice = ClassifyDrag(request_, v);
  if (choice.click) {
    const int picked = v->PickEntityAt(request_.cursor.x, request_.cursor.y);
    if (picked < 0 || picked >= doc->used_count()) return false;
    const int layer = LayerOf(doc->records()[picked]);
    // The record must be taken before all layers are hidden, or the right button would bring back
    // an empty drawing.
    RecordHidden(*doc);
    doc->ShowAllLayers(kModeHide, 1);
    doc->ShowLayer(layer, kModeShow, 1);
    return true;
  }
  command::CommandPicks* picks = v->Picks();
  if (!picks) return false;
  hit_.fill(0);
  // The corners are sorted only after ClassifyDrag has read the drag's direction from their order.
  window_[0] = std::min(choice.a.x, choice.b.x);
  window_[1] = std::max(choice.a.x, choice.b.x);
  window_[2] = std::min(choice.a.y, choice.b.y);
  window_[3] = std::max(choice.a.y, choice.b.y);
  const int test_mode = choice.window_mode ? 0 : 1;
  bool any = false;
  // Hidden layers are skipped, so a further choice can only narrow: with layers 3 and 7 shown, a
  // window that touches 3 alone leaves 3, and layer 5 cannot reappear. Locked layers do count
  // here.
  ForEachInWindow(*doc, *picks, test_mode, {window_[0], window_[2]}, {window_[1], window_[3]},
                  false, [&](int, int layer) {
                    hit_[layer] = 1;
                    any = true;
                  });
  if (!any) {
    doc->Compact();
    return false;
  }
  const KeptSelection kept = KeepSelection(*doc);
  RecordHidden(*doc);
  doc->ShowAllLayers(kModeHide, 1);
  for (int layer = 1; layer <= 255; ++layer)
    if (hit_[layer]) doc->ShowLayer(layer, kModeShow, 1);
  RestoreSelection(*doc, kept);
  doc->Compact();
  return true;
}

// --- UNLOCKLAYER.

int CLayerUnLockLayer::Start(command::CommandView* view, COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  // The view and drawing must be set before BeginStep, which unlocks the layers of step_doc_ in
  // state 0.
  step_view_ = view;
  step_doc_ = document;
  ++runs_;
  state_ = 0;
  locked_.fill(0);
  BeginStep();
  return 1;
}

// The unlocking runs once, at the first step; state -1 then tells that locked_ holds the locks of
// the start. Later steps only arm the input.
void CLayerUnLockLayer::BeginStep() {
  CLayerChoiceCommand::BeginStep();
  if (state_ == 0 && step_doc_) {
    // Every shown figure can be chosen: the shown layers are unlocked for
    // the run, their locks kept to restore.
    RecordLocks(*step_doc_);
    for (int layer = 1; layer <= 255; ++layer)
      if (!step_doc_->IsLayerHidden(layer)) step_doc_->LockLayer(layer, kModeUnlock, 1);
    state_ = -1;
  }
}

void CLayerUnLockLayer::RecordLocks(const COrvaneDoc& doc) {
  for (int layer = 1; layer <= 255; ++layer) locked_[layer] = doc.IsLayerLocked(layer) ? 1 : 0;
}

void CLayerUnLockLayer::LockAllShown(COrvaneDoc& doc) {
  for (int layer = 1; layer <= 255; ++layer)
    if (!doc.IsLayerHidden(layer)) doc.LockLayer(layer, kModeLock, 1);
}

// This only adds locks and never removes one, so the layers must be unlocked beforehand: by
// LockAllLayers when a choice is taken back, by the first step when the command ends unchosen.
void CLayerUnLockLayer::RestoreLocks(COrvaneDoc& doc) {
  for (int layer = 1; layer <= 255; ++layer)
    if (locked_[layer]) doc.LockLayer(layer, kModeLock, 1);
}

void CLayerUnLockLayer::OnPoint(command::CommandView* answering) {
  bool same_drawing = true;
  if (answering) {
    step_view_ = answering;
    COrvaneDoc* doc = answering->Document();
    if (doc && doc != step_doc_) {
      step_doc_ = doc;
      // The recorded locks belong to the drawing before, so they must not be applied to this one
      // when the command ends.
      same_drawing = false;
    }
  }
  if (request_.key == 27) {
    End();
    return;
  }
  if (request_.button == 2) {
    if (state_ == 2 && step_doc_) {
      // Unlocking everything first clears the locks the choice added; RestoreLocks then sets those
      // recorded before it. State 1 makes the next right button end the command.
      step_doc_->LockAllLayers(kModeUnlock, 1);
      RestoreLocks(*step_doc_);
      state_ = 1;
      BeginStep();
      return;
    }
    EndRestoringStartingLocks(same_drawing);
    return;
  }
  if (request_.button != 1) {
    BeginStep();
    return;
  }
  if (Choose(step_view_)) {
    BeginStep();
    return;
  }
  EndRestoringStartingLocks(same_drawing);
}

void CLayerUnLockLayer::EndRestoringStartingLocks(bool same_drawing) {
  // Before any choice the locks of the start come back; once a choice was
  // made, or when another drawing answered, the locks stay.
  if (state_ == -1 && same_drawing && step_doc_) {
    RestoreLocks(*step_doc_);
    state_ = 0;
  }
  End();
}

bool CLayerUnLockLayer::Choose(command::CommandView* v) {
  COrvaneDoc* doc = step_doc_;
  if (!v || !doc) return false;
  const LayerChoice choice = ClassifyDrag(request_, v);
  if (choice.click) {
    const int picked = v->PickEntityAt(request_.cursor.x, request_.cursor.y);
    if (picked < 0 || picked >= doc->used_count()) return false;
    const int layer = LayerOf(doc->records()[picked]);
    // Only unlocked layers can be picked.
    if (doc->IsLayerLocked(layer)) return false;
    // The order matters: the record needs the locks before the choice, and the chosen layer is
    // unlocked last because LockAllShown has just locked it too. The first choice replaces the
    // starting locks in the record, so taking it back leaves the shown layers unlocked.
    RecordLocks(*doc);
    LockAllShown(*doc);
    state_ = 2;
    doc->LockLayer(layer, kModeUnlock, 1);
    return true;
  }
  command::CommandPicks* picks = v->Picks();
  if (!picks) return false;
  // The selected flag serves as the mark for hits below, so the user's own selection has to be out
  // of the way or its layers would be unlocked too.
  const KeptSelection kept = KeepSelection(*doc);
  bool any = false;
  if (choice.window_mode) {
    // Shown, unlocked figures wholly inside the window.
    ForEachInWindow(*doc, *picks, 0, choice.a, choice.b, true, [&](int index, int) {
      doc->SetPrimitiveFlags(index, geometry::kFlagSelected, 1);
      any = true;
    });
    doc->CountSelected();
  } else {
    any = picks->SelectCrossing(choice.a, choice.b, true);
  }
  // Nothing was hit, so no lock has changed yet; the selection comes back and the caller ends the
  // command.
  if (!any) {
    platform::ErrorBeep();
    RestoreSelection(*doc, kept);
    doc->Compact();
    return false;
  }
  RecordLocks(*doc);
  LockAllShown(*doc);
  state_ = 2;
  // Several hits on one layer just unlock it again: figures on layers 3, 3 and 8 leave 3 and 8
  // unlocked.
  for (int index = doc->FindFirstSelected(); index >= 0; index = doc->FindNextSelected(index))
    doc->LockLayer(LayerOf(doc->records()[index]), kModeUnlock, 1);
  // The marks are cleared before the user's selection returns, or the hits would stay selected
  // along with it.
  doc->SelectAll(0, 1, 1);
  RestoreSelection(*doc, kept);
  doc->Compact();
  return true;
}

}  // namespace commands::layer
