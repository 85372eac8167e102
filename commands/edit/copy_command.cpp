/*
 * Carries out the interactive copy command, which drags, repeats, arrays or rotates the selection
 * or the pieces cut out by a rectangle. step_ says what the next point means: 0 the base, 1 the
 * destination, 2 and 3 the rectangle's corners, 4 the centre. BeginStep posts the request for that
 * step and OnPoint acts on the answer. Drag copies go through DragCopy, which may land in another
 * drawing; the other modes share RunCopies. first_copy_ decides whether once-only options still
 * apply, and clip_ holds the cut pieces until the first copy puts them into the drawing.
 */
#include "commands/edit/copy_command.h"

#include "command/picked_record.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "command/command_app.h"
#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/copy_run.h"
#include "commands/edit/document_clip_view.h"
#include "document/orvane_doc.h"
#include "document/window_copy.h"
#include "geometry/angles.h"
#include "geometry/record_attributes.h"
#include "geometry/record_transform.h"
#include "geometry/record_walk.h"
#include "platform/cp932.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "command/drawing_pixel.h"

namespace commands::edit {

namespace {

// Zero, infinite and NaN factors become 1, so an unusable entry leaves the axis as it is instead
// of flattening the figures onto a line.
double FactorOr1(double f) { return f == 0 || !std::isfinite(f) ? 1.0 : f; }

}  // namespace

CCopy::CCopy() : dialog_(std::make_unique<CCopyDlg>()) {}
CCopy::~CCopy() = default;

int CCopy::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  command::CCommand::Start(view, document, mode);
  view_ = view;
  doc_ = document;
  running_ = true;
  std::vector<draw::SettingBinding> bindings = s_.Bindings();
  draw::ResetSettings(bindings);
  if (command::CommandApp* app = command::TheCommandApp()) {
    draw::LoadSettings(*app, "Copy", bindings);
    layer_once_ = app->CommandProfile().GetInt("Copy3D", "bLayerOnce", 0);
  }
  s_.Clamp();
  // Has to follow the loading of the settings, which could otherwise switch the layer change back
  // on from the last session.
  if (layer_once_) s_.LayerChange = 0;
  step_ = 0;
  first_copy_ = true;
  source_ratio_ = target_ratio_ = preview_ratio_ = 1.0;
  ctrl_angle_ = 0;
  clip_preview_ = -1;
  // A mode of 1 to 4 overrides the stored one and is counted from 1 here but from 0 in nMode: mode
  // 3 gives nMode 2, the array. Any other value keeps the stored mode.
  if (mode > 0 && mode <= 4) s_.nMode = mode - 1;
  if (!view_ || !doc_) {
    platform::ErrorBeep();
    End();
    return 0;
  }
  if (!no_dialog()) {
    RequestOptionDialog();
    return 1;
  }
  // Without the dialog OptionDialogClosed does not run, so its check of the amounts is repeated
  // here.
  if (!IsCopyValid()) {
    platform::ShowMessage(kMessageZero, platform::kMbOk);
    End();
    return 1;
  }
  GoOnWithOptions();
  return 1;
}

// The clip option asks for its rectangle even when figures are already selected; without it a
// selection has to exist before the mode can go on.
void CCopy::GoOnWithOptions() {
  if (s_.clip()) {
    step_ = 2;
    BeginStep();
  } else if (doc_ == nullptr || doc_->selected_count() == 0) {
    RequestSelection();
  } else {
    GoOnByMode();
  }
}

// The clip preview goes first, while doc_ and its index are still valid, because it is a real
// record in the drawing with an undo step of its own.
int CCopy::End() {
  RemoveClipPreview();
  preview_.Free();
  FreeClip();
  if (doc_ && !KeepSelOn()) doc_->SelectAll(0, 1, 1);
  running_ = false;
  step_ = 0;
  return command::CCommand::End();
}

// A series or array with typed offsets needs no points and runs at once. The run functions return
// false when they have already ended the command or gone back to the dialog; ContinueAfterRun must
// not follow then, as it would post a step on top of that.
void CCopy::GoOnByMode() {
  if (s_.nMode == 1 && s_.bOffset) {
    if (CopySeries()) ContinueAfterRun();
  } else if (s_.nMode == 2 && s_.bOffset) {
    if (CopyArray()) ContinueAfterRun();
  } else if (s_.nMode == 3) {
    step_ = 4;
    BeginStep();
  } else {
    step_ = 0;
    BeginStep();
  }
}

// Prepares the next round after a run. It is also reached when a run was refused for a zero
// displacement or angle, since those report true as well.
void CCopy::ContinueAfterRun() {
  if (!running_) return;
  if (s_.clip()) {
    // The run used the clip records up: the next rectangle is asked for.
    FreeClip();
    clip_preview_ = -1;
    DeselectAll(doc_);
    step_ = 2;
    BeginStep();
  } else if (KeepSelOn()) {
    End();
  } else {
    RequestSelection();
  }
}

void CCopy::BackToDialog() {
  draw::DialogOrEnd(*this);
}

