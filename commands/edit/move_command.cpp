/*
 * Runs the interactive move of selected figures, by a typed X/Y offset or from a base point to a
 * target, optionally turned, rescaled into another drawing, or cut out by a clip rectangle first.
 * The dialog edits a copy of the settings, and the command takes it back when the dialog closes
 * with result 1. From there step_ drives everything: 0 asks for the base point, 1 for the target,
 * 2 and 3 for the clip corners, with BeginStep posting each request and OnPoint answering it.
 * clip_ and clipped_index_ are set together while a cut is waiting to be placed, and must be
 * cleared once it is placed, because End takes back a cut that is still held.
 */
#include "commands/edit/move_command.h"

#include <cmath>
#include <cstring>

#include "command/command_app.h"
#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/copy_fixups.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/record_transform.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/spin.h"
#include "command/drawing_pixel.h"

namespace commands::edit {

// The entries point at this object's own members, so the list must not be used after the settings
// object is gone. Start and OptionDialogClosed therefore build a fresh one from s_ each time.
std::vector<draw::SettingBinding> MoveSettings::Bindings() {
  return {
      {"bDrag", &bDrag, 1},           {"Offset", &Offset, 0},
      {"OffsetX", &OffsetX, 0},       {"OffsetY", &OffsetY, 0},
      {"Rotation", &Rotation, 0},     {"RotationAngle", &RotationAngle, 0},
      {"bXCheck", &bXCheck, 1},       {"bYCheck", &bYCheck, 1},
      {"IncrementX", &IncrementX, 1}, {"IncrementY", &IncrementY, 1},
      {"IncrementR", &IncrementR, 1}, {"bClipRect", &bClipRect, 0},
      {"bClipPoly", &bClipPoly, 0},   {"bFDAngle2Point", &bFDAngle2Point, 0},
  };
}

// ----- Dialog 102

const ui::DialogTemplate& CMoveDlg::Template() {
  // Built once, on the first call, and kept for the life of the program, so the returned reference
  // stays valid for each dialog constructed from it.
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    constexpr unsigned kRow = ui::kControlSameRow;
    constexpr unsigned kOwner = ui::kControlOwnerDrawn;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "移動";
    t.controls = {
        {ControlKind::CheckBox, kOffset, "移動量(&M)"},
        {ControlKind::CheckBox, kXCheck, "&X"},
        {ControlKind::Button, kXCopy, "=", "", kRow},
        {ControlKind::Button, kXZero, "0", "", kRow},
        {ControlKind::Button, kXSign, "+-", "", kRow},
        {ControlKind::SpinEdit, kOffsetX, "", "X offset", kRow},
        {ControlKind::Button, kXEval, "A", "", kRow},
        {ControlKind::Button, kXPick, "図面", "measure the X offset", kRow | kOwner},
        {ControlKind::CheckBox, kYCheck, "&Y"},
        {ControlKind::Button, kYCopy, "=", "", kRow},
        {ControlKind::Button, kYZero, "0", "", kRow},
        {ControlKind::Button, kYSign, "+-", "", kRow},
        {ControlKind::SpinEdit, kOffsetY, "", "Y offset", kRow},
        {ControlKind::Button, kYEval, "A", "", kRow},
        {ControlKind::Button, kYPick, "図面", "measure the Y offset", kRow | kOwner},
        {ControlKind::CheckBox, kRotation, "回転角(&A)"},
        {ControlKind::Label, -1, "θ(&a)", "", kRow},
        {ControlKind::Button, kAngleZero, "0", "", kRow},
        {ControlKind::Button, kAngleSign, "+-", "", kRow},
        {ControlKind::SpinEdit, kAngle, "", "angle", kRow},
        {ControlKind::Button, kAngleEval, "A", "", kRow},
        {ControlKind::Button, kAnglePick, "図面", "measure the angle", kRow | kOwner},
        {ControlKind::CheckBox, kDrag, "ドラッギング(&D)"},
        {ControlKind::CheckBox, kClipRect, "矩形クリップ(&R)", "", kRow},
        {ControlKind::CheckBox, kClipPoly, "多角形クリップ(&P)", "", kRow},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
    };
    return t;
  }();
  return kTemplate;
}

