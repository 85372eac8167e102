/*
 * Takes a user's input up to the point where one polyline is held, and guards the held one until
 * the edit is done. Start posts the first step, and TakeCommonInput then sees the answers: it
 * returns false just for a left click at a later step whose figure is still there, which is what a
 * derived command goes on with. The figure is held as an index and a type, not as a pointer, so
 * HeldStillThere can test them against the document's current records. A step_ above 0 means that
 * a figure is held, and End, OnUndo and OnRedo depend on that.
 */
#include "commands/edit/picked_polyline_command.h"

#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/polyline_edit.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"

namespace commands::edit {

namespace {
namespace polyline = geometry::fields::polyline;
}  // namespace

int PickedPolylineCommand::Start(command::CommandView* view, document::COrvaneDoc* document,
                                 int mode) {
  if (!view || !document) {
    platform::ErrorBeep();
    return 0;
  }
  command::CCommand::Start(view, document, mode);
  cycler_.Reset();
  step_ = 0;
  BeginStep();
  return 0;
}

int PickedPolylineCommand::End() {
  // The redraw needs picked_, so it comes before the reset to -1; it is skipped when the index no
  // longer names the picked figure.
  if (step_ > 0 && HeldStillThere()) RedrawPrimitive(held_.document(), picked_, true);
  step_ = 0;
  picked_ = linked_ = -1;
  return command::CCommand::End();
}

int PickedPolylineCommand::OnUndo(int) {
  return RefuseUndoWhileHeld(step_ > 0 && UndoTakesAway(held_.document(), picked_, false));
}

int PickedPolylineCommand::OnRedo(int) {
  return RefuseUndoWhileHeld(step_ > 0 && UndoTakesAway(held_.document(), picked_, true));
}

int PickedPolylineCommand::PickPolyline(command::CommandView* view, command::Point2d p) {
  linked_ = -1;
  document::COrvaneDoc* doc = view->Document();
  if (!doc || doc->used_count() == 0) return 0;
  int member = 0;
  const int index = PickFigureWithCycling(view, p, kPickMask, cycler_, &member);
  if (index < 0) return 0;
  const geometry::PrimitiveRecord* r = doc->RecordAt(index);
  std::vector<int> segments;
  if (!ListSegments(r, doc->used_count() - index, &segments)) return 0;
  // A polyline of kind 0 is taken as it is. Kind 1 needs its control polygon, found through refno,
  // and any other kind is refused. 3D polylines pass without this test.
  if (r->type() == geometry::OBJ_POLYLINE) {
    const int kind = Get(r, polyline::polyid);
    if (kind == 1) {
      linked_ = doc->FindCurvePolyline(Get(r, polyline::refno), 0);
      if (linked_ < 0) return 0;
    } else if (kind != 0) {
      return 0;
    }
  }
  if (!Usable(segments)) return 0;
  picked_ = index;
  return r->type();
}

bool PickedPolylineCommand::HeldStillThere() const {
  const document::COrvaneDoc* doc = held_.document();
  // The range is tested before RecordAt because the document may hold fewer records now than at
  // the pick.
  if (!doc || picked_ < 0 || picked_ >= doc->used_count()) return false;
  const geometry::PrimitiveRecord* r = doc->RecordAt(picked_);
  return r->type() == picked_type_ && geometry::IsLive(*r);
}

void PickedPolylineCommand::ErasePicked() {
  RedrawPrimitive(document(), picked_, false);
  const AppSettings* app_settings = TheAppSettings();
  if (linked_ >= 0 && app_settings && app_settings->bSplineMasterDraw != 0)
    RedrawPrimitive(document(), linked_, false);
}

void PickedPolylineCommand::BackToPick(bool beep) {
  step_ = 0;
  // With the cycle reset the next click searches afresh, unlike stepping back in TakeCommonInput,
  // which keeps it.
  cycler_.Reset();
  if (beep) platform::ErrorBeep();
  BeginStep();
}

bool PickedPolylineCommand::TakeCommonInput(command::CommandView* view,
                                            const command::InputRequest& r) {
  // At the pick any drawing will do, so Rebind is called at the later steps only. Stepping back is
  // tested before the result is used, so it works from another drawing's window too.
  const bool from_held = step_ == 0 || held_.Rebind(*this, view);
  if (draw::StepsBack(r)) {
    if (step_ == 0) {
      End();
      return true;
    }
    if (HeldStillThere()) RedrawPrimitive(held_.document(), picked_, true);
    // The cycle goes on: the next click at the same place takes the next
    // figure there.
    step_ = 0;
    BeginStep();
    return true;
  }
  // A point clicked or typed in another drawing's window is none of the
  // held polyline's.
  if (r.button != 1 || !from_held) {
    BeginStep();
    return true;
  }
  if (step_ == 0) {
    document::COrvaneDoc* doc = view ? view->Document() : nullptr;
    if (!doc) {
      platform::ErrorBeep();
      BeginStep();
      return true;
    }
    // The command is bound to the clicked drawing before Hold and the pick, as the later steps
    // work on that drawing.
    SetView(view);
    SetDocument(doc);
    held_.Hold(*this);
    picked_type_ = PickPolyline(view, {r.world.x, r.world.y});
    if (picked_type_ == 0)
      platform::ErrorBeep();
    else
      step_ = 1;
    BeginStep();
    return true;
  }
  if (!HeldStillThere()) {
    BackToPick(true);
    return true;
  }
  return false;
}

}  // namespace commands::edit