void CCopy::DeselectAll(document::COrvaneDoc* doc, bool redraw) {
  if (doc) doc->SelectAll(0, redraw ? 1 : 0, 1);
}

// ----- The dialog

int CCopy::ShowOptionDialog() {
  // The dialog works on a copy of the settings. s_ takes them back in OptionDialogClosed only when
  // the result is 1, so a cancelled dialog changes nothing.
  if (!doc_) return 0;
  CCopyDlg& d = *dialog_;
  d.values = s_;
  d.doc = doc_;
  const document::AttributeEntry* layers = doc_->layer_table();
  for (int n = 1; n <= 255; ++n)
    d.layer_names[static_cast<std::size_t>(n)] =
        layers ? platform::Cp932ToUtf8(layers[n].name()) : std::string();
  return draw::ShowCommandDialog(*this, d) ? 1 : 0;
}

int CCopy::OptionDialogClosed(int result) {
  step_ = 0;
  if (result != 1) {
    End();
    return 0;
  }
  const CCopyDlg& d = *dialog_;
  s_ = d.values;
  s_.Clamp();
  // Saved before any pick starts, so the amounts entered so far are kept whatever becomes of the
  // measurement.
  if (command::CommandApp* app = command::TheCommandApp()) {
    std::vector<draw::SettingBinding> bindings = s_.Bindings();
    draw::SaveSettings(*app, "Copy", bindings);
  }
  pick_ = d.pick;
  switch (pick_) {
    case CopyPick::kDistanceX:
    case CopyPick::kDistanceY:
      draw::RequestMeasure(*this, draw::Measure::kDistance);
      return 1;
    case CopyPick::kAngle:
      draw::RequestMeasure(*this, s_.bFDAngle2Point ? draw::Measure::kDirectionAngle
                                                    : draw::Measure::kSweepAngle);
      return 1;
    case CopyPick::kLayer:
    case CopyPick::kGroup:
      draw::RequestMeasure(*this, draw::Measure::kFigure);
      return 1;
    case CopyPick::kNone:
      break;
  }
  // Checked only once no pick is pending: a zero offset or angle may be the very value the user is
  // about to measure.
  if (!IsCopyValid()) {
    platform::ShowMessage(kMessageZero, platform::kMbOk);
    RequestOptionDialog();
    return 1;
  }
  GoOnWithOptions();
  return 1;
}

// Puts a measured value into the settings and reopens the dialog with it. Any result other than 1
// leaves the settings alone, but the dialog still comes back.
void CCopy::OnInputDone(int result, command::CommandView* view) {
  const CopyPick pick = pick_;
  command::CommandApp* app = command::TheCommandApp();
  if (result == 1 && app) {
    const bool edit_check = draw::EditCheckOn();
    switch (pick) {
      case CopyPick::kLayer:
      case CopyPick::kGroup: {
        const int picked = command::PickedPrimitiveAtCursor(view);
        if (picked < 0) {
          platform::ErrorBeep();
          // Returns with pick_ still set, so the next answer is taken for the same pick.
          draw::RequestMeasure(*this, draw::Measure::kFigure);
          return;
        }
        if (pick == CopyPick::kLayer) {
          s_.LayerChange = 1;
          s_.LayerNo = std::clamp(view->Document()->RecordAt(picked)->layer(), 1, 255);
        } else {
          s_.GroupChange = 1;
          s_.GroupNo = view->Document()->RecordAt(picked)->group();
        }
        break;
      }
      case CopyPick::kAngle: {
        const double angle = MeasuredAngle(s_.bFDAngle2Point != 0, view);
        s_.Angle = angle;
        // With the edit check on, a measured value also ticks its option, because an unticked one
        // is ignored when the copy is made.
        if (s_.nMode == 0 && edit_check) s_.bRotate = 1;
        break;
      }
      case CopyPick::kDistanceX:
      case CopyPick::kDistanceY: {
        const double d = MeasuredDistance(view ? view->Document() : doc_);
        if (pick == CopyPick::kDistanceX) {
          s_.OffsetX = d;
          // Both flags are needed: bOffset chooses typed offsets over picked points, and the axis
          // flag decides whether this offset counts or is taken as 0.
          if (edit_check) s_.bOffsetXCheck = s_.bOffset = 1;
        } else {
          s_.OffsetY = d;
          if (edit_check) s_.bOffsetYCheck = s_.bOffset = 1;
        }
        break;
      }
      case CopyPick::kNone:
        break;
    }
  }
  pick_ = CopyPick::kNone;
  RequestOptionDialog();
}

// Nothing selected leads back to the dialog for result 2 and to a new selection request for the
// others. Otherwise the command moves to the drawing in which the selection was made.
int CCopy::OnSelectionDone(int result, command::CommandView* view) {
  first_copy_ = true;
  document::COrvaneDoc* doc = view ? view->Document() : doc_;
  if (!doc || doc->selected_count() == 0) {
    if (result == 2)
      BackToDialog();
    else
      RequestSelection();
    return 1;
  }
  view_ = view ? view : view_;
  doc_ = doc;
  if (s_.clip()) {
    step_ = 2;
    BeginStep();
  } else {
    GoOnByMode();
  }
  return 1;
}

