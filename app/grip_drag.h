// The grip drag of the idle selection as the application's input sees it:
// a press on a grip (a selection mark) of a selected figure holds the grip,
// a work copy of the figure follows the cursor as the rubber band, and the
// left-button release puts the copy in the figure's place in one undo step.
// Escape or the right button lets go and leaves the figure as it was.
//
// Which points are grips and what dragging each does to a figure belong to
// the editing library, which registers its drag here at start-up; without
// one a press on a grip selects as any other press.
#pragma once

#include <functional>
#include <memory>

#include "command/input_request.h"
#include "geometry/primitive_record.h"

namespace document {
class COrvaneDoc;
}

class IdleGripDrag {
 public:
  virtual ~IdleGripDrag() = default;
  // Holds the grip of a selected, editable figure of `doc` nearest to `p`
  // within `tolerance` (drawing units); true when one is held.
  virtual bool Grab(document::COrvaneDoc* doc, command::Point2d p, double tolerance) = 0;
  virtual bool active() const = 0;
  // The work copy as the grip is carried to `p`.
  virtual void Follow(command::Point2d p) = 0;
  // The figure takes the work copy with the grip at `p`, in one undo step,
  // and stays selected. The new head index; -1 when nothing changed (the
  // grip did not move, the figure refused the point, the drawing is full).
  // The grip is let go in every case.
  virtual int Drop(command::Point2d p) = 0;
  // Lets go: the figure stays as it was.
  virtual void Cancel() = 0;
  // The work copy (the rubber band) and the held grip's own place.
  virtual const geometry::PrimitiveRecord* work() const = 0;
  virtual int work_count() const = 0;
  virtual command::Point2d grip_point() const = 0;
};

using IdleGripDragMaker = std::function<std::unique_ptr<IdleGripDrag>()>;
void RegisterIdleGripDrag(IdleGripDragMaker maker);
// A new drag from the registered maker; null when none is registered.
std::unique_ptr<IdleGripDrag> MakeIdleGripDrag();