CMoveDlg::CMoveDlg() : ui::CCommandDialog(Template()) { place_at_cursor = 0; }

// pick is cleared at each opening, otherwise a plain OK would repeat the measurement asked for
// last time. The increments go in here as the fields' steps, and ExchangeData reads them back from
// the spins on saving.
void CMoveDlg::OnInitDialog() {
  pick = MovePick::kNone;
  const draw::RealField fields[] = {{kOffsetX, values.IncrementX, draw::kLengthTemplates},
                                    {kOffsetY, values.IncrementY, draw::kLengthTemplates},
                                    {kAngle, values.IncrementR, draw::kAngleTemplates}};
  draw::SetUpRealFields(*this, fields);
  SetVisible(kClipPoly, false);
  UpdateData(false);
}

// Stops at the first number that can't be exchanged. On saving, the check boxes and any earlier
// numbers have by then already been written to values, while the increments are still the old
// ones.
bool CMoveDlg::ExchangeData(bool save) {
  MoveSettings& v = values;
  ExchangeCheck(save, kOffset, &v.Offset);
  ExchangeCheck(save, kXCheck, &v.bXCheck);
  ExchangeCheck(save, kYCheck, &v.bYCheck);
  ExchangeCheck(save, kRotation, &v.Rotation);
  ExchangeCheck(save, kDrag, &v.bDrag);
  ExchangeCheck(save, kClipRect, &v.bClipRect);
  ExchangeCheck(save, kClipPoly, &v.bClipPoly);
  if (!ExchangeDouble(save, kOffsetX, &v.OffsetX)) return false;
  if (!ExchangeDouble(save, kOffsetY, &v.OffsetY)) return false;
  if (!ExchangeDouble(save, kAngle, &v.RotationAngle)) return false;
  if (save) {
    v.IncrementX = Spin(kOffsetX).real_step;
    v.IncrementY = Spin(kOffsetY).real_step;
    v.IncrementR = Spin(kAngle).real_step;
  }
  return true;
}

void CMoveDlg::OnCommand(int id) {
  // Each row names the field, its copy button, the field copied from, then the zero, sign and
  // evaluate buttons. X copies from Y and Y from X; the angle has no copy button, hence its two
  // zeros.
  static const draw::FieldButtons kRows[] = {
      {kOffsetX, kXCopy, kOffsetY, kXZero, kXSign, kXEval},
      {kOffsetY, kYCopy, kOffsetX, kYZero, kYSign, kYEval},
      {kAngle, 0, 0, kAngleZero, kAngleSign, kAngleEval}};
  switch (id) {
    // The choice is left in pick, which OptionDialogClosed reads to start the measurement;
    // OnInputDone then stores the result and asks for the dialog again.
    case kXPick: draw::CloseToMeasure(*this, &pick, MovePick::kX); return;
    case kYPick: draw::CloseToMeasure(*this, &pick, MovePick::kY); return;
    case kAnglePick: draw::CloseToMeasure(*this, &pick, MovePick::kAngle); return;
    default: draw::PressFieldButton(*this, id, kRows); return;
  }
}

void CMoveDlg::OnControlChanged(int id) {
  // Offset and rotation exclude each other, as do the two clip boxes.
  const struct {
    int ticked, cleared;
  } kPairs[] = {{kOffset, kRotation}, {kRotation, kOffset}, {kClipRect, kClipPoly},
                {kClipPoly, kClipRect}};
  // Only a tick clears the partner. Unticking leaves both boxes off, which is a valid state:
  // without offset and rotation the command is a plain move from base point to target. A cleared
  // partner is unticked, so it can't clear the first box in turn.
  for (const auto& p : kPairs)
    if (id == p.ticked && Checked(p.ticked)) SetChecked(p.cleared, false);
}

// ----- The command

CMove::CMove() : dialog_(std::make_unique<CMoveDlg>()) {}
CMove::~CMove() = default;