int CCopy::OnUndo(int) {
  // The figures taken for the destination must not go from under it.
  return RefuseUndoWhileHeld(step_ == 1 || (step_ == 0 && s_.clip()));
}

// ----- Steps

void CCopy::BeginStep() {
  // Also called to ask the same step again after a refused point, so everything the request needs
  // is built from the members each time.
  draw::StepRow row;
  row.input_kind = command::kKindPoint2D;
  switch (step_) {
    case 0:
      row.prompt = kPromptBase;
      // The base point has to lie in the drawing that holds the figures. Only the destination of a
      // plain drag copy (step 1, nMode 0) may be picked in another one.
      row.only_this_document = true;
      // Asking for a new base starts afresh: once-only options apply again and the turn gathered
      // with Ctrl is dropped.
      first_copy_ = true;
      ctrl_angle_ = 0;
      break;
    case 1:
      row.prompt = kPromptTarget;
      row.shape = command::kShapeLine2D;
      row.anchor = base_;
      if (s_.nMode != 0) {
        row.only_this_document = true;
      } else {
        row.ctrl_accepts_unsnapped = true;
        if (s_.bDrag) {
          BuildPreview();
          if (!preview_.empty()) {
            row.preview = preview_.data();
            row.preview_count = preview_.count();
          }
        }
      }
      break;
    case 2:
      row.prompt = kPromptClipFirst;
      // The rectangle may be drawn in another drawing only while nothing is selected in this one;
      // OnPoint then moves the command there.
      row.only_this_document = doc_ && doc_->selected_count() > 0;
      break;
    case 3:
      row.prompt = kPromptClipSecond;
      row.input_kind = 0;
      row.shape = 2;  // a rectangle from the first corner
      row.anchor = clip1_;
      row.only_this_document = true;
      break;
    default:
      row.prompt = kPromptCentre;
      row.only_this_document = true;
      first_copy_ = true;
      ctrl_angle_ = 0;
      break;
  }
  draw::PostStep(*this, &request_, row, doc_);
  if (step_ == 2 || step_ == 3) {
    request_.pen1.style = command::kPenDot;
    if (step_ == 3) request_.pen2.style = command::kPenDot;
  }
}

// Applies the steps in DragCopy's order: unit scale, enlargement, option angle, Ctrl turn. A
// change of order in one place has to be made in the other, or the figures land differently from
// what was shown.
void CCopy::BuildPreview() {
  preview_.Free();
  if (!doc_) return;
  // The cut pieces are previewed for the first copy alone. From then on they are in the drawing as
  // the selection, and the preview is built from that.
  const geometry::RecordBuffer* clip = clip_ && first_copy_ ? &*clip_ : nullptr;
  if (!preview_.Build(*doc_, clip, base_, preview_ratio_ / source_ratio_)) return;
  geometry::PrimitiveRecord* run = preview_.data();
  const int n = preview_.count();
  // Each copy is made from the one before, so a continued factor builds up: with a factor of 2 and
  // bMagnifyCont on, the copies are 2, 4 and 8 times the size. With it off the second copy keeps
  // the size of the first.
  if (s_.bMagnify && (first_copy_ || s_.bMagnifyCont)) {
    geometry::ScalePrimitives(run, n, base_.x, base_.y, 0, FactorOr1(s_.bMagXCheck ? s_.MagnifyX : 1),
                              FactorOr1(s_.bMagYCheck ? s_.MagnifyY : 1), 1, 0);
  }
  if (s_.bRotate && (first_copy_ || s_.bRotateCont)) TurnRun(run, n, base_, s_.Angle);
  if (ctrl_angle_ != 0) preview_.TurnAndHang(base_, ctrl_angle_, ctrl_centre_);
}

// Tries the whole placement on records before the drawing is touched. The lambda has to repeat the
// scaling, turning and moving of DragCopy in the same order, or it judges a result other than the
// one that will be stored.
bool CCopy::CopyKeepsItsFigures(const document::COrvaneDoc* target) const {
  const double ratio = EntryScaleRatio(target ? target : doc_) / source_ratio_;
  const auto placed = [&](geometry::PrimitiveRecord* run, int n) {
    if (ratio != 1.0) ScaleRecordsForUnits(run, n, base_.x, base_.y, ratio, ratio);
    if (s_.bMagnify && (first_copy_ || s_.bMagnifyCont)) {
      geometry::ScalePrimitives(run, n, base_.x, base_.y, 0,
                                FactorOr1(s_.bMagXCheck ? s_.MagnifyX : 1),
                                FactorOr1(s_.bMagYCheck ? s_.MagnifyY : 1), 1, 0);
    }
    if (s_.bRotate && (first_copy_ || s_.bRotateCont)) TurnRun(run, n, base_, s_.Angle);
    if (ctrl_angle_ != 0) TurnRun(run, n, base_, ctrl_angle_);
    geometry::MovePrimitives(run, n, dest_.x - base_.x, dest_.y - base_.y, 0);
  };
  // The first copy of a clip places the clipped parts, not the selection.
  if (clip_.has_value() && first_copy_) return RecordsKeepTheirFigures(clip_->data(), clip_->count(), placed);
  return SelectionKeepsItsFigures(*doc_, placed);
}

