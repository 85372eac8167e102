// The clip services for a command view that offers none of its own: hit
// tests by the records' boxes (turned into the view's frame), the drafter
// rotation and the text outlines of the command view (texts are neither cut
// nor measured when it cannot lay them out).
#pragma once

#include "document/clip_view.h"
#include "geometry/primitive_record.h"

namespace command {
class CommandView;
}

namespace commands::edit {

// The rectangle tests of a box in the rectangle's frame: touching or
// crossing as the result, wholly inside in `inside` when given.
inline int OrderedBoxHitTests(double bx0, double by0, double bx1, double by1, double xmin,
                              double ymin, double xmax, double ymax, bool* inside) {
  if (inside != nullptr) *inside = bx0 >= xmin && bx1 <= xmax && by0 >= ymin && by1 <= ymax;
  return bx1 >= xmin && bx0 <= xmax && by1 >= ymin && by0 <= ymax ? 1 : 0;
}

// The same for a box that may have no extent (bounds unordered or not
// numbers): such a box counts as touching, so the figure's own rule decides.
inline bool IsOrderedBox(double bx0, double by0, double bx1, double by1) {
  return bx0 <= bx1 && by0 <= by1;
}
inline int BoxHitTests(double bx0, double by0, double bx1, double by1, double xmin, double ymin,
                       double xmax, double ymax, bool* inside) {
  if (IsOrderedBox(bx0, by0, bx1, by1))
    return OrderedBoxHitTests(bx0, by0, bx1, by1, xmin, ymin, xmax, ymax, inside);
  if (inside != nullptr) *inside = false;
  return 1;
}

// The box of a line: that of its two ends.
inline void LineEndsBox(const geometry::PrimitiveRecord* line, double* bx0, double* by0,
                        double* bx1, double* by1) {
  namespace f = geometry::fields::line;
  const double x1 = Get(line, f::x1), y1 = Get(line, f::y1);
  const double x2 = Get(line, f::x2), y2 = Get(line, f::y2);
  *bx0 = x1 < x2 ? x1 : x2, *bx1 = x1 < x2 ? x2 : x1;
  *by0 = y1 < y2 ? y1 : y2, *by1 = y1 < y2 ? y2 : y1;
}

class DocumentClipView final : public document::ClipView {
 public:
  DocumentClipView(document::COrvaneDoc* doc, command::CommandView* view)
      : doc_(doc), view_(view) {}
  document::COrvaneDoc* GetDocument() override { return doc_; }
  bool GetTextOutline(int index, double x[5], double y[5]) override;
  // A primitive without a box counts as touching, so its own rule decides.
  int RectHitTest(int index, int mode, double xmin, double ymin, double xmax,
                  double ymax) override;
  // Both tests from one box of the primitive, turned into the view's frame.
  int RectHitTests(int index, double xmin, double ymin, double xmax, double ymax,
                   bool* inside) override;
  bool IsDrafterRotationOn() const override;
  void RotateToWorld(double* x, double* y) const override;
  void RotateToView(double* x, double* y) const override;

  // True when RectHitTests of a plain line is BoxHitTests of LineEndsBox
  // as it stands (no extents hook for lines, no drafter rotation): a walk
  // over many lines may then test them itself, without a call for each.
  bool TestsLinesByTheirEnds() const;

 private:
  document::COrvaneDoc* doc_;
  command::CommandView* view_;
};

// The view's own clip services when it has them, else `fallback` bound to it.
document::ClipView* ClipServicesOf(command::CommandView* view, document::COrvaneDoc* doc,
                                   DocumentClipView* fallback);

}  // namespace commands::edit