// Returns 0 only when there is no view or document, after ending itself; otherwise 1, with a
// dialog, a selection or a step under way.
int CMove::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  command::CCommand::Start(view, document, mode);
  running_ = true;
  std::vector<draw::SettingBinding> bindings = s_.Bindings();
  draw::ResetSettings(bindings);
  if (command::CommandApp* app = command::TheCommandApp())
    draw::LoadSettings(*app, "Move", bindings);
  // Applied after loading, or the stored settings would override the mode. Mode 1 only rules out
  // the offset and keeps a stored rotation; mode 2 forces the offset and drops the rotation.
  if (mode == 1) s_.Offset = 0;
  if (mode == 2) s_.Offset = 1, s_.Rotation = 0;
  source_scale_ = target_scale_ = preview_scale_ = 1.0;
  step_ = 0;
  clipped_index_ = -1;
  view_ = view;
  doc_ = document;
  if (!view_ || !doc_) {
    platform::ErrorBeep();
    End();
    return 0;
  }
  if (!no_dialog()) {
    RequestOptionDialog();
    return 1;
  }
  AfterSelection();
  return 1;
}

// What follows the dialog or a start without it.
void CMove::AfterSelection() {
  // Clipping is tested first because it makes its own selection from the rectangle, so an empty
  // selection is no obstacle there.
  if (s_.clip()) {
    step_ = 2;
    BeginStep();
  } else if (!doc_ || doc_->selected_count() == 0) {
    RequestSelection();
  } else if (s_.Offset) {
    // MoveByOffset returns false after sending the user back to the dialog, so the command must
    // not end then. Without KeepSelOn it has already asked for the next selection, and only the
    // kept selection leaves nothing more to do.
    if (MoveByOffset() && running_ && KeepSelOn()) End();
  } else {
    step_ = 0;
    BeginStep();
  }
}

int CMove::End() {
  // Takes back a cut whose pieces were never placed, so cancelling between the rectangle and the
  // target restores the drawing. After a finished move clipped_index_ is -1 and this does nothing.
  UndoClip();
  preview_.Free();
  clip_.reset();
  if (doc_ && !KeepSelOn()) doc_->SelectAll(0, 1, 1);
  running_ = false;
  step_ = 0;
  return command::CCommand::End();
}

void CMove::BackToDialog() {
  draw::DialogOrEnd(*this);
}

int CMove::ShowOptionDialog() {
  // The dialog works on a copy, so closing it with a result other than 1 leaves s_ and the stored
  // settings as they were.
  dialog_->values = s_;
  return draw::ShowCommandDialog(*this, *dialog_) ? 1 : 0;
}

int CMove::OptionDialogClosed(int result) {
  step_ = 0;
  if (result != 1) {
    End();
    return 0;
  }
  // Settings are taken over and saved before pick is looked at, so what was typed in the other
  // fields survives a trip to the drawing for a measurement.
  s_ = dialog_->values;
  if (command::CommandApp* app = command::TheCommandApp()) {
    std::vector<draw::SettingBinding> bindings = s_.Bindings();
    draw::SaveSettings(*app, "Move", bindings);
  }
  pick_ = dialog_->pick;
  switch (pick_) {
    case MovePick::kX:
    case MovePick::kY:
      draw::RequestMeasure(*this, draw::Measure::kDistance);
      return 1;
    case MovePick::kAngle:
      draw::RequestMeasure(*this, s_.bFDAngle2Point ? draw::Measure::kDirectionAngle
                                                    : draw::Measure::kSweepAngle);
      return 1;
    case MovePick::kNone:
      break;
  }
  AfterSelection();
  return 1;
}

// Anything but result 1 leaves the values alone, and the dialog comes back either way. With the
// edit check on, a measured value also switches its mode on: measuring X ticks the offset and X
// boxes and unticks the rotation.
void CMove::OnInputDone(int result, command::CommandView* view) {
  command::CommandApp* app = command::TheCommandApp();
  if (result == 1 && app) {
    const bool edit_check = draw::EditCheckOn();
    switch (pick_) {
      case MovePick::kX:
      case MovePick::kY: {
        const double d = MeasuredDistance(view ? view->Document() : doc_);
        (pick_ == MovePick::kX ? s_.OffsetX : s_.OffsetY) = d;
        if (edit_check) {
          s_.Offset = 1, s_.Rotation = 0;
          (pick_ == MovePick::kX ? s_.bXCheck : s_.bYCheck) = 1;
        }
        break;
      }
      case MovePick::kAngle: {
        const double angle = MeasuredAngle(s_.bFDAngle2Point != 0, view);
        s_.RotationAngle = angle;
        if (edit_check) s_.Offset = 0, s_.Rotation = 1;
        break;
      }
      case MovePick::kNone:
        break;
    }
  }
  pick_ = MovePick::kNone;
  RequestOptionDialog();
}