// Follows the cursor and rescales the preview when it passes into a drawing with another entry
// ratio.
void CCopy::UpdateRubberBand() {
  if (preview_.empty() || step_ != 1) return;
  command::CommandApp* app = command::TheCommandApp();
  command::CommandView* active = app ? app->ActiveCommandView() : nullptr;
  double f = 1.0;
  if (active && active->Document()) {
    const double ratio = EntryScaleRatio(active->Document());
    // The factor is relative to what the preview already has. From ratio 1 into a drawing with
    // ratio 10 it is 10, while the cursor stays there it is 1, and on the way back 0.1.
    f = ratio / preview_ratio_;
    preview_ratio_ = ratio;
  }
  preview_.Follow({request_.world.x, request_.world.y}, f);
}

void CCopy::OnPoint(command::CommandView* view) {
  const command::InputRequest& r = request_;
  const command::Point2d p{r.world.x, r.world.y};
  const bool ctrl = draw::CtrlHeld(r);
  // Stepping back undoes one stage of input: destination to base, second corner to first, and from
  // the base to the rectangle, the selection or the dialog, depending on the options.
  if (draw::StepsBack(r)) {
    switch (step_) {
      case 0:
        if (s_.clip()) {
          FreeClip();
          DeselectAll(doc_);
          RemoveClipPreview();
          step_ = 2;
          BeginStep();
        } else if (!KeepSelOn()) {
          DeselectAll(doc_);
          RequestSelection();
        } else {
          BackToDialog();
        }
        return;
      case 1:
        preview_.Free();
        // Button 2 with Ctrl turns the waiting copy instead of leaving the step, so step_ stays 1
        // and the base point is kept.
        if (s_.nMode == 0 && ctrl && r.button == 2) {
          ctrl_angle_ = CtrlTurn(ctrl_angle_, true);
          if (view) ctrl_centre_ = command::DrawingPointAtPixel(*view, r.cursor.x, r.cursor.y);
        } else {
          step_ = 0;
        }
        BeginStep();
        return;
      case 2:
        BackToDialog();
        return;
      case 3:
        step_ = 2;
        BeginStep();
        return;
      default:
        if (!KeepSelOn()) {
          DeselectAll(doc_);
          RequestSelection();
        } else {
          BackToDialog();
        }
        return;
    }
  }
  if (r.button != 1) {
    BeginStep();
    return;
  }
  switch (step_) {
    case 0:
      if (s_.clip() || (doc_ && doc_->selected_count() > 0)) {
        base_ = p;
        // The figures are the selection's drawing's, at its scale, wherever
        // the base point came from (a point typed in another drawing's window).
        source_ratio_ = preview_ratio_ = EntryScaleRatio(doc_);
        working_angle_ = 0;
        step_ = 1;
        BeginStep();
      } else {
        BackToDialog();
      }
      return;
    case 1:
      preview_.Free();
      // A point given with Ctrl turns the copy and places nothing. The point becomes the centre
      // the preview hangs from; the copy itself is later turned about base_.
      if (s_.nMode == 0 && ctrl) {
        ctrl_angle_ = CtrlTurn(ctrl_angle_, false);
        ctrl_centre_ = p;
        BeginStep();
        return;
      }
      dest_ = p;
      // Here the two points give the displacement from one copy to the next, not a final place.
      // Base (10, 0), destination (15, 0) and Number 3 put series copies 5, 10 and 15 to the right
      // of the source.
      if (s_.nMode == 1 || s_.nMode == 2) {
        if (dest_.x - base_.x == 0 && dest_.y - base_.y == 0) {
          platform::ShowMessage(kMessagePickedZero, platform::kMbOk);
          BeginStep();
          return;
        }
        if (s_.nMode == 1 ? CopySeries() : CopyArray()) ContinueAfterRun();
        return;
      }
      // A copy, enlarged and turned as the options say (and into another
      // drawing at its entry scale), that would lose a figure (so far off a
      // short line's ends round into one point, or a coordinate passes the
      // largest number) is refused: the save would drop it. The
      // destination is asked again.
      if (doc_ && !CopyKeepsItsFigures(view && view->Document() ? view->Document() : doc_)) {
        platform::ErrorBeep();
        BeginStep();
        return;
      }
      DragCopy(view);
      return;
    case 2:
      clip1_ = p;
      // The first corner decides which drawing is cut, so view and document are switched before
      // the second corner is asked for.
      if (view && view->Document()) {
        view_ = view;
        doc_ = view->Document();
      }
      step_ = 3;
      BeginStep();
      return;
    case 3:
      clip2_ = p;
      ClipStep();
      return;
    default:
      if (s_.clip() || (doc_ && doc_->selected_count() > 0)) {
        base_ = p;
        step_ = 0;
        if (CopyRotated()) ContinueAfterRun();
      } else {
        BackToDialog();
      }
      return;
  }
}

