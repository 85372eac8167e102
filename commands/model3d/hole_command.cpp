/*
 * Collects a direction and then outlines, and drills the selected figures with each outline. step_
 * runs from 0 (base point) through 1 (target point) to 2 (outline), and BeginStep posts the
 * request that fits it. OnPoint takes the answers and stays at step 2 after a drilling, so more
 * outlines can follow along the same direction. held_ ties the steps to the drawing whose
 * selection was taken, and PickAndDrill hands the geometry to HoleDriller.
 */
#include "commands/model3d/hole_command.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "command/command_picks.h"
#include "command/command_view.h"
#include "command/drawing_pixel.h"
#include "commands/draw/draw_kit.h"
#include "commands/edit/edit_kit.h"
#include "commands/model3d/hole_drill.h"
#include "commands/model3d/selection_replace.h"
#include "commands/model3d/solid_kit.h"
#include "document/orvane_doc.h"
#include "geometry/polygon_normals.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"

namespace commands::model3d {

namespace {

using geometry::PrimitiveRecord;
namespace f = geometry::fields;

std::vector<draw::SettingBinding> Bindings(int* remain) { return {{"bRemain", remain, 0}}; }

}  // namespace

int CHole::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  const std::vector<draw::SettingBinding> table = Bindings(&remain_);
  if (!draw::StartWithSettings(*this, view, document, mode, kSection, table)) return 0;
  step_ = 0;
  if (document->selected_count() > 0) {
    held_.Hold(*this);
    BeginStep();
  } else {
    RequestSelection();
  }
  return 0;
}

int CHole::End() {
  step_ = 0;
  held_.Release();
  if (!edit::KeepSelOn() && document()) document()->SelectAll(0, 0, 1);
  return command::CCommand::End();
}

int CHole::OnSelectionDone(int result, command::CommandView* view) {
  step_ = 0;
  document::COrvaneDoc* doc = view ? view->Document() : nullptr;
  // The answering view's drawing becomes the command's own before Hold, so that the held drawing
  // is the one with this selection.
  if (doc) {
    SetView(view);
    SetDocument(doc);
  }
  // Tested before the result, so a selection that is not empty starts the steps even with result
  // 2; only an empty one ends the command.
  if (doc && doc->selected_count() > 0) {
    held_.Hold(*this);
    BeginStep();
  } else if (result == 2) {
    End();
  } else {
    RequestSelection();
  }
  return 1;
}

void CHole::BeginStep() {
  draw::StepRow row;
  row.input_kind = command::kKindPoint3D;
  if (step_ == 0) {
    row.prompt = kPromptBase;
  } else if (step_ == 1) {
    row.prompt = kPromptTarget;
    row.shape = command::kShapeLine3D;
    row.anchor3d = base_;
  } else {
    row.prompt = kPromptOutline;
    row.input_kind = command::kKindSelect;
    row.snap = 0;
  }
  draw::PostStep(*this, &request_, row, document());
}

void CHole::LeaveOrNextSelection() {
  if (edit::KeepSelOn()) {
    End();
    return;
  }
  if (document()) document()->SelectAll(0, edit::HighLightOn() ? 1 : 0, 1);
  RequestSelection();
}

void CHole::OnPoint(command::CommandView* view) {
  // The direction and the outlines drill the selection of the drawing it
  // was made in: a point typed or clicked in another drawing's window is
  // asked for again there.
  const bool from_held = held_.Rebind(*this, view);
  // Stepping back from the target asks for the base again. From the base or the outline step it
  // leaves this selection altogether.
  if (StepBackAnswer(request_)) {
    if (step_ == 1) {
      step_ = 0;
      BeginStep();
    } else {
      LeaveOrNextSelection();
    }
    return;
  }
  if (request_.button != 1 || !from_held) {
    BeginStep();
    return;
  }
  const command::Point3d p = request_.world;
  if (step_ == 0) {
    base_ = p;
    step_ = 1;
  } else if (step_ == 1) {
    target_ = p;
    const double dx = p.x - base_.x, dy = p.y - base_.y, dz = p.z - base_.z;
    // The two points must differ, or the division by the length below has no meaning. step_ stays
    // 1, so only the target is asked for again.
    if (dx == 0 && dy == 0 && dz == 0) {
      draw::RefuseWithMessage(kMessageSamePoint);
    } else {
      const double l = std::sqrt(dx * dx + dy * dy + dz * dz);
      // Kept at unit length: base (0,0,0) and target (0,3,4) give a length of 5 and the direction
      // (0, 0.6, 0.8).
      d_ = {dx / l, dy / l, dz / l};
      step_ = 2;
    }
  } else if (!PickAndDrill(view)) {
    EndForMemory(*this);
    return;
  }
  BeginStep();
}

// A bad pick gives a beep or a message and returns true, so the caller asks for another outline.
// False comes only from ReplaceSelection and ends the command.
bool CHole::PickAndDrill(command::CommandView* view) {
  document::COrvaneDoc* doc = document();
  command::CommandPicks* picks = view ? view->Picks() : nullptr;
  if (!doc || !picks) {
    platform::ErrorBeep();
    return true;
  }
  command::CommandPicks::Filter filter;
  filter.typeMask = view::pick::kPick3DPoly;
  // The pick filter takes the point as shown in the view, so the drawing point is converted first.
  const command::Point2d shown =
      command::ShownPointOfDrawing(*view, {request_.world.x, request_.world.y});
  filter.x = shown.x;
  filter.y = shown.y;
  filter.stateFilter = 1;  // the selection is what is drilled, not an outline
  filter.lockFilter = 3;
  filter.startIndex = 0;
  const int index = picks->PickEntityEx(filter);
  const PrimitiveRecord* r = index >= 0 && index < doc->used_count() ? doc->RecordAt(index) : nullptr;
  if (!r || r->type() != geometry::OBJ_3DPOLY || (r->flag() & geometry::kFlagSelected)) {
    platform::ErrorBeep();
    return true;
  }
  if (!(Get(r, f::poly3d::polyflag) & f::polyline::kClosed)) {
    draw::RefuseWithMessage(kMessageOpen);
    return true;
  }
  // Cut to the records in use, so that a head claiming more than is there is not read past the
  // end.
  const int count = std::min<int>(geometry::RecordStep(*r), doc->used_count() - index);
  double nx = 0, ny = 0, nz = 0;
  if (!geometry::CalcPolylineNormal(r, count, &nx, &ny, &nz) || nx * nx + ny * ny + nz * nz == 0) {
    draw::RefuseWithMessage(kMessageNoNormal);
    return true;
  }
  const double l = std::sqrt(nx * nx + ny * ny + nz * nz);
  // With both vectors at unit length this is the sine of the angle between the direction and the
  // outline's plane. Below 0.01, about 0.57 degrees, the outline would be seen almost edge-on.
  if (std::fabs(d_.x * nx / l + d_.y * ny / l + d_.z * nz / l) < 0.01) {
    draw::RefuseWithMessage(kMessageParallel);
    return true;
  }
  // The outline is copied before the drilling adds to the drawing.
  const std::vector<PrimitiveRecord> outline(r, r + count);
  HoleDriller driller(outline.data(), count, d_);
  // The callback turns a failed drilling into -1. remain_ is handed on as the first flag, from the
  // "bRemain" setting.
  return ReplaceSelection(doc, remain_ != 0, edit::HighLightOn(),
                          [&](const PrimitiveRecord* head, int n, std::vector<PrimitiveRecord>* out) {
                            return driller.Drill(head, n, out) ? 0 : -1;
                          });
}

}  // namespace commands::model3d
