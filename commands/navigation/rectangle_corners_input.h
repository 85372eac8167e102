// The two corners of an axis-parallel rectangle picked in one view, as the
// zoom window and the partial Z-buffer display ask for them: the first with
// cross-hair lines across the view, the second with the rectangle stretched
// from the first. A cancel on the second corner asks for the first again, on
// the first ends the command; a second corner from another view asks again,
// and one equal to the first asks again with a beep.
#pragma once

#include "command/command.h"

namespace view::navigation {

class RectangleCornersInput {
 public:
  // Whether two corners count as equal by their drawing points (a window
  // in drawing units) or by their pixels (a rectangle of the picture).
  enum class Sameness { kPoint, kPixel };
  enum class Answer { kAskAgain, kEnd, kDone };

  RectangleCornersInput(int prompt_first, int prompt_second, Sameness sameness)
      : prompt_first_(prompt_first), prompt_second_(prompt_second), sameness_(sameness) {}

  void Start(command::CommandView* view, document::COrvaneDoc* document);
  // Posts the request of the current corner; the second is asked with the
  // cursor `second_kind`.
  void Post(command::CCommand& command, command::InputRequest* request, int second_kind);
  // Takes the answer in `request`: kAskAgain (post again), kEnd (end the
  // command) or kDone (both corners known).
  Answer Take(const command::InputRequest& request, command::CommandView* view);

  int step() const { return step_; }
  command::CommandView* view() const { return view_; }
  document::COrvaneDoc* document() const { return document_; }
  command::Point2d first() const { return first_; }
  command::Point2d second() const { return second_; }
  command::Point2i first_pixel() const { return first_pixel_; }
  command::Point2i second_pixel() const { return second_pixel_; }

 private:
  int prompt_first_;
  int prompt_second_;
  Sameness sameness_;
  int step_ = 0;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* document_ = nullptr;
  command::Point2d first_, second_;
  command::Point2i first_pixel_, second_pixel_;
};

}  // namespace view::navigation