int CMove::OnSelectionDone(int result, command::CommandView* view) {
  document::COrvaneDoc* doc = view && view->Document() ? view->Document() : doc_;
  // An empty selection never gets further: result 2 goes back to the dialog, any other result asks
  // for a selection again.
  if (!doc || doc->selected_count() == 0) {
    if (result == 2)
      BackToDialog();
    else
      RequestSelection();
    return 1;
  }
  // The selection may have been made in another window, so the view and drawing used by the later
  // steps follow it.
  if (view) view_ = view;
  doc_ = doc;
  if (s_.Offset) {
    if (MoveByOffset() && running_ && KeepSelOn()) End();
  } else {
    step_ = 0;
    BeginStep();
  }
  return 1;
}

// Step 0 counts as held only with clipping, since the rectangle has then already been cut and
// UndoClip relies on that cut being the last undo step.
int CMove::OnUndo(int) {
  // The figures taken for the destination must not go from under it.
  return RefuseUndoWhileHeld(step_ == 1 || (step_ == 0 && s_.clip()));
}

// ----- Steps

void CMove::BeginStep() {
  draw::StepRow row;
  switch (step_) {
    case 0:
      row.prompt = kPromptBase;
      row.only_this_document = true;
      // Turns added with Ctrl belong to one base point; choosing a new one starts from none.
      preview_turn_ = 0;
      break;
    case 1:
      row.prompt = kPromptTarget;
      row.shape = command::kShapeLine2D;
      row.anchor = base_;
      row.ctrl_accepts_unsnapped = true;
      if (s_.bDrag) {
        // Rebuilt whenever step 1 begins, which is how a Ctrl turn shows up: OnPoint changes
        // preview_turn_ and begins the step again. If the build gives nothing, the step still
        // runs, just without figures on the cursor.
        BuildPreview();
        if (!preview_.empty()) {
          row.preview = preview_.data();
          row.preview_count = preview_.count();
        }
      }
      break;
    case 2:
      row.prompt = kPromptClipFirst;
      // With nothing selected the first corner may be picked in another drawing, which OnPoint
      // then adopts as doc_. The second corner is always tied to that same drawing.
      row.only_this_document = doc_ && doc_->selected_count() > 0;
      break;
    default:
      row.prompt = kPromptClipSecond;
      row.input_kind = 0;
      row.shape = 2;
      row.anchor = clip1_;
      row.only_this_document = true;
      break;
  }
  draw::PostStep(*this, &request_, row, doc_);
  if (step_ >= 2) {
    request_.pen1.style = command::kPenDot;
    if (step_ == 3) request_.pen2.style = command::kPenDot;
  }
}

void CMove::BuildPreview() {
  // Freed first, so that a failed build leaves an empty preview rather than the figures of an
  // earlier base point. While clipping, the held pieces are shown instead of the selection.
  preview_.Free();
  if (!doc_ || !preview_.Build(*doc_, clip_ ? &*clip_ : nullptr, base_, preview_scale_ / source_scale_))
    return;
  if (s_.Rotation) TurnRun(preview_.data(), preview_.count(), base_, s_.RotationAngle);
  if (preview_turn_ != 0) preview_.TurnAndHang(base_, preview_turn_, cursor_point_);
}

void CMove::UpdateRubberBand() {
  if (preview_.empty() || step_ != 1) return;
  dest_ = {request_.world.x, request_.world.y};
  command::CommandApp* app = command::TheCommandApp();
  command::CommandView* active = app ? app->ActiveCommandView() : nullptr;
  double f = 1.0;
  if (active && active->Document()) {
    const double scale = EntryScaleRatio(active->Document());
    // The preview is rescaled by the change since the last call, so preview_scale_ must be updated
    // with it. Going from a drawing at ratio 1 to one at 2 gives f = 2 once; the next call there
    // gives 2 / 2 = 1.
    f = scale / preview_scale_;
    preview_scale_ = scale;
  }
  preview_.Follow(dest_, f);
}

