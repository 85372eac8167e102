// What TEXT and the numeric text command share while they place a text:
// the view and drawing they work in (a click or the cursor in a view of
// another drawing moves them there), the points of the steps and the box
// of a drawing-range text.
#pragma once

#include "command/command.h"
#include "command/input_request.h"

namespace commands::text {

class TextPlacingCommand : public command::CCommand {
 protected:
  // The command works on in `view` and its drawing.
  void WorkIn(command::CommandView* view);
  // The second corner of a drawing range, clicked at `p` in `view`: the
  // box from the first corner (both in the drafter's frame) is given to
  // CreateText at its top-left corner, in the view's drawing (a failure
  // beeps); then the dialog comes back.
  void WriteInRange(command::CommandView* view, command::Point2d p);

  // Adds the text at A with the box; false when it could not be added.
  virtual bool CreateText() = 0;
  virtual void ReopenDialog() = 0;

  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  command::Point2d a_, b_, corner1_;
  double box_width_ = 0.0, box_height_ = 0.0;
};

}  // namespace commands::text