// ----- The clip rectangle

void CCopy::FreeClip() { clip_.reset(); }

// The index is set to -1 on every path, so a second call returns early and does not drop an undo
// step that belongs to something else.
void CCopy::RemoveClipPreview() {
  if (clip_preview_ < 0 || !doc_) {
    clip_preview_ = -1;
    return;
  }
  doc_->DrawSelection(0, 0, clip_preview_, document::kR2CopyPen);
  DropLastUndoStep(doc_);
  clip_preview_ = -1;
}

// An empty cut differs from a refused one by the beep alone; both free the old pieces and ask for
// the first corner again. Running out of memory ends the command.
void CCopy::ClipStep() {
  geometry::RecordBuffer pieces;
  int index = -1;
  switch (TakeClipRectangle(view_, doc_, clip1_, clip2_, false, &pieces, &index)) {
    case ClipOutcome::kNoMemory:
      EndWithMessage(kMessageFull);
      return;
    case ClipOutcome::kEmpty:
      platform::ErrorBeep();
      [[fallthrough]];
    case ClipOutcome::kRefused:
      FreeClip();
      step_ = 2;
      BeginStep();
      return;
    case ClipOutcome::kTaken:
      break;
  }
  // The pieces wait here outside the drawing until the first copy. The index kept beside them is
  // that of the preview record RemoveClipPreview takes away.
  clip_ = std::move(pieces);
  clip_preview_ = index;
  GoOnByMode();
}

// The clip preview stands in the drawing in its own undo step; the first
// copy replaces it with the clip records, in the copy's own step.
bool CCopy::AddClipRecordsAsCopy(int* index) {
  // The preview has to go before the pieces are added: its removal drops the last undo step,
  // whatever that is by then.
  RemoveClipPreview();
  DeselectAll(doc_, false);
  const int at = doc_->AddPrimitive(clip_->count(), clip_->data());
  if (at < 0) return FullEnd();
  // The pieces become the selection, since the scaling, turning and moving in DragCopy work on the
  // selected figures and later copies start from them.
  doc_->set_selected_count(doc_->SetPrimitiveFlagsFrom(at, geometry::kFlagSelected, 1));
  CloneOleItems(*doc_, *doc_, at);
  *index = at;
  return true;
}

// Returns false so that callers can end and report failure in one statement. The command is over
// afterwards, so a caller must not post another step.
bool CCopy::FullEnd() {
  EndWithMessage(kMessageFull);
  return false;
}

// ----- The drag copy

int CCopy::DuplicateSelection(int from) {
  // Expects the selection gathered from this index on. A result of -1 means the command has
  // already ended with the message.
  const int copy = doc_->DuplicateFrom(from);
  if (copy < 0) {
    FullEnd();
    return -1;
  }
  CloneOleItems(*doc_, *doc_, copy);
  return copy;
}

void CCopy::ChangeGroupOfCopy(int copy, std::uint8_t* used) {
  // Without GroupContinue the first copy alone gets the new group; later ones keep what they
  // inherit from it.
  if (!(s_.GroupChange && (s_.GroupContinue || first_copy_))) return;
  if (s_.GroupEach) {
    // Renumbers the groups within the copy separately, against the map of groups in use, instead
    // of putting all its figures into one. The map is then read again for the next copy.
    RenumberGroupsAfterCopy(*doc_, used, copy);
    doc_->set_selected_count(doc_->SetPrimitiveFlagsFrom(copy, geometry::kFlagSelected, 1));
    doc_->GetUsedGroups(used, 1);
    return;
  }
  // The number found is written back to the settings, so the next copy searches on from it. When
  // no free group is reported the old number is used again.
  if (s_.GroupContinue && s_.GroupNo > 0) {
    const int free = doc_->GetFreeGroup(s_.GroupNo);
    if (free > 0) s_.GroupNo = free;
  }
  SetSelectionAttribute(doc_, geometry::kAttrGroup, s_.GroupNo);
}

