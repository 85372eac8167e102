// The envelope clean-up of a new double-line wall: at each open end the
// wall's edges look for the line, arc or polyline they run into (the
// view's ten nearest hits around the probe just inside each edge); that
// figure is cut open between the edges and the edges end exactly on it.
// Everything happens inside the wall's open undo step.
#pragma once

#include <vector>

#include "commands/arch/wall_outline.h"
#include "geometry/primitive_record.h"
#include "geometry/record_buffer.h"

namespace command {
class CommandPicks;
}
namespace document {
class COrvaneDoc;
}

namespace commands::arch {

// What the search needs of the command: the drawing, the view's picking,
// which figures may be met and how far the search reaches.
struct EnvelopeSearch {
  document::COrvaneDoc* doc = nullptr;
  command::CommandPicks* picks = nullptr;
  int selection_filter = 1;  // 1 unselected figures, 2 selected ones
  bool limit_on = false;
  double limit = 100.0;  // drawing units
  // The figures the wall was made from, never met by its own ends (-1:
  // none).
  int excluded_at_start = -1;
  int excluded_at_end = -1;
};

// One end of a probe: where the search looks from, and the probe's
// direction (a line) or circle (an arc).
struct ProbeEnd {
  double x = 0, y = 0;
  bool straight = true;
  double angle = 0;          // direction of a straight probe, degrees
  double cx = 0, cy = 0, r = 0;  // circle of a curved probe
  // The way the probe runs on from this end, into the wall.
  double inward_x = 0, inward_y = 0;
};

class WallEnvelope : public WallJunctions {
 public:
  explicit WallEnvelope(const EnvelopeSearch& search) : search_(search) {}

  bool CleanUp(WallKind kind, WallOutline& outline) override;

  // The element (a line, circle or arc, or a member of a polyline) that
  // the probe end runs into, or -1; *figure gets the polyline's head for a
  // member, else -1. Parallel lines (within 5 degrees of a straight probe)
  // are never met. Of equal distances the one the wall runs into wins (a
  // face ahead of the end, not one behind it), else the earlier candidate.
  int FindNearestCrossing(const ProbeEnd& end, int excluded, int* figure);

  // Whether the end of a straight (curved) wall may still be cleaned after
  // its start: not when a probe meets the same figure at both of its ends
  // in a way that its start clean-up already decides.
  bool CheckSegmentEndJoin(const WallOutline& outline);
  bool CheckArcEndJoin(const WallOutline& outline);

  // The drawing could not take the pieces of a met figure.
  bool full() const { return full_; }
  // The drawing was changed (a met figure replaced by its pieces).
  bool changed() const { return changed_; }

 private:
  enum Result { kFailed = -1, kNotJoined = 0, kJoined = 1 };
  bool CleanEnd(bool start);
  void SearchProbe(int probe, bool start, int* figure, int* element);
  int Join(bool start, int figure, int offset_a, int offset_b, int split, int edge_a, int edge_b,
           bool cut);
  bool ReplaceMetFigure(int figure);
  int RunLength() const;
  bool CheckEndJoin(WallKind kind, const WallOutline& outline);

  EnvelopeSearch search_;
  WallKind kind_ = WallKind::kSegment;
  WallOutline* outline_ = nullptr;
  geometry::RecordBuffer work_;
  int curve_owner_ = -1;
  bool full_ = false;
  bool changed_ = false;
};

// The probe end of a line or arc element (a polyline head is not one).
ProbeEnd ProbeEndOf(const geometry::PrimitiveRecord* element, bool start);

}  // namespace commands::arch
