// The region search of the paint fill: the closed outline around a clicked
// point among selected lines, circles and arcs.
//
// Built once per selection, every primitive is cut where the others meet
// it and the parts between neighbouring cut points become boundary pieces
// (loose ends belong to none). A search then starts at the piece nearest to
// the point with the point on its inner side and walks the outline, always
// taking the sharpest left turn, until it returns to its start. The pieces
// never change while a loop is traced, so later clicks on the same
// selection see the same pieces.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "command/input_request.h"
#include "geometry/primitive_record.h"

namespace command {
class CommandView;
}
namespace document {
class COrvaneDoc;
}

namespace commands::draw {

enum PieceKind : std::uint8_t { kPieceLine = 2, kPieceCircle = 3, kPieceArc = 4 };

// One part of a selected primitive between two cut points. An arc piece
// runs counter-clockwise from its start to its end.
struct BoundaryPiece {
  int record = -1;  // the primitive (or polyline member) it comes from
  std::uint8_t kind = 0;
  std::uint8_t used = 0;  // the current loop holds it
  double sx = 0, sy = 0, ex = 0, ey = 0;
  // Line: the line parameters of the two points; arc: their angles in
  // degrees from the centre (may lie below 0); whole circle 0 and 360.
  double start_key = 0, end_key = 0, middle_key = 0;
  double cx = 0, cy = 0, r = 0;  // the circle of an arc piece or whole circle
  int source = -1;               // its primitive's records, kept by the region
};

struct LoopEntry {
  int piece = -1;
  std::uint8_t kind = 0;
  std::int8_t direction = 1;  // +1 from start to end, -1 backwards
};

class PaintRegion {
 public:
  static constexpr double kDefaultTolerance = 0.001;
  static constexpr double kKeyMerge = 5e-13;
  static constexpr double kNoDistance = 3.4028234663852886e38;

  enum class BuildResult { kBuilt, kCancelled };

  // Progress texts for the prompt line.
  using Progress = std::function<void(std::string_view)>;

  // Cuts the primitives of records [first, end) of the drawing: top-level
  // lines, circles and arcs, and those inside plain polylines, polygons and
  // packages (nested ones entered), on visible unlocked layers, live, and
  // selected when `selected_only`. Primitives with coordinates that are not
  // finite are left out. Escape (`cancel`, may be null) is polled before
  // each primitive; a stop keeps the pieces found so far.
  BuildResult Build(const document::COrvaneDoc& doc, int first, int end, bool selected_only,
                    double tolerance, command::CommandView* cancel, const Progress& progress);

  void Clear();
  bool empty() const { return pieces_.empty(); }
  const std::vector<BoundaryPiece>& pieces() const { return pieces_; }
  // The two records of the circle or arc a piece comes from.
  const std::array<geometry::PrimitiveRecord, 2>& source(const BoundaryPiece& p) const {
    return sources_[p.source];
  }

  // The piece nearest to the point within `pick_tolerance`, a line piece by
  // its perpendicular foot, an arc piece or whole circle only with the point
  // inside its circle; -1 when none. *foot gets the nearest point on it.
  int FindStart(command::Point2d p, double pick_tolerance, command::Point2d* foot,
                const Progress& progress) const;
  // The direction to walk a start piece so that the point lies on its left.
  int StartDirection(int piece, command::Point2d p, command::Point2d foot) const;

  // Traces the loop from the start piece; true when it closed with two or
  // more entries.
  bool Trace(int start, int direction, std::vector<LoopEntry>* loop);
  // The unused piece leaving the junction (x, y) that turns most to the left
  // from the piece arriving there; -1 without one.
  int NextPiece(double x, double y, int current, int* direction) const;
  bool IsLoopClosed(const std::vector<LoopEntry>& loop) const;
  // The area the traced loop encloses, positive when it winds
  // counter-clockwise (a region on its left), negative when it goes round
  // figures clockwise (the walk from a point outside them).
  double LoopSignedArea(const std::vector<LoopEntry>& loop) const;

  // The closed polyline of a loop: head `head` (attributes, fill) then one
  // member per entry, lines on `member` attributes, arcs copied from their
  // primitive, then the end marker.
  std::vector<geometry::PrimitiveRecord> LoopPolyline(const std::vector<LoopEntry>& loop,
                                                      const geometry::PrimitiveRecord& head,
                                                      const geometry::PrimitiveRecord& member) const;

  double tolerance() const { return tolerance_; }

 private:
  struct CutPoint {
    double key, x, y;
    int multiplicity;
  };
  struct Primitive {
    int record;
    int type;  // OBJ_LINE, OBJ_CIRCLE, OBJ_ARC
    double x1, y1, x2, y2;  // a line
    double cx, cy, r, start, end;  // a circle or arc, angles in 0..360
    int source;
  };
  void Gather(const geometry::PrimitiveRecord* records, int index, int bound);
  void Cut(const Primitive& own, const Primitive& other, std::vector<CutPoint>* cuts) const;
  void Split(const Primitive& own, std::vector<CutPoint>* cuts);
  command::Point2d Middle(const BoundaryPiece& p) const;

  std::vector<BoundaryPiece> pieces_;
  std::vector<std::array<geometry::PrimitiveRecord, 2>> sources_;
  std::vector<Primitive> primitives_;
  double tolerance_ = kDefaultTolerance;
};

}  // namespace commands::draw