// Places one copy at dest_ and stays in step 1 with that copy as the new source, so each further
// point drops another one.
void CCopy::DragCopy(command::CommandView* view) {
  document::COrvaneDoc* target = view && view->Document() ? view->Document() : doc_;
  target_ratio_ = EntryScaleRatio(target);
  std::vector<std::uint8_t> used(kGroupMapBytes);
  const bool clip_first = clip_.has_value() && first_copy_;
  const bool each = s_.GroupChange && s_.GroupEach && (s_.GroupContinue || first_copy_);
  int copy = -1;
  const bool same = target == doc_;
  if (same) {
    if (each) doc_->GetUsedGroups(used.data(), 1);
    if (!clip_first) {
      // The selection must be gathered before it can be duplicated.
      const int first = GatherSelection(doc_);
      if (first < 0) {
        FullEnd();
        return;
      }
      copy = DuplicateSelection(first);
      if (copy < 0) return;
      doc_->BeginUndoStep();
      doc_->MarkCreatedFrom(copy);
    } else {
      if (!AddClipRecordsAsCopy(&copy)) return;
      doc_->BeginUndoStep();
      doc_->MarkCreatedFrom(copy);
    }
  } else {
    // The target's own selection is cleared first, because the marking, scaling and moving below
    // work on whatever is selected there.
    if (target->selected_count() > 0) target->SelectAll(0, 1, 1);
    // Read before the figures are appended; afterwards the map would also count the groups the
    // copy brings along.
    if (each) target->GetUsedGroups(used.data(), 1);
    if (!clip_first) {
      const int first = GatherSelection(doc_);
      if (first < 0) {
        FullEnd();
        return;
      }
      copy = AppendWithFixups(*doc_, doc_->records() + first, doc_->used_count() - first, *target);
    } else {
      RemoveClipPreview();
      copy = AppendWithFixups(*doc_, clip_->data(), clip_->count(), *target);
    }
    if (copy < 0) {
      FullEnd();
      return;
    }
    DeselectAll(doc_, false);
    target->BeginUndoStep();
    target->MarkSelectionCreated();
    // Adapts the figures to the target's entry ratio, about the base point. From ratio 1 to ratio
    // 10 a point 2 away from the base ends up 20 away.
    if (source_ratio_ != target_ratio_) {
      const double f = target_ratio_ / source_ratio_;
      ScaleSelectionForUnits(*target, base_.x, base_.y, f, f);
    }
    const double source_scale = doc_->page_settings().drawing_scale;
    const double target_scale = target->page_settings().drawing_scale;
    if (source_scale != target_scale && source_scale > 0 && target_scale > 0)
      document::RescaleSelectedTexts(*target, target_scale / source_scale);
    doc_->SetModifiedFlag(true);
    // From here on the command belongs to the target drawing: the next copy is made there, from
    // the copy just appended.
    doc_ = target;
    view_ = view;
  }
  // Within one drawing the ratios differ only if its entry ratio has changed since the base point
  // or the last copy.
  if (same && source_ratio_ != target_ratio_) {
    const double f = target_ratio_ / source_ratio_;
    ScaleSelectionForUnits(*doc_, base_.x, base_.y, f, f);
  }
  // Enlarging comes before turning, as the order shows with unequal factors. With X 2, Y 1 and 90
  // degrees a point (1, 0) from the base goes to (2, 0) and then (0, 2); turned first it would end
  // at (0, 1).
  if (s_.bMagnify && (first_copy_ || s_.bMagnifyCont)) {
    doc_->ScaleSelection(base_.x, base_.y, 0, FactorOr1(s_.bMagXCheck ? s_.MagnifyX : 1),
                         FactorOr1(s_.bMagYCheck ? s_.MagnifyY : 1), 1, 0, 0);
  }
  if (s_.bRotate && (first_copy_ || s_.bRotateCont)) TurnSelection(doc_, base_, s_.Angle, 0);
  if (ctrl_angle_ != 0) TurnSelection(doc_, base_, ctrl_angle_, 0);
  ChangeGroupOfCopy(copy, used.data());
  if (s_.LayerChange && (s_.LayerContinue || first_copy_)) {
    if (s_.LayerContinue && s_.LayerNo > 0) {
      const int free = doc_->GetFreeLayer(s_.LayerNo);
      if (free > 0) s_.LayerNo = free;
    }
    SetSelectionAttribute(doc_, geometry::kAttrLayer, s_.LayerNo);
  }
  // The move comes last because the scaling and turning above take base_ as their fixed point.
  doc_->MoveSelection(dest_.x - base_.x, dest_.y - base_.y, 0, 0);
  doc_->DrawSelection(HighLightOn() ? 1 : 0, 1, 0, document::kR2CopyPen);
  doc_->SetModifiedFlag(true);
  // The destination becomes the next base, so the next displacement counts from this copy, and the
  // ratio and Ctrl turn start anew with it.
  base_ = dest_;
  source_ratio_ = target_ratio_;
  ctrl_angle_ = 0;
  first_copy_ = false;
  step_ = 1;
  BeginStep();
}

// ----- Series, array and rotate

bool CCopy::IsCopyValid() const {
  // An offset that is not ticked counts as 0. One zero axis is allowed, two are not; with picked
  // points there is nothing to check yet, and OnPoint refuses a zero displacement later.
  if (s_.nMode == 1 || s_.nMode == 2) {
    const double x = s_.bOffsetXCheck ? s_.OffsetX : 0, y = s_.bOffsetYCheck ? s_.OffsetY : 0;
    return !(s_.bOffset && x == 0 && y == 0);
  }
  if (s_.nMode == 3) return s_.Angle != 0;
  return true;
}

