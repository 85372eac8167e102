#include "commands/text/text_placing.h"

#include "command/command_view.h"
#include "commands/text/drafter_frame.h"
#include "platform/user_services.h"

namespace commands::text {

void TextPlacingCommand::WorkIn(command::CommandView* view) {
  view_ = view;
  if (view && view->Document()) doc_ = view->Document();
}

void TextPlacingCommand::WriteInRange(command::CommandView* view, command::Point2d p) {
  // The box lies square to the drafter: its corners are taken in the
  // drafter's frame and its top-left corner turned back into the world.
  const RangeBox box = BoxFromCorners(view, corner1_, InDrafterFrame(view, p));
  a_ = box.top_left;
  box_width_ = box.width;
  box_height_ = box.height;
  WorkIn(view);
  if (!CreateText()) platform::ErrorBeep();
  box_width_ = box_height_ = 0;
  ReopenDialog();
}

}  // namespace commands::text
