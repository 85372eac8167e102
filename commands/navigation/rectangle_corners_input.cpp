/*
 * Collects two corners of a rectangle across repeated input requests. Start resets the state, Post
 * issues the request for the current step, and Take judges the reply and tells the caller to ask
 * again, end or finish. step_ is 0 while the first corner is awaited and 1 afterwards.
 */
#include "commands/navigation/rectangle_corners_input.h"

#include "command/command_view.h"
#include "platform/user_services.h"
#include "commands/navigation/command_input.h"

namespace view::navigation {

namespace {

// Cross-hair lines across the whole view for the first corner; the
// rectangle from the anchor to the cursor for the second.
constexpr int kKindCrossLines = 8;
constexpr int kShapeAxisRectangle = 8;

}  // namespace

void RectangleCornersInput::Start(command::CommandView* view, document::COrvaneDoc* document) {
  step_ = 0;
  view_ = view;
  document_ = document;
}

void RectangleCornersInput::Post(command::CCommand& command, command::InputRequest* request,
                                 int second_kind) {
  command.InitInputRequest(request);
  request->point_input = 0;
  if (step_ == 0) {
    request->input_kind = kKindCrossLines;
    PostPrompted(command, request, prompt_first_);
    return;
  }
  request->input_kind = second_kind;
  request->shape = kShapeAxisRectangle;
  request->anchor2d = first_;
  // The second corner must come from the view and drawing of the first.
  request->document = document_;
  PostPrompted(command, request, prompt_second_);
}

RectangleCornersInput::Answer RectangleCornersInput::Take(const command::InputRequest& request,
                                                          command::CommandView* view) {
  // Cancelling goes back one step: from the second corner to the first, and from the first out of
  // the input.
  if (CancelsInput(request)) {
    if (step_ == 0) return Answer::kEnd;
    step_ = 0;
    return Answer::kAskAgain;
  }
  if (request.button != 1 || !view) return Answer::kAskAgain;
  if (step_ == 0) {
    first_ = request.view_point;
    first_pixel_ = request.cursor;
    // The view clicked for the first corner replaces the one given to Start, and a second corner
    // from another view is ignored.
    view_ = view;
    document_ = view->Document();
    step_ = 1;
    return Answer::kAskAgain;
  }
  if (view != view_) return Answer::kAskAgain;
  // Corners match only when both coordinates are equal: (5, 0) and (5, 9) are accepted.
  const bool same = sameness_ == Sameness::kPoint
                        ? request.view_point.x == first_.x && request.view_point.y == first_.y
                        : request.cursor.x == first_pixel_.x && request.cursor.y == first_pixel_.y;
  if (same) {
    platform::ErrorBeep();
    return Answer::kAskAgain;
  }
  second_ = request.view_point;
  second_pixel_ = request.cursor;
  // step_ stays 1 here, so Start must run before another rectangle is collected.
  return Answer::kDone;
}

}  // namespace view::navigation