// Gives the step along the drafter's axes when the drafter is on, for typed and picked amounts
// alike, so the result has to pass through ToWorld before figures are moved. False means both
// parts are zero.
bool CCopy::Displacement(double* dx, double* dy) const {
  if (s_.bOffset) {
    const double f = draw::UnitRatio(doc_);
    *dx = s_.bOffsetXCheck ? s_.OffsetX * f : 0;
    *dy = s_.bOffsetYCheck ? s_.OffsetY * f : 0;
  } else {
    *dx = dest_.x - base_.x;
    *dy = dest_.y - base_.y;
    if (view_ && view_->DrafterOn()) {
      // A picked displacement is taken along the drafter's axes.
      const command::Point3d o = view_->RotateToView({0, 0, 0});
      // The turned origin is subtracted so that any shift of the view drops out and the rotation
      // alone remains.
      const command::Point3d v = view_->RotateToView({*dx, *dy, 0});
      *dx = v.x - o.x;
      *dy = v.y - o.y;
    }
  }
  return *dx != 0 || *dy != 0;
}

namespace {
// A step along the drafter's axes into the drawing.
command::Point2d ToWorld(command::CommandView* view, double dx, double dy) {
  if (!view || !view->DrafterOn()) return {dx, dy};
  const command::Point3d o = view->RotateToWorld({0, 0, 0});
  const command::Point3d v = view->RotateToWorld({dx, dy, 0});
  return {v.x - o.x, v.y - o.y};
}
}  // namespace

// The group change of one copy of a run, on its records.
void CCopy::ChangeGroupsOfRun(geometry::PrimitiveRecord* run, int n, RunGroups& groups) {
  // Works on the records directly, not through the selection as ChangeGroupOfCopy does, because
  // the further copies of a run are not yet in the drawing at this point.
  if (!(s_.GroupChange && (s_.GroupContinue || first_copy_))) return;
  // Cleared here, inside the run, so that without GroupContinue the second copy already returns at
  // the test above.
  first_copy_ = false;
  if (s_.GroupEach) {
    RenumberGroupsInRun(run, n, groups.taken.data());
    return;
  }
  if (s_.GroupContinue && s_.GroupNo > 0) {
    // The first group from GroupNo on that neither the drawing nor an
    // earlier copy of the run uses.
    for (int g = std::max(s_.GroupNo, 1); g < kGroupCount; ++g) {
      // With GroupNo 5 and groups 5 and 6 in use, the first copy gets 7; it is marked below, so
      // the next copy gets 8. If no group is free the number stays.
      if (!groups.in_use[static_cast<std::size_t>(g)]) {
        s_.GroupNo = g;
        break;
      }
    }
  }
  // GroupNo serves as an index here and so has to lie between 0 and kGroupCount - 1.
  groups.in_use[static_cast<std::size_t>(s_.GroupNo)] = 1;
  int on[geometry::kAttrCount] = {};
  int values[geometry::kAttrCount] = {};
  on[geometry::kAttrGroup] = 1;
  values[geometry::kAttrGroup] = s_.GroupNo;
  for (geometry::PrimitiveSpan p : geometry::WalkPrimitives(run, n))
    if (geometry::TakesAttributes(run[p.index].type()))
      geometry::SetRecordAttributes(run + p.index, n - p.index, on, values);
}

// Makes count copies in one undo step. Each is made from the one before, so place must apply a
// single step and not the distance from the source. False means the command has ended.
bool CCopy::RunCopies(int count, const std::function<void(geometry::PrimitiveRecord*, int, int)>& place) {
  RunGroups groups;
  if (s_.GroupChange) {
    // The drawing's map holds one bit for each group and is spread to one byte each: group 10 is
    // bit 2 of byte 1. taken serves the separate renumbering, in_use the search for one free
    // group.
    std::vector<std::uint8_t> map(kGroupMapBytes);
    doc_->GetUsedGroups(map.data(), 1);
    groups.taken.assign(kGroupCount, 0);
    for (int g = 0; g < kGroupCount; ++g)
      if (map[static_cast<std::size_t>(g / 8)] & (1 << (g % 8))) groups.taken[static_cast<std::size_t>(g)] = 1;
    groups.in_use = groups.taken;
  }
  bool clip_first = false;
  int source = 0;
  if (clip_.has_value()) {
    if (!AddClipRecordsAsCopy(&source)) return false;
    FreeClip();
    clip_first = true;
  } else {
    if (HighLightOn()) {
      doc_->DrawSelection(1, 0, 0, document::kR2CopyPen);
      doc_->DrawSelection(0, 1, 0, document::kR2CopyPen);
    }
  }
  // Opened after the cut pieces are added, since adding them drops the preview's undo step as the
  // last one. Opened earlier, this step would be the one dropped.
  doc_->BeginUndoStep();
  if (!clip_first) {
    int records = 0;
    // The copies are made from the selection gathered behind the others.
    if (doc_->MoveSelectionToEnd(&source, &records) != 1) return FullEnd();
  }
  // The source now runs to the end of the drawing, so this is the number of records in one copy,
  // which can exceed the number of figures.
  const int n = doc_->used_count() - source;
  int made = 0;
  // With a clip and a count of 3, the pieces themselves are moved one step as the first copy and
  // two more are appended.
  if (clip_first && count > 0) {
    // The clip records themselves are the first copy.
    place(doc_->records() + source, n, 0);
    ChangeGroupsOfRun(doc_->records() + source, n, groups);
    doc_->MarkCreatedFrom(source);
    made = 1;
  }
  if (count > made) {
    // Each further copy is made from the one before, all in one block that
    // joins the drawing at once.
    int first = 0;
    const int appended = AppendCopyRun(
        *doc_, source, count - made,
        [&](geometry::PrimitiveRecord* copy, int records, int k) {
          // Adding made keeps k the position in the whole run, which the array needs to tell a
          // step along the row from a change of row.
          place(copy, records, k + made);
          ChangeGroupsOfRun(copy, records, groups);
        },
        &first);
    // Fewer copies than asked for count as a full drawing and end the command.
    if (appended < count - made) return FullEnd();
  }
  if (!KeepSelOn())
    DeselectAll(doc_, false);
  else if (HighLightOn())
    doc_->DrawSelection(1, 1, 0, document::kR2CopyPen);
  doc_->SetModifiedFlag(true);
  return true;
}

