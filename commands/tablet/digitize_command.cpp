/*
 * Draws lines from points that come from the mouse, through the view's input request, or from a
 * tablet, through packets; both meet in TakeLinePoint. A calibration maps tablet coordinates to
 * the drawing. Renewing it takes two screen points at steps 0 and 1, then two tablet points at
 * steps 2 and 3, collected in pending_ and put in force only when complete. While lines are drawn,
 * step_ is 0 or 1. NextStep sets up the prompt and request that fit the state an answer has left.
 */
#include "commands/tablet/digitize_command.h"

#include <memory>

#include "app/command_dispatch.h"
#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_app.h"
#include "command/command_frame.h"
#include "command/command_view.h"
#include "document/orvane_doc.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace commands::tablet {

namespace {

constexpr int kPromptTablet = 40300;
constexpr int kPromptTabletFirst = 40302;
constexpr int kPromptTabletSecond = 40303;
constexpr int kPromptScreenFirst = 40304;
constexpr int kPromptScreenSecond = 40305;
constexpr int kNoTabletMessage = 40306;

// Exact comparison: points that differ by the smallest amount count as two.
bool Same(command::Point2d a, command::Point2d b) { return a.x == b.x && a.y == b.y; }

// Without application settings each line is separate.
bool ContinuousLines() {
  const AppSettings* app_settings = TheAppSettings();
  return app_settings && app_settings->PolylineMode == 1;
}

}  // namespace

TabletServices& InstalledTabletServices() {
  static TabletServices services;
  return services;
}

int CWintablet::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  doc_ = document;
  TabletServices& services = InstalledTabletServices();
  // A missing or unavailable tablet ends the command with a message. One that is available but
  // fails to open does not: the command goes on with open_ false and no dialog.
  if (services.source == nullptr || !services.source->Available()) {
    platform::ErrorBeep();
    platform::ShowMessage(kNoTabletMessage, platform::kMbOk);
    return End();
  }
  // Without stored keys the tablet's diagonal maps onto the visible window.
  double window[4] = {0, 0, 10000, 10000};
  // Without this service the preset square from 0 to 10000 stands in for the window.
  if (services.visible_window) services.visible_window(view, window);
  calibration_ =
      LoadTabletCalibration(platform::AppProfile(), window[0], window[1], window[2], window[3]);
  // Derived from calibration_, so it has to be made again whenever that changes.
  mapping_ = MakeTabletMapping(calibration_);
  pending_ = calibration_;
  step_ = 0;
  calibrating_ = false;
  // Without the tablet the lines still come from the mouse.
  open_ = services.source->Open(this);
  if (open_ && services.make_dialog) {
    dialog_ = services.make_dialog(*this);
    if (dialog_) dialog_->Show(true);
  }
  NextStep();
  return 1;
}

// open_ makes sure that only a source this command opened is closed, and only once, so calling
// this again does no harm.
void CWintablet::Release() {
  if (open_) {
    if (TabletSource* source = InstalledTabletServices().source) source->Close();
    open_ = false;
  }
  dialog_.reset();
}

int CWintablet::End() {
  Release();
  return CCommand::End();
}

void CWintablet::OnTabletDialogClosed() {
  // Closing the dialog is the one way out here that stores the calibration; End by itself does
  // not.
  SaveTabletCalibration(platform::AppProfile(), calibration_);
  End();
}

void CWintablet::StartCalibration() {
  if (dialog_) dialog_->Show(false);
  calibrating_ = true;
  // Works on a copy, so the calibration in force is untouched until the last tablet point is
  // accepted.
  pending_ = calibration_;
  request_.prompt = command::PromptText(kPromptScreenFirst);
  ShowPrompt(request_.prompt);
}

command::Point2d CWintablet::TabletToWorld(int x, int y) const {
  // The namespace is spelled out because this method hides the free function of the same name.
  return commands::tablet::TabletToWorld(calibration_, mapping_, x, y);
}

void CWintablet::NextStep() {
  InitInputRequest(&request_);
  int prompt = kPromptTablet;
  if (calibrating_ && step_ >= 2) {
    // The tablet gives these points: no point input from the view.
    request_.input_kind = 0;
    prompt = step_ == 2 ? kPromptTabletFirst : kPromptTabletSecond;
  } else {
    // The drawing's points are snapped points, typed coordinates too.
    request_.point_input = 1;
    request_.input_kind = command::kKindPoint2D;
    // line_start_ holds the first point of a line and also the first screen reference point, so
    // the rubber line starts there in both cases.
    if (step_ == 1) {
      request_.shape = command::kShapeLine2D;
      request_.anchor2d = line_start_;
      request_.document = doc_;
    }
    if (calibrating_) prompt = step_ == 0 ? kPromptScreenFirst : kPromptScreenSecond;
  }
  request_.prompt = command::PromptText(prompt);
  ShowPrompt(request_.prompt);
  StartInput(&request_);
}

