#include "command/paper_move.h"

#include <string>

#include "document/orvane_doc.h"
#include "document/paper.h"
#include "geometry/record_transform.h"
#include "platform/messages.h"

namespace document {
namespace {

constexpr int kPromptMoveBase = 40260, kPromptMoveTarget = 40261;
constexpr int kRubberBandRecords = 5;  // the four frame lines and the end marker
constexpr int kShapeRecords = 4;       // rubber band of records

}  // namespace

void PaperMoveSteps::Prepare(command::InputRequest* request) {
  // Both points are snapped points: a click snaps, and typed coordinates
  // and arrow-key steps give the point as they do for any drawn figure.
  request->point_input = 1;
  request->input_kind = command::kKindPoint2D;
  if (step_ == 0) {
    request->prompt = std::string(platform::MessageText(kPromptMoveBase));
    return;
  }
  request->prompt = std::string(platform::MessageText(kPromptMoveTarget));
  request->shape = kShapeRecords;
  request->anchor2d = {base_x_, base_y_};
  request->rubber_records = band_.data();
  request->rubber_count = kRubberBandRecords;
}

void PaperMoveSteps::Follow(const command::InputRequest& request) {
  if (step_ != 1) return;
  const double dx = request.world.x - last_x_, dy = request.world.y - last_y_;
  geometry::MovePrimitives(band_.data(), kRubberBandRecords, dx, dy, 0.0);
  last_x_ = request.world.x;
  last_y_ = request.world.y;
}

PaperMoveSteps::Outcome PaperMoveSteps::Answer(COrvaneDoc& doc,
                                               const command::InputRequest& request) {
  const bool back =
      request.button == 2 || (request.button == 0 && request.key == command::kKeyEscape);
  if (back) {
    if (step_ == 0) return Outcome::kLeave;
    step_ = 0;
    return Outcome::kAskAgain;
  }
  if (request.button != 1) return Outcome::kAskAgain;
  const double x = request.world.x, y = request.world.y;
  if (step_ == 0) {
    base_x_ = last_x_ = x;
    base_y_ = last_y_ = y;
    band_ = doc.page_settings().paper_frame;
    step_ = 1;
    return Outcome::kAskAgain;
  }
  MovePaper(doc, x - base_x_, y - base_y_);
  step_ = 0;
  return Outcome::kMoved;
}

}  // namespace document
