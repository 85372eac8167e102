/*
 * A step machine drives copying of the selected figures: step 0 asks the base point P, 1 the
 * target Q, 2 a centre and 3 the end of a free axis. CopyStart picks the first step from the mode,
 * or runs at once when typed spacings make points needless. BeginStep posts the request for step_,
 * and OnPoint takes the answer and moves on. Mouse drops go through Drop, while series, arrays and
 * rotations go through RunCopies with a callback that places one copy. Both paths test that the
 * figures survive a far move before the drawing changes. A run function returning false has
 * already ended the command or reopened the dialog, so its caller must not call Finish.
 */
#include "commands/model3d/copy3d_command.h"

#include "command/picked_record.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "command/command_app.h"
#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/copy_fixups.h"
#include "commands/edit/copy_run.h"
#include "commands/edit/edit_kit.h"
#include "commands/model3d/transform3d_records.h"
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

namespace commands::model3d {

namespace {

// A factor of 0 would flatten the figures and an infinite or NaN one would ruin their coordinates,
// so both count as no scaling.
double FactorOr1(double f) { return f == 0 || !std::isfinite(f) ? 1.0 : f; }

// Exact comparison without a tolerance: points a tiny distance apart still count as different and
// give a spacing or an axis.
bool SamePoint(command::Point3d a, command::Point3d b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

command::Point3d Entered(int i) {
  command::CommandApp* app = command::TheCommandApp();
  return app ? app->entered_point(i) : command::Point3d{};
}

// The turn from direction a to direction b, 0 to 180 degrees.
double AngleBetween(double ax, double ay, double bx, double by) {
  // The difference is taken the short way round: from 10 to 350 degrees it is 340, which comes
  // back as 20. The sign is lost, so swapping the two directions gives the same result.
  double angle = geometry::CalcAngleDeg(bx, by) - geometry::CalcAngleDeg(ax, ay);
  geometry::NormalizeAngleDeg(&angle);
  return angle > 180 ? 360 - angle : angle;
}

// Looks from record `first` to the end, so passing the start of the new copies leaves the older
// figures out of the answer.
bool HoldsBlockReference(const document::COrvaneDoc& doc, int first) {
  for (geometry::PrimitiveSpan p : geometry::WalkPrimitives(doc.records(), doc.used_count(), first))
    if (doc.records()[p.index].type() == geometry::OBJ_BLOCK) return true;
  return false;
}

}  // namespace

CCopy3D::CCopy3D() : dialog_(std::make_unique<CCopy3DDlg>()) {}
CCopy3D::~CCopy3D() = default;

// Returns 0 when there is no view or document and 1 otherwise, even if the command ends at once
// because the stored values would copy nothing. With a dialog, the work goes on in
// OptionDialogClosed.
int CCopy3D::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  if (!view || !document) {
    platform::ErrorBeep();
    return 0;
  }
  command::CCommand::Start(view, document, mode);
  running_ = true;
  if (command::CommandApp* app = command::TheCommandApp()) {
    // A key that is not stored keeps the value the command holds.
    std::vector<draw::SettingBinding> bindings = s_.Bindings();
    draw::LoadSettings(*app, "Copy3D", bindings);
    layer_once_ = app->CommandProfile().GetInt("Copy3D", "bLayerOnce", 0);
  }
  // Stored values can be out of range, so they are clamped after loading and before any use.
  s_.Clamp();
  // Without "bLayerOnce" the layer change holds for one run only.
  if (!layer_once_) s_.LayerChange = 0;
  source_ratio_ = target_ratio_ = preview_ratio_ = 1.0;
  step_ = 0;
  view_ = view;
  doc_ = document;
  first_copy_ = true;
  ctrl_angle_ = 0;
  pick_ = Copy3DPick::kNone;
  // The dialog path returns here without a validity check, since the user can still change the
  // values; OptionDialogClosed makes that check.
  if (!no_dialog()) {
    RequestOptionDialog();
    return 1;
  }
  if (!IsCopyValid()) {
    platform::ShowMessage(kMessageZero, platform::kMbOk);
    End();
    return 1;
  }
  CopyStart();
  return 1;
}

// doc_ is the drawing of the last drop, which may differ from the one the command started in, so
// the selection is cleared there.
int CCopy3D::End() {
  preview_.Free();
  if (doc_ && !edit::KeepSelOn()) doc_->SelectAll(0, 0, 1);
  running_ = false;
  step_ = 0;
  return command::CCommand::End();
}

// An empty selection sends the user to select first; OnSelectionDone then comes back here.
void CCopy3D::CopyStart() {
  if (!doc_ || doc_->selected_count() == 0) {
    RequestSelection();
    return;
  }
  switch (s_.nMode) {
    case 1:
      // Without typed spacings the vector from P to Q supplies them, so both points are asked.
      if (!s_.bOffset) {
        step_ = 0;
        BeginStep();
      } else if (s_.bRotate) {
        // The centre of the turns is asked first.
        step_ = 2;
        BeginStep();
      } else if (CopySeries()) {
        // A true result also covers a run that only beeped because there was nothing to do; the
        // command then goes on as after a finished run.
        Finish();
      }
      return;
    case 2:
      if (!s_.bOffset) {
        step_ = 0;
        BeginStep();
      } else if (CopyArray()) {
        Finish();
      }
      return;
    case 3:
      step_ = 2;
      BeginStep();
      return;
    default:
      step_ = 0;
      BeginStep();
      return;
  }
}

// Does nothing once End has run. If the selection is not kept, the run has dropped it, so a new
// one is requested for the next round.
void CCopy3D::Finish() {
  if (!running_) return;
  if (edit::KeepSelOn())
    End();
  else
    RequestSelection();
}

void CCopy3D::BackToDialog() {
  draw::DialogOrEnd(*this);
}

// Returns false so that a run function can end the command and report it in one statement.
bool CCopy3D::FullEnd() {
  platform::ShowMessage(kMessageFull, platform::kMbOk);
  End();
  return false;
}

// ----- The dialog

int CCopy3D::ShowOptionDialog() {
  if (!doc_) return 0;
  CCopy3DDlg& d = *dialog_;
  // A tab dialog without all its pages is never shown.
  if (!d.LoadPages()) {
    platform::ErrorBeep();
    End();
    return 0;
  }
  // The dialog works on a copy of the settings; s_ takes the values over in OptionDialogClosed.
  d.values = s_;
  d.doc = doc_;
  d.pick = Copy3DPick::kNone;
  const document::AttributeEntry* layers = doc_->layer_table();
  // Slot 0 is left alone because layer numbers run from 1 to 255. Without a layer table the names
  // are cleared, so none remain from a previous drawing.
  for (int n = 1; n <= 255; ++n)
    d.layer_names[static_cast<std::size_t>(n)] =
        layers ? platform::Cp932ToUtf8(layers[n].name()) : std::string();
  return draw::ShowCommandDialog(*this, d) ? 1 : 0;
}

int CCopy3D::OptionDialogClosed(int result) {
  step_ = 0;
  const CCopy3DDlg& d = *dialog_;
  // Taken before the result is looked at, so these values are kept even when the dialog is
  // cancelled; the other settings are then left as they were.
  s_.TakeStepsAndMode(d.values);
  if (result != 1) {
    End();
    return 0;
  }
  s_ = d.values;
  s_.Clamp();
  if (command::CommandApp* app = command::TheCommandApp()) {
    std::vector<draw::SettingBinding> bindings = s_.Bindings();
    draw::SaveSettings(*app, "Copy3D", bindings);
  }
  // A pick means the dialog closed to read a value from the drawing. OnInputDone stores that value
  // and opens the dialog again.
  pick_ = d.pick;
  switch (pick_) {
    case Copy3DPick::kOffsetX:
    case Copy3DPick::kOffsetY:
    case Copy3DPick::kOffsetZ:
      draw::RequestMeasure(*this, draw::Measure::kDistance3D);
      return 1;
    case Copy3DPick::kAngle:
      draw::RequestMeasure(*this, draw::Measure::kSweepAngle);
      return 1;
    case Copy3DPick::kLayer:
    case Copy3DPick::kGroup:
      draw::RequestMeasure(*this, draw::Measure::kFigure);
      return 1;
    case Copy3DPick::kNone:
      break;
  }
  // Tested after the picks have returned: a spacing or angle still at 0 must not block the pick
  // that is about to supply it.
  if (!IsCopyValid()) {
    platform::ShowMessage(kMessageZero, platform::kMbOk);
    RequestOptionDialog();
    return 1;
  }
  CopyStart();
  return 1;
}

// Takes the input asked for by a dialog pick. With a result other than 1 no setting changes, and
// the dialog simply opens again.
void CCopy3D::OnInputDone(int result, command::CommandView* view) {
  const bool edit_check = draw::EditCheckOn();
  if (result == 1) {
    switch (pick_) {
      case Copy3DPick::kLayer:
      case Copy3DPick::kGroup: {
        const int picked = command::PickedPrimitiveAtCursor(view);
        if (picked < 0) {
          // The pick flag stays: the point is asked again.
          platform::ErrorBeep();
          draw::RequestMeasure(*this, draw::Measure::kFigure);
          return;
        }
        if (pick_ == Copy3DPick::kLayer) {
          s_.LayerChange = 1;
          // Clamped to the range 1 to 255 that the dialog lists, so a record on layer 0 gives
          // layer 1.
          s_.LayerNo = std::clamp(view->Document()->RecordAt(picked)->layer(), 1, 255);
        } else {
          s_.GroupChange = 1;
          s_.GroupNo = view->Document()->RecordAt(picked)->group();
        }
        break;
      }
      case Copy3DPick::kAngle: {
        // The first point is the vertex, the other two give the directions of the legs.
        const command::Point3d c = Entered(0), a = Entered(1), b = Entered(2);
        const int projection = view ? view->Projection() : 0;
        if (projection >= 6 || !view) {
          // In the plane of the three points: the angle between the two
          // directions in space.
          const double ax = a.x - c.x, ay = a.y - c.y, az = a.z - c.z;
          const double bx = b.x - c.x, by = b.y - c.y, bz = b.z - c.z;
          const double cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
          // The length of the cross product against the dot product gives 0 to 180 degrees and
          // stays accurate near both ends. Legs (1,0,0) and (0,0,1) give a length of 1 and a dot
          // product of 0, so 90 degrees.
          s_.Angle = std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), ax * bx + ay * by + az * bz) *
                     57.29577951308232;
        } else {
          // Measured in the work plane: heights above it are dropped, so the angle is that of the
          // legs as projected onto the plane.
          const command::Point3d wc = view->WorldToWorkPlane(c), wa = view->WorldToWorkPlane(a),
                                 wb = view->WorldToWorkPlane(b);
          s_.Angle = AngleBetween(wa.x - wc.x, wa.y - wc.y, wb.x - wc.x, wb.y - wc.y);
        }
        if (s_.nMode == 0 && edit_check) s_.bRotate = 1;
        break;
      }
      case Copy3DPick::kOffsetX:
      case Copy3DPick::kOffsetY:
      case Copy3DPick::kOffsetZ: {
        double distance = 0;
        document::COrvaneDoc* doc = view && view->Document() ? view->Document() : doc_;
        // When no distance can be taken, the field and its check box keep their values and the
        // dialog opens as before.
        if (!draw::TakeMeasurement(result, draw::Measure::kDistance3D, doc, &distance)) break;
        double* field = pick_ == Copy3DPick::kOffsetX   ? &s_.OffsetX
                        : pick_ == Copy3DPick::kOffsetY ? &s_.OffsetY
                                                        : &s_.OffsetZ;
        int* check = pick_ == Copy3DPick::kOffsetX   ? &s_.bOffsetXCheck
                     : pick_ == Copy3DPick::kOffsetY ? &s_.bOffsetYCheck
                                                     : &s_.bOffsetZCheck;
        *field = distance;
        // Checks both the picked direction and the use of typed spacings, since Spacing ignores
        // the distance unless both are set.
        if (edit_check) *check = s_.bOffset = 1;
        break;
      }
      case Copy3DPick::kNone:
        break;
    }
  }
  // Cleared before the dialog returns, so that a later input is not taken for this pick.
  pick_ = Copy3DPick::kNone;
  RequestOptionDialog();
}

