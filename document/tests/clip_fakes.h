// A view for the clipping and window-copy tests: texts measure 2 x 1 from
// their position, the hit test compares boxes, and the drafter rotation turns
// points about the origin.
#pragma once

#include <cmath>

#include "document/clip_view.h"
#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"

namespace document {

class FakeClipView : public ClipView {
 public:
  explicit FakeClipView(COrvaneDoc* doc) : doc(doc) {}

  // Not owned: the view only borrows the document, which has to outlive it.
  COrvaneDoc* doc;
  bool rotation_on = false;
  double rotation_deg = 0;
  // Also goes up when RectHitTest measures a text, not just on direct calls.
  int outline_calls = 0;

  COrvaneDoc* GetDocument() override { return doc; }

  // Gives the corners counterclockwise from the lower left and repeats the first as the fifth, so
  // the outline is closed. The record's type isn't checked.
  bool GetTextOutline(int index, double x[5], double y[5]) override {
    ++outline_calls;
    const geometry::PrimitiveRecord* r = doc->RecordAt(index);
    const double x0 = Get(r, geometry::fields::text::x), y0 = Get(r, geometry::fields::text::y);
    const double xs[5] = {x0, x0 + 2, x0 + 2, x0, x0}, ys[5] = {y0, y0, y0 + 1, y0 + 1, y0};
    for (int k = 0; k < 5; ++k) x[k] = xs[k], y[k] = ys[k];
    return true;
  }

  int RectHitTest(int index, int mode, double xmin, double ymin, double xmax,
                  double ymax) override {
    // Laid out as three minima, then three maxima. The text branch leaves b[2] and b[5] unset;
    // they aren't read.
    double b[6];
    const geometry::PrimitiveRecord* r = doc->RecordAt(index);
    if (r->type() == geometry::OBJ_TEXT || r->type() == geometry::OBJ_NUMTEXT) {
      double x[5], y[5];
      GetTextOutline(index, x, y);
      b[0] = x[0], b[1] = y[0], b[3] = x[2], b[4] = y[2];
    } else {
      doc->GetRecordExtents(r, b[0], b[1], b[2], b[3], b[4], b[5]);
    }
    // Mode 0 wants the box wholly inside, any other mode an overlap. Touching counts in both: a
    // box from 0 to 2 overlaps a window that starts at 2.
    if (mode == 0) return b[0] >= xmin && b[3] <= xmax && b[1] >= ymin && b[4] <= ymax;
    return b[3] >= xmin && b[0] <= xmax && b[4] >= ymin && b[1] <= ymax;
  }

  bool IsDrafterRotationOn() const override { return rotation_on; }
  // Turns the point whether or not rotation_on is set, so the caller has to ask
  // IsDrafterRotationOn first.
  void RotateToWorld(double* x, double* y) const override {
    const double a = rotation_deg * 3.14159265358979323846 / 180;
    // Both results are computed before either is stored, since ry still needs the old x. At 90
    // degrees (1, 0) becomes (0, 1).
    const double rx = *x * std::cos(a) - *y * std::sin(a), ry = *x * std::sin(a) + *y * std::cos(a);
    *x = rx;
    *y = ry;
  }
};

}  // namespace document