bool CWintablet::AddLineFromPoints() {
  if (view()) view()->EraseRubberBand();
  if (doc_ == nullptr) return false;
  const int index = doc_->AddLine(line_start_.x, line_start_.y, line_end_.x, line_end_.y, 0, 0);
  // A negative index means that no line was added, so nothing is drawn, marked or put into an undo
  // step.
  if (index < 0) return false;
  doc_->DrawPrimitive(index, 1);
  // A step is opened for each line before its creation is marked, so that lines are undone one at
  // a time.
  doc_->BeginUndoStep();
  doc_->MarkPrimitiveCreated(index, 1);
  doc_->SetModifiedFlag(true);
  return true;
}

void CWintablet::TakeLinePoint(command::Point2d p, bool compare) {
  if (step_ == 0) {
    line_start_ = p;
    step_ = 1;
    return;
  }
  // A mouse line of length 0 is refused; the tablet's points are taken as
  // they come.
  if (compare && Same(p, line_start_)) {
    platform::ErrorBeep();
    return;
  }
  line_end_ = p;
  if (!AddLineFromPoints()) platform::ErrorBeep();
  if (!ContinuousLines()) step_ = 0;
  // With continuous lines step_ stays 1 and this end is the next start: points A, B, C give A-B
  // and B-C. Otherwise step_ is 0 and the next point replaces it.
  line_start_ = line_end_;
}

void CWintablet::OnPoint(command::CommandView* view) {
  const bool back = request_.button == 2 ||
                    (request_.button == 0 && request_.key == command::kKeyEscape);
  const command::Point2d p{request_.world.x, request_.world.y};
  if (back) {
    if (step_ > 0) {
      --step_;
      if (view) view->EraseRubberBand();
    } else if (calibrating_) {
      if (dialog_) dialog_->Show(true);
    } else if (request_.button == 2) {
      // Nothing to step back from: as for a right click while idle, the
      // floating command window comes to the click.
      const AppSettings* app_settings = TheAppSettings();
      command::CommandApp* commands = command::TheCommandApp();
      command::CommandFrame* frame = commands ? commands->Frame() : nullptr;
      if (app_settings && app_settings->RButtonPMenu == 0 && frame && view) {
        // The cursor is in the view's own coordinates, while the menu is placed in screen
        // coordinates.
        const command::Point2i at = view->ClientToScreen(request_.cursor);
        frame->ShowPopupMenu(at.x, at.y);
      }
    }
  } else if (request_.button == 1 && (!calibrating_ || step_ < 2)) {
    // The point's view and drawing get the lines from now on.
    if (step_ == 0 && view) {
      // Done at step 0 only: a change of drawing between two points would give a line a start from
      // one drawing and an end from another.
      SetView(view);
      doc_ = view->Document();
      SetDocument(doc_);
    }
    if (!calibrating_) {
      TakeLinePoint(p, true);
    } else if (step_ == 0) {
      pending_.vx1 = p.x, pending_.vy1 = p.y;
      line_start_ = p;
      step_ = 1;
    } else if (Same(p, line_start_)) {
      platform::ErrorBeep();
    } else {
      pending_.vx2 = p.x, pending_.vy2 = p.y;
      step_ = 2;
    }
  }
  NextStep();
}

void CWintablet::OnTabletPacket(const TabletPacket& packet) {
  // Only a press gives a point or a step back; other packets just move the cursor to the mapped
  // position.
  if (packet.kind != TabletPacket::kPress) {
    TabletServices& services = InstalledTabletServices();
    if (services.move_cursor) services.move_cursor(view(), TabletToWorld(packet.x, packet.y));
    return;
  }
  OnTabletButton(packet.x, packet.y, packet.button);
  platform::UserServices().Beep(platform::kBeepOk);
}

void CWintablet::OnTabletButton(int x, int y, int button) {
  // Buttons 0 and 1 give a point. Any other goes back one step, and at step 0 changes nothing.
  if (button == 0 || button == 1) {
    if (!calibrating_) {
      TakeLinePoint(TabletToWorld(x, y), false);
    } else if (step_ == 2) {
      pending_.tx1 = x, pending_.ty1 = y;
      step_ = 3;
    } else if (step_ == 3) {
      // Two equal points span no diagonal to map, so the step stays at 3 and the second point is
      // asked for again.
      if (x == pending_.tx1 && y == pending_.ty1) {
        platform::ErrorBeep();
      } else {
        pending_.tx2 = x, pending_.ty2 = y;
        // All four points are there now. The mapping is renewed together with the calibration, so
        // the very next press is converted with the new values.
        calibration_ = pending_;
        mapping_ = MakeTabletMapping(calibration_);
        calibrating_ = false;
        step_ = 0;
        if (dialog_) dialog_->Show(true);
      }
    }
    // While the screen's reference points are being picked the tablet
    // gives none.
  } else if (step_ >= 1) {
    --step_;
    if (view()) view()->EraseRubberBand();
  }
  NextStep();
}

void RegisterTabletCommands() {
  RegisterCommandClass("DIGITIZE", [] { return std::make_unique<CWintablet>(); });
}

}  // namespace commands::tablet
