/*
 * Drives a curve entered point by point, leaving its geometry to the derived class through virtual
 * methods. Clicks and menu choices arrive in OnPoint, which passes them to TakeClick or
 * OnMenuChoice, and BeginStep then sets up the next input. Finish takes the records, resets the
 * curve and commits it; End uses it to save a curve that is still open.
 */
#include "commands/draw/curve_command.h"

#include <cmath>

#include "command/command_view.h"
#include "platform/messages.h"
#include "platform/user_services.h"

namespace commands::draw {

CCurveCommand::CCurveCommand(Messages messages) : messages_(messages) {}
CCurveCommand::~CCurveCommand() = default;

int CCurveCommand::End() {
  // A curve that is open when the command ends (another command starting)
  // is finished, not lost.
  if (!ending_) {
    // Keeps Finish from beginning a new step, and an End reached from within the commit from
    // finishing again.
    ending_ = true;
    if (Started() && doc_) Finish(false);
    ending_ = false;
  }
  Reset();
  preview_.Free();
  return CCommand::End();
}

void CCurveCommand::ShowCurve(const std::vector<geometry::PrimitiveRecord>& curve) {
  preview_.Clear();
  preview_.Fill(curve);
}

void CCurveCommand::AttachPreview(StepRow* row) const {
  if (preview_.used() <= 0) return;
  row->preview = preview_.data();
  row->preview_count = preview_.used();
}

void CCurveCommand::UpdateRubberBand() {
  if (!request_.rubber_records || !Started()) return;
  PreviewAt({request_.world.x, request_.world.y});
  // Read again after PreviewAt, which may have refilled the preview with another number of
  // records.
  request_.rubber_records = preview_.data();
  request_.rubber_count = preview_.used();
}

void CCurveCommand::OnPoint(command::CommandView* view) {
  if (!view && menu_choice >= 0) {
    const int choice = menu_choice;
    // Cleared before it is handled, so one choice cannot act twice.
    menu_choice = -1;
    OnMenuChoice(choice);
    return;
  }
  if (view && request_.button == 1) {
    const command::Point2d point{request_.world.x, request_.world.y};
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
      platform::ErrorBeep();
    } else if (Started() && RefusedFromOtherDrawing(view, doc_)) {
      // The curve's later points keep to the drawing of its first.
    } else {
      TakeClick(view, point);
    }
    BeginStep();
    return;
  }
  if (view && request_.button == 2) {
    if (!Started()) {
      if (no_dialog()) {
        End();
      } else {
        RequestOptionDialog();
      }
      return;
    }
    const ListMenu menu(platform::MessageText(messages_.menu));
    menu.Show(*this, view->ClientToScreen(request_.cursor));
  }
  BeginStep();
}

void CCurveCommand::OnMenuChoice(int choice) {
  switch (choice) {
    case kMenuBack:
      BackOne();
      break;
    case kMenuStartOver:
      Reset();
      break;
    case kMenuClose:
      Close();
      // No BeginStep here: Finish begins the next step itself, and must not when the command has
      // ended.
      return;
    case kMenuFinish:
      Finish(false);
      return;
    default:
      break;
  }
  BeginStep();
}

bool CCurveCommand::Finish(bool close) {
  // Taken before Reset, which forgets the points. Reset must leave doc_ set, since the commit
  // below needs it.
  const std::vector<geometry::PrimitiveRecord> curve = CurveRecords(close);
  Reset();
  if (!curve.empty() && doc_ &&
      !CommitCurvePolyline(*this, doc_, curve.data(), static_cast<int>(curve.size()),
                           messages_.full, messages_.no_reference))
    return false;
  if (!ending_) BeginStep();
  return true;
}

int CCurveCommand::OnUndo(int) {
  if (!Started()) return 0;
  BackOne();
  BeginStep();
  return 1;
}

int CCurveCommand::OnRedo(int) {
  if (!Started()) return 0;
  platform::ErrorBeep();
  return 1;
}

}  // namespace commands::draw
