// The wall opening a door cuts: on each face of a wall drawn as two face
// lines (lines, or line members of polylines, also of curve polylines) the
// face line through the opening is replaced by its outer pieces, and the
// jamb lines are rebuilt across the cut ends. Both faces are found and
// split before either is changed, so a wall is cut on both faces or not at
// all. All changes go into the door's undo step.
#pragma once

#include <functional>

#include "command/input_request.h"
#include "geometry/primitive_record.h"
#include "geometry/record_buffer.h"

namespace command {
class CommandPicks;
}
namespace document {
class COrvaneDoc;
}

namespace commands::arch {

// 1 when the line's direction is at least 10 degrees away from the
// direction of the cut line k1 -> k2 (either way along).
int IsCrossingLine(command::Point2d k1, command::Point2d k2, const geometry::PrimitiveRecord& line);

// A face line found at a point.
struct WallLine {
  int type = 0;     // geometry::OBJ_LINE, OBJ_POLYLINE, or 0 for none
  int index = -1;   // the primitive
  int offset = 0;   // the member's record offset from a polyline's head
  int curve = -1;   // the curve whose generated polyline it is, or -1
};

// The face line at `at`: of the view's ten nearest lines and polylines
// (unlocked layers, any selection state) the first within the pick
// aperture whose line (or nearest line member of a plain or generated
// polyline) crosses the cut line.
WallLine FindWallLine(const document::COrvaneDoc& doc, command::CommandPicks& picks,
                      command::Point2d at, command::Point2d k1, command::Point2d k2);

// Where the segment's infinite line meets the jamb lines; false when it
// misses either or runs parallel to it.
bool IntersectJambs(const geometry::PrimitiveRecord& segment, const geometry::PrimitiveRecord& j0,
                    const geometry::PrimitiveRecord& j1, command::Point2d* i0,
                    command::Point2d* i1);

// The segment split at the jambs: its start, the cut point on the start's
// side, the cut point on the end's side, its end. `k` is the face's cut
// point (the opening's middle on that face).
bool SplitWallSegment(const geometry::PrimitiveRecord& segment,
                      const geometry::PrimitiveRecord& j0, const geometry::PrimitiveRecord& j1,
                      command::Point2d k, command::Point2d out[4]);

// Removes degenerate members of the polyline held at buffer[0] (a line of
// zero length, an arc of no sweep or no radius) and puts the end marker
// behind; the head's count follows. Returns the new count.
int CompactPolylineSegments(geometry::PrimitiveRecord* buffer);

// What a cut works on: the drawing, the view's picks, the door's jamb
// lines (rebuilt after a cut) and the step that opens the door's undo step.
struct WallCut {
  document::COrvaneDoc* doc = nullptr;
  command::CommandPicks* picks = nullptr;
  geometry::PrimitiveRecord* j0 = nullptr;
  geometry::PrimitiveRecord* j1 = nullptr;
  std::function<void()> open_undo_step;
  // Called for each primitive taken off the screen (false) or drawn (true).
  std::function<void(int index, bool on)> show;

  // The opening's middle on each face: the midpoints of the jamb lines'
  // start points and of their end points.
  command::Point2d K1() const;
  command::Point2d K2() const;

  // True when "Close" finds two different face lines at K1 and K2.
  bool CheckWalls() const;

  enum class Result { kNotCut, kCut, kFull, kNoMemory };
  // Cuts both faces, or neither when either face cannot be found or split.
  Result CutWalls();

 private:
  struct Face {
    WallLine line;
    command::Point2d split[4];
  };
  bool Prepare(command::Point2d k, Face* face) const;
  // Adds the pieces of one face and deletes it; kCut, kFull or kNoMemory.
  Result CutFace(const Face& face);
  geometry::RecordBuffer piece_;
};

}  // namespace commands::arch
