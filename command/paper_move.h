// The two points of moving a drawing's paper: a base point, then the
// target, with a copy of the paper frame following the cursor. The
// drawing-settings command and the paper-position command both step
// through it.
#pragma once

#include <array>

#include "command/input_request.h"
#include "geometry/primitive_record.h"

namespace document {

class COrvaneDoc;

class PaperMoveSteps {
 public:
  enum class Outcome { kLeave, kAskAgain, kMoved };

  int step() const { return step_; }
  void Reset() { step_ = 0; }
  const std::array<geometry::PrimitiveRecord, 5>& band() const { return band_; }

  // Sets up the point request of the current step: prompt 40260 for the
  // base point; 40261 and the moving frame for the target.
  void Prepare(command::InputRequest* request);
  // The frame follows the cursor of the target step.
  void Follow(const command::InputRequest& request);
  // An answer: the right button or Escape leaves at the base step and goes
  // back to it from the target step; a left click takes the base point or
  // moves the paper by target - base (kMoved); anything else asks again.
  Outcome Answer(COrvaneDoc& doc, const command::InputRequest& request);

 private:
  int step_ = 0;
  double base_x_ = 0, base_y_ = 0, last_x_ = 0, last_y_ = 0;
  std::array<geometry::PrimitiveRecord, 5> band_{};
};

}  // namespace document