// A new selection starts a new series of drops, so options that apply to the first copy alone take
// effect again.
int CCopy3D::OnSelectionDone(int result, command::CommandView* view) {
  first_copy_ = true;
  document::COrvaneDoc* doc = view ? view->Document() : doc_;
  if (!doc || doc->selected_count() == 0) {
    // Result 2 with nothing selected leads back to the dialog; any other result asks for the
    // selection again.
    if (result == 2)
      BackToDialog();
    else
      RequestSelection();
    return 1;
  }
  view_ = view ? view : view_;
  // The selection may have been made in another drawing; the command and its base class are both
  // bound to that one before the copying starts.
  doc_ = doc;
  SetView(view_);
  SetDocument(doc_);
  CopyStart();
  return 1;
}

int CCopy3D::OnUndo(int) {
  // The selection being dropped must not change under the command.
  return edit::RefuseUndoWhileHeld(step_ == 1);
}

// ----- Steps

void CCopy3D::BeginStep() {
  draw::StepRow row;
  row.input_kind = command::kKindPoint3D;
  row.only_this_document = true;
  switch (step_) {
    // Asking a new base point starts afresh: the first-copy options apply again and the Ctrl turns
    // gathered so far are dropped.
    case 0:
      row.prompt = kPromptBase;
      first_copy_ = true;
      ctrl_angle_ = 0;
      break;
    case 1:
      row.prompt = kPromptTarget;
      row.shape = command::kShapeLine3D;
      row.anchor3d = p_;
      if (s_.nMode == 0) {
        // Every open drawing may take the copies.
        row.only_this_document = false;
        row.ctrl_accepts_unsnapped = true;
        if (s_.bDrag) {
          // Built anew each time the target is asked, since the last drop or Ctrl turn changed
          // what is to be shown. The row holds a pointer into preview_, whose records
          // UpdateRubberBand moves in place, so they must live as long as the request.
          BuildPreview();
          if (!preview_.empty()) {
            row.preview = preview_.data();
            row.preview_count = preview_.count();
          }
        }
      }
      break;
    case 2:
      row.prompt = kPromptCentre;
      break;
    case 3:
      row.prompt = kPromptAxisEnd;
      row.shape = command::kShapeLine3D;
      row.anchor3d = p_;
      break;
    default:
      return;
  }
  draw::PostStep(*this, &request_, row, doc_);
}

