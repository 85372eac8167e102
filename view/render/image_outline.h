// Where an image reference lies in a view and how its frame is drawn: the
// rectangle read from the reference, its copy in the frame of a display the
// drafter turns, and its outline as temporary records with the reference's
// attributes (drawn through the dispatcher, so it takes the draw mode).
#pragma once

#include <array>
#include <memory>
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

// The renderer's own copy of an image reference, which the drafter's turn
// changes without touching the drawing: up to kFixedRecords records in a
// buffer of its own, a longer primitive in a buffer of count + 1 records
// allocated for it. When that allocation fails the copy is empty and the
// picture is not drawn.
class ImageWorkingCopy {
 public:
  static constexpr int kFixedRecords = 256;

  ImageWorkingCopy(const geometry::PrimitiveRecord* records, int count);
  ImageWorkingCopy(const ImageWorkingCopy&) = delete;
  ImageWorkingCopy& operator=(const ImageWorkingCopy&) = delete;

  bool empty() const { return count_ == 0; }
  int count() const { return count_; }
  bool allocated() const { return allocated_ != nullptr; }
  geometry::PrimitiveRecord* records() { return allocated_ ? allocated_.get() : fixed_.data(); }
  const geometry::PrimitiveRecord* records() const {
    return allocated_ ? allocated_.get() : fixed_.data();
  }

 private:
  std::array<geometry::PrimitiveRecord, kFixedRecords> fixed_;  // not cleared: filled on use
  std::unique_ptr<geometry::PrimitiveRecord[]> allocated_;
  int count_ = 0;
};

// Writes the placement's corner and rotation back into a reference's
// records (the counterpart of ReadImagePlacement; the sizes stay).
void WriteImagePlacement(geometry::PrimitiveRecord* image, int available,
                         const ImagePlacement& p);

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
