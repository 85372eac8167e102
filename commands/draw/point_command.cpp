#include "commands/draw/point_command.h"

#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "document/orvane_doc.h"

namespace commands::draw {

int CDrawPoint::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  view_ = view;
  doc_ = document;
  BeginStep();
  return 0;
}

void CDrawPoint::BeginStep() {
  StepRow row;
  row.prompt = kPromptPosition;
  row.input_kind = command::kKindPoint3D;  // the cross-hair follows the projection
  PostStep(*this, &request_, row, doc_);
}

void CDrawPoint::OnPoint(command::CommandView* view) {
  if (request_.button == 2) {
    End();
    return;
  }
  if (request_.button != 1 || !view) {
    BeginStep();
    return;
  }
  last_point_ = request_.world;
  // A click in a view of another drawing adds the point to that drawing.
  view_ = view;
  doc_ = view->Document();
  const int index =
      doc_ ? doc_->AddPoint(last_point_.x, last_point_.y, last_point_.z, 0) : -1;
  if (CommitAdded(*this, doc_, index, kMessageFull) < 0) return;
  BeginStep();
}

}  // namespace commands::draw