bool CCopy3D::Turns(double angle, std::vector<ElementaryTurn>* turns) const {
  // The mouse and series pages offer the work plane at most: a free axis
  // left from the rotation page turns as the work plane's.
  int axis = s_.nAxis;
  // Axis 4 runs from P to Q. In the other modes Q is a target or is not set, so that direction
  // would mean nothing there.
  if (axis == 4 && s_.nMode != 3) axis = 3;
  command::Point3d normal{0, 0, 1};
  if (axis == 3 && view_) {
    // The plane's normal is the difference of two mapped points; subtracting the mapped origin
    // removes the plane's position and leaves the direction.
    const command::Point3d o = view_->WorkPlaneToWorld({0, 0, 0});
    const command::Point3d z = view_->WorkPlaneToWorld({0, 0, 1});
    normal = {z.x - o.x, z.y - o.y, z.z - o.z};
  }
  const command::Point3d direction{q_.x - p_.x, q_.y - p_.y, q_.z - p_.z};
  if (AxisTurns(axis, normal, direction, angle, turns)) return true;
  platform::ErrorBeep();
  return false;
}

// Two scalings about P: first from the source drawing's entry scale to `ratio`, then the
// enlargement of the options. As a drop copies the drop before it, a continued enlargement by 2
// gives sizes 2, 4, 8. Drop tests the figures with this function and then scales the real copy, so
// the two must agree.
void CCopy3D::ScaleRun(geometry::PrimitiveRecord* run, int n, double ratio) const {
  if (source_ratio_ != ratio) {
    const double r = ratio / source_ratio_;
    geometry::ScalePrimitives(run, n, p_.x, p_.y, p_.z, r, r, r, 1);
  }
  if (s_.bMagnify && (first_copy_ || s_.bMagnifyCont)) {
    geometry::ScalePrimitives(run, n, p_.x, p_.y, p_.z, FactorOr1(s_.bMagXCheck ? s_.MagnifyX : 1),
                              FactorOr1(s_.bMagYCheck ? s_.MagnifyY : 1),
                              FactorOr1(s_.bMagZCheck ? s_.MagnifyZ : 1), 0);
  }
}