void CMove::OnPoint(command::CommandView* view) {
  const command::InputRequest& r = request_;
  const command::Point2d p{r.world.x, r.world.y};
  const bool ctrl = draw::CtrlHeld(r);
  if (draw::StepsBack(r)) {
    switch (step_) {
      case 0:
        if (s_.clip()) {
          // Going back from the base point while clipping also gives up the cut, and the rectangle
          // is asked for again from its first corner.
          clip_.reset();
          UndoClip();
          if (doc_) doc_->SelectAll(0, 1, 1);
          step_ = 2;
          BeginStep();
        } else if (KeepSelOn()) {
          BackToDialog();
        } else {
          if (doc_) doc_->SelectAll(0, 1, 1);
          RequestSelection();
        }
        return;
      case 1:
        preview_.Free();
        // At the target step Ctrl with button 2 turns the preview the other way instead of
        // stepping back to the base point.
        if (ctrl && r.button == 2) {
          preview_turn_ = CtrlTurn(preview_turn_, true);
          if (view) cursor_point_ = command::DrawingPointAtPixel(*view, r.cursor.x, r.cursor.y);
        } else {
          step_ = 0;
        }
        BeginStep();
        return;
      case 2:
        BackToDialog();
        return;
      default:
        step_ = 2;
        BeginStep();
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
        source_scale_ = preview_scale_ = EntryScaleRatio(doc_);
        step_ = 1;
        BeginStep();
      } else {
        BackToDialog();
      }
      return;
    case 1:
      preview_.Free();
      // A Ctrl click turns the figures and stays on this step; nothing is placed until a click
      // without Ctrl.
      if (ctrl) {
        preview_turn_ = CtrlTurn(preview_turn_, false);
        cursor_point_ = p;
        BeginStep();
        return;
      }
      // A move, turned or not, that would lose a figure (so far off a short
      // line's ends round into one point, or a coordinate passes the
      // largest number) is refused; the step asks again. Into another
      // drawing the figures take its entry scale first, as the move does.
      if (doc_ && !(clip_.has_value() && clipped_index_ >= 0) &&
          !SelectionKeepsItsFigures(*doc_, [&](geometry::PrimitiveRecord* run, int count) {
            // The trial run must apply the same operations in the same order as MoveTo: entry
            // scale, rotation, Ctrl turn, then shift. Otherwise the check would judge a different
            // result from the one the move produces.
            const double ratio =
                EntryScaleRatio(view && view->Document() ? view->Document() : doc_) / source_scale_;
            if (ratio != 1.0) ScaleRecordsForUnits(run, count, base_.x, base_.y, ratio, ratio);
            if (s_.Rotation) TurnRun(run, count, base_, s_.RotationAngle);
            if (preview_turn_ != 0) TurnRun(run, count, base_, preview_turn_);
            geometry::MovePrimitives(run, count, p.x - base_.x, p.y - base_.y, 0);
          })) {
        platform::ErrorBeep();
        BeginStep();
        return;
      }
      dest_ = p;
      MoveTo(view);
      return;
    case 2:
      clip1_ = p;
      if (view && view->Document()) {
        view_ = view;
        doc_ = view->Document();
      }
      step_ = 3;
      BeginStep();
      return;
    default:
      clip2_ = p;
      ClipStep();
      return;
  }
}

// ----- Clipping

void CMove::UndoClip() {
  // A negative clipped_index_ means no cut is pending.
  if (clipped_index_ < 0 || !doc_) {
    clipped_index_ = -1;
    return;
  }
  // The cut and the pieces are one undo step of their own: taking it back
  // leaves the drawing as it was before the rectangle.
  doc_->SelectAll(0, 1, 1);
  DropLastUndoStep(doc_);
  clipped_index_ = -1;
}

