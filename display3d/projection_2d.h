// The 2D projection drawing: what a view shows of a drawing, flattened into
// plan records. Every visible point, 3D line, edge of a 3D polygon or face
// with holes, curve (as its 3D outline) and block outline is projected with
// the view's own projection, clipped to its visible window and written as
// one-record OBJ_POINT and OBJ_LINE primitives, after the four lines of the
// window's frame. No hidden lines are removed: this is the wire frame as
// the view draws it. The drawing is only read.
#pragma once

#include <vector>

#include "geometry/primitive_record.h"
#include "view/view_transform.h"

namespace document {
class COrvaneDoc;
}

namespace display3d {

class C2DProjection {
 public:
  // Records of room beyond the live count at the start, and the step of
  // growth when fewer than kSpare records are free.
  static constexpr int kGrowth = 5000;
  static constexpr int kSpare = 100;

  C2DProjection() = default;
  virtual ~C2DProjection() = default;

  // "3D"/"nView2D" as in effect (always on in 2D editing) and
  // "General"/"BlockRect".
  int view_2d = 1;
  int block_rect = 0;
  // Test seam: the largest buffer the projection may have, in records.
  int capacity_limit = 1 << 28;

  // Binds the view's transform and the drawing and makes the buffer; 0 on
  // success, non-zero when it cannot be had.
  int Begin(const view::ViewTransform& view, const document::COrvaneDoc& doc);
  // Fills the buffer: 1 when done, 0 when it could not grow (what was
  // written stays).
  int Convert();
  // The index of the last record written for `record`; -2 when nothing was
  // written; -1 when the buffer cannot grow. `layer_group` (a package's
  // attribute word and group) stands for the record's own when given.
  int ConvertRecord(const geometry::PrimitiveRecord* record, int available,
                    const geometry::PrimitiveRecord* layer_group = nullptr);

  int count() const { return static_cast<int>(records_.size()); }
  int capacity() const { return capacity_; }
  const std::vector<geometry::PrimitiveRecord>& records() const { return records_; }
  std::vector<geometry::PrimitiveRecord>& records() { return records_; }

 private:
  bool Room();
  int Write(const geometry::PrimitiveRecord& record);
  bool ProjectPoint(double x, double y, double z, double* u, double* v) const;
  bool ProjectSegment(double* x1, double* y1, double z1, double* x2, double* y2, double z2) const;
  int ConvertSegment(const geometry::PrimitiveRecord* edge,
                     const geometry::PrimitiveRecord* layer_group);

  view::ViewTransform view_;
  const document::COrvaneDoc* doc_ = nullptr;
  std::vector<geometry::PrimitiveRecord> records_;
  int capacity_ = 0;
};

}  // namespace display3d
