// Where an image reference lies in a view and how its frame is drawn: the
// rectangle read from the reference, its copy in the frame of a display the
// drafter turns, and its outline as temporary records with the reference's
// attributes (drawn through the dispatcher, so it takes the draw mode).
#pragma once

#include <vector>

#include "geometry/primitive_record.h"

namespace view {

struct ViewTransform;

// The picture's lower-left corner, its size in drawing units and its
// rotation about z in degrees (counter-clockwise).
struct ImagePlacement {
  double x = 0, y = 0, width = 0, height = 0, degrees = 0;
};

// Read from the reference's three records; false with fewer records or a
// value that is not finite.
bool ReadImagePlacement(const geometry::PrimitiveRecord* image, int available,
                        ImagePlacement* out);

// The placement as a display the drafter turns shows it: the corner turned
// into the view's frame and the drafter's angle taken off the rotation (a
// picture placed along the drafter stands straight on such a display).
// Unchanged when the drafter does not turn the display.
ImagePlacement ImagePlacementInView(const ImagePlacement& p, const ViewTransform& t);

// The outline: an OBJ_POLYLINE head of 5 records and four OBJ_LINE sides
// through the corners (0, 0), (w, 0), (w, h), (0, h) turned by the rotation
// about the origin and moved to the corner, each like the reference.
std::vector<geometry::PrimitiveRecord> ImageOutlineRecords(const geometry::PrimitiveRecord& image,
                                                           const ImagePlacement& p);

}  // namespace view
