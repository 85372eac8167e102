// Hatch fills: parallel lines, a grid or a brick bond laid over the region
// that a run of boundary primitives encloses.
//
// The boundary (lines, circles, arcs and plain polylines) is copied and the
// copy turned by minus the hatch angle; scan lines parallel to the axes of
// that frame are cut at their crossings with the copy, the pieces between
// neighbouring crossings that lie inside the region and not along a
// boundary line become line primitives, turned back by the angle. The
// drawing's boundary primitives are never moved. Every fill is one undo
// step, whole or not at all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "geometry/primitive_record.h"
#include "geometry/record_buffer.h"
#include "platform/fresh_memory.h"

namespace command {
class CommandView;
}
namespace document {
class COrvaneDoc;
}

namespace commands::draw {

// The values of settings section "Hatch" that a fill reads.
struct HatchOptions {
  int figure = 0;  // 0 parallel lines, 1 grid, 2 brick bond; others draw nothing
  double pitch_x = 100.0, pitch_y = 100.0;
  int rotate_on = 0;
  double rotate = 0.0;  // degrees
  int base_point_on = 0;
  double base_x = 0.0, base_y = 0.0;
  int plot = 0;  // pitches are plotted lengths
  int pattern_on = 0, pattern_drawn = 1, pattern_skipped = 0;
  int attributes_on = 0;
  int layer1 = 0, color1 = 0, ltype1 = 0, layer2 = 0, color2 = 0, ltype2 = 0;
  int group_on = 0, group = 0, group_advance = 0;
  double err_size = 50000.0, err = 0.004;
  // The chain filter: with a flag set only primitives that agree with the
  // first boundary primitive in that attribute join its chains.
  int filter_layer = 0, filter_color = 0, filter_ltype = 0, filter_width = 0,
      filter_group = 0, filter_elevation = 0, filter_height = 0;
};

// The closed loops of a boundary and the two questions a piece of a scan
// line asks of them. Built once per fill.
class HatchRegion {
 public:
  // Builds the loops of the first `count` records of `boundary`: circles
  // and closed polylines each make a loop; loose lines, arcs and open
  // polylines are sorted into chains, a chain whose ends do not meet being
  // closed by an added line, and each chain is normalised so that
  // neighbouring elements meet exactly. False when a chain cannot be
  // normalised or memory runs out.
  bool Build(const geometry::PrimitiveRecord* boundary, int count, double err);

  // The middle of the piece moved by `err` to the left and down lies
  // inside one of the loops.
  bool IsInside(double x1, double y1, double x2, double y2) const;

  // The piece lies along one of the boundary's lines (polyline members
  // included): each ordered coordinate within err / 2, or both ends within
  // 1e-10 of the line.
  bool IsOnBoundaryLine(double x1, double y1, double x2, double y2) const;

  // The same two answers for many pieces along one scan line: a pass
  // announces its direction (rows run along x, columns along y), then each
  // scan line at height (or x) `v`; pieces from a to b along it are then
  // answered from the loop crossings of that line and the boundary lines
  // that can lie along it, without walking every edge for every piece.
  // Scan lines must come in ascending order after each PrepareScans.
  void PrepareScans(bool rows);
  void BeginScanLine(double v);
  bool IsInsideOnScan(double a, double b) const;
  bool IsOnBoundaryOnScan(double a, double b) const;

  int loop_count() const { return static_cast<int>(loops_.size()); }
  // The circle of a loop made by a circle; false for any other loop.
  bool LoopCircle(int i, double* cx, double* cy, double* r) const {
    if (!loops_[i].circle) return false;
    *cx = loops_[i].cx, *cy = loops_[i].cy, *r = loops_[i].r;
    return true;
  }
  // The closed polyline of a loop that is not a circle: its members in
  // boundary order, joined end to end.
  const geometry::RecordBuffer& loop_polygon(int i) const { return loops_[i].Polygon(); }
  // The records of one loop as built (a circle, a closed polyline, or a
  // normalised chain).
  const geometry::RecordBuffer& loop(int i) const { return loops_[i].records; }

 private:
  struct Loop {
    geometry::RecordBuffer records;  // the loop as built
    geometry::RecordBuffer polygon;  // the closed polyline the inside test uses
    // A closed polyline is its own polygon: it is held once, in `records`.
    bool polygon_is_records = false;
    bool circle = false;
    double cx = 0, cy = 0, r = 0;
    const geometry::RecordBuffer& Polygon() const {
      return polygon_is_records ? records : polygon;
    }
  };
  bool LineMatches(const geometry::PrimitiveRecord& line, double x1, double y1, double x2,
                   double y2) const;

