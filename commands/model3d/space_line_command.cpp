/*
 * Draws 3D lines from clicks with two steps: step 0 asks for the first point, step 1 for the next
 * one with a band from first_. BeginStep posts the request that fits step_, so step_ and first_
 * must be set before it is called. OnPoint adds the line and picks the next step.
 */
#include "commands/model3d/space_line_command.h"

#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "document/orvane_doc.h"

namespace commands::model3d {

namespace {

// Without application settings the chain mode counts as on.
bool PolylineModeOn() {
  const AppSettings* app_settings = TheAppSettings();
  return app_settings ? app_settings->PolylineMode != 0 : true;
}

}  // namespace

int CLine3D::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  step_ = 0;
  view_ = view;
  doc_ = document;
  BeginStep();
  return 0;
}

void CLine3D::BeginStep() {
  draw::StepRow row;
  row.input_kind = command::kKindPoint3D;
  if (step_ == 0) {
    row.prompt = kPromptFirst;
  } else {
    row.prompt = kPromptNext;
    row.shape = command::kShapeLine3D;
    row.anchor3d = first_;
    row.band_in_current_pen = true;
    row.only_this_document = true;
  }
  draw::PostStep(*this, &request_, row, doc_);
}

void CLine3D::OnPoint(command::CommandView* view) {
  if (request_.button == 2 || request_.key == command::kKeyEscape) {
    if (step_ == 0) {
      End();
      return;
    }
    // The line in progress is dropped; a chain goes on as a new one.
    step_ = 0;
    BeginStep();
    return;
  }
  if (request_.button != 1 || !view) {
    BeginStep();
    return;
  }
  view_ = view;
  doc_ = view->Document();
  if (step_ == 0) {
    first_ = request_.world;
    step_ = 1;
    BeginStep();
    return;
  }
  second_ = request_.world;
  // Two clicks on one point add a line of length 0.
  const int index =
      doc_ ? doc_->Add3DLine(first_.x, first_.y, first_.z, second_.x, second_.y, second_.z) : -1;
  // A failed add, or no document, gives a negative index. The step is reset before CommitAdded
  // because a negative result there returns at once.
  if (index < 0) step_ = 0;
  if (draw::CommitAdded(*this, doc_, index, kMessageFull) < 0) return;
  // The end becomes the next start; with the mode off, the next first click replaces it.
  first_ = second_;
  if (!PolylineModeOn()) step_ = 0;
  BeginStep();
}

void CLine3D::UpdateRubberBand() {
  if (step_ != 1 || !doc_) return;
  // Read again on each update, so the band follows a change of the current pen.
  const command::RubberPen pen = draw::CurrentBandPen(*doc_);
  request_.pen2.color = pen.color;
  request_.pen2.style = pen.style;
}

}  // namespace commands::model3d