void CMove::ClipStep() {
  geometry::RecordBuffer pieces;
  int index = -1;
  // An empty result beeps and then, like a refusal, returns to the first corner; only running out
  // of memory ends the command. Past the switch the pieces are certain to have been taken.
  switch (TakeClipRectangle(view_, doc_, clip1_, clip2_, true, &pieces, &index)) {
    case ClipOutcome::kNoMemory:
      EndWithMessage(kMessageMemory);
      return;
    case ClipOutcome::kEmpty:
      platform::ErrorBeep();
      [[fallthrough]];
    case ClipOutcome::kRefused:
      clip_.reset();
      step_ = 2;
      BeginStep();
      return;
    case ClipOutcome::kTaken:
      break;
  }
  clip_ = std::move(pieces);
  clipped_index_ = index;
  if (s_.Offset) {
    MoveByOffset();
    return;
  }
  step_ = 0;
  BeginStep();
}

// ----- Moving

void CMove::TransformSelection(document::COrvaneDoc* doc, double ratio, int start) {
  // Scaling and turns are all about base_, so the shift has to come last, while the figures still
  // lie around it. With ratio 2, base (10, 0) and target (30, 0), a point at (12, 0) goes to (14,
  // 0) and then to (34, 0).
  if (ratio != 1.0) ScaleSelectionForUnits(*doc, base_.x, base_.y, ratio, ratio);
  if (s_.Rotation) TurnSelection(doc, base_, s_.RotationAngle, start);
  if (preview_turn_ != 0) TurnSelection(doc, base_, preview_turn_, start);
  doc->MoveSelection(dest_.x - base_.x, dest_.y - base_.y, 0, start);
}

void CMove::MoveTo(command::CommandView* view) {
  document::COrvaneDoc* target = view && view->Document() ? view->Document() : doc_;
  target_scale_ = EntryScaleRatio(target);
  const double ratio = target_scale_ / source_scale_;
  const bool clipping = clip_.has_value() && clipped_index_ >= 0;
  if (target == doc_) {
    if (!clipping) {
      doc_->DrawSelection(HighLightOn() ? 1 : 0, 0, 0, document::kR2CopyPen);
      doc_->BeginUndoStep();
      if (doc_->CloneSelectionForEdit() < 0) {
        // The move goes on without undo.
        platform::ShowMessage(kMessageUndo, platform::kMbOk);
        doc_->ClearUndo();
      }
    } else {
      // No undo step is begun here: the one opened by the cut is still the latest, so a single
      // undo takes back both the cut and the move.
      doc_->DrawSelection(HighLightOn() ? 1 : 0, 0, clipped_index_, document::kR2CopyPen);
    }
    TransformSelection(doc_, ratio, 0);
    doc_->SetModifiedFlag(true);
    // Must be cleared before End below, whose UndoClip would otherwise drop the undo step of the
    // move just made.
    clip_.reset();
    clipped_index_ = -1;
    if (KeepSelOn()) {
      doc_->DrawSelection(HighLightOn() ? 1 : 0, 1, 0, document::kR2CopyPen);
      End();
      return;
    }
    DropSelection(doc_);
  } else {
    // What follows in the target works on its selection, so figures picked there earlier are
    // deselected first or they would be scaled and moved too.
    if (target->selected_count() > 0) target->SelectAll(0, 1, 1);
    int copy = -1;
    if (clipping) {
      // The pieces leave the source with the step that cut them.
      doc_->DrawSelection(0, 0, clipped_index_, document::kR2CopyPen);
      doc_->RemoveSelection(clipped_index_);
      doc_->SelectAll(0, 0, 1);
      // clip_ holds its own records, so they can still be appended after the pieces have been
      // removed from the source.
      copy = AppendWithFixups(*doc_, clip_->data(), clip_->count(), *target);
      clip_.reset();
      clipped_index_ = -1;
    } else {
      const int first = GatherSelection(doc_);
      if (first < 0) {
        EndWithMessage(kMessageGather);
        return;
      }
      // The gathered figures run from first to the end of the used records: with first 40 and 45
      // used, five are copied. The source's own are deleted only once the copy has succeeded.
      copy = AppendWithFixups(*doc_, doc_->records() + first, doc_->used_count() - first, *target);
      if (copy >= 0) {
        RedrawSelection(doc_, false);
        doc_->BeginUndoStep();
        doc_->DeleteSelection(1);
        doc_->SelectAll(0, 0, 1);
      }
    }
    if (copy < 0) {
      EndWithMessage(kMessageMemory);
      return;
    }
    target->BeginUndoStep();
    target->MarkSelectionCreated();
    if (ratio != 1.0) ScaleSelectionForUnits(*target, base_.x, base_.y, ratio, ratio);
    const double source_paper = doc_->page_settings().drawing_scale;
    const double target_paper = target->page_settings().drawing_scale;
    // Text sizes follow the ratio of the drawing scales, so going from 50 to 100 gives 2. Scales
    // of zero or below are skipped, which also keeps the division valid.
    if (source_paper != target_paper && source_paper > 0 && target_paper > 0)
      document::RescaleSelectedTexts(*target, target_paper / source_paper);
    // The ratio is passed as 1.0 because the copy was already scaled above; passing it again would
    // turn a factor of 2 into 4.
    TransformSelection(target, 1.0, 0);
    target->DrawSelection(KeepSelOn() && HighLightOn() ? 1 : 0, 1, 0, document::kR2CopyPen);
    if (!KeepSelOn()) target->SelectAll(0, 0, 1);
    doc_->SetModifiedFlag(true);
    target->SetModifiedFlag(true);
  }
  if (!running_) return;
  if (s_.clip()) {
    step_ = 2;
    BeginStep();
  } else {
    step_ = 0;
    RequestSelection();
  }
}

