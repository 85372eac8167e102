// ZBUFPART: two corners dragged out in a view, and the part of the 3D model
// inside their rectangle drawn there with hidden surfaces removed by the
// Z-buffer renderer, whatever the view's display mode. The patch stays in
// the view's picture until the view is drawn anew; the drawing is never
// changed.
#pragma once

#include "command/command.h"
#include "commands/navigation/rectangle_corners_input.h"

namespace display3d {

class CZbufPart : public command::CCommand {
 public:
  static constexpr int kCommandId = 33262;
  static constexpr int kPromptFirst = 42080;
  static constexpr int kPromptSecond = 42081;

  const char* GetRuntimeClass() const override { return "CZbufPart"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  void OnPoint(command::CommandView* view) override;
  virtual void BeginStep();

  int step() const { return corners_.step(); }
  const command::InputRequest& request() const { return request_; }

  // Draws the rectangle of the two corners: 0 drawn (or the renderer's
  // failure box shown), 1 when the drawing could not be prepared (its
  // references could not be expanded) or the view keeps no picture.
  int DrawPart();

 private:
  view::navigation::RectangleCornersInput corners_{kPromptFirst, kPromptSecond,
                                                  view::navigation::RectangleCornersInput::Sameness::kPixel};
  command::InputRequest request_;
};

// Registers the 3D display's commands with the command table (ZBUFPART).
void RegisterDisplay3DCommands();

}  // namespace display3d