void CCopy3D::BuildPreview() {
  preview_.Free();
  if (!doc_) return;
  // No memory for the preview: the step goes on with its prompt only.
  if (!preview_.Build(*doc_, nullptr, {p_.x, p_.y}, 1.0)) return;
  // Records where the base point of the preview now lies; UpdateRubberBand moves by the difference
  // from it.
  preview_at_ = p_;
  geometry::PrimitiveRecord* run = preview_.data();
  const int n = preview_.count();
  // Scale, option turn, then Ctrl turn: the same order as in Drop, so the preview shows what will
  // be dropped.
  ScaleRun(run, n, preview_ratio_);
  std::vector<ElementaryTurn> turns;
  if (s_.bRotate && (first_copy_ || s_.bRotateCont) && Turns(s_.Angle, &turns))
    TurnRecords(run, n, p_, turns);
  // After a Ctrl turn the preview is also brought to the cursor, where it would otherwise jump
  // back to P until the next mouse move. ctrl_at_ has no height, so P's height is kept.
  if (ctrl_angle_ != 0 && Turns(ctrl_angle_, &turns)) {
    TurnRecords(run, n, p_, turns);
    geometry::MovePrimitives(run, n, ctrl_at_.x - p_.x, ctrl_at_.y - p_.y, 0);
    preview_at_ = {ctrl_at_.x, ctrl_at_.y, p_.z};
  }
}

void CCopy3D::UpdateRubberBand() {
  if (preview_.empty() || step_ != 1) return;
  q_ = request_.world;
  geometry::PrimitiveRecord* run = preview_.data();
  const int n = preview_.count();
  // Moves by the step since the last call, not from P: with the preview at x = 10 and the cursor
  // at x = 12, it moves by 2.
  geometry::MovePrimitives(run, n, q_.x - preview_at_.x, q_.y - preview_at_.y, q_.z - preview_at_.z);
  // Over a drawing of another entry scale the preview takes its size.
  command::CommandApp* app = command::TheCommandApp();
  command::CommandView* active = app ? app->ActiveCommandView() : nullptr;
  if (active && active->Document()) {
    const double ratio = edit::EntryScaleRatio(active->Document());
    if (ratio != preview_ratio_) {
      // The preview already has the size for preview_ratio_, so just the change is applied: going
      // from ratio 1 to 2 scales by 2, and going back scales by 0.5. Scaling about Q after the
      // move keeps the base point under the cursor.
      const double r = ratio / preview_ratio_;
      geometry::ScalePrimitives(run, n, q_.x, q_.y, q_.z, r, r, r, 1);
      preview_ratio_ = ratio;
    }
  }
  preview_at_ = q_;
}

