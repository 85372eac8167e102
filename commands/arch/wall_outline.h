// The outline of a double-line wall: the two edge lines (and the optional
// interval pair) built around a centre figure of one line, one arc, one
// circle, or a chain of lines and arcs, with end gaps, end caps and the join
// into polylines. The same builders make the wall and its preview.
//
// Layout of `wall` after a build (S = source record count): the right edges
// (one copy of each source record) at 0 .. S-1, the left edges at S .. 2S-1,
// with interval lines the right and left interval edges behind them; caps
// put a start cap in front and an end cap behind the right edges; polylines
// regroup the result. `probes` holds the same edges at a slightly smaller
// distance (each just inside its edge): what the junction search uses.
//
// Right and left follow each element's direction: a line from its first to
// its second point, an arc counter-clockwise unless it carries
// kFlagReversed.
#pragma once

#include <cstdint>
#include <functional>

#include "geometry/primitive_record.h"
#include "geometry/record_buffer.h"

namespace commands::arch {

// What a wall looks like, every length already in drawing units.
struct WallShape {
  double thick = 200.0;      // the edges lie at thick / 2 on either side
  double interval = 1000.0;  // the interval pair at interval / 2
  bool interval_on = false;
  // The probes lie at h - h / search_err; a divisor that is not a positive
  // number is taken as its default.
  double search_err = 50000.0;
  double tolerance = 1.0;  // joining edges into chains and polylines
  bool envelope = false;   // the junction clean-up runs
  bool end_gap_on = false;
  double end_gap = 100.0;  // sign kept: a negative gap lengthens
  bool caps = false;
  bool polylines = false;
  std::uint8_t fill = 0;  // fill byte and RGB of the polyline heads made
  std::uint32_t fill_rgb = 0;
};

inline constexpr double kDefaultSearchErr = 50000.0;

enum class WallKind { kSegment, kArc, kChain };

class WallOutline;

// The junction clean-up where the new wall runs into figures of the
// drawing; called after the outline is made (and the undo step opened),
// before end gaps and caps. False fails the build.
class WallJunctions {
 public:
  virtual ~WallJunctions() = default;
  virtual bool CleanUp(WallKind kind, WallOutline& outline) = 0;
};

class WallOutline {
 public:
  WallShape shape;
  geometry::RecordBuffer source;  // count: the source records
  geometry::RecordBuffer wall;    // count: the wall records
  geometry::RecordBuffer probes;  // count: the probe records
  // The junction clean-up (only with shape.envelope); none leaves the
  // junctions as they are.
  WallJunctions* junctions = nullptr;
  // Opens the caller's undo step (builds with their undo flag).
  std::function<void()> open_undo_step;

  // Chooses the builder by the source. `reference` is the element (record
  // offset in the source) that decides the sides of a polyline; 0 or less
  // means its first member. True when the wall was built.
  bool BuildWall(int reference, bool undo);
  bool BuildSegmentWall(bool undo);
  bool BuildArcWall(bool undo);
  bool BuildCircleWall(bool undo);
  bool BuildClosedWall(bool undo);
  bool BuildClosedPolylineWall(int reference, bool undo);
  bool BuildChainWall(int reference, bool undo);

  // Number of edges (2, or 4 with interval lines).
  int edge_count() const { return shape.interval_on ? 4 : 2; }
  double half() const { return shape.thick / 2; }
  double half_interval() const { return shape.interval / 2; }
  double ProbeDistance(double distance) const;

 private:
  // Room for every build of the current source: the wall 4 S + 8 records,
  // the probes 4 S + 2.
  bool MakeRoom();
  void OpenUndo(bool undo);
  bool CleanJunctions(WallKind kind);
  // Offsets the source to both sides at `d` into `out` from `start`: 2 S
  // records (first side, then second side).
  bool OffsetSourceChain(geometry::RecordBuffer* out, int start, int reference, double d);
  bool CutBackChains(int chains);
  int AddCaps(WallKind kind);
  bool JoinIntoPolylines(bool set_closed);
  void EndWall(int count);
};

// ----- The edge operations the builders share
// The line's first point moves towards its second by `gap`; then its second
// point towards the new first by the same distance. A line shorter than
// twice the gap comes out reversed.
void CutBackLineStart(geometry::PrimitiveRecord* line, double gap);
void CutBackLineEnd(geometry::PrimitiveRecord* line, double gap);
// The arc's first (last) end moves along it to where it meets the line
// parallel to the radius through that end, `gap` towards the rest of the
// arc. False when that line misses the arc.
bool CutBackArcStart(geometry::PrimitiveRecord* arc, double gap);
bool CutBackArcEnd(geometry::PrimitiveRecord* arc, double gap);

// The first and last end of a line or arc element (arcs by their direction
// mark).
void ElementFirstEnd(const geometry::PrimitiveRecord* element, double* x, double* y);
void ElementLastEnd(const geometry::PrimitiveRecord* element, double* x, double* y);

}  // namespace commands::arch
