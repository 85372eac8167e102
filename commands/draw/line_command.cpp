/*
 * Draws lines from clicked points, asking for one point at a time. BeginStep posts the request
 * that fits step_ (0 for a first point, 1 for the next), and OnPoint reads the answer from the
 * same request_ and usually posts another. first_ is the start of the segment in progress and the
 * anchor of its rubber band, so it is set before step 1 is posted.
 */
#include "commands/draw/line_command.h"

#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "document/orvane_doc.h"

namespace commands::draw {

namespace {

// Without settings, polyline mode counts as on.
bool PolylineModeOn() {
  const AppSettings* app_settings = TheAppSettings();
  return app_settings ? app_settings->PolylineMode != 0 : true;
}

}  // namespace

int CLine::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  step_ = 0;
  view_ = view;
  doc_ = document;
  BeginStep();
  return 0;
}

void CLine::BeginStep() {
  StepRow row;
  if (step_ == 0) {
    row.prompt = kPromptFirst;
  } else {
    row.prompt = kPromptNext;
    row.shape = command::kShapeLine2D;
    row.anchor = first_;
    row.band_in_current_pen = true;
    row.only_this_document = true;
  }
  PostStep(*this, &request_, row, doc_);
}

void CLine::OnPoint(command::CommandView* view) {
  if (request_.button == 2 || request_.key == command::kKeyEscape) {
    if (step_ == 0) {
      End();
      return;
    }
    // The segment in progress is dropped; the lines added stay.
    step_ = 0;
    BeginStep();
    return;
  }
  if (request_.button != 1 || !view) {
    // Nothing changes; the same step is asked again so that input goes on.
    BeginStep();
    return;
  }
  view_ = view;
  doc_ = view->Document();
  if (step_ == 0) {
    first_ = {request_.world.x, request_.world.y};
    step_ = 1;
    BeginStep();
    return;
  }
  second_ = {request_.world.x, request_.world.y};
  const int index = doc_ ? doc_->AddLine(first_.x, first_.y, second_.x, second_.y, 0.0, 0.0) : -1;
  // Cleared before CommitAdded, because a negative result from that call leaves this method before
  // the lines below run.
  if (index < 0) step_ = 0;
  if (CommitAdded(*this, doc_, index, kMessageFull) < 0) return;
  // Clicks A, B, C in polyline mode add A-B and B-C; with the mode off, C becomes the first point
  // of a new line.
  first_ = second_;
  if (!PolylineModeOn()) step_ = 0;
  BeginStep();
}

void CLine::UpdateRubberBand() {
  if (step_ != 1 || !doc_) return;
  const command::RubberPen pen = CurrentBandPen(*doc_);
  if (request_.pen2.color != pen.color || request_.pen2.style != pen.style) {
    request_.pen2.color = pen.color;
    request_.pen2.style = pen.style;
  }
}

}  // namespace commands::draw