void CCopy3D::OnPoint(command::CommandView* view) {
  const command::InputRequest& r = request_;
  const bool ctrl = draw::CtrlHeld(r);
  // Steps back are handled before the button test below, which would otherwise just ask the same
  // step again.
  if (draw::StepsBack(r)) {
    switch (step_) {
      case 1:
        preview_.Free();
        // In the mouse mode, Ctrl with button 2 turns the preview and stays on the target step. It
        // is the counterpart of the Ctrl click further down, with the other flag for CtrlTurn.
        if (s_.nMode == 0 && ctrl && r.button == 2) {
          ctrl_angle_ = edit::CtrlTurn(ctrl_angle_, true);
          if (view) ctrl_at_ = command::DrawingPointAtPixel(*view, r.cursor.x, r.cursor.y);
        } else {
          step_ = 0;
        }
        BeginStep();
        return;
      case 3:
        step_ = 2;
        BeginStep();
        return;
      // Steps 0 and 2 have no earlier point to return to, so they lead to the dialog when the
      // selection is kept, and otherwise to a new selection.
      default:
        if (edit::KeepSelOn()) {
          BackToDialog();
        } else {
          if (doc_) doc_->SelectAll(0, edit::HighLightOn() ? 1 : 0, 1);
          RequestSelection();
        }
        return;
    }
  }
  if (r.button != 1) {
    BeginStep();
    return;
  }
  // The selection can be gone by the time a point arrives; without it there is nothing to copy.
  if (!doc_ || doc_->selected_count() == 0) {
    step_ = 0;
    BackToDialog();
    return;
  }
  switch (step_) {
    case 0: {
      p_ = r.world;
      // The figures are the selection's drawing's, at its scale, wherever
      // the base point came from (a point typed in another drawing's window).
      source_ratio_ = preview_ratio_ = edit::EntryScaleRatio(doc_);
      rotation_angle_ = 0;
      step_ = 1;
      BeginStep();
      return;
    }
    case 1:
      preview_.Free();
      // A Ctrl click adds a turn instead of dropping; the turns add up in ctrl_angle_ until the
      // drop uses them.
      if (s_.nMode == 0 && ctrl) {
        ctrl_angle_ = edit::CtrlTurn(ctrl_angle_, false);
        ctrl_at_ = {r.world.x, r.world.y};
        BeginStep();
        return;
      }
      q_ = r.world;
      // Kept with Q because the offset is worked out differently for a typed point than for a
      // clicked one.
      key_ = r.key;
      if (s_.nMode == 1 || s_.nMode == 2) {
        if (SamePoint(p_, q_)) {
          platform::ShowMessage(kMessagePickedZero, platform::kMbOk);
          BeginStep();
          return;
        }
        if (s_.nMode == 1 ? CopySeries() : CopyArray()) Finish();
        return;
      }
      Drop(view);
      return;
    // The centre is stored in P, the point that all turns go through. A series comes here when its
    // spacings were typed, so it can run without a further point.
    case 2:
      p_ = r.world;
      if (s_.nMode == 1) {
        if (CopySeries()) Finish();
        return;
      }
      // A free axis needs a second point for its direction; the other axes are settled by the
      // centre alone.
      if (s_.nAxis == 4) {
        step_ = 3;
        BeginStep();
        return;
      }
      step_ = 0;
      if (CopyRotation()) Finish();
      return;
    case 3:
      q_ = r.world;
      // A second axis point on the centre gives the axis no direction.
      if (SamePoint(p_, q_)) {
        platform::ErrorBeep();
        BeginStep();
        return;
      }
      step_ = 0;
      if (CopyRotation()) Finish();
      return;
    default:
      return;
  }
}

// ----- Offsets and checks

void CCopy3D::CalcCopyOffset(command::CommandView* view, int key) {
  d_ = ViewPlaneOffset(view, p_, q_, key != 0);
}

// Spacings taken from points are not known yet and count as valid here; Spacing tests them later.
// An amount whose check box is off counts as 0.
bool CCopy3D::IsCopyValid() const {
  if ((s_.nMode == 1 || s_.nMode == 2) && s_.bOffset) {
    const double x = s_.bOffsetXCheck ? s_.OffsetX : 0, y = s_.bOffsetYCheck ? s_.OffsetY : 0,
                 z = s_.bOffsetZCheck ? s_.OffsetZ : 0;
    return x != 0 || y != 0 || z != 0;
  }
  if (s_.nMode == 3) return s_.Angle != 0;
  return true;
}

bool CCopy3D::Spacing(command::Point3d* d) const {
  if (s_.bOffset) {
    // Typed amounts are converted to drawing units: 50 with a ratio of 2 gives 100. The points in
    // the other branch are in drawing units already.
    const double f = draw::UnitRatio(doc_);
    *d = {s_.bOffsetXCheck ? s_.OffsetX * f : 0, s_.bOffsetYCheck ? s_.OffsetY * f : 0,
          s_.bOffsetZCheck ? s_.OffsetZ * f : 0};
  } else {
    *d = ViewPlaneOffset(view_, p_, q_, key_ != 0);
  }
  return d->x != 0 || d->y != 0 || d->z != 0;
}

// ----- Groups and layers of a copy

void CCopy3D::ChangeGroup(document::COrvaneDoc& doc, int copy, bool first, std::uint8_t* used) {
  // Without GroupContinue the change is made for the first drop alone; later drops copy that one
  // and carry its group along.
  if (!(s_.GroupChange && (s_.GroupContinue || first))) return;
  if (s_.GroupEach) {
    edit::RenumberGroupsAfterCopy(doc, used, copy);
    // The new records are selected from `copy` on after the renumbering, and the number found is
    // stored as the selection count.
    doc.set_selected_count(doc.SetPrimitiveFlagsFrom(copy, geometry::kFlagSelected, 1));
    doc.GetUsedGroups(used, 1);
    return;
  }
  if (s_.GroupContinue) {
    // The number found is kept in the settings, so the next drop searches from there. With no free
    // group the old number is used again.
    const int free = doc.GetFreeGroup(s_.GroupNo);
    if (free > 0) s_.GroupNo = free;
  }
  edit::SetSelectionAttribute(&doc, geometry::kAttrGroup, s_.GroupNo);
}

// ----- Runs

