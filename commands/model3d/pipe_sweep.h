// The sweep of a pipe: a section polygon carried along a path of 3D edges,
// placed on the plane across the path's start, mitred at every joint and
// turned into each next edge (freely, or keeping its horizontal lines
// level), leaving a ring of side faces per path edge; closed sections get
// a cap at each end. All faces face out of the swept body.
#pragma once

#include <array>
#include <vector>

#include "command/input_request.h"
#include "geometry/primitive_record.h"

namespace document {
class COrvaneDoc;
}

namespace commands::model3d {

using command::Point3d;
using PathEdge = std::array<Point3d, 2>;

// The usable edges of a path polygon (its OBJ_3DLINE records at least
// 1e-10 long), in record order; shorter edges are passed over.
std::vector<PathEdge> UsablePathEdges(const std::vector<geometry::PrimitiveRecord>& path);

struct PipeOptions {
  bool z_lock = false;  // keep the section's horizontal lines level
  bool caps = true;
  // Carry the section first: the selection centre onto the path's start,
  // the path's first direction onto the section's +z.
  bool move = false;
  Point3d centre;
};

// The station moves, on the points of a station (one pair per edge).
struct StationEdge {
  Point3d a, b;
};
using Station = std::vector<StationEdge>;
void PlaceAtPathStart(Station* s, const PathEdge& edge);
void ProjectToMitre(Station* s, const PathEdge& previous, const PathEdge& edge);
void MoveAlongEdge(Station* s, const PathEdge& edge);
// Moves the station from the previous edge's start to the joint and turns
// it by the least turn from the previous direction into the next.
void TurnSection(Station* s, const PathEdge& previous, const PathEdge& edge);
// The same without rolling about the path: the heading turns about the
// vertical, the slope about the horizontal across the new edge; a vertical
// edge falls back to the free turn.
void TurnSectionLevel(Station* s, const PathEdge& previous, const PathEdge& edge);

// Where a sweep put its records.
struct Sweep {
  int first = -1;
  int end = -1;
  bool packaged = false;
};

// Adds the package of the section polygon `profile` (OBJ_3DPOLY or
// OBJ_3DHOLE form) swept along `path` (at least one usable edge), with the
// drawing's current attributes, every record marked created. False when
// the drawing could not take a record: nothing of it stays. Beyond 65,534
// records the faces stand alone without a package head.
bool SweepSection(document::COrvaneDoc* doc, std::vector<geometry::PrimitiveRecord> profile,
                  const std::vector<PathEdge>& path, const PipeOptions& options, Sweep* result);

}  // namespace commands::model3d
