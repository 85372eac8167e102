// What the 3D transform commands (move, mirror, rotate, scale in space)
// share on primitive records: scaling a run or one primitive about a base
// point with texts of paper-unit size kept, the turn of a run or of the
// selection about one of five axes, and the link renewal after records
// were carried into another drawing.
//
// Cloning embedded items (CloneOleItem, CloneOleItems), renumbering the
// groups of copies and mirroring an angle (MirrorAngle) are the editing
// commands' own (commands/edit/copy_fixups.h, mirror_primitive.h).
#pragma once

#include <vector>

#include "command/input_request.h"
#include "geometry/primitive_record.h"

namespace command {
class CommandView;
}
namespace document {
class COrvaneDoc;
}

namespace commands::model3d {

// One primitive scaled about (bx, by, bz) by (sx, sy, sz): a text or
// numeric text whose sizes are in paper units only moves in x and y (its
// elevation stays) and its frame follows the scale; every other primitive
// is scaled whole (radii and sizes by the factors' magnitudes).
void ScaleRecord(geometry::PrimitiveRecord* record, double bx, double by, double bz, double sx,
                 double sy, double sz);
// Every primitive head of a run: the walk stops at the end marker and,
// with count > 0, once the index passes count (a primitive starting at
// index count is still scaled); members are scaled with their head.
void ScaleRecords(geometry::PrimitiveRecord* run, int count, double bx, double by, double bz,
                  double sx, double sy, double sz);
// Every selected live primitive of the drawing, by one factor on all axes.
void ScaleSelection(document::COrvaneDoc& doc, command::Point3d base, double factor);

// The axis of a turn in space.
enum class TurnAxis { kX = 0, kY = 1, kZ = 2, kWorkPlaneNormal = 3, kFree = 4 };

// A turn by `angle` degrees about the axis through `base`: parallel to X, Y
// or Z, or along `direction` (the work plane's normal or a free axis),
// counter-clockwise seen from the head of the axis. A free axis is turned
// onto Z, the turn made about Z and the axis turned back (five turns of the
// record transforms). A zero direction turns nothing.
struct SpaceTurn {
  TurnAxis axis = TurnAxis::kZ;
  command::Point3d base;
  command::Point3d direction{0, 0, 1};
  double angle = 0;
};
// One elementary turn: about the parallel to X (0), Y (1) or Z (2) through
// the base, by `angle` degrees whose cosine and sine are given (passed as
// given, so that the five turns of a free axis stay exact).
struct ElementaryTurn {
  int axis = 2;
  double angle = 0, cos = 1, sin = 0;
};
// The elementary turns that make up `turn`, in order; none for a zero
// direction.
std::vector<ElementaryTurn> ElementaryTurns(const SpaceTurn& turn);
// Elementary turns about `base` applied in order to the selection from
// `start`, or to the records of a run.
void TurnSelection(document::COrvaneDoc& doc, command::Point3d base,
                   const std::vector<ElementaryTurn>& turns, int start);
void TurnRecords(geometry::PrimitiveRecord* run, int count, command::Point3d base,
                 const std::vector<ElementaryTurn>& turns);
// The selection of the drawing from `start`, or the first `count` records
// of a run.
void TurnSelection(document::COrvaneDoc& doc, const SpaceTurn& turn, int start = 0);
void TurnRecords(geometry::PrimitiveRecord* run, int count, const SpaceTurn& turn);
// The same turn of one point (for checks and previews of points).
command::Point3d TurnPoint(command::Point3d p, const SpaceTurn& turn);

// The normal of the view's work plane in world directions ((0, 0, 1)
// without a view).
command::Point3d WorkPlaneNormal(const command::CommandView* view);

// The scale factor of a drawing (paper lengths to drawing lengths); 0,
// negative or not finite counts as 1.
double DrawingScaleFactor(const document::COrvaneDoc* doc);

}  // namespace commands::model3d
