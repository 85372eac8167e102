// The direction marks: which way a 3D polygon runs and which side a face
// faces, as geometry a view then draws. A circle round the start vertex
// and an arrowhead at the end of the last edge show the travel direction;
// an arrow from the centroid along the normal shows the side a closed face
// faces. The face-direction question of the solid commands, the pipe's
// path confirmation and the reversal of 3D polygons draw the same marks.
#pragma once

#include <array>
#include <vector>

#include "command/input_request.h"
#include "geometry/primitive_record.h"

namespace document {
class COrvaneDoc;
}
namespace command {
class CommandView;
}

namespace commands::draw {

using command::Point3d;

// What the marks need of the view that shows them: the size of one pixel
// in drawing units and the camera (the plan view looks straight down).
struct MarkView {
  double pixel = 1.0;
  Point3d eye{0, 0, 1};
  Point3d target{0, 0, 0};
};
// The view's values (a plan view of pixel 1 without a view).
MarkView MarkViewOf(const command::CommandView* view);

using Segment3d = std::array<Point3d, 2>;

// The start vertex with its circle's radius (ten pixels) and the two barbs
// of the arrowhead at the end of the last edge (for a closed loop, the
// start vertex again).
struct StartArrowMarks {
  Point3d centre;
  double radius = 0;
  std::array<Segment3d, 2> barbs;
};

// The arrow along a face's normal: the shaft from the centroid and the two
// barbs at its tip.
struct NormalArrowMarks {
  Segment3d shaft;
  std::array<Segment3d, 2> barbs;
};

// The start arrow of a loop whose first edge is e1 and last edge ek, for
// the (not normalised) normal n; `reversed` shows the loop as if it ran
// the other way (the circle at ek's end, the arrowhead at e1's start,
// pointing back along e1). The barbs are √|n| / 8 long at ±30 degrees
// about n, or about the view direction when the face is seen edge-on.
StartArrowMarks StartArrow(const Segment3d& e1, const Segment3d& ek, Point3d n, bool reversed,
                           const MarkView& view);

// The normal arrow at c: a shaft of length √|n| along n, barbs of an
// eighth of that at ±30 degrees in the plane that holds the shaft and
// faces the viewer as far as it can.
NormalArrowMarks NormalArrow(Point3d c, Point3d n, const MarkView& view);

// Everything the indicator shows for the closed face (an OBJ_3DPOLY with
// the face flag) at `head`, `available` records readable: nothing for
// other records. `reversed` shows the face flipped.
struct FaceDirectionMarks {
  bool shown = false;
  bool with_arrow = true;  // the normal arrow (closed faces only)
  Point3d normal;
  StartArrowMarks start;
  NormalArrowMarks arrow;
};
FaceDirectionMarks FaceDirection(const geometry::PrimitiveRecord* head, int available,
                                 bool reversed, const MarkView& view);
// The marks of any 3D polygon (of a face with holes, its outline): the
// start arrow, and for a closed one the normal arrow too.
FaceDirectionMarks PolygonDirection(const geometry::PrimitiveRecord* head, int available,
                                    bool reversed, const MarkView& view);

// The marks as records with the drawing's current attributes: the start
// circle (two records, in the plane of the view), the two barbs, then the
// shaft and the barbs of the normal arrow when it is shown.
std::vector<geometry::PrimitiveRecord> MarkRecords(const document::COrvaneDoc& doc,
                                                   const FaceDirectionMarks& marks);

}  // namespace commands::draw