// True means the caller may go on, not that copies were made: a zero step beeps and returns true,
// while false means the dialog is open again or the command has ended.
bool CCopy::CopySeries() {
  double dx = 0, dy = 0;
  if (!Displacement(&dx, &dy)) {
    platform::ErrorBeep();
    return true;
  }
  const command::Point2d step = ToWorld(view_, dx, dy);
  // The last copy lies farthest off: when a figure would lose itself there
  // (a short line's ends round into one point, a coordinate passes the
  // largest number) the save would drop it: nothing is copied and the
  // dialog takes other amounts for the selection as it is.
  const double copies = std::max(s_.Number, 0);
  if (!clip_.has_value() &&
      !SelectionKeepsItsFiguresMoved(*doc_, copies * step.x, copies * step.y, 0)) {
    platform::ErrorBeep();
    BackToDialog();
    return false;
  }
  return RunCopies(std::max(s_.Number, 0), [&](geometry::PrimitiveRecord* run, int n, int) {
    geometry::MovePrimitives(run, n, step.x, step.y, 0);
  });
}

bool CCopy::CopyArray() {
  double dx = 0, dy = 0;
  if (!Displacement(&dx, &dy)) {
    platform::ErrorBeep();
    return true;
  }
  // The two axes are turned separately, so that rows and columns follow the drafter's axes when it
  // is on.
  const command::Point2d xstep = ToWorld(view_, dx, 0), ystep = ToWorld(view_, 0, dy);
  // Negative counts make no copies along their axis (and no row shift).
  const int nx = s_.bNumXCheck ? std::max(s_.NumberX, 0) : 0;
  const int ny = s_.bNumYCheck ? std::max(s_.NumberY, 0) : 0;
  // An axis without displacement gets no copies, as they would lie on top of each other. With dx
  // 10, dy 0 and counts of 3 and 4 the grid has 3 along and 0 rows.
  const int along = dx != 0 ? nx : 0;
  const CopyGrid grid{along, dy != 0 ? ny : 0, 0};
  // The corners of the grid lie farthest off (see CopySeries).
  const double across = along, up = grid.rows;
  // Tests the end of the first row, the start of the last row and the corner opposite the source;
  // the source's own place needs no test.
  for (const command::Point2d corner :
       {command::Point2d{across * xstep.x, across * xstep.y},
        command::Point2d{up * ystep.x, up * ystep.y},
        command::Point2d{across * xstep.x + up * ystep.x, across * xstep.y + up * ystep.y}}) {
    if (!clip_.has_value() && !SelectionKeepsItsFiguresMoved(*doc_, corner.x, corner.y, 0)) {
      platform::ErrorBeep();
      BackToDialog();
      return false;
    }
  }
  // More copies than a drawing can number are more than it holds.
  const long long copies = grid.Count();
  // The conversion to int below relies on this check.
  if (copies > std::numeric_limits<int>::max()) return FullEnd();
  // Along X, or back to the row's start and one row up.
  const command::Point2d next_row{ystep.x - along * xstep.x, ystep.y - along * xstep.y};
  // With 2 along, an X step of (10, 0) and a Y step of (0, 5), next_row is (-20, 5): from the
  // row's end at (20, 0) it leads to (0, 5), the start of the next row.
  return RunCopies(static_cast<int>(copies), [&](geometry::PrimitiveRecord* run, int n, int k) {
    const command::Point2d m = grid.StepOf(k) == CopyGrid::kAlongX ? xstep : next_row;
    geometry::MovePrimitives(run, n, m.x, m.y, 0);
  });
}

bool CCopy::CopyRotated() {
  working_angle_ = s_.Angle;
  if (s_.Angle == 0) {
    platform::ErrorBeep();
    return true;
  }
  // Each copy is turned from the one before about the centre, so an angle of 30 and Number 3 give
  // copies at 30, 60 and 90 degrees. A negative Number counts as 0.
  return RunCopies(std::max(s_.Number, 0), [&](geometry::PrimitiveRecord* run, int n, int) {
    TurnRun(run, n, base_, s_.Angle);
  });
}

}  // namespace commands::edit
