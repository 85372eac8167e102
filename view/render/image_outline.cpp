/*
 * Converts between an image reference's records and its placement, and turns the placement into a
 * drawable frame. The values sit at fixed byte offsets in the second and third records, which
 * reading and writing must share. A caller can take a working copy, read its placement, turn it
 * into the view and write it back.
 */
#include "view/render/image_outline.h"

#include <cmath>
#include <cstring>
#include <new>

#include "geometry/angles.h"
#include "view/render/outline_records.h"
#include "view/view_transform.h"

namespace view {

bool ReadImagePlacement(const geometry::PrimitiveRecord* r, int available, ImagePlacement* out) {
  if (r == nullptr || available < 3) return false;
  ImagePlacement p;
  p.x = r[1].Get<double>(16), p.y = r[1].Get<double>(24);
  p.width = r[2].Get<double>(16), p.height = r[2].Get<double>(24);
  p.degrees = r[2].Get<double>(32);
  for (double v : {p.x, p.y, p.width, p.height, p.degrees})
    if (!std::isfinite(v)) return false;
  *out = p;
  // `out` is set only after all five values pass, so a failure leaves it as it was.
  return true;
}

ImageWorkingCopy::ImageWorkingCopy(const geometry::PrimitiveRecord* records, int count) {
  if (records == nullptr || count < 1) return;
  geometry::PrimitiveRecord* to = fixed_.data();
  if (count > kFixedRecords) {
    allocated_.reset(new (std::nothrow) geometry::PrimitiveRecord[static_cast<std::size_t>(count) + 1]);
    if (!allocated_) return;
    to = allocated_.get();
    // The spare record after the copy stays an end marker.
    to[count] = geometry::EndMarkerRecord();
  }
  std::memcpy(to, records, static_cast<std::size_t>(count) * sizeof(geometry::PrimitiveRecord));
  // Set last, so every early return leaves the copy empty. Exactly 256 records still use the fixed
  // buffer, which gets no end marker; go by count().
  count_ = count;
}

void WriteImagePlacement(geometry::PrimitiveRecord* r, int available, const ImagePlacement& p) {
  if (r == nullptr || available < 3) return;
  r[1].Set<double>(16, p.x), r[1].Set<double>(24, p.y);
  r[2].Set<double>(32, p.degrees);
}

ImagePlacement ImagePlacementInView(const ImagePlacement& p, const ViewTransform& t) {
  if (!t.DrafterRotates()) return p;
  ImagePlacement turned = p;
  t.RotateToView(p.x, p.y, &turned.x, &turned.y);
  turned.degrees = p.degrees - t.m_DraftAngle;
  return turned;
}

std::vector<geometry::PrimitiveRecord> ImageOutlineRecords(const geometry::PrimitiveRecord& image,
                                                           const ImagePlacement& p) {
  const double a = p.degrees * geometry::kDegToRad, cs = std::cos(a), sn = std::sin(a);
  const double dx[4] = {0, p.width, p.width, 0}, dy[4] = {0, 0, p.height, p.height};
  double xs[4], ys[4];
  for (int i = 0; i < 4; ++i) {
    // A 4 x 2 image at (10, 10) turned by 90 degrees has its far corner (4, 2) at (10 - 2, 10 + 4)
    // = (8, 14).
    xs[i] = p.x + dx[i] * cs - dy[i] * sn;
    ys[i] = p.y + dx[i] * sn + dy[i] * cs;
  }
  return ClosedOutlineLike(image, xs, ys);
}

}  // namespace view
