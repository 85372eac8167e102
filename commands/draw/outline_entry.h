// The free mode of the hatch commands: outlines clicked corner by corner.
// Every side is a temporary line stored outside undo behind the drawing's
// records (the drawing is compacted when the first outline begins), and
// every way out of an outline removes its sides again; the drawing is cut
// back only where nothing was stored behind them.
#pragma once

#include "command/input_request.h"
#include "commands/draw/draw_kit.h"

namespace command {
class CommandView;
}
namespace document {
class COrvaneDoc;
}

namespace commands::draw {

// What a left click of a free-mode command did.
enum class CornerClick {
  kAsked,      // taken (or refused); the step is asked again
  kFull,       // the drawing could not take the side; the step is asked again
  kOtherStep,  // a click in the run's drawing at a step after the corners
};

// The prompts of the steps of a free-mode command.
struct OutlinePrompts {
  int area_start, next_point, base_point;
};

struct OutlineEntry {
  int first = -1;  // index of the first side in the drawing; -1: none under way
  int closed = 0;  // sides of the outlines already closed (they come first)
  int sides = 0;   // sides of the open outline
  command::Point2d last, start;  // the last corner and the open outline's first

  // A click for the first corner of an outline. The first outline of a run
  // takes the drawing of the clicked view (into *view and *doc); a later one
  // must lie in the same drawing. False when the click is refused.
  bool TakeFirstCorner(command::CommandView* clicked, command::CommandView** view,
                       document::COrvaneDoc** doc, command::Point2d point);
  // A click for the next corner: a side from the last corner. 1 added; 0 the
  // point is the last corner; -1 the drawing cannot take the side. The error
  // beep sounds when nothing was added.
  int TakeNextCorner(document::COrvaneDoc* doc, command::Point2d point);
  // A left click in a view with a drawing: at step 0 the first corner
  // (*step becomes 1), at step 1 the next corner; a click in another
  // drawing than the run's is refused.
  CornerClick TakeCornerClick(command::CommandView* clicked, command::CommandView** view,
                              document::COrvaneDoc** doc, int* step, command::Point2d point);
  // The request for the next corner: a rubber band from the last corner,
  // and from the first corner too once a side is there; the view's last
  // point becomes the last corner.
  StepRow NextCornerRow(int prompt, command::CommandView* view) const;
  // The request of a step: 0 the first corner, 1 the next one, 2 and 3
  // the base point; false for any other step.
  bool StepRowOf(int step, const OutlinePrompts& prompts, command::CommandView* view,
                 StepRow* row) const;
  // After undo took the last side: the first side asked again, unsnapped.
  StepRow RangeEndRow(int prompt) const;
  // Takes the last side of the open outline away.
  void StepBack(document::COrvaneDoc* doc, command::CommandView* view);
  // Removes the open outline's sides; the closed ones stay.
  void RemoveOpen(document::COrvaneDoc* doc);
  // Removes every side and forgets the outlines.
  void RemoveAll(document::COrvaneDoc* doc);
};

}  // namespace commands::draw
