// Grips: the points the selection marks of a figure stand on, what carrying
// one of them somewhere does to the figure, and the idle grip drag built on
// them. A filled mark (a line's middle, a circle's or arc's centre) carries
// the whole figure along; any other mark reshapes the figure around it.
#pragma once

#include <vector>

#include "app/grip_drag.h"
#include "commands/edit/polyline_edit.h"

namespace commands::edit {

struct GripSpot {
  // Which point of the figure: see GripsOf.
  int part = 0;
  command::Point2d at;
  bool moves_figure = false;
};

// The grips of the figure of `count` records at `head`:
// - a point: its position (part 0), which carries it;
// - a line or 3D line: its ends (parts 1 and 2) and its middle (0);
// - a circle: its centre (0) and its points at 0, 90, 180 and 270 degrees
//   (1-4), which set the radius;
// - an arc: its centre (0), its start (1), end (2) and the middle of its
//   sweep (3), the three points the arc passes;
// - a plain polyline or a 3D polyline: its vertices (part: the record
//   offset of the segment that starts there times 2, plus 1 for the end of
//   an open run's last segment);
// - an ellipse: its centre (0) and the ends of its axes at the parametric
//   angles 0, 90, 180 and 270 degrees (1-4), which set that axis;
// - an elliptic arc: its centre (0), its start (1), end (2) and the middle
//   of its sweep (3), parametric.
// Other kinds, and runs that cannot be read safely, have none.
std::vector<GripSpot> GripsOf(const geometry::PrimitiveRecord* head, int count);

// `work` becomes the figure `picked` with the grip carried to `to`: a
// carrying grip moves the figure by the way from the grip to `to`; a line
// end goes to `to`; a circle's radius, or the grip's axis of an ellipse,
// becomes the distance from its centre; an elliptic arc's end turns to
// the parametric angle pointing at `to`, its middle sizes both axes in
// proportion so that the arc passes `to`;
// an arc runs through its two other points and `to`; a polyline vertex
// moves, its arcs rebuilt through their middles. False, with `work` the
// figure as picked, when the figure cannot pass `to` (a zero radius, three
// points of an arc on one line, an arc a vertex would make impossible).
bool DragGrip(const RecordRun& picked, const GripSpot& grip, command::Point2d to, RecordRun* work);

class FigureGripDrag : public IdleGripDrag {
 public:
  bool Grab(document::COrvaneDoc* doc, command::Point2d p, double tolerance) override;
  bool active() const override { return doc_ != nullptr; }
  void Follow(command::Point2d p) override;
  int Drop(command::Point2d p) override;
  void Cancel() override;
  const geometry::PrimitiveRecord* work() const override { return work_.data(); }
  int work_count() const override { return static_cast<int>(work_.size()); }
  command::Point2d grip_point() const override { return grip_.at; }

 private:
  // The held figure is still in the drawing as it was picked.
  bool StillThere() const;

  document::COrvaneDoc* doc_ = nullptr;
  int index_ = -1;
  GripSpot grip_;
  RecordRun picked_, work_;
  bool changed_ = false;
};

}  // namespace commands::edit
