/*
 * Holds the shared steps for carrying figures to a new place: turning records, reading measured
 * values from the entered points, clipping figures out of a rectangle and dragging a copy under
 * the cursor. TakeClipRectangle builds on ClipRectangle and, when a cut's pieces find no room or
 * the user refuses the pieces, on DropLastUndoStep to put the drawing back. DraggedFigures keeps
 * its own records and the point they hang at, so Build comes first and Follow moves them by the
 * difference from that point.
 */
#include "commands/edit/drag_kit.h"

#include <cmath>
#include <cstring>

#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_app.h"
#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/copy_fixups.h"
#include "commands/edit/document_clip_view.h"
#include "commands/edit/edit_kit.h"
#include "document/orvane_doc.h"
#include "document/window_copy.h"
#include "geometry/angles.h"
#include "geometry/record_transform.h"

namespace commands::edit {

namespace {
using geometry::kDegToRad;

command::Point3d Entered(int i) {
  command::CommandApp* app = command::TheCommandApp();
  return app ? app->entered_point(i) : command::Point3d{};
}
}  // namespace

void TurnSelection(document::COrvaneDoc* doc, command::Point2d c, double angle, int start) {
  double cos = 1, sin = 0;
  geometry::CosSinOfTurn(angle, &cos, &sin);
  doc->RotateSelection(c.x, c.y, 0, angle, cos, sin, start);
}

void TurnRun(geometry::PrimitiveRecord* run, int count, command::Point2d c, double angle) {
  double cos = 1, sin = 0;
  geometry::CosSinOfTurn(angle, &cos, &sin);
  geometry::RotatePrimitives(run, count, c.x, c.y, 0, angle, cos, sin);
}

// The remainder keeps its sign, so a backward turn stays negative: -450 becomes -90, while a full
// 360 counts as no turn.
double CtrlTurn(double angle, bool back) { return std::fmod(draw::TurnByCtrl(angle, back), 360.0); }

double MeasuredAngle(bool two_points, const command::CommandView* view) {
  const command::Point3d p0 = Entered(0), p1 = Entered(1), p2 = Entered(2);
  if (two_points) {
    double angle = geometry::CalcAngleDeg(p1.x - p0.x, p1.y - p0.y);
    if (view && view->DrafterOn()) angle -= view->DrafterAngle();
    return angle;
  }
  // Point 0 is the centre, points 1 and 2 give the directions. From 10 to 350 degrees the
  // difference of 340 is above 180 and comes back as -20, the short way round.
  double angle = geometry::CalcAngleDeg(p2.x - p0.x, p2.y - p0.y) -
                 geometry::CalcAngleDeg(p1.x - p0.x, p1.y - p0.y);
  geometry::NormalizeAngleDeg(&angle);
  return angle > 180 ? angle - 360 : angle;
}

double MeasuredDistance(const document::COrvaneDoc* doc) {
  const command::Point3d p0 = Entered(0), p1 = Entered(1);
  return std::hypot(p1.x - p0.x, p1.y - p0.y) / draw::UnitRatio(doc);
}

std::optional<geometry::RecordBuffer> ClipRectangle(command::CommandView* view,
                                                    document::COrvaneDoc* doc,
                                                    command::Point2d a, command::Point2d b,
                                                    bool cut) {
  // A rectangle drawn with the drafter on is upright only in the view's frame, so both corners go
  // there before clipping, as the fallback's hit tests turn the records' boxes too.
  if (view && view->DrafterOn()) {
    const command::Point3d va = view->RotateToView({a.x, a.y, 0});
    const command::Point3d vb = view->RotateToView({b.x, b.y, 0});
    a = {va.x, va.y};
    b = {vb.x, vb.y};
  }
  DocumentClipView fallback(doc, view);
  return document::ClipRecordsToRect(ClipServicesOf(view, doc, &fallback), a.x, a.y, b.x, b.y,
                                     doc->selected_count() > 0 ? 1 : 0, cut ? 1 : 0);
}

ClipOutcome TakeClipRectangle(command::CommandView* view, document::COrvaneDoc* doc,
                              command::Point2d a, command::Point2d b, bool cut,
                              geometry::RecordBuffer* pieces, int* index) {
  std::optional<geometry::RecordBuffer> clipped = ClipRectangle(view, doc, a, b, cut);
  if (!clipped) return ClipOutcome::kNoMemory;
  if (clipped->count() == 0) return ClipOutcome::kEmpty;
  // The old selection is dropped only after the clip, because ClipRectangle reads selected_count
  // to decide whether unselected figures are spared.
  doc->SelectAll(0, 1, 1);
  const int at = doc->AddPrimitive(clipped->count(), clipped->data());
  if (at < 0) {
    // A cut has already taken figures from the source, so its step is taken back here; a copy has
    // not opened a step yet.
    if (cut) DropLastUndoStep(doc);
    return ClipOutcome::kNoMemory;
  }
  doc->set_selected_count(doc->SetPrimitiveFlagsFrom(at, geometry::kFlagSelected, 1));
  // A cut opened its step already; a copy's pieces get one of their own.
  if (!cut) doc->BeginUndoStep();
  doc->MarkCreatedFrom(at);
  doc->DrawSelection(HighLightOn() ? 1 : 0, 1, at, document::kR2CopyPen);
  command::CommandApp* app = command::TheCommandApp();
  if (app && TheAppSettings()->SelectKakunin && !command::TheCommandApp()->ConfirmSelection(doc)) {
    doc->SelectAll(0, 1, 1);
    DropLastUndoStep(doc);
    return ClipOutcome::kRefused;
  }
  *pieces = std::move(*clipped);
  *index = at;
  return ClipOutcome::kTaken;
}

// The step is undone first, then the count is lowered with a floor of zero, and discarding the
// redo keeps the given-up step from being brought back.
void DropLastUndoStep(document::COrvaneDoc* doc) {
  if (!doc) return;
  doc->UndoStep();
  doc->set_undo_count(std::max(0, doc->undo_count() - 1));
  doc->DiscardRedo();
  doc->Compact();
}

int GatherSelection(document::COrvaneDoc* doc) {
  int first = 0, count = 0;
  if (doc->MoveSelectionToEnd(&first, &count) != 1) return -1;
  if (HighLightOn()) {
    doc->DrawSelection(1, 0, 0, document::kR2CopyPen);
    doc->DrawSelection(0, 1, 0, document::kR2CopyPen);
  }
  return first;
}

bool DraggedFigures::Build(const document::COrvaneDoc& doc, const geometry::RecordBuffer* clip,
                           command::Point2d base, double ratio) {
  Free();
  int n = 0;
  if (clip) {
    n = clip->count();
    if (!AllocRecordBuffer(&records_, n + kSpareRecords)) return false;
    std::memcpy(records_.data(), clip->data(), static_cast<std::size_t>(n) * sizeof(geometry::PrimitiveRecord));
    records_.data()[n] = geometry::EndMarkerRecord();
  } else {
    const int selected = doc.CountSelectedRecords();
    if (!AllocRecordBuffer(&records_, selected + kSpareRecords)) return false;
    // The limit stays two records below the allocated size, so the copied selection cannot fill
    // the buffer to its end.
    n = doc.CopySelectedRecords(records_.data(), selected + kSpareRecords - 2);
  }
  records_.set_count(n);
  position_ = base;
  if (ratio != 1.0) ScaleRecordsForUnits(records_.data(), n, base.x, base.y, ratio, ratio);
  return true;
}

// The copy must still hang at the base, as Build leaves it. It is turned there first and moved
// afterwards; moved first, it would swing round a point it no longer hangs from.
void DraggedFigures::TurnAndHang(command::Point2d base, double angle, command::Point2d at) {
  if (records_.empty()) return;
  TurnRun(records_.data(), records_.count(), base, angle);
  geometry::MovePrimitives(records_.data(), records_.count(), at.x - base.x, at.y - base.y, 0);
  position_ = at;
}

void DraggedFigures::Follow(command::Point2d cursor, double ratio) {
  if (records_.empty()) return;
  // Just the step since the last position is applied: from (10, 0) to (13, 4) it is (3, 4).
  // Scaling about the cursor leaves the point under it in place, so the cursor is the right new
  // position either way.
  geometry::MovePrimitives(records_.data(), records_.count(), cursor.x - position_.x,
                           cursor.y - position_.y, 0);
  if (ratio != 1.0)
    ScaleRecordsForUnits(records_.data(), records_.count(), cursor.x, cursor.y, ratio, ratio);
  position_ = cursor;
}

void DraggedFigures::Free() { FreeWorkBuffer(&records_); }

}  // namespace commands::edit