void CCopy3D::ChangeGroupsOfRun(geometry::PrimitiveRecord* run, int n, RunGroups& groups) {
  if (!(s_.GroupChange && (s_.GroupContinue || first_copy_))) return;
  // Lowered after the first copy of the run. Without GroupContinue the later copies skip the
  // change, but as each is made from the one before, they still have the new group.
  first_copy_ = false;
  if (s_.GroupEach) {
    edit::RenumberGroupsInRun(run, n, groups.taken.data());
    return;
  }
  if (s_.GroupContinue) {
    // The first group from GroupNo on (0 counts as 1) that neither the
    // drawing nor an earlier copy of the run uses.
    for (int g = std::max(s_.GroupNo, 1); g < edit::kGroupCount; ++g) {
      // With GroupNo 5 and groups 5 and 6 in use, this copy gets 7. The next copy starts at 7,
      // finds it marked by the line below the search, and goes on to 8 or higher.
      if (!groups.in_use[static_cast<std::size_t>(g)]) {
        s_.GroupNo = g;
        break;
      }
    }
  }
  // GroupNo may lie outside the map, so it is checked before it is used as an index.
  if (s_.GroupNo >= 0 && s_.GroupNo < edit::kGroupCount)
    groups.in_use[static_cast<std::size_t>(s_.GroupNo)] = 1;
  // Only the slot for the group is switched on, so layer and other attributes of the copy stay as
  // they are.
  int on[geometry::kAttrCount] = {};
  int values[geometry::kAttrCount] = {};
  on[geometry::kAttrGroup] = 1;
  values[geometry::kAttrGroup] = s_.GroupNo;
  for (geometry::PrimitiveSpan p : geometry::WalkPrimitives(run, n))
    if (geometry::TakesAttributes(run[p.index].type()))
      geometry::SetRecordAttributes(run + p.index, n - p.index, on, values);
}

// Shared by series, array and rotation. `place` receives a run that is already a copy of the
// previous one, so it applies one step and not the whole way from the original.
template <typename Place>
bool CCopy3D::RunCopies(int count, bool turned, Place place) {
  if (!doc_) return true;
  document::COrvaneDoc& doc = *doc_;
  RunGroups groups;
  // The document gives one bit per group; it is spread to one byte per group for easy lookup.
  // Group 13 is bit 5 of byte 1.
  if (s_.GroupChange) {
    std::vector<std::uint8_t> map(edit::kGroupMapBytes);
    doc.GetUsedGroups(map.data(), 1);
    groups.taken.assign(edit::kGroupCount, 0);
    for (int g = 0; g < edit::kGroupCount; ++g)
      if (map[static_cast<std::size_t>(g / 8)] & (1 << (g % 8))) groups.taken[static_cast<std::size_t>(g)] = 1;
    groups.in_use = groups.taken;
  }
  if (edit::HighLightOn()) {
    doc.DrawSelection(1, 0, 0, document::kR2CopyPen);
    doc.DrawSelection(0, 1, 0, document::kR2CopyPen);
  }
  doc.BeginUndoStep();
  int from = 0, records = 0;
  // Gathers the selected records into one block at the end, starting at `from`, which is the
  // source of the first copy.
  if (doc.MoveSelectionToEnd(&from, &records) != 1) return FullEnd();
  if (count > 0) {
    // All copies are made in one block that joins the drawing at once, so
    // that the numbers of the copies are renewed once for the whole run.
    int first = 0;
    const int appended = edit::AppendCopyRun(
        doc, from, count,
        [&](geometry::PrimitiveRecord* run, int n, int k) {
          place(run, n, k);
          ChangeGroupsOfRun(run, n, groups);
        },
        &first);
    // Comes before the test for a full drawing, so copies that did fit get their block packages
    // rebuilt even when the run is cut short.
    if (appended > 0 && turned && HoldsBlockReference(doc, first)) {
      // The packages of turned block references are built again.
      doc.RegenerateBlockReferences(first);
      doc.CountSelected();
    }
    // Fewer copies than asked means the drawing is full. Those already appended are not removed
    // here.
    if (appended < count) return FullEnd();
  }
  if (edit::KeepSelOn()) {
    if (edit::HighLightOn()) doc.DrawSelection(1, 1, 0, document::kR2CopyPen);
  } else {
    doc.SelectAll(0, 0, 1);
  }
  doc.SetModifiedFlag(true);
  return true;
}

bool CCopy3D::CopySeries() {
  command::Point3d d;
  // No spacing would lay every copy on top of the original. True is returned because the command
  // has not ended.
  if (!Spacing(&d)) {
    platform::ErrorBeep();
    return true;
  }
  // With the drafter on, the spacing follows its turned axes. The mapped origin is subtracted to
  // leave a pure direction; the height is not turned.
  if (view_ && view_->DrafterOn()) {
    const command::Point3d o = view_->RotateToWorld({0, 0, 0});
    const command::Point3d w = view_->RotateToWorld({d.x, d.y, 0});
    d.x = w.x - o.x;
    d.y = w.y - o.y;
  }
  // The last copy lies farthest off: when a figure would lose itself there
  // (a short line's ends round into one point, a coordinate passes the
  // largest number) the save would drop it: nothing is copied and the
  // dialog takes other amounts for the selection as it is.
  const double copies = std::max(s_.Number, 0);
  // For 5 copies at a spacing of 100 the move tested is 500.
  if (!FarthestCopiesKeepTheirFigures({{copies * d.x, copies * d.y, copies * d.z}})) return false;
  std::vector<ElementaryTurn> turns;
  // If the axis has no direction, the series is still made, without turns.
  const bool rotate = s_.bRotate && Turns(s_.Angle, &turns);
  return RunCopies(std::max(s_.Number, 0), rotate,
                   [&](geometry::PrimitiveRecord* run, int n, int k) {
                     // The turn comes before the move and goes about the fixed point P, so a
                     // continued turn bends the path. With 90 degrees from x towards y, P at the
                     // origin and a spacing of (10,0), a figure at P is copied to (10,0), (10,10)
                     // and (0,10). Without bRotateCont the first copy is turned and the others
                     // inherit it.
                     if (rotate && (s_.bRotateCont || k == 0)) TurnRecords(run, n, p_, turns);
                     geometry::MovePrimitives(run, n, d.x, d.y, d.z);
                   });
}