bool CMove::MoveByOffset() {
  if (!doc_) return false;
  const double u = draw::UnitRatio(doc_);
  // An unticked axis contributes 0 whatever its field holds. Typed amounts are converted by the
  // unit ratio: 5 at a ratio of 10 moves by 50.
  double dx = s_.bXCheck ? s_.OffsetX * u : 0, dy = s_.bYCheck ? s_.OffsetY * u : 0;
  if (view_ && view_->DrafterOn()) {
    // Rotating the origin as well and subtracting it leaves only the direction and length of the
    // offset; any shift in the view's transform cancels. If the origin maps to (3, 4) and the
    // offset to (3, 14), the move is (0, 10).
    const command::Point3d o = view_->RotateToWorld({0, 0, 0});
    const command::Point3d w = view_->RotateToWorld({dx, dy, 0});
    dx = w.x - o.x;
    dy = w.y - o.y;
  }
  const bool clipping = clip_.has_value() && clipped_index_ >= 0;
  if (!clipping && !SelectionKeepsItsFiguresMoved(*doc_, dx, dy, 0)) {
    // So far off a figure loses itself (a short line's ends round into one
    // point, a coordinate passes the largest number) and the save would
    // drop it: nothing moves, and the dialog takes another amount for the
    // selection as it is.
    platform::ErrorBeep();
    BackToDialog();
    return false;
  }
  MoveSelectionBy(clipping, dx, dy);
  // Clipping goes on with the next rectangle and an ordinary move with the next selection. With
  // KeepSelOn and no clipping no step is started, and the caller ends the command.
  if (s_.clip()) {
    step_ = 2;
    BeginStep();
  } else if (!KeepSelOn()) {
    step_ = 0;
    RequestSelection();
  }
  return true;
}

void CMove::MoveSelectionBy(bool clipping, double dx, double dy) {
  if (clipping) {
    // The pieces are already the selection, in the clipping's undo step.
    clip_.reset();
    clipped_index_ = -1;
  } else {
    // Redrawn before the records change, while they still give the old position.
    RedrawSelection(doc_, false);
    doc_->BeginUndoStep();
    if (doc_->CloneSelectionForEdit() < 0) {
      platform::ShowMessage(kMessageUndo, platform::kMbOk);
      doc_->ClearUndo();
    }
  }
  // The start index 0 takes in the whole selection, which while clipping consists of the pieces.
  doc_->MoveSelection(dx, dy, 0, 0);
  doc_->SetModifiedFlag(true);
  if (KeepSelOn()) {
    doc_->DrawSelection(HighLightOn() ? 1 : 0, 1, 0, document::kR2CopyPen);
  } else {
    DropSelection(doc_);
  }
}

}  // namespace commands::edit
