// Solids made of faces, as 3D columns and floor slabs store them: one
// package (packageid 0, packageflag 3) of closed 3D polylines whose points
// run counter-clockwise seen from outside; a flat solid is its one face
// without a package. Also the work-plane helpers both commands share.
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

namespace commands::arch {

// One closed face: its points, the last equal to the first.
using SolidFace = std::vector<command::Point3d>;

// The package kind every solid made of faces carries (byte 17 of the head).
inline constexpr std::uint8_t kSolidPackageFlag = 3;

// The faces of a column box (bottom corners b1-b4, top corners t1-t4): the
// four sides b1 b2 t2 t1, b2 b3 t3 t2, b3 b4 t4 t3, b4 b1 t1 t4, the bottom
// b1 b4 b3 b2 and the top t1 t2 t3 t4; with `flat` only b1 b2 b3 b4.
std::vector<SolidFace> ColumnFaces(const command::Point3d (&b)[4], const command::Point3d (&t)[4],
                                   bool flat);

// The faces of a slab over the closed polygon `bottom` (n + 1 points, the
// last the first again) and its copy `top`: a side b(i) b(i+1) t(i+1) t(i)
// per edge, the bottom reversed, then the top; with `flat` the polygon
// alone as it runs.
std::vector<SolidFace> SlabFaces(const std::vector<command::Point3d>& bottom,
                                 const std::vector<command::Point3d>& top, bool flat);

// The slab over a closed polygon (n + 1 world points, the last the first
// again) extruded by `thickness` along the work-plane normal of `view`: a
// polygon turning against the direction of extrusion is reversed first, so
// every face faces outwards; a thickness of 0 gives the polygon alone. A
// polygon without area (all points on one line) has a zero normal and is
// taken as it runs.
std::vector<SolidFace> SlabFromPolygon(const command::CommandView* view,
                                       std::vector<command::Point3d> polygon, double thickness);

// The records of the solid with the drawing's current attributes: the
// package head (its N counting every record, itself included) and the faces,
// each a closed 3D polyline head and one 3D line per edge; a single face
// goes without a head. Empty when a face has too many points for its head.
std::vector<geometry::PrimitiveRecord> SolidRecords(const document::COrvaneDoc& doc,
                                                    const std::vector<SolidFace>& faces);

// Adds the records as one primitive and makes it one undo step, drawn in
// every view; the drawing is marked modified. When the drawing cannot take
// them nothing changes, no undo step is left behind, and -1 comes back.
int AddSolid(document::COrvaneDoc* doc, const std::vector<geometry::PrimitiveRecord>& records);

// The work plane of a view (none: the world's xy plane).
command::Point3d ToWorkPlane(const command::CommandView* view, command::Point3d world);
command::Point3d FromWorkPlane(const command::CommandView* view, command::Point3d plane);
// The component of a world vector along the work-plane normal.
double AlongWorkPlaneNormal(const command::CommandView* view, command::Point3d vector);
// True when the view looks straight along the work-plane normal (height
// edges would fall onto the outline).
bool LooksAlongWorkPlaneNormal(const command::CommandView* view);
// A 3D line record with the current attributes (for previews).
geometry::PrimitiveRecord Edge3D(const document::COrvaneDoc& doc, command::Point3d a,
                                 command::Point3d b);

}  // namespace commands::arch