bool CCopy3D::CopyArray() {
  command::Point3d d;
  if (!Spacing(&d)) {
    platform::ErrorBeep();
    return true;
  }
  auto to_world = [&](double x, double y) {
    if (!view_ || !view_->DrafterOn()) return command::Point2d{x, y};
    const command::Point3d o = view_->RotateToWorld({0, 0, 0});
    const command::Point3d w = view_->RotateToWorld({x, y, 0});
    return command::Point2d{w.x - o.x, w.y - o.y};
  };
  // Columns and rows are turned separately, as a sum of both could not be split again for the
  // single steps of the grid.
  const command::Point2d ux = to_world(d.x, 0), uy = to_world(0, d.y);
  // A negative count makes no copies along its direction.
  const int nx = s_.bNumXCheck ? std::max(s_.NumberX, 0) : 0;
  const int ny = s_.bNumYCheck ? std::max(s_.NumberY, 0) : 0;
  const int nz = s_.bNumZCheck ? std::max(s_.NumberZ, 0) : 0;
  // A direction without spacing gets no copies, which would fall on top of each other. The counts
  // are copies beside the original: 2 along x makes three columns.
  const int along = d.x != 0 ? nx : 0;
  const int rows = d.y != 0 ? ny : 0;
  const edit::CopyGrid grid{along, rows, d.z != 0 ? nz : 0};
  // The corners of the grid lie farthest off (see CopySeries).
  std::vector<command::Point3d> corners;
  // Goes through the eight corners and leaves out the original's own place. Where a count is 0
  // some corners coincide, which costs a repeated test and nothing else.
  for (const double x : {0.0, double(along)})
    for (const double y : {0.0, double(rows)})
      for (const double z : {0.0, double(grid.layers)})
        if (x != 0 || y != 0 || z != 0)
          corners.push_back({x * ux.x + y * uy.x, x * ux.y + y * uy.y, z * d.z});
  if (!FarthestCopiesKeepTheirFigures(corners)) return false;
  // More copies than a drawing can number are more than it holds.
  const long long copies = grid.Count();
  // Tested before the cast below, which would spoil a count larger than an int.
  if (copies > std::numeric_limits<int>::max()) return FullEnd();
  // The move of each copy from the one before, in the order x, y, z.
  const command::Point3d next_row{uy.x - along * ux.x, uy.y - along * ux.y, 0};
  const command::Point3d next_layer{-along * ux.x - rows * uy.x, -along * ux.y - rows * uy.y, d.z};
  // Array copies are moved but not turned, so their block packages need no rebuilding.
  return RunCopies(static_cast<int>(copies), false,
                   [&](geometry::PrimitiveRecord* run, int n, int k) {
                     const edit::CopyGrid::Step step = grid.StepOf(k);
                     const command::Point3d m = step == edit::CopyGrid::kAlongX  ? command::Point3d{ux.x, ux.y, 0}
                                                : step == edit::CopyGrid::kNextRow ? next_row
                                                                                   : next_layer;
                     geometry::MovePrimitives(run, n, m.x, m.y, m.z);
                   });
}

// Needs doc_ to be set. It stops at the first move that fails, and its callers ask before
// RunCopies opens an undo step, so a refusal leaves the drawing as it was.
bool CCopy3D::FarthestCopiesKeepTheirFigures(const std::vector<command::Point3d>& moves) {
  for (const command::Point3d& m : moves) {
    if (!edit::SelectionKeepsItsFiguresMoved(*doc_, m.x, m.y, m.z)) {
      platform::ErrorBeep();
      BackToDialog();
      return false;
    }
  }
  return true;
}

bool CCopy3D::CopyRotation() {
  rotation_angle_ = s_.Angle;
  if (s_.Angle == 0) {
    platform::ErrorBeep();
    return true;
  }
  std::vector<ElementaryTurn> turns;
  // Turns has already beeped; true tells the caller that the command is still running.
  if (!Turns(s_.Angle, &turns)) return true;
  // Each copy is turned by the full angle from the one before: 3 copies at 30 degrees stand at 30,
  // 60 and 90.
  return RunCopies(std::max(s_.Number, 0), true,
                   [&](geometry::PrimitiveRecord* run, int n, int) { TurnRecords(run, n, p_, turns); });
}

// ----- The drop