  std::vector<Loop> loops_;
  std::vector<geometry::PrimitiveRecord> lines_;  // the boundary's lines
  double err_ = 0.004;
  // Scan-line state.
  struct AlongLine {
    double low, high;  // its extent across the scan direction
    int line;          // index into lines_
  };
  bool rows_ = true;
  double scan_ = 0;
  std::vector<AlongLine> along_;  // lines that can lie along a scan line, by low
  double along_reach_ = 0;        // the largest extent among them
  std::vector<std::vector<double>> crossings_;  // per loop, sorted
  // Per loop, the crossings at or below the last point asked inside.
  mutable std::vector<std::size_t> passed_;
  mutable double passed_point_ = 0;
  struct NearLine {
    double low, high;  // its extent along the scan line
    int line;
  };
  std::vector<NearLine> near_;     // lines that can lie along the scan line, by low
  std::vector<double> near_reach_;  // the largest high up to each of them
  struct Edge {
    double low, high;
    const geometry::PrimitiveRecord* record;  // a member of the loop's polygon
    // An arc's own reach across the scan (ArcReach), for scan lines whose
    // coordinate is at most `scale` in size; else none.
    double reach_low, reach_high, scale;
  };
  // The edges of a loop met by ascending scan lines: those not yet reached,
  // and those the current line may cross.
  struct LoopSweep {
    std::vector<Edge> edges, active;
    std::size_t next = 0;
  };
  std::vector<LoopSweep> sweeps_;
};

// Sorts the values ascending and keeps each that differs from the last one
// kept by at least 1e-7; the kept values replace the vector.
void SortCrossings(std::vector<double>* values);

// The crossings of the scan segment from (x1, y1) to (x2, y2), parallel to
// an axis, with the boundary's lines, circles, arcs and the members of its
// plain polylines, as coordinates along the scan direction (x for a row, y
// for a column). A tangent gives none; an arc that misses is tried again
// widened and narrowed by the angle of a chord of length `eps`. `cancel`
// (may be null) is polled before each primitive; false when it answered.
bool CollectScanCrossings(const geometry::PrimitiveRecord* boundary, int count, double x1,
                          double y1, double x2, double y2, double eps, bool row,
                          command::CommandView* cancel, std::vector<double>* out);

// CollectScanCrossings for scan lines met in ascending order: only the
// primitives whose extent across the scan direction reaches the line are
// asked (circles and arcs by their whole circle widened by `margin`), so a
// pass costs the crossings it finds rather than every primitive per line.
// The boundary must outlive the sweep.
class ScanSweep {
 public:
  void Reset(const geometry::PrimitiveRecord* boundary, int count, bool rows, double margin);
  // The crossings of the scan segment at `v` (not below the last one);
  // false when `cancel` answered.
  bool Collect(double v, double x1, double y1, double x2, double y2, double eps, bool rows,
               command::CommandView* cancel, std::vector<double>* out);

 private:
  struct Entry {
    double low, high;
    const geometry::PrimitiveRecord* record;
    int step;
    // An arc's reach across the scan, widened for its tries (ArcReach), for
    // scan segments whose coordinates are at most `scale` in size.
    double reach_low, reach_high, scale;
  };
  std::vector<Entry> entries_, active_;
  double margin_ = 0;
  std::size_t next_ = 0;
};

// The box of a run of records by the drawing's extents rules; false when
// the run has none or it is not finite.
bool BoundaryBounds(const document::COrvaneDoc& doc, const geometry::PrimitiveRecord* run,
                    int count, double* x0, double* y0, double* x1, double* y1);

// Turns both ends of the segment clockwise by `angle` degrees about (cx, cy).
void RotateSegment(double* x1, double* y1, double* x2, double* y2, double angle, double cx,
                   double cy);

// The hatch angle: the option's angle when it is on, plus the drafter's when
// the view's drafter is on in mode 0 or 1.
double HatchAngle(const HatchOptions& options, const command::CommandView* view);

enum class HatchResult {
  kDone,         // the region was filled (also when no line fitted)
  kNoBoundary,   // nothing to fill
  kBadValues,    // a pitch that is not a finite number above 0
  kLoopsFailed,  // the boundary's loops could not be built
  kCancelled,    // Escape
  kFull,         // the drawing could not take the lines
};

// Fills the region bounded by the records first .. first + count - 1 of
// the drawing (count 0 or less: by the selection, moved to the end of the
// drawing first) as one undo step. The lines take the drawing's current
// attributes, with the group number of the options (GroupNo may advance)
// and the alternating sets. Anything but kDone leaves the drawing's
// primitives as they were; kFull writes message 46205 into *message.
HatchResult FillHatch(document::COrvaneDoc& doc, command::CommandView* view, int first,
                      int count, HatchOptions& options, std::string* message);

// The lines of a fill. A fill may make millions of lines: their array is
// mapped on large pages, so filling it does not fault in small page after
// small page (that cost as much as finding the lines).
using HatchLines =
    std::vector<geometry::PrimitiveRecord, platform::FreshAllocator<geometry::PrimitiveRecord>>;

// The lines a fill would add, without adding them (the same rules as
// FillHatch; the boundary is the given run).
HatchResult ComputeHatchLines(const document::COrvaneDoc& doc, command::CommandView* view,
                              const geometry::PrimitiveRecord* boundary, int count,
                              const HatchOptions& options, HatchLines* lines);

}  // namespace commands::draw