void CCopy3D::Drop(command::CommandView* view) {
  document::COrvaneDoc* target = view && view->Document() ? view->Document() : doc_;
  CalcCopyOffset(view, key_);
  target_ratio_ = edit::EntryScaleRatio(target);
  // Turns act on the view of the target: the work-plane axis is that view's.
  command::CommandView* bound = view_;
  // Set for the two calls of Turns and put back afterwards, since a refused drop goes on with the
  // old view.
  if (view) view_ = view;
  std::vector<ElementaryTurn> option_turns, ctrl_turns;
  const bool option_turn =
      s_.bRotate && (first_copy_ || s_.bRotateCont) && Turns(s_.Angle, &option_turns);
  const bool ctrl_turn = ctrl_angle_ != 0 && Turns(ctrl_angle_, &ctrl_turns);
  view_ = bound;
  // A copy so far off that a figure loses itself (a short line's ends round
  // into one point, a coordinate passes the largest number), in this
  // drawing or in the one it goes into, would be dropped by the save:
  // nothing is copied and the destination is asked again.
  if (!edit::SelectionKeepsItsFigures(*doc_, [&](geometry::PrimitiveRecord* run, int n) {
        ScaleRun(run, n, target_ratio_);
        if (option_turn) TurnRecords(run, n, p_, option_turns);
        if (ctrl_turn) TurnRecords(run, n, p_, ctrl_turns);
        geometry::MovePrimitives(run, n, d_.x, d_.y, d_.z);
      })) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  // The groups in use are read before the copy is added, or the copy's own groups would count as
  // taken.
  std::vector<std::uint8_t> used(edit::kGroupMapBytes);
  if (s_.GroupChange && s_.GroupEach && (s_.GroupContinue || first_copy_))
    target->GetUsedGroups(used.data(), 1);
  int from = 0, records = 0;
  if (doc_->MoveSelectionToEnd(&from, &records) != 1) {
    FullEnd();
    return;
  }
  if (edit::HighLightOn()) {
    doc_->DrawSelection(1, 0, 0, document::kR2CopyPen);
    doc_->DrawSelection(0, 1, 0, document::kR2CopyPen);
  }
  int copy = -1;
  if (target == doc_) {
    copy = doc_->DuplicateFrom(from);
    if (copy < 0) {
      FullEnd();
      return;
    }
    edit::CloneOleItems(*doc_, *doc_, copy);
  } else {
    // The target's own selection is dropped first, because the steps below act on its selection
    // and must reach the copy alone.
    if (target->selected_count() > 0) target->SelectAll(0, 1, 1);
    // Embedded items, block definitions, curve pairs, dimension links, text
    // styles, dimension and leader packages follow the copy.
    copy = edit::AppendWithFixups(*doc_, doc_->records() + from, doc_->used_count() - from, *target);
    if (copy < 0) {
      FullEnd();
      return;
    }
    // The selection moves over with the copy: cleared in the source drawing, counted anew in the
    // target.
    doc_->SelectAll(0, 0, 1);
    target->CountSelected();
  }
  document::COrvaneDoc& k = *target;
  k.BeginUndoStep();
  // The copy was appended before this undo step began, so its records are marked as created from
  // `copy` on.
  k.MarkCreatedFrom(copy);
  if (source_ratio_ != target_ratio_) {
    const double r = target_ratio_ / source_ratio_;
    ScaleSelection(k, p_, r);
  }
  if (s_.bMagnify && (first_copy_ || s_.bMagnifyCont)) {
    k.ScaleSelection(p_.x, p_.y, p_.z, FactorOr1(s_.bMagXCheck ? s_.MagnifyX : 1),
                     FactorOr1(s_.bMagYCheck ? s_.MagnifyY : 1),
                     FactorOr1(s_.bMagZCheck ? s_.MagnifyZ : 1), 0, copy);
  }
  // Scaling and turning go about P, where the copy still lies; the move to the target has to come
  // after them.
  if (option_turn) TurnSelection(k, p_, option_turns, copy);
  if (ctrl_turn) TurnSelection(k, p_, ctrl_turns, copy);
  const bool turned = option_turn || ctrl_turn;
  ChangeGroup(k, copy, first_copy_, used.data());
  if (s_.LayerChange && (s_.LayerContinue || first_copy_)) {
    if (s_.LayerContinue) {
      // The layer found becomes the start of the search for the next drop; if none is free, the
      // number is kept.
      const int free = k.GetFreeLayer(s_.LayerNo);
      if (free > 0) s_.LayerNo = free;
    }
    edit::SetSelectionAttribute(&k, geometry::kAttrLayer, s_.LayerNo);
  }
  k.MoveSelection(d_.x, d_.y, d_.z, copy);
  if (turned && HoldsBlockReference(k, copy)) {
    int moved = 0, n = 0;
    // The copy is gathered at the end so that `moved` is where the rebuilding starts, and it is
    // gathered once more afterwards.
    if (k.MoveSelectionToEnd(&moved, &n) == 1 && n > 0) {
      k.RegenerateBlockReferences(moved);
      k.MoveSelectionToEnd(&moved, &n);
    }
  }
  k.DrawSelection(edit::HighLightOn() ? 1 : 0, 1, 0, document::kR2CopyPen);
  k.SetModifiedFlag(true);
  // The source drawing was touched too: its records were reordered and its selection cleared.
  if (target != doc_) doc_->SetModifiedFlag(true);
  // From here the copy is the source of the next drop: its drawing, its place and its entry scale
  // become the starting values. After a drop from x = 0 to 10, a next target at 15 moves the new
  // copy by 5.
  doc_ = target;
  if (view) view_ = view;
  SetView(view_);
  SetDocument(doc_);
  p_ = q_;
  source_ratio_ = target_ratio_;
  // The turn is already part of the copy; kept, it would be applied again at the next drop.
  ctrl_angle_ = 0;
  first_copy_ = false;
  step_ = 1;
  BeginStep();
}

}  // namespace commands::model3d
